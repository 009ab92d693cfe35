// Whole frames of the 3D scene on this machine's software OpenGL (Mesa
// llvmpipe through SDL's offscreen driver), 1280 × 720 with 4× multisampling
// as the game asks for, at the default camera: a new island and the
// developed island at work (150 buildings, 80 villagers), at noon and at
// night. The time is the frame's wall time up to glFinish. Counters: draw
// calls and vertices handed to the GL in the shadow pass and in the lit
// pass (water and particles included), counted at the GL table itself so
// that any build of the renderer can be measured the same way, and the
// distinct vertices the world passes shaded by the renderer's own count, and
// the sections the frame's version of the lit program kept.
//
// Run alone, since the recording benchmarks replace the GL table:
//   build-bench/ostrel_bench --benchmark_filter=Frame
// The rasteriser's thread count is LP_NUM_THREADS (4 unless set).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/camera.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/developed_island.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene_picture.h"

namespace {

// Draws and vertices per pass, counted between the real GL and the scene.
struct Tally {
  double draws[2] = {0, 0};
  double vertices[2] = {0, 0};
};
Tally g_tally;
GLuint g_shadowFbo = 0;
int g_pass = 1;  // 0 while the shadow framebuffer is bound
PFNGLDRAWARRAYSPROC g_drawArrays = nullptr;
PFNGLDRAWELEMENTSPROC g_drawElements = nullptr;
PFNGLBINDFRAMEBUFFERPROC g_bindFramebuffer = nullptr;
void (*g_finish)() = nullptr;  // glFinish, which the game itself never needs

void countedArrays(GLenum mode, GLint first, GLsizei count) {
  g_tally.draws[g_pass] += 1;
  g_tally.vertices[g_pass] += count;
  g_drawArrays(mode, first, count);
}
void countedElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  g_tally.draws[g_pass] += 1;
  g_tally.vertices[g_pass] += count;
  g_drawElements(mode, count, type, indices);
}
void trackedBind(GLenum target, GLuint framebuffer) {
  if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) g_pass = framebuffer != 0 && framebuffer == g_shadowFbo ? 0 : 1;
  g_bindFramebuffer(target, framebuffer);
}

struct Bench {
  testgl::Context context;
  render::Scene scene;
  std::string error;
  bool ready = false;
};

Bench& bench() {
  static Bench b;
  static bool tried = false;
  if (!tried) {
    tried = true;
    setenv("LP_NUM_THREADS", "4", 0);
    if (!testgl::open(b.context, testgl::Kind::Core33, 1280, 720, 4, &b.error)) return b;
    if (!b.scene.init(&b.error)) return b;
    g_drawArrays = ztogl::glDrawArrays, ztogl::glDrawArrays = countedArrays;
    g_drawElements = ztogl::glDrawElements, ztogl::glDrawElements = countedElements;
    g_bindFramebuffer = ztogl::glBindFramebuffer, ztogl::glBindFramebuffer = trackedBind;
    g_shadowFbo = b.scene.shadowFbo;
    g_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (!g_finish) {
      b.error = "glFinish missing";
      return b;
    }
    b.ready = true;
  }
  return b;
}

const core::Game& island(bool developed, bool night) {
  static core::Game games[2][2];
  static bool made[2][2] = {};
  if (!made[developed][night]) {
    double time = testgl::clearTimeAt(night ? 23.0f : 12.0f);
    if (developed)
      testisland::atWork(games[developed][night], time);
    else
      core::newGame(games[developed][night], time, 7, core::kHomeIslandSeed);
    made[developed][night] = true;
  }
  return games[developed][night];
}

void frames(benchmark::State& state, bool developed, bool night) {
  Bench& b = bench();
  if (!b.ready) {
    state.SkipWithError(("no GL context: " + b.error).c_str());
    return;
  }
  const core::Game& game = island(developed, night);
  double time = testgl::clearTimeAt(night ? 23.0f : 12.0f);
  render::Camera camera;
  camera.w = b.context.width, camera.h = b.context.height;
  render::Ghost ghost;
  float anim = 1;
  // Warm: caches filled, the terrain built, the shaders compiled.
  for (int i = 0; i < 3; ++i) b.scene.draw(game, camera, time, anim += 0.016f, 0, ghost, true);
  g_finish();
  g_tally = Tally{};
  for (auto _ : state) {
    b.scene.draw(game, camera, time, anim += 0.016f, 0, ghost, true);
    g_finish();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["shadowDraws"] = g_tally.draws[0] / n;
  state.counters["shadowVerts"] = g_tally.vertices[0] / n;
  state.counters["litDraws"] = g_tally.draws[1] / n;
  state.counters["litVerts"] = g_tally.vertices[1] / n;
  state.counters["allVerts"] = (g_tally.vertices[0] + g_tally.vertices[1]) / n;
  // Which sections the lit program kept (1 seasons, 2 snow, 4 night lights, 8 fog, 16 daylight, 64 spring, 128 autumn).
  state.counters["litSections"] = render::Scene::litSectionsFor(b.scene.env);
  // The renderer's own count of the last frame: distinct vertices shaded.
  state.counters["shaded"] = static_cast<double>(b.scene.counts.shadow.shaded + b.scene.counts.lit.shaded);
}

void FrameNewNoon(benchmark::State& state) { frames(state, false, false); }
void FrameDevelopedNoon(benchmark::State& state) { frames(state, true, false); }
void FrameDevelopedNight(benchmark::State& state) { frames(state, true, true); }

BENCHMARK(FrameNewNoon)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(FrameDevelopedNoon)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(FrameDevelopedNight)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
