#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/model/content.h"
#include "core/model/state.h"
#include "core/rewards/achievements.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::Result;
using core::Stat;

// The plain count: walk the stages from 0 while the counter reaches each target.
int reachedByWalking(const Game& game, int index) {
  const int64_t value = core::achValue(game, index);
  int stages = 0;
  while (stages < core::kMaxAchStages && value >= core::achTarget(index, stages)) ++stages;
  return stages;
}

// Sets the counter achievement `index` measures.
void setCounter(Game& game, int index, int64_t value) {
  static constexpr Stat kStatOf[7] = {Stat::Harvests, Stat::Deliveries, Stat::Orders, Stat::Ships,
                                      Stat::Built,    Stat::Made,       Stat::Hunted};
  if (index < 7) game.stats[static_cast<int>(kStatOf[index])] = static_cast<int>(value);
  else if (index == 7) game.collected = static_cast<int>(value);
  else if (index == 8) game.earned = value;
  else if (index == 9) game.level = static_cast<int>(value);
  else if (index == 10) game.villagers.resize(static_cast<std::size_t>(value));
  else game.albumDone = static_cast<int>(value);
}

TEST(AchTable, KeysAndFirstTargets) {
  const char* keys[] = {"harvest", "gather", "orders", "ships", "build", "produce",
                        "hunt",    "drift",  "coins",  "level", "people", "sets"};
  const int thirds[] = {1000, 800, 200, 50, 120, 1000, 100, 100, 100000, 20, 40, 9};
  for (int index = 0; index < core::kAchievementCount; ++index) {
    EXPECT_STREQ(core::achDef(index).key, keys[index]);
    EXPECT_EQ(core::achTarget(index, 2), thirds[index]);
  }
  EXPECT_STREQ(core::achDef(-4).key, "harvest") << "clamped";
  EXPECT_STREQ(core::achDef(40).key, "sets") << "clamped";
}

// Stage targets: the first three from the table, then doubling or steps of
// half the third target.
TEST(AchTarget, StagesNeverEnd) {
  struct Case {
    int index;
    std::initializer_list<int64_t> targets;
  };
  const Case cases[] = {
      {0, {50, 250, 1000, 2000, 4000}},  // harvest doubles
      {9, {5, 10, 20, 30, 40}},          // level: steps of 10
      {10, {8, 20, 40, 60}},             // people: steps of 20
      {11, {1, 3, 9, 13, 17}},           // sets: steps of 4
  };
  for (const Case& c : cases) {
    int stage = 0;
    for (const int64_t target : c.targets) EXPECT_EQ(core::achTarget(c.index, stage++), target) << c.index;
  }
  EXPECT_EQ(core::achTarget(0, -5), 50);
  // Doubling stops once the target has reached 2^50; 64 bits never overflow.
  const int64_t top = core::achTarget(0, 100);
  EXPECT_GE(top, int64_t{1} << 50);
  EXPECT_LT(top, int64_t{1} << 51);
  EXPECT_EQ(core::achTarget(0, INT_MAX), top);
  EXPECT_EQ(core::achTarget(9, INT_MAX), 20 + int64_t{INT_MAX - 2} * 10);
}

TEST(AchReached, CountsStagesTheCounterReached) {
  Game game;
  setCounter(game, 0, 1999);
  EXPECT_EQ(core::achReached(game, 0), 3);
  setCounter(game, 0, 2000);
  EXPECT_EQ(core::achReached(game, 0), 4);
  setCounter(game, 0, 49);
  EXPECT_EQ(core::achReached(game, 0), 0);
  setCounter(game, 9, 100000);  // the highest level: 3 + (100000 - 20) / 10 stages
  EXPECT_EQ(core::achReached(game, 9), 10001);
  setCounter(game, 8, INT64_MAX);  // past every doubling: every stage counts, held at 100000
  EXPECT_EQ(core::achReached(game, 8), core::kMaxAchStages);
  EXPECT_EQ(core::achReached(game, 12), 0);
  EXPECT_EQ(core::achReached(game, -1), 0);
}

