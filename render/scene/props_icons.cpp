// Interface icon models of the named mesh library: small models in a box of
// about −0.5..0.5 with their front toward +z, rendered once into the atlas.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/scene/gl.h"
#include "render/scene/props.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

void B(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, uint32_t c) {
  b.box({x0, y0, z0}, {x1, y1, z1}, c, false);
}
// With cap false the ends stay open, leaving just the side wall.
void C(MeshBuilder& b, float x, float z, float y0, float y1, float r, int n, uint32_t c, bool cap = true) {
  b.cylinder(x, z, y0, y1, r, n, c, cap);
}
void E(MeshBuilder& b, float x, float y, float z, float rx, float ry, float rz, int s, uint32_t c) {
  b.ball({x, y, z}, rx, ry, rz, c, s);
}
// Takes a centre and full sizes, where B takes ranges.
void centredBox(MeshBuilder& b, float x, float y, float z, float w, float h, float d, uint32_t c) {
  B(b, x - w / 2, x + w / 2, y - h / 2, y + h / 2, z - d / 2, z + d / 2, c);
}

// Cylinders stand along y, so the coin is built lying down and the quarter turn about x brings its
// +y face round to +z, the front. What is drawn along z ends up vertical, as the bar on the face
// does.
void coin(MeshBuilder& b) {
  b.push(rotateX(kPi / 2));
  C(b, 0, 0, -0.08f, 0.08f, 0.42f, 18, 0xE9B949);
  // Left uncapped so it is a raised ring, with the coin's own face visible inside it.
  C(b, 0, 0, 0.08f, 0.1f, 0.3f, 18, 0xF6D772, false);
  B(b, -0.06f, 0.06f, 0.08f, 0.11f, -0.2f, 0.2f, 0xC9952E);
  b.pop();
}

// Ten outline points 36 degrees apart alternate between radius 0.48 and 0.2. Starting at 90
// degrees puts an outer point at the top.
void star(MeshBuilder& b) {
  V3 p[10];
  for (int j = 0; j < 10; ++j) {
    float a = kPi / 2 + static_cast<float>(j) * kPi / 5, r = j % 2 == 0 ? 0.48f : 0.2f;
    p[j] = {r * std::cos(a), r * std::sin(a), 0};
  }
  for (int j = 0; j < 10; ++j) {
    // Fans the outline around a raised centre, with the modulo joining the last point to the
    // first. The alternating tones make the arms look folded.
    b.tri({0, 0, 0.14f}, p[j], p[(j + 1) % 10], j % 2 == 0 ? 0xF7CB5C : 0xF2B33D);
    // The two outline points are swapped compared with the front, so the back faces point away
    // from it.
    b.tri({0, 0, -0.14f}, p[(j + 1) % 10], p[j], 0xD9982C);
  }
}

void heart(MeshBuilder& b) {
  E(b, -0.19f, 0.1f, 0, 0.24f, 0.24f, 0.2f, 1, 0xD8473B);
  E(b, 0.19f, 0.1f, 0, 0.24f, 0.24f, 0.2f, 1, 0xD8473B);
  // Corners shared by the facets that fill in between and below the two balls; f and back are the
  // same point pushed forward and backward by 0.18.
  V3 l{-0.42f, 0.02f, 0}, r{0.42f, 0.02f, 0}, tip{0, -0.46f, 0}, f{0, -0.08f, 0.18f}, top{0, 0.12f, 0.16f},
      back{0, -0.08f, -0.18f};
  b.tri(l, tip, f, shade(0xD8473B, 1.05f));
  b.tri(f, tip, r, shade(0xD8473B, 1.05f));
  b.tri(l, f, top, 0xD8473B);
  b.tri(f, r, top, 0xD8473B);
  // The back pair runs the other way round the outline from the front pair, so its faces point
  // toward -z, and is shaded darker.
  b.tri(tip, l, back, shade(0xD8473B, 0.8f));
  b.tri(r, tip, back, shade(0xD8473B, 0.8f));
  // The highlight's centre lies just under the lobe's surface, which is at about z = 0.18 here, so
  // a thin cap of it pokes out.
  E(b, -0.22f, 0.2f, 0.17f, 0.07f, 0.05f, 0.03f, 0, 0xF4A49A);
}

