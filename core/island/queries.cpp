// Island queries. Sections:
//   Geometry       footprint, covers, door points, stores
//   Look-ups       buildingAt, natureAt, zoneOpenAt, gatherAt
//   Village        counts, storage, beds, joy
//   Placement      canPlace, coast test, walkable (one rule, two ways of
//                  asking what stands on a tile: list scans or an Occupancy)
//   Prices         canAfford, zone, upgrade and clearing prices
//   Levels         level curves of buildings
#include "core/island/queries.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace core {

namespace {

// Takes 64-bit coordinates so that callers can test a sum before narrowing it; a pair that passes
// fits an int and gives a valid tileIndex.
bool insideGrid(long long x, long long y) {
  return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize;
}

// Row by row: one step in y moves kGridSize entries. The pair must have passed insideGrid first,
// since nothing is checked here.
int tileIndex(int x, int y) { return y * kGridSize + x; }

}  // namespace

// ---- Geometry ----

void footprint(Kind kind, int rot, int* width, int* depth) {
  // An unknown kind gives 0 x 0, so covers() finds no tile in it and loops over its footprint do
  // not run.
  const KindDef* def = core::kind(kind);
  int w = def ? def->w : 0;
  int h = def ? def->h : 0;
  // A 3 x 2 kind is 2 x 3 at rot 1 or 3 and stays 3 x 2 at rot 2. The bit test also works for
  // negative odd rotations.
  if (rot & 1) std::swap(w, h);
  if (width) *width = w;
  if (depth) *depth = h;
}

bool covers(const Building& building, int x, int y) {
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  // 64-bit so that a corner near the int limits cannot wrap round.
  const long long dx = static_cast<long long>(x) - building.x;
  const long long dy = static_cast<long long>(y) - building.y;
  // Half-open on both axes: a building at x 5 with width 2 covers 5 and 6 but not 7.
  return dx >= 0 && dy >= 0 && dx < width && dy < depth;
}

bool nearBuilding(const Game& game, int x, int y, int margin) {
  for (const Building& building : game.buildings) {
    int width = 0, depth = 0;
    footprint(building.kind, building.rot, &width, &depth);
    const long long left = building.x, top = building.y;  // 64-bit: corners near the int limit
    // Both ends are inclusive, hence the -1: left 10, width 2 and margin 1 accept x from 9 to 12.
    // With margin 0 this is the plain footprint.
    if (left - margin <= x && x <= left + width + margin - 1 && top - margin <= y && y <= top + depth + margin - 1)
      return true;
  }
  return false;
}

bool groundNear(const Game& game, int x, int y, int margin, bool (*test)(uint8_t ground)) {
  // Searches a square, not a circle, so corners count as near. Margin 0 tests the tile itself, and
  // the scan stops at the first match.
  for (int cy = y - margin; cy <= y + margin; ++cy)
    for (int cx = x - margin; cx <= x + margin; ++cx) {
      if (cx < 0 || cy < 0 || cx >= kGridSize || cy >= kGridSize) continue;
      if (test(game.ground[cy * kGridSize + cx])) return true;
    }
  return false;
}

// Writes zeros and nothing else, so the caller must fill the kGridSize x kGridSize entries of
// `tiles` beforehand. The ground and building passes may overlap or swap order without changing
// the result.
void clearNearGroundAndBuildings(const Game& game, uint8_t* tiles, int groundMargin, bool (*test)(uint8_t ground),
                                 int buildingMargin) {
  // Each source strikes out its own square instead of every tile scanning for sources.
  auto clear = [tiles](long long left, long long top, long long right, long long bottom) {
    // Cuts the rectangle to the grid. One that lies wholly outside ends up with its start past its
    // end, and the loops write nothing.
    const int x0 = static_cast<int>(std::max(left, 0LL)), y0 = static_cast<int>(std::max(top, 0LL));
    const int x1 = static_cast<int>(std::min(right, kGridSize - 1LL));
    const int y1 = static_cast<int>(std::min(bottom, kGridSize - 1LL));
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) tiles[cy * kGridSize + cx] = 0;
  };
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x)
      if (test(game.ground[y * kGridSize + x])) clear(x - groundMargin, y - groundMargin, x + groundMargin, y + groundMargin);
  for (const Building& building : game.buildings) {
    int width = 0, depth = 0;
    footprint(building.kind, building.rot, &width, &depth);
    const long long left = building.x, top = building.y;
    // The same inclusive bounds as in nearBuilding; change both together or the two forms will
    // disagree about the edge tiles.
    clear(left - buildingMargin, top - buildingMargin, left + width + buildingMargin - 1, top + depth + buildingMargin - 1);
  }
}

