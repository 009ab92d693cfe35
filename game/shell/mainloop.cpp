// The main loop: events, the window's remembered geometry, the menu, one
// frame, the test screenshot, the swap and the autosave; then the shutdown's
// journal state and saves. Main thread only.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/shell/app.h"
#include "game/shell/heap.h"
#include "game/shell/program.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Test hook: SDL seldom reports a lost device for plain GL, so SIGUSR1 asks
// the loop to go through the same loss and restore as a device reset.
std::atomic<std::int32_t> gResetAsked{0};

void onResetSignal(int) { gResetAsked.store(1); }

double steadySeconds() {
  using namespace std::chrono;
  return double(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()) / 1e9;
}

// What the loop keeps from pass to pass.
struct Loop {
  double start = 0, previous = 0, lastSave = 0;
  bool running = true, geometryDirty = false, placementDone = false, shotTaken = false, moveDone = false;
  double dirtySince = 0;
  int offsetX = 0, offsetY = 0;
  long long frames = 0;
  bool unseen = false;  // the window was minimised or hidden at the last pass
  bool atlasWasFilling = false;
  double heldLookedAt = 0;
  HeldMemory held;
  int refresh = 60;  // of the display; a swap that does not wait is paced to it
};

void storeGeometry(const Program& p, const Loop& loop) {
  if (p.place.sizeSwitch) return;
  core::Settings& settings = store::settings();
  const Uint32 flags = SDL_GetWindowFlags(p.window);
  const char* state = "not stored";
  if (!(settings.fullscreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                          SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))) {
    int w = 0, h = 0;
    SDL_GetWindowSize(p.window, &w, &h);
    if (w >= 1 && h >= 1) {
      settings.windowW = w;
      settings.windowH = h;
    }
    if (loop.placementDone) {
      int x = 0, y = 0;
      SDL_GetWindowPosition(p.window, &x, &y);
      settings.windowX = x - loop.offsetX;
      settings.windowY = y - loop.offsetY;
      settings.positionValid = 1;
    }
    state = "normal";
  }
  logline("INFO", std::string("[window] ") + state + " " + std::to_string(settings.windowW) + "x" +
                      std::to_string(settings.windowH) + " at " + std::to_string(settings.windowX) + "|" +
                      std::to_string(settings.windowY) + (settings.maximized ? " (maximized)" : ""));
  store::saveSettings();
}

// Once, after 0.35 s: how far the system put the window from where it was asked.
void checkPlacement(const Program& p, Loop& loop) {
  loop.placementDone = true;
  int x = 0, y = 0;
  SDL_GetWindowPosition(p.window, &x, &y);
  if (p.place.x != kCentred && std::abs(x - p.place.x) <= 80 && std::abs(y - p.place.y) <= 80) {
    loop.offsetX = x - p.place.x;
    loop.offsetY = y - p.place.y;
  }
  logline("INFO", "[window] asked " + std::to_string(p.place.x) + "|" + std::to_string(p.place.y) + ", placed " +
                      std::to_string(x) + "|" + std::to_string(y) + ": frame offset " + std::to_string(loop.offsetX) +
                      "|" + std::to_string(loop.offsetY));
}

void pollEvents(App& app, Loop& loop, double passStart) {
  core::Settings& settings = store::settings();
  if (gResetAsked.exchange(0)) {
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        loop.running = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        store::saveGame();
        store::saveSettings();
        sound::pause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        sound::pause(false);
        break;
      case SDL_RENDER_DEVICE_RESET: {
        app.contextLost();
        std::string restoreError;
        if (!app.contextRestored(&restoreError))
          logline("WARN", "context restore failed: " + restoreError);
        else
          logline("INFO", "render device reset: GL objects rebuilt");
        break;
      }
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            loop.geometryDirty = true;
            loop.dirtySince = passStart;
            break;
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
            settings.maximized = event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? 1 : 0;
            loop.geometryDirty = true;
            loop.dirtySince = passStart;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            store::saveGame();
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
    app.event(event);
  }
}

