// The self-check: every effect and layer passes on this build, its 51 lines
// keep their format, and its verdicts sit exactly on the level bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using SoundSelfCheck = SynthTest;

std::vector<std::string> runSelfCheck(int* bad) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  *bad = sound::selfCheck(out);
  std::fclose(out);
  std::vector<std::string> lines;
  std::istringstream stream(std::string(buffer, size));
  std::free(buffer);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST_F(SoundSelfCheck, SelfCheckPassesEveryEffectAndLayer) {
  // Someone left ambience playing and the pool busy: the check must not care.
  sound::ambience(1, 1, 1, 1);
  occupy(40);
  int bad = -1;
  const std::vector<std::string> lines = runSelfCheck(&bad);
  ASSERT_EQ(lines.size(), 51u);
  const std::regex effect(R"((ok |BAD) sfx ([ \d]\d)  ([ \d]\d\.\d\d) s  peak (\d\.\d{3})  rms (\d\.\d{4}))");
  const std::regex layer(R"((ok |BAD) amb (sea     |rain    |wind    |crickets) peak (\d\.\d{3})  rms (\d\.\d{4}))");
  const char* names[] = {"sea     ", "rain    ", "wind    ", "crickets"};
  for (int i = 0; i < 51; ++i) {
    std::smatch match;
    if (i < 47) {
      ASSERT_TRUE(std::regex_match(lines[i], match, effect)) << lines[i];
      EXPECT_EQ(std::stoi(match[2]), i);
    } else {
      ASSERT_TRUE(std::regex_match(lines[i], match, layer)) << lines[i];
      EXPECT_EQ(match[2].str(), names[i - 47]);
    }
    EXPECT_EQ(match[1].str(), "ok ") << lines[i];
  }
  EXPECT_EQ(bad, 0);
  // Golden lengths: the last loud sample of effects without random timing.
  EXPECT_NE(lines[0].find(" 0.05 s"), std::string::npos) << lines[0];   // Tap, 0.05 s
  EXPECT_NE(lines[34].find(" 3.22 s"), std::string::npos) << lines[34];  // Siren: 2.8 + 0.42 s

  // Afterwards: no device means no sound again, and the layers are at rest.
  EXPECT_FALSE(synth::shared().offline.load());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(synth::shared().target[i].load(), 0.0f);
    EXPECT_EQ(synth::shared().level[i].load(), 0.0f);
  }
  EXPECT_EQ(synth::activeVoices(), 0);
  sound::play(sound::Sfx::Tap);
  EXPECT_EQ(synth::activeVoices(), 0);
}

TEST(SoundSelfCheckVerdict, EffectBoundsAreExclusive) {
  const double nan = std::nan("");
  const struct {
    double peak, rms;
    bool finite, stuck, ok;
  } cases[] = {
      {0.5, 0.05, true, false, true},
      {0.02, 0.05, true, false, false},     // too quiet a peak
      {0.0201, 0.05, true, false, true},
      {1.0, 0.05, true, false, false},      // clipping
      {0.999, 0.05, true, false, true},
      {0.5, 0.008, true, false, false},     // too little energy
      {0.5, 0.0081, true, false, true},
      {0.5, 0.14, true, false, false},      // too loud for too long
      {0.5, nan, true, false, false},
      {nan, 0.05, true, false, false},
      {0.5, 0.05, false, false, false},     // a NaN or infinity sample
      {0.5, 0.05, true, true, false},       // still sounding after 6 s
  };
  for (const auto& c : cases)
    EXPECT_EQ(synth::effectLevelsOk(c.peak, c.rms, c.finite, c.stuck), c.ok) << c.peak << " " << c.rms;
}

TEST(SoundSelfCheckVerdict, AmbienceBounds) {
  EXPECT_TRUE(synth::ambienceLevelsOk(0.3, 0.01, true));
  EXPECT_FALSE(synth::ambienceLevelsOk(0.3, 0.003, true));
  EXPECT_FALSE(synth::ambienceLevelsOk(0.6, 0.01, true));
  EXPECT_FALSE(synth::ambienceLevelsOk(0.3, std::nan(""), true));
  EXPECT_FALSE(synth::ambienceLevelsOk(0.3, INFINITY, true));
  EXPECT_FALSE(synth::ambienceLevelsOk(0.3, 0.01, false));
}

}  // namespace
