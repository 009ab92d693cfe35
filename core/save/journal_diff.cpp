// Journal lines from snapshots: what changed between two snapshots plus the
// events logged in between, and the whole-state dump. Every line goes through
// journalEscape on its way out, so names and event arguments never split one.
//
// Sections: labels and output, differences, dump.
#include <algorithm>

#include "core/model/events.h"
#include "core/save/journal.h"
#include "core/save/numtext.h"

namespace core {

namespace {

// ---- Labels and output ----

// A villager's label in the journal: "name#id", or "#id" once the villager is gone.
std::string vname(const Game& game, int villagerId) {
  std::string label;
  if (const Villager* villager = game.villager(villagerId)) label = villager->name;
  label += '#';
  appendInt(label, villagerId);
  return label;
}

void emit(std::vector<std::string>* lines, std::string_view line) {
  lines->push_back(journalEscape(line));
}

// "<what> A -> B<suffix>" when the two values differ.
void changeLine(std::vector<std::string>* lines, std::string_view what, int64_t before,
                int64_t after, std::string_view suffix = {}) {
  if (before == after) return;
  std::string line(what);
  line += ' ';
  appendInt(line, before);
  line += " -> ";
  appendInt(line, after);
  line += suffix;
  emit(lines, line);
}

enum class Label { hash, villager, slot, wishOf };

std::string labelFor(const Game& game, Label label, int key) {
  std::string text;
  switch (label) {
    case Label::hash: text = "#"; break;
    case Label::villager: return vname(game, key);
    case Label::slot: text = "slot"; break;
    case Label::wishOf: text = "vil#"; break;
  }
  appendInt(text, key);
  return text;
}

// Changed and added entries in ascending key order, then the removed ones.
void mapLines(const Game& game, std::string_view tag, Label label,
              const std::map<int, std::string>& before, const std::map<int, std::string>& after,
              std::vector<std::string>* lines) {
  for (const auto& [key, text] : after) {
    const auto old = before.find(key);
    if (old == before.end()) {
      emit(lines, "+" + std::string(tag) + " " + labelFor(game, label, key) + ": " + text);
    } else if (old->second != text) {
      emit(lines, std::string(tag) + " " + labelFor(game, label, key) + ": " + old->second +
                      "  ->  " + text);
    }
  }
  for (const auto& [key, text] : before)
    if (!after.contains(key))
      emit(lines, "-" + std::string(tag) + " " + labelFor(game, label, key) + ": " + text);
}

std::string_view itemKeyAt(int index) {
  const ItemDef* row = item(static_cast<Item>(index));
  return row ? row->key : std::string_view("?");
}

}  // namespace

// ---- Differences ----

void journalDiff(const Game& game, const JournalSnap& before, const JournalSnap& after,
                 std::vector<std::string>* lines) {
  if (!lines) return;
  changeLine(lines, "coins", before.coins, after.coins);
  changeLine(lines, "level", before.level, after.level);
  changeLine(lines, "warehouse level", before.warehouseLevel, after.warehouseLevel);
  changeLine(lines, "isle", before.isle, after.isle);
  changeLine(lines, "wardrobe", before.wardrobe, after.wardrobe, " pieces");
  if (before.strike != after.strike) emit(lines, after.strike ? "strike begins" : "strike ends");
  if (before.zones != after.zones) emit(lines, "zones " + before.zones + " -> " + after.zones);
  // Joy moves in small steps all the time; only a crossing of a multiple of 5 is news.
  if (before.joy / 5 != after.joy / 5) changeLine(lines, "joy", before.joy, after.joy);

  std::string storage;
  for (int index = 0; index < kItemCount; ++index) {
    // 64-bit so that no pair of stock counts can overflow the difference.
    const int64_t difference = int64_t{after.storage[index]} - int64_t{before.storage[index]};
    if (difference == 0) continue;
    storage += ' ';
    storage += itemKeyAt(index);
    if (difference > 0) storage += '+';
    appendInt(storage, difference);
    storage += '=';
    appendInt(storage, after.storage[index]);
  }
  if (!storage.empty()) emit(lines, "storage:" + storage);

  mapLines(game, "bld", Label::hash, before.bld, after.bld, lines);
  mapLines(game, "vil", Label::hash, before.vil, after.vil, lines);
  mapLines(game, "task", Label::villager, before.task, after.task, lines);
  mapLines(game, "vessel", Label::hash, before.vessel, after.vessel, lines);
  mapLines(game, "order", Label::slot, before.order, after.order, lines);
  mapLines(game, "wish", Label::wishOf, before.wish, after.wish, lines);

  // A replaced game (a load, another island) may count fewer events than the
  // previous snapshot: then nothing is new. A trimmed log holds fewer entries
  // than were logged: only those still there can be written.
  if (after.eventCount <= before.eventCount) return;
  const uint64_t logged = static_cast<uint64_t>(after.eventCount - before.eventCount);
  const size_t count = static_cast<size_t>(std::min<uint64_t>(game.events.size(), logged));
  for (size_t index = game.events.size() - count; index < game.events.size(); ++index) {
    const Game::Event& event = game.events[index];
    std::string line = "event " + event.key;
    if (!event.args.empty()) {
      line += ' ';
      for (char byte : event.args) {
        if (byte == kArgSeparator) line += '|';
        else if (byte == kMealRecordSeparator) line += ';';
        else if (byte == kMealPartSeparator) line += '/';
        else line += byte;
      }
    }
    emit(lines, line);
  }
}

// ---- Dump ----

void journalDump(const Game& game, std::vector<std::string>* lines) {
  if (!lines) return;
  std::string head = "== state: level ";
  appendInt(head, game.level);
  head += " xp ";
  appendInt(head, game.xp);
  head += " coins ";
  appendInt(head, game.coins);
  head += " isle ";
  appendInt(head, game.isleId);
  head += " buildings ";
  appendInt(head, static_cast<int64_t>(game.buildings.size()));
  head += " villagers ";
  appendInt(head, static_cast<int64_t>(game.villagers.size()));
  head += " next-id bld";
  appendInt(head, game.nextBuildingId);
  head += " vil";
  appendInt(head, game.nextVillagerId);
  head += " arrival-in ";
  appendFixed(head, game.nextArrival - game.lastTick, 0);
  head += 's';
  emit(lines, head);

  std::string storage = "   storage:";
  std::string locked = "   locked:";
  bool anyLocked = false;
  for (int index = 0; index < kItemCount; ++index) {
    if (game.inventory[index] != 0) {
      storage += ' ';
      storage += itemKeyAt(index);
      storage += '=';
      appendInt(storage, game.inventory[index]);
    }
    if (game.locked[index]) {
      anyLocked = true;
      locked += ' ';
      locked += itemKeyAt(index);
    }
  }
  emit(lines, storage);
  if (anyLocked) emit(lines, locked);

  const JournalSnap snap = journalSnap(game);
  for (const auto& [key, text] : snap.bld) emit(lines, "   bld #" + intText(key) + ": " + text);
  for (const auto& [key, text] : snap.vil) emit(lines, "   vil #" + intText(key) + ": " + text);
  for (const auto& [key, text] : snap.task) emit(lines, "   task " + vname(game, key) + ": " + text);
  for (const auto& [key, text] : snap.vessel)
    emit(lines, "   vessel #" + intText(key) + ": " + text);
  for (const auto& [key, text] : snap.wish) emit(lines, "   wish vil#" + intText(key) + ": " + text);
  for (const auto& [key, text] : snap.order) emit(lines, "   order slot" + intText(key) + ": " + text);
  emit(lines, "== end state");
}

}  // namespace core
