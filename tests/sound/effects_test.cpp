// The effects: when `play` refuses, how many voices each recipe takes, the
// pitch jitter, the random birds and crackle, and a full pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using SoundEffects = SynthTest;

// Equal temperament counted in semitones from 349.23 Hz: note(4) is about 440 Hz, and note(12)
// doubles the base to 698.46 Hz.
float note(int semitones) { return 349.23f * std::pow(2.0f, semitones / 12.0f); }

TEST_F(SoundEffects, PlayRefusesQuietUnknownAndDevicelessEffects) {
  playOffline(0, 0.01f);
  // 47 is the first index past the 47 entries of the voice table in the next test, and -1 lies
  // just below the first, so both ends of the range are tried.
  playOffline(47, 1.0f);
  playOffline(-1, 1.0f);
  playOffline(0, std::nanf(""));
  EXPECT_EQ(synth::activeVoices(), 0);
  sound::play(sound::Sfx::Tap, 1.0f);  // no device and not the self-check
  EXPECT_EQ(synth::activeVoices(), 0);
  EXPECT_EQ(synth::state().noise, synth::kNoiseSeed);  // not even the jitter was drawn

  playOffline(0, 5.0f);  // clamped to 1
  ASSERT_EQ(synth::activeVoices(), 1);
  EXPECT_FLOAT_EQ(synth::state().voices[0].vol, 0.18f);
  playOffline(0, 0.5f);
  // Nothing has been rendered in between, so the first voice still holds slot 0 and this play
  // lands in slot 1. The play volume scales the recipe's own: 0.18 * 0.5 = 0.09.
  EXPECT_FLOAT_EQ(synth::state().voices[1].vol, 0.09f);
  EXPECT_EQ(synth::state().effectVolume, 1.0f);  // music notes after it play at full volume
}

TEST_F(SoundEffects, EveryRecipeTakesItsNumberOfVoices) {
  // From the recipe table; 40 (birds) is random and checked on its own.
  const int voices[sound::kSfxCount] = {1, 2, 2, 6, 5, 1, 2, 2, 1, 2,  2, 1, 3, 4, 2, 3, 2, 2, 2, 2,
                                        6, 7, 5, 6, 5, 2, 4, 2, 2, 2,  3, 2, 10, 3, 8, 4, 2, 1, 2, 3,
                                        -1, 1, 4, 3, 10, 2, 5};
  for (int effect = 0; effect < sound::kSfxCount; ++effect) {
    if (effect == static_cast<int>(sound::Sfx::Birds)) continue;
    // Without the reset the voices of earlier effects would add to the count and soon fill the 40
    // slots.
    synth::reset();
    playOffline(effect);
    EXPECT_EQ(synth::activeVoices(), voices[effect]) << "effect " << effect;
  }
}

TEST_F(SoundEffects, RecipeVoicesKeepTableOrderAndShaping) {
  playOffline(sound::Sfx::Trumpet);
  const std::vector<synth::Voice> trumpet = activeList();
  ASSERT_EQ(trumpet.size(), 5u);
  const int semitones[] = {0, 0, 4, 7, 12};
  const float delays[] = {0, 0.102f, 0.204f, 0.34f, 0.476f};
  for (int i = 0; i < 5; ++i) {
    // The pitch goes through a power of two and gets a tolerance. Delays and shaping values are
    // compared exactly, so they must reach the voice unchanged.
    EXPECT_NEAR(trumpet[i].f0, note(semitones[i]), 0.01) << i;
    EXPECT_EQ(trumpet[i].delay, delays[i]);
    EXPECT_EQ(trumpet[i].wave, synth::kSaw);
    EXPECT_EQ(trumpet[i].attack, 0.015f);
    EXPECT_EQ(trumpet[i].decayPow, 0.7f);
    EXPECT_EQ(trumpet[i].filter, 0.55f);
  }
  EXPECT_EQ(trumpet[4].vibRate, 5.5f);
  EXPECT_EQ(trumpet[4].vibDepth, 0.008f);

  synth::reset();
  playOffline(sound::Sfx::Reward);
  const std::vector<synth::Voice> reward = activeList();
  const int chord[] = {12, 16, 19, 24, 28};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(reward[i].f0, note(chord[i]), 0.01) << i;
}

