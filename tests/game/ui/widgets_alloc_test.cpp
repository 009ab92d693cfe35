// A steady frame of widgets allocates nothing: two hundred buttons, cards,
// badges and round buttons registered and drawn frame after frame, with the
// UI recording and without, in scripts that shape differently.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/game/harness/recording_ui.h"
#include "tests/game/harness/widget_sheet.h"
#include "tests/render/alloc_counter.h"

namespace {

TEST(SteadyFrame, TwoHundredWidgetsAllocateNothing) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    auto app = std::make_unique<game::App>();
    render::DrawLog log;
    std::string error;
    ASSERT_TRUE(harness::recordingUi(*app, &log, 1280, 720, language, &error)) << error;
    harness::WidgetSheet sheet;
    auto frame = [&] { harness::pass(*app, &log, [&](game::App& a) { sheet.draw(a, 200); }); };
    // The first frames fill the caches (shaped strings, glyphs) and grow the lists.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": recorded";
    EXPECT_GT(log.ops.size(), 2000u);
    EXPECT_GE(app->lastHits.size(), 150u);
    // The pointer moving over the widgets changes only colours.
    app->pointerX = 60;
    app->pointerY = 25;
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": hovered";
    // The game's own path: nothing recorded.
    app->ui.recording = nullptr;
    frame();
    EXPECT_EQ(testalloc::during(frame), 0) << language << ": not recorded";
  }
}

TEST(SteadyFrame, RegisteringHitsKeepsTheListsStorage) {
  auto app = std::make_unique<game::App>();
  int taps = 0;
  auto frame = [&] {
    app->clearHits();
    for (int i = 0; i < 300; ++i) {
      app->addHit(float(i), 0, 10, 10, [&taps, i] { taps += i; });
      app->block(float(i), 20, 10, 10);
    }
    app->swapHits();
  };
  frame();
  frame();
  EXPECT_EQ(testalloc::during(frame), 0);
  EXPECT_EQ(app->lastHits.size(), 600u);
}

}  // namespace
