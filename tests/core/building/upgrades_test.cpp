/*
 * Checks what the player can enlarge for coins, goods and building experience: the warehouse,
 * storage sheds, houses, workshops and land zones. Successful upgrades are read back from several
 * sides, among them the new level, the purse, the stock, the experience gained and the logged
 * event. Refused ones must leave the fingerprint of the game as it was. Houses, workshops and
 * zones share one table of shortages: exactFunds first gives the game precisely the price, then a
 * row of the table takes something away or locks it.
 */
#include "core/building/upgrades.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/island/builders.h"
#include "core/economy/economy.h"
#include "core/island/queries.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using buildtest::fingerprint;
using buildtest::give;
using buildtest::grassIsland;
using buildtest::kNow;
using buildtest::stock;
using core::Item;
using core::Kind;
using core::Result;

// Reads the price back from the economy's books and not from the purse, so a payment entered under
// another category is noticed even when the coins are right.
int upgradeSpending(const core::Game& game) {
  return static_cast<int>(core::ecoSum(game, kNow, 1).spending[int(core::EcoCat::Upgrades)]);
}

// Returns the id and not the pointer, because adding another building may move those already
// there. Tests with several buildings pass separate spots so that they do not overlap.
int addAt(core::Game& game, Kind kind, int x = 0, int y = 0) { return core::addBuilding(game, kind, x, y)->id; }

// ---- Warehouse ----

TEST(UpgradeWarehouse, PriceAndLookLevel) {
  // The price is 150 coins times the level before the upgrade, so going from 3 to 4 costs 450.
  struct Case {
    int from;
    int price;
    int look;  // of the warehouse model after the upgrade
  };
  // The look follows the new warehouse level in steps and stops at 3: levels 8 and 10 share it.
  const Case cases[] = {{1, 150, 1}, {3, 450, 2}, {7, 1050, 3}, {9, 1350, 3}};
  for (const Case& c : cases) {
    core::Game game = grassIsland();
    game.warehouseLevel = c.from;
    const int store = addAt(game, Kind::warehouse);
    ASSERT_EQ(core::upgradeWarehouse(game), Result::ok) << c.from;
    EXPECT_EQ(game.warehouseLevel, c.from + 1);
    EXPECT_EQ(100000 - game.coins, c.price) << c.from;
    EXPECT_EQ(game.building(store)->level, c.look) << c.from;
    EXPECT_EQ(upgradeSpending(game), c.price);
    EXPECT_EQ(game.xp, 5);
    // Guards the index below, and also shows that one upgrade logs one event only.
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0].key, "ev.pay_up");
    // The list of goods after the last separator is empty, since a warehouse upgrade costs coins
    // alone.
    EXPECT_EQ(game.events[0].args, "k:warehouse\x1F" + std::to_string(c.price) + "\x1FL:");
  }
}

TEST(UpgradeWarehouse, ShortOfCoins) {
  core::Game game = grassIsland();
  // One coin below the 150 that the first upgrade costs.
  game.coins = 149;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::upgradeWarehouse(game), Result::no_coins);
  EXPECT_EQ(fingerprint(game), before);
}

// Levels from a damaged save: the price stops at the top of the purse's range
// and the top level is not raised past the int range.
TEST(UpgradeWarehouse, ALevelNearTheTopNeitherWrapsThePriceNorTheLevel) {
  core::Game game = grassIsland();
  game.coins = INT_MAX;
  // INT_MAX / 150 + 1 is 14316558, and times 150 that is 2147483700, just 53 above INT_MAX. It is
  // the lowest level whose price no longer fits in an int.
  game.warehouseLevel = INT_MAX / 150 + 1;
  EXPECT_EQ(core::warehouseUpgradeCost(game).coins, INT_MAX);
  game.warehouseLevel = INT_MAX;
  EXPECT_EQ(core::warehouseUpgradeCost(game).coins, INT_MAX);
  const std::string before = fingerprint(game);
  // The purse could pay the capped price, so only the level itself stands in the way, and no coins
  // may be taken.
  EXPECT_EQ(core::upgradeWarehouse(game), Result::max_reached);
  EXPECT_EQ(fingerprint(game), before);
  // The last step that is still possible: the purse holds exactly the capped price and ends at 0.
  game.warehouseLevel = INT_MAX - 1;
  EXPECT_EQ(core::upgradeWarehouse(game), Result::ok);
  EXPECT_EQ(game.warehouseLevel, INT_MAX);
  EXPECT_EQ(game.coins, 0);
}

