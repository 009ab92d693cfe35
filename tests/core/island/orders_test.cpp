/*
 * Checks the life of an order: which goods the island can make, how newOrder rolls lines,
 * quantities and reward from them, and what delivering or dropping does to stock, coins and the
 * slot. The rolling tests set game.rng themselves, so each run sees the same orders, and they
 * either replay the draws or gather the extremes over many rolls. The delivery tests begin with
 * gameWithOrder() and use expectUnchanged() to show that a refused command left the compared
 * members alone.
 */
#include "core/island/orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/island/queries.h"
#include "core/model/random.h"

namespace {

using core::Item;
using core::Kind;
using core::Result;

constexpr double kNow = 1.7e9;

// Sets the level directly and puts the buildings in a row, four tiles apart. Nothing asks
// canPlace, so ground and zones play no part; there are no villagers either, which matters for the
// joy bonus.
core::Game islandWith(std::initializer_list<Kind> kinds, int level) {
  core::Game game;
  game.level = level;
  int x = 2;
  for (Kind kind : kinds) {
    core::addBuilding(game, kind, x, 2);
    x += 4;
  }
  return game;
}

// Follows the table pointer without a check, so the id must be a good the item table knows.
int priceOf(Item id) { return core::item(id)->price; }

// What a failed command must leave alone.
void expectUnchanged(const core::Game& before, const core::Game& after) {
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.earned, before.earned);
  EXPECT_EQ(after.xp, before.xp);
  EXPECT_EQ(after.inventory, before.inventory);
  EXPECT_EQ(after.stats, before.stats);
  // A refused command must not move the game clock either.
  EXPECT_EQ(after.lastTick, before.lastTick);
  EXPECT_EQ(after.events.size(), before.events.size());
  // Equal states show that the refusal drew no random number, which would change later orders.
  EXPECT_EQ(after.rng, before.rng);
  // Lines are compared by count only, so a changed item or quantity inside a line would pass
  // unnoticed.
  for (int slot = 0; slot < core::kOrderSlots; ++slot) {
    EXPECT_EQ(after.orders[slot].lines.size(), before.orders[slot].lines.size());
    EXPECT_EQ(after.orders[slot].time, before.orders[slot].time);
    EXPECT_EQ(after.orders[slot].coins, before.orders[slot].coins);
  }
}

// ---- What the island can make ----

TEST(Producible, ByBuildingsAndLevel) {
  using enum Item;
  // The goods are compared as a list, so their order counts as well as their presence.
  struct Case {
    const char* what;
    std::vector<Kind> kinds;
    int level;
    std::vector<Item> goods;
  };
  // Levels 6 and 7 show what table order means: bellpepper arrives at level 7 but stands before
  // apple, which was there already, and pear follows it.
  const std::vector<Case> cases = {
      {"nothing standing", {}, 20, {}},
      {"a field at level 1: the level-1 crops", {Kind::field}, 1, {wheat}},
      // Fruits count with the field crops, in crop table order.
      {"a field at level 6", {Kind::field}, 6, {wheat, corn, carrot, potato, sugarcane, cucumber, apple}},
      {"feed is never ordered", {Kind::feedmill}, 20, {}},
      {"boats are never ordered", {Kind::shipyard}, 20, {}},
      {"clothes are not, the weaver's goods are", {Kind::weaver}, 12, {cloth, yarn, sweater}},
      {"locked recipes wait for the level", {Kind::weaver}, 9, {}},
      {"each good once", {Kind::sawmill}, 6, {plank}},
      {"crops first, then recipes in table order",
       {Kind::bakery, Kind::field},
       7,
       {wheat, corn, carrot, potato, sugarcane, cucumber, bellpepper, apple, pear, bread, applepie}},
      {"the smithy makes only clothes", {Kind::smithy}, 20, {}},
  };
  for (const Case& c : cases) {
    core::Game game;
    game.level = c.level;
    // The buildings may share one tile, since the cases differ only in kinds and level.
    for (Kind kind : c.kinds) core::addBuilding(game, kind, 0, 0);
    EXPECT_EQ(core::producible(game), c.goods) << c.what;
  }
}

