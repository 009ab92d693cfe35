// The wheel of fortune: twelve segments under a pointer at the top. The
// prize is drawn and granted the moment a spin starts; the panel then plays
// seven seconds of an eased spin that stops inside that segment, ticks at
// every peg, flaps the pointer and announces the prize. Auto spin starts the
// next spin five seconds after the last one stopped.
//   spinWheelNow  the command and the end angle
//   drawWheel     the spin's end, the wheel, the pointer, the right column
#include <algorithm>
#include <cmath>
#include <string>

#include "core/rewards/wheel.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "render/scene/gl.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr double kPi = 3.14159265358979323846, kStep = kPi / 6;
constexpr int kCheckCell = 135;

// A point at a wheel angle (0 up, clockwise) and a distance from the centre.
float pointX(float cx, double angle, float r) { return cx + r * float(std::sin(angle)); }
float pointY(float cy, double angle, float r) { return cy - r * float(std::cos(angle)); }

bool spinAvailable(const core::Game& game, double now) { return core::freeSpin(game, now) || game.wheelSpins >= 1; }

}  // namespace

bool App::spinWheelNow() {
  if (wheelSpinStart >= 0) return false;
  core::Reward prize;
  int segment = 0;
  const core::Result r = core::spinWheel(store::game(), now(), &segment, &prize);
  result(r, true);
  if (r != core::Result::ok) return false;
  wheelPrize = prize;
  wheelResultTime = -1;
  wheelNextAuto = -1;
  wheelAngle = wheelRest(wheelAngle);
  wheelFrom = wheelAngle;
  wheelTo = wheelEndAngle(wheelAngle, segment, appTime);
  wheelSpinStart = appTime;
  sound::play(sound::Sfx::Tap);
  return true;
}

