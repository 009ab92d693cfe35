// The program's start-up steps, its main loop and its shutdown, in the order
// main calls them. Every step that can end the run says so by its result;
// main returns the exit code.
#pragma once
#include <string>

#include "game/shell/startup.h"
#include "game/shell/switches.h"

struct SDL_Window;

namespace platform {
struct SingleInstance;
}

namespace game {

struct App;

// What the steps hand on to each other.
struct Program {
  double mainEntered = 0;     // steady clock at entry
  double now = 0;             // start time, Unix seconds: the game switches' and the App clock's origin
  std::string dataDir;
  RunSwitches switches;
  WindowPlace place;
  SDL_Window* window = nullptr;
  void* gl = nullptr;         // SDL_GLContext
  LoopLimits limits;
};

// Start-up, in this order. A step returning false ends the run with 1.
void readRunSwitches(Program& p);              // clock switches applied, the rest read
int commandLine(int argc, char** argv);        // -1 to run on, else the exit code (help, sound check)
void installCrashReporter();
bool takeLock(Program& p, platform::SingleInstance& lock);  // false: another copy runs (exit 0)
void openLogAndJournal(Program& p);            // rotation, log, journal, crash reporter's files
void catchSignals();
void holdHeapTight();                         // freed memory goes back to the system (glibc)
bool startSdl();
void loadStore(Program& p, const platform::SingleInstance& lock);  // settings and the current slot
void chooseLanguage(const Program& p);
void applyGameSwitches(const Program& p);
void openSound(const Program& p);
bool openWindow(Program& p);                   // window, GL context and functions, vsync, report
bool initApp(App& app, Program& p);            // clock, layout checker, App::init
void applyViewSwitches(App& app, const Program& p);
void setAppFlags(App& app, Program& p);        // crash report, intro, insets, loop limits

// The main loop until something stops it, then the shutdown's saves.
void runLoop(App& app, Program& p);
int closeDevices(Program& p, int exitCode);    // sound, GL context, window, SDL

bool stopRequested();                          // a termination signal came
void catchResetSignal();                       // SIGUSR1 asks the loop for a device reset (tests)

}  // namespace game
