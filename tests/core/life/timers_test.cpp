/*
 * Calls the timer functions of the island one by one, each on a fresh Game with hand-set clock
 * fields, and checks what they change and when they are due again. Several of them treat a
 * next-time of 0 as not started: the first call just sets the clock. Random results are predicted
 * by replaying rndStep on a copy of the generator state, so the order and the number of draws are
 * part of what is tested. Season and hour are set outside the Game, which is why the tests share a
 * fixture that resets them.
 */
#include "core/life/timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/random.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addPerson;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::kNow;
using buildtest::lastEvent;
using buildtest::newsCount;
using buildtest::workIsland;

// The generator after `count` draws, without touching the game.
uint64_t after(uint64_t rng, int count) {
  // The state is a copy, so the caller can compare the result with the game's generator after a
  // call that should have made exactly this many draws.
  for (int index = 0; index < count; ++index) rndStep(rng);
  return rng;
}

// setSeason and setClockHour take no Game, so what they set would outlast the test and shift the
// calendar of the next one. TearDown also runs when a failed ASSERT ends a test early.
class Timers : public ::testing::Test {
 protected:
  void TearDown() override { resetCalendarOffsets(); }
};

// ---- Season notice ----

TEST_F(Timers, TheFirstSeasonIsRecordedAndOnlyChangesAreAnnounced) {
  Game game = workIsland();
  setSeason(kNow, kAutumn);
  seasonNotice(game, kNow);
  EXPECT_EQ(game.lastSeason, kAutumn);
  EXPECT_TRUE(game.news.empty()) << "a state's first season is not news";
  seasonNotice(game, kNow + 10);
  EXPECT_TRUE(game.news.empty());
  // One season length later autumn has become winter, and this change is the first one to be
  // announced.
  seasonNotice(game, kNow + kSeason);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "season.3");
  EXPECT_EQ(game.news[0].args, "");
  EXPECT_NE(lastEvent(game, "season.3"), nullptr) << "the notice is logged too";
  EXPECT_EQ(game.lastSeason, kWinter);
}

TEST_F(Timers, WithoutSeasonEffectsNoNoticeAndNoFieldWeather) {
  Game game = workIsland();
  // Both functions would have work to do: the recorded season differs from the current one, and
  // the field weather is 500 s overdue. With the effects off, neither may touch its field.
  game.lastSeason = kSpring;
  game.fieldWeatherNext = kNow - 500;
  setSeason(kNow, kWinter);
  setSeasonEffects(false);
  const std::string before = fingerprint(game);
  seasonNotice(game, kNow);
  fieldWeather(game, kNow);
  EXPECT_EQ(fingerprint(game), before);
  EXPECT_EQ(game.lastSeason, kSpring);
  EXPECT_EQ(game.fieldWeatherNext, kNow - 500);
}

// ---- Storage-full notice ----

TEST_F(Timers, TheStorageNoticeComesOncePerFilling) {
  // Capacity 500: 97 % is 485 units, 90 % is 450.
  struct Step {
    int used;
    int notices;  // after this tick
    int latch;
  };
  // The steps run on one game and build on each other, so notices is a running total. The gap
  // between 90 and 97 % keeps a storage that wavers around the upper mark from raising the notice
  // again and again.
  const Step steps[] = {
      {400, 0, 0},  // below 90 %: the latch is armed
      {480, 0, 0},  // 96 %
      {485, 1, 1},  // 97 %: the notice
      {470, 1, 1},  // between 90 and 97 %: nothing again
      {490, 1, 1},
      {445, 1, 0},  // 89 %: armed again
      {485, 2, 1},  // 97 %: a second notice
  };
  Game game = workIsland();
  // The unit counts in the table match their percentages only at this capacity: 485 / 500 is
  // exactly 97 % and must already count as full.
  ASSERT_EQ(game.storageCap(), 500);
  int index = 0;
  for (const Step& step : steps) {
    // Sets the amount instead of adding to it, so a step can also lower the storage.
    game.inventory[static_cast<int>(Item::wood)] = step.used;
    storageFullNotice(game);
    EXPECT_EQ(newsCount(game, "ev.storage_full"), step.notices) << "step " << index;
    EXPECT_EQ(game.storageFullLatch, step.latch) << "step " << index;
    ++index;
  }
  EXPECT_EQ(game.news.back().args, "500");
}

