#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_island.h"
#include "core/island/builders.h"
#include "core/work/phases.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace {

using benchisland::kFrame;
using benchisland::kNow;

// A grass island with a store, a market, a well, 24 fields, 20 farmers and
// 5 hunters, and a herd of animals; ticked for five game minutes so that
// every job is under way.
core::Game busyIsland() {
  core::Game game;
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  for (int x = 0; x < core::kGridSize; ++x) game.ground[x] = 0;  // a shore to the north
  game.zoneOpen.fill(1);
  game.coins = 100000;
  game.level = 10;
  game.lastTick = kNow;
  core::addBuilding(game, core::Kind::warehouse, 22, 22);
  core::addBuilding(game, core::Kind::market, 26, 22);
  core::addBuilding(game, core::Kind::well, 20, 26);
  const int house = core::addBuilding(game, core::Kind::cottage, 18, 22)->id;
  for (int index = 0; index < 24; ++index) {
    core::Building* field = core::addBuilding(game, core::Kind::field, 6 + (index % 6) * 3, 30 + (index / 6) * 3);
    field->crop = index % 2 ? core::Item::corn : core::Item::carrot;
  }
  for (int index = 0; index < 25; ++index) {
    core::Villager villager;
    villager.id = game.nextVillagerId++;
    villager.name = std::to_string(villager.id);
    villager.name.insert(0, 1, 'W');
    villager.job = index < 20 ? core::Job::farmer : core::Job::hunter;
    villager.home = house;
    villager.autoWork = 1;
    game.villagers.push_back(villager);
  }
  for (int index = 0; index < 20; ++index) {
    core::Wild animal;
    animal.id = game.nextWildId++;
    animal.kind = static_cast<core::WildKind>(index % 3);
    animal.x = 30.5f + static_cast<float>(index % 5) * 3;
    animal.z = 6.5f + static_cast<float>(index / 5) * 3;
    animal.seed = 1000u + static_cast<uint32_t>(index);
    game.wilds.push_back(animal);
  }
  for (int second = 1; second <= 300; ++second) core::tick(game, kNow + second);
  return game;
}

// One frame's tick with 20 farmers and 5 hunters at work.
void BM_TickFarmersAndHunters(benchmark::State& state) {
  core::Game game = busyIsland();
  benchisland::timeFrameTicks(state, game);
  state.counters["jobs"] = static_cast<double>(game.gathers.size());
}
BENCHMARK(BM_TickFarmersAndHunters);

// The phase step alone, at frame rate: what the farm and hunt moves cost.
void BM_PhaseStepFarmersAndHunters(benchmark::State& state) {
  core::Game game = busyIsland();
  double now = game.lastTick;
  for (auto _ : state) {
    now += kFrame;
    core::stepGathers(game, now);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PhaseStepFarmersAndHunters);

// The phase step after ten minutes away: up to 64 moves per job.
void BM_PhaseStepAfterTenMinutes(benchmark::State& state) {
  const core::Game busy = busyIsland();
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = busy;
    state.ResumeTiming();
    core::stepGathers(game, busy.lastTick + 600);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PhaseStepAfterTenMinutes);

}  // namespace
