// The SDL audio device: one float stereo stream at 44.1 kHz whose callback
// runs the synthesiser. Without a device (muted, or none could be opened) the
// game runs silent and the setters still keep their values.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "sound/sound.h"
#include "sound/synth.h"

namespace sound {

namespace {

// SDL's audio thread: n bytes are n / 8 frames of two 32-bit floats.
void callback(void*, Uint8* stream, int bytes) {
  synth::mix(reinterpret_cast<float*>(stream), bytes / 8);
}

std::string sdlError() {
  const char* error = SDL_GetError();
  return error ? error : "";
}

}  // namespace

void init(bool muted) {
  if (muted) {
    logline("INFO", "sound: muted (ZTOSTREL_MUTE) - no audio device opened");
    return;
  }
  synth::Shared& shared = synth::shared();
  if (shared.device.load() != 0) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logline("WARN", "sound: " + sdlError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = synth::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  SDL_AudioSpec have{};
  // No format changes allowed: SDL converts whatever the hardware wants, so
  // the callback always sees exactly this layout.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    logline("WARN", "sound: no device: " + sdlError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  shared.device.store(static_cast<int>(device));
  const char* driver = SDL_GetCurrentAudioDriver();
  logline("INFO", std::string("sound: ") + (driver ? driver : "") + ", " + std::to_string(have.freq) + " Hz");
  SDL_PauseAudioDevice(device, 0);
}

void shutdown() {
  synth::Shared& shared = synth::shared();
  const int device = shared.device.exchange(0);
  if (device == 0) return;
  // Waits for a running callback to finish, so nothing mixes after this.
  SDL_CloseAudioDevice(static_cast<SDL_AudioDeviceID>(device));
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void pause(bool paused) {
  const int device = synth::shared().device.load();
  if (device != 0) SDL_PauseAudioDevice(static_cast<SDL_AudioDeviceID>(device), paused ? 1 : 0);
}

void setVolume(int percent) {
  synth::shared().master.store(static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f * 0.9f);
}

}  // namespace sound
