// Gifts from the sea: drift crates lying on the beach, opened with a tap, and
// the gull that now and then crosses the island with a parcel to catch. The
// tick decides when crates wash up and when the gull flies; this is what they
// hold and how they are claimed.
#pragma once

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr double kGullFlightSeconds = 22;

// ---- Queries ----

Reward driftReward(const Game::Drift& crate);  // 20..60 coins or 2..4 units of one good, by its roll
bool gullFlying(const Game& game, double now);  // gullAt <= now < gullAt + 22
// Where the gull is at now, in tiles: edge to edge in x (the direction by the
// seed's parity), on one of seven lanes in z, drifting 10 tiles in z.
void gullPos(const Game& game, double now, float* x, float* z);

// ---- Commands ----

// Opens the crate with the id: invalid when there is none, storage_full when
// its goods do not fit (the crate stays). May add a beach card and drop clothes.
Result claimDrift(Game& game, int crateId, Reward* out);
// Catches the gull's parcel, 40..120 coins and on some flights 3 fish: invalid
// when the gull is not flying at now.
Result claimGull(Game& game, double now, Reward* out);

}  // namespace core
