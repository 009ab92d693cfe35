// Collectibles of the album ("icon:colN") and the three pieces of the
// level-up chest ("lvc:body", "lvc:lid", the lock).
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "render/scene/gl.h"
#include "render/scene/props.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

void B(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, uint32_t c) {
  b.box({x0, y0, z0}, {x1, y1, z1}, c, false);
}
// The heights come before the radius here, unlike in E, where the centre and three radii are
// given.
void C(MeshBuilder& b, float x, float z, float y0, float y1, float r, int n, uint32_t c) {
  b.cylinder(x, z, y0, y1, r, n, c, true);
}
// The last two arguments trade places in the call: ball takes the colour before s.
void E(MeshBuilder& b, float x, float y, float z, float rx, float ry, float rz, int s, uint32_t c) {
  b.ball({x, y, z}, rx, ry, rz, c, s);
}

// Builds one collectible around the origin. Each push is matched by a pop before the case ends,
// because a rotation left on the stack would also turn whatever is added next.
void collectible(MeshBuilder& b, int n) {
  switch (n) {
    case 0:
      for (int k = 0; k < 7; ++k) {
        static constexpr float kShade[3] = {0.9f, 0.93f, 0.96f};
        // Seven bars fan out from -0.9 to 0.9 radians in steps of 0.3, with three shades in turn
        // so that neighbours stay distinguishable.
        b.push(rotateZ(-0.9f + 0.3f * static_cast<float>(k)));
        B(b, -0.04f, 0.04f, -0.05f, 0.38f, -0.05f, 0.05f, shade(0xF2C9A8, kShade[k % 3]));
        b.pop();
      }
      E(b, 0, -0.12f, 0, 0.12f, 0.08f, 0.08f, 0, 0xE8B890);
      break;
    case 1:
      E(b, 0, 0, 0, 0.32f, 0.24f, 0.2f, 0, 0x7FC4B0);
      E(b, 0.08f, 0.08f, 0.1f, 0.1f, 0.06f, 0.05f, 0, 0xC8EDE2);
      break;
    case 2:
      for (int k = 0; k < 5; ++k) {
        // Each ellipsoid is centred 0.22 off the axis, so turning by a fifth of a circle spreads
        // the five into a ring.
        b.push(rotateZ(static_cast<float>(k) * 2 * kPi / 5));
        E(b, 0, 0.22f, 0, 0.08f, 0.22f, 0.06f, 0, 0xE8703A);
        b.pop();
      }
      E(b, 0, 0, 0, 0.12f, 0.12f, 0.07f, 0, 0xF0884A);
      break;
    case 3:
      b.push(rotateZ(0.9f));
      C(b, 0, 0, -0.35f, 0.15f, 0.13f, 10, 0x6FA88A);
      b.cone(0, 0, 0.15f, 0.3f, 0.13f, 0.05f, 10, 0x6FA88A);
      C(b, 0, 0, 0.3f, 0.4f, 0.05f, 8, 0x9C6B3F);
      B(b, -0.06f, 0.06f, -0.25f, 0.05f, -0.02f, 0.02f, 0xF1E3C6);
      b.pop();
      break;
    case 4:
      E(b, 0, -0.15f, 0, 0.2f, 0.25f, 0.15f, 0, 0xA08060);
      E(b, 0, 0.22f, 0, 0.13f, 0.13f, 0.12f, 0, 0xA08060);
      break;
    case 5:
      b.push(rotateZ(0.5f));
      E(b, 0, 0, 0, 0.1f, 0.42f, 0.03f, 0, 0xE8E2D2);
      B(b, -0.01f, 0.01f, -0.45f, 0.4f, -0.01f, 0.04f, 0x8A7A60);
      b.pop();
      break;
    case 6:
      E(b, 0, 0, 0, 0.28f, 0.22f, 0.2f, 0, 0xE89A2A);
      E(b, 0.05f, 0.03f, 0.12f, 0.05f, 0.03f, 0.03f, 0, 0x5A3A1A);
      break;
    case 7:
      C(b, 0, 0, -0.2f, 0.05f, 0.38f, 12, 0x8A6A44);
      C(b, 0, 0, -0.05f, 0.06f, 0.28f, 12, 0x6E5434);
      for (float x : {-0.1f, 0.0f, 0.1f}) E(b, x, 0.08f, 0, 0.07f, 0.09f, 0.07f, 0, 0xC8E0E8);
      break;
    case 8:
      for (int k = 0; k < 4; ++k) {
        b.push(rotateY(static_cast<float>(k) * kPi / 2));
        E(b, 0.16f, 0, 0, 0.16f, 0.04f, 0.14f, 0, 0x4FA040);
        b.pop();
      }
      B(b, -0.02f, 0.02f, -0.4f, 0, -0.02f, 0.02f, 0x3E7A30);
      break;
    case 9:
      C(b, 0, 0, -0.08f, 0.08f, 0.3f, 14, 0xD8C8A0);
      C(b, -0.1f, 0, 0.08f, 0.1f, 0.04f, 6, 0x8A7A60);
      C(b, 0.1f, 0, 0.08f, 0.1f, 0.04f, 6, 0x8A7A60);
      break;
    case 10:
      // Cylinders are built upright; the quarter turn about x makes their round faces look along
      // z.
      b.push(rotateX(kPi / 2));
      C(b, 0, 0, -0.05f, 0.05f, 0.34f, 16, 0xB08A3A);
      C(b, 0, 0, 0.05f, 0.07f, 0.2f, 12, 0x8A6A2A);
      b.pop();
      break;
    case 11:
      b.push(rotateX(kPi / 2));
      C(b, 0, 0, -0.08f, 0.08f, 0.34f, 16, 0xB08A3A);
      C(b, 0, 0, 0.08f, 0.09f, 0.28f, 16, 0xF1E3C6);
      b.pop();
      // Added after the pop, so in unturned axes: it starts at z 0.1, just in front of the face
      // that ends at 0.09.
      B(b, -0.02f, 0.02f, -0.2f, 0.2f, 0.1f, 0.12f, 0xD8473B);
      break;
    case 12:
      C(b, 0, 0, -0.4f, 0.1f, 0.05f, 8, 0x8C7A5A);
      C(b, 0, 0, 0.1f, 0.3f, 0.15f, 10, 0x8C7A5A);
      B(b, 0.04f, 0.16f, -0.4f, -0.28f, -0.03f, 0.03f, 0x8C7A5A);
      break;
    case 13:
      // The same triangle twice with opposite winding, so it has a front on both sides, each with
      // its own colour.
      b.tri({-0.35f, -0.3f, 0}, {0.35f, -0.2f, 0}, {0.05f, 0.35f, 0}, 0xB86A44);
      b.tri({-0.35f, -0.3f, 0}, {0.05f, 0.35f, 0}, {0.35f, -0.2f, 0}, 0xA05A38);
      break;
    // Takes every number without a case of its own, so an unexpected one still yields a model.
    default:
      b.push(rotateZ(0.7f));
      C(b, 0, 0, -0.42f, 0, 0.09f, 10, 0xB08A3A);
      C(b, 0, 0, 0, 0.3f, 0.07f, 10, 0x6E4A2C);
      C(b, 0, 0, 0.3f, 0.42f, 0.05f, 10, 0xB08A3A);
      b.pop();
  }
}

