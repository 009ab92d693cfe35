// Boats at sea: voyages and their times, fishing and hauls, working hours,
// crews, expeditions with their finds, storms and the sea step in the tick.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/random.h"
#include "core/sea/sea.h"
#include "core/work/tick.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using core::Game;
using core::Result;
using core::Vessel;
using core::VesselState;
using core::VesselType;
using core::Voyage;

bool calmUntil(double from, double to) {
  // Steps of one weather period miss none in between, and running on to to + 360 makes sure the
  // period holding the end is looked at. From 100 to 500 it tests 100, 460 and 820, that is
  // periods 0, 1 and 2.
  for (double t = from; t <= to + 360; t += 360)
    if (core::weatherAt(t) == core::kStorm) return false;
  return true;
}

// The start (06:00) of the first game day after 1.7e9 whose daylight has no
// storm, so that tests which are not about storms lose no boat.
double calmDay() {
  // The search runs once and its result is kept, so every caller gets the same day.
  static const double day = [] {
    // The margin of 400 s is longer than a period of 360 s, so the neighbouring periods before and
    // after the day are calm too.
    for (double start = 1920.0 * 885417;; start += 1920)
      if (calmUntil(start - 400, start + 1920 + 400)) return start;
  }();
  return day;
}

const double kDay = calmDay();

// Hour 8 is kDay + 225 and hour 19 is kDay + 1462.5. The scale fits up to 22:00; the night takes
// just the remaining 120 s, so eight the next morning is atHour(8) + 1920 and not atHour(32).
double atHour(double hour) { return kDay + (hour - 6.0) * 112.5; }  // 16 hours in the 1800 s of daylight

// The default args value stands for any args, so a test can still ask for an entry whose args are
// empty.
bool hasNews(const Game& game, const std::string& key, const std::string& args = "\x01") {
  for (const Game::News& news : game.news)
    if (news.key == key && (args == "\x01" || news.args == args)) return true;
  return false;
}

struct Harbour {
  Game game = buildtest::grassIsland();
  Harbour() {
    core::ensureChart(game);
    // Set after the chart is made, so that the generator starts from the same state whatever the
    // chart may have drawn.
    game.rng = 0x5EEDull;
  }
  // The reference points into the vessel list, and adding another boat may move that list. Tests
  // that go on to change the list keep the id instead.
  Vessel& boat(VesselType type) {
    Vessel v;
    v.id = game.nextVesselId++;
    v.type = type;
    // Belongs to the island being played, which is what puts it under the working hours and crew
    // rules tested below.
    v.home = game.isleId;
    v.toX = v.fromX = core::kHomeCellX;
    v.toY = v.fromY = core::kHomeCellY;
    v.stormPeriod = -1;
    v.berthX = -1;
    game.vessels.push_back(v);
    return game.vessels.back();
  }
  int fisher() { return buildtest::addPerson(game, core::Job::fisher).id; }
};

