// Decorations, ways and the festival models.
//
//   buildDeco .......... tree, flower bed, bench, fountain, lantern, hedge,
//                        path, road, path remover, tar road
//   Festival ........... pavilion, lantern arch, statue, Christmas tree,
//                        snowman, light fence
#include <algorithm>
#include <cmath>

#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

void ball(MeshBuilder& builder, V3 centre, float r, uint32_t colour) { builder.ball(centre, r, r, r, colour, 0); }

// Colours are 0xRRGGBB. kSand is the ground of both path and unpath, so the two tiles match.
const uint32_t kLamp = 0xFFE08A, kIronBlack = 0x2E2E2E, kGold = 0xF2B33D, kSand = 0xD6C399;

// A grey slab shows through as the joints: stones are 0.27 long at a pitch of 0.31 in z, so the
// rows lie at 0.05 to 0.32, 0.36 to 0.63 and 0.67 to 0.94.
void cobbledRoad(MeshBuilder& builder) {
  box(builder, {0.02f, 0, 0.02f}, {0.98f, 0.02f, 0.98f}, 0x8E8A82);
  for (int i = 0; i < 3; ++i) {
    float z0 = 0.05f + 0.31f * static_cast<float>(i);
    float d = i == 1 ? 0.06f : 0;  // the middle row is laid offset, like real cobbles
    for (int j = 0; j < 3; ++j) {
      float x0 = j < 2 ? 0.05f + 0.31f * static_cast<float>(j) + d : 0.67f;
      float x1 = std::min(x0 + 0.27f, 0.96f);
      // The number 3 * i + j runs from 0 to 8, one for each stone, so a stone's tone hangs on its
      // place and not on what was built before it.
      uint32_t colour = shade(0xB0AB9F, 0.94f + 0.12f * modelHash(91, static_cast<uint32_t>(3 * i + j)));
      box(builder, {x0, 0.02f, z0}, {x1, 0.06f, z0 + 0.27f}, colour);
    }
  }
}

}  // namespace

// ---- Decorations and ways ----

