// Goods models, one branch per item, from a few shared shapes (jar, sack,
// bottle, log pile, plank stack, fruit, ore lump, rings of balls).
#include "render/models/items.h"

#include <cmath>
#include <string>

#include "platform/log.h"
#include "render/models/conventions.h"
#include "render/scene/gl.h"

namespace render {

namespace {

using enum core::Item;

constexpr float kPi = 3.14159265f;
constexpr uint32_t kFallbackColour = 0xB04AB0;  // no catalogue row: a colour no good uses

void box(MeshBuilder& b, V3 min, V3 max, uint32_t colour) { b.box(min, max, colour, false); }
void ball(MeshBuilder& b, V3 c, float r, uint32_t colour, int sub) { b.ball(c, r, r, r, colour, sub); }
// Fixed to the axis x = z = 0; a cylinder elsewhere needs a pushed transform or a direct call to
// b.cylinder.
void cyl(MeshBuilder& b, float y0, float y1, float r, int n, uint32_t colour, bool cap = true) {
  b.cylinder(0, 0, y0, y1, r, n, colour, cap);
}

// Point k of n on a ring of radius r at height y, from angle a0.
V3 onRing(int k, int n, float r, float y, float a0 = 0) {
  // The casts come before the division, as k / n in integers would be 0 for every k below n. Point
  // 1 of 6 at radius 0.15 lands at x 0.075, z 0.13. The ring lies flat, around the y axis.
  float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n) + a0;
  return {r * std::cos(a), y, r * std::sin(a)};
}

void jar(MeshBuilder& b, uint32_t body, uint32_t lid) {
  cyl(b, -0.4f, 0.2f, 0.26f, 10, body);
  cyl(b, 0.2f, 0.3f, 0.28f, 10, lid);
  // The label's front, z 0.27, stands just 0.01 proud of the jar's 0.26 radius; a wider jar would
  // swallow it.
  box(b, {-0.18f, -0.2f, 0.23f}, {0.18f, 0.05f, 0.27f}, kCream);
}

// The feeds and flour share this shape, so the label colour and the item's own colour are what
// tell them apart.
void sack(MeshBuilder& b, uint32_t colour, uint32_t label) {
  b.ball({0, -0.12f, 0}, 0.34f, 0.3f, 0.28f, colour, 1);
  b.cone(0, 0, 0.12f, 0.3f, 0.16f, 0.08f, 8, colour);
  cyl(b, 0.16f, 0.2f, 0.12f, 8, kRope, false);
  box(b, {-0.12f, -0.2f, 0.27f}, {0.12f, 0, 0.29f}, label);
}

void bottle(MeshBuilder& b, uint32_t c, uint32_t capColour) {
  cyl(b, -0.45f, 0.15f, 0.2f, 10, shade(c, 0.95f));
  // The shoulder narrows from the body's radius 0.2 to the neck's 0.07, so the three parts join
  // without a step.
  b.cone(0, 0, 0.15f, 0.3f, 0.2f, 0.07f, 10, shade(c, 0.95f));
  cyl(b, 0.3f, 0.45f, 0.07f, 8, c);
  cyl(b, 0.42f, 0.48f, 0.08f, 8, capColour);
  box(b, {-0.17f, -0.25f, 0.18f}, {0.17f, 0, 0.21f}, kCream);
}

void logPile(MeshBuilder& b, uint32_t c) {
  // The two lower logs lie 0.30 apart in z, exactly two radii, so they touch. The third rests
  // above the middle between them, at z 0.03. The slight shades keep the logs apart to the eye.
  b.logX(-0.42f, 0.42f, -0.18f, -0.12f, 0.15f, 7, c);
  b.logX(-0.42f, 0.42f, -0.18f, 0.18f, 0.15f, 7, shade(c, 0.95f));
  b.logX(-0.38f, 0.38f, 0.1f, 0.03f, 0.15f, 7, shade(c, 1.05f));
}

void plankStack(MeshBuilder& b, uint32_t p) {
  box(b, {-0.45f, -0.35f, -0.2f}, {0.45f, -0.22f, 0.2f}, shade(p, 0.94f));
  box(b, {-0.45f, -0.18f, -0.16f}, {0.45f, -0.05f, 0.24f}, p);
  // The stack's top is y 0.12. buildPlankOf lays its grain marks just above that height, so moving
  // this board means moving them.
  box(b, {-0.45f, -0.01f, -0.12f}, {0.45f, 0.12f, 0.28f}, shade(p, 1.06f));
}

void stalk(MeshBuilder& b, float y0, float y1) { box(b, {-0.02f, y0, -0.02f}, {0.02f, y1, 0.02f}, kDarkWood); }
void leaf(MeshBuilder& b, V3 at) { b.ball(at, 0.13f, 0.03f, 0.07f, kLeaf, 0); }

// The stalk starts at a fixed y 0.28, which meets the top of the ball only for ry = 0.33 (-0.05 +
// 0.33). The present callers all pass that; another height would leave the stalk floating or sunk.
void fruit(MeshBuilder& b, uint32_t c, float rx, float ry, float rz) {
  b.ball({0, -0.05f, 0}, rx, ry, rz, c, 1);
  stalk(b, 0.28f, 0.48f);
  leaf(b, {0.12f, 0.43f, 0});
}

void oreLump(MeshBuilder& b, uint32_t rock, uint32_t nugget) {
  b.ball({-0.05f, -0.1f, 0}, 0.34f, 0.26f, 0.3f, rock, 0);
  const V3 at[4] = {{0.2f, 0.02f, 0.12f}, {0.01415f, 0.1f, 0.26962f}, {-0.198f, 0.02f, 0.14117f},
                    {-0.04216f, 0.1f, -0.02663f}};
  // The nugget centres lie near the rock's surface, so each lump is partly buried and partly
  // showing. The caller's rock colour sets the ores apart along with the nugget colour.
  for (V3 p : at) b.ball(p, 0.1f, 0.08f, 0.1f, nugget, 0);
}

// Under a rotation about z (and an optional shift first).
template <typename F>
void turned(MeshBuilder& b, float angle, F&& part, V3 shift = {}) {
  // The part is rotated about its own origin, and the shift then moves the result. Transforms
  // stack, so a call inside another adds its angle, as the carrot's leaves do.
  b.push(translate(shift.x, shift.y, shift.z) * rotateZ(angle));
  part();
  b.pop();
}

void wheatSheaf(MeshBuilder& b, uint32_t c) {
  // Seven stalks, 0.13 radians apart, turn about the origin rather than their feet, so they cross
  // at y 0 and spread both above and below it. The band sits just under the crossing, where the
  // sheaf is still narrow.
  for (float a : {-0.39f, -0.26f, -0.13f, 0.0f, 0.13f, 0.26f, 0.39f})
    turned(b, a, [&] {
      box(b, {-0.025f, -0.45f, -0.025f}, {0.025f, 0.12f, 0.025f}, 0xC8A848);
      b.ball({0, 0.27f, 0}, 0.085f, 0.2f, 0.085f, c, 0);
    });
  box(b, {-0.16f, -0.18f, -0.1f}, {0.16f, -0.08f, 0.1f}, 0xB0413E);
}

void cheeseWedge(MeshBuilder& b, uint32_t c) {
  const float zf = 0.25f, zb = -0.25f;
  // Corners run counter-clockwise as seen from outside, so each face looks outwards; keep that
  // order when changing a corner. The top rises from -0.05 at the left to 0.1 at the right.
  b.quad({-0.4f, -0.3f, zf}, {0.4f, -0.3f, zf}, {0.4f, 0.1f, zf}, {-0.4f, -0.05f, zf}, c);
  b.quad({-0.4f, -0.05f, zb}, {0.4f, 0.1f, zb}, {0.4f, -0.3f, zb}, {-0.4f, -0.3f, zb}, c);
  b.quad({-0.4f, -0.05f, zf}, {0.4f, 0.1f, zf}, {0.4f, 0.1f, zb}, {-0.4f, -0.05f, zb}, shade(c, 1.08f));
  b.quad({0.4f, -0.3f, zf}, {0.4f, -0.3f, zb}, {0.4f, 0.1f, zb}, {0.4f, 0.1f, zf}, shade(c, 0.9f));
  b.quad({-0.4f, -0.3f, zb}, {-0.4f, -0.3f, zf}, {-0.4f, -0.05f, zf}, {-0.4f, -0.05f, zb}, shade(c, 0.9f));
  // Flattened, darker balls centred on the front face stand out by only 0.02 and read as holes.
  for (V3 p : {V3{-0.2f, -0.15f, 0.25f}, V3{0, -0.05f, 0.25f}, V3{0.2f, -0.15f, 0.25f}})
    b.ball(p, 0.05f, 0.05f, 0.02f, shade(c, 0.8f), 0);
}

void herbBunch(MeshBuilder& b) {
  // Each row is x, y and tilt. The offsets make the sprigs turn about one shared point at (0,
  // -0.42): for a tilt of 0.48, 0.42 sin 0.48 is 0.194 and 0.42 (1 - cos 0.48) is 0.047. A new
  // tilt needs its offsets worked out anew, or the stems no longer meet under the tie.
  const float sprigs[5][3] = {{0.194f, -0.047f, -0.48f}, {0.1f, -0.012f, -0.24f}, {0, 0, 0}, {-0.1f, -0.012f, 0.24f},
                              {-0.194f, -0.047f, 0.48f}};
  const float leafY[8] = {-0.08f, -0.04f, 0.04f, 0.08f, 0.16f, 0.2f, 0.28f, 0.32f};
  // Leaves come in pairs, each pair 0.018 shorter than the one below it.
  const float leafL[8] = {0.11f, 0.11f, 0.092f, 0.092f, 0.074f, 0.074f, 0.056f, 0.056f};
  const uint32_t pairs[3][2] = {{0x6FA44A, 0x669644}, {0x8CBF5A, 0x80AF52}, {0x4E8F34, 0x47832F}};
  for (int j = 0; j < 5; ++j) {
    b.push(translate(sprigs[j][0], sprigs[j][1], 0) * rotateZ(sprigs[j][2]));
    box(b, {-0.016f, -0.45f, -0.016f}, {0.016f, 0.32f, 0.016f}, 0x4A7A2E);
    for (int i = 0; i < 8; ++i) {
      float side = i % 2 == 0 ? 1.0f : -1.0f, l = leafL[i];
      b.push(translate(0, leafY[i], 0) * rotateZ(0.75f * side));
      // The centre lies 0.9 of the leaf's half-length from the stem, so the inner tip overlaps it
      // by a tenth and leaves no gap. Colour moves on with each pair and each sprig; i % 2 chooses
      // between the two tones of a pair. For sprig 1, leaf 4, the row is (1 + 2) % 3 = 0.
      b.ball({side * 0.9f * l, 0, 0}, l, 0.38f * l, 0.55f * l, pairs[(j + i / 2) % 3][i % 2], 0);
      // Drops the leaf's transform only; the sprig's stays for the next leaf and the flower or
      // bud.
      b.pop();
    }
    // The second and last sprigs carry a three-ball flower that narrows upwards; the others end in
    // a bud.
    if (j == 1 || j == 4) {
      const float ys[3] = {0.36f, 0.42f, 0.48f}, ws[3] = {0.045f, 0.037f, 0.029f};
      const uint32_t cs[3] = {0x7E5FC0, 0x9A7AD8, 0x7E5FC0};
      for (int k = 0; k < 3; ++k) b.ball({0, ys[k], 0}, ws[k], 0.04f, ws[k], cs[k], 0);
    } else {
      b.ball({0, 0.36f, 0}, 0.05f, 0.07f, 0.05f, 0x8CBF5A, 0);
    }
    b.pop();
  }
  cyl(b, -0.36f, -0.27f, 0.075f, 10, kRope);
  box(b, {0.06f, -0.34f, -0.01f}, {0.16f, -0.31f, 0.01f}, kRope);
}

void cakeWithFruit(MeshBuilder& b, uint32_t fruitColour) {
  cyl(b, -0.3f, 0, 0.42f, 14, 0xE2B66A);
  cyl(b, 0, 0.06f, 0.4f, 14, fruitColour);
  for (int k = 0; k < 6; ++k) {
    // 1.05 radians is close to a sixth of a turn (1.047), so six pieces close the ring almost
    // evenly.
    float a = 1.05f * static_cast<float>(k);
    ball(b, {0.26f * std::cos(a), 0.09f, 0.26f * std::sin(a)}, 0.05f, shade(fruitColour, 0.85f), 0);
  }
}

void meat(MeshBuilder& b, uint32_t c, bool smoked) {
  b.ball({-0.06f, -0.05f, 0}, 0.34f, 0.26f, 0.22f, c, 1);
  // The bone starts at x 0.18, inside the meat, whose end is at 0.28, so it looks stuck in.
  box(b, {0.18f, 0.08f, -0.04f}, {0.42f, 0.16f, 0.04f}, 0xF1E3C6);
  ball(b, {0.44f, 0.12f, 0}, 0.06f, 0xF1E3C6, 0);
  // One thin plate through the meat: it is larger than the cross-section by 0.04 in y and 0.02 in
  // z, so only its rim shows, as a string around the joint.
  if (smoked) box(b, {-0.02f, -0.35f, -0.24f}, {0.02f, 0.25f, 0.24f}, kRope);
}

// Adds the shape around the origin with its front towards +z. c is the item's catalogue colour,
// which some branches leave aside for fixed ones. There is no default, so an item without a branch
// yields an empty model and no message; a new item needs its case here.
void model(MeshBuilder& b, core::Item item, uint32_t c) {
  switch (item) {
    case wheat: wheatSheaf(b, c); break;
    case corn:
      turned(b, 0.4f, [&] {
        b.ball({0, 0, 0}, 0.17f, 0.42f, 0.17f, c, 1);
        // Both husk leaves are single quads wound to face the front, so each lists its corners in
        // its own order.
        b.quad({0, -0.45f, 0.05f}, {0.2f, -0.4f, 0.1f}, {0.18f, 0.2f, 0.12f}, {0.02f, 0.1f, 0.12f}, 0x7DB847);
        b.quad({0, -0.45f, 0.05f}, {-0.02f, 0.1f, 0.12f}, {-0.18f, 0.2f, 0.12f}, {-0.2f, -0.4f, 0.1f}, 0x6FA33E);
      });
      break;
    case carrot:
      turned(b, -0.6f, [&] {
        b.cone(0, 0, -0.45f, 0.25f, 0.02f, 0.17f, 8, c);
        // These angles add to the carrot's own -0.6, giving -0.95, -0.6 and -0.25 in all.
        for (float a : {-0.35f, 0.0f, 0.35f})
          turned(b, a, [&] { box(b, {-0.03f, 0.25f, -0.03f}, {0.03f, 0.5f, 0.03f}, kLeaf); });
      });
      break;
    case potato:
      b.ball({-0.1f, -0.05f, 0}, 0.3f, 0.22f, 0.24f, c, 1);
      b.ball({0.2f, -0.15f, 0.12f}, 0.2f, 0.16f, 0.17f, shade(c, 0.95f), 1);
      break;
    case sugarcane: {
      // Each cane is moved sideways and then turned about the origin, so the outer two stand apart
      // at the foot and draw together at the top: the left one runs from about x -0.18 to -0.02.
      const float xs[3] = {-0.1f, 0, 0.1f}, turns[3] = {-0.18f, 0, 0.18f};
      for (int i = 0; i < 3; ++i)
        turned(b, turns[i], [&] {
          b.cylinder(xs[i], 0, -0.45f, 0.45f, 0.06f, 6, c, true);
          // The rings are 0.005 wider than the cane, enough to show as joints.
          for (float y : {-0.2f, 0.05f, 0.3f}) b.cylinder(xs[i], 0, y, y + 0.03f, 0.065f, 6, shade(c, 0.8f), false);
        });
      break;
    }
    case cotton:
      b.ball({0, 0, 0}, 0.28f, 0.25f, 0.26f, 0xF4F1EA, 1);
      b.ball({0.2f, 0.12f, 0.05f}, 0.16f, 0.15f, 0.16f, 0xF4F1EA, 1);
      b.ball({-0.2f, 0.1f, 0.05f}, 0.16f, 0.15f, 0.16f, 0xF4F1EA, 1);
      b.cone(0, 0, -0.42f, -0.2f, 0.12f, 0.2f, 6, 0x7A5A3A);
      break;
    case pumpkin:
      // The balls overlap, radius 0.2 on a ring of 0.15, and the alternating shade brings out the
      // ribs.
      for (int k = 0; k < 6; ++k) b.ball(onRing(k, 6, 0.15f, -0.08f), 0.2f, 0.27f, 0.2f, k % 2 ? c : shade(c, 0.95f), 0);
      cyl(b, 0.15f, 0.32f, 0.04f, 6, 0x6E8F3A);
      break;
    case strawberry:
      b.cone(0, 0, -0.42f, 0.18f, 0.02f, 0.26f, 8, c);
      b.ball({0, 0.18f, 0}, 0.26f, 0.08f, 0.26f, c, 0);
      b.ball({0, 0.25f, 0}, 0.2f, 0.05f, 0.2f, kLeaf, 0);
      break;
    case egg:
      b.ball({-0.12f, -0.05f, 0}, 0.2f, 0.28f, 0.2f, c, 1);
      b.ball({0.18f, -0.12f, 0.08f}, 0.17f, 0.23f, 0.17f, shade(c, 0.97f), 1);
      break;
    case milk:
      cyl(b, -0.45f, 0.15f, 0.2f, 10, c);
      b.cone(0, 0, 0.15f, 0.35f, 0.2f, 0.08f, 10, c);
      cyl(b, 0.35f, 0.42f, 0.09f, 8, 0x3F72B8);
      cyl(b, -0.2f, -0.05f, 0.205f, 10, 0x3F72B8, false);
      break;
    case wool:
    case yarn:
      b.ball({0, 0, 0}, 0.36f, 0.33f, 0.36f, c, 1);
      // Three hoops tilted about the centre, 0.01 wider than the ball, so they show as wound
      // thread.
      for (float a : {-0.6f, 0.0f, 0.6f}) turned(b, a, [&] { cyl(b, -0.02f, 0.02f, 0.37f, 12, shade(c, 0.82f), false); });
      break;
    case honey: jar(b, c, 0xC98B4A); break;
    case fish:
    case smokedfish:
      b.ball({0, 0, 0}, 0.42f, 0.2f, 0.12f, c, 1);
      b.tri({-0.35f, 0, 0}, {-0.55f, 0.2f, 0}, {-0.55f, -0.2f, 0}, shade(c, 0.85f));
      // The same triangle in the opposite corner order, so the tail shows from both sides.
      b.tri({-0.35f, 0, 0}, {-0.55f, -0.2f, 0}, {-0.55f, 0.2f, 0}, shade(c, 0.85f));
      box(b, {0.26f, 0.04f, 0.1f}, {0.31f, 0.09f, 0.12f}, 0x222222);
      break;
    case wood: case oaklog: logPile(b, c); break;
    case stone:
      b.ball({-0.1f, -0.1f, 0}, 0.3f, 0.24f, 0.26f, c, 0);
      b.ball({0.22f, -0.2f, 0.1f}, 0.18f, 0.14f, 0.16f, shade(c, 0.85f), 0);
      break;
    case clay: b.ball({0, -0.1f, 0}, 0.38f, 0.25f, 0.32f, c, 1); break;
    case chickenfeed: sack(b, c, 0xF2CF4A); break;
    case cowfeed: sack(b, c, 0xF4F0E6); break;
    case sheepfeed: sack(b, c, 0xEDE6DA); break;
    case flour: sack(b, c, 0xE8C45A); break;
    case sugar:
      box(b, {-0.3f, -0.35f, -0.25f}, {0, -0.05f, 0.05f}, 0xFFFFFF);
      box(b, {0.02f, -0.35f, -0.1f}, {0.32f, -0.05f, 0.2f}, 0xF7F7F7);
      box(b, {-0.15f, -0.05f, -0.1f}, {0.15f, 0.25f, 0.2f}, 0xF2F2F2);
      break;
    case bread:
      b.ball({0, -0.1f, 0}, 0.42f, 0.24f, 0.26f, c, 1);
      for (float x : {-0.19f, -0.03f, 0.13f}) box(b, {x, 0.1f, -0.12f}, {x + 0.06f, 0.13f, 0.12f}, 0xF0D3A0);
      break;
    case cake:
      cyl(b, -0.4f, 0, 0.38f, 12, 0xF0D3A0);
      cyl(b, 0, 0.12f, 0.38f, 12, c);
      for (int k = 0; k < 6; ++k) ball(b, onRing(k, 6, 0.26f, 0.16f), 0.05f, 0xD8303A, 0);
      cyl(b, 0.12f, 0.32f, 0.025f, 6, 0xF8E7B0);
      break;
    case pumpkinpie:
      cyl(b, -0.3f, -0.05f, 0.42f, 12, 0xD9A066);
      cyl(b, -0.05f, 0, 0.36f, 12, c);
      b.ball({0, 0.03f, 0}, 0.1f, 0.05f, 0.1f, kCream, 0);
      break;
    case cream: jar(b, c, 0x3F72B8); break;
    case butter:
      box(b, {-0.38f, -0.35f, -0.25f}, {0.38f, -0.25f, 0.25f}, kCream);
      box(b, {-0.3f, -0.25f, -0.18f}, {0.3f, 0.05f, 0.18f}, c);
      break;
    case cheese: cheeseWedge(b, c); break;
    case cloth:
      b.logX(-0.42f, 0.42f, -0.05f, 0, 0.28f, 10, c);
      // The loose end hangs on the roll's front tangent plane: z 0.28 is the radius, and y runs
      // from the axis at -0.05 down to the roll's lowest point, -0.33.
      b.quad({-0.42f, -0.33f, 0.28f}, {0.42f, -0.33f, 0.28f}, {0.42f, -0.05f, 0.28f}, {-0.42f, -0.05f, 0.28f},
             shade(c, 0.95f));
      break;
    case sweater:
      box(b, {-0.28f, -0.4f, -0.1f}, {0.28f, 0.25f, 0.1f}, c);
      turned(b, 0.5f, [&] { box(b, {0.1f, -0.25f, -0.08f}, {0.24f, 0.25f, 0.08f}, c); });
      turned(b, -0.5f, [&] { box(b, {-0.24f, -0.25f, -0.08f}, {-0.1f, 0.25f, 0.08f}, c); });
      box(b, {-0.28f, -0.1f, 0.1f}, {0.28f, -0.03f, 0.11f}, kCream);
      box(b, {-0.1f, 0.2f, -0.1f}, {0.1f, 0.28f, 0.1f}, shade(c, 0.8f));
      break;
    case plank: plankStack(b, c); break;
    case brick:
      box(b, {-0.4f, -0.35f, -0.18f}, {-0.02f, -0.14f, 0.18f}, shade(c, 0.95f));
      box(b, {0.02f, -0.35f, -0.18f}, {0.4f, -0.14f, 0.18f}, c);
      // The upper course is shifted by 0.2, about half a brick, so its joint does not stand over
      // the lower one.
      box(b, {-0.6f, -0.12f, -0.18f}, {-0.22f, 0.09f, 0.18f}, c);
      box(b, {-0.18f, -0.12f, -0.18f}, {0.2f, 0.09f, 0.18f}, shade(c, 0.95f));
      break;
    case fishsoup:
      b.cone(0, 0, -0.35f, 0.05f, 0.22f, 0.42f, 12, kCream);
      cyl(b, 0, 0.03f, 0.38f, 12, c, false);
      b.ball({0.1f, 0.05f, 0.05f}, 0.08f, 0.03f, 0.08f, 0xEE7A2A, 0);
      break;
    case jam: jar(b, c, 0xE99AA6); break;
    case fries:
      b.cone(0, 0, -0.45f, 0.1f, 0.15f, 0.3f, 6, 0xD8473B);
      for (int k = 0; k < 7; ++k) {
        const float zs[3] = {-0.025f, 0.015f, 0.055f};
        // Depth repeats every three fries and height every two, so the pattern repeats only after
        // six. Fries are 0.05 wide at a pitch of 0.06, centred on x 0, and their lower ends are
        // hidden in the carton.
        float x = -0.205f + 0.06f * static_cast<float>(k), z = zs[k % 3], top = k % 2 ? 0.43f : 0.35f;
        box(b, {x, 0, z}, {x + 0.05f, top, z + 0.05f}, c);
      }
      break;
    case popcorn:
      b.cone(0, 0, -0.45f, 0.1f, 0.22f, 0.32f, 8, kCream);
      // This band follows the carton's slope a little outside it: at y -0.3 the carton's radius is
      // about 0.247 and the band's 0.255.
      b.cone(0, 0, -0.3f, -0.1f, 0.255f, 0.29f, 8, 0xD8473B);
      for (int k = 0; k < 9; ++k) {
        const float ys[3] = {0.15f, 0.21f, 0.27f};
        float a = 0.9f * static_cast<float>(k);
        // Three heights in turn keep the heap uneven. Nine steps of 0.9 radians go past a full
        // turn, so the last pieces overlap the first in angle.
        b.ball({0.18f * std::cos(a), ys[k % 3], 0.18f * std::sin(a)}, 0.09f, 0.08f, 0.09f, c, 0);
      }
      break;
    case candle:
      cyl(b, -0.45f, 0.25f, 0.14f, 10, c);
      cyl(b, -0.45f, -0.38f, 0.3f, 10, kBrass);
      box(b, {-0.01f, 0.25f, -0.01f}, {0.01f, 0.3f, 0.01f}, 0x222222);
      b.ball({0, 0.38f, 0}, 0.05f, 0.09f, 0.05f, 0xE88A3A, 0);
      break;
    case birchlog:
      // Birch takes a fixed pale bark and leaves c unused.
      logPile(b, 0xEDE8DC);
      for (float x : {-0.3f, -0.05f, 0.2f}) box(b, {x, -0.06f, 0.3f}, {x + 0.08f, -0.03f, 0.335f}, 0x2E2A26);
      break;
    case palmlog:
      logPile(b, c);
      for (int k = 0; k < 5; ++k) {
        float x = -0.38f + 0.17f * static_cast<float>(k);
        // Thin strips at z 0.335, just beyond the front log's surface at 0.33.
        box(b, {x, -0.34f, 0.32f}, {x + 0.02f, -0.02f, 0.335f}, shade(c, 0.75f));
      }
      break;
    case ironore: case copperore: case tinore: oreLump(b, 0x8E8A82, c); break;
    case silverore: oreLump(b, 0x6E6A66, c); break;
    case goldore: oreLump(b, 0x7A6E62, c); break;
    case berry: {
      const V3 at[7] = {{0.1f, -0.15f, 0},           {0.12432f, -0.03f, 0.12533f}, {-0.02272f, 0.09f, 0.15582f},
                        {-0.18081f, -0.15f, 0.06838f}, {-0.08968f, -0.03f, -0.0708f}, {-0.04216f, 0.09f, -0.1564f},
                        {0.06347f, -0.15f, -0.12364f}};
      for (V3 p : at) ball(b, p, 0.11f, c, 0);
      b.ball({0, 0.22f, 0}, 0.16f, 0.04f, 0.1f, kLeaf, 0);
      break;
    }
    case mushroom:
      cyl(b, -0.45f, 0, 0.1f, 8, 0xF1E3C6);
      b.ball({0, 0.02f, 0}, 0.38f, 0.22f, 0.38f, c, 1);
      for (int k = 0; k < 6; ++k) {
        float a = 1.05f * static_cast<float>(k);
        b.ball({0.22f * std::cos(a), 0.17f, 0.22f * std::sin(a)}, 0.05f, 0.03f, 0.05f, 0xFFFFFF, 0);
      }
      break;
    case herb: herbBunch(b); break;
    case apple: case apricot: case peach: case orange: fruit(b, c, 0.34f, 0.33f, 0.34f); break;
    case pear:
      b.ball({0, -0.05f, 0}, 0.34f, 0.4f, 0.34f, c, 1);
      ball(b, {0, 0.22f, 0}, 0.2f, c, 1);
      stalk(b, 0.35f, 0.55f);
      leaf(b, {0.12f, 0.5f, 0});
      break;
    case cherry:
      for (float side : {-1.0f, 1.0f}) {
        ball(b, {0.15f * side, -0.15f, 0}, 0.2f, c, 1);
        turned(b, -0.5f * side, [&] { box(b, {-0.015f, 0, -0.015f}, {0.015f, 0.38f, 0.015f}, 0x5E8F35); });
      }
      break;
    case plum: fruit(b, c, 0.27f, 0.33f, 0.27f); break;
    case lemon:
      ball(b, {0, -0.05f, 0}, 0.3f, c, 1);
      ball(b, {0, -0.05f, 0.3f}, 0.06f, shade(c, 0.9f), 0);
      stalk(b, 0.25f, 0.45f);
      leaf(b, {0.12f, 0.4f, 0});
      break;
    case grape: {
      // Rows of four, three, two and one; centres are 0.15 apart, less than a grape's width of
      // 0.2, so the bunch has no gaps. dark is matched to at by index, so both tables must change
      // together.
      const V3 at[10] = {{-0.225f, 0.2f, 0}, {-0.075f, 0.2f, 0}, {0.075f, 0.2f, 0},    {0.225f, 0.2f, 0},
                         {-0.15f, 0.05f, 0.05f}, {0, 0.05f, 0.05f}, {0.15f, 0.05f, 0.05f}, {-0.075f, -0.1f, 0},
                         {0.075f, -0.1f, 0},  {0, -0.25f, 0.05f}};
      const bool dark[10] = {true, false, true, false, true, false, true, true, false, true};
      for (int i = 0; i < 10; ++i) ball(b, at[i], 0.1f, dark[i] ? shade(c, 0.95f) : c, 1);
      box(b, {-0.015f, 0.25f, -0.015f}, {0.015f, 0.4f, 0.015f}, kDarkWood);
      break;
    }
    case kiwi:
      b.ball({0, -0.05f, 0}, 0.34f, 0.33f, 0.34f, c, 1);
      b.ball({0, -0.05f, 0.3f}, 0.2f, 0.22f, 0.06f, 0x8AB840, 0);
      stalk(b, 0.28f, 0.48f);
      break;
    case bellpepper:
      b.ball({0, -0.05f, 0}, 0.3f, 0.36f, 0.3f, c, 1);
      cyl(b, 0.28f, 0.42f, 0.05f, 6, 0x5E8F35);
      break;
    case cauliflower:
      b.ball({0, -0.15f, 0}, 0.4f, 0.22f, 0.4f, 0x6FAE4E, 1);
      b.ball({0, 0.02f, 0}, 0.3f, 0.22f, 0.3f, c, 1);
      break;
    case cucumber: turned(b, 0.5f, [&] { b.ball({0, 0, 0}, 0.16f, 0.45f, 0.16f, c, 1); }); break;
    case sunflower:
      box(b, {-0.02f, -0.45f, -0.02f}, {0.02f, 0.05f, 0.02f}, kLeaf);
      // The turn lays the cylinders' axis along z, so the flower faces the front. Local y becomes
      // z, which puts the dark centre, at 0.03 to 0.06, before the petals.
      b.push(translate(0, 0.12f, 0) * rotateX(kPi / 2));
      cyl(b, -0.03f, 0.03f, 0.34f, 14, 0xF2C232);
      cyl(b, 0.03f, 0.06f, 0.16f, 10, kDarkWood);
      b.pop();
      break;
    case venison: meat(b, c, false); break;
    case smokedmeat: meat(b, c, true); break;
    case hide: {
      box(b, {-0.36f, -0.3f, -0.02f}, {0.36f, 0.3f, 0.02f}, c);
      // Columns are x0, x1, y0, y1, not the order box takes, hence the swapped indices below. The
      // tabs are 0.005 thicker than the hide on each side, so they show front and back.
      const float tabs[4][4] = {{-0.36f, -0.3f, -0.34f, -0.26f}, {-0.36f, -0.3f, 0.26f, 0.34f},
                                {0.32f, 0.38f, -0.34f, -0.26f}, {0.32f, 0.38f, 0.26f, 0.34f}};
      for (const auto& t : tabs) box(b, {t[0], t[2], -0.025f}, {t[1], t[3], 0.025f}, shade(c, 0.8f));
      break;
    }
    case applejuice: case orangejuice: case grapejuice: case lemonade: bottle(b, c, kCream); break;
    case fruitpunch:
      cyl(b, -0.4f, -0.3f, 0.12f, 8, kGlass);
      cyl(b, -0.3f, 0.1f, 0.36f, 12, kGlass);
      cyl(b, -0.27f, 0.06f, 0.33f, 12, c);
      for (int k = 0; k < 5; ++k) {
        float a = 1.3f * static_cast<float>(k);
        // The fruit reaches y 0.14, above the bowl's rim at 0.1, and so stays in view.
        ball(b, {0.2f * std::cos(a), 0.08f, 0.2f * std::sin(a)}, 0.06f, k % 2 ? 0xA8202E : 0xF08A1C, 0);
      }
      break;
    case applepie:
      cyl(b, -0.3f, 0, 0.42f, 14, 0xE2B66A);
      cyl(b, 0, 0.06f, 0.4f, 14, 0xE8C060);
      for (float x : {-0.3f, -0.16f, -0.02f, 0.12f, 0.26f}) box(b, {x, 0.06f, -0.38f}, {x + 0.04f, 0.09f, 0.38f}, c);
      break;
    case cherrycake: cakeWithFruit(b, 0xA8202E); break;
    case plumcake: cakeWithFruit(b, 0x5E3A6E); break;
    case compote: jar(b, c, 0x5E8C4A); break;
    case apricotjam: jar(b, c, 0xF2DC3A); break;
    case leather:
      b.push(rotateZ(kPi / 2));  // the roll lies along x
      cyl(b, -0.4f, 0.4f, 0.18f, 12, c);
      // The strap is 0.01 wider than the roll and left uncapped.
      cyl(b, -0.1f, 0.1f, 0.19f, 12, kRope, false);
      b.pop();
      break;
    case sunfloweroil: bottle(b, c, kDarkWood); break;
    case salad: {
      cyl(b, -0.35f, -0.05f, 0.38f, 12, kCream);
      b.ball({0, -0.02f, 0}, 0.34f, 0.14f, 0.34f, c, 0);
      const uint32_t pieces[3] = {0xD8302A, 0x3E7A2E, 0xF1EBD6};
      for (int k = 0; k < 6; ++k) {
        float a = 1.05f * static_cast<float>(k);
        // Six pieces over three colours, so each colour appears twice, on opposite sides.
        b.ball({0.18f * std::cos(a), 0.08f, 0.18f * std::sin(a)}, 0.06f, 0.04f, 0.06f, pieces[k % 3], 0);
      }
      break;
    }
    case game:
      b.ball({0, -0.05f, 0}, 0.38f, 0.2f, 0.2f, c, 1);
      b.ball({0.38f, 0, 0}, 0.13f, 0.11f, 0.1f, c, 1);
      // Two x by two z positions give four legs. They point upwards, from y -0.1 to 0.32, while
      // the body's lowest point just meets the board at -0.25.
      for (float x : {-0.225f, 0.155f})
        for (float z : {-0.1f, 0.06f}) box(b, {x, -0.1f, z}, {x + 0.05f, 0.32f, z + 0.04f}, shade(c, 0.85f));
      box(b, {-0.45f, -0.3f, -0.25f}, {0.5f, -0.25f, 0.25f}, kRope);
      break;
    case sausage: {
      auto link = [&] { b.ball({0, 0, 0}, 0.22f, 0.13f, 0.13f, c, 1); };
      // The outer links tilt towards the raised middle one: the left link's inner end rises about
      // 0.09, close to the middle's 0.1, and overlaps it in x, so the chain looks joined.
      turned(b, 0.4f, link, {-0.36f, 0, 0});
      turned(b, 0, link, {0, 0.1f, 0});
      turned(b, -0.4f, link, {0.36f, 0, 0});
      break;
    }
    case beer:
      cyl(b, -0.35f, 0.25f, 0.24f, 10, 0xD89A2A);
      cyl(b, 0.25f, 0.38f, 0.26f, 10, 0xF8F2E4);
      b.ball({0.06f, 0.4f, 0}, 0.16f, 0.07f, 0.16f, 0xFFFFFF, 0);
      // Moves the origin to the mug's side, so the handle's three boxes are given around the grip.
      b.push(translate(0.3f, -0.05f, 0));
      box(b, {-0.04f, -0.16f, -0.04f}, {0.08f, -0.1f, 0.04f}, 0xC8C0B0);
      box(b, {0.04f, -0.16f, -0.04f}, {0.1f, 0.2f, 0.04f}, 0xC8C0B0);
      box(b, {-0.04f, 0.14f, -0.04f}, {0.08f, 0.2f, 0.04f}, 0xC8C0B0);
      b.pop();
      break;
    case brooch:
      cyl(b, -0.05f, 0.05f, 0.34f, 12, c);
      cyl(b, 0.05f, 0.1f, 0.26f, 12, shade(c, 1.15f));
      b.ball({0, 0.15f, 0}, 0.12f, 0.08f, 0.12f, 0x3F7FBF, 0);
      break;
    case ring:
      for (int k = 0; k < 10; ++k) {
        // Unlike onRing, this circle stands upright in the x-y plane, facing the front; the stone
        // sits at its top.
        float a = 2 * kPi * static_cast<float>(k) / 10;
        ball(b, {0.3f * std::cos(a), 0.3f * std::sin(a), 0}, 0.08f, c, 0);
      }
      ball(b, {0, 0.36f, 0}, 0.12f, 0xD8303A, 0);
      break;
    case belt:
      cyl(b, -0.12f, 0.12f, 0.36f, 12, c);
      // The darker core sticks out 0.01 at both ends and reads as the opening of the rolled belt.
      cyl(b, -0.13f, 0.13f, 0.2f, 12, shade(c, 0.7f));
      box(b, {0.28f, -0.14f, -0.12f}, {0.48f, 0.14f, 0.12f}, 0xC8A050);
      break;
    case goldchain: {
      const float at[9][2] = {{-0.34077f, -0.03276f}, {-0.28103f, -0.10193f}, {-0.19939f, -0.15538f},
                              {-0.10223f, -0.18894f}, {0.00289f, -0.19999f},  {0.10779f, -0.18768f},
                              {0.2043f, -0.15296f},   {0.28489f, -0.09853f},  {0.34329f, -0.02865f}};
      for (const auto& p : at) ball(b, {p[0], p[1], 0}, 0.06f, c, 0);
      // The pendant's top, at y -0.13, overlaps the lowest bead at -0.2, so it hangs without a
      // gap.
      b.ball({0, -0.28f, 0}, 0.13f, 0.15f, 0.08f, shade(c, 1.1f), 0);
      break;
    }
  }
}

}  // namespace