TEST(Producible, BuildingsUnderConstructionCount) {
  core::Game game = islandWith({Kind::windmill}, 4);
  // A buildEnd other than 0 marks a building as under construction; its goods can be ordered
  // already.
  game.buildings[0].buildEnd = kNow + 300;
  EXPECT_EQ(core::producible(game), std::vector<Item>{Item::flour});
}

// ---- Rolling an order ----

TEST(NewOrder, NothingToMakeAsksForWheatInThisDrawOrder) {
  core::Game game;
  game.rng = 0xABCDEF12345ull;
  game.orders[2].lines.push_back({Item::cake, 5});  // whatever was there goes
  // A copy of the state, advanced by hand. rndStep moves it on and returns the draw, so this
  // replays newOrder in the order look, line count, good, quantity. Moving or saving a draw in
  // newOrder breaks the test even if the order still looks right.
  uint64_t expected = game.rng;
  const uint32_t look = core::rndStep(expected);
  core::rndStep(expected);  // number of lines, cut to the one good there is
  core::rndStep(expected);  // the good
  const uint32_t quantity = core::rndStep(expected);
  core::newOrder(game, game.orders[2], kNow);
  const core::Order& order = game.orders[2];
  EXPECT_EQ(game.rng, expected);  // exactly four draws
  EXPECT_EQ(order.look, static_cast<int>(look & 15));
  EXPECT_EQ(order.time, kNow);
  ASSERT_EQ(order.lines.size(), 1u);
  EXPECT_EQ(order.lines[0].item, Item::wheat);
  // Wheat costs 2: a cheap good comes in 2 to level / 2 + 3 units.
  EXPECT_EQ(order.lines[0].quantity, static_cast<int>(quantity % 2 + 2));
  // Worked through: 2 units are worth 4, so 5.4 rounds to 5, plus 1 for the level makes 6 coins; 3
  // units are worth 6, so 8.1 rounds to 8, which makes 9.
  const int value = 2 * order.lines[0].quantity;
  EXPECT_EQ(order.coins, static_cast<int>(std::round(1.35 * value)) + 1);
  EXPECT_EQ(order.xp, order.lines[0].quantity * 1 + 2);
}

TEST(NewOrder, LineCountsAndQuantitiesByLevel) {
  struct Case {
    int level;
    int maxLines;
  };
  // Level 2 already offers three goods (wheat, corn, eggs), so the cap of two lines shows.
  for (const Case c : {Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{12, 3}}) {
    SCOPED_TRACE(c.level);
    // Many goods to choose from, cheap, middling and dear.
    core::Game game = islandWith({Kind::field, Kind::chickencoop, Kind::lumberjack, Kind::sawmill, Kind::windmill,
                                  Kind::dairy, Kind::bakery, Kind::weaver},
                                 c.level);
    // Set once before the loop: each round continues from the state the last one left, so the 400
    // orders differ but are the same in every run.
    game.rng = 99;
    int fewest = 99, most = 0;
    for (int round = 0; round < 400; ++round) {
      core::Order order;
      core::newOrder(game, order, kNow);
      const int lines = static_cast<int>(order.lines.size());
      fewest = std::min(fewest, lines);
      most = std::max(most, lines);
      for (std::size_t i = 0; i < order.lines.size(); ++i) {
        const core::OrderLine& line = order.lines[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(order.lines[j].item, line.item);  // distinct goods
        const int price = priceOf(line.item);
        // Three price bands: from 60 up 1 to 2 units, from 20 to 59 1 to 3, below 20 from 2 to
        // level / 2 + 3. With integer division that top is 4 at level 3, 6 at level 7 and 9 at
        // level 12.
        int low = 1, high = 3;
        if (price >= 60) {
          high = 2;
        } else if (price < 20) {
          low = 2;
          high = c.level / 2 + 3;
        }
        EXPECT_GE(line.quantity, low) << core::item(line.item)->key;
        EXPECT_LE(line.quantity, high) << core::item(line.item)->key;
      }
    }
    // Both ends must be reached, not merely respected, so a cap that is too tight fails too.
    EXPECT_EQ(fewest, 1);
    EXPECT_EQ(most, c.maxLines);
  }
}

TEST(NewOrder, CheapGoodsAtLevelSevenComeInTwoToSix) {
  core::Game game = islandWith({Kind::windmill}, 7);  // flour costs 10
  game.rng = 5;
  int fewest = 99, most = 0;
  // Enough rolls to meet both ends of the range, whose top is 7 / 2 + 3 = 6.
  for (int round = 0; round < 300; ++round) {
    core::Order order;
    core::newOrder(game, order, kNow);
    for (const core::OrderLine& line : order.lines)
      if (line.item == Item::flour) {
        fewest = std::min(fewest, line.quantity);
        most = std::max(most, line.quantity);
      }
  }
  EXPECT_EQ(fewest, 2);
  EXPECT_EQ(most, 6);
}

// Finds a generator state whose order is 3 bricks and 4 stones (24 x 3 + 7 x 4 = 100).
bool rollValueHundred(core::Game& game, core::Order& order) {
  // Overwrites game.rng on each try and leaves the order of the last one. With bricks at 24 in 1
  // to 3 units, only 3 bricks leave a rest that stone at 7 can fill: 100 - 72 = 28, which is 4
  // stones.
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    game.rng = seed;
    core::newOrder(game, order, kNow);
    int value = 0;
    for (const core::OrderLine& line : order.lines) value += priceOf(line.item) * line.quantity;
    if (order.lines.size() == 2 && value == 100) return true;
  }
  return false;
}