TEST_F(Timers, ALoadedFullStorageGivesNoNoticeUntilItWasBelowNinetyPercent) {
  Game game = workIsland();
  // A fresh game has not decided its latch yet. At 95 % the first call sets it without a notice,
  // and the rise to 490 of 500 then stays silent because the latch was not cleared in between.
  give(game, Item::stone, 475);  // 95 %
  storageFullNotice(game);
  EXPECT_EQ(game.storageFullLatch, 1);
  give(game, Item::stone, 15);  // 98 %
  storageFullNotice(game);
  EXPECT_EQ(newsCount(game, "ev.storage_full"), 0);
}

TEST_F(Timers, AJobWaitingForRoomRaisesTheNoticeAtOnce) {
  Game game = workIsland();
  give(game, Item::stone, 250);  // 50 %
  // Armed by hand: on a fresh game the first call might set the latch silently instead of giving
  // the notice.
  game.storageFullLatch = 0;
  Gather job;
  job.villagerId = addPerson(game, Job::quarrier).id;
  job.waitReason = static_cast<uint8_t>(Result::storage_full);
  game.gathers.push_back(job);
  storageFullNotice(game);
  EXPECT_EQ(newsCount(game, "ev.storage_full"), 1);
  // While the job still shows the reason, the storage does not count as clear.
  game.inventory[static_cast<int>(Item::stone)] = 10;
  storageFullNotice(game);
  EXPECT_EQ(game.storageFullLatch, 1);
}

// ---- Clothes shop ----

TEST_F(Timers, TheOutfitterRestocksOnTheFourHourMarks) {
  Game game = workIsland();
  restockShop(game, kNow);
  EXPECT_EQ(game.shopNext, 0) << "no outfitter, no shop";
  addBuilding(game, Kind::outfitter, 5, 5)->buildEnd = kNow + 999;  // under construction counts
  restockShop(game, kNow);
  for (const Gear& offer : game.shopOffers) {
    EXPECT_GE(static_cast<int>(offer.rarity), 1);
    EXPECT_LE(static_cast<int>(offer.rarity), 4);
  }
  // The next multiple of 14400 s, which is four hours, strictly after now. A time of 15000 gives
  // floor(1.04) + 1 = 2 and so 28800. The marks are fixed and do not depend on when the shop was
  // first stocked.
  EXPECT_EQ(game.shopNext, (std::floor(kNow / 14400) + 1) * 14400);
  const uint64_t rng = game.rng;
  // One second before the mark the offers must stay; an unchanged generator shows that none were
  // drawn.
  restockShop(game, game.shopNext - 1);
  EXPECT_EQ(game.rng, rng) << "not yet time: no new offers";
}

// ---- Weather on fields ----

Building& growingField(Game& game, int x) {
  // The crop is halfway, planted 4000 s ago and ripe in 4000 s, so it was also growing during the
  // 1800 s of missed periods that a test below catches up on.
  Building& field = *addBuilding(game, Kind::field, x, 2);
  field.planted = 1;
  field.crop = Item::carrot;
  field.plantedAt = kNow - 4000;
  field.ripeAt = kNow + 4000;
  return field;
}

