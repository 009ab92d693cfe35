// The supply ship and the storage commands. From player level 3 on a ship
// docks with six crates of goods the island can make; filled and sent off it
// pays, left alone it sails away after two hours. The storage panel sells,
// throws away and locks goods; a locked good stays in storage but no command
// takes it (they answer item_locked).
#pragma once

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kShipCrates = 6;
inline constexpr double kShipStay = 7200;       // a docked ship leaves unfilled after this
inline constexpr double kShipBackSent = 900;    // the next ship after one sent off
inline constexpr double kShipBackUnfilled = 600;  // the next ship after one that left unfilled

// ---- Commands ----

// The ship's arrival and departure; the tick runs it from player level 3 on.
void tickShip(Game& game, double now);
// Loads crate 0..5 from storage: invalid, no_material, item_locked.
Result fillCrate(Game& game, int crate);
// Sends a docked ship with every crate filled off and takes the pay: invalid, not_ready.
Result sendShip(Game& game, double now);
// Sells stored units at the market price: invalid (no such good, quantity < 1
// or short stock), item_locked.
Result sellItem(Game& game, Item item, int quantity);
// Throws stored units away, unpaid; the same checks as sellItem.
Result discardItem(Game& game, Item item, int quantity);
// Locks or unlocks a good: invalid (no such good), nothing (already so).
Result setItemLocked(Game& game, Item item, bool locked);

}  // namespace core
