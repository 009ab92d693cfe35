// Farm and animal buildings, and the windmill's sails.
//
//   Windmill ........... buildWindmill, buildBlades, bladeHub
//   Animal homes ....... buildCoop, buildCowBarn (gambrel roof), buildSheepPen, buildBeehive
//   Feed and fruit ..... buildFeedMill, buildOrchardBase
#include <cmath>

#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

// ---- Windmill ----

void buildWindmill(MeshBuilder& builder) {
  plot(builder, 2, 2, 0x9FBF68);
  // The foot is wider than the tower and the roof's edge (0.42) juts out 0.06 past the tower's top
  // (0.36), so both stand out from the cream wall.
  builder.cone(1, 1, 0, 1.35f, 0.55f, 0.36f, 8, kCream);
  builder.cone(1, 1, 0, 0.08f, 0.6f, 0.58f, 8, kStone);
  builder.cone(1, 1, 1.35f, 1.75f, 0.42f, 0.05f, 8, kRoofRed);
  door(builder, 1, 1.5f, 0.22f, 0.36f, 0x7A4E2C);
  window(builder, 1, 0.75f, 1.42f, 0.14f, 0.16f, 'z');
  box(builder, {0.96f, 1.42f, 1.3f}, {1.04f, 1.5f, 1.5f}, kDarkWood);  // its front end is the sails' hub
  for (float x0 : {0.15f, 0.35f, 0.55f}) box(builder, {x0, 0, 1.6f}, {x0 + 0.16f, 0.14f, 1.82f}, 0xF3EBD9);
}

// The sails are modelled around the origin in the x-y plane, so a turn about z spins them in
// place; bladeHub says where that origin belongs on the mill.
void buildBlades(MeshBuilder& builder) {
  for (int i = 0; i < 4; ++i) {
    float angle = static_cast<float>(i) * 1.5707964f;
    // Each arm is turned from the same start, so the pop at the end of the round matters: without
    // it the turns would add up, and the third arm would stand at 90 + 180 = 270 degrees.
    builder.push(rotateZ(angle));
    box(builder, {-0.02f, 0, 0}, {0.02f, 0.85f, 0.03f}, kDarkWood);
    // The cloth hangs on one side of the spar only, which gives the four arms their pinwheel look.
    box(builder, {0.02f, 0.18f, 0.005f}, {0.2f, 0.82f, 0.02f}, 0xF6F1E4);
    for (float y : {0.25f, 0.4f, 0.55f, 0.7f}) box(builder, {0.02f, y, 0}, {0.2f, y + 0.02f, 0.025f}, kWood);
    builder.pop();
  }
  builder.cylinder(0, 0, -0.03f, 0.06f, 0.06f, 8, kDarkWood, true);
}

// Tied to the dark block in buildWindmill: the middle of its x and y ranges (1.42 to 1.5 gives
// 1.46), and 0.02 in front of its end at z 1.5. Change both together.
V3 bladeHub() { return {1.0f, 1.46f, 1.52f}; }

// ---- Animal homes ----

void buildCoop(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC8B48A);
  house(builder, 0.3f, 0.3f, 1.1f, 0.85f, 0.4f, 0xC96F4A, kRoofRed, 0.28f, true);
  fence(builder, 0.12f, 0.12f, 1.88f, 1.88f);
  box(builder, {0.55f, 0, 0.85f}, {0.75f, 0.22f, 0.88f}, kDarkWood);
  // The ramp climbs from the ground at z 1.12 to 0.12 at the front of the hatch, z 0.88.
  builder.quad({0.55f, 0, 1.12f}, {0.75f, 0, 1.12f}, {0.75f, 0.12f, 0.88f}, {0.55f, 0.12f, 0.88f}, kWood);
  box(builder, {1.25f, 0, 1.3f}, {1.7f, 0.08f, 1.42f}, kWood);
  box(builder, {1.28f, 0.06f, 1.32f}, {1.67f, 0.085f, 1.4f}, 0xE3C46A);
}

void buildCowBarn(MeshBuilder& builder) {
  const uint32_t wall = 0xB0413E;
  plot(builder, 3, 2, 0x9DBB63);
  box(builder, {0.2f, 0, 0.3f}, {1.2f, 0.6f, 1.6f}, wall);
  // Gambrel roof: two slopes a side, each reaching 0.06 past the gable walls.
  const uint32_t roof = 0x6A6E72;
  // Draws one strip of roof along x, from a lower edge (ya, za) to an upper edge (yb, zb).
  auto slope = [&](float ya, float za, float yb, float zb, uint32_t colour) {
    builder.quad({0.14f, ya, za}, {1.26f, ya, za}, {1.26f, yb, zb}, {0.14f, yb, zb}, colour);
  };
  // Front and back mirror each other about the ridge at z 0.95: the kinks lie 0.3905 to either
  // side and the eaves 0.71. The differing shades keep the four strips apart.
  slope(0.6f, 1.66f, 0.85f, 1.3405f, roof);
  slope(0.85f, 1.3405f, 1.08f, 0.95f, shade(roof, 1.05f));
  slope(0.6f, 0.24f, 0.85f, 0.5595f, shade(roof, 0.9f));
  slope(0.85f, 0.5595f, 1.08f, 0.95f, shade(roof, 0.95f));
  for (float x : {0.2f, 1.2f}) {
    // Closes one end under the roof: a quad up to the kink at 0.85, then a triangle up to the
    // ridge. These corners repeat the slopes' numbers, so a change to the roof's kink or ridge
    // must be made here too.
    builder.quad({x, 0.6f, 1.6f}, {x, 0.85f, 1.3405f}, {x, 0.85f, 0.5595f}, {x, 0.6f, 0.3f}, wall);
    builder.tri({x, 0.85f, 1.3405f}, {x, 1.08f, 0.95f}, {x, 0.85f, 0.5595f}, wall);
  }
  fence(builder, 1.25f, 0.15f, 2.85f, 1.85f);
  bigDoor(builder, 0.7f, 1.6f, 0.45f, 0.45f, wall);
  box(builder, {0.55f, 0.62f, 1.6f}, {0.85f, 0.8f, 1.63f}, kCream);
  builder.cylinder(2.45f, 0.45f, 0, 0.2f, 0.16f, 10, 0xD2AE5E, true);
  box(builder, {1.4f, 0, 0.3f}, {1.8f, 0.1f, 0.45f}, kWood);
}

