// A test island for the trade rules: grass everywhere, a player of the given
// level with no experience yet (small grants never reach a new level), coins
// in hand, and a fingerprint of the whole state to prove a refused command
// changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/model/state.h"
#include "core/save/savetext.h"

namespace tradetest {

inline constexpr double kNow = 1.7e9;

inline core::Game island(int level, int coins = 10000) {
  core::Game game;
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  game.zoneOpen.fill(1);
  game.level = level;
  game.xp = 0;
  game.coins = coins;
  game.lastTick = kNow;
  return game;
}

inline int& stock(core::Game& game, core::Item item) { return game.inventory[static_cast<int>(item)]; }

// The whole saved state plus the unsaved news, event count and generator.
inline std::string fingerprint(const core::Game& game) {
  return core::encode(game, true) + "|news " + std::to_string(game.news.size()) + "|events " +
         std::to_string(game.eventCount) + "|rng " + std::to_string(game.rng);
}

inline bool hasNews(const core::Game& game, const std::string& key) {
  for (const core::Game::News& news : game.news)
    if (news.key == key) return true;
  return false;
}

inline const core::Game::Event* lastEvent(const core::Game& game, const std::string& key) {
  for (auto it = game.events.rbegin(); it != game.events.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

inline std::string sep() { return std::string(1, core::kArgSeparator); }

inline int64_t income(const core::Game& game, core::EcoCat category, double now) {
  return core::ecoSum(game, now, 1).income[static_cast<int>(category)];
}

inline int64_t spending(const core::Game& game, core::EcoCat category, double now) {
  return core::ecoSum(game, now, 1).spending[static_cast<int>(category)];
}

}  // namespace tradetest
