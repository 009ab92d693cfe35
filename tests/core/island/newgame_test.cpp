/*
 * Checks what core::newGame puts into a game: the fixed town of the home island, the starting
 * goods and timers, the reset of a used game, and layout rules that must hold on turned islands
 * too. The tests get their games from made(), which starts from an empty core::Game with a fixed
 * clock and people seed, so a difference can come only from the arguments. Ground is read through
 * groundAt(), and expectSameIsland() compares two generated games wherever repeatability is the
 * point. No state passes from one test to the next.
 */
#include "core/island/newgame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/state.h"

namespace {

using core::Ground;
using core::Item;
using core::Job;
using core::Kind;
using core::NatureKind;

// A whole number of this size is exact in a double, and so are sums such as kNow + 180, so the
// timer checks can use EXPECT_EQ instead of a tolerance.
constexpr double kNow = 1.7e9;
constexpr uint64_t kSeed = 0x1234567ull;

// Tiles lie row by row: (21, 43) is index 43 * 48 + 21 = 2085. There is no range check, so callers
// must keep x and y within 0 to 47.
Ground groundAt(const core::Game& game, int x, int y) {
  return static_cast<Ground>(game.ground[y * core::kGridSize + x]);
}

// The island seed comes first here but last in newGame, which takes the time, the people seed and
// then the island seed. Both seeds are integers that convert silently, so a swapped pair would
// still compile.
core::Game made(uint32_t islandSeed, uint64_t seed = kSeed, double now = kNow) {
  core::Game game;
  core::newGame(game, now, seed, islandSeed);
  return game;
}

// Everything the generator shapes, compared member by member.
void expectSameIsland(const core::Game& first, const core::Game& second) {
  EXPECT_EQ(first.ground, second.ground);
  EXPECT_EQ(first.zoneOpen, second.zoneOpen);
  // The size check must come before the loop, which indexes both lists by the first one's size. A
  // failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_EQ(first.buildings.size(), second.buildings.size());
  for (std::size_t i = 0; i < first.buildings.size(); ++i) {
    const core::Building& a = first.buildings[i];
    const core::Building& b = second.buildings[i];
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.rot, b.rot);
  }
  ASSERT_EQ(first.nature.size(), second.nature.size());
  for (std::size_t i = 0; i < first.nature.size(); ++i) {
    EXPECT_EQ(first.nature[i].x, second.nature[i].x);
    EXPECT_EQ(first.nature[i].y, second.nature[i].y);
    EXPECT_EQ(first.nature[i].kind, second.nature[i].kind);
    EXPECT_EQ(first.nature[i].seed, second.nature[i].seed);
  }
  ASSERT_EQ(first.villagers.size(), second.villagers.size());
  for (std::size_t i = 0; i < first.villagers.size(); ++i) {
    EXPECT_EQ(first.villagers[i].name, second.villagers[i].name);
    EXPECT_EQ(first.villagers[i].look, second.villagers[i].look);
    EXPECT_EQ(first.villagers[i].sex, second.villagers[i].sex);
    EXPECT_EQ(first.villagers[i].home, second.villagers[i].home);
  }
  // An order that is still empty is compared too: its reward members and its time must match,
  // while the loop over its lines does nothing.
  for (int slot = 0; slot < core::kOrderSlots; ++slot) {
    const core::Order& a = first.orders[slot];
    const core::Order& b = second.orders[slot];
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.xp, b.xp);
    EXPECT_EQ(a.look, b.look);
    EXPECT_EQ(a.time, b.time);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
      EXPECT_EQ(a.lines[i].item, b.lines[i].item);
      EXPECT_EQ(a.lines[i].quantity, b.lines[i].quantity);
    }
  }
  // Catches a generator that drew one number more or less without changing a member compared
  // above.
  EXPECT_EQ(first.rng, second.rng);
}

// ---- The home island ----

TEST(NewGameHome, IslandKey) {
  EXPECT_EQ(core::islandKey(core::kHomeIslandSeed), 0x7266887Eu);  // the home island's A
}

