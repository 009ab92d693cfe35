// Route planning and poses.
//   Ground and geometry   speed factors, offsets in a building's frame
//   Search grid           what blocks each tile, built once per route
//   Planner               A* over the tiles with a four-way open heap
//   Way points            collapsing the tile path, timing the segments
//   Poses                 routePose, Gather::pose
//   Rest spot             villagerRest
#include "core/routes.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/content.h"
#include "core/queries.h"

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

// Step costs for every pair of speed classes, straight and diagonal: the
// same division the rule spells out, done once instead of per step.
struct StepCosts {
  float straight[kSpeedClasses][kSpeedClasses];
  float diagonal[kSpeedClasses][kSpeedClasses];
};

const StepCosts& stepCosts() {
  static const StepCosts costs = [] {
    StepCosts table{};
    for (int a = 0; a < kSpeedClasses; ++a) {
      for (int b = 0; b < kSpeedClasses; ++b) {
        table.straight[a][b] = 2.0f / (kClassSpeed[a] + kClassSpeed[b]);
        table.diagonal[a][b] = 2.828427f / (kClassSpeed[a] + kClassSpeed[b]);
      }
    }
    return table;
  }();
  return costs;
}

// One route's view of the island, one byte per tile: its speed class, whether
// it passes the walking test (no water, no building, no blocking nature
// unless exempt), and bookkeeping of the search.
constexpr uint8_t kClassMask = 7;
constexpr uint8_t kPasses = 8;
constexpr uint8_t kNatureSeen = 16;  // the tile's first nature object has decided it
constexpr uint8_t kNearGoal = 32;    // the goal is this tile's neighbour
constexpr uint8_t kClosed = 64;

// The eight neighbours in the order the rule examines them, as bits of a move
// mask: rows from -z to +z, each from -x to +x.
constexpr int kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourDz[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Bit of the tile (x + dx, z + dz) in a 3 x 3 block of pass bits around (x, z).
constexpr int blockBit(int dx, int dz) { return (dz + 1) * 3 + (dx + 1); }

// The moves a block of pass bits allows: a straight step needs its tile to
// pass, a diagonal one its two side tiles too.
const std::array<uint8_t, 512>& moveTable() {
  static const std::array<uint8_t, 512> table = [] {
    std::array<uint8_t, 512> moves{};
    for (int block = 0; block < 512; ++block) {
      uint8_t mask = 0;
      for (int k = 0; k < 8; ++k) {
        const int dx = kNeighbourDx[k], dz = kNeighbourDz[k];
        bool allowed = (block >> blockBit(dx, dz)) & 1;
        if (dx != 0 && dz != 0) allowed = allowed && ((block >> blockBit(dx, 0)) & 1) && ((block >> blockBit(0, dz)) & 1);
        if (allowed) mask = static_cast<uint8_t>(mask | (1u << k));
      }
      moves[block] = mask;
    }
    return moves;
  }();
  return table;
}

// Footprint width and depth by kind and rotation parity; the catalogue is
// fixed, so asking it once per kind is enough.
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

// Everything one search works on; each thread keeps one and refills it per
// route, so nothing of an earlier route or game is read.
struct SearchState {
  std::array<uint8_t, kPaddedCount> info;
  std::array<uint64_t, kPadded> passRows;  // bit x + 1 of row z + 1: the padded tile passes
  std::array<float, kPaddedCount> cost;
  std::array<int16_t, kPaddedCount> parent;  // only read along parents set by this search
  std::vector<uint64_t> heap;                // open list; see OpenList
  size_t heapUsed = 0;                       // slots the last search left holding keys
};

// Speed class and pass bit of a ground code, written so that whole rows convert at once.
uint8_t groundInfo(uint8_t code) {
  const uint8_t speedClass = static_cast<uint8_t>((code == 1) * 1 + (code == 3) * 2 + (code == 4) * 3 + (code == 5) * 4);
  return static_cast<uint8_t>(speedClass | (code != 0 ? kPasses : 0));
}

// Packs the pass bits of eight tile bytes into one byte, first tile lowest.
uint64_t packPassBits(const uint8_t* tiles) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, tiles, sizeof bytes);
    const uint64_t flags = (bytes >> 3) & 0x0101010101010101ull;  // kPasses is bit 3
    return (flags * 0x0102040810204080ull) >> 56;  // byte i's flag lands on bit 56 + i
  } else {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>((tiles[i] & kPasses) != 0) << i;
    return bits;
  }
}

