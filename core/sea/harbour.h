// Boats on the island's own water: berths by the shipyard or harbour, ways
// over water, fishing grounds, the way out to open sea, and the commands that
// stow, launch and sell boats.
#pragma once

#include <utility>
#include <vector>

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

// One berth: the centre of a water cell and the facing of a boat lying there.
struct Mooring {
  float x = 0;
  float z = 0;
  float dirX = 0;
  float dirZ = 0;
};

// ---- Queries ----

// Up to n berths near the first finished shipyard (else harbour), best first,
// at least 2 tiles from every berth in `taken` and from each other.
std::vector<Mooring> moorings(const Game& game, int n, const std::vector<Mooring>& taken);
// One berth per boat of `vessels`, in order; {-1, -1, 1, 0} for boats not in this island's water.
std::vector<Mooring> fleetBerths(const Game& game);
// Points from (x0, z0) over water cells to (x1, z1); empty when there is no way.
std::vector<std::pair<float, float>> waterPath(const Game& game, float x0, float z0, float x1, float z1);
// The same into `out`, reusing its storage (per-frame callers).
void waterPath(const Game& game, float x0, float z0, float x1, float z1, std::vector<std::pair<float, float>>* out);
// A spot 5..14 water steps out with room around it; `salt` varies it per boat.
bool fishingGround(const Game& game, float x, float z, int salt, float* outX, float* outZ, float* radius);
// Reachable water near the map's edge, about 18 steps out.
bool openSeaPoint(const Game& game, float x, float z, float* outX, float* outZ);
int vesselValue(VesselType type);  // half the base price of the first recipe that builds it, at least 1

// The same three searches done the literal way (whole-grid scans), which the
// fast forms above must match exactly.
std::vector<std::pair<float, float>> waterPathPlain(const Game& game, float x0, float z0, float x1, float z1);
bool fishingGroundPlain(const Game& game, float x, float z, int salt, float* outX, float* outZ, float* radius);
bool openSeaPointPlain(const Game& game, float x, float z, float* outX, float* outZ);

// ---- Commands ----

Result stowVessel(Game& game, int vesselId);  // docked and empty boats only
Result canLaunch(const Game& game, int vesselId, int cellX, int cellZ);
Result launchVessel(Game& game, int vesselId, int cellX, int cellZ, int heading);
Result sellVessel(Game& game, int vesselId);  // stowed boats of this island

}  // namespace core