TEST_F(Timers, AWinterPauseIsCaughtUpSixPeriodsAtATime) {
  Game game = workIsland();
  setSeason(kNow, kWinter);
  growingField(game, 2);
  // 1800 / 120 = 15 periods. One call handles six of them and moves the clock to kNow - 1080, the
  // next one moves it to kNow - 360.
  game.fieldWeatherNext = kNow - 1800;  // 15 periods have passed
  // A generator whose next six draws spare the crop.
  uint64_t state = 1;
  for (;; ++state) {
    uint64_t probe = state;
    bool spared = true;
    // In winter a draw below 30 of 1000 destroys the crop. After a bad draw && skips the rest,
    // which does no harm because that state is rejected anyway.
    for (int draw = 0; draw < 6; ++draw) spared = spared && rndStep(probe) % 1000 >= 30;
    if (spared) break;
  }
  game.rng = state;
  fieldWeather(game, kNow);
  EXPECT_EQ(game.fieldWeatherNext, kNow - 1800 + 6 * 120);
  EXPECT_EQ(game.rng, after(state, 6)) << "one draw per growing field and period";
  EXPECT_EQ(game.buildings[0].planted, 1);
  // The draws of this call were not chosen, so the crop may freeze now; the test checks just the
  // clock.
  fieldWeather(game, kNow);
  EXPECT_EQ(game.fieldWeatherNext, kNow - 1800 + 12 * 120) << "the next tick goes on with the rest";
}

TEST_F(Timers, FrostDroughtAndWhichFieldsAreSpared) {
  struct Case {
    const char* why;
    int season;
    bool watered;
    Kind kind;
    bool ripe;
    int draws;  // by the one period handled
  };
  const Case cases[] = {
      {"winter: any growing field is at risk", kWinter, true, Kind::field, false, 1},
      {"summer: an unwatered field is at risk", kSummer, false, Kind::field, false, 1},
      {"summer: a watered field is spared", kSummer, true, Kind::field, false, 0},
      {"spring: no weather on fields", kSpring, false, Kind::field, false, 0},
      {"autumn: no weather on fields", kAutumn, false, Kind::field, false, 0},
      {"orchards are spared", kWinter, false, Kind::orchard, false, 0},
      {"a ripe crop is spared", kWinter, false, Kind::field, true, 0},
  };
  for (const Case& c : cases) {
    Game game = workIsland();
    setSeason(kNow, c.season);
    Building& field = growingField(game, 2);
    field.kind = c.kind;
    // Watering counts when it happened after planting, here 10 s after it.
    if (c.watered) field.wateredAt = field.plantedAt + 10;
    if (c.ripe) field.ripeAt = kNow - 200;
    game.fieldWeatherNext = kNow;
    // The state itself does not matter. The cases compare how many draws were made, not whether
    // the crop survived.
    game.rng = 777;
    fieldWeather(game, kNow);
    EXPECT_EQ(game.rng, after(777, c.draws)) << c.why;
    // The clock moves on even if the field was spared, so a harmless period is not handled again
    // later.
    EXPECT_EQ(game.fieldWeatherNext, kNow + 120) << c.why;
  }
  // A field watered before it was planted counts as unwatered.
  Game game = workIsland();
  setSeason(kNow, kSummer);
  // This watering lies 1000 s before the planting at kNow - 4000, so it does not protect the
  // present crop.
  growingField(game, 2).wateredAt = kNow - 5000;
  game.fieldWeatherNext = kNow;
  game.rng = 777;
  fieldWeather(game, kNow);
  EXPECT_EQ(game.rng, after(777, 1));
}

TEST_F(Timers, ALostCropIsAnnounced) {
  for (int season : {kSummer, kWinter}) {
    // Chances per 1000 draws: drought takes a crop at 0 to 9, frost at 0 to 29. The search below
    // finds a state whose first draw falls into that range.
    const int chance = season == kSummer ? 10 : 30;
    uint64_t state = 1;
    for (;; ++state) {
      uint64_t probe = state;
      if (static_cast<int>(rndStep(probe) % 1000) < chance) break;
    }
    Game game = workIsland();
    setSeason(kNow, season);
    growingField(game, 2);
    game.fieldWeatherNext = kNow;
    game.rng = state;
    fieldWeather(game, kNow);
    EXPECT_EQ(game.buildings[0].planted, 0);
    const char* key = season == kSummer ? "field.dried" : "field.frozen";
    ASSERT_EQ(newsCount(game, key), 1);
    EXPECT_EQ(game.news[0].args, "i:carrot");
  }
}

