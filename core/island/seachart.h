// The sea chart: a 30 x 18 grid of cells holding the home island and up to
// nine others, partly under fog; the boat types; island names; and the small
// look-ups the rest of the game asks of the fleet. Voyages and settling live
// with the sea step and the island commands.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kChartWidth = 30;   // cells, x 0..29
inline constexpr int kChartHeight = 18;  // cells, y 0..17
inline constexpr int kChartCells = kChartWidth * kChartHeight;  // size of Game::fog, index y * 30 + x
inline constexpr int kMaxIsles = 10;     // the home island included
inline constexpr int kHomeCellX = 15;
inline constexpr int kHomeCellY = 9;

// One boat type.
struct VesselDef {
  const char* key;      // "rowboat", ...: news arguments, text keys, the journal
  int32_t capacity;     // fish in the hold (fishing boats), goods units (cargo ship)
  int32_t haulSeconds;  // time of one haul while fishing
  int32_t haulCatch;    // fish per haul
  float speed;          // chart cells per minute
  int32_t lossPercent;  // chance to sink per storm period at sea
  int32_t seats;        // settlers of a rowboat, passengers of the passenger ship
};

// ---- Queries ----

const VesselDef& vesselDef(VesselType type);  // types past the table read its last row
int chartDistance(int x0, int y0, int x1, int y1);  // Euclidean in single precision, rounded up
Isle* isle(Game& game, int id);  // nullptr for an unknown id
const Isle* isle(const Game& game, int id);
Vessel* vessel(Game& game, int id);  // nullptr for an unknown id
const Vessel* vessel(const Game& game, int id);
std::string isleName(uint32_t seed);  // also names trading houses and firms
// The boat's chart position at t: along its voyage while sailing, else its destination cell.
void chartPos(const Vessel& vessel, double t, float* x, float* y);
// A boat of the current island that is out (fishing or sailing) has him as crew.
bool villagerAtSea(const Game& game, int villagerId);

// ---- Commands ----

// Makes the fog 540 hidden cells when it has any other size and, when the
// island list is empty, lays out the chart from the island seed.
void ensureChart(Game& game);

}  // namespace core
