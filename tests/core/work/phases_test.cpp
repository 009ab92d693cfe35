/*
 * Drives gathering and carrying jobs through their phases by calling stepGathers with chosen clock
 * times, then reads the phase, leg times, stock and xp back from the Game. The tests build their
 * own islands with openIsland, addWorker and addNature, and start a job either through startGather
 * or by pushing a hand-made Gather in the middle of a phase. Time comes only from the argument, so
 * a test can stop just before a leg ends, exactly on its end, or long after it. A step must be
 * dated from the moment the previous one ended, not from the call that noticed it, and many
 * expectations rest on that. stepGathers leaves a walker who has reached home in the list;
 * removeArrivedGathers, called after it, takes him out.
 */
#include "core/work/phases.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/work/gatherjobs.h"
#include "core/island/queries.h"
#include "core/save/savetext.h"
#include "tests/core/work/work_morning.h"

namespace core {
namespace {

using worktest::kDay;
using worktest::kMorning;
using worktest::only;

// The night lasts from kNight to kNextMorning, 120 s for eight hours on the clock, so 15 s make an
// hour and 2.5 s make ten minutes.
constexpr double kNight = kDay + kDayPart;       // 22:00
constexpr double kNextMorning = kDay + kGameDay;  // 06:00 of the next day

// Holds the buildings by id rather than by pointer, so the values stay good when the island is
// returned by value or its Game is copied.
struct Island {
  Game game;
  int home = 0;
  int store = 0;
};

// Grass everywhere and open zones leave only the two buildings in a walker's way. There are no
// villagers and no nature yet, so a job finds just what the test adds.
Island openIsland() {
  Island island;
  Game& game = island.game;
  game.lastTick = kMorning;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  island.store = addBuilding(game, Kind::warehouse, 30, 30)->id;
  island.home = addBuilding(game, Kind::cottage, 10, 10)->id;
  return island;
}

// Needs an island from openIsland, since the worker's home is taken from it. The first worker gets
// id 1 and so the name V1, which the event text below relies on. Returns the id because a later
// push_back may move the villagers in memory.
int addWorker(Island& island, Job job, int level = 1) {
  Villager villager;
  villager.id = island.game.nextVillagerId++;
  villager.name = "V";
  villager.name += std::to_string(villager.id);
  villager.job = job;
  villager.level = level;
  villager.home = island.home;
  villager.autoWork = 1;
  island.game.villagers.push_back(villager);
  return villager.id;
}

// Does not check whether the cell is taken or blocked. Some tests clear the list and call this
// again to change what stands on a target while the worker is still walking.
void addNature(Game& game, NatureKind kind, int x, int y) {
  Nature object;
  object.x = x;
  object.y = y;
  object.kind = kind;
  game.nature.push_back(object);
}

// ---- A tree from the first step to the store ----

TEST(PhasesGathering, FellerTakesAPineThroughEveryPhase) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  addNature(game, NatureKind::pine, 16, 14);
  ASSERT_EQ(startGather(game, feller, 16, 14, kMorning, nullptr), Result::ok);
  const double arrival = only(game).legEnd;
  ASSERT_GT(arrival, kMorning);

  // A phase changes exactly at its end time, so tests look 0.01 s before it and then on it.
  // EXPECT_DOUBLE_EQ allows four ulps, about a microsecond at clock times near 1.7e9, so 0.01 s is
  // far outside the rounding.
  stepGathers(game, arrival - 0.01);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget) << "still walking";

  stepGathers(game, arrival);
  {
    // Pine: 4 hits, 3 wood. A level-1 specialist strikes once less, every 0.7 s.
    const Gather& job = only(game);
    EXPECT_EQ(job.phase, GatherPhase::Working);
    EXPECT_EQ(job.hits, 3);
    EXPECT_DOUBLE_EQ(job.workStart, arrival + 0.35);
    EXPECT_DOUBLE_EQ(job.hitSeconds, 0.7);
    // The first blow falls 0.35 s after arrival and the good comes loose with the last one. Three
    // blows have two gaps between them, 2 x 0.7 = 1.4 s, so the yield comes 1.75 s after arrival,
    // and the pine's 1.6 s of falling ends the work at 3.35 s.
    EXPECT_DOUBLE_EQ(job.yieldAt, arrival + 0.35 + 1.4);
    EXPECT_DOUBLE_EQ(job.workEnd, job.yieldAt + 1.6);
    EXPECT_EQ(job.yieldCount, 4) << "3 + 1 for the specialist + 0 carrying";
    EXPECT_TRUE(job.route.empty());
  }

