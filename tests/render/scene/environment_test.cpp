// The light environment at the moments its rules name.
#include "render/scene/environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/model/calendar.h"

namespace {

using render::Env;
using render::EnvOverrides;
using render::V3;

// Seconds of the game clock for an hour of game day `day` (no test offsets).
double timeAt(int day, float hour) {
  // The game day starts at 6: the hours from 6 to 22 take 1800 s, then the eight night hours take
  // 120 s. Hour 13 gives 7 / 16 * 1800 = 787.5. Hour 1 is 3 hours into the night, 1800 + 3 / 8 *
  // 120 = 1845, so it lies near the end of `day`, not at its start.
  double into = hour >= 6 && hour < 22 ? (hour - 6) / 16.0 * 1800 : 1800 + ((hour >= 22 ? hour - 22 : hour + 2) / 8.0) * 120;
  return day * 1920.0 + into;
}

// Pins the weather to level 0, so that the expected values do not hang on the weather drawn for
// the tested time.
EnvOverrides clearWeather() {
  EnvOverrides overrides;
  overrides.weatherSet = true;
  overrides.weather = 0;
  return overrides;
}

void expectColour(V3 actual, V3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Environment, OffShowsAFixedSummerMiddayWithoutFogEvenInRain) {
  EnvOverrides rain;
  rain.weatherSet = true;
  rain.weather = 2;
  // Six in the morning, the middle of a night, a winter time that has snow when live (see the
  // season test) and a time far on: with the second argument false, none of them may move the
  // light.
  for (double time : {0.0, 1850.0, 11136.0, 123456.0}) {
    Env env = render::environmentWith(time, false, rain);
    EXPECT_EQ(env.hour, 13.5f);
    EXPECT_EQ(env.season, 1);
    EXPECT_EQ(env.spring, 0.0f);
    EXPECT_EQ(env.autumn, 0.0f);
    EXPECT_EQ(env.snow, 0.0f);
    EXPECT_EQ(env.night, 0.0f);
    EXPECT_EQ(env.glow, 0.0f);
    EXPECT_EQ(env.fog, 0.0f);
    EXPECT_EQ(env.rain, 0.65f) << "the weather still acts";
  }
}

TEST(Environment, OneInTheAfternoonGivesTheDayColours) {
  // Time 0 is yearPhase 1 and a season takes 3840 s, so 2707.5 s is yearPhase 1.705 and the season
  // number is 1.
  double time = 1920 + timeAt(0, 13);  // day 1: mid-summer
  Env env = render::environmentWith(time, true, clearWeather());
  EXPECT_NEAR(env.hour, 13.0f, 1e-4f);
  // No x part: at 13 the light is neither to one side nor to the other. The moon at 1 is expected
  // in the same direction.
  V3 sun = render::normalize({0, 1.15f, 0.45f});
  EXPECT_NEAR(env.sun.x, sun.x, 1e-5f);
  EXPECT_NEAR(env.sun.y, sun.y, 1e-5f);
  EXPECT_NEAR(env.sun.z, sun.z, 1e-5f);
  EXPECT_EQ(env.night, 0.0f);
  EXPECT_EQ(env.glow, 0.0f);
  EXPECT_EQ(env.fog, 0.0f);
  expectColour(env.sunCol, {0.78f, 0.74f, 0.64f}, "sunCol");
  expectColour(env.sky, {0.58f, 0.62f, 0.7f}, "sky");
  expectColour(env.ground, {0.42f, 0.38f, 0.32f}, "ground");
  expectColour(env.horizon, {0.55f, 0.76f, 0.88f}, "horizon");
  EXPECT_EQ(env.season, 1);
  EXPECT_EQ(env.particleLight, 1.0f);
}

TEST(Environment, OneInTheMorningIsFullNightUnderTheHighMoon) {
  Env env = render::environmentWith(timeAt(0, 1), true, clearWeather());  // yearPhase 1.48
  EXPECT_NEAR(env.hour, 1.0f, 1e-4f);
  EXPECT_EQ(env.night, 1.0f);
  EXPECT_EQ(env.glow, 0.0f);
  V3 moon = render::normalize({0, 1.15f, 0.45f});
  EXPECT_NEAR(env.sun.x, moon.x, 1e-5f);
  EXPECT_NEAR(env.sun.y, moon.y, 1e-5f);
  expectColour(env.sunCol, {0.22f, 0.27f, 0.45f}, "sunCol");
  expectColour(env.sky, {0.28f, 0.32f, 0.5f}, "sky");
  expectColour(env.ground, {0.12f, 0.12f, 0.18f}, "ground");
  expectColour(env.horizon, {0.07f, 0.1f, 0.22f}, "horizon");
  EXPECT_NEAR(env.particleLight, 0.45f, 1e-6f);
}

TEST(Environment, SixInTheMorningStartsTheDayArcInTheGlow) {
  Env env = render::environmentWith(1920 + timeAt(0, 6), true, clearWeather());
  EXPECT_NEAR(env.night, 0.3006f, 1e-3f);
  EXPECT_NEAR(env.glow, 0.6994f, 1e-3f);
  // At this hour the glow takes exactly what the night leaves. The sum is no general rule: at 13
  // both are 0.
  EXPECT_NEAR(env.night + env.glow, 1.0f, 1e-6f);
}

TEST(Environment, ANewPeriodsWeatherFadesInOverItsFirstMinute) {
  // Looks for a period whose weather differs from the one before. With equal neighbours the fade
  // would have nothing to show and the checks would pass without it.
  int64_t period = 10;
  while (core::weatherOfPeriod(period) == core::weatherOfPeriod(period - 1)) ++period;
  int before = core::weatherOfPeriod(period - 1), after = core::weatherOfPeriod(period);
  const float cloud[4] = {0.12f, 0.6f, 0.82f, 0.95f};
  const float wind[4] = {0.6f, 1.0f, 1.3f, 2.4f};
  // A weather period lasts 360 s, so this is the first moment of the new one, where the old
  // weather still counts in full.
  double start = static_cast<double>(period) * 360;
  EnvOverrides none;
  Env first = render::environmentWith(start, true, none);
  EXPECT_FLOAT_EQ(first.cloud, cloud[before]);
  EXPECT_FLOAT_EQ(first.wind, wind[before]);
  EXPECT_EQ(first.weather, before);
  // Halfway through the 60 s fade the amounts are the mean of both levels. The weather number
  // cannot be mixed: it is still the old one at exactly 30 s and the new one just after.
  Env half = render::environmentWith(start + 30, true, none);
  EXPECT_NEAR(half.cloud, (cloud[before] + cloud[after]) / 2, 1e-6f);
  EXPECT_EQ(half.weather, before);
  EXPECT_EQ(render::environmentWith(start + 30.5, true, none).weather, after);
  Env done = render::environmentWith(start + 60, true, none);
  EXPECT_FLOAT_EQ(done.cloud, cloud[after]);
  EXPECT_FLOAT_EQ(done.wind, wind[after]);
}

TEST(Environment, RainAlwaysBringsSomeFogWhenLive) {
  EnvOverrides rain;
  rain.weatherSet = true;
  rain.weather = 2;
  for (float hour : {1.0f, 7.0f, 13.0f, 19.0f}) {
    Env env = render::environmentWith(1920 * 3 + timeAt(0, hour), true, rain);
    // The floor is a quarter of the rain amount of weather 2: 0.65 / 4 = 0.1625. It must hold also
    // at 13, an hour without fog in clear weather.
    EXPECT_GE(env.fog, 0.1625f) << hour;
    EXPECT_EQ(env.weather, 2);
  }
}

TEST(Environment, DayZeroHasMorningFogThatLiftsBeforeNoon) {
  // Day 0 draws 0, below every day's chance; summer's chance is 0.3.
  Env morning = render::environmentWith(timeAt(0, 7), true, clearWeather());
  EXPECT_FLOAT_EQ(morning.fog, 0.6f);
  // Fog from the morning and the same amount set by the switch must tint the sunlight alike, so
  // the colour depends on how much fog there is, not on where it came from.
  EXPECT_FLOAT_EQ(morning.sunCol.x, render::environmentWith(timeAt(0, 7), true, [] {
                                      EnvOverrides o = clearWeather();
                                      o.fogSet = true;
                                      o.fog = 0.6f;
                                      return o;
                                    }()).sunCol.x);
  EXPECT_EQ(render::environmentWith(timeAt(0, 11), true, clearWeather()).fog, 0.0f);
  EXPECT_EQ(render::environmentWith(timeAt(0, 3), true, clearWeather()).fog, 0.0f);
  // Hour 5 is 1905 s into day 0, late in its night. The fog is on its way from nothing at 3 to the
  // full 0.6 at 7.
  Env rising = render::environmentWith(timeAt(0, 5), true, clearWeather());
  EXPECT_GT(rising.fog, 0.0f);
  EXPECT_LT(rising.fog, 0.6f);
}

TEST(Environment, SeasonWeightsRiseAndFallAroundTheirCentres) {
  Env spring = render::environmentWith(11520, true, clearWeather());  // yearPhase 0
  // A season's weight is 1 at its centre, half a phase after its start, and drops with the
  // distance from there. Phase 0 is 0.5 from spring's centre, and smoothstep(0.35, 0.65, 0.5) is
  // 0.5, so half the weight is left.
  EXPECT_NEAR(spring.spring, 0.5f, 1e-4f);
  EXPECT_EQ(spring.season, 0);
  Env winter = render::environmentWith(11136, true, clearWeather());  // yearPhase 3.9
  EXPECT_NEAR(winter.snow, 0.9259f, 1e-3f);  // 1 − smoothstep(0.35, 0.65, 0.4)
  EXPECT_EQ(winter.season, 3);
  EXPECT_EQ(winter.autumn, 0.0f);
  Env autumn = render::environmentWith(5760, true, clearWeather());  // yearPhase 2.5
  EXPECT_EQ(autumn.autumn, 1.0f);
  EXPECT_EQ(autumn.season, 2);
}

TEST(EnvOverrides, AreClampedAndUnreadableValuesCountAsUnset) {
  struct Case {
    const char* weather;
    const char* fog;
    bool weatherSet;
    int level;
    bool fogSet;
    float fogValue;
  };
  // Weather is held to 0..3 and fog to 0..1. Text that is not a number leaves the flag false and
  // the value at 0, which differs from a readable "-2" that is set and clamped to 0.
  const Case cases[] = {
      {"7", "0.8", true, 3, true, 0.8f},
      {"-2", "3", true, 0, true, 1.0f},
      {"2", "-1", true, 2, true, 0.0f},
      {"storm", "thick", false, 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    setenv("ZTOSTREL_WEATHER", c.weather, 1);
    setenv("ZTOSTREL_FOG", c.fog, 1);
    EnvOverrides overrides = render::readEnvOverrides();
    EXPECT_EQ(overrides.weatherSet, c.weatherSet) << c.weather;
    EXPECT_EQ(overrides.weather, c.level) << c.weather;
    EXPECT_EQ(overrides.fogSet, c.fogSet) << c.fog;
    EXPECT_FLOAT_EQ(overrides.fog, c.fogValue) << c.fog;
  }
  // The variables belong to the whole process, so they are removed before the unset case is read
  // and before other tests run.
  unsetenv("ZTOSTREL_WEATHER");
  unsetenv("ZTOSTREL_FOG");
  EnvOverrides none = render::readEnvOverrides();
  EXPECT_FALSE(none.weatherSet);
  EXPECT_FALSE(none.fogSet);
}

// The only test that calls `environment` itself, so its first call here
// reads the switches set just before.
TEST(Environment, ReadsTheSwitchesOnceOnItsFirstCall) {
  // Both switches must be in place before the call below, because their values are kept from then
  // on.
  setenv("ZTOSTREL_WEATHER", "7", 1);
  setenv("ZTOSTREL_FOG", "0.8", 1);
  Env env = render::environment(1920 + timeAt(0, 13), false);
  // "7" is clamped to level 3, whose wind is 2.4. The light is not live here, so this also shows
  // that the switches do not need it to be.
  EXPECT_EQ(env.weather, 3);
  EXPECT_FLOAT_EQ(env.wind, 2.4f);
  EXPECT_FLOAT_EQ(env.fog, 0.8f) << "the fog switch acts also with day and night off";
  setenv("ZTOSTREL_WEATHER", "0", 1);
  EXPECT_EQ(render::environment(0, true).weather, 3) << "kept for the rest of the run";
  unsetenv("ZTOSTREL_WEATHER");
  unsetenv("ZTOSTREL_FOG");
}

}  // namespace
