// Start-up and loop decisions that need no window.
#include "game/shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/shell/app.h"

namespace game {

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

CommandLine readCommandLine(int argc, char** argv) {
  // Two passes, not one: the whole line is searched for help first, so "--soundcheck -h" still
  // gives Help. Other arguments are ignored.
  for (int i = 1; i < argc; ++i)
    if (argv[i] && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) return CommandLine::Help;
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--soundcheck") == 0) return CommandLine::SoundCheck;
  return CommandLine::Run;
}

std::string helpText() {
  char first[160];
  std::snprintf(first, sizeof first, "%s %s (build %d)", kDisplayName, kVersion, kBuildNumber);
  std::string out = std::string(first) + "\n\n";
  out += "  --soundcheck              compute every sound effect without a device, check level and length, exit 0/1\n\n";
  out += "Test switches (environment):\n";
  out += switchHelpLines();
  out += "\n";
  return out;
}

WindowPlace windowPlace(const Bounds& d, const core::Settings& s, const char* sizeSwitch) {
  WindowPlace place;
  if (sizeSwitch && *sizeSwitch) {
    int w = 0, h = 0;
    if (std::sscanf(sizeSwitch, "%dx%d", &w, &h) >= 1 && w >= 1) {
      place.w = w;
      place.h = h;
      place.x = place.y = kCentred;
      place.sizeSwitch = true;
      return place;
    }
  }
  // Without a usable display size the default 1280x720 stays and SDL centres it.
  if (d.w < 1) {
    place.x = place.y = kCentred;
    return place;
  }
  if (s.windowW >= 1 && s.windowH >= 1) {
    place.w = s.windowW;
    place.h = s.windowH;
  } else {
    place.w = int(0.8 * d.w);
    // The product is taken in 64 bits before dividing. A 1920 wide display gives w = 1536 and h =
    // 1536 * 953 / 1609 = 909.
    place.h = int(static_cast<long long>(place.w) * 953 / 1609);
  }
  place.w = std::min(place.w, d.w - 20);
  place.h = std::min(place.h, d.h - 80);
  if (s.positionValid == 1) {
    // The stored corner is pulled back inside the display, at least 30 px below its top. With
    // 1920x1080 at 0,0 and a 1536x909 window, x stays within 0..384 and y within 30..171.
    int xHigh = std::max(d.x, d.x + d.w - place.w), yLow = d.y + 30;
    int yHigh = std::max(yLow, d.y + d.h - place.h);
    place.x = s.windowX < d.x ? d.x : std::min(s.windowX, xHigh);
    place.y = s.windowY < yLow ? yLow : std::min(s.windowY, yHigh);
  } else {
    place.x = d.x + (d.w - place.w) / 2;
    place.y = d.y + std::max(30, (d.h - place.h) / 2);
  }
  return place;
}

LoopLimits loopLimits() {
  LoopLimits limits;
  const char* frames = std::getenv("ZTOSTREL_LC_FRAMES");
  limits.lcByList = envSet("ZTOSTREL_LC_PANELS") || (frames && std::atoi(frames) > 0);
  // A sweep over panels, frames or languages must reach its end, so the time limit is ignored
  // then.
  if (envSet("ZTOSTREL_QUIT_AFTER") && !limits.lcByList && !envSet("ZTOSTREL_LC_LANGS"))
    limits.quitAfter = std::atof(std::getenv("ZTOSTREL_QUIT_AFTER"));
  if (envSet("ZTOSTREL_SHOT_AT")) limits.shotAt = std::atof(std::getenv("ZTOSTREL_SHOT_AT"));
  return limits;
}

// Null, text without a number and negative values all give 0.
double timeScaleFrom(const char* value) { return std::max(std::atof(value ? value : "0"), 0.0); }

bool autosaveDue(double sinceLastSave, bool saveSoon) {
  // Both limits are exclusive: a change 1 s after a save waits until more than 2 s have passed,
  // and without a change the save comes after 20 s.
  return (sinceLastSave > 2 && saveSoon) || sinceLastSave > 20;
}

}  // namespace game
