// Growing the island: raising the levels of the warehouse, a storage shed, a
// house or a workshop, and buying land zones. Payments are booked under
// Upgrades at the game clock and logged ("ev.pay_up", "ev.pay_zone").
#pragma once

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

Cost depotUpgradeCost(const Building& depot);        // 200 x max(level, 1) coins
Cost buildingUpgradeCost(const Building& building);  // max(100, price) x level coins, planks, bricks
int warehouseLook(int warehouseLevel);               // model level of the warehouse: 1..3

// ---- Commands ----

Result upgradeWarehouse(Game& game);  // no_coins; max_reached at the top of the int range
Result upgradeDepot(Game& game, int buildingId);
Result upgradeHouse(Game& game, int buildingId);
// Animal buildings and workshops, once their building experience suffices.
Result upgradeBuilding(Game& game, int buildingId);
// Opens zone (zx, zy), 0..3 each, next to an open one.
Result openZone(Game& game, int zx, int zy);

}  // namespace core
