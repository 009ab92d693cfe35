// The whole renderer on a real context, for the picture tests: a Scene made
// ready on a fresh context of the test's kind, a camera the size of the
// screen, and the frame drawn, read back and written under <build>/pictures/.
//
//   class HarbourPicture : public testgl::SceneTest { ... };
//   testgl::Picture noon = frame(game, "harbour_noon", time, 2.5f);
//
// Tests set `width`, `height` and `samples` in their constructor as for
// ContextTest, and add their own set-up after SceneTest::SetUp (returning when
// it failed: `if (HasFatalFailure()) return;`).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/model/calendar.h"
#include "core/model/state.h"
#include "render/scene/camera.h"
#include "render/scene/scene.h"
#include "tests/render/gl_context.h"

namespace testgl {

// A game time at `hour` (6 to 22 the day, then the night) of the first day
// from the fourth on whose weather is `weather` (0 clear, 1 cloudy, 2 rain,
// 3 storm) then and the period before.
inline double weatherTimeAt(float hour, int weather) {
  for (int day = 3;; ++day) {
    double into = hour >= 6 && hour < 22 ? (hour - 6) / 16.0 * 1800 : 1800 + ((hour >= 22 ? hour - 22 : hour + 2) / 8.0) * 120;
    double time = day * 1920.0 + into;
    if (core::weatherAt(time) == weather && core::weatherAt(time - 360) == weather) return time;
  }
}
inline double clearTimeAt(float hour) { return weatherTimeAt(hour, 0); }

// Mean absolute difference of the colour bytes, in levels of 255.
inline double meanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
  return sum / static_cast<double>(a.rgba.size() / 4 * 3);
}

// Pixels whose colour differs between two pictures of one size.
inline int differingPixels(const Picture& a, const Picture& b) {
  int pixels = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    pixels += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
  return pixels;
}

// Fragments shaded by what `draw` sends (desktop GL's pipeline statistics).
inline long long fragmentsOf(const std::function<void()>& draw) {
  using GenQueries = void (*)(GLsizei, GLuint*);
  using BeginQuery = void (*)(GLenum, GLuint);
  using EndQuery = void (*)(GLenum);
  using GetResult = void (*)(GLuint, GLenum, GLuint64*);
  auto gen = reinterpret_cast<GenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
  auto begin = reinterpret_cast<BeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
  auto end = reinterpret_cast<EndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
  auto result = reinterpret_cast<GetResult>(SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
  using DeleteQueries = void (*)(GLsizei, const GLuint*);
  auto remove = reinterpret_cast<DeleteQueries>(SDL_GL_GetProcAddress("glDeleteQueries"));
  if (!gen || !begin || !end || !result || !remove) return -1;
  GLuint query = 0;
  gen(1, &query);
  begin(GL_FRAGMENT_SHADER_INVOCATIONS, query);
  draw();
  end(GL_FRAGMENT_SHADER_INVOCATIONS);
  GLuint64 count = 0;
  result(query, GL_QUERY_RESULT, &count);
  remove(1, &query);
  return static_cast<long long>(count);
}

class SceneTest : public ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(scene.init(&error)) << error;
    camera.w = width;
    camera.h = height;
  }

  // Reads the screen; with a name, also writes it as "<name>_<kind>.png".
  Picture shot(const std::string& name) {
    Picture picture;
    std::string error;
    EXPECT_TRUE(readScreen(context, &picture, &error)) << error;
    if (!name.empty()) {
      std::string path = picturePath(name + "_" + kindName(GetParam()));
      EXPECT_TRUE(writePng(picture, path)) << path;
    }
    return picture;
  }

  // Draws the game's frame through the camera and reads it back (see `shot`).
  Picture frame(const core::Game& game, const std::string& name, double time, float anim, int selected = 0,
                bool shadows = true) {
    scene.draw(game, camera, time, anim, selected, ghost, shadows);
    return shot(name);
  }

  // Pixels of the box of `radius` about the screen point of a world point that
  // differ clearly (by more than 30 over the three colours) between two pictures.
  int changedAround(const Picture& a, const Picture& b, render::V3 at, int radius) const {
    float sx = 0, sy = 0;
    if (!camera.worldToScreen(at, &sx, &sy)) return 0;
    int changed = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        int x = static_cast<int>(sx) + dx, y = static_cast<int>(sy) + dy;
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
        const uint8_t *p = a.at(x, y), *q = b.at(x, y);
        changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
      }
    return changed;
  }

  render::Scene scene;
  render::Camera camera;
  render::Ghost ghost;
};

}  // namespace testgl
