// The splash: over a sunrise sky the display name drops in letter by letter,
// bounces and sparkles while the camera sweeps down onto the island (the
// frame moves the camera). Everything is drawn from the App clock, so a
// frame can be drawn for any moment; a held splash (the test switch) keeps
// the finished picture with a lighter sky for ever.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/front/front.h"
#include "game/shell/app.h"
#include "platform/ztlayoutcheck.h"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The landing curve of a falling letter: a drop, then two bounces.
double landing(double p) {
  // The fall speeds up as a square and reaches 1, the resting height, at p = 0.55. Both arcs after
  // it start and end at 1 as well, so the pieces join without a jump: the first dips to 0.88 at p
  // = 0.675, the second to 0.96 at p = 0.9.
  if (p < 0.55) return (p / 0.55) * (p / 0.55);
  if (p < 0.8) {
    const double b = 8 * (p - 0.675);
    return 1 - 0.12 * (1 - b * b);
  }
  const double b = (p - 0.9) / 0.1;
  return 1 - 0.04 * std::max(0.0, 1 - b * b);
}

// Takes one byte, so the name has to consist of single-byte characters; a longer UTF-8 character
// would be cut apart.
std::string_view letter(int i) { return std::string_view(kDisplayName).substr(std::size_t(i), 1); }

int letterCount() { return int(std::string_view(kDisplayName).size()); }

double frac(double v) { return v - std::floor(v); }

}  // namespace

// Measures the name letter by letter, just as the splash and the title advance their x, so the
// last letter ends at x0 + width. Both screens take font and place from here, which keeps the logo
// in the same spot on both.
LogoMetrics logoMetrics(App& app) {
  const float s = app.uiScale;
  LogoMetrics logo;
  auto measureWith = [&](render::Font font, float spacing) {
    float width = 0;
    for (int i = 0; i < letterCount(); ++i) width += app.ui.measure(font, letter(i));
    return width + float(letterCount() - 1) * spacing;
  };
  logo.font = kFontLogo;
  logo.spacing = 5 * s;
  logo.width = measureWith(logo.font, logo.spacing);
  // A name wider than 90 % of the screen gets kFontLarge and tighter spacing, and is measured
  // again because x0 comes from the width.
  if (logo.width > 0.9f * float(app.screenW)) {
    logo.font = kFontLarge;
    logo.spacing = 3 * s;
    logo.width = measureWith(logo.font, logo.spacing);
  }
  logo.lineHeight = app.ui.lineHeight(logo.font);
  logo.x0 = (float(app.screenW) - logo.width) / 2;
  logo.y = app.titleLogoY(logo.lineHeight);
  return logo;
}

// Centres the logo block in the height above the footer. Button height, gap and footer repeat the
// formulas in drawTitle and have to change together with them. One gap is added back since none
// follows the last row, and the result stays at least 8 units below the top edge on low screens.
float App::titleLogoY(float lineHeight) const {
  const float s = uiScale, H = float(screenH);
  const float btnH = std::min(0.085f * H, 56 * s), gap = std::min(0.018f * H, 12 * s);
  const float footer = ui.lineHeight(kFontSmall) + 14 * s;
  const float block = 4 * (btnH + gap) + 24 * s + (6 * s + lineHeight) + (10 * s + ui.lineHeight(kFontBold));
  return std::max(((H - footer) + gap - block) / 2, 8 * s);
}

