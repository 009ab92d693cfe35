#include "core/nature/nature.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/random.h"

namespace core {
namespace {

constexpr double kNow = 1'700'000'000.0;

Game island(Ground ground, int openZones) {
  Game game;
  game.ground.fill(static_cast<uint8_t>(ground));
  for (int zone = 0; zone < openZones && zone < kZoneCount; ++zone) game.zoneOpen[zone] = 1;
  return game;
}

int groupOf(NatureKind kind) { return gatherDef(kind)->group; }

bool openCell(const Game& game, int x, int z) { return game.zoneOpen[(z / 12) * 4 + x / 12] == 1; }

// Fills the open land with objects of one kind on distinct cells, from the top left.
void plant(Game& game, NatureKind kind, int count) {
  for (int index = 0; index < kTileCount && count > 0; ++index) {
    const int x = index % kGridSize, z = index / kGridSize;
    if (!openCell(game, x, z) || game.natureAt(x, z)) continue;
    Nature object;
    object.x = x;
    object.y = z;
    object.kind = kind;
    game.nature.push_back(object);
    --count;
  }
}

// ---- Caps and attempts ----

TEST(NatureCaps, SharesOfTheFreeLand) {
  // All 2304 cells grass and open: A = floor(16 x 2304 / 100) = 368, shares
  // 40 % = 147 trees, 30 % = 110 rocks and plants; no locked land.
  const NatureCaps all = natureCaps(island(Ground::Grass, 16));
  EXPECT_EQ(all.open, 368);
  EXPECT_EQ(all.locked, 0);
  EXPECT_EQ(all.shares, (NatureClasses{147, 110, 110}));
  // One zone open: 144 cells give A = 23, the other 2160 give B = 518.
  const NatureCaps one = natureCaps(island(Ground::Sand, 1));
  EXPECT_EQ(one.open, 23);
  EXPECT_EQ(one.locked, 518);
  EXPECT_EQ(one.shares, (NatureClasses{9, 6, 6}));
  // Water, paths and roads count for nothing.
  Game paved = island(Ground::Road, 16);
  paved.ground[0] = static_cast<uint8_t>(Ground::Grass);
  EXPECT_EQ(natureCaps(paved).open, 0);
  EXPECT_EQ(natureCaps(island(Ground::Water, 16)).open, 0);
}

TEST(NatureCaps, OpenAttemptsGrowWithTheRoomLeft) {
  struct Case {
    int cap, count, attempts;
  };
  const Case cases[] = {
      {368, 368, 0}, {368, 400, 0}, {368, 367, 1}, {368, 363, 1}, {368, 362, 2},
      {368, 361, 2},  // A - 7: 7 / 6 + 1
      {368, 308, 10},  // A - 60: min(60 / 6, 9) + 1
      {368, 0, 10},   {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(natureOpenAttempts(c.cap, c.count), c.attempts) << c.cap << " " << c.count;
}

// ---- Kinds ----

TEST(NatureKinds, SandGrowsPalmsStonesAndHerbs) {
  const std::pair<int, NatureKind> cases[] = {
      {0, NatureKind::palm},    {699, NatureKind::palm},  {700, NatureKind::stone},
      {899, NatureKind::stone}, {900, NatureKind::herbs}, {999, NatureKind::herbs},
  };
  for (const auto& [roll, kind] : cases) EXPECT_EQ(sandKind(roll), kind) << roll;
}

TEST(NatureKinds, GrassTableWeights) {
  const NatureClasses plain{1, 1, 1};
  EXPECT_EQ(grassWeightTotal(plain), 991);
  EXPECT_EQ(grassWeightTotal({3, 1, 1}), 3 * 360 + 301 + 330);
  EXPECT_EQ(grassWeightTotal({1, 3, 1}), 360 + 3 * 301 + 330);
  EXPECT_EQ(grassWeightTotal({1, 1, 3}), 360 + 301 + 3 * 330);
  // Running sums of the table: 150 pine, 260 oak, 360 birch, 480 berry bush,
  // 590 mushrooms, 690 wild herbs, 810 stone, 835 boulder, 885 copper, 925 tin,
  // 965 iron, 983 silver, 991 gold.
  const std::pair<int, NatureKind> cases[] = {
      {0, NatureKind::pine},         {149, NatureKind::pine},       {150, NatureKind::oak},
      {259, NatureKind::oak},        {260, NatureKind::birch},      {359, NatureKind::birch},
      {360, NatureKind::berryBush},  {480, NatureKind::mushrooms},  {589, NatureKind::mushrooms},
      {590, NatureKind::herbs},      {690, NatureKind::stone},      {809, NatureKind::stone},
      {810, NatureKind::boulder},    {835, NatureKind::copperRock}, {885, NatureKind::tinRock},
      {925, NatureKind::ironRock},   {964, NatureKind::ironRock},   {965, NatureKind::silverRock},
      {983, NatureKind::goldRock},   {990, NatureKind::goldRock},
  };
  for (const auto& [roll, kind] : cases) EXPECT_EQ(grassKind(roll, plain), kind) << roll;
  // Trees short of their share weigh three times: birch ends at 1080.
  EXPECT_EQ(grassKind(1079, {3, 1, 1}), NatureKind::birch);
  EXPECT_EQ(grassKind(1080, {3, 1, 1}), NatureKind::berryBush);
  EXPECT_EQ(grassKind(1710, {3, 1, 1}), NatureKind::goldRock);
  // Rocks short: stone runs from 690 to 1050.
  EXPECT_EQ(grassKind(1049, {1, 3, 1}), NatureKind::stone);
  EXPECT_EQ(grassKind(1050, {1, 3, 1}), NatureKind::boulder);
}

// ---- Sites ----

TEST(NatureSites, KeptClearOfPathsBuildingsAndOtherObjects) {
  Game game = island(Ground::Grass, 16);
  game.ground[10 * kGridSize + 10] = static_cast<uint8_t>(Ground::Path);
  EXPECT_FALSE(natureSiteFree(game, 11, 11)) << "a path in the 3 x 3 square";
  EXPECT_TRUE(natureSiteFree(game, 12, 10)) << "two cells from the path";
  EXPECT_FALSE(natureSiteFree(game, 10, 10)) << "the path itself";
  addBuilding(game, Kind::cottage, 30, 30);
  int width = 0, depth = 0;
  footprint(Kind::cottage, 0, &width, &depth);
  EXPECT_FALSE(natureSiteFree(game, 30 + width + 1, 31)) << "2 cells right of the footprint";
  EXPECT_TRUE(natureSiteFree(game, 30 + width + 2, 31)) << "3 cells right";
  EXPECT_FALSE(natureSiteFree(game, 28, 28));
  EXPECT_TRUE(natureSiteFree(game, 27, 31));
  plant(game, NatureKind::pine, 1);  // on (0, 0)
  EXPECT_FALSE(natureSiteFree(game, 0, 0));
  game.ground[5] = static_cast<uint8_t>(Ground::Water);
  EXPECT_FALSE(natureSiteFree(game, 5, 0));
  EXPECT_TRUE(natureSiteFree(game, 6, 0)) << "water beside a cell does not matter";
  EXPECT_FALSE(natureSiteFree(game, 48, 3));
}

TEST(NatureSites, GridMatchesThePlainRuleOnRealIslands) {
  for (uint32_t islandSeed : {kHomeIslandSeed, 3u, 77u, 31337u}) {
    Game game;
    newGame(game, kNow, 9, islandSeed);
    addBuilding(game, Kind::bakery, 12, 30)->rot = 3;
    addBuilding(game, Kind::cottage, 47, 1);
    addBuilding(game, static_cast<Kind>(250), 40, 20);  // no footprint, still a margin
    Nature offGrid;
    offGrid.x = -4;
    offGrid.y = 60;
    game.nature.push_back(offGrid);
    NatureSites sites;
    buildNatureSites(game, &sites);
    int free = 0;
    for (int z = 0; z < kGridSize; ++z) {
      for (int x = 0; x < kGridSize; ++x) {
        ASSERT_EQ(sites.free[z * kGridSize + x] == 1, natureSiteFree(game, x, z))
            << "island " << islandSeed << " cell " << x << "," << z;
        free += sites.free[z * kGridSize + x];
      }
    }
    EXPECT_GT(free, 0) << "island " << islandSeed;
  }
}

// ---- Regrowth cycles ----

TEST(NatureRegrowth, FirstCallOnlySetsTheClock) {
  Game game = island(Ground::Grass, 16);
  const uint64_t before = game.rng;
  spawnNature(game, kNow);
  EXPECT_EQ(game.natureNext, kNow + 15);
  EXPECT_TRUE(game.nature.empty());
  EXPECT_EQ(game.rng, before);
  spawnNature(game, kNow + 14.9);
  EXPECT_TRUE(game.nature.empty());
  spawnNature(game, kNow + 15);
  EXPECT_EQ(game.natureNext, kNow + 30);
  // Empty open land: 10 open attempts; every zone open, so no locked ones.
  EXPECT_EQ(game.nature.size(), 10u);
  for (const Nature& object : game.nature) {
    EXPECT_EQ(object.bornAt, kNow + 15);
    EXPECT_EQ(object.growSeconds, static_cast<float>(gatherDef(object.kind)->growSeconds));
    EXPECT_LT(object.seed, 1000000u);
    EXPECT_GE(object.x, 1);
    EXPECT_LE(object.x, 46);
    EXPECT_GE(object.y, 1);
    EXPECT_LE(object.y, 46);
  }
}

TEST(NatureRegrowth, CatchUpAfterDaysAwayIsBoundedPerCall) {
  Game game = island(Ground::Grass, 4);
  const double away = kNow - 2 * 86400.0;
  game.natureNext = away;
  spawnNature(game, kNow);
  // 60 cycles of 15 s; each at most 10 open and 3 locked objects.
  EXPECT_EQ(game.natureNext, away + 900);
  EXPECT_LE(game.nature.size(), 60u * 13u);
  EXPECT_GT(game.nature.size(), 60u * 3u);
  for (const Nature& object : game.nature) {
    // Each carries its own cycle's time, so it ripens as if grown since then.
    EXPECT_GE(object.bornAt, away);
    EXPECT_LT(object.bornAt, away + 900);
    EXPECT_EQ(std::fmod(object.bornAt - away, 15.0), 0.0);
  }
  EXPECT_EQ(game.nature.front().bornAt, away);
  EXPECT_EQ(game.nature.back().bornAt, away + 885);
  spawnNature(game, kNow);
  EXPECT_EQ(game.natureNext, away + 1800);
}

TEST(NatureRegrowth, FullOpenLandGrowsOnlyOnLockedLand) {
  // One open zone of grass: A = 23. With 23 objects there only the three
  // locked attempts run, while L < B.
  Game game = island(Ground::Grass, 1);
  plant(game, NatureKind::oak, 23);
  game.natureNext = kNow;
  spawnNature(game, kNow);
  ASSERT_GT(game.nature.size(), 23u);
  EXPECT_LE(game.nature.size(), 26u);
  for (size_t index = 23; index < game.nature.size(); ++index)
    EXPECT_FALSE(openCell(game, game.nature[index].x, game.nature[index].y));
}

TEST(NatureRegrowth, NothingWhenEveryCapIsReached) {
  // Every zone open: no locked land, B = 0, so never a locked attempt; with
  // the open cap reached the cycle draws nothing at all.
  Game game = island(Ground::Grass, 16);
  plant(game, NatureKind::stone, 368);
  game.natureNext = kNow - 600;
  const uint64_t before = game.rng;
  spawnNature(game, kNow);
  EXPECT_EQ(game.nature.size(), 368u);
  EXPECT_EQ(game.rng, before);
  EXPECT_EQ(game.natureNext, kNow + 15);
}

TEST(NatureRegrowth, SandNeverGrowsOre) {
  Game game = island(Ground::Sand, 16);
  game.natureNext = kNow - 86400;
  spawnNature(game, kNow);
  ASSERT_FALSE(game.nature.empty());
  int palms = 0;
  for (const Nature& object : game.nature) {
    EXPECT_TRUE(object.kind == NatureKind::palm || object.kind == NatureKind::stone ||
                object.kind == NatureKind::herbs);
    palms += object.kind == NatureKind::palm ? 1 : 0;
  }
  EXPECT_GT(palms * 2, static_cast<int>(game.nature.size())) << "seven in ten are palms";
}

TEST(NatureRegrowth, GrassSteersTowardsTheClassShortOfItsShare) {
  // Trees and plants at their shares (147 and 110 of the open cap 368), no
  // rocks: only rocks weigh three times, 903 of 1593, where they would be 301
  // of 991 on balanced land.
  Game game = island(Ground::Grass, 16);
  plant(game, NatureKind::pine, 147);
  plant(game, NatureKind::berryBush, 110);
  game.natureNext = kNow;
  spawnNature(game, kNow + 15 * 5);  // six cycles of 10 attempts
  int rocks = 0, grown = 0;
  for (size_t index = 257; index < game.nature.size(); ++index) {
    ++grown;
    rocks += groupOf(game.nature[index].kind) == 1 ? 1 : 0;
  }
  EXPECT_EQ(grown, 60);
  EXPECT_GT(rocks * 100, grown * 45) << rocks << " rocks of " << grown;
}

TEST(NatureRegrowth, LockedAttemptsIgnoreTheBalance) {
  // Open land full of trees (plants and rocks far below share), locked land
  // empty: locked attempts draw with every factor 1, so plants and rocks do
  // not outgrow the table's own odds by three.
  Game game = island(Ground::Grass, 1);
  plant(game, NatureKind::pine, 23);
  game.natureNext = kNow - 86400;
  spawnNature(game, kNow);
  int trees = 0, grown = 0;
  for (size_t index = 23; index < game.nature.size(); ++index) {
    ++grown;
    trees += groupOf(game.nature[index].kind) == 0 ? 1 : 0;
  }
  ASSERT_EQ(grown, 180);
  // 360 of 991 on the table; with factor 3 for the other classes it would be 360 of 2253.
  EXPECT_GT(trees * 100, grown * 28) << trees << " trees of " << grown;
}

TEST(NatureRegrowth, SameGeneratorSameIsland) {
  Game first;
  newGame(first, kNow, 4, kHomeIslandSeed);
  first.nature.resize(first.nature.size() / 2);
  first.natureNext = kNow - 3600;
  Game second = first;
  spawnNature(first, kNow);
  spawnNature(second, kNow);
  ASSERT_EQ(first.nature.size(), second.nature.size());
  for (size_t index = 0; index < first.nature.size(); ++index) {
    EXPECT_EQ(first.nature[index].x, second.nature[index].x);
    EXPECT_EQ(first.nature[index].y, second.nature[index].y);
    EXPECT_EQ(first.nature[index].kind, second.nature[index].kind);
    EXPECT_EQ(first.nature[index].seed, second.nature[index].seed);
  }
  EXPECT_EQ(first.rng, second.rng);
  // Never two objects on one cell.
  std::array<int, kTileCount> seen{};
  for (const Nature& object : first.nature)
    if (object.x >= 0 && object.y >= 0 && object.x < kGridSize && object.y < kGridSize) {
      EXPECT_EQ(++seen[object.y * kGridSize + object.x], 1) << object.x << "," << object.y;
    }
}

}  // namespace
}  // namespace core
