// Reader of the save text: core::decode, core::recipeByKey and the records.
//
// The records themselves are read in save_read_player.cpp, save_read_island.cpp
// and save_read_people.cpp; core/save_fields.h holds what they share.
//
// Sections:
//   Dispatch          - the keyword table
//   Shared helpers    - snapshot unescaping, recipe keys
//   decode            - all lines, then the finishing steps of save_migrate.cpp
//
// The reader trusts nothing it reads: every index-like value is checked or
// clamped before it is stored, positions are kept on the grid or the chart,
// and list lengths are bounded, so that no text can make a later rule index
// out of range. Bad records are skipped; only a malformed ground or zones line,
// more buildings, boats or islands than a game can hold (and, at the end, a
// missing magic line, "end" line or building) reject it. Records that name
// their owner find it through an index, so that no text, whatever it holds,
// costs more than n log n of its length to read.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/save/numtext.h"
#include "core/save/save_fields.h"
#include "core/save/save_reading.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace core {

namespace {

using namespace savetext;

// ==== Dispatch ==============================================================

using Handler = void (*)(ReadState&, Fields&);

struct Keyword {
  std::string_view word;
  Handler handler;
};

constexpr Keyword kKeywords[] = {
    {"ztostrel", readMagic},       {"build", readBuild},         {"time", readTime},
    {"rng", readRng},              {"purse", readPurse},         {"swap", readSwap},
    {"mktnext", readMarketNext},   {"mkt", readMarket},          {"connext", readContractNext},
    {"con", readContract},         {"firmnext", readFirmNext},   {"firm", readFirm},
    {"eco", readEco},              {"ecoi", readEcoItem},        {"chest", readChest},
    {"lchest", readLevelChest},    {"inv", readInventory},       {"lock", readLock},
    {"ground", readGround},        {"zones", readZones},         {"nat", readNature},
    {"wild", readWild},            {"wildspawn", readWildSpawn}, {"island", readIslandSeed},
    {"needs", readNeeds},          {"spawn", readNatureSpawn},   {"bld", readBuilding},
    {"task", readTask},            {"ready", readReady},         {"vil", readVillager},
    {"vauto", readAutoWork},       {"vsk", readSkills},          {"vfam", readFamily},
    {"vgr", readWorn},             {"shop", readShop},           {"bag", readBag},
    {"ids", readIds},              {"order", readOrder},         {"master", readMaster},
    {"wishes", readWishes},        {"fest", readFest},           {"ftask", readFestTask},
    {"trader", readTrader},        {"tbuy", readTraderBuy},      {"tsell", readTraderSell},
    {"wish", readWish},            {"ship", readShip},           {"gather", readLegacyGather},
    {"gjob", readGatherJob},       {"gfarm", readGatherFarm},    {"ghunt", readGatherHunt},
    {"groute", readGatherRoute},   {"stats", readStats},         {"daily", readDaily},
    {"drift", readDrift},          {"driftnext", readDriftNext}, {"goal", readGoal},
    {"tasks", readTasks},          {"wheel", readWheel},         {"ach", readAchievements},
    {"album", readAlbum},          {"earned", readEarned},       {"clock", readClock},
    {"gull", readGull},            {"ev", readEvent},            {"isleid", readIsleIds},
    {"fog", readFog},              {"isle", readIsle},           {"vessel", readVessel},
    {"aboard", readAboard},        {"abfam", readAboardFamily},  {"abgr", readAboardGear},
    {"health", readHealth},        {"bfire", readFire},          {"bdmg", readDamage},
    {"bguard", readGuard},         {"wauto", readAutoOld},       {"wauto2", readAuto},
    {"frun", readFireRun},         {"vsick", readSick},          {"bchosen", readChosen},
    {"bwater", readWatered},       {"end", readEnd},
};

// Every line is dispatched by its first word, so the look-up is a hash table
// (open addressing, built once) rather than a walk through the keywords. A
// word listed twice would still find its first entry.
constexpr size_t kSlots = 512;

size_t wordHash(std::string_view word) {
  uint32_t hash = 2166136261u;
  for (const char character : word) hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
  return hash & (kSlots - 1);
}

Handler handlerFor(std::string_view word) {
  static const std::array<const Keyword*, kSlots> table = [] {
    std::array<const Keyword*, kSlots> slots{};
    for (const Keyword& keyword : kKeywords) {
      size_t slot = wordHash(keyword.word);
      while (slots[slot] != nullptr && slots[slot]->word != keyword.word) slot = (slot + 1) & (kSlots - 1);
      if (slots[slot] == nullptr) slots[slot] = &keyword;
    }
    return slots;
  }();
  for (size_t slot = wordHash(word); table[slot] != nullptr; slot = (slot + 1) & (kSlots - 1))
    if (table[slot]->word == word) return table[slot]->handler;
  return nullptr;
}

}  // namespace

