// Driving the real program as a player would: its own process in a scratch
// home, on a virtual X display of the test's own (Xvfb), with real pointer
// and key events (xdotool). What to click is read from the game's own trace
// of its hit areas, never from fixed pixels, and every step waits on a log or
// journal line instead of a sleep. Shared by the tests that start the program.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/store.h"
#include "tests/render/developed_island.h"
#include "tests/render/picture.h"

extern char** environ;

namespace programtest {


namespace fs = std::filesystem;

inline std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string programPath() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  return (fs::path(std::string(exe, size_t(n > 0 ? n : 0))).parent_path() / "ostrel").string();
}

// Runs a program with arguments (no shell) on the display ("" for none); its exit code, and
// its standard output in *out when asked.
inline int run(const std::string& display, std::vector<std::string> args, std::string* out = nullptr) {
  std::string outPath = fs::path(std::getenv("TMPDIR")) / "display-cmd.txt";
  std::vector<std::string> env = {"DISPLAY=" + display, "PATH=" + std::string(std::getenv("PATH"))};
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = readAll(outPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run that did not end was doing: every thread's stack as gdb sees it
// (when gdb is there and may attach), the end of its log and its standard
// error. Written beside the run and returned for the failure's message.
inline std::string stallReport(pid_t pid, const fs::path& home, const fs::path& log) {
  std::string stacks;
  run("", {"timeout", "30", "gdb", "-p", std::to_string(pid), "-batch", "-nx", "-ex", "thread apply all bt 30"},
      &stacks);
  std::ofstream(home / "stall-stacks.txt") << stacks;
  auto tail = [](const std::string& text, size_t keep) {
    return text.size() > keep ? "..." + text.substr(text.size() - keep) : text;
  };
  return "its threads:\n" + tail(stacks, 24000) + "\nits log:\n" + tail(readAll(log), 4000) +
         "\nits standard error:\n" + tail(readAll(home / "run-stderr.txt"), 4000);
}

// What /proc tells of a process: its state letter (0 when it is gone), its
// parent and its session.
struct ProcessStat {
  char state = 0;
  pid_t parent = 0;
  pid_t session = 0;
};
inline ProcessStat processStat(pid_t pid) {
  ProcessStat stat;
  const std::string text = readAll("/proc/" + std::to_string(pid) + "/stat");
  // The name in brackets may hold blanks and brackets of its own.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return stat;
  int parent = 0, group = 0, session = 0;
  if (std::sscanf(text.c_str() + close + 1, " %c %d %d %d", &stat.state, &parent, &group, &session) != 4) return {};
  stat.parent = parent;
  stat.session = session;
  return stat;
}

// The processes of the session that still run: a zombie has ended, only its
// parent has not looked yet.
inline std::vector<pid_t> sessionProcesses(pid_t session) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::stol(name));
    const ProcessStat stat = processStat(pid);
    if (stat.session == session && stat.state != 0 && stat.state != 'Z' && stat.state != 'X') found.push_back(pid);
  }
  return found;
}

// Asks until the answer is yes or the limit passed; the last answer.
template <typename Ask>
bool waitUntil(Ask ask, double limitSeconds, int pauseMilliseconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(limitSeconds * 1000));
  while (!ask()) {
    if (std::chrono::steady_clock::now() >= until) return ask();
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
  }
  return true;
}

// One run of the program in a home of its own.
struct Launch {
  fs::path home;
  pid_t pid = -1;
  int status = -1;
  // The run starts a session of its own, whose id is its pid: whatever it
  // starts stays in it, also after the run has ended.
  bool ownSession = false;

  fs::path data() const { return home / "data" / "ztVarnolleOstrel"; }

