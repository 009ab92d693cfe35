// What the real program holds in memory once it runs steadily, on a new
// island and on a developed one (150 buildings, 80 villagers at work), under
// X11 (its own Xvfb) and on SDL's offscreen driver, each at 1280 x 720. The
// figures are printed for the record (OSTREL_MEASURE_SECONDS sets how long
// each run lasts before it is measured, 10 s by default); the test fails only
// far above them, where frames queued behind the driver once held gigabytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/game/harness/program_driver.h"

namespace {

using namespace programtest;

constexpr long kBoundKiB = 1024 * 1024;  // 1 GiB

// The number of a log line "<start><number>", or -1.
double logFigure(const std::string& log, const std::string& start) {
  const size_t at = log.find(start);
  return at == std::string::npos ? -1 : std::atof(log.c_str() + at + start.size());
}

TEST(ResidentProgram, ANewAndADevelopedIslandHoldTheirMemoryOnBothDrivers) {
  const char* measure = std::getenv("OSTREL_MEASURE_SECONDS");
  const double seconds = measure ? std::max(std::atof(measure), 5.0) : 10.0;
  const struct {
    const char* driver;
    bool developed;
  } cases[] = {{"x11", false}, {"offscreen", false}, {"x11", true}, {"offscreen", true}};
  for (const auto& c : cases) {
    const std::string name = std::string(c.driver) + (c.developed ? " developed" : " new");
    Launch run{freshHome(std::string("resident-") + c.driver + (c.developed ? "-developed" : "-new"))};
    if (c.developed) {
      ASSERT_GE(saveDevelopedIsland(run), 100u);
    }
    VirtualDisplay display;
    // The island itself, not the splash and the title: a camera switch that
    // turns nothing skips them.
    std::vector<std::string> env = {"ZTOSTREL_SIZE=1280x720", "ZTOSTREL_HOUR=12", "ZTOSTREL_ROT=0",
                                    "ZTOSTREL_QUIT_AFTER=" + std::to_string(seconds + 300)};
    if (std::string(c.driver) == "x11") {
      ASSERT_TRUE(display.start(run.home)) << readAll(run.home / "xvfb-stderr.txt");
      const fs::path suppressions = run.home / "lsan.supp";
      std::ofstream(suppressions) << "leak:libdbus-1.so\n";
      env.insert(env.end(), {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.name,
                             "LSAN_OPTIONS=suppressions=" + suppressions.string()});
    }
    run.start(env);
    ASSERT_TRUE(run.waitForLog("first frame after", 120)) << name << "\n" << run.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
    const long resident = statusKiB(run.pid, "VmRSS"), peak = statusKiB(run.pid, "VmHWM");
    kill(run.pid, SIGTERM);
    ASSERT_EQ(run.wait(60), 0) << name << "\n" << readAll(run.home / "run-stderr.txt");
    const std::string log = run.log();
    const double frames = logFigure(log, "frames: "), first = logFigure(log, "first frame after ");
    std::printf("%-19s after %4.0f s: resident %6.1f MiB, peak %6.1f MiB; first frame after %.2f s, %.0f frames\n",
                name.c_str(), seconds, double(resident) / 1024, double(peak) / 1024, first, frames);
    EXPECT_GT(resident, 0) << name;
    EXPECT_LT(resident, kBoundKiB) << name << ": frames queued behind the driver?";
  }
}

}  // namespace
