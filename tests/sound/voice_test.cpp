// The voice model: waveforms, envelope, glide, bump, vibrato, filter, delay,
// the pool of 40 and the mixing stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using SoundVoice = SynthTest;

// A voice held at full level: long, no decay (power 0), already past its attack.
synth::Voice* steadyVoice(int wave, float frequency) {
  synth::Voice* voice = synth::addVoice(synth::state(), frequency, frequency, 1000.0f, 1.0f, wave, 0.0f);
  voice->decayPow = 0.0f;
  voice->t = 1.0f;
  return voice;
}

float xorshiftValue(std::uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return static_cast<float>(x & 0xFFFFu) / 32768.0f - 1.0f;
}

TEST_F(SoundVoice, WaveformsFollowTheirTableAtEveryPhase) {
  struct Case {
    int wave;
    double (*value)(double);
  } cases[] = {
      {synth::kSine, [](double p) { return std::sin(2 * M_PI * p); }},
      {synth::kTriangle, [](double p) { return 1 - 4 * std::fabs(p - 0.5); }},
      {synth::kSoftSquare, [](double p) { return 0.7 * std::tanh(3 * std::sin(2 * M_PI * p)); }},
      {synth::kSaw, [](double p) { return 2 * p - 1; }},
      {synth::kPulse, [](double p) { return p < 0.18 ? 0.8 : -0.18; }},
  };
  for (const Case& c : cases) {
    synth::reset();
    synth::Voice* voice = steadyVoice(c.wave, 441.0f * 0.93f);  // phase steps 0.0093, no phase repeats
    for (int i = 0; i < 300; ++i) {
      const float out = synth::voiceSample(synth::state(), *voice);
      ASSERT_NEAR(out, c.value(voice->phase), 2e-4) << "wave " << c.wave << " sample " << i;
    }
  }
}

TEST_F(SoundVoice, PulseIsHighForEighteenPercentOfEachPeriod) {
  synth::Voice* voice = steadyVoice(synth::kPulse, 441.0f);  // 100 samples per period
  int high = 0, low = 0;
  for (int i = 0; i < 1000; ++i) {
    const float out = synth::voiceSample(synth::state(), *voice);
    if (out == 0.8f) {
      ++high;
    } else if (out == -0.18f) {
      ++low;
    }
  }
  EXPECT_NEAR(high, 180, 10);
  EXPECT_EQ(high + low, 1000);
}

TEST_F(SoundVoice, NoiseIsTheSharedXorshiftAndAnyOtherWaveSoundsAsNoise) {
  std::uint32_t reference = 0;
  for (int wave : {static_cast<int>(synth::kNoise), 9, -1}) {
    synth::reset();
    reference = synth::kNoiseSeed;
    synth::Voice* voice = steadyVoice(wave, 0.0f);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(synth::voiceSample(synth::state(), *voice), xorshiftValue(reference));
  }
  // The values cover [-1, 1) evenly.
  synth::State s;
  double sum = 0, low = 1, high = -1;
  for (int i = 0; i < 100000; ++i) {
    const float n = synth::noise(s);
    ASSERT_GE(n, -1.0f);
    ASSERT_LT(n, 1.0f);
    sum += n;
    low = std::fmin(low, n);
    high = std::fmax(high, n);
  }
  EXPECT_NEAR(sum / 100000, 0.0, 0.01);
  EXPECT_LT(low, -0.999);
  EXPECT_GT(high, 0.999);
}

// A pulse at 0 Hz never leaves phase 0, so it is a steady 0.8 and the output
// shows the envelope alone.
TEST_F(SoundVoice, EnvelopeIsLinearAttackThenPowerDecay) {
  synth::Voice* voice = synth::addVoice(synth::state(), 0, 0, 0.1f, 0.5f, synth::kPulse, 0.0f);
  int samples = 0;
  while (voice->active) {
    const double t = voice->t, u = t / 0.1;
    const double expected = 0.5 * 0.8 * std::pow(std::fmax(1 - u, 0.0), 1.6) * std::fmin(t / 0.005, 1.0);
    ASSERT_NEAR(synth::voiceSample(synth::state(), *voice), expected, 1e-5) << samples;
    ++samples;
  }
  EXPECT_NEAR(samples, 4410, 1);  // 0.1 s
}

