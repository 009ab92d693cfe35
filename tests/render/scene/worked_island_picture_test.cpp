// The developed island with everything at work on a real context: by day,
// at night and in a storm with two fires, written to build/pictures/ to be
// looked at, and the same inputs drawn twice give the same picture.
#include <gtest/gtest.h>

#include <string>

#include "core/model/calendar.h"
#include "core/model/state.h"
#include "render/scene/camera.h"
#include "render/scene/scene.h"
#include "tests/render/developed_island.h"
#include "tests/render/gl_context.h"

namespace {

using render::Scene;

// Time of `hour` on game day `day` (from midnight's end: 6 to 22 the day, then the night).
double timeOn(int day, float hour) {
  double into = hour >= 6 && hour < 22 ? (hour - 6) / 16.0 * 1800
                                       : 1800 + ((hour >= 22 ? hour - 22 : hour + 2) / 8.0) * 120;
  return day * 1920.0 + into;
}

bool steady(double time, int weather) {
  return core::weatherAt(time) == weather && core::weatherAt(time - 360) == weather;
}

// One game day from day 3 on, so all three share a season: a clear late
// morning, a clear night and a stormy hour of its day.
void pickTimes(double* day, double* night, double* storm) {
  for (int d = 3;; ++d) {
    *day = timeOn(d, 11), *night = timeOn(d, 1);
    if (!steady(*day, core::kClear) || !steady(*night, core::kClear)) continue;
    for (float h = 7; h < 21; h += 0.25f) {
      *storm = timeOn(d, h);
      if (steady(*storm, core::kStorm)) return;
    }
  }
}

float luminance(const testgl::Picture& p) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < p.height; y += 5)
    for (int x = 0; x < p.width; x += 5, ++n) {
      const uint8_t* c = p.at(x, y);
      sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    }
  return static_cast<float>(sum / n);
}

class WorkedIslandPicture : public testgl::ContextTest {
 protected:
  WorkedIslandPicture() {
    width = 400;
    height = 250;
  }
  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(scene.init(&error)) << error;
    camera.w = width, camera.h = height;
    camera.zoom = camera.zoomGoal = 12;
    camera.tx = 22, camera.tz = 20;
  }
  // The island at work at `time`, drawn twice with the same inputs: the two
  // pictures must agree.
  testgl::Picture shot(const std::string& name, double time) {
    core::Game game;
    testisland::atWork(game, time);
    float anim = 40;
    testgl::Picture first, second;
    std::string error;
    scene.draw(game, camera, time, anim + 0.5f, 0, ghost, true);
    EXPECT_TRUE(testgl::readScreen(context, &first, &error)) << error;
    scene.draw(game, camera, time, anim + 0.5f, 0, ghost, true);
    EXPECT_TRUE(testgl::readScreen(context, &second, &error)) << error;
    EXPECT_TRUE(first.rgba == second.rgba) << name << ": the same inputs draw the same picture";
    std::string path = testgl::picturePath(name + "_" + testgl::kindName(GetParam()));
    EXPECT_TRUE(testgl::writePng(first, path)) << path;
    return first;
  }
  Scene scene;
  render::Camera camera;
  render::Ghost ghost;
};

TEST_P(WorkedIslandPicture, ByDayAtNightAndInAStormWithFires) {
  double dayTime = 0, nightTime = 0, stormTime = 0;
  pickTimes(&dayTime, &nightTime, &stormTime);
  testgl::Picture day = shot("island_at_work_day", dayTime);
  testgl::Picture night = shot("island_at_work_night", nightTime);
  testgl::Picture storm = shot("island_at_work_storm", stormTime);
  float d = luminance(day), n = luminance(night), s = luminance(storm);
  EXPECT_LT(n, 0.7f * d) << "the night is darker";
  EXPECT_LT(s, d) << "the storm's clouds darken the day";
  EXPECT_GT(n, 2) << "but not black: lamps, glows and the moon";
}

INSTANTIATE_TEST_SUITE_P(Core, WorkedIslandPicture, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
