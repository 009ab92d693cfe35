/*
 * Exercises the life of a workshop task: how long it takes, how it is queued, cancelled and
 * collected, and how a workshop chooses and pays for recipes on its own. A typical test sets up an
 * island with workIsland and addWorkshop, stocks goods with give, makes one call and reads back
 * the stock, the queue times or the result code. Tests of refused calls take a fingerprint before
 * the call and compare it afterwards, so a command that fails halfway is caught too. Queue times
 * are absolute seconds, written as sums on kNow.
 */
#include "core/building/production.h"

#include <gtest/gtest.h>

#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "core/island/seachart.h"
#include "core/save/savetext.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addPerson;
using buildtest::addWorkshop;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::kNow;
using buildtest::stock;
using buildtest::workIsland;

// Recipe rows of the catalogue the tests lean on.
constexpr int kEgg = 0;          // chicken coop: chicken feed 1, 300 s
// The numbers are indexes for recipe(), so a row inserted earlier in the catalogue shifts the ones
// after it and these constants have to follow.
constexpr int kBread = 9;        // bakery: flour 2, egg 1, 480 s, level 5
// The second bakery recipe, needed where a test wants two recipes on the same building's automatic
// list.
constexpr int kCake = 11;        // bakery: flour 2, sugar 1, cream 1
constexpr int kHat = 18;         // weaver: head piece of cloth 2, yarn 1, not metal
// The only row here that a fresh level 1 building refuses, which makes it the probe for the tier
// rule.
constexpr int kCoat = 19;        // weaver: body piece, needs a level 2 weaving mill
constexpr int kWood = 33;        // woodcutter's hut: no inputs
constexpr int kRowboat = 22;     // shipyard: planks 8, wood 4
constexpr int kTool = 27;        // smithy: tool of iron ore 2, plank 1
constexpr int kSawnPlanks = 34;  // sawmill: wood 3

// Copies a catalogue row and replaces only its duration, so the expected times follow from a round
// 600 s and not from the recipe's own time. The index must be valid, because the row is
// dereferenced unchecked.
Recipe withSeconds(int index, int seconds) {
  Recipe row = *recipe(index);
  row.seconds = seconds;
  return row;
}

// ---- Working time ----

TEST(ProductionTaskSeconds, BuildingLevelAndWorkerLevelDivideTheTime) {
  // One building and worker, with the seconds a 600-s recipe should take there.
  struct Case {
    Kind kind;
    int level;
    int workerLevel;
    double expected;
    const char* why;
  };
  // The expected values are 600 divided by the building's speed and the worker's speed. From level
  // 5 on the building gains 0.05 per level: level 10 gives 1.4 + 5 x 0.05 = 1.65, hence 363.6 s.
  // The shed and the outfitter are tried at level 10 because a speed-up applied to them by mistake
  // would be largest there.
  const Case cases[] = {
      {Kind::bakery, 1, 1, 600.0, "level 1 works at speed 1"},
      {Kind::bakery, 2, 1, 600.0, "level 2 still speed 1"},
      {Kind::bakery, 3, 1, 500.0, "levels 3 and 4: speed 1.2"},
      {Kind::bakery, 5, 1, 428.5714, "level 5: 600 / 1.4"},
      {Kind::bakery, 5, 6, 306.1224, "level 6 worker: 600 / (1.4 x 1.4)"},
      {Kind::bakery, 6, 1, 413.7931, "level 6: speed 1.45"},
      {Kind::bakery, 10, 1, 363.6364, "level 10: speed 1.65"},
      {Kind::chickencoop, 3, 1, 500.0, "animal buildings level up too"},
      {Kind::depot, 10, 1, 600.0, "the storage shed never speeds up"},
      {Kind::outfitter, 10, 1, 600.0, "the outfitter never speeds up"},
  };
  for (const Case& c : cases) {
    Game game = workIsland();
    const int id = addWorkshop(game, c.kind, c.level, c.workerLevel);
    // The expected values above are rounded to four decimals, so the comparison needs a tolerance;
    // the test below does the exact one.
    EXPECT_NEAR(taskSeconds(game, *game.building(id), withSeconds(kBread, 600)), c.expected, 1e-3) << c.why;
  }
}

