// The tick's steps over workshops: auto mode, finished construction, finished
// production. Finished goods wait in the building until they are collected or
// carried to storage; these steps never look at storage.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kAutoPassesPerTick = 8;  // auto mode queues at most this many tasks per building and tick
inline constexpr double kHouseArrivalSeconds = 20;  // a new house draws its first newcomer this soon

// ---- Queries ----

int masterChance(int level);  // percent chance of a masterpiece: 2 x max(1, level) + 4

// ---- Commands ----

// Cleans every building's auto recipes, then refills the queues of auto-mode workshops and charges their fee.
void tickAutoMode(Game& game, double now);
// Ends the construction of every building whose time has come and staffs the island.
void finishConstruction(Game& game, double now);
// Completes every queued task that is due, front first, into goods, gear or boats.
void finishProduction(Game& game, double now);

}  // namespace core