// ---- Storage shed ----

TEST(UpgradeDepot, LevelsZeroAndOneBothReachTwo) {
  // Level 0 is treated as level 1, in the price of 200 as well as in the level reached.
  for (int level : {0, 1}) {
    core::Game game = grassIsland();
    const int depot = addAt(game, Kind::depot);
    game.building(depot)->level = level;
    EXPECT_EQ(core::depotUpgradeCost(*game.building(depot)).coins, 200);
    ASSERT_EQ(core::upgradeDepot(game, depot), Result::ok);
    EXPECT_EQ(game.building(depot)->level, 2);
    EXPECT_EQ(game.coins, 100000 - 200);
    EXPECT_EQ(game.xp, 3);
    // The literal is split after the separator because a hex escape takes in every hex digit that
    // follows; written in one piece, the 200 would become part of the character.
    EXPECT_EQ(game.events.back().args, "k:depot\x1F" "200\x1FL:");
  }
  core::Game game = grassIsland();
  const int depot = addAt(game, Kind::depot);
  // From level 4 the price is 200 x 4 = 800 coins.
  game.building(depot)->level = 4;
  ASSERT_EQ(core::upgradeDepot(game, depot), Result::ok);
  EXPECT_EQ(game.building(depot)->level, 5);
  EXPECT_EQ(game.coins, 100000 - 800);
}

TEST(UpgradeDepot, Refusals) {
  core::Game game = grassIsland();
  const int bakery = addAt(game, Kind::bakery);
  const int unbuilt = addAt(game, Kind::depot, 5, 5);
  game.building(unbuilt)->buildEnd = kNow + 60;
  const int poor = addAt(game, Kind::depot, 10, 10);
  game.building(poor)->level = 3;
  // One coin short of the 200 x 3 = 600 that the level 3 shed costs. The other three calls are
  // turned down for reasons of the building, whatever the purse holds.
  game.coins = 599;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::upgradeDepot(game, 999), Result::invalid);
  EXPECT_EQ(core::upgradeDepot(game, bakery), Result::invalid);
  EXPECT_EQ(core::upgradeDepot(game, unbuilt), Result::not_ready);
  EXPECT_EQ(core::upgradeDepot(game, poor), Result::no_coins);
  EXPECT_EQ(fingerprint(game), before);
}

// ---- Houses ----

TEST(UpgradeHouse, ACottageAtLevelTwo) {
  core::Game game = grassIsland();
  const int cottage = addAt(game, Kind::cottage);
  game.building(cottage)->level = 2;
  game.building(cottage)->buildEnd = kNow + 60;  // construction does not matter here
  give(game, Item::plank, 4);
  // One brick more than the price, so the brick left over shows that exactly two were taken.
  give(game, Item::brick, 3);
  ASSERT_EQ(core::upgradeHouse(game, cottage), Result::ok);
  EXPECT_EQ(game.building(cottage)->level, 3);
  EXPECT_EQ(game.coins, 100000 - 240);  // 120 x 2
  EXPECT_EQ(stock(game, Item::plank), 0);
  EXPECT_EQ(stock(game, Item::brick), 1);
  EXPECT_EQ(game.xp, 18);  // 6 x 2 + 6
  EXPECT_EQ(upgradeSpending(game), 240);
  EXPECT_EQ(game.events.back().key, "ev.pay_up");
  EXPECT_EQ(game.events.back().args, "k:cottage\x1F" "240\x1FL:plank=4,brick=2");
}

// One way to fall short of a price. The prepare step must run after exactFunds, because it takes
// single units off amounts that are then exactly enough.
struct MoneyCase {
  const char* name;
  void (*prepare)(core::Game&);
  Result expected;
};

// Coins first, then planks, bricks, locks: a player short of coins learns
// nothing about the goods. Each case starts with exactly enough of everything.
const MoneyCase kMoneyCases[] = {
    {"coins short, goods short too", [](core::Game& g) { g.coins -= 1; g.inventory.fill(0); }, Result::no_coins},
    {"planks short", [](core::Game& g) { g.inventory[int(Item::plank)] -= 1; }, Result::no_material},
    {"bricks short", [](core::Game& g) { g.inventory[int(Item::brick)] -= 1; }, Result::no_material},
    {"bricks short and planks locked",
     [](core::Game& g) { g.inventory[int(Item::brick)] -= 1; g.locked[int(Item::plank)] = 1; },
     Result::no_material},
    {"planks locked", [](core::Game& g) { g.locked[int(Item::plank)] = 1; }, Result::item_locked},
    {"bricks locked", [](core::Game& g) { g.locked[int(Item::brick)] = 1; }, Result::item_locked},
};

