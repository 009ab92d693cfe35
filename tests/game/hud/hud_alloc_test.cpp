// A steady frame of the HUD with a panel open allocates nothing, on a lived-in
// island, in four scripts, with the festival banner and at level 100,000;
// nor does the bar that takes the HUD's place in first person.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/render/alloc_counter.h"

namespace {

TEST(SteadyFrame, HudAndAnOpenPanelAllocateNothing) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    harness::Panel h(1280, 720, language);
    core::newGame(h.game(), 1000, 7, 0x5EA51DE);
    h.game().coins = 1234567;
    game::App& app = h.app();
    auto frame = [&] {
      h.draw([](game::App& a) {
        a.drawHud();
        a.drawPanel();
      });
    };
    // The host's frame with a catalogue title, a kind's name (the field panel), the
    // about panel's own size and the crash report without its close button.
    for (const int open : {0, 6, 3, 13, 16}) {
      app.panel = open;
      app.selectedBuilding = h.game().buildings.front().id;
      for (int i = 0; i < 3; ++i) frame();
      testalloc::traceStacks = std::getenv("ZTOSTREL_ALLOC_TRACE") != nullptr;
      EXPECT_EQ(testalloc::during(frame), 0) << language << ", panel " << open;
      testalloc::traceStacks = false;
    }
    // The pointer over a pill: only its colour changes.
    h.point(300, 40);
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": hovered";
    h.game().level = 100000;
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": level 100,000";
    // The game's own path: nothing recorded.
    app.ui.recording = nullptr;
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": not recorded";
    app.ui.recording = &h.log;
  }
}

TEST(SteadyFrame, TheFirstPersonBarAllocatesNothing) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    harness::Panel h(1280, 720, language);
    core::newGame(h.game(), 1000, 7, 0x5EA51DE);
    game::App& app = h.app();
    app.clockOrigin = 1.7e9;
    app.timeScale = 0;
    core::setClockHour(app.now(), 10.0f);
    ASSERT_FALSE(h.game().villagers.empty());
    app.enterFirstPerson(h.game().villagers.front().id);
    ASSERT_NE(app.fpVillager, 0);
    auto frame = [&] { h.draw([](game::App& a) { a.drawFirstPersonBar(); }); };
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language;
    // The pointer over the right arrow: only its colour changes.
    h.point(float(app.screenW) / 2 + 200, 40);
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": hovered";
    // Another villager: the pass's text is reused, not made anew.
    app.enterFirstPerson(h.game().villagers.back().id);
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": stepped";
    core::resetCalendarOffsets();
  }
}

}  // namespace
