/*
 * Tests the commands that give villagers jobs and workplaces. A workplace is a link with two ends,
 * the building's worker and the villager's work, where 0 means none; assign, train and hire have
 * to change both ends together, and many tests read both. hire trains first if the job differs and
 * then assigns, takeOffer leads to either hiring or training, and hireCandidate, jobOffers and
 * hireCost answer questions beforehand. For refused commands, the state is copied first and
 * compared afterwards as save text, so a partial change shows up even in fields the test does not
 * name.
 */
#include "core/economy/hiring.h"

#include <gtest/gtest.h>

#include "core/island/builders.h"
#include "core/economy/economy.h"
#include "core/save/savetext.h"

namespace core {
namespace {

constexpr double kNow = 1'700'000'000.0;

// Ids count up from nextVillagerId, so people added one after another have consecutive ids. The
// reference points into game.villagers; keep the id instead when more people will be added.
Villager& addPerson(Game& game, Job job, int level = 1) {
  Villager villager;
  villager.id = game.nextVillagerId++;
  villager.name = "V";
  villager.name += std::to_string(villager.id);
  villager.job = job;
  villager.level = level;
  villager.autoWork = 1;
  game.villagers.push_back(villager);
  return game.villagers.back();
}

Game village() {
  Game game;
  // train and hire take no time argument, so their costs are booked at this clock. Leaving it
  // unset would put them in another hour than the one the tests sum up.
  game.lastTick = kNow;
  game.coins = 1000;
  return game;
}

// A failed command must leave the whole state as it was: compare save texts.
void expectUnchanged(const Game& before, const Game& after, const char* why) {
  // Compares what the save text contains; a field that encode does not write would not be noticed
  // here.
  EXPECT_EQ(encode(before, true), encode(after, true)) << why;
}

// ---- Auto work ----

TEST(HiringAutoJob, OnlyOutdoorJobsFindWorkThemselves) {
  // Walks through raw numbers instead of a list of names, so a job added later is expected to find
  // no work by itself until it is named below.
  for (int value = 0; value < 40; ++value) {
    const Job job = static_cast<Job>(value);
    const bool expected = job == Job::farmer || job == Job::hunter || job == Job::feller ||
                          job == Job::quarrier || job == Job::forager;
    EXPECT_EQ(autoJob(job), expected) << value;
  }
}

TEST(HiringAutoWork, SwitchingOffStopsTheRunningJob) {
  Game game = village();
  const int id = addPerson(game, Job::feller).id;
  Gather job;
  job.villagerId = id;
  // Waiting is the phase in which nothing is carried yet, so there is no step to finish: the job
  // is marked as stopping and also turned homeward in the same call.
  job.phase = GatherPhase::Waiting;
  game.gathers.push_back(job);

  EXPECT_EQ(setAutoWork(game, id, false, kNow), Result::ok);
  EXPECT_EQ(game.villagers[0].autoWork, 0);
  EXPECT_EQ(game.gathers[0].stopping, 1);
  EXPECT_EQ(game.gathers[0].phase, GatherPhase::ToHome) << "waiting empty-handed: turns home at once";

  EXPECT_EQ(setAutoWork(game, id, true, kNow), Result::ok);
  EXPECT_EQ(game.villagers[0].autoWork, 1);
}

TEST(HiringAutoWork, UnknownAndChildrenAreInvalid) {
  Game game = village();
  Villager& child = addPerson(game, Job::none);
  child.child = 1;
  // Copied after the child flag is set, so the comparison sees nothing but the effect of the two
  // refused calls.
  const Game before = game;
  EXPECT_EQ(setAutoWork(game, child.id, false, kNow), Result::invalid);
  EXPECT_EQ(setAutoWork(game, 99, false, kNow), Result::invalid);
  expectUnchanged(before, game, "refused switch");
}

// ---- Assigning ----

TEST(HiringAssign, MovesTheWorkerAndReleasesBothSides) {
  Game game = village();
  const int bakeryA = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int bakeryB = addBuilding(game, Kind::bakery, 10, 5)->id;
  const int first = addPerson(game, Job::baker).id;
  const int second = addPerson(game, Job::baker).id;

  // ASSERT, because the steps that follow build on this link and would say little without it.
  ASSERT_EQ(assign(game, first, bakeryA), Result::ok);
  EXPECT_EQ(game.building(bakeryA)->worker, first);
  EXPECT_EQ(game.villager(first)->work, bakeryA);

  // The second baker takes over bakery A: the first loses his workplace.
  ASSERT_EQ(assign(game, second, bakeryA), Result::ok);
  EXPECT_EQ(game.villager(first)->work, 0);
  EXPECT_EQ(game.building(bakeryA)->worker, second);

  // Moving to bakery B empties bakery A.
  ASSERT_EQ(assign(game, second, bakeryB), Result::ok);
  EXPECT_EQ(game.building(bakeryA)->worker, 0);
  EXPECT_EQ(game.building(bakeryB)->worker, second);

  // Building 0 releases and always succeeds for an adult.
  EXPECT_EQ(assign(game, second, 0), Result::ok);
  EXPECT_EQ(game.building(bakeryB)->worker, 0);
  EXPECT_EQ(game.villager(second)->work, 0);
  // Releasing someone who has no workplace is no error, so callers need not check first.
  EXPECT_EQ(assign(game, second, 0), Result::ok);
}

TEST(HiringAssign, RefusesWrongJobsAndUnknownIds) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int fieldId = addBuilding(game, Kind::field, 10, 5)->id;
  const int farmer = addPerson(game, Job::farmer).id;
  const int nobody = addPerson(game, Job::none).id;
  // The child has the matching job on purpose: being a child is then the one reason left for
  // refusing the bakery.
  Villager& child = addPerson(game, Job::baker);
  child.child = 1;
  const int childId = child.id;
  const Game before = game;
  struct Case {
    int villager, building;
    const char* why;
  };
  const Case cases[] = {
      {farmer, bakery, "a farmer is no baker"},
      {nobody, fieldId, "a field has no job, even for someone without one"},
      {childId, bakery, "children do not work"},
      {99, bakery, "unknown villager"},
      {farmer, 99, "unknown building"},
      {childId, 0, "a child cannot even be released"},
  };
  for (const Case& c : cases) EXPECT_EQ(assign(game, c.villager, c.building), Result::invalid) << c.why;
  expectUnchanged(before, game, "refused assignments");
}

// ---- Choosing a villager ----

TEST(HiringCandidate, RanksJobThenNoJobThenOthersThenFarmers) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  EXPECT_EQ(hireCandidate(game, bakery), 0) << "no villagers";

