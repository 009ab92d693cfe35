// Writer of the save text (core::encode) and the helpers both directions share.
//
// Sections:
//   Line builder      - one record at a time into the output string
//   Shared helpers    - catalogue keys, recipe keys, snapshot escaping
//   Record groups     - economy, island, buildings and villagers, shops,
//                       gathering jobs, progression, archipelago, fire and extras
//   encode            - the groups in their fixed order
//
// Every number goes through core/numtext, never printf or streams: the text
// must read the same on every machine whatever the process locale says.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "build_info.h"
#include "core/model/content.h"
#include "core/model/events.h"
#include "core/save/numtext.h"
#include "core/save/savetext.h"
#include "core/model/state.h"

namespace core {

// Turns a game into line-based text, one record per line, all appended to a single string. A Line
// opens a record with its keyword, its chained calls add the fields, and its destructor ends the
// line, so the scope of each Line decides where a record stops. The group writers run in a fixed
// order that puts buildings, villagers, jobs and vessels before the lines naming them, because the
// reader finds an owner only among the records it has already read. Catalogue items, kinds, jobs
// and recipes are written as keys rather than indexes. recipeKey and escapeSnapshot have their
// inverses in the reader.
int kSaveBuild = OSTREL_BUILD_NUMBER;

namespace {

// ==== Line builder ==========================================================

// Appends one record: the keyword, then fields each behind exactly one blank.
struct Line {
  // Held by reference, so the string must outlive the Line. Some writers also append to it
  // directly while the Line is open, to build fields that have inner colons.
  std::string& out;

