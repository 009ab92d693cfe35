// Reader of the save text: core::decode, core::recipeByKey and the records.
//
// Sections:
//   Field reader      - tokens and locale-free numbers of one line
//   Helpers           - keys, owners, clamps, colon fields
//   Header, economy   - magic, build, plain values, market, big orders, firms, book
//   Island            - ground, zones, nature, wild animals, needs
//   Buildings         - bld, task, ready and the building extras
//   Villagers         - vil and its lines, clothes, sickness
//   Shops and jobs    - shop, bag, orders, trader, wishes, ship, gathering jobs
//   Progression       - stats, drifts, goals, tasks, achievements, album, events
//   Archipelago       - fog, islands, boats and the people aboard
//   Dispatch, decode
//
// The reader trusts nothing it reads: every index-like value is checked or
// clamped before it is stored, positions are kept on the grid or the chart,
// and list lengths are bounded, so that no text can make a later rule index
// out of range. Bad records are skipped; only a malformed ground or zones line
// (and, at the end, a missing magic line, "end" line or building) rejects it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/content.h"
#include "core/numtext.h"
#include "core/save_reading.h"
#include "core/savetext.h"
#include "core/seachart.h"
#include "core/state.h"
#include "core/villagers.h"

namespace core {

namespace {

using savetext::ReadState;

// ==== Field reader ==========================================================

// The fields of one line, read front to back. Like a stream, the first value
// that is missing or unreadable fails every later read of the line, and a
// failed read leaves its target untouched (so it keeps its default).
struct Fields {
  // A view into the text handed to decode, not a copy. Handlers that keep characters, such as
  // readEvent and readIsle, build their own strings from it.
  std::string_view rest;
  // No member sets this back to true, so after a run of reads the result of the last one vouches
  // for all before it. Many handlers below test just their last mandatory field for that reason.
  bool ok = true;