void fillSearchGrid(const Game& game, int exemptX, int exemptZ, int goal, SearchState* state) {
  std::array<uint8_t, kPaddedCount>& info = state->info;
  info.fill(0);
  for (int z = 0; z < kGridSize; ++z) {
    const uint8_t* ground = &game.ground[z * kGridSize];
    uint8_t* row = &info[paddedIndex(0, z)];
    for (int x = 0; x < kGridSize; ++x) row[x] = groundInfo(ground[x]);
  }
  const FootprintTable& sizes = footprints();
  for (const Building& building : game.buildings) {
    const int odd = building.rot & 1;
    const uint8_t code = static_cast<uint8_t>(building.kind);
    const long long left = std::max<long long>(building.x, 0);
    const long long top = std::max<long long>(building.y, 0);
    const long long right = std::min<long long>(static_cast<long long>(building.x) + sizes.width[odd][code], kGridSize);
    const long long bottom = std::min<long long>(static_cast<long long>(building.y) + sizes.depth[odd][code], kGridSize);
    for (long long z = top; z < bottom; ++z)
      for (long long x = left; x < right; ++x)
        info[paddedIndex(static_cast<int>(x), static_cast<int>(z))] &= static_cast<uint8_t>(~kPasses);
  }
  for (const Nature& object : game.nature) {
    if (object.x < 0 || object.y < 0 || object.x >= kGridSize || object.y >= kGridSize) continue;
    uint8_t& tile = info[paddedIndex(object.x, object.y)];
    if (tile & kNatureSeen) continue;
    tile |= kNatureSeen;
    const bool low = object.kind == NatureKind::mushrooms || object.kind == NatureKind::herbs;
    const bool exempt = object.x == exemptX && object.y == exemptZ;
    if (!low && !exempt) tile &= static_cast<uint8_t>(~kPasses);
  }
  state->passRows[0] = 0;
  state->passRows[kPadded - 1] = 0;
  for (int z = 0; z < kGridSize; ++z) {
    const uint8_t* row = &info[paddedIndex(0, z)];
    uint64_t bits = 0;
    for (int chunk = 0; chunk < kGridSize / 8; ++chunk) bits |= packPassBits(row + 8 * chunk) << (8 * chunk);
    state->passRows[z + 1] = bits << 1;
  }
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) info[goal + dz * kPadded + dx] |= kNearGoal;
}

// The moves out of a padded tile: the table's answer from the pass bits
// around it, plus the step onto the goal, which is entered whatever stands
// there (a diagonal step onto it still needs both side tiles to pass).
uint8_t movesFrom(const SearchState& state, int cell, int goal) {
  const int x = cell % kPadded, z = cell / kPadded;  // padded coordinates, both 1..48
  const unsigned shift = static_cast<unsigned>(x - 1);
  const uint32_t block = static_cast<uint32_t>(((state.passRows[z - 1] >> shift) & 7) |
                                               (((state.passRows[z] >> shift) & 7) << 3) |
                                               (((state.passRows[z + 1] >> shift) & 7) << 6));
  uint8_t moves = moveTable()[block];
  if (state.info[cell] & kNearGoal) {
    const int dx = goal % kPadded - x, dz = goal / kPadded - z;
    const bool diagonal = dx != 0 && dz != 0;
    const bool sidesPass = !diagonal || (((block >> blockBit(dx, 0)) & 1) && ((block >> blockBit(0, dz)) & 1));
    const int position = blockBit(dx, dz);
    if (sidesPass) moves = static_cast<uint8_t>(moves | (1u << (position < 4 ? position : position - 1)));
  }
  return moves;
}

