/*
 * Checks the market's prices, its timed random walk and item purchases, against hand-worked
 * numbers or a second copy of the game. A factor per item in the game state scales the base price,
 * and sales, purchases and walk steps all move that factor. Random behaviour is checked by replay:
 * a copy of the state makes the expected draws itself, so the order and number of draws are part
 * of what is tested. The first tickMarket call only seeds the factors and sets the next due time,
 * so walk tests start from seededMarket. The purchase tests use an unseeded game, where factors
 * count as 1.0.
 */
#include "core/economy/market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/model/content.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/model/random.h"

namespace {

using core::Item;
using core::Result;

// The fixed time that the tests pass in as now. It is a whole number of seconds, so sums such as
// kNow + 600 are exact in a double and can be compared with EXPECT_EQ.
constexpr double kNow = 1.7e9;

std::size_t slot(Item item) { return static_cast<std::size_t>(item); }

// A market that has been seeded at kNow, so its first step is due at kNow + 600.
core::Game seededMarket(uint64_t seed = 12345) {
  core::Game game;
  // The seed has to be in place before the tick, because seeding the market already draws from
  // this generator.
  game.rng = seed;
  core::tickMarket(game, kNow);
  return game;
}

// What every failed command must leave alone.
void expectUnchanged(const core::Game& before, const core::Game& after) {
  // The fields are compared one by one. The generator state is among them, so a refused command
  // may not consume a draw either. mktNext is not compared here; the walk test checks it
  // separately.
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.inventory, before.inventory);
  EXPECT_EQ(after.mktFactor, before.mktFactor);
  EXPECT_EQ(after.mktTrend, before.mktTrend);
  EXPECT_EQ(after.ecoInvSeen, before.ecoInvSeen);
  EXPECT_EQ(after.ecoCoinsSeen, before.ecoCoinsSeen);
  for (int hour = 0; hour < core::kEcoHours; ++hour) {
    EXPECT_EQ(after.eco[hour].hour, before.eco[hour].hour);
    EXPECT_EQ(after.eco[hour].bought, before.eco[hour].bought);
    EXPECT_EQ(after.eco[hour].spending, before.eco[hour].spending);
  }
  EXPECT_EQ(after.events.size(), before.events.size());
  EXPECT_EQ(after.rng, before.rng);
}

// ---- Prices ----

TEST(MarketPrice, FreshStateSellsAtBasePrice) {
  const core::Game game;
  for (const core::ItemDef& row : core::allItems()) {
    SCOPED_TRACE(std::string(row.key));
    EXPECT_EQ(core::marketPrice(game, row.id), std::max(1, row.price));
    // The buy price builds on the sell price and never falls below 2, just as the sell price never
    // falls below 1. A base price of 2 gives ceil(3.2) = 4.
    EXPECT_EQ(core::marketBuyPrice(game, row.id),
              std::max(2, static_cast<int>(std::ceil(1.6 * std::max(1, row.price)))));
    EXPECT_EQ(core::marketTrend(game, row.id), 0);
  }
}

// The markup applies to the already rounded sell price. At factor 0.44 flour sells for 4 and costs
// ceil(1.6 x 4) = 7, whereas 1.6 x 4.4 = 7.04 would round up to 8.
TEST(MarketPrice, FactorRoundsHalvesUpAndBuyAddsMarkup) {
  // Flour has the base price 10: the market's own worked example.
  struct Case {
    float factor;
    int sell;
    int buy;
  };
  const Case cases[] = {
      {1.0f, 10, 16},   // base price, buy = ceil(1.6 x 10)
      {0.45f, 5, 8},    // 4.5 rounds away from zero
      {2.2f, 22, 36},   // ceil(35.2)
      {0.44f, 4, 7},    // 4.4 rounds down, ceil(6.4)
      {-1.0f, 10, 16},  // unset counts as 1.0
  };
  core::Game game;
  for (const Case& c : cases) {
    game.mktFactor[slot(Item::flour)] = c.factor;
    EXPECT_EQ(core::marketPrice(game, Item::flour), c.sell) << c.factor;
    EXPECT_EQ(core::marketBuyPrice(game, Item::flour), c.buy) << c.factor;
  }
  // Wheat (base 2) at the lowest factor still sells for 1 and costs 2.
  game.mktFactor[slot(Item::wheat)] = 0.45f;
  // 2 x 0.45 = 0.9 rounds to 1, and ceil(1.6 x 1) = 2.
  EXPECT_EQ(core::marketPrice(game, Item::wheat), 1);
  EXPECT_EQ(core::marketBuyPrice(game, Item::wheat), 2);
}

