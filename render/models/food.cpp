// Food workshops: a plot, a body with its roof ridge along x, a front door
// and windows, and the goods of the trade set out in front or beside it.
//
//   Bakery (the pattern in full), dairy, fishing hut, smokehouse, jam kitchen,
//   snack bar, juice press, oil mill, butcher, brewery
#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

// The front wall is at the house's largest z, here 1.3. Door, awning and front windows repeat that
// number, so moving the wall means changing it in each of these calls; the other shops built with
// house follow the same rule.
void buildBakery(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD0BFA0);
  house(builder, 0.3f, 0.3f, 1.7f, 1.3f, 0.6f, 0xD9A066, kRoofRed, 0.42f, true);
  door(builder, 1, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  awning(builder, 0.35f, 1.65f, 1.3f, 0.62f, 0.3f, 0xD8473B);
  window(builder, 0.6f, 0.18f, 1.3f, 0.24f, 0.22f, 'z');
  window(builder, 1.4f, 0.18f, 1.3f, 0.24f, 0.22f, 'z');
  chimney(builder, 1.45f, 0.6f, 0.6f, 1.3f, kBrick);
  box(builder, {1.72f, 0.45f, 1.1f}, {1.95f, 0.47f, 1.12f}, kDarkWood);
  // The loaf is only 0.03 deep in z, so it reads as a flat sign under the arm. The next one lies
  // in front of the left window, at the same x 0.6.
  builder.ball({1.88f, 0.38f, 1.11f}, 0.07f, 0.06f, 0.03f, 0xC98B4A, 0);
  builder.ball({0.6f, 0.2f, 1.34f}, 0.07f, 0.04f, 0.03f, 0xC98B4A, 0);
}

void buildDairy(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB59D78);
  house(builder, 0.3f, 0.3f, 1.55f, 1.3f, 0.55f, kCream, 0x4F6F96, 0.4f, true);
  door(builder, 0.75f, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  window(builder, 1.2f, 0.2f, 1.3f, 0.2f, 0.18f, 'z');
  // 'x' puts the window on the side wall: here x 1.55 is the wall and 0.8 the place along it,
  // while for 'z' the wall is given by z.
  window(builder, 1.55f, 0.2f, 0.8f, 0.2f, 0.18f, 'x');
  barrel(builder, 1.7f, 1.6f, 0.09f, 0.25f, 0xD6D9DC);
  barrel(builder, 1.5f, 1.72f, 0.08f, 0.22f, 0xD6D9DC);
  box(builder, {0.35f, 0.4f, 1.31f}, {0.6f, 0.55f, 1.33f}, kCream);
  // The patches start where the sign's face ends, at z 1.33, so they lie on it and are not buried
  // in it.
  box(builder, {0.4f, 0.45f, 1.33f}, {0.48f, 0.5f, 1.34f}, 0x222222);
  box(builder, {0.52f, 0.42f, 1.33f}, {0.57f, 0.47f, 1.34f}, 0x222222);
}

void buildFishingHut(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xE2D2A2);
  // The x and z of the four posts. They end at 0.25, where the deck begins, and the deck's edge
  // reaches 0.01 past them.
  const float stilts[4][2] = {{0.3f, 0.3f}, {0.3f, 1.1f}, {1.3f, 0.3f}, {1.3f, 1.1f}};
  for (const auto& s : stilts) box(builder, {s[0] - 0.04f, 0, s[1] - 0.04f}, {s[0] + 0.04f, 0.25f, s[1] + 0.04f}, kDarkWood);
  box(builder, {0.25f, 0.25f, 0.25f}, {1.35f, 0.3f, 1.15f}, kWood);
  // The hut is stacked by hand: body on the deck's top at 0.3, roof on the body's top at 0.75.
  // Raising the deck means raising both.
  builder.roofedBox({0.35f, 0.3f, 0.35f}, {1.25f, 0.75f, 1.05f}, 0x6C93B5);
  builder.gable({0.35f, 0.75f, 0.35f}, {1.25f, 1.05f, 1.05f}, kRoofRed, 0x6C93B5, true, 0.08f);
  door(builder, 0.8f, 1.05f, 0.18f, 0.3f, kCream);  // on the ground under the deck, level with its top
  for (float z0 : {0.4f, 1.2f}) box(builder, {1.5f, 0, z0}, {1.53f, 0.5f, z0 + 0.03f}, kDarkWood);
  // The net fills the space between the posts, from z 0.43 to 1.2, and is thinner than they are,
  // so they stand out on both sides.
  box(builder, {1.505f, 0.15f, 0.43f}, {1.525f, 0.48f, 1.2f}, 0x7F8F7A);
  box(builder, {0.4f, 0, 1.45f}, {1.4f, 0.12f, 1.75f}, 0xD8473B);
  // The boat's inside ends at 0.125, just over the hull's 0.12, and is 0.05 smaller on each side;
  // the hull shows as a red rim.
  box(builder, {0.45f, 0.08f, 1.5f}, {1.35f, 0.125f, 1.7f}, kWood);
}

