// Villagers' wishes for goods.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Lapses old wishes and rolls new ones. Not built yet.
void tickWishes(Game& game, double now);

}  // namespace core