  // Takes the next field as raw characters. The flag is tested first, so nextToken is not called
  // again on a line that has already failed.
  bool token(std::string_view* out) {
    if (!ok || !nextToken(&rest, out)) ok = false;
    return ok;
  }
  // Returns false so that a parser's result can be combined as "parse || fail()" and the caller
  // gets one value for both.
  bool fail() {
    ok = false;
    return false;
  }
  // Integers too large for their type saturate: a huge count is out of range,
  // not unreadable, and the clamps below bring it back into range.
  bool read(int* value) {
    std::string_view text;
    if (!token(&text)) return false;
    // With these limits a field such as 99999999999 is stored as INT_MAX and the line goes on,
    // while a field that is no number fails the line.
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
    // Goes through the int reader into a local, so a missing or unreadable flag leaves the target
    // as it was.
    int number = 0;
    if (!read(&number)) return false;
    *value = number != 0 ? 1 : 0;
    return true;
  }
  // The rest of the line after the blank that ends the last field read; empty
  // once a read failed.
  std::string_view remainder() const {
    // Takes nothing off the line. One leading blank is dropped; further blanks belong to the text,
    // which is how names and event arguments can contain blanks.
    if (!ok) return {};
    std::string_view text = rest;
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
  }
};

// ==== Helpers ===============================================================

bool knownItem(std::string_view key, Item* out) {
  // The target is written only for a known key, so a caller's preset value survives an unknown
  // one.
  bool found = false;
  const Item id = itemByKey(key, &found);
  if (found) *out = id;
  return found;
}

// The number at the front of a text, as the stream reads it: optional sign and
// digits, saturated to int; 0 when there are none.
int leadingInt(std::string_view text) {
  // Reading stops at the first character that is not a digit, so "12:1" gives 12. The colon fields
  // of readShip and the "g2.1" suffix in recipeByKey rely on this.
  size_t position = 0;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  int64_t value = 0;
  for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
    // Capping at INT_MAX + 1 on every step keeps value * 10 far inside int64_t however many digits
    // follow. The extra one is needed so that "-2147483648" can still reach INT_MIN.
    value = std::min<int64_t>(value * 10 + (text[position] - '0'), int64_t(INT_MAX) + 1);
  }
  if (negative) value = -value;
  // Brings the positive cap 2147483648 back down to INT_MAX.
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// World positions stay on the 48 x 48 grid, so no rule that turns one into a
// tile index can leave the per-tile arrays.
float onGrid(float value) { return std::clamp(value, 0.0f, static_cast<float>(kGridSize)); }
// For whole tiles the upper bound is excluded: 47 is the last valid index on either axis.
bool tileOnGrid(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

// Upper bound on the item triples taken from one "con" line, whatever count the line announces.
constexpr int kMaxContractLines = 8;
// A route that announces more points than this is dropped whole, because readGatherRoute compares
// the points it read with the announced count.
constexpr int kMaxRoutePoints = 4096;
// Shared ceiling for the levels of buildings, villagers and people aboard; the floor is 1 in all
// three places.
constexpr int kMaxLevel = 100000;

// Precondition: slot and rarity are already in range, since they are cast as they come. readGear
// and readShop check them first. The bonuses are clamped here to 0-9, and any metal value other
// than 1 becomes 0.
Gear cleanGear(int slot, int rarity, int loot, int pace, int carry, int metal) {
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
bool readGear(Fields& fields, Gear* out) {
  // Slot and rarity start at -1 so that a line without them fails the range test below instead of
  // passing as slot 0.
  int slot = -1, rarity = -1, loot = 0, pace = 0, carry = 0, metal = 0;
  fields.read(&slot);
  fields.read(&rarity);
  fields.read(&loot);
  fields.read(&pace);
  // A failed read fails the later ones too, so success on the fifth value means all five were
  // read.
  const bool five = fields.read(&carry);
  // The metal is optional: a line that ends after the fifth value keeps 0, and the result of this
  // read is not tested.
  fields.read(&metal);
  if (!five || slot < 0 || slot >= kGearSlots || rarity < 0 || rarity >= kRarityCount) return false;
  *out = cleanGear(slot, rarity, loot, pace, carry, metal);
  return true;
}

// A villager's name from the rest of its line: cleaned, "?" when nothing is left.
std::string villagerName(std::string_view text) {
  std::string name = cleanVillagerName(std::string(text));
  // A line that failed earlier has an empty remainder, so a villager from a cut-off line is called
  // "?" rather than having no name.
  return name.empty() ? std::string("?") : name;
}

// The value an id counter needs so that the next id handed out is not the one just read: counter 5
// with id 9 gives 10, with id 3 stays 5. It works in int64_t so that id + 1 cannot overflow for
// INT_MAX; callers storing into an int cap the result.
int64_t raised(int64_t counter, int64_t id) { return std::max(counter, id + 1); }

// ==== Header, economy =======================================================

void readMagic(ReadState& state, Fields& fields) {
  // Set before the version is parsed, so a magic line with an unreadable version still counts as
  // seen; versionRead is then left alone.
  state.sawMagic = true;
  if (fields.read(&state.game.version)) state.versionRead = state.game.version;
}

// The build number goes into the read state and not into the game, so it does not become part of
// the result by itself.
void readBuild(ReadState& state, Fields& fields) { fields.read(&state.buildRead); }

void readTime(ReadState& state, Fields& fields) {
  fields.read(&state.game.createdAt);
  fields.read(&state.game.savedAt);
}

void readRng(ReadState& state, Fields& fields) { fields.read(&state.game.rng); }

void readPurse(ReadState& state, Fields& fields) {
  Game& game = state.game;
  fields.read(&game.coins);
  fields.read(&game.xp);
  fields.read(&game.level);
  fields.read(&game.warehouseLevel);
}

void readSwap(ReadState& state, Fields& fields) { fields.read(&state.game.swapVolume); }
void readMarketNext(ReadState& state, Fields& fields) { fields.read(&state.game.mktNext); }

void readMarket(ReadState& state, Fields& fields) {
  std::string_view key;
  Item id{};
  // The item is settled before any number is read, because it is the index into both market
  // arrays.
  if (!fields.token(&key) || !knownItem(key, &id)) return;
  // A line that stops early yields a neutral entry: factor 1 and trend 0, whatever the arrays held
  // before.
  float factor = 1, trend = 0;
  fields.read(&factor);
  fields.read(&trend);
  // Out-of-band values are pulled to the nearest edge: a factor of 12.5 is stored as 3.0 and a
  // factor of 0 as 0.3.
  state.game.mktFactor[static_cast<int>(id)] = std::clamp(factor, 0.3f, 3.0f);
  state.game.mktTrend[static_cast<int>(id)] = std::clamp(trend, -0.1f, 0.1f);
}

void readContractNext(ReadState& state, Fields& fields) {
  fields.read(&state.game.contractNext);
  fields.read(&state.game.nextContractId);
}

void readContract(ReadState& state, Fields& fields) {
  Game::Contract contract;
  uint8_t taken = 0;
  int count = 0;
  fields.read(&contract.id);
  fields.read(&contract.seed);
  fields.read(&contract.reward);
  fields.read(&contract.deposit);
  fields.read(&contract.xp);
  fields.read(&contract.deadline);
  fields.flag(&taken);
  fields.read(&count);
  contract.taken = taken != 0;
  // The count comes from the text, so it is bounded above by kMaxContractLines; a missing or
  // negative count makes the loop run zero times.
  for (int index = 0; index < std::min(count, kMaxContractLines); ++index) {
    std::string_view key;
    int quantity = 0, delivered = 0;
    fields.token(&key);
    fields.read(&quantity);
    // The last value of a triple vouches for the two before it. A half-read triple is dropped, and
    // the complete ones before it stay.
    if (!fields.read(&delivered)) break;
    Item id{};
    // The whole triple has been consumed by now, so skipping an unknown item leaves the next
    // triple correctly lined up.
    if (!knownItem(key, &id)) continue;
    // The two lists run in parallel: delivered[i] belongs to lines[i]. They must be extended
    // together, which is why the unknown item is skipped before either push.
    contract.lines.push_back({id, quantity});
    contract.delivered.push_back(delivered);
  }
  // A contract whose items are all unknown has nothing to deliver and is dropped.
  if (!contract.lines.empty()) state.game.contracts.push_back(std::move(contract));
}

void readFirmNext(ReadState& state, Fields& fields) {
  fields.read(&state.game.firmNext);
  fields.read(&state.game.dividendNext);
  fields.read(&state.game.nextFirmId);
}

void readFirm(ReadState& state, Fields& fields) {
  Game::Firm firm;
  fields.read(&firm.id);
  fields.read(&firm.seed);
  fields.read(&firm.sector);
  fields.read(&firm.price);
  fields.read(&firm.trend);
  fields.read(&firm.refPrice);
  fields.read(&firm.shares);
  fields.read(&firm.invested);
  // A firm without a positive id is not stored at all, unlike the fields below, which are repaired
  // by clamping.
  if (firm.id <= 0) return;
  firm.sector = std::clamp(firm.sector, 0, 5);
  // The share market keeps prices in this band and takes logarithms and ratios
  // of them; a zero or negative price from a file would poison every step.
  firm.price = std::clamp(firm.price, 0.5f, 5000.0f);
  firm.refPrice = std::clamp(firm.refPrice, 0.5f, 5000.0f);
  state.game.firms.push_back(firm);
}

// The book bucket of an hour, cleared first when it holds another hour.
EcoBucket& bucketFor(Game& game, int64_t hour) {
  // The book is a ring of kEcoHours slots. The second addition and remainder turn C++'s negative
  // remainders into valid indices: hour -1 lands in slot kEcoHours - 1.
  EcoBucket& bucket = game.eco[static_cast<size_t>(((hour % kEcoHours) + kEcoHours) % kEcoHours)];
  // Hours that lie kEcoHours apart share a slot, so the hour read last owns it and wipes the
  // other. Lines of the same hour find the bucket as it is and add their fields, which lets "eco"
  // and "ecoi" lines fill one bucket between them.
  if (bucket.hour != hour) {
    bucket = EcoBucket{};
    bucket.hour = hour;
  }
  return bucket;
}

void readEco(ReadState& state, Fields& fields) {
  int64_t hour = 0;
  int category = -1;
  if (!fields.read(&hour)) return;
  fields.read(&category);
  // The category is checked before bucketFor is called, because that call may clear a bucket; a
  // bad line must not cost another hour its figures.
  if (category < 0 || category >= kEcoCatCount) return;
  EcoBucket& bucket = bucketFor(state.game, hour);
  fields.read(&bucket.income[category]);
  fields.read(&bucket.spending[category]);
}

void readEcoItem(ReadState& state, Fields& fields) {
  int64_t hour = 0;
  std::string_view key;
  Item id{};
  // Both the hour and the item must be good before bucketFor is called, for the same reason as in
  // readEco. The four amounts after them are each optional.
  if (!fields.read(&hour) || !fields.token(&key) || !knownItem(key, &id)) return;
  EcoBucket& bucket = bucketFor(state.game, hour);
  const int index = static_cast<int>(id);
  fields.read(&bucket.produced[index]);
  fields.read(&bucket.consumed[index]);
  fields.read(&bucket.sold[index]);
  fields.read(&bucket.bought[index]);
}

void readChest(ReadState& state, Fields& fields) {
  // Records that the line was present, which the value of chestSeen alone could not tell.
  state.sawChest = true;
  fields.read(&state.game.chestSeen);
}

void readLevelChest(ReadState& state, Fields& fields) {
  Reward entry;
  std::string_view key;
  fields.read(&entry.coins);
  fields.token(&key);
  fields.read(&entry.count);
  fields.read(&entry.card);
  fields.read(&entry.spins);
  // An unknown item does not drop the entry, since its coins, card and spins still count. The item
  // becomes wheat with a count of 0, so it stands for no goods.
  if (!knownItem(key, &entry.item)) {
    entry.item = Item::wheat;
    entry.count = 0;
  }
  state.game.levelChest.push_back(entry);
}

void readInventory(ReadState& state, Fields& fields) {
  std::string_view key;
  Item id{};
  if (!fields.token(&key) || !knownItem(key, &id)) return;
  // Reading through the reference means a line without a number keeps the stock already there, and
  // of two lines for one item the later one wins.
  int& stock = state.game.inventory[static_cast<int>(id)];
  fields.read(&stock);
  stock = std::max(stock, 0);
}

void readLock(ReadState& state, Fields& fields) {
  std::string_view key;
  Item id{};
  if (fields.token(&key) && knownItem(key, &id)) state.game.locked[static_cast<int>(id)] = 1;
}

// ==== Island ================================================================

void readGround(ReadState& state, Fields& fields) {
  std::string_view digits;
  // The row must hold exactly one mark per tile. Setting rejected ends the loop in readRecords, so
  // no later record is read.
  if (!fields.token(&digits) || digits.size() != static_cast<size_t>(kTileCount)) {
    state.rejected = true;
    return;
  }
  for (int index = 0; index < kTileCount; ++index) {
    // Unsigned on purpose: where plain char is signed, a byte above 0x7F would be negative and the
    // comparison with 0x80 could not work.
    const unsigned char character = static_cast<unsigned char>(digits[index]);
    // Control and non-ASCII bytes are water, every other unknown mark tarmac.
    uint8_t code = 5;
    // Printable marks below '0' fall in here as well. So '-' gives 0, '3' gives 3 and 'x' gives 5.
    if (character < '0' || character >= 0x80) {
      code = 0;
    } else if (character <= '4') {
      code = static_cast<uint8_t>(character - '0');
    }
    state.game.ground[index] = code;
  }
}

void readZones(ReadState& state, Fields& fields) {
  std::string_view digits;
  // As strict about length as the ground line. Within the row a bad mark is tolerated: anything
  // but '1' is a closed zone.
  if (!fields.token(&digits) || digits.size() != static_cast<size_t>(kZoneCount)) {
    state.rejected = true;
    return;
  }
  for (int index = 0; index < kZoneCount; ++index) state.game.zoneOpen[index] = digits[index] == '1' ? 1 : 0;
}

void readNature(ReadState& state, Fields& fields) {
  Nature object;
  int kindNumber = -1;
  fields.read(&object.x);
  fields.read(&object.y);
  // Position and kind are mandatory; the seed and the growth times after them are not. The range
  // test has to come before the cast to NatureKind.
  if (!fields.read(&kindNumber) || kindNumber < 0 || kindNumber >= kNatureKindCount) return;
  if (!tileOnGrid(object.x, object.y)) return;
  object.kind = static_cast<NatureKind>(kindNumber);
  fields.read(&object.seed);
  // Birth and growth time are only meaningful as a pair, so a line that has just the first gets 0
  // for both.
  if (!fields.read(&object.bornAt) || !fields.read(&object.growSeconds)) {
    object.bornAt = 0;
    object.growSeconds = 0;
  }
  state.game.nature.push_back(object);
}

void readWild(ReadState& state, Fields& fields) {
  Wild animal;
  int kindNumber = -1;
  fields.read(&animal.id);
  fields.read(&kindNumber);
  fields.read(&animal.x);
  fields.read(&animal.z);
  // The seed is the last field, so this one test also covers the id, kind and position.
  if (!fields.read(&animal.seed) || kindNumber < 0 || kindNumber >= kWildKindCount) return;
  animal.kind = static_cast<WildKind>(kindNumber);
  animal.x = onGrid(animal.x);
  animal.z = onGrid(animal.z);
  // Keeps the counter above the ids read here, so that the next animal to appear does not reuse
  // one. The cap is needed because the counter itself is an int.
  state.game.nextWildId = static_cast<int>(std::min<int64_t>(raised(state.game.nextWildId, animal.id), INT_MAX));
  state.game.wilds.push_back(animal);
}

void readWildSpawn(ReadState& state, Fields& fields) {
  fields.read(&state.game.wildNext);
  // Zeroed first so that a line with a single value gives 0, not whatever default a fresh Game
  // holds.
  state.game.wolfNext = 0;
  fields.read(&state.game.wolfNext);
}

void readIslandSeed(ReadState& state, Fields& fields) { fields.read(&state.game.islandSeed); }

void readNeeds(ReadState& state, Fields& fields) {
  Game& game = state.game;
  fields.read(&game.mealNext);
  fields.read(&game.drinkNext);
  fields.read(&game.mealShare);
  fields.read(&game.mealGroups);
  fields.read(&game.drinkShare);
  fields.read(&game.hungryMeals);
  fields.flag(&game.strike);
  // These two trailing values are optional: a shorter line leaves them at 0, while the fields
  // above keep their defaults when missing.
  game.birthNext = 0;
  game.lightShare = 0;
  fields.read(&game.birthNext);
  fields.read(&game.lightShare);
}

void readNatureSpawn(ReadState& state, Fields& fields) { fields.read(&state.game.natureNext); }

// ==== Buildings =============================================================

void readBuilding(ReadState& state, Fields& fields) {
  Building building;
  std::string_view kindKey, cropKey;
  bool found = false;
  // Buildings must be read before the lines that refer to them: ownerBuilding, readFireRun,
  // readChosen and readWatered look the id up among those already stored.
  fields.read(&building.id);
  if (!fields.token(&kindKey)) return;
  building.kind = kindByKey(kindKey, &found);
  // Every owned line and every link names a building by id: ids are unique.
  if (!found || (building.id != 0 && state.game.building(building.id) != nullptr)) return;
  fields.read(&building.x);
  fields.read(&building.y);
  fields.read(&building.rot);
  fields.read(&building.level);
  fields.read(&building.worker);
  fields.flag(&building.planted);
  // An unknown crop does not spoil the line: its field is already consumed, so the times that
  // follow are read from their proper places.
  if (fields.token(&cropKey) && !knownItem(cropKey, &building.crop)) building.crop = Item::wheat;
  fields.read(&building.plantedAt);
  fields.read(&building.ripeAt);
  building.xp = 0;
  fields.read(&building.xp);
  // Start and end of construction are kept together or not at all; half a pair is replaced by 0
  // for both.
  if (!fields.read(&building.buildStart) || !fields.read(&building.buildEnd)) {
    building.buildStart = 0;
    building.buildEnd = 0;
  }
  // The rules use the rotation masked; the footprint must lie on the grid,
  // since every rule walks its tiles as grid indices.
  building.rot &= 3;
  building.level = std::clamp(building.level, 1, kMaxLevel);
  // The code allows for a kind without a definition row and then treats the footprint as a single
  // tile.
  const KindDef* row = kind(building.kind);
  // Odd rotations swap the sides. A kind 3 wide and 2 deep with rot 1 covers 2 by 3 tiles, so on
  // the 48-tile grid its x may go up to 46 and its y up to 45.
  const int width = row == nullptr ? 1 : ((building.rot & 1) != 0 ? row->h : row->w);
  const int depth = row == nullptr ? 1 : ((building.rot & 1) != 0 ? row->w : row->h);
  // A building that sticks out is moved inwards instead of being dropped, so its worker, queue and
  // other records keep their owner.
  building.x = std::clamp(building.x, 0, kGridSize - width);
  building.y = std::clamp(building.y, 0, kGridSize - depth);
  state.game.buildings.push_back(std::move(building));
  // Counts accepted buildings only; those skipped above for an unknown kind or a repeated id are
  // not included.
  ++state.buildingsRead;
}

// Resolves the id that opens an owned line. Null means the id was unreadable or no such building
// has been read yet, and the callers then skip the line. The pointer is for use within that one
// line, since readBuilding appends to the same list.
Building* ownerBuilding(ReadState& state, Fields& fields) {
  int id = 0;
  if (!fields.read(&id)) return nullptr;
  return state.game.building(id);
}

void readTask(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  std::string_view key;
  if (building == nullptr || !fields.token(&key)) return;
  Task task;
  // The text names recipes by key, not by index, so rows may move within the recipe table without
  // changing what a queued task makes.
  task.recipe = recipeByKey(key);
  fields.read(&task.start);
  fields.read(&task.end);
  // A key that matches no row gives -1; such a task is dropped here, so the queue holds valid
  // recipe indices.
  if (task.recipe >= 0) building->queue.push_back(task);
}

void readReady(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  std::string_view key;
  Item id{};
  if (building != nullptr && fields.token(&key) && knownItem(key, &id)) {
    // One line stands for one finished good, and goods are stored in the order of their lines.
    building->ready.push_back(static_cast<uint8_t>(id));
  }
}

void readFire(ReadState& state, Fields& fields) {
  if (Building* building = ownerBuilding(state, fields)) fields.read(&building->fireStart);
}

void readDamage(ReadState& state, Fields& fields) {
  if (Building* building = ownerBuilding(state, fields)) {
    fields.read(&building->damage);
    // Clamped after the read, so a damage value outside 0-3 is corrected and one already in range
    // passes unchanged.
    building->damage = std::clamp(building->damage, 0, 3);
  }
}

void readGuard(ReadState& state, Fields& fields) {
  if (Building* building = ownerBuilding(state, fields)) {
    fields.read(&building->fireGuard);
    building->fireGuard = std::clamp(building->fireGuard, 0, 3);
  }
}

// A recipe of the building's own kind, else -1.
int ownRecipe(const Building& building, std::string_view key) {
  // An unknown key gives -1 here, and the function counts on recipe() answering null for it. The
  // kind is compared as well, so a building cannot be set to repeat a recipe of another kind.
  const int index = recipeByKey(key);
  const Recipe* row = recipe(index);
  return row != nullptr && row->kind == building.kind ? index : -1;
}

void readAutoOld(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  std::string_view key;
  if (building == nullptr || !fields.token(&key)) return;
  const int index = ownRecipe(*building, key);
  if (index < 0) return;
  // This form of the line carries a single recipe, so the list is replaced by exactly one entry.
  // readAuto handles the form with any number of them.
  building->autoRecipes.assign(1, index);
  fields.flag(&building->autoOn);
}

void readAuto(ReadState& state, Fields& fields) {
  Building* building = ownerBuilding(state, fields);
  int on = 0;
  if (building == nullptr) return;
  fields.read(&on);
  std::string_view key;
  // The recipes fill the rest of the line, and the loop ends when token fails at its end. That
  // also sets fields.ok to false, so nothing can be read after this list.
  while (fields.token(&key)) {
    const int index = ownRecipe(*building, key);
    // Foreign, unknown and repeated recipes are skipped one by one, and the others keep their
    // order.
    if (index >= 0 && !building->hasAuto(index)) building->autoRecipes.push_back(index);
  }
  // Decided after the list is complete: a building switched on without one usable recipe is stored
  // as off.
  building->autoOn = on != 0 && !building->autoRecipes.empty() ? 1 : 0;
}

void readFireRun(ReadState& state, Fields& fields) {
  Game::FireRun run;
  fields.read(&run.station);
  fields.read(&run.target);
  fields.read(&run.departAt);
  fields.read(&run.arriveAt);
  fields.read(&run.fightEnd);
  fields.read(&run.backAt);
  fields.flag(&run.success);
  // The target point comes last and may be missing. When x cannot be read, z is not tried.
  const bool targetRead = fields.read(&run.x) && fields.read(&run.z);
  // The point (0, 0) is treated like a missing one and looked up again from the burning building.
  if (!targetRead || (run.x == 0 && run.z == 0)) {
    if (const Building* burning = state.game.building(run.target)) {
      // Half a tile is added to reach the middle of the building's first tile: a building at x 10,
      // y 7 gives the point 10.5, 7.5. The building's y is the world's z.
      run.x = static_cast<float>(burning->x) + 0.5f;
      run.z = static_cast<float>(burning->y) + 0.5f;
    } else if (!targetRead) {
      run.x = 0;
      run.z = 0;
    }
  }
  run.x = onGrid(run.x);
  run.z = onGrid(run.z);
  state.game.fireRuns.push_back(run);
}

void readChosen(ReadState& state, Fields& fields) {
  int id = 0;
  if (!fields.read(&id)) return;
  // Visits the whole list instead of stopping at the first match, since readBuilding lets several
  // buildings share the id 0.
  for (Building& building : state.game.buildings) {
    if (building.id == id) building.seedPaid = 1;
  }
}

void readWatered(ReadState& state, Fields& fields) {
  int id = 0;
  double until = 0;
  // Both values are required; without a time the building's wateredAt stays as it is.
  if (!fields.read(&id) || !fields.read(&until)) return;
  for (Building& building : state.game.buildings) {
    if (building.id == id) building.wateredAt = until;
  }
}

// ==== Villagers =============================================================

void readVillager(ReadState& state, Fields& fields) {
  Villager villager;
  std::string_view jobKey;
  // Every owned line and every link names a villager by id: ids are unique.
  fields.read(&villager.id);
  // A villager with an id already taken is dropped, and later lines with that id then apply to the
  // first one.
  if (state.game.villager(villager.id) != nullptr) return;
  if (fields.token(&jobKey)) villager.job = jobByKey(jobKey);
  fields.read(&villager.level);
  fields.read(&villager.xp);
  fields.read(&villager.home);
  fields.read(&villager.work);
  fields.read(&villager.look);
  // The name must be the last field of the line because it may contain blanks.
  villager.name = villagerName(fields.remainder());
  villager.level = std::clamp(villager.level, 1, kMaxLevel);
  // The "vil" line has no field for this, so a villager starts with it on; a "vauto" line further
  // down may switch it off.
  villager.autoWork = 1;
  state.game.villagers.push_back(std::move(villager));
}

// The counterpart of ownerBuilding: null for an unreadable id or a villager not read yet, so a
// villager's own lines have to follow the "vil" line.
Villager* ownerVillager(ReadState& state, Fields& fields) {
  int id = 0;
  if (!fields.read(&id)) return nullptr;
  return state.game.villager(id);
}

void readAutoWork(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) {
    // A line with just the id counts as on.
    int on = 1;
    fields.read(&on);
    villager->autoWork = on != 0 ? 1 : 0;
  }
}

// Skill points beyond what the level grants (level - 1) are taken back,
// Carrying first, then Pace, then Loot.
void readSkillsInto(Fields& fields, Villager& villager) {
  for (uint8_t& points : villager.skills) {
    int value = points;
    fields.read(&value);
    // The clamp has to come before the cast: 300 would otherwise wrap to 44 in a byte instead of
    // becoming 250.
    points = static_cast<uint8_t>(std::clamp(value, 0, 250));
  }
  // Permitted points are level - 1, so the total has to end up below this value. The villager's
  // level must therefore be in place already, which it is once the "vil" line has been read.
  const int allowed = std::max(villager.level, 1);
  int total = villager.skills[0] + villager.skills[1] + villager.skills[2];
  for (int skill = kSkillCount - 1; skill >= 0 && total >= allowed; --skill) {
    // Takes what is over the limit, or the whole skill if that is less. Level 4 with points 3, 2,
    // 1 has a total of 6 and may keep 3: the last skill gives 1, the middle one 2, and 3, 0, 0
    // remain.
    const int taken = std::min<int>(villager.skills[skill], total - allowed + 1);
    villager.skills[skill] = static_cast<uint8_t>(villager.skills[skill] - taken);
    total -= taken;
  }
}

void readSkills(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) readSkillsInto(fields, *villager);
}

void readFamily(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) {
    fields.flag(&villager->sex);
    fields.flag(&villager->child);
    fields.read(&villager->bornAt);
    fields.read(&villager->education);
    // Education is a share from 0 to 1; a value such as 1.5 is stored as 1.
    villager->education = std::clamp(villager->education, 0.0f, 1.0f);
  }
}

void readWorn(ReadState& state, Fields& fields) {
  Villager* villager = ownerVillager(state, fields);
  Gear piece;
  // The slot is used as an index, which is sound because readGear refuses slots out of range. A
  // second piece for the same slot replaces the first.
  if (villager != nullptr && readGear(fields, &piece)) villager->gear[piece.slot] = piece;
}

void readSick(ReadState& state, Fields& fields) {
  if (Villager* villager = ownerVillager(state, fields)) {
    fields.read(&villager->sickUntil);
    fields.read(&villager->hospital);
  }
}

// ==== Shops and jobs ========================================================

void readShop(ReadState& state, Fields& fields) {
  double restock = 0;
  // Everything is collected in locals first, so the line either replaces the restock time and all
  // offers together or changes nothing.
  int values[kShopOffers * 6] = {};
  bool complete = fields.read(&restock);
  for (int& value : values) complete = fields.read(&value) && complete;
  if (!complete) return;
  std::array<Gear, kShopOffers> offers{};
  for (int offer = 0; offer < kShopOffers; ++offer) {
    // Each offer takes six consecutive numbers in the order cleanGear expects: slot, rarity, loot,
    // pace, carry, metal.
    const int* piece = values + offer * 6;
    // One offer with a bad slot or rarity discards the whole line, and the offers already in the
    // game stay.
    if (piece[0] < 0 || piece[0] >= kGearSlots || piece[1] < 0 || piece[1] >= kRarityCount) return;
    offers[offer] = cleanGear(piece[0], piece[1], piece[2], piece[3], piece[4], piece[5]);
  }
  state.game.shopNext = restock;
  state.game.shopOffers = offers;
}

void readBag(ReadState& state, Fields& fields) {
  Gear piece;
  if (readGear(fields, &piece)) state.game.wardrobe.push_back(piece);
}

void readIds(ReadState& state, Fields& fields) {
  fields.read(&state.game.nextBuildingId);
  fields.read(&state.game.nextVillagerId);
  fields.read(&state.game.nextArrival);
}

void readOrder(ReadState& state, Fields& fields) {
  int slot = -1;
  fields.read(&slot);
  // Starts from the order the slot already holds, so values missing from the line keep what is
  // there. A bad slot gets a scratch order, which lets the parsing below run without special
  // cases.
  Order order = slot >= 0 && slot < kOrderSlots ? state.game.orders[slot] : Order{};
  fields.read(&order.time);
  fields.read(&order.coins);
  fields.read(&order.xp);
  fields.read(&order.look);
  // The item list is not merged with the old one: the fields that follow are the complete list.
  order.lines.clear();
  std::string_view field;
  while (fields.token(&field)) {
    const size_t colon = field.find(':');
    Item id{};
    // Fields have the form "item:quantity". One without a colon or with an unknown item is
    // skipped, and the rest of the list is still read.
    if (colon == std::string_view::npos || !knownItem(field.substr(0, colon), &id)) continue;
    order.lines.push_back({id, leadingInt(field.substr(colon + 1))});
  }
  // Must stay ahead of the store below, where slot is an array index.
  if (slot < 0 || slot >= kOrderSlots) return;
  order.look = std::clamp(order.look, 0, 15);  // a portrait index
  state.game.orders[slot] = std::move(order);
}

// For lines that are just two numbers. If the first cannot be read, the second keeps its value
// too.
void readSimple(Fields& fields, int* first, int* second) {
  fields.read(first);
  fields.read(second);
}

void readMaster(ReadState& state, Fields& fields) { fields.read(&state.game.master); }

void readWishes(ReadState& state, Fields& fields) {
  fields.read(&state.game.wishNext);
  fields.read(&state.game.wishesDone);
}

void readFest(ReadState& state, Fields& fields) {
  fields.read(&state.game.festPoints);
  fields.read(&state.game.festUnlocks);
  fields.read(&state.game.festRound);
  fields.read(&state.game.festDone);
}

void readFestTask(ReadState& state, Fields& fields) {
  FestTask task;
  std::string_view key;
  fields.token(&key);
  fields.read(&task.quantity);
  fields.read(&task.tokens);
  // The coins are the last field, so reading them proves the quantity and tokens were read. A task
  // for an unknown item is dropped.
  if (fields.read(&task.coins) && knownItem(key, &task.item)) state.game.festTasks.push_back(task);
}

void readTrader(ReadState& state, Fields& fields) { fields.read(&state.game.traderVisit); }

void readTraderBuy(ReadState& state, Fields& fields) {
  TraderBuy want;
  std::string_view key;
  fields.token(&key);
  fields.read(&want.quantity);
  // Same pattern as readFestTask: the last field vouches for the line, and the item must be known.
  if (fields.read(&want.price) && knownItem(key, &want.item)) state.game.traderBuys.push_back(want);
}

void readTraderSell(ReadState& state, Fields& fields) {
  int values[10] = {};
  bool complete = true;
  for (int& value : values) complete = fields.read(&value) && complete;
  // All ten numbers are required whatever the kind of offer, and the kind must be 0, 1 or 2.
  if (!complete || values[0] < 0 || values[0] > 2) return;
  TraderSell offer;
  offer.kind = static_cast<uint8_t>(values[0]);
  offer.quantity = values[1];
  offer.price = values[2];
  offer.bought = values[3] != 0 ? 1 : 0;
  // Every offer carries the gear columns, so a slot or rarity out of range is clamped here, where
  // readGear would refuse the piece.
  offer.gear.slot = static_cast<uint8_t>(std::clamp(values[4], 0, kGearSlots - 1));
  offer.gear.rarity = static_cast<Rarity>(std::clamp(values[5], 0, kRarityCount - 1));
  offer.gear.loot = static_cast<uint8_t>(values[6]);
  offer.gear.pace = static_cast<uint8_t>(values[7]);
  offer.gear.carry = static_cast<uint8_t>(values[8]);
  // Keeps the lowest bit: 3 becomes 1 and 2 becomes 0.
  offer.gear.metal = static_cast<uint8_t>(values[9] & 1);
  state.game.traderSells.push_back(offer);
}

void readWish(ReadState& state, Fields& fields) {
  Wish wish;
  std::string_view key;
  fields.read(&wish.villager);
  fields.token(&key);
  fields.read(&wish.quantity);
  fields.read(&wish.expires);
  fields.read(&wish.coins);
  // A wish for nothing is dropped as well, so the wishes added here have a positive quantity.
  if (fields.read(&wish.xp) && knownItem(key, &wish.item) && wish.quantity > 0) state.game.wishes.push_back(wish);
}

void readShip(ReadState& state, Fields& fields) {
  Game& game = state.game;
  int docked = 0;
  // Only the value 1 is stored as 1; anything else that can be read becomes 0.
  if (fields.read(&docked)) game.shipState = docked == 1 ? 1 : 0;
  fields.read(&game.shipBack);
  fields.read(&game.shipTime2);
  fields.read(&game.shipCoins);
  fields.read(&game.shipXp);
  std::string_view field;
  std::vector<Crate> crates;
  while (fields.token(&field)) {
    const size_t first = field.find(':');
    const size_t last = field.rfind(':');
    Crate crate;
    // Crates have the form "item:quantity:filled". When the first and the last colon are the same
    // there is no third part, and the crate is skipped.
    if (first == std::string_view::npos || first == last || !knownItem(field.substr(0, first), &crate.item)) continue;
    // The text passed on still holds the third part, as in "12:1"; leadingInt stops at the colon
    // and gives 12.
    crate.quantity = leadingInt(field.substr(first + 1));
    // The length test comes first because the field may end with its last colon, leaving no
    // character to look at.
    crate.filled = last + 1 < field.size() && field[last + 1] == '1' ? 1 : 0;
    crates.push_back(crate);
  }
  // Replaces the old crates even when the line names none, so a ship without crates is read as
  // such.
  game.shipCrates = std::move(crates);
}

// Keeps only place, kind and count of such a line, as an entry in state.harvests; no job is added
// to the game here. The villager and the real numbers are read just to step past them.
void readLegacyGather(ReadState& state, Fields& fields) {
  int villager = 0, x = 0, z = 0, kindNumber = 0, middle = 0, count = 0, last = 0;
  double real = 0;
  fields.read(&villager);
  fields.read(&x);
  fields.read(&z);
  fields.read(&kindNumber);
  // Seven values are skipped by position. The count must match the line's layout, or the fields
  // after them would shift.
  for (int index = 0; index < 7; ++index) fields.read(&real);
  fields.read(&middle);
  for (int index = 0; index < 3; ++index) fields.read(&real);
  fields.read(&count);
  // The closing field must be present and 0; lines with any other value there are ignored.
  if (!fields.read(&last) || last != 0 || kindNumber < 0 || kindNumber >= kNatureKindCount) return;
  state.harvests.push_back({x, z, kindNumber, std::max(count, 0)});
}

bool natureKindNumber(int value) { return value >= 0 && value < kNatureKindCount; }

void readGatherJob(ReadState& state, Fields& fields) {
  Gather job;
  // The -1 values make missing numbers fail the range tests below; the enum fields are filled from
  // them after those tests.
  int natureKind = -1, phase = -1, targetKind = -1, stopping = 0;
  std::string_view carryKey;
  fields.read(&job.villagerId);
  fields.read(&natureKind);
  fields.read(&phase);
  fields.read(&job.targetX);
  fields.read(&job.targetZ);
  fields.read(&targetKind);
  fields.read(&job.legFromX);
  fields.read(&job.legFromZ);
  fields.read(&job.legToX);
  fields.read(&job.legToZ);
  fields.read(&job.legStart);
  fields.read(&job.legEnd);
  fields.read(&job.workStart);
  fields.read(&job.hitSeconds);
  fields.read(&job.hits);
  fields.read(&job.yieldAt);
  fields.read(&job.workEnd);
  fields.read(&job.yieldCount);
  fields.token(&carryKey);
  fields.read(&job.carryCount);
  fields.read(&stopping);
  fields.read(&job.trips);
  fields.read(&job.lastTrip);
  // The last of 24 fields. If it was read, so were all the others, and a shorter line leaves no
  // half-filled job behind.
  if (!fields.read(&job.waitUntil)) return;
  // Every phase a job can be saved in is kept, the night's sleep included.
  if (phase < 0 || phase >= kGatherPhaseCount) return;
  // Written as !(x > 0) so that NaN is refused too: every comparison with NaN is false, and x <= 0
  // would let it pass.
  if (!natureKindNumber(natureKind) || !natureKindNumber(targetKind) || !(job.hitSeconds > 0)) return;
  // A target is a tile of the grid or none (x negative).
  if (job.targetX < 0) {
    // Any negative x becomes the one form (-1, -1), whatever z the line held.
    job.targetX = -1;
    job.targetZ = -1;
  } else if (!tileOnGrid(job.targetX, job.targetZ)) {
    // A target beyond the grid drops the job; unlike the leg positions below, it is not moved to
    // the edge.
    return;
  }
  job.natureKind = static_cast<NatureKind>(natureKind);
  job.targetKind = static_cast<NatureKind>(targetKind);
  job.phase = static_cast<GatherPhase>(phase);
  // Blow times divide by the seconds per hit; a vanishing value would count
  // blows beyond any integer.
  job.hitSeconds = std::clamp(job.hitSeconds, 0.01, 3600.0);
  job.legFromX = onGrid(job.legFromX);
  job.legFromZ = onGrid(job.legFromZ);
  job.legToX = onGrid(job.legToX);
  job.legToZ = onGrid(job.legToZ);
  // The job survives an unknown item but carries nothing; otherwise its count would be credited to
  // the item a fresh Gather starts with.
  if (!knownItem(carryKey, &job.carryItem)) job.carryCount = 0;
  job.stopping = stopping != 0 ? 1 : 0;
  // "gfarm", "ghunt" and "groute" lines find this job by its villager id, so they have no effect
  // unless they come after it.
  state.game.gathers.push_back(std::move(job));
}

void readGatherFarm(ReadState& state, Fields& fields) {
  int villager = 0, fieldId = 0;
  std::string_view cropKey;
  uint8_t harvesting = 0, buyingSeed = 0, seedPaid = 0;
  float lookX = 0, lookZ = 0;
  int delivering = 0;
  fields.read(&villager);
  fields.read(&fieldId);
  fields.token(&cropKey);
  fields.flag(&harvesting);
  fields.read(&lookX);
  // The first six fields are mandatory, and this last one of them vouches for the rest. The seed
  // flags and the delivery number after it are optional.
  if (!fields.read(&lookZ)) return;
  const bool seedFlags = fields.flag(&buyingSeed) && fields.flag(&seedPaid);
  // Resets both flags, since the first may have been read before the second failed.
  if (!seedFlags) buyingSeed = seedPaid = 0;
  // When the seed flags are missing this read fails too, and the value stays 0.
  fields.read(&delivering);
  Item crop{};
  const bool cropKnown = knownItem(cropKey, &crop);
  for (Gather& job : state.game.gathers) {
    if (job.villagerId != villager) continue;
    job.fieldId = fieldId;
    job.harvesting = harvesting;
    job.lookX = onGrid(lookX);
    job.lookZ = onGrid(lookZ);
    // An unknown crop leaves the job's crop as it is, while the other values of the line still
    // apply.
    if (cropKnown) job.crop = crop;
    job.buyingSeed = buyingSeed;
    job.seedPaid = seedPaid;
    job.carryJob = delivering;
  }
}

void readGatherHunt(ReadState& state, Fields& fields) {
  int villager = 0, wildId = 0, wildKind = 0, count = 0;
  uint8_t hunt = 0;
  std::string_view lootKey;
  fields.read(&villager);
  fields.flag(&hunt);
  fields.read(&wildId);
  fields.read(&wildKind);
  fields.token(&lootKey);
  if (!fields.read(&count)) return;
  Item loot{};
  const bool lootKnown = knownItem(lootKey, &loot);
  for (Gather& job : state.game.gathers) {
    if (job.villagerId != villager) continue;
    job.hunt = hunt;
    job.wildId = wildId;
    // The kind is clamped before the cast, so the job is kept even when its number is out of
    // range.
    job.wildKind = static_cast<WildKind>(std::clamp(wildKind, 0, kWildKindCount - 1));
    // Item and count are set together or not at all, so a count is not attached to the wrong
    // goods.
    if (lootKnown) {
      job.carryItem2 = loot;
      job.carryCount2 = count;
    }
  }
}

void readGatherRoute(ReadState& state, Fields& fields) {
  int villager = 0, count = 0;
  fields.read(&villager);
  if (!fields.read(&count)) return;
  std::vector<RoutePt> route;
  // Bounds the memory reserved below, since the count is whatever the text says.
  const int wanted = std::min(count, kMaxRoutePoints);
  // A negative count would turn into a huge size_t, so it is raised to 0 first.
  route.reserve(static_cast<size_t>(std::max(wanted, 0)));
  for (int index = 0; index < wanted; ++index) {
    RoutePt point;
    if (!fields.read(&point.x) || !fields.read(&point.z) || !fields.read(&point.t)) break;
    point.x = onGrid(point.x);
    point.z = onGrid(point.z);
    route.push_back(point);
  }
  // Takes the route whole or not at all. If 5 points are announced and 3 can be read, the job
  // keeps its old route; the same goes for 5000 announced, where at most 4096 are read, and for a
  // negative count.
  if (static_cast<int64_t>(route.size()) != count) return;
  for (Gather& job : state.game.gathers) {
    // Copied, not moved, because the loop may meet more than one job of this villager.
    if (job.villagerId == villager) job.route = route;
  }
}

// ==== Progression ===========================================================

void readStats(ReadState& state, Fields& fields) {
  for (int& counter : state.game.stats) fields.read(&counter);
  // Older builds kept four counters; the three added later start from zero.
  if (!fields.ok) {
    // Only the last three counters are reset. The earlier ones keep what was read before the line
    // ended.
    for (int index = kStatCount - 3; index < kStatCount; ++index) state.game.stats[index] = 0;
  }
}

void readDaily(ReadState& state, Fields& fields) { readSimple(fields, &state.game.dailyDay, &state.game.dailyStreak); }

void readDrift(ReadState& state, Fields& fields) {
  Game::Drift crate;
  fields.read(&crate.id);
  fields.read(&crate.x);
  fields.read(&crate.y);
  // The roll is the last field and proves the line complete; a crate off the grid is dropped.
  if (!fields.read(&crate.roll) || !tileOnGrid(crate.x, crate.y)) return;
  state.game.nextDriftId = static_cast<int>(std::min<int64_t>(raised(state.game.nextDriftId, crate.id), INT_MAX));
  state.game.drifts.push_back(crate);
}

void readDriftNext(ReadState& state, Fields& fields) { fields.read(&state.game.driftNext); }

void readGoal(ReadState& state, Fields& fields) {
  int slot = -1;
  Game::Goal goal;
  fields.read(&slot);
  fields.read(&goal.type);
  fields.read(&goal.target);
  fields.read(&goal.start);
  fields.read(&goal.coins);
  // A type above the known range drops the goal, and the slot is checked before it is used as an
  // index.
  if (!fields.read(&goal.xp) || slot < 0 || slot >= kGoalSlots || goal.type > kGoalTypeCount - 1) return;
  // All negative types are folded into -1, so a type of -7 is stored as -1.
  goal.type = std::max(goal.type, -1);
  state.game.goals[slot] = goal;
}

void readTasks(ReadState& state, Fields& fields) {
  Game& game = state.game;
  fields.read(&game.taskDay);
  fields.read(&game.taskPoints);
  for (int slot = 0; slot < kTaskSlots; ++slot) {
    // A reference into the game, so the slots are filled in place and those read before a break in
    // the line keep their values.
    Game::DailyTask& task = game.tasks[slot];
    fields.read(&task.type);
    fields.read(&task.target);
    fields.read(&task.start);
    fields.read(&task.points);
    fields.flag(&game.taskClaimed[slot]);
    // A type out of range empties the slot to -1 but leaves its other numbers.
    if (task.type > kTaskTypeCount - 1 || task.type < -1) task.type = -1;
  }
  for (uint8_t& opened : game.chestOpened) fields.flag(&opened);
  // An incomplete line sets the day to -1. The test must stay ahead of the round below, because
  // that field is optional and its absence does not make the line incomplete.
  if (!fields.ok) game.taskDay = -1;
  game.chestRound = 0;
  fields.read(&game.chestRound);
}

void readWheel(ReadState& state, Fields& fields) { readSimple(fields, &state.game.wheelDay, &state.game.wheelSpins); }

void readAchievements(ReadState& state, Fields& fields) {
  for (int& stage : state.game.ach) {
    int value = 0;
    fields.read(&value);
    // Missing stages become 0, as value starts at 0 for each one and a failed read leaves it
    // there.
    stage = std::clamp(value, 0, 100000);
  }
}

void readAlbum(ReadState& state, Fields& fields) {
  fields.read(&state.game.albumDone);
  for (int& cards : state.game.album) {
    int value = 0;
    // The local makes a short line fill the remaining cards with 0 instead of keeping old values.
    fields.read(&value);
    cards = value;
  }
}

void readEarned(ReadState& state, Fields& fields) {
  fields.read(&state.game.collected);
  fields.read(&state.game.earned);
}

void readClock(ReadState& state, Fields& fields) { fields.read(&state.game.lastTick); }

void readGull(ReadState& state, Fields& fields) {
  fields.read(&state.game.gullAt);
  fields.read(&state.game.gullNext);
  fields.read(&state.game.gullSeed);
}

void readEvent(ReadState& state, Fields& fields) {
  Game::Event event;
  std::string_view key;
  fields.read(&event.time);
  // An unreadable time fails this read as well, so an event is stored only with both a time and a
  // key.
  if (!fields.token(&key) || key.empty()) return;
  event.key = std::string(key);
  // Everything after the key is one string, blanks included. It may be empty.
  event.args = std::string(fields.remainder());
  state.game.events.push_back(std::move(event));
}

void readHealth(ReadState& state, Fields& fields) {
  fields.read(&state.game.fireNext);
  fields.read(&state.game.sickNext);
}

// Only notes that the line was there; readRecords itself stops at the end of the text or on a
// rejection.
void readEnd(ReadState& state, Fields&) { state.sawEnd = true; }

// ==== Archipelago ===========================================================

void readIsleIds(ReadState& state, Fields& fields) {
  fields.read(&state.game.isleId);
  fields.read(&state.game.nextVesselId);
  fields.read(&state.game.seaRound);
}

void readFog(ReadState& state, Fields& fields) {
  std::string_view digits;
  // A row of the wrong length is ignored and the old fog stays. Unlike a bad ground row it does
  // not reject the text.
  if (!fields.token(&digits) || digits.size() != static_cast<size_t>(kChartCells)) return;
  // Gives the list its full size before the loop below writes by index.
  state.game.fog.assign(kChartCells, 0);
  for (int index = 0; index < kChartCells; ++index) state.game.fog[index] = digits[index] == '1' ? 1 : 0;
}

void readIsle(ReadState& state, Fields& fields) {
  Isle isle;
  int status = 0;
  fields.read(&isle.id);
  fields.read(&isle.x);
  fields.read(&isle.y);
  fields.read(&isle.seed);
  if (!fields.read(&status)) return;
  // An island beyond the chart is dropped, whereas the boats' chart cells are clamped.
  if (isle.x < 0 || isle.x >= kChartWidth || isle.y < 0 || isle.y >= kChartHeight) return;
  isle.status = static_cast<IsleStatus>(std::clamp(status, 0, 2));
  // The snapshot is unescaped into its own line-oriented text and stored; its records are not read
  // at this point.
  isle.snapshot = unescapeSnapshot(fields.remainder());
  state.game.isles.push_back(std::move(isle));
}

// "b:x:z:heading"; taken only when all three read and the point is on the grid side.
void readBerth(std::string_view text, Vessel& boat) {
  const size_t first = text.find(':');
  if (first == std::string_view::npos) return;
  const size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return;
  float x = 0, z = 0;
  // The middle part lies between the colons, hence the length second - first - 1. Both numbers
  // must parse before the boat is touched.
  if (!parseFloat(text.substr(0, first), &x) || !parseFloat(text.substr(first + 1, second - first - 1), &z)) return;
  const std::string_view headingText = text.substr(second + 1);
  // leadingInt gives 0 for text without digits, so the first character is checked here to tell a
  // real 0 from a word.
  if (headingText.empty() || !(headingText[0] == '-' || headingText[0] == '+' ||
                               (headingText[0] >= '0' && headingText[0] <= '9'))) {
    return;
  }
  // Negative values leave the boat at the -1 that readVessel has set for a berth not given.
  if (x < 0 || z < 0) return;
  const int heading = leadingInt(headingText);
  boat.berthX = onGrid(x);
  boat.berthZ = onGrid(z);
  // Turns any number into a heading from 0 to 3, negative ones included: 6 gives 2 and -1 gives 3.
  boat.berthHeading = ((heading % 4) + 4) % 4;
}

void readVessel(ReadState& state, Fields& fields) {
  Vessel boat;
  int type = -1, vesselState = 0, voyage = 0;
  boat.stormPeriod = -1;
  // Stays -1 unless a "b:" tag with a usable point follows, so a boat without a berth can be told
  // from one at 0, 0.
  boat.berthX = -1;
  boat.berthZ = -1;
  fields.read(&boat.id);
  fields.read(&type);
  fields.read(&vesselState);
  fields.read(&voyage);
  fields.read(&boat.home);
  fields.read(&boat.target);
  fields.read(&boat.fromX);
  fields.read(&boat.fromY);
  fields.read(&boat.toX);
  fields.read(&boat.toY);
  fields.read(&boat.departAt);
  fields.read(&boat.arriveAt);
  fields.read(&boat.fish);
  fields.read(&boat.nextCatch);
  // Fifteenth and last of the fixed fields, so it vouches for the others. What follows on the line
  // is optional.
  if (!fields.read(&boat.stormPeriod) || type < 0 || type >= kVesselTypeCount) return;
  // Ids name one boat each; people aboard a second boat of the same id would
  // board both on every load.
  if (vessel(state.game, boat.id) != nullptr) return;
  boat.type = static_cast<VesselType>(type);
  // State and voyage are clamped before their casts, so an odd number changes what the boat is
  // doing but does not lose the boat.
  boat.state = static_cast<VesselState>(std::clamp(vesselState, 0, 2));
  boat.voyage = static_cast<Voyage>(std::clamp(voyage, 0, 5));
  // Chart cells stay on the chart: the chart view and the fog index by them.
  boat.fromX = std::clamp(boat.fromX, 0, kChartWidth - 1);
  boat.toX = std::clamp(boat.toX, 0, kChartWidth - 1);
  boat.fromY = std::clamp(boat.fromY, 0, kChartHeight - 1);
  boat.toY = std::clamp(boat.toY, 0, kChartHeight - 1);
  std::string_view tag;
  // The tags may come in any order. One that matches no branch is skipped without affecting those
  // after it.
  while (fields.token(&tag)) {
    if (tag.starts_with("c:")) {
      // The search starts at 2 to pass over the colon of "c:" itself. In "c:abc:5" it finds
      // position 5, and the key is the 3 characters from position 2.
      const size_t colon = tag.find(':', 2);
      Cargo goods;
      if (colon != std::string_view::npos && knownItem(tag.substr(2, colon - 2), &goods.item)) {
        goods.quantity = leadingInt(tag.substr(colon + 1));
        boat.cargo.push_back(goods);
      }
    } else if (tag.starts_with("crew:")) {
      boat.crew = leadingInt(tag.substr(5));
    } else if (tag == "st:1") {
      boat.stowed = 1;
    } else if (tag.starts_with("b:")) {
      readBerth(tag.substr(2), boat);
    }
  }
  // People and their gear are added by later lines that look the boat up by id, so it has to be
  // stored first.
  state.game.vessels.push_back(std::move(boat));
}

void readAboard(ReadState& state, Fields& fields) {
  int boatId = 0;
  std::string_view jobKey, flags;
  Villager person;
  fields.read(&boatId);
  if (fields.token(&jobKey)) person.job = jobByKey(jobKey);
  fields.read(&person.level);
  fields.read(&person.xp);
  int skills[kSkillCount] = {};
  for (int& value : skills) fields.read(&value);
  // Clamped before the narrowing to a byte, as in readSkillsInto.
  for (int skill = 0; skill < kSkillCount; ++skill) person.skills[skill] = static_cast<uint8_t>(std::clamp(skills[skill], 0, 250));
  fields.read(&person.look);
  if (fields.token(&flags)) {
    // Two marks in one field: the first is the sex, the second the child flag, so "10" means 1 and
    // 0. A field of one mark leaves the child flag at 0.
    person.sex = !flags.empty() && flags[0] == '1' ? 1 : 0;
    person.child = flags.size() >= 2 && flags[1] == '1' ? 1 : 0;
  }
  person.name = villagerName(fields.remainder());
  person.level = std::clamp(person.level, 1, kMaxLevel);
  person.autoWork = 1;
  for (Vessel& boat : state.game.vessels) {
    // Appended at the end, and the "abfam" and "abgr" lines rely on that: they carry the boat's id
    // but no person's id, and apply to the last one aboard. They must follow their person's line
    // directly, before the next "aboard" line of the same boat.
    if (boat.id == boatId) boat.aboard.push_back(person);
  }
}

void readAboardFamily(ReadState& state, Fields& fields) {
  int boatId = 0;
  double born = 0;
  float education = 0;
  if (!fields.read(&boatId)) return;
  const bool bornRead = fields.read(&born);
  const bool educationRead = fields.read(&education);
  for (Vessel& boat : state.game.vessels) {
    // The check for an empty boat guards the calls to back() below.
    if (boat.id != boatId || boat.aboard.empty()) continue;
    // Each value is applied only if it was read, so a line with just the birth time leaves the
    // education alone.
    if (bornRead) boat.aboard.back().bornAt = born;
    if (educationRead) boat.aboard.back().education = std::clamp(education, 0.0f, 1.0f);
  }
}

void readAboardGear(ReadState& state, Fields& fields) {
  int boatId = 0;
  Gear piece;
  // The gear is read once before the loop, because reading consumes the line.
  if (!fields.read(&boatId) || !readGear(fields, &piece)) return;
  for (Vessel& boat : state.game.vessels) {
    if (boat.id == boatId && !boat.aboard.empty()) boat.aboard.back().gear[piece.slot] = piece;
  }
}

// ==== Dispatch ==============================================================

using Handler = void (*)(ReadState&, Fields&);

// Ties the first word of a line to the handler that reads the rest of it.
struct Keyword {
  std::string_view word;
  Handler handler;
};

// A new kind of record needs a handler and a row here. Rows may stand in any order: words are
// compared whole, so "mkt" does not catch "mktnext".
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

// A plain search from the front, returning null for a word the table lacks. readRecords skips such
// a line, so an unknown record does not spoil the text.
Handler handlerFor(std::string_view word) {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word == word) return keyword.handler;
  }
  return nullptr;
}

}  // namespace

