// A frame costs what it shows: the renderer leaves out what the camera and
// the sun's shadows cannot reach, keeps repeated vertices once behind index
// buffers and draws the sea floor after the land. None of it may change a
// pixel: every frame here is drawn twice, the plain way (every mesh a plain
// list, every draw made) by one scene and the quick way by another, and the
// two pictures must be the same byte for byte. Scenes: a new island and the
// developed island at work, noon and night, the zoom steps from nearest to
// farthest, a turned view, and first person. The quick frames are written
// under build/pictures/ as frame_cost_*.png.
#include <gtest/gtest.h>

#include <string>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/mesh.h"
#include "render/scene/scene.h"
#include "tests/render/developed_island.h"
#include "tests/render/scene_picture.h"

namespace {

using testgl::clearTimeAt;
using testgl::Picture;

class FrameCost : public testgl::SceneTest {
 protected:
  FrameCost() {
    width = 400;
    height = 240;
    samples = 4;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    render::setIndexing(false);
    std::string error;
    plain.plainShading = true;
    ASSERT_TRUE(plain.init(&error)) << error;
    plain.cullToView = false;
    render::setIndexing(true);
  }
  void TearDown() override {
    render::setIndexing(true);
    testgl::SceneTest::TearDown();
  }

  // The frame drawn the plain way and the quick way; the count of bytes that
  // differ (0 expected). The plain scene uploads its meshes as plain lists.
  int differing(const core::Game& game, double time, const std::string& name) {
    render::setIndexing(false);
    for (int i = 0; i < 2; ++i) plain.draw(game, camera, time, 2.5f, 0, ghost, true);
    Picture old = shot("");
    render::setIndexing(true);
    for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
    Picture quick = shot(name.empty() ? "" : "frame_cost_" + name);
    int bytes = 0;
    for (size_t i = 0; i < old.rgba.size(); ++i) bytes += old.rgba[i] != quick.rgba[i];
    return bytes;
  }

  void sweepZooms(const core::Game& game, double time, const std::string& name) {
    for (float zoom : {2.0f, 5.0f, 9.0f, 14.0f, 24.0f}) {
      camera.zoom = camera.zoomGoal = zoom;
      std::string shotName = name + "_zoom" + std::to_string(static_cast<int>(zoom));
      EXPECT_EQ(differing(game, time, zoom == 9.0f ? shotName : ""), 0) << shotName;
    }
    camera.zoom = camera.zoomGoal = 9;
  }

  render::Scene plain;
};

TEST_P(FrameCost, NewIslandIsTheSameAtEveryZoomDayAndNight) {
  core::Game game;
  core::newGame(game, clearTimeAt(12), 7, core::kHomeIslandSeed);
  sweepZooms(game, clearTimeAt(12), "new_noon");
  sweepZooms(game, clearTimeAt(23), "new_night");
}

TEST_P(FrameCost, DevelopedIslandIsTheSameAtEveryZoomDayAndNight) {
  for (float hour : {12.0f, 23.0f}) {
    core::Game game;
    double time = clearTimeAt(hour);
    testisland::atWork(game, time);
    std::string name = hour < 20 ? "developed_noon" : "developed_night";
    sweepZooms(game, time, name);
    // Turned a quarter and panned to a corner, where the view runs off the island.
    camera.yaw = camera.yawGoal = 0.785398f + 1.5707963f;
    camera.tx = 6, camera.tz = 40;
    EXPECT_EQ(differing(game, time, name + "_turned"), 0);
    camera = render::Camera{};
    camera.w = width, camera.h = height;
  }
}

TEST_P(FrameCost, FirstPersonIsTheSame) {
  core::Game game;
  double time = clearTimeAt(16);
  testisland::atWork(game, time);
  camera.fp = true;
  camera.eye = {20, 0.55f, 30};
  for (float yaw : {0.0f, 2.2f, 4.0f}) {
    camera.fpYaw = yaw;
    EXPECT_EQ(differing(game, time, yaw == 0 ? "first_person" : ""), 0) << "yaw " << yaw;
  }
}

// The quick way really is quicker: fewer vertices shaded and draws made
// than the plain way on the developed island at the default view.
TEST_P(FrameCost, LeavesOutWhatTheViewCannotShow) {
  core::Game game;
  double time = clearTimeAt(12);
  testisland::atWork(game, time);
  render::setIndexing(false);
  plain.draw(game, camera, time, 2.5f, 0, ghost, true);
  render::setIndexing(true);
  scene.draw(game, camera, time, 2.5f, 0, ghost, true);
  const render::FrameCount &was = plain.counts, &now = scene.counts;
  EXPECT_GT(was.lit.draws, 0);
  EXPECT_GT(was.shadow.draws, 0);
  EXPECT_EQ(was.lit.left + was.shadow.left, 0) << "the plain way leaves nothing out";
  EXPECT_EQ(was.lit.shaded, was.lit.vertices) << "the plain way shades every vertex it draws";
  EXPECT_LT(now.lit.draws, was.lit.draws);
  EXPECT_LT(now.shadow.draws, was.shadow.draws);
  EXPECT_LT(now.lit.shaded * 2, was.lit.shaded) << "under half the lit vertices";
  EXPECT_LT(now.shadow.shaded * 2, was.shadow.shaded) << "under half the shadow vertices";
  // Read back so the software rasteriser has finished both frames before the
  // context goes: a frame still queued then is lost with its memory.
  shot("");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameCost, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
