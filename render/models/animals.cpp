// Farm animals part by part, and their rigs.
#include "render/models/animals.h"

#include <string>

#include "platform/log.h"

namespace render {

namespace {

// A primitive marked (mirror) is repeated with x negated for the other side.
void box(MeshBuilder& b, V3 min, V3 max, uint32_t colour, bool mirror = false) {
  b.box(min, max, colour, false);
  // Negating x swaps which corner is the smaller, so -max.x becomes the new minimum and min stays
  // below max: a box from x -0.041 to -0.033 comes back from 0.033 to 0.041.
  if (mirror) b.box({-max.x, min.y, min.z}, {-min.x, max.y, max.z}, colour, false);
}

void ball(MeshBuilder& b, V3 c, float rx, float ry, float rz, uint32_t colour, int sub, bool mirror = false) {
  b.ball(c, rx, ry, rz, colour, sub);
  if (mirror) b.ball({-c.x, c.y, c.z}, rx, ry, rz, colour, sub);
}

// A side's box alone, x negated for the right side.
void sideBox(MeshBuilder& b, V3 min, V3 max, uint32_t colour, bool right) {
  if (right) b.box({-max.x, min.y, min.z}, {-min.x, max.y, max.z}, colour, false);
  else b.box(min, max, colour, false);
}

// Parts 3, 4, 6 and 7 have no case here and append nothing, which fits a rig of two legs without
// ear pivots.
void chicken(MeshBuilder& b, int part) {
  switch (part) {
    case 0:
      ball(b, {0, 0.09f, 0}, 0.07f, 0.065f, 0.09f, 0xF4F0E6, 0);
      ball(b, {0, 0.13f, -0.09f}, 0.03f, 0.05f, 0.03f, 0xEDE6DA, 0);
      ball(b, {-0.06f, 0.1f, -0.01f}, 0.02f, 0.04f, 0.06f, 0xF2EEE6, 0, true);
      break;
    case 1:
    case 2:
      // Both legs are written with the left one's numbers. The left leg is centred on x -0.025 and
      // its mirror on 0.025, the hips the rig gives parts 1 and 2; move one and the other must
      // follow, or the leg swings about a point outside itself.
      sideBox(b, {-0.031f, 0, -0.006f}, {-0.019f, 0.05f, 0.006f}, 0xE88A3A, part == 2);
      sideBox(b, {-0.037f, 0, -0.004f}, {-0.013f, 0.006f, 0.02f}, 0xE88A3A, part == 2);
      break;
    case 5:
      ball(b, {0, 0.17f, 0.07f}, 0.04f, 0.045f, 0.04f, 0xF4F0E6, 0);
      box(b, {-0.012f, 0.2f, 0.06f}, {0.012f, 0.24f, 0.09f}, 0xD8303A);
      b.cone(0, 0.11f, 0.15f, 0.17f, 0.015f, 0, 4, 0xE88A3A);
      box(b, {-0.008f, 0.135f, 0.095f}, {0.008f, 0.155f, 0.105f}, 0xD8303A);
      box(b, {-0.041f, 0.172f, 0.074f}, {-0.033f, 0.192f, 0.094f}, 0xF4F1EA, true);
      break;
    // Eye layers are stacked outwards by a few thousandths: the white ends at x -0.041, the pupil
    // at -0.044 and the lid at -0.046. The lid is also larger than the white in y and z, so
    // drawing part 9 hides the whole eye.
    case 8: box(b, {-0.044f, 0.176f, 0.078f}, {-0.036f, 0.188f, 0.09f}, 0x141414, true); break;
    case 9: box(b, {-0.046f, 0.17f, 0.072f}, {-0.038f, 0.194f, 0.096f}, 0xF4F0E6, true); break;
    default: break;
  }
}

void cow(MeshBuilder& b, int part) {
  const AnimalRig& rig = animalRig(Animal::cow);
  switch (part) {
    case 0:
      ball(b, {0, 0.26f, -0.01f}, 0.14f, 0.12f, 0.24f, 0xF4F0E6, 2);
      ball(b, {0.05f, 0.3f, -0.06f}, 0.1f, 0.07f, 0.1f, 0x2A2A2A, 1);
      ball(b, {-0.08f, 0.24f, 0.08f}, 0.07f, 0.07f, 0.08f, 0x2A2A2A, 1);
      ball(b, {0, 0.16f, -0.08f}, 0.05f, 0.035f, 0.06f, 0xE7A9A0, 1);
      box(b, {-0.008f, 0.12f, -0.27f}, {0.008f, 0.3f, -0.245f}, 0xE8E0D4);
      ball(b, {0, 0.12f, -0.26f}, 0.018f, 0.03f, 0.018f, 0x2A2A2A, 1);
      break;
    case 1: case 2: case 3: case 4: {
      // Part 1 maps to hip[0] and part 4 to hip[3]. Only x and z come from the rig; the heights
      // below are fixed, so a new hip height moves the hinge but not the leg.
      float hx = rig.hip[part - 1].x, hz = rig.hip[part - 1].z;
      box(b, {hx - 0.026f, 0.02f, hz - 0.026f}, {hx + 0.026f, 0.27f, hz + 0.026f}, 0xE8E0D4);
      ball(b, {hx, 0.23f, hz}, 0.04f, 0.06f, 0.045f, 0xF0EAE0, 1);
      // The hoof reaches 0.002 further towards +z than the leg, the way the animal faces.
      box(b, {hx - 0.026f, 0, hz - 0.026f}, {hx + 0.026f, 0.03f, hz + 0.028f}, 0x3A3028);
      break;
    }
    case 5:
      ball(b, {0, 0.32f, 0.27f}, 0.085f, 0.078f, 0.1f, 0xF4F0E6, 2);
      ball(b, {0.05f, 0.35f, 0.25f}, 0.04f, 0.04f, 0.05f, 0x2A2A2A, 1);
      ball(b, {0, 0.285f, 0.35f}, 0.066f, 0.045f, 0.045f, 0xE7A9A0, 2);
      box(b, {-0.04f, 0.285f, 0.379f}, {-0.02f, 0.3f, 0.383f}, 0x6A3A34, true);
      box(b, {-0.075f, 0.37f, 0.25f}, {-0.05f, 0.43f, 0.27f}, 0xEDE0C0, true);
      box(b, {-0.061f, 0.33f, 0.349f}, {-0.029f, 0.358f, 0.356f}, 0xF4F1EA, true);
      break;
    case 6:
    case 7:
      // The ear spans x -0.135 to -0.075 around its rig pivot at -0.09, so its root stays in the
      // head while it turns. The pink patch ends at z 0.292, just in front of the ear's face at
      // 0.29, and so remains visible.
      sideBox(b, {-0.135f, 0.34f, 0.26f}, {-0.075f, 0.36f, 0.29f}, 0xF4F0E6, part == 7);
      sideBox(b, {-0.125f, 0.345f, 0.288f}, {-0.09f, 0.355f, 0.292f}, 0xE7A9A0, part == 7);
      break;
    case 8: box(b, {-0.053f, 0.335f, 0.354f}, {-0.037f, 0.353f, 0.362f}, 0x141414, true); break;
    case 9: box(b, {-0.063f, 0.328f, 0.357f}, {-0.027f, 0.36f, 0.366f}, 0xF4F0E6, true); break;
    default: break;
  }
}

void sheep(MeshBuilder& b, int part) {
  const AnimalRig& rig = animalRig(Animal::sheep);
  switch (part) {
    case 0: {
      ball(b, {0, 0.19f, 0}, 0.13f, 0.1f, 0.17f, 0xF4F0E6, 2);
      const float tufts[4][2] = {{-0.07f, 0.07f}, {0.07f, 0.07f}, {-0.07f, -0.07f}, {0.07f, -0.07f}};
      const uint32_t colours[4] = {0xE8E1D2, 0xF4F0E6, 0xF4F0E6, 0xE8E1D2};
      // Tufts 0 and 3, which lie diagonally opposite, take the darker wool, so neighbours along
      // either side differ in colour.
      for (int i = 0; i < 4; ++i) ball(b, {tufts[i][0], 0.23f, tufts[i][1]}, 0.07f, 0.065f, 0.07f, colours[i], 2);
      ball(b, {0, 0.27f, 0}, 0.08f, 0.06f, 0.1f, 0xF4F0E6, 2);
      ball(b, {0, 0.21f, -0.17f}, 0.045f, 0.045f, 0.035f, 0xE8E1D2, 2);
      break;
    }
    case 1: case 2: case 3: case 4: {
      float hx = rig.hip[part - 1].x, hz = rig.hip[part - 1].z;
      // The top at 0.17 lies above the hip at 0.15 and inside the body, which hides the joint when
      // the leg swings.
      box(b, {hx - 0.015f, 0, hz - 0.015f}, {hx + 0.015f, 0.17f, hz + 0.015f}, 0x3A3530);
      box(b, {hx - 0.018f, 0, hz - 0.018f}, {hx + 0.018f, 0.022f, hz + 0.021f}, 0x22201C);
      break;
    }
    case 5:
      ball(b, {0, 0.25f, 0.2f}, 0.052f, 0.058f, 0.07f, 0x3A3530, 2);
      ball(b, {0, 0.225f, 0.255f}, 0.036f, 0.032f, 0.035f, 0x4A433C, 2);
      box(b, {-0.012f, 0.222f, 0.285f}, {-0.004f, 0.23f, 0.29f}, 0x1A1816, true);
      ball(b, {0, 0.3f, 0.19f}, 0.048f, 0.026f, 0.05f, 0xF4F0E6, 2);
      box(b, {-0.045f, 0.258f, 0.236f}, {-0.021f, 0.276f, 0.248f}, 0xF4F1EA, true);
      break;
    case 6:
    case 7:
      sideBox(b, {-0.088f, 0.262f, 0.183f}, {-0.04f, 0.276f, 0.207f}, 0x3A3530, part == 7);
      sideBox(b, {-0.082f, 0.264f, 0.207f}, {-0.05f, 0.274f, 0.209f}, 0x7A5A50, part == 7);
      break;
    case 8: box(b, {-0.039f, 0.26f, 0.243f}, {-0.027f, 0.272f, 0.252f}, 0x141414, true); break;
    // As on the cow, the lid is stacked along z instead of x, because these eyes face forwards:
    // the white ends at 0.248, the pupil at 0.252, the lid at 0.256.
    case 9: box(b, {-0.046f, 0.256f, 0.246f}, {-0.02f, 0.278f, 0.256f}, 0x3A3530, true); break;
    default: break;
  }
}

void bee(MeshBuilder& b, int part) {
  // The whole bee is part 0. Without this return, a whole build, which calls for parts 0 to 8,
  // would append it nine times.
  if (part != 0) return;
  ball(b, {0, 0, 0}, 0.025f, 0.02f, 0.035f, 0xF2CF4A, 0);
  box(b, {-0.026f, -0.01f, -0.005f}, {0.026f, 0.015f, 0.005f}, 0x222222);
  box(b, {-0.04f, 0.015f, -0.01f}, {0.04f, 0.018f, 0.01f}, 0xE8F2F8);
}

// Copies four hips whatever the leg count is; a two-legged animal passes empty ones, so a reader
// of the rig must stop at legs.
AnimalRig makeRig(int legs, const V3 (&hips)[4], V3 head, V3 earL, V3 earR, float swing) {
  AnimalRig rig;
  rig.legs = legs;
  for (int i = 0; i < 4; ++i) rig.hip[i] = hips[i];
  rig.head = head, rig.earL = earL, rig.earR = earR, rig.swing = swing;
  return rig;
}

}  // namespace

const AnimalRig& animalRig(Animal animal) {
  // Filled once, on first use; C++ guards the initialisation.
  static const AnimalRig rigs[3] = {
      makeRig(2, {{-0.025f, 0.045f, 0}, {0.025f, 0.045f, 0}, {}, {}}, {0, 0.13f, 0.05f}, {}, {}, 0.5f),
      makeRig(4, {{-0.075f, 0.25f, -0.14f}, {0.075f, 0.25f, -0.14f}, {-0.075f, 0.25f, 0.12f}, {0.075f, 0.25f, 0.12f}},
              {0, 0.31f, 0.2f}, {-0.09f, 0.35f, 0.275f}, {0.09f, 0.35f, 0.275f}, 0.45f),
      makeRig(4, {{-0.06f, 0.15f, -0.09f}, {0.06f, 0.15f, -0.09f}, {-0.06f, 0.15f, 0.1f}, {0.06f, 0.15f, 0.1f}},
              {0, 0.24f, 0.15f}, {-0.05f, 0.27f, 0.195f}, {0.05f, 0.27f, 0.195f}, 0.5f),
  };
  int i = static_cast<int>(animal);
  // The enum's underlying type is unsigned, so the index cannot be negative, and the clamp at the
  // top keeps it inside the table: the bee, 3, reads entry 2.
  return rigs[i < 2 ? i : 2];
}

void buildAnimal(MeshBuilder& builder, Animal animal, int part) {
  // Both settings are made before the animal is looked up and are not restored, so they stay on
  // the builder even when nothing is appended.
  builder.smooth = true;
  builder.detail = 1;
  void (*build)(MeshBuilder&, int) = nullptr;
  switch (animal) {
    case Animal::chicken: build = chicken; break;
    case Animal::cow: build = cow; break;
    case Animal::sheep: build = sheep; break;
    case Animal::bee: build = bee; break;
  }
  // A number cast to Animal, such as 7, matches no case above and leaves the pointer null; calling
  // through it would crash.
  if (!build) {
    logline("WARN", "model: no animal " + std::to_string(static_cast<int>(animal)));
    return;
  }
  if (part == -1) {
    // Stops before part 9, since the eyelids would cover the eyes. Parts an animal lacks fall
    // through its switch without effect.
    for (int p = 0; p <= 8; ++p) build(builder, p);
    return;
  }
  build(builder, part);
}

}  // namespace render
