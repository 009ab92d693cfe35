// Farm jobs in the phase step. Every move starts at the time the previous
// step ended (legEnd, workEnd or waitUntil), never at `now`.
//   Helpers          the field, starting work, the harvest's yield
//   At the field     arriving or done waiting: switch, water, wait, harvest, sow
//   Work done        the harvest taken, sowing finished
//   Market and store buying seed, storing the harvest
//   Watering         to the water, drawing it, back, along the rows
//   Move and wake    the dispatch and the morning rule
#include "core/work/farmphases.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/building/fields.h"
#include "core/work/gatherjobs.h"
#include "core/work/phases.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/rewards/rewards.h"
#include "core/work/tick.h"
#include "core/economy/villagers.h"
#include "core/rewards/goals.h"

namespace core {

// ---- Helpers ----

namespace {

bool isPlot(const Building& building) { return building.kind == Kind::field || building.kind == Kind::orchard; }

bool marketStands(const Game& game) {
  for (const Building& building : game.buildings)
    if (building.kind == Kind::market) return true;
  return false;
}

bool isFarmer(const Game& game, int villagerId) {
  const Villager* villager = game.villager(villagerId);
  return villager != nullptr && villager->job == Job::farmer;
}


void walkToField(Game& game, Gather& job, const Building& field, double t) {
  float standX = 0, standZ = 0;
  fieldStand(field, job.legToX, job.legToZ, &standX, &standZ);
  leg(game, job, GatherPhase::ToTarget, job.legToX, job.legToZ, standX, standZ, t, -1, -1);
}

// Harvest and sowing share one rhythm: `hits` strokes `step` apart (sped up
// by the villager's level, not by the mood), the yield after `span` strokes.
void startWork(const Game& game, Gather& job, bool harvesting, int hits, double step, double span, double t) {
  const double level = jobLevelFactor(game, job.villagerId);
  job.phase = GatherPhase::Working;
  job.harvesting = harvesting ? 1 : 0;
  job.hits = hits;
  job.workStart = t + 0.3;
  job.hitSeconds = step / level;
  job.yieldAt = job.workStart + span * job.hitSeconds;
  job.workEnd = job.yieldAt + 0.6;
}

// Another field that is ripe or wants sowing, taken over at t; false when none.
bool switchToOtherField(Game& game, Gather& job, double t, double* earliest) {
  const int other = otherFieldWork(game, job, t, job.legToX, job.legToZ, earliest);
  Building* field = game.building(other);
  if (field == nullptr) return false;
  switchField(game, job, *field, t);
  return true;
}

}  // namespace

const CropDef* marketSeed(const Game& game, Item crop) {
  const CropDef* row = cropFor(crop);
  // The market sells only what the player may grow: wheat instead.
  if (row && game.level < row->level) row = cropFor(Item::wheat);
  return row;
}

bool seedShort(const Game& game, Item crop) {
  const CropDef* row = marketSeed(game, crop);
  return row == nullptr || game.coins < row->seedCost;
}

int farmHarvestYield(const CropDef* row, bool farmer, int carryBonus, double t) {
  const int base = (row ? row->yield : 2) + (farmer ? 1 : 0);
  // std::round rounds halves away from zero, as the harvest rule wants.
  int yield = static_cast<int>(std::round(seasonYieldFactor(t) * static_cast<double>(base + carryBonus)));
  yield = std::max(yield, 1);
  if (festActive(t)) yield *= 2;
  return yield;
}

std::vector<RoutePt> wateringWalk(const Building& field, float x, float z, double t) {
  int width = 0, depth = 0;
  footprint(field.kind, field.rot, &width, &depth);
  // Two rows per tile of depth; a one-tile field still gets two.
  int rows = 2 * depth;
  if (rows < 1 || rows == 2) rows = 2;
  const float left = static_cast<float>(field.x) + 0.2f;
  const float right = static_cast<float>(field.x) + static_cast<float>(width) - 0.2f;
  std::vector<RoutePt> route;
  route.reserve(1 + 2 * static_cast<size_t>(rows));
  route.push_back({x, z, t});
  auto walkTo = [&route](float pointX, float pointZ) {
    const RoutePt& previous = route.back();
    const float dx = pointX - previous.x, dz = pointZ - previous.z;
    const double span = std::sqrt(dx * dx + dz * dz) / kWateringPace;
    route.push_back({pointX, pointZ, previous.t + span});
  };
  for (int row = 0; row < rows; ++row) {
    const float rowZ = static_cast<float>(field.y) +
                       (static_cast<float>(row) + 0.5f) * static_cast<float>(depth) / static_cast<float>(rows);
    if (row % 2 == 0) {
      walkTo(left, rowZ);
      walkTo(right, rowZ);
    } else {
      walkTo(right, rowZ);
      walkTo(left, rowZ);
    }
  }
  return route;
}

// ---- At the field ----

namespace {

void atGrowingField(Game& game, Gather& job, Building& field, double t) {
  double earliest = field.ripeAt;
  if (switchToOtherField(game, job, t, &earliest)) return;
  // A field crop grows faster once watered; a short wait is not worth the walk.
  if (field.kind == Kind::field && field.wateredAt < field.plantedAt && field.ripeAt > t + 25) {
    float waterX = 0, waterZ = 0;
    if (waterSource(game, job.legToX, job.legToZ, &waterX, &waterZ)) {
      job.watering = 1;
      leg(game, job, GatherPhase::ToTarget, job.legToX, job.legToZ, waterX, waterZ, t, -1, -1);
      return;
    }
  }
  // He waits for the crop, for nothing gone wrong: a reason left from an
  // earlier wait (no coins at the market, a full store) would be shown over
  // him should the field lose its crop.
  job.phase = GatherPhase::Waiting;
  job.waitReason = 0;
  job.waitUntil = std::max(t + 1, earliest);
}

void atEmptyField(Game& game, Gather& job, Building& field, double t) {
  if (field.kind == Kind::orchard && field.seedPaid == 0) {
    // An orchard whose trees were cleared is the player's to replant.
    double earliest = t + 10;
    if (!switchToOtherField(game, job, t, &earliest)) goHome(game, job, t);
    return;
  }
  if (job.seedPaid == 0 && marketStands(game)) {
    goBuySeed(game, job, field, t);
    return;
  }
  const int fieldId = field.id;
  const Result planted = plant(game, fieldId, job.crop, t, job.seedPaid != 0);
  const Building* sown = game.building(fieldId);
  if (sown == nullptr || sown->planted == 0) {
    double earliest = t + 10;
    if (switchToOtherField(game, job, t, &earliest)) return;
    job.waitReason = static_cast<uint8_t>(planted);
    job.phase = GatherPhase::Waiting;
    job.waitUntil = t + 10;
    return;
  }
  job.seedPaid = 0;
  startWork(game, job, false, 2, 0.8, 1, t);
}

bool atField(Game& game, Gather& job, double now, double t) {
  if (now < t) return false;
  arrive(job);
  Building* field = game.building(job.fieldId);
  if (field == nullptr || !isPlot(*field) || job.stopping) {
    goHome(game, job, t);
  } else if (field->planted != 0 && t < field->ripeAt) {
    atGrowingField(game, job, *field, t);
  } else if (field->planted != 0) {
    startWork(game, job, true, 3, 0.7, 2, t);
  } else {
    atEmptyField(game, job, *field, t);
  }
  return true;
}

// ---- Work done ----

void takeHarvest(Game& game, Gather& job, Building& field, double t) {
  job.crop = field.crop;
  job.carryItem = field.crop;
  const CropDef* row = cropFor(field.crop);
  const bool farmer = isFarmer(game, job.villagerId);
  const int yield = farmHarvestYield(row, farmer, jobCarryBonus(game, job.villagerId), t);
  job.carryCount = yield + villagerLoot(game, job.villagerId);
  if (field.kind == Kind::orchard && row) {
    // The trees stay and bear again; a field crop is taken up whole.
    field.plantedAt = t;
    field.ripeAt = t + row->growSeconds * seasonGrowFactor(t);
  } else {
    field.planted = 0;
  }
  countStat(game, Stat::Harvests);
  luckyFind(game);
  villagerGainXp(game, job.villagerId, farmer ? 2 : 1);
  const ItemDef* good = item(job.crop);
  addXp(game, good ? good->xp : 0);
  goToStore(game, job, t);
}

bool workDone(Game& game, Gather& job, double now) {
  if (now < job.workEnd) return false;
  const double t = job.workEnd;
  Building* field = game.building(job.fieldId);
  if (field != nullptr && job.harvesting == 1 && field->planted != 0) {
    takeHarvest(game, job, *field, t);
  } else if (field == nullptr) {
    goHome(game, job, t);
  } else {
    job.phase = GatherPhase::Waiting;
    job.waitUntil = t + 0.5;
  }
  return true;
}

// ---- Market and store ----

void buySeed(Game& game, Gather& job, double t) {
  const Building* field = game.building(job.fieldId);
  if (field == nullptr || job.stopping) {
    job.buyingSeed = 0;
    goHome(game, job, t);
    return;
  }
  const CropDef* row = marketSeed(game, job.crop);
  if (row) job.crop = row->item;
  if (seedShort(game, job.crop)) {
    job.phase = GatherPhase::Waiting;
    job.waitReason = static_cast<uint8_t>(Result::no_coins);
    job.waitUntil = t + 10;
    return;
  }
  addCoins(game, -static_cast<int64_t>(row->seedCost));
  ecoBook(game, EcoCat::Seeds, -row->seedCost, t);
  job.buyingSeed = 0;
  job.seedPaid = 1;
  const std::string name = vname(game, job.villagerId);
  if (row->seedCost < 1)
    logEvent(game, "ev.seed_free", joinArgs({name, itemField(job.crop)}));
  else
    logEvent(game, "ev.seed", joinArgs({name, itemField(job.crop), std::to_string(row->seedCost)}));
  walkToField(game, job, *field, t);
}

void storeHarvest(Game& game, Gather& job, double t) {
  if (job.carryCount > 0) {
    if (game.storageCap() < int64_t{game.storageUsed()} + job.carryCount) {
      job.phase = GatherPhase::Waiting;
      job.waitReason = static_cast<uint8_t>(Result::storage_full);
      job.waitUntil = t + 5;
      return;
    }
    game.inventory[static_cast<int>(job.carryItem)] += job.carryCount;
    job.trips += 1;
    job.lastTrip = job.carryCount;
    logStored(game, job);
    job.carryCount = 0;
  }
  const Building* field = game.building(job.fieldId);
  if (field == nullptr || job.stopping) goHome(game, job, t);
  else if (field->planted != 0) walkToField(game, job, *field, t);
  else goBuySeed(game, job, *field, t);
}

bool atMarketOrStore(Game& game, Gather& job, double now, double t) {
  if (now < t) return false;
  arrive(job);
  if (job.buyingSeed == 1) buySeed(game, job, t);
  else storeHarvest(game, job, t);
  return true;
}

// ---- Watering ----

bool wateringMove(Game& game, Gather& job, double now) {
  const double t = job.phase == GatherPhase::Working ? job.workEnd : job.legEnd;
  if (now < t) return false;
  job.legFromX = job.legToX;
  job.legFromZ = job.legToZ;
  Building* field = game.building(job.fieldId);
  if (field != nullptr && field->planted != 0 && !job.stopping && field->ripeAt > t) {
    if (job.watering == 1) {
      job.route.clear();
      job.watering = 2;
      job.phase = GatherPhase::Working;
      job.harvesting = 0;
      job.hits = 1;
      job.workStart = t + 0.2;
      job.yieldAt = t + 0.2;
      job.workEnd = t + 2.0;
      return true;
    }
    if (job.watering == 2) {
      job.watering = 3;
      walkToField(game, job, *field, t);
      return true;
    }
    if (job.watering == 3) {
      // Along the rows by hand: the planner's paths would leave the field.
      job.route = wateringWalk(*field, job.legToX, job.legToZ, t);
      job.phase = GatherPhase::ToTarget;
      job.legStart = t;
      job.legEnd = job.route.back().t;
      job.legToX = job.route.back().x;
      job.legToZ = job.route.back().z;
      job.watering = 4;
      return true;
    }
    if (field->wateredAt < field->plantedAt) {
      // Watering once per sowing cuts the rest of the growing time by a fifth.
      if (field->ripeAt > t) field->ripeAt -= 0.2 * (field->ripeAt - t);
      field->wateredAt = t;
      logEvent(game, "ev.watered", vname(game, job.villagerId));
    }
  }
  job.watering = 0;
  job.route.clear();
  job.phase = GatherPhase::Waiting;
  job.waitUntil = t + 0.3;
  return true;
}

}  // namespace

// ---- Move and wake ----

bool farmMove(Game& game, Gather& job, double now) {
  if (job.watering != 0) return wateringMove(game, job, now);
  switch (job.phase) {
    case GatherPhase::ToTarget: return atField(game, job, now, job.legEnd);
    case GatherPhase::Working: return workDone(game, job, now);
    case GatherPhase::ToStore: return atMarketOrStore(game, job, now, job.legEnd);
    case GatherPhase::Waiting:
      if (now < job.waitUntil) return false;
      // The wait is over and its reason with it: the next step gives a new
      // one if he must wait again. Kept, a wait for coins would still show
      // over him after he bought seed, should frost later take his sowing.
      job.waitReason = 0;
      if (job.carryCount > 0 || job.buyingSeed == 1) return atMarketOrStore(game, job, now, job.waitUntil);
      return atField(game, job, now, job.waitUntil);
    default: return false;
  }
}

void farmCropLost(Game& game, int fieldId, double t) {
  for (Gather& job : game.gathers) {
    if (job.fieldId != fieldId || job.phase != GatherPhase::Waiting) continue;
    // Those waiting at the market or the store have other business first.
    if (job.carryCount > 0 || job.buyingSeed == 1) continue;
    // Not before his wait began, so that his steps still follow one another.
    const double back = std::max({t, job.legEnd, job.workEnd});
    if (back < job.waitUntil) job.waitUntil = back;
  }
}

void farmWake(Game& game, Gather& job, double t) {
  // Whatever he waited for when night fell, the morning begins afresh.
  job.waitReason = 0;
  const Building* field = game.building(job.fieldId);
  if (field == nullptr) goHome(game, job, t);
  else if (field->planted != 0) walkToField(game, job, *field, t);
  else goBuySeed(game, job, *field, t);
}

}  // namespace core
