/*
 * Exercises the supply ship's cycle and the commands that sell, discard or lock stored goods.
 * tickShip docks a ship once shipBack is reached, drawing its crates and setting shipState to 1
 * and shipTime2 as the deadline. fillCrate then loads crates one by one, and the ship leaves
 * either unpaid at the deadline or paid through sendShip; both ways empty the crates and set a new
 * shipBack. Refusal tests compare a fingerprint taken just before the command with one taken after
 * it, so a partial change shows up. Tests of random content replay the generator beside the game,
 * which makes the number and order of draws part of what is checked.
 */
#include "core/trade/supply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/economy/economy.h"
#include "core/economy/market.h"
#include "core/building/buildcmds.h"
#include "core/building/production.h"
#include "core/building/upgrades.h"
#include "core/island/newgame.h"
#include "core/island/orders.h"
#include "core/life/wishes.h"
#include "core/model/random.h"
#include "core/work/tick.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addWorkshop;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::kNow;
using buildtest::lastEvent;
using buildtest::stock;
using buildtest::workIsland;

// An island at level 3 with nothing producible: every crate asks for wheat.
Game harbourIsland() {
  Game game = workIsland();
  game.level = 3;
  // The return time is already reached, so the first tickShip at kNow docks a ship.
  game.shipBack = kNow;
  return game;
}

// A docked ship with six crates of two wheat each.
Game dockedIsland() {
  Game game = harbourIsland();
  game.shipState = 1;
  // The deadline lies two hours after kNow, the same stay that a ship docked by tickShip at kNow
  // gets.
  game.shipTime2 = kNow + 7200;
  // Pay and xp match the cargo: 12 wheat at price 2 are worth 24, 1.6 x 24 = 38.4 rounds to 38
  // coins, and the xp is 2 x (24 / 2) = 24.
  game.shipCoins = 38;
  game.shipXp = 24;
  for (int index = 0; index < kShipCrates; ++index) game.shipCrates.push_back({Item::wheat, 2, 0});
  return game;
}

// ---- Arrival and departure ----

TEST(SupplyShip, SixCratesOfWheatWhenTheIslandMakesNothing) {
  Game game = harbourIsland();
  game.rng = 2026;
  // The probe starts from the same state as the game's generator and takes the draws in the
  // expected order, good first and then quantity, for each crate. Swapping the two draws, or
  // skipping the draw for the good because there is one candidate, would change the quantities or
  // the final state.
  uint64_t probe = 2026;
  int value = 0;
  int expected[kShipCrates];
  for (int& quantity : expected) {
    rndStep(probe);                                    // the good: wheat, the only one
    quantity = static_cast<int>(rndStep(probe) & 3u) + 3;  // wheat (2) is cheap: 3 to 6
    value += 2 * quantity;
  }
  tickShip(game, kNow);
  ASSERT_EQ(game.shipCrates.size(), 6u);
  for (int index = 0; index < kShipCrates; ++index) {
    EXPECT_EQ(game.shipCrates[index].item, Item::wheat);
    EXPECT_EQ(game.shipCrates[index].quantity, expected[index]);
    EXPECT_EQ(game.shipCrates[index].filled, 0);
  }
  // Six crates of 3 to 6 wheat hold 18 to 36 units, worth 36 to 72 at price 2.
  EXPECT_GE(value, 36);
  EXPECT_LE(value, 72);
  EXPECT_EQ(game.shipCoins, static_cast<int>(std::llround(1.6 * value)));
  EXPECT_EQ(game.shipXp, 2 * (value / 2)) << "wheat gives 1 xp per unit: twice the units";
  EXPECT_EQ(game.shipState, 1);
  EXPECT_EQ(game.shipTime2, kNow + 7200);
  // Equal states mean that docking used exactly the twelve replayed draws; the pay, the xp and the
  // deadline take none.
  EXPECT_EQ(game.rng, probe);
}

