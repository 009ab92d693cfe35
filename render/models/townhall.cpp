// The village centre and its trading buildings.
//
//   Market ............. stall (a part of its own), notice board
//   Town hall .......... arcade, half-timbered hall, dormers, cupola, stair
//   Shops .............. outfitter, swap shop
#include <cmath>

#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// A market stall whose counter starts at x, under an awning of `colour`.
void stall(MeshBuilder& builder, float x, uint32_t colour) {
  box(builder, {x, 0, 0.25f}, {x + 0.7f, 0.25f, 0.6f}, kWood);
  // The awning slopes from 0.66 at z 0.2 down by 0.12 over 0.5: a post 0.6
  // high would pierce it at the front, so each post ends just under it.
  auto under = [](float z) { return 0.66f - 0.12f * (z - 0.2f) / 0.5f - 0.004f; };
  // The height is taken at a post's far edge, pz + 0.04, where the awning is lowest over it. The
  // back posts are held to 0.6, while the front ones stop at 0.66 - 0.0936 - 0.004 = 0.5624.
  for (float px : {x + 0.01f, x + 0.65f})
    for (float pz : {0.26f, 0.55f}) box(builder, {px, 0, pz}, {px + 0.04f, std::fmin(0.6f, under(pz + 0.04f)), pz + 0.04f}, kDarkWood);
  awning(builder, x - 0.05f, x + 0.75f, 0.2f, 0.66f, 0.5f, colour);
  // With its centre at 0.29 and a radius of 0.05, each ball dips 0.01 into the counter top at 0.25
  // instead of floating.
  builder.ball({x + 0.15f, 0.29f, 0.42f}, 0.06f, 0.05f, 0.06f, 0xE88A3A, 0);
  builder.ball({x + 0.33f, 0.29f, 0.42f}, 0.06f, 0.05f, 0.06f, 0xD94A3A, 0);
  builder.ball({x + 0.52f, 0.29f, 0.42f}, 0.06f, 0.05f, 0.06f, 0x9BC24A, 0);
}

}  // namespace

// ---- Market ----

void buildMarket(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD8C8A5);
  stall(builder, 0.2f, 0xD8473B);
  stall(builder, 1.1f, 0x3F72B8);
  box(builder, {0.5f, 0, 1.3f}, {0.56f, 0.75f, 1.36f}, kDarkWood);
  box(builder, {1.44f, 0, 1.3f}, {1.5f, 0.75f, 1.36f}, kDarkWood);
  builder.roofedBox({0.5f, 0.3f, 1.32f}, {1.5f, 0.75f, 1.36f}, kWood);
  builder.gable({0.45f, 0.75f, 1.22f}, {1.55f, 0.88f, 1.46f}, kRoofRed, kWood, true, 0.03f);
  const float noteX[3] = {0.6f, 0.88f, 1.16f};
  const uint32_t lower[3] = {kCream, 0xF6E9A8, 0xF4D2D2}, upper[3] = {kCream, 0xDCEBF6, 0xF6E9A8};
  // Two rows of three notes lie on the board's front face at z 1.36; both colour tables are
  // indexed by column.
  for (int i = 0; i < 3; ++i) {
    box(builder, {noteX[i], 0.38f, 1.36f}, {noteX[i] + 0.2f, 0.52f, 1.37f}, lower[i]);
    box(builder, {noteX[i], 0.56f, 1.36f}, {noteX[i] + 0.2f, 0.7f, 1.37f}, upper[i]);
  }
  crate(builder, 1.75f, 1.7f, 0.08f, kWood, 0);
  barrel(builder, 0.25f, 1.7f, 0.08f, 0.2f, kWood);
}

// ---- Town hall ----

