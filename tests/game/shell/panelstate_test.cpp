// The panels' state in the App: closing a panel resets every panel's
// half-made choices, and keeps what lives for the whole run.
#include <gtest/gtest.h>

#include <array>

#include "tests/game/harness/panel_harness.h"

namespace {

// Moves the panel fields off their resting values, closes, and checks which fall back and which
// stay. Placing is on for the first close, which must therefore keep selectedBuilding, and off for
// the second, which must release it. Remembered tabs and the crop to plant outlive a close.
TEST(PanelState, ClosingResetsEveryPanelsChoicesButKeepsTheGhostsBuilding) {
  harness::Panel h;
  game::App& app = h.app();
  app.panel = 6;
  app.logOpen = {3, 4};
  app.logSeen = 12;
  app.hireFor = 7;
  app.slotsNewGame = true;
  app.wearSlot = 1;
  app.backLink = true;
  app.backPanel = 29;
  app.backChild = 2;
  app.sellItem = 30;
  app.bagPiece = 2;
  app.wearPicker = true;
  app.confirmKey = "g2";
  app.cancelBuilding = 4;
  app.cancelSlot = 1;
  app.renaming = true;
  app.placing = true;
  app.selectedBuilding = 11;
  app.buildTab = 5;
  app.plantCrop = 3;
  app.closePanel();
  EXPECT_EQ(app.panel, 0);
  EXPECT_EQ(app.logOpen, (std::array<int, 2>{-1, -1}));
  EXPECT_EQ(app.logSeen, -1);
  EXPECT_EQ(app.hireFor, 0);
  EXPECT_FALSE(app.slotsNewGame);
  EXPECT_EQ(app.wearSlot, -1);
  EXPECT_FALSE(app.backLink);
  EXPECT_EQ(app.backPanel, 0);
  EXPECT_EQ(app.backChild, 0);
  EXPECT_EQ(app.sellItem, -1);
  EXPECT_EQ(app.bagPiece, -1);
  EXPECT_FALSE(app.wearPicker) << "the wear picker cannot survive a close";
  EXPECT_TRUE(app.confirmKey.empty());
  EXPECT_EQ(app.cancelSlot, -1);
  EXPECT_FALSE(app.renaming);
  EXPECT_EQ(app.selectedBuilding, 11) << "kept while placing";
  EXPECT_EQ(app.buildTab, 5) << "remembered tabs stay";
  EXPECT_EQ(app.plantCrop, 3) << "the plant-all crop lives for the run";
  // The panel is already 0 by now, so closing has to clear the selection even when no panel is
  // open; an early return for that case would break this.
  app.placing = false;
  app.closePanel();
  EXPECT_EQ(app.selectedBuilding, 0);
}

}  // namespace
