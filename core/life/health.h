// Fire, the fire service, sickness and the hospital.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Runs the fire step, then sickness and healing, over dt seconds (at most six hours). Not built yet.
void tickHealth(Game& game, double now, double dt);

}  // namespace core
