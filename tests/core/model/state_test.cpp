/*
 * Pins down the plain state records: the values a default-constructed core::Game and its parts
 * start with, the independence of copies, and the answers of look-ups by id. The fresh-state and
 * record tests read untouched objects and need no set-up. The copy tests share populatedGame(),
 * which puts data into nested containers, so that storage shared between two games would show as a
 * change in the wrong one. The look-up tests insert hand-made records and search them through both
 * a changeable game and a const view.
 */
#include "core/model/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Realistic wall-clock time for timers in these tests.
constexpr double kNow = 1.7e9;

// Sets just id and kind and leaves the defaults elsewhere, such as level 1 and worker 0. It knows
// no game, so it does not advance nextBuildingId; a test picks its own distinct ids.
core::Building makeBuilding(int id, core::Kind kind) {
  core::Building building;
  building.id = id;
  building.kind = kind;
  return building;
}

// Works like makeBuilding: the caller chooses the id, and nextVillagerId of a game stays as it
// was.
core::Villager makeVillager(int id, const char* name) {
  core::Villager villager;
  villager.id = id;
  villager.name = name;
  return villager;
}

// ---- Fresh state: the values every new, loaded or switched-to state starts from ----

TEST(FreshGame, PlayerStartsAtLevelOneWithNothing) {
  const core::Game game;
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.warehouseLevel, 1);
  EXPECT_EQ(game.version, 3);
  EXPECT_EQ(game.coins, 0);
  EXPECT_EQ(game.xp, 0);
  EXPECT_EQ(game.earned, 0);
  for (int stock : game.inventory) EXPECT_EQ(stock, 0);
  for (uint8_t lock : game.locked) EXPECT_EQ(lock, 0);
}

TEST(FreshGame, RandomStateAndHomeIslandSeed) {
  const core::Game game;
  EXPECT_EQ(game.rng, 0x9E3779B97F4A7C15ull);
  EXPECT_EQ(game.islandSeed, 0x5EA51DEu);
  // Here 0 is a real island, unlike the record ids below, where 0 stands for no record.
  EXPECT_EQ(game.isleId, 0);
}

// Every id counter starts at 1 so that 0 can mean "none" in links.
TEST(FreshGame, IdCountersStartAtOne) {
  const core::Game game;
  // The list is written out by hand, so a newly added id counter is not covered until it is named
  // here.
  for (int counter : {game.nextBuildingId, game.nextVillagerId, game.nextWildId, game.nextDriftId,
                      game.nextContractId, game.nextFirmId, game.nextVesselId})
    EXPECT_EQ(counter, 1);
}

// -1 means "never" or "none" for these day numbers, rounds and latches.
TEST(FreshGame, UnsetMarkersAreMinusOne) {
  const core::Game game;
  EXPECT_EQ(game.dailyDay, -1);
  EXPECT_EQ(game.taskDay, -1);
  EXPECT_EQ(game.wheelDay, -1);
  EXPECT_EQ(game.festRound, -1);
  EXPECT_EQ(game.traderVisit, -1);
  EXPECT_EQ(game.seaRound, -1);
  EXPECT_EQ(game.lastSeason, -1);
  EXPECT_EQ(game.storageFullLatch, -1);
  for (const core::EcoBucket& bucket : game.eco) {
    EXPECT_EQ(bucket.hour, -1);
    // One category and one item stand for the whole bucket; the other sums are not checked.
    EXPECT_EQ(bucket.income[int(core::EcoCat::Sales)], 0);
    EXPECT_EQ(bucket.produced[int(core::Item::wheat)], 0);
  }
  for (const core::Game::Goal& goal : game.goals) {
    EXPECT_EQ(goal.type, -1);
    EXPECT_EQ(goal.target, 0);
    EXPECT_EQ(goal.coins, 0);
  }
  for (const core::Game::DailyTask& task : game.tasks) {
    EXPECT_EQ(task.type, -1);
    EXPECT_EQ(task.points, 0);
  }
}

// A fresh village has eaten and drunk fully, sleeps at night and has needs.
TEST(FreshGame, VillageNeedsStartSatisfied) {
  const core::Game game;
  EXPECT_EQ(game.dayNight, 1);
  EXPECT_EQ(game.needsOn, 1);
  EXPECT_FLOAT_EQ(game.mealShare, 1.0f);
  EXPECT_FLOAT_EQ(game.drinkShare, 1.0f);
  // The light share starts at 0 while the meal and drink shares start at 1, so the three cannot
  // share one default.
  EXPECT_FLOAT_EQ(game.lightShare, 0.0f);
  EXPECT_EQ(game.mealGroups, 3);
  EXPECT_EQ(game.hungryMeals, 0);
  EXPECT_EQ(game.strike, 0);
}