TEST(NewOrder, RewardOfATwoLineOrderWorthHundred) {
  core::Game game = islandWith({Kind::mason}, 4);  // bricks and stone
  // The first reward is worked out without a bonus, so this must hold before the roll.
  ASSERT_EQ(core::joyOrderBonus(game), 0);
  core::Order order;
  ASSERT_TRUE(rollValueHundred(game, order));
  EXPECT_EQ(order.coins, 139);  // round(1.35 x 100) + level 4
  // Ten trees and nobody living here: the joy bonus reaches its cap of 20 %.
  for (int i = 0; i < 10; ++i) core::addBuilding(game, Kind::tree, 2 + i, 10);
  ASSERT_EQ(core::joyOrderBonus(game), 20);
  // The search starts at seed 1 again, and the order is once more worth 100, so only the bonus
  // changes the reward: 135 becomes 162 before the level is added.
  ASSERT_TRUE(rollValueHundred(game, order));
  EXPECT_EQ(order.coins, 166);  // round(1.35 x 100 x 1.2) + 4
}

// ---- Delivering and dropping ----

core::Game gameWithOrder() {
  // Slot 1 holds the order and the other slots stay empty. There is wheat to spare but exactly
  // enough corn, so a delivery also tests the limit and leaves 2 and 0.
  core::Game game;
  game.coins = 500;
  game.lastTick = kNow - 5;
  core::Order& order = game.orders[1];
  order.lines = {{Item::wheat, 3}, {Item::corn, 2}};
  order.coins = 17;
  order.xp = 9;
  order.time = kNow - 100;
  game.inventory[int(Item::wheat)] = 5;
  game.inventory[int(Item::corn)] = 2;
  return game;
}

