// Boats on the island's own water.
//
//   Berths        moorings, fleetBerths
//   Ways          waterPath, fishingGround, openSeaPoint
//   Commands      stowVessel, canLaunch, launchVessel, vesselValue, sellVessel

#include "core/sea/harbour.h"

#include "core/sea/water.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/economy/economy.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/content.h"

namespace core {

namespace {

// A building's own offset (a across its width, b towards its front) on the grid.
void rotatedOffset(int rot, float a, float b, float* dx, float* dz) {
  // Sine and cosine of the four quarter turns, kept as exact whole numbers so a rotated offset
  // gathers no rounding error.
  static constexpr float kSin[4] = {0, 1, 0, -1};
  static constexpr float kCos[4] = {1, 0, -1, 0};
  // The double modulo brings negative rotations into 0..3 as well: -1 gives -1 + 4 = 3, so the
  // tables are never indexed below zero.
  const int r = ((rot % 4) + 4) % 4;
  *dx = kCos[r] * a + kSin[r] * b;
  *dz = -kSin[r] * a + kCos[r] * b;
}

// The footprint is fetched for the building's rotation, so the result needs no further turning: a
// width of 3 at x = 10 gives 11.5.
void centreOf(const Building& building, float* x, float* z) {
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  *x = building.x + width / 2.0f;
  *z = building.y + depth / 2.0f;
}

// A buildEnd of 0 or less marks a finished building. The order of `buildings` decides between
// several; null when none is finished.
const Building* firstFinished(const Game& game, Kind kind) {
  for (const Building& building : game.buildings)
    if (building.kind == kind && building.buildEnd <= 0) return &building;
  return nullptr;
}

bool ownBoat(const Game& game, const Vessel& boat) { return boat.home == game.isleId; }

}  // namespace

// ---- Berths ----

std::vector<Mooring> moorings(const Game& game, int n, const std::vector<Mooring>& taken) {
  // Lists the water cells near the anchor building, scores them, sorts them and then picks
  // greedily from the best. Empty when no anchor is finished or n is not positive.
  std::vector<Mooring> result;
  const Building* anchor = firstFinished(game, Kind::shipyard);
  if (!anchor) anchor = firstFinished(game, Kind::harbor);
  if (!anchor || n <= 0) return result;

  const KindDef* anchorKind = kind(anchor->kind);
  float centreX = 0, centreZ = 0;
  centreOf(*anchor, &centreX, &centreZ);
  float offsetX = 0, offsetZ = 0;
  // The point one tile beyond the middle of the front edge, as an offset from the centre. The
  // unrotated depth is used because rotatedOffset does the turning: a depth of 4 gives 3 tiles.
  rotatedOffset(anchor->rot, 0, anchorKind->h / 2.0f + 1, &offsetX, &offsetZ);
  const float frontX = centreX + offsetX, frontZ = centreZ + offsetZ;
  // The lower bound keeps the division below from ever being by zero. (ux, uz) then points
  // straight out of the building's front.
  const float length = std::max(std::sqrt(offsetX * offsetX + offsetZ * offsetZ), 0.01f);
  const float ux = offsetX / length, uz = offsetZ / length;

  // Without a finished harbour this point stays far off the grid, so the distance test against it
  // rejects no cell.
  float doorX = -99, doorZ = -99;
  if (const Building* harbour = firstFinished(game, Kind::harbor)) {
    const KindDef* def = kind(Kind::harbor);
    float hx = 0, hz = 0, dx = 0, dz = 0;
    centreOf(*harbour, &hx, &hz);
    // The point is given from the harbour's corner; taking off half the size makes it relative to
    // the centre, as rotatedOffset expects.
    rotatedOffset(harbour->rot, 3.45f - def->w / 2.0f, 3.8f - def->h / 2.0f, &dx, &dz);
    doorX = hx + dx;
    doorZ = hz + dz;
  }

  struct Candidate {
    float score;
    int x, z;
  };
  std::vector<Candidate> candidates;
  const int baseX = static_cast<int>(std::floor(frontX)), baseZ = static_cast<int>(std::floor(frontZ));
  // Candidates come from a square of 25 by 25 cells around the front point.
  for (int x = baseX - 12; x <= baseX + 12; ++x)
    for (int z = baseZ - 12; z <= baseZ + 12; ++z) {
      // Cells on the border are left out so that the neighbours tested next stay within 0..47.
      if (x < 1 || z < 1 || x > 46 || z > 46) continue;
      // A berth needs its own cell and the four beside it to be water; diagonal cells may be land.
      // canLaunch applies the same rule.
      if (!water::wet(game, x, z) || !water::wet(game, x + 1, z) || !water::wet(game, x - 1, z) || !water::wet(game, x, z + 1) ||
          !water::wet(game, x, z - 1))
        continue;
      const float cx = x + 0.5f, cz = z + 0.5f;
      const float hx = cx - doorX, hz = cz - doorZ;
      // 6.76 is 2.6 squared: berths keep at least 2.6 tiles from the harbour's point.
      if (hx * hx + hz * hz < 6.76f) continue;
      const float fx = cx - frontX, fz = cz - frontZ;
      float score = std::sqrt(fx * fx + fz * fz);
      // A negative dot product means the cell lies behind the building's centre. Such cells stay
      // usable but rank 6 tiles worse: one 5 tiles away scores 11.
      if ((cx - centreX) * ux + (cz - centreZ) * uz < 0) score += 6;
      candidates.push_back({score, x, z});
    }
  // Ties are settled by z, then x, so equal scores give the same berths on every call and boats do
  // not swap places.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.z != b.z) return a.z < b.z;
    return a.x < b.x;
  });

  // Squared distance again: 4.0 stands for 2 tiles, and a berth at exactly 2 tiles is accepted.
  auto farFrom = [](const std::vector<Mooring>& list, float x, float z) {
    for (const Mooring& other : list) {
      const float dx = x - other.x, dz = z - other.z;
      if (dx * dx + dz * dz < 4.0f) return false;
    }
    return true;
  };
  for (const Candidate& candidate : candidates) {
    if (static_cast<int>(result.size()) >= n) break;
    const float cx = candidate.x + 0.5f, cz = candidate.z + 0.5f;
    if (!farFrom(taken, cx, cz) || !farFrom(result, cx, cz)) continue;
    // (-uz, ux) is the front direction turned by a quarter, so boats lie parallel to the
    // building's front edge.
    result.push_back({cx, cz, -uz, ux});
  }
  return result;
}

