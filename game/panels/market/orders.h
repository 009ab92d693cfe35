// What the market's order cards and the export ship decide before they draw.
// The drawers are App members: drawOrders (orders.cpp) and drawShip (ship.cpp).
#pragma once

#include "core/model/state.h"

namespace game {

// ---- Order board ----
int orderColumns(float width, float uiScale);  // 3 wider than 700 design units, else 2
int customerCell(int look);                    // the portrait of an order's customer
bool orderDeliverable(const core::Game& game, const core::Order& order);  // every line in stock; locks aside
// The tab shown at place 0, 1, 2 from the left: orders, wishes, sell.
inline constexpr int kMarketTabAt[3] = {0, 2, 1};

// ---- Export ship ----
enum class ShipView { Locked, Away, Docked };   // below level 3, between visits, in the harbour
ShipView shipView(const core::Game& game);
bool cratesFilled(const core::Game& game);      // every crate of the docked ship loaded
float crateHeight(float height, float lineHeight, float uiScale);  // two rows above the reward row, at most 150

}  // namespace game
