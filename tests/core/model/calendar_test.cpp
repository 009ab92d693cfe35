/*
 * Checks the functions that turn a clock reading in seconds into hour, sleep, work time, season,
 * weather and festival. A game day lasts 1920 seconds and starts at 06:00; a year has four seasons
 * of 3840 seconds; weather changes by periods of 360 seconds, and the festival repeats with a
 * cycle of 7200. These functions take the time as an argument, but the hour and the season also
 * depend on global offsets and a global switch for season effects. The fixture therefore resets
 * those globals around each test, and the last tests check the offsets themselves.
 */
#include "core/model/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/state.h"

namespace {

// A realistic clock reading that starts a game day and a year:
// 1699998720 = 885416 x 1920 = 110677 x 15360, so its day remainder is 0 and
// its year phase is 1.0 (the start of summer, as at the epoch).
constexpr double kDayStart = 1699998720.0;

// The offsets are globals of the process, so a test that shifted the clock would disturb the next
// one. TearDown also runs after a failed assertion, which keeps them plain for tests outside this
// fixture.
class Calendar : public ::testing::Test {
 protected:
  void SetUp() override { core::resetCalendarOffsets(); }
  void TearDown() override { core::resetCalendarOffsets(); }
};

// ---- Day and night ----

TEST_F(Calendar, HourOfDayAtItsBoundaries) {
  // The hours run at two speeds. The 16 hours from 06:00 to 22:00 take 1800 seconds, 112.5 each,
  // so 900 seconds in it is 6 + 8 = 14. The 8 night hours take 120 seconds, 15 each, so 1890 is 22
  // + 6 = 28, shown as 4.
  struct Case {
    double dayTime;
    float hour;
  } cases[] = {
      {0, 6.0f},    {900, 14.0f},   {1799.99, 21.9999f}, {1800, 22.0f}, {1815, 23.0f},
      {1830, 0.0f} /* 24 wraps to 0 */, {1890, 4.0f},    {1919.999, 5.99993f},
  };
  for (const Case& entry : cases) {
    EXPECT_NEAR(core::gameHour(kDayStart + entry.dayTime), entry.hour, 1e-3) << entry.dayTime;
    // The same reading seven whole days later must show the same hour.
    EXPECT_NEAR(core::gameHour(kDayStart + 7 * 1920 + entry.dayTime), entry.hour, 1e-3) << entry.dayTime;
  }
  EXPECT_EQ(core::gameHour(kDayStart + 1830), 0.0f);
}

// Night includes its first second, 1800, and ends before 1920. A setting of 2 counts as off just
// like 0, so the code must compare with 1 and not merely test for a value other than zero.
TEST_F(Calendar, VillagersSleepOnlyAtNightAndOnlyWithDayAndNightOn) {
  core::Game game;
  ASSERT_EQ(game.dayNight, 1);
  EXPECT_FALSE(core::sleepTime(game, kDayStart + 1799.5));
  EXPECT_TRUE(core::sleepTime(game, kDayStart + 1800));
  EXPECT_TRUE(core::sleepTime(game, kDayStart + 1919));
  EXPECT_FALSE(core::sleepTime(game, kDayStart + 1920));
  for (uint8_t setting : {uint8_t(0), uint8_t(2)}) {
    game.dayNight = setting;
    for (double dayTime : {0.0, 1800.0, 1850.0, 1919.0})
      EXPECT_FALSE(core::sleepTime(game, kDayStart + dayTime)) << int(setting) << " " << dayTime;
  }
}

TEST_F(Calendar, NightStartAndWakeTime) {
  // The night meant is the one of the same game day, so the result can lie before the time passed
  // in. The wake time, in contrast, is later than its argument in these cases.
  EXPECT_EQ(core::nightStart(kDayStart + 100), kDayStart + 1800);
  EXPECT_EQ(core::nightStart(kDayStart + 1850), kDayStart + 1800);  // already begun
  EXPECT_EQ(core::wakeTime(kDayStart + 100), kDayStart + 1920);
  EXPECT_EQ(core::wakeTime(kDayStart + 1850), kDayStart + 1920);
  EXPECT_EQ(core::wakeTime(kDayStart), kDayStart + 1920);  // the next 06:00, not this one
}

// Work advances only in the 1800 day seconds. Three full day parts span two nights of 120 seconds,
// 5400 + 240 = 5640, and the third night is not added because the work ends right as it begins.
TEST_F(Calendar, WorkTimeSkipsTheNight) {
  core::Game game;
  struct Case {
    int dayNight;
    double startDayTime, seconds, expectedFromDayStart;
  } cases[] = {
      {1, 1700, 200, 1700 + 320},  // 100 s to 22:00, night skipped, 100 s next morning
      {1, 1850, 10, 1920 + 10},    // starts at the next 06:00
      {1, 1850, 0, 1850},          // no work: done at once, even at night
      {1, 100, 500, 600},          // fits inside the day
      {1, 0, 1800, 1800},          // ends exactly at 22:00
      {1, 0, 3 * 1800, 2 * 1920 + 1800},  // three full day parts
      {0, 1700, 200, 1900},        // day and night off: plain sum
      {0, 1850, 10, 1860},
      {2, 1700, 200, 1900},        // only the value 1 lets them sleep
  };
  for (const Case& entry : cases) {
    game.dayNight = static_cast<uint8_t>(entry.dayNight);
    EXPECT_DOUBLE_EQ(core::addWorkTime(game, kDayStart + entry.startDayTime, entry.seconds),
                     kDayStart + entry.expectedFromDayStart)
        << entry.dayNight << " " << entry.startDayTime << " " << entry.seconds;
  }
}

TEST_F(Calendar, WorkTimeFollowsTheShiftedClock) {
  core::Game game;
  core::setClockHour(kDayStart, 21.0f);  // 112.5 s of day left
  // The 200 seconds split into 112.5 before 22:00 and 87.5 after waking, with the 120 of the night
  // between them. The clock is shifted while the time passed in stays the same, so the night must
  // be found through the offset.
  EXPECT_NEAR(core::addWorkTime(game, kDayStart, 200), kDayStart + 112.5 + 120 + 87.5, 1e-3);
}

// ---- Seasons ----

TEST_F(Calendar, YearPhaseStartsSummerAtTheEpoch) {
  // The phase grows by 1 per 3840 seconds and wraps at 4, starting from 1 at time 0. So 11520
  // seconds add 3, which wraps to 0, and one day of 1920 seconds adds a half.
  EXPECT_EQ(core::yearPhase(0), 1.0f);
  EXPECT_EQ(core::yearPhase(11520), 0.0f);
  EXPECT_EQ(core::yearPhase(kDayStart), 1.0f);
  EXPECT_EQ(core::yearPhase(kDayStart + 11520), 0.0f);
  EXPECT_EQ(core::yearPhase(kDayStart + 1920), 1.5f);
  // The season is the whole part of the phase. The offsets test both sides of season borders, and
  // one second before the year start is still spring.
  struct Case {
    double offset;
    int season;
  } cases[] = {{0, core::kSummer},     {3839, core::kSummer}, {3840, core::kAutumn},
               {7680, core::kWinter},  {11520, core::kSpring}, {15359, core::kSpring},
               {-1, core::kSpring},    {15360, core::kSummer}};
  for (const Case& entry : cases)
    EXPECT_EQ(core::seasonAt(kDayStart + entry.offset), entry.season) << entry.offset;
}

TEST_F(Calendar, SeasonFactorsFollowTheTableAndCanBeSwitchedOff) {
  // The offsets lie ten seconds into each season, clear of the borders.
  struct Case {
    double offset;
    double yield, grow;
  } cases[] = {{11520 + 10, 1.0, 0.8} /* spring */, {10, 1.3, 1.0} /* summer */,
               {3840 + 10, 1.1, 1.0} /* autumn */,  {7680 + 10, 0.6, 1.3} /* winter */};
  for (const Case& entry : cases) {
    EXPECT_EQ(core::seasonYieldFactor(kDayStart + entry.offset), entry.yield) << entry.offset;
    EXPECT_EQ(core::seasonGrowFactor(kDayStart + entry.offset), entry.grow) << entry.offset;
  }
  // With the effects off both factors are a neutral 1.0. Switching them on again must bring the
  // table values back.
  core::setSeasonEffects(false);
  for (const Case& entry : cases) {
    EXPECT_EQ(core::seasonYieldFactor(kDayStart + entry.offset), 1.0) << entry.offset;
    EXPECT_EQ(core::seasonGrowFactor(kDayStart + entry.offset), 1.0) << entry.offset;
  }
  core::setSeasonEffects(true);
  for (const Case& entry : cases)
    EXPECT_EQ(core::seasonYieldFactor(kDayStart + entry.offset), entry.yield) << entry.offset;
}

// ---- Weather ----

TEST_F(Calendar, WeatherOfPeriodsHasItsGoldenLevels) {
  // A period is the time divided by 360, rounded down. For -0.5 that gives period -1 and clear
  // weather; cutting towards zero would give period 0 and cloudy. The levels follow from a value
  // per period: 54 and 65 are cloudy, 75 and 91 rain, 95 and 97 storm.
  struct Case {
    double time;
    int level;
  } cases[] = {
      {0, core::kCloudy},   {359.9, core::kCloudy},  // period 0: hash value 54
      {720, core::kClear},  {1079, core::kClear},    // period 2: 29
      {2520, core::kStorm},                          // period 7: 95 is already a storm
      {4320, core::kRain},                           // period 12: 75 is already rain
      {-0.5, core::kClear}, {-360, core::kClear},    // period -1: 24
      // Present-day periods, from the same hash: 4722224 gives 91, 4722229 gives
      // 97, 4722233 gives 1, 4722222 gives 65.
      {1700000640, core::kRain}, {1700002440, core::kStorm},
      {1700003880, core::kClear}, {1699999920, core::kCloudy},
  };
  for (const Case& entry : cases) EXPECT_EQ(core::weatherAt(entry.time), entry.level) << entry.time;
}

// Weather is read from the real time passed in. Shifting the hour or the season for a test
// therefore leaves it as it was.
TEST_F(Calendar, WeatherIgnoresTheTestOffsets) {
  core::setClockHour(1700002440, 3.0f);
  core::setSeason(1700002440, 3);
  EXPECT_EQ(core::weatherAt(1700002440), core::kStorm);
  EXPECT_EQ(core::weatherAt(1700000640), core::kRain);
}

TEST_F(Calendar, WeatherShareOverManyPeriods) {
  int count[4] = {0, 0, 0, 0};
  const int64_t first = core::weatherPeriod(kDayStart);
  const int periods = 200000;
  // The weather depends on the period number alone, so this long run counts the same result each
  // time. The level serves as the index into count and must stay within 0 to 3.
  for (int64_t period = first; period < first + periods; ++period) ++count[core::weatherOfPeriod(period)];
  const double expected[4] = {0.50, 0.25, 0.20, 0.05};
  for (int level = 0; level < 4; ++level)
    EXPECT_NEAR(count[level] / double(periods), expected[level], 0.01) << level;
}

// ---- Festival ----

TEST_F(Calendar, HarvestFestivalWindow) {
  // The festival fills the first 600 seconds of each 7200-second cycle. Its end is exclusive, so
  // 7800 is already outside.
  EXPECT_TRUE(core::festActive(7200));
  EXPECT_TRUE(core::festActive(7799.999));
  EXPECT_FALSE(core::festActive(7800));
  EXPECT_EQ(core::festEnd(7300), 7800);
  // 1699999200 = 236111 x 7200 opens a cycle.
  EXPECT_FALSE(core::festActive(1699999199.5));
  EXPECT_TRUE(core::festActive(1699999200));
  EXPECT_FALSE(core::festActive(1699999800));
  EXPECT_EQ(core::festEnd(1699999300), 1699999800);
  core::setClockOffset(500);  // the window does not move with the clock
  EXPECT_TRUE(core::festActive(1699999200));
}

// ---- Test offsets ----

TEST_F(Calendar, SetClockHourMakesThatHourNow) {
  // Hours outside a day wrap around: -1 and 47 both become 23. The cases cover the day and the
  // much faster night, since the offset has to be found differently in each.
  struct Case {
    float hour, shown;
  } cases[] = {{23, 23}, {-1, 23}, {47, 23}, {6, 6}, {13.5f, 13.5f}, {0, 0}, {5.5f, 5.5f}, {22, 22}};
  const double now = 1700001234;
  for (const Case& entry : cases) {
    // Starts from another hour first, so an offset that was added to the old one instead of
    // replacing it would show a wrong time.
    core::setClockHour(now, 20.0f);  // replaced, not added to
    core::setClockHour(now, entry.hour);
    EXPECT_NEAR(core::gameHour(now), entry.shown, 1e-4) << entry.hour;
  }
  core::setClockOffset(0);
  EXPECT_EQ(core::g_clockOffset, 0);
}

// The middle of a season leaves 1920 seconds on each side. At 1919 seconds later it still holds,
// and at 1921 the next one has begun, with winter 3 wrapping to spring 0. The loop does not reset
// in between, so each call must replace the previous offset.
TEST_F(Calendar, SetSeasonPutsNowInTheMiddleOfIt) {
  const double now = 1700001234;
  struct Case {
    int season, shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3} /* 7 & 3 */, {-1, 3}};
  for (const Case& entry : cases) {
    core::setSeason(now, entry.season);
    EXPECT_NEAR(core::yearPhase(now), entry.shown + 0.5f, 1e-4) << entry.season;
    EXPECT_EQ(core::seasonAt(now), entry.shown) << entry.season;
    EXPECT_EQ(core::seasonAt(now + 1919), entry.shown) << entry.season;
    EXPECT_EQ(core::seasonAt(now + 1921), (entry.shown + 1) & 3) << entry.season;
  }
}

