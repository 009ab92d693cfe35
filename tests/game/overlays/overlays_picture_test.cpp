// A busy island drawn for real, by day with every kind of bubble and site
// label, and at night with the sleep letters, in English and Arabic:
// "<build>/pictures/overlays_<language>_<day|night>_<kind>.png".
#include <gtest/gtest.h>

#include <string>

#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "store/store.h"
#include "tests/game/overlays/busy_island.h"
#include "tests/render/gl_context.h"
#include "tests/render/picture.h"

namespace {

constexpr double kNoon = 1920.0 * 900000 + 900;
constexpr double kNight = 1920.0 * 900000 + 1800 + 40;

class OverlaysOnContext : public testgl::ContextTest {
 protected:
  OverlaysOnContext() {
    width = 1280;
    height = 720;
  }
  void TearDown() override {
    i18n::setLanguage("en");
    testgl::ContextTest::TearDown();
  }
};

// Pixels near a colour.
int near(const testgl::Picture& p, int r, int g, int b) {
  int count = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) < 24;
    }
  return count;
}

TEST_P(OverlaysOnContext, BusyIslandByDayAndAtNight) {
  for (const char* language : {"en", "ar"}) {
    for (const bool night : {false, true}) {
      SCOPED_TRACE(std::string(language) + (night ? " night" : " day"));
      store::resetRun();
      i18n::setLanguage(language);
      const double clock = night ? kNight : kNoon;
      overlaytest::busyIsland(store::game(), clock);
      game::App app;
      std::string error;
      ASSERT_TRUE(app.init(context.window, paths::asset("assets/fonts"), &error)) << error;
      app.screen = game::kGame;
      app.introDecided = true;
      app.clockOrigin = clock;
      app.timeScale = 1e-12;
      app.camera.tx = app.camera.tz = 24;
      app.camera.zoom = app.camera.zoomGoal = 10;
      for (int i = 0; i < 3; ++i) app.frame(1.0 / 60);
      testgl::Picture picture;
      ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
      ASSERT_TRUE(testgl::writePng(picture, testgl::picturePath(std::string("overlays_") + language +
                                                                (night ? "_night_" : "_day_") +
                                                                testgl::kindName(GetParam()))));
      // The bubbles' rings: the fire's red by day, the site labels' brown at any hour.
      EXPECT_GT(near(picture, 0x5A, 0x46, 0x36), 200);
      if (!night) EXPECT_GT(near(picture, 0xD2, 0x53, 0x3F), 100);
      EXPECT_GT(app.lastHits.size(), night ? 0u : 10u);
      // Close up where the fire burns: the bubbles at their full size.
      for (const core::Building& b : store::game().buildings)
        if (b.fireStart > 0) app.camera.tx = float(b.x) + 1, app.camera.tz = float(b.y) + 1;
      app.camera.zoom = app.camera.zoomGoal = 4;
      for (int i = 0; i < 2; ++i) app.frame(1.0 / 60);
      ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
      ASSERT_TRUE(testgl::writePng(picture, testgl::picturePath(std::string("overlays_") + language +
                                                                (night ? "_night_close_" : "_day_close_") +
                                                                testgl::kindName(GetParam()))));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlaysOnContext, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
