// The test switches: every ZTOSTREL_ variable in one table with its help line,
// the step of the start-up that applies it and how. A switch is added by one
// row here and its apply function; "--help" prints the table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {
struct Game;
}

namespace game {

struct App;

// Types -----------------------------------------------------------------------
// When a switch acts.
enum class SwitchWhen : std::uint8_t {
  Clock,     // first of all, before the command line; counts when present, even empty
  Run,       // read by start-up into RunSwitches (window, sound, language, loop limits, flags)
  Game,      // after the store is loaded: the live game, no window yet
  View,      // after App::init: the view, the panels and the island as the App shows it
  Elsewhere  // read where it acts (frame, renderer, input); the table only lists it
};

// What start-up and the loop take from the Run switches.
struct RunSwitches {
  std::string size;          // ZTOSTREL_SIZE as given
  std::string language;      // ZTOSTREL_LANG, empty: the settings' language
  bool mute = false;
  bool timeScaleSet = false;
  double timeScale = 1;
  bool layoutCheck = false;
  std::string intro;         // ZTOSTREL_INTRO
  int insets[2] = {0, 0};    // left, right
  double quitAfter = 0;      // as given; loopLimits decides whether it counts
  double shotAt = 3;
  std::string shotPath;      // ZTOSTREL_SHOT
  bool moveSet = false;
  int move[4] = {0, 0, 0, 0};  // x, y, w, h of ZTOSTREL_MOVE
};

// What an apply function works on; only the members of its stage are set.
struct SwitchTarget {
  core::Game* game = nullptr;
  App* app = nullptr;
  RunSwitches* run = nullptr;
  double now = 0;            // the run's start time, Unix seconds
};

struct Switch {
  const char* name;
  const char* example;       // nullptr: not listed by the help
  const char* help;          // a tab continues the text on a new line in its column
  SwitchWhen when;
  int order;                 // apply order within its stage
  bool intro;                // in the intro list: the run starts on the island
  bool whenPresent;          // applies when present, even empty
  void (*apply)(SwitchTarget& target, const char* value);
  const char* where;         // Elsewhere: who reads it
};

// Queries ---------------------------------------------------------------------
std::span<const Switch> switchTable();     // help order, then the unlisted ones
const Switch* findSwitch(std::string_view name);
// The value the switch applies with, or nullptr when it does not apply.
const char* switchValue(const Switch& row);
const char* switchValue(std::string_view name);
bool introSwitchSet();                     // any switch of the intro list applies
std::string switchHelpLines();             // the help's switch lines, texts in one column

// Commands --------------------------------------------------------------------
void applySwitches(SwitchWhen when, SwitchTarget& target);  // the stage's rows in their order

// The game switches' bodies (testisland.cpp, demovillage.cpp), for tests.
void applyLevel(core::Game& game, int level);
void applyGather(core::Game& game, int count, double now);
void applyWolf(core::Game& game, float x, float z, bool hunt, double now);
void applyShip(core::Game& game);
void applyFarm(core::Game& game, double now);
void buildDemoVillage(core::Game& game, double now, bool sites);

}  // namespace game
