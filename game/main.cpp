// The program: the start-up's steps in their order, the main loop and the
// shutdown. Each step is a function of game/shell/program.h; the test
// switches each step applies are rows of game/shell/switches.cpp.
#include <chrono>
#include <string>

#include "game/shell/app.h"
#include "game/shell/program.h"
#include "platform/paths.h"
#include "platform/single_instance.h"

int main(int argc, char** argv) {
  game::Program p;
  p.mainEntered = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  game::readRunSwitches(p);
  if (const int code = game::commandLine(argc, argv); code >= 0) return code;
  game::installCrashReporter();
  p.dataDir = paths::dataDir();
  platform::SingleInstance lock(p.dataDir + "/" + platform::kLockFileName);
  if (!game::takeLock(p, lock)) return 0;
  game::openLogAndJournal(p);
  game::catchSignals();
  game::holdHeapTight();
  if (!game::startSdl()) return 1;
  game::loadStore(p, lock);
  game::chooseLanguage(p);
  game::applyGameSwitches(p);
  game::openSound(p);
  if (!game::openWindow(p)) return game::closeDevices(p, 1);
  int exitCode = 0;
  {
    game::App app;
    if (game::initApp(app, p)) {
      game::applyViewSwitches(app, p);
      game::setAppFlags(app, p);
      game::runLoop(app, p);
    } else {
      exitCode = 1;
    }
  }
  return game::closeDevices(p, exitCode);
}