  // Level 9 on purpose: the kind of job is ranked before the level, so the level-1 mason added
  // next still beats this farmer.
  const int farmer = addPerson(game, Job::farmer, 9).id;
  EXPECT_EQ(hireCandidate(game, bakery), farmer) << "a farmer when there is nobody else";
  const int mason = addPerson(game, Job::mason, 1).id;
  EXPECT_EQ(hireCandidate(game, bakery), mason) << "another job beats a farmer";
  const int jobless = addPerson(game, Job::none, 1).id;
  EXPECT_EQ(hireCandidate(game, bakery), jobless) << "no job beats another job";
  const int bakerLow = addPerson(game, Job::baker, 3).id;
  const int bakerHigh = addPerson(game, Job::baker, 5).id;
  addPerson(game, Job::baker, 5);  // same level, later in the list
  // On equal levels the one stored first wins, so the third baker is not chosen although his level
  // is 5 too.
  EXPECT_EQ(hireCandidate(game, bakery), bakerHigh) << "the level-5 baker over the level-3 one";
  // No building 77 exists; any work other than 0 counts as having a workplace. The next choice is
  // the third baker, whose id directly follows bakerHigh.
  game.villager(bakerHigh)->work = 77;
  EXPECT_EQ(hireCandidate(game, bakery), bakerHigh + 1) << "only villagers without a workplace";
  // The last in the list is that third baker. With him a child and bakerHigh busy, the level-3
  // baker is the best one left.
  game.villagers.back().child = 1;
  EXPECT_EQ(hireCandidate(game, bakery), bakerLow) << "children are never picked";

  const int fieldId = addBuilding(game, Kind::field, 20, 20)->id;
  EXPECT_EQ(hireCandidate(game, fieldId), 0) << "a kind without a job";
  EXPECT_EQ(hireCandidate(game, 99), 0);
}

TEST(HiringHolders, CountsAdultsOnly) {
  Game game = village();
  addPerson(game, Job::forager);
  addPerson(game, Job::forager);
  // The job alone would make three foragers; the flag takes this one out of the count.
  addPerson(game, Job::forager).child = 1;
  addPerson(game, Job::baker);
  EXPECT_EQ(jobHolders(game, Job::forager), 2);
  EXPECT_EQ(jobHolders(game, Job::baker), 1);
  EXPECT_EQ(jobHolders(game, Job::mason), 0);
}

// ---- Job list ----

