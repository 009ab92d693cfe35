// Credits into a purse five coins below its top: the purse takes five, and
// the news, the events, the economy book and the reward handed back all say
// five, not the full amount.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/economy/economy.h"
#include "core/economy/progress.h"
#include "core/economy/villagers.h"
#include "core/island/builders.h"
#include "core/island/orders.h"
#include "core/life/wishes.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/events.h"
#include "core/rewards/daily.h"
#include "core/trade/contracts.h"
#include "core/trade/festival.h"
#include "core/trade/firms.h"
#include "core/trade/supply.h"
#include "core/trade/trader.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::EcoCat;
using core::Item;
using core::Kind;
using core::Result;
using namespace tradetest;

// Each credit in the table has to be worth at least this much, because the test expects the purse
// to end exactly at INT_MAX.
constexpr int kRoom = 5;  // coins the purse still takes

// The last field of an argument string.
std::string lastField(const std::string& args) { return args.substr(args.rfind(core::kArgSeparator) + 1); }

// Searches from the newest entry back, so older news with the same key does not matter. A missing
// key yields a text that can't equal a number, and the failure output then names the key.
std::string newsArgs(const core::Game& game, const std::string& key) {
  for (auto it = game.news.rbegin(); it != game.news.rend(); ++it)
    if (it->key == key) return it->args;
  return "<no news " + key + ">";
}

// Covers the null that lastEvent gives for a missing key with a readable text, so that a row fails
// its comparison instead of crashing the run.
std::string eventArgs(const core::Game& game, const std::string& key) {
  const core::Game::Event* event = lastEvent(game, key);
  return event ? event->args : "<no event " + key + ">";
}

// One way to receive coins. The test fills the purse between setup and credit, so setup may still
// spend or earn freely. Both are plain function pointers, so the lambdas can't capture and must
// find everything they need in the game.
struct Credit {
  const char* what;
  core::Game (*setup)();        // a game in which the credit succeeds
  std::string (*credit)(core::Game&);  // gives it; the claimed number
  int category;                 // the book's category, -1 for a credit not booked
};

const Credit kCredits[] = {
    {"big order",
     [] {
       core::Game game = island(6);
       core::tickContracts(game, kNow);
       core::takeContract(game, game.contracts[0].id, kNow);
       // Stocks exactly what the contract's lines ask for, so that a single delivery completes it
       // and triggers the payment.
       for (const core::Cargo& line : game.contracts[0].lines) stock(game, line.item) = line.quantity;
       return game;
     },
     [](core::Game& game) {
       bool done = false;
       EXPECT_EQ(core::deliverContract(game, game.contracts[0].id, kNow + 10, &done), Result::ok);
       EXPECT_TRUE(done);
       return lastField(newsArgs(game, "con.done"));
     },
     static_cast<int>(EcoCat::BigOrders)},
    {"share sale",
     [] {
       core::Game game = island(6);
       core::tickFirms(game, kNow);
       // Puts both due times far beyond the times used in this row, so neither falls due between
       // buying and selling.
       game.firmNext = game.dividendNext = kNow + 1e9;
       game.firms[0].price = game.firms[0].refPrice = 500;
       // The shares must be bought here, while the purse still has its normal content; the credit
       // then sells the same ten.
       core::buyShares(game, game.firms[0].id, 10, kNow);
       return game;
     },
     [](core::Game& game) {
       EXPECT_EQ(core::sellShares(game, game.firms[0].id, 10, kNow), Result::ok);
       return lastField(eventArgs(game, "ev.shares_sold"));
     },
     static_cast<int>(EcoCat::Shares)},
    {"trader sale",
     [] {
       core::Game game = island(5);
       core::addBuilding(game, Kind::harbor, 30, 30);
       // Takes no game, so what it sets lives outside the Game and would reach later rows. The
       // credit calls resetTraderShift for that reason, and as EXPECT_EQ does not stop the
       // function, the reset runs even after a failed sale.
       core::forceTrader(kNow);
       core::tickTrader(game, kNow);
       // Overwrites the first offer with a fixed one, so the sale does not depend on what
       // tickTrader put there.
       game.traderBuys[0] = {Item::wheat, 20, 4};
       stock(game, Item::wheat) = 20;
       return game;
     },
     [](core::Game& game) {
       EXPECT_EQ(core::sellToTrader(game, 0, 20, kNow + 1), Result::ok);
       core::resetTraderShift();
       return lastField(eventArgs(game, "ev.sold"));
     },
     static_cast<int>(EcoCat::Trader)},
    {"order",
     [] {
       core::Game game = island(3);
       game.orders[0] = core::Order{{{Item::wheat, 4}}, 120, 3, kNow, 0};
       stock(game, Item::wheat) = 4;
       return game;
     },
     [](core::Game& game) {
       EXPECT_EQ(core::deliverOrder(game, 0, kNow), Result::ok);
       return lastField(eventArgs(game, "ev.order_goods"));
     },
     static_cast<int>(EcoCat::Orders)},
    {"wish",
     [] {
       core::Game game = island(3);
       core::addBuilding(game, Kind::cottage, 10, 10);
       const int id = core::addVillager(game, core::Job::farmer)->id;
       game.wishes.push_back({id, Item::bread, 1, kNow + 3600, 80, 2});
       stock(game, Item::bread) = 1;
       return game;
     },
     [](core::Game& game) {
       EXPECT_EQ(core::fulfillWish(game, game.villagers[0].id, kNow), Result::ok);
       // Two events name the coins of a wish. This one is checked on the spot, the other is
       // returned for the common check.
       EXPECT_EQ(lastField(eventArgs(game, "ev.wish")), std::to_string(kRoom));
       return lastField(eventArgs(game, "wish.done"));
     },
     static_cast<int>(EcoCat::Wishes)},
    {"supply ship",
     [] {
       core::Game game = island(3);
       game.shipState = 1;
       game.shipCoins = 300;
       game.shipCrates = {{Item::wheat, 5, 1}};
       return game;
     },
     [](core::Game& game) {
       EXPECT_EQ(core::sendShip(game, kNow), Result::ok);
       // The whole argument string is compared, without lastField, so the number has to be the
       // only field of this event.
       return eventArgs(game, "ev.ship");
     },
     static_cast<int>(EcoCat::Ship)},
    {"daily gift",
     [] { return island(3); },
     [](core::Game& game) {
       // The claimed number comes from the reward handed back through the pointer, not from a news
       // or event text.
       core::Reward got;
       EXPECT_EQ(core::claimDaily(game, kNow, &got), Result::ok);
       return std::to_string(got.coins);
     },
     -1},
    {"level chest",
     [] { return island(1); },
     [](core::Game& game) {
       // The island starts at level 1, so this much experience brings it to level 2. The coins
       // noted in the chest must be those the purse took.
       core::addXp(game, static_cast<int>(core::xpToReachLevel(2)));
       EXPECT_EQ(game.level, 2);
       return game.levelChest.empty() ? std::string("<no chest>") : std::to_string(game.levelChest[0].coins);
     },
     -1},
};

