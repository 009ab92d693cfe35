// Read-only questions about the island: footprints and doors, look-ups by
// tile, storage and beds, joy, prices, and the level curves of buildings.
// The members of core::Game that belong here (count, storageCap, beds, joy,
// canPlace, walkable, ...) are declared in core/state.h and defined in
// core/queries.cpp. Nothing here changes the game.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/content.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

// Which building and nature object stand on every tile, built once from a
// game so that placement and walking checks over many tiles need no list
// scans. Answers exactly as the plain Game members do while the game's
// buildings, nature and ground are unchanged; rebuild it after any change.
struct Occupancy {
  std::array<int, kTileCount> firstBuilding{};  // id of the first building covering the tile, 0 none
  std::array<uint8_t, kTileCount> buildingCount{};  // buildings covering the tile, capped at 255
  std::array<int16_t, kTileCount> firstNature{};    // NatureKind of the first object, -1 none
};

// ---- Geometry ----

// Width and depth as placed, swapped for odd rotations; 0 x 0 for an unknown kind.
void footprint(Kind kind, int rot, int* width, int* depth);
bool covers(const Building& building, int x, int y);       // the tile lies in its rotated footprint
// The tile lies in some building's footprint widened by `margin` tiles on every side.
bool nearBuilding(const Game& game, int x, int y, int margin);
// Some tile of the square within `margin` of (x, y), on the grid, has ground the test accepts.
bool groundNear(const Game& game, int x, int y, int margin, bool (*test)(uint8_t ground));
// Sets to 0, in a per-tile array, every tile that groundNear or nearBuilding would find:
// the faster form of asking both for every tile.
void clearNearGroundAndBuildings(const Game& game, uint8_t* tiles, int groundMargin, bool (*test)(uint8_t ground),
                                 int buildingMargin);
// The island point at the building-local spot (u, v): u runs along the front
// edge 0..1, v outwards from the front edge in tiles.
void doorSpot(const Building& building, float u, float v, float* x, float* z);
bool storeDoor(const Game& game, float* x, float* z);  // door of the first warehouse
// Door of the finished warehouse or storage shed nearest to (x, z).
bool nearestStore(const Game& game, float x, float z, float* outX, float* outZ);

// ---- Look-ups ----

// The first job aimed at the tile that is on its way or working, or nullptr.
Gather* gatherAt(Game& game, int x, int y);
const Gather* gatherAt(const Game& game, int x, int y);

// ---- Village ----

bool isChild(const Villager& villager);    // bit 0 of `child`
bool isSick(const Villager& villager);     // a sickness runs (sickUntil set)
bool finished(const Building& building);   // no longer a building site

int buildingBeds(const Building& building);  // beds of one building with its level bonus; 0 for no house
int joyArrivalSeconds(const Game& game);     // seconds between newcomers, 45..150
int joyOrderBonus(const Game& game);         // percent added to order rewards, 0..20

// ---- Prices ----

bool canAfford(const Game& game, const Cost& cost);
Cost zoneCost(const Game& game, int zoneX, int zoneY);  // the next zone; the position does not matter
// A neighbour across one of the zone's four sides is open; diagonals and cells off the 4 x 4 grid never count.
bool zoneAdjacent(const Game& game, int zoneX, int zoneY);
Cost warehouseUpgradeCost(const Game& game);
// The next level of a house or workplace now at `level`: coins a level, two planks and a brick a level.
Cost levelUpCost(int coinsPerLevel, int level);
Cost houseUpgradeCost(const Building& house);
int clearCost(NatureKind kind);  // coins to clear a nature object

// ---- Building levels ----

bool levelsUp(Kind kind);  // animals and workshops except the storage shed and the outfitter
int buildingXpNeeded(int level);
int buildingSlots(const Building& building);
float buildingSpeed(const Building& building);
int buildingBonusOut(const Building& building);  // extra units per run

// ---- Fast placement and walking over an occupancy grid ----

void buildOccupancy(const Game& game, Occupancy* occupancy);
// Same result as game.canPlace for the same arguments.
Result canPlaceOn(const Game& game, const Occupancy& occupancy, Kind kind, int x, int y, int ignoreId,
                  int rot);
// Same result as game.walkable for the same arguments.
bool walkableOn(const Game& game, const Occupancy& occupancy, int x, int y, int targetX, int targetY);

}  // namespace core
