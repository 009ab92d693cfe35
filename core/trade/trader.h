// The travelling trader: every six hours (at 04:00, 10:00, 16:00 and 22:00
// UTC) he docks at the harbour for 45 minutes, once the player has level 5.
// He wants three goods at twice their base price and offers a rare clothing
// piece, fifteen bricks and five festival tokens, each once per visit. His
// lists are rolled by the first tick of a visit and emptied after it.
//
// The calendar is a pure function of the clock plus the process-wide test
// shift g_traderShift: never saved, set only by forceTrader (a start-up test
// switch) and put back by resetTraderShift (tests).
#pragma once

#include <cstdint>

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types and constants ----

inline constexpr double kTraderPeriod = 21600;  // seconds from one visit to the next
inline constexpr double kTraderOffset = 7200;   // the clock is shifted by this before the period
inline constexpr double kTraderStay = 2700;
inline constexpr int kTraderLevel = 5;
inline constexpr int kTraderWants = 3;
inline constexpr uint8_t kOfferGear = 0, kOfferBricks = 1, kOfferTokens = 2;  // TraderSell::kind

extern double g_traderShift;  // seconds added in every trader calendar computation

// ---- Queries ----

bool traderWindow(double now);    // the visit window is open by the clock alone
int64_t traderVisitAt(double now);  // number of the visit window holding now
// The window is open, the player has level 5 and a harbour stands (finished or not).
bool traderHere(const Game& game, double now);
double traderLeavesAt(double now);  // end of the window of the period holding now
double traderComesAt(double now);   // start of the open window, else of the next one

// ---- Commands ----

void forceTrader(double now);  // shifts the calendar so that his window opened 60 s ago
void resetTraderShift();       // back to the real calendar
// Rolls his lists at the first tick of a visit, empties them after it.
void tickTrader(Game& game, double now);
// Sells up to quantity units of want 0..2 at his price: invalid (not here, bad
// index, nothing left to take), no_material, item_locked.
Result sellToTrader(Game& game, int wantIndex, int quantity, double now);
// Buys offer 0..2: invalid (not here, bad index, already bought), no_coins,
// storage_full (the bricks).
Result buyFromTrader(Game& game, int offerIndex, double now);

}  // namespace core