TEST(FreshGame, IslandIsAllWaterAndClosed) {
  const core::Game game;
  // The size needs its own check because all_of is true for an empty range: without it, a game
  // with no ground at all would pass as all water.
  EXPECT_EQ(game.ground.size(), 48u * 48u);
  EXPECT_TRUE(std::all_of(game.ground.begin(), game.ground.end(),
                          [](uint8_t code) { return code == uint8_t(core::Ground::Water); }));
  // As with the ground, the count comes first, since a loop over no zones would check nothing.
  EXPECT_EQ(game.zoneOpen.size(), 16u);
  for (uint8_t open : game.zoneOpen) EXPECT_EQ(open, 0);
  EXPECT_TRUE(game.nature.empty());
  EXPECT_TRUE(game.buildings.empty());
  EXPECT_TRUE(game.villagers.empty());
  EXPECT_TRUE(game.gathers.empty());
  EXPECT_TRUE(game.events.empty());
  EXPECT_TRUE(game.isles.empty());
  EXPECT_TRUE(game.vessels.empty());
  EXPECT_EQ(game.eventCount, 0u);
}

// Timers of 0 mean "not scheduled": the owning rule schedules them on its first run.
TEST(FreshGame, TimersAreUnscheduled) {
  const core::Game game;
  // Exact comparison is fine because these are untouched defaults, not computed times. A new timer
  // has to be added to this list by hand.
  for (double timer : {game.mktNext, game.contractNext, game.firmNext, game.dividendNext,
                       game.shopNext, game.nextArrival, game.lastTick, game.fireNext,
                       game.sickNext, game.mealNext, game.drinkNext, game.birthNext,
                       game.wolfNext, game.wildNext, game.natureNext, game.wishNext,
                       game.shipBack, game.driftNext, game.gullNext, game.createdAt})
    EXPECT_EQ(timer, 0.0);
}

TEST(FreshGame, OrderSlotsAndShopAreEmpty) {
  const core::Game game;
  // The six slots exist from the start. An empty slot is an order without lines, not a missing
  // element, so code may index a slot before it has been filled.
  EXPECT_EQ(game.orders.size(), 6u);
  for (const core::Order& order : game.orders) {
    EXPECT_TRUE(order.lines.empty());
    EXPECT_EQ(order.coins, 0);
    EXPECT_EQ(order.time, 0.0);
  }
  for (const core::Gear& offer : game.shopOffers) EXPECT_EQ(offer.rarity, core::Rarity::Plain);
}

// ---- Record defaults ----

// A new job record: berry-bush kinds, no target, 0.9 s per hit, carrying wood
// and hide as its nominal goods.
TEST(RecordDefaults, NewGatherJob) {
  const core::Gather job;
  EXPECT_EQ(int(job.natureKind), 2);
  EXPECT_EQ(int(job.targetKind), 2);
  // No target is -1 because 0 is a usable coordinate; a test against 0 would mistake the edge of
  // the map for no target.
  EXPECT_EQ(job.targetX, -1);
  EXPECT_EQ(job.targetZ, -1);
  EXPECT_DOUBLE_EQ(job.hitSeconds, 0.9);
  EXPECT_EQ(job.hits, 1);
  EXPECT_EQ(int(job.carryItem), 13);   // wood
  EXPECT_EQ(int(job.carryItem2), 64);  // hide
  EXPECT_EQ(job.phase, core::GatherPhase::ToTarget);
  EXPECT_EQ(job.villagerId, 0);
  // The carried items already have values in a new job, so it is the count of 0 that says nothing
  // is being carried.
  EXPECT_EQ(job.carryCount, 0);
  EXPECT_EQ(job.fieldId, 0);
  EXPECT_EQ(job.carryJob, 0);
  EXPECT_EQ(job.hunt, 0);
  EXPECT_EQ(job.workStart, 0.0);
  EXPECT_TRUE(job.route.empty());
}