void buildDeco(MeshBuilder& builder, core::Kind kind) {
  using enum core::Kind;
  // One-tile models stay within 0..1 in x and z. The builder keeps its sway until it is set again,
  // so the cases that set one put kSwayNone back before they leave; otherwise whatever is built
  // next would move too.
  switch (kind) {
    case tree:
      builder.sway = kSwayTree;
      // The trunk ends at 0.352 while the lower crown starts at 0.528 - 0.264 = 0.264, so its top
      // is hidden in the leaves.
      builder.cylinder(0.5f, 0.5f, 0, 0.352f, 0.055f, 6, kDarkWood, true);
      builder.ball({0.5f, 0.528f, 0.5f}, 0.286f, 0.264f, 0.286f, kLeaf, 0);
      builder.ball({0.61f, 0.682f, 0.445f}, 0.176f, 0.165f, 0.176f, shade(kLeaf, 1.0871344f), 0);
      builder.sway = kSwayNone;
      break;
    case flowerbed:
      box(builder, {0.12f, 0, 0.12f}, {0.88f, 0.07f, 0.88f}, kStone);
      // The soil is 0.05 narrower on each side and 0.01 higher than the stone, which leaves a
      // stone rim around it. At equal heights the two tops would fight for the same pixels.
      box(builder, {0.17f, 0, 0.17f}, {0.83f, 0.08f, 0.83f}, 0x86593A);
      flowers(builder, 0.2f, 0.2f, 0.8f, 0.8f, 51, 14);
      break;
    case bench:
      // Seat and back meet at y 0.15 and z 0.4. The back stands on the low z side, so the bench
      // faces +z.
      box(builder, {0.15f, 0.12f, 0.4f}, {0.85f, 0.15f, 0.6f}, kWood);
      box(builder, {0.15f, 0.15f, 0.36f}, {0.85f, 0.32f, 0.4f}, kWood);
      box(builder, {0.17f, 0, 0.4f}, {0.23f, 0.12f, 0.6f}, 0x3A3A3A);
      box(builder, {0.77f, 0, 0.4f}, {0.83f, 0.12f, 0.6f}, 0x3A3A3A);
      break;
    case fountain:
      // Centred on (1, 1) with radius 0.75, the basin reaches from 0.25 to 1.75 and so needs 2 × 2
      // tiles, unlike the other decorations here.
      builder.cylinder(1, 1, 0, 0.2f, 0.75f, 12, kStone, true);
      // The water starts inside the stone and ends at 0.212, just above the basin's top at 0.2, so
      // that the blue disc is seen and not the stone.
      builder.cylinder(1, 1, 0.19f, 0.212f, 0.68f, 16, 0x4FA0D8, true);
      builder.cylinder(1, 1, 0.19f, 0.6f, 0.09f, 8, kStone, true);
      builder.cylinder(1, 1, 0.6f, 0.68f, 0.3f, 10, kStone, true);
      builder.cylinder(1, 1, 0.64f, 0.695f, 0.26f, 12, 0x6FBAE8, true);
      // These two bands form the raised rim and go without a lid (false): one at 0.26 would cover
      // the water at 0.212. The inner radius 0.69 stays just outside the water's 0.68.
      builder.cylinder(1, 1, 0.2f, 0.26f, 0.75f, 12, shade(kStone, 1.06f), false);
      builder.cylinder(1, 1, 0.2f, 0.26f, 0.69f, 12, shade(kStone, 0.9f), false);
      builder.ball({1, 0.78f, 1}, 0.06f, 0.1f, 0.06f, kStone, 0);
      break;
    case lantern:
      builder.cylinder(0.5f, 0.5f, 0, 0.06f, 0.09f, 8, kIronBlack, true);
      builder.cylinder(0.5f, 0.5f, 0.06f, 0.75f, 0.025f, 6, kIronBlack, true);
      box(builder, {0.42f, 0.75f, 0.42f}, {0.58f, 0.92f, 0.58f}, kLamp);
      builder.pyramid({0.4f, 0.92f, 0.4f}, {0.6f, 1.0f, 0.6f}, kIronBlack);
      break;
    case hedge:
      builder.sway = kSwayHedge;
      box(builder, {0.08f, 0, 0.25f}, {0.92f, 0.32f, 0.75f}, kDarkGreen);
      // The centres lie on the box's top at 0.32, so only the upper halves show, as low bulges up
      // to 0.38.
      builder.ball({0.3f, 0.32f, 0.5f}, 0.2f, 0.06f, 0.24f, shade(kDarkGreen, 1.1f), 0);
      builder.ball({0.7f, 0.32f, 0.5f}, 0.2f, 0.06f, 0.24f, shade(kDarkGreen, 1.05f), 0);
      builder.sway = kSwayNone;
      break;
    case path: {
      box(builder, {0.02f, 0, 0.02f}, {0.98f, 0.03f, 0.98f}, kSand);
      // The pebbles have fixed places, so one path tile looks like the next. Their centres lie on
      // the sand's top at 0.03, which sinks them by half.
      const float xs[6] = {0.15f, 0.29f, 0.43f, 0.57f, 0.71f, 0.85f};
      const float zs[6] = {0.7004899f, 0.62708175f, 0.72585946f, 0.35531244f, 0.7927398f, 0.6817945f};
      for (int i = 0; i < 6; ++i) builder.ball({xs[i], 0.03f, zs[i]}, 0.05f, 0.015f, 0.04f, 0xBFAE88, 0);
      break;
    }
    case road: cobbledRoad(builder); break;
    case unpath:
      box(builder, {0.02f, 0, 0.02f}, {0.98f, 0.03f, 0.98f}, kSand);
      // A spade lying along z on the path's own sand: grip, shaft and blade meet at z 0.2 and
      // 0.62.
      box(builder, {0.47f, 0.03f, 0.2f}, {0.53f, 0.09f, 0.62f}, kWood);
      box(builder, {0.38f, 0.03f, 0.62f}, {0.62f, 0.07f, 0.86f}, kIron);
      box(builder, {0.4f, 0.03f, 0.14f}, {0.6f, 0.09f, 0.2f}, kDarkWood);
      break;
    case tarroad:
      box(builder, {0.02f, 0, 0.02f}, {0.98f, 0.04f, 0.98f}, 0x44464C);
      // Edge lines and dashes start on the tar's top at 0.04 and rise 0.005 and 0.008 above it,
      // enough to stay visible. They run along x, so the road does too.
      box(builder, {0.02f, 0.04f, 0.02f}, {0.98f, 0.045f, 0.08f}, 0x5A5C62);
      box(builder, {0.02f, 0.04f, 0.92f}, {0.98f, 0.045f, 0.98f}, 0x5A5C62);
      box(builder, {0.12f, 0.04f, 0.47f}, {0.42f, 0.048f, 0.53f}, 0xEDE6D2);
      box(builder, {0.58f, 0.04f, 0.47f}, {0.88f, 0.048f, 0.53f}, 0xEDE6D2);
      break;
    default: break;  // not a decoration: nothing
  }
}