  // Taken before stepping, because the step that ends the work goes on to set up the next leg in
  // the same job.
  const double felled = only(game).workEnd;
  stepGathers(game, felled - 0.01);
  EXPECT_EQ(only(game).phase, GatherPhase::Working);
  EXPECT_EQ(game.nature.size(), 1u);
  stepGathers(game, felled);
  {
    const Gather& job = only(game);
    EXPECT_EQ(job.phase, GatherPhase::ToStore);
    EXPECT_TRUE(game.nature.empty()) << "the pine is used up";
    EXPECT_EQ(job.carryItem, Item::wood);
    EXPECT_EQ(job.carryCount, 4) << "no Loot skill: no bonus units";
    // Minus one stands for no target: the tree is gone, and the next one is chosen only after the
    // delivery.
    EXPECT_EQ(job.targetX, -1);
    EXPECT_DOUBLE_EQ(job.legStart, felled) << "the walk starts when the work ended";
    EXPECT_EQ(game.xp, 2) << "3 hits / 3 + 1";
  }
  EXPECT_EQ(game.villager(feller)->xp, 2) << "a specialist learns twice as fast";

  const double stored = only(game).legEnd;
  // One call does both things due at this moment: it stores the wood and looks for another tree.
  // As none is left, the wait is also dated from the delivery and ends 5 s after it.
  stepGathers(game, stored);
  const Gather& job = only(game);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::wood)], 4);
  EXPECT_EQ(job.trips, 1);
  EXPECT_EQ(job.lastTrip, 4);
  EXPECT_EQ(job.carryCount, 0);
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Deliveries)], 1);
  ASSERT_FALSE(game.events.empty());
  EXPECT_EQ(game.events.back().key, "ev.stored");
  // The arguments are joined by the character 0x1F. The literal is split after the first one
  // because a hex escape takes in all hex digits that follow, so an unsplit "\x1F4" would be read
  // as one escape. The second needs no split, since i is not a hex digit.
  EXPECT_EQ(game.events.back().args, "V1\x1F" "4\x1Fi:wood");
  EXPECT_EQ(job.phase, GatherPhase::Waiting) << "no tree left";
  EXPECT_EQ(job.waitReason, static_cast<uint8_t>(Result::nothing));
  EXPECT_DOUBLE_EQ(job.waitUntil, stored + 5);
}

TEST(PhasesGathering, WorkTimesByLevelSkillAndKind) {
  // The first four fields set up the case and the next four are the expected results. The carrying
  // level adds one unit per level to the yield, as in the pine row with 3 + 2 = 5.
  struct Case {
    NatureKind kind;
    Job job;
    int level;
    uint8_t carrying;
    int hits;
    double hitSeconds;
    double afterYield;
    int yieldCount;
    const char* why;
  };
  const Case cases[] = {
      {NatureKind::pine, Job::feller, 1, 0, 3, 0.7, 1.6, 4, "specialist: one hit less, 0.7 s"},
      {NatureKind::pine, Job::quarrier, 11, 2, 4, 0.9 / 1.56, 1.6, 5,
       "non-specialist at level 11: F = 1.56; 3 + 2 carrying"},
      {NatureKind::mushrooms, Job::forager, 1, 0, 2, 0.7, 0.8, 3, "two hits never drop below two"},
      {NatureKind::stone, Job::quarrier, 1, 1, 3, 0.7, 0.8, 5, "rocks settle in 0.8 s"},
  };
  // A fresh island per case keeps jobs, trees and worker ids of one case out of the next.
  for (const Case& c : cases) {
    Island island = openIsland();
    Game& game = island.game;
    const int worker = addWorker(island, c.job, c.level);
    game.villager(worker)->skills[static_cast<int>(Skill::Carrying)] = c.carrying;
    addNature(game, c.kind, 14, 14);
    ASSERT_EQ(startGather(game, worker, 14, 14, kMorning, nullptr), Result::ok) << c.why;
    const double arrival = only(game).legEnd;
    stepGathers(game, arrival);
    const Gather& job = only(game);
    EXPECT_EQ(job.hits, c.hits) << c.why;
    EXPECT_NEAR(job.hitSeconds, c.hitSeconds, 1e-6) << c.why;
    // One gap fewer than there are hits. For the level-11 quarrier that is 0.35 + 3 x 0.9 / 1.56,
    // about 2.08 s after arrival; for the mushrooms it is 0.35 + 0.7 = 1.05 s.
    EXPECT_NEAR(job.yieldAt, arrival + 0.35 + (c.hits - 1) * c.hitSeconds, 1e-6) << c.why;
    EXPECT_NEAR(job.workEnd - job.yieldAt, c.afterYield, 1e-6) << c.why;  // one ulp at 1.7e9 is 2.4e-7
    EXPECT_EQ(job.yieldCount, c.yieldCount) << c.why;
  }
}