TEST(HiringOffers, FarmerSeesVacantWorkshopsThenOutdoorJobs) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int sawmill = addBuilding(game, Kind::sawmill, 10, 5)->id;
  addBuilding(game, Kind::bakery, 15, 5);  // a second bakery is not listed again
  addBuilding(game, Kind::field, 20, 20);
  Building* busy = addBuilding(game, Kind::mason, 25, 5);  // staffed: not offered
  // No villager 50 exists, a worker other than 0 is enough to make the place taken. The pointer is
  // used before the next addBuilding is called.
  busy->worker = 50;
  addBuilding(game, Kind::dairy, 30, 5)->buildEnd = kNow + 100;  // under construction: not offered
  const int farmer = addPerson(game, Job::farmer).id;

  // Vacant workshops come first, in the order they were built and once per job, then the outdoor
  // jobs with building 0. The farmer's own job is missing although a field stands.
  const std::vector<JobOffer> offers = jobOffers(game, farmer, 20, false);
  // Training costs from the job table: baker 120, sawyer 60, feller 50,
  // quarrier 60, forager 40, hunter 90.
  struct Expected {
    Job job;
    int building, cost;
  };
  const Expected expected[] = {
      {Job::baker, bakery, 120},  {Job::woodcutter, sawmill, 60}, {Job::feller, 0, 50},
      {Job::quarrier, 0, 60},     {Job::forager, 0, 40},          {Job::hunter, 0, 90},
  };
  ASSERT_EQ(offers.size(), std::size(expected));
  for (size_t index = 0; index < offers.size(); ++index) {
    EXPECT_EQ(offers[index].job, expected[index].job) << index;
    EXPECT_EQ(offers[index].building, expected[index].building) << index;
    EXPECT_EQ(offers[index].cost, expected[index].cost) << index;
    EXPECT_EQ(offers[index].open, 1) << index;
  }
  // The maximum cuts the finished list from 6 offers to 2; 0 and negative values have to give an
  // empty list, not wrap to a huge size.
  EXPECT_EQ(jobOffers(game, farmer, 2, false).size(), 2u) << "cut to the maximum";
  EXPECT_TRUE(jobOffers(game, farmer, 0, false).empty());
  EXPECT_TRUE(jobOffers(game, farmer, -3, false).empty()) << "a negative maximum lists nothing";
}

TEST(HiringOffers, OwnJobIsFreeAndFarmerNeedsAField) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int baker = addPerson(game, Job::baker).id;
  std::vector<JobOffer> offers = jobOffers(game, baker, 30, false);
  ASSERT_FALSE(offers.empty());
  EXPECT_EQ(offers[0].job, Job::baker);
  EXPECT_EQ(offers[0].building, bakery);
  EXPECT_EQ(offers[0].cost, 0) << "his own job costs nothing";
  for (const JobOffer& offer : offers) EXPECT_NE(offer.job, Job::farmer) << "no field, no farmer";

  // With true, the jobs that are not available now are appended as well, marked open = 0 but still
  // with their cost.
  offers = jobOffers(game, baker, 30, true);
  // Jobs 1..23 except his own, each once; none and harbour never.
  ASSERT_EQ(offers.size(), 23u);
  bool farmerClosed = false;
  for (const JobOffer& offer : offers) {
    EXPECT_NE(offer.job, Job::none);
    EXPECT_NE(offer.job, Job::harbor);
    if (offer.job == Job::farmer) farmerClosed = offer.open == 0 && offer.cost == 40;
  }
  EXPECT_TRUE(farmerClosed) << "the farmer stands among the closed entries";
  // The order behind the indices: entry 0 is his own job at the vacant bakery, 1 to 4 are feller,
  // quarrier, forager and hunter, and the closed jobs start at 5. That makes 1 + 4 + 18 = 23.
  EXPECT_EQ(offers[0].job, Job::baker);
  EXPECT_EQ(offers[1].job, Job::feller) << "outdoor jobs follow in their own order";
  EXPECT_EQ(offers[5].job, Job::farmer) << "then the closed jobs in ascending order";
  EXPECT_EQ(offers[6].job, Job::herder);
  EXPECT_EQ(offers[6].open, 0);

  addPerson(game, Job::none).child = 1;
  EXPECT_TRUE(jobOffers(game, game.villagers.back().id, 30, true).empty()) << "children get no list";
  EXPECT_TRUE(jobOffers(game, 99, 30, true).empty());
}

// ---- Training ----

