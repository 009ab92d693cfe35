// Starting, replacing and stopping outdoor jobs, and the targeting helpers.
#include "core/work/gatherjobs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "core/work/routes.h"
#include "core/model/state.h"

namespace core {
namespace {

// Times in these tests are this base plus a small offset. At this size neighbouring doubles lie
// about 2.4e-7 s apart, so differences such as legEnd - kNow are compared with a tolerance, and a
// float could not hold these times at all.
constexpr double kNow = 1.7e9;

// A grass island with every zone open, a cottage at (20, 20) and two
// villagers living there: 1 a feller, 2 a farmer.
Game village() {
  Game game;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  game.lastTick = kNow;
  Building cottage;
  // Ids come from the game's counters, and the tests below write them as plain numbers: cottage 1,
  // then villagers 1 and 2. Creating anything earlier here, or swapping the two jobs in the loop,
  // would shift those numbers under every table.
  cottage.id = game.nextBuildingId++;
  cottage.kind = Kind::cottage;
  cottage.x = 20;
  cottage.y = 20;
  game.buildings.push_back(cottage);
  for (Job job : {Job::feller, Job::farmer}) {
    Villager villager;
    villager.id = game.nextVillagerId++;
    villager.job = job;
    villager.home = cottage.id;
    game.villagers.push_back(villager);
  }
  return game;
}

// Hands back the element inside the list, not a copy. Adding more objects may move the elements,
// so finish with the reference, or keep an index, before the next add.
Nature& addNature(Game& game, int x, int z, NatureKind kind) {
  Nature object;
  object.x = x;
  // The ground's second axis is stored in y here and in Building, while Wild and Gather call the
  // same axis z.
  object.y = z;
  object.kind = kind;
  game.nature.push_back(object);
  return game.nature.back();
}

// The id is set from the counter before the building is copied into the list, so the returned
// element already carries it. Tests that add further buildings copy that id out and let the
// reference go.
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

// Positions are in tile units with fractions, so 10.5 is the middle of tile 10. Animals are placed
// freely, unlike nature objects and buildings, which sit on whole tiles.
Wild& addWild(Game& game, WildKind kind, float x, float z) {
  Wild animal;
  animal.id = game.nextWildId++;
  animal.kind = kind;
  animal.x = x;
  animal.z = z;
  game.wilds.push_back(animal);
  return game.wilds.back();
}

// Sets no home, unlike the two villagers from village(). Use it where only the job and the id
// matter.
Villager& addVillager(Game& game, Job job) {
  Villager villager;
  villager.id = game.nextVillagerId++;
  villager.job = job;
  game.villagers.push_back(villager);
  return game.villagers.back();
}

// Replaces the stone count and does not add to it, so one test can call it several times to try
// different fill levels. With the rest of the inventory empty, units is the whole stock.
void fillStorage(Game& game, int units) { game.inventory[static_cast<int>(Item::stone)] = units; }

// ---- Gathering ----

TEST(StartGather, RefusesInTheOrderOfItsChecks) {
  // setUp runs after the pine at (10, 10) has been added to a fresh village, so a case may reach
  // it as nature[0] and the feller as villagers[0].
  struct Case {
    const char* what;
    std::function<void(Game&)> setUp;
    int villagerId, x, z;
    Result expected;
  };
  // Some cases break two rules at once to pin the order: a strike with an empty tile answers
  // hungry, not invalid, so the strike is checked before the tile. The stock of INT_MAX - 1 guards
  // the sum: adding three logs in int would overflow, and a negative total would seem to fit.
  const Case cases[] = {
      {"a strike takes only food sources", [](Game& g) { g.strike = 1; }, 1, 10, 10, Result::hungry},
      {"a strike with nothing on the tile", [](Game& g) { g.strike = 1; }, 1, 30, 30, Result::hungry},
      {"unknown villager", [](Game&) {}, 99, 10, 10, Result::invalid},
      {"a child", [](Game& g) { g.villagers[0].child = 1; }, 1, 10, 10, Result::invalid},
      {"a farmer", [](Game&) {}, 2, 10, 10, Result::wrong_job},
      {"sick", [](Game& g) { g.villagers[0].sickUntil = kNow + 100; }, 1, 10, 10, Result::sick},
      {"crewing a boat at sea",
       [](Game& g) {
         Vessel boat;
         boat.id = 1;
         boat.state = VesselState::Fishing;
         boat.crew = 1;
         g.vessels.push_back(boat);
       },
       1, 10, 10, Result::busy},
      {"nothing on the tile", [](Game&) {}, 1, 30, 30, Result::invalid},
      {"a tile off the grid", [](Game&) {}, 1, -5, 900, Result::invalid},
      {"a closed zone", [](Game& g) { g.zoneOpen[0] = 0; }, 1, 10, 10, Result::locked},
      {"regrowing",
       [](Game& g) {
         // Only 100 of the 2400 seconds have passed, so the tree is not ready for another 2300.
         g.nature[0].bornAt = kNow - 100;
         g.nature[0].growSeconds = 2400;
       },
       1, 10, 10, Result::not_ready},
      {"no room for three logs", [](Game& g) { fillStorage(g, g.storageCap() - 2); }, 1, 10, 10,
       Result::storage_full},
      {"a stock near the top of the count range", [](Game& g) { fillStorage(g, INT_MAX - 1); }, 1, 10, 10,
       Result::storage_full},
      {"another villager walks there",
       [](Game& g) {
         // No villager 3 lives in this village. The job record with its target tile is enough to
         // hold the tree.
         Gather other;
         other.villagerId = 3;
         other.targetX = 10;
         other.targetZ = 10;
         g.gathers.push_back(other);
       },
       1, 10, 10, Result::taken},
  };
  for (const Case& test : cases) {
    Game game = village();
    addNature(game, 10, 10, NatureKind::pine);
    test.setUp(game);
    // Counted after setUp, because a case may have put in a job of its own. A refused order must
    // leave the job list and the coins as it found them.
    const size_t jobs = game.gathers.size();
    const int coins = game.coins;
    EXPECT_EQ(startGather(game, test.villagerId, test.x, test.z, kNow, nullptr), test.expected) << test.what;
    EXPECT_EQ(game.gathers.size(), jobs) << test.what;
    EXPECT_EQ(game.coins, coins) << test.what;
  }
}

TEST(StartGather, EdgesOfTheChecksLetTheJobStart) {
  struct Case {
    const char* what;
    std::function<void(Game&)> setUp;
    NatureKind kind;
  };
  // Each case sits just on the permitted side of a refusal in the test above: three free units for
  // three logs, a regrowth that ends exactly now, and a strike with a food source on the tile.
  const Case cases[] = {
      {"berries during a strike", [](Game& g) { g.strike = 1; }, NatureKind::berryBush},
      {"storage just big enough", [](Game& g) { fillStorage(g, g.storageCap() - 3); }, NatureKind::pine},
      {"regrowth just over", [](Game& g) {
         // bornAt + growSeconds is exactly kNow, and that moment already counts as grown.
         g.nature[0].bornAt = kNow - 2400;
         g.nature[0].growSeconds = 2400;
       }, NatureKind::pine},
      {"a job on the tile that is only carrying home", [](Game& g) {
         Gather other;
         other.villagerId = 3;
         // The phase is what matters here. While walking to the tree a job holds the tile; once it
         // carries goods to the store the tile is free, although targetX and targetZ still name
         // it.
         other.phase = GatherPhase::ToStore;
         other.targetX = 10;
         other.targetZ = 10;
         g.gathers.push_back(other);
       }, NatureKind::pine},
  };
  for (const Case& test : cases) {
    Game game = village();
    addNature(game, 10, 10, test.kind);
    test.setUp(game);
    EXPECT_EQ(startGather(game, 1, 10, 10, kNow, nullptr), Result::ok) << test.what;
  }
}

TEST(StartGather, AimsAtTheWorkSpotFacingTheStart) {
  Game game = village();
  addNature(game, 10, 10, NatureKind::stone);
  // An explicit start, as x and z, takes the place of the villager's own position. It lies due
  // east of the rock's centre at (10.5, 10.5), so the work spot moves along x alone: 10.5 + 0.46 =
  // 10.96, leaving 14.5 - 10.96 = 3.54 tiles to walk.
  const float start[2] = {14.5f, 10.5f};
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, start), Result::ok);
  ASSERT_EQ(game.gathers.size(), 1u);
  const Gather& job = game.gathers[0];
  EXPECT_EQ(job.villagerId, 1);
  EXPECT_EQ(job.phase, GatherPhase::ToTarget);
  EXPECT_EQ(job.natureKind, NatureKind::stone);
  EXPECT_EQ(job.targetKind, NatureKind::stone);
  EXPECT_EQ(job.targetX, 10);
  EXPECT_EQ(job.targetZ, 10);
  EXPECT_FLOAT_EQ(job.lookX, 10.5f);
  // A rock is worked from 0.46 off its centre, on the walker's side.
  EXPECT_FLOAT_EQ(job.legToX, 10.96f);
  EXPECT_FLOAT_EQ(job.legToZ, 10.5f);
  EXPECT_FLOAT_EQ(job.legFromX, 14.5f);
  EXPECT_EQ(job.legStart, kNow);
  ASSERT_GE(job.route.size(), 2u);
  // The route's points carry their own times, and the leg must end with the last of them, or the
  // drawn walk and the job's next step would drift apart.
  EXPECT_EQ(job.legEnd, job.route.back().t);
  EXPECT_NEAR(job.legEnd - kNow, 3.54, 1e-4);  // 3.54 tiles of grass at walking pace 1
}

