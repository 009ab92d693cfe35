// The wheel of fortune: twelve weighted segments, one free spin per UTC day
// and extra spins saved up from levels, chests, achievements, album sets, the
// festival shop and the wheel's own spin-again segment.
#pragma once

#include <array>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kWheelSegments = 12;
inline constexpr std::array<int, kWheelSegments> kWheelWeight{18, 10, 12, 10, 10, 10, 5, 7, 6, 2, 10, 9};
inline constexpr int kWheelWeightSum = 109;

// ---- Queries ----

// Today's free spin is still to be taken. A day before the last free spin (the
// clock was set back) has none: the same day would otherwise give two.
bool freeSpin(const Game& game, double now);
Reward wheelReward(int segment);  // what the segment shows; the empty reward outside 0..11
int wheelSegment(uint32_t draw);  // the segment a draw lands on, by the weights

// ---- Commands ----

// Spins, the free spin first, else one saved spin: not_ready (and no draw)
// when there is neither. Writes the segment and the reward (may be null).
Result spinWheel(Game& game, double now, int* segment, Reward* out);

}  // namespace core
