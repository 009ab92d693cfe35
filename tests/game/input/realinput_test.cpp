// The real program on a virtual X display, driven as a person would drive it:
// real pointer moves, clicks and key presses through the X test extension
// (xdotool). The test starts its own Xvfb and stops it again. What to click is
// read from the game's own "trace: " lines (where the ghost and the villagers
// show on screen), never from fixed pixels, and every step waits on a log or
// journal line instead of sleeping. A picture of the screen is taken after
// each step (build/pictures/realinput_*.png).
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/model/state.h"
#include "store/store.h"
#include "tests/game/harness/program_driver.h"

namespace {

using namespace programtest;

constexpr int kWindowW = 800, kWindowH = 500;

struct RealInput : ::testing::Test, DrivenProgram {
  RealInput() : DrivenProgram("realinput") {}
  void TearDown() override { stop(); }
  // The program's island as this process reads it from the program's data
  // folder (a new one when there is none yet), until closeIsland.
  core::Game& openIsland() {
    fs::create_directories(game.data());
    store::resetRun();
    store::setDataDir(game.data().string());
    store::init(double(time(nullptr)));
    return store::game();
  }
  void closeIsland() {
    store::resetRun();
    store::setDataDir("");
  }
};

TEST_F(RealInput, PlaceRotateCancelAndSelectWithRealPointerAndKeys) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  // The clock stands still: a villager seen standing is still standing when the click lands,
  // however slow the frames of a busy machine are.
  launch({"ZTOSTREL_PLACE=field", "ZTOSTREL_TIMESCALE=0"}, "run", kWindowW, kWindowH);

  // The field's ghost is set down in the middle at the start.
  std::optional<Ghost> ghost = parseGhost(waitLine("trace: ghost field at", 0));
  ASSERT_TRUE(ghost) << game.log();
  ASSERT_FALSE(waitLine("trace: villagers", 0).empty());
  shot("1_placing");

  // The rotate key turns it a quarter.
  size_t mark = logMark();
  press("r");
  ghost = parseGhost(waitLine("trace: ghost field at", mark));
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->rotation, 1);
  shot("2_rotated");

  // First click: set the ghost down on free ground away from where it is.
  bool setDown = false;
  for (int row = 1; row < 6 && !setDown; ++row)
    for (int col = 1; col < 8 && !setDown; ++col) {
      const int x = kWindowW * col / 8, y = kWindowH * row / 6;
      if (std::hypot(x - ghost->sx, y - ghost->sy) < 90) continue;  // a click on it would build
      if (!clear(x, y)) continue;                                    // the placing bar and its buttons
      mark = logMark();
      click(x, y);
      ASSERT_FALSE(waitLine("trace: click " + std::to_string(x) + "," + std::to_string(y), mark).empty());
      std::optional<Ghost> moved = parseGhost(waitLine("trace: ghost field at", mark, 10));
      if (!moved) continue;
      ghost = moved;
      setDown = ghost->allowed == 1 && ghost->pinned == 1;
    }
  ASSERT_TRUE(setDown) << game.log();
  shot("3_set_down");

  // The bar's cancel button is found by its label in the game's trace.
  bool cancelShown = false;
  for (const Area& area : hits()) cancelShown |= area.label == "\u00D7";
  EXPECT_TRUE(cancelShown) << lastHitsLine();

  // Second click, on the ghost: the field is built and the next one follows.
  mark = logMark();
  click(ghost->sx, ghost->sy);
  const std::string built = "action: build field at " + std::to_string(ghost->x) + "," + std::to_string(ghost->z) +
                            " rot 1 -> msg.ok";
  ASSERT_FALSE(waitLine(built, mark).empty()) << game.log().substr(mark);
  std::optional<Ghost> next = parseGhost(waitLine("trace: ghost field at", mark));
  ASSERT_TRUE(next) << "fields keep placing while the coins last";
  EXPECT_EQ(next->pinned, 0);
  shot("4_built");

  // Escape ends placing.
  mark = logMark();
  press("Escape");
  ASSERT_FALSE(waitLine("trace: ghost none", mark).empty());
  shot("5_cancelled");

  // A click on a villager standing still selects it.
  int selected = 0;
  // Every standing villager of a fresh trace line is tried in turn: one may
  // stand under a button or start to walk before a slow frame takes the click.
  const std::regex standing(" (\\d+):still:(\\d+),(\\d+)");
  for (int attempt = 0; attempt < 20 && !selected; ++attempt) {
    mark = logMark();
    const std::string people = waitLine("trace: villagers", mark);
    for (std::sregex_iterator it(people.begin(), people.end(), standing), end; it != end && !selected; ++it) {
      const std::smatch& match = *it;
      if (!clear(std::stoi(match[2]), std::stoi(match[3]))) continue;
      const size_t journalMark = game.journal().size();
      click(std::stoi(match[2]), std::stoi(match[3]));
      if (waitJournal(" villager#" + std::string(match[1]), journalMark, 6)) selected = std::stoi(match[1]);
    }
  }
  ASSERT_NE(selected, 0) << "no villager could be clicked";
  shot("6_selected");

  // Closing ends the run cleanly; the save holds the new field, turned.
  kill(game.pid, SIGTERM);
  const int code = game.wait();
  const std::string errors = readAll(game.home / "run-stderr.txt");
  ASSERT_EQ(code, 0) << errors.substr(0, 4000);
  const core::Building* field = openIsland().buildingAt(ghost->x, ghost->z);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind, core::Kind::field);
  EXPECT_EQ(field->x, ghost->x);
  EXPECT_EQ(field->y, ghost->z);
  EXPECT_EQ(field->rot, 1);
  closeIsland();
}

