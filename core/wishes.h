// Villagers' wishes for goods.
#pragma once

#include "core/state.h"

namespace core {

// ---- Commands ----

// Lapses old wishes and rolls new ones. Not built yet.
void tickWishes(Game& game, double now);

}  // namespace core
