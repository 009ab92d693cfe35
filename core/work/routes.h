// Walking routes over the 48 x 48 grid and where a walker stands on them.
// A route is a list of timed points; the walker goes in straight lines from
// point to point and stands still before the first and after the last.
// Everything here is a pure function of its arguments and the game.
#pragma once

#include <vector>

#include "core/model/records.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Walking speed factor of the ground under a tile; 1.0 for water and off the grid.
float groundSpeed(const Game& game, int x, int z);
// The island point at the offset (a, b) from the building's centre in its own
// frame: a across its front, b towards its front (rotation 0 faces +z).
void buildingOffset(const Building& building, float a, float b, float* x, float* z);

// A* route from (x0, z0) to (x1, z1) leaving at t0; the exempt tile (-1, -1
// none) is the object the walker goes to work on, which must not block him.
// Always two points or more; without a way it is the straight line.
// `expandedCells` (optional) receives the number of tiles the search closed.
std::vector<RoutePt> planRoute(const Game& game, float x0, float z0, float x1, float z1, double t0,
                               int exemptX, int exemptZ, float speed, int* expandedCells = nullptr);
// The same route into `route`, reusing its storage: no allocation once it
// has held a route as long (main thread only).
void planRouteInto(const Game& game, float x0, float z0, float x1, float z1, double t0, int exemptX, int exemptZ,
                   float speed, std::vector<RoutePt>* route);
// The same route found the slow, literal way (list scans for every tile
// tested); kept as the reference the fast planner is tested against.
std::vector<RoutePt> planRoutePlain(const Game& game, float x0, float z0, float x1, float z1, double t0,
                                    int exemptX, int exemptZ, float speed);
// Way points and times of a tile path from start to goal (shared by both planners).
std::vector<RoutePt> routeThroughCells(const Game& game, const std::vector<int>& cells, float x0, float z0,
                                       float x1, float z1, double t0, float speed);

// Pose at t along a route. Null outputs are skipped; outputs the rules leave
// alone keep what the caller put in them.
void routePose(const std::vector<RoutePt>& route, double t, float* x, float* z, float* heading,
               bool* walking);

// The idle spot in front of the villager's workplace, else his home; false
// (outputs untouched) when that building does not exist.
bool villagerRest(const Game& game, const Villager& villager, float* x, float* z);

}  // namespace core
