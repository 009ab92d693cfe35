// The engine: the voice model and the per-sample sum. Every voice is scanned
// for every sample; 40 plain records are cheaper to walk than any list of
// active ones would be to keep.
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

namespace sound::synth {

namespace {

constexpr float kTwoPi = 6.28318531f;

State gState;
Shared gShared;
std::mutex gLock;

float waveValue(State& s, int wave, float phase) {
  switch (wave) {
    case kSine: return std::sin(kTwoPi * phase);
    case kTriangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case kSoftSquare: return softSquare(std::sin(kTwoPi * phase));
    case kSaw: return 2.0f * phase - 1.0f;
    case kPulse: return phase < 0.18f ? 0.8f : -0.18f;
    default: return noise(s);
  }
}

}  // namespace

float softSquare(float x) {
  // tanh(y) = (1 - e) / (1 + e) with e = exp(-2 |y|): one exponential, much
  // cheaper than the library's tanh, and never more than a few units of 1e-8
  // away from it over the wave's whole range.
  const float y = 3.0f * x;
  const float e = std::exp(-2.0f * std::fabs(y));
  const float magnitude = (1.0f - e) / (1.0f + e);
  return 0.7f * (y < 0.0f ? -magnitude : magnitude);
}

State& state() { return gState; }
Shared& shared() { return gShared; }
std::mutex& lock() { return gLock; }

int activeVoices() {
  std::lock_guard<std::mutex> guard(gLock);
  int count = 0;
  for (const Voice& voice : gState.voices) count += voice.active ? 1 : 0;
  return count;
}

float noise(State& s) {
  std::uint32_t x = s.noise;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  s.noise = x;
  return static_cast<float>(x & 0xFFFFu) / 32768.0f - 1.0f;
}

Voice* addVoice(State& s, float f0, float f1, float dur, float vol, int wave, float delay) {
  for (Voice& voice : s.voices) {
    if (voice.active) continue;
    voice = Voice{};
    voice.f0 = f0;
    voice.f1 = f1;
    voice.dur = dur;
    voice.vol = vol * s.effectVolume;
    voice.wave = wave;
    voice.delay = delay;
    voice.wait = delay > 0.0f ? static_cast<int>(std::lround(delay * static_cast<float>(kRate))) : 0;
    voice.active = true;
    return &voice;
  }
  return nullptr;
}

float voiceSample(State& s, Voice& voice) {
  if (voice.wait > 0) {
    --voice.wait;
    voice.delay = static_cast<float>(voice.wait) * kDt;
    return 0.0f;
  }
  const float u = voice.t / voice.dur;
  float frequency = voice.f0 + (voice.f1 - voice.f0) * u;
  if (voice.bump != 0.0f) frequency *= 1.0f + voice.bump * std::sin(3.14159f * u);
  if (voice.vibRate > 0.0f) frequency *= 1.0f + voice.vibDepth * std::sin(kTwoPi * voice.vibRate * voice.t);
  voice.phase += frequency / static_cast<float>(kRate);
  // The wrap is skipped where it changes nothing: x - floor(x) is x itself on [0, 1).
  if (!(voice.phase >= 0.0f && voice.phase < 1.0f)) voice.phase -= std::floor(voice.phase);
  // A linear attack of at least a millisecond (a zero attack would divide by
  // zero), then a power-curve decay that reaches 0 exactly at the end. Past
  // the attack the quotient is at least 1 (rounding keeps t / a >= 1 for
  // t >= a), so the division is skipped there and the level is the same.
  const float attack = std::max(voice.attack, 0.001f);
  const float rise = voice.t >= attack ? 1.0f : std::min(voice.t / attack, 1.0f);
  const float envelope = std::pow(std::max(1.0f - u, 0.0f), voice.decayPow) * rise;
  float value = waveValue(s, voice.wave, voice.phase);
  if (voice.filter > 0.0f) {
    // Two one-pole stages; the make-up gain keeps dark voices about as loud.
    const float pass = 1.0f - voice.filter;
    voice.lp1 += pass * (value - voice.lp1);
    voice.lp2 += pass * (voice.lp1 - voice.lp2);
    value = (1.0f + 2.5f * voice.filter) * voice.lp2;
  }
  const float out = voice.vol * envelope * value;
  voice.t += kDt;
  if (voice.t >= voice.dur) voice.active = false;
  return out;
}

float sample(State& s, bool music) {
  float out = 0.0f;
  for (Voice& voice : s.voices)
    if (voice.active) out += voiceSample(s, voice);
  // Notes the scheduler starts now first sound in the next sample.
  if (music) musicStep(s);
  return out + ambienceSample(s);
}

void render(float* out, int frames, bool music) {
  std::lock_guard<std::mutex> guard(gLock);
  for (int i = 0; i < frames; ++i) out[i] = sample(gState, music);
}

void mix(float* stereo, int frames) {
  const float master = gShared.master.load(std::memory_order_relaxed);
  const bool music = gShared.music.load(std::memory_order_relaxed);
  {
    // The raw samples go into the left slots first, so the lock covers only
    // the synthesis and the clipping runs after the main thread may play again.
    std::lock_guard<std::mutex> guard(gLock);
    for (int i = 0; i < frames; ++i) stereo[2 * i] = sample(gState, music);
  }
  for (int i = 0; i < frames; ++i) {
    const float out = std::tanh(1.2f * stereo[2 * i]) * master;
    stereo[2 * i] = out;
    stereo[2 * i + 1] = out;
  }
}

void reset() {
  std::lock_guard<std::mutex> guard(gLock);
  gState = State{};
  gShared.master = 0.7f;
  gShared.music = true;
  gShared.offline = false;
  for (int i = 0; i < 4; ++i) {
    gShared.target[i] = 0.0f;
    gShared.level[i] = 0.0f;
  }
}

}  // namespace sound::synth
