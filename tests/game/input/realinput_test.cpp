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
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/model/state.h"
#include "game/panels/storage/storage.h"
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
  // Saves the program's island with nothing in storage but these goods.
  void stockOnly(std::initializer_list<std::pair<core::Item, int>> goods) {
    core::Game& island = openIsland();
    island.inventory.fill(0);
    for (const auto& [good, count] : goods) island.inventory[std::size_t(good)] = count;
    ASSERT_TRUE(store::saveGame());
    closeIsland();
  }
  // Saves the program's island with every zone open and nothing growing
  // or grazing on it: its ground takes a click as bare ground.
  void bareIsland() {
    core::Game& island = openIsland();
    island.zoneOpen.fill(1);
    island.nature.clear();
    island.wilds.clear();
    ASSERT_TRUE(store::saveGame());
    closeIsland();
  }
  // A case of a test's table in a display and a home of its own.
  void freshRun(const std::string& name) {
    stop();
    game = Launch{freshHome("realinput-" + name)};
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
  ASSERT_NO_FATAL_FAILURE(stockOnly({{core::Item::potato, 5}, {core::Item::sugarcane, 3}}));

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
// it sells that piece alone, not the piece that moves into its place: the
// second click, on a stack's Sell that acts at every click, waits for the
// frame that shows the sale and there meets another stack's Sell.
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
  doubleClickInOneFrame(first.x + first.w / 2, first.y + first.h / 2);
  // Both clicks arrive, the second as a tap or set aside; the journal's next
  // look at the game tells what the wardrobe lost.
  ASSERT_TRUE(waitJournal("wardrobe ", mark)) << game.journal().substr(mark);
  const std::string tap = "tap \"" + first.label + "\" in person";
  const auto bothRead = [&] {
    const std::string journal = game.journal();
    // The second click set aside: as the first's second click, or as a press
    // that met the next stack's Sell where the sold one was.
    return countFrom(journal, tap, mark) >= 2 || countFrom(journal, "ignored: click 2 of a double click", mark) >= 1 ||
           countFrom(journal, "ignored: not what was drawn under it", mark) >= 1;
  };
  for (size_t at = logAt; !bothRead();) {
    const std::string line = waitLine("trace: villagers", at);
    ASSERT_FALSE(line.empty()) << "the second click never came: " << game.journal().substr(mark);
    at = game.log().find(line, at) + line.size();
  }
  // Frames on from the moment both taps were seen, past the journal's next
  // look: a second sale would show by now, and the last hits are drawn after
  // the sale (the frame that notes a change traces its hits only after).
  ASSERT_NO_FATAL_FAILURE(waitFrames(4));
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
  // Clicks the area twice across a frame and waits until the program has
  // set the second click aside.
  void doubleClick(const Area& area, size_t journalMark) {
    // The villagers' line comes with a frame twice a second: two of them
    // after the tap span a whole frame.
    ASSERT_NO_FATAL_FAILURE(doubleClickAcrossAFrame(area.x + area.w / 2, area.y + area.h / 2, [&] {
      ASSERT_TRUE(waitJournal("tap \"" + area.label + "\"", journalMark, 90)) << game.journal().substr(journalMark);
      ASSERT_NO_FATAL_FAILURE(waitFrames(2, 90));
    }));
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

namespace {

// The double clicks of a player whose desktop keeps the platform's own
// double-click time: presses half a second apart and 32 pixels of each other
// are one run of clicks to the platform, and the game tells the player's
// aims apart.
constexpr const char* kPlatformDoubleClick = "SDL_MOUSE_DOUBLE_CLICK_TIME=500";
constexpr auto kPlatformDoubleClickTime = std::chrono::milliseconds(500);

// The areas of the first traced hit list after the mark that has one with the
// label; empty when none comes.
std::vector<Area> waitHitsWith(DrivenProgram& program, const std::string& label, size_t mark) {
  for (size_t at = mark;;) {
    const std::string line = program.waitLine("trace: hits", at);
    if (line.empty()) return {};
    at = program.game.log().find(line, at) + line.size();
    std::vector<Area> areas = parseHits(line);
    if (!labelled(areas, label).empty()) return areas;
  }
}

// The highest area with the label (the sell row's amount above the throw-away
// row's, the list's first card).
std::optional<Area> topmost(const std::vector<Area>& areas, const std::string& label) {
  const std::vector<Area> all = labelled(areas, label);
  if (all.empty()) return std::nullopt;
  return *std::min_element(all.begin(), all.end(), [](const Area& a, const Area& b) { return a.y < b.y; });
}

// When the journal wrote the first line after the mark that holds the text,
// in seconds of its day; -1 when there is none.
double journalTime(const std::string& journal, const std::string& text, size_t mark) {
  const size_t at = journal.find(text, mark);
  if (at == std::string::npos) return -1;
  const size_t lineEnd = journal.rfind('\n', at);
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (std::sscanf(journal.c_str() + (lineEnd == std::string::npos ? 0 : lineEnd + 1), "%*d-%*d-%*d %d:%d:%lf", &hours,
                  &minutes, &seconds) != 3)
    return -1;
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

// The run's island as it was saved when the window closed.
int savedStock(RealInput& test, core::Item good) {
  EXPECT_TRUE(test.closeWindow());
  EXPECT_EQ(test.game.wait(60), 0) << test.game.log();
  const int stock = test.openIsland().inventory[std::size_t(good)];
  test.closeIsland();
  return stock;
}

// A click on 1x and one on 10x beside it, a fifth of a second apart: to the
// platform a double click, to the player two amounts. Both are sold.
TEST_F(RealInput, DoubleClickFromOneAmountToTheNextActsOnBoth) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  ASSERT_NO_FATAL_FAILURE(stockOnly({{core::Item::clay, 30}}));
  // The storage's first good is selected: the clay, its sell bar open.
  launch({"ZTOSTREL_PANEL=storage:1", "ZTOSTREL_TIMESCALE=0", kPlatformDoubleClick}, "amounts", kWindowW, kWindowH);
  const std::vector<Area> areas = waitHitsWith(*this, game::amountLabel(1), 0);
  const std::optional<Area> one = topmost(areas, game::amountLabel(1)), ten = topmost(areas, game::amountLabel(10));
  ASSERT_TRUE(one && ten) << lastHitsLine();
  ASSERT_EQ(one->y, ten->y) << "one row of amounts: " << lastHitsLine();
  // Eight pixels inside the facing edges: each click plainly on its button,
  // and the two within the platform's double-click distance.
  const int x1 = one->x + one->w - 8, x2 = ten->x + 8, y = one->y + one->h / 2;
  ASSERT_LT(x2 - x1, 32);
  shot("amounts_1_before");

  const size_t journalMark = game.journal().size();
  const std::string tapOne = "tap \"" + game::amountLabel(1) + "\" in storage",
                    tapTen = "tap \"" + game::amountLabel(10) + "\" in storage";
  const auto first = std::chrono::steady_clock::now();
  click(x1, y);
  // The program reads input only before it draws: a click that comes after
  // it has journalled this one is read after the frame that shows the sale.
  ASSERT_TRUE(waitJournal(tapOne, journalMark)) << game.journal().substr(journalMark);
  std::this_thread::sleep_until(first + std::chrono::milliseconds(220));
  click(x2, y);
  ASSERT_TRUE(waitJournal(tapTen, journalMark)) << game.journal().substr(journalMark);
  shot("amounts_2_after");

  const std::string journal = game.journal();
  EXPECT_EQ(countFrom(journal, "ignored: click", journalMark), 0) << journal.substr(journalMark);
  EXPECT_EQ(countFrom(journal, "result msg.ok", journalMark), 2) << journal.substr(journalMark);
  EXPECT_EQ(savedStock(*this, core::Item::clay), 30 - 1 - 10);
  // The platform counts a press into a run as the program reads it, and the
  // journal writes a tap as the program reads its click. A second click read
  // later than the double-click time would act whatever the game made of
  // runs; only frames slower than that time keep it so.
  double gap = journalTime(journal, tapTen, journalMark) - journalTime(journal, tapOne, journalMark);
  if (gap < 0) gap += 24 * 3600;  // over midnight
  if (gap >= std::chrono::duration<double>(kPlatformDoubleClickTime).count())
    GTEST_SKIP() << "the frame between the clicks took " << gap << " s: no double click to make";
}

// A press that moves on with the button held is a drag and acts on nothing;
// a click a quarter second later where it began is the platform's second
// click of a run, and acts as a click of its own.
struct DragThenClick {
  const char* name;
  const char* panel;
  std::string label;
  int clayAfter;  // of 30
};

TEST_F(RealInput, DoubleClickAfterADragActs) {
  const DragThenClick cases[] = {
      {"market_buy", "ZTOSTREL_PANEL=economy:1", "Buy", 31},  // the market's first card: the good in store
      {"storage_one", "ZTOSTREL_PANEL=storage:1", game::amountLabel(1), 29},
  };
  for (const DragThenClick& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(c.name);
    ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
    ASSERT_NO_FATAL_FAILURE(stockOnly({{core::Item::clay, 30}}));
    launch({c.panel, "ZTOSTREL_TIMESCALE=0", kPlatformDoubleClick}, c.name, kWindowW, kWindowH);
    const std::optional<Area> target = topmost(waitHitsWith(*this, c.label, 0), c.label);
    ASSERT_TRUE(target) << lastHitsLine();
    const int x = target->x + target->w / 2, y = target->y + target->h / 2;
    shot(std::string(c.name) + "_1_before");

    const size_t journalMark = game.journal().size();
    const auto press = std::chrono::steady_clock::now();
    // Sideways, so that the panel's list has nothing to scroll.
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                                 "mousedown", "1", "mousemove", "--window", window, std::to_string(x + 20),
                                 std::to_string(y), "mouseup", "1"}),
              0);
    std::this_thread::sleep_until(press + std::chrono::milliseconds(250));
    click(x, y);
    ASSERT_TRUE(waitJournal("tap \"" + c.label + "\"", journalMark)) << game.journal().substr(journalMark);
    shot(std::string(c.name) + "_2_after");

    const std::string journal = game.journal();
    EXPECT_EQ(countFrom(journal, "tap \"" + c.label + "\"", journalMark), 1) << "the drag is no tap: "
                                                                            << journal.substr(journalMark);
    EXPECT_EQ(countFrom(journal, "ignored: click", journalMark), 0) << journal.substr(journalMark);
    EXPECT_EQ(savedStock(*this, core::Item::clay), c.clayAfter);
  }
}

