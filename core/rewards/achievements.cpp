#include "core/rewards/achievements.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/economy/economy.h"
#include "core/rewards/grants.h"

namespace core {

namespace {

constexpr int kDoublingStopBits = 50;  // the doubling stops once a target reaches 2^50

// Doublings after the third target until the stop: the target third x 2^k
// reaches 2^50 first at k = 51 - bit_width(third).
int doublingsOf(int64_t third) {
  return std::max(kDoublingStopBits + 1 - static_cast<int>(std::bit_width(static_cast<uint64_t>(third))), 0);
}

// Level, people and sets grow by steps; the rest double.
bool growsBySteps(int index) { return index >= 9; }

int64_t stepOf(const AchDef& row) { return std::max(row.targets[2] / 2, 1); }

}  // namespace

// ---- Queries ----

const AchDef& achDef(int index) { return kAch[static_cast<std::size_t>(std::clamp(index, 0, kAchievementCount - 1))]; }

int64_t achValue(const Game& game, int index) {
  switch (index) {
    case 0: return game.stats[static_cast<int>(Stat::Harvests)];
    case 1: return game.stats[static_cast<int>(Stat::Deliveries)];
    case 2: return game.stats[static_cast<int>(Stat::Orders)];
    case 3: return game.stats[static_cast<int>(Stat::Ships)];
    case 4: return game.stats[static_cast<int>(Stat::Built)];
    case 5: return game.stats[static_cast<int>(Stat::Made)];
    case 6: return game.stats[static_cast<int>(Stat::Hunted)];
    case 7: return game.collected;
    case 8: return game.earned;
    case 9: return game.level;
    case 10: return static_cast<int64_t>(game.villagers.size());
    case 11: return game.albumDone;
    default: return 0;
  }
}

int64_t achTarget(int index, int stage) {
  const AchDef& row = achDef(index);
  if (stage <= 2) return row.targets[static_cast<std::size_t>(std::max(stage, 0))];
  const int64_t third = row.targets[2];
  if (growsBySteps(std::clamp(index, 0, kAchievementCount - 1))) return third + int64_t{stage - 2} * stepOf(row);
  return third << std::min(stage - 2, doublingsOf(third));
}

int achReached(const Game& game, int index) {
  if (index < 0 || index >= kAchievementCount) return 0;
  const AchDef& row = kAch[static_cast<std::size_t>(index)];
  const int64_t value = achValue(game, index);
  int stages = 0;
  while (stages < 3 && value >= row.targets[static_cast<std::size_t>(stages)]) ++stages;
  if (stages < 3) return stages;

  const int64_t third = row.targets[2];
  if (growsBySteps(index)) {
    // Stage s >= 3 needs third + (s - 2) x step.
    const int64_t more = (value - third) / stepOf(row);
    return static_cast<int>(std::min<int64_t>(3 + more, kMaxAchStages));
  }
  // Stage s >= 3 needs third x 2^(s - 2) until the doubling stops; from there
  // every stage has the same target, so a counter past it reaches them all.
  const int doublings = doublingsOf(third);
  if (value >= third << doublings) return kMaxAchStages;
  // The most doublings of the third target the counter still reaches.
  int reached = static_cast<int>(std::bit_width(static_cast<uint64_t>(value)) -
                                 std::bit_width(static_cast<uint64_t>(third)));
  if ((third << reached) > value) --reached;
  return 3 + reached;
}

bool achClaimable(const Game& game, int index) {
  if (index < 0 || index >= kAchievementCount) return false;
  const int claimed = game.ach[static_cast<std::size_t>(index)];
  if (claimed < 0) return true;
  if (claimed >= kMaxAchStages) return false;
  // The targets only grow, so stage `claimed` is reached exactly when more
  // than `claimed` stages are.
  return achValue(game, index) >= achTarget(index, claimed);
}

Reward achReward(int claimedStages) {
  const int64_t b = std::max(claimedStages, 0);
  Reward reward;
  reward.coins = clampToInt(b == 0 ? 100 : b == 1 ? 400 : 1000 * b - 500);
  reward.xp = clampToInt(b == 0 ? 10 : b == 1 ? 30 : 20 * b + 40);
  return reward;
}

// ---- Commands ----

Result claimAch(Game& game, int index, Reward* out) {
  if (index < 0 || index >= kAchievementCount) return Result::invalid;
  if (!achClaimable(game, index)) return Result::not_ready;
  int& claimed = game.ach[static_cast<std::size_t>(index)];
  const Reward reward = achReward(claimed);
  claimed = std::max(claimed, 0) + 1;
  const Reward arrived = grantReward(game, reward);
  grantSpins(game, 1);
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

}  // namespace core
