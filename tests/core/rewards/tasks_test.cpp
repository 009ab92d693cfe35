#include <gtest/gtest.h>

#include "core/economy/progress.h"
#include "core/model/state.h"
#include "core/save/savetext.h"
#include "core/rewards/tasks.h"

namespace {

using core::Game;
using core::Result;

// Targets follow (100 + 25 m) x (b + L b / 6) / 100 with the task bases
// 6, 5, 1, 1, 5, 1, 1, 15 and m the chest round (at most 8).
TEST(NewTask, TargetGrowsWithLevelAndChestRound) {
  struct Case {
    int level, round, type, target;
  };
  const Case cases[] = {
      {1, 0, 0, 7},    // 100 x (6 + 1) / 100
      {1, 0, 7, 17},   // 15 + 15 / 6
      {10, 2, 1, 19},  // 150 x (5 + 8) / 100
      {12, 20, 4, 45}, // the round counts at most 8: 300 x 15 / 100
  };
  for (const Case& c : cases) {
    Game game;
    game.level = c.level;
    game.chestRound = c.round;
    // Draw until the slot gets the type of the case; the target depends only on it.
    bool found = false;
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
      game.tasks[0].type = -1;
      core::newTask(game, 0);
      found = game.tasks[0].type == c.type;
    }
    ASSERT_TRUE(found) << "type " << c.type;
    EXPECT_EQ(game.tasks[0].target, c.target) << "type " << c.type << " level " << c.level;
    EXPECT_EQ(game.tasks[0].points, 20);
  }
}

TEST(NewTask, AvoidsOtherSlotsAndHuntingBeforeLevelFour) {
  Game game;
  game.level = 3;
  for (int round = 0; round < 50; ++round) {
    for (int slot = 0; slot < core::kTaskSlots; ++slot) game.tasks[slot].type = -1;
    for (int slot = 0; slot < core::kTaskSlots; ++slot) core::newTask(game, slot);
    for (int slot = 0; slot < core::kTaskSlots; ++slot) {
      EXPECT_NE(game.tasks[slot].type, 5) << "no hunting task below level 4";
      for (int other = slot + 1; other < core::kTaskSlots; ++other)
        EXPECT_NE(game.tasks[slot].type, game.tasks[other].type);
    }
  }
}

TEST(NewTask, StartsAtTheCounterAndClearsTheClaim) {
  Game game;
  game.stats[static_cast<int>(core::Stat::Harvests)] = 40;
  game.collected = 9;
  game.earned = 12345;
  for (int type = 0; type < 8; ++type) {
    const int expected = type == 0 ? 40 : type == 6 ? 9 : type == 7 ? 1234 : 0;
    EXPECT_EQ(core::taskCounter(game, type), expected) << "type " << type;
  }
  EXPECT_EQ(core::taskCounter(game, 8), 0);
  game.taskClaimed[2] = 1;
  core::newTask(game, 2);
  EXPECT_EQ(game.taskClaimed[2], 0);
  EXPECT_EQ(game.tasks[2].start, core::taskCounter(game, game.tasks[2].type));
}

// A generator stuck at 0 draws type 0 forty times: refused while it repeats
// the slot's type or another slot holds it, so the slot keeps its old type,
// and an empty slot falls back to type 0.
TEST(NewTask, FallsBackAfterFortyRefusedDraws) {
  Game game;
  game.rng = 0;
  game.tasks[0].type = 0;
  game.tasks[1].type = 0;
  core::newTask(game, 0);
  EXPECT_EQ(game.tasks[0].type, 0);

  game.tasks[0].type = -1;
  core::newTask(game, 0);
  EXPECT_EQ(game.tasks[0].type, 0);

  core::newTask(game, 7);  // not a slot: nothing happens
  core::newTask(game, -1);
  EXPECT_EQ(game.tasks[0].type, 0);
}

constexpr double kDay = 86400;

// Which stats counter goal types 0..5 read: harvests, deliveries, orders, built, made, hunted.
constexpr int kStatOfType[6] = {2, 4, 0, 3, 5, 6};

// A fresh game with the task set of the day drawn.
Game dayWithTasks(int day) {
  Game game;
  core::refreshTasks(game, day * kDay + 10);
  return game;
}