// Empties the stock before adding the price, so goods the island already had cannot hide a
// shortage. The cost must be worked out beforehand, from the state the upgrade will see.
void exactFunds(core::Game& game, const core::Cost& cost) {
  game.coins = cost.coins;
  game.inventory.fill(0);
  give(game, cost.item1, cost.qty1);
  give(game, cost.item2, cost.qty2);
}

TEST(UpgradeHouse, Refusals) {
  for (const MoneyCase& c : kMoneyCases) {
    core::Game game = grassIsland();
    // A fresh house for each row, as the rows change the purse, the stock and the locks.
    const int villa = addAt(game, Kind::villa);
    exactFunds(game, core::houseUpgradeCost(*game.building(villa)));
    c.prepare(game);
    const std::string before = fingerprint(game);
    EXPECT_EQ(core::upgradeHouse(game, villa), c.expected) << c.name;
    EXPECT_EQ(fingerprint(game), before) << c.name;
  }
  // Here goods are plentiful, so the refusals come from the building: an unknown id, a kind that
  // is not a house, and a damaged one.
  core::Game game = grassIsland();
  give(game, Item::plank, 100);
  give(game, Item::brick, 100);
  const int bakery = addAt(game, Kind::bakery);
  const int burnt = addAt(game, Kind::cottage, 5, 5);
  game.building(burnt)->damage = 1;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::upgradeHouse(game, 999), Result::invalid);
  EXPECT_EQ(core::upgradeHouse(game, bakery), Result::invalid);
  EXPECT_EQ(core::upgradeHouse(game, burnt), Result::blocked);
  EXPECT_EQ(fingerprint(game), before);
}

// ---- Workshops and animals ----

TEST(UpgradeBuilding, NeedsBuildingExperienceAndKeepsTheSurplus) {
  // The price scales with the level: at level 5 it is 5 x 100 coins, 5 x 2 planks and 5 bricks.
  // The stock given below matches it exactly and ends at 0.
  core::Game game = grassIsland();
  const int mill = addAt(game, Kind::feedmill);  // price 80, so the 100 floor applies
  core::Building& building = *game.building(mill);
  building.level = 5;
  // One point below the 36 that level 5 asks for; with goods and coins in place, the refusal can
  // only be about experience.
  building.xp = 35;
  give(game, Item::plank, 10);
  give(game, Item::brick, 5);
  EXPECT_EQ(core::upgradeBuilding(game, mill), Result::not_ready);  // level 5 needs 36
  game.building(mill)->xp = 40;
  ASSERT_EQ(core::upgradeBuilding(game, mill), Result::ok);
  EXPECT_EQ(game.building(mill)->level, 6);
  // The upgrade uses up 36 of the 40 points, and the other 4 count towards the next level.
  EXPECT_EQ(game.building(mill)->xp, 4);
  EXPECT_EQ(game.coins, 100000 - 500);
  EXPECT_EQ(stock(game, Item::plank), 0);
  EXPECT_EQ(stock(game, Item::brick), 0);
  EXPECT_EQ(game.xp, 30);  // 5 x 5 + 5
  EXPECT_EQ(game.events.back().args, "k:feedmill\x1F" "500\x1FL:plank=10,brick=5");
  EXPECT_EQ(core::buildingXpNeeded(6), 48);  // int(42 x 1.15)
  // Priced at the new level 6: 6 x 100 coins, 6 x 2 planks and 6 bricks.
  const core::Cost next = core::buildingUpgradeCost(*game.building(mill));
  EXPECT_EQ(next.coins, 600);
  EXPECT_EQ(next.qty1, 12);
  EXPECT_EQ(next.qty2, 6);
}

