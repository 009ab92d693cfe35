// Save text records of the player: header, economy, shops and visitors,
// progression, events and health timers.
//
// Sections:
//   Header, economy   - magic, build, plain values, market, big orders, firms, book
//   Shops and visitors - shop, bag, orders, festival, trader, wishes, supply ship
//   Progression       - stats, drifts, goals, tasks, achievements, album, events
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/save/numtext.h"
#include "core/save/save_fields.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace core::savetext {

// ==== Header, economy =======================================================

void readMagic(ReadState& state, Fields& fields) {
  // Set before the version is read, so the record counts as seen even when its number cannot be
  // read.
  state.sawMagic = true;
  // versionRead follows the game's version only after a successful read, so it can be told apart
  // from a version that was merely left in place.
  if (fields.read(&state.game.version)) state.versionRead = state.game.version;
}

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
  // A line for an unknown item is dropped here, before the item number is used as an index into
  // the two market arrays.
  if (!fields.token(&key) || !knownItem(key, &id)) return;
  // These are the starting values for a line that ends after the key: factor 1 and no trend.
  float factor = 1, trend = 0;
  fields.read(&factor);
  fields.read(&trend);
  // Both values are held to a band: a factor of 8 is stored as 3, and a trend of -0.5 as -0.1.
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
  // The count from the text only sets an upper bound. It is capped at kMaxContractLines, and zero
  // or a negative count reads no lines.
  for (int index = 0; index < std::min(count, kMaxContractLines); ++index) {
    std::string_view key;
    int quantity = 0, delivered = 0;
    fields.token(&key);
    fields.read(&quantity);
    if (!fields.read(&delivered)) break;
    Item id{};
    // The skip comes after all three fields have been read. Skipping earlier would leave the
    // quantity and the delivered count behind, and the next round would take them for a key.
    if (!knownItem(key, &id)) continue;
    // The two lists run in parallel: delivered[i] belongs to lines[i], so they must grow together.
    contract.lines.push_back({id, quantity});
    contract.delivered.push_back(delivered);
  }
  // A contract left without a single known item is dropped.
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
  // Firms need a positive id; a line without one is ignored.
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
  // The second modulo keeps the slot in range for negative hours. If kEcoHours were 48, hour 50
  // would use slot 2 and hour -1 slot 47.
  EcoBucket& bucket = game.eco[static_cast<size_t>(((hour % kEcoHours) + kEcoHours) % kEcoHours)];
  // Hours a multiple of kEcoHours apart share a slot, and the one asked for last takes it over
  // with empty figures. Lines of the same hour find it unchanged, so readEco and readEcoItem fill
  // one bucket together.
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
  // The category is checked before bucketFor is called, because that call can clear a bucket; a
  // bad line must not wipe the figures of another hour.
  if (category < 0 || category >= kEcoCatCount) return;
  EcoBucket& bucket = bucketFor(state.game, hour);
  fields.read(&bucket.income[category]);
  fields.read(&bucket.spending[category]);
}

void readEcoItem(ReadState& state, Fields& fields) {
  int64_t hour = 0;
  std::string_view key;
  Item id{};
  // As in readEco, the line has to prove valid before bucketFor may clear anything.
  if (!fields.read(&hour) || !fields.token(&key) || !knownItem(key, &id)) return;
  EcoBucket& bucket = bucketFor(state.game, hour);
  const int index = static_cast<int>(id);
  fields.read(&bucket.produced[index]);
  fields.read(&bucket.consumed[index]);
  fields.read(&bucket.sold[index]);
  fields.read(&bucket.bought[index]);
}

void readChest(ReadState& state, Fields& fields) {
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
  // An unknown item turns into zero wheat instead of dropping the entry, so its coins, card and
  // spins are kept.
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
  // A reference into the inventory, so the clamp below corrects the stored amount itself: -5
  // becomes 0, and anything above kMaxStock becomes kMaxStock.
  int& stock = state.game.inventory[static_cast<int>(id)];
  fields.read(&stock);
  stock = std::clamp(stock, 0, kMaxStock);
}

void readLock(ReadState& state, Fields& fields) {
  std::string_view key;
  Item id{};
  // The line holds just the item key; being there at all is what locks the item.
  if (fields.token(&key) && knownItem(key, &id)) state.game.locked[static_cast<int>(id)] = 1;
}