TEST(StartGather, StartsFromTheRestSpotElseBesideTheObject) {
  Game game = village();
  addNature(game, 10, 10, NatureKind::pine);
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, nullptr), Result::ok);
  float restX = 0, restZ = 0;
  ASSERT_TRUE(villagerRest(game, game.villagers[0], &restX, &restZ));
  // Compared exactly: the leg must begin at the very spot villagerRest gives, not merely near it.
  EXPECT_EQ(game.gathers[0].legFromX, restX);
  EXPECT_EQ(game.gathers[0].legFromZ, restZ);

  Game homeless = village();
  addNature(homeless, 10, 10, NatureKind::pine);
  homeless.villagers[0].home = 0;
  ASSERT_EQ(startGather(homeless, 1, 10, 10, kNow, nullptr), Result::ok);
  // Without a home there is no rest spot, so the walk begins two tiles from the object's tile
  // corner on both axes: 10 + 2 = 12.
  EXPECT_EQ(homeless.gathers[0].legFromX, 12.0f);
  EXPECT_EQ(homeless.gathers[0].legFromZ, 12.0f);
}

TEST(StartGather, FasterWalkersArriveSooner) {
  Game game = village();
  addNature(game, 10, 10, NatureKind::pine);
  const float start[2] = {20.5f, 10.5f};
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, start), Result::ok);
  const double normal = game.gathers[0].legEnd - kNow;
  game.villagers[0].skills[static_cast<int>(Skill::Pace)] = 5;  // walk factor 1.5
  // The second order replaces the first job, so gathers[0] is now the new one. Passing the same
  // start keeps both legs equally long; otherwise the comparison would mix distance with pace.
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, start), Result::ok);
  EXPECT_NEAR(game.gathers[0].legEnd - kNow, normal / 1.5, 1e-4);
}

