// The real program, started as a player would start it: its own process, a
// scratch home, a window on SDL's offscreen video driver (Mesa's software
// OpenGL through EGL, no X server), a screenshot after a second and a clean
// exit. What it leaves behind (log, journal, save, screenshot) is checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/save/savetext.h"
#include "store/store.h"
#include "tests/game/harness/program_driver.h"
#include "tests/render/developed_island.h"
#include "tests/render/picture.h"


namespace {

using namespace programtest;

// A BMP of 32 bits per pixel as written by the screenshot (bottom-up rows).
bool readBmp(const fs::path& path, testgl::Picture* picture) {
  std::string data = readAll(path);
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 | uint32_t(uint8_t(data[at + 2])) << 16 |
           uint32_t(uint8_t(data[at + 3])) << 24;
  };
  uint32_t offset = u32(10);
  int32_t width = int32_t(u32(18)), height = int32_t(u32(22));
  int bits = uint8_t(data[28]) | uint8_t(data[29]) << 8;
  if (bits != 32 || width <= 0) return false;
  bool bottomUp = height > 0;
  height = bottomUp ? height : -height;
  if (data.size() < offset + size_t(width) * size_t(height) * 4) return false;
  picture->width = width;
  picture->height = height;
  picture->rgba.assign(size_t(width) * size_t(height) * 4, 0);
  // SDL writes 32-bit BMPs with BGRA bytes (its default masks).
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char* p = &data[offset + (size_t(bottomUp ? height - 1 - y : y) * size_t(width) + size_t(x)) * 4];
      uint8_t* q = &picture->rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      q[0] = uint8_t(p[2]);
      q[1] = uint8_t(p[1]);
      q[2] = uint8_t(p[0]);
      q[3] = 255;
    }
  return true;
}

TEST(Program, StartsDrawsTakesAScreenshotAndQuits) {
  Launch run{freshHome("shot")};
  fs::path shot = run.home / "shot.bmp";
  run.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_SHOT=" + shot.string(), "ZTOSTREL_SHOT_AT=1"});
  ASSERT_EQ(run.wait(), 0) << readAll(run.home / "run-stderr.txt");

  testgl::Picture picture;
  ASSERT_TRUE(readBmp(shot, &picture)) << "no screenshot at " << shot;
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    colours.insert(uint32_t(picture.rgba[i]) << 16 | uint32_t(picture.rgba[i + 1]) << 8 | picture.rgba[i + 2]);
  EXPECT_GT(colours.size(), 2u) << "the frame is one flat colour";
  testgl::writePng(picture, testgl::picturePath("program_first_frame"));
  // The HUD is over the island: the cream faces of the bottom bar's round
  // buttons, left and right of each icon (scale 0.55 at this size).
  const float s = 0.55f, r = 38 * s, cy = 200 - 14 * s - 46 * s;
  int cream = 0;
  for (int k = 0; k < 5; ++k)
    for (const float side : {-0.88f, 0.88f}) {
      const int x = int(320 - 14 * s - 38 * s - k * 92 * s + side * r), y = int(cy);
      const uint8_t* p = &picture.rgba[(size_t(y) * 320 + size_t(x)) * 4];
      cream += p[0] > 200 && p[1] > 180 && p[2] > 130 && p[0] >= p[2];
    }
  EXPECT_GE(cream, 8) << "the bottom bar of the HUD is not in the screenshot";

  std::string log = run.log();
  EXPECT_NE(log.find("ztVarnolleOstrel 1.2.0 build 1325 starting"), std::string::npos) << log;
  EXPECT_NE(log.find("language: en"), std::string::npos);
  EXPECT_NE(log.find("GL: "), std::string::npos);
  EXPECT_NE(log.find("GL renderer: "), std::string::npos);
  EXPECT_NE(log.find("screenshot saved: " + shot.string()), std::string::npos);
  EXPECT_NE(log.find("[INFO] exit"), std::string::npos);
  std::string journal = run.journal();
  EXPECT_NE(journal.find(" start build 1325\n"), std::string::npos) << journal.substr(0, 200);
  EXPECT_EQ(journal.find(" start build 1325\n"), journal.find(' ', journal.find(' ') + 1));  // the first line
  EXPECT_NE(journal.find("state (load)"), std::string::npos);
  EXPECT_NE(journal.find("state (exit)"), std::string::npos);

  // The save is there and decodes as the store reads it.
  ASSERT_TRUE(fs::exists(run.data() / "saves.dat"));
  store::resetRun();
  store::setDataDir(run.data().string());
  store::init(double(time(nullptr)));
  EXPECT_TRUE(store::hadSave());
  EXPECT_GT(store::game().buildings.size(), 0u);
  store::resetRun();
  store::setDataDir("");
}

