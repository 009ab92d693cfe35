// The phase step of villagers' jobs under way. Every step of a job starts at
// the time the previous one ended (legEnd, workEnd or waitUntil), never at
// `now`, so a job that fell behind catches up with the times it would have
// had. Here: the visit of each job, stopping, night rest and waking, the
// gathering and carrying jobs, and the removal of jobs that reached home.
// Farm and hunting moves live in core/farmphases.h and core/huntphases.h.
#pragma once

#include "core/model/records.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kMaxMovesPerTick = 64;  // phase moves of one job per call

// ---- Queries ----

// The villager's work speed from his level (1 for a missing villager).
float jobLevelFactor(const Game& game, int villagerId);
// Extra units per trip: Carrying skill plus clothes (0 for a missing villager).
int jobCarryBonus(const Game& game, int villagerId);

// ---- Commands ----

// Advances every job in list order, at most 64 phase moves each per call.
void stepGathers(Game& game, double now);
// Removes the jobs that have reached home by now; the others keep their order.
void removeArrivedGathers(Game& game, double now);

// Shared steps of every kind of job:
// From the leg's end to the villager's rest spot (else the leg's end), at t.
void goHome(Game& game, Gather& job, double t);
// From the leg's end to the nearest store's door (else the same point), at t.
void goToStore(Game& game, Gather& job, double t);
// The villager now stands where the leg ended; the walked route is done with.
void arrive(Gather& job);
// Logs "ev.stored": name, lastTrip and the item carried.
void logStored(Game& game, const Gather& job);

}  // namespace core