TEST_F(Timers, FieldWeatherStartsTwoMinutesAfterTheFirstTick) {
  Game game = workIsland();
  setSeason(kNow, kWinter);
  growingField(game, 2);
  const uint64_t rng = game.rng;
  // The time was still 0, so this call just sets the clock. The field is growing in winter and
  // would otherwise have cost a draw.
  fieldWeather(game, kNow);
  EXPECT_EQ(game.fieldWeatherNext, kNow + 120);
  EXPECT_EQ(game.rng, rng);
}

// ---- Drift crates ----

// All zones open; sand on the tiles with x + y even, water elsewhere, so every
// sand tile lies next to water.
Game beach() {
  Game game = workIsland();
  game.zoneOpen.fill(1);
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x)
      game.ground[y * kGridSize + x] = static_cast<uint8_t>((x + y) % 2 == 0 ? Ground::Sand : Ground::Water);
  return game;
}

TEST_F(Timers, ACrateWashesUpOnTheFirstFreeSandTileDrawn) {
  Game game = beach();
  game.driftNext = kNow;
  game.nextDriftId = 4;
  // A crate already lies on the first spot drawn that is sand.
  uint64_t probe = 99;
  int x = 0, y = 0;
  // Replays the search for a place: x is drawn before y, both from 1 to 46, and a pair that hits
  // water still uses up its two draws.
  do {
    x = static_cast<int>(rndStep(probe) % 46) + 1;
    y = static_cast<int>(rndStep(probe) % 46) + 1;
  } while ((x + y) % 2 != 0);
  game.drifts.push_back({1, x, y, 5});
  // The same state as the probe, so the search meets the occupied tile as its first sand and has
  // to go on to another.
  game.rng = 99;
  spawnDrifts(game, kNow);
  ASSERT_EQ(game.drifts.size(), 2u);
  const Game::Drift& crate = game.drifts.back();
  EXPECT_EQ(crate.id, 4);
  EXPECT_EQ(game.nextDriftId, 5);
  EXPECT_TRUE(crate.x != x || crate.y != y) << "no crate lands on another";
  EXPECT_EQ(game.ground[crate.y * kGridSize + crate.x], static_cast<uint8_t>(Ground::Sand));
  EXPECT_EQ(game.driftNext, kNow + 900);
}

TEST_F(Timers, CrateRollsAndDrawsFollowThePlacementRule) {
  Game game = beach();
  game.driftNext = kNow;
  game.rng = 4242;
  uint64_t probe = 4242;
  int x = 0, y = 0;
  do {
    x = static_cast<int>(rndStep(probe) % 46) + 1;
    y = static_cast<int>(rndStep(probe) % 46) + 1;
  } while ((x + y) % 2 != 0);
  // The roll is drawn after the place has been found. Drawing it earlier would shift the
  // coordinates of all later attempts.
  const uint32_t roll = rndStep(probe);
  spawnDrifts(game, kNow);
  ASSERT_EQ(game.drifts.size(), 1u);
  EXPECT_EQ(game.drifts[0].x, x);
  EXPECT_EQ(game.drifts[0].y, y);
  EXPECT_EQ(game.drifts[0].roll, roll);
  // Equal states prove that nothing was drawn besides the coordinates and the one roll.
  EXPECT_EQ(game.rng, probe);
}

