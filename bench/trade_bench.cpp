#include <benchmark/benchmark.h>

#include "bench/bench_island.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/trade/contracts.h"
#include "core/trade/firms.h"
#include "core/work/tick.h"

namespace {

using benchisland::kFrame;
using benchisland::kNow;

constexpr double kThreeDays = 3 * 86400;

// The home island at level 12 with its six firms, shares in each, and two big
// orders taken whose delivery time outlasts the absence.
core::Game tradingIsland() {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  game.level = 12;
  game.coins = 1'000'000;
  // One offer comes at once and one two hours later; both are taken.
  for (double t : {kNow + kFrame, kNow + kFrame + 7200}) {
    core::tick(game, t);
    for (const core::Game::Contract& contract : game.contracts)
      if (!contract.taken) core::takeContract(game, contract.id, t);
  }
  for (core::Game::Firm& firm : game.firms) core::buyShares(game, firm.id, 50, kNow + 7200);
  for (core::Game::Contract& contract : game.contracts)
    if (contract.taken) contract.deadline = kNow + 2 * kThreeDays;
  return game;
}

// The first tick after three days away: 144 firm steps, a dividend, the
// offers caught up, and everything else the tick does.
void BM_TickAfterThreeDaysWithTrade(benchmark::State& state) {
  const core::Game played = tradingIsland();
  benchisland::timeTickAfter(state, played, kThreeDays);
  int taken = 0;
  for (const core::Game::Contract& contract : played.contracts) taken += contract.taken ? 1 : 0;
  state.counters["firms"] = static_cast<double>(played.firms.size());
  state.counters["taken"] = taken;
}
BENCHMARK(BM_TickAfterThreeDaysWithTrade);

// The firm step alone after three days: the bounded catch-up of 144 price steps.
void BM_FirmsCatchUp(benchmark::State& state) {
  const core::Game played = tradingIsland();
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = played;
    state.ResumeTiming();
    core::tickFirms(game, played.lastTick + kThreeDays);
    benchmark::DoNotOptimize(game.firms.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FirmsCatchUp);

// Delivering a whole big order from a full store.
void BM_DeliverBigOrder(benchmark::State& state) {
  core::Game played = tradingIsland();
  int id = 0;
  for (const core::Game::Contract& contract : played.contracts)
    if (contract.taken) {
      id = contract.id;
      for (const core::Cargo& line : contract.lines) played.inventory[static_cast<int>(line.item)] += line.quantity;
      break;
    }
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = played;
    state.ResumeTiming();
    bool done = false;
    core::deliverContract(game, id, played.lastTick, &done);
    benchmark::DoNotOptimize(done);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DeliverBigOrder);

}  // namespace