void doorSpot(const Building& building, float u, float v, float* x, float* z) {
  // One entry per quarter turn: the front faces +y at rot 0, +x at 1, -y at 2 and -x at 3. A 2 x 2
  // building at (10, 10) with u 0.5 and v 0.35 gives (11, 12.35) at rot 0 and (12.35, 11) at rot
  // 1.
  static constexpr float kA[4] = {0, 1, 0, -1};
  static constexpr float kB[4] = {1, 0, -1, 0};
  static constexpr float kC[4] = {0, -1, 0, 1};
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  const KindDef* def = core::kind(building.kind);
  // The unrotated size, because u and v are measured on the building itself; the tables do the
  // turning. The rotated width and depth serve to find the centre.
  const float w = def ? static_cast<float>(def->w) : 0.0f;
  const float h = def ? static_cast<float>(def->h) : 0.0f;
  // The second step lifts negative remainders, so rot -1 becomes 3 and the table index stays in
  // 0..3.
  const int r = ((building.rot % 4) + 4) % 4;
  const float centreX = static_cast<float>(building.x) + static_cast<float>(width) / 2.0f;
  const float centreY = static_cast<float>(building.y) + static_cast<float>(depth) / 2.0f;
  const float along = (u - 0.5f) * w;
  // Measured from the centre, so half the depth is added to bring v = 0 onto the front edge.
  const float out = v + h / 2.0f;
  const float resultX = centreX + kA[r] * out + kB[r] * along;
  const float resultY = centreY + kB[r] * out + kC[r] * along;
  if (x) *x = resultX;
  if (z) *z = resultY;
}

namespace {

// Stores are entered 0.35 tiles in front of the middle of their front edge.
void storeDoorOf(const Building& building, float* x, float* z) {
  doorSpot(building, 0.5f, 0.35f, x, z);
}

}  // namespace

// Takes the first warehouse in list order without asking whether it is finished, unlike
// nearestStore. The outputs stay untouched when it returns false.
bool storeDoor(const Game& game, float* x, float* z) {
  for (const Building& building : game.buildings) {
    if (building.kind != Kind::warehouse) continue;
    storeDoorOf(building, x, z);
    return true;
  }
  return false;
}

// Measures a straight line to each door, not to the building's centre or along a walkable route.
// The outputs are written only when a nearer door turns up, so they keep their old values when the
// result is false.
bool nearestStore(const Game& game, float x, float z, float* outX, float* outZ) {
  float best = 1e9f;
  bool found = false;
  for (const Building& building : game.buildings) {
    if (building.kind != Kind::warehouse && building.kind != Kind::depot) continue;
    if (!finished(building)) continue;
    float doorX = 0, doorZ = 0;
    storeDoorOf(building, &doorX, &doorZ);
    const float dx = doorX - x;
    const float dz = doorZ - z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < best) {  // strictly nearer: the first of equal doors stays
      best = distance;
      found = true;
      if (outX) *outX = doorX;
      if (outZ) *outZ = doorZ;
    }
  }
  return found;
}

// ---- Look-ups ----

