// Fire and the fire service: the fire roll, the fire engine's road route and
// runs, the outcome of a fight, repair and fire protection of houses.
#pragma once

#include <vector>

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

int fireChance(const Game& game, const Building& station);  // percent, 5..95
int fireStage(const Building& building, double now);         // 0 not burning, 1..3 growing fire
int fireWeight(const Building& building);                    // 20, 6, 2, 1 by protection level
int fireGuardCost(const Building& building);                 // next protection level; 0 at level 3
int repairCost(const Building& building);
// Breadth-first search over paved ground from the station's ring to the target's
// ring. On success fills `route` (door point first, t = distance in tiles); on
// failure leaves it as it was.
bool fireRoadPath(const Game& game, const Building& station, const Building& target,
                  std::vector<RoutePt>* route);
const Game::FireRun* fireRunFor(const Game& game, int buildingId);  // run whose target it is

// ---- Commands ----

Result buyFireGuard(Game& game, int buildingId, double now);
Result repairBuilding(Game& game, int buildingId, double now);
// The fire roll, dispatch of engines, outcomes and burning down; run first by the health step.
void tickFire(Game& game, double now);

}  // namespace core
