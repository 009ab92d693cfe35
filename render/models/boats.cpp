// Boats by type, the icon's sailing ship and the placing frame.
//
//   Hull ............... the pointed hull every boat shares
//   Fittings ........... rowboat, cutter, expedition, cargo and passenger ship
//   Sailing ship ....... hull, cabin, mast, gaff sail, jib, cargo
//   Marker
#include "render/models/boats.h"

#include <cmath>
#include <string>

#include "platform/log.h"

#include "render/models/conventions.h"
#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

constexpr uint32_t kDeck = 0xC89457, kSail = 0xEDE3C8, kPortWindow = 0x6FA8D0;

// One row of arguments for hull(). halfBeam runs from the centre line to one side, so 0.48 makes a
// boat 0.96 wide.
struct HullRow {
  float length, halfBeam, height;
  uint32_t hull, stripe;
};

// Indexed by the type in buildVessel, so the order must match its switch. The fittings use fixed
// heights chosen for these rows: hull() lays the deck at 0.95 of the height, which for the
// cutter's 0.2 gives 0.19, where its cabin starts. Changing a height here means moving that boat's
// fittings too.
constexpr HullRow kHulls[5] = {
    {0.9f, 0.2f, 0.12f, 0x8C5A32, 0x3E6E9A},  {1.5f, 0.28f, 0.2f, 0x2F5E8C, 0xF2EEE4},
    {2.2f, 0.36f, 0.28f, 0x4A3426, 0xB89040}, {2.2f, 0.48f, 0.3f, 0x6B4A30, 0x3E7A4A},
    {2.3f, 0.4f, 0.3f, 0xF2EEE4, 0x2F5E8C},
};

void rowboat(MeshBuilder& b) {
  box(b, {-0.06f, 0.1f, -0.19f}, {0.06f, 0.13f, 0.19f}, 0x4A3426);
  for (float side : {-1.0f, 1.0f}) {
    // The pivot sits on the boat's side, at its half beam of 0.2 and its height of 0.12. Giving
    // the angle the sign of the side makes the two oars tilt as mirror images.
    b.push(translate(0, 0.12f, 0.2f * side) * rotateX(0.35f * side));
    // The port oar reaches to −z; the starboard one is its mirror.
    float z0 = -0.32f, z1 = 0, b0 = -0.34f, b1 = -0.26f;
    // The bounds are replaced, not negated, so that the smaller z stays in the min corner. The
    // blade runs to 0.34, a little past the shaft's end at 0.32.
    if (side > 0) z0 = 0, z1 = 0.32f, b0 = 0.26f, b1 = 0.34f;
    box(b, {-0.015f, -0.01f, z0}, {0.015f, 0.01f, z1}, 0x8C5A32);
    box(b, {-0.05f, -0.012f, b0}, {0.05f, 0.012f, b1}, 0x8C5A32);
    b.pop();
  }
}

void cutter(MeshBuilder& b) {
  box(b, {-0.45f, 0.19f, -0.16f}, {-0.12f, 0.42f, 0.16f}, 0xF2EEE4);
  box(b, {-0.47f, 0.42f, -0.18f}, {-0.1f, 0.45f, 0.18f}, 0xC0463A);
  box(b, {-0.13f, 0.3f, -0.14f}, {-0.11f, 0.37f, 0.14f}, kPortWindow);
  box(b, {0.15f, 0.19f, -0.015f}, {0.18f, 0.9f, 0.015f}, 0x4A3426);
  // The spar is modelled along +x and then turned down towards the bow: from (0.16, 0.75) a length
  // of 0.55 at -0.9 radians ends near x 0.50, y 0.32.
  b.push(translate(0.16f, 0.75f, 0) * rotateZ(-0.9f));
  box(b, {0, -0.012f, -0.012f}, {0.55f, 0.012f, 0.012f}, 0x4A3426);
  b.pop();
  box(b, {0.45f, 0.2f, -0.1f}, {0.6f, 0.45f, 0.1f}, 0x7A8A5A);
  box(b, {0.3f, 0.19f, 0.12f}, {0.42f, 0.27f, 0.24f}, 0xD8A040);
}

