// Goals: three standing objectives, each a lifetime counter of the island to
// raise by a target from where it stood when the goal was drawn. The counters
// themselves live here too: every rule where a harvest, a delivery, a building
// or a hunt happens reports it with countStat, and goals, daily tasks and
// achievements read the same numbers.
#pragma once

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

int goalCounter(const Game& game, GoalType type);  // the type's lifetime counter; 0 for other values
int goalProgress(const Game& game, int slot);       // max(0, counter - start); 0 for an empty slot

// ---- Commands ----

// Raises a lifetime counter (held at the top of the int range, never wrapping).
void countStat(Game& game, Stat stat, int amount = 1);
// Draws a goal into slot 0..2 (one rnd per attempt, at most 20): a type no other
// slot holds, no hunting below level 4. After 20 refusals the slot keeps its
// type with a fresh target; an empty slot stays empty. The tick calls it for
// every empty slot.
void newGoal(Game& game, int slot);
// Pays a reached goal and draws the next one into its slot: invalid for a slot
// outside 0..2, not_ready for an empty or unfinished one.
Result claimGoal(Game& game, int slot, Reward* out);

}  // namespace core
