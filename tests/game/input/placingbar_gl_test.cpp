// The placing controls over the real island, one whole frame on a software
// context with the icon atlas filled, in English, Arabic, Japanese and Hindi:
// a house's ghost set down beside the town hall with its bar, price and round
// buttons, an item tooltip and the first-person eye drawn over it. Pictures under the build
// folder's pictures (placingbar_<language>_<kind>.png), to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "render/scene/gl.h"
#include "store/store.h"
#include "tests/render/gl_context.h"

namespace {

namespace fs = std::filesystem;

class PlacingOnContext : public testgl::ContextTest {
 protected:
  PlacingOnContext() {
    width = 1280;
    height = 720;
  }
};

struct Rgb {
  int r, g, b;
};
Rgb at(const testgl::Picture& picture, float x, float y) {
  const uint8_t* p = picture.at(int(x), int(y));
  return {p[0], p[1], p[2]};
}

TEST_P(PlacingOnContext, BarButtonsAndTooltipInFourScripts) {
  fs::path dir = fs::path(std::getenv("TMPDIR")) / ("placing-gl-" + std::string(testgl::kindName(GetParam())));
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::resetRun();
  store::setDataDir(dir.string());
  store::init(1.7e9);
  auto app = std::make_unique<game::App>();
  std::string error;
  ASSERT_TRUE(app->init(context.window, paths::asset("assets/fonts"), &error)) << error;
  app->atlasStep(-1);
  app->playIntro = false;
  app->clockOrigin = 1.7e9 + 600;  // by day, standing still
  app->timeScale = 0;
  app->pointerX = -1;              // no mouse over the window: the ghost stays put
  app->frame(1.0 / 60);
  app->testPlace("cottage");
  ASSERT_TRUE(app->placing);
  ASSERT_TRUE(app->ghostPinned);
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    i18n::setLanguage(language);
    app->frame(1.0 / 60);
    // The tooltip a panel would ask for, drawn over the frame.
    app->panel = 6;
    app->tip.item = int(core::Item::bread);
    app->tip.x = 900;
    app->tip.y = 300;
    app->tip.size = 52;
    app->tip.time = app->appTime;
    app->tipHovered = true;
    app->ui.begin(context.width, context.height);
    app->drawItemTip();
    app->eyeIcon(1200, 80, 30);  // the first-person buttons' eye
    app->ui.end();
    app->panel = 0;
    testgl::Picture picture;
    ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    const std::string name = std::string("placingbar_") + language + "_" + testgl::kindName(GetParam());
    EXPECT_TRUE(testgl::writePng(picture, testgl::picturePath(name)));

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
  i18n::setLanguage("en");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlacingOnContext, testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
