// Automatic work of idle villagers and carrying of finished goods.
//   Eligibility   who may be sent, which objects are ready
//   Farmers       the most worthwhile field or orchard
//   Hunters       the nearest animal nobody hunts
//   Gatherers     the nearest ready, free object of the job's group
//   Carrying      a workshop's finished goods to the nearest store
#include "core/work/idlework.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/model/calendar.h"
#include "core/work/gatherjobs.h"
#include "core/island/queries.h"
#include "core/work/routes.h"
#include "core/island/seachart.h"
#include "core/economy/villagers.h"

namespace core {

namespace {

constexpr double kNoScore = 1e9;  // scores at or above this never win


bool hasJob(const Game& game, int villagerId) {
  for (const Gather& job : game.gathers)
    if (job.villagerId == villagerId) return true;
  return false;
}

bool onGrid(int x, int y) { return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize; }

bool fieldTaken(const Game& game, int fieldId) {
  for (const Gather& job : game.gathers)
    if (job.fieldId == fieldId && !job.stopping) return true;
  return false;
}

bool wildHunted(const Game& game, int wildId) {
  for (const Gather& job : game.gathers)
    if (job.hunt == 1 && job.wildId == wildId && !job.stopping) return true;
  return false;
}

// An orchard that lies empty is tended only when its fruit is paid for,
// unlocked and its seed affordable; an empty field is always worth sowing.
bool worthFarming(const Game& game, const Building& building) {
  if (building.planted || building.kind == Kind::field) return true;
  if (!building.seedPaid) return false;
  const CropDef* crop = cropFor(building.crop);
  return crop != nullptr && crop->tree && game.level >= crop->level && game.coins >= crop->seedCost;
}

// ---- Farmers ----

void sendFarmers(Game& game, double now) {
  for (size_t index = 0; index < game.villagers.size(); ++index) {
    const Villager& farmer = game.villagers[index];
    if (farmer.job != Job::farmer || farmer.work != 0 || !availableForWork(game, farmer)) continue;
    float restX = 0, restY = 0;
    if (!villagerRest(game, farmer, &restX, &restY)) continue;
    int best = 0;
    double bestScore = kNoScore;
    for (const Building& building : game.buildings) {
      if (building.kind != Kind::field && building.kind != Kind::orchard) continue;
      if (building.buildEnd > 0 || !onGrid(building.x, building.y) || !game.zoneOpenAt(building.x, building.y))
        continue;
      if (fieldTaken(game, building.id) || !worthFarming(game, building)) continue;
      double score = std::hypot(static_cast<double>(building.x) + 1.0 - restX,
                                static_cast<double>(building.y) + 1.0 - restY);
      // A ripe crop counts as half as far: harvests come before sowing.
      if (building.planted && building.ripeAt <= now) score *= 0.5;
      if (score < bestScore) {
        bestScore = score;
        best = building.id;
      }
    }
    if (best != 0) startFarm(game, farmer.id, best, now, nullptr);
  }
}

// ---- Hunters ----

void sendHunters(Game& game, double now) {
  if (game.wilds.empty()) return;
  for (size_t index = 0; index < game.villagers.size(); ++index) {
    const Villager& hunter = game.villagers[index];
    if (hunter.job != Job::hunter || !availableForWork(game, hunter) || villagerAtSea(game, hunter.id)) continue;
    float start[2] = {0, 0};
    bool handOver = false;
    if (hunter.work != 0) {
      const Building* lodge = game.building(hunter.work);
      if (lodge == nullptr || lodge->kind != Kind::huntlodge || lodge->buildEnd > 0) continue;
      doorSpot(*lodge, 0.5f, 0.3f, &start[0], &start[1]);
      handOver = true;
    } else if (!villagerRest(game, hunter, &start[0], &start[1])) {
      continue;
    }
    int best = 0;
    double bestDistance = kNoScore;
    for (const Wild& animal : game.wilds) {
      if (wildHunted(game, animal.id)) continue;
      const double distance = std::hypot(static_cast<double>(animal.x) - start[0],
                                         static_cast<double>(animal.z) - start[1]);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = animal.id;
      }
    }
    if (best != 0) startHunt(game, hunter.id, best, now, handOver ? start : nullptr);
  }
}

// ---- Gatherers ----

int groupOfJob(Job job) {
  switch (job) {
    case Job::feller: return 0;
    case Job::quarrier: return 1;
    case Job::forager: return 2;
    default: return -1;
  }
}

// Tiles some job walks to or works at. Kept up to date while the pass starts
// new jobs, so the choice equals a scan of the job list for every object.
void markTargets(const Game& game, std::array<uint8_t, kTileCount>* taken) {
  taken->fill(0);
  for (const Gather& job : game.gathers) {
    if (job.phase != GatherPhase::ToTarget && job.phase != GatherPhase::Working) continue;
    if (onGrid(job.targetX, job.targetZ)) (*taken)[job.targetZ * kGridSize + job.targetX] = 1;
  }
}

// Whether storage can take what the smallest gathering of the group brings:
// when it cannot, every start of the group is refused, whatever the target.
bool storageTakesGroup(const Game& game, int group) {
  int smallest = -1;
  for (const GatherDef& row : kGather)
    if (row.group == group && (smallest < 0 || row.qty < smallest)) smallest = row.qty;
  return smallest >= 0 && int64_t{game.storageUsed()} + smallest <= game.storageCap();
}

void sendGatherers(Game& game, double now) {
  std::array<uint8_t, kTileCount> taken;
  markTargets(game, &taken);
  // The objects each group may work, in list order; starting a job changes
  // none of what decides this, so the lists hold for the whole pass.
  std::array<std::vector<const Nature*>, 3> candidates;
  bool listed = false;
  for (size_t index = 0; index < game.villagers.size(); ++index) {
    const Villager& gatherer = game.villagers[index];
    const int group = groupOfJob(gatherer.job);
    if (group < 0 || gatherer.work != 0 || !availableForWork(game, gatherer)) continue;
    if (villagerAtSea(game, gatherer.id)) continue;
    float restX = 0, restY = 0;
    if (!villagerRest(game, gatherer, &restX, &restY)) continue;
    if (!storageTakesGroup(game, group)) continue;
    if (!listed) {
      for (const Nature& object : game.nature) {
        const GatherDef* row = gatherDef(object.kind);
        if (row == nullptr || row->group < 0 || row->group > 2) continue;
        if (!game.zoneOpenAt(object.x, object.y) || !natureReady(object, now)) continue;
        candidates[row->group].push_back(&object);
      }
      listed = true;
    }
    const bool forager = gatherer.job == Job::forager;
    const Nature* best = nullptr;
    double bestScore = kNoScore;
    for (const Nature* object : candidates[group]) {
      if (taken[object->y * kGridSize + object->x]) continue;
      const double dx = static_cast<double>(object->x) + 0.5 - restX;
      const double dy = static_cast<double>(object->y) + 0.5 - restY;
      // Foragers favour berries, the plant that feeds the village.
      const bool favoured = forager && object->kind == NatureKind::berryBush;
      // hypot is never below the larger leg (it rounds faithfully and the
      // leg is representable), so an object whose leg cannot win is passed
      // over without changing the choice.
      double bound = std::max(std::abs(dx), std::abs(dy));
      if (favoured) bound *= 0.6;
      if (!(bound < bestScore)) continue;
      double score = std::hypot(dx, dy);
      if (favoured) score *= 0.6;
      if (score < bestScore) {
        bestScore = score;
        best = object;
      }
    }
    if (best == nullptr) continue;
    const int x = best->x, y = best->y;
    if (startGather(game, gatherer.id, x, y, now, nullptr) == Result::ok) markTargets(game, &taken);
  }
}

}  // namespace