void buildSmokehouse(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xBCAE92);
  house(builder, 0.35f, 0.35f, 1.5f, 1.3f, 0.6f, kStone, 0x5E5148, 0.4f, true);
  door(builder, 0.9f, 1.3f, 0.22f, 0.36f, kDarkWood);
  box(builder, {1.6f, 0, 0.5f}, {1.85f, 0.32f, 1.3f}, shade(kWood, 0.8f));
  // The four logs are 0.04 wide at a step of 0.06, so the gaps between them show the darker stack
  // below.
  for (float x0 : {1.6f, 1.66f, 1.72f, 1.78f}) box(builder, {x0, 0.33f, 0.5f}, {x0 + 0.04f, 0.36f, 1.3f}, kWood);
  chimney(builder, 1.25f, 0.6f, 0.6f, 1.45f, kPlinth);
}

void buildJamKitchen(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC5D59A);
  house(builder, 0.3f, 0.3f, 1.65f, 1.3f, 0.6f, 0xF7E4E4, 0xB8475E, 0.42f, true);
  door(builder, 1, 1.3f, 0.22f, 0.36f, 0xB8475E);
  awning(builder, 0.35f, 1.6f, 1.3f, 0.62f, 0.28f, 0xE99AA6);
  window(builder, 0.6f, 0.18f, 1.3f, 0.24f, 0.22f, 'z');
  window(builder, 1.4f, 0.18f, 1.3f, 0.24f, 0.22f, 'z');
  for (float x : {0.3f, 0.44f, 0.58f, 0.72f}) {
    // Jar and lid meet at 0.12, and the lid is 0.005 wider so that its edge shows. At a step of
    // 0.14 neighbouring lids stay 0.03 apart.
    builder.cylinder(x, 1.7f, 0, 0.12f, 0.05f, 8, 0xB0203A, true);
    builder.cylinder(x, 1.7f, 0.12f, 0.15f, 0.055f, 8, kCream, true);
  }
  const float berries[5] = {1.4f, 1.48f, 1.56f, 1.64f, 1.72f};
  // The berries are 0.08 wide and 0.08 apart in x, so in one line they would touch; every second
  // one is moved to z 1.7 to loosen the row.
  for (int i = 0; i < 5; ++i) builder.ball({berries[i], 0.05f, i % 2 == 0 ? 1.65f : 1.7f}, 0.04f, 0.035f, 0.04f, 0xE0303A, 0);
  chimney(builder, 0.55f, 0.6f, 0.6f, 1.25f, kBrick);
}

