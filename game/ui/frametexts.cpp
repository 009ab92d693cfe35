// Texts made while a pass is drawn. Each comes from a pool of kept strings
// that every pass starts again from the top, so a panel can format its lines
// every frame without allocating once the pool has grown to what it shows.
// A deque keeps each string in place as the pool grows, so a text handed out
// stays valid for the rest of the pass. Paragraphs are wrapped the same way:
// a pass's n-th wrap remembers what the last pass's n-th wrap got.
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/app.h"
#include "i18n/i18n.h"

namespace game {

std::string& App::frameText() {
  if (frameTextsUsed == frameTexts.size()) frameTexts.emplace_back();
  std::string& text = frameTexts[frameTextsUsed++];
  text.clear();
  return text;
}

std::string_view App::tf(const char* key, std::initializer_list<std::string_view> args) {
  std::string& text = frameText();
  i18n::fmtInto(&text, key, args.begin(), args.size());
  return text;
}

std::string_view App::numView(std::int64_t value) {
  std::string& text = frameText();
  appendNum(&text, value);
  return text;
}

std::string_view App::timeView(double seconds) {
  std::string& text = frameText();
  gameTimeInto(seconds, &text);
  return text;
}

const std::vector<std::string>& App::wrapped(render::Font font, std::string_view text, float maxW) {
  if (wrapsUsed == wraps.size()) wraps.emplace_back();
  Wrapped& memo = wraps[wrapsUsed++];
  if (memo.font != font || memo.width != maxW || memo.text != text) {
    memo.font = font;
    memo.width = maxW;
    memo.text.assign(text);
    memo.lines = ui.wrap(font, text, maxW);
  }
  return memo.lines;
}

}  // namespace game