// The outer push leans the whole book back. Each page then has its own push inside it, and every
// one needs its pop or the next piece would inherit the page's turn.
void book(MeshBuilder& b) {
  static constexpr float kLines[5] = {0.17f, 0.085f, 0, -0.085f, -0.17f};
  b.push(rotateX(-0.5f));
  B(b, -0.44f, 0.44f, -0.3f, 0.3f, -0.03f, 0, 0x8A4A2C);
  // The opposite turns of 0.12 on the two pages lift their outer edges toward the reader and form
  // a shallow V at the spine.
  b.push(translate(-0.215f, 0, 0) * rotateY(0.12f));
  B(b, -0.2f, 0.2f, -0.27f, 0.27f, 0, 0.05f, 0xF4ECD8);
  for (float y : kLines) B(b, -0.15f, 0.15f, y, y + 0.02f, 0.05f, 0.055f, 0x8C7A60);
  b.pop();
  b.push(translate(0.215f, 0, 0) * rotateY(-0.12f));
  B(b, -0.2f, 0.2f, -0.27f, 0.27f, 0, 0.05f, 0xF8F1E0);
  // Alternating line ends at 0.1 and 0.04 give ragged text, unlike the even lines of the left
  // page.
  for (int i = 0; i < 5; ++i) B(b, -0.15f, i % 2 == 0 ? 0.1f : 0.04f, kLines[i], kLines[i] + 0.02f, 0.05f, 0.055f, 0x8C7A60);
  b.pop();
  // Added after the page's pop, so the ribbon follows the tilt of the book and not that of the
  // right page.
  B(b, 0.12f, 0.17f, -0.36f, 0, 0.04f, 0.06f, 0xC0463A);
  b.pop();
}

void eco(MeshBuilder& b) {
  b.push(rotateX(-0.35f));
  B(b, -0.46f, 0.46f, -0.36f, -0.32f, -0.04f, 0.12f, 0x6E4A2C);
  // The four bars are 0.22, 0.36, 0.3 and 0.6 tall; the one that is lower than its neighbour to
  // the left is red.
  B(b, -0.4f, -0.26f, -0.32f, -0.1f, 0, 0.1f, 0x5FA544);
  B(b, -0.2f, -0.06f, -0.32f, 0.04f, 0, 0.1f, 0x5FA544);
  B(b, 0, 0.14f, -0.32f, -0.02f, 0, 0.1f, 0xD2533F);
  B(b, 0.2f, 0.34f, -0.32f, 0.28f, 0, 0.1f, 0x5FA544);
  // Coins are 0.05 thick and placed 0.07 apart, so a gap of 0.02 separates them in the pile.
  C(b, 0.22f, 0.12f, -0.32f, -0.27f, 0.17f, 16, 0xE9B949);
  C(b, 0.22f, 0.12f, -0.25f, -0.2f, 0.17f, 16, 0xF6D772);
  C(b, 0.22f, 0.12f, -0.18f, -0.13f, 0.17f, 16, 0xE9B949);
  b.pop();
}

void gear(MeshBuilder& b) {
  b.push(rotateX(kPi / 2));
  C(b, 0, 0, -0.1f, 0.1f, 0.3f, 16, 0x8E959C);
  for (int k = 0; k < 8; ++k) {
    // Eight teeth at 45 degree steps, turned inside the outer push. The tooth starts at 0.26,
    // within the disc's radius of 0.3, so it joins without a gap.
    b.push(rotateY(static_cast<float>(k) * kPi / 4));
    B(b, 0.26f, 0.44f, -0.1f, 0.1f, -0.07f, 0.07f, 0x8E959C);
    b.pop();
  }
  // Thicker than the disc by 0.02 at both ends, so the hub shows instead of being buried.
  C(b, 0, 0, -0.12f, 0.12f, 0.11f, 10, 0x5A6066);
  b.pop();
}