// Compares exactly on purpose. Computing the speed in double would shift the result by only about
// 0.00003 s, which the tolerance of the table above would let through.
TEST(ProductionTaskSeconds, TheSpeedIsComputedInSinglePrecision) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery, 5);
  // In float, 1.2f + 0.2f rounds to about 1.4000001, while the literal 1.4f is slightly below 1.4.
  // Shortening the sum to 1.4f would therefore break the exact comparison.
  const float speed = 1.2f + 0.2f + 0.05f * 0.0f;  // the level 5 speed as the rule rounds it
  EXPECT_EQ(taskSeconds(game, *game.building(id), withSeconds(kBread, 600)), 600.0 / static_cast<double>(speed));
}

// The three rows reach the three mood factors by changing only the meals and the well. For
// example, a meal share of 0.4 gives 35 x 0.4 = 14, and with the two fixed 15s the score is 44.
TEST(ProductionTaskSeconds, TheMoodDividesTheTimeFromLevelFour) {
  struct Case {
    float mealShare;
    bool well;
    double expected;
    const char* why;
  };
  // Level 4 with no children, decoration or drinks need: score = 35 x meal share
  // + 20 with a well + 15 (drinks) + 15 (care).
  const Case cases[] = {
      {0.4f, false, 600.0 / 0.7, "score 44: unhappy, factor 0.7"},
      {1.0f, false, 600.0, "score 65: happy, factor 1.0"},
      {1.0f, true, 600.0 / 1.15, "score 85: delighted, factor 1.15"},
  };
  for (const Case& c : cases) {
    // Level 4 is the lowest level at which the mood counts and keeps the score down to the few
    // terms listed above; needsOn lets the needs bear on it.
    Game game = workIsland();
    game.level = 4;
    game.needsOn = 1;
    game.mealShare = c.mealShare;
    if (c.well) addBuilding(game, Kind::well, 40, 40);
    const int id = addWorkshop(game, Kind::bakery);
    EXPECT_NEAR(taskSeconds(game, *game.building(id), withSeconds(kBread, 600)), c.expected, 1e-3) << c.why;
  }
}

// ---- Queueing ----

struct Bakery {
  // The building is kept as an id and not as a pointer, because the game travels by value with
  // this struct and a pointer into its buildings could be left behind. Tests look the building up
  // again through game.building.
  Game game;
  int id = 0;
};

// A staffed bakery with goods for many loaves.
Bakery bakery() {
  Bakery result{workIsland(), 0};
  result.id = addWorkshop(result.game, Kind::bakery);
  // Exactly ten loaves at 2 flour and 1 egg each, so an order is refused for goods only when a
  // test takes some away.
  give(result.game, Item::flour, 20);
  give(result.game, Item::egg, 10);
  return result;
}

// The level 1 bakery and worker run at speed 1, so the task lasts the plain 480 s of the recipe.
TEST(ProductionEnqueue, TakesTheInputsLogsThemAndTimesTheTask) {
  Bakery place = bakery();
  Game& game = place.game;
  ASSERT_EQ(enqueue(game, place.id, kBread, kNow), Result::ok);
  EXPECT_EQ(stock(game, Item::flour), 18);
  EXPECT_EQ(stock(game, Item::egg), 9);
  const Building& building = *game.building(place.id);
  ASSERT_EQ(building.queue.size(), 1u);
  EXPECT_EQ(building.queue[0].recipe, kBread);
  EXPECT_EQ(building.queue[0].start, kNow);
  EXPECT_EQ(building.queue[0].end, kNow + 480);
  const Game::Event* used = buildtest::lastEvent(game, "ev.used_by");
  ASSERT_NE(used, nullptr);
  // The fields are separated by the character 0x1F: the worker's name, the building's kind, the
  // goods taken with their amounts, and the product.
  EXPECT_EQ(used->args, "V1\x1Fk:bakery\x1FL:flour=2,egg=1\x1Fi:bread");
}

