// Start-up and loop decisions that need no window.
#include "game/shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/shell/app.h"

namespace game {

namespace {

// The help's switch lines: name, example, text (texts start in one column).
struct HelpRow {
  const char* name;
  const char* example;
  const char* text;
};

const HelpRow kHelpRows[] = {
    {"ZTOSTREL_SIZE", "1280x720", "window size for this run, not saved"},
    {"ZTOSTREL_SHOT", "f.bmp", "save the frame after ZTOSTREL_SHOT_AT seconds (default 3) and quit"},
    {"ZTOSTREL_PANEL", "build",
     "open a panel: build building field orders ship storage villagers settings\n"
     "\tnature (stone info), repair (fire-damaged house), ruin (burnt house in the world)\n"
     "\tlanguage about licenses levelup zone person wardrobe outfitter weaver smithy\n"
     "\tshipyard fleet chart load board joy log"},
    {"ZTOSTREL_LEVEL", "12", "set the player level, coins and materials (writes the save - throwaway HOME only)"},
    {"ZTOSTREL_GATHER", "3", "the first villagers go gathering right away (oak, rock, pine, bush ...)"},
    {"ZTOSTREL_HOUR", "23", "set the game clock (day 24 min; 22-6 everybody sleeps)"},
    {"ZTOSTREL_WEATHER", "2", "weather 0 clear, 1 cloudy, 2 rain, 3 storm"},
    {"ZTOSTREL_SEASON", "3", "season 0 spring, 1 summer, 2 autumn, 3 winter"},
    {"ZTOSTREL_FOG", "0.8", "fog 0..1"},
    {"ZTOSTREL_LAYOUTCHECK", "1", "check every text against its card and the others (ztLayoutCheck)"},
    {"ZTOSTREL_QUIT_AFTER", "7", "quit after so many seconds; ZTOSTREL_INSETS=35,35 simulates a notch"},
    {"ZTOSTREL_LC_PANELS", "a,b", "layout check: open these panels one after another in one run, then quit"},
    {"ZTOSTREL_LC_FRAMES", "24", "layout check, one screen: quit after so many frames (0 = by ZTOSTREL_QUIT_AFTER)"},
    {"ZTOSTREL_PLACE", "cottage", "building preview set down in the middle (rotate/build buttons)"},
    {"ZTOSTREL_SCROLLEND", "1", "open the panel scrolled to its end (is the last row reachable?)"},
    {"ZTOSTREL_WHEELAUTO", "1", "wheel autoplay on, countdown shown (adds spins - throwaway HOME only)"},
    {"ZTOSTREL_STOW", "1", "pack the first docked ship away (inventory), =all every docked ship - throwaway HOME only"},
    {"ZTOSTREL_LOCKALL", "1", "lock every good in storage (lock symbol, blocked selling) - throwaway HOME only"},
    {"ZTOSTREL_FEST", "1", "a festival of kind 0..3 is running (harvest, fisher, lights, crafts)"},
    {"ZTOSTREL_TRADER", "1", "the travelling trader lies in the harbour"},
    {"ZTOSTREL_LOGOPEN", "1", "a meal now, its per-villager list opened in the log"},
    {"ZTOSTREL_LAUNCH", "1", "pack it away and start putting it back to sea (preview on the water)"},
    {"ZTOSTREL_SITES", "1", "with ZTOSTREL_DEMO: three building sites (pit, scaffold, almost done)"},
    {"ZTOSTREL_WOLF", "20,14", "a wolf and a deer at this spot (look at them)"},
    {"ZTOSTREL_SHIP", "1", "the ship docks right away (level 3 and up)"},
    {"ZTOSTREL_FARM", "1", "the first farmer looks after the first empty field"},
    {"ZTOSTREL_DEMO", "1", "build a demo village with one of each building (throwaway HOME only)"},
    {"ZTOSTREL_NOHUD", "1", "draw only the world (splash and icon pictures)"},
    {"ZTOSTREL_ICON", "windmill", "draw only this building, big, on sky (app icon); ZTOSTREL_ICON_SCALE=0.6"},
    {"ZTOSTREL_LINEUP", "1", "a villager and every wild animal side by side, to check proportions"},
    {"ZTOSTREL_FIRE", "1", "set a cottage on fire (the fire brigade turns out); =2 also looks at it"},
    {"ZTOSTREL_SICK", "3", "make three adults sick (they go to hospital)"},
    {"ZTOSTREL_ZOOM", "8", "camera zoom (half visible height in tiles)"},
    {"ZTOSTREL_ROT", "1", "camera quarter turns"},
    {"ZTOSTREL_LOOK", "x,z", "camera target"},
    {"ZTOSTREL_FOCUS", "swapshop", "camera on the first building of this kind"},
    {"ZTOSTREL_ICON_KEY", "1", "with ZTOSTREL_ICON: pure magenta background (cut out for store art)"},
    {"ZTOSTREL_TIMESCALE", "60", "time runs 60x faster"},
    {"ZTOSTREL_LANG", "en", "language for this run, not saved"},
    {"ZTOSTREL_MUTE", "1", "open NO audio device"},
    {"ZTOSTREL_INTRO", "title", "hold the start menu (or: splash; auto = play both as usual); other test switches skip both"},
    {"ZTOSTREL_FP", "1", "see through the eyes of villager 1 (first person)"},
    {"ZTOSTREL_SELECT", "1", "select villager 1 (buttons above the head)"},
    {"ZTOSTREL_FACE", "1", "with ZTOSTREL_FP: camera in front of the face (close-up)"},
    {"ZTOSTREL_ICONS", "0", "sheet of all atlas icons from cell n (96 px each)"},
    {"ZTOSTREL_BENCH", "1", "with ZTOSTREL_FP: worker stays at the bench with an order running (throwaway HOME)"},
    {"ZTOSTREL_HUNT", "1", "with ZTOSTREL_WOLF: the first villager hunts the deer there"},
    {"ZTOSTREL_MOVE", "x,y,w,h", "after 1 s move and resize the window (is the place remembered?)"},
};

const char* const kIntroList[26] = {
    "ZTOSTREL_PANEL", "ZTOSTREL_LC_PANELS", "ZTOSTREL_PLACE",  "ZTOSTREL_NOHUD", "ZTOSTREL_ICON",
    "ZTOSTREL_DEMO",  "ZTOSTREL_LEVEL",     "ZTOSTREL_LOOK",   "ZTOSTREL_FOCUS", "ZTOSTREL_ZOOM",
    "ZTOSTREL_ROT",   "ZTOSTREL_GATHER",    "ZTOSTREL_FARM",   "ZTOSTREL_SHIP",  "ZTOSTREL_WOLF",
    "ZTOSTREL_SHOT",  "ZTOSTREL_STOW",      "ZTOSTREL_LAUNCH", "ZTOSTREL_FEST",  "ZTOSTREL_TRADER",
    "ZTOSTREL_SITES", "ZTOSTREL_FP",        "ZTOSTREL_SELECT", "ZTOSTREL_ICONS", "ZTOSTREL_LOGOPEN",
    "ZTOSTREL_LOCKALL",
};

}  // namespace

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

CommandLine readCommandLine(int argc, char** argv) {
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
  std::size_t column = 0;
  for (const HelpRow& row : kHelpRows)
    column = std::max(column, 2 + std::strlen(row.name) + 1 + std::strlen(row.example) + 2);
  for (const HelpRow& row : kHelpRows) {
    std::string head = std::string("  ") + row.name + "=" + row.example;
    head.resize(column, ' ');
    std::string text = row.text;
    std::string indent(column, ' ');
    for (std::size_t at; (at = text.find('\t')) != std::string::npos;) text.replace(at, 1, indent);
    out += head + text + "\n";
  }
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
  if (d.w < 1) {
    place.x = place.y = kCentred;
    return place;
  }
  if (s.windowW >= 1 && s.windowH >= 1) {
    place.w = s.windowW;
    place.h = s.windowH;
  } else {
    place.w = int(0.8 * d.w);
    place.h = int(static_cast<long long>(place.w) * 953 / 1609);
  }
  place.w = std::min(place.w, d.w - 20);
  place.h = std::min(place.h, d.h - 80);
  if (s.positionValid == 1) {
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
  if (envSet("ZTOSTREL_QUIT_AFTER") && !limits.lcByList && !envSet("ZTOSTREL_LC_LANGS"))
    limits.quitAfter = std::atof(std::getenv("ZTOSTREL_QUIT_AFTER"));
  if (envSet("ZTOSTREL_SHOT_AT")) limits.shotAt = std::atof(std::getenv("ZTOSTREL_SHOT_AT"));
  return limits;
}

bool introSwitchSet() {
  for (const char* name : kIntroList)
    if (envSet(name)) return true;
  return false;
}

double timeScaleFrom(const char* value) { return std::max(std::atof(value ? value : "0"), 0.0); }

bool autosaveDue(double sinceLastSave, bool saveSoon) {
  return (sinceLastSave > 2 && saveSoon) || sinceLastSave > 20;
}

}  // namespace game
