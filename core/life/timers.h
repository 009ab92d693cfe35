// The tick's small clocked steps: notices, the clothes shop, weather on fields,
// drift crates, daily tasks, the gull, goal and order slots and newcomers.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Commands ----

// Announces a change of season (not the first season a state sees).
void seasonNotice(Game& game, double now);
// Gives the storage-full notice once per filling above 97 %.
void storageFullNotice(Game& game);
// Replaces the outfitter's three offers every four hours.
void restockShop(Game& game, double now);
// Drought and frost on growing fields, per 120-s period, at most 6 periods per call.
void fieldWeather(Game& game, double now);
// Washes drift crates onto the beach, per 900-s period, at most 8 periods per call.
void spawnDrifts(Game& game, double now);
// Empties and redraws the five daily tasks when the real day changes.
void resetDailyTasks(Game& game, double now);
// Starts and ends the gull's flights.
void tickGull(Game& game, double now);
// Fills every empty goal slot, 0 to 2 in order.
void refillGoals(Game& game);
// Lets a newcomer move into a free bed when the time has come.
void tickNewcomers(Game& game, double now);
// Fills every empty order slot whose time has come.
void refillOrders(Game& game, double now);

}  // namespace core
