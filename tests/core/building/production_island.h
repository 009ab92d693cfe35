// A test island for the production queue, the workshop steps and the mood:
// a player of level 50 with no experience yet (small grants reach no level),
// plenty of coins, no day and night (work times are plain sums) and needs
// switched off (the mood does not bear on work), so each test turns on only
// what it looks at. Also a check that a refused command changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace prodtest {

inline constexpr double kNow = 1.7e9;

inline core::Game island() {
  core::Game game;
  game.level = 50;
  game.xp = 0;
  game.coins = 10000;
  game.lastTick = kNow;
  game.dayNight = 0;
  game.needsOn = 0;
  return game;
}

inline void give(core::Game& game, core::Item item, int count) {
  game.inventory[static_cast<int>(item)] += count;
}

inline int stock(const core::Game& game, core::Item item) { return game.inventory[static_cast<int>(item)]; }

inline core::Villager& addPerson(core::Game& game, core::Job job, int level = 1, bool child = false) {
  core::Villager person;
  person.id = game.nextVillagerId++;
  person.name = "V" + std::to_string(person.id);
  person.job = job;
  person.level = level;
  person.child = child ? 1 : 0;
  game.villagers.push_back(person);
  return game.villagers.back();
}

// A finished building of the kind at level `level`, staffed by a new villager
// of the kind's job when it has one. Returns the building's id.
inline int addWorkshop(core::Game& game, core::Kind kind, int level = 1, int workerLevel = 1) {
  const int slot = static_cast<int>(game.buildings.size());
  core::Building* building = core::addBuilding(game, kind, (slot % 20) * 2, (slot / 20) * 3);
  building->level = level;
  const int id = building->id;
  const core::KindDef* def = core::kind(kind);
  if (def != nullptr && def->job != core::Job::none) {
    core::Villager& worker = addPerson(game, def->job, workerLevel);
    worker.work = id;
    game.building(id)->worker = worker.id;
  }
  return id;
}

// The whole saved state plus the unsaved news and event count.
inline std::string fingerprint(const core::Game& game) {
  return core::encode(game, true) + "|news " + std::to_string(game.news.size()) + "|events " +
         std::to_string(game.eventCount);
}

inline const core::Game::Event* lastEvent(const core::Game& game, const std::string& key) {
  for (auto it = game.events.rbegin(); it != game.events.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

inline int newsCount(const core::Game& game, const std::string& key) {
  int total = 0;
  for (const core::Game::News& item : game.news) total += item.key == key ? 1 : 0;
  return total;
}

}  // namespace prodtest
