// The geometry core: matrices, the transform stack, every primitive's
// vertices, normals and colours, and the mesh's GL calls (through the
// recording table).
#include "render/scene/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "render/scene/drawgate.h"
#include "render/scene/gl.h"
#include "tests/render/gl_recorder.h"

namespace {

using render::M4;
using render::MeshBuilder;
using render::V3;

::testing::AssertionResult near(V3 actual, V3 expected, float tolerance = 1e-5f) {
  // The tolerance is absolute and applies to each axis separately. A NaN makes its comparison
  // false and so ends as a failure.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Packs the bytes as 0xRRGGBB to compare with the colours given to the builder. The fourth byte,
// which carries the sway, is left out.
uint32_t colourOf(const render::Vertex& vertex) {
  return (uint32_t{vertex.col[0]} << 16) | (uint32_t{vertex.col[1]} << 8) | vertex.col[2];
}

TEST(M4, MultipliesColumnMajorWithTheRightFactorFirst) {
  // The right factor acts first: (1, 1, 1) is doubled to (2, 2, 2), then moved to (3, 4, 5).
  // Swapped, it is moved to (2, 3, 4), then doubled to (4, 6, 8).
  M4 moved = render::translate(1, 2, 3) * render::scale(2);
  EXPECT_TRUE(near(render::transformPoint(moved, {1, 1, 1}), {3, 4, 5}));
  M4 other = render::scale(2) * render::translate(1, 2, 3);
  EXPECT_TRUE(near(render::transformPoint(other, {1, 1, 1}), {4, 6, 8}));
  // Columns lie one after another, so the translation is the fourth column, elements 12 to 14.
  EXPECT_EQ(moved.m[12], 1.0f);
  EXPECT_EQ(moved.m[13], 2.0f);
  EXPECT_EQ(moved.m[14], 3.0f);
  M4 identity;
  // Multiples of 5 are the diagonal: 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(identity.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

// The product is written out for speed; it must give the plain triple loop's
// bits, signed zeros included, for any factors.
TEST(M4, ProductHasThePlainLoopsBits) {
  // The reference for the bits. Float addition depends on its order, so the terms are added from k
  // = 0 upward onto a sum that starts at +0.
  auto plain = [](const M4& a, const M4& b) {
    M4 out;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + r] * b.m[c * 4 + k];
        out.m[c * 4 + r] = sum;
      }
    return out;
  };
  // A fixed start makes a failing round repeatable. It must not be 0, since shifts and exclusive
  // ors of 0 stay 0.
  uint32_t state = 12345;
  auto next = [&state] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    static constexpr float kSpecial[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, 3e30f};
    // When the low three bits are 0, about one draw in eight, a special value is taken; other
    // draws fall within about ±215. Two factors of 3e30 overflow to infinity and two of 1e-30
    // underflow to zero, so those paths are compared too.
    return (state & 7) == 0 ? kSpecial[(state >> 3) % 6] : static_cast<float>(static_cast<int32_t>(state)) * 1e-7f;
  };
  for (int round = 0; round < 2000; ++round) {
    M4 a, b;
    for (float& v : a.m) v = next();
    for (float& v : b.m) v = next();
    M4 fast = a * b, slow = plain(a, b);
    // Bytes are compared because == would take -0 for +0 and would never match a NaN with itself.
    ASSERT_EQ(std::memcmp(fast.m, slow.m, sizeof fast.m), 0) << "round " << round;
  }
  M4 zeros;
  for (float& v : zeros.m) v = -0.0f;
  M4 product = zeros * zeros;
  EXPECT_FALSE(std::signbit(product.m[0])) << "0 + (-0) is +0, as in the loop";
}

TEST(M4, TurnsTheWayTheTransformNotationSays) {
  // A quarter turn rounded to float. Its cosine is not exactly 0, which the tolerance of near
  // absorbs.
  const float quarter = 1.5707964f;
  EXPECT_TRUE(near(render::transformPoint(render::rotateX(quarter), {0, 1, 0}), {0, 0, 1}));  // +y toward +z
  EXPECT_TRUE(near(render::transformPoint(render::rotateY(quarter), {0, 0, 1}), {1, 0, 0}));  // +z toward +x
  EXPECT_TRUE(near(render::transformPoint(render::rotateZ(quarter), {1, 0, 0}), {0, 1, 0}));  // +x toward +y
}

// A limb's joint written out is the product of the notation, and keeps the
// joint itself where it is.
TEST(M4, JointTurnIsTheTurnAboutItsPivot) {
  for (float pivot : {0.0f, 0.14f, 0.28f, -1.5f})
    for (float angle : {0.0f, 0.3f, -1.3f, -2.6f, 3.14159f}) {
      // Read from the right: the pivot is moved to the origin, the turn is made there, and the
      // pivot is moved back.
      M4 plain = render::translate(0, pivot, 0) * render::rotateX(angle) * render::translate(0, -pivot, 0);
      M4 joint = render::turnAtJoint(pivot, angle);
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(joint.m[i], plain.m[i], 1e-6f) << pivot << " " << angle << " " << i;
      // The pivot is a fixed point of the turn. At pivot 0.28 and a half turn, the rotation sends
      // y to -0.28 and the translation of 0.56 brings it back to 0.28.
      V3 at = render::transformPoint(joint, {0, pivot, 0});
      EXPECT_FLOAT_EQ(at.y, pivot);
      EXPECT_NEAR(at.z, 0, 1e-7f);
    }
}

TEST(Normalize, FallsBackToUpForTinyVectors) {
  EXPECT_TRUE(near(render::normalize({0, 0, 0}), {0, 1, 0}));
  // The length is not zero but counts as too small to give a direction, so the answer is up and
  // not +x.
  EXPECT_TRUE(near(render::normalize({1e-9f, 0, 0}), {0, 1, 0}));
  EXPECT_TRUE(near(render::normalize({0, 0, -3}), {0, 0, -1}));
}

TEST(TransformStack, NestedPushesApplyTheInnermostFirstAndPopOnEmptyDoesNothing) {
  MeshBuilder builder;
  // A pop with nothing pushed must leave the stack usable, as the pushes below show.
  builder.pop();
  EXPECT_TRUE(builder.stack.empty());
  builder.push(render::translate(1, 0, 0));
  builder.push(render::scale(2));
  // The scale was pushed last and acts first: (1, 0, 0) becomes (2, 0, 0) and is then moved to (3,
  // 0, 0).
  builder.tri({1, 0, 0}, {1, 0, 1}, {2, 0, 0}, 0xFFFFFF);
  EXPECT_TRUE(near(builder.verts[0].pos, {3, 0, 0}));
  builder.pop();
  builder.pop();
  // One pop more than there were pushes; the next triangle must come out untransformed.
  builder.pop();
  builder.tri({1, 0, 0}, {1, 0, 1}, {2, 0, 0}, 0xFFFFFF);
  EXPECT_TRUE(near(builder.verts[3].pos, {1, 0, 0})) << "back to the identity";
}

