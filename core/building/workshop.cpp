// Sections: auto mode | construction | production.
#include "core/building/workshop.h"

#include <algorithm>
#include <string>

#include "core/building/buildcmds.h"
#include "core/economy/clothes.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/building/production.h"
#include "core/island/queries.h"
#include "core/model/random.h"
#include "core/island/seachart.h"
#include "core/work/tick.h"
#include "core/economy/villagers.h"
#include "core/rewards/goals.h"

namespace core {

namespace {

// Stricter than levelsUp alone: the group must match too. makeGoods uses this to decide who may
// roll for a masterpiece.
bool isWorkshop(Kind kindId) {
  const KindDef* def = kind(kindId);
  return def != nullptr && def->group == 2 && levelsUp(kindId);
}

// ---- Auto mode ----

void cleanAutoRecipes(Building& building) {
  // Keeps the order of the remaining recipes but leaves autoNext alone, which is why runAutoMode
  // folds that index back into the list. After this, every entry has a recipe row of the
  // building's own kind, so runAutoMode can dereference it untested.
  std::vector<int>& list = building.autoRecipes;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&building](int index) {
                              const Recipe* row = recipe(index);
                              return row == nullptr || row->kind != building.kind;
                            }),
             list.end());
}

std::string autoPaidArgs(const Building& building, const Recipe& row, int fee) {
  // Gear is named by slot and metal, because a gear recipe is recognised by its gearSlot and not
  // by its output item.
  const std::string made = row.gearSlot >= 0
                               ? textField("gear." + std::to_string(row.gearSlot) + "." + std::to_string(row.metal))
                               : itemField(row.out);
  return joinArgs({kindField(building.kind), std::to_string(fee), made});
}

// Up to eight passes, each queueing the first of the chosen recipes (from
// autoNext on) that can start; stops at a full queue, a pass with no success
// or the first fee the player cannot pay.
void runAutoMode(Game& game, std::size_t buildingIndex, double now) {
  // The recipe list must not be empty, since its size is used as a divisor; tickAutoMode checks
  // that before calling.
  Building* building = &game.buildings[buildingIndex];
  const int id = building->id;
  // Cleared on each run, so a note left afterwards tells why this run stopped. A full queue leaves
  // it at 0.
  building->autoNote = 0;
  const int entries = static_cast<int>(building->autoRecipes.size());
  for (int pass = 0; pass < kAutoPassesPerTick; ++pass) {
    building = &game.buildings[buildingIndex];
    if (static_cast<int>(building->queue.size()) >= buildingSlots(*building)) return;
    // A saved autoNext may lie outside a list that has shrunk since.
    const int first = ((building->autoNext % entries) + entries) % entries;
    // Keeps the refusal of the entry tried last, which becomes the note if the whole pass queues
    // nothing.
    Result lastFailure = Result::ok;
    bool queued = false;
    for (int step = 0; step < entries && !queued; ++step) {
      building = &game.buildings[buildingIndex];
      const int entry = (first + step) % entries;
      const int recipeIndex = building->autoRecipes[entry];
      const Recipe& row = *recipe(recipeIndex);  // cleaned just before
      const int fee = autoCycleCost(game, row);
      // Checked before enqueue so that no task starts without its fee. Switching autoOn off makes
      // tickAutoMode skip the building, so the news is not repeated every tick. A cheaper recipe
      // later in the list is not tried.
      if (game.coins < fee) {
        building->autoOn = 0;
        building->autoNote = static_cast<uint8_t>(Result::no_coins);
        pushNews(game, {"auto.no_coins", kindField(building->kind)});
        return;
      }
      lastFailure = enqueue(game, id, recipeIndex, now);
      if (lastFailure != Result::ok) continue;
      // Looked up again by index, because enqueue worked on the whole game and not through this
      // pointer.
      building = &game.buildings[buildingIndex];
      // The next pass starts behind the recipe just queued, so recipes take turns: in a list of
      // three, entry 2 is followed by entry 0.
      building->autoNext = (entry + 1) % entries;
      // The fee is taken only once the task is queued. addCoins returns the negative change really
      // made, which ecoBook files as spending.
      const int paid = addCoins(game, -static_cast<int64_t>(fee));
      ecoBook(game, EcoCat::AutoMode, paid, now);
      logEvent(game, "ev.auto_paid", autoPaidArgs(*building, row, fee));
      queued = true;
    }
    if (!queued) {
      game.buildings[buildingIndex].autoNote = static_cast<uint8_t>(lastFailure);
      return;
    }
  }
}

// ---- Production ----

void makeGoods(Game& game, std::size_t buildingIndex, const Recipe& row, int* made) {
  Building& building = game.buildings[buildingIndex];
  // The level bonus is added before the doubling, so a masterpiece doubles it too: 2 from the
  // recipe plus a bonus of 1 gives 3, or 6 as a masterpiece.
  int quantity = row.outQty + (levelsUp(building.kind) ? buildingBonusOut(building) : 0);
  if (isWorkshop(building.kind)) {
    // The roll is 0..99 and wins below the chance, so at level 1, with a chance of 6, the rolls 0
    // to 5 succeed.
    const int roll = static_cast<int>(rnd(game) % 100);
    if (roll < masterChance(building.level)) {
      game.master += 1;
      pushNews(game, {"master.made", joinArgs({itemField(row.out), kindField(building.kind)})});
      quantity *= 2;
    }
  }
  Building& maker = game.buildings[buildingIndex];
  // Each unit becomes one entry in ready. The floor at 0 matters because a negative number cast to
  // size_t would be enormous.
  maker.ready.insert(maker.ready.end(), static_cast<std::size_t>(std::max(quantity, 0)),
                     static_cast<uint8_t>(row.out));
  logEvent(game, "ev.made",
           joinArgs({vname(game, maker.worker), std::to_string(quantity), itemField(row.out), kindField(maker.kind)}));
  *made = quantity;
}