// Every voyage, out or turned home, is timed by the one formula: whole cells
// along the line, rounded up, at the boat's speed, and never under a minute.
TEST(Voyage, TimesAreWholeCellsAtTheBoatsSpeed) {
  struct Case {
    VesselType type;
    int fromX, fromY, toX, toY;
    double seconds;
  };
  const Case cases[] = {
      {VesselType::Expedition, 15, 9, 20, 9, 187.5},   // 5 cells at 1.6 a minute
      {VesselType::Rowboat, 15, 9, 18, 13, 300},       // 3-4-5: exactly 5 cells
      {VesselType::Rowboat, 18, 13, 15, 9, 300},       // the same way back
      {VesselType::Rowboat, 0, 0, 2, 1, 180},          // 2.24 cells count as 3
      {VesselType::Rowboat, 15, 9, 15, 9, 60},         // no way at all: a minute
      {VesselType::Expedition, 15, 9, 16, 9, 60},      // 37.5 s is raised to a minute
      {VesselType::Cutter, 0, 0, 0, 14, 600},          // 14 cells at 1.4 a minute
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(core::voyageSeconds(c.type, c.fromX, c.fromY, c.toX, c.toY), c.seconds)
        << static_cast<int>(c.type) << " (" << c.fromX << "," << c.fromY << ")->(" << c.toX << "," << c.toY << ")";
  // Cells from a damaged save at the ends of int: no overflow, a long finite voyage.
  const double far = core::voyageSeconds(VesselType::Rowboat, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // INT_MAX - INT_MIN does not fit an int, so the differences must be taken in a wider type. The
  // way is about 6e9 cells, or some 3.6e11 s at a cell a minute.
  EXPECT_TRUE(std::isfinite(far));
  EXPECT_GT(far, 1e9);
}

TEST(Voyage, ExpeditionTimesThereAndBack) {
  Harbour harbour;
  Game& game = harbour.game;
  const int ship = harbour.boat(VesselType::Expedition).id;
  // The chart has 30 columns and 18 rows counted from 0, so column 30 here and row 18 below are
  // each the first one outside.
  EXPECT_EQ(core::sendExpedition(game, ship, 30, 5, kDay), Result::invalid);
  EXPECT_EQ(core::sendExpedition(game, ship, 5, 18, kDay), Result::invalid);
  core::vessel(game, ship)->stowed = 1;
  EXPECT_EQ(core::sendExpedition(game, ship, 20, 9, kDay), Result::busy);
  core::vessel(game, ship)->stowed = 0;

  ASSERT_EQ(core::sendExpedition(game, ship, 20, 9, kDay), Result::ok);
  const Vessel& out = *core::vessel(game, ship);
  EXPECT_EQ(out.state, VesselState::Sailing);
  EXPECT_EQ(out.voyage, Voyage::Explore);
  EXPECT_EQ(out.arriveAt, kDay + 187.5);  // 5 cells at 1.6 a minute
  // The period of the departure is noted as already dealt with. This is what spares a boat the
  // loss roll for a storm it set out in.
  EXPECT_EQ(out.stormPeriod, static_cast<int64_t>(std::floor(kDay / 360)));
  EXPECT_EQ(core::sendExpedition(game, ship, 20, 9, kDay), Result::busy);

  Harbour home;
  const int stay = home.boat(VesselType::Expedition).id;
  // The target is the home cell itself, so there is no distance and the minimum of 60 s applies.
  ASSERT_EQ(core::sendExpedition(home.game, stay, 15, 9, kDay), Result::ok);
  EXPECT_EQ(core::vessel(home.game, stay)->arriveAt, kDay + 60) << "every voyage lasts a minute at least";
}

TEST(Voyage, ExplorationUncoversTheSeaFindsIslandsAndComesBack) {
  Harbour harbour;
  Game& game = harbour.game;
  const core::Isle* far = nullptr;
  for (const core::Isle& island : game.isles)
    if (island.id != 0 && (!far || island.x < far->x)) far = &island;
  ASSERT_NE(far, nullptr);
  const int farId = far->id, farX = far->x, farY = far->y;
  const std::string name = core::isleName(far->seed);
  ASSERT_EQ(far->status, core::IsleStatus::Undiscovered);
  const int ship = harbour.boat(VesselType::Expedition).id;
  ASSERT_EQ(core::sendExpedition(game, ship, farX, farY, kDay), Result::ok);
  const double arrive = core::vessel(game, ship)->arriveAt;
  // One second late on purpose: if the way back were timed from the tick, departAt would be off by
  // that second.
  core::tickSea(game, arrive + 1);
  const Vessel& back = *core::vessel(game, ship);
  EXPECT_EQ(back.voyage, Voyage::ReturnFromExplore);
  EXPECT_EQ(back.departAt, arrive) << "the way back starts at the arrival, not now";
  EXPECT_EQ(back.arriveAt - back.departAt, arrive - kDay);
  EXPECT_EQ(back.toX, core::kHomeCellX);
  EXPECT_EQ(core::isle(game, farId)->status, core::IsleStatus::Discovered);
  EXPECT_TRUE(hasNews(game, "sea.found", name));
  int uncovered = 0;
  for (int y = 0; y < core::kChartHeight; ++y)
    for (int x = 0; x < core::kChartWidth; ++x)
      if ((x - farX) * (x - farX) + (y - farY) * (y - farY) <= 12) uncovered += game.fog[y * 30 + x];
  int inChart = 0;
  // Three cells each way are enough, since 3 * 3 = 9 is within 12 and 4 * 4 = 16 is not. Away from
  // the edges that makes 37 cells; the bounds check drops those outside the chart.
  for (int y = farY - 3; y <= farY + 3; ++y)
    for (int x = farX - 3; x <= farX + 3; ++x)
      if (x >= 0 && y >= 0 && x < 30 && y < 18 && (x - farX) * (x - farX) + (y - farY) * (y - farY) <= 12) ++inChart;
  EXPECT_EQ(uncovered, inChart);

  core::tickSea(game, back.arriveAt);
  EXPECT_EQ(core::vessel(game, ship)->state, VesselState::Docked);
  EXPECT_TRUE(hasNews(game, "sea.back", "expedition"));
}

// The loot roll and what each band gives, with the draws predicted.
TEST(Voyage, ExplorationLootBands) {
  int seen[4] = {};
  // Tries one seed after another until each of the four bands has come up, and stops there. The
  // check after the loop fails if 399 seeds were not enough.
  for (uint64_t seed = 1; seed < 400; ++seed) {
    Harbour harbour;
    Game& game = harbour.game;
    game.level = 7;
    const int ship = harbour.boat(VesselType::Expedition).id;
    ASSERT_EQ(core::sendExpedition(game, ship, 2, 2, kDay), Result::ok);
    const double arrive = core::vessel(game, ship)->arriveAt;
    // A storm on the way would take a draw for the loss roll and shift the loot roll predicted
    // below.
    ASSERT_TRUE(calmUntil(kDay, arrive));
    // Set after the ship has left, so the loot roll is the first draw from this seed.
    game.rng = seed;
    // A copy that is advanced alongside the game. It has to make the same draws in the same order
    // as the sea step to predict the find.
    uint64_t state = seed;
    const uint32_t roll = core::rndStep(state) % 100;
    const int coins = game.coins;
    const int64_t earned = game.earned;
    const size_t wardrobe = game.wardrobe.size();
    core::tickSea(game, arrive);
    // The bands are 0 to 44, 45 to 64, 65 to 84 and 85 to 99, so coins come up in 45 of 100 rolls
    // and nothing in 15.
    if (roll <= 44) {
      // The second draw sets the amount, from 70 + 0 + 60 = 130 up to 70 + 119 + 60 = 249.
      const int n = 70 + static_cast<int>(core::rndStep(state) % 120) + 60;
      EXPECT_EQ(game.coins - coins, n);
      EXPECT_EQ(game.earned - earned, n);
      EXPECT_TRUE(hasNews(game, "sea.loot_coins", std::to_string(n)));
      ++seen[0];
    } else if (roll <= 64) {
      EXPECT_EQ(game.wardrobe.size(), wardrobe + 1);
      EXPECT_GE(static_cast<int>(game.wardrobe.back().rarity), 1);
      EXPECT_LE(static_cast<int>(game.wardrobe.back().rarity), 4);
      ++seen[1];
    } else if (roll <= 84) {
      EXPECT_TRUE(hasNews(game, "luck.collect"));
      ++seen[2];
    } else {
      EXPECT_EQ(game.coins, coins);
      EXPECT_EQ(game.wardrobe.size(), wardrobe);
      // The local state has moved one step here, so equality means the game made the loot roll and
      // no further draw.
      EXPECT_EQ(game.rng, state) << "nothing found: one draw";
      ++seen[3];
    }
    if (seen[0] && seen[1] && seen[2] && seen[3]) break;
  }
  for (int band = 0; band < 4; ++band) EXPECT_GT(seen[band], 0) << band;
}

// Coins found at sea by a purse five below its top: the news says five.
TEST(Voyage, ExplorationCoinsIntoAFullPurseNameWhatArrived) {
  // The first generator state whose loot roll falls in the coin band.
  const auto coinBand = [](uint64_t state) { return core::rndStep(state) % 100 <= 44; };
  uint64_t seed = 1;
  while (!coinBand(seed)) ++seed;
  Harbour harbour;
  Game& game = harbour.game;
  const int ship = harbour.boat(VesselType::Expedition).id;
  ASSERT_EQ(core::sendExpedition(game, ship, 2, 2, kDay), Result::ok);
  const double arrive = core::vessel(game, ship)->arriveAt;
  ASSERT_TRUE(calmUntil(kDay, arrive));
  game.rng = seed;
  // The smallest find is 130 coins and just 5 fit. The purse must stop at INT_MAX without
  // overflowing, and earned may grow by no more than what went in.
  game.coins = INT_MAX - 5;
  const int64_t earned = game.earned;
  core::tickSea(game, arrive);
  EXPECT_EQ(game.coins, INT_MAX);
  EXPECT_EQ(game.earned - earned, 5);
  EXPECT_TRUE(hasNews(game, "sea.loot_coins", "5"));
}

TEST(Fishing, HaulsFillTheHoldThenHomeAndUnloadWhatFits) {
  Harbour harbour;
  Game& game = harbour.game;
  // The catch needs storage to go into; the amount of free space is set exactly further down.
  core::Building* store = core::addBuilding(game, core::Kind::warehouse, 5, 5);
  (void)store;
  Vessel& boat = harbour.boat(VesselType::Rowboat);
  const int id = boat.id;
  EXPECT_EQ(core::startFishing(game, id, atHour(8)), Result::need_worker);
  boat.crew = harbour.fisher();
  const double start = atHour(8);
  ASSERT_TRUE(calmUntil(start, start + 2000));
  ASSERT_EQ(core::startFishing(game, id, start), Result::ok);
  EXPECT_EQ(core::startFishing(game, id, start), Result::busy);
  // A haul takes 300 s and brings 2 fish: none after 299 s, 4 after 600 s, and 10 after 1500 s,
  // which fills the hold.
  core::tickSea(game, start + 299);
  EXPECT_EQ(core::vessel(game, id)->fish, 0);
  core::tickSea(game, start + 600);
  EXPECT_EQ(core::vessel(game, id)->fish, 4);

  // Room for three: three go in, seven stay aboard and it does not go out again.
  const int cap = game.storageCap();
  // Sets the stone so that all but three units are used. With a cap of 100 and 40 used, 10 of them
  // stone, it becomes 100 - 3 - 40 + 10 = 67, and 30 + 67 = 97.
  game.inventory[static_cast<int>(core::Item::stone)] = cap - 3 - game.storageUsed() +
                                                       game.inventory[static_cast<int>(core::Item::stone)];
  // A single tick over 900 s has to make up the three hauls missed since the last one, taking the
  // catch from 4 to 10.
  core::tickSea(game, start + 1500);
  const Vessel& full = *core::vessel(game, id);
  EXPECT_EQ(full.fish, 10);
  EXPECT_EQ(full.state, VesselState::Sailing);
  EXPECT_EQ(full.departAt, start + 1500) << "turned home at the fifth haul";
  // The way home takes the minimum of 60 s. Of the 10 fish, 3 go into the store and 7 stay in the
  // hold.
  core::tickSea(game, start + 1560);
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Docked);
  EXPECT_EQ(core::vessel(game, id)->fish, 7);
  EXPECT_EQ(game.inventory[static_cast<int>(core::Item::fish)], 3);
  EXPECT_TRUE(hasNews(game, "sea.catch", "3"));
  core::tickSea(game, start + 1600);
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Docked) << "a hold not empty keeps it in";
}

