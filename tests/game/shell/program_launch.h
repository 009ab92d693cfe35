// Starting the real program as a player would: its own process, a scratch
// home, the test's extra environment, its log and journal read back, and a
// wait on a log line instead of a sleep. Shared by the program's tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// One run of the program in a home of its own.
struct Launch {
  fs::path home;
  pid_t pid = -1;
  int status = -1;

  fs::path data() const { return home / "data" / "ztVarnolleOstrel"; }

  // Starts the program with the scratch directories and the extra variables.
  void start(const std::vector<std::string>& extra, const std::vector<std::string>& args = {},
             const std::string& tag = "run", std::string program = programPath()) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (entry.rfind("ZTOSTREL_", 0) == 0 || entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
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
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "cannot start " << program;
  }

  // Waits for the end (killing it after the limit); the exit code, or -1.
  int wait(double limitSeconds = 60) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(limitSeconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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
};

inline fs::path freshHome(const std::string& name) {
  fs::path home = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("program-" + name);
  fs::remove_all(home);
  fs::create_directories(home);
  return home;
}

}  // namespace programtest
