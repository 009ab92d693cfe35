// The activity journal's view of a game: a snapshot (a few counters plus one
// short text per building, villager, job, boat, order slot and wish), the
// lines that say what changed between two snapshots, and a whole-state dump.
// Everything here only reads the game and returns text lines; writing them to
// the journal file is the shell's job (`journalline`).
//
// Every returned line is a single line: line breaks and other control
// characters that come from villager names or event arguments are escaped by
// journalEscape, so one change can never forge or split a journal line.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

// A summary of the game at one moment; a plain value holding no reference
// into the game. Descriptions are keyed by id, in ascending key order.
struct JournalSnap {
  int coins = 0;
  int64_t xp = 0;
  int level = 0;
  int warehouseLevel = 0;
  int isle = 0;
  int wardrobe = 0;        // clothing pieces owned, not worn
  int joy = 0;
  bool strike = false;     // hunger strike
  std::string zones;       // 16 characters, '0' + the open value of zones 0..15
  std::array<int, kItemCount> storage{};
  int64_t eventCount = 0;  // events ever logged by the game
  std::map<int, std::string> bld;     // building id -> description
  std::map<int, std::string> vil;     // villager id -> description
  std::map<int, std::string> task;    // villager id -> that villager's job
  std::map<int, std::string> vessel;  // boat id -> description
  std::map<int, std::string> order;   // slot 0..5 -> description
  std::map<int, std::string> wish;    // villager id -> wish; -1 festival, -2 trader

  JournalSnap() = default;
  JournalSnap(const JournalSnap&) = default;
  JournalSnap(JournalSnap&&) noexcept = default;
  JournalSnap& operator=(const JournalSnap&) = default;
  JournalSnap& operator=(JournalSnap&&) noexcept = default;
  ~JournalSnap();
};

// ---- Queries: descriptions (the texts the snapshot holds) ----

std::string describeBuilding(const Building& building);
std::string describeVillager(const Villager& villager);
std::string describeTask(const Gather& job);
std::string describeVessel(const Vessel& boat);
std::string describeOrder(const Order& order);  // "empty" when it has no lines
std::string describeWish(const Wish& wish);
std::string describeFestival(const Game& game);
std::string describeTrader(const Game& game);

// ---- Queries: snapshot, differences, dump ----

JournalSnap journalSnap(const Game& game);
// Appends one line per change from `before` to `after`, then one per event
// logged in between (oldest first). Reads the game only for names and events.
void journalDiff(const Game& game, const JournalSnap& before, const JournalSnap& after,
                 std::vector<std::string>* lines);
// Appends the whole-state dump, from "== state: ..." to "== end state".
void journalDump(const Game& game, std::vector<std::string>* lines);

// The text with every byte that could break a journal line written visibly:
// line feed "\n", carriage return "\r", tab "\t", other control bytes and
// DEL as "\xNN", the Unicode line breaks U+0085, U+2028, U+2029 and the
// direction marks U+202A..U+202E, U+2066..U+2069 as "\uXXXX", and the backslash
// itself as "\\" (so every escape reads back one way). Any other text is
// returned unchanged.
std::string journalEscape(std::string_view text);

}  // namespace core
