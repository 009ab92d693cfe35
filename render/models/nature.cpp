// Nature models: trees, bushes, rocks, ores, mushrooms and herbs, each varied
// by the object's seed through the model hash (keys as numbered below), and
// the log and rubble piles.
//
//   Common frame ....... place, size and turn shared by every kind
//   Rock cluster ....... stones, boulders and ore rocks
//   Kinds .............. one function each
//   Piles .............. buildLogs, buildRubble
#include "render/models/nature.h"

#include <cmath>
#include <string>

#include "platform/log.h"
#include "render/models/conventions.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// A full turn in radians; multiplying it by a hash value from 0 to 1 gives a direction.
constexpr float kTau = 6.2831855f;

constexpr uint32_t kCaps[4] = {0xC8553D, 0x9C6B3F, 0xD9B76A, 0x8A5A3A};    // only the first has dots
constexpr uint32_t kBlooms[4] = {0x8E6FC4, 0xA48AD6, 0xF4F0E6, 0xF2CF4A};  // herb flowers

// Sway bytes for the plants that set one here, so values must stay within 0 to 255. Rocks and
// mushrooms leave the builder's sway as they find it.
constexpr uint8_t kSwayOak = 110, kSwayBerry = 60, kSwayBirch = 120, kSwayPalm = 170, kSwayHerbs = 150;

// What every kind is built from: the seed's hash, the object's foot and size.
struct Frame {
  // A reference, so every part goes straight into the caller's builder, which has to outlive the
  // frame.
  MeshBuilder& b;
  uint32_t seed;
  float px, pz, s;
  // The result depends on the seed and key alone, so two traits reading the same key vary in step.
  // A new trait needs a key its kind does not use yet; buildNature itself takes 1, 2, 3 and 40.
  // Loops read a run of keys, one per part, so raising a part count can run into the next block.
  float h(uint32_t k) const { return modelHash(seed, k); }
};

// Turns a hash value into a whole number of equally wide steps. Callers scale by a factor just
// under a whole number: 3.99 gives 0 to 3 even when the hash is exactly 1, which keeps it a valid
// index into a table of four.
int count(float v) { return static_cast<int>(v); }  // truncates towards zero

// The big rock in the middle of a cluster: its centre and radii.
struct Rock {
  V3 centre;
  // Zero radii mean that no rock was made, which onSkin checks for before dividing.
  float rx = 0, ry = 0, rz = 0;
};

// Appends between lo and hi stones and returns the first, which stands on the object's foot at
// full radius r times the size. The others are 0.35 to 0.75 of that and are pushed out in a random
// direction. Only oreRock uses the returned rock, to seat its crystals.
Rock rockCluster(const Frame& f, int lo, int hi, uint32_t colour, float r) {
  Rock big;
  // With lo 1, hi 4 and a hash of 0.6, 3.99 * 0.6 is 2.39, which truncates to 2 and gives 3
  // stones.
  int n = lo + count((static_cast<float>(hi - lo) + 0.99f) * f.h(50));
  for (int i = 0; i < n; ++i) {
    uint32_t u = static_cast<uint32_t>(i);
    uint32_t c = shade(colour, 0.85f + 0.25f * f.h(100 + u));
    float theta = kTau * f.h(51 + u);
    float d = i == 0 ? 0.0f : f.s * (0.1f + 0.12f * f.h(60 + u));
    float rho = i == 0 ? r * f.s : r * f.s * (0.35f + 0.4f * f.h(70 + u));
    // A hash below 0.25 makes a flat stone, 0.45 of its radius high; otherwise the height is 0.7
    // to 0.95 of it.
    float ry = f.h(80 + u) < 0.25f ? rho * 0.45f : rho * (0.7f + 0.25f * f.h(90 + u));
    // Placing the centre at 0.55 of the height radius sinks the lowest 0.45 of it below ground, so
    // the stone looks bedded: a radius of 0.2 reaches 0.09 down.
    V3 centre{f.px + d * std::cos(theta), 0.55f * ry, f.pz + d * std::sin(theta)};
    float rz = rho * (0.75f + 0.35f * f.h(110 + u));
    f.b.ball(centre, rho, ry, rz, c, i % 2);
    if (i == 0) big = {centre, rho, ry, rz};
  }
  if (f.h(120) < 0.3f)
    f.b.ball({f.px - 0.03f, 0.75f * r * f.s, f.pz + 0.02f}, 0.55f * r * f.s, 0.03f, 0.45f * r * f.s, 0x7FA753, 0);
  return big;
}