TEST_F(SoundEffects, JitterMovesOnlyMarkedFrequencies) {
  playOffline(sound::Sfx::PanelOpen);
  playOffline(sound::Sfx::PanelOpen);
  std::vector<synth::Voice> open = activeList();
  ASSERT_EQ(open.size(), 4u);
  // Each play adds two voices, so 1 and 3 are the same recipe row from two plays, each with its
  // own random factor.
  EXPECT_NE(open[1].f0, open[3].f0);  // the two sines differ
  // One factor scales start and end alike, so their ratio stays 1.5; a separate draw for each end
  // would break it.
  EXPECT_NEAR(open[1].f1 / open[1].f0, 1.5f, 1e-5);  // both ends moved together

  synth::reset();
  playOffline(sound::Sfx::Tap);
  playOffline(sound::Sfx::Tap);
  std::vector<synth::Voice> taps = activeList();
  EXPECT_EQ(taps[0].f0, 900.0f);
  EXPECT_EQ(taps[1].f0, 900.0f);

  // Build marks only its start: 130* -> 85.
  synth::reset();
  for (int i = 0; i < 20; ++i) playOffline(sound::Sfx::Build);
  for (const synth::Voice& voice : activeList()) {
    if (voice.wave == synth::kTriangle) {
      EXPECT_EQ(voice.f1, 85.0f);
      EXPECT_NE(voice.f0, 130.0f);
    }
  }
}

TEST_F(SoundEffects, JitterLiesInTheFourPercentBand) {
  float low = 2, high = 0;
  for (int i = 0; i < 2000; ++i) {
    synth::reset();
    // The multiplier is odd and i + 1 is never 0 here, so each round gets a different, nonzero
    // seed. Zero would be useless: a xorshift generator never leaves it.
    synth::state().noise = 0x9E3779B9u * (i + 1);
    playOffline(sound::Sfx::PanelSwitch);
    // Dividing by the unjittered 1250 Hz recovers the factor: 1200 Hz gives 0.96, 1300 Hz would
    // give 1.04.
    const float factor = synth::state().voices[0].f0 / 1250.0f;
    ASSERT_GE(factor, 0.96f - 1e-6f);
    ASSERT_LT(factor, 1.04f);
    low = std::min(low, factor);
    high = std::max(high, factor);
  }
  // Staying inside the band is not enough: the draws must also come within 0.002 of both ends, so
  // a jitter that is too narrow fails as well.
  EXPECT_LT(low, 0.962f);
  EXPECT_GT(high, 1.038f);
}

TEST_F(SoundEffects, BirdsSingFourToEightChirpsInTheirRanges) {
  int fewest = 99, most = 0;
  for (int round = 0; round < 300; ++round) {
    synth::reset();
    synth::state().noise = 2654435761u * (round + 1);
    playOffline(sound::Sfx::Birds);
    const std::vector<synth::Voice> chirps = activeList();
    const int count = static_cast<int>(chirps.size());
    ASSERT_GE(count, 4);
    ASSERT_LE(count, 8);
    fewest = std::min(fewest, count);
    most = std::max(most, count);
    for (int i = 0; i < count; ++i) {
      const synth::Voice& chirp = chirps[i];
      EXPECT_EQ(chirp.wave, synth::kSine);
      EXPECT_EQ(chirp.vol, 0.045f);
      EXPECT_GE(chirp.f0, 2000.0f);
      EXPECT_LT(chirp.f0, 3800.0f);
      // f1 is a rounded float, so the difference may fall a hair below 300; hence the slack.
      EXPECT_GE(chirp.f1 - chirp.f0, 300.0f - 0.01f);
      EXPECT_LT(chirp.f1 - chirp.f0, 1100.0f);
      EXPECT_GE(chirp.dur, 0.05f);
      EXPECT_LT(chirp.dur, 0.11f);
      if (i == 0) {
        EXPECT_EQ(chirp.delay, 0.0f);
      } else {
        // Delays count from the start of the effect and add up from chirp to chirp, so the gap is
        // the difference between neighbours.
        const float gap = chirp.delay - chirps[i - 1].delay;
        EXPECT_GE(gap, 0.07f - 1e-5f);
        EXPECT_LT(gap, 0.15f + 1e-5f);
      }
    }
  }
  EXPECT_EQ(fewest, 4);
  EXPECT_EQ(most, 8);
}

