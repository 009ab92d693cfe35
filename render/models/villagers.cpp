// Villager figures by job and look, whole or in five parts, and the hand
// tools.
//
//   Colours and face digits
//   Limbs .............. leg, arm (the right side mirrors the left in x)
//   Torso and head ..... body, clothes, head and hair, face, beard, glasses, hair style
//   Headgear ........... one hat per job
//   Tools .............. axe, pickaxe, basket, hammer, plank, hard hat, bow
#include "render/models/villagers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// The tables are indexed without a bounds check, so their sizes are tied to the moduli that pick
// from them: look % 6 for skin and (look / 7) % 6 for hair. An entry added to a table stays unused
// until its modulus grows too.
constexpr uint32_t kSkins[6] = {0xF2D0B0, 0xE0B48E, 0xC68E62, 0x9C6A44, 0x7A4E30, 0xF5DCC6};
constexpr uint32_t kHair[6] = {0x3A2A1E, 0x7A4E2C, 0xD8B060, 0xB0503A, 0x222222, 0xCFCFCF};
constexpr uint32_t kIris[3] = {0x2A3A5A, 0x3E2A1E, 0x2F5A3A};
constexpr uint32_t kHandle = 0x9C6B3F, kSteel = 0x8E959C;

// One villager's build: the builder, borrowed by reference, and the look already decoded to
// colours, so that the limb and torso functions need no lookup for them. buildVillager fills it by
// position, so the order of the fields matters.
struct Figure {
  MeshBuilder& b;
  core::Job job;
  uint32_t look;
  uint32_t skin, hair, shirt, trousers;
  bool worker, female;
};

// A box and its mirror image in x share one call; `mirror` negates x.
void box(MeshBuilder& b, V3 min, V3 max, uint32_t colour, bool mirror = false) {
  // Negating x turns the bounds round, so they are swapped first: 0.034 to 0.05 becomes -0.05 to
  // -0.034 and min stays below max. The commas make all the steps depend on `mirror`.
  if (mirror) std::swap(min.x, max.x), min.x = -min.x, max.x = -max.x;
  b.box(min, max, colour, false);
}

void ball(MeshBuilder& b, V3 c, float rx, float ry, float rz, uint32_t colour, int sub, bool mirror = false) {
  if (mirror) c.x = -c.x;
  b.ball(c, rx, ry, rz, colour, sub);
}

// Capped cylinder about the y axis.
void disc(MeshBuilder& b, float y0, float y1, float r, int segments, uint32_t colour, bool cap = true) {
  b.cylinder(0, 0, y0, y1, r, segments, colour, cap);
}

void leg(const Figure& f, bool right) {
  ball(f.b, {-0.033f, 0.085f, 0}, 0.027f, 0.068f, 0.031f, f.trousers, 1, right);
  ball(f.b, {-0.033f, 0.02f, 0.012f}, 0.028f, 0.021f, 0.044f, 0x3A2A1E, 1, right);
}

// The three balls overlap in height, which hides the joints: the sleeve reaches from 0.163 to
// 0.287 and the hand from 0.14 to 0.18.
void arm(const Figure& f, bool right) {
  ball(f.b, {-0.09f, 0.275f, 0}, 0.027f, 0.027f, 0.03f, f.shirt, 1, right);
  ball(f.b, {-0.093f, 0.225f, 0}, 0.02f, 0.062f, 0.025f, f.shirt, 1, right);
  ball(f.b, {-0.093f, 0.16f, 0}, 0.019f, 0.02f, 0.02f, f.skin, 1, right);
}

