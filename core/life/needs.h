// Needs and mood of the villagers, meals, strike and families.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Meals, drinks, births and growing up over dt seconds (at most six hours). Not built yet.
void tickNeeds(Game& game, double now, double dt);

}  // namespace core
