// Big orders of the trading houses: offers, deliveries and deadlines.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Opens new offers and settles expired ones; called by the tick on every call. Not built yet.
void tickContracts(Game& game, double now);

}  // namespace core
