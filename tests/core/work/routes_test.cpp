// Route planning, poses along routes and jobs, and villagers' rest spots.
#include "core/work/routes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "core/island/queries.h"
#include "core/model/state.h"

namespace core {
namespace {

constexpr double kNow = 1.7e9;
constexpr float kPi = 3.14159265f;

// An island of grass from shore to shore, every zone open, nothing on it.
Game grassIsland() {
  Game game;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  return game;
}

void setGround(Game& game, int x, int z, Ground code) {
  game.ground[z * kGridSize + x] = static_cast<uint8_t>(code);
}

void addNature(Game& game, int x, int z, NatureKind kind) {
  Nature object;
  object.x = x;
  object.y = z;
  object.kind = kind;
  game.nature.push_back(object);
}

Building& addBuildingAt(Game& game, Kind kind, int x, int z, int rot = 0) {
  Building building;
  building.id = game.nextBuildingId++;
  building.kind = kind;
  building.x = x;
  building.y = z;
  building.rot = rot;
  game.buildings.push_back(building);
  return game.buildings.back();
}

// ---- Golden routes ----

TEST(PlanRoute, SameCellIsOneTimedSegment) {
  Game game = grassIsland();
  setGround(game, 5, 5, Ground::Path);
  // Within one tile no search runs: start and end only, timed by the ground under the midpoint.
  const auto route = planRoute(game, 5.1f, 5.2f, 5.9f, 5.8f, kNow, -1, -1, 2.0f);
  ASSERT_EQ(route.size(), 2u);
  EXPECT_FLOAT_EQ(route[0].x, 5.1f);
  EXPECT_EQ(route[0].t, kNow);
  EXPECT_FLOAT_EQ(route[1].x, 5.9f);
  EXPECT_FLOAT_EQ(route[1].z, 5.8f);
  EXPECT_NEAR(route[1].t - kNow, 1.0 / (2.0 * 2.6), 1e-6);  // length 1.0 on path at speed 2

  // A step too short to take a twentieth of a second still takes it.
  const auto tiny = planRoute(game, 5.5f, 5.5f, 5.51f, 5.5f, kNow, -1, -1, 1.0f);
  ASSERT_EQ(tiny.size(), 2u);
  EXPECT_NEAR(tiny[1].t - kNow, 0.05, 1e-6);  // clock times near 1.7e9 hold about 2e-7
}

TEST(PlanRoute, StraightPathCollapsesToOneSegment) {
  Game game = grassIsland();
  for (int x = 10; x <= 14; ++x) setGround(game, x, 20, Ground::Path);
  // Four steps from centre to centre along the path: 4 / (speed x 2.6).
  const auto route = planRoute(game, 10.5f, 20.5f, 14.5f, 20.5f, kNow, -1, -1, 1.0f);
  ASSERT_EQ(route.size(), 2u);
  EXPECT_NEAR(route[1].t - kNow, 4.0 / 2.6, 1e-5);
  const auto faster = planRoute(game, 10.5f, 20.5f, 14.5f, 20.5f, kNow, -1, -1, 1.5f);
  EXPECT_NEAR(faster.back().t - kNow, 4.0 / (1.5 * 2.6), 1e-5);
}

TEST(PlanRoute, GroundChangeMakesAWayPointAndTimesEachSegment) {
  Game game = grassIsland();
  for (int x = 10; x <= 15; ++x) setGround(game, x, 5, Ground::Path);
  const auto route = planRoute(game, 5.5f, 5.5f, 15.5f, 5.5f, kNow, -1, -1, 1.0f);
  ASSERT_EQ(route.size(), 3u);
  EXPECT_FLOAT_EQ(route[1].x, 10.5f);  // the first path tile
  EXPECT_FLOAT_EQ(route[1].z, 5.5f);
  EXPECT_NEAR(route[1].t - kNow, 5.0, 1e-5);               // five tiles of grass
  EXPECT_NEAR(route[2].t - route[1].t, 5.0 / 2.6, 1e-5);  // five of path
}

TEST(PlanRoute, TurnsBecomeWayPointsAndEqualCostsGoToTheSmallerTile) {
  Game game = grassIsland();
  addNature(game, 6, 6, NatureKind::oak);
  // Round the oak, x first or z first cost the same; the tile (6, 5) has the
  // smaller index and is taken first, so the walker goes along x, then z.
  const auto route = planRoute(game, 5.5f, 5.5f, 7.5f, 7.5f, kNow, -1, -1, 1.0f);
  ASSERT_EQ(route.size(), 3u);
  EXPECT_FLOAT_EQ(route[1].x, 7.5f);
  EXPECT_FLOAT_EQ(route[1].z, 5.5f);
  EXPECT_NEAR(route[2].t - kNow, 4.0, 1e-5);
  // The same question gives the same answer.
  const auto again = planRoute(game, 5.5f, 5.5f, 7.5f, 7.5f, kNow, -1, -1, 1.0f);
  ASSERT_EQ(again.size(), route.size());
  for (size_t i = 0; i < route.size(); ++i) {
    EXPECT_EQ(again[i].x, route[i].x);
    EXPECT_EQ(again[i].t, route[i].t);
  }
}

TEST(PlanRoute, DiagonalBetweenObstaclesIsRefused) {
  Game game = grassIsland();
  const auto open = planRoute(game, 10.5f, 10.5f, 11.5f, 11.5f, kNow, -1, -1, 1.0f);
  EXPECT_EQ(open.size(), 2u);  // one diagonal step
  struct Case {
    const char* what;
    int firstX, firstZ, secondX, secondZ;
  };
  const Case cases[] = {
      {"trees on both side tiles", 11, 10, 10, 11},
      {"a tree on one side tile", 11, 10, -1, -1},
  };
  for (const Case& test : cases) {
    Game blocked = grassIsland();
    addNature(blocked, test.firstX, test.firstZ, NatureKind::pine);
    if (test.secondX >= 0) addNature(blocked, test.secondX, test.secondZ, NatureKind::pine);
    const auto route = planRoute(blocked, 10.5f, 10.5f, 11.5f, 11.5f, kNow, -1, -1, 1.0f);
    EXPECT_GT(route.size(), 2u) << test.what;
    EXPECT_GT(route.back().t - kNow, 1.5) << test.what;  // longer than the diagonal's 1.41
  }
}

TEST(PlanRoute, LowPlantsAreWalkedAndTheExemptObjectToo) {
  struct Case {
    NatureKind kind;
    int exemptX, exemptZ;
    bool straight;
  };
  const Case cases[] = {
      {NatureKind::mushrooms, -1, -1, true},
      {NatureKind::herbs, -1, -1, true},
      {NatureKind::oak, -1, -1, false},
      {NatureKind::oak, 10, 10, true},
      {NatureKind::oak, 10, 11, false},
  };
  for (const Case& test : cases) {
    Game game = grassIsland();
    addNature(game, 10, 10, test.kind);
    const auto route = planRoute(game, 5.5f, 10.5f, 15.5f, 10.5f, kNow, test.exemptX, test.exemptZ, 1.0f);
    EXPECT_EQ(route.size() == 2, test.straight) << static_cast<int>(test.kind) << " exempt " << test.exemptX;
  }
  // With two objects on a tile the first decides.
  Game game = grassIsland();
  addNature(game, 10, 10, NatureKind::mushrooms);
  addNature(game, 10, 10, NatureKind::oak);
  EXPECT_EQ(planRoute(game, 5.5f, 10.5f, 15.5f, 10.5f, kNow, -1, -1, 1.0f).size(), 2u);
}

TEST(PlanRoute, TargetInsideWaterOrABuildingIsEntered) {
  // A wall of pines at x = 8 from z = 2 to 8 lies between start and target,
  // so a found route bends round it while the fallback would be straight.
  auto walled = [] {
    Game game = grassIsland();
    for (int z = 2; z <= 8; ++z) addNature(game, 8, z, NatureKind::pine);
    return game;
  };
  Game water = walled();
  for (int z = 0; z < kGridSize; ++z)
    for (int x = 10; x < kGridSize; ++x) setGround(water, x, z, Ground::Water);
  const auto intoWater = planRoute(water, 5.5f, 5.5f, 10.5f, 5.5f, kNow, -1, -1, 1.0f);
  EXPECT_GT(intoWater.size(), 2u);
  EXPECT_FLOAT_EQ(intoWater.back().x, 10.5f);

  Game house = walled();
  addBuildingAt(house, Kind::villa, 10, 5);  // 3 x 3
  const auto intoHouse = planRoute(house, 5.5f, 5.5f, 10.5f, 5.5f, kNow, -1, -1, 1.0f);
  EXPECT_GT(intoHouse.size(), 2u);
  EXPECT_FLOAT_EQ(intoHouse.back().z, 5.5f);
  // Its middle tile is out of reach: the tiles round it refuse the way in.
  const auto deeper = planRoute(house, 5.5f, 5.5f, 11.5f, 6.5f, kNow, -1, -1, 1.0f);
  EXPECT_EQ(deeper.size(), 2u);
}

TEST(PlanRoute, UnreachableTargetIsTheStraightLine) {
  Game game = grassIsland();
  for (int z = 20; z <= 26; ++z)
    for (int x = 20; x <= 26; ++x) setGround(game, x, z, Ground::Water);
  setGround(game, 23, 23, Ground::Grass);  // an islet in the lake
  int expanded = 0;
  const auto route = planRoute(game, 5.5f, 23.5f, 23.5f, 23.5f, kNow, -1, -1, 1.0f, &expanded);
  ASSERT_EQ(route.size(), 2u);
  // The midpoint (14.5, 23.5) is grass: 18 tiles at factor 1.
  EXPECT_NEAR(route[1].t - kNow, 18.0, 1e-5);
  EXPECT_GT(expanded, 2000);  // the whole reachable land was searched
}

TEST(PlanRoute, PointsOffTheGridAreClampedToTheEdge) {
  Game game = grassIsland();
  const auto route = planRoute(game, -3.0f, -3.0f, 60.0f, 0.5f, kNow, -1, -1, 1.0f);
  ASSERT_GE(route.size(), 2u);
  EXPECT_FLOAT_EQ(route.front().x, -3.0f);
  EXPECT_FLOAT_EQ(route.back().x, 60.0f);
  const auto nan = planRoute(game, std::nanf(""), 1.0f, 3.5f, 1.5f, kNow, -1, -1, 1.0f);
  EXPECT_GE(nan.size(), 2u);
}

// ---- Fast planner against the literal one ----

Game randomIsland(std::mt19937& random) {
  Game game;
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> cell(-2, kGridSize + 1);
  for (int index = 0; index < kTileCount; ++index) {
    const int roll = percent(random);
    Ground code = Ground::Grass;
    if (roll < 12) code = Ground::Water;
    else if (roll < 30) code = Ground::Sand;
    else if (roll < 40) code = Ground::Path;
    else if (roll < 46) code = Ground::Road;
    else if (roll < 50) code = Ground::Tarmac;
    game.ground[index] = static_cast<uint8_t>(code);
  }
  for (int zone = 0; zone < kZoneCount; ++zone) game.zoneOpen[zone] = percent(random) < 70;
  const int buildingCount = std::uniform_int_distribution<int>(0, 40)(random);
  for (int i = 0; i < buildingCount; ++i) {
    const Kind kind = static_cast<Kind>(std::uniform_int_distribution<int>(0, kKindCount - 1)(random));
    addBuildingAt(game, kind, cell(random), cell(random), std::uniform_int_distribution<int>(0, 3)(random));
  }
  const int natureCount = std::uniform_int_distribution<int>(0, 160)(random);
  for (int i = 0; i < natureCount; ++i) {
    const NatureKind kind =
        static_cast<NatureKind>(std::uniform_int_distribution<int>(0, kNatureKindCount - 1)(random));
    // Mostly on the grid, a few stacked on one tile or off it.
    addNature(game, cell(random), cell(random), kind);
    if (percent(random) < 10) addNature(game, game.nature.back().x, game.nature.back().y, kind);
  }
  return game;
}

TEST(PlanRoute, FastPlannerMatchesTheLiteralOneOnRandomIslands) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> coordinate(-1.5f, 49.5f);
  const float speeds[] = {1.0f, 1.3f, 2.21f, 3.0f};
  int compared = 0, withTurns = 0;
  for (int island = 0; island < 40; ++island) {
    const Game game = randomIsland(random);
    for (int pair = 0; pair < 8; ++pair) {
      const float x0 = coordinate(random), z0 = coordinate(random);
      const float x1 = coordinate(random), z1 = coordinate(random);
      int exemptX = -1, exemptZ = -1;
      if (pair % 3 == 1) {  // walking to the object on the target tile
        exemptX = static_cast<int>(std::floor(x1));
        exemptZ = static_cast<int>(std::floor(z1));
      } else if (pair % 3 == 2) {
        exemptX = static_cast<int>(std::floor(coordinate(random)));
        exemptZ = static_cast<int>(std::floor(coordinate(random)));
      }
      const float speed = speeds[pair % 4];
      const double t0 = kNow + island * 100.0 + pair;
      const auto fast = planRoute(game, x0, z0, x1, z1, t0, exemptX, exemptZ, speed);
      const auto plain = planRoutePlain(game, x0, z0, x1, z1, t0, exemptX, exemptZ, speed);
      ASSERT_EQ(fast.size(), plain.size()) << "island " << island << " pair " << pair;
      for (size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].x, plain[i].x) << "island " << island << " pair " << pair << " point " << i;
        EXPECT_EQ(fast[i].z, plain[i].z) << "island " << island << " pair " << pair << " point " << i;
        EXPECT_EQ(fast[i].t, plain[i].t) << "island " << island << " pair " << pair << " point " << i;
      }
      ++compared;
      if (fast.size() > 3) ++withTurns;
    }
  }
  EXPECT_EQ(compared, 320);
  EXPECT_GT(withTurns, 100);  // the islands were cluttered enough to make real routes
}