TEST(PhasesGathering, AFelledTargetSendsHimToTheNextOfTheGroupOrToWait) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  addNature(game, NatureKind::pine, 16, 14);
  ASSERT_EQ(startGather(game, feller, 16, 14, kMorning, nullptr), Result::ok);
  const double arrival = only(game).legEnd;
  // The worker does not notice the loss on the way; the target is looked up again when he arrives.
  game.nature.clear();  // somebody else felled it
  addNature(game, NatureKind::oak, 20, 20);
  stepGathers(game, arrival);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget);
  EXPECT_EQ(only(game).targetX, 20) << "no pine left: an oak of the same group";
  // The new walk starts at the moment of arrival, so finding the target gone costs no waiting time
  // as long as another tree of the group stands.
  EXPECT_DOUBLE_EQ(only(game).legStart, arrival);

  const double second = only(game).legEnd;
  game.nature.clear();
  stepGathers(game, second);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_DOUBLE_EQ(only(game).waitUntil, second + 5);
}

// ---- Catching up ----

TEST(PhasesCatchUp, OneLateCallMakesTheSameTripsAsManySmallOnes) {
  Island island = openIsland();
  Game& fine = island.game;
  const int feller = addWorker(island, Job::feller);
  addNature(fine, NatureKind::pine, 16, 14);
  addNature(fine, NatureKind::pine, 18, 14);
  addNature(fine, NatureKind::birch, 17, 17);
  ASSERT_EQ(startGather(fine, feller, 16, 14, kMorning, nullptr), Result::ok);
  // Copied after startGather, so both games hold the same job with the same route and differ only
  // in how often they are stepped.
  Game coarse = fine;

  // The single late call has to stay under the limit of 64 moves per job. Three trips of three
  // phases are 9 moves, and waits of 5 s can add at most 30 in 150 s. A much longer span would
  // make the two games differ for that reason alone.
  const double until = kMorning + 150;
  for (double now = kMorning; now <= until; now += 0.25) stepGathers(fine, now);
  // Makes sure that both games were last stepped at the same time, whatever the loop's last value
  // was.
  stepGathers(fine, until);
  stepGathers(coarse, until);

  EXPECT_EQ(coarse.inventory[static_cast<int>(Item::wood)], 8) << "two pines of 3 + 1";
  EXPECT_EQ(coarse.inventory[static_cast<int>(Item::birchlog)], 3) << "a birch of 2 + 1";
  EXPECT_EQ(only(coarse).trips, 3);
  // Compares all that the save text holds, so a leg or wait that is dated from the call time shows
  // up even when the stock and trips agree.
  EXPECT_EQ(encode(fine, true), encode(coarse, true)) << "every leg lies where it would have lain";
}

