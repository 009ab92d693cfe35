// The start-up steps main calls in order: switches, command line, crash
// reporter, the one-copy lock, log and journal, signals, SDL, the store, the
// language, the game switches, sound, the window with its GL context, the App
// and its switches. Main thread only.
#include "game/shell/program.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#include "core/save/savetext.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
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

namespace game {

namespace {

std::atomic<std::int32_t> gStop{0};

void onTerm(int) { gStop.store(1); }

void crashLog(const char* level, const std::string& text) { logline(level, text); }

double wallSeconds() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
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

// The name of the video driver when it draws to no screen, else null: a box
// there would have nobody to click it, and SDL would put it on whatever
// display it finds.
const char* headlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) ? driver : nullptr;
}

#if defined(__linux__)
// Our pid while the error box shows, else 0. The box's child reads its copy.
pid_t gBoxOwner = 0;

// Runs in each child forked while the box shows (SDL's X11 box is one),
// before anything in it can wait on a lock. Such a child may have been forked
// while another of our threads (Mesa's, say) held a lock it will then never
// get, and it inherits our termination handler, which has no watcher there to
// act on: a SIGKILL from the kernel when we end is the one end it cannot
// miss. Only system calls here.
void boxChildForked() {
  if (gBoxOwner == 0) return;
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // We were gone before the death signal was armed.
  if (getppid() != gBoxOwner) _exit(1);
}
#endif

// The children forked while the box shows die with the program.
void boxChildrenEndWithUs(bool showing) {
#if defined(__linux__)
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, boxChildForked); });
  gBoxOwner = showing ? getpid() : 0;
#else
  (void)showing;
#endif
}

// The box waits for the player, and its own event loop never looks at the
// stop flag: a watcher ends the process when a termination signal comes while
// it shows. Log, journal and save are on disk by then; only the line saying
// so is left to write. A signal before the box skips it.
//
// SDL shows the X11 box from a forked child. The watcher is running its loop
// before that fork, so that the child never inherits a lock its start-up held;
// the child ends with the program, so the box never stays without it.
void errorBox(const char* text, SDL_Window* parent) {
  if (gStop.load() != 0) return;
  if (const char* driver = headlessDriver()) {
    logline("INFO", std::string("no error box on the ") + driver + " driver");
    return;
  }
  boxChildrenEndWithUs(true);
  std::atomic<bool> closed{false};
  std::atomic<bool> watching{false};
  std::thread watcher([&closed, &watching] {
    watching.store(true);
    while (!closed.load()) {
      if (gStop.load() != 0) {
        logline("INFO", "terminated while the error box was shown");
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  while (!watching.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kDisplayName, text, parent) != 0)
    logline("WARN", std::string("the error box could not be shown: ") + SDL_GetError());
  boxChildrenEndWithUs(false);
  closed.store(true);
  watcher.join();
}

// One window with a GL context, the four kinds tried in turn.
bool createContext(Program& p, bool* es) {
  struct Attempt {
    bool es;
    bool msaa;
    const char* name;
  };
  const Attempt attempts[4] = {{false, true, "GL 3.3, 4x MSAA"},
                               {false, false, "GL 3.3"},
                               {true, true, "GLES 3.0, 4x MSAA"},
                               {true, false, "GLES 3.0"}};
  const WindowPlace& place = p.place;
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
    p.window = SDL_CreateWindow(kDisplayName, place.x, place.y, place.w, place.h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (p.window) p.gl = SDL_GL_CreateContext(p.window);
    if (p.window && p.gl) {
      *es = a.es;
      return true;
    }
    logline("WARN", std::string("GL context (") + a.name + "): " + SDL_GetError());
    if (p.window) SDL_DestroyWindow(p.window);
    p.window = nullptr;
  }
  return false;
}

void reportGraphics(const Program& p) {
  auto glText = [](GLenum name) {
    const char* text = reinterpret_cast<const char*>(ztogl::glGetString(name));
    return std::string(text ? text : "");
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  ztcrash::record_graphics({std::string("Video driver: ") + (driver ? driver : ""), "GL: " + glText(GL_VERSION),
                            "GL renderer: " + glText(GL_RENDERER), "GL vendor: " + glText(GL_VENDOR),
                            "Window: " + std::to_string(p.place.w) + "x" + std::to_string(p.place.h)});
}

constexpr int kHeapThreshold = 128 * 1024;  // glibc's own starting value

}  // namespace

bool stopRequested() { return gStop.load() != 0; }

void readRunSwitches(Program& p) {
  SwitchTarget target;
  target.now = wallSeconds();
  target.run = &p.switches;
  applySwitches(SwitchWhen::Clock, target);
  applySwitches(SwitchWhen::Run, target);
}

int commandLine(int argc, char** argv) {
  switch (readCommandLine(argc, argv)) {
    case CommandLine::Help:
      std::fputs(helpText().c_str(), stdout);
      return 0;
    case CommandLine::SoundCheck:
      return sound::selfCheck(stdout) > 0 ? 1 : 0;
    case CommandLine::Run:
      break;
  }
  return -1;
}

void installCrashReporter() {
  static const std::string buildText = std::to_string(kBuildNumber);
  ztcrash::App crashApp;
  crashApp.name = kFileWord;
  crashApp.version = kVersion;
  crashApp.build = buildText.c_str();
  crashApp.contact = OSTREL_CONTACT;
  crashApp.package_id = kPackageId;
  crashApp.log = crashLog;
  ztcrash::install(crashApp);
}

bool takeLock(Program& p, platform::SingleInstance& lock) {
  if (lock.acquired) return true;
  std::fprintf(stderr, "%s is already running (pid %d)\n", kFileWord, lock.otherPid);
  (void)p;
  return false;
}

void openLogAndJournal(Program& p) {
  const std::string logPath = p.dataDir + "/" + kLogFileName;
  rotatecopies(logPath, kLogCopies);
  ztcrash::rotate_log(logPath);
  loginit(logPath);
  journalinit(p.dataDir + "/" + kJournalFileName);
  journalline("start build " + std::to_string(kBuildNumber));
  ztcrash::set_log_file(logpath());
  ztcrash::set_report_dir(p.dataDir);
  logline("INFO", std::string(kFileWord) + " " + kVersion + " build " + std::to_string(kBuildNumber) + " starting");
  ztcrash::record_system();
}

void catchSignals() {
  std::signal(SIGTERM, onTerm);
  std::signal(SIGINT, onTerm);
  catchResetSignal();
  platform::macDisableStateRestoration();
}

// glibc raises its mmap threshold to the size of the largest block handed
// back (up to 32 MiB) and then keeps twice that as free heap: the software
// driver's textures, its shader compiles and each frame's bins, freed as it
// goes, would stay the process's. Fixed thresholds give them back.
void holdHeapTight() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kHeapThreshold);
  mallopt(M_TRIM_THRESHOLD, kHeapThreshold);
#endif
}

bool startSdl() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logline("WARN", std::string("SDL_Init: ") + SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_APP_NAME, kDisplayName);
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  return true;
}

