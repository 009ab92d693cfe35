// Files the store cannot use: tampered, unreadable and undecodable files set
// aside (never deleted), the suffix counters, saves of newer and older builds,
// and writes that fail.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

using namespace storetest;

TEST_F(StoreTest, TamperedSlotIsSetAsideAndReplaced) {
  store::init(g_now);
  std::string sealed = readAll(path("/saves.dat"));
  sealed[60] ^= 0x01;  // one byte of the ciphertext
  ASSERT_TRUE(writeBytes(path("/saves.dat"), sealed));
  newLog();

  restart();
  EXPECT_EQ(readAll(path("/saves.dat.manipuliert")), sealed) << "moved aside, byte for byte";
  EXPECT_TRUE(store::hadTamperedSave());
  EXPECT_FALSE(store::hadSave());
  EXPECT_EQ(openedText(path("/saves.dat")), core::encode(store::game(), true))
      << "a new island took the slot";
  std::string log = newLog();
  EXPECT_NE(log.find("[WARN] store: " + path("/saves.dat") + " failed the seal check"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[WARN] store: " + path("/saves.dat") + " moved aside as " +
                     path("/saves.dat.manipuliert")),
            std::string::npos)
      << log;

  // The flag stays for the rest of the run, even after a clean load.
  store::selectSlot(1, g_now);
  store::selectSlot(0, g_now);
  EXPECT_TRUE(store::hadTamperedSave());
}

// Taken set-aside names: first the Unix time is added, then "-2" up to "-99".
TEST_F(StoreTest, SetAsideNamesCountUpWhenTaken) {
  std::string slot = path("/saves.dat");
  std::string timed = slot + ".manipuliert-" + std::to_string(static_cast<long long>(g_now));
  struct Case {
    const char* what;
    std::vector<std::string> taken;
    std::string expected;
  };
  const Case cases[] = {
      {"free name", {}, slot + ".manipuliert"},
      {"name taken", {slot + ".manipuliert"}, timed},
      {"name and time taken", {slot + ".manipuliert", timed}, slot + ".manipuliert-2"},
      {"up to -3 taken", {slot + ".manipuliert", timed, slot + ".manipuliert-2",
                          slot + ".manipuliert-3"}, slot + ".manipuliert-4"},
  };
  for (const Case& test : cases) {
    for (const std::string& name : fs::listDir(dir)) fs::remove(dir + "/" + name);
    for (const std::string& name : test.taken) ASSERT_TRUE(writeBytes(name, "older"));
    ASSERT_TRUE(writeBytes(slot, "not a sealed file at all, but long enough to look like one....."));
    restart();
    EXPECT_EQ(readAll(test.expected), "not a sealed file at all, but long enough to look like one.....")
        << test.what;
    for (const std::string& name : test.taken) EXPECT_EQ(readAll(name), "older") << test.what;
  }
}

TEST_F(StoreTest, AFileThatCannotBeSetAsideMakesItsPathReadOnly) {
  std::string slot = path("/saves.dat");
  std::string bad = "changed bytes";
  ASSERT_TRUE(writeBytes(slot, bad));
  ASSERT_TRUE(writeBytes(slot + ".manipuliert", "x"));
  ASSERT_TRUE(writeBytes(slot + ".manipuliert-" + std::to_string(static_cast<long long>(g_now)), "x"));
  for (int number = 2; number < 100; ++number) {
    ASSERT_TRUE(writeBytes(slot + ".manipuliert-" + std::to_string(number), "x"));
  }
  store::init(g_now);
  EXPECT_EQ(readAll(slot), bad) << "the new island is never written over it";
  EXPECT_FALSE(store::saveGame());
  EXPECT_EQ(readAll(slot), bad);
  EXPECT_TRUE(store::hadTamperedSave());
}

TEST_F(StoreTest, UnreadableAndUndecodableSlotsAreSetAside) {
  struct Case {
    const char* what;
    bool sealed;
    std::string content;
    const char* line;
  };
  const Case cases[] = {
      {"empty file", false, "", " exists but could not be read"},
      {"text that is no save", true, "hello\n", "store: save could not be read, setting it aside"},
  };
  for (const Case& test : cases) {
    std::string slot = path("/saves.dat");
    fs::remove(slot + ".unlesbar");
    std::string bytes = test.sealed ? platform::saveEncrypt(test.content) : test.content;
    ASSERT_TRUE(writeBytes(slot, bytes));
    newLog();
    restart();
    EXPECT_EQ(readAll(slot + ".unlesbar"), bytes) << test.what;
    EXPECT_FALSE(store::hadSave()) << test.what;
    EXPECT_FALSE(store::hadTamperedSave()) << test.what;
    EXPECT_EQ(openedText(slot), core::encode(store::game(), true)) << test.what;
    std::string log = newLog();
    EXPECT_NE(log.find(test.line), std::string::npos) << test.what << "\n" << log;
  }
}

