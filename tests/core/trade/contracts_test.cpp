/*
 * Checks the life of big orders: tickContracts offers them, takeContract accepts them,
 * deliverContract fills them, and a later tick drops those whose deadline has passed. The tests
 * build a small island, put orders, stock, coins or locks straight into the game state, and then
 * read back the result code, purse, news and events. Time is an argument of the calls, so hours or
 * days go by in a single tick. The refusal cases compare a fingerprint of the game from before and
 * after the call.
 */
#include "core/trade/contracts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/economy/market.h"
#include "core/island/seachart.h"
#include "core/model/content.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Item;
using core::Result;
using namespace tradetest;

// A taken order of the given lines, due well after kNow.
core::Game::Contract& takenOrder(core::Game& game, std::vector<core::Cargo> lines, int reward, int deposit) {
  // The order goes straight into the list without takeContract, so no deposit is charged and no
  // event is logged; the coins in the tests below depend on that.
  core::Game::Contract contract;
  contract.id = game.nextContractId++;
  contract.seed = 2;  // the house Momare
  contract.lines = std::move(lines);
  contract.delivered.assign(contract.lines.size(), 0);
  contract.reward = reward;
  contract.deposit = deposit;
  contract.xp = 44;
  contract.deadline = kNow + 10800;
  contract.taken = true;
  game.contracts.push_back(contract);
  // The reference points into the contracts vector and holds until that vector grows or shrinks,
  // which is why the tests copy the id before delivering.
  return game.contracts.back();
}

// ---- Offers ----

TEST(ContractOffers, NoneBelowLevelSix) {
  core::Game game = island(5);
  core::tickContracts(game, kNow);
  EXPECT_TRUE(game.contracts.empty());
  EXPECT_EQ(game.contractNext, 0);
}

TEST(ContractOffers, FirstOfferAtOnceThenThreeAfterSevenHours) {
  core::Game game = island(6);
  core::tickContracts(game, kNow);
  ASSERT_EQ(game.contracts.size(), 1u);
  EXPECT_EQ(game.contractNext, kNow + 7200);
  EXPECT_EQ(game.contracts[0].deadline, kNow + 3600);
  EXPECT_FALSE(game.contracts[0].taken);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "con.new");
  EXPECT_EQ(game.news[0].args, core::isleName(game.contracts[0].seed));

  // Seven hours on the untaken offer is gone without a word and three new ones come.
  game.news.clear();
  // Passes were due 7200, 14400 and 21600 seconds after kNow, and 25200 have gone by, so three
  // offers are made up for. The next is due at 4 x 7200 = 28800.
  const double later = kNow + 7 * 3600;
  core::tickContracts(game, later);
  ASSERT_EQ(game.contracts.size(), 3u);
  // The hour counts from the tick that made the offers, not from when they were due; otherwise
  // even the last, due at 21600, would be over on arrival.
  for (const auto& contract : game.contracts) EXPECT_EQ(contract.deadline, later + 3600);
  EXPECT_EQ(game.contracts[0].id, 2);
  EXPECT_EQ(game.contracts[2].id, 4);
  EXPECT_EQ(game.news.size(), 3u);
  EXPECT_FALSE(hasNews(game, "con.failed"));
  EXPECT_EQ(game.contractNext, kNow + 4 * 7200);
}

TEST(ContractOffers, AtMostThreeOpenAndALongAbsenceIsDropped) {
  core::Game game = island(6);
  core::tickContracts(game, kNow);
  // Taken orders do not count against the three open offers.
  ASSERT_EQ(core::takeContract(game, game.contracts[0].id, kNow), Result::ok);
  // Ten days are 864000 seconds, so a deadline 1e7 seconds off keeps the taken order from failing
  // during the absence.
  game.contracts[0].deadline = kNow + 1e7;
  core::tickContracts(game, kNow + 7200);
  core::tickContracts(game, kNow + 7200 + 1800);  // not due: nothing new
  EXPECT_EQ(game.contracts.size(), 2u);
  // Ten days away: six passes at most, then the next offer is an interval away.
  const double away = kNow + 10 * 86400;
  core::tickContracts(game, away);
  const auto open = std::count_if(game.contracts.begin(), game.contracts.end(),
                                  [](const core::Game::Contract& contract) { return !contract.taken; });
  EXPECT_EQ(open, 3);
  EXPECT_EQ(game.contractNext, away + 7200);
}

