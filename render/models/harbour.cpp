// Storage and sea kinds: the warehouse (grows with its level), the harbour
// (its pier reaches out over the water past the footprint) and the shipyard
// with a boat half built on its slipway.
//
//   Shipyard ........... slipway, hull from formulas, gantry crane, stores
//   Warehouse, Harbour
#include <algorithm>
#include <cmath>
#include <utility>

#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// Both corner orders, so a thin plank is lit from either side.
void twoSided(MeshBuilder& builder, V3 a, V3 b, V3 c, V3 d, uint32_t colour) {
  builder.quad(a, b, c, d, colour);
  builder.quad(d, c, b, a, colour);
}

// Half-width of the hull at x: wide near x 1.3, narrowing to both ends,
// more towards the stern post at 2.5.
float hullHalfWidth(float x) {
  // Maps the length onto u, so x 0.45 gives 0 and x 2.55 gives 1. hullSide samples x from 0.53 to
  // 2.47, which keeps u between about 0.04 and 0.96.
  float u = (x - 0.45f) / 2.1f;
  // The clamp to 1 keeps the sine's argument at or below 3.14159, just under pi, so the square
  // root gets no negative number past the stern. Nothing clamps the other end: below x of about
  // 0.31 the sine turns negative and the result is NaN. At x 0.53 the half-width is about 0.24, at
  // 1.3 about 0.40 and at 2.47 about 0.15.
  return (1 - 0.2f * u) * 0.44f * std::sqrt(std::sin(std::min(0.06f + 0.92f * u, 1.0f) * 3.14159f));
}

// Draws one half of the hull; s is -1 or +1 and only flips the sign of the offsets from the centre
// plane z = 1. buildShipyard calls it once with each sign to close the boat.
void hullSide(MeshBuilder& builder, float s) {
  // These two tables are the rib curve below, sampled at t = 0, 0.16, 0.32, 0.48 and 0.64: height
  // 0.21 + 0.42t, width share 0.18 + 0.82 sqrt(t). For t = 0.16 that is 0.2772 and 0.508. Change
  // the curve and the tables together, or the planks leave the ribs.
  const float heights[5] = {0.21f, 0.2772f, 0.3444f, 0.4116f, 0.4788f};
  const float widths[5] = {0.18f, 0.508f, 0.643862f, 0.7481127f, 0.836f};
  // Ten segments of 0.194 run from x 0.53 to 2.47.
  for (int j = 0; j < 10; ++j) {
    float xa = 0.53f + 0.194f * static_cast<float>(j), xb = xa + 0.194f;
    float wa = hullHalfWidth(xa), wb = hullHalfWidth(xb);
    // The top strake stops three segments short of the stern.
    int strakes = j <= 6 ? 4 : 3;
    for (int r = 0; r < strakes; ++r) {
      uint32_t colour = r % 2 == 0 ? 0xA67543 : 0xB8854F;
      V3 a{xa, heights[r], 1 + s * wa * widths[r]}, b{xb, heights[r], 1 + s * wb * widths[r]};
      V3 c{xb, heights[r + 1], 1 + s * wb * widths[r + 1]}, d{xa, heights[r + 1], 1 + s * wa * widths[r + 1]};
      // Mirroring by s reverses the winding, so a single corner order would face outwards on one
      // half and inwards on the other. Both orders also show the planks from inside the open hull.
      builder.quad(a, b, c, d, colour);
      builder.quad(d, c, b, a, colour);
    }
  }
  // Eleven ribs for ten segments: one at each joint and one at each end.
  for (int k = 0; k <= 10; ++k) {
    float xk = 0.53f + 0.194f * static_cast<float>(k), w = hullHalfWidth(xk);
    auto edge = [&](int l) {
      float t = static_cast<float>(l) / 6;
      // The 0.008 holds a rib slightly outside the plank curve, so the two surfaces do not
      // coincide. Ribs rise to y 0.63 while the planks end at 0.4788, which leaves the rib tops
      // bare.
      return std::pair<float, float>{0.21f + 0.42f * t, 1 + s * (0.008f + w * (0.18f + 0.82f * std::sqrt(t)))};
    };
    for (int l = 1; l <= 6; ++l) {
      auto [y0, z0] = edge(l - 1);
      auto [y1, z1] = edge(l);
      twoSided(builder, {xk - 0.016f, y0, z0}, {xk + 0.016f, y0, z0}, {xk + 0.016f, y1, z1}, {xk - 0.016f, y1, z1}, kDarkWood);
    }
  }
  // The box spans z 0.96 to 1 for s = -1 and 1 to 1.04 for s = +1, so the two calls together lay
  // one beam along the centre.
  float c = 1 + 0.02f * s;
  box(builder, {0.5f, 0.58f, c - 0.02f}, {2.5f, 0.61f, c + 0.02f}, kDarkWood);
}

}  // namespace