const Building* Game::buildingAt(int x, int y) const {
  // List order decides when buildings overlap. buildOccupancy keeps the same first building, so
  // the two must go on scanning in the same order.
  for (const Building& candidate : buildings)
    if (covers(candidate, x, y)) return &candidate;
  return nullptr;
}

const Nature* Game::natureAt(int x, int y) const {
  for (const Nature& object : nature)
    if (object.x == x && object.y == y) return &object;
  return nullptr;
}

bool Game::zoneOpenAt(int x, int y) const {
  if (!insideGrid(x, y)) return false;
  // Zones lie four to a row, so the tile at x = kZoneSize, y = 0 belongs to zone 1. The grid test
  // above must come first, as negative coordinates would give a wrong index.
  return zoneOpen[(y / kZoneSize) * 4 + x / kZoneSize] != 0;
}

// A job that is already carrying home is passed over, so a later job in the list aimed at the same
// tile can still be found.
Gather* gatherAt(Game& game, int x, int y) {
  for (Gather& job : game.gathers) {
    // Only jobs on their way or working hold the tile; carrying home does not.
    const bool holding = job.phase == GatherPhase::ToTarget || job.phase == GatherPhase::Working;
    if (holding && job.targetX == x && job.targetZ == y) return &job;
  }
  return nullptr;
}

const Gather* gatherAt(const Game& game, int x, int y) {
  // Casting const away is sound as long as the other overload only reads; the caller gets a const
  // pointer back.
  return gatherAt(const_cast<Game&>(game), x, y);
}

// ---- Village ----

bool isChild(const Villager& villager) { return (villager.child & 1) != 0; }
bool isSick(const Villager& villager) { return villager.sickUntil > 0; }
// Like isSick, this looks at the stored time and not at a clock: the state lasts until the field
// is set back to 0 or less.
bool finished(const Building& building) { return building.buildEnd <= 0; }

// Building sites count too; callers that need working buildings must test finished() themselves.
int Game::count(Kind kind) const {
  int total = 0;
  for (const Building& building : buildings)
    if (building.kind == kind) ++total;
  return total;
}

