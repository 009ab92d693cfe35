// The numbers behind the level chest, the wheel and the daily gift: pure
// functions of time and of the game, so the drawers only lay them out.
#include <algorithm>
#include <cmath>

#include "core/model/content.h"
#include "core/rewards/daily.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/iconatlas.h"

namespace game {

namespace {

// Timelines and geometry that can be sampled at any moment, since nothing is kept between calls.
// For the chest, chestPose gathers the rattle, flash, lid and burst curves into one pose, and the
// entry functions share timings that have to change together. For the wheel, wheelEndAngle picks
// the stop, wheelEase gives the share of the way covered at progress p, wheelKick uses the slope
// of that same easing, and wheelSegmentAt reads the segment back from an angle.
constexpr double kPi = 3.14159265358979323846;

double frac(double v) { return v - std::floor(v); }

}  // namespace

// Level chest -----------------------------------------------------------------

float chestRattle(double u) {
  if (u < 0 || u >= 0.63) return 0;
  double amplitude = 0;
  if (u < 0.07) {
    amplitude = 0.4 * u / 0.07;
  } else {
    const double v = std::fmod((u - 0.07) / 0.07, 2.0);
    amplitude = v <= 1 ? 0.4 + 0.6 * v : 3 - 2 * v;
  }
  const bool forth = std::fmod(u / 0.07, 2.0) < 1;
  // The amplitude is a share of seven degrees, so the turn stays within about 0.122 rad.
  return float((forth ? 1 : -1) * amplitude * 7 * kPi / 180);
}

float chestFlash(double u) {
  if (u < 0.56) return 0;
  if (u < 0.67) return float(0.75 * (u - 0.56) / 0.11);
  return float(std::max(0.75 * (1 - (u - 0.67) / 0.54), 0.0));
}

float chestLid(double u) {
  if (u < 0.68) return 0;
  // e runs from -1 to 0. The cubic gives 0 at the start and 1 at the end, but peaks near 1.07 on
  // the way: about 2.09 rad at 1.14 s, before the lid settles at 1.95.
  const double e = std::min((u - 0.68) / 0.76, 1.0) - 1;
  return float(1.95 * (1 + 2.4 * e * e * e + 1.4 * e * e));
}

float chestBurst(double u) {
  if (u < 0.7) return 0;
  const double v = u - 0.7;
  if (v < 0.42) {
    const double r = 1 - v / 0.42;
    return float(1.1 * (1 - r * r));
  }
  if (v < 0.92) return float(1.1 - 0.4 * (v - 0.42));
  return 0.9f;
}

ChestPose chestPose(double t, bool opened, double u) {
  ChestPose pose;
  if (!opened) {
    // q goes up and down once in 2.4 s, and the cosine softens both turning points.
    const double m = std::fmod(std::max(t, 0.0), 2.4) / 1.2, q = m <= 1 ? m : 2 - m;
    pose.bob = float(5 * (0.5 - 0.5 * std::cos(kPi * q)));
    pose.glow = float(std::min(t / 0.6, 1.0) * (0.35 + 0.1 * std::sin(2.6 * t)));
    pose.rayLength = 200;
    pose.drift = float(0.15 * t);
    return pose;
  }
  pose.turn = chestRattle(u);
  pose.flash = chestFlash(u);
  pose.lid = chestLid(u);
  pose.locked = pose.lid <= 0.25f;
  pose.burst = chestBurst(u);
  if (u >= 0.7) pose.rayPhase = float(std::fmod(u - 0.7, 4.2) / 4.2);
  // The burst overshoots to 1.1, so the glow is capped at 1.
  pose.glow = std::min(pose.burst, 1.0f);
  pose.rayLength = 330;
  return pose;
}

float chestEntrySize(float screenW, float scale, int entries) {
  return std::min((screenW - 80 * scale) / float(std::max(entries, 1)) - 18 * scale, 56 * scale);
}

float chestBoxSize(float screenW, float screenH, float scale, float topInset, float lineHeight, float entrySize) {
  const float s = scale;
  const float free = screenH - (topInset + 66 * s + 48 * s + 10 * s) -
                     (2 * lineHeight + entrySize + 8 * s + 12 * s + 40 * s + 14 * s + 66 * s);
  // The floor is applied last: on a short screen, where free may even be negative, the box still
  // gets 70 s.
  return std::max(70 * s, std::min({free / 0.86f, 0.14f * std::min(screenW, screenH), 125 * s}));
}

double chestEntryStart(int index) { return 1.25 + 0.32 * index; }

int chestLandedCount(double u, int entries) {
  int landed = 0;
  for (int i = 0; i < entries; ++i)
    if (u - chestEntryStart(i) >= 0.55) ++landed;
  return landed;
}

// The last entry lands at 1.48 + 0.32 * entries, so this comes 0.37 s later. Three entries: last
// start 1.89, landing 2.44, complete 2.81.
double chestCompleteAt(int entries) { return 1.85 + 0.32 * entries; }

UnlockCells chestUnlocks(int level) {
  UnlockCells found;
  auto add = [&found](int cell) {
    if (found.count < int(found.cells.size())) found.cells[std::size_t(found.count++)] = cell;
  };
  for (const core::KindDef& kind : core::allKinds())
    if (kind.level == level) add(kindCell(int(kind.id)));
  for (const core::CropDef& crop : core::crops())
    if (crop.level == level) add(itemCell(int(crop.item)));
  int* first = found.cells.data();
  // unique drops only neighbouring duplicates, so the cells must be sorted first.
  std::sort(first, first + found.count);
  found.count = int(std::unique(first, first + found.count) - first);
  return found;
}

// Wheel of fortune --------------------------------------------------------------

int wheelSegmentAt(double angle) {
  const long nearest = std::lround(-angle / (kPi / 6));
  // The remainder of a negative number is negative, hence the second step: a quarter turn gives
  // -3, then 9.
  return int(((nearest % kWheelSegments) + kWheelSegments) % kWheelSegments);
}

double wheelEndAngle(double rest, int segment, double t) {
  // Segment centres lie at multiples of -pi/6, and the offset stays within 0.35 of a segment. With
  // rest 0, segment 3 and t 0, end starts at -3.35 segments and seven turns bring it to 80.65,
  // which reads back as 3.
  double end = -segment * kPi / 6 + (frac(7.31 * t) - 0.5) * 0.7 * kPi / 6;
  // Whole turns keep the segment; a lower bound by division instead of a loop
  // keeps it exact however far the rest lies from zero.
  const double turns = std::ceil((rest + 12 * kPi - end) / (2 * kPi));
  if (turns > 0) end += turns * 2 * kPi;
  while (end < rest + 12 * kPi) end += 2 * kPi;
  return end;
}

double wheelRest(double angle) {
  const double turn = 2 * kPi, rest = std::fmod(angle, turn);
  return rest < 0 ? rest + turn : rest;
}

// Without the clamp, p past 1 would hand pow a negative base and yield NaN.
double wheelEase(double p) { return 1 - std::pow(1 - std::clamp(p, 0.0, 1.0), 4.2); }

double wheelKick(double angle, double from, double to, double p) {
  const double width = kPi / 6;
  // Half a segment is added so that f counts from the border last passed, not from a segment's
  // centre; the flap fades out over the first 22 %.
  const double passed = wheelRest(angle + kPi / 12);
  const double f = std::fmod(passed, width) / width;
  const double kick = std::max(0.0, 1 - f / 0.22);
  const double speed = (to - from) * 4.2 * std::pow(1 - std::clamp(p, 0.0, 1.0), 3.2) / kWheelSpinSeconds;
  return -kick * std::min(0.18 + 0.02 * speed, 0.55);
}

// Rewards panel -----------------------------------------------------------------

int markedDay(const core::Game& game, double now) {
  if (!core::dailyAvailable(game, now)) return std::clamp(game.dailyStreak, 1, core::kStreakDays);
  // The streak goes on only if dailyDay is yesterday: 3 marks day 4, and a full streak wraps to
  // day 1.
  if (game.dailyDay == core::dayNumber(now) - 1) return game.dailyStreak % core::kStreakDays + 1;
  return 1;
}

}  // namespace game
