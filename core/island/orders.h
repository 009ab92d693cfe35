// The order board: six slots, each an open order for one to three goods the
// island can make, paying coins and experience on delivery, or an empty slot
// waiting for its refill time (the tick refills it).
#pragma once

#include <vector>

#include "core/model/content.h"
#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Goods the island can make now, each once: the unlocked crops when a field
// stands, then the outputs of unlocked recipes of standing workshops (no feed,
// clothes or boats). Wishes, festival tasks, the trader and the ship draw from it too.
std::vector<Item> producible(const Game& game);

// ---- Commands ----

// Rolls a new order into the slot, made at `now`; its reward is fixed from here on.
void newOrder(Game& game, Order& order, double now);
// Hands over the goods of slot 0..5 and takes the reward; the slot waits 20 s.
Result deliverOrder(Game& game, int slot, double now);
// Throws the order of slot 0..5 away unpaid; the slot waits 120 s.
Result dropOrder(Game& game, int slot, double now);

}  // namespace core
