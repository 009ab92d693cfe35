// The phase step of jobs under way.
//   Shared steps        factors, going home, going to storage, the stored event
//   Common moves        sleeping and waking, falling asleep at night
//   Gathering           to the object, working, storing and looking for the next
//   Carrying            a workshop's goods to storage, waiting for room
//   Visit and removal   stopping, the move loop, removal of jobs home
#include "core/work/phases.h"

#include <algorithm>
#include <string>

#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/work/farmphases.h"
#include "core/work/gatherjobs.h"
#include "core/work/huntphases.h"
#include "core/life/mood.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/rewards/rewards.h"
#include "core/work/routes.h"
#include "core/work/tick.h"
#include "core/economy/villagers.h"
#include "core/rewards/goals.h"

namespace core {

// ---- Shared steps ----

namespace {

bool isCarry(const Gather& job) { return job.carryJob != 0; }
bool isHunt(const Gather& job) { return job.hunt != 0; }
bool isFarm(const Gather& job) { return job.fieldId != 0; }

void waitFor(Gather& job, Result reason, double until) {
  job.phase = GatherPhase::Waiting;
  job.waitReason = static_cast<uint8_t>(reason);
  job.waitUntil = until;
}

// The villager's rest spot, or the leg's end when he has none.
void restSpot(const Game& game, const Gather& job, float* x, float* z) {
  *x = job.legToX;
  *z = job.legToZ;
  if (const Villager* villager = game.villager(job.villagerId)) villagerRest(game, *villager, x, z);
}

}  // namespace

float jobLevelFactor(const Game& game, int villagerId) {
  const Villager* villager = game.villager(villagerId);
  return villager ? villagerWorkFactor(villager->level) : 1.0f;
}

int jobCarryBonus(const Game& game, int villagerId) {
  const Villager* villager = game.villager(villagerId);
  return villager ? villagerCarryBonus(*villager) : 0;
}

void goHome(Game& game, Gather& job, double t) {
  job.targetX = -1;
  job.targetZ = -1;
  float restX = 0, restZ = 0;
  restSpot(game, job, &restX, &restZ);
  leg(game, job, GatherPhase::ToHome, job.legToX, job.legToZ, restX, restZ, t, -1, -1);
}

void goToStore(Game& game, Gather& job, double t) {
  // Storage is counted, not placed: without a store the walk ends where it starts.
  float doorX = job.legToX, doorZ = job.legToZ;
  nearestStore(game, job.legToX, job.legToZ, &doorX, &doorZ);
  leg(game, job, GatherPhase::ToStore, job.legToX, job.legToZ, doorX, doorZ, t, -1, -1);
}

void arrive(Gather& job) {
  job.legFromX = job.legToX;
  job.legFromZ = job.legToZ;
  job.route.clear();
}

void logStored(Game& game, const Gather& job) {
  logEvent(game, "ev.stored",
           joinArgs({vname(game, job.villagerId), std::to_string(job.lastTrip), itemField(job.carryItem)}));
}

// ---- Common moves ----

namespace {

// Aims a gathering job at the next object of its kind (else its group), or
// lets it wait 5 s before looking again.
void gatherNext(Game& game, Gather& job, double t) {
  const Nature* next = findNext(game, job.natureKind, job.legToX, job.legToZ, t);
  if (next == nullptr) {
    waitFor(job, Result::nothing, t + 5);
    return;
  }
  const Nature object = *next;
  goTarget(game, job, object, job.legToX, job.legToZ, t);
}

bool sleepingMove(Game& game, Gather& job, double now) {
  if (job.stopping) {
    job.phase = GatherPhase::ToHome;  // the sleep leg stays the last leg
    return false;
  }
  if (now < job.waitUntil || now < job.legEnd) return false;
  const double t = std::max(job.waitUntil, job.legEnd);
  arrive(job);
  // He stands up at t. Without this a job that goes on waiting would still
  // end its last step in the night and fall straight back asleep, for ever.
  job.legStart = t;
  job.legEnd = t;
  if (job.carryCount > 0) {
    goToStore(game, job, t);
  } else if (isCarry(job)) {
    goHome(game, job, t);
  } else if (isHunt(job)) {
    waitFor(job, Result::nothing, t);
    job.wildId = 0;
  } else if (isFarm(job)) {
    farmWake(game, job, t);
  } else {
    gatherNext(game, job, t);
  }
  return true;
}

// When a waiting job or one that arrived empty-handed at its target falls
// asleep, in *at. Walkers to storage and working jobs finish their step first.
bool asleepAt(const Game& game, const Gather& job, double now, double* at) {
  if (job.stopping || game.dayNight != 1) return false;
  double t = 0;
  if (job.phase == GatherPhase::Waiting) {
    const double end = std::max(job.legEnd, job.workEnd);
    const double night = std::max(end, nightStart(end));
    t = std::min(night, job.waitUntil);
    if (now < t) return false;
  } else if (job.phase == GatherPhase::ToTarget) {
    if (now < job.legEnd || job.carryCount != 0) return false;
    t = job.legEnd;
  } else {
    return false;
  }
  if (t < 0 || !isNightAt(t)) return false;
  *at = t;
  return true;
}

void fallAsleep(Game& game, Gather& job, double t) {
  job.buyingSeed = 0;
  // An errand cut short by the night is given up: in the morning he starts
  // from his bed, not from the well or the field where it stood.
  job.watering = 0;
  arrive(job);
  float bedX = 0, bedZ = 0;
  const Villager* villager = game.villager(job.villagerId);
  const Building* house = villager ? game.building(villager->home) : nullptr;
  if (house != nullptr) doorSpot(*house, 0.5f, 0.1f, &bedX, &bedZ);
  else restSpot(game, job, &bedX, &bedZ);
  leg(game, job, GatherPhase::Sleeping, job.legToX, job.legToZ, bedX, bedZ, t, -1, -1);
  job.waitUntil = wakeTime(t);
}

// ---- Gathering ----

void startWork(Game& game, Gather& job, const Nature& object, double t) {
  const GatherDef* row = gatherDef(object.kind);
  const Villager* villager = game.villager(job.villagerId);
  const bool specialist = row && villager && villager->job == row->job;
  const int bonus = specialist ? 1 : 0;
  const double level = jobLevelFactor(game, job.villagerId);
  const double mood = moodWorkFactor(game);
  job.hits = std::max((row ? row->hits : 2) - bonus, 2);
  job.phase = GatherPhase::Working;
  job.workStart = t + 0.35;
  job.hitSeconds = (specialist ? 0.7 : 0.9) / level / mood;
  job.yieldAt = job.workStart + (job.hits - 1) * job.hitSeconds;
  // A tree takes longer to come down after its last stroke than a rock or a plant.
  job.workEnd = job.yieldAt + (row && row->group == 0 ? 1.6 : 0.8);
  job.yieldCount = (row ? row->qty : 0) + bonus + jobCarryBonus(game, job.villagerId);
  arrive(job);
}

bool gatherToTarget(Game& game, Gather& job, double now) {
  if (now < job.legEnd) return false;
  const double t = job.legEnd;
  const Nature* object = game.natureAt(job.targetX, job.targetZ);
  // What grew in place of the object he set out for is not his target: he
  // would work one thing and carry home the good of another. He lets go of
  // the cell, so the search below may still choose it by its own kind.
  if (object != nullptr && object->kind != job.targetKind) {
    object = nullptr;
    job.targetX = -1;
    job.targetZ = -1;
  }
  if (object != nullptr && !job.stopping) {
    const Nature target = *object;
    startWork(game, job, target, t);
  } else if (job.stopping) {
    goHome(game, job, t);
  } else {
    gatherNext(game, job, t);  // somebody else used it up
  }
  return true;
}

bool gatherWorking(Game& game, Gather& job, double now) {
  if (now < job.workEnd) return false;
  const double t = job.workEnd;
  const int x = job.targetX, z = job.targetZ;
  std::erase_if(game.nature, [x, z](const Nature& object) { return object.x == x && object.y == z; });
  const GatherDef* row = gatherDef(job.targetKind);
  if (row) job.carryItem = row->item;
  job.carryCount = job.yieldCount + villagerLoot(game, job.villagerId);
  addXp(game, job.hits / 3 + 1);
  const Villager* villager = game.villager(job.villagerId);
  const bool specialist = row && villager && villager->job == row->job;
  villagerGainXp(game, job.villagerId, specialist ? 2 : 1);
  job.targetX = -1;
  job.targetZ = -1;
  goToStore(game, job, t);
  return true;
}

bool gatherStoring(Game& game, Gather& job, double now) {
  const double t = job.phase == GatherPhase::ToStore ? job.legEnd : job.waitUntil;
  if (now < t) return false;
  if (job.carryCount >= 1) {
    if (game.storageCap() < int64_t{game.storageUsed()} + job.carryCount) {
      waitFor(job, Result::storage_full, t + 5);
      job.legFromX = job.legToX;
      job.legFromZ = job.legToZ;
      return true;
    }
    game.inventory[static_cast<int>(job.carryItem)] += job.carryCount;
    job.trips += 1;
    job.lastTrip = job.carryCount;
    logStored(game, job);
    countStat(game, Stat::Deliveries);
    job.carryCount = 0;
    luckyFind(game);
  }
  if (job.stopping) {
    goHome(game, job, t);
    return true;
  }
  gatherNext(game, job, t);
  if (job.phase == GatherPhase::Waiting) {
    job.legFromX = job.legToX;
    job.legFromZ = job.legToZ;
  }
  return true;
}

bool gatherMove(Game& game, Gather& job, double now) {
  switch (job.phase) {
    case GatherPhase::ToTarget: return gatherToTarget(game, job, now);
    case GatherPhase::Working: return gatherWorking(game, job, now);
    case GatherPhase::ToStore:
    case GatherPhase::Waiting: return gatherStoring(game, job, now);
    default: return false;
  }
}

// ---- Carrying ----

void storeCarried(Game& game, Gather& job, int count) {
  game.inventory[static_cast<int>(job.carryItem)] += count;
  addXp(game, itemXp(job.carryItem) * count);
  job.carryCount -= count;
}

bool carryMove(Game& game, Gather& job, double now) {
  if (job.phase != GatherPhase::ToStore && job.phase != GatherPhase::Waiting) return false;
  const double t = job.phase == GatherPhase::ToStore ? job.legEnd : job.waitUntil;
  if (now < t) return false;
  arrive(job);
  const int used = game.storageUsed();
  const int capacity = game.storageCap();
  if (capacity < int64_t{used} + job.carryCount) {
    // Whatever fits goes in now; the rest waits for room.
    const int room = capacity - used;
    if (room > 0) storeCarried(game, job, room);
    waitFor(job, Result::storage_full, t + 5);
    return true;
  }
  const int count = job.carryCount;
  storeCarried(game, job, count);
  job.trips += 1;
  job.lastTrip = count;
  logStored(game, job);
  goHome(game, job, t);
  return true;
}

// ---- Visit and removal ----

// One move of a job; false when it has to wait for a later tick.
bool moveJob(Game& game, Gather& job, double now) {
  if (job.phase == GatherPhase::Sleeping) return sleepingMove(game, job, now);
  double asleep = 0;
  if (asleepAt(game, job, now, &asleep)) {
    fallAsleep(game, job, asleep);
    return true;
  }
  if (job.phase == GatherPhase::ToHome) return false;
  if (isCarry(job)) return carryMove(game, job, now);
  if (isHunt(job)) return huntMove(game, job, now);
  if (isFarm(job)) return farmMove(game, job, now);
  return gatherMove(game, job, now);
}

bool huntsFromLodge(const Game& game, const Gather& job, const Villager& villager) {
  if (!isHunt(job)) return false;
  const Building* workplace = game.building(villager.work);
  return workplace != nullptr && workplace->kind == Kind::huntlodge;
}

// A stopped job whose villager holds nothing yet turns home from where he stands.
bool turnsHomeAtOnce(const Gather& job, double now) {
  switch (job.phase) {
    case GatherPhase::ToTarget: return true;
    case GatherPhase::Waiting: return job.carryCount == 0;
    case GatherPhase::Working: return now < job.yieldAt;
    default: return false;
  }
}

void visitJob(Game& game, size_t index, double now) {
  Gather& job = game.gathers[index];
  const Villager* villager = game.villager(job.villagerId);
  if (villager == nullptr) {
    job.phase = GatherPhase::ToHome;  // removed at the end of this tick
    job.legEnd = 0;
    return;
  }
  // A villager who was given a workplace ends his outdoor job; hunters of a
  // lodge hunt from it, and carrying is the workplace's own errand.
  if (villager->work != 0 && !isCarry(job) && !huntsFromLodge(game, job, *villager)) job.stopping = 1;
  if (job.stopping && turnsHomeAtOnce(job, now)) {
    float x = job.legToX, z = job.legToZ, heading = 0;
    bool walking = false;
    job.pose(now, &x, &z, &heading, &walking);
    job.targetX = -1;
    job.targetZ = -1;
    float restX = 0, restZ = 0;
    restSpot(game, job, &restX, &restZ);
    leg(game, job, GatherPhase::ToHome, x, z, restX, restZ, now, -1, -1);
  }
  for (int move = 0; move < kMaxMovesPerTick; ++move)
    if (!moveJob(game, game.gathers[index], now)) break;
}

}  // namespace

void stepGathers(Game& game, double now) {
  for (size_t index = 0; index < game.gathers.size(); ++index) visitJob(game, index, now);
}

void removeArrivedGathers(Game& game, double now) {
  std::erase_if(game.gathers, [now](const Gather& job) {
    return job.phase == GatherPhase::ToHome && job.legEnd <= now;
  });
}

}  // namespace core
