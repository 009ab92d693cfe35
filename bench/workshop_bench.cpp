#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_island.h"
#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/building/production.h"
#include "core/model/state.h"
#include "core/work/tick.h"
#include "core/building/workshop.h"

namespace {

using benchisland::kFrame;
using benchisland::kNow;
constexpr int kWorkshops = 60;
constexpr int kBread = 9;  // bakery recipe: flour 2, egg 1

// The home island with 60 staffed bakeries in auto mode, every queue full.
core::Game busyIsland() {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  game.level = 20;
  game.coins = 1'000'000;
  game.inventory[static_cast<int>(core::Item::flour)] = 5000;
  game.inventory[static_cast<int>(core::Item::egg)] = 5000;
  for (int index = 0; index < kWorkshops; ++index) {
    const int id = core::addBuilding(game, core::Kind::bakery, 2 + (index % 10) * 4, 2 + (index / 10) * 4)->id;
    const int worker = core::addVillager(game, core::Job::baker)->id;
    game.villager(worker)->work = id;
    game.building(id)->worker = worker;
    game.building(id)->autoRecipes = {kBread};
    game.building(id)->autoOn = 1;
  }
  core::tick(game, kNow + kFrame);  // the auto mode fills every queue
  return game;
}

// One frame's tick with 60 busy workshops: queues full, nothing due.
void BM_TickSixtyWorkshops(benchmark::State& state) {
  core::Game game = busyIsland();
  benchisland::timeFrameTicks(state, game);
}
BENCHMARK(BM_TickSixtyWorkshops);

// The workshop steps when every front task is due: 60 tasks finish, 60 are queued and paid.
void BM_WorkshopStepsAllDue(benchmark::State& state) {
  const core::Game busy = busyIsland();
  double due = 0;
  for (const core::Building& building : busy.buildings)
    if (!building.queue.empty()) due = std::max(due, building.queue.front().end);
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = busy;
    state.ResumeTiming();
    core::finishProduction(game, due);
    core::tickAutoMode(game, due);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WorkshopStepsAllDue);

}  // namespace
