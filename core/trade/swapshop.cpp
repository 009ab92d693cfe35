#include "core/trade/swapshop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/economy/economy.h"
#include "core/economy/market.h"
#include "core/model/calendar.h"
#include "core/model/events.h"

namespace core {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr int kWeekDays = 7;
constexpr int kLowestRate = 78;
constexpr int kRateSpan = 35;  // rates 78..112

int levelOf(int64_t volume) {
  int level = 1;
  while (level < kSwapLevels && volume >= kSwapLevelFrom[level]) ++level;
  return level;
}

// UTC days since the epoch, floored, so the day before the epoch is -1. A
// time the game cannot work with (not finite, or beyond kMaxGameTime) has no
// day number that fits: it reads as day 0.
int64_t dayOf(double now) {
  if (!validTime(now)) return 0;
  return static_cast<int64_t>(std::floor(now / kSecondsPerDay));
}

int rateOfDay(int64_t day) {
  uint64_t z = static_cast<uint64_t>(day) * 0x9E3779B97F4A7C15ull + 0x5AFF2A11ull;
  z ^= z >> 31;
  z *= 0xBF58476D1CE4E5B9ull;
  z ^= z >> 27;
  return static_cast<int>(z % kRateSpan) + kLowestRate;
}

}  // namespace

// ---- Queries ----

int swapLevel(const Game& game) { return levelOf(game.swapVolume); }

int swapFeePct(const Game& game) { return kSwapFee[swapLevel(game) - 1]; }

int64_t swapNextAt(const Game& game) {
  const int level = swapLevel(game);
  return level >= kSwapLevels ? 0 : kSwapLevelFrom[level] - game.swapVolume;
}

int swapRatePct(double now) { return rateOfDay(dayOf(now)); }

bool swapBestOfWeek(double now) {
  const int64_t day = dayOf(now);
  // Day 0 was a Thursday: weeks start on the floored multiples of seven.
  const int64_t start = day - ((day % kWeekDays) + kWeekDays) % kWeekDays;
  int best = 0;
  for (int offset = 0; offset < kWeekDays; ++offset) best = std::max(best, rateOfDay(start + offset));
  return rateOfDay(day) == best;
}

int swapQuote(const Game& game, Item give, int n, Item want, double now) {
  if (!validTime(now) || n < 1 || give == want || !validItem(give) || !validItem(want)) return 0;
  const int64_t giveValue = marketPrice(game, give);
  const int64_t wantValue = std::max(1, marketPrice(game, want));
  // 128 bits: a huge lot at a damaged market price must not wrap into a gift.
  const __int128 numerator =
      static_cast<__int128>(n) * swapRatePct(now) * giveValue * (100 - swapFeePct(game));
  const __int128 units = numerator / (static_cast<__int128>(wantValue) * 10000);
  return units > INT32_MAX ? INT32_MAX : static_cast<int>(units);
}

// ---- Commands ----

Result swapGoods(Game& game, Item give, int n, Item want, double now, int* got) {
  if (got) *got = 0;
  if (!validTime(now)) return Result::invalid;
  if (game.count(Kind::swapshop) == 0) return Result::locked;
  if (n < 1 || give == want || !validItem(give) || !validItem(want)) return Result::invalid;
  const auto giveIndex = static_cast<std::size_t>(give);
  const auto wantIndex = static_cast<std::size_t>(want);
  if (game.inventory[giveIndex] < n) return Result::no_material;
  if (game.locked[giveIndex]) return Result::item_locked;
  const int units = swapQuote(game, give, n, want, now);
  if (units < 1) return Result::nothing;
  if (int64_t{game.storageUsed()} + units - n > game.storageCap()) return Result::storage_full;

  const int levelBefore = swapLevel(game);
  game.inventory[giveIndex] -= n;
  game.inventory[wantIndex] = clampToInt(int64_t{game.inventory[wantIndex]} + units);
  // The level grows with the catalogue value given, not the day's market price.
  game.swapVolume += int64_t{n} * item(give)->price;
  logEvent(game, "ev.swap", joinArgs({goodsField(give, n), goodsField(want, units)}));
  const int levelAfter = swapLevel(game);
  if (levelAfter > levelBefore)
    pushNews(game, {"swap.level", joinArgs({std::to_string(levelAfter), std::to_string(swapFeePct(game))})});
  if (got) *got = units;
  return Result::ok;
}

}  // namespace core
