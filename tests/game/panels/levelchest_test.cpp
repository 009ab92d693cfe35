// The level chest through the panel harness: its curves at the edges of
// their phases, the chest box on small screens, the unlock list, and the
// scene played through with taps: open once, skip, the flash and landing
// sounds, the entries' labels, "Great!" closing it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/content.h"
#include "core/model/state.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/iconatlas.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr double kDegree = 3.14159265358979 / 180;

std::string tr(const char* key) { return i18n::tr(key); }
int count(const std::vector<int>& sounds, sound::Sfx effect) {
  int n = 0;
  for (int s : sounds) n += s == int(effect);
  return n;
}

TEST(LevelChestCurves, PhasesAtTheirEdges) {
  // Rattle: off before and after, the amplitude rising to 0.4 in 0.07 s and
  // then swinging between the two sides.
  EXPECT_FLOAT_EQ(game::chestRattle(0), 0);
  EXPECT_NEAR(game::chestRattle(0.035), 0.2 * 7 * kDegree, 1e-6);
  EXPECT_NEAR(game::chestRattle(0.105), -0.7 * 7 * kDegree, 1e-6);
  EXPECT_NEAR(game::chestRattle(0.1575), 0.5 * 7 * kDegree, 1e-5);   // falling back from the full swing
  EXPECT_FLOAT_EQ(game::chestRattle(0.63), 0);
  EXPECT_FLOAT_EQ(game::chestRattle(2), 0);
  // Flash: from 0.56 up to 0.75 in 0.11 s, down to 0 in 0.54 s.
  EXPECT_FLOAT_EQ(game::chestFlash(0.55), 0);
  EXPECT_NEAR(game::chestFlash(0.615), 0.375, 1e-5);
  EXPECT_NEAR(game::chestFlash(0.67), 0.75, 1e-5);
  EXPECT_NEAR(game::chestFlash(0.94), 0.375, 1e-5);
  EXPECT_NEAR(game::chestFlash(1.21), 0, 1e-6);
  EXPECT_FLOAT_EQ(game::chestFlash(5), 0);
  // Lid: shut until 0.68, overshooting past 1.95 rad, resting there from 1.44.
  EXPECT_FLOAT_EQ(game::chestLid(0.68), 0);
  EXPECT_NEAR(game::chestLid(1.44), 1.95, 1e-5);
  EXPECT_NEAR(game::chestLid(9), 1.95, 1e-5);
  EXPECT_GT(game::chestLid(1.2), 2.0f);
  // Burst: nothing before 0.7, 1.1 at 1.12, settling from 0.9 at 1.62 on.
  EXPECT_FLOAT_EQ(game::chestBurst(0.69), 0);
  EXPECT_NEAR(game::chestBurst(0.91), 1.1 * (1 - 0.5 * 0.5), 1e-5);
  EXPECT_NEAR(game::chestBurst(1.12), 1.1, 1e-5);
  EXPECT_NEAR(game::chestBurst(1.37), 1.0, 1e-5);
  EXPECT_NEAR(game::chestBurst(1.62), 0.9, 1e-5);
  EXPECT_FLOAT_EQ(game::chestBurst(7), 0.9f);
}

TEST(LevelChestCurves, PoseClosedAndOpened) {
  // Closed: a bob of 5 units at the middle of its 2.4 s wave, lit in over 0.6 s.
  const game::ChestPose still = game::chestPose(0, false, 0), top = game::chestPose(1.2, false, 0);
  EXPECT_FLOAT_EQ(still.bob, 0);
  EXPECT_FLOAT_EQ(still.glow, 0);
  EXPECT_NEAR(top.bob, 5, 1e-5);
  EXPECT_NEAR(top.glow, 0.35 + 0.1 * std::sin(2.6 * 1.2), 1e-5);
  EXPECT_FLOAT_EQ(top.rayLength, 200);
  EXPECT_TRUE(top.locked);
  // Opened: the lock goes once the lid stands past 0.25 rad; rays one turn in 4.2 s.
  const game::ChestPose early = game::chestPose(5, true, 0.69), open = game::chestPose(5, true, 0.7 + 2.1);
  EXPECT_TRUE(early.locked);
  EXPECT_FALSE(open.locked);
  EXPECT_FLOAT_EQ(open.bob, 0);
  EXPECT_NEAR(open.rayPhase, 0.5, 1e-5);
  EXPECT_FLOAT_EQ(open.glow, 0.9f);
  EXPECT_FLOAT_EQ(open.rayLength, 330);
}

