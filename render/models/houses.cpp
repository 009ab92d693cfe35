// Houses by level and look: the cottage, townhouse and villa. The look (0..7,
// hashed from the building's id by the renderer) picks colours from the
// tables and switches details by its low bits; the level grows the house.
//
//   Look tables ........ walls, roofs, thatches, doors, vwalls, vroofs
//   Cottage, Townhouse, Villa
#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// ---- Look tables ----

namespace houseLook {
constexpr uint32_t walls[7] = {0xF1E3C6, 0xF3D9A4, 0xEBCDB6, 0xDDE2E2, 0xF4F0E6, 0xD3DDBA, 0xE8C796};
constexpr uint32_t roofs[6] = {0xC4553B, 0x8C5A3C, 0x4F6F96, 0x6B6E72, 0x5E8C4A, 0xB8743A};
constexpr uint32_t thatches[4] = {0xD2AE5E, 0xB98A45, 0xE3C985, 0x9C7B52};
constexpr uint32_t doors[5] = {0x7A4E2C, 0x3E6E9A, 0x5E8C4A, 0xA83A2E, 0x4A3A2A};
constexpr uint32_t vwalls[5] = {0xF4F0E6, 0xF1E3C6, 0xF3D9A4, 0xEBCDB6, 0xDDE2E2};
constexpr uint32_t vroofs[4] = {0xC4553B, 0x6B6E72, 0x4F6F96, 0x8C5A3C};
}  // namespace houseLook

// Houses are made for levels 1 to 3, which is all the renderer passes. A
// level outside is taken as the nearest of them, as the warehouse does:
// the townhouse would otherwise stack storeys without end and the flower
// counts overflow.
int houseLevel(int level) { return level < 1 ? 1 : level > 3 ? 3 : level; }

// A seat, a back and two legs; (x0, z0) the seat's back-left corner.
void bench(MeshBuilder& builder, float x0, float z0) {
  box(builder, {x0, 0.1f, z0}, {x0 + 0.36f, 0.13f, z0 + 0.1f}, kWood);
  box(builder, {x0, 0.13f, z0 - 0.01f}, {x0 + 0.36f, 0.25f, z0 + 0.01f}, kWood);
  box(builder, {x0 + 0.015f, 0, z0 + 0.01f}, {x0 + 0.045f, 0.1f, z0 + 0.09f}, kDarkWood);
  box(builder, {x0 + 0.315f, 0, z0 + 0.01f}, {x0 + 0.345f, 0.1f, z0 + 0.09f}, kDarkWood);
}

// A round garden tree: trunk, crown and a smaller top crown (sway 110).
void gardenTree(MeshBuilder& builder, float x, float z, float trunk, float trunkRadius, V3 crown, V3 crownRadii,
                uint32_t crownColour, V3 top, V3 topRadii, uint32_t topColour) {
  builder.sway = kSwayTree;
  builder.cylinder(x, z, 0, trunk, trunkRadius, 6, kDarkWood, true);
  builder.ball(crown, crownRadii.x, crownRadii.y, crownRadii.z, crownColour, 0);
  builder.ball(top, topRadii.x, topRadii.y, topRadii.z, topColour, 0);
  builder.sway = kSwayNone;
}

void bush(MeshBuilder& builder, V3 centre, float rx, float ry) {
  builder.sway = kSwayBush;
  builder.ball(centre, rx, ry, rx, kDarkGreen, 0);
  builder.sway = kSwayNone;
}

}  // namespace

// ---- Cottage ----