std::vector<Mooring> fleetBerths(const Game& game) {
  // Each boat starts with the "not here" value, and only boats that get a place overwrite it.
  // Callers can tell by x < 0.
  std::vector<Mooring> berths(game.vessels.size(), Mooring{-1, -1, 1, 0});
  std::vector<Mooring> taken;
  std::vector<size_t> needing;
  for (size_t i = 0; i < game.vessels.size(); ++i) {
    const Vessel& boat = game.vessels[i];
    // An own boat keeps its berth while it is at sea too; only stowing gives it up.
    if (ownBoat(game, boat) && (boat.stowed & 1) == 0) {
      if (boat.berthX >= 0) {
        // The heading counts quarter turns: 1 gives an angle of 90 degrees, a direction of about
        // (0, 1).
        const int heading = boat.berthHeading & 3;
        const double angle = heading * M_PI / 2;
        berths[i] = {boat.berthX, boat.berthZ, static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
        // Chosen berths are gathered before any automatic one is searched, so moorings keeps clear
        // of them whatever the order of the boats.
        taken.push_back(berths[i]);
      } else {
        needing.push_back(i);
      }
    } else if (!ownBoat(game, boat) && boat.state == VesselState::Sailing && boat.target == game.isleId) {
      // Boats of other islands on their way here get a berth as well, ready for their arrival.
      needing.push_back(i);
    }
  }
  if (needing.empty()) return berths;
  const std::vector<Mooring> spots = moorings(game, static_cast<int>(needing.size()), taken);
  if (spots.empty()) return berths;
  // With fewer spots than boats the rest share the last one: 5 boats and 3 spots put the third,
  // fourth and fifth boat all on spots[2].
  for (size_t k = 0; k < needing.size(); ++k) berths[needing[k]] = spots[std::min(k, spots.size() - 1)];
  return berths;
}

// ---- Ways over water ----

std::vector<std::pair<float, float>> waterPath(const Game& game, float x0, float z0, float x1, float z1) {
  return water::path(game, x0, z0, x1, z1, water::nearest, true);
}

void waterPath(const Game& game, float x0, float z0, float x1, float z1, std::vector<std::pair<float, float>>* out) {
  water::path(game, x0, z0, x1, z1, water::nearest, true, out);
}

bool fishingGround(const Game& game, float x, float z, int salt, float* outX, float* outZ, float* radius) {
  // One table serves the whole search. The lambda holds it by reference, so it has to live until
  // the call returns.
  const water::ClearanceTable table(game);
  return water::fishingGround(game, x, z, salt, outX, outZ, radius, water::nearest,
                              [&table](int cx, int cz) { return table.clearance(cx, cz); }, water::kFishingSteps);
}

bool openSeaPoint(const Game& game, float x, float z, float* outX, float* outZ) {
  return water::openSeaPoint(game, x, z, outX, outZ, water::nearest);
}

// ---- Commands ----

Result stowVessel(Game& game, int vesselId) {
  Vessel* boat = vessel(game, vesselId);
  if (!boat || !ownBoat(game, *boat) || (boat->stowed & 1)) return Result::invalid;
  // Fish, cargo and passengers all count as a load, so nothing can vanish into storage together
  // with the boat.
  if (boat->state != VesselState::Docked || boat->fish > 0 || !boat->cargo.empty() || !boat->aboard.empty())
    return Result::busy;
  boat->stowed = 1;
  // The chosen berth is given up; launchVessel sets a new one.
  boat->berthX = -1;
  boat->berthZ = -1;
  return Result::ok;
}

// Checks without changing anything, so it can be asked for a cell before launchVessel is called
// with it.
Result canLaunch(const Game& game, int vesselId, int cellX, int cellZ) {
  const Vessel* boat = vessel(game, vesselId);
  if (!boat || !(boat->stowed & 1) || !ownBoat(game, *boat)) return Result::invalid;
  if (!water::wet(game, cellX, cellZ) || !water::wet(game, cellX + 1, cellZ) || !water::wet(game, cellX - 1, cellZ) ||
      !water::wet(game, cellX, cellZ + 1) || !water::wet(game, cellX, cellZ - 1))
    return Result::no_space;
  const float cx = cellX + 0.5f, cz = cellZ + 0.5f;
  // Automatic berths and those of expected visitors count here too, not just chosen ones. Boats
  // without a berth, the stowed one among them, are skipped by their negative x.
  for (const Mooring& berth : fleetBerths(game)) {
    if (berth.x < 0) continue;
    const float dx = berth.x - cx, dz = berth.z - cz;
    if (dx * dx + dz * dz < 4.0f) return Result::no_space;
  }
  return Result::ok;
}

Result launchVessel(Game& game, int vesselId, int cellX, int cellZ, int heading) {
  const Result check = canLaunch(game, vesselId, cellX, cellZ);
  if (check != Result::ok) return check;
  // The lookup cannot fail here, since canLaunch has already found the boat by the same id.
  Vessel* boat = vessel(game, vesselId);
  boat->stowed = 0;
  boat->berthX = cellX + 0.5f;
  boat->berthZ = cellZ + 0.5f;
  // The mask keeps the heading in 0..3, so 5 is stored as 1.
  boat->berthHeading = heading & 3;
  return Result::ok;
}

int vesselValue(VesselType type) {
  for (const Recipe& recipe : allRecipes()) {
    if (recipe.boat != static_cast<int>(type)) continue;
    // Summed in 64 bits so that price times quantity cannot overflow. Inputs of 10 at price 7 and
    // 4 at price 5 give 90, a value of 45.
    int64_t sum = 0;
    for (int i = 0; i < recipe.nIn && i < 3; ++i) {
      const ItemDef* good = item(recipe.inputs[i].item);
      sum += int64_t{good ? good->price : 0} * recipe.inputs[i].qty;
    }
    return static_cast<int>(std::max<int64_t>(1, sum / 2));
  }
  // A type that no recipe builds is still worth 1.
  return 1;
}

Result sellVessel(Game& game, int vesselId) {
  Vessel* boat = vessel(game, vesselId);
  if (!boat || !(boat->stowed & 1) || !ownBoat(game, *boat)) return Result::invalid;
  // The coins are paid first because `boat` points into the vector that the next line shrinks.
  addCoins(game, vesselValue(boat->type));
  std::erase_if(game.vessels, [vesselId](const Vessel& other) { return other.id == vesselId; });
  return Result::ok;
}

}  // namespace core