// Fast roads break the heuristic's promise (it assumes the speed of a path),
// so tiles already closed can still be reached more cheaply and take a new
// parent; dense woods put the goal next to trees and buildings. Islands of
// both kinds alternate so that nothing from one search can carry into the next.
TEST(PlanRoute, FastPlannerMatchesTheLiteralOneOnRoadsAndWoods) {
  std::mt19937 random(77031);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> tile(0, kGridSize - 1);
  std::uniform_real_distribution<float> coordinate(0.0f, 48.0f);
  int compared = 0, bent = 0;
  for (int island = 0; island < 24; ++island) {
    Game game;
    const bool roads = island % 2 == 0;
    for (int index = 0; index < kTileCount; ++index) {
      const int roll = percent(random);
      Ground code = Ground::Grass;
      if (roads) code = roll < 45 ? Ground::Tarmac : roll < 65 ? Ground::Road : roll < 72 ? Ground::Water : Ground::Sand;
      else if (roll < 5) code = Ground::Water;
      game.ground[index] = static_cast<uint8_t>(code);
    }
    const int natureCount = roads ? 150 : 700;
    for (int i = 0; i < natureCount; ++i)
      addNature(game, tile(random), tile(random),
                static_cast<NatureKind>(std::uniform_int_distribution<int>(0, kNatureKindCount - 1)(random)));
    for (int i = 0; i < 25; ++i)
      addBuildingAt(game, static_cast<Kind>(std::uniform_int_distribution<int>(0, kKindCount - 1)(random)),
                    tile(random), tile(random), std::uniform_int_distribution<int>(0, 3)(random));
    for (int pair = 0; pair < 10; ++pair) {
      const float x0 = coordinate(random), z0 = coordinate(random);
      const float x1 = coordinate(random), z1 = coordinate(random);
      const int exemptX = pair % 2 ? static_cast<int>(x1) : -1, exemptZ = pair % 2 ? static_cast<int>(z1) : -1;
      const double t0 = kNow + island * 100.0 + pair;
      const auto fast = planRoute(game, x0, z0, x1, z1, t0, exemptX, exemptZ, 1.0f);
      const auto plain = planRoutePlain(game, x0, z0, x1, z1, t0, exemptX, exemptZ, 1.0f);
      ASSERT_EQ(fast.size(), plain.size()) << "island " << island << " pair " << pair;
      for (size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].x, plain[i].x) << "island " << island << " pair " << pair << " point " << i;
        EXPECT_EQ(fast[i].z, plain[i].z) << "island " << island << " pair " << pair << " point " << i;
        EXPECT_EQ(fast[i].t, plain[i].t) << "island " << island << " pair " << pair << " point " << i;
      }
      ++compared;
      if (fast.size() > 3) ++bent;
    }
  }
  EXPECT_EQ(compared, 240);
  EXPECT_GT(bent, 80);
}

