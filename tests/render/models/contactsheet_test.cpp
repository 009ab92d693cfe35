// The contact sheets: every building kind, then every house at every level
// and look, rendered through the lit program into one labelled grid each
// (build/pictures/models_*.png), by day and the kinds also by night. A
// person looks at the whole village at once; the test checks that every
// cell has ink and that windows light up at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/model/content.h"
#include "render/models/buildings.h"
#include "render/models/conventions.h"
#include "render/scene/environment.h"
#include "render/scene/gl.h"
#include "render/scene/mesh.h"
#include "render/scene/scene.h"
#include "tests/render/gl_context.h"
#include "tests/render/models/model_helpers.h"
#include "tests/render/models/sheet.h"

namespace {

using render::MeshBuilder;
using render::V3;
using Model = testmodels::SheetModel;

class ContactSheet : public testgl::ContextTest {
 protected:
  ContactSheet() {
    width = sheet.columns * sheet.cell;
    height = 9 * sheet.cell;
  }
  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(scene.buildShaders(&error)) << error;
  }

  testgl::Picture draw(const std::vector<Model>& models, const render::Env& env, const std::string& name) {
    return sheet.draw(context, scene, models, env, testgl::picturePath(name + "_" + testgl::kindName(GetParam())));
  }
  float ink(const testgl::Picture& picture, int index) const { return sheet.ink(picture, index); }

  // Warm, bright pixels of the cell: lit windows at night.
  int warm(const testgl::Picture& picture, int index) const {
    int cx = index % sheet.columns, cy = index / sheet.columns, n = 0;
    for (int y = cy * sheet.cell + 14; y < (cy + 1) * sheet.cell; ++y)
      for (int x = cx * sheet.cell; x < (cx + 1) * sheet.cell; ++x) {
        const uint8_t* p = picture.at(x, y);
        n += p[0] > 200 && p[1] > 150 && p[2] < 140;
      }
    return n;
  }

  testmodels::Sheet sheet;
  render::Scene scene;
};

std::vector<Model> everyKind() {
  std::vector<Model> models;
  for (int kind = 0; kind < core::kKindCount; ++kind) {
    models.push_back({kind, [kind](MeshBuilder& builder) {
                        render::buildKind(builder, static_cast<core::Kind>(kind), 1, 0);
                        if (static_cast<core::Kind>(kind) != core::Kind::windmill) return;
                        // The kind icon adds the sails at the hub, as the renderer draws them.
                        V3 hub = render::bladeHub();
                        builder.push(render::translate(hub.x, hub.y, hub.z + 0.02f) * render::rotateZ(0.3f));
                        render::buildBlades(builder);
                        builder.pop();
                      }});
  }
  return models;
}

TEST_P(ContactSheet, EveryKindByDayAndByNight) {
  std::vector<Model> models = everyKind();
  render::Env day;  // a clear summer noon
  testgl::Picture noon = draw(models, day, "models_kinds_day");
  for (size_t i = 0; i < models.size(); ++i)
    EXPECT_GT(ink(noon, static_cast<int>(i)), 0.04f) << "cell " << i << " ("
                                                      << core::kind(static_cast<core::Kind>(i))->key << ") is empty";
  render::Env night = day;
  night.night = 1;
  night.sun = render::normalize({0.3f, 1, 0.5f});
  night.sunCol = {0.18f, 0.2f, 0.3f};
  night.sky = {0.12f, 0.14f, 0.22f};
  night.ground = {0.08f, 0.08f, 0.1f};
  testgl::Picture dark = draw(models, night, "models_kinds_night");
  // Houses and workshops with windows glow; the plain field has no glass.
  for (core::Kind kind : {core::Kind::bakery, core::Kind::cottage, core::Kind::townhall, core::Kind::hospital})
    EXPECT_GT(warm(dark, static_cast<int>(kind)), 4) << core::kind(kind)->key << " has no lit window";
  EXPECT_EQ(warm(dark, static_cast<int>(core::Kind::field)), 0);
  EXPECT_EQ(warm(noon, static_cast<int>(core::Kind::bakery)) < warm(dark, static_cast<int>(core::Kind::bakery)), true);
}

