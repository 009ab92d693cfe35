// The moves of hunting jobs in the tick's phase step: stalking, shooting,
// flights, carrying the kill home and wandering in search of animals.
#pragma once

#include "core/model/records.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kWanderTries = 30;       // random tiles tried before waiting 10 s
inline constexpr float kFleeDistance = 3.6f;  // how far a missed animal runs

// ---- Queries ----

// Where an animal at (x, z) flees from a hunter standing at (hunterX,
// hunterZ): straight away, else turned by up to 1.8 radians, onto open land
// clear of buildings. False (outputs untouched) when every way is barred.
bool fleeSpot(const Game& game, float x, float z, float hunterX, float hunterZ, float* outX, float* outZ);
// Whether a wandering hunter may head for the tile: open land, no building.
bool wanderTileFree(const Game& game, int x, int z);

// ---- Commands ----

// One move of a hunting job after the common moves; true when it moved and
// the job's loop goes on, false when it waits for a later tick.
bool huntMove(Game& game, Gather& job, double now);

}  // namespace core