// Two clicks a millisecond apart on an Upgrade fall into one frame as a rule:
// the second waits for the frame that shows the new price, meets another
// button there and is set aside. One level bought, on a slow frame as on a
// fast one.
struct UpgradeCase {
  const char* name;
  const char* panel;
  // A journal line of the level's change, its old and new level.
  const char* change;
};

TEST_F(RealInput, DoubleClickInOneFrameOnUpgradeBuysOneLevel) {
  const UpgradeCase cases[] = {
      {"warehouse", "ZTOSTREL_PANEL=storage", R"(warehouse level (\d+) -> (\d+))"},
      // The village's fullest cottage.
      {"cottage", "ZTOSTREL_PANEL=house", R"(bld #\d+: \S+ @\S+ rot\d+ lvl(\d+)[^\n]*  ->  \S+ @\S+ rot\d+ lvl(\d+))"},
  };
  for (const UpgradeCase& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(c.name);
    ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
    launch({"ZTOSTREL_DEMO=1", "ZTOSTREL_TIMESCALE=0", c.panel, kPlatformDoubleClick}, c.name, kWindowW, kWindowH);
    const std::optional<Area> upgrade = waitButton("Upgrade", 0);
    ASSERT_TRUE(upgrade) << lastHitsLine();
    shot(std::string(c.name) + "_1_before");

    const size_t journalMark = game.journal().size();
    doubleClickInOneFrame(upgrade->x + upgrade->w / 2, upgrade->y + upgrade->h / 2);
    // Both clicks read, the second as a tap or set aside.
    ASSERT_TRUE(waitUntil([&] { return countFrom(game.journal(), "tap \"Upgrade\"", journalMark) >= 2; }, 60))
        << game.journal().substr(journalMark);
    // The journal looks at the game once a second: the level it bought, and
    // frames on past its next look, where a second level would show.
    const std::regex change(c.change);
    ASSERT_TRUE(waitUntil([&] { return std::regex_search(game.journal().substr(journalMark), change); }, 60))
        << game.journal().substr(journalMark);
    ASSERT_NO_FATAL_FAILURE(waitFrames(4));
    shot(std::string(c.name) + "_2_after");

    const std::string journal = game.journal(), after = journal.substr(journalMark);
    int levels = 0;
    for (std::sregex_iterator it(after.begin(), after.end(), change), end; it != end; ++it)
      levels += std::stoi((*it)[2]) - std::stoi((*it)[1]);
    EXPECT_EQ(levels, 1) << after;
    EXPECT_EQ(countFrom(journal, "result msg.ok", journalMark), 1) << after;
    EXPECT_EQ(countFrom(journal, "tap \"Upgrade\" in", journalMark), 2) << after;
    EXPECT_EQ(countFrom(journal, "ignored: click 2 of a double click", journalMark), 1) << after;
    ASSERT_TRUE(closeWindow());
    ASSERT_EQ(game.wait(60), 0) << game.log();
  }
}

}  // namespace

