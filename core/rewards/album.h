// The album: fifteen cards in three sets of five (card = tier + 5 x series;
// series 0 beach, 1 forest, 2 olden days), found on the beach, by lucky
// finds, at sea, in chests and on the wheel, and traded in set by set.
#pragma once

#include <cstdint>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kAlbumSets = 3;
inline constexpr int kCardsPerSet = 5;

// ---- Queries ----

// The tier 0..4 of a card from one draw: chances 26, 24, 22, 18, 10 in 100.
int cardTier(uint32_t draw);
bool setComplete(const Game& game, int set);  // all five cards of set 0..2 held at least once
Reward setReward(int set);                    // coins, experience and goods of trading in set 0..2

// ---- Commands ----

// Adds a card of the series (below 0 or above 2: drawn first) and returns its
// index: the series draw, then the tier draw. Logs nothing.
int findCollectible(Game& game, int series);
// Trades a complete set in for its reward, two wheel spins and a clothing piece
// of rarity 3..5: invalid for a set outside 0..2, not_ready for a card missing.
Result claimSet(Game& game, int set, Reward* out);

}  // namespace core
