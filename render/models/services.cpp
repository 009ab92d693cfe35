// Service buildings: well, kindergarten, school, fire station, hospital,
// lighthouse and water tower. Static models; beams and warning lights are the
// renderer's.
#include <cmath>

#include "render/models/buildings.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

// Builds the well round the plot's centre (0.5, 0.5). The water's top at 0.29 has to stay above
// the ring's cap at 0.28, or the stone would hide it.
void buildWell(MeshBuilder& builder) {
  plot(builder, 1, 1, 0xB9AE98);
  builder.cylinder(0.5f, 0.5f, 0, 0.28f, 0.32f, 10, kStone, true);
  builder.cylinder(0.5f, 0.5f, 0.27f, 0.29f, 0.24f, 10, 0x3F6E9A, true);
  box(builder, {0.17f, 0.25f, 0.47f}, {0.23f, 0.85f, 0.53f}, kDarkWood);
  box(builder, {0.77f, 0.25f, 0.47f}, {0.83f, 0.85f, 0.53f}, kDarkWood);
  box(builder, {0.15f, 0.62f, 0.49f}, {0.85f, 0.65f, 0.51f}, kDarkWood);
  box(builder, {0.82f, 0.55f, 0.48f}, {0.86f, 0.65f, 0.52f}, kDarkWood);
  // The roof is given in coordinates round its own centre, which the push moves to (0.5, 0.84,
  // 0.5); without the matching pop everything built later would be shifted too. The posts reach
  // 0.85 and so end 0.01 inside it.
  builder.push(translate(0.5f, 0.84f, 0.5f));
  builder.gable({-0.42f, 0, -0.3f}, {0.42f, 0.22f, 0.3f}, 0xB5603A, kWood, true, 0.04f);
  builder.pop();
  builder.cylinder(0.5f, 0.5f, 0.42f, 0.55f, 0.06f, 8, kWood, true);
  box(builder, {0.495f, 0.55f, 0.495f}, {0.505f, 0.63f, 0.505f}, kRope);
}

void buildKindergarten(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xC9D79A);
  house(builder, 0.25f, 0.25f, 1.25f, 1.15f, 0.55f, 0xF2D27A, 0xD8473B, 0.4f, true);
  door(builder, 0.6f, 1.15f, 0.22f, 0.34f, 0x3F72B8);
  window(builder, 0.98f, 0.2f, 1.15f, 0.18f, 0.18f, 'z');
  box(builder, {1.35f, 0, 1.25f}, {1.85f, 0.06f, 1.8f}, 0xE8D49A);
  // These are the posts' lower corners; adding 0.04 makes the outer faces flush with the low box,
  // at 1.85 in x and 1.8 in z.
  const float corners[4][2] = {{1.35f, 1.25f}, {1.35f, 1.76f}, {1.81f, 1.25f}, {1.81f, 1.76f}};
  for (const auto& c : corners) box(builder, {c[0], 0, c[1]}, {c[0] + 0.04f, 0.1f, c[1] + 0.04f}, kWood);
  box(builder, {1.38f, 0, 0.4f}, {1.42f, 0.6f, 0.44f}, kDarkWood);
  box(builder, {1.83f, 0, 0.4f}, {1.87f, 0.6f, 0.44f}, kDarkWood);
  box(builder, {1.38f, 0.58f, 0.4f}, {1.87f, 0.62f, 0.44f}, kDarkWood);
  box(builder, {1.56f, 0.2f, 0.36f}, {1.7f, 0.23f, 0.48f}, 0xD8473B);
  // Nine slats 0.2 apart run from x 0.1 to 1.73; the odd number gives both ends the same colour.
  for (int i = 0; i < 9; ++i) {
    float x = 0.1f + 0.2f * static_cast<float>(i);
    box(builder, {x, 0, 1.9f}, {x + 0.03f, 0.22f, 1.93f}, i % 2 == 0 ? 0x6FB24A : 0xF2D27A);
  }
}

void buildSchool(MeshBuilder& builder) {
  plot(builder, 3, 2, 0xD2C8B0);
  house(builder, 0.25f, 0.3f, 2.4f, 1.2f, 0.62f, kFenceWhite, 0x8C4A32, 0.42f, true);
  door(builder, 1.2f, 1.2f, 0.28f, 0.4f, kDarkWood);
  for (float x : {0.45f, 0.75f, 1.75f, 2.05f}) window(builder, x, 0.24f, 1.2f, 0.18f, 0.22f, 'z');
  // The turret starts at 0.9, below the ridge at 0.62 + 0.42 = 1.04, so the roof closes round its
  // foot.
  box(builder, {1.18f, 0.9f, 0.6f}, {1.48f, 1.25f, 0.9f}, kFenceWhite);
  builder.pyramid({1.14f, 1.25f, 0.56f}, {1.52f, 1.5f, 0.94f}, 0x8C4A32);
  builder.cylinder(1.33f, 0.75f, 1.0f, 1.12f, 0.06f, 8, kBrass, true);
  box(builder, {2.6f, 0, 1.5f}, {2.63f, 0.95f, 1.53f}, kIron);
  box(builder, {2.63f, 0.75f, 1.51f}, {2.85f, 0.9f, 1.52f}, 0x3F72B8);
}

