// Names in the data folder that hold no regular file: a link planted at a slot,
// the settings or a temporary name, or a FIFO there. None is read or written
// through, none blocks the game; each is set aside like an unreadable file.
// Also the clock readings the store cannot count with.
#include "tests/store/store_fixture.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

using namespace storetest;

class StoreLinks : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    victim = path("/victim.txt");
    ASSERT_TRUE(writeBytes(victim, "someone else's file"));
  }
  void plantLink(const std::string& at) { ASSERT_EQ(::symlink(victim.c_str(), at.c_str()), 0); }
  void plantFifo(const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }
  std::string victim;
};

TEST_F(StoreLinks, ALinkOrFifoInASlotIsSetAsideAndNeverReadOrWrittenThrough) {
  for (const bool fifo : {false, true}) {
    const std::string slot = path("/saves.dat");
    for (const std::string& name : fs::listDir(dir))
      if (name != "victim.txt") fs::remove(dir + "/" + name);
    if (fifo) plantFifo(slot);
    else plantLink(slot);
    newLog();
    const auto started = std::chrono::steady_clock::now();
    restart();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(store::hadSave());
    EXPECT_TRUE(fs::isPlainFile(slot)) << "a new island took the slot";
    EXPECT_EQ(openedText(slot), core::encode(store::game(), true));
    EXPECT_TRUE(fs::exists(slot + ".unlesbar")) << "the odd entry is kept, moved aside";
    EXPECT_FALSE(fs::isPlainFile(slot + ".unlesbar"));
    EXPECT_EQ(readAll(victim), "someone else's file");
    const std::string log = newLog();
    EXPECT_NE(log.find("[WARN] store: " + slot + " is not a regular file"), std::string::npos) << log;
  }
}

TEST_F(StoreLinks, ALinkAtTheSettingsIsNotFollowed) {
  plantLink(path("/settings.dat"));
  newLog();
  restart();
  EXPECT_EQ(store::settings().slot, 0);
  // Not opened at all: set aside as unreadable, not judged by what it points to.
  EXPECT_TRUE(fs::exists(path("/settings.dat.unlesbar")));
  EXPECT_FALSE(fs::exists(path("/settings.dat.manipuliert")));
  EXPECT_NE(newLog().find(path("/settings.dat") + " is not a regular file"), std::string::npos);
  EXPECT_TRUE(store::saveSettings());
  EXPECT_TRUE(fs::isPlainFile(path("/settings.dat")));
  EXPECT_EQ(readAll(victim), "someone else's file");
}

// Each running copy writes through a temporary name of its own; whatever
// stands at that name is not written through.
TEST_F(StoreLinks, TheTemporaryFileIsThisCopysOwnAndNoLinkIsFollowed) {
  store::init(g_now);
  const std::string slot = path("/saves.dat");
  EXPECT_EQ(store::temporaryName(slot), slot + ".neu-" + std::to_string(static_cast<long long>(::getpid())));
  for (const bool fifo : {false, true}) {
    if (fifo) plantFifo(store::temporaryName(slot));
    else plantLink(store::temporaryName(slot));
    store::game().coins = fifo ? 4321 : 1234;
    EXPECT_TRUE(store::saveGame());
    EXPECT_EQ(readAll(victim), "someone else's file");
    EXPECT_FALSE(fs::exists(store::temporaryName(slot)));
    EXPECT_EQ(openedText(slot), core::encode(store::game(), true));
  }
}

TEST_F(StoreLinks, ClockReadingsBefore1970OrNotANumberCountAsZero) {
  EXPECT_EQ(store::clockMillis(1.5), 1500u);
  EXPECT_EQ(store::clockMillis(kNoon), static_cast<std::uint64_t>(kNoon) * 1000u);
  for (const double bad : {-1.0, -1e12, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e300})
    EXPECT_EQ(store::clockMillis(bad), 0u) << bad;
  // A store whose clock went before 1970 or wrong still saves and backs up.
  for (const double bad : {-86400.0 * 400, std::numeric_limits<double>::quiet_NaN()}) {
    g_now = bad;
    restart();
    EXPECT_TRUE(store::saveGame());
  }
}

}  // namespace
