// The sound synthesiser: no sound files, every effect, the music and the
// ambience are computed sample by sample. All state is process-wide; the main
// thread starts effects and sets levels, SDL's audio thread mixes.
#pragma once

#include <cstdio>

namespace sound {

// Types -----------------------------------------------------------------------
// The effect numbers callers pass to `play`; fixed, they are the recipes' index.
enum class Sfx : int {
  Tap = 0, Confirm, Pop, Bustle, Reward, Fail, Collect, ShipSent, Sow, Chop,
  Pick, Pluck, Timber, Crumble, Tick, Shot, PanelOpen, PanelClose, PanelSwitch, Build,
  Pave, Clear, Coins, Sparkle, Trumpet, Arrival, Splash, Chime, Notice, GoodNews,
  Birth, BadNews, FireAlarm, Thunder, Siren, Cluck, Moo, Baa, Buzz, Gulls,
  Birds, Owl, Anvil, Saw, Crackle, Spray, Repair,
};
inline constexpr int kSfxCount = 47;

// Commands --------------------------------------------------------------------
// Opens the float stereo device at 44.1 kHz; muted (ZTOSTREL_MUTE) opens none.
// Any failure logs one WARN line and leaves the game silent.
void init(bool muted);
void shutdown();                    // closes the device when one is open
void pause(bool paused);            // the game going to or coming back from the background
void setVolume(int percent);        // master volume = clamp(percent, 0, 100) / 100 * 0.9
void setMusic(bool on);             // notes already sounding ring out
// Starts one effect. Ignored at volume 0.01 or below, for numbers outside
// 0..46 and while there is no device (except during the self-check).
void play(int effect, float volume = 1.0f);
inline void play(Sfx effect, float volume = 1.0f) { play(static_cast<int>(effect), volume); }
// Tests hear which effects the game starts: the watch is called by every play
// that passes the volume and number checks, with a device or without. Null
// (the default) watches nothing.
using PlayWatch = void (*)(int effect, float volume);
void watchPlays(PlayWatch watch);
// The four ambience targets, each clamped to [0, 1]; the levels glide there.
void ambience(float sea, float rain, float wind, float crickets);
// Renders every effect and ambience offline, prints one "ok"/"BAD" line for
// each (51 in all) and returns the number of bad lines. Needs no device.
int selfCheck(std::FILE* out = stdout);

}  // namespace sound