TEST(LevelChestLayout, BoxEntriesAndTimes) {
  // A small window keeps the chest at 70 s; a large one caps it at 125 s.
  EXPECT_FLOAT_EQ(game::chestBoxSize(400, 250, 0.55f, 0, 20, 30), 70 * 0.55f);
  EXPECT_FLOAT_EQ(game::chestBoxSize(3840, 2160, 3, 0, 60, 168), 0.14f * 2160);
  EXPECT_FLOAT_EQ(game::chestBoxSize(4000, 4000, 3, 0, 60, 168), 125 * 3.0f);
  EXPECT_FLOAT_EQ(game::chestEntrySize(1280, 1, 5), 56);
  EXPECT_FLOAT_EQ(game::chestEntrySize(400, 1, 10), 14);
  EXPECT_FLOAT_EQ(game::chestEntrySize(1280, 1, 0), 56);
  // Entries leave every 0.32 s from 1.25 s and take 0.55 s to land.
  EXPECT_EQ(game::chestLandedCount(1.79, 3), 0);
  EXPECT_EQ(game::chestLandedCount(1.81, 3), 1);
  EXPECT_EQ(game::chestLandedCount(2.5, 3), 3);
  EXPECT_EQ(game::chestLandedCount(100, 0), 0);
  EXPECT_DOUBLE_EQ(game::chestCompleteAt(0), 1.85);
  EXPECT_DOUBLE_EQ(game::chestCompleteAt(5), 1.85 + 1.6);
}

TEST(LevelChestLayout, UnlocksOfALevel) {
  // Level 11: the beehive (kind 4) and the peach orchard.
  const game::UnlockCells eleven = game::chestUnlocks(11);
  ASSERT_EQ(eleven.count, 2);
  EXPECT_EQ(eleven.cells[0], game::itemCell(int(core::Item::peach)));
  EXPECT_EQ(eleven.cells[1], 68);
  // Level 2 unlocks nine: seven kinds (two above 47) and corn, sorted.
  const game::UnlockCells two = game::chestUnlocks(2);
  ASSERT_EQ(two.count, 8);
  const std::vector<int> cells(two.cells.begin(), two.cells.begin() + two.count);
  std::vector<int> expected = {65, 69, 91, 95, 109, 205, 206, game::itemCell(int(core::Item::corn))};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cells, expected);
  EXPECT_EQ(game::chestUnlocks(15).count, 0);  // nothing new at 15
  EXPECT_EQ(game::chestUnlocks(99).count, 4);  // the town's fixed buildings are never unlocked, but listed at 99
}

// A player who just reached a level, with the chest the game granted.
struct LevelUp {
  harness::Panel h;
  explicit LevelUp(int level = 11, int entries = 4) {
    core::Game& g = h.game();
    g.level = level;
    g.chestSeen = level - 1;
    g.levelChest.clear();
    core::Reward coins;
    coins.coins = 80;
    core::Reward planks;
    planks.item = core::Item::plank;
    planks.count = 3;
    core::Reward card;
    card.card = 4;
    core::Reward spin;
    spin.coins = -1;
    const core::Reward all[] = {coins, planks, card, spin};
    for (int i = 0; i < entries; ++i) g.levelChest.push_back(all[i % 4]);
    h.app().checkLevelUp();
  }
  void draw() {
    h.draw([](game::App& app) { app.drawLevelChest(); });
  }
  void drawAt(double u) {
    h.app().appTime = h.app().chestOpenedAt + u;
    draw();
  }
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
};

TEST(LevelChest, ClosedChestOpensOnceByButtonOrAnywhere) {
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "button" : "anywhere");
    LevelUp l;
    game::App& app = l.h.app();
    ASSERT_EQ(app.panel, 15);
    l.h.advance(0.5);
    l.draw();
    EXPECT_TRUE(l.shows(tr("levelup.title")));
    EXPECT_TRUE(l.shows("11"));
    EXPECT_FALSE(l.shows(tr("btn.great")));
    l.h.journal();
    l.h.sounds.clear();
    EXPECT_EQ(byButton ? l.h.tapLabel(tr("levelup.open")) : l.h.tap(20, 20), harness::Tap::Ran);
    EXPECT_TRUE(app.chestOpened);
    EXPECT_DOUBLE_EQ(app.chestOpenedAt, app.appTime);
    if (byButton) {
      EXPECT_EQ(l.h.journal(), (std::vector<std::string>{"tap \"" + tr("levelup.open") + "\" in levelup"}));
    }
    // A second tap of the old frame's hits opens nothing again.
    const double opened = app.chestOpenedAt;
    l.h.advance(0.1);
    l.h.tap(20, 20);
    EXPECT_DOUBLE_EQ(app.chestOpenedAt, opened);
    EXPECT_EQ(l.h.sounds, (std::vector<int>{0, 0, 0}));  // two taps and the lid's click
  }
}

