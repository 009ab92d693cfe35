/*
 * Exercises finished production, finished construction and automatic queueing, then follows one
 * sawmill from placement to collected planks. Most tests build a small island with the shared
 * helpers, write the state they need straight into the game and call one core function with an
 * explicit time, so no real clock is involved. Chance is controlled through `game.rng`: a test
 * sets it before the call and then checks either the outcome or the number of draws used. Results
 * show up in several places at once, such as the building's `ready` list, the wardrobe, the fleet,
 * the statistics, the events and the news. The last test goes through the real commands and `tick`
 * instead of shortcuts.
 */
#include "core/building/workshop.h"

#include <gtest/gtest.h>

#include "core/building/buildcmds.h"
#include "core/model/calendar.h"
#include "core/economy/clothes.h"
#include "core/economy/economy.h"
#include "core/island/newgame.h"
#include "core/building/production.h"
#include "core/island/queries.h"
#include "core/model/random.h"
#include "core/island/seachart.h"
#include "core/work/tick.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addPerson;
using buildtest::addWorkshop;
using buildtest::give;
using buildtest::kNow;
using buildtest::newsCount;
using buildtest::stock;
using buildtest::workIsland;

constexpr int kEgg = 0;           // chicken coop
constexpr int kCheese = 14;       // dairy: milk 2, cream 1; worth 60, so its fee is 6
constexpr int kBread = 9;         // bakery: flour 2, egg 1, 480 s
constexpr int kPumpkinPie = 10;   // bakery
constexpr int kCake = 11;         // bakery
constexpr int kHat = 18;          // weaver: head piece, not metal
constexpr int kRowboat = 22;      // shipyard
constexpr int kTool = 27;         // smithy: a tool
constexpr int kSawnPlanks = 34;   // sawmill: wood 3 -> 1 plank

// The first generator state from `from` on whose next draw mod 100 is below
// (wanted true) or not below the chance.
uint64_t stateForRoll(int chance, bool below, uint64_t from = 1) {
  // `rndStep` advances the state it is given, so the draw is tried on a copy and the state
  // returned has not drawn yet; the code under test makes that draw itself. The loop has no upper
  // bound: a chance of 0 with `below` true, or of 100 with `below` false, can match no state and
  // would run forever.
  for (uint64_t state = from;; ++state) {
    uint64_t copy = state;
    const bool hit = static_cast<int>(rndStep(copy) % 100) < chance;
    if (hit == below) return state;
  }
}

// Puts a task in the queue without going through `enqueue`, so no material is taken and no slot or
// recipe check applies. That lets a test give a building a recipe of another kind or a task
// already overdue. The middle time is 100 s before the end whatever the recipe's real duration, so
// only `end` matters here.
void queueTask(Game& game, int buildingId, int recipeIndex, double end) {
  game.building(buildingId)->queue.push_back(Task{recipeIndex, end - 100, end});
}

// ---- Finished goods ----

TEST(WorkshopMasterChance, TwoPercentPerLevelAndFour) {
  // Level 0 counts as level 1: 2 x 1 + 4 = 6 for both. Level 10 gives 2 x 10 + 4 = 24.
  EXPECT_EQ(masterChance(0), 6);
  EXPECT_EQ(masterChance(1), 6);
  EXPECT_EQ(masterChance(3), 10);
  EXPECT_EQ(masterChance(10), 24);
}

TEST(WorkshopProduction, ATaskFinishesAtItsEndWithTheLevelBonus) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery, 8);
  // At level 8 the chance is 2 x 8 + 4 = 20, so this state's next draw mod 100 is 20 or more. The
  // roll fails, which keeps the expected three loaves from being doubled.
  game.rng = stateForRoll(masterChance(8), false);
  queueTask(game, id, kBread, kNow + 480);

  // The end time is inclusive: a tenth of a second early leaves the task queued, and exactly 480
  // completes it.
  finishProduction(game, kNow + 479.9);
  EXPECT_EQ(game.building(id)->queue.size(), 1u) << "not yet due";

  finishProduction(game, kNow + 480);
  const Building& bakery = *game.building(id);
  EXPECT_TRUE(bakery.queue.empty());
  EXPECT_EQ(bakery.ready, std::vector<uint8_t>(3, uint8_t(Item::bread))) << "1 loaf + 2 from level 8";
  EXPECT_EQ(bakery.xp, 1);
  EXPECT_EQ(game.villager(bakery.worker)->xp, 1);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Made)], 3);
  EXPECT_EQ(game.master, 0);
  const Game::Event* made = buildtest::lastEvent(game, "ev.made");
  ASSERT_NE(made, nullptr);
  // Arguments are joined with the byte 0x1F. The literal is split before the 3 because a hex
  // escape swallows every hex digit after it, so "\x1F3" would be read as one oversized character.
  // Letters such as i and k are not hex digits and may follow directly.
  EXPECT_EQ(made->args, "V1\x1F" "3\x1Fi:bread\x1Fk:bakery");
  EXPECT_TRUE(game.news.empty());
  EXPECT_EQ(stock(game, Item::bread), 0) << "goods wait in the building";
}