// Holding Sell on a good's last units sells that good and no other: once it
// is sold out its card stays where it was, its button disabled, and the held
// press ends there instead of moving on to the good that would slide up.
TEST_F(RealInput, HoldingSellOnTheLastUnitsSellsThatGoodOnly) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  // An island whose storage holds 5 potatoes and 3 sugarcane, nothing else:
  // the market lists them first, potatoes on top.
  core::Game& island = openIsland();
  island.inventory.fill(0);
  island.inventory[std::size_t(core::Item::potato)] = 5;
  island.inventory[std::size_t(core::Item::sugarcane)] = 3;
  ASSERT_TRUE(store::saveGame());
  closeIsland();

  launch({"ZTOSTREL_PANEL=economy:1", "ZTOSTREL_TIMESCALE=0"}, "market", kWindowW, kWindowH);
  // The top card's Sell: the potatoes'.
  std::optional<Area> sell;
  ASSERT_TRUE(waitButton("Sell", 0)) << game.log();
  for (const Area& area : hits())
    if (area.label == "Sell" && (!sell || area.y < sell->y)) sell = area;
  ASSERT_TRUE(sell) << lastHitsLine();
  const int x = sell->x + sell->w / 2, y = sell->y + sell->h / 2;
  shot("market_1_before");

  // Held until no Sell is left under the pointer.
  const size_t mark = logMark();
  EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                               "mousedown", "1"}),
            0);
  bool soldOut = false;
  for (size_t at = mark; !soldOut;) {
    const std::string line = waitLine("trace: hits", at);
    ASSERT_FALSE(line.empty()) << "the button under the pointer never changed: " << lastHitsLine();
    at = game.log().find(line, at) + line.size();
    soldOut = true;
    for (const Area& area : parseHits(line)) soldOut &= !(area.label == "Sell" && area.near(x, y, 0));
  }
  // Frames drawn while the button is still held (the picture waits on
  // them): a repeat that wandered to another good would sell it now.
  shot("market_2_held");
  EXPECT_EQ(run(display.name, {"xdotool", "mouseup", "1"}), 0);
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();

  const core::Game& sold = openIsland();
  EXPECT_EQ(sold.inventory[std::size_t(core::Item::potato)], 0);
  EXPECT_EQ(sold.inventory[std::size_t(core::Item::sugarcane)], 3) << "the held Sell sold no sugarcane";
  closeIsland();
}

