// The swap shop: once a swap shop stands (finished or not) the player trades
// goods for goods of the same market value, scaled by a rate of the day
// (78 % to 112 %, the same everywhere, from a hash of the UTC day number) and
// less the trader's fee. The fee falls over five levels as the base value of
// everything given grows (swapVolume). No coins move and nothing is booked.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types and constants ----

inline constexpr int kSwapLevels = 5;
inline constexpr int64_t kSwapLevelFrom[kSwapLevels] = {0, 2000, 6000, 15000, 40000};  // volume of each level
inline constexpr int kSwapFee[kSwapLevels] = {40, 34, 28, 23, 18};                    // fee percent of each level

// ---- Queries ----

int swapLevel(const Game& game);       // 1..5 by swapVolume
int swapFeePct(const Game& game);      // the fee of that level
int64_t swapNextAt(const Game& game);  // volume still missing to the next level; 0 at level 5
// The rate and the week read a time that is not valid (validTime) as day 0.
int swapRatePct(double now);           // the rate of the UTC day holding now, 78..112
bool swapBestOfWeek(double now);       // today's rate is the top one of its Thursday-to-Wednesday week
// Units of want offered for n units of give: n x rate x price(give) x (100 - fee)
// / (price(want) x 10000), truncated; 0 for n < 1, give = want, an unknown item
// or a time that is not valid.
int swapQuote(const Game& game, Item give, int n, Item want, double now);

// ---- Commands ----

// Gives n units of give for the quote in want. locked (no swap shop), invalid
// (n < 1, give = want, an unknown item), no_material, item_locked, nothing
// (the quote is 0), storage_full. *got (may be null) receives the units.
Result swapGoods(Game& game, Item give, int n, Item want, double now, int* got);

}  // namespace core
