// The model conventions and the shared part builders: the model hash, the
// chimney list, the garden parts' seeds and colours, the fence's gate and
// the night-lit glass of windows and doors.
#include "render/models/parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/scene/gl.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::MeshBuilder;
using render::V3;
using testmodels::boxesOf;
using testmodels::colourOf;
using testmodels::countColour;

// Models derive their sizes, counts and colours from this hash, and other tests recompute those
// from it, so a change in the recipe would change the look of every seeded model.
TEST(ModelHash, FollowsTheMultiplyXorShiftRecipe) {
  // Worked through by hand in 32-bit unsigned arithmetic.
  auto plain = [](uint32_t seed, uint32_t k) {
    // Unsigned arithmetic wraps modulo 2^32, which the recipe relies on; the seed 0xFFFFFFFF below
    // makes sure that it does wrap.
    uint32_t x = seed * 2654435761u + k * 40503u;
    x = (x ^ (x >> 15)) * 2246822519u;
    // Keeps the low 16 bits and divides by 65535, not 65536, so both 0 and 1 can be reached.
    // Callers that turn the hash into an index must allow for exactly 1.
    return static_cast<float>((x ^ (x >> 13)) & 65535u) / 65535.0f;
  };
  for (uint32_t seed : {0u, 7u, 91u, 0xFFFFFFFFu})
    for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(render::modelHash(seed, k), plain(seed, k)) << seed << " " << k;
  EXPECT_EQ(render::modelHash(0, 0), 0.0f);
  for (uint32_t k = 0; k < 300; ++k) {
    float h = render::modelHash(12345, k);
    EXPECT_GE(h, 0.0f);
    EXPECT_LE(h, 1.0f);
  }
}

TEST(Chimney, RecordsItsTopThroughTheTransformInBuildingOrder) {
  // The record is one list shared by everything that builds a chimney, and each chimney appends to
  // it. It is emptied first so that earlier tests do not add to the count, and again at the end.
  render::chimneyRecord().clear();
  MeshBuilder builder;
  render::chimney(builder, 1.45f, 0.6f, 0.6f, 1.3f, render::kBrick);
  // The turn is applied first and the move second. The other way round the offset (10, 20) would
  // be turned as well, and the top would land at (20.5, 1.06, -11).
  builder.push(render::translate(10, 0, 20) * render::rotateY(1.5707964f));
  render::chimney(builder, 1, 0.5f, 0, 1, render::kBrick);
  builder.pop();
  const std::vector<V3>& tops = render::chimneyRecord();
  // Stops here when the count is wrong, because the lines below index both entries.
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_NEAR(tops[0].x, 1.45f, 1e-6f);
  // The recorded point lies 0.06 above the given top: 1.3 + 0.06.
  EXPECT_NEAR(tops[0].y, 1.36f, 1e-6f);
  EXPECT_NEAR(tops[0].z, 0.6f, 1e-6f);
  // Turned a quarter about y (+z toward +x) and moved: (1, 1.06, 0.5) → (10.5, 1.06, 19).
  EXPECT_NEAR(tops[1].x, 10.5f, 1e-5f);
  EXPECT_NEAR(tops[1].y, 1.06f, 1e-5f);
  EXPECT_NEAR(tops[1].z, 19.0f, 1e-5f);
  EXPECT_TRUE(builder.stack.empty());
  render::chimneyRecord().clear();
}

TEST(Chimney, LaysOneBrickCourseEvery0_09AboveTheFirst) {
  struct Case {
    float bottom, top;
    int courses;
  };
  // Courses start 0.08 above the bottom and need some room under the top. From 0.6 to 1.3 they lie
  // at 0.68, 0.77 and so on to 1.22, seven in all; from 0.6 to 0.71 the first, at 0.68, is already
  // too close.
  const Case cases[] = {{0.6f, 0.71f, 0}, {0.6f, 0.8f, 1}, {0.0f, 0.2f, 1}, {0.6f, 1.3f, 7}, {0.5f, 1.05f, 5}};
  for (const Case& c : cases) {
    MeshBuilder builder;
    render::chimney(builder, 0, 0, c.bottom, c.top, render::kBrick);
    // Stack, courses, cap and flue: boxes of 30 vertices each.
    EXPECT_EQ(builder.verts.size(), static_cast<size_t>(30 * (3 + c.courses))) << c.bottom << ".." << c.top;
    // Box 0 is the stack and box 1 the lowest course; without courses box 1 would be another part,
    // so the height is not checked then.
    if (c.courses > 0) {
      auto boxes = boxesOf(builder);
      EXPECT_NEAR(boxes[1].bounds.min.y, c.bottom + 0.08f, 1e-5f);
    }
  }
  render::chimneyRecord().clear();
}

