/*
 * Checks the festival cycle: its calendar, the delivery tasks of a festival day and the shop that
 * takes the tokens earned. festivalOf picks a moment inside a festival of the wanted kind;
 * tickFest then posts tasks that suit the kind and the island's buildings, deliverFestTask swaps
 * goods for tokens, coins and experience, and buyFestOffer spends the tokens. The time is an
 * argument of the calendar and task calls, but a forced festival sets a process-wide shift, so the
 * fixture resets it around each test.
 */
#include "core/trade/festival.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/building/buildcmds.h"
#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "tests/core/trade/trade_island.h"

namespace {

using core::Item;
using core::Kind;
using core::Result;
using namespace tradetest;

// A period is two days, a festival day and a day without. The kind is the period number & 3, and
// 9840 is a multiple of 4, so period 9840 + kind has the wanted kind.
constexpr double kPeriod = 172800;

// Ten seconds into a festival of the kind, not long after kNow.
double festivalOf(int kind) { return kPeriod * (9840 + kind) + 10; }

// The shift is process-wide: every test starts and ends on the real calendar.
class Festival : public testing::Test {
 protected:
  void SetUp() override { core::resetFestivalShift(); }
  void TearDown() override { core::resetFestivalShift(); }
};

// The buildings matter because they decide which goods newFestTask can draw: a goldsmith brings
// brooch, belt and ring into festivals of kind 3.
core::Game islandWith(int level, std::initializer_list<Kind> kinds) {
  core::Game game = island(level);
  int x = 2;
  for (Kind kind : kinds) {
    core::addBuilding(game, kind, x, 2);
    x += 4;
  }
  return game;
}

// ---- Calendar ----

TEST_F(Festival, CalendarAtItsBoundaries) {
  const double t = kPeriod * 5;
  EXPECT_TRUE(core::festivalActive(t));
  EXPECT_TRUE(core::festivalActive(t + 10));
  EXPECT_EQ(core::festivalKindAt(t + 10), 1);  // 5 & 3: the fishers
  EXPECT_EQ(core::festivalStartsAt(t + 10), t);
  EXPECT_EQ(core::festivalEndsAt(t + 10), t + 86400);
  EXPECT_TRUE(core::festivalActive(t + 86399.5));
  EXPECT_FALSE(core::festivalActive(t + 86400));
  // In the second half festivalStartsAt looks ahead to the next period while festivalEndsAt still
  // gives the end that has passed, so the start can be later than the end.
  EXPECT_EQ(core::festivalStartsAt(t + 86400), kPeriod * 6);
  EXPECT_EQ(core::festivalEndsAt(t + 86400), t + 86400);  // already past in the second half
  EXPECT_EQ(core::festivalKindAt(t + 86400), 1);
  EXPECT_EQ(core::festivalKindAt(kPeriod * 6), 2);
  EXPECT_EQ(core::festivalKindAt(kPeriod * 7), 3);
  EXPECT_EQ(core::festivalKindAt(kPeriod * 8), 0);
  // Before the epoch the periods are floored: the day before it is the second half of period -1.
  EXPECT_FALSE(core::festivalActive(-10));
  // -10 / 172800 rounds down to -1, and -1 & 3 is 3; rounding towards zero would give period 0 and
  // kind 0.
  EXPECT_EQ(core::festivalKindAt(-10), 3);
  EXPECT_EQ(core::festivalStartsAt(-10), 0);
}

TEST_F(Festival, ForcedFestivalBeganAnHourAgoOfTheKindAsked) {
  for (double now : {kNow, kNow + 100000.25, 12345.0}) {
    for (int kind = 0; kind < 4; ++kind) {
      // The loop forces again and again without a reset in between, so the outcome must not depend
      // on the shift left by the call before.
      core::forceFestival(now, kind);
      EXPECT_TRUE(core::festivalActive(now)) << now << " " << kind;
      EXPECT_EQ(core::festivalKindAt(now), kind);
      EXPECT_NEAR(core::festivalStartsAt(now), now - 3600, 1e-6);
      EXPECT_NEAR(core::festivalEndsAt(now), now - 3600 + 86400, 1e-6);
    }
  }
  core::resetFestivalShift();
  EXPECT_EQ(core::g_festShift, 0);
}

// The one-day festival and the ten-minute harvest festival of the calendars
// are two different clocks.
TEST_F(Festival, TheBigFestivalIsNotTheHarvestFestival) {
  EXPECT_TRUE(core::festivalActive(700));  // day one of period 0
  EXPECT_FALSE(core::festActive(700));     // the first harvest window closed at 600
  EXPECT_FALSE(core::festivalActive(86400 + 10));
  EXPECT_TRUE(core::festActive(86400 + 10));  // 86400 is a multiple of 7200
  // Forcing the big festival leaves the harvest windows where they are.
  core::forceFestival(700, 2);
  EXPECT_FALSE(core::festActive(700));
}

// ---- Tasks ----

TEST_F(Festival, BreadTasksAskSevenToNineLoaves) {
  core::Game game = islandWith(5, {Kind::bakery});
  std::set<int> quantities;
  for (int roll = 0; roll < 60; ++roll) {
    const core::FestTask task = core::newFestTask(game, festivalOf(0));
    ASSERT_EQ(task.item, Item::bread);  // the only harvest good the island makes
    quantities.insert(task.quantity);
    // A loaf counts as 30. Eight loaves make 240, which gives 240 / 60 = 4 tokens and 240 + 20 =
    // 260 coins.
    const int value = 30 * task.quantity;
    EXPECT_EQ(task.tokens, value / 60);  // 210..270: 3 or 4
    EXPECT_EQ(task.coins, value + 20);
  }
  EXPECT_EQ(quantities, (std::set<int>{7, 8, 9}));
}

TEST_F(Festival, DearGoodsComeInFewAndTokensStopAtEight) {
  core::Game game = islandWith(10, {Kind::goldsmith});
  bool sawFourRings = false;
  for (int roll = 0; roll < 200; ++roll) {
    const core::FestTask task = core::newFestTask(game, festivalOf(3));
    ASSERT_TRUE(task.item == Item::brooch || task.item == Item::belt || task.item == Item::ring);
    if (task.item != Item::ring) continue;
    EXPECT_GE(task.quantity, 2);
    EXPECT_LE(task.quantity, 4);
    // A ring counts as 140, so four make 560. The cap holds for the tokens alone; the coins are
    // the full 560 + 20.
    if (task.quantity == 4) {
      sawFourRings = true;
      EXPECT_EQ(task.tokens, 8);  // 560 / 60 = 9, capped
      EXPECT_EQ(task.coins, 580);
    }
  }
  EXPECT_TRUE(sawFourRings);
}

TEST_F(Festival, CandidatesByKindWithTheFallback) {
  struct Case {
    const char* what;
    int kind;
    std::set<Item> goods;
  };
  const Case cases[] = {
      // Fish and honey are always in the pool.
      {"fishers on a bare island", 1, {Item::fish}},
      {"lights on a bare island", 2, {Item::honey}},
      {"harvest on a bare island: the fallback", 0, {Item::bread, Item::fish, Item::plank}},
      {"craftsmen on a bare island: the fallback", 3, {Item::bread, Item::fish, Item::plank}},
  };
  for (const Case& c : cases) {
    core::Game game = island(20);
    std::set<Item> seen;
    for (int roll = 0; roll < 100; ++roll) seen.insert(core::newFestTask(game, festivalOf(c.kind)).item);
    // The sets must match both ways: a good outside the expected set fails, and so does an
    // expected one that doesn't turn up in a hundred draws.
    EXPECT_EQ(seen, c.goods) << c.what;
  }
}

TEST_F(Festival, ThreeDifferentTasksAtTheStartFromLevelFour) {
  core::Game game = islandWith(3, {Kind::goldsmith});
  const double start = festivalOf(3);
  core::tickFest(game, start);
  EXPECT_TRUE(game.festTasks.empty()) << "a level-3 player sees no tasks";
  // The round stays at -1 below level 4, so a player who reaches the level during the day still
  // gets this festival started.
  EXPECT_EQ(game.festRound, -1);

  game.level = 10;
  core::tickFest(game, start + 60);
  ASSERT_EQ(game.festTasks.size(), 3u);
  std::set<Item> goods;
  for (const core::FestTask& task : game.festTasks) goods.insert(task.item);
  // The goldsmith supplies three goods for this kind, so three tasks without a repeat must use
  // them all.
  EXPECT_EQ(goods, (std::set<Item>{Item::brooch, Item::belt, Item::ring}));
  EXPECT_EQ(game.festRound, 9843);
  EXPECT_EQ(game.festDone, 0);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "fest.start");
  EXPECT_EQ(game.news[0].args, "t:fest.3");

