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
#include "tests/game/shell/program_launch.h"
#include "tests/game/shell/virtual_display.h"

namespace {

using namespace programtest;

struct Button {
  std::string label;
  int x = 0, y = 0;  // the middle
};

struct FrontProgram : ::testing::Test, DrivenProgram {
  FrontProgram() : DrivenProgram("frontprogram") {}
  void TearDown() override { stop(); }

  void launch(const std::string& tag) {
    // On X11, SDL talks to the session bus, whose library keeps a buffer for
    // the process's life; the leak check of a sanitizer build is told so.
    const fs::path suppressions = game.home / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    game.start({"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.name, "ZTOSTREL_TRACE=1", "ZTOSTREL_HOUR=11",
                "LSAN_OPTIONS=suppressions=" + suppressions.string(), "ZTOSTREL_SIZE=800x500"},
               {}, tag);
    std::string found;
    ASSERT_EQ(run(display.name, {"xdotool", "search", "--sync", "--name", "Ostrel"}, &found), 0);
    window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty());
  }
  // The first traced hit list after the mark that has a text button with
  // the label; that button (the last one drawn, the one on top).
  std::optional<Button> waitButton(const std::string& label, std::size_t mark, double seconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      const std::string log = game.log();
      for (std::size_t at = log.find("trace: hits", mark); at != std::string::npos;
           at = log.find("trace: hits", at + 1)) {
        std::optional<Button> found;
        for (const Area& area : parseHits(log.substr(at, log.find('\n', at) - at)))
          if (area.label == label) found = Button{label, area.x + area.w / 2, area.y + area.h / 2};
        if (found) return found;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }
  // A picture once two more frames are on screen.
  void shot(const std::string& name) {
    const std::size_t mark = logMark();
    const std::string first = waitLine("trace: villagers", mark);
    waitLine("trace: villagers", mark + first.size());
    EXPECT_TRUE(screenshot(display.name, "front_program_" + name)) << name;
  }
  // From the splash to the title by a click, once the splash has run 0.3 s:
  // in the corner, where no button of the title lies should it show already.
  void passSplash(const std::string& name) {
    ASSERT_FALSE(waitLine("trace: hits", 0).empty()) << game.log();
    EXPECT_TRUE(screenshot(display.name, "front_program_" + name + "_splash"));
    ASSERT_FALSE(waitLine("trace: screen splash", 0).empty()) << game.log();
    // A click in the splash's first 0.3 s of its own clock is let pass: on a
    // software renderer that can be a few seconds, so click until it ends.
    for (int tries = 0; tries < 30; ++tries) {
      if (!waitLine("trace: screen title", 0, 0.05).empty()) return;  // it may have ended by itself
      click(12, 12);
      if (!waitLine("trace: screen title", 0, 2).empty()) return;
    }
    FAIL() << "the splash never ended";
  }
};

TEST_F(FrontProgram, NewIslandInSlotOneThenContinuedAfterARestart) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");

  // A new player: splash, then the title offers to play.
  launch("first");
  passSplash("1");
  std::size_t mark = 0;
  std::optional<Button> next = waitButton("New game", mark);
  ASSERT_TRUE(next) << game.log();
  ASSERT_TRUE(waitButton("Play", mark)) << "a new player plays, not continues";
  shot("2_title");

  // New game: slot 1 holds the starting island, so it is overwritten with two taps.
  mark = logMark();
  click(next->x, next->y);
  next = waitButton("Overwrite", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  ASSERT_TRUE(waitButton("Start here", mark));
  shot("3_new_game_slots");
  mark = logMark();
  click(next->x, next->y);
  next = waitButton("Really overwrite?", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  mark = logMark();
  click(next->x, next->y);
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
  click(next->x, next->y);
  ASSERT_EQ(game.wait(60), 0) << game.log();

  // Started again: the title continues, and so does slot 1, with the same island.
  launch("second");
  passSplash("5");
  mark = 0;
  ASSERT_TRUE(waitButton("Continue", mark)) << game.log();
  next = waitButton("Saved games", mark);
  ASSERT_TRUE(next);
  shot("6_title_again");
  mark = logMark();
  click(next->x, next->y);
  next = waitButton("Delete", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  next = waitButton("Continue", mark);  // the slot card's, drawn over the title's
  ASSERT_TRUE(next);
  shot("7_slots");
  const std::size_t journalMark = game.journal().size();
  click(next->x, next->y);
  EXPECT_TRUE(waitJournal("tap \"Continue\" in slots", journalMark)) << game.journal().substr(journalMark);
  mark = logMark();
  shot("8_continued");
  press("Escape");
  next = waitButton("Quit", mark);
  ASSERT_TRUE(next);
  click(next->x, next->y);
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
