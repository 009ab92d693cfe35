/*
 * Checks the trader's calendar, the lists rolled for a visit, and the two commands that trade
 * against those lists. The calendar depends only on the time plus a process-wide shift, while a
 * visit lives in the game: core::tickTrader fills traderBuys and traderSells inside a window and
 * empties them after it. Tests therefore tick an island into a window before selling or buying.
 * Since the rolled goods vary with the game's generator, tests either repeat a visit over many
 * draws or overwrite a want with a fixed one.
 */
#include "core/trade/trader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/economy/clothes.h"
#include "core/island/builders.h"
#include "core/island/orders.h"
#include "core/model/random.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Item;
using core::Kind;
using core::Result;
using namespace tradetest;

// Six hours in seconds. A day holds exactly four periods, so the unshifted windows open at the
// same UTC times every day: 04:00, 10:00, 16:00 and 22:00.
constexpr double kPeriod = 21600;
// 1.7e9 lies 800 s into the window that opens at 1699999200 (04:00 UTC).
constexpr double kWindow = 1699999200;

// The shift is process-wide: every test starts and ends on the real calendar.
class Trader : public testing::Test {
 protected:
  void SetUp() override { core::resetTraderShift(); }
  void TearDown() override { core::resetTraderShift(); }
};

// An island with a harbour, which is added first because a later test reaches it as buildings[0].
// The extra kinds stand in a row at y = 2, four tiles apart from x = 2, clear of the harbour at
// 30, 30.
core::Game harbourIsland(int level, std::initializer_list<Kind> kinds = {}) {
  core::Game game = island(level);
  core::addBuilding(game, Kind::harbor, 30, 30);
  int x = 2;
  for (Kind kind : kinds) {
    core::addBuilding(game, kind, x, 2);
    x += 4;
  }
  return game;
}

// A visit with freshly rolled lists, `roll` varying the draws.
core::Game visited(core::Game game, int roll) {
  // Each discarded draw moves the generator on, so different rolls give different but repeatable
  // lists. The game is taken by value, so the caller's island stays unticked and can serve the
  // next roll.
  for (int draw = 0; draw < roll; ++draw) core::rnd(game);
  core::tickTrader(game, kWindow + 10);
  return game;
}

// ---- Calendar ----

TEST_F(Trader, WindowsOpenAtFourteenThousandFourHundredEverySixHours) {
  // A window is half open: the opening second belongs to it, and second 2700 no longer does.
  // Probing half a second before the opening and half a second before the close pins both edges.
  for (double start : {14400.0, 14400.0 + kPeriod, kWindow, kWindow - 3 * kPeriod}) {
    EXPECT_EQ(std::fmod(start, kPeriod), 14400);
    EXPECT_FALSE(core::traderWindow(start - 0.5)) << start;
    EXPECT_TRUE(core::traderWindow(start)) << start;
    EXPECT_TRUE(core::traderWindow(start + 2699.5)) << start;
    EXPECT_FALSE(core::traderWindow(start + 2700)) << start;
    EXPECT_EQ(core::traderLeavesAt(start + 10), start + 2700);
    // During a visit the coming time is the start of the running one, so it lies in the past. From
    // the moment he leaves it jumps to the next opening, 21600 s after the last.
    EXPECT_EQ(core::traderComesAt(start + 10), start);
    EXPECT_EQ(core::traderComesAt(start + 2700), start + kPeriod);
    EXPECT_EQ(core::traderComesAt(start - 1), start);
    // The visit number holds for the whole window and grows by one per period; tickTrader relies
    // on it to tell a new visit from one already rolled.
    EXPECT_EQ(core::traderVisitAt(start + 2699), core::traderVisitAt(start));
    EXPECT_EQ(core::traderVisitAt(start + kPeriod), core::traderVisitAt(start) + 1);
  }
}

// Summoning shifts the calendar so that the window opened 60 s before the given time, which leaves
// 2700 - 60 = 2640 s. The tolerance is needed because doubles near 1.7e9 are about 2.4e-7 apart.
TEST_F(Trader, SummonedHeCameAMinuteAgo) {
  const core::Game game = harbourIsland(5);
  for (double now : {kNow + 5000.0, kNow + 12345.5, 1000.0}) {
    core::forceTrader(now);
    EXPECT_TRUE(core::traderHere(game, now)) << now;
    EXPECT_NEAR(core::traderLeavesAt(now), now + 2640, 1e-6);
    EXPECT_NEAR(core::traderComesAt(now), now - 60, 1e-6);
  }
  core::resetTraderShift();
  EXPECT_EQ(core::g_traderShift, 0);
}