void bag(MeshBuilder& b) {
  bool smooth = b.smooth;
  b.smooth = true;
  B(b, -0.27f, 0.27f, -0.36f, 0.22f, -0.14f, 0.14f, 0xA0683A);
  E(b, 0, 0.22f, 0, 0.27f, 0.1f, 0.14f, 1, 0xA0683A);
  B(b, -0.28f, 0.28f, 0.02f, 0.3f, 0.13f, 0.17f, 0x7A4A28);
  B(b, -0.18f, 0.18f, -0.3f, -0.06f, 0.14f, 0.2f, shade(0xA0683A, 1.1f));
  B(b, -0.19f, 0.19f, -0.07f, -0.03f, 0.15f, 0.21f, 0x7A4A28);
  B(b, -0.165f, -0.115f, -0.08f, 0.3f, 0.165f, 0.185f, 0x5A3418);
  B(b, 0.115f, 0.165f, -0.08f, 0.3f, 0.165f, 0.185f, 0x5A3418);
  B(b, -0.18f, -0.1f, -0.02f, 0.04f, 0.18f, 0.2f, 0xE9B949);
  B(b, 0.1f, 0.18f, -0.02f, 0.04f, 0.18f, 0.2f, 0xE9B949);
  B(b, -0.06f, 0.06f, 0.28f, 0.4f, -0.02f, 0.02f, 0x5A3418);
  b.smooth = smooth;
}

// Five touching slabs of growing height step out the horn. The flag then picks green sound arcs or
// a red cross to its right.
void speaker(MeshBuilder& b, bool off) {
  B(b, -0.42f, -0.22f, -0.14f, 0.14f, -0.05f, 0.05f, 0x4A4F58);
  B(b, -0.22f, -0.16f, -0.16f, 0.16f, -0.05f, 0.05f, 0x4A4F58);
  B(b, -0.16f, -0.1f, -0.23f, 0.23f, -0.05f, 0.05f, 0x6A707A);
  B(b, -0.1f, -0.04f, -0.3f, 0.3f, -0.05f, 0.05f, 0x4A4F58);
  B(b, -0.04f, 0.02f, -0.37f, 0.37f, -0.05f, 0.05f, 0x6A707A);
  if (!off) {
    for (float R : {0.16f, 0.3f})
      for (int k = 0; k < 7; ++k) {
        // Seven boxes from -0.84 to 0.84 rad, about 48 degrees either way. They sit 0.045 apart on
        // the inner arc and overlap, but 0.084 apart on the outer one, which looks dotted.
        float a = -0.84f + 0.28f * static_cast<float>(k);
        centredBox(b, 0.08f + R * std::cos(a), R * std::sin(a), 0, 0.05f, 0.06f, 0.08f, 0x3E9B3A);
      }
  } else {
    for (int k = 0; k < 9; ++k) {
      // t runs from -0.18 to 0.18 along both diagonals. The step of 0.045 is less than the box
      // size of 0.06, so the boxes merge into solid strokes.
      float t = -0.18f + 0.045f * static_cast<float>(k);
      centredBox(b, 0.28f + t, t, 0, 0.06f, 0.06f, 0.08f, 0xD8402F);
      centredBox(b, 0.28f + t, -t, 0, 0.06f, 0.06f, 0.08f, 0xD8402F);
    }
  }
}

// The shaft climbs the diagonal x = y in steps of half a box width. The head boxes after it come
// in pairs with x and y swapped, which keeps the wrench symmetric about that diagonal; change both
// of a pair together.
void wrench(MeshBuilder& b) {
  for (int k = 0; k < 8; ++k) {
    float c = -0.26f + 0.075f * static_cast<float>(k);
    B(b, c - 0.075f, c + 0.075f, c - 0.075f, c + 0.075f, -0.05f, 0.05f, k % 2 == 0 ? 0x7A8594 : 0x8A95A3);
  }
  B(b, 0.18f, 0.44f, 0.14f, 0.27f, -0.055f, 0.055f, 0x9AA5B3);
  B(b, 0.14f, 0.27f, 0.18f, 0.44f, -0.055f, 0.055f, 0x9AA5B3);
  B(b, 0.36f, 0.48f, 0.27f, 0.4f, -0.055f, 0.055f, 0xC4CDD8);
  B(b, 0.27f, 0.4f, 0.36f, 0.48f, -0.055f, 0.055f, 0xC4CDD8);
  B(b, -0.46f, -0.22f, -0.3f, -0.2f, -0.055f, 0.055f, 0x9AA5B3);
  B(b, -0.3f, -0.2f, -0.46f, -0.22f, -0.055f, 0.055f, 0x9AA5B3);
  B(b, -0.5f, -0.4f, -0.46f, -0.3f, -0.055f, 0.055f, 0xC4CDD8);
  B(b, -0.46f, -0.3f, -0.5f, -0.4f, -0.055f, 0.055f, 0xC4CDD8);
}

