// The level chest over the whole screen after a level-up: the chest floats
// until tapped, then rattles, flashes and springs open in light and
// confetti, its rewards fly out into a row, and the kinds and crops of the
// new level are listed above "Great!". Every phase is a function of the
// time since the chest was set up and since it was opened (rules.cpp), so
// a skip only moves those two times back.
//   layout      title row, chest box, entry row
//   behind      glow, rays, twinkles, light beams
//   the chest   through the scene, then sparks, sparkles, plates, confetti
//   in front    flash, entries, unlocks and the buttons
#include <algorithm>
#include <cmath>
#include <string>

#include "game/panels/rewards/rewards.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr float kPi = 3.14159265f;
constexpr int kSpinCell = 243;

float frac(float v) { return v - std::floor(v); }
// Expects 0 to 1 and is flat at both ends: 0.25 gives 0.156 and 0.5 gives 0.5. The caller clamps
// first, as the curve turns back down beyond 1.
float smoothstep(float v) { return v * v * (3 - 2 * v); }
render::RGBA faded(std::uint32_t rgb, float alpha) {
  return render::rgba(rgb, std::uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f));
}

// A four-pointed star: each arm two triangles from the middle to its tip.
void fourStar(render::UI& ui, float cx, float cy, float arm, float thickness, render::RGBA middle, render::RGBA tips) {
  static constexpr float kDir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const float half = thickness / 2;
  for (const auto& d : kDir) {
    const float tx = cx + d[0] * arm, ty = cy + d[1] * arm, px = -d[1] * half, py = d[0] * half;
    ui.tri(cx, cy, middle, tx, ty, tips, cx + px, cy + py, middle);
    ui.tri(cx, cy, middle, tx, ty, tips, cx - px, cy - py, middle);
  }
}

// A beam of light from y0 up to y1, widening from half-width w0 to w1.
void beam(render::UI& ui, float cx, float y0, float y1, float w0, float w1, render::RGBA bottom, render::RGBA top) {
  ui.tri(cx - w0, y0, bottom, cx + w0, y0, bottom, cx + w1, y1, top);
  ui.tri(cx - w0, y0, bottom, cx + w1, y1, top, cx - w1, y1, top);
}

}  // namespace