TEST(PhasesCatchUp, AJobMakesAtMost64MovesPerCall) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  Gather job;
  job.villagerId = feller;
  job.natureKind = NatureKind::pine;
  // An empty leg that is already over leaves waitUntil as the only thing that decides when the job
  // moves.
  job.legStart = job.legEnd = kMorning - 1;
  job.phase = GatherPhase::Waiting;
  job.waitUntil = kMorning;
  game.gathers.push_back(job);
  stepGathers(game, kMorning + 600);  // ten minutes late, nothing to fell
  // Each renewed wait counts as one move. The waits that end at +0, +5 and so on up to +315 use up
  // all 64, which leaves the job waiting until +320.
  EXPECT_DOUBLE_EQ(only(game).waitUntil, kMorning + 64 * 5);
  stepGathers(game, kMorning + 600);
  // From +320 to +600 there are 57 wait ends, the one exactly on the call time included, so this
  // call stays below the limit and stops at +605.
  EXPECT_DOUBLE_EQ(only(game).waitUntil, kMorning + 605) << "the next call catches up the rest";
}

// ---- Storage ----

TEST(PhasesStorage, AFullStoreMakesHimWaitInFiveSecondSteps) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  const int capacity = game.storageCap();
  // The capacity is shared by all goods: stone fills it up to two places, so a load of four wood
  // does not fit.
  game.inventory[static_cast<int>(Item::stone)] = capacity - 2;
  Gather job;
  job.villagerId = feller;
  job.natureKind = NatureKind::pine;
  job.phase = GatherPhase::ToStore;
  job.carryItem = Item::wood;
  job.carryCount = 4;
  job.legStart = kMorning - 10;
  job.legEnd = kMorning;
  // A spot close to the warehouse, which stands at (30, 30). The leg is written by hand, so no
  // route is planned for it.
  job.legToX = 31;
  job.legToZ = 33;
  game.gathers.push_back(job);

  stepGathers(game, kMorning + 12);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_EQ(only(game).waitReason, static_cast<uint8_t>(Result::storage_full));
  // The call at +12 makes up for the tries that fell due before it. The next one is counted from
  // +10, not from the call, and so comes at +15.
  EXPECT_DOUBLE_EQ(only(game).waitUntil, kMorning + 15) << "tried at +0, +5, +10";
  EXPECT_EQ(only(game).carryCount, 4) << "a gatherer stores all or nothing";

  game.inventory[static_cast<int>(Item::stone)] = 0;
  stepGathers(game, kMorning + 15);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::wood)], 4);
  EXPECT_EQ(only(game).carryCount, 0);
}

TEST(PhasesCarrying, StoresWhatFitsThenTheRestAndGoesHome) {
  Island island = openIsland();
  Game& game = island.game;
  const int baker = addWorker(island, Job::baker);
  const int capacity = game.storageCap();
  game.inventory[static_cast<int>(Item::stone)] = capacity - 3;
  Gather job;
  job.villagerId = baker;
  job.phase = GatherPhase::ToStore;
  job.carryItem = Item::bread;
  job.carryCount = 5;
  // A job number marks this as an errand with finished goods, not a gathering trip. It is stored
  // in parts where a gatherer's load is not, and it ends at home instead of at another tree.
  // Nothing with the number 99 is set up here.
  job.carryJob = 99;
  job.legStart = kMorning - 10;
  job.legEnd = kMorning;
  job.legToX = 31;
  job.legToZ = 33;
  game.gathers.push_back(job);
  // Read from the item table, so the test checks xp per stored unit and still holds if the value
  // for bread changes.
  const int breadXp = item(Item::bread)->xp;

  stepGathers(game, kMorning + 1);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::bread)], 3) << "three fit";
  EXPECT_EQ(only(game).carryCount, 2);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_EQ(game.xp, 3 * breadXp);

  game.inventory[static_cast<int>(Item::stone)] = 0;
  stepGathers(game, kMorning + 5);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::bread)], 5);
  EXPECT_EQ(only(game).trips, 1);
  // The trip is counted once, when the hands are empty, while lastTrip holds only the last part: 2
  // of the 5 loaves.
  EXPECT_EQ(only(game).lastTrip, 2);
  EXPECT_EQ(only(game).phase, GatherPhase::ToHome);
  EXPECT_DOUBLE_EQ(only(game).legStart, kMorning + 5);
  EXPECT_EQ(game.xp, 5 * breadXp);

  removeArrivedGathers(game, only(game).legEnd);
  EXPECT_TRUE(game.gathers.empty()) << "the errand ends at home";
}

