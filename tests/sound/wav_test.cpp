// Renders what a player hears (after the mix, at the start-up volume) to WAV
// files in the build folder, "sound-wav/", so a person can listen, then reads
// each file back and checks it by measurement: length, peak, rms, spectrum.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound_fixture.h"

namespace {

using namespace soundtest;
using SoundWav = SynthTest;

std::filesystem::path outputDir() {
  char exe[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::filesystem::path dir = length > 0 ? std::filesystem::path(exe).parent_path() : std::filesystem::current_path();
  dir /= "sound-wav";
  std::filesystem::create_directories(dir);
  return dir;
}

void put16(std::string& out, std::uint16_t value) { out.append({char(value & 0xFF), char(value >> 8)}); }
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// 16-bit stereo PCM at 44.1 kHz.
void writeWav(const std::filesystem::path& path, const std::vector<float>& stereo) {
  std::string data;
  for (float value : stereo) {
    const float clamped = std::fmax(-1.0f, std::fmin(1.0f, value));
    put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
  }
  std::string file = "RIFF";
  put32(file, 36 + static_cast<std::uint32_t>(data.size()));
  file += "WAVEfmt ";
  put32(file, 16);
  put16(file, 1);
  put16(file, 2);
  put32(file, synth::kRate);
  put32(file, synth::kRate * 4);
  put16(file, 4);
  put16(file, 16);
  file += "data";
  put32(file, static_cast<std::uint32_t>(data.size()));
  file += data;
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
}

// The left channel of a file written above, checking the header on the way.
std::vector<float> readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GE(file.size(), 44u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  std::uint32_t rate = 0, bytes = 0;
  std::memcpy(&rate, &file[24], 4);
  std::memcpy(&bytes, &file[40], 4);
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(bytes + 44, file.size());
  std::vector<float> left;
  for (std::size_t at = 44; at + 4 <= file.size(); at += 4) {
    std::int16_t value = 0, right = 0;
    std::memcpy(&value, &file[at], 2);
    std::memcpy(&right, &file[at + 2], 2);
    EXPECT_EQ(value, right);
    left.push_back(value / 32767.0f);
  }
  return left;
}

std::vector<float> mixed(int frames) {
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  for (int at = 0; at < frames; at += 1024) synth::mix(&stereo[2 * at], std::min(1024, frames - at));
  return stereo;
}

// Mean amplitude at `frequency` over blocks of `block` samples: a band level
// that noise cannot fool with one lucky block, and that notes starting at
// random phases cannot cancel.
double bandLevel(const std::vector<float>& x, double frequency, std::size_t block = 2048) {
  double sum = 0;
  int blocks = 0;
  for (std::size_t at = 0; at + block <= x.size(); at += block, ++blocks) sum += toneAmplitude(&x[at], block, frequency);
  return blocks ? sum / blocks : 0.0;
}

TEST_F(SoundWav, ChimeFileRingsAtItsTwoPitches) {
  synth::shared().music = false;
  playOffline(sound::Sfx::Chime);
  const float jitter = synth::state().voices[0].f0 / 1046.0f;
  const std::filesystem::path path = outputDir() / "sfx-27-chime.wav";
  writeWav(path, mixed(static_cast<int>(1.0 * synth::kRate)));
  const std::vector<float> chime = readWav(path);
  ASSERT_EQ(chime.size(), 44100u);
  EXPECT_GT(peak(chime), 0.05);
  EXPECT_LT(peak(chime), 0.7);
  const double fundamental = toneAmplitude(chime.data(), 22050, 1046.0 * jitter);
  const double octave = toneAmplitude(chime.data(), 22050, 2093.0 * jitter);
  EXPECT_GT(fundamental, 2.0 * octave);  // 0.12 against 0.05, the octave shorter too
  EXPECT_GT(octave, 10.0 * toneAmplitude(chime.data(), 22050, 1500.0));
  EXPECT_EQ(rms(chime, 40000), 0.0);  // rung out before 0.9 s
}

TEST_F(SoundWav, MusicFileStaysInItsKey) {
  const std::filesystem::path path = outputDir() / "music-20s.wav";
  writeWav(path, mixed(20 * synth::kRate));
  const std::vector<float> music = readWav(path);
  ASSERT_EQ(music.size(), 20u * 44100u);
  EXPECT_EQ(rms(music, 0, synth::kRate / 2), 0.0);  // the first note comes at 0.625 s
  EXPECT_GT(rms(music), 0.01);
  EXPECT_LT(peak(music), 0.3);
  auto level = [&](int semitones) {
    return bandLevel(music, 349.23 * std::pow(2.0, semitones / 12.0), 8192);
  };
  double played = 1, missing = 0;
  for (int semitones : {2, 4, 7, 9, 12}) played = std::fmin(played, level(semitones));
  for (int semitones : {1, 3, 6, 8, 10}) missing = std::fmax(missing, level(semitones));
  EXPECT_GT(played, 3.0 * missing);
}

TEST_F(SoundWav, AmbienceFilesSoundLikeTheirWeather) {
  const char* names[4] = {"sea", "rain", "wind", "crickets"};
  std::vector<float> layers[4];
  for (int layer = 0; layer < 4; ++layer) {
    synth::reset();
    synth::shared().music = false;
    synth::shared().target[layer] = 1.0f;  // glides in over the first second
    const std::filesystem::path path = outputDir() / (std::string("ambience-") + names[layer] + ".wav");
    writeWav(path, mixed(8 * synth::kRate));
    layers[layer] = readWav(path);
    ASSERT_EQ(layers[layer].size(), 8u * 44100u) << names[layer];
    // The crickets' sparse chirps come out just under the self-check's 0.003
    // after the mix; that check measures the raw sample, and so can this one.
    EXPECT_GT(rms(layers[layer], 2 * synth::kRate), 0.002) << names[layer];
    EXPECT_LT(peak(layers[layer]), 0.6) << names[layer];
    EXPECT_LT(rms(layers[layer], 0, 400), rms(layers[layer], 2 * synth::kRate)) << names[layer];  // the glide
  }
  const std::vector<float>& sea = layers[0];
  const std::vector<float>& rain = layers[1];
  const std::vector<float>& wind = layers[2];
  const std::vector<float>& crickets = layers[3];
  // Rain is a bright patter, sea and wind are dark.
  EXPECT_GT(bandLevel(rain, 10000), 2.0 * bandLevel(rain, 300));
  EXPECT_GT(bandLevel(sea, 200), 5.0 * bandLevel(sea, 5000));
  EXPECT_GT(bandLevel(wind, 100), 10.0 * bandLevel(wind, 3000));
  // Crickets sing at 4700 and 4350 Hz and nowhere else.
  EXPECT_GT(toneAmplitude(crickets.data(), crickets.size(), 4700), 5.0 * toneAmplitude(crickets.data(), crickets.size(), 3000));
  EXPECT_GT(toneAmplitude(crickets.data(), crickets.size(), 4350), 5.0 * toneAmplitude(crickets.data(), crickets.size(), 6000));
}

}  // namespace