TEST_F(Timers, TilesTakenByNatureBuildingsOrClosedZonesGetNoCrate) {
  struct Case {
    const char* why;
    void (*spoil)(Game& game, int x, int y);
  };
  // Each function spoils the one sand tile in a different way. Zones are 12 by 12 tiles, four to a
  // row, so tile 20, 20 lies in zone (20 / 12) * 4 + 20 / 12 = 5.
  const Case cases[] = {
      {"a palm stands there", [](Game& game, int x, int y) { game.nature.push_back({x, y, NatureKind::palm}); }},
      {"a building covers it", [](Game& game, int x, int y) { addBuilding(game, Kind::bench, x, y); }},
      {"its zone is closed", [](Game& game, int x, int y) { game.zoneOpen[(y / 12) * 4 + x / 12] = 0; }},
  };
  for (const Case& c : cases) {
    // A single sand tile on a sea; every attempt misses but the one on it.
    Game game = workIsland();
    game.zoneOpen.fill(1);
    game.ground[20 * kGridSize + 20] = static_cast<uint8_t>(Ground::Sand);
    c.spoil(game, 20, 20);
    game.driftNext = kNow;
    game.rng = 31;
    spawnDrifts(game, kNow);
    EXPECT_TRUE(game.drifts.empty()) << c.why;
    // Without a place there is no roll, so the count is exactly 400. The limit on attempts also
    // ends the search when no tile fits.
    EXPECT_EQ(game.rng, after(31, 400)) << c.why << ": 200 attempts of two draws";
  }
}

TEST_F(Timers, AFullBeachDrawsNothingButTheClockRunsOnBoundedly) {
  Game game = beach();
  game.drifts = {{1, 2, 2, 0}, {2, 4, 4, 0}, {3, 6, 6, 0}};
  // Twenty periods behind. One call makes up 8 of them, which leaves the clock at kNow - 900 * 12.
  game.driftNext = kNow - 900 * 20;
  const uint64_t rng = game.rng;
  spawnDrifts(game, kNow);
  EXPECT_EQ(game.rng, rng) << "three crates: no attempt";
  EXPECT_EQ(game.driftNext, kNow - 900 * 20 + 8 * 900) << "at most 8 periods per call";

  Game sea = workIsland();  // all water: no sand next to water anywhere
  sea.driftNext = kNow;
  sea.rng = 5;
  spawnDrifts(sea, kNow);
  EXPECT_EQ(sea.rng, after(5, 400));
  EXPECT_TRUE(sea.drifts.empty());

  Game fresh = beach();
  spawnDrifts(fresh, kNow);
  EXPECT_EQ(fresh.driftNext, kNow + 120) << "the first crate comes two minutes after the first tick";
  EXPECT_TRUE(fresh.drifts.empty());
}

// ---- Daily tasks ----

TEST_F(Timers, ANewDayEmptiesAndRedrawsAllFiveTasks) {
  Game game = workIsland();
  game.level = 10;
  // Days are counted as whole multiples of 86400 s, so a new day begins when this number changes,
  // not 24 hours after the last reset.
  const int today = static_cast<int>(std::floor(kNow / 86400));
  game.taskDay = today - 1;
  game.taskPoints = 80;
  game.chestRound = 2;
  game.chestOpened = {1, 1, 0};
  game.taskClaimed = {1, 1, 1, 0, 0};
  // All slots start with the same type, so the pairwise check below can hold only after a redraw.
  for (Game::DailyTask& task : game.tasks) task = {3, 99, 5, 20};
  resetDailyTasks(game, kNow);
  EXPECT_EQ(game.taskDay, today);
  EXPECT_EQ(game.taskPoints, 0);
  EXPECT_EQ(game.chestRound, 0);
  for (uint8_t opened : game.chestOpened) EXPECT_EQ(opened, 0);
  for (int slot = 0; slot < kTaskSlots; ++slot) {
    EXPECT_EQ(game.taskClaimed[slot], 0);
    EXPECT_GE(game.tasks[slot].type, 0) << "slot " << slot;
    EXPECT_EQ(game.tasks[slot].points, 20);
    for (int other = 0; other < slot; ++other) EXPECT_NE(game.tasks[slot].type, game.tasks[other].type);
  }
  const std::string before = fingerprint(game);
  // The day number is unchanged, so the fingerprint, taken after the redraw, must stay as it is.
  resetDailyTasks(game, kNow + 60);
  EXPECT_EQ(fingerprint(game), before) << "the same day: nothing";
}

// ---- Gull ----

