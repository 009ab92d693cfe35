/*
 * Puts a few villagers on small hand-built islands and checks who is sent where, or that nobody
 * is. A test starts from openIsland, adds workers and targets, calls sendIdleWorkers or
 * carryFinishedGoods at a chosen time and reads the outcome from game.gathers, where jobOf finds a
 * villager's job. Where distance decides, targets are placed relative to the villager's rest spot.
 * The last test runs sending, carrying, stepping and removal together over a whole game day and
 * checks the stock as it goes.
 */
#include "core/work/idlework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/work/gatherjobs.h"
#include "core/work/phases.h"
#include "core/island/queries.h"
#include "core/work/routes.h"
#include "tests/core/work/work_morning.h"

namespace core {
namespace {

using worktest::kDay;
using worktest::kMorning;

// An eighth of the night is one hour, so the night lasts eight village hours and begins at 22:00.
constexpr double kElevenPm = kDay + kDayPart + kNightPart / 8;  // one hour into the night

// The cottage is kept as an id, not a pointer, so it still holds when the island is returned or
// more buildings are added.
struct Island {
  Game game;
  int home = 0;
};

// Everything that could block work is opened here: grass everywhere, all zones open, coins in hand
// and a finished store with room. A test then closes just the one thing it is about. The warehouse
// is added first and so is buildings[0], which the carrying cases rely on.
Island openIsland() {
  Island island;
  Game& game = island.game;
  game.lastTick = kMorning;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  game.coins = 500;
  addBuilding(game, Kind::warehouse, 40, 40);
  island.home = addBuilding(game, Kind::cottage, 20, 20)->id;
  return island;
}

// Returns the id because adding another villager may move the list and leave pointers into it
// dangling. All workers share the island's one cottage. They are added with autoWork on, without
// which a villager waits for orders and is not sent.
int addWorker(Island& island, Job job) {
  Villager villager;
  villager.id = island.game.nextVillagerId++;
  villager.name = "V";
  villager.name += std::to_string(villager.id);
  villager.job = job;
  villager.home = island.home;
  villager.autoWork = 1;
  island.game.villagers.push_back(villager);
  return villager.id;
}

// The result goes out through pointers because ASSERT_TRUE can only be used in a function
// returning void. A failure ends this helper, not the test that called it.
void restOf(const Game& game, int villagerId, float* x, float* z) {
  ASSERT_TRUE(villagerRest(game, *game.villager(villagerId), x, z));
}

// Birth time and growing time keep their defaults, and the tests count on such an object being
// ready at once. One that is still growing has to be built by hand, as in the quarrier's test.
void addNature(Game& game, NatureKind kind, int x, int y) {
  Nature object;
  object.x = x;
  object.y = y;
  object.kind = kind;
  game.nature.push_back(object);
}

// The id comes from the game's own counter, so hunters' jobs can tell animals apart by wildId.
// Positions are in fractions of a tile, unlike those of plants and rocks.
int addWild(Game& game, float x, float z) {
  Wild animal;
  animal.id = game.nextWildId++;
  animal.kind = WildKind::Deer;
  animal.x = x;
  animal.z = z;
  game.wilds.push_back(animal);
  return animal.id;
}

const Gather* jobOf(const Game& game, int villagerId) { return gatherOf(game, villagerId); }

// ---- Night ----

TEST(IdleWorkNight, NobodyIsSentOrCarriesWhileTheVillageSleeps) {
  Island island = openIsland();
  const int farmer = addWorker(island, Job::farmer);
  const int feller = addWorker(island, Job::feller);
  addBuilding(island.game, Kind::field, 24, 24);
  addNature(island.game, NatureKind::pine, 16, 16);
  Building* bakery = addBuilding(island.game, Kind::bakery, 26, 20);
  const int baker = addWorker(island, Job::baker);
  // The bakery pointer is still good here: addWorker grows the villager list, not the building
  // list.
  bakery->worker = baker;
  bakery->ready = {static_cast<uint8_t>(Item::bread)};

  // Both halves start from copies of the same island at the same hour, so the dayNight switch is
  // the only difference between them.
  Game asleep = island.game;
  sendIdleWorkers(asleep, kElevenPm);
  carryFinishedGoods(asleep, kElevenPm);
  EXPECT_TRUE(asleep.gathers.empty()) << "23:00 with day and night on";

  Game awake = island.game;
  awake.dayNight = 0;
  sendIdleWorkers(awake, kElevenPm);
  // The farmer and the feller get their jobs from sendIdleWorkers, the baker his from this call,
  // since he has a workplace with bread waiting.
  carryFinishedGoods(awake, kElevenPm);
  EXPECT_NE(jobOf(awake, farmer), nullptr);
  EXPECT_NE(jobOf(awake, feller), nullptr);
  EXPECT_NE(jobOf(awake, baker), nullptr);
}

// ---- Farmers ----

TEST(IdleWorkFarmers, OnlyAvailableIdleFarmersAreSent) {
  struct Case {
    void (*change)(Villager&);
    bool sent;
    const char* why;
  };
  // The first row changes nothing and shows that the setup does send a farmer. The rows after it
  // each spoil one condition, so a missing job can be put down to that condition alone.
  const Case cases[] = {
      {[](Villager&) {}, true, "an idle farmer goes out"},
      {[](Villager& v) { v.sickUntil = kMorning + 60; }, false, "sick"},
      {[](Villager& v) { v.child = 1; }, false, "a child"},
      {[](Villager& v) { v.autoWork = 0; }, false, "waits for orders"},
      {[](Villager& v) { v.work = 1; }, false, "has a workplace"},
  };
  for (const Case& c : cases) {
    Island island = openIsland();
    const int farmer = addWorker(island, Job::farmer);
    addBuilding(island.game, Kind::field, 24, 24);
    // The change is made on the villager inside the game, looked up by id. addWorker stored a
    // copy, so there is no other object to change.
    c.change(*island.game.villager(farmer));
    sendIdleWorkers(island.game, kMorning);
    EXPECT_EQ(jobOf(island.game, farmer) != nullptr, c.sent) << c.why;
  }
}

TEST(IdleWorkFarmers, AFarmerOnAJobKeepsIt) {
  Island island = openIsland();
  const int farmer = addWorker(island, Job::farmer);
  const int near = addBuilding(island.game, Kind::field, 22, 24)->id;
  const int far = addBuilding(island.game, Kind::field, 5, 5)->id;
  // He is put on the far field on purpose. If the next call chose anew for a busy farmer, he would
  // turn up at the near one.
  ASSERT_EQ(startFarm(island.game, farmer, far, kMorning, nullptr), Result::ok);
  sendIdleWorkers(island.game, kMorning + 1);
  ASSERT_EQ(island.game.gathers.size(), 1u);
  EXPECT_EQ(island.game.gathers[0].fieldId, far);
  EXPECT_NE(island.game.gathers[0].fieldId, near);
}

TEST(IdleWorkFarmers, RipeFieldsCountHalfTheDistanceTiesGoToTheFirst) {
  Island island = openIsland();
  Game& game = island.game;
  const int farmer = addWorker(island, Job::farmer);
  float restX = 0, restZ = 0;
  restOf(game, farmer, &restX, &restZ);
  // The fields are placed from the rest spot instead of on fixed tiles, so the distances stay as
  // intended wherever the cottage puts its people.
  const int x = static_cast<int>(std::lround(restX)) - 1;
  const int y = static_cast<int>(std::lround(restZ)) - 1;
  // An unripe field about 4 away and a ripe one about 6 away: 4 against 3.
  Building* unripe = addBuilding(game, Kind::field, x + 4, y);
  unripe->planted = 1;
  unripe->ripeAt = kMorning + 100;
  // The id is taken before the next addBuilding, which may move the building list and make this
  // pointer useless.
  const int unripeId = unripe->id;
  Building* ripe = addBuilding(game, Kind::field, x, y + 6);
  ripe->planted = 1;
  // A field whose ripeAt equals the current time already counts as ripe; no second has to pass.
  ripe->ripeAt = kMorning;
  const int ripeId = ripe->id;
  sendIdleWorkers(game, kMorning);
  ASSERT_NE(jobOf(game, farmer), nullptr);
  // Half of about 6 is 3, less than the unripe field's 4. By plain distance the unripe field would
  // have won.
  EXPECT_EQ(jobOf(game, farmer)->fieldId, ripeId);

  // The next farmer finds the ripe one taken and takes the unripe one.
  const int second = addWorker(island, Job::farmer);
  sendIdleWorkers(game, kMorning);
  ASSERT_NE(jobOf(game, second), nullptr);
  EXPECT_EQ(jobOf(game, second)->fieldId, unripeId);

  // Two fields on the same spot: the first in the building list wins.
  Island tie = openIsland();
  const int third = addWorker(tie, Job::farmer);
  const int first = addBuilding(tie.game, Kind::field, 25, 25)->id;
  // With equal distance and equal state, only the order in the list can decide.
  addBuilding(tie.game, Kind::field, 25, 25);
  sendIdleWorkers(tie.game, kMorning);
  ASSERT_NE(jobOf(tie.game, third), nullptr);
  EXPECT_EQ(jobOf(tie.game, third)->fieldId, first);
}

TEST(IdleWorkFarmers, WhichFieldsAndOrchardsAreCandidates) {
  struct Case {
    Kind kind;
    void (*change)(Game&, Building&);
    bool chosen;
    const char* why;
  };
  // An empty orchard needs a tree crop, a paid seed, the crop's level and the coins for it. The
  // paid apple row meets all four; the rows with level 5, 39 coins or wheat each change one thing
  // from it. A planted orchard is a candidate without any of these being set.
  const Case cases[] = {
      {Kind::field, [](Game&, Building&) {}, true, "an empty field is always sown"},
      {Kind::field, [](Game&, Building& b) { b.buildEnd = kMorning + 50; }, false, "under construction"},
      {Kind::field, [](Game& g, Building&) { g.zoneOpen.fill(0); }, false, "in a closed zone"},
      {Kind::orchard, [](Game&, Building& b) { b.crop = Item::apple; }, false, "seed never paid"},
      {Kind::orchard,
       [](Game& g, Building& b) {
         b.crop = Item::apple;
         b.seedPaid = 1;
         g.level = 6;
       },
       true, "paid apple seed, level 6, 500 coins"},
      {Kind::orchard,
       [](Game& g, Building& b) {
         b.crop = Item::apple;
         b.seedPaid = 1;
         g.level = 5;
       },
       false, "apples unlock at level 6"},
      {Kind::orchard,
       [](Game& g, Building& b) {
         b.crop = Item::apple;
         b.seedPaid = 1;
         g.level = 6;
         // One coin short of the price, which pins the limit exactly.
         g.coins = 39;
       },
       false, "apple seed costs 40"},
      {Kind::orchard,
       [](Game& g, Building& b) {
         b.crop = Item::wheat;
         b.seedPaid = 1;
         g.level = 6;
       },
       false, "wheat is no tree crop"},
      {Kind::orchard, [](Game&, Building& b) { b.planted = 1; }, true, "a planted orchard"},
  };
  for (const Case& c : cases) {
    Island island = openIsland();
    const int farmer = addWorker(island, Job::farmer);
    Building* building = addBuilding(island.game, c.kind, 24, 24);
    // Applied after the building stands, so a row may change the building, the game or both.
    c.change(island.game, *building);
    sendIdleWorkers(island.game, kMorning);
    EXPECT_EQ(jobOf(island.game, farmer) != nullptr, c.chosen) << c.why;
  }
}

// ---- Hunters ----

TEST(IdleWorkHunters, HuntFromALodgeOrTheRestSpot) {
  struct Case {
    int workplace;  // 0 none, 1 finished lodge, 2 lodge under construction, 3 bakery
    bool hunts;
    const char* why;
  };
  // Workplace 0 leaves the hunter unattached, and he starts from his rest spot. With a workplace,
  // it must be a lodge and it must be finished.
  const Case cases[] = {
      {0, true, "an idle hunter goes after the animal"},
      {1, true, "a lodge's hunter hunts from it"},
      {2, false, "a lodge still being built"},
      {3, false, "a hunter working in a bakery"},
  };
  for (const Case& c : cases) {
    Island island = openIsland();
    Game& game = island.game;
    const int hunter = addWorker(island, Job::hunter);
    addWild(game, 30, 10);
    Building* place = nullptr;
    if (c.workplace == 1 || c.workplace == 2) place = addBuilding(game, Kind::huntlodge, 12, 12);
    if (c.workplace == 3) place = addBuilding(game, Kind::bakery, 12, 12);
    // A buildEnd in the future marks the building as still under construction. The pointer is set
    // in this case, as the line for workplaces 1 and 2 has just filled it.
    if (c.workplace == 2) place->buildEnd = kMorning + 100;
    if (place) game.villager(hunter)->work = place->id;
    sendIdleWorkers(game, kMorning);
    const Gather* job = jobOf(game, hunter);
    EXPECT_EQ(job != nullptr, c.hunts) << c.why;
    if (job && c.workplace == 1) {
      float doorX = 0, doorZ = 0;
      // The expected start is worked out with doorSpot from the lodge itself. The offsets 0.5 and
      // 0.3 have to agree with those the hunt uses, so a change there must be made here too.
      doorSpot(*game.building(game.villager(hunter)->work), 0.5f, 0.3f, &doorX, &doorZ);
      // front() on an empty route would be undefined, so the test has to stop here if there is
      // none.
      ASSERT_FALSE(job->route.empty());
      EXPECT_FLOAT_EQ(job->route.front().x, doorX) << "leaves from the lodge's door";
      EXPECT_FLOAT_EQ(job->route.front().z, doorZ);
    }
  }
}

TEST(IdleWorkHunters, TheNearestAnimalNobodyHuntsAndNoneWithoutAnimals) {
  Island island = openIsland();
  Game& game = island.game;
  const int first = addWorker(island, Job::hunter);
  const int second = addWorker(island, Job::hunter);
  // With nothing to hunt both stay idle, so the same two hunters are free for the second half.
  sendIdleWorkers(game, kMorning);
  EXPECT_TRUE(game.gathers.empty()) << "no animal on the island";

  float restX = 0, restZ = 0;
  restOf(game, first, &restX, &restZ);
  // The far animal goes into the list first. Taking the first one listed would therefore fail, and
  // only a choice by distance passes.
  const int far = addWild(game, restX + 9, restZ);
  const int near = addWild(game, restX, restZ + 5);
  // One call sends both hunters in turn: the first takes the animal at 5, and the second must
  // already see that job and go for the one at 9.
  sendIdleWorkers(game, kMorning);
  ASSERT_NE(jobOf(game, first), nullptr);
  ASSERT_NE(jobOf(game, second), nullptr);
  EXPECT_EQ(jobOf(game, first)->wildId, near);
  EXPECT_EQ(jobOf(game, second)->wildId, far) << "the near one is hunted already";
}

// ---- Gatherers ----

TEST(IdleWorkGatherers, ForagersFavourBerryBushes) {
  Island island = openIsland();
  Game& game = island.game;
  const int forager = addWorker(island, Job::forager);
  float restX = 0, restZ = 0;
  restOf(game, forager, &restX, &restZ);
  // Rounding down gives the tile the rest spot lies in. Objects are measured from the middle of
  // their tile, so the offsets below are right to within about half a tile.
  const int x = static_cast<int>(std::floor(restX));
  const int y = static_cast<int>(std::floor(restZ));
  addNature(game, NatureKind::mushrooms, x + 4, y);  // about 4 away
  addNature(game, NatureKind::berryBush, x, y + 6);  // about 6 away: 3.6 counted
  sendIdleWorkers(game, kMorning);
  ASSERT_NE(jobOf(game, forager), nullptr);
  EXPECT_EQ(jobOf(game, forager)->targetX, x);
  // 6 times 0.6 is 3.6, just under the 4 of the mushrooms. Without the factor the mushrooms would
  // be chosen.
  EXPECT_EQ(jobOf(game, forager)->targetZ, y + 6);
}

TEST(IdleWorkGatherers, NearestReadyFreeObjectOfTheGroup) {
  Island island = openIsland();
  Game& game = island.game;
  const int quarrier = addWorker(island, Job::quarrier);
  const int feller = addWorker(island, Job::feller);
  const int otherFeller = addWorker(island, Job::feller);
  float restX = 0, restZ = 0;
  restOf(game, quarrier, &restX, &restZ);
  const int x = static_cast<int>(std::floor(restX));
  const int y = static_cast<int>(std::floor(restZ));
  addNature(game, NatureKind::pine, x + 2, y);  // nearest, but no rock
  Nature regrowing;
  regrowing.x = x + 3;
  regrowing.y = y;
  regrowing.kind = NatureKind::stone;
  // Born 5 seconds ago with 20 to grow, the stone needs 15 more. It is nearer than the boulder, so
  // he would take it if readiness were not checked.
  regrowing.bornAt = kMorning - 5;
  regrowing.growSeconds = 20;
  game.nature.push_back(regrowing);              // still growing
  addNature(game, NatureKind::boulder, x + 6, y);  // the rock he takes
  sendIdleWorkers(game, kMorning);
  ASSERT_NE(jobOf(game, quarrier), nullptr);
  EXPECT_EQ(jobOf(game, quarrier)->targetX, x + 6);
  ASSERT_NE(jobOf(game, feller), nullptr);
  EXPECT_EQ(jobOf(game, feller)->targetX, x + 2);
  // Two fellers compete for a single pine, and the one added first gets it. The other stays idle
  // instead of sharing the target or taking a rock.
  EXPECT_EQ(jobOf(game, otherFeller), nullptr) << "the only tree is taken";
}

// ---- Carrying finished goods ----

TEST(IdleWorkCarrying, CarriesAsMuchOfTheFirstItemAsFits) {
  Island island = openIsland();
  Game& game = island.game;
  Building* bakery = addBuilding(game, Kind::bakery, 26, 20);
  const int bakeryId = bakery->id;
  const int baker = addWorker(island, Job::baker);
  bakery->worker = baker;
  const uint8_t bread = static_cast<uint8_t>(Item::bread);
  const uint8_t cake = static_cast<uint8_t>(Item::cake);
  // Five breads and two cakes, mixed, so that the test can see both which units are taken and that
  // the rest keep their order.
  bakery->ready = {bread, cake, bread, bread, cake, bread, bread};
  // Stone leaves room for exactly 3 units, so the load is the smaller of 5 waiting and 3 free.
  game.inventory[static_cast<int>(Item::stone)] = game.storageCap() - 3;

  carryFinishedGoods(game, kMorning);
  ASSERT_EQ(game.gathers.size(), 1u);
  // This reference leads into game.gathers and is not used after the second carry call, which
  // might add to the list.
  const Gather& job = game.gathers[0];
  EXPECT_EQ(job.villagerId, baker);
  EXPECT_EQ(job.phase, GatherPhase::ToStore);
  EXPECT_EQ(job.carryItem, Item::bread);
  EXPECT_EQ(job.carryCount, 3) << "5 breads wait, room for 3";
  EXPECT_EQ(job.carryJob, bakeryId);
  EXPECT_EQ(job.carryItem2, Item::hide);
  EXPECT_EQ(job.targetX, -1);
  EXPECT_DOUBLE_EQ(job.legStart, kMorning);
  float startX = 0, startZ = 0, doorX = 0, doorZ = 0;
  // The walk starts at the bakery's own spot, not at the baker's home, and the store is the
  // nearest one seen from there.
  doorSpot(*game.building(bakeryId), 0.0f, 0.45f, &startX, &startZ);
  ASSERT_TRUE(nearestStore(game, startX, startZ, &doorX, &doorZ));
  EXPECT_FLOAT_EQ(job.legFromX, startX);
  EXPECT_FLOAT_EQ(job.legToX, doorX);
  // The leg ends when the last point of the route is reached, so the two times must not drift
  // apart.
  EXPECT_DOUBLE_EQ(job.legEnd, job.route.back().t);
  // The breads at positions 0, 2 and 3 are gone; what is left is both cakes and then the last two
  // breads.
  const std::vector<uint8_t> left = {cake, cake, bread, bread};
  EXPECT_EQ(game.building(bakeryId)->ready, left) << "the other units keep their order";

  carryFinishedGoods(game, kMorning + 1);
  EXPECT_EQ(game.gathers.size(), 1u) << "the baker is already on his way";
}

TEST(IdleWorkCarrying, NothingMovesWithoutRoomWorkerOrStore) {
  struct Case {
    void (*change)(Game&, Building&);
    const char* why;
  };
  // A refused carry must leave the bread in the building, so the loop checks the ready list as
  // well as the missing job. The row with the unfinished store changes buildings[0], the warehouse
  // openIsland adds first.
  const Case cases[] = {
      {[](Game& g, Building&) { g.inventory[0] = g.storageCap(); }, "storage full"},
      {[](Game&, Building& b) { b.worker = 0; }, "no worker"},
      {[](Game&, Building& b) { b.worker = 99; }, "the worker is gone"},
      {[](Game& g, Building&) { g.buildings[0].buildEnd = kMorning + 100; }, "the only store is not finished"},
      {[](Game&, Building& b) { b.kind = Kind::field; }, "fields are harvested, not carried from"},
  };
  for (const Case& c : cases) {
    Island island = openIsland();
    Game& game = island.game;
    Building* bakery = addBuilding(game, Kind::bakery, 26, 20);
    const int bakeryId = bakery->id;
    // The worker is set before the row's change, so the rows that clear or replace him have the
    // last word.
    bakery->worker = addWorker(island, Job::baker);
    game.building(bakeryId)->ready = {static_cast<uint8_t>(Item::bread)};
    c.change(game, *game.building(bakeryId));
    carryFinishedGoods(game, kMorning);
    EXPECT_TRUE(game.gathers.empty()) << c.why;
    EXPECT_EQ(game.building(bakeryId)->ready.size(), 1u) << c.why;
  }
}

// ---- A working day ----

TEST(IdleWorkInvariants, ADayOfWorkKeepsOneJobPerVillagerAndNoNegativeGoods) {
  Island island = openIsland();
  Game& game = island.game;
  for (int count = 0; count < 4; ++count) addWorker(island, Job::feller);
  for (int count = 0; count < 3; ++count) addWorker(island, Job::forager);
  for (int count = 0; count < 3; ++count) addWorker(island, Job::quarrier);
  // x runs from 4 to 32 in steps of 4: eight trees, eight bushes and eight stones for ten
  // gatherers, so targets have to be shared out and grow again.
  for (int x = 4; x < 36; x += 4) {
    addNature(game, NatureKind::pine, x, 6);
    addNature(game, NatureKind::berryBush, x, 34);
    addNature(game, NatureKind::stone, 6, x);
  }
  Building* bakery = addBuilding(game, Kind::bakery, 26, 14);
  bakery->worker = addWorker(island, Job::baker);
  const int bakeryId = bakery->id;

  int deliveredBread = 0;
  for (double now = kMorning; now < kMorning + kGameDay; now += 0.5) {
    // Looked up afresh in each step by id rather than held as a pointer through the whole day.
    Building* shop = game.building(bakeryId);
    // Half seconds add up exactly in a double, so comparing the remainder with 0 is reliable here;
    // a step of 0.1 could miss the full minute. New bread appears only once the last has been
    // fetched.
    if (shop->ready.empty() && std::fmod(now - kMorning, 60.0) == 0) {
      shop->ready.push_back(static_cast<uint8_t>(Item::bread));
      ++deliveredBread;
    }
    // New work is handed out before the jobs are stepped, and arrived ones are removed last, so
    // the checks below see the list as it stands at the end of a step.
    if (!sleepTime(game, now)) sendIdleWorkers(game, now);
    carryFinishedGoods(game, now);
    stepGathers(game, now);
    removeArrivedGathers(game, now);

    std::set<int> working;
    for (const Gather& job : game.gathers)
      ASSERT_TRUE(working.insert(job.villagerId).second) << "villager " << job.villagerId << " in two jobs";
    // Checked in every step, because a stock that dips below zero and recovers would go unnoticed
    // at the end of the day.
    for (int stock : game.inventory) ASSERT_GE(stock, 0);
  }
  EXPECT_GT(game.inventory[static_cast<int>(Item::wood)], 0);
  EXPECT_GT(game.inventory[static_cast<int>(Item::berry)], 0);
  EXPECT_GT(game.inventory[static_cast<int>(Item::stone)], 0);
  EXPECT_GT(game.inventory[static_cast<int>(Item::bread)], 0);
  // Bread enters the island only through the shop above, so more in store than was put there would
  // mean a load was counted twice. Less is fine: some may still be waiting or on its way.
  EXPECT_LE(game.inventory[static_cast<int>(Item::bread)], deliveredBread);
}

}  // namespace
}  // namespace core
