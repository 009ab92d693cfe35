// The moves of farm jobs in the tick's phase step: seed, sowing, watering,
// harvest and carrying the harvest home.
#pragma once

#include <vector>

#include "core/model/content.h"
#include "core/model/records.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr double kWateringPace = 0.55;  // tiles per second along the rows

// ---- Queries ----

// The crop whose seed the market sells for `crop`: wheat's while the player's
// level is below the crop's; nullptr when `crop` is no crop.
const CropDef* marketSeed(const Game& game, Item crop);
// True when the coins do not cover that seed (or there is none to buy).
bool seedShort(const Game& game, Item crop);

// Units a harvest brings in before the Loot roll: the crop's yield (2 without
// a row), +1 for a farmer, + carry bonus, times the season's yield factor at
// t, rounded half away from zero, at least 1; doubled in the harvest festival.
int farmHarvestYield(const CropDef* row, bool farmer, int carryBonus, double t);
// The walk along the field's rows from (x, z) at t: the start point, then
// two points per row, timed at the watering pace.
std::vector<RoutePt> wateringWalk(const Building& field, float x, float z, double t);

// ---- Commands ----

// One move of a farm job after the common moves; true when it moved and the
// job's loop goes on, false when it waits for a later tick.
bool farmMove(Game& game, Gather& job, double now);
// The field lost its crop at t (frost, drought): whoever waits beside it for
// the harvest goes back to work on it at t, not when the crop would have ripened.
void farmCropLost(Game& game, int fieldId, double t);
// The farm job's next step when its villager wakes up at t.
void farmWake(Game& game, Gather& job, double t);

}  // namespace core
