#include <algorithm>
#include <numeric>

#include "render/text/ui.h"

namespace render {

namespace {

bool tight(std::uint32_t c) {
  return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF) ||
         (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Closing punctuation that never starts a line after a break between clusters.
bool noBreakBefore(std::uint32_t c) {
  switch (c) {
    case 0x21: case 0x29: case 0x2C: case 0x2E: case 0x3A: case 0x3B: case 0x3F: case 0x0964: case 0x104A: case 0x104B:
    case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x30FC:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:
      return true;
    default:
      return false;
  }
}

std::uint32_t codeAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  return utf8Next(text, at);
}

// A Myanmar consonant killed by the asat (after an optional dot below) closes
// the syllable before it: no line starts with it.
bool closesSyllable(std::string_view text, std::size_t at) {
  std::size_t next = at;
  const std::uint32_t c = codeAt(text, next);
  if (c < 0x1000 || c > 0x1021) return false;
  utf8Next(text, next);
  std::uint32_t after = codeAt(text, next);
  if (after == 0x1037) {
    utf8Next(text, next);
    after = codeAt(text, next);
  }
  return after == 0x103A;
}

std::uint32_t codeBefore(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return utf8Next(text, start);
}

}  // namespace

std::vector<std::string> UI::wrap(Font slot, std::string_view text, float maxW) {
  std::vector<std::string> lines;
  std::vector<std::uint32_t> offsets, clusters;
  std::vector<bool> blankKind;
  std::vector<std::size_t> order;
  std::size_t start = 0;
  for (;;) {
    const std::size_t newline = text.find('\n', start);
    const bool endsInNewline = newline != std::string_view::npos;
    const std::string_view paragraph = text.substr(start, endsInNewline ? newline - start : std::string_view::npos);
    std::string_view rest = paragraph;
    while (!rest.empty()) {
      if (measure(slot, rest) <= maxW) {
        lines.emplace_back(rest);
        break;
      }
      // Copied, not pointed at: measuring the prefixes below shapes new
      // strings, and the cache may be emptied under a pointer into it.
      clusters = engine.shape(fonts[slot].bold, fonts[slot].px, rest)->clusters;
      offsets.clear();
      blankKind.clear();
      for (std::size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == ' ') offsets.push_back(static_cast<std::uint32_t>(i)), blankKind.push_back(true);
      for (std::uint32_t c : clusters) {
        const std::uint32_t here = codeAt(rest, c);
        if ((tight(here) || tight(codeBefore(rest, c))) && !noBreakBefore(here) && !closesSyllable(rest, c))
          offsets.push_back(c), blankKind.push_back(false);
      }
      order.resize(offsets.size());
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
      std::size_t cut = 0;
      bool found = false, blank = false;
      for (std::size_t index : order) {
        if (offsets[index] == 0) continue;
        if (measure(slot, rest.substr(0, offsets[index])) > maxW) break;
        cut = offsets[index];
        blank = blankKind[index];
        found = true;
      }
      if (!found) {  // one word too long for the line: split it between clusters
        for (std::uint32_t c : clusters) {
          if (measure(slot, rest.substr(0, c)) > maxW) break;
          cut = c;
          blank = false;
          found = true;
        }
      }
      if (!found) {  // not even one cluster fits: overflow up to the first blank
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos || space == 0) {
          lines.emplace_back(rest);
          break;
        }
        cut = space;
        blank = true;
      }
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut + (blank ? 1 : 0));
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    if (!endsInNewline) break;
    if (paragraph.empty() || lines.empty()) lines.emplace_back();
    start = newline + 1;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace render
