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
// Wardrobe indices grouped by pieces equal in all six bytes: stacks in the
// order of their first piece, indices in input order inside each. An index
// outside the wardrobe is left out.
// gearName() and gearStats() appended to a kept string: a card drawn every
// frame allocates nothing.
void gearNameInto(const core::Gear& piece, std::string* out);
void gearStatsInto(const core::Gear& piece, std::string* out);
std::vector<std::vector<int>> gearStacks(const core::Game& game, const std::vector<int>& indices);

}  // namespace game
