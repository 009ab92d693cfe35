// Gear icons: cap, helmet, shirt, armour, two pairs of boots and the tool.
#include "render/models/gear.h"

namespace render {

namespace {

// Marks the parts that take the tint. Painter knows them by this value alone, so no other part
// colour may equal it, or that part would turn white in the mask.
constexpr uint32_t T = kGearTint;
constexpr uint32_t kSteel = 0xA9B1BA, kDarkSteel = 0x7C858F, kBrown = 0x5A3A24, kSole = 0x3E2C20, kWoodGear = 0x6E4A2C,
                   kLeather = 0x8A6A4A, kGold = 0xE2B54A, kHandle = 0xB07A45;

// Draws in a part's colour, or in the mask's white and black.
struct Painter {
  // A reference: the painter draws straight into the caller's builder and must not outlive it.
  MeshBuilder& b;
  bool mask;
  // With the mask on, T becomes white and any other colour black, so kSteel gives 0x000000. Shapes
  // do not depend on the mask, so mask and coloured icon cover the same outline.
  uint32_t operator()(uint32_t colour) const { return mask ? (colour == T ? 0xFFFFFF : 0x000000) : colour; }
  void box(V3 min, V3 max, uint32_t colour) const { b.box(min, max, (*this)(colour), false); }
  void ball(V3 c, float rx, float ry, float rz, uint32_t colour) const { b.ball(c, rx, ry, rz, (*this)(colour), 1); }
  // Cylinders and cones stand on the y axis of the current frame; to place one elsewhere, push a
  // transform first.
  void cylinder(float y0, float y1, float r, int n, uint32_t colour) const {
    b.cylinder(0, 0, y0, y1, r, n, (*this)(colour), true);
  }
  void cone(float y0, float y1, float r0, float r1, int n, uint32_t colour) const {
    b.cone(0, 0, y0, y1, r0, r1, n, (*this)(colour));
  }
};

void cap(const Painter& p) {
  p.b.push(rotateX(0.42f));
  p.cylinder(-0.16f, -0.11f, 0.47f, 20, T);
  p.cone(-0.11f, 0.2f, 0.27f, 0.22f, 16, T);
  p.cylinder(0.2f, 0.23f, 0.22f, 16, T);
  // The band is slightly wider than the crown's foot (0.275 against 0.27), otherwise the crown
  // would hide it.
  p.cylinder(-0.11f, -0.02f, 0.275f, 16, kBrown);
  p.b.pop();
}

void helmet(const Painter& p) {
  p.b.push(rotateX(0.2f));
  p.cylinder(-0.26f, -0.04f, 0.31f, 18, kSteel);
  // Three cones make the dome. Each starts with the radius the last one ended with (0.31, 0.25,
  // 0.13, then 0), so a changed radius must be changed in two places.
  p.cone(-0.04f, 0.12f, 0.31f, 0.25f, 18, kSteel);
  p.cone(0.12f, 0.24f, 0.25f, 0.13f, 18, kSteel);
  p.cone(0.24f, 0.28f, 0.13f, 0, 18, kSteel);
  p.cylinder(-0.3f, -0.22f, 0.335f, 18, T);
  p.box({-0.045f, 0.12f, -0.26f}, {0.045f, 0.4f, 0.2f}, T);
  p.box({-0.035f, -0.42f, 0.29f}, {0.035f, -0.2f, 0.35f}, kDarkSteel);
  p.b.pop();
}

void shirt(const Painter& p) {
  p.box({-0.24f, -0.4f, -0.1f}, {0.24f, 0.24f, 0.1f}, T);
  // The origin moves to the shoulder, so the sleeve turns about its inner end at x 0. The other
  // sleeve mirrors both the place and the angle.
  p.b.push(translate(-0.24f, 0.2f, 0) * rotateZ(-0.75f));
  p.box({-0.34f, -0.13f, -0.09f}, {0, 0.03f, 0.09f}, T);
  p.b.pop();
  p.b.push(translate(0.24f, 0.2f, 0) * rotateZ(0.75f));
  p.box({0, -0.13f, -0.09f}, {0.34f, 0.03f, 0.09f}, T);
  p.b.pop();
  p.box({-0.12f, 0.2f, 0.1f}, {0.12f, 0.26f, 0.12f}, kLeather);
  for (float y : {0.08f, -0.07f, -0.22f}) p.box({-0.025f, y, 0.1f}, {0.025f, y + 0.05f, 0.125f}, kWoodGear);
}

void armour(const Painter& p) {
  p.box({-0.27f, -0.04f, -0.12f}, {0.27f, 0.26f, 0.13f}, kSteel);
  p.box({-0.21f, -0.38f, -0.11f}, {0.21f, -0.04f, 0.12f}, kSteel);
  p.box({-0.1f, 0.2f, 0.13f}, {0.1f, 0.26f, 0.135f}, kDarkSteel);
  p.box({-0.015f, -0.3f, 0.12f}, {0.015f, 0.2f, 0.15f}, kDarkSteel);
  // m flips the side. The balls are symmetrical, so mirroring their centre in x is enough.
  for (float m : {1.0f, -1.0f}) {
    p.ball({-0.33f * m, 0.2f, 0}, 0.15f, 0.08f, 0.15f, kSteel);
    p.ball({-0.36f * m, 0.12f, 0}, 0.12f, 0.06f, 0.13f, kDarkSteel);
  }
  // The tinted plate lies on the chest's front at z 0.13. The belt comes out to 0.15, and the
  // buckle starts there so that it lies on top.
  p.box({-0.13f, -0.02f, 0.13f}, {0.13f, 0.16f, 0.15f}, T);
  p.box({-0.22f, -0.3f, -0.12f}, {0.22f, -0.21f, 0.15f}, T);
  p.box({-0.05f, -0.31f, 0.15f}, {0.05f, -0.2f, 0.17f}, kGold);
}

void boots(const Painter& p, bool metal) {
  p.b.push(rotateY(-0.42f));
  // Leather boots carry the tint on the whole upper; metal ones are steel and carry it on the cuff
  // alone, so the two masks differ.
  uint32_t upper = metal ? kSteel : T;
  float legTop = metal ? 0.16f : 0.06f;
  // Left boot, then the right one shifted.
  p.box({-0.27f, -0.36f, -0.42f}, {-0.07f, -0.3f, 0.12f}, kSole);
  p.box({-0.265f, -0.3f, -0.41f}, {-0.075f, -0.14f, 0.1f}, upper);
  p.box({-0.265f, -0.14f, -0.41f}, {-0.075f, legTop, -0.16f}, upper);
  // The cuff wraps the top of the leg: 0.12 to 0.22 around 0.16 for metal, 0.02 to 0.07 around
  // 0.06 for leather. Change legTop and the cuff together.
  if (metal) p.box({-0.28f, 0.12f, -0.43f}, {-0.06f, 0.22f, -0.14f}, T);
  else p.box({-0.27f, 0.02f, -0.42f}, {-0.07f, 0.07f, -0.15f}, kBrown);
  // The right boot repeats the left one's numbers plus 0.34 in x and 0.24 in z (-0.27 becomes
  // 0.07, -0.42 becomes -0.18); a change to one boot must be made in both.
  p.box({0.07f, -0.36f, -0.18f}, {0.27f, -0.3f, 0.36f}, kSole);
  p.box({0.075f, -0.3f, -0.17f}, {0.265f, -0.14f, 0.34f}, upper);
  p.box({0.075f, -0.14f, -0.17f}, {0.265f, legTop, 0.08f}, upper);
  if (metal) p.box({0.06f, 0.12f, -0.19f}, {0.28f, 0.22f, 0.1f}, T);
  else p.box({0.07f, 0.02f, -0.18f}, {0.27f, 0.07f, 0.09f}, kBrown);
  p.b.pop();
}

void tool(const Painter& p) {
  p.b.push(rotateZ(-0.65f));
  p.box({-0.05f, -0.46f, -0.05f}, {0.05f, 0.24f, 0.05f}, kHandle);
  // The grip is 0.012 thicker than the handle on each side, so the tint lies around the wood and
  // is not hidden inside it.
  p.box({-0.062f, -0.44f, -0.062f}, {0.062f, -0.12f, 0.062f}, T);
  p.box({-0.3f, 0.18f, -0.1f}, {0.24f, 0.4f, 0.1f}, kSteel);
  p.box({0.24f, 0.21f, -0.075f}, {0.33f, 0.37f, 0.075f}, kDarkSteel);
  p.b.pop();
}

}  // namespace

// Both passes, coloured and mask, go through the same drawing functions. A kind outside 0..5,
// negative ones too, gives the tool.
void buildGearIcon(MeshBuilder& builder, int kind, bool mask) {
  Painter p{builder, mask};
  switch (kind) {
    case 0: cap(p); break;
    case 1: helmet(p); break;
    case 2: shirt(p); break;
    case 3: armour(p); break;
    case 4: boots(p, false); break;
    case 5: boots(p, true); break;
    default: tool(p); break;
  }
}

}  // namespace render
