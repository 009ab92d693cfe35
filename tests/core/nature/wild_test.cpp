#include "core/nature/wild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/random.h"

namespace core {
namespace {

constexpr double kNow = 1'700'000'000.0;
// 23:00 game time: 1815 s into a game day (22:00 is 1800, a night hour is 15 s).
constexpr double kElevenAtNight = 1920.0 * 885417 + 1815;
// 10:00 game time: 450 s into a game day.
constexpr double kTenInTheMorning = 1920.0 * 885417 + 450;

Wild animal(WildKind kind, uint32_t seed, float x, float z, int id = 1) {
  Wild wild;
  wild.id = id;
  wild.kind = kind;
  wild.seed = seed;
  wild.x = x;
  wild.z = z;
  return wild;
}

// A flat island of grass with the given zones open.
Game grassIsland(int openZones) {
  Game game;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  for (int zone = 0; zone < openZones && zone < kZoneCount; ++zone) game.zoneOpen[zone] = 1;
  return game;
}

// Draws made between two generator states, found by stepping the first.
long drawsBetween(uint64_t before, uint64_t after) {
  for (long count = 0; count < 2'000'000; ++count) {
    if (before == after) return count;
    rndStep(before);
  }
  return -1;
}

// ---- Where an animal stands ----

TEST(WildPos, WandersBetweenHashedPointsAndHomeEveryThirdPeriod) {
  // Golden poses worked out by hand from the wander rules: a deer with seed
  // 123456789 has a period of 7 + 4 = 11 s and an offset of 789 s; a rabbit
  // with seed 987654321 a period of 8 s and an offset of 321 s.
  struct Case {
    WildKind kind;
    uint32_t seed;
    float homeX, homeZ;
    double t;
    float x, z, heading;
    bool walking;
    const char* why;
  };
  const Case cases[] = {
      {WildKind::Deer, 123456789, 20.5f, 14.5f, 1700000008.0, 19.227835f, 14.639539f, 1.0460042f, true,
       "start of a period: still at the last wander point"},
      {WildKind::Deer, 123456789, 20.5f, 14.5f, 1700000009.25, 19.489233f, 14.790874f, 1.0460042f, true,
       "half way through the 2.5-s walk: eased half way"},
      {WildKind::Deer, 123456789, 20.5f, 14.5f, 1700000011.0, 19.750631f, 14.942209f, 1.0460042f, false,
       "walk done: stands at the new point"},
      {WildKind::Deer, 123456789, 20.5f, 14.5f, 1700000020.25, 20.125316f, 14.721104f, 2.1039107f, true,
       "a period divisible by 3 walks back home"},
      {WildKind::Deer, 123456789, 20.5f, 14.5f, 1700000022.0, 20.5f, 14.5f, 2.1039107f, false,
       "and stands at home"},
      {WildKind::Deer, 123456789, 20.5f, 14.5f, 1700000031.25, 20.884946f, 14.355563f, 1.9297533f, true,
       "from home out again"},
      {WildKind::Rabbit, 987654321, 8.5f, 30.5f, 1700000007.7, 8.4649812f, 30.214559f, 0.12207318f, true,
       "a rabbit walks only 1.4 s"},
      {WildKind::Rabbit, 987654321, 8.5f, 30.5f, 1700000008.5, 8.5f, 30.5f, 0.12207318f, false,
       "rabbit 1.5 s into a period divisible by 3: home, not walking"},
      {WildKind::Rabbit, 987654321, 8.5f, 30.5f, 1700000016.5, 8.0933150f, 30.166659f, -2.2574070f, false,
       "on the rabbit's small ring of radius 0.4 to 1"},
      {WildKind::Rabbit, 1000, 5.5f, 5.5f, 1700001212.7, 5.3376725f, 4.9314023f, 1.6042341f, false,
       "two wander points 0.04 apart: no walk, the animal's own fixed heading"},
  };
  Game game;
  for (const Case& c : cases) {
    const Wild wild = animal(c.kind, c.seed, c.homeX, c.homeZ);
    float x = 0, z = 0, heading = 0;
    bool walking = !c.walking;
    const float returned = wildPos(game, wild, c.t, &x, &z, &heading, &walking);
    EXPECT_NEAR(x, c.x, 2e-4) << c.why;
    EXPECT_NEAR(z, c.z, 2e-4) << c.why;
    EXPECT_NEAR(heading, c.heading, 2e-4) << c.why;
    EXPECT_EQ(returned, heading) << c.why;
    EXPECT_EQ(walking, c.walking) << c.why;
  }
  // Every pointer may be left out; the heading still comes back.
  EXPECT_NEAR(wildPos(game, animal(WildKind::Deer, 123456789, 20.5f, 14.5f), 1700000011.0, nullptr, nullptr,
                      nullptr, nullptr),
              1.0460042f, 2e-4);
}

TEST(WildPos, FleeingAnimalRunsHomeEasingOut) {
  Game game;
  Wild wild = animal(WildKind::Boar, 77, 14.0f, 10.0f);
  wild.moveAt = kNow;
  wild.moveFromX = 10.0f;
  wild.moveFromZ = 10.0f;
  float x = 0, z = 0, heading = 0;
  bool walking = false;
  // Half the 1.8-s run: ease 1 - 0.5^2 = 0.75 of the way.
  wildPos(game, wild, kNow + 0.9, &x, &z, &heading, &walking);
  EXPECT_NEAR(x, 13.0f, 1e-4);
  EXPECT_NEAR(z, 10.0f, 1e-4);
  EXPECT_NEAR(heading, std::atan2(4.0f, 0.0f), 1e-6);
  EXPECT_TRUE(walking);
  // Before the move started it stands at the old spot, already running.
  wildPos(game, wild, kNow - 5, &x, &z, &heading, &walking);
  EXPECT_NEAR(x, 10.0f, 1e-5);
  EXPECT_TRUE(walking);
  // Once the run is over the ordinary wandering around the new spot takes over.
  Wild settled = wild;
  settled.moveAt = 0;
  float wanderX = 0, wanderZ = 0;
  wildPos(game, wild, kNow + 1.8, &x, &z, nullptr, nullptr);
  wildPos(game, settled, kNow + 1.8, &wanderX, &wanderZ, nullptr, nullptr);
  EXPECT_EQ(x, wanderX);
  EXPECT_EQ(z, wanderZ);
}

TEST(WildPos, HunterAboutToShootHoldsTheAnimalFacingAway) {
  Game game;
  const Wild wild = animal(WildKind::Deer, 123456789, 20.5f, 14.5f, 5);
  Gather job;
  job.hunt = 1;
  job.wildId = 5;
  job.phase = GatherPhase::ToTarget;
  job.legToX = 20.5f;
  job.legToZ = 16.0f;  // the stand, due +z of the deer
  job.legEnd = 1700000011.0;
  game.gathers.push_back(job);
  float x = 0, z = 0, heading = 0;
  bool walking = true;
  // 1.5 s before the hunter arrives the deer freezes at home.
  wildPos(game, wild, 1700000009.5, &x, &z, &heading, &walking);
  EXPECT_EQ(x, 20.5f);
  EXPECT_EQ(z, 14.5f);
  EXPECT_NEAR(heading, 3.14159265f, 1e-5);  // looking towards -z, away from him
  EXPECT_FALSE(walking);
  // Earlier it still wanders (the golden pose of the free deer at this time).
  wildPos(game, wild, 1700000009.25, &x, &z, &heading, &walking);
  EXPECT_NEAR(x, 19.489233f, 2e-4);
  EXPECT_TRUE(walking);
  // A working hunter holds it whatever the time; another animal's job does not.
  game.gathers[0].phase = GatherPhase::Working;
  game.gathers[0].legEnd = 0;
  wildPos(game, wild, 1700000009.25, &x, &z, &heading, &walking);
  EXPECT_EQ(x, 20.5f);
  game.gathers[0].wildId = 6;
  wildPos(game, wild, 1700000009.25, &x, &z, &heading, &walking);
  EXPECT_NEAR(x, 19.489233f, 2e-4);
}

// ---- Caps, kinds and home sites ----

TEST(WildSpawn, CapGrowsWithOpenZones) {
  const int expected[kZoneCount + 1] = {12, 12, 12, 14, 16, 18, 20, 22, 24, 26, 28, 28, 28, 28, 28, 28, 28};
  for (int open = 0; open <= kZoneCount; ++open) EXPECT_EQ(wildCap(grassIsland(open)), expected[open]) << open;
  Game odd = grassIsland(0);
  odd.zoneOpen[3] = 2;  // only the value 1 counts as open
  EXPECT_EQ(wildCap(odd), 12);
}

TEST(WildSpawn, KindOfRoll) {
  struct Case {
    int roll, level, wolves;
    WildKind kind;
  };
  const Case cases[] = {
      {0, 3, 0, WildKind::Deer},    {44, 3, 0, WildKind::Deer},   {45, 3, 0, WildKind::Rabbit},
      {74, 3, 0, WildKind::Rabbit}, {75, 3, 0, WildKind::Boar},   {98, 3, 0, WildKind::Boar},
      {0, 4, 1, WildKind::Wolf},    {7, 4, 1, WildKind::Wolf},    {98, 4, 0, WildKind::Wolf},
      {99, 4, 0, WildKind::Boar},   {1, 4, 0, WildKind::Deer},    {0, 4, 2, WildKind::Deer},
      {49, 9, 2, WildKind::Rabbit}, {98, 9, 2, WildKind::Boar},   {77, 9, 1, WildKind::Wolf},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildKindOfRoll(c.roll, c.level, c.wolves), c.kind)
        << "roll " << c.roll << " level " << c.level << " wolves " << c.wolves;
}

TEST(WildSites, MarginsAroundBuildingsAndRoughGround) {
  Game game = grassIsland(16);
  addBuilding(game, Kind::cottage, 20, 20);
  int width = 0, depth = 0;
  footprint(Kind::cottage, 0, &width, &depth);
  const int rightEdge = 20 + width - 1;
  EXPECT_FALSE(wildSiteFree(game, rightEdge + 5, 22)) << "5 cells right of the footprint";
  EXPECT_TRUE(wildSiteFree(game, rightEdge + 6, 22)) << "6 cells right of the footprint";
  EXPECT_FALSE(wildSiteFree(game, 15, 15)) << "5 cells up and left";
  EXPECT_TRUE(wildSiteFree(game, 14, 22));

  Game pond = grassIsland(16);
  pond.ground[10 * kGridSize + 10] = static_cast<uint8_t>(Ground::Water);
  pond.ground[30 * kGridSize + 30] = static_cast<uint8_t>(Ground::Road);
  pond.ground[40 * kGridSize + 40] = static_cast<uint8_t>(Ground::Sand);
  EXPECT_FALSE(wildSiteFree(pond, 13, 7)) << "water 3 cells away";
  EXPECT_TRUE(wildSiteFree(pond, 14, 10)) << "water 4 cells away";
  EXPECT_FALSE(wildSiteFree(pond, 27, 33)) << "a road 3 cells away";
  EXPECT_TRUE(wildSiteFree(pond, 43, 40)) << "sand nearby does not matter";
  EXPECT_FALSE(wildSiteFree(pond, 40, 40)) << "only grass takes a home";
  EXPECT_TRUE(wildSiteFree(pond, 0, 0)) << "the square is clipped at the grid's edge";
  EXPECT_FALSE(wildSiteFree(pond, -1, 5));
  EXPECT_FALSE(wildSiteFree(pond, 5, 48));
}

TEST(WildSites, GridMatchesThePlainRuleOnRealIslands) {
  for (uint32_t islandSeed : {kHomeIslandSeed, 7u, 99u, 2024u}) {
    Game game;
    newGame(game, kNow, 5, islandSeed);
    // Rotated, odd and off-grid buildings, and one of a kind the catalogue lacks
    // (no footprint, still a margin around its corner).
    addBuilding(game, Kind::bakery, 30, 8)->rot = 1;
    addBuilding(game, Kind::cottage, -3, 44);
    addBuilding(game, Kind::cottage, 46, 46);
    addBuilding(game, static_cast<Kind>(250), 8, 30);
    WildSites sites;
    buildWildSites(game, &sites);
    int free = 0;
    for (int z = 0; z < kGridSize; ++z) {
      for (int x = 0; x < kGridSize; ++x) {
        ASSERT_EQ(sites.free[z * kGridSize + x] == 1, wildSiteFree(game, x, z))
            << "island " << islandSeed << " cell " << x << "," << z;
        free += sites.free[z * kGridSize + x];
      }
    }
    EXPECT_GT(free, 0) << "island " << islandSeed << " has room for animals";
  }
}

// ---- Spawn cycles ----

TEST(WildSpawn, FreshIslandRunsFourCyclesAtOnce) {
  Game game = grassIsland(1);
  spawnWild(game, kNow);
  // Cycles at now - 60, -40, -20 and now itself: 3 + 3 animals while fewer
  // than 6 (half the cap of 12) lived at the cycle's start, then 1 + 1.
  EXPECT_EQ(game.wildNext, kNow + 20);
  ASSERT_EQ(game.wilds.size(), 8u);
  EXPECT_EQ(game.nextWildId, 9);
  for (size_t index = 0; index < game.wilds.size(); ++index) {
    const Wild& wild = game.wilds[index];
    EXPECT_EQ(wild.id, static_cast<int>(index) + 1);
    EXPECT_NE(wild.kind, WildKind::Wolf) << "no wolves at level 1";
    EXPECT_EQ(wild.x - std::floor(wild.x), 0.5f);
    EXPECT_GE(wild.x, 2.5f);
    EXPECT_LE(wild.x, 45.5f);
    EXPECT_EQ(wild.moveAt, 0);
    for (size_t other = 0; other < index; ++other)
      EXPECT_FALSE(std::fabs(wild.x - game.wilds[other].x) < 3 && std::fabs(wild.z - game.wilds[other].z) < 3)
          << "homes keep 3 cells apart";
  }
  // Nothing more before the next cycle.
  spawnWild(game, kNow + 19.9);
  EXPECT_EQ(game.wilds.size(), 8u);
  spawnWild(game, kNow + 20);
  EXPECT_EQ(game.wilds.size(), 9u);
}

TEST(WildSpawn, ThinOpenLandDrawsAnimalsToItFirst) {
  // One open zone and half the cap not yet there: 120 tries keep to it, and
  // the 12 x 12 zone holds room for several homes.
  Game game = grassIsland(1);
  spawnWild(game, kNow);
  int open = 0;
  for (const Wild& wild : game.wilds) open += wild.x < 12 && wild.z < 12 ? 1 : 0;
  EXPECT_GE(open, 4);
}

TEST(WildSpawn, FailedSpawnsCostAllTheirDrawsAndAddNothing) {
  // All water: each of the 4 first cycles makes 3 spawns of 160 tries of two
  // draws, 3840 draws in all, and no animal.
  Game game;
  game.zoneOpen[0] = 1;
  const uint64_t before = game.rng;
  spawnWild(game, kNow);
  EXPECT_TRUE(game.wilds.empty());
  EXPECT_EQ(drawsBetween(before, game.rng), 4 * 3 * 160 * 2);
}

TEST(WildSpawn, OneHomeCellTakesTwoDrawsPerTryPlusKindAndSeed) {
  // A 7 x 7 meadow in the water: only its centre cell (20, 20) can take a home.
  Game game;
  game.zoneOpen[5] = 1;  // the zone of cells 12..23
  for (int z = 17; z <= 23; ++z)
    for (int x = 17; x <= 23; ++x) game.ground[z * kGridSize + x] = static_cast<uint8_t>(Ground::Grass);
  game.wildNext = kNow;  // a single cycle
  // Pick a generator state whose tries reach the cell, and count those tries
  // with the spawn's own draws: x then z.
  int tries = 0;
  for (uint64_t seed = 1; tries == 0; ++seed) {
    uint64_t probe = seed * 0x2545F4914F6CDD1Dull;
    for (int attempt = 1; attempt <= 160 && tries == 0; ++attempt) {
      const uint32_t x = rndStep(probe) % 44 + 2;
      const uint32_t z = rndStep(probe) % 44 + 2;
      if (x == 20 && z == 20) {
        tries = attempt;
        game.rng = seed * 0x2545F4914F6CDD1Dull;
      }
    }
  }
  const uint64_t before = game.rng;
  spawnWild(game, kNow);
  ASSERT_EQ(game.wilds.size(), 1u);
  EXPECT_EQ(game.wilds[0].x, 20.5f);
  EXPECT_EQ(game.wilds[0].z, 20.5f);
  // The other two spawns of the cycle find the cell taken: 320 draws each.
  EXPECT_EQ(drawsBetween(before, game.rng), 2 * tries + 2 + 2 * 320);
}

TEST(WildSpawn, CatchUpAfterDaysAwayIsBoundedPerCall) {
  Game game = grassIsland(16);
  const double away = kNow - 3 * 86400.0;
  game.wildNext = away;
  spawnWild(game, kNow);
  // 16 cycles of 20 s, whatever the pause; later ticks go on from there.
  EXPECT_EQ(game.wildNext, away + 320);
  EXPECT_LE(game.wilds.size(), 28u);
  EXPECT_GT(game.wilds.size(), 16u);
  spawnWild(game, kNow);
  EXPECT_EQ(game.wildNext, away + 640);
  EXPECT_EQ(game.wilds.size(), 28u) << "the cap of 10 or more open zones";
  // At the cap a cycle spawns nothing and draws nothing.
  const uint64_t before = game.rng;
  spawnWild(game, kNow);
  EXPECT_EQ(game.rng, before);
  EXPECT_EQ(game.wilds.size(), 28u);
}

TEST(WildSpawn, WolvesOnlyFromLevelFourAndAtMostTwo) {
  Game game = grassIsland(16);
  game.level = 3;
  game.wildNext = kNow - 86400;
  for (int call = 0; call < 4; ++call) spawnWild(game, kNow);
  for (const Wild& wild : game.wilds) EXPECT_NE(wild.kind, WildKind::Wolf);

  int wolves = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Game high = grassIsland(16);
    high.level = 4;
    high.rng = seed * 0x9E3779B97F4A7C15ull;
    spawnWild(high, kNow);
    int here = 0;
    for (const Wild& wild : high.wilds) here += wild.kind == WildKind::Wolf ? 1 : 0;
    EXPECT_LE(here, 2);
    wolves += here;
  }
  EXPECT_GT(wolves, 0) << "one roll in seven is a wolf at level 4";
}

TEST(WildSpawn, SameGeneratorSameAnimals) {
  Game first = grassIsland(6);
  Game second = first;
  spawnWild(first, kNow);
  spawnWild(second, kNow);
  ASSERT_EQ(first.wilds.size(), second.wilds.size());
  for (size_t index = 0; index < first.wilds.size(); ++index) {
    EXPECT_EQ(first.wilds[index].x, second.wilds[index].x);
    EXPECT_EQ(first.wilds[index].z, second.wilds[index].z);
    EXPECT_EQ(first.wilds[index].seed, second.wilds[index].seed);
    EXPECT_EQ(first.wilds[index].kind, second.wilds[index].kind);
  }
  EXPECT_EQ(first.rng, second.rng);
  Game third = grassIsland(6);
  third.rng = 42;
  spawnWild(third, kNow);
  EXPECT_NE(third.rng, first.rng);
}

// ---- Wolves ----

struct WolfScene {
  Game game;
  float wolfX = 0, wolfZ = 0;  // where the wolf stands at the scene's time
  int villagerId = 0;
};

// A wolf at home (24.5, 24.5) and, optionally, a feller working 0.8 tiles from it.
WolfScene wolfScene(double now, bool feller) {
  WolfScene scene;
  Game& game = scene.game;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  game.savedAt = now - 1;
  game.wilds.push_back(animal(WildKind::Wolf, 4242, 24.5f, 24.5f, 1));
  game.nextWildId = 2;
  wildPos(game, game.wilds[0], now, &scene.wolfX, &scene.wolfZ, nullptr, nullptr);
  if (feller) {
    Villager villager;
    villager.id = game.nextVillagerId++;
    villager.name = "Brann";
    villager.job = Job::feller;
    game.villagers.push_back(villager);
    scene.villagerId = villager.id;
    Gather job;
    job.villagerId = villager.id;
    job.phase = GatherPhase::Working;
    job.legToX = scene.wolfX + 0.8f;
    job.legToZ = scene.wolfZ;
    game.gathers.push_back(job);
    Building* workshop = addBuilding(game, Kind::bakery, 2, 2);
    workshop->worker = villager.id;
  }
  return scene;
}

void addRabbitAt(Game& game, float x, float z) {
  game.wilds.push_back(animal(WildKind::Rabbit, 31, x, z, game.nextWildId++));
}

TEST(Wolves, EatTheFirstRabbitInReach) {
  WolfScene scene = wolfScene(kTenInTheMorning, false);
  Game& game = scene.game;
  addRabbitAt(game, scene.wolfX + 5, scene.wolfZ);    // id 2, out of reach
  addRabbitAt(game, scene.wolfX + 1.9f, scene.wolfZ);  // id 3
  addRabbitAt(game, scene.wolfX, scene.wolfZ + 1);     // id 4, also in reach
  wolvesHunt(game, kTenInTheMorning);
  ASSERT_EQ(game.wilds.size(), 3u);
  EXPECT_EQ(game.wilds[1].id, 2);
  EXPECT_EQ(game.wilds[2].id, 4);
  EXPECT_EQ(game.wolfNext, kTenInTheMorning + 90);
  EXPECT_TRUE(game.events.empty()) << "a rabbit's end is not news";
  // Full for 90 s.
  wolvesHunt(game, kTenInTheMorning + 89);
  EXPECT_EQ(game.wilds.size(), 3u);
}

TEST(Wolves, LeaveHuntedRabbitsAndOtherKindsAlone) {
  WolfScene scene = wolfScene(kTenInTheMorning, false);
  Game& game = scene.game;
  addRabbitAt(game, scene.wolfX + 1, scene.wolfZ);  // id 2
  game.wilds.push_back(animal(WildKind::Deer, 9, scene.wolfX, scene.wolfZ + 0.5f, game.nextWildId++));
  Gather hunt;
  hunt.villagerId = 99;
  hunt.hunt = 1;
  hunt.wildId = 2;
  hunt.phase = GatherPhase::ToStore;
  game.gathers.push_back(hunt);
  wolvesHunt(game, kTenInTheMorning);
  EXPECT_EQ(game.wilds.size(), 3u);
  EXPECT_EQ(game.wolfNext, 0);
}

TEST(Wolves, WolfUnderFireDoesNothing) {
  WolfScene scene = wolfScene(kTenInTheMorning, true);
  Game& game = scene.game;
  addRabbitAt(game, scene.wolfX + 1, scene.wolfZ);
  Gather hunt;
  hunt.villagerId = 99;
  hunt.hunt = 1;
  hunt.wildId = 1;
  hunt.phase = GatherPhase::Working;
  game.gathers.push_back(hunt);
  wolvesHunt(game, kTenInTheMorning);
  EXPECT_EQ(game.wilds.size(), 2u);
  EXPECT_EQ(game.villagers.size(), 1u);
}

TEST(Wolves, KillAVillagerWorkingOutside) {
  WolfScene scene = wolfScene(kTenInTheMorning, true);
  Game& game = scene.game;
  game.nextArrival = game.savedAt + 10;
  // A second job record of the same villager goes too.
  Gather stale;
  stale.villagerId = scene.villagerId;
  stale.phase = GatherPhase::Waiting;
  stale.legToX = 1;
  game.gathers.push_back(stale);
  wolvesHunt(game, kTenInTheMorning);
  EXPECT_TRUE(game.villagers.empty());
  EXPECT_TRUE(game.gathers.empty());
  EXPECT_EQ(game.buildings[0].worker, 0);
  EXPECT_EQ(game.wolfNext, kTenInTheMorning + 240);
  EXPECT_EQ(game.nextArrival, game.savedAt + 60);
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "wolf.killed");
  const std::string args = "Brann\x1F" + eventPos(scene.wolfX, scene.wolfZ) + "\x1FW:1";
  EXPECT_EQ(game.events[0].args, args);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "wolf.killed");
  EXPECT_EQ(game.news[0].args, args);
  EXPECT_EQ(argWildId(game.news[0].args), 1);
  EXPECT_EQ(game.wilds.size(), 1u) << "the wolf lives on";
}

