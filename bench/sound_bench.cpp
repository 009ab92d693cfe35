// The audio callback's cost: one buffer of 1024 frames with all 40 voices
// sounding, the music scheduler running and all four ambience layers at full
// level. "audio_fraction" is CPU time over the buffer's 23.2 ms of audio: the
// share of one core the synthesiser takes. Then the whole self-check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "sound/sound.h"
#include "sound/synth.h"

namespace {

namespace synth = sound::synth;

constexpr int kFrames = 1024;

// 40 long voices over every waveform, half of them filtered, some with
// vibrato and bump: busier than any moment of the game.
void fillPool(bool shaped) {
  synth::reset();
  synth::shared().music = true;
  for (int i = 0; i < 4; ++i) synth::shared().target[i] = synth::shared().level[i] = 1.0f;
  for (int i = 0; i < synth::kVoiceCount; ++i) {
    synth::Voice* voice = synth::addVoice(synth::state(), 200.0f + 37.0f * i, 300.0f + 11.0f * i, 1.0e6f, 0.02f, i % 6, 0.0f);
    if (!shaped) continue;
    if (i % 2 == 0) voice->filter = 0.6f;
    if (i % 3 == 0) voice->vibRate = 5.0f, voice->vibDepth = 0.01f;
    if (i % 5 == 0) voice->bump = 0.2f;
  }
}

void BM_audioCallback(benchmark::State& state) {
  fillPool(state.range(0) != 0);
  std::vector<float> stereo(2 * kFrames);
  for (auto _ : state) {
    synth::mix(stereo.data(), kFrames);
    benchmark::DoNotOptimize(stereo.data());
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = synth::activeVoices();
  state.counters["audio_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / synth::kRate,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  synth::reset();
}
BENCHMARK(BM_audioCallback)->Arg(0)->Arg(1)->ArgName("shaped")->Unit(benchmark::kMicrosecond);

void BM_selfCheck(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  int bad = 0;
  for (auto _ : state) {
    synth::reset();
    bad += sound::selfCheck(sink);
  }
  std::fclose(sink);
  state.counters["bad"] = bad;
  synth::reset();
}
BENCHMARK(BM_selfCheck)->Unit(benchmark::kMillisecond);

}  // namespace
