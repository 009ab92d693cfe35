#include "core/trade/firms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/economy/economy.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/model/random.h"

namespace core {

namespace {

constexpr Item kLeadItems[kFirmSectors] = {Item::plank, Item::brick, Item::fish,
                                           Item::cloth, Item::bread, Item::ring};
constexpr int kTrendChangeChance = 10;  // in 100, per firm and step
constexpr float kLeadPull = 0.006f;     // how strongly a firm follows its lead good's market
constexpr int kBustChance = 25;         // in 100, per step spent below the bust price
constexpr float kBuyMarkup = 1.03f;
constexpr float kSellMarkdown = 0.97f;
constexpr float kDividendOnRise = 0.25f;   // share of the rise paid out
constexpr float kDividendOnPrice = 0.01f;  // share of the price paid out

// A coin amount from a single-precision value; anything a damaged price could
// make of it (not a number, out of range) stays inside the purse's range.
int64_t coinsOf(float value) {
  if (!(value > 0)) return 0;
  if (value >= 9.0e18f) return INT64_MAX;
  return static_cast<int64_t>(value);
}

void makeFirm(Game& game) {
  Game::Firm firm;
  firm.id = game.nextFirmId++;
  firm.seed = rnd(game);
  firm.sector = rndRange(game, 0, kFirmSectors - 1);
  firm.price = static_cast<float>(rndRange(game, 20, 120));
  firm.trend = static_cast<float>(rndRange(game, -8, 12)) / 1000.0f;
  firm.refPrice = firm.price;
  game.firms.push_back(firm);
}

// One price step of every firm. A firm that goes bust is replaced at the end
// of the list, and the firms behind it (the new one included) still take this
// step: the draws follow the list as it changes.
void priceStep(Game& game) {
  game.firmNext += kFirmStep;
  std::size_t index = 0;
  while (index < game.firms.size()) {
    Game::Firm& firm = game.firms[index];
    if (rndRange(game, 0, 99) < kTrendChangeChance)
      firm.trend = static_cast<float>(rndRange(game, -25, 25)) / 1000.0f;
    const float factor = game.mktFactor[static_cast<std::size_t>(firmItem(firm.sector))];
    const float pull = factor > 0 ? (factor - 1.0f) * kLeadPull : 0.0f;
    const float noise = static_cast<float>(rndRange(game, -30, 30)) / 1000.0f;
    firm.price = firm.price * std::exp(firm.trend + pull + noise);

    if (firm.price > kFirmMaxPrice) {
      firm.price = kFirmMaxPrice;
      ++index;
      continue;
    }
    if (firm.price >= kFirmBustBelow) {
      ++index;
      continue;
    }
    if (firm.price < kFirmMinPrice) firm.price = kFirmMinPrice;
    if (rndRange(game, 0, 99) >= kBustChance) {
      ++index;
      continue;
    }

    const std::string args = joinArgs({isleName(firm.seed), std::to_string(firm.shares)});
    if (firm.shares > 0) pushNews(game, {"firm.bust", args});
    logEvent(game, "ev.firm_bust", args);
    game.firms.erase(game.firms.begin() + static_cast<std::ptrdiff_t>(index));
    makeFirm(game);
  }
}

void payDividends(Game& game, double now) {
  game.dividendNext = now + kDividendInterval;
  int64_t payout = 0;
  for (const Game::Firm& firm : game.firms) {
    if (firm.shares <= 0 || !(firm.price > firm.refPrice)) continue;
    const float shares = static_cast<float>(firm.shares);
    const float dividend =
        std::floor((firm.price - firm.refPrice) * kDividendOnRise * shares + firm.price * kDividendOnPrice * shares);
    // Six firms at the top price with every share the int range allows stay far below 2^63.
    payout += coinsOf(dividend);
  }
  for (Game::Firm& firm : game.firms) firm.refPrice = firm.price;
  if (payout <= 0) return;

  // A full purse takes what fits; the book and the news tell what arrived.
  const int paid = earnCoins(game, payout, EcoCat::Shares, now);
  pushNews(game, {"firm.dividend", std::to_string(paid)});
}

}  // namespace

// ---- Queries ----

Item firmItem(int sector) { return kLeadItems[std::clamp(sector, 0, kFirmSectors - 1)]; }

Game::Firm* firmById(Game& game, int id) {
  for (Game::Firm& firm : game.firms)
    if (firm.id == id) return &firm;
  return nullptr;
}

const Game::Firm* firmById(const Game& game, int id) {
  for (const Game::Firm& firm : game.firms)
    if (firm.id == id) return &firm;
  return nullptr;
}

int firmBuyPrice(const Game::Firm& firm) {
  return static_cast<int>(std::clamp<int64_t>(coinsOf(std::ceil(firm.price * kBuyMarkup)), 1, INT32_MAX));
}

int firmSellPrice(const Game::Firm& firm) {
  return static_cast<int>(std::min<int64_t>(coinsOf(std::floor(firm.price * kSellMarkdown)), INT32_MAX));
}

// ---- Commands ----

void tickFirms(Game& game, double now) {
  if (game.level < kFirmLevel) return;
  while (static_cast<int>(game.firms.size()) < kFirmCount) makeFirm(game);
  if (game.firmNext <= 0) game.firmNext = now + kFirmStep;
  if (game.dividendNext <= 0) game.dividendNext = now + kDividendInterval;

  int steps = 0;
  while (now >= game.firmNext && steps < kFirmCatchUp) {
    priceStep(game);
    ++steps;
  }
  // The rest of a long absence is dropped.
  if (now >= game.firmNext) game.firmNext = now + kFirmStep;

  if (now >= game.dividendNext) payDividends(game, now);
}

Result buyShares(Game& game, int id, int n, double now) {
  if (!validTime(now)) return Result::invalid;
  Game::Firm* firm = firmById(game, id);
  if (!firm || n < 1) return Result::invalid;
  // The holding is a 32-bit count: a purchase that would wrap it is refused.
  if (int64_t{firm->shares} + n > INT32_MAX) return Result::invalid;
  const int64_t total = int64_t{n} * firmBuyPrice(*firm);
  if (game.coins < total) return Result::no_coins;

  const int paid = addCoins(game, -total);  // total <= coins: fits an int
  firm->shares += n;
  firm->invested += total;
  ecoBook(game, EcoCat::Shares, paid, now);
  logEvent(game, "ev.shares_bought",
           joinArgs({isleName(firm->seed), std::to_string(n), std::to_string(total)}));
  return Result::ok;
}

Result sellShares(Game& game, int id, int n, double now) {
  if (!validTime(now)) return Result::invalid;
  Game::Firm* firm = firmById(game, id);
  if (!firm || n < 1 || n > firm->shares) return Result::invalid;

  // n x invested / shares, split so that the product cannot leave 64 bits:
  // the same quotient, truncated toward zero, as the plain formula.
  const int64_t shares = firm->shares;
  const int64_t whole = firm->invested / shares;
  const int64_t rest = firm->invested % shares;
  firm->invested -= whole * n + rest * n / shares;
  firm->shares -= n;

  const int64_t proceeds = int64_t{n} * firmSellPrice(*firm);
  const int paid = addCoins(game, proceeds);  // a full purse takes what fits
  ecoBook(game, EcoCat::Shares, paid, now);
  logEvent(game, "ev.shares_sold", joinArgs({isleName(firm->seed), std::to_string(n), std::to_string(paid)}));
  return Result::ok;
}

}  // namespace core
