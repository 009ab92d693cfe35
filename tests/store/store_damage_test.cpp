// Damaged files in every place the store reads: each of the three slot files
// and the settings file, with a table of damages (a changed byte, cut short,
// cut to the container's header, empty, the save text in the clear, bytes of
// some other program, a sealed text of the wrong kind, a sealed save of more
// buildings than an island holds). Each time the file is
// set aside under the name its damage calls for, the game starts with a usable
// island and settings, the other files are untouched, and start-up loses no
// byte sequence that was in the directory. The same damage three runs in a
// row shows the set-aside name's time and counter suffixes.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/save/settings.h"
#include "tests/store/store_fixture.h"

namespace {

using namespace storetest;

constexpr int kSettingsFile = -1;  // "place" index of the settings file
constexpr int kOtherVolume = 41;   // the player's setting, told apart from the default 70

// The contents of every regular file of the directory.
std::multiset<std::string> allContents(const std::string& dir) {
  std::multiset<std::string> contents;
  for (const std::string& name : fs::listDir(dir)) {
    if (fs::isFile(dir + "/" + name)) contents.insert(readAll(dir + "/" + name));
  }
  return contents;
}

const core::Game& baseGame() {
  static const std::unique_ptr<core::Game> game = [] {
    auto made = std::make_unique<core::Game>();
    core::newGame(*made, kNoon, 99, core::kHomeIslandSeed);
    return made;
  }();
  return *game;
}

std::string saveTextWithCoins(int coins) {
  auto game = std::make_unique<core::Game>(baseGame());
  game->coins = coins;
  return core::encode(*game, true);
}

std::string settingsText(int slot) {
  core::Settings settings;
  settings.volume = kOtherVolume;
  settings.slot = slot;
  return core::encodeSettings(settings);
}

// A damage: the bad bytes made from the file's good sealed bytes and from the
// sealed text of the other kind (settings for a slot, a save for the settings).
struct Damage {
  const char* what;
  std::function<std::string(const std::string& good, const std::string& otherKind)> make;
  const char* suffix;
};

const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      {"one ciphertext byte changed",
       [](const std::string& good, const std::string&) {
         std::string bytes = good;
         bytes[bytes.size() / 2] ^= 0x20;
         return bytes;
       },
       ".manipuliert"},
      {"container version changed",
       [](const std::string& good, const std::string&) {
         std::string bytes = good;
         bytes[4] = 1;  // byte 4 of the container is its format version
         return bytes;
       },
       ".manipuliert"},
      {"cut short",
       [](const std::string& good, const std::string&) { return good.substr(0, good.size() / 2); },
       ".manipuliert"},
      {"cut to the container header",
       [](const std::string& good, const std::string&) { return good.substr(0, 53); },
       ".manipuliert"},
      {"empty", [](const std::string&, const std::string&) { return std::string(); }, ".unlesbar"},
      {"text in the clear",
       [](const std::string& good, const std::string&) {
         std::string text;
         EXPECT_EQ(platform::saveDecrypt(good, &text), platform::kSealOpened);
         return text;
       },
       ".manipuliert"},
      {"another program's file",
       [](const std::string&, const std::string&) {
         static const char header[] =
             "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
         return std::string(header, sizeof header - 1) + std::string(200, '\xA5');
       },
       ".manipuliert"},
      {"sealed text of the wrong kind",
       [](const std::string&, const std::string& otherKind) { return otherKind; }, ".unlesbar"},
      // A save of more buildings than the island has tiles (in the settings'
      // place, the save that is the other kind).
      {"sealed save of a building on every tile and more",
       [](const std::string& good, const std::string& otherKind) {
         std::string text;
         EXPECT_EQ(platform::saveDecrypt(good, &text), platform::kSealOpened);
         if (text.rfind("ztostrel", 0) != 0) {
           EXPECT_EQ(platform::saveDecrypt(otherKind, &text), platform::kSealOpened);
         }
         EXPECT_EQ(text.substr(text.size() - 4), "end\n");
         text.erase(text.size() - 4);
         for (int tile = 0; tile < core::kTileCount; ++tile)
           text += "bld " + std::to_string(100000 + tile) + " tree " + std::to_string(tile % core::kGridSize) + " " +
                   std::to_string(tile / core::kGridSize) + " 0 1 0 0 wheat 0.000 0.000 0 0.000 0.000\n";
         return platform::saveEncrypt(text + "end\n");
       },
       ".unlesbar"},
  };
  return table;
}

std::string placeName(int place) {
  return place == kSettingsFile ? "settings.dat" : "slot " + std::to_string(place);
}

class StoreDamageTest : public StoreTest {
 protected:
  std::string placePath(int place) const {
    return place == kSettingsFile ? path("/settings.dat") : store::slotPath(place);
  }

  // Three slots with saves of 100, 101 and 102 coins, and settings whose
  // current slot is the damaged one (slot 1 when the settings are damaged,
  // which must then fall back to slot 0).
  void writeGoodFiles(int place) {
    for (const std::string& name : fs::listDir(dir)) fs::remove(dir + "/" + name);
    for (int slot = 0; slot < store::kSlots; ++slot) writeSlot(slot, saveTextWithCoins(100 + slot));
    std::string settings = platform::saveEncrypt(settingsText(place == kSettingsFile ? 1 : place));
    ASSERT_TRUE(writeBytes(path("/settings.dat"), settings));
  }