// |n - g| / 2.6 for every tile offset, looked up by |dz| * 48 + |dx|.
const std::array<float, kTileCount>& heuristicTable() {
  static const std::array<float, kTileCount> table = [] {
    std::array<float, kTileCount> values{};
    for (int dz = 0; dz < kGridSize; ++dz)
      for (int dx = 0; dx < kGridSize; ++dx)
        values[dz * kGridSize + dx] = std::sqrt(static_cast<float>(dx * dx + dz * dz)) / 2.6f;
    return values;
  }();
  return table;
}

uint32_t floatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Open-list entries as one integer: the bits of a non-negative float order
// like the float, so (f, tile) pairs compare as f first, then the smaller tile.
uint64_t openKey(float f, int cell) {
  return (static_cast<uint64_t>(floatBits(f)) << 32) | static_cast<uint32_t>(cell);
}

// The open list exactly as the rule keeps it: every (f, tile) pair added,
// smallest first, closed tiles skipped when they come up (pairs for tiles
// already closed are simply never added). A four-way heap: shallower than a
// binary one, so fewer moves per pop. Every slot from `size` to the end of
// the storage holds the largest key, so a parent always has four children to
// compare and no count needs checking.
struct OpenList {
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  static constexpr int kArity = 4;
  std::vector<uint64_t>& keys;
  size_t& used;
  size_t size = 0;

  // Takes over the storage, clearing what the last search left in it.
  OpenList(std::vector<uint64_t>& storage, size_t& usedSlots) : keys(storage), used(usedSlots) {
    if (keys.size() < 256) keys.resize(256, kEmpty);
    std::fill(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(std::min(used, keys.size())), kEmpty);
  }
  ~OpenList() { used = size; }
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;

  void push(uint64_t key) {
    if (size + kArity + 1 > keys.size()) keys.resize(keys.size() * 2, kEmpty);
    size_t index = size++;
    while (index > 0) {
      const size_t up = (index - 1) / kArity;
      if (keys[up] <= key) break;
      keys[index] = keys[up];
      index = up;
    }
    keys[index] = key;
  }

  // Removes and returns the smallest key. The hole at the top sinks along the
  // smaller children to the bottom, then the last key rises into it from
  // there: it nearly always belongs low down, so this saves a comparison
  // (and a hard-to-guess branch) on every level.
  uint64_t pop() {
    uint64_t* const heap = keys.data();
    const uint64_t top = heap[0];
    const uint64_t last = heap[--size];
    heap[size] = kEmpty;
    size_t index = 0;
    for (;;) {
      const size_t first = kArity * index + 1;
      if (first >= size) break;
      const uint64_t* children = heap + first;
      const uint64_t pairLow = std::min(children[0], children[1]);
      const uint64_t pairHigh = std::min(children[2], children[3]);
      // Picked with masks, not branches: which child is smallest is a coin toss.
      const size_t low = static_cast<size_t>(children[1] < children[0]);
      const size_t high = 2 + static_cast<size_t>(children[3] < children[2]);
      const size_t takeHigh = size_t{0} - static_cast<size_t>(pairHigh < pairLow);
      const size_t child = (high & takeHigh) | (low & ~takeHigh);
      heap[index] = std::min(pairLow, pairHigh);
      index = first + child;
    }
    if (size == 0) return top;
    while (index > 0) {
      const size_t up = (index - 1) / kArity;
      if (heap[up] <= last) break;
      heap[index] = heap[up];
      index = up;
    }
    heap[index] = last;
    return top;
  }
};

SearchState& searchState() {
  thread_local SearchState state;
  return state;
}

}  // namespace