// Items listed here get flat facets; buildItem turns smoothing on for the others. A new item is
// smooth unless added.
bool isFacetedItem(core::Item item) {
  switch (item) {
    case wheat: case cotton: case wool: case stone: case sugar: case popcorn:
    case ironore: case copperore: case tinore: case silverore: case goldore:
      return true;
    default:
      return false;
  }
}

uint32_t plankColor(core::Item log) {
  switch (log) {
    case oaklog: return 0x9A6534;
    case birchlog: return 0xEADBB8;
    case palmlog: return 0xC27B4E;
    // Plain wood gets this tone, and so does any item that is not a log, without a message.
    default: return 0xD8A866;
  }
}

void buildItem(MeshBuilder& builder, core::Item item) {
  // detail and smooth stay set on the builder after this returns. buildPlankOf sets neither and
  // works with what the builder holds.
  builder.detail = 2;
  int i = static_cast<int>(item);
  // Must come before the catalogue lookup below, whose result is dereferenced at once. An item
  // past the end gets a log line and a plain ball, so the caller still has something to draw.
  if (i >= core::kItemCount) {
    logline("WARN", "model: no item " + std::to_string(i));
    builder.smooth = true;
    builder.ball({0, 0, 0}, 0.3f, 0.3f, 0.3f, kFallbackColour, 0);
    return;
  }
  // Set before the first shape is added, as the branches of model do not touch it.
  builder.smooth = !isFacetedItem(item);
  model(builder, item, core::item(item)->colour);
}

void buildPlankOf(MeshBuilder& builder, core::Item log) {
  uint32_t p = plankColor(log);
  plankStack(builder, p);
  // Two darker grain marks float 0.001 above the stack's top at 0.12, so they do not share its
  // surface; the 0.04 gap in x makes them read as a broken line.
  box(builder, {-0.38f, 0.121f, 0}, {-0.12f, 0.125f, 0.02f}, shade(p, 0.78f));
  box(builder, {-0.08f, 0.121f, 0}, {0.18f, 0.125f, 0.02f}, shade(p, 0.78f));
}

}  // namespace render