// ==== Shops and visitors ====================================================

void readShop(ReadState& state, Fields& fields) {
  double restock = 0;
  // Six numbers describe each offer, laid end to end: offer 2 starts at index 12.
  int values[kShopOffers * 6] = {};
  bool complete = fields.read(&restock);
  // The read stands to the left of && so that it runs for every field. The other way round, the
  // first failure would stop all later reads.
  for (int& value : values) complete = fields.read(&value) && complete;
  if (!complete) return;
  // The offers are built in a local array and stored only at the end. One piece with a bad slot or
  // rarity returns early and leaves the shop and its restock time as they were.
  std::array<Gear, kShopOffers> offers{};
  for (int offer = 0; offer < kShopOffers; ++offer) {
    const int* piece = values + offer * 6;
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
  // Starts from a copy of the order in that slot, so its values are the starting point for the
  // fields below. A slot out of range gets a blank order, since indexing the array with it would
  // go out of bounds.
  Order order = slot >= 0 && slot < kOrderSlots ? state.game.orders[slot] : Order{};
  fields.read(&order.time);
  fields.read(&order.coins);
  fields.read(&order.xp);
  fields.read(&order.look);
  // The goods come from this line alone, so those copied from the slot are cleared before any are
  // added.
  order.lines.clear();
  std::string_view field;
  while (fields.token(&field)) {
    const size_t colon = field.find(':');
    Item id{};
    // Each field has the form key:quantity. One without a colon or with an unknown item is
    // skipped, and the rest of the order stands.
    if (colon == std::string_view::npos || !knownItem(field.substr(0, colon), &id)) continue;
    order.lines.push_back({id, leadingInt(field.substr(colon + 1))});
  }
  if (slot < 0 || slot >= kOrderSlots) return;
  order.look = std::clamp(order.look, 0, 15);  // a portrait index
  state.game.orders[slot] = std::move(order);
}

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
  // The coins are the last field, so this read also tells whether the line is complete. A task for
  // an unknown item is dropped.
  if (fields.read(&task.coins) && knownItem(key, &task.item)) state.game.festTasks.push_back(task);
}

void readTrader(ReadState& state, Fields& fields) { fields.read(&state.game.traderVisit); }

void readTraderBuy(ReadState& state, Fields& fields) {
  TraderBuy want;
  std::string_view key;
  fields.token(&key);
  fields.read(&want.quantity);
  if (fields.read(&want.price) && knownItem(key, &want.item)) state.game.traderBuys.push_back(want);
}

void readTraderSell(ReadState& state, Fields& fields) {
  int values[10] = {};
  bool complete = true;
  for (int& value : values) complete = fields.read(&value) && complete;
  // All ten numbers must be present and the kind must be 0, 1 or 2; otherwise the offer is
  // dropped.
  if (!complete || values[0] < 0 || values[0] > 2) return;
  TraderSell offer;
  offer.kind = static_cast<uint8_t>(values[0]);
  offer.quantity = values[1];
  offer.price = values[2];
  offer.bought = values[3] != 0 ? 1 : 0;
  // Slot and rarity are pulled into range here, unlike in readShop, where a bad one discards the
  // whole line.
  offer.gear.slot = static_cast<uint8_t>(std::clamp(values[4], 0, kGearSlots - 1));
  offer.gear.rarity = static_cast<Rarity>(std::clamp(values[5], 0, kRarityCount - 1));
  offer.gear.loot = static_cast<uint8_t>(values[6]);
  offer.gear.pace = static_cast<uint8_t>(values[7]);
  offer.gear.carry = static_cast<uint8_t>(values[8]);
  // Only the lowest bit counts: 3 gives 1, and 2 gives 0.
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
  // A wish also needs a quantity above zero; one asking for nothing is not kept.
  if (fields.read(&wish.xp) && knownItem(key, &wish.item) && wish.quantity > 0) state.game.wishes.push_back(wish);
}