// The second order comes 100 s into the first loaf. Its start is taken from the end of the task
// ahead, so the order time does not show in its times at all.
TEST(ProductionEnqueue, AQueuedTaskStartsWhenTheOneBeforeEnds) {
  Bakery place = bakery();
  ASSERT_EQ(enqueue(place.game, place.id, kBread, kNow), Result::ok);
  ASSERT_EQ(enqueue(place.game, place.id, kBread, kNow + 100), Result::ok);
  const Building& building = *place.game.building(place.id);
  EXPECT_EQ(building.queue[1].start, kNow + 480) << "behind the running task, not at now";
  EXPECT_EQ(building.queue[1].end, kNow + 960);
}

// Going back by dayTime(kNow) reaches the start of the current day and adding kDayPart reaches
// nightfall, so the test holds wherever kNow falls in the cycle. The task ends 100 + 120 + 380 =
// 600 s after its start.
TEST(ProductionEnqueue, WorkStopsOverTheNight) {
  Bakery place = bakery();
  Game& game = place.game;
  game.dayNight = 1;
  // 100 s of day left: 100 s of work, the 120-s night, then the other 380 s.
  const double start = kNow - dayTime(kNow) + kDayPart - 100;
  ASSERT_EQ(enqueue(game, place.id, kBread, start), Result::ok);
  // The start comes from several sums on a number near 1.7e9, so the comparison allows for
  // rounding in the last digits.
  EXPECT_DOUBLE_EQ(game.building(place.id)->queue[0].end, start + 480 + kNightPart);
}

// The last field of the event carries a prefix for the sort of product: a piece of gear, a vessel
// or an ordinary good. Each sort is covered by at least one workshop.
TEST(ProductionEnqueue, TheEventNamesWhatTheTaskMakes) {
  struct Case {
    Kind kind;
    int recipeIndex;
    const char* output;
  };
  const Case cases[] = {
      {Kind::weaver, kHat, "t:gear.0.0"},
      {Kind::smithy, kTool, "t:gear.3.1"},
      {Kind::shipyard, kRowboat, "v:rowboat"},
      {Kind::sawmill, kSawnPlanks, "i:plank"},
  };
  for (const Case& c : cases) {
    Game game = workIsland();
    const int id = addWorkshop(game, c.kind);
    // Gives the inputs of all four recipes at once, so the same loop body serves each workshop.
    for (Item good : {Item::cloth, Item::yarn, Item::ironore, Item::plank, Item::wood}) give(game, good, 50);
    ASSERT_EQ(enqueue(game, id, c.recipeIndex, kNow), Result::ok) << c.output;
    const Game::Event* used = buildtest::lastEvent(game, "ev.used_by");
    ASSERT_NE(used, nullptr);
    // Cuts out what follows the last separator, so the check does not depend on the worker's name
    // or the list of inputs.
    EXPECT_EQ(used->args.substr(used->args.rfind('\x1F') + 1), c.output);
  }
}

// The event reports goods that were used up; a recipe that takes none has nothing to report,
// though the task is still queued.
TEST(ProductionEnqueue, ARecipeWithoutInputsLogsNothing) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::lumberjack);
  ASSERT_EQ(enqueue(game, id, kWood, kNow), Result::ok);
  EXPECT_EQ(buildtest::lastEvent(game, "ev.used_by"), nullptr);
}

