// Developed home islands for the renderer's tests and benchmark: about 150
// buildings, 80 villagers and 400 nature objects with every zone open;
// `atWork` also has the villagers employed and out at work, pen and wild
// animals, 16 boats and two fires, so every section of the world pass has
// something to draw. Both are pure functions of their arguments.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace testisland {

inline void placeCycle(core::Game& game, const core::Kind* kinds, int count, size_t total) {
  int n = 0;
  for (int z = 1; z < 47 && game.buildings.size() < total; ++z)
    for (int x = 1; x < 47 && game.buildings.size() < total; ++x) {
      core::Kind kind = kinds[n % count];
      if (game.canPlace(kind, x, z, 0, 0) == core::Result::ok) {
        core::addBuilding(game, kind, x, z);
        ++n;
      }
    }
}

inline void addNature(core::Game& game, size_t total) {
  for (int z = 0; z < 48 && game.nature.size() < total; ++z)
    for (int x = 0; x < 48 && game.nature.size() < total; ++x)
      if ((game.ground[z * 48 + x] == 2 || game.ground[z * 48 + x] == 1) && !game.buildingAt(x, z) &&
          !game.natureAt(x, z)) {
        core::Nature nature;
        nature.x = x, nature.y = z;
        nature.kind = static_cast<core::NatureKind>((x * 7 + z) % 14);
        nature.seed = static_cast<uint32_t>(x * 1000 + z);
        game.nature.push_back(nature);
      }
}

// Houses, workshops, lanterns, a windmill, fields and fountains; the villagers unemployed.
inline void developed(core::Game& game) {
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  game.zoneOpen.fill(1);
  static constexpr core::Kind kKinds[] = {core::Kind::cottage, core::Kind::bakery, core::Kind::lantern,
                                          core::Kind::townhouse, core::Kind::windmill, core::Kind::field,
                                          core::Kind::fountain, core::Kind::villa};
  placeCycle(game, kKinds, 8, 150);
  addNature(game, 400);
  while (game.villagers.size() < 80) core::addVillager(game, core::Job::none);
}

// The island at `now` after two minutes of life: everyone employed or
// gathering, workshops producing, pens, wild animals, boats and two fires.
inline void atWork(core::Game& game, double now) {
  double start = now - 120;
  core::newGame(game, start, 7, core::kHomeIslandSeed);
  game.zoneOpen.fill(1);
  // The harbour and the fire station first, where the coast and the roads allow.
  for (core::Kind kind : {core::Kind::harbor, core::Kind::firestation}) {
    bool placed = false;
    for (int z = 1; z < 47 && !placed; ++z)
      for (int x = 1; x < 47 && !placed; ++x)
        if (game.canPlace(kind, x, z, 0, 0) == core::Result::ok) core::addBuilding(game, kind, x, z), placed = true;
  }
  static constexpr core::Kind kKinds[] = {
      core::Kind::cottage,     core::Kind::bakery,  core::Kind::lantern,   core::Kind::townhouse,
      core::Kind::chickencoop, core::Kind::field,   core::Kind::windmill,  core::Kind::cowbarn,
      core::Kind::villa,       core::Kind::sawmill, core::Kind::sheeppen,  core::Kind::fountain,
      core::Kind::beehive,     core::Kind::smithy,  core::Kind::orchard,   core::Kind::cottage,
      core::Kind::lumberjack,  core::Kind::mason,   core::Kind::weaver,    core::Kind::townhouse};
  placeCycle(game, kKinds, 20, 150);
  addNature(game, 400);
  for (core::Building& b : game.buildings) {
    if (b.kind == core::Kind::field || b.kind == core::Kind::orchard) {
      b.planted = 1;
      b.crop = b.kind == core::Kind::field ? core::Item::wheat : b.crop;
      b.plantedAt = start;
      b.ripeAt = now + 300;
    }
  }
  // Workers for every workplace, then gatherers who look for work themselves.
  for (size_t i = 0; i < game.buildings.size() && game.villagers.size() < 60; ++i) {
    const core::KindDef* kd = core::kind(game.buildings[i].kind);
    if (!kd || kd->job == core::Job::none || game.buildings[i].worker != 0) continue;
    int id = game.buildings[i].id;
    core::Villager* v = core::addVillager(game, kd->job);
    core::assign(game, v->id, id);
  }
  static constexpr core::Job kGatherers[] = {core::Job::feller, core::Job::quarrier, core::Job::forager};
  for (int k = 0; game.villagers.size() < 80; ++k) {
    core::Villager* v = core::addVillager(game, kGatherers[k % 3]);
    int id = v->id;
    core::setAutoWork(game, id, true, start);
  }
  for (double t = start + 0.25; t <= now; t += 0.25) core::tick(game, t);
  // What the two minutes may have undone or not yet brought.
  for (core::Building& b : game.buildings) {
    if (b.worker == 0 || !b.queue.empty()) continue;
    for (size_t r = 0; r < core::allRecipes().size(); ++r)
      if (core::allRecipes()[r].kind == b.kind) {
        b.queue.push_back({static_cast<int32_t>(r), now - 20, now + 600});
        break;
      }
  }
  int wild = 0;
  for (int z = 40; z >= 4 && wild < 12; z -= 3)
    for (int x = 4; x < 44 && wild < 12; x += 5)
      if (game.ground[z * 48 + x] == 2 && !game.buildingAt(x, z) && !game.natureAt(x, z)) {
        core::Wild w;
        w.id = game.nextWildId++;
        w.kind = static_cast<core::WildKind>(wild % 4);
        w.x = x + 0.5f, w.z = z + 0.5f;
        w.seed = static_cast<uint32_t>(977 * wild + 13);
        game.wilds.push_back(w);
        ++wild;
      }
  game.vessels.clear();
  for (int z = 1; z < 47 && game.vessels.size() < 16; ++z)
    for (int x = 1; x < 47 && game.vessels.size() < 16; ++x) {
      bool shore = game.ground[z * 48 + x] == 0 && (game.ground[z * 48 + x + 1] != 0 || game.ground[(z + 1) * 48 + x] != 0);
      if (!shore || (x + z) % 3 != 0) continue;
      core::Vessel boat;
      boat.id = game.nextVesselId++;
      boat.type = static_cast<core::VesselType>(game.vessels.size() % core::kVesselTypeCount);
      boat.berthX = x + 0.5f, boat.berthZ = z + 0.5f;
      boat.berthHeading = static_cast<int32_t>(game.vessels.size() % 4);
      if (game.vessels.size() % 4 == 3) {
        boat.state = core::VesselState::Fishing;
        boat.departAt = now - 30;
        boat.arriveAt = now + 300;
      }
      game.vessels.push_back(boat);
    }
  int fires = 0;
  for (core::Building& b : game.buildings)
    if (fires < 2 && (b.kind == core::Kind::cottage || b.kind == core::Kind::townhouse) && b.buildEnd <= 0)
      b.fireStart = now - (fires++ == 0 ? 40 : 200);
}

}  // namespace testisland
