#include "core/building/fields.h"

#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/rewards/goals.h"

namespace core {

namespace {

bool isPlot(const Building& building) {
  return building.kind == Kind::field || building.kind == Kind::orchard;
}

// The seed a farm job bought on its way for this plot and crop. Only that
// makes a sowing free: the flag alone would let anyone sow for nothing.
bool seedHeld(const Game& game, int plotId, Item crop) {
  for (const Gather& job : game.gathers)
    if (job.fieldId == plotId && job.seedPaid == 1 && job.crop == crop) return true;
  return false;
}

}  // namespace

Result plant(Game& game, int buildingId, Item crop, double now, bool free) {
  if (!validTime(now)) return Result::invalid;

  Building* plot = game.building(buildingId);
  if (!plot || !isPlot(*plot)) return Result::invalid;
  if (plot->planted != 0) return Result::busy;
  const CropDef* row = cropFor(crop);
  if (!row) return Result::invalid;
  const bool orchard = plot->kind == Kind::orchard;
  if (row->tree != orchard) return Result::invalid;
  if (game.level < row->level) return Result::need_level;
  // Each adult farmer keeps six sown fields; orchards look after themselves.
  if (!orchard && game.plantedFields() >= 6 * game.farmers()) return Result::need_farmer;
  const bool paid = free && seedHeld(game, buildingId, crop);
  if (!paid && game.coins < row->seedCost) return Result::no_coins;

  if (!paid) {
    addCoins(game, -static_cast<int64_t>(row->seedCost));
    ecoBook(game, EcoCat::Seeds, -row->seedCost, now);
    plot->seedPaid = 1;
  }
  plot->planted = 1;
  plot->crop = crop;
  plot->plantedAt = now;
  // A young tree takes twice as long to its first fruit as to every later one.
  const double grow = orchard ? 2.0 * row->growSeconds : row->growSeconds;
  plot->ripeAt = now + grow * seasonGrowFactor(now);
  return Result::ok;
}

Result clearField(Game& game, int buildingId) {
  Building* plot = game.building(buildingId);
  if (!plot || !isPlot(*plot)) return Result::invalid;
  if (plot->planted != 1) return Result::nothing;
  logEvent(game, "ev.field_cleared", joinArgs({itemField(plot->crop), kindField(plot->kind)}));
  plot->planted = 0;
  plot->seedPaid = 0;
  plot->plantedAt = 0;
  plot->ripeAt = 0;
  return Result::ok;
}

Result harvest(Game& game, int buildingId, double now) {
  if (!validTime(now)) return Result::invalid;

  Building* plot = game.building(buildingId);
  if (!plot || !isPlot(*plot) || plot->planted != 1) return Result::invalid;
  const int index = static_cast<int>(plot->crop);
  if (index >= kItemCount) return Result::invalid;  // a crop byte no good answers to
  if (now < plot->ripeAt) return Result::not_ready;
  const CropDef* row = cropFor(plot->crop);
  int yield = row ? row->yield : 1;
  if (festActive(now)) yield *= 2;
  if (static_cast<long long>(game.storageUsed()) + yield > game.storageCap()) return Result::storage_full;

  game.inventory[index] += yield;
  const ItemDef* good = item(plot->crop);
  addXp(game, good ? good->xp : 0);
  if (plot->kind == Kind::orchard && row) {
    plot->plantedAt = now;
    plot->ripeAt = now + row->growSeconds * seasonGrowFactor(now);
  } else {
    plot->planted = 0;
  }
  countStat(game, Stat::Harvests);
  return Result::ok;
}

}  // namespace core
