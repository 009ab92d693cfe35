// The game screen with its HUD on a real context, as the player sees it: at
// 1280 x 720 and at the smallest window, in four scripts, by day and at
// night. The layout checker watches every frame and must find nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/model/calendar.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "platform/ztlayoutcheck.h"
#include "store/store.h"
#include "tests/render/gl_context.h"

namespace {

namespace fs = std::filesystem;

void shoot(int width, int height) {
  testgl::Context context;
  std::string error;
  ASSERT_TRUE(testgl::open(context, testgl::Kind::Core33, width, height, 4, &error)) << error;
  const fs::path dir = fs::path(std::getenv("TMPDIR")) / ("hud-" + std::to_string(width));
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::resetRun();
  store::setDataDir(dir.string());
  const double start = 1.7e9;
  store::init(start);
  store::game().coins = 12480;

  auto app = std::make_unique<game::App>();
  ASSERT_TRUE(app->init(context.window, paths::asset("assets/fonts"), &error)) << error;
  app->playIntro = false;
  app->clockOrigin = start + 600;
  app->timeScale = 0;  // the clock stands: one moment per picture
  app->atlasStep(-1);

  std::vector<std::string> findings;
  ztlayout::Config config;
  config.width = width;
  config.height = height;
  config.sink = [&](const std::string& line) { findings.push_back(line); };
  ztlayout::enable(config);
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    i18n::setLanguage(language);
    for (const bool night : {false, true}) {
      core::setClockHour(app->clockOrigin, night ? 23.0f : 10.0f);
      for (int i = 0; i < 3; ++i) app->frame(1.0 / 30);
      testgl::Picture screen;
      ASSERT_TRUE(testgl::readScreen(context, &screen, &error)) << error;
      const std::string name = "hud_" + std::to_string(width) + "x" + std::to_string(height) + "_" + language +
                               (night ? "_night" : "_day");
      testgl::writePng(screen, testgl::picturePath(name));
      EXPECT_EQ(app->screen, game::kGame);
      EXPECT_GT(app->lastHits.size(), 10u) << name << ": the HUD registers its buttons";
    }
    // A panel over the HUD: the dim, the frame, the title sign and the close button.
    app->openPanel(std::string("storage"));
    for (int i = 0; i < 2; ++i) app->frame(1.0 / 30);
    testgl::Picture framed;
    ASSERT_TRUE(testgl::readScreen(context, &framed, &error)) << error;
    testgl::writePng(framed, testgl::picturePath("panel_" + std::to_string(width) + "x" + std::to_string(height) +
                                                 "_" + language));
    app->closePanel();
  }
  ztlayout::enable(ztlayout::Config{});
  for (const std::string& line : findings) ADD_FAILURE() << line;
  i18n::setLanguage("en");
  app.reset();
  store::resetRun();
  store::setDataDir("");
  testgl::close(context);
}

TEST(HudPicture, BigWindow) { shoot(1280, 720); }
TEST(HudPicture, SmallestWindow) { shoot(640, 400); }

}  // namespace
