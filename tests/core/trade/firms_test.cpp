#include "core/trade/firms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/island/seachart.h"
#include "core/model/random.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Item;
using core::Result;
using namespace tradetest;

// A level-6 island whose six firms exist and whose next price step and
// dividend check lie far ahead, so a test sets up only what it looks at.
core::Game marketIsland(int coins = 10000) {
  core::Game game = island(6, coins);
  core::tickFirms(game, kNow);
  game.firmNext = kNow + 1e9;
  game.dividendNext = kNow + 1e9;
  return game;
}

core::Game::Firm firmAt(float price) {
  core::Game::Firm firm;
  firm.price = price;
  firm.refPrice = price;
  return firm;
}

// ---- The price walk written out plainly, step by step as the rules say ----

void plainMakeFirm(core::Game& game) {
  core::Game::Firm firm;
  firm.id = game.nextFirmId++;
  firm.seed = core::rnd(game);
  firm.sector = core::rndRange(game, 0, 5);
  firm.price = float(core::rndRange(game, 20, 120));
  firm.trend = float(core::rndRange(game, -8, 12)) / 1000.0f;
  firm.refPrice = firm.price;
  game.firms.push_back(firm);
}

void plainStep(core::Game& game) {
  game.firmNext += 600;
  int j = 0;
  while (j < int(game.firms.size())) {
    core::Game::Firm& f = game.firms[j];
    if (core::rndRange(game, 0, 99) < 10) f.trend = float(core::rndRange(game, -25, 25)) / 1000.0f;
    const float factor = game.mktFactor[int(core::firmItem(f.sector))];
    const float pull = factor > 0 ? (factor - 1) * 0.006f : 0.0f;
    const float noise = float(core::rndRange(game, -30, 30)) / 1000.0f;
    f.price = f.price * std::exp(f.trend + pull + noise);
    if (f.price > 5000) {
      f.price = 5000;
      ++j;
      continue;
    }
    if (f.price >= 4) {
      ++j;
      continue;
    }
    if (f.price < 0.5f) f.price = 0.5f;
    if (core::rndRange(game, 0, 99) > 24) {
      ++j;
      continue;
    }
    game.firms.erase(game.firms.begin() + j);
    plainMakeFirm(game);
  }
}

void expectSameFirms(const core::Game& a, const core::Game& b) {
  ASSERT_EQ(a.firms.size(), b.firms.size());
  for (std::size_t i = 0; i < a.firms.size(); ++i) {
    EXPECT_EQ(a.firms[i].id, b.firms[i].id) << i;
    EXPECT_EQ(a.firms[i].price, b.firms[i].price) << i;
    EXPECT_EQ(a.firms[i].trend, b.firms[i].trend) << i;
    EXPECT_EQ(a.firms[i].sector, b.firms[i].sector) << i;
  }
  EXPECT_EQ(a.rng, b.rng);
  EXPECT_EQ(a.nextFirmId, b.nextFirmId);
}

// ---- Look-ups and prices ----

TEST(FirmPrices, BuyThreePercentAboveSellThreeBelow) {
  struct Case {
    float price;
    int buy;
    int sell;
  };
  const Case cases[] = {{100.0f, 103, 97}, {0.5f, 1, 0}, {5000.0f, 5150, 4850}, {4.0f, 5, 3}, {20.0f, 21, 19}};
  for (const Case& c : cases) {
    EXPECT_EQ(core::firmBuyPrice(firmAt(c.price)), c.buy) << c.price;
    EXPECT_EQ(core::firmSellPrice(firmAt(c.price)), c.sell) << c.price;
  }
}

TEST(FirmItem, LeadGoodsWithTheSectorClamped) {
  const Item expected[] = {Item::plank, Item::plank, Item::brick, Item::fish, Item::cloth, Item::bread, Item::ring, Item::ring};
  const int sectors[] = {-1, 0, 1, 2, 3, 4, 5, 9};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(core::firmItem(sectors[i]), expected[i]) << sectors[i];
}

// ---- The market's start and its walk ----