TEST(StartGather, ReplacingAJobReturnsTheLoadAndKeepsTheTrips) {
  Game game = village();
  addNature(game, 10, 10, NatureKind::pine);
  addNature(game, 30, 10, NatureKind::pine);
  Villager& other = addVillager(game, Job::feller);
  // The id is copied because the job list is checked by id later, when the order of the jobs has
  // changed.
  const int otherId = other.id;
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, nullptr), Result::ok);
  ASSERT_EQ(startGather(game, otherId, 30, 10, kNow, nullptr), Result::ok);
  Gather& first = game.gathers[0];
  first.carryItem = Item::wood;
  first.carryCount = 3;
  first.trips = 4;
  const double later = kNow + 2;
  float x = 0, z = 0, heading = 0;
  bool walking = false;
  // The drawn position has to be read before the next order, since that order does away with this
  // job and its leg. It is taken at the same time, later, at which the new job starts, so the two
  // can be compared exactly.
  first.pose(later, &x, &z, &heading, &walking);
  EXPECT_TRUE(walking);

  // Sent to the other tree: the wood goes into storage at once, the new job
  // starts where he is drawn now, goes to the end of the list and keeps his trips.
  ASSERT_EQ(startGather(game, 1, 30, 10, later, nullptr), Result::taken);  // the other feller's tree
  // The refused order above must not have ended the old job. The oak is a free target, so this
  // second order goes through and does the replacing.
  addNature(game, 12, 14, NatureKind::oak);
  ASSERT_EQ(startGather(game, 1, 12, 14, later, nullptr), Result::ok);
  ASSERT_EQ(game.gathers.size(), 2u);
  // The replaced job is taken out and the new one appended, so the other feller moves up from
  // index 1 to 0. An index or reference into gathers does not survive such an order.
  EXPECT_EQ(game.gathers[0].villagerId, otherId);
  const Gather& fresh = game.gathers[1];
  EXPECT_EQ(fresh.villagerId, 1);
  EXPECT_EQ(fresh.trips, 4);
  EXPECT_EQ(fresh.carryCount, 0);
  EXPECT_EQ(fresh.legFromX, x);
  EXPECT_EQ(fresh.legFromZ, z);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::wood)], 3);
}

