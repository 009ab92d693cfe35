/*
 * Checks the rules of the sea chart: island names and positions grown from a seed, the fog over
 * the chart, boat data, distances and where a boat is at a given time. Chart tests start from a
 * Game, set islandSeed or spoil the fog if needed, and call ensureChart, which fills game.isles
 * and game.fog; the checks then read those two vectors, so nothing may index them before that
 * call. Boat tests fill Vessel fields by hand and need no chart. The fixed names, positions and
 * cell counts pin the generator's output, so a change to its arithmetic shows up here as other
 * islands for the same seed.
 */
#include "core/island/seachart.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/state.h"

namespace {

using core::IsleStatus;
using core::VesselState;
using core::VesselType;

// Kept as a double: near 1.7e9 a float can only step by 128, so offsets such as kNow + 25 would
// vanish.
constexpr double kNow = 1.7e9;

// Fog is stored row by row with 0 for hidden and 1 for uncovered. There is no bounds check, so
// ensureChart must have sized the fog first.
int fogCell(const core::Game& game, int x, int y) { return game.fog[y * core::kChartWidth + x]; }

// ---- Names ----

TEST(IsleName, KnownSeeds) {
  // The first three seeds of the name hash, as the chart and the trading houses show them.
  EXPECT_EQ(core::isleName(0), "Tirenis");
  EXPECT_EQ(core::isleName(1), "Mogan");
  EXPECT_EQ(core::isleName(2), "Momare");
}

// ---- Boat types ----

TEST(VesselDef, TableRowsAndTypesPastTheEnd) {
  const core::VesselDef& rowboat = core::vesselDef(VesselType::Rowboat);
  EXPECT_STREQ(rowboat.key, "rowboat");
  EXPECT_EQ(rowboat.capacity, 10);
  EXPECT_EQ(rowboat.haulSeconds, 300);
  EXPECT_EQ(rowboat.haulCatch, 2);
  EXPECT_FLOAT_EQ(rowboat.speed, 1.0f);
  EXPECT_EQ(rowboat.lossPercent, 22);
  EXPECT_EQ(rowboat.seats, 2);
  EXPECT_EQ(core::vesselDef(VesselType::Cutter).capacity, 30);
  EXPECT_STREQ(core::vesselDef(VesselType::CargoShip).key, "cargo");
  EXPECT_EQ(core::vesselDef(VesselType::CargoShip).capacity, 80);
  const core::VesselDef& passenger = core::vesselDef(VesselType::PassengerShip);
  EXPECT_STREQ(passenger.key, "passenger");
  EXPECT_EQ(passenger.seats, 6);
  // A damaged type byte reads the last row instead of running off the table.
  EXPECT_EQ(&core::vesselDef(static_cast<VesselType>(5)), &passenger);
  // Addresses are compared, not contents, so the out-of-range types must yield the very same table
  // row as PassengerShip.
  EXPECT_EQ(&core::vesselDef(static_cast<VesselType>(255)), &passenger);
}

// ---- Distances ----

TEST(ChartDistance, RoundsUp) {
  struct Case {
    int x0, y0, x1, y1, distance;
  };
  const Case cases[] = {
      {0, 0, 3, 4, 5},     // exact
      {0, 0, 1, 1, 2},     // 1.414 rounds up
      {5, 5, 5, 5, 0},     // same cell
      {15, 9, 10, 9, 5},   // along a row, either direction
      {2, 2, 27, 15, 29},  // 28.18 across the chart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::chartDistance(c.x0, c.y0, c.x1, c.y1), c.distance)
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    // Swapping the two ends must not change the result, so the sign of a difference may not affect
    // the rounding.
    EXPECT_EQ(core::chartDistance(c.x1, c.y1, c.x0, c.y0), c.distance);
  }
}

// ---- The chart ----

TEST(EnsureChart, HomeSeedGivesTheTenIslands) {
  core::Game game;  // the home island's seed 0x5EA51DE
  core::ensureChart(game);
  struct Expected {
    const char* name;
    int x, y;
  };
  const Expected expected[] = {
      {"Binokis", 15, 9}, {"Pemaro", 25, 10},  {"Zesore", 9, 8},  {"Zenok", 14, 4},  {"Rurisun", 7, 14},
      {"Hanokis", 22, 3}, {"Migano", 27, 15},  {"Novia", 21, 13}, {"Tiseley", 8, 2}, {"Rumar", 3, 5},
  };
  // ASSERT rather than EXPECT, because the loop below indexes ten entries and must not run on a
  // shorter list.
  ASSERT_EQ(game.isles.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const core::Isle& entry = game.isles[i];
    EXPECT_EQ(entry.id, i);
    EXPECT_EQ(core::isleName(entry.seed), expected[i].name) << "island " << i;
    EXPECT_EQ(entry.x, expected[i].x) << "island " << i;
    EXPECT_EQ(entry.y, expected[i].y) << "island " << i;
    EXPECT_TRUE(entry.snapshot.empty());
    EXPECT_EQ(entry.status, i == 0 ? IsleStatus::Settled : IsleStatus::Undiscovered);
    if (i > 0) {
      EXPECT_EQ(entry.seed & 1u, 1u);  // island seeds are odd
    }
    // Compares each pair once. The closest pair is Pemaro (25, 10) and Novia (21, 13): 4 and 3
    // cells apart give exactly 5, which just passes.
    for (int j = 0; j < i; ++j)
      EXPECT_GT(core::chartDistance(entry.x, entry.y, game.isles[j].x, game.isles[j].y), 4);
  }
  EXPECT_EQ(game.isles[0].seed, core::kHomeIslandSeed);
}

TEST(EnsureChart, UncoversTheHomeSurroundings) {
  core::Game game;
  core::ensureChart(game);
  ASSERT_EQ(game.fog.size(), 540u);
  int uncovered = 0;
  for (uint8_t cell : game.fog) uncovered += cell;
  // The circle holds the cells with dx * dx + dy * dy <= 6: the centre, 4 at one step, 4 diagonal,
  // 4 at two steps and 8 at (2, 1) and its mirrors, 21 in all. Cells hold 0 or 1, so their sum is
  // the count.
  EXPECT_EQ(uncovered, 21);
  EXPECT_EQ(fogCell(game, 15, 9), 1);
  EXPECT_EQ(fogCell(game, 17, 10), 1);  // 4 + 1 <= 6
  EXPECT_EQ(fogCell(game, 17, 11), 0);  // 4 + 4 > 6
  EXPECT_EQ(fogCell(game, 13, 9), 1);
  EXPECT_EQ(fogCell(game, 12, 9), 0);
}

TEST(EnsureChart, SecondCallChangesNothing) {
  core::Game game;
  game.islandSeed = 12345;
  core::ensureChart(game);
  game.fog[0] = 1;  // explored since
  game.isles[3].status = IsleStatus::Discovered;
  // A full copy, taken after the two changes, so the second call is measured against the explored
  // chart and not a fresh one.
  const core::Game before = game;
  core::ensureChart(game);
  EXPECT_EQ(game.fog, before.fog);
  ASSERT_EQ(game.isles.size(), before.isles.size());
  EXPECT_EQ(game.isles[3].status, IsleStatus::Discovered);
}

TEST(EnsureChart, SameSeedSameChartOtherSeedOtherChart) {
  core::Game first, second, other;
  first.islandSeed = second.islandSeed = 777;
  other.islandSeed = 778;
  core::ensureChart(first);
  core::ensureChart(second);
  core::ensureChart(other);
  ASSERT_EQ(first.isles.size(), second.isles.size());
  bool differs = first.isles.size() != other.isles.size();
  for (std::size_t i = 0; i < first.isles.size(); ++i) {
    EXPECT_EQ(first.isles[i].x, second.isles[i].x);
    EXPECT_EQ(first.isles[i].y, second.isles[i].y);
    EXPECT_EQ(first.isles[i].seed, second.isles[i].seed);
    // Island 0 is left out, so the proof of a different chart has to come from the islands around
    // it.
    if (i > 0 && i < other.isles.size() && first.isles[i].seed != other.isles[i].seed) differs = true;
  }
  EXPECT_TRUE(differs);
}

TEST(EnsureChart, OldSaveWithIslandsButNoFogEndsAllHidden) {
  core::Game game;
  core::ensureChart(game);
  game.fog.clear();  // saved before the fog existed
  core::ensureChart(game);
  ASSERT_EQ(game.fog.size(), 540u);
  // With islands already present only the fog is refilled, and the home circle is not uncovered
  // again, unlike on a fresh chart.
  for (uint8_t cell : game.fog) EXPECT_EQ(cell, 0);
  EXPECT_EQ(game.isles.size(), 10u);
}

TEST(EnsureChart, FogOfWrongSizeIsReplaced) {
  core::Game game;
  // All ones on purpose: had the old cells been kept and merely cut to size, the sum below would
  // be 540 instead of 21.
  game.fog.assign(600, 1);
  core::ensureChart(game);
  ASSERT_EQ(game.fog.size(), 540u);
  int uncovered = 0;
  for (uint8_t cell : game.fog) uncovered += cell;
  EXPECT_EQ(uncovered, 21);  // only the new chart's home circle
}

// ---- Look-ups ----

TEST(IsleLookup, ByIdOrNull) {
  core::Game game;
  core::ensureChart(game);
  // The result points into game.isles itself, so it must not be held across a change that makes
  // the vector grow.
  EXPECT_EQ(core::isle(game, 0), &game.isles[0]);
  EXPECT_EQ(core::isle(game, 9), &game.isles[9]);
  EXPECT_EQ(core::isle(game, 10), nullptr);
  EXPECT_EQ(core::isle(game, -1), nullptr);
  const core::Game& view = game;
  EXPECT_EQ(core::isle(view, 4), &game.isles[4]);
  core::Game empty;
  EXPECT_EQ(core::isle(empty, 0), nullptr);
}

TEST(VesselLookup, ByIdOrNull) {
  core::Game game;
  game.vessels.resize(2);
  // Ids 3 and 5 sit at positions 0 and 1, so a look-up by position instead of by id would fail
  // here.
  game.vessels[0].id = 3;
  game.vessels[1].id = 5;
  EXPECT_EQ(core::vessel(game, 5), &game.vessels[1]);
  EXPECT_EQ(core::vessel(game, 3), &game.vessels[0]);
  EXPECT_EQ(core::vessel(game, 4), nullptr);
  EXPECT_EQ(core::vessel(game, 0), nullptr);
  const core::Game& view = game;
  EXPECT_EQ(core::vessel(view, 5), &game.vessels[1]);
}

TEST(ChartPos, AlongTheVoyageWhileSailing) {
  core::Vessel boat;
  boat.state = VesselState::Sailing;
  boat.fromX = 15;
  boat.fromY = 9;
  boat.toX = 25;
  boat.toY = 13;
  boat.departAt = kNow;
  boat.arriveAt = kNow + 100;
  struct Case {
    double t;
    float x, y;
  };
  const Case cases[] = {
      {kNow - 50, 15.0f, 9.0f},   // before departure: clamped to the start
      {kNow, 15.0f, 9.0f},
      {kNow + 25, 17.5f, 10.0f},  // a quarter of the way
      {kNow + 50, 20.0f, 11.0f},
      {kNow + 100, 25.0f, 13.0f},
      {kNow + 500, 25.0f, 13.0f},  // overdue: clamped to the end
  };
  for (const Case& c : cases) {
    // Starting at -1, a value no case expects, shows that chartPos really writes both outputs.
    float x = -1, y = -1;
    core::chartPos(boat, c.t, &x, &y);
    EXPECT_FLOAT_EQ(x, c.x) << c.t - kNow;
    EXPECT_FLOAT_EQ(y, c.y) << c.t - kNow;
  }
}

TEST(ChartPos, DestinationCellOtherwise) {
  core::Vessel boat;
  boat.fromX = 1;
  boat.fromY = 1;
  boat.toX = 15;
  boat.toY = 9;
  boat.departAt = kNow;
  boat.arriveAt = kNow + 100;
  for (VesselState state : {VesselState::Docked, VesselState::Fishing}) {
    boat.state = state;
    float x = 0, y = 0;
    // Halfway through these times a sailing boat would be at (8, 5); the other states ignore the
    // times and give the destination.
    core::chartPos(boat, kNow + 50, &x, &y);
    EXPECT_EQ(x, 15.0f);
    EXPECT_EQ(y, 9.0f);
  }
  boat.state = VesselState::Sailing;
  // Equal times leave no span to divide by, so this case needs its own answer: the destination,
  // not the start at (1, 1).
  boat.arriveAt = boat.departAt;  // a voyage of no length
  float x = 0, y = 0;
  core::chartPos(boat, kNow + 50, &x, &y);
  EXPECT_EQ(x, 15.0f);
  EXPECT_EQ(y, 9.0f);
}

TEST(VillagerAtSea, OnlyCrewOfAnOutBoatOfThisIsland) {
  core::Game game;
  game.isleId = 0;
  game.vessels.resize(3);
  game.vessels[0] = {};
  game.vessels[0].id = 1;
  game.vessels[0].crew = 7;
  game.vessels[0].state = VesselState::Docked;
  game.vessels[1].id = 2;
  game.vessels[1].crew = 8;
  game.vessels[1].state = VesselState::Fishing;
  game.vessels[2].id = 3;
  game.vessels[2].crew = 9;
  game.vessels[2].state = VesselState::Sailing;
  game.vessels[2].home = 2;  // another island's boat
  EXPECT_FALSE(core::villagerAtSea(game, 7));  // his boat is docked
  EXPECT_TRUE(core::villagerAtSea(game, 8));
  EXPECT_FALSE(core::villagerAtSea(game, 9));
  EXPECT_FALSE(core::villagerAtSea(game, 0));  // no crew is nobody
  // Crew 0 marks an empty boat. Even with that boat out, asking for villager 0 must not match it.
  game.vessels[0].crew = 0;
  game.vessels[0].state = VesselState::Sailing;
  EXPECT_FALSE(core::villagerAtSea(game, 0));
  // Only the current island changes. Boat 3 now counts as a local one and boat 2 no longer does,
  // so the answers for 9 and 8 swap.
  game.isleId = 2;
  EXPECT_TRUE(core::villagerAtSea(game, 9));
  EXPECT_FALSE(core::villagerAtSea(game, 8));
}

}  // namespace