// The quick count gives exactly what walking the stages gives, around every
// target and for counters far past the table.
TEST(AchReached, QuickCountMatchesTheWalk) {
  for (int index = 0; index < core::kAchievementCount; ++index) {
    std::vector<int64_t> values = {0, 1, INT_MAX, int64_t{INT_MAX} * 1000, int64_t{1} << 52, INT64_MAX};
    for (int stage = 0; stage < 60; ++stage) {
      const int64_t target = core::achTarget(index, stage);
      values.insert(values.end(), {target - 1, target, target + 1});
    }
    for (const int64_t value : values) {
      if (value < 0) continue;
      if (index != 8 && value > INT_MAX) continue;  // only the coins counter is 64-bit
      if (index == 10 && value > 5000) continue;    // villagers are real records
      Game game;
      setCounter(game, index, value);
      const int walked = reachedByWalking(game, index);
      EXPECT_EQ(core::achReached(game, index), walked) << index << " at " << value;
      for (const int claimed : {-1, 0, 2, 3, 7, core::kMaxAchStages - 1, core::kMaxAchStages}) {
        game.ach[index] = claimed;
        EXPECT_EQ(core::achClaimable(game, index), walked > claimed)
            << index << " at " << value << " claimed " << claimed;
      }
    }
  }
}

TEST(ClaimAch, EachStageItsOwnClaimWithGrowingPay) {
  Game game;
  game.level = 2;
  game.xp = 31;
  setCounter(game, 0, 1999);  // three stages reached
  const int coins[] = {100, 400, 1500};
  const int xps[] = {10, 30, 80};
  int64_t xp = game.xp;
  for (int stage = 0; stage < 3; ++stage) {
    core::Reward reward;
    ASSERT_EQ(core::claimAch(game, 0, &reward), Result::ok) << stage;
    EXPECT_EQ(reward.coins, coins[stage]);
    EXPECT_EQ(reward.xp, xps[stage]);
    EXPECT_EQ(reward.spins, 0) << "the spin is not shown";
    EXPECT_EQ(game.ach[0], stage + 1);
    xp += xps[stage];
  }
  EXPECT_EQ(game.xp, xp);
  EXPECT_EQ(game.earned, game.coins) << "all coins count as earned";
  const std::string before = core::encode(game, true);
  EXPECT_EQ(core::claimAch(game, 0, nullptr), Result::not_ready);
  EXPECT_EQ(core::claimAch(game, 12, nullptr), Result::invalid);
  EXPECT_EQ(core::claimAch(game, -1, nullptr), Result::invalid);
  EXPECT_EQ(core::encode(game, true), before);
}

// Later stages: 1000 b - 500 coins and 20 b + 40 experience for claim b; the
// last stage claimable is 99999, whose pay still fits 32 bits, and the coins
// themselves hold at the top of the int range.
TEST(ClaimAch, HighestStagePaysWithoutOverflow) {
  EXPECT_EQ(core::achReward(3).coins, 2500);
  EXPECT_EQ(core::achReward(4).xp, 120);
  EXPECT_EQ(core::achReward(core::kMaxAchStages - 1).coins, 99998500);
  EXPECT_EQ(core::achReward(core::kMaxAchStages - 1).xp, 2000020);

  Game game;
  game.level = 100000;  // at the top level, so the experience raises no level
  game.xp = core::xpToReachLevel(100000);
  game.earned = INT64_MAX / 2;
  game.coins = INT_MAX - 10;
  game.wheelSpins = INT_MAX;
  game.ach[8] = core::kMaxAchStages - 1;
  ASSERT_EQ(core::claimAch(game, 8, nullptr), Result::ok);
  EXPECT_EQ(game.coins, INT_MAX);
  EXPECT_EQ(game.earned, INT64_MAX / 2 + 10);
  EXPECT_EQ(game.wheelSpins, INT_MAX);
  EXPECT_EQ(game.ach[8], core::kMaxAchStages);
  EXPECT_EQ(core::claimAch(game, 8, nullptr), Result::not_ready) << "no stage beyond the last";
}

TEST(ClaimAch, GivesAWheelSpin) {
  Game game;
  setCounter(game, 10, 8);
  ASSERT_EQ(core::claimAch(game, 10, nullptr), Result::ok);
  EXPECT_EQ(game.wheelSpins, 1);
}

}  // namespace