// Mended: a settings file that opens but does not decode used to be
// overwritten by the next saveSettings; it is now set aside first.
TEST_F(StoreTest, UndecodableSettingsAreSetAsideBeforeTheyAreOverwritten) {
  std::string settings = path("/settings.dat");
  std::string bytes = platform::saveEncrypt("no settings in here\n");
  ASSERT_TRUE(writeBytes(settings, bytes));
  store::init(g_now);
  EXPECT_EQ(store::settings().volume, 70) << "defaults replace it in memory";
  EXPECT_EQ(readAll(settings + ".unlesbar"), bytes);
  ASSERT_TRUE(store::saveSettings());
  EXPECT_EQ(readAll(settings + ".unlesbar"), bytes);
  core::Settings reread;
  EXPECT_TRUE(core::decodeSettings(openedText(settings), &reread));

  // A tampered settings file is set aside too, and the defaults apply.
  std::string sealed = readAll(settings);
  sealed[sealed.size() - 1] ^= 0x40;
  ASSERT_TRUE(writeBytes(settings, sealed));
  store::settings().volume = 5;
  restart();
  EXPECT_EQ(store::settings().volume, 70);
  EXPECT_EQ(readAll(settings + ".manipuliert"), sealed);
  EXPECT_FALSE(store::hadTamperedSave()) << "only the current slot's file sets the flag";
}

TEST_F(StoreTest, NewerBuildSaveIsPlayedButNeverWritten) {
  store::init(g_now);
  store::game().coins = 999;
  std::string newer = textOfBuild(store::game(), core::kSaveBuild + 75);
  writeSlot(0, newer);
  std::string bytes = readAll(path("/saves.dat"));
  newLog();

  restart();
  EXPECT_TRUE(store::hadSave());
  EXPECT_TRUE(store::newerSave());
  EXPECT_EQ(store::game().coins, 999);
  std::string log = newLog();
  EXPECT_NE(log.find("[WARN] store: save was written by build " +
                     std::to_string(core::kSaveBuild + 75) + ", this is build " +
                     std::to_string(core::kSaveBuild) + " - read only, never overwritten"),
            std::string::npos)
      << log;

  store::game().coins = 1;
  EXPECT_FALSE(store::saveGame());
  g_now += kDay;
  EXPECT_FALSE(store::saveGame());
  EXPECT_EQ(readAll(path("/saves.dat")), bytes);
  for (int weekday = 0; weekday < 7; ++weekday) {
    EXPECT_FALSE(fs::isFile(path("/backup-1-" + std::to_string(weekday) + ".dat")))
        << "a read-only slot is not backed up either";
  }
  store::selectSlot(1, g_now);
  EXPECT_EQ(readAll(path("/saves.dat")), bytes) << "leaving the slot does not write it";
  store::selectSlot(0, g_now);
  EXPECT_TRUE(store::newerSave());
  EXPECT_EQ(readAll(path("/saves.dat")), bytes);
}

// Mended: once a new game or a delete has moved the newer save aside, the
// slot's path is free again; before, the new island was silently never written.
TEST_F(StoreTest, NewerBuildSlotIsWritableOnceItsFileIsSetAside) {
  store::init(g_now);
  writeSlot(0, textOfBuild(store::game(), core::kSaveBuild + 75));
  std::string bytes = readAll(path("/saves.dat"));
  restart();
  ASSERT_TRUE(store::newerSave());

  store::newGameInSlot(0, g_now);
  EXPECT_EQ(readAll(path("/saves.dat.ueberschrieben")), bytes);
  EXPECT_EQ(openedText(path("/saves.dat")), core::encode(store::game(), true))
      << "the new island is on disk";
  store::game().coins = 31;
  EXPECT_TRUE(store::saveGame());

  // The same through a delete, with no other slot to fall back on.
  writeSlot(0, textOfBuild(store::game(), core::kSaveBuild + 1));
  bytes = readAll(path("/saves.dat"));
  restart();
  ASSERT_TRUE(store::newerSave());
  ASSERT_TRUE(store::deleteSlot(0, g_now));
  EXPECT_EQ(readAll(path("/saves.dat.geloescht")), bytes);
  EXPECT_EQ(openedText(path("/saves.dat")), core::encode(store::game(), true));
}

TEST_F(StoreTest, OlderBuildSaveGetsOneUpgradeCopy) {
  store::init(g_now);
  writeSlot(1, textOfBuild(store::game(), core::kSaveBuild - 25));
  std::string bytes = readAll(path("/slot2.dat"));
  std::string copy = path("/slot2.dat.vor-build-" + std::to_string(core::kSaveBuild));
  newLog();

  store::selectSlot(1, g_now);
  EXPECT_TRUE(store::hadSave());
  EXPECT_FALSE(store::newerSave());
  EXPECT_EQ(readAll(copy), bytes) << "the old build's sealed bytes";
  std::string log = newLog();
  EXPECT_NE(log.find("[INFO] store: copy before upgrade from build " +
                     std::to_string(core::kSaveBuild - 25) + ": " + copy),
            std::string::npos)
      << log;
  EXPECT_TRUE(store::saveGame()) << "an older save is written normally";

  // A later load of another old save leaves the first copy alone.
  store::selectSlot(0, g_now);
  writeSlot(1, textOfBuild(store::game(), core::kSaveBuild - 5));
  store::selectSlot(1, g_now);
  EXPECT_TRUE(store::hadSave());
  EXPECT_EQ(readAll(copy), bytes);
}

