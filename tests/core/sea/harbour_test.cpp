// Boats on the island's water: moorings and berths, water paths, fishing
// grounds, the open-sea point, stowing, launching and selling.
#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/island/seachart.h"
#include "core/sea/harbour.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using core::Game;
using core::Kind;
using core::Result;
using core::Vessel;
using core::VesselState;
using core::VesselType;

// Both corners are included, and cells are stored row by row as z * kGridSize + x. Nothing is
// clipped, so callers must keep the rectangle on the map.
void setWater(Game& game, int x0, int z0, int x1, int z1) {
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) game.ground[z * core::kGridSize + x] = static_cast<uint8_t>(core::Ground::Water);
}

// Adds a docked-by-default boat at home on this island, with -1 for "no fixed berth". It returns
// the id and not a reference, because adding further boats may move the stored ones.
int addBoat(Game& game, VesselType type) {
  Vessel boat;
  boat.id = game.nextVesselId++;
  boat.type = type;
  boat.home = game.isleId;
  boat.berthX = -1;
  boat.berthZ = -1;
  game.vessels.push_back(boat);
  return boat.id;
}

// Land with a 5 x 3 pool (x 20..24, z 20..22) and a shipyard just north of it,
// whose front point is (21.5, 20): the pool's three inner cells are the only
// spots, and two of them lie 2 apart.
struct Pool {
  Game game = buildtest::grassIsland();
  int shipyard = 0;
  Pool() {
    setWater(game, 20, 20, 24, 22);
    shipyard = core::addBuilding(game, Kind::shipyard, 20, 17)->id;
  }
};

// Exact comparison of floats works here because cell centres such as 21.5 and unit directions have
// exact binary values.
bool sameBerth(const core::Mooring& a, const core::Mooring& b) {
  return a.x == b.x && a.z == b.z && a.dirX == b.dirX && a.dirZ == b.dirZ;
}

TEST(Moorings, BestFirstAtLeastTwoApartAcrossTheFront) {
  Pool pool;
  // Five spots are asked for but only two fit. The inner cells have their centres at x 21.5, 22.5
  // and 23.5; the first is nearest to the front point and is taken, the second is only 1 away from
  // it and drops out, and the third is exactly 2 away.
  const std::vector<core::Mooring> spots = core::moorings(pool.game, 5, {});
  ASSERT_EQ(spots.size(), 2u);
  EXPECT_TRUE(sameBerth(spots[0], {21.5f, 21.5f, -1.0f, 0.0f}));
  EXPECT_TRUE(sameBerth(spots[1], {23.5f, 21.5f, -1.0f, 0.0f}));
  EXPECT_EQ(core::moorings(pool.game, 1, {}).size(), 1u);
  EXPECT_TRUE(core::moorings(pool.game, 0, {}).empty());
  // A berth already taken keeps others 2 tiles away.
  const std::vector<core::Mooring> rest = core::moorings(pool.game, 5, {{21.5f, 21.5f, 1, 0}});
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].x, 23.5f);
}

TEST(Moorings, NoFinishedAnchorNoBerths) {
  Pool pool;
  // Moves the end of building into the future, which leaves the pool without a finished shipyard
  // to moor at.
  pool.game.building(pool.shipyard)->buildEnd = buildtest::kNow + 100;
  EXPECT_TRUE(core::moorings(pool.game, 3, {}).empty());
  addBoat(pool.game, VesselType::Rowboat);
  const std::vector<core::Mooring> berths = core::fleetBerths(pool.game);
  // fleetBerths still returns an entry for the boat, so the result keeps matching game.vessels by
  // index. The position -1, -1 marks a boat without a place.
  ASSERT_EQ(berths.size(), 1u);
  EXPECT_TRUE(sameBerth(berths[0], {-1, -1, 1, 0}));

  // A finished harbour serves when the shipyard is still being built.
  setWater(pool.game, 30, 20, 40, 30);
  core::addBuilding(pool.game, Kind::harbor, 32, 16);
  const std::vector<core::Mooring> harbour = core::moorings(pool.game, 1, {});
  ASSERT_EQ(harbour.size(), 1u);
  // The pool ends at x 24, so an x of 30 or more shows that the berth lies in the harbour's own
  // water.
  EXPECT_GE(harbour[0].x, 30.0f);
}