// Occurrences of a text in a journal from a mark on.
int countFrom(const std::string& text, const std::string& what, size_t mark) {
  int n = 0;
  for (size_t at = text.find(what, mark); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A fast double click often lands both clicks in one frame (the program reads
// every pending event before it draws again): on the wardrobe's first stack
// it sells that piece alone, not the piece that moves into its place, as the
// second click waits for the frame that shows the sale.
TEST_F(RealInput, DoubleClickOnAWardrobeSellSellsThatPieceOnly) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  // A wardrobe of single pieces: two hats of their own stacks on the head
  // slot's page, a coat behind them. A stack of equal pieces would rightly
  // sell twice, so none is left to chance.
  core::Game& island = openIsland();
  ASSERT_FALSE(island.villagers.empty());
  island.wardrobe = {core::Gear{0, core::Rarity(2), 2, 0, 0, 0}, core::Gear{0, core::Rarity(1), 0, 1, 0, 0},
                     core::Gear{1, core::Rarity(1), 0, 0, 1, 0}};
  ASSERT_TRUE(store::saveGame());
  closeIsland();
  // The clock stands: nothing but the clicks changes the wardrobe.
  launch({"ZTOSTREL_PANEL=wardrobe", "ZTOSTREL_TIMESCALE=0", "SDL_MOUSE_DOUBLE_CLICK_TIME=2000"}, "wardrobe",
         kWindowW, kWindowH);
  const auto sells = [](const std::vector<Area>& areas) {
    std::vector<Area> found;
    for (const Area& area : areas)
      if (area.label.rfind("Sell ", 0) == 0) found.push_back(area);
    return found;
  };
  // The head slot's stacks, each with its Sell, once the page is drawn.
  std::vector<Area> before;
  for (size_t at = 0; before.size() < 2;) {
    const std::string line = waitLine("trace: hits", at);
    ASSERT_FALSE(line.empty()) << "no wardrobe with two stacks: " << lastHitsLine();
    at = game.log().find(line, at) + line.size();
    before = sells(parseHits(line));
  }
  const Area first = *std::min_element(before.begin(), before.end(),
                                       [](const Area& a, const Area& b) { return a.y < b.y; });
  shot("wardrobe_1_before");

  const size_t mark = game.journal().size(), logAt = logMark();
  EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, std::to_string(first.x + first.w / 2),
                               std::to_string(first.y + first.h / 2), "click", "--repeat", "2", "--delay", "1", "1"}),
            0);
  // Both clicks arrive, the second as a tap or set aside; the journal's next
  // look at the game tells what the wardrobe lost.
  ASSERT_TRUE(waitJournal("wardrobe ", mark)) << game.journal().substr(mark);
  const std::string tap = "tap \"" + first.label + "\" in person";
  const auto bothRead = [&] {
    const std::string journal = game.journal();
    return countFrom(journal, tap, mark) >= 2 || countFrom(journal, "ignored: click 2 of a double click", mark) >= 1;
  };
  for (size_t at = logAt; !bothRead();) {
    const std::string line = waitLine("trace: villagers", at);
    ASSERT_FALSE(line.empty()) << "the second click never came: " << game.journal().substr(mark);
    at = game.log().find(line, at) + line.size();
  }
  // Frames on from the moment both taps were seen, past the journal's next
  // look: a second sale would show by now, and the last hits are drawn after
  // the sale (the frame that notes a change traces its hits only after).
  size_t at = logMark();
  for (int frames = 0; frames < 4; ++frames) {
    const std::string line = waitLine("trace: villagers", at);
    ASSERT_FALSE(line.empty());
    at = game.log().find(line, at) + line.size();
  }
  shot("wardrobe_2_after");
  const std::string journal = game.journal();
  EXPECT_EQ(countFrom(journal, "result msg.ok", mark), 1) << journal.substr(mark);
  const std::regex lost(R"(wardrobe (\d+) -> (\d+) pieces)");
  std::smatch change;
  const std::string after = journal.substr(mark);
  ASSERT_TRUE(std::regex_search(after, change, lost)) << after;
  EXPECT_EQ(std::stoi(change[1]) - std::stoi(change[2]), 1) << after;
  EXPECT_EQ(countFrom(journal, "wardrobe ", mark), 1) << "the wardrobe changed again: " << after;
  EXPECT_EQ(sells(hits()).size(), before.size() - 1) << lastHitsLine();
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();
}

}  // namespace

