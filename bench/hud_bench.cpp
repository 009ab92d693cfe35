// CPU of the 2D pass of the game screen: the HUD over a lived-in island, with
// and without a panel open, through the recording UI (the real text engine
// measuring and fitting). No GL context: the figures are the CPU side only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ui_frames.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "store/store.h"

namespace {

void BM_HudFrame(benchmark::State& state, const char* language, int panel) {
  store::resetRun();
  core::newGame(store::game(), 1000, 7, 0x5EA51DE);
  std::unique_ptr<game::App> app = benchui::recordingApp(state, nullptr, language, false);
  if (!app) return;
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
  benchui::timeFrames(state, *app, 1, frame);
  state.counters["vertices"] = double(vertices);
  store::resetRun();
}

BENCHMARK_CAPTURE(BM_HudFrame, en_hud, "en", 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, en_storage, "en", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, ar_storage, "ar", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, ja_storage, "ja", 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, hi_storage, "hi", 6)->Unit(benchmark::kMicrosecond);

}  // namespace