// Each row starts from a bakery that would accept bread and spoils one thing, so the result code
// names that one cause. The row with two faults fixes their order: a missing input is reported
// ahead of a locked one.
TEST(ProductionEnqueue, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // Takes the whole Bakery, not just the game, because one row replaces the id itself. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    void (*setUp)(Bakery&);
    int recipeIndex;
    Result expected;
  };
  const Case cases[] = {
      {"unknown building", [](Bakery& b) { b.id = 999; }, kBread, Result::invalid},
      {"negative recipe", [](Bakery&) {}, -1, Result::invalid},
      {"recipe past the table", [](Bakery&) {}, kRecipeCount, Result::invalid},
      {"recipe of another kind", [](Bakery&) {}, kSawnPlanks, Result::invalid},
      {"under construction", [](Bakery& b) { b.game.building(b.id)->buildEnd = kNow + 50; }, kBread,
       Result::not_ready},
      {"player level below the recipe", [](Bakery& b) { b.game.level = 4; }, kBread, Result::need_level},
      {"no worker", [](Bakery& b) { b.game.building(b.id)->worker = 0; }, kBread, Result::need_worker},
      {"queue at its slots",
       [](Bakery& b) { b.game.building(b.id)->queue.assign(3, Task{kBread, kNow, kNow + 480}); }, kBread,
       Result::queue_full},
      {"eight units waiting", [](Bakery& b) { b.game.building(b.id)->ready.assign(8, uint8_t(Item::bread)); },
       kBread, Result::queue_full},
      {"missing input", [](Bakery& b) { b.game.inventory[int(Item::egg)] = 0; }, kBread, Result::no_material},
      {"missing before locked",
       [](Bakery& b) {
         // Egg is gone and flour is locked at once; no_material must win over item_locked.
         b.game.inventory[int(Item::egg)] = 0;
         b.game.locked[int(Item::flour)] = 1;
       },
       kBread, Result::no_material},
      {"locked input", [](Bakery& b) { b.game.locked[int(Item::flour)] = 1; }, kBread, Result::item_locked},
  };
  for (const Case& c : cases) {
    Bakery place = bakery();
    // Has to run before the fingerprint is taken, otherwise the row's own change would count as a
    // change made by enqueue.
    c.setUp(place);
    const std::string before = fingerprint(place.game);
    EXPECT_EQ(enqueue(place.game, place.id, c.recipeIndex, kNow), c.expected) << c.name;
    EXPECT_EQ(fingerprint(place.game), before) << c.name;
  }
}

// The lower side of the limit of eight waiting units: the table above refuses at 8, and this
// accepts at 7.
TEST(ProductionEnqueue, SevenWaitingUnitsStillLetATaskIn) {
  Bakery place = bakery();
  place.game.building(place.id)->ready.assign(7, uint8_t(Item::bread));
  EXPECT_EQ(enqueue(place.game, place.id, kBread, kNow), Result::ok);
}

// The goods are enough in both calls and only the building's level differs, so raising it from 1
// to 2 shows that the tier alone caused the refusal.
TEST(ProductionEnqueue, ATierAboveTheBuildingLevelIsLocked) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::weaver, 1);
  give(game, Item::cloth, 10);
  give(game, Item::yarn, 10);
  const std::string before = fingerprint(game);
  EXPECT_EQ(enqueue(game, id, kCoat, kNow), Result::locked);
  EXPECT_EQ(fingerprint(game), before);
  game.building(id)->level = 2;
  EXPECT_EQ(enqueue(game, id, kCoat, kNow), Result::ok);
}

TEST(ProductionEnqueue, AtMostSixteenBoatsOwnedAndQueued) {
  Game game = workIsland();
  const int yard = addWorkshop(game, Kind::shipyard, 5);
  // Three rowboats need 24 planks and 12 wood, so the third order cannot fail for lack of goods.
  give(game, Item::plank, 100);
  give(game, Item::wood, 100);
  // Only the number of vessels matters here, so default ones will do.
  game.vessels.resize(14);
  ASSERT_EQ(enqueue(game, yard, kRowboat, kNow), Result::ok) << "14 owned + 0 queued";
  ASSERT_EQ(enqueue(game, yard, kRowboat, kNow), Result::ok) << "14 owned + 1 queued: the 16th";
  const std::string before = fingerprint(game);
  // 14 owned and 2 queued already make 16; this order would be the seventeenth boat.
  EXPECT_EQ(enqueue(game, yard, kRowboat, kNow), Result::max_reached);
  EXPECT_EQ(fingerprint(game), before);
}

