// The self-check: every effect and every ambience layer rendered offline and
// measured. Levels are taken on the raw synthesiser sample, before the tanh
// mix and the master volume, so the verdict does not depend on the player's
// volume and the clip bound (peak below 1) still means something; after the
// mix no sample could ever reach 1.
#include <cmath>
#include <cstdio>

#include "sound/sound.h"
#include "sound/synth.h"

namespace sound {

namespace {

constexpr int kEffectLimit = 6 * synth::kRate;    // a longer effect counts as stuck
constexpr int kAmbienceSamples = 8 * synth::kRate;
constexpr std::uint32_t kAmbienceSeed = 625341585;
const char* const kLayerNames[4] = {"sea", "rain", "wind", "crickets"};

struct Measure {
  double peak = 0.0;
  double squares = 0.0;
  int count = 0;
  int lastLoud = 0;
  bool finite = true;

  void add(float value) {
    if (!std::isfinite(value)) finite = false;
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude > peak) peak = magnitude;
    squares += static_cast<double>(value) * value;
    if (magnitude > 0.0001) lastLoud = count;
    ++count;
  }
  double rms() const { return std::sqrt(squares / (count > 0 ? count : 1)); }
};

bool anyActive(const synth::State& s) {
  for (const synth::Voice& voice : s.voices)
    if (voice.active) return true;
  return false;
}

void silence(synth::State& s) {
  for (synth::Voice& voice : s.voices) voice.active = false;
}

void setLevels(int only) {
  synth::Shared& shared = synth::shared();
  for (int i = 0; i < 4; ++i) {
    shared.target[i].store(i == only ? 1.0f : 0.0f);
    shared.level[i].store(i == only ? 1.0f : 0.0f);
  }
}

}  // namespace

namespace synth {

bool effectLevelsOk(double peak, double rms, bool finite, bool stuck) {
  // Written so that a NaN peak or rms fails every comparison and so the check.
  return finite && !stuck && peak > 0.02 && peak < 1.0 && rms > 0.008 && rms < 0.14;
}

bool ambienceLevelsOk(double peak, double rms, bool finite) {
  return finite && rms > 0.003 && std::isfinite(rms) && peak < 0.6;
}

}  // namespace synth

int selfCheck(std::FILE* out) {
  synth::Shared& shared = synth::shared();
  shared.offline.store(true);
  // Meant for a program without a device; the lock only keeps a running
  // callback (should there be one) from touching the pool meanwhile.
  std::lock_guard<std::mutex> guard(synth::lock());
  synth::State& s = synth::state();
  int bad = 0;
  for (int effect = 0; effect < kSfxCount; ++effect) {
    silence(s);
    setLevels(-1);
    synth::allocate(s, effect, 1.0f);
    Measure measure;
    while (measure.count < kEffectLimit && anyActive(s)) measure.add(synth::sample(s, false));
    const double rms = measure.rms();
    const bool ok = synth::effectLevelsOk(measure.peak, rms, measure.finite, anyActive(s));
    if (!ok) ++bad;
    std::fprintf(out, "%-3s sfx %2d  %5.2f s  peak %.3f  rms %.4f\n", ok ? "ok" : "BAD", effect,
                 measure.lastLoud / static_cast<double>(synth::kRate), measure.peak, rms);
  }
  for (int layer = 0; layer < 4; ++layer) {
    silence(s);
    setLevels(layer);
    synth::resetAmbience(s);
    s.noise = kAmbienceSeed;
    Measure measure;
    for (int i = 0; i < kAmbienceSamples; ++i) measure.add(synth::sample(s, false));
    const double rms = measure.rms();
    const bool ok = synth::ambienceLevelsOk(measure.peak, rms, measure.finite);
    if (!ok) ++bad;
    std::fprintf(out, "%-3s amb %-8s peak %.3f  rms %.4f\n", ok ? "ok" : "BAD", kLayerNames[layer], measure.peak,
                 rms);
  }
  setLevels(-1);
  shared.offline.store(false);
  std::fflush(out);
  return bad;
}

}  // namespace sound