// ---- Night ----

TEST(PhasesNight, ArrivingAtTheTreeAt2210SleepsUntil0600) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  addNature(game, NatureKind::pine, 16, 14);
  ASSERT_EQ(startGather(game, feller, 16, 14, kMorning, nullptr), Result::ok);
  // Move the walk so that it ends at 22:10 (2.5 s into the 120-s night).
  Gather& walking = only(game);
  // Moves the whole walk in time without changing its length. The route points carry their own
  // times and must move by the same amount as the leg.
  const double shift = kNight + 2.5 - walking.legEnd;
  walking.legStart += shift;
  walking.legEnd += shift;
  for (RoutePt& point : walking.route) point.t += shift;
  // Copied after the shift, so the two games differ only in the dayNight switch.
  Game daylong = game;
  daylong.dayNight = 0;

  // Called half a second after the arrival, so a sleep dated from the call instead of the arrival
  // would show.
  stepGathers(game, kNight + 3);
  {
    const Gather& job = only(game);
    EXPECT_EQ(job.phase, GatherPhase::Sleeping);
    EXPECT_DOUBLE_EQ(job.legStart, kNight + 2.5) << "falls asleep when he arrived";
    EXPECT_DOUBLE_EQ(job.waitUntil, kNextMorning);
    float doorX = 0, doorZ = 0;
    doorSpot(*game.building(island.home), 0.5f, 0.1f, &doorX, &doorZ);
    EXPECT_FLOAT_EQ(job.legToX, doorX) << "sleeps at his house's door";
    EXPECT_FLOAT_EQ(job.legToZ, doorZ);
  }
  stepGathers(game, kNextMorning - 1);
  EXPECT_EQ(only(game).phase, GatherPhase::Sleeping);
  stepGathers(game, kNextMorning);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget) << "wakes and walks back to the pine";
  EXPECT_DOUBLE_EQ(only(game).legStart, kNextMorning);
  EXPECT_EQ(only(game).targetX, 16);

  stepGathers(daylong, kNight + 3);
  EXPECT_EQ(only(daylong).phase, GatherPhase::Working) << "without day and night he works on";
}

TEST(PhasesNight, GoodsAreStoredBeforeSleepingAndWaitersSleepAtNightfall) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  // Close to the warehouse, so that the walk from the store ends while it is still night.
  addNature(game, NatureKind::pine, 28, 30);
  Gather carrier;
  carrier.villagerId = feller;
  carrier.natureKind = NatureKind::pine;
  carrier.phase = GatherPhase::ToStore;
  carrier.carryItem = Item::wood;
  carrier.carryCount = 3;
  carrier.legStart = kNight;
  carrier.legEnd = kNight + 10;
  carrier.legToX = 31;
  carrier.legToZ = 33;
  game.gathers.push_back(carrier);
  stepGathers(game, kNight + 10);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::wood)], 3) << "delivers first";
  // Night does not stop him at the store: he sets off for the pine at once, and whether to sleep
  // is decided when he gets there.
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget);
  stepGathers(game, only(game).legEnd);
  EXPECT_EQ(only(game).phase, GatherPhase::Sleeping) << "then sleeps on arriving at the tree";

  // Waiting through the evening: asleep at the start of the night.
  Island second = openIsland();
  const int waiter = addWorker(second, Job::feller);
  Gather job;
  job.villagerId = waiter;
  job.natureKind = NatureKind::pine;
  job.phase = GatherPhase::Waiting;
  job.legStart = job.legEnd = kNight - 20;
  // This wait ends 3 s before nightfall, and a further 5 s would run to 2 s after it. Sleep must
  // still be dated from nightfall itself, not from the end of that wait or from the call at +30.
  job.waitUntil = kNight - 3;
  second.game.gathers.push_back(job);
  stepGathers(second.game, kNight + 30);
  EXPECT_EQ(only(second.game).phase, GatherPhase::Sleeping);
  EXPECT_DOUBLE_EQ(only(second.game).legStart, kNight) << "waits of 5 s until 22:00, then sleeps";
  EXPECT_DOUBLE_EQ(only(second.game).waitUntil, kNextMorning);
}

