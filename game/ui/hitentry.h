// The entry the hits registered now stand for. A list draws each row inside
// a HitEntry of the row's entry (a villager id, an order's slot and moment,
// a price), so that a further click of a double click, which acts only on
// what its first click acted on, tells a row that slid under the pointer
// from the one the player clicked:
//
//   for (int id : app.lists.order) {
//     const HitEntry entry(app, entryKey({id}));
//     app.button(..., i18n::tr("people.take_job"), [&app, id] { assignTap(app, id); });
//   }
//
// Scopes nest: an inner entry is mixed into the outer one. A button whose
// label shows a count or a name that changes while the player looks at it
// ("Sell all 30", a candidate and his wage) is told apart by its entry
// alone inside a ByEntry scope; its entry then holds what it acts on:
//
//   const HitEntry entry(app, entryKey({good}));
//   const ByEntry byEntry(app);
//   app.button(..., i18n::fmt("inv.discard_all", {count}), [&app, good] { throwAll(app, good); });
//
// A stepper, an arrow, a tab: a double click acts at each click of it,
// marked after it is drawn:
//
//   const std::size_t before = app.hits.size();
//   app.button(..., "+", [&app] { step(app, 1); });
//   app.againLast(before);
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/shell/app.h"

namespace game {

// One number for a few integers (ids, amounts, moments), order mattering.
inline std::uint64_t entryKey(std::initializer_list<std::int64_t> parts) {
  std::uint64_t key = 0xCBF29CE484222325ull;
  for (std::int64_t part : parts) {
    key ^= std::uint64_t(part) + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    key *= 0x100000001B3ull;
  }
  return key;
}

// A price as an entry: a button whose price the first click raised is
// another button for the second.
inline std::uint64_t costKey(const core::Cost& cost) {
  return entryKey({cost.coins, int(cost.item1), cost.qty1, int(cost.item2), cost.qty2});
}

// A clothing piece as an entry: its slot, rarity, bonuses and metal.
inline std::uint64_t gearKey(const core::Gear& piece) {
  return entryKey({piece.slot, int(piece.rarity), piece.loot, piece.pace, piece.carry, piece.metal});
}

class HitEntry {
 public:
  HitEntry(App& app, std::uint64_t key) : app_(app), saved_(app.hitEntry) {
    app.hitEntry = saved_ ? entryKey({std::int64_t(saved_), std::int64_t(key)}) : key;
  }
  ~HitEntry() { app_.hitEntry = saved_; }
  HitEntry(const HitEntry&) = delete;
  HitEntry& operator=(const HitEntry&) = delete;

 private:
  App& app_;
  std::uint64_t saved_;
};

class ByEntry {
 public:
  explicit ByEntry(App& app) : app_(app) { ++app.hitByEntry; }
  ~ByEntry() { --app_.hitByEntry; }
  ByEntry(const ByEntry&) = delete;
  ByEntry& operator=(const ByEntry&) = delete;

 private:
  App& app_;
};

}  // namespace game
