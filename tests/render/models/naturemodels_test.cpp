// Nature models: seeds, rock counts and colours, the out-of-range kind and
// the piles.
#include "render/models/nature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/models/conventions.h"
#include "render/scene/gl.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::MeshBuilder;
using testmodels::colourOf;

// Builds into a fresh builder with nothing pushed, so positions come back in the model's own
// coordinates and the sway and stack checks start from the defaults.
MeshBuilder natureOf(core::NatureKind kind, uint32_t seed) {
  MeshBuilder builder;
  render::buildNature(builder, kind, seed);
  return builder;
}

// Equality here is byte for byte, so the sway in col[3] counts as well as place and colour, and
// 0.0 differs from -0.0. The size is compared first because memcmp reads a.verts.size() vertices
// from both buffers.
bool same(const MeshBuilder& a, const MeshBuilder& b) {
  return a.verts.size() == b.verts.size() &&
         std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(render::Vertex)) == 0;
}

// The rock count of a cluster, told from its vertices: rocks alternate 60
// and 240 vertices (0 and 1 subdivisions), the moss is the green one.
int rocksOf(const MeshBuilder& builder) {
  // Vertices whose green exceeds both red and blue are moss and are left out; what remains is 60,
  // 60+240, 60+240+60 or 60+240+60+240, for one to four rocks.
  int rock = 0;
  for (const render::Vertex& v : builder.verts) rock += !(v.col[1] > v.col[0] && v.col[1] > v.col[2]);
  switch (rock) {
    case 60: return 1;
    case 300: return 2;
    case 360: return 3;
    case 600: return 4;
    // An unknown total comes back as zero or negative, so the callers' lower bound fails before
    // the result is used as an index, and the message shows the odd vertex count.
    default: return -rock;
  }
}

TEST(Nature, TheSameSeedRepeatsAndAnotherSeedMovesTurnsAndResizes) {
  MeshBuilder one = natureOf(core::NatureKind::pine, 1), again = natureOf(core::NatureKind::pine, 1);
  EXPECT_TRUE(same(one, again));
  MeshBuilder two = natureOf(core::NatureKind::pine, 2);
  EXPECT_FALSE(same(one, two));
  // Place, size and turn come from keys 1, 2, 3 and 40; tiers from key 5.
  for (uint32_t k : {1u, 2u, 3u, 40u}) EXPECT_NE(render::modelHash(1, k), render::modelHash(2, k)) << k;
  // A hash of 0 to 1 times 2.99 truncates to 0, 1 or 2, giving 3 to 5 tiers; with a plain 3, a
  // hash of exactly 1 would give a sixth. Three tiers make 54 + 63 = 117 vertices.
  auto tiers = [](uint32_t seed) { return static_cast<int>(render::modelHash(seed, 5) * 2.99f) + 3; };
  // Trunk: a capped 6-sided cylinder (6 × 6 + 6 × 3 vertices); each tier a 7-sided cone (7 × 3).
  EXPECT_EQ(one.verts.size(), 54u + 21u * static_cast<size_t>(tiers(1)));
  EXPECT_EQ(two.verts.size(), 54u + 21u * static_cast<size_t>(tiers(2)));
  // The two seeds must differ in tier count, or the size checks above would not show that the
  // count follows the seed.
  EXPECT_NE(tiers(1), tiers(2));
}

TEST(Nature, KindsPastTheCatalogueAppendNothingAndKeepTheStack) {
  MeshBuilder builder;
  // The caller's own transform is on the stack beforehand, so a push or pop left unbalanced on the
  // way out shows as a depth other than 1.
  builder.push(render::translate(3, 0, 4));
  for (int kind : {14, 200, 255}) render::buildNature(builder, static_cast<core::NatureKind>(kind), 9);
  EXPECT_TRUE(builder.verts.empty());
  EXPECT_EQ(builder.stack.size(), 1u);
}

TEST(Nature, EveryKindLeavesSwayAtZeroAndPlantsSwayByTheirOwnByte) {
  const struct {
    core::NatureKind kind;
    uint8_t sway;
  } cases[] = {{core::NatureKind::pine, 90},  {core::NatureKind::oak, 110},   {core::NatureKind::berryBush, 60},
               {core::NatureKind::birch, 120}, {core::NatureKind::palm, 170}, {core::NatureKind::herbs, 150},
               {core::NatureKind::stone, 0},  {core::NatureKind::mushrooms, 0}, {core::NatureKind::goldRock, 0}};
  for (const auto& c : cases) {
    MeshBuilder builder = natureOf(c.kind, 31);
    // The builder's sway is the value stamped into col[3] of the vertices that follow; left set,
    // it would make the next model appended to the same builder sway too.
    EXPECT_EQ(builder.sway, 0);
    for (const render::Vertex& v : builder.verts) ASSERT_EQ(v.col[3], c.sway) << static_cast<int>(c.kind);
  }
}

