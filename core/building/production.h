// The production queue of animal buildings and workshops: queueing a task
// (its inputs leave storage at once), cancelling one, collecting the finished
// goods, and the player's side of the workshop auto mode, in which a building
// keeps refilling its own queue from a list of chosen recipes for a coin fee
// per task. Finishing tasks and running the auto mode are tick steps
// (core/workshop.h).
#pragma once

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kMaxBoats = 16;        // boats owned and queued together
inline constexpr int kMaxReadyToQueue = 7;  // more finished units waiting block new tasks

// ---- Queries ----

// Working seconds of one task: recipe time over building speed, worker level and mood.
double taskSeconds(const Game& game, const Building& building, const Recipe& recipe);
// Every recipe that builds no boat may run in auto mode.
bool autoAllowed(const Recipe& recipe);
// Coins charged for every automatic task: a tenth of its value, rounded half up, at least 1.
int autoCycleCost(const Game& game, const Recipe& recipe);

// ---- Commands ----

// Queues a task behind the last one and takes its inputs from storage.
Result enqueue(Game& game, int buildingId, int recipeIndex, double now);
// Removes a task (inputs are not given back) and re-times the tasks behind it.
Result cancelTask(Game& game, int buildingId, int taskIndex, double now);
// Moves finished units into storage while there is room; *count (may be null) gets the number moved.
Result collect(Game& game, int buildingId, int* count);
// Adds a recipe to the auto list (negative index: none) and switches the mode.
// Switching on with an empty list is refused with `nothing`; a recipe added
// before a refusal for want of material stays in the list.
Result setWorkshopAuto(Game& game, int buildingId, int recipeIndex, bool on);
// Adds the recipe to the auto list (mode on), or removes it (mode off when the list empties).
Result toggleAutoRecipe(Game& game, int buildingId, int recipeIndex);

}  // namespace core
