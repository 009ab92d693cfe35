// The test islands of the building, field, upgrade, production, workshop and
// village-life tests: a player of level 50 with no experience yet (so that
// small experience grants never reach a level and its chest), people,
// staffed workshops and nature put down by hand, and a check that a refused
// command left the game exactly as it was.
//   grassIsland  grass from edge to edge, every zone open, for placing
//   workIsland   no day and night (work times are plain sums) and needs off
//                (the mood does not bear on work), so that each test turns
//                on only what it looks at
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/island/builders.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace buildtest {

inline constexpr double kNow = 1.7e9;

inline core::Game grassIsland() {
  core::Game game;
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  game.zoneOpen.fill(1);
  game.level = 50;
  game.xp = 0;
  game.coins = 100000;
  game.lastTick = kNow;
  return game;
}

inline core::Game workIsland() {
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

inline core::Villager& addPerson(core::Game& game, core::Job job, int home = 0, bool child = false) {
  core::Villager person;
  person.id = game.nextVillagerId++;
  person.name = "V" + std::to_string(person.id);
  person.job = job;
  person.home = home;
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
    core::Villager& worker = addPerson(game, def->job);
    worker.level = workerLevel;
    worker.work = id;
    game.building(id)->worker = worker.id;
  }
  return id;
}

inline void addNature(core::Game& game, int x, int y, core::NatureKind kind) {
  core::Nature object;
  object.x = x;
  object.y = y;
  object.kind = kind;
  game.nature.push_back(object);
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

}  // namespace buildtest
