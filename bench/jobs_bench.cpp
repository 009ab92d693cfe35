#include <benchmark/benchmark.h>

#include "bench/bench_island.h"
#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace {

using benchisland::kFrame;
using benchisland::kNow;  // 06:21 game time: a working morning
constexpr int kWorkers = 40;

// The home island with 40 more fellers, foragers and quarriers, ticked until
// they are all out on jobs.
core::Game busyIsland() {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  const core::Job jobs[3] = {core::Job::feller, core::Job::forager, core::Job::quarrier};
  const int home = game.buildings.empty() ? 0 : game.buildings.front().id;
  for (int index = 0; index < kWorkers; ++index) {
    core::Villager* villager = core::addVillager(game, jobs[index % 3]);
    if (villager->home == 0) villager->home = home;
  }
  // Enough bushes and rocks on free open land that nobody stands idle.
  int added = 0;
  for (int y = 0; y < core::kGridSize && added < 60; ++y)
    for (int x = 0; x < core::kGridSize && added < 60; x += 3) {
      if (!game.zoneOpenAt(x, y) || game.ground[y * core::kGridSize + x] != uint8_t(core::Ground::Grass)) continue;
      if (game.buildingAt(x, y) || game.natureAt(x, y)) continue;
      core::Nature object;
      object.x = x;
      object.y = y;
      object.kind = added % 2 ? core::NatureKind::stone : core::NatureKind::berryBush;
      game.nature.push_back(object);
      ++added;
    }
  benchisland::playFrames(game, 600);
  return game;
}

// One frame's tick with the jobs under way: walking, working, storing.
void BM_TickFortyJobs(benchmark::State& state) {
  const core::Game busy = busyIsland();
  const double now = busy.lastTick + kFrame;
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = busy;
    state.ResumeTiming();
    core::tick(game, now);
    benchmark::DoNotOptimize(game.gathers.data());
    benchmark::ClobberMemory();
  }
  state.counters["jobs"] = static_cast<double>(busy.gathers.size());
}
BENCHMARK(BM_TickFortyJobs);

// The first tick after ten minutes away: every job catches up its trips.
void BM_TickFortyJobsAfterPause(benchmark::State& state) {
  const core::Game busy = busyIsland();
  benchisland::timeTickAfter(state, busy, 600);
  state.counters["jobs"] = static_cast<double>(busy.gathers.size());
}
BENCHMARK(BM_TickFortyJobsAfterPause);

}  // namespace
