// A week of wall-clock days driven through the tick: the tick draws a new
// task set at the first tick of each UTC day and keeps the goal slots full;
// the player claims the daily reward, a task and a goal every day.
#include <gtest/gtest.h>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/rewards/daily.h"
#include "core/rewards/goals.h"
#include "core/rewards/rewards.h"
#include "core/rewards/tasks.h"
#include "core/work/tick.h"

namespace {

using core::Game;
using core::Result;

constexpr double kDay = 86400;
constexpr int kFirstDay = 19700;
constexpr double kStart = kFirstDay * kDay + 7 * 3600;  // 07:00 UTC

// Finishes a task by raising the counter it measures by its target.
void finishTask(Game& game, int slot) {
  static constexpr core::Stat kStatOfType[6] = {core::Stat::Harvests, core::Stat::Deliveries, core::Stat::Orders,
                                                core::Stat::Built,    core::Stat::Made,       core::Stat::Hunted};
  const Game::DailyTask& task = game.tasks[slot];
  const int missing = task.target - core::taskProgress(game, slot);
  if (task.type < 6) core::countStat(game, kStatOfType[task.type], missing);
  else if (task.type == 6) game.collected += missing;
  else game.earned += 10 * int64_t{missing};
}

TEST(RewardsWeek, StreakTasksAndGoalsThroughTheTick) {
  Game game;
  core::newGame(game, kStart, 42, core::kHomeIslandSeed);
  int previousTypes[core::kTaskSlots] = {-1, -1, -1, -1, -1};

  for (int day = 0; day < 8; ++day) {
    const int today = kFirstDay + day;
    // A tick every two hours from 07:00 to 21:00; the first one of the day is the reset.
    for (int hour = 7; hour <= 21; hour += 2) {
      const double now = today * kDay + hour * 3600;
      core::tick(game, now);
      ASSERT_EQ(game.taskDay, today) << "day " << day << " hour " << hour;
      for (int slot = 0; slot < core::kGoalSlots; ++slot)
        ASSERT_GE(game.goals[slot].type, 0) << "the tick keeps every goal slot full";

      if (hour != 7) continue;
      // A fresh set each morning: five open tasks of distinct types, no points.
      EXPECT_EQ(game.taskPoints, 0) << "day " << day;
      EXPECT_EQ(game.chestRound, 0);
      bool changed = day == 0;
      for (int slot = 0; slot < core::kTaskSlots; ++slot) {
        ASSERT_GE(game.tasks[slot].type, 0);
        EXPECT_EQ(game.taskClaimed[slot], 0);
        EXPECT_EQ(core::taskProgress(game, slot), 0) << "day " << day << " slot " << slot;
        for (int other = slot + 1; other < core::kTaskSlots; ++other)
          EXPECT_NE(game.tasks[slot].type, game.tasks[other].type);
        changed = changed || game.tasks[slot].type != previousTypes[slot];
      }
      EXPECT_TRUE(changed) << "day " << day << " drew a new set";

      // The daily reward: the streak runs 1..7 and the eighth day is day 1 again.
      EXPECT_TRUE(core::dailyAvailable(game, now));
      EXPECT_GE(core::rewardsWaiting(game, now), 1);
      core::Reward reward;
      ASSERT_EQ(core::claimDaily(game, now, &reward), Result::ok) << "day " << day;
      EXPECT_EQ(game.dailyStreak, day % 7 + 1);
      EXPECT_EQ(reward.coins, core::dailyReward(day % 7 + 1).coins);
      EXPECT_EQ(core::claimDaily(game, now + 3600, nullptr), Result::nothing);

      // Two tasks done and claimed: 40 points, refilled slots.
      for (const int slot : {1, 3}) {
        finishTask(game, slot);
        ASSERT_EQ(core::claimTask(game, slot, now), Result::ok) << "day " << day << " slot " << slot;
      }
      EXPECT_EQ(game.taskPoints, 40);
      for (int slot = 0; slot < core::kTaskSlots; ++slot) previousTypes[slot] = game.tasks[slot].type;

      // A goal reached and claimed; the next tick refills nothing, the claim already did.
      const Game::Goal goal = game.goals[0];
      const int missing = goal.target - core::goalProgress(game, 0);
      finishTask(game, 0);  // counters only: slot 0's task type may differ from the goal's
      static constexpr core::Stat kGoalStat[6] = {core::Stat::Harvests, core::Stat::Deliveries, core::Stat::Orders,
                                                  core::Stat::Built,    core::Stat::Made,       core::Stat::Hunted};
      if (core::goalProgress(game, 0) < goal.target) core::countStat(game, kGoalStat[goal.type], missing);
      ASSERT_EQ(core::claimGoal(game, 0, nullptr), Result::ok) << "day " << day;
    }
    // Points earned today stay until the next day's first tick.
    EXPECT_EQ(game.taskPoints, 40);
  }
  EXPECT_EQ(game.dailyDay, kFirstDay + 7);
}

}  // namespace
