// Craft workshops.
//
//   Cloth and wood ..... weaver, sawmill, lumberjack
//   Stone and clay ..... mason, clay pit
//   Wax and hides ...... chandler, tannery, hunting lodge (in full)
//   Metal .............. smithy (its forge stack is its chimney), goldsmith
#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// A post `side` square and `height` high centred at (x, z).
void post(MeshBuilder& builder, float x, float z, float side, float height, uint32_t colour) {
  box(builder, {x - side / 2, 0, z - side / 2}, {x + side / 2, height, z + side / 2}, colour);
}

}  // namespace

// ---- Cloth and wood ----

void buildWeaver(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB59D78);
  // The far corner (1.55, 1.3) returns below as the z of the door and front window and the x of
  // the side window. Those calls get plain positions, so a moved wall needs all three changed by
  // hand.
  house(builder, 0.3f, 0.3f, 1.55f, 1.3f, 0.55f, 0xE5D2E3, 0x8E5F7A, 0.4f, true);
  door(builder, 0.75f, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  window(builder, 1.2f, 0.2f, 1.3f, 0.2f, 0.18f, 'z');
  window(builder, 1.55f, 0.2f, 0.8f, 0.2f, 0.18f, 'x');
  const float spools[4] = {0.3f, 0.5f, 0.7f, 0.9f};
  const uint32_t yarn[4] = {0xD8473B, 0x3F72B8, 0xF2CF4A, 0x6FAE4E};
  // With a radius of 0.07 and centres 0.2 apart, the spools keep a gap of 0.06.
  for (int i = 0; i < 4; ++i) builder.cylinder(spools[i], 1.65f, 0, 0.18f, 0.07f, 8, yarn[i], true);
  box(builder, {1.5f, 0, 1.45f}, {1.85f, 0.35f, 1.5f}, kWood);
  for (int i = 0; i < 6; ++i) {
    float x = 1.52f + 0.055f * static_cast<float>(i);
    box(builder, {x, 0.05f, 1.46f}, {x + 0.01f, 0.33f, 1.49f}, kCream);
  }
}

void buildSawmill(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC4A77C);
  // The posts end at 0.65, exactly where the roof begins, and their outer faces (0.26 and 1.64 in
  // x) stay inside its 0.25..1.65. There are no walls to hide a mismatch.
  for (float x : {0.3f, 1.6f})
    for (float z : {0.3f, 1.2f}) post(builder, x, z, 0.08f, 0.65f, kDarkWood);
  builder.gable({0.25f, 0.65f, 0.25f}, {1.65f, 0.95f, 1.25f}, 0x7B6A58, kWood, true, 0.08f);
  box(builder, {0.5f, 0, 0.6f}, {1.4f, 0.25f, 0.9f}, kWood);
  // The blade's centre is 0.05 above the bench top at 0.25, so with radius 0.16 its lower part is
  // sunk in the bench and 0.21 shows. Cylinders stand along y; the quarter turn about x sets the
  // disc upright. Two pushes need two pops.
  builder.push(translate(0.95f, 0.3f, 0.75f));
  builder.push(rotateX(1.5707964f));
  builder.cylinder(0, 0, -0.01f, 0.01f, 0.16f, 12, kIron, true);
  builder.pop();
  builder.pop();
  // Centres are 0.14 apart, twice the radius, so the logs touch.
  for (float z : {1.45f, 1.59f, 1.73f}) builder.logX(0.3f, 1.2f, 0.08f, z, 0.07f, 7, kWood);
  // Lies midway between the first two logs and 0.12 higher, about 0.139 from either centre. That
  // is just under two radii, so it rests on both without a gap.
  builder.logX(0.45f, 1.05f, 0.2f, 1.52f, 0.07f, 7, shade(kWood, 1.1f));
  for (float y : {0.0f, 0.04f, 0.08f, 0.12f}) box(builder, {1.45f, y, 1.4f}, {1.85f, y + 0.035f, 1.8f}, 0xC89457);
}