// The shown trend is only a sign, -1, 0 or 1. The threshold itself counts: 0.005 already shows as
// rising, while 0.004 is still flat.
TEST(MarketPrice, TrendShowsOnlyBeyondThreshold) {
  const std::pair<float, int> cases[] = {
      {0.004f, 0}, {-0.004f, 0}, {0.005f, 1}, {-0.005f, -1}, {0.0f, 0}, {0.018f, 1}, {-0.01f, -1},
  };
  core::Game game;
  for (const auto& [trend, shown] : cases) {
    game.mktTrend[slot(Item::milk)] = trend;
    EXPECT_EQ(core::marketTrend(game, Item::milk), shown) << trend;
  }
}

TEST(MarketPrice, UnknownItemHasNoPrice) {
  const core::Game game;
  // Items number from 0, so kItemCount is the first value past the last one. The price functions
  // must answer 0 for it instead of reading beyond the factor arrays.
  const Item unknown = static_cast<Item>(core::kItemCount);
  EXPECT_EQ(core::marketPrice(game, unknown), 0);
  EXPECT_EQ(core::marketBuyPrice(game, unknown), 0);
  EXPECT_EQ(core::marketTrend(game, unknown), 0);
}

// ---- Reactions ----

TEST(MarketReaction, SalesLowerAndPurchasesRaiseWithinBounds) {
  core::Game game;
  game.mktFactor[slot(Item::egg)] = 2.2f;
  core::marketBought(game, Item::egg, 5);
  EXPECT_EQ(game.mktFactor[slot(Item::egg)], 2.2f);  // a purchase never passes the top
  core::marketSold(game, Item::egg, 7);
  // Floats are compared exactly, so the expected value has to come from one pow call, in this
  // order of factors. Multiplying by 0.997 seven times could round differently.
  EXPECT_EQ(game.mktFactor[slot(Item::egg)], std::pow(0.997f, 7.0f) * 2.2f);

  game.mktFactor[slot(Item::egg)] = 0.45f;
  core::marketSold(game, Item::egg, 3);
  EXPECT_EQ(game.mktFactor[slot(Item::egg)], 0.45f);  // a sale never passes the bottom

  // An unset factor reacts from 1.0.
  core::marketBought(game, Item::honey, 10);
  EXPECT_EQ(game.mktFactor[slot(Item::honey)], std::pow(1.004f, 10.0f));
  core::marketSold(game, Item::wool, 10);
  EXPECT_EQ(game.mktFactor[slot(Item::wool)], std::pow(0.997f, 10.0f));

  // A sale below the top bound is not raised to it, and huge amounts stay bounded.
  game.mktFactor[slot(Item::cake)] = 3.0f;
  core::marketSold(game, Item::cake, 1);
  // 0.997 x 3.0 is about 2.99, still above 2.2. A sale is checked only against the lower bound and
  // a purchase against the upper one, so selling does not pull an oversized factor down to 2.2.
  EXPECT_EQ(game.mktFactor[slot(Item::cake)], 0.997f * 3.0f);
  // For such an amount the power of 0.997 shrinks to zero and that of 1.004 grows to infinity; the
  // bounds turn both into usable factors.
  core::marketSold(game, Item::cake, INT_MAX);
  EXPECT_EQ(game.mktFactor[slot(Item::cake)], 0.45f);
  core::marketBought(game, Item::cake, INT_MAX);
  EXPECT_EQ(game.mktFactor[slot(Item::cake)], 2.2f);
}

// ---- The walk ----

