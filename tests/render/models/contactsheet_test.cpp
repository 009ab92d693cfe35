// The contact sheets: every building kind, then every house at every level
// and look, rendered through the lit program into one labelled grid each
// (build/pictures/models_*.png), by day and the kinds also by night. A
// person looks at the whole village at once; the test checks that every
// cell has ink and that windows light up at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

namespace {

using render::MeshBuilder;
using render::V3;

constexpr int kCell = 112;
constexpr int kColumns = 8;
constexpr float kBackground[3] = {0.62f, 0.70f, 0.76f};

// Digits 0..9 of a 3 × 5 pixel font, one row of three bits per entry.
constexpr uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                                    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Writes the number in dark pixels (scaled ×2) at the top left of a cell.
void label(testgl::Picture& picture, int cellX, int cellY, int number) {
  std::string text = std::to_string(number);
  for (size_t c = 0; c < text.size(); ++c) {
    const uint8_t* glyph = kDigits[text[c] - '0'];
    for (int row = 0; row < 5; ++row)
      for (int bit = 0; bit < 3; ++bit) {
        if (!(glyph[row] & (4 >> bit))) continue;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            int x = cellX * kCell + 3 + static_cast<int>(c) * 8 + bit * 2 + dx, y = cellY * kCell + 3 + row * 2 + dy;
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            p[0] = 20, p[1] = 20, p[2] = 40;
          }
      }
  }
}

// An orthographic view from the front right and above (the map view's
// corner), fitted to the model's vertices.
render::M4 fittedView(const MeshBuilder& builder) {
  V3 toEye = render::normalize({0.8f, 0.95f, 1.3f});
  V3 right = render::normalize(render::cross({0, 1, 0}, toEye));
  V3 up = render::cross(toEye, right);
  V3 forward = toEye * -1.0f;
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const render::Vertex& v : builder.verts) {
    float d[3] = {render::dot(right, v.pos), render::dot(up, v.pos), render::dot(forward, v.pos)};
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], d[i]), hi[i] = std::max(hi[i], d[i]);
  }
  float half = 0.54f * std::max(hi[0] - lo[0], hi[1] - lo[1]) + 1e-3f;
  float depth = 0.51f * (hi[2] - lo[2]) + 1e-3f;
  float centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  V3 axes[3] = {right, up, forward};
  float scales[3] = {1 / half, 1 / half, 1 / depth};
  render::M4 m;
  for (int r = 0; r < 3; ++r) {
    m.m[0 * 4 + r] = axes[r].x * scales[r];
    m.m[1 * 4 + r] = axes[r].y * scales[r];
    m.m[2 * 4 + r] = axes[r].z * scales[r];
    m.m[3 * 4 + r] = -centre[r] * scales[r];
  }
  return m;
}

struct Model {
  int number;  // the label
  std::function<void(MeshBuilder&)> build;
};

class ContactSheet : public testgl::ContextTest {
 protected:
  ContactSheet() {
    width = kColumns * kCell;
    height = 9 * kCell;
  }
  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(scene.buildShaders(&error)) << error;
  }

  // Draws every model into its cell and reads the sheet back, labelled.
  testgl::Picture draw(const std::vector<Model>& models, const render::Env& env, const std::string& name) {
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, context.width, context.height);
    ztogl::glClearColor(kBackground[0], kBackground[1], kBackground[2], 1);
    ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ztogl::glEnable(GL_DEPTH_TEST);
    ztogl::glDepthFunc(GL_LEQUAL);
    ztogl::glDisable(GL_CULL_FACE);
    ztogl::glDisable(GL_BLEND);
    const render::Scene::Shader& lit = scene.lit;
    ztogl::glUseProgram(lit.prog);
    ztogl::glUniformMatrix4fv(lit.uLightVP, 1, GL_FALSE, render::M4{}.m);
    ztogl::glUniform1f(lit.uTime, 1.0f);
    ztogl::glUniform3f(lit.uSun, env.sun.x, env.sun.y, env.sun.z);
    V3 toEye = render::normalize({0.8f, 0.95f, 1.3f});
    ztogl::glUniform3f(lit.uView, toEye.x, toEye.y, toEye.z);
    ztogl::glUniform4f(lit.uSeason, 0, 0, 0, 0);
    ztogl::glUniform1f(lit.uMover, 0);
    ztogl::glUniform4f(lit.uCam, 0, 0, 0, 0);
    ztogl::glUniform1i(lit.uLightN, 0);
    ztogl::glUniform3f(lit.uSunCol, env.sunCol.x, env.sunCol.y, env.sunCol.z);
    ztogl::glUniform3f(lit.uSky, env.sky.x, env.sky.y, env.sky.z);
    ztogl::glUniform3f(lit.uGround, env.ground.x, env.ground.y, env.ground.z);
    ztogl::glUniform4f(lit.uEnv, 0, 0, env.wind, env.night);
    ztogl::glUniform1f(lit.uShadowOn, 0);
    render::Scene::setModel(lit, render::M4{});
    render::Scene::setTint(lit, 0, 0, 0, 0);
    int rows = context.height / kCell;
    for (size_t i = 0; i < models.size(); ++i) {
      MeshBuilder builder;
      render::chimneyRecord().clear();
      models[i].build(builder);
      if (builder.verts.empty()) continue;
      int cx = static_cast<int>(i) % kColumns, cy = static_cast<int>(i) / kColumns;
      ztogl::glViewport(cx * kCell, (rows - 1 - cy) * kCell, kCell, kCell);
      render::M4 vp = fittedView(builder);
      ztogl::glUniformMatrix4fv(lit.uVP, 1, GL_FALSE, vp.m);
      render::Mesh mesh;
      mesh.upload(builder);
      mesh.draw();
      mesh.release();
    }
    render::chimneyRecord().clear();
    ztogl::glBindVertexArray(0);
    EXPECT_EQ(ztogl::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    testgl::Picture picture;
    std::string error;
    EXPECT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    for (size_t i = 0; i < models.size(); ++i)
      label(picture, static_cast<int>(i) % kColumns, static_cast<int>(i) / kColumns, models[i].number);
    std::string path = testgl::picturePath(name + "_" + testgl::kindName(GetParam()));
    EXPECT_TRUE(testgl::writePng(picture, path)) << path;
    return picture;
  }

  // Share of the cell's pixels that are not the background.
  static float ink(const testgl::Picture& picture, int index) {
    int cx = index % kColumns, cy = index / kColumns, inked = 0;
    for (int y = cy * kCell + 14; y < (cy + 1) * kCell; ++y)
      for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
        const uint8_t* p = picture.at(x, y);
        float d = std::fabs(p[0] - kBackground[0] * 255) + std::fabs(p[1] - kBackground[1] * 255) +
                  std::fabs(p[2] - kBackground[2] * 255);
        inked += d > 24;
      }
    return static_cast<float>(inked) / static_cast<float>(kCell * (kCell - 14));
  }

  // Warm, bright pixels of the cell: lit windows at night.
  static int warm(const testgl::Picture& picture, int index) {
    int cx = index % kColumns, cy = index / kColumns, n = 0;
    for (int y = cy * kCell + 14; y < (cy + 1) * kCell; ++y)
      for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
        const uint8_t* p = picture.at(x, y);
        n += p[0] > 200 && p[1] > 150 && p[2] < 140;
      }
    return n;
  }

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

INSTANTIATE_TEST_SUITE_P(Core33, ContactSheet, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