TEST(PhasesNight, AfterWakingAJobThatWaitsStaysAwake) {
  // The sleep leg ended in the night; a job that goes on waiting after 06:00
  // must not count that as the end of its step and fall asleep again.
  struct Case {
    bool hunt;
    // Compared only for the gatherer; the hunter's 0 is not used.
    double waitUntil;
    const char* why;
  };
  const Case cases[] = {
      {false, kNextMorning + 5, "a gatherer with nothing to gather looks again every 5 s"},
      {true, 0, "a hunter with no animal about sets off to look for one"},
  };
  for (const Case& c : cases) {
    Island island = openIsland();
    Game& game = island.game;
    const int worker = addWorker(island, c.hunt ? Job::hunter : Job::feller);
    Gather job;
    job.villagerId = worker;
    job.natureKind = NatureKind::pine;
    job.hunt = c.hunt ? 1 : 0;
    job.phase = GatherPhase::Sleeping;
    job.legStart = kNight + 10;
    job.legEnd = kNight + 20;
    job.waitUntil = kNextMorning;
    game.gathers.push_back(job);
    // One second after waking, so the gatherer is still in his first wait, which ends at +5.
    stepGathers(game, kNextMorning + 1);
    EXPECT_NE(only(game).phase, GatherPhase::Sleeping) << c.why;
    // The old sleep leg ended in the night at +20. If legStart stayed there, the next step would
    // again be judged by a time in the night.
    EXPECT_GE(only(game).legStart, kNextMorning) << c.why;
    if (!c.hunt) {
      EXPECT_EQ(only(game).phase, GatherPhase::Waiting) << c.why;
      EXPECT_DOUBLE_EQ(only(game).waitUntil, c.waitUntil) << c.why;
    }
  }
}

// ---- Stopping and removal ----

TEST(PhasesStopping, AWorkplaceTurnsAWalkerHomeFromWhereHeStands) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  addNature(game, NatureKind::pine, 40, 40);
  ASSERT_EQ(startGather(game, feller, 40, 40, kMorning, nullptr), Result::ok);
  const double now = kMorning + 3;
  float x = 0, z = 0, heading = 0;
  bool walking = false;
  // The pose has to be read before stepping, because the step replaces the leg with one that
  // starts from this very point.
  only(game).pose(now, &x, &z, &heading, &walking);
  ASSERT_TRUE(walking);
  // autoWork stays on, so the workplace alone is what ends the job.
  game.villager(feller)->work = island.store;

  stepGathers(game, now);
  const Gather& job = only(game);
  EXPECT_EQ(job.stopping, 1);
  EXPECT_EQ(job.phase, GatherPhase::ToHome);
  EXPECT_DOUBLE_EQ(job.legStart, now);
  EXPECT_FLOAT_EQ(job.legFromX, x);
  EXPECT_FLOAT_EQ(job.legFromZ, z);
  EXPECT_EQ(job.targetX, -1);
  removeArrivedGathers(game, job.legEnd - 0.01);
  EXPECT_EQ(game.gathers.size(), 1u) << "still on his way home";
  // Reads the list again instead of using the reference above, which removing entries could leave
  // dangling.
  removeArrivedGathers(game, game.gathers[0].legEnd);
  EXPECT_TRUE(game.gathers.empty());
}

TEST(PhasesStopping, ACarrierDeliversBeforeGoingHome) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  // Gives him a tree he could go on to, so walking home after the delivery is due to the workplace
  // and not to a lack of work.
  addNature(game, NatureKind::pine, 20, 20);
  Gather job;
  job.villagerId = feller;
  job.natureKind = NatureKind::pine;
  job.phase = GatherPhase::ToStore;
  job.carryItem = Item::wood;
  job.carryCount = 4;
  job.legStart = kMorning;
  job.legEnd = kMorning + 8;
  job.legToX = 31;
  job.legToZ = 33;
  game.gathers.push_back(job);
  game.villager(feller)->work = island.store;

  stepGathers(game, kMorning + 4);
  EXPECT_EQ(only(game).phase, GatherPhase::ToStore) << "keeps carrying";
  stepGathers(game, kMorning + 8);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::wood)], 4);
  EXPECT_EQ(only(game).phase, GatherPhase::ToHome);
  EXPECT_DOUBLE_EQ(only(game).legStart, kMorning + 8);
}