// Six boats compete for the pool's two spots. The results are read by the order in which the boats
// were added, so index 3 is the stowed one, 4 the one at another island and 5 the visitor on its
// way here.
TEST(FleetBerths, FixedBerthsMooringsSharedWhenShortAndOthersAway) {
  Pool pool;
  Game& game = pool.game;
  const int first = addBoat(game, VesselType::Rowboat);
  const int second = addBoat(game, VesselType::Cutter);
  const int third = addBoat(game, VesselType::CargoShip);
  const int stowed = addBoat(game, VesselType::Rowboat);
  core::vessel(game, stowed)->stowed = 1;
  const int foreign = addBoat(game, VesselType::Rowboat);
  core::vessel(game, foreign)->home = 3;
  const int visitor = addBoat(game, VesselType::PassengerShip);
  core::vessel(game, visitor)->home = 3;
  core::vessel(game, visitor)->state = VesselState::Sailing;
  // Home is another island, so it is the voyage to island 0, this one, that gives the visitor a
  // claim to a mooring.
  core::vessel(game, visitor)->target = 0;

  std::vector<core::Mooring> berths = core::fleetBerths(game);
  ASSERT_EQ(berths.size(), 6u);
  EXPECT_TRUE(sameBerth(berths[0], {21.5f, 21.5f, -1, 0}));
  EXPECT_TRUE(sameBerth(berths[1], {23.5f, 21.5f, -1, 0}));
  EXPECT_TRUE(sameBerth(berths[2], berths[1])) << "short of spots: the last one is shared";
  EXPECT_TRUE(sameBerth(berths[3], {-1, -1, 1, 0}));
  EXPECT_TRUE(sameBerth(berths[4], {-1, -1, 1, 0}));
  EXPECT_TRUE(sameBerth(berths[5], berths[1])) << "a boat sailing here needs a mooring too";

  // A fixed berth holds in every state and keeps moorings away from it.
  Vessel& fixed = *core::vessel(game, third);
  fixed.berthX = 23.5f;
  fixed.berthZ = 21.5f;
  // 5 mod 4 leaves one quarter turn, which points along z: direction (0, 1). The checks below
  // allow a small tolerance for rounding in the computed direction.
  fixed.berthHeading = 5;  // quarter turns taken mod 4
  fixed.state = VesselState::Sailing;
  berths = core::fleetBerths(game);
  EXPECT_EQ(berths[2].x, 23.5f);
  EXPECT_NEAR(berths[2].dirX, 0.0f, 1e-6f);
  EXPECT_NEAR(berths[2].dirZ, 1.0f, 1e-6f);
  EXPECT_TRUE(sameBerth(berths[0], {21.5f, 21.5f, -1, 0}));
  // The fixed berth holds 23.5, so only 21.5 is left for moorings and the first two boats share
  // it.
  EXPECT_TRUE(sameBerth(berths[1], berths[0]));
  (void)first;
  (void)second;
}

TEST(WaterPath, EndsCellsAndNoWay) {
  Game game = buildtest::grassIsland();
  setWater(game, 5, 5, 15, 6);
  // A path is the exact start, the centres of the cells crossed and the exact end. With both ends
  // in the same cell that makes three points, not two.
  const auto same = core::waterPath(game, 7.2f, 5.3f, 7.8f, 5.9f);
  ASSERT_EQ(same.size(), 3u);
  EXPECT_EQ(same[0], std::make_pair(7.2f, 5.3f));
  EXPECT_EQ(same[1], std::make_pair(7.5f, 5.5f));
  EXPECT_EQ(same[2], std::make_pair(7.8f, 5.9f));

  const auto along = core::waterPath(game, 5.5f, 5.5f, 15.5f, 6.5f);
  ASSERT_GE(along.size(), 3u);
  EXPECT_EQ(along[1], std::make_pair(5.5f, 5.5f));
  // The last point is the target itself, so the centre of the final cell is the one before it.
  EXPECT_EQ(along[along.size() - 2], std::make_pair(15.5f, 6.5f));
  // From cell (5, 5) to (15, 6) is ten columns and one row. The row change is done on a diagonal,
  // so ten steps visit 11 cells, and the two exact ends bring the count to 13.
  EXPECT_EQ(along.size(), 2u + 11u) << "ten steps, one of them diagonal";

  setWater(game, 30, 30, 31, 31);  // a pond of its own
  EXPECT_TRUE(core::waterPath(game, 5.5f, 5.5f, 30.5f, 30.5f).empty());
  EXPECT_TRUE(core::waterPath(game, 5.5f, 5.5f, 25.0f, 25.0f).empty()) << "no water within 4";
}

TEST(WaterPath, DiagonalsNeedBothSideCells) {
  Game game = buildtest::grassIsland();
  setWater(game, 10, 10, 10, 10);
  setWater(game, 11, 11, 11, 11);
  // The two water cells touch only at a corner, with land on both sides of it.
  EXPECT_TRUE(core::waterPath(game, 10.5f, 10.5f, 11.5f, 11.5f).empty());
  setWater(game, 11, 10, 11, 10);
  // One side cell is now water, but the other is still land, so the diagonal stays closed. The
  // path goes round through (11, 10): three cells and two ends.
  EXPECT_EQ(core::waterPath(game, 10.5f, 10.5f, 11.5f, 11.5f).size(), 2u + 3u);
}

