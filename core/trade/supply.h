// The supply ship and the storage commands.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// The ship's arrival and departure; the tick runs it from player level 3 on. Not built yet.
void tickShip(Game& game, double now);

}  // namespace core