// The order of the cases counts: a site worker gets pale stripes and nothing else, whatever the
// job; for the others an apron replaces the shirt buttons but not the collar.
void clothes(const Figure& f) {
  MeshBuilder& b = f.b;
  if (f.worker) {
    box(b, {-0.084f, 0.19f, -0.056f}, {0.084f, 0.21f, 0.056f}, 0xE8E8E0);
    for (bool m : {false, true}) box(b, {-0.045f, 0.21f, 0.046f}, {-0.03f, 0.3f, 0.056f}, 0xE8E8E0, m);
    return;
  }
  box(b, {-0.03f, 0.292f, 0.03f}, {0.03f, 0.312f, 0.05f}, shade(f.shirt, 1.25f));
  using enum core::Job;
  uint32_t apron = 0;
  switch (f.job) {
    case miller: case baker: case dairy: case cook: case butcher: apron = 0xF2EEE4; break;
    case mason: case smith: case shipwright: case brewer: apron = 0x6A4A32; break;
    default: break;
  }
  if (apron) {
    box(b, {-0.052f, 0.125f, 0.044f}, {0.052f, 0.275f, 0.06f}, apron);
    box(b, {-0.03f, 0.275f, 0.044f}, {0.03f, 0.3f, 0.056f}, apron);
    // The patch reaches z 0.062, just past the apron's front at 0.06; otherwise it would be
    // buried.
    if (f.job == butcher) box(b, {-0.03f, 0.17f, 0.059f}, {0, 0.2f, 0.062f}, 0xC0463A);
    return;
  }
  for (float y : {0.2f, 0.245f}) box(b, {-0.006f, y, 0.052f}, {0.006f, y + 0.012f, 0.057f}, shade(f.shirt, 0.6f));
}

void face(const Figure& f, const FaceDigits& d) {
  MeshBuilder& b = f.b;
  // White, iris and pupil end at z 0.071, 0.074 and 0.076, so each shows in front of the larger
  // one behind it.
  for (bool m : {false, true}) {
    box(b, {-0.035f, 0.368f, 0.063f}, {-0.013f, 0.386f, 0.071f}, 0xF4F1EA, m);
    box(b, {-0.03f, 0.369f, 0.067f}, {-0.018f, 0.383f, 0.074f}, kIris[d.iris], m);
    box(b, {-0.027f, 0.372f, 0.069f}, {-0.021f, 0.38f, 0.076f}, 0x141414, m);
    float y0 = 0.392f, y1 = 0.397f;
    if (d.brow == 1) y0 = 0.397f, y1 = 0.402f;
    // Value 2 makes the brows uneven: both end at 0.401, but the mirrored one starts at 0.396 and
    // the other at 0.388.
    if (d.brow == 2) y0 = m ? 0.396f : 0.388f, y1 = 0.401f;
    box(b, {-0.037f, y0, 0.062f}, {-0.011f, y1, 0.072f}, shade(f.hair, 0.8f), m);
  }
  float nx = d.nose == 2 ? 0.011f : 0.007f, ny = d.nose == 1 ? 0.374f : 0.367f;
  box(b, {-nx, 0.352f, 0.066f}, {nx, ny, 0.08f}, shade(f.skin, 0.9f));
  float w = d.mouth == 1 ? 0.022f : 0.015f;
  box(b, {-w, 0.333f, 0.058f}, {w, 0.339f, 0.068f}, 0x8A3A34);
  if (d.mouth == 2)
    for (bool m : {false, true}) box(b, {-0.019f, 0.338f, 0.057f}, {-0.011f, 0.344f, 0.067f}, 0x8A3A34, m);
}

// Cheek patches take the place of a beard, so the beard digit has no effect on a female figure.
// For the others 1 and 2 give the same full beard, 3 a strip above the mouth, 4 a tuft below it,
// and anything else none.
void beardOrCheeks(const Figure& f, const FaceDigits& d) {
  MeshBuilder& b = f.b;
  if (f.female) {
    for (bool m : {false, true}) box(b, {0.034f, 0.348f, 0.055f}, {0.05f, 0.358f, 0.064f}, 0xE89A90, m);
    return;
  }
  if (d.beard == 1 || d.beard == 2) {
    uint32_t c = shade(f.hair, 0.95f);
    box(b, {-0.058f, 0.3f, 0.02f}, {0.058f, 0.332f, 0.066f}, c);
    for (bool m : {false, true}) box(b, {0.05f, 0.31f, -0.01f}, {0.068f, 0.37f, 0.04f}, c, m);
    box(b, {-0.024f, 0.339f, 0.06f}, {0.024f, 0.348f, 0.071f}, c);
  } else if (d.beard == 3) {
    box(b, {-0.026f, 0.339f, 0.06f}, {0.026f, 0.349f, 0.072f}, shade(f.hair, 0.9f));
  } else if (d.beard == 4) {
    box(b, {-0.014f, 0.3f, 0.045f}, {0.014f, 0.33f, 0.066f}, shade(f.hair, 0.9f));
  }
}