void buildSnackbar(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD9CBAE);
  // No house call here: body and cream band share one footprint and give a flat top at 0.62, on
  // which the big bag of chips stands.
  box(builder, {0.4f, 0, 0.4f}, {1.6f, 0.55f, 1.2f}, 0xF2CF4A);
  box(builder, {0.4f, 0.55f, 0.4f}, {1.6f, 0.62f, 1.2f}, kCream);
  // The dark panel stands for the serving hatch. The counter below reaches to z 1.32, well past
  // the panel's 1.22.
  box(builder, {0.5f, 0.22f, 1.2f}, {1.5f, 0.5f, 1.22f}, 0x4A3A30);
  box(builder, {0.45f, 0.2f, 1.2f}, {1.55f, 0.24f, 1.32f}, kCream);
  awning(builder, 0.35f, 1.65f, 1.2f, 0.6f, 0.35f, 0xD8473B);
  // The bag widens upwards, from radius 0.1 to 0.16.
  builder.cone(1, 0.8f, 0.62f, 0.95f, 0.1f, 0.16f, 6, 0xD8473B);
  for (int i = 0; i < 6; ++i) {
    float fi = static_cast<float>(i), dz = 0.01f * static_cast<float>(i % 3);
    // The chips start at 0.9, inside the bag that ends at 0.95, so their lower ends are hidden.
    // Height alternates between 1.05 and 1.07 and depth goes round in threes: chip 4 is 1.05 high
    // and 0.01 further forward than chip 0.
    box(builder, {0.93f + 0.03f * fi, 0.9f, 0.77f + dz}, {0.95f + 0.03f * fi, i % 2 == 0 ? 1.05f : 1.07f, 0.79f + dz}, 0xF2CF4A);
  }
  const float px = 1.6f, pz = 1.65f;
  builder.cylinder(px, pz, 0, 0.22f, 0.02f, 6, kCream, true);
  builder.cylinder(px, pz, 0.22f, 0.24f, 0.14f, 10, kCream, true);
  // The pole ends at 0.55 inside the parasol, which spans 0.48 to 0.6, so no end sticks out.
  builder.cylinder(px, pz, 0.24f, 0.55f, 0.012f, 6, kCream, true);
  builder.cone(px, pz, 0.48f, 0.6f, 0.3f, 0.02f, 8, 0x3F72B8);
}

void buildJuicePress(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC9D79A);
  house(builder, 0.3f, 0.3f, 1.6f, 1.25f, 0.58f, 0xF3E2B8, 0xD07A2A, 0.42f, true);
  door(builder, 0.95f, 1.25f, 0.22f, 0.36f, 0x5E8C4A);
  awning(builder, 0.35f, 1.55f, 1.25f, 0.6f, 0.28f, 0xF08A1C);
  window(builder, 0.55f, 0.18f, 1.25f, 0.22f, 0.22f, 'z');
  window(builder, 1.35f, 0.18f, 1.25f, 0.22f, 0.22f, 'z');
  builder.cylinder(1.72f, 1.55f, 0, 0.3f, 0.16f, 10, kWood, true);
  builder.cylinder(1.72f, 1.55f, 0.3f, 0.62f, 0.03f, 6, kIron, true);
  // The bar is centred on the screw's x 1.72 and encloses its top at 0.62.
  box(builder, {1.55f, 0.6f, 1.52f}, {1.89f, 0.64f, 1.58f}, kIron);
  crate(builder, 0.35f, 1.65f, 0.1f, kWood, 0);
  for (int i = 0; i < 5; ++i) {
    bool even = i % 2 == 0;
    // The fruit run from x 0.29 to 0.41, centred on the crate at 0.35. They are wider (0.07) than
    // their step (0.03), so they merge into a heap.
    builder.ball({0.29f + 0.03f * static_cast<float>(i), 0.22f, even ? 1.62f : 1.64f}, 0.035f, 0.035f, 0.035f,
                 even ? 0xF08A1C : 0xD8473B, 0);
  }
}

