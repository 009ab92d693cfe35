// A crash in the middle of a save never loses the slot. A child process saves
// two different games in turn as fast as it can; the parent kills it with
// SIGKILL at many points of that loop (right at its start, inside the first
// save, after one or two saves, from a microsecond to a few milliseconds in)
// and after every kill checks that the slot, opened by a fresh run, holds one
// of the two games byte for byte: never missing, never unreadable, never set
// aside. Every kill lands inside some save, because saving is all the child
// does, so the property is checked at whatever step the kill happens to hit.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/store/store_fixture.h"
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <thread>

#include "core/island/builders.h"
#include "core/island/newgame.h"

namespace {

using namespace storetest;

constexpr int kKills = 100;
constexpr int kMaxChildSaves = 5000;  // a child the parent failed to kill still ends

// The child's count of finished saves, in memory both processes see.
struct SharedCounter {
  std::atomic<int> saves{0};
};
static_assert(std::atomic<int>::is_always_lock_free, "shared between processes");

// The child's whole life: a fresh run of the store on the same directory,
// saving the two games in turn, starting with the one not on disk.
[[noreturn]] void saveLoop(const std::string& dir, const core::Game* games, int first,
                           SharedCounter* counter) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that crashed
#endif
  store::resetRun();
  store::setDataDir(dir);
  for (int round = 0; round < kMaxChildSaves; ++round) {
    store::game() = games[(first + round) % 2];
    if (!store::saveGame()) _exit(3);
    counter->saves.fetch_add(1);
  }
  _exit(0);
}

// Waits until the child has finished `target` saves; false when it ended first
// or takes far too long.
bool waitForSaves(pid_t child, const SharedCounter* counter, int target) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (counter->saves.load() < target) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return true;
}

bool isSetAside(const std::string& name) {
  for (const char* suffix : {".unlesbar", ".manipuliert", ".ueberschrieben", ".geloescht"}) {
    if (name.find(suffix) != std::string::npos) return true;
  }
  return false;
}

TEST_F(StoreTest, KilledSavesNeverLoseTheSlot) {
  // Two games that differ in coins, buildings and villagers.
  auto games = std::make_unique<core::Game[]>(2);
  core::newGame(games[0], kNoon, 4242, core::kHomeIslandSeed);
  games[0].coins = 1111;
  games[1] = games[0];
  games[1].coins = 2222;
  for (int index = 0; index < 6; ++index)
    core::addBuilding(games[1], core::Kind::cottage, 3 + 2 * index, 40);
  core::addVillager(games[1], core::Job::farmer);
  const std::string texts[2] = {core::encode(games[0], true), core::encode(games[1], true)};
  ASSERT_NE(texts[0], texts[1]);

  const std::string slot = store::slotPath(0);
  store::game() = games[0];
  ASSERT_TRUE(store::saveGame()) << "the slot holds the first game before any kill";
  int onDisk = 0;

  void* mapped = mmap(nullptr, sizeof(SharedCounter), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  SharedCounter* counter = new (mapped) SharedCounter;

  int seen[2] = {0, 0};
  int leftTemporary = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    counter->saves.store(0);
    // Kill points: after 0, 1 or 2 finished saves, then 1 us .. 4 ms more.
    int target = kill % 3;
    auto delay = std::chrono::microseconds(1 << (kill % 13));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveLoop(dir, games.get(), 1 - onDisk, counter);

    bool reached = waitForSaves(child, counter, target);
    if (reached) std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(reached) << "kill " << kill << ": the child stopped saving (status " << status
                         << ")";
    // A child that ran out of saves before the kill (a parent stalled for
    // seconds) has ended normally; only a failed save is an error.
    bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "kill " << kill << ": status " << status;

    // The file itself, opened directly: exactly one of the two games.
    std::string text = openedText(slot);
    int which = text == texts[0] ? 0 : (text == texts[1] ? 1 : -1);
    ASSERT_NE(which, -1) << "kill " << kill << " after " << target << " saves + " << delay.count()
                         << " us: the slot holds neither game ("
                         << (fs::isFile(slot) ? "unreadable" : "missing") << ")";
    ++seen[which];
    onDisk = which;
    for (const std::string& name : fs::listDir(dir))
      if (name.rfind("saves.dat.neu", 0) == 0) ++leftTemporary;

    // A fresh run of the game clears what the killed one left, opens the slot
    // as a save and sets nothing aside.
    store::resetRun();
    store::removeStaleTemporaries();
    for (const std::string& name : fs::listDir(dir))
      ASSERT_EQ(name.find(".neu-"), std::string::npos) << "kill " << kill << ": " << name << " stayed";
    store::init(g_now);
    ASSERT_TRUE(store::hadSave()) << "kill " << kill;
    EXPECT_FALSE(store::hadTamperedSave()) << "kill " << kill;
    EXPECT_EQ(store::game().coins, which == 0 ? 1111 : 2222) << "kill " << kill;
    for (const std::string& name : fs::listDir(dir)) {
      ASSERT_FALSE(isSetAside(name)) << "kill " << kill << ": " << name;
    }
  }
  munmap(mapped, sizeof(SharedCounter));
  std::printf("  %d kills: first game %d times, second game %d times, %d left a .neu file\n",
              kKills, seen[0], seen[1], leftTemporary);
}

}  // namespace
