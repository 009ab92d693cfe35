/*
 * Plays hunts step by step through the game's own tick and checks each stage: arrival, escape
 * roll, shots, delivery, waiting and wandering. A test builds an island with one hunter and one
 * animal, starts the hunt, then picks a generator state that decides the coming roll. Each
 * stepToNext call moves the game on and returns the time that later expectations are measured
 * from. The generator must be set after the start and before the arrival, where the roll is drawn.
 * Since steps change the job, tests fetch it again through only.
 */
#include "core/work/huntphases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/work/gatherjobs.h"
#include "core/work/phases.h"
#include "core/model/random.h"
#include "core/save/savetext.h"
#include "tests/core/work/work_morning.h"

namespace core {
namespace {

using worktest::kMorning;
using worktest::only;
using worktest::stepToNext;

// Holds ids, not references, so it can be returned by value and stays usable after the animal has
// been removed from the game.
struct Hunt {
  Game game;
  int home = 0;
  int hunter = 0;
  int animal = 0;
};

int addAnimal(Game& game, WildKind kind, float x, float z) {
  Wild animal;
  animal.id = game.nextWildId++;
  animal.kind = kind;
  animal.x = x;
  animal.z = z;
  // The same seed for each animal, so runs cannot differ through it.
  animal.seed = 12345;
  game.wilds.push_back(animal);
  return animal.id;
}

Hunt openHunt(WildKind kind, Job job = Job::hunter) {
  Hunt hunt;
  Game& game = hunt.game;
  game.lastTick = kMorning;
  game.dayNight = 0;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  addBuilding(game, Kind::warehouse, 30, 30);
  // Only the id is kept from the returned pointer; it becomes the villager's home below.
  hunt.home = addBuilding(game, Kind::cottage, 10, 10)->id;
  Villager villager;
  villager.id = game.nextVillagerId++;
  villager.name = "Bo";
  villager.job = job;
  villager.home = hunt.home;
  game.villagers.push_back(villager);
  hunt.hunter = villager.id;
  hunt.animal = addAnimal(game, kind, 20.5f, 20.5f);
  return hunt;
}

// A generator state whose next draw mod 100 falls below `chance` or not.
uint64_t rngGiving(bool below, uint32_t chance) {
  // The state is returned as it was before the draw, so the game given it repeats that draw. The
  // search has no upper limit: chance must lie from 1 to 99, since with 0 no draw is ever below it
  // and the loop would not end.
  for (uint64_t seed = 1;; ++seed) {
    Game probe;
    probe.rng = seed;
    if ((rnd(probe) % 100 < chance) == below) return seed;
  }
}

// ---- Stalking, the kill and the way home ----

TEST(HuntingPhases, HunterShootsABoarAndCarriesGameAndHide) {
  Hunt hunt = openHunt(WildKind::Boar);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  // Set after startHunt, so nothing drawn while the job is set up can use the state meant for the
  // escape roll.
  game.rng = rngGiving(false, 25);  // the boar stays put
  const double arrival = stepToNext(game);
  {
    // Boar: 3 shots, one less for a hunter, 0.9 s apart at level 1.
    const Gather& job = only(game);
    EXPECT_EQ(job.phase, GatherPhase::Working);
    EXPECT_EQ(job.fleeing, 0);
    EXPECT_EQ(job.hits, 2);
    EXPECT_DOUBLE_EQ(job.workStart, arrival + 0.7);
    EXPECT_DOUBLE_EQ(job.hitSeconds, 0.9);
    // The kill falls on the last shot: the first at 0.7 s after arrival, the second at 0.7 + 0.9 =
    // 1.6 s. The step then runs another 0.9 s, to 2.5 s.
    EXPECT_DOUBLE_EQ(job.yieldAt, arrival + 0.7 + 0.9);
    EXPECT_DOUBLE_EQ(job.workEnd, job.yieldAt + 0.9);
    EXPECT_TRUE(job.route.empty());
  }
  const double shot = stepToNext(game);
  {
    const Gather& job = only(game);
    EXPECT_TRUE(game.wilds.empty()) << "the boar is killed";
    EXPECT_EQ(job.carryItem, Item::game);
    EXPECT_EQ(job.carryCount, 4) << "1 for the hunter + 3 meat + 0 carrying";
    EXPECT_EQ(job.carryItem2, Item::hide);
    EXPECT_EQ(job.carryCount2, 1);
    // The boar no longer exists, so the job must let go of its id.
    EXPECT_EQ(job.wildId, 0);
    EXPECT_EQ(job.phase, GatherPhase::ToStore);
    EXPECT_DOUBLE_EQ(job.legStart, shot);
    EXPECT_EQ(game.stats[static_cast<int>(Stat::Hunted)], 1);
    EXPECT_EQ(game.xp, 5) << "meat 3 + 2";
    EXPECT_EQ(game.villager(hunt.hunter)->xp, 2) << "a hunter learns twice as fast";
  }
  const double stored = stepToNext(game);
  const Gather& job = only(game);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::game)], 4);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::hide)], 1);
  EXPECT_EQ(job.trips, 1);
  // Counts the 4 game only; the hide in the second slot is not part of it.
  EXPECT_EQ(job.lastTrip, 4);
  EXPECT_EQ(game.events.back().key, "ev.stored");
  // The string is split after \x1F because a hex escape takes in every hex digit that follows:
  // written together, \x1F4 would be read as one character.
  EXPECT_EQ(game.events.back().args, "Bo\x1F" "4\x1Fi:game");
  // Nothing else lives on the island: he waits 10 s before looking about.
  EXPECT_EQ(job.phase, GatherPhase::Waiting);
  EXPECT_EQ(job.waitReason, static_cast<uint8_t>(Result::nothing));
  EXPECT_DOUBLE_EQ(job.waitUntil, stored + 10);

  // Still nothing: he wanders to a land tile within 7, leaving 1.5 s later.
  const double looked = stepToNext(game);
  const Gather& wandering = only(game);
  EXPECT_EQ(wandering.phase, GatherPhase::ToTarget);
  EXPECT_DOUBLE_EQ(wandering.legStart, looked + 1.5);
  const float dx = wandering.legToX - wandering.legFromX, dz = wandering.legToZ - wandering.legFromZ;
  EXPECT_GE(std::sqrt(dx * dx + dz * dz), 2.5f);
  // He heads for the middle of a tile, so taking off his own tile and the 0.5 leaves the whole
  // number of tiles moved in x.
  EXPECT_LE(std::fabs(wandering.legToX - std::floor(wandering.legFromX) - 0.5f), 7.0f);
}

