// The calendars: pure functions of the wall-clock time `now` (seconds since
// the Unix epoch) for the time of day, night, seasons, weather and the harvest
// festival window. A game day is 1920 s: 1800 s of day (06:00 to 22:00), then
// 120 s of night. A season is two game days, in the order spring, summer,
// autumn, winter; with no offsets the epoch falls at the start of summer.
//
// Three process-wide variables shift the time of day and the season or switch
// season effects off. Only start-up test switches and test tools set them;
// they are never saved and hold for every island of the process.
#pragma once

#include <cstdint>

namespace core {

struct Game;

// ---- Types and constants (seconds) ----

inline constexpr double kGameDay = 1920;
inline constexpr double kDayPart = 1800;  // 06:00 to 22:00
inline constexpr double kNightPart = 120;  // 22:00 to 06:00
inline constexpr double kSeason = 3840;
inline constexpr double kYear = 15360;
inline constexpr double kWeatherPeriod = 360;
inline constexpr double kHarvestCycle = 7200;
inline constexpr double kHarvestLength = 600;
inline constexpr double kRealDay = 86400;
// Bound of the times the game accepts, about 3000 years either side of the
// epoch: far enough for any real clock, near enough that every time plus any
// duration of the game still converts to the integers of the book and seasons.
inline constexpr double kMaxGameTime = 1e11;

inline constexpr int kSpring = 0, kSummer = 1, kAutumn = 2, kWinter = 3;  // season indices
inline constexpr int kClear = 0, kCloudy = 1, kRain = 2, kStorm = 3;       // weather levels

inline constexpr double kSeasonYield[4] = {1.0, 1.3, 1.1, 0.6};  // factor on harvest yields
inline constexpr double kSeasonGrow[4] = {0.8, 1.0, 1.0, 1.3};   // factor on growing times

extern double g_clockOffset;   // shifts the time of day and the year, seconds
extern double g_seasonOffset;  // shifts the year only, seconds
extern bool g_seasonEffects;   // false: yield and growth factors are 1 in every season

// ---- Queries ----

// A time the game can work with: finite and within kMaxGameTime of the epoch.
// The tick and every command taking a time check it before anything else.
bool validTime(double now);
double floorMod(double value, double modulus);  // remainder in [0, modulus), also for negatives
double dayTime(double now);     // seconds into the game day, clock offset included
bool isNightAt(double now);     // dayTime >= 1800, whatever the day-and-night setting
float gameHour(double now);     // hour of day in [0, 24)
bool sleepTime(const Game& game, double now);  // night, and the game lets villagers sleep
double nightStart(double now);  // start of this game day's night (may lie in the past)
double wakeTime(double now);    // start of the next game day (the next 06:00)
// When work of that many seconds started at `start` is done, skipping the
// nights while villagers sleep.
double addWorkTime(const Game& game, double start, double seconds);
float yearPhase(double now);    // position in the year in seasons, [0, 4)
int seasonAt(double now);       // 0 spring .. 3 winter: the whole part of yearPhase
double seasonYieldFactor(double now);
double seasonGrowFactor(double now);
int64_t weatherPeriod(double now);     // number of the 360-s period holding now
int weatherOfPeriod(int64_t period);   // 0 clear, 1 cloudy, 2 rain, 3 storm
int weatherAt(double now);             // weather of the period holding now; no offsets
bool festActive(double now);           // the harvest festival runs (first 600 s of every 7200)
double festEnd(double now);            // end of the current cycle's festival window

// ---- Commands (process-wide; test switches and test tools only) ----

void setClockOffset(double offset);
void setClockHour(double now, float hour);  // gameHour(now) becomes that hour
void setSeason(double now, int season);     // now becomes the middle of that season (season & 3)
void setSeasonEffects(bool on);
void resetCalendarOffsets();                // back to no offsets and season effects on

}  // namespace core