void cottage(MeshBuilder& builder, int level, int look) {
  level = houseLevel(level);
  using namespace houseLook;
  unsigned x = static_cast<unsigned>(look);
  uint32_t wall = walls[x % 7], tiles = roofs[(5 * x + 1) % 6], thatch = thatches[(1 - x) & 3];
  uint32_t doorColour = doors[(3 * x + 2) % 5];
  box(builder, {0.05f, 0, 0.05f}, {1.95f, 0.015f, 1.95f}, 0x7DA953);
  box(builder, {0.85f, 0, 1.35f}, {1.15f, 0.025f, 2.0f}, 0xD9C7A0);
  uint32_t bodyWall = wall;
  if (level < 3) {
    house(builder, 0.4f, 0.45f, 1.6f, 1.35f, 0.5f, wall, level == 2 ? tiles : thatch, 0.45f, true);
  } else {
    bodyWall = shade(wall, 1.03f);
    house(builder, 0.35f, 0.4f, 1.65f, 1.35f, 0.85f, bodyWall, tiles, 0.45f, true);
    window(builder, 0.7f, 0.5f, 1.35f, 0.18f, 0.2f, 'z');
    window(builder, 1.3f, 0.5f, 1.35f, 0.18f, 0.2f, 'z');
    window(builder, 1.0f, 0.5f, 1.35f, 0, 0, 'z');  // only a frame square and sill: an ornament
  }
  door(builder, 1, 1.35f, 0.22f, 0.36f, doorColour);
  window(builder, 0.62f, 0.18f, 1.35f, 0.18f, 0.18f, 'z');
  window(builder, 1.38f, 0.18f, 1.35f, 0.18f, 0.18f, 'z');
  if (x & 1)
    for (float x0 : {0.44f, 0.735f, 1.2f, 1.495f}) box(builder, {x0, 0.17f, 1.35f}, {x0 + 0.065f, 0.37f, 1.38f}, doorColour);
  if ((x & 2) == 0) {
    flowerBox(builder, 0.62f, 0.18f, 1.36f, static_cast<int>(x));
    flowerBox(builder, 1.38f, 0.18f, 1.36f, static_cast<int>(x + 1));
  }
  window(builder, 1.6f, 0.2f, 0.9f, 0.2f, 0.18f, 'x');
  chimney(builder, (x / 3) % 2 == 1 ? 0.65f : 1.35f, 0.7f, 0.5f, level < 3 ? 1.05f : 1.45f, kBrick);
  if (level >= 2) {
    box(builder, {1.6f, 0, 0.5f}, {1.9f, 0.38f, 1.2f}, shade(bodyWall, 0.96f));
    builder.pyramid({1.58f, 0.38f, 0.48f}, {1.92f, 0.6f, 1.22f}, shade(tiles, 0.95f));
  }
  flowers(builder, 0.15f, 1.45f, 0.8f, 1.85f, 7 * x + 11, 3 * level + 6);
  flowers(builder, 1.2f, 1.45f, 1.85f, 1.85f, 5 * x + 17, 3 * level + 4);
  if (level >= 3 && (x & 3) != 0)
    gardenTree(builder, 0.25f, 0.3f, 0.256f, 0.04f, {0.25f, 0.384f, 0.3f}, {0.208f, 0.192f, 0.208f}, kLeaf,
               {0.33f, 0.496f, 0.26f}, {0.128f, 0.12f, 0.128f}, shade(kLeaf, 1.126257f));
  switch (x & 3) {
    case 0: {
      uint32_t g = shade(kLeaf, 0.95f + 0.1f * modelHash(x + 40, 3));
      gardenTree(builder, 0.23f, 0.23f, 0.24f, 0.0375f, {0.23f, 0.36f, 0.23f}, {0.195f, 0.18f, 0.195f}, g,
                 {0.305f, 0.465f, 0.1925f}, {0.12f, 0.1125f, 0.12f}, shade(g, 1.05f + 0.1f * modelHash(x + 40, 1)));
      break;
    }
    case 1: bench(builder, 1.44f, 1.75f); break;
    case 2:
      for (float x0 : {0.06f, 0.22f, 0.38f, 0.54f, 0.7f}) box(builder, {x0, 0, 1.9f}, {x0 + 0.04f, 0.18f, 1.94f}, kFenceWhite);
      box(builder, {0.08f, 0.1f, 1.908f}, {0.72f, 0.13f, 1.932f}, kFenceWhite);
      break;
    default: bush(builder, {1.72f, 0.12f, 0.33f}, 0.16f, 0.13f); break;
  }
}

