// CPU of a frame of the widget kit: two hundred widgets (text buttons, cards
// with labels and badges, round buttons with badges and faces) registered and
// drawn through the recording UI, the real text engine measuring and fitting.
// No GL context: the figures are the CPU side only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ui_frames.h"
#include "tests/game/harness/widget_sheet.h"

namespace {

void BM_TwoHundredWidgets(benchmark::State& state, const char* language, bool recorded) {
  render::DrawLog log;
  std::unique_ptr<game::App> app = benchui::recordingApp(state, &log, language, recorded);
  if (!app) return;
  harness::WidgetSheet sheet;
  std::size_t vertices = 0;
  auto frame = [&] {
    harness::pass(*app, recorded ? &log : nullptr, [&](game::App& a) {
      sheet.draw(a, 200);
      vertices = a.ui.verts.size();  // the batch before the frame's end flushes it
    });
  };
  benchui::timeFrames(state, *app, 1, frame);
  state.counters["vertices"] = double(vertices);
  state.counters["calls"] = recorded ? double(log.ops.size()) : 0;
}

BENCHMARK_CAPTURE(BM_TwoHundredWidgets, en_recorded, "en", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, en, "en", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, ar, "ar", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, ja, "ja", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, hi, "hi", false)->Unit(benchmark::kMicrosecond);

}  // namespace