// The quantity depends on the price: from 60 up a crate asks for one unit and no quantity is
// drawn, while the cheaper goods here come in twos or threes at the cost of one more draw. The
// test counts the crates below 60 and checks the generator against that count.
TEST(SupplyShip, DearGoodsComeOneToACrateWithoutADraw) {
  Game game = harbourIsland();
  game.level = 50;
  addWorkshop(game, Kind::dairy);  // cream (32), butter (50), cheese (60)
  const std::vector<Item> goods = producible(game);
  game.rng = 55;
  tickShip(game, kNow);
  ASSERT_EQ(game.shipCrates.size(), 6u);
  int quantityDraws = 0;
  for (const Crate& crate : game.shipCrates) {
    const int price = item(crate.item)->price;
    if (price >= 60) {
      EXPECT_EQ(crate.quantity, 1);
    } else {
      EXPECT_TRUE(crate.quantity == 2 || crate.quantity == 3) << "between 20 and 60: two or three";
      ++quantityDraws;
    }
  }
  uint64_t probe = 55;
  // Only the number of steps matters here, not their order. With four cheese and two butter
  // crates, for example, the state must be 6 + 2 = 8 steps past the seed.
  for (int draw = 0; draw < kShipCrates + quantityDraws; ++draw) rndStep(probe);
  EXPECT_EQ(game.rng, probe) << "one draw per good, one per quantity below 60";
}

// Both time limits are inclusive, so each is checked one second before and exactly on it: the ship
// stays at 7199 and leaves at 7200, and the next is absent at 7799 and docks at 7800.
TEST(SupplyShip, AnUnfilledShipLeavesAfterTwoHoursAndTheNextComesTenMinutesLater) {
  Game game = dockedIsland();
  // Kept to show that a departure draws nothing; the next cargo is drawn when the next ship docks.
  const uint64_t rng = game.rng;
  tickShip(game, kNow + 7199);
  EXPECT_EQ(game.shipState, 1);
  tickShip(game, kNow + 7200);
  EXPECT_EQ(game.shipState, 0);
  EXPECT_TRUE(game.shipCrates.empty());
  EXPECT_EQ(game.shipBack, kNow + 7800);
  EXPECT_EQ(game.rng, rng);
  // dockedIsland leaves the coins as workIsland set them, so a fresh workIsland gives the starting
  // sum.
  EXPECT_EQ(game.coins, workIsland().coins) << "nothing is paid";
  tickShip(game, kNow + 7799);
  EXPECT_EQ(game.shipState, 0);
  tickShip(game, kNow + 7800);
  EXPECT_EQ(game.shipState, 1);
}

// The level gate is tested through tick. The time of 8000 is past the 7200 deadline, so a ship
// that is still docked shows that the ship's step did not run.
TEST(SupplyShip, TheTickRunsTheShipFromLevelThreeOnly) {
  Game game = dockedIsland();
  game.level = 2;
  tick(game, kNow + 8000);
  EXPECT_EQ(game.shipState, 1) << "below level 3 even a docked ship waits";
  game.level = 3;
  tick(game, kNow + 8001);
  EXPECT_EQ(game.shipState, 0);

  // State 2 is neither away nor docked. The time lies far beyond both the return time and the
  // deadline, so a branch that took it for either state would change the state or draw a cargo.
  Game odd = dockedIsland();
  odd.shipState = 2;
  const uint64_t rng = odd.rng;
  tickShip(odd, kNow + 99999);
  EXPECT_EQ(odd.shipState, 2) << "an unknown state is left alone";
  EXPECT_EQ(odd.rng, rng);
}

// ---- Crates and sending ----

TEST(SupplyCrates, EveryRefusalLeavesTheGameAsItWas) {
  struct Case {
    const char* why;
    int crate;
    // Applied after the island is stocked, so a case can take back what the setup gave. The
    // lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*spoil)(Game& game);
    Result result;
  };
  // Each case spoils one thing on an island where filling would otherwise succeed. Slot 0 of
  // inventory and locked belongs to wheat: one unit is short of the two a crate needs, while the
  // locked case keeps all five and so fails on the lock alone.
  const Case cases[] = {
      {"a negative index", -1, [](Game&) {}, Result::invalid},
      {"past the last crate", 6, [](Game&) {}, Result::invalid},
      {"no ship docked", 0, [](Game& game) { game.shipState = 0; }, Result::invalid},
      {"already filled", 2, [](Game& game) { game.shipCrates[2].filled = 1; }, Result::invalid},
      {"short of the good", 0, [](Game& game) { game.inventory[0] = 1; }, Result::no_material},
      {"the good is locked", 0, [](Game& game) { game.locked[0] = 1; }, Result::item_locked},
      {"a damaged crate of nothing", 1, [](Game& game) { game.shipCrates[1].quantity = 0; }, Result::invalid},
  };
  for (const Case& c : cases) {
    Game game = dockedIsland();
    give(game, Item::wheat, 5);
    c.spoil(game);
    // Taken after the spoiling, so that the comparison covers what fillCrate does and not the
    // setup.
    const std::string before = fingerprint(game);
    EXPECT_EQ(fillCrate(game, c.crate), c.result) << c.why;
    EXPECT_EQ(fingerprint(game), before) << c.why;
  }
}

