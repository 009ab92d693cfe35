// Speed of the renderer's foundation, without a GL context: building the
// water grid, one particle frame at the cap (1,500 particles stepped and
// turned into vertices), the light environment, and the round pieces at the
// detail the models use. A warm particle frame allocates nothing.
#include <benchmark/benchmark.h>

#include "render/scene/environment.h"
#include "render/scene/mesh.h"
#include "render/scene/particles.h"
#include "render/scene/scene.h"

namespace {

void BM_waterGrid(benchmark::State& state) {
  std::vector<render::Vertex> grid;
  for (auto _ : state) {
    render::buildWaterGrid(grid);
    benchmark::DoNotOptimize(grid.data());
  }
  state.counters["vertices"] = static_cast<double>(grid.size());
}
BENCHMARK(BM_waterGrid)->Unit(benchmark::kMillisecond);

void BM_particleFrame(benchmark::State& state) {
  render::Particles particles;
  render::Camera camera;
  render::Env env;
  float t = 0;
  for (auto _ : state) {
    // Keep the list full: a burst's worth is added each frame, as a busy island does.
    while (particles.parts.size() < render::Particles::kMaxParticles)
      particles.burst(render::Burst::dust, {24, 0, 24}, static_cast<uint32_t>(particles.parts.size()));
    for (auto& p : particles.parts) p.age = 0;
    particles.update(1.0f / 60);
    particles.build(camera, env, t, {}, {});
    t += 1.0f / 60;
    benchmark::DoNotOptimize(particles.alphaVerts.data());
  }
  state.counters["vertices"] = static_cast<double>(particles.alphaVerts.size() + particles.addVerts.size());
}
BENCHMARK(BM_particleFrame)->Unit(benchmark::kMicrosecond);

void BM_stormFrame(benchmark::State& state) {
  render::Particles particles;
  render::Camera camera;
  render::Env env;
  env.rain = 1;
  env.weather = 3;
  env.wind = 2.4f;
  float t = 0;
  for (auto _ : state) {
    particles.build(camera, env, t, {}, {});
    t += 1.0f / 60;
    benchmark::DoNotOptimize(particles.alphaVerts.data());
  }
  state.counters["vertices"] = static_cast<double>(particles.alphaVerts.size());
}
BENCHMARK(BM_stormFrame)->Unit(benchmark::kMicrosecond);

void BM_environment(benchmark::State& state) {
  double time = 1.7e9;
  for (auto _ : state) {
    benchmark::DoNotOptimize(render::environment(time, true));
    time += 0.016;
  }
}
BENCHMARK(BM_environment);

void BM_smoothBallDetail2(benchmark::State& state) {
  for (auto _ : state) {
    render::MeshBuilder builder;
    builder.smooth = true;
    builder.detail = 2;
    builder.ball({0, 0.5f, 0}, 0.2f, 0.25f, 0.2f, 0xC89A6E, 1);
    benchmark::DoNotOptimize(builder.verts.data());
  }
}
BENCHMARK(BM_smoothBallDetail2);

void BM_flatBall(benchmark::State& state) {
  for (auto _ : state) {
    render::MeshBuilder builder;
    builder.ball({0, 0.5f, 0}, 0.4f, 0.5f, 0.4f, 0x4C8A3C, 1);
    benchmark::DoNotOptimize(builder.verts.data());
  }
}
BENCHMARK(BM_flatBall);

void BM_cylinder(benchmark::State& state) {
  for (auto _ : state) {
    render::MeshBuilder builder;
    builder.cylinder(0.5f, 0.5f, 0, 1.2f, 0.3f, 12, 0x8A6A4A, true);
    benchmark::DoNotOptimize(builder.verts.data());
  }
}
BENCHMARK(BM_cylinder);

}  // namespace
