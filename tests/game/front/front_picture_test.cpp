// Every front screen drawn for real by whole frames on a software context,
// over the live island, in English, Arabic, Japanese and Hindi: one picture
// per screen and language under the build folder's pictures, to be looked
// at. The checks say what must show on each: the splash's sunrise sky and
// golden letters, the title's board and green button, the parchment cards,
// panels and buttons of the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "store/store.h"
#include "tests/render/gl_context.h"

namespace {

namespace fs = std::filesystem;

class FrontOnContext : public testgl::ContextTest {
 protected:
  FrontOnContext() {
    width = 1280;
    height = 720;
  }
};

// Pixels within a small distance of a colour.
int near(const testgl::Picture& picture, std::uint32_t rgb) {
  const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
  int count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.at(x, y);
      count += std::abs(p[0] - r) < 20 && std::abs(p[1] - g) < 20 && std::abs(p[2] - b) < 20;
    }
  return count;
}

struct Screen {
  const char* name;
  std::function<void(game::App&)> setUp;
  std::uint32_t colour;  // a colour that must cover at least `pixels`
  int pixels;
};

TEST_P(FrontOnContext, EveryFrontScreenInFourScripts) {
  fs::path dir = fs::path(std::getenv("TMPDIR")) / ("front-gl-" + std::string(testgl::kindName(GetParam())));
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::resetRun();
  store::setDataDir(dir.string());
  store::init(1.7e9);
  store::newGameInSlot(1, 1.7e9);  // slot 2 holds an island too, slot 1 is current again
  store::selectSlot(0, 1.7e9);
  auto app = std::make_unique<game::App>();
  std::string error;
  ASSERT_TRUE(app->init(context.window, paths::asset("assets/fonts"), &error)) << error;
  app->atlasStep(-1);
  app->introDecided = true;
  app->pointerX = app->pointerY = -1;
  auto onTitle = [](int panel) {
    return [panel](game::App& a) {
      a.screen = game::kTitle;
      a.panel = panel;
    };
  };
  const Screen screens[] = {
      {"splash",
       [](game::App& a) {
         a.screen = game::kSplash;
         a.screenSince = a.appTime - 2.8;
       },
       0xF2B33D, 400},
      {"title", onTitle(0), 0xF8ECD2, 10000},
      {"slots", onTitle(25), 0xD2533F, 2000},
      {"slotsnew",
       [](game::App& a) {
         a.screen = game::kTitle;
         a.panel = 25;
         a.slotsNewGame = true;
       },
       0xF2B33D, 2000},
      {"settings",
       [](game::App& a) {
         a.screen = game::kGame;
         a.panel = 9;
       },
       0x3F7FBF, 3000},
      {"language", onTitle(10), 0xFBF3E4, 200000},
      {"about", onTitle(13), 0x3F7FBF, 1500},
      {"licenses", onTitle(14), 0x3F7FBF, 150},
      {"crash",
       [](game::App& a) {
         a.screen = game::kGame;
         a.crashReport = "report";
         a.panel = 0;
       },
       0x5FA544, 2000},
  };
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    i18n::setLanguage(language);
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(language) + " " + screen.name);
      screen.setUp(*app);
      app->slotInfosAt = -100;
      // Two frames: the second one lays out what the first measured (the about panel's height).
      app->frame(1.0 / 60);
      screen.setUp(*app);
      app->frame(1.0 / 60);
      testgl::Picture picture;
      ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
      const std::string name = std::string("front_") + screen.name + "_" + language;
      EXPECT_TRUE(testgl::writePng(picture, testgl::picturePath(name)));
      EXPECT_GE(near(picture, screen.colour), screen.pixels);
      app->crashReport.clear();
      app->closePanel();
    }
  }
  i18n::setLanguage("en");
  store::setDataDir("");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrontOnContext, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