TEST(SupplyCrates, AFilledCrateTakesItsGoodsAndGivesOnePoint) {
  Game game = dockedIsland();
  give(game, Item::wheat, 5);
  const int64_t xp = game.xp;
  ASSERT_EQ(fillCrate(game, 3), Result::ok);
  // Five in stock less the crate's two leaves three.
  EXPECT_EQ(stock(game, Item::wheat), 3);
  EXPECT_EQ(game.shipCrates[3].filled, 1);
  EXPECT_EQ(game.xp, xp + 1);
  const Game::Event* loaded = lastEvent(game, "ev.crate");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->args, "L:wheat=2");
}

TEST(SupplyCrates, OnlyAFullShipIsSentOffAndPaid) {
  Game game = dockedIsland();
  // Exactly enough for six crates of two, so the last crate can still be filled after the early
  // send is refused.
  give(game, Item::wheat, 12);
  for (int index = 0; index < 5; ++index) ASSERT_EQ(fillCrate(game, index), Result::ok);
  const std::string before = fingerprint(game);
  EXPECT_EQ(sendShip(game, kNow + 30), Result::not_ready) << "one crate is still open";
  EXPECT_EQ(fingerprint(game), before);

  ASSERT_EQ(fillCrate(game, 5), Result::ok);
  const int coins = game.coins;
  const int64_t xp = game.xp;
  ASSERT_EQ(sendShip(game, kNow + 30), Result::ok);
  EXPECT_EQ(game.coins, coins + 38);
  // The pay counts as earnings, unlike a mere movement of coins, and is also booked under the Ship
  // category below.
  EXPECT_EQ(game.earned, 38);
  EXPECT_EQ(game.xp, xp + 24);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Ships)], 1);
  // sendShip moves the game's clock to the time it is given.
  EXPECT_EQ(game.lastTick, kNow + 30);
  EXPECT_EQ(ecoSum(game, kNow + 30, 1).income[static_cast<int>(EcoCat::Ship)], 38);
  const Game::Event* sent = lastEvent(game, "ev.ship");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->args, "38");
  EXPECT_EQ(game.shipState, 0);
  EXPECT_TRUE(game.shipCrates.empty());
  // Sent at 30, the ship is due back 900 s later, at 930. An unfilled ship that leaves by itself
  // is replaced after 600 s.
  EXPECT_EQ(game.shipBack, kNow + 930);

  EXPECT_EQ(sendShip(game, kNow + 40), Result::invalid) << "no ship docked";
  tickShip(game, kNow + 929);
  EXPECT_EQ(game.shipState, 0);
  tickShip(game, kNow + 930);
  EXPECT_EQ(game.shipState, 1) << "the next ship docks 900 s after sending";
}

TEST(SupplyCrates, ThePayOfAShipNeverWrapsTheCoins) {
  Game game = dockedIsland();
  // The crates are marked as filled directly, since sendShip looks at the marks; no goods are
  // needed for this case.
  for (Crate& crate : game.shipCrates) crate.filled = 1;
  game.coins = 2147483600;
  game.shipCoins = 1000;
  ASSERT_EQ(sendShip(game, kNow), Result::ok);
  EXPECT_EQ(game.coins, 2147483647);
  // The purse has room for 2147483647 - 2147483600 = 47 of the 1000 coins, and earned grows by
  // what went in, not by the pay that was due.
  EXPECT_EQ(game.earned, 47);
}

// ---- Storage commands ----