TEST(FullPurse, ClaimsSayWhatThePurseTook) {
  for (const Credit& credit : kCredits) {
    core::Game game = credit.setup();
    game.coins = INT_MAX - kRoom;
    // Setup may already have booked income in this category, so only the difference counts.
    // Category -1 must not reach income, where it would stand for no category.
    const int64_t bookedBefore = credit.category < 0 ? 0 : income(game, EcoCat(credit.category), kNow);
    const std::string claimed = credit.credit(game);
    EXPECT_EQ(game.coins, INT_MAX) << credit.what;
    EXPECT_EQ(claimed, std::to_string(kRoom)) << credit.what;
    if (credit.category >= 0) {
      EXPECT_EQ(income(game, EcoCat(credit.category), kNow) - bookedBefore, kRoom) << credit.what;
    }
  }
}

// A villager's lucky find of coins names what the purse took.
TEST(FullPurse, AVillagersLuckyFindSaysWhatArrived) {
  core::Game base = island(3);
  core::addBuilding(base, Kind::cottage, 10, 10);
  core::Villager& finder = *core::addVillager(base, core::Job::farmer);
  finder.skills[static_cast<int>(core::Skill::Loot)] = 5;
  const int id = finder.id;
  // The first generator state whose draws find coins.
  bool found = false;
  // What is found depends on the generator state. Each seed is first tried with the normal purse;
  // if the coins changed, the same seed is replayed from base with five coins of room, and the
  // same draws then give the same find.
  for (uint64_t seed = 1; seed < 20000 && !found; ++seed) {
    core::Game game = base;
    game.rng = seed;
    core::villagerLoot(game, id);
    if (game.coins == base.coins) continue;
    found = true;
    game = base;
    game.rng = seed;
    game.coins = INT_MAX - kRoom;
    core::villagerLoot(game, id);
    EXPECT_EQ(game.coins, INT_MAX);
    EXPECT_EQ(lastField(newsArgs(game, "luck.villager_coins")), std::to_string(kRoom));
  }
  // Without this check a search that never finds coins would pass without having tested anything.
  EXPECT_TRUE(found) << "no draw found coins";
}

// Tokens buy no spins the counter cannot take; a bundle that fits is sold.
TEST(FullPurse, ASpinBundleThatWouldNotFitIsNotSold) {
  core::Game game = island(4);
  game.festPoints = 100;
  // Room for two more spins. The bundle of three is refused whole, not cut to two as coins would
  // be, and costs no tokens; the single spin fits and leads to INT_MAX - 1.
  game.wheelSpins = INT_MAX - 2;
  const int bundleOfThree = 4, bundleOfOne = 3;
  // The two positions are fixed numbers, so these checks stop the test if the list of offers is
  // ever reordered.
  ASSERT_EQ(core::festOffers()[bundleOfThree].spins, 3);
  ASSERT_EQ(core::festOffers()[bundleOfOne].spins, 1);
  EXPECT_EQ(core::buyFestOffer(game, bundleOfThree), Result::max_reached);
  EXPECT_EQ(game.festPoints, 100);
  EXPECT_EQ(game.wheelSpins, INT_MAX - 2);
  EXPECT_EQ(core::buyFestOffer(game, bundleOfOne), Result::ok);
  EXPECT_EQ(game.festPoints, 100 - core::festOffers()[bundleOfOne].price);
  EXPECT_EQ(game.wheelSpins, INT_MAX - 1);
}

}  // namespace