void makeGear(Game& game, const Building& building, const Recipe& row) {
  Rarity low = Rarity::Good;
  Rarity high = Rarity::Good;
  // The result is kept at Good or better, with the upper bound never below the lower. By the craft
  // table, level 3 gives Good to Epic and level 5 gives Fine to Legendary. The piece goes straight
  // to the wardrobe and not into the building's ready list.
  gearCraftRange(std::min(std::max(1, building.level), 5), low, high);
  const Rarity lowest = std::max(Rarity::Good, low);
  const Rarity highest = std::max(lowest, high);
  const Gear piece = rollGear(game, lowest, highest, row.gearSlot, row.metal);
  game.wardrobe.push_back(piece);
  pushNews(game, {"gear.made", joinArgs({std::to_string(static_cast<int>(piece.rarity)), std::to_string(piece.slot),
                                         std::to_string(piece.metal)})});
}

void makeBoat(Game& game, const Recipe& row) {
  Vessel boat;
  boat.id = game.nextVesselId++;
  boat.type = static_cast<VesselType>(row.boat);
  boat.home = game.isleId;
  // The chart has to be there before the home isle is looked up. Start and end are then both set
  // to the home position; if the isle is not found, they keep their defaults.
  ensureChart(game);
  if (const Isle* home = isle(game, game.isleId)) {
    boat.fromX = boat.toX = home->x;
    boat.fromY = boat.toY = home->y;
  }
  boat.state = VesselState::Docked;
  boat.target = -1;
  boat.stormPeriod = -1;
  boat.berthX = -1;
  boat.berthZ = -1;
  boat.berthHeading = 0;
  game.vessels.push_back(boat);
  pushNews(game, {"sea.built", vesselDef(boat.type).key});
}

// The front task of the building is due: its product, then the experience.
void finishFrontTask(Game& game, std::size_t buildingIndex) {
  // Copied, because the entry is erased from the queue further down while its recipe is needed
  // before that.
  const Task task = game.buildings[buildingIndex].queue.front();
  const Recipe* row = recipe(task.recipe);
  int made = 0;
  if (row != nullptr) {
    if (row->boat >= 0) {
      makeBoat(game, *row);
      made = 1;
    } else if (row->gearSlot >= 0) {
      makeGear(game, game.buildings[buildingIndex], *row);
      made = 1;
    } else {
      makeGoods(game, buildingIndex, *row, &made);
    }
  }
  Building& building = game.buildings[buildingIndex];
  // This must happen for unknown recipes as well: the loop in finishProduction ends only because
  // each call removes one task.
  building.queue.erase(building.queue.begin());
  ++building.tasksGone;
  if (row == nullptr) return;  // a task of a recipe that no longer exists just leaves
  // The building gains 1 experience per task whatever the quantity, while the Made statistic
  // counts units: 1 for a boat or a piece of gear, the full quantity for goods.
  if (levelsUp(building.kind)) building.xp += 1;
  countStat(game, Stat::Made, made);
  if (building.worker != 0) villagerGainXp(game, building.worker, 1);
}

}  // namespace

// Level 3 gives 10. From level 48 the chance is at least 100, so every roll of 0..99 succeeds.
int masterChance(int level) { return 2 * std::max(1, level) + 4; }

// ==== Auto mode ====

void tickAutoMode(Game& game, double now) {
  // Runs over all buildings, even those with auto mode off, and must come before runAutoMode,
  // which relies on clean lists.
  for (Building& building : game.buildings) cleanAutoRecipes(building);
  for (std::size_t index = 0; index < game.buildings.size(); ++index) {
    const Building& building = game.buildings[index];
    if (building.autoOn == 1 && !building.autoRecipes.empty()) runAutoMode(game, index, now);
  }
}

// ==== Construction ====

void finishConstruction(Game& game, double now) {
  bool anyFinished = false;
  for (Building& building : game.buildings) {
    // A buildEnd of 0 means nothing is under construction, so finished buildings are passed over
    // on later ticks.
    if (building.buildEnd <= 0 || building.buildEnd > now) continue;
    building.buildEnd = 0;
    logEvent(game, "ev.built", kindField(building.kind));
    const KindDef* def = kind(building.kind);
    // The arrival is only ever brought forward. At time 1000 an arrival due at 1500 moves to 1020,
    // while one due at 1010 stays.
    if (def != nullptr && def->beds > 0 && game.nextArrival > now + kHouseArrivalSeconds)
      game.nextArrival = now + kHouseArrivalSeconds;
    anyFinished = true;
  }
  // Staffing fills every vacancy it can, so once after all the buildings
  // finished here gives the workers that staffing after each one would.
  if (anyFinished) autoAssign(game);
}

// ==== Production ====

void finishProduction(Game& game, double now) {
  // Buildings are handled one after another, each emptied of due tasks before the next, so random
  // draws follow building order and not the order of end times.
  for (std::size_t index = 0; index < game.buildings.size(); ++index) {
    // Every task due by now completes, in queue order, however long the pause.
    while (!game.buildings[index].queue.empty() && game.buildings[index].queue.front().end <= now)
      finishFrontTask(game, index);
  }
}

}  // namespace core