TEST(ProductionEnqueue, BoatsQueuedOnAnotherIslandCountTowardsTheSixteen) {
  // A colony whose shipyard has two boats on order; the fleet itself is player-wide.
  Game colony = workIsland();
  const int colonyYard = addWorkshop(colony, Kind::shipyard, 5);
  give(colony, Item::plank, 100);
  give(colony, Item::wood, 100);
  ASSERT_EQ(enqueue(colony, colonyYard, kRowboat, kNow), Result::ok);
  ASSERT_EQ(enqueue(colony, colonyYard, kRowboat, kNow), Result::ok);

  Game game = workIsland();
  // Creates the isles that the next lines index; the size check must come before isles[1] is
  // touched, as an index past the end is undefined behaviour.
  ensureChart(game);
  ASSERT_GE(game.isles.size(), 2u);
  // This reference is used until the end of the test, so nothing in between may resize isles.
  Isle& other = game.isles[1];
  other.status = IsleStatus::Settled;
  // The colony exists for this game only as saved text, so its two orders can be counted only by
  // reading that snapshot.
  other.snapshot = encode(colony, false);
  const int yard = addWorkshop(game, Kind::shipyard, 5);
  give(game, Item::plank, 100);
  give(game, Item::wood, 100);
  game.vessels.resize(13);
  ASSERT_EQ(enqueue(game, yard, kRowboat, kNow), Result::ok) << "13 owned + 2 on the colony + this one: 16";
  const std::string before = fingerprint(game);
  // 13 owned, 2 in the snapshot and 1 queued here make 16, so one more is refused. Without the
  // snapshot the sum would be 14 and the order would pass.
  EXPECT_EQ(enqueue(game, yard, kRowboat, kNow), Result::max_reached);
  EXPECT_EQ(fingerprint(game), before);

  // An island only discovered, or whose snapshot does not read, has no queue to count.
  other.status = IsleStatus::Discovered;
  // The same order that was just refused now passes, since only 13 owned and 1 queued here are
  // left to count.
  EXPECT_EQ(enqueue(game, yard, kRowboat, kNow), Result::ok);
  other.status = IsleStatus::Settled;
  other.snapshot = "ztostrel 3\nbroken";
  // Removes the order just accepted, which brings the count back to 13 owned and 1 queued. If the
  // colony's two boats still counted, the total would be 16 and the call below would be refused.
  game.building(yard)->queue.pop_back();
  EXPECT_EQ(enqueue(game, yard, kRowboat, kNow), Result::ok);
}

// ---- Cancelling ----

// A bakery with three bread tasks: now..+480, +480..+960, +960..+1440.
Bakery threeLoaves() {
  Bakery place = bakery();
  // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one. The three orders use up 6 flour and 3 eggs.
  for (int loaf = 0; loaf < 3; ++loaf) EXPECT_EQ(enqueue(place.game, place.id, kBread, kNow), Result::ok);
  return place;
}

// The next loaf has not begun at +100, so it is pulled forward from +480 to the moment of the
// cancel and keeps its 480 s. The last one follows its new end: +580 to +1060.
TEST(ProductionCancel, CancellingTheRunningTaskStartsTheNextOneNow) {
  Bakery place = threeLoaves();
  // Read after the three orders were paid for, so an unchanged value means the cancelled loaf's
  // flour is lost.
  const int flour = stock(place.game, Item::flour);
  ASSERT_EQ(cancelTask(place.game, place.id, 0, kNow + 100), Result::ok);
  const std::vector<Task>& queue = place.game.building(place.id)->queue;
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].start, kNow + 100);
  EXPECT_EQ(queue[0].end, kNow + 580);
  EXPECT_EQ(queue[1].start, kNow + 580);
  EXPECT_EQ(queue[1].end, kNow + 1060);
  EXPECT_EQ(stock(place.game, Item::flour), flour) << "inputs are not given back";
}

// At +500 the first loaf is past its end but still heads the queue, as nothing here has advanced
// the game. The second has been running since +480, and restarting it at +500 would throw away 20
// s of work.
TEST(ProductionCancel, ANewFrontTaskWhoseTimeHasComeKeepsItsTimes) {
  Bakery place = threeLoaves();
  ASSERT_EQ(cancelTask(place.game, place.id, 0, kNow + 500), Result::ok);
  const std::vector<Task>& queue = place.game.building(place.id)->queue;
  EXPECT_EQ(queue[0].start, kNow + 480);
  EXPECT_EQ(queue[0].end, kNow + 960);
  EXPECT_EQ(queue[1].start, kNow + 960);
}

// The running loaf keeps its times. The third takes the place of the cancelled one, moving from
// +960 to +480, the end of the task before it.
TEST(ProductionCancel, CancellingALaterTaskRetimesOnlyTheTasksBehindIt) {
  Bakery place = threeLoaves();
  ASSERT_EQ(cancelTask(place.game, place.id, 1, kNow + 100), Result::ok);
  const std::vector<Task>& queue = place.game.building(place.id)->queue;
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].start, kNow);
  EXPECT_EQ(queue[0].end, kNow + 480);
  EXPECT_EQ(queue[1].start, kNow + 480);
  EXPECT_EQ(queue[1].end, kNow + 960);
}

