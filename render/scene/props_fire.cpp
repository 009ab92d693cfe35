// Fire, service and outdoor props of the named mesh library: rubble and
// fire guards by stage, flames and their tongues, embers, drops, steam, the
// hose and the fire engine, the gull, the drifting crate, the selection ring
// and the coin sign.
#include <cmath>
#include <cstdlib>

#include "render/scene/particles.h"
#include "render/scene/props.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

// Takes its ranges axis by axis and regroups them into the two corner points that box() wants, so
// the argument order here differs from the builder's.
void B(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, uint32_t c) {
  b.box({x0, y0, z0}, {x1, y1, z1}, c, false);
}
void C(MeshBuilder& b, float x, float z, float y0, float y1, float r, int n, uint32_t c) {
  b.cylinder(x, z, y0, y1, r, n, c, true);
}
// Like C, takes x and z first and then the y range, so the axis is upright and the third number is
// not a height.
void K(MeshBuilder& b, float x, float z, float y0, float y1, float r0, float r1, int n, uint32_t c) {
  b.cone(x, z, y0, y1, r0, r1, n, c);
}
// The detail s comes before the colour here but after it in ball(). Both are integers, so swapping
// them still compiles.
void E(MeshBuilder& b, float x, float y, float z, float rx, float ry, float rz, int s, uint32_t c) {
  b.ball({x, y, z}, rx, ry, rz, c, s);
}

// Places 10 pieces below stage 3 and 22 from there on. Positions follow from the index and the
// stage with no running random state. The stage feeds the radius hash alone, so a piece keeps its
// angle, size and colour from one stage to the next.
void fireRubble(MeshBuilder& b, int s) {
  int n = s < 3 ? 10 : 22;
  static constexpr uint32_t kCol[3] = {0x2B2522, 0x4A4440, 0x6E6862};
  for (int i = 0; i < n; ++i) {
    uint32_t ui = static_cast<uint32_t>(i);
    // 2.39996 rad is the golden angle, about 137.5 degrees, which keeps successive pieces from
    // lining up in spokes.
    float a = static_cast<float>(i) * 2.39996f;
    // With a hash in 0..1 the radius runs from 0.55 to 0.9, leaving the middle clear.
    float r = 0.55f + 0.35f * hash01(static_cast<uint32_t>(s) + 97u * ui);
    float x = r * std::cos(a), z = r * std::sin(a);
    float h = 0.015f + 0.03f * hash01(13u * ui);
    uint32_t c = kCol[i % 3];
    // Odd pieces are flat bars resting on the ground. Even ones are lumps centred at h/2 with a
    // larger vertical radius, so their undersides sink below y = 0.
    if (i & 1) B(b, x - 0.12f, x + 0.12f, 0, h, z - 0.02f, z + 0.02f, c);
    else E(b, x, h / 2, z, 0.04f + 0.03f * hash01(ui), h + 0.02f, 0.05f, 0, c);
  }
  // The scorched slab is 0.008 thick, thinner than the lowest bar at 0.015, so the pieces still
  // show above it.
  if (s >= 3) B(b, -0.75f, 0.75f, 0, 0.008f, -0.75f, 0.75f, 0x3A3532);
}

// Stages add up: the base is there for every s, the collar joins from 2 and the long bar from 3.
// The builder's smooth flag is put back at the end so that later pieces keep their own shading.
void fireGuard(MeshBuilder& b, int s) {
  bool smooth = b.smooth;
  b.smooth = true;
  C(b, 0, 0, 0, 0.2f, 0.045f, 10, 0xC8302A);
  C(b, 0, 0, 0.2f, 0.24f, 0.02f, 8, 0x2A2420);
  B(b, -0.01f, 0.01f, 0.22f, 0.235f, 0, 0.06f, 0x2A2420);
  if (s > 1) C(b, 0, 0, 0.62f, 0.66f, 0.06f, 12, 0xD8382E);
  if (s > 2) B(b, -0.6f, 0.08f, 0.9f, 0.94f, -0.02f, 0.02f, 0x8A9098);
  b.smooth = smooth;
}

// '1' mirrors the sideways lean, '2' makes the flame wider and lower, and other characters give
// the plain form. For '2' the tip stands at 0.4 * 0.8 = 0.32 and the base radius is about 0.115.
void tongue(MeshBuilder& b, char v) {
  float u = v == '2' ? 1.35f : 1, t = v == '1' ? -1.0f : 1, o = v == '2' ? 0.8f : 1;
  K(b, 0, 0, 0, 0.13f * o, 0.085f * u, 0.065f * u, 6, 0xFFE27A);
  // Starts 0.01 below the top of the cone beneath, as the next one does, so no gap opens between
  // the colours.
  K(b, 0.022f * t, 0.01f, 0.12f * o, 0.25f * o, 0.066f * u, 0.034f * u, 5, 0xFFA12E);
  K(b, -0.012f * t, 0.02f, 0.24f * o, 0.4f * o, 0.036f * u, 0, 4, 0xE0471A);
}