TEST(FishingGround, SameSaltSameSpotWithinItsRange) {
  Game game = buildtest::grassIsland();
  // Rows 24 to 47 become water, so the start point at z 23 lies on land just north of the coast.
  setWater(game, 0, 24, 47, 47);  // the south half is sea
  float x = 0, z = 0, radius = 0;
  ASSERT_TRUE(core::fishingGround(game, 20.5f, 23.0f, 7, &x, &z, &radius));
  float x2 = 0, z2 = 0, radius2 = 0;
  ASSERT_TRUE(core::fishingGround(game, 20.5f, 23.0f, 7, &x2, &z2, &radius2));
  EXPECT_EQ(x, x2);
  EXPECT_EQ(z, z2);
  EXPECT_EQ(radius, radius2);
  EXPECT_EQ(radius, 3.6f) << "open sea: clearance 4";
  EXPECT_GE(z, 24.0f + 4);  // 5..14 steps out with full clearance
  EXPECT_LE(z, 24.0f + 15);
  // Looks through up to 20 salts and stops at the first one that gives a different spot; each of
  // the salts tried must still find a ground.
  bool other = false;
  for (int salt = 0; salt < 20 && !other; ++salt) {
    ASSERT_TRUE(core::fishingGround(game, 20.5f, 23.0f, salt, &x2, &z2, &radius2));
    other = x2 != x || z2 != z;
  }
  EXPECT_TRUE(other) << "another salt picks another spot of equal standing";

  Game dry = buildtest::grassIsland();
  // With no water at all the search reports failure through its return value.
  EXPECT_FALSE(core::fishingGround(dry, 20.5f, 23.0f, 7, &x, &z, &radius));
}

TEST(OpenSeaPoint, FarOutTowardsTheEdge) {
  Game game = buildtest::grassIsland();
  setWater(game, 0, 24, 47, 47);
  float x = 0, z = 0;
  ASSERT_TRUE(core::openSeaPoint(game, 20.5f, 23.0f, &x, &z));
  // On the map's edge, nearest to 18 steps: the west edge is 20 steps away
  // (diagonals), the south edge 23; the first such cell in row order wins.
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(z, 24.5f);
  Game dry = buildtest::grassIsland();
  EXPECT_FALSE(core::openSeaPoint(dry, 20.5f, 23.0f, &x, &z));
}

TEST(BoatCommands, StowLaunchAndSell) {
  Pool pool;
  Game& game = pool.game;
  // A second stretch of water over the full width, large enough to launch in, with its coast at z
  // 30.
  setWater(game, 0, 30, 47, 47);
  const int boat = addBoat(game, VesselType::Rowboat);
  const int other = addBoat(game, VesselType::Cutter);

  // Fish on board and a state other than Docked each block stowing on their own, so they are set
  // one at a time.
  core::vessel(game, boat)->fish = 1;
  EXPECT_EQ(core::stowVessel(game, boat), Result::busy);
  core::vessel(game, boat)->fish = 0;
  core::vessel(game, boat)->state = VesselState::Fishing;
  EXPECT_EQ(core::stowVessel(game, boat), Result::busy);
  core::vessel(game, boat)->state = VesselState::Docked;
  EXPECT_EQ(core::stowVessel(game, 99), Result::invalid);
  EXPECT_EQ(core::canLaunch(game, boat, 30, 40), Result::invalid) << "not stowed";
  EXPECT_EQ(core::stowVessel(game, boat), Result::ok);
  EXPECT_EQ(core::vessel(game, boat)->berthX, -1.0f);
  EXPECT_EQ(core::stowVessel(game, boat), Result::invalid) << "already stowed";

  EXPECT_EQ(core::canLaunch(game, boat, 0, 40), Result::no_space) << "edge cells never";
  EXPECT_EQ(core::canLaunch(game, boat, 10, 30), Result::no_space) << "a side neighbour is land";
  // The cell (30, 40) is stored as its centre, 30.5, and the heading 6 is reduced to 6 mod 4 = 2.
  EXPECT_EQ(core::launchVessel(game, boat, 30, 40, 6), Result::ok);
  EXPECT_EQ(core::vessel(game, boat)->berthX, 30.5f);
  EXPECT_EQ(core::vessel(game, boat)->berthHeading, 2);

  ASSERT_EQ(core::stowVessel(game, other), Result::ok);
  // One step in x and one in z from the berth is about 1.41, less than the 2 required.
  EXPECT_EQ(core::canLaunch(game, other, 31, 41), Result::no_space) << "within 2 of a berth";
  EXPECT_EQ(core::canLaunch(game, other, 32, 40), Result::ok) << "exactly 2 away";

  const int coins = game.coins;
  // Only a stowed boat can be sold. The rowboat was launched above, while the cutter is still
  // stowed because canLaunch only asks and changes nothing.
  EXPECT_EQ(core::sellVessel(game, boat), Result::invalid) << "in the water";
  EXPECT_EQ(core::sellVessel(game, other), Result::ok);
  // The price is the cutter's entry in the table of the next test.
  EXPECT_EQ(game.coins, coins + 274);
  ASSERT_EQ(game.vessels.size(), 1u);
  EXPECT_EQ(game.vessels[0].id, boat);
}