TEST(HiringTrain, RetrainingAHerderAsBaker) {
  Game game = village();
  const int barn = addBuilding(game, Kind::cowbarn, 5, 5)->id;
  Villager& herder = addPerson(game, Job::herder, 7);
  // Level, xp and autoWork all start away from their values after training, so each of the resets
  // checked below is really visible.
  herder.xp = 13;
  herder.autoWork = 0;
  const int id = herder.id;
  ASSERT_EQ(assign(game, id, barn), Result::ok);
  Gather running;
  running.villagerId = id;
  game.gathers.push_back(running);

  ASSERT_EQ(train(game, id, Job::baker), Result::ok);
  // Looked up again by id, and the barn's worker is checked too: a new job must also clear the old
  // building's end of the link.
  const Villager& baker = *game.villager(id);
  EXPECT_EQ(game.coins, 1000 - 120) << "a baker's training costs 120";
  EXPECT_EQ(baker.job, Job::baker);
  EXPECT_EQ(baker.level, 1);
  EXPECT_EQ(baker.xp, 0);
  EXPECT_EQ(baker.work, 0);
  EXPECT_EQ(baker.autoWork, 1);
  EXPECT_EQ(game.building(barn)->worker, 0);
  EXPECT_EQ(game.gathers[0].stopping, 1) << "his running job ends after its step";
  // The cost must reach the book as well as the purse. It was booked at lastTick, which village
  // set to kNow, so one hour is a wide enough window.
  const EcoTotals book = ecoSum(game, kNow, 1);
  EXPECT_EQ(book.spending[static_cast<int>(EcoCat::Villagers)], 120);
}

TEST(HiringTrain, AVillagerWithoutAJobKeepsHisLevel) {
  Game game = village();
  Villager& jobless = addPerson(game, Job::none, 4);
  jobless.xp = 9;
  const int id = jobless.id;
  // The herder fell back to level 1 and xp 0, but here there is no former job to lose, so level 4
  // and xp 9 remain. A forager costs 40, hence 960.
  ASSERT_EQ(train(game, id, Job::forager), Result::ok);
  EXPECT_EQ(game.villager(id)->level, 4);
  EXPECT_EQ(game.villager(id)->xp, 9);
  EXPECT_EQ(game.coins, 960);
}

TEST(HiringTrain, RefusalsCostNothing) {
  Game game = village();
  const int baker = addPerson(game, Job::baker).id;
  Villager& child = addPerson(game, Job::none);
  child.child = 1;
  const int childId = child.id;
  const Game before = game;
  EXPECT_EQ(train(game, baker, Job::baker), Result::invalid) << "his own job";
  EXPECT_EQ(train(game, baker, Job::none), Result::invalid);
  EXPECT_EQ(train(game, baker, Job::harbor), Result::invalid);
  EXPECT_EQ(train(game, baker, static_cast<Job>(200)), Result::invalid) << "no such job";
  EXPECT_EQ(train(game, childId, Job::baker), Result::invalid);
  EXPECT_EQ(train(game, 99, Job::mason), Result::invalid);
  game.coins = 119;
  // A second copy, taken with the lower purse, so that the comparison isolates the refusals made
  // while short of coins.
  Game poor = game;
  EXPECT_EQ(train(game, childId + 0, Job::cook), Result::invalid);
  EXPECT_EQ(train(game, baker, Job::weaver), Result::no_coins) << "a weaver costs 180";
  expectUnchanged(poor, game, "short of coins");
  // With the coins put back, the state must equal the first copy again, which covers all the
  // refused calls of this test at once.
  game.coins = before.coins;
  expectUnchanged(before, game, "refused training");
}

TEST(HiringTrain, FillsVacanciesAlsoUnderConstruction) {
  Game game = village();
  const int sawmill = addBuilding(game, Kind::sawmill, 5, 5)->id;
  game.building(sawmill)->buildEnd = kNow + 500;
  const int other = addPerson(game, Job::woodcutter).id;  // idle sawyer, stored first
  const int trainee = addPerson(game, Job::none).id;
  game.villager(other)->work = 0;
  // Training ends by filling vacancies from the whole list, not just with the trainee. The idle
  // sawyer stored before him gets the sawmill, even though it is still being built, and the
  // trainee stays without a workplace.
  ASSERT_EQ(train(game, trainee, Job::woodcutter), Result::ok);
  EXPECT_EQ(game.building(sawmill)->worker, other) << "the first idle sawyer in the list";
  EXPECT_EQ(game.villager(other)->work, sawmill);
  EXPECT_EQ(game.villager(trainee)->work, 0);
}

// ---- Hiring ----

