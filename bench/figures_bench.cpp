// Building the non-building models as the renderer does on a cold start: a
// nature batch of 1,000 objects under their placement matrices, 80 villagers
// in five parts each, and all 86 goods. The "verts" counter is the number of
// vertices one iteration appends.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/model/content.h"
#include "render/models/items.h"
#include "render/models/nature.h"
#include "render/models/villagers.h"
#include "render/scene/mesh.h"

namespace {

void BM_NatureBatch1000(benchmark::State& state) {
  size_t verts = 0;
  for (auto _ : state) {
    render::MeshBuilder builder;
    for (int i = 0; i < 1000; ++i) {
      builder.push(render::translate(static_cast<float>(i % 48), 0, static_cast<float>(i / 48)));
      render::buildNature(builder, static_cast<core::NatureKind>(i % core::kNatureKindCount),
                          static_cast<uint32_t>(i) * 2654435761u + 17);
      builder.pop();
    }
    verts = builder.verts.size();
    benchmark::DoNotOptimize(builder.verts.data());
  }
  state.counters["verts"] = static_cast<double>(verts);
}
BENCHMARK(BM_NatureBatch1000)->Unit(benchmark::kMillisecond);

void BM_Villagers80InFiveParts(benchmark::State& state) {
  size_t verts = 0;
  for (auto _ : state) {
    verts = 0;
    for (int v = 0; v < 80; ++v)
      for (int part = 0; part < 5; ++part) {
        render::MeshBuilder builder;  // one cached mesh per job, look and part
        render::buildVillager(builder, static_cast<core::Job>(v % core::kJobCount),
                              (static_cast<uint32_t>(v) * 0x9E3779B9u) & 0x7FFFFFFFu, part);
        verts += builder.verts.size();
        benchmark::DoNotOptimize(builder.verts.data());
      }
  }
  state.counters["verts"] = static_cast<double>(verts);
}
BENCHMARK(BM_Villagers80InFiveParts)->Unit(benchmark::kMillisecond);

void BM_All86Items(benchmark::State& state) {
  size_t verts = 0;
  for (auto _ : state) {
    verts = 0;
    for (int i = 0; i < core::kItemCount; ++i) {
      render::MeshBuilder builder;
      render::buildItem(builder, static_cast<core::Item>(i));
      verts += builder.verts.size();
      benchmark::DoNotOptimize(builder.verts.data());
    }
  }
  state.counters["verts"] = static_cast<double>(verts);
}
BENCHMARK(BM_All86Items)->Unit(benchmark::kMillisecond);

}  // namespace