TEST(Flowers, SameSeedSameBedAndAnEmptyBedLeavesTheSwayAtZero) {
  MeshBuilder a, b, none;
  render::flowers(a, 0.1f, 0.1f, 0.9f, 0.3f, 41, 5);
  render::flowers(b, 0.1f, 0.1f, 0.9f, 0.3f, 41, 5);
  ASSERT_EQ(a.verts.size(), b.verts.size());
  EXPECT_EQ(0, std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(render::Vertex)));
  for (const render::Vertex& v : a.verts) EXPECT_EQ(v.col[3], render::kSwayFlowers);
  EXPECT_EQ(a.sway, 0);
  // A leftover value is planted on purpose: with a count of 0 nothing is built, yet the sway must
  // still be reset.
  none.sway = 77;
  render::flowers(none, 0, 0, 1, 1, 3, 0);
  EXPECT_TRUE(none.verts.empty());
  EXPECT_EQ(none.sway, 0);
  MeshBuilder other;
  // Another seed with the same bed and count, so any difference in the bytes comes from the seed.
  render::flowers(other, 0.1f, 0.1f, 0.9f, 0.3f, 43, 5);
  EXPECT_NE(0, std::memcmp(a.verts.data(), other.verts.data(), a.verts.size() * sizeof(render::Vertex)));
}

TEST(FlowerBox, TurnsItsFourBlossomColoursWithK) {
  struct Case {
    int k;
    uint32_t colours[4];
  };
  // The list starts at k modulo 4 and wraps round, so k = 4 gives the same row as k = 0.
  const Case cases[] = {{0, {0xE8505B, 0xF2CF4A, 0xFFFFFF, 0xF08A3C}},
                        {1, {0xF2CF4A, 0xFFFFFF, 0xF08A3C, 0xE8505B}},
                        {4, {0xE8505B, 0xF2CF4A, 0xFFFFFF, 0xF08A3C}}};
  for (const Case& c : cases) {
    MeshBuilder builder;
    render::flowerBox(builder, 1, 0.5f, 1, c.k);
    ASSERT_EQ(builder.verts.size(), 30u + 4 * 60u);  // the box, four unsubdivided balls of 20 faces
    for (int i = 0; i < 4; ++i) {
      // A flat ball jitters its faces' colours; its first face is ×0.94.
      const render::Vertex& first = builder.verts[30 + 60 * i];
      EXPECT_EQ(colourOf(first), render::shade(c.colours[i], 0.94f)) << "k " << c.k << " blossom " << i;
      EXPECT_EQ(first.col[3], render::kSwayFlowerBox);
      // Blossoms stand 0.045 apart, centred on x = 1, from 0.9325 to 1.0675. The tolerance allows
      // for the vertex lying on the ball's surface and not at its centre.
      EXPECT_NEAR(first.pos.x, 1 + (-0.0675f + 0.045f * i), 0.03f);
    }
    EXPECT_EQ(builder.verts[0].col[3], 0) << "the box itself does not sway";
    EXPECT_EQ(builder.sway, 0);
  }
}

TEST(Fence, LeavesAGateInTheMiddleOfTheFront) {
  MeshBuilder builder;
  render::fence(builder, 0.12f, 0.12f, 1.88f, 1.88f);
  // The corner posts are built twice, so the counts hold 9 posts from the back and front passes
  // and 5 from each side pass, 19 in all. With 10 rails that makes 29 boxes, or 870 vertices.
  int back = 0, front = 0, left = 0, right = 0;
  for (const auto& box : boxesOf(builder)) {
    EXPECT_EQ(box.side, render::kFenceWhite);
    // A post is told from a rail by its footprint, 0.05 square; a rail is longer in one direction.
    bool post = std::fabs(box.bounds.max.x - box.bounds.min.x - 0.05f) < 1e-4f &&
                std::fabs(box.bounds.max.z - box.bounds.min.z - 0.05f) < 1e-4f;
    if (!post) continue;
    EXPECT_NEAR(box.bounds.max.y, 0.22f, 1e-6f);
    float cx = (box.bounds.min.x + box.bounds.max.x) / 2, cz = (box.bounds.min.z + box.bounds.max.z) / 2;
    back += std::fabs(cz - 0.12f) < 1e-4f && cx > 0.11f;
    front += std::fabs(cz - 1.88f) < 1e-4f;
    // Corner posts share this x with the side posts, so those at the front and back z are left
    // out, which leaves the three in between.
    left += std::fabs(cx - 0.12f) < 1e-4f && std::fabs(cz - 0.12f) > 1e-4f && std::fabs(cz - 1.88f) > 1e-4f;
    right += std::fabs(cx - 1.88f) < 1e-4f && std::fabs(cz - 0.12f) > 1e-4f && std::fabs(cz - 1.88f) > 1e-4f;
    EXPECT_FALSE(std::fabs(cz - 1.88f) < 1e-4f && std::fabs(cx - 1.0f) < 0.2f) << "a post in the gate";
  }
  // Five along the back (twice at the corners, built by both passes), four on the front.
  EXPECT_EQ(back, 5 + 2);
  EXPECT_EQ(front, 4 + 2);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(right, 3);
  // 18 + 10 posts, 2 × 5 rails.
  EXPECT_EQ(builder.verts.size(), 30u * (9 + 10 + 10));
}

