// How the double-click tables aim and click twice: a double click (the
// platform counts its second click 2) with a frame drawn between its clicks
// or with both read in one frame, and two clicks of their own, apart or in
// one frame. Aims are read off the last drawn hits.
#pragma once

#include <functional>
#include <string>

#include "game/shell/app.h"
#include "tests/game/harness/panel_harness.h"

namespace clickways {

struct Point {
  float x = -1, y = -1;
};
using Aim = std::function<Point(harness::Panel&)>;

inline Point middle(const game::App::Hit* hit) {
  if (!hit) return {};
  return {hit->x + hit->w / 2, hit->y + hit->h / 2};
}

// The middle of the nth button drawn with this label.
inline Aim label(std::string text, int nth = 0) {
  return [text, nth](harness::Panel& h) { return middle(h.labelled(text, nth)); };
}

// The harness on the island with `setUp` done and drawn once, and where
// `aim` points in that frame.
inline Point setUpAndAim(harness::Panel& h, const std::function<void(harness::Panel&)>& setUp,
                         const std::function<void(game::App&)>& draw, const Aim& aim) {
  h.app().screen = game::kGame;
  setUp(h);
  h.draw(draw);
  return aim(h);
}

enum Way { kTwoFrames, kOneFrame, kApart, kOwnInOneFrame };
constexpr Way kDoubleOrApart[] = {kTwoFrames, kOneFrame, kApart};

inline const char* wayName(Way way) {
  switch (way) {
    case kTwoFrames: return "a double click in two frames";
    case kOneFrame: return "a double click in one frame";
    case kApart: return "two clicks 0.9 s apart";
    case kOwnInOneFrame: return "two clicks of their own in one frame";
  }
  return "";
}

inline bool isDouble(Way way) { return way == kTwoFrames || way == kOneFrame; }
// The platform's count of the second click.
inline int secondCount(Way way) { return isDouble(way) ? 2 : 1; }

// What comes between the two clicks: 0.2 s and a frame in a double click
// across a frame, 0.9 s and a frame for two clicks apart, nothing when both
// are read in one frame.
inline void between(harness::Panel& h, Way way, const std::function<void(game::App&)>& draw) {
  if (way != kTwoFrames && way != kApart) return;
  h.advance(way == kApart ? 0.9 : 0.2);
  h.draw(draw);
}

// The journal's lines since it was last read that say a tap did nothing.
inline int ignoredLines(harness::Panel& h) {
  int n = 0;
  for (const std::string& line : h.journal()) n += line.find(" ignored: ") != std::string::npos;
  return n;
}

}  // namespace clickways
