// The travelling trader: his visits and his lists.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Rolls the trader's stock once per visit. Not built yet.
void tickTrader(Game& game, double now);

}  // namespace core
