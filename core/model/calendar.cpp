// Calendars.
//   Offsets        the three process-wide variables and their setters
//   Day and night  time of day, night, work time that pauses at night
//   Seasons        year phase, season index, yield and growth factors
//   Weather        hashed level per 360-s period
//   Festival       the harvest festival window
#include "core/model/calendar.h"

#include <cmath>

#include "core/model/state.h"

namespace core {

// ==== Offsets ====

double g_clockOffset = 0;
double g_seasonOffset = 0;
bool g_seasonEffects = true;

void setClockOffset(double offset) { g_clockOffset = offset; }

void setClockHour(double now, float hour) {
  const double wrapped = std::fmod(std::fmod(static_cast<double>(hour), 24.0) + 24.0, 24.0);
  double target;
  if (wrapped >= 6 && wrapped < 22) {
    target = (wrapped - 6) / 16 * kDayPart;
  } else {
    const double intoNight = wrapped >= 22 ? wrapped - 22 : wrapped + 2;
    target = kDayPart + (intoNight / 8) * kNightPart;
  }
  // The old offset is replaced, not added to.
  g_clockOffset = target - floorMod(now, kGameDay);
}

void setSeason(double now, int season) {
  // Built on the clock offset, so the clock has to be set first.
  const float phase = static_cast<float>(floorMod(now + g_clockOffset + kSeason, kYear) / kSeason);
  g_seasonOffset = ((season & 3) + 0.5) * kSeason - static_cast<double>(phase) * kSeason;
}

void setSeasonEffects(bool on) { g_seasonEffects = on; }

void resetCalendarOffsets() {
  g_clockOffset = 0;
  g_seasonOffset = 0;
  g_seasonEffects = true;
}

// ==== Day and night ====

bool validTime(double now) { return std::isfinite(now) && std::fabs(now) <= kMaxGameTime; }

double floorMod(double value, double modulus) { return value - std::floor(value / modulus) * modulus; }

double dayTime(double now) { return floorMod(now + g_clockOffset, kGameDay); }

bool isNightAt(double now) { return dayTime(now) >= kDayPart; }

float gameHour(double now) {
  const double day = dayTime(now);
  double hour = day < kDayPart ? 6 + 16 * day / kDayPart : 22 + 8 * (day - kDayPart) / kNightPart;
  if (hour >= 24) hour -= 24;
  return static_cast<float>(hour);
}

bool sleepTime(const Game& game, double now) { return game.dayNight == 1 && isNightAt(now); }

double nightStart(double now) { return now - dayTime(now) + kDayPart; }

double wakeTime(double now) {
  const double dayStart = now - dayTime(now);
  return dayStart > now ? dayStart : dayStart + kGameDay;
}

double addWorkTime(const Game& game, double start, double seconds) {
  if (game.dayNight != 1) return start + seconds;
  if (seconds <= 1e-9) return start;
  double time = start;
  double remaining = seconds;
  // Bounded so that an absurd duration cannot hang the game: 10000 passes
  // cover several thousand game days of work.
  for (int pass = 0; pass < 10000 && remaining > 1e-9; ++pass) {
    const double day = dayTime(time);
    const double dayStart = time - day;
    if (day >= kDayPart) {
      time = dayStart > time ? dayStart : dayStart + kGameDay;
      continue;
    }
    const double left = dayStart + kDayPart - time;
    if (remaining <= left) return time + remaining;
    remaining -= left;
    time += left;
  }
  return time;
}

// ==== Seasons ====

float yearPhase(double now) {
  return static_cast<float>(floorMod(now + g_clockOffset + g_seasonOffset + kSeason, kYear) / kSeason);
}

int seasonAt(double now) { return static_cast<int>(yearPhase(now)) & 3; }

double seasonYieldFactor(double now) { return g_seasonEffects ? kSeasonYield[seasonAt(now)] : 1.0; }

double seasonGrowFactor(double now) { return g_seasonEffects ? kSeasonGrow[seasonAt(now)] : 1.0; }

// ==== Weather ====

int64_t weatherPeriod(double now) { return static_cast<int64_t>(std::floor(now / kWeatherPeriod)); }

int weatherOfPeriod(int64_t period) {
  // A fixed hash of the period number, so every island and every run agrees
  // on the weather of a given time.
  uint64_t hash = static_cast<uint64_t>(period) * 0x9E3779B97F4A7C15ull + 17;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  const uint32_t value = static_cast<uint32_t>(hash) % 100;
  if (value < 50) return kClear;
  if (value < 75) return kCloudy;
  if (value < 95) return kRain;
  return kStorm;
}

int weatherAt(double now) { return weatherOfPeriod(weatherPeriod(now)); }

// ==== Festival ====

bool festActive(double now) { return std::fmod(now, kHarvestCycle) < kHarvestLength; }

double festEnd(double now) { return now - std::fmod(now, kHarvestCycle) + kHarvestLength; }

}  // namespace core
