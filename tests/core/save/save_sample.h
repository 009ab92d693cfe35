// Test helper: a game with something in every record group of the save text,
// with values that survive the text's fixed decimals unchanged, and small
// helpers for looking at the text line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/content.h"
#include "core/model/state.h"

namespace savesample {

// The sample's timestamps are offsets from this moment, so changing it moves them together. It is
// a whole number of seconds, which leaves fractions such as 123.5 or 1.75 exact. It falls in hour
// 472222 and day 19675 counted from zero, the numbers the hourly and daily records below are
// derived from.
inline constexpr double kNow = 1700000000.0;  // a realistic wall-clock time

// Cuts at each newline and drops the newline itself. A final newline adds no empty last entry,
// while a blank line in the middle is kept and a last line without a newline still counts:
// "a\n\nb" gives "a", "" and "b", and empty text gives no lines.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    if (feed == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  return lines;
}

// Lines whose keyword (first word) is exactly the given one.
inline std::vector<std::string> linesOf(const std::string& text, std::string_view keyword) {
  std::vector<std::string> found;
  for (const std::string& line : splitLines(text)) {
    // A line without a space makes find return npos, so the whole line becomes the word and "end"
    // can be looked up too. Comparing the whole word keeps "isle" from also matching an "isleid"
    // line.
    const std::string_view word = std::string_view(line).substr(0, line.find(' '));
    if (word == keyword) found.push_back(line);
  }
  return found;
}

// Compares entire lines, because a plain search in the text would also accept a line that merely
// begins with the wanted one, such as "slot 1" inside "slot 12".
inline bool hasLine(const std::string& text, std::string_view line) {
  for (const std::string& candidate : splitLines(text)) {
    if (candidate == line) return true;
  }
  return false;
}

// The smallest island the reader accepts: all water, zones closed, one field.
inline std::string minimalText(std::string_view extra = {}, std::string_view head = "ztostrel 3\n") {
  // The head replaces the complete first line, so a caller who passes another one must include its
  // newline.
  std::string text(head);
  text += "ground " + std::string(core::kTileCount, '2') + "\n";
  text += "zones 1000000000000000\n";
  text += "bld 1 field 10 10 0 1 0 0 wheat 0.000 0.000 0 0.000 0.000\n";
  // Extra records land after the building and before "end", so they may refer to building 1. The
  // last one needs its own newline, otherwise "end" is glued to it.
  text += extra;
  text += "end\n";
  return text;
}

// The numbers arrive as int for short calls and are narrowed to a byte, so values outside 0 to 255
// would wrap silently. When a piece is worn, callers pass the same slot as the index in the
// villager's gear array.
inline core::Gear piece(int slot, core::Rarity rarity, int loot, int pace, int carry, int metal) {
  core::Gear gear;
  gear.slot = static_cast<uint8_t>(slot);
  gear.rarity = rarity;
  gear.loot = static_cast<uint8_t>(loot);
  gear.pace = static_cast<uint8_t>(pace);
  gear.carry = static_cast<uint8_t>(carry);
  gear.metal = static_cast<uint8_t>(metal);
  return gear;
}

