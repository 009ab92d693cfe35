// Boats on the island's own water.
//
//   Water search  waterBfs, nearest water cell, clearance
//   Berths        moorings, fleetBerths
//   Ways          waterPath, fishingGround, openSeaPoint
//   Commands      stowVessel, canLaunch, launchVessel, vesselValue, sellVessel

#include "core/sea/harbour.h"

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

constexpr float kNearWater = 4.0f;
constexpr int kNone = -1;

bool water(const Game& game, int x, int z) {
  return x >= 0 && z >= 0 && x < kGridSize && z < kGridSize &&
         game.ground[z * kGridSize + x] == static_cast<uint8_t>(Ground::Water);
}

struct WaterSearch {
  std::array<int16_t, kTileCount> steps;   // -1 unreached
  std::array<int16_t, kTileCount> parent;  // -1 none
};

// Breadth-first over water from cell (x, z); a diagonal step needs both side cells wet.
void waterBfs(const Game& game, int x, int z, WaterSearch* search) {
  search->steps.fill(kNone);
  search->parent.fill(kNone);
  if (!water(game, x, z)) return;
  static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  std::array<int16_t, kTileCount> queue;
  int head = 0, tail = 0;
  const int start = z * kGridSize + x;
  search->steps[start] = 0;
  queue[tail++] = static_cast<int16_t>(start);
  while (head < tail) {
    const int cell = queue[head++];
    const int cx = cell % kGridSize, cz = cell / kGridSize;
    for (const auto& step : kSteps) {
      const int nx = cx + step[0], nz = cz + step[1];
      if (!water(game, nx, nz)) continue;
      if (step[0] != 0 && step[1] != 0 && (!water(game, cx + step[0], cz) || !water(game, cx, cz + step[1])))
        continue;
      const int next = nz * kGridSize + nx;
      if (search->steps[next] != kNone) continue;
      search->steps[next] = static_cast<int16_t>(search->steps[cell] + 1);
      search->parent[next] = static_cast<int16_t>(cell);
      queue[tail++] = static_cast<int16_t>(next);
    }
  }
}

// The water cell whose centre is nearest to (x, z) within 4 tiles; -1 none.
int nearestWater(const Game& game, float x, float z) {
  int best = kNone;
  float bestDistance = 0;
  for (int cz = 0; cz < kGridSize; ++cz)
    for (int cx = 0; cx < kGridSize; ++cx) {
      if (!water(game, cx, cz)) continue;
      const float dx = cx + 0.5f - x, dz = cz + 0.5f - z;
      const float distance = std::sqrt(dx * dx + dz * dz);
      if (best == kNone || distance < bestDistance) {
        best = cz * kGridSize + cx;
        bestDistance = distance;
      }
    }
  if (best == kNone || !(bestDistance <= kNearWater)) return kNone;
  return best;
}

// The largest r in 1..4 whose (2r + 1)-square around the cell is all water or off the grid.
int waterClearance(const Game& game, int x, int z) {
  int clearance = 0;
  for (int r = 1; r <= 4; ++r) {
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        const int cx = x + dx, cz = z + dz;
        const bool off = cx < 0 || cz < 0 || cx >= kGridSize || cz >= kGridSize;
        if (!off && !water(game, cx, cz)) return clearance;
      }
    clearance = r;
  }
  return clearance;
}

// A building's own offset (a across its width, b towards its front) on the grid.
void rotatedOffset(int rot, float a, float b, float* dx, float* dz) {
  static constexpr float kSin[4] = {0, 1, 0, -1};
  static constexpr float kCos[4] = {1, 0, -1, 0};
  const int r = ((rot % 4) + 4) % 4;
  *dx = kCos[r] * a + kSin[r] * b;
  *dz = -kSin[r] * a + kCos[r] * b;
}

void centreOf(const Building& building, float* x, float* z) {
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  *x = building.x + width / 2.0f;
  *z = building.y + depth / 2.0f;
}

const Building* firstFinished(const Game& game, Kind kind) {
  for (const Building& building : game.buildings)
    if (building.kind == kind && building.buildEnd <= 0) return &building;
  return nullptr;
}

bool ownBoat(const Game& game, const Vessel& boat) { return boat.home == game.isleId; }

}  // namespace

// ---- Berths ----

