#include <benchmark/benchmark.h>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace {

constexpr double kNow = 1'700'000'000.0;
constexpr double kFrame = 1.0 / 60;

// A freshly generated home island that has been ticked for a while.
core::Game playedIsland() {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  for (int frame = 1; frame <= 600; ++frame) core::tick(game, kNow + frame * kFrame);
  return game;
}

// One frame's tick of the live island: the cost paid every frame.
void BM_TickSteady(benchmark::State& state) {
  core::Game game = playedIsland();
  double now = game.lastTick;
  for (auto _ : state) {
    now += kFrame;
    core::tick(game, now);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TickSteady);

// The first tick after six hours away: every step catches up as far as its bound allows.
void BM_TickAfterSixHours(benchmark::State& state) {
  const core::Game played = playedIsland();
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = played;
    state.ResumeTiming();
    core::tick(game, played.lastTick + 21600);
    benchmark::DoNotOptimize(game.lastTick);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TickAfterSixHours);

}  // namespace
