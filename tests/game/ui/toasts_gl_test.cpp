// Toasts on a real context in English, Arabic, Japanese and Hindi: an
// important pill where it sits over a panel and a plain one under the
// festival banner, written to "<build>/pictures/toasts_<language>_<kind>.png".
#include <gtest/gtest.h>

#include <string>

#include "core/model/events.h"
#include "core/model/result.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

class ToastPictures : public harness::PanelPicture {
 protected:
  ToastPictures() {
    width = 900;
    height = 240;
  }
};

TEST_P(ToastPictures, PillsInFourScripts) {
  store::game() = core::Game{};
  const std::string fire = core::joinArgs({core::kindField(core::Kind::bakery), core::eventPos(3, 4)});
  const std::string paid = core::joinArgs({core::kindField(core::Kind::warehouse), "1200", "L:plank=20,brick=12"});
  app->screenW = width;
  app->screenH = height;
  app->clockOrigin = 7200.0 * 240000 + 100;  // the harvest festival runs
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    SCOPED_TRACE(language);
    harness::useLanguage(*app, language);
    app->toasts.clear();
    app->appTime = 0;  // the toasts come now; the pills are drawn 0.9 s later
    app->toast(app->eventText("fire.start", fire), true);
    app->toast(app->eventText("ev.pay_up", paid), false);
    app->toast(app->eventText("wolf.killed", core::joinArgs({"Ada", core::wildField(3)})), true);

    // Two pills at full strength in one picture: the front one over a panel,
    // then the next one, taken to its full strength, under the festival banner.
    const std::string name = std::string("toasts_") + language + "_" + testgl::kindName(GetParam());
    ASSERT_TRUE(shootSheet(language, name, &picture, [](game::App& a) {
      a.panel = 3;
      a.appTime = 0.9;
      a.drawToasts();
      a.toasts.erase(a.toasts.begin());
      a.toasts.front().start = 0;
      a.panel = 0;
      a.drawToasts();
    }, 0x8CB8DB));  // the sky over the island
    const int mid = width / 2;
    // The important pill over a panel: 4 px from the top, red-brown, white text in it.
    EXPECT_GT(harness::near(picture, mid - 100, 6, mid + 100, 42, 0xA0433A), 500);
    EXPECT_GT(harness::near(picture, mid - 150, 6, mid + 150, 42, 0xFFFFFF), 40);
    // The plain one under the banner: 112 px down, green.
    EXPECT_GT(harness::near(picture, mid - 100, 114, mid + 100, 150, 0x447237), 500);
    EXPECT_GT(harness::near(picture, mid - 150, 114, mid + 150, 150, 0xFFFFFF), 40);
    // Between them, and at the far sides, the sky stays.
    EXPECT_EQ(harness::near(picture, 0, 60, width, 100, 0xA0433A), 0);
    EXPECT_GT(harness::near(picture, 0, 60, 20, 100, 0x8CB8DB), 700);
  }
}

// A command's refusal queued in English, then the language changed while it
// shows: the pill says it in the new language.
TEST_P(ToastPictures, AResultFollowsTheLanguageChosenWhileItShows) {
  store::game() = core::Game{};
  app->screenW = width;
  app->screenH = height;
  app->clockOrigin = 7200.0 * 240000 + 5000;  // no festival
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    SCOPED_TRACE(language);
    harness::useLanguage(*app, "en");
    app->toasts.clear();
    app->appTime = 0;
    app->result(core::Result::no_coins, true);
    harness::useLanguage(*app, language);
    const std::string name = std::string("toasts_result_") + language + "_" + testgl::kindName(GetParam());
    ASSERT_TRUE(shootSheet(language, name, &picture, [](game::App& a) {
      a.appTime = 0.9;
      a.drawToasts();
    }, 0x8CB8DB));
    ASSERT_EQ(app->toasts.size(), 1u);
    EXPECT_EQ(app->toasts[0].text, std::string(i18n::tr("msg.no_coins")));
    const int mid = width / 2;
    EXPECT_GT(harness::near(picture, mid - 100, 90, mid + 100, 130, 0xA0433A), 500);
    EXPECT_GT(harness::near(picture, mid - 150, 90, mid + 150, 130, 0xFFFFFF), 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToastPictures, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
