// The layout checker's sweeps, frame by frame without a window: panels in
// turn with their tabs and scroll ends, a frame limit, and the run's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/newgame.h"
#include "tests/game/harness/panel_harness.h"

namespace {

struct Sweep : ::testing::Test {
  harness::Panel h;
  void SetUp() override { core::newGame(h.game(), 1000, 7, 0x5EA51DE); }
  // One frame of the sweep; the open panel and its tabs after it.
  struct Seen {
    int panel, buildTab, storageTab;
    float scroll;
  };
  Seen frame() {
    game::App& app = h.app();
    app.panelScrollMax = 300;  // what the panel host found last frame
    app.layoutCheckSweep();
    return {app.panel, app.buildTab, app.storageTab, app.panelScroll};
  }
};

TEST_F(Sweep, BuildThenStorageThenTheRunEnds) {
  game::App& app = h.app();
  app.lcPanels("build,,storage");  // empty pieces are skipped
  ASSERT_EQ(app.lcPanelList, (std::vector<std::string>{"build", "storage"}));
  EXPECT_EQ(app.panel, 1);
  EXPECT_EQ(app.lcSteps(), 17);
  std::vector<int> buildTabs;
  int frames = 0;
  while (!app.quitRequested && frames < 100) {
    const Seen seen = frame();
    ++frames;
    if (app.quitRequested) break;
    if (seen.panel == 1) buildTabs.push_back(seen.buildTab);
    // Every odd step of a panel shows its end, every even one its top.
    const int d = app.lcFrameCount - app.lcPanelStartFrame;
    EXPECT_EQ(seen.scroll, d % 2 ? 300 : 0) << frames;
  }
  EXPECT_TRUE(app.quitRequested);
  EXPECT_EQ(frames, 34) << "17 frames of build, 17 of storage, then the end";
  // Build's seven tabs, the last held for the eighth step, in turn from the second frame.
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 6, 0, 1, 2, 3, 4, 5, 6, 6, 0};
  EXPECT_EQ(buildTabs, expected);
}

TEST_F(Sweep, StepsPerPanelAndAFrameLimit) {
  game::App& app = h.app();
  const struct {
    int panel, steps;
  } table[] = {{1, 17}, {6, 17}, {4, 7}, {24, 7}, {7, 9}, {17, 9}, {29, 13}, {2, 3}, {9, 3}};
  for (const auto& row : table) {
    app.panel = row.panel;
    EXPECT_EQ(app.lcSteps(), row.steps) << row.panel;
  }
  app.panel = 0;
  app.lcFrameLimit = 24;
  int frames = 0;
  while (!app.quitRequested && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 24);
}

}  // namespace