void buildSheepPen(MeshBuilder& builder) {
  plot(builder, 3, 3, 0x92BC5C);
  builder.roofedBox({0.3f, 0, 0.3f}, {1.2f, 0.45f, 0.9f}, kWood);
  // The roof starts at 0.45, the height where the box below ends, and has the same footprint; the
  // two calls must agree.
  builder.gable({0.3f, 0.45f, 0.3f}, {1.2f, 0.72f, 0.9f}, 0xD2AE5E, kWood, true, 0.08f);
  fence(builder, 0.15f, 0.15f, 2.85f, 2.85f);
  box(builder, {0.6f, 0, 0.9f}, {0.9f, 0.3f, 0.92f}, kDarkWood);
  builder.cylinder(2.4f, 0.55f, 0, 0.12f, 0.2f, 10, 0xD2AE5E, true);
  builder.cylinder(2.55f, 2.5f, 0, 0.09f, 0.18f, 8, kStone, true);
  // The water ends 0.005 above the stone bowl and is 0.03 smaller in radius, so it shows with a
  // stone rim around it.
  builder.cylinder(2.55f, 2.5f, 0.06f, 0.095f, 0.15f, 8, 0x5D9CC8, true);
}

void buildBeehive(MeshBuilder& builder) {
  box(builder, {0.08f, 0, 0.08f}, {0.92f, 0.015f, 0.92f}, 0x8DB45E);
  box(builder, {0.3f, 0, 0.3f}, {0.7f, 0.12f, 0.7f}, kDarkWood);
  box(builder, {0.33f, 0.12f, 0.33f}, {0.67f, 0.3f, 0.67f}, kCream);
  // Starting at 0.31, not 0.3, leaves a thin seam between the two boxes of the hive.
  box(builder, {0.33f, 0.31f, 0.33f}, {0.67f, 0.48f, 0.67f}, 0xF2CF4A);
  builder.pyramid({0.29f, 0.48f, 0.29f}, {0.71f, 0.6f, 0.71f}, kRoofRed);
  box(builder, {0.43f, 0.14f, 0.67f}, {0.57f, 0.17f, 0.69f}, 0x333333);
  // The two flower strips keep to z 0.1 to 0.3 and 0.72 to 0.9, clear of the hive's body between
  // them.
  flowers(builder, 0.1f, 0.1f, 0.9f, 0.3f, 41, 5);
  flowers(builder, 0.1f, 0.72f, 0.9f, 0.9f, 43, 5);
}

// ---- Feed and fruit ----

void buildFeedMill(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB59D78);
  house(builder, 0.3f, 0.3f, 1.55f, 1.3f, 0.5f, 0xD8C29A, 0x5E8C4A, 0.4f, true);
  door(builder, 0.75f, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  window(builder, 1.2f, 0.2f, 1.3f, 0.2f, 0.18f, 'z');
  window(builder, 1.55f, 0.2f, 0.8f, 0.2f, 0.18f, 'x');
  // With radius 0.25 the silo reaches from x 1.4 to 1.9 and so stands partly in the house, whose
  // wall is at 1.55.
  builder.cylinder(1.65f, 0.55f, 0, 1.05f, 0.25f, 12, kIron, true);
  builder.cone(1.65f, 0.55f, 1.05f, 1.3f, 0.27f, 0.05f, 12, shade(kIron, 1.1f));
  box(builder, {1.4f, 0.75f, 0.5f}, {1.65f, 0.8f, 0.6f}, kIron);
  for (float x0 : {0.2f, 0.42f, 0.64f}) box(builder, {x0, 0, 1.55f}, {x0 + 0.18f, 0.14f, 1.8f}, 0xD9B35C);
}

void buildOrchardBase(MeshBuilder& builder) {
  plot(builder, 2, 2, 0x88B85A);
  // A ball flattened to 0.03 makes a low mound that rises to 0.05. It lies at the centre (1, 0,
  // 1), where buildOrchardTree puts its plant.
  builder.ball({1, 0.02f, 1}, 0.45f, 0.03f, 0.45f, 0x7A5A3A, 0);
  fence(builder, 0.08f, 0.08f, 1.92f, 1.92f);
}

}  // namespace render