TEST(Nature, ClustersKeepTheirRockCountsAndBouldersNeverTakeTheFourthColour) {
  struct Range {
    core::NatureKind kind;
    int lo, hi;
  };
  const Range ranges[] = {{core::NatureKind::stone, 1, 4},    {core::NatureKind::boulder, 2, 4},
                          {core::NatureKind::ironRock, 1, 3}, {core::NatureKind::copperRock, 1, 3}};
  bool stoneTookFourth = false;
  for (const Range& range : ranges) {
    // Indexed directly by rock count, so it needs five slots for a count of 4; the two asserts on
    // n keep the index in range.
    bool seen[5] = {};
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      // Below 0.2 on key 5 the stone is a slab, whose vertices do not follow the 60 and 240
      // pattern that rocksOf reads.
      if (range.kind == core::NatureKind::stone && render::modelHash(seed, 5) < 0.2f) continue;  // a flat slab
      MeshBuilder builder;
      render::buildNature(builder, range.kind, seed);
      if (range.kind == core::NatureKind::stone || range.kind == core::NatureKind::boulder) {
        int n = rocksOf(builder);
        ASSERT_GE(n, range.lo) << seed;
        ASSERT_LE(n, range.hi) << seed;
        seen[n] = true;
      }
      // The factor sets how many colours can be drawn: a hash of 0.8 gives 0.8 × 3.99 = 3.19, the
      // fourth colour, for a stone, but 0.8 × 2.99 = 2.39, the third, for a boulder.
      int colour = static_cast<int>(render::modelHash(seed, 6) * (range.kind == core::NatureKind::boulder ? 2.99f : 3.99f));
      if (range.kind == core::NatureKind::boulder) {
        ASSERT_LT(colour, 3);
      }
      if (range.kind == core::NatureKind::stone && colour == 3) stoneTookFourth = true;
    }
    // The bounds alone would pass if every cluster had two rocks; here each count in the range
    // must turn up at least once over the 400 seeds.
    if (range.kind == core::NatureKind::stone || range.kind == core::NatureKind::boulder) {
      for (int n = range.lo; n <= range.hi; ++n) EXPECT_TRUE(seen[n]) << "no cluster of " << n;
    }
  }
  EXPECT_TRUE(stoneTookFourth);
  // The blue-grey fourth colour is the only one with more blue than red.
  for (uint32_t seed = 1; seed <= 200; ++seed)
    for (const render::Vertex& v : natureOf(core::NatureKind::boulder, seed).verts)
      if (!(v.col[1] > v.col[0] && v.col[1] > v.col[2])) {
        // Checks the built mesh rather than the hash: with the green moss skipped, a vertex with
        // more blue than red could only be the fourth colour.
        ASSERT_GE(v.col[0], v.col[2]) << seed;
      }
}

// How far a point lies outside the big rock of a cluster, the first 20
// faces of the model (a convex ball without subdivision): the greatest
// distance in front of one of its face planes, negative inside.
float outsideBigRock(const MeshBuilder& builder, render::V3 p) {
  // The mean of the 60 corners lies inside the convex ball. It serves only to tell the outward
  // side of each face, so it need not be the exact middle.
  render::V3 centre{0, 0, 0};
  for (size_t i = 0; i < 60; ++i) centre = centre + builder.verts[i].pos * (1.0f / 60);
  float out = -1e9f;
  for (size_t i = 0; i < 60; i += 3) {
    render::V3 a = builder.verts[i].pos;
    render::V3 n = render::normalize(render::cross(builder.verts[i + 1].pos - a, builder.verts[i + 2].pos - a));
    // Turns the normal away from the centre, so the result does not depend on the order in which a
    // face lists its corners.
    if (render::dot(n, a - centre) < 0) n = n * -1.0f;
    // A point is inside only when it is behind all the planes, so the greatest value decides:
    // -0.05, -0.01 and 0.02 give 0.02, outside.
    out = std::fmax(out, render::dot(n, p - a));
  }
  return out;
}