void buildOilMill(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD7C9A0);
  house(builder, 0.3f, 0.35f, 1.5f, 1.35f, 0.65f, kStone, 0x8C5A3C, 0.45f, true);
  door(builder, 0.9f, 1.35f, 0.22f, 0.36f, kDarkWood);
  window(builder, 0.55f, 0.22f, 1.35f, 0.2f, 0.2f, 'z');
  // The millstone stands on edge: a disc whose axis runs along x.
  builder.push(translate(1.62f, 0.35f, 0.85f) * rotateZ(1.5707964f));
  // Built evenly around the origin, so after the turn the stone is 0.12 thick around x 1.62, clear
  // of the wall at 1.5. With its centre at 0.35 and radius 0.3 it stays 0.05 above y 0.
  builder.cylinder(0, 0, -0.06f, 0.06f, 0.3f, 12, kPlinth, true);
  builder.pop();
  barrel(builder, 1.7f, 1.6f, 0.1f, 0.26f, 0xC9A040);
  barrel(builder, 1.48f, 1.72f, 0.09f, 0.24f, 0xC9A040);
  // Sunflowers are goods here, not garden: they do not sway.
  for (float x : {0.3f, 0.48f, 0.66f}) {
    box(builder, {x - 0.01f, 0, 1.62f}, {x + 0.01f, 0.4f, 1.64f}, kLeaf);
    builder.cylinder(x, 1.65f, 0.38f, 0.41f, 0.08f, 10, 0xF2C232, true);
    // The dark middle is raised by 0.01 over the petals' disc; at the same height the two tops
    // would flicker.
    builder.cylinder(x, 1.66f, 0.39f, 0.42f, 0.035f, 8, kDarkWood, true);
  }
}

void buildButcher(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD0C4AA);
  house(builder, 0.3f, 0.3f, 1.65f, 1.3f, 0.6f, kCream, 0x8C3A2E, 0.42f, true);
  door(builder, 1, 1.3f, 0.22f, 0.36f, 0x8C3A2E);
  awning(builder, 0.35f, 1.6f, 1.3f, 0.62f, 0.3f, 0xC8483E);
  window(builder, 0.6f, 0.18f, 1.3f, 0.24f, 0.22f, 'z');
  window(builder, 1.4f, 0.18f, 1.3f, 0.24f, 0.22f, 'z');
  box(builder, {1.7f, 0.42f, 1.15f}, {1.95f, 0.44f, 1.17f}, kDarkWood);
  builder.ball({1.86f, 0.34f, 1.16f}, 0.07f, 0.06f, 0.03f, 0xB0503A, 0);
  // The sausages are 0.08 long at a step of 0.12, so 0.04 of air stays between them, from x 0.45
  // to 1.05.
  for (int i = 0; i < 6; ++i) builder.ball({0.45f + 0.12f * static_cast<float>(i), 0.5f, 1.56f}, 0.04f, 0.025f, 0.025f, 0xB0503A, 0);
  box(builder, {1.75f, 0, 1.5f}, {1.85f, 0.25f, 1.7f}, kWood);
  // The block stands on the support below, whose top is at 0.25 and whose centre is (1.8, 1.6).
  builder.cylinder(1.8f, 1.6f, 0.25f, 0.33f, 0.1f, 8, shade(kWood, 0.85f), true);
  chimney(builder, 1.4f, 0.6f, 0.6f, 1.3f, kBrick);
}

void buildBrewery(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD2C2A0);
  house(builder, 0.25f, 0.25f, 1.45f, 1.3f, 0.66f, kBrick, kDarkWood, 0.45f, true);
  door(builder, 0.7f, 1.3f, 0.26f, 0.38f, kDarkWood);
  window(builder, 1.15f, 0.22f, 1.3f, 0.2f, 0.2f, 'z');
  // Kettle, lid and pipe share this axis. With radius 0.22 the kettle starts at x 1.46, just clear
  // of the wall at 1.45.
  const float kx = 1.68f, kz = 0.6f;
  builder.cylinder(kx, kz, 0, 0.42f, 0.22f, 12, 0xC07A3A, true);
  // The lid narrows from the kettle's radius to 0.05, where the pipe of radius 0.03 takes over at
  // 0.62.
  builder.cone(kx, kz, 0.42f, 0.62f, 0.22f, 0.05f, 12, 0xD08A48);
  builder.cylinder(kx, kz, 0.62f, 0.9f, 0.03f, 6, 0xC07A3A, true);
  barrel(builder, 1.55f, 1.55f, 0.1f, 0.26f, 0x9A6A2A);
  barrel(builder, 1.78f, 1.35f, 0.09f, 0.24f, 0x9A6A2A);
  for (float x0 : {0.3f, 0.44f, 0.58f}) box(builder, {x0, 0, 1.45f}, {x0 + 0.1f, 0.12f, 1.62f}, 0xE8C060);
}

}  // namespace render