TEST(WorkshopProduction, AMasterpieceDoublesTheOutput) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery, 8);
  // The starting state is kept so that the end of the test can replay it and count the draws.
  const uint64_t state = stateForRoll(masterChance(8), true);
  game.rng = state;
  queueTask(game, id, kBread, kNow);
  finishProduction(game, kNow);

  // The level bonus comes in before doubling: (1 + 2) x 2 = 6. `Made` counts all six loaves, while
  // `master` goes up by one for the whole task.
  EXPECT_EQ(game.building(id)->ready.size(), 6u);
  EXPECT_EQ(game.master, 1);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Made)], 6);
  ASSERT_EQ(newsCount(game, "master.made"), 1);
  EXPECT_EQ(game.news[0].args, "i:bread\x1Fk:bakery");
  uint64_t replay = state;
  rndStep(replay);
  EXPECT_EQ(game.rng, replay) << "exactly one draw for the roll";
}

TEST(WorkshopProduction, EveryDueTaskCompletesInQueueOrder) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery);
  game.rng = 0;  // a zero state always draws 0: every roll is a masterpiece
  // Two tasks are overdue and the third is due 10 s from now, so a single call has to finish two
  // and stop. Each finished task gives one item, doubled to two by its own masterpiece roll, and
  // the grouping in `ready` shows the order.
  queueTask(game, id, kBread, kNow - 300);
  queueTask(game, id, kCake, kNow - 10);
  queueTask(game, id, kPumpkinPie, kNow + 10);
  finishProduction(game, kNow);
  const Building& bakery = *game.building(id);
  EXPECT_EQ(bakery.ready, (std::vector<uint8_t>{uint8_t(Item::bread), uint8_t(Item::bread),
                                                uint8_t(Item::cake), uint8_t(Item::cake)}));
  ASSERT_EQ(bakery.queue.size(), 1u);
  EXPECT_EQ(bakery.queue[0].recipe, kPumpkinPie);
}

TEST(WorkshopProduction, AnimalsGetTheBonusButNoMasterpiece) {
  Game game = workIsland();
  // Level 8 adds two eggs to the one from the recipe, the same bonus a bakery gets. The unchanged
  // generator shows that the roll is not made at all, which is different from a roll that failed.
  const int id = addWorkshop(game, Kind::chickencoop, 8);
  game.rng = 12345;
  queueTask(game, id, kEgg, kNow);
  finishProduction(game, kNow);
  EXPECT_EQ(game.building(id)->ready.size(), 3u);
  EXPECT_EQ(game.building(id)->xp, 1);
  EXPECT_EQ(game.rng, 12345u) << "no masterpiece roll outside workshops";
}

TEST(WorkshopProduction, TheStorageShedGetsNoBonusNoRollNoExperience) {
  Game game = workIsland();
  // The level is 8 on purpose: with the bonus the same bread task would give 3 loaves, so a single
  // loaf proves that it was left out.
  const int id = addWorkshop(game, Kind::depot, 8);
  game.rng = 12345;
  queueTask(game, id, kBread, kNow);
  finishProduction(game, kNow);
  EXPECT_EQ(game.building(id)->ready.size(), 1u);
  EXPECT_EQ(game.building(id)->xp, 0);
  EXPECT_EQ(game.rng, 12345u);
}

