// The look of a moment: where the light comes from and its colour, the
// ambient light, the colour of the distance, night and dusk glow, clouds,
// rain, wind, the season's colouring, snow and morning fog, reduced to one
// record by one pure function of the game time. Colours are linear RGB 0..1.
#pragma once

#include <cstdint>

#include "render/scene/vecmath.h"

namespace render {

// ---- Types ----

struct Env {
  V3 sun{-0.55f, 1, 0.4f};          // unit vector toward the light: sun by day, moon by night
  V3 sunCol{0.78f, 0.74f, 0.64f};   // directional light
  V3 sky{0.58f, 0.62f, 0.7f};       // ambient from above
  V3 ground{0.42f, 0.38f, 0.32f};   // ambient from below
  V3 horizon{0.55f, 0.76f, 0.88f};  // clear colour, sky horizon, haze target
  float night = 0;                  // 0 day .. 1 full night
  float glow = 0;                   // sunrise and sunset colouring
  float cloud = 0.15f;
  float rain = 0;
  float wind = 0.6f;                // 0.6 calm .. 2.4 storm
  float hour = 13;
  int32_t season = 1;               // 0 spring .. 3 winter
  float spring = 0;                 // season weights 0..1
  float autumn = 0;
  float snow = 0;
  float fog = 0;
  float particleLight = 1;          // brightness factor of particles
  int32_t weather = 0;              // level in effect: 0 clear, 1 cloudy, 2 rain, 3 storm
};
static_assert(sizeof(Env) == 28 * 4, "28 four-byte words");

// The test switches ZTOSTREL_WEATHER and ZTOSTREL_FOG, as read once.
struct EnvOverrides {
  bool weatherSet = false;
  int weather = 0;   // clamped to 0..3
  bool fogSet = false;
  float fog = 0;     // clamped to 0..1
};

// ---- Queries ----

// The environment at a game time. `live` is the day-and-night setting:
// false shows a fixed summer midday without fog (the weather still follows
// the clock). The two overrides are read from the process environment on the
// first call and kept for the rest of the run.
Env environment(double time, bool live);
// The same with explicit overrides (what `environment` uses underneath).
Env environmentWith(double time, bool live, const EnvOverrides& overrides);
// Reads the two switches now; unreadable values count as unset.
EnvOverrides readEnvOverrides();

}  // namespace render
