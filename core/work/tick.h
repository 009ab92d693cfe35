// The simulation tick: the one step that advances an island to a wall-clock
// time. It is also the offline catch-up: after a pause of hours one call moves
// every timer forward, each step bounding its own catch-up, and the next
// frames finish the rest.
#pragma once

#include <string>

#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr double kMaxTickDt = 21600;    // needs and health see at most six hours per call
inline constexpr double kPauseSeconds = 30;    // a longer gap is a pause: burning times skip it

// ---- Queries ----

// The villager's name for event arguments, "?" when there is no such villager.
std::string vname(const Game& game, int villagerId);

// ---- Commands ----

// The tick's first step: returns dt (0 on the first tick or when the clock went
// back, at most kMaxTickDt), moves the fire starts over a pause and sets lastTick.
double advanceClock(Game& game, double now);
// Advances the whole island to `now`; every step of the simulation in its fixed order.
void tick(Game& game, double now);

}  // namespace core