TEST(RefreshTasks, NewDayEmptiesAndRedrawsEverything) {
  Game game;
  game.level = 12;
  game.chestRound = 2;
  core::refreshTasks(game, 100 * kDay);
  EXPECT_EQ(game.taskDay, 100);
  for (int slot = 0; slot < core::kTaskSlots; ++slot) EXPECT_GE(game.tasks[slot].type, 0);
  EXPECT_EQ(game.chestRound, 0) << "a new day starts the chests from round 0";

  // The same day again changes nothing, however far the day has gone on.
  game.taskPoints = 60;
  game.chestOpened[0] = 1;
  game.chestRound = 3;
  game.taskClaimed[4] = 1;
  const std::string sameDay = core::encode(game, true);
  core::refreshTasks(game, 101 * kDay - 1);
  EXPECT_EQ(core::encode(game, true), sameDay);

  core::refreshTasks(game, 101 * kDay);
  EXPECT_EQ(game.taskDay, 101);
  EXPECT_EQ(game.taskPoints, 0);
  EXPECT_EQ(game.chestRound, 0);
  EXPECT_EQ(game.chestOpened[0], 0);
  EXPECT_EQ(game.taskClaimed[4], 0);
  for (int slot = 0; slot < core::kTaskSlots; ++slot)
    for (int other = slot + 1; other < core::kTaskSlots; ++other)
      EXPECT_NE(game.tasks[slot].type, game.tasks[other].type);
}

// At level 12 in chest round 2 the harvest task needs 150 x (6 + 12) / 100 = 27.
TEST(NewTask, HarvestAtLevelTwelveRoundTwo) {
  Game game;
  game.level = 12;
  game.chestRound = 2;
  bool found = false;
  for (int attempt = 0; attempt < 200 && !found; ++attempt) {
    game.tasks[0].type = -1;
    core::newTask(game, 0);
    found = game.tasks[0].type == 0;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(game.tasks[0].target, 27);
}

TEST(ClaimTask, FiveFinishedTasksMakeOneHundredPointsAndOpenTheLastChest) {
  Game game = dayWithTasks(100);
  const double now = 100 * kDay + 500;
  for (int round = 0; round < 5; ++round) {
    // Finish slot `round` by raising its counter by its target.
    Game::DailyTask& task = game.tasks[round];
    switch (task.type) {
      case 6: game.collected += task.target; break;
      case 7: game.earned += 10 * int64_t{task.target}; break;
      default: game.stats[kStatOfType[task.type]] += task.target;
    }
    EXPECT_EQ(core::taskProgress(game, round), task.target);
    ASSERT_EQ(core::claimTask(game, round, now), Result::ok) << "slot " << round;
    EXPECT_EQ(game.taskPoints, 20 * (round + 1));
    EXPECT_GE(game.tasks[round].type, 0) << "a claimed slot is refilled at once";
    EXPECT_EQ(core::taskProgress(game, round), 0);
  }
  EXPECT_EQ(core::openChest(game, 2, nullptr), Result::ok);
}

TEST(ClaimTask, PointsStopAtTwoHundred) {
  Game game = dayWithTasks(100);
  game.taskPoints = 190;
  game.tasks[3].type = -1;
  game.tasks[3].target = 0;  // an empty slot without a target counts as done
  ASSERT_EQ(core::claimTask(game, 3, 100 * kDay), Result::ok);
  EXPECT_EQ(game.taskPoints, 200);
}

// Claim edge cases: each fails with its code and leaves the game as it was.
TEST(ClaimTask, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    int slot;
    double now;
    void (*prepare)(Game&);
    Result result;
  };
  const Case cases[] = {
      {"slot 5", 5, 100 * kDay, [](Game&) {}, Result::invalid},
      {"slot -1", -1, 100 * kDay, [](Game&) {}, Result::invalid},
      {"a day after the set", 0, 101 * kDay, [](Game& g) { g.tasks[0].target = 0; }, Result::invalid},
      {"a day before the set", 0, 99 * kDay, [](Game& g) { g.tasks[0].target = 0; }, Result::invalid},
      {"unfinished", 1, 100 * kDay, [](Game& g) { g.tasks[1].target = 1; }, Result::not_ready},
      {"already claimed", 2, 100 * kDay,
       [](Game& g) {
         g.tasks[2].target = 0;
         g.taskClaimed[2] = 1;
       },
       Result::not_ready},
      {"empty with a target", 4, 100 * kDay,
       [](Game& g) {
         g.tasks[4].type = -1;
         g.tasks[4].target = 3;
       },
       Result::not_ready},
  };
  for (const Case& c : cases) {
    Game game = dayWithTasks(100);
    c.prepare(game);
    const std::string before = core::encode(game, true);
    EXPECT_EQ(core::claimTask(game, c.slot, c.now), c.result) << c.what;
    EXPECT_EQ(core::encode(game, true), before) << c.what;
  }
}

}  // namespace
