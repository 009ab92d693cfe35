// A window nobody can see costs next to nothing: the real program on its own
// virtual X display, its window unmapped (hidden) as a desktop does when it
// is minimised, then measured by its own CPU time. It draws nothing and
// rests its sound, yet the island lives on and is saved on the autosave's
// clock; mapped again it draws again, and it ends cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/game/shell/virtual_display.h"

namespace {

using namespace programtest;

// User and system CPU seconds the process has used so far.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoll(field);
    if (i == 15) system = std::stoll(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct UnseenProgram : ::testing::Test, DrivenProgram {
  UnseenProgram() : DrivenProgram("unseenprogram") {}
  void TearDown() override { stop(); }
};

TEST_F(UnseenProgram, HiddenWindowDrawsNothingWhileTheIslandLivesAndIsSaved) {
  ASSERT_TRUE(display.start(game.home)) << readAll(game.home / "xvfb-stderr.txt");
  const fs::path suppressions = game.home / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  game.start({"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.name, "ZTOSTREL_HOUR=11", "ZTOSTREL_SIZE=640x400",
              "LSAN_OPTIONS=suppressions=" + suppressions.string()},
             {}, "unseen");
  std::string found;
  ASSERT_EQ(run(display.name, {"xdotool", "search", "--sync", "--name", "Ostrel"}, &found), 0);
  window = found.substr(0, found.find('\n'));
  ASSERT_FALSE(waitLine("first frame after", 0, 120).empty()) << game.log();
  // A few frames on screen first, so start-up work is over.
  std::this_thread::sleep_for(std::chrono::seconds(2));

  size_t mark = logMark();
  ASSERT_EQ(run(display.name, {"xdotool", "windowunmap", window}), 0);
  ASSERT_FALSE(waitLine("window unseen: drawing stops", mark, 20).empty()) << game.log();

  // Under 2 % of one core while hidden (a drawn frame alone costs far more).
  double cpu0 = cpuSeconds(game.pid), wall0 = wallSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(8));
  double used = (cpuSeconds(game.pid) - cpu0) / (wallSeconds() - wall0);
  EXPECT_LT(used, 0.02) << "share of a core used while hidden";
  std::cout << "hidden for 8 s: " << used * 100 << " % of a core\n";

  // The autosave comes round while hidden: the slot is written again.
  const fs::path slot = game.data() / "saves.dat";
  ASSERT_TRUE(fs::exists(slot));
  auto before = fs::last_write_time(slot);
  bool saved = false;
  for (double until = wallSeconds() + 30; !saved && wallSeconds() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    saved = fs::last_write_time(slot) > before;
  }
  EXPECT_TRUE(saved) << "no autosave while the window was hidden";
  EXPECT_EQ(game.log().find("window seen", mark), std::string::npos) << "it stayed hidden throughout";

  // Shown again, it draws again; then it ends as always.
  mark = logMark();
  ASSERT_EQ(run(display.name, {"xdotool", "windowmap", window}), 0);
  EXPECT_FALSE(waitLine("window seen: drawing again", mark, 20).empty()) << game.log();
  kill(game.pid, SIGTERM);
  EXPECT_EQ(game.wait(30), 0);
  EXPECT_NE(game.log().find("[INFO] exit"), std::string::npos) << game.log();
}

}  // namespace
