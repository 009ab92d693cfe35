// How long the longest walk on a cluttered island takes to plan: every zone
// open, a few hundred small decorations and hundreds of trees and rocks, from
// one corner of the land to the other. The fast planner against the literal
// one; the counter "expanded" is the number of tiles the search closed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "core/work/routes.h"
#include "core/model/state.h"

namespace {

uint32_t nextRandom(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 8;
}

core::Game clutteredIsland() {
  core::Game game;
  for (int z = 0; z < core::kGridSize; ++z) {
    for (int x = 0; x < core::kGridSize; ++x) {
      const int edge = std::min(std::min(x, z), std::min(47 - x, 47 - z));
      core::Ground ground = edge < 2 ? core::Ground::Water : edge < 4 ? core::Ground::Sand : core::Ground::Grass;
      if (edge >= 4 && (z == 16 || x == 30)) ground = core::Ground::Path;  // two paths across
      game.ground[z * core::kGridSize + x] = static_cast<uint8_t>(ground);
    }
  }
  game.zoneOpen.fill(1);
  uint32_t state = 12345;
  auto freeInland = [&](int* x, int* z) {
    *x = 4 + static_cast<int>(nextRandom(&state) % 40);
    *z = 4 + static_cast<int>(nextRandom(&state) % 40);
    const bool nearEnds = (*x < 7 && *z < 7) || (*x > 40 && *z > 40);
    return !nearEnds;
  };
  const core::Kind decorations[] = {core::Kind::bench, core::Kind::flowerbed, core::Kind::lantern,
                                    core::Kind::hedge, core::Kind::statue};
  for (int placed = 0; placed < 300;) {
    int x = 0, z = 0;
    if (!freeInland(&x, &z)) continue;
    core::Building building;
    building.id = game.nextBuildingId++;
    building.kind = decorations[placed % 5];
    building.x = x;
    building.y = z;
    game.buildings.push_back(building);
    ++placed;
  }
  for (int placed = 0; placed < 400;) {
    int x = 0, z = 0;
    if (!freeInland(&x, &z)) continue;
    core::Nature object;
    object.x = x;
    object.y = z;
    object.kind = static_cast<core::NatureKind>(nextRandom(&state) % core::kNatureKindCount);
    game.nature.push_back(object);
    ++placed;
  }
  return game;
}

void BM_PlanRouteLongest(benchmark::State& state) {
  const core::Game game = clutteredIsland();
  int expanded = 0;
  size_t points = 0;
  for (auto _ : state) {
    const auto route = core::planRoute(game, 4.5f, 4.5f, 43.5f, 43.5f, 1.7e9, -1, -1, 1.0f, &expanded);
    points = route.size();
    benchmark::DoNotOptimize(route.data());
  }
  state.counters["expanded"] = expanded;
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PlanRouteLongest)->Unit(benchmark::kMicrosecond);

void BM_PlanRouteLongestPlain(benchmark::State& state) {
  const core::Game game = clutteredIsland();
  for (auto _ : state) {
    const auto route = core::planRoutePlain(game, 4.5f, 4.5f, 43.5f, 43.5f, 1.7e9, -1, -1, 1.0f);
    benchmark::DoNotOptimize(route.data());
  }
}
BENCHMARK(BM_PlanRouteLongestPlain)->Unit(benchmark::kMicrosecond);

// A typical short leg: a gatherer walking a few tiles to a tree.
void BM_PlanRouteShortLeg(benchmark::State& state) {
  const core::Game game = clutteredIsland();
  int expanded = 0;
  for (auto _ : state) {
    const auto route = core::planRoute(game, 20.5f, 20.5f, 26.5f, 23.5f, 1.7e9, -1, -1, 1.0f, &expanded);
    benchmark::DoNotOptimize(route.data());
  }
  state.counters["expanded"] = expanded;
}
BENCHMARK(BM_PlanRouteShortLeg)->Unit(benchmark::kMicrosecond);

}  // namespace
