// The draw gate leaves out only what cannot reach the screen: boxes outside
// the view, shadows that fall away from it, and the runs of a big mesh the
// view misses, whose neighbours still go in order, in one call as long as
// they lie all wholly inside the view or all across its edge.
#include "render/scene/drawgate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene/camera.h"
#include "render/scene/mesh.h"
#include "tests/render/gl_recorder.h"

namespace {

using render::DrawGate;
using render::MeshPart;
using render::V3;

// A 2 × 2 × 2 box at a point.
MeshPart boxAt(V3 centre, float swayTop = 0) {
  MeshPart part;
  part.centre = centre;
  part.half = {1, 1, 1};
  part.swayTop = swayTop;
  return part;
}

// The default map view: 9 tiles up and down from (22.5, 25), turned 45°.
DrawGate litGate() {
  render::Camera camera;
  camera.w = 1280, camera.h = 720;
  DrawGate gate;
  gate.cull = true;
  gate.view = render::volumeOf(camera.vp());
  return gate;
}

TEST(DrawGate, TheViewVolumeHoldsWhatTheCameraShows) {
  render::Camera camera;
  camera.w = 1280, camera.h = 720;
  render::Volume view = render::volumeOf(camera.vp());
  float sx = 0, sy = 0;
  ASSERT_TRUE(camera.worldToScreen({22.5f, 0, 25}, &sx, &sy));
  EXPECT_TRUE(render::reaches(view, {22.5f, 0, 25}, {0, 0, 0}, 0, {22.5f, 0, 25})) << "the target";
  // Far along the view's right edge, and just past it by less than the box.
  EXPECT_FALSE(render::reaches(view, {60, 0, 0}, {1, 1, 1}, 0, {60, 0, 0}));
  EXPECT_FALSE(render::reaches(view, {-20, 0, 60}, {1, 1, 1}, 0, {-20, 0, 60}));
}

TEST(DrawGate, KeepsWhatTouchesTheEdgeAndWhatTheWindSwaysIn) {
  DrawGate gate = litGate();
  // Walk a box out from the target along the screen's right until it leaves.
  V3 right{0.7071f, 0, -0.7071f};
  float last = 0;
  for (float d = 0; d < 40; d += 0.25f)
    if (render::letThrough(gate, boxAt(V3{22.5f, 0, 25} + right * d))) last = d;
  EXPECT_GT(last, 16) << "half the 1280 × 720 view is 16 tiles wide";
  EXPECT_LT(last, 20);
  MeshPart beyond = boxAt(V3{22.5f, 0, 25} + right * (last + 0.5f));
  EXPECT_FALSE(render::letThrough(gate, beyond));
  gate.sway = render::swayReach(3);  // a storm
  beyond.swayTop = 1;
  EXPECT_TRUE(render::letThrough(gate, beyond)) << "a tree swaying into the view";
  // A model matrix moves and stretches the box.
  gate.model = render::translate(0, 0, 0) * render::scale(4);
  EXPECT_TRUE(render::letThrough(gate, boxAt((V3{22.5f, 0, 25} + right * (last + 2)) * 0.25f)));
  gate.cull = false;
  EXPECT_TRUE(render::letThrough(gate, boxAt({500, 0, 500}))) << "without culling everything goes";
}

TEST(DrawGate, AShadowCountsWhereItFallsNotWhereItsCasterStands) {
  DrawGate gate = litGate();
  gate.shadow = true;
  // The light's box: everything the shadow map covers.
  gate.light = render::volumeOf(render::scale(1.0f / 60));
  V3 right{0.7071f, 0, -0.7071f};
  V3 tall = V3{22.5f, 3, 25} + right * 19.0f;  // a tall thing off the right edge
  gate.fall = render::normalize({-0.7071f, -0.5f, 0.7071f});  // the sun low behind it
  EXPECT_TRUE(render::letThrough(gate, boxAt(tall))) << "its shadow falls back into the view";
  gate.fall = render::normalize({0.7071f, -0.5f, -0.7071f});  // the sun from the view's side
  EXPECT_FALSE(render::letThrough(gate, boxAt(tall))) << "its shadow falls away";
  gate.light = render::volumeOf(render::translate(-100, 0, 0));
  EXPECT_FALSE(render::letThrough(gate, boxAt({22.5f, 0, 25}))) << "outside the light's box nothing is drawn";
}

// A part is wholly inside where its box, grown by the sway and the margin,
// stays clear of every plane of the pass's clip volume: the camera's view,
// or in the shadow pass the light's box (its shadow's sweep aside).
TEST(DrawGate, TellsWhatLiesWhollyInsideTheVolumeItIsDrawnThrough) {
  DrawGate gate = litGate();
  V3 right{0.7071f, 0, -0.7071f};
  const V3 target{22.5f, 0, 25};
  EXPECT_TRUE(render::wholeInside(gate, boxAt(target)));
  float last = 0;
  for (float d = 0; d < 40; d += 0.25f)
    if (render::wholeInside(gate, boxAt(target + right * d))) last = d;
  EXPECT_GT(last, 13) << "a box 2 wide leaves the 16 tiles to the edge a tile short of it";
  EXPECT_LT(last, 16);
  EXPECT_TRUE(render::letThrough(gate, boxAt(target + right * (last + 0.5f)))) << "across the edge: drawn";
  EXPECT_FALSE(render::wholeInside(gate, boxAt(target + right * (last + 0.5f))));
  MeshPart swaying = boxAt(target + right * last, 1);
  gate.sway = render::swayReach(3);
  EXPECT_FALSE(render::wholeInside(gate, swaying)) << "a tree that may sway across the edge";
  gate.sway = 0;
  gate.shadow = true;
  gate.light = render::volumeOf(render::scale(1.0f / 60));
  EXPECT_TRUE(render::wholeInside(gate, boxAt({40, 0, -40}))) << "in the light's box, out of the view";
  EXPECT_FALSE(render::wholeInside(gate, boxAt({59.5f, 0, 0}))) << "across the light's box";
}

// A long row of small quads: the runs the view misses are left out, the
// others drawn in order, neighbours joined into one call.
TEST(DrawGate, ABigMeshDrawsOnlyTheRunsInViewInOrder) {
  testgl::installRecorder();
  render::MeshBuilder b;
  for (int i = 0; i < 400; ++i) {
    float x = static_cast<float>(i) * 0.5f - 60;
    for (int k = 0; k < 10; ++k)  // ten distinct triangles per step: a plain list
      b.tri({x, 0.01f * k, 25}, {x + 0.4f, 0.01f * k, 25}, {x, 0.01f * k, 25.4f}, 0x102030u + k);
  }
  render::Mesh mesh;
  mesh.upload(b);
  ASSERT_EQ(mesh.ibo, 0u);
  ASSERT_GT(mesh.parts.size(), 10u);
  render::PassCount count;
  DrawGate& gate = render::drawGate();
  gate = litGate();
  gate.count = &count;
  testgl::recorder().clear();
  mesh.draw();
  gate = DrawGate{};
  std::vector<const testgl::Call*> draws;
  for (const testgl::Call& call : testgl::recorder().calls)
    if (call.name == "glDrawArrays") draws.push_back(&call);
  // One row through the view: the runs across its left edge, those wholly
  // inside, those across its right edge, one after the other in order.
  ASSERT_EQ(draws.size(), 3u) << "in, across and out again: three calls";
  EXPECT_GT(draws[0]->args[1], 0) << "the start of the row is out of view";
  for (size_t i = 1; i < draws.size(); ++i)
    EXPECT_EQ(draws[i]->args[1], draws[i - 1]->args[1] + draws[i - 1]->args[2]) << "call " << i << " follows on";
  EXPECT_LT(draws[2]->args[1] + draws[2]->args[2], mesh.count) << "so is its end";
  EXPECT_EQ(count.draws, 3);
  EXPECT_EQ(count.vertices, static_cast<int64_t>(draws[0]->args[2] + draws[1]->args[2] + draws[2]->args[2]));
  gate = litGate();
  for (const MeshPart& part : mesh.parts) {
    const int32_t end = part.first + part.count;
    const bool middle = part.first >= draws[1]->args[1] && end <= draws[1]->args[1] + draws[1]->args[2];
    if (render::letThrough(gate, part)) {
      EXPECT_EQ(render::wholeInside(gate, part), middle) << part.first;
    }
  }
  gate = DrawGate{};
  // Moved far away, the whole mesh is left out without a call.
  gate = litGate();
  gate.count = &count;
  gate.model = render::translate(0, 0, 300);
  testgl::recorder().clear();
  mesh.draw();
  gate = DrawGate{};
  EXPECT_TRUE(testgl::recorder().calls.empty());
  EXPECT_EQ(count.left, 1);
  testgl::clearTable();
}

}  // namespace
