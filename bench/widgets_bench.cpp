// CPU of a frame of the widget kit: two hundred widgets (text buttons, cards
// with labels and badges, round buttons with badges and faces) registered and
// drawn through the recording UI, the real text engine measuring and fitting.
// No GL context: the figures are the CPU side only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tests/game/harness/recording_ui.h"
#include "tests/game/harness/widget_sheet.h"

namespace {

void BM_TwoHundredWidgets(benchmark::State& state, const char* language, bool recorded) {
  auto app = std::make_unique<game::App>();
  render::DrawLog log;
  std::string error;
  if (!harness::recordingUi(*app, &log, 1280, 720, language, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!recorded) app->ui.recording = nullptr;
  harness::WidgetSheet sheet;
  std::size_t vertices = 0;
  auto frame = [&] {
    harness::pass(*app, recorded ? &log : nullptr, [&](game::App& a) {
      sheet.draw(a, 200);
      vertices = a.ui.verts.size();  // the batch before the frame's end flushes it
    });
  };
  frame();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(app->lastHits.data());
  }
  state.counters["hits"] = double(app->lastHits.size());
  state.counters["vertices"] = double(vertices);
  state.counters["calls"] = recorded ? double(log.ops.size()) : 0;
}

BENCHMARK_CAPTURE(BM_TwoHundredWidgets, en_recorded, "en", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, en, "en", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, ar, "ar", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, ja, "ja", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwoHundredWidgets, hi, "hi", false)->Unit(benchmark::kMicrosecond);

}  // namespace