// ---- Shipyard ----

void buildShipyard(MeshBuilder& builder) {
  box(builder, {0.05f, 0, 0.05f}, {2.95f, 0.015f, 1.95f}, 0xD6C08C);
  box(builder, {0.2f, 0.015f, 0.73f}, {2.8f, 0.07f, 0.83f}, kDarkWood);
  box(builder, {0.2f, 0.015f, 1.17f}, {2.8f, 0.07f, 1.27f}, kDarkWood);
  for (float x0 : {0.62f, 1.42f, 2.22f}) box(builder, {x0, 0.07f, 0.88f}, {x0 + 0.16f, 0.17f, 1.12f}, kWood);
  // The keel's top, 0.22, lies 0.01 above the lowest plank edge at 0.21.
  box(builder, {0.45f, 0.17f, 0.965f}, {2.55f, 0.22f, 1.035f}, kDarkWood);
  box(builder, {2.5f, 0.17f, 0.97f}, {2.57f, 0.71f, 1.03f}, kDarkWood);
  box(builder, {0.43f, 0.17f, 0.97f}, {0.5f, 0.65f, 1.03f}, kDarkWood);
  hullSide(builder, -1);
  hullSide(builder, +1);
  box(builder, {0.2f, 0, 0.27f}, {0.3f, 1.45f, 0.37f}, kDarkWood);
  // The brace is turned about its own foot first and then moved to the post; the other post uses
  // the opposite angle, so both lean inwards. Without the matching pop, all later parts would be
  // tilted too.
  builder.push(translate(0.25f, 0, 0.32f) * rotateZ(-0.45f));
  box(builder, {-0.025f, 0, -0.025f}, {0.025f, 0.75f, 0.025f}, kWood);
  builder.pop();
  box(builder, {2.7f, 0, 0.27f}, {2.8f, 1.45f, 0.37f}, kDarkWood);
  builder.push(translate(2.75f, 0, 0.32f) * rotateZ(0.45f));
  box(builder, {-0.025f, 0, -0.025f}, {0.025f, 0.75f, 0.025f}, kWood);
  builder.pop();
  box(builder, {0.2f, 1.41f, 0.25f}, {2.8f, 1.51f, 0.39f}, kDarkWood);
  // Arm, rope, block and hook hang from one another: the rope starts at the arm's underside, 1.39,
  // and ends inside the block. Move them together; the hook's lowest point, 0.7, clears the beam
  // on the hull at 0.61.
  box(builder, {1.5f, 1.39f, 0.29f}, {1.56f, 1.41f, 1.0f}, kWood);
  box(builder, {1.515f, 0.85f, 0.985f}, {1.545f, 1.39f, 1.015f}, kRope);
  box(builder, {1.48f, 0.78f, 0.96f}, {1.58f, 0.88f, 1.04f}, kIron);
  box(builder, {1.52f, 0.7f, 0.99f}, {1.54f, 0.78f, 1.01f}, kIron);
  // Boards are 0.04 thick at a pitch of 0.045, and odd layers start 0.02 further back, so the
  // edges stay visible.
  for (int i = 0; i < 4; ++i) {
    float y = 0.045f * static_cast<float>(i);
    bool odd = i % 2 == 1;
    box(builder, {2.15f, y, odd ? 1.57f : 1.55f}, {2.85f, y + 0.04f, 1.85f}, shade(0xC8955A, odd ? 0.97f : 0.92f));
  }
  barrel(builder, 0.4f, 1.7f, 0.13f, 0.3f, 0x3A2E26);
  builder.cylinder(0.85f, 1.72f, 0, 0.07f, 0.13f, 12, kRope, true);
  // The darker, narrower disc stands 0.005 above the coil and reads as its hollow middle.
  builder.cylinder(0.85f, 1.72f, 0.07f, 0.075f, 0.06f, 10, shade(kRope, 0.8f), true);
}

