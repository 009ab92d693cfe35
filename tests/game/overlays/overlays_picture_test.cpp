// A busy island drawn for real, by day with every kind of bubble and site
// label, and at night with the sleep letters, in English, Arabic, Japanese
// and Hindi, from afar and close up where the fire burns:
// "<build>/pictures/overlays_<language>_<day|night>[_close]_<kind>.png";
// and the selected villager's card at the top edge of the window in the same
// four scripts.
#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "game/hud/hud.h"
#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/flat_island.h"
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

// The selected villager at the very top of the window, a toast showing, in
// each of the four scripts: the card and its pills go under the villager,
// clear of the HUD's top bar and of the toast, and the layout checker finds
// no text outside its box.
// "<build>/pictures/overlays_selection_top_<language>_<kind>.png".
TEST_P(OverlayPictures, SelectedVillagerAtTheTopEdge) {
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    SCOPED_TRACE(language);
    store::resetRun();
    core::Game& g = store::game();
    harness::flatIsland(g, kNoon);
    core::addBuilding(g, core::Kind::villa, 22, 22);
    const int id = core::addVillager(g, core::Job::none)->id;
    ASSERT_TRUE(startApp());
    app->screen = game::kGame;
    app->introDecided = true;
    app->clockOrigin = kNoon;
    app->timeScale = 1e-12;
    app->camera.w = width;
    app->camera.h = height;
    app->camera.zoom = app->camera.zoomGoal = 6;
    app->selectedVillager = app->scene.selectedVillager = id;
    // The villager's feet 14 px under the top edge: the camera moved by what lies there now.
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    ASSERT_TRUE(render::Scene::villagerPose(g, *g.villager(id), app->now(), float(app->appTime), &x, &z, &facing,
                                            &walking));
    float gx = 0, gz = 0;
    ASSERT_TRUE(app->camera.screenToGround(float(width) / 2, 14, &gx, &gz));
    app->camera.tx += x - gx;
    app->camera.tz += z - gz;
    app->keyToast("queue.cancel_confirm", false);  // a catalogue text: it follows the language
    app->toasts.front().start = app->appTime - 1.0;  // fully shown
    const std::string file =
        std::string("overlays_selection_top_") + language + "_" + testgl::kindName(GetParam());
    ASSERT_TRUE(shoot(language, 0, file, &picture, 2));
    const float s = app->uiScale;
    const int clear = int(game::islandClearTop(s, false, 0));
    // The card's cream under the toast row and the top bar, none of it above;
    // the toast's green pill still there.
    EXPECT_EQ(harness::near(picture, width / 2 - 200, 0, width / 2 + 200, clear, 0xFFF6DF, 30), 0);
    EXPECT_GT(harness::near(picture, width / 2 - 200, clear, width / 2 + 200, height, 0xFFF6DF, 30), 1500);
    EXPECT_GT(harness::near(picture, 0x3E6E2E, 30), 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverlayPictures, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
