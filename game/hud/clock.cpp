// The clock pill at the top right: the hour of the island's light, a sun or
// moon (behind a cloud, with rain drops, when the weather says so) and a
// small picture of the season. A tap names the season.
#include <cmath>
#include <cstdio>
#include <string>

#include "game/shell/app.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr float kPi = 3.14159265358979f;

// A point at an angle (degrees, y down) and distance from a centre.
void polar(float cx, float cy, float degrees, float distance, float* x, float* y) {
  // With y down, -90 degrees is straight up: the point lies at cx, cy - distance.
  const float a = degrees * kPi / 180;
  *x = cx + std::cos(a) * distance;
  *y = cy + std::sin(a) * distance;
}

void leaf(render::UI& ui, float cx, float cy, float unit, std::uint32_t dark, std::uint32_t light,
          std::uint32_t stem) {
  const float X = unit;
  disc(ui, cx - 0.25f * X, cy + 0.2f * X, 0.8f * X, render::rgba(dark));
  disc(ui, cx + 0.35f * X, cy - 0.3f * X, 0.7f * X, render::rgba(light));
  const render::RGBA c = render::rgba(stem);
  ui.tri(cx - X, cy + X, c, cx - 0.8f * X, cy + 0.8f * X, c, cx + 0.8f * X, cy - 0.8f * X, c);
}

}  // namespace

// The unit is a little less than the icon's radius: the blossom reaches 0.8 + 0.55 = 1.35 units
// from the centre. Seasons 0, 1 and 2 have their own case; any other value gets the snowflake.
void drawSeasonIcon(render::UI& ui, int season, float cx, float cy, float unit) {
  const float X = unit;
  float x = 0, y = 0;
  switch (season) {
    case 0:
      for (const float a : {-90.0f, -18.0f, 54.0f, 126.0f, 198.0f}) {
        polar(cx, cy, a, 0.8f * X, &x, &y);
        disc(ui, x, y, 0.55f * X, render::rgba(0xF6A8C4));
      }
      disc(ui, cx, cy, 0.45f * X, render::rgba(0xF2D24A));
      break;
    case 1: leaf(ui, cx, cy, X, 0x6FBE4A, 0x86D05A, 0x3F7A34); break;
    case 2: leaf(ui, cx, cy, X, 0xE8742A, 0xF2A03A, 0x8A3A14); break;
    default:
      for (int i = 0; i < 6; ++i) {
        polar(cx, cy, 60.0f * float(i), 0.95f * X, &x, &y);
        disc(ui, x, y, 0.3f * X, render::rgba(0xFFFFFF));
      }
      for (int i = 0; i < 6; ++i) {
        polar(cx, cy, 60.0f * float(i), 0.5f * X, &x, &y);
        disc(ui, x, y, 0.2f * X, render::rgba(0xD8ECFA));
      }
      disc(ui, cx, cy, 0.32f * X, render::rgba(0xFFFFFF));
      break;
  }
}

void drawWeatherIcon(render::UI& ui, const render::Env& env, float ix, float iy, float pill) {
  const bool cloudy = env.cloud > 0.45f, rain = env.rain > 0.3f;
  // Under a cloud the sun or moon shrinks and moves up and left to free the lower right. In a pill
  // 36 high, V drops from 8.64 to 7.2 and the centre moves by 3.6 and 2.88.
  if (cloudy) ix -= 0.1f * pill, iy -= 0.08f * pill;
  const float V = pill * (cloudy ? 0.2f : 0.24f);
  if (env.night > 0.5f) {
    // A crescent: the pill's own colour bites into the moon.
    disc(ui, ix, iy, V, render::rgba(0xF4EED8));
    // This is the colour drawClockPill gives the pill; if one changes, the other has to follow, or
    // the bite shows as a disc of its own.
    disc(ui, ix + 0.45f * V, iy - 0.3f * V, 0.82f * V, render::rgba(0x5A4636));
  } else {
    float x = 0, y = 0;
    for (int i = 0; i < 8; ++i) {
      polar(ix, iy, 45.0f * float(i), 1.45f * V, &x, &y);
      disc(ui, x, y, 0.2f * V, render::rgba(0xF2B33D));
    }
    disc(ui, ix, iy, V, render::rgba(0xF2B33D));
  }
  // Rain without enough cloud shows no drops, since they hang below the cloud and this return
  // comes first.
  if (!cloudy) return;
  const render::RGBA cloud = render::rgba(rain ? 0xB8C0CC : 0xE6E9EE);
  const float ux = ix + 0.9f * V, uy = iy + 0.85f * V;
  disc(ui, ux - 0.55f * V, uy + 0.12f * V, 0.55f * V, cloud);
  disc(ui, ux, uy - 0.12f * V, 0.72f * V, cloud);
  disc(ui, ux + 0.6f * V, uy + 0.15f * V, 0.5f * V, cloud);
  if (!rain) return;
  const render::RGBA drop = render::rgba(0x7FB2E5);
  disc(ui, ux - 0.45f * V, uy + 0.85f * V, 0.14f * V, drop);
  disc(ui, ux, uy + 1.0f * V, 0.14f * V, drop);
  disc(ui, ux + 0.45f * V, uy + 0.85f * V, 0.14f * V, drop);
}

void clockText(float hour, char* out, std::size_t size) {
  const int h = int(std::trunc(hour)) % 24;
  const int minutes = int(std::trunc((hour - std::floor(hour)) * 60)) / 10 * 10;
  std::snprintf(out, size, "%02d:%02d", h < 0 ? h + 24 : h, minutes);
}

// Places the pill from the right edge and returns false, with nothing drawn and no tap area added,
// when it would reach pillsEnd, where drawHud's next status pill would start.
bool App::drawClockPill(float pillsEnd) {
  const float s = uiScale, H = 36 * s;
  const render::Env& env = scene.env;
  char text[16];
  clockText(env.hour, text, sizeof text);
  const float W = ui.measure(kBold, text) + 20 * s + 1.3f * H + 0.85f * H;
  // The 126 units leave room for the settings and sound buttons: the sound button's centre lies 88
  // units from the same margin and its radius is 26, so it reaches 114, and 12 remain as a gap.
  const float x = float(screenW) - (14 * s + float(insets[2])) - 126 * s - W, y = 14 * s + float(insets[1]) + 12 * s;
  if (x <= pillsEnd) return false;
  ui.shadow(x, y + 2 * s, W, H, 18 * s, 4 * s, 0.25f);
  ui.rect(x, y, W, H, render::rgba(0x5A4636, 0xE0), 18 * s);
  drawWeatherIcon(ui, env, x + 0.62f * H, y + H / 2, H);
  ui.text(kBold, x + 1.3f * H, y + (H - ui.lineHeight(kBold)) / 2, text, render::rgba(0xFFF6E2), 0);
  drawSeasonIcon(ui, env.season, x + W - 0.62f * 0.85f * H, y + H / 2, 0.2f * H);
  // Copied for the handler, because env refers to the scene's own data, which can change between
  // drawing and tap.
  const int season = env.season;
  const HitEntry shown(*this, entryKey({season}));  // it names the season it shows
  addHit(x, y, W, H, [this, season] {
    char key[24];
    std::snprintf(key, sizeof key, "season.%d", season);
    toast(i18n::tr(key), false);
  });
  return true;
}

}  // namespace game
