// The share market: from player level 6 six firms, one per sector, whose
// share prices take a random walk every 600 s that follows the market factor
// of the sector's lead good. Shares are bought 3 % above the price and sold
// 3 % below; every six hours the holdings of firms whose price rose pay a
// dividend. A firm below a price of 4 may go bust, taking the shares with it,
// and a new firm takes its place. Firms are named by isleName of their seed.
//
// Dividends and sale proceeds are 64-bit sums; the purse is not, so they are
// credited through addCoins, which saturates instead of wrapping.
#pragma once

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types and constants ----

inline constexpr int kFirmLevel = 6;      // first player level with a share market
inline constexpr int kFirmCount = 6;
inline constexpr int kFirmSectors = 6;    // text keys "firm.sec0" .. "firm.sec5"
inline constexpr double kFirmStep = 600;  // seconds between price steps
inline constexpr int kFirmCatchUp = 144;  // price steps caught up in one call at most
inline constexpr double kDividendInterval = 21600;
inline constexpr float kFirmMinPrice = 0.5f;
inline constexpr float kFirmMaxPrice = 5000.0f;
inline constexpr float kFirmBustBelow = 4.0f;

// ---- Queries ----

// The sector's lead good: plank, brick, fish, cloth, bread, ring; the sector clamped to 0..5.
Item firmItem(int sector);
Game::Firm* firmById(Game& game, int id);  // nullptr for an unknown id
const Game::Firm* firmById(const Game& game, int id);
int firmBuyPrice(const Game::Firm& firm);   // max(1, ceil(price x 1.03))
int firmSellPrice(const Game::Firm& firm);  // max(0, floor(price x 0.97))

// ---- Commands ----

// Fills the market up to six firms, runs the price steps due (at most 144)
// and the dividend check. Nothing below level 6.
void tickFirms(Game& game, double now);
// Buys n shares at the buy price: invalid (unknown firm, n < 1, a holding
// past the int range), no_coins.
Result buyShares(Game& game, int id, int n, double now);
// Sells n shares at the sell price; the cost basis falls in proportion.
// invalid (unknown firm, n < 1, more than held).
Result sellShares(Game& game, int id, int n, double now);

}  // namespace core
