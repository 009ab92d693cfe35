/*
 * Keeps hourly totals of coins and goods in a ring of buckets, which are reused as the hours move
 * on. Commands book what they know at once and shift the matching snapshot by the same amount.
 * ecoTick then compares the real stock with the snapshots, so it picks up only what nobody booked.
 * The rule to keep is that a booking and its snapshot move together; otherwise the same change is
 * counted twice.
 */
#include "core/economy/economy.h"

#include <climits>
#include <cmath>

namespace core {

namespace {

// Counters of a bucket saturate like coins: a day of very large sums must not
// wrap around into a negative income.
void addCounter(int32_t& counter, int64_t amount) { counter = clampToInt(int64_t{counter} + amount); }

// The bucket of the hour, emptied first when it still holds another hour.
EcoBucket& openBucket(Game& game, int64_t hour) {
  EcoBucket& bucket = game.eco[ecoSlot(hour)];
  // Hours 5 and 29 share a slot, so the stored hour tells whether the contents are current. Old
  // contents are dropped only when something is written, so readers must compare the hour
  // themselves.
  if (bucket.hour != hour) {
    bucket = EcoBucket{};
    bucket.hour = hour;
  }
  return bucket;
}

// A time that is not a number also fails this test and falls back to lastTick.
double bookingTime(const Game& game, double t) { return t > 0 ? t : game.lastTick; }

}  // namespace

// ---- Queries ----

int64_t ecoHour(double t) { return static_cast<int64_t>(std::floor(t / 3600.0)); }

int ecoSlot(int64_t hour) {
  int64_t slot = hour % kEcoHours;
  // The remainder keeps the sign of the hour: -1 % 24 is -1, which becomes slot 23.
  if (slot < 0) slot += kEcoHours;
  return static_cast<int>(slot);
}

int clampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

EcoTotals ecoSum(const Game& game, double now, int hours) {
  EcoTotals totals;
  const int64_t current = ecoHour(now);
  for (const EcoBucket& bucket : game.eco) {
    // Skips stale buckets and those ahead of now. At hour 100 with hours = 24, the hours 77 to 100
    // count, the current unfinished one included.
    if (bucket.hour < 0 || bucket.hour > current || bucket.hour <= current - hours) continue;
    for (int item = 0; item < kItemCount; ++item) {
      totals.produced[item] += bucket.produced[item];
      totals.consumed[item] += bucket.consumed[item];
      totals.sold[item] += bucket.sold[item];
      totals.bought[item] += bucket.bought[item];
    }
    for (int category = 0; category < kEcoCatCount; ++category) {
      totals.income[category] += bucket.income[category];
      totals.spending[category] += bucket.spending[category];
    }
  }
  for (int category = 0; category < kEcoCatCount; ++category) {
    totals.totalIncome += totals.income[category];
    totals.totalSpending += totals.spending[category];
  }
  return totals;
}

int ecoHourNet(const Game& game, double now, int hoursBack) {
  const int64_t hour = ecoHour(now) - hoursBack;
  const EcoBucket& bucket = game.eco[ecoSlot(hour)];
  if (bucket.hour != hour) return 0;
  // Summed in 64 bits: an hour of huge income and spending must not wrap.
  int64_t net = 0;
  for (int category = 0; category < kEcoCatCount; ++category)
    net += int64_t{bucket.income[category]} - bucket.spending[category];
  return clampToInt(net);
}

// ---- Commands ----

int addCoins(Game& game, int64_t amount) {
  const int before = game.coins;
  game.coins = clampToInt(int64_t{before} + amount);
  // Near the limit this differs from amount: with 10 coins of room left, adding 50 returns 10.
  return game.coins - before;
}

int earnCoins(Game& game, int64_t amount) {
  const int paid = addCoins(game, amount);
  // Adds what was really paid, so earnings do not grow from coins lost at the limit.
  game.earned += paid;
  return paid;
}

int earnCoins(Game& game, int64_t amount, EcoCat category, double t) {
  const int paid = earnCoins(game, amount);
  ecoBook(game, category, paid, t);
  return paid;
}

void ecoBook(Game& game, EcoCat category, int amount, double t) {
  if (amount == 0) return;
  EcoBucket& bucket = openBucket(game, ecoHour(bookingTime(game, t)));
  const int index = static_cast<int>(category);
  if (amount > 0)
    addCounter(bucket.income[index], amount);
  else
    addCounter(bucket.spending[index], -int64_t{amount});
  // Follows the coins the caller moves. With 500 coins and a booked payment of 200, both the coins
  // and the snapshot stand at 300, and ecoTick finds no difference.
  game.ecoCoinsSeen = clampToInt(int64_t{game.ecoCoinsSeen} + amount);
}

void ecoSold(Game& game, Item item, int n, double t) {
  EcoBucket& bucket = openBucket(game, ecoHour(bookingTime(game, t)));
  const int index = static_cast<int>(item);
  addCounter(bucket.sold[index], n);
  // Without this, the units leaving storage would be counted again as consumed at the next tick.
  game.ecoInvSeen[index] = clampToInt(int64_t{game.ecoInvSeen[index]} - n);
}

void ecoBought(Game& game, Item item, int n, double t) {
  EcoBucket& bucket = openBucket(game, ecoHour(bookingTime(game, t)));
  const int index = static_cast<int>(item);
  addCounter(bucket.bought[index], n);
  game.ecoInvSeen[index] = clampToInt(int64_t{game.ecoInvSeen[index]} + n);
}

void ecoTick(Game& game, double now) {
  if (!(game.ecoPrimed & 1)) {
    // Without this first snapshot, the whole starting stock would be booked as produced and the
    // starting coins as income.
    game.ecoInvSeen = game.inventory;
    game.ecoCoinsSeen = game.coins;
    game.ecoPrimed = 1;
    return;
  }
  EcoBucket& bucket = openBucket(game, ecoHour(now));
  for (int item = 0; item < kItemCount; ++item) {
    // Only the net change since the last look is seen: 5 units made and 3 used between two ticks
    // are booked as 2 produced.
    const int64_t change = int64_t{game.inventory[item]} - game.ecoInvSeen[item];
    if (change > 0)
      addCounter(bucket.produced[item], change);
    else if (change < 0)
      addCounter(bucket.consumed[item], -change);
    game.ecoInvSeen[item] = game.inventory[item];
  }
  const int64_t change = int64_t{game.coins} - game.ecoCoinsSeen;
  const int other = static_cast<int>(EcoCat::Other);
  if (change > 0)
    addCounter(bucket.income[other], change);
  else if (change < 0)
    addCounter(bucket.spending[other], -change);
  // Set to the real coins, so each unbooked change is filed under Other just once.
  game.ecoCoinsSeen = game.coins;
}

}  // namespace core