TEST_F(SoundVoice, ZeroAttackTakesOneMillisecond) {
  synth::Voice* voice = synth::addVoice(synth::state(), 0, 0, 10.0f, 1.0f, synth::kPulse, 0.0f);
  voice->attack = 0.0f;
  voice->decayPow = 0.0f;
  std::vector<float> out;
  for (int i = 0; i < 100; ++i) out.push_back(synth::voiceSample(synth::state(), *voice));
  EXPECT_EQ(out[0], 0.0f);                     // t = 0
  EXPECT_NEAR(out[22], 0.8f * 22 / 44.1f, 1e-4);  // halfway up
  EXPECT_LT(out[44], 0.8f);                    // 0.998 ms
  EXPECT_FLOAT_EQ(out[45], 0.8f);              // 1.02 ms: full level
}

TEST_F(SoundVoice, GlideBumpAndVibratoShapeThePitch) {
  // The phase step of one sample is the frequency of that sample / 44100.
  auto frequencyAt = [](synth::Voice* voice, float t) {
    voice->t = t;
    const float before = voice->phase;
    synth::voiceSample(synth::state(), *voice);
    return std::fmod(voice->phase - before + 1.0f, 1.0f) * 44100.0;
  };
  synth::Voice* glide = synth::addVoice(synth::state(), 400, 800, 1.0f, 1.0f, synth::kSine, 0.0f);
  EXPECT_NEAR(frequencyAt(glide, 0.0f), 400, 0.05);
  EXPECT_NEAR(frequencyAt(glide, 0.5f), 600, 0.05);
  EXPECT_NEAR(frequencyAt(glide, 0.75f), 700, 0.05);

  synth::Voice* bump = synth::addVoice(synth::state(), 1000, 1000, 1.0f, 1.0f, synth::kSine, 0.0f);
  bump->bump = 0.35f;
  EXPECT_NEAR(frequencyAt(bump, 0.0f), 1000, 0.1);
  EXPECT_NEAR(frequencyAt(bump, 0.5f), 1350, 0.1);   // the top of the bump, mid-voice
  EXPECT_NEAR(frequencyAt(bump, 0.25f), 1000 * (1 + 0.35 * std::sin(M_PI * 0.25)), 0.1);

  synth::Voice* vibrato = synth::addVoice(synth::state(), 1000, 1000, 10.0f, 1.0f, synth::kSine, 0.0f);
  vibrato->vibRate = 5.0f;
  vibrato->vibDepth = 0.05f;
  EXPECT_NEAR(frequencyAt(vibrato, 0.05f), 1050, 0.1);  // a quarter of the 5 Hz cycle
  EXPECT_NEAR(frequencyAt(vibrato, 0.15f), 950, 0.1);
  EXPECT_NEAR(frequencyAt(vibrato, 0.1f), 1000, 0.1);
}

TEST_F(SoundVoice, FilterDarkensNoiseAndBoostsBy3Point25) {
  // A steady 0.8 through filter 0.9 settles at 0.8 * (1 + 2.5 * 0.9).
  synth::Voice* steady = steadyVoice(synth::kPulse, 0.0f);
  steady->filter = 0.9f;
  float out = 0;
  for (int i = 0; i < 2000; ++i) out = synth::voiceSample(synth::state(), *steady);
  EXPECT_NEAR(out, 0.8f * 3.25f, 1e-4);

  // Noise loses nearly all its sample-to-sample jitter.
  auto roughness = [](float filter) {
    synth::reset();
    synth::Voice* voice = steadyVoice(synth::kNoise, 0.0f);
    voice->filter = filter;
    double level = 0, change = 0, last = 0;
    for (int i = 0; i < 20000; ++i) {
      const double x = synth::voiceSample(synth::state(), *voice);
      level += x * x;
      change += (x - last) * (x - last);
      last = x;
    }
    return std::sqrt(change / level);
  };
  EXPECT_GT(roughness(0.0f), 1.3);   // white noise: differences larger than the signal
  EXPECT_LT(roughness(0.9f), 0.15);
}

TEST_F(SoundVoice, DelayedVoiceStartsExactlyOnItsSample) {
  synth::Voice* voice = synth::addVoice(synth::state(), 0, 0, 0.1f, 1.0f, synth::kPulse, 0.5f);
  voice->attack = 0.0f;
  for (int i = 0; i < 22050; ++i) ASSERT_EQ(step(), 0.0f) << i;
  EXPECT_EQ(voice->t, 0.0f);
  step();  // sample 22050 is the voice's first, at t = 0
  EXPECT_GT(voice->t, 0.0f);
  EXPECT_GT(step(), 0.0f);
}