namespace {

// A double click as a person makes it, the second click at least a quarter
// second after the first and only once the program has drawn what the first
// did, so that the two fall into two frames however slow the machine: the
// first click acts, the second acts only on what the first acted on. The
// platform's double-click time is held wide, so that a busy machine's late
// frame still counts the second click into the double click, as a person's
// would be.
constexpr const char* kWideDoubleClick = "SDL_MOUSE_DOUBLE_CLICK_TIME=20000";

struct SlowDoubleClick : RealInput {
  // Clicks the area, waits until the program has read that click and drawn
  // a whole frame after it and a quarter second has passed, clicks again and
  // waits until the program has set the second click aside. The villagers'
  // line comes with a frame twice a second, so two of them after the tap
  // span a whole frame.
  void doubleClick(const Area& area, size_t journalMark) {
    const std::string x = std::to_string(area.x + area.w / 2), y = std::to_string(area.y + area.h / 2);
    const auto first = std::chrono::steady_clock::now();
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, x, y, "click", "1"}), 0);
    ASSERT_TRUE(waitJournal("tap \"" + area.label + "\"", journalMark, 90)) << game.journal().substr(journalMark);
    size_t at = logMark();
    for (int lines = 0; lines < 2; ++lines) {
      const std::string line = waitLine("trace: villagers", at, 90);
      ASSERT_FALSE(line.empty()) << "no frame drawn after the first click";
      at = game.log().find(line, at) + line.size();
    }
    std::this_thread::sleep_until(first + std::chrono::milliseconds(250));
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, x, y, "click", "1"}), 0);
    ASSERT_TRUE(waitJournal("ignored: click 2 of a double click", journalMark, 90)) << game.journal().substr(journalMark);
  }
};

std::vector<Area> labelled(const std::vector<Area>& areas, const std::string& label) {
  std::vector<Area> found;
  for (const Area& area : areas)
    if (area.label == label) found.push_back(area);
  return found;
}

TEST_F(SlowDoubleClick, OnAJoblessVillagersAssignTrainsThatVillagerOnly) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  launch({"ZTOSTREL_DEMO=1", "ZTOSTREL_PANEL=villagers:2", "ZTOSTREL_TIMESCALE=0",
          kWideDoubleClick},
         "assign", kWindowW, kWindowH);
  // The top row's Assign, once the "No job" tab lists two villagers or more.
  std::optional<Area> first;
  for (size_t at = 0; !first;) {
    const std::string line = waitLine("trace: hits", at);
    ASSERT_FALSE(line.empty()) << "no jobless villagers to assign: " << lastHitsLine();
    at = game.log().find(line, at) + line.size();
    const std::vector<Area> all = labelled(parseHits(line), "Assign");
    if (all.size() >= 2) {
      first = *std::min_element(all.begin(), all.end(), [](const Area& a, const Area& b) { return a.y < b.y; });
    }
  }
  shot("assign_1_before");
  const size_t mark = game.journal().size();
  doubleClick(*first, mark);
  shot("assign_2_after");
  const std::string journal = game.journal();
  EXPECT_EQ(countFrom(journal, "tap \"Assign\" in villagers", mark), 2) << journal.substr(mark);
  EXPECT_EQ(countFrom(journal, "result msg.ok", mark), 1) << "one villager trained: " << journal.substr(mark);
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();
}

TEST_F(SlowDoubleClick, OnAUsedSlotsOverwriteOnlyAsksFirst) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  launch({"ZTOSTREL_INTRO=title", kWideDoubleClick}, "overwrite", kWindowW, kWindowH);
  std::optional<Area> next = waitButton("New game", 0);
  ASSERT_TRUE(next) << game.log();
  size_t mark = logMark();
  clickArea(*next);
  next = waitButton("Overwrite", mark);
  ASSERT_TRUE(next) << game.log().substr(mark);
  shot("overwrite_1_before");
  const size_t journalMark = game.journal().size();
  mark = logMark();
  doubleClick(*next, journalMark);
  // The warning stands, and the island in slot 1 is still the one it was.
  ASSERT_TRUE(waitButton("Really overwrite?", mark)) << game.log().substr(mark);
  shot("overwrite_2_after");
  const std::string journal = game.journal();
  // The second click met the warning its first click armed, and left it.
  EXPECT_EQ(countFrom(journal, "tap \"Overwrite\" in slots", journalMark), 1) << journal.substr(journalMark);
  EXPECT_EQ(countFrom(journal, "tap \"Really overwrite?\" in slots ignored", journalMark), 1)
      << journal.substr(journalMark);
  EXPECT_EQ(countFrom(journal, "new game in slot", journalMark), 0) << journal.substr(journalMark);
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();
}

}  // namespace