// ---- Festival ----

void buildPavilion(MeshBuilder& builder) {
  box(builder, {0.1f, 0, 0.1f}, {1.9f, 0.015f, 1.9f}, 0xE6DCC8);
  builder.cylinder(1, 1, 0, 0.08f, 0.82f, 8, 0xD8CFBE, true);
  for (int k = 0; k < 8; ++k) {
    // Starting half a step round (22.5 of 45 degrees) puts gaps, not pillars, on the x and z axes,
    // so the front is open. The first pillar stands at about (1.67, 1.28).
    float a = (22.5f + 45.0f * static_cast<float>(k)) * 0.017453292f;
    builder.cylinder(1 + 0.72f * std::cos(a), 1 + 0.72f * std::sin(a), 0.08f, 0.78f, 0.04f, 6, kCream, true);
  }
  // The ring sits on the pillar tops at 0.78. Its radius 0.86 covers the pillars' outer edge at
  // 0.72 + 0.04 = 0.76, and the roof reaches 0.06 further.
  builder.cylinder(1, 1, 0.78f, 0.84f, 0.86f, 8, kCream, true);
  builder.cone(1, 1, 0.84f, 1.32f, 0.92f, 0, 8, 0x3F7FBF);
  ball(builder, {1, 1.36f, 1}, 0.06f, kGold);
  box(builder, {0.6f, 0.08f, 0.85f}, {0.9f, 0.2f, 1.15f}, kWood);
  box(builder, {1.1f, 0.08f, 0.85f}, {1.4f, 0.2f, 1.15f}, kWood);
}

void buildLanternArch(MeshBuilder& builder) {
  const uint32_t wood = 0x6B4A2E;
  // Half an ellipse for t from 0 to 1: it starts at (0.12, 0.9), the middle of the left post's
  // top, peaks at (0.5, 1.12) and ends at (0.88, 0.9) on the right post. Move the posts and these
  // numbers together.
  auto at = [](float t) -> std::pair<float, float> {
    return {0.5f - 0.38f * std::cos(3.14159f * t), 0.9f + 0.22f * std::sin(3.14159f * t)};
  };
  box(builder, {0.05f, 0, 0.3f}, {0.95f, 0.015f, 0.7f}, 0xE6DCC8);
  box(builder, {0.08f, 0, 0.46f}, {0.16f, 0.9f, 0.54f}, wood);
  box(builder, {0.84f, 0, 0.46f}, {0.92f, 0.9f, 0.54f}, wood);
  for (int i = 1; i <= 9; ++i) {
    auto [ax, ay] = at(static_cast<float>(i - 1) / 9);
    auto [bx, by] = at(static_cast<float>(i) / 9);
    // Each piece is the upright box around one stretch of the curve, widened so that neighbours
    // overlap. min and max are needed since y falls in the second half; in the fifth piece both
    // ends are equally high and the margins alone give it its 0.05 of height.
    box(builder, {std::min(ax, bx) - 0.02f, std::min(ay, by) - 0.02f, 0.47f},
        {std::max(ax, bx) + 0.02f, std::max(ay, by) + 0.03f, 0.53f}, wood);
  }
  const uint32_t colours[5] = {kGold, 0xE8505B, 0x6F8FE0, 0x5FA544, 0xF29A4A};
  for (int j = 0; j < 5; ++j) {
    // t takes 0.1, 0.3, 0.5, 0.7 and 0.9, so the middle lantern hangs from the peak at 1.12 with
    // its centre at 1.00. The cord's lower end lies inside the lantern, whose top is at c + 0.06.
    auto [x, y] = at(0.1f + 0.2f * static_cast<float>(j));
    float c = y - 0.12f;
    box(builder, {x - 0.003f, c + 0.04f, 0.497f}, {x + 0.003f, c + 0.12f, 0.503f}, 0x3A3A3A);
    builder.ball({x, c, 0.5f}, 0.045f, 0.06f, 0.045f, colours[j], 0);
  }
}