TEST(HuntingPhases, EscapeRollIsOneDrawAndRepeatsForTheSameGenerator) {
  struct Case {
    const char* name;
    Job job;
    uint32_t chance;  // 25 % for a hunter, 45 % for anybody else
    bool flees;
  };
  const Case cases[] = {
      {"hunter, roll below 25", Job::hunter, 25, true},
      {"hunter, roll of 25 or more", Job::hunter, 25, false},
      {"non-hunter, roll below 45", Job::none, 45, true},
      {"non-hunter, roll of 45 or more", Job::none, 45, false},
  };
  for (const Case& c : cases) {
    Hunt hunt = openHunt(WildKind::Rabbit, c.job);
    Game& game = hunt.game;
    ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
    game.rng = rngGiving(c.flees, c.chance);
    // Both copies are taken once the generator is set. The twin plays the same step to show that
    // the result repeats; the probe draws once, so its state is what the game must have after a
    // single roll.
    Game twin = game;
    Game probe = game;
    rnd(probe);
    const double arrival = stepToNext(game);
    stepToNext(twin);
    const Gather& job = only(game);
    EXPECT_EQ(game.rng, probe.rng) << c.name << ": exactly one draw";
    EXPECT_EQ(job.fleeing, c.flees ? 1 : 0) << c.name;
    EXPECT_EQ(only(twin).fleeing, job.fleeing) << c.name << ": same generator, same roll";
    // A hunter needs one shot less, but not below one: the rabbit takes one from either villager.
    EXPECT_EQ(job.hits, 1) << c.name << ": a rabbit takes one shot";
    if (c.flees) {
      // The flight comes 0.45 s after aiming for both kinds of villager, so it does not depend on
      // the time between their shots.
      EXPECT_DOUBLE_EQ(job.workEnd, arrival + 0.7 + 0.45) << c.name;
      // The yield time is pushed years ahead, so it cannot come up before the step ends.
      EXPECT_GT(job.yieldAt, arrival + 1e8) << c.name << ": no shot lands";
    } else {
      EXPECT_DOUBLE_EQ(job.workEnd, arrival + 0.7 + 0.9) << c.name;
    }
    const double expectedHit = c.job == Job::hunter ? 0.9 : 1.2;
    EXPECT_DOUBLE_EQ(job.hitSeconds, expectedHit) << c.name;
  }
}