// Water walls with gaps at alternate ends make the walk wind across the whole
// island, so its costs climb far above the start's estimate and the tiles
// near the end of the search pile up among the most expensive; random trees
// and fast roads in the lanes break the ties and the estimate's promise.
TEST(PlanRoute, FastPlannerMatchesTheLiteralOneThroughAMaze) {
  std::mt19937 random(5151);
  std::uniform_int_distribution<int> percent(0, 99);
  int compared = 0, winding = 0;
  for (int island = 0; island < 6; ++island) {
    Game game = grassIsland();
    for (int index = 0; index < kTileCount; ++index) {
      const int roll = percent(random);
      if (roll < 15) game.ground[index] = static_cast<uint8_t>(Ground::Sand);
      else if (roll < 15 + island * 4) game.ground[index] = static_cast<uint8_t>(Ground::Tarmac);
    }
    for (int wall = 0; wall < 7; ++wall) {
      const int x = 5 + wall * 6;
      for (int z = 0; z < kGridSize; ++z) {
        const bool gap = wall % 2 == 0 ? z >= kGridSize - 2 : z < 2;
        if (!gap) setGround(game, x, z, Ground::Water);
      }
    }
    for (int i = 0; i < 120; ++i)
      addNature(game, std::uniform_int_distribution<int>(0, kGridSize - 1)(random),
                std::uniform_int_distribution<int>(0, kGridSize - 1)(random), NatureKind::oak);
    const float ends[][4] = {{1.5f, 1.5f, 46.5f, 46.5f}, {2.5f, 24.5f, 45.5f, 3.5f}, {46.5f, 20.5f, 1.5f, 40.5f},
                             {3.5f, 46.5f, 8.5f, 46.5f}};
    for (const auto& end : ends) {
      const double t0 = kNow + island * 100.0 + compared;
      const auto fast = planRoute(game, end[0], end[1], end[2], end[3], t0, -1, -1, 1.0f);
      const auto plain = planRoutePlain(game, end[0], end[1], end[2], end[3], t0, -1, -1, 1.0f);
      ASSERT_EQ(fast.size(), plain.size()) << "island " << island << " walk " << compared;
      for (size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].x, plain[i].x) << "island " << island << " walk " << compared << " point " << i;
        EXPECT_EQ(fast[i].z, plain[i].z) << "island " << island << " walk " << compared << " point " << i;
        EXPECT_EQ(fast[i].t, plain[i].t) << "island " << island << " walk " << compared << " point " << i;
      }
      // A winding walk takes far longer than the straight line would.
      const float dx = end[2] - end[0], dz = end[3] - end[1];
      if (fast.back().t - t0 > 3.0 * std::sqrt(dx * dx + dz * dz)) ++winding;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 24);
  EXPECT_GT(winding, 12);
}