TEST(Fishing, WorkingHoursFromSevenToNineteen) {
  Harbour harbour;
  Game& game = harbour.game;
  core::addBuilding(game, core::Kind::warehouse, 5, 5);
  Vessel& boat = harbour.boat(VesselType::Rowboat);
  const int id = boat.id;
  boat.crew = harbour.fisher();
  // Calm for the whole outing: a lost boat would make the lookups below return null.
  ASSERT_TRUE(calmUntil(atHour(6.5), atHour(19.5)));
  core::tickSea(game, atHour(6.9));
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Docked);
  // Nobody calls startFishing here; the sea step itself sends out a docked boat with a crew once
  // it is seven.
  core::tickSea(game, atHour(7.0));
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Fishing);
  for (double hour = 7.0; hour < 19.0; hour += 0.05) core::tickSea(game, atHour(hour));
  // From 7:00 to 19:00 are 12 * 112.5 = 1350 s, room for four hauls of 300 s and half of a fifth.
  // The hold is not full, so it is the hour that brings the boat home.
  EXPECT_EQ(core::vessel(game, id)->fish, 8) << "four hauls before 19:00";
  core::tickSea(game, atHour(19.0));
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Sailing);
  core::tickSea(game, atHour(19.0) + 60);
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Docked);
  EXPECT_EQ(game.inventory[static_cast<int>(core::Item::fish)], 8);

  // A sick crew or a hunger strike keeps the boat in; a crew who found a workplace leaves it.
  game.villager(boat.crew)->sickUntil = atHour(30);
  core::tickSea(game, atHour(8) + 1920);
  EXPECT_EQ(core::vessel(game, id)->state, VesselState::Docked);
  // Any workplace other than 0 counts, even an id with no building behind it. The next sea step
  // then takes the villager off the boat.
  game.villager(core::vessel(game, id)->crew)->work = 77;
  core::tickSea(game, atHour(8) + 1921);
  EXPECT_EQ(core::vessel(game, id)->crew, 0);
}