TEST(HuntingPhases, FleeingAnimalRunsAwayAndTheHunterFollows) {
  Hunt hunt = openHunt(WildKind::Deer);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  game.rng = rngGiving(true, 25);
  stepToNext(game);
  // The stand must be noted before the next step, because the chase then overwrites legToX and
  // legToZ with a new stand.
  const float standX = only(game).legToX, standZ = only(game).legToZ;
  const double missed = stepToNext(game);
  const Wild& deer = game.wilds.front();
  EXPECT_FLOAT_EQ(deer.moveFromX, 20.5f);
  EXPECT_FLOAT_EQ(deer.moveFromZ, 20.5f);
  EXPECT_DOUBLE_EQ(deer.moveAt, missed);
  // Straight away from the hunter, 3.6 tiles.
  const float awayX = 20.5f - standX, awayZ = 20.5f - standZ;
  // Dividing by the gap gives a direction of length one, so the deer moves 3.6 tiles however close
  // the hunter stood.
  const float gap = std::sqrt(awayX * awayX + awayZ * awayZ);
  EXPECT_NEAR(deer.x, 20.5f + 3.6f * awayX / gap, 1e-4);
  EXPECT_NEAR(deer.z, 20.5f + 3.6f * awayZ / gap, 1e-4);
  const Gather& job = only(game);
  EXPECT_EQ(job.flights, 1);
  // Cleared so that the next arrival rolls afresh, while flights keeps count of the misses on this
  // animal.
  EXPECT_EQ(job.fleeing, 0);
  EXPECT_EQ(job.phase, GatherPhase::ToTarget);
  EXPECT_EQ(job.wildId, deer.id);
  EXPECT_DOUBLE_EQ(job.legStart, missed + 0.5);
  EXPECT_FLOAT_EQ(job.lookX, deer.x);
}

TEST(HuntingPhases, ThirdShotNeverMisses) {
  Hunt hunt = openHunt(WildKind::Deer);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  // Two earlier flights are set by hand. The generator state chosen next would make the deer flee
  // if it were drawn, so an unchanged state and a kill together show that the roll is left out.
  only(game).flights = 2;
  game.rng = rngGiving(true, 25);
  const uint64_t before = game.rng;
  stepToNext(game);
  EXPECT_EQ(game.rng, before) << "no escape roll after two flights";
  EXPECT_EQ(only(game).fleeing, 0);
  stepToNext(game);
  EXPECT_TRUE(game.wilds.empty());
  // Back to zero after the kill, so the next animal gets its own chances to escape.
  EXPECT_EQ(only(game).flights, 0);
}

TEST(HuntingPhases, FleeingOnASpitStaysPut) {
  Hunt hunt = openHunt(WildKind::Deer);
  // The land left is 18 to 23 on both axes, with the deer in the middle at 20.5. The edge is 2.5
  // away straight and about 3.54 on the diagonal, so a run of 3.6 tiles ends in water whichever
  // way it goes.
  Game& game = hunt.game;
  // Water everywhere beyond two tiles of the deer.
  for (int z = 0; z < kGridSize; ++z)
    for (int x = 0; x < kGridSize; ++x)
      if (std::abs(x - 20) > 2 || std::abs(z - 20) > 2) game.ground[z * kGridSize + x] = 0;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, 1.7e9, nullptr), Result::ok);
  game.rng = rngGiving(true, 25);
  stepToNext(game);
  const double missed = stepToNext(game);
  const Wild& deer = game.wilds.front();
  EXPECT_FLOAT_EQ(deer.x, 20.5f);
  EXPECT_FLOAT_EQ(deer.z, 20.5f);
  // The failed run still counts as a flight. Otherwise a cornered deer could escape the shot again
  // and again without moving.
  EXPECT_EQ(only(game).flights, 1);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget) << "he walks to a new stand anyway";
  EXPECT_DOUBLE_EQ(only(game).legStart, missed + 0.5);
}

TEST(HuntingPhases, WolfGivesOnlyItsHide) {
  Hunt hunt = openHunt(WildKind::Wolf);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  game.rng = rngGiving(false, 25);
  stepToNext(game);
  EXPECT_EQ(only(game).hits, 2) << "wolf: 3 shots, one less for a hunter";
  stepToNext(game);
  const Gather& job = only(game);
  // With no meat the hide goes into the first slot, and the hunter's extra piece is not added to
  // it.
  EXPECT_EQ(job.carryItem, Item::hide);
  EXPECT_EQ(job.carryCount, 1);
  EXPECT_EQ(job.carryCount2, 0);
  EXPECT_EQ(game.xp, 2) << "no meat: 0 + 2";
}