// Every offer keeps to the rules of its sizes, whatever the draws.
TEST(ContractOffers, LinesRewardDepositAndExperienceFollowTheLevel) {
  for (int level : {6, 12, 40}) {
    // The goods a house may ask for at this level.
    std::set<Item> allowed;
    // Recipes that make gear or boats don't count, nor do goods without a price. The level limit
    // is inclusive: a recipe of level 6 is allowed at level 6.
    for (const core::Recipe& recipe : core::allRecipes())
      if (recipe.level <= level && recipe.gearSlot < 0 && recipe.boat < 0 && core::item(recipe.out)->price > 0)
        allowed.insert(recipe.out);
    for (const core::CropDef& crop : core::crops())
      if (crop.level <= level) allowed.insert(crop.item);

    core::Game game = island(level);
    for (int offer = 0; offer < 60; ++offer) {
      game.contracts.clear();
      game.contractNext = 0;
      core::tickContracts(game, kNow + offer);
      ASSERT_EQ(game.contracts.size(), 1u);
      const core::Game::Contract& contract = game.contracts[0];
      ASSERT_GE(contract.lines.size(), 2u);
      ASSERT_LE(contract.lines.size(), 3u);
      EXPECT_EQ(contract.delivered, std::vector<int32_t>(contract.lines.size(), 0));
      int64_t value = 0;
      std::set<Item> seen;
      for (const core::Cargo& line : contract.lines) {
        EXPECT_TRUE(allowed.count(line.item)) << core::item(line.item)->key << " at level " << level;
        EXPECT_TRUE(seen.insert(line.item).second) << "a good asked for twice";
        // A line aims at a base value of 300 x level + 3000. At level 12 that is 6600, so a good
        // priced 100 gives per = 66. The max keeps the divisor above zero.
        const int per = (300 * level + 3000) / std::max(1, core::item(line.item)->price);
        bool fits = false;
        // The draw r scales per by 0.7 to 1.3, multiplying before dividing so that rounding comes
        // last. 25 is the least a line asks for: per = 20 with r = 7 gives 14, raised to 25.
        for (int r = 7; r <= 13; ++r) fits = fits || line.quantity == std::max(25, per * r / 10);
        EXPECT_TRUE(fits) << line.quantity << " " << core::item(line.item)->key;
        // Quantities come from the base price, but the reward is measured against the market price
        // of the moment. Widening the quantity first keeps the product out of int range trouble.
        value += int64_t{line.quantity} * core::marketPrice(game, line.item);
      }
      EXPECT_GE(contract.reward, value * 160 / 100);
      EXPECT_LE(contract.reward, value * 220 / 100);
      // An eighth of the reward, but at least 50: a reward of 2000 gives 250, one of 300 gives 50.
      EXPECT_EQ(contract.deposit, std::max(50, contract.reward / 8));
      EXPECT_EQ(contract.xp, 4 * level + 20);
    }
  }
}

// At level 6 a line of bread (base 30) asks for 4800 / 30 = 160 x r / 10: 112 to 208 units.
TEST(ContractOffers, BreadAtLevelSixComesInSixteens) {
  core::Game game = island(6);
  int found = 0;
  for (int offer = 0; offer < 400 && found < 5; ++offer) {
    game.contracts.clear();
    game.contractNext = 0;
    core::tickContracts(game, kNow);
    for (const core::Cargo& line : game.contracts[0].lines) {
      if (line.item != Item::bread) continue;
      ++found;
      EXPECT_EQ(line.quantity % 16, 0);
      EXPECT_GE(line.quantity, 112);
      EXPECT_LE(line.quantity, 208);
    }
  }
  // The goods are drawn at random, so without this check the test could pass without having looked
  // at a single bread line.
  EXPECT_GT(found, 0);
}

// ---- Taking an order ----

