// The synthesiser's engine, shared by the device, the effects, the music, the
// ambience and the self-check: the pool of 40 voices, the noise generator and
// the per-sample function. Everything in `State` is touched only under
// `lock()` (the audio callback holds it for a whole buffer); the values in
// `Shared` are atomics the main thread writes without it.
//
//   types      Wave, Voice, State, Shared
//   queries    activeVoices, effectLevelsOk, ambienceLevelsOk, softSquare
//   commands   noise, addVoice, voiceSample, sample, render, mix, allocate,
//              musicStep, ambienceSample, resetAmbience, reset
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace sound::synth {

// Types -----------------------------------------------------------------------
inline constexpr int kRate = 44100;
inline constexpr float kDt = 1.0f / kRate;
inline constexpr int kVoiceCount = 40;
inline constexpr std::uint32_t kNoiseSeed = 305419896;

enum Wave : int { kSine = 0, kTriangle = 1, kSoftSquare = 2, kNoise = 3, kSaw = 4, kPulse = 5 };
enum Layer : int { kSea = 0, kRain = 1, kWind = 2, kCrickets = 3 };  // ambience order

// One voice of the pool, as it is created at program start (an idle 440 Hz sine).
struct Voice {
  float f0 = 440.0f;        // start frequency, Hz
  float f1 = 440.0f;        // end frequency, Hz
  float t = 0.0f;           // seconds played
  float dur = 0.1f;         // length, seconds
  float vol = 0.3f;
  int wave = kSine;         // any number outside 0..5 sounds as noise
  float phase = 0.0f;       // 0..1
  float delay = 0.0f;       // seconds to wait before sounding
  bool active = false;
  float attack = 0.005f;    // seconds, never shorter than 1 ms in effect
  float decayPow = 1.6f;    // exponent of the decay to 0 at the end
  float filter = 0.0f;      // two-stage low-pass amount, 0 = off
  float lp1 = 0.0f, lp2 = 0.0f;
  float vibRate = 0.0f;     // Hz, 0 = off
  float vibDepth = 0.0f;    // relative
  float bump = 0.0f;        // relative pitch bump over the voice's length, 0 = off
  // The delay in whole samples, counted down exactly: a float of seconds
  // losing dt 44100 times a second drifts by milliseconds within a few seconds.
  int wait = 0;
};

struct State {
  std::array<Voice, kVoiceCount> voices{};
  std::uint32_t noise = kNoiseSeed;
  float effectVolume = 1.0f;   // the volume of the `play` in progress, else 1
  double musicClock = 0.0;     // seconds, advanced only while music is on
  int musicStep = 0;           // the step of the previous music sample
  double ambienceClock = 0.0;  // seconds, advanced every sample
  float seaA = 0.0f, seaB = 0.0f;
  float rainS = 0.0f;
  float windY1 = 0.0f, windY2 = 0.0f, windCoef = 0.01f;
};

struct Shared {
  std::atomic<int> device{0};          // SDL audio device id, 0 = none
  std::atomic<float> master{0.7f};     // master volume after the percent mapping
  std::atomic<bool> music{true};
  std::atomic<bool> offline{false};    // set while the self-check renders without a device
  std::atomic<float> target[4]{};      // ambience targets, sea, rain, wind, crickets
  std::atomic<float> level[4]{};       // smoothed levels gliding towards them
};

State& state();
Shared& shared();
std::mutex& lock();

// Queries ---------------------------------------------------------------------
int activeVoices();                    // takes the lock
// The self-check's verdicts on one measured effect or ambience layer.
bool effectLevelsOk(double peak, double rms, bool finite, bool stuck);
bool ambienceLevelsOk(double peak, double rms, bool finite);
float softSquare(float x);             // 0.7 tanh(3 x) through one exponential, within 1e-7 of the library's

// Commands (State ones need the lock held) -------------------------------------
float noise(State& s);                 // one xorshift step, value in [-1, 1)
// Takes the first inactive voice with the defaults and the current effect
// volume factor; nullptr (request dropped) when all 40 are busy.
Voice* addVoice(State& s, float f0, float f1, float dur, float vol, int wave, float delay);
float voiceSample(State& s, Voice& voice);  // one step of one active voice
float sample(State& s, bool music);    // the next mono sample of everything, unclipped
void render(float* out, int frames, bool music);  // takes the lock; raw mono samples
// The audio callback's work: frames of tanh(1.2 x) times master volume, left = right.
void mix(float* stereo, int frames);
// `play` without the lock and the device check: jitter, the recipe's voices.
void allocate(State& s, int effect, float volume);
void musicStep(State& s);              // music.cpp: the scheduler's share of one sample
float ambienceSample(State& s);        // music.cpp: the four generators' share of one sample
void resetAmbience(State& s);          // clock and filter states back to their start
void reset();                          // everything back to program start (tests, benchmarks)

}  // namespace sound::synth