TEST(ProductionCancel, RefusalsChangeNothing) {
  Bakery place = threeLoaves();
  const std::string before = fingerprint(place.game);
  EXPECT_EQ(cancelTask(place.game, 999, 0, kNow), Result::invalid);
  EXPECT_EQ(cancelTask(place.game, place.id, -1, kNow), Result::invalid);
  // Three tasks have indexes 0 to 2, so 3 is the first index past the end.
  EXPECT_EQ(cancelTask(place.game, place.id, 3, kNow), Result::invalid);
  EXPECT_EQ(fingerprint(place.game), before);
}

// ---- Collecting ----

TEST(ProductionCollect, MovesEveryUnitAndGrantsItsExperience) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery);
  // One entry per finished unit, holding the item's number in a byte, oldest first.
  game.building(id)->ready = {uint8_t(Item::bread), uint8_t(Item::bread), uint8_t(Item::cake)};
  // Starts at -1 so that a collect which forgets to write the count cannot pass as one that
  // collected 0.
  int count = -1;
  ASSERT_EQ(collect(game, id, &count), Result::ok);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(stock(game, Item::bread), 2);
  EXPECT_EQ(stock(game, Item::cake), 1);
  EXPECT_TRUE(game.building(id)->ready.empty());
  EXPECT_EQ(game.xp, 2 * 5 + 12) << "bread grants 5 experience per unit, cake 12";
}

TEST(ProductionCollect, OnlyWhatFitsLeavesTheOldestFirst) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery);
  // The goods share one storage limit, so filling it with wood up to 2 below the cap leaves room
  // for exactly two units of whatever kind.
  give(game, Item::wood, game.storageCap() - 2);
  game.building(id)->ready = {uint8_t(Item::bread), uint8_t(Item::cake), uint8_t(Item::bread),
                              uint8_t(Item::bread), uint8_t(Item::bread)};
  int count = -1;
  // The five waiting units are tried in order: bread and cake fit, three loaves stay. A partial
  // collection still counts as ok; storage_full is kept for the case where not one unit fits.
  ASSERT_EQ(collect(game, id, &count), Result::ok) << "some units fitted";
  EXPECT_EQ(count, 2);
  EXPECT_EQ(stock(game, Item::bread), 1);
  EXPECT_EQ(stock(game, Item::cake), 1);
  EXPECT_EQ(game.building(id)->ready.size(), 3u);
  // Also shows that the count pointer may be null.
  EXPECT_EQ(collect(game, id, nullptr), Result::storage_full);
}

TEST(ProductionCollect, RefusalsChangeNothing) {
  Game game = workIsland();
  const int id = addWorkshop(game, Kind::bakery);
  std::string before = fingerprint(game);
  int count = -1;
  EXPECT_EQ(collect(game, 999, &count), Result::invalid);
  EXPECT_EQ(collect(game, id, &count), Result::nothing);
  EXPECT_EQ(fingerprint(game), before);

  // The second half needs a full store and a waiting loaf, so the fingerprint is taken again after
  // these changes.
  give(game, Item::wood, game.storageCap());
  game.building(id)->ready = {uint8_t(Item::bread)};
  before = fingerprint(game);
  EXPECT_EQ(collect(game, id, &count), Result::storage_full);
  // On a full store the count is written as 0, which overwrites the -1 from above.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fingerprint(game), before);
}

// ---- Auto-mode fee and choice ----

