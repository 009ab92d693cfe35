#include "core/trade/swapshop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Item;
using core::Kind;
using core::Result;
using namespace tradetest;

constexpr double kDay = 86400;

// A day whose rate is the one asked for, searched from day 0 on.
double dayWithRate(int rate) {
  for (int day = 0; day < 10000; ++day)
    if (core::swapRatePct(day * kDay) == rate) return day * kDay + 3600;
  ADD_FAILURE() << "no day with rate " << rate;
  return 0;
}

core::Game shopIsland() {
  core::Game game = island(8);
  core::addBuilding(game, Kind::swapshop, 4, 4);
  return game;
}

// ---- The rate of the day ----

TEST(SwapRate, GoldenDaysAroundTheEpoch) {
  const int week[] = {108, 101, 95, 110, 82, 89, 81};         // days 0..6
  const int weekBefore[] = {95, 112, 110, 96, 88, 98, 99};   // days -7..-1
  for (int day = 0; day < 7; ++day) {
    EXPECT_EQ(core::swapRatePct(day * kDay), week[day]) << day;
    EXPECT_EQ(core::swapRatePct(day * kDay + kDay - 1), week[day]) << "the last second of day " << day;
    EXPECT_EQ(core::swapBestOfWeek(day * kDay + 100), day == 3) << day;
    EXPECT_EQ(core::swapRatePct((day - 7) * kDay), weekBefore[day]) << day - 7;
    EXPECT_EQ(core::swapBestOfWeek((day - 7) * kDay + 100), day == 1) << day - 7;
  }
  // One second before the epoch is day -1, of the week that starts at day -7.
  EXPECT_EQ(core::swapRatePct(-1), 99);
  EXPECT_FALSE(core::swapBestOfWeek(-1));
  for (int day = -400; day < 400; ++day) {
    const int rate = core::swapRatePct(day * kDay);
    EXPECT_GE(rate, 78);
    EXPECT_LE(rate, 112);
  }
}

// ---- Levels and fees ----

TEST(SwapLevels, VolumeSetsLevelFeeAndWhatIsMissing) {
  struct Case {
    int64_t volume;
    int level;
    int fee;
    int64_t missing;
  };
  const Case cases[] = {
      {0, 1, 40, 2000},     {1999, 1, 40, 1},      {2000, 2, 34, 4000},    {5999, 2, 34, 1},
      {6000, 3, 28, 9000},  {14999, 3, 28, 1},     {15000, 4, 23, 25000},  {39999, 4, 23, 1},
      {40000, 5, 18, 0},    {1'000'000'000'000, 5, 18, 0},
  };
  for (const Case& c : cases) {
    core::Game game;
    game.swapVolume = c.volume;
    EXPECT_EQ(core::swapLevel(game), c.level) << c.volume;
    EXPECT_EQ(core::swapFeePct(game), c.fee) << c.volume;
    EXPECT_EQ(core::swapNextAt(game), c.missing) << c.volume;
  }
}

// ---- The quote ----

