// Automatic work of idle villagers and carrying of finished goods.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Not a child, works by himself, healthy and without a running job.
bool availableForWork(const Game& game, const Villager& villager);
// A nature object that is not regrowing at now.
bool natureReady(const Nature& object, double now);

// ---- Commands ----

// Sends idle farmers, then hunters, then gatherers to work; nothing at sleep time.
void sendIdleWorkers(Game& game, double now);
// Lets workshop workers carry finished goods to the nearest store (not at sleep time).
void carryFinishedGoods(Game& game, double now);

}  // namespace core