TEST(HuntingPhases, KillThatDoesNotFitWaitsAtTheStore) {
  Hunt hunt = openHunt(WildKind::Rabbit);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  game.rng = rngGiving(false, 25);
  stepToNext(game);
  stepToNext(game);
  ASSERT_EQ(only(game).carryCount, 2);  // 1 for the hunter + 1 meat
  // Room for the game but not for the hide as well.
  game.inventory[static_cast<int>(Item::stone)] = game.storageCap() - 2;
  const double atStore = stepToNext(game);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_EQ(only(game).waitReason, static_cast<uint8_t>(Result::storage_full));
  EXPECT_DOUBLE_EQ(only(game).waitUntil, atStore + 5);
  game.inventory[static_cast<int>(Item::stone)] = 0;
  stepToNext(game);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::game)], 2);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::hide)], 1);
}

TEST(HuntingPhases, WanderingGivesUpAfterThirtyTriesOnWater) {
  Hunt hunt = openHunt(WildKind::Deer);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  // The job still holds the deer's id, so on arrival the lookup finds nothing and he turns to
  // wandering.
  game.wilds.clear();  // the deer is gone before he gets there
  game.ground.fill(0);
  Game probe = game;
  // Each try draws twice, so 30 tries make 60 draws. Bringing the copy to the same state shows
  // that the search ends there and does not go on forever on an island without land.
  for (int draw = 0; draw < 60; ++draw) rnd(probe);
  const double arrived = stepToNext(game);
  EXPECT_EQ(game.rng, probe.rng) << "30 tries of two draws";
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_EQ(only(game).waitReason, static_cast<uint8_t>(Result::nothing));
  EXPECT_DOUBLE_EQ(only(game).waitUntil, arrived + 10);
}

TEST(HuntingPhases, StoppedHunterGoesHomeAfterStoring) {
  Hunt hunt = openHunt(WildKind::Rabbit);
  Game& game = hunt.game;
  // A second animal within reach, so going home proves that the stop was obeyed and not that there
  // was nothing left to hunt.
  addAnimal(game, WildKind::Deer, 25.5f, 25.5f);
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  game.rng = rngGiving(false, 25);
  stepToNext(game);
  const double shot = stepToNext(game);
  // The stop comes while he is already carrying, so it is only noted now and takes effect after
  // the delivery.
  ASSERT_EQ(stopGather(game, hunt.hunter, shot + 0.1), Result::ok);
  EXPECT_EQ(only(game).phase, GatherPhase::ToStore) << "carrying: the delivery comes first";
  stepToNext(game);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::game)], 2);
  EXPECT_EQ(only(game).phase, GatherPhase::ToHome) << "the deer is left alone";
}


// ---- Save and load during a flight ----

// The escape roll is taken when the shooting starts; a save between the roll
// and the missed shot must not turn the miss into a kill.
TEST(HuntingPhases, AMissStaysAMissAcrossASaveAndLoad) {
  Hunt hunt = openHunt(WildKind::Deer);
  Game& game = hunt.game;
  ASSERT_EQ(startHunt(game, hunt.hunter, hunt.animal, kMorning, nullptr), Result::ok);
  // A value other than zero, so that a field lost in saving would show, and the miss after loading
  // must bring it to 2.
  only(game).flights = 1;
  game.rng = rngGiving(true, 25);
  stepToNext(game);
  ASSERT_EQ(only(game).phase, GatherPhase::Working);
  ASSERT_EQ(only(game).fleeing, 1);

  Game loaded;
  ASSERT_TRUE(decode(encode(game, true), &loaded));
  ASSERT_EQ(loaded.gathers.size(), 1u);
  EXPECT_EQ(loaded.gathers.front().fleeing, 1);
  EXPECT_EQ(loaded.gathers.front().flights, 1);
  // The loaded game plays the missed shot on its own; the result has to come from the saved flag,
  // since the roll is already over.
  stepToNext(loaded);
  EXPECT_EQ(loaded.wilds.size(), 1u) << "the deer got away";
  EXPECT_EQ(only(loaded).flights, 2);
  EXPECT_EQ(loaded.inventory[int(Item::game)], 0);

  // A line of an older build ends before the flight state: shots land.
  Game old;
  std::string text = encode(game, true);
  const size_t at = text.find("ghunt ");
  ASSERT_NE(at, std::string::npos);
  const size_t end = text.find('\n', at);
  const std::string line = text.substr(at, end - at);
  // The inner search finds the last space and the outer one the space before it, so the last two
  // fields are cut off: "a b 1 1" becomes "a b".
  const std::string shorter = line.substr(0, line.rfind(' ', line.rfind(' ') - 1));
  text.replace(at, line.size(), shorter);
  ASSERT_TRUE(decode(text, &old));
  // Fields absent from the line read as zero, so the job loads as an ordinary hunt with no flight
  // behind it.
  EXPECT_EQ(old.gathers.front().fleeing, 0);
  EXPECT_EQ(old.gathers.front().flights, 0);
}

}  // namespace
}  // namespace core