TEST(Program, SecondCopyLeavesTheFirstAlone) {
  Launch first{freshHome("twice")};
  first.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_QUIT_AFTER=30"}, {}, "first");
  ASSERT_TRUE(first.waitForLog("[window] asked")) << first.log();
  std::string logBefore = first.log();
  std::string journalBefore = first.journal();

  Launch second{first.home};
  second.start({"ZTOSTREL_SIZE=320x200"}, {}, "second");
  EXPECT_EQ(second.wait(), 0);
  std::string err = readAll(first.home / "second-stderr.txt");
  EXPECT_NE(err.find("ztVarnolleOstrel is already running (pid " + std::to_string(first.pid) + ")"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(first.data() / "ztVarnolleOstrel.log.1")) << "the second copy rotated the log";
  std::string logAfter = first.log();
  EXPECT_EQ(logAfter.substr(0, logBefore.size()), logBefore);
  EXPECT_EQ(first.journal().substr(0, journalBefore.size()), journalBefore);

  // SIGTERM ends the first one after its pass, with the usual shutdown.
  kill(first.pid, SIGTERM);
  EXPECT_EQ(first.wait(), 0);
  EXPECT_NE(first.log().find("[INFO] exit"), std::string::npos);
  EXPECT_NE(first.journal().find("state (exit)"), std::string::npos);
  EXPECT_TRUE(fs::exists(first.data() / "saves.dat"));
}

TEST(Program, HelpAndSoundCheck) {
  Launch help{freshHome("help")};
  help.start({}, {"--soundcheck", "-h"}, "help");
  EXPECT_EQ(help.wait(), 0);
  std::string out = readAll(help.home / "help-stdout.txt");
  EXPECT_EQ(out.substr(0, out.find('\n')), "Varnolle's Ostrel 1.2.0 (build 1325)");
  EXPECT_NE(out.find("  ZTOSTREL_SIZE=1280x720"), std::string::npos);
  EXPECT_FALSE(fs::exists(help.data() / "ztVarnolleOstrel.log")) << "help started the game";

  Launch check{help.home};
  check.start({}, {"--soundcheck"}, "check");
  EXPECT_EQ(check.wait(), 0);
  std::string lines = readAll(help.home / "check-stdout.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 51) << lines;
}

TEST(Program, DamagedSaveIsSetAsideAndAFreshIslandStarts) {
  Launch run{freshHome("damaged")};
  fs::create_directories(run.data());
  const std::string junk = "this is no save at all";
  std::ofstream(run.data() / "saves.dat", std::ios::binary) << junk;
  // A crashed run also left its half-written temporary file: it goes at start-up.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const fs::path leftover = run.data() / ("saves.dat.neu-" + std::to_string(ended));
  std::ofstream(leftover, std::ios::binary) << "half a save";
  run.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_QUIT_AFTER=0.5"});
  ASSERT_EQ(run.wait(), 0) << readAll(run.home / "run-stderr.txt");
  EXPECT_NE(run.log().find("store: "), std::string::npos) << run.log();
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_NE(run.log().find("store: removed " + leftover.string() + ", left by an earlier run"), std::string::npos);
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(run.data()))
    if (entry.path().filename().string().rfind("saves.dat.", 0) == 0 && readAll(entry.path()) == junk) kept = true;
  EXPECT_TRUE(kept) << "the damaged save was not kept";
  EXPECT_TRUE(fs::exists(run.data() / "saves.dat"));
}

TEST(Program, UnusableDataDirectoryDoesNotCrash) {
  Launch run{freshHome("nodata")};
  // The data directory's parent is a plain file: nothing can be made there.
  std::ofstream(run.home / "blocked") << "x";
  run.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_QUIT_AFTER=0.5", "XDG_DATA_HOME=" + (run.home / "blocked").string()});
  int code = run.wait();
  EXPECT_EQ(code, 0) << readAll(run.home / "run-stderr.txt");
  EXPECT_EQ(readAll(run.home / "blocked"), "x");
}

// A copy of the program far from its assets: it finds no font directory.
fs::path copyWithoutFonts(const Launch& run) {
  fs::path copy = run.home / "bin" / "ostrel";
  fs::create_directories(copy.parent_path());
  fs::copy_file(programPath(), copy);
  return copy;
}

TEST(Program, MissingFontsEndWithTheReason) {
  Launch run{freshHome("nofonts")};
  const fs::path copy = copyWithoutFonts(run);
  // Mesa's software driver keeps 1 MiB of a context that is closed before its
  // first frame (allocated inside swrast_dri.so); the sanitizer build's leak
  // check would count it against this run, so it is off for this one.
  run.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_QUIT_AFTER=0.5", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"}, {},
            "run", copy.string());
  EXPECT_EQ(run.wait(), 1);
  EXPECT_TRUE(WIFEXITED(run.status)) << "the program crashed";
  std::string log = run.log();
  EXPECT_NE(log.find("[WARN] init failed: font not found: "), std::string::npos) << log;
  // Nobody could click a box on the offscreen driver: it is not shown at all.
  EXPECT_NE(log.find("[INFO] no error box on the offscreen driver"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(run.data() / "saves.dat")) << "the island made at start-up is gone";
}

