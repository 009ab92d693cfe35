// Speed of nature regrowth: one catch-up call after a long pause, which runs
// the most cycles a call may (60) on the home island with half its nature gone.
#include <benchmark/benchmark.h>

#include "core/nature/nature.h"
#include "core/island/newgame.h"
#include "core/model/state.h"

namespace {

constexpr double kNow = 1'700'000'000.0;

void BM_spawnNatureCatchUp(benchmark::State& state) {
  core::Game island;
  core::newGame(island, kNow, 7, core::kHomeIslandSeed);
  island.nature.resize(island.nature.size() / 2);
  island.natureNext = kNow - 86400;
  core::Game game = island;
  for (auto _ : state) {
    state.PauseTiming();
    game.nature = island.nature;
    game.natureNext = island.natureNext;
    game.rng = island.rng;
    state.ResumeTiming();
    core::spawnNature(game, kNow);
    benchmark::DoNotOptimize(game.nature.data());
  }
  state.counters["grown"] = static_cast<double>(game.nature.size() - island.nature.size());
}
BENCHMARK(BM_spawnNatureCatchUp);

}  // namespace