  Line(std::string& text, std::string_view keyword) : out(text) { out.append(keyword); }
  // A temporary Line ends its record at the semicolon of its statement, a named one at the closing
  // brace of its scope. Opening a second Line on the same string before that would run two records
  // together.
  ~Line() { out.push_back('\n'); }
  // A copy would have a destructor of its own and add a second line feed to the record.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // Narrow types such as uint8_t widen to a number here, so a value of 5 is written as the digit 5
  // and not as a raw character.
  Line& i(int64_t value) {
    out.push_back(' ');
    appendInt(out, value);
    return *this;
  }
  // For seeds and other unsigned values: one above the signed 64-bit range would come out negative
  // through i().
  Line& u(uint64_t value) {
    out.push_back(' ');
    appendUint(out, value);
    return *this;
  }
  // Fixed decimals as "%.Nf"; floats are widened to double by the call.
  Line& f(double value, int decimals = 3) {
    out.push_back(' ');
    appendFixed(out, value, decimals);
    return *this;
  }
  // The text goes in as it stands, so it must hold no blank or line feed, which would shift the
  // later fields or split the record. It also starts compound fields: the caller passes the prefix
  // here and appends the remainder to the string itself.
  Line& s(std::string_view text) {
    out.push_back(' ');
    out.append(text);
    return *this;
  }
  // A rest-of-line text (a name, an argument text): line feeds become blanks so
  // the record stays on its line, and an empty text adds no trailing blank.
  Line& rest(std::string_view text) {
    if (text.empty()) return *this;
    out.push_back(' ');
    for (const char character : text) out.push_back(character == '\n' ? ' ' : character);
    return *this;
  }
  // Six fields in a fixed order, shared by the vgr, shop, bag, tsell and abgr records. A change
  // here changes all five.
  Line& gear(const Gear& piece) {
    return i(piece.slot).i(static_cast<int>(piece.rarity)).i(piece.loot).i(piece.pace).i(piece.carry).i(
        piece.metal);
  }
};

// ==== Shared helpers ========================================================

// A damaged value never crashes the writer ("?" from the catalogue's key
// look-ups); the reader skips the unknown key.
std::string_view itemKey(uint8_t id) { return itemKey(static_cast<Item>(id)); }
// An id without a catalogue row still yields a word, so the fields behind it keep their places.
std::string_view jobKey(Job id) {
  const JobDef* row = job(id);
  return row != nullptr ? row->key : std::string_view("none");
}

}  // namespace

namespace {

// Builds kind:output, then :input if the row has one, then at most one suffix. A row with one
// input, gear slot 2 and metal 1 gives kind:output:input#g2.1. The reader cuts at the first # and
// then at the colons, so the catalogue keys themselves must contain neither character.
std::string sharedRecipeKey(const Recipe* row) {
  std::string key;
  key.append(kindKey(row->kind));
  key.push_back(':');
  key.append(itemKey(row->out));
  if (row->nIn >= 1) {
    key.push_back(':');
    key.append(itemKey(row->inputs[0].item));
  }
  // Zero is a real boat or gear slot; only a negative number means the row has none. The boat is
  // tested first, so a row with both would get the #v suffix alone.
  if (row->boat >= 0) {
    key.append("#v");
    appendInt(key, row->boat);
  } else if (row->gearSlot >= 0) {
    key.append("#g");
    appendInt(key, row->gearSlot);
    key.push_back('.');
    appendInt(key, row->metal);
  }
  return key;
}

// The key leaves out what tells some rows apart (the second input, the output
// quantity, the tier), so a few rows share one: per row, how many rows before
// it have the same key. The catalogue is fixed, so this is worked out once.
const std::vector<int>& keyOrdinals() {
  // Built on the first call and kept. Entry n belongs to row n of allRecipes(), which is what lets
  // recipeKey index it with the recipe's own number.
  static const std::vector<int> ordinals = [] {
    const std::vector<Recipe>& rows = allRecipes();
    std::vector<std::string> keys;
    std::vector<int> counts;
    keys.reserve(rows.size());
    for (const Recipe& row : rows) {
      keys.push_back(sharedRecipeKey(&row));
      int earlier = 0;
      // The row's own key is already the last element, so the loop stops one short of it and
      // counts only earlier rows. Keys A, B, A, A give 0, 0, 1, 2.
      for (size_t other = 0; other + 1 < keys.size(); ++other) earlier += keys[other] == keys.back() ? 1 : 0;
      counts.push_back(earlier);
    }
    return counts;
  }();
  return ordinals;
}

}  // namespace

std::string recipeKey(int index) {
  const Recipe* row = recipe(index);
  // The reader finds no colon in "?" and answers -1. Returning here also keeps an index without a
  // row from reaching the ordinal table below.
  if (row == nullptr) return "?";
  std::string key = sharedRecipeKey(row);
  // A later row of a shared key says which one it is. Readers from before
  // this mark ignore the unknown "#n" and take the first row, as they always did.
  const int ordinal = keyOrdinals()[static_cast<size_t>(index)];
  // The first row of a shared key stays unmarked; the second gets #n1, which makes the reader pass
  // over one matching row before it accepts. The mark has to come last, behind any #g or #v,
  // because the reader strips it from the end before it looks at the other suffix.
  if (ordinal > 0) {
    key.append("#n");
    appendInt(key, ordinal);
  }
  return key;
}

std::string escapeSnapshot(std::string_view snapshot) {
  if (snapshot.empty()) return "-";
  std::string escaped;
  // Leaves a sixteenth spare for doubled characters, so 1600 characters reserve 1700. More escapes
  // than that only make the string grow.
  escaped.reserve(snapshot.size() + snapshot.size() / 16);
  for (const char character : snapshot) {
    // The backslash must be escaped too. Otherwise a backslash followed by the letter n in the
    // snapshot would be read back as a line feed; doubled, it comes back as the same two
    // characters.
    if (character == '\\') {
      escaped.append("\\\\");
    } else if (character == '\n') {
      escaped.append("\\n");
    } else {
      escaped.push_back(character);
    }
  }
  return escaped;
}

namespace {

// ==== Record groups =========================================================

void writeEconomy(std::string& out, const Game& game) {
  Line(out, "time").f(game.createdAt).f(game.savedAt);
  Line(out, "rng").u(game.rng);
  Line(out, "purse").i(game.coins).i(game.xp).i(game.level).i(game.warehouseLevel);
  if (game.swapVolume != 0) Line(out, "swap").i(game.swapVolume);
  // Factors mean nothing until the market was seeded, which also sets its clock.
  if (game.mktNext > 0) {
    Line(out, "mktnext").f(game.mktNext);
    for (int index = 0; index < kItemCount; ++index) {
      // Each factor carries its item's key, so a reordered item list does not move it to another
      // item. Four decimals instead of the usual three keep more of these small numbers.
      Line(out, "mkt").s(itemKey(static_cast<Item>(index))).f(game.mktFactor[index], 4).f(game.mktTrend[index], 4);
    }
  }
  Line(out, "connext").f(game.contractNext).i(game.nextContractId);
  for (const Game::Contract& contract : game.contracts) {
    Line line(out, "con");
    line.i(contract.id).u(contract.seed).i(contract.reward).i(contract.deposit).i(contract.xp);
    // The number of wanted lines goes before them; each then takes three fields: item, quantity
    // and delivered.
    line.f(contract.deadline).i(contract.taken ? 1 : 0).i(static_cast<int64_t>(contract.lines.size()));
    for (size_t index = 0; index < contract.lines.size(); ++index) {
      // The delivered list may be shorter than the wanted one, and a missing entry counts as 0.
      // With three lines and two entries, the third line is written with 0 delivered.
      const int delivered = index < contract.delivered.size() ? contract.delivered[index] : 0;
      line.s(itemKey(contract.lines[index].item)).i(contract.lines[index].quantity).i(delivered);
    }
  }
  Line(out, "firmnext").f(game.firmNext).f(game.dividendNext).i(game.nextFirmId);
  for (const Game::Firm& firm : game.firms) {
    Line(out, "firm").i(firm.id).u(firm.seed).i(firm.sector).f(firm.price, 4).f(firm.trend, 5).f(firm.refPrice, 4)
        .i(firm.shares).i(firm.invested);
  }
  for (const EcoBucket& bucket : game.eco) {
    if (bucket.hour < 0) continue;
    for (int category = 0; category < kEcoCatCount; ++category) {
      // Categories without movement leave no line. Each line repeats the hour, because nothing
      // else ties it to its bucket.
      if (bucket.income[category] == 0 && bucket.spending[category] == 0) continue;
      Line(out, "eco").i(bucket.hour).i(category).i(bucket.income[category]).i(bucket.spending[category]);
    }
    for (int index = 0; index < kItemCount; ++index) {
      if (bucket.produced[index] == 0 && bucket.consumed[index] == 0 && bucket.sold[index] == 0 &&
          bucket.bought[index] == 0) {
        continue;
      }
      Line(out, "ecoi").i(bucket.hour).s(itemKey(static_cast<Item>(index))).i(bucket.produced[index])
          .i(bucket.consumed[index]).i(bucket.sold[index]).i(bucket.bought[index]);
    }
  }
  Line(out, "chest").i(game.chestSeen);
  for (const Reward& entry : game.levelChest) {
    Line(out, "lchest").i(entry.coins).s(itemKey(entry.item)).i(entry.count).i(entry.card).i(entry.spins);
  }
  for (int index = 0; index < kItemCount; ++index) {
    if (game.inventory[index] != 0) Line(out, "inv").s(itemKey(static_cast<Item>(index))).i(game.inventory[index]);
  }
  for (int index = 0; index < kItemCount; ++index) {
    // The line has no value field: its presence is the lock.
    if (game.locked[index] != 0) Line(out, "lock").s(itemKey(static_cast<Item>(index)));
  }
}

void writeIsland(std::string& out, const Game& game) {
  {
    std::string digits(kTileCount, '0');
    for (int index = 0; index < kTileCount; ++index) {
      // Codes above tarmac do not exist; the reader would take them as tarmac anyway.
      digits[index] = static_cast<char>('0' + (game.ground[index] <= 5 ? game.ground[index] : 5));
    }
    Line(out, "ground").s(digits);
  }
  {
    std::string digits(kZoneCount, '0');
    for (int index = 0; index < kZoneCount; ++index) digits[index] = game.zoneOpen[index] != 0 ? '1' : '0';
    Line(out, "zones").s(digits);
  }
  for (const Nature& object : game.nature) {
    // Enumerations such as the kind are stored as their numbers here and in the records below, so
    // renumbering an enumerator changes the meaning of texts already written.
    Line(out, "nat").i(object.x).i(object.y).i(static_cast<int>(object.kind)).u(object.seed).f(object.bornAt)
        .f(object.growSeconds, 1);
  }
  for (const Wild& animal : game.wilds) {
    Line(out, "wild").i(animal.id).i(static_cast<int>(animal.kind)).f(animal.x).f(animal.z).u(animal.seed);
  }
  Line(out, "wildspawn").f(game.wildNext).f(game.wolfNext);
  Line(out, "island").u(game.islandSeed);
  Line(out, "needs").f(game.mealNext).f(game.drinkNext).f(game.mealShare).i(game.mealGroups).f(game.drinkShare)
      .i(game.hungryMeals).i(game.strike != 0 ? 1 : 0).f(game.birthNext).f(game.lightShare);
  Line(out, "spawn").f(game.natureNext);
}

void writeBuildingsAndVillagers(std::string& out, const Game& game) {
  for (const Building& building : game.buildings) {
    // Must come before this building's task and ready lines, which carry only its id.
    Line(out, "bld").i(building.id).s(kindKey(building.kind)).i(building.x).i(building.y).i(building.rot)
        .i(building.level).i(building.worker).i(building.planted).s(itemKey(building.crop)).f(building.plantedAt)
        .f(building.ripeAt).i(building.xp).f(building.buildStart).f(building.buildEnd);
    for (const Task& task : building.queue) {
      // The key is stored rather than the recipe index, so rows added to the catalogue do not turn
      // a queued task into another one.
      Line(out, "task").i(building.id).s(recipeKey(task.recipe)).f(task.start).f(task.end);
    }
    // One line per finished unit, without a count: three units of the same item give three equal
    // lines.
    for (const uint8_t unit : building.ready) Line(out, "ready").i(building.id).s(itemKey(unit));
  }
  for (const Villager& villager : game.villagers) {
    // The name comes last because it may contain blanks; any field added to this record has to go
    // before it.
    Line(out, "vil").i(villager.id).s(jobKey(villager.job)).i(villager.level).i(villager.xp).i(villager.home)
        .i(villager.work).u(villager.look).rest(villager.name);
    // Written only when bit 0 is clear, and then with a fixed 0. The other bits of autoWork are
    // not stored.
    if ((villager.autoWork & 1) == 0) Line(out, "vauto").i(villager.id).i(0);
    Line(out, "vsk").i(villager.id).i(villager.skills[0]).i(villager.skills[1]).i(villager.skills[2]);
    Line(out, "vfam").i(villager.id).i(villager.sex).i(villager.child).f(villager.bornAt).f(villager.education, 4);
    for (const Gear& piece : villager.gear) {
      if (piece.rarity != Rarity::Plain) Line(out, "vgr").i(villager.id).gear(piece);
    }
  }
}

void writeShops(std::string& out, const Game& game) {
  {
    // The block closes the shop line before the first bag line starts. The same pattern is used
    // wherever a named Line is followed by further records.
    Line line(out, "shop");
    line.f(game.shopNext);
    for (const Gear& offer : game.shopOffers) line.gear(offer);
  }
  for (const Gear& piece : game.wardrobe) Line(out, "bag").gear(piece);
  Line(out, "ids").i(game.nextBuildingId).i(game.nextVillagerId).f(game.nextArrival);
  for (int slot = 0; slot < kOrderSlots; ++slot) {
    const Order& order = game.orders[slot];
    Line line(out, "order");
    // All slots are written, also those without wanted items, and the slot number leads the
    // record.
    line.i(slot).f(order.time).i(order.coins).i(order.xp).i(order.look);
    for (const OrderLine& wanted : order.lines) {
      line.s(itemKey(wanted.item));
      // Appended directly because i() would put a blank in front and split the item:quantity field
      // in two.
      line.out.push_back(':');
      appendInt(line.out, wanted.quantity);
    }
  }
  Line(out, "master").i(game.master);
  Line(out, "wishes").f(game.wishNext).i(game.wishesDone);
  Line(out, "fest").i(game.festPoints).u(game.festUnlocks).i(game.festRound).i(game.festDone);
  for (const FestTask& task : game.festTasks) {
    Line(out, "ftask").s(itemKey(task.item)).i(task.quantity).i(task.tokens).i(task.coins);
  }
  Line(out, "trader").i(game.traderVisit);
  for (const TraderBuy& want : game.traderBuys) {
    Line(out, "tbuy").s(itemKey(want.item)).i(want.quantity).i(want.price);
  }
  for (const TraderSell& offer : game.traderSells) {
    Line(out, "tsell").i(offer.kind).i(offer.quantity).i(offer.price).i(offer.bought).gear(offer.gear);
  }
  for (const Wish& wish : game.wishes) {
    Line(out, "wish").i(wish.villager).s(itemKey(wish.item)).i(wish.quantity).f(wish.expires).i(wish.coins)
        .i(wish.xp);
  }
  // This Line stays open until the function returns, so it has to be the last record here.
  // Anything added after it needs this one enclosed in a block first.
  Line line(out, "ship");
  // Any state other than 1 is written as 0.
  line.i(game.shipState == 1 ? 1 : 0).f(game.shipBack).f(game.shipTime2).i(game.shipCoins).i(game.shipXp);
  for (const Crate& crate : game.shipCrates) {
    line.s(itemKey(crate.item));
    line.out.push_back(':');
    appendInt(line.out, crate.quantity);
    line.out.push_back(':');
    appendInt(line.out, crate.filled);
  }
}

void writeGathers(std::string& out, const Game& game) {
  for (const Gather& job : game.gathers) {
    // The first of up to four lines per job. The gfarm, ghunt and groute lines repeat the
    // villager's id, and the reader looks the job up by it, so this one has to precede them.
    Line(out, "gjob").i(job.villagerId).i(static_cast<int>(job.natureKind)).i(static_cast<int>(job.phase))
        .i(job.targetX).i(job.targetZ).i(static_cast<int>(job.targetKind)).f(job.legFromX).f(job.legFromZ)
        .f(job.legToX).f(job.legToZ).f(job.legStart).f(job.legEnd).f(job.workStart).f(job.hitSeconds).i(job.hits)
        .f(job.yieldAt).f(job.workEnd).i(job.yieldCount).s(itemKey(job.carryItem)).i(job.carryCount)
        .i(job.stopping).i(job.trips).i(job.lastTrip).f(job.waitUntil);
    Line(out, "gfarm").i(job.villagerId).i(job.fieldId).s(itemKey(job.crop)).i(job.harvesting).f(job.lookX)
        .f(job.lookZ).i(job.buyingSeed).i(job.seedPaid).i(job.carryJob);
    Line(out, "ghunt").i(job.villagerId).i(job.hunt).i(job.wildId).i(static_cast<int>(job.wildKind))
        .s(itemKey(job.carryItem2)).i(job.carryCount2).i(job.fleeing).i(job.flights);
    if (!job.route.empty()) {
      Line line(out, "groute");
      // The number of points goes first, then x, z and t for each.
      line.i(job.villagerId).i(static_cast<int64_t>(job.route.size()));
      for (const RoutePt& point : job.route) line.f(point.x).f(point.z).f(point.t);
    }
  }
}

// Keeps every important event and the newest 100 of each other category, so
// a long-running game's log cannot grow the save without bound.
std::vector<bool> selectEvents(const Game& game) {
  // Flags instead of a list of events: the choice is made from the newest back, yet the caller can
  // still write the kept ones in their original order.
  std::vector<bool> kept(game.events.size(), false);
  // Categories 0 and 1 have separate allowances, so a flood of one cannot push out the other. Of
  // 250 events in category 0, only the last 100 are kept.
  int quota[2] = {100, 100};
  // The index is tested before it is lowered, so the body sees size - 1 down to 0 and an empty log
  // never enters it. The last event in the list counts as the newest.
  for (size_t index = game.events.size(); index-- > 0;) {
    const int category = eventCat(game.events[index].key);
    if (category == 2) {
      kept[index] = true;
    } else if (category == 0 || category == 1) {
      if (quota[category] > 0) {
        kept[index] = true;
        --quota[category];
      }
    }
  }
  return kept;
}

void writeProgression(std::string& out, const Game& game) {
  {
    Line line(out, "stats");
    // The counters carry no names, so their position is their only identity. A new counter belongs
    // at the end; one inserted earlier would shift those behind it.
    for (const int counter : game.stats) line.i(counter);
  }
  Line(out, "daily").i(game.dailyDay).i(game.dailyStreak);
  for (const Game::Drift& crate : game.drifts) Line(out, "drift").i(crate.id).i(crate.x).i(crate.y).u(crate.roll);
  Line(out, "driftnext").f(game.driftNext);
  for (int slot = 0; slot < kGoalSlots; ++slot) {
    const Game::Goal& goal = game.goals[slot];
    Line(out, "goal").i(slot).i(goal.type).i(goal.target).i(goal.start).i(goal.coins).i(goal.xp);
  }
  {
    Line line(out, "tasks");
    line.i(game.taskDay).i(game.taskPoints);
    for (int slot = 0; slot < kTaskSlots; ++slot) {
      const Game::DailyTask& task = game.tasks[slot];
      // Five fields per slot, then one flag per chest and the round, all told apart by position
      // only. A different number of slots or chests moves everything behind them.
      line.i(task.type).i(task.target).i(task.start).i(task.points).i(game.taskClaimed[slot] != 0 ? 1 : 0);
    }
    for (const uint8_t opened : game.chestOpened) line.i(opened != 0 ? 1 : 0);
    line.i(game.chestRound);
  }
  Line(out, "wheel").i(game.wheelDay).i(game.wheelSpins);
  {
    Line line(out, "ach");
    for (const int stage : game.ach) line.i(stage);
  }
  {
    Line line(out, "album");
    line.i(game.albumDone);
    for (const int cards : game.album) line.i(cards);
  }
  Line(out, "earned").i(game.collected).i(game.earned);
  Line(out, "clock").f(game.lastTick);
  Line(out, "gull").f(game.gullAt).f(game.gullNext).i(game.gullSeed);
  const std::vector<bool> kept = selectEvents(game);
  for (size_t index = 0; index < game.events.size(); ++index) {
    if (!kept[index]) continue;
    const Game::Event& event = game.events[index];
    // The key must be a single word, while the arguments may contain blanks and so close the
    // record.
    Line(out, "ev").f(event.time).s(event.key).rest(event.args);
  }
}

void writeArchipelago(std::string& out, const Game& game) {
  Line(out, "isleid").i(game.isleId).i(game.nextVesselId).i(game.seaRound);
  {
    std::string digits(game.fog.size(), '0');
    for (size_t index = 0; index < game.fog.size(); ++index) digits[index] = game.fog[index] != 0 ? '1' : '0';
    // The map is as long as its vector, without a fixed size. rest() is used because it adds no
    // blank when the map is empty.
    Line(out, "fog").rest(digits);
  }
  for (const Isle& isle : game.isles) {
    // A snapshot may span many lines; escaping folds it into this one record. It stays last since
    // its blanks are kept.
    Line(out, "isle").i(isle.id).i(isle.x).i(isle.y).u(isle.seed).i(static_cast<int>(isle.status))
        .s(escapeSnapshot(isle.snapshot));
  }
  for (const Vessel& boat : game.vessels) {
    {
      Line line(out, "vessel");
      // Fifteen fields always present, in fixed order. What follows is optional and starts with a
      // tag (c:, st:, b: or crew:), because with fields left out the position no longer says what
      // a field is.
      line.i(boat.id).i(static_cast<int>(boat.type)).i(static_cast<int>(boat.state)).i(static_cast<int>(boat.voyage))
          .i(boat.home).i(boat.target).i(boat.fromX).i(boat.fromY).i(boat.toX).i(boat.toY).f(boat.departAt)
          .f(boat.arriveAt).i(boat.fish).f(boat.nextCatch).i(boat.stormPeriod);
      for (const Cargo& goods : boat.cargo) {
        // s() supplies the blank and the tag, and the direct appends keep the rest in the same
        // field, as in c:key:12. There is one such field per cargo entry.
        line.s("c:");
        out.append(itemKey(goods.item));
        out.push_back(':');
        appendInt(out, goods.quantity);
      }
      if ((boat.stowed & 1) != 0) line.s("st:1");
      // A negative berthX means the boat has no berth position, and the whole field is left out.
      if (boat.berthX >= 0) {
        line.s("b:");
        appendFixed(out, boat.berthX, 2);
        out.push_back(':');
        appendFixed(out, boat.berthZ, 2);
        out.push_back(':');
        // Brings any heading into 0 to 3. The remainder of a negative number is negative in C++,
        // hence the added 4: -1 becomes 3, and 5 becomes 1.
        appendInt(out, ((boat.berthHeading % 4) + 4) % 4);
      }
      if (boat.crew != 0) {
        line.s("crew:");
        appendInt(out, boat.crew);
      }
    }
    for (const Villager& person : boat.aboard) {
      // Two digits in one field, sex first and child second, so 1 and 0 give "10". The braces
      // matter: with parentheses the string would be built from a count and a character.
      const std::string flags{static_cast<char>((person.sex & 1) != 0 ? '1' : '0'),
                              static_cast<char>((person.child & 1) != 0 ? '1' : '0')};
      // People aboard are written with the boat's id and not one of their own. The abfam and abgr
      // lines repeat only that id, so they must directly follow the person they describe.
      Line(out, "aboard").i(boat.id).s(jobKey(person.job)).i(person.level).i(person.xp).i(person.skills[0])
          .i(person.skills[1]).i(person.skills[2]).u(person.look).s(flags).rest(person.name);
      Line(out, "abfam").i(boat.id).f(person.bornAt).f(person.education, 4);
      for (const Gear& piece : person.gear) {
        if (piece.rarity != Rarity::Plain) Line(out, "abgr").i(boat.id).gear(piece);
      }
    }
  }
}

void writeFireAndExtras(std::string& out, const Game& game) {
  Line(out, "health").f(game.fireNext).f(game.sickNext);
  for (const Building& building : game.buildings) {
    if (building.fireStart > 0) Line(out, "bfire").i(building.id).f(building.fireStart);
  }
  for (const Building& building : game.buildings) {
    if (building.damage >= 1) Line(out, "bdmg").i(building.id).i(building.damage);
  }
  for (const Building& building : game.buildings) {
    if (building.fireGuard >= 1) Line(out, "bguard").i(building.id).i(building.fireGuard);
  }
  for (const Building& building : game.buildings) {
    // Without recipes there is no line at all, so autoOn is not stored for such a building either.
    if (building.autoRecipes.empty()) continue;
    Line line(out, "wauto2");
    line.i(building.id).i(building.autoOn != 0 ? 1 : 0);
    for (const int recipe : building.autoRecipes) line.s(recipeKey(recipe));
  }
  for (const Game::FireRun& run : game.fireRuns) {
    Line(out, "frun").i(run.station).i(run.target).f(run.departAt).f(run.arriveAt).f(run.fightEnd).f(run.backAt)
        .i(run.success != 0 ? 1 : 0).f(run.x, 2).f(run.z, 2);
  }
  for (const Villager& villager : game.villagers) {
    if (villager.sickUntil > 0) Line(out, "vsick").i(villager.id).f(villager.sickUntil).i(villager.hospital);
  }
  for (const Building& building : game.buildings) {
    // Only orchards get this line, and its presence alone carries the flag; seedPaid of any other
    // building is not written.
    if (building.kind == Kind::orchard && building.seedPaid != 0) Line(out, "bchosen").i(building.id);
  }
  for (const Building& building : game.buildings) {
    // A watering older than the current planting is left out. Planted at 500 and watered at 450
    // gives no line; watered at 600 gives one.
    if (building.wateredAt > 0 && building.wateredAt >= building.plantedAt) {
      Line(out, "bwater").i(building.id).f(building.wateredAt);
    }
  }
}

}  // namespace

// ==== encode ================================================================

std::string encode(const Game& game, bool full) {
  std::string out;
  // An estimate that spares repeated growth, not a limit. Ten buildings, 100 nature objects and 50
  // events reserve 16384 + 1600 + 4800 + 3200 = 25984 bytes.
  out.reserve(16384 + game.buildings.size() * 160 + game.nature.size() * 48 + game.events.size() * 64);
  Line(out, "ztostrel").i(game.version);
  if (full) Line(out, "build").i(kSaveBuild);
  writeEconomy(out, game);
  writeIsland(out, game);
  writeBuildingsAndVillagers(out, game);
  writeShops(out, game);
  writeGathers(out, game);
  writeProgression(out, game);
  // Without full, the text has no vessel or isle lines, and therefore no nested snapshots.
  if (full) writeArchipelago(out, game);
  // These lines name buildings and villagers by id, so they come after writeBuildingsAndVillagers.
  writeFireAndExtras(out, game);
  // Has to stay the last record: it shows that the text is whole, and the reader rejects a text
  // that was cut off before it.
  Line(out, "end");
  return out;
}

}  // namespace core