std::vector<Mooring> moorings(const Game& game, int n, const std::vector<Mooring>& taken) {
  std::vector<Mooring> result;
  const Building* anchor = firstFinished(game, Kind::shipyard);
  if (!anchor) anchor = firstFinished(game, Kind::harbor);
  if (!anchor || n <= 0) return result;

  const KindDef* anchorKind = kind(anchor->kind);
  float centreX = 0, centreZ = 0;
  centreOf(*anchor, &centreX, &centreZ);
  float offsetX = 0, offsetZ = 0;
  rotatedOffset(anchor->rot, 0, anchorKind->h / 2.0f + 1, &offsetX, &offsetZ);
  const float frontX = centreX + offsetX, frontZ = centreZ + offsetZ;
  const float length = std::max(std::sqrt(offsetX * offsetX + offsetZ * offsetZ), 0.01f);
  const float ux = offsetX / length, uz = offsetZ / length;

  float doorX = -99, doorZ = -99;
  if (const Building* harbour = firstFinished(game, Kind::harbor)) {
    const KindDef* def = kind(Kind::harbor);
    float hx = 0, hz = 0, dx = 0, dz = 0;
    centreOf(*harbour, &hx, &hz);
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
  for (int x = baseX - 12; x <= baseX + 12; ++x)
    for (int z = baseZ - 12; z <= baseZ + 12; ++z) {
      if (x < 1 || z < 1 || x > 46 || z > 46) continue;
      if (!water(game, x, z) || !water(game, x + 1, z) || !water(game, x - 1, z) || !water(game, x, z + 1) ||
          !water(game, x, z - 1))
        continue;
      const float cx = x + 0.5f, cz = z + 0.5f;
      const float hx = cx - doorX, hz = cz - doorZ;
      if (hx * hx + hz * hz < 6.76f) continue;
      const float fx = cx - frontX, fz = cz - frontZ;
      float score = std::sqrt(fx * fx + fz * fz);
      if ((cx - centreX) * ux + (cz - centreZ) * uz < 0) score += 6;
      candidates.push_back({score, x, z});
    }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.z != b.z) return a.z < b.z;
    return a.x < b.x;
  });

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
    result.push_back({cx, cz, -uz, ux});
  }
  return result;
}