// Body, lid and lock share one coordinate system, so the three pieces fit when drawn with the same
// transform; the body's walls end at y 0.18, where the lid begins.
void chestBody(MeshBuilder& b) {
  B(b, -0.5f, 0.5f, -0.4f, 0.18f, -0.31f, 0.31f, 0x8C5A1E);
  B(b, -0.46f, 0.46f, 0.15f, 0.185f, -0.27f, 0.27f, 0xFFE9A8);
  // Thin strips that reach 0.004 beyond the wall at 0.31; flush with it they would flicker against
  // the surface.
  for (auto [z0, z1] : {std::pair{-0.314f, -0.306f}, std::pair{0.306f, 0.314f}})
    for (float y : {-0.2f, 0.0f}) B(b, -0.49f, 0.49f, y, y + 0.012f, z0, z1, shade(0x8C5A1E, 0.8f));
  // The third value is the middle of the strap, where its rivets sit: -0.27 lies halfway between
  // -0.315 and -0.225.
  for (auto [x0, x1, x] : {std::tuple{-0.315f, -0.225f, -0.27f}, std::tuple{0.225f, 0.315f, 0.27f}}) {
    B(b, x0, x1, -0.4f, 0.18f, -0.325f, 0.325f, 0x3B3632);
    for (float z : {-0.328f, 0.328f})
      for (float y : {-0.3f, -0.12f, 0.06f}) E(b, x, y, z, 0.016f, 0.016f, 0.016f, 0, 0xD8B44A);
  }
  // Two choices on each axis give the eight corner fittings.
  for (auto [x0, x1] : {std::pair{-0.53f, -0.47f}, std::pair{0.47f, 0.53f}})
    for (auto [z0, z1] : {std::pair{-0.34f, -0.28f}, std::pair{0.28f, 0.34f}})
      for (auto [y0, y1] : {std::pair{-0.41f, -0.28f}, std::pair{0.06f, 0.185f}}) B(b, x0, x1, y0, y1, z0, z1, 0x3B3632);
  for (float s : {-1.0f, 1.0f}) {
    // Mirrors an x range for the left side and swaps its ends so that lo stays below hi: 0.512 to
    // 0.524 becomes -0.524 to -0.512.
    auto X = [s](float a, float c, float* lo, float* hi) {
      *lo = s > 0 ? a : -c;
      *hi = s > 0 ? c : -a;
    };
    float lo, hi;
    X(0.512f, 0.524f, &lo, &hi);
    B(b, lo, hi, -0.06f, 0.02f, -0.09f, 0.09f, 0x3B3632);
    X(0.542f, 0.554f, &lo, &hi);
    B(b, lo, hi, -0.1f, -0.07f, -0.1f, 0.1f, 0x5A534C);
    X(0.512f, 0.554f, &lo, &hi);
    B(b, lo, hi, -0.1f, -0.02f, -0.112f, -0.088f, 0x5A534C);
    B(b, lo, hi, -0.1f, -0.02f, 0.088f, 0.112f, 0x5A534C);
  }
  B(b, -0.525f, 0.525f, -0.42f, -0.38f, -0.335f, 0.335f, 0x3B3632);
}