TEST(NewGameHome, FixedTown) {
  const core::Game game = made(core::kHomeIslandSeed);
  // The home island's coast puts the first water of column 21 below row 43,
  // so the harbour row is its cap of 43 and the harbour stands at row 40.
  struct Expected {
    Kind kind;
    int x, y;
  };
  // The rows stand in building order: row i is the building with id i + 1. Swapping two rows, or
  // two steps of the generator, fails the test even if the same town results.
  const Expected town[] = {
      {Kind::townhall, 22, 19}, {Kind::warehouse, 26, 20}, {Kind::market, 18, 20}, {Kind::harbor, 20, 40},
      {Kind::cottage, 18, 24},  {Kind::cottage, 18, 27},   {Kind::field, 23, 24},  {Kind::field, 25, 24},
      {Kind::field, 23, 26},    {Kind::field, 25, 26},     {Kind::tree, 17, 20},   {Kind::flowerbed, 25, 19},
  };
  // Stops here on another count, because the loop below reads twelve buildings by index.
  ASSERT_EQ(game.buildings.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const core::Building& building = game.buildings[i];
    EXPECT_EQ(building.id, i + 1);
    EXPECT_EQ(building.kind, town[i].kind) << "building " << i + 1;
    EXPECT_EQ(building.x, town[i].x) << "building " << i + 1;
    EXPECT_EQ(building.y, town[i].y) << "building " << i + 1;
    EXPECT_EQ(building.rot, 0);
  }
  EXPECT_EQ(game.nextBuildingId, 13);
  // The two middle columns of zone rows 1 to 3 and nothing else.
  for (int zone = 0; zone < core::kZoneCount; ++zone) {
    // Zones are numbered row by row, four to a row and 12 tiles wide. Zone 5 is row 1, column 1,
    // so it spans tiles 12 to 23 both ways; 6, 10 and 14 lie in the column to its right.
    const bool open = zone == 5 || zone == 6 || zone == 9 || zone == 10 || zone == 13 || zone == 14;
    EXPECT_EQ(game.zoneOpen[zone], open ? 1 : 0) << "zone " << zone;
  }
}

TEST(NewGameHome, PathsChannelAndHarbourGround) {
  const core::Game game = made(core::kHomeIslandSeed);
  // The main path ends at row 39, right above the harbour's corner at row 40. Row 16 is checked
  // next to show that the path starts at 17 and no earlier.
  for (int y = 17; y <= 39; ++y) EXPECT_EQ(groundAt(game, 21, y), Ground::Path) << "main path row " << y;
  EXPECT_NE(groundAt(game, 21, 16), Ground::Path);
  for (int x = 15; x <= 31; ++x) EXPECT_EQ(groundAt(game, x, 23), Ground::Path) << "cross path column " << x;
  // The channel runs from the harbour row, 43, to the last row of the grid, seven columns wide
  // around column 21. The sand checked below it covers the three rows between the end of the path
  // and this water.
  for (int y = 43; y <= 47; ++y)
    for (int x = 18; x <= 24; ++x) EXPECT_EQ(groundAt(game, x, y), Ground::Water) << x << "," << y;
  for (int y = 40; y <= 42; ++y)
    for (int x = 19; x <= 23; ++x) EXPECT_EQ(groundAt(game, x, y), Ground::Sand) << x << "," << y;
  EXPECT_TRUE(game.hasCoastAccess(Kind::harbor, 20, 40));
  // Only path, sand or grass under the town, never water.
  for (const core::Building& building : game.buildings)
    EXPECT_NE(groundAt(game, building.x, building.y), Ground::Water);
}

TEST(NewGameHome, NatureKeepsItsDistance) {
  const core::Game game = made(core::kHomeIslandSeed);
  // Without this check an island with no nature at all would pass, since the loop would have
  // nothing to test.
  ASSERT_FALSE(game.nature.empty());
  for (const core::Nature& object : game.nature) {
    const Ground ground = groundAt(game, object.x, object.y);
    // Palms belong on sand and skip the rules below, so they may stand closer to the town than
    // other objects.
    if (object.kind == NatureKind::palm) {
      EXPECT_EQ(ground, Ground::Sand);
      continue;
    }
    EXPECT_EQ(ground, Ground::Grass) << object.x << "," << object.y;
    // The distance is measured from (22, 24) to the object's tile: (30, 24) is exactly 8 away and
    // passes, (29, 24) is too near.
    EXPECT_GE(std::hypot(object.x - 22.0, object.y - 24.0), 8.0) << object.x << "," << object.y;
    EXPECT_LT(object.seed, 1000000u);
    if (object.kind == NatureKind::ironRock) {
      EXPECT_GT(std::hypot(object.x - 22.0, object.y - 24.0), 14.0);  // ore lies away from the town
    }
  }
}

// ---- Every new game ----

