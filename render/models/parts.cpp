// Part builders of the building models.
//
//   Walls and roof ..... house
//   Openings ........... window, door, bigDoor
//   Garden ............. fence, flowers, flowerBox, pine
//   Trimmings .......... awning, chimney, barrel, crate
#include "render/models/parts.h"

#include <algorithm>
#include <cmath>

#include "render/scene/gl.h"

namespace render {

namespace {

// Passes six bounds on as two corners and sets the last box flag to false, which leaves out the
// bottom face. Callers give the lower bound of each axis first. The parts below layer slabs whose
// front faces differ by a few thousandths, so that no two layers fight for the same depth.
void slab(MeshBuilder& builder, float x0, float y0, float z0, float x1, float y1, float z1, uint32_t colour) {
  builder.box({x0, y0, z0}, {x1, y1, z1}, colour, false);
}

}  // namespace

// ---- Walls and roof ----

void house(MeshBuilder& builder, float x0, float z0, float x1, float z1, float wallHeight, uint32_t wall,
           uint32_t roof, float roofHeight, bool ridgeAlongX) {
  float h = wallHeight;
  builder.roofedBox({x0, 0, z0}, {x1, h, z1}, wall);
  slab(builder, x0 - 0.02f, 0, z0 - 0.02f, x1 + 0.02f, 0.06f, z1 + 0.02f, kPlinth);
  builder.roofedBox({x0 - 0.012f, h - 0.035f, z0 - 0.012f}, {x1 + 0.012f, h, z1 + 0.012f}, shade(wall, 0.86f));
  uint32_t post = shade(wall, 0.8f);
  // The posts fill the height between the plinth top at 0.06 and the eave band's underside at h -
  // 0.035, so wallHeight has to exceed 0.095. With a half width of 0.018 they stand out further
  // than the band (0.012) but less than the plinth (0.02).
  const float corners[4][2] = {{x0, z0}, {x0, z1}, {x1, z0}, {x1, z1}};
  for (const auto& c : corners)
    builder.roofedBox({c[0] - 0.018f, 0.06f, c[1] - 0.018f}, {c[0] + 0.018f, h - 0.035f, c[1] + 0.018f}, post);
  builder.gable({x0, h, z0}, {x1, h + roofHeight, z1}, roof, wall, ridgeAlongX, 0.08f);
  // The cap straddles the ridge from 0.012 below the top to 0.022 above it. Its ends run 0.08 past
  // the walls to match the overhang given to gable, so the two numbers must change together.
  float top = h + roofHeight;
  uint32_t cap = shade(roof, 0.78f);
  if (ridgeAlongX) {
    float mz = (z0 + z1) / 2;
    slab(builder, x0 - 0.08f, top - 0.012f, mz - 0.025f, x1 + 0.08f, top + 0.022f, mz + 0.025f, cap);
  } else {
    float mx = (x0 + x1) / 2;
    slab(builder, mx - 0.025f, top - 0.012f, z0 - 0.08f, mx + 0.025f, top + 0.022f, z1 + 0.08f, cap);
  }
}

// ---- Openings ----

void window(MeshBuilder& builder, float u, float y, float v, float width, float height, char facing) {
  // Despite the matching names, hw is half the width but hh is the full height, because y marks
  // the bottom of the glass.
  float hw = width / 2, hh = height;
  bool front = facing == 'z';
  // along: the span on the wall; depth: the offset out of the wall.
  auto part = [&](float a0, float y0, float d0, float a1, float y1, float d1, uint32_t colour) {
    // A front wall maps a to x and d to z; a side wall swaps them. For u = 2.6, v = 0.9, width
    // 0.22 and facing 'x', the frame spans x 2.59 to 2.63 and z 0.77 to 1.03.
    if (front)
      slab(builder, u + a0, y0, v + d0, u + a1, y1, v + d1, colour);
    else
      slab(builder, u + d0, y0, v + a0, u + d1, y1, v + a1, colour);
  };
  // The front faces step outwards in turn: frame 0.03, glass 0.035, glint 0.037, bars 0.042, sill
  // 0.06. Keep that order, or a later layer sinks behind an earlier one.
  part(-hw - 0.02f, y - 0.02f, -0.01f, hw + 0.02f, y + hh + 0.02f, 0.03f, kCream);
  part(-hw, y, 0.025f, hw, y + hh, 0.035f, kGlass);
  // The glint sits on the upper pane towards the light: −x on a front wall, +z on a side wall.
  if (front)
    part(-hw, y + 0.55f * hh, 0.027f, -0.012f, y + hh, 0.037f, kGlint);
  else
    part(0.012f, y + 0.55f * hh, 0.027f, hw, y + hh, 0.037f, kGlint);
  part(-0.01f, y, 0.03f, 0.01f, y + hh, 0.042f, kCream);
  part(-hw, y + hh / 2 - 0.008f, 0.03f, hw, y + hh / 2 + 0.008f, 0.042f, kCream);
  part(-hw - 0.035f, y - 0.04f, -0.01f, hw + 0.035f, y - 0.02f, 0.06f, shade(kCream, 0.9f));
}

// Panels and pane scale with the height but keep fixed side insets, so the width must exceed 0.08.
// A height of 0.36 puts the lower panel at 0.036 to 0.144 and the pane at 0.302 to 0.342.
void door(MeshBuilder& builder, float x, float z, float width, float height, uint32_t colour) {
  float hw = width / 2, hd = height;
  slab(builder, x - hw - 0.02f, 0, z - 0.01f, x + hw + 0.02f, hd + 0.03f, z + 0.03f, kCream);
  slab(builder, x - hw - 0.04f, hd + 0.03f, z - 0.01f, x + hw + 0.04f, hd + 0.055f, z + 0.045f, shade(kCream, 0.9f));
  slab(builder, x - hw, 0, z, x + hw, hd, z + 0.045f, colour);
  uint32_t panel = shade(colour, 0.82f);
  slab(builder, x - hw + 0.03f, 0.1f * hd, z + 0.045f, x + hw - 0.03f, 0.4f * hd, z + 0.052f, panel);
  slab(builder, x - hw + 0.03f, 0.48f * hd, z + 0.045f, x + hw - 0.03f, 0.78f * hd, z + 0.052f, panel);
  slab(builder, x - hw + 0.04f, 0.84f * hd, z + 0.045f, x + hw - 0.04f, 0.95f * hd, z + 0.053f, kGlass);
  // The handle overlaps the upper panel, so it has to reach 0.065 out, past the panel's 0.052, to
  // stay visible.
  slab(builder, x + hw - 0.05f, 0.45f * hd, z + 0.045f, x + hw - 0.03f, 0.5f * hd, z + 0.065f, kBrass);
  slab(builder, x - hw - 0.05f, 0, z + 0.03f, x + hw + 0.05f, 0.03f, z + 0.13f, kStone);
}

void bigDoor(MeshBuilder& builder, float x, float z, float width, float height, uint32_t colour) {
  float hw = width / 2, hd = height;
  slab(builder, x - hw, 0, z, x + hw, hd, z + 0.04f, colour);
  slab(builder, x - hw - 0.03f, 0, z, x + hw + 0.03f, 0.03f, z + 0.05f, kCream);
  slab(builder, x - hw - 0.03f, hd, z, x + hw + 0.03f, hd + 0.03f, z + 0.05f, kCream);
  slab(builder, x - hw - 0.03f, 0, z, x - hw, hd, z + 0.05f, kCream);
  slab(builder, x + hw, 0, z, x + hw + 0.03f, hd, z + 0.05f, kCream);
  // The braces lie between the leaf's front at 0.04 and the frame's at 0.05. The second is 0.001
  // further out so that they do not flicker where they cross. Both list their corners
  // anticlockwise as seen from +z.
  builder.quad({x - hw, 0.02f, z + 0.045f}, {x - hw + 0.04f, 0.02f, z + 0.045f}, {x + hw, hd - 0.02f, z + 0.045f},
               {x + hw - 0.04f, hd - 0.02f, z + 0.045f}, kCream);
  builder.quad({x + hw - 0.04f, 0.02f, z + 0.046f}, {x + hw, 0.02f, z + 0.046f}, {x - hw + 0.04f, hd - 0.02f, z + 0.046f},
               {x - hw, hd - 0.02f, z + 0.046f}, kCream);
}

// ---- Garden ----

void fence(MeshBuilder& builder, float x0, float z0, float x1, float z1) {
  auto post = [&](float x, float z) { slab(builder, x - 0.025f, 0, z - 0.025f, x + 0.025f, 0.22f, z + 0.025f, kFenceWhite); };
  float m = (x0 + x1) / 2;
  float stepX = (x1 - x0) / 4, stepZ = (z1 - z0) / 4;
  // Five posts a side; the front post within 0.2 of the middle is the gate.
  // Degenerate (zero-length) sides still get their five posts, never a loop
  // that does not advance.
  for (int i = 0; i < 5; ++i) {
    float px = x0 + stepX * static_cast<float>(i);
    if (stepX > 0 && px > x1 + 0.001f) break;
    post(px, z0);
    // From x0 = 0 to x1 = 2 the posts fall at 0, 0.5, 1, 1.5 and 2, and the front side leaves out
    // the one at 1.
    if (std::fabs(px - m) > 0.2f) post(px, z1);
  }
  for (int i = 0; i < 5; ++i) {
    float pz = z0 + stepZ * static_cast<float>(i);
    if (stepZ > 0 && pz > z1 + 0.001f) break;
    post(x0, pz);
    post(x1, pz);
  }
  const float rails[2][2] = {{0.09f, 0.12f}, {0.17f, 0.2f}};
  float lowX = std::min(x0, x1) - 0.012f, highX = std::max(x0, x1) + 0.012f;
  float lowZ = std::min(z0, z1) - 0.012f, highZ = std::max(z0, z1) + 0.012f;
  for (const auto& r : rails) {
    slab(builder, lowX, r[0], z0 - 0.012f, highX, r[1], z0 + 0.012f, kFenceWhite);
    slab(builder, x0 - 0.012f, r[0], lowZ, x0 + 0.012f, r[1], highZ, kFenceWhite);
    slab(builder, x1 - 0.012f, r[0], lowZ, x1 + 0.012f, r[1], highZ, kFenceWhite);
    slab(builder, x0 - 0.012f, r[0], z1 - 0.012f, m - 0.2f + 0.012f, r[1], z1 + 0.012f, kFenceWhite);
    slab(builder, m + 0.2f - 0.012f, r[0], z1 - 0.012f, x1 + 0.012f, r[1], z1 + 0.012f, kFenceWhite);
  }
}

void flowers(MeshBuilder& builder, float x0, float z0, float x1, float z1, uint32_t seed, int count) {
  static constexpr uint32_t kPalette[6] = {0xE8505B, 0xF2CF4A, 0xFFFFFF, 0xE58ACB, 0xF08A3C, 0x6F8FE0};
  builder.sway = kSwayFlowers;
  for (int i = 0; i < count; ++i) {
    // Each flower takes three hash indices of its own, for x, z and colour. A seed thus gives the
    // same bed every time, and a larger count adds flowers without moving the earlier ones.
    uint32_t k = 3u * static_cast<uint32_t>(i);
    float x = x0 + (x1 - x0) * modelHash(seed, k);
    float z = z0 + (z1 - z0) * modelHash(seed, k + 1);
    slab(builder, x - 0.008f, 0, z - 0.008f, x + 0.008f, 0.09f, z + 0.008f, kLeaf);
    int pick = static_cast<int>(6 * modelHash(seed, k + 2)) % 6;
    builder.ball({x, 0.1f, z}, 0.03f, 0.025f, 0.03f, kPalette[pick], 0);
  }
  builder.sway = kSwayNone;
}

void flowerBox(MeshBuilder& builder, float x, float y, float z, int k) {
  static constexpr uint32_t kCols[4] = {0xE8505B, 0xF2CF4A, 0xFFFFFF, 0xF08A3C};
  slab(builder, x - 0.11f, y - 0.06f, z, x + 0.11f, y - 0.01f, z + 0.07f, kWood);
  // The wooden box is built before sway is set, so it stands still. The value stays on the builder
  // until it is reset, which is why a swaying part has to end with kSwayNone.
  builder.sway = kSwayFlowerBox;
  unsigned u = static_cast<unsigned>(k);
  // The masks pick each of the four colours once, starting at k: k = 1 gives indices 1, 2, 3, 0.
  // The unsigned cast lets a negative k, and u - 1 at k = 0, wrap to a valid index.
  const uint32_t colours[4] = {kCols[u & 3], kCols[(u + 1) & 3], kCols[(u & 3) ^ 2], kCols[(u - 1) & 3]};
  const float offsets[4] = {-0.0675f, -0.0225f, 0.0225f, 0.0675f};
  for (int i = 0; i < 4; ++i)
    builder.ball({x + offsets[i], y + 0.005f, z + 0.035f}, 0.028f, 0.025f, 0.028f, colours[i], 0);
  builder.sway = kSwayNone;
}

void pine(MeshBuilder& builder, float x, float z, float s, uint32_t seed) {
  builder.sway = kSwayPine;
  builder.cylinder(x, z, 0, 0.2f * s, 0.05f * s, 6, kDarkWood, true);
  uint32_t g = shade(kDarkGreen, 0.95f + 0.15f * modelHash(seed, 2));
  builder.cone(x, z, 0.15f * s, 0.55f * s, 0.28f * s, 0, 7, g);
  builder.cone(x, z, 0.35f * s, 0.75f * s, 0.22f * s, 0, 7, shade(g, 1.07f));
  builder.cone(x, z, 0.55f * s, 0.95f * s, 0.15f * s, 0, 7, shade(g, 1.14f));
  builder.sway = kSwayNone;
}

// ---- Trimmings ----

void awning(MeshBuilder& builder, float x0, float x1, float z, float y, float depth, uint32_t colour) {
  float s = (x1 - x0) / 6;
  for (int j = 0; j < 6; ++j) {
    // Both edges come from the same formula, so one stripe's xb equals the next one's xa exactly
    // and no crack opens between them.
    float xa = x0 + static_cast<float>(j) * s, xb = x0 + static_cast<float>(j + 1) * s;
    builder.quad({xa, y, z}, {xa, y - 0.12f, z + depth}, {xb, y - 0.12f, z + depth}, {xb, y, z},
                 j % 2 == 0 ? kCream : colour);
  }
}

void chimney(MeshBuilder& builder, float x, float z, float y0, float y1, uint32_t colour) {
  // The point goes through the builder's current transform, so a chimney under a pushed transform
  // is recorded where it is drawn. It lies 0.015 above the flue top at y1 + 0.045.
  chimneyRecord().push_back(transformPoint(builder.current(), {x, y1 + 0.06f, z}));
  slab(builder, x - 0.07f, y0, z - 0.07f, x + 0.07f, y1, z + 0.07f, colour);
  uint32_t course = shade(colour, 0.82f);
  // Counted rather than stepped in floats, so a stack exactly 0.2 high gets
  // its one course whatever the rounding of the bottom.
  for (int i = 0;; ++i) {
    float b = y0 + 0.08f + 0.09f * static_cast<float>(i);
    // From y0 = 0 to y1 = 0.2 the limit is 0.1699: the course at 0.08 passes and the one at 0.17
    // does not. The negated test also ends the loop if a height is not a number.
    if (!(b < y1 - 0.03f - 1e-4f)) break;
    slab(builder, x - 0.073f, b, z - 0.073f, x + 0.073f, b + 0.012f, z + 0.073f, course);
  }
  slab(builder, x - 0.09f, y1, z - 0.09f, x + 0.09f, y1 + 0.04f, z + 0.09f, shade(colour, 0.8f));
  slab(builder, x - 0.05f, y1 + 0.04f, z - 0.05f, x + 0.05f, y1 + 0.045f, z + 0.05f, 0x2A2420);
}

void barrel(MeshBuilder& builder, float x, float z, float radius, float height, uint32_t colour) {
  builder.cylinder(x, z, 0, height, radius, 8, colour, true);
  builder.cylinder(x, z, 0.2f * height, 0.27f * height, 1.04f * radius, 8, kIron, false);
  builder.cylinder(x, z, 0.73f * height, 0.8f * height, 1.04f * radius, 8, kIron, false);
}

void crate(MeshBuilder& builder, float x, float z, float s, uint32_t colour, float y0) {
  slab(builder, x - s, y0, z - s, x + s, y0 + 2 * s, z + s, colour);
  // s is half the edge, so the middle is at y0 + s; for s = 0.08 on the ground the band runs from
  // 0.068 to 0.092.
  slab(builder, x - s - 0.005f, y0 + 0.85f * s, z - s - 0.005f, x + s + 0.005f, y0 + 1.15f * s, z + s + 0.005f,
       shade(colour, 0.75f));
}

}  // namespace render