TEST(HiringHire, TrainsThenAssigns) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int mason = addPerson(game, Job::mason, 3).id;
  EXPECT_EQ(hireCost(game, mason, bakery), 120);
  // The order inside matters: assign refuses a villager with the wrong job, so the mason must
  // become a baker before he can take the bakery. He pays 120 once, and 1000 - 120 = 880.
  ASSERT_EQ(hire(game, bakery, mason), Result::ok);
  EXPECT_EQ(game.villager(mason)->job, Job::baker);
  EXPECT_EQ(game.villager(mason)->work, bakery);
  EXPECT_EQ(game.building(bakery)->worker, mason);
  EXPECT_EQ(game.coins, 880);
  EXPECT_EQ(hireCost(game, mason, bakery), 0) << "now his own job";

  // A second baker is hired without training and replaces the first.
  const int second = addPerson(game, Job::baker).id;
  // The bakery is already staffed. Hiring still succeeds, costs nothing for a trained baker, and
  // sends the mason's work back to 0.
  ASSERT_EQ(hire(game, bakery, second), Result::ok);
  EXPECT_EQ(game.coins, 880);
  EXPECT_EQ(game.villager(mason)->work, 0);
}

TEST(HiringHire, UnderConstructionIsNotOfferedButCanBeHiredFor) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  game.building(bakery)->buildEnd = kNow + 300;
  const int baker = addPerson(game, Job::baker).id;
  // The list and the command follow different rules: a building with buildEnd ahead is left out of
  // the offers, yet hire accepts it.
  for (const JobOffer& offer : jobOffers(game, baker, 30, false)) EXPECT_NE(offer.building, bakery);
  EXPECT_EQ(hire(game, bakery, baker), Result::ok);
  EXPECT_EQ(game.building(bakery)->worker, baker);
}

TEST(HiringHire, RefusalsLeaveTheGameUnchanged) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int fieldId = addBuilding(game, Kind::field, 10, 10)->id;
  const int harbour = addBuilding(game, Kind::harbor, 20, 20)->id;
  const int mason = addPerson(game, Job::mason).id;
  Villager& child = addPerson(game, Job::baker);
  child.child = 1;
  const int childId = child.id;
  // Too little for the 120 of a baker. The refusal has to come before anything is changed, so the
  // mason must neither lose his job nor any of the 50 coins.
  game.coins = 50;
  const Game before = game;
  EXPECT_EQ(hire(game, bakery, mason), Result::no_coins) << "training a baker costs 120";
  EXPECT_EQ(hire(game, fieldId, mason), Result::invalid);
  EXPECT_EQ(hire(game, harbour, mason), Result::invalid) << "harbour masters are not hired here";
  EXPECT_EQ(hire(game, bakery, childId), Result::invalid);
  EXPECT_EQ(hire(game, 99, mason), Result::invalid);
  EXPECT_EQ(hire(game, bakery, 99), Result::invalid);
  expectUnchanged(before, game, "refused hiring");
  // Unknown ids give 0, the same as a villager who needs no training, so a cost of 0 alone does
  // not mean that hire will succeed.
  EXPECT_EQ(hireCost(game, 99, bakery), 0);
  EXPECT_EQ(hireCost(game, mason, 99), 0);
}

TEST(HiringOffers, TakingAnOfferHiresOrTrains) {
  Game game = village();
  const int bakery = addBuilding(game, Kind::bakery, 5, 5)->id;
  const int id = addPerson(game, Job::none).id;
  // The list is made once and both offers are taken from it, the second after the first has
  // already changed the game.
  const std::vector<JobOffer> offers = jobOffers(game, id, 10, false);
  ASSERT_GE(offers.size(), 2u);
  ASSERT_EQ(offers[0].building, bakery);
  ASSERT_EQ(takeOffer(game, id, offers[0]), Result::ok);
  EXPECT_EQ(game.villager(id)->work, bakery);
  EXPECT_EQ(game.coins, 880);
  ASSERT_EQ(offers[1].job, Job::feller);
  // The feller's offer has building 0, so it only trains. That ends his work at the bakery on both
  // sides and costs 50: 880 - 50 = 830.
  ASSERT_EQ(takeOffer(game, id, offers[1]), Result::ok);
  EXPECT_EQ(game.villager(id)->job, Job::feller);
  EXPECT_EQ(game.villager(id)->work, 0);
  EXPECT_EQ(game.building(bakery)->worker, 0);
  EXPECT_EQ(game.coins, 830);
}

}  // namespace
}  // namespace core
