// What the storage panel decides before it draws: the sell grid's cells and
// selection, its layout numbers, the fill bar, and the clothes bag's and the
// wear picker's orders. The drawers are App members: drawStorage
// (storage.cpp), drawSellGrid (sellgrid.cpp), drawGearBag and drawWearPick (bag.cpp).
#pragma once

#include <string>
#include <vector>

#include "core/model/state.h"

namespace game {

// ---- Sell grid ----
// The cells, into `cells`: -id for the first stowed boat of each type on this
// island (only in storage and with group -1), then the goods in stock in id
// order (group -1 every good, 0..5 one inventory group).
void sellGridCells(const core::Game& game, int group, bool inStorage, std::vector<int>* cells);
int stowedBoats(const core::Game& game, core::VesselType type);  // of this island
// The selection made to fit this frame's cells: a boat follows its type's
// cell, a good or boat not listed is dropped, and with `preselect` an empty
// selection takes the first cell, unless it has just ended: true then, and
// the caller stops preselecting. Good -1 and boat 0 are none.
bool reviseSellSelection(const core::Game& game, const std::vector<int>& cells, bool preselect, int* good,
                         int* boat);
float sellDetailHeight(int good, int boat, bool inStorage);  // design units: 70, 128 or 0
int sellGridColumns(float width, float uiScale);             // 92-wide cells 10 apart, at least 1
// The amounts the sell and throw-away rows offer, left to right.
inline constexpr int kSellAmounts[5] = {1, 10, 50, 100, 1000};
std::string amountLabel(int amount);  // "10×"
// The two-tap key of throwing all of a good away.
std::string discardAllKey(core::Item good);

// ---- Fill bar ----
float storageFill(int used, int capacity);  // 0..1, a capacity below 1 counted as 1

// ---- Clothes ----
// Wardrobe indices best first: higher rarity, then head before body, feet
// and tool; equal pieces keep their wardrobe order. Into `order`, refilled.
void bagOrder(const core::Game& game, std::vector<int>* order);
// Villager indices: every adult before every child, each in the game's order.
void wearPickOrder(const core::Game& game, std::vector<int>* order);
// The same as new lists.
inline std::vector<int> bagOrder(const core::Game& game) {
  std::vector<int> order;
  bagOrder(game, &order);
  return order;
}
inline std::vector<int> wearPickOrder(const core::Game& game) {
  std::vector<int> order;
  wearPickOrder(game, &order);
  return order;
}
// The two-tap key of throwing a piece away: its index and its bytes, so a
// different piece that comes to stand at the index is not armed.
std::string gearDiscardKey(int index, const core::Gear& piece);
void gearDiscardKeyInto(int index, const core::Gear& piece, std::string* key);  // the same into a kept string

}  // namespace game