  // Starts the program with the scratch directories and the extra variables.
  void start(const std::vector<std::string>& extra, const std::vector<std::string>& args = {},
             const std::string& tag = "run", std::string program = programPath()) {
    std::vector<std::string> env;
    // The runner's own switches, home and display stay out of it: a run that
    // wants a display names it.
    const char* const leftOut[] = {"ZTOSTREL_", "HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY="};
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (std::none_of(std::begin(leftOut), std::end(leftOut), [&](const char* p) { return entry.rfind(p, 0) == 0; }))
        env.push_back(entry);
    }
    fs::create_directories(home / "data");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
#if defined(__SANITIZE_ADDRESS__)
    // The program's exit leak check stops every thread; Mesa's rasteriser
    // workers winding down can crash its tracer, so they stay off here.
    env.push_back("LP_NUM_THREADS=0");
    env.push_back("MESA_SHADER_CACHE_DISABLE=true");
#else
    env.push_back("LP_NUM_THREADS=2");
#endif
    env.push_back("ZTOSTREL_MUTE=1");
    for (const std::string& e : extra) {
      std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&](const std::string& have) { return have.rfind(name, 0) == 0; });
      env.push_back(e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {program};
    for (const std::string& a : args) argStore.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string outPath = (home / (tag + "-stdout.txt")).string(), errPath = (home / (tag + "-stderr.txt")).string();
    // The home is the working directory too, so "." holds no assets.
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "cannot start " << program;
  }

  // Whether the run has ended, without collecting its exit status.
  bool ended() const {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
  }

  // The processes of its session other than the run itself (ownSession).
  std::vector<pid_t> others() const {
    std::vector<pid_t> found = sessionProcesses(pid);
    std::erase(found, pid);
    return found;
  }

  // Waits for the end (killing it after the limit); the exit code, or -1.
  int wait(double limitSeconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(limitSeconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the program was still running after " << limitSeconds << " s; "
                  << stallReport(pid, home, data() / "ztVarnolleOstrel.log");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  std::string log() const { return readAll(data() / "ztVarnolleOstrel.log"); }
  std::string journal() const { return readAll(data() / "ztVarnolleOstrel-verlauf.log"); }

  // Waits until the log holds the text (the program reached that point).
  bool waitForLog(const std::string& text, double limitSeconds = 60) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(limitSeconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

// An X server of its own (Xvfb), for runs on SDL's X11 driver: real input and
// a message box that really waits. It picks a free display number and writes
// it to a pipe; its errors go to the home's "xvfb-stderr.txt".
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;  // ":<number>" once started

  bool start(const fs::path& home) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x640x24",
                                     "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string errPath = (home / "xvfb-stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid = -1;
      return false;
    }
    // The number and a newline come once it takes clients; a server that
    // hangs is not waited on for ever.
    std::string number;
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char c = 0;
    while (std::chrono::steady_clock::now() < until) {
      const ssize_t n = read(fds[0], &c, 1);
      if (n == 1 && c == '\n') break;
      if (n == 1) number += c;
      else if (n == 0) break;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(fds[0]);
    if (number.empty() || c != '\n') return false;
    name = ":" + number;
    return true;
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
  }
  ~VirtualDisplay() { stop(); }

  // Whether a dialog window is on the screen (the error box: without a
  // window manager it is a top-level window of its own). Its title is not
  // asked: SDL writes it in the locale's encoding.
  bool dialogShown() const {
    Display* x = XOpenDisplay(name.c_str());
    if (!x) return false;
    const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(x, children[i], type, 0, 1, False, XA_ATOM, &actual, &format, &items, &after, &value) ==
                Success &&
            value) {
          shown = items == 1 && *reinterpret_cast<Atom*>(value) == dialog;
          XFree(value);
        }
      }
      if (children) XFree(children);
    }
    XCloseDisplay(x);
    return shown;
  }
};

inline fs::path freshHome(const std::string& name) {
  fs::path home = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("program-" + name);
  fs::remove_all(home);
  fs::create_directories(home);
  return home;
}



// A village of about 150 buildings and 80 villagers at work saved into the
// run's slot, as a player's save would be; its building count, or 0. The
// villagers' count goes to *villagers when asked.
inline size_t saveDevelopedIsland(const Launch& run, size_t* villagers = nullptr) {
  fs::create_directories(run.data());
  store::resetRun();
  store::setDataDir(run.data().string());
  const double now = double(time(nullptr));
  store::init(now);
  testisland::atWork(store::game(), now);
  const size_t buildings = store::game().buildings.size();
  if (villagers) *villagers = store::game().villagers.size();
  const bool saved = store::saveGame();
  store::resetRun();
  store::setDataDir("");
  return saved ? buildings : 0;
}

