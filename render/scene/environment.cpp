// The light environment, in the order its steps must run: hour, sun path,
// night and glow, light direction, day and night colours, weather, overcast,
// seasons, morning fog, haze. Each of the last four works on the colours the
// one before left.
#include "render/scene/environment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/model/calendar.h"
#include "core/save/numtext.h"

namespace render {

namespace {

// The weather level indexes these tables directly. Clear weather's cloud of 0.12 stays under the
// 0.2 where overcast begins, so it greys nothing.
constexpr float kCloud[4] = {0.12f, 0.6f, 0.82f, 0.95f};
constexpr float kRain[4] = {0, 0, 0.65f, 1};
constexpr float kWind[4] = {0.6f, 1.0f, 1.3f, 2.4f};

struct Palette {
  V3 night, day, dusk;
};
constexpr Palette kSunCol{{0.22f, 0.27f, 0.45f}, {0.78f, 0.74f, 0.64f}, {0.92f, 0.58f, 0.34f}};
constexpr Palette kSky{{0.28f, 0.32f, 0.5f}, {0.58f, 0.62f, 0.7f}, {0.6f, 0.5f, 0.55f}};
constexpr Palette kGround{{0.12f, 0.12f, 0.18f}, {0.42f, 0.38f, 0.32f}, {0.42f, 0.32f, 0.28f}};
constexpr Palette kHorizon{{0.07f, 0.1f, 0.22f}, {0.55f, 0.76f, 0.88f}, {0.93f, 0.68f, 0.52f}};
constexpr V3 kGrey{0.55f, 0.58f, 0.62f};
constexpr float kPi = 3.1415927f;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Needs e0 < e1, since equal edges would divide by zero. Falling curves are written as one minus
// this.
float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float mixf(float a, float b, float t) { return a * (1 - t) + b * t; }
V3 mixv(V3 a, V3 b, float t) { return {mixf(a.x, b.x, t), mixf(a.y, b.y, t), mixf(a.z, b.z, t)}; }

// Glow acts only on the day share, so dusk colour fades out as night nears 1.
V3 dayNight(const Palette& palette, float night, float glow) {
  return night * palette.night + (1 - night) * mixv(palette.day, palette.dusk, glow);
}

// Weight of a season whose centre is `centre`, along the cyclic year.
float seasonWeight(float year, float centre) {
  // The year runs 0..4 and wraps, so the shorter way round counts: year 0.1 is 3.4 from centre
  // 3.5, hence 0.6, a weight of about 0.07. Neighbouring seasons each weigh 0.5 at their border.
  float k = std::fabs(year - centre);
  k = std::min(k, 4 - k);
  return 1 - smoothstep(0.35f, 0.65f, k);
}

const EnvOverrides& overridesOnce() {
  static const EnvOverrides overrides = readEnvOverrides();
  return overrides;
}

}  // namespace

EnvOverrides readEnvOverrides() {
  EnvOverrides overrides;
  if (const char* text = std::getenv("ZTOSTREL_WEATHER")) {
    int level = 0;
    if (core::parseIntClamped(std::string_view(text), 0, 3, &level)) {
      overrides.weatherSet = true;
      overrides.weather = level;
    }
  }
  if (const char* text = std::getenv("ZTOSTREL_FOG")) {
    float fog = 0;
    if (core::parseFloat(std::string_view(text), &fog)) {
      overrides.fogSet = true;
      overrides.fog = clamp01(fog);
    }
  }
  return overrides;
}

Env environment(double time, bool live) { return environmentWith(time, live, overridesOnce()); }

Env environmentWith(double time, bool live, const EnvOverrides& overrides) {
  Env env;
  // Hour and the sun's (or by night the moon's) arc.
  float h = live ? core::gameHour(time) : 13.5f;
  env.hour = h;
  float angle, elevation;
  // Day takes 14 hours and night 10, each sweeping the angle from 0 to pi. After midnight h + 4
  // continues the count from 20:00, so 2:00 gives 0.6 pi. Negating the sine puts night elevations
  // below zero for the thresholds that follow.
  if (h >= 6 && h < 20) {
    angle = (h - 6) / 14 * kPi;
    elevation = std::sin(angle);
  } else {
    angle = h >= 20 ? (h - 20) / 10 * kPi : (h + 4) / 10 * kPi;
    elevation = -std::sin(angle);
  }
  float s = std::sin(angle);
  // At 6:00 and 20:00 the elevation is 0, which gives night about 0.3 and glow about 0.7, so
  // neither jumps where the arcs meet.
  env.night = 1 - smoothstep(-0.14f, 0.08f, elevation);
  env.glow = (1 - smoothstep(0.04f, 0.42f, elevation)) * (1 - env.night);
  // Uses the sine rather than the elevation, so the moon climbs as the sun does. The height is at
  // least 0.6 before normalizing, which keeps the light well above the horizon.
  env.sun = normalize({-0.9f * std::cos(angle), 0.6f + 0.55f * std::max(s, 0.0f), 0.45f});

  env.sunCol = dayNight(kSunCol, env.night, env.glow);
  env.sky = dayNight(kSky, env.night, env.glow);
  env.ground = dayNight(kGround, env.night, env.glow);
  env.horizon = dayNight(kHorizon, env.night, env.glow);

  // Weather: a new period's level fades in over its first minute.
  int64_t period = static_cast<int64_t>(std::floor(time / 360));
  // Both levels are sampled at period starts. At time 750 the period is 2, starting at 720, and 30
  // s in the blend is 0.5. Before time 360 the previous start is negative.
  int previous = core::weatherAt(static_cast<double>(period - 1) * 360);
  int currentLevel = core::weatherAt(static_cast<double>(period) * 360);
  float blend = smoothstep(0, 60, static_cast<float>(time - static_cast<double>(period) * 360));
  if (overrides.weatherSet) {
    // An explicit level must already be 0..3, as the table lookups below do not check it.
    previous = currentLevel = overrides.weather;
    blend = 1;
  }
  env.cloud = mixf(kCloud[previous], kCloud[currentLevel], blend);
  env.rain = mixf(kRain[previous], kRain[currentLevel], blend);
  env.wind = mixf(kWind[previous], kWind[currentLevel], blend);
  env.weather = blend > 0.5f ? currentLevel : previous;

  // Overcast greys the light and the distance; the ground light stays.
  float grey = std::max(env.cloud - 0.2f, 0.0f) / 0.8f * (1 - 0.65f * env.night);
  // Darkens the grey mixed in at night, down to 0.3 of itself, so that clouds do not brighten a
  // dark sky.
  float dim = 1 - 0.7f * env.night;
  env.sunCol = env.sunCol * (1 - 0.5f * grey);
  env.sky = (1 - 0.12f * env.rain) * mixv(env.sky, kGrey * dim, 0.35f * grey);
  env.horizon = (1 - 0.18f * env.rain) * mixv(env.horizon, kGrey * 0.95f * dim, 0.6f * grey);
  env.particleLight = (1 - 0.55f * env.night) * (1 - 0.25f * grey);

  // Seasons.
  float year = live ? core::yearPhase(time) : 1.5f;
  env.season = static_cast<int32_t>(year) & 3;
  // Summer has no weight because it is the base look: at year 1.5 all three are 0 and the seasonal
  // steps change nothing.
  env.spring = seasonWeight(year, 0.5f);
  env.autumn = seasonWeight(year, 2.5f);
  env.snow = seasonWeight(year, 3.5f);
  float autumn = env.autumn, winter = env.snow;
  env.sunCol = {env.sunCol.x * (1 + 0.06f * autumn), env.sunCol.y * (1 - 0.06f * autumn),
                env.sunCol.z * (1 - 0.2f * autumn)};
  env.sunCol = {env.sunCol.x * (1 - 0.1f * winter), env.sunCol.y * (1 - 0.05f * winter),
                env.sunCol.z * (1 + 0.08f * winter)};
  env.sky = mixv(env.sky, {0.96f * env.sky.x + 0.05f, env.sky.y + 0.05f, 1.1f * env.sky.z + 0.06f}, winter);
  env.horizon = mixv(env.horizon,
                     0.55f * env.horizon + 0.45f * (1 - 0.8f * env.night) * V3{0.82f, 0.86f, 0.92f}, winter);

  // Morning fog on some days, drawn from the day number.
  uint32_t day = static_cast<uint32_t>(static_cast<int64_t>(std::floor(time / 1920)));
  // The product wraps modulo 2^32, and the shift folds high bits into the low 16 read next. The
  // same day thus always gives the same draw.
  uint32_t v = day * 0x9E3779B1u;
  v ^= v >> 15;
  float draw = static_cast<float>(v & 0xFFFF) / 65535.0f;
  // From 0.3 in summer up to 0.75 in full autumn. A draw below it also sets the strength: 0.15
  // against 0.3 gives a peak of 0.8.
  float chance = 0.3f + 0.45f * autumn + 0.25f * winter;
  float fog = 0;
  if (draw < chance)
    fog = smoothstep(4, 6, h) * (1 - smoothstep(8, 10.5f, h)) * (0.6f + 0.4f * draw / std::max(chance, 0.01f));
  fog = std::max(fog, 0.25f * env.rain);
  // The override wins even with `live` off; otherwise that setting drops the rain's mist too.
  if (overrides.fogSet) fog = overrides.fog;
  else if (!live) fog = 0;
  env.fog = fog;

  // Haze melts the distance into the fog's colour.
  float haze = 0.75f * env.fog;
  // Haze is at most 0.75, so the horizon keeps a quarter of its own colour in the thickest fog.
  env.horizon = mixv(env.horizon, mixv({0.8f, 0.83f, 0.86f}, {0.2f, 0.22f, 0.3f}, env.night), haze);
  env.sunCol = env.sunCol * (1 - 0.35f * env.fog);
  return env;
}

}  // namespace render