void buildStatue(MeshBuilder& builder) {
  const uint32_t bronze = 0x8A6A3A;
  box(builder, {0.1f, 0, 0.1f}, {0.9f, 0.015f, 0.9f}, 0xE6DCC8);
  box(builder, {0.25f, 0, 0.25f}, {0.75f, 0.28f, 0.75f}, 0xB8B2A4);
  box(builder, {0.22f, 0.28f, 0.22f}, {0.78f, 0.32f, 0.78f}, 0xA8A294);
  box(builder, {0.42f, 0.32f, 0.45f}, {0.58f, 0.62f, 0.55f}, bronze);
  // The head starts at 0.61, a little inside the body's top at 0.62, so no gap shows.
  builder.ball({0.5f, 0.69f, 0.5f}, 0.07f, 0.08f, 0.07f, bronze, 0);
  box(builder, {0.57f, 0.55f, 0.47f}, {0.62f, 0.8f, 0.53f}, bronze);
  ball(builder, {0.6f, 0.84f, 0.5f}, 0.05f, kGold);
  box(builder, {0.38f, 0.5f, 0.47f}, {0.43f, 0.6f, 0.53f}, bronze);
}

void buildXmasTree(MeshBuilder& builder) {
  builder.cylinder(0.5f, 0.5f, 0, 0.14f, 0.13f, 10, 0xA8462E, true);
  builder.cylinder(0.5f, 0.5f, 0.14f, 0.2f, 0.035f, 6, kDarkWood, true);
  builder.sway = kSwayXmasTree;
  // Each tier starts below the tip of the one before (0.48 under 0.62, 0.74 under 0.9), which
  // hides the tips. Only the three tiers are built with the tree's sway.
  builder.cone(0.5f, 0.5f, 0.2f, 0.62f, 0.38f, 0.02f, 10, kDarkGreen);
  builder.cone(0.5f, 0.5f, 0.48f, 0.9f, 0.3f, 0.02f, 10, shade(kDarkGreen, 1.08f));
  builder.cone(0.5f, 0.5f, 0.74f, 1.18f, 0.2f, 0.02f, 10, shade(kDarkGreen, 1.08f));
  builder.sway = kSwayNone;
  const uint32_t baubles[6] = {0xD8473B, kGold, 0x3F72B8, 0xE8E2D6, 0xD8473B, kGold};
  for (int i = 0; i < 12; ++i) {
    // 2.39996 radians is the golden angle, about 137.5 degrees, so baubles that follow one another
    // do not line up above each other.
    float theta = 2.39996f * static_cast<float>(i);
    int n = i % 6;
    float y = 0.3f + 0.13f * static_cast<float>(n);
    // The radius shrinks with height to follow the tree's outline: 0.327 at y 0.3 and about 0.11
    // at y 0.95.
    float rho = 0.36f - 0.33f * (y - 0.2f);
    V3 centre{0.5f + rho * std::cos(theta), y, 0.5f + rho * std::sin(theta)};
    if (i % 2 == 0)
      ball(builder, centre, 0.022f, 0xFFF2B0);
    else
      ball(builder, centre, 0.035f, baubles[n]);
  }
  // The star is modelled around its own centre. Its lowest point is 1.24 - 0.07 = 1.17, just under
  // the tree's tip at 1.18.
  builder.push(translate(0.5f, 1.24f, 0.5f));
  box(builder, {-0.07f, -0.02f, -0.012f}, {0.07f, 0.02f, 0.012f}, 0xF2C84B);
  box(builder, {-0.02f, -0.07f, -0.012f}, {0.02f, 0.07f, 0.012f}, 0xF2C84B);
  builder.ball({0, 0, 0}, 0.04f, 0.04f, 0.03f, kLamp, 0);
  builder.pop();
  const float presentX[3] = {0.22f, 0.42f, 0.62f};
  const uint32_t presents[3] = {0xD8473B, kGold, 0x3F72B8};
  for (int i = 0; i < 3; ++i) box(builder, {presentX[i], 0, 0.78f}, {presentX[i] + 0.14f, 0.11f, 0.9f}, presents[i]);
}