TEST(BoatCommands, ValuesAreHalfTheMaterials) {
  // Indexed by the number of the vessel type. The loop runs to kVesselTypeCount, so a new type
  // needs an entry here too, or the read goes past the end.
  const int values[] = {100, 274, 460, 522, 626};
  for (int type = 0; type < core::kVesselTypeCount; ++type)
    EXPECT_EQ(core::vesselValue(static_cast<VesselType>(type)), values[type]) << type;
}

}  // namespace

namespace {

// Random coasts: blobs of land on a sea, so that paths bend, ponds cut off
// and clearance varies from cell to cell.
core::Game randomCoast(uint64_t seed) {
  core::Game game = buildtest::grassIsland();
  game.ground.fill(static_cast<uint8_t>(core::Ground::Water));
  // An xorshift generator never leaves the state 0. The + 1 keeps seed 0 from starting there.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  auto next = [&state](int range) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<int>(state % static_cast<uint64_t>(range));
  };
  // Gives 4 to 13 blobs, which may overlap.
  const int blobs = 4 + next(10);
  for (int b = 0; b < blobs; ++b) {
    // The three draws happen from left to right, so a seed always gives the same coast. Centres
    // lie on the map, but a radius of up to 8 can reach past its edge, and those cells are skipped
    // below.
    const int cx = next(48), cz = next(48), r = 1 + next(8);
    for (int z = cz - r; z <= cz + r; ++z)
      for (int x = cx - r; x <= cx + r; ++x)
        if (x >= 0 && z >= 0 && x < 48 && z < 48 && (x - cx) * (x - cx) + (z - cz) * (z - cz) <= r * r)
          game.ground[z * 48 + x] = static_cast<uint8_t>(core::Ground::Grass);
  }
  return game;
}

// The fast searches give exactly what the literal whole-grid ones give.
TEST(WaterSearches, FastFormsMatchThePlainOnes) {
  // Count the searches that found something. Both forms agreeing on "nothing found" would also
  // pass, so the totals at the end make sure that real results were compared.
  int paths = 0, grounds = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    const core::Game game = randomCoast(seed);
    for (int i = 0; i < 30; ++i) {
      // Points lie on a grid of tenths from 0.0 to 47.9 and depend only on seed and i; seed 1 with
      // i 1 starts at x 2.0. Some fall on land, which also tests the way to the nearest water.
      const float x0 = static_cast<float>((seed * 7 + i * 13) % 480) / 10.0f;
      const float z0 = static_cast<float>((seed * 11 + i * 29) % 480) / 10.0f;
      const float x1 = static_cast<float>((seed * 5 + i * 31) % 480) / 10.0f;
      const float z1 = static_cast<float>((seed * 3 + i * 17) % 480) / 10.0f;
      const auto fast = core::waterPath(game, x0, z0, x1, z1);
      // The whole path must match point by point, so the fast form has to settle ties between
      // equally short ways just as the plain one does. The failure message names seed and i,
      // enough to repeat the case.
      ASSERT_EQ(fast, core::waterPathPlain(game, x0, z0, x1, z1)) << seed << " " << i;
      paths += !fast.empty();
      float ax = 0, az = 0, ar = 0, bx = 0, bz = 0, br = 0;
      // i serves as the salt, so the choice among equal spots is compared as well.
      const bool a = core::fishingGround(game, x0, z0, i, &ax, &az, &ar);
      ASSERT_EQ(a, core::fishingGroundPlain(game, x0, z0, i, &bx, &bz, &br));
      // The coordinates are compared only after a success; after a failure only the return values
      // have to agree.
      if (a) {
        ++grounds;
        ASSERT_EQ(ax, bx);
        ASSERT_EQ(az, bz);
        ASSERT_EQ(ar, br);
      }
      const bool c = core::openSeaPoint(game, x1, z1, &ax, &az);
      ASSERT_EQ(c, core::openSeaPointPlain(game, x1, z1, &bx, &bz));
      if (c) {
        ASSERT_EQ(ax, bx);
        ASSERT_EQ(az, bz);
      }
    }
  }
  // 40 coasts with 30 probes each make 1200 attempts, of which more than 300 must succeed for both
  // kinds of search.
  EXPECT_GT(paths, 300);
  EXPECT_GT(grounds, 300);
}

}  // namespace