  // The same festival is not started twice.
  const auto tasks = game.festTasks;
  core::tickFest(game, start + 3600);
  EXPECT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.festTasks.size(), tasks.size());

  // The day is over: the tasks go.
  core::tickFest(game, start - 10 + 86400);
  EXPECT_TRUE(game.festTasks.empty());
  // The round keeps the number of the finished festival, which marks it as already started.
  EXPECT_EQ(game.festRound, 9843);
}

TEST_F(Festival, BelowLevelFourOldTasksAreDropped) {
  core::Game game = islandWith(3, {Kind::goldsmith});
  // Round 9842 is the festival before the one ticked below, 9843, so the ring task counts as left
  // over.
  game.festRound = 9842;
  game.festTasks.push_back({Item::ring, 2, 4, 300});
  core::tickFest(game, festivalOf(3));
  EXPECT_TRUE(game.festTasks.empty());
  // Tasks of this very festival stay, even below level 4.
  game.festRound = 9843;
  game.festTasks.push_back({Item::ring, 2, 4, 300});
  core::tickFest(game, festivalOf(3) + 10);
  EXPECT_EQ(game.festTasks.size(), 1u);
}

TEST_F(Festival, DeliveryPaysAndPostsTheNextUpToTen) {
  core::Game game = islandWith(10, {Kind::goldsmith});
  game.coins = 0;
  const double now = festivalOf(3);
  core::tickFest(game, now);
  ASSERT_EQ(game.festTasks.size(), 3u);

  // A copy, because delivering takes the task out of festTasks and a reference would no longer
  // show what was handed over.
  const core::FestTask first = game.festTasks[0];
  stock(game, first.item) = first.quantity + 1;
  ASSERT_EQ(core::deliverFestTask(game, 0, now), Result::ok);
  EXPECT_EQ(stock(game, first.item), 1);
  EXPECT_EQ(game.festPoints, first.tokens);
  EXPECT_EQ(game.coins, first.coins);
  EXPECT_EQ(game.earned, first.coins);
  EXPECT_EQ(income(game, core::EcoCat::Festivals, now), first.coins);
  EXPECT_EQ(game.xp, first.tokens + 3);
  EXPECT_EQ(game.festDone, 1);
  EXPECT_EQ(lastEvent(game, "ev.fest_task")->args,
            "L:" + std::string(core::item(first.item)->key) + "=" + std::to_string(first.quantity));
  EXPECT_EQ(lastEvent(game, "fest.done")->args, std::to_string(first.tokens));
  ASSERT_EQ(game.festTasks.size(), 3u);  // two left and a new one behind them

  // Three at the start and seven more: ten in all.
  int delivered = 1;
  // After n deliveries min(3, 10 - n) tasks are open, so the list starts to shrink with the eighth
  // and is empty after the tenth.
  while (!game.festTasks.empty()) {
    const core::FestTask task = game.festTasks[0];
    stock(game, task.item) += task.quantity;
    ASSERT_EQ(core::deliverFestTask(game, 0, now), Result::ok);
    ++delivered;
  }
  EXPECT_EQ(delivered, 10);
  EXPECT_EQ(game.festDone, 10);
}

