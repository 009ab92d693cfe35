// Building models made in code: every kind at every level and look the
// renderer asks for (its mesh cache's keys, the cost of a cold start), and
// the largest single model. Counters: vertices built per iteration.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "core/model/content.h"
#include "render/models/buildings.h"
#include "render/models/conventions.h"

namespace {

// One fresh builder per key, as the renderer's cache does on a miss.
void BM_EveryKindLevelAndLook(benchmark::State& state) {
  size_t vertices = 0, models = 0;
  for (auto _ : state) {
    vertices = 0;
    models = 0;
    for (int kind = 0; kind < core::kKindCount; ++kind) {
      core::Kind k = static_cast<core::Kind>(kind);
      for (int level = 1; level <= 3; ++level) {
        for (int look = 0; look < (core::isHouse(k) ? 8 : 1); ++look) {
          render::MeshBuilder builder;
          render::chimneyRecord().clear();
          render::buildKind(builder, k, level, look);
          vertices += builder.verts.size();
          ++models;
          benchmark::DoNotOptimize(builder.verts.data());
        }
      }
    }
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["models"] = static_cast<double>(models);
}
BENCHMARK(BM_EveryKindLevelAndLook)->Unit(benchmark::kMillisecond);

// The model with the most vertices of all keys.
void BM_LargestModel(benchmark::State& state) {
  core::Kind largest = core::Kind::field;
  int largestLevel = 1, largestLook = 0;
  size_t most = 0;
  for (int kind = 0; kind < core::kKindCount; ++kind)
    for (int level = 1; level <= 3; ++level)
      for (int look = 0; look < 8; ++look) {
        render::MeshBuilder builder;
        render::buildKind(builder, static_cast<core::Kind>(kind), level, look);
        if (builder.verts.size() > most) {
          most = builder.verts.size();
          largest = static_cast<core::Kind>(kind);
          largestLevel = level;
          largestLook = look;
        }
      }
  render::chimneyRecord().clear();
  for (auto _ : state) {
    render::MeshBuilder builder;
    render::chimneyRecord().clear();
    render::buildKind(builder, largest, largestLevel, largestLook);
    benchmark::DoNotOptimize(builder.verts.data());
  }
  state.SetLabel(std::string(core::kind(largest)->key) + " level " + std::to_string(largestLevel) + " look " +
                 std::to_string(largestLook));
  state.counters["vertices"] = static_cast<double>(most);
}
BENCHMARK(BM_LargestModel)->Unit(benchmark::kMicrosecond);

}  // namespace