TEST_F(Timers, TheGullFliesForTwentyTwoSecondsAndComesBackLater) {
  Game game = workIsland();
  // The first call starts the clock, with the first flight 240 s ahead. A gullAt of 0 means that
  // no gull is in the air.
  tickGull(game, kNow);
  EXPECT_EQ(game.gullNext, kNow + 240);
  EXPECT_EQ(game.gullAt, 0);

  game.rng = 8080;
  uint64_t probe = 8080;
  const uint32_t seed = rndStep(probe) % 1000;
  // The gap is 0 to 419 s on top of 480, so the next gull starts 480 to 899 s after this one, long
  // after the 22 s flight is over. The seed is drawn before the gap.
  const uint32_t gap = rndStep(probe) % 420;
  const double start = kNow + 240;
  tickGull(game, start);
  EXPECT_EQ(game.gullAt, start);
  EXPECT_EQ(game.gullSeed, static_cast<int>(seed));
  EXPECT_EQ(game.gullNext, start + 480 + gap);

  tickGull(game, start + 21);
  EXPECT_EQ(game.gullAt, start);
  tickGull(game, start + 22);
  EXPECT_EQ(game.gullAt, 0) << "the flight is over";
}

TEST_F(Timers, NoGullWhileTheVillageSleepsOrAnotherFlies) {
  Game game = workIsland();
  game.dayNight = 1;
  setClockHour(kNow, 23.0f);
  // A flight is overdue, so it is the hour alone that holds it back; no draw may be made for it
  // either.
  game.gullNext = kNow - 1;
  const uint64_t rng = game.rng;
  tickGull(game, kNow);
  EXPECT_EQ(game.gullAt, 0);
  EXPECT_EQ(game.rng, rng);

  // The second half needs the normal clock again, as the late hour would hold the gull back by
  // itself.
  resetCalendarOffsets();
  Game flying = workIsland();
  // Ten seconds into a flight of 22, with the next one already due: the running flight must keep
  // its start time.
  flying.gullAt = kNow - 10;
  flying.gullNext = kNow - 1;
  const uint64_t rngFlying = flying.rng;
  tickGull(flying, kNow);
  EXPECT_EQ(flying.gullAt, kNow - 10);
  EXPECT_EQ(flying.rng, rngFlying);
}

// ---- Goal slots ----

TEST_F(Timers, EmptyGoalSlotsAreFilledAndHeldOnesKept) {
  Game game = workIsland();
  game.level = 10;
  // The first two numbers are the type, 2, and the target, 7. A type below 0 marks an empty slot.
  game.goals[1] = {2, 7, 0, 100, 8};
  refillGoals(game);
  EXPECT_GE(game.goals[0].type, 0);
  EXPECT_GE(game.goals[2].type, 0);
  EXPECT_EQ(game.goals[1].type, 2);
  EXPECT_EQ(game.goals[1].target, 7) << "a held goal is not redrawn";
  // New goals must differ in type from the held goal and from each other.
  EXPECT_NE(game.goals[0].type, 2);
  EXPECT_NE(game.goals[2].type, game.goals[0].type);
  const uint64_t rng = game.rng;
  refillGoals(game);
  EXPECT_EQ(game.rng, rng) << "no empty slot, no draw";
}

// ---- Newcomers ----

TEST_F(Timers, NewcomersComeFasterTheMoreJoyTheIslandHas) {
  struct Case {
    int benches;     // joy 1 each, besides the villa's 4
    double seconds;  // max(150 - 4 x joy, 45)
  };
  // With the villa's 4, the joy is 4, 10, 30 and 40. That gives 150 - 16 = 134 and 150 - 40 = 110;
  // the last two would be 30 and -10 and are raised to 45.
  const Case cases[] = {{0, 134}, {6, 110}, {26, 45}, {36, 45}};
  for (const Case& c : cases) {
    Game game = workIsland();
    addBuilding(game, Kind::villa, 40, 40);  // 7 beds, joy 4 per level
    for (int bench = 0; bench < c.benches; ++bench) addBuilding(game, Kind::bench, bench % 40, bench / 40);
    const int joy = game.joy() - 4;
    // Makes sure that the bare island adds no joy of its own, which the expected seconds rely on.
    ASSERT_EQ(joy, c.benches);
    game.nextArrival = kNow - 1;
    tickNewcomers(game, kNow);
    ASSERT_EQ(game.villagers.size(), 1u);
    EXPECT_EQ(game.nextArrival, kNow + c.seconds) << "joy " << c.benches + 4;
  }
}

