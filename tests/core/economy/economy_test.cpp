/*
 * Checks the hourly book that a Game keeps of its coins and goods. ecoBook, ecoSold and ecoBought
 * write a known cause into the bucket of an hour, while ecoTick compares purse and storage with
 * the last values seen and books whatever is left unexplained. Buckets are reused after 24 hours,
 * so each stores its absolute hour, and ecoSum and ecoHourNet count a bucket only if that hour is
 * the one asked for. Many tests start from primedGame, because a first ecoTick merely records the
 * values seen, and then place their bookings at offsets from kBase.
 */
#include "core/economy/economy.h"

#include <gtest/gtest.h>

#include <climits>

namespace core {
namespace {

// An hour boundary near today's wall clock: 472222 * 3600, in slot 22.
constexpr int64_t kHour = 472222;
// Exactly on the boundary, so kBase + 10 is still hour kHour, kBase - 1 would be the hour before,
// and kBase + 3600 opens the next one.
constexpr double kBase = kHour * 3600.0;

int cat(EcoCat category) { return static_cast<int>(category); }
int slot(Item good) { return static_cast<int>(good); }

// What a command does: move the coins, then book the move.
void pay(Game& game, EcoCat category, int amount, double t) {
  // ecoBook also moves ecoCoinsSeen by the amount. Both steps must be done before the next
  // ecoTick, or the tick finds a difference and books it under Other.
  game.coins += amount;
  ecoBook(game, category, amount, t);
}

// A game whose seen values match its state: 1000 coins and 20 wheat. The tick has to come after
// these are set, otherwise the next tick would book them as income and production.
Game primedGame() {
  Game game;
  game.lastTick = kBase;
  game.coins = 1000;
  game.inventory[slot(Item::wheat)] = 20;
  ecoTick(game, kBase);  // takes the snapshots
  return game;
}

// ---- Hours and slots ----

TEST(EcoBook, HourSlotIsFlooredAlsoForNegativeHours) {
  struct Case {
    int64_t hour;
    int slot;
  };
  // The remainder in C++ keeps the sign of the hour, so -1 % 24 is -1 and has to be lifted to 23.
  // For kHour, 472222 - 19675 * 24 = 22.
  const Case cases[] = {{0, 0}, {2, 2}, {23, 23}, {24, 0}, {26, 2}, {-1, 23}, {-24, 0}, {-25, 23}, {kHour, 22}};
  for (const Case& c : cases) EXPECT_EQ(ecoSlot(c.hour), c.slot) << "hour " << c.hour;
  EXPECT_EQ(ecoHour(kBase + 3599.5), kHour);
  // Truncation would give hour 0 here; flooring gives -1.
  EXPECT_EQ(ecoHour(-0.5), -1);
}

TEST(EcoBook, FreshStateHasEmptyBuckets) {
  Game game;
  // Hour -1 marks a bucket that nothing was booked into yet.
  for (const EcoBucket& bucket : game.eco) EXPECT_EQ(bucket.hour, -1);
  EXPECT_EQ(game.ecoPrimed, 0);
}

// ---- ecoBook ----

TEST(EcoBook, BookingsOfOneHourShareItsBucket) {
  // The book's own example: +50 Sales and -30 Upgrades in one hour net 20.
  Game game = primedGame();
  // ecoBook leaves game.coins alone but moves the seen value, here from 1000 to 1020. That is why
  // a real command changes the purse as well.
  const int seenBefore = game.ecoCoinsSeen;
  ecoBook(game, EcoCat::Sales, 50, kBase);
  ecoBook(game, EcoCat::Upgrades, -30, kBase + 100);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.hour, kHour);
  EXPECT_EQ(bucket.income[cat(EcoCat::Sales)], 50);
  // Spending is kept as a positive count: the booking of -30 adds 30 here and leaves the income of
  // the same category at 0.
  EXPECT_EQ(bucket.spending[cat(EcoCat::Upgrades)], 30);
  EXPECT_EQ(bucket.income[cat(EcoCat::Upgrades)], 0);
  EXPECT_EQ(ecoHourNet(game, kBase + 100, 0), 20);
  EXPECT_EQ(game.ecoCoinsSeen, seenBefore + 20);
}

TEST(EcoBook, EveryCategoryBooksIntoItsOwnCounter) {
  Game game = primedGame();
  for (int category = 0; category < kEcoCatCount; ++category) {
    // The amounts differ per category, so a booking that lands in a neighbour's counter shows up.
    // Category 3, for example, gets income 4 and spending 103.
    ecoBook(game, static_cast<EcoCat>(category), category + 1, kBase + 10);
    ecoBook(game, static_cast<EcoCat>(category), -(category + 100), kBase + 10);
  }
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  for (int category = 0; category < kEcoCatCount; ++category) {
    EXPECT_EQ(bucket.income[category], category + 1) << "category " << category;
    EXPECT_EQ(bucket.spending[category], category + 100) << "category " << category;
  }
  const EcoTotals totals = ecoSum(game, kBase + 10, 1);
  EXPECT_EQ(totals.totalIncome, 136);             // 1 + 2 + ... + 16
  EXPECT_EQ(totals.totalSpending, 16 * 100 + 120);  // 100 + 101 + ... + 115
}

TEST(EcoBook, TimeZeroBooksAtTheGameClock) {
  Game game = primedGame();
  // A time of 0 stands for lastTick. Five hours and a second after kBase is hour kHour + 5, which
  // is slot (22 + 5) % 24 = 3.
  game.lastTick = kBase + 5 * 3600 + 1;
  ecoBook(game, EcoCat::Orders, 40, 0);
  EXPECT_EQ(game.eco[ecoSlot(kHour + 5)].hour, kHour + 5);
  EXPECT_EQ(game.eco[ecoSlot(kHour + 5)].income[cat(EcoCat::Orders)], 40);
}

TEST(EcoBook, AmountZeroDoesNotEvenOpenABucket) {
  Game game = primedGame();
  // The 9 coins are the witness: had the zero booking a day later opened its bucket in slot 22, it
  // would have wiped them.
  ecoBook(game, EcoCat::Sales, 9, kBase);
  ecoBook(game, EcoCat::Sales, 0, kBase + 24 * 3600);  // the same slot a day later
  EXPECT_EQ(game.eco[ecoSlot(kHour)].hour, kHour);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].income[cat(EcoCat::Sales)], 9);
}

