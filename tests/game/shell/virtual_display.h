// A virtual X display of the test's own and the tools to drive a program on
// it as a person would: a command run on the display (xdotool), the Xvfb
// server itself and a picture of the whole screen. Shared by the tests that
// start the real program and click it.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "tests/game/shell/program_launch.h"
#include "tests/render/picture.h"

namespace programtest {

// Runs a program with arguments (no shell) on the display; its exit code, and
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
std::vector<Area> parseHits(const std::string& line) {
  std::vector<Area> areas;
  static const std::regex one(R"re( (-?\d+),(-?\d+),(\d+),(\d+)(?::"([^"]*)")?)re");
  for (std::sregex_iterator it(line.begin(), line.end(), one), end; it != end; ++it)
    areas.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), (*it)[5]});
  return areas;
}

// The program started on the virtual display and driven there: waits on its
// log and journal, clicks and key presses through xdotool.
struct DrivenProgram {
  explicit DrivenProgram(const std::string& tag) : game{freshHome(tag)} {}
  VirtualDisplay display;
  Launch game;
  std::string window;  // X window id of the game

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

  void click(int x, int y) {
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                                 "click", "1"}),
              0);
  }
  void press(const std::string& key) {
    // Without a window manager the keyboard follows the pointer into the window.
    EXPECT_EQ(run(display.name, {"xdotool", "mousemove", "--window", window, "5", "5", "key", key}), 0);
  }
};

}  // namespace programtest
