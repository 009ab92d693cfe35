// The store's main paths: first start, save and reload, the three slots,
// slot select, new and delete, slot summaries and the weekday backups.
#include "tests/store/store_fixture.h"

#include <set>

namespace {

using namespace storetest;

TEST_F(StoreTest, FirstStartMakesAndWritesANewIsland) {
  store::init(g_now);
  const core::Settings defaults;
  EXPECT_EQ(store::settings().volume, 70);
  EXPECT_EQ(store::settings().music, defaults.music);
  EXPECT_EQ(store::currentSlot(), 0);
  EXPECT_FALSE(store::hadSave());
  EXPECT_FALSE(store::newerSave());
  EXPECT_FALSE(store::hadTamperedSave());
  EXPECT_NE(store::game().islandSeed, 0x5EA51DEu) << "a real island, not the default game";
  EXPECT_EQ(store::game().savedAt, g_now);

  EXPECT_EQ(store::slotPath(0), path("/saves.dat"));
  EXPECT_EQ(openedText(path("/saves.dat")), core::encode(store::game(), true));
  EXPECT_FALSE(fs::isFile(store::temporaryName(path("/saves.dat")))) << "the temporary file was moved into place";
  EXPECT_FALSE(fs::isFile(path("/settings.dat"))) << "start-up does not write the settings";
  for (int weekday = 0; weekday < 7; ++weekday) {
    EXPECT_FALSE(fs::isFile(path("/backup-1-" + std::to_string(weekday) + ".dat")));
  }
  std::string log = newLog();
  EXPECT_NE(log.find("[INFO] store: new island " + std::to_string(store::game().islandSeed) + "\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("WARN"), std::string::npos) << log;
}

TEST_F(StoreTest, SaveAndReloadGiveTheSameGame) {
  store::init(g_now);
  store::game().coins = 12345;
  store::game().level = 7;
  ASSERT_TRUE(store::saveGame());
  std::string saved = core::encode(store::game(), true);
  store::settings().volume = 33;
  ASSERT_TRUE(store::saveSettings());
  newLog();

  restart();
  EXPECT_TRUE(store::hadSave());
  EXPECT_EQ(core::encode(store::game(), true), saved);
  EXPECT_EQ(store::settings().volume, 33);
  std::string log = newLog();
  std::string loaded = "store: save loaded (version 3, build " + std::to_string(core::kSaveBuild) +
                       ", level 7, buildings " + std::to_string(store::game().buildings.size()) +
                       ", villagers " + std::to_string(store::game().villagers.size()) + ")";
  EXPECT_NE(log.find(loaded), std::string::npos) << log;
  EXPECT_EQ(log.find("new island"), std::string::npos) << "a loaded save is not replaced";
  EXPECT_FALSE(fs::isFile(path("/saves.dat.vor-build-" + std::to_string(core::kSaveBuild))))
      << "a save of this very build needs no upgrade copy";
}

TEST_F(StoreTest, ThreeSlotsKeepTheirOwnGames) {
  store::init(g_now);
  store::game().coins = 100;
  std::uint32_t firstSeed = store::game().islandSeed;
  store::selectSlot(1, g_now);
  EXPECT_EQ(store::currentSlot(), 1);
  EXPECT_EQ(store::settings().slot, 1);
  EXPECT_FALSE(store::hadSave()) << "slot 2 was empty: a new island";
  EXPECT_TRUE(fs::isFile(path("/slot2.dat")));
  store::game().coins = 200;
  store::selectSlot(2, g_now);
  EXPECT_TRUE(fs::isFile(path("/slot3.dat")));
  store::game().coins = 300;
  store::saveGame();

  // Each slot's summary comes from its own file.
  store::SlotInfo first = store::slotInfo(0);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(first.seed, firstSeed);
  EXPECT_EQ(first.saved, g_now);
  EXPECT_EQ(first.level, 1);
  EXPECT_GT(first.villagers, 0);
  EXPECT_GT(first.buildings, 0);

  store::selectSlot(0, g_now);
  EXPECT_TRUE(store::hadSave());
  EXPECT_EQ(store::game().coins, 100);
  store::selectSlot(1, g_now);
  EXPECT_EQ(store::game().coins, 200);
  std::string log = newLog();
  EXPECT_NE(log.find("store: slot 2 selected"), std::string::npos) << log;

  // The settings remember the slot for the next run.
  restart();
  EXPECT_EQ(store::currentSlot(), 1);
  EXPECT_EQ(store::game().coins, 200);
  store::selectSlot(2, g_now);
  EXPECT_EQ(store::game().coins, 300);
}

TEST_F(StoreTest, SelectingTheCurrentOrAMissingSlotDoesNothing) {
  store::init(g_now);
  newLog();
  std::string before = readAll(path("/saves.dat"));
  for (int slot : {0, 3, -1}) {
    store::selectSlot(slot, g_now);
    EXPECT_EQ(store::currentSlot(), 0) << slot;
  }
  EXPECT_EQ(readAll(path("/saves.dat")), before) << "nothing saved";
  EXPECT_EQ(newLog(), "") << "nothing logged";
}

TEST_F(StoreTest, NewGameInASlotSetsTheOldFileAside) {
  store::init(g_now);
  store::saveGame();
  std::string old = readAll(path("/saves.dat"));
  std::uint32_t oldSeed = store::game().islandSeed;
  restart();
  ASSERT_TRUE(store::hadSave());

  g_now += 1;
  store::newGameInSlot(0, g_now);
  EXPECT_EQ(readAll(path("/saves.dat.ueberschrieben")), old) << "the old game is kept";
  EXPECT_FALSE(store::hadSave());
  EXPECT_NE(store::game().islandSeed, oldSeed);
  EXPECT_EQ(openedText(path("/saves.dat")), core::encode(store::game(), true));
  std::string log = newLog();
  EXPECT_NE(log.find("store: new game in slot 1"), std::string::npos) << log;

  // Into another slot: the current game is saved first, then the slot becomes current.
  store::game().coins = 4242;
  store::newGameInSlot(2, g_now);
  EXPECT_EQ(store::currentSlot(), 2);
  EXPECT_EQ(store::settings().slot, 2);
  EXPECT_TRUE(fs::isFile(path("/slot3.dat")));
  EXPECT_FALSE(fs::isFile(path("/slot3.dat.ueberschrieben"))) << "there was nothing to set aside";
  EXPECT_EQ(store::slotInfo(0).exists, true);
  store::selectSlot(0, g_now);
  EXPECT_EQ(store::game().coins, 4242);

  store::newGameInSlot(5, g_now);
  EXPECT_EQ(store::currentSlot(), 0);
}

TEST_F(StoreTest, DeletingTheCurrentSlotOpensTheNextOneWithAFile) {
  // Slot 2 current, only slot 3 has a file besides it.
  store::init(g_now);
  store::selectSlot(2, g_now);
  store::game().coins = 777;
  store::selectSlot(1, g_now);
  ASSERT_TRUE(store::deleteSlot(0, g_now));  // leave slots 2 and 3 only
  EXPECT_TRUE(fs::isFile(path("/saves.dat.geloescht")));
  EXPECT_EQ(store::currentSlot(), 1) << "deleting another slot keeps the current one";

  ASSERT_TRUE(store::deleteSlot(1, g_now));
  EXPECT_TRUE(fs::isFile(path("/slot2.dat.geloescht")));
  EXPECT_FALSE(fs::isFile(path("/slot2.dat")));
  EXPECT_EQ(store::currentSlot(), 2);
  EXPECT_EQ(store::settings().slot, 2);
  EXPECT_TRUE(store::hadSave());
  EXPECT_EQ(store::game().coins, 777);
  std::string log = newLog();
  EXPECT_NE(log.find("store: slot 2 deleted"), std::string::npos) << log;

  // No other slot has a file: a new island in the same slot, settings untouched.
  std::string settingsBefore = readAll(path("/settings.dat"));
  ASSERT_TRUE(store::deleteSlot(2, g_now));
  EXPECT_EQ(store::currentSlot(), 2);
  EXPECT_FALSE(store::hadSave());
  EXPECT_TRUE(fs::isFile(path("/slot3.dat")));
  EXPECT_NE(store::game().coins, 777);
  EXPECT_EQ(readAll(path("/settings.dat")), settingsBefore);

  EXPECT_FALSE(store::deleteSlot(3, g_now));
  EXPECT_FALSE(store::deleteSlot(-1, g_now));
}

TEST_F(StoreTest, SlotSummaries) {
  store::init(g_now);
  store::game().level = 4;
  store::SlotInfo current = store::slotInfo(0);
  EXPECT_TRUE(current.exists);
  EXPECT_EQ(current.level, 4) << "the current slot is read from the live game";
  EXPECT_EQ(current.seed, store::game().islandSeed);

  for (int slot : {1, 2, 3, -1}) {
    store::SlotInfo empty = store::slotInfo(slot);
    EXPECT_FALSE(empty.exists) << slot;
    EXPECT_EQ(empty.level, 0);
    EXPECT_EQ(empty.villagers, 0);
    EXPECT_EQ(empty.buildings, 0);
    EXPECT_EQ(empty.saved, 0);
    EXPECT_EQ(empty.seed, 0u);
  }

  // A tampered file gives an all-zero record and stays where it is.
  std::string sealed = platform::saveEncrypt(core::encode(store::game(), true));
  sealed[sealed.size() / 2] ^= 0x01;
  ASSERT_TRUE(writeBytes(path("/slot2.dat"), sealed));
  newLog();
  store::SlotInfo tampered = store::slotInfo(1);
  EXPECT_FALSE(tampered.exists);
  EXPECT_EQ(tampered.level, 0);
  EXPECT_EQ(readAll(path("/slot2.dat")), sealed);
  EXPECT_FALSE(fs::isFile(path("/slot2.dat.manipuliert")));
  EXPECT_FALSE(store::hadTamperedSave());
  EXPECT_EQ(newLog(), "");
}

// The backup of a slot is its file as it was before the first save of a local
// day, one file per weekday.
TEST_F(StoreTest, OneBackupPerWeekday) {
  store::init(g_now);  // first start: nothing to back up, today's decision taken
  store::game().coins = 1;
  store::saveGame();
  int today = localWeekday(g_now);
  EXPECT_FALSE(fs::isFile(path("/backup-1-" + std::to_string(today) + ".dat")));

  // The next day: the first save copies yesterday's file.
  g_now += kDay;
  int tomorrow = localWeekday(g_now);
  std::string backup = path("/backup-1-" + std::to_string(tomorrow) + ".dat");
  std::string yesterday = readAll(path("/saves.dat"));
  store::game().coins = 2;
  ASSERT_TRUE(store::saveGame());
  EXPECT_EQ(readAll(backup), yesterday);
  store::game().coins = 3;
  store::saveGame();
  EXPECT_EQ(readAll(backup), yesterday) << "the same day twice keeps the first backup";

  // A new run on the same day must not replace it either.
  restart();
  EXPECT_EQ(store::game().coins, 3);
  store::game().coins = 4;
  store::saveGame();
  EXPECT_EQ(readAll(backup), yesterday) << "the day of a backup outlives the run";

  // A week on, the weekday's backup is replaced.
  g_now += 7 * kDay;
  std::string lastWeek = readAll(path("/saves.dat"));
  store::saveGame();
  EXPECT_EQ(readAll(backup), lastWeek);

  // Every day of a fortnight: at most seven backups, one per weekday.
  for (int day = 0; day < 14; ++day) {
    g_now += kDay;
    store::saveGame();
  }
  std::set<std::string> backups;
  for (const std::string& name : fs::listDir(dir)) {
    if (name.rfind("backup-", 0) == 0) backups.insert(name);
  }
  EXPECT_EQ(backups.size(), 7u);
  for (int weekday = 0; weekday < 7; ++weekday) {
    EXPECT_EQ(backups.count("backup-1-" + std::to_string(weekday) + ".dat"), 1u);
  }
}

TEST_F(StoreTest, BackupsAreKeptPerSlot) {
  store::init(g_now);
  store::selectSlot(1, g_now);
  g_now += kDay;
  std::string second = readAll(path("/slot2.dat"));
  store::saveGame();
  std::string weekday = std::to_string(localWeekday(g_now));
  EXPECT_EQ(readAll(path("/backup-2-" + weekday + ".dat")), second);
  EXPECT_FALSE(fs::isFile(path("/backup-1-" + weekday + ".dat")));
}

TEST(StoreSeed, NeverTheDefaultIslandSeed) {
  // Build the input that mixes to 0x5EA51DE by running the mix backwards:
  // the final xor-shift by 33 is its own inverse, the multiplier is odd.
  std::uint64_t target = 0x5EA51DEu;  // high bits 0, so x ^ (x >> 33) keeps it
  std::uint64_t multiplier = 0xFF51AFD7ED558CCDull;
  std::uint64_t inverse = multiplier;  // Newton's iteration for the inverse mod 2^64
  for (int step = 0; step < 6; ++step) inverse *= 2 - multiplier * inverse;
  std::uint64_t beforeMultiply = target * inverse;
  std::uint64_t mixedInput = beforeMultiply ^ (beforeMultiply >> 33);
  std::uint64_t milliseconds = mixedInput ^ 0x9E3779B97F4A7C15ull;
  EXPECT_EQ(store::mixIslandSeed(milliseconds, 0), 0x5EA51DFu);
  EXPECT_EQ(store::mixIslandSeed(milliseconds ^ 1, 0) == 0x5EA51DEu, false);
  EXPECT_NE(store::mixIslandSeed(1717243200000ull, 1), store::mixIslandSeed(1717243200000ull, 2))
      << "the per-run value changes the island";
}

}  // namespace
