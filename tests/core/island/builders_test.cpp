/*
 * Checks how an island is filled: the hash behind scattered objects, new buildings, new villagers,
 * and the palms, birches and ore rocks on the ground. Buildings and villagers take their ids from
 * counters in the game, and a villager's home holds the id of a building, or 0 for none. Villagers
 * are drawn from the game's generator, so their tests fix its state and count the steps. Scattered
 * objects depend on hashes of island and tile instead, so those tests can work out a roll again
 * for a single tile.
 */
#include "core/island/builders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "core/island/queries.h"
#include "core/model/random.h"

namespace {

using core::Ground;
using core::Kind;

constexpr double kNow = 1.7e9;

// Cells are stored row by row, so y is multiplied by the grid size. Both coordinates must lie
// inside the grid, as nothing here checks them.
void setGround(core::Game& game, int x, int y, Ground ground) {
  game.ground[y * core::kGridSize + x] = static_cast<uint8_t>(ground);
}

// ---- Hash ----

TEST(Hash01, KnownValuesAndBothEnds) {
  EXPECT_EQ(core::hash01(0), 0.0f);  // zero stays zero through every step
  // Worked through the two multiply-xorshift rounds by hand:
  // 1 -> 3429893 / 16777215, 12345 -> 11490349 / 16777215.
  EXPECT_FLOAT_EQ(core::hash01(1), 0.20443757f);
  EXPECT_FLOAT_EQ(core::hash01(12345), 0.68487821f);
  // The multiplication wraps at 32 bits and spreads the small n over the whole range of inputs.
  // The upper bound is inclusive because the divisor is 16777215, the largest 24-bit value, so 1.0
  // itself can occur.
  for (uint32_t n = 0; n < 100000; n += 7) {
    const float value = core::hash01(n * 2654435761u);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
  }
}

// ---- Buildings ----

TEST(AddBuilding, IdsCountUpAndAreNeverReused) {
  core::Game game;
  // Starting at 7 with an empty list shows that ids come from the counter and not from the number
  // of buildings.
  game.nextBuildingId = 7;
  core::Building* first = core::addBuilding(game, Kind::bakery, 3, 4);
  EXPECT_EQ(first->id, 7);
  EXPECT_EQ(first->kind, Kind::bakery);
  EXPECT_EQ(first->x, 3);
  EXPECT_EQ(first->y, 4);
  EXPECT_EQ(first->rot, 0);
  EXPECT_EQ(first->level, 1);
  EXPECT_EQ(first->buildEnd, 0);
  EXPECT_TRUE(first->queue.empty());
  EXPECT_EQ(core::addBuilding(game, Kind::field, 0, 0)->id, 8);
  // Removes id 8. The next building must get 9, since anything that still holds an 8 would
  // otherwise point to the wrong building.
  game.buildings.erase(game.buildings.begin() + 1);  // sold
  EXPECT_EQ(core::addBuilding(game, Kind::field, 0, 0)->id, 9);
  EXPECT_EQ(game.nextBuildingId, 10);
  EXPECT_EQ(game.buildings.size(), 2u);
}

// ---- Villagers ----

TEST(AddVillager, NamesLooksAndSexesFromTheFreshGenerator) {
  // The first four newcomers of a game whose generator is fresh, worked out
  // from the xorshift64* sequence: five draws each (first syllable, middle,
  // ending, look, sex).
  struct Expected {
    const char* name;
    uint32_t look;
    uint8_t sex;
  } expected[] = {
      {"Vedoe", 0x7d6e0b87u, 0},
      {"Wilol", 0x87d6e3d2u, 0},
      {"Milok", 0xec020223u, 0},
      {"Joko", 0xdacd1f06u, 1},
  };
  core::Game game;
  // The table holds for this one start state, so there is no point in going on if the generator
  // starts elsewhere.
  ASSERT_EQ(game.rng, core::kFreshRng);
  for (const Expected& want : expected) {
    const core::Villager* person = core::addVillager(game, core::Job::farmer);
    EXPECT_EQ(person->name, want.name);
    EXPECT_EQ(person->look, want.look) << want.name;
    EXPECT_EQ(person->sex, want.sex) << want.name;
  }
  // Four villagers at five draws each. The short name Joko takes as many draws as the longer ones,
  // so a name's length does not shift the villagers after it.
  EXPECT_EQ(game.rng, 0x322e632507fa9f9eull);  // exactly twenty steps
}

TEST(AddVillager, FiveDrawsAndTheSameGeneratorGivesTheSameVillager) {
  core::Game game;
  game.rng = 0x123456789ABCDEFull;
  // Copied before the first draw, so both games start from the same state and must produce the
  // same person.
  core::Game twin = game;
  const core::Villager made = *core::addVillager(game, core::Job::feller);
  uint64_t state = twin.rng;
  for (int i = 0; i < 5; ++i) core::rndStep(state);
  EXPECT_EQ(game.rng, state);
  const core::Villager again = *core::addVillager(twin, core::Job::feller);
  EXPECT_EQ(made.name, again.name);
  EXPECT_EQ(made.look, again.look);
  EXPECT_EQ(made.sex, again.sex);
}

TEST(AddVillager, FreshRecord) {
  core::Game game;
  game.nextVillagerId = 41;
  const core::Villager* person = core::addVillager(game, core::Job::herder);
  EXPECT_EQ(person->id, 41);
  EXPECT_EQ(game.nextVillagerId, 42);
  EXPECT_EQ(person->job, core::Job::herder);
  EXPECT_EQ(person->level, 1);
  EXPECT_EQ(person->xp, 0);
  EXPECT_EQ(person->home, 0);  // no houses
  EXPECT_EQ(person->work, 0);
  EXPECT_EQ(person->autoWork, 1);
  EXPECT_EQ(person->child, 0);
  EXPECT_EQ(person->sickUntil, 0);
  // Every slot starts with a Plain piece that carries its own slot number, so no slot is left
  // unset.
  for (int slot = 0; slot < core::kGearSlots; ++slot) {
    EXPECT_EQ(person->gear[slot].slot, slot);
    EXPECT_EQ(person->gear[slot].rarity, core::Rarity::Plain);
  }
  EXPECT_GE(person->name.size(), 4u);
}

TEST(AddVillager, MovesIntoTheFirstHouseWithAFreeBed) {
  core::Game game;
  core::addBuilding(game, Kind::bakery, 0, 0);                    // id 1, no beds
  // Ids are kept for later instead of pointers, which need not stay valid once more buildings are
  // added.
  const int full = core::addBuilding(game, Kind::cottage, 2, 0)->id;  // id 2, 2 beds
  core::Building* building = core::addBuilding(game, Kind::cottage, 4, 0);  // id 3
  building->buildEnd = kNow;  // still being built: takes people all the same
  const int second = building->id;
  const int third = core::addBuilding(game, Kind::villa, 6, 0)->id;  // id 4, 7 beds
  // Houses fill in list order: two people into id 2, two into id 3, and the fifth into the villa.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(core::addVillager(game, core::Job::none)->home, full);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(core::addVillager(game, core::Job::none)->home, second);
  EXPECT_EQ(core::addVillager(game, core::Job::none)->home, third);
  // A level 2 cottage has a third bed.
  game.building(full)->level = 2;
  // Free beds are looked for again from the start of the list with each arrival. The villa still
  // has six, yet the cottage with its new bed comes first.
  EXPECT_EQ(core::addVillager(game, core::Job::none)->home, full);
  // Someone moving out frees a bed in the earlier house.
  game.villagers[0].home = 0;
  EXPECT_EQ(core::addVillager(game, core::Job::none)->home, full);
}

TEST(AddVillager, HomeZeroWhenEveryBedIsTaken) {
  core::Game game;
  const int cottage = core::addBuilding(game, Kind::cottage, 0, 0)->id;
  EXPECT_EQ(core::addVillager(game, core::Job::none)->home, cottage);
  EXPECT_EQ(core::addVillager(game, core::Job::none)->home, cottage);
  // Both beds of the cottage are taken. The third villager is still created, but without a home.
  EXPECT_EQ(core::addVillager(game, core::Job::none)->home, 0);
}

// ---- Palms and ores ----

// Sand and grass in bands, one path, a building, half the zones open.
core::Game beachIsland() {
  core::Game game;
  game.islandSeed = core::kHomeIslandSeed;
  // Bands are four columns wide: x 0 to 3 is sand, 4 to 7 grass, and so on. The path has to be
  // laid afterwards, or the bands would overwrite it.
  for (int y = 0; y < core::kGridSize; ++y)
    for (int x = 0; x < core::kGridSize; ++x)
      setGround(game, x, y, (x / 4) % 2 == 0 ? Ground::Sand : Ground::Grass);
  for (int x = 0; x < core::kGridSize; ++x) setGround(game, x, 24, Ground::Path);
  // Opens the zones with even numbers and leaves the odd ones closed, so both kinds occur on one
  // island.
  for (int zone = 0; zone < core::kZoneCount; zone += 2) game.zoneOpen[zone] = 1;
  core::addBuilding(game, Kind::townhall, 30, 30)->rot = 1;
  return game;
}

TEST(AddCoastAndOre, PalmsOnSandAwayFromWaysBuildingsAndTheEdge) {
  core::Game game = beachIsland();
  core::addCoastAndOre(game, false);
  ASSERT_FALSE(game.nature.empty());
  // About 16 % of the free sand tiles get a palm.
  int sand = 0;
  for (uint8_t ground : game.ground) sand += ground == static_cast<uint8_t>(Ground::Sand);
  // The sand count includes tiles where no palm may stand, so the share falls below 16 %. The wide
  // bounds leave room for that and for the spread of the rolls.
  EXPECT_GT(game.nature.size(), sand * 0.08);
  EXPECT_LT(game.nature.size(), sand * 0.2);
  std::set<std::pair<int, int>> tiles;
  const core::Building& hall = game.buildings[0];
  for (const core::Nature& object : game.nature) {
    EXPECT_EQ(object.kind, core::NatureKind::palm);
    EXPECT_EQ(game.ground[object.y * core::kGridSize + object.x], static_cast<uint8_t>(Ground::Sand));
    EXPECT_GE(object.x, 1);
    EXPECT_LE(object.x, 46);
    EXPECT_GE(object.y, 1);
    EXPECT_LE(object.y, 46);
    EXPECT_GT(std::abs(object.y - 24), 1) << "next to the path";
    // The hall at 30 covers 30 to 32, so with one tile of margin x and y from 29 to 33 must not
    // both occur.
    EXPECT_FALSE(object.x >= hall.x - 1 && object.x <= hall.x + 3 && object.y >= hall.y - 1 &&
                 object.y <= hall.y + 3)
        << "within a tile of the town hall";
    // The seed is a hash from 0 to 1 times a million, with both ends possible, so 1000000 is the
    // highest value.
    EXPECT_LT(object.seed, 1000001u);
    EXPECT_EQ(object.bornAt, 0);
    EXPECT_EQ(object.growSeconds, 0);
    EXPECT_TRUE(tiles.insert({object.x, object.y}).second) << "two objects on one tile";
  }
  // Each tile's roll is the hash of the island value, the salt and the tile.
  const uint32_t island = game.islandSeed * 0x9E3779B1u;
  ASSERT_EQ(island, 0x7266887Eu);
  const core::Nature& first = game.nature[0];
  const uint32_t tile =
      static_cast<uint32_t>(first.x) * 0x85EBCA77u + static_cast<uint32_t>(first.y) * 0xC2B2AE3Du;
  EXPECT_LT(core::hash01(island + 0x56E27D59u + tile), 0.16f);
  // A second salt gives the seed a roll of its own, so it is not tied to the low value that let
  // the palm grow. The product is cut to a whole number: 0.5 would give 500000.
  EXPECT_EQ(first.seed, static_cast<uint32_t>(double(core::hash01(island + 0x935170BBu + tile)) * 1e6));
}

TEST(AddCoastAndOre, OresOnlyInClosedZonesAndASecondPassAddsNothing) {
  core::Game game = beachIsland();
  core::addCoastAndOre(game, true);
  std::size_t birches = 0, ores = 0, palms = 0;
  for (const core::Nature& object : game.nature) {
    if (object.kind == core::NatureKind::palm) {
      ++palms;
      continue;
    }
    // Whatever is not a palm must stand on grass in a closed zone; palms are not bound to zones
    // here.
    EXPECT_EQ(game.ground[object.y * core::kGridSize + object.x], static_cast<uint8_t>(Ground::Grass));
    EXPECT_FALSE(game.zoneOpenAt(object.x, object.y));
    birches += object.kind == core::NatureKind::birch;
    ores += object.kind == core::NatureKind::ironRock;
  }
  EXPECT_GT(birches, 0);
  EXPECT_GT(ores, 0);
  EXPECT_EQ(birches + ores + palms, game.nature.size());  // nothing else is scattered
  const std::size_t before = game.nature.size();
  // The rolls depend on the tile, not on a running generator, so a second pass repeats them. Tiles
  // that lost lose again, and tiles that won are already taken.
  core::addCoastAndOre(game, true);
  EXPECT_EQ(game.nature.size(), before);
}

TEST(AddCoastAndOre, SameAsWithoutOreOnSandAndNothingOnWater) {
  core::Game withOre = beachIsland();
  core::Game without = beachIsland();
  core::addCoastAndOre(withOre, true);
  core::addCoastAndOre(without, false);
  std::set<std::pair<int, int>> palmsWithOre, palmsWithout;
  for (const core::Nature& object : withOre.nature)
    if (object.kind == core::NatureKind::palm) palmsWithOre.insert({object.x, object.y});
  for (const core::Nature& object : without.nature) palmsWithout.insert({object.x, object.y});
  // Scattering ore must not move a single palm. That holds because each tile has its own roll,
  // where a shared sequence of draws would be shifted by the extra objects.
  EXPECT_EQ(palmsWithOre, palmsWithout);
  core::Game sea;  // all water
  core::addCoastAndOre(sea, true);
  EXPECT_TRUE(sea.nature.empty());
}

}  // namespace