void tierChest(MeshBuilder& b, int n) {
  // 0 is wood, 1 is silver and any other number, negative ones included, is gold.
  uint32_t tier = n == 0 ? 0x6E4A2C : n == 1 ? 0xC8CDD2 : 0xF2C232;
  B(b, -0.4f, 0.4f, -0.35f, 0.1f, -0.28f, 0.28f, 0x9C6B3F);
  // A log of radius 0.28 sunk halfway into the body makes the rounded lid. Its crown is at 0.1 +
  // 0.28 = 0.38, where the bands also end.
  b.logX(-0.4f, 0.4f, 0.1f, 0, 0.28f, 8, shade(0x9C6B3F, 1.1f));
  B(b, -0.33f, -0.23f, -0.36f, 0.38f, -0.29f, 0.29f, tier);
  B(b, 0.23f, 0.33f, -0.36f, 0.38f, -0.29f, 0.29f, tier);
  B(b, -0.07f, 0.07f, -0.08f, 0.08f, 0.27f, 0.31f, tier);
}

// Shared by the shut and open chests. Its top back edge at y = 0.08, z = -0.3 is the hinge line
// both lids are placed on, so a change of size here must be carried into them.
void chestBody(MeshBuilder& b) {
  B(b, -0.42f, 0.42f, -0.4f, 0.08f, -0.3f, 0.3f, 0x9C6B3F);
  B(b, -0.35f, -0.25f, -0.41f, 0.09f, -0.31f, 0.31f, 0xF2C232);
  B(b, 0.25f, 0.35f, -0.41f, 0.09f, -0.31f, 0.31f, 0xF2C232);
}

void chestShut(MeshBuilder& b) {
  chestBody(b);
  // Moves the origin to the hinge line, so lid depth counts forward from 0 and 0.6 reaches the
  // front of the body.
  b.push(translate(0, 0.08f, -0.3f));
  B(b, -0.42f, 0.42f, 0, 0.08f, 0, 0.6f, shade(0x9C6B3F, 1.1f));
  b.logX(-0.42f, 0.42f, 0.08f, 0.3f, 0.3f, 10, shade(0x9C6B3F, 1.18f));
  B(b, -0.35f, -0.25f, -0.01f, 0.09f, -0.01f, 0.61f, 0xF2C232);
  // Radius 0.31 against the lid's 0.3, so the band stands 0.01 proud of the curve.
  b.logX(-0.35f, -0.25f, 0.08f, 0.3f, 0.31f, 10, 0xF2C232);
  B(b, 0.25f, 0.35f, -0.01f, 0.09f, -0.01f, 0.61f, 0xF2C232);
  b.logX(0.25f, 0.35f, 0.08f, 0.3f, 0.31f, 10, 0xF2C232);
  b.pop();
  B(b, -0.08f, 0.08f, -0.14f, 0.06f, 0.29f, 0.34f, 0xF2C232);
  B(b, -0.025f, 0.025f, -0.08f, 0, 0.335f, 0.345f, 0x5A3A10);
}