void fireTruck(MeshBuilder& b) {
  B(b, -0.13f, 0.13f, 0.06f, 0.26f, -0.28f, 0.12f, 0xD02A22);
  B(b, -0.13f, 0.13f, 0.06f, 0.3f, 0.12f, 0.3f, 0xD02A22);
  // Reaches z = 0.305, just past the cab front at 0.3. Its sides and top stay inside the cab, so
  // the pane shows at the front alone.
  B(b, -0.11f, 0.11f, 0.18f, 0.28f, 0.24f, 0.305f, 0x9FD0EE);
  B(b, -0.135f, 0.135f, 0.12f, 0.15f, -0.26f, 0.1f, 0xF4F0E6);
  B(b, -0.07f, -0.05f, 0.26f, 0.28f, -0.26f, 0.08f, 0xE0E0E0);
  B(b, 0.05f, 0.07f, 0.26f, 0.28f, -0.26f, 0.08f, 0xE0E0E0);
  for (int k = 0; k < 6; ++k) {
    float z = -0.24f + 0.06f * static_cast<float>(k);
    B(b, -0.06f, 0.06f, 0.27f, 0.285f, z, z + 0.01f, 0xE0E0E0);
  }
  // The first pair spells out its type, which lets the second be bare braces.
  for (auto [z0, z1] : {std::pair{-0.24f, -0.12f}, {0.14f, 0.26f}}) {
    B(b, -0.15f, -0.11f, 0, 0.11f, z0, z1, 0x2A2A2A);
    B(b, 0.11f, 0.15f, 0, 0.11f, z0, z1, 0x2A2A2A);
  }
  B(b, -0.1f, 0.1f, 0.3f, 0.315f, 0.17f, 0.25f, 0x3A3A3A);
}

void gull(MeshBuilder& b) {
  E(b, 0, 0, 0, 0.08f, 0.07f, 0.2f, 0, 0xF4F4F0);
  E(b, 0, 0.04f, 0.17f, 0.06f, 0.055f, 0.06f, 0, 0xF4F4F0);
  K(b, 0, 0.24f, 0.02f, 0.04f, 0.018f, 0, 5, 0xF2C232);
  E(b, 0, 0, -0.18f, 0.05f, 0.03f, 0.08f, 0, 0x8A9098);
  B(b, -0.005f, 0.005f, -0.22f, -0.05f, -0.005f, 0.005f, 0xD8C39A);
  B(b, -0.07f, 0.07f, -0.34f, -0.2f, -0.07f, 0.07f, 0xD8473B);
  B(b, -0.075f, 0.075f, -0.28f, -0.26f, -0.015f, 0.015f, 0xF2C232);
}

// One wing with its root at x = 0, reaching toward +x. The same triangle is added in both windings
// so that it has a face above and below.
void gullWing(MeshBuilder& b) {
  b.tri({0, 0, -0.06f}, {0, 0, 0.08f}, {0.42f, 0, -0.04f}, 0xE8EAEC);
  b.tri({0, 0, 0.08f}, {0, 0, -0.06f}, {0.42f, 0, -0.04f}, 0xE8EAEC);
  b.tri({0.3f, 0.001f, -0.05f}, {0.42f, 0.001f, -0.04f}, {0.36f, 0.001f, 0}, 0x5A6068);
}

void drift(MeshBuilder& b) {
  b.push(rotateY(0.35f) * rotateZ(0.12f));
  B(b, -0.2f, 0.2f, 0, 0.24f, -0.15f, 0.15f, 0x9C8466);
  for (float y0 : {0.06f, 0.18f}) B(b, -0.205f, 0.205f, y0, y0 + 0.025f, -0.155f, 0.155f, 0x7A6650);
  B(b, -0.21f, 0.21f, 0.11f, 0.13f, -0.02f, 0.02f, 0xD8C39A);
  b.pop();
  // Added after the pop, so the green patches lie level while the crate leans.
  E(b, 0.18f, 0.02f, 0.12f, 0.1f, 0.025f, 0.06f, 0, 0x3E6B3A);
  E(b, -0.15f, 0.02f, -0.12f, 0.08f, 0.02f, 0.05f, 0, 0x4E7A3A);
}

