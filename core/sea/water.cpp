/*
 * Works out distances and free room on the water cells of the island grid. A flood from one cell
 * writes step counts and parent links into the caller's Search, from which a way can be read
 * backwards. A point is turned into a water cell by scanning a clipped square or the whole grid,
 * both through one shared scan so that ties fall the same way. Room around a cell comes either
 * from testing squares cell by cell or from a table of land counts built beforehand.
 */
#include "core/sea/water.h"

namespace core::water {

void bfs(const Game& game, int x, int z, Search* search, int stopAt, int maxSteps) {
  search->steps.fill(kNone);
  search->parent.fill(kNone);
  // A start on land or off the grid leaves the whole result at kNone.
  if (!wet(game, x, z)) return;
  static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // A cell gets its steps before it is queued and is then skipped, so it enters at most once and
  // kTileCount places are enough.
  std::array<int16_t, kTileCount> queue;
  int head = 0, tail = 0;
  const int start = z * kGridSize + x;
  search->steps[start] = 0;
  queue[tail++] = static_cast<int16_t>(start);
  if (start == stopAt) return;
  while (head < tail) {
    const int cell = queue[head++];
    // With maxSteps 14, the first cell taken out at 14 steps ends the search; by then every cell
    // at 13 has been expanded.
    if (maxSteps >= 0 && search->steps[cell] >= maxSteps) break;  // the queue is in step order
    const int cx = cell % kGridSize, cz = cell / kGridSize;
    for (const auto& step : kSteps) {
      const int nx = cx + step[0], nz = cz + step[1];
      if (!wet(game, nx, nz)) continue;
      if (step[0] != 0 && step[1] != 0 && (!wet(game, cx + step[0], cz) || !wet(game, cx, cz + step[1]))) continue;
      const int next = nz * kGridSize + nx;
      if (search->steps[next] != kNone) continue;
      search->steps[next] = static_cast<int16_t>(search->steps[cell] + 1);
      search->parent[next] = static_cast<int16_t>(cell);
      if (next == stopAt) return;
      queue[tail++] = static_cast<int16_t>(next);
    }
  }
}

namespace {

// Row-major scan of the cells x0..x1, z0..z1 for the nearest water centre.
int nearestIn(const Game& game, float x, float z, int x0, int x1, int z0, int z1) {
  int best = kNone;
  float bestDistance = 0;
  for (int cz = z0; cz <= z1; ++cz)
    for (int cx = x0; cx <= x1; ++cx) {
      if (!wet(game, cx, cz)) continue;
      const float dx = cx + 0.5f - x, dz = cz + 0.5f - z;
      const float distance = std::sqrt(dx * dx + dz * dz);
      if (best == kNone || distance < bestDistance) {
        best = cz * kGridSize + cx;
        bestDistance = distance;
      }
    }
  // The negated test also turns away a NaN distance.
  if (best == kNone || !(bestDistance <= kNear)) return kNone;
  return best;
}

// The bounds reach one cell past the grid on either side, so a square wholly outside stays empty:
// for x = -20 the range becomes 0..-1. Clamping comes before the cast because an out-of-range
// double has no defined int value.
int clampCell(double value) { return static_cast<int>(std::clamp(value, -1.0, static_cast<double>(kGridSize))); }

}  // namespace

int nearestPlain(const Game& game, float x, float z) {
  return nearestIn(game, x, z, 0, kGridSize - 1, 0, kGridSize - 1);
}

// Every cell within kNear of the point lies in the square of half-width 5
// around it, so the nearest cell of that square is the nearest of all
// whenever it is near enough at all.
int nearest(const Game& game, float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return kNone;
  const int x0 = std::max(clampCell(std::floor(x - 5.0)), 0), x1 = std::min(clampCell(std::ceil(x + 5.0)), kGridSize - 1);
  const int z0 = std::max(clampCell(std::floor(z - 5.0)), 0), z1 = std::min(clampCell(std::ceil(z + 5.0)), kGridSize - 1);
  if (x0 > x1 || z0 > z1) return kNone;
  return nearestIn(game, x, z, x0, x1, z0, z1);
}

int clearancePlain(const Game& game, int x, int z) {
  int clearance = 0;
  for (int r = 1; r <= 4; ++r) {
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        const int cx = x + dx, cz = z + dz;
        const bool off = cx < 0 || cz < 0 || cx >= kGridSize || cz >= kGridSize;
        if (!off && !wet(game, cx, cz)) return clearance;
      }
    clearance = r;
  }
  return clearance;
}

// Each entry sums the land in the rectangle from the grid's origin; row 0 and column 0 stay zero,
// which spares the edges a special case. The counts are taken once, so a change of ground needs a
// new table.
ClearanceTable::ClearanceTable(const Game& game) {
  constexpr int kSide = kGridSize + 1;
  land.fill(0);
  for (int z = 0; z < kGridSize; ++z)
    for (int x = 0; x < kGridSize; ++x)
      land[(z + 1) * kSide + x + 1] = land[z * kSide + x + 1] + land[(z + 1) * kSide + x] - land[z * kSide + x] +
                                      (wet(game, x, z) ? 0 : 1);
}

int ClearanceTable::clearance(int x, int z) const {
  constexpr int kSide = kGridSize + 1;
  for (int r = 1; r <= 4; ++r) {
    // Off-grid cells count as water: clip the square to the grid.
    const int x0 = std::max(x - r, 0), x1 = std::min(x + r, kGridSize - 1);
    const int z0 = std::max(z - r, 0), z1 = std::min(z + r, kGridSize - 1);
    // Whole rectangle, minus the rows above, minus the columns to the left, plus the corner
    // subtracted twice.
    const int count = land[(z1 + 1) * kSide + x1 + 1] - land[z0 * kSide + x1 + 1] - land[(z1 + 1) * kSide + x0] +
                      land[z0 * kSide + x0];
    // Squares nest, so the first one with land decides: land first met at r = 3 gives 2.
    if (count > 0) return r - 1;
  }
  return 4;
}

}  // namespace core::water