void buildLumberjack(MeshBuilder& builder) {
  plot(builder, 2, 2, 0x7FA753);
  // Logs of radius 0.05 on a pitch of 0.09 overlap by 0.01, which closes the wall. They line only
  // the front and back; the sixth tops out at 0.55, level with the box that fills the space
  // between the two rows.
  for (int k = 0; k < 6; ++k) {
    float y = 0.05f + 0.09f * static_cast<float>(k);
    uint32_t colour = k % 2 == 0 ? shade(kWood, 0.95f) : kWood;
    builder.logX(0.3f, 1.3f, y, 0.4f, 0.05f, 6, colour);
    builder.logX(0.3f, 1.3f, y, 1.2f, 0.05f, 6, colour);
  }
  builder.roofedBox({0.35f, 0, 0.42f}, {1.25f, 0.55f, 1.18f}, shade(kWood, 0.85f));
  builder.gable({0.28f, 0.56f, 0.35f}, {1.32f, 0.9f, 1.25f}, 0x5E8C4A, kWood, true, 0.08f);
  door(builder, 0.8f, 1.25f, 0.2f, 0.34f, kDarkWood);
  builder.cylinder(1.55f, 1.5f, 0, 0.16f, 0.12f, 8, kWood, true);
  // The axe handle starts at 0.16, the top of the chopping block, and runs through the iron head.
  box(builder, {1.54f, 0.16f, 1.49f}, {1.56f, 0.4f, 1.51f}, kDarkWood);
  box(builder, {1.5f, 0.32f, 1.48f}, {1.6f, 0.38f, 1.52f}, kIron);
  builder.logX(1.4f, 1.9f, 0.07f, 0.5f, 0.07f, 7, kWood);
  builder.logX(1.4f, 1.9f, 0.07f, 0.65f, 0.07f, 7, kWood);
  builder.logX(1.4f, 1.9f, 0.19f, 0.57f, 0.07f, 7, kWood);
  pine(builder, 1.65f, 0.95f, 0.7f, 9);
  chimney(builder, 0.5f, 0.6f, 0.5f, 1.05f, kStone);
}

// ---- Stone and clay ----

void buildMason(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB59D78);
  house(builder, 0.3f, 0.3f, 1.55f, 1.3f, 0.55f, kStone, 0x8A5A44, 0.4f, true);
  door(builder, 0.75f, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  window(builder, 1.2f, 0.2f, 1.3f, 0.2f, 0.18f, 'z');
  window(builder, 1.55f, 0.2f, 0.8f, 0.2f, 0.18f, 'x');
  // Bricks 0.15 wide and 0.11 high on steps of 0.17 and 0.12 leave joints of 0.02 and 0.01, so the
  // six read as single bricks.
  for (float y0 : {0.0f, 0.12f})
    for (float x0 : {1.3f, 1.47f, 1.64f}) box(builder, {x0, y0, 1.5f}, {x0 + 0.15f, y0 + 0.11f, 1.75f}, kBrick);
  box(builder, {0.25f, 0, 1.55f}, {0.6f, 0.2f, 1.85f}, kStone);
  box(builder, {0.65f, 0, 1.6f}, {0.9f, 0.14f, 1.85f}, kPlinth);
}

void buildClayPit(MeshBuilder& builder) {
  plot(builder, 2, 2, 0x9C7A55);
  // The pit is not cut into the plot. Two flat discs are stacked instead, the darker and smaller
  // one starting at 0.03 where the first ends, so that it shows as the deeper middle.
  builder.cylinder(0.85f, 0.9f, 0, 0.03f, 0.65f, 10, 0xB0623A, true);
  builder.cylinder(0.85f, 0.9f, 0.03f, 0.04f, 0.45f, 10, 0x8F4C2A, true);
  builder.ball({1.5f, 0.1f, 0.5f}, 0.22f, 0.12f, 0.2f, 0xC26A3E, 0);
  box(builder, {1.3f, 0.1f, 1.4f}, {1.65f, 0.25f, 1.65f}, kIron);
  builder.cylinder(1.25f, 1.52f, 0, 0.02f, 0.08f, 8, kDarkWood, true);
  // The handles start at x 1.65, the end face of the barrow's tub.
  for (float z0 : {1.45f, 1.58f}) box(builder, {1.65f, 0.12f, z0}, {1.85f, 0.14f, z0 + 0.02f}, kWood);
  box(builder, {0.3f, 0, 1.5f}, {0.33f, 0.45f, 1.53f}, kWood);
  box(builder, {0.26f, 0, 1.49f}, {0.37f, 0.1f, 1.54f}, kIron);
}

// ---- Wax and hides ----

