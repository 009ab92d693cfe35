// The journal snapshot: counters copied from the game and one description per
// building, villager, job, boat, order slot and wish. The differences and the
// dump built from snapshots live in core/journal_diff.cpp.
//
// Sections: catalogue keys, descriptions, snapshot, line escaping.
#include "core/save/journal.h"

#include "core/save/numtext.h"
#include "core/island/seachart.h"

namespace core {

namespace {

// ---- Catalogue keys ----

// Journal names of the gathering phases, by GatherPhase value.
constexpr const char* kPhase[kGatherPhaseCount] = {"to-target", "working", "to-store",
                                                   "waiting",   "to-home", "sleeping"};
// Journal names of the boat states, by VesselState value.
constexpr const char* kVState[3] = {"docked", "fishing", "sailing"};

// A value outside a table still gets a readable line rather than a crash.
std::string_view jobKey(Job id) {
  const JobDef* row = job(id);
  return row ? row->key : std::string_view("?");
}

void append(std::string& out, std::string_view text) { out.append(text); }
// Integer fields of any width land in this overload, so a small id or rotation is printed as a
// number and not as a character.
void append(std::string& out, int64_t value) { appendInt(out, value); }

}  // namespace

// ---- Descriptions ----

std::string describeBuilding(const Building& building) {
  // The fixed part reads like "key @3,4 rot1 lvl2"; the later parts are added only when they
  // apply, so an idle building keeps a short text.
  std::string text(kindKey(building.kind));
  text += " @";
  append(text, building.x);
  text += ',';
  append(text, building.y);
  text += " rot";
  append(text, building.rot);
  text += " lvl";
  append(text, building.level);
  if (building.worker != 0) {
    text += " worker#";
    append(text, building.worker);
  }
  // Times are tested but not printed. The text changes when building or burning starts or ends,
  // not as the clock runs.
  if (building.buildEnd > 0) text += " site";
  if (building.fireStart > 0) text += " BURNING";
  if (building.damage > 0) {
    text += " damage";
    append(text, building.damage);
  }
  if (building.fireGuard > 0) {
    text += " fireguard";
    append(text, building.fireGuard);
  }
  // The recipes are listed by the item they produce, also while the automation is switched off. An
  // id with no recipe row becomes "?" and keeps its place in the list.
  if (!building.autoRecipes.empty()) {
    text += building.autoOn ? " autoON:" : " autooff:";
    for (size_t index = 0; index < building.autoRecipes.size(); ++index) {
      if (index > 0) text += ',';
      const Recipe* row = recipe(building.autoRecipes[index]);
      append(text, row ? itemKey(row->out) : std::string_view("?"));
    }
  }
  const bool farmland = building.kind == Kind::field || building.kind == Kind::orchard;
  if (farmland) {
    if (building.planted) {
      text += " planted:";
      append(text, itemKey(building.crop));
    } else {
      text += " empty";
    }
    // Watering counts only if it is not older than the planting: planted at 100 and watered at 90
    // leaves the word out, while 100 and 100 includes it. Without the second test, water given to
    // an earlier crop would count for the new one.
    if (building.planted && building.wateredAt > 0 && building.wateredAt >= building.plantedAt)
      text += " watered";
  }
  // Only the length is printed, here and for the ready list, so swapping one entry for another
  // leaves the text the same.
  if (!building.queue.empty()) {
    text += " queue";
    append(text, static_cast<int64_t>(building.queue.size()));
  }
  if (!building.ready.empty()) {
    text += " ready";
    append(text, static_cast<int64_t>(building.ready.size()));
  }
  return text;
}

std::string describeVillager(const Villager& villager) {
  // The name is copied as it stands; no escaping happens at this stage.
  std::string text = villager.name;
  text += ' ';
  // A child's job byte is meaningless until it grows up.
  append(text, (villager.child & 1) ? std::string_view("child") : jobKey(villager.job));
  text += " lvl";
  append(text, villager.level);
  text += " home#";
  append(text, villager.home);
  text += " work#";
  append(text, villager.work);
  // Only bit 0 decides, as with the child flag: a value of 2 still reads as manual.
  if ((villager.autoWork & 1) == 0) text += " manual";
  // The hospital id is looked at only during sickness, so a leftover id on a healthy villager does
  // not show.
  if (villager.sickUntil > 0) {
    if (villager.hospital != 0) {
      text += " sick-in-hospital#";
      append(text, villager.hospital);
    } else {
      text += " sick-at-home";
    }
  }
  return text;
}

std::string describeTask(const Gather& job) {
  std::string text;
  // The order of the tests settles the label: a hunt hides any field id, and a nonzero field id
  // hides the nature kind.
  if (job.hunt) {
    text = "hunt";
  } else if (job.fieldId != 0) {
    text = "field#";
    append(text, job.fieldId);
    text += ':';
    append(text, itemKey(job.crop));
    if (job.buyingSeed) text += " buying-seed";
    if (job.harvesting) text += " harvesting";
  } else {
    text = "nature:";
    const GatherDef* row = gatherDef(job.natureKind);
    append(text, row ? itemKey(row->item) : std::string_view("?"));
  }
  const int phase = static_cast<int>(job.phase);
  text += ' ';
  // A phase past the end of the table takes its last entry, which keeps the index in bounds. A new
  // phase needs a name in kPhase, because entries without an initializer are null pointers.
  text += kPhase[phase < kGatherPhaseCount ? phase : kGatherPhaseCount - 1];
  // A negative targetX marks a job without a target; column 0 is a real target. targetZ is not
  // tested separately.
  if (job.targetX >= 0) {
    text += " target ";
    append(text, job.targetX);
    text += ',';
    append(text, job.targetZ);
  }
  if (job.carryCount != 0) {
    text += " carries ";
    append(text, job.carryCount);
    text += ' ';
    append(text, itemKey(job.carryItem));
  }
  if (job.carryJob != 0) text += " delivering";
  if (job.watering != 0) {
    text += " watering";
    append(text, job.watering);
  }
  if (job.stopping) text += " stopping";
  return text;
}

std::string describeVessel(const Vessel& boat) {
  std::string text = vesselDef(boat.type).key;
  const int state = static_cast<int>(boat.state);
  text += ' ';
  // States past the table read as "sailing", but the block below compares the real state, so a
  // value of 5 would print the word without a target or voyage.
  text += kVState[state < 3 ? state : 2];
  text += " isle";
  append(text, boat.home);
  if (boat.state == VesselState::Sailing) {
    text += " to";
    append(text, boat.target);
    text += " voyage";
    append(text, static_cast<int>(boat.voyage));
  }
  if (boat.fish != 0) {
    text += " catch";
    append(text, boat.fish);
  }
  if (!boat.aboard.empty()) {
    text += " people";
    append(text, static_cast<int64_t>(boat.aboard.size()));
  }
  if (!boat.cargo.empty()) {
    text += " cargo";
    append(text, static_cast<int64_t>(boat.cargo.size()));
  }
  if (boat.stowed & 1) text += " STOWED";
  if (boat.crew != 0) {
    text += " crew#";
    append(text, boat.crew);
  }
  if (boat.berthX >= 0) {
    // As printf " berth %.1f,%.1f h%d" into 48 bytes, but independent of the
    // locale's decimal mark.
    std::string berth = " berth ";
    appendFixed(berth, boat.berthX, 1);
    berth += ',';
    appendFixed(berth, boat.berthZ, 1);
    berth += " h";
    // The mask keeps the heading within 0..3, so 5 is printed as h1.
    append(berth, boat.berthHeading & 3);
    // A 48-byte buffer holds 47 characters and the terminator, hence this limit. It cuts the berth
    // part alone, not the text before it.
    if (berth.size() > 47) berth.resize(47);
    text += berth;
  }
  return text;
}

std::string describeOrder(const Order& order) {
  // An empty slot returns before the coins are written, so its coin value never shows.
  if (order.lines.empty()) return "empty";
  std::string text;
  for (const OrderLine& line : order.lines) {
    append(text, line.quantity);
    text += ' ';
    append(text, itemKey(line.item));
    // The separator also follows the last line because the coins come next: 3 of a and 2 of b for
    // 50 give "3 a, 2 b, 50 coins".
    text += ", ";
  }
  append(text, order.coins);
  text += " coins";
  return text;
}

std::string describeWish(const Wish& wish) {
  std::string text(itemKey(wish.item));
  text += " x";
  append(text, wish.quantity);
  text += " coins";
  append(text, wish.coins);
  return text;
}

std::string describeFestival(const Game& game) {
  std::string text = "marks";
  append(text, game.festPoints);
  text += " unlocked";
  appendUint(text, game.festUnlocks);
  text += " done";
  append(text, game.festDone);
  text += " tasks";
  for (const FestTask& task : game.festTasks) {
    text += ' ';
    append(text, itemKey(task.item));
    text += 'x';
    append(text, task.quantity);
  }
  return text;
}

std::string describeTrader(const Game& game) {
  std::string text = "seen";
  append(text, game.traderVisit);
  text += " buys";
  for (const TraderBuy& buy : game.traderBuys) {
    text += ' ';
    append(text, itemKey(buy.item));
    text += 'x';
    append(text, buy.quantity);
  }
  text += " sells";
  for (const TraderSell& offer : game.traderSells) {
    text += ' ';
    append(text, offer.kind);
    // A sold offer stays in the list with a suffix, so a purchase changes the text without
    // shifting the other offers.
    if (offer.bought) text += "(sold)";
  }
  return text;
}

// ---- Snapshot ----

JournalSnap::~JournalSnap() = default;

JournalSnap journalSnap(const Game& game) {
  JournalSnap snap;
  snap.coins = game.coins;
  snap.xp = game.xp;
  snap.level = game.level;
  snap.warehouseLevel = game.warehouseLevel;
  snap.isle = game.isleId;
  snap.wardrobe = static_cast<int>(game.wardrobe.size());
  snap.joy = game.joy();
  snap.strike = game.strike != 0;
  snap.zones.reserve(kZoneCount);
  // One character per zone keeps position equal to zone index. Values 0..9 give digits; larger
  // ones run into the characters after '9'.
  for (uint8_t open : game.zoneOpen) snap.zones += static_cast<char>('0' + open);
  snap.storage = game.inventory;
  snap.eventCount = static_cast<int64_t>(game.eventCount);

  // Assignment, not insertion: of two records sharing a key the later one wins.
  for (const Building& building : game.buildings) snap.bld[building.id] = describeBuilding(building);
  for (const Villager& villager : game.villagers) snap.vil[villager.id] = describeVillager(villager);
  for (const Gather& job : game.gathers) snap.task[job.villagerId] = describeTask(job);
  for (const Vessel& boat : game.vessels) snap.vessel[boat.id] = describeVessel(boat);
  // The festival and the trader share the wish map under negative keys, which keeps them apart
  // from villager ids as long as those are not negative. In key order the trader comes first.
  snap.wish[-1] = describeFestival(game);
  snap.wish[-2] = describeTrader(game);
  for (const Wish& wish : game.wishes) snap.wish[wish.villager] = describeWish(wish);
  // Empty slots get an entry too, so filling a slot shows up as a changed text and not as a new
  // key.
  for (int slot = 0; slot < kOrderSlots; ++slot) snap.order[slot] = describeOrder(game.orders[slot]);
  return snap;
}

// ---- Line escaping ----

namespace {

// The code point of the three-byte character at text[index] when it is one the
// journal escapes: U+2028, U+2029, U+202A..U+202E, U+2066..U+2069; else 0.
int escapedMark(std::string_view text, size_t index) {
  // The length test comes first, so a character cut off at the end of the text is never read past.
  if (index + 2 >= text.size() || static_cast<unsigned char>(text[index]) != 0xE2) return 0;
  const unsigned char second = static_cast<unsigned char>(text[index + 1]);
  const unsigned char third = static_cast<unsigned char>(text[index + 2]);
  if ((third & 0xC0) != 0x80) return 0;
  // The lead byte E2 supplies 0x2000 and the other two supply six bits each: E2 80 A8 gives
  // 0x2028, and E2 81 A6 gives 0x40 | 0x26, so 0x2066.
  const int code = 0x2000 | ((second & 0x3F) << 6) | (third & 0x3F);
  // The mask above dropped the top two bits of the second byte, so a byte such as 0x00 would yield
  // the same code as 0x80; this test rejects it.
  if (second != 0x80 && second != 0x81) return 0;
  if ((code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) return code;
  return 0;
}

}  // namespace

std::string journalEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t index = 0; index < text.size(); ++index) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // bytes below 0x20, breaking up UTF-8 text.
    const unsigned char byte = static_cast<unsigned char>(text[index]);
    if (byte == '\\') {
      // Escaped itself, or a name holding a backslash and an n would read as a line break.
      out += "\\\\";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Line feed, carriage return and tab were taken by the earlier branches. What remains is
      // written as two hex digits, so 0x1B becomes \x1B.
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (byte == 0xC2 && index + 1 < text.size() &&
               static_cast<unsigned char>(text[index + 1]) == 0x85) {
      out += "\\u0085";  // NEL: some viewers break the line here
      // Skips the second byte of the pair; the loop's own step covers the first. A C2 followed by
      // anything else is copied unchanged.
      index += 1;
    } else if (const int code = escapedMark(text, index); code != 0) {
      // Line and paragraph separators break lines in some viewers; the
      // direction overrides and isolates turn the rest of a line around.
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\u";
      // Takes four bits at a time from the top: 0x202E gives 2, 0, 2, E.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
      index += 2;
    } else {
      // Other multi-byte characters pass through here one byte at a time and come out intact.
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace core