// Where a crystal aimed at `at` breaks out of the big rock: the point of the
// rock's skin on the line from its centre towards `at`, kept to the upper half
// so that an upright spike leans out of the rock rather than into it. The skin
// is taken a little inside the round shape, as the rock's flat faces lie.
V3 onSkin(const Rock& rock, V3 at) {
  if (rock.rx <= 0 || rock.ry <= 0 || rock.rz <= 0) return at;
  // Dividing by the radii turns the ellipsoid into a unit sphere, where finding the skin is a
  // plain normalize; the return line scales back. The offset must not be zero, which oreRock
  // ensures by aiming at least 0.9 * 0.084 away from the rock's vertical axis.
  V3 q{(at.x - rock.centre.x) / rock.rx, (at.y - rock.centre.y) / rock.ry, (at.z - rock.centre.z) / rock.rz};
  // Raises the direction to at least 0.45 up for 1 across, about 24 degrees. An offset of (0.6,
  // 0.1, 0) becomes (0.6, 0.27, 0), and ends near (0.82, 0.37, 0) after the next line.
  q.y = std::fmax(q.y, 0.45f * std::sqrt(q.x * q.x + q.z * q.z));
  q = normalize(q) * 0.9f;
  return {rock.centre.x + q.x * rock.rx, rock.centre.y + q.y * rock.ry, rock.centre.z + q.z * rock.rz};
}

// A short trunk under three to five overlapping cones that grow narrower and lighter towards the
// top, the whole tree leaning slightly.
void pineTree(const Frame& f) {
  const float s = f.s;
  f.b.sway = kSwayPine;
  uint32_t needles = shade(kDarkGreen, 0.88f + 0.25f * f.h(8));
  // Moves the foot to the origin, tilts and moves back, so the tree leans about its foot instead
  // of swinging around the cell corner. The lean stays within 0.06 radians, about 3.4 degrees,
  // either way.
  f.b.push(translate(f.px, 0, f.pz) * rotateZ((f.h(7) - 0.5f) * 0.12f) * translate(-f.px, 0, -f.pz));
  f.b.cylinder(f.px, f.pz, 0, 0.22f * s, 0.05f * s, 6, kDarkWood, true);
  int n = count(f.h(5) * 2.99f) + 3;
  float w = 0.8f + 0.45f * f.h(6);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    // Tiers must start below the tip of the one before. With n = 3 and heights in units of 1.15 *
    // s, the first spans 0.14 to 0.56 and the second starts at 0.39.
    float y0 = 1.15f * s * (0.14f + 0.75f * t);
    f.b.cone(f.px, f.pz, y0, y0 + 1.15f * s * (0.42f - 0.1f * t), w * s * (0.3f - 0.17f * t), 0, 7,
             shade(needles, 1 + 0.07f * static_cast<float>(i)));
  }
  f.b.pop();
}