// ---- Planner ----

std::vector<RoutePt> planRoute(const Game& game, float x0, float z0, float x1, float z1, double t0,
                               int exemptX, int exemptZ, float speed, int* expandedCells) {
  const int startX = clampedCell(x0), startZ = clampedCell(z0);
  const int goalX = clampedCell(x1), goalZ = clampedCell(z1);
  const int start = paddedIndex(startX, startZ);
  const int goal = paddedIndex(goalX, goalZ);
  int expanded = 0;
  std::vector<int> cells;

  if (start != goal) {
    SearchState& state = searchState();
    fillSearchGrid(game, exemptX, exemptZ, goal, &state);
    std::array<uint8_t, kPaddedCount>& info = state.info;
    std::array<float, kPaddedCount>& cost = state.cost;
    std::array<int16_t, kPaddedCount>& parent = state.parent;
    const std::array<float, kTileCount>& heuristic = heuristicTable();
    const StepCosts& steps = stepCosts();

    cost.fill(1e9f);
    cost[start] = 0;
    parent[start] = -1;
    OpenList open(state.heap, state.heapUsed);
    open.push(openKey(heuristic[std::abs(startZ - goalZ) * kGridSize + std::abs(startX - goalX)], start));
    bool reached = false;
    while (open.size > 0) {
      const int cell = static_cast<int>(open.pop() & 0xFFFFu);
      if (info[cell] & kClosed) continue;
      info[cell] |= kClosed;
      ++expanded;
      if (cell == goal) {
        reached = true;
        break;
      }
      const uint8_t moves = movesFrom(state, cell, goal);
      const int cellClass = info[cell] & kClassMask;
      const float* straight = steps.straight[cellClass];
      const float* diagonal = steps.diagonal[cellClass];
      const float cellCost = cost[cell];
      // The tile's offset from the goal, for the heuristic of its neighbours.
      const int offsetX = cell % kPadded - 1 - goalX, offsetZ = cell / kPadded - 1 - goalZ;
      // One neighbour, with its offset known at compile time.
      // Allowed or not, every neighbour's cost is worked out, and the one
      // branch asks both questions: most neighbours fail one of them, so it is
      // easy to guess, where testing the move first would often miss.
      auto visit = [&]<int bit, int dx, int dz>() {
        const int next = cell + dz * kPadded + dx;
        const int nextClass = info[next] & kClassMask;
        const float newCost = cellCost + (dx != 0 && dz != 0 ? diagonal[nextClass] : straight[nextClass]);
        // Costs are never negative, so their bits order like the floats; a
        // refused move compares against zero and never wins.
        const uint32_t allowed = 0u - ((moves >> bit) & 1u);
        if (!(floatBits(newCost) < (floatBits(cost[next]) & allowed))) return;
        cost[next] = newCost;
        parent[next] = static_cast<int16_t>(cell);
        // A closed tile takes the new parent but is never expanded again.
        if (!(info[next] & kClosed)) open.push(openKey(newCost + heuristic[std::abs(offsetZ + dz) * kGridSize + std::abs(offsetX + dx)], next));
      };
      visit.template operator()<0, -1, -1>();
      visit.template operator()<1, 0, -1>();
      visit.template operator()<2, 1, -1>();
      visit.template operator()<3, -1, 0>();
      visit.template operator()<4, 1, 0>();
      visit.template operator()<5, -1, 1>();
      visit.template operator()<6, 0, 1>();
      visit.template operator()<7, 1, 1>();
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
  return routeThroughCells(game, cells, x0, z0, x1, z1, t0, speed);
}

// ---- Way points ----

std::vector<RoutePt> routeThroughCells(const Game& game, const std::vector<int>& cells, float x0, float z0,
                                       float x1, float z1, double t0, float speed) {
  std::vector<RoutePt> route;
  route.reserve(cells.size() + 2);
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
  return route;
}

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
