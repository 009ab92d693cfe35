// Meals, the hunger strike and families: every 480 s the villagers eat from
// storage, rotating over the five food groups; from level 4 two empty meals in
// a row start a strike that holds production and outdoor work until somebody
// eats; children are educated, grow up and are born; every 600 s drinks and
// candles are handed out. The shares served are left in the game, where the
// needs score reads them.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// The whole step over dt seconds (at most six hours); nothing while needsOn is not 1.
void tickNeeds(Game& game, double now, double dt);

}  // namespace core
