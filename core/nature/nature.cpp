// Nature regrowth.
//
// Sections:
//   Land and caps     open cells, natureCaps, natureOpenAttempts
//   Kinds             the sand rule, the weighted grass table
//   Sites             natureSiteFree (plain) and buildNatureSites (grid)
//   Regrowth          spawnNature
#include "core/nature/nature.h"

#include <algorithm>

#include "core/island/queries.h"
#include "core/model/random.h"

namespace core {
namespace {

constexpr int kTree = 0, kRock = 1, kPlant = 2;

// ---- Land and caps ----

bool openCell(const Game& game, int x, int z) {
  if (x < 0 || z < 0 || x >= kGridSize || z >= kGridSize) return false;
  return game.zoneOpen[(z / kZoneSize) * 4 + x / kZoneSize] == 1;
}

bool growingGround(uint8_t code) {
  return code == static_cast<uint8_t>(Ground::Sand) || code == static_cast<uint8_t>(Ground::Grass);
}

}  // namespace

NatureCaps natureCaps(const Game& game) {
  int openLand = 0, lockedLand = 0;
  for (int z = 0; z < kGridSize; ++z) {
    for (int x = 0; x < kGridSize; ++x) {
      if (!growingGround(game.ground[z * kGridSize + x])) continue;
      if (openCell(game, x, z))
        ++openLand;
      else
        ++lockedLand;
    }
  }
  NatureCaps caps;
  caps.open = 16 * openLand / 100;
  caps.locked = 24 * lockedLand / 100;
  caps.shares[kTree] = 40 * caps.open / 100;
  caps.shares[kRock] = 30 * caps.open / 100;
  caps.shares[kPlant] = 30 * caps.open / 100;
  return caps;
}

int natureOpenAttempts(int openCap, int openCount) {
  const int room = openCap - openCount;
  // Sparse land regrows fast, nearly full land one object a cycle.
  return room < 1 ? 0 : std::min(room / 6, 9) + 1;
}

// ---- Kinds ----

namespace {

struct GrassRow {
  NatureKind kind;
  int weight;
  int group;
};

// Common kinds first, precious ores last and rare.
constexpr GrassRow kGrassTable[] = {
    {NatureKind::pine, 150, kTree},        {NatureKind::oak, 110, kTree},
    {NatureKind::birch, 100, kTree},       {NatureKind::berryBush, 120, kPlant},
    {NatureKind::mushrooms, 110, kPlant},  {NatureKind::herbs, 100, kPlant},
    {NatureKind::stone, 120, kRock},       {NatureKind::boulder, 25, kRock},
    {NatureKind::copperRock, 50, kRock},   {NatureKind::tinRock, 40, kRock},
    {NatureKind::ironRock, 40, kRock},     {NatureKind::silverRock, 18, kRock},
    {NatureKind::goldRock, 8, kRock},
};

}  // namespace

NatureKind sandKind(int roll) {
  if (roll < 700) return NatureKind::palm;
  if (roll < 900) return NatureKind::stone;
  return NatureKind::herbs;
}

int grassWeightTotal(const NatureClasses& factors) {
  int total = 0;
  for (const GrassRow& row : kGrassTable) total += row.weight * factors[row.group];
  return total;
}

NatureKind grassKind(int roll, const NatureClasses& factors) {
  int running = 0;
  for (const GrassRow& row : kGrassTable) {
    running += row.weight * factors[row.group];
    if (running > roll) return row.kind;
  }
  return kGrassTable[std::size(kGrassTable) - 1].kind;  // a roll past the total
}

// ---- Sites ----

namespace {

bool pavedGround(uint8_t code) {
  return code == static_cast<uint8_t>(Ground::Path) || code == static_cast<uint8_t>(Ground::Road) ||
         code == static_cast<uint8_t>(Ground::Tarmac);
}

constexpr int kBuildingMargin = 2;  // cells kept clear around a footprint
constexpr int kPavedMargin = 1;     // cells kept clear of paths and roads

}  // namespace

bool natureSiteFree(const Game& game, int x, int z) {
  if (x < 0 || z < 0 || x >= kGridSize || z >= kGridSize) return false;
  if (!growingGround(game.ground[z * kGridSize + x])) return false;
  if (game.natureAt(x, z)) return false;
  if (nearBuilding(game, x, z, kBuildingMargin)) return false;
  if (groundNear(game, x, z, kPavedMargin, pavedGround)) return false;
  return true;
}

void buildNatureSites(const Game& game, NatureSites* sites) {
  for (int index = 0; index < kTileCount; ++index) sites->free[index] = growingGround(game.ground[index]) ? 1 : 0;
  for (const Nature& object : game.nature)
    if (object.x >= 0 && object.y >= 0 && object.x < kGridSize && object.y < kGridSize)
      sites->free[object.y * kGridSize + object.x] = 0;
  clearNearGroundAndBuildings(game, sites->free.data(), kPavedMargin, pavedGround, kBuildingMargin);
}

// ---- Regrowth ----

namespace {

struct NatureCount {
  NatureClasses open{};  // objects of open zones by class
  int openTotal = 0;     // n
  int elsewhere = 0;     // L: locked zones or off the grid
};

NatureCount countNature(const Game& game) {
  NatureCount count;
  for (const Nature& object : game.nature) {
    if (!openCell(game, object.x, object.y)) {
      ++count.elsewhere;
      continue;
    }
    ++count.openTotal;
    // A kind outside the catalogue (a damaged save) still takes room but belongs to no class.
    if (const GatherDef* def = gatherDef(object.kind); def && def->group >= 0 && def->group < 3)
      ++count.open[def->group];
  }
  return count;
}

NatureKind drawKind(Game& game, bool sand, bool openAttempt, const NatureCount& count, const NatureCaps& caps) {
  if (sand) return sandKind(static_cast<int>(rnd(game) % 1000));
  rnd(game);  // grass has always spent one draw first: the same generator state grows the same island
  NatureClasses factors{1, 1, 1};
  // Open land short of a class grows it three times as often.
  if (openAttempt)
    for (int group = 0; group < 3; ++group) factors[group] = count.open[group] < caps.shares[group] ? 3 : 1;
  const int total = grassWeightTotal(factors);
  return grassKind(static_cast<int>(rnd(game) % static_cast<uint32_t>(total)), factors);
}

// One attempt: up to 40 tries for a free cell on its kind of land.
void attemptGrowth(Game& game, bool openAttempt, double cycleTime, const NatureCaps& caps, NatureSites* sites,
                   NatureCount* count) {
  for (int attempt = 0; attempt < kNatureTries; ++attempt) {
    // Inline draws on the game's own state: the same numbers as rnd, without the call.
    const int x = static_cast<int>(rndStep(game.rng) % 46) + 1;
    const int z = static_cast<int>(rndStep(game.rng) % 46) + 1;
    if (openCell(game, x, z) != openAttempt) continue;
    const int index = z * kGridSize + x;
    if (!sites->free[index]) continue;
    const bool sand = game.ground[index] == static_cast<uint8_t>(Ground::Sand);
    Nature object;
    object.x = x;
    object.y = z;
    object.kind = drawKind(game, sand, openAttempt, *count, caps);
    object.seed = rnd(game) % 1000000;
    object.bornAt = cycleTime;
    const GatherDef* def = gatherDef(object.kind);
    object.growSeconds = def ? static_cast<float>(def->growSeconds) : 0.0f;
    game.nature.push_back(object);
    sites->free[index] = 0;
    if (openAttempt && def) ++count->open[def->group];
    return;
  }
}

}  // namespace

void spawnNature(Game& game, double now) {
  if (game.natureNext <= 0) game.natureNext = now + kNatureCycleSeconds;
  if (now < game.natureNext) return;
  const NatureCaps caps = natureCaps(game);
  // Ground and buildings stay during the call; the grid follows the objects planted.
  NatureSites sites;
  buildNatureSites(game, &sites);
  for (int cycle = 0; cycle < kNatureCyclesPerCall && now >= game.natureNext; ++cycle) {
    const double cycleTime = game.natureNext;
    game.natureNext += kNatureCycleSeconds;
    NatureCount count = countNature(game);
    const int openAttempts = natureOpenAttempts(caps.open, count.openTotal);
    const int attempts = openAttempts + (count.elsewhere < caps.locked ? 3 : 0);
    for (int attempt = 0; attempt < attempts; ++attempt)
      attemptGrowth(game, attempt < openAttempts, cycleTime, caps, &sites, &count);
  }
}

}  // namespace core
