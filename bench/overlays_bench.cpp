// CPU of a frame of the overlays over a developed island (about 150
// buildings, 80 villagers): building bubbles, wait, idle and wish bubbles,
// sleep letters and site labels, registered and drawn through the recording
// UI with the real text engine, and the soundscape's frame. No GL context.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ui_frames.h"
#include "store/store.h"
#include "tests/game/overlays/busy_island.h"

namespace {

constexpr double kNoon = 1920.0 * 900000 + 900;
constexpr double kNight = 1920.0 * 900000 + 1800 + 40;

void BM_Overlays(benchmark::State& state, const char* language, double clock, bool recorded) {
  store::resetRun();
  overlaytest::busyIsland(store::game(), clock);
  render::DrawLog log;
  std::unique_ptr<game::App> app = benchui::recordingApp(state, &log, language, recorded);
  if (!app) return;
  app->clockOrigin = clock;
  app->timeScale = 1e-12;
  app->camera.w = 1280;
  app->camera.h = 720;
  app->camera.tx = app->camera.tz = 24;
  app->camera.zoom = 24;
  auto frame = [&] {
    harness::pass(*app, recorded ? &log : nullptr, [](game::App& a) {
      a.drawWorldBubbles();
      a.drawGatherBubbles();
      a.drawIdle();
      a.drawWishes();
      a.drawSleep();
      a.drawSites();
    });
  };
  benchui::timeFrames(state, *app, 3, frame);
  state.counters["calls"] = recorded ? double(log.ops.size()) : 0;
}

void BM_Soundscape(benchmark::State& state) {
  store::resetRun();
  overlaytest::busyIsland(store::game(), kNoon);
  game::App app;
  app.screen = game::kGame;
  app.clockOrigin = kNoon;
  app.timeScale = 1e-12;
  app.camera.tx = app.camera.tz = 24;
  for (auto _ : state) {
    app.appTime += 1.0 / 60;
    app.soundscape();
  }
}

BENCHMARK_CAPTURE(BM_Overlays, en_day_recorded, "en", kNoon, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Overlays, en_day, "en", kNoon, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Overlays, en_night, "en", kNight, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Overlays, ar_day, "ar", kNoon, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Overlays, hi_day, "hi", kNoon, false)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Soundscape)->Unit(benchmark::kMicrosecond);

}  // namespace