TEST(WorkshopProduction, ClothingGoesToTheWardrobeWithTheLevelsRarities) {
  // Forty seeds vary the rarity and the spread of bonus points, so agreement with the replay does
  // not rest on one lucky state.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Game game = workIsland();
    const int id = addWorkshop(game, Kind::weaver, 7);
    game.rng = seed;
    queueTask(game, id, kHat, kNow);
    // The copy must be taken after the seed is set and before the task finishes. `rollGear` on the
    // copy then starts from the same state, and any extra draw in `finishProduction`, such as a
    // masterpiece roll, would leave the two generators apart.
    Game replay = game;
    finishProduction(game, kNow);

    // A level 7 mill makes what a level 5 one makes: fine to legendary.
    const Gear expected = rollGear(replay, Rarity::Fine, Rarity::Legendary, 0, 0);
    ASSERT_EQ(game.wardrobe.size(), 1u);
    const Gear& piece = game.wardrobe[0];
    EXPECT_EQ(piece.rarity, expected.rarity) << seed;
    EXPECT_GE(static_cast<int>(piece.rarity), 2);
    EXPECT_EQ(piece.slot, 0);
    EXPECT_EQ(piece.metal, 0);
    EXPECT_EQ(piece.loot + piece.pace + piece.carry, expected.loot + expected.pace + expected.carry);
    EXPECT_EQ(game.rng, replay.rng) << "the same draws in the same order";
    // A garment skips the `ready` list and lands in the wardrobe at once, yet it still counts as
    // one piece made.
    EXPECT_TRUE(game.building(id)->ready.empty());
    EXPECT_EQ(game.stats[static_cast<int>(Stat::Made)], 1);
    ASSERT_EQ(newsCount(game, "gear.made"), 1);
    // The news carries rarity, slot and material. Both zeros are fixed: a hat takes slot 0, and
    // the weaver's piece is not metal.
    EXPECT_EQ(game.news[0].args, std::to_string(int(piece.rarity)) + "\x1F" "0\x1F" "0");
  }
}

TEST(WorkshopProduction, AToolIsAlwaysMetal) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::smithy, 1);
  game.rng = 77;
  queueTask(game, id, kTool, kNow);
  finishProduction(game, kNow);
  ASSERT_EQ(game.wardrobe.size(), 1u);
  EXPECT_EQ(game.wardrobe[0].slot, 3);
  EXPECT_EQ(game.wardrobe[0].metal, 1);
  EXPECT_LE(static_cast<int>(game.wardrobe[0].rarity), 2) << "a level 1 smithy makes good or fine pieces";
}

TEST(WorkshopProduction, ABoatJoinsTheFleetDockedAtHome) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::shipyard);
  // A starting number of 4 shows that the boat takes the current value of the counter and that the
  // counter then moves on to 5.
  game.nextVesselId = 4;
  queueTask(game, id, kRowboat, kNow);
  finishProduction(game, kNow);
  ASSERT_EQ(game.vessels.size(), 1u);
  const Vessel& boat = game.vessels[0];
  EXPECT_EQ(boat.id, 4);
  EXPECT_EQ(game.nextVesselId, 5);
  EXPECT_EQ(boat.type, VesselType::Rowboat);
  EXPECT_EQ(boat.state, VesselState::Docked);
  // Isle 0 is the home isle and so a valid index, which is why the absence of a target is written
  // as -1 and not as 0.
  EXPECT_EQ(boat.home, 0);
  EXPECT_EQ(boat.target, -1);
  EXPECT_EQ(boat.stormPeriod, -1);
  EXPECT_EQ(boat.berthX, -1);
  EXPECT_EQ(boat.berthZ, -1);
  const Isle* home = isle(game, 0);
  ASSERT_NE(home, nullptr) << "the chart is made when missing";
  // Both ends of the route lie at the home isle, so a docked boat has a defined position before
  // its first voyage.
  EXPECT_EQ(boat.fromX, home->x);
  EXPECT_EQ(boat.toY, home->y);
  ASSERT_EQ(newsCount(game, "sea.built"), 1);
  EXPECT_EQ(game.news[0].args, "rowboat");
  EXPECT_TRUE(game.building(id)->ready.empty());
}

// ---- Construction ----

