// Other islands: settling, goods and people sent between islands, switching
// the island being played, and what arriving boats do to an island that is
// not being played (through its snapshot).
#pragma once

#include <functional>
#include <vector>

#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

// What founding a colony takes besides the rowing boat's settlers.
inline constexpr int kSettleCoins = 800;
inline constexpr int kSettlePlanks = 20;
inline constexpr int kSettleBricks = 6;

// ---- Commands ----

Result settleIsle(Game& game, int isleId, int vesselId, double now);
Result sendCargo(Game& game, int vesselId, int isleId, const std::vector<Cargo>& lines, double now);
Result sendPassengers(Game& game, int vesselId, int isleId, const std::vector<int>& villagerIds, double now);
// Stores the played island in its snapshot and plays the target; all or nothing.
Result switchIsle(Game& game, int isleId, double now);
// Assigns every island-bound member of `from` to `to`.
void copyIsland(const Game& from, Game& to);
// Runs `work` on the island: the live game for the current one, else a state
// decoded from its snapshot, which is then written back. False when the
// island cannot be reached (not listed, not settled, no or a broken snapshot).
bool withIsle(Game& game, int isleId, const std::function<void(Game&)>& work);
// Puts the boat's passengers on the island with new ids; false when it cannot be reached.
bool landPeople(Game& game, Vessel& boat, int isleId);
// Unloads what fits of the boat's cargo into the island's storage; the rest stays aboard.
bool deliverCargo(Game& game, Vessel& boat, int isleId);
// The arrival at time t of a settling, freight or passenger voyage.
void arriveAtIsle(Game& game, Vessel& boat, double t);
// A voyage that could not be finished turns home with everything still aboard.
void turnHome(Game& game, Vessel& boat, double t);

}  // namespace core
