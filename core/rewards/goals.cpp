/*
 * Keeps each goal as a type, a target and the counter value it started from, so progress is a
 * subtraction and nothing has to be updated while the player works. countStat raises the counters,
 * goalProgress compares them with the start, and claimGoal pays and calls newGoal to refill the
 * slot. The counters come from taskCounter, which daily tasks read as well.
 */
#include "core/rewards/goals.h"

#include <algorithm>
#include <cstdint>

#include "core/economy/economy.h"
#include "core/model/random.h"
#include "core/rewards/grants.h"
#include "core/rewards/tasks.h"

namespace core {

namespace {

constexpr int kGoalBase[kGoalTypeCount] = {12, 8, 2, 2, 8, 2};  // by GoalType
constexpr int kGoalDraws = 20;
constexpr int kHuntLevel = 4;

}  // namespace

// ---- Queries ----

int goalCounter(const Game& game, GoalType type) {
  const int index = static_cast<int>(type);
  return index < kGoalTypeCount ? taskCounter(game, index) : 0;
}

int goalProgress(const Game& game, int slot) {
  if (slot < 0 || slot >= kGoalSlots) return 0;
  const Game::Goal& goal = game.goals[slot];
  if (goal.type < 0 || goal.type >= kGoalTypeCount) return 0;
  // Held in 64 bits so that the subtraction cannot overflow; a counter below its start reads as no
  // progress.
  const int64_t counter = goalCounter(game, static_cast<GoalType>(goal.type));
  return clampToInt(std::max<int64_t>(0, counter - goal.start));
}

// ---- Commands ----

void countStat(Game& game, Stat stat, int amount) {
  raiseCounter(game.stats[static_cast<std::size_t>(stat)], amount);
}

void newGoal(Game& game, int slot) {
  if (slot < 0 || slot >= kGoalSlots) return;
  Game::Goal& goal = game.goals[slot];

  int type = -1;
  for (int draw = 0; draw < kGoalDraws && type < 0; ++draw) {
    // A refused candidate still uses up a draw, so the number of attempts affects the random
    // numbers that follow.
    const int candidate = static_cast<int>(rnd(game) % kGoalTypeCount);
    bool taken = false;
    for (int other = 0; other < kGoalSlots; ++other)
      if (other != slot && game.goals[other].type == candidate) taken = true;
    if (taken) continue;
    if (game.level < kHuntLevel && candidate == static_cast<int>(GoalType::hunt)) continue;
    type = candidate;
  }
  if (type < 0) type = goal.type;
  // Stops an empty slot, or an odd type from a save, from indexing past kGoalBase.
  if (type < 0 || type >= kGoalTypeCount) return;

  // Level 100000 asks for targets and pays coins far beyond what 32 bits
  // hold in the product: work in 64 bits and hold the result at the top.
  const int64_t level = std::max(game.level, 1);
  const int64_t base = kGoalBase[type];
  // Multiplied before dividing, so small bases still grow. Type 0 at level 10: 12 + 120 / 4 = 42,
  // paying 42 * 14 + 30 = 618 coins and 42 / 2 + 4 = 25 experience.
  const int64_t target = base + level * base / 4;
  goal.type = type;
  goal.target = clampToInt(target);
  // Starting from the present count means that earlier work, including any surplus over the last
  // target, does not help the new goal.
  goal.start = goalCounter(game, static_cast<GoalType>(type));
  goal.coins = clampToInt(target * (level + 4) + 30);
  goal.xp = clampToInt(target / 2 + 4);
}

Result claimGoal(Game& game, int slot, Reward* out) {
  if (slot < 0 || slot >= kGoalSlots) return Result::invalid;
  const Game::Goal& goal = game.goals[slot];
  if (goal.type < 0 || goal.type >= kGoalTypeCount || goalProgress(game, slot) < goal.target)
    return Result::not_ready;

  Reward reward;
  reward.coins = goal.coins;
  reward.xp = goal.xp;
  const Reward arrived = grantReward(game, reward);
  // Overwrites the slot that goal refers to, so the payout had to be copied out first. The new
  // target uses the level as it stands after the payment.
  newGoal(game, slot);
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

}  // namespace core