TEST_F(Festival, ATaskLeftAfterTheDayCannotBeDelivered) {
  core::Game game = islandWith(10, {Kind::goldsmith});
  const double now = festivalOf(3);
  core::tickFest(game, now);
  const core::FestTask task = game.festTasks[0];
  stock(game, task.item) = task.quantity;
  // festivalOf is ten seconds into the day, so this is its exact end. No tick has cleared the task
  // yet, so deliverFestTask has to check the time itself.
  const double after = now - 10 + 86400;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::deliverFestTask(game, 0, after), Result::invalid);
  EXPECT_EQ(fingerprint(game), before);
  core::tickFest(game, after);
  EXPECT_TRUE(game.festTasks.empty());
}

// ---- The shop ----

TEST_F(Festival, ShopOffersInOrder) {
  const auto& offers = core::festOffers();
  ASSERT_EQ(offers.size(), 5u);
  const int kinds[] = {int(Kind::lanternarch), int(Kind::pavilion), int(Kind::statue), 62, 62};
  const int spins[] = {0, 0, 0, 1, 3};
  const int prices[] = {20, 35, 50, 6, 15};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(offers[i].kind, kinds[i]) << i;
    EXPECT_EQ(offers[i].spins, spins[i]) << i;
    EXPECT_EQ(offers[i].price, prices[i]) << i;
  }
  EXPECT_EQ(&core::festOffers(), &offers);  // built once
}

