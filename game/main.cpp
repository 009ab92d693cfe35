// The program: start-up in a fixed order, the main loop, autosave and the
// shutdown that saves everything and closes the devices. Main thread only.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/model/content.h"
#include "core/model/calendar.h"
#include "core/save/savetext.h"
#include "game/shell/app.h"
#include "game/shell/startup.h"
#include "i18n/i18n.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "platform/ztcrash_common.h"
#include "platform/ztlayoutcheck.h"
#include "render/scene/gl.h"
#include "sound/sound.h"
#include "store/store.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#ifndef OSTREL_CONTACT
#define OSTREL_CONTACT "ostrel-crash@varnolle.example"
#endif

namespace {

std::atomic<std::int32_t> gStop{0};

void onTerm(int) { gStop.store(1); }

// Test hook: SDL seldom reports a lost device for plain GL, so SIGUSR1 asks
// the loop to go through the same loss and restore as a device reset.
std::atomic<std::int32_t> gResetAsked{0};

void onResetSignal(int) { gResetAsked.store(1); }

void crashLog(const char* level, const std::string& text) { logline(level, text); }

double wallSeconds() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}

double steadySeconds() {
  using namespace std::chrono;
  return double(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()) / 1e9;
}

// SDL unloads the GL driver at SDL_Quit; the driver's own caches then look
// like leaks from an unknown module to LeakSanitizer. Under the sanitizer the
// libraries loaded so far stay for the process's life, named and reachable.
void pinLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

