// Villagers' wishes for goods: from player level 3 on a villager now and then
// asks for one unit of a food, a drink or a small luxury priced for his house,
// for an hour. Every fifth wish fulfilled pays its coins twice.
#pragma once

#include "core/model/content.h"
#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kWishLevel = 3;            // wishes come from this player level on
inline constexpr double kWishSeconds = 3600;    // how long a wish stays open

// ---- Queries ----

int wishCap(const Game& game);  // open wishes allowed: 0 below level 3, then 1, 2 from 10, 3 from 20
bool wishGood(Item item);       // foods, drinks, the sweater, candle and the four jewels
// The villager's open wish, or nullptr.
const Wish* wishOf(const Game& game, int villagerId);
Wish* wishOf(Game& game, int villagerId);

// ---- Commands ----

// Rolls the good of a wish for the villager from what the island makes, in the
// price band of his house; fills item, quantity, coins and xp. False (the wish
// untouched, no draw) when nothing fits.
bool wishPick(Game& game, const Villager& villager, Wish* wish);
// Lapses old and orphaned wishes, keeps to the cap and rolls new ones.
void tickWishes(Game& game, double now);
// Hands the wished good over: invalid (no open wish), no_material, item_locked.
Result fulfillWish(Game& game, int villagerId, double now);

}  // namespace core
