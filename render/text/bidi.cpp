#include "render/text/bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace render {

std::vector<BidiRun> bidiRuns(const std::vector<std::uint32_t>& codepoints, bool rtlDefault) {
  std::vector<BidiRun> runs;
  const int count = static_cast<int>(codepoints.size());
  if (count == 0) return runs;
  std::vector<FriBidiChar> text(codepoints.begin(), codepoints.end());
  std::vector<FriBidiCharType> types(count);
  std::vector<FriBidiBracketType> brackets(count);
  std::vector<FriBidiLevel> levels(count);
  fribidi_get_bidi_types(text.data(), count, types.data());
  fribidi_get_bracket_types(text.data(), count, types.data(), brackets.data());
  FriBidiParType base = rtlDefault ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &base, levels.data())) {
    runs.push_back({0, count, 0});  // only on a failed allocation: keep the logical order
    return runs;
  }
  // Rule L1's last part (trailing blanks back to the paragraph level); the
  // visual order itself is made below from whole runs, not code points.
  if (!fribidi_reorder_line(0, types.data(), count, 0, base, levels.data(), nullptr, nullptr)) {
    runs.assign(1, {0, count, 0});
    return runs;
  }
  int highest = 0, lowestOdd = 255;
  for (int i = 0; i < count;) {
    int j = i;
    while (j < count && levels[j] == levels[i]) ++j;
    runs.push_back({i, j - i, levels[i]});
    highest = std::max(highest, int(levels[i]));
    if (levels[i] & 1) lowestOdd = std::min(lowestOdd, int(levels[i]));
    i = j;
  }
  // Rule L2: from the highest level down to the lowest odd one, reverse every
  // stretch of runs at that level or above.
  for (int level = highest; level >= lowestOdd && level >= 1; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + i, runs.begin() + j);
      i = j;
    }
  }
  return runs;
}

}  // namespace render
