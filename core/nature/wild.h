// Wild animals and wolves: where an animal stands at any moment (worked out
// from its seed and the time, shared by the simulation and the renderer), the
// spawn cycles that fill the open land, and the wolves' meals. The kinds'
// table (core::kWild, core::wildDef) lives in core/wildkinds.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/state.h"
#include "core/nature/wildkinds.h"

namespace core {

// ---- Types ----

inline constexpr double kWildCycleSeconds = 20;  // one spawn cycle
inline constexpr int kWildCyclesPerCall = 16;    // catch-up bound of one call (320 s)
inline constexpr int kWildSpawnTries = 160;      // tries of one spawn
inline constexpr int kWildOpenTries = 120;       // tries kept to open land while it is thin

// The cells where a new animal may make its home as far as the land goes:
// grass, clear of buildings by 5 cells and of water and paths by 3. Other
// animals and the zones are checked per try. Built once per spawn call, it
// answers exactly as wildSiteFree does while ground and buildings stay.
struct WildSites {
  std::array<uint8_t, kTileCount> free{};  // 1 where wildSiteFree holds
};

// ---- Queries ----

// Where the animal stands at t, facing and whether walking; any pointer may
// be null. Returns the heading (atan2(dx, dz) convention of the routes).
float wildPos(const Game& game, const Wild& animal, double t, float* x, float* z, float* heading,
              bool* walking);
// Animals allowed on the island: 12 below two open zones, then 14 up to 28.
int wildCap(const Game& game);
// The kind a spawn roll 0..99 gives: deer, rabbit or boar, or from level 4
// a wolf on every seventh roll while fewer than two wolves live.
WildKind wildKindOfRoll(int roll, int level, int wolves);
// The land rule of a home cell by plain scans of the ground and buildings.
bool wildSiteFree(const Game& game, int x, int z);
// The same rule for every cell at once.
void buildWildSites(const Game& game, WildSites* sites);

// ---- Commands ----

// Runs the spawn cycles that are due (at most 16 per call), adding animals
// up to the cap.
void spawnWild(Game& game, double now);
// Lets the wolves eat one rabbit or kill one villager working outside, at
// most one death per call.
void wolvesHunt(Game& game, double now);

}  // namespace core