TEST(FirmMarket, SixFirmsAtLevelSixAndNoneBelow) {
  core::Game low = island(5);
  core::tickFirms(low, kNow);
  EXPECT_TRUE(low.firms.empty());
  EXPECT_EQ(low.firmNext, 0);

  core::Game game = island(6);
  core::tickFirms(game, kNow);
  ASSERT_EQ(game.firms.size(), 6u);
  EXPECT_EQ(game.firmNext, kNow + 600);
  EXPECT_EQ(game.dividendNext, kNow + 21600);
  for (int i = 0; i < 6; ++i) {
    const core::Game::Firm& firm = game.firms[i];
    EXPECT_EQ(firm.id, i + 1);
    EXPECT_GE(firm.sector, 0);
    EXPECT_LE(firm.sector, 5);
    EXPECT_EQ(firm.price, std::floor(firm.price));
    EXPECT_GE(firm.price, 20);
    EXPECT_LE(firm.price, 120);
    EXPECT_GE(firm.trend, -0.008f);
    EXPECT_LE(firm.trend, 0.012f);
    EXPECT_EQ(firm.refPrice, firm.price);
    EXPECT_EQ(core::firmById(game, firm.id), &game.firms[i]);
  }
  EXPECT_EQ(core::firmById(game, 0), nullptr);
  EXPECT_EQ(core::firmById(game, 7), nullptr);
  EXPECT_EQ(game.nextFirmId, 7);
}

// Two days of steps with cheap firms that go bust along the way: the walk
// matches the plain rules draw for draw, and stops at 144 steps.
TEST(FirmMarket, TwoDaysAwayRunOneHundredFortyFourStepsLikeThePlainRules) {
  for (float leadFactor : {0.0f, 0.6f, 2.2f}) {
    core::Game game = island(6);
    core::tickFirms(game, kNow);
    for (Item lead : {Item::plank, Item::brick, Item::fish, Item::cloth, Item::bread, Item::ring})
      game.mktFactor[int(lead)] = leadFactor;
    // Cheap, sinking firms so that busts and replacements come into the walk.
    game.firms[1].price = 4.5f;
    game.firms[1].trend = -0.05f;
    game.firms[4].price = 6.0f;
    game.firms[4].trend = -0.04f;

    core::Game plain = game;
    for (int step = 0; step < 144; ++step) plainStep(plain);
    const double now = game.firmNext + 2 * 86400;
    core::tickFirms(game, now);
    expectSameFirms(game, plain);
    EXPECT_GT(game.nextFirmId, 7) << "the fixture should see a firm go bust";
    EXPECT_EQ(game.firmNext, now + 600);
    for (const core::Game::Firm& firm : game.firms) {
      EXPECT_GE(firm.price, 0.5f);
      EXPECT_LE(firm.price, 5000.0f);
    }
  }
}

TEST(FirmMarket, FirmsFollowTheirLeadGoodsMarket) {
  core::Game base = island(6);
  core::tickFirms(base, kNow);
  core::Game scarce = base;
  for (Item lead : {Item::plank, Item::brick, Item::fish, Item::cloth, Item::bread, Item::ring})
    scarce.mktFactor[int(lead)] = 2.2f;
  core::tickFirms(base, kNow + 600);
  core::tickFirms(scarce, kNow + 600);
  // The same draws: the price differs by the pull exp(0.006 x 1.2) alone.
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(scarce.firms[i].price / base.firms[i].price, std::exp(0.0072), 2e-6) << i;
}

TEST(FirmBust, SharesVanishWithNewsAndANewFirmTakesThePlace) {
  for (int shares : {0, 10}) {
    core::Game game = marketIsland();
    game.firms[0].price = 3.9f;
    game.firms[0].trend = -0.5f;  // stays far below 4 after every step
    game.firms[0].shares = shares;
    game.firms[0].invested = shares * 4;
    const int bustId = game.firms[0].id;
    const std::string args = core::isleName(game.firms[0].seed) + sep() + std::to_string(shares);
    game.firmNext = kNow + 600;
    double now = kNow;
    while (core::firmById(game, bustId) && now < kNow + 600 * 200) {
      now += 600;
      core::tickFirms(game, now);
    }
    ASSERT_EQ(core::firmById(game, bustId), nullptr) << "a firm below 4 goes bust one step in four";
    ASSERT_EQ(game.firms.size(), 6u);
    EXPECT_EQ(game.firms.back().id, 7);
    EXPECT_EQ(game.firms.back().shares, 0);
    EXPECT_EQ(game.firms.back().invested, 0);
    const core::Game::Event* event = lastEvent(game, "ev.firm_bust");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->args, args);
    EXPECT_EQ(hasNews(game, "firm.bust"), shares > 0);
  }
}

