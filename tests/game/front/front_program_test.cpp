// The real program started as a new player on a virtual X display and
// driven by real clicks: the splash, the title, a new island in slot 1,
// quit; started again, the title offers to continue, and slot 1 continues
// the same island. What to click is read from the game's own trace of its
// hit areas, never from fixed pixels; every step waits on a log line.
// Pictures of each step go to the build folder's pictures (front_program_*).
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/game/harness/program_driver.h"

namespace {

using namespace programtest;

struct FrontProgram : ::testing::Test, DrivenProgram {
  FrontProgram() : DrivenProgram("frontprogram") { picturePrefix = "front_program_"; }
  void TearDown() override { stop(); }

};

TEST_F(FrontProgram, NewIslandInSlotOneThenContinuedAfterARestart) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");

  // A new player: splash, then the title offers to play.
  launch({}, "first");
  passSplash("1");
  std::size_t mark = 0;
  std::optional<Area> next = waitButton("New game", mark);
  ASSERT_TRUE(next) << game.log();
  ASSERT_TRUE(waitButton("Play", mark)) << "a new player plays, not continues";
  shot("2_title");

  // New game: slot 1 holds the starting island, so it is overwritten with two taps.
  mark = logMark();
  clickArea(*next);
  next = waitButton("Overwrite", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  ASSERT_TRUE(waitButton("Start here", mark));
  shot("3_new_game_slots");
  mark = logMark();
  clickArea(*next);
  next = waitButton("Really overwrite?", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  mark = logMark();
  clickArea(*next);
  const std::string made = waitLine("action: new game in slot 1 (island ", mark);
  ASSERT_FALSE(made.empty()) << game.log().substr(mark);
  unsigned seed = 0;
  ASSERT_EQ(std::sscanf(made.c_str(), "action: new game in slot 1 (island %u)", &seed), 1);
  EXPECT_TRUE(waitJournal("new game in slot 1", 0));
  shot("4_island");

  // Escape goes to the title, Quit ends the program cleanly.
  mark = logMark();
  press("Escape");
  next = waitButton("Quit", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  clickArea(*next);
  ASSERT_EQ(game.wait(60), 0) << game.log();

  // Started again: the title continues, and so does slot 1, with the same island.
  launch({}, "second");
  passSplash("5");
  mark = 0;
  ASSERT_TRUE(waitButton("Continue", mark)) << game.log();
  next = waitButton("Saved games", mark);
  ASSERT_TRUE(next);
  shot("6_title_again");
  mark = logMark();
  clickArea(*next);
  next = waitButton("Delete", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  next = waitButton("Continue", mark);  // the slot card's, drawn over the title's
  ASSERT_TRUE(next);
  shot("7_slots");
  const std::size_t journalMark = game.journal().size();
  clickArea(*next);
  EXPECT_TRUE(waitJournal("tap \"Continue\" in slots", journalMark)) << game.journal().substr(journalMark);
  mark = logMark();
  shot("8_continued");
  press("Escape");
  next = waitButton("Quit", mark);
  ASSERT_TRUE(next);
  clickArea(*next);
  ASSERT_EQ(game.wait(60), 0) << game.log();

  // The island on disk is the one made in the first run.
  store::resetRun();
  store::setDataDir(game.data().string());
  store::init(1.8e9);
  EXPECT_EQ(store::currentSlot(), 0);
  EXPECT_EQ(store::game().islandSeed, seed);
  store::resetRun();
  store::setDataDir("");
}

}  // namespace
