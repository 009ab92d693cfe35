// The tick of a large, busy island with meals, families, wishes, the supply
// ship and every island timer running: about 300 buildings, 80 villagers and
// 500 nature objects, at a player level where every one of those steps is on.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/orders.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace {

constexpr double kNow = 1'700'000'000.0;
constexpr double kFrame = 1.0 / 60;

// The kinds the big island is built of, repeated in this order.
constexpr core::Kind kMix[] = {
    core::Kind::cottage, core::Kind::townhouse, core::Kind::field,     core::Kind::field,
    core::Kind::bakery,  core::Kind::dairy,     core::Kind::flowerbed, core::Kind::villa,
    core::Kind::field,   core::Kind::brewery,   core::Kind::bench,     core::Kind::chandler,
    core::Kind::school,  core::Kind::kindergarten, core::Kind::outfitter, core::Kind::orchard,
};

core::Game bigIsland() {
  core::Game game;
  core::newGame(game, kNow, 11, core::kHomeIslandSeed);
  game.level = 20;
  game.xp = core::xpToReachLevel(20);
  game.chestSeen = 20;
  game.dayNight = 0;
  game.zoneOpen.fill(1);
  for (uint8_t& tile : game.ground)
    if (tile == static_cast<uint8_t>(core::Ground::Water)) tile = static_cast<uint8_t>(core::Ground::Grass);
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
  for (int frame = 1; frame <= 600; ++frame) core::tick(game, kNow + frame * kFrame);
  return game;
}

void BM_LifeTickSteady(benchmark::State& state) {
  core::Game game = playedBigIsland();
  double now = game.lastTick;
  for (auto _ : state) {
    now += kFrame;
    core::tick(game, now);
    benchmark::ClobberMemory();
  }
  state.counters["buildings"] = static_cast<double>(game.buildings.size());
  state.counters["villagers"] = static_cast<double>(game.villagers.size());
  state.counters["nature"] = static_cast<double>(game.nature.size());
}
BENCHMARK(BM_LifeTickSteady);

void BM_LifeTickAfterSixHours(benchmark::State& state) {
  const core::Game played = playedBigIsland();
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = played;
    state.ResumeTiming();
    core::tick(game, played.lastTick + 21600);
    benchmark::DoNotOptimize(game.lastTick);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LifeTickAfterSixHours)->Unit(benchmark::kMicrosecond);

}  // namespace
