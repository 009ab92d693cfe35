// A developed island at work for the villager tests, pictures and benchmarks:
// the home island with houses, workshops, pens and fields around the town,
// wild animals, and 80 villagers sent to work and left to the simulation.
#pragma once

#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"

namespace testgl {

// A clear morning: 09:00 of the first game day whose weather stays clear.
inline double clearMorning() {
  for (int day = 3;; ++day) {
    double time = day * 1920.0 + 3 / 16.0 * 1800;
    if (core::weatherAt(time) == 0 && core::weatherAt(time + 360) == 0 && core::weatherAt(time - 360) == 0) return time;
  }
}

// The home island with houses, workshops, pens and fields around the town,
// 80 villagers: fellers, quarriers, foragers and hunters sent out, farmers at
// the fields, workers and keepers at their workplaces, and idle wanderers.
// The simulation then runs for `seconds` from `start`.
inline void workingIsland(core::Game& game, double start, double seconds) {
  core::newGame(game, start - 10, 7, core::kHomeIslandSeed);
  game.zoneOpen.fill(1);
  game.coins = 100000;
  static constexpr core::Kind kKinds[] = {core::Kind::cottage,     core::Kind::townhouse, core::Kind::bakery,
                                          core::Kind::cottage,     core::Kind::field,     core::Kind::cowbarn,
                                          core::Kind::chickencoop, core::Kind::smithy,    core::Kind::cottage,
                                          core::Kind::sheeppen,    core::Kind::field,     core::Kind::townhouse,
                                          core::Kind::warehouse,   core::Kind::fountain};
  int n = 0;
  for (int z = 14; z < 36 && n < 28; ++z)
    for (int x = 12; x < 36 && n < 28; ++x) {
      core::Kind kind = kKinds[n % 14];
      if ((x + z) % 3 == 0 && game.canPlace(kind, x, z, 0, 0) == core::Result::ok) {
        core::addBuilding(game, kind, x, z);
        ++n;
      }
    }
  // Wild animals for the hunters on open grass.
  for (int i = 0; i < 6; ++i) {
    core::Wild w;
    w.id = ++game.nextWildId;
    w.kind = static_cast<core::WildKind>(i % 3);
    w.x = 6.5f + 6 * i, w.z = 8.5f + (i % 2) * 28;
    w.seed = 17u * static_cast<uint32_t>(i + 1);
    game.wilds.push_back(w);
  }
  while (game.villagers.size() < 80) core::addVillager(game, core::Job::none);
  std::vector<int> workshops, pens, fields;
  for (const core::Building& b : game.buildings) {
    if (b.kind == core::Kind::bakery || b.kind == core::Kind::smithy) workshops.push_back(b.id);
    if (b.kind == core::Kind::cowbarn || b.kind == core::Kind::chickencoop || b.kind == core::Kind::sheeppen)
      pens.push_back(b.id);
    if (b.kind == core::Kind::field) fields.push_back(b.id);
  }
  size_t nature = 0;
  int wild = 0;
  for (size_t i = 0; i < game.villagers.size(); ++i) {
    core::Villager& v = game.villagers[i];
    if (v.child & 1) continue;
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {  // out to the nearest free tree, rock or plant of the kind the job gathers
        static constexpr core::Job kJobs[] = {core::Job::feller, core::Job::quarrier, core::Job::forager,
                                              core::Job::feller};
        v.job = kJobs[i % 10];
        for (; nature < game.nature.size(); ++nature) {
          const core::Nature& object = game.nature[nature];
          if (core::startGather(game, v.id, object.x, object.y, start, nullptr) == core::Result::ok) break;
        }
        ++nature;
        break;
      }
      case 4:
        v.job = core::Job::hunter;
        if (wild < static_cast<int>(game.wilds.size())) core::startHunt(game, v.id, game.wilds[wild++].id, start, nullptr);
        break;
      case 5:
        v.job = core::Job::farmer;
        if (!fields.empty()) v.work = fields[i % fields.size()];
        break;
      case 6:
      case 7: {
        size_t k = i / 10;
        bool smith = !workshops.empty() && game.building(workshops[k % workshops.size()])->kind == core::Kind::smithy;
        v.job = smith ? core::Job::smith : core::Job::baker;
        if (!workshops.empty()) v.work = workshops[k % workshops.size()];
        break;
      }
      case 8:
        v.job = core::Job::herder;
        if (!pens.empty()) v.work = pens[i % pens.size()];
        break;
      default: break;  // wanders
    }
  }
  for (double t = start; t <= start + seconds; t += 1) core::tick(game, t);
}

}  // namespace testgl