// ---- Poses ----

std::vector<RoutePt> lRoute() {
  return {{0, 0, kNow}, {2, 0, kNow + 2}, {2, 2, kNow + 3}};
}

TEST(RoutePose, SamplesAlongTheRoute) {
  struct Case {
    double t;
    float x, z, heading;
    bool walking;
  };
  const Case cases[] = {
      {kNow - 5, 0, 0, kPi / 2, false},   // before the start: waiting, facing the first segment
      {kNow, 0, 0, kPi / 2, false},       // at the start
      {kNow + 1, 1, 0, kPi / 2, true},    // halfway along the first segment
      {kNow + 2, 2, 0, 0, true},          // exactly at a point: the start of the next segment
      {kNow + 2.5, 2, 1, 0, true},
      {kNow + 3, 2, 2, 0, false},         // arrived
      {kNow + 100, 2, 2, 0, false},
  };
  const auto route = lRoute();
  for (const Case& test : cases) {
    float x = -9, z = -9, heading = -9;
    bool walking = !test.walking;
    routePose(route, test.t, &x, &z, &heading, &walking);
    EXPECT_NEAR(x, test.x, 1e-5) << test.t - kNow;
    EXPECT_NEAR(z, test.z, 1e-5) << test.t - kNow;
    EXPECT_NEAR(heading, test.heading, 1e-5) << test.t - kNow;
    EXPECT_EQ(walking, test.walking) << test.t - kNow;
  }
}