TEST(Crew, ChecksInOrderAndTrainsTheJobless) {
  Harbour harbour;
  Game& game = harbour.game;
  const int rowboat = harbour.boat(VesselType::Rowboat).id;
  const int cutter = harbour.boat(VesselType::Cutter).id;
  const int cargo = harbour.boat(VesselType::CargoShip).id;
  const int fisher = harbour.fisher();
  // A cargo ship takes no crew, so even a fit fisher is refused.
  EXPECT_EQ(core::setCrew(game, cargo, fisher), Result::invalid);
  EXPECT_EQ(core::setCrew(game, rowboat, 999), Result::invalid);
  ASSERT_EQ(core::setCrew(game, rowboat, fisher), Result::ok);
  EXPECT_EQ(core::setCrew(game, cutter, fisher), Result::busy) << "crews another boat";
  const int child = buildtest::addPerson(game, core::Job::none, 0, true).id;
  EXPECT_EQ(core::setCrew(game, cutter, child), Result::invalid);
  const int baker = buildtest::addPerson(game, core::Job::baker).id;
  EXPECT_EQ(core::setCrew(game, cutter, baker), Result::wrong_job);
  const int ill = harbour.fisher();
  game.villager(ill)->sickUntil = kDay + 100;
  EXPECT_EQ(core::setCrew(game, cutter, ill), Result::sick);

  const int idle = buildtest::addPerson(game, core::Job::none).id;
  // One coin short of the training price. The 80 below is used up completely, so the purse must
  // end at 0.
  game.coins = 79;
  EXPECT_EQ(core::setCrew(game, cutter, idle), Result::no_coins) << "training a fisher costs 80";
  game.coins = 80;
  ASSERT_EQ(core::setCrew(game, cutter, idle), Result::ok);
  EXPECT_EQ(game.coins, 0);
  EXPECT_EQ(game.villager(idle)->job, core::Job::fisher);
  EXPECT_EQ(core::vessel(game, cutter)->crew, idle);

  // Put to sea by hand, to show that a crew cannot be taken off until the boat is docked again.
  core::vessel(game, rowboat)->state = VesselState::Fishing;
  EXPECT_EQ(core::setCrew(game, rowboat, 0), Result::busy);
  core::vessel(game, rowboat)->state = VesselState::Docked;
  // Id 0 stands for nobody and clears the crew.
  EXPECT_EQ(core::setCrew(game, rowboat, 0), Result::ok);
  EXPECT_EQ(core::vessel(game, rowboat)->crew, 0);
}