TEST(WorkshopConstruction, AFinishedHutIsStaffedByTheFirstFreeFeller) {
  Game game = workIsland();
  Building* hut = addBuilding(game, Kind::lumberjack, 4, 4);
  const int hutId = hut->id;
  hut->buildEnd = kNow + 60;
  // The first two candidates must be passed over, one because `work` already names a building and
  // one for being a child. The suitable feller is added last, so picking simply the first feller
  // would fail the test.
  const int busy = addPerson(game, Job::feller).id;
  game.villager(busy)->work = 99;
  addPerson(game, Job::feller, 0, true);  // a child
  const int free = addPerson(game, Job::feller).id;

  finishConstruction(game, kNow + 59);
  EXPECT_EQ(game.building(hutId)->buildEnd, kNow + 60) << "not yet";
  finishConstruction(game, kNow + 60);
  // A `buildEnd` of 0 marks a finished building. Staffing writes both sides of the link, the
  // building's `worker` and the villager's `work`, and the two have to agree.
  EXPECT_EQ(game.building(hutId)->buildEnd, 0);
  EXPECT_EQ(game.building(hutId)->worker, free);
  EXPECT_EQ(game.villager(free)->work, hutId);
  const Game::Event* built = buildtest::lastEvent(game, "ev.built");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->args, "k:lumberjack");
}

TEST(WorkshopConstruction, ANewHouseBringsTheNextNewcomerCloser) {
  // Both times are seconds after `kNow`. For a house the result is the earlier of the planned
  // arrival and 20 s from now, so 100 becomes 20 but 10 stays 10.
  struct Case {
    Kind kind;
    double arrivalAhead;
    double expectedAhead;
  };
  const Case cases[] = {
      {Kind::cottage, 100, 20},   // a house pulls the arrival to 20 s
      {Kind::cottage, 10, 10},    // never pushes it back
      {Kind::bakery, 100, 100},   // a workshop has no beds
  };
  for (const Case& c : cases) {
    Game game = workIsland();
    // `addWorkshop` is used for the cottage too; setting `buildEnd` to the current time turns the
    // building into one whose construction is just due.
    game.building(addWorkshop(game, c.kind))->buildEnd = kNow;
    game.nextArrival = kNow + c.arrivalAhead;
    finishConstruction(game, kNow);
    EXPECT_EQ(game.nextArrival, kNow + c.expectedAhead) << kind(c.kind)->key;
  }
}

// ---- Auto mode ----

struct AutoBakery {
  // Game and building id travel together. An id stays valid when the game is returned by value,
  // whereas a pointer to the building might not.
  Game game;
  int id = 0;
};

AutoBakery autoBakery(std::vector<int> recipes, int level = 1) {
  AutoBakery place{workIsland(), 0};
  place.id = addWorkshop(place.game, Kind::bakery, level);
  // A hundred of each ingredient rules out a shortage unless a test empties one on purpose.
  for (Item good : {Item::flour, Item::egg, Item::sugar, Item::cream, Item::pumpkin}) give(place.game, good, 100);
  Building& building = *place.game.building(place.id);
  building.autoRecipes = std::move(recipes);
  building.autoOn = 1;
  return place;
}

TEST(WorkshopAutoMode, FillsTheQueueAndPaysForEveryTask) {
  AutoBakery place = autoBakery({kBread});
  Game& game = place.game;
  const int fee = autoCycleCost(game, *recipe(kBread));
  // The fee is a tenth of the good's worth: 30 gives 3 here, and cheese at 60 gives 6 further
  // down. Three tasks therefore cost 9 coins.
  ASSERT_EQ(fee, 3) << "bread is worth 30";
  tickAutoMode(game, kNow);
  const Building& bakery = *game.building(place.id);
  EXPECT_EQ(bakery.queue.size(), 3u) << "a level 1 bakery holds three tasks";
  EXPECT_EQ(game.coins, 10000 - 3 * fee);
  EXPECT_EQ(ecoSum(game, kNow, 1).spending[static_cast<int>(EcoCat::AutoMode)], 3 * fee);
  EXPECT_EQ(bakery.autoNote, 0);
  EXPECT_EQ(bakery.autoOn, 1);
  const Game::Event* paid = buildtest::lastEvent(game, "ev.auto_paid");
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(paid->args, "k:bakery\x1F" "3\x1Fi:bread");
  EXPECT_TRUE(game.news.empty());

  tickAutoMode(game, kNow + 1);
  EXPECT_EQ(game.coins, 10000 - 3 * fee) << "a full queue costs nothing";
}