TEST_F(SoundEffects, SkippedChirpsStillDrawAndKeepTheirGaps) {
  const std::uint32_t seed = 777;
  synth::state().noise = seed;
  playOffline(sound::Sfx::Birds);
  const std::vector<synth::Voice> free = activeList();
  const std::uint32_t after = synth::state().noise;

  synth::reset();
  // One slot is left: the first chirp takes slot 39 and the others find no room.
  occupy(39);
  synth::state().noise = seed;
  playOffline(sound::Sfx::Birds);
  // Equal noise states show that the chirps without a slot used up as many draws as those that
  // sounded, so the random sequence after the effect doesn't depend on how full the pool was.
  EXPECT_EQ(synth::state().noise, after);
  const synth::Voice& only = synth::state().voices[39];
  EXPECT_EQ(only.f0, free[0].f0);
  EXPECT_EQ(only.dur, free[0].dur);
}

TEST_F(SoundEffects, CrackleIsABedAndNineCrackles) {
  for (int round = 0; round < 100; ++round) {
    synth::reset();
    synth::state().noise = 40503u * (round + 1);
    playOffline(sound::Sfx::Crackle);
    const std::vector<synth::Voice> voices = activeList();
    ASSERT_EQ(voices.size(), 10u);
    EXPECT_EQ(voices[0].dur, 1.3f);
    EXPECT_EQ(voices[0].filter, 0.18f);
    EXPECT_EQ(voices[0].attack, 0.25f);
    for (int i = 0; i < 9; ++i) {
      const synth::Voice& crack = voices[i + 1];
      EXPECT_EQ(crack.wave, synth::kNoise);
      // Crackles sit 0.13 s apart and each shifts by at most 0.06 s, so they keep their order. The
      // last starts before 1.15 s and lasts under 0.045 s, ending within the 1.3 s bed.
      EXPECT_GE(crack.delay, 0.05f + 0.13f * i - 0.06f - 1e-5f);
      EXPECT_LT(crack.delay, 0.05f + 0.13f * i + 0.06f);
      EXPECT_GE(crack.dur, 0.005f - 1e-6f);
      EXPECT_LT(crack.dur, 0.045f);
      EXPECT_GE(crack.vol, 0.04f - 1e-6f);
      EXPECT_LT(crack.vol, 0.16f);
    }
  }
}

TEST_F(SoundEffects, SirenKeepsEightVoicesBusyFor3Point22Seconds) {
  playOffline(sound::Sfx::Siren);
  // Notes still waiting for their delay hold a slot too, so all eight count from the moment of the
  // play.
  EXPECT_EQ(synth::activeVoices(), 8);
  renderRaw(static_cast<int>(3.21 * synth::kRate));
  EXPECT_EQ(synth::activeVoices(), 1);  // the last note, started at 2.8 s
  // 3.21 s plus 0.02 s passes the end at 3.22 s, which brackets the release of the last voice to
  // within 20 ms.
  renderRaw(static_cast<int>(0.02 * synth::kRate));
  EXPECT_EQ(synth::activeVoices(), 0);
}

TEST_F(SoundEffects, SirenInAFullPoolSoundsOnlyItsFirstFiveNotes) {
  // Five of the 40 slots stay free. Voices are added in time order, so the notes up to 1.6 s get
  // them and the last three are dropped; none of the occupied slots is taken over.
  occupy(35);
  playOffline(sound::Sfx::Siren);
  EXPECT_EQ(synth::activeVoices(), 40);
  const float delays[] = {0, 0.4f, 0.8f, 1.2f, 1.6f};
  const float pitches[] = {587, 440, 587, 440, 587};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(synth::state().voices[35 + i].delay, delays[i]);
    EXPECT_EQ(synth::state().voices[35 + i].f0, pitches[i]);
  }
}

}  // namespace