void oakTree(const Frame& f) {
  const float s = f.s;
  f.b.sway = kSwayOak;
  float trunk = s * (0.25f + 0.15f * f.h(5));
  // The trunk runs 0.08 * s past its nominal height, while the main crown ball reaches down to at
  // most 0.02 * s above it, so the two join at any hash value.
  f.b.cylinder(f.px, f.pz, 0, trunk + 0.08f * s, s * (0.045f + 0.02f * f.h(6)), 6, kDarkWood, true);
  uint32_t crown = f.h(7) < 0.15f ? 0xA9B84A : shade(kLeaf, 0.85f + 0.3f * f.h(8));
  f.b.ball({f.px, trunk + 0.22f * s, f.pz}, s * (0.24f + 0.06f * f.h(10)), s * (0.2f + 0.05f * f.h(11)),
           s * (0.24f + 0.06f * f.h(12)), crown, 0);
  int n = count(f.h(9) * 3.99f) + 2;
  for (int j = 0; j < n; ++j) {
    uint32_t u = static_cast<uint32_t>(j);
    float theta = kTau * f.h(13 + u), d = s * (0.1f + 0.08f * f.h(20 + u));
    float r = s * (0.12f + 0.08f * f.h(27 + u));
    f.b.ball({f.px + d * std::cos(theta), trunk + s * (0.2f + 0.18f * f.h(34 + u)), f.pz + d * std::sin(theta)}, r,
             0.9f * r, r, shade(crown, 0.95f + 0.15f * f.h(41 + u)), 0);
  }
}

void berryBushModel(const Frame& f) {
  const float s = f.s;
  f.b.sway = kSwayBerry;
  uint32_t leaf = shade(kLeaf, 0.9f + 0.25f * f.h(5));
  float t = 0.2f * s * (0.8f + 0.4f * f.h(12));
  // The centre height of 0.7 * t is a little less than the height radius of 0.75 * t, so the ball
  // dips into the ground and no gap shows beneath the bush.
  f.b.ball({f.px, 0.7f * t, f.pz}, t, 0.75f * t, t, shade(leaf, 0.9f + 0.15f * f.h(17)), 0);
  int n = count(f.h(6) * 2.99f) + 1;
  for (int j = 0; j < n; ++j) {
    uint32_t u = static_cast<uint32_t>(j);
    float theta = kTau * f.h(8 + u), d = 0.1f * s;
    float r = 0.12f * s * (0.8f + 0.4f * f.h(13 + u));
    f.b.ball({f.px + d * std::cos(theta), 0.7f * r, f.pz + d * std::sin(theta)}, r, 0.75f * r, r,
             shade(leaf, 0.9f + 0.15f * f.h(18 + u)), 0);
  }
  uint32_t berry = f.h(36) < 0.5f ? 0xD8303A : 0x3A3A7A;
  int berries = count(f.h(22) * 5.99f);
  for (int j = 0; j < berries; ++j) {
    uint32_t u = static_cast<uint32_t>(j);
    float theta = kTau * f.h(23 + u), d = 0.15f * s;
    f.b.ball({f.px + d * std::cos(theta), s * (0.12f + 0.08f * f.h(30 + u)), f.pz + d * std::sin(theta)}, 0.03f, 0.03f,
             0.03f, berry, 0);
  }
}

void stoneSlabOrCluster(const Frame& f) {
  uint32_t c = kRockCols[count(f.h(6) * 3.99f)];
  // A hash below 0.2 gives one flat slab with a small stone on it; otherwise a cluster of one to
  // four stones.
  if (f.h(5) < 0.2f) {
    f.b.ball({f.px, 0.03f, f.pz}, 0.3f * f.s, 0.05f * f.s, 0.22f * f.s, shade(c, 0.95f), 0);
    f.b.ball({f.px + 0.12f, 0.08f, f.pz - 0.05f}, 0.08f * f.s, 0.06f * f.s, 0.07f * f.s, kPlinth, 0);
    return;
  }
  rockCluster(f, 1, 4, c, 0.2f);
}