TEST(StartGather, SendingAgainToTheSameObjectIsNoClash) {
  Game game = village();
  addNature(game, 10, 10, NatureKind::pine);
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, nullptr), Result::ok);
  // The villager's own job already aims at this tile. The clash check has to pass over it, or
  // nobody could be sent twice to the same object. The job is replaced, not doubled, and its leg
  // starts afresh at kNow + 1.
  EXPECT_EQ(startGather(game, 1, 10, 10, kNow + 1, nullptr), Result::ok);
  EXPECT_EQ(game.gathers.size(), 1u);
  EXPECT_EQ(game.gathers[0].legStart, kNow + 1);
}

// ---- Farming ----

TEST(StartFarm, ChecksAndWhoMayFarm) {
  struct Case {
    const char* what;
    std::function<void(Game&)> setUp;
    int villagerId, buildingId;
    Result expected;
  };
  // Building 1 is the cottage, 2 the field.
  const Case cases[] = {
      {"a child", [](Game& g) { g.villagers[1].child = 1; }, 2, 2, Result::invalid},
      {"no such building", [](Game&) {}, 2, 77, Result::invalid},
      {"no such villager", [](Game&) {}, 77, 2, Result::invalid},
      {"not a field", [](Game&) {}, 2, 1, Result::invalid},
      {"sick", [](Game& g) { g.villagers[1].sickUntil = kNow + 1; }, 2, 2, Result::sick},
      {"farmed by another", [](Game& g) {
         // A job holds a field through fieldId, not through target tiles. The next case differs
         // only in stopping = 1, which gives the field up at once, even though the record is still
         // in the list.
         Gather other;
         other.villagerId = 1;
         other.fieldId = 2;
         g.gathers.push_back(other);
       }, 2, 2, Result::taken},
      {"the other is stopping", [](Game& g) {
         Gather other;
         other.villagerId = 1;
         other.fieldId = 2;
         other.stopping = 1;
         g.gathers.push_back(other);
       }, 2, 2, Result::ok},
      {"a farmer", [](Game&) {}, 2, 2, Result::ok},
      {"anybody else too", [](Game&) {}, 1, 2, Result::ok},
  };
  for (const Case& test : cases) {
    Game game = village();
    // The village has used building id 1, so this field gets id 2, the number the table relies on.
    // It must be added before setUp and before any other building.
    addBuildingAt(game, Kind::field, 10, 10);
    test.setUp(game);
    EXPECT_EQ(startFarm(game, test.villagerId, test.buildingId, kNow, nullptr), test.expected) << test.what;
  }
  // The reverse does not hold: anybody may farm, but a farmer is not sent to fell trees.
  Game game = village();
  addNature(game, 10, 10, NatureKind::pine);
  EXPECT_EQ(startGather(game, 2, 10, 10, kNow, nullptr), Result::wrong_job);
}

