// The economy book: where coins and goods came from and went to, hour by
// hour over the last day, in the 24 buckets of Game::eco (the bucket of hour
// h is eco[h mod 24], floored). Commands book the coins they move; whatever
// changed coins or storage without being booked is found once per tick by
// ecoTick against the snapshots ecoInvSeen and ecoCoinsSeen.
//
// Coins never wrap: every credit goes through addCoins, which works in 64
// bits and saturates at the limits of int.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/content.h"
#include "core/model/records.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

// Totals over some hours of the book, in 64 bits.
struct EcoTotals {
  std::array<int64_t, kItemCount> produced{};
  std::array<int64_t, kItemCount> consumed{};
  std::array<int64_t, kItemCount> sold{};
  std::array<int64_t, kItemCount> bought{};
  std::array<int64_t, kEcoCatCount> income{};    // by EcoCat
  std::array<int64_t, kEcoCatCount> spending{};  // by EcoCat, positive
  int64_t totalIncome = 0;
  int64_t totalSpending = 0;
};

// ---- Queries ----

int64_t ecoHour(double t);     // floor(t / 3600)
int ecoSlot(int64_t hour);     // hour mod 24, floored: 0..23 also for negative hours
int clampToInt(int64_t value);  // the nearest int: sums that do not fit saturate
// Totals of the buckets holding the hours (floor(now / 3600) - hours, floor(now / 3600)].
EcoTotals ecoSum(const Game& game, double now, int hours);
// Income minus spending of the hour hoursBack before now's hour; 0 when its bucket
// holds another hour.
int ecoHourNet(const Game& game, double now, int hoursBack);

// ---- Commands ----

// Adds amount (negative: takes) to the coins, saturating at the int range.
// Returns the change actually made, which is what the caller books.
int addCoins(Game& game, int64_t amount);
// Books coins already paid (amount < 0) or received (amount > 0) under the
// category at time t (t <= 0: the game clock lastTick). Amount 0 books nothing.
void ecoBook(Game& game, EcoCat category, int amount, double t);
// Coins the player earns: added as addCoins does, and what was really added
// counted into `earned`, and with a category also booked under it at t.
// Returns what was added.
int earnCoins(Game& game, int64_t amount);
int earnCoins(Game& game, int64_t amount, EcoCat category, double t);
// Counts n units as sold at t (t <= 0: lastTick) and lowers ecoInvSeen by n.
void ecoSold(Game& game, Item item, int n, double t);
// Counts n units bought at the market at t (t <= 0: lastTick) and raises
// ecoInvSeen by n, so the next look does not count them as produced.
void ecoBought(Game& game, Item item, int n, double t);
// The per-tick look: the first call only takes the snapshots; later calls book
// storage rises as produced, falls as consumed and unbooked coins under Other.
void ecoTick(Game& game, double now);

}  // namespace core
