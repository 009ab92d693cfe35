// The real audio device through SDL's dummy driver: opening, the callback
// consuming voices, pause and resume, shutdown; the muted start and a driver
// that cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using Clock = std::chrono::steady_clock;

// Waits up to `limit` seconds for the pool to empty; the seconds it took, or -1.
double waitForSilence(double limit) {
  const Clock::time_point start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < limit) {
    if (synth::activeVoices() == 0) return std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1.0;
}

int count(const std::string& text, const std::string& word) {
  int found = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
  return found;
}

class SoundDevice : public SynthTest {
 protected:
  void TearDown() override {
    sound::shutdown();
    SynthTest::TearDown();
  }
};

TEST_F(SoundDevice, DummyDriverMixesEffectsInItsCallback) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  sound::setMusic(false);  // the tune would keep the pool busy
  testing::internal::CaptureStdout();
  sound::init(false);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(synth::shared().device.load(), 0) << log;
  EXPECT_EQ(count(log, "[INFO] sound: dummy, 44100 Hz"), 1) << log;

  sound::play(sound::Sfx::Chime);  // 0.9 s
  EXPECT_GT(synth::activeVoices(), 0);
  EXPECT_GE(waitForSilence(5.0), 0.0) << "the callback never consumed the effect";

  // Paused, nothing is mixed; resumed, the effect plays out.
  sound::pause(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sound::play(sound::Sfx::Tap);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(synth::activeVoices(), 1);
  sound::pause(false);
  EXPECT_GE(waitForSilence(5.0), 0.0);

  sound::shutdown();
  EXPECT_EQ(synth::shared().device.load(), 0);
  sound::play(sound::Sfx::Tap);
  EXPECT_EQ(synth::activeVoices(), 0);
  sound::shutdown();  // a second time does nothing
  sound::pause(true);

  // The device opens again after a shutdown.
  testing::internal::CaptureStdout();
  sound::init(false);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(synth::shared().device.load(), 0);
}

TEST_F(SoundDevice, MutedStartOpensNothingAndKeepsSettings) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::internal::CaptureStdout();
  sound::init(true);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(log, "[INFO] sound: muted (ZTOSTREL_MUTE) - no audio device opened"), 1) << log;
  EXPECT_EQ(synth::shared().device.load(), 0);
  sound::play(sound::Sfx::Reward);
  EXPECT_EQ(synth::activeVoices(), 0);
  sound::pause(true);
  sound::setVolume(40);
  sound::setMusic(false);
  EXPECT_FLOAT_EQ(synth::shared().master.load(), 0.36f);
  EXPECT_FALSE(synth::shared().music.load());
}

TEST_F(SoundDevice, DriverThatCannotOpenGivesOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStdout();
  sound::init(false);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(log, "[WARN] sound: "), 1) << log;
  EXPECT_EQ(count(log, "\n"), 1) << log;
  EXPECT_EQ(synth::shared().device.load(), 0);
  sound::play(sound::Sfx::Tap);
  EXPECT_EQ(synth::activeVoices(), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
