// The store: live game and settings, slot files, backups, set-aside files.
//
// Sections:
//   State          - the live records, flags, read-only paths, clock, directory
//   Helpers        - log lines, local days, the save text's header, file times
//   Files          - moveAside, writeAll, writeSealed, readSealed
//   Loading        - init, loadCurrent, newIsland, removeStaleTemporaries
//   Saving         - saveGame with its daily backup, saveSettings
//   Slots          - slotInfo, selectSlot, newGameInSlot, deleteSlot
#include "store/store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "core/island/newgame.h"
#include "core/save/numtext.h"
#include "core/save/savetext.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "store/sealed.h"

namespace store {

namespace {

namespace fs = platform::fs;

// ==== State =================================================================

core::Game g_game;
core::Settings g_settings;
int g_slot = 0;
std::set<std::string> g_readOnly;  // never written while listed
bool g_hadSave = false;
bool g_newerSave = false;
bool g_tamperedSave = false;
// Per slot, the local day of the year on which the last backup decision was taken.
std::array<int, kSlots> g_lastDay = {-1, -1, -1};
std::function<double()> g_clock;
std::function<std::string(const std::string&)> g_sealer;
std::string g_dataDir;
std::uint64_t g_runSalt = 0;

constexpr std::uint32_t kDefaultIslandSeed = 0x5EA51DE;

double clockNow() {
  if (g_clock) return g_clock();
  return static_cast<double>(std::time(nullptr));
}

const std::string& dataDir() { return g_dataDir.empty() ? paths::dataDir() : g_dataDir; }
std::string settingsPath() { return dataDir() + "/settings.dat"; }
bool readOnly(const std::string& path) { return g_readOnly.count(path) != 0; }

// ==== Helpers ===============================================================

void warn(const std::string& text) { logline("WARN", "store: " + text); }
void info(const std::string& text) { logline("INFO", "store: " + text); }

struct LocalDay {
  int year = 0;
  int yearDay = 0;  // 0..365
  int weekDay = 0;  // 0 Sunday .. 6 Saturday
};

// Whole seconds of a clock reading; a reading that is not a number or lies
// beyond any calendar counts as the epoch.
std::time_t wholeSeconds(double seconds) {
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return 0;
  return static_cast<std::time_t>(std::floor(seconds));
}

LocalDay localDay(double seconds) {
  std::time_t whole = wholeSeconds(seconds);
  std::tm parts{};
  localtime_r(&whole, &parts);
  return LocalDay{parts.tm_year, parts.tm_yday, parts.tm_wday};
}

// Version of the magic line and build number of a save text, read as the
// decoder reads them (last record wins, huge numbers saturate; 0 when absent).
struct TextHeader {
  int version = 0;
  int build = 0;
};

TextHeader readHeader(const std::string& text) {
  TextHeader header;
  std::string_view rest(text);
  std::string_view line;
  while (core::nextLine(&rest, &line)) {
    std::string_view keyword, value;
    if (!core::nextToken(&line, &keyword) || !core::nextToken(&line, &value)) continue;
    if (keyword == "ztostrel") core::parseIntClamped(value, INT_MIN, INT_MAX, &header.version);
    if (keyword == "build") core::parseIntClamped(value, INT_MIN, INT_MAX, &header.build);
    if (keyword == "end") break;
  }
  return header;
}

bool taken(const std::string& name) { return fs::isFile(name) || fs::isDir(name); }

// A non-empty run of decimal digits that fits 63 bits.
bool digitsOnly(std::string_view text, long long* value) {
  if (text.empty() || text.size() > 18) return false;
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  *value = number;
  return true;
}

// A name in the data directory that the store writes whole: a slot, the
// settings, a daily backup or a slot's copy before an upgrade.
bool writtenName(std::string_view name) {
  const auto slotName = [](std::string_view text) {
    return text == "saves.dat" || text == "slot2.dat" || text == "slot3.dat";
  };
  if (slotName(name) || name == "settings.dat") return true;
  // "backup-<slot 1..3>-<weekday 0..6>.dat"
  if (name.size() == 14 && name.substr(0, 7) == "backup-" && name[7] >= '1' && name[7] <= '3' && name[8] == '-' &&
      name[9] >= '0' && name[9] <= '6' && name.substr(10) == ".dat")
    return true;
  const std::size_t copy = name.find(".vor-build-");
  long long build = 0;
  return copy != std::string_view::npos && slotName(name.substr(0, copy)) && digitsOnly(name.substr(copy + 11), &build);
}

// A backup's modification time is the moment (by the store's clock) it was
// taken; it survives the end of the run, unlike the day kept in memory.
void stampModified(const std::string& path, double seconds) {
  struct timespec times[2];
  times[0].tv_sec = wholeSeconds(seconds);
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);  // unstamped only risks a second copy that day
}

bool takenOnDay(const std::string& path, const LocalDay& day) {
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  LocalDay modified = localDay(static_cast<double>(status.st_mtime));
  return modified.year == day.year && modified.yearDay == day.yearDay;
}

SlotInfo infoOf(const core::Game& game) {
  SlotInfo result;
  result.exists = true;
  result.level = game.level;
  result.villagers = static_cast<int>(game.villagers.size());
  result.buildings = static_cast<int>(game.buildings.size());
  result.saved = game.savedAt;
  result.seed = game.islandSeed;
  return result;
}

// ==== Files =================================================================

// Moves the file to the first free name of path + suffix, then with the time,
// then "-2" .. "-99". A path made read-only by the file is writable again once
// the file is gone: the next write cannot hurt it any more.
bool moveAside(const std::string& path, const std::string& suffix) {
  std::string candidate = path + suffix;
  if (fs::isFile(candidate)) {
    candidate += "-" + std::to_string(static_cast<long long>(wholeSeconds(clockNow())));
  }
  for (int number = 2; number < 100 && taken(candidate); ++number) {
    candidate = path + suffix + "-" + std::to_string(number);
  }
  if (taken(candidate)) return false;
  if (!fs::replaceAtomic(path, candidate)) {
    // The rename may have happened with only the directory flush failing.
    if (fs::isFile(path) || !fs::isFile(candidate)) return false;
  }
  g_readOnly.erase(path);
  warn(path + " moved aside as " + candidate);
  return true;
}

// Writes the bytes to temporaryName(path), flushes it to the device and renames it
// over the path. Every step is checked: renaming an unflushed file over a good
// one could leave neither after a power loss. stamp > 0 sets its modified time.
bool writeAll(const std::string& path, const std::string& bytes, double stamp = 0) {
  std::string temporary = temporaryName(path);
  // The name is this process's own: a link or FIFO someone left there goes,
  // and is never written through or waited on (writeFile refuses both).
  if (fs::exists(temporary) && !fs::isPlainFile(temporary)) fs::remove(temporary);
  if (!fs::writeFile(temporary, bytes)) return false;
  if (stamp > 0) stampModified(temporary, stamp);
  if (!fs::syncFile(temporary)) return false;
  return fs::replaceAtomic(temporary, path);
}

// An empty sealing result is a failed write: it must never replace a file.
bool writeSealed(const std::string& path, const std::string& text) {
  if (readOnly(path)) return false;
  std::string sealed = g_sealer ? g_sealer(text) : platform::saveEncrypt(text);
  if (sealed.empty() || !writeAll(path, sealed)) {
    warn("could not write " + path);
    return false;
  }
  return true;
}

void setAsideUnreadable(const std::string& path) {
  if (moveAside(path, ".unlesbar")) return;
  g_readOnly.insert(path);
  warn(path + " could not be moved aside either - not saving this session");
}

std::string readSealed(const std::string& path) {
  if (!fs::exists(path)) return std::string();
  // A link, a FIFO or a folder in the file's place is never read through or
  // waited on: it is set aside like a file that cannot be read.
  if (!fs::isPlainFile(path)) {
    warn(path + " is not a regular file");
    setAsideUnreadable(path);
    return std::string();
  }
  std::string bytes;
  if (!fs::readFile(path, &bytes) || bytes.empty()) {
    warn(path + " exists but could not be read");
    setAsideUnreadable(path);
    return std::string();
  }
  std::string text;
  if (platform::saveDecrypt(bytes, &text) != platform::kSealOpened) {
    if (path == slotPath(g_slot)) g_tamperedSave = true;
    warn(path + " failed the seal check");
    if (!moveAside(path, ".manipuliert")) g_readOnly.insert(path);
    return std::string();
  }
  return text;
}

}  // namespace

