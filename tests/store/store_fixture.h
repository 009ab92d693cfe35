// Shared set-up of the store tests: a fresh data directory per test, a clock
// the test moves by hand, the log read back line by line, and helpers that
// write slot files the way an older, newer or hostile program would.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/save/savetext.h"
#include "platform/files.h"
#include "platform/log.h"
#include "store/sealed.h"
#include "store/store.h"

namespace storetest {

namespace fs = platform::fs;

// Saturday 2024-06-01 12:00 UTC: noon keeps the local date the same in most zones.
inline constexpr double kNoon = 1717243200.0;
inline constexpr double kDay = 86400.0;

inline double g_now = kNoon;

inline int localWeekday(double seconds) {
  std::time_t whole = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&whole, &parts);
  return parts.tm_wday;
}

inline std::string readAll(const std::string& path) {
  std::string bytes;
  if (!fs::readFile(path, &bytes)) return "<missing>";
  return bytes;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
  return fs::writeFile(path, bytes);
}

// The opened save text of a sealed file, or "" when it does not open.
inline std::string openedText(const std::string& path) {
  std::string text;
  if (platform::saveDecrypt(readAll(path), &text) != platform::kSealOpened) return "";
  return text;
}

// The save text of the live game with its "build" line changed to `build`.
inline std::string textOfBuild(const core::Game& game, int build) {
  std::string text = core::encode(game, true);
  std::string line = "\nbuild " + std::to_string(core::kSaveBuild) + "\n";
  std::size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos) << "a full save carries its build line";
  if (at != std::string::npos) {
    text.replace(at, line.size(), "\nbuild " + std::to_string(build) + "\n");
  }
  return text;
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    static bool logOpen = false;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp");
    if (!logOpen) {
      loginit(base + "/store-test.log");
      logOpen = true;
    }
    dir = base + "/store-" + std::to_string(++counter);
    fs::ensureDir(dir);
    store::resetRun();
    store::setDataDir(dir);
    store::setSealer(nullptr);
    g_now = kNoon;
    store::setClock([] { return g_now; });
    logStart = fs::fileSize(logpath());
  }
  void TearDown() override {
    store::setClock(nullptr);
    store::setSealer(nullptr);
    store::setDataDir("");
  }

  // Everything logged since the test began (or since the last call of newLog).
  std::string newLog() {
    std::string all = readAll(logpath());
    std::string result = all.substr(static_cast<std::size_t>(logStart < 0 ? 0 : logStart));
    logStart = static_cast<std::int64_t>(all.size());
    return result;
  }
  std::string path(const std::string& name) const { return dir + name; }
  // A new run of the program: memory forgotten, files kept.
  void restart() {
    store::resetRun();
    store::init(g_now);
  }
  // Seals a save text of the given build into a slot file.
  void writeSlot(int slot, const std::string& text) {
    ASSERT_TRUE(writeBytes(store::slotPath(slot), platform::saveEncrypt(text)));
  }

  std::string dir;
  std::int64_t logStart = 0;
};

}  // namespace storetest