TEST(SupplyStorage, SellingPaysTheMarketPriceTakenBeforeTheSale) {
  Game game = workIsland();
  game.mktFactor[static_cast<int>(Item::wood)] = 7.0f / 6.0f;  // wood (6) at 7
  ASSERT_EQ(marketPrice(game, Item::wood), 7);
  give(game, Item::wood, 12);
  const int coins = game.coins;
  // All ten units go at the price of 7 that held before the sale, giving 70. A price lowered unit
  // by unit during the sale would bring less.
  ASSERT_EQ(sellItem(game, Item::wood, 10), Result::ok);
  EXPECT_EQ(game.coins, coins + 70);
  EXPECT_EQ(game.earned, 70);
  EXPECT_EQ(stock(game, Item::wood), 2);
  EXPECT_LT(game.mktFactor[static_cast<int>(Item::wood)], 7.0f / 6.0f) << "selling lowers the price afterwards";
  const EcoTotals book = ecoSum(game, kNow, 1);
  EXPECT_EQ(book.income[static_cast<int>(EcoCat::Sales)], 70);
  EXPECT_EQ(book.sold[static_cast<int>(Item::wood)], 10);
  const Game::Event* sold = lastEvent(game, "ev.sold");
  ASSERT_NE(sold, nullptr);
  // The literal is split because a hex escape takes in all hex digits that follow: written in one
  // piece, \x1F70 would be read as a single character too large for char.
  EXPECT_EQ(sold->args, "L:wood=10\x1F" "70");
}

TEST(SupplyStorage, ASaleIsBookedAtTheGameClockLikeItsLogEntry) {
  // The command takes no time of its own: the last tick's clock is the game's
  // now. Just before an hour turns, the sale, its goods and its log entry all
  // stay in that hour, and the next tick counts none of it a second time.
  const double hourEnds = std::floor(kNow / 3600) * 3600 + 3600;
  Game game = workIsland();
  // A quarter second before the hour turns: the sale falls in the old hour and the tick at
  // hourEnds + 0.25 in the new one, half a second later.
  game.lastTick = hourEnds - 0.25;
  game.mktFactor[static_cast<int>(Item::wood)] = 7.0f / 6.0f;  // wood (6) at 7
  give(game, Item::wood, 12);
  game.ecoPrimed = 0;
  // This must come after the wood is given and before the sale, so that the book starts from the
  // 12 units and the later fall to 2 is there for it to explain.
  ecoTick(game, game.lastTick);  // the book's first look
  ASSERT_EQ(sellItem(game, Item::wood, 10), Result::ok);
  const Game::Event* sold = lastEvent(game, "ev.sold");
  ASSERT_NE(sold, nullptr);
  EXPECT_EQ(sold->time, game.lastTick);
  EXPECT_EQ(ecoHourNet(game, game.lastTick, 0), 70);
  EXPECT_EQ(ecoSum(game, game.lastTick, 1).sold[static_cast<int>(Item::wood)], 10);

  ecoTick(game, hourEnds + 0.25);  // the next frame's tick, in the next hour
  const EcoTotals next = ecoSum(game, hourEnds + 0.25, 1);  // the new hour alone
  EXPECT_EQ(next.consumed[static_cast<int>(Item::wood)], 0) << "sold goods are not used up as well";
  EXPECT_EQ(next.income[static_cast<int>(EcoCat::Other)], 0) << "the sale's coins are not booked again";
  // Two hours back from the new hour take in the old one as well. A total of 70 over both shows
  // that the sale was booked once.
  const EcoTotals both = ecoSum(game, hourEnds + 0.25, 2);
  EXPECT_EQ(both.income[static_cast<int>(EcoCat::Sales)], 70);
  EXPECT_EQ(both.totalIncome, 70);
}