TEST(StartFarm, FirstLegDependsOnTheCropAndTheMarket) {
  // Planted: straight to the field's rim.
  Game game = village();
  Building& field = addBuildingAt(game, Kind::field, 10, 10);
  field.planted = 1;
  field.crop = Item::corn;
  // Due west of the field. The 2 x 2 field covers 10 to 12 and its rim lies 0.22 outside, so the
  // walk ends at x = 10 - 0.22 = 9.78 with z unchanged at 11.
  const float start[2] = {5.0f, 11.0f};
  ASSERT_EQ(startFarm(game, 2, field.id, kNow, start), Result::ok);
  const Gather& job = game.gathers[0];
  EXPECT_EQ(job.phase, GatherPhase::ToTarget);
  EXPECT_EQ(job.fieldId, 2);
  EXPECT_EQ(job.crop, Item::corn);
  EXPECT_FLOAT_EQ(job.lookX, 11.0f);
  EXPECT_FLOAT_EQ(job.legToX, 9.78f);
  EXPECT_FLOAT_EQ(job.legToZ, 11.0f);

  // Empty with a market: to the front corner of the market for seed.
  Game withMarket = village();
  // Only the id is kept, because the market goes into the same list on the next line and may move
  // the field.
  const int emptyId = addBuildingAt(withMarket, Kind::field, 10, 10).id;
  addBuildingAt(withMarket, Kind::market, 30, 30);  // 2 x 2, centre (31, 31)
  ASSERT_EQ(startFarm(withMarket, 2, emptyId, kNow, start), Result::ok);
  const Gather& seedRun = withMarket.gathers[0];
  // A seed run shares the phase ToStore with carrying goods home; buyingSeed tells the two apart.
  // The spot is the market's x edge at 30 and 0.45 beyond its far z edge at 32.
  EXPECT_EQ(seedRun.phase, GatherPhase::ToStore);
  EXPECT_EQ(seedRun.buyingSeed, 1);
  EXPECT_FLOAT_EQ(seedRun.legToX, 30.0f);
  EXPECT_FLOAT_EQ(seedRun.legToZ, 32.45f);

  // Empty without a market: straight to the field.
  Game noMarket = village();
  const int bareId = addBuildingAt(noMarket, Kind::field, 10, 10).id;
  ASSERT_EQ(startFarm(noMarket, 2, bareId, kNow, start), Result::ok);
  EXPECT_EQ(noMarket.gathers[0].phase, GatherPhase::ToTarget);
  // With no market there is nowhere to fetch seed, so the run is left out and the job does not
  // wait for one.
  EXPECT_EQ(noMarket.gathers[0].buyingSeed, 0);
}

TEST(FieldStand, PullsOntoTheRim) {
  Game game = village();
  const Building& field = addBuildingAt(game, Kind::field, 10, 10);  // rim 9.78 .. 12.22
  struct Case {
    float x, z, standX, standZ;
  };
  // Outside points have each axis limited to 9.78 .. 12.22 on its own. Inside points move along
  // one axis only: (11.9, 11) is 0.32 from x-max but 1.22 from either z side, so x becomes 12.22.
  // At (10.5, 10.5) both x-min and z-min are 0.72 away.
  const Case cases[] = {
      {5.0f, 11.0f, 9.78f, 11.0f},    // outside: clamped
      {5.0f, 5.0f, 9.78f, 9.78f},     // outside a corner
      {11.9f, 11.0f, 12.22f, 11.0f},  // inside: to the nearest side
      {11.0f, 10.1f, 11.0f, 9.78f},
      {10.5f, 10.5f, 9.78f, 10.5f},   // as near x-min as z-min: the first side in order wins
  };
  for (const Case& test : cases) {
    float x = 0, z = 0;
    fieldStand(field, test.x, test.z, &x, &z);
    EXPECT_FLOAT_EQ(x, test.standX) << test.x << "," << test.z;
    EXPECT_FLOAT_EQ(z, test.standZ) << test.x << "," << test.z;
  }
}

TEST(Seeds, StoppingRefundsAnUnsownSeedAndSwitchingKeepsOneOfTheSameCrop) {
  Game game = village();
  Building& field = addBuildingAt(game, Kind::field, 10, 10);
  field.crop = Item::potato;  // seed cost 3
  ASSERT_EQ(startFarm(game, 2, field.id, kNow, nullptr), Result::ok);
  // The paid seed is set by hand, as if he had bought it and not sown it yet. From here seedPaid
  // and the coins must change together, or a seed would be lost or paid back twice.
  game.gathers[0].seedPaid = 1;
  game.coins = 100;

  Building& same = addBuildingAt(game, Kind::field, 30, 10);
  same.crop = Item::potato;
  // The new field takes the same crop, so the seed in hand stays good: no refund, no new purchase.
  switchField(game, game.gathers[0], game.buildings.back(), kNow);
  EXPECT_EQ(game.gathers[0].seedPaid, 1);
  EXPECT_EQ(game.coins, 100);
  EXPECT_EQ(game.gathers[0].fieldId, same.id);

  Building& other = addBuildingAt(game, Kind::field, 30, 30);
  other.crop = Item::carrot;
  // The refund goes by the old crop, the one he paid for: 100 + 3 for the potato gives 103. Using
  // the new field's carrot price of 2 would give 102.
  switchField(game, game.gathers[0], game.buildings.back(), kNow);
  EXPECT_EQ(game.gathers[0].seedPaid, 0);
  EXPECT_EQ(game.coins, 103);
  EXPECT_EQ(game.gathers[0].crop, Item::carrot);

  game.gathers[0].seedPaid = 1;
  ASSERT_EQ(stopGather(game, 2, kNow + 1), Result::ok);
  EXPECT_EQ(game.coins, 105);  // carrot seed 2
  // Clearing the mark along with the refund keeps a later stop or switch from paying again.
  EXPECT_EQ(game.gathers[0].seedPaid, 0);
}

