// Internal to the save codec: the field reader of one line, the checks and
// clamps the record readers share, and the record readers that the keyword
// table of save_reader.cpp dispatches to.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/content.h"
#include "core/save/numtext.h"
#include "core/save/save_reading.h"
#include "core/model/state.h"
#include "core/economy/villagers.h"

namespace core::savetext {

// ==== Field reader ==========================================================

// The fields of one line, read front to back. Like a stream, the first value
// that is missing or unreadable fails every later read of the line, and a
// failed read leaves its target untouched (so it keeps its default).
struct Fields {
  std::string_view rest;
  bool ok = true;

  bool token(std::string_view* out) {
    if (!ok || !nextToken(&rest, out)) ok = false;
    return ok;
  }
  bool fail() {
    ok = false;
    return false;
  }
  // Integers too large for their type saturate: a huge count is out of range,
  // not unreadable, and the clamps below bring it back into range.
  bool read(int* value) {
    std::string_view text;
    if (!token(&text)) return false;
    return parseIntClamped(text, INT_MIN, INT_MAX, value) || fail();
  }
  bool read(int64_t* value) {
    std::string_view text;
    if (!token(&text)) return false;
    return parseInt64(text, value) || fail();
  }
  bool read(uint32_t* value) {
    std::string_view text;
    if (!token(&text)) return false;
    return parseUint32(text, value) || fail();
  }
  bool read(uint64_t* value) {
    std::string_view text;
    if (!token(&text)) return false;
    return parseUint64(text, value) || fail();
  }
  bool read(double* value) {
    std::string_view text;
    if (!token(&text)) return false;
    return parseDouble(text, value) || fail();
  }
  bool read(float* value) {
    std::string_view text;
    if (!token(&text)) return false;
    return parseFloat(text, value) || fail();
  }
  // A 0/1 flag: any value other than 0 reads as 1.
  bool flag(uint8_t* value) {
    int number = 0;
    if (!read(&number)) return false;
    *value = number != 0 ? 1 : 0;
    return true;
  }
  // The rest of the line after the blank that ends the last field read; empty
  // once a read failed.
  std::string_view remainder() const {
    if (!ok) return {};
    std::string_view text = rest;
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
  }
};

// ==== Helpers ===============================================================

inline bool knownItem(std::string_view key, Item* out) {
  bool found = false;
  const Item id = itemByKey(key, &found);
  if (found) *out = id;
  return found;
}

// The number at the front of a text, as the stream reads it: optional sign and
// digits, saturated to int; 0 when there are none.
inline int leadingInt(std::string_view text) {
  size_t position = 0;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  int64_t value = 0;
  for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
    value = std::min<int64_t>(value * 10 + (text[position] - '0'), int64_t(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// World positions stay on the 48 x 48 grid, so no rule that turns one into a
// tile index can leave the per-tile arrays.
inline float onGrid(float value) { return std::clamp(value, 0.0f, static_cast<float>(kGridSize)); }
inline bool tileOnGrid(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

// Every kind covers a tile or more and none stands on another, so an island
// holds at most a building a tile; a text with more is damaged.
inline constexpr int kMaxBuildings = kTileCount;
inline constexpr int kMaxContractLines = 8;
inline constexpr int kMaxRoutePoints = 4096;
inline constexpr int kMaxLevel = 100000;
// Goods a job carries or works for, and units of one good in storage: far above
// any real island, far enough below the int range that the phases' sums of
// storage and load cannot overflow.
inline constexpr int kMaxJobUnits = 10000;
inline constexpr int kMaxStock = 10000000;
inline constexpr int kMaxTrips = 1000000000;

inline Gear cleanGear(int slot, int rarity, int loot, int pace, int carry, int metal) {
  Gear piece;
  piece.slot = static_cast<uint8_t>(slot);
  piece.rarity = static_cast<Rarity>(rarity);
  piece.loot = static_cast<uint8_t>(std::clamp(loot, 0, 9));
  piece.pace = static_cast<uint8_t>(std::clamp(pace, 0, 9));
  piece.carry = static_cast<uint8_t>(std::clamp(carry, 0, 9));
  piece.metal = metal == 1 ? 1 : 0;
  return piece;
}

// Six clothing values; false unless slot, rarity and the three bonuses were read
// and slot and rarity are in range.
inline bool readGear(Fields& fields, Gear* out) {
  int slot = -1, rarity = -1, loot = 0, pace = 0, carry = 0, metal = 0;
  fields.read(&slot);
  fields.read(&rarity);
  fields.read(&loot);
  fields.read(&pace);
  const bool five = fields.read(&carry);
  fields.read(&metal);
  if (!five || slot < 0 || slot >= kGearSlots || rarity < 0 || rarity >= kRarityCount) return false;
  *out = cleanGear(slot, rarity, loot, pace, carry, metal);
  return true;
}

// A villager's name from the rest of its line: cleaned, "?" when nothing is left.
inline std::string villagerName(std::string_view text) {
  std::string name = cleanVillagerName(std::string(text));
  return name.empty() ? std::string("?") : name;
}

inline int64_t raised(int64_t counter, int64_t id) { return std::max(counter, id + 1); }


// ==== Record readers, one per keyword =======================================

void readMagic(ReadState& state, Fields& fields);
void readBuild(ReadState& state, Fields& fields);
void readTime(ReadState& state, Fields& fields);
void readRng(ReadState& state, Fields& fields);
void readPurse(ReadState& state, Fields& fields);
void readSwap(ReadState& state, Fields& fields);
void readMarketNext(ReadState& state, Fields& fields);
void readMarket(ReadState& state, Fields& fields);
void readContractNext(ReadState& state, Fields& fields);
void readContract(ReadState& state, Fields& fields);
void readFirmNext(ReadState& state, Fields& fields);
void readFirm(ReadState& state, Fields& fields);
void readEco(ReadState& state, Fields& fields);
void readEcoItem(ReadState& state, Fields& fields);
void readChest(ReadState& state, Fields& fields);
void readLevelChest(ReadState& state, Fields& fields);
void readInventory(ReadState& state, Fields& fields);
void readLock(ReadState& state, Fields& fields);
void readGround(ReadState& state, Fields& fields);
void readZones(ReadState& state, Fields& fields);
void readNature(ReadState& state, Fields& fields);
void readWild(ReadState& state, Fields& fields);
void readWildSpawn(ReadState& state, Fields& fields);
void readIslandSeed(ReadState& state, Fields& fields);
void readNeeds(ReadState& state, Fields& fields);
void readNatureSpawn(ReadState& state, Fields& fields);
void readBuilding(ReadState& state, Fields& fields);
void readTask(ReadState& state, Fields& fields);
void readReady(ReadState& state, Fields& fields);
void readVillager(ReadState& state, Fields& fields);
void readAutoWork(ReadState& state, Fields& fields);
void readSkills(ReadState& state, Fields& fields);
void readFamily(ReadState& state, Fields& fields);
void readWorn(ReadState& state, Fields& fields);
void readShop(ReadState& state, Fields& fields);
void readBag(ReadState& state, Fields& fields);
void readIds(ReadState& state, Fields& fields);
void readOrder(ReadState& state, Fields& fields);
void readMaster(ReadState& state, Fields& fields);
void readWishes(ReadState& state, Fields& fields);
void readFest(ReadState& state, Fields& fields);
void readFestTask(ReadState& state, Fields& fields);
void readTrader(ReadState& state, Fields& fields);
void readTraderBuy(ReadState& state, Fields& fields);
void readTraderSell(ReadState& state, Fields& fields);
void readWish(ReadState& state, Fields& fields);
void readShip(ReadState& state, Fields& fields);
void readLegacyGather(ReadState& state, Fields& fields);
void readGatherJob(ReadState& state, Fields& fields);
void readGatherFarm(ReadState& state, Fields& fields);
void readGatherHunt(ReadState& state, Fields& fields);
void readGatherRoute(ReadState& state, Fields& fields);
void readStats(ReadState& state, Fields& fields);
void readDaily(ReadState& state, Fields& fields);
void readDrift(ReadState& state, Fields& fields);
void readDriftNext(ReadState& state, Fields& fields);
void readGoal(ReadState& state, Fields& fields);
void readTasks(ReadState& state, Fields& fields);
void readWheel(ReadState& state, Fields& fields);
void readAchievements(ReadState& state, Fields& fields);
void readAlbum(ReadState& state, Fields& fields);
void readEarned(ReadState& state, Fields& fields);
void readClock(ReadState& state, Fields& fields);
void readGull(ReadState& state, Fields& fields);
void readEvent(ReadState& state, Fields& fields);
void readIsleIds(ReadState& state, Fields& fields);
void readFog(ReadState& state, Fields& fields);
void readIsle(ReadState& state, Fields& fields);
void readVessel(ReadState& state, Fields& fields);
void readAboard(ReadState& state, Fields& fields);
void readAboardFamily(ReadState& state, Fields& fields);
void readAboardGear(ReadState& state, Fields& fields);
void readHealth(ReadState& state, Fields& fields);
void readFire(ReadState& state, Fields& fields);
void readDamage(ReadState& state, Fields& fields);
void readGuard(ReadState& state, Fields& fields);
void readAutoOld(ReadState& state, Fields& fields);
void readAuto(ReadState& state, Fields& fields);
void readFireRun(ReadState& state, Fields& fields);
void readSick(ReadState& state, Fields& fields);
void readChosen(ReadState& state, Fields& fields);
void readWatered(ReadState& state, Fields& fields);
void readEnd(ReadState& state, Fields& fields);

}  // namespace core::savetext