TEST(RecordDefaults, EmptyReward) {
  const core::Reward reward;  // {0, 0, 0, 0, -1, 0, 0}
  EXPECT_EQ(reward.coins, 0);
  EXPECT_EQ(reward.xp, 0);
  EXPECT_EQ(int(reward.item), 0);
  EXPECT_EQ(reward.count, 0);
  // The card is the one field whose empty value is -1, so a reward filled with zeros is not the
  // same as an empty one.
  EXPECT_EQ(reward.card, -1);
  EXPECT_EQ(reward.spins, 0);
  EXPECT_EQ(reward.blank, 0);
}

TEST(RecordDefaults, NewBuildingAndVillager) {
  const core::Building building;
  EXPECT_EQ(building.rot, 0);
  EXPECT_EQ(building.level, 1);
  EXPECT_EQ(building.worker, 0);
  // An end time of 0 goes with a building that has no construction time set; kNow-like values
  // appear once a timer is in use.
  EXPECT_EQ(building.buildEnd, 0.0);
  EXPECT_TRUE(building.queue.empty());
  EXPECT_TRUE(building.ready.empty());
  EXPECT_TRUE(building.autoRecipes.empty());

  const core::Villager villager;
  EXPECT_EQ(villager.level, 1);
  EXPECT_EQ(villager.job, core::Job::none);
  // Worn slots hold their own slot number and are empty (rarity 0).
  for (int slot = 0; slot < core::kGearSlots; ++slot) {
    EXPECT_EQ(villager.gear[slot].slot, slot);
    EXPECT_EQ(villager.gear[slot].rarity, core::Rarity::Plain);
  }
  for (uint8_t points : villager.skills) EXPECT_EQ(points, 0);
}

// "None" links of boats are -1, not 0, because island 0 and x 0 are real.
TEST(RecordDefaults, NewVesselAndIsle) {
  const core::Vessel vessel;
  EXPECT_EQ(vessel.target, -1);
  // -1 is exact in a float, so plain equality is enough here.
  EXPECT_EQ(vessel.berthX, -1.0f);
  EXPECT_EQ(vessel.state, core::VesselState::Docked);
  EXPECT_EQ(vessel.crew, 0);
  const core::Isle isle;
  EXPECT_EQ(isle.status, core::IsleStatus::Undiscovered);
  EXPECT_TRUE(isle.snapshot.empty());
}

// Enumerations are stored as bytes with stable numbers in saves and journals.
TEST(RecordDefaults, StableEnumerationNumbers) {
  // A field added to Gear, or padding between its fields, would show up here as a different size.
  EXPECT_EQ(sizeof(core::Gear), 6u);
  // Checking a late value also guards the ones before it: with automatic numbering, a category
  // inserted ahead of Other would move it from 12 to 13 and change the meaning of stored bytes.
  EXPECT_EQ(int(core::EcoCat::Other), 12);
  EXPECT_EQ(int(core::EcoCat::AutoMode), 15);
  EXPECT_EQ(int(core::Rarity::Legendary), 5);
  EXPECT_EQ(int(core::GatherPhase::Sleeping), 5);
  EXPECT_EQ(int(core::WildKind::Wolf), 3);
  EXPECT_EQ(int(core::GoalType::hunt), 5);
  EXPECT_EQ(int(core::VesselType::PassengerShip), 4);
  EXPECT_EQ(int(core::Voyage::Passengers), 5);
  EXPECT_EQ(int(core::IsleStatus::Settled), 2);
  EXPECT_EQ(int(core::Skill::Carrying), 2);
}

// ---- Copies are deep ----