TEST_F(Timers, ANewcomerTakesAFreeBedAndIsAnnouncedOnce) {
  Game game = workIsland();
  const int cottage = addBuilding(game, Kind::cottage, 4, 4)->id;
  tickNewcomers(game, kNow);
  EXPECT_TRUE(game.villagers.empty()) << "the first check only starts the clock";
  EXPECT_EQ(game.nextArrival, kNow + 150 - 4 * 1) << "the cottage's joy 1";
  tickNewcomers(game, game.nextArrival - 1);
  EXPECT_TRUE(game.villagers.empty());

  const uint64_t events = game.eventCount;
  // Exactly the scheduled time, 150 - 4 = 146 s after the first call, already counts as due.
  tickNewcomers(game, kNow + 146);
  ASSERT_EQ(game.villagers.size(), 1u);
  EXPECT_EQ(game.villagers[0].home, cottage);
  EXPECT_EQ(game.villagers[0].job, Job::none);
  EXPECT_EQ(game.eventCount, events + 1) << "one event; the news is not logged again";
  const Game::Event* arrived = lastEvent(game, "ev.arrived");
  ASSERT_NE(arrived, nullptr);
  EXPECT_EQ(arrived->args, game.villagers[0].name);
  ASSERT_EQ(newsCount(game, "arrived.nojob"), 1);
  EXPECT_EQ(game.news.back().args, game.villagers[0].name);
}

TEST_F(Timers, AFullVillageWaitsHalfAMinuteForAFreedBed) {
  Game game = workIsland();
  addBuilding(game, Kind::cottage, 4, 4);
  addBuilding(game, Kind::cottage, 8, 4)->buildEnd = kNow + 100;  // unfinished: no beds yet
  // 1 is the id of the first cottage, whose two beds at level 1 are now both taken.
  addPerson(game, Job::none).home = 1;
  addPerson(game, Job::none).home = 1;
  game.nextArrival = kNow - 500;
  tickNewcomers(game, kNow);
  EXPECT_EQ(game.nextArrival, kNow + 30);
  // The wait at kNow + 30 is not over, yet it moves to kNow + 40. While no bed is free, each call
  // keeps the arrival at least 30 s ahead, so a newcomer does not appear at the moment a bed is
  // freed.
  tickNewcomers(game, kNow + 10);
  EXPECT_EQ(game.nextArrival, kNow + 40);
  game.nextArrival = kNow + 900;
  tickNewcomers(game, kNow + 20);
  EXPECT_EQ(game.nextArrival, kNow + 900) << "a later time is kept";
}

// ---- Order slots ----

TEST_F(Timers, AnEmptyOrderSlotWaitsForItsTime) {
  Game game = workIsland();
  // For an empty slot the time says when it may be filled. Slot 4 alone is already due; the others
  // follow 20 s later.
  for (Order& order : game.orders) order.time = kNow + 20;
  game.orders[4].time = kNow - 5;
  refillOrders(game, kNow);
  for (int slot = 0; slot < kOrderSlots; ++slot)
    EXPECT_EQ(game.orders[slot].lines.empty(), slot != 4) << "slot " << slot;
  // Filling the slot replaces the waiting time with the moment at which the order was made.
  EXPECT_EQ(game.orders[4].time, kNow);
  const uint64_t rng = game.rng;
  // One second early: the four empty slots must not cost a draw, and the order in slot 4 is kept.
  refillOrders(game, kNow + 19);
  EXPECT_EQ(game.rng, rng);
  refillOrders(game, kNow + 20);
  for (const Order& order : game.orders) EXPECT_FALSE(order.lines.empty());
}

}  // namespace
}  // namespace core