void buildTownHall(MeshBuilder& builder) {
  const uint32_t ground = 0xCDBE9F, timber = 0x4A3424, plaster = 0xF3EBDD, roof = 0xB5452F;
  box(builder, {0.05f, 0, 0.05f}, {2.95f, 0.015f, 2.95f}, ground);
  for (int k = 0; k < 6; ++k) {
    float x = 0.4f + 0.37f * static_cast<float>(k);
    box(builder, {x, 0.015f, 2.3f}, {x + 0.32f, 0.03f, 2.9f}, shade(ground, k % 2 == 0 ? 0.94f : 0.99f));
  }
  box(builder, {0.4f, 0, 0.45f}, {2.6f, 0.08f, 2.25f}, kStone);
  box(builder, {0.45f, 0.08f, 0.5f}, {2.55f, 0.62f, 0.75f}, shade(kStone, 1.05f));
  // The ground floor has a wall at the back and posts elsewhere. The post caps end at 0.62, the
  // underside of the upper floor, so the two heights belong together.
  for (int k = 0; k < 5; ++k) {
    float x = 0.5f + 0.5f * static_cast<float>(k);
    box(builder, {x - 0.05f, 0.08f, 2.12f}, {x + 0.05f, 0.62f, 2.22f}, timber);
    box(builder, {x - 0.09f, 0.54f, 2.1f}, {x + 0.09f, 0.62f, 2.24f}, timber);
  }
  for (float z0 : {0.95f, 1.5f}) {
    box(builder, {0.43f, 0.08f, z0}, {0.53f, 0.62f, z0 + 0.1f}, timber);
    box(builder, {2.47f, 0.08f, z0}, {2.57f, 0.62f, z0 + 0.1f}, timber);
  }
  box(builder, {0.7f, 0.08f, 1.6f}, {1.3f, 0.2f, 1.75f}, kWood);
  barrel(builder, 2.1f, 1.2f, 0.09f, 0.24f, kWood);
  barrel(builder, 1.9f, 1.05f, 0.08f, 0.22f, kWood);
  builder.roofedBox({0.4f, 0.62f, 0.45f}, {2.6f, 1.18f, 2.25f}, plaster);
  box(builder, {0.38f, 0.6f, 0.43f}, {2.62f, 0.66f, 2.27f}, timber);
  builder.roofedBox({0.38f, 1.14f, 0.43f}, {2.62f, 1.18f, 2.27f}, timber);
  // Studs 0.36 apart divide the front into six bays and lie symmetrically about x = 1.5, from
  // 0.395 to 2.605.
  for (int k = 0; k < 7; ++k) {
    float x = 0.395f + 0.36f * static_cast<float>(k);
    box(builder, {x, 0.62f, 2.25f}, {x + 0.05f, 1.18f, 2.28f}, timber);
  }
  // Each pair holds the x of a brace's foot and head. They fill the first, third, fourth and sixth
  // bays; the second and fifth stay free for the windows at 0.96 and 2.04. At z 2.285 the braces
  // clear the studs' front at 2.28.
  const float braces[4][2] = {{0.42f, 0.73f}, {1.14f, 1.45f}, {1.5f, 1.81f}, {2.22f, 2.53f}};
  for (const auto& b : braces)
    builder.quad({b[0], 0.66f, 2.285f}, {b[0] + 0.05f, 0.66f, 2.285f}, {b[1] + 0.05f, 1.14f, 2.285f}, {b[1], 1.14f, 2.285f}, timber);
  const uint32_t shutter = 0x3E6E9A;
  window(builder, 0.96f, 0.74f, 2.25f, 0.2f, 0.26f, 'z');
  // The shutters start where the window frame ends: 0.96 ± (0.1 + 0.02) gives 0.84 and 1.08.
  box(builder, {0.76f, 0.72f, 2.26f}, {0.84f, 1.02f, 2.29f}, shutter);
  box(builder, {1.08f, 0.72f, 2.26f}, {1.16f, 1.02f, 2.29f}, shutter);
  window(builder, 2.04f, 0.74f, 2.25f, 0.2f, 0.26f, 'z');
  box(builder, {1.84f, 0.72f, 2.26f}, {1.92f, 1.02f, 2.29f}, shutter);
  box(builder, {2.16f, 0.72f, 2.26f}, {2.24f, 1.02f, 2.29f}, shutter);
  window(builder, 2.6f, 0.74f, 0.9f, 0.22f, 0.24f, 'x');
  window(builder, 2.6f, 0.74f, 1.65f, 0.22f, 0.24f, 'x');
  builder.gable({0.32f, 1.18f, 0.38f}, {2.68f, 2.13f, 2.32f}, roof, plaster, true, 0.08f);
  // Two equal dormers stand 1.1 apart. Their ridge runs along z, across the main one, so the gable
  // end with the window looks out to the front.
  for (float dx : {0.0f, 1.1f}) {
    builder.roofedBox({0.79f + dx, 1.33f, 1.85f}, {1.11f + dx, 1.6f, 2.1f}, plaster);
    builder.gable({0.76f + dx, 1.6f, 1.82f}, {1.14f + dx, 1.78f, 2.12f}, roof, plaster, false, 0.08f);
    window(builder, 0.95f + dx, 1.38f, 2.1f, 0.14f, 0.16f, 'z');
  }
  // The drum starts at 2.03, below the ridge at 2.13, so no gap shows where the roof falls away
  // beside it.
  builder.cylinder(1.5f, 1.35f, 2.03f, 2.25f, 0.2f, 8, plaster, true);
  for (int i = 0; i < 8; ++i) {
    // The step is an eighth of a turn. The posts stand on radius 0.17, inside the drum's 0.2, and
    // leave the brass cone visible between them.
    float a = static_cast<float>(i) * 0.7853982f;
    float x = 1.5f + 0.17f * std::cos(a), z = 1.35f + 0.17f * std::sin(a);
    box(builder, {x - 0.02f, 2.25f, z - 0.02f}, {x + 0.02f, 2.51f, z + 0.02f}, timber);
  }
  builder.cone(1.5f, 1.35f, 2.29f, 2.43f, 0.09f, 0.03f, 8, kBrass);
  builder.cone(1.5f, 1.35f, 2.51f, 2.98f, 0.23f, 0, 8, 0x50585E);
  box(builder, {1.49f, 2.98f, 1.34f}, {1.51f, 3.13f, 1.36f}, kBrass);
  builder.ball({1.5f, 3.13f, 1.35f}, 0.1f, 0.035f, 0.015f, kBrass, 0);
  // The same triangle is given twice with opposite corner order, so that it has a face to either
  // side.
  builder.tri({1.4f, 3.13f, 1.35f}, {1.33f, 3.19f, 1.35f}, {1.33f, 3.07f, 1.35f}, kBrass);
  builder.tri({1.4f, 3.13f, 1.35f}, {1.33f, 3.07f, 1.35f}, {1.33f, 3.19f, 1.35f}, kBrass);
  for (int k = 0; k < 6; ++k) {
    // Each step is a block from the ground up: step 0 is 0.1 high and step 5 reaches 0.6, the
    // landing's underside. A step is 0.15 deep but advances 0.13, so neighbours overlap by 0.02.
    float fk = static_cast<float>(k);
    box(builder, {2.6f, 0, 1.1f + 0.13f * fk}, {2.88f, 0.1f * (fk + 1), 1.25f + 0.13f * fk}, kStone);
  }
  box(builder, {2.6f, 0.6f, 1.8f}, {2.88f, 0.64f, 2.1f}, kStone);
  box(builder, {2.59f, 0.64f, 1.86f}, {2.62f, 1.04f, 2.04f}, 0x5A3B24);
  builder.cylinder(0.25f, 2.7f, 0, 1.55f, 0.022f, 6, kCream, true);
  box(builder, {0.27f, 1.28f, 2.695f}, {0.62f, 1.48f, 2.705f}, 0x3E6E9A);
  // The stripe stands 0.001 proud of the flag on both sides, or the two would share a plane.
  box(builder, {0.27f, 1.36f, 2.694f}, {0.62f, 1.4f, 2.706f}, 0xF2CF4A);
  box(builder, {2.1f, 0, 2.45f}, {2.7f, 0.2f, 2.75f}, kStone);
  box(builder, {2.14f, 0.18f, 2.49f}, {2.66f, 0.19f, 2.71f}, 0x5D9CC8);
  box(builder, {2.37f, 0.2f, 2.55f}, {2.43f, 0.45f, 2.61f}, kPlinth);
}

