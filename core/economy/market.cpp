#include "core/economy/market.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/model/calendar.h"

namespace core {

namespace {

constexpr float kMinFactor = 0.45f;
constexpr float kMaxFactor = 2.2f;
constexpr double kStepSeconds = 600;
constexpr int kCatchUpSteps = 144;  // one day of steps: a longer absence is dropped
constexpr double kBuyMarkup = 1.6;
constexpr float kTrendShown = 0.004f;
constexpr float kPull = 0.01f;            // share of the distance to 1.0 closed per step
constexpr int kTrendChangeChance = 12;    // in 100, per item and step
constexpr int kEventChance = 6;           // in 100, per step
constexpr float kScarcityFactor = 1.45f;
constexpr float kGlutFactor = 0.65f;
constexpr float kEventTrend = 0.01f;
constexpr float kSaleReaction = 0.997f;
constexpr float kPurchaseReaction = 1.004f;

float clampFactor(float factor) { return std::clamp(factor, kMinFactor, kMaxFactor); }

// The stored factor, first set to 1.0 when it was never set: the walk and the
// events need a real value to move.
float& setFactor(Game& game, int index) {
  float& factor = game.mktFactor[static_cast<std::size_t>(index)];
  if (!(factor > 0)) factor = 1.0f;
  return factor;
}

void seedMarket(Game& game) {
  for (int index = 0; index < kItemCount; ++index) {
    const auto slot = static_cast<std::size_t>(index);
    game.mktFactor[slot] = 0.90f + static_cast<float>(rndRange(game, 0, 20)) / 100.0f;
    game.mktTrend[slot] = static_cast<float>(rndRange(game, -10, 10)) / 1000.0f;
  }
}

// One market step: the walk of every item, then the chance of a market event.
// The order of the draws is part of the saved game's future: keep it.
void marketStep(Game& game) {
  game.mktNext += kStepSeconds;
  for (int index = 0; index < kItemCount; ++index) {
    float& factor = setFactor(game, index);
    float& trend = game.mktTrend[static_cast<std::size_t>(index)];
    if (rndRange(game, 0, 99) < kTrendChangeChance)
      trend = static_cast<float>(rndRange(game, -18, 18)) / 1000.0f;
    const float noise = static_cast<float>(rndRange(game, -6, 6)) / 1000.0f;
    float walked = factor + (trend + noise);
    walked = walked + (1.0f - walked) * kPull;
    factor = clampFactor(walked);
  }
  if (rndRange(game, 0, 99) >= kEventChance) return;
  const int index = rndRange(game, 0, kItemCount - 1);
  const bool scarce = rndRange(game, 0, 1) == 0;
  float& factor = setFactor(game, index);
  float& trend = game.mktTrend[static_cast<std::size_t>(index)];
  factor = clampFactor(factor * (scarce ? kScarcityFactor : kGlutFactor));
  trend = scarce ? -kEventTrend : kEventTrend;
  pushNews(game, Game::News{scarce ? "mkt.scarce" : "mkt.glut", itemField(static_cast<Item>(index))});
}

}  // namespace

// ---- Queries ----

float marketFactor(const Game& game, Item item) {
  if (!validItem(item)) return 1.0f;
  const float factor = game.mktFactor[static_cast<std::size_t>(item)];
  return factor > 0 ? factor : 1.0f;
}

int marketPrice(const Game& game, Item item) {
  const ItemDef* row = core::item(item);
  if (row == nullptr) return 0;
  const float price = marketFactor(game, item) * static_cast<float>(row->price);
  return std::max(1, static_cast<int>(std::round(price)));
}

int marketBuyPrice(const Game& game, Item item) {
  if (!validItem(item)) return 0;
  const double price = std::ceil(kBuyMarkup * static_cast<double>(marketPrice(game, item)));
  return std::max(2, static_cast<int>(price));
}

int marketTrend(const Game& game, Item item) {
  if (!validItem(item)) return 0;
  const float trend = game.mktTrend[static_cast<std::size_t>(item)];
  if (trend > kTrendShown) return 1;
  if (trend < -kTrendShown) return -1;
  return 0;
}

// ---- Commands ----

void tickMarket(Game& game, double now) {
  if (game.mktNext <= 0) {
    seedMarket(game);
    game.mktNext = now + kStepSeconds;
    return;
  }
  if (now < game.mktNext) return;
  for (int steps = 1;; ++steps) {
    marketStep(game);
    if (now < game.mktNext) return;
    if (steps == kCatchUpSteps) {
      game.mktNext = now + kStepSeconds;
      return;
    }
  }
}

void marketSold(Game& game, Item item, int n) {
  if (!validItem(item)) return;
  float& factor = game.mktFactor[static_cast<std::size_t>(item)];
  const float reaction = std::pow(kSaleReaction, static_cast<float>(n));
  factor = std::max(kMinFactor, reaction * marketFactor(game, item));
}

void marketBought(Game& game, Item item, int n) {
  if (!validItem(item)) return;
  float& factor = game.mktFactor[static_cast<std::size_t>(item)];
  const float reaction = std::pow(kPurchaseReaction, static_cast<float>(n));
  factor = std::min(kMaxFactor, reaction * marketFactor(game, item));
}

Result buyItem(Game& game, Item item, int n, double now) {
  if (!validTime(now)) return Result::invalid;

  if (!validItem(item) || n < 1) return Result::invalid;
  // In 64 bits: a large amount at a high price passes every 32-bit value and
  // must still be refused, not wrap into something affordable.
  const int64_t total = int64_t{n} * marketBuyPrice(game, item);
  if (total > game.coins) return Result::no_coins;
  if (int64_t{game.storageUsed()} + n > game.storageCap()) return Result::storage_full;

  const int paid = -addCoins(game, -total);  // total <= coins: fits an int
  game.inventory[static_cast<std::size_t>(item)] += n;
  marketBought(game, item, n);
  // Counts the units as bought and raises the book's stock snapshot, so the
  // next look of the book does not take them for production.
  ecoBought(game, item, n, now);
  ecoBook(game, EcoCat::Purchases, -paid, now);
  std::string args = goodsField(item, n);
  args += kArgSeparator;
  args += std::to_string(paid);
  logEvent(game, "ev.bought", args);
  return Result::ok;
}

}  // namespace core