TEST(SwapQuote, ValueForValueLessTheFee) {
  core::Game game = shopIsland();
  const double now = dayWithRate(100);
  // 10 wool at 20 for butter at 50, rate 100, fee 40: 10 x 100 x 20 x 60 / 500000 = 2.
  EXPECT_EQ(core::swapQuote(game, Item::wool, 10, Item::butter, now), 2);
  game.swapVolume = 40000;  // fee 18: 10 x 100 x 20 x 82 / 500000 = 3.28
  EXPECT_EQ(core::swapQuote(game, Item::wool, 10, Item::butter, now), 3);
  // The market's price counts, not the catalogue's.
  game.mktFactor[int(Item::wool)] = 2.0f;
  EXPECT_EQ(core::swapQuote(game, Item::wool, 10, Item::butter, now), 6);
  EXPECT_EQ(core::swapQuote(game, Item::wool, 0, Item::butter, now), 0);
  EXPECT_EQ(core::swapQuote(game, Item::wool, 10, Item::wool, now), 0);
  EXPECT_EQ(core::swapQuote(game, Item(86), 10, Item::wool, now), 0);
  EXPECT_EQ(core::swapQuote(game, Item::wool, 10, Item(200), now), 0);
  // A lot too large for 32 bits of units is capped, not wrapped.
  game.mktFactor[int(Item::goldchain)] = 2.2f;
  game.mktFactor[int(Item::wheat)] = 0.45f;
  EXPECT_EQ(core::swapQuote(game, Item::goldchain, 2'000'000'000, Item::wheat, now), INT32_MAX);
}

// A time the game cannot work with (a damaged clock or save): the quote is
// nothing, the rate and the week are those of day 0, and a swap is refused.
TEST(SwapQuote, ATimeThatIsNoTimeQuotesNothing) {
  const double times[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300, core::kMaxGameTime * 2,
                          -core::kMaxGameTime * 2};
  for (const double now : times) {
    SCOPED_TRACE(now);
    core::Game game = shopIsland();
    stock(game, Item::wool) = 10;
    EXPECT_EQ(core::swapQuote(game, Item::wool, 10, Item::butter, now), 0);
    EXPECT_EQ(core::swapRatePct(now), 108);
    EXPECT_FALSE(core::swapBestOfWeek(now));
    const std::string before = fingerprint(game);
    int got = -1;
    EXPECT_EQ(core::swapGoods(game, Item::wool, 10, Item::butter, now, &got), Result::invalid);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(fingerprint(game), before);
  }
  // The first and last valid seconds still trade, at the rates of their own
  // days -1157408 (106) and 1157407 (86), not day 0's.
  core::Game game = shopIsland();
  EXPECT_GT(core::swapQuote(game, Item::goldchain, 1, Item::wheat, core::kMaxGameTime), 0);
  EXPECT_GT(core::swapQuote(game, Item::goldchain, 1, Item::wheat, -core::kMaxGameTime), 0);
  EXPECT_EQ(core::swapRatePct(core::kMaxGameTime), 86);
  EXPECT_EQ(core::swapRatePct(-core::kMaxGameTime), 106);
}

// ---- Swapping ----

TEST(SwapGoods, MovesGoodsGrowsTheVolumeAndLogs) {
  core::Game game = shopIsland();
  const double now = dayWithRate(100);
  stock(game, Item::wool) = 10;
  int got = -1;
  ASSERT_EQ(core::swapGoods(game, Item::wool, 10, Item::butter, now, &got), Result::ok);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(stock(game, Item::wool), 0);
  EXPECT_EQ(stock(game, Item::butter), 2);
  EXPECT_EQ(game.swapVolume, 200);  // ten times the catalogue price of wool
  EXPECT_EQ(game.coins, 10000);
  const core::Game::Event* event = lastEvent(game, "ev.swap");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->args, "L:wool=10" + sep() + "L:butter=2");
  EXPECT_TRUE(game.news.empty());
}

TEST(SwapGoods, CrossingALevelBringsNewsOnce) {
  struct Case {
    int64_t volume;
    int wheat;  // base price 2
    bool news;
    std::string args;
  };
  const Case cases[] = {
      {1990, 10, true, "2" + sep() + "34"},
      {2000, 50, false, ""},
      {1990, 7000, true, "4" + sep() + "23"},  // two thresholds at once: one news with the last level
  };
  for (const Case& c : cases) {
    core::Game game = shopIsland();
    game.warehouseLevel = 200;
    game.swapVolume = c.volume;
    stock(game, Item::wheat) = c.wheat;
    ASSERT_EQ(core::swapGoods(game, Item::wheat, c.wheat, Item::corn, dayWithRate(100), nullptr), Result::ok);
    EXPECT_EQ(game.swapVolume, c.volume + 2 * c.wheat);
    ASSERT_EQ(hasNews(game, "swap.level"), c.news) << c.volume;
    if (c.news) {
      EXPECT_EQ(game.news.back().args, c.args);
    }
  }
}

TEST(SwapGoods, AShopStillBeingBuiltTrades) {
  core::Game game = island(8);
  core::Building* shop = core::addBuilding(game, Kind::swapshop, 4, 4);
  ASSERT_NE(shop, nullptr);
  shop->buildEnd = kNow + 5000;
  stock(game, Item::wool) = 10;
  EXPECT_EQ(core::swapGoods(game, Item::wool, 10, Item::butter, dayWithRate(100), nullptr), Result::ok);
}

// With 19 units free a swap of 1 for 20 fits; 1 for 21 does not.
TEST(SwapGoods, TheNetGainMustFitTheStorage) {
  for (bool fits : {true, false}) {
    core::Game game = shopIsland();
    const double now = dayWithRate(100);
    const int units = core::swapQuote(game, Item::goldchain, 1, Item::wheat, now);
    ASSERT_GT(units, 1);
    stock(game, Item::goldchain) = 1;
    // Free room of units - 1 takes exactly the net gain; one less does not.
    stock(game, Item::stone) = game.storageCap() - game.storageUsed() - (units - 1) + (fits ? 0 : 1);
    const Result result = core::swapGoods(game, Item::goldchain, 1, Item::wheat, now, nullptr);
    EXPECT_EQ(result, fits ? Result::ok : Result::storage_full);
    if (fits) {
      EXPECT_EQ(game.storageUsed(), game.storageCap());
    }
  }
}

TEST(SwapGoods, RefusalsLeaveTheGameUnchanged) {
  struct Case {
    const char* what;
    bool shop;
    Item give;
    int n;
    Item want;
    int stock;
    bool locked;
    Result expected;
  };
  const Case cases[] = {
      {"no swap shop", false, Item::wool, 10, Item::butter, 10, false, Result::locked},
      {"nothing offered", true, Item::wool, 0, Item::butter, 10, false, Result::invalid},
      {"a negative lot", true, Item::wool, -3, Item::butter, 10, false, Result::invalid},
      {"the same good", true, Item::wool, 10, Item::wool, 10, false, Result::invalid},
      {"an unknown good given", true, Item(86), 1, Item::butter, 10, false, Result::invalid},
      {"an unknown good wanted", true, Item::wool, 1, Item(255), 10, false, Result::invalid},
      {"too few goods", true, Item::wool, 10, Item::butter, 9, false, Result::no_material},
      {"goods locked", true, Item::wool, 10, Item::butter, 10, true, Result::item_locked},
      {"a quote of nothing", true, Item::wheat, 5, Item::goldchain, 10, false, Result::nothing},
  };
  for (const Case& c : cases) {
    core::Game game = c.shop ? shopIsland() : island(8);
    if (static_cast<int>(c.give) < core::kItemCount) {
      stock(game, c.give) = c.stock;
      game.locked[int(c.give)] = c.locked ? 1 : 0;
    }
    const std::string before = fingerprint(game);
    int got = -1;
    EXPECT_EQ(core::swapGoods(game, c.give, c.n, c.want, dayWithRate(100), &got), c.expected) << c.what;
    EXPECT_EQ(got, 0) << c.what;
    EXPECT_EQ(fingerprint(game), before) << c.what;
  }
  // A full store refuses too, and changes nothing.
  core::Game game = shopIsland();
  stock(game, Item::goldchain) = 1;
  stock(game, Item::stone) = game.storageCap() - 1;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::swapGoods(game, Item::goldchain, 1, Item::wheat, dayWithRate(100), nullptr), Result::storage_full);
  EXPECT_EQ(fingerprint(game), before);
}

}  // namespace