void birchTree(const Frame& f) {
  const float s = f.s;
  f.b.sway = kSwayBirch;
  float e = s * (0.5f + 0.15f * f.h(5));
  f.b.cylinder(f.px, f.pz, 0, e, 0.045f * s, 6, 0xEDE8DC, true);
  // Three to five bark marks. The fifth ends at 0.5 * s, just the height of the shortest trunk, so
  // one more could rise above the bark.
  int marks = count(f.h(6) * 2.99f) + 3;
  for (int i = 0; i < marks; ++i) {
    float y = s * (0.08f + 0.1f * static_cast<float>(i));
    f.b.box({f.px - 0.047f * s, y, f.pz - 0.02f * s}, {f.px + 0.01f * s, y + 0.02f * s, f.pz + 0.047f * s}, 0x2E2A26,
            false);
  }
  uint32_t leaf = shade(0x9CC45A, 0.9f + 0.2f * f.h(7));
  f.b.ball({f.px, e + 0.13f * s, f.pz}, 0.2f * s, s * (0.26f + 0.1f * f.h(8)), 0.2f * s, leaf, 0);
  int n = count(f.h(9) * 2.99f) + 1;
  for (int j = 0; j < n; ++j) {
    uint32_t u = static_cast<uint32_t>(j);
    float theta = kTau * f.h(10 + u), d = 0.1f * s;
    f.b.ball({f.px + d * std::cos(theta), e + 0.1f * s * f.h(14 + u), f.pz + d * std::sin(theta)}, 0.12f * s, 0.15f * s,
             0.12f * s, shade(leaf, 1.05f + 0.06f * static_cast<float>(j)), 0);
  }
}

void palmTree(const Frame& f) {
  const float s = f.s;
  f.b.sway = kSwayPalm;
  // Sideways offset of the crown is half of this, at most 0.15 either way. The trunk segments
  // follow the square of their height, so the palm leaves the ground upright and curves more
  // towards the top.
  float bend = (f.h(5) - 0.5f) * 0.6f;
  float top = 0.95f * s * (0.85f + 0.3f * f.h(11));
  for (int k = 0; k < 6; ++k) {
    float fk = static_cast<float>(k);
    float x = f.px + 0.5f * bend * (fk / 6) * (fk / 6);
    // Narrows the segments from 23/24 to 18/24. Since a segment's base uses 0.055 and its top
    // 0.05, the next base is slightly wider than the top below it, 0.0504 * s over 0.0479 * s for
    // the first pair, which shows as rings.
    float taper = 1 - (fk + 1) / 24;
    f.b.cone(x, f.pz, top * fk / 6, top * (fk + 1) / 6, 0.055f * s * taper, 0.05f * s * taper, 6,
             k % 2 == 0 ? 0xB89466 : shade(0xB89466, 0.92f));
  }
  // The trunk curve carried on to its end, where the square reaches 1; leaves and nuts hang from
  // this point, so it has to follow any change to the curve.
  float cx = f.px + 0.5f * bend, cz = f.pz;
  int n = count(f.h(12) * 3.99f) + 6;
  for (int j = 0; j < n; ++j) {
    uint32_t u = static_cast<uint32_t>(j);
    float phi = static_cast<float>(j) * kTau / static_cast<float>(n) + f.h(6);
    float len = s * (0.36f + 0.12f * f.h(13 + u));
    V3 tip{cx + len * std::cos(phi), top - s * (0.14f + 0.08f * f.h(25 + u)), cz + len * std::sin(phi)};
    // A horizontal offset at right angles to the leaf's direction, 0.07 * s long: half the width
    // of the leaf at its tip.
    float ox = -0.07f * s * std::sin(phi), oz = 0.07f * s * std::cos(phi);
    V3 root{cx, top + 0.03f, cz};
    V3 left{tip.x + ox, tip.y, tip.z + oz}, right{tip.x - ox, tip.y, tip.z - oz};
    f.b.tri(root, left, right, shade(kLeaf, 0.9f + 0.05f * static_cast<float>(j % 3)));
    f.b.tri(root, {(cx + tip.x) / 2 + 1.4f * ox, top + 0.02f, (cz + tip.z) / 2 + 1.4f * oz}, left, shade(0x6FAE4E, 0.95f));
  }
  int nuts = count(f.h(37) * 4.99f);
  for (int i = 0; i < nuts; ++i) {
    float a = 2.1f * static_cast<float>(i);
    f.b.ball({cx + 0.06f * std::cos(a), top - 0.06f, cz + 0.06f * std::sin(a)}, 0.04f, 0.04f, 0.04f, 0x6B4A2E, 0);
  }
}