TEST(WorkshopAutoMode, TakesTheRecipesInTurnFromAutoNext) {
  AutoBakery place = autoBakery({kBread, kPumpkinPie, kCake});
  // Starting at index 2 the order is cake, then bread after the wrap, then pumpkin pie. Three
  // tasks over three recipes bring `autoNext` back to 2.
  place.game.building(place.id)->autoNext = 2;
  tickAutoMode(place.game, kNow);
  const Building& bakery = *place.game.building(place.id);
  ASSERT_EQ(bakery.queue.size(), 3u);
  EXPECT_EQ(bakery.queue[0].recipe, kCake);
  EXPECT_EQ(bakery.queue[1].recipe, kBread);
  EXPECT_EQ(bakery.queue[2].recipe, kPumpkinPie);
  EXPECT_EQ(bakery.autoNext, 2);
}

TEST(WorkshopAutoMode, AFailingRecipeIsSkippedForTheNext) {
  AutoBakery place = autoBakery({kCake, kBread});
  // Cake comes first in the list but cannot be made without cream. The note stays 0 because bread
  // took its turn each time, so a skipped recipe is not reported while another one works.
  place.game.inventory[static_cast<int>(Item::cream)] = 0;
  tickAutoMode(place.game, kNow);
  const Building& bakery = *place.game.building(place.id);
  ASSERT_EQ(bakery.queue.size(), 3u);
  for (const Task& task : bakery.queue) EXPECT_EQ(task.recipe, kBread);
  EXPECT_EQ(bakery.autoNote, 0);
}

TEST(WorkshopAutoMode, WithoutCoinsForTheFeeTheModeSwitchesOff) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::dairy);
  give(game, Item::milk, 10);
  give(game, Item::cream, 10);
  game.building(id)->autoRecipes = {kCheese};
  game.building(id)->autoOn = 1;
  ASSERT_EQ(autoCycleCost(game, *recipe(kCheese)), 6);
  // One coin short of the fee, with plenty of milk and cream, so money is the only possible reason
  // for the refusal.
  game.coins = 5;
  tickAutoMode(game, kNow);
  const Building& dairy = *game.building(id);
  // Missing coins turn the mode off and put out news, unlike missing material, which leaves it on
  // to try again.
  EXPECT_EQ(dairy.autoOn, 0);
  EXPECT_EQ(dairy.autoNote, static_cast<int>(Result::no_coins));
  EXPECT_TRUE(dairy.queue.empty());
  EXPECT_EQ(game.coins, 5);
  ASSERT_EQ(newsCount(game, "auto.no_coins"), 1);
  EXPECT_EQ(game.news[0].args, "k:dairy");
}

TEST(WorkshopAutoMode, AFailureIsNotedAndTriedAgainNextTick) {
  AutoBakery place = autoBakery({kBread});
  place.game.inventory[static_cast<int>(Item::egg)] = 0;
  tickAutoMode(place.game, kNow);
  EXPECT_EQ(place.game.building(place.id)->autoNote, static_cast<int>(Result::no_material));
  EXPECT_EQ(place.game.building(place.id)->autoOn, 1);
  EXPECT_EQ(place.game.coins, 10000);

  // One egg is enough for exactly one loaf. The pass that queues it is followed by another that
  // runs out, and that later failure is what the note keeps.
  give(place.game, Item::egg, 1);
  tickAutoMode(place.game, kNow + 1);
  EXPECT_EQ(place.game.building(place.id)->queue.size(), 1u);
  EXPECT_EQ(place.game.building(place.id)->autoNote, static_cast<int>(Result::no_material))
      << "the second pass found no egg again";
}

TEST(WorkshopAutoMode, AtMostEightTasksPerTick) {
  AutoBakery place = autoBakery({kBread}, 30);
  // With nine or more slots free, stopping at 8 can only come from the limit per tick. The note
  // stays 0, as reaching that limit is not a failure.
  ASSERT_GE(buildingSlots(*place.game.building(place.id)), 9);
  tickAutoMode(place.game, kNow);
  EXPECT_EQ(place.game.building(place.id)->queue.size(), 8u);
  EXPECT_EQ(place.game.building(place.id)->autoNote, 0);
}

