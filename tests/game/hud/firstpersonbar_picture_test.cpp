// The first-person bar on a real context, over the island as the villager
// sees it, in four scripts: the dark pill with the eye and the name, the two
// arrows and the blue back button. The layout checker watches the last frame
// of each picture and must find nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/model/calendar.h"
#include "core/model/state.h"
#include "game/hud/hud.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class FirstPersonBarPicture : public harness::PanelPicture {};

TEST_P(FirstPersonBarPicture, NameArrowsAndBack) {
  core::setClockHour(app->clockOrigin, 10.0f);
  const core::Game& g = store::game();
  ASSERT_FALSE(g.villagers.empty());
  for (const char* language : harness::kFourScripts) {
    app->enterFirstPerson(g.villagers.front().id);
    ASSERT_NE(app->fpVillager, 0) << language;
    testgl::Picture picture;
    if (!shoot(language, 0, std::string("fpbar_") + language, &picture)) continue;
    ASSERT_NE(app->fpVillager, 0) << language << ": the frame kept first person";
    // Where the bar is in this language: the text is the one the last frame drew.
    const core::Villager& v = *g.villager(app->fpVillager);
    std::string text = v.name + " \u00B7 ";
    text += (v.child & 1) ? i18n::tr("fam.child") : game::jobText(v.job);
    const game::FirstPersonBarLayout bar =
        game::firstPersonBarLayout(app->ui.measure(1, text), app->screenW, app->uiScale, app->insets);
    const int x0 = int(bar.x), y0 = int(bar.y), x1 = int(bar.x + bar.w), y1 = int(bar.y + bar.h);
    EXPECT_GT(harness::near(picture, x0 + 60, y0, x1 - 16, y1, 0xFFFFFF), 40) << language << ": the name in white";
    EXPECT_GT(harness::near(picture, x0 + 20, y0 + 14, x0 + 48, y1 - 14, 0x3F7FBF), 10) << language << ": the eye's iris";
    // The arrows' white triangles.
    for (const float ax : {bar.leftX, bar.rightX})
      EXPECT_GT(harness::near(picture, int(ax), y0, int(ax + bar.h), y1, 0xFFFFFF), 60) << language << ": an arrow";
    // The back button's blue face.
    const int bx = int(bar.backX), by = int(bar.backY);
    EXPECT_GT(harness::near(picture, bx, by, bx + int(bar.backW), by + int(bar.backH), 0x4993DD), 500)
        << language << ": the back button";
    app->leaveFirstPerson();
  }
  core::resetCalendarOffsets();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirstPersonBarPicture, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