// Storm periods from a start time on: the first n whose weather is a storm.
std::vector<int64_t> stormPeriods(double from, int n) {
  std::vector<int64_t> periods;
  // Begins with the period that holds the start time, so a storm already blowing then would be the
  // first one returned.
  for (int64_t k = static_cast<int64_t>(std::floor(from / 360)); static_cast<int>(periods.size()) < n; ++k)
    if (core::weatherOfPeriod(k) == core::kStorm) periods.push_back(k);
  return periods;
}

TEST(Storms, OneLossRollPerStormPeriodAtSeaAndOneWarning) {
  const std::vector<int64_t> storms = stormPeriods(kDay, 3);
  // A fishing boat out from the period before the first storm until inside the third.
  const double start = storms[0] * 360.0 - 200;
  const double end = storms[2] * 360.0 + 100;
  Harbour harbour;
  Game& game = harbour.game;
  Vessel& boat = harbour.boat(VesselType::Cutter);
  const int id = boat.id;
  boat.home = 3;  // a boat of another island: no working hours or crew rules
  boat.state = VesselState::Fishing;
  boat.departAt = start;
  // The departure period counts as dealt with, so the first storm is a new one and must be rolled
  // for.
  boat.stormPeriod = static_cast<int64_t>(std::floor(start / 360));
  boat.nextCatch = end + 1e6;  // no hauls in the way
  // A generator state that survives three rolls of 12 %, and the state after them.
  uint64_t draws = 0;
  for (uint64_t seed = 1;; ++seed) {
    uint64_t state = seed;
    bool sinks = false;
    // The |= evaluates its right side even after a sinking roll, so the state moves exactly three
    // steps in every pass. That makes draws the state after three rolls.
    for (int roll = 0; roll < 3; ++roll) sinks |= core::rndStep(state) % 100 < 12;
    if (sinks) continue;
    game.rng = seed;
    draws = state;
    break;
  }
  int warnings = 0;
  // Ticks of 7 s fall about 51 times into each period, so a roll or a warning per tick instead of
  // per period would be noticed at once.
  for (double t = start; t <= end; t += 7) {
    const size_t before = game.news.size();
    core::tickSea(game, t);
    for (size_t i = before; i < game.news.size(); ++i) warnings += game.news[i].key == "sea.storm_warning";
    ASSERT_NE(core::vessel(game, id), nullptr);
  }
  EXPECT_EQ(game.rng, draws) << "exactly three loss rolls";
  int expectedWarnings = 0;
  // A warning for period k is given in period k - 1. The count therefore starts one period after
  // the departure and runs one past the end, in case another storm follows directly.
  for (int64_t k = static_cast<int64_t>(std::floor(start / 360)) + 1; k <= static_cast<int64_t>(std::floor(end / 360)) + 1; ++k)
    expectedWarnings += core::weatherOfPeriod(k) == core::kStorm;
  EXPECT_EQ(warnings, expectedWarnings) << "once per storm period, in the period before it";

  // A docked boat draws nothing and hears no warning.
  Harbour calm;
  calm.boat(VesselType::Cutter);
  calm.game.rng = 42;
  // Runs through the same three storms, so it is being docked that spares this boat, not the
  // weather.
  for (double t = start; t <= end; t += 30) core::tickSea(calm.game, t);
  EXPECT_EQ(calm.game.rng, 42u);
  EXPECT_FALSE(hasNews(calm.game, "sea.storm_warning"));
}