// The start-up code sets the clock first; the season is then measured with it.
TEST_F(Calendar, SeasonIsSetOnTopOfTheClock) {
  const double now = 1700001234;
  core::setClockHour(now, 3.0f);
  core::setSeason(now, 0);
  // Setting the season must not move the hour, so both settings have to hold at once.
  EXPECT_NEAR(core::gameHour(now), 3.0f, 1e-4);
  EXPECT_NEAR(core::yearPhase(now), 0.5f, 1e-4);
  EXPECT_EQ(core::seasonYieldFactor(now), 1.0);
  EXPECT_EQ(core::seasonGrowFactor(now), 0.8);
}

// Changes all three globals, then checks them directly and through the readings they influence.
TEST_F(Calendar, ResetRestoresThePlainCalendar) {
  core::setClockOffset(1234);
  core::setSeason(kDayStart, 3);
  core::setSeasonEffects(false);
  core::resetCalendarOffsets();
  EXPECT_EQ(core::g_clockOffset, 0);
  EXPECT_EQ(core::g_seasonOffset, 0);
  EXPECT_TRUE(core::g_seasonEffects);
  EXPECT_EQ(core::gameHour(kDayStart), 6.0f);
  EXPECT_EQ(core::yearPhase(kDayStart), 1.0f);
}

TEST_F(Calendar, NegativeOffsetsStillGiveAHourOfTheDay) {
  // A large negative shift with a fraction. Stepping 37 seconds samples one day at 52 points, and
  // 24.0 itself is not allowed.
  core::setClockOffset(-1e7 - 0.25);
  for (double step = 0; step < 1920; step += 37) {
    const float hour = core::gameHour(kDayStart + step);
    EXPECT_GE(hour, 0.0f);
    EXPECT_LT(hour, 24.0f);
  }
}

}  // namespace
