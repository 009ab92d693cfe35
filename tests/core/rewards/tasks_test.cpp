#include <gtest/gtest.h>

#include "core/model/state.h"
#include "core/rewards/tasks.h"

namespace {

using core::Game;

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

}  // namespace
