/*
 * Creates pieces of gear and moves them between the wardrobe, the villagers' slots and the shop
 * offers. rollGear is the common source for crafted, found and offered pieces, and a piece's value
 * is always derived from its rarity and metal, never stored. Wardrobe pieces are addressed by
 * position, so an index is good only until the next removal. A Plain rarity marks an empty slot or
 * a sold offer.
 */
#include "core/economy/clothes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/model/calendar.h"

namespace core {

namespace {

// By rarity 0..5.
constexpr std::array<int, kRarityCount> kPoints = {0, 1, 2, 3, 5, 7};
constexpr std::array<int, kRarityCount> kPrices = {0, 15, 40, 90, 200, 500};
// The weights add up to 100, so over the full range they read as percentages. Rarity 0 has no
// weight and cannot be rolled.
constexpr std::array<int, kRarityCount> kRollWeights = {0, 50, 25, 14, 8, 3};

// By workshop level 1..5.
constexpr std::array<Rarity, 5> kLo = {Rarity::Good, Rarity::Good, Rarity::Good, Rarity::Fine, Rarity::Fine};
// Read together with kLo at level - 1: level 4 makes Fine to Epic.
constexpr std::array<Rarity, 5> kHi = {Rarity::Fine, Rarity::Rare, Rarity::Epic, Rarity::Epic, Rarity::Legendary};

// rollGear makes every piece for this slot metal, whatever material was asked for.
constexpr int kToolSlot = 3;

int rarityIndex(Rarity rarity) { return std::clamp(static_cast<int>(rarity), 0, kRarityCount - 1); }

bool validIndex(const Game& game, int index) {
  // The sign is tested first, since a negative index cast to size_t would turn into a huge number.
  return index >= 0 && static_cast<size_t>(index) < game.wardrobe.size();
}

Gear emptySlot(int slot) {
  Gear piece;
  piece.slot = static_cast<uint8_t>(slot);
  return piece;
}

// How equipBest ranks pieces: rarity first only among equal bonus totals.
int gearScore(const Gear& piece) {
  if (piece.rarity == Rarity::Plain) return 0;
  // Rarity is at most 5, so one bonus point, worth 16, outweighs any difference in rarity. Rarity
  // 3 with 3 points scores 51, just above rarity 2 with 3 points at 50. Plain scores 0, so any
  // real piece beats an empty slot.
  return static_cast<int>(piece.rarity) + 16 * (piece.loot + piece.pace + piece.carry);
}

// Moves wardrobe[index] into its slot; a worn piece goes to the wardrobe's end.
// The caller has checked the index and the slot.
void wear(Game& game, Villager& villager, int index) {
  // Copied before the erase, which shifts later pieces down by one. The worn piece is saved to the
  // wardrobe before its slot is overwritten, or it would be lost.
  const Gear piece = game.wardrobe[index];
  game.wardrobe.erase(game.wardrobe.begin() + index);
  Gear& worn = villager.gear[piece.slot];
  if (worn.rarity != Rarity::Plain) game.wardrobe.push_back(worn);
  worn = piece;
}

std::string gearArgs(const Gear& piece) {
  return joinArgs({std::to_string(static_cast<int>(piece.rarity)), std::to_string(piece.slot),
                   std::to_string(piece.metal)});
}

}  // namespace

// ---- Values ----

int gearPoints(int rarity, int material) {
  const int points = kPoints[std::clamp(rarity, 0, kRarityCount - 1)];
  // Metal adds a point only to a real piece: rarity 3 in metal has 3 + 1 = 4, rarity 0 stays at 0.
  return points + (rarity > 0 && material == 1 ? 1 : 0);
}

int gearPrice(const Gear& piece) {
  const int price = kPrices[rarityIndex(piece.rarity)];
  // Whole-number division drops the half coin: rarity 1 in metal sells for 15 + 7 = 22, and
  // gearBuyPrice multiplies that rounded value to 88.
  return piece.metal != 0 ? price + price / 2 : price;
}

int gearBuyPrice(const Gear& piece) { return 4 * gearPrice(piece); }

void gearCraftRange(int level, Rarity& lowest, Rarity& highest) {
  const int row = std::clamp(level, 1, 5) - 1;
  lowest = kLo[row];
  highest = kHi[row];
}

// ---- Rolling ----

Gear rollGear(Game& game, Rarity lowest, Rarity highest, int slot, int material) {
  // Clamped to the table as well, so a caller's slip cannot read past it.
  const int low = std::clamp(static_cast<int>(lowest), 1, kRarityCount - 1);
  // Clamped from low upwards, so a reversed range shrinks to the single rarity low and the total
  // weight is never 0.
  const int high = std::clamp(static_cast<int>(highest), low, kRarityCount - 1);
  int total = 0;
  for (int rarity = low; rarity <= high; ++rarity) total += kRollWeights[rarity];
  // Walks the weights until the rest falls inside one. For rarities 1 to 3 the total is 89; a rest
  // of 60 passes the 50 of rarity 1, leaves 10, and stops at rarity 2.
  uint32_t rest = rnd(game) % static_cast<uint32_t>(total);
  int rarity = low;
  while (rarity < high && rest >= static_cast<uint32_t>(kRollWeights[rarity])) {
    rest -= kRollWeights[rarity];
    ++rarity;
  }

  Gear piece;
  piece.rarity = static_cast<Rarity>(rarity);
  piece.slot = static_cast<uint8_t>(slot >= 0 ? slot : static_cast<int>(rnd(game) % 4));
  // The tool slot settles the metal without a random draw. Otherwise a given material is used, and
  // only without one does a draw decide, with metal coming up one time in three.
  if (piece.slot == kToolSlot) piece.metal = 1;
  else if (material >= 0) piece.metal = static_cast<uint8_t>(material);
  else piece.metal = rnd(game) % 3 == 0 ? 1 : 0;

  const int points = gearPoints(rarity, piece.metal);
  // Each point is drawn separately, so loot, pace and carry always add up to the points, but two
  // equal-looking pieces may spread them differently.
  for (int point = 0; point < points; ++point) {
    switch (rnd(game) % 3) {
      case 0: piece.loot += 1; break;
      case 1: piece.pace += 1; break;
      default: piece.carry += 1; break;
    }
  }
  return piece;
}

int dropGear(Game& game, Rarity lowest, Rarity highest) {
  const Gear piece = rollGear(game, lowest, highest, -1, -1);
  game.wardrobe.push_back(piece);
  pushNews(game, {"gear.found", gearArgs(piece)});
  return static_cast<int>(game.wardrobe.size()) - 1;
}

// ---- Wearing ----

Result equipGear(Game& game, int villagerId, int wardrobeIndex) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || !validIndex(game, wardrobeIndex)) return Result::invalid;
  // wear uses the slot to index the villager's gear without testing it, so it has to be checked
  // here.
  if (game.wardrobe[wardrobeIndex].slot >= kGearSlots) return Result::invalid;
  wear(game, *villager, wardrobeIndex);
  return Result::ok;
}

