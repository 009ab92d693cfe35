// The commands that shape the island: building a kind or laying a path,
// moving and selling buildings, clearing ruins and nature. Every command
// checks all its arguments before it changes anything; a result other than
// ok leaves the game as it was.
#pragma once

#include <string>

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Construction time in working seconds, 0 for a kind that stands at once.
double buildSeconds(Kind kind);
// The goods of a cost as an "L:" list ("L:plank=3,brick=2"; "L:" without goods).
std::string costList(const Cost& cost);
// Pavilion, lantern arch and statue: only the festival shop unlocks them.
bool isFestKind(Kind kind);
// False only for a festival-shop kind the player has not bought yet.
bool festUnlocked(const Game& game, Kind kind);
// What placing the kind costs now; a field gets dearer with every field standing.
int placePrice(const Game& game, Kind kind);

// ---- Commands ----

// Builds the kind at (x, y), or sets the ground for the path kinds. *outId
// (may be null) receives the new building's id; paths write nothing there.
Result place(Game& game, Kind kind, int x, int y, double now, int* outId, int rotation);
// A negative rotation keeps the current one. Nothing is paid.
Result moveBuilding(Game& game, int id, int x, int y, int rotation);
// Demolishes for half the coin price (a field gives 5), then rehouses and restaffs.
Result sell(Game& game, int id);
// Removes a burnt-out ruin for free, then rehouses and restaffs.
Result clearRuin(Game& game, int id);
// Removes the nature object on the tile for its fee and stores its goods.
Result clearNature(Game& game, int x, int y);
// Gives every vacant workplace the first free adult villager of its job.
void autoAssign(Game& game);

}  // namespace core