void expedition(MeshBuilder& b) {
  for (float x : {-0.35f, 0.35f}) {
    box(b, {x - 0.02f, 0.27f, -0.02f}, {x + 0.02f, 1.6f, 0.02f}, 0x8C5A32);
    // The sail starts 0.002 inside the mast's front face at x + 0.02, so no gap shows between
    // them.
    box(b, {x + 0.018f, 0.55f, -0.36f}, {x + 0.042f, 0.95f, 0.36f}, kSail);
    box(b, {x + 0.018f, 1.05f, -0.28f}, {x + 0.042f, 1.4f, 0.28f}, kSail);
  }
  box(b, {0.33f, 1.6f, -0.005f}, {0.62f, 1.66f, 0.005f}, 0xC0463A);
  box(b, {-0.95f, 0.27f, -0.3f}, {-0.6f, 0.5f, 0.3f}, 0x8C5A32);
  // The hull's bow is at x 1.1, half of its length of 2.2, so this spar reaches 0.25 beyond it.
  box(b, {0.62f, 0.27f, -0.015f}, {1.35f, 0.3f, 0.015f}, 0x8C5A32);
}

void cargoShip(MeshBuilder& b) {
  const float columns[4][2] = {{-0.7f, -0.44f}, {-0.36f, -0.1f}, {-0.02f, 0.24f}, {0.32f, 0.58f}};
  for (int c = 0; c < 4; ++c) {
    bool darkPort = c % 2 == 0;  // port crates of columns 1 and 3, starboard crates of 2 and 4
    box(b, {columns[c][0], 0.29f, -0.32f}, {columns[c][1], 0.5f, -0.05f}, darkPort ? 0xB07A44 : 0xC8955A);
    box(b, {columns[c][0], 0.29f, 0.05f}, {columns[c][1], 0.48f, 0.32f}, darkPort ? 0xC8955A : 0xB07A44);
  }
  box(b, {0.62f, 0.29f, -0.02f}, {0.66f, 1.3f, 0.02f}, 0x8C5A32);
  box(b, {0.678f, 0.6f, -0.42f}, {0.702f, 1.15f, 0.42f}, kSail);
}

void passengerShip(MeshBuilder& b) {
  box(b, {-0.8f, 0.29f, -0.3f}, {0.6f, 0.62f, 0.3f}, 0xF2EEE4);
  box(b, {-0.82f, 0.62f, -0.32f}, {0.62f, 0.66f, 0.32f}, 0x2F5E8C);
  for (int k = 0; k < 6; ++k) {
    // Panes 0.12 wide at a pitch of 0.22: the last, k = 5, runs from 0.38 to 0.5 and stays within
    // the cabin, which ends at 0.6.
    float x0 = -0.72f + 0.22f * static_cast<float>(k), x1 = -0.6f + 0.22f * static_cast<float>(k);
    // The pane straddles the cabin wall at z -0.3 and stands out by 0.006, which keeps its face
    // off the wall's plane.
    box(b, {x0, 0.42f, -0.306f}, {x1, 0.52f, -0.298f}, kPortWindow);
    box(b, {x0, 0.42f, 0.298f}, {x1, 0.52f, 0.306f}, kPortWindow);
  }
  b.cylinder(0.1f, 0, 0.66f, 1, 0.08f, 8, 0xC0463A, true);
  b.cylinder(0.1f, 0, 0.96f, 1.02f, 0.085f, 8, 0x2A2A2A, true);
}

// The ship's main sail point at (u across from the mast, v up), both 0..1.
V3 sailPoint(float u, float v) {
  // Blends between the foot of the sail (x0, y0) and its head (x1, y1). The corners are (0.2,
  // 0.78) and (0.2, 1.75) at the mast, (-0.85, 0.8) and (-0.75, 2.0) at the outer edge. The belly
  // in z vanishes at u 0 and 1 but not at foot or head, where the second sine is still about 0.45
  // and 0.51; it peaks at 0.16 near the middle.
  float x0 = 0.2f - 1.05f * u, x1 = 0.2f - 0.95f * u;
  float y0 = 0.78f + 0.02f * u, y1 = 1.75f + 0.25f * u;
  const float pi = 3.14159265f;
  return {x0 + v * (x1 - x0), y0 + v * (y1 - y0), 0.16f * std::sin(pi * u) * std::sin(pi * (0.15f + 0.68f * v))};
}

// Half the gap between the two faces of a sail cloth. Two faces in one
// plane fight for the same depth and show both colours in a stipple; held
// this far apart, each side shows its own colour alone.
constexpr float kClothGap = 0.003f;