void buildFireStation(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB9B2A6);
  house(builder, 0.15f, 0.3f, 1.45f, 1.6f, 0.62f, 0xB5523B, 0x8E2A22, 0.32f, true);
  // Frame, door leaf and grooves end at z 1.63, 1.65 and 1.66, each in front of the last. The
  // strips at multiples of 0.092 split the 0.46 high leaf into five fields.
  box(builder, {0.32f, 0, 1.6f}, {1.08f, 0.5f, 1.63f}, kCream);
  box(builder, {0.36f, 0, 1.62f}, {1.04f, 0.46f, 1.65f}, 0x8C2A22);
  for (float y : {0.092f, 0.184f, 0.276f, 0.368f}) box(builder, {0.36f, y, 1.65f}, {1.04f, y + 0.012f, 1.66f}, 0x6E1E18);
  window(builder, 1.25f, 0.28f, 1.6f, 0.14f, 0.16f, 'z');
  box(builder, {1.5f, 0, 0.35f}, {1.85f, 1.35f, 0.7f}, 0xB5523B);
  box(builder, {1.48f, 1.35f, 0.33f}, {1.87f, 1.42f, 0.72f}, 0x8E2A22);
  builder.pyramid({1.48f, 1.42f, 0.33f}, {1.87f, 1.62f, 0.72f}, 0x8E2A22);
  window(builder, 1.675f, 0.95f, 0.7f, 0.1f, 0.16f, 'z');
  // The centre at 1.66 less the radius of 0.04 is 1.62, so the ball rests on the top of the
  // pyramid.
  builder.ball({1.675f, 1.66f, 0.525f}, 0.05f, 0.04f, 0.05f, 0x3A7FE0, 1);
  box(builder, {0.2f, 0, 1.7f}, {1.2f, 0.012f, 1.95f}, 0xD8D2C4);
}

void buildHospital(MeshBuilder& builder) {
  plot(builder, 3, 2, 0xCFD8C0);
  box(builder, {0.2f, 0, 0.25f}, {2.8f, 0.85f, 1.45f}, kCream);
  box(builder, {0.17f, 0, 0.22f}, {2.83f, 0.06f, 1.48f}, 0x9A9A92);
  box(builder, {0.15f, 0.85f, 0.2f}, {2.85f, 0.92f, 1.5f}, 0xBFC4C8);
  for (float x : {0.45f, 0.95f, 1.95f, 2.45f})
    for (float y : {0.2f, 0.55f}) window(builder, x, y, 1.45f, 0.18f, 0.18f, 'z');
  door(builder, 1.39f, 1.45f, 0.22f, 0.36f, 0x6FA8D0);
  // Each pass builds one bench from its left end x0. The back rest is at the smaller z, so the
  // seats face away from the building.
  for (float x0 : {1.14f, 1.66f}) {
    box(builder, {x0, 0.08f, 1.6f}, {x0 + 0.2f, 0.105f, 1.69f}, kWood);
    box(builder, {x0, 0.105f, 1.58f}, {x0 + 0.2f, 0.18f, 1.6f}, kWood);
    box(builder, {x0 + 0.015f, 0, 1.61f}, {x0 + 0.04f, 0.08f, 1.68f}, 0x5A4636);
    box(builder, {x0 + 0.16f, 0, 1.61f}, {x0 + 0.185f, 0.08f, 1.68f}, 0x5A4636);
  }
  box(builder, {1.32f, 0.62f, 1.45f}, {1.68f, 0.82f, 1.47f}, 0xFFFFFF);
  // Both crosses use bars whose thickness is 0.32 of their length: 0.0512 to 0.16 here and 0.1408
  // to 0.44 on the roof. The two bars of a cross share a front face and a colour, so the overlap
  // does not show.
  box(builder, {1.42f, 0.6944f, 1.47f}, {1.58f, 0.7456f, 1.49f}, 0xD8302A);
  box(builder, {1.4744f, 0.64f, 1.47f}, {1.5256f, 0.8f, 1.49f}, 0xD8302A);
  box(builder, {1.28f, 0.92f, 0.7796f}, {1.72f, 0.94f, 0.9204f}, 0xD8302A);
  box(builder, {1.4296f, 0.92f, 0.63f}, {1.5704f, 0.94f, 1.07f}, 0xD8302A);
}