TEST_F(Trader, HeNeedsLevelFiveAndAHarbour) {
  core::Game low = harbourIsland(4);
  core::Game noHarbour = island(5);
  EXPECT_FALSE(core::traderHere(low, kWindow + 10));
  EXPECT_FALSE(core::traderHere(noHarbour, kWindow + 10));
  // Nine ticks spread over one whole window, so a roll at any stage of the visit would show. The
  // visit number must stay at -1 too, not just the lists empty.
  for (double t = kWindow; t < kWindow + 2700; t += 300) {
    core::tickTrader(low, t);
    core::tickTrader(noHarbour, t);
  }
  EXPECT_TRUE(low.traderBuys.empty());
  EXPECT_TRUE(low.traderSells.empty());
  EXPECT_TRUE(noHarbour.traderSells.empty());
  EXPECT_EQ(low.traderVisit, -1);
  // A harbour still being built will do.
  core::Game building = harbourIsland(5);
  // The end of construction lies far past the moment asked about, so the harbour is unfinished
  // then.
  building.buildings[0].buildEnd = kWindow + 1e5;
  EXPECT_TRUE(core::traderHere(building, kWindow + 10));
}

// ---- His visit ----

TEST_F(Trader, OneRollPerVisitEmptiedAfterIt) {
  core::Game game = harbourIsland(5);
  core::tickTrader(game, kWindow + 10);
  ASSERT_EQ(game.traderBuys.size(), 3u);
  ASSERT_EQ(game.traderSells.size(), 3u);
  EXPECT_EQ(game.traderVisit, core::traderVisitAt(kWindow));
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "trader.arrived");
  EXPECT_EQ(game.news[0].args, "");

  // Later in the same visit, also after a reload, nothing is rolled again.
  const uint64_t rng = game.rng;
  // A hand-set quantity acts as a marker: a second roll would replace the list and move the
  // generator.
  game.traderBuys[0].quantity = 1;
  core::tickTrader(game, kWindow + 2000);
  EXPECT_EQ(game.rng, rng);
  EXPECT_EQ(game.traderBuys[0].quantity, 1);
  EXPECT_EQ(game.news.size(), 1u);

  core::tickTrader(game, kWindow + 2700);
  EXPECT_TRUE(game.traderBuys.empty());
  EXPECT_TRUE(game.traderSells.empty());
  // Leaving clears the lists but keeps the visit number; only the next window, with a number one
  // higher, rolls again.
  EXPECT_EQ(game.traderVisit, core::traderVisitAt(kWindow));

  core::tickTrader(game, kWindow + kPeriod);
  EXPECT_EQ(game.traderBuys.size(), 3u);
  EXPECT_EQ(game.traderVisit, core::traderVisitAt(kWindow) + 1);
}

TEST_F(Trader, WantsComeFromRareGoodsThenWhatTheIslandMakes) {
  struct Case {
    const char* what;
    int level;
    std::vector<Kind> kinds;
    std::set<Item> candidates;
  };
  const Case cases[] = {
      {"a bare harbour: the ores and honey he always finds", 5, {},
       {Item::silverore, Item::goldore, Item::honey, Item::copperore, Item::tinore}},
      // Three rare goods, then ordinary ones while at most five are held: six in all.
      {"fields at level 5", 5, {Kind::field},
       {Item::silverore, Item::goldore, Item::honey, Item::wheat, Item::corn, Item::carrot}},
      // Seven rare goods: no ordinary good joins.
      {"a goldsmith", 11, {Kind::goldsmith},
       {Item::silverore, Item::goldore, Item::honey, Item::brooch, Item::ring, Item::belt, Item::goldchain}},
  };
  for (const Case& c : cases) {
    core::Game island = harbourIsland(c.level);
    int x = 2;
    for (Kind kind : c.kinds) {
      core::addBuilding(island, kind, x, 2);
      x += 4;
    }
    std::set<Item> seen;
    // The union over 80 rolls must equal the candidates exactly, so the test fails both when a
    // foreign good turns up and when a candidate is never drawn. Within one visit the three wants
    // must differ.
    for (int roll = 0; roll < 80; ++roll) {
      const core::Game game = visited(island, roll);
      std::set<Item> distinct;
      for (const core::TraderBuy& want : game.traderBuys) {
        seen.insert(want.item);
        distinct.insert(want.item);
      }
      EXPECT_EQ(distinct.size(), 3u) << c.what;
    }
    EXPECT_EQ(seen, c.candidates) << c.what;
  }
}