TEST(NewGame, StartingVillageGoodsAndTimers) {
  for (uint32_t islandSeed : {core::kHomeIslandSeed, 0x5EA51DFu, 7u}) {
    SCOPED_TRACE(islandSeed);
    const core::Game game = made(islandSeed);
    EXPECT_EQ(game.coins, 250);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.xp, 0);
    EXPECT_EQ(game.chestSeen, 1);
    EXPECT_EQ(game.islandSeed, islandSeed);
    EXPECT_EQ(game.createdAt, kNow);
    EXPECT_EQ(game.savedAt, kNow);
    EXPECT_EQ(game.nextArrival, kNow + 180);
    EXPECT_EQ(game.shipState, 0);
    EXPECT_EQ(game.shipBack, kNow + 600);

    // In villager order: the first two share the first cottage and the last two the second, since
    // i / 2 gives 0, 0, 1, 1.
    const Job jobs[] = {Job::farmer, Job::farmer, Job::herder, Job::feller};
    ASSERT_EQ(game.villagers.size(), 4u);
    std::vector<int> cottages;
    for (const core::Building& building : game.buildings)
      if (building.kind == Kind::cottage) cottages.push_back(building.id);
    ASSERT_EQ(cottages.size(), 2u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(game.villagers[i].job, jobs[i]);
      EXPECT_EQ(game.villagers[i].home, cottages[i / 2]);  // two beds in each cottage
    }

    // Pairs of item and units. They add up to 28, so the total checked below proves that no other
    // good is in stock.
    const int expected[][2] = {{int(Item::wheat), 6}, {int(Item::corn), 2}, {int(Item::plank), 2},
                               {int(Item::bread), 12}, {int(Item::berry), 6}};
    int total = 0;
    for (const auto& stock : expected) EXPECT_EQ(game.inventory[stock[0]], stock[1]);
    for (int count : game.inventory) total += count;
    EXPECT_EQ(total, 28);

    // Both counters follow building order. A field is counted before its crop is looked at, so
    // fields is 1 or 2 when one of the first two is ripe.
    int ripe = 0, fields = 0;
    for (const core::Building& building : game.buildings) {
      if (building.kind != Kind::field) continue;
      ++fields;
      if (building.planted != 1) continue;
      ++ripe;
      EXPECT_LE(fields, 2);  // the first two fields in building order
      EXPECT_EQ(building.crop, Item::wheat);
      EXPECT_EQ(building.plantedAt, kNow - 60);
      // Ripe one second before the game starts, so there is wheat to harvest at once.
      EXPECT_EQ(building.ripeAt, kNow - 1);
    }
    EXPECT_EQ(fields, 4);
    EXPECT_EQ(ripe, 2);

    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_FALSE(game.orders[slot].lines.empty()) << "slot " << slot;
      EXPECT_EQ(game.orders[slot].time, kNow);
      // Only wheat can be grown at level 1 and nothing else is made yet.
      for (const core::OrderLine& line : game.orders[slot].lines) EXPECT_EQ(line.item, Item::wheat);
    }
    // The later slots start empty with a time in the future, one minute apart: slot 3 at 60
    // seconds, slot 4 at 120, slot 5 at 180.
    for (int slot = 3; slot < 6; ++slot) {
      EXPECT_TRUE(game.orders[slot].lines.empty());
      EXPECT_EQ(game.orders[slot].time, kNow + 60.0 * (slot - 2));
    }

    EXPECT_EQ(game.isles.size(), 10u);
    EXPECT_EQ(game.fog.size(), 540u);
    // An ASSERT, because the next line reads the first isle; the size check above reports a wrong
    // count but does not stop the test.
    ASSERT_FALSE(game.isles.empty());
    EXPECT_EQ(game.isles[0].seed, islandSeed);
  }
}

TEST(NewGame, ResetsEverythingBefore) {
  // Starts from another island and then spoils members of several sorts, so that anything newGame
  // merely adds to or skips shows up against a game made from nothing.
  core::Game game = made(99);
  game.coins = 123456;
  game.level = 30;
  game.xp = 99999;
  game.contracts.resize(3);
  game.vessels.resize(2);
  game.isles.clear();
  game.events.resize(10);
  game.inventory[int(Item::goldore)] = 50;
  game.nextBuildingId = 500;
  core::newGame(game, kNow, kSeed, core::kHomeIslandSeed);
  expectSameIsland(game, made(core::kHomeIslandSeed));
  // The shared comparison leaves out coins, level, experience, inventory, contracts, vessels and
  // events, so these are checked one by one.
  EXPECT_EQ(game.coins, 250);
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.xp, 0);
  EXPECT_TRUE(game.contracts.empty());
  EXPECT_TRUE(game.vessels.empty());
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(game.inventory[int(Item::goldore)], 0);
  EXPECT_EQ(game.buildings.front().id, 1);
  EXPECT_EQ(game.isles[0].seed, core::kHomeIslandSeed);  // the chart is made anew
}

