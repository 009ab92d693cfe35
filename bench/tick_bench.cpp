#include <benchmark/benchmark.h>

#include "bench/bench_island.h"
#include "core/island/newgame.h"
#include "core/model/state.h"

namespace {

using benchisland::kNow;

// A freshly generated home island that has been ticked for a while.
core::Game playedIsland() {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  benchisland::playFrames(game, 600);
  return game;
}

// One frame's tick of the live island: the cost paid every frame.
void BM_TickSteady(benchmark::State& state) {
  core::Game game = playedIsland();
  benchisland::timeFrameTicks(state, game);
}
BENCHMARK(BM_TickSteady);

// The first tick after six hours away: every step catches up as far as its bound allows.
void BM_TickAfterSixHours(benchmark::State& state) {
  benchisland::timeTickAfter(state, playedIsland(), 21600);
}
BENCHMARK(BM_TickAfterSixHours);

}  // namespace