void buildChandler(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xCDBE9F);
  house(builder, 0.35f, 0.35f, 1.35f, 1.3f, 0.7f, 0xF0E2C2, 0x6E4A64, 0.4f, false);
  // The tower spans x 1.33..1.77 and bites 0.02 into the house wall at 1.35, so no slit opens
  // between them. Its cone starts at the tower's top and overhangs it by 0.05.
  builder.cylinder(1.55f, 0.65f, 0, 1.15f, 0.22f, 8, 0xF0E2C2, true);
  builder.cone(1.55f, 0.65f, 1.15f, 1.5f, 0.27f, 0, 8, 0x6E4A64);
  door(builder, 0.85f, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  // This window belongs to the tower: z 0.87 is the tower's centre 0.65 plus its radius 0.22.
  // Change both together.
  window(builder, 1.55f, 0.6f, 0.87f, 0.12f, 0.16f, 'z');
  builder.cylinder(0.5f, 1.65f, 0, 0.35f, 0.06f, 8, 0xF8E7B0, true);
  builder.cone(0.5f, 1.65f, 0.35f, 0.45f, 0.03f, 0, 6, 0xE88A3A);
}

void buildTannery(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC2B08A);
  house(builder, 0.35f, 0.3f, 1.55f, 1.2f, 0.55f, 0xD9C4A0, kDarkWood, 0.4f, true);
  door(builder, 0.95f, 1.2f, 0.22f, 0.36f, kDarkWood);
  window(builder, 0.6f, 0.18f, 1.2f, 0.2f, 0.2f, 'z');
  box(builder, {0.35f, 0, 1.55f}, {0.39f, 0.5f, 1.59f}, kDarkWood);
  box(builder, {1.15f, 0, 1.55f}, {1.19f, 0.5f, 1.59f}, kDarkWood);
  // The bar runs from the outer face of one post to that of the other and overlaps their tops by
  // 0.02. The hides are thinner than the frame and sit in the middle of its depth.
  box(builder, {0.35f, 0.48f, 1.55f}, {1.19f, 0.52f, 1.59f}, kDarkWood);
  box(builder, {0.42f, 0.15f, 1.56f}, {0.72f, 0.46f, 1.58f}, 0x9C7448);
  box(builder, {0.8f, 0.18f, 1.56f}, {1.1f, 0.46f, 1.58f}, 0x8A5A32);
  barrel(builder, 1.6f, 1.55f, 0.14f, 0.2f, kDarkWood);
  // The surface in the barrel is 0.02 narrower than the radius given to the barrel, which leaves a
  // rim round it.
  builder.cylinder(1.6f, 1.55f, 0.19f, 0.2f, 0.12f, 10, 0x7A5A30, false);
}

void buildHuntLodge(MeshBuilder& builder) {
  plot(builder, 2, 2, 0x7DA953);
  // Log courses; the lowest floats a little above the plot.
  for (int k = 0; k < 6; ++k) {
    float y = 0.05f + 0.09f * static_cast<float>(k);
    builder.roofedBox({0.35f, y, 0.4f}, {1.55f, y + 0.09f, 1.3f}, k % 2 == 0 ? kWood : shade(kWood, 0.92f));
  }
  builder.gable({0.3f, 0.59f, 0.35f}, {1.6f, 0.98f, 1.35f}, 0x4F6B3A, kWood, true, 0.08f);
  door(builder, 0.95f, 1.3f, 0.22f, 0.36f, kDarkWood);
  window(builder, 0.6f, 0.25f, 1.3f, 0.18f, 0.18f, 'z');
  chimney(builder, 1.35f, 0.65f, 0.6f, 1.15f, kStone);
  const uint32_t bone = 0xE6D6B8;
  box(builder, {0.85f, 0.5f, 1.31f}, {1.05f, 0.53f, 1.34f}, bone);
  box(builder, {0.84f, 0.53f, 1.32f}, {0.86f, 0.66f, 1.34f}, bone);
  box(builder, {0.82f, 0.58f, 1.32f}, {0.88f, 0.6f, 1.34f}, bone);
  box(builder, {1.04f, 0.53f, 1.32f}, {1.06f, 0.66f, 1.34f}, bone);
  box(builder, {1.0f, 0.58f, 1.32f}, {1.1f, 0.6f, 1.34f}, bone);
  builder.cylinder(1.7f, 1.65f, 0, 0.35f, 0.02f, 6, kDarkWood, true);
  builder.push(translate(1.7f, 0.42f, 1.65f) * rotateX(1.5707964f));  // the target faces +z
  // Each smaller disc is 0.005 thicker on either side than the one around it, so its face lies in
  // front. With equal thickness the faces would share a plane and flicker.
  builder.cylinder(0, 0, -0.02f, 0.02f, 0.14f, 12, kCream, true);
  builder.cylinder(0, 0, -0.025f, 0.025f, 0.09f, 12, 0xD8473B, true);
  builder.cylinder(0, 0, -0.03f, 0.03f, 0.04f, 10, kCream, true);
  builder.pop();
  for (int i = 0; i < 4; ++i) {
    float y = 0.06f * static_cast<float>(i);
    box(builder, {0.25f, y, 1.5f}, {0.6f, y + 0.055f, 1.7f}, shade(kWood, i % 2 == 0 ? 0.85f : 0.9f));
  }
}