// A triangle seen from both sides, each face moved off the plane towards its own side.
void twoSided(MeshBuilder& b, V3 p, V3 q, V3 r, uint32_t front, uint32_t back) {
  // The corners must span an area, since the direction of the offset comes from their cross
  // product. The front is the side from which p, q, r run counter-clockwise; the back lists them
  // in reverse so that it faces the other way.
  V3 off = normalize(cross(q - p, r - p)) * kClothGap;
  b.tri(p + off, q + off, r + off, front);
  b.tri(p - off, r - off, q - off, back);
}

// The same for a four-cornered cell.
void twoSidedQuad(MeshBuilder& b, V3 p, V3 q, V3 r, V3 s, uint32_t front, uint32_t back) {
  // The normal is taken at p from its neighbours q and s and used for all four corners, so a
  // slightly bent cell is moved as one piece.
  V3 off = normalize(cross(q - p, s - p)) * kClothGap;
  b.quad(p + off, q + off, r + off, s + off, front);
  b.quad(p - off, s - off, r - off, q - off, back);
}

}  // namespace

void hull(MeshBuilder& b, float L, float W, float H, uint32_t c, uint32_t stripe) {
  // The stern is at xs, the bottom ends at xk, and the straight rim ends at xb, from where the
  // sides run in to the bow. For L 1.5 and H 0.2 these are -0.75, 0.48 and 0.54, with the bottom
  // yk at -0.06, below y = 0.
  float xs = -L / 2, xk = 0.32f * L, xb = xk + 0.06f, yk = -0.3f * H;
  uint32_t port = shade(c, 0.9f);
  b.quad({xs + 0.04f, yk, 0.75f * W}, {xk, yk, 0.75f * W}, {xb, H, W}, {xs, H, W}, c);
  // The corners run from bow to stern here and from stern to bow on the other side, so both sides
  // wind outwards. A new face must keep to this.
  b.quad({xk, yk, -0.75f * W}, {xs + 0.04f, yk, -0.75f * W}, {xs, H, -W}, {xb, H, -W}, port);
  V3 bow{L / 2, 1.15f * H, 0};
  b.tri({xk, yk, 0.75f * W}, bow, {xb, H, W}, c);
  b.tri({xb, H, -W}, bow, {xk, yk, -0.75f * W}, port);
  b.tri({xk, yk, 0.75f * W}, {xk, yk, -0.75f * W}, bow, shade(c, 0.7f));
  b.quad({xs + 0.04f, yk, -0.75f * W}, {xs + 0.04f, yk, 0.75f * W}, {xs, H, W}, {xs, H, -W}, shade(c, 0.85f));
  // One slab through the whole hull, of which only the rim outside the sides shows. Its top at
  // 0.86 H stays under the deck at 0.95 H, and it stops at xb because the hull narrows beyond.
  box(b, {xs - 0.005f, 0.72f * H, -W - 0.005f}, {xb, 0.86f * H, W + 0.005f}, stripe);
  float yd = 0.95f * H, wd = 0.94f * W;
  b.quad({xs + 0.02f, yd, wd}, {xk + 0.05f, yd, wd}, {xk + 0.05f, yd, -wd}, {xs + 0.02f, yd, -wd}, kDeck);
  b.tri({xk + 0.05f, yd, wd}, {L / 2 - 0.04f, 1.08f * H, 0}, {xk + 0.05f, yd, -wd}, kDeck);
}

void buildVessel(MeshBuilder& builder, int type) {
  // Done before the table is read, so a type outside 0 to 4 builds the passenger ship, without a
  // log line, instead of indexing past the rows.
  int t = type >= 0 && type <= 3 ? type : 4;
  const HullRow& row = kHulls[t];
  hull(builder, row.length, row.halfBeam, row.height, row.hull, row.stripe);
  switch (t) {
    case 0: rowboat(builder); break;
    case 1: cutter(builder); break;
    case 2: expedition(builder); break;
    case 3: cargoShip(builder); break;
    default: passengerShip(builder); break;
  }
}

