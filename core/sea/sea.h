// Boats at sea: fishing with a crew, expeditions that uncover the chart, the
// voyages between islands, storms, and the sea step of the tick.
#pragma once

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Seconds a boat of the type needs between two chart cells: whole cells along
// the straight line (single precision, rounded up) at its speed, at least one minute.
double voyageSeconds(VesselType type, int fromX, int fromY, int toX, int toY);

// ---- Commands ----

Result startFishing(Game& game, int vesselId, double now);
Result recallVessel(Game& game, int vesselId, double now);  // a fishing boat turns home
Result sendExpedition(Game& game, int vesselId, int x, int y, double now);
Result setCrew(Game& game, int vesselId, int villagerId);  // 0 takes the crew off a docked boat
// Starts a voyage from the boat's home cell to chart cell (x, y); at least one minute.
void sail(Game& game, Vessel& boat, Voyage voyage, int x, int y, int target, double now);
// Storm warning and losses, hauls, working hours, arrivals and unloading of every boat.
void tickSea(Game& game, double now);

}  // namespace core