// ==== Shared helpers of the reader ==========================================

std::string unescapeSnapshot(std::string_view field) {
  if (field == "-") return {};
  std::string text;
  text.reserve(field.size());
  for (size_t index = 0; index < field.size(); ++index) {
    const char character = field[index];
    if (character != '\\' || index + 1 == field.size()) {
      text.push_back(character);
      continue;
    }
    const char next = field[++index];
    text.push_back(next == 'n' ? '\n' : next);
  }
  return text;
}

int recipeByKey(std::string_view key) {
  int gearSlot = 0, material = 0, vessel = 0;
  bool gearGiven = false, vesselGiven = false;
  // "#n<k>" at the end: the k-th later row of a key that several rows share.
  // Keys written before it existed name the first of them.
  int ordinal = 0;
  if (const size_t mark = key.rfind("#n"); mark != std::string_view::npos) {
    ordinal = leadingInt(key.substr(mark + 2));
    if (ordinal < 1) return -1;
    key = key.substr(0, mark);
  }
  const size_t hash = key.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view suffix = key.substr(hash + 1);
    if (suffix.size() >= 2 && suffix[0] == 'g') {
      gearGiven = true;
      gearSlot = leadingInt(suffix.substr(1));
      const size_t dot = suffix.find('.');
      material = dot == std::string_view::npos ? 0 : leadingInt(suffix.substr(dot + 1));
    } else if (suffix.size() >= 2 && suffix[0] == 'v') {
      vesselGiven = true;
      vessel = leadingInt(suffix.substr(1));
    }
    key = key.substr(0, hash);
  }
  const size_t colon = key.find(':');
  if (colon == std::string_view::npos) return -1;
  const std::string_view kindKey = key.substr(0, colon);
  std::string_view outKey = key.substr(colon + 1);
  std::string_view inKey;
  bool hasInput = false;
  const size_t second = outKey.find(':');
  if (second != std::string_view::npos) {
    inKey = outKey.substr(second + 1);
    outKey = outKey.substr(0, second);
    hasInput = true;
  }
  bool kindFound = false, outFound = false, inFound = true;
  const Kind kindId = kindByKey(kindKey, &kindFound);
  const Item outId = itemByKey(outKey, &outFound);
  const Item inId = hasInput ? itemByKey(inKey, &inFound) : Item::wheat;
  if (!kindFound || !outFound || !inFound) return -1;
  const std::vector<Recipe>& recipes = allRecipes();
  for (size_t index = 0; index < recipes.size(); ++index) {
    const Recipe& row = recipes[index];
    if (row.kind != kindId || row.out != outId) continue;
    if (vesselGiven && row.boat != vessel) continue;
    if (gearGiven && (row.gearSlot != gearSlot || row.metal != material)) continue;
    if (hasInput && (row.nIn < 1 || row.inputs[0].item != inId)) continue;
    if (ordinal-- > 0) continue;
    return static_cast<int>(index);
  }
  return -1;
}

namespace savetext {

namespace {

template <typename Record>
Record* recordAt(std::vector<Record>& records, const std::map<int, std::size_t>& index, int id) {
  const auto found = index.find(id);
  return found == index.end() ? nullptr : &records[found->second];
}

}  // namespace

Building* ReadState::building(int id) { return recordAt(game.buildings, buildingAt, id); }
Villager* ReadState::villager(int id) { return recordAt(game.villagers, villagerAt, id); }
Gather* ReadState::job(int villagerId) { return recordAt(game.gathers, jobAt, villagerId); }

void readRecords(std::string_view text, ReadState& state) {
  std::string_view line;
  while (!state.rejected && nextLine(&text, &line)) {
    Fields fields{line, true};
    std::string_view word;
    if (!nextToken(&fields.rest, &word)) continue;
    if (const Handler handler = handlerFor(word)) handler(state, fields);
  }
}

}  // namespace savetext

bool decode(const std::string& text, Game* out) {
  if (out == nullptr) return false;
  // The working game is large; keep it off the stack.
  auto state = std::make_unique<ReadState>();
  savetext::readRecords(text, *state);
  if (!savetext::finishRead(*state)) return false;
  *out = std::move(state->game);
  return true;
}

}  // namespace core
