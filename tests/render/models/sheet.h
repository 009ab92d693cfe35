// Contact sheets of models drawn through the lit program: each model fitted
// into its own cell of a grid, seen orthographically from the front right and
// above (the map view's corner), labelled with its index, written as a PNG
// under the build folder for a person to look at, and read back so a test
// can check every cell for ink.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render/models/conventions.h"
#include "render/scene/environment.h"
#include "render/scene/gl.h"
#include "render/scene/mesh.h"
#include "render/scene/scene.h"
#include "tests/render/gl_context.h"

namespace testmodels {

struct SheetModel {
  int number;  // the label
  std::function<void(render::MeshBuilder&)> build;
};

struct Sheet {
  int cell = 112;
  int columns = 8;
  float background[3] = {0.62f, 0.70f, 0.76f};
  render::V3 toEye = render::normalize({0.8f, 0.95f, 1.3f});

  // Digits 0..9 of a 3 × 5 pixel font, one row of three bits per entry.
  void label(testgl::Picture& picture, int index, int number) const {
    static constexpr uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                               {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                               {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    int cellX = index % columns, cellY = index / columns;
    std::string text = std::to_string(number);
    for (size_t c = 0; c < text.size(); ++c)
      for (int row = 0; row < 5; ++row)
        for (int bit = 0; bit < 3; ++bit) {
          if (!(kDigits[text[c] - '0'][row] & (4 >> bit))) continue;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              int x = cellX * cell + 3 + static_cast<int>(c) * 8 + bit * 2 + dx, y = cellY * cell + 3 + row * 2 + dy;
              if (x >= picture.width || y >= picture.height) continue;
              uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                                          static_cast<size_t>(x)) * 4];
              p[0] = 20, p[1] = 20, p[2] = 40;
            }
        }
  }

  // An orthographic view fitted to the model's vertices.
  render::M4 fittedView(const render::MeshBuilder& builder) const {
    render::V3 right = render::normalize(render::cross({0, 1, 0}, toEye));
    render::V3 up = render::cross(toEye, right);
    render::V3 forward = toEye * -1.0f;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const render::Vertex& v : builder.verts) {
      float d[3] = {render::dot(right, v.pos), render::dot(up, v.pos), render::dot(forward, v.pos)};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], d[i]), hi[i] = std::max(hi[i], d[i]);
    }
    float half = 0.54f * std::max(hi[0] - lo[0], hi[1] - lo[1]) + 1e-3f;
    float depth = 0.51f * (hi[2] - lo[2]) + 1e-3f;
    float centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    render::V3 axes[3] = {right, up, forward};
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

  // Draws every model into its cell of the context's screen through the
  // scene's lit program (the version the light needs), reads the sheet back,
  // labels it and writes it.
  testgl::Picture draw(const testgl::Context& context, render::Scene& scene, const std::vector<SheetModel>& models,
                       const render::Env& env, const std::string& path) const {
    std::string failure;
    if (!scene.useLit(render::Scene::litSectionsFor(env), &failure)) ADD_FAILURE() << failure;
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    ztogl::glViewport(0, 0, context.width, context.height);
    ztogl::glClearColor(background[0], background[1], background[2], 1);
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
    int rows = context.height / cell;
    for (size_t i = 0; i < models.size(); ++i) {
      render::MeshBuilder builder;
      render::chimneyRecord().clear();
      models[i].build(builder);
      if (builder.verts.empty()) continue;
      int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
      ztogl::glViewport(cx * cell, (rows - 1 - cy) * cell, cell, cell);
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
    for (size_t i = 0; i < models.size(); ++i) label(picture, static_cast<int>(i), models[i].number);
    EXPECT_TRUE(testgl::writePng(picture, path)) << path;
    return picture;
  }

  // Share of the cell's pixels (below its label) that are not the background.
  float ink(const testgl::Picture& picture, int index) const {
    int cx = index % columns, cy = index / columns, inked = 0;
    for (int y = cy * cell + 14; y < (cy + 1) * cell; ++y)
      for (int x = cx * cell; x < (cx + 1) * cell; ++x) {
        const uint8_t* p = picture.at(x, y);
        float d = std::fabs(p[0] - background[0] * 255) + std::fabs(p[1] - background[1] * 255) +
                  std::fabs(p[2] - background[2] * 255);
        inked += d > 24;
      }
    return static_cast<float>(inked) / static_cast<float>(cell * (cell - 14));
  }
};

}  // namespace testmodels
