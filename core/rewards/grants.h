// How a reward reaches the player. Every claim of the rewards area pays
// through here, so no counter wraps however long an island is played: coins
// and stock saturate at the int range, and goods go in beyond the storage
// capacity (a reward is never lost to a full warehouse).
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "core/model/records.h"
#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Each grant returns what arrived: less than asked where a counter stopped at its top.
int grantCoins(Game& game, int64_t coins);          // to coins, and what was credited to earned
int grantGoods(Game& game, Item item, int count);   // into the inventory, no capacity test
int grantSpins(Game& game, int spins);              // saved-up wheel spins
void grantCard(Game& game, int card);               // one more album card 0..14; others ignored
// A reward's coins, experience (through addXp) and goods, in that order; the
// reward as it arrived (its coins and count what the purse and stock took).
Reward grantReward(Game& game, const Reward& reward);
int raiseCounter(int& counter, int64_t amount);     // adds, saturating at the int range; the change

}  // namespace core