// 24 flat quads of 15 degrees make a band from radius 0.15 to 0.2. The corner order turns the
// faces upward, and the last quad ends at a full turn, closing the ring.
void selRing(MeshBuilder& b) {
  for (int k = 0; k < 24; ++k) {
    float a0 = static_cast<float>(k) * kPi / 12, a1 = a0 + kPi / 12;
    b.quad({0.15f * std::cos(a0), 0.025f, 0.15f * std::sin(a0)}, {0.15f * std::cos(a1), 0.025f, 0.15f * std::sin(a1)},
           {0.2f * std::cos(a1), 0.025f, 0.2f * std::sin(a1)}, {0.2f * std::cos(a0), 0.025f, 0.2f * std::sin(a0)},
           0xF2B33D);
  }
}

// Needs x0 < x1 and y0 < y1. The pale strips sit just under the top edge and 0.004 proud of the
// front and back, inset by 0.004 at both ends.
void stroke(MeshBuilder& b, uint32_t c, float x0, float y0, float x1, float y1) {
  B(b, x0, x1, y0, y1, -0.035f, 0.035f, c);
  B(b, x0 + 0.004f, x1 - 0.004f, y1 - 0.012f, y1 - 0.002f, 0.035f, 0.039f, 0xFFF3B8);
  B(b, x0 + 0.004f, x1 - 0.004f, y1 - 0.012f, y1 - 0.002f, -0.039f, -0.035f, 0xFFF3B8);
}

void dollar(MeshBuilder& b) {
  // Rows are x0, y0, x1, y1 as stroke() takes them, not the axis-by-axis order of B.
  static constexpr float kS[7][4] = {{-0.13f, 0.17f, 0.15f, 0.215f},   {-0.15f, 0.02f, -0.105f, 0.215f},
                                     {-0.13f, -0.02f, 0.13f, 0.025f},  {0.105f, -0.19f, 0.15f, 0.0025f},
                                     {-0.15f, -0.235f, 0.13f, -0.19f}, {0.105f, 0.12f, 0.15f, 0.215f},
                                     {-0.15f, -0.235f, -0.105f, -0.13f}};
  for (const auto& s : kS) stroke(b, 0xFFCF3A, s[0], s[1], s[2], s[3]);
  stroke(b, 0xE0A81E, -0.016f, -0.27f, 0.016f, 0.26f);
}

}  // namespace

// rfind(prefix, 0) == 0 is a starts-with test. A key that matches nothing leaves the builder
// untouched.
void buildFireProp(MeshBuilder& b, const std::string& key) {
  // 11 is the length of the prefix. atoi gives 0 when no digits follow, which builds the small
  // ten-piece ring.
  if (key.rfind("firerubble:", 0) == 0) return fireRubble(b, std::atoi(key.c_str() + 11));
  if (key.rfind("fireguard:", 0) == 0) return fireGuard(b, std::atoi(key.c_str() + 10));
  if (key.rfind("tongue", 0) == 0) return tongue(b, key.size() > 6 ? key[6] : 0);
  if (key == "flame") {
    K(b, 0, 0, 0, 0.28f, 0.09f, 0, 7, 0xF08A1C);
    return K(b, 0, 0, 0, 0.18f, 0.05f, 0, 6, 0xFFE070);
  }
  if (key == "ember") return E(b, 0, 0, 0, 0.018f, 0.018f, 0.018f, 0, 0xFFC060);
  // Raises smoothing and detail for this one ball, then restores both, since the builder may go on
  // to other shapes.
  if (key == "drop") {
    bool smooth = b.smooth;
    int detail = b.detail;
    b.smooth = true;
    b.detail = 1;
    E(b, 0, 0, 0, 0.03f, 0.04f, 0.03f, 1, 0xBFE4FA);
    b.smooth = smooth;
    b.detail = detail;
    return;
  }
  if (key == "steam") return E(b, 0, 0, 0, 0.08f, 0.07f, 0.08f, 0, 0xF4F4F4);
  if (key == "hoseseg") return B(b, -0.012f, 0.012f, 0, 0.02f, -0.05f, 0.05f, 0xB83A2A);
  if (key == "nozzle") {
    B(b, -0.018f, 0.018f, -0.018f, 0.018f, -0.03f, 0.06f, 0xC9A23A);
    return B(b, -0.01f, 0.01f, -0.01f, 0.01f, 0.06f, 0.11f, 0xE0B84A);
  }
  if (key == "firetruck") return fireTruck(b);
  if (key == "beacon") return B(b, -0.035f, 0.035f, 0, 0.045f, -0.03f, 0.03f, 0xFFFFFF);
  if (key == "gull") return gull(b);
  if (key == "gullwing") return gullWing(b);
  if (key == "drift") return drift(b);
  if (key == "selring") return selRing(b);
  if (key == "dollar") return dollar(b);
}

}  // namespace render