TEST_F(SoundVoice, PoolDropsThe41stVoiceAndLeavesTheOthersAlone) {
  auto fill = [](bool extra) {
    synth::reset();
    for (int i = 0; i < synth::kVoiceCount; ++i)
      EXPECT_NE(synth::addVoice(synth::state(), 200 + 10 * i, 300, 0.2f, 0.02f, synth::kTriangle, 0.0f), nullptr);
    if (extra) {
      EXPECT_EQ(synth::addVoice(synth::state(), 5000, 5000, 0.2f, 1.0f, synth::kSine, 0.0f), nullptr);
    }
    return renderRaw(9000);
  };
  const std::vector<float> plain = fill(false);
  EXPECT_EQ(fill(true), plain);
  EXPECT_EQ(synth::activeVoices(), 0);
  // Freed voices are taken again in pool order.
  synth::Voice* first = synth::addVoice(synth::state(), 1, 1, 1, 1, synth::kSine, 0);
  EXPECT_EQ(first, &synth::state().voices[0]);
}

TEST_F(SoundVoice, NewVoiceGetsTheDefaultsAndTheEffectVolume) {
  synth::Voice& slot = synth::state().voices[0];
  slot.filter = 0.5f;
  slot.lp1 = 3.0f;
  slot.bump = 1.0f;
  slot.vibRate = 4.0f;
  slot.phase = 0.7f;
  synth::state().effectVolume = 0.5f;
  synth::Voice* voice = synth::addVoice(synth::state(), 300, 200, 0.4f, 0.2f, synth::kSaw, 0.1f);
  ASSERT_EQ(voice, &slot);
  EXPECT_FLOAT_EQ(voice->vol, 0.1f);
  EXPECT_EQ(voice->attack, 0.005f);
  EXPECT_EQ(voice->decayPow, 1.6f);
  EXPECT_EQ(voice->filter + voice->lp1 + voice->lp2 + voice->bump + voice->vibRate + voice->vibDepth, 0.0f);
  EXPECT_EQ(voice->phase, 0.0f);
  EXPECT_EQ(voice->t, 0.0f);
  EXPECT_EQ(voice->delay, 0.1f);
}

// The voice step as first written, every term computed every sample: the
// fast one skips the attack's division once it is over and the phase wrap
// where it changes nothing, and shapes the soft square through one
// exponential instead of the library's tanh.
float plainVoiceSample(synth::State& s, synth::Voice& voice) {
  if (voice.wait > 0) {
    --voice.wait;
    voice.delay = static_cast<float>(voice.wait) * synth::kDt;
    return 0.0f;
  }
  const float u = voice.t / voice.dur;
  float frequency = voice.f0 + (voice.f1 - voice.f0) * u;
  if (voice.bump != 0.0f) frequency *= 1.0f + voice.bump * std::sin(3.14159f * u);
  if (voice.vibRate > 0.0f) frequency *= 1.0f + voice.vibDepth * std::sin(6.28318531f * voice.vibRate * voice.t);
  voice.phase += frequency / static_cast<float>(synth::kRate);
  voice.phase -= std::floor(voice.phase);
  const float envelope = std::pow(std::max(1.0f - u, 0.0f), voice.decayPow) *
                         std::min(voice.t / std::max(voice.attack, 0.001f), 1.0f);
  const float sine = std::sin(6.28318531f * voice.phase);
  float value = 0.0f;
  switch (voice.wave) {
    case synth::kSine: value = sine; break;
    case synth::kTriangle: value = 1.0f - 4.0f * std::fabs(voice.phase - 0.5f); break;
    case synth::kSoftSquare: value = 0.7f * std::tanh(3.0f * sine); break;
    case synth::kSaw: value = 2.0f * voice.phase - 1.0f; break;
    case synth::kPulse: value = voice.phase < 0.18f ? 0.8f : -0.18f; break;
    default: value = synth::noise(s); break;
  }
  if (voice.filter > 0.0f) {
    const float pass = 1.0f - voice.filter;
    voice.lp1 += pass * (value - voice.lp1);
    voice.lp2 += pass * (voice.lp1 - voice.lp2);
    value = (1.0f + 2.5f * voice.filter) * voice.lp2;
  }
  const float out = voice.vol * envelope * value;
  voice.t += synth::kDt;
  if (voice.t >= voice.dur) voice.active = false;
  return out;
}