TEST(EcoBook, ABookingADayLaterTakesTheSlotOver) {
  Game game = primedGame();
  ecoBook(game, EcoCat::Sales, 50, kBase + 10);
  ecoBook(game, EcoCat::Wishes, 7, kBase + 3600 + 10);  // next hour, next slot
  // Hour kHour + 24 maps to slot 22 again. The stored hour differs, so the whole bucket is cleared
  // before the 3 is added, and the 50 from Sales goes with it.
  ecoBook(game, EcoCat::Orders, 3, kBase + 24 * 3600 + 10);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.hour, kHour + 24);
  EXPECT_EQ(bucket.income[cat(EcoCat::Sales)], 0);
  EXPECT_EQ(bucket.income[cat(EcoCat::Orders)], 3);
  EXPECT_EQ(ecoHourNet(game, kBase + 24 * 3600 + 10, 24), 0);  // that hour is gone
  EXPECT_EQ(ecoHourNet(game, kBase + 24 * 3600 + 10, 23), 7);  // the next one still held
  EXPECT_EQ(ecoHourNet(game, kBase + 24 * 3600 + 10, 0), 3);
}

TEST(EcoBook, AnEarlierHourAlsoTakesTheSlotOver) {
  Game game = primedGame();
  ecoBook(game, EcoCat::Sales, 50, kBase + 10);
  // Any other hour replaces the bucket, not just a later one. Without that the old 50 would stay
  // and Sales would read 54 under a wrong hour.
  ecoBook(game, EcoCat::Sales, 4, kBase - 24 * 3600 + 10);  // the clock went back a day
  EXPECT_EQ(game.eco[ecoSlot(kHour)].hour, kHour - 24);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].income[cat(EcoCat::Sales)], 4);
}

// ---- ecoTick ----

TEST(EcoTick, FirstLookOnlyTakesTheSnapshots) {
  // Starts from a bare Game, since primedGame has already made the first tick that is under test
  // here.
  Game game;
  game.coins = 5000;
  game.inventory[slot(Item::wood)] = 40;
  ecoTick(game, kBase);
  EXPECT_EQ(game.ecoPrimed, 1);
  EXPECT_EQ(game.ecoCoinsSeen, 5000);
  EXPECT_EQ(game.ecoInvSeen[slot(Item::wood)], 40);
  for (const EcoBucket& bucket : game.eco) EXPECT_EQ(bucket.hour, -1);
}

TEST(EcoTick, BookedCoinsAreNotBookedAgainAsOther) {
  Game game = primedGame();
  pay(game, EcoCat::Orders, 100, kBase + 60);
  // pay raised both the purse and ecoCoinsSeen by 100, so the tick finds a difference of 0.
  ecoTick(game, kBase + 61);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.income[cat(EcoCat::Orders)], 100);
  EXPECT_EQ(bucket.income[cat(EcoCat::Other)], 0);
  EXPECT_EQ(bucket.spending[cat(EcoCat::Other)], 0);
}

