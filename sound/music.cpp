// The two continuous layers: a 20-second looping tune whose notes occupy the
// shared voice pool, and the sea, rain, wind and crickets, computed directly.
// The ambience levels glide towards the targets the shell sets every frame,
// inside the audio thread, so a change never clicks.
#include <algorithm>
#include <cmath>

#include "sound/sound.h"
#include "sound/synth.h"

namespace sound {

namespace {

constexpr int kRest = 99;
constexpr double kStepSeconds = 0.3125;  // 64 steps make the 20 s loop
constexpr float kRoot = 349.23f;         // F4; every note is semitones above it

// The melody per step, semitones above the root; 99 rests.
constexpr int kMelody[64] = {
    4,  99, 7,  12, 99, 99, 11, 9,  5,  99, 9,  7,  99, 12, 99, 9,
    2,  99, 5,  9,  99, 7,  5,  99, 11, 14, 99, 12, 11, 99, 7,  99,
    4,  99, 12, 99, 9,  7,  4,  5,  9,  99, 5,  7,  9,  99, 12, 99,
    14, 99, 9,  99, 7,  5,  2,  99, 4,  99, 7,  99, 0,  99, 99, 99,
};
// The bass per 8-step bar, semitones relative to the root.
constexpr int kBass[8] = {-12, -7, -10, -5, -12, -7, -10, -12};

constexpr double kTwoPi = 6.283185307179586;
constexpr float kGlide = 0.00005f;      // per sample: about half a second
constexpr float kSilent = 0.001f;       // a layer at or below this is not computed

float note(int semitones) { return kRoot * std::exp2(static_cast<float>(semitones) / 12.0f); }

// One chirping insect: every period opens with three 25 ms pulses 40 ms apart.
double cricket(double clock, double offset, double period, double pitch) {
  const double p = std::fmod(clock + offset, period);
  if (p >= 0.12) return 0.0;
  const double q = std::fmod(p, 0.04);
  if (q >= 0.025) return 0.0;
  return std::sin(kTwoPi * pitch * clock) * std::sin(3.14159 * q / 0.025) * 0.018;
}

// NaN counts as 0: a poisoned target would otherwise never glide back.
float unit(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

}  // namespace

namespace synth {

void musicStep(State& s) {
  s.musicClock += 1.0 / kRate;
  const int step = static_cast<int>(s.musicClock / kStepSeconds);
  if (step == s.musicStep) return;
  s.musicStep = step;
  const int melody = kMelody[step % 64];
  if (melody != kRest) addVoice(s, note(melody), note(melody), 0.9f, 0.05f, kSine, 0.0f);
  if (step % 4 == 0) {
    // Each bar's bass is struck twice, at its steps 0 and 4, with a fifth above.
    const int bass = kBass[(step / 8) % 8];
    addVoice(s, note(bass), note(bass), 1.6f, 0.05f, kTriangle, 0.0f);
    addVoice(s, note(bass + 7), note(bass + 7), 1.2f, 0.025f, kSine, 0.0f);
  }
}

float ambienceSample(State& s) {
  Shared& shared = synth::shared();
  s.ambienceClock += 1.0 / kRate;
  const double clock = s.ambienceClock;
  float level[4];
  for (int i = 0; i < 4; ++i) {
    float value = shared.level[i].load(std::memory_order_relaxed);
    value += (shared.target[i].load(std::memory_order_relaxed) - value) * kGlide;
    shared.level[i].store(value, std::memory_order_relaxed);
    level[i] = value;
  }
  float out = 0.0f;
  if (level[kSea] > kSilent) {
    // One swell every 7.3 s: a quick rise over 35 % of it and a slower fall;
    // the surf is brighter and louder at the crest.
    const float c = static_cast<float>(std::fmod(clock, 7.3) / 7.3);
    const float swell = c < 0.35f ? c / 0.35f : std::pow(1.0f - (c - 0.35f) / 0.65f, 1.7f);
    const float k = 0.04f + 0.1f * swell;
    const float n = noise(s);
    s.seaA += (n - s.seaA) * k;
    s.seaB += (s.seaA - s.seaB) * k;
    out += level[kSea] * (0.35f + 0.9f * swell) * s.seaB * 0.55f;
  }
  if (level[kRain] > kSilent) {
    // High-passed noise: a fine patter.
    const float n = noise(s);
    s.rainS += (n - s.rainS) * 0.3f;
    out += level[kRain] * (n - s.rainS) * 0.05f;
  }
  if (level[kWind] > kSilent) {
    // Dark noise whose brightness and loudness follow slow gusts.
    const float gust = static_cast<float>(0.5 + 0.5 * std::sin(0.41 * clock) * std::sin(0.17 * clock + 1.3));
    s.windCoef += (0.006f + 0.03f * gust - s.windCoef) * 0.0005f;
    const float n = noise(s);
    s.windY1 += (n - s.windY1) * s.windCoef;
    s.windY2 += (s.windY1 - s.windY2) * s.windCoef;
    out += level[kWind] * (0.6f + 1.4f * gust) * s.windY2 * 1.35f;
  }
  if (level[kCrickets] > kSilent) {
    const double chirps = cricket(clock, 0.0, 0.87, 4700.0) + cricket(clock, 0.31, 1.13, 4350.0);
    out += level[kCrickets] * static_cast<float>(chirps);
  }
  return out;
}

void resetAmbience(State& s) {
  s.ambienceClock = 0.0;
  s.seaA = s.seaB = 0.0f;
  s.rainS = 0.0f;
  s.windY1 = s.windY2 = 0.0f;
  s.windCoef = 0.01f;
}

}  // namespace synth

void setMusic(bool on) { synth::shared().music.store(on); }

void ambience(float sea, float rain, float wind, float crickets) {
  synth::Shared& shared = synth::shared();
  shared.target[synth::kSea].store(unit(sea));
  shared.target[synth::kRain].store(unit(rain));
  shared.target[synth::kWind].store(unit(wind));
  shared.target[synth::kCrickets].store(unit(crickets));
}

}  // namespace sound