TEST_F(SoundVoice, EverySampleIsThePlainFormulas) {
  // Attacks of 0, short and long, decays, glides up, down and below 0 Hz
  // (the phase then runs backwards and wraps from below), bump, vibrato,
  // filters and a delay, on every wave.
  const struct {
    float f0, f1, dur, attack, decayPow, filter, vibRate, vibDepth, bump, delay;
  } cases[] = {
      {440, 440, 0.3f, 0.005f, 1.6f, 0, 0, 0, 0, 0},
      {900, 120, 0.5f, 0.0f, 0.7f, 0.6f, 0, 0, 0, 0},
      {200, 3100, 0.4f, 0.2f, 2.0f, 0, 5.5f, 0.03f, 0, 0.01f},
      {620, 520, 0.25f, 0.008f, 1.0f, 0.35f, 0, 0, 0.35f, 0},
      {150, -300, 0.3f, 0.02f, 0.25f, 0.93f, 17, 0.05f, -0.4f, 0},
      {1750, 1700, 1.5f, 0.4f, 0.0f, 0, 7, 0.01f, 0.15f, 0.05f},
  };
  for (int wave = synth::kSine; wave <= synth::kPulse; ++wave) {
    for (const auto& c : cases) {
      synth::Voice voice;
      voice.f0 = c.f0;
      voice.f1 = c.f1;
      voice.dur = c.dur;
      voice.vol = 0.3f;
      voice.wave = wave;
      voice.attack = c.attack;
      voice.decayPow = c.decayPow;
      voice.filter = c.filter;
      voice.vibRate = c.vibRate;
      voice.vibDepth = c.vibDepth;
      voice.bump = c.bump;
      voice.delay = c.delay;
      voice.wait = static_cast<int>(std::lround(c.delay * synth::kRate));
      voice.active = true;
      synth::Voice plain = voice;
      synth::State fastState, plainState;
      // The soft square's shaping may differ by rounding: 1e-6 of full scale
      // is 120 dB down, far under what any output bit depth can carry; the
      // filter's gain of at most 3.5 and the volume scale it.
      const float bound = wave == synth::kSoftSquare ? 1e-6f : 0.0f;
      for (int i = 0; voice.active || plain.active; ++i) {
        ASSERT_EQ(voice.active, plain.active) << "wave " << wave << " f0 " << c.f0 << " sample " << i;
        const float fast = synth::voiceSample(fastState, voice);
        const float expected = plainVoiceSample(plainState, plain);
        if (bound == 0.0f) {
          ASSERT_EQ(fast, expected) << "wave " << wave << " f0 " << c.f0 << " sample " << i;
          ASSERT_EQ(voice.phase, plain.phase) << "wave " << wave << " f0 " << c.f0 << " sample " << i;
        } else {
          ASSERT_NEAR(fast, expected, bound) << "wave " << wave << " f0 " << c.f0 << " sample " << i;
        }
      }
    }
  }
}

TEST(SoundSoftSquare, OneExponentialStaysWithinAMillionthOfTheLibrarysTanh) {
  // Every 2^-20 step over the wave's range [-1, 1], and the exact ends.
  double worst = 0.0;
  for (int i = -(1 << 20); i <= (1 << 20); ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(1 << 20);
    const double plain = 0.7 * std::tanh(3.0f * x);
    worst = std::fmax(worst, std::fabs(synth::softSquare(x) - plain));
    ASSERT_EQ(synth::softSquare(-x), -synth::softSquare(x)) << x;  // odd, like tanh
  }
  EXPECT_LT(worst, 1e-6);
  EXPECT_EQ(synth::softSquare(0.0f), 0.0f);
  EXPECT_NEAR(synth::softSquare(1.0f), 0.7 * std::tanh(3.0), 1e-7);
}

TEST_F(SoundVoice, MixSoftClipsBelowTheMasterVolume) {
  for (int i = 0; i < synth::kVoiceCount; ++i) {
    synth::Voice* voice = steadyVoice(synth::kPulse, 0.0f);  // 40 x 0.8: far past full scale
    voice->attack = 0.0f;
  }
  sound::setVolume(100);
  std::vector<float> stereo(2 * 1024);
  synth::mix(stereo.data(), 1024);
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    ASSERT_LE(std::fabs(stereo[2 * i]), 0.9f);
  }
  EXPECT_NEAR(stereo[2000], 0.9f, 1e-6);

  // A quiet sample comes out as tanh(1.2 x) times the master volume.
  synth::reset();
  steadyVoice(synth::kPulse, 0.0f)->vol = 0.25f;  // raw 0.2
  sound::setVolume(50);
  synth::mix(stereo.data(), 16);
  EXPECT_NEAR(stereo[10], std::tanh(1.2 * 0.2) * 0.45, 1e-6);
}

TEST(SoundVolume, PercentMapsToNinetyPercentAndClamps) {
  const struct {
    int percent;
    float master;
  } cases[] = {{150, 0.9f}, {-5, 0.0f}, {100, 0.9f}, {0, 0.0f}, {50, 0.45f}, {70, 0.63f}};
  for (const auto& c : cases) {
    sound::setVolume(c.percent);
    EXPECT_FLOAT_EQ(synth::shared().master.load(), c.master) << c.percent;
  }
  synth::reset();
  EXPECT_FLOAT_EQ(synth::shared().master.load(), 0.7f);  // the value at program start
}

}  // namespace
