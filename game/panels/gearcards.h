// How a piece of clothing is shown wherever one appears: its ring colour by
// rarity and the stacks of equal pieces. The name, the bonus line and the
// card are App members (game/shell/app.h: gearName, gearStats, gearCard).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/state.h"

namespace game {

// 0xRRGGBB of a rarity's ring; a rarity above 5 takes the ring of 5.
std::uint32_t gearRingColour(int rarity);
// gearName() and gearStats() appended to a kept string: a card drawn every
// frame allocates nothing.
void gearNameInto(const core::Gear& piece, std::string* out);
void gearStatsInto(const core::Gear& piece, std::string* out);

// Equal in all six bytes: the same piece to the player.
bool samePiece(const core::Gear& a, const core::Gear& b);

// Wardrobe indices grouped by pieces equal in all six bytes: stacks in the
// order of their first piece, indices in input order inside each. An index
// outside the wardrobe is left out. Kept flat, so that refilling a kept one
// every frame allocates nothing once it has grown.
struct GearStacks {
  std::vector<int> members;  // the indices, stack after stack
  std::vector<int> ends;     // where each stack ends in members
  std::vector<int> of;       // while grouping: the stack of each index, -1 left out
  int count() const { return int(ends.size()); }
  int begin(int stack) const { return stack == 0 ? 0 : ends[std::size_t(stack - 1)]; }
  int first(int stack) const { return members[std::size_t(begin(stack))]; }
  int size(int stack) const { return ends[std::size_t(stack)] - begin(stack); }
};
void gearStacks(const core::Game& game, const std::vector<int>& indices, GearStacks* stacks);
// Where a piece drawn at wardrobe index `index` stands now: that index while
// an equal piece is still there, else the first equal piece (equal pieces are
// one stack, the same to the player), -1 when none is left. A tap on a piece
// acts on that piece, never on whatever slid into its place.
int gearIndexOf(const core::Game& game, int index, const core::Gear& piece);
std::vector<std::vector<int>> gearStacks(const core::Game& game, const std::vector<int>& indices);  // as lists

}  // namespace game
