// A developed island (about 150 buildings, 80 villagers) at work with
// something for every overlay: fires, patients in a hospital, damage and a
// ruin, ripe and untended fields, goods to collect, workplaces without
// workers, construction sites, waiting, idle and wishing villagers. For the
// overlays' pictures, allocation test and benchmark. A pure function of `now`.
#pragma once

#include <algorithm>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "tests/render/developed_island.h"

namespace overlaytest {

inline void busyIsland(core::Game& game, double now) {
  testisland::atWork(game, now);
  game.coins = 5000;
  game.chestSeen = game.level;  // no level chest over the picture
  int n = 0;
  for (core::Building& b : game.buildings) {
    if (b.fireStart > 0) continue;
    const int pick = n++ % 17;
    if (pick == 1) b.damage = 1 + (n % 2);
    if (pick == 3 && b.kind != core::Kind::field) b.damage = 3;
    if (pick == 5 && (b.kind == core::Kind::field || b.kind == core::Kind::orchard)) b.ripeAt = now - 10;
    if (pick == 7 && !b.queue.empty()) b.ready = {std::uint8_t(core::Item::bread), std::uint8_t(core::Item::bread)};
    if (pick == 9 && b.worker != 0) {
      if (core::Villager* v = game.villager(b.worker)) v->work = 0;
      b.worker = 0;
    }
    if (pick == 11) {
      b.buildStart = now - 40;
      b.buildEnd = now + 200 + 10 * n;
    }
  }
  // A hospital with two patients, a few wishes, two villagers without work.
  for (int z = 2; z < 46; ++z)
    for (int x = 2; x < 46; ++x)
      if (!game.count(core::Kind::hospital) && game.canPlace(core::Kind::hospital, x, z, 0, 0) == core::Result::ok)
        core::addBuilding(game, core::Kind::hospital, x, z);
  const int hospital = game.buildings.back().id;
  for (int i = 0; i < 2 && i < int(game.villagers.size()); ++i) {
    game.villagers[i].sickUntil = now + 600;
    game.villagers[i].hospital = hospital;
  }
  for (int i = 10; i < 70; i += 12)
    game.wishes.push_back({game.villagers[i].id, core::Item(i % 20), 1 + i % 3, now + 1800, 30 + i, 5});
  for (int i = 75; i < 78; ++i) {
    core::Villager& v = game.villagers[i];
    game.gathers.erase(std::remove_if(game.gathers.begin(), game.gathers.end(),
                                      [&](const core::Gather& job) { return job.villagerId == v.id; }),
                       game.gathers.end());
    v.job = i == 75 ? core::Job::none : v.job;
    v.work = 0;
    v.autoWork = 0;
  }
  // Two gatherers waiting: one with full hands, one for regrowth.
  int waits = 0;
  for (core::Gather& job : game.gathers)
    if (waits < 2 && job.fieldId == 0 && !job.hunt) {
      job.phase = core::GatherPhase::Waiting;
      job.carryCount = waits == 0 ? 4 : 0;
      job.stopping = 0;
      ++waits;
    }
  game.news.clear();
}

}  // namespace overlaytest