std::string statusLine(pid_t pid, const std::string& key) {
  std::istringstream status(readAll("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return line;
  return key + " ?";
}

// What is known of the processes: pid, state and what each waits in.
std::string describeProcesses(const std::vector<pid_t>& pids) {
  std::string text;
  for (const pid_t pid : pids) {
    const ProcessStat stat = processStat(pid);
    std::string wchan = readAll("/proc/" + std::to_string(pid) + "/wchan");
    text += " " + std::to_string(pid) + " (state " + std::string(1, stat.state ? stat.state : '?') + ", parent " +
            std::to_string(stat.parent) + ", waiting in " + (wchan.empty() ? "?" : wchan) + ")";
  }
  return text;
}

// The error box of a failed start waits for a click; a termination signal
// still ends the program at once, and the box with it. On X11 the box really
// shows and waits, drawn by a child that SDL forks: the signal comes just as
// that child is there and, in other runs, once the box is on the screen, a
// few times each. Nothing the run started may outlive it, in any of them.
TEST(Program, ATerminationSignalEndsTheErrorBox) {
  const fs::path displayHome = freshHome("errorbox-display");
  VirtualDisplay display;
  ASSERT_TRUE(display.start(displayHome)) << "Xvfb (package xvfb) did not start: "
                                          << readAll(displayHome / "xvfb-stderr.txt");
  struct Moment {
    const char* name;
    bool boxShown;  // else as soon as the box's child exists
  };
  const Moment moments[] = {{"as the box's child is forked", false}, {"while the box shows", true}};
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round)
    for (const Moment& moment : moments) {
      SCOPED_TRACE(std::string("signal ") + moment.name + ", round " + std::to_string(round + 1));
      Launch run{freshHome("errorbox")};
      run.ownSession = true;
      // A round that stops early leaves nothing running either.
      struct EndsItsSession {
        Launch& run;
        ~EndsItsSession() {
          if (run.pid <= 0) return;
          for (const pid_t pid : run.others()) kill(pid, SIGKILL);
          if (!run.ended()) kill(run.pid, SIGKILL);
          waitpid(run.pid, nullptr, 0);
        }
      } cleanup{run};
      const fs::path copy = copyWithoutFonts(run);
      run.start({"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.name, "ZTOSTREL_SIZE=320x200",
                 "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
                {}, "run", copy.string());
      // The box comes right after this line (start-up's own short-lived
      // children come before it). The fork is looked for closely: the signal
      // is to meet the child's first moments.
      ASSERT_TRUE(run.waitForLog("[WARN] init failed: font not found: ")) << run.log();
      const bool forked = waitUntil([&] { return !run.others().empty() || run.ended(); }, 60, 1);
      ASSERT_TRUE(forked && !run.others().empty()) << "no box's child came: " << run.log();
      if (moment.boxShown) {
        waitUntil([&] { return display.dialogShown() || run.ended(); }, 60);
        int status = 0;
        ASSERT_EQ(waitpid(run.pid, &status, WNOHANG), 0)
            << "the box did not wait (" << (WIFSIGNALED(status) ? "signal " : "exit ")
            << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << "): " << run.log();
        ASSERT_TRUE(display.dialogShown()) << "no box on the screen: " << run.log();
        // The box's child has no watcher: our handler would make it deaf to
        // the signal that ends a session.
        for (const pid_t child : run.others()) {
          const std::string caught = statusLine(child, "SigCgt:");
          const unsigned long long mask = std::strtoull(caught.c_str() + caught.find(':') + 1, nullptr, 16);
          EXPECT_EQ(mask >> (SIGTERM - 1) & 1, 0u) << "the box's child catches SIGTERM: " << caught;
        }
      }
      kill(run.pid, SIGTERM);
      EXPECT_EQ(run.wait(60), 1) << "still waiting on the box after SIGTERM";
      EXPECT_TRUE(WIFEXITED(run.status));
      EXPECT_NE(run.log().find("[INFO] terminated while the error box was shown"), std::string::npos) << run.log();
      EXPECT_TRUE(fs::exists(run.data() / "saves.dat"));
      // Whatever the run started ends with it; the display it draws on is
      // still there, so nothing else would end it.
      std::vector<pid_t> left;
      waitUntil([&] { return (left = run.others()).empty(); }, 30);
      EXPECT_TRUE(left.empty()) << "still running after the program ended:" << describeProcesses(left);
      if (!left.empty()) return;  // one round shows it; the next would wait as long again
    }
}

TEST(Program, DeviceResetRebuildsAndGoesOn) {
  Launch run{freshHome("reset")};
  fs::path shot = run.home / "after-reset.bmp";
  // The shot comes late enough that frames pass after the signal even when
  // the software renderer takes a second a frame on a busy machine.
  run.start({"ZTOSTREL_SIZE=320x200", "ZTOSTREL_SHOT=" + shot.string(), "ZTOSTREL_SHOT_AT=5"});
  ASSERT_TRUE(run.waitForLog("[window] asked")) << run.log();
  kill(run.pid, SIGUSR1);
  ASSERT_EQ(run.wait(), 0) << readAll(run.home / "run-stderr.txt");
  EXPECT_NE(run.log().find("render device reset: GL objects rebuilt"), std::string::npos) << run.log();
  testgl::Picture picture;
  ASSERT_TRUE(readBmp(shot, &picture));
  std::set<uint32_t> colours;
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    colours.insert(uint32_t(picture.rgba[i]) << 16 | uint32_t(picture.rgba[i + 1]) << 8 | picture.rgba[i + 2]);
  EXPECT_GT(colours.size(), 2u) << "nothing drawn after the reset";
}

// CPU seconds the process has used so far, from /proc (0 when unreadable).
double cpuSeconds(pid_t pid) {
  std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// A village of 150 buildings and 80 villagers at work, saved into the slot as
// a player's would be, is what the program loads, runs and saves again.
// With OSTREL_MEASURE_SECONDS set it runs that long at 1280 x 720 and
// prints the figures of a developed island (frame rate, memory, CPU).
TEST(Program, ADevelopedIslandLoadsFromItsSaveAndRuns) {
  Launch run{freshHome("developed")};
  size_t villagers = 0;
  const size_t buildings = saveDevelopedIsland(run, &villagers);
  ASSERT_GE(buildings, 100u);

  const char* measure = std::getenv("OSTREL_MEASURE_SECONDS");
  const double seconds = measure ? std::max(std::atof(measure), 15.0) : 1.5;
  // The island itself, not the splash and the title: a camera switch that
  // turns nothing skips them.
  run.start({measure ? "ZTOSTREL_SIZE=1280x720" : "ZTOSTREL_SIZE=320x200",
             "ZTOSTREL_QUIT_AFTER=" + std::to_string(seconds), "ZTOSTREL_ROT=0"});
  if (measure) {
    ASSERT_TRUE(run.waitForLog("first frame after")) << run.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(int((seconds - 12) * 1000)));
    const double before = cpuSeconds(run.pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = cpuSeconds(run.pid) - before;
    std::printf("developed island at 1280x720: %s, %s, CPU %.0f%% of one core over 10 s\n",
                statusLine(run.pid, "VmRSS").c_str(), statusLine(run.pid, "VmHWM").c_str(), used * 10);
  }
  ASSERT_EQ(run.wait(seconds + 60), 0) << readAll(run.home / "run-stderr.txt");
  const std::string log = run.log();
  EXPECT_EQ(log.find("store: new island"), std::string::npos) << "the save was not loaded:\n" << log;
  for (const char* line : {"first frame after", "frames: "})
    if (size_t at = log.find(line); at != std::string::npos)
      std::printf("%s\n", log.substr(at, log.find('\n', at) - at).c_str());

  store::resetRun();
  store::setDataDir(run.data().string());
  store::init(double(time(nullptr)));
  EXPECT_TRUE(store::hadSave());
  EXPECT_EQ(store::game().buildings.size(), buildings);
  // Villagers may move away while it runs; the village is still the one saved.
  EXPECT_GT(store::game().villagers.size(), villagers / 2);
  store::resetRun();
  store::setDataDir("");
}

}  // namespace
