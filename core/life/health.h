// Sickness and the hospital; the health step also runs the fire step.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Queries ----

int hospitalBeds(const Building& building);              // 2 x level + 2; 0 for any other kind
int hospitalPatients(const Game& game, int hospitalId);  // sick villagers lying in it

// ---- Commands ----

// The fire step, then sickness rolls (every 240 s from player level 6, at most
// four per call), healing and hospital admission, and the pause of production
// in buildings whose worker is sick over dt seconds.
void tickHealth(Game& game, double now, double dt);

}  // namespace core