TEST(MarketWalk, FirstCallOnlySeedsInItemOrder) {
  core::Game game;
  game.rng = 777;
  // The copy is taken before seeding, so it repeats the same draws from the same generator state.
  // Any extra, missing or reordered draw in tickMarket makes the values or the final state differ.
  core::Game replay = game;
  core::tickMarket(game, kNow);
  EXPECT_EQ(game.mktNext, kNow + 600);
  // Two draws per item, factor first.
  for (int index = 0; index < core::kItemCount; ++index) {
    const float factor = 0.90f + static_cast<float>(core::rndRange(replay, 0, 20)) / 100.0f;
    const float trend = static_cast<float>(core::rndRange(replay, -10, 10)) / 1000.0f;
    EXPECT_EQ(game.mktFactor[index], factor) << index;
    EXPECT_EQ(game.mktTrend[index], trend) << index;
    // Seeding gives 0.90 to 1.10 in steps of 0.01. The small tolerance covers float rounding at
    // both ends.
    EXPECT_GE(game.mktFactor[index], 0.90f - 1e-6f);
    EXPECT_LE(game.mktFactor[index], 1.10f + 1e-6f);
  }
  EXPECT_EQ(game.rng, replay.rng);
  EXPECT_TRUE(game.news.empty());

  const core::Game seeded = game;
  core::tickMarket(game, kNow);
  // Until the due time is reached, a call draws nothing and moves nothing, even a tenth of a
  // second early.
  core::tickMarket(game, kNow + 599.9);
  expectUnchanged(seeded, game);
  EXPECT_EQ(game.mktNext, kNow + 600);
}

TEST(MarketWalk, StepDrawsPerItemThenEvent) {
  core::Game game = seededMarket();
  core::Game replay = game;
  core::tickMarket(game, kNow + 600);
  EXPECT_EQ(game.mktNext, kNow + 1200);
  // Trend-change chance, maybe a new trend, then the noise, item by item; then
  // the chance of a market event.
  for (int index = 0; index < core::kItemCount; ++index) {
    float trend = replay.mktTrend[index];
    if (core::rndRange(replay, 0, 99) < 12) trend = static_cast<float>(core::rndRange(replay, -18, 18)) / 1000.0f;
    const float noise = static_cast<float>(core::rndRange(replay, -6, 6)) / 1000.0f;
    float walked = replay.mktFactor[index] + (trend + noise);
    // Each step pulls the factor 1 percent of the way back to 1.0. From 1.0 with trend 0.018 and
    // noise 0.006 it goes to 1.024 and is then pulled to 1.02376. The clamp comes last.
    walked = walked + (1.0f - walked) * 0.01f;
    EXPECT_EQ(game.mktTrend[index], trend) << index;
    EXPECT_EQ(game.mktFactor[index], std::clamp(walked, 0.45f, 2.2f)) << index;
  }
  // A hit costs two more draws, which the replay makes and discards so that both generators end in
  // the same state. An event also rewrites its item's factor and trend, so the comparisons above
  // rely on a seed whose first step has none.
  if (core::rndRange(replay, 0, 99) < 6) {
    core::rndRange(replay, 0, 85);
    core::rndRange(replay, 0, 1);
  }
  EXPECT_EQ(game.rng, replay.rng);
}

TEST(MarketWalk, SameStateSameMarketAndFactorsStayInBounds) {
  core::Game first = seededMarket(99);
  core::Game second = seededMarket(99);
  core::Game other = seededMarket(100);
  for (int step = 1; step <= 2000; ++step) {
    const double now = kNow + 600.0 * step;
    core::tickMarket(first, now);
    core::tickMarket(second, now);
    core::tickMarket(other, now);
    for (float factor : first.mktFactor) {
      ASSERT_GE(factor, 0.45f);
      ASSERT_LE(factor, 2.2f);
    }
    for (float trend : first.mktTrend) ASSERT_LE(std::fabs(trend), 0.018f + 1e-6f);
  }
  EXPECT_EQ(first.mktFactor, second.mktFactor);
  EXPECT_EQ(first.mktTrend, second.mktTrend);
  EXPECT_EQ(first.news.size(), second.news.size());
  EXPECT_NE(first.mktFactor, other.mktFactor);
  // 2000 steps at 6 in 100 see market events, each one announced.
  EXPECT_GT(first.news.size(), 50u);
  for (const core::Game::News& news : first.news) {
    EXPECT_TRUE(news.key == "mkt.scarce" || news.key == "mkt.glut") << news.key;
    EXPECT_EQ(news.args.rfind("i:", 0), 0u) << news.args;
  }
}

// Runs single steps, one per call, as a running game would.
core::Game steppedOneByOne(core::Game game, int steps) {
  // Passing mktNext as the time makes exactly one step due, and each step moves mktNext on for the
  // next round of the loop.
  for (int step = 0; step < steps; ++step) core::tickMarket(game, game.mktNext);
  return game;
}