// ==== Queries ===============================================================

core::Game& game() { return g_game; }
core::Settings& settings() { return g_settings; }
bool hadSave() { return g_hadSave; }
bool newerSave() { return g_newerSave; }
bool hadTamperedSave() { return g_tamperedSave; }
int currentSlot() { return g_slot; }

std::string temporaryName(const std::string& target) {
  return target + ".neu-" + std::to_string(static_cast<long long>(::getpid()));
}

bool staleTemporary(const std::string& name, long long ownPid, long long* pid) {
  const std::size_t mark = name.rfind(".neu-");
  if (mark == std::string::npos) return false;
  long long number = 0;
  if (!digitsOnly(std::string_view(name).substr(mark + 5), &number) || number == ownPid) return false;
  if (!writtenName(std::string_view(name).substr(0, mark))) return false;
  if (pid) *pid = number;
  return true;
}

std::string slotPath(int slot) {
  if (slot <= 0) return dataDir() + "/saves.dat";
  return dataDir() + "/slot" + std::to_string(slot + 1) + ".dat";
}

std::uint32_t mixIslandSeed(std::uint64_t milliseconds, std::uint64_t runSalt) {
  std::uint64_t mixed = milliseconds ^ (runSalt << 17) ^ 0x9E3779B97F4A7C15ull;
  mixed ^= mixed >> 33;
  mixed *= 0xFF51AFD7ED558CCDull;
  std::uint32_t seed = static_cast<std::uint32_t>(mixed ^ (mixed >> 33));
  // The default game's island seed marks "no island yet"; a real one never has it.
  return seed == kDefaultIslandSeed ? kDefaultIslandSeed + 1 : seed;
}