std::vector<Mooring> fleetBerths(const Game& game) {
  std::vector<Mooring> berths(game.vessels.size(), Mooring{-1, -1, 1, 0});
  std::vector<Mooring> taken;
  std::vector<size_t> needing;
  for (size_t i = 0; i < game.vessels.size(); ++i) {
    const Vessel& boat = game.vessels[i];
    if (ownBoat(game, boat) && (boat.stowed & 1) == 0) {
      if (boat.berthX >= 0) {
        const int heading = boat.berthHeading & 3;
        const double angle = heading * M_PI / 2;
        berths[i] = {boat.berthX, boat.berthZ, static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
        taken.push_back(berths[i]);
      } else {
        needing.push_back(i);
      }
    } else if (!ownBoat(game, boat) && boat.state == VesselState::Sailing && boat.target == game.isleId) {
      needing.push_back(i);
    }
  }
  if (needing.empty()) return berths;
  const std::vector<Mooring> spots = moorings(game, static_cast<int>(needing.size()), taken);
  if (spots.empty()) return berths;
  for (size_t k = 0; k < needing.size(); ++k) berths[needing[k]] = spots[std::min(k, spots.size() - 1)];
  return berths;
}

// ---- Ways over water ----

std::vector<std::pair<float, float>> waterPath(const Game& game, float x0, float z0, float x1, float z1) {
  std::vector<std::pair<float, float>> path;
  const int start = nearestWater(game, x0, z0);
  const int end = nearestWater(game, x1, z1);
  if (start == kNone || end == kNone) return path;
  WaterSearch search;
  waterBfs(game, start % kGridSize, start / kGridSize, &search);
  if (search.steps[end] == kNone) return path;
  std::vector<int> cells;
  for (int cell = end; cell != kNone; cell = search.parent[cell]) cells.push_back(cell);
  path.reserve(cells.size() + 2);
  path.emplace_back(x0, z0);
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    path.emplace_back(*it % kGridSize + 0.5f, *it / kGridSize + 0.5f);
  path.emplace_back(x1, z1);
  return path;
}

bool fishingGround(const Game& game, float x, float z, int salt, float* outX, float* outZ, float* radius) {
  const int start = nearestWater(game, x, z);
  if (start == kNone) return false;
  WaterSearch search;
  waterBfs(game, start % kGridSize, start / kGridSize, &search);
  int best = kNone, bestClearance = 0;
  float bestScore = 0;
  for (int cell = 0; cell < kTileCount; ++cell) {
    const int steps = search.steps[cell];
    if (steps < 5 || steps > 14) continue;
    const int clearance = waterClearance(game, cell % kGridSize, cell / kGridSize);
    if (clearance <= 0) continue;
    const uint32_t mixed = static_cast<uint32_t>(salt) * 40503u + static_cast<uint32_t>(cell) * 0x9E3779B1u;
    const float jitter = static_cast<float>(mixed % 1000u);
    const float score = 3.0f * clearance - 0.6f * std::abs(steps - 8) + jitter / 400.0f;
    if (best == kNone || score > bestScore) {
      best = cell;
      bestScore = score;
      bestClearance = clearance;
    }
  }
  if (best == kNone) return false;
  *outX = best % kGridSize + 0.5f;
  *outZ = best / kGridSize + 0.5f;
  *radius = std::max(bestClearance - 0.4f, 0.6f);
  return true;
}

bool openSeaPoint(const Game& game, float x, float z, float* outX, float* outZ) {
  const int start = nearestWater(game, x, z);
  if (start == kNone) return false;
  WaterSearch search;
  waterBfs(game, start % kGridSize, start / kGridSize, &search);
  int best = kNone;
  float bestScore = 0;
  for (int cell = 0; cell < kTileCount; ++cell) {
    const int steps = search.steps[cell];
    if (steps == kNone) continue;
    const int cx = cell % kGridSize, cz = cell / kGridSize;
    const int edge = std::min({cx, cz, kGridSize - 1 - cx, kGridSize - 1 - cz});
    const float score = -3.0f * edge - 0.3f * std::abs(steps - 18);
    if (best == kNone || score > bestScore) {
      best = cell;
      bestScore = score;
    }
  }
  if (best == kNone) return false;
  *outX = best % kGridSize + 0.5f;
  *outZ = best / kGridSize + 0.5f;
  return true;
}

// ---- Commands ----

Result stowVessel(Game& game, int vesselId) {
  Vessel* boat = vessel(game, vesselId);
  if (!boat || !ownBoat(game, *boat) || (boat->stowed & 1)) return Result::invalid;
  if (boat->state != VesselState::Docked || boat->fish > 0 || !boat->cargo.empty() || !boat->aboard.empty())
    return Result::busy;
  boat->stowed = 1;
  boat->berthX = -1;
  boat->berthZ = -1;
  return Result::ok;
}

Result canLaunch(const Game& game, int vesselId, int cellX, int cellZ) {
  const Vessel* boat = vessel(game, vesselId);
  if (!boat || !(boat->stowed & 1) || !ownBoat(game, *boat)) return Result::invalid;
  if (!water(game, cellX, cellZ) || !water(game, cellX + 1, cellZ) || !water(game, cellX - 1, cellZ) ||
      !water(game, cellX, cellZ + 1) || !water(game, cellX, cellZ - 1))
    return Result::no_space;
  const float cx = cellX + 0.5f, cz = cellZ + 0.5f;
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
  Vessel* boat = vessel(game, vesselId);
  boat->stowed = 0;
  boat->berthX = cellX + 0.5f;
  boat->berthZ = cellZ + 0.5f;
  boat->berthHeading = heading & 3;
  return Result::ok;
}

int vesselValue(VesselType type) {
  for (const Recipe& recipe : allRecipes()) {
    if (recipe.boat != static_cast<int>(type)) continue;
    int64_t sum = 0;
    for (int i = 0; i < recipe.nIn && i < 3; ++i) {
      const ItemDef* good = item(recipe.inputs[i].item);
      sum += int64_t{good ? good->price : 0} * recipe.inputs[i].qty;
    }
    return static_cast<int>(std::max<int64_t>(1, sum / 2));
  }
  return 1;
}

Result sellVessel(Game& game, int vesselId) {
  Vessel* boat = vessel(game, vesselId);
  if (!boat || !(boat->stowed & 1) || !ownBoat(game, *boat)) return Result::invalid;
  addCoins(game, vesselValue(boat->type));
  std::erase_if(game.vessels, [vesselId](const Vessel& other) { return other.id == vesselId; });
  return Result::ok;
}

}  // namespace core
