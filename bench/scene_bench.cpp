// One frame of the 3D scene on a developed island (about 150 buildings,
// 80 villagers, 400 nature objects) through the recording GL table, so the
// CPU side is measured alone: both passes at three zooms, day and night, on
// the plain developed island and on one with everything at work (employed
// villagers, pen and wild animals, 16 boats, two fires). Counters: draw
// calls and uniform writes of each pass, mesh cache misses and heap
// allocations per frame in the steady state (this benchmark program counts
// every operator new); and the two ground builds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/alloc_counter.h"
#include "tests/render/developed_island.h"
#include "tests/render/gl_recorder.h"

namespace {

constexpr double kNoon = 3 * 1920.0 + 900;
constexpr double kNight = 3 * 1920.0 + 1860;

const core::Game& developed() {
  static core::Game game;
  static bool made = false;
  if (!made) testisland::developed(game), made = true;
  return game;
}

const core::Game& atWork(bool night) {
  static core::Game games[2];
  static bool made[2] = {false, false};
  if (!made[night]) testisland::atWork(games[night], night ? kNight : kNoon), made[night] = true;
  return games[night];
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

size_t cached(const render::Scene& s) {
  return s.namedMeshes.size() + s.kindMeshes.size() + s.villagerMeshes.size() + s.cropMeshes.size();
}

// Draw calls and uniform writes of the shadow pass (up to the second
// viewport) and of the lit pass with the water and particles after it.
void countPasses(const testgl::Recorder& r, benchmark::State& state) {
  double draws[2] = {0, 0}, uniforms[2] = {0, 0};
  int pass = 0, viewports = 0;
  for (const testgl::Call& call : r.calls) {
    if (call.name == "glViewport" && ++viewports == 2) pass = 1;
    draws[pass] += call.name == "glDrawArrays" || call.name == "glDrawElements";
    uniforms[pass] += call.name.rfind("glUniform", 0) == 0;
  }
  if (viewports < 2) draws[1] += draws[0], uniforms[1] += uniforms[0], draws[0] = uniforms[0] = 0;
  state.counters["shadowDraws"] = draws[0];
  state.counters["shadowUniforms"] = uniforms[0];
  state.counters["litDraws"] = draws[1];
  state.counters["litUniforms"] = uniforms[1];
}

void frames(benchmark::State& state, const core::Game& game, double time) {
  render::Scene& s = scene();
  render::Camera camera;
  camera.w = 1280, camera.h = 720;
  camera.zoom = camera.zoomGoal = static_cast<float>(state.range(0));
  render::Ghost ghost;
  float anim = 1;
  // Warm: caches filled and every walker on his way once.
  testgl::recorder().keepCalls = false;
  for (int i = 0; i < 240; ++i, time += 1.0 / 60, anim += 1.0f / 60) s.draw(game, camera, time, anim, 0, ghost, true);
  testgl::recorder().keepCalls = true;
  testgl::recorder().calls.clear();
  s.draw(game, camera, time, anim, 0, ghost, true);
  countPasses(testgl::recorder(), state);
  testgl::recorder().calls.clear();
  testgl::recorder().keepCalls = false;  // the recorder itself must not allocate while we count
  size_t meshes = cached(s);
  long frameCount = 0;
  long allocations = testalloc::during([&] {
    for (auto _ : state) {
      time += 1.0 / 60, anim += 1.0f / 60;
      s.draw(game, camera, time, anim, 0, ghost, true);
      ++frameCount;
    }
  });
  testgl::recorder().keepCalls = true;
  state.counters["cacheMisses"] = static_cast<double>(cached(s) - meshes);
  state.counters["allocsPerFrame"] = frameCount ? static_cast<double>(allocations) / frameCount : 0;
}

// Arguments: zoom, night.
void BM_SceneDraw(benchmark::State& state) { frames(state, developed(), state.range(1) ? kNight : kNoon); }
BENCHMARK(BM_SceneDraw)->ArgsProduct({{4, 9, 24}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_SceneDrawAtWork(benchmark::State& state) {
  bool night = state.range(1) != 0;
  frames(state, atWork(night), night ? kNight : kNoon);
}
BENCHMARK(BM_SceneDrawAtWork)->ArgsProduct({{4, 9, 24}, {0, 1}})->Unit(benchmark::kMicrosecond);

// What a steady frame no longer redoes: the plain form (argument 0) against
// the kept one (1) of the nature fingerprint, the night lights and the
// fireflies' ground test (a 3 × 3-tile grid over the island).
void BM_NatureKey(benchmark::State& state) {
  const core::Game& game = developed();
  render::Scene& s = scene();
  double t = 5000;
  for (auto _ : state) {
    t += 1.0 / 60;
    benchmark::DoNotOptimize(state.range(0) ? s.natureKeyNow(game, t) : s.natureKey(game, t));
  }
}
BENCHMARK(BM_NatureKey)->Arg(0)->Arg(1);

void BM_NightLights(benchmark::State& state) {
  const core::Game& game = developed();
  render::Scene& s = scene();
  std::vector<render::Scene::PointLight> out;
  for (auto _ : state) {
    if (state.range(0)) s.nightLights(game, 24, 24);
    else render::Scene::gatherLights(game, 24, 24, &out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NightLights)->Arg(0)->Arg(1);

void BM_FireflyGround(benchmark::State& state) {
  const core::Game& game = developed();
  render::Scene& s = scene();
  s.shelterIndex(game);
  for (auto _ : state) {
    int open = 0;
    for (float z = 0.5f; z < 48; z += 3)
      for (float x = 0.5f; x < 48; x += 3)
        open += state.range(0) ? s.fireflyGroundNow(game, x, z) : render::Scene::fireflyGround(game, x, z);
    benchmark::DoNotOptimize(open);
  }
}
BENCHMARK(BM_FireflyGround)->Arg(0)->Arg(1);

void BM_BuildTerrain(benchmark::State& state) {
  const core::Game& game = developed();
  render::Scene& s = scene();
  for (auto _ : state) s.buildTerrain(game);
}
BENCHMARK(BM_BuildTerrain)->Unit(benchmark::kMillisecond);

// Arg 0: every object built again, as when the grown nature changes (and
// each time, before the growing was batched apart). Arg 1: a sixteenth of
// growth passing for one object in ten, the grown batch kept.
void BM_BuildNatureBatch(benchmark::State& state) {
  core::Game game = developed();
  render::Scene& s = scene();
  const bool apart = state.range(0) != 0;
  for (size_t i = 0; i < game.nature.size(); i += 10) game.nature[i].bornAt = 4990, game.nature[i].growSeconds = 320;
  s.natureApart = apart;
  s.buildNatureBatch(game, 5000);
  double time = 5000;
  for (auto _ : state) {
    if (apart) time = time < 5300 ? time + 20 : 5000;
    s.buildNatureBatch(game, time);
  }
  s.natureApart = true;
}
BENCHMARK(BM_BuildNatureBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
