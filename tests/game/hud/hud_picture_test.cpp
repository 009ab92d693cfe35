// The game screen with its HUD on a real context, as the player sees it: at
// 1280 x 720 and at the smallest window, in four scripts, by day and at
// night, and with a panel over it. The layout checker watches each picture
// and must find nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/model/calendar.h"
#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class HudPicture : public harness::PanelPicture {
 protected:
  HudPicture() { samples = 4; }

  void shootAll() {
    store::game().coins = 12480;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    testgl::Picture picture;
    for (const char* language : harness::kFourScripts) {
      for (const bool night : {false, true}) {
        core::setClockHour(app->clockOrigin, night ? 23.0f : 10.0f);
        const std::string name = "hud_" + size + "_" + language + (night ? "_night" : "_day");
        ASSERT_TRUE(shoot(language, 0, name, &picture, 3));
        EXPECT_EQ(app->screen, game::kGame);
        EXPECT_GT(app->lastHits.size(), 10u) << name << ": the HUD registers its buttons";
      }
      // A panel over the HUD: the dim, the frame, the title sign and the close button.
      app->openPanel(std::string("storage"));
      ASSERT_TRUE(shoot(language, 0, "panel_" + size + "_" + language, &picture));
      app->closePanel();
    }
  }
};

class HudPictureSmallest : public HudPicture {
 protected:
  HudPictureSmallest() {
    width = 640;
    height = 400;
  }
};

TEST_P(HudPicture, BigWindow) { shootAll(); }
TEST_P(HudPictureSmallest, SmallestWindow) { shootAll(); }

INSTANTIATE_TEST_SUITE_P(Kinds, HudPicture, testing::Values(testgl::Kind::Core33), testgl::kindParamName);
INSTANTIATE_TEST_SUITE_P(Kinds, HudPictureSmallest, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