Result unequipGear(Game& game, int villagerId, int slot) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || slot < 0 || slot >= kGearSlots) return Result::invalid;
  Gear& worn = villager->gear[slot];
  if (worn.rarity == Rarity::Plain) return Result::nothing;
  game.wardrobe.push_back(worn);
  // The cleared place keeps its slot number, which a default Gear would set to 0.
  worn = emptySlot(slot);
  return Result::ok;
}

int equipBest(Game& game, int villagerId) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || (villager->child & 1) != 0) return 0;
  int count = 0;
  for (int slot = 0; slot < kGearSlots; ++slot) {
    int bestScore = gearScore(villager->gear[slot]);
    int best = -1;
    for (size_t index = 0; index < game.wardrobe.size(); ++index) {
      const Gear& piece = game.wardrobe[index];
      if (piece.slot != slot) continue;
      const int score = gearScore(piece);
      // Strictly greater, so on a tie the worn piece stays, and among equal wardrobe pieces the
      // first one wins.
      if (score > bestScore) {
        bestScore = score;
        best = static_cast<int>(index);
      }
    }
    if (best < 0) continue;
    // Positions shift with each swap, which is why the wardrobe is searched afresh for every slot.
    wear(game, *villager, best);
    ++count;
  }
  if (count > 0) logEvent(game, "ev.dressed", joinArgs({villager->name, std::to_string(count)}));
  return count;
}