TEST(LevelChest, ShowFlashesOnceLandsEntriesAndCloses) {
  LevelUp l;
  game::App& app = l.h.app();
  l.draw();
  l.h.tapLabel(tr("levelup.open"));
  l.h.sounds.clear();
  for (double u = 0; u < 1.8; u += 1.0 / 60) l.drawAt(u);
  EXPECT_EQ(count(l.h.sounds, sound::Sfx::Reward), 1);  // the flash, heard once
  EXPECT_TRUE(app.chestFlash);
  EXPECT_EQ(app.chestLanded, 0);
  l.drawAt(1.81);
  EXPECT_EQ(app.chestLanded, 1);
  EXPECT_TRUE(l.shows("+80"));
  EXPECT_FALSE(l.shows("+3\u00D7"));
  // The other three land between two frames: one landing sound.
  l.h.sounds.clear();
  l.drawAt(2.9);
  EXPECT_EQ(app.chestLanded, 4);
  EXPECT_EQ(l.h.sounds, (std::vector<int>{int(sound::Sfx::Confirm)}));
  for (const std::string& label : {std::string("+80"), std::string("+3\u00D7"), tr("levelup.find"), std::string("+1")})
    EXPECT_TRUE(l.shows(label)) << label;
  // Still playing: a tap skips, no list yet.
  EXPECT_FALSE(l.shows(tr("btn.great")));
  EXPECT_EQ(l.h.tap(640, 700), harness::Tap::Ran);
  l.draw();
  EXPECT_TRUE(l.shows(tr("levelup.new")));
  const auto icons = l.h.ops(render::DrawOp::Icon);
  int unlocks = 0;
  for (const render::DrawOp* icon : icons) unlocks += icon->w == 40 && (icon->id == 68 || icon->id == game::itemCell(int(core::Item::peach)));
  EXPECT_EQ(unlocks, 2);
  l.h.journal();
  EXPECT_EQ(l.h.tapLabel(tr("btn.great")), harness::Tap::Ran);
  EXPECT_EQ(l.h.journal(), (std::vector<std::string>{"tap \"" + tr("btn.great") + "\" in levelup"}));
  EXPECT_EQ(app.panel, 0);
  EXPECT_FALSE(app.chestFlash);
  EXPECT_EQ(app.chestLanded, 0);
}

TEST(LevelChest, SkipRightAfterTheTapShowsNoFlash) {
  LevelUp l;
  game::App& app = l.h.app();
  l.draw();
  l.h.tapLabel(tr("levelup.open"));
  l.draw();
  l.h.sounds.clear();
  l.h.tap(100, 100);  // skip
  l.draw();
  EXPECT_FALSE(app.chestFlash);
  EXPECT_EQ(count(l.h.sounds, sound::Sfx::Reward), 0);
  EXPECT_EQ(app.chestLanded, 4);
  EXPECT_TRUE(l.shows(tr("btn.great")));
  // Every entry drawn at its slot's size, in a row centred on the screen.
  std::vector<float> lefts;
  for (const render::DrawOp* icon : l.h.ops(render::DrawOp::Icon))
    if (icon->w == 56) lefts.push_back(icon->x);
  ASSERT_EQ(lefts.size(), 4u);
  EXPECT_FLOAT_EQ(lefts[0], 640 - (4 * 74 - 18) / 2.0f);
  EXPECT_FLOAT_EQ(lefts[3] - lefts[0], 3 * 74);
}

TEST(LevelChest, EmptyChestAndLevelWithoutUnlocks) {
  LevelUp l(15, 0);
  l.draw();
  l.h.tapLabel(tr("levelup.open"));
  l.drawAt(1.84);
  EXPECT_FALSE(l.shows(tr("btn.great")));
  l.drawAt(1.86);
  EXPECT_TRUE(l.shows(tr("btn.great")));
  EXPECT_FALSE(l.shows(tr("levelup.new")));
}

TEST(LevelChest, MoreThanEightUnlocksShowTheFirstEight) {
  LevelUp l(2, 1);
  l.draw();
  l.h.tapLabel(tr("levelup.open"));
  l.drawAt(10);
  int small = 0;
  for (const render::DrawOp* icon : l.h.ops(render::DrawOp::Icon)) small += icon->w == 40;
  EXPECT_EQ(small, 8);
}

TEST(LevelChest, NothingBelowCanBeTapped) {
  LevelUp l;
  l.draw();
  l.h.tapLabel(tr("levelup.open"));
  for (const double u : {0.3, 1.5, 9.0}) {
    l.drawAt(u);
    for (const float x : {2.0f, 640.0f, 1270.0f}) EXPECT_NE(l.h.app().hitAt(x, 710), nullptr) << u;
  }
}

}  // namespace
