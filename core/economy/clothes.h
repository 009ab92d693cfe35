// Clothes: the value of a piece (bonus points, sale and shop prices), its
// random roll, wearing and taking off, dressing villagers with the best
// pieces of the wardrobe, and the outfitter's three offers that restock on
// the four-hour marks of the wall clock.
#pragma once

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr double kShopRestockSeconds = 14400;  // offers change on multiples of this

// ---- Queries ----

int gearPoints(int rarity, int material);  // bonus points: 0, 1, 2, 3, 5, 7 by rarity, +1 metal
int gearPrice(const Gear& piece);          // sale value: 0..500 by rarity, half again for metal
int gearBuyPrice(const Gear& piece);       // outfitter price: 4 x sale value
// Rarities a workshop of that level (clamped to 1..5) makes its clothes in.
void gearCraftRange(int level, Rarity& lowest, Rarity& highest);

// ---- Commands ----

// A new piece; slot and material -1 draw them. Draws the rarity, the slot
// and material when not given, then one draw per bonus point.
Gear rollGear(Game& game, Rarity lowest, Rarity highest, int slot, int material);
// Rolls a piece of any slot and material into the wardrobe, announces
// "gear.found" and returns its wardrobe index.
int dropGear(Game& game, Rarity lowest, Rarity highest);
// Wears a wardrobe piece; what was worn in that slot goes to the wardrobe's end.
Result equipGear(Game& game, int villagerId, int wardrobeIndex);
Result unequipGear(Game& game, int villagerId, int slot);  // nothing for an empty slot
int equipBest(Game& game, int villagerId);  // pieces put on; 0 for a child
int equipBestAll(Game& game);               // every adult, highest level chooses first
void updateShop(Game& game, double now);    // restocks all three offers once shopNext has come
// Buys an offer (restocking first when due; that stays even when the purchase fails).
// Given the piece a button showed, buys only that piece at its price: nothing
// when the offer is no longer it (restocked or sold since it was drawn).
Result buyGear(Game& game, int offer, double now, const Gear* shown = nullptr);
Result sellGear(Game& game, int wardrobeIndex);     // sale value to coins and earnings
Result discardGear(Game& game, int wardrobeIndex);  // gone without payment

}  // namespace core
