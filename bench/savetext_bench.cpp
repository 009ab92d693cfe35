// Encoding and decoding the save text of a freshly generated island, as every
// autosave and every island switch does.
#include <benchmark/benchmark.h>

#include <string>

#include "core/island/newgame.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace {

// Both benchmarks share one island, generated on the first call and kept from then on, so making
// it stays outside the timed loops.
const core::Game& newIsland() {
  static const core::Game game = [] {
    core::Game made;
    core::newGame(made, 1700000000.0, 12345, core::kHomeIslandSeed);
    return made;
  }();
  return game;
}

void BM_EncodeFullSave(benchmark::State& state) {
  const core::Game& game = newIsland();
  for (auto _ : state) {
    std::string text = core::encode(game, true);
    benchmark::DoNotOptimize(text);
  }
  // Encodes once more after the timing for the length: 1000 bytes over 500 iterations count as
  // 500000.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(core::encode(game, true).size()));
}
BENCHMARK(BM_EncodeFullSave);

void BM_DecodeFullSave(benchmark::State& state) {
  const std::string text = core::encode(newIsland(), true);
  for (auto _ : state) {
    // A new Game each round, so no decode starts from the last one's result; constructing and
    // destroying it is timed too.
    core::Game game;
    benchmark::DoNotOptimize(core::decode(text, &game));
    benchmark::DoNotOptimize(game);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DecodeFullSave);

}  // namespace