TEST(Nature, OreCrystalsAndNuggetsStandOutOfTheirRock) {
  // Nuggets are balls of 60 vertices; spikes cones of five pointed sides.
  MeshBuilder spike;
  // Built only for its vertex count, so the test follows the cone builder instead of repeating a
  // number; the five sides must match those of the ore spikes.
  spike.cone(0, 0, -0.02f, 0.1f, 0.035f, 0, 5, 0xFFFFFF);
  for (core::NatureKind kind : {core::NatureKind::ironRock, core::NatureKind::copperRock, core::NatureKind::tinRock,
                                core::NatureKind::silverRock, core::NatureKind::goldRock}) {
    const size_t each = kind == core::NatureKind::ironRock ? 60 : spike.verts.size();
    for (uint32_t seed = 1; seed <= 120; ++seed) {
      MeshBuilder rock = natureOf(kind, seed);
      // Truncation gives 0 to 4, so a rock carries 3 to 7 crystals.
      const size_t n = static_cast<size_t>(render::modelHash(seed, 130) * 4.99f) + 3;
      // Has to stop the test on failure: with fewer vertices the unsigned subtraction for `from`
      // would wrap round and index far past the end.
      ASSERT_GE(rock.verts.size(), 60 + n * each);
      for (size_t c = 0; c < n; ++c) {
        // The crystals are the last things appended, so they are found from the end. With 300
        // vertices, n = 3 and 60 each, they start at 120, 180 and 240.
        size_t from = rock.verts.size() - (n - c) * each;
        float out = -1e9f;
        // Only the furthest vertex matters, since the root of a crystal is meant to be sunk in the
        // rock.
        for (size_t i = from; i < from + each; ++i) out = std::fmax(out, outsideBigRock(rock, rock.verts[i].pos));
        // A nugget is 0.03 high, a spike 0.09 to 0.14 long.
        EXPECT_GT(out, kind == core::NatureKind::ironRock ? 0.012f : 0.025f)
            << "kind " << static_cast<int>(kind) << " seed " << seed << " crystal " << c << " hides in the rock";
      }
    }
  }
}

TEST(Nature, OnlyTheFirstCapHasWhiteDots) {
  int dotted = 0, plain = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    MeshBuilder builder = natureOf(core::NatureKind::mushrooms, seed);
    int n = static_cast<int>(render::modelHash(seed, 5) * 3.99f) + 2, caps0 = 0;
    // Each cap draws its own colour from key 24 + i, and colour 0 of the four is the dotted one.
    // Three mushrooms with one such cap make 3 × 114 + 240 = 582 vertices.
    for (int i = 0; i < n; ++i) caps0 += static_cast<int>(render::modelHash(seed, 24 + static_cast<uint32_t>(i)) * 3.99f) == 0;
    // Stems 54 vertices, caps and dots 60 each.
    ASSERT_EQ(builder.verts.size(), static_cast<size_t>(n * 114 + caps0 * 4 * 60)) << seed;
    (caps0 ? dotted : plain) += 1;
  }
  // Both kinds must occur among the 60 seeds, otherwise the size formula would have been tried
  // with or without dots only.
  EXPECT_GT(dotted, 0);
  EXPECT_GT(plain, 0);
}

TEST(Piles, StandAtTheCallersOriginInTheirShades) {
  MeshBuilder logs;
  // Placed away from the origin, so a pile that ignored the caller's transform would miss the
  // expected x range of 5 ± 0.25.
  logs.push(render::translate(5, 0, 7));
  render::buildLogs(logs, 0x9C6B3F);
  logs.pop();
  testmodels::Bounds b = testmodels::boundsOf(logs.verts);
  EXPECT_NEAR(b.min.x, 4.75f, 1e-5f);
  EXPECT_NEAR(b.max.x, 5.25f, 1e-5f);
  EXPECT_NEAR(b.min.y, 0.0f, 0.01f);  // seven-sided logs do not quite touch
  EXPECT_NEAR(b.max.y, 0.18f, 0.01f);
  // Exact colours: the logs must show both the given colour and its 0.95 shade.
  EXPECT_GT(testmodels::countColour(logs, render::shade(0x9C6B3F, 0.95f)), 0);
  EXPECT_GT(testmodels::countColour(logs, 0x9C6B3F), 0);
  MeshBuilder rubble;
  render::buildRubble(rubble, 0xA9A59C);
  // Six rocks of 20 triangles each, without subdivision.
  EXPECT_EQ(rubble.verts.size(), 6u * 60u);
  EXPECT_TRUE(rubble.stack.empty());
}

}  // namespace
