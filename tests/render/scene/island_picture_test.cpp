// The whole frame on a real context: a new island and a developed one, at
// noon and at night, read back and checked where the camera puts land,
// water and buildings, and written to build/pictures/ to be looked at.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <string>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "render/scene/camera.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/scene_picture.h"

namespace {

using render::Camera;
using render::Scene;
using testgl::clearTimeAt;

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels, with green
// counting most. The alpha byte is not read.
float luminance(const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

class IslandPicture : public testgl::SceneTest {
 protected:
  IslandPicture() {
    width = 320;
    height = 200;
  }
  // A fatal failure in the base SetUp returns from that function alone, so it is asked for here
  // before the camera and game are filled in. Zoom and its goal get the same value, so the camera
  // has no zoom left to make up, and (24, 24) is the middle of the 48 by 48 ground.
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    camera.zoom = camera.zoomGoal = 14;
    camera.tx = 24;
    camera.tz = 24;
    core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  }
  // Shadows come before the selection here but after it in the base call, so the two must not be
  // passed on in the order they arrive.
  testgl::Picture frame(const std::string& name, double time, bool shadows = true, int selected = 0) {
    return SceneTest::frame(game, name, time, 2.5f, selected, shadows);
  }
  // The pixel of a tile centre, false off screen.
  bool pixelOf(float x, float z, int* px, int* py) const {
    float sx = 0, sy = 0;
    if (!camera.worldToScreen({x, 0, z}, &sx, &sy)) return false;
    *px = static_cast<int>(sx), *py = static_cast<int>(sy);
    // The point must lie at least 2 pixels inside the picture; callers skip or fail on false
    // instead of reading there.
    return *px >= 2 && *py >= 2 && *px < width - 2 && *py < height - 2;
  }
  core::Game game;
};

TEST_P(IslandPicture, LandWhereTheCameraPutsLandAndWaterWhereWater) {
  testgl::Picture noon = frame("island_new_noon", clearTimeAt(13));
  int land = 0, water = 0;
  // Steps of 3 try 16 × 16 = 256 tiles, of which those off screen, near a shore or covered are
  // dropped below.
  for (int z = 0; z < 48; z += 3) {
    for (int x = 0; x < 48; x += 3) {
      int px, py;
      if (!pixelOf(x + 0.5f, z + 0.5f, &px, &py)) continue;
      // The ground is stored row by row, 48 tiles a row, so tile (5, 2) is at 2 * 48 + 5 = 101.
      uint8_t code = game.ground[z * 48 + x];
      // Only tiles whose neighbours share the code, so the edge does not blur it.
      bool uniform = true;
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          // Past the border a neighbour is clamped back onto the grid, so an edge tile compares
          // with itself instead of reading outside the array.
          int nx = std::clamp(x + dx, 0, 47), nz = std::clamp(z + dz, 0, 47);
          // Neighbours are compared as water or not water: sand beside grass still counts as
          // uniform, sand beside water does not.
          uniform = uniform && (game.ground[nz * 48 + nx] == 0) == (code == 0);
        }
      if (!uniform || game.buildingAt(x, z) || game.natureAt(x, z)) continue;
      const uint8_t* p = noon.at(px, py);
      if (code == 0) {
        EXPECT_GT(p[2], p[0] + 20) << "water at tile " << x << "," << z;
        ++water;
      } else if (code == 1 || code == 2) {
        // Red and green together must outweigh twice the blue. Tiles with a code above 2 are
        // neither judged nor counted.
        EXPECT_GT(p[0] + p[1], 2 * p[2]) << "sand or grass at tile " << x << "," << z;
        ++land;
      }
    }
  }
  // Without these counts the test would pass when the loop had skipped each tile.
  EXPECT_GT(land, 10);
  EXPECT_GT(water, 5);
}

TEST_P(IslandPicture, NightIsDarkerThanNoon) {
  testgl::Picture noon = frame("", clearTimeAt(13));
  testgl::Picture night = frame("island_new_night", clearTimeAt(1));
  double day = 0, dark = 0;
  // A 7 pixel grid takes 46 columns by 29 rows, 1,334 samples, the same ones from both pictures,
  // so the sums compare directly.
  for (int y = 0; y < height; y += 7)
    for (int x = 0; x < width; x += 7) day += luminance(noon.at(x, y)), dark += luminance(night.at(x, y));
  EXPECT_LT(dark, 0.7 * day);
}

TEST_P(IslandPicture, SameFrameTwiceAndAfterALostContextIsIdentical) {
  double noon = clearTimeAt(13);
  testgl::Picture first = frame("", noon);
  testgl::Picture second = frame("", noon);
  ASSERT_EQ(first.rgba.size(), second.rgba.size());
  EXPECT_TRUE(first.rgba == second.rgba);
  scene.lost();
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  testgl::Picture third = frame("", noon);
  EXPECT_TRUE(first.rgba == third.rgba);
}

TEST_P(IslandPicture, ABuildingShowsWhereItStands) {
  // A clear patch of grass near the centre for a bakery.
  int bx = -1, bz = -1;
  // Both loop conditions watch bx, so the search ends at the first free spot and keeps its tile.
  for (int z = 14; z < 34 && bx < 0; ++z)
    for (int x = 14; x < 34 && bx < 0; ++x)
      if (game.canPlace(core::Kind::bakery, x, z, 0, 0) == core::Result::ok) bx = x, bz = z;
  ASSERT_GE(bx, 0) << "no spot for a bakery";
  double noon = clearTimeAt(13);
  testgl::Picture before = frame("", noon, false);
  core::addBuilding(game, core::Kind::bakery, bx, bz);
  core::Building* site = core::addBuilding(game, core::Kind::cottage, 2, 2);
  // Noon falls halfway through the 200 units of building time, so the cottage is drawn as a site
  // at half progress.
  site->buildStart = noon - 100;
  site->buildEnd = noon + 100;
  testgl::Picture after = frame("island_bakery_noon", noon, true);
  int px, py;
  ASSERT_TRUE(pixelOf(bx + 1, bz + 1, &px, &py));
  int changed = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const uint8_t* a = before.at(px + dx, py + dy);
      const uint8_t* b = after.at(px + dx, py + dy);
      // The comparison binds last: the three channel differences are summed, and the pixel adds 1
      // when the sum exceeds 30.
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
    }
  // The patch has 7 × 7 = 49 pixels, so more than half must have changed.
  EXPECT_GT(changed, 25);
  frame("island_bakery_night", clearTimeAt(1), true);
}

// A whole frame at the game's usual window size on the software renderer:
// reported, never judged by its time.
class IslandFrameTime : public IslandPicture {
 protected:
  // The base constructor has already set 320 by 200; these values replace it before SetUp runs.
  IslandFrameTime() {
    width = 1280;
    height = 720;
  }
};

TEST_P(IslandFrameTime, AWholeFrameAt1280x720) {
  double noon = clearTimeAt(13);
  // Drawn before the clock starts, so work done for a first frame stays out of the measured one.
  frame("island_1280x720_noon", noon);
  auto start = std::chrono::steady_clock::now();
  frame("", noon + 1);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << "frame at 1280x720 with read-back: " << ms << " ms\n";
  RecordProperty("frameMs", std::to_string(ms));
  EXPECT_GT(ms, 0);
}

INSTANTIATE_TEST_SUITE_P(Core, IslandFrameTime, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

INSTANTIATE_TEST_SUITE_P(Both, IslandPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