// ---- Shops ----

void buildOutfitter(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD9CBAE);
  house(builder, 0.3f, 0.3f, 1.6f, 1.2f, 0.62f, 0xF1E4CC, 0x3F72B8, 0.42f, true);
  door(builder, 0.75f, 1.2f, 0.22f, 0.36f, 0x8C5A3C);
  window(builder, 1.25f, 0.2f, 1.2f, 0.3f, 0.24f, 'z');
  // From 0.6 at the wall the awning falls to 0.48 at z 1.5, which keeps it above the door lintel's
  // top at 0.415 and the window frame's at 0.46.
  awning(builder, 0.35f, 1.55f, 1.2f, 0.6f, 0.3f, 0x3F72B8);
  box(builder, {1.15f, 0, 1.6f}, {1.18f, 0.42f, 1.63f}, kIron);
  box(builder, {1.72f, 0, 1.6f}, {1.75f, 0.42f, 1.63f}, kIron);
  box(builder, {1.15f, 0.4f, 1.6f}, {1.75f, 0.43f, 1.63f}, kIron);
  const float garmentX[3] = {1.25f, 1.42f, 1.59f};
  const uint32_t garments[3] = {0x4FA34A, 0x3F72B8, 0x8E5BB8};
  for (int i = 0; i < 3; ++i) box(builder, {garmentX[i], 0.2f, 1.58f}, {garmentX[i] + 0.12f, 0.39f, 1.65f}, garments[i]);
  builder.cylinder(0.45f, 1.62f, 0, 0.03f, 0.1f, 8, kDarkWood, true);
  builder.cylinder(0.45f, 1.62f, 0.03f, 0.25f, 0.015f, 6, kDarkWood, true);
  builder.cone(0.45f, 1.62f, 0.25f, 0.48f, 0.11f, 0.08f, 8, 0xF2B33D);
  // The ball's underside, 0.53 - 0.05 = 0.48, rests on the top of the cone.
  builder.ball({0.45f, 0.53f, 1.62f}, 0.05f, 0.05f, 0.05f, 0xE8D6B8, 0);
}