TEST(OtherFieldWork, RipeBeforeEmptyNearestFirst) {
  Game game = village();
  // The worker's own field is empty and he stands at its middle, (3, 3), so it would win on
  // distance. It must be left out of the search.
  const int current = addBuildingAt(game, Kind::field, 2, 2).id;
  Building& growing = addBuildingAt(game, Kind::field, 6, 2);
  growing.planted = 1;
  growing.ripeAt = kNow + 500;
  const int emptyNear = addBuildingAt(game, Kind::field, 10, 2).id;
  Building& ripeFar = addBuildingAt(game, Kind::field, 40, 40);
  ripeFar.planted = 1;
  ripeFar.ripeAt = kNow - 1;
  const int ripeFarId = ripeFar.id;
  Gather job;
  job.villagerId = 2;
  job.fieldId = current;
  // Starts far above any real time so that a growing field's ripeAt can lower it. The field that
  // is already ripe must not count, or the result would be kNow - 1.
  double earliest = 1e18;
  EXPECT_EQ(otherFieldWork(game, job, kNow, 3, 3, &earliest), ripeFarId);
  EXPECT_EQ(earliest, kNow + 500);

  // Without the ripe one, the nearest field to sow; one farmer tends six planted fields.
  game.buildings.pop_back();
  EXPECT_EQ(otherFieldWork(game, job, kNow, 3, 3, nullptr), emptyNear);
  // These five and the growing field make six planted, the limit for the village's single farmer.
  // The empty field is still there, but sowing it would make a seventh, so the answer is 0.
  for (int i = 0; i < 5; ++i) {
    Building& planted = addBuildingAt(game, Kind::field, 20 + 3 * i, 20);
    planted.planted = 1;
    planted.ripeAt = kNow + 900;
  }
  EXPECT_EQ(otherFieldWork(game, job, kNow, 3, 3, nullptr), 0);
}

TEST(WaterSource, WellFirstElseTheNearestShore) {
  Game game = village();
  // The ground is stored row by row, z * kGridSize + x, so this floods the whole row z = 40.
  for (int x = 0; x < kGridSize; ++x) game.ground[40 * kGridSize + x] = static_cast<uint8_t>(Ground::Water);
  float x = 0, z = 0;
  ASSERT_TRUE(waterSource(game, 10.2f, 30.0f, &x, &z));
  EXPECT_FLOAT_EQ(z, 39.5f);  // the grass row above the water
  EXPECT_FLOAT_EQ(x, 10.5f);

  addBuildingAt(game, Kind::well, 5, 5);          // water point (5.5, 6.35)
  // This well is closer than the first, but a buildEnd still ahead keeps it out of the choice. The
  // finished well wins though it is about 24 tiles away and the shore only 9.5.
  addBuildingAt(game, Kind::well, 8, 8).buildEnd = kNow + 60;  // not finished
  ASSERT_TRUE(waterSource(game, 10.0f, 30.0f, &x, &z));
  EXPECT_FLOAT_EQ(x, 5.5f);
  EXPECT_FLOAT_EQ(z, 6.35f);

  // With neither a well nor water the search reports failure, which callers must check before
  // using the point.
  Game dry = village();
  EXPECT_FALSE(waterSource(dry, 10.0f, 30.0f, &x, &z));
}

// ---- Hunting ----

