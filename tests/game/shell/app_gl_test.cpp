// The application object on a real context: init, one frame, the screenshot
// against what the screen holds, and a lost context rebuilt in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/shell/app.h"
#include "platform/paths.h"
#include "store/store.h"
#include "tests/render/gl_context.h"

namespace {

namespace fs = std::filesystem;

class AppOnContext : public testgl::ContextTest {
 protected:
  AppOnContext() {
    width = 320;
    height = 200;
  }
  void TearDown() override {
    app.reset();
    store::resetRun();
    store::setDataDir("");
    testgl::ContextTest::TearDown();
  }
  // The store in a scratch folder of its own and the App on the context,
  // its game clock standing still (water, weather and light move with it).
  void start(const std::string& tag, bool intro) {
    dir = fs::path(std::getenv("TMPDIR")) / (tag + std::string(testgl::kindName(GetParam())));
    fs::remove_all(dir);
    fs::create_directories(dir);
    store::resetRun();
    store::setDataDir(dir.string());
    store::init(1.7e9);
    app = std::make_unique<game::App>();
    app->clockOrigin = 1.7e9 + 600;
    app->timeScale = 0;
    std::string error;
    ASSERT_TRUE(app->init(context.window, paths::asset("assets/fonts"), &error)) << error;
    app->playIntro = intro;
  }
  fs::path dir;
  std::unique_ptr<game::App> app;
};

// The BMP's pixels, top row first, as RGBA (SDL's 32-bit BMPs hold BGRA).
testgl::Picture loadBmp(const std::string& path) {
  testgl::Picture picture;
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (!loaded) return picture;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  picture.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&picture.rgba[size_t(y) * size_t(rgba->w) * 4],
                static_cast<unsigned char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return picture;
}

int differingPixels(const testgl::Picture& a, const testgl::Picture& b) {
  int count = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
            std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 6)
      ++count;
  return count;
}

TEST_P(AppOnContext, FrameScreenshotAndContextRestore) {
  // The clock stands still, so the frame after the restore shows the same moment.
  ASSERT_NO_FATAL_FAILURE(start("app-gl-", false));
  std::string error;
  // The HUD stands still too: its icons drawn before the first frame (the
  // restore draws them all at once), and an App time between the level
  // star's pulse and the buttons' hops.
  app->atlasStep(-1);
  app->appTime = 1.7;
  app->frame(1.0 / 60);
  EXPECT_EQ(app->screen, game::kGame);
  EXPECT_EQ(app->screenW, 320);
  EXPECT_FLOAT_EQ(app->uiScale, 0.55f);
  testgl::Picture screen;
  ASSERT_TRUE(testgl::readScreen(context, &screen, &error)) << error;
  testgl::writePng(screen, testgl::picturePath(std::string("app_frame_") + testgl::kindName(GetParam())));

  std::string shot = (dir / "shot.bmp").string();
  ASSERT_TRUE(app->saveScreenshot(shot));
  testgl::Picture bmp = loadBmp(shot);
  ASSERT_EQ(bmp.width, 320);
  ASSERT_EQ(bmp.height, 200);
  // Same picture, same way up: the top row of the file is the window's top.
  EXPECT_EQ(differingPixels(bmp, screen), 0);
  EXPECT_FALSE(app->saveScreenshot((dir / "no-such-dir" / "shot.bmp").string()));

  app->contextLost();
  EXPECT_EQ(app->ui.prog, 0u);
  ASSERT_TRUE(app->contextRestored(&error)) << error;
  app->frame(1.0 / 60);
  testgl::Picture again;
  ASSERT_TRUE(testgl::readScreen(context, &again, &error)) << error;
  EXPECT_LT(differingPixels(again, screen), 320 * 200 / 100) << "the frame after the restore looks different";
}

// The splash's first frame draws the splash alone, so it shows before the
// driver has readied the world's programs; the next frame brings the world
// in behind the sky, which at the start lets a twentieth of it through.
TEST_P(AppOnContext, TheSplashOpensWithoutTheWorldAndTheWorldFollows) {
  ASSERT_NO_FATAL_FAILURE(start("app-gl-splash-", true));
  std::string error;
  app->atlasStep(-1);
  app->frame(1.0 / 60);
  ASSERT_EQ(app->screen, game::kSplash);
  EXPECT_EQ(app->scene.counts.lit.draws, 0) << "the world was drawn in the splash's first frame";
  EXPECT_EQ(app->scene.counts.shadow.draws, 0);
  testgl::Picture first;
  ASSERT_TRUE(testgl::readScreen(context, &first, &error)) << error;
  testgl::writePng(first, testgl::picturePath(std::string("app_splash_first_") + testgl::kindName(GetParam())));
  // The sky at the top is the splash's deep blue, whole.
  EXPECT_NEAR(first.at(160, 0)[0], 0x17, 8);
  EXPECT_NEAR(first.at(160, 0)[1], 0x3A, 8);
  EXPECT_NEAR(first.at(160, 0)[2], 0x63, 8);

  // The icons shade in daylight: by day the world's version serves them, at
  // full night they have one of their own.
  auto linked = [&] {
    int versions = 0;
    for (const render::Scene::Shader& version : app->scene.litVersions) versions += version.prog != 0;
    return versions;
  };
  const int before = linked();
  EXPECT_EQ(before, app->scene.litAtStart & render::Scene::kLitDaylight ? 1 : 2);
  app->frame(1.0 / 60);
  EXPECT_EQ(app->screen, game::kSplash);
  EXPECT_GT(app->scene.counts.lit.draws, 0) << "the world never came in behind the splash";
  EXPECT_EQ(linked(), before) << "the world's first frame linked a version of the lit program of its own";
  testgl::Picture second;
  ASSERT_TRUE(testgl::readScreen(context, &second, &error)) << error;
  testgl::writePng(second, testgl::picturePath(std::string("app_splash_second_") + testgl::kindName(GetParam())));
  // The two frames differ only by what the sky lets through: a twentieth of
  // the world, at most 13 levels of a channel (and some rounding).
  int most = 0;
  for (size_t i = 0; i < first.rgba.size() && i < second.rgba.size(); ++i)
    most = std::max(most, std::abs(int(first.rgba[i]) - int(second.rgba[i])));
  EXPECT_GT(most, 0) << "the world does not show through the splash's sky";
  EXPECT_LE(most, 16) << "the splash's first frame differs from the next by more than the world behind it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AppOnContext, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