// ---- Warehouse ----

void buildWarehouse(MeshBuilder& builder, int level) {
  const uint32_t wall = 0xA4553A, roof = 0x5E4A3A;
  // Top of the walls. Bands, openings, roof and hoist are all placed from it, so they follow when
  // level 3 raises it.
  float body = level < 3 ? 1.2f : 1.45f;
  box(builder, {0.05f, 0, 0.05f}, {2.95f, 0.015f, 1.95f}, 0xB9A27E);
  box(builder, {0.95f, 0, 0.3f}, {2.05f, 0.08f, 1.5f}, kPlinth);
  builder.roofedBox({1.0f, 0.08f, 0.35f}, {2.0f, body, 1.45f}, wall);
  // Bands start at 0.4, 0.78 and 1.16; the next would be 1.54, so both wall heights get three.
  for (int i = 0;; ++i) {
    float c = 0.4f + 0.38f * static_cast<float>(i);
    if (c >= body) break;
    box(builder, {0.99f, c, 0.34f}, {2.01f, c + 0.03f, 1.46f}, shade(wall, 1.18f));
  }
  builder.gable({0.95f, body, 0.3f}, {2.05f, body + 0.62f, 1.5f}, roof, shade(wall, 1.05f), false, 0.08f);
  box(builder, {1.25f, 0.08f, 1.45f}, {1.75f, 0.52f, 1.5f}, kFenceWhite);
  box(builder, {1.29f, 0.08f, 1.47f}, {1.71f, 0.49f, 1.52f}, kDarkWood);
  box(builder, {1.49f, 0.08f, 1.52f}, {1.51f, 0.49f, 1.53f}, shade(kDarkWood, 0.7f));
  // Openings start at 0.62 and 1.04; the next, 1.46, fails for both wall heights, just above the
  // taller 1.45.
  for (int i = 0;; ++i) {
    float g = 0.62f + 0.42f * static_cast<float>(i);
    if (g >= body) break;
    box(builder, {1.34f, g, 1.45f}, {1.66f, g + 0.3f, 1.5f}, kFenceWhite);
    box(builder, {1.37f, g + 0.02f, 1.47f}, {1.63f, g + 0.28f, 1.52f}, kDarkWood);
  }
  window(builder, 1.12f, 0.66f, 1.45f, 0.13f, 0.2f, 'z');
  window(builder, 1.88f, 0.66f, 1.45f, 0.13f, 0.2f, 'z');
  box(builder, {1.46f, body + 0.3f, 1.3f}, {1.54f, body + 0.38f, 1.85f}, kDarkWood);
  box(builder, {1.46f, body + 0.18f, 1.47f}, {1.54f, body + 0.3f, 1.55f}, kDarkWood);
  // The rope ends at body - 0.35, which is 0.16, twice the crate's 0.08, above the height passed
  // for the crate.
  box(builder, {1.495f, body - 0.35f, 1.79f}, {1.505f, body + 0.3f, 1.81f}, kRope);
  crate(builder, 1.5f, 1.8f, 0.08f, 0xB78A55, body - 0.51f);
  box(builder, {1.2f, 0, 1.5f}, {1.8f, 0.07f, 1.85f}, kStone);
  for (float x : {0.55f, 0.69f, 0.83f}) builder.ball({x, 0.09f, 1.7f}, 0.08f, 0.09f, 0.07f, 0xD9C49A, 0);
  builder.ball({0.62f, 0.24f, 1.7f}, 0.08f, 0.08f, 0.07f, 0xD9C49A, 0);
  barrel(builder, 2.35f, 1.72f, 0.09f, 0.24f, kWood);
  barrel(builder, 2.57f, 1.66f, 0.08f, 0.22f, kWood);
  // Extensions add up: level 3 also gets this shed, and a level below 2 gets neither.
  if (level >= 2) {
    const uint32_t shed = 0xB08355;
    box(builder, {2.05f, 0, 0.45f}, {2.75f, 0.62f, 1.4f}, shed);
    for (int k = 0; k < 6; ++k) {
      float x = 2.06f + 0.12f * static_cast<float>(k);
      box(builder, {x, 0.02f, 1.4f}, {x + 0.02f, 0.6f, 1.42f}, shade(shed, 0.8f));
    }
    // One-sided, with corners ordered so the face looks up. The left extension slopes the other
    // way and therefore lists its corners in a different order.
    builder.quad({2.05f, 0.9f, 0.4f}, {2.05f, 0.9f, 1.45f}, {2.8f, 0.62f, 1.45f}, {2.8f, 0.62f, 0.4f}, roof);
    bigDoor(builder, 2.4f, 1.4f, 0.4f, 0.42f, kDarkWood);
  }
  if (level >= 3) {
    box(builder, {0.25f, 0, 0.5f}, {0.95f, 0.55f, 1.35f}, wall);
    builder.quad({0.95f, 0.85f, 0.45f}, {0.2f, 0.55f, 0.45f}, {0.2f, 0.55f, 1.4f}, {0.95f, 0.85f, 1.4f}, roof);
    window(builder, 0.6f, 0.2f, 1.35f, 0.18f, 0.18f, 'z');
    box(builder, {1.8f, 0.5f, 1.5f}, {1.86f, 0.6f, 1.56f}, 0xF2CF4A);
  }
}

