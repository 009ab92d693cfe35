// The tick of a large, busy island with meals, families, wishes, the supply
// ship and every island timer running: about 300 buildings, 80 villagers and
// 500 nature objects, at a player level where every one of those steps is on.
#include <benchmark/benchmark.h>

#include "bench/bench_island.h"
#include "core/island/builders.h"
#include "core/island/orders.h"
#include "core/model/content.h"
#include "core/model/state.h"

namespace {

using benchisland::kNow;

// The kinds the big island is built of, repeated in this order.
constexpr core::Kind kMix[] = {
    core::Kind::cottage, core::Kind::townhouse, core::Kind::field,     core::Kind::field,
    core::Kind::bakery,  core::Kind::dairy,     core::Kind::flowerbed, core::Kind::villa,
    core::Kind::field,   core::Kind::brewery,   core::Kind::bench,     core::Kind::chandler,
    core::Kind::school,  core::Kind::kindergarten, core::Kind::outfitter, core::Kind::orchard,
};

core::Game bigIsland() {
  core::Game game = benchisland::openHome(11, 20);
  game.dayNight = 0;
  // Buildings on a 2-tile raster, ignoring what stands there: the tick does
  // not care for placement, only for the lists it walks.
  game.buildings.clear();
  game.nature.clear();
  int made = 0;
  for (int y = 1; y + 2 < core::kGridSize && made < 300; y += 2)
    for (int x = 1; x + 2 < core::kGridSize && made < 300; x += 3) {
      core::Building* building = core::addBuilding(game, kMix[made % 16], x, y);
      if (building->kind == core::Kind::field) {
        building->planted = 1;
        building->crop = core::Item::wheat;
        building->plantedAt = kNow;
        building->ripeAt = kNow + 4000;
      }
      ++made;
    }
  // Workshops finished at the first tick take on workers of their own: about 80 in all.
  while (game.villagers.size() < 45) core::addVillager(game, core::Job::none);
  for (int index = 0; static_cast<int>(game.nature.size()) < 500; ++index) {
    core::Nature object;
    object.x = index % core::kGridSize;
    object.y = (index * 7) % core::kGridSize;
    object.kind = static_cast<core::NatureKind>(index % 3);
    game.nature.push_back(object);
  }
  for (const core::Item good : core::producible(game)) game.inventory[static_cast<int>(good)] = 60;
  game.inventory[static_cast<int>(core::Item::milk)] = 200;
  game.inventory[static_cast<int>(core::Item::candle)] = 200;
  return game;
}

core::Game playedBigIsland() {
  core::Game game = bigIsland();
  benchisland::playFrames(game, 600);
  return game;
}

void BM_LifeTickSteady(benchmark::State& state) {
  core::Game game = playedBigIsland();
  benchisland::timeFrameTicks(state, game);
  state.counters["buildings"] = static_cast<double>(game.buildings.size());
  state.counters["villagers"] = static_cast<double>(game.villagers.size());
  state.counters["nature"] = static_cast<double>(game.nature.size());
}
BENCHMARK(BM_LifeTickSteady);

void BM_LifeTickAfterSixHours(benchmark::State& state) {
  benchisland::timeTickAfter(state, playedBigIsland(), 21600);
}
BENCHMARK(BM_LifeTickAfterSixHours)->Unit(benchmark::kMicrosecond);

}  // namespace