TEST(MarketWalk, CatchUpIsBoundedToOneDayOfSteps) {
  struct Case {
    double late;      // seconds past the due step
    int steps;        // steps the call runs
    double nextFrom;  // mktNext afterwards, from now
  };
  const Case cases[] = {
      {0, 1, 600},
      {1700, 3, 100},
      {1800, 4, 600},
      {600.0 * 142, 143, 600},
      {600.0 * 143, 144, 600},
      {600.0 * 1000, 144, 600},           // a long absence: the rest is dropped
      {3 * 86400.0, 144, 600},            // a pause of days
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.late);
    core::Game game = seededMarket();
    const core::Game expected = steppedOneByOne(game, c.steps);
    const double now = game.mktNext + c.late;
    core::tickMarket(game, now);
    EXPECT_EQ(game.mktFactor, expected.mktFactor);
    EXPECT_EQ(game.mktTrend, expected.mktTrend);
    // Equal generator states prove that the dropped steps were really skipped, since each step
    // makes draws for every item.
    EXPECT_EQ(game.rng, expected.rng);  // no further draws: no further step
    EXPECT_EQ(game.mktNext, now + c.nextFrom);
  }
}

// A seeded market whose next step ends with the event of the wanted kind.
core::Game marketBeforeEvent(bool scarcity, float factor, int* itemIndex) {
  // Tries seeds until the first step after seeding brings the wanted event. The step runs on a
  // probe copy, so the returned game still has it ahead. itemIndex is set only on success;
  // otherwise the test is marked failed and an empty game comes back.
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    core::Game game = seededMarket(seed);
    // Overwriting factors and trends leaves the generator untouched, so the event's draws stay
    // tied to the seed while the starting factor is the caller's choice.
    game.mktFactor.fill(factor);
    game.mktTrend.fill(0);
    core::Game probe = game;
    core::tickMarket(probe, kNow + 600);
    if (probe.news.size() == 1 && (probe.news[0].key == "mkt.scarce") == scarcity) {
      const Item item = core::itemByKey(core::argValue(probe.news[0].args));
      *itemIndex = static_cast<int>(item);
      return game;
    }
  }
  ADD_FAILURE() << "no market event found";
  return core::Game{};
}

TEST(MarketWalk, ScarcityRaisesButStopsAtTheTop) {
  int index = 0;
  core::Game game = marketBeforeEvent(true, 2.0f, &index);
  core::tickMarket(game, kNow + 600);
  EXPECT_EQ(game.mktFactor[index], 2.2f);  // about 1.99 x 1.45, held at 2.2
  // The event leaves a trend against its own push: downwards after scarcity, upwards after a glut.
  EXPECT_EQ(game.mktTrend[index], -0.01f);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].args, "i:" + std::string(core::item(static_cast<Item>(index))->key));
  ASSERT_FALSE(game.events.empty());
  EXPECT_EQ(game.events.back().key, "mkt.scarce");
}

TEST(MarketWalk, GlutLowersAndStopsAtTheBottom) {
  int index = 0;
  core::Game game = marketBeforeEvent(false, 1.0f, &index);
  core::tickMarket(game, kNow + 600);
  EXPECT_EQ(game.mktTrend[index], 0.01f);
  EXPECT_NEAR(game.mktFactor[index], 0.65f, 0.01f);  // one walk of at most 0.006, then x 0.65

  core::Game low = marketBeforeEvent(false, 0.5f, &index);
  core::tickMarket(low, kNow + 600);
  // About 0.5 x 0.65 = 0.325 is held at the lower bound.
  EXPECT_EQ(low.mktFactor[index], 0.45f);
}

// ---- Buying ----

// A player with coins for exactly three units of wheat and room in storage.
core::Game buyer() {
  core::Game game;
  game.lastTick = kNow;
  game.coins = 3 * core::marketBuyPrice(game, Item::wheat);
  return game;
}