TEST(TakeContract, PaysTheDepositAndStartsTheDeliveryTime) {
  // The delivery time depends on the number of lines: 10800 seconds for two, 14400 for three,
  // counted from the taking.
  for (int lines : {2, 3}) {
    core::Game game = island(6, 1000);
    core::Game::Contract contract;
    contract.id = 7;
    contract.seed = 1;  // Mogan
    for (int line = 0; line < lines; ++line) contract.lines.push_back({Item(line), 30});
    contract.delivered.assign(lines, 0);
    contract.reward = 2000;
    contract.deposit = 250;
    contract.deadline = kNow + 100;
    game.contracts.push_back(contract);

    ASSERT_EQ(core::takeContract(game, 7, kNow), Result::ok);
    EXPECT_EQ(game.coins, 750);
    EXPECT_TRUE(game.contracts[0].taken);
    EXPECT_EQ(game.contracts[0].deadline, kNow + (lines == 2 ? 10800 : 14400));
    EXPECT_EQ(spending(game, core::EcoCat::BigOrders, kNow), 250);
    const core::Game::Event* event = lastEvent(game, "ev.con_taken");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->args, "Mogan" + sep() + "250");
  }
}

// ---- Delivering ----

TEST(DeliverContract, PartsThenNothingThenLocked) {
  core::Game game = island(6);
  const int id = takenOrder(game, {{Item::wheat, 40}, {Item::bread, 5}}, 2000, 250).id;
  // Ten of the forty wheat are there and no bread, so the delivery is partial: ok means that
  // something moved, and done tells whether the order is complete.
  stock(game, Item::wheat) = 10;
  bool done = true;
  EXPECT_EQ(core::deliverContract(game, id, kNow, &done), Result::ok);
  EXPECT_FALSE(done);
  EXPECT_EQ(stock(game, Item::wheat), 0);
  EXPECT_EQ(game.contracts[0].delivered, (std::vector<int32_t>{10, 0}));
  const core::Game::Event* event = lastEvent(game, "ev.con_goods");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->args, "Momare" + sep() + "L:wheat=10");

  // Nothing in storage: nothing moves.
  EXPECT_EQ(core::deliverContract(game, id, kNow, &done), Result::no_material);
  // Wheat in storage but locked, and no bread: the lock is what stops it.
  stock(game, Item::wheat) = 50;
  game.locked[int(Item::wheat)] = 1;
  // A lock is reported ahead of missing goods when the locked good could have been delivered.
  EXPECT_EQ(core::deliverContract(game, id, kNow, &done), Result::item_locked);
  // Bread moves while the wheat stays locked.
  stock(game, Item::bread) = 3;
  EXPECT_EQ(core::deliverContract(game, id, kNow, &done), Result::ok);
  EXPECT_EQ(game.contracts[0].delivered, (std::vector<int32_t>{10, 3}));
  EXPECT_EQ(stock(game, Item::wheat), 50);
}

TEST(DeliverContract, CompletionPaysRewardAndDepositAndEarnsTheRewardOnly) {
  core::Game game = island(6, 100);
  const int id = takenOrder(game, {{Item::wheat, 40}, {Item::plank, 20}}, 2000, 250).id;
  game.contracts[0].delivered = {30, 0};
  stock(game, Item::wheat) = 15;
  stock(game, Item::plank) = 20;
  bool done = false;
  ASSERT_EQ(core::deliverContract(game, id, kNow, &done), Result::ok);
  EXPECT_TRUE(done);
  EXPECT_TRUE(game.contracts.empty());
  EXPECT_EQ(stock(game, Item::wheat), 5);  // only the ten missing
  EXPECT_EQ(stock(game, Item::plank), 0);
  // The payout is reward plus deposit, 2000 + 250. The deposit was the player's own money, so
  // earned grows by the reward alone, while the booked income holds the full 2250.
  EXPECT_EQ(game.coins, 100 + 2250);
  EXPECT_EQ(game.earned, 2000);
  EXPECT_EQ(income(game, core::EcoCat::BigOrders, kNow), 2250);
  EXPECT_EQ(game.xp, 44);
  ASSERT_FALSE(game.news.empty());
  EXPECT_EQ(game.news.back().key, "con.done");
  EXPECT_EQ(game.news.back().args, "Momare" + sep() + "2000");
  EXPECT_EQ(lastEvent(game, "ev.con_goods")->args, "Momare" + sep() + "L:wheat=10,plank=20");
}