TEST(EcoTick, UnbookedCoinChangesGoToOther) {
  Game game = primedGame();
  game.coins += 7;
  ecoTick(game, kBase + 10);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].income[cat(EcoCat::Other)], 7);
  // The purse goes 1000, 1007, 995. Each tick books its own difference, so Other holds 7 in and 12
  // out rather than a net of -5.
  game.coins -= 12;
  ecoTick(game, kBase + 20);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].spending[cat(EcoCat::Other)], 12);
  EXPECT_EQ(game.ecoCoinsSeen, game.coins);
  ecoTick(game, kBase + 30);  // nothing changed: nothing more booked
  EXPECT_EQ(game.eco[ecoSlot(kHour)].income[cat(EcoCat::Other)], 7);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].spending[cat(EcoCat::Other)], 12);
}

TEST(EcoTick, BooksInTheHourOfTheTimeGivenNotTheGameClock) {
  Game game = primedGame();
  game.lastTick = kBase;  // an older clock must not matter here
  game.coins += 5;
  // Two hours on is slot 0, while the lagging lastTick would point to slot 22. That one still has
  // hour -1, as priming opens no bucket.
  ecoTick(game, kBase + 2 * 3600);
  EXPECT_EQ(game.eco[ecoSlot(kHour + 2)].income[cat(EcoCat::Other)], 5);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].hour, -1);
}

TEST(EcoTick, StorageChangesCountAsProducedOrConsumed) {
  // A craft that takes 3 wheat and makes 1 flour.
  Game game = primedGame();
  game.inventory[slot(Item::wheat)] -= 3;
  game.inventory[slot(Item::flour)] += 1;
  ecoTick(game, kBase + 10);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.consumed[slot(Item::wheat)], 3);
  EXPECT_EQ(bucket.produced[slot(Item::flour)], 1);
  EXPECT_EQ(bucket.produced[slot(Item::wheat)], 0);
  EXPECT_EQ(game.ecoInvSeen[slot(Item::wheat)], 17);
}

TEST(EcoTick, SoldAndBoughtUnitsAreNotCountedTwice) {
  Game game = primedGame();
  // The command changes storage and then reports the sale. The tick must not see the 5 wheat as a
  // difference any more, or they would count as both sold and consumed.
  game.inventory[slot(Item::wheat)] -= 5;
  ecoSold(game, Item::wheat, 5, kBase + 10);
  game.inventory[slot(Item::egg)] += 4;
  ecoBought(game, Item::egg, 4, kBase + 10);
  ecoTick(game, kBase + 20);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.sold[slot(Item::wheat)], 5);
  EXPECT_EQ(bucket.consumed[slot(Item::wheat)], 0);
  EXPECT_EQ(bucket.bought[slot(Item::egg)], 4);
  EXPECT_EQ(bucket.produced[slot(Item::egg)], 0);
}

// ---- ecoSum and ecoHourNet ----

TEST(EcoSum, CountsOnlyTheHoursAsked) {
  Game game = primedGame();
  pay(game, EcoCat::Sales, 10, kBase + 10);             // hour H
  pay(game, EcoCat::Sales, 20, kBase + 3 * 3600 + 10);  // hour H + 3
  pay(game, EcoCat::Trader, -6, kBase + 3 * 3600 + 20);
  game.inventory[slot(Item::wheat)] += 2;
  // Both payments are already in ecoCoinsSeen, so this tick adds just the 2 wheat, in hour H + 3.
  ecoTick(game, kBase + 3 * 3600 + 30);
  const double now = kBase + 3 * 3600 + 40;

  // A window of n hours ends with the hour of now and includes it, so n = 1 is H + 3 alone: 20 in,
  // 6 out.
  const EcoTotals lastHour = ecoSum(game, now, 1);
  EXPECT_EQ(lastHour.income[cat(EcoCat::Sales)], 20);
  EXPECT_EQ(lastHour.spending[cat(EcoCat::Trader)], 6);
  EXPECT_EQ(lastHour.produced[slot(Item::wheat)], 2);
  EXPECT_EQ(lastHour.totalIncome, 20);
  EXPECT_EQ(lastHour.totalSpending, 6);

  EXPECT_EQ(ecoSum(game, now, 3).income[cat(EcoCat::Sales)], 20);  // H + 1 .. H + 3
  EXPECT_EQ(ecoSum(game, now, 4).income[cat(EcoCat::Sales)], 30);  // H .. H + 3
  EXPECT_EQ(ecoSum(game, now, 24).totalIncome, 30);
  EXPECT_EQ(ecoSum(game, kBase + 10, 24).totalIncome, 10);  // hours after now do not count
  EXPECT_EQ(ecoSum(game, now, 0).totalIncome, 0);

  // The last argument counts hours back from now: 0 is H + 3 with 20 - 6 = 14, and 3 is H with 10.
  EXPECT_EQ(ecoHourNet(game, now, 0), 14);
  EXPECT_EQ(ecoHourNet(game, now, 1), 0);  // nothing booked in H + 2
  EXPECT_EQ(ecoHourNet(game, now, 3), 10);
}

