// A brand-new game on a new island. The island's shape, town and nature
// follow from the 32-bit island seed alone; the game's random generator is
// seeded separately and only makes the villagers and orders at the end.
// The island seed kHomeIslandSeed is the home island, with a fixed shape and town.
#pragma once

#include <cstdint>

#include "core/model/state.h"

namespace core {

// ---- Queries ----

// The island's key A = islandSeed x 0x9E3779B1 (32-bit), which salts every
// hash of its shape, town and nature.
uint32_t islandKey(uint32_t islandSeed);

// ---- Commands ----

// Resets the whole game to its fresh values and makes a new island from
// islandSeed: terrain, paths, a harbour channel, the town buildings and
// fields, nature, palms, four villagers, starting goods, three orders, the
// supply ship's schedule and the sea chart. rng starts from `seed`
// (0 counts as the fresh generator state).
void newGame(Game& game, double now, uint64_t seed, uint32_t islandSeed);

}  // namespace core