void glasses(MeshBuilder& b) {
  const uint32_t c = 0x2A2A2A;
  for (bool m : {false, true}) {
    box(b, {-0.04f, 0.389f, 0.074f}, {-0.008f, 0.393f, 0.078f}, c, m);
    box(b, {-0.04f, 0.362f, 0.074f}, {-0.008f, 0.366f, 0.078f}, c, m);
    box(b, {-0.04f, 0.362f, 0.074f}, {-0.036f, 0.393f, 0.078f}, c, m);
    box(b, {-0.012f, 0.362f, 0.074f}, {-0.008f, 0.393f, 0.078f}, c, m);
    box(b, {-0.072f, 0.384f, -0.03f}, {-0.04f, 0.388f, 0.076f}, c, m);
  }
  box(b, {-0.008f, 0.38f, 0.074f}, {0.008f, 0.384f, 0.078f}, c);
}

// Every job wears a hat but these four; a site worker always wears the hard hat.
bool wearsHeadgear(const Figure& f) {
  using enum core::Job;
  if (f.worker) return true;
  // These must be the jobs that headgear leaves to its default case. A new job without a hat has
  // to be added here, or style 3 hair would be left out over a bare head.
  return f.job != none && f.job != firefighter && f.job != doctor && f.job != goldsmith;
}

void hairStyle(const Figure& f, int style) {
  MeshBuilder& b = f.b;
  if (style == 1 && !f.female) {
    ball(b, {0, 0.375f, -0.02f}, 0.074f, 0.03f, 0.06f, f.hair, 1);
    ball(b, {0, 0.405f, 0}, 0.071f, 0.05f, 0.071f, f.skin, 2);
  } else if (style == 2) {
    box(b, {-0.05f, 0.4f, 0.05f}, {0.05f, 0.418f, 0.072f}, f.hair);
  } else if (style == 3 && !wearsHeadgear(f)) {
    // The tuft and the bun stand above the hair cap, where any hat sits: a
    // hat covers them instead of letting them poke through its crown.
    if (f.female) ball(b, {0, 0.45f, -0.04f}, 0.035f, 0.03f, 0.035f, f.hair, 1);
    else ball(b, {0.01f, 0.45f, 0.01f}, 0.045f, 0.03f, 0.05f, f.hair, 1);
  }
}

// Brims take 10 segments, crowns and bands 8; every cylinder is capped but the smith's band.
void brimAndCrown(MeshBuilder& b, float r0, float y0, float y1, float r1, float y2, uint32_t c) {
  // The crown starts at the brim's top, y1. For the farmer that is a brim of radius 0.13 from 0.43
  // to 0.45 and a crown of radius 0.07 up to 0.5.
  disc(b, y0, y1, r0, 10, c);
  disc(b, y1, y2, r1, 8, c);
}

