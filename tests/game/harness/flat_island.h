// An island for tests that put on it only what they test: flat grass with
// every zone open, a rich player (level 50, its level chest seen) with plenty
// of every good, and nothing built, living or growing on it, its clocks at
// `now`.
#pragma once

#include <cstdint>

#include "core/model/state.h"

namespace harness {

inline void flatIsland(core::Game& g, double now) {
  g = core::Game{};
  for (auto& tile : g.ground) tile = std::uint8_t(core::Ground::Grass);
  for (auto& zone : g.zoneOpen) zone = 1;
  g.coins = 100000;
  for (int& stock : g.inventory) stock = 100;
  g.level = 50;
  g.chestSeen = 50;
  g.lastTick = g.savedAt = g.createdAt = now;
}

}  // namespace harness
