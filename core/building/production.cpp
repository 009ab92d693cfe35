// Sections: working time | queueing | cancelling | collecting | auto mode.
#include "core/building/production.h"

#include <algorithm>
#include <string>

#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/economy/market.h"
#include "core/life/mood.h"
#include "core/save/savetext.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/work/tick.h"

namespace core {

namespace {

// The recipe when the index names one of the building's kind, else nullptr.
const Recipe* recipeOf(const Building& building, int recipeIndex) {
  const Recipe* row = recipe(recipeIndex);
  if (row == nullptr || row->kind != building.kind) return nullptr;
  return row;
}

bool buildsBoat(const Recipe& row) { return row.boat >= 0; }
bool makesGear(const Recipe& row) { return row.gearSlot >= 0; }

int stock(const Game& game, Item good) { return game.inventory[static_cast<int>(good)]; }
bool isLocked(const Game& game, Item good) { return game.locked[static_cast<int>(good)] != 0; }

bool inputsInStock(const Game& game, const Recipe& row) {
  for (int slot = 0; slot < row.nIn; ++slot)
    if (stock(game, row.inputs[slot].item) < row.inputs[slot].qty) return false;
  return true;
}

bool inputsUnlocked(const Game& game, const Recipe& row) {
  for (int slot = 0; slot < row.nIn; ++slot)
    if (isLocked(game, row.inputs[slot].item)) return false;
  return true;
}

// Enough of every input and none of them locked; a recipe without inputs always is.
bool recipeReady(const Game& game, const Recipe& row) {
  return inputsInStock(game, row) && inputsUnlocked(game, row);
}

int boatTasks(const std::vector<Building>& buildings) {
  int total = 0;
  for (const Building& building : buildings)
    for (const Task& task : building.queue) {
      const Recipe* row = recipe(task.recipe);
      if (row != nullptr && buildsBoat(*row)) ++total;
    }
  return total;
}

// Boats owned (the fleet belongs to the player, whichever island they lie at)
// plus boat tasks waiting in any queue of any island: a shipyard on an island
// not being played finishes its boats when the player comes back, so its
// queue counts as much as this island's.
int boatsOwnedAndQueued(const Game& game) {
  int total = static_cast<int>(game.vessels.size()) + boatTasks(game.buildings);
  for (const Isle& island : game.isles) {
    if (island.id == game.isleId || island.status != IsleStatus::Settled || island.snapshot.empty()) continue;
    Game other;
    if (decode(island.snapshot, &other)) total += boatTasks(other.buildings);
  }
  return total;
}

// Workshops and animal buildings work faster with their level; the depot and
// the outfitter always work at 1.
float productionSpeed(const Building& building) {
  return levelsUp(building.kind) ? buildingSpeed(building) : 1.0f;
}

std::string outputField(const Recipe& row) {
  if (makesGear(row))
    return textField("gear." + std::to_string(row.gearSlot) + "." + (row.metal != 0 ? "1" : "0"));
  if (buildsBoat(row)) return boatField(vesselDef(static_cast<VesselType>(row.boat)).key);
  return itemField(row.out);
}

void logInputsUsed(Game& game, const Building& building, const Recipe& row) {
  std::string goods;
  for (int slot = 0; slot < row.nIn; ++slot) addGood(goods, row.inputs[slot].item, row.inputs[slot].qty);
  logEvent(game, "ev.used_by",
           joinArgs({vname(game, building.worker), kindField(building.kind), goods, outputField(row)}));
}

bool inAutoList(const Building& building, int recipeIndex) {
  return std::find(building.autoRecipes.begin(), building.autoRecipes.end(), recipeIndex) !=
         building.autoRecipes.end();
}

// The checks the two auto commands share for a recipe they are given.
Result checkAutoRecipe(const Game& game, const Building& building, int recipeIndex) {
  const Recipe* row = recipeOf(building, recipeIndex);
  if (row == nullptr || buildsBoat(*row)) return Result::invalid;
  if (game.level < row->level) return Result::need_level;
  if (building.level < row->tier) return Result::locked;
  return Result::ok;
}

}  // namespace

// ==== Working time ====

double taskSeconds(const Game& game, const Building& building, const Recipe& recipe) {
  const double speed = productionSpeed(building);
  double workerFactor = 1.0;
  if (building.worker != 0)
    if (const Villager* worker = game.villager(building.worker))
      workerFactor = 1.0 + 0.08 * (worker->level - 1);
  return recipe.seconds / (speed * workerFactor) / static_cast<double>(moodWorkFactor(game));
}

// ==== Queueing ====

Result enqueue(Game& game, int buildingId, int recipeIndex, double now) {
  if (!validTime(now)) return Result::invalid;

  Building* building = game.building(buildingId);
  if (building == nullptr) return Result::invalid;
  const Recipe* row = recipeOf(*building, recipeIndex);
  if (row == nullptr) return Result::invalid;
  if (building->buildEnd > 0) return Result::not_ready;
  if (game.level < row->level) return Result::need_level;
  if (building->level < row->tier) return Result::locked;
  if (buildsBoat(*row) && boatsOwnedAndQueued(game) >= kMaxBoats) return Result::max_reached;
  const KindDef* def = kind(building->kind);
  if (def != nullptr && def->job != Job::none && building->worker == 0) return Result::need_worker;
  if (static_cast<int>(building->queue.size()) >= buildingSlots(*building) ||
      static_cast<int>(building->ready.size()) > kMaxReadyToQueue)
    return Result::queue_full;
  if (!inputsInStock(game, *row)) return Result::no_material;
  if (!inputsUnlocked(game, *row)) return Result::item_locked;

  for (int slot = 0; slot < row->nIn; ++slot)
    game.inventory[static_cast<int>(row->inputs[slot].item)] -= row->inputs[slot].qty;
  if (row->nIn > 0) logInputsUsed(game, *building, *row);

  Task task;
  task.recipe = recipeIndex;
  task.start = building->queue.empty() ? now : building->queue.back().end;
  task.end = addWorkTime(game, task.start, taskSeconds(game, *building, *row));
  building->queue.push_back(task);
  return Result::ok;
}

// ==== Cancelling ====

Result cancelTask(Game& game, int buildingId, int taskIndex, double now) {
  if (!validTime(now)) return Result::invalid;

  Building* building = game.building(buildingId);
  if (building == nullptr || taskIndex < 0 || taskIndex >= static_cast<int>(building->queue.size()))
    return Result::invalid;
  std::vector<Task>& queue = building->queue;
  queue.erase(queue.begin() + taskIndex);
  ++building->tasksGone;
  for (int index = taskIndex; index < static_cast<int>(queue.size()); ++index) {
    Task& task = queue[index];
    const double oldLength = task.end - task.start;
    if (index > 0) {
      task.start = queue[index - 1].end;
    } else {
      // The new front task was waiting; it starts now unless its time had already come.
      if (now >= task.start) continue;
      task.start = now;
    }
    const Recipe* row = recipe(task.recipe);
    // A task whose recipe is gone keeps its length rather than reading past the table.
    task.end = row != nullptr ? addWorkTime(game, task.start, taskSeconds(game, *building, *row))
                              : task.start + oldLength;
  }
  return Result::ok;
}

// ==== Collecting ====

Result collect(Game& game, int buildingId, int* count) {
  Building* building = game.building(buildingId);
  if (building == nullptr) return Result::invalid;
  if (building->ready.empty()) return Result::nothing;
  // Storage is counted again for every unit: a level reached on the way may
  // bring goods of its chest.
  std::size_t moved = 0;
  while (moved < building->ready.size() && game.storageUsed() < game.storageCap()) {
    const uint8_t unit = game.building(buildingId)->ready[moved];
    ++moved;
    if (unit >= kItemCount) continue;  // a unit naming no good cannot be stored: it is dropped
    game.inventory[unit] += 1;
    if (const ItemDef* def = item(static_cast<Item>(unit))) addXp(game, def->xp);
    building = game.building(buildingId);
  }
  building->ready.erase(building->ready.begin(), building->ready.begin() + static_cast<long>(moved));
  if (count != nullptr) *count = static_cast<int>(moved);
  return moved == 0 ? Result::storage_full : Result::ok;
}

// ==== Auto mode ====

bool autoAllowed(const Recipe& recipe) { return !buildsBoat(recipe); }

int autoCycleCost(const Game& game, const Recipe& recipe) {
  long long value = 0;
  if (makesGear(recipe)) {
    for (int slot = 0; slot < recipe.nIn; ++slot)
      value += static_cast<long long>(recipe.inputs[slot].qty) * marketPrice(game, recipe.inputs[slot].item);
  } else {
    value = static_cast<long long>(marketPrice(game, recipe.out)) * std::max(1, recipe.outQty);
  }
  return static_cast<int>(std::max<long long>(1, (value + 5) / 10));
}

Result setWorkshopAuto(Game& game, int buildingId, int recipeIndex, bool on) {
  Building* building = game.building(buildingId);
  if (building == nullptr) return Result::invalid;
  if (recipeIndex >= 0) {
    const Result check = checkAutoRecipe(game, *building, recipeIndex);
    if (check != Result::ok) return check;
  }
  const bool adding = recipeIndex >= 0 && !inAutoList(*building, recipeIndex);
  const bool emptyAfter = building->autoRecipes.empty() && !adding;
  // Switching on with nothing to make would leave the mode off: say so instead of "done".
  if (on && emptyAfter) return Result::nothing;
  if (adding) building->autoRecipes.push_back(recipeIndex);

  uint8_t value = 0;
  if (on) {
    if (building->autoOn != 1) {
      bool anyReady = false;
      for (int index : building->autoRecipes) {
        const Recipe* row = recipeOf(*building, index);
        if (row != nullptr && recipeReady(game, *row)) {
          anyReady = true;
          break;
        }
      }
      // The recipe just chosen stays in the list, so the player need not choose it again.
      if (!anyReady) return Result::no_material;
    }
    value = 1;
  }
  building->autoOn = value;
  building->autoNote = 0;
  return Result::ok;
}

Result toggleAutoRecipe(Game& game, int buildingId, int recipeIndex) {
  Building* building = game.building(buildingId);
  if (building == nullptr) return Result::invalid;
  const Result check = checkAutoRecipe(game, *building, recipeIndex);
  if (check != Result::ok) return check;
  std::vector<int>& list = building->autoRecipes;
  if (!inAutoList(*building, recipeIndex)) {
    // A locked input counts as missing here: the panel only asks "can it run?".
    if (!recipeReady(game, *recipe(recipeIndex))) return Result::no_material;
    list.push_back(recipeIndex);
    building->autoOn = 1;
  } else {
    list.erase(std::remove(list.begin(), list.end(), recipeIndex), list.end());
    if (list.empty()) building->autoOn = 0;
  }
  building->autoNote = 0;
  return Result::ok;
}

}  // namespace core