// The shapes are placed for the head that torso builds, centred on x = z = 0 with the hair cap's
// top at 0.46, so the head's size and these numbers have to change together.
void headgear(MeshBuilder& b, core::Job job) {
  using enum core::Job;
  switch (job) {
    case farmer: brimAndCrown(b, 0.13f, 0.43f, 0.45f, 0.07f, 0.5f, 0xD2AE5E); break;
    case herder:
      brimAndCrown(b, 0.115f, 0.43f, 0.445f, 0.068f, 0.5f, 0x7A5A3A);
      disc(b, 0.445f, 0.458f, 0.07f, 8, 0x3A2A1E);
      break;
    case miller: ball(b, {0, 0.445f, 0}, 0.075f, 0.035f, 0.075f, 0xF2EEE4, 1); break;
    case baker: case cook:
      disc(b, 0.43f, 0.55f, 0.06f, 8, 0xF4F0E6);
      ball(b, {0, 0.56f, 0}, 0.08f, 0.04f, 0.08f, 0xF4F0E6, 0);
      break;
    case dairy: ball(b, {0, 0.43f, -0.012f}, 0.076f, 0.05f, 0.074f, 0xF4F1EA, 1); break;
    case weaver:
      ball(b, {0, 0.43f, -0.012f}, 0.076f, 0.048f, 0.074f, 0xC65A7A, 1);
      ball(b, {0, 0.4f, -0.08f}, 0.02f, 0.02f, 0.02f, 0xC65A7A, 1);
      break;
    case woodcutter: box(b, {-0.07f, 0.42f, -0.07f}, {0.07f, 0.46f, 0.07f}, 0xB0413E); break;
    case mason:
      disc(b, 0.43f, 0.465f, 0.073f, 8, 0x7A7E84);
      box(b, {-0.05f, 0.43f, 0.04f}, {0.05f, 0.44f, 0.11f}, 0x5A5E64);
      break;
    case fisher: b.cone(0, 0, 0.42f, 0.5f, 0.1f, 0.04f, 8, 0xF2CF4A); break;
    case beekeeper: brimAndCrown(b, 0.12f, 0.43f, 0.46f, 0.075f, 0.52f, 0xF4F0E6); break;
    case hunter:
      disc(b, 0.43f, 0.444f, 0.105f, 10, 0x3E6A3A);
      b.cone(0, 0, 0.444f, 0.51f, 0.07f, 0.04f, 8, 0x3E6A3A);
      box(b, {0.05f, 0.45f, -0.01f}, {0.058f, 0.54f, 0.01f}, 0xD8473B);
      break;
    case butcher: box(b, {-0.055f, 0.435f, -0.05f}, {0.055f, 0.47f, 0.05f}, 0xF4F1EA); break;
    case smith:
      ball(b, {0, 0.43f, 0}, 0.074f, 0.04f, 0.074f, 0x5A3E2A, 1);
      disc(b, 0.405f, 0.42f, 0.074f, 8, 0x2A2A2A, false);
      break;
    case shipwright:
      ball(b, {0, 0.435f, 0}, 0.075f, 0.05f, 0.075f, 0x2F5E8C, 1);
      ball(b, {0, 0.49f, 0}, 0.02f, 0.02f, 0.02f, 0xF4F1EA, 1);
      break;
    case brewer:
      ball(b, {0, 0.44f, 0.005f}, 0.085f, 0.03f, 0.085f, 0x8A5A32, 1);
      box(b, {-0.045f, 0.425f, 0.05f}, {0.045f, 0.435f, 0.105f}, 0x6A4222);
      break;
    case teacher:
      disc(b, 0.43f, 0.455f, 0.06f, 8, 0x2A2A32);
      box(b, {-0.09f, 0.455f, -0.09f}, {0.09f, 0.465f, 0.09f}, 0x2A2A32);
      box(b, {0.07f, 0.4f, 0.07f}, {0.08f, 0.46f, 0.08f}, 0xE9B949);
      break;
    case feller:
      ball(b, {0, 0.435f, 0}, 0.077f, 0.045f, 0.077f, 0xA8342A, 1);
      for (bool m : {false, true}) box(b, {0.062f, 0.4f, -0.02f}, {0.078f, 0.44f, 0.03f}, 0x2A2A2A, m);
      box(b, {-0.07f, 0.45f, -0.008f}, {0.07f, 0.462f, 0.008f}, 0x2A2A2A);
      break;
    case quarrier:
      disc(b, 0.425f, 0.432f, 0.1f, 10, 0xD9A82E);
      ball(b, {0, 0.44f, 0}, 0.075f, 0.05f, 0.075f, 0xE8B83A, 1);
      break;
    case forager:
      brimAndCrown(b, 0.12f, 0.43f, 0.44f, 0.066f, 0.49f, 0xD8C07A);
      disc(b, 0.44f, 0.452f, 0.068f, 8, 0x4F7A2E);
      ball(b, {0.06f, 0.455f, 0.03f}, 0.014f, 0.014f, 0.014f, 0xB0284A, 0);
      ball(b, {0.068f, 0.452f, 0.012f}, 0.012f, 0.012f, 0.012f, 0x7A1E3A, 0);
      break;
    case harbor:
      disc(b, 0.43f, 0.48f, 0.075f, 8, 0x2E4A7A);
      box(b, {-0.07f, 0.43f, 0}, {0.07f, 0.44f, 0.1f}, 0x222222);
      break;
    default: break;  // none, firefighter, doctor, goldsmith (see wearsHeadgear)
  }
}

