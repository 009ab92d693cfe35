// Every front screen drawn for real by whole frames on a software context,
// over the live island, in English, Arabic, Japanese and Hindi: one picture
// per screen and language under the build folder's pictures, to be looked
// at. The checks say what must show on each: the splash's sunrise sky and
// golden letters, the title's board and green button, the parchment cards,
// panels and buttons of the others.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class FrontPictures : public harness::PanelPicture {};

struct Screen {
  const char* name;
  std::function<void(game::App&)> setUp;
  std::uint32_t colour;  // a colour that must cover at least `pixels`
  int pixels;
};

TEST_P(FrontPictures, EveryFrontScreenInFourScripts) {
  store::newGameInSlot(1, kStart);  // slot 2 holds an island too, slot 1 is current again
  store::selectSlot(0, kStart);
  ASSERT_TRUE(startApp());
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
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(language) + " " + screen.name);
      harness::useLanguage(*app, language);
      screen.setUp(*app);
      app->slotInfosAt = -100;
      // Two frames: the second one lays out what the first measured (the about panel's height).
      app->frame(1.0 / 60);
      screen.setUp(*app);
      ASSERT_TRUE(shoot(language, 0, std::string("front_") + screen.name + "_" + language, &picture, 1));
      EXPECT_GE(harness::near(picture, screen.colour), screen.pixels);
      app->crashReport.clear();
      app->closePanel();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrontPictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