TEST_P(ContactSheet, EveryHouseAtEveryLevelAndLook) {
  // Rows: cottage, townhouse, villa at levels 1, 2, 3; columns: looks 0..7.
  std::vector<Model> models;
  for (core::Kind kind : {core::Kind::cottage, core::Kind::townhouse, core::Kind::villa})
    for (int level = 1; level <= 3; ++level)
      for (int look = 0; look < 8; ++look)
        models.push_back({level * 10 + look, [kind, level, look](MeshBuilder& builder) {
                            render::buildKind(builder, kind, level, look);
                          }});
  testgl::Picture picture = draw(models, render::Env{}, "models_houses");
  for (size_t i = 0; i < models.size(); ++i) EXPECT_GT(ink(picture, static_cast<int>(i)), 0.04f) << "cell " << i;
}

TEST_P(ContactSheet, PlotColoursStayApartAndOffWhiteInTheSummerSun) {
  // Every kind's plot colour (the thin slab its model begins with), each on
  // a plot of its own, in the clear summer noon of the day sheet.
  std::vector<uint32_t> colours;
  for (int kind = 0; kind < core::kKindCount; ++kind) {
    MeshBuilder builder;
    render::buildKind(builder, static_cast<core::Kind>(kind), 1, 0);
    if (builder.verts.size() < 30) continue;
    testmodels::Bounds first = testmodels::boundsOf(builder.verts, 0, 30);
    if (first.min.y != 0 || first.max.y > 0.016f || first.max.x - first.min.x < 0.8f) continue;
    uint32_t colour = testmodels::colourOf(builder.verts[6]);
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
  }
  ASSERT_GT(colours.size(), 20u);
  std::vector<Model> plots;
  for (size_t i = 0; i < colours.size(); ++i)
    plots.push_back({static_cast<int>(i), [c = colours[i]](MeshBuilder& b) {
                       b.box({0.05f, 0, 0.05f}, {1.95f, 0.015f, 1.95f}, c, false);
                     }});
  testgl::Picture picture = draw(plots, render::Env{}, "models_plots_day");
  auto seen = [&](size_t i) {
    int cx = static_cast<int>(i) % sheet.columns, cy = static_cast<int>(i) / sheet.columns;
    const uint8_t* p = picture.at(cx * sheet.cell + sheet.cell / 2, cy * sheet.cell + sheet.cell / 2);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto apart = [](std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  auto albedo = [](uint32_t c) {
    uint32_t top = render::shade(c, 1.06f);
    return std::array<int, 3>{static_cast<int>(top >> 16), static_cast<int>((top >> 8) & 0xFF), static_cast<int>(top & 0xFF)};
  };
  for (size_t i = 0; i < colours.size(); ++i) {
    std::array<int, 3> a = seen(i);
    EXPECT_GE(apart(a, {255, 255, 255}), 30) << std::hex << "plot 0x" << colours[i] << " shows white";
    EXPECT_LT(std::max({a[0], a[1], a[2]}), 250) << std::hex << "plot 0x" << colours[i] << " clips";
    for (size_t j = 0; j < i; ++j) {
      // Plots of different colours stay apart in the picture: by at least a
      // sixth of their difference in colour, and by 4 levels or more where
      // the colours themselves differ by 12 (two nearly equal sands may not).
      int shown = apart(a, seen(j)), meant = apart(albedo(colours[i]), albedo(colours[j]));
      EXPECT_TRUE(shown * 6 >= meant && (shown >= 4 || meant < 12))
          << std::hex << "plots 0x" << colours[i] << " and 0x" << colours[j] << std::dec << " run together: " << shown
          << " apart for " << meant;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Core33, ContactSheet, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
