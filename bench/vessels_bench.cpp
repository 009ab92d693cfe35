// The sea-side end of the world pass on a harbour with sixteen boats and the
// trader, through the recording GL table's quiet twin (no GL, no recording),
// so the CPU side is measured alone: one lit and one depth pass per
// iteration with the fleet's searches kept, and the same with them searched
// afresh every pass as the literal method does.
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>

#include "core/trade/trader.h"
#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/harbour_island.h"

namespace {

constexpr double kNoon = 3 * 1920.0 + 900;

template <typename F>
struct Quiet;
template <typename R, typename... A>
struct Quiet<R (*)(A...)> {
  static R call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

render::Scene& harbourScene() {
  static render::Scene scene;
  static bool ready = false;
  if (!ready) {
    testgl::installRecorder();
    std::string error;
    scene.init(&error);
    ztogl::glUniformMatrix4fv = &Quiet<decltype(ztogl::glUniformMatrix4fv)>::call;
    ztogl::glUniform4f = &Quiet<decltype(ztogl::glUniform4f)>::call;
    ztogl::glUniform1f = &Quiet<decltype(ztogl::glUniform1f)>::call;
    ztogl::glBindVertexArray = &Quiet<decltype(ztogl::glBindVertexArray)>::call;
    ztogl::glDrawArrays = &Quiet<decltype(ztogl::glDrawArrays)>::call;
    ztogl::glDrawElements = &Quiet<decltype(ztogl::glDrawElements)>::call;
    ready = true;
  }
  return scene;
}

void BM_HarbourPasses(benchmark::State& state) {
  const bool afresh = state.range(0) != 0;
  core::Game game = testgl::harbourGame(kNoon);
  core::forceTrader(kNoon);
  render::Scene& scene = harbourScene();
  render::Ghost ghost;
  float anim = 1;
  for (auto _ : state) {
    if (afresh) scene.seaPlanned = false;
    scene.drawWorld(game, scene.depth, kNoon, anim, 0, ghost, true);
    if (afresh) scene.seaPlanned = false;
    scene.drawWorld(game, scene.lit, kNoon, anim, 0, ghost, false);
    anim += 0.016f;
  }
  core::resetTraderShift();
  state.counters["boats"] = static_cast<double>(scene.vesselSpots.size());
}
BENCHMARK(BM_HarbourPasses)->ArgName("afresh")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