void mushroomPatch(const Frame& f) {
  const float s = f.s;
  int n = count(f.h(5) * 3.99f) + 2;
  for (int i = 0; i < n; ++i) {
    uint32_t u = static_cast<uint32_t>(i);
    // The first mushroom stands on the foot itself and the rest 0.06 to 0.14 away, a distance that
    // does not grow with the size.
    float theta = kTau * f.h(6 + u), d = i == 0 ? 0.0f : 0.06f + 0.08f * f.h(12 + u);
    float mx = f.px + d * std::cos(theta), mz = f.pz + d * std::sin(theta);
    float stem = s * (0.08f + 0.1f * f.h(18 + u));
    f.b.cylinder(mx, mz, 0, stem, 0.022f * s, 6, 0xF1E3C6, true);
    int q = count(f.h(24 + u) * 3.99f);
    float v = s * (0.05f + 0.035f * f.h(30 + u));
    f.b.ball({mx, stem, mz}, v, 0.6f * v, v, kCaps[q], 0);
    if (q != 0) continue;
    // Four dots roughly a quarter turn apart. At 0.6 of the cap's radius its skin lies 0.48 * v
    // above the centre, so dots centred at 0.4 * v sit sunk with just their tops showing.
    for (float a : {0.0f, 1.6f, 3.2f, 4.8f})
      f.b.ball({mx + 0.6f * v * std::cos(a), stem + 0.4f * v, mz + 0.6f * v * std::sin(a)}, 0.012f, 0.01f, 0.012f,
               0xFFFFFF, 0);
  }
}

void herbPatch(const Frame& f) {
  const float s = f.s;
  f.b.sway = kSwayHerbs;
  uint32_t bloom = kBlooms[count(f.h(5) * 3.99f)];
  int n = count(f.h(6) * 4.99f) + 5;
  for (int i = 0; i < n; ++i) {
    float a = static_cast<float>(i) * kTau / static_cast<float>(n) + f.h(7);
    float hx = f.px + 0.09f * s * std::cos(a), hz = f.pz + 0.09f * s * std::sin(a);
    float v = s * (0.15f + 0.1f * f.h(8 + static_cast<uint32_t>(i)));
    f.b.box({hx - 0.01f, 0, hz - 0.01f}, {hx + 0.01f, v, hz + 0.01f}, 0x6FA44A, false);
    f.b.ball({hx, v + 0.02f, hz}, 0.022f, 0.045f, 0.022f, i % 2 ? bloom : shade(bloom, 1.12f), 0);
  }
  // A low mound of leaves, 0.12 * s in radius, that covers the feet of the stems on their 0.09 * s
  // ring.
  f.b.ball({f.px, 0.06f, f.pz}, 0.12f * s, 0.06f * s, 0.12f * s, kLeaf, 0);
}

// A cluster of one to three stones with three to seven ore pieces spread around the largest: flat
// lumps when nuggets is true, tilted spikes otherwise.
void oreRock(const Frame& f, uint32_t body, uint32_t crystal, bool nuggets) {
  Rock big = rockCluster(f, 1, 3, body, 0.27f);
  int n = count(f.h(130) * 4.99f) + 3;
  for (int i = 0; i < n; ++i) {
    uint32_t u = static_cast<uint32_t>(i);
    float a = static_cast<float>(i) * kTau / static_cast<float>(n) + f.h(8);
    float t = f.s * (0.12f + 0.08f * f.h(140 + u));
    // The spot the hash picks lies inside the big rock; the crystal shows where that line leaves it.
    V3 at = onSkin(big, {f.px + t * std::cos(a), f.s * (0.1f + 0.1f * f.h(9 + u)), f.pz + 0.9f * t * std::sin(a)});
    if (nuggets) {
      f.b.ball(at, 0.06f, 0.03f, 0.06f, crystal, 0);
      continue;
    }
    // The spike is modelled upright at the origin, tilted by up to 0.6 radians about two axes and
    // then moved to its spot. Its base starts at -0.02, inside the rock, so tilting does not lift
    // an edge clear.
    f.b.push(translate(at.x, at.y, at.z) * rotateZ((f.h(20 + u) - 0.5f) * 1.2f) * rotateX((f.h(30 + u) - 0.5f) * 1.2f));
    f.b.cone(0, 0, -0.02f, 0.07f + 0.05f * f.h(150 + u), 0.035f, 0, 5, crystal);
    f.b.pop();
  }
}

}  // namespace