// Draws one frame of the show from the two start times. What has to last between frames besides
// them is chestOpened, and chestFlash and chestLanded, which keep the sounds from repeating.
void App::drawLevelChest() {
  static constexpr std::uint32_t burst[8] = {0xFF5A5A, 0xFFB13A, 0xFFE24A, 0x7EE787,
                                             0x5AD7FF, 0xF2B33D, 0xFF7BD5, 0xFFFFFF};
  const float s = uiScale, W = float(screenW), H = float(screenH);
  const float t = float(appTime - levelShownAt);
  const float u = chestOpened ? float(appTime - chestOpenedAt) : 0;

  // ---- layout ----
  ui.rect(0, 0, W, H, render::rgba(0x0E1420, 0xCC), 0);
  ztlayout::cover(0, 0, screenW, screenH);
  // The scene's own frame, so that marks of the island under the dim hold none of its texts.
  ui.lcBox(0, 0, W, H, "levelup", false);
  block(0, 0, W, H);
  const int n = int(levelChest.size());
  const float line = ui.lineHeight(kBold);
  const float a = chestEntrySize(W, s, n);
  const float O = chestBoxSize(W, H, s, float(insets[1]), line, a);
  // Effects around the chest are measured in k, where 104 units span 0.62 of the chest box, while
  // margins and text use s. A box of 208 gives a k of 1.24.
  const float k = 0.62f * O / 104;
  const ChestPose pose = chestPose(t, chestOpened, u);
  const float closedH = 1.06f * O + 116 * s, openedH = 1.06f * O + 186 * s + a + 2 * line;
  // Reaches 1 half a second after the tap. The whole block is centred by its closed height at
  // first and slides to the place for its opened height; at u = 0.25 it is halfway.
  const float opening = chestOpened ? smoothstep(std::min(2 * u, 1.0f)) : 0;
  const float C = std::max(float(insets[1]) + 66 * s, (H - (closedH + (openedH - closedH) * opening)) / 2);

  // Title row: the star with the level on it, and "Level up!".
  const char* title = i18n::tr("levelup.title");
  const float F = (0.6f + 0.4f * std::min(t / 0.4f, 1.0f)) * 48 * s;
  const float starX = W / 2 - (F + 12 * s + ui.measure(kBold, title)) / 2;
  const float textY = C + 24 * s - line / 2;
  ui.icon(kStarCell, starX, C + (48 * s - F) / 2, F, 1);
  const std::string level = std::to_string(levelTo);
  ui.textOutlined(kBold, starX + F / 2, textY, level, render::rgba(0xFFFFFF), render::rgba(0x7A4A10), kCentre);
  ui.textOutlined(kBold, starX + F + 10 * s, textY, title, render::rgba(0xFFE9A8), render::rgba(0x5A3A10), kLeft);

  const float yc = C + 56 * s + 0.66f * O;
  // Rounded to whole pixels, as the scene is given an integer box. The bob moves this box and the
  // light point taken from it; r hangs from yc, so the row below stays still.
  const int boxX = int(std::lround(W / 2 - O / 2)), boxY = int(std::lround(yc - O / 2 - pose.bob * k));
  const int boxSize = int(std::lround(O));
  const float r = yc + 0.4f * O;
  float gx = 0, gy = 0;
  // Finds where a point of the chest lies on the screen. Glow, rays, sparks and the flying entries
  // start from gx and gy, so they follow the chest as it floats.
  scene.levelChestPoint(boxX, boxY, boxSize, {0, 0.18f, 0}, &gx, &gy);
  const float G = pose.glow, U = pose.burst;
  // The former value is kept and put back before the entries are drawn; a return in between would
  // leave the flag set for later drawing.
  const bool suppress = ui.lcSuppress;
  ui.lcSuppress = true;

  // ---- behind ----
  const float backR = chestOpened ? 150 * k * (U + 0.5f) : 120 * k;
  ui.glow(gx, gy, backR, faded(0xFFD86A, 0.45f * G), render::rgba(0xFFD86A, 0), 40);
  const float spin = 2 * kPi * pose.rayPhase, L = pose.rayLength * k;
  for (int i = 0; i < 12; ++i) {
    // The length swings between 0.5 and 1 of L, with i as the phase so that the rays differ. They
    // stand 30 degrees apart, the odd ones narrower.
    const float length = L * (0.75f + 0.25f * std::sin(float(i) + 1.3f * t));
    const float angle = spin + pose.drift + float(i) * 2 * kPi / 12, h = i % 2 == 0 ? 0.075f : 0.0525f;
    ui.tri(gx, gy, faded(0xFFC94A, 0.34f * G), gx + length * std::cos(angle - h), gy + length * std::sin(angle - h),
           render::rgba(0xFFC94A, 0), gx + length * std::cos(angle + h), gy + length * std::sin(angle + h),
           render::rgba(0xFFC94A, 0));
  }
  for (int j = 0; j < 9; ++j) {
    const float length = 0.55f * L * (0.75f + 0.25f * std::sin(float(j) + 1.3f * t));
    const float angle = -0.7f * spin + pose.drift + 0.21f + float(j) * 2 * kPi / 9, h = j % 2 == 0 ? 0.035f : 0.0245f;
    ui.tri(gx, gy, faded(0xFFF6D8, 0.26f * G), gx + length * std::cos(angle - h), gy + length * std::sin(angle - h),
           render::rgba(0xFFF6D8, 0), gx + length * std::cos(angle + h), gy + length * std::sin(angle + h),
           render::rgba(0xFFF6D8, 0));
  }
  for (int j = 0; j < 14; ++j) {
    // One cycle lasts 1 / 0.55 = 1.8 seconds and the star is seen in the first 0.3 of it, about
    // half a second. The step of 0.137 per star spreads their moments over the cycle.
    const float f = frac(0.55f * t + 0.137f * float(j));
    if (f > 0.3f) continue;
    const float w = std::sin(kPi * f / 0.3f) * G;
    if (w <= 0) continue;
    // 2.399963 radians is the golden angle, which scatters the stars without lining them up. The
    // distance runs from 90 to 250 k and depends on j alone, so a star keeps its place around the
    // chest.
    const float angle = 2.399963f * float(j), far = k * (90 + 160 * frac(0.618f * float(j)));
    const float arm = k * (10 + 5 * float(j % 3)) * w;
    fourStar(ui, gx + far * std::cos(angle), gy + 0.8f * far * std::sin(angle), arm, 0.18f * arm,
             faded(0xFFFFFF, w), render::rgba(0xFFF2B0, 0));
  }
  if (chestOpened && U > 0) {
    // y grows downwards, so y1 is the upper end. The beam stops 6 units under the title row and
    // rises 170 k at most; the max keeps it from turning upside down when there is no room.
    const float y0 = gy - 5 * k, y1 = y0 - std::max(std::min(y0 - (C + 48 * s) - 6 * s, 170 * k), 0.0f);
    beam(ui, gx, y0, y1, 34 * k, 64 * k, faded(0xFFDF9A, 0.55f * G), render::rgba(0xFFDF9A, 0));
    beam(ui, gx, y0, y1, 17 * k, 32 * k, faded(0xFFF6D8, 0.66f * G), render::rgba(0xFFF6D8, 0));
    ui.glow(gx, y0, 70 * k * (U + 0.3f), faded(0xFFF2CC, 0.5f * G), render::rgba(0xFFC94A, 0), 40);
  }

  // ---- the chest ----
  ui.flush();
  // Without a GL context (the panel tests) there is no chest to draw, only its place.
  if (scene.lit.prog && ui.prog && !ui.noDraw)
    scene.drawLevelChest(boxX, boxY, boxSize, screenW, screenH, pose.lid, pose.turn, pose.locked);

  if (chestOpened && U > 0) {
    disc(ui, gx, gy - 4 * k, 20 * k * (U + 0.3f), faded(0xFFF6D8, 0.22f * G));
    for (int m = 0; m < 10; ++m) {
      const float offset = std::fmod(0.34f * float(m), 2.2f), since = u - 0.7f - offset;
      if (since < 0) continue;
      const float period = 2.4f + 0.5f * float(m % 5), q = std::fmod(since, period) / period;
      const float px = gx + k * (52 * (frac(0.618034f * float(m)) - 0.5f) + 7 * std::sin(2 * kPi * q + float(m)));
      // The sine is 0 at both ends of the cycle, so a spark is invisible when q wraps from 1 to 0
      // and it jumps back down to the chest.
      disc(ui, px, gy - 230 * k * q, k * (3 + 2 * float(m % 3)) / 2,
           faded(m % 3 == 0 ? 0xFFFFFF : 0xFFC94A, 0.9f * G * std::sin(kPi * q)));
    }
  }
  const int sparkles = chestOpened ? 26 : 5;
  const float T = chestOpened ? u - 0.72f : t;
  for (int j = 0; j < sparkles; ++j) {
    const float wait = frac(0.173f * float(j)), since = T - wait;
    if (since < 0) continue;
    const float period = 1.3f + 0.22f * float(j % 5), q = std::fmod(since, period) / period;
    const float d = 2 * (frac(0.618034f * float(j)) - 0.5f);
    float px = 0, py = 0, arm = 0, alpha = 0;
    if (!chestOpened) {
      if (q > 0.25f) continue;
      px = gx + 40 * k * d, py = gy + 2 * k, arm = 7 * k;
      // With 4 pi the sine makes one whole hump, 0 to 1 to 0, over the quarter cycle that the test
      // above lets through; past it the value would be negative.
      alpha = std::min(t / 0.6f, 1.0f) * std::sin(4 * kPi * q);
    } else {
      px = gx + 120 * k * d * q;
      // A small fountain: 210 q - 150 q * q peaks at q = 0.7 with 73.5 k and is back to 60 k at
      // the end. The factor of 0.8, 1 or 1.2 gives three heights.
      py = gy - 6 * k - (0.8f + 0.2f * float(j % 3)) * (210 * k * q - 150 * k * q * q);
      arm = k * (5 + 2.5f * float(j % 4)) * (0.6f + 0.6f * std::abs(std::sin(float(j) + 9 * since)));
      alpha = std::min(U + 0.2f, 1.0f) * std::sin(kPi * q);
    }
    if (alpha <= 0) continue;
    fourStar(ui, px, py, arm, 0.2f * arm, faded(j % 3 == 0 ? 0xFFFFFF : 0xFFF2B0, alpha), faded(0xFFD86A, 0));
    disc(ui, px, py, 0.24f * arm, faded(0xFFFFFF, alpha));
  }
  if (chestOpened && pose.lid > 0.25f && u < 2) {
    float lx = 0, ly = 0;
    scene.levelChestPoint(boxX, boxY, boxSize, {0, 0.09f, 0.34f}, &lx, &ly);
    // Alpha reaches 0 at v = 1.25, which is u = 2, where the test above stops the drawing: the
    // plates fade out and do not vanish at once.
    const float v = u - 0.75f, alpha = std::max(1 - 0.8f * v, 0.0f);
    for (int side = -1; side <= 1; side += 2) {
      const float px = lx + float(side) * (12 * k + 90 * k * v) - 6 * k;
      const float py = ly + 420 * k * v * v - 60 * k * v - 5 * k;
      ui.rect(px, py, 12 * k, 10 * k, faded(0xDCC24A, alpha), 2 * k);
    }
  }
  if (chestOpened) {
    for (int c = 0; c < 46; ++c) {
      const float start = 0.7f + 0.12f * float(c % 9), period = 1 + 0.17f * float(c % 5);
      // A piece flies twice and is then done. The last to end is c = 44: it starts at 1.66 seconds
      // with a period of 1.68 and is gone at 5.02.
      if (u < start || u > start + 2 * period) continue;
      const float back = 1 - std::fmod(u - start, period) / period, e = 1 - back * back;
      const float angle = 2 * kPi * float(c) / 46 + 0.3f * float(c % 5), far = k * (560 + 60 * float(c % 6)) * e;
      const float size = k * (6 + 4 * float(c % 4)) * (0.4f + 1.1f * e);
      disc(ui, gx + far * std::cos(angle), gy + far * std::sin(angle), size / 2,
           faded(burst[c % 8], 0.95f * std::sin(kPi * e)));
    }
  }

  // ---- in front ----
  if (pose.flash > 0) {
    ui.rect(0, 0, W, H, faded(0xFFFFFF, pose.flash), 0);
    // The flash can stay above 0 for several frames; the flag lets its sound play in the first of
    // them only.
    if (!chestFlash) {
      chestFlash = true;
      sound::play(sound::Sfx::Reward);
    }
  }
  ui.lcSuppress = suppress;
  if (chestOpened) {
    const float rowLeft = W / 2 - (float(n) * (a + 18 * s) - 18 * s) / 2;
    for (int i = 0; i < n; ++i) {
      const float since = u - float(chestEntryStart(i));
      if (since < 0) continue;
      const core::Reward& entry = levelChest[std::size_t(i)];
      const float slotX = rowLeft + float(i) * (a + 18 * s);
      const float e = std::min(since / 0.55f, 1.0f), g = 1 - (1 - e) * (1 - e);
      const bool landed = e >= 1;
      // An entry lands 6 percent too large and shrinks to its size within a quarter of a second.
      const float pop = landed ? 0.06f * std::max(1 - 4 * (since - 0.55f), 0.0f) : 0;
      const float size = a * (0.4f + 0.6f * g + pop);
      // g carries the icon from the light point to its slot, and the last term keeps it centred
      // while it grows. The top adds an arc of 0.35 O that is 0 at both ends, so the icon still
      // lands exactly on the row.
      const float left = gx - a / 2 + (slotX - (gx - a / 2)) * g + (a - size) / 2;
      const float top = gy - a / 2 + (r - (gy - a / 2)) * g - 0.35f * O * std::sin(kPi * e) + (a - size) / 2;
      // Here -1 is a marker and not an amount of coins, so it is tested before rewardIcon and
      // rewardTextInto are given the entry.
      const bool spinEntry = entry.coins == -1;
      if (landed) disc(ui, slotX + a / 2, r + a / 2, 0.62f * a, render::rgba(0xFFFFFF, 0x23));
      if (spinEntry)
        ui.icon(kSpinCell, left, top, size, 1);
      else
        rewardIcon(entry, left, top, size);
      if (!landed) continue;
      std::string& label = frameText();
      if (spinEntry)
        label += "+1";
      else if (entry.card >= 0)
        label += i18n::tr("levelup.find");
      else {
        label += '+';
        rewardTextInto(entry, &label);
      }
      ui.textOutlined(kBold, slotX + a / 2, r + a + 4 * s, label, render::rgba(0xFFFFFF), render::rgba(0x2A2018),
                      kCentre);
    }
    const int landed = chestLandedCount(u, n);
    // chestLanded holds the highest count heard so far, so several entries landing in the same
    // frame, as after a skip, make one sound.
    if (landed > chestLanded) {
      chestLanded = landed;
      sound::play(sound::Sfx::Confirm);
    }
  }

  if (chestOpened && u >= float(chestCompleteAt(n))) {
    const UnlockCells unlocks = chestUnlocks(levelTo);
    const float rowY = r + a + 2 * line + 20 * s;
    if (unlocks.count > 0) {
      ui.text(kBold, W / 2, rowY - 4 * s - line, i18n::tr("levelup.new"), render::rgba(0xFFE9A8), kCentre);
      const int shown = std::min(unlocks.count, 8);
      const float icon = 40 * s, gap = 8 * s, left = W / 2 - (float(shown) * (icon + gap) - gap) / 2;
      for (int i = 0; i < shown; ++i) ui.icon(unlocks.cells[std::size_t(i)], left + float(i) * (icon + gap), rowY, icon, 1);
    }
    button(W / 2 - 90 * s, std::min(r + a + 2 * line + 80 * s, H - 60 * s), 180 * s, 44 * s, i18n::tr("btn.great"),
           [this] {
             closePanel();
             // Reset for the next chest, or its flash and its landings would stay silent.
             chestFlash = false;
             chestLanded = 0;
           });
  } else if (chestOpened) {
    // A tap during the show jumps to its end.
    addHit(0, 0, W, H, [this] {
      // Both times move by the same amount, so t and u jump ahead together by ten seconds, past
      // the last of the confetti, and the next frame draws what belongs there.
      levelShownAt -= 10;
      chestOpenedAt -= 10;
    });
  } else {
    auto open = [this] {
      // The whole screen and the button share this action; a second run must not set chestOpenedAt
      // again, or the show would start over.
      if (chestOpened) return;
      chestOpened = true;
      chestOpenedAt = appTime;
      sound::play(sound::Sfx::Tap);
    };
    addHit(0, 0, W, H, open);
    button(W / 2 - 90 * s, r + 10 * s, 180 * s, 44 * s, i18n::tr("levelup.open"), open, true, 0x5FA544);
  }
}

}  // namespace game
