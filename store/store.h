// The store owns the live game and the live settings for the whole run and
// keeps them on disk in the data directory: three save slots ("/saves.dat",
// "/slot2.dat", "/slot3.dat"), "/settings.dat", one backup per slot and local
// weekday ("/backup-<n>-<weekday>.dat"), and a copy of an older build's save
// before this build first rewrites it ("<slot file>.vor-build-<build>").
// Every write goes to "<target>.neu-<process id>" (each running copy its own,
// so two copies that both run without the lock never tear one file), is
// flushed to the device and renamed over the target; those that runs which
// have ended left behind go at the next start. A link, FIFO or folder
// in a file's place is never read through or written through. Files that cannot be used are never deleted: they are moved aside
// (".unlesbar", ".manipuliert", ".ueberschrieben", ".geloescht"). Saves of a
// newer build are played but never written. Main thread only; every line it
// logs starts with "store: ".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/save/settings.h"
#include "core/model/state.h"

namespace store {

inline constexpr int kSlots = 3;

// Summary of one slot for the save-slot screen; all zero when exists is false.
struct SlotInfo {
  bool exists = false;       // holds a usable save (always true for the current slot)
  int level = 0;
  int villagers = 0;
  int buildings = 0;
  double saved = 0;          // the save's second time stamp, Unix seconds
  std::uint32_t seed = 0;    // island seed; the screen names the island from it
};

// Queries ---------------------------------------------------------------------
core::Game& game();              // the one live game; the reference stays valid all run
core::Settings& settings();      // change in place, then saveSettings
bool hadSave();                  // the current slot held a decodable save at its last load
bool newerSave();                // the loaded save came from a newer build (read only)
bool hadTamperedSave();          // the current slot failed the seal check at some load
int currentSlot();
SlotInfo slotInfo(int slot);     // reads and decodes a non-current slot's file: not per frame
// The temporary file a write of target goes through: "<target>.neu-<process id>".
std::string temporaryName(const std::string& target);
// A file name (no folder) that is the temporary of a file the store writes
// (slot, settings, backup, pre-upgrade copy) of a process other than ownPid,
// whose id goes to *pid.
bool staleTemporary(const std::string& name, long long ownPid, long long* pid = nullptr);
// Full path of a slot file; slot 0 (or less) "/saves.dat", slot k "/slot<k+1>.dat".
std::string slotPath(int slot);
// Milliseconds since 1970 of a clock reading; 0 for one before 1970, not a
// number or beyond 64 bits.
std::uint64_t clockMillis(double now);
// The island seed of a new island made at `milliseconds` with a per-run value
// `runSalt`; never the seed of a default-constructed game.
std::uint32_t mixIslandSeed(std::uint64_t milliseconds, std::uint64_t runSalt);

// Commands --------------------------------------------------------------------
// The argument now is always the current wall-clock time in Unix seconds.
void init(double now);           // settings, current slot, then that slot's game
void loadCurrent(double now);    // loads the current slot, or makes a new island
void newIsland(double now);      // a new island in the live game, saved at once
// At start-up, while holding the single-instance lock: deletes the temporary
// files (plain files only) that processes no longer running left in the data
// directory; returns how many went. Each is logged.
int removeStaleTemporaries();
// Daily backup, then writes the live game into the current slot. False when
// nothing was written: a failed write (logged), or a read-only slot.
bool saveGame();
bool saveSettings();             // false when not written (logged) or read only
void selectSlot(int slot, double now);     // saves, switches and loads; 0..2 only
void newGameInSlot(int slot, double now);  // sets the old file aside, new island there
bool deleteSlot(int slot, double now);     // sets the file aside; false when it cannot

// Test hooks ------------------------------------------------------------------
// The store's clock (backup weekdays, set-aside time suffixes); empty = time().
void setClock(std::function<double()> clock);
void setDataDir(const std::string& dir);   // empty = paths::dataDir()
// Replaces platform::saveEncrypt (empty = the real one), to make sealing fail.
void setSealer(std::function<std::string(const std::string&)> seal);
// A new island's per-run value (0 = the stack's address, the default): with a
// fixed one, a new island depends on the clock reading alone. Kept by resetRun.
void setRunSalt(std::uint64_t salt);
// Forgets everything this run learned (flags, read-only paths, backup days,
// slot, game, settings), as at process start, so a test can begin a new run.
void resetRun();

}  // namespace store