// A developed island touching every group of records. Floats hold values
// that the text's decimals carry exactly (halves, quarters).
inline core::Game populatedGame() {
  using namespace core;
  // Fields not set below keep their defaults. Records refer to each other by id, not by position,
  // so changing an id means changing its users as well: bakery 5, for example, is named by the
  // baker's work and by the fire run's target.
  Game game;
  game.createdAt = kNow - 86400;
  game.savedAt = kNow + 123.5;
  // Larger than a signed 64-bit integer can hold but within the unsigned range, so a reader that
  // goes through a signed type would lose it.
  game.rng = 12345678901234567890ull;
  game.coins = 250;
  game.xp = 1200;
  game.level = 7;
  game.warehouseLevel = 2;
  game.swapVolume = 99;
  game.mktNext = kNow + 60;
  for (int index = 0; index < kItemCount; ++index) {
    // Steps of one sixteenth are exact in binary and need four decimals. The factor runs from 1.0
    // to 1.4375 and starts over at index 8, while the trend alternates its sign so that negative
    // values are covered.
    game.mktFactor[index] = 1.0f + 0.0625f * static_cast<float>(index % 8);
    game.mktTrend[index] = index % 2 == 0 ? 0.0625f : -0.0625f;
  }
  game.contractNext = kNow + 3600;
  game.nextContractId = 4;
  Game::Contract contract;
  contract.id = 3;
  contract.seed = 77;
  contract.lines = {{Item::wheat, 10}, {Item::egg, 5}};
  // Runs parallel to the lines above: 4 of the 10 wheat are delivered and none of the 5 eggs. Both
  // lists need the same length and order.
  contract.delivered = {4, 0};
  contract.reward = 500;
  contract.deposit = 100;
  contract.xp = 40;
  contract.deadline = kNow + 90000;
  contract.taken = true;
  game.contracts.push_back(contract);
  game.firmNext = kNow + 600;
  game.dividendNext = kNow + 21600;
  game.nextFirmId = 3;
  Game::Firm firm;
  firm.id = 2;
  firm.seed = 991;
  firm.sector = 4;
  firm.price = 12.5f;
  firm.trend = 0.0125f;
  firm.refPrice = 10.0f;
  firm.shares = 30;
  firm.invested = 375;
  game.firms.push_back(firm);
  const int64_t hour = static_cast<int64_t>(kNow / 3600);
  // The buckets form a ring indexed by the hour modulo kEcoHours. The full hour is stored in the
  // bucket as well, since the index alone cannot tell one turn of the ring from the next.
  EcoBucket& bucket = game.eco[static_cast<size_t>(hour % kEcoHours)];
  bucket.hour = hour;
  bucket.income[0] = 150;
  bucket.spending[0] = 20;
  bucket.spending[6] = 75;
  bucket.produced[0] = 5;
  bucket.consumed[0] = 1;
  bucket.sold[0] = 2;
  bucket.bought[static_cast<int>(Item::plank)] = 3;
  game.chestSeen = 7;
  Reward coinsEntry;
  coinsEntry.coins = 280;
  Reward plankEntry;
  plankEntry.item = Item::plank;
  plankEntry.count = 4;
  Reward spinMarker;
  spinMarker.coins = -1;
  game.levelChest = {coinsEntry, plankEntry, spinMarker};
  game.inventory[static_cast<int>(Item::wheat)] = 12;
  game.inventory[static_cast<int>(Item::plank)] = 30;
  game.locked[static_cast<int>(Item::egg)] = 1;

  // Tiles are stored row by row. The square from 4 to 43 gets 2, with column 20 set to 3; a border
  // two tiles wide around it gets 1 and the rest 0.
  for (int index = 0; index < kTileCount; ++index) {
    const int x = index % kGridSize, y = index / kGridSize;
    const bool land = x >= 4 && x < 44 && y >= 4 && y < 44;
    game.ground[index] = land ? (x == 20 ? 3 : 2) : (x >= 2 && x < 46 && y >= 2 && y < 46 ? 1 : 0);
  }
  // These two tiles add the values 5 and 4, so each ground value from 0 to 5 occurs. They must
  // follow the loop, which writes every tile.
  game.ground[21 * kGridSize + 21] = 5;
  game.ground[22 * kGridSize + 21] = 4;
  game.zoneOpen[5] = game.zoneOpen[6] = game.zoneOpen[9] = game.zoneOpen[10] = 1;
  game.nature.push_back({30, 12, NatureKind::oak, 4242, kNow + 100, 600.5f});
  game.nature.push_back({31, 14, NatureKind::ironRock, 17, 0, 0});
  Wild deer;
  deer.id = 3;
  deer.kind = WildKind::Deer;
  deer.x = 10.5f;
  deer.z = 12.5f;
  deer.seed = 777;
  game.wilds.push_back(deer);
  game.nextWildId = 4;
  game.wildNext = kNow + 400;
  game.wolfNext = kNow + 7200;
  game.islandSeed = 0xBEEF;
  game.mealNext = kNow + 480;
  game.drinkNext = kNow + 600;
  game.mealShare = 0.75f;
  game.mealGroups = 3;
  game.drinkShare = 1.0f;
  game.lightShare = 0.5f;
  game.hungryMeals = 1;
  game.strike = 1;
  game.birthNext = kNow + 300;
  game.natureNext = kNow + 90;

  Building field;
  field.id = 1;
  field.kind = Kind::field;
  field.x = 12;
  field.y = 14;
  field.planted = 1;
  field.crop = Item::corn;
  field.plantedAt = kNow - 100;
  field.ripeAt = kNow + 140;
  // Later than plantedAt, unlike the orchard's watering below, so the pair covers both sides of
  // that comparison.
  field.wateredAt = kNow - 50;
  Building orchard;
  orchard.id = 2;
  orchard.kind = Kind::orchard;
  orchard.x = 16;
  orchard.y = 14;
  orchard.planted = 1;
  orchard.crop = Item::apple;
  orchard.seedPaid = 1;
  orchard.plantedAt = kNow - 200;
  orchard.ripeAt = kNow + 1000;
  orchard.wateredAt = kNow - 300;  // before the planting: not written
  Building bakery;
  bakery.id = 5;
  bakery.kind = Kind::bakery;
  bakery.x = 22;
  bakery.y = 18;
  bakery.rot = 1;
  bakery.level = 2;
  bakery.xp = 33;
  bakery.worker = 1;
  // The second job starts the moment the first ends, at kNow + 470. The first is 10 seconds into
  // its 480, so the queue holds one running and one waiting job.
  bakery.queue = {{9, kNow - 10, kNow + 470}, {10, kNow + 470, kNow + 2270}};
  bakery.ready = {static_cast<uint8_t>(Item::bread), static_cast<uint8_t>(Item::bread)};
  bakery.fireStart = kNow - 30;
  bakery.damage = 1;
  bakery.fireGuard = 2;
  bakery.autoRecipes = {9, 55};
  bakery.autoOn = 1;
  Building house;
  house.id = 6;
  house.kind = Kind::cottage;
  house.x = 26;
  house.y = 18;
  // Still being built, 60 of its 300 seconds done, although the three villagers already have it as
  // their home.
  house.buildStart = kNow - 60;
  house.buildEnd = kNow + 240;
  Building station;
  station.id = 7;
  station.kind = Kind::firestation;
  station.x = 30;
  station.y = 24;
  Building hospital;
  hospital.id = 8;
  hospital.kind = Kind::hospital;
  hospital.x = 34;
  hospital.y = 24;
  game.buildings = {field, orchard, bakery, house, station, hospital};
  // One above the highest id in use. Ids 3 and 4 are left out on purpose of the list, so an id
  // cannot be mistaken for an index into buildings.
  game.nextBuildingId = 9;

  Villager baker;
  baker.id = 1;
  // The space matters: fields in the text are separated by spaces, and a reader taking one word
  // would cut the name to "Anna".
  baker.name = "Anna Maria";
  baker.job = Job::baker;
  baker.level = 4;
  baker.xp = 40;
  baker.home = 6;
  baker.work = 5;
  baker.look = 123456;
  baker.skills = {1, 2, 0};
  baker.sex = 1;
  baker.bornAt = 0;
  baker.education = 0;
  baker.gear[1] = piece(1, Rarity::Fine, 1, 0, 3, 0);
  baker.gear[3] = piece(3, Rarity::Epic, 2, 2, 2, 1);
  baker.autoWork = 1;
  Villager farmer;
  farmer.id = 2;
  farmer.name = "Jo";
  farmer.job = Job::farmer;
  farmer.level = 2;
  farmer.home = 6;
  farmer.look = 99;
  farmer.skills = {1, 0, 0};
  farmer.child = 0;
  // Off here and on for the other two villagers, so both settings are present.
  farmer.autoWork = 0;
  farmer.sickUntil = kNow + 900;
  farmer.hospital = 8;
  Villager child;
  child.id = 3;
  child.name = "Lil";
  child.level = 1;
  child.home = 6;
  child.look = 5;
  child.child = 1;
  child.bornAt = kNow - 4000;
  child.education = 0.25f;
  child.autoWork = 1;
  game.villagers = {baker, farmer, child};
  game.nextVillagerId = 4;
  game.nextArrival = kNow + 150;

  game.shopNext = kNow + 14400;
  game.shopOffers = {piece(0, Rarity::Good, 1, 0, 0, 0), piece(2, Rarity::Rare, 0, 3, 1, 0),
                     piece(3, Rarity::Legendary, 4, 4, 4, 1)};
  game.wardrobe = {piece(0, Rarity::Good, 0, 1, 0, 0)};
  game.orders[0].lines = {{Item::wheat, 3}, {Item::egg, 2}};
  game.orders[0].coins = 120;
  game.orders[0].xp = 30;
  game.orders[0].time = kNow;
  game.orders[0].look = 4;
  // Only the time is set, with no lines, unlike order 0. Orders 0 and 3 are apart, so the slot
  // number has to survive as well.
  game.orders[3].time = kNow + 300;  // an empty slot waiting to be refilled
  game.master = 2;
  game.wishNext = kNow + 1500;
  game.wishesDone = 6;
  game.festPoints = 14;
  game.festUnlocks = 5;
  game.festRound = 9;
  game.festDone = 2;
  game.festTasks = {{Item::bread, 4, 3, 60}};
  game.traderVisit = 3;
  game.traderBuys = {{Item::honey, 5, 18}};
  // The two offers cover both kinds: kind 0 carries a piece of gear, kind 1 leaves the gear at its
  // default. One is untouched and the other has a purchase counted.
  TraderSell gearOffer;
  gearOffer.kind = 0;
  gearOffer.gear = piece(1, Rarity::Epic, 3, 1, 0, 0);
  gearOffer.quantity = 1;
  gearOffer.price = 900;
  TraderSell bricks;
  bricks.kind = 1;
  bricks.quantity = 15;
  bricks.price = 200;
  bricks.bought = 1;
  game.traderSells = {gearOffer, bricks};
  game.wishes = {{1, Item::cake, 1, kNow + 3600, 80, 12}};
  game.shipState = 1;
  game.shipBack = kNow + 7200;
  game.shipTime2 = kNow + 14400;
  game.shipCrates = {{Item::wheat, 10, 1}, {Item::plank, 5, 0}};
  game.shipCoins = 300;
  game.shipXp = 50;

  Gather farming;
  farming.villagerId = 2;
  farming.natureKind = NatureKind::berryBush;
  farming.phase = GatherPhase::Working;
  farming.targetX = 12;
  farming.targetZ = 14;
  farming.targetKind = NatureKind::berryBush;
  farming.legFromX = 20.5f;
  farming.legFromZ = 20.5f;
  farming.legToX = 13.0f;
  farming.legToZ = 15.25f;
  farming.legStart = kNow - 20;
  farming.legEnd = kNow - 5;
  // The first and last points repeat the leg's two ends and their times, from (20.5, 20.5) at kNow
  // - 20 to (13, 15.25) at kNow - 5. Change the leg and the route together.
  farming.route = {{20.5f, 20.5f, kNow - 20}, {16.5f, 18.5f, kNow - 12}, {13.0f, 15.25f, kNow - 5}};
  farming.workStart = kNow - 4;
  farming.hitSeconds = 0.75;
  farming.hits = 4;
  // Three hits of 0.75 seconds after workStart: -4 + 2.25 = -1.75. With workEnd at +2.5, kNow lies
  // inside the work, which agrees with the Working phase.
  farming.yieldAt = kNow - 1.75;
  farming.workEnd = kNow + 2.5;
  farming.yieldCount = 2;
  farming.carryItem = Item::corn;
  farming.carryCount = 3;
  farming.trips = 2;
  farming.lastTrip = 4;
  farming.waitUntil = 0;
  farming.fieldId = 1;
  farming.crop = Item::corn;
  farming.harvesting = 1;
  farming.seedPaid = 1;
  farming.lookX = 13.0f;
  farming.lookZ = 15.0f;
  // The leg, route and work times stay at their defaults here, in contrast to the gather above.
  // wildId 3 is the deer added earlier, and only the second carried item is filled.
  Gather sleeping;  // a hunter asleep for the night
  sleeping.villagerId = 1;
  sleeping.phase = GatherPhase::Sleeping;
  sleeping.natureKind = NatureKind::berryBush;
  sleeping.targetKind = NatureKind::berryBush;
  sleeping.waitUntil = kNow + 120;
  sleeping.hunt = 1;
  sleeping.wildId = 3;
  sleeping.wildKind = WildKind::Deer;
  sleeping.carryItem2 = Item::hide;
  sleeping.carryCount2 = 1;
  sleeping.stopping = 1;
  game.gathers = {farming, sleeping};

  // Seven different numbers, so two counters swapped in writing or reading would show.
  game.stats = {1, 2, 3, 4, 5, 6, 7};
  game.dailyDay = static_cast<int>(kNow / 86400) - 1;
  game.dailyStreak = 3;
  // The last value exceeds the signed 32-bit limit of 2147483647 and fits only when handled as
  // unsigned.
  game.drifts = {{4, 3, 20, 4000000000u}};
  game.nextDriftId = 5;
  game.driftNext = kNow + 5000;
  game.goals[0] = {0, 12, 3, 100, 20};
  game.goals[2] = {3, 2, 0, 50, 10};
  game.taskDay = static_cast<int>(kNow / 86400);
  game.taskPoints = 40;
  for (int slot = 0; slot < kTaskSlots; ++slot) game.tasks[slot] = {slot, 5 + slot, slot, 20};
  game.chestOpened = {1, 0, 0};
  game.chestRound = 1;
  game.wheelDay = game.taskDay - 2;
  game.wheelSpins = 1;
  game.ach = {1, 2, 3, 0, 0, 1, 0, 0, 0, 0, 2, 0};
  game.album = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
  game.albumDone = 1;
  game.collected = 8;
  // Beyond 32 bits, so a sum narrowed to int on the way would not come back.
  game.earned = 5000000000ll;
  game.lastTick = kNow;
  game.gullAt = kNow - 10;
  game.gullNext = kNow + 700;
  game.gullSeed = 612;
  game.events.push_back({kNow - 50, "ev.built", "k:bakery"});
  game.events.push_back({kNow - 40, "wolf.attack", "W:4"});
  // The control character \x1F sits between two arguments. A hex escape takes in every hex digit
  // that follows; it ends here because k is not one, but an argument starting with a to f would
  // need the literal split.
  game.events.push_back({kNow - 30, "ev.used_by", "L:flour=2,egg=1\x1Fk:bakery"});

  game.isleId = 0;
  game.nextVesselId = 3;
  game.seaRound = 4722;
  // Gives the fog its size, so it has to come before the loop, which sets 60 of the 540 cells by
  // index.
  game.fog.assign(540, 0);
  for (int index = 200; index < 260; ++index) game.fog[index] = 1;
  game.isles.push_back({0, 15, 9, 0xBEEF, IsleStatus::Settled, ""});
  // The snapshot contains line breaks of its own, although the save is read line by line, so it
  // must be carried in a form that does not split the record.
  game.isles.push_back({1, 20, 4, 31, IsleStatus::Settled, "ztostrel 3\nrng 5\nend\n"});
  game.isles.push_back({2, 5, 14, 47, IsleStatus::Discovered, ""});
  Vessel rowboat;
  rowboat.id = 1;
  rowboat.type = VesselType::Rowboat;
  rowboat.state = VesselState::Fishing;
  rowboat.home = 0;
  rowboat.target = -1;
  // Start and end are both the position of isle 0, as the boat is fishing rather than travelling,
  // and the target of -1 names no island.
  rowboat.fromX = rowboat.toX = 15;
  rowboat.fromY = rowboat.toY = 9;
  rowboat.departAt = kNow - 100;
  rowboat.fish = 4;
  rowboat.nextCatch = kNow + 80;
  rowboat.stormPeriod = -1;
  rowboat.berthX = 40.5f;
  rowboat.berthZ = 22.25f;
  rowboat.berthHeading = 3;
  rowboat.crew = 2;
  Vessel cargoShip;
  cargoShip.id = 2;
  cargoShip.type = VesselType::CargoShip;
  cargoShip.state = VesselState::Sailing;
  cargoShip.voyage = Voyage::Settle;
  cargoShip.home = 0;
  cargoShip.target = 1;
  // The course runs from isle 0 at (15, 9) to isle 1 at (20, 4), matching home and target. At kNow
  // the ship is 60 seconds into a voyage of 600.
  cargoShip.fromX = 15;
  cargoShip.fromY = 9;
  cargoShip.toX = 20;
  cargoShip.toY = 4;
  cargoShip.departAt = kNow - 60;
  cargoShip.arriveAt = kNow + 540;
  cargoShip.stormPeriod = 4722;
  cargoShip.cargo = {{Item::plank, 20}, {Item::bread, 6}};
  cargoShip.stowed = 0;
  // Lives in the ship's aboard list and not in game.villagers, so no id is set and nextVillagerId
  // does not count this person.
  Villager settler;
  settler.name = "Bo Sun";
  settler.job = Job::fisher;
  settler.level = 2;
  settler.xp = 10;
  settler.look = 4444;
  settler.skills = {1, 0, 0};
  settler.sex = 1;
  settler.bornAt = kNow - 90000;
  settler.education = 1.0f;
  settler.gear[0] = piece(0, Rarity::Good, 0, 1, 0, 0);
  settler.autoWork = 1;
  cargoShip.aboard = {settler};
  game.vessels = {rowboat, cargoShip};

  game.fireNext = kNow + 300;
  game.sickNext = kNow + 600;
  // The engine of station 7 is on its way to bakery 5, which has burned since kNow - 30. Driving
  // out, fighting and returning take 30 seconds each, and kNow falls 20 seconds into the first.
  Game::FireRun run;
  run.station = 7;
  run.target = 5;
  run.departAt = kNow - 20;
  run.arriveAt = kNow + 10;
  run.fightEnd = kNow + 40;
  run.backAt = kNow + 70;
  run.success = 1;
  run.x = 23.5f;
  run.z = 19.0f;
  game.fireRuns.push_back(run);
  return game;
}

}  // namespace savesample
