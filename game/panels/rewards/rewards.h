// The rewards family's deciding half: the level chest's curves and layout,
// the wheel's angles, the daily gift's marked day, kept apart from the
// drawers (rewards.cpp, wheel.cpp, levelchest.cpp, festival.cpp) so that
// tests read them as tables. Icons and flying rewards: rewardicons.cpp.
#pragma once

#include <array>
#include <string>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace game {

// Types -----------------------------------------------------------------------
// The chest scene at one moment: t seconds since it was set up, u since it was opened.
struct ChestPose {
  float bob = 0;        // closed: how far it floats up, chest units
  float lid = 0;        // radians the lid stands open
  float turn = 0;       // radians of the rattle about the vertical axis
  float burst = 0;      // the light and confetti swell after the lid springs
  float glow = 0;       // strength of the glow, rays and twinkles
  float rayLength = 0;  // chest units
  float rayPhase = 0;   // turns of the rays, 0..1
  float drift = 0;      // slow turn of the rays while closed, radians
  float flash = 0;      // opacity of the white flash
  bool locked = true;
};
// The icons a level newly unlocks (kinds and crops), ascending and distinct.
struct UnlockCells {
  std::array<int, 96> cells{};
  int count = 0;
};

// Reward icons ----------------------------------------------------------------
int rewardCell(const core::Reward& reward);  // card, else goods, else coins, else the star
// Beside the floating text of a reward found on the island (gull, drift crate):
// the goods' icon, else the coin, whatever else the reward holds.
int floatCell(const core::Reward& reward);

// Level chest -----------------------------------------------------------------
float chestRattle(double u);                 // turn angle while it shakes, 0 after 0.63 s
float chestFlash(double u);                  // 0 .. 0.75 .. 0 between 0.56 and 1.21 s
float chestLid(double u);                    // overshooting ease-out to 1.95 rad from 0.68 s
float chestBurst(double u);                  // 0 before 0.7 s, swells to 1.1, settles at 0.9
ChestPose chestPose(double t, bool opened, double u);
float chestEntrySize(float screenW, float scale, int entries);
// The chest box's side: the room left under the title row and over the entries, within 70 .. 125 s.
float chestBoxSize(float screenW, float screenH, float scale, float topInset, float lineHeight, float entrySize);
double chestEntryStart(int index);           // when entry i leaves the chest, seconds after opening
int chestLandedCount(double u, int entries); // entries in their slots by then
double chestCompleteAt(int entries);         // the unlock list and "Great!" from then on
UnlockCells chestUnlocks(int level);

// Wheel of fortune --------------------------------------------------------------
inline constexpr int kWheelSegments = 12;
inline constexpr double kWheelSpinSeconds = 7;
int wheelSegmentAt(double angle);            // the segment under the pointer at the top, 0..11
// Where a spin from `rest` stops on `segment`: inside its middle 70 %, at least six turns on.
double wheelEndAngle(double rest, int segment, double t);
double wheelRest(double angle);              // the same position reduced to [0, 2 pi)
double wheelEase(double p);                  // 1 - (1 - p)^4.2
// How far the pointer flaps back at the wheel's angle during a spin.
double wheelKick(double angle, double from, double to, double p);

// Rewards panel -----------------------------------------------------------------
struct App;
// A claim's answer through the result; on success its sound, and with
// flights > 0 the "Reward: ..." toast and that many flights from the pointer.
void reportClaim(App& app, core::Result r, const core::Reward& reward, int effect, int flights);
void drawAchievements(App& app, float x, float y, float w, float h);  // the twelve medals (album.cpp)
void drawAlbum(App& app, float x, float y, float w, float h);         // the three card sets (album.cpp)
// A daily task's figure as its title words it: the coins task keeps tens of
// coins and shows coins (17 -> "170"), every other task its plain count.
std::string taskFigure(const App& app, const core::Game::DailyTask& task, int value);
// The day card the daily gift points at: the next day when it can be claimed, else today's.
int markedDay(const core::Game& game, double now);

}  // namespace game