void chestOpen(MeshBuilder& b) {
  chestBody(b);
  // The gold fill rises to 0.1, just over the rim at 0.08, and the flattened ball on it heaps the
  // middle up to 0.3.
  B(b, -0.38f, 0.38f, -0.05f, 0.1f, -0.26f, 0.26f, 0xF2C232);
  E(b, 0, 0.1f, 0, 0.4f, 0.2f, 0.27f, 1, 0xF2C232);
  static constexpr float kZ[3] = {-0.12f, -0.01f, 0.1f};
  for (int k = 0; k < 9; ++k) {
    // Depth repeats every three coins and height every two, so the scatter takes six coins to
    // repeat.
    float x = -0.3f + 0.075f * static_cast<float>(k), y = k % 2 == 0 ? 0.2f : 0.25f;
    C(b, x, kZ[k % 3], y, y + 0.03f, 0.055f, 8, 0xF8D85A);
  }
  E(b, 0.18f, 0.26f, 0.05f, 0.07f, 0.06f, 0.07f, 0, 0xD8473B);
  E(b, -0.16f, 0.24f, -0.05f, 0.06f, 0.05f, 0.06f, 0, 0x3E6E9A);
  // Same hinge as the shut lid, with a turn of -1.9 rad, about 109 degrees, that swings the front
  // edge up and slightly past vertical.
  b.push(translate(0, 0.08f, -0.3f) * rotateX(-1.9f));
  B(b, -0.42f, 0.42f, 0, 0.08f, 0, 0.56f, shade(0x9C6B3F, 1.1f));
  B(b, -0.35f, -0.25f, -0.01f, 0.09f, -0.01f, 0.57f, 0xF2C232);
  B(b, 0.25f, 0.35f, -0.01f, 0.09f, -0.01f, 0.57f, 0xF2C232);
  b.pop();
}

void wheel(MeshBuilder& b) {
  static constexpr uint32_t kSeg[8] = {0xD8473B, 0xF2C232, 0x5E9A3A, 0x3E6E9A, 0xE88A3A, 0xF4F0E6, 0xB8475E, 0x6FAE4E};
  // Rim point of the wheel at angle a, lying in the xz plane until the quarter turn stands it up
  // to face +z.
  auto P = [](float a) { return V3{0.42f * std::cos(a), 0.05f, 0.42f * std::sin(a)}; };
  b.push(rotateX(kPi / 2));
  // Taking the later rim point before the earlier one turns the wedge toward +y, which becomes the
  // front. kSeg needs one colour for each of the eight wedges.
  for (int k = 0; k < 8; ++k)
    b.tri({0, 0.05f, 0}, P(static_cast<float>(k + 1) * kPi / 4), P(static_cast<float>(k) * kPi / 4), kSeg[k]);
  // Ends at 0.04, just behind the wedges at 0.05, and is 0.02 wider, so it shows as a wooden rim.
  C(b, 0, 0, 0, 0.04f, 0.44f, 16, 0x6E4A2C);
  C(b, 0, 0, 0.05f, 0.09f, 0.06f, 8, 0xE9B949);
  b.pop();
}

void fest(MeshBuilder& b) {
  B(b, -0.48f, -0.4f, -0.48f, 0.42f, -0.04f, 0.04f, 0x8C5A32);
  B(b, 0.4f, 0.48f, -0.48f, 0.42f, -0.04f, 0.04f, 0x8C5A32);
  // The sagging rope as a parabola: 0.2 in the middle and 0.36 at the posts, x = ±0.44.
  auto f = [](float x) { return 0.2f + 0.16f * (x / 0.44f) * (x / 0.44f); };
  for (int j = 0; j < 10; ++j) {
    float xa = -0.44f + 0.088f * static_cast<float>(j), xb = xa + 0.088f;
    // Spans the rope's height at both ends of the piece, so neighbouring boxes meet at their
    // shared point even where the rope is steep.
    B(b, xa, xb, std::min(f(xa), f(xb)) - 0.008f, std::max(f(xa), f(xb)) + 0.008f, -0.01f, 0.01f, 0x5A4636);
  }
  static constexpr uint32_t kC[6] = {0xE8505B, 0xF2B33D, 0x3F7FBF, 0x5FA544, 0xE58ACB, 0xF29A4A};
  for (int m = 0; m < 6; ++m) {
    float x = -0.33f + 0.132f * static_cast<float>(m), t = f(x);
    // Hangs from the rope's height at the pennant's middle. The second triangle is the reverse
    // side, in a darker shade.
    b.tri({x - 0.068f, t, 0}, {x, t - 0.25f, 0}, {x + 0.068f, t, 0}, kC[m]);
    b.tri({x + 0.068f, t, 0}, {x, t - 0.25f, 0}, {x - 0.068f, t, 0}, shade(kC[m], 0.85f));
  }
  for (auto [x, c] : {std::pair{-0.22f, 0xF2B33Du}, {0.22f, 0xE8505Bu}}) {
    // The cord starts at 0.24, which is the rope's height there: 0.2 + 0.16 * 0.25. If f changes,
    // this number has to follow.
    B(b, x - 0.008f, x + 0.008f, -0.06f, 0.24f, -0.008f, 0.008f, 0x3A3A3A);
    E(b, x, -0.21f, 0, 0.16f, 0.17f, 0.16f, 1, c);
    B(b, x - 0.07f, x + 0.07f, -0.07f, -0.04f, -0.07f, 0.07f, 0x3A3A3A);
    B(b, x - 0.07f, x + 0.07f, -0.39f, -0.36f, -0.07f, 0.07f, 0x3A3A3A);
  }
}