void buildLighthouse(MeshBuilder& builder) {
  builder.cylinder(0.5f, 0.5f, 0, 0.12f, 0.42f, 10, 0x8E8A82, true);
  for (int k = 0; k < 6; ++k) {
    float fk = static_cast<float>(k);
    // Ring k starts where ring k - 1 ends, in height and in radius, since 0.28 and 0.025 are the
    // steps of both its ends. Ring 5 ends at 1.8 with radius 0.15, where the gallery begins, so
    // changing the count means moving everything above.
    builder.cone(0.5f, 0.5f, 0.12f + 0.28f * fk, 0.4f + 0.28f * fk, 0.3f - 0.025f * fk, 0.275f - 0.025f * fk, 12,
                 k % 2 == 0 ? 0xD23A2E : kCream);
  }
  builder.cylinder(0.5f, 0.5f, 1.8f, 1.84f, 0.24f, 12, 0x3A3A3A, true);
  builder.cylinder(0.5f, 0.5f, 1.84f, 2.04f, 0.13f, 10, 0xFFF2B0, true);
  for (int i = 0; i < 6; ++i) {
    // The step is a sixth of a turn, and the 0.13 below is the lantern's own radius, so the bars
    // straddle its edge.
    float a = static_cast<float>(i) * 1.0471976f;
    float x = 0.5f + 0.13f * std::cos(a), z = 0.5f + 0.13f * std::sin(a);
    box(builder, {x - 0.01f, 1.84f, z - 0.01f}, {x + 0.01f, 2.04f, z + 0.01f}, 0x3A3A3A);
  }
  builder.cone(0.5f, 0.5f, 2.04f, 2.22f, 0.17f, 0, 10, 0xB02A22);
  box(builder, {0.47f, 0.18f, 0.77f}, {0.53f, 0.42f, 0.8f}, 0x7A4E2C);
}

void buildWaterTower(MeshBuilder& builder) {
  plot(builder, 2, 2, 0xB9AE98);
  box(builder, {0.3f, 0, 0.3f}, {1.7f, 0.12f, 1.7f}, kStone);
  for (float x : {0.42f, 1.5f})
    for (float z : {0.42f, 1.5f}) box(builder, {x, 0.12f, z}, {x + 0.08f, 1.05f, z + 0.08f}, kDarkWood);
  box(builder, {0.38f, 1.0f, 0.38f}, {1.62f, 1.06f, 1.62f}, kDarkWood);
  builder.cylinder(1, 1, 1.06f, 1.62f, 0.56f, 14, 0xA8794A, true);
  for (float y : {1.14f, 1.34f, 1.54f}) builder.cylinder(1, 1, y, y + 0.04f, 0.575f, 14, 0x5A5E62, true);
  builder.cone(1, 1, 1.62f, 1.9f, 0.62f, 0.05f, 14, 0xB5603A);
  box(builder, {1.52f, 0.12f, 1.6f}, {1.55f, 1.6f, 1.63f}, kWood);
  box(builder, {1.64f, 0.12f, 1.6f}, {1.67f, 1.6f, 1.63f}, kWood);
  for (int k = 0; k < 10; ++k) {
    // The rungs climb from 0.25 to 0.25 + 0.14 × 9 = 1.51, just under the rails' end at 1.6.
    float y = 0.25f + 0.14f * static_cast<float>(k);
    box(builder, {1.52f, y, 1.6f}, {1.67f, y + 0.02f, 1.63f}, kWood);
  }
  for (float z : {0.44f, 1.52f})
    for (float y : {0.55f, 0.95f}) box(builder, {0.46f, y, z}, {1.54f, y + 0.05f, z + 0.04f}, kWood);
  box(builder, {0.44f, 0.55f, 0.46f}, {0.48f, 0.6f, 1.54f}, kWood);
  box(builder, {1.52f, 0.55f, 0.46f}, {1.56f, 0.6f, 1.54f}, kWood);
  box(builder, {0.62f, 0.12f, 1.42f}, {0.68f, 1.08f, 1.48f}, 0x5A5E62);
  box(builder, {0.62f, 0.3f, 1.48f}, {0.68f, 0.34f, 1.7f}, 0x5A5E62);
  barrel(builder, 0.85f, 1.72f, 0.08f, 0.12f, 0x7A6A5A);
}

}  // namespace render
