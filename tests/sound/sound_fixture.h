// Shared helpers of the synthesiser's tests: a fixture that puts the whole
// synthesiser back to its program-start state, offline rendering one sample
// at a time, and level and spectrum measurements.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "sound/sound.h"
#include "sound/synth.h"

namespace soundtest {

namespace synth = sound::synth;

class SynthTest : public ::testing::Test {
 protected:
  void SetUp() override { synth::reset(); }
  void TearDown() override { synth::reset(); }
};

inline float step(bool music = false) {
  std::lock_guard<std::mutex> guard(synth::lock());
  return synth::sample(synth::state(), music);
}

inline std::vector<float> renderRaw(int frames, bool music = false) {
  std::vector<float> out(frames);
  synth::render(out.data(), frames, music);
  return out;
}

// Plays an effect without a device, as the self-check does.
inline void playOffline(int effect, float volume = 1.0f) {
  synth::shared().offline = true;
  sound::play(effect, volume);
  synth::shared().offline = false;
}
inline void playOffline(sound::Sfx effect, float volume = 1.0f) { playOffline(static_cast<int>(effect), volume); }

inline std::vector<synth::Voice> activeList() {
  std::vector<synth::Voice> list;
  for (const synth::Voice& voice : synth::state().voices)
    if (voice.active) list.push_back(voice);
  return list;
}

// Fills the first `count` voices with long silent notes, leaving the rest free.
inline void occupy(int count) {
  for (int i = 0; i < count; ++i) {
    synth::Voice* voice = synth::addVoice(synth::state(), 100, 100, 100.0f, 0.0f, synth::kSine, 0.0f);
    ASSERT_NE(voice, nullptr);
  }
}

inline double rms(const std::vector<float>& x, std::size_t begin = 0, std::size_t end = ~std::size_t{0}) {
  if (end > x.size()) end = x.size();
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(x[i]) * x[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

inline double peak(const std::vector<float>& x) {
  double top = 0.0;
  for (float value : x) top = std::fmax(top, std::fabs(static_cast<double>(value)));
  return top;
}

// Amplitude of the component at `frequency` (Goertzel over the whole span):
// a sine of amplitude A gives about A.
inline double toneAmplitude(const float* x, std::size_t n, double frequency) {
  const double w = 2.0 * M_PI * frequency / synth::kRate;
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s0 = x[i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 2.0 * std::sqrt(std::fmax(power, 0.0)) / static_cast<double>(n);
}

}  // namespace soundtest
