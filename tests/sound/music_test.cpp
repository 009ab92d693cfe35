// The tune: 64 steps of 0.3125 s, the melody and the twice-struck bass, the
// clock that stops while the music is off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using SoundMusic = SynthTest;

struct Start {
  int sample;
  float frequency;
  int wave;
  float dur, vol;
};

float note(int semitones) { return 349.23f * std::pow(2.0f, semitones / 12.0f); }

// Runs `samples` samples with the music on or off and lists the notes started,
// with the sample that started them counted from `first`.
std::vector<Start> run(int samples, bool music, int first = 0) {
  std::vector<Start> starts;
  std::lock_guard<std::mutex> guard(synth::lock());
  synth::State& s = synth::state();
  for (int i = 0; i < samples; ++i) {
    synth::sample(s, music);
    for (const synth::Voice& voice : s.voices)
      if (voice.active && voice.t == 0.0f) starts.push_back({first + i, voice.f0, voice.wave, voice.dur, voice.vol});
  }
  return starts;
}

int seconds(double t) { return static_cast<int>(t * synth::kRate); }

TEST_F(SoundMusic, FirstNoteIsStepTwoAndStepZeroWaitsForTheLoop) {
  const std::vector<Start> loop = run(seconds(20.1), true);
  ASSERT_FALSE(loop.empty());
  EXPECT_NEAR(loop[0].sample, seconds(0.625), 1);
  EXPECT_NEAR(loop[0].frequency, 523.25f, 0.01);
  EXPECT_EQ(loop[0].wave, synth::kSine);
  EXPECT_EQ(loop[0].dur, 0.9f);
  EXPECT_EQ(loop[0].vol, 0.05f);
  // Step 0 (semitone 4, 440 Hz, with the first bass strike) is passed over at
  // clock 0 and first sounds when the loop comes round.
  int atLoop = 0;
  for (const Start& start : loop) {
    if (std::abs(start.sample - seconds(20.0)) <= 1) {
      ++atLoop;
      if (atLoop == 1) {
        EXPECT_NEAR(start.frequency, 440.0f, 0.01);
      }
    }
  }
  EXPECT_EQ(atLoop, 3);
}

TEST_F(SoundMusic, StepSixteenStrikesMelodyAndBass) {
  const std::vector<Start> starts = run(seconds(5.01), true);
  std::vector<Start> atFive;
  for (const Start& start : starts)
    if (std::abs(start.sample - seconds(5.0)) <= 1) atFive.push_back(start);
  ASSERT_EQ(atFive.size(), 3u);
  EXPECT_NEAR(atFive[0].frequency, 391.99f, 0.01);  // melody, semitone 2
  EXPECT_EQ(atFive[0].wave, synth::kSine);
  EXPECT_NEAR(atFive[1].frequency, 196.0f, 0.01);   // bass -10, triangle, 1.6 s
  EXPECT_EQ(atFive[1].wave, synth::kTriangle);
  EXPECT_EQ(atFive[1].dur, 1.6f);
  EXPECT_EQ(atFive[1].vol, 0.05f);
  EXPECT_NEAR(atFive[2].frequency, 293.67f, 0.01);  // its fifth, sine, 1.2 s
  EXPECT_EQ(atFive[2].wave, synth::kSine);
  EXPECT_EQ(atFive[2].dur, 1.2f);
  EXPECT_EQ(atFive[2].vol, 0.025f);
}

TEST_F(SoundMusic, OneLoopHoldsThirtyNineNotesAndSixteenBassStrikes) {
  run(seconds(19.9), true);
  const std::vector<Start> loop = run(seconds(20.0), true, seconds(19.9));  // 19.9 s .. 39.9 s: every step once
  int melody = 0, bass = 0, fifths = 0;
  for (const Start& start : loop) {
    if (start.wave == synth::kTriangle) {
      ++bass;
    } else if (start.dur == 1.2f) {
      ++fifths;
    } else {
      ++melody;
    }
  }
  EXPECT_EQ(melody, 39);
  EXPECT_EQ(bass, 16);
  EXPECT_EQ(fifths, 16);
  // Every note starts on a step boundary.
  for (const Start& start : loop) {
    const double stepPosition = std::fmod(start.sample / 44100.0, 0.3125);
    EXPECT_TRUE(stepPosition < 0.0001 || stepPosition > 0.3124) << start.sample;
  }
}

TEST_F(SoundMusic, MusicOffStopsTheClockAndLetsNotesRingOut) {
  run(seconds(10.1), true);
  const int sounding = synth::activeVoices();
  EXPECT_GT(sounding, 0);
  const double clock = synth::state().musicClock;
  EXPECT_TRUE(run(seconds(0.5), false).empty());
  EXPECT_EQ(synth::state().musicClock, clock);
  EXPECT_LT(synth::activeVoices(), sounding + 1);
  run(seconds(39.4), false);  // silence until 50 s
  EXPECT_EQ(synth::activeVoices(), 0);
  // Back on at 50 s with the clock at 10.1 s: step 33 rests, step 34 plays semitone 12.
  const std::vector<Start> resumed = run(seconds(0.6), true, seconds(50.0));
  ASSERT_FALSE(resumed.empty());
  EXPECT_NEAR(resumed[0].sample, seconds(50.0 + 10.625 - 10.1), 2);
  EXPECT_NEAR(resumed[0].frequency, note(12), 0.01);
}

TEST_F(SoundMusic, MusicNotesIgnoreTheEffectVolume) {
  playOffline(sound::Sfx::Tap, 0.3f);
  EXPECT_FLOAT_EQ(synth::state().voices[0].vol, 0.054f);
  const std::vector<Start> starts = run(seconds(0.7), true);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.back().vol, 0.05f);
}

}  // namespace
