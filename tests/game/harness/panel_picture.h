// Panels drawn for real: a fresh store in the test's own folder, a real App
// on a software GL context of the window's size, the intro off, the clock
// standing and the icon atlas filled. `shoot` draws frames in a language with
// a panel open, writes "<build>/pictures/<file>.png" and lets the layout
// checker watch the last frame; the fixture fails on every finding at its end.
// `shoot` can draw more over its last frame (a tooltip a panel would ask
// for); `shootSheet` draws one UI pass of the test's own on a cleared screen
// (a sheet of widgets); `startApp` makes the App again over an island the test
// made itself. A test sets `width`, `height` and `samples` in its constructor.
//
//   class SeaPictures : public harness::PanelPicture {};
//   TEST_P(SeaPictures, Fleet) {
//     store::game().coins = 500;
//     testgl::Picture picture;
//     for (const char* language : harness::kFourScripts)
//       shoot(language, panelId, std::string("sea_fleet_") + language, &picture);
//     EXPECT_GT(harness::near(picture, 200, 160, 1100, 600, 0xFFFFFC), 5000);
//   }
//   INSTANTIATE_TEST_SUITE_P(Kinds, SeaPictures, testing::Values(testgl::Kind::Core33),
//                            testgl::kindParamName);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/content.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/paths.h"
#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"
#include "store/store.h"
#include "tests/game/harness/recording_ui.h"
#include "tests/render/gl_context.h"
#include "tests/render/picture.h"

namespace harness {

inline constexpr const char* kFourScripts[] = {"en", "ar", "ja", "hi"};

// Pixels of the box [x0, x1) x [y0, y1) within `within` (summed over red,
// green and blue) of the colour 0xRRGGBB.
inline int near(const testgl::Picture& p, int x0, int y0, int x1, int y1, std::uint32_t rgb, int within = 40) {
  const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
  int count = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) < within;
    }
  return count;
}
// The same over the whole picture.
inline int near(const testgl::Picture& p, std::uint32_t rgb, int within = 40) {
  return near(p, 0, 0, p.width, p.height, rgb, within);
}

// What a test draws in a UI pass of its own.
using Drawing = std::function<void(game::App&)>;

class PanelPicture : public testgl::ContextTest {
 protected:
  PanelPicture() {
    width = 1280;
    height = 720;
  }

  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dir = std::filesystem::path(std::getenv("TMPDIR")) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store::resetRun();
    store::setDataDir(dir.string());
    store::init(kStart);
    store::game().chestSeen = store::game().level;  // no level chest over the panel
    ASSERT_TRUE(startApp());
  }

  // A fresh App over what the store holds now, set as SetUp sets it; fails
  // the test (and returns false) when it cannot start.
  bool startApp() {
    app.reset();
    app = std::make_unique<game::App>();
    std::string error;
    const bool started = app->init(context.window, paths::asset("assets/fonts"), &error);
    if (!started) ADD_FAILURE() << "the App did not start: " << error;
    if (!started) return false;
    app->playIntro = false;
    app->clockOrigin = kStart + 600;
    app->timeScale = 0;  // the clock stands: one moment per picture
    app->atlasStep(-1);
    app->appTime = 1.7;
    return true;
  }

  void TearDown() override {
    ztlayout::enable(ztlayout::Config{});
    for (const std::string& line : findings) ADD_FAILURE() << line;
    app.reset();
    store::resetRun();
    store::setDataDir("");
    i18n::setLanguage("en");
    core::resetCalendarOffsets();  // a picture set the hour of the day
    testgl::ContextTest::TearDown();
  }

  // `frames` frames in the language with the panel open (0: the panel as it
  // stands); the checker judges the last one, and `over` drawn in a UI pass
  // of its own after it. False, with a failure, when the screen cannot be
  // read or written.
  bool shoot(const std::string& language, int panel, const std::string& file, testgl::Picture* picture,
             int frames = 2, const Drawing& over = {}) {
    useLanguage(*app, language);
    if (panel) app->panel = panel;
    // A level the test set comes with the experience that reaches it, as in
    // play: the HUD's bar then reads as a player's would.
    core::Game& game = store::game();
    game.xp = std::max(game.xp, core::xpToReachLevel(game.level));
    for (int i = 0; i + 1 < frames; ++i) app->frame(1.0 / 60);  // the next frame shows their hover
    watch(file);
    app->frame(1.0 / 60);
    if (over) {
      app->ui.begin(context.width, context.height);
      over(*app);
      app->ui.end();
    }
    return keep(file, picture);
  }

  // One UI pass of `draw` in the language on a screen cleared to `background`
  // (0xRRGGBB), its hits registered as a frame's are; the checker judges it.
  bool shootSheet(const std::string& language, const std::string& file, testgl::Picture* picture,
                  const Drawing& draw, std::uint32_t background = 0x000000) {
    useLanguage(*app, language);
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, context.width, context.height);
    ztogl::glClearColor(float(background >> 16) / 255, float((background >> 8) & 0xFF) / 255,
                        float(background & 0xFF) / 255, 1);
    ztogl::glClear(GL_COLOR_BUFFER_BIT);
    watch(file);
    ztlayout::setScreen(file);
    ztlayout::beginFrame();
    app->clearHits();
    app->ui.begin(context.width, context.height);
    draw(*app);
    app->ui.end();
    app->swapHits();
    return keep(file, picture);
  }

  // The checker off, the screen read into the picture and written as the file.
  bool keep(const std::string& file, testgl::Picture* picture) {
    ztlayout::enable(ztlayout::Config{});
    std::string error;
    if (!testgl::readScreen(context, picture, &error)) {
      ADD_FAILURE() << file << ": " << error;
      return false;
    }
    if (!testgl::writePng(*picture, testgl::picturePath(file))) {
      ADD_FAILURE() << file << ": the picture was not written";
      return false;
    }
    return true;
  }

  // The checker on for the next frame; each finding keeps the picture's name.
  void watch(const std::string& picture) {
    ztlayout::Config config;
    config.width = width;
    config.height = height;
    config.sink = [this, picture](const std::string& line) { findings.push_back(picture + ": " + line); };
    ztlayout::enable(config);
  }

  static constexpr double kStart = 1.7e9;
  std::filesystem::path dir;
  std::unique_ptr<game::App> app;
  std::vector<std::string> findings;
};

}  // namespace harness
