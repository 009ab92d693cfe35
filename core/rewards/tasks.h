// Daily tasks: five slots of objectives measured against the island's lifetime
// counters; their points open the task chests.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Queries ----

// The lifetime counter a goal or task type measures (types 0..5 the goal types,
// 6 drift crates opened, 7 coins earned in tens); 0 for an unknown type.
int taskCounter(const Game& game, int type);

// ---- Commands ----

// Draws a new task into slot 0..4 (one rnd per attempt, at most 40); other
// slots are ignored.
void newTask(Game& game, int slot);

}  // namespace core