void gift(MeshBuilder& b) {
  B(b, -0.36f, 0.36f, -0.4f, 0.22f, -0.36f, 0.36f, 0xD8473B);
  B(b, -0.4f, 0.4f, 0.16f, 0.3f, -0.4f, 0.4f, 0xE85A4A);
  // Both ribbons run right through the box and end 0.01 beyond the lid and the base, so they show
  // on the outer faces.
  B(b, -0.07f, 0.07f, -0.41f, 0.31f, -0.41f, 0.41f, 0xF2C232);
  B(b, -0.41f, 0.41f, -0.41f, 0.31f, -0.07f, 0.07f, 0xF2C232);
  E(b, -0.13f, 0.38f, 0, 0.14f, 0.09f, 0.07f, 0, 0xF2C232);
  E(b, 0.13f, 0.38f, 0, 0.14f, 0.09f, 0.07f, 0, 0xF2C232);
}

}  // namespace

// Matches whole keys first and falls through without adding geometry when none fits.
void buildIconModel(MeshBuilder& b, const std::string& key) {
  if (key == "icon:coin") return coin(b);
  if (key == "icon:star") return star(b);
  if (key == "icon:joy") return heart(b);
  if (key == "icon:log") return book(b);
  if (key == "icon:eco") return eco(b);
  if (key == "icon:crate") {
    B(b, -0.4f, 0.4f, -0.4f, 0.4f, -0.4f, 0.4f, 0xB78A55);
    B(b, -0.42f, 0.42f, -0.06f, 0.06f, -0.42f, 0.42f, 0x8A5A35);
    return B(b, -0.06f, 0.06f, -0.42f, 0.42f, -0.42f, 0.42f, 0x8A5A35);
  }
  if (key == "icon:gear") return gear(b);
  if (key == "icon:bag") return bag(b);
  if (key == "icon:hammer") {
    b.push(rotateZ(-0.6f));
    B(b, -0.05f, 0.05f, -0.45f, 0.25f, -0.05f, 0.05f, 0xB07A45);
    B(b, -0.28f, 0.28f, 0.2f, 0.4f, -0.1f, 0.1f, 0x7E8790);
    return b.pop();
  }
  if (key == "icon:speaker") return speaker(b, false);
  if (key == "icon:speakeroff") return speaker(b, true);
  if (key == "icon:wrench") return wrench(b);
  if (key == "icon:chestshut") return chestShut(b);
  if (key == "icon:chestopen") return chestOpen(b);
  // Has to come after the shut and open keys, which share this prefix: atoi would read "shut" as 0
  // and build the wooden tier. "icon:chest2" gives 2, the gold one.
  if (key.rfind("icon:chest", 0) == 0) return tierChest(b, std::atoi(key.c_str() + 10));
  if (key == "icon:wheel") return wheel(b);
  if (key == "icon:fest") return fest(b);
  if (key == "icon:gift") return gift(b);
  if (key == "icon:check") {
    // Built as an upright bar with a short foot to the left; the turn of about 43 degrees
    // clockwise makes it a tick.
    b.push(rotateZ(-0.75f));
    B(b, -0.05f, 0.07f, -0.4f, 0.35f, -0.05f, 0.05f, 0x4FAF4A);
    B(b, -0.25f, -0.05f, -0.4f, -0.28f, -0.05f, 0.05f, 0x4FAF4A);
    return b.pop();
  }
}

}  // namespace render