TEST(WorkshopAutoMode, EntriesNamingNoRecipeOfTheKindAreDropped) {
  // -1 and `kRecipeCount` lie just outside the two ends of the table, while `kSawnPlanks` is a
  // real recipe of another building. The mode is switched off below to show that the list is
  // tidied even then, with the valid entries left in order.
  AutoBakery place = autoBakery({-1, kBread, kRecipeCount, kSawnPlanks, kCake});
  place.game.building(place.id)->autoOn = 0;
  tickAutoMode(place.game, kNow);
  EXPECT_EQ(place.game.building(place.id)->autoRecipes, (std::vector<int>{kBread, kCake}));
  EXPECT_TRUE(place.game.building(place.id)->queue.empty()) << "the mode is off";
}

// ---- The whole road of an order ----

TEST(WorkshopRoad, BuildStaffProduceAndCollectOnANewIsland) {
  Game game;
  newGame(game, kNow, 42, kHomeIslandSeed);
  game.level = 5;
  game.coins = 5000;
  give(game, Item::wood, 9);

  // The first free spot for a sawmill, scanning rows.
  int id = 0;
  for (int y = 0; y < kGridSize && id == 0; ++y)
    for (int x = 0; x < kGridSize && id == 0; ++x)
      if (game.canPlace(Kind::sawmill, x, y, 0, 0) == Result::ok) {
        // `place` writes the new id through the pointer, and a nonzero id ends both loops.
        // `canPlace` has just agreed to this spot, so a refusal here would mean that the two
        // disagree.
        ASSERT_EQ(place(game, Kind::sawmill, x, y, kNow, &id, 0), Result::ok);
      }
  ASSERT_NE(id, 0);
  ASSERT_GT(game.building(id)->buildEnd, kNow);
  // The link is stored on both sides, so both are cleared. Leaving `work` set would make that
  // villager look busy although the sawmill has nobody.
  game.building(id)->worker = 0;  // whoever place() found is sent away: staffing comes with the finish
  for (Villager& person : game.villagers)
    if (person.work == id) person.work = 0;
  addVillager(game, Job::woodcutter);

  double now = kNow;
  // Construction advances in 30 s ticks. The limit of 86400 s makes a building that does not
  // finish fail the check below instead of hanging the test.
  while (game.building(id)->buildEnd > 0 && now < kNow + 86400) {
    now += 30;
    tick(game, now);
  }
  ASSERT_EQ(game.building(id)->buildEnd, 0);
  const int worker = game.building(id)->worker;
  ASSERT_NE(worker, 0) << "staffed when it was finished";
  EXPECT_EQ(game.villager(worker)->job, Job::woodcutter);

  // Stocks are read only now, because the ticks during construction may have changed them.
  const int planks = stock(game, Item::plank);
  const int wood = stock(game, Item::wood);
  ASSERT_EQ(enqueue(game, id, kSawnPlanks, now), Result::ok);
  EXPECT_EQ(stock(game, Item::wood), wood - 3);
  const double end = game.building(id)->queue[0].end;
  // The task ends by day; the tick that finds it done comes at night, when
  // nobody carries goods away, so they wait for collect.
  for (double t = now + 60; t < end; t += 60) tick(game, t);
  ASSERT_EQ(game.building(id)->queue.size(), 1u);
  // If that night had already begun when the task ends, its start would lie before `end` and the
  // task would not be done, so the night one game day later is taken.
  const double night = nightStart(end) >= end ? nightStart(end) : nightStart(end) + kGameDay;
  tick(game, night);
  ASSERT_TRUE(game.building(id)->queue.empty());
  const std::size_t waiting = game.building(id)->ready.size();
  // At least one, not exactly one: a masterpiece may have doubled the output, so the later checks
  // compare with the count found here.
  ASSERT_GE(waiting, 1u);
  int moved = 0;
  ASSERT_EQ(collect(game, id, &moved), Result::ok);
  EXPECT_EQ(moved, static_cast<int>(waiting));
  EXPECT_EQ(stock(game, Item::plank), planks + moved);
}

}  // namespace
}  // namespace core