core::Game populatedGame() {
  core::Game game;
  game.coins = 1200;
  game.lastTick = kNow;
  core::Building mill = makeBuilding(1, core::Kind::windmill);
  // The three values are the recipe, the start and the end, so this job runs for 60 seconds. The
  // copy test later overwrites the end and expects kNow + 60 in the original.
  mill.queue.push_back({5, kNow, kNow + 60});
  mill.ready = {uint8_t(core::Item::flour)};
  mill.autoRecipes = {5};
  game.buildings.push_back(mill);
  // Keeps the counter ahead of the id 1 just used. The assignment test relies on this value
  // differing from the fresh 1.
  game.nextBuildingId = 2;
  game.villagers.push_back(makeVillager(1, "Ada"));
  core::Gather job;
  job.villagerId = 1;
  job.route = {{1.5f, 2.5f, kNow}, {3.5f, 2.5f, kNow + 4}};
  game.gathers.push_back(job);
  core::Game::Contract contract;
  contract.id = 1;
  contract.lines = {{core::Item::plank, 40}};
  // One delivered entry goes with the one contract line: 0 of 40 planks so far. The copy test
  // changes index 0 of both vectors.
  contract.delivered = {0};
  game.contracts.push_back(contract);
  core::Vessel boat;
  boat.id = 1;
  boat.cargo = {{core::Item::fish, 12}};
  // This villager sits in a vector inside a vessel, itself inside a vector of the game, so a copy
  // has to reach down through both levels to be independent.
  boat.aboard.push_back(makeVillager(2, "Bo"));
  game.vessels.push_back(boat);
  game.orders[0].lines = {{core::Item::bread, 3}};
  game.events.push_back({kNow, "ev.sold", "i:bread"});
  // The values are given by position, so reordering the members of Isle would silently change
  // their meaning or stop the build. The last one is a snapshot text that merely has to be
  // non-empty for the copy test.
  game.isles.push_back({1, 10, 12, 77u, core::IsleStatus::Settled, "ztostrel 3\nend\n"});
  return game;
}

TEST(GameCopy, ChangingTheCopyLeavesTheOriginal) {
  // The original is const, so no statement below can write to it directly; a changed value could
  // come only through storage shared with the copy.
  const core::Game original = populatedGame();
  core::Game copy = original;

  // The edits mix three kinds of change, since sharing could show differently in each: overwriting
  // an element in place, growing a vector and clearing one.
  copy.buildings[0].queue[0].end = kNow + 999;
  copy.buildings[0].queue.push_back({6, kNow, kNow + 30});
  copy.buildings[0].ready.clear();
  copy.buildings[0].autoRecipes.push_back(9);
  copy.villagers[0].name = "Changed";
  copy.gathers[0].route.clear();
  copy.contracts[0].lines[0].quantity = 1;
  copy.contracts[0].delivered[0] = 40;
  copy.vessels[0].cargo.clear();
  copy.vessels[0].aboard[0].name = "Changed";
  copy.orders[0].lines.clear();
  copy.events[0].key = "ev.used";
  copy.isles[0].snapshot.clear();
  copy.inventory[3] = 50;

  // Stops the test if the size is wrong, because the next line indexes the first element.
  ASSERT_EQ(original.buildings[0].queue.size(), 1u);
  EXPECT_EQ(original.buildings[0].queue[0].end, kNow + 60);
  EXPECT_EQ(original.buildings[0].ready.size(), 1u);
  EXPECT_EQ(original.buildings[0].autoRecipes, std::vector<int>{5});
  EXPECT_EQ(original.villagers[0].name, "Ada");
  EXPECT_EQ(original.gathers[0].route.size(), 2u);
  EXPECT_EQ(original.contracts[0].lines[0].quantity, 40);
  EXPECT_EQ(original.contracts[0].delivered[0], 0);
  EXPECT_EQ(original.vessels[0].cargo.size(), 1u);
  EXPECT_EQ(original.vessels[0].aboard[0].name, "Bo");
  EXPECT_EQ(original.orders[0].lines.size(), 1u);
  EXPECT_EQ(original.events[0].key, "ev.sold");
  EXPECT_FALSE(original.isles[0].snapshot.empty());
  EXPECT_EQ(original.inventory[3], 0);
}

// Assigning a fresh state is how a new island starts; assigning a state to
// itself must keep it.
TEST(GameCopy, AssignmentReplacesWholeAndSelfAssignmentKeeps) {
  core::Game game = populatedGame();
  // The vectors must become empty and the counter must fall back from 2 to 1; nothing of the old
  // state may be merged into the new one.
  game = core::Game();
  EXPECT_TRUE(game.buildings.empty());
  EXPECT_EQ(game.coins, 0);
  EXPECT_EQ(game.nextBuildingId, 1);

  core::Game kept = populatedGame();
  core::Game& alias = kept;
  // Assigning through the reference avoids the self-assignment warning that some compilers give
  // for the direct form. An assignment that cleared its target before reading the source would
  // lose the building, the queue and the contract lines checked below.
  kept = alias;
  ASSERT_EQ(kept.buildings.size(), 1u);
  EXPECT_EQ(kept.buildings[0].queue.size(), 1u);
  EXPECT_EQ(kept.contracts[0].lines.size(), 1u);
  EXPECT_EQ(kept.coins, 1200);
}