void App::drawSplash() {
  const float s = uiScale, W = float(screenW), H = float(screenH);
  const bool held = introMode == "splash";
  const double t = appTime - screenSince;
  // The whole picture fades out between t = 3.5 and 4.2; f, the extra strength of the sky, runs
  // out over the first 1.8 seconds.
  const double e = held ? 1 : std::clamp((4.2 - t) / 0.7, 0.0, 1.0);
  const double f = held ? 0.35 : std::clamp(1 - t / 1.8, 0.0, 1.0);
  const LogoMetrics logo = logoMetrics(*this);
  const bool suppress = ui.lcSuppress;

  // 1. Sky.
  const double middle = e * (0.25 + 0.7 * f);
  // Both parts use the same colour and strength where they meet at 0.6 H, so no seam shows.
  ui.rectV(0, 0, W, 0.6f * H, faded(0x173A63, e * (0.55 + 0.45 * f)), faded(0xE89A4A, middle), 0);
  ui.rectV(0, 0.6f * H, W, 0.4f * H, faded(0xE89A4A, middle), faded(0x1E4F7A, e * (0.5 + 0.5 * f)), 0);
  ztlayout::cover(0, 0, screenW, screenH);

  // 2. and 3. Rays and glow around the logo's middle.
  const float cx = W / 2, cy = logo.y + 0.55f * logo.lineHeight;
  const double a = std::clamp((t - 0.2) / 0.8, 0.0, 1.0) * e;
  if (a > 0) {
    const float radius = 0.9f * std::max(W, H);
    for (int i = 0; i < 14; ++i) {
      const double from = 0.25 * t + 2 * kPi * i / 14, to = from + 0.2019595;
      const render::RGBA centre = faded(0xFFE9A8, a * (i % 2 == 0 ? 0.16 : 0.1)), rim = render::rgba(0xFFE9A8, 0);
      ui.tri(cx, cy, centre, cx + radius * float(std::cos(from)), cy + radius * float(std::sin(from)), rim,
             cx + radius * float(std::cos(to)), cy + radius * float(std::sin(to)), rim);
    }
    const float glowR = 0.42f * std::min(W, H) * float(1 + 0.06 * std::sin(2.4 * t));
    ui.glow(cx, cy, glowR, faded(0xFFD27A, 0.55 * a), render::rgba(0xFFD27A, 0), 40);
  }

  // 4. The maker line rises into place.
  const double k = std::clamp((t - 0.15) / 0.6, 0.0, 1.0), q = 1 - (1 - k) * (1 - k);
  // q slows down towards the end: at k = 0.5 it is 0.75, and the line has 4 of its 16 units left
  // to rise.
  const float makerY = std::max(6 * s, logo.y - ui.lineHeight(kFontLarge) - 18 * s) + float(1 - q) * 16 * s;
  ui.lcSuppress = suppress || k < 1;
  ui.textOutlined(kFontLarge, W / 2, makerY, kMakerLine, faded(0xFFFFFF, q * e), faded(0x173A63, q * e), kMiddle);
  ui.lcSuppress = suppress;

  // 5. The letters fall, bounce twice and bob once landed.
  float x = logo.x0;
  bool allLanded = true;
  for (int i = 0; i < letterCount(); ++i) {
    // Each letter starts 0.07 seconds after the one before and takes 0.7: i = 3 falls from t =
    // 0.91 to 1.61.
    const double p = std::clamp((t - 0.7 - 0.07 * i) / 0.7, 0.0, 1.0);
    allLanded = allLanded && p >= 1;
    const double d = landing(p);
    const double bob = p >= 1 ? 4 * s * std::sin(3 * appTime + 0.7 * i) : 0;
    const float y = float(logo.y - 0.35 * H * (1 - d) + bob);
    const double alpha = e * std::min(4 * p, 1.0);
    const std::string_view ch = letter(i);
    ui.lcSuppress = true;
    ui.text(logo.font, x + 3 * s, y + 5 * s, ch, faded(0x173A63, 0.5 * alpha), kLeft);
    ui.lcSuppress = suppress || p < 1;
    ui.textOutlined(logo.font, x, y, ch, faded(i % 2 == 0 ? 0xF2B33D : 0xFFF3C4, alpha), faded(0x5A3A1E, alpha), kLeft);
    ui.lcSuppress = suppress;
    x += ui.measure(logo.font, ch) + logo.spacing;
  }
  ui.lcBox(logo.x0, logo.y, logo.width, logo.lineHeight, "logo", false);

  // 6. Sparkles over the landed name.
  if (!held && !allLanded) return;
  const double k2 = held ? 1 : std::clamp((t - 2.52) * 2, 0.0, 1.0);
  ui.lcSuppress = true;
  for (int j = 0; j < 18; ++j) {
    // Multiples of two fixed steps scatter the sparkles over the box and give each the same spot
    // in every frame, with nothing stored.
    const double u = frac(0.11 + 0.6180339 * j), v = frac(0.37 + 0.381966 * j);
    // Half a sine wave, so the brightness rises from 0 and returns to it before frac wraps, and no
    // sparkle pops in or out.
    const double twinkle = std::sin(3.14159 * frac(t * (0.8 + 0.6 * u) + 0.37 * j));
    const double b = e * k2 * twinkle;
    if (b <= 0.02) continue;
    const float sx = logo.x0 - 20 * s + float(u) * (logo.width + 40 * s);
    const float sy = logo.y - 26 * s + float(v) * (logo.lineHeight + 52 * s);
    const float r = float(3 + 4 * b) * s;
    ui.glow(sx, sy, 3 * r, faded(0xFFFFFF, 0.5 * b), render::rgba(0xFFFFFF, 0), 12);
    const render::RGBA cross = faded(0xFFFFFF, b);
    ui.rect(sx - 1.6f * r, sy - 0.8f * s, 3.2f * r, 1.6f * s, cross, 0);
    ui.rect(sx - 0.8f * s, sy - 1.6f * r, 1.6f * s, 3.2f * r, cross, 0);
  }
  ui.lcSuppress = suppress;
}

}  // namespace game