// Rejects unknown kinds before touching the builder, then derives the frame from the seed, turns
// the cell and lets one function append the parts. No kind returns past the reset and pop at the
// end.
void buildNature(MeshBuilder& builder, core::NatureKind kind, uint32_t seed) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= core::kNatureKindCount) {
    logline("WARN", "model: no nature kind " + std::to_string(k));
    return;
  }
  // Place and size start at zero because the hash that fills them is a member of the frame. This
  // gives a foot between 0.35 and 0.65 on both axes and a size from 0.7 to 1.35.
  Frame f{builder, seed, 0, 0, 0};
  f.px = 0.5f + (f.h(1) - 0.5f) * 0.3f;
  f.pz = 0.5f + (f.h(2) - 0.5f) * 0.3f;
  f.s = 0.7f + 0.65f * f.h(3);
  // The turn is about the cell centre, not the foot, so it also carries an off-centre object
  // around the cell.
  builder.push(translate(0.5f, 0, 0.5f) * rotateY(kTau * f.h(40)) * translate(-0.5f, 0, -0.5f));
  using enum core::NatureKind;
  switch (kind) {
    case pine: pineTree(f); break;
    case oak: oakTree(f); break;
    case berryBush: berryBushModel(f); break;
    case stone: stoneSlabOrCluster(f); break;
    // The factor 2.99 stops at the third rock colour, where the plain stones use 3.99 to reach all
    // four.
    case boulder: rockCluster(f, 2, 4, kRockCols[count(f.h(6) * 2.99f)], 0.38f); break;
    case birch: birchTree(f); break;
    case palm: palmTree(f); break;
    case ironRock: oreRock(f, 0x8E8A82, 0x8C5A44, true); break;
    case mushrooms: mushroomPatch(f); break;
    case herbs: herbPatch(f); break;
    case copperRock: oreRock(f, 0x8E8A82, 0xD9823C, false); break;
    case tinRock: oreRock(f, 0x9A968E, 0xB9C3CA, false); break;
    case silverRock: oreRock(f, 0x6E6A66, 0xF2F5F8, false); break;
    case goldRock: oreRock(f, 0x7A6E62, 0xF2C23A, false); break;
  }
  // Sway is state on the builder, so without this reset whatever is appended next would move like
  // the plant.
  builder.sway = 0;
  builder.pop();
}

void buildLogs(MeshBuilder& builder, uint32_t colour) {
  // The two lower logs have their axes at the height of their radius, so they rest on the ground.
  builder.logX(-0.25f, 0.25f, 0.05f, -0.06f, 0.05f, 7, shade(colour, 0.95f));
  builder.logX(-0.25f, 0.25f, 0.05f, 0.06f, 0.05f, 7, colour);
  builder.logX(-0.25f, 0.25f, 0.13f, -0.06f, 0.05f, 7, shade(colour, 1.05f));
}

void buildRubble(MeshBuilder& builder, uint32_t colour) {
  const float shades[3] = {0.9f, 0.94f, 0.98f};
  for (int i = 0; i < 6; ++i) {
    // Steps of 1.05 radians are close to a sixth of a turn, so the six stones close the ring.
    // Stones three steps apart lie opposite each other and share a shade through i % 3.
    float a = 1.05f * static_cast<float>(i);
    builder.ball({0.14f * std::cos(a), 0.04f, 0.12f * std::sin(a)}, 0.06f, 0.045f, 0.055f, shade(colour, shades[i % 3]),
                 0);
  }
}

}  // namespace render