TEST(UpgradeBuilding, Refusals) {
  for (const MoneyCase& c : kMoneyCases) {
    core::Game game = grassIsland();
    const int barn = addAt(game, Kind::cowbarn);
    // Enough experience for the first upgrade; with less, the answer could be not_ready instead of
    // the shortage the row is about.
    game.building(barn)->xp = 12;
    exactFunds(game, core::buildingUpgradeCost(*game.building(barn)));
    c.prepare(game);
    const std::string before = fingerprint(game);
    EXPECT_EQ(core::upgradeBuilding(game, barn), c.expected) << c.name;
    EXPECT_EQ(fingerprint(game), before) << c.name;
  }
  core::Game game = grassIsland();
  const int depot = addAt(game, Kind::depot);
  const int outfitter = addAt(game, Kind::outfitter, 5, 0);
  const int house = addAt(game, Kind::cottage, 10, 0);
  const int school = addAt(game, Kind::school, 15, 0);
  const int top = addAt(game, Kind::bakery, 20, 0);
  // Puts the bakery at the top level, with so much experience that a lack of it cannot be the
  // reason for the refusal.
  game.building(top)->level = 100000;
  game.building(top)->xp = 2000000000;
  // These kinds are not upgraded through this call. The ample experience makes sure they are
  // refused for their kind and not for missing points.
  for (int id : {depot, outfitter, house, school}) game.building(id)->xp = 1000;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::upgradeBuilding(game, 999), Result::invalid);
  EXPECT_EQ(core::upgradeBuilding(game, depot), Result::invalid);
  EXPECT_EQ(core::upgradeBuilding(game, outfitter), Result::invalid);
  EXPECT_EQ(core::upgradeBuilding(game, house), Result::invalid);
  EXPECT_EQ(core::upgradeBuilding(game, school), Result::invalid);
  EXPECT_EQ(core::upgradeBuilding(game, top), Result::max_reached);
  EXPECT_EQ(fingerprint(game), before);
}

// ---- Land zones ----

TEST(OpenZone, PricesFollowTheZonesOpen) {
  struct Case {
    int open;
    int coins, planks, bricks;
  };
  // The price stays flat while 1 to 6 zones are open and climbs from the seventh on, so the rows
  // sit on both sides of that step.
  const Case cases[] = {{1, 850, 4, 3}, {6, 850, 4, 3}, {7, 2200, 6, 5}, {8, 4050, 8, 7}};
  for (const Case& c : cases) {
    core::Game game = grassIsland();
    game.zoneOpen.fill(0);
    for (int zone = 0; zone < c.open; ++zone) game.zoneOpen[zone] = 1;  // row by row from the corner
    give(game, Item::plank, 50);
    give(game, Item::brick, 50);
    // Zones are numbered four to a row. With 7 open the target is zone 7 at (3, 1), next to the
    // open (2, 1); with 8 open it is (0, 2), just below the open (0, 1).
    const int target = c.open;  // the next zone in that order has an open neighbour
    ASSERT_EQ(core::openZone(game, target % 4, target / 4), Result::ok) << c.open;
    EXPECT_EQ(game.zoneOpen[target], 1);
    EXPECT_EQ(100000 - game.coins, c.coins) << c.open;
    EXPECT_EQ(50 - stock(game, Item::plank), c.planks);
    EXPECT_EQ(50 - stock(game, Item::brick), c.bricks);
    EXPECT_EQ(game.xp, 20);
    EXPECT_EQ(upgradeSpending(game), c.coins);
    EXPECT_EQ(game.events.back().key, "ev.pay_zone");
    EXPECT_EQ(game.events.back().args, std::to_string(c.coins) + "\x1FL:plank=" + std::to_string(c.planks) +
                                           ",brick=" + std::to_string(c.bricks));
  }
}

TEST(OpenZone, Refusals) {
  core::Game game = grassIsland();
  game.zoneOpen.fill(0);
  // The index is y x 4 + x, so (1, 1) is 1 x 4 + 1 = 5.
  game.zoneOpen[5] = 1;  // zone (1, 1)
  give(game, Item::plank, 50);
  give(game, Item::brick, 50);
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::openZone(game, 1, 1), Result::invalid);   // already open
  EXPECT_EQ(core::openZone(game, 4, 0), Result::invalid);   // off the map
  EXPECT_EQ(core::openZone(game, 0, -1), Result::invalid);
  EXPECT_EQ(core::openZone(game, 0, 0), Result::locked);    // corner: both neighbours closed
  EXPECT_EQ(core::openZone(game, 2, 2), Result::locked);    // only diagonal to the open zone
  EXPECT_EQ(fingerprint(game), before);
  for (const MoneyCase& c : kMoneyCases) {
    core::Game poor = grassIsland();
    poor.zoneOpen.fill(0);
    poor.zoneOpen[0] = 1;
    // Priced only after the zones are set, because the cost depends on how many are open.
    exactFunds(poor, core::zoneCost(poor, 1, 0));
    c.prepare(poor);
    const std::string state = fingerprint(poor);
    EXPECT_EQ(core::openZone(poor, 1, 0), c.expected) << c.name;
    EXPECT_EQ(fingerprint(poor), state) << c.name;
  }
}

}  // namespace
