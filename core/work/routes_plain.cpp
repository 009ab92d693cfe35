// The route planner written the slow, literal way: every tested tile scans
// the building and nature lists, the grids are fresh vectors and the open list
// is a queue of (f, cell) pairs. The fast planner in routes.cpp must give the
// same routes to the last bit; tests compare the two.
#include <cmath>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "core/island/queries.h"
#include "core/work/routes.h"

namespace core {

namespace {

// Water, a building or (unless exempt) a nature object that is not mushrooms
// or herbs, the first object of the tile deciding.
bool refused(const Game& game, int x, int z, int exemptX, int exemptZ) {
  if (game.ground[z * kGridSize + x] == static_cast<uint8_t>(Ground::Water)) return true;
  for (const Building& building : game.buildings)
    if (covers(building, x, z)) return true;
  if (x == exemptX && z == exemptZ) return false;
  for (const Nature& object : game.nature) {
    if (object.x != x || object.y != z) continue;
    return object.kind != NatureKind::mushrooms && object.kind != NatureKind::herbs;
  }
  return false;
}

int clampedFloor(float v) {
  if (!(v >= 0.0f)) return 0;  // NaN and negatives
  const float cell = std::floor(v);
  return cell > 47.0f ? 47 : static_cast<int>(cell);
}

float distance(int ax, int az, int bx, int bz) {
  return std::sqrt(static_cast<float>((ax - bx) * (ax - bx) + (az - bz) * (az - bz)));
}

}  // namespace

std::vector<RoutePt> planRoutePlain(const Game& game, float x0, float z0, float x1, float z1, double t0,
                                    int exemptX, int exemptZ, float speed) {
  const int startX = clampedFloor(x0), startZ = clampedFloor(z0);
  const int goalX = clampedFloor(x1), goalZ = clampedFloor(z1);
  const int start = startZ * kGridSize + startX;
  const int goal = goalZ * kGridSize + goalX;
  std::vector<int> cells;
  if (start != goal) {
    std::vector<float> cost(kTileCount, 1e9f);
    std::vector<int> parent(kTileCount, -1);
    std::vector<uint8_t> closed(kTileCount, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[start] = 0;
    open.push({distance(startX, startZ, goalX, goalZ) / 2.6f, start});
    bool reached = false;
    while (!open.empty()) {
      const int cell = open.top().second;
      open.pop();
      if (closed[cell]) continue;
      closed[cell] = 1;
      if (cell == goal) {
        reached = true;
        break;
      }
      const int x = cell % kGridSize, z = cell / kGridSize;
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dz == 0) continue;
          const int nx = x + dx, nz = z + dz;
          if (nx < 0 || nz < 0 || nx >= kGridSize || nz >= kGridSize) continue;
          const int n = nz * kGridSize + nx;
          if (n != goal && refused(game, nx, nz, exemptX, exemptZ)) continue;
          const bool diagonal = dx != 0 && dz != 0;
          if (diagonal &&
              (refused(game, x + dx, z, exemptX, exemptZ) || refused(game, x, z + dz, exemptX, exemptZ)))
            continue;
          const float step = (diagonal ? 2.828427f : 2.0f) / (groundSpeed(game, x, z) + groundSpeed(game, nx, nz));
          const float newCost = cost[cell] + step;
          if (newCost < cost[n]) {
            cost[n] = newCost;
            parent[n] = cell;
            open.push({newCost + distance(nx, nz, goalX, goalZ) / 2.6f, n});
          }
        }
      }
    }
    if (reached) {
      std::vector<int> backwards;
      for (int cell = goal; cell != -1; cell = parent[cell]) backwards.push_back(cell);
      cells.assign(backwards.rbegin(), backwards.rend());
    }
  }
  return routeThroughCells(game, cells, x0, z0, x1, z1, t0, speed);
}

}  // namespace core