// A figure of the process's /proc status in KiB ("VmRSS", "VmHWM"), -1 when absent.
inline long statusKiB(pid_t pid, const std::string& key) {
  std::istringstream status(readAll("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  return -1;
}


// The whole X screen as a PNG under the build folder's pictures, "<name>.png".
inline bool screenshot(const std::string& display, const std::string& name) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  Window root = DefaultRootWindow(x);
  XWindowAttributes attributes;
  XGetWindowAttributes(x, root, &attributes);
  XImage* image = XGetImage(x, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
  bool ok = false;
  if (image) {
    testgl::Picture picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgba.resize(size_t(picture.width) * size_t(picture.height) * 4);
    for (int py = 0; py < picture.height; ++py)
      for (int px = 0; px < picture.width; ++px) {
        unsigned long pixel = XGetPixel(image, px, py);
        uint8_t* q = &picture.rgba[(size_t(py) * size_t(picture.width) + size_t(px)) * 4];
        q[0] = uint8_t((pixel & image->red_mask) >> 16);
        q[1] = uint8_t((pixel & image->green_mask) >> 8);
        q[2] = uint8_t(pixel & image->blue_mask);
        q[3] = 255;
      }
    XDestroyImage(image);
    ok = testgl::writePng(picture, testgl::picturePath(name));
  }
  XCloseDisplay(x);
  return ok;
}

// The hit areas of the game's last "trace: hits" line, with their labels.
struct Area {
  int x, y, w, h;
  std::string label;
  bool near(int px, int py, int margin) const {
    return px >= x - margin && px < x + w + margin && py >= y - margin && py < y + h + margin;
  }
};
inline std::vector<Area> parseHits(const std::string& line) {
  std::vector<Area> areas;
  static const std::regex one(R"re( (-?\d+),(-?\d+),(\d+),(\d+)(?::"([^"]*)")?)re");
  for (std::sregex_iterator it(line.begin(), line.end(), one), end; it != end; ++it)
    areas.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), (*it)[5]});
  return areas;
}

// The placing ghost as the trace writes it: its cell, turn, whether it may
// stand there and is set down, and where it shows on screen.
struct Ghost {
  int x = 0, z = 0, rotation = 0, allowed = 0, pinned = 0, sx = 0, sy = 0;
};
inline std::optional<Ghost> parseGhost(const std::string& line) {
  Ghost g;
  char kind[32];
  int w = 0, d = 0;
  if (std::sscanf(line.c_str(), "trace: ghost %31s at %d,%d rot %d size %dx%d allowed %d pinned %d screen %d,%d", kind,
                  &g.x, &g.z, &g.rotation, &w, &d, &g.allowed, &g.pinned, &g.sx, &g.sy) != 10)
    return std::nullopt;
  return g;
}

// The program started on the virtual display and driven there: waits on its
// log and journal, clicks and key presses through xdotool.
struct DrivenProgram {
  explicit DrivenProgram(const std::string& tag) : game{freshHome(tag)}, picturePrefix(tag + "_") {}
  VirtualDisplay display;
  Launch game;
  std::string window;  // X window id of the game
  std::string picturePrefix;  // of the screenshots

  // Ends the program if it still runs, then the display.
  void stop() {
    if (game.pid > 0 && waitpid(game.pid, nullptr, WNOHANG) == 0) {
      kill(game.pid, SIGKILL);
      waitpid(game.pid, nullptr, 0);
    }
    display.stop();
  }