// ---- Harbour ----

void buildHarbor(MeshBuilder& builder) {
  box(builder, {0.1f, -0.15f, 0.2f}, {2.9f, 0.08f, 2.9f}, kStone);
  // Slabs are 0.28 wide at a pitch of 0.31; the last ends at x 2.88, inside the quay's 2.9.
  for (int k = 0; k < 9; ++k) {
    float x = 0.12f + 0.31f * static_cast<float>(k);
    box(builder, {x, 0.08f, 2.72f}, {x + 0.28f, 0.12f, 2.9f}, shade(kStone, k % 2 == 0 ? 0.88f : 0.96f));
  }
  for (float x : {0.5f, 2.6f}) {
    builder.cylinder(x, 2.78f, 0.08f, 0.24f, 0.06f, 8, 0x3A3A3A, true);
    builder.cylinder(x, 2.78f, 0.24f, 0.28f, 0.08f, 8, 0x3A3A3A, true);
  }
  const uint32_t deck = 0xA67C52;
  box(builder, {1.1f, 0, 2.85f}, {1.9f, 0.1f, 4.35f}, deck);
  box(builder, {0.7f, 0, 4.3f}, {2.3f, 0.1f, 4.65f}, deck);
  for (int k = 0; k < 8; ++k) {
    float z = 2.95f + 0.17f * static_cast<float>(k);
    box(builder, {1.11f, 0.1f, z}, {1.89f, 0.11f, z + 0.02f}, shade(deck, 0.8f));
  }
  // Piles reach down to -0.7, well below the deck, and stand 0.1 above its top.
  for (float z : {3.0f, 3.45f, 3.9f, 4.35f}) {
    builder.cylinder(1.12f, z, -0.7f, 0.2f, 0.05f, 6, kDarkWood, true);
    builder.cylinder(1.88f, z, -0.7f, 0.2f, 0.05f, 6, kDarkWood, true);
  }
  builder.cylinder(0.75f, 4.6f, -0.7f, 0.2f, 0.05f, 6, kDarkWood, true);
  builder.cylinder(2.25f, 4.6f, -0.7f, 0.2f, 0.05f, 6, kDarkWood, true);
  builder.cylinder(2.2f, 4.55f, 0.1f, 0.75f, 0.025f, 6, kDarkWood, true);
  box(builder, {2.14f, 0.75f, 4.49f}, {2.26f, 0.9f, 4.61f}, 0xC8483E);
  builder.pyramid({2.12f, 0.9f, 4.47f}, {2.28f, 0.98f, 4.63f}, 0x3A3A3A);
  // The boat spans x 0.64 to 0.96, so it lies clear of the pier's side at 1.1.
  builder.ball({0.8f, -0.02f, 3.6f}, 0.16f, 0.08f, 0.42f, 0x8C5A3A, 0);
  box(builder, {0.68f, 0.03f, 3.5f}, {0.92f, 0.05f, 3.56f}, deck);
  box(builder, {0.25f, 0.08f, 0.35f}, {1.0f, 0.6f, 1.05f}, 0x8FA6A8);
  builder.quad({0.2f, 0.82f, 0.3f}, {1.05f, 0.82f, 0.3f}, {1.05f, 0.6f, 1.12f}, {0.2f, 0.6f, 1.12f}, 0x5E4A3A);
  door(builder, 0.62f, 1.05f, 0.2f, 0.34f, 0x3E6E9A);
  window(builder, 1.0f, 0.3f, 0.7f, 0.16f, 0.14f, 'x');
  box(builder, {1.1f, 0.08f, 1.1f}, {1.14f, 0.78f, 1.14f}, kDarkWood);
  box(builder, {1.1f, 0.74f, 1.1f}, {1.3f, 0.78f, 1.14f}, kDarkWood);
  builder.cone(1.26f, 1.12f, 0.6f, 0.73f, 0.06f, 0.02f, 8, kBrass);
  box(builder, {1.95f, 0.08f, 0.5f}, {2.65f, 0.5f, 1.1f}, 0xB08355);
  // The cable drum's axis runs along z.
  builder.push(translate(2.3f, 0.62f, 0.8f) * rotateX(1.5707964f));
  builder.cylinder(0, 0, -0.32f, -0.26f, 0.42f, 16, kDarkWood, false);
  builder.cylinder(0, 0, 0.26f, 0.32f, 0.42f, 16, kDarkWood, false);
  // Slats stand 45 degrees apart and run from -0.3 to 0.3, ending inside both end discs.
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * 0.7853982f, cx = 0.4f * std::cos(a), cz = 0.4f * std::sin(a);
    box(builder, {cx - 0.02f, -0.3f, cz - 0.02f}, {cx + 0.02f, 0.3f, cz + 0.02f}, kWood);
  }
  builder.pop();
  box(builder, {2.25f, 0.5f, 0.75f}, {2.35f, 1.35f, 0.85f}, kWood);
  box(builder, {2.25f, 1.28f, 0.75f}, {2.35f, 1.36f, 2.35f}, kWood);
  // The rope runs from the arm's underside, 1.28, to 0.62, twice 0.09 above the crate's 0.44.
  box(builder, {2.295f, 0.62f, 2.29f}, {2.305f, 1.28f, 2.31f}, kRope);
  crate(builder, 2.3f, 2.3f, 0.09f, kWood, 0.44f);
  box(builder, {0.325f, 0.08f, 2.1f}, {0.375f, 0.75f, 2.15f}, kDarkWood);
  box(builder, {0.975f, 0.08f, 2.1f}, {1.025f, 0.75f, 2.15f}, kDarkWood);
  box(builder, {0.35f, 0.72f, 2.1f}, {1.0f, 0.75f, 2.15f}, kDarkWood);
  const uint32_t net = 0x6B7A5A;
  for (int k = 0; k < 9; ++k) {
    float fk = static_cast<float>(k), x = 0.38f + 0.073f * fk;
    // The sine varies the lower ends between 0.3 and 0.34, so the net hangs unevenly.
    box(builder, {x, 0.3f + 0.04f * std::fabs(std::sin(0.4f * fk)), 2.118f}, {x + 0.005f, 0.71f, 2.122f}, net);
  }
  for (int j = 0; j < 6; ++j) {
    float y = 0.32f + 0.075f * static_cast<float>(j);
    box(builder, {0.38f, y, 2.118f}, {0.97f, y + 0.005f, 2.122f}, net);
  }
  for (float x : {1.6f, 1.84f}) {
    builder.cylinder(x, 2.25f, 0.08f, 0.3f, 0.1f, 8, 0xB09060, false);
    builder.cylinder(x, 2.25f, 0.3f, 0.32f, 0.11f, 8, kRope, false);
  }
  crate(builder, 2.55f, 2.25f, 0.09f, 0xB78A55, 0.08f);
}

}  // namespace render