TEST(PhasesRemoval, JobsHomeOrOfVanishedVillagersGoTheOthersKeepOrder) {
  Island island = openIsland();
  Game& game = island.game;
  const int first = addWorker(island, Job::feller);
  const int second = addWorker(island, Job::feller);
  const int third = addWorker(island, Job::feller);
  // Builds a job with a leg of one second that ends at legEnd. The wait lies far ahead, so a
  // waiting job does nothing during the tick and only the removal rules are tested.
  auto make = [&](int villager, GatherPhase phase, double legEnd) {
    Gather job;
    job.villagerId = villager;
    job.phase = phase;
    job.legStart = legEnd - 1;
    job.legEnd = legEnd;
    job.waitUntil = kMorning + 1000;
    game.gathers.push_back(job);
  };
  make(first, GatherPhase::ToHome, kMorning - 1);   // home: removed
  // Its leg is over just like the first one's, which shows that a past legEnd removes a job only
  // in the phase ToHome.
  make(second, GatherPhase::Waiting, kMorning - 1);  // waiting: stays
  make(77, GatherPhase::Waiting, kMorning - 1);     // villager gone: removed in the same tick
  make(third, GatherPhase::ToHome, kMorning + 50);  // still walking home: stays
  // The two calls together make up one tick, and the test does not fix which of them drops the job
  // of the missing villager.
  stepGathers(game, kMorning);
  removeArrivedGathers(game, kMorning);
  ASSERT_EQ(game.gathers.size(), 2u);
  EXPECT_EQ(game.gathers[0].villagerId, second);
  EXPECT_EQ(game.gathers[1].villagerId, third);
}


// ---- What grew in the target's place ----

// A boulder that came up where the feller's pine stood is not his to break:
// he would carry home wood for it. He looks for the next tree instead.
TEST(PhasesGathering, AnotherKindOnTheTargetCellIsNotWorked) {
  Island island = openIsland();
  Game& game = island.game;
  const int feller = addWorker(island, Job::feller);
  addNature(game, NatureKind::pine, 16, 14);
  ASSERT_EQ(startGather(game, feller, 16, 14, kMorning, nullptr), Result::ok);
  game.nature.clear();
  addNature(game, NatureKind::boulder, 16, 14);
  const double arrival = only(game).legEnd;
  // 30 s is far more than the 3.35 s a pine takes, so a boulder worked by mistake would be gone by
  // now.
  stepGathers(game, arrival + 30);
  ASSERT_EQ(game.nature.size(), 1u) << "the boulder still stands";
  EXPECT_EQ(game.nature.front().kind, NatureKind::boulder);
  EXPECT_EQ(game.inventory[int(Item::wood)], 0);
  EXPECT_EQ(only(game).carryCount, 0);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting) << "no tree left: he waits";

  // A tree of his group in its place is worked, and gives its own good.
  Island second = openIsland();
  Game& other = second.game;
  const int feller2 = addWorker(second, Job::feller);
  addNature(other, NatureKind::pine, 16, 14);
  ASSERT_EQ(startGather(other, feller2, 16, 14, kMorning, nullptr), Result::ok);
  other.nature.clear();
  addNature(other, NatureKind::oak, 16, 14);
  // Leaves open whether he starts on the oak at once or after another leg. The limit of four steps
  // keeps the loop from running on if he never starts.
  for (int step = 0; step < 4 && only(other).phase != GatherPhase::Working; ++step)
    stepGathers(other, only(other).legEnd + 0.01);
  ASSERT_EQ(only(other).phase, GatherPhase::Working);
  // The kind is taken from what stands there now, not from the pine he was sent to, and the good
  // he carries depends on it.
  EXPECT_EQ(only(other).targetKind, NatureKind::oak);
  stepGathers(other, only(other).workEnd);
  EXPECT_TRUE(other.nature.empty());
  EXPECT_EQ(only(other).carryItem, gatherDef(NatureKind::oak)->item);
}

}  // namespace
}  // namespace core