// ---- Eligibility ----

bool availableForWork(const Game& game, const Villager& villager) {
  return !isChild(villager) && villager.autoWork == 1 && villager.sickUntil <= 0 && !hasJob(game, villager.id);
}

bool natureReady(const Nature& object, double now) {
  if (object.growSeconds <= 0 || object.bornAt <= 0) return true;
  return (now - object.bornAt) / object.growSeconds >= 1;
}

// ---- Commands ----

void sendIdleWorkers(Game& game, double now) {
  if (sleepTime(game, now)) return;
  sendFarmers(game, now);
  sendHunters(game, now);
  sendGatherers(game, now);
}

void carryFinishedGoods(Game& game, double now) {
  if (sleepTime(game, now)) return;
  for (size_t index = 0; index < game.buildings.size(); ++index) {
    Building& building = game.buildings[index];
    if (building.ready.empty() || building.worker == 0 || building.kind == Kind::field) continue;
    const Villager* worker = game.villager(building.worker);
    if (worker == nullptr || hasJob(game, worker->id)) continue;
    const uint8_t itemId = building.ready.front();
    if (itemId >= kItemCount) continue;  // no such good: never index storage with it
    const int waiting = static_cast<int>(std::count(building.ready.begin(), building.ready.end(), itemId));
    const int room = game.storageCap() - game.storageUsed();
    const int count = std::min(room, waiting);
    if (count < 1) continue;
    float startX = 0, startZ = 0;
    doorSpot(building, 0.0f, 0.45f, &startX, &startZ);
    float doorX = 0, doorZ = 0;
    if (!nearestStore(game, startX, startZ, &doorX, &doorZ)) continue;

    Gather job;
    job.villagerId = worker->id;
    job.phase = GatherPhase::ToStore;
    job.natureKind = NatureKind::berryBush;
    job.targetX = -1;
    job.targetZ = -1;
    job.targetKind = NatureKind::berryBush;
    job.carryItem = static_cast<Item>(itemId);
    job.carryCount = count;
    job.carryJob = building.id;
    job.hitSeconds = 0.9;
    job.hits = 1;
    job.carryItem2 = Item::hide;
    job.carryCount2 = 0;
    job.legFromX = startX;
    job.legFromZ = startZ;
    job.legToX = doorX;
    job.legToZ = doorZ;
    job.legStart = now;

    // The first `count` units of the item leave; the rest keep their order.
    int left = count;
    size_t kept = 0;
    for (size_t at = 0; at < building.ready.size(); ++at) {
      if (left > 0 && building.ready[at] == itemId) {
        --left;
        continue;
      }
      building.ready[kept++] = building.ready[at];
    }
    building.ready.resize(kept);

    job.route = planRoute(game, startX, startZ, doorX, doorZ, now, -1, -1, villagerWalkFactor(*worker));
    job.legEnd = job.route.empty() ? now : job.route.back().t;
    game.gathers.push_back(std::move(job));
  }
}

}  // namespace core