void buildSnowman(MeshBuilder& builder) {
  const uint32_t snow = 0xF4F6F8, coal = 0x2A2A2A, scarf = 0xD8473B;
  // The three balls overlap by 0.02 so that they look pressed together: 0 to 0.34, 0.32 to 0.58
  // and 0.56 to 0.76.
  builder.ball({0.5f, 0.17f, 0.5f}, 0.19f, 0.17f, 0.19f, snow, 0);
  builder.ball({0.5f, 0.45f, 0.5f}, 0.14f, 0.13f, 0.14f, snow, 0);
  ball(builder, {0.5f, 0.66f, 0.5f}, 0.1f, snow);
  // The belly curves back to about z 0.618 at the outer two buttons; with radius 0.014 around z
  // 0.63 they still touch it.
  for (float y : {0.38f, 0.45f, 0.52f}) ball(builder, {0.5f, y, 0.63f}, 0.014f, coal);
  builder.push(translate(0.5f, 0.66f, 0.6f) * rotateX(1.5707964f));  // the carrot points +z
  builder.cone(0, 0, 0, 0.1f, 0.022f, 0.004f, 6, 0xEE7A2A);
  builder.pop();
  ball(builder, {0.465f, 0.7f, 0.59f}, 0.012f, coal);
  ball(builder, {0.535f, 0.7f, 0.59f}, 0.012f, coal);
  // The brim starts at 0.74, below the head's top at 0.76, so the hat sits on the head without a
  // gap.
  builder.cylinder(0.5f, 0.5f, 0.74f, 0.76f, 0.11f, 10, coal, true);
  builder.cylinder(0.5f, 0.5f, 0.76f, 0.88f, 0.07f, 10, coal, true);
  builder.cylinder(0.5f, 0.5f, 0.55f, 0.59f, 0.12f, 10, scarf, true);
  box(builder, {0.6f, 0.4f, 0.55f}, {0.64f, 0.58f, 0.59f}, scarf);
  box(builder, {0.66f, 0.3f, 0.48f}, {0.68f, 0.48f, 0.5f}, kDarkWood);
  box(builder, {0.63f, 0.2f, 0.46f}, {0.71f, 0.3f, 0.54f}, kLamp);
  builder.pyramid({0.62f, 0.3f, 0.45f}, {0.72f, 0.35f, 0.55f}, kIronBlack);
}

void buildLightFence(MeshBuilder& builder) {
  box(builder, {0.065f, 0, 0.46f}, {0.135f, 0.42f, 0.54f}, kWood);
  box(builder, {0.865f, 0, 0.46f}, {0.935f, 0.42f, 0.54f}, kWood);
  box(builder, {0.08f, 0.14f, 0.48f}, {0.92f, 0.18f, 0.52f}, kWood);
  box(builder, {0.08f, 0.3f, 0.48f}, {0.92f, 0.34f, 0.52f}, kWood);
  const uint32_t bulbs[4] = {0xE8505B, kGold, 0x5FA544, 0x6F8FE0};
  for (int k = 0; k < 9; ++k) {
    float x = 0.1f + 0.1f * static_cast<float>(k);
    // Each bulb brings its own 0.1 of cable, and the nine pieces join into one from x 0.05 to
    // 0.95. The bulb's top at 0.438 reaches into the cable, which starts at 0.436.
    box(builder, {x - 0.05f, 0.436f, 0.497f}, {x + 0.05f, 0.444f, 0.503f}, kIronBlack);
    builder.ball({x, 0.41f, 0.5f}, 0.022f, 0.028f, 0.022f, bulbs[k % 4], 0);
  }
}

}  // namespace render
