// Deer, boar, rabbit and wolf: legs, then one body each.
#include "render/models/wild.h"

#include <algorithm>

#include "render/scene/gl.h"

namespace render {

namespace {

using core::WildKind;

// Shapes four animals from balls, boxes and cones, either a body with its head or a single leg.
// buildWild first turns a kind above 3 into the rabbit, then passes the builder to leg or to that
// animal's body function. Legs take their sizes from this table, which wildRig also hands out, but
// the bodies use fixed coordinates. Each body dips slightly below its hip height, the deer's to
// 0.26 against 0.28, so a new leg length means moving the body too.
constexpr WildRig kRigs[4] = {
    {0.5f, 0.2f, 0.28f, 0.07f, 0.6f, 0.025f},     // deer
    {0.46f, 0.17f, 0.17f, 0.06f, 0.7f, 0.02f},    // boar
    {0.2f, 0.09f, 0.045f, 0.032f, 0.55f, 0.011f},  // rabbit
    {0.44f, 0.16f, 0.2f, 0.06f, 0.75f, 0.025f},   // wolf
};

// Must run before a kind is used as an index, since kRigs and the leg colours have four entries
// each and their lookups do not check.
WildKind known(WildKind kind) { return static_cast<int>(kind) > 3 ? WildKind::Rabbit : kind; }

void box(MeshBuilder& b, V3 min, V3 max, uint32_t colour) { b.box(min, max, colour, false); }

// Each side: the left primitive at negative x, then its mirror.
void boxes(MeshBuilder& b, V3 min, V3 max, uint32_t colour) {
  box(b, min, max, colour);
  // Negating x swaps the ends, so the old max becomes the new min: −0.036 to −0.024 on the left
  // gives 0.024 to 0.036 on the right.
  box(b, {-max.x, min.y, min.z}, {-min.x, max.y, max.z}, colour);
}
void cones(MeshBuilder& b, float x, float z, float y0, float y1, float r0, float r1, int n, uint32_t colour) {
  b.cone(x, z, y0, y1, r0, r1, n, colour);
  b.cone(-x, z, y0, y1, r0, r1, n, colour);
}

void leg(MeshBuilder& b, WildKind kind, int part) {
  const WildRig& rig = kRigs[static_cast<int>(kind)];
  float r = rig.legRadius, L = rig.legLength;
  if (kind == WildKind::Rabbit && part >= 3) {
    // With L = 0.045 the haunch is centred at −0.009 with a half height of 0.0315, so it rises
    // 0.0225 above the hip.
    b.ball({0, -0.2f * L, -0.01f}, 2.2f * r, 0.7f * L, 3 * r, 0x9A8C7A, 1);
    box(b, {-r, -L, -1.5f * r}, {r, -L + 0.012f, 4 * r}, 0x8A7E6D);
    return;
  }
  const uint32_t colours[4] = {0x885F35, 0x4A3C31, 0x827767, 0x5D5D5F};
  box(b, {-r, -L, -r}, {r, 0, r}, colours[static_cast<int>(kind)]);
  if (kind == WildKind::Rabbit) {
    box(b, {-1.1f * r, -L, -1.1f * r}, {1.1f * r, -L + 0.01f, 2 * r}, 0xA69783);
    return;
  }
  float h = kind == WildKind::Boar ? 0.025f : 0.03f;
  // A tenth wider than the leg, so the foot encloses its lower end and their side faces do not
  // coincide.
  box(b, {-1.1f * r, -L, -1.1f * r}, {1.1f * r, -L + h, 1.1f * r}, 0x3A2E26);
}

void deer(MeshBuilder& b) {
  const uint32_t fur = 0xA0703F;
  b.ball({0, 0.38f, 0}, 0.15f, 0.12f, 0.275f, fur, 2);
  b.ball({0, 0.345f, 0}, 0.12f, 0.08f, 0.225f, 0xE6D2AE, 1);
  const float spots[5][3] = {{-0.07f, 0.45f, -0.15f}, {0.07f, 0.45f, -0.08f}, {-0.07f, 0.45f, -0.01f},
                             {0.07f, 0.45f, 0.06f}, {-0.07f, 0.45f, 0.13f}};
  for (const auto& s : spots) b.ball({s[0], s[1], s[2]}, 0.016f, 0.012f, 0.016f, 0xF1E3C6, 0);
  b.ball({0, 0.42f, -0.28f}, 0.025f, 0.04f, 0.02f, 0xF4F0E6, 1);
  // m = 1 gives the left side, at negative x, and −1 the right. The pupil's front reaches z 0.2652
  // against the white's 0.2628, so it shows.
  for (float m : {1.0f, -1.0f}) {
    b.ball({-0.05f * m, 0.62f, 0.25f}, 0.016f, 0.016f, 0.0128f, 0xF4F1EA, 1);
    b.ball({-0.0556f * m, 0.62f, 0.2572f}, 0.0096f, 0.0112f, 0.008f, 0x1E1612, 1);
  }
  b.ball({0, 0.36f, -0.225f}, 0.06f, 0.06f, 0.05f, 0xF1E3C6, 0);
  box(b, {-0.035f, 0.38f, 0.15f}, {0.035f, 0.58f, 0.21f}, fur);
  b.ball({0, 0.6f, 0.24f}, 0.06f, 0.06f, 0.09f, fur, 0);
  b.ball({0, 0.58f, 0.29f}, 0.025f, 0.025f, 0.025f, 0x2A2220, 0);
  for (float m : {1.0f, -1.0f}) {
    b.ball({-0.05f * m, 0.66f, 0.22f}, 0.02f, 0.04f, 0.015f, fur, 0);
    float a0 = -0.033f * m, a1 = -0.017f * m, t0 = -0.031f * m, t1 = -0.019f * m;
    // For m = −1 the ends change order (0.033, then 0.017), so they are sorted before they become
    // the box's corners.
    box(b, {std::min(a0, a1), 0.65f, 0.235f}, {std::max(a0, a1), 0.73f, 0.245f}, 0x8C7A5E);
    box(b, {std::min(t0, t1), 0.69f, 0.245f}, {std::max(t0, t1), 0.7f, 0.265f}, 0x8C7A5E);
  }
}

void boar(MeshBuilder& b) {
  const uint32_t B = 0x6B5646, D = shade(B, 0.62f);
  b.ball({0, 0.255f, -0.02f}, 0.102f, 0.0935f, 0.2392f, B, 2);
  b.ball({0, 0.29f, 0.0828f}, 0.1054f, 0.102f, 0.138f, B, 2);
  b.ball({0, 0.225f, 0}, 0.0935f, 0.068f, 0.1932f, shade(B, 1.1f), 1);
  // Each row holds a bristle box's back z, front z, bottom y and top y, running from the shoulders
  // to the rump.
  const float crest[5][4] = {{0.118f, 0.158f, 0.36348f, 0.40848f}, {0.058f, 0.098f, 0.37194f, 0.41294f},
                             {-0.002f, 0.038f, 0.36006f, 0.39706f}, {-0.062f, -0.022f, 0.31353f, 0.34653f},
                             {-0.122f, -0.082f, 0.27f, 0.299f}};
  for (const auto& c : crest) box(b, {-0.01f, c[2], c[0]}, {0.01f, c[3], c[1]}, D);
  b.ball({0, 0.255f, 0.1932f}, 0.07f, 0.075f, 0.07f, B, 1);
  // The snout's cone grows along local +y. The turn is a quarter turn plus 0.55, which lays that
  // axis forward and 0.55 radians below level, so the end at 0.17 lands near y 0.166, z 0.347.
  b.push(translate(0, 0.255f, 0.202f) * rotateX(2.1208f));
  b.cone(0, 0, 0, 0.17f, 0.065f, 0.03f, 10, B);
  b.cylinder(0, 0, 0.17f, 0.182f, 0.032f, 10, 0xA07A68, true);
  b.pop();
  cones(b, -0.04f, 0.184f, 0.315f, 0.375f, 0.022f, 0, 5, D);
  boxes(b, {-0.036f, 0.195f, 0.2852f}, {-0.024f, 0.23f, 0.3036f}, 0xF1E3C6);
  for (float m : {1.0f, -1.0f}) {
    b.ball({-0.045f * m, 0.29f, 0.23f}, 0.011f, 0.011f, 0.0088f, 0xF4F1EA, 1);
    b.ball({-0.04885f * m, 0.29f, 0.23495f}, 0.0066f, 0.0077f, 0.0055f, 0x1A1410, 1);
  }
  // The origin sits at the tail's root, so the turn swings the tail back about that point.
  b.push(translate(0, 0.285f, -0.239f) * rotateX(0.4f));
  box(b, {-0.006f, -0.07f, -0.006f}, {0.006f, 0, 0.006f}, D);
  box(b, {-0.012f, -0.09f, -0.01f}, {0.012f, -0.065f, 0.01f}, D);
  b.pop();
}

void rabbit(MeshBuilder& b) {
  const uint32_t fur = 0x9A8C7A;
  b.ball({0, 0.1f, -0.02f}, 0.0558f, 0.0558f, 0.1f, fur, 2);
  b.ball({0, 0.115f, -0.044f}, 0.0594f, 0.0594f, 0.06f, fur, 1);
  b.ball({0, 0.07f, 0}, 0.0378f, 0.0288f, 0.08f, 0xE6DCCB, 1);
  b.ball({0, 0.15f, 0.084f}, 0.038f, 0.036f, 0.048f, fur, 1);
  for (float m : {1.0f, -1.0f}) {
    // The rightmost factor acts first: the ear leans sideways, tips, then moves onto the head, so
    // both turns are about its root. The lean's sign follows m to mirror the ears.
    b.push(translate(-0.016f * m, 0.175f, 0.072f) * rotateX(-0.35f) * rotateZ(-0.12f * m));
    b.ball({0, 0.05f, 0}, 0.011f, 0.055f, 0.007f, fur, 1);
    b.ball({0, 0.05f, 0.003f}, 0.006f, 0.045f, 0.004f, 0xE8B8B0, 0);
    b.ball({0, 0.1f, 0}, 0.006f, 0.008f, 0.005f, 0x3A2E26, 0);
    b.pop();
  }
  b.ball({0, 0.13f, -0.112f}, 0.022f, 0.022f, 0.02f, 0xF4F0E6, 1);
  for (float m : {1.0f, -1.0f}) {
    b.ball({-0.027f * m, 0.16f, 0.094f}, 0.009f, 0.009f, 0.0072f, 0xF4F1EA, 1);
    b.ball({-0.03015f * m, 0.16f, 0.09805f}, 0.0054f, 0.0063f, 0.0045f, 0x1A1410, 1);
  }
  b.ball({0, 0.14f, 0.128f}, 0.007f, 0.006f, 0.005f, 0xE89AA0, 0);
}

void wolf(MeshBuilder& b) {
  const uint32_t W = 0x6E6E70;
  b.ball({0, 0.28f, 0}, 0.12f, 0.096f, 0.242f, W, 2);
  b.ball({0, 0.25f, 0}, 0.112f, 0.064f, 0.176f, 0xB8B4AA, 0);
  b.ball({0, 0.28f, 0.1584f}, 0.05f, 0.07f, 0.05f, 0xD8D4CA, 1);
  b.ball({0, 0.355f, -0.02f}, 0.08f, 0.048f, 0.176f, 0x4F4F50, 1);
  box(b, {-0.04f, 0.28f, 0.132f}, {0.04f, 0.38f, 0.1848f}, W);
  b.ball({0, 0.38f, 0.2112f}, 0.065f, 0.06f, 0.07f, W, 0);
  b.cone(0, 0.264f, 0.34f, 0.38f, 0.035f, 0.02f, 6, 0x636364);
  b.ball({0, 0.365f, 0.2728f}, 0.035f, 0.03f, 0.06f, 0x68686A, 0);
  b.ball({0, 0.37f, 0.2992f}, 0.015f, 0.015f, 0.015f, 0x1E1E1E, 0);
  for (float m : {1.0f, -1.0f}) {
    b.cone(-0.035f * m, 0.198f, 0.42f, 0.49f, 0.022f, 0, 4, W);
    b.ball({-0.032f * m, 0.4f, 0.2354f}, 0.013f, 0.012f, 0.01f, 0xF0C840, 1);
    b.ball({-0.034f * m, 0.4f, 0.2398f}, 0.006f, 0.008f, 0.005f, 0x141414, 0);
    float x0 = -0.048f * m, x1 = -0.016f * m;
    box(b, {std::min(x0, x1), 0.413f, 0.2332f}, {std::max(x0, x1), 0.42f, 0.242f}, 0x424243);
  }
  b.push(translate(0, 0.3f, -0.22f) * rotateX(0.7f));
  // The centre is 0.08 below the pivot but the half height is 0.11, so 0.03 reaches past the pivot
  // and covers the joint.
  b.ball({0, -0.08f, 0}, 0.035f, 0.11f, 0.035f, 0x636364, 0);
  b.pop();
}

}  // namespace

WildRig wildRig(WildKind kind) { return kRigs[static_cast<int>(known(kind))]; }

void buildWild(MeshBuilder& builder, WildKind kind, int part) {
  builder.smooth = true;
  builder.detail = 2;
  // Comes before both branches: leg indexes by kind, and the switch has no default, so an unknown
  // kind would append no body.
  kind = known(kind);
  if (part > 0) {
    leg(builder, kind, part);
    return;
  }
  switch (kind) {
    case WildKind::Deer: deer(builder); break;
    case WildKind::Boar: boar(builder); break;
    case WildKind::Rabbit: rabbit(builder); break;
    case WildKind::Wolf: wolf(builder); break;
  }
}

}  // namespace render
