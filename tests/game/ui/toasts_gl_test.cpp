// Toasts on a real context in English, Arabic, Japanese and Hindi: an
// important pill where it sits over a panel and a plain one under the
// festival banner, written to "<build>/pictures/toasts_<language>_<kind>.png".
#include <gtest/gtest.h>

#include <string>

#include "core/model/events.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "store/store.h"
#include "tests/render/gl_context.h"
#include "tests/render/picture.h"
#include "tests/render/text/fontdir.h"

namespace {

class ToastsOnContext : public testgl::ContextTest {
 protected:
  ToastsOnContext() {
    width = 900;
    height = 240;
  }
  void TearDown() override {
    i18n::setLanguage("en");
    testgl::ContextTest::TearDown();
  }
};

// Pixels of the box that are near the colour.
int near(const testgl::Picture& p, int x0, int y0, int x1, int y1, int r, int g, int b) {
  int count = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) < 40;
    }
  return count;
}

TEST_P(ToastsOnContext, PillsInFourScripts) {
  store::game() = core::Game{};
  const std::string fire = core::joinArgs({core::kindField(core::Kind::bakery), core::eventPos(3, 4)});
  const std::string paid = core::joinArgs({core::kindField(core::Kind::warehouse), "1200", "L:plank=20,brick=12"});
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    SCOPED_TRACE(language);
    i18n::setLanguage(language);
    game::App app;
    std::string error;
    ASSERT_TRUE(app.ui.init(fonttest::fontDir(), &error)) << error;
    app.ui.setLanguage(language, i18n::sampleText());
    app.screenW = width;
    app.screenH = height;
    app.clockOrigin = 7200.0 * 240000 + 100;  // the harvest festival runs
    app.timeScale = 0;

    app.toast(app.eventText("fire.start", fire), true);
    app.toast(app.eventText("ev.pay_up", paid), false);
    app.toast(app.eventText("wolf.killed", core::joinArgs({"Ada", core::wildField(3)})), true);

    ztogl::glViewport(0, 0, width, height);
    ztogl::glClearColor(0.55f, 0.72f, 0.86f, 1);  // the sky over the island
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
    // Two pills at full strength in one picture: the front one over a panel,
    // then the next one, taken to its full strength, under the festival banner.
    app.ui.begin(width, height);
    app.panel = 3;
    app.appTime = 0.9;
    app.drawToasts();
    app.toasts.erase(app.toasts.begin());
    app.toasts.front().start = 0;
    app.panel = 0;
    app.drawToasts();
    app.ui.end();

    testgl::Picture picture;
    ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    ASSERT_TRUE(testgl::writePng(picture, testgl::picturePath(std::string("toasts_") + language + "_" +
                                                                    testgl::kindName(GetParam()))));
    const int mid = width / 2;
    // The important pill over a panel: 4 px from the top, red-brown, white text in it.
    EXPECT_GT(near(picture, mid - 100, 6, mid + 100, 42, 0xA0, 0x43, 0x3A), 500);
    EXPECT_GT(near(picture, mid - 150, 6, mid + 150, 42, 255, 255, 255), 40);
    // The plain one under the banner: 112 px down, green.
    EXPECT_GT(near(picture, mid - 100, 114, mid + 100, 150, 0x44, 0x72, 0x37), 500);
    EXPECT_GT(near(picture, mid - 150, 114, mid + 150, 150, 255, 255, 255), 40);
    // Between them, and at the far sides, the sky stays.
    EXPECT_EQ(near(picture, 0, 60, width, 100, 0xA0, 0x43, 0x3A), 0);
    EXPECT_GT(near(picture, 0, 60, 20, 100, 140, 184, 219), 700);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToastsOnContext, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
