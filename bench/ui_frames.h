// The 2D benchmarks' common part: an App drawing through the recording UI of
// a 1280 x 720 drawable, and the timed loop over its frames.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/shell/app.h"
#include "tests/game/harness/recording_ui.h"

namespace benchui {

// An App in the language whose drawing calls go to `log` only when
// `recorded`; null, with the benchmark skipped for the reason, when the
// fonts cannot be loaded.
inline std::unique_ptr<game::App> recordingApp(benchmark::State& state, render::DrawLog* log, const char* language,
                                               bool recorded) {
  auto app = std::make_unique<game::App>();
  std::string error;
  if (!harness::recordingUi(*app, log, 1280, 720, language, &error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  if (!recorded) app->ui.recording = nullptr;
  return app;
}

// `warmUp` frames untimed (texts shaped, lists grown), then one frame a timed
// round; the hits of the last frame as a counter.
template <typename F>
void timeFrames(benchmark::State& state, game::App& app, int warmUp, F&& frame) {
  for (int i = 0; i < warmUp; ++i) frame();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(app.lastHits.data());
  }
  state.counters["hits"] = double(app.lastHits.size());
}

}  // namespace benchui