void buildShip(MeshBuilder& b) {
  // 1. Hull with its own numbers.
  const uint32_t c = 0x4A3426, port = shade(c, 0.9f);
  V3 bow{1.55f, 0.62f, 0};
  // The same faces in the same order as in hull(), but the bottom lies at y 0 instead of below it.
  b.quad({-1.15f, 0, 0.38f}, {1.0f, 0, 0.38f}, {1.1f, 0.5f, 0.52f}, {-1.25f, 0.5f, 0.52f}, c);
  b.quad({1.0f, 0, -0.38f}, {-1.15f, 0, -0.38f}, {-1.25f, 0.5f, -0.52f}, {1.1f, 0.5f, -0.52f}, port);
  b.tri({1.0f, 0, 0.38f}, bow, {1.1f, 0.5f, 0.52f}, c);
  b.tri({1.1f, 0.5f, -0.52f}, bow, {1.0f, 0, -0.38f}, port);
  b.tri({1.0f, 0, 0.38f}, {1.0f, 0, -0.38f}, bow, shade(c, 0.7f));
  b.quad({-1.15f, 0, -0.38f}, {-1.15f, 0, 0.38f}, {-1.25f, 0.5f, 0.52f}, {-1.25f, 0.5f, -0.52f}, shade(c, 0.85f));
  box(b, {-1.26f, 0.38f, -0.53f}, {1.1f, 0.44f, 0.53f}, 0x3E6E9A);
  b.quad({-1.22f, 0.45f, 0.48f}, {1.1f, 0.45f, 0.48f}, {1.1f, 0.45f, -0.48f}, {-1.22f, 0.45f, -0.48f}, kDeck);
  b.tri({1.1f, 0.45f, 0.48f}, {1.5f, 0.55f, 0}, {1.1f, 0.45f, -0.48f}, kDeck);
  // 2. Side plates.
  for (float side : {-1.0f, 1.0f}) {
    b.push(translate(0.25f, 0.2f, 0.55f * side) * rotateX(0.12f * side));
    b.ball({0, 0, 0}, 0.32f, 0.26f, 0.025f, 0x5C412F, 0);
    b.pop();
  }
  // 3. Stern cabin.
  box(b, {-1.12f, 0.45f, -0.26f}, {-0.65f, 0.78f, 0.26f}, 0xE8DCC4);
  box(b, {-1.15f, 0.78f, -0.29f}, {-0.62f, 0.83f, 0.29f}, 0x3E6E9A);
  // Both windows sit on the cabin's wall at x -0.65, the one towards the mast, and must move with
  // it.
  window(b, -0.65f, 0.55f, -0.13f, 0.11f, 0.11f, 'x');
  window(b, -0.65f, 0.55f, 0.13f, 0.11f, 0.11f, 'x');
  b.cylinder(-0.8f, 0.15f, 0.83f, 1, 0.03f, 6, 0x3A3A3A, true);
  box(b, {-1.45f, 0.5f, -0.02f}, {-1.2f, 0.53f, 0.02f}, kDarkWood);
  // 4. Mast.
  b.cylinder(0.25f, 0, 0.45f, 2.15f, 0.045f, 6, kDarkWood, true);
  // 5. Main sail, 5 × 5 cells, both faces, and its seams.
  const uint32_t cloth = 0xF1E8D2;
  for (int j = 1; j <= 5; ++j) {
    // Odd columns are slightly darker, so the stripes begin and end alike. The front face is the
    // one towards -z, away from the belly, because u runs towards -x.
    uint32_t front = j % 2 ? shade(cloth, 0.96f) : cloth, back = shade(front, 0.9f);
    float u0 = static_cast<float>(j - 1) / 5, u1 = static_cast<float>(j) / 5;
    for (int i = 0; i < 5; ++i) {
      float v0 = static_cast<float>(i) / 5, v1 = static_cast<float>(i + 1) / 5;
      V3 a = sailPoint(u0, v0), bb = sailPoint(u1, v0), cc = sailPoint(u1, v1), d = sailPoint(u0, v1);
      twoSidedQuad(b, a, bb, cc, d, front, back);
    }
  }
  for (float u : {0.2f, 0.4f, 0.6f, 0.8f})
    for (int i = 0; i < 5; ++i) {
      V3 p = sailPoint(u, static_cast<float>(i) / 5), q = sailPoint(u, static_cast<float>(i + 1) / 5);
      // Along a seam x and z may rise or fall, hence the fmin and fmax; y grows with v, so p.y is
      // already the lower end. The margin of 0.006 exceeds kClothGap, which lets the seam show on
      // both faces.
      box(b, {std::fmin(p.x, q.x) - 0.006f, p.y, std::fmin(p.z, q.z) - 0.006f},
          {std::fmax(p.x, q.x) + 0.006f, q.y, std::fmax(p.z, q.z) + 0.006f}, 0xD9CBA8);
    }
  // 6. Boom, gaff, bowsprit.
  box(b, {-0.87f, 0.73f, -0.025f}, {0.24f, 0.77f, 0.025f}, kDarkWood);
  // Lays the gaff along the sail's head, from (0.2, 1.75) to (-0.75, 2.0). atan2 keeps the signs
  // of both steps, so the angle points aft and up, about 2.88 radians.
  b.push(translate(0.2f, 1.75f, 0) * rotateZ(std::atan2(0.25f, -0.95f)));
  // The sail's head is 0.98234 long, the root of 0.95² + 0.25²; the gaff goes 0.06 beyond it.
  box(b, {0, -0.02f, -0.02f}, {1.04234f, 0.02f, 0.02f}, kDarkWood);
  b.pop();
  box(b, {1.45f, 0.53f, -0.02f}, {2.05f, 0.57f, 0.02f}, kDarkWood);
  // 7. Jib and flag.
  V3 head{0.3f, 1.95f, 0}, tack{1.95f, 0.62f, 0}, clew{0.42f, 0.64f, 0}, belly{0.89f, 1.07f, 0.12f};
  // belly is the mean of the three corners, pushed 0.12 towards +z. The three triangles go round
  // it in one direction, head to tack to clew, so their front colours fall on the same side;
  // swapping two corners in one would turn that panel's colours over.
  twoSided(b, head, tack, belly, cloth, 0xD8D0BD);
  twoSided(b, tack, clew, belly, cloth, 0xD8D0BD);
  twoSided(b, clew, head, belly, cloth, 0xD8D0BD);
  box(b, {0.25f, 2.15f, -0.01f}, {0.52f, 2.28f, 0.01f}, 0xF2CF4A);
  // 8. Cargo on deck.
  const float xs[3] = {-0.45f, -0.07f, 0.31f};
  const uint32_t crates[3] = {0x9C6B3F, 0xB78A55, 0x9C6B3F}, bands[3] = {0x75502F, 0x89673F, 0x75502F};
  for (int i = 0; i < 3; ++i) {
    // The gap between the second crate, ending at 0.13, and the third, starting at 0.31, leaves
    // room for the mast at x 0.25.
    box(b, {xs[i], 0.45f, -0.2f}, {xs[i] + 0.2f, 0.65f, 0}, crates[i]);
    // The band is 0.005 larger than the crate all round, so no two faces share a plane.
    box(b, {xs[i] - 0.005f, 0.535f, -0.205f}, {xs[i] + 0.205f, 0.565f, 0.005f}, bands[i]);
  }
  // Moves the origin up to the deck, so the barrel's heights count from there. The hoops mirror
  // each other, 0.044 from either end of its 0.22, and stand 0.0032 outside its wall.
  b.push(translate(0, 0.45f, 0));
  b.cylinder(0.85f, 0.2f, 0, 0.22f, 0.08f, 8, kWood, true);
  b.cylinder(0.85f, 0.2f, 0.044f, 0.0594f, 0.0832f, 8, kIron, false);
  b.cylinder(0.85f, 0.2f, 0.1606f, 0.176f, 0.0832f, 8, kIron, false);
  b.pop();
}

void buildMarker(MeshBuilder& b, int w, int h, uint32_t colour) {
  if (w < 1 || h < 1) {
    logline("WARN", "model: no marker of " + std::to_string(w) + "x" + std::to_string(h));
    return;
  }
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The origin is a corner of the area, not its centre, and the rails lie inside it: for 2 by 3
  // the frame covers x 0 to 2 and z 0 to 3. They overlap at the corners, which does not show, as
  // all four share one colour and height.
  box(b, {0, 0.02f, 0}, {fw, 0.05f, 0.06f}, colour);
  box(b, {0, 0.02f, fh - 0.06f}, {fw, 0.05f, fh}, colour);
  box(b, {0, 0.02f, 0}, {0.06f, 0.05f, fh}, colour);
  box(b, {fw - 0.06f, 0.02f, 0}, {fw, 0.05f, fh}, colour);
}

}  // namespace render