// ==== Shared helpers of the reader ==========================================

std::string unescapeSnapshot(std::string_view field) {
  // A lone "-" stands for an empty snapshot.
  if (field == "-") return {};
  std::string text;
  text.reserve(field.size());
  for (size_t index = 0; index < field.size(); ++index) {
    const char character = field[index];
    // A backslash as the very last character has nothing to escape and is kept as it is.
    if (character != '\\' || index + 1 == field.size()) {
      text.push_back(character);
      continue;
    }
    // Steps over the escaped character as well, so each pair is handled once from left to right.
    // Two backslashes followed by an n therefore give a backslash and an n, not a line feed.
    const char next = field[++index];
    text.push_back(next == 'n' ? '\n' : next);
  }
  return text;
}

int recipeByKey(std::string_view key) {
  int gearSlot = 0, material = 0, vessel = 0;
  bool gearGiven = false, vesselGiven = false;
  // The suffix is cut off before the colons are examined, so the parts between the colons hold
  // plain keys.
  const size_t hash = key.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view suffix = key.substr(hash + 1);
    if (suffix.size() >= 2 && suffix[0] == 'g') {
      gearGiven = true;
      // For "g2.1" leadingInt stops at the dot and gives slot 2; the part after the dot gives
      // material 1. Without a dot the material is 0.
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
  // The second colon is optional; without it the recipe's input is not compared at all.
  const size_t second = outKey.find(':');
  if (second != std::string_view::npos) {
    inKey = outKey.substr(second + 1);
    outKey = outKey.substr(0, second);
    hasInput = true;
  }
  // inFound starts as true so that a key without an input passes the test below.
  bool kindFound = false, outFound = false, inFound = true;
  const Kind kindId = kindByKey(kindKey, &kindFound);
  const Item outId = itemByKey(outKey, &outFound);
  // The wheat is a placeholder and is not compared with anything while hasInput is false.
  const Item inId = hasInput ? itemByKey(inKey, &inFound) : Item::wheat;
  if (!kindFound || !outFound || !inFound) return -1;
  const std::vector<Recipe>& recipes = allRecipes();
  for (size_t index = 0; index < recipes.size(); ++index) {
    const Recipe& row = recipes[index];
    if (row.kind != kindId || row.out != outId) continue;
    // Each condition applies only if the key states it. A shorter key is looser and may fit
    // several rows.
    if (vesselGiven && row.boat != vessel) continue;
    if (gearGiven && (row.gearSlot != gearSlot || row.metal != material)) continue;
    // The number of inputs is tested first, since a row without inputs has no first one to
    // compare.
    if (hasInput && (row.nIn < 1 || row.inputs[0].item != inId)) continue;
    // The first fitting row in table order wins, so the order of rows matters for keys that fit
    // more than one.
    return static_cast<int>(index);
  }
  return -1;
}

namespace savetext {

void readRecords(std::string_view text, ReadState& state) {
  std::string_view line;
  // The rejection flag is tested before each line, so no further line is taken once the ground or
  // zones row has been refused.
  while (!state.rejected && nextLine(&text, &line)) {
    Fields fields{line, true};
    std::string_view word;
    // Takes the keyword off the front, which leaves the handler at its first value. Lines without
    // any word are skipped.
    if (!nextToken(&fields.rest, &word)) continue;
    // Handlers report nothing back: a bad record is dropped inside its handler, and what concerns
    // the whole text is noted in state.
    if (const Handler handler = handlerFor(word)) handler(state, fields);
  }
}

}  // namespace savetext

bool decode(const std::string& text, Game* out) {
  // Checked before any work is done, since there would be nowhere to put the result.
  if (out == nullptr) return false;
  // The working game is large; keep it off the stack.
  auto state = std::make_unique<ReadState>();
  savetext::readRecords(text, *state);
  // Individual records have been judged by now; finishRead decides about the text as a whole.
  // Until it agrees, *out has not been touched, which keeps the caller's game intact on failure.
  if (!savetext::finishRead(*state)) return false;
  *out = std::move(state->game);
  return true;
}

}  // namespace core
