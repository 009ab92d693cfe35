// The village festival: its tasks and its shop.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Posts festival tasks while a festival runs and clears them after it. Not built yet.
void tickFest(Game& game, double now);

}  // namespace core
