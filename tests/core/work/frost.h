// Frost on a growing field through the whole tick: the one tick at `at` (a
// field-weather period in winter) run with a generator state under which the
// frost takes a crop. What the tick's other steps draw before the weather
// does not matter: the states are tried on copies until one freezes a field.
#pragma once

#include <cstdint>

#include "core/model/state.h"
#include "core/work/tick.h"

namespace worktest {

inline int frozenNews(const core::Game& game) {
  int count = 0;
  for (const core::Game::News& news : game.news)
    if (news.key == "field.frozen") ++count;
  return count;
}

// False when no state of the first thousand freezes anything at `at`.
inline bool tickWithFrost(core::Game& game, double at) {
  const int before = frozenNews(game);
  for (uint64_t state = 1; state <= 1000; ++state) {
    core::Game probe = game;
    probe.rng = state;
    core::tick(probe, at);
    if (frozenNews(probe) > before) {
      game.rng = state;
      core::tick(game, at);
      return true;
    }
  }
  return false;
}

}  // namespace worktest
