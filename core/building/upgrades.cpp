/*
 * Sells upgrades and land: each command looks up its target, works out a Cost, returns the first
 * refusal it meets, and only then lets pay take the price and write the book and the log. The
 * level or zone flag changes after that, and player experience is added last. Costs and experience
 * are worked out from the level before the upgrade, so the level must not rise before the cost is
 * read.
 */
#include "core/building/upgrades.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/building/buildcmds.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"

namespace core {

namespace {

// upgradeBuilding refuses from this level on, so the largest experience award is 5 * 99999 + 5 =
// 500000, well inside int.
constexpr int kMaxBuildingLevel = 100000;

// Short of goods, then goods locked: the checks after the coins, in that order.
Result goodsCheck(const Game& game, const Cost& cost) {
  // Two passes make any shortage win over any lock: if the first good is locked but in stock and
  // the second is short, the answer is no_material.
  const std::pair<Item, int> goods[2] = {{cost.item1, cost.qty1}, {cost.item2, cost.qty2}};
  for (const auto& [good, quantity] : goods) {
    if (quantity < 1) continue;
    const int index = static_cast<int>(good);
    // The range test comes first so that an item beyond the inventory counts as missing instead of
    // being read out of bounds. The second pass and pay can then index without testing again.
    if (index >= kItemCount || game.inventory[index] < quantity) return Result::no_material;
  }
  for (const auto& [good, quantity] : goods)
    if (quantity >= 1 && game.locked[static_cast<int>(good)] != 0) return Result::item_locked;
  return Result::ok;
}

Result affordCheck(const Game& game, const Cost& cost) {
  if (game.coins < cost.coins) return Result::no_coins;
  return goodsCheck(game, cost);
}

// Takes coins and goods, books the coins and logs the payment under `key`
// with `firstField` (empty for none) before the amount.
void pay(Game& game, const Cost& cost, const char* key, const std::string& firstField) {
  // Subtracts without a check of its own, so the caller must have compared the coins with the cost
  // first.
  game.coins -= cost.coins;
  if (cost.qty1 >= 1) game.inventory[static_cast<int>(cost.item1)] -= cost.qty1;
  if (cost.qty2 >= 1) game.inventory[static_cast<int>(cost.item2)] -= cost.qty2;
  // Only the coins are booked here. The goods taken above are left for ecoTick, which sees the
  // fall in storage and counts it as consumed.
  ecoBook(game, EcoCat::Upgrades, -cost.coins, game.lastTick);
  const std::string coins = std::to_string(cost.coins);
  const std::string goods = costList(cost);
  logEvent(game, key,
           firstField.empty() ? joinArgs({coins, goods}) : joinArgs({firstField, coins, goods}));
}

// A kind without a definition is priced 0, which the minimum of 100 in buildingUpgradeCost then
// replaces.
int priceOf(Kind kind) {
  const KindDef* def = core::kind(kind);
  return def ? def->cost.coins : 0;
}

}  // namespace

// ---- Queries ----

Cost depotUpgradeCost(const Building& depot) {
  Cost cost;
  cost.coins = 200 * std::max(depot.level, 1);
  return cost;
}

Cost buildingUpgradeCost(const Building& building) {
  return levelUpCost(std::max(100, priceOf(building.kind)), building.level);
}

int warehouseLook(int warehouseLevel) {
  // Levels below 4 give look 1, levels 4 to 7 give 2, and from 8 on it stays at 3, where the
  // division would go on to 4 at level 12.
  return warehouseLevel < 8 ? warehouseLevel / 4 + 1 : 3;
}

// ---- Commands ----

Result upgradeWarehouse(Game& game) {
  const Cost cost = warehouseUpgradeCost(game);
  if (game.coins < cost.coins) return Result::no_coins;
  // Raising the level past INT_MAX would overflow, so the top level is refused before anything is
  // paid.
  if (game.warehouseLevel == INT_MAX) return Result::max_reached;
  pay(game, cost, "ev.pay_up", kindField(Kind::warehouse));
  ++game.warehouseLevel;
  // A warehouse building's own level field holds the look, while the real level lives in
  // game.warehouseLevel. Going from 3 to 4 switches the look from 1 to 2.
  const int look = warehouseLook(game.warehouseLevel);
  for (Building& building : game.buildings)
    if (building.kind == Kind::warehouse) building.level = look;
  addXp(game, 5);
  return Result::ok;
}

Result upgradeDepot(Game& game, int buildingId) {
  Building* depot = game.building(buildingId);
  if (!depot || depot->kind != Kind::depot) return Result::invalid;
  // buildEnd stays above 0 until finishConstruction clears it, so a shed still being built cannot
  // be raised.
  if (depot->buildEnd > 0) return Result::not_ready;
  const Cost cost = depotUpgradeCost(*depot);
  if (game.coins < cost.coins) return Result::no_coins;
  pay(game, cost, "ev.pay_up", kindField(depot->kind));
  // A shed saved with level 0 counts as level 1.
  depot->level = depot->level < 2 ? 2 : depot->level + 1;
  addXp(game, 3);
  return Result::ok;
}

Result upgradeHouse(Game& game, int buildingId) {
  Building* house = game.building(buildingId);
  if (!house || !isHouse(house->kind)) return Result::invalid;
  if (house->damage > 0) return Result::blocked;
  const Cost cost = houseUpgradeCost(*house);
  const Result afford = affordCheck(game, cost);
  if (afford != Result::ok) return afford;
  const int oldLevel = house->level;
  pay(game, cost, "ev.pay_up", kindField(house->kind));
  house->level = oldLevel + 1;
  // This equals 6 times the new level: going from 2 to 3 gives 18.
  addXp(game, 6 * oldLevel + 6);
  return Result::ok;
}

Result upgradeBuilding(Game& game, int buildingId) {
  Building* building = game.building(buildingId);
  if (!building || !levelsUp(building->kind)) return Result::invalid;
  if (building->level >= kMaxBuildingLevel) return Result::max_reached;
  const int oldLevel = building->level;
  const int needed = buildingXpNeeded(oldLevel);
  // Experience is tested before the price, so a building that lacks both reports not_ready.
  if (building->xp < needed) return Result::not_ready;
  const Cost cost = buildingUpgradeCost(*building);
  const Result afford = affordCheck(game, cost);
  if (afford != Result::ok) return afford;
  pay(game, cost, "ev.pay_up", kindField(building->kind));
  building->level = oldLevel + 1;
  building->xp -= needed;  // the surplus counts towards the next level
  addXp(game, 5 * oldLevel + 5);
  return Result::ok;
}

Result openZone(Game& game, int zx, int zy) {
  // Zones form a 4 by 4 grid stored row by row, so zone (2, 1) is index 6. The range tests must
  // stand before the lookup, and a zone that is already open is refused as invalid.
  if (zx < 0 || zx > 3 || zy < 0 || zy > 3 || game.zoneOpen[zy * 4 + zx] != 0) return Result::invalid;
  // Land is bought outwards from what is already open, never as an island of its own.
  if (!zoneAdjacent(game, zx, zy)) return Result::locked;
  const Cost cost = zoneCost(game, zx, zy);
  const Result afford = affordCheck(game, cost);
  if (afford != Result::ok) return afford;
  pay(game, cost, "ev.pay_zone", std::string());
  game.zoneOpen[zy * 4 + zx] = 1;
  addXp(game, 20);
  return Result::ok;
}

}  // namespace core
