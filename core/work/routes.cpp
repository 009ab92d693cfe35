// Route planning and poses.
//   Ground and geometry   speed factors, offsets in a building's frame
//   Search grid           what blocks each tile, built once per route
//   Planner               A* over the tiles with an open list in buckets of f
//   Way points            collapsing the tile path, timing the segments
//   Poses                 routePose, Gather::pose
//   Rest spot             villagerRest
#include "core/work/routes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/model/content.h"
#include "core/island/queries.h"

namespace core {

// ---- Ground and geometry ----

namespace {

// Indexed by ground code: water, sand, grass, path, road, tarmac road.
constexpr float kSpeedByGround[6] = {1.0f, 0.9f, 1.0f, 2.6f, 3.4f, 4.2f};

float speedOfCode(uint8_t code) { return code < 6 ? kSpeedByGround[code] : 1.0f; }

// floor(v) clamped to 0..47; NaN counts as 0 so no float reaches an int unchecked.
int clampedCell(float v) {
  if (!(v >= 0.0f)) return 0;
  if (v >= 47.0f) return 47;
  return static_cast<int>(v);
}

// floor(v) when it lands on the grid, else -1.
int cellOrNone(float v) {
  if (!(v >= 0.0f && v < static_cast<float>(kGridSize))) return -1;
  return static_cast<int>(v);
}

}  // namespace

float groundSpeed(const Game& game, int x, int z) {
  if (x < 0 || z < 0 || x >= kGridSize || z >= kGridSize) return 1.0f;
  return speedOfCode(game.ground[z * kGridSize + x]);
}

void buildingOffset(const Building& building, float a, float b, float* x, float* z) {
  static constexpr float kSin[4] = {0, 1, 0, -1};
  static constexpr float kCos[4] = {1, 0, -1, 0};
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  const int r = ((building.rot % 4) + 4) % 4;
  const float centreX = static_cast<float>(building.x) + static_cast<float>(width) / 2.0f;
  const float centreZ = static_cast<float>(building.y) + static_cast<float>(depth) / 2.0f;
  if (x) *x = centreX + (kCos[r] * a + kSin[r] * b);
  if (z) *z = centreZ + (-kSin[r] * a + kCos[r] * b);
}

// ---- Search grid ----

namespace {

// The search runs on the grid with a one-tile border that never passes, so
// neighbours need no bounds checks. Padded indices order like tile indices.
constexpr int kPadded = kGridSize + 2;
constexpr int kPaddedCount = kPadded * kPadded;

int paddedIndex(int x, int z) { return (z + 1) * kPadded + (x + 1); }

// Ground codes grouped by speed factor (water, grass and unknown codes share 1.0).
constexpr int kSpeedClasses = 5;
constexpr float kClassSpeed[kSpeedClasses] = {1.0f, 0.9f, 2.6f, 3.4f, 4.2f};

// A tile's byte while the grid is filled: its speed class, whether it passes
// the walking test and whether a step may end on it; the first nature object
// of a tile marks it seen, as it alone decides.
constexpr uint8_t kClassMask = 7;
constexpr uint8_t kPasses = 8;
constexpr uint8_t kEnterable = 16;
constexpr uint8_t kNatureSeen = 128;
// The same byte during the search: the low bits are the class a step onto
// the tile costs, kRefused when no step may end on it, so that one table
// look-up decides both; the tile's own class (for steps off it) sits above,
// next to the bit the search sets when it closes the tile.
constexpr uint8_t kRefused = 7;
constexpr int kOwnClassShift = 4;
constexpr uint8_t kClosed = 128;

// Step costs for every pair of speed classes, straight and diagonal: the
// same division the rule spells out, done once instead of per step.
// Indexed by the class of the tile left, then by diagonal * 8 + the class of
// the tile entered; a refused tile costs infinity, which undercuts no cost.
struct StepCosts {
  float cost[kSpeedClasses][2 * (kClassMask + 1)];
};

const StepCosts& stepCosts() {
  static const StepCosts costs = [] {
    StepCosts table{};
    for (auto& row : table.cost)
      for (float& step : row) step = std::numeric_limits<float>::infinity();
    for (int a = 0; a < kSpeedClasses; ++a) {
      for (int b = 0; b < kSpeedClasses; ++b) {
        table.cost[a][b] = 2.0f / (kClassSpeed[a] + kClassSpeed[b]);
        table.cost[a][kClassMask + 1 + b] = 2.828427f / (kClassSpeed[a] + kClassSpeed[b]);
      }
    }
    return table;
  }();
  return costs;
}

// One route's view of the island, one byte per tile: whether it passes the
// walking test (no water, no building, no blocking nature unless exempt),
// whether a step may end on it (the same, plus the goal), and its speed class.
// Filling it costs one pass over the lists instead of one per tested tile.
struct SearchGrid {
  std::array<uint8_t, kPaddedCount + 4> info;  // room for reading the last row as a word
};

// Footprint width and depth by kind code and rotation parity; the catalogue
// is compiled in, so asking it once per kind is enough.
struct FootprintTable {
  uint8_t width[2][256];
  uint8_t depth[2][256];
};

const FootprintTable& footprints() {
  static const FootprintTable table = [] {
    FootprintTable sizes{};
    for (int code = 0; code < 256; ++code) {
      for (int odd = 0; odd < 2; ++odd) {
        int width = 0, depth = 0;
        footprint(static_cast<Kind>(code), odd, &width, &depth);
        sizes.width[odd][code] = static_cast<uint8_t>(std::clamp(width, 0, 255));
        sizes.depth[odd][code] = static_cast<uint8_t>(std::clamp(depth, 0, 255));
      }
    }
    return sizes;
  }();
  return table;
}

// The walking bits and speed class of a ground code, in comparisons the
// compiler can do for many tiles at once.
uint8_t codeInfo(uint8_t code) {
  const uint8_t walk = code != static_cast<uint8_t>(Ground::Water) ? (kPasses | kEnterable) : 0;
  const uint8_t speedClass = static_cast<uint8_t>((code == 1) * 1 | (code == 3) * 2 | (code == 4) * 3 | (code == 5) * 4);
  return static_cast<uint8_t>(walk | speedClass);
}

void fillSearchGrid(const Game& game, int exemptX, int exemptZ, int goal, SearchGrid* grid) {
  grid->info.fill(0);
  for (int z = 0; z < kGridSize; ++z) {
    const uint8_t* ground = &game.ground[z * kGridSize];
    uint8_t* row = &grid->info[paddedIndex(0, z)];
    for (int x = 0; x < kGridSize; ++x) row[x] = codeInfo(ground[x]);
  }
  constexpr uint8_t kWalk = kPasses | kEnterable;
  const FootprintTable& sizes = footprints();
  for (const Building& building : game.buildings) {
    const int odd = building.rot & 1;  // the same parity test footprint() makes
    const int width = sizes.width[odd][static_cast<uint8_t>(building.kind)];
    const int depth = sizes.depth[odd][static_cast<uint8_t>(building.kind)];
    const long long left = std::max<long long>(building.x, 0);
    const long long top = std::max<long long>(building.y, 0);
    const long long right = std::min<long long>(static_cast<long long>(building.x) + width, kGridSize);
    const long long bottom = std::min<long long>(static_cast<long long>(building.y) + depth, kGridSize);
    for (long long z = top; z < bottom; ++z)
      for (long long x = left; x < right; ++x)
        grid->info[paddedIndex(static_cast<int>(x), static_cast<int>(z))] &= static_cast<uint8_t>(~kWalk);
  }
  for (const Nature& object : game.nature) {
    if (object.x < 0 || object.y < 0 || object.x >= kGridSize || object.y >= kGridSize) continue;
    uint8_t& info = grid->info[paddedIndex(object.x, object.y)];
    if (info & kNatureSeen) continue;
    info |= kNatureSeen;
    const bool low = object.kind == NatureKind::mushrooms || object.kind == NatureKind::herbs;
    const bool exempt = object.x == exemptX && object.y == exemptZ;
    if (!low && !exempt) info &= static_cast<uint8_t>(~kWalk);
  }
  grid->info[goal] |= kEnterable;  // the goal is entered whatever stands there
  for (uint8_t& info : grid->info) {
    const uint8_t speedClass = info & kClassMask;
    const uint8_t entered = (info & kEnterable) ? speedClass : kRefused;
    info = static_cast<uint8_t>(entered | (info & kPasses) | (speedClass << kOwnClassShift));
  }
}

// Four tiles' bytes of the search grid as one little-endian word.
uint32_t loadRow(const uint8_t* bytes) {
  uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

// |n - g| / 2.6 for every offset from -47 to 47 each way, rows of 95: the
// estimates for one goal are then the window starting at its mirror offset,
// and a tile's estimate one look-up at its place in that window.
constexpr int kOffsetRow = 2 * kGridSize - 1;

const std::array<float, kOffsetRow * kOffsetRow>& estimateTable() {
  static const std::array<float, kOffsetRow * kOffsetRow> table = [] {
    std::array<float, kOffsetRow * kOffsetRow> values{};
    for (int dz = -(kGridSize - 1); dz < kGridSize; ++dz)
      for (int dx = -(kGridSize - 1); dx < kGridSize; ++dx)
        values[(dz + kGridSize - 1) * kOffsetRow + dx + kGridSize - 1] =
            std::sqrt(static_cast<float>(dx * dx + dz * dz)) / 2.6f;
    return values;
  }();
  return table;
}

// z * 95 + x of every padded index (border tiles included; they are never
// estimated, as nothing enters them).
const std::array<int16_t, kPaddedCount>& windowPlaces() {
  static const std::array<int16_t, kPaddedCount> table = [] {
    std::array<int16_t, kPaddedCount> places{};
    for (int index = 0; index < kPaddedCount; ++index)
      places[index] = static_cast<int16_t>((index / kPadded - 1) * kOffsetRow + (index % kPadded - 1));
    return places;
  }();
  return table;
}

// Open-list entries as one integer: the bits of a non-negative float order
// like the float, so (f, tile) pairs compare as f first, then the smaller tile.
uint64_t openKey(float f, int cell) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(cell);
}

// The open list as buckets of f, each a linked list of tiles, holding each
// tile once and moving it when a cheaper way to it turns up. It pops tiles in
// the same order as a queue of every (f, tile) pair ever added that skips
// closed tiles: a tile's cheapest pair is always its latest, and that is the
// one kept here. The bucket of f never falls as f grows, so the lowest
// non-empty bucket holds the smallest pair, found there by comparing keys. The
// buckets are narrow enough that most hold one tile, and two levels of bits
// find the lowest filled one without a loop; the estimate can overrate fast
// roads, so a new pair may land below the bucket last popped, which these
// bits take as they come.
struct OpenBuckets {
  static constexpr int kWords = 64;
  static constexpr int kBuckets = kWords * 64;
  // Buckets per unit of f: f up to 64 above the lowest possible one gets its
  // own narrow bucket, higher ones share the last, still popped in order.
  static constexpr float kPerUnit = 64.0f;
  static constexpr int16_t kNone = -1;
  std::array<uint64_t, kPaddedCount> keys;
  std::array<int16_t, kPaddedCount> next;
  std::array<int16_t, kPaddedCount> previous;
  std::array<int16_t, kPaddedCount> bucketOf;  // kNone while not waiting
  std::array<int16_t, kBuckets> first;         // valid only for filled buckets
  std::array<uint64_t, kWords> filled;         // a bit per bucket that holds a tile
  uint64_t filledWords = 0;                    // a bit per word of filled that is not 0
  float base = 0.0f;
  int size = 0;

