// A new colony on an island of the sea chart: the town of a fresh island
// without its people, goods and paths, its harbour built first.
#pragma once

#include <cstdint>

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Turns the game into a new colony made from the chart island's seed at `now`.
void newColony(Game& game, double now, uint32_t seed);

}  // namespace core