TEST(Wolves, LaterNewcomerTimeIsKept) {
  WolfScene scene = wolfScene(kTenInTheMorning, true);
  scene.game.nextArrival = scene.game.savedAt + 500;
  wolvesHunt(scene.game, kTenInTheMorning);
  EXPECT_TRUE(scene.game.villagers.empty());
  EXPECT_EQ(scene.game.nextArrival, scene.game.savedAt + 500);
}

TEST(Wolves, SpareSleepersHuntersAndTheFarAway) {
  struct Case {
    const char* why;
    void (*change)(WolfScene&);
  };
  const Case cases[] = {
      {"a job asleep", [](WolfScene& scene) { scene.game.gathers[0].phase = GatherPhase::Sleeping; }},
      {"a villager on a hunt", [](WolfScene& scene) { scene.game.gathers[0].hunt = 1; }},
      {"a hunter gathering", [](WolfScene& scene) { scene.game.villagers[0].job = Job::hunter; }},
      {"a job whose villager is gone", [](WolfScene& scene) { scene.game.gathers[0].villagerId = 77; }},
      {"1.4 tiles away", [](WolfScene& scene) { scene.game.gathers[0].legToX = scene.wolfX + 1.4f; }},
      {"wolves still full", [](WolfScene& scene) { scene.game.wolfNext = kTenInTheMorning + 1; }},
  };
  for (const Case& c : cases) {
    WolfScene scene = wolfScene(kTenInTheMorning, true);
    c.change(scene);
    const size_t villagers = scene.game.villagers.size();
    wolvesHunt(scene.game, kTenInTheMorning);
    EXPECT_EQ(scene.game.villagers.size(), villagers) << c.why;
    EXPECT_TRUE(scene.game.events.empty()) << c.why;
  }
}

