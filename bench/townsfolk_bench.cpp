// The villagers' share of a world pass: the working island of 80 villagers
// (gathering, hunting, farming, on their rounds, wandering) drawn through a
// silent GL table in both passes, against the same island without villagers.
// Counters: villagers shown and draw calls per lit pass.
#include <benchmark/benchmark.h>

#include <string>

#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/working_island.h"

namespace {

int g_draws = 0;

struct Bench {
  render::Scene scene;
  core::Game working, empty;
  double now = 0;
  Bench() {
    testgl::installRecorder();
    std::string error;
    scene.init(&error);
    double start = testgl::clearMorning();
    testgl::workingIsland(working, start, 40);
    now = start + 40;
    empty = working;
    empty.villagers.clear();
    empty.gathers.clear();
  }
  // The draws go nowhere (other benchmarks may have put the recorder back).
  static void silence() {
    ztogl::glUniformMatrix4fv = [](GLint, GLsizei, GLboolean, const GLfloat*) {};
    ztogl::glUniform4f = [](GLint, GLfloat, GLfloat, GLfloat, GLfloat) {};
    ztogl::glUniform1f = [](GLint, GLfloat) {};
    ztogl::glBindVertexArray = [](GLuint) {};
    ztogl::glDrawArrays = [](GLenum, GLint, GLsizei) { ++g_draws; };
    ztogl::glDrawElements = [](GLenum, GLsizei, GLenum, const void*) { ++g_draws; };
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_WorldPassVillagers(benchmark::State& state) {
  Bench& b = bench();
  Bench::silence();
  const core::Game& game = state.range(0) ? b.working : b.empty;
  render::Ghost ghost;
  float anim = 5;
  b.scene.drawWorld(game, b.scene.lit, b.now, anim, 0, ghost, false);  // warm the caches
  int draws = 0;
  for (auto _ : state) {
    anim += 0.016f;
    b.scene.drawWorld(game, b.scene.depth, b.now, anim, 0, ghost, true);
    g_draws = 0;
    b.scene.drawWorld(game, b.scene.lit, b.now, anim, 0, ghost, false);
    draws = g_draws;
  }
  int shown = 0;
  for (const core::Villager& v : game.villagers) {
    float x, z, f;
    bool w;
    shown += render::Scene::villagerPose(game, v, b.now, 0, &x, &z, &f, &w);
  }
  state.counters["villagersShown"] = shown;
  state.counters["litDrawCalls"] = draws;
}
BENCHMARK(BM_WorldPassVillagers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
