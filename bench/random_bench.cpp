// Speed of the game's random generator: one draw through the game, the inline
// step that hot loops use on a local state, and a draw in a range.
#include <benchmark/benchmark.h>

#include "core/model/random.h"
#include "core/model/state.h"

namespace {

void BM_rnd(benchmark::State& state) {
  core::Game game;
  for (auto _ : state) benchmark::DoNotOptimize(core::rnd(game));
}
BENCHMARK(BM_rnd);

void BM_rndStep(benchmark::State& state) {
  uint64_t local = 0x9E3779B97F4A7C15ull;
  for (auto _ : state) benchmark::DoNotOptimize(core::rndStep(local));
}
BENCHMARK(BM_rndStep);

void BM_rndRange(benchmark::State& state) {
  core::Game game;
  for (auto _ : state) benchmark::DoNotOptimize(core::rndRange(game, -8, 12));
}
BENCHMARK(BM_rndRange);

}  // namespace