TEST(ProductionAutoCycleCost, ATenthOfTheValueRoundedHalfUpAtLeastOne) {
  const Game game = workIsland();  // market factors unset: base prices
  struct Case {
    Item out;
    int quantity;
    int expected;
    const char* why;
  };
  // The rows sit around the rounding edges: 14 gives 1.4 and goes down to 1, while 15 gives 1.5
  // and goes up to 2. Corn at 4 would round to 0 and is lifted to the minimum of 1 coin.
  const Case cases[] = {
      {Item::milk, 1, 1, "worth 14: 1 coin"},
      {Item::berry, 3, 2, "worth 15: 2 coins"},
      {Item::corn, 1, 1, "worth 4: still 1 coin"},
      {Item::cheese, 1, 6, "worth 60: 6 coins"},
      {Item::corn, 0, 1, "a quantity of 0 counts as 1"},
  };
  for (const Case& c : cases) {
    // The bread row is only a carrier: the product and its quantity are replaced, and they decide
    // the value.
    Recipe row = *recipe(kBread);
    row.out = c.out;
    row.outQty = c.quantity;
    EXPECT_EQ(autoCycleCost(game, row), c.expected) << c.why;
  }
  // A piece of clothing is worth its inputs: cloth 2 x 40 + yarn 44 = 124.
  EXPECT_EQ(autoCycleCost(game, *recipe(kHat)), 12);
}

TEST(ProductionAutoCycleCost, FollowsTheMarket) {
  Game game = workIsland();
  // The factor doubles the base price of 30, so the fee goes from 3 to 6 coins.
  game.mktFactor[static_cast<int>(Item::bread)] = 2.0f;  // bread sells at 60
  EXPECT_EQ(autoCycleCost(game, *recipe(kBread)), 6);
}

TEST(ProductionAutoAllowed, EverythingButBoats) {
  // Walks the whole catalogue, so a recipe added later is checked as well.
  for (int index = 0; index < kRecipeCount; ++index)
    EXPECT_EQ(autoAllowed(*recipe(index)), recipe(index)->boat < 0) << index;
}

TEST(ProductionSetWorkshopAuto, AddsTheRecipeAndSwitchesOn) {
  Bakery place = bakery();
  // The reference is read after several calls, which works only because setWorkshopAuto leaves the
  // building where it is in memory.
  Building& building = *place.game.building(place.id);
  // Any value other than 0 will do; it shows that switching on clears the note.
  building.autoNote = 9;
  ASSERT_EQ(setWorkshopAuto(place.game, place.id, kBread, true), Result::ok);
  EXPECT_EQ(building.autoRecipes, std::vector<int>{kBread});
  EXPECT_EQ(building.autoOn, 1);
  EXPECT_EQ(building.autoNote, 0);
  ASSERT_EQ(setWorkshopAuto(place.game, place.id, kBread, true), Result::ok);
  EXPECT_EQ(building.autoRecipes, std::vector<int>{kBread}) << "no recipe twice";
  // A recipe index of -1 names no recipe, so the call changes only the switch.
  ASSERT_EQ(setWorkshopAuto(place.game, place.id, -1, false), Result::ok);
  EXPECT_EQ(building.autoOn, 0);
  EXPECT_EQ(building.autoRecipes, std::vector<int>{kBread}) << "switching off keeps the list";
}

// An exception to the rule that a refused command changes nothing: the call answers no_material
// but keeps the recipe on the list. That is why no fingerprint is compared here.
TEST(ProductionSetWorkshopAuto, WithoutMaterialTheRecipeStaysChosenButTheModeStaysOff) {
  Bakery place = bakery();
  place.game.inventory[static_cast<int>(Item::egg)] = 0;
  EXPECT_EQ(setWorkshopAuto(place.game, place.id, kBread, true), Result::no_material);
  const Building& building = *place.game.building(place.id);
  EXPECT_EQ(building.autoOn, 0);
  EXPECT_EQ(building.autoRecipes, std::vector<int>{kBread});
  // Already on, the mode stays on whatever the stock.
  place.game.building(place.id)->autoOn = 1;
  // The egg is still missing, yet the answer is ok, because the stock is looked at only when the
  // mode goes from off to on.
  EXPECT_EQ(setWorkshopAuto(place.game, place.id, -1, true), Result::ok);
  EXPECT_EQ(building.autoOn, 1);
}

