// Speed of the HUD's reward badge: rewardsWaiting is asked every frame. The
// player here has every achievement far into its endless stages, full task
// and goal slots and complete album sets, the worst case for the count; the
// plain walk over every stage is measured beside it for comparison.
#include <benchmark/benchmark.h>

#include <climits>

#include "core/model/state.h"
#include "core/rewards/achievements.h"
#include "core/rewards/goals.h"
#include "core/rewards/rewards.h"
#include "core/rewards/tasks.h"

namespace {

constexpr double kNow = 20000 * 86400.0 + 3600;

core::Game veteran() {
  core::Game game;
  game.level = 100000;
  game.stats = {INT_MAX / 3, 90000, INT_MAX / 2, 5000000, INT_MAX - 1, INT_MAX, 777777};
  game.collected = 900000;
  game.earned = int64_t{1} << 55;
  game.albumDone = 50000;
  game.villagers.resize(400);
  for (int index = 0; index < core::kAchievementCount; ++index)
    game.ach[index] = core::achReached(game, index) - 1;  // one stage open in each
  game.album.fill(3);
  core::refreshTasks(game, kNow);
  for (int slot = 0; slot < core::kGoalSlots; ++slot) core::newGoal(game, slot);
  game.taskPoints = 150;
  return game;
}

void BM_rewardsWaiting(benchmark::State& state) {
  const core::Game game = veteran();
  for (auto _ : state) benchmark::DoNotOptimize(core::rewardsWaiting(game, kNow));
}
BENCHMARK(BM_rewardsWaiting);

void BM_achReachedAll(benchmark::State& state) {
  const core::Game game = veteran();
  for (auto _ : state) {
    int stages = 0;
    for (int index = 0; index < core::kAchievementCount; ++index) stages += core::achReached(game, index);
    benchmark::DoNotOptimize(stages);
  }
}
BENCHMARK(BM_achReachedAll);

// The literal rule: walk every stage while the counter reaches its target.
void BM_achReachedByWalking(benchmark::State& state) {
  const core::Game game = veteran();
  for (auto _ : state) {
    int stages = 0;
    for (int index = 0; index < core::kAchievementCount; ++index) {
      const int64_t value = core::achValue(game, index);
      int reached = 0;
      while (reached < core::kMaxAchStages && value >= core::achTarget(index, reached)) ++reached;
      stages += reached;
    }
    benchmark::DoNotOptimize(stages);
  }
}
BENCHMARK(BM_achReachedByWalking);

}  // namespace
