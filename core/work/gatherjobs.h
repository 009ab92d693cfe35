// Villagers' outdoor jobs: starting and stopping gathering, farming and
// hunting, the leg planner every step of a job goes through, and the helpers
// the tick uses to aim a running job at its next target. Core::Gather's
// hitsDone and lastHit are defined here; its pose lives with the routes.
#pragma once

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Where a farmer stands to work the field: (x, z) pulled onto the rim 0.22
// outside its footprint.
void fieldStand(const Building& field, float x, float z, float* outX, float* outZ);
// The nearest ready object of the kind in an open zone that no job holds,
// else the nearest of the same group; nullptr when there is none.
const Nature* findNext(const Game& game, NatureKind kind, float x, float z, double now);
// The nearest animal in an open zone no other hunter is after; wolves count
// at 0.3 times their distance.
const Wild* nearestFreeWild(const Game& game, const Gather& job, float x, float z);
// The next field or orchard to harvest (nearest ripe) or sow; 0 for none.
// Fields still growing lower *earliestRipe (when given) to their ripe time.
int otherFieldWork(const Game& game, const Gather& job, double now, float x, float z, double* earliestRipe);
// Water point of the nearest finished well or water tower, else the centre
// of the nearest shore tile; false when there is neither.
bool waterSource(const Game& game, float x, float z, float* outX, float* outZ);

// ---- Commands ----

// Sends the villager to gather at the first nature object of the tile.
// `start` is where the shell draws him (x, z), or nullptr; a start that is
// not finite or lies off the grid (0..48), like a time validTime refuses, is
// invalid.
Result startGather(Game& game, int villagerId, int x, int z, double now, const float* start);
Result startFarm(Game& game, int villagerId, int buildingId, double now, const float* start);
Result startHunt(Game& game, int villagerId, int wildId, double now, const float* start);
// Marks the villager's job to end; turns him home at once unless he is in
// the middle of a step that yields something.
Result stopGather(Game& game, int villagerId, double now);

// Starts the next leg of a job: sets phase and leg and plans its route at
// the villager's walking speed. Exempt tile -1, -1 unless walking to an object.
void leg(const Game& game, Gather& job, GatherPhase phase, float fromX, float fromZ, float toX, float toZ,
         double t, int exemptX, int exemptZ);
// Aims a gathering job at the object: its work spot on the side facing (fromX, fromZ).
void goTarget(Game& game, Gather& job, const Nature& object, float fromX, float fromZ, double now);
// Aims a hunting job at the animal: a stand 1.4 from it, from the leg's end.
void huntTarget(Game& game, Gather& job, const Wild& animal, double now);
// From the leg's end, to the market for seed when it is unpaid, else to the field.
void goBuySeed(Game& game, Gather& job, const Building& field, double now);
// Moves a farm job to another field, refunding a seed of another crop.
void switchField(Game& game, Gather& job, Building& field, double now);
// Gives back the coins of a paid seed not yet sown (not booked).
void refundSeed(Game& game, Gather& job);

}  // namespace core
