/*
 * Times the island's sea searches and the switch between two islands. The sea benchmarks build the
 * same harbour fleet from a fixed seed before their timed loop, and the path and fishing-ground
 * ones start from the first berth found for it. The switch benchmark instead plays an island
 * forward, stores a second one as text and hops between them. Counters are worked out after the
 * loop, so they add nothing to the measured time.
 */
#include <benchmark/benchmark.h>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/seachart.h"
#include "core/sea/harbour.h"
#include "core/save/savetext.h"
#include "core/sea/isles.h"
#include "core/work/tick.h"

namespace {

constexpr double kNow = 1'700'000'000.0;

// The home island with a finished shipyard on its coast and 16 boats without
// fixed berths, as the renderer asks for them every frame.
core::Game fleetIsland() {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  for (const core::Building& building : game.buildings)
    if (building.kind == core::Kind::harbor) core::addBuilding(game, core::Kind::shipyard, building.x + 4, building.y);
  for (int i = 0; i < 16; ++i) {
    core::Vessel boat;
    boat.id = game.nextVesselId++;
    // Cycles through the vessel types, so the fleet is mixed and the type stays in range whatever
    // their number.
    boat.type = static_cast<core::VesselType>(i % core::kVesselTypeCount);
    boat.berthX = -1;
    game.vessels.push_back(boat);
  }
  return game;
}

void BM_FleetBerths16(benchmark::State& state) {
  const core::Game game = fleetIsland();
  for (auto _ : state) benchmark::DoNotOptimize(core::fleetBerths(game));
  int moored = 0;
  // Counts only berths with a non-negative x, so the counter shows how many of the 16 boats found
  // a place.
  for (const core::Mooring& berth : core::fleetBerths(game)) moored += berth.x >= 0;
  state.counters["moored"] = moored;
}
BENCHMARK(BM_FleetBerths16);

// A boat's way from its berth out to open sea: the renderer's longest water path.
void BM_WaterPathToOpenSea(benchmark::State& state) {
  const core::Game game = fleetIsland();
  const std::vector<core::Mooring> berths = core::fleetBerths(game);
  float seaX = 0, seaZ = 0;
  // The target is found once, untimed; the loop then measures the path search alone.
  core::openSeaPoint(game, berths[0].x, berths[0].z, &seaX, &seaZ);
  for (auto _ : state) benchmark::DoNotOptimize(core::waterPath(game, berths[0].x, berths[0].z, seaX, seaZ));
  state.counters["points"] = static_cast<double>(core::waterPath(game, berths[0].x, berths[0].z, seaX, seaZ).size());
}
BENCHMARK(BM_WaterPathToOpenSea);

void BM_FishingGround(benchmark::State& state) {
  const core::Game game = fleetIsland();
  const std::vector<core::Mooring> berths = core::fleetBerths(game);
  float x = 0, z = 0, radius = 0;
  int salt = 0;
  // A new salt each round keeps the search from being asked the same question twice.
  for (auto _ : state) benchmark::DoNotOptimize(core::fishingGround(game, berths[0].x, berths[0].z, ++salt, &x, &z, &radius));
}
BENCHMARK(BM_FishingGround);

// Switching between two developed islands and back.
void BM_SwitchIsleThereAndBack(benchmark::State& state) {
  core::Game game;
  core::newGame(game, kNow, 7, core::kHomeIslandSeed);
  // Half-second steps: 300 frames bring the island to kNow + 150 seconds.
  for (int frame = 1; frame <= 300; ++frame) core::tick(game, kNow + frame * 0.5);
  core::Isle& other = game.isles[1];
  core::Game colony;
  core::newGame(colony, kNow, 9, other.seed);
  other.status = core::IsleStatus::Settled;
  // The second island exists only as this encoded text until a switch asks for it.
  other.snapshot = core::encode(colony, false);
  double now = game.lastTick;
  for (auto _ : state) {
    // Time moves on from the last tick by one second a round, so no switch is given an earlier
    // time than the one before.
    now += 1;
    core::switchIsle(game, 1, now);
    // Going back to isle 0 lets every round start from the same island.
    core::switchIsle(game, 0, now);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SwitchIsleThereAndBack);

}  // namespace