TEST(Storms, SettingOutInAStormDrawsNothingForThatPeriodAndSinkingLandsPassengers) {
  const int64_t storm = stormPeriods(kDay, 1)[0];
  Harbour harbour;
  Game& game = harbour.game;
  const int ship = harbour.boat(VesselType::Expedition).id;
  // Leaves 10 s into the storm and would arrive at 70 s, so at the tick 40 s into the storm it is
  // still at sea.
  ASSERT_EQ(core::sendExpedition(game, ship, 15, 9, storm * 360.0 + 10), Result::ok);  // 60 s, same period
  game.rng = 7;
  core::tickSea(game, storm * 360.0 + 40);
  EXPECT_EQ(game.rng, 7u);

  // A passenger ship lost in a storm puts its passengers back on its island.
  Harbour wreck;
  Vessel& boat = wreck.boat(VesselType::PassengerShip);
  const int id = boat.id;
  core::Villager passenger;
  passenger.name = "Overboard";
  boat.aboard.push_back(passenger);
  boat.state = VesselState::Sailing;
  boat.voyage = Voyage::Passengers;
  boat.target = 3;
  // Leaves 10 s before the storm and is still under way 5 s into it. With storm - 1 as its last
  // counted period, this storm calls for a roll.
  boat.departAt = storm * 360.0 - 10;
  boat.arriveAt = storm * 360.0 + 300;
  boat.stormPeriod = storm - 1;
  for (uint64_t seed = 1;; ++seed) {
    uint64_t state = seed;
    // Finds a seed whose first draw sinks the ship. The chance tested here is 6 in 100, against 12
    // for the cutter above.
    if (core::rndStep(state) % 100 < 6) {
      wreck.game.rng = seed;
      break;
    }
  }
  core::tickSea(wreck.game, storm * 360.0 + 5);
  EXPECT_EQ(core::vessel(wreck.game, id), nullptr);
  EXPECT_TRUE(hasNews(wreck.game, "sea.sunk", "passenger"));
  // The island has no people of its own, so the one villager found can only be the passenger who
  // was put ashore.
  ASSERT_EQ(wreck.game.villagers.size(), 1u);
  EXPECT_EQ(wreck.game.villagers[0].name, "Overboard");
}