TEST(SupplyStorage, SellingAndDiscardingRefuseBadArgumentsAndLocks) {
  struct Case {
    const char* why;
    // Kept as an int and cast to Item at the call, so that values outside the catalogue can be
    // passed. 13 is wood and 14 is stone, the two goods stocked below.
    int item;
    int quantity;
    Result result;
  };
  const Case cases[] = {
      {"zero units", 13, 0, Result::invalid},
      {"negative units", 13, -5, Result::invalid},
      {"more than stored: invalid, not no_material", 13, 11, Result::invalid},
      {"an item past the catalogue", 86, 1, Result::invalid},
      {"an item far past the catalogue", 255, 1, Result::invalid},
      {"a locked good", 14, 1, Result::item_locked},
  };
  // Both commands share one table, so they must refuse the same arguments with the same results:
  // six cases twice, twelve runs on fresh islands.
  for (bool discard : {false, true}) {
    for (const Case& c : cases) {
      Game game = workIsland();
      give(game, Item::wood, 10);
      give(game, Item::stone, 10);
      game.locked[static_cast<int>(Item::stone)] = 1;
      const std::string before = fingerprint(game);
      const Item good = static_cast<Item>(c.item);
      const Result result = discard ? discardItem(game, good, c.quantity) : sellItem(game, good, c.quantity);
      EXPECT_EQ(result, c.result) << c.why << (discard ? " (discard)" : " (sell)");
      EXPECT_EQ(fingerprint(game), before) << c.why;
    }
  }
}

TEST(SupplyStorage, DiscardingThrowsAwayUnpaid) {
  Game game = workIsland();
  give(game, Item::clay, 9);
  const int coins = game.coins;
  ASSERT_EQ(discardItem(game, Item::clay, 9), Result::ok);
  EXPECT_EQ(stock(game, Item::clay), 0);
  EXPECT_EQ(game.coins, coins);
  EXPECT_EQ(game.earned, 0);
  const Game::Event* gone = lastEvent(game, "ev.discard");
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->args, "L:clay=9");
}

TEST(SupplyStorage, LockingIsLoggedOnceAndChecksTheItem) {
  Game game = workIsland();
  ASSERT_EQ(setItemLocked(game, Item::honey, true), Result::ok);
  EXPECT_EQ(game.locked[static_cast<int>(Item::honey)], 1);
  // The i: form names an item alone, while the L: form of the sale, discard and crate entries
  // pairs an item with a quantity.
  EXPECT_EQ(lastEvent(game, "ev.lock")->args, "i:honey");
  std::string before = fingerprint(game);
  // Repeating a lock returns nothing instead of ok, and the equal fingerprint shows that no second
  // log entry is written.
  EXPECT_EQ(setItemLocked(game, Item::honey, true), Result::nothing);
  EXPECT_EQ(fingerprint(game), before);
  EXPECT_EQ(setItemLocked(game, static_cast<Item>(86), true), Result::invalid);
  EXPECT_EQ(fingerprint(game), before);
  ASSERT_EQ(setItemLocked(game, Item::honey, false), Result::ok);
  EXPECT_EQ(game.locked[static_cast<int>(Item::honey)], 0);
  EXPECT_EQ(lastEvent(game, "ev.unlock")->args, "i:honey");
  // The unlock changed the game, so the reference has to be taken anew before the repeated unlock.
  before = fingerprint(game);
  EXPECT_EQ(setItemLocked(game, Item::honey, false), Result::nothing);
  EXPECT_EQ(fingerprint(game), before);
}

TEST(SupplyStorage, ALockedGoodIsRefusedToAnOrderThoughTheStockSuffices) {
  Game game = workIsland();
  // The order needs 3 wheat and 10 are in stock, so a shortage cannot be the cause of the refusal.
  game.orders[0].lines = {{Item::wheat, 3}};
  game.orders[0].coins = 50;
  give(game, Item::wheat, 10);
  ASSERT_EQ(setItemLocked(game, Item::wheat, true), Result::ok);
  const std::string before = fingerprint(game);
  EXPECT_EQ(deliverOrder(game, 0, kNow), Result::item_locked);
  EXPECT_EQ(fingerprint(game), before);
}