void torso(const Figure& f) {
  MeshBuilder& b = f.b;
  ball(b, {0, 0.225f, 0}, 0.082f, 0.098f, 0.054f, f.shirt, 2);
  box(b, {-0.072f, 0.148f, -0.05f}, {0.072f, 0.166f, 0.05f}, shade(f.trousers, 0.7f));
  box(b, {-0.012f, 0.146f, 0.049f}, {0.012f, 0.168f, 0.054f}, 0xD8B050);
  // No caps are needed: the neck's ends at 0.3 and 0.33 lie inside the body, which reaches 0.323,
  // and the head, which starts at 0.295.
  b.cylinder(0, 0, 0.3f, 0.33f, 0.026f, 8, f.skin, false);
  clothes(f);
  for (bool m : {false, true}) ball(b, {-0.07f, 0.365f, 0}, 0.012f, 0.018f, 0.014f, shade(f.skin, 0.93f), 1, m);
  ball(b, {0, 0.37f, 0}, 0.07f, 0.075f, 0.07f, f.skin, 2);
  ball(b, {0, 0.41f, -0.01f}, 0.072f, 0.05f, 0.07f, f.hair, 2);
  if (f.female) {
    ball(b, {0, 0.35f, -0.04f}, 0.075f, 0.09f, 0.05f, f.hair, 1);
    ball(b, {0, 0.27f, -0.085f}, 0.03f, 0.06f, 0.03f, f.hair, 1);
    box(b, {-0.085f, 0.08f, -0.055f}, {0.085f, 0.16f, 0.055f}, shade(f.shirt, 0.8f));
  }
  FaceDigits d = faceDigits(f.look);
  face(f, d);
  beardOrCheeks(f, d);
  if (d.glasses) glasses(b);
  hairStyle(f, d.hairStyle);
  headgear(b, f.job);
}

}  // namespace

// Turns a look into small face choices, the same ones for the same look. The two top bits are
// dropped first, so they do not change the face; the multiply and shift steps, in wrapping
// unsigned arithmetic, then spread neighbouring looks apart. A look of 0 stays 0 throughout and
// gives every digit 0 with the last flag true.
FaceDigits faceDigits(uint32_t look) {
  uint32_t v = look & 0x3FFFFFFFu;
  v *= 0x9E3779B1u;
  v ^= v >> 13;
  v *= 0x5BD1E995u;
  v ^= v >> 15;
  uint32_t r[5];
  r[0] = v;
  for (int k = 0; k < 4; ++k) r[k + 1] = r[k] * 3968u + r[k] / 3u;
  uint32_t f = r[4] * 3968u + r[4] / 6u;
  uint32_t g = f * 3968u + f / 4u;
  // r[4] serves twice, its remainder by 6 for one digit and its quotient for the next. The last
  // value is true for about one look in seven.
  return {static_cast<int>(r[0] % 3), static_cast<int>(r[1] % 3), static_cast<int>(r[2] % 3), static_cast<int>(r[3] % 3),
          static_cast<int>(r[4] % 6), static_cast<int>((r[4] / 6) & 3), g % 7 == 0};
}

void buildVillager(MeshBuilder& builder, core::Job job, uint32_t look, int part) {
  builder.smooth = true;
  builder.detail = 2;
  // The job is put right before it is used, because the result of core::job(job) is dereferenced
  // further down without a check.
  if (static_cast<int>(job) >= core::kJobCount) {
    logline("WARN", "model: no job " + std::to_string(static_cast<int>(job)) + ", villager drawn without one");
    job = core::Job::none;
  }
  // Skin, hair and trousers come from different divisions of the same number: look 100 gives skin
  // 100 % 6 = 4, hair 14 % 6 = 2 and, for a non-worker, trousers 2 % 2 = 0. The two zeros are
  // placeholders that must be replaced before a part is built.
  Figure f{builder, job, look, kSkins[look % 6], kHair[(look / 7) % 6], 0, 0, (look & kSiteWorker) != 0,
           (look & kSexFlag) != 0};
  if (f.worker) {
    f.shirt = 0xF07A1A;
    f.trousers = 0x2E3A52;
  } else {
    f.shirt = core::job(job)->colour;
    f.trousers = (look / 41) % 2 ? 0x4A5A78 : 0x6B5040;
  }
  // The value -1 builds the whole figure and 0 to 4 one part of it; any other builds nothing.
  // Parts keep their places in the standing figure, so the five laid over each other equal the
  // whole.
  switch (part) {
    case -1:
      leg(f, false), arm(f, false), leg(f, true), arm(f, true), torso(f);
      break;
    case 0: torso(f); break;
    case 1: leg(f, false); break;
    case 2: leg(f, true); break;
    case 3: arm(f, false); break;
    case 4: arm(f, true); break;
    default: break;
  }
}