TEST(StartHunt, ChecksAndTheStand) {
  Game game = village();
  const int deer = addWild(game, WildKind::Deer, 10.5f, 10.5f).id;
  EXPECT_EQ(startHunt(game, 1, 99, kNow, nullptr), Result::invalid);
  EXPECT_EQ(startHunt(game, 99, deer, kNow, nullptr), Result::invalid);
  EXPECT_EQ(startHunt(game, 2, deer, kNow, nullptr), Result::wrong_job);
  // Two free units are one too few for the deer's three. Further down exactly three free units are
  // enough, so the limit is inclusive.
  fillStorage(game, game.storageCap() - 2);  // meat 2 and a hide need 3
  EXPECT_EQ(startHunt(game, 1, deer, kNow, nullptr), Result::storage_full);
  fillStorage(game, INT_MAX - 1);
  EXPECT_EQ(startHunt(game, 1, deer, kNow, nullptr), Result::storage_full);
  fillStorage(game, game.storageCap() - 3);
  // Standing on the animal gives no direction to step back in: the distance is zero and dividing
  // by it would spoil the stand. The fallback is +x, so 10.5 + 1.4 = 11.9.
  const float start[2] = {10.5f, 10.5f};  // right on the animal
  ASSERT_EQ(startHunt(game, 1, deer, kNow, start), Result::ok);
  const Gather& job = game.gathers[0];
  EXPECT_EQ(job.hunt, 1);
  EXPECT_EQ(job.wildId, deer);
  EXPECT_FLOAT_EQ(job.legToX, 11.9f);  // 1.4 towards +x
  EXPECT_FLOAT_EQ(job.legToZ, 10.5f);

  const int hunter = addVillager(game, Job::hunter).id;
  EXPECT_EQ(startHunt(game, hunter, deer, kNow, nullptr), Result::taken);
  // A stopping hunter no longer holds his animal, so another may take it up while the first job is
  // still in the list.
  game.gathers[0].stopping = 1;
  EXPECT_EQ(startHunt(game, hunter, deer, kNow, nullptr), Result::ok);
}

TEST(NearestFreeWild, WolvesCountAtAThirdOfTheirDistance) {
  Game game = village();
  addWild(game, WildKind::Deer, 14.0f, 10.0f);
  const int wolf = addWild(game, WildKind::Wolf, 20.0f, 10.0f).id;
  Gather job;
  job.villagerId = 1;
  const Wild* found = nearestFreeWild(game, job, 10.0f, 10.0f);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->id, wolf);  // 10 x 0.3 = 3 beats 4

  Gather rival;
  // A claim on an animal is a job with hunt set and its wildId. With the wolf claimed, the deer at
  // distance 4 is next.
  rival.villagerId = 2;
  rival.hunt = 1;
  rival.wildId = wolf;
  game.gathers.push_back(rival);
  found = nearestFreeWild(game, job, 10.0f, 10.0f);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, WildKind::Deer);

  // Animals in closed zones are no targets, so closing all zones leaves none, although the deer
  // itself is free.
  game.zoneOpen.fill(0);
  EXPECT_EQ(nearestFreeWild(game, job, 10.0f, 10.0f), nullptr);
}

// ---- Next object ----

TEST(FindNext, SameKindFirstThenTheGroup) {
  Game game = village();
  // The oak is about 2 tiles away and the pine about 20, so a search by distance alone would pick
  // the oak. Kind comes before distance.
  addNature(game, 12, 10, NatureKind::oak);
  addNature(game, 30, 10, NatureKind::pine);
  const Nature* found = findNext(game, NatureKind::pine, 10.5f, 10.5f, kNow);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, NatureKind::pine);

  game.nature[1].bornAt = kNow - 10;  // the pine regrows
  game.nature[1].growSeconds = 2400;
  found = findNext(game, NatureKind::pine, 10.5f, 10.5f, kNow);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->kind, NatureKind::oak);

  Gather holder;  // somebody walks to the oak
  holder.villagerId = 2;
  // With the oak held by this walker and the pine regrowing, no tree is left and the search gives
  // null.
  holder.targetX = 12;
  holder.targetZ = 10;
  game.gathers.push_back(holder);
  EXPECT_EQ(findNext(game, NatureKind::pine, 10.5f, 10.5f, kNow), nullptr);
  EXPECT_EQ(findNext(game, NatureKind::stone, 10.5f, 10.5f, kNow), nullptr);
}

// ---- Stopping ----