// ---- Townhouse ----

void townhouse(MeshBuilder& builder, int level, int look) {
  level = houseLevel(level);
  using namespace houseLook;
  unsigned a = static_cast<unsigned>(look);
  uint32_t wall = walls[(a + 3) % 7];
  if (level >= 2) wall = shade(wall, 0.97f);
  uint32_t roof = a % 3 != 0 ? roofs[(5 * a + 16) % 6] : 0x4F6F96;
  uint32_t doorColour = doors[(3 * a + 11) % 5];
  float wallHeight = 0.95f + 0.2f * static_cast<float>(level - 1);
  bool shutters = a % 2 == 0;
  const float shutterX[4] = {0.42f, 0.715f, 1.22f, 1.515f};
  box(builder, {0.05f, 0, 0.05f}, {1.95f, 0.015f, 1.95f}, 0x8DB45E);
  box(builder, {0.85f, 0, 1.5f}, {1.15f, 0.025f, 2.0f}, 0xD0C4AA);
  house(builder, 0.3f, 0.35f, 1.7f, 1.5f, wallHeight, wall, roof, 0.5f, true);
  door(builder, 1, 1.5f, 0.22f, 0.36f, doorColour);
  window(builder, 0.6f, 0.18f, 1.5f, 0.18f, 0.2f, 'z');
  window(builder, 1.4f, 0.18f, 1.5f, 0.18f, 0.2f, 'z');
  if (shutters)
    for (float x0 : shutterX) box(builder, {x0, 0.17f, 1.5f}, {x0 + 0.065f, 0.39f, 1.53f}, doorColour);
  window(builder, 1.7f, 0.18f, 0.9f, 0.22f, 0.2f, 'x');
  // One row of windows per level; a level-3 top row reaches into the roof.
  for (int i = 1; i <= level; ++i) {
    float t = 0.18f + 0.36f * static_cast<float>(i);
    for (float x : {0.6f, 1.4f, 1.0f}) window(builder, x, t, 1.5f, 0.18f, 0.2f, 'z');
    if (shutters)
      for (float x0 : shutterX) box(builder, {x0, t - 0.01f, 1.5f}, {x0 + 0.065f, t + 0.21f, 1.53f}, doorColour);
    if (((a - 1) & 2) == 0) {
      flowerBox(builder, 0.6f, t, 1.51f, static_cast<int>(a + static_cast<unsigned>(i)));
      flowerBox(builder, 1.4f, t, 1.51f, static_cast<int>(a + static_cast<unsigned>(i) + 2));
    }
    window(builder, 1.7f, t, 0.9f, 0.22f, 0.2f, 'x');
  }
  box(builder, {0.27f, 0, 1.49f}, {0.33f, wallHeight, 1.53f}, kDarkWood);
  box(builder, {1.67f, 0, 1.49f}, {1.73f, wallHeight, 1.53f}, kDarkWood);
  chimney(builder, ((a + 3) / 3) % 2 == 1 ? 0.6f : 1.4f, 0.7f, 0.9f, 1.75f + 0.2f * static_cast<float>(level - 1), kBrick);
  if (level >= 3) {
    box(builder, {0.75f, 0.55f, 1.5f}, {1.25f, 0.58f, 1.68f}, kCream);
    box(builder, {0.75f, 0.58f, 1.66f}, {1.25f, 0.7f, 1.68f}, kCream);
  }
  flowers(builder, 0.15f, 1.6f, 0.75f, 1.9f, 3 * a + 23, 8);
  unsigned m = (a + 3) & 3;
  if (m == 3) bush(builder, {1.7f, 0.12f, 1.75f}, 0.14f, 0.12f);
  if (m == 1) bench(builder, 1.37f, 1.77f);
}

