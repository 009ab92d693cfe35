// Daily tasks: five slots of objectives measured against the island's lifetime
// counters, drawn afresh on every UTC day; their points open the task chests.
#pragma once

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

// The lifetime counter a goal or task type measures (types 0..5 the goal types,
// 6 drift crates opened, 7 coins earned in tens); 0 for an unknown type.
int taskCounter(const Game& game, int type);
int taskProgress(const Game& game, int slot);  // max(0, counter - start); 0 for an empty slot
// The slot's target is reached; an empty slot only when its target is 0 or less.
bool taskDone(const Game& game, int slot);

// ---- Commands ----

// Draws a new task into slot 0..4 (one rnd per attempt, at most 40); other
// slots are ignored.
void newTask(Game& game, int slot);
// On a day other than taskDay: empties all five slots, clears the claims, the
// points, the chest marks and the chest round, and draws slots 0..4 in order.
// The tick does this at the first tick of a new day.
void refreshTasks(Game& game, double now);
// Adds a finished task's points (at most 200 in all) and draws the next task
// into its slot: invalid for a slot outside 0..4 or a set from another day,
// not_ready for a claimed or unfinished task.
Result claimTask(Game& game, int slot, double now);

}  // namespace core