// ---- Dividends ----

TEST(FirmDividends, RisenFirmsPayOnceAndEveryReferenceMoves) {
  core::Game game = marketIsland(0);
  game.firms[0].refPrice = 100;
  game.firms[0].price = 120;
  game.firms[0].shares = 10;
  game.firms[1].refPrice = 100;
  game.firms[1].price = 80;  // fell: nothing
  game.firms[1].shares = 10;
  game.firms[2].refPrice = 50;
  game.firms[2].price = 90;  // rose, but no shares
  // Three missed checks pay once.
  game.dividendNext = kNow - 3 * 21600;
  core::tickFirms(game, kNow);
  // floor(20 x 0.25 x 10 + 120 x 0.01 x 10) = 62
  EXPECT_EQ(game.coins, 62);
  EXPECT_EQ(game.earned, 62);
  EXPECT_EQ(income(game, core::EcoCat::Shares, kNow), 62);
  ASSERT_TRUE(hasNews(game, "firm.dividend"));
  EXPECT_EQ(game.news.back().args, "62");
  EXPECT_EQ(game.dividendNext, kNow + 21600);
  for (const core::Game::Firm& firm : game.firms) EXPECT_EQ(firm.refPrice, firm.price);

  // Nothing rose since: no payout, no news.
  game.news.clear();
  game.dividendNext = kNow;
  core::tickFirms(game, kNow);
  EXPECT_EQ(game.coins, 62);
  EXPECT_TRUE(game.news.empty());
}

// Cheap shares bought by the billion, then the price climbs to the top: the
// 64-bit dividend and sale proceeds fill the purse to the brim and never wrap.
TEST(FirmDividends, CheapSharesClimbingToTheTopNeverWrapTheCoins) {
  core::Game game = marketIsland(std::numeric_limits<int>::max());
  core::Game::Firm& cheap = game.firms[0];
  cheap.price = 0.5f;
  cheap.refPrice = 0.5f;
  const int n = 2'000'000'000;
  ASSERT_EQ(core::buyShares(game, cheap.id, n, kNow), Result::ok);
  EXPECT_EQ(game.coins, std::numeric_limits<int>::max() - n);
  EXPECT_EQ(game.firms[0].invested, n);

  // The price has since climbed to its top (a walk that far from 0.5 would
  // more likely end in a bust first).
  game.firms[0].price = 5000.0f;

  // About 2.6e12 coins of dividend: the purse stops at its top.
  const int64_t earnedBefore = game.earned;
  const int coinsBefore = game.coins;
  game.dividendNext = kNow;
  core::tickFirms(game, kNow);
  EXPECT_EQ(game.coins, std::numeric_limits<int>::max());
  EXPECT_EQ(game.earned - earnedBefore, int64_t{std::numeric_limits<int>::max()} - coinsBefore);

  // Selling them all brings 4850 x 2e9 coins, again far past the purse: the
  // event says what the purse took.
  game.coins = 1000;
  ASSERT_EQ(core::sellShares(game, game.firms[0].id, n, kNow), Result::ok);
  EXPECT_EQ(game.coins, std::numeric_limits<int>::max());
  EXPECT_EQ(game.firms[0].shares, 0);
  EXPECT_EQ(game.firms[0].invested, 0);
  EXPECT_EQ(lastEvent(game, "ev.shares_sold")->args,
            core::isleName(game.firms[0].seed) + sep() + "2000000000" + sep() + "2147482647");
}

// ---- Buying and selling ----