// A whole voyage through the tick on a real new island.
TEST(SeaInTheTick, ARowboatFishesADayAndBringsTheCatchHome) {
  core::resetCalendarOffsets();
  Game game;
  core::newGame(game, atHour(6.5), 11, 0x5EA51DE);
  Vessel boat;
  boat.id = game.nextVesselId++;
  boat.type = VesselType::Rowboat;
  boat.home = 0;
  boat.toX = boat.fromX = core::kHomeCellX;
  boat.toY = boat.fromY = core::kHomeCellY;
  boat.stormPeriod = -1;
  boat.berthX = -1;
  game.vessels.push_back(boat);
  ASSERT_FALSE(game.villagers.empty());
  core::Villager& crew = game.villagers[0];
  crew.job = core::Job::fisher;
  // The link between villager and workplace is cut at both ends. As the working hours test shows,
  // a crew member with a workplace is taken off the boat.
  crew.work = 0;
  for (core::Building& building : game.buildings)
    if (building.worker == crew.id) building.worker = 0;
  game.vessels[0].crew = crew.id;
  bool fished = false;
  // Stops at 20:00, which is 112.5 s after the boats turn home at 19:00, ample time for a way back
  // of 60 s.
  for (double t = atHour(6.5); t < atHour(20); t += 5) {
    core::tick(game, t);
    if (game.vessels.empty()) break;  // lost at sea: a legal end
    fished |= game.vessels[0].state == VesselState::Fishing;
  }
  if (game.vessels.empty()) {
    EXPECT_TRUE(hasNews(game, "sea.sunk"));
    return;
  }
  EXPECT_TRUE(fished);
  EXPECT_EQ(game.vessels[0].state, VesselState::Docked);
  // The fish is looked for in the island's store and not in the hold, so the catch must really
  // have been unloaded.
  EXPECT_GT(game.inventory[static_cast<int>(core::Item::fish)], 0);
  EXPECT_TRUE(hasNews(game, "sea.catch"));
}

}  // namespace
