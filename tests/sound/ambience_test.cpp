// The four ambience layers: targets, the glide of their levels, the order of
// noise draws, and what each layer sounds like by measurement.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using SoundAmbience = SynthTest;

void only(int layer) {
  for (int i = 0; i < 4; ++i) {
    synth::shared().target[i] = i == layer ? 1.0f : 0.0f;
    synth::shared().level[i] = i == layer ? 1.0f : 0.0f;
  }
}

std::uint32_t advance(std::uint32_t x, int draws) {
  for (int i = 0; i < draws; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
  }
  return x;
}

// Sample-to-sample change relative to the level: about 1.4 for white noise,
// near 0 for dark, low-passed sound.
double roughness(const std::vector<float>& x) {
  double level = 0, change = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    level += static_cast<double>(x[i]) * x[i];
    change += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  }
  return std::sqrt(change / level);
}

TEST_F(SoundAmbience, AmbienceTargetsAreClampedToUnit) {
  sound::ambience(2.0f, -1.0f, 0.5f, 0.0f);
  EXPECT_EQ(synth::shared().target[synth::kSea].load(), 1.0f);
  EXPECT_EQ(synth::shared().target[synth::kRain].load(), 0.0f);
  EXPECT_EQ(synth::shared().target[synth::kWind].load(), 0.5f);
  EXPECT_EQ(synth::shared().target[synth::kCrickets].load(), 0.0f);
  sound::ambience(0.25f, std::nanf(""), 1.0f, 0.75f);
  EXPECT_EQ(synth::shared().target[synth::kRain].load(), 0.0f);  // a NaN would never glide back
  EXPECT_EQ(synth::shared().target[synth::kCrickets].load(), 0.75f);
}

TEST_F(SoundAmbience, LevelsGlideInAboutHalfASecondAndThenStopComputing) {
  sound::ambience(1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(step(), 0.0f);  // the level starts at 0 and rises a little each sample
  renderRaw(19999);
  EXPECT_NEAR(synth::shared().level[synth::kSea].load(), 1.0 - std::exp(-1.0), 0.002);  // 0.45 s
  renderRaw(400000);
  // A float level stops a hair short of 1, where the step drops below its precision.
  EXPECT_NEAR(synth::shared().level[synth::kSea].load(), 1.0f, 1e-3);

  // Down again: once at or below 0.001 the sea is silent and draws no noise.
  sound::ambience(0.0f, 0.0f, 0.0f, 0.0f);
  const int fall = static_cast<int>(std::log(0.001) / std::log(1.0 - 0.00005)) + 10;
  renderRaw(fall);
  EXPECT_LE(synth::shared().level[synth::kSea].load(), 0.001f);
  const std::uint32_t noise = synth::state().noise;
  for (float value : renderRaw(1000)) ASSERT_EQ(value, 0.0f);
  EXPECT_EQ(synth::state().noise, noise);
}

TEST_F(SoundAmbience, VoicesDrawNoiseFirstThenSeaRainAndWindOnceEach) {
  for (int i = 0; i < 3; ++i) synth::shared().level[i] = synth::shared().target[i] = 1.0f;
  std::uint32_t before = synth::state().noise;
  step();
  EXPECT_EQ(synth::state().noise, advance(before, 3));

  synth::addVoice(synth::state(), 0, 0, 1.0f, 0.5f, synth::kNoise, 0.0f);
  before = synth::state().noise;
  step();
  EXPECT_EQ(synth::state().noise, advance(before, 4));

  only(synth::kCrickets);
  synth::reset();
  only(synth::kCrickets);
  step();
  EXPECT_EQ(synth::state().noise, synth::kNoiseSeed);
}

TEST_F(SoundAmbience, CricketsChirpOnlyInsideTheirWindows) {
  only(synth::kCrickets);
  const std::vector<float> out = renderRaw(3 * synth::kRate);
  auto inside = [](double clock, double offset, double period) {
    const double p = std::fmod(clock + offset, period);
    return p < 0.12 && std::fmod(p, 0.04) < 0.025;
  };
  int sounding = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double clock = (i + 1) / 44100.0;
    if (!inside(clock, 0.0, 0.87) && !inside(clock, 0.31, 1.13)) {
      // Exactly 0 but at the very edge of a window, where the clock's
      // rounding may still let the pulse's last sliver through.
      ASSERT_LT(std::fabs(out[i]), 1e-6f) << "sample " << i;
    } else if (out[i] != 0.0f) {
      ++sounding;
    }
  }
  EXPECT_GT(sounding, 3 * 3 * 1000);  // three periods of three 25 ms pulses, at least
  EXPECT_LE(peak(out), 0.036 + 1e-6);
  // The first insect alone at 4700 Hz (0 to 25 ms), the second alone at
  // 4350 Hz (0.82 s, before the first chirps again at 0.87 s).
  const std::size_t second = static_cast<std::size_t>(0.82 * synth::kRate) + 2;
  EXPECT_GT(toneAmplitude(&out[0], 1000, 4700), 0.008);
  EXPECT_LT(toneAmplitude(&out[0], 1000, 4350), 0.002);
  EXPECT_GT(toneAmplitude(&out[second], 1000, 4350), 0.008);
  EXPECT_LT(toneAmplitude(&out[second], 1000, 4700), 0.002);
}

TEST_F(SoundAmbience, SeaSwellsEverySevenPointThreeSeconds) {
  only(synth::kSea);
  const std::vector<float> out = renderRaw(static_cast<int>(7.3 * synth::kRate));
  auto window = [&](double from, double to) {
    return rms(out, static_cast<std::size_t>(from * 7.3 * synth::kRate), static_cast<std::size_t>(to * 7.3 * synth::kRate));
  };
  const double crest = window(0.3, 0.4), trough = window(0.85, 0.98), rising = window(0.05, 0.15);
  EXPECT_GT(crest, 2.0 * trough);
  EXPECT_GT(crest, rising);
  EXPECT_LT(roughness(out), 0.3);  // surf is dark noise
  EXPECT_LT(peak(out), 0.6);
}

TEST_F(SoundAmbience, RainIsBrightAndWindIsDark) {
  only(synth::kRain);
  const std::vector<float> rain = renderRaw(2 * synth::kRate);
  EXPECT_GT(roughness(rain), 1.5);  // high-passed: brighter than white noise
  // Uniform noise (variance 1/3) minus its one-pole low-pass at 0.3.
  EXPECT_NEAR(rms(rain), 0.05 * std::sqrt((0.49 + 0.09 * 0.49 / 0.51) / 3.0), 0.001);

  synth::reset();
  only(synth::kWind);
  const std::vector<float> wind = renderRaw(8 * synth::kRate);
  EXPECT_LT(roughness(wind), 0.05);
  // The gusts: loudness over one-second windows changes by more than half.
  double quiet = 1, loud = 0;
  for (int second = 1; second < 8; ++second) {
    const double level = rms(wind, second * synth::kRate, (second + 1) * synth::kRate);
    quiet = std::fmin(quiet, level);
    loud = std::fmax(loud, level);
  }
  EXPECT_GT(loud, 1.5 * quiet);
}

}  // namespace
