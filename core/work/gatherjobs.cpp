// Gather jobs.
//   Helpers        readiness, open zones, who holds what
//   Taking over    replacing a villager's running job
//   Starts         startGather, startFarm, startHunt
//   Stopping       stopGather
//   Legs           leg, goTarget, huntTarget, goBuySeed, switchField, refundSeed
//   Targets        fieldStand, findNext, nearestFreeWild, otherFieldWork, waterSource
//   Work hits      Gather::hitsDone, Gather::lastHit
#include "core/work/gatherjobs.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/model/content.h"
#include "core/economy/economy.h"
#include "core/life/foodgroups.h"
#include "core/island/queries.h"
#include "core/work/routes.h"
#include "core/island/seachart.h"
#include "core/economy/villagers.h"
#include "core/nature/wildkinds.h"
#include "core/model/calendar.h"

namespace core {

// ---- Helpers ----

namespace {



// Not regrowing: no regrowth running, or its time has passed.
bool isReady(const Nature& object, double now) {
  // Both values must be positive for a regrowth to be running; this also keeps a growSeconds of 0
  // out of the division. With bornAt 1000 and growSeconds 600 the object is ready from 1600 on.
  if (!(object.growSeconds > 0 && object.bornAt > 0)) return true;
  return (now - object.bornAt) / object.growSeconds >= 1;
}

// The animal's spot truncated to a tile lies in an open zone.
bool wildInOpenZone(const Game& game, const Wild& animal) {
  // The cast below cuts toward zero, so -0.5 lands on tile 0; hence the lower bound of -1. Written
  // as a negated range, the test also turns away NaN, which must not reach the cast.
  if (!(animal.x > -1.0f && animal.x < static_cast<float>(kGridSize))) return false;
  if (!(animal.z > -1.0f && animal.z < static_cast<float>(kGridSize))) return false;
  return game.zoneOpenAt(static_cast<int>(animal.x), static_cast<int>(animal.z));
}

float distance(float ax, float az, float bx, float bz) {
  const float dx = ax - bx, dz = az - bz;
  return std::sqrt(dx * dx + dz * dz);
}

bool isFarmLand(const Building& building) {
  return building.kind == Kind::field || building.kind == Kind::orchard;
}

// Uses the footprint for the building's rotation: 2 wide and 3 deep at (4, 7) gives (5, 8.5).
void centreOf(const Building& building, float* x, float* z) {
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  *x = static_cast<float>(building.x) + static_cast<float>(width) / 2.0f;
  *z = static_cast<float>(building.y) + static_cast<float>(depth) / 2.0f;
}

// Another villager's job is at the tile on its way there or working.
bool tileTakenByOther(const Game& game, int villagerId, int x, int z) {
  for (const Gather& job : game.gathers) {
    // In other phases the tile is free again, whatever targetX and targetZ still hold, so a second
    // worker can be sent there while the first carries his load away.
    const bool holding = job.phase == GatherPhase::ToTarget || job.phase == GatherPhase::Working;
    if (holding && job.targetX == x && job.targetZ == z && job.villagerId != villagerId) return true;
  }
  return false;
}

// Unlike a tile, a field is held in every phase, since the farmer comes back to it from the market
// and the store. A stopping job gives it up at once, even while he finishes his step.
bool fieldTakenByOther(const Game& game, int villagerId, int fieldId) {
  for (const Gather& job : game.gathers)
    if (job.villagerId != villagerId && job.fieldId == fieldId && !job.stopping) return true;
  return false;
}

// The same rule as for fields: the animal is held throughout the hunt, until the job is stopping.
bool wildTakenByOther(const Game& game, int villagerId, int wildId) {
  for (const Gather& job : game.gathers)
    if (job.villagerId != villagerId && job.hunt == 1 && job.wildId == wildId && !job.stopping) return true;
  return false;
}

void handBack(Game& game, Item item, int count) {
  const int index = static_cast<int>(item);
  if (count > 0 && index < kItemCount) game.inventory[index] += count;
}

}  // namespace

// ---- Taking over ----

namespace {

// A start point the job (and the save) can hold: none, or a finite point on the grid.
bool startOnGrid(const float* start) {
  // No point is valid too: takeOver then finds one. The far edge, kGridSize itself, is accepted.
  if (start == nullptr) return true;
  const auto onGrid = [](float value) { return std::isfinite(value) && value >= 0 && value <= kGridSize; };
  return onGrid(start[0]) && onGrid(start[1]);
}

// Finds where a new job of the villager starts and clears his old one: the
// old job's goods go back to storage (room or not: nothing is lost) and its
// unsown seed is refunded. Returns the old job's trips, 0 without one.
int takeOver(Game& game, const Villager& villager, double now, const float* start, float fallbackX,
             float fallbackZ, float* startX, float* startZ) {
  Gather* old = gatherOf(game, villager.id);
  if (!old) {
    // The caller's point counts only for a villager without a job, and his resting place or else
    // the fallback serves when none is given. With a running job the pose below decides, so that
    // he goes on from where he is now.
    if (start) {
      *startX = start[0];
      *startZ = start[1];
    } else if (!villagerRest(game, villager, startX, startZ)) {
      *startX = fallbackX;
      *startZ = fallbackZ;
    }
    return 0;
  }
  float x = old->legToX, z = old->legToZ, heading = 0;
  bool walking = false;
  old->pose(now, &x, &z, &heading, &walking);
  *startX = x;
  *startZ = z;
  // Goods and seed must be returned before the erase, which destroys the only record of them.
  handBack(game, old->carryItem, old->carryCount);
  handBack(game, old->carryItem2, old->carryCount2);
  refundSeed(game, *old);
  // Copied out because `old` points into the vector that is erased from next. The erase also moves
  // later jobs, so no reference to a Gather may be kept across takeOver.
  const int trips = old->trips;
  const int id = villager.id;
  game.gathers.erase(std::remove_if(game.gathers.begin(), game.gathers.end(),
                                    [id](const Gather& job) { return job.villagerId == id; }),
                     game.gathers.end());
  return trips;
}

// Puts the start into legTo, the place where a villager stands between two legs; huntTarget and
// goBuySeed read their starting point from there. The reference holds only until game.gathers next
// grows or shrinks.
Gather& appendJob(Game& game, int villagerId, float startX, float startZ) {
  Gather job;
  job.villagerId = villagerId;
  job.legToX = startX;
  job.legToZ = startZ;
  game.gathers.push_back(job);
  return game.gathers.back();
}

}  // namespace

// ---- Starts ----

Result startGather(Game& game, int villagerId, int x, int z, double now, const float* start) {
  if (!validTime(now) || !startOnGrid(start)) return Result::invalid;

  const Nature* object = game.natureAt(x, z);
  // In a strike only objects that yield food may be gathered. This comes first, so hungry outranks
  // the other refusals, even for a tile with nothing on it.
  if (game.strike == 1) {
    const GatherDef* def = object ? gatherDef(object->kind) : nullptr;
    if (!def || foodGroup(def->item) < 0) return Result::hungry;
  }
  const Villager* villager = game.villager(villagerId);
  if (!villager || isChild(*villager)) return Result::invalid;
  if (villager->job == Job::farmer) return Result::wrong_job;
  if (isSick(*villager)) return Result::sick;
  if (villagerAtSea(game, villagerId)) return Result::busy;
  if (!object) return Result::invalid;
  const GatherDef* def = gatherDef(object->kind);
  if (!def) return Result::invalid;
  if (!game.zoneOpenAt(x, z)) return Result::locked;
  if (!isReady(*object, now)) return Result::not_ready;
  // Looks at the room as it is now and reserves none; the store may be full by the time he gets
  // back.
  if (int64_t{game.storageUsed()} + def->qty > game.storageCap()) return Result::storage_full;
  if (tileTakenByOther(game, villagerId, x, z)) return Result::taken;

  // A copy, so that the steps below do not depend on a pointer into the game while takeOver
  // changes it.
  const Nature target = *object;
  float startX = 0, startZ = 0;
  // Must follow every check: it ends the villager's running job, and a refused order has to leave
  // that job alone.
  const int trips = takeOver(game, *villager, now, start, static_cast<float>(x + 2), static_cast<float>(z + 2),
                             &startX, &startZ);
  Gather& job = appendJob(game, villagerId, startX, startZ);
  // The trip count goes on from one gather order to the next; startFarm and startHunt ignore what
  // takeOver returns.
  job.trips = trips;
  // Keeps the kind that was ordered. goTarget writes only targetKind, which may differ once
  // findNext has fallen back to another kind of the same group.
  job.natureKind = target.kind;
  goTarget(game, job, target, startX, startZ, now);
  return Result::ok;
}

Result startFarm(Game& game, int villagerId, int buildingId, double now, const float* start) {
  if (!validTime(now) || !startOnGrid(start)) return Result::invalid;

  const Villager* villager = game.villager(villagerId);
  // Any adult may farm, whatever his job, whereas gathering and hunting turn farmers away.
  if (villager && isChild(*villager)) return Result::invalid;
  const Building* field = game.building(buildingId);
  if (!field || !villager || !isFarmLand(*field)) return Result::invalid;
  if (isSick(*villager)) return Result::sick;
  if (villagerAtSea(game, villagerId)) return Result::busy;
  if (fieldTakenByOther(game, villagerId, buildingId)) return Result::taken;

  float startX = 0, startZ = 0;
  takeOver(game, *villager, now, start, static_cast<float>(field->x - 1), static_cast<float>(field->y - 1),
           &startX, &startZ);
  Gather& job = appendJob(game, villagerId, startX, startZ);
  job.fieldId = field->id;
  // The crop last set on the field, which goBuySeed's trip will buy seed for; marketSeed may still
  // replace it with wheat at the market.
  job.crop = field->crop;
  centreOf(*field, &job.lookX, &job.lookZ);
  // A planted field is walked to directly, ripe or not: atField decides on arrival whether to
  // harvest, water or wait. An empty one goes through goBuySeed, which itself heads for the field
  // when there is no market.
  if (field->planted == 1) {
    float standX = 0, standZ = 0;
    fieldStand(*field, startX, startZ, &standX, &standZ);
    leg(game, job, GatherPhase::ToTarget, startX, startZ, standX, standZ, now, -1, -1);
  } else {
    goBuySeed(game, job, *field, now);
  }
  return Result::ok;
}

Result startHunt(Game& game, int villagerId, int wildId, double now, const float* start) {
  if (!validTime(now) || !startOnGrid(start)) return Result::invalid;

  const Villager* villager = game.villager(villagerId);
  if (villager && isChild(*villager)) return Result::invalid;
  const Wild* animal = game.wildById(wildId);
  if (!animal || !villager) return Result::invalid;
  if (villager->job == Job::farmer) return Result::wrong_job;
  if (isSick(*villager)) return Result::sick;
  if (villagerAtSea(game, villagerId)) return Result::busy;
  if (wildTakenByOther(game, villagerId, wildId)) return Result::taken;
  // Asks for room for the meat and one unit more: with 6 meat, 7 units must be free.
  if (int64_t{game.storageUsed()} + wildDef(animal->kind).meat + 1 > game.storageCap()) return Result::storage_full;

  const Wild target = *animal;
  float startX = 0, startZ = 0;
  takeOver(game, *villager, now, start, target.x + 2.0f, target.z + 2.0f, &startX, &startZ);
  Gather& job = appendJob(game, villagerId, startX, startZ);
  job.hunt = 1;
  huntTarget(game, job, target, now);
  return Result::ok;
}

// ---- Stopping ----

Result stopGather(Game& game, int villagerId, double now) {
  if (!validTime(now)) return Result::invalid;

  Gather* job = gatherOf(game, villagerId);
  if (!job) return Result::invalid;
  // Set before anything else is decided: from now on fieldTakenByOther and wildTakenByOther no
  // longer count this job, even if he still has a step to finish.
  job->stopping = 1;
  refundSeed(game, *job);
  // If he is on his way to the market, he now arrives in storeHarvest instead of buySeed, and with
  // nothing to carry and the job stopping he goes home from there.
  job->buyingSeed = 0;
  // Walking out, idling empty-handed or working before the yield: nothing is
  // lost by leaving now. Later in a step the tick lets it finish first.
  const bool leavesNow = job->phase == GatherPhase::ToTarget ||
                         (job->phase == GatherPhase::Waiting && job->carryCount == 0) ||
                         (job->phase == GatherPhase::Working && now < job->yieldAt);
  if (!leavesNow) return Result::ok;
  // No tile has these coordinates, so the one he was heading for is free for others.
  job->targetX = -1;
  job->targetZ = -1;
  // He turns round where he is at this moment, not at the end of the leg he was walking.
  float x = job->legToX, z = job->legToZ, heading = 0;
  bool walking = false;
  job->pose(now, &x, &z, &heading, &walking);
  float restX = x, restZ = z;
  const Villager* villager = game.villager(villagerId);
  // Without a resting place the leg home ends where it starts, so he stops on the spot.
  if (!villager || !villagerRest(game, *villager, &restX, &restZ)) {
    restX = x;
    restZ = z;
  }
  leg(game, *job, GatherPhase::ToHome, x, z, restX, restZ, now, -1, -1);
  return Result::ok;
}

// ---- Legs ----

void leg(const Game& game, Gather& job, GatherPhase phase, float fromX, float fromZ, float toX, float toZ,
         double t, int exemptX, int exemptZ) {
  // Phase, end points, times and route are set together so that they always describe the same
  // walk. The coordinates come in by value, which lets callers pass job.legToX and job.legToZ as
  // the start although both are overwritten here. The time t may lie before the current tick, as
  // farm moves start when the previous step ended.
  job.phase = phase;
  job.legFromX = fromX;
  job.legFromZ = fromZ;
  job.legToX = toX;
  job.legToZ = toZ;
  job.legStart = t;
  const Villager* villager = game.villager(job.villagerId);
  const float speed = villager ? villagerWalkFactor(*villager) : 1.0f;
  job.route = planRoute(game, fromX, fromZ, toX, toZ, t, exemptX, exemptZ, speed);
  // The arrival time is that of the last route point, so planRoute has to return at least one.
  job.legEnd = job.route.back().t;
}

// Setting targetX and targetZ together with the ToTarget phase is what claims the tile against
// other workers.
void goTarget(Game& game, Gather& job, const Nature& object, float fromX, float fromZ, double now) {
  const int cellX = object.x, cellZ = object.y;
  job.targetX = cellX;
  job.targetZ = cellZ;
  job.targetKind = object.kind;
  const float centreX = static_cast<float>(cellX) + 0.5f;
  const float centreZ = static_cast<float>(cellZ) + 0.5f;
  job.lookX = centreX;
  job.lookZ = centreZ;
  // Rocks are wide, plants low: the worker stands off by the object's size.
  const GatherDef* def = gatherDef(object.kind);
  // An object without a gather definition is treated as group 2 and gets the shortest reach.
  const int group = def ? def->group : 2;
  const float reach = group == 0 ? 0.38f : group == 1 ? 0.46f : 0.36f;
  const float dx = fromX - centreX, dz = fromZ - centreZ;
  // The stand lies on the line from the centre toward the walker. For tile (10, 10) reached from
  // (14.5, 10.5) with a reach of 0.46 it is (10.96, 10.5). The lower limit avoids a division by
  // zero when he already stands at the centre.
  const float length = std::max(std::sqrt(dx * dx + dz * dz), 0.001f);
  leg(game, job, GatherPhase::ToTarget, fromX, fromZ, centreX + dx / length * reach, centreZ + dz / length * reach,
      now, cellX, cellZ);
}

// Aims at the place where the animal is now; the leg does not follow it if it moves. The walk
// starts at legTo, so that must already be the hunter's position.
void huntTarget(Game& game, Gather& job, const Wild& animal, double now) {
  job.wildId = animal.id;
  job.wildKind = animal.kind;
  job.lookX = animal.x;
  job.lookZ = animal.z;
  const float fromX = job.legToX, fromZ = job.legToZ;
  const float gap = distance(fromX, fromZ, animal.x, animal.z);
  // Used when he stands practically on the animal and no direction can be worked out: he then
  // moves off along positive x.
  float unitX = 1.0f, unitZ = 0.0f;
  if (!(gap < 0.01f)) {
    unitX = (fromX - animal.x) / gap;
    unitZ = (fromZ - animal.z) / gap;
  }
  // He stops 1.4 tiles short, on his own side: from (5, 3) toward an animal at (10, 3) the unit is
  // -1 and he halts at x = 8.6.
  leg(game, job, GatherPhase::ToTarget, fromX, fromZ, animal.x + 1.4f * unitX, animal.z + 1.4f * unitZ, now, -1,
      -1);
}

// Sends the farmer to the market if he has no paid seed and a market exists, otherwise straight to
// the field. The first market in the list is taken, not the nearest, and one still being built
// counts too.
void goBuySeed(Game& game, Gather& job, const Building& field, double now) {
  const float fromX = job.legToX, fromZ = job.legToZ;
  const Building* market = nullptr;
  for (const Building& building : game.buildings) {
    if (building.kind == Kind::market) {
      market = &building;
      break;
    }
  }
  const KindDef* marketKind = market ? kind(market->kind) : nullptr;
  if (job.seedPaid == 0 && marketKind) {
    // The walk uses the ToStore phase, as carrying a harvest does; on arrival this flag alone
    // tells atMarketOrStore to buy seed instead of storing goods.
    job.buyingSeed = 1;
    // The corner of the market's front, a little in front of it.
    const float width = static_cast<float>(marketKind->w), depth = static_cast<float>(marketKind->h);
    float seedX = 0, seedZ = 0;
    // For a market kind 2 by 2 tiles in size the offset is (-1, 1.45).
    buildingOffset(*market, -width / 2.0f, depth / 2.0f + 0.45f, &seedX, &seedZ);
    leg(game, job, GatherPhase::ToStore, fromX, fromZ, seedX, seedZ, now, -1, -1);
    return;
  }
  float standX = 0, standZ = 0;
  fieldStand(field, fromX, fromZ, &standX, &standZ);
  leg(game, job, GatherPhase::ToTarget, fromX, fromZ, standX, standZ, now, -1, -1);
}

void switchField(Game& game, Gather& job, Building& field, double now) {
  // Must come before job.crop changes, because refundSeed takes the price from job.crop, the crop
  // buySeed charged for. Seed for the same crop is kept and can be sown on the new field.
  if (job.seedPaid == 1 && field.crop != job.crop) refundSeed(game, job);
  job.fieldId = field.id;
  job.crop = field.crop;
  centreOf(field, &job.lookX, &job.lookZ);
  // With seed still in hand goBuySeed skips the market and walks to the field.
  if (field.planted == 0) {
    goBuySeed(game, job, field, now);
    return;
  }
  float standX = 0, standZ = 0;
  fieldStand(field, job.legToX, job.legToZ, &standX, &standZ);
  leg(game, job, GatherPhase::ToTarget, job.legToX, job.legToZ, standX, standZ, now, -1, -1);
}

void refundSeed(Game& game, Gather& job) {
  // The flag makes the refund happen once: after stopGather has paid it, a later takeOver of the
  // same job pays nothing more.
  if (job.seedPaid != 1) return;
  if (const CropDef* crop = cropFor(job.crop)) addCoins(game, crop->seedCost);
  job.seedPaid = 0;
}

// ---- Targets ----

void fieldStand(const Building& field, float x, float z, float* outX, float* outZ) {
  // Finds the point on a rectangle 0.22 tiles outside the field that is nearest to (x, z). For a 2
  // by 2 field at (10, 10) it runs from 9.78 to 12.22, and someone at (5, 11) is sent to (9.78,
  // 11).
  int width = 0, depth = 0;
  footprint(field.kind, field.rot, &width, &depth);
  const float minX = static_cast<float>(field.x) - 0.22f;
  const float maxX = static_cast<float>(field.x) + static_cast<float>(width) + 0.22f;
  const float minZ = static_cast<float>(field.y) - 0.22f;
  const float maxZ = static_cast<float>(field.y) + static_cast<float>(depth) + 0.22f;
  float standX = std::clamp(x, minX, maxX);
  float standZ = std::clamp(z, minZ, maxZ);
  // Only a start inside the rectangle is left unchanged by the clamp; it is pushed out to the
  // nearest side so that nobody stands among the crop. From (10.5, 11.2) in the same field the
  // gaps are 0.72, 1.72, 1.42 and 1.02, so x becomes 9.78. Equal gaps go to the side listed first.
  if (standX > minX && standX < maxX && standZ > minZ && standZ < maxZ) {
    const float sides[4] = {standX - minX, maxX - standX, standZ - minZ, maxZ - standZ};
    int nearest = 0;
    for (int side = 1; side < 4; ++side)
      if (sides[side] < sides[nearest]) nearest = side;
    if (nearest == 0) standX = minX;
    if (nearest == 1) standX = maxX;
    if (nearest == 2) standZ = minZ;
    if (nearest == 3) standZ = maxZ;
  }
  if (outX) *outX = standX;
  if (outZ) *outZ = standZ;
}

const Nature* findNext(const Game& game, NatureKind kind, float x, float z, double now) {
  // One search serves both passes below; only the test on the kind differs. It gives nullptr when
  // nothing fits, and of two equally near objects the earlier in the list.
  auto nearest = [&](const std::function<bool(NatureKind)>& fits) -> const Nature* {
    const Nature* best = nullptr;
    float bestDistance = 0;
    for (const Nature& object : game.nature) {
      if (!fits(object.kind)) continue;
      if (!game.zoneOpenAt(object.x, object.y) || !isReady(object, now)) continue;
      if (gatherAt(game, object.x, object.y)) continue;
      const float gap = distance(static_cast<float>(object.x) + 0.5f, static_cast<float>(object.y) + 0.5f, x, z);
      if (!best || gap < bestDistance) {
        best = &object;
        bestDistance = gap;
      }
    }
    return best;
  };
  // The same kind wins at any distance: one 30 tiles away is chosen before another kind of the
  // same group next door.
  if (const Nature* same = nearest([kind](NatureKind other) { return other == kind; })) return same;
  const GatherDef* def = gatherDef(kind);
  if (!def) return nullptr;
  const int group = def->group;
  return nearest([group](NatureKind other) {
    const GatherDef* otherDef = gatherDef(other);
    return otherDef && otherDef->group == group;
  });
}

const Wild* nearestFreeWild(const Game& game, const Gather& job, float x, float z) {
  const Wild* best = nullptr;
  float bestValue = 0;
  for (const Wild& animal : game.wilds) {
    if (!wildInOpenZone(game, animal)) continue;
    // The hunter's own animal is not ruled out, since only other villagers' jobs are looked at.
    if (wildTakenByOther(game, job.villagerId, animal.id)) continue;
    float value = distance(animal.x, animal.z, x, z);
    // Wolves threaten the village: a hunter goes for one even from afar.
    if (animal.kind == WildKind::Wolf) value *= 0.3f;
    if (!best || value < bestValue) {
      best = &animal;
      bestValue = value;
    }
  }
  return best;
}

int otherFieldWork(const Game& game, const Gather& job, double now, float x, float z, double* earliestRipe) {
  // The limit is six planted fields per farmer: with two farmers, fields are sown while fewer than
  // 12 are planted. It binds neither orchards nor the harvest of ripe fields, and with no farmer
  // no field is offered for sowing.
  const int plantedFields = game.plantedFields();
  const int fieldLimit = 6 * game.farmers();
  // An id of 0 stands for none found, and it is also what the function returns when there is no
  // work.
  int ripeId = 0, sowId = 0;
  float ripeDistance = 0, sowDistance = 0;
  for (const Building& building : game.buildings) {
    if (!isFarmLand(building) || building.id == job.fieldId) continue;
    if (building.buildEnd > 0 || !game.zoneOpenAt(building.x, building.y)) continue;
    if (fieldTakenByOther(game, job.villagerId, building.id)) continue;
    const bool planted = building.planted != 0;
    if (planted && now < building.ripeAt) {
      // Only ever lowers the caller's value, which must therefore be set beforehand.
      // atGrowingField passes its own field's ripening time and so waits for whichever field is
      // ripe first.
      if (earliestRipe) *earliestRipe = std::min(*earliestRipe, building.ripeAt);
      continue;
    }
    // Measured to the point one tile in from the corner, which is the centre of a 2 by 2 plot.
    const float gap =
        distance(static_cast<float>(building.x) + 1.0f, static_cast<float>(building.y) + 1.0f, x, z);
    if (planted) {
      if (ripeId == 0 || gap < ripeDistance) {
        ripeId = building.id;
        ripeDistance = gap;
      }
      continue;
    }
    const CropDef* crop = cropFor(building.crop);
    if (!crop) continue;
    // Fields take only crops that are no trees. Orchards take only trees, and only when the
    // orchard's own seedPaid is set, for one whose trees were cleared is left to the player.
    const bool fits = building.kind == Kind::field ? !crop->tree && plantedFields < fieldLimit
                                                   : crop->tree && building.seedPaid == 1;
    const bool affordable = job.seedPaid != 0 || game.coins >= crop->seedCost;
    if (!fits || game.level < crop->level || !affordable) continue;
    if (sowId == 0 || gap < sowDistance) {
      sowId = building.id;
      sowDistance = gap;
    }
  }
  // A ripe field goes before one to sow, however much farther away it is.
  return ripeId != 0 ? ripeId : sowId;
}

// Finds where a farmer draws water: in front of the nearest finished well or water tower, or
// failing that on the nearest shore. When it returns false, atGrowingField lets him wait for the
// crop without watering.
bool waterSource(const Game& game, float x, float z, float* outX, float* outZ) {
  bool found = false;
  float bestX = 0, bestZ = 0, bestDistance = 0;
  for (const Building& building : game.buildings) {
    if (building.kind != Kind::well && building.kind != Kind::watertower) continue;
    if (building.buildEnd > 0) continue;
    const KindDef* def = kind(building.kind);
    if (!def) continue;
    float pointX = 0, pointZ = 0;
    // The point lies half the building's depth plus 0.35 from its centre line: 0.85 for a depth of
    // 1.
    buildingOffset(building, 0.0f, static_cast<float>(def->h) / 2.0f + 0.35f, &pointX, &pointZ);
    const float gap = distance(pointX, pointZ, x, z);
    if (!found || gap < bestDistance) {
      found = true;
      bestX = pointX;
      bestZ = pointZ;
      bestDistance = gap;
    }
  }
  // The shore is searched only when there is no usable building, so a distant well is preferred to
  // water close by.
  if (!found) {
    auto isWater = [&game](int cellX, int cellZ) {
      return game.ground[cellZ * kGridSize + cellX] == static_cast<uint8_t>(Ground::Water);
    };
    // The outermost tiles are left out so that the four neighbours looked up below always lie
    // within the grid.
    for (int cellZ = 1; cellZ <= kGridSize - 2; ++cellZ) {
      for (int cellX = 1; cellX <= kGridSize - 2; ++cellX) {
        const uint8_t code = game.ground[cellZ * kGridSize + cellX];
        if (code != static_cast<uint8_t>(Ground::Sand) && code != static_cast<uint8_t>(Ground::Grass)) continue;
        // Water must touch one of the four sides; a diagonal contact does not make a tile a shore.
        if (!isWater(cellX - 1, cellZ) && !isWater(cellX + 1, cellZ) && !isWater(cellX, cellZ - 1) &&
            !isWater(cellX, cellZ + 1))
          continue;
        const float centreX = static_cast<float>(cellX) + 0.5f, centreZ = static_cast<float>(cellZ) + 0.5f;
        const float gap = distance(centreX, centreZ, x, z);
        if (!found || gap < bestDistance) {
          found = true;
          bestX = centreX;
          bestZ = centreZ;
          bestDistance = gap;
        }
      }
    }
  }
  if (!found) return false;
  if (outX) *outX = bestX;
  if (outZ) *outZ = bestZ;
  return true;
}

// ---- Work hits ----

int Gather::hitsDone(double t) const {
  // The first stroke falls at workStart itself, hence the + 1 below; the small addition keeps a
  // stroke from being missed through rounding at its exact moment. With workStart 100, hitSeconds
  // 0.7 and 3 hits, the count is 1 at 100, 2 at 100.7, and 3 from 101.4 on.
  if (phase != GatherPhase::Working || t < workStart) return 0;
  // Compared as doubles first: a zero hitSeconds must not reach an int as infinity.
  const double counted = std::floor((t - workStart) / hitSeconds + 1e-6) + 1;
  // Also covers 0 / 0 at workStart with a zero hitSeconds: a comparison with NaN is false, so the
  // full number of hits is returned.
  const int done = counted < static_cast<double>(hits) ? static_cast<int>(counted) : hits;
  return std::max(done, 0);
}

double Gather::lastHit(double t) const {
  const int done = hitsDone(t);
  if (done <= 0) return 0;
  // Counts back from the number of strokes: at 101.0 in the example of hitsDone two are done, so
  // the last fell at 100.7. A result of 0 means that none has fallen yet.
  return workStart + (done - 1) * hitSeconds;
}

}  // namespace core
