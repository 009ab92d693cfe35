// How long asking "may a 3 x 3 town hall stand here?" for every tile of an
// island takes: the build ghost's check, and the loop of any search for a
// free spot. Plain list scans against the occupancy grid.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/model/random.h"

namespace {

// A lived-in island: grass inside a sandy rim and sea, most zones open, a
// village of buildings in a grid and a few hundred trees and rocks.
core::Game villageIsland() {
  core::Game game;
  game.rng = 0xC0FFEEull;
  for (int y = 0; y < core::kGridSize; ++y) {
    for (int x = 0; x < core::kGridSize; ++x) {
      const int edge = std::min(std::min(x, y), std::min(47 - x, 47 - y));
      const core::Ground ground = edge < 2   ? core::Ground::Water
                                  : edge < 4 ? core::Ground::Sand
                                             : core::Ground::Grass;
      game.ground[y * core::kGridSize + x] = static_cast<uint8_t>(ground);
    }
  }
  game.zoneOpen.fill(1);
  game.zoneOpen[0] = game.zoneOpen[3] = game.zoneOpen[12] = game.zoneOpen[15] = 0;
  const core::Kind kinds[] = {core::Kind::cottage, core::Kind::field, core::Kind::bakery, core::Kind::villa,
                              core::Kind::warehouse, core::Kind::tree};
  int next = 0;
  for (int y = 12; y < 36; y += 4)
    for (int x = 12; x < 36; x += 4) core::addBuilding(game, kinds[next++ % 6], x, y);
  for (int i = 0; i < 400; ++i) {
    core::Nature object;
    object.x = static_cast<int>(core::rnd(game) % 48);
    object.y = static_cast<int>(core::rnd(game) % 48);
    object.kind = static_cast<core::NatureKind>(core::rnd(game) % core::kNatureKindCount);
    game.nature.push_back(object);
  }
  core::addCoastAndOre(game, true);
  return game;
}

void BM_CanPlaceEveryTilePlain(benchmark::State& state) {
  const core::Game game = villageIsland();
  for (auto _ : state) {
    int allowed = 0;
    for (int y = 0; y < core::kGridSize; ++y)
      for (int x = 0; x < core::kGridSize; ++x)
        allowed += game.canPlace(core::Kind::townhall, x, y, 0, 0) == core::Result::ok;
    benchmark::DoNotOptimize(allowed);
  }
  state.SetItemsProcessed(state.iterations() * core::kTileCount);
}
BENCHMARK(BM_CanPlaceEveryTilePlain);

// Includes building the grid once per sweep, as a caller would.
void BM_CanPlaceEveryTileOccupancy(benchmark::State& state) {
  const core::Game game = villageIsland();
  core::Occupancy occupancy;
  for (auto _ : state) {
    core::buildOccupancy(game, &occupancy);
    int allowed = 0;
    for (int y = 0; y < core::kGridSize; ++y)
      for (int x = 0; x < core::kGridSize; ++x)
        allowed += core::canPlaceOn(game, occupancy, core::Kind::townhall, x, y, 0, 0) == core::Result::ok;
    benchmark::DoNotOptimize(allowed);
  }
  state.SetItemsProcessed(state.iterations() * core::kTileCount);
}
BENCHMARK(BM_CanPlaceEveryTileOccupancy);

void BM_WalkableEveryTilePlain(benchmark::State& state) {
  const core::Game game = villageIsland();
  for (auto _ : state) {
    int open = 0;
    for (int y = 0; y < core::kGridSize; ++y)
      for (int x = 0; x < core::kGridSize; ++x) open += game.walkable(x, y, 0, 0);
    benchmark::DoNotOptimize(open);
  }
  state.SetItemsProcessed(state.iterations() * core::kTileCount);
}
BENCHMARK(BM_WalkableEveryTilePlain);

void BM_WalkableEveryTileOccupancy(benchmark::State& state) {
  const core::Game game = villageIsland();
  core::Occupancy occupancy;
  core::buildOccupancy(game, &occupancy);
  for (auto _ : state) {
    int open = 0;
    for (int y = 0; y < core::kGridSize; ++y)
      for (int x = 0; x < core::kGridSize; ++x) open += core::walkableOn(game, occupancy, x, y, 0, 0);
    benchmark::DoNotOptimize(open);
  }
  state.SetItemsProcessed(state.iterations() * core::kTileCount);
}
BENCHMARK(BM_WalkableEveryTileOccupancy);

}  // namespace