// ==== Loading ===============================================================

void init(double now) {
  std::string path = settingsPath();
  std::string text = readSealed(path);
  if (text.empty()) {
    g_settings = core::Settings{};
  } else if (!core::decodeSettings(text, &g_settings)) {
    // The next saveSettings would overwrite it: keep the player's file instead.
    g_settings = core::Settings{};
    warn("settings could not be read, setting them aside");
    setAsideUnreadable(path);
  }
  g_slot = g_settings.slot < 0 ? 0 : (g_settings.slot >= kSlots ? kSlots - 1 : g_settings.slot);
  loadCurrent(now);
}

void loadCurrent(double now) {
  g_hadSave = false;
  g_newerSave = false;
  g_game = core::Game{};
  std::string path = slotPath(g_slot);
  std::string text = readSealed(path);
  if (text.empty()) {
    newIsland(now);
    return;
  }
  if (!core::decode(text, &g_game)) {
    warn("save could not be read, setting it aside");
    if (!moveAside(path, ".unlesbar")) g_readOnly.insert(path);
    newIsland(now);
    return;
  }
  g_hadSave = true;
  TextHeader header = readHeader(text);
  int build = core::kSaveBuild;
  if (header.build > build) {
    g_readOnly.insert(path);
    g_newerSave = true;
    warn("save was written by build " + std::to_string(header.build) + ", this is build " +
         std::to_string(build) + " - read only, never overwritten");
  } else if (header.build < build) {
    std::string copy = path + ".vor-build-" + std::to_string(build);
    std::string bytes;
    if (!taken(copy) && fs::readFile(path, &bytes) && !bytes.empty()) {
      if (writeAll(copy, bytes)) {
        info("copy before upgrade from build " + std::to_string(header.build) + ": " + copy);
      } else {
        warn("could not write " + copy);
      }
    }
  }
  info("save loaded (version " + std::to_string(header.version) + ", build " +
       std::to_string(header.build) + ", level " + std::to_string(g_game.level) + ", buildings " +
       std::to_string(g_game.buildings.size()) + ", villagers " +
       std::to_string(g_game.villagers.size()) + ")");
}

std::uint64_t clockMillis(double now) {
  const double millis = now * 1000.0;
  return std::isfinite(millis) && millis >= 0 && millis < 1.8e19 ? static_cast<std::uint64_t>(millis) : 0;
}

void newIsland(double now) {
  // A clock before 1970, or one gone wrong, has no milliseconds to count:
  // the seed then comes from the run's salt alone.
  std::uint64_t milliseconds = clockMillis(now);
  // The stack's address changes from run to run, so two starts in the same
  // millisecond still get different islands.
  int local = 0;
  std::uint64_t runSalt = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
  if (g_runSalt) runSalt = g_runSalt;
  std::uint32_t seed = mixIslandSeed(milliseconds, runSalt);
  core::newGame(g_game, now, milliseconds | 1, seed);
  info("new island " + std::to_string(seed));
  saveGame();
}