namespace {

// The journal's own time of day for an instant of this process's clock, in
// seconds: the journal writes the wall clock's local time.
double secondsOfDay(std::chrono::system_clock::time_point instant) {
  const std::time_t whole = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&whole, &local);
  const double fraction =
      std::chrono::duration<double>(instant - std::chrono::system_clock::from_time_t(whole)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// Seconds from one time of day to a later one, over midnight too.
double secondsBetween(double from, double to) { return to >= from ? to - from : to + 24 * 3600 - from; }

// The wheel's auto-spin box is a switch: a double click on it turns auto
// spin on once, whether its second click comes after a frame that shows the
// box ticked or in the frame of the first. That second click lands on what
// the run acted on and is set aside; it does not untick the box.
struct SwitchDoubleClick {
  const char* name;
  bool frameBetween;  // the second click once a frame has shown the first's change
};

TEST_F(RealInput, DoubleClickOnTheWheelsAutoSpinTurnsItOnOnce) {
  const SwitchDoubleClick cases[] = {
      {"autospin_two_frames", true},
      {"autospin_one_frame", false},
  };
  const std::string turnedOn = "wheel auto on\n", turnedOff = "wheel auto off\n",
                    setAside = "ignored: click 2 of a double click";
  std::vector<std::string> noDoubleClick;
  for (const SwitchDoubleClick& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun(c.name);
    ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
    // Spins to spare: auto spin stays on when its first spin ends, however
    // slow the frames of the machine.
    openIsland().wheelSpins = 10;
    ASSERT_TRUE(store::saveGame());
    closeIsland();
    launch({"ZTOSTREL_PANEL=wheel", "ZTOSTREL_TIMESCALE=0", kPlatformDoubleClick}, c.name, kWindowW, kWindowH);
    const std::vector<Area> areas = waitHitsWith(*this, "Spin", 0);
    const std::optional<Area> spin = topmost(areas, "Spin");
    ASSERT_TRUE(spin) << lastHitsLine();
    // The box with its words, the first area under Spin as wide as it: it
    // has no label of its own.
    std::optional<Area> box;
    for (const Area& area : areas)
      if (area.label.empty() && area.x == spin->x && area.w == spin->w && area.y >= spin->y + spin->h &&
          (!box || area.y < box->y))
        box = area;
    ASSERT_TRUE(box) << lastHitsLine();
    ASSERT_TRUE(labelled(areas, "Stop").empty()) << "auto spin is off at the start: " << lastHitsLine();
    shot(std::string(c.name) + "_1_before");

    const size_t journalMark = game.journal().size();
    const int x = box->x + box->w / 2, y = box->y + box->h / 2;
    if (c.frameBetween) {
      // Stop comes with auto spin: the first hits traced with it are those
      // of a frame drawn after the first click acted. Sooner than two
      // villagers' lines, which would outlast the double-click time.
      const size_t logAt = logMark();
      ASSERT_NO_FATAL_FAILURE(doubleClickAcrossAFrame(x, y, [&] {
        ASSERT_TRUE(waitButton("Stop", logAt)) << game.journal().substr(journalMark);
      }));
    } else {
      doubleClickInOneFrame(x, y);
    }
    // The second click read: set aside, or the box unticked again.
    ASSERT_TRUE(waitUntil(
        [&] {
          const std::string journal = game.journal();
          return countFrom(journal, setAside, journalMark) + countFrom(journal, turnedOff, journalMark) >= 1;
        },
        60))
        << game.journal().substr(journalMark);
    // Frames on, where a late second turn would show, and the traced hits
    // are those of a frame drawn after both clicks.
    ASSERT_NO_FATAL_FAILURE(waitFrames(4));
    shot(std::string(c.name) + "_2_after");

    const std::string journal = game.journal(), after = journal.substr(journalMark);
    ASSERT_EQ(countFrom(journal, turnedOn, journalMark), 1) << after;
    // The platform counts a press into a run as the program reads it: the
    // first click is read as its line is written, the second no later than
    // its own line. Frames slower than the double-click time make two clicks
    // of their own, and each rightly turns the box.
    const double firstAt = journalTime(journal, turnedOn, journalMark);
    const double setAsideAt = journalTime(journal, setAside, journalMark),
                 offAt = journalTime(journal, turnedOff, journalMark);
    const double secondAt = setAsideAt >= 0 ? setAsideAt : offAt;
    if (secondsBetween(firstAt, secondAt) >= std::chrono::duration<double>(kPlatformDoubleClickTime).count()) {
      noDoubleClick.push_back(c.name);
    } else {
      EXPECT_EQ(countFrom(journal, turnedOff, journalMark), 0) << "the second click unticked it: " << after;
      EXPECT_EQ(countFrom(journal, setAside, journalMark), 1) << after;
      EXPECT_FALSE(labelled(hits(), "Stop").empty()) << "auto spin shows on: " << lastHitsLine();
    }
    ASSERT_TRUE(closeWindow());
    ASSERT_EQ(game.wait(60), 0) << game.log();
  }
  if (!noDoubleClick.empty())
    GTEST_SKIP() << "the frames between the clicks of " << noDoubleClick.front()
                 << " outlasted the double-click time: no double click to make";
}

// A click on bare ground 3 px beside the HUD's People button and, a quarter
// second later, one on the button: to the platform a double click, to the
// player a near miss and then the button. The button is a control of its
// own in the view the first click was read on, and opens its panel. The
// island has every zone open and nothing growing on it, so that the miss
// meets plain ground; the journal and the trace tell that it did.
struct NearMiss {
  const char* name;
  // Where the miss lies beside the button: on its left, away from the
  // other main buttons on its right; above it or off its top left corner,
  // should the island have something on the left.
  int side;  // 0 left, 1 above, 2 corner
};

TEST_F(RealInput, ClickOnAHudButtonAfterANearMissBesideItOpensItsPanel) {
  constexpr int kWide = 1024, kHigh = 640, kBeside = 3, kInside = 2;
  const NearMiss sides[] = {{"nearmiss_left", 0}, {"nearmiss_above", 1}, {"nearmiss_corner", 2}};
  std::vector<std::string> notBare;
  for (const NearMiss& c : sides) {
    SCOPED_TRACE(c.name);
    freshRun(c.name);
    ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
    ASSERT_NO_FATAL_FAILURE(bareIsland());
    // The clock stands: no villager walks under the miss.
    launch({"ZTOSTREL_TIMESCALE=0", kPlatformDoubleClick}, c.name, kWide, kHigh);
    ASSERT_NO_FATAL_FAILURE(passSplash(c.name));
    // The title continues the island saved above.
    const std::optional<Area> continues = waitButton("Continue", 0);
    ASSERT_TRUE(continues) << lastHitsLine();
    size_t mark = logMark();
    clickArea(*continues);
    const std::vector<Area> areas = waitHitsWith(*this, "People", mark);
    const std::optional<Area> people = topmost(areas, "People");
    ASSERT_TRUE(people) << lastHitsLine();
    const int cx = people->x + people->w / 2, cy = people->y + people->h / 2;
    // The miss just outside the button's area, the second click just inside
    // its facing edge: 5 to 8 px apart, closer than a drag's slack, so that the
    // pointer all but held still between them.
    const int missX = c.side == 1 ? cx : people->x - kBeside, missY = c.side == 0 ? cy : people->y - kBeside;
    const int hitX = c.side == 1 ? cx : people->x + kInside, hitY = c.side == 0 ? cy : people->y + kInside;
    ASSERT_LT(std::hypot(hitX - missX, hitY - missY), 32);
    for (const Area& area : areas)
      ASSERT_FALSE(area.near(missX, missY, 0)) << "the miss lies on a button: " << lastHitsLine();
    ASSERT_TRUE(people->near(hitX, hitY, 0));
    ASSERT_NO_FATAL_FAILURE(waitFrames(2));
    shot(std::string(c.name) + "_1_before");

    const size_t journalMark = game.journal().size();
    mark = logMark();
    const auto sent = std::chrono::system_clock::now();
    const auto first = std::chrono::steady_clock::now();
    click(missX, missY);
    // Read and acted on before the second click comes.
    const std::string missed = waitLine("trace: click " + std::to_string(missX) + "," + std::to_string(missY), mark);
    ASSERT_FALSE(missed.empty()) << game.log().substr(mark);
    std::this_thread::sleep_until(first + std::chrono::milliseconds(250));
    click(hitX, hitY);
    // A miss that met a building leaves it chosen, and the list opens on
    // its people: "view villagers building#10".
    const std::string opened = " view villagers";
    ASSERT_TRUE(waitUntil(
        [&] {
          const std::string journal = game.journal();
          return countFrom(journal, opened, journalMark) + countFrom(journal, "ignored: click", journalMark) >= 1;
        },
        60))
        << game.journal().substr(journalMark);
    ASSERT_NO_FATAL_FAILURE(waitFrames(2));
    shot(std::string(c.name) + "_2_after");

    // Bare ground: no building on its tile, no tree or stone near it, and
    // nothing else the island does with a click there (a villager selected,
    // a crate or a boat, a panel of its own).
    const std::string journal = game.journal();
    bool bare = missed.size() > 7 && missed.compare(missed.size() - 7, 7, " ground") == 0 &&
                game.log().find("trace: nature hit", mark) == std::string::npos;
    std::istringstream lines(journal.substr(journalMark));
    for (std::string line; std::getline(lines, line);) {
      const bool view = line.find(" view ") != std::string::npos && line.find(" view villagers") == std::string::npos;
      bare &= !view && line.find(" toast ") == std::string::npos && line.find(" tap vessel") == std::string::npos &&
              line.find(" tap trader") == std::string::npos;
    }
    if (!bare) {
      notBare.push_back(missed + "\n" + journal.substr(journalMark));
      ASSERT_TRUE(closeWindow());
      ASSERT_EQ(game.wait(60), 0) << game.log();
      continue;
    }
    // The platform counts a press into a run as the program reads it; the
    // panel's line comes in the frame that read the second click. Frames
    // slower than the double-click time make two clicks of their own.
    const double openedAt = journalTime(journal, opened, journalMark);
    const double gap = openedAt < 0 ? 0 : secondsBetween(secondsOfDay(sent), openedAt);
    const bool slow = gap >= std::chrono::duration<double>(kPlatformDoubleClickTime).count();
    if (!slow) {
      EXPECT_EQ(countFrom(journal, "ignored: click", journalMark), 0) << journal.substr(journalMark);
      EXPECT_EQ(countFrom(journal, opened, journalMark), 1) << journal.substr(journalMark);
    }
    ASSERT_TRUE(closeWindow());
    ASSERT_EQ(game.wait(60), 0) << game.log();
    if (slow) GTEST_SKIP() << "the second click was read " << gap << " s after the first was sent: no double click";
    return;
  }
  FAIL() << "no bare ground beside the button; the misses hit: " << ::testing::PrintToString(notBare);
}

}  // namespace
