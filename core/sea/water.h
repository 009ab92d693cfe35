// The water search under the harbour's ways: breadth-first over water cells,
// the nearest water cell to a point and the clearance around a cell, each in
// a fast form and the plain form it must match, and the three searches built
// on them (path, fishing ground, open sea), written once for both forms.
// Internal to core/sea.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/state.h"

namespace core::water {

inline constexpr float kNear = 4.0f;  // a point's water cell lies at most this far
inline constexpr int kNone = -1;
inline constexpr int kFishingSteps = 14;  // a fishing ground lies 5..14 steps out

inline bool wet(const Game& game, int x, int z) {
  return x >= 0 && z >= 0 && x < kGridSize && z < kGridSize &&
         game.ground[z * kGridSize + x] == static_cast<uint8_t>(Ground::Water);
}

struct Search {
  std::array<int16_t, kTileCount> steps;   // -1 unreached, 0 at the start
  std::array<int16_t, kTileCount> parent;  // -1 none
};

// Breadth-first over water from cell (x, z); a diagonal step needs both side
// cells wet. With `stopAt` >= 0 the search ends once that cell is reached:
// its steps and the parents along its way are then final. With `maxSteps`
// >= 0 no cell farther than that is reached; nearer ones keep their steps.
void bfs(const Game& game, int x, int z, Search* search, int stopAt = kNone, int maxSteps = kNone);

// The water cell whose centre is nearest to (x, z), within kNear; -1 none.
// Cells are taken row by row and a later one wins only when strictly nearer.
int nearest(const Game& game, float x, float z);
int nearestPlain(const Game& game, float x, float z);  // scans the whole grid

// The largest r in 1..4 whose (2r + 1)-square around the cell is all water
// or off the grid; 0 when the 3 x 3 square fails.
int clearancePlain(const Game& game, int x, int z);
// The same from counts of land cells over the grid, four look-ups a square.
struct ClearanceTable {
  explicit ClearanceTable(const Game& game);
  int clearance(int x, int z) const;
  std::array<int32_t, (kGridSize + 1) * (kGridSize + 1)> land;  // land cells above and left of each corner
};

// ---- The searches, for either form ----

// Into `points`, which keeps its storage: a renderer following boats along
// their ways every frame allocates nothing once the list has grown.
template <typename Nearest>
void path(const Game& game, float x0, float z0, float x1, float z1, Nearest nearestCell, bool stopEarly,
          std::vector<std::pair<float, float>>* points) {
  points->clear();
  const int start = nearestCell(game, x0, z0);
  const int end = nearestCell(game, x1, z1);
  if (start == kNone || end == kNone) return;
  Search search;
  bfs(game, start % kGridSize, start / kGridSize, &search, stopEarly ? end : kNone);
  if (search.steps[end] == kNone) return;
  size_t cells = 0;
  for (int cell = end; cell != kNone; cell = search.parent[cell]) ++cells;
  points->resize(cells + 2);
  (*points)[0] = {x0, z0};
  size_t at = cells;
  for (int cell = end; cell != kNone; cell = search.parent[cell])
    (*points)[at--] = {cell % kGridSize + 0.5f, cell / kGridSize + 0.5f};
  points->back() = {x1, z1};
}

template <typename Nearest>
std::vector<std::pair<float, float>> path(const Game& game, float x0, float z0, float x1, float z1,
                                          Nearest nearestCell, bool stopEarly) {
  std::vector<std::pair<float, float>> points;
  path(game, x0, z0, x1, z1, nearestCell, stopEarly, &points);
  return points;
}

template <typename Nearest, typename Clearance>
bool fishingGround(const Game& game, float x, float z, int salt, float* outX, float* outZ, float* radius,
                   Nearest nearestCell, Clearance clearanceOf, int searchDepth) {
  const int start = nearestCell(game, x, z);
  if (start == kNone) return false;
  Search search;
  bfs(game, start % kGridSize, start / kGridSize, &search, kNone, searchDepth);
  int best = kNone, bestClearance = 0;
  float bestScore = 0;
  for (int cell = 0; cell < kTileCount; ++cell) {
    const int steps = search.steps[cell];
    if (steps < 5 || steps > kFishingSteps) continue;
    const int clearance = clearanceOf(cell % kGridSize, cell / kGridSize);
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

template <typename Nearest>
bool openSeaPoint(const Game& game, float x, float z, float* outX, float* outZ, Nearest nearestCell) {
  const int start = nearestCell(game, x, z);
  if (start == kNone) return false;
  Search search;
  bfs(game, start % kGridSize, start / kGridSize, &search);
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

}  // namespace core::water