TEST(EcoSum, ABucketADayOldIsNotTheLastHour) {
  Game game = primedGame();
  ecoBook(game, EcoCat::Sales, 10, kBase + 10);
  // Slot 22 still holds the old bucket, as nothing was booked since. Only the comparison with its
  // stored hour keeps the 10 out of the sums.
  const double dayLater = kBase + 24 * 3600 + 10;
  const EcoTotals totals = ecoSum(game, dayLater, 1);
  EXPECT_EQ(totals.totalIncome, 0);
  EXPECT_EQ(totals.income[cat(EcoCat::Sales)], 0);
  EXPECT_EQ(ecoSum(game, dayLater, 24).totalIncome, 0);  // (H, H + 24] leaves H out
  EXPECT_EQ(ecoHourNet(game, dayLater, 0), 0);
}

// ---- Saturation ----

TEST(EcoSaturation, CoinsStopAtTheLimitsOfInt) {
  struct Case {
    int coins;
    int64_t amount;
    int after;
    // The signed change that really reached the purse, which is what addCoins returns.
    int moved;
  };
  // The purse is clamped and the return value follows: from INT_MAX - 5, adding 100 moves 5. The
  // amount is 64 bits wide, so 2^40 arrives whole before it is cut.
  const Case cases[] = {
      {100, 50, 150, 50},
      {INT_MAX - 5, 100, INT_MAX, 5},
      {INT_MAX, int64_t{1} << 40, INT_MAX, 0},
      {INT_MIN + 3, -10, INT_MIN, -3},
      {10, -30, -20, -30},  // taking below zero is the caller's check, not a wrap
  };
  for (const Case& c : cases) {
    Game game;
    game.coins = c.coins;
    EXPECT_EQ(addCoins(game, c.amount), c.moved) << c.coins << " + " << c.amount;
    EXPECT_EQ(game.coins, c.after) << c.coins << " + " << c.amount;
  }
}

// Earnings count, and book, only what the purse really took.
TEST(EcoSaturation, EarningsCountWhatWasAdded) {
  Game game = primedGame();
  game.coins = INT_MAX - 40;
  game.earned = 7;
  // There is room for 40. The first call takes 25 and names no category, so it raises earned
  // without being booked; the next asks for 100 and gets the remaining 15; the last gets 0.
  EXPECT_EQ(earnCoins(game, 25), 25);
  EXPECT_EQ(earnCoins(game, 100, EcoCat::Orders, kBase + 10), 15);
  EXPECT_EQ(earnCoins(game, 100, EcoCat::Orders, kBase + 10), 0);
  EXPECT_EQ(game.coins, INT_MAX);
  EXPECT_EQ(game.earned, 7 + 25 + 15);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.income[cat(EcoCat::Orders)], 15) << "the booked earning only";
  EXPECT_EQ(ecoSum(game, kBase + 10, 1).totalIncome, 15) << "the unbooked one is in no category";
}

TEST(EcoSaturation, BucketCountersAndNetsDoNotWrap) {
  Game game = primedGame();
  ecoBook(game, EcoCat::Sales, INT_MAX, kBase + 10);
  ecoBook(game, EcoCat::Sales, INT_MAX, kBase + 10);
  ecoBook(game, EcoCat::Orders, INT_MAX, kBase + 10);
  // INT_MIN has no positive counterpart in int, so its size is cut to INT_MAX instead of being
  // negated.
  ecoBook(game, EcoCat::Upgrades, INT_MIN, kBase + 10);
  const EcoBucket& bucket = game.eco[ecoSlot(kHour)];
  EXPECT_EQ(bucket.income[cat(EcoCat::Sales)], INT_MAX);
  EXPECT_EQ(bucket.spending[cat(EcoCat::Upgrades)], INT_MAX);
  EXPECT_EQ(ecoHourNet(game, kBase + 10, 0), INT_MAX);  // 2 x INT_MAX - INT_MAX, summed in 64 bits
  EXPECT_EQ(ecoSum(game, kBase + 10, 1).totalIncome, 2 * int64_t{INT_MAX});
}

TEST(EcoSaturation, ExtremeUnbookedChangesSaturate) {
  Game game;
  game.coins = INT_MIN;
  ecoTick(game, kBase);
  game.coins = INT_MAX;  // a rise of almost 2^32
  // The seen value jumps to the real purse even though the counter took only INT_MAX of the rise.
  // Otherwise the rest would be booked again by the next tick.
  ecoTick(game, kBase + 10);
  EXPECT_EQ(game.eco[ecoSlot(kHour)].income[cat(EcoCat::Other)], INT_MAX);
  EXPECT_EQ(game.ecoCoinsSeen, INT_MAX);
}

}  // namespace
}  // namespace core