// Mended: an empty sealing result used to be written over the slot.
TEST_F(StoreTest, EmptySealingResultIsAFailedWrite) {
  store::init(g_now);
  std::string before = readAll(path("/saves.dat"));
  store::setSealer([](const std::string&) { return std::string(); });
  newLog();
  EXPECT_FALSE(store::saveGame());
  EXPECT_FALSE(store::saveSettings());
  EXPECT_EQ(readAll(path("/saves.dat")), before);
  EXPECT_FALSE(fs::isFile(path("/settings.dat")));
  std::string log = newLog();
  EXPECT_NE(log.find("[WARN] store: could not write " + path("/saves.dat")), std::string::npos)
      << log;
  EXPECT_NE(log.find("[WARN] store: could not write " + path("/settings.dat")), std::string::npos)
      << log;
  store::setSealer(nullptr);
  EXPECT_TRUE(store::saveGame());
}

// A write that cannot finish reports failure and leaves the old file intact.
TEST_F(StoreTest, FailedWritesAreReportedAndKeepTheOldFile) {
  store::init(g_now);
  std::string slot = path("/saves.dat");
  std::string before = readAll(slot);

  // The temporary file cannot be created.
  ASSERT_TRUE(fs::ensureDir(store::temporaryName(slot) + "/blocker"));
  newLog();
  store::game().coins = 5;
  EXPECT_FALSE(store::saveGame());
  EXPECT_EQ(readAll(slot), before);
  EXPECT_NE(newLog().find("[WARN] store: could not write " + slot), std::string::npos);
  ASSERT_TRUE(fs::remove(store::temporaryName(slot) + "/blocker"));
  ASSERT_TRUE(fs::remove(store::temporaryName(slot)));

  // The rename cannot replace the target (a directory in the settings' place).
  ASSERT_TRUE(fs::ensureDir(path("/settings.dat/blocker")));
  EXPECT_FALSE(store::saveSettings());
  EXPECT_TRUE(fs::isDir(path("/settings.dat/blocker")));

  EXPECT_TRUE(store::saveGame()) << "the next attempt overwrites the temporary file";
}

// Temporary files that earlier runs left go at start-up; anything else with a
// similar name, this run's own temporary and the files of a writer still
// running stay.
TEST_F(StoreTest, StaleTemporaryFilesOfEarlierRunsAreRemoved) {
  // A process that has ended: its id names files nobody writes any more.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string gone = std::to_string(static_cast<long long>(ended));
  const std::string own = std::to_string(static_cast<long long>(::getpid()));
  const std::string running = std::to_string(static_cast<long long>(::getppid()));
  const std::vector<std::string> stale = {
      "saves.dat.neu-" + gone,           "slot2.dat.neu-" + gone,  "slot3.dat.neu-" + gone,
      "settings.dat.neu-" + gone,        "backup-3-6.dat.neu-" + gone,
      "saves.dat.vor-build-1300.neu-" + gone,
  };
  const std::vector<std::string> kept = {
      "saves.dat.neu-" + own,            // this run's own
      "saves.dat.neu-" + running,        // a process that still runs
      "saves.dat.neu",                   // no process id
      "saves.dat.neu-12x",               "saves.dat.neu-",
      "saves.dat.neu-" + gone + ".bak",  "notes.txt.neu-" + gone,
      "slot4.dat.neu-" + gone,           "backup-4-1.dat.neu-" + gone,
      "backup-1-7.dat.neu-" + gone,      "saves.dat.vor-build-.neu-" + gone,
      "saves.dat.manipuliert.neu-" + gone, "saves.dat.neu-99999999999999999999",
  };
  for (const std::string& name : stale) ASSERT_TRUE(writeBytes(path("/" + name), "half a save"));
  for (const std::string& name : kept) ASSERT_TRUE(writeBytes(path("/" + name), "someone's file"));
  // Not a plain file: a folder and a link under a stale name stay too.
  fs::ensureDir(path("/backup-1-1.dat.neu-" + gone));
  ASSERT_EQ(::symlink(path("/notes.txt.neu-" + gone).c_str(), path("/backup-2-2.dat.neu-" + gone).c_str()), 0);
  newLog();

  EXPECT_EQ(store::removeStaleTemporaries(), static_cast<int>(stale.size()));
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(path("/" + name))) << name;
  for (const std::string& name : kept) EXPECT_EQ(readAll(path("/" + name)), "someone's file") << name;
  EXPECT_TRUE(fs::isDir(path("/backup-1-1.dat.neu-" + gone)));
  EXPECT_TRUE(fs::exists(path("/backup-2-2.dat.neu-" + gone)));
  const std::string log = newLog();
  EXPECT_NE(log.find("[INFO] store: removed " + path("/saves.dat.neu-" + gone) + ", left by an earlier run"),
            std::string::npos)
      << log;
  EXPECT_EQ(store::removeStaleTemporaries(), 0);
}

}  // namespace
