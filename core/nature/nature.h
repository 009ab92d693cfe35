// Nature regrowth: the island grows new trees, rocks and plants every 15
// seconds up to a density set by its free sand and grass, steering the open
// land towards 40 % trees, 30 % rocks and 30 % plants. New objects start as
// saplings or small outcrops and ripen over their kind's regrowth time.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/content.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr double kNatureCycleSeconds = 15;  // one regrowth cycle
inline constexpr int kNatureCyclesPerCall = 60;    // catch-up bound of one call (15 minutes)
inline constexpr int kNatureTries = 40;            // tries of one attempt

// Class weight factors and counts are indexed by the catalogue group: 0 tree, 1 rock, 2 plant.
using NatureClasses = std::array<int, 3>;

// How much nature the land carries, counted once per call.
struct NatureCaps {
  int open = 0;             // A: 16 % of the sand and grass cells of open zones
  int locked = 0;           // B: 24 % of the other sand and grass cells
  NatureClasses shares{};   // of the open cap: trees 40 %, rocks 30 %, plants 30 %
};

// The cells where a new object may grow as far as the land goes: sand or
// grass, nothing growing there, 2 cells clear of buildings and 1 of paths
// and roads. Answers exactly as natureSiteFree does while ground, buildings
// and nature stay; spawnNature strikes out each cell it plants.
struct NatureSites {
  std::array<uint8_t, kTileCount> free{};  // 1 where natureSiteFree holds
};

// ---- Queries ----

NatureCaps natureCaps(const Game& game);
// Open attempts of one cycle: 0 when the open land is full, else 1 to 10.
int natureOpenAttempts(int openCap, int openCount);
// The kind a sand cell grows for a roll 0..999: palms, stones or wild herbs.
NatureKind sandKind(int roll);
// Sum of the grass table's weights under the class factors (991 when all are 1).
int grassWeightTotal(const NatureClasses& factors);
// The grass kind of a roll 0..grassWeightTotal - 1: the first whose running sum exceeds it.
NatureKind grassKind(int roll, const NatureClasses& factors);
// The land rule of a new object's cell by plain scans of the lists.
bool natureSiteFree(const Game& game, int x, int z);
// The same rule for every cell at once.
void buildNatureSites(const Game& game, NatureSites* sites);

// ---- Commands ----

// Runs the regrowth cycles that are due (at most 60 per call), appending new
// objects to `nature` with their cycle's time as regrowth start.
void spawnNature(Game& game, double now);

}  // namespace core