TEST(BuyItem, PaysStoresReactsBooksAndLogs) {
  core::Game game = buyer();
  const int price = core::marketBuyPrice(game, Item::wheat);
  ASSERT_EQ(price, 4);  // wheat's base price 2: ceil(3.2)
  const int seenBefore = game.ecoCoinsSeen;
  ASSERT_EQ(core::buyItem(game, Item::wheat, 3, kNow), Result::ok);
  EXPECT_EQ(game.coins, 0);  // coins exactly the total are enough
  EXPECT_EQ(game.inventory[slot(Item::wheat)], 3);
  // The purchase moves the book's snapshots of stock and coins along with the real values.
  // Otherwise the next ecoTick would find the same change again.
  EXPECT_EQ(game.ecoInvSeen[slot(Item::wheat)], 3);
  EXPECT_EQ(game.mktFactor[slot(Item::wheat)], std::pow(1.004f, 3.0f));
  const core::EcoBucket& bucket = game.eco[core::ecoSlot(core::ecoHour(kNow))];
  EXPECT_EQ(bucket.hour, core::ecoHour(kNow));
  EXPECT_EQ(bucket.bought[slot(Item::wheat)], 3);
  EXPECT_EQ(bucket.spending[static_cast<int>(core::EcoCat::Purchases)], 12);
  EXPECT_EQ(game.ecoCoinsSeen, seenBefore - 12);
  ASSERT_FALSE(game.events.empty());
  EXPECT_EQ(game.events.back().key, "ev.bought");
  // The literal is split because a hex escape takes in every hex digit that follows; written in
  // one piece, the 1 and 2 would become part of \x1F.
  EXPECT_EQ(game.events.back().args, std::string("L:wheat=3\x1F" "12"));
}

TEST(BuyItem, BookedOnceSoTheBookSeesNoProductionOrOther) {
  core::Game game = buyer();
  core::ecoTick(game, kNow);  // the book takes its snapshots
  ASSERT_EQ(core::buyItem(game, Item::wheat, 3, kNow), Result::ok);
  // This second tick compares the game with the snapshots. Three units or 12 coins not already
  // accounted for would turn up here as production or other spending.
  core::ecoTick(game, kNow + 1);
  const core::EcoBucket& bucket = game.eco[core::ecoSlot(core::ecoHour(kNow))];
  EXPECT_EQ(bucket.produced[slot(Item::wheat)], 0);
  EXPECT_EQ(bucket.spending[static_cast<int>(core::EcoCat::Other)], 0);
  EXPECT_EQ(bucket.income[static_cast<int>(core::EcoCat::Other)], 0);
  EXPECT_EQ(bucket.spending[static_cast<int>(core::EcoCat::Purchases)], 12);
}

TEST(BuyItem, FailuresChangeNothing) {
  struct Case {
    const char* what;
    Item item;
    int n;
    int coins;
    int stored;  // units of stone already in storage
    Result expected;
  };
  core::Game probe;
  const int cap = probe.storageCap();
  const int wheat = core::marketBuyPrice(probe, Item::wheat);
  const Case cases[] = {
      {"no amount, even without coins", Item::wheat, 0, 0, 0, Result::invalid},
      {"negative amount", Item::wheat, -3, 1000, 0, Result::invalid},
      {"unknown item", static_cast<Item>(core::kItemCount), 1, 1000, 0, Result::invalid},
      {"unknown item 255", static_cast<Item>(255), 1, 1000, 0, Result::invalid},
      {"one coin short", Item::wheat, 3, 3 * wheat - 1, 0, Result::no_coins},
      {"total beyond 32 bits", Item::goldchain, INT_MAX, INT_MAX, 0, Result::no_coins},
      {"negative coins", Item::wheat, 1, -5, 0, Result::no_coins},
      {"one unit too many for storage", Item::wheat, 11, 1000, cap - 10, Result::storage_full},
      {"huge amount, rich player", Item::wheat, INT_MAX / 4, INT_MAX, 0, Result::storage_full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::Game game;
    game.lastTick = kNow;
    game.coins = c.coins;
    game.inventory[slot(Item::stone)] = c.stored;
    const core::Game before = game;
    EXPECT_EQ(core::buyItem(game, c.item, c.n, kNow), c.expected);
    expectUnchanged(before, game);
  }
}

TEST(BuyItem, ExactlyTheFreeRoomFits) {
  core::Game game;
  game.lastTick = kNow;
  game.coins = 1000;
  // Leaves room for exactly ten units, the same setting in which eleven are refused above.
  game.inventory[slot(Item::stone)] = game.storageCap() - 10;
  ASSERT_EQ(core::buyItem(game, Item::wheat, 10, kNow), Result::ok);
  EXPECT_EQ(game.storageUsed(), game.storageCap());
  EXPECT_EQ(game.coins, 1000 - 40);
}

}  // namespace
