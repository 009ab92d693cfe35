// Icons and the level chest: the chest point's golden value, the viewports,
// and on a real context the same icon whatever the start and the frames between.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <SDL.h>

#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"
#include "tests/render/gl_context.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/scene_picture.h"

namespace {

using render::Scene;

TEST(LevelChest, PointAndViewportGoldenValues) {
  Scene scene;
  float x = 0, y = 0;
  scene.levelChestPoint(100, 50, 200, {0, 0, 0}, &x, &y);
  EXPECT_NEAR(x, 200, 1e-3);
  EXPECT_NEAR(y, 154.87f, 0.01f);
  testgl::installRecorder();
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  testgl::recorder().calls.clear();
  scene.drawLevelChest(100, 50, 200, 1280, 720, 0, 0, true);
  const testgl::Call* vp = testgl::recorder().first("glViewport");
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(vp->args, (std::vector<double>{40, 410, 320, 320}));
  testgl::recorder().calls.clear();
  scene.drawItemIcon(core::Item::wheat, 6, 6, 116, 2048, 2048);
  vp = testgl::recorder().first("glViewport");
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(vp->args, (std::vector<double>{6, 1926, 116, 116}));
  EXPECT_EQ(scene.iconMeshes.count(static_cast<int>(core::Item::wheat)), 1u);
}

class IconPicture : public testgl::ContextTest {
 protected:
  IconPicture() {
    width = 256;
    height = 128;
  }
  // The screen cleared to transparent black for a row of icons.
  void clearScreen() {
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, width, height);
    ztogl::glClearColor(0, 0, 0, 0);
    ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

// Icons shade in daylight whatever the hour: a start at full night (no
// daylight section), one by day, one reading the cloud map and the whole
// program draw the same icons, and so do frames at midnight and at noon
// between them (the noon frame's version reads the cloud map).
TEST_P(IconPicture, AnIconLooksTheSameWhateverTheStartAndTheFramesBetween) {
  std::string error;
  core::Game game;
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  render::Camera camera;
  camera.w = width, camera.h = height;
  render::Ghost ghost;
  auto icons = [&](Scene& scene, const std::string& name) {
    clearScreen();
    scene.drawMiscIcon("coin", 0, 0, 64, width, height);
    scene.drawKindIcon(core::Kind::windmill, 64, 0, 64, width, height);
    scene.drawItemIcon(core::Item::bread, 128, 0, 64, width, height);
    scene.drawMiscIcon("chestopen", 192, 0, 64, width, height);
    scene.drawLevelChest(40, 64, 40, width, height, 0.6f, 0.05f, false);
    testgl::Picture picture;
    EXPECT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    if (!name.empty()) {
      EXPECT_TRUE(testgl::writePng(picture, testgl::picturePath(name + "_" + testgl::kindName(GetParam()))));
    }
    return picture;
  };
  const double midnight = 3 * 1920.0 + 1800 + 60, noon = testgl::clearTimeAt(12);
  ASSERT_EQ(render::environment(midnight, true).night, 1.0f) << "the night frame is at full night";
  testgl::Picture first;
  struct Start {
    const char* name;
    int sections;
  };
  for (const Start& start : {Start{"night", 0}, Start{"day", Scene::kLitDaylight},
                             Start{"map", Scene::kLitDaylight | Scene::kLitCloudMap}, Start{"whole", Scene::kLitAll}}) {
    SCOPED_TRACE(start.name);
    Scene scene;
    scene.litAtStart = start.sections;
    ASSERT_TRUE(scene.init(&error)) << error;
    testgl::Picture at = icons(scene, std::string("icons_start_") + start.name);
    if (first.rgba.empty()) first = at;
    EXPECT_TRUE(at.rgba == first.rgba) << "at start";
    scene.draw(game, camera, midnight, 3.0f, 0, ghost, true);
    EXPECT_FALSE(scene.litInUse & Scene::kLitDaylight) << "the midnight frame skips daylight";
    EXPECT_TRUE(icons(scene, "").rgba == first.rgba) << "after a midnight frame";
    scene.draw(game, camera, noon, 3.0f, 0, ghost, true);
    if (GetParam() == testgl::Kind::Core33) {
      EXPECT_TRUE(scene.litInUse & Scene::kLitCloudMap) << "the noon frame reads the cloud map";
    }
    EXPECT_TRUE(icons(scene, "").rgba == first.rgba) << "after a noon frame";
  }
  int lit = 0;
  for (int yy = 0; yy < 64; ++yy)
    for (int xx = 0; xx < 64; ++xx) lit += first.at(xx, yy)[0] > 100;
  EXPECT_GT(lit, 300) << "the coin shows";
}

// What the atlas alone drew goes once it is drawn: the item icons, the
// portraits, the symbols and the kinds and parts nothing else asked for.
// What the world asked for meanwhile stays as it is, and an icon drawn again
// after the release looks the same.
TEST_P(IconPicture, TheAtlasHandsBackTheMeshesOnlyItDrew) {
  std::string error;
  Scene scene;
  ASSERT_TRUE(scene.init(&error)) << error;
  auto icons = [&] {
    clearScreen();
    scene.drawMiscIcon("coin", 0, 0, 64, width, height);
    scene.drawKindIcon(core::Kind::windmill, 64, 0, 64, width, height);
    scene.drawItemIcon(core::Item::bread, 128, 0, 64, width, height);
    scene.drawVillagerIcon(core::Job::farmer, 42, 192, 0, 64, width, height);
    scene.drawKindIcon(core::Kind::bakery, 0, 64, 64, width, height);
    testgl::Picture picture;
    EXPECT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    return picture;
  };
  // The world built the bakery before the atlas, and asks for the windmill
  // while the atlas fills.
  const uint32_t bakery = scene.kindMesh(core::Kind::bakery, 1, 0).vao;
  scene.drawingAtlas = true;
  const testgl::Picture before = icons();
  scene.drawingAtlas = false;
  const uint32_t windmill = scene.kindMesh(core::Kind::windmill, 1, 0).vao;
  ASSERT_EQ(scene.iconMeshes.size(), 1u);
  const uint32_t breadBuffer = scene.iconMeshes.begin()->second.vbo;
  ASSERT_NE(breadBuffer, 0u);
  EXPECT_EQ(scene.atlasOnly.size(), 3u) << "the coin, the blades and the portrait";

  scene.releaseAtlasMeshes();
  EXPECT_TRUE(scene.iconMeshes.empty());
  EXPECT_TRUE(scene.atlasOnly.empty());
  EXPECT_TRUE(scene.villagerMeshes.empty()) << "the portrait";
  EXPECT_EQ(scene.namedMeshes.count("icon:coin"), 0u);
  EXPECT_EQ(scene.namedMeshes.count("blades"), 0u) << "no windmill in the world asked for its blades";
  ASSERT_EQ(scene.kindMeshes.size(), 2u);
  EXPECT_EQ(scene.kindMeshes.at(render::kindMeshKey(core::Kind::windmill, 1, 0)).vao, windmill);
  EXPECT_EQ(scene.kindMeshes.at(render::kindMeshKey(core::Kind::bakery, 1, 0)).vao, bakery);
  auto isBuffer = reinterpret_cast<GLboolean(APIENTRY*)(GLuint)>(SDL_GL_GetProcAddress("glIsBuffer"));
  ASSERT_NE(isBuffer, nullptr);
  EXPECT_FALSE(isBuffer(breadBuffer)) << "the bread's buffer was handed back to the driver";

  // Drawn again outside the atlas, they are built again, look the same, and stay.
  const testgl::Picture after = icons();
  EXPECT_TRUE(after.rgba == before.rgba);
  EXPECT_TRUE(scene.atlasOnly.empty());
  scene.releaseAtlasMeshes();
  EXPECT_EQ(scene.namedMeshes.count("icon:coin"), 1u) << "a test view's icons are not the atlas's";
}

class LineupPicture : public testgl::ContextTest {
 protected:
  LineupPicture() {
    width = 256;
    height = 256;
  }
};

TEST_P(LineupPicture, FramesTheVillagerAndEveryAnimalWhole) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  ztogl::glViewport(0, 0, width, height);
  ztogl::glClearColor(1, 0, 1, 1);
  ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.drawLineup(0, 0, width, width, height);
  testgl::Picture picture;
  ASSERT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
  EXPECT_TRUE(testgl::writePng(picture, testgl::picturePath(std::string("lineup_") + testgl::kindName(GetParam()))));
  auto ink = [&](int x, int y) {
    const uint8_t* p = picture.at(x, y);
    return !(p[0] > 240 && p[1] < 15 && p[2] > 240);
  };
  // Nothing touches the edges: a figure cut by the frame leaves ink there.
  int edge = 0, left = 0, right = 0;
  for (int i = 0; i < width; ++i)
    for (int k = 0; k < 3; ++k) {
      edge += ink(k, i) + ink(width - 1 - k, i) + ink(i, k) + ink(i, height - 1 - k);
    }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) (x < width / 2 ? left : right) += ink(x, y);
  EXPECT_EQ(edge, 0) << "a figure runs out of the frame";
  EXPECT_GT(left, 800);
  EXPECT_GT(right, 800);
  // The farmer's straw hat (the villager at the left end) shows whole: as
  // wide as it is seen anywhere, well clear of the left edge.
  int hatLeft = width, hatRight = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = picture.at(x, y);
      if (p[0] > 150 && p[1] > 110 && p[2] < 110 && p[0] > p[2] + 60) hatLeft = std::min(hatLeft, x), hatRight = std::max(hatRight, x);
    }
  EXPECT_GT(hatLeft, 3);
  EXPECT_GT(hatRight - hatLeft, 8) << "the straw hat";
}

INSTANTIATE_TEST_SUITE_P(Both, IconPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);
INSTANTIATE_TEST_SUITE_P(Both, LineupPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