int equipBestAll(Game& game) {
  std::vector<std::pair<int, int>> adults;  // id, level
  for (const Villager& villager : game.villagers)
    if ((villager.child & 1) == 0) adults.emplace_back(villager.id, villager.level);
  // A stable sort keeps villagers of equal level in list order, so the outcome is repeatable.
  // Pieces taken off return to the wardrobe, where the villagers who follow can choose them.
  std::stable_sort(adults.begin(), adults.end(),
                   [](const auto& left, const auto& right) { return left.second > right.second; });
  int total = 0;
  for (const auto& adult : adults) total += equipBest(game, adult.first);
  return total;
}

// ---- The outfitter ----

void updateShop(Game& game, double now) {
  if (now < game.shopNext) return;
  for (Gear& offer : game.shopOffers) offer = rollGear(game, Rarity::Good, Rarity::Epic, -1, -1);
  // The next restock falls on a multiple of the period, not one period after the visit: at 15000
  // it is set to 28800. However many marks were missed, the offers are rolled once.
  game.shopNext = (std::floor(now / kShopRestockSeconds) + 1) * kShopRestockSeconds;
}

Result buyGear(Game& game, int offer, double now, const Gear* shown) {
  if (!validTime(now)) return Result::invalid;

  if (offer < 0 || offer >= kShopOffers) return Result::invalid;
  if (game.count(Kind::outfitter) == 0) return Result::locked;
  // Restocking comes before the comparison with shown, so a button drawn before the restock cannot
  // buy the piece that replaced it.
  updateShop(game, now);
  Gear& wanted = game.shopOffers[offer];
  if (wanted.rarity == Rarity::Plain) return Result::nothing;
  // Equal bytes are the same piece, so also the same price.
  if (shown && std::memcmp(&wanted, shown, sizeof wanted) != 0) return Result::nothing;
  const int price = gearBuyPrice(wanted);
  if (game.coins < price) return Result::no_coins;
  addCoins(game, -price);
  ecoBook(game, EcoCat::Clothes, -price, now);
  logEvent(game, "ev.gear_bought", joinArgs({std::to_string(static_cast<int>(wanted.rarity)),
                                             std::to_string(wanted.slot), std::to_string(wanted.metal),
                                             std::to_string(price)}));
  // Copied into the wardrobe before the offer is blanked in the next step.
  game.wardrobe.push_back(wanted);
  wanted = Gear{};  // all six bytes 0 marks the offer sold
  return Result::ok;
}

Result sellGear(Game& game, int wardrobeIndex) {
  if (!validIndex(game, wardrobeIndex)) return Result::invalid;
  // The price is read from the piece, so the payment must come before the erase. This form of
  // earnCoins books no category, so ecoTick later finds the coins and files them under Other.
  earnCoins(game, gearPrice(game.wardrobe[wardrobeIndex]));
  game.wardrobe.erase(game.wardrobe.begin() + wardrobeIndex);
  return Result::ok;
}

Result discardGear(Game& game, int wardrobeIndex) {
  if (!validIndex(game, wardrobeIndex)) return Result::invalid;
  game.wardrobe.erase(game.wardrobe.begin() + wardrobeIndex);
  return Result::ok;
}

}  // namespace core