  // No f of a route lies more than 10 below the start's estimate: a step
  // costs at least its length / 4.2 and the estimate falls by length / 2.6.
  void reset(float startEstimate) {
    bucketOf.fill(kNone);
    filled.fill(0);
    filledWords = 0;
    base = startEstimate - 10.0f;
    size = 0;
  }
  int bucket(float f) const {
    const float place = (f - base) * kPerUnit;
    if (!(place > 0.0f)) return 0;
    if (place >= static_cast<float>(kBuckets - 1)) return kBuckets - 1;  // the rest share the last
    return static_cast<int>(place);
  }
  void unlink(int cell) {
    const int16_t before = previous[cell], after = next[cell];
    if (after != kNone) previous[after] = before;
    if (before != kNone) {
      next[before] = after;
      return;
    }
    const int at = bucketOf[cell];
    first[at] = after;
    if (after != kNone) return;
    const int word = at >> 6;
    filled[word] &= ~(uint64_t{1} << (at & 63));
    filledWords &= ~(static_cast<uint64_t>(filled[word] == 0) << word);
  }
  // Adds the tile, or moves it to its lower f when it is already waiting.
  void push(int cell, float f) {
    if (bucketOf[cell] != kNone) unlink(cell);
    else ++size;
    const int at = bucket(f);
    keys[cell] = openKey(f, cell);
    bucketOf[cell] = static_cast<int16_t>(at);
    previous[cell] = kNone;
    const int word = at >> 6;
    const uint64_t bit = uint64_t{1} << (at & 63);
    if (filled[word] & bit) {
      next[cell] = first[at];
      previous[first[at]] = static_cast<int16_t>(cell);
    } else {
      next[cell] = kNone;
      filled[word] |= bit;
      filledWords |= uint64_t{1} << word;
    }
    first[at] = static_cast<int16_t>(cell);
  }
  // Removes and returns the tile of the smallest pair.
  int pop() {
    const int word = std::countr_zero(filledWords);
    const int lowest = word * 64 + std::countr_zero(filled[word]);
    int best = first[lowest];
    uint64_t bestKey = keys[best];
    for (int other = next[best]; other != kNone; other = next[other]) {
      if (keys[other] < bestKey) {
        best = other;
        bestKey = keys[other];
      }
    }
    unlink(best);
    bucketOf[best] = kNone;
    --size;
    return best;
  }
};

}  // namespace

// ---- Planner ----

namespace {

// The A* search of `planRoute`: the tiles from start to goal into `cells`
// (emptied first; left empty without a way or when start and goal share a tile).
void searchCells(const Game& game, float x0, float z0, float x1, float z1, int exemptX, int exemptZ,
                 int* expandedCells, std::vector<int>& cells) {
  cells.clear();
  const int startX = clampedCell(x0), startZ = clampedCell(z0);
  const int goalX = clampedCell(x1), goalZ = clampedCell(z1);
  const int start = paddedIndex(startX, startZ);
  const int goal = paddedIndex(goalX, goalZ);
  int expanded = 0;

  if (start != goal) {
    SearchGrid grid;
    fillSearchGrid(game, exemptX, exemptZ, goal, &grid);
    const StepCosts& steps = stepCosts();
    const std::array<int16_t, kPaddedCount>& places = windowPlaces();
    const float* estimates =
        &estimateTable()[(kGridSize - 1 - goalZ) * kOffsetRow + (kGridSize - 1 - goalX)];

    std::array<float, kPaddedCount> cost;
    cost.fill(1e9f);
    // Only tiles with a cost get a parent, and only those are followed back.
    std::array<int16_t, kPaddedCount> parent;
    parent[start] = -1;
    OpenBuckets open;
    open.reset(estimates[places[start]]);

    cost[start] = 0;
    open.push(start, estimates[places[start]]);
    bool reached = false;
    while (open.size > 0) {
      const int cell = open.pop();
      grid.info[cell] |= kClosed;
      ++expanded;
      if (cell == goal) {
        reached = true;
        break;
      }
      const float* estimatesAround = estimates + places[cell];
      const float* stepsFromCell = steps.cost[(grid.info[cell] >> kOwnClassShift) & kClassMask];
      const float cellCost = cost[cell];
      // The three rows around the tile read once, as words of four tiles
      // from x - 1 on: the stores below could alias bytes and force reloads.
      const uint32_t rows[3] = {loadRow(&grid.info[cell - kPadded - 1]), loadRow(&grid.info[cell - 1]),
                                loadRow(&grid.info[cell + kPadded - 1])};
      // One neighbour, with its offset known at compile time. A refused one
      // (or a diagonal whose side tiles do not both pass) looks up an
      // infinite step, so the cost test alone turns it away: one branch per
      // neighbour, taken or not as the island happens to lie.
      auto visit = [&]<int dx, int dz>() {
        constexpr bool diagonal = dx != 0 && dz != 0;
        const int next = cell + dz * kPadded + dx;
        const uint32_t info = (rows[dz + 1] >> (8 * (dx + 1))) & 0xFFu;
        // The border is refused, so it drops out at the cost test.
        uint32_t entered = info & kClassMask;
        if constexpr (diagonal) {
          const uint32_t sidesPass = (rows[1] >> (8 * (dx + 1))) & (rows[dz + 1] >> 8) & kPasses;
          entered |= (sidesPass / kPasses - 1) & kRefused;  // kRefused unless both pass
        }
        const float newCost = cellCost + stepsFromCell[(diagonal ? kClassMask + 1 : 0) + entered];
        if (!(newCost < cost[next])) return;
        cost[next] = newCost;
        parent[next] = static_cast<int16_t>(cell);
        // A closed tile takes the new parent but is never expanded again.
        if (!(info & kClosed)) open.push(next, newCost + estimatesAround[dz * kOffsetRow + dx]);
      };
      // Rows from -z to +z, each from -x to +x.
      visit.template operator()<-1, -1>();
      visit.template operator()<0, -1>();
      visit.template operator()<1, -1>();
      visit.template operator()<-1, 0>();
      visit.template operator()<1, 0>();
      visit.template operator()<-1, 1>();
      visit.template operator()<0, 1>();
      visit.template operator()<1, 1>();
    }
    if (reached) {
      // Costs fall strictly towards the start along the parents, so this ends;
      // the bound is only a guard.
      for (int cell = goal; cell >= 0 && static_cast<int>(cells.size()) <= kTileCount; cell = parent[cell])
        cells.push_back((cell / kPadded - 1) * kGridSize + (cell % kPadded - 1));
      std::reverse(cells.begin(), cells.end());
    }
  }
  if (expandedCells) *expandedCells = expanded;
}

void wayPoints(const Game& game, const std::vector<int>& cells, float x0, float z0, float x1, float z1, double t0,
               float speed, std::vector<RoutePt>& route);

}  // namespace

std::vector<RoutePt> planRoute(const Game& game, float x0, float z0, float x1, float z1, double t0,
                               int exemptX, int exemptZ, float speed, int* expandedCells) {
  std::vector<int> cells;
  searchCells(game, x0, z0, x1, z1, exemptX, exemptZ, expandedCells, cells);
  return routeThroughCells(game, cells, x0, z0, x1, z1, t0, speed);
}

void planRouteInto(const Game& game, float x0, float z0, float x1, float z1, double t0, int exemptX, int exemptZ,
                   float speed, std::vector<RoutePt>* route) {
  static std::vector<int> cells;  // main thread only, like every caller of the planner
  if (cells.capacity() < kTileCount + 1) cells.reserve(kTileCount + 1);  // the longest path there is
  searchCells(game, x0, z0, x1, z1, exemptX, exemptZ, nullptr, cells);
  wayPoints(game, cells, x0, z0, x1, z1, t0, speed, *route);
}

// ---- Way points ----

std::vector<RoutePt> routeThroughCells(const Game& game, const std::vector<int>& cells, float x0, float z0,
                                       float x1, float z1, double t0, float speed) {
  std::vector<RoutePt> route;
  route.reserve(cells.size() + 2);
  wayPoints(game, cells, x0, z0, x1, z1, t0, speed, route);
  return route;
}

namespace {

void wayPoints(const Game& game, const std::vector<int>& cells, float x0, float z0, float x1, float z1, double t0,
               float speed, std::vector<RoutePt>& route) {
  route.clear();
  route.push_back({x0, z0, t0});
  for (size_t i = 1; i + 1 < cells.size(); ++i) {
    const int previous = cells[i - 1], current = cells[i], next = cells[i + 1];
    const int inX = current % kGridSize - previous % kGridSize, inZ = current / kGridSize - previous / kGridSize;
    const int outX = next % kGridSize - current % kGridSize, outZ = next / kGridSize - current / kGridSize;
    const bool turns = inX != outX || inZ != outZ;
    const bool groundChanges =
        groundSpeed(game, current % kGridSize, current / kGridSize) !=
        groundSpeed(game, previous % kGridSize, previous / kGridSize);
    if (turns || groundChanges)
      route.push_back({static_cast<float>(current % kGridSize) + 0.5f,
                       static_cast<float>(current / kGridSize) + 0.5f, 0.0});
  }
  route.push_back({x1, z1, 0.0});

  double t = t0;
  for (size_t i = 1; i < route.size(); ++i) {
    const RoutePt& from = route[i - 1];
    RoutePt& to = route[i];
    const float factor =
        groundSpeed(game, cellOrNone((from.x + to.x) / 2.0f), cellOrNone((from.z + to.z) / 2.0f));
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Even a tiny step takes a moment, so times strictly grow along a route.
    t += std::max(static_cast<double>(length / (speed * factor)), 0.05);
    to.t = t;
  }
}

}  // namespace

// ---- Poses ----

namespace {

// routePose that also tells whether it decided the heading.
bool poseOnRoute(const std::vector<RoutePt>& route, double t, float* x, float* z, float* heading,
                 bool* walking) {
  if (route.empty()) {
    if (walking) *walking = false;
    return false;
  }
  const RoutePt& first = route.front();
  if (t <= first.t) {
    if (x) *x = first.x;
    if (z) *z = first.z;
    if (walking) *walking = false;
    if (route.size() < 2) return false;
    if (heading) *heading = std::atan2(route[1].x - first.x, route[1].z - first.z);
    return true;
  }
  if (route.size() == 1) {
    if (x) *x = first.x;
    if (z) *z = first.z;
    if (walking) *walking = false;
    return false;
  }
  for (size_t k = 1; k < route.size(); ++k) {
    if (t < route[k].t) {
      const RoutePt& from = route[k - 1];
      const RoutePt& to = route[k];
      const double share = (t - from.t) / std::max(to.t - from.t, 1e-6);
      if (x) *x = static_cast<float>(from.x + (to.x - from.x) * share);
      if (z) *z = static_cast<float>(from.z + (to.z - from.z) * share);
      if (heading) *heading = std::atan2(to.x - from.x, to.z - from.z);
      if (walking) *walking = true;
      return true;
    }
  }
  const RoutePt& last = route.back();
  const RoutePt& beforeLast = route[route.size() - 2];
  if (x) *x = last.x;
  if (z) *z = last.z;
  if (walking) *walking = false;
  const float dx = last.x - beforeLast.x, dz = last.z - beforeLast.z;
  if (std::fabs(dx) + std::fabs(dz) <= 1e-4f) return false;
  if (heading) *heading = std::atan2(dx, dz);
  return true;
}

bool walkingPhase(GatherPhase phase) {
  return phase == GatherPhase::ToTarget || phase == GatherPhase::ToStore || phase == GatherPhase::ToHome ||
         phase == GatherPhase::Sleeping;
}

}  // namespace

void routePose(const std::vector<RoutePt>& route, double t, float* x, float* z, float* heading,
               bool* walking) {
  poseOnRoute(route, t, x, z, heading, walking);
}

void Gather::pose(double t, float* x, float* z, float* heading, bool* walking) const {
  bool headingDecided = false;
  if (walkingPhase(phase)) {
    if (route.size() >= 2) {
      headingDecided = poseOnRoute(route, t, x, z, heading, walking);
    } else {
      const double span = std::max(legEnd - legStart, 0.01);
      const double share = std::clamp((t - legStart) / span, 0.0, 1.0);
      if (x) *x = static_cast<float>(legFromX + (legToX - legFromX) * share);
      if (z) *z = static_cast<float>(legFromZ + (legToZ - legFromZ) * share);
      if (walking) *walking = t < legEnd;
    }
  } else {
    if (x) *x = legToX;
    if (z) *z = legToZ;
    if (walking) *walking = false;
  }
  if (headingDecided || !heading) return;
  // A farmer waiting empty-handed watches his field; one who carries a harvest
  // faces the way he came.
  const bool facesWork = phase == GatherPhase::Working ||
                         (phase == GatherPhase::Waiting && fieldId != 0 && carryCount == 0);
  if (facesWork) {
    *heading = std::atan2(lookX - legToX, lookZ - legToZ);
    return;
  }
  const float dx = legToX - legFromX, dz = legToZ - legFromZ;
  *heading = std::fabs(dx) + std::fabs(dz) < 0.001f ? 0.0f : std::atan2(dx, dz);
}

// ---- Rest spot ----

bool villagerRest(const Game& game, const Villager& villager, float* x, float* z) {
  const Building* building = game.building(villager.work != 0 ? villager.work : villager.home);
  if (!building) return false;
  const KindDef* def = kind(building->kind);
  if (!def) return false;
  // A fixed spot per villager, so that the workers of one building spread out along its front.
  uint32_t h = static_cast<uint32_t>(villager.id) * 977u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  const float u = static_cast<float>(h & 0xFFFFu) / 65535.0f;
  const float width = static_cast<float>(def->w);
  const float depth = static_cast<float>(def->h);
  buildingOffset(*building, (0.5f * u - 0.25f) * width, depth / 2.0f + 0.15f, x, z);
  return true;
}

}  // namespace core
