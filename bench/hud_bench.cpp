// CPU of the 2D pass of the game screen: the HUD over a lived-in island, with
// and without a panel open, through the recording UI (the real text engine
// measuring and fitting). No GL context: the figures are the CPU side only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "store/store.h"
#include "tests/game/harness/recording_ui.h"

namespace {

void BM_HudFrame(benchmark::State& state, const char* language, int panel) {
  store::resetRun();
  core::newGame(store::game(), 1000, 7, 0x5EA51DE);
  auto app = std::make_unique<game::App>();
  std::string error;
  if (!harness::recordingUi(*app, nullptr, 1280, 720, language, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  app->ui.recording = nullptr;
  app->panel = panel;
  std::size_t vertices = 0;
  auto frame = [&] {
    harness::pass(*app, nullptr, [&](game::App& a) {
      a.drawFloaters();
      a.drawHud();
      a.drawPanel();
      a.drawFlies();
      vertices = a.ui.verts.size();
    });
  };
  frame();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(app->lastHits.data());
  }
  state.counters["hits"] = double(app->lastHits.size());
  state.counters["vertices"] = double(vertices);
  store::resetRun();
}

BENCHMARK_CAPTURE(BM_HudFrame, en_hud, "en", 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, en_storage, "en", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, ar_storage, "ar", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, ja_storage, "ja", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, hi_storage, "hi", 6)->Unit(benchmark::kMicrosecond);

}  // namespace