// Earlier runs that ended before a rename (a crash, a kill, a power loss) left
// their temporary files behind under their own process ids; only the holder
// of the single-instance lock may take them away, as no other copy writes.
int removeStaleTemporaries() {
  const long long own = static_cast<long long>(::getpid());
  int removed = 0;
  for (const std::string& name : fs::listDir(dataDir())) {
    const std::string path = dataDir() + "/" + name;
    long long writer = 0;
    if (!staleTemporary(name, own, &writer) || !fs::isPlainFile(path)) continue;
    // A copy that runs without the lock (none could be had) may still be writing it.
    if (writer > 0 && writer <= INT_MAX && (::kill(static_cast<pid_t>(writer), 0) == 0 || errno == EPERM)) continue;
    if (fs::remove(path)) {
      info("removed " + path + ", left by an earlier run");
      ++removed;
    } else {
      warn("could not remove " + path);
    }
  }
  return removed;
}

// ==== Saving ================================================================

bool saveGame() {
  double now = clockNow();
  LocalDay today = localDay(now);
  std::string path = slotPath(g_slot);
  if (today.yearDay != g_lastDay[g_slot] && !readOnly(path)) {
    std::string backup = dataDir() + "/backup-" + std::to_string(g_slot + 1) + "-" +
                         std::to_string(today.weekDay) + ".dat";
    // A backup already taken today (in an earlier run) holds the slot as it
    // was before the day's first save: replacing it would lose that.
    std::string bytes;
    if (!takenOnDay(backup, today) && fs::isFile(path) && fs::readFile(path, &bytes) &&
        !bytes.empty()) {
      if (!writeAll(backup, bytes, now)) warn("could not write " + backup);
    }
    g_lastDay[g_slot] = today.yearDay;
  }
  return writeSealed(path, core::encode(g_game, true));
}

bool saveSettings() { return writeSealed(settingsPath(), core::encodeSettings(g_settings)); }

// ==== Slots =================================================================

SlotInfo slotInfo(int slot) {
  if (slot < 0 || slot >= kSlots) return SlotInfo{};
  if (slot == g_slot) return infoOf(g_game);
  std::string path = slotPath(slot);
  std::string bytes, text;
  if (!fs::isFile(path) || !fs::readFile(path, &bytes)) return SlotInfo{};
  if (platform::saveDecrypt(bytes, &text) != platform::kSealOpened) return SlotInfo{};
  auto saved = std::make_unique<core::Game>();  // a whole game is too big for the stack
  if (!core::decode(text, saved.get())) return SlotInfo{};
  return infoOf(*saved);
}

void selectSlot(int slot, double now) {
  if (slot < 0 || slot >= kSlots || slot == g_slot) return;
  saveGame();
  g_slot = slot;
  g_settings.slot = slot;
  saveSettings();
  loadCurrent(now);
  info("slot " + std::to_string(slot + 1) + " selected");
}

void newGameInSlot(int slot, double now) {
  if (slot < 0 || slot >= kSlots) return;
  if (slot != g_slot) saveGame();
  std::string path = slotPath(slot);
  if (fs::isFile(path) && !moveAside(path, ".ueberschrieben")) return;
  info("new game in slot " + std::to_string(slot + 1));
  g_slot = slot;
  g_settings.slot = slot;
  saveSettings();
  g_game = core::Game{};
  newIsland(now);
  g_hadSave = false;
}

bool deleteSlot(int slot, double now) {
  if (slot < 0 || slot >= kSlots) return false;
  std::string path = slotPath(slot);
  if (fs::isFile(path) && !moveAside(path, ".geloescht")) return false;
  info("slot " + std::to_string(slot + 1) + " deleted");
  if (slot != g_slot) return true;
  for (int other = 0; other < kSlots; ++other) {
    if (other == slot || !fs::isFile(slotPath(other))) continue;
    g_slot = other;
    g_settings.slot = other;
    saveSettings();
    loadCurrent(now);
    return true;
  }
  g_game = core::Game{};
  g_hadSave = false;
  newIsland(now);
  g_hadSave = false;
  return true;
}

// ==== Test hooks ============================================================

void setClock(std::function<double()> clock) { g_clock = std::move(clock); }
void setDataDir(const std::string& dir) {
  g_dataDir = dir;
  if (!dir.empty()) fs::ensureDir(dir);
}

void setSealer(std::function<std::string(const std::string&)> seal) { g_sealer = std::move(seal); }

void setRunSalt(std::uint64_t salt) { g_runSalt = salt; }

void resetRun() {
  g_game = core::Game{};
  g_settings = core::Settings{};
  g_slot = 0;
  g_readOnly.clear();
  g_hadSave = false;
  g_newerSave = false;
  g_tamperedSave = false;
  g_lastDay = {-1, -1, -1};
}

}  // namespace store
