#include "core/work/tick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "core/island/newgame.h"
#include "core/save/savetext.h"

namespace core {
namespace {

constexpr double kNow = 1'700'000'000.0;

Game burningIsland(double lastTick) {
  Game game;
  game.lastTick = lastTick;
  addBuilding(game, Kind::bakery, 10, 10)->fireStart = kNow - 50;
  addBuilding(game, Kind::cottage, 20, 20);  // not burning: fireStart 0 stays 0
  return game;
}

// ---- The clock step ----

TEST(TickClock, DtIsClampedAndFiresSkipOnlyPauses) {
  struct Case {
    double gap;
    double dt;
    double fireShift;
    const char* why;
  };
  const Case cases[] = {
      {20, 20, 0, "a short gap is play time: the fire keeps burning"},
      {30, 30, 0, "exactly half a minute is not yet a pause"},
      {31, 31, 31, "a pause of 31 s moves the fire start by 31"},
      {21600, 21600, 21600, "six hours is the most dt may be"},
      {36000, 21600, 36000, "ten hours away: dt clamps, the fire moves by the whole gap"},
      {-100, 0, 0, "the clock went back: no time passed"},
  };
  for (const Case& c : cases) {
    Game game = burningIsland(kNow);
    const double now = kNow + c.gap;
    EXPECT_EQ(advanceClock(game, now), c.dt) << c.why;
    EXPECT_EQ(game.buildings[0].fireStart, kNow - 50 + c.fireShift) << c.why;
    EXPECT_EQ(game.buildings[1].fireStart, 0) << c.why;
    EXPECT_EQ(game.lastTick, now) << c.why;
  }
}

TEST(TickClock, FirstTickOfAStateHasNoElapsedTime) {
  for (double unset : {0.0, -5.0}) {
    Game game = burningIsland(unset);
    EXPECT_EQ(advanceClock(game, kNow), 0);
    EXPECT_EQ(game.buildings[0].fireStart, kNow - 50);
    EXPECT_EQ(game.lastTick, kNow);
  }
}

// ---- The whole tick ----

TEST(Tick, FirstTickSetsTheClocksAndPrimesTheBook) {
  Game game = burningIsland(0);
  game.coins = 800;
  tick(game, kNow);
  EXPECT_EQ(game.lastTick, kNow);
  EXPECT_EQ(game.savedAt, kNow);
  EXPECT_EQ(game.buildings[0].fireStart, kNow - 50);
  EXPECT_EQ(game.ecoPrimed, 1);
  EXPECT_EQ(game.ecoCoinsSeen, 800);
  for (const EcoBucket& bucket : game.eco) EXPECT_EQ(bucket.hour, -1);  // the start is not income
}

TEST(Tick, ClockSetBackIsFollowed) {
  Game game = burningIsland(0);
  tick(game, kNow);
  tick(game, kNow - 100);
  EXPECT_EQ(game.lastTick, kNow - 100);
  EXPECT_EQ(game.savedAt, kNow - 100);
  EXPECT_EQ(game.buildings[0].fireStart, kNow - 50);
}

TEST(Tick, PauseMovesFiresOnceAndSavedAtFollows) {
  Game game = burningIsland(0);
  tick(game, kNow);
  tick(game, kNow + 31);
  EXPECT_EQ(game.buildings[0].fireStart, kNow - 50 + 31);
  tick(game, kNow + 51);  // 20 s later: no pause
  EXPECT_EQ(game.buildings[0].fireStart, kNow - 50 + 31);
  EXPECT_EQ(game.savedAt, kNow + 51);
}

TEST(Tick, ChangesBetweenTicksAreBookedInTheHourOfTheNextTick) {
  // The book looks first in every tick, after the clock moved: what happened
  // since the last tick lands in the hour of this one.
  Game game;
  const double hourStart = std::floor(kNow / 3600) * 3600;
  tick(game, hourStart + 3590);
  game.coins += 25;           // unbooked, e.g. a lucky find
  game.inventory[static_cast<int>(Item::wood)] += 4;  // stored by a job
  tick(game, hourStart + 3610);
  const EcoBucket& bucket = game.eco[ecoSlot(ecoHour(hourStart + 3610))];
  EXPECT_EQ(bucket.hour, ecoHour(hourStart) + 1);
  EXPECT_EQ(bucket.income[static_cast<int>(EcoCat::Other)], 25);
  EXPECT_EQ(bucket.produced[static_cast<int>(Item::wood)], 4);
  EXPECT_EQ(game.eco[ecoSlot(ecoHour(hourStart))].hour, -1);
}

TEST(Tick, BookingAtTheGameClockUsesThisTicksTime) {
  // Commands without a time book at lastTick, which the tick has moved.
  Game game;
  tick(game, kNow);
  tick(game, kNow + 7200);
  ecoBook(game, EcoCat::Building, -40, 0);
  EXPECT_EQ(game.eco[ecoSlot(ecoHour(kNow + 7200))].spending[static_cast<int>(EcoCat::Building)], 40);
}

TEST(Tick, SameStateAndTimesGiveTheSameIsland) {
  Game first;
  newGame(first, kNow, 42, kHomeIslandSeed);
  Game second = first;
  for (double t : {kNow + 1, kNow + 2, kNow + 700, kNow + 30000})
    tick(first, t), tick(second, t);
  EXPECT_EQ(first.rng, second.rng);
  EXPECT_EQ(encode(first, true), encode(second, true));
}

TEST(Tick, IdleVillagersAreNotSentOutWhileTheySleep) {
  // A new island's four villagers are idle farmers, a herder and a feller, all
  // working by themselves; only the night with day-and-night on keeps them in.
  struct Case {
    float hour;
    uint8_t dayNight;
    bool sent;
  };
  const Case cases[] = {{10, 1, true}, {10, 0, true}, {23, 0, true}, {23, 1, false}};
  for (const Case& c : cases) {
    Game game;
    newGame(game, kNow, 42, kHomeIslandSeed);
    setClockHour(kNow, c.hour);
    game.dayNight = c.dayNight;
    tick(game, kNow);
    EXPECT_EQ(!game.gathers.empty(), c.sent) << "hour " << c.hour << ", dayNight " << int(c.dayNight);
    resetCalendarOffsets();
  }
}

// ---- Names ----

TEST(TickNames, VillagerNameOrQuestionMark) {
  Game game;
  Villager* villager = addVillager(game, Job::farmer);
  const int id = villager->id;
  const std::string name = villager->name;
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(vname(game, id), name);
  EXPECT_EQ(vname(game, id + 1), "?");
  EXPECT_EQ(vname(game, 0), "?");
}

}  // namespace
}  // namespace core
