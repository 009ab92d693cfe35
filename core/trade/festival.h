// The big village festival: every two real days (172800 s) a festival runs
// for the first day of the period, its kind cycling harvest, fishers, lights,
// craftsmen (the period number & 3; texts "fest.0" .. "fest.3"). From player
// level 4 it posts festival tasks for goods of its kind, at most ten per
// festival; a delivered task pays festival tokens and coins. The tokens buy
// the three festival-shop decorations and bundles of wheel spins.
//
// Not to be confused with the ten-minute harvest festival of the calendars
// (festActive, festEnd), which doubles harvests.
//
// The calendar is a pure function of the clock plus the process-wide test
// shift g_festShift: never saved, set only by forceFestival (a start-up test
// switch) and put back by resetFestivalShift (tests).
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types and constants ----

inline constexpr double kFestPeriod = 172800;  // seconds from one festival to the next
inline constexpr double kFestLength = 86400;   // the festival day, at the start of each period
inline constexpr int kFestKinds = 4;           // 0 harvest, 1 fishers, 2 lights, 3 craftsmen
inline constexpr int kFestLevel = 4;           // first player level with festival tasks
inline constexpr int kFestTasksAtStart = 3;
inline constexpr int kFestTasksMax = 10;       // tasks posted in one festival
inline constexpr int kFestNoKind = kKindCount;  // the kind of an offer that grants spins only

// One offer of the festival shop; for a building offer, its index is its bit in festUnlocks.
struct FestOffer {
  int32_t kind = kFestNoKind;  // building kind unlocked, or kFestNoKind for spins
  int32_t spins = 0;           // wheel spins granted
  int32_t price = 0;           // festival tokens
};

extern double g_festShift;  // seconds added to now in every festival calendar computation

// ---- Queries ----

bool festivalActive(double now);
int festivalKindAt(double now);       // kind 0..3 of the period holding now
double festivalStartsAt(double now);  // start of the running festival, else of the next one
double festivalEndsAt(double now);    // end of this period's festival day (past once it is over)
int64_t festivalPeriod(double now);   // number of the period holding now, shift included
// The five offers: lantern arch, pavilion, statue, 1 spin, 3 spins. Built on first use.
const std::vector<FestOffer>& festOffers();

// ---- Commands ----

// Shifts the calendar so that a festival began an hour before now, of the
// given kind when it is 0..3 (the test switch passes its number modulo 4).
void forceFestival(double now, int kind);
void resetFestivalShift();  // back to the real calendar
// Rolls a task for a good of the running festival's kind the island can make
// (else bread, fish or plank), preferring goods no open task asks for.
FestTask newFestTask(Game& game, double now);
// Delivers open task 0..n-1: invalid (bad index or no festival running),
// no_material, item_locked. Pays tokens and coins and posts the next task
// while fewer than ten have been posted.
Result deliverFestTask(Game& game, int taskIndex, double now);
// Buys shop offer 0..4 with tokens: invalid (bad index, building already
// bought), no_coins (too few tokens), max_reached (the spins would not fit).
Result buyFestOffer(Game& game, int offerIndex);
// Posts a festival's first three tasks once it runs and the player has level
// 4; drops the tasks when it is over.
void tickFest(Game& game, double now);

}  // namespace core
