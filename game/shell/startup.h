// The decisions of start-up and the main loop that need no window: the
// command line, the help text, where the window goes, the run limits of the
// test switches and the autosave rule. main.cpp carries them out.
#pragma once
#include <string>

#include "core/save/settings.h"
#include "game/shell/switches.h"

namespace game {

// Types -----------------------------------------------------------------------
enum class CommandLine { Run, Help, SoundCheck };

struct Bounds {
  int x = 0, y = 0, w = 0, h = 0;
};

// The window asked for at start-up. A centred axis holds SDL's centring marker.
struct WindowPlace {
  int x = 0, y = 0, w = 1280, h = 720;
  bool sizeSwitch = false;  // ZTOSTREL_SIZE chose the size: no minimum, no maximising, nothing stored
};

// Limits the loop reads (seconds of run time; 0 = none).
struct LoopLimits {
  bool lcByList = false;  // a layout-check run that sweeps a list of panels or frames
  double quitAfter = 0;
  double shotAt = 3;
};

inline constexpr int kCentred = 0x2FFF0000;  // SDL_WINDOWPOS_CENTERED, 805240832

// Queries ---------------------------------------------------------------------
bool envSet(const char* name);                      // set and not empty
CommandLine readCommandLine(int argc, char** argv); // "-h"/"--help" wins over "--soundcheck"
std::string helpText();                             // the whole "--help" output
// sizeSwitch is the value of ZTOSTREL_SIZE (may be null).
WindowPlace windowPlace(const Bounds& display, const core::Settings& settings, const char* sizeSwitch);
LoopLimits loopLimits();                            // from the environment
double timeScaleFrom(const char* value);            // max(atof, 0)
// Whether the loop saves now: a change waited more than 2 s, or 20 s passed.
bool autosaveDue(double sinceLastSave, bool saveSoon);

}  // namespace game