TEST(FirmShares, BuyTenAtOneHundredThreeThenSellFour) {
  core::Game game = marketIsland(1030);
  game.firms[2].price = 100;
  const int id = game.firms[2].id;
  const std::string name = core::isleName(game.firms[2].seed);
  ASSERT_EQ(core::buyShares(game, id, 10, kNow), Result::ok);
  EXPECT_EQ(game.coins, 0);
  EXPECT_EQ(game.firms[2].shares, 10);
  EXPECT_EQ(game.firms[2].invested, 1030);
  EXPECT_EQ(spending(game, core::EcoCat::Shares, kNow), 1030);
  EXPECT_EQ(lastEvent(game, "ev.shares_bought")->args, name + sep() + "10" + sep() + "1030");

  ASSERT_EQ(core::sellShares(game, id, 4, kNow), Result::ok);
  EXPECT_EQ(game.firms[2].shares, 6);
  EXPECT_EQ(game.firms[2].invested, 618);
  EXPECT_EQ(game.coins, 4 * 97);
  EXPECT_EQ(income(game, core::EcoCat::Shares, kNow), 388);
  EXPECT_EQ(game.earned, 0);  // a sale gives back what was put in: not earnings
  EXPECT_EQ(lastEvent(game, "ev.shares_sold")->args, name + sep() + "4" + sep() + "388");
}

// The cost basis falls by n x invested / shares; the split form gives the
// plain quotient wherever the plain product fits, and an exact one past it.
TEST(FirmShares, CostBasisFallsInProportion) {
  struct Case {
    int64_t invested;
    int shares;
    int n;
    int64_t left;
  };
  const Case cases[] = {
      {1030, 10, 4, 618},
      {1000, 3, 1, 667},                                   // 1000 - 333
      {7, 7, 7, 0},
      {-100, 3, 1, -67},                                   // a damaged basis truncates toward zero too
      {10'000'000'000'000, 2'000'000'000, 1'999'999'999, 5000},  // the plain product would leave 64 bits
  };
  for (const Case& c : cases) {
    core::Game game = marketIsland();
    game.firms[0].invested = c.invested;
    game.firms[0].shares = c.shares;
    ASSERT_EQ(core::sellShares(game, game.firms[0].id, c.n, kNow), Result::ok);
    EXPECT_EQ(game.firms[0].invested, c.left) << c.invested << " " << c.shares << " " << c.n;
    if (c.invested * 1.0 * c.n < 9e18) {
      EXPECT_EQ(game.firms[0].invested, c.invested - c.n * c.invested / c.shares);
    }
  }
}

TEST(FirmShares, RefusalsLeaveTheGameUnchanged) {
  struct Case {
    const char* what;
    bool sell;
    int firm;  // index into firms, -1 an unknown id
    int n;
    int coins;
    int held;
    Result expected;
  };
  const Case cases[] = {
      {"buy: unknown firm", false, -1, 1, 10000, 0, Result::invalid},
      {"buy: no shares asked", false, 0, 0, 10000, 0, Result::invalid},
      {"buy: a negative count", false, 0, -5, 10000, 0, Result::invalid},
      {"buy: no coins", false, 0, 10, 1029, 0, Result::no_coins},
      {"buy: the holding would wrap", false, 0, 2, std::numeric_limits<int>::max(),
       std::numeric_limits<int>::max() - 1, Result::invalid},
      {"sell: unknown firm", true, -1, 1, 0, 10, Result::invalid},
      {"sell: none asked", true, 0, 0, 0, 10, Result::invalid},
      {"sell: more than held", true, 0, 11, 0, 10, Result::invalid},
  };
  for (const Case& c : cases) {
    core::Game game = marketIsland(c.coins);
    game.firms[0].price = 100;
    game.firms[0].shares = c.held;
    game.firms[0].invested = int64_t{c.held} * 100;
    const int id = c.firm < 0 ? 99 : game.firms[c.firm].id;
    const std::string before = fingerprint(game);
    const Result result = c.sell ? core::sellShares(game, id, c.n, kNow) : core::buyShares(game, id, c.n, kNow);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(fingerprint(game), before) << c.what;
  }
}

}  // namespace
