// How long making a new island takes: the home island with its fixed town and
// islands of other seeds, laid out by the search placement and turned.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/island/newgame.h"
#include "core/model/state.h"

namespace {

constexpr double kNow = 1.7e9;

void BM_NewGameHome(benchmark::State& state) {
  core::Game game;
  for (auto _ : state) {
    core::newGame(game, kNow, 0x1234567ull, core::kHomeIslandSeed);
    benchmark::DoNotOptimize(game.nature.data());
  }
}
BENCHMARK(BM_NewGameHome)->Unit(benchmark::kMicrosecond);

void BM_NewGameRandomSeeds(benchmark::State& state) {
  core::Game game;
  uint32_t islandSeed = 1;
  for (auto _ : state) {
    islandSeed = islandSeed * 2654435761u + 12345u;  // a different island every time
    core::newGame(game, kNow, islandSeed | 1u, islandSeed);
    benchmark::DoNotOptimize(game.nature.data());
  }
}
BENCHMARK(BM_NewGameRandomSeeds)->Unit(benchmark::kMicrosecond);

}  // namespace