TEST(Tri, TakesItsNormalFromTheCornersAndItsBytesFromColourAndSway) {
  MeshBuilder builder;
  builder.sway = 150;
  // The top byte 0xFF of the colour is dropped. The fourth byte of each vertex takes the builder's
  // sway, 150, instead.
  builder.tri({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0xFF123456);
  ASSERT_EQ(builder.verts.size(), 3u);
  for (const auto& vertex : builder.verts) {
    EXPECT_TRUE(near(vertex.nor, {0, 1, 0}));
    EXPECT_EQ(colourOf(vertex), 0x123456u);
    EXPECT_EQ(vertex.col[3], 150);
  }
  // The same corners with the last two swapped reverse the cross product, and the normal with it.
  builder.tri({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0);
  EXPECT_TRUE(near(builder.verts[3].nor, {0, -1, 0})) << "clockwise from above faces down";
  // Corners on a line give a zero cross product, which has no direction. The normal is then up,
  // the value normalize falls back to.
  builder.tri({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 0);
  EXPECT_TRUE(near(builder.verts[6].nor, {0, 1, 0})) << "collinear corners";
  builder.tri({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 0);
  EXPECT_TRUE(near(builder.verts[9].nor, {0, 1, 0})) << "equal corners";
}

TEST(TriN, NormalsFollowTheTransform) {
  MeshBuilder builder;
  builder.push(render::rotateZ(1.5707964f));
  builder.triN({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0x808080);
  // The turn takes +x to +y, and so the normal (1, 0, 0) to (0, 1, 0). The third corner's normal
  // +y becomes -x in the same way.
  EXPECT_TRUE(near(builder.verts[0].nor, {0, 1, 0}));
  EXPECT_TRUE(near(builder.verts[2].nor, {-1, 0, 0}));
  // Emptying the stack directly drops the turn, so the next triangle sees the scale alone.
  builder.stack.clear();
  builder.push(render::scale(1, 4, 1));
  builder.triN({0, 0, 0}, render::normalize({1, 1, 0}), {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0);
  // The normal (1, 1, 0) is scaled to (1, 4, 0) and brought back to unit length. The looser
  // tolerance allows for the two roundings of the length.
  EXPECT_TRUE(near(builder.verts[3].nor, render::normalize({1, 4, 0}), 1e-4f));
}

// Closed shapes: every face normal points away from the shape's middle.
struct ClosedShape {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  // A point strictly inside the shape, against which outward is judged. The arch takes height 0.4:
  // its flat bottom lies at 0, and a middle at that height would give a dot product of 0 there.
  V3 middle;
  // The plain count, three for each triangle: a box with its bottom has 6 faces × 2 triangles × 3
  // = 36, and a ball divided once has 20 × 4 × 3 = 240.
  size_t vertices;
};

TEST(Primitives, EmitTheirCountsWithOutwardNormals) {
  const ClosedShape shapes[] = {
      {"box with bottom", [](MeshBuilder& b) { b.box({0, 0, 0}, {2, 1, 3}, 0x808080, true); }, {1, 0.5f, 1.5f}, 36},
      {"pyramid", [](MeshBuilder& b) { b.pyramid({0, 0, 0}, {2, 1, 2}, 0x808080); }, {1, 0.3f, 1}, 18},
      {"flat ball", [](MeshBuilder& b) { b.ball({1, 2, 3}, 1, 2, 0.5f, 0x808080, 1); }, {1, 2, 3}, 240},
      {"log", [](MeshBuilder& b) { b.logX(0, 3, 1, 1, 0.5f, 7, 0x808080); }, {1.5f, 1, 1}, 84},
      {"arch", [](MeshBuilder& b) { b.archX(0, 2, 0, 0, 1, 6, 0x808080); }, {1, 0.4f, 0}, 78},
      {"capped cylinder", [](MeshBuilder& b) { b.cylinder(0, 0, 0, 1, 1, 8, 0x808080, true); }, {0, 0.5f, 0}, 72},
      {"smooth ball", [](MeshBuilder& b) { b.smooth = true; b.ball({0, 0, 0}, 1, 1, 1, 0x808080, 0); }, {0, 0, 0}, 60},
  };
  for (const ClosedShape& shape : shapes) {
    MeshBuilder builder;
    shape.build(builder);
    // Fatal, because the loop below steps through whole triangles.
    ASSERT_EQ(builder.verts.size(), shape.vertices) << shape.name;
    for (size_t i = 0; i < builder.verts.size(); i += 3) {
      V3 centre = (builder.verts[i].pos + builder.verts[i + 1].pos + builder.verts[i + 2].pos) * (1.0f / 3);
      // Each corner is asked, since a smooth shape gives the corners of one triangle different
      // normals.
      for (int corner = 0; corner < 3; ++corner)
        EXPECT_GT(render::dot(builder.verts[i + corner].nor, centre - shape.middle), 0.0f)
            << shape.name << " triangle " << i / 3;
    }
  }
}

// What a pass may cull: a closed piece is wound counter-clockwise seen from
// outside (its corners, not only its normals, face out); a piece open below
// is closed but for a bottom facing straight down. Mirrors and tilts that
// would turn a winding or an opening make the triangles open.
TEST(Primitives, TellWhichFacesMayGoWithoutTheirBacks) {
  using render::Face;
  // Each piece comes with a point inside it and the kind that its triangles must all carry.
  const struct {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    V3 middle;
    Face face;
  } pieces[] = {
      {"box with bottom", [](MeshBuilder& b) { b.box({0, 0, 0}, {2, 1, 3}, 0x808080, true); }, {1, 0.5f, 1.5f},
       Face::Closed},
      {"box without bottom", [](MeshBuilder& b) { b.box({0, 0, 0}, {2, 1, 3}, 0x808080, false); }, {1, 0.5f, 1.5f},
       Face::OpenBelow},
      {"pyramid", [](MeshBuilder& b) { b.pyramid({0, 0, 0}, {2, 1, 2}, 0x808080); }, {1, 0.3f, 1}, Face::Closed},
      {"flat ball", [](MeshBuilder& b) { b.ball({1, 2, 3}, 1, 2, 0.5f, 0x808080, 1); }, {1, 2, 3}, Face::Closed},
      {"smooth ball", [](MeshBuilder& b) { b.smooth = true; b.ball({0, 0, 0}, 1, 1, 1, 0x808080, 2); }, {0, 0, 0},
       Face::Closed},
      {"log", [](MeshBuilder& b) { b.logX(0, 3, 1, 1, 0.5f, 7, 0x808080); }, {1.5f, 1, 1}, Face::Closed},
      {"arch", [](MeshBuilder& b) { b.archX(0, 2, 0, 0, 1, 6, 0x808080); }, {1, 0.4f, 0}, Face::Closed},
      {"capped cylinder", [](MeshBuilder& b) { b.cylinder(0, 0, 0, 1, 1, 8, 0x808080, true); }, {0, 0.5f, 0},
       Face::OpenBelow},
      {"pointed cone", [](MeshBuilder& b) { b.cone(0, 0, 0, 2, 1, 0, 9, 0x808080); }, {0, 0.5f, 0}, Face::OpenBelow},
      {"smooth pointed cone", [](MeshBuilder& b) { b.smooth = true; b.cone(0, 0, 0, 2, 1, 0, 9, 0x808080); },
       {0, 0.5f, 0}, Face::OpenBelow},
  };
  // The scale has no negative factor and the turn is about the upright axis, so windings keep
  // their sense and a bottom still faces straight down. The kinds must therefore match those of
  // the untransformed piece.
  const M4 turned = render::translate(3, 1, -2) * render::rotateY(0.7f) * render::scale(1, 2, 0.5f);
  for (const auto& piece : pieces)
    for (const M4& place : {M4{}, turned}) {
      MeshBuilder builder;
      builder.push(place);
      piece.build(builder);
      // One kind is stored for each triangle, so triangle t owns the vertices 3t to 3t + 2.
      ASSERT_EQ(builder.faces.size() * 3, builder.verts.size()) << piece.name;
      // The inner point goes through the same transform as the piece, or it could end up outside
      // it.
      const V3 middle = render::transformPoint(place, piece.middle);
      for (size_t t = 0; t < builder.faces.size(); ++t) {
        EXPECT_EQ(builder.faces[t], piece.face) << piece.name << " triangle " << t;
        const V3 a = builder.verts[t * 3].pos, b = builder.verts[t * 3 + 1].pos, c = builder.verts[t * 3 + 2].pos;
        // The direction comes from the order of the corners, not from the stored normals, because
        // culling goes by the winding.
        EXPECT_GT(render::dot(render::cross(b - a, c - a), (a + b + c) * (1.0f / 3) - middle), 0.0f)
            << piece.name << " triangle " << t << " is wound inward";
      }
    }
  // Pieces whose triangles must all be drawn from both sides: some have openings or no thickness,
  // one is made by hand, and the last two lose their kind through the transform pushed before
  // them.
  const struct {
    const char* name;
    std::function<void(MeshBuilder&)> build;
  } open[] = {
      {"gable (its overhang leaves pockets)", [](MeshBuilder& b) { b.gable({0, 0, 0}, {2, 1, 2}, 1, 2, true, 0.1f); }},
      {"uncapped cylinder", [](MeshBuilder& b) { b.cylinder(0, 0, 0, 1, 1, 8, 0x808080, false); }},
      {"cut cone", [](MeshBuilder& b) { b.cone(0, 0, 0, 1, 1, 0.5f, 8, 0x808080); }},
      {"flat box", [](MeshBuilder& b) { b.box({0, 0, 0}, {1, 0, 1}, 0x808080, true); }},
      {"a quad by hand", [](MeshBuilder& b) { b.quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0x808080); }},
      {"mirrored ball", [](MeshBuilder& b) { b.push(render::scale(-1, 1, 1)); b.ball({0, 0, 0}, 1, 1, 1, 1, 1); }},
      {"tilted box without bottom",
       [](MeshBuilder& b) { b.push(render::rotateZ(0.2f)); b.box({0, 0, 0}, {1, 1, 1}, 1, false); }},
  };
  for (const auto& piece : open) {
    MeshBuilder builder;
    piece.build(builder);
    ASSERT_FALSE(builder.faces.empty()) << piece.name;
    for (render::Face face : builder.faces) EXPECT_EQ(face, Face::Open) << piece.name;
  }
  // The tilt spoils the box without a bottom since its opening no longer faces straight down. With
  // the bottom there is no opening, so the same tilt changes nothing.
  MeshBuilder tilted;
  tilted.push(render::rotateZ(0.2f));
  tilted.box({0, 0, 0}, {1, 1, 1}, 1, true);
  for (render::Face face : tilted.faces) EXPECT_EQ(face, Face::Closed) << "a tilted closed box stays closed";
  // If the builder kept a piece's kind, loose triangles added after it would be tagged as closed
  // and could lose their backs.
  EXPECT_EQ(tilted.closing, Face::Open) << "nothing is left set after a piece";
}

TEST(Box, ShadesTopAndBottomAndKeepsTheSides) {
  MeshBuilder open;
  open.box({0, 0, 0}, {1, 1, 1}, 0x646464, false);
  // Five faces of two triangles each: 5 × 6 = 30 vertices. The bottom would add 6 more.
  EXPECT_EQ(open.verts.size(), 30u);
  MeshBuilder closed;
  closed.box({0, 0, 0}, {1, 1, 1}, 0x646464, true);
  // The top takes vertices 0 to 5, the sides +z, -z, +x and -x follow from 6, 12, 18 and 24, and
  // the bottom starts at 30. The checks below rest on this order.
  ASSERT_EQ(closed.verts.size(), 36u);
  EXPECT_EQ(colourOf(closed.verts[0]), 0x696969u) << "top ×1.06: 1.06f × 100 is 105.99999, truncated";
  EXPECT_TRUE(near(closed.verts[0].pos, {0, 1, 0}));
  EXPECT_TRUE(near(closed.verts[0].nor, {0, 1, 0}));
  for (int i = 6; i < 30; ++i) EXPECT_EQ(colourOf(closed.verts[i]), 0x646464u);
  EXPECT_EQ(colourOf(closed.verts[30]), 0x505050u) << "bottom ×0.8: 80";
  EXPECT_TRUE(near(closed.verts[30].nor, {0, -1, 0}));
  EXPECT_TRUE(near(closed.verts[6].nor, {0, 0, 1})) << "second face stands at z1";
  EXPECT_TRUE(near(closed.verts[12].nor, {0, 0, -1}));
  EXPECT_TRUE(near(closed.verts[18].nor, {1, 0, 0}));
  EXPECT_TRUE(near(closed.verts[24].nor, {-1, 0, 0}));
}

// A box under a roof keeps `box`'s top, turned to face down: the same two
// triangles over the same diagonal, wound the other way with the normal
// exactly reversed, so that seen from within (first person keeps every face)
// it shades as the box's top seen from there, and a pass looking down drops
// it with the backs of closed pieces. Asked for the tops, it is `box`.
TEST(RoofedBox, TurnsItsTopDownAndKeepsTheSides) {
  const M4 turned = render::translate(3, 1, -2) * render::rotateY(0.7f) * render::scale(1, 2, 0.5f);
  // Without a transform and with one, since the exact match of positions and reversed normals has
  // to survive the placing too.
  for (const M4& place : {M4{}, turned}) {
    MeshBuilder roofed, plain;
    roofed.push(place), plain.push(place);
    roofed.roofedBox({0.2f, 0, 0.3f}, {1.7f, 0.9f, 1.4f}, 0xC08040);
    plain.box({0.2f, 0, 0.3f}, {1.7f, 0.9f, 1.4f}, 0xC08040, false);
    ASSERT_EQ(roofed.verts.size(), plain.verts.size());
    ASSERT_EQ(roofed.faces.size(), plain.faces.size());
    // The top's triangles (a, b, c) and (a, c, d) are now (a, d, c) and (a, c, b).
    const int turnedOrder[6] = {3, 5, 4, 0, 2, 1};
    // The plain top is stored as a, b, c, a, c, d. Taking 3, 5, 4 gives a, d, c and taking 0, 2, 1
    // gives a, c, b, the order expected of the roofed top.
    for (int i = 0; i < 6; ++i) {
      const render::Vertex &r = roofed.verts[static_cast<size_t>(i)], &p = plain.verts[static_cast<size_t>(turnedOrder[i])];
      EXPECT_EQ(0, std::memcmp(&r.pos, &p.pos, sizeof r.pos)) << "corner " << i;
      // Compared with == and not by bytes: a zero component may come out as +0 on one side and -0
      // on the other, which are equal as numbers.
      EXPECT_EQ(r.nor.x, -p.nor.x);
      EXPECT_EQ(r.nor.y, -p.nor.y);
      EXPECT_EQ(r.nor.z, -p.nor.z);
      EXPECT_EQ(colourOf(r), colourOf(p));
    }
    // The top carries a different kind from the sides, so it may be culled whatever the direction
    // of view, while the sides depend on the view coming from above.
    EXPECT_EQ(roofed.faces[0], render::Face::Closed);
    EXPECT_EQ(roofed.faces[1], render::Face::Closed);
    // The sides must match in each byte, so colour, sway and normals are covered as well as
    // positions.
    for (size_t i = 6; i < roofed.verts.size(); ++i)
      EXPECT_EQ(0, std::memcmp(&roofed.verts[i], &plain.verts[i], sizeof(render::Vertex))) << "side vertex " << i;
    for (size_t t = 2; t < roofed.faces.size(); ++t) EXPECT_EQ(roofed.faces[t], render::Face::OpenBelow);
    EXPECT_EQ(roofed.closing, render::Face::Open);
  }
  // The switch is global and is read while a box is built. It goes back before the first check, so
  // a fatal failure cannot leave it set for later tests.
  render::setHiddenTops(true);
  MeshBuilder kept, plain;
  kept.roofedBox({0, 0, 0}, {1, 1, 1}, 0x646464);
  plain.box({0, 0, 0}, {1, 1, 1}, 0x646464, false);
  render::setHiddenTops(false);
  ASSERT_EQ(kept.verts.size(), plain.verts.size());
  EXPECT_EQ(0, std::memcmp(kept.verts.data(), plain.verts.data(), kept.verts.size() * sizeof(render::Vertex)));
  EXPECT_TRUE(kept.faces == plain.faces);
  MeshBuilder flat;
  // Equal heights leave no volume, so no triangle has a hidden side and each stays open.
  flat.roofedBox({0, 0, 0}, {1, 0, 1}, 0x646464);
  for (render::Face face : flat.faces) EXPECT_EQ(face, render::Face::Open) << "a flat box has no inside";
}

TEST(Gable, RoofsBothWaysWithSlopesGablesAndUnderside) {
  for (bool alongX : {true, false}) {
    MeshBuilder builder;
    // The box spans x 0 to 2, y 1 to 2 and z 0 to 4. The ridge runs along x at z = 2 or along z at
    // x = 1.
    builder.gable({0, 1, 0}, {2, 2, 4}, 0x646464, 0xC8C8C8, alongX, 0.25f);
    // Two slopes of 6 vertices, two gable triangles of 3 and an underside of 6 make 24; they start
    // at 0, 6, 12, 15 and 18.
    ASSERT_EQ(builder.verts.size(), 24u);
    EXPECT_EQ(colourOf(builder.verts[0]), 0x646464u);
    EXPECT_EQ(colourOf(builder.verts[6]), 0x5C5C5Cu) << "far slope ×0.92: 92";
    EXPECT_EQ(colourOf(builder.verts[12]), 0xC8C8C8u);
    EXPECT_EQ(colourOf(builder.verts[15]), 0xC8C8C8u);
    EXPECT_EQ(colourOf(builder.verts[18]), 0x3C3C3Cu) << "underside ×0.6: 60";
    EXPECT_TRUE(near(builder.verts[18].nor, {0, -1, 0}));
    // The slopes reach over the overhang, the gables stand at the box's ends.
    if (alongX) {
      // The overhang of 0.25 widens the eaves in both directions, from x = 0 to -0.25 and from z =
      // 4 to 4.25, without lowering them from y = 1.
      EXPECT_TRUE(near(builder.verts[0].pos, {-0.25f, 1, 4.25f}));
      EXPECT_TRUE(near(builder.verts[2].pos, {2.25f, 2, 2}));
      // The gable stands at x = 0, not at -0.25: the overhang belongs to the slopes alone.
      EXPECT_TRUE(near(builder.verts[12].pos, {0, 1, 4}));
      EXPECT_GT(builder.verts[0].nor.z, 0.0f);
      EXPECT_LT(builder.verts[12].nor.x, 0.0f);
    } else {
      // With the ridge along z the first slope faces +x, and its third corner is the ridge's end
      // at x = 1, pushed out to z = -0.25.
      EXPECT_TRUE(near(builder.verts[0].pos, {2.25f, 1, 4.25f}));
      EXPECT_TRUE(near(builder.verts[2].pos, {1, 2, -0.25f}));
      EXPECT_GT(builder.verts[0].nor.x, 0.0f);
      EXPECT_LT(builder.verts[12].nor.z, 0.0f);
    }
    EXPECT_GT(builder.verts[0].nor.y, 0.0f);
    EXPECT_GT(builder.verts[6].nor.y, 0.0f);
  }
}

TEST(Pyramid, ShadesItsFourSidesAndBase) {
  MeshBuilder builder;
  builder.pyramid({0, 0, 0}, {1, 1, 1}, 0x646464);
  // Sides at 100, 95, 90 and 95 and a base at 60. The base is a square of two triangles, so its
  // shade stands twice.
  const uint32_t expected[] = {0x646464, 0x5F5F5F, 0x5A5A5A, 0x5F5F5F, 0x3C3C3C, 0x3C3C3C};
  for (int face = 0; face < 6; ++face) EXPECT_EQ(colourOf(builder.verts[face * 3]), expected[face]) << face;
  // The tip, the third corner of a side, lies above the middle of the base at the full height.
  EXPECT_TRUE(near(builder.verts[2].pos, {0.5f, 1, 0.5f}));
}

TEST(Cone, PointedTopsMakeOneTrianglePerSegment) {
  struct Case {
    float top;
    bool smooth;
    size_t vertices;
  };
  // A top radius of up to 1e-4 counts as a point and gives 8 × 3 = 24 vertices; at 2e-4 each
  // segment needs two triangles, 8 × 6 = 48. Smooth shading does not change the counts.
  const Case cases[] = {{0, false, 24},      {1e-4f, false, 24}, {2e-4f, false, 48},
                        {0, true, 24},       {1e-4f, true, 24},  {0.5f, true, 48}};
  for (const Case& c : cases) {
    MeshBuilder builder;
    builder.smooth = c.smooth;
    builder.cone(0, 0, 0, 1, 1, c.top, 8, 0x808080);
    EXPECT_EQ(builder.verts.size(), c.vertices) << "top " << c.top << " smooth " << c.smooth;
  }
  MeshBuilder none;
  // The cylinder has its cap switched on, so the cap too must emit nothing for a count below zero.
  none.cone(0, 0, 0, 1, 1, 0.5f, 0, 0x808080);
  none.cylinder(0, 0, 0, 1, 1, -3, 0x808080, true);
  none.logX(0, 1, 0, 0, 1, 0, 0x808080);
  none.archX(0, 1, 0, 0, 1, 0, 0x808080);
  EXPECT_TRUE(none.verts.empty()) << "segment counts of 0 or less emit nothing";
}

TEST(Cone, SmoothNormalsLeanByTheSlope) {
  MeshBuilder builder;
  builder.smooth = true;
  // The base circle has radius 1 around x = 5, z = 5 at height 0. Away from the origin, a normal
  // taken from the position instead of the angle would show up as wrong.
  builder.cone(5, 5, 0, 2, 1, 0, 4, 0x808080);
  // Segment 0 runs from +x (θ0 = 0) to +z; the slope is (1 − 0) / 2.
  EXPECT_TRUE(near(builder.verts[1].pos, {6, 0, 5}));
  // The radius shrinks by 1 over a height of 2, so the normal rises by 0.5 for each unit outward:
  // (1, 0.5, 0) made unit length.
  EXPECT_TRUE(near(builder.verts[1].nor, render::normalize({1, 0.5f, 0})));
  // Corner 0 is the end of the segment a quarter turn on, at +z, with the same rise of 0.5.
  EXPECT_TRUE(near(builder.verts[0].nor, render::normalize({std::cos(1.5707964f), 0.5f, std::sin(1.5707964f)}), 1e-5f));
  // The tip belongs to each segment at once and has no direction of its own, so it takes the mean
  // of the segment's two base normals.
  EXPECT_TRUE(near(builder.verts[2].nor, render::normalize(builder.verts[0].nor + builder.verts[1].nor), 1e-4f));
}

TEST(Cylinder, CapsTheTopOnlyLighter) {
  MeshBuilder builder;
  builder.cylinder(0, 0, 0, 2, 1, 8, 0x646464, true);
  // The side comes first with 8 × 6 = 48 vertices, then the cap with 8 × 3 = 24. There is no
  // bottom, whatever the cap flag says.
  ASSERT_EQ(builder.verts.size(), 8u * 6 + 8 * 3);
  for (size_t i = 48; i < 72; ++i) {
    EXPECT_EQ(colourOf(builder.verts[i]), 0x696969u);
    EXPECT_EQ(builder.verts[i].pos.y, 2.0f);
    EXPECT_TRUE(near(builder.verts[i].nor, {0, 1, 0}));
  }
}

TEST(Ball, CountsFollowTheSubdivisionsAndDetail) {
  MeshBuilder flat;
  flat.ball({0, 0, 0}, 1, 1, 1, 0x808080, 0);
  // The undivided ball is an icosahedron: 20 faces × 3 corners.
  EXPECT_EQ(flat.verts.size(), 60u);
  flat.ball({0, 0, 0}, 1, 1, 1, 0x808080, -2);
  // A negative subdivision count is taken as 0 and adds another 60 vertices to the same builder.
  EXPECT_EQ(flat.verts.size(), 120u);
  MeshBuilder smooth;
  smooth.smooth = true;
  smooth.detail = 2;
  smooth.ball({0, 0, 0}, 1, 1, 1, 0x808080, 1);
  // 960 = 20 × 4 × 4 × 3: a detail of 2 makes this ball come out divided twice although the call
  // asks for 1.
  EXPECT_EQ(smooth.verts.size(), 960u);
  MeshBuilder detailed;
  detailed.detail = 2;  // only a smooth ball takes the detail
  detailed.ball({0, 0, 0}, 1, 1, 1, 0x808080, 1);
  EXPECT_EQ(detailed.verts.size(), 240u);
  MeshBuilder deep;
  deep.ball({0, 0, 0}, 1, 1, 1, 0x808080, 6);
  // Each subdivision turns a face into four, so six of them give 4^6 = 4096 triangles for each of
  // the 20 faces.
  EXPECT_EQ(deep.verts.size(), 60u * 4096);
  // A sample of about 250 vertices is enough. The step is not a multiple of 3, so first, second
  // and third corners all get their turn.
  for (size_t i = 0; i < deep.verts.size(); i += 997)
    EXPECT_NEAR(render::length(deep.verts[i].pos), 1.0f, 1e-5f);
}

TEST(Ball, FlatFacesJitterByFaceIndexInFives) {
  MeshBuilder builder;
  builder.ball({0, 0, 0}, 1, 1, 1, 0x646464, 0);
  // 100 × 0.94, 0.98, 1.02, 0.96, 1.00, truncated
  const uint32_t expected[] = {0x5E5E5E, 0x626262, 0x666666, 0x606060, 0x646464};
  // The shade goes by the face's index modulo 5, so the 20 faces run through the five shades four
  // times.
  for (int k = 0; k < 20; ++k) EXPECT_EQ(colourOf(builder.verts[k * 3]), expected[k % 5]) << "face " << k;
  // Face 0 is the icosahedron's (0, 11, 5), placed at the centre with the radii.
  EXPECT_TRUE(near(builder.verts[0].pos, {-0.525731f, 0.850651f, 0}));
  EXPECT_TRUE(near(builder.verts[1].pos, {-0.850651f, 0, 0.525731f}));
}

TEST(Ball, SmoothNormalsAreTheEllipsoidsOutwardNormals) {
  MeshBuilder builder;
  builder.smooth = true;
  builder.ball({1, 1, 1}, 2, 1, 0.5f, 0x808080, 1);
  for (const auto& vertex : builder.verts) {
    V3 local = vertex.pos - V3{1, 1, 1};
    // Dividing by the radii brings the point back to the unit sphere, and dividing by them again
    // gives the ellipsoid's normal direction. A unit point (0.6, 0.8, 0) yields (0.3, 0.8, 0): the
    // normal leans toward the shorter axis.
    V3 unit{local.x / 2, local.y / 1, local.z / 0.5f};
    EXPECT_TRUE(near(vertex.nor, render::normalize({unit.x / 2, unit.y / 1, unit.z / 0.5f}), 1e-4f));
  }
}

TEST(Log, ClosesBothEndsLighter) {
  MeshBuilder builder;
  builder.logX(0, 2, 1, 0, 0.5f, 6, 0x646464);
  // Each segment makes 12 vertices: 6 for its strip of the side and 3 for its slice of either end.
  ASSERT_EQ(builder.verts.size(), 6u * 12);
  EXPECT_EQ(colourOf(builder.verts[0]), 0x646464u);
  EXPECT_EQ(colourOf(builder.verts[6]), 0x7D7D7Du) << "ends ×1.25: 125";
  // Within a segment the slice at the low x end starts at vertex 6 and the one at the high x end
  // at 9, each facing away from the log.
  EXPECT_TRUE(near(builder.verts[6].nor, {-1, 0, 0}));
  EXPECT_TRUE(near(builder.verts[9].nor, {1, 0, 0}));
  EXPECT_TRUE(near(builder.verts[0].pos, {0, 1.5f, 0})) << "θ0 = 0 is the top of the log";
}

TEST(Arch, RunsOverTheTopAndClosesItsFlatBottom) {
  MeshBuilder builder;
  builder.archX(0, 2, 1, 0, 1, 4, 0x646464);
  // Four segments of 12 as in the log, then one flat rectangle of 6 that starts at vertex 48.
  ASSERT_EQ(builder.verts.size(), 4u * 12 + 6);
  EXPECT_TRUE(near(builder.verts[0].pos, {0, 1, -1})) << "φ0 = −90°";
  EXPECT_EQ(colourOf(builder.verts[6]), 0x6E6E6Eu) << "ends ×1.1: 110";
  EXPECT_EQ(colourOf(builder.verts[48]), 0x464646u) << "bottom ×0.7: 70";
  EXPECT_TRUE(near(builder.verts[48].nor, {0, -1, 0}));
}

// ---- Mesh, through the recording table ----

std::vector<render::Vertex> someVertices(int n) {
  // Each vertex has its own x, so no two are alike and sharing cannot shorten the list. The x is
  // also the index, which lets a test read a run's range from its bounds.
  std::vector<render::Vertex> vertices(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) vertices[static_cast<size_t>(i)].pos = {static_cast<float>(i), 0, 0};
  return vertices;
}

TEST(Mesh, FirstUploadMakesTheArrayWithThreeAttributes) {
  testgl::installRecorder();
  render::Mesh mesh;
  mesh.upload(someVertices(10));
  // The order matters: glVertexAttribPointer records the buffer bound at that moment, so the array
  // and the buffer are both bound before the three pointers are set.
  const std::vector<std::string> expected = {
      "glGenVertexArrays",         "glGenBuffers",          "glBindVertexArray",       "glBindBuffer",
      "glVertexAttribPointer",     "glVertexAttribPointer", "glVertexAttribPointer",   "glEnableVertexAttribArray",
      "glEnableVertexAttribArray", "glEnableVertexAttribArray", "glBindVertexArray",   "glBindBuffer",
      "glBufferData",              "glBindVertexArray"};
  auto& calls = testgl::recorder().calls;
  EXPECT_EQ(testgl::recorder().names(), expected);
  // Fatal, because the checks below index the calls by position.
  ASSERT_EQ(calls.size(), expected.size());
  // A vertex is 28 bytes: position at 0, normal at 12 and four colour bytes at 24.
  EXPECT_EQ(calls[4].args, (std::vector<double>{0, 3, GL_FLOAT, GL_FALSE, 28, 0}));
  EXPECT_EQ(calls[5].args, (std::vector<double>{1, 3, GL_FLOAT, GL_FALSE, 28, 12}));
  // GL_TRUE makes the driver scale the bytes, so 255 reaches the shader as 1.0.
  EXPECT_EQ(calls[6].args, (std::vector<double>{2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 28, 24}));
  // Ten vertices of 28 bytes.
  EXPECT_EQ(calls[12].args[1], 280.0);
  EXPECT_EQ(calls[12].args[3], static_cast<double>(GL_STATIC_DRAW));
  EXPECT_EQ(calls[13].args[0], 0.0) << "the array is unbound at the end";
  EXPECT_NE(mesh.vao, 0u);
  EXPECT_NE(mesh.vbo, 0u);
  testgl::clearTable();
}

TEST(Mesh, GrowsOnlyWhenTheCountPassesItsCapacity) {
  testgl::installRecorder();
  auto& recorder = testgl::recorder();
  render::Mesh mesh;
  struct Step {
    int n;
    int allocations;
    int rewrites;
    int cap;
  };
  // Ten vertices allocate; four fit and are rewritten in place with the capacity still 10; twelve
  // pass it and allocate anew; zero touches no storage but sets the count to 0.
  const Step steps[] = {{10, 1, 0, 10}, {4, 0, 1, 10}, {12, 1, 0, 12}, {0, 0, 0, 12}};
  for (const Step& step : steps) {
    recorder.clear();
    mesh.upload(someVertices(step.n));
    EXPECT_EQ(recorder.count("glBufferData"), step.allocations) << step.n;
    EXPECT_EQ(recorder.count("glBufferSubData"), step.rewrites) << step.n;
    // The buffer's name is made once, at the first step. Growing to 12 gives the same buffer new
    // storage.
    EXPECT_EQ(recorder.count("glGenBuffers"), 0 + (step.n == 10 ? 1 : 0));
    EXPECT_EQ(mesh.cap, step.cap);
    EXPECT_EQ(mesh.count, step.n);
    recorder.clear();
    mesh.draw();
    if (step.n == 0) {
      EXPECT_TRUE(recorder.calls.empty()) << "an empty mesh draws nothing";
    } else {
      ASSERT_EQ(recorder.names(), (std::vector<std::string>{"glBindVertexArray", "glDrawArrays"}));
      EXPECT_EQ(recorder.calls[1].args, (std::vector<double>{GL_TRIANGLES, 0, static_cast<double>(step.n)}));
    }
  }
  testgl::clearTable();
}

TEST(Mesh, EmptyMeshDrawsAndReleasesWithoutAnyCall) {
  testgl::installRecorder();
  render::Mesh mesh;
  mesh.draw();
  // A mesh that was never uploaded has no names to delete, so release must be harmless on it.
  mesh.release();
  EXPECT_TRUE(testgl::recorder().calls.empty());
  mesh.upload(someVertices(3));
  testgl::recorder().clear();
  mesh.release();
  EXPECT_EQ(testgl::recorder().names(), (std::vector<std::string>{"glDeleteBuffers", "glDeleteVertexArrays"}));
  // The names and sizes return to 0, the state of a mesh before its first upload, so nothing later
  // uses a deleted name.
  EXPECT_EQ(mesh.vao, 0u);
  EXPECT_EQ(mesh.vbo, 0u);
  EXPECT_EQ(mesh.count, 0);
  EXPECT_EQ(mesh.cap, 0);
  testgl::clearTable();
}

// A big mesh's runs of 32 triangles start afresh at every break the list
// names, so none reaches over a jump; breaks on a run's own start change
// nothing. 1,600 triangles of distinct vertices: a plain list.
TEST(Mesh, RunsOfABigMeshStartAfreshAtItsBreaks) {
  testgl::installRecorder();
  // A run holds 96 vertices, so 4,800 give 50 runs. A break at 30 makes one short run and leaves
  // 4,770 vertices, which need 50 more: 51 in all.
  const struct {
    std::vector<int32_t> breaks;
    size_t parts;
    std::vector<int32_t> firsts;  // of the first parts
  } kCases[] = {
      {{}, 50, {0, 96, 192}},
      {{96, 192}, 50, {0, 96, 192}},
      {{30}, 51, {0, 30, 126}},
      {{30, 33}, 52, {0, 30, 33, 129}},
      {{4704}, 50, {0, 96}},        // the last run's own start
      {{4797}, 51, {0, 96}},        // one triangle alone at the end
  };
  const std::vector<render::Vertex> list = someVertices(4800);
  for (const auto& c : kCases) {
    render::Mesh mesh;
    mesh.upload(list, c.breaks);
    ASSERT_EQ(mesh.parts.size(), c.parts) << c.parts;
    // The firsts list just the beginning of each case; the loop below covers the rest of the runs.
    for (size_t i = 0; i < c.firsts.size(); ++i) EXPECT_EQ(mesh.parts[i].first, c.firsts[i]) << c.parts << " " << i;
    int32_t at = 0;
    for (const render::MeshPart& part : mesh.parts) {
      EXPECT_EQ(part.first, at) << "the runs cover the list in order";
      EXPECT_LE(part.count, 96);
      // A break may be a run's first vertex but must not fall inside the run.
      for (int32_t jump : c.breaks) EXPECT_FALSE(part.first < jump && jump < part.first + part.count) << jump;
      // Its bounds are its own vertices' (x = the index of each).
      EXPECT_FLOAT_EQ(part.centre.x - part.half.x, static_cast<float>(part.first));
      // The highest x belongs to the run's last vertex: a run from 30 with 96 vertices reaches
      // 125.
      EXPECT_FLOAT_EQ(part.centre.x + part.half.x, static_cast<float>(part.first + part.count - 1));
      at += part.count;
    }
    // Together with the check of each start, this shows that no vertex is left out or drawn twice.
    EXPECT_EQ(at, 4800);
  }
  testgl::clearTable();
}

// A smooth ball repeats each corner of its faces: kept once it is the
// subdivided icosahedron's 10 × 4^s + 2 points, and the indices give back
// the plain list byte for byte. A mesh of it then draws through indices.
TEST(Mesh, RepeatedVerticesAreKeptOnceBehindIndices) {
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    size_t plain, distinct;
  };
  // In the box, five faces keep 4 corners and one keeps its 6: 5 × 4 + 6 = 26.
  const Case cases[] = {
      {"smooth ball s2", [](MeshBuilder& b) { b.smooth = true, b.ball({0, 0, 0}, 1, 1, 1, 0x808080, 2); }, 960, 162},
      {"smooth ball s1", [](MeshBuilder& b) { b.smooth = true, b.ball({0, 0, 0}, 1, 2, 1, 0x808080, 1); }, 240, 42},
      // Each face shares its diagonal, except where the two halves' normals
      // come out a rounding apart (one face of this box).
      {"box", [](MeshBuilder& b) { b.box({0, 0, 0}, {1, 1, 1}, 0x808080, true); }, 36, 26},
      {"flat ball keeps its faces apart", [](MeshBuilder& b) { b.ball({0, 0, 0}, 1, 1, 1, 0x808080, 1); }, 240, 240},
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    c.build(b);
    ASSERT_EQ(b.verts.size(), c.plain) << c.name;
    std::vector<render::Vertex> distinct;
    std::vector<uint32_t> order;
    render::shareVertices(b.verts, &distinct, &order);
    EXPECT_EQ(distinct.size(), c.distinct) << c.name;
    ASSERT_EQ(order.size(), b.verts.size()) << c.name;
    // Looking each index up must rebuild the list corner by corner. It is fatal so that one wrong
    // index does not report hundreds of times.
    for (size_t i = 0; i < order.size(); ++i)
      ASSERT_EQ(std::memcmp(&distinct[order[i]], &b.verts[i], sizeof(render::Vertex)), 0) << c.name << " corner " << i;
  }
  testgl::installRecorder();
  MeshBuilder b;
  b.smooth = true;
  b.ball({0, 0, 0}, 1, 1, 1, 0x808080, 2);
  render::Mesh mesh;
  mesh.upload(b);
  EXPECT_NE(mesh.ibo, 0u);
  EXPECT_EQ(mesh.count, 960) << "still the plain list's length to draw";
  // The capacity counts stored vertices, 162, while the count above is the number of corners to
  // draw.
  EXPECT_EQ(mesh.cap, 162);
  EXPECT_EQ(mesh.whole.shaded, 162);
  testgl::recorder().clear();
  mesh.draw();
  ASSERT_EQ(testgl::recorder().names(), (std::vector<std::string>{"glBindVertexArray", "glDrawElements"}));
  EXPECT_EQ(testgl::recorder().calls[1].args[1], 960);
  // 162 vertices fit 16-bit indices.
  EXPECT_EQ(testgl::recorder().calls[1].args[2], GL_UNSIGNED_SHORT);
  testgl::recorder().clear();
  mesh.release();
  EXPECT_EQ(testgl::recorder().count("glDeleteBuffers"), 2) << "vertices and indices";
  EXPECT_EQ(mesh.ibo, 0u);
  // Switched off, the same ball goes up as the plain list.
  render::setIndexing(false);
  // The switch is global and is read during the upload, so it is turned back on at once. Without
  // sharing all 960 vertices are stored.
  mesh.upload(b);
  render::setIndexing(true);
  EXPECT_EQ(mesh.ibo, 0u);
  EXPECT_EQ(mesh.cap, 960);
  mesh.release();
  testgl::clearTable();
}

// The plain way: a map from a vertex's bytes to its first use.
void plainShare(const std::vector<render::Vertex>& list, std::vector<render::Vertex>* distinct,
                std::vector<uint32_t>* order) {
  // The key is the vertex's raw bytes, so two vertices are the same only when each bit agrees; +0
  // and -0 stay apart.
  std::map<std::array<unsigned char, sizeof(render::Vertex)>, uint32_t> seen;
  for (const render::Vertex& v : list) {
    std::array<unsigned char, sizeof(render::Vertex)> key;
    std::memcpy(key.data(), &v, sizeof v);
    // The index offered is the one the vertex would get if it is new. For a known vertex
    // try_emplace leaves the map as it was and returns the first use.
    auto [at, fresh] = seen.try_emplace(key, static_cast<uint32_t>(distinct->size()));
    if (fresh) distinct->push_back(v);
    order->push_back(at->second);
  }
}

TEST(MeshSharing, GivesThePlainMapsAnswerOnBigAndCollidingLists) {
  // Models with shared corners, then a pool of vertices drawn again and
  // again in a scrambled order (long probe chains), some a single byte apart.
  MeshBuilder b;
  b.smooth = true;
  // Each ball has its own height and colour, so corners are shared within a ball but not between
  // balls.
  for (int i = 0; i < 40; ++i) b.ball({float(i), 0, 0}, 1, 0.5f + 0.01f * float(i), 1, 0x80A040u + uint32_t(i), 3);
  b.smooth = false;
  for (int i = 0; i < 40; ++i) b.box({0, float(i), 0}, {1, float(i) + 1, 1}, 0x406080, true);
  // The pool is a copy, since the list it comes from grows below and may move its storage.
  std::vector<render::Vertex> pool(b.verts.begin(), b.verts.begin() + 300);
  // Flipping the lowest bit of the fourth byte in each third vertex makes a near twin that a
  // comparison of less than the whole vertex would merge.
  for (size_t i = 0; i < pool.size(); i += 3) pool[i].col[3] ^= 1;  // a byte apart from its model twin
  uint32_t r = 12345;
  for (int i = 0; i < 60000; ++i) {
    // Unsigned overflow wraps, so the sequence is the same on each run. The low 8 bits are shifted
    // out because in such a generator they repeat after short periods.
    r = r * 1664525u + 1013904223u;
    b.verts.push_back(pool[(r >> 8) % pool.size()]);
  }
  std::vector<render::Vertex> distinct, plainDistinct;
  std::vector<uint32_t> order, plainOrder;
  render::shareVertices(b.verts, &distinct, &order);
  plainShare(b.verts, &plainDistinct, &plainOrder);
  // Equal sizes come first, or the byte comparison could read past the shorter list.
  ASSERT_EQ(distinct.size(), plainDistinct.size());
  EXPECT_EQ(std::memcmp(distinct.data(), plainDistinct.data(), distinct.size() * sizeof(render::Vertex)), 0);
  EXPECT_EQ(order, plainOrder);
  // Shows that the list really repeats itself; with few repeats the comparison would say little
  // about finding them.
  EXPECT_LT(distinct.size(), b.verts.size() / 4);
  // Called again on another list, nothing of the first is left over.
  std::vector<render::Vertex> few(b.verts.begin(), b.verts.begin() + 7);
  render::shareVertices(few, &distinct, &order);
  // The plain version appends to its outputs, so they are emptied by hand. shareVertices gets its
  // old ones back filled and has to replace them.
  plainDistinct.clear(), plainOrder.clear();
  plainShare(few, &plainDistinct, &plainOrder);
  EXPECT_EQ(order, plainOrder);
  EXPECT_EQ(distinct.size(), plainDistinct.size());
  render::shareVertices({}, &distinct, &order);
  EXPECT_TRUE(distinct.empty() && order.empty());
}

// Uploaded the quick way, a mesh holds its closed pieces, then those open
// below, then the open ones, each in the order made; a plain list keeps the
// order made. A draw under a pass that culls backs turns culling on for the
// runs it may and off again at the end; a mirrored model culls nothing.
TEST(Mesh, RunsOfFaceKindsAndTheirCulling) {
  using render::Face;
  // The pieces give 6, 30, 60 and 6 vertices, 102 in all, with an open one at either end so that
  // sorting by kind has something to move.
  MeshBuilder b;
  b.quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0x111111);  // open
  b.box({0, 0, 0}, {1, 1, 1}, 0x222222, false);                  // open below
  b.ball({0, 3, 0}, 1, 1, 1, 0x333333, 0);                       // closed
  b.quad({0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}, 0x444444);  // open
  testgl::installRecorder();
  render::Mesh quick, plain;
  // Sorted, the closed 60 start at 0, the 30 open below at 60 and the two quads together at 90.
  quick.upload(b);
  ASSERT_EQ(quick.faces.size(), 3u);
  EXPECT_EQ(quick.faces[0].face, Face::Closed);
  EXPECT_EQ(quick.faces[0].first, 0);
  EXPECT_EQ(quick.faces[0].count, 60);
  EXPECT_EQ(quick.faces[1].face, Face::OpenBelow);
  EXPECT_EQ(quick.faces[1].count, 30);
  EXPECT_EQ(quick.faces[2].face, Face::Open);
  EXPECT_EQ(quick.faces[2].first, 90);
  EXPECT_EQ(quick.faces[2].count, 12);
  render::setIndexing(false);
  plain.upload(b);
  render::setIndexing(true);
  // Unsorted, the two quads stay apart, so there are four runs, and the last starts at 6 + 30 + 60
  // = 96.
  ASSERT_EQ(plain.faces.size(), 4u) << "the order made";
  EXPECT_EQ(plain.faces[0].face, Face::Open);
  EXPECT_EQ(plain.faces[3].first, 96);

  // A reference to the shared gate that draw reads, so what is set here holds for each later draw
  // until it is reset.
  render::DrawGate& gate = render::drawGate();
  auto culls = [&](const M4& model, V3 rays) {
    testgl::recorder().calls.clear();
    gate.backs = true;
    gate.rays = rays;
    gate.model = model;
    quick.draw();
    // The gate goes back to its defaults before the calls are read, so one case cannot leak into
    // the next.
    gate = render::DrawGate{};
    std::vector<std::string> calls;
    for (const auto& call : testgl::recorder().calls) {
      // Just the switching of culling and the draw sizes are kept; bindings and other calls would
      // only blur the comparison.
      if (call.name == "glEnable" || call.name == "glDisable") calls.push_back(call.name);
      if (call.name == "glDrawArrays") calls.push_back("draw " + std::to_string(int(call.args[2])));
    }
    return calls;
  };
  // The rays point downward. Nothing seen this way can look in through a bottom that faces
  // straight down, so pieces open below may lose their backs too.
  const V3 down = render::normalize({0.3f, -0.6f, -0.5f});
  // The 60 closed and 30 open-below vertices lie side by side and go in one call of 90; culling is
  // off again for the 12 open ones.
  const std::vector<std::string> both = {"glEnable", "draw 90", "glDisable", "draw 12"};
  EXPECT_EQ(culls(M4{}, down), both) << "closed and open-below pieces in one call, the open ones in another";
  // A turn about the upright axis leaves bottoms facing down, so the split is the same.
  EXPECT_EQ(culls(render::rotateY(1.1f), down), both);
  // Rays coming up can pass through an open bottom and meet the inside of the walls, so the box
  // joins the quads: 30 + 12 = 42 without culling.
  const std::vector<std::string> closedOnly = {"glEnable", "draw 60", "glDisable", "draw 42"};
  const std::vector<std::string> none = {"draw 102"};
  EXPECT_EQ(culls(M4{}, render::normalize({0.3f, 0.6f, -0.5f})), closedOnly) << "rays coming up: the box keeps its backs";
  // Under a mirror the outer faces are wound the other way, so culling would remove the visible
  // ones. The mesh goes as one call of 102.
  EXPECT_EQ(culls(render::scale(-1, 1, 1), down), none) << "a mirror turns every winding";
  gate.backs = false;
  testgl::recorder().calls.clear();
  quick.draw();
  EXPECT_EQ(testgl::recorder().count("glEnable"), 0) << "no pass culling backs: no call for it";
  EXPECT_EQ(testgl::recorder().draws(), 1);
  // The switch overrides the gate, which still asks for culling here. It is global too and is
  // turned back on for the tests that follow.
  render::setBackCulling(false);
  EXPECT_EQ(culls(M4{}, down), none) << "culling switched off for the tests that compare";
  render::setBackCulling(true);
  testgl::clearTable();
}

}  // namespace
