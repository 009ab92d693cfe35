// Hunting jobs in the phase step. Every move starts at the time the previous
// step ended (legEnd, workEnd or waitUntil), never at `now`.
//   Land tests   where an animal may flee and a hunter may wander
//   Stalking     at the stand: shoot with the escape roll; look or wander
//   Shots done   a flight and the chase, or the kill
//   Storing      game and hide into storage, then the next animal
//   Move         the dispatch
#include "core/work/huntphases.h"

#include <algorithm>
#include <cmath>

#include "core/work/gatherjobs.h"
#include "core/life/mood.h"
#include "core/work/phases.h"
#include "core/economy/progress.h"
#include "core/model/random.h"
#include "core/economy/villagers.h"
#include "core/nature/wildkinds.h"
#include "core/rewards/goals.h"

namespace core {

// ---- Land tests ----

namespace {

bool isHunter(const Game& game, int villagerId) {
  const Villager* villager = game.villager(villagerId);
  return villager != nullptr && villager->job == Job::hunter;
}


// Open land the animal or the hunter can stand on.
bool landFree(const Game& game, int x, int z) {
  if (x < 0 || z < 0 || x >= kGridSize || z >= kGridSize) return false;
  if (game.ground[z * kGridSize + x] == static_cast<uint8_t>(Ground::Water)) return false;
  if (!game.zoneOpenAt(x, z)) return false;
  return game.buildingAt(x, z) == nullptr;
}

}  // namespace

bool fleeSpot(const Game& game, float x, float z, float hunterX, float hunterZ, float* outX, float* outZ) {
  const float dx = x - hunterX, dz = z - hunterZ;
  const float gap = std::sqrt(dx * dx + dz * dz);
  float awayX = 1.0f, awayZ = 0.0f;
  if (!(gap < 0.01f)) {
    awayX = dx / gap;
    awayZ = dz / gap;
  }
  // Straight away first, then ever wider turns to either side.
  for (int k = 0; k < 6; ++k) {
    const float turn = static_cast<float>((k + 1) / 2) * 0.6f;
    const float angle = k % 2 == 1 ? turn : -turn;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const float spotX = x + kFleeDistance * (awayX * cosine - awayZ * sine);
    const float spotZ = z + kFleeDistance * (awayX * sine + awayZ * cosine);
    if (!landFree(game, static_cast<int>(std::floor(spotX)), static_cast<int>(std::floor(spotZ)))) continue;
    *outX = spotX;
    *outZ = spotZ;
    return true;
  }
  return false;
}

bool wanderTileFree(const Game& game, int x, int z) { return landFree(game, x, z); }

// ---- Stalking ----

namespace {

void shoot(Game& game, Gather& job, const Wild& animal, double t) {
  const int hunter = isHunter(game, job.villagerId) ? 1 : 0;
  const double level = jobLevelFactor(game, job.villagerId);
  const double mood = moodWorkFactor(game);
  job.hits = std::max(1, wildDef(animal.kind).shots - hunter);
  job.phase = GatherPhase::Working;
  job.workStart = t + 0.7;
  job.hitSeconds = (hunter ? 0.9 : 1.2) / level / mood;
  job.yieldAt = job.workStart + (job.hits - 1) * job.hitSeconds;
  job.workEnd = job.yieldAt + 0.9;
  // An animal that got away twice in this job does not get away again.
  if (job.flights > 1) {
    job.fleeing = 0;
    return;
  }
  job.fleeing = rnd(game) % 100 < static_cast<uint32_t>(hunter ? 25 : 45) ? 1 : 0;
  if (job.fleeing) {
    job.hits = 1;
    job.yieldAt = job.workStart + 1e9;  // no shot lands
    job.workEnd = job.workStart + 0.45;
  }
}

// No free animal: a random land tile within 7 of the hunter, at least 2.5 away.
void wander(Game& game, Gather& job, double t) {
  const int baseX = static_cast<int>(job.legToX), baseZ = static_cast<int>(job.legToZ);
  for (int attempt = 0; attempt < kWanderTries; ++attempt) {
    const int x = baseX + static_cast<int>(rnd(game) % 15) - 7;
    const int z = baseZ + static_cast<int>(rnd(game) % 15) - 7;
    if (!wanderTileFree(game, x, z)) continue;
    const float centreX = static_cast<float>(x) + 0.5f, centreZ = static_cast<float>(z) + 0.5f;
    const float dx = centreX - job.legToX, dz = centreZ - job.legToZ;
    if (std::sqrt(dx * dx + dz * dz) < 2.5f) continue;
    job.wildId = 0;
    leg(game, job, GatherPhase::ToTarget, job.legToX, job.legToZ, centreX, centreZ, t + 1.5, -1, -1);
    return;
  }
  job.phase = GatherPhase::Waiting;
  job.waitReason = static_cast<uint8_t>(Result::nothing);
  job.waitUntil = t + 10;
}

bool stalk(Game& game, Gather& job, double now, double t) {
  if (now < t) return false;
  arrive(job);
  if (job.stopping) {
    goHome(game, job, t);
    return true;
  }
  if (job.phase == GatherPhase::ToTarget) {
    if (const Wild* animal = game.wildById(job.wildId)) {
      shoot(game, job, *animal, t);
      return true;
    }
  }
  if (const Wild* next = nearestFreeWild(game, job, job.legToX, job.legToZ)) {
    const Wild animal = *next;
    huntTarget(game, job, animal, t);
  } else {
    wander(game, job, t);
  }
  return true;
}

// ---- Shots done ----

Wild* wildOf(Game& game, int id) {
  if (id == 0) return nullptr;
  for (Wild& animal : game.wilds)
    if (animal.id == id) return &animal;
  return nullptr;
}

void flee(Game& game, Gather& job, Wild& animal, double t) {
  job.fleeing = 0;
  job.flights += 1;
  float spotX = 0, spotZ = 0;
  if (fleeSpot(game, animal.x, animal.z, job.legToX, job.legToZ, &spotX, &spotZ)) {
    animal.moveFromX = animal.x;
    animal.moveFromZ = animal.z;
    animal.moveAt = t;
    animal.x = spotX;
    animal.z = spotZ;
  }
  arrive(job);
  const Wild chased = animal;
  huntTarget(game, job, chased, t + 0.5);
}

void kill(Game& game, Gather& job, const Wild& animal) {
  const int hunter = isHunter(game, job.villagerId) ? 1 : 0;
  const WildDef& row = wildDef(animal.kind);
  job.carryItem2 = Item::hide;
  if (animal.kind == WildKind::Wolf) {
    // A wolf is hunted for safety; only its hide is worth anything.
    job.carryItem = Item::hide;
    job.carryCount = 1;
    job.carryCount2 = 0;
  } else {
    job.carryItem = Item::game;
    job.carryCount = hunter + row.meat + jobCarryBonus(game, job.villagerId);
    job.carryCount2 = 1;
  }
  job.carryCount += villagerLoot(game, job.villagerId);
  const int id = animal.id;
  std::erase_if(game.wilds, [id](const Wild& other) { return other.id == id; });
  countStat(game, Stat::Hunted);
  addXp(game, row.meat + 2);
  villagerGainXp(game, job.villagerId, hunter + 1);
}

bool shotsDone(Game& game, Gather& job, double now) {
  if (now < job.workEnd) return false;
  const double t = job.workEnd;
  Wild* animal = wildOf(game, job.wildId);
  if (job.fleeing && animal != nullptr) {
    flee(game, job, *animal, t);
    return true;
  }
  job.fleeing = 0;
  job.flights = 0;
  if (animal != nullptr) {
    const Wild shot = *animal;  // the list entry goes with the kill
    kill(game, job, shot);
  }
  job.wildId = 0;
  arrive(job);
  if (job.carryCount != 0) {
    goToStore(game, job, t);
  } else {
    job.phase = GatherPhase::Waiting;
    job.waitUntil = t + 0.5;
  }
  return true;
}

// ---- Storing ----

bool storeKill(Game& game, Gather& job, double now, double t) {
  if (now < t) return false;
  arrive(job);
  if (game.storageCap() < int64_t{game.storageUsed()} + job.carryCount + job.carryCount2) {
    job.phase = GatherPhase::Waiting;
    job.waitReason = static_cast<uint8_t>(Result::storage_full);
    job.waitUntil = t + 5;
    return true;
  }
  game.inventory[static_cast<int>(job.carryItem)] += job.carryCount;
  game.inventory[static_cast<int>(job.carryItem2)] += job.carryCount2;
  job.trips += 1;
  job.lastTrip = job.carryCount;
  logStored(game, job);
  job.carryCount2 = 0;
  job.carryCount = 0;
  if (job.stopping) {
    goHome(game, job, t);
  } else if (const Wild* next = nearestFreeWild(game, job, job.legToX, job.legToZ)) {
    const Wild animal = *next;
    huntTarget(game, job, animal, t);
  } else {
    job.phase = GatherPhase::Waiting;
    job.waitReason = static_cast<uint8_t>(Result::nothing);
    job.waitUntil = t + 10;
  }
  return true;
}

}  // namespace

// ---- Move ----

bool huntMove(Game& game, Gather& job, double now) {
  switch (job.phase) {
    case GatherPhase::ToTarget: return stalk(game, job, now, job.legEnd);
    case GatherPhase::Working: return shotsDone(game, job, now);
    case GatherPhase::ToStore: return storeKill(game, job, now, job.legEnd);
    case GatherPhase::Waiting:
      if (job.carryCount > 0 || job.carryCount2 > 0) return storeKill(game, job, now, job.waitUntil);
      return stalk(game, job, now, job.waitUntil);
    default: return false;
  }
}

}  // namespace core
