// The player's experience, levels and chests. Experience is a lifetime total
// and the level follows from it through the catalogue's curve; every level
// reached grants a level chest (kept in levelChest for display), an album card
// on even levels and one wheel spin. Three task chests open with the points of
// the day's tasks and grow with every round of the day.
#pragma once

#include <array>
#include <vector>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kMaxPlayerLevel = 100000;
inline constexpr std::array<int, kTaskChests> kTaskChestAt{40, 70, 100};  // task points to open chest k

// ---- Queries ----

// The level of an experience total: 1 below 31, 2 from 31, 3 from 90 ... at most 100000.
int levelOf(const Game& game, int64_t xp);
// The entries of a level's chest: coins, planks, bricks and, every third level, gold ore.
// Also used by the save reader to rebuild a missing chest.
std::vector<Reward> chestBase(int level);
// What task chest k (0..2; any other k counts as 2) grants in a round (counted up to 8).
Reward chestReward(int chest, int round);

// ---- Commands ----

// Adds experience to the 64-bit total (held at its top) and grants every level reached.
void addXp(Game& game, int amount);
void markChestSeen(Game& game, int level);  // chestSeen = max(chestSeen, min(level, player level))
// Opens task chest k: invalid for k outside 0..2, not_ready when opened this round
// or short of points. Fills *out (may be null) with coins, xp and goods granted.
Result openChest(Game& game, int chest, Reward* out);
// Draws an album card the way level-ups and chests do: series first, then tier.
int drawAlbumCard(Game& game);

}  // namespace core