TEST(Glass, WindowsAndDoorsUseExactlyTheTwoNightLitColours) {
  MeshBuilder front, side, door;
  render::window(front, 1, 0.2f, 1.3f, 0.2f, 0.18f, 'z');
  render::window(side, 1.55f, 0.2f, 0.8f, 0.2f, 0.18f, 'x');
  render::door(door, 1, 1.3f, 0.22f, 0.36f, 0x7A4E2C);
  // Both colours are matched exactly. A box has 6 top vertices and 24 side vertices, so 24 means
  // the four sides carry the pure colour and the top does not.
  for (const MeshBuilder* b : {&front, &side}) {
    EXPECT_EQ(countColour(*b, render::kGlass), 24);  // the glass box's four sides
    EXPECT_EQ(countColour(*b, render::kGlint), 24);
  }
  EXPECT_EQ(countColour(door, render::kGlass), 24);
  // The glint is on the upper pane: −x of the centre on a front wall, +z on a side wall.
  auto glint = [](const MeshBuilder& b) { return boxesOf(b)[2].bounds; };
  // The glint stops 0.012 short of the window's middle, at 0.988 here; on the side wall it begins
  // 0.012 past it, at 0.812.
  EXPECT_NEAR(glint(front).max.x, 1 - 0.012f, 1e-5f);
  EXPECT_NEAR(glint(side).min.z, 0.8f + 0.012f, 1e-5f);
  EXPECT_NEAR(glint(side).min.x, 1.55f + 0.027f, 1e-5f);
  EXPECT_NEAR(glint(front).min.y, 0.2f + 0.55f * 0.18f, 1e-5f);
}

TEST(Window, OfZeroSizeLeavesASmallFrameAndSill) {
  MeshBuilder builder;
  render::window(builder, 1, 0.5f, 1.35f, 0, 0, 'z');
  auto boxes = boxesOf(builder);
  ASSERT_EQ(boxes.size(), 6u);
  // With width and height 0, what is left is the fixed margin: 0.04 for the frame and 0.07 for the
  // sill, the last box.
  EXPECT_NEAR(boxes[0].bounds.max.x - boxes[0].bounds.min.x, 0.04f, 1e-5f);
  EXPECT_NEAR(boxes[0].bounds.max.y - boxes[0].bounds.min.y, 0.04f, 1e-5f);
  EXPECT_NEAR(boxes[5].bounds.max.x - boxes[5].bounds.min.x, 0.07f, 1e-5f);
}

TEST(PartBuilders, LeaveTheSwayAtZeroAndTheStackAsFound) {
  // All the parts go into one builder, so state left behind by one part would reach those after
  // it.
  MeshBuilder builder;
  builder.push(render::translate(1, 0, 1));
  render::house(builder, 0.3f, 0.3f, 1.7f, 1.3f, 0.6f, 0xD9A066, render::kRoofRed, 0.42f, true);
  render::pine(builder, 1, 1, 0.7f, 9);
  render::barrel(builder, 1, 1, 0.1f, 0.27f, render::kWood);
  render::crate(builder, 1, 1, 0.1f, render::kWood, 0.2f);
  render::awning(builder, 0.35f, 1.65f, 1.3f, 0.62f, 0.3f, 0xD8473B);
  render::bigDoor(builder, 0.7f, 1.6f, 0.45f, 0.45f, 0xB0413E);
  EXPECT_EQ(builder.sway, 0);
  EXPECT_EQ(builder.stack.size(), 1u);
  // Pine vertices are picked out by their sway value. A sway that leaked into a later part, or a
  // trunk built without it, would move the total away from 36 + 18 + 63 = 117.
  int pine = 0;
  for (const render::Vertex& v : builder.verts) pine += v.col[3] == render::kSwayPine;
  EXPECT_EQ(pine, 6 * 6 + 6 * 3 + 7 * 3 * 3);  // trunk side and cap, three pointed tiers
}

TEST(Awning, StripesCreamAndColourInTurnSlopingOut) {
  MeshBuilder builder;
  render::awning(builder, 0.35f, 1.65f, 1.3f, 0.62f, 0.3f, 0xD8473B);
  ASSERT_EQ(builder.verts.size(), 36u);
  // Each stripe is one quad of 6 vertices, so vertex 6 * j is the first of stripe j; even stripes
  // are cream and odd ones take the given colour.
  for (int j = 0; j < 6; ++j) EXPECT_EQ(colourOf(builder.verts[6 * j]), j % 2 == 0 ? render::kCream : 0xD8473Bu);
  auto b = testmodels::boundsOf(builder.verts);
  // The outer edge hangs 0.12 below the wall edge, 0.62 - 0.12, and reaches z = 1.3 + 0.3.
  EXPECT_NEAR(b.min.y, 0.5f, 1e-6f);
  EXPECT_NEAR(b.max.z, 1.6f, 1e-6f);
}

}  // namespace
