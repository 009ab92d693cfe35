// What the building panel decides before it draws (building.cpp).
#pragma once

#include "core/model/state.h"

namespace game {

// A house's Upgrade can be tapped when the player can pay for it and the house
// has no fire damage: the upgrade waits for the repair (a burning house still
// shows the upgrade row, its damage named under it).
bool houseUpgradeEnabled(const core::Game& game, const core::Building& house);

}  // namespace game