const char* env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The box waits for the player, and its own event loop never looks at the
// stop flag: a watcher ends the process when a termination signal comes while
// it shows. Log, journal and save are on disk by then; only the line saying
// so is left to write. A signal before the box skips it.
void errorBox(const char* text, SDL_Window* parent) {
  if (gStop.load() != 0) return;
  std::atomic<bool> closed{false};
  std::thread watcher([&closed] {
    while (!closed.load()) {
      if (gStop.load() != 0) {
        logline("INFO", "terminated while the error box was shown");
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, game::kDisplayName, text, parent);
  closed.store(true);
  watcher.join();
}

// A failure exit once the sound device may be open: the device's thread must
// not outlive SDL.
int failAfterSound(SDL_Window* window, SDL_GLContext gl) {
  sound::shutdown();
  if (gl) {
    render::releaseFrameFence();
    SDL_GL_DeleteContext(gl);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 1;
}

// Test switch ZTOSTREL_LEVEL: a player of that level with coins and materials.
void applyLevelSwitch(core::Game& g) {
  const char* value = env("ZTOSTREL_LEVEL");
  if (!value) return;
  int level = std::clamp(std::atoi(value), 1, 100000);
  g.level = level;
  g.chestSeen = level;
  // Coins are 32-bit; a level of 100000 asks for more than they hold.
  g.coins = int(std::max<long long>(g.coins, std::min<long long>(5000LL * level, 2000000000LL)));
  g.xp = std::max<std::int64_t>(g.xp, core::xpToReachLevel(level));
  for (int item : {30, 31}) g.inventory[std::size_t(item)] = std::max(g.inventory[std::size_t(item)], 20);
  store::saveGame();
}

}  // namespace

int main(int argc, char** argv) {
  const double mainEntered = steadySeconds();
  // 1. Clock switches count even when empty.
  if (const char* hour = std::getenv("ZTOSTREL_HOUR")) core::setClockHour(wallSeconds(), float(std::atof(hour)));
  if (const char* season = std::getenv("ZTOSTREL_SEASON")) core::setSeason(wallSeconds(), std::atoi(season));

  // 2. Command line.
  switch (game::readCommandLine(argc, argv)) {
    case game::CommandLine::Help:
      std::fputs(game::helpText().c_str(), stdout);
      return 0;
    case game::CommandLine::SoundCheck:
      return sound::selfCheck(stdout) > 0 ? 1 : 0;
    case game::CommandLine::Run:
      break;
  }

  // 3. Crash reporter.
  static const std::string buildText = std::to_string(game::kBuildNumber);
  ztcrash::App crashApp;
  crashApp.name = game::kFileWord;
  crashApp.version = game::kVersion;
  crashApp.build = buildText.c_str();
  crashApp.contact = OSTREL_CONTACT;
  crashApp.package_id = game::kPackageId;
  crashApp.log = crashLog;
  ztcrash::install(crashApp);

  // 4. One copy per user.
  const std::string dataDir = paths::dataDir();
  platform::SingleInstance lock(dataDir + "/" + platform::kLockFileName);
  if (!lock.acquired) {
    std::fprintf(stderr, "%s is already running (pid %d)\n", game::kFileWord, lock.otherPid);
    return 0;
  }

  // 5.-7. Log, journal, crash reporter's files.
  const std::string logPath = dataDir + "/" + kLogFileName;
  rotatecopies(logPath, kLogCopies);
  ztcrash::rotate_log(logPath);
  loginit(logPath);
  journalinit(dataDir + "/" + kJournalFileName);
  journalline("start build " + std::to_string(game::kBuildNumber));
  ztcrash::set_log_file(logpath());
  ztcrash::set_report_dir(dataDir);
  logline("INFO", std::string(game::kFileWord) + " " + game::kVersion + " build " +
                      std::to_string(game::kBuildNumber) + " starting");
  ztcrash::record_system();

  // 8. Termination signals.
  std::signal(SIGTERM, onTerm);
  std::signal(SIGINT, onTerm);
  std::signal(SIGUSR1, onResetSignal);
  platform::macDisableStateRestoration();

  // 9.-10. SDL.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logline("WARN", std::string("SDL_Init: ") + SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_APP_NAME, game::kDisplayName);
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  // 11. The store: settings and the current slot.
  const double now = wallSeconds();
  core::kSaveBuild = game::kBuildNumber;
  // Only the lock's holder clears what crashed runs left: no other copy writes.
  if (lock.fd >= 0) store::removeStaleTemporaries();
  store::init(now);
  core::Settings& settings = store::settings();

  // 12. Language (the switch is not saved).
  const char* langSwitch = env("ZTOSTREL_LANG");
  i18n::setLanguage(langSwitch ? std::string(langSwitch) : settings.language);
  logline("INFO", "language: " + i18n::effectiveLanguage());

  // 13. Game test switches.
  applyLevelSwitch(store::game());

  // 14. Sound.
  sound::init(env("ZTOSTREL_MUTE") != nullptr);
  sound::setVolume(settings.muted ? 0 : settings.volume);
  sound::setMusic(settings.music != 0);

  // 15. Window geometry and the GL context.
  game::Bounds display;
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w < 1) {
    bounds = SDL_Rect{};
    SDL_GetDisplayBounds(0, &bounds);
  }
  display = {bounds.x, bounds.y, bounds.w, bounds.h};
  const game::WindowPlace place = game::windowPlace(display, settings, std::getenv("ZTOSTREL_SIZE"));

  struct Attempt {
    bool es;
    bool msaa;
    const char* name;
  };
  const Attempt attempts[4] = {{false, true, "GL 3.3, 4x MSAA"},
                               {false, false, "GL 3.3"},
                               {true, true, "GLES 3.0, 4x MSAA"},
                               {true, false, "GLES 3.0"}};
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool es = false;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    if (!a.es) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (a.msaa) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    }
    window = SDL_CreateWindow(game::kDisplayName, place.x, place.y, place.w, place.h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) gl = SDL_GL_CreateContext(window);
    if (window && gl) {
      es = a.es;
      break;
    }
    logline("WARN", std::string("GL context (") + a.name + "): " + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (!gl) {
    errorBox("OpenGL ES 3.0 / OpenGL 3.3 is required.", nullptr);
    return failAfterSound(nullptr, nullptr);
  }

  pinLoadedLibraries();

  // 16.-17. GL functions and vsync.
  render::setGLES(es);
  const char* missing = nullptr;
  if (!render::loadGL(&missing)) {
    logline("WARN", std::string("GL function missing: ") + (missing ? missing : "?"));
    errorBox("OpenGL ES 3.0 / OpenGL 3.3 is required.", window);
    return failAfterSound(window, gl);
  }
  render::setSwapInterval();

  // 18. Size limits and the remembered window state.
  if (!place.sizeSwitch) {
    SDL_SetWindowMinimumSize(window, 640, 400);
    if (settings.maximized == 1) SDL_MaximizeWindow(window);
  }
  if (settings.fullscreen == 1) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);

  // 19. Graphics report.
  auto glText = [](GLenum name) {
    const char* text = reinterpret_cast<const char*>(ztogl::glGetString(name));
    return std::string(text ? text : "");
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  ztcrash::record_graphics({std::string("Video driver: ") + (driver ? driver : ""), "GL: " + glText(GL_VERSION),
                            "GL renderer: " + glText(GL_RENDERER), "GL vendor: " + glText(GL_VENDOR),
                            "Window: " + std::to_string(place.w) + "x" + std::to_string(place.h)});

  // 20.-23. The application object.
  const std::string fontDir = paths::asset("assets/fonts");
  int exitCode = 0;
  {
    game::App app;
    app.clockOrigin = now;
    if (const char* scale = env("ZTOSTREL_TIMESCALE")) app.timeScale = game::timeScaleFrom(scale);
    if (env("ZTOSTREL_LAYOUTCHECK")) {
      int dw = 0, dh = 0;
      render::drawableSize(window, &dw, &dh);
      ztlayout::Config config;
      config.width = std::max(1, dw);
      config.height = std::max(1, dh);
      config.scale = 1;
      config.slackX = 2;
      config.slackY = 3;
      config.tolerance = 6;
      ztlayout::enable(config);
    }
    std::string error;
    if (!app.init(window, fontDir, &error)) {
      logline("WARN", "init failed: " + error);
      errorBox(error.c_str(), window);
      exitCode = 1;
    } else {
      // 24. View switches.
      if (const char* zoom = env("ZTOSTREL_ZOOM")) app.camera.zoom = app.camera.zoomGoal = float(std::atof(zoom));
      if (const char* rot = env("ZTOSTREL_ROT"))
        for (int i = 0; i < std::atoi(rot); ++i) {
          app.camera.rotate(1);
          app.camera.yaw = app.camera.yawGoal;
        }
      if (const char* look = env("ZTOSTREL_LOOK")) {
        float x = app.camera.tx, z = app.camera.tz;
        if (std::sscanf(look, "%f,%f", &x, &z) == 2) {
          app.camera.tx = x;
          app.camera.tz = z;
        }
      }
      app.hideUi = env("ZTOSTREL_NOHUD") != nullptr;
      app.lineup = env("ZTOSTREL_LINEUP") != nullptr;
      if (const char* icon = env("ZTOSTREL_ICON")) {
        bool known = false;
        core::Kind kind = core::kindByKey(icon, &known);
        if (known) app.pictureKind = int(kind);
      }
      if (const char* iconScale = env("ZTOSTREL_ICON_SCALE")) app.pictureScale = float(std::atof(iconScale));
      // Placing, first person and selection switches work on the drawable
      // the first frame will have.
      render::drawableSize(window, &app.screenW, &app.screenH);
      app.camera.w = std::max(app.screenW, 1);
      app.camera.h = std::max(app.screenH, 1);
      if (const char* kind = env("ZTOSTREL_PLACE")) app.testPlace(kind);
      if (const char* fp = env("ZTOSTREL_FP")) app.testFirstPerson(std::atoi(fp) - 1);
      if (const char* select = env("ZTOSTREL_SELECT")) app.testSelect(std::atoi(select) - 1);

      // 25.-27. Crash report, App flags, loop limits.
      std::string report;
      if (ztcrash::pending(&report)) app.crashReport = report;
      const bool layoutOn = ztlayout::enabled();
      if (layoutOn) app.layoutCheck = true;
      if (game::introSwitchSet() || layoutOn) app.playIntro = false;
      if (const char* intro = env("ZTOSTREL_INTRO")) app.introMode = intro;
      int insetLeft = 0, insetRight = 0;
      if (const char* insets = env("ZTOSTREL_INSETS")) std::sscanf(insets, "%d,%d", &insetLeft, &insetRight);
      const game::LoopLimits limits = game::loopLimits();
      const char* shotPath = env("ZTOSTREL_SHOT");

      // 28. The main loop.
      const double start = steadySeconds();
      double previous = start, lastSave = start;
      bool running = true, geometryDirty = false, placementDone = false, shotTaken = false, moveDone = false;
      double dirtySince = 0;
      int offsetX = 0, offsetY = 0;
      long long frames = 0;
      bool wasUnseen = false;  // the window was minimised or hidden at the last pass
      static std::string menuLanguage;
      // Refresh period of the display; a swap that does not wait is paced to it.
      int refresh = 60;
      SDL_DisplayMode mode;
      if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;

      auto storeGeometry = [&]() {
        if (place.sizeSwitch) return;
        Uint32 flags = SDL_GetWindowFlags(window);
        const char* state = "not stored";
        if (!(settings.fullscreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                                SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))) {
          int w = 0, h = 0;
          SDL_GetWindowSize(window, &w, &h);
          if (w >= 1 && h >= 1) {
            settings.windowW = w;
            settings.windowH = h;
          }
          if (placementDone) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            settings.windowX = x - offsetX;
            settings.windowY = y - offsetY;
            settings.positionValid = 1;
          }
          state = "normal";
        }
        logline("INFO", std::string("[window] ") + state + " " + std::to_string(settings.windowW) + "x" +
                            std::to_string(settings.windowH) + " at " + std::to_string(settings.windowX) + "|" +
                            std::to_string(settings.windowY) + (settings.maximized ? " (maximized)" : ""));
        store::saveSettings();
      };

      while (true) {
        const double passStart = steadySeconds();
        const double runTime = passStart - start;
        if (!placementDone && runTime > 0.35) {
          placementDone = true;
          int x = 0, y = 0;
          SDL_GetWindowPosition(window, &x, &y);
          if (place.x != game::kCentred && std::abs(x - place.x) <= 80 && std::abs(y - place.y) <= 80) {
            offsetX = x - place.x;
            offsetY = y - place.y;
          }
          logline("INFO", "[window] asked " + std::to_string(place.x) + "|" + std::to_string(place.y) + ", placed " +
                              std::to_string(x) + "|" + std::to_string(y) + ": frame offset " +
                              std::to_string(offsetX) + "|" + std::to_string(offsetY));
        }
        const double dt = std::min(passStart - previous, 0.1);

        SDL_Event event;
        if (gResetAsked.exchange(0)) {
          SDL_Event reset{};
          reset.type = SDL_RENDER_DEVICE_RESET;
          SDL_PushEvent(&reset);
        }
        while (SDL_PollEvent(&event)) {
          switch (event.type) {
            case SDL_QUIT:
              running = false;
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
                  geometryDirty = true;
                  dirtySince = passStart;
                  break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                  settings.maximized = event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? 1 : 0;
                  geometryDirty = true;
                  dirtySince = passStart;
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
        const bool stopped = gStop.load() != 0;

        if (geometryDirty && passStart - dirtySince > 0.6) {
          storeGeometry();
          geometryDirty = false;
        }
        if (!moveDone && runTime > 1) {
          moveDone = true;
          int mx, my, mw, mh;
          if (const char* move = env("ZTOSTREL_MOVE"))
            if (std::sscanf(move, "%d,%d,%d,%d", &mx, &my, &mw, &mh) == 4) {
              SDL_SetWindowPosition(window, mx, my);
              SDL_SetWindowSize(window, mw, mh);
            }
        }
        if (i18n::effectiveLanguage() != menuLanguage) {
          menuLanguage = i18n::effectiveLanguage();
          platform::macInstallMenu(menuLanguage.c_str(), game::kDisplayName);
        }
        const std::int32_t command = platform::macMenuTake();
        running = running && !stopped && !(limits.quitAfter > 0 && runTime > limits.quitAfter) && !app.quitRequested;
        if (command == platform::kMenuAbout) app.openPanel(13);
        if (command == platform::kMenuSettings) app.openPanel(9);
        if (command == platform::kMenuFullScreen) {
          settings.fullscreen = settings.fullscreen ? 0 : 1;
          SDL_SetWindowFullscreen(window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          journalline(std::string("menu fullscreen ") + (settings.fullscreen ? "on" : "off"));
          store::saveSettings();
        }
        if (command == platform::kMenuQuit) {
          journalline("menu quit");
          running = false;
        }
        if (insetLeft != 0 || insetRight != 0) {
          app.insets[0] = insetLeft;
          app.insets[1] = 0;
          app.insets[2] = insetRight;
          app.insets[3] = 0;
        }

        // Nobody sees a minimised or hidden window: nothing is drawn and the
        // sound rests, while the island lives on and is saved as always.
        const bool unseen = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
        if (unseen != wasUnseen) {
          wasUnseen = unseen;
          sound::pause(unseen);
          logline("INFO", unseen ? "window unseen: drawing stops" : "window seen: drawing again");
        }
        if (unseen) {
          app.unseenFrame(dt);
        } else {
          app.frame(dt);
          ++frames;
        }

        if (layoutOn && !limits.lcByList) {
          double spent = steadySeconds() - passStart;
          if (spent < 1.0 / 15) SDL_Delay(Uint32((1.0 / 15 - spent) * 1000));
        }
        if (shotPath && !shotTaken && !unseen && runTime > limits.shotAt && !app.atlasFilling()) {
          bool saved = app.saveScreenshot(shotPath);
          logline("INFO", std::string("screenshot ") + (saved ? "saved: " : "FAILED: ") + shotPath);
          shotTaken = true;
          running = false;
        }
        if (!unseen) render::swapWindow(window);
        if (frames == 1 && !unseen) {
          char first[64];
          std::snprintf(first, sizeof first, "first frame after %.2f s", steadySeconds() - mainEntered);
          logline("INFO", first);
        }
        // A swap that did not wait for the display (no vsync) must not spin.
        const double minFrame = unseen ? 0.25 : 1.0 / refresh;
        const double spent = steadySeconds() - passStart;
        if (spent < minFrame * 0.9) SDL_Delay(Uint32((minFrame - spent) * 1000));

        if (game::autosaveDue(passStart - lastSave, app.saveSoon)) {
          store::saveGame();
          app.saveSoon = false;
          lastSave = passStart;
        }
        if (!running) break;
        previous = passStart;
      }

      // Shutdown.
      // An atlas still filling is finished first: a software driver deleting
      // the context in the middle of it keeps that work's memory.
      if (app.atlasFilling()) app.atlasStep(-1);
      if (geometryDirty) storeGeometry();
      app.journalState("exit");
      store::saveGame();
      store::saveSettings();
      char pace[96];
      std::snprintf(pace, sizeof pace, "frames: %lld in %.1f s", frames, steadySeconds() - start);
      logline("INFO", pace);
      logline("INFO", "exit");
    }
  }
  sound::shutdown();
  render::releaseFrameFence();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}
