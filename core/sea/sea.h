// Boats at sea: fishing, voyages and storms.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Advances fishing, voyages and storm losses of the fleet. Not built yet.
void tickSea(Game& game, double now);

}  // namespace core