void buildTool(MeshBuilder& builder, core::Tool tool) {
  MeshBuilder& b = builder;
  if (tool == core::Tool::basket) {
    box(b, {-0.06f, -0.02f, -0.05f}, {0.06f, 0.08f, 0.05f}, 0xC8A060);
    box(b, {-0.065f, 0.06f, -0.055f}, {0.065f, 0.08f, 0.055f}, kHandle);
    return;
  }
  // The basket has returned by now; the other tools share this handle, with its lower end at y 0.
  // Anything but the axe goes on to the pickaxe head.
  box(b, {-0.012f, 0, -0.012f}, {0.012f, 0.3f, 0.012f}, kHandle);
  if (tool == core::Tool::axe) {
    box(b, {-0.018f, 0.25f, -0.03f}, {0.018f, 0.3f, 0.02f}, kSteel);
    b.quad({-0.008f, 0.24f, 0.02f}, {-0.008f, 0.31f, 0.02f}, {-0.008f, 0.33f, 0.09f}, {-0.008f, 0.22f, 0.09f}, kSteel);
    b.quad({0.008f, 0.22f, 0.09f}, {0.008f, 0.33f, 0.09f}, {0.008f, 0.31f, 0.02f}, {0.008f, 0.24f, 0.02f}, kSteel);
    box(b, {-0.009f, 0.22f, 0.085f}, {0.009f, 0.33f, 0.095f}, 0xB8C1CA);
    return;
  }
  // The first push puts the head 0.28 up the handle with a slight tilt. The second turns the y
  // axis towards z, because a cone is built along y, so the point starts at z 0.1, where the bar
  // ends. Both pops are needed to leave the transform as it was.
  b.push(translate(0, 0.28f, 0) * rotateX(-0.12f));
  box(b, {-0.015f, -0.015f, -0.06f}, {0.015f, 0.015f, 0.1f}, kSteel);
  b.push(rotateX(1.5707964f));
  b.cone(0, 0, 0.1f, 0.17f, 0.016f, 0, 4, kSteel);
  b.pop();
  b.pop();
}

void buildHammer(MeshBuilder& builder) {
  box(builder, {-0.01f, 0, -0.01f}, {0.01f, 0.18f, 0.01f}, kHandle);
  box(builder, {-0.018f, 0.16f, -0.04f}, {0.018f, 0.2f, 0.05f}, kSteel);
}

void buildCarryPlank(MeshBuilder& builder) {
  box(builder, {-0.02f, 0, -0.16f}, {0.02f, 0.025f, 0.16f}, 0xC8955A);
  box(builder, {-0.021f, 0.024f, -0.16f}, {0.021f, 0.027f, 0.16f}, 0xD8A86A);
}

void buildHardHat(MeshBuilder& builder) {
  // Built round its own origin, unlike the hats in headgear, which sit at head height, so it has
  // to be placed by a transform.
  builder.ball({0, 0, 0}, 0.08f, 0.055f, 0.08f, 0xF2C232, 0);
  builder.cylinder(0, 0.012f, -0.005f, 0.005f, 0.095f, 10, 0xF2C232, true);  // the brim sits 0.012 forward
}

void buildBow(MeshBuilder& builder) {
  // Eight boxes follow an arc from -0.9 to 0.9 radians, each the bounding box of its piece. They
  // need min and max because z grows up to the middle of the arc and shrinks after it.
  for (int i = 0; i < 8; ++i) {
    float a = -0.9f + 0.225f * static_cast<float>(i), c = a + 0.225f;
    float ya = 0.22f * std::sin(a), yc = 0.22f * std::sin(c);
    float za = 0.08f * std::cos(a), zc = 0.08f * std::cos(c);
    box(builder, {-0.012f, std::min(ya, yc), std::min(za, zc) - 0.01f}, {0.012f, std::max(ya, yc), std::max(za, zc) + 0.01f},
        0x6E4A2C);
  }
  // The string's z is centred on 0.08 × cos(0.9) = 0.0497288, where the arc ends, so the arc's
  // angle and this box have to change together.
  box(builder, {-0.004f, -0.18f, 0.0457288f}, {0.004f, 0.18f, 0.0537288f}, 0xF1E3C6);
}

}  // namespace render