TEST(Wolves, AtNightVillagersAreIndoorsUnlessTheDayCycleIsOff) {
  resetCalendarOffsets();
  ASSERT_NEAR(gameHour(kElevenAtNight), 23.0f, 1e-3);
  WolfScene night = wolfScene(kElevenAtNight, true);
  wolvesHunt(night.game, kElevenAtNight);
  EXPECT_EQ(night.game.villagers.size(), 1u) << "the feller is safe at 23:00";
  // It may still eat a rabbit.
  addRabbitAt(night.game, night.wolfX, night.wolfZ + 1);
  wolvesHunt(night.game, kElevenAtNight);
  EXPECT_EQ(night.game.wilds.size(), 1u);
  EXPECT_EQ(night.game.villagers.size(), 1u);

  WolfScene noCycle = wolfScene(kElevenAtNight, true);
  noCycle.game.dayNight = 0;
  wolvesHunt(noCycle.game, kElevenAtNight);
  EXPECT_TRUE(noCycle.game.villagers.empty()) << "without nights the wolf kills him";
}

TEST(Wolves, ARabbitComesBeforeAVillager) {
  WolfScene scene = wolfScene(kTenInTheMorning, true);
  addRabbitAt(scene.game, scene.wolfX + 1, scene.wolfZ);
  wolvesHunt(scene.game, kTenInTheMorning);
  EXPECT_EQ(scene.game.wilds.size(), 1u);
  EXPECT_EQ(scene.game.villagers.size(), 1u);
  EXPECT_EQ(scene.game.wolfNext, kTenInTheMorning + 90);
}

TEST(Wolves, NoAnimalsNothingHappens) {
  Game game;
  wolvesHunt(game, kNow);
  EXPECT_EQ(game.wolfNext, 0);
}

}  // namespace
}  // namespace core