TEST(StopGather, TurnsHomeAtOnceOrLetsTheStepFinish) {
  struct Case {
    const char* what;
    GatherPhase phase;
    int carryCount;
    double yieldAt;
    bool turnsHome;
  };
  // The rule behind the table: he turns home at once only when nothing is lost by it. Goods in
  // hand are still delivered, and work whose yield moment has passed is finished. The stop comes
  // at kNow + 1, so a yield at kNow + 50 is ahead and one at kNow - 1 is behind.
  const Case cases[] = {
      {"walking to the tree", GatherPhase::ToTarget, 0, 0, true},
      {"waiting empty-handed", GatherPhase::Waiting, 0, 0, true},
      {"waiting with goods", GatherPhase::Waiting, 2, 0, false},
      {"working before the yield", GatherPhase::Working, 0, kNow + 50, true},
      {"working past the yield", GatherPhase::Working, 0, kNow - 1, false},
      {"carrying home", GatherPhase::ToStore, 3, 0, false},
  };
  for (const Case& test : cases) {
    Game game = village();
    addNature(game, 10, 10, NatureKind::pine);
    ASSERT_EQ(startGather(game, 1, 10, 10, kNow, nullptr), Result::ok);
    Gather& job = game.gathers[0];
    // The state is written straight into the running job, so each phase can be tried without
    // playing the game up to it.
    job.phase = test.phase;
    job.carryCount = test.carryCount;
    job.yieldAt = test.yieldAt;
    ASSERT_EQ(stopGather(game, 1, kNow + 1), Result::ok) << test.what;
    EXPECT_EQ(job.stopping, 1) << test.what;
    EXPECT_EQ(job.phase == GatherPhase::ToHome, test.turnsHome) << test.what;
    if (!test.turnsHome) continue;
    // Giving up the target tile lets others be sent to the tree while he is still walking home.
    EXPECT_EQ(job.targetX, -1) << test.what;
    float restX = 0, restZ = 0;
    ASSERT_TRUE(villagerRest(game, game.villagers[0], &restX, &restZ));
    EXPECT_EQ(job.legToX, restX) << test.what;
    EXPECT_EQ(job.legToZ, restZ) << test.what;
    EXPECT_EQ(job.legStart, kNow + 1) << test.what;
  }
  Game game = village();
  EXPECT_EQ(stopGather(game, 1, kNow), Result::invalid);
  EXPECT_EQ(stopGather(game, 0, kNow), Result::invalid);
}

TEST(StopGather, AVillagerWithoutARestSpotStaysPut) {
  Game game = village();
  addNature(game, 10, 10, NatureKind::pine);
  const float start[2] = {15.0f, 15.0f};
  game.villagers[0].home = 0;
  // He is stopped at the very moment he starts, so he still stands at (15, 15). With no rest spot
  // to go to, the way home ends where it begins, and the job still passes through ToHome.
  ASSERT_EQ(startGather(game, 1, 10, 10, kNow, start), Result::ok);
  ASSERT_EQ(stopGather(game, 1, kNow), Result::ok);
  const Gather& job = game.gathers[0];
  EXPECT_EQ(job.phase, GatherPhase::ToHome);
  EXPECT_EQ(job.legToX, 15.0f);
  EXPECT_EQ(job.legToZ, 15.0f);
}

// ---- Work hits ----

TEST(WorkHits, CountedFromTheFirstHit) {
  Gather job;
  job.phase = GatherPhase::Working;
  job.workStart = kNow;
  job.hitSeconds = 0.9;
  job.hits = 4;
  struct Case {
    double t;
    int hits;
    double last;
  };
  // Hits fall at 0, 0.9, 1.8 and 2.7 s. kNow + 1.8 is stored about 5e-8 too low, so dividing by
  // 0.9 gives just under 2, and plain truncation would count 2 hits instead of 3. The count has to
  // allow for that rounding. A last of 0 means no hit yet.
  const Case cases[] = {
      {kNow - 0.1, 0, 0},
      {kNow, 1, kNow},              // the first hit falls at the start
      {kNow + 1.8, 3, kNow + 1.8},  // two intervals later, the third
      {kNow + 2.0, 3, kNow + 1.8},
      {kNow + 60, 4, kNow + 2.7},   // never more than the step's hits
  };
  for (const Case& test : cases) {
    EXPECT_EQ(job.hitsDone(test.t), test.hits) << test.t - kNow;
    EXPECT_NEAR(job.lastHit(test.t), test.last, 1e-6) << test.t - kNow;
  }
  job.phase = GatherPhase::ToStore;
  EXPECT_EQ(job.hitsDone(kNow + 1), 0);
  EXPECT_EQ(job.lastHit(kNow + 1), 0);
  job.phase = GatherPhase::Working;
  job.hitSeconds = 0;  // a broken record must not overflow
  // With no time between hits, all of the step's hits count as done, as the limit of 4 demands.
  EXPECT_EQ(job.hitsDone(kNow + 1), 4);
}

}  // namespace
}  // namespace core
