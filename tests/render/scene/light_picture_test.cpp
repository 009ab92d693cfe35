// The bright end of the light on a real context: the developed island at a
// clear winter noon is no white-out and a summer noon keeps its colours,
// while night, dawn and dusk keep the look they had (the light only bends
// where it comes near white). Pictures under build/pictures/light_*.png.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "core/model/calendar.h"
#include "core/model/state.h"
#include "tests/render/developed_island.h"
#include "tests/render/scene_picture.h"

namespace {

using testgl::clearTimeAt;

class LightPicture : public testgl::SceneTest {
 protected:
  LightPicture() {
    width = 320;
    height = 200;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    camera.zoom = camera.zoomGoal = 14;
    camera.tx = 24;
    camera.tz = 24;
    testisland::developed(game);
  }
  void TearDown() override {
    core::resetCalendarOffsets();
    testgl::SceneTest::TearDown();
  }
  // The island at a clear `hour` in the middle of `season`.
  testgl::Picture at(const std::string& name, float hour, int season) {
    double time = clearTimeAt(hour);
    core::setSeason(time, season);
    testgl::Picture picture = frame(game, name, time, 2.5f);
    core::resetCalendarOffsets();
    return picture;
  }
  core::Game game;
};

// Pixels whose three channels are all 255.
double whiteShare(const testgl::Picture& picture) {
  size_t white = 0, all = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
  return static_cast<double>(white) / static_cast<double>(all);
}

TEST_P(LightPicture, AClearWinterNoonIsNoWhiteOut) {
  testgl::Picture winter = at("light_winter_noon", 12.5f, 3);
  double share = whiteShare(winter);
  std::cout << "pure white at a clear winter noon: " << 100 * share << " %\n";
  EXPECT_LT(share, 0.02);
  testgl::Picture summer = at("light_summer_noon", 12.5f, 1);
  std::cout << "pure white at a clear summer noon: " << 100 * whiteShare(summer) << " %\n";
  EXPECT_LT(whiteShare(summer), 0.005);
}

// Share of pixels whose channel `k` is at least 254.
double fullShare(const testgl::Picture& picture, int k) {
  size_t full = 0, all = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) full += picture.at(x, y)[k] >= 254;
  return static_cast<double>(full) / static_cast<double>(all);
}

TEST_P(LightPicture, NightDawnAndDuskKeepTheirLook) {
  // The low sun burns the faces it meets to full red at dawn and dusk, and
  // the moon lights winter snow to full blue: these were the look before the
  // bright end bent, and stay so (any bend would pull them below 250).
  struct Case {
    const char* name;
    float hour;
    int season, channel;
    double least;
  } cases[] = {{"light_dawn", 6.7f, 1, 0, 0.02},         {"light_dusk", 19.3f, 1, 0, 0.03},
               {"light_winter_dusk", 19.3f, 3, 0, 0.1}, {"light_winter_night", 1.0f, 3, 2, 0.15}};
  for (const Case& c : cases) {
    double share = fullShare(at(c.name, c.hour, c.season), c.channel);
    std::cout << c.name << ": " << 100 * share << " % of the pixels at full " << "rgb"[c.channel] << "\n";
    EXPECT_GT(share, c.least) << c.name;
  }
  // A summer night is dark: nothing but lamps and windows comes near white.
  EXPECT_LT(whiteShare(at("light_night", 1.0f, 1)), 0.005);
}

INSTANTIATE_TEST_SUITE_P(Core33, LightPicture, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
