// The whole simulation on a large island: about 300 buildings (many of them
// small decorations), 80 villagers at work, 500 nature objects, 28 wild
// animals, 16 boats, a house on fire and a sick worker. The steady tick is
// timed tick by tick (median and worst of 1,000); the catch-up ticks after
// 10 minutes, an hour, six hours and three days away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/bench_island.h"
#include "core/economy/hiring.h"
#include "core/economy/progress.h"
#include "core/island/builders.h"
#include "core/island/orders.h"
#include "core/island/seachart.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"

namespace {

using benchisland::kFrame;
using benchisland::kNow;

constexpr core::Kind kWork[] = {core::Kind::bakery, core::Kind::dairy, core::Kind::sawmill, core::Kind::mason,
                                core::Kind::weaver, core::Kind::brewery, core::Kind::chandler, core::Kind::smithy,
                                core::Kind::jamkitchen, core::Kind::snackbar};
constexpr core::Kind kSmall[] = {core::Kind::flowerbed, core::Kind::bench, core::Kind::lantern, core::Kind::hedge};

bool tryPlace(core::Game& game, core::Kind kind, int x, int y) {
  if (game.canPlace(kind, x, y, 0, 0) != core::Result::ok) return false;
  core::addBuilding(game, kind, x, y);
  return true;
}

core::Game largeIsland() {
  core::Game game = benchisland::openHome(23, 30);
  game.coins = 1'000'000;
  for (int x = 0; x < core::kGridSize; ++x) game.ground[x] = static_cast<uint8_t>(core::Ground::Water);

  // Houses, workshops, fields, a fire station and a hospital, then small
  // decorations in the gaps, all on free ground.
  int placed = 0;
  for (int y = 2; y < core::kGridSize - 3; y += 3)
    for (int x = 1; x < core::kGridSize - 3; x += 3) {
      const int slot = placed++ % 8;
      const core::Kind kind = slot < 3 ? core::Kind::cottage : slot < 6 ? kWork[placed % 10] : core::Kind::field;
      tryPlace(game, kind, x, y);
    }
  tryPlace(game, core::Kind::firestation, 44, 44);
  tryPlace(game, core::Kind::hospital, 40, 44);
  tryPlace(game, core::Kind::shipyard, 20, 1);
  for (int y = 1; y < core::kGridSize && game.buildings.size() < 300; ++y)
    for (int x = 0; x < core::kGridSize && game.buildings.size() < 300; ++x) tryPlace(game, kSmall[(x + y) % 4], x, y);

  for (int index = 0; game.nature.size() < 500; ++index) {
    core::Nature object;
    object.x = (index * 13) % core::kGridSize;
    object.y = 1 + (index * 7) % (core::kGridSize - 1);
    object.kind = static_cast<core::NatureKind>(index % 3);
    game.nature.push_back(object);
  }
  while (game.villagers.size() < 80) {
    const int n = static_cast<int>(game.villagers.size());
    const core::Job job = n % 4 == 0 ? core::Job::feller : n % 4 == 1 ? core::Job::quarrier : core::Job::none;
    core::Villager* villager = core::addVillager(game, job);
    villager->autoWork = 1;
  }
  // Staff every workshop and the services; the rest work outdoors by themselves.
  for (size_t i = 0; i < game.buildings.size(); ++i) {
    const core::KindDef* def = core::kind(game.buildings[i].kind);
    if (!def || def->job == core::Job::none || game.buildings[i].worker != 0) continue;
    for (const core::Villager& villager : game.villagers)
      if (villager.job == core::Job::none && villager.work == 0) {
        core::hire(game, game.buildings[i].id, villager.id);
        break;
      }
  }
  for (int i = 0; game.wilds.size() < 28; ++i) {
    core::Wild wild;
    wild.id = game.nextWildId++;
    wild.kind = static_cast<core::WildKind>(i % 4);
    wild.x = 5.5f + (i * 5) % 38;
    wild.z = 5.5f + (i * 11) % 38;
    game.wilds.push_back(wild);
  }
  core::ensureChart(game);
  for (int i = 0; i < 16; ++i) {
    core::Vessel boat;
    boat.id = game.nextVesselId++;
    boat.type = static_cast<core::VesselType>(i % core::kVesselTypeCount);
    boat.toX = boat.fromX = core::kHomeCellX;
    boat.toY = boat.fromY = core::kHomeCellY;
    boat.stormPeriod = -1;
    boat.berthX = -1;
    game.vessels.push_back(boat);
  }
  for (core::Building& building : game.buildings)
    if (building.kind == core::Kind::cottage) {
      building.fireStart = kNow + 1;
      break;
    }
  for (core::Villager& villager : game.villagers)
    if (villager.work != 0) {
      villager.sickUntil = kNow + 400;
      break;
    }
  game.warehouseLevel = 12;  // room for what the gatherers bring
  for (const core::Item good : core::producible(game)) game.inventory[static_cast<int>(good)] = 10;
  return game;
}

const core::Game& playedIsland() {
  static const core::Game played = [] {
    core::Game game = largeIsland();
    benchisland::playFrames(game, 1200);
    return game;
  }();
  return played;
}

void countIsland(benchmark::State& state, const core::Game& game) {
  state.counters["buildings"] = static_cast<double>(game.buildings.size());
  state.counters["villagers"] = static_cast<double>(game.villagers.size());
  state.counters["jobs"] = static_cast<double>(game.gathers.size());
  state.counters["nature"] = static_cast<double>(game.nature.size());
  state.counters["wild"] = static_cast<double>(game.wilds.size());
  state.counters["boats"] = static_cast<double>(game.vessels.size());
}

// 1,000 frame ticks timed one by one: the median is what a frame pays, the
// worst is the stutter a player might notice.
void BM_IslandTickSteady(benchmark::State& state) {
  std::vector<double> micros;
  core::Game game = playedIsland();
  for (auto _ : state) {
    micros.clear();
    double now = game.lastTick;
    for (int i = 0; i < 1000; ++i) {
      now += kFrame;
      const auto start = std::chrono::steady_clock::now();
      core::tick(game, now);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
  countIsland(state, game);
}
BENCHMARK(BM_IslandTickSteady)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_IslandTickAfter(benchmark::State& state) {
  const core::Game& played = playedIsland();
  benchisland::timeTickAfter(state, played, static_cast<double>(state.range(0)));
  countIsland(state, played);
}
BENCHMARK(BM_IslandTickAfter)->Arg(600)->Arg(3600)->Arg(21600)->Arg(259200)->Unit(benchmark::kMillisecond);

}  // namespace
