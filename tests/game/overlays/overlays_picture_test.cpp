// A busy island drawn for real, by day with every kind of bubble and site
// label, and at night with the sleep letters, in English, Arabic, Japanese
// and Hindi, from afar and close up where the fire burns:
// "<build>/pictures/overlays_<language>_<day|night>[_close]_<kind>.png".
#include <gtest/gtest.h>

#include <string>

#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"
#include "tests/game/overlays/busy_island.h"

namespace {

constexpr double kNoon = 1920.0 * 900000 + 900;
constexpr double kNight = 1920.0 * 900000 + 1800 + 40;

class OverlayPictures : public harness::PanelPicture {};

TEST_P(OverlayPictures, BusyIslandByDayAndAtNight) {
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    for (const bool night : {false, true}) {
      SCOPED_TRACE(std::string(language) + (night ? " night" : " day"));
      const double clock = night ? kNight : kNoon;
      store::resetRun();
      overlaytest::busyIsland(store::game(), clock);
      ASSERT_TRUE(startApp());
      app->screen = game::kGame;
      app->introDecided = true;
      app->clockOrigin = clock;
      app->timeScale = 1e-12;
      app->camera.tx = app->camera.tz = 24;
      app->camera.zoom = app->camera.zoomGoal = 10;
      const std::string name = std::string("overlays_") + language + (night ? "_night" : "_day");
      ASSERT_TRUE(shoot(language, 0, name + "_" + testgl::kindName(GetParam()), &picture, 3));
      // The bubbles' rings: the fire's red by day, the site labels' brown at any hour.
      EXPECT_GT(harness::near(picture, 0x5A4636, 24), 200);
      if (!night) {
        EXPECT_GT(harness::near(picture, 0xD2533F, 24), 100);
      }
      EXPECT_GT(app->lastHits.size(), night ? 0u : 10u);
      // Close up where the fire burns: the bubbles at their full size.
      for (const core::Building& b : store::game().buildings)
        if (b.fireStart > 0) app->camera.tx = float(b.x) + 1, app->camera.tz = float(b.y) + 1;
      app->camera.zoom = app->camera.zoomGoal = 4;
      ASSERT_TRUE(shoot(language, 0, name + "_close_" + testgl::kindName(GetParam()), &picture));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlayPictures, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