TEST(RoutePose, ShortRoutesLeaveWhatTheyCannotTell) {
  float x = 7, z = 8, heading = 1.25f;
  bool walking = true;
  routePose({}, kNow, &x, &z, &heading, &walking);
  EXPECT_FALSE(walking);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(heading, 1.25f);

  const std::vector<RoutePt> single = {{3, 4, kNow}};
  walking = true;
  routePose(single, kNow + 1, &x, &z, &heading, &walking);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(z, 4);
  EXPECT_EQ(heading, 1.25f);
  EXPECT_FALSE(walking);

  // A last segment of almost no length keeps the heading the walker had.
  const std::vector<RoutePt> stub = {{0, 0, kNow}, {0, 0.00001f, kNow + 1}};
  routePose(stub, kNow + 2, &x, &z, &heading, &walking);
  EXPECT_EQ(heading, 1.25f);
  routePose(stub, kNow + 2, nullptr, nullptr, nullptr, nullptr);  // null outputs are skipped
}

Gather jobAlong(GatherPhase phase) {
  Gather job;
  job.phase = phase;
  job.legFromX = 10;
  job.legFromZ = 10;
  job.legToX = 14;
  job.legToZ = 10;
  job.legStart = kNow;
  job.legEnd = kNow + 4;
  job.lookX = 14;
  job.lookZ = 12;
  return job;
}