TEST_F(Trader, WantedQuantitiesAndPrices) {
  struct Case {
    Item item;
    int quantity;
    int price;
    int level;
    Kind maker;
  };
  const Case cases[] = {
      {Item::wheat, 20, 4, 5, Kind::field},            // base 2: 600 / 4 = 150, capped at 20
      {Item::goldchain, 3, 520, 11, Kind::goldsmith},  // base 260, above 100: threes
      {Item::cake, 3, 180, 13, Kind::bakery},          // base 90: 600 / 180 = 3
      {Item::honey, 11, 52, 5, Kind::field},           // base 26: 600 / 52 = 11
  };
  for (const Case& c : cases) {
    const core::Game island = harbourIsland(c.level, {c.maker});
    // Whether a good is wanted depends on the draw, so rolls go on until it appears, 300 at most.
    // Without the final check on this flag, a good that never came up would pass untested.
    bool found = false;
    for (int roll = 0; roll < 300 && !found; ++roll) {
      const core::Game game = visited(island, roll);
      for (const core::TraderBuy& want : game.traderBuys) {
        // Holds for whatever he wants, not just the good of this case: he pays double the base
        // price.
        EXPECT_EQ(want.price, 2 * core::item(want.item)->price);
        if (want.item != c.item) continue;
        found = true;
        EXPECT_EQ(want.quantity, c.quantity) << core::item(c.item)->key;
        EXPECT_EQ(want.price, c.price) << core::item(c.item)->key;
      }
    }
    EXPECT_TRUE(found) << core::item(c.item)->key;
  }
}

// The three offers keep fixed places: a piece of gear, then bricks, then tokens. Only the piece
// varies between rolls, and over 60 of them its rarity must take each of the values 3, 4 and 5 and
// no other.
TEST_F(Trader, OffersAPieceBricksAndTokens) {
  std::set<int> rarities;
  for (int roll = 0; roll < 60; ++roll) {
    const core::Game game = visited(harbourIsland(5), roll);
    ASSERT_EQ(game.traderSells.size(), 3u);
    const core::TraderSell& piece = game.traderSells[0];
    EXPECT_EQ(piece.kind, 0);
    EXPECT_EQ(piece.quantity, 1);
    rarities.insert(int(piece.gear.rarity));
    EXPECT_EQ(piece.price, 3 * core::gearPrice(piece.gear) + 200);
    EXPECT_EQ(game.traderSells[1].kind, 1);
    EXPECT_EQ(game.traderSells[1].quantity, 15);
    EXPECT_EQ(game.traderSells[1].price, 288);
    EXPECT_EQ(game.traderSells[2].kind, 2);
    EXPECT_EQ(game.traderSells[2].quantity, 5);
    EXPECT_EQ(game.traderSells[2].price, 650);
    for (const core::TraderSell& offer : game.traderSells) EXPECT_EQ(offer.bought, 0);
  }
  EXPECT_EQ(rarities, (std::set<int>{3, 4, 5}));
  // A rare-4 metal piece: 3 x 300 + 200.
  core::Gear epicMetal;
  epicMetal.rarity = core::Rarity::Epic;
  epicMetal.metal = 1;
  EXPECT_EQ(3 * core::gearPrice(epicMetal) + 200, 1100);
}

// ---- Selling to him, buying from him ----

TEST_F(Trader, SellingTakesNoMoreThanHeWants) {
  core::Game game = harbourIsland(5);
  game.coins = 0;
  core::tickTrader(game, kWindow + 10);
  // Replaces the rolled want so that the sums are known. Of the 30 offered only 20 are wanted, so
  // 10 stay in stock and 20 x 4 = 80 coins come in.
  game.traderBuys[0] = {Item::wheat, 20, 4};
  stock(game, Item::wheat) = 30;
  ASSERT_EQ(core::sellToTrader(game, 0, 30, kWindow + 20), Result::ok);
  EXPECT_EQ(stock(game, Item::wheat), 10);
  EXPECT_EQ(game.traderBuys[0].quantity, 0);
  EXPECT_EQ(game.coins, 80);
  EXPECT_EQ(game.earned, 80);
  EXPECT_EQ(income(game, core::EcoCat::Trader, kWindow + 20), 80);
  // Integer division: 20 / 3 + 1 = 7 points. The level needs more than that, so xp is not reset by
  // a level gain.
  EXPECT_EQ(game.xp, 20 / 3 + 1);
  EXPECT_EQ(lastEvent(game, "ev.sold")->args, "L:wheat=20" + sep() + "80");
  ASSERT_EQ(game.traderBuys.size(), 3u);  // a want that is met stays listed
  // Ten wheat are still in stock, so this refusal comes from the want having dropped to zero.
  EXPECT_EQ(core::sellToTrader(game, 0, 5, kWindow + 30), Result::invalid);
}