void loadStore(Program& p, const platform::SingleInstance& lock) {
  p.now = wallSeconds();
  core::kSaveBuild = kBuildNumber;
  // Only the lock's holder clears what crashed runs left: no other copy writes.
  if (lock.fd >= 0) store::removeStaleTemporaries();
  store::init(p.now);
}

void chooseLanguage(const Program& p) {
  // The switch is for this run only: the settings keep theirs.
  i18n::setLanguage(!p.switches.language.empty() ? p.switches.language : store::settings().language);
  logline("INFO", "language: " + i18n::effectiveLanguage());
}

void applyGameSwitches(const Program& p) {
  SwitchTarget target;
  target.game = &store::game();
  target.now = p.now;
  applySwitches(SwitchWhen::Game, target);
}

void openSound(const Program& p) {
  const core::Settings& settings = store::settings();
  sound::init(p.switches.mute);
  sound::setVolume(settings.muted ? 0 : settings.volume);
  sound::setMusic(settings.music != 0);
}

bool openWindow(Program& p) {
  core::Settings& settings = store::settings();
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w < 1) {
    bounds = SDL_Rect{};
    SDL_GetDisplayBounds(0, &bounds);
  }
  p.place = windowPlace(Bounds{bounds.x, bounds.y, bounds.w, bounds.h}, settings,
                        p.switches.size.empty() ? nullptr : p.switches.size.c_str());
  bool es = false;
  if (!createContext(p, &es)) {
    errorBox("OpenGL ES 3.0 / OpenGL 3.3 is required.", nullptr);
    return false;
  }
  pinLoadedLibraries();
  render::setGLES(es);
  const char* missing = nullptr;
  if (!render::loadGL(&missing)) {
    logline("WARN", std::string("GL function missing: ") + (missing ? missing : "?"));
    errorBox("OpenGL ES 3.0 / OpenGL 3.3 is required.", p.window);
    return false;
  }
  render::setSwapInterval();
  if (!p.place.sizeSwitch) {
    SDL_SetWindowMinimumSize(p.window, 640, 400);
    if (settings.maximized == 1) SDL_MaximizeWindow(p.window);
  }
  if (settings.fullscreen == 1) SDL_SetWindowFullscreen(p.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  reportGraphics(p);
  return true;
}

bool initApp(App& app, Program& p) {
  app.clockOrigin = p.now;
  if (p.switches.timeScaleSet) app.timeScale = p.switches.timeScale;
  if (p.switches.layoutCheck) {
    int dw = 0, dh = 0;
    render::drawableSize(p.window, &dw, &dh);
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
  if (app.init(p.window, paths::asset("assets/fonts"), &error)) return true;
  logline("WARN", "init failed: " + error);
  errorBox(error.c_str(), p.window);
  return false;
}

void applyViewSwitches(App& app, const Program& p) {
  // Placing, first person and selection work on the drawable the first
  // frame will have.
  render::drawableSize(p.window, &app.screenW, &app.screenH);
  app.camera.w = std::max(app.screenW, 1);
  app.camera.h = std::max(app.screenH, 1);
  SwitchTarget target;
  target.game = &store::game();
  target.app = &app;
  target.now = p.now;
  applySwitches(SwitchWhen::View, target);
}

void setAppFlags(App& app, Program& p) {
  std::string report;
  if (ztcrash::pending(&report)) app.crashReport = report;
  const bool layoutOn = ztlayout::enabled();
  if (layoutOn) app.layoutCheck = true;
  if (introSwitchSet() || layoutOn) app.playIntro = false;
  if (!p.switches.intro.empty()) app.introMode = p.switches.intro;
  p.limits = loopLimits();
}

int closeDevices(Program& p, int exitCode) {
  // The sound device's thread must not outlive SDL.
  sound::shutdown();
  if (p.gl) {
    render::releaseFrameFence();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(p.gl));
  }
  if (p.window) SDL_DestroyWindow(p.window);
  SDL_Quit();
  return exitCode;
}

}  // namespace game