void buildSwapShop(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC8B48E);
  house(builder, 0.3f, 0.3f, 1.55f, 1.15f, 0.6f, 0x9C7A52, 0x5E7A3A, 0.44f, true);
  box(builder, {0.55f, 0.62f, 1.16f}, {0.8f, 0.78f, 1.18f}, 0x6E5A3A);
  box(builder, {1.15f, 0.7f, 1.16f}, {1.35f, 0.82f, 1.18f}, 0xB5603A);
  door(builder, 0.45f, 1.15f, 0.22f, 0.36f, kDarkWood);
  box(builder, {0.85f, 0, 1.2f}, {1.65f, 0.32f, 1.5f}, kWood);
  box(builder, {0.82f, 0.32f, 1.17f}, {1.68f, 0.35f, 1.53f}, kDarkWood);
  box(builder, {1.24f, 0.35f, 1.33f}, {1.26f, 0.6f, 1.35f}, kIron);
  box(builder, {1.08f, 0.58f, 1.33f}, {1.42f, 0.6f, 1.35f}, kIron);
  builder.cylinder(1.1f, 1.34f, 0.46f, 0.48f, 0.06f, 8, 0xD8A838, true);
  builder.cylinder(1.4f, 1.34f, 0.5f, 0.52f, 0.06f, 8, 0xD8A838, true);
  box(builder, {1.62f, 0, 0.95f}, {1.66f, 1.05f, 0.99f}, kDarkWood);
  box(builder, {1.4f, 0.8f, 0.97f}, {1.66f, 0.82f, 0.99f}, kDarkWood);
  builder.cylinder(1.47f, 0.98f, 0.55f, 0.58f, 0.13f, 12, 0xF2B33D, true);
  box(builder, {0.25f, 0, 1.55f}, {0.42f, 0.17f, 1.72f}, kWood);
  box(builder, {0.45f, 0, 1.55f}, {0.62f, 0.17f, 1.72f}, kWood);
  // The third box starts at 0.17, the top of the two below, and bridges the 0.03 gap between them.
  box(builder, {0.32f, 0.17f, 1.58f}, {0.48f, 0.31f, 1.72f}, 0x8C6A42);
  barrel(builder, 1.78f, 1.72f, 0.1f, 0.26f, 0x9A6A2A);
  barrel(builder, 1.78f, 0.45f, 0.09f, 0.22f, 0x7A5A2A);
}

}  // namespace render
