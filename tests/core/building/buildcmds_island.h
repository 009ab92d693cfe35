// A test island for the building, field and upgrade commands: grass from
// edge to edge, every zone open, a player of level 50 with no experience yet
// (so that small experience grants never reach a level and its chest), and a
// check that a refused command left the game exactly as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

}  // namespace buildtest