TEST(DeliverContract, AFullPurseSaturatesInsteadOfWrapping) {
  // The purse has room for 100 more coins. Reward and deposit add up to 2250000000, beyond
  // INT32_MAX even without the purse, so the sum must not be formed in 32 bits.
  core::Game game = island(6, INT32_MAX - 100);
  const int id = takenOrder(game, {{Item::wheat, 1}}, 2000000000, 250000000).id;
  stock(game, Item::wheat) = 1;
  ASSERT_EQ(core::deliverContract(game, id, kNow, nullptr), Result::ok);
  EXPECT_EQ(game.coins, INT32_MAX);
  EXPECT_EQ(game.earned, 100);  // what actually arrived
}

// ---- Expiry ----

TEST(ContractExpiry, ATakenOrderLosesItsDeposit) {
  core::Game game = island(6, 500);
  takenOrder(game, {{Item::wheat, 40}}, 2000, 250);
  game.contractNext = kNow + 1e6;  // no new offer in the way
  // The tick comes exactly at the deadline, which already counts as too late.
  core::tickContracts(game, kNow + 10800);
  EXPECT_TRUE(game.contracts.empty());
  EXPECT_EQ(game.coins, 500);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "con.failed");
  EXPECT_EQ(game.news[0].args, "Momare" + sep() + "250");
}

// ---- Refusals leave the game as it was ----

TEST(ContractRefusals, EachLeavesTheGameUnchanged) {
  struct Case {
    const char* what;
    void (*setUp)(core::Game&, int id);
    bool deliver;  // else take
    Result expected;
  };
  const Case cases[] = {
      {"take: unknown id", [](core::Game&, int) {}, false, Result::invalid},
      {"take: already taken", [](core::Game& g, int) { g.contracts[0].taken = true; }, false, Result::invalid},
      {"take: offer ended exactly now", [](core::Game& g, int) { g.contracts[0].deadline = kNow; }, false,
       Result::invalid},
      {"take: no coins", [](core::Game& g, int) { g.coins = 249; }, false, Result::no_coins},
      {"deliver: not taken", [](core::Game& g, int) { stock(g, Item::wheat) = 40; }, true, Result::invalid},
      {"deliver: expired order",
       [](core::Game& g, int) {
         g.contracts[0].taken = true;
         g.contracts[0].deadline = kNow;
         stock(g, Item::wheat) = 40;
       },
       true, Result::invalid},
      {"deliver: no goods", [](core::Game& g, int) { g.contracts[0].taken = true; }, true, Result::no_material},
      {"deliver: goods locked",
       [](core::Game& g, int) {
         g.contracts[0].taken = true;
         stock(g, Item::wheat) = 40;
         g.locked[int(Item::wheat)] = 1;
       },
       true, Result::item_locked},
      {"deliver: no lines",
       [](core::Game& g, int) {
         // Both lists are cleared together because delivered holds one count per line. An order
         // without lines must not pass as complete just because no line is left open.
         g.contracts[0].taken = true;
         g.contracts[0].lines.clear();
         g.contracts[0].delivered.clear();
       },
       true, Result::no_material},
  };
  for (const Case& c : cases) {
    core::Game game = island(6, 1000);
    game.lastTick = kNow;
    takenOrder(game, {{Item::wheat, 40}}, 2000, 250).taken = false;
    // The text in what picks the id: a case with "unknown" in it gets 99, which no order here has.
    // Rewording such a case can change what it tests.
    const int id = std::string(c.what).find("unknown") != std::string::npos ? 99 : game.contracts[0].id;
    c.setUp(game, id);
    // Taken after setUp, so a difference can come only from the call under test.
    const std::string before = fingerprint(game);
    bool done = true;
    const Result result = c.deliver ? core::deliverContract(game, id, kNow, &done) : core::takeContract(game, id, kNow);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(fingerprint(game), before) << c.what;
    if (c.deliver) {
      EXPECT_FALSE(done) << c.what;
    }
  }
}

}  // namespace
