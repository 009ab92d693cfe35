// The island's market: one price factor per item around the item's base
// price. Every 600 s each factor walks by its own trend plus a little noise
// and is pulled toward 1.0; now and then one item turns scarce or is in glut
// (news "mkt.scarce" / "mkt.glut"). Sales lower an item's factor, purchases
// raise it. A factor of 0 or less (a fresh state) counts as 1.0.
#pragma once

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

float marketFactor(const Game& game, Item item);  // the effective factor: 1.0 while unset
int marketPrice(const Game& game, Item item);     // what the market pays for one unit, at least 1
int marketBuyPrice(const Game& game, Item item);  // what one unit costs: ceil(1.6 x sell price), at least 2
int marketTrend(const Game& game, Item item);     // +1 rising, -1 falling, 0 steady

// ---- Commands ----

// Seeds the market on its first call; later runs every step due, at most 144 per call.
void tickMarket(Game& game, double now);
void marketSold(Game& game, Item item, int n);    // factor x 0.997^n, not below 0.45
void marketBought(Game& game, Item item, int n);  // factor x 1.004^n, not above 2.2
// Buys n units at the buy price: invalid, no_coins or storage_full change nothing.
Result buyItem(Game& game, Item item, int n, double now);

}  // namespace core