TEST(ProductionSetWorkshopAuto, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    int building;  // 0: the bakery
    int recipeIndex;
    bool on;
    int level;
    Result expected;
  };
  const Case cases[] = {
      {"unknown building", 999, kBread, true, 50, Result::invalid},
      {"recipe past the table", 0, kRecipeCount, true, 50, Result::invalid},
      {"recipe of another kind", 0, kSawnPlanks, true, 50, Result::invalid},
      {"player level below the recipe", 0, kBread, true, 4, Result::need_level},
      {"switching on an empty list does nothing", 0, -1, true, 50, Result::nothing},
  };
  for (const Case& c : cases) {
    Bakery place = bakery();
    place.game.level = c.level;
    const std::string before = fingerprint(place.game);
    // A 0 in the table stands for the bakery, whose id is known only once it has been built.
    EXPECT_EQ(setWorkshopAuto(place.game, c.building ? c.building : place.id, c.recipeIndex, c.on), c.expected)
        << c.name;
    EXPECT_EQ(fingerprint(place.game), before) << c.name;
  }
  // These two refusals need other workshops than the bakery. Unlike the lack of material above,
  // they leave the recipe off the list.
  Game game = workIsland();
  const int yard = addWorkshop(game, Kind::shipyard);
  const int weaver = addWorkshop(game, Kind::weaver);
  const std::string before = fingerprint(game);
  EXPECT_EQ(setWorkshopAuto(game, yard, kRowboat, true), Result::invalid) << "boats never run automatically";
  EXPECT_EQ(setWorkshopAuto(game, weaver, kCoat, true), Result::locked) << "tier 2 in a level 1 mill";
  EXPECT_EQ(fingerprint(game), before);
}

TEST(ProductionToggleAutoRecipe, AddsWithTheModeOnAndRemovesEvenWithoutMaterial) {
  Bakery place = bakery();
  // One sugar and one cream, with the flour already there, are just enough for the cake to be
  // accepted.
  give(place.game, Item::sugar, 1);
  give(place.game, Item::cream, 1);
  ASSERT_EQ(toggleAutoRecipe(place.game, place.id, kBread), Result::ok);
  ASSERT_EQ(toggleAutoRecipe(place.game, place.id, kCake), Result::ok);
  const Building& building = *place.game.building(place.id);
  EXPECT_EQ(building.autoRecipes, (std::vector<int>{kBread, kCake}));
  EXPECT_EQ(building.autoOn, 1);

  // Without flour neither recipe could be added, so the two calls below succeed only because
  // removing skips the check for goods.
  place.game.inventory[static_cast<int>(Item::flour)] = 0;
  ASSERT_EQ(toggleAutoRecipe(place.game, place.id, kBread), Result::ok);
  EXPECT_EQ(building.autoRecipes, std::vector<int>{kCake});
  // The cake is still on the list, so the mode stays on until that goes too.
  EXPECT_EQ(building.autoOn, 1);
  ASSERT_EQ(toggleAutoRecipe(place.game, place.id, kCake), Result::ok);
  EXPECT_TRUE(building.autoRecipes.empty());
  EXPECT_EQ(building.autoOn, 0) << "the last recipe gone switches the mode off";
}

// Differs from its neighbours in two ways: a locked input answers no_material where enqueue says
// item_locked, and a recipe refused for lack of goods is not kept on the list as setWorkshopAuto
// keeps it.
TEST(ProductionToggleAutoRecipe, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    int recipeIndex;
    void (*setUp)(Game&);
    Result expected;
  };
  const Case cases[] = {
      {"negative recipe", -1, [](Game&) {}, Result::invalid},
      {"recipe of another kind", kEgg, [](Game&) {}, Result::invalid},
      {"player level below the recipe", kBread, [](Game& g) { g.level = 4; }, Result::need_level},
      {"missing input", kBread, [](Game& g) { g.inventory[int(Item::egg)] = 0; }, Result::no_material},
      {"a locked input counts as missing", kBread, [](Game& g) { g.locked[int(Item::egg)] = 1; },
       Result::no_material},
  };
  for (const Case& c : cases) {
    Bakery place = bakery();
    c.setUp(place.game);
    const std::string before = fingerprint(place.game);
    EXPECT_EQ(toggleAutoRecipe(place.game, place.id, c.recipeIndex), c.expected) << c.name;
    EXPECT_EQ(fingerprint(place.game), before) << c.name;
  }
  Bakery place = bakery();
  // Checked apart from the table, whose rows can change the game but not the building id.
  EXPECT_EQ(toggleAutoRecipe(place.game, 999, kBread), Result::invalid);
}

}  // namespace
}  // namespace core
