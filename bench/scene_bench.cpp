// One frame of the 3D scene on a developed island (about 150 buildings,
// 80 villagers, 400 nature objects) through the recording GL table, so the
// CPU side is measured alone: both passes at three zooms, day and night,
// with draw calls, uniform writes and cache misses per frame as counters;
// and the two ground builds.
#include <benchmark/benchmark.h>

#include <string>

#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/core/island/developed_island.h"
#include "tests/render/gl_recorder.h"

namespace {

core::Game& developed() {
  static core::Game game;
  static bool made = false;
  if (!made) fixture::developIsland(game);
  made = true;
  return game;
}

render::Scene& scene() {
  static render::Scene s;
  static bool ready = false;
  if (!ready) {
    testgl::installRecorder();
    std::string error;
    s.init(&error);
    ready = true;
  }
  return s;
}

void BM_SceneDraw(benchmark::State& state) {
  core::Game& game = developed();
  render::Scene& s = scene();
  render::Camera camera;
  camera.w = 1280, camera.h = 720;
  camera.zoom = camera.zoomGoal = static_cast<float>(state.range(0));
  double time = state.range(1) ? 3 * 1920.0 + 1860 : 3 * 1920.0 + 900;  // night or noon
  render::Ghost ghost;
  s.draw(game, camera, time, 1, 0, ghost, true);  // warm the caches
  size_t meshes = s.namedMeshes.size() + s.kindMeshes.size() + s.villagerMeshes.size() + s.cropMeshes.size();
  double draws = 0, uniforms = 0;
  float anim = 1;
  for (auto _ : state) {
    testgl::recorder().calls.clear();
    s.draw(game, camera, time, anim, 0, ghost, true);
    anim += 0.016f;
    draws = testgl::recorder().count("glDrawArrays");
    uniforms = 0;
    for (const testgl::Call& call : testgl::recorder().calls)
      uniforms += call.name.rfind("glUniform", 0) == 0;
  }
  size_t after = s.namedMeshes.size() + s.kindMeshes.size() + s.villagerMeshes.size() + s.cropMeshes.size();
  state.counters["drawCalls"] = draws;
  state.counters["uniformWrites"] = uniforms;
  state.counters["cacheMisses"] = static_cast<double>(after - meshes);
}
BENCHMARK(BM_SceneDraw)->ArgsProduct({{4, 9, 24}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_BuildTerrain(benchmark::State& state) {
  core::Game& game = developed();
  render::Scene& s = scene();
  for (auto _ : state) s.buildTerrain(game);
}
BENCHMARK(BM_BuildTerrain)->Unit(benchmark::kMillisecond);

void BM_BuildNatureBatch(benchmark::State& state) {
  core::Game& game = developed();
  render::Scene& s = scene();
  for (auto _ : state) s.buildNatureBatch(game, 5000);
}
BENCHMARK(BM_BuildNatureBatch)->Unit(benchmark::kMillisecond);

}  // namespace