TEST_F(Trader, BuyingDeliversEachOfferOnce) {
  core::Game game = harbourIsland(5);
  game.coins = 5000;
  core::tickTrader(game, kWindow + 10);
  // Copied before buying, to compare what arrives with what was offered.
  const core::Gear piece = game.traderSells[0].gear;
  const int piecePrice = game.traderSells[0].price;
  for (int offer = 0; offer < 3; ++offer) ASSERT_EQ(core::buyFromTrader(game, offer, kWindow + 20), Result::ok);
  ASSERT_EQ(game.wardrobe.size(), 1u);
  EXPECT_EQ(game.wardrobe[0].rarity, piece.rarity);
  EXPECT_EQ(game.wardrobe[0].loot, piece.loot);
  // Each kind of offer is delivered elsewhere: gear to the wardrobe, bricks to the stock, tokens
  // to the festival points.
  EXPECT_EQ(stock(game, Item::brick), 15);
  EXPECT_EQ(game.festPoints, 5);
  EXPECT_EQ(game.coins, 5000 - piecePrice - 288 - 650);
  EXPECT_EQ(spending(game, core::EcoCat::Trader, kWindow + 20), piecePrice + 288 + 650);
  EXPECT_EQ(game.xp, 0);
  // Bought offers stay listed with their mark set, so the indexes of the others do not shift, and
  // a second purchase is refused.
  for (int offer = 0; offer < 3; ++offer) {
    EXPECT_EQ(game.traderSells[offer].bought, 1);
    EXPECT_EQ(core::buyFromTrader(game, offer, kWindow + 30), Result::invalid);
  }
}

TEST_F(Trader, RefusalsLeaveTheGameUnchanged) {
  struct Case {
    const char* what;
    bool buy;
    int index;
    int quantity;
    double at;  // seconds after the window opened
    int coins;
    int wheat;
    bool locked;
    int freeRoom;  // free storage units, -1 plenty
    Result expected;
  };
  const Case cases[] = {
      {"sell: he has left", false, 0, 5, 2700, 0, 50, false, -1, Result::invalid},
      {"sell: negative index", false, -1, 5, 10, 0, 50, false, -1, Result::invalid},
      {"sell: index past the wants", false, 3, 5, 10, 0, 50, false, -1, Result::invalid},
      {"sell: nothing offered", false, 0, 0, 10, 0, 50, false, -1, Result::invalid},
      {"sell: a negative quantity", false, 0, -4, 10, 0, 50, false, -1, Result::invalid},
      {"sell: too few goods", false, 0, 5, 10, 0, 4, false, -1, Result::no_material},
      {"sell: goods locked", false, 0, 5, 10, 0, 50, true, -1, Result::item_locked},
      {"buy: he has left", true, 1, 0, 3000, 5000, 0, false, -1, Result::invalid},
      {"buy: negative index", true, -1, 0, 10, 5000, 0, false, -1, Result::invalid},
      {"buy: index past the offers", true, 3, 0, 10, 5000, 0, false, -1, Result::invalid},
      {"buy: already bought", true, 2, 0, 10, 5000, 0, false, -1, Result::invalid},
      {"buy: no coins", true, 1, 0, 10, 287, 0, false, -1, Result::no_coins},
      {"buy: bricks with ten units free", true, 1, 0, 10, 5000, 0, false, 10, Result::storage_full},
  };
  for (const Case& c : cases) {
    core::Game game = harbourIsland(5);
    // Ticked once, before the earliest command at 10 s, and not again. In the rows where he has
    // left the lists are therefore still filled, and the command itself has to check the time.
    core::tickTrader(game, kWindow + 5);
    game.traderBuys[0] = {Item::wheat, 20, 4};
    // Marked in every row, but only the row for an offer already bought asks for index 2.
    game.traderSells[2].bought = 1;
    game.coins = c.coins;
    stock(game, Item::wheat) = c.wheat;
    game.locked[int(Item::wheat)] = c.locked ? 1 : 0;
    // Stone fills the storage up to the wanted gap. With 10 units free the 15 bricks do not fit,
    // though 5000 coins would pay for them.
    if (c.freeRoom >= 0) stock(game, Item::stone) = game.storageCap() - game.storageUsed() - c.freeRoom;
    // Taken after all the setup, so any difference afterwards comes from the command, including a
    // stray news entry, event or random draw.
    const std::string before = fingerprint(game);
    const double now = kWindow + c.at;
    const Result result =
        c.buy ? core::buyFromTrader(game, c.index, now) : core::sellToTrader(game, c.index, c.quantity, now);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(fingerprint(game), before) << c.what;
  }
}

}  // namespace
