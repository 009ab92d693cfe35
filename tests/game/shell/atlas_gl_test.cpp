// The icon atlas on a real context: init begins it, the frames fill it in
// slices; once filled every listed cell holds its picture (ink inside the
// 116-pixel square, nothing outside it), every other cell stays empty, and
// the whole atlas is written as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "platform/paths.h"
#include "store/store.h"
#include "tests/render/gl_context.h"

namespace {

namespace fs = std::filesystem;

class AtlasOnContext : public testgl::ContextTest {};

// The atlas as a picture, top row first (cell 0 at the top left), read back
// through its framebuffer.
testgl::Picture readAtlas(const game::App& app) {
  testgl::Picture atlas;
  atlas.width = atlas.height = game::kAtlasSize;
  atlas.rgba.assign(size_t(game::kAtlasSize) * game::kAtlasSize * 4, 0);
  std::vector<uint8_t> rows(atlas.rgba.size());
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, app.ui.atlasFbo);
  ztogl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
  ztogl::glReadPixels(0, 0, game::kAtlasSize, game::kAtlasSize, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
  const size_t stride = size_t(game::kAtlasSize) * 4;
  for (int y = 0; y < game::kAtlasSize; ++y)
    std::copy(rows.begin() + long(size_t(game::kAtlasSize - 1 - y) * stride),
              rows.begin() + long(size_t(game::kAtlasSize - y) * stride), atlas.rgba.begin() + long(size_t(y) * stride));
  return atlas;
}

// Covered pixels of a cell, inside its picture square and outside it.
void ink(const testgl::Picture& atlas, int cell, int* inside, int* outside) {
  *inside = *outside = 0;
  const int x0 = game::kAtlasCell * (cell % 16), y0 = game::kAtlasCell * (cell / 16);
  for (int y = 0; y < game::kAtlasCell; ++y)
    for (int x = 0; x < game::kAtlasCell; ++x) {
      const bool covered = atlas.at(x0 + x, y0 + y)[3] > 0;
      const bool square = x >= game::kAtlasInset && x < game::kAtlasInset + game::kAtlasPicture &&
                          y >= game::kAtlasInset && y < game::kAtlasInset + game::kAtlasPicture;
      (square ? *inside : *outside) += covered;
    }
}

// Once the atlas is drawn, the mesh caches hold nothing of its own: no item
// icon, no portrait (the world draws figures part by part), no symbol.
void expectOnlyWorldMeshes(const game::App& app) {
  EXPECT_TRUE(app.scene.iconMeshes.empty());
  EXPECT_TRUE(app.scene.atlasOnly.empty());
  for (const auto& entry : app.scene.villagerMeshes)
    EXPECT_NE((entry.first >> 32) & 0xFF, 0u) << "a whole figure, as only a portrait draws it";
  for (const auto& entry : app.scene.namedMeshes) {
    EXPECT_FALSE(entry.first.starts_with("icon:")) << entry.first;
    EXPECT_FALSE(entry.first.starts_with("gearicon:")) << entry.first;
  }
}

TEST_P(AtlasOnContext, EveryListedCellHoldsItsPictureAndNoOtherCellHasInk) {
  fs::path dir = fs::path(std::getenv("TMPDIR")) / ("atlas-gl-" + std::string(testgl::kindName(GetParam())));
  fs::remove_all(dir);
  fs::create_directories(dir);
  store::resetRun();
  store::setDataDir(dir.string());
  store::init(1.7e9);

  auto app = std::make_unique<game::App>();
  std::string error;
  ASSERT_TRUE(app->init(context.window, paths::asset("assets/fonts"), &error)) << error;
  ASSERT_NE(app->ui.atlasFbo, 0u) << "the atlas was never a render target";
  // Init leaves the atlas cleared for the frames to fill: a slice draws at
  // least one picture and leaves the rest for later.
  ASSERT_TRUE(app->atlasFilling());
  int inside = 0, outside = 0;
  ink(readAtlas(*app), game::itemCell(0), &inside, &outside);
  EXPECT_EQ(inside, 0);
  app->atlasStep(0);
  EXPECT_TRUE(app->atlasFilling());
  testgl::Picture partial = readAtlas(*app);
  ink(partial, game::itemCell(0), &inside, &outside);
  EXPECT_GT(inside, 200) << "the first slice drew the first picture";
  ink(partial, game::gearCell(6) + 1, &inside, &outside);
  EXPECT_EQ(inside, 0) << "the last picture waits for a later slice";
  app->atlasStep(-1);
  EXPECT_FALSE(app->atlasFilling());
  testgl::Picture atlas = readAtlas(*app);
  expectOnlyWorldMeshes(*app);

  // Half size is plenty to look at and a quarter of the file.
  testgl::Picture half;
  half.width = half.height = game::kAtlasSize / 2;
  half.rgba.resize(size_t(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = atlas.at(2 * x, 2 * y)[c] + atlas.at(2 * x + 1, 2 * y)[c] + atlas.at(2 * x, 2 * y + 1)[c] +
                  atlas.at(2 * x + 1, 2 * y + 1)[c];
        half.rgba[(size_t(y) * half.width + x) * 4 + c] = uint8_t(sum / 4);
      }
  EXPECT_TRUE(testgl::writePng(half, testgl::picturePath(std::string("icon_atlas_") + testgl::kindName(GetParam()))));

  std::set<int> listed;
  for (const game::AtlasIcon& icon : game::atlasPlan()) listed.insert(icon.cell);
  for (int cell = 0; cell < 256; ++cell) {
    int inside = 0, outside = 0;
    ink(atlas, cell, &inside, &outside);
    EXPECT_EQ(outside, 0) << "cell " << cell << " draws outside its picture square";
    if (listed.count(cell))
      EXPECT_GT(inside, 200) << "cell " << cell << " holds no picture";
    else
      EXPECT_EQ(inside, 0) << "cell " << cell << " is not listed but has ink";
  }
  // Golden cells of the layout: brooch, goldchain, hospital and a portrait.
  for (int cell : {178, 247, 195, 156}) {
    ink(atlas, cell, &inside, &outside);
    EXPECT_GT(inside, 200) << "cell " << cell;
  }

  // A reset rebuilds the atlas with the same pictures.
  app->contextLost();
  ASSERT_TRUE(app->contextRestored(&error)) << error;
  EXPECT_FALSE(app->atlasFilling()) << "a restore draws the whole atlas at once";
  testgl::Picture again = readAtlas(*app);
  EXPECT_TRUE(again.rgba == atlas.rgba) << "the rebuilt atlas differs";
  expectOnlyWorldMeshes(*app);

  app.reset();
  store::resetRun();
  store::setDataDir("");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtlasOnContext, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