TEST_F(Festival, BuildingsOnceSpinsAgainAndAgain) {
  core::Game game = island(10);
  game.festPoints = 100;
  ASSERT_EQ(core::buyFestOffer(game, 1), Result::ok);  // the pavilion
  EXPECT_EQ(game.festPoints, 65);
  // Bit i of festUnlocks belongs to offer i, so reordering the offers would change which buildings
  // a player has bought.
  EXPECT_EQ(game.festUnlocks, 1u << 1);
  EXPECT_TRUE(core::festUnlocked(game, Kind::pavilion));
  EXPECT_FALSE(core::festUnlocked(game, Kind::lanternarch));
  EXPECT_EQ(game.wheelSpins, 0);
  // The 65 tokens left would cover the price of 35, so it is the earlier purchase that stops this
  // one.
  EXPECT_EQ(core::buyFestOffer(game, 1), Result::invalid);

  ASSERT_EQ(core::buyFestOffer(game, 4), Result::ok);
  ASSERT_EQ(core::buyFestOffer(game, 4), Result::ok);
  // Two purchases of 3 spins at 15 tokens take 65 down to 35. They set no bit, so they can be
  // repeated.
  EXPECT_EQ(game.wheelSpins, 6);
  EXPECT_EQ(game.festPoints, 35);
  EXPECT_EQ(game.festUnlocks, 1u << 1);
  EXPECT_TRUE(game.events.empty());  // nothing logged, nothing booked
  EXPECT_EQ(game.coins, 10000);
}

TEST_F(Festival, RefusalsLeaveTheGameUnchanged) {
  struct Case {
    const char* what;
    bool shop;
    int index;
    bool during;  // inside the festival day
    int stockShort;  // units missing from the first task
    bool locked;
    int tokens;
    Result expected;
  };
  const Case cases[] = {
      {"deliver: negative index", false, -1, true, 0, false, 0, Result::invalid},
      {"deliver: no festival running", false, 0, false, 0, false, 0, Result::invalid},
      {"deliver: index past the tasks", false, 3, true, 0, false, 0, Result::invalid},
      {"deliver: too few goods", false, 0, true, 1, false, 0, Result::no_material},
      {"deliver: goods locked", false, 0, true, 0, true, 0, Result::item_locked},
      {"shop: negative index", true, -1, true, 0, false, 100, Result::invalid},
      {"shop: index past the offers", true, 5, true, 0, false, 100, Result::invalid},
      {"shop: building already bought", true, 2, true, 0, false, 100, Result::invalid},
      {"shop: too few tokens for a building", true, 0, true, 0, false, 19, Result::no_coins},
      {"shop: too few tokens for spins", true, 3, true, 0, false, 5, Result::no_coins},
  };
  for (const Case& c : cases) {
    core::Game game = islandWith(10, {Kind::goldsmith});
    const double start = festivalOf(3);
    core::tickFest(game, start);
    const core::FestTask& task = game.festTasks[0];
    // The stock is exactly enough, less stockShort, so in the cases about time or a lock a lack of
    // goods can't be the cause of the refusal.
    stock(game, task.item) = task.quantity - c.stockShort;
    game.locked[int(task.item)] = c.locked ? 1 : 0;
    game.festPoints = c.tokens;
    game.festUnlocks = 1u << 2;  // the statue is bought
    const std::string before = fingerprint(game);
    // Since start is ten seconds into the day, 90000 more lies past 86400, in the half without a
    // festival. The tasks are still listed because no tick has run since. The shop cases don't use
    // the time.
    const double now = c.during ? start + 100 : start + 90000;
    const Result result = c.shop ? core::buyFestOffer(game, c.index) : core::deliverFestTask(game, c.index, now);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(fingerprint(game), before) << c.what;
  }
}

}  // namespace
