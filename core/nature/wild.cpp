// Wild animals and wolves.
//
// Sections:
//   Land helpers     open cells, the zone of a home spot
//   Wandering        the hash, wander points, wildPos
//   Home sites       wildSiteFree (plain) and buildWildSites (grid)
//   Spawning         wildCap, spawnWild
//   Wolves           wolvesHunt
#include "core/nature/wild.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/island/queries.h"
#include "core/model/random.h"

namespace core {
namespace {

constexpr float kPi = 3.14159265358979f;

// ---- Land helpers ----

bool openCell(const Game& game, int x, int z) {
  if (x < 0 || z < 0 || x >= kGridSize || z >= kGridSize) return false;
  return game.zoneOpen[(z / kZoneSize) * 4 + x / kZoneSize] == 1;
}

// A home spot counts for the cell it truncates to. Spots far off the grid
// (or not numbers at all) lie in no zone; the range test keeps the cast defined.
bool homeInOpenZone(const Game& game, float x, float z) {
  if (!(x > -2.0f && x < 50.0f && z > -2.0f && z < 50.0f)) return false;
  return openCell(game, static_cast<int>(x), static_cast<int>(z));
}

int openHomes(const Game& game) {
  int count = 0;
  for (const Wild& animal : game.wilds) count += homeInOpenZone(game, animal.x, animal.z) ? 1 : 0;
  return count;
}

// ---- Wandering ----

uint32_t wanderHash(uint32_t v) {
  v ^= v >> 15;
  v *= 0x85EBCA77u;
  v ^= v >> 13;
  return v;
}

float wanderUnit(uint32_t v) { return static_cast<float>(wanderHash(v) & 0xFFFFu) / 65535.0f; }

float wanderRadius(WildKind kind) {
  switch (kind) {
    case WildKind::Rabbit: return 1.0f;
    case WildKind::Wolf: return 2.6f;
    default: return 1.6f;
  }
}

// Where the animal heads in wander period `period`: every third period its
// home spot, otherwise a point on a ring around it.
void wanderPoint(const Wild& animal, int64_t period, float* x, float* z) {
  if (period % 3 == 0) {
    *x = animal.x;
    *z = animal.z;
    return;
  }
  const uint32_t v = animal.seed * 0x9E3779B1u + static_cast<uint32_t>(period) * 40503u;
  const float angle = 2.0f * kPi * wanderUnit(v);
  const float radius = wanderRadius(animal.kind) * (0.4f + 0.6f * wanderUnit(v + 283521u));
  *x = animal.x + std::cos(angle) * radius;
  *z = animal.z + std::sin(angle) * radius;
}

// The hunting job that holds the animal still at t: one working on it, or one
// about to reach its stand.
const Gather* holdingHunt(const Game& game, const Wild& animal, double t) {
  for (const Gather& job : game.gathers) {
    if (job.hunt != 1 || job.wildId != animal.id) continue;
    if (job.phase == GatherPhase::Working) return &job;
    if (job.phase == GatherPhase::ToTarget && t >= job.legEnd - 1.5) return &job;
  }
  return nullptr;
}

void writePose(float x, float z, float heading, bool walking, float* outX, float* outZ, float* outHeading,
               bool* outWalking) {
  if (outX) *outX = x;
  if (outZ) *outZ = z;
  if (outHeading) *outHeading = heading;
  if (outWalking) *outWalking = walking;
}

}  // namespace

float wildPos(const Game& game, const Wild& animal, double t, float* x, float* z, float* heading,
              bool* walking) {
  // A fleeing animal runs to its new home spot, slowing down as it arrives.
  if (animal.moveAt > 0 && t < animal.moveAt + 1.8) {
    const double progress = std::clamp((t - animal.moveAt) / 1.8, 0.0, 1.0);
    const float ease = static_cast<float>(1.0 - (1.0 - progress) * (1.0 - progress));
    const float dx = animal.x - animal.moveFromX, dz = animal.z - animal.moveFromZ;
    const float facing = std::atan2(dx, dz);
    writePose(animal.moveFromX + dx * ease, animal.moveFromZ + dz * ease, facing, true, x, z, heading, walking);
    return facing;
  }
  // Held by a hunter: it freezes at home and turns its back on him.
  if (const Gather* job = holdingHunt(game, animal, t)) {
    const float facing = std::atan2(job->legToX - animal.x, job->legToZ - animal.z) + kPi;
    writePose(animal.x, animal.z, facing, false, x, z, heading, walking);
    return facing;
  }
  const double period = 7.0 + animal.seed % 5;
  const double offset = animal.seed % 1000;
  const bool rabbit = animal.kind == WildKind::Rabbit;
  const double walkSeconds = rabbit ? 1.4 : 2.5;
  const double shifted = t + offset;
  const double whole = std::floor(shifted / period);
  // Times far outside any clock give no sensible period; stay at home then.
  const int64_t index = std::isfinite(whole) && std::fabs(whole) < 1e15 ? static_cast<int64_t>(whole) : 0;
  float fromX = 0, fromZ = 0, toX = 0, toZ = 0;
  wanderPoint(animal, index - 1, &fromX, &fromZ);
  wanderPoint(animal, index, &toX, &toZ);
  const double q = std::clamp((shifted - static_cast<double>(index) * period) / walkSeconds, 0.0, 1.0);
  const float ease = static_cast<float>(q * q * (3.0 - 2.0 * q));
  const float dx = toX - fromX, dz = toZ - fromZ;
  const bool moves = std::sqrt(dx * dx + dz * dz) > 0.05f;
  const float facing = moves ? std::atan2(dx, dz) : wanderUnit(animal.seed * 0x9E3779B1u + 4009797u) * 6.28f;
  writePose(fromX + dx * ease, fromZ + dz * ease, facing, moves && q < 1.0, x, z, heading, walking);
  return facing;
}

// ---- Home sites ----

namespace {

bool roughGround(uint8_t code) {
  return code == static_cast<uint8_t>(Ground::Water) || code == static_cast<uint8_t>(Ground::Path) ||
         code == static_cast<uint8_t>(Ground::Road) || code == static_cast<uint8_t>(Ground::Tarmac);
}

constexpr int kBuildingMargin = 5;  // cells kept clear around a footprint
constexpr int kRoughMargin = 3;     // cells kept clear of water and paths

}  // namespace

bool wildSiteFree(const Game& game, int x, int z) {
  if (x < 0 || z < 0 || x >= kGridSize || z >= kGridSize) return false;
  if (game.ground[z * kGridSize + x] != static_cast<uint8_t>(Ground::Grass)) return false;
  if (nearBuilding(game, x, z, kBuildingMargin)) return false;
  if (groundNear(game, x, z, kRoughMargin, roughGround)) return false;
  return true;
}

void buildWildSites(const Game& game, WildSites* sites) {
  for (int index = 0; index < kTileCount; ++index)
    sites->free[index] = game.ground[index] == static_cast<uint8_t>(Ground::Grass) ? 1 : 0;
  clearNearGroundAndBuildings(game, sites->free.data(), kRoughMargin, roughGround, kBuildingMargin);
}

// ---- Spawning ----

int wildCap(const Game& game) {
  int open = 0;
  for (uint8_t zone : game.zoneOpen) open += zone == 1 ? 1 : 0;
  return open < 2 ? 12 : std::min(2 * open, 20) + 8;
}

WildKind wildKindOfRoll(int roll, int level, int wolves) {
  if (level > 3 && wolves < 2 && roll % 7 == 0) return WildKind::Wolf;
  if (roll < 45) return WildKind::Deer;
  if (roll < 75) return WildKind::Rabbit;
  return WildKind::Boar;
}

namespace {

bool nearOtherAnimal(const Game& game, int x, int z) {
  const float centreX = static_cast<float>(x) + 0.5f, centreZ = static_cast<float>(z) + 0.5f;
  for (const Wild& animal : game.wilds)
    if (std::fabs(animal.x - centreX) < 3.0f && std::fabs(animal.z - centreZ) < 3.0f) return true;
  return false;
}

WildKind drawKind(Game& game) {
  const int roll = static_cast<int>(rnd(game) % 100);
  int wolves = 0;
  for (const Wild& animal : game.wilds) wolves += animal.kind == WildKind::Wolf ? 1 : 0;
  return wildKindOfRoll(roll, game.level, wolves);
}

// One spawn: up to 160 tries for a home cell. While the open land holds fewer
// than half the cap, the first 120 tries keep to it, so that animals gather
// where the player can hunt them before they stray onto locked land.
void spawnOne(Game& game, const WildSites& sites, int half, int* homesOnOpenLand) {
  for (int attempt = 0; attempt < kWildSpawnTries; ++attempt) {
    // Inline draws on the game's own state: the same numbers as rnd, without the call.
    const int x = static_cast<int>(rndStep(game.rng) % 44) + 2;
    const int z = static_cast<int>(rndStep(game.rng) % 44) + 2;
    const bool open = openCell(game, x, z);
    if (*homesOnOpenLand < half && attempt < kWildOpenTries && !open) continue;
    if (!sites.free[z * kGridSize + x]) continue;
    if (nearOtherAnimal(game, x, z)) continue;
    Wild animal;
    animal.kind = drawKind(game);
    animal.id = game.nextWildId++;
    animal.x = static_cast<float>(x) + 0.5f;
    animal.z = static_cast<float>(z) + 0.5f;
    animal.seed = rnd(game);
    game.wilds.push_back(animal);
    if (open) ++*homesOnOpenLand;
    return;
  }
}

}  // namespace

void spawnWild(Game& game, double now) {
  const int cap = wildCap(game);
  const int half = cap / 2;
  // A fresh island gets its first few cycles at once.
  if (game.wildNext <= 0) game.wildNext = now - 60;
  WildSites sites;
  bool sitesBuilt = false;
  for (int cycle = 0; cycle < kWildCyclesPerCall && game.wildNext <= now; ++cycle) {
    game.wildNext += kWildCycleSeconds;
    const int present = static_cast<int>(game.wilds.size());
    if (present >= cap) continue;
    // Ground and buildings do not change during the call: one grid serves all cycles.
    if (!sitesBuilt) {
      buildWildSites(game, &sites);
      sitesBuilt = true;
    }
    const int spawns = present < half ? 3 : 1;
    int homesOnOpenLand = openHomes(game);
    for (int spawn = 0; spawn < spawns && static_cast<int>(game.wilds.size()) < cap; ++spawn)
      spawnOne(game, sites, half, &homesOnOpenLand);
  }
}

// ---- Wolves ----

namespace {

bool huntedByWorkingJob(const Game& game, int wildId) {
  for (const Gather& job : game.gathers)
    if (job.hunt == 1 && job.wildId == wildId && job.phase == GatherPhase::Working) return true;
  return false;
}

bool aimedAtByHunt(const Game& game, int wildId) {
  for (const Gather& job : game.gathers)
    if (job.hunt == 1 && job.wildId == wildId) return true;
  return false;
}

bool within(float ax, float az, float bx, float bz, float reach) {
  const float dx = ax - bx, dz = az - bz;
  return dx * dx + dz * dz <= reach * reach;
}

// The villager working outside within the wolf's reach: not asleep, not on
// a hunt, not a hunter himself (he would shoot back).
int preyVillager(const Game& game, float wolfX, float wolfZ, double now) {
  for (const Gather& job : game.gathers) {
    if (job.hunt == 1 || job.phase == GatherPhase::Sleeping) continue;
    float x = 0, z = 0;
    job.pose(now, &x, &z, nullptr, nullptr);
    if (!within(x, z, wolfX, wolfZ, 1.3f)) continue;
    const Villager* villager = game.villager(job.villagerId);
    if (!villager || villager->job == Job::hunter) continue;
    return villager->id;
  }
  return 0;
}

void killVillager(Game& game, int villagerId, const Wild& wolf, float wolfX, float wolfZ, double now) {
  const Villager* villager = game.villager(villagerId);
  const std::string args = joinArgs({villager->name, eventPos(wolfX, wolfZ), wildField(wolf.id)});
  pushNews(game, Game::News{"wolf.killed", args});
  for (Building& building : game.buildings)
    if (building.worker == villagerId) building.worker = 0;
  std::erase_if(game.gathers, [villagerId](const Gather& job) { return job.villagerId == villagerId; });
  std::erase_if(game.villagers, [villagerId](const Villager& each) { return each.id == villagerId; });
  // savedAt still holds the previous tick: no newcomer takes the place for about a minute.
  game.nextArrival = std::max(game.nextArrival, game.savedAt + 60);
  game.wolfNext = now + 240;
}

}  // namespace

void wolvesHunt(Game& game, double now) {
  if (now < game.wolfNext || game.wilds.empty()) return;
  // At night with the day cycle on, villagers sleep indoors.
  const bool villagersIndoors = game.dayNight == 1 && isNightAt(now);
  for (size_t index = 0; index < game.wilds.size(); ++index) {
    const Wild wolf = game.wilds[index];
    if (wolf.kind != WildKind::Wolf || huntedByWorkingJob(game, wolf.id)) continue;
    float wolfX = 0, wolfZ = 0;
    wildPos(game, wolf, now, &wolfX, &wolfZ, nullptr, nullptr);
    for (size_t other = 0; other < game.wilds.size(); ++other) {
      const Wild& rabbit = game.wilds[other];
      if (rabbit.kind != WildKind::Rabbit || !within(rabbit.x, rabbit.z, wolfX, wolfZ, 2.0f)) continue;
      if (aimedAtByHunt(game, rabbit.id)) continue;
      game.wilds.erase(game.wilds.begin() + static_cast<std::ptrdiff_t>(other));
      game.wolfNext = now + 90;
      return;
    }
    if (villagersIndoors) continue;
    if (const int prey = preyVillager(game, wolfX, wolfZ, now)) {
      killVillager(game, prey, wolf, wolfX, wolfZ, now);
      return;
    }
  }
}

}  // namespace core