void chestLid(MeshBuilder& b) {
  B(b, -0.5f, 0.5f, 0.18f, 0.24f, -0.31f, 0.31f, 0x7A4C1A);
  B(b, -0.46f, 0.46f, 0.176f, 0.182f, -0.27f, 0.27f, 0xE6CFA0);
  uint32_t rim = shade(0x7A4C1A, 0.9f);
  B(b, -0.48f, 0.48f, 0.172f, 0.18f, -0.31f, -0.27f, rim);
  B(b, -0.48f, 0.48f, 0.172f, 0.18f, 0.27f, 0.31f, rim);
  B(b, -0.5f, -0.46f, 0.172f, 0.18f, -0.29f, 0.29f, rim);
  B(b, 0.46f, 0.5f, 0.172f, 0.18f, -0.29f, 0.29f, rim);
  b.archX(-0.5f, 0.5f, 0.24f, 0, 0.31f, 12, 0x7A4C1A);
  // Its radius is 0.002 larger than that of the arch beneath, so the lighter middle covers it
  // without the two surfaces coinciding.
  b.archX(-0.44f, 0.44f, 0.24f, 0, 0.312f, 12, shade(0x7A4C1A, 1.1f));
  for (auto [x0, x1, x] : {std::tuple{-0.315f, -0.225f, -0.27f}, std::tuple{0.225f, 0.315f, 0.27f}}) {
    b.archX(x0, x1, 0.24f, 0, 0.326f, 12, 0x3B3632);
    B(b, x0, x1, 0.18f, 0.24f, -0.326f, 0.326f, 0x3B3632);
    // Rivets follow the curve of the strap around its axis at y 0.24, at radius 0.33, slightly
    // outside the strap's 0.326. At 60 degrees that gives y 0.405 and z about 0.286.
    for (float deg : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f}) {
      float phi = deg * kPi / 180;
      E(b, x, 0.24f + 0.33f * std::cos(phi), 0.33f * std::sin(phi), 0.016f, 0.016f, 0.016f, 0, 0xD8B44A);
    }
  }
  b.archX(-0.52f, -0.47f, 0.24f, 0, 0.318f, 12, 0x3B3632);
  b.archX(0.47f, 0.52f, 0.24f, 0, 0.318f, 12, 0x3B3632);
  // Reaches down to y 0.12, below the lid's edge at 0.18, and so overlaps the front of the body.
  B(b, -0.07f, 0.07f, 0.12f, 0.3f, 0.31f, 0.335f, 0x3B3632);
  B(b, -0.04f, 0.04f, 0.13f, 0.2f, 0.335f, 0.345f, 0x5A534C);
}

void chestLock(MeshBuilder& b) {
  B(b, -0.1f, 0.1f, -0.02f, 0.16f, 0.31f, 0.36f, 0xDCC24A);
  // Larger than the plate by 0.01 on each side but shallower, ending at z 0.33 against 0.36, so it
  // shows as a dark border around it.
  B(b, -0.11f, 0.11f, -0.03f, 0.17f, 0.305f, 0.33f, 0x3A2410);
  B(b, -0.025f, 0.025f, 0.02f, 0.1f, 0.36f, 0.365f, 0x2A1A08);
}

}  // namespace

// The exact chest names are tested before the bare "lvc:" prefix, which would otherwise swallow
// them. The number starts after the 8 characters of "icon:col", and atoi turns text without digits
// into 0, the first collectible. A key that matches nothing adds nothing.
void buildAlbumModel(MeshBuilder& b, const std::string& key) {
  if (key.rfind("icon:col", 0) == 0) return collectible(b, std::atoi(key.c_str() + 8));
  if (key == "lvc:body") return chestBody(b);
  if (key == "lvc:lid") return chestLid(b);
  if (key.rfind("lvc:", 0) == 0) return chestLock(b);
}

}  // namespace render