// The seeds include 1 and the largest 32-bit value. Two separate games must agree, which fails if
// the generator uses anything besides its arguments.
TEST(NewGame, SameArgumentsSameGame) {
  for (uint32_t islandSeed : {core::kHomeIslandSeed, 1u, 0x5EA51DFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(islandSeed);
    expectSameIsland(made(islandSeed), made(islandSeed));
  }
}

TEST(NewGame, IslandSeedShapesTheIslandRngOnlyThePeople) {
  const core::Game first = made(4242, 11);
  const core::Game second = made(4242, 12);
  EXPECT_EQ(first.ground, second.ground);
  ASSERT_EQ(first.buildings.size(), second.buildings.size());
  ASSERT_EQ(first.nature.size(), second.nature.size());
  bool peopleDiffer = false;
  // One differing look among the four is enough, since two people seeds may give a single villager
  // the same look by chance.
  for (int i = 0; i < 4; ++i) peopleDiffer |= first.villagers[i].look != second.villagers[i].look;
  EXPECT_TRUE(peopleDiffer);
  EXPECT_NE(made(4242).ground, made(4243).ground);
}

// A people seed of 0 stands for kFreshRng: both must give the same island, the same people and the
// same generator state afterwards.
TEST(NewGame, SeedZeroStartsFromTheFreshGenerator) {
  expectSameIsland(made(core::kHomeIslandSeed, 0), made(core::kHomeIslandSeed, core::kFreshRng));
  const core::Game zero = made(core::kHomeIslandSeed, 0);
  EXPECT_NE(zero.rng, 0u);
  EXPECT_FALSE(zero.villagers[0].name.empty());
}

// Rules that hold on every island, turned or not: the generator's town, the
// turns moving ground, buildings, nature and zones together.
TEST(NewGameOtherIslands, LayoutRules) {
  // Counts the islands that came out rotated, so that the end of the test can tell whether the
  // rules met any turn at all.
  int turned = 0;
  for (uint32_t islandSeed = 1; islandSeed <= 40; ++islandSeed) {
    SCOPED_TRACE(islandSeed);
    // The product wraps at 32 bits and spreads 1 to 40 over the whole seed range. The factor is
    // odd, so no two of these seeds fall together. A failure shows the small number, not the
    // product.
    const core::Game game = made(islandSeed * 2654435761u);
    // The water border survives every turn: it is the same ring.
    for (int i = 0; i < core::kGridSize; ++i)
      for (int ring : {0, 1, 46, 47}) {
        EXPECT_EQ(groundAt(game, i, ring), Ground::Water);
        EXPECT_EQ(groundAt(game, ring, i), Ground::Water);
      }
    int townhalls = 0, warehouses = 0, markets = 0, harbours = 0;
    // The first building sets the rotation the others must share. With an empty list 0 is used,
    // and the harbour count below then fails.
    const int rot = game.buildings.empty() ? 0 : game.buildings.front().rot;
    if (rot != 0) ++turned;
    for (const core::Building& building : game.buildings) {
      townhalls += building.kind == Kind::townhall;
      warehouses += building.kind == Kind::warehouse;
      markets += building.kind == Kind::market;
      harbours += building.kind == Kind::harbor;
      EXPECT_EQ(building.rot, rot);  // all turned together
      int width = 0, depth = 0;
      // Needs the rotation as well as the kind, because an odd number of quarter turns swaps width
      // and depth.
      core::footprint(building.kind, building.rot, &width, &depth);
      for (int y = building.y; y < building.y + depth; ++y)
        for (int x = building.x; x < building.x + width; ++x) {
          // Must stop the test before groundAt, which would read outside the array for such a
          // tile.
          ASSERT_TRUE(x >= 0 && y >= 0 && x < 48 && y < 48);
          const Ground ground = groundAt(game, x, y);
          EXPECT_TRUE(ground == Ground::Grass || ground == Ground::Sand) << x << "," << y;
          EXPECT_TRUE(game.zoneOpenAt(x, y)) << x << "," << y;
          // Compares addresses: buildingAt returns the first building on the tile, so the later
          // one of an overlapping pair would get a pointer to the other.
          EXPECT_EQ(game.buildingAt(x, y), &building);  // no two overlap
        }
      if (building.kind == Kind::harbor) {
        // The harbour sits on the sand above its channel, whichever way the island turned.
        EXPECT_TRUE(game.hasCoastAccess(Kind::harbor, building.x, building.y));
      }
    }
    // The harbour is required on each of these islands; the town hall, the warehouse and the
    // market may be missing but not doubled.
    EXPECT_EQ(harbours, 1);
    EXPECT_LE(townhalls, 1);
    EXPECT_LE(warehouses, 1);
    EXPECT_LE(markets, 1);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (groundAt(game, x, y) == Ground::Path) {
          EXPECT_TRUE(game.zoneOpenAt(x, y)) << x << "," << y;
        }
    for (const core::Nature& object : game.nature) {
      const Ground ground = groundAt(game, object.x, object.y);
      EXPECT_EQ(ground, object.kind == NatureKind::palm ? Ground::Sand : Ground::Grass);
      // Checks the object's own tile and its eight neighbours. Next to the edge this asks for
      // tiles off the grid, where buildingAt answers null.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(game.buildingAt(object.x + dx, object.y + dy), nullptr);
    }
  }
  EXPECT_GT(turned, 0);  // some of these islands were turned
}

}  // namespace
