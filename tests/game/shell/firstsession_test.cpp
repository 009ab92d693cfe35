// A new player's first session, played with the mouse on a virtual X display:
// the splash and the title, a new island in slot 1, a field from the build
// menu, wheat sown and harvested and in the storage, the window closed by its
// close button; started again, slot 1 continues with the field and the wheat.
// Only real pointer and key events, and the time scale to shorten the wait
// for the crop. Every button is found by the game's own trace of its hit
// areas; pictures of each step go to the build folder's pictures
// (firstsession_*).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/model/state.h"
#include "store/store.h"
#include "tests/game/harness/program_driver.h"

namespace {

using namespace programtest;

constexpr int kWindowW = 800, kWindowH = 500;
// Time runs this much faster: wheat (a minute of game time) ripens in three
// seconds, and the island's own farmers do not reach the next level (whose
// screen would cover the island) before the session ends.
constexpr const char* kTimeScale = "ZTOSTREL_TIMESCALE=20";
constexpr const char* kSummer = "ZTOSTREL_SEASON=1";  // no frost on the young wheat

struct Ghost {
  int x = 0, z = 0, allowed = 0, pinned = 0, sx = 0, sy = 0;
};

std::optional<Ghost> parseGhost(const std::string& line) {
  Ghost g;
  char kind[32];
  int rotation = 0, w = 0, d = 0;
  if (std::sscanf(line.c_str(), "trace: ghost %31s at %d,%d rot %d size %dx%d allowed %d pinned %d screen %d,%d", kind,
                  &g.x, &g.z, &rotation, &w, &d, &g.allowed, &g.pinned, &g.sx, &g.sy) != 10)
    return std::nullopt;
  return g;
}

struct FirstSession : ::testing::Test, DrivenProgram {
  FirstSession() : DrivenProgram("firstsession") {}
  void TearDown() override { stop(); }

  std::string lastHitsLine() const {
    const std::string log = game.log();
    const size_t at = log.rfind("trace: hits");
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
  }
  // Whether a point of the island lies clear of every button and bar.
  bool clear(int x, int y) const {
    for (const Area& area : hits())
      if (area.near(x, y, 20)) return false;
    return true;
  }
  // Escape, and the frame without the panel traced.
  void closePanel() {
    const size_t mark = logMark();
    press("Escape");
    EXPECT_FALSE(waitLine("trace: hits", mark).empty());
  }
  // The farmers' own harvests may bring the next level: its screen covers
  // the island until the player closes it, with Escape.
  size_t levelUps = 0;
  void settle() {
    const std::string journal = game.journal();
    size_t seen = 0;
    for (size_t at = journal.find("view levelup"); at != std::string::npos; at = journal.find("view levelup", at + 1))
      ++seen;
    if (seen <= levelUps) return;
    levelUps = seen;
    // Escape only while it covers the whole window: on the bare island
    // Escape would go to the title.
    for (const Area& area : hits())
      if (area.x == 0 && area.y == 0 && area.w == kWindowW && area.h == kWindowH && area.label.empty()) {
        shot("levelup");
        return closePanel();
      }
  }
  // Waits until the traced screen has no area with the label.
  bool waitGone(const std::string& label, double seconds = 30) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      bool shown = false;
      for (const Area& area : hits()) shown |= area.label == label;
      if (!shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The area with the label on the screen as it is now (the one on top).
  std::optional<Area> shown(const std::string& label) const {
    std::optional<Area> found;
    for (const Area& area : hits())
      if (area.label == label) found = area;
    return found;
  }
  void tapShown(const std::string& label) {
    const std::optional<Area> button = shown(label);
    ASSERT_TRUE(button) << "no \"" << label << "\" in " << lastHitsLine();
    clickArea(*button);
  }
  // Taps the button with the label once it shows after the mark.
  void tap(const std::string& label, size_t mark) {
    const std::optional<Area> button = waitButton(label, mark);
    ASSERT_TRUE(button) << "no \"" << label << "\" in " << lastHitsLine();
    clickArea(*button);
  }
};

TEST_F(FirstSession, AFieldOfWheatFromANewIslandOutlivesTheCloseButton) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  const auto began = std::chrono::steady_clock::now();