// ---- Villa ----

void villa(MeshBuilder& builder, int level, int look) {
  level = houseLevel(level);
  using namespace houseLook;
  unsigned b = static_cast<unsigned>(look);
  uint32_t wall = vwalls[b % 5], roof = vroofs[(1 - b) & 3];
  box(builder, {0.05f, 0, 0.05f}, {2.95f, 0.015f, 2.95f}, 0x89B65C);
  box(builder, {1.3f, 0, 2.1f}, {1.7f, 0.025f, 3.0f}, 0xE1D6BE);
  house(builder, 0.45f, 0.5f, 2.55f, 2.1f, 1.05f, wall, roof, 0.6f, true);
  // The entrance bay is a closed porch with the columns inside it; the
  // front door sits on the bay's front, under its window, where the path
  // arrives (on the house wall the bay would hide it).
  builder.roofedBox({1.1f, 0, 2.1f}, {1.9f, 0.9f, 2.35f}, kCream);
  builder.gable({1.1f, 0.9f, 2.0f}, {1.9f, 1.25f, 2.4f}, roof, kCream, false, 0.08f);
  builder.cylinder(1.15f, 2.32f, 0, 0.9f, 0.04f, 6, kCream, true);
  builder.cylinder(1.85f, 2.32f, 0, 0.9f, 0.04f, 6, kCream, true);
  door(builder, 1.5f, 2.35f, 0.28f, 0.42f, 0x5A3B24);
  const float front[4][2] = {{0.75f, 0.2f}, {0.75f, 0.62f}, {2.25f, 0.2f}, {2.25f, 0.62f}};
  for (const auto& w : front) window(builder, w[0], w[1], 2.1f, 0.22f, 0.24f, 'z');
  window(builder, 1.5f, 0.62f, 2.35f, 0.2f, 0.2f, 'z');
  const float side[4][2] = {{0.2f, 0.9f}, {0.62f, 0.9f}, {0.2f, 1.6f}, {0.62f, 1.6f}};
  for (const auto& w : side) window(builder, 2.55f, w[0], w[1], 0.24f, 0.24f, 'x');
  chimney(builder, 0.8f, 0.9f, 1.0f, 1.9f, kBrick);
  chimney(builder, 2.2f, 0.9f, 1.0f, 1.9f, kBrick);
  if (b % 2 == 1) {
    pine(builder, 0.3f, 2.6f, 1.1f, b + 5);
    pine(builder, 2.7f, 2.6f, 1.0f, b + 7);
  } else {
    gardenTree(builder, 0.3f, 2.6f, 0.32f, 0.05f, {0.3f, 0.48f, 2.6f}, {0.26f, 0.24f, 0.26f}, kLeaf,
               {0.4f, 0.62f, 2.55f}, {0.16f, 0.15f, 0.16f}, shade(kLeaf, 1.0937903f));
    uint32_t e = shade(kLeaf, 1.1f);
    gardenTree(builder, 2.7f, 2.6f, 0.288f, 0.045f, {2.7f, 0.432f, 2.6f}, {0.234f, 0.216f, 0.234f}, e,
               {2.79f, 0.558f, 2.555f}, {0.144f, 0.135f, 0.144f}, shade(e, 1.0984397f));
  }
  if (level >= 2) {
    builder.cylinder(0.45f, 0.35f, 0, 0.02f, 0.25f, 10, kStone, true);
    builder.cylinder(0.45f, 0.35f, 0, 0.03f, 0.2f, 10, 0x5D9CC8, true);
  }
  if (level >= 3) {
    flowers(builder, 0.15f, 2.3f, 1.2f, 2.9f, 31, 14);
    flowers(builder, 1.8f, 2.3f, 2.85f, 2.9f, 37, 14);
  }
}

}  // namespace render
