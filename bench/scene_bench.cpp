// One frame of the 3D scene on a developed island (about 150 buildings,
// 80 villagers, 400 nature objects) through the recording GL table, so the
// CPU side is measured alone: both passes at three zooms, day and night,
// with draw calls, uniform writes and cache misses per frame as counters;
// and the two ground builds.
#include <benchmark/benchmark.h>

#include <string>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"

namespace {

core::Game& developed() {
  static core::Game game;
  static bool made = false;
  if (made) return game;
  made = true;
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  game.zoneOpen.fill(1);
  static constexpr core::Kind kKinds[] = {core::Kind::cottage, core::Kind::bakery, core::Kind::lantern,
                                          core::Kind::townhouse, core::Kind::windmill, core::Kind::field,
                                          core::Kind::fountain, core::Kind::villa};
  int n = 0;
  for (int z = 1; z < 47 && game.buildings.size() < 150; ++z)
    for (int x = 1; x < 47 && game.buildings.size() < 150; ++x) {
      core::Kind kind = kKinds[n % 8];
      if (game.canPlace(kind, x, z, 0, 0) == core::Result::ok) {
        core::addBuilding(game, kind, x, z);
        ++n;
      }
    }
  for (int z = 0; z < 48 && game.nature.size() < 400; ++z)
    for (int x = 0; x < 48 && game.nature.size() < 400; ++x)
      if ((game.ground[z * 48 + x] == 2 || game.ground[z * 48 + x] == 1) && !game.buildingAt(x, z) &&
          !game.natureAt(x, z)) {
        core::Nature nature;
        nature.x = x, nature.y = z;
        nature.kind = static_cast<core::NatureKind>((x * 7 + z) % 14);
        nature.seed = static_cast<uint32_t>(x * 1000 + z);
        game.nature.push_back(nature);
      }
  while (game.villagers.size() < 80) core::addVillager(game, core::Job::none);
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