TEST(GatherPose, FollowsTheLegOrStandsAtItsEnd) {
  struct Case {
    const char* what;
    GatherPhase phase;
    int fieldId, carryCount;
    double t;
    float x, z, heading;
    bool walking;
  };
  const Case cases[] = {
      {"walking without a route goes straight", GatherPhase::ToTarget, 0, 0, kNow + 1, 11, 10, kPi / 2, true},
      // Counted as walking until the leg's end, even before it starts.
      {"before the leg starts", GatherPhase::ToStore, 0, 0, kNow - 9, 10, 10, kPi / 2, true},
      {"after the leg ends", GatherPhase::ToHome, 0, 0, kNow + 9, 14, 10, kPi / 2, false},
      {"working faces the object", GatherPhase::Working, 0, 0, kNow + 1, 14, 10, 0, false},
      {"waiting at a field empty-handed watches it", GatherPhase::Waiting, 5, 0, kNow + 1, 14, 10, 0, false},
      {"waiting with a harvest faces along the leg", GatherPhase::Waiting, 5, 3, kNow + 1, 14, 10, kPi / 2,
       false},
  };
  for (const Case& test : cases) {
    Gather job = jobAlong(test.phase);
    job.fieldId = test.fieldId;
    job.carryCount = test.carryCount;
    float x = 0, z = 0, heading = -9;
    bool walking = !test.walking;
    job.pose(test.t, &x, &z, &heading, &walking);
    EXPECT_NEAR(x, test.x, 1e-5) << test.what;
    EXPECT_NEAR(z, test.z, 1e-5) << test.what;
    EXPECT_NEAR(heading, test.heading, 1e-5) << test.what;
    EXPECT_EQ(walking, test.walking) << test.what;
  }
}