  // A new player: the splash, the title, a new island over slot 1's starting one.
  launch({kTimeScale, kSummer}, "first", kWindowW, kWindowH);
  passSplash("1");
  // Each mark is taken before the tap that changes the screen: the trace
  // writes the hit areas only when they change.
  ASSERT_TRUE(waitButton("New game", 0)) << lastHitsLine();
  shot("2_title");
  size_t mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("New game", 0));
  ASSERT_TRUE(waitButton("Overwrite", mark)) << lastHitsLine();
  shot("3_slots");
  size_t next = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("Overwrite", mark));
  mark = next;
  ASSERT_NO_FATAL_FAILURE(tap("Really overwrite?", mark));
  ASSERT_FALSE(waitLine("action: new game in slot 1 (island ", mark).empty()) << game.log().substr(mark);
  ASSERT_TRUE(waitButton("Build", mark)) << lastHitsLine();
  shot("4_island");

  // The build menu: a field is what a level-1 player builds that grows a good.
  mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("Build", 0));
  ASSERT_NO_FATAL_FAILURE(tap("Fields", mark));
  const std::optional<Area> card = waitButton("Field", mark);
  ASSERT_TRUE(card) << lastHitsLine();
  shot("5_build_menu");
  size_t journalMark = game.journal().size();
  mark = logMark();
  clickArea(*card);
  ASSERT_TRUE(waitJournal("tap card field", journalMark)) << game.journal().substr(journalMark);
  std::optional<Ghost> ghost = parseGhost(waitLine("trace: ghost field at", mark));
  ASSERT_TRUE(ghost) << game.log().substr(mark);
  // The menu closes for placing: the island is tapped once its frame is traced.
  ASSERT_TRUE(waitGone("Fields")) << lastHitsLine();

  // Set down on free ground away from the bar, then a tap on it builds it.
  bool setDown = false;
  for (int row = 1; row < 6 && !setDown; ++row)
    for (int col = 1; col < 8 && !setDown; ++col) {
      const int x = kWindowW * col / 8, y = kWindowH * row / 6;
      if (std::hypot(x - ghost->sx, y - ghost->sy) < 90) continue;  // a tap on it would build
      if (!clear(x, y)) continue;
      mark = logMark();
      click(x, y);
      ASSERT_FALSE(waitLine("trace: click " + std::to_string(x) + "," + std::to_string(y), mark).empty());
      const std::optional<Ghost> moved = parseGhost(waitLine("trace: ghost field at", mark, 10));
      if (!moved) continue;
      ghost = moved;
      setDown = ghost->allowed == 1 && ghost->pinned == 1;
    }
  ASSERT_TRUE(setDown) << game.log();
  shot("6_set_down");
  mark = logMark();
  click(ghost->sx, ghost->sy);
  const Ghost field = *ghost;
  ASSERT_FALSE(waitLine("action: build field at " + std::to_string(field.x) + "," + std::to_string(field.z), mark)
                   .empty())
      << game.log().substr(mark);
  mark = logMark();
  press("Escape");  // fields keep placing while the coins last
  ASSERT_FALSE(waitLine("trace: ghost none", mark).empty());
  shot("7_built");

  // A tap on the new field opens it: the crops a level-1 island may sow.
  // A field still being laid out answers with its site: tapped again later.
  bool sown = false;
  for (int tries = 0; tries < 20 && !sown; ++tries) {
    settle();
    mark = logMark();
    click(field.sx, field.sy);
    const std::optional<Area> wheat = waitButton("Wheat", mark, 8);
    if (!wheat) {
      closePanel();
      continue;
    }
    if (tries == 0) shot("8_field_panel");
    journalMark = game.journal().size();
    clickArea(*wheat);
    sown = waitJournal("result msg.ok", journalMark, 8);
    if (!sown) closePanel();
  }
  ASSERT_TRUE(sown) << lastHitsLine();
  shot("9_sown");

  // Ripe, a tap harvests it by hand. Before that it opens the field again
  // (closed, and tapped later); empty again, a farmer has brought the crop in.
  bool harvested = false;
  for (int tries = 0; tries < 30 && !harvested; ++tries) {
    settle();
    mark = logMark();
    click(field.sx, field.sy);
    const bool growing = bool(waitButton("Throw away seed", mark, 3));
    harvested = !growing;
    if (growing || waitButton("Wheat", mark, 0.5)) closePanel();
  }
  ASSERT_TRUE(harvested) << lastHitsLine();
  shot("10_harvested");
  settle();
  mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tapShown("Storage"));
  const std::optional<Area> stored = waitButton("wheat", mark);
  ASSERT_TRUE(stored) << lastHitsLine();
  clickArea(*stored);
  shot("11_stored");

  // The window's close button: the game saves and ends as on a real close.
  const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();

  // Started again: slot 1 continues with the field and the wheat.
  launch({kTimeScale, kSummer}, "second", kWindowW, kWindowH);
  passSplash("12");
  mark = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("Saved games", 0));
  std::optional<Area> slot = waitButton("Delete", mark);
  ASSERT_TRUE(slot) << lastHitsLine();
  slot = shown("Continue");  // the slot card's, drawn over the title's
  ASSERT_TRUE(slot);
  shot("13_slots");
  journalMark = game.journal().size();
  mark = logMark();
  clickArea(*slot);
  ASSERT_TRUE(waitJournal("tap \"Continue\" in slots", journalMark)) << game.journal().substr(journalMark);
  ASSERT_TRUE(waitButton("Storage", mark)) << lastHitsLine();
  next = logMark();
  ASSERT_NO_FATAL_FAILURE(tap("Storage", mark));
  mark = next;
  ASSERT_TRUE(waitButton("wheat", mark)) << lastHitsLine();
  shot("14_continued_storage");
  press("Escape");
  ASSERT_TRUE(closeWindow());
  ASSERT_EQ(game.wait(60), 0) << game.log();

  store::resetRun();
  store::setDataDir(game.data().string());
  store::init(double(time(nullptr)));
  EXPECT_EQ(store::currentSlot(), 0);
  const core::Building* kept = store::game().buildingAt(field.x, field.z);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->kind, core::Kind::field);
  EXPECT_GE(store::game().inventory[std::size_t(core::Item::wheat)], 2);
  store::resetRun();
  store::setDataDir("");
  std::printf("first session played in %.1f s of real time at %s\n", played, kTimeScale);
}

}  // namespace