  // Waits until the log has a line starting with the text after the mark.
  std::string waitLine(const std::string& start, size_t mark, double seconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      std::string log = game.log();
      size_t at = log.find(start, mark);
      if (at != std::string::npos) return log.substr(at, log.find('\n', at) - at);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  bool waitJournal(const std::string& text, size_t mark, double seconds = 30) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      if (game.journal().find(text, mark) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  size_t logMark() const { return game.log().size(); }
  // The hit areas of the last frame that the log has traced.
  std::vector<Area> hits() const {
    const std::string log = game.log();
    const size_t at = log.rfind("trace: hits");
    return at == std::string::npos ? std::vector<Area>{} : parseHits(log.substr(at, log.find('\n', at) - at));
  }

  std::string lastHitsLine() const {
    const std::string log = game.log();
    const size_t at = log.rfind("trace: hits");
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
  }
  // Whether a point of the island lies clear of every button and bar.
  bool clear(int x, int y) const {
    for (const Area& area : hits())
      if (area.near(x, y, 20)) return false;
    return true;
  }

  void click(int x, int y) {
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                                 "click", "1"}),
              0);
  }
  // The window's close button as a window manager passes it on: the
  // WM_DELETE_WINDOW message of the window's protocols (Xvfb has no window
  // manager, and xdotool's windowclose destroys the window instead).
  bool closeWindow() {
    Display* x = XOpenDisplay(display.name.c_str());
    if (!x) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(std::stoul(window));
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
  }
  void press(const std::string& key) {
    // Without a window manager the keyboard follows the pointer into the window.
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, "5", "5", "key", key}), 0);
  }

  // Starts the program on the display with the trace on, in a window of the
  // size, and finds its window.
  void launch(const std::vector<std::string>& extra, const std::string& tag = "run", int w = 800, int h = 500) {
    // On X11, SDL talks to the session bus, whose library keeps a buffer for
    // the process's life; the leak check of a sanitizer build is told so.
    const fs::path suppressions = game.home / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.name, "ZTOSTREL_TRACE=1",
                                    "ZTOSTREL_HOUR=11", "LSAN_OPTIONS=suppressions=" + suppressions.string(),
                                    "ZTOSTREL_SIZE=" + std::to_string(w) + "x" + std::to_string(h),
                                    // Each click() is a click of its own, as a person's clicks a
                                    // second apart are, however fast the test makes the next one:
                                    // the platform's double-click time is held at a millisecond. A
                                    // test that double-clicks sets it wide again.
                                    "SDL_MOUSE_DOUBLE_CLICK_TIME=1"};
    env.insert(env.end(), extra.begin(), extra.end());
    game.start(env, {}, tag);
    std::string found;
    // A window that never comes ends the wait instead of hanging the test. A
    // window that goes while xdotool walks the tree (start-up tries its kinds
    // of GL context in turn) ends that search with BadWindow: search again.
    int rc = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (rc != 0 && std::chrono::steady_clock::now() < until) {
      found.clear();
      rc = run(display.name, {"timeout", "60", "xdotool", "search", "--sync", "--name", "Ostrel"}, &found);
      if (rc != 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(rc, 0) << readAll(game.home / (tag + "-stderr.txt"));
    window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty());
  }

  // The first traced hit list after the mark that has an area with the
  // label; that area (the last one drawn, the one on top).
  std::optional<Area> waitButton(const std::string& label, size_t mark, double seconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      const std::string log = game.log();
      for (size_t at = log.find("trace: hits", mark); at != std::string::npos; at = log.find("trace: hits", at + 1)) {
        std::optional<Area> found;
        for (const Area& area : parseHits(log.substr(at, log.find('\n', at) - at)))
          if (area.label == label) found = area;
        if (found) return found;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }
  void clickArea(const Area& area) { click(area.x + area.w / 2, area.y + area.h / 2); }

  // Frames drawn: the villagers' line comes with a frame twice a second, so
  // two of them span at least one whole frame.
  void waitFrames(int lines, double seconds = 60) {
    size_t at = logMark();
    for (int seen = 0; seen < lines; ++seen) {
      const std::string line = waitLine("trace: villagers", at, seconds);
      ASSERT_FALSE(line.empty()) << "no frame drawn";
      at = game.log().find(line, at) + line.size();
    }
  }

  // Two clicks a millisecond apart at the point: the program reads every
  // pending event before it draws again, so as a rule both fall into one frame.
  void doubleClickInOneFrame(int x, int y) {
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                                 "click", "--repeat", "2", "--delay", "1", "1"}),
              0);
  }

  // A double click at the point as a person makes it: the second click at
  // least a quarter second after the first, and only once drawn() has seen
  // the program read the first and draw a frame after it, so that the two
  // fall into two frames however slow the machine.
  template <typename Drawn>
  void doubleClickAcrossAFrame(int x, int y, Drawn drawn) {
    const auto first = std::chrono::steady_clock::now();
    click(x, y);
    ASSERT_NO_FATAL_FAILURE(drawn()) << "after the first click";
    std::this_thread::sleep_until(first + std::chrono::milliseconds(250));
    click(x, y);
  }

  // A picture once the frames after the last step are on screen, named
  // "<prefix><name>.png": the villagers' line comes with a frame twice a
  // second, so two of them span at least one whole frame.
  void shot(const std::string& name) {
    const size_t mark = logMark();
    const std::string first = waitLine("trace: villagers", mark);
    EXPECT_FALSE(waitLine("trace: villagers", mark + first.size()).empty()) << name;
    EXPECT_TRUE(screenshot(display.name, picturePrefix + name)) << name;
  }

  // From the splash to the title by a click in the corner, where no button of
  // the title lies should it show already. A click in the splash's first
  // 0.3 s of its own clock is let pass: on a software renderer that can be a
  // few seconds, so it clicks until the splash ends.
  void passSplash(const std::string& name) {
    ASSERT_FALSE(waitLine("trace: hits", 0).empty()) << game.log();
    EXPECT_TRUE(screenshot(display.name, picturePrefix + name + "_splash"));
    ASSERT_FALSE(waitLine("trace: screen splash", 0).empty()) << game.log();
    for (int tries = 0; tries < 30; ++tries) {
      if (!waitLine("trace: screen title", 0, 0.05).empty()) return;  // it may have ended by itself
      click(12, 12);
      if (!waitLine("trace: screen title", 0, 2).empty()) return;
    }
    FAIL() << "the splash never ended";
  }
};

}  // namespace programtest