TEST(GatherPose, WalkingPhasesUseTheRoute) {
  Gather job = jobAlong(GatherPhase::Sleeping);
  job.route = lRoute();
  float x = 0, z = 0, heading = 0;
  bool walking = false;
  job.pose(kNow + 2.5, &x, &z, &heading, &walking);
  EXPECT_NEAR(x, 2, 1e-5);
  EXPECT_NEAR(z, 1, 1e-5);
  EXPECT_TRUE(walking);
  // A leg too short to have a direction faces +z.
  Gather still = jobAlong(GatherPhase::ToTarget);
  still.legToX = still.legFromX;
  still.legToZ = still.legFromZ + 0.0005f;
  heading = 3;
  still.pose(kNow, &x, &z, &heading, &walking);
  EXPECT_EQ(heading, 0);
}

// ---- Rest spot ----

TEST(VillagerRest, StandsInFrontOfTheWorkplaceElseTheHome) {
  Game game = grassIsland();
  const int cottage = addBuildingAt(game, Kind::cottage, 10, 10).id;        // 2 x 2
  const int warehouse = addBuildingAt(game, Kind::warehouse, 20, 20, 1).id;  // 3 x 2, turned to face +x
  Villager villager;
  villager.id = 1;  // hash fraction u = 0.5701686
  villager.home = cottage;
  float x = 0, z = 0;
  ASSERT_TRUE(villagerRest(game, villager, &x, &z));
  // Centre (11, 11) plus ((0.5u - 0.25) x 2, 1 + 0.15).
  EXPECT_NEAR(x, 11.0701686f, 1e-5);
  EXPECT_NEAR(z, 12.15f, 1e-5);

  villager.work = warehouse;
  ASSERT_TRUE(villagerRest(game, villager, &x, &z));
  // Turned footprint 2 x 3 with centre (21, 21.5); the offset (a, b) becomes (b, -a).
  EXPECT_NEAR(x, 22.15f, 1e-5);
  EXPECT_NEAR(z, 21.5f - (0.5f * 0.5701686f - 0.25f) * 3.0f, 1e-5);

  villager.work = 99;  // a workplace that is gone: no falling back to the home
  x = -1;
  EXPECT_FALSE(villagerRest(game, villager, &x, &z));
  EXPECT_EQ(x, -1);
  villager.work = 0;
  villager.home = 0;
  EXPECT_FALSE(villagerRest(game, villager, &x, &z));
  EXPECT_EQ(x, -1);
}

TEST(GroundSpeed, ByGroundCodeAndOneOffTheGrid) {
  Game game = grassIsland();
  const Ground codes[] = {Ground::Water, Ground::Sand, Ground::Grass, Ground::Path, Ground::Road, Ground::Tarmac};
  const float speeds[] = {1.0f, 0.9f, 1.0f, 2.6f, 3.4f, 4.2f};
  for (int i = 0; i < 6; ++i) {
    setGround(game, 3, 3, codes[i]);
    EXPECT_EQ(groundSpeed(game, 3, 3), speeds[i]);
  }
  EXPECT_EQ(groundSpeed(game, -1, 3), 1.0f);
  EXPECT_EQ(groundSpeed(game, 3, 48), 1.0f);
}

}  // namespace
}  // namespace core