// ---- Metal ----

void buildSmithy(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB9AE98);
  house(builder, 0.25f, 0.25f, 1.25f, 1.25f, 0.6f, kStone, 0x8C4A32, 0.4f, true);
  door(builder, 0.62f, 1.25f, 0.24f, 0.38f, kDarkWood);
  // The forge stack is no brick chimney, but it smokes like one.
  box(builder, {0.95f, 0.5f, 0.4f}, {1.15f, 1.25f, 0.6f}, kPlinth);
  // This is the centre of the top of the cap added next: x and z halve the stack's sides, y is the
  // cap's upper face at 1.3. A change to the cap must be repeated here or the smoke starts off the
  // stack. The point goes through the current transform because the list is kept in model space.
  chimneyRecord().push_back(transformPoint(builder.current(), {1.05f, 1.3f, 0.5f}));
  box(builder, {0.93f, 1.25f, 0.38f}, {1.17f, 1.3f, 0.62f}, 0x5A5650);
  // The shed roof begins at 0.55, the height of these four posts, and reaches 0.02 past their
  // outer faces.
  for (float z : {0.35f, 1.85f})
    for (float x : {1.35f, 1.85f}) post(builder, x, z, 0.06f, 0.55f, kDarkWood);
  box(builder, {1.3f, 0.55f, 0.3f}, {1.9f, 0.6f, 1.9f}, 0x8C4A32);
  box(builder, {1.42f, 0, 0.45f}, {1.78f, 0.22f, 0.8f}, kPlinth);
  box(builder, {1.48f, 0.22f, 0.52f}, {1.72f, 0.25f, 0.74f}, 0xF06A1C);
  // The anvil is stacked without gaps: block to 0.16, foot to 0.2, body to 0.26. The horn's cone
  // shares the body's height and overlaps its end at x 1.45 by 0.01.
  builder.cylinder(1.6f, 1.2f, 0, 0.16f, 0.1f, 8, kWood, true);
  box(builder, {1.5f, 0.16f, 1.15f}, {1.7f, 0.2f, 1.25f}, 0x4E5258);
  box(builder, {1.45f, 0.2f, 1.12f}, {1.75f, 0.26f, 1.28f}, 0x4E5258);
  builder.cone(1.4f, 1.2f, 0.2f, 0.26f, 0.06f, 0.01f, 6, 0x4E5258);
  box(builder, {1.4f, 0, 1.55f}, {1.8f, 0.14f, 1.75f}, kWood);
  box(builder, {1.43f, 0.12f, 1.58f}, {1.77f, 0.13f, 1.72f}, 0x4F86B8);
}

void buildGoldsmith(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xD8CFBE);
  box(builder, {0.25f, 0, 0.3f}, {1.75f, 0.75f, 1.45f}, 0xE6DCC8);
  box(builder, {0.22f, 0, 0.27f}, {1.78f, 0.06f, 1.48f}, 0x9A9A92);
  // The roof starts at the walls' top, 0.75, and reaches 0.1 past them on each side.
  builder.pyramid({0.15f, 0.75f, 0.2f}, {1.85f, 1.2f, 1.55f}, 0x5A3A5E);
  window(builder, 0.55f, 0.25f, 1.45f, 0.36f, 0.24f, 'z');
  door(builder, 1.2f, 1.45f, 0.22f, 0.36f, 0x6B4A2E);
  box(builder, {1.12f, 0.48f, 1.46f}, {1.5f, 0.62f, 1.5f}, 0xE8C24A);
  // Centred on the sign at (1.31, 0.55); its depth radius of 0.02 makes it just touch the sign's
  // face at z 1.5.
  builder.ball({1.31f, 0.55f, 1.52f}, 0.04f, 0.04f, 0.02f, kCream, 0);
  // Drawn as a plain box, so nothing enters chimneyRecord() and this building gives no smoke
  // source.
  box(builder, {1.45f, 0.75f, 0.55f}, {1.65f, 1.35f, 0.75f}, 0x8E8A82);  // a furnace flue, not a chimney
}

}  // namespace render