// ---- Look-ups by id ----

TEST(GameLookup, BuildingsVillagersAndAnimalsById) {
  core::Game game;
  game.buildings = {makeBuilding(3, core::Kind::field), makeBuilding(7, core::Kind::bakery)};
  game.villagers = {makeVillager(2, "Ada"), makeVillager(5, "Bo")};
  core::Wild deer;
  deer.id = 4;
  game.wilds.push_back(deer);
  // Calls through this const reference pick the const forms of the look-ups, so both forms are
  // tested on the same data.
  const core::Game& view = game;

  struct Case {
    int id;
    bool building, villager, wild;
  };
  // Each existing id belongs to one kind of record, so a look-up searching the wrong list would be
  // noticed. The misses cover none (0), one past the highest id (8) and negatives; -7 must not
  // find building 7.
  const Case cases[] = {
      {3, true, false, false}, {7, true, false, false}, {2, false, true, false},
      {5, false, true, false}, {4, false, false, true}, {0, false, false, false},
      {-1, false, false, false}, {8, false, false, false}, {-7, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game.building(c.id) != nullptr, c.building) << "id " << c.id;
    EXPECT_EQ(view.building(c.id) != nullptr, c.building) << "id " << c.id;
    EXPECT_EQ(game.villager(c.id) != nullptr, c.villager) << "id " << c.id;
    EXPECT_EQ(view.villager(c.id) != nullptr, c.villager) << "id " << c.id;
    EXPECT_EQ(view.wildById(c.id) != nullptr, c.wild) << "id " << c.id;
  }
  EXPECT_EQ(game.building(7)->kind, core::Kind::bakery);
  EXPECT_EQ(view.villager(5)->name, "Bo");
  // The changing form reaches the record itself.
  game.building(3)->level = 4;
  // Proves that the pointer refers to the element inside game.buildings: level 4 written through
  // it is visible in the vector, which a returned copy would not give.
  EXPECT_EQ(game.buildings[0].level, 4);
}

// A building with id 0 (never handed out) must still not answer to "none".
TEST(GameLookup, IdZeroNeverMatches) {
  core::Game game;
  game.buildings.push_back(makeBuilding(0, core::Kind::field));
  game.villagers.push_back(makeVillager(0, "Nobody"));
  core::Gather job;  // villagerId 0
  game.gathers.push_back(job);
  EXPECT_EQ(game.building(0), nullptr);
  EXPECT_EQ(game.villager(0), nullptr);
  // A new job has villagerId 0, so a search comparing ids alone would return this job to a caller
  // asking for no villager.
  EXPECT_EQ(core::gatherOf(game, 0), nullptr);
}

TEST(GameLookup, GatherOfGivesTheFirstJobOfTheVillager) {
  core::Game game;
  core::Gather first;
  first.villagerId = 2;
  first.trips = 1;
  core::Gather other;
  other.villagerId = 3;
  core::Gather second;
  second.villagerId = 2;
  second.trips = 2;
  // The job of villager 3 comes first, so the match for villager 2 is neither at the front nor
  // unique. The trips value tells the two apart: 1 is the earlier job, 2 the later one.
  game.gathers = {other, first, second};
  const core::Game& view = game;
  ASSERT_NE(core::gatherOf(view, 2), nullptr);
  EXPECT_EQ(core::gatherOf(view, 2)->trips, 1);
  // The result points into the vector itself, so it must not be kept across a change that moves or
  // removes elements of gathers.
  EXPECT_EQ(core::gatherOf(game, 3), &game.gathers[0]);
  EXPECT_EQ(core::gatherOf(view, 4), nullptr);
  EXPECT_EQ(core::gatherOf(view, -2), nullptr);
}

TEST(BuildingAuto, HasAutoLooksAtTheChosenRecipes) {
  core::Building workshop = makeBuilding(1, core::Kind::bakery);
  workshop.autoRecipes = {4, 11};
  EXPECT_TRUE(workshop.hasAuto(4));
  EXPECT_TRUE(workshop.hasAuto(11));
  EXPECT_FALSE(workshop.hasAuto(5));
  EXPECT_FALSE(workshop.hasAuto(-1));
  // Without chosen recipes even number 0 is not found; an empty list must not be read as recipe 0.
  EXPECT_FALSE(core::Building().hasAuto(0));
}

}  // namespace
