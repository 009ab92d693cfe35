/*
 * Checks how a goal lives in one of the game's slots: newGoal draws a type and fixes its target
 * and pay, countStat raises the lifetime counters, goalProgress measures the distance from the
 * stored start, and claimGoal pays and draws the next goal. Types are random, so tests that need a
 * certain one go through drawGoal, which redraws until it comes up. Refused claims are checked by
 * comparing the encoded game before and after. The counters are held in Game::stats and shared by
 * goals of the same type, which is why each goal keeps its own start.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/model/state.h"
#include "core/rewards/goals.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::GoalType;
using core::Result;
using core::Stat;

// Draws into slot 0 (the others empty) until the goal has the type.
bool drawGoal(Game& game, GoalType type) {
  // The draws use the game's own generator, so the loop leaves it advanced. 300 misses in a row
  // give false, which the callers turn into a failed assertion instead of an endless loop.
  for (int attempt = 0; attempt < 300; ++attempt) {
    // The slot is emptied before each draw because newGoal keeps the old type when it refuses all
    // its draws, and a stale type could then pass for a fresh one.
    game.goals[0].type = -1;
    core::newGoal(game, 0);
    if (game.goals[0].type == static_cast<int>(type)) return true;
  }
  return false;
}

// target = b + L b / 4 with the bases 12, 8, 2, 2, 8, 2; coins target (L + 4) + 30;
// experience target / 2 + 4.
TEST(NewGoal, TargetsAndPayByLevel) {
  struct Case {
    int level;
    GoalType type;
    int target, coins, xp;
  };
  // Integer division drops the rest at each step. Harvest at level 10: 12 + 120 / 4 = 42, coins 42
  // x 14 + 30 = 618, experience 42 / 2 + 4 = 25. Orders at level 1: 2 + 2 / 4 = 2.
  const Case cases[] = {
      {1, GoalType::harvest, 15, 105, 11}, {1, GoalType::gather, 10, 80, 9},
      {1, GoalType::orders, 2, 40, 5},     {1, GoalType::build, 2, 40, 5},
      {1, GoalType::produce, 10, 80, 9},   {4, GoalType::hunt, 4, 62, 6},
      {10, GoalType::harvest, 42, 618, 25},
      {100000, GoalType::harvest, 300012, INT_MAX, 150010},  // the coins would not fit 32 bits
  };
  for (const Case& c : cases) {
    Game game;
    game.level = c.level;
    // A harvest counter above zero shows that start is copied from the counter; the other types
    // start at 0 here.
    game.stats[static_cast<int>(Stat::Harvests)] = 33;
    ASSERT_TRUE(drawGoal(game, c.type));
    const Game::Goal& goal = game.goals[0];
    EXPECT_EQ(goal.target, c.target) << "level " << c.level << " type " << static_cast<int>(c.type);
    EXPECT_EQ(goal.coins, c.coins) << "level " << c.level;
    EXPECT_EQ(goal.xp, c.xp) << "level " << c.level;
    EXPECT_EQ(goal.start, core::goalCounter(game, c.type));
  }
}

TEST(NewGoal, DistinctTypesAndNoHuntingBeforeLevelFour) {
  for (const int level : {1, 3, 4}) {
    Game game;
    game.level = level;
    bool hunted = false;
    for (int round = 0; round < 60; ++round) {
      // All slots are emptied before the first draw, since a type left over in a later slot would
      // be refused to the earlier ones.
      for (Game::Goal& goal : game.goals) goal.type = -1;
      for (int slot = 0; slot < core::kGoalSlots; ++slot) core::newGoal(game, slot);
      for (int slot = 0; slot < core::kGoalSlots; ++slot) {
        ASSERT_GE(game.goals[slot].type, 0);
        hunted = hunted || game.goals[slot].type == static_cast<int>(GoalType::hunt);
        for (int other = slot + 1; other < core::kGoalSlots; ++other)
          EXPECT_NE(game.goals[slot].type, game.goals[other].type);
      }
    }
    // Hunting must not appear in any of the 180 goals drawn at levels 1 and 3, and must appear at
    // least once at level 4.
    EXPECT_EQ(hunted, level >= 4) << "level " << level;
  }
}

// A generator stuck at 0 draws harvest twenty times; with harvest taken by
// another slot every draw is refused: a typed slot keeps its type with a
// fresh start, an empty slot stays empty.
TEST(NewGoal, TwentyRefusalsKeepTheSlot) {
  Game game;
  game.rng = 0;
  game.goals[1].type = static_cast<int>(GoalType::harvest);
  game.goals[0].type = static_cast<int>(GoalType::build);
  // 99 is no target of a level 1 build goal, so the 2 expected below proves that the target is
  // worked out anew even though the type stays.
  game.goals[0].target = 99;
  game.stats[static_cast<int>(Stat::Built)] = 7;
  core::newGoal(game, 0);
  EXPECT_EQ(game.goals[0].type, static_cast<int>(GoalType::build));
  EXPECT_EQ(game.goals[0].target, 2);
  EXPECT_EQ(game.goals[0].start, 7);

  game.goals[2].type = -1;
  core::newGoal(game, 2);
  EXPECT_EQ(game.goals[2].type, -1);
  core::newGoal(game, 3);  // not a slot
  core::newGoal(game, -1);
}

TEST(GoalCounter, ReadsTheLifetimeCounters) {
  Game game;
  game.stats = {1, 2, 3, 4, 5, 6, 7};  // orders, ships, harvests, built, deliveries, made, hunted
  EXPECT_EQ(core::goalCounter(game, GoalType::harvest), 3);
  EXPECT_EQ(core::goalCounter(game, GoalType::gather), 5);
  EXPECT_EQ(core::goalCounter(game, GoalType::orders), 1);
  EXPECT_EQ(core::goalCounter(game, GoalType::build), 4);
  EXPECT_EQ(core::goalCounter(game, GoalType::produce), 6);
  EXPECT_EQ(core::goalCounter(game, GoalType::hunt), 7);
  // 6 is one past the last goal type and reads as 0 instead of some other counter.
  EXPECT_EQ(core::goalCounter(game, static_cast<GoalType>(6)), 0);
}

TEST(ClaimGoal, PaysAReachedGoalAndDrawsTheNext) {
  Game game;
  ASSERT_TRUE(drawGoal(game, GoalType::harvest));
  game.goals[1].type = static_cast<int>(GoalType::orders);
  game.goals[2].type = static_cast<int>(GoalType::build);
  // The harvest goal at level 1 asks for 15, so 14 leaves it one short and the single count after
  // the refusal completes it.
  core::countStat(game, Stat::Harvests, 14);
  EXPECT_EQ(core::goalProgress(game, 0), 14);
  EXPECT_EQ(core::claimGoal(game, 0, nullptr), Result::not_ready);
  core::countStat(game, Stat::Harvests);

  core::Reward reward;
  ASSERT_EQ(core::claimGoal(game, 0, &reward), Result::ok);
  EXPECT_EQ(reward.coins, 105);
  EXPECT_EQ(reward.xp, 11);
  EXPECT_EQ(reward.count, 0);
  EXPECT_EQ(game.coins, 105);
  EXPECT_EQ(game.earned, 105);
  EXPECT_EQ(game.xp, 11);
  // The new goal starts from the counter as it stands now.
  ASSERT_GE(game.goals[0].type, 0);
  // Orders and build are held by the other two slots, so the replacement may be anything but
  // these; harvest itself may come again.
  EXPECT_NE(game.goals[0].type, static_cast<int>(GoalType::orders));
  EXPECT_NE(game.goals[0].type, static_cast<int>(GoalType::build));
  EXPECT_EQ(core::goalProgress(game, 0), 0);
}

TEST(ClaimGoal, FailuresChangeNothing) {
  Game game;
  game.goals[1].type = static_cast<int>(GoalType::orders);
  game.goals[1].target = 2;
  game.goals[1].start = 5;
  game.stats[static_cast<int>(Stat::Orders)] = 3;  // below its start: progress 0, not negative
  // The encoded text stands for the whole state, so one comparison after all four refusals covers
  // coins, counters and slots together.
  const std::string before = core::encode(game, true);
  EXPECT_EQ(core::goalProgress(game, 1), 0);
  EXPECT_EQ(core::claimGoal(game, -1, nullptr), Result::invalid);
  EXPECT_EQ(core::claimGoal(game, 3, nullptr), Result::invalid);
  EXPECT_EQ(core::claimGoal(game, 0, nullptr), Result::not_ready) << "an empty slot";
  EXPECT_EQ(core::claimGoal(game, 1, nullptr), Result::not_ready);
  EXPECT_EQ(core::encode(game, true), before);
  EXPECT_EQ(core::goalProgress(game, 7), 0);
}

TEST(CountStat, HoldsAtTheTopOfTheIntRange) {
  Game game;
  game.stats[static_cast<int>(Stat::Made)] = INT_MAX - 2;
  // Only 2 of the 5 fit below INT_MAX. The sum has to be limited before it is stored, as signed
  // overflow is undefined in C++.
  core::countStat(game, Stat::Made, 5);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Made)], INT_MAX);
  core::countStat(game, Stat::Made);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Made)], INT_MAX);
  core::countStat(game, Stat::Ships);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Ships)], 1);
}

}  // namespace