TEST(DeliverOrder, PaysTakesTheGoodsAndWaitsTwentySeconds) {
  core::Game game = gameWithOrder();
  ASSERT_EQ(core::deliverOrder(game, 1, kNow), Result::ok);
  EXPECT_EQ(game.inventory[int(Item::wheat)], 2);
  EXPECT_EQ(game.inventory[int(Item::corn)], 0);
  EXPECT_EQ(game.coins, 517);
  EXPECT_EQ(game.earned, 17);
  EXPECT_EQ(game.xp, 9);  // the order's experience, short of level 2 at 31
  EXPECT_EQ(game.level, 1);
  const core::EcoTotals book = core::ecoSum(game, kNow, 1);
  EXPECT_EQ(book.income[int(core::EcoCat::Orders)], 17);
  // The total equals the order income, so nothing else was booked.
  EXPECT_EQ(book.totalIncome, 17);
  EXPECT_EQ(game.stats[int(core::Stat::Orders)], 1);
  EXPECT_EQ(game.lastTick, kNow);
  EXPECT_TRUE(game.orders[1].lines.empty());
  // An emptied slot keeps a time in the future in the member that held the order's own time
  // before.
  EXPECT_EQ(game.orders[1].time, kNow + 20);
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "ev.order_goods");
  // The literal is split on purpose: a hex escape takes in all hex digits that follow, so writing
  // 17 right after it would make one longer escape instead of a separator and a number.
  EXPECT_EQ(game.events[0].args, std::string("L:wheat=3,corn=2\x1F") + "17");
  // The game clock never runs backwards.
  core::Game late = gameWithOrder();
  late.lastTick = kNow + 50;
  ASSERT_EQ(core::deliverOrder(late, 1, kNow), Result::ok);
  EXPECT_EQ(late.lastTick, kNow + 50);
}

TEST(DeliverOrder, RefusalsLeaveTheGameUnchanged) {
  struct Case {
    const char* what;
    int slot;
    // Spoils a fresh game in one way before the command runs; lambdas without captures convert to
    // this pointer type.
    void (*damage)(core::Game&);
    Result result;
  };
  const Case cases[] = {
      {"slot below 0", -1, [](core::Game&) {}, Result::invalid},
      {"slot past 5", 6, [](core::Game&) {}, Result::invalid},
      {"an empty slot", 0, [](core::Game&) {}, Result::invalid},
      {"an unknown good", 1, [](core::Game& g) { g.orders[1].lines[0].item = static_cast<Item>(200); },
       Result::invalid},
      {"a quantity below one", 1, [](core::Game& g) { g.orders[1].lines[1].quantity = -4; }, Result::invalid},
      {"too few units", 1, [](core::Game& g) { g.inventory[int(Item::corn)] = 1; }, Result::no_material},
      {"a locked good", 1, [](core::Game& g) { g.locked[int(Item::wheat)] = 1; }, Result::item_locked},
      {"short comes before locked", 1,
       [](core::Game& g) {
         // The locked good is in the first line and the short one in the second, yet the shortage
         // is reported. The stock of all lines must therefore be checked before any lock.
         g.locked[int(Item::wheat)] = 1;
         g.inventory[int(Item::corn)] = 0;
       },
       Result::no_material},
  };
  for (const Case& c : cases) {
    core::Game game = gameWithOrder();
    c.damage(game);
    // Copied after the damage, so the comparison looks only at what the refused command did.
    const core::Game before = game;
    EXPECT_EQ(core::deliverOrder(game, c.slot, kNow), c.result) << c.what;
    expectUnchanged(before, game);
  }
}

TEST(DropOrder, EmptiesTheSlotForTwoMinutesUnpaid) {
  core::Game game = gameWithOrder();
  ASSERT_EQ(core::dropOrder(game, 1, kNow), Result::ok);
  EXPECT_TRUE(game.orders[1].lines.empty());
  // A dropped order keeps the slot waiting for 120 seconds, six times as long as a delivered one.
  EXPECT_EQ(game.orders[1].time, kNow + 120);
  EXPECT_EQ(game.coins, 500);
  EXPECT_EQ(game.inventory[int(Item::wheat)], 5);
  EXPECT_TRUE(game.events.empty());
  // Slots outside 0 to 5 and empty slots are refused alike. Dropping slot 1 a second time must not
  // start its wait anew, which the comparison of times would show.
  for (int slot : {-1, 6, 1, 0}) {  // slot 1 is empty now
    const core::Game before = game;
    EXPECT_EQ(core::dropOrder(game, slot, kNow + 1), Result::invalid) << slot;
    expectUnchanged(before, game);
  }
}

}  // namespace
