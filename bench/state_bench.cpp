#include <benchmark/benchmark.h>

#include "core/model/state.h"

namespace {

// The island switch and the scratch states of other islands copy whole games.
void BM_CopyFreshGame(benchmark::State& state) {
  const core::Game fresh;
  for (auto _ : state) {
    core::Game copy = fresh;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(core::Game)));
}
BENCHMARK(BM_CopyFreshGame);

// A grown village: copying cost is dominated by the vectors inside records.
void BM_CopyVillageGame(benchmark::State& state) {
  core::Game village;
  for (int id = 1; id <= 120; ++id) {
    core::Building building;
    building.id = id;
    building.queue.resize(3);
    building.ready.resize(4);
    village.buildings.push_back(building);
    core::Villager villager;
    villager.id = id;
    villager.name = "Villager with a long name";
    village.villagers.push_back(villager);
  }
  for (int index = 0; index < 40; ++index) {
    core::Gather job;
    job.villagerId = index + 1;
    job.route.resize(24);
    village.gathers.push_back(job);
  }
  village.events.resize(460, core::Game::Event{1.7e9, "ev.used_by", "k:bakery\x1fL:flour=2"});
  for (auto _ : state) {
    core::Game copy = village;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyVillageGame);

}  // namespace