// Every command that takes goods from storage refuses a locked good although
// the stock suffices, and leaves the game as it was.
TEST(SupplyStorage, EveryCommandThatTakesGoodsRespectsTheLock) {
  Game base;
  newGame(base, kNow, 5, kHomeIslandSeed);
  // A high level, matching xp and plenty of coins and goods keep other requirements from refusing
  // a command before the lock is looked at.
  base.level = 50;
  base.xp = xpToReachLevel(50);
  base.coins = 1000000;
  for (Item good : {Item::plank, Item::brick, Item::flour, Item::egg, Item::wheat, Item::berry})
    base.inventory[static_cast<int>(good)] = 50;
  // Finds the first place in row order that accepts a bakery; testing spotX in both loop
  // conditions ends the outer loop too. The search runs before addWorkshop puts down its own
  // bakery, and the unlocked placing run below would fail if that one had covered the spot.
  int spotX = -1, spotY = -1;
  for (int y = 0; y < kGridSize && spotX < 0; ++y)
    for (int x = 0; x < kGridSize && spotX < 0; ++x)
      if (base.canPlace(Kind::bakery, x, y, 0, 0) == Result::ok) spotX = x, spotY = y;
  ASSERT_GE(spotX, 0);
  int house = 0;
  for (const Building& building : base.buildings)
    if (building.kind == Kind::cottage && house == 0) house = building.id;
  ASSERT_NE(house, 0);
  const int bakery = addWorkshop(base, Kind::bakery);
  // A closed zone next to an open one.
  const auto open = [&base](int x, int y) { return x >= 0 && x < 4 && y >= 0 && y < 4 && base.zoneOpen[y * 4 + x]; };
  int zoneX = -1, zoneY = 0;
  for (int zone = 0; zone < kZoneCount && zoneX < 0; ++zone) {
    const int x = zone % 4, y = zone / 4;
    if (!open(x, y) && (open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1))) zoneX = x, zoneY = y;
  }
  ASSERT_GE(zoneX, 0);
  const int wisher = base.villagers.front().id;
  // The wish runs until kNow + 900, so it is still open when fulfillWish is called at kNow.
  base.wishes = {{wisher, Item::berry, 1, kNow + 900, 20, 3}};
  base.orders[0].lines = {{Item::wheat, 3}};
  base.shipState = 1;
  base.shipCrates = {{Item::wheat, 3, 0}};

  struct Case {
    const char* what;
    Item locked;
    // All commands share one signature and receive every place and id found above, because a
    // lambda that captured those locals could not become a function pointer. Each one uses the
    // arguments it needs and ignores the rest.
    Result (*command)(Game& game, int spotX, int spotY, int house, int bakery, int zoneX, int zoneY, int wisher);
  };
  // The locked good in each row is one that the command must take from storage; locking an
  // unrelated good would let the command through.
  const Case cases[] = {
      {"placing a building", Item::brick,
       [](Game& g, int x, int y, int, int, int, int, int) { return place(g, Kind::bakery, x, y, kNow, nullptr, 0); }},
      {"upgrading a house", Item::plank,
       [](Game& g, int, int, int h, int, int, int, int) { return upgradeHouse(g, h); }},
      {"opening a zone", Item::plank,
       [](Game& g, int, int, int, int, int zx, int zy, int) { return openZone(g, zx, zy); }},
      {"queuing production", Item::flour,
       [](Game& g, int, int, int, int b, int, int, int) { return enqueue(g, b, 9, kNow); }},
      {"delivering an order", Item::wheat,
       [](Game& g, int, int, int, int, int, int, int) { return deliverOrder(g, 0, kNow); }},
      {"fulfilling a wish", Item::berry,
       [](Game& g, int, int, int, int, int, int, int w) { return fulfillWish(g, w, kNow); }},
      {"filling a crate", Item::wheat, [](Game& g, int, int, int, int, int, int, int) { return fillCrate(g, 0); }},
      {"selling", Item::wheat, [](Game& g, int, int, int, int, int, int, int) { return sellItem(g, Item::wheat, 1); }},
      {"discarding", Item::wheat,
       [](Game& g, int, int, int, int, int, int, int) { return discardItem(g, Item::wheat, 1); }},
  };
  for (const Case& c : cases) {
    // The control run shows that the command succeeds on this very island, so the lock is the one
    // difference behind the refusal that follows. Each run works on its own copy, since a success
    // uses up goods, the order, the wish or the building spot.
    Game unlocked = base;
    EXPECT_EQ(c.command(unlocked, spotX, spotY, house, bakery, zoneX, zoneY, wisher), Result::ok)
        << c.what << " works while nothing is locked";
    Game game = base;
    game.locked[static_cast<int>(c.locked)] = 1;
    const std::string before = fingerprint(game);
    EXPECT_EQ(c.command(game, spotX, spotY, house, bakery, zoneX, zoneY, wisher), Result::item_locked) << c.what;
    EXPECT_EQ(fingerprint(game), before) << c.what;
  }
}

}  // namespace
}  // namespace core