void App::drawWheel(float x, float y, float w, float h) {
  static constexpr std::uint32_t cols[kWheelSegments] = {0xD8473B, 0x8E8A84, 0xF2B33D, 0x3E7ABF,
                                                         0xE88A3A, 0x8E8A84, 0x5E9A3A, 0xB8475E,
                                                         0x7A4FA0, 0xE9B949, 0x8E8A84, 0x3FA59A};
  const float s = uiScale;
  const double t = appTime;
  const core::Game& game = store::game();
  const float cx = x + 0.36f * w, cy = y + 0.52f * h, R = std::min(0.44f * h, 0.3f * w);

  // The spin, finished here when its seven seconds are over.
  double angle = wheelAngle, p = 0;
  bool spinning = wheelSpinStart >= 0;
  if (spinning) {
    p = std::clamp((t - wheelSpinStart) / kWheelSpinSeconds, 0.0, 1.0);
    angle = wheelFrom + (wheelTo - wheelFrom) * wheelEase(p);
    if (p >= 1) {
      spinning = false;
      wheelSpinStart = -1;
      // Kept within one turn: the next spin adds its turns to a small number.
      wheelAngle = wheelRest(wheelTo);
      angle = wheelAngle;
      wheelResultTime = t;
      if (wheelPrize.blank) {
        sound::play(sound::Sfx::Fail);
        keyToast("wheel.nothing_toast", false);
      } else {
        sound::play(sound::Sfx::Reward);
        const std::string text = rewardText(wheelPrize);
        toast(i18n::fmt("rew.got", {text}), false);
        if (wheelPrize.spins < 1) {
          flyReward(wheelPrize, cx, cy);
          const int icon = wheelPrize.card >= 0 ? albumCell(wheelPrize.card) : floatCell(wheelPrize);
          floatAt(camera.tx, camera.tz, "+" + text, icon, 0xFFE08A);
        }
      }
      afterAction();
    }
  }
  const int tick = int(std::floor((angle + kStep / 2) / kStep));
  if (spinning && tick != wheelTick) sound::play(sound::Sfx::Tick);
  wheelTick = tick;

  // Body and rim lamps (the lamps stay where they are).
  ui.shadow(cx - R - 18 * s, cy - R - 18 * s + 6 * s, 2 * (R + 18 * s), 2 * (R + 18 * s), R + 18 * s, 12 * s, 0.35f);
  disc(ui, cx, cy, R + 18 * s, render::rgba(0x6E4A2C));
  disc(ui, cx, cy, R + 12 * s, render::rgba(0x8C5E36));
  for (int j = 0; j < 24; ++j) {
    const double at = j * kPi / 12;
    const bool lit = spinning ? (j + int(std::floor(14 * t))) % 3 == 0 : (j + int(std::floor(2 * t))) % 2 == 0;
    const float lx = pointX(cx, at, R + 9 * s), ly = pointY(cy, at, R + 9 * s);
    disc(ui, lx, ly, 4.5f * s, render::rgba(lit ? 0xFFE9A0 : 0xB08A50));
    if (lit) disc(ui, lx, ly, 2.5f * s, render::rgba(0xFFFFFF));
  }

  // Segments, their dividers and what each one holds.
  const int under = wheelSegmentAt(angle);
  const bool flashing = !spinning && wheelResultTime >= 0 && t - wheelResultTime < 2.4 &&
                        std::fmod(t - wheelResultTime, 0.4) < 0.2;
  for (int i = 0; i < kWheelSegments; ++i) {
    const std::uint32_t colour = flashing && i == under ? 0xFFF2C0 : cols[i];
    const render::RGBA middle = render::rgba(colour), rim = render::rgba(render::shade(colour, 0.82f));
    const double first = angle + (i - 0.5) * kStep;
    for (int k = 0; k < 8; ++k) {
      const double a0 = first + k * kStep / 8, a1 = first + (k + 1) * kStep / 8;
      ui.tri(cx, cy, middle, pointX(cx, a0, R), pointY(cy, a0, R), rim, pointX(cx, a1, R), pointY(cy, a1, R), rim);
    }
    thickLine(cx, cy, pointX(cx, first, R), pointY(cy, first, R), 2.4f * s, render::rgba(0xFFF6DF));
  }
  const bool suppress = ui.lcSuppress;
  ui.lcSuppress = true;
  for (int i = 0; i < kWheelSegments; ++i) {
    const double turn = angle + i * kStep;
    ui.rotate = true;
    ui.rotCx = cx, ui.rotCy = cy, ui.rotCos = float(std::cos(turn)), ui.rotSin = float(std::sin(turn));
    const core::Reward shown = core::wheelReward(i);
    const float textY = cy - 0.7f * R - ui.lineHeight(kBold) / 2;
    if (shown.blank || shown.spins >= 1) {
      ui.textOutlined(kBold, cx, textY, i18n::tr(shown.blank ? "wheel.nothing" : "wheel.again_short"),
                      render::rgba(0xFFFFFF), render::rgba(shown.blank ? 0x3A3530 : 0x3A2050), kCentre);
    } else if (shown.card < 0 && shown.coins == 0 && shown.count == 0) {
      ui.icon(albumCell(0), cx - 0.14f * R, cy - 0.9f * R, 0.28f * R, 1);  // the album card segment
    } else {
      rewardIcon(shown, cx - 0.14f * R, cy - 0.9f * R, 0.28f * R);
      ui.textOutlined(kBold, cx, cy - 0.5f * R - ui.lineHeight(kBold) / 2, rewardTextView(shown),
                      render::rgba(0xFFFFFF), render::rgba(0x2A2018), kCentre);
    }
    ui.rotate = false;
  }
  ui.lcSuppress = suppress;

  // Pegs, hub and the pointer, kicked back at every peg during a spin.
  for (int i = 0; i < kWheelSegments; ++i) {
    const double at = angle + (i - 0.5) * kStep;
    const float px = pointX(cx, at, R - 6 * s), py = pointY(cy, at, R - 6 * s);
    disc(ui, px, py, 5 * s, render::rgba(0x4A3A2A));
    disc(ui, px - 1.2f * s, py - 1.2f * s, 3.2f * s, render::rgba(0xE9D9A0));
  }
  disc(ui, cx, cy, 0.17f * R, render::rgba(0x6E4A2C));
  disc(ui, cx, cy, 0.14f * R, render::rgba(0xE9B949));
  disc(ui, cx - 0.03f * R, cy - 0.03f * R, 0.06f * R, render::rgba(0xFFF0B8));
  const double flap = spinning ? wheelKick(angle, wheelFrom, wheelTo, p) : 0;
  const float hx = cx, hy = cy - R - 30 * s, c = float(std::cos(flap)), sn = float(std::sin(flap));
  auto corner = [&](float dx, float dy, float* px, float* py) {
    *px = hx + dx * c - dy * sn;
    *py = hy + dx * sn + dy * c;
  };
  float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0, tx = 0, ty = 0;
  corner(-13 * s, 0, &bx0, &by0);
  corner(13 * s, 0, &bx1, &by1);
  corner(0, 40 * s, &tx, &ty);
  const render::RGBA shadow = render::rgba(0x000000, 0x3F);
  ui.tri(bx0 + 2 * s, by0 + 3 * s, shadow, bx1 + 2 * s, by1 + 3 * s, shadow, tx + 2 * s, ty + 3 * s, shadow);
  ui.tri(bx0, by0, render::rgba(0xC0392B), bx1, by1, render::rgba(0xC0392B), tx, ty, render::rgba(0x8E2A20));
  disc(ui, hx, hy, 10 * s, render::rgba(0x6E4A2C));
  disc(ui, hx, hy, 6 * s, render::rgba(0xE9B949));

  // The right column: spins left, Spin, auto spin.
  const float rx = x + 0.7f * w, L = 0.28f * w;
  const double clock = now();
  const bool free = core::freeSpin(game, clock), available = spinAvailable(game, clock);
  const std::string_view left =
      free ? std::string_view(i18n::tr("wheel.free")) : tf("wheel.spins", {numView(game.wheelSpins)});
  ui.fitText(kBody, rx, cy - 60 * s, left, render::rgba(0x7A6450), L, kLeft);
  button(rx, cy - 22 * s, L, 50 * s, i18n::tr("wheel.spin"), [this] { spinWheelNow(); }, available && !spinning,
         0x5FA544);
  float N = cy + 44 * s;
  const float box = 30 * s;
  if (wheelAuto) {
    ui.rect(rx, N, box, box, render::rgba(0x5FA544), 7 * s);
    ui.ring(rx, N, box, box, render::rgba(0x2E6B2E), 7 * s, 2 * s);
    ui.icon(kCheckCell, rx + 2 * s, N + 2 * s, box - 4 * s, 1);
  } else {
    ui.rect(rx, N, box, box, render::rgba(0xFFFFFF), 7 * s);
    ui.ring(rx, N, box, box, render::rgba(0x8A7A66), 7 * s, 2 * s);
  }
  ui.fitText(kBody, rx + box + 10 * s, N + (box - ui.lineHeight(kBody)) / 2, i18n::tr("wheel.auto"),
             render::rgba(0x3E2E22), L - 40 * s, kLeft);
  ui.lcBox(rx, N, L, box, "check", false);
  {
    // The box as drawn, and it turns to the other state: once auto spin
    // has gone off for want of spins and the box is drawn unticked, it is
    // another box, and a press meant for the ticked one does nothing.
    const HitEntry entry(*this, entryKey({wheelAuto ? 1 : 0}));
    addHit(rx, N, L, box, [this, on = !wheelAuto] {
      wheelAuto = on;
      journalline(on ? "wheel auto on" : "wheel auto off");
      wheelNextAuto = -1;
      if (on && wheelSpinStart < 0) spinWheelNow();
    });
  }
  N += 42 * s;

  if (wheelAuto && !spinning && !spinAvailable(store::game(), clock)) {
    wheelAuto = false;
    wheelNextAuto = -1;
    journalline("wheel auto off (no spins)");
  } else if (wheelAuto && !spinning) {
    if (wheelNextAuto < 0) wheelNextAuto = t + 5;
    // Less a hair: t + 5 - t is not always 5 in doubles, and "6 s" would show for a frame.
    const int seconds = int(std::max(std::ceil(wheelNextAuto - t - 1e-6), 0.0));
    ui.fitText(kBold, rx, N, tf("wheel.auto_next", {std::to_string(seconds)}), render::rgba(0x3E2E22), L,
               kLeft);
    N += ui.lineHeight(kBold) + 8 * s;
    if (t >= wheelNextAuto) {
      journalline("wheel auto spin");
      wheelNextAuto = -1;
      spinWheelNow();
    }
  }
  if (wheelAuto) {
    button(rx, N, L, 46 * s, i18n::tr("wheel.auto_stop"), [this] {
      wheelAuto = false;
      wheelNextAuto = -1;
    }, true, 0xD2533F);
    N += 58 * s;
  } else {
    const float line = ui.lineHeight(kSmall);
    for (const std::string& text : wrapped(kSmall, i18n::tr("wheel.more"), L)) {
      if (N + line > y + h) break;
      ui.text(kSmall, rx, N, text, render::rgba(0x7A6450), kLeft);
      N += line;
    }
  }
}

}  // namespace game