void menuCommand(App& app, const Program& p, Loop& loop, std::int32_t command) {
  core::Settings& settings = store::settings();
  if (command == platform::kMenuAbout) app.openPanel(13);
  if (command == platform::kMenuSettings) app.openPanel(9);
  if (command == platform::kMenuFullScreen) {
    settings.fullscreen = settings.fullscreen ? 0 : 1;
    SDL_SetWindowFullscreen(p.window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    journalline(std::string("menu fullscreen ") + (settings.fullscreen ? "on" : "off"));
    store::saveSettings();
  }
  if (command == platform::kMenuQuit) {
    journalline("menu quit");
    loop.running = false;
  }
}

// One pass; false once the loop is to end.
bool pass(App& app, const Program& p, Loop& loop) {
  const RunSwitches& run = p.switches;
  const double passStart = steadySeconds();
  const double runTime = passStart - loop.start;
  if (!loop.placementDone && runTime > 0.35) checkPlacement(p, loop);
  const double dt = std::min(passStart - loop.previous, 0.1);

  pollEvents(app, loop, passStart);
  const bool stopped = stopRequested();
  if (loop.geometryDirty && passStart - loop.dirtySince > 0.6) {
    storeGeometry(p, loop);
    loop.geometryDirty = false;
  }
  if (!loop.moveDone && runTime > 1) {
    loop.moveDone = true;
    if (run.moveSet) {
      SDL_SetWindowPosition(p.window, run.move[0], run.move[1]);
      SDL_SetWindowSize(p.window, run.move[2], run.move[3]);
    }
  }
  static std::string menuLanguage;
  if (i18n::effectiveLanguage() != menuLanguage) {
    menuLanguage = i18n::effectiveLanguage();
    platform::macInstallMenu(menuLanguage.c_str(), kDisplayName);
  }
  const std::int32_t command = platform::macMenuTake();
  loop.running = loop.running && !stopped && !(p.limits.quitAfter > 0 && runTime > p.limits.quitAfter) &&
                 !app.quitRequested;
  menuCommand(app, p, loop, command);
  if (run.insets[0] != 0 || run.insets[1] != 0) {
    app.insets[0] = run.insets[0];
    app.insets[1] = 0;
    app.insets[2] = run.insets[1];
    app.insets[3] = 0;
  }

  // Nobody sees a minimised or hidden window: nothing is drawn and the
  // sound rests, while the island lives on and is saved as always.
  const bool unseen = (SDL_GetWindowFlags(p.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  if (unseen != loop.unseen) {
    loop.unseen = unseen;
    sound::pause(unseen);
    logline("INFO", unseen ? "window unseen: drawing stops" : "window seen: drawing again");
  }
  if (unseen) {
    app.unseenFrame(dt);
  } else {
    app.frame(dt);
    ++loop.frames;
  }

  if (app.layoutCheck && !p.limits.lcByList) {
    const double spent = steadySeconds() - passStart;
    if (spent < 1.0 / 15) SDL_Delay(Uint32((1.0 / 15 - spent) * 1000));
  }
  if (!run.shotPath.empty() && !loop.shotTaken && !unseen && runTime > p.limits.shotAt && !app.atlasFilling()) {
    const bool saved = app.saveScreenshot(run.shotPath);
    logline("INFO", std::string("screenshot ") + (saved ? "saved: " : "FAILED: ") + run.shotPath);
    loop.shotTaken = true;
    loop.running = false;
  }
  if (!unseen) render::swapWindow(p.window);
  const bool filling = app.atlasFilling();
  // Drawing the icon atlas queues hundreds of small scenes at once; the heap
  // they grew, some 40-50 MiB a new island's frames never use again, goes
  // back once the swap has waited for their work.
  if (loop.atlasWasFilling && !filling) {
    giveBackFreeMemory();
    loop.held = HeldMemory{};
    loop.heldLookedAt = passStart;
  }
  loop.atlasWasFilling = filling;
  if (!filling && passStart - loop.heldLookedAt >= kHeldLookSeconds) {
    loop.heldLookedAt = passStart;
    if (regrew(loop.held, residentKiB())) giveBackFreeMemory();
  }
  if (loop.frames == 1 && !unseen) {
    char first[64];
    std::snprintf(first, sizeof first, "first frame after %.2f s", steadySeconds() - p.mainEntered);
    logline("INFO", first);
  }
  // A swap that did not wait for the display (no vsync) must not spin.
  const double minFrame = unseen ? 0.25 : 1.0 / loop.refresh;
  const double spent = steadySeconds() - passStart;
  if (spent < minFrame * 0.9) SDL_Delay(Uint32((minFrame - spent) * 1000));

  if (autosaveDue(passStart - loop.lastSave, app.saveSoon)) {
    store::saveGame();
    app.saveSoon = false;
    loop.lastSave = passStart;
  }
  loop.previous = passStart;
  return loop.running;
}

}  // namespace

void catchResetSignal() { std::signal(SIGUSR1, onResetSignal); }

void runLoop(App& app, Program& p) {
  Loop loop;
  loop.start = loop.previous = loop.lastSave = steadySeconds();
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) loop.refresh = mode.refresh_rate;
  while (pass(app, p, loop)) {
  }

  // Shutdown. An atlas still filling is finished first: a software driver
  // deleting the context in the middle of it keeps that work's memory.
  if (app.atlasFilling()) app.atlasStep(-1);
  if (loop.geometryDirty) storeGeometry(p, loop);
  app.journalState("exit");
  store::saveGame();
  store::saveSettings();
  char pace[96];
  std::snprintf(pace, sizeof pace, "frames: %lld in %.1f s", loop.frames, steadySeconds() - loop.start);
  logline("INFO", pace);
  logline("INFO", "exit");
}

}  // namespace game
