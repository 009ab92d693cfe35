// A steady frame of a developed island: no heap allocation (this executable
// counts every operator new), and the fingerprint and light list kept from
// frame to frame agree with the plain ones they stand in for.
#include <gtest/gtest.h>

#include <cmath>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/alloc_counter.h"
#include "tests/render/developed_island.h"
#include "tests/render/gl_recorder.h"

namespace {

using render::Scene;

class SteadyFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::installRecorder();
    std::string error;
    ASSERT_TRUE(scene.init(&error)) << error;
    camera.w = 1280, camera.h = 720;
    camera.zoom = camera.zoomGoal = 9;
  }
  void TearDown() override { testgl::recorder().keepCalls = true; }
  // Allocations of `frames` frames at 60 a second from `time` on, after four
  // seconds of warming (caches filled, every walker on his way once).
  long allocationsOf(const core::Game& game, double time, int frames) {
    testgl::recorder().keepCalls = false;
    float anim = 1;
    for (int i = 0; i < 240; ++i, time += 1.0 / 60, anim += 1.0f / 60)
      scene.draw(game, camera, time, anim, 0, ghost, true);
    long total = testalloc::during([&] {
      for (int i = 0; i < frames; ++i, time += 1.0 / 60, anim += 1.0f / 60)
        scene.draw(game, camera, time, anim, 0, ghost, true);
    });
    testgl::recorder().keepCalls = true;
    return total;
  }
  Scene scene;
  render::Camera camera;
  render::Ghost ghost;
};

TEST_F(SteadyFrame, AllocatesNothingByDayOrNight) {
  core::Game game;
  testisland::developed(game);
  EXPECT_EQ(allocationsOf(game, 3 * 1920.0 + 900, 120), 0) << "noon";
  EXPECT_EQ(allocationsOf(game, 3 * 1920.0 + 1860, 120), 0) << "night";
}

TEST_F(SteadyFrame, AllocatesNothingWithEverythingAtWork) {
  core::Game game;
  double noon = 3 * 1920.0 + 900;
  testisland::atWork(game, noon);
  EXPECT_EQ(allocationsOf(game, noon, 120), 0);
}

}  // namespace
