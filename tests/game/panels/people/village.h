// The people panels through the panel harness: their content box, and an
// island of a given level with one of them open (its level chest seen, so
// none opens over the panel).
//
//   struct List : peopletest::Village {
//     List() : Village(7, 10) {}
//   };
#pragma once

#include <string>

#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace peopletest {

inline constexpr float kX = 170, kY = 130, kW = 940, kH = 480;

inline std::string tr(const char* key) { return i18n::tr(key); }

struct Village {
  harness::Panel h;

  Village(int panel, int level) {
    h.game().level = level;
    h.game().chestSeen = level;
    h.app().panel = panel;
  }
};

}  // namespace peopletest
