// Contact sheets of the non-building models, through the real lit program:
// nature by kind and seed, villagers of every job, crops by stage, orchard
// trees by stage, animals, boats, construction sites, all goods and the gear
// icons (build/pictures/figures_*.png). Every cell must have ink.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/models/buildings.h"
#include "tests/render/gl_context.h"
#include "tests/render/models/figure_catalogue.h"
#include "tests/render/models/sheet.h"

namespace {

class FigureSheet : public testgl::ContextTest {
 protected:
  FigureSheet() {
    width = 12 * 96;
    height = 12 * 96;
  }
  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(scene.buildShaders(&error)) << error;
  }

  // Draws one family in cells of `cell` pixels and checks each cell for ink.
  void sheetOf(const std::string& family, float minInk,
               const std::function<void(render::MeshBuilder&)>& underlay = nullptr, int cell = 96) {
    std::vector<testmodels::Figure> figures = testmodels::family(family);
    int columns = width / cell;
    ASSERT_LE(static_cast<int>(figures.size()), columns * (height / cell));
    std::vector<testmodels::SheetModel> models;
    for (size_t i = 0; i < figures.size(); ++i)
      models.push_back({static_cast<int>(i), [&, i](render::MeshBuilder& builder) {
                          if (underlay) underlay(builder);
                          figures[i].build(builder);
                        }});
    testmodels::Sheet sheet;
    sheet.cell = cell;
    sheet.columns = columns;
    std::string path = testgl::picturePath("figures_" + family + "_" + testgl::kindName(GetParam()));
    testgl::Picture picture = sheet.draw(context, scene, models, render::Env{}, path);
    for (size_t i = 0; i < figures.size(); ++i)
      EXPECT_GT(sheet.ink(picture, static_cast<int>(i)), minInk) << family << " cell " << i << " (" << figures[i].name
                                                                 << ") has no ink";
  }

  render::Scene scene;
};

TEST_P(FigureSheet, Nature) { sheetOf("nature", 0.04f); }
TEST_P(FigureSheet, VillagersOfEveryJob) { sheetOf("villagers", 0.01f); }
// Crops and trees stand on their field and orchard plots, as on the island.
TEST_P(FigureSheet, CropsByStage) {
  sheetOf("crops", 0.04f, [](render::MeshBuilder& b) { render::buildKind(b, core::Kind::field, 1, 0); }, 192);
}
TEST_P(FigureSheet, OrchardByStage) {
  sheetOf("orchard", 0.04f, [](render::MeshBuilder& b) { render::buildKind(b, core::Kind::orchard, 1, 0); }, 144);
}
TEST_P(FigureSheet, Animals) { sheetOf("animals", 0.04f, nullptr, 288); }
TEST_P(FigureSheet, BoatsAndMarker) { sheetOf("boats", 0.02f, nullptr, 288); }
TEST_P(FigureSheet, ConstructionSites) { sheetOf("sites", 0.04f, nullptr, 144); }
TEST_P(FigureSheet, Items) { sheetOf("items", 0.04f); }
TEST_P(FigureSheet, GearIcons) { sheetOf("gear", 0.04f, nullptr, 144); }

// Faces up close: looks picked so that every beard digit, both sexes, glasses
// and every hair style appear, on shirts of four jobs.
TEST_P(FigureSheet, FacesUpClose) {
  std::vector<testmodels::SheetModel> models;
  std::vector<uint32_t> looks;
  bool beard[6] = {}, style[4] = {}, glasses = false;
  for (uint32_t v = 1; looks.size() < 16 && v < 200000; ++v) {
    render::FaceDigits d = render::faceDigits(v);
    bool fresh = !beard[d.beard] || !style[d.hairStyle] || (d.glasses && !glasses);
    if (!fresh) continue;
    beard[d.beard] = style[d.hairStyle] = true;
    glasses = glasses || d.glasses;
    looks.push_back(v);
    looks.push_back(v | render::kSexFlag);
  }
  ASSERT_TRUE(glasses);
  const core::Job jobs[4] = {core::Job::none, core::Job::teacher, core::Job::doctor, core::Job::goldsmith};
  for (size_t i = 0; i < looks.size(); ++i) {
    uint32_t look = looks[i];
    core::Job job = jobs[i % 4];
    models.push_back({static_cast<int>(i), [=](render::MeshBuilder& b) {
                        // Head and shoulders: the torso part only, seen from nearer the front.
                        render::buildVillager(b, job, look, 0);
                      }});
  }
  testmodels::Sheet sheet;
  sheet.cell = 288;
  sheet.columns = 4;
  sheet.toEye = render::normalize({0.35f, 0.3f, 1.3f});
  testgl::Picture picture = sheet.draw(context, scene, models, render::Env{},
                                       testgl::picturePath(std::string("figures_faces_") + testgl::kindName(GetParam())));
  for (size_t i = 0; i < models.size(); ++i) EXPECT_GT(sheet.ink(picture, static_cast<int>(i)), 0.04f) << i;
}

INSTANTIATE_TEST_SUITE_P(Core33, FigureSheet, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