int Game::storageUsed() const {
  // Summed in 64 bits and clamped at the end, so that large stocks cannot wrap the total round.
  long long total = 0;
  for (int stock : inventory) total += stock;
  return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

// Warehouse level 1 gives 500; a finished depot of level 2 adds 350, making 850.
int Game::storageCap() const {
  // In 64 bits: a warehouse level or a shed level from a damaged save must not
  // wrap the capacity into a negative or a tiny one.
  long long cap = 250 + 250LL * warehouseLevel;
  // A depot still under construction adds nothing, and a level below 1 counts as 1, so each
  // finished one adds at least 200.
  for (const Building& building : buildings)
    if (building.kind == Kind::depot && finished(building)) cap += 150LL * std::max(building.level, 1) + 50;
  return static_cast<int>(std::clamp<long long>(cap, 0, INT_MAX));
}

// Level 1 gives the base number. At level 3 a house with 3 base beds has 3 + 2 * 1 = 5, and one
// with 4 has 4 + 2 * 2 = 8. Halves round down, so a base of 5 gains 2 a level.
int buildingBeds(const Building& building) {
  const KindDef* def = core::kind(building.kind);
  if (!def || def->beds <= 0) return 0;
  const int base = def->beds;
  // Small houses gain one bed per level, big ones half their beds.
  return base + (building.level - 1) * (base > 3 ? base / 2 : 1);
}

int Game::beds() const {
  int total = 0;
  for (const Building& building : buildings)
    if (finished(building)) total += buildingBeds(building);
  return total;
}

int Game::joy() const {
  int total = 0;
  for (const Building& building : buildings) {
    const KindDef* def = core::kind(building.kind);
    if (!def) continue;
    // Group 3 multiplies its joy by the level; the other groups give a flat amount. Unlike beds(),
    // this does not ask whether the building is finished.
    total += def->group == 3 ? def->joy * building.level : def->joy;
  }
  return total;
}

int joyArrivalSeconds(const Game& game) {
  // Each point of joy saves four seconds until the floor holds: joy 26 gives 46 seconds, and 27 or
  // more gives 45.
  const double seconds = std::max(150.0 - 4.0 * game.joy(), 45.0);
  return static_cast<int>(seconds);
}

int joyOrderBonus(const Game& game) {
  // Counts at least one person, so an empty village does not divide by zero.
  const double people = std::max(static_cast<double>(game.villagers.size()), 1.0);
  // Joy is shared among the villagers, so the bonus shrinks as the village grows: joy 30 with 10
  // people gives 6 percent. From 10 joy a head the cap of 20 percent holds.
  const double share = std::min(game.joy() * 0.02 / people, 0.2);
  return static_cast<int>(std::round(share * 100.0));
}

int Game::farmers() const {
  int total = 0;
  for (const Villager& person : villagers)
    if (person.job == Job::farmer && (person.child & 1) == 0) ++total;
  return total;
}

int Game::plantedFields() const {
  int total = 0;
  for (const Building& building : buildings)
    if (building.kind == Kind::field && building.planted == 1) ++total;
  return total;
}

// ---- Placement ----

namespace {

// The placement rule, written once. `hasNature(x, y)` and
// `otherBuilding(x, y)` say what stands on an inside tile; the plain members
// scan the lists, the Occupancy form reads its grid.
template <typename HasNature, typename OtherBuilding>
Result placeCheck(const Game& game, Kind kind, int x, int y, int rot, HasNature hasNature,
                  OtherBuilding otherBuilding) {
  const KindDef* def = core::kind(kind);
  if (!def) return Result::invalid;
  int width = 0, depth = 0;
  footprint(kind, rot, &width, &depth);
  // The first failing tile, row by row, decides the result. A later tile's reason is never
  // reported, and need_coast appears only when the whole footprint has passed.
  for (long long tileY = y; tileY < static_cast<long long>(y) + depth; ++tileY) {
    for (long long tileX = x; tileX < static_cast<long long>(x) + width; ++tileX) {
      // Must stay ahead of the other tile tests: the ground index and both callbacks expect a tile
      // inside the grid.
      if (!insideGrid(tileX, tileY)) return Result::blocked;
      const int tx = static_cast<int>(tileX);
      const int ty = static_cast<int>(tileY);
      if (!game.zoneOpenAt(tx, ty)) return Result::locked;
      const auto ground = static_cast<Ground>(game.ground[tileIndex(tx, ty)]);
      const bool paved = ground == Ground::Path || ground == Ground::Road || ground == Ground::Tarmac;
      // Removing a way needs paving under each tile and ignores nature and buildings, so it skips
      // the remaining tests.
      if (kind == Kind::unpath) {
        if (!paved) return Result::blocked;
        continue;
      }
      // Upgrading a way is painted over the lesser way, whatever stands there.
      if (kind == Kind::road && ground == Ground::Path) continue;
      // Upgrades go one way. A road laid on Road or Tarmac, or a tarroad on Tarmac, falls through
      // to the ground test and is blocked.
      if (kind == Kind::tarroad && (ground == Ground::Path || ground == Ground::Road)) continue;
      if (ground != Ground::Sand && ground != Ground::Grass) return Result::blocked;
      // Nature of any kind blocks building, even the low plants that walkCheck lets people cross.
      if (hasNature(tx, ty)) return Result::blocked;
      if (otherBuilding(tx, ty)) return Result::blocked;
    }
  }
  if (def->coast && !game.hasCoastAccess(kind, x, y)) return Result::need_coast;
  return Result::ok;
}

// Leaving out `ignoreId` lets a building be tested against a spot that overlaps the tiles it
// already covers.
bool buildingOtherThan(const Game& game, int ignoreId, int x, int y) {
  for (const Building& building : game.buildings)
    if (building.id != ignoreId && covers(building, x, y)) return true;
  return false;
}

// The walking rule, written once; `buildingOn` and `natureKindOn` (-1 for
// none) answer for inside tiles.
template <typename BuildingOn, typename NatureKindOn>
bool walkCheck(const Game& game, int x, int y, int targetX, int targetY, BuildingOn buildingOn,
               NatureKindOn natureKindOn) {
  if (!insideGrid(x, y)) return false;
  if (game.ground[tileIndex(x, y)] == static_cast<uint8_t>(Ground::Water)) return false;
  // Comes before the target exception, so a target tile under a building remains closed to the
  // walker.
  if (buildingOn(x, y)) return false;
  if (x == targetX && y == targetY) return true;  // the walker may step onto what he works on
  const int natureKind = natureKindOn(x, y);
  if (natureKind < 0) return true;
  // Mushrooms and herbs grow low enough to walk over.
  return natureKind == static_cast<int>(NatureKind::mushrooms) ||
         natureKind == static_cast<int>(NatureKind::herbs);
}

}  // namespace

Result Game::canPlace(Kind kind, int x, int y, int ignoreId, int rot) const {
  // Scans both lists for each tile that reaches those tests. When checking many spots, build an
  // Occupancy once and use canPlaceOn.
  return placeCheck(
      *this, kind, x, y, rot, [this](int tx, int ty) { return natureAt(tx, ty) != nullptr; },
      [this, ignoreId](int tx, int ty) { return buildingOtherThan(*this, ignoreId, tx, ty); });
}

bool Game::hasCoastAccess(Kind kind, int x, int y) const {
  // The ring of the unrotated footprint, also for a turned building.
  const KindDef* def = core::kind(kind);
  if (!def) return false;
  const long long left = x, top = y;
  const long long right = left + def->w, bottom = top + def->h;  // one past the footprint
  // Both loops include the far edge, so the ring has its corners: a 1 x 1 footprint has eight
  // tiles to look at, and water touching diagonally is enough.
  for (long long tileY = top - 1; tileY <= bottom; ++tileY) {
    for (long long tileX = left - 1; tileX <= right; ++tileX) {
      const bool inside = tileX >= left && tileX < right && tileY >= top && tileY < bottom;
      // Tiles beyond the grid are skipped, so the border of the map does not count as coast.
      if (inside || !insideGrid(tileX, tileY)) continue;
      if (ground[tileIndex(static_cast<int>(tileX), static_cast<int>(tileY))] ==
          static_cast<uint8_t>(Ground::Water))
        return true;
    }
  }
  return false;
}

bool Game::walkable(int x, int y, int targetX, int targetY) const {
  // The target matters only when it is the tile asked about; a target off the grid therefore
  // exempts nothing.
  return walkCheck(
      *this, x, y, targetX, targetY, [this](int tx, int ty) { return buildingAt(tx, ty) != nullptr; },
      [this](int tx, int ty) {
        const Nature* object = natureAt(tx, ty);
        return object ? static_cast<int>(object->kind) : -1;
      });
}

void buildOccupancy(const Game& game, Occupancy* occupancy) {
  // Everything is reset first, so one Occupancy can be reused for a later state of the game. The
  // pointer must not be null.
  occupancy->firstBuilding.fill(0);
  occupancy->buildingCount.fill(0);
  // Empty is -1 because walkCheck and canPlaceOn take any value from 0 up as an object.
  occupancy->firstNature.fill(-1);
  for (const Building& building : game.buildings) {
    int width = 0, depth = 0;
    footprint(building.kind, building.rot, &width, &depth);
    for (long long tileY = building.y; tileY < static_cast<long long>(building.y) + depth; ++tileY) {
      for (long long tileX = building.x; tileX < static_cast<long long>(building.x) + width; ++tileX) {
        // Skips single tiles instead of the whole building, so one that reaches over the border
        // still marks its tiles inside.
        if (!insideGrid(tileX, tileY)) continue;
        const int index = tileIndex(static_cast<int>(tileX), static_cast<int>(tileY));
        // Must run before the count goes up, since a count of 0 is what marks the first building
        // on the tile.
        if (occupancy->buildingCount[index] == 0) occupancy->firstBuilding[index] = building.id;
        // Stops at 255 because a byte would wrap to 0 and make a crowded tile look free.
        if (occupancy->buildingCount[index] < 255) ++occupancy->buildingCount[index];
      }
    }
  }
  for (const Nature& object : game.nature) {
    if (!insideGrid(object.x, object.y)) continue;
    const int index = tileIndex(object.x, object.y);
    // Keeps the first object in list order, as natureAt does, so both walking checks see the same
    // kind.
    if (occupancy->firstNature[index] < 0) occupancy->firstNature[index] = static_cast<int16_t>(object.kind);
  }
}

Result canPlaceOn(const Game& game, const Occupancy& occupancy, Kind kind, int x, int y, int ignoreId,
                  int rot) {
  return placeCheck(
      game, kind, x, y, rot,
      [&occupancy](int tx, int ty) { return occupancy.firstNature[tileIndex(tx, ty)] >= 0; },
      [&game, &occupancy, ignoreId](int tx, int ty) {
        const int index = tileIndex(tx, ty);
        // The grid stores one id per tile, which settles the question for a single building. With
        // buildings 7 and 9 on a tile and 7 ignored, the stored id could not show that 9 still
        // blocks.
        const int stacked = occupancy.buildingCount[index];
        if (stacked == 0) return false;
        if (stacked == 1) return occupancy.firstBuilding[index] != ignoreId;
        return buildingOtherThan(game, ignoreId, tx, ty);  // overlapping buildings: ask the list
      });
}

bool walkableOn(const Game& game, const Occupancy& occupancy, int x, int y, int targetX, int targetY) {
  return walkCheck(
      game, x, y, targetX, targetY,
      [&occupancy](int tx, int ty) { return occupancy.buildingCount[tileIndex(tx, ty)] > 0; },
      [&occupancy](int tx, int ty) { return static_cast<int>(occupancy.firstNature[tileIndex(tx, ty)]); });
}

// ---- Prices ----

bool canAfford(const Game& game, const Cost& cost) {
  if (game.coins < cost.coins) return false;
  const std::pair<Item, int> goods[2] = {{cost.item1, cost.qty1}, {cost.item2, cost.qty2}};
  for (const auto& [good, quantity] : goods) {
    // A quantity below 1 marks an unused slot, whose item is not looked at.
    if (quantity < 1) continue;
    const int index = static_cast<int>(good);
    if (index >= kItemCount) return false;  // a good the game does not know cannot be in stock
    if (game.inventory[index] < quantity) return false;
  }
  return true;
}

bool zoneAdjacent(const Game& game, int zoneX, int zoneY) {
  const auto openAt = [&game](int x, int y) {
    // The range test on x also keeps rows apart: the left neighbour of zone (0, 1) would otherwise
    // read index 3, the end of the row above.
    return x >= 0 && x <= 3 && y >= 0 && y <= 3 && game.zoneOpen[y * 4 + x] != 0;
  };
  return openAt(zoneX - 1, zoneY) || openAt(zoneX + 1, zoneY) || openAt(zoneX, zoneY - 1) || openAt(zoneX, zoneY + 1);
}

Cost zoneCost(const Game& game, int /*zoneX*/, int /*zoneY*/) {
  int open = 0;
  for (uint8_t flag : game.zoneOpen)
    if (flag != 0) ++open;
  // The first zones beyond the starting land all cost the same.
  const int n = std::max(open, 6);
  Cost cost;
  // With n at least 6, n - 5 never falls below 1. Six open zones give 850 coins, 4 planks and 3
  // bricks; seven give 2200, 6 and 5.
  cost.coins = (250 * n - 650) * (n - 5);
  cost.item1 = Item::plank;
  cost.qty1 = 2 * (n - 5) + 2;
  cost.item2 = Item::brick;
  cost.qty2 = 2 * (n - 5) + 1;
  return cost;
}

// The price follows the current level: at level 3 the next one costs 450 coins.
Cost warehouseUpgradeCost(const Game& game) {
  Cost cost;
  // A level from a damaged save must not wrap the price into a gift.
  cost.coins = static_cast<int>(std::clamp<long long>(150LL * game.warehouseLevel, 0, INT_MAX));
  return cost;
}

// At 80 coins a level, going up from level 2 costs 160 coins, 4 planks and 2 bricks.
Cost levelUpCost(int coinsPerLevel, int level) {
  Cost cost;
  cost.coins = coinsPerLevel * level;
  cost.item1 = Item::plank;
  cost.qty1 = 2 * level;
  cost.item2 = Item::brick;
  cost.qty2 = level;
  return cost;
}

Cost houseUpgradeCost(const Building& house) {
  const KindDef* def = core::kind(house.kind);
  // The kind's own building price is the rate per level, but at least 80, which also serves an
  // unknown kind. A house priced at 120 pays 360 coins at level 3.
  return levelUpCost(std::max(def ? def->cost.coins : 0, 80), house.level);
}

int clearCost(NatureKind kind) {
  // Indexed by NatureKind, so the order must follow the enum. A new kind needs its own entry here:
  // a missing one compiles and costs 0.
  static constexpr int kCoins[kNatureKindCount] = {5, 5, 2, 8, 20, 5, 5, 25, 2, 2, 25, 25, 45, 80};
  const int index = static_cast<int>(kind);
  return index < kNatureKindCount ? kCoins[index] : 5;
}

// ---- Levels ----

bool levelsUp(Kind kind) {
  // Turned away before the group test, so their group does not matter.
  if (kind == Kind::depot || kind == Kind::outfitter) return false;
  const int group = kindGroup(kind);
  return group == 1 || group == 2;
}

int buildingXpNeeded(int level) {
  // Linear up to level 5, then 15 percent steeper with each level: 12 at level 1, 36 at level 5,
  // and 42 * 1.15 = 48.3, cut to 48, at level 6.
  const double linear = 6.0 * level + 6.0;
  const double grown = linear * std::pow(1.15, std::max(level, 5) - 5);
  // The lower clamp only keeps absurd negative levels from overflowing the int.
  return static_cast<int>(std::clamp(grown, -1e9, 1e9));
}

// One more slot at levels 2 and 5, then another every five levels from 10. A kind with 2 slots has
// 3 at level 2, 4 at level 5 and 5 at level 10.
int buildingSlots(const Building& building) {
  const KindDef* def = core::kind(building.kind);
  const int level = building.level;
  int slots = def ? def->slots : 0;
  if (level > 1) ++slots;
  if (level > 4) ++slots;
  return slots + std::max(0, (level - 5) / 5);
}

// Single precision throughout: production times follow this value, so its
// rounding is part of the rule.
float buildingSpeed(const Building& building) {
  // Steps at levels 3 and 5, then 0.05 a level: 1.0 at level 1, 1.2 at 3, 1.4 at 5 and 1.45 at 6.
  const int level = building.level;
  return (level < 3 ? 1.0f : 1.2f) + (level < 5 ? 0.0f : 0.2f) +
         0.05f * static_cast<float>(std::max(0, level - 5));
}

int buildingBonusOut(const Building& building) {
  // Needed because integer division rounds towards zero: level 3 would otherwise give 1 + (-1) / 4
  // = 1. Levels 4 to 7 give 1, and level 8 gives 2.
  if (building.level < 4) return 0;
  return 1 + (building.level - 4) / 4;
}

}  // namespace core