  // One start of the game on the damaged file; `expected` is where it must end up.
  void startOnDamagedFile(int place, const Damage& damage, const std::string& bad,
                          const std::string& expected) {
    std::string target = placePath(place);
    SCOPED_TRACE(placeName(place) + ", " + damage.what + ", expected " + expected);
    ASSERT_TRUE(writeBytes(target, bad));
    std::multiset<std::string> before = allContents(dir);
    std::string others[store::kSlots + 1];
    for (int other = kSettingsFile; other < store::kSlots; ++other) {
      if (other != place) others[other + 1] = readAll(placePath(other));
    }
    newLog();

    restart();
    EXPECT_EQ(readAll(expected), bad) << "set aside byte for byte";
    std::string log = newLog();
    EXPECT_NE(log.find("[WARN] store: " + target + " moved aside as " + expected),
              std::string::npos)
        << log;
    for (int other = kSettingsFile; other < store::kSlots; ++other) {
      if (other == place) continue;
      EXPECT_EQ(readAll(placePath(other)), others[other + 1]) << placeName(other);
    }
    std::multiset<std::string> after = allContents(dir);
    for (const std::string& bytes : before) {
      EXPECT_EQ(after.count(bytes), before.count(bytes))
          << "lost " << bytes.size() << " bytes that began "
          << testing::PrintToString(bytes.substr(0, 8));
    }

    // The game runs: a live island that is on disk, and usable settings.
    EXPECT_NE(store::game().islandSeed, 0u);
    EXPECT_FALSE(store::game().buildings.empty());
    EXPECT_FALSE(store::game().villagers.empty());
    if (place == kSettingsFile) {
      EXPECT_EQ(store::settings().volume, 70) << "the defaults";
      EXPECT_EQ(store::currentSlot(), 0);
      EXPECT_TRUE(store::hadSave());
      EXPECT_EQ(store::game().coins, 100) << "slot 0's save is loaded";
      EXPECT_FALSE(store::hadTamperedSave()) << "only the current slot's file sets the flag";
    } else {
      EXPECT_EQ(store::settings().volume, kOtherVolume);
      EXPECT_EQ(store::currentSlot(), place);
      EXPECT_FALSE(store::hadSave());
      EXPECT_EQ(store::hadTamperedSave(), std::string(damage.suffix) == ".manipuliert");
      EXPECT_EQ(openedText(target), core::encode(store::game(), true))
          << "a new island took the slot";
    }

    // Playing on writes the slot and the settings, never over the damaged file.
    EXPECT_TRUE(store::saveGame());
    EXPECT_TRUE(store::saveSettings());
    EXPECT_EQ(readAll(expected), bad);
  }
};

TEST_F(StoreDamageTest, DamagedFilesAreSetAsideAndTheGameStarts) {
  for (int place = kSettingsFile; place < store::kSlots; ++place) {
    for (const Damage& damage : damages()) {
      writeGoodFiles(place);
      std::string target = placePath(place);
      std::string good = readAll(target);
      std::string otherKind =
          platform::saveEncrypt(place == kSettingsFile ? saveTextWithCoins(555) : settingsText(0));
      std::string bad = damage.make(good, otherKind);

      // First time under the plain suffix; a second time (a few seconds on)
      // that name is taken, so the store's clock in whole seconds follows;
      // a third time in the same second the counter starts at 2.
      g_now = kNoon;
      startOnDamagedFile(place, damage, bad, target + damage.suffix);
      g_now = kNoon + 5.75;
      startOnDamagedFile(
          place, damage, bad,
          target + damage.suffix + "-" + std::to_string(static_cast<long long>(kNoon + 5)));
      startOnDamagedFile(place, damage, bad, target + damage.suffix + "-2");
      if (HasFatalFailure()) return;
    }
  }
}

// The save-slot screen only looks: a damaged other slot shows as empty and
// stays where it is, under its own name.
TEST_F(StoreDamageTest, SlotSummaryOfADamagedSlotIsEmptyAndTouchesNothing) {
  for (const Damage& damage : damages()) {
    writeGoodFiles(0);
    restart();
    ASSERT_TRUE(store::hadSave());
    std::string bad =
        damage.make(readAll(store::slotPath(2)), platform::saveEncrypt(settingsText(0)));
    ASSERT_TRUE(writeBytes(store::slotPath(2), bad));
    std::set<std::string> names;
    for (const std::string& name : fs::listDir(dir)) names.insert(name);

    store::SlotInfo info = store::slotInfo(2);
    EXPECT_FALSE(info.exists) << damage.what;
    EXPECT_EQ(info.level, 0) << damage.what;
    EXPECT_EQ(info.seed, 0u) << damage.what;
    EXPECT_EQ(readAll(store::slotPath(2)), bad) << damage.what;
    std::set<std::string> namesAfter;
    for (const std::string& name : fs::listDir(dir)) namesAfter.insert(name);
    EXPECT_EQ(namesAfter, names) << damage.what;
    EXPECT_TRUE(store::slotInfo(1).exists) << "the good slot next to it";
    EXPECT_FALSE(store::hadTamperedSave()) << damage.what;
  }
}

}  // namespace
