// The placing controls over the real island, one whole frame on a software
// context with the icon atlas filled, in English, Arabic, Japanese and Hindi:
// a house's ghost set down beside the town hall with its bar, price and round
// buttons, an item tooltip and the first-person eye drawn over it. Pictures under the build
// folder's pictures (placingbar_<language>_<kind>.png), to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/app.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class PlacingPictures : public harness::PanelPicture {};

struct Rgb {
  int r, g, b;
};
Rgb at(const testgl::Picture& picture, float x, float y) {
  const uint8_t* p = picture.at(int(x), int(y));
  return {p[0], p[1], p[2]};
}

TEST_P(PlacingPictures, BarButtonsAndTooltipInFourScripts) {
  app->pointerX = -1;  // no mouse over the window: the ghost stays put
  app->frame(1.0 / 60);
  app->testPlace("cottage");
  ASSERT_TRUE(app->placing);
  ASSERT_TRUE(app->ghostPinned);
  // The tooltip a panel would ask for and the first-person buttons' eye, drawn over the frame.
  const harness::Drawing tipAndEye = [](game::App& a) {
    a.panel = 6;
    a.tip.item = int(core::Item::bread);
    a.tip.x = 900;
    a.tip.y = 300;
    a.tip.size = 52;
    a.tip.time = a.appTime;
    a.tipHovered = true;
    a.drawItemTip();
    a.eyeIcon(1200, 80, 30);
    a.panel = 0;
  };
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    const std::string name = std::string("placingbar_") + language + "_" + testgl::kindName(GetParam());
    ASSERT_TRUE(shoot(language, 0, name, &picture, 1, tipAndEye));

    // The bar's parchment, the red cancel face left of it, the tooltip's cream box.
    const float s = app->uiScale, b = 520 * s, d = 52 * s;
    const float x = (1280 - b) / 2 - 60 * s, y = 720 - d - 110 * s;
    const Rgb bar = at(picture, x + b - 20 * s, y + d - 6 * s);
    EXPECT_TRUE(bar.r > 230 && bar.g > 215 && bar.b > 180) << language << " bar " << bar.r << "," << bar.g << "," << bar.b;
    const Rgb cancel = at(picture, x - 50 * s, y + d / 2);
    EXPECT_TRUE(cancel.r > 170 && cancel.g < 120) << language;
    EXPECT_TRUE(app->placing);
    ASSERT_EQ(app->tip.item, int(core::Item::bread));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlacingPictures, testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
