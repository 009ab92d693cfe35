/*
 * Pins down the rules that read a game without changing it: placement, coast access, walking,
 * footprints and doors, look-ups, village totals, prices and level curves. Placement and walking
 * exist twice, as methods that scan the game's lists and as functions on an Occupancy grid filled
 * by buildOccupancy, and the tests ask both and expect the same answer. The grid is built after
 * the last change to the game, since it holds what stood there at that moment. Most tests begin
 * with grassIsland() and alter only the tiles, buildings or zones that their rule depends on.
 */
#include "core/island/queries.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/island/builders.h"
#include "core/model/random.h"

namespace {

using core::Ground;
using core::Kind;
using core::Result;

// Serves here as a buildEnd, where a value other than 0 means the building is still under
// construction. The rules under test take no time, so the exact value has no effect.
constexpr double kNow = 1.7e9;

// Writes straight into the row-by-row tile array without a range check; x and y must lie within 0
// to 47.
void setGround(core::Game& game, int x, int y, Ground ground) {
  game.ground[y * core::kGridSize + x] = static_cast<uint8_t>(ground);
}

// An island of grass from edge to edge with every zone open.
core::Game grassIsland() {
  // A plain core::Game has its zones closed, so without opening them each placement would end as
  // locked.
  core::Game game;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  return game;
}

// Adds without asking canPlace, so tests can overlap buildings or hang them over the edge. Use the
// returned reference at once: the next building added may move the list's elements.
core::Building& place(core::Game& game, Kind kind, int x, int y, int rot = 0) {
  core::Building* building = core::addBuilding(game, kind, x, y);
  building->rot = rot;
  return *building;
}

// Does not look at what is on the tile, so two objects can share one.
void addNature(core::Game& game, int x, int y, core::NatureKind kind) {
  core::Nature object;
  object.x = x;
  object.y = y;
  object.kind = kind;
  game.nature.push_back(object);
}

// ---- Placement ----

struct PlaceCase {
  const char* name;
  // Runs on a fresh grass island before the question is asked, so no case sees the changes of
  // another.
  void (*prepare)(core::Game&);
  Kind kind;
  int x, y, rot;
  // The id of the building being moved, whose own tiles must not block it. Ids start at 1, so 0
  // leaves out no building.
  int ignoreId;
  Result expected;
};

// For cases that need the plain grass island as it is.
void nothing(core::Game&) {}

// A field covers 2 x 2 tiles from its corner, so at (10, 10) it also asks for column 11 and row
// 11. That is why water at (11, 11) blocks it and why column 47 is too far right.
const PlaceCase kPlaceCases[] = {
    {"free grass", nothing, Kind::field, 10, 10, 0, 0, Result::ok},
    {"sand is free ground",
     [](core::Game& g) { setGround(g, 10, 10, Ground::Sand); }, Kind::field, 10, 10, 0, 0, Result::ok},
    {"second column at x 48", nothing, Kind::field, 47, 10, 0, 0, Result::blocked},
    {"second row at y 48", nothing, Kind::field, 10, 47, 0, 0, Result::blocked},
    {"negative corner", nothing, Kind::tree, -1, 5, 0, 0, Result::blocked},
    {"far outside, no wrap-around", nothing, Kind::villa, 2147483647, 2147483647, 0, 0, Result::blocked},
    {"water", [](core::Game& g) { setGround(g, 11, 11, Ground::Water); }, Kind::field, 10, 10, 0, 0,
     Result::blocked},
    {"onto a path", [](core::Game& g) { setGround(g, 10, 11, Ground::Path); }, Kind::field, 10, 10, 0, 0,
     Result::blocked},
    {"nature object", [](core::Game& g) { addNature(g, 11, 10, core::NatureKind::oak); }, Kind::field, 10,
     10, 0, 0, Result::blocked},
    {"overlapping building", [](core::Game& g) { place(g, Kind::cottage, 11, 11); }, Kind::field, 10, 10,
     0, 0, Result::blocked},
    {"closed zone", [](core::Game& g) { g.zoneOpen[0] = 0; }, Kind::field, 5, 5, 0, 0, Result::locked},
    // Row order: the closed zone 1 at (12, 10) comes before the water at (11, 11).
    {"locked tile before water in row order",
     [](core::Game& g) {
       // The answer comes from the first tile that fails, going along each row before the next.
       // When two reasons apply, their position decides which one is reported, and both forms of
       // the rule must agree on it.
       g.zoneOpen[1] = 0;
       setGround(g, 11, 11, Ground::Water);
     },
     Kind::field, 11, 10, 0, 0, Result::locked},
    // ... and the water at (11, 11) comes before the closed zone 4 in row 12.
    {"water before locked tile in row order",
     [](core::Game& g) {
       g.zoneOpen[4] = 0;
       setGround(g, 11, 11, Ground::Water);
     },
     Kind::field, 10, 11, 0, 0, Result::blocked},
    {"road over a path, even with a tree there",
     [](core::Game& g) {
       // A road replaces the path that is there and takes no notice of nature on the tile, while
       // the oak above blocks a field.
       setGround(g, 5, 5, Ground::Path);
       addNature(g, 5, 5, core::NatureKind::pine);
     },
     Kind::road, 5, 5, 0, 0, Result::ok},
    {"tarmac over a road", [](core::Game& g) { setGround(g, 5, 5, Ground::Road); }, Kind::tarroad, 5, 5,
     0, 0, Result::ok},
    {"tarmac over a path", [](core::Game& g) { setGround(g, 5, 5, Ground::Path); }, Kind::tarroad, 5, 5,
     0, 0, Result::ok},
    {"road over tarmac", [](core::Game& g) { setGround(g, 5, 5, Ground::Tarmac); }, Kind::road, 5, 5, 0,
     0, Result::blocked},
    {"road over a road", [](core::Game& g) { setGround(g, 5, 5, Ground::Road); }, Kind::road, 5, 5, 0, 0,
     Result::blocked},
    {"path remover on grass", nothing, Kind::unpath, 5, 5, 0, 0, Result::blocked},
    {"path remover on a path", [](core::Game& g) { setGround(g, 5, 5, Ground::Path); }, Kind::unpath, 5, 5,
     0, 0, Result::ok},
    {"path remover in a closed zone",
     [](core::Game& g) {
       // The tile is a proper path, so the closed zone is the only reason left to refuse.
       setGround(g, 5, 5, Ground::Path);
       g.zoneOpen[0] = 0;
     },
     Kind::unpath, 5, 5, 0, 0, Result::locked},
    {"moving one tile aside over its own old place", [](core::Game& g) { place(g, Kind::cottage, 10, 10); },
     Kind::cottage, 11, 10, 0, 1, Result::ok},
    {"moving onto another building", [](core::Game& g) {
       // The first cottage gets id 1 and is left out; the second, from column 12, still overlaps
       // the new place in columns 11 and 12.
       place(g, Kind::cottage, 10, 10);
       place(g, Kind::cottage, 12, 10);
     },
     Kind::cottage, 11, 10, 0, 1, Result::blocked},
    // A 3 x 2 shipyard turned once is 2 wide and 3 deep: (46, 20) fits, (47, 20) does not.
    {"turned footprint fits at the edge", [](core::Game& g) { setGround(g, 45, 20, Ground::Water); },
     Kind::shipyard, 46, 20, 1, 0, Result::ok},
    {"turned footprint leaves the grid", nothing, Kind::shipyard, 47, 20, 1, 0, Result::blocked},
    {"fishing hut inland", nothing, Kind::fishinghut, 20, 20, 0, 0, Result::need_coast},
    {"fishing hut with water on its ring", [](core::Game& g) { setGround(g, 22, 21, Ground::Water); },
     Kind::fishinghut, 20, 20, 0, 0, Result::ok},
    {"water only on the ring's corner counts", [](core::Game& g) { setGround(g, 19, 19, Ground::Water); },
     Kind::fishinghut, 20, 20, 0, 0, Result::ok},
    {"unknown kind", nothing, static_cast<Kind>(200), 10, 10, 0, 0, Result::invalid},
};

TEST(CanPlace, TableOfCases) {
  for (const PlaceCase& test : kPlaceCases) {
    core::Game game = grassIsland();
    test.prepare(game);
    EXPECT_EQ(game.canPlace(test.kind, test.x, test.y, test.ignoreId, test.rot), test.expected) << test.name;
    // Filled only after prepare has run, otherwise the grid would describe the empty island.
    core::Occupancy occupancy;
    core::buildOccupancy(game, &occupancy);
    EXPECT_EQ(core::canPlaceOn(game, occupancy, test.kind, test.x, test.y, test.ignoreId, test.rot),
              test.expected)
        << test.name << " (occupancy)";
  }
}

TEST(CoastAccess, UsesTheUnrotatedFootprintForATurnedShipyard) {
  core::Game game = grassIsland();
  // The unrotated 3 x 2 ring at (20, 20) spans x 19..23, y 19..22. Water at
  // (23, 21) lies on it; a 2 x 3 ring (x 19..22, y 19..23) would miss it.
  setGround(game, 23, 21, Ground::Water);
  EXPECT_TRUE(game.hasCoastAccess(Kind::shipyard, 20, 20));
  // hasCoastAccess takes no rotation, so the turned shipyard is accepted because of water beside
  // its unturned footprint.
  EXPECT_EQ(game.canPlace(Kind::shipyard, 20, 20, 0, 1), Result::ok);
  core::Game other = grassIsland();
  // (21, 23) lies on the turned 2 x 3 footprint's ring but not on the 3 x 2 one.
  setGround(other, 21, 23, Ground::Water);
  EXPECT_FALSE(other.hasCoastAccess(Kind::shipyard, 20, 20));
  EXPECT_EQ(other.canPlace(Kind::shipyard, 20, 20, 0, 1), Result::need_coast);
}

TEST(CoastAccess, RingOutsideTheGridIsSkippedAndInsideDoesNotCount) {
  core::Game game = grassIsland();
  // The hut's ring lies partly at -1 here. Tiles off the grid must be passed over, neither read
  // nor taken for water.
  EXPECT_FALSE(game.hasCoastAccess(Kind::fishinghut, 0, 0));
  setGround(game, 0, 0, Ground::Water);  // under the hut itself
  EXPECT_FALSE(game.hasCoastAccess(Kind::fishinghut, 0, 0));
  // The hut covers (0, 0) to (1, 1), so (2, 2) is the corner of its ring that lies inside the
  // grid.
  setGround(game, 2, 2, Ground::Water);
  EXPECT_TRUE(game.hasCoastAccess(Kind::fishinghut, 0, 0));
}

// ---- Walking ----

TEST(Walkable, TreesBlockUnlessTheyAreTheTargetAndLowPlantsNever) {
  core::Game game = grassIsland();
  addNature(game, 5, 5, core::NatureKind::oak);
  addNature(game, 6, 5, core::NatureKind::mushrooms);
  addNature(game, 7, 5, core::NatureKind::herbs);
  // The cottage covers columns and rows 10 to 11, so (11, 11) is closed and (12, 10) is the first
  // free tile beside it.
  place(game, Kind::cottage, 10, 10).buildEnd = kNow;  // under construction still blocks
  setGround(game, 3, 3, Ground::Water);
  setGround(game, 4, 4, Ground::Path);
  struct Case {
    // The target lifts the block of nature only: the oak at (5, 5) can be walked to, while the
    // cottage at (10, 10) and the water at (3, 3) stay closed even as targets. In the other cases
    // (0, 0) mostly stands for a target somewhere else.
    int x, y, targetX, targetY;
    bool expected;
  } cases[] = {
      {5, 5, 0, 0, false},   {5, 5, 5, 5, true},    {6, 5, 0, 0, true},     {7, 5, 0, 0, true},
      {10, 10, 10, 10, false}, {11, 11, 0, 0, false}, {12, 10, 0, 0, true}, {3, 3, 3, 3, false},
      {4, 4, 0, 0, true},    {-1, 0, -1, 0, false}, {48, 0, 0, 0, false}, {0, 48, 0, 0, false},
  };
  core::Occupancy occupancy;
  core::buildOccupancy(game, &occupancy);
  for (const Case& test : cases) {
    EXPECT_EQ(game.walkable(test.x, test.y, test.targetX, test.targetY), test.expected)
        << test.x << "," << test.y;
    EXPECT_EQ(core::walkableOn(game, occupancy, test.x, test.y, test.targetX, test.targetY), test.expected)
        << test.x << "," << test.y << " (occupancy)";
  }
}

// ---- The occupancy grid answers as the list scans do ----

// A cluttered island: mixed ground, closed zones, buildings of every size and
// rotation (some overlapping), nature here and there.
core::Game clutteredIsland(uint64_t seed) {
  core::Game game;
  // The random numbers below come from this state, so one seed gives the same clutter each time
  // the same program runs.
  game.rng = seed;
  for (auto& tile : game.ground) tile = static_cast<uint8_t>(core::rnd(game) % 6);
  // A zone is closed when the draw divides by 4, so about three in four are open and locked and
  // free spots both occur.
  for (auto& zone : game.zoneOpen) zone = core::rnd(game) % 4 != 0;
  for (int i = 0; i < 60; ++i) {
    const auto kind = static_cast<Kind>(core::rnd(game) % core::kKindCount);
    // Corners run from -1 to 48, so some buildings hang over the edge or lie outside. C++ does not
    // fix which of the two draws is made first, so another compiler may swap x and y; the
    // comparison holds for either island.
    core::Building& building = place(game, kind, core::rnd(game) % 50 - 1, core::rnd(game) % 50 - 1);
    building.rot = core::rnd(game) % 4;
  }
  // With 300 objects on 2304 tiles some may share a tile or stand on buildings, which tests that
  // both forms treat such tiles alike.
  for (int i = 0; i < 300; ++i)
    addNature(game, core::rnd(game) % 48, core::rnd(game) % 48,
              static_cast<core::NatureKind>(core::rnd(game) % core::kNatureKindCount));
  return game;
}

TEST(Occupancy, SameAnswersAsThePlainRulesEverywhere) {
  for (uint64_t seed : {11ull, 12345ull, 0xDEADBEEFull}) {
    const core::Game game = clutteredIsland(seed);
    core::Occupancy occupancy;
    core::buildOccupancy(game, &occupancy);
    int mismatches = 0;
    int placeable = 0;  // the comparison must also meet spots that are free
    for (int kind = 0; kind < core::kKindCount; ++kind) {
      for (int rot = 0; rot < 4; ++rot) {
        // Goes two tiles beyond the grid on each side, so corners outside it and footprints
        // crossing the edge are compared too.
        for (int y = -2; y < 50; ++y) {
          for (int x = -2; x < 50; ++x) {
            // The remainder keeps the sign of x + y, so it runs from -4 to 6: ids that no building
            // has, 0 for none, and the ids 1 to 6 of the first buildings.
            const int ignoreId = (x + y) % 7;  // sometimes a building's own id
            const Kind asked = static_cast<Kind>(kind);
            const Result plain = game.canPlace(asked, x, y, ignoreId, rot);
            // Counts differences instead of expecting at each spot, so one broken rule gives one
            // message and not thousands.
            if (plain != core::canPlaceOn(game, occupancy, asked, x, y, ignoreId, rot)) ++mismatches;
            if (plain == Result::ok) ++placeable;
          }
        }
      }
    }
    for (int y = -1; y < 49; ++y)
      for (int x = -1; x < 49; ++x)
        for (int target : {0, 1}) {
          // Asks each tile twice, once on the way to (0, 0) and once as the target itself, since
          // the target changes the answer where nature stands.
          const int targetX = target ? x : 0, targetY = target ? y : 0;
          const bool plain = game.walkable(x, y, targetX, targetY);
          if (plain != core::walkableOn(game, occupancy, x, y, targetX, targetY)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0) << "seed " << seed;
    EXPECT_GT(placeable, 100) << "seed " << seed;
  }
}

// ---- Geometry ----

TEST(Footprint, OddRotationsSwapAndUnknownKindsAreEmpty) {
  int width = -1, depth = -1;
  core::footprint(Kind::shipyard, 0, &width, &depth);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(depth, 2);
  core::footprint(Kind::shipyard, 3, &width, &depth);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(depth, 3);
  // An unknown kind must write 0 into both results rather than leave the 2 and 3 of the call
  // before, so a loop over its tiles runs zero times.
  core::footprint(static_cast<Kind>(99), 0, &width, &depth);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(depth, 0);
}

TEST(Covers, TurnedFootprintFromTheCorner) {
  // Turned once, the shipyard covers columns 10 to 11 and rows 20 to 22. The first two checks take
  // opposite corners inside, the others a tile just past the right, lower and left edges.
  core::Building building;
  building.kind = Kind::shipyard;  // 3 x 2
  building.x = 10;
  building.y = 20;
  building.rot = 1;  // 2 wide, 3 deep
  EXPECT_TRUE(core::covers(building, 10, 20));
  EXPECT_TRUE(core::covers(building, 11, 22));
  EXPECT_FALSE(core::covers(building, 12, 20));
  EXPECT_FALSE(core::covers(building, 10, 23));
  EXPECT_FALSE(core::covers(building, 9, 20));
}

TEST(DoorSpot, FrontEdgeMiddleTurnsWithTheBuilding) {
  core::Building building;
  building.kind = Kind::shipyard;  // 3 x 2
  building.x = 10;
  building.y = 20;
  struct Case {
    int rot;
    // u runs along the front edge from 0 to 1 and v is the distance out from it. Unturned, x = 10
    // + 3 * u and z = 22 + v, so u = 0.5 and v = 0.35 give (11.5, 22.35).
    float u, v, x, z;
  } cases[] = {
      {0, 0.5f, 0.0f, 11.5f, 22.0f},  // middle of the edge at y + h
      {0, 0.5f, 0.35f, 11.5f, 22.35f},
      {0, 1.0f, 0.0f, 13.0f, 22.0f},  // u = 1 is the corner at x + w
      {1, 0.5f, 0.0f, 12.0f, 21.5f},  // a quarter turn: the edge at x + W
      {2, 0.5f, 0.0f, 11.5f, 20.0f},  // half a turn: the edge at y
      {3, 0.5f, 0.0f, 10.0f, 21.5f},
      {5, 0.5f, 0.0f, 12.0f, 21.5f},  // rotations wrap round
  };
  for (const Case& test : cases) {
    // Rotation 5 is one full turn and a quarter, so it must give the same door as rotation 1.
    // Turned by a quarter, the building is 2 wide and 3 deep, which puts the door at x = 12 and z
    // = 20 + 1.5.
    building.rot = test.rot;
    float x = 0, z = 0;
    core::doorSpot(building, test.u, test.v, &x, &z);
    EXPECT_FLOAT_EQ(x, test.x) << "rot " << test.rot;
    EXPECT_FLOAT_EQ(z, test.z) << "rot " << test.rot;
  }
}

TEST(Stores, WarehouseDoorAndTheNearestFinishedStore) {
  core::Game game = grassIsland();
  float x = 0, z = 0;
  // Without a warehouse or a shed both look-ups must say so through their result; the coordinates
  // count only after true.
  EXPECT_FALSE(core::storeDoor(game, &x, &z));
  EXPECT_FALSE(core::nearestStore(game, 5, 5, &x, &z));
  place(game, Kind::depot, 30, 30).buildEnd = kNow;  // a shed being built is no store yet
  // The door lies 0.35 in front of the edge at y + 2, in the middle of the width: 10 + 1.5 and 12
  // + 0.35.
  place(game, Kind::warehouse, 10, 10);              // 3 x 2: door (11.5, 12.35)
  place(game, Kind::depot, 20, 10);                  // 2 x 2: door (21, 12.35)
  ASSERT_TRUE(core::storeDoor(game, &x, &z));
  EXPECT_FLOAT_EQ(x, 11.5f);
  EXPECT_FLOAT_EQ(z, 12.35f);
  ASSERT_TRUE(core::nearestStore(game, 22, 12, &x, &z));
  EXPECT_FLOAT_EQ(x, 21.0f);
  ASSERT_TRUE(core::nearestStore(game, 31, 31, &x, &z));  // the shed under construction is skipped
  EXPECT_FLOAT_EQ(x, 21.0f);
  // Halfway between both doors the first one found stays.
  ASSERT_TRUE(core::nearestStore(game, 16.25f, 12.35f, &x, &z));
  EXPECT_FLOAT_EQ(x, 11.5f);
}

// ---- Look-ups ----

TEST(LookUps, FirstBuildingAndNatureOnATileAndOpenZones) {
  core::Game game = grassIsland();
  const core::Building& first = place(game, Kind::field, 4, 4);
  // Copied before the next building is added, because that may move the list and leave the
  // reference behind.
  const int firstId = first.id;
  // The field covers (4, 4) to (5, 5), so this tree shares its last tile. The building added first
  // must be found, not the newest.
  place(game, Kind::tree, 5, 5);
  addNature(game, 8, 8, core::NatureKind::stone);
  addNature(game, 8, 8, core::NatureKind::oak);
  ASSERT_NE(game.buildingAt(5, 5), nullptr);
  EXPECT_EQ(game.buildingAt(5, 5)->id, firstId);
  EXPECT_EQ(game.buildingAt(6, 6), nullptr);
  EXPECT_EQ(game.buildingAt(-1, 4), nullptr);
  ASSERT_NE(game.natureAt(8, 8), nullptr);
  EXPECT_EQ(game.natureAt(8, 8)->kind, core::NatureKind::stone);
  EXPECT_EQ(game.natureAt(9, 8), nullptr);
  game.zoneOpen.fill(0);
  game.zoneOpen[5] = 1;  // zone row 1, column 1: tiles 12..23
  EXPECT_TRUE(game.zoneOpenAt(12, 12));
  EXPECT_TRUE(game.zoneOpenAt(23, 23));
  // The tiles next to the open zone on its right and left, then two places off the grid, which
  // count as closed.
  EXPECT_FALSE(game.zoneOpenAt(24, 12));
  EXPECT_FALSE(game.zoneOpenAt(11, 12));
  EXPECT_FALSE(game.zoneOpenAt(-12, -12));
  EXPECT_FALSE(game.zoneOpenAt(48, 12));
}

TEST(LookUps, GatherAtOnlyWhileOnTheWayOrWorking) {
  core::Game game;
  // First in the list and aimed at the same tile, but already on the way to the store. The search
  // must pass over it and find the second one, not stop at the first match of the coordinates.
  core::Gather carrying;
  carrying.villagerId = 1;
  carrying.phase = core::GatherPhase::ToStore;
  carrying.targetX = 3;
  carrying.targetZ = 4;
  core::Gather working = carrying;
  working.villagerId = 2;
  working.phase = core::GatherPhase::Working;
  game.gathers = {carrying, working};
  ASSERT_NE(core::gatherAt(game, 3, 4), nullptr);
  EXPECT_EQ(core::gatherAt(game, 3, 4)->villagerId, 2);
  // The tile is asked for with x and z swapped, which must not match.
  EXPECT_EQ(core::gatherAt(game, 4, 3), nullptr);
  game.gathers[1].phase = core::GatherPhase::Waiting;
  EXPECT_EQ(core::gatherAt(game, 3, 4), nullptr);
}

// ---- Village ----

TEST(Village, CountsFarmersAndPlantedFields) {
  core::Game game = grassIsland();
  place(game, Kind::field, 0, 0).planted = 1;
  // Counted as a field although it is under construction, but not as a planted one.
  place(game, Kind::field, 2, 0).buildEnd = kNow;
  place(game, Kind::orchard, 4, 0).planted = 1;  // orchards are not fields
  EXPECT_EQ(game.count(Kind::field), 2);
  EXPECT_EQ(game.count(Kind::villa), 0);
  EXPECT_EQ(game.plantedFields(), 1);
  core::addVillager(game, core::Job::farmer);
  // A child with the farmer's job does not count, so one of the two is left.
  core::addVillager(game, core::Job::farmer)->child = 1;
  core::addVillager(game, core::Job::herder);
  EXPECT_EQ(game.farmers(), 1);
}

TEST(Village, StorageCapFromWarehouseAndFinishedSheds) {
  core::Game game = grassIsland();
  // The warehouse gives 250 x level + 250: 500 at level 1 and 1000 at level 3. A finished shed
  // adds 150 x level + 50, so one of level 2 adds 350, which makes the 1350 further down.
  EXPECT_EQ(game.storageCap(), 500);  // warehouse level 1, no shed
  place(game, Kind::depot, 0, 0).level = 2;
  EXPECT_EQ(game.storageCap(), 850);  // + 150 x 2 + 50
  place(game, Kind::depot, 5, 0).buildEnd = kNow;
  EXPECT_EQ(game.storageCap(), 850);  // a shed being built adds nothing
  game.warehouseLevel = 3;
  EXPECT_EQ(game.storageCap(), 1350);
  game.inventory[0] = 7;
  game.inventory[85] = 5;
  // Used space is the sum of all units, 7 + 5, whatever the goods are.
  EXPECT_EQ(game.storageUsed(), 12);
  // Levels from a damaged save: the capacity stops at the top of its range.
  game.warehouseLevel = INT_MAX / 250;
  // 250 x 8589934 is 2147483500, which still fits an int, but the 250 on top does not. The limit
  // must therefore act on the whole sum and not just on the product.
  EXPECT_EQ(game.storageCap(), INT_MAX);
  game.warehouseLevel = INT_MAX;
  EXPECT_EQ(game.storageCap(), INT_MAX);
  game.warehouseLevel = 1;
  place(game, Kind::depot, 10, 0).level = INT_MAX;
  // Here the warehouse is at level 1 again, so the shed's share alone has to reach the limit.
  EXPECT_EQ(game.storageCap(), INT_MAX);
}

TEST(Village, BedsGrowWithTheHouseLevel) {
  struct Case {
    Kind kind;
    int level;
    double buildEnd;
    int beds;
  } cases[] = {
      {Kind::cottage, 1, 0, 2},   {Kind::cottage, 3, 0, 4},   // one more bed per level
      {Kind::villa, 2, 0, 10},    {Kind::villa, 1, 0, 7},     // 7 beds, 3 more per level
      {Kind::townhouse, 2, 0, 6}, {Kind::cottage, 3, kNow, 0},  // under construction: none
      {Kind::bakery, 5, 0, 0},
  };
  for (const Case& test : cases) {
    // A new island for each case, because beds() adds up all houses.
    core::Game game = grassIsland();
    core::Building& house = place(game, test.kind, 0, 0);
    house.level = test.level;
    // Set after the level: the cottage of level 3 has 4 beds when finished and none while it is
    // being built.
    house.buildEnd = test.buildEnd;
    EXPECT_EQ(game.beds(), test.beds) << int(test.kind) << " level " << test.level;
  }
}

TEST(Village, JoyAndWhatItBuys) {
  core::Game game = grassIsland();
  EXPECT_EQ(game.joy(), 0);
  // The wait is 150 seconds less 4 for each point of joy: 4 points give 134, 10 points 110, and 27
  // points would give 42, which the floor lifts to 45.
  EXPECT_EQ(core::joyArrivalSeconds(game), 150);
  EXPECT_EQ(core::joyOrderBonus(game), 0);
  place(game, Kind::cottage, 0, 0).level = 3;   // house joy 1 x level 3
  place(game, Kind::tree, 5, 5).buildEnd = kNow;  // joy 1, counted while still being built
  EXPECT_EQ(game.joy(), 4);
  EXPECT_EQ(core::joyArrivalSeconds(game), 134);
  // Six trees of joy 1 on top of the 4 points so far make 10, a round number for the bonus below.
  for (int i = 0; i < 6; ++i) place(game, Kind::tree, 10 + i, 10);
  EXPECT_EQ(game.joy(), 10);
  EXPECT_EQ(core::joyArrivalSeconds(game), 110);
  // The bonus is shared among the villagers, so more people need more joy. Their job does not
  // matter.
  for (int i = 0; i < 5; ++i) core::addVillager(game, core::Job::none);
  EXPECT_EQ(core::joyOrderBonus(game), 4);  // 10 x 0.02 / 5 villagers
  for (int i = 0; i < 17; ++i) place(game, Kind::tree, 10 + i, 12);
  EXPECT_EQ(game.joy(), 27);
  EXPECT_EQ(core::joyArrivalSeconds(game), 45);  // 150 - 108 raised to the floor of 45
}

TEST(Village, OrderBonusIsCappedAtTwentyPercent) {
  core::Game game = grassIsland();
  // Forty trees in row 20 and ten in row 21, so no two share a tile.
  for (int i = 0; i < 50; ++i) place(game, Kind::tree, i % 40, 20 + i / 40);
  ASSERT_EQ(game.joy(), 50);
  for (int i = 0; i < 4; ++i) core::addVillager(game, core::Job::none);
  // 50 x 0.02 is 1, shared by 4 villagers 0.25.
  EXPECT_EQ(core::joyOrderBonus(game), 20);  // 0.25 capped at 0.2
  game.villagers.clear();
  // The bonus divides by the number of villagers, so an empty village must be treated as one
  // person instead of dividing by 0.
  EXPECT_EQ(core::joyOrderBonus(game), 20);  // no villagers counts as one
}

// ---- Prices ----

TEST(Prices, CanAffordChecksCoinsAndBothGoods) {
  core::Game game;
  game.coins = 100;
  game.inventory[static_cast<int>(core::Item::plank)] = 3;
  // Coins, then each good with its quantity. Coins and planks match the stock exactly, so this
  // also shows that having just enough is enough.
  core::Cost cost{100, core::Item::plank, 3, core::Item::brick, 0};
  EXPECT_TRUE(core::canAfford(game, cost));
  cost.coins = 101;
  EXPECT_FALSE(core::canAfford(game, cost));
  cost.coins = 100;
  // A shortage of the second good alone must be refused although coins and planks suffice.
  cost.qty2 = 1;  // one brick, none in stock
  EXPECT_FALSE(core::canAfford(game, cost));
  game.locked[static_cast<int>(core::Item::plank)] = 1;  // locks do not matter here
  cost.qty2 = 0;
  EXPECT_TRUE(core::canAfford(game, cost));
  cost.item2 = static_cast<core::Item>(250);  // unknown good with no quantity is not asked for
  EXPECT_TRUE(core::canAfford(game, cost));
  cost.qty2 = 1;
  // Once a unit of the unknown good is asked for, the price cannot be met.
  EXPECT_FALSE(core::canAfford(game, cost));
}

TEST(Prices, ZoneCostRisesWithTheOpenZones) {
  struct Case {
    // Up to six open zones cost the same, and a new island starts with six. With n zones more, the
    // price is 850 + 1100n + 250n² coins, 4 + 2n planks and 3 + 2n bricks. For 16 open zones n is
    // 10: 850 + 11000 + 25000 = 36850 coins, 24 planks and 23 bricks.
    int open, coins, planks, bricks;
  } cases[] = {
      {0, 850, 4, 3},  {6, 850, 4, 3},   {7, 2200, 6, 5},
      {8, 4050, 8, 7}, {16, 36850, 24, 23},
  };
  for (const Case& test : cases) {
    core::Game game;
    // Opens the first zones by number, since the price goes by how many are open.
    for (int i = 0; i < test.open; ++i) game.zoneOpen[i] = 1;
    const core::Cost cost = core::zoneCost(game, 3, 0);
    EXPECT_EQ(cost.coins, test.coins) << test.open;
    EXPECT_EQ(cost.item1, core::Item::plank);
    EXPECT_EQ(cost.qty1, test.planks) << test.open;
    EXPECT_EQ(cost.item2, core::Item::brick);
    EXPECT_EQ(cost.qty2, test.bricks) << test.open;
  }
}

TEST(Prices, UpgradeAndClearingPrices) {
  core::Game game;
  game.warehouseLevel = 3;
  EXPECT_EQ(core::warehouseUpgradeCost(game).coins, 450);
  EXPECT_EQ(core::warehouseUpgradeCost(game).qty1, 0);
  core::Building house;
  house.kind = Kind::cottage;  // costs 120
  house.level = 2;
  core::Cost cost = core::houseUpgradeCost(house);
  // The building price of 120 times level 2.
  EXPECT_EQ(cost.coins, 240);
  EXPECT_EQ(cost.qty1, 4);
  EXPECT_EQ(cost.qty2, 2);
  house.kind = Kind::tree;  // costs 15: the floor of 80 applies
  // Shows the floor at work: 15 is raised to 80 first and then multiplied by level 2, which gives
  // 160 and not 80.
  EXPECT_EQ(core::houseUpgradeCost(house).coins, 160);
  // Indexed by NatureKind, so the order must follow that enum. If a kind were added, its missing
  // entry would be 0 here and the test would ask for a price.
  const int coins[core::kNatureKindCount] = {5, 5, 2, 8, 20, 5, 5, 25, 2, 2, 25, 25, 45, 80};
  for (int kind = 0; kind < core::kNatureKindCount; ++kind)
    EXPECT_EQ(core::clearCost(static_cast<core::NatureKind>(kind)), coins[kind]) << kind;
  // The first value past the table and one far beyond it: both must fall back to 5 and not read
  // outside the table.
  EXPECT_EQ(core::clearCost(static_cast<core::NatureKind>(14)), 5);
  EXPECT_EQ(core::clearCost(static_cast<core::NatureKind>(255)), 5);
}

// ---- Levels ----

TEST(Levels, WhichKindsLevelUp) {
  EXPECT_TRUE(core::levelsUp(Kind::chickencoop));  // animals
  EXPECT_TRUE(core::levelsUp(Kind::bakery));       // workshops
  EXPECT_FALSE(core::levelsUp(Kind::depot));
  EXPECT_FALSE(core::levelsUp(Kind::outfitter));
  // Cottages have a level too, but it is bought through houseUpgradeCost and not earned by
  // working, so this rule says no.
  EXPECT_FALSE(core::levelsUp(Kind::cottage));
  EXPECT_FALSE(core::levelsUp(Kind::field));
  EXPECT_FALSE(core::levelsUp(static_cast<Kind>(200)));
}

TEST(Levels, CurvesOfSpeedBonusSlotsAndExperience) {
  struct Case {
    int level;
    // Speed rises in steps at levels 3 and 5 and then by 0.05 a level: level 12 gives 1.4 + 7 x
    // 0.05 = 1.75. The bonus is level / 4 cut to a whole number, so 15 gives 3 and 20 gives 5.
    // Slots are the kind's own, plus one from level 2 and one for every five levels: at level 10
    // that is 3 + 1 + 2 = 6.
    float speed;
    int bonus;
    int slots;  // for a kind with 3 slots
  } cases[] = {
      {1, 1.0f, 0, 3},  {2, 1.0f, 0, 4},  {3, 1.2f, 0, 4},   {4, 1.2f, 1, 4},   {5, 1.4f, 1, 5},
      {7, 1.5f, 1, 5},  {8, 1.55f, 2, 5}, {10, 1.65f, 2, 6}, {12, 1.75f, 3, 6}, {15, 1.9f, 3, 7},
      {20, 2.15f, 5, 8},
  };
  core::Building building;
  building.kind = Kind::bakery;
  // The slot numbers in the table assume this base, so a changed bakery stops the test here with a
  // clear message.
  ASSERT_EQ(core::kind(Kind::bakery)->slots, 3);
  for (const Case& test : cases) {
    building.level = test.level;
    // Compared with a small tolerance, because values such as 1.2 and 1.55 have no exact float.
    EXPECT_FLOAT_EQ(core::buildingSpeed(building), test.speed) << test.level;
    EXPECT_EQ(core::buildingBonusOut(building), test.bonus) << test.level;
    EXPECT_EQ(core::buildingSlots(building), test.slots) << test.level;
  }
  // The base is 6 x (level + 1), so 12, 30 and 36 at levels 1, 4 and 5. From level 6 on it is
  // multiplied by 1.15 for each level above 5, and the fraction is cut off.
  EXPECT_EQ(core::buildingXpNeeded(1), 12);
  EXPECT_EQ(core::buildingXpNeeded(4), 30);
  EXPECT_EQ(core::buildingXpNeeded(5), 36);
  EXPECT_EQ(core::buildingXpNeeded(6), 48);  // 42 x 1.15 = 48.3
  EXPECT_EQ(core::buildingXpNeeded(7), 63);  // 48 x 1.3225 = 63.48
  EXPECT_EQ(core::buildingXpNeeded(500), 1000000000);
  // For the largest int, level + 1 would already overflow, so the cap of a thousand million must
  // hold without an int sum going wrong on the way.
  EXPECT_EQ(core::buildingXpNeeded(2147483647), 1000000000);
}

}  // namespace