void readShip(ReadState& state, Fields& fields) {
  Game& game = state.game;
  int docked = 0;
  // Only 1 means docked; any other number is stored as 0, and an unreadable field leaves the state
  // alone.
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
    // A crate is key:quantity:filled and needs two colons. When first equals last there is only
    // one, and the field is skipped.
    if (first == std::string_view::npos || first == last || !knownItem(field.substr(0, first), &crate.item)) continue;
    // In key:12:1 the first colon is at 3 and the last at 6. The quantity is read from 12:1, and
    // the mark is the character at 7.
    crate.quantity = leadingInt(field.substr(first + 1));
    // The size test covers a field that ends in its last colon: such a crate counts as not filled,
    // and nothing past the end is read.
    crate.filled = last + 1 < field.size() && field[last + 1] == '1' ? 1 : 0;
    crates.push_back(crate);
  }
  // Replaces the whole list, so crates from before do not mix with those of this line.
  game.shipCrates = std::move(crates);
}


// ==== Progression ===========================================================

void readStats(ReadState& state, Fields& fields) {
  for (int& counter : state.game.stats) fields.read(&counter);
  // Older builds kept four counters; the three added later start from zero.
  if (!fields.ok) {
    for (int index = kStatCount - 3; index < kStatCount; ++index) state.game.stats[index] = 0;
  }
}

void readDaily(ReadState& state, Fields& fields) { readSimple(fields, &state.game.dailyDay, &state.game.dailyStreak); }

void readDrift(ReadState& state, Fields& fields) {
  Game::Drift crate;
  fields.read(&crate.id);
  fields.read(&crate.x);
  fields.read(&crate.y);
  // The roll ends the line and shows that it is complete. A crate whose tile is off the grid is
  // dropped before it can touch the id counter.
  if (!fields.read(&crate.roll) || !tileOnGrid(crate.x, crate.y)) return;
  // Capped in 64 bits before the cast, as readWild does for animals, so a huge id cannot make the
  // counter negative.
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
  // A type above the known range drops the line and the slot keeps its goal, while a type below it
  // is accepted and becomes -1 in the next step: -7 is stored as -1.
  if (!fields.read(&goal.xp) || slot < 0 || slot >= kGoalSlots || goal.type > kGoalTypeCount - 1) return;
  goal.type = std::max(goal.type, -1);
  state.game.goals[slot] = goal;
}

void readTasks(ReadState& state, Fields& fields) {
  Game& game = state.game;
  fields.read(&game.taskDay);
  fields.read(&game.taskPoints);
  for (int slot = 0; slot < kTaskSlots; ++slot) {
    // A reference, so the fields go straight into the game's task slot.
    Game::DailyTask& task = game.tasks[slot];
    fields.read(&task.type);
    fields.read(&task.target);
    fields.read(&task.start);
    fields.read(&task.points);
    fields.flag(&game.taskClaimed[slot]);
    // An unknown type becomes -1 and the slot stays in its place, which keeps it in step with
    // taskClaimed at the same index.
    if (task.type > kTaskTypeCount - 1 || task.type < -1) task.type = -1;
  }
  for (uint8_t& opened : game.chestOpened) fields.flag(&opened);
  // Must come before chestRound is read. That field may be absent from an otherwise whole line,
  // and testing afterwards would reset the day for such a line too.
  if (!fields.ok) game.taskDay = -1;
  game.chestRound = 0;
  fields.read(&game.chestRound);
}

void readWheel(ReadState& state, Fields& fields) { readSimple(fields, &state.game.wheelDay, &state.game.wheelSpins); }

void readAchievements(ReadState& state, Fields& fields) {
  for (int& stage : state.game.ach) {
    // A fresh zero for each stage, so a stage the line does not reach ends as 0 instead of keeping
    // its old value.
    int value = 0;
    fields.read(&value);
    stage = std::clamp(value, 0, 100000);
  }
}

void readAlbum(ReadState& state, Fields& fields) {
  fields.read(&state.game.albumDone);
  for (int& cards : state.game.album) {
    // As with the achievements, card counts beyond the end of the line become 0.
    int value = 0;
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
  if (!fields.token(&key) || key.empty()) return;
  // The key is only a view of the record's text, so the event takes its own copy to outlast it.
  event.key = std::string(key);
  // The arguments are whatever is left of the line, unsplit, so this has to be the last thing
  // read.
  event.args = std::string(fields.remainder());
  state.game.events.push_back(std::move(event));
}

void readHealth(ReadState& state, Fields& fields) {
  fields.read(&state.game.fireNext);
  fields.read(&state.game.sickNext);
}

void readEnd(ReadState& state, Fields&) { state.sawEnd = true; }


}  // namespace core::savetext
