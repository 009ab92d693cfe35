/*
 * Pins down the exact wording of the game journal with hand-built games and literal expected
 * strings. A snapshot reduces a game to counters plus one descriptive string per record, keyed by
 * id. A diff of two snapshots turns the differences into lines and adds the events logged in
 * between, while a dump writes the whole state at once. The describe functions supply the strings
 * for both, so a change of wording there also breaks the diff and dump tests. The last tests check
 * that names and event arguments are escaped, so that each entry stays on one line.
 */
#include "core/save/journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/events.h"
#include "core/island/newgame.h"

namespace {

using core::Item;
using core::Kind;
using Lines = std::vector<std::string>;

// A fixed moment in seconds, so that no result depends on the real clock. Tests set other times
// relative to it.
constexpr double kNow = 1.7e9;

// Villager with the fields the tests care about. Bit 0 of autoWork has to be set here, because a
// villager without it is described with an extra "manual".
core::Villager person(int id, const char* name, core::Job job) {
  core::Villager villager;
  villager.id = id;
  villager.name = name;
  villager.job = job;
  villager.autoWork = 1;  // new villagers take up work by themselves
  return villager;
}

// Starts from a fresh list, so the result holds the lines of this one comparison alone. The game
// is passed next to the snapshots because event lines need the entries of its log, not just the
// count. It should therefore be the game in its "after" state.
Lines diff(const core::Game& game, const core::JournalSnap& before, const core::JournalSnap& after) {
  Lines lines;
  core::journalDiff(game, before, after, &lines);
  return lines;
}

// ---- Snapshot ----

TEST(JournalSnap, EmptyGameHasOnlyOrderSlotsAndTheFestivalAndTrader) {
  core::Game game;
  const core::JournalSnap snap = core::journalSnap(game);
  EXPECT_TRUE(snap.bld.empty());
  EXPECT_TRUE(snap.vil.empty());
  EXPECT_TRUE(snap.task.empty());
  EXPECT_TRUE(snap.vessel.empty());
  // Order slots are recorded even when empty. Filling one later is thus reported as a change from
  // "empty", not as an added record.
  ASSERT_EQ(snap.order.size(), 6u);
  for (const auto& [slot, text] : snap.order) EXPECT_EQ(text, "empty") << slot;
  ASSERT_EQ(snap.wish.size(), 2u);
  // A fresh game: no festival marks, no trader visit yet (-1).
  EXPECT_EQ(snap.wish.at(-1), "marks0 unlocked0 done0 tasks");
  // The festival and the trader share the wish map with the villagers, under the fixed keys -1 and
  // -2. Villager ids are positive in these tests, so the keys do not collide.
  EXPECT_EQ(snap.wish.at(-2), "seen-1 buys sells");
  // One digit per zone, in zone order.
  EXPECT_EQ(snap.zones, "0000000000000000");
  EXPECT_EQ(snap.level, 1);
  EXPECT_EQ(snap.warehouseLevel, 1);
}

TEST(JournalSnap, FreshIslandCopiesCountersAndDescribesEveryRecord) {
  core::Game game;
  core::newGame(game, kNow, 1234, core::kHomeIslandSeed);
  const core::JournalSnap snap = core::journalSnap(game);
  EXPECT_EQ(snap.coins, 250);  // the starting purse of a new island
  EXPECT_EQ(snap.level, game.level);
  EXPECT_EQ(snap.xp, game.xp);
  EXPECT_EQ(snap.joy, game.joy());
  EXPECT_EQ(snap.storage, game.inventory);
  EXPECT_EQ(snap.eventCount, static_cast<int64_t>(game.eventCount));
  // An ASSERT, because the loop below indexes the string by zone and must not run past its end.
  ASSERT_EQ(snap.zones.size(), 16u);
  for (int zone = 0; zone < core::kZoneCount; ++zone)
    EXPECT_EQ(snap.zones[zone], '0' + game.zoneOpen[zone]) << zone;
  EXPECT_FALSE(snap.bld.empty());  // the town and its fields
  EXPECT_EQ(snap.vil.size(), 4u);   // a new island starts with four villagers
  ASSERT_EQ(snap.bld.size(), game.buildings.size());
  // Only the start of each text is checked, since the rest varies from building to building. rfind
  // with position 0 can match nowhere but at the start, so a result of 0 means "begins with". The
  // " @" closes the key, so a longer kind name with the same beginning would not pass. Together
  // with the equal sizes above, this shows one entry for each building.
  for (const core::Building& building : game.buildings)
    EXPECT_EQ(snap.bld.at(building.id).rfind(std::string(core::kind(building.kind)->key) + " @", 0), 0u);
  ASSERT_EQ(snap.vil.size(), game.villagers.size());
  for (const core::Villager& villager : game.villagers)
    EXPECT_EQ(snap.vil.at(villager.id).rfind(villager.name + " ", 0), 0u);
  EXPECT_EQ(snap.order.size(), 6u);
  // The two fixed entries for festival and trader, plus one for each wish. This holds as long as
  // no two wishes share a villager, because the later one would replace the earlier.
  EXPECT_EQ(snap.wish.size(), 2u + game.wishes.size());
  // Nothing changed, nothing to say.
  EXPECT_TRUE(diff(game, snap, core::journalSnap(game)).empty());
}

TEST(JournalSnap, ChangedGameShowsInTheSnapshot) {
  core::Game game;
  // The values from here on differ from those of a fresh game, so a field the snapshot forgot to
  // copy would show up as its default.
  game.coins = 480;
  game.xp = 77;
  game.level = 4;
  game.warehouseLevel = 2;
  game.isleId = 3;
  // Only the number of pieces reaches the snapshot, so their contents can stay at the defaults.
  game.wardrobe.resize(2);
  game.strike = 1;
  // First and last zone, to catch a string that is one too short or shifted at either end.
  game.zoneOpen[0] = 1;
  game.zoneOpen[15] = 1;
  game.inventory[static_cast<int>(Item::fish)] = 9;
  core::addBuilding(game, Kind::cottage, 4, 5)->level = 2;  // houses give joy per level
  game.villagers.push_back(person(1, "Ada", core::Job::farmer));
  core::Gather job;
  job.villagerId = 1;
  game.gathers.push_back(job);
  core::Vessel boat;
  boat.id = 1;
  game.vessels.push_back(boat);
  // Set without logging anything: the snapshot must take the running counter, not the length of
  // the event log, which is empty here.
  game.eventCount = 41;

  const core::JournalSnap snap = core::journalSnap(game);
  EXPECT_EQ(snap.coins, 480);
  EXPECT_EQ(snap.xp, 77);
  EXPECT_EQ(snap.level, 4);
  EXPECT_EQ(snap.warehouseLevel, 2);
  EXPECT_EQ(snap.isle, 3);
  EXPECT_EQ(snap.wardrobe, 2);
  EXPECT_TRUE(snap.strike);
  EXPECT_EQ(snap.zones, "1000000000000001");
  EXPECT_EQ(snap.storage[static_cast<int>(Item::fish)], 9);
  EXPECT_EQ(snap.joy, 2);  // a cottage's joy of 1 times its level 2
  EXPECT_EQ(snap.eventCount, 41);
  EXPECT_EQ(snap.bld.at(1), "cottage @4,5 rot0 lvl2");
  EXPECT_EQ(snap.vil.at(1), "Ada farmer lvl1 home#0 work#0");
  EXPECT_EQ(snap.task.at(1), "nature:berry to-target");  // a new job record is a berry bush job
  EXPECT_EQ(snap.vessel.at(1), "rowboat docked isle0");
}

TEST(JournalSnap, LaterRecordOfTheSameKeyWins) {
  core::Game game;
  game.wishes.push_back({7, Item::wheat, 1, kNow + 3600, 20, 5});
  game.wishes.push_back({7, Item::bread, 2, kNow + 3600, 45, 9});
  const core::JournalSnap snap = core::journalSnap(game);
  // Two wishes of villager 7 make one entry: festival, trader and villager 7 give 3, not 4.
  EXPECT_EQ(snap.wish.size(), 3u);
  EXPECT_EQ(snap.wish.at(7), "bread x2 coins45");
}

TEST(JournalSnap, IsAPlainValue) {
  core::Game game;
  core::addBuilding(game, Kind::field, 1, 1);
  core::JournalSnap kept = core::journalSnap(game);
  core::JournalSnap copy = kept;
  core::JournalSnap moved = std::move(copy);
  game.buildings.clear();  // the snapshot holds no reference into the game
  EXPECT_EQ(moved.bld.at(1), "field @1,1 rot0 lvl1 empty");
  // Assigning over a used snapshot must replace its contents. Building 1 was in it before and may
  // not linger.
  kept = core::journalSnap(game);
  EXPECT_TRUE(kept.bld.empty());
}

// ---- Descriptions ----

TEST(JournalDescribe, Buildings) {
  // Each case alters a plain level 1 bakery at 3,4 and states the full text. Optional pieces
  // appear only when they have something to tell, and in a fixed order, which the "everything"
  // case pins down from worker to ready.
  struct Case {
    const char* name;
    std::function<void(core::Building&)> change;
    const char* text;
  } cases[] = {
      {"plain", [](core::Building&) {}, "bakery @3,4 rot0 lvl1"},
      {"rotated levelled", [](core::Building& b) { b.rot = 3; b.level = 2; }, "bakery @3,4 rot3 lvl2"},
      {"worker", [](core::Building& b) { b.worker = 5; }, "bakery @3,4 rot0 lvl1 worker#5"},
      {"site", [](core::Building& b) { b.buildEnd = kNow + 60; }, "bakery @3,4 rot0 lvl1 site"},
      {"burning and damaged",
       [](core::Building& b) { b.fireStart = kNow; b.damage = 2; b.fireGuard = 1; },
       "bakery @3,4 rot0 lvl1 BURNING damage2 fireguard1"},
      // Recipes 9 and 11 of the catalogue make bread and cake.
      {"auto on", [](core::Building& b) { b.autoRecipes = {9, 11}; b.autoOn = 1; },
       "bakery @3,4 rot0 lvl1 autoON:bread,cake"},
      {"auto off", [](core::Building& b) { b.autoRecipes = {9}; }, "bakery @3,4 rot0 lvl1 autooff:bread"},
      {"queue and ready",
       [](core::Building& b) {
         // Queue and ready goods are shown as counts, not by content. Three equal ready entries
         // give "ready3", because repeats are counted one by one.
         b.queue.resize(2);
         b.ready = {21, 21, 21};
       },
       "bakery @3,4 rot0 lvl1 queue2 ready3"},
      {"everything",
       [](core::Building& b) {
         // End and start times of 1 lie far before kNow, yet still give "site" and "BURNING". The
         // description is handed no clock, so it goes by a time being set, not by whether it has
         // passed.
         b.worker = 2; b.buildEnd = 1; b.fireStart = 1; b.damage = 1; b.fireGuard = 3;
         b.autoRecipes = {9}; b.autoOn = 1; b.queue.resize(1); b.ready = {21};
       },
       "bakery @3,4 rot0 lvl1 worker#2 site BURNING damage1 fireguard3 autoON:bread queue1 ready1"},
  };
  for (const Case& entry : cases) {
    // A new building for each case, so that no change leaks into the next one.
    core::Building building;
    building.id = 1;
    building.kind = Kind::bakery;
    building.x = 3;
    building.y = 4;
    entry.change(building);
    EXPECT_EQ(core::describeBuilding(building), entry.text) << entry.name;
  }
}

TEST(JournalDescribe, FieldsAndOrchards) {
  // The planted flag is looked at first, and without it the text is "empty". Only then are the two
  // times compared: watered means wateredAt is not earlier than plantedAt. With planting at kNow,
  // a watering at kNow - 1 belongs to the time before this crop and is not shown, while one at
  // kNow + 90 is.
  struct Case {
    Kind kind;
    uint8_t planted;
    Item crop;
    double plantedAt;
    double wateredAt;
    const char* text;
  } cases[] = {
      {Kind::field, 0, Item::wheat, 0, 0, "field @2,2 rot0 lvl1 empty"},
      // An empty field is never watered, whatever its watering time says.
      {Kind::field, 0, Item::wheat, kNow, kNow + 5, "field @2,2 rot0 lvl1 empty"},
      {Kind::field, 1, Item::corn, kNow, 0, "field @2,2 rot0 lvl1 planted:corn"},
      {Kind::field, 1, Item::corn, kNow, kNow - 1, "field @2,2 rot0 lvl1 planted:corn"},
      // Watered at the very moment of planting counts.
      {Kind::field, 1, Item::corn, kNow, kNow, "field @2,2 rot0 lvl1 planted:corn watered"},
      {Kind::orchard, 1, Item::apple, kNow, kNow + 90, "orchard @2,2 rot0 lvl1 planted:apple watered"},
      {Kind::orchard, 0, Item::apple, 0, 0, "orchard @2,2 rot0 lvl1 empty"},
      // Other kinds carry no crop piece even with the flags set.
      {Kind::bakery, 1, Item::corn, kNow, kNow, "bakery @2,2 rot0 lvl1"},
  };
  for (const Case& entry : cases) {
    // No id is set, since the description does not contain it. The journal line puts the id in
    // front of the text.
    core::Building building;
    building.kind = entry.kind;
    building.x = building.y = 2;
    building.planted = entry.planted;
    building.crop = entry.crop;
    building.plantedAt = entry.plantedAt;
    building.wateredAt = entry.wateredAt;
    EXPECT_EQ(core::describeBuilding(building), entry.text);
  }
}

TEST(JournalDescribe, Villagers) {
  // Each case alters a healthy adult baker who works by himself. "manual" comes before the
  // sickness piece, and a hospital id turns "sick-at-home" into "sick-in-hospital" followed by
  // that id.
  struct Case {
    std::function<void(core::Villager&)> change;
    const char* text;
  } cases[] = {
      {[](core::Villager&) {}, "Bo baker lvl1 home#0 work#0"},
      {[](core::Villager& v) { v.level = 3; v.home = 4; v.work = 9; }, "Bo baker lvl3 home#4 work#9"},
      // A child shows no job, whatever its job byte says.
      {[](core::Villager& v) { v.child = 1; }, "Bo child lvl1 home#0 work#0"},
      {[](core::Villager& v) { v.autoWork = 0; }, "Bo baker lvl1 home#0 work#0 manual"},
      {[](core::Villager& v) { v.autoWork = 2; }, "Bo baker lvl1 home#0 work#0 manual"},  // bit 0 only
      {[](core::Villager& v) { v.sickUntil = kNow + 600; }, "Bo baker lvl1 home#0 work#0 sick-at-home"},
      {[](core::Villager& v) { v.sickUntil = kNow + 600; v.hospital = 12; v.autoWork = 0; },
       "Bo baker lvl1 home#0 work#0 manual sick-in-hospital#12"},
      {[](core::Villager& v) { v.job = core::Job::none; }, "Bo none lvl1 home#0 work#0"},
  };
  for (const Case& entry : cases) {
    core::Villager villager = person(2, "Bo", core::Job::baker);
    entry.change(villager);
    EXPECT_EQ(core::describeVillager(villager), entry.text);
  }
}

TEST(JournalDescribe, Tasks) {
  // The first word is chosen by precedence: a hunt beats a field, and a field beats a nature job,
  // so hunt 1 with field 14 reads "hunt working". Nature jobs are named after the good they yield,
  // which is why a pine reads "wood". A phase outside the known values, such as 9, is written as
  // "sleeping".
  struct Case {
    std::function<void(core::Gather&)> change;
    const char* text;
  } cases[] = {
      {[](core::Gather& g) { g.natureKind = core::NatureKind::pine; g.targetX = 7; g.targetZ = 8; },
       "nature:wood to-target target 7,8"},
      {[](core::Gather& g) {
         g.natureKind = core::NatureKind::stone;
         g.phase = core::GatherPhase::ToStore;
         g.carryItem = Item::stone;
         g.carryCount = 3;
       },
       "nature:stone to-store carries 3 stone"},
      {[](core::Gather& g) { g.phase = static_cast<core::GatherPhase>(9); }, "nature:berry sleeping"},
      {[](core::Gather& g) { g.phase = core::GatherPhase::Working; g.stopping = 1; },
       "nature:berry working stopping"},
      {[](core::Gather& g) {
         // Sets the field extras together to fix their order: seed buying and harvesting stand
         // before the phase, watering after it. The crop is always named along with the field; the
         // next case sets none and reads "wheat".
         g.fieldId = 14;
         g.crop = Item::carrot;
         g.buyingSeed = 1;
         g.harvesting = 1;
         g.phase = core::GatherPhase::Waiting;
         g.watering = 3;
       },
       "field#14:carrot buying-seed harvesting waiting watering3"},
      {[](core::Gather& g) { g.fieldId = 14; g.phase = core::GatherPhase::ToHome; },
       "field#14:wheat to-home"},
      {[](core::Gather& g) { g.hunt = 1; g.fieldId = 14; g.phase = core::GatherPhase::Working; },
       "hunt working"},
      // A carrying errand from a workshop is delivering.
      {[](core::Gather& g) {
         // The stone case above has the same phase and also carries goods, but no carryJob, so it
         // lacks the word "delivering".
         g.carryJob = 6;
         g.phase = core::GatherPhase::ToStore;
         g.carryItem = Item::bread;
         g.carryCount = 2;
       },
       "nature:berry to-store carries 2 bread delivering"},
  };
  for (const Case& entry : cases) {
    core::Gather job;
    // Does not appear in the expected texts; the journal line names the villager in front of the
    // description.
    job.villagerId = 3;
    entry.change(job);
    EXPECT_EQ(core::describeTask(job), entry.text);
  }
}

TEST(JournalDescribe, Vessels) {
  // Each case alters a docked cutter. Whether a berth is shown depends on the sign of berthX
  // alone: 0.0 counts as a berth even with berthZ at -1, while -0.5 hides it although berthZ is 3.
  // Headings wrap at 4, so 5 is written as h1.
  struct Case {
    std::function<void(core::Vessel&)> change;
    const char* text;
  } cases[] = {
      {[](core::Vessel&) {}, "cutter docked isle0"},
      {[](core::Vessel& v) { v.state = core::VesselState::Fishing; v.fish = 4; },
       "cutter fishing isle0 catch4"},
      {[](core::Vessel& v) {
         v.state = core::VesselState::Sailing;
         v.home = 1;
         v.target = 2;
         // The voyage is written as a number, so this text depends on the value behind Settle.
         // Renumbering the voyages would change the journal.
         v.voyage = core::Voyage::Settle;
         v.aboard.resize(3);
         v.cargo.resize(2);
       },
       "cutter sailing isle1 to2 voyage3 people3 cargo2"},
      {[](core::Vessel& v) { v.state = static_cast<core::VesselState>(7); v.target = 4; },
       "cutter sailing isle0"},  // only a true sailing state tells its voyage
      {[](core::Vessel& v) { v.stowed = 1; v.crew = 8; }, "cutter docked isle0 STOWED crew#8"},
      {[](core::Vessel& v) { v.berthX = 12.25f; v.berthZ = 30.0f; v.berthHeading = 5; },
       "cutter docked isle0 berth 12.2,30.0 h1"},  // 12.25 rounds to even; heading 5 is h1
      {[](core::Vessel& v) { v.berthX = 0.0f; v.berthZ = -1.0f; v.berthHeading = 2; },
       "cutter docked isle0 berth 0.0,-1.0 h2"},
      {[](core::Vessel& v) { v.berthX = -0.5f; v.berthZ = 3.0f; }, "cutter docked isle0"},
  };
  for (const Case& entry : cases) {
    core::Vessel boat;
    boat.id = 1;
    boat.type = core::VesselType::Cutter;
    entry.change(boat);
    EXPECT_EQ(core::describeVessel(boat), entry.text);
  }
}

TEST(JournalDescribe, BerthPieceIsCutAt47Characters) {
  core::Vessel boat;
  boat.berthX = 1e30f;  // absurd, but the piece must stay bounded as before
  // Written out, 1e30 has 31 digits before the point. " berth " takes 7 characters, the first
  // coordinate with one decimal 33 and the comma 1, which makes 41. Only 6 digits of the second
  // coordinate fit before the cut, and the heading is lost.
  boat.berthZ = 1e30f;
  const std::string text = core::describeVessel(boat);
  const std::string start = "rowboat docked isle0";
  ASSERT_EQ(text.rfind(start, 0), 0u);
  // The limit applies to the berth piece alone, counted from its leading space, so the text before
  // it is subtracted.
  EXPECT_EQ(text.size() - start.size(), 47u);
  EXPECT_EQ(text.substr(start.size(), 8), " berth 1");
}

TEST(JournalDescribe, OrdersWishesFestivalAndTrader) {
  core::Order order;
  order.coins = 90;
  EXPECT_EQ(core::describeOrder(order), "empty");  // the reward of an empty slot is not shown
  order.lines = {{Item::wheat, 4}, {Item::bread, 1}};
  EXPECT_EQ(core::describeOrder(order), "4 wheat, 1 bread, 90 coins");

  // Only item, count and coins are shown. The villager id 5, the time and the last number stay out
  // of the text.
  EXPECT_EQ(core::describeWish({5, Item::fish, 3, kNow, 60, 2}), "fish x3 coins60");

  core::Game game;
  game.festPoints = 12;
  // The top bit is set on purpose: 2147483648 + 5 is 2147483653, whereas a signed 32-bit print
  // would give a negative number.
  game.festUnlocks = 0x80000005u;  // printed unsigned
  game.festDone = 3;
  game.festTasks = {{Item::apple, 6, 4, 10}, {Item::plank, 2, 2, 5}};
  EXPECT_EQ(core::describeFestival(game), "marks12 unlocked2147483653 done3 tasks applex6 plankx2");

  // Larger than 32 bits can hold; cut to 32 bits it would read 1591823239.
  game.traderVisit = 78901234567LL;  // 64-bit
  game.traderBuys = {{Item::honey, 5, 30}};
  core::TraderSell first;
  first.kind = 0;
  core::TraderSell second;
  second.kind = 2;
  // Offers are listed by their kind number, and a bought one gets "(sold)" appended instead of
  // vanishing from the list.
  second.bought = 1;
  game.traderSells = {first, second};
  EXPECT_EQ(core::describeTrader(game), "seen78901234567 buys honeyx5 sells 0 2(sold)");
}

// ---- Differences ----

TEST(JournalDiff, EqualSnapshotsSayNothing) {
  core::Game game;
  core::addBuilding(game, Kind::bakery, 3, 4);
  const core::JournalSnap snap = core::journalSnap(game);
  EXPECT_TRUE(diff(game, snap, snap).empty());
}

TEST(JournalDiff, CounterLines) {
  // Each case changes a copy of the baseline snapshot below and lists every line expected from
  // that. An empty list means the change has to stay silent.
  struct Case {
    const char* name;
    std::function<void(core::JournalSnap&)> change;
    Lines lines;
  } cases[] = {
      {"coins", [](core::JournalSnap& s) { s.coins = 150; }, {"coins 100 -> 150"}},
      {"level", [](core::JournalSnap& s) { s.level = 5; }, {"level 4 -> 5"}},
      {"warehouse", [](core::JournalSnap& s) { s.warehouseLevel = 3; }, {"warehouse level 2 -> 3"}},
      {"isle", [](core::JournalSnap& s) { s.isle = 1; }, {"isle 0 -> 1"}},
      {"wardrobe", [](core::JournalSnap& s) { s.wardrobe = 0; }, {"wardrobe 2 -> 0 pieces"}},
      {"strike begins", [](core::JournalSnap& s) { s.strike = true; }, {"strike begins"}},
      {"zones", [](core::JournalSnap& s) { s.zones[5] = '1'; },
       {"zones 1000000000000000 -> 1000010000000000"}},
      // Joy speaks only when it crosses a multiple of five.
      {"joy within a step", [](core::JournalSnap& s) { s.joy = 44; }, {}},
      {"joy crossing", [](core::JournalSnap& s) { s.joy = 45; }, {"joy 41 -> 45"}},
      {"joy falling", [](core::JournalSnap& s) { s.joy = 39; }, {"joy 41 -> 39"}},
      {"xp alone", [](core::JournalSnap& s) { s.xp = 999; }, {}},  // experience has no line
      {"order of lines",
       [](core::JournalSnap& s) {
         // The fields are set in the reverse of the expected line order, to show that the order
         // comes from the diff and not from the changes.
         s.joy = 50; s.zones[0] = '0'; s.strike = true; s.wardrobe = 3; s.isle = 2;
         s.warehouseLevel = 1; s.level = 9; s.coins = 0;
       },
       {"coins 100 -> 0", "level 4 -> 9", "warehouse level 2 -> 1", "isle 0 -> 2",
        "wardrobe 2 -> 3 pieces", "strike begins", "zones 1000000000000000 -> 0000000000000000",
        "joy 41 -> 50"}},
  };
  core::Game game;
  core::JournalSnap before = core::journalSnap(game);
  before.coins = 100;
  before.level = 4;
  before.warehouseLevel = 2;
  before.wardrobe = 2;
  // Joy is compared in steps of five by integer division. 41 is in step 8, and so is 44, which
  // stays silent. 45 is in step 9 and 39 in step 7, so both speak.
  before.joy = 41;
  before.zones = "1000000000000000";
  for (const Case& entry : cases) {
    core::JournalSnap after = before;
    entry.change(after);
    EXPECT_EQ(diff(game, before, after), entry.lines) << entry.name;
  }
  // The baseline has no strike, so the end of one needs its own "before" snapshot.
  core::JournalSnap striking = before;
  striking.strike = true;
  EXPECT_EQ(diff(game, striking, before), Lines{"strike ends"});
  // Truncating division: -4 and 4 share the step 0, -5 does not.
  core::JournalSnap low = before;
  // Rounding down instead of towards zero would put -4 in step -1, and the first comparison would
  // wrongly produce a line.
  low.joy = -4;
  core::JournalSnap high = before;
  high.joy = 4;
  EXPECT_TRUE(diff(game, low, high).empty());
  high.joy = -5;
  EXPECT_EQ(diff(game, low, high), Lines{"joy -4 -> -5"});
}

TEST(JournalDiff, StorageLineListsGoodsInCatalogueOrder) {
  core::Game game;
  core::JournalSnap before = core::journalSnap(game);
  // Each entry gives the change and then the new amount: from 10 to 7 is "wheat-3=7". Fish is set
  // first below but listed second, because goods follow their item index. All of them share one
  // line.
  before.storage[static_cast<int>(Item::wheat)] = 10;
  core::JournalSnap after = before;
  after.storage[static_cast<int>(Item::fish)] = 4;
  after.storage[static_cast<int>(Item::wheat)] = 7;
  EXPECT_EQ(diff(game, before, after), Lines{"storage: wheat-3=7 fish+4=4"});
}

TEST(JournalDiff, MapLines) {
  core::Game game;
  // Task lines name their villager, so Cora has to exist in the game. Id 8 is in no record, which
  // gives the nameless "task #8".
  game.villagers.push_back(person(3, "Cora", core::Job::forager));
  // Map lines come in three forms: "+" for a new key, "-" for a missing one, and old and new text
  // joined by an arrow when the key stays but the text differs. This arrow has two spaces on each
  // side, unlike the one in counter lines.
  struct Case {
    const char* name;
    std::function<void(core::JournalSnap&)> change;
    Lines lines;
  } cases[] = {
      {"building added", [](core::JournalSnap& s) { s.bld[12] = "bakery @3,4 rot0 lvl1"; },
       {"+bld #12: bakery @3,4 rot0 lvl1"}},
      {"building levelled", [](core::JournalSnap& s) { s.bld[2] = "cottage @1,1 rot0 lvl2"; },
       {"bld #2: cottage @1,1 rot0 lvl1  ->  cottage @1,1 rot0 lvl2"}},
      {"building removed", [](core::JournalSnap& s) { s.bld.erase(2); },
       {"-bld #2: cottage @1,1 rot0 lvl1"}},
      {"villager job change", [](core::JournalSnap& s) { s.vil[3] = "Cora feller lvl1 home#2 work#0"; },
       {"vil #3: Cora forager lvl1 home#2 work#0  ->  Cora feller lvl1 home#2 work#0"}},
      {"villager removed", [](core::JournalSnap& s) { s.vil.erase(3); },
       {"-vil #3: Cora forager lvl1 home#2 work#0"}},
      {"task of a known villager", [](core::JournalSnap& s) { s.task[3] = "nature:berry working"; },
       {"task Cora#3: nature:berry to-target  ->  nature:berry working"}},
      {"task of a gone villager", [](core::JournalSnap& s) { s.task[8] = "hunt to-target"; },
       {"+task #8: hunt to-target"}},
      {"task ended", [](core::JournalSnap& s) { s.task.erase(3); },
       {"-task Cora#3: nature:berry to-target"}},
      {"boat launched", [](core::JournalSnap& s) { s.vessel[1] = "rowboat docked isle0"; },
       {"+vessel #1: rowboat docked isle0"}},
      {"order filled", [](core::JournalSnap& s) { s.order[4] = "2 fish, 30 coins"; },
       {"order slot4: empty  ->  2 fish, 30 coins"}},
      {"wish made", [](core::JournalSnap& s) { s.wish[3] = "fish x1 coins20"; },
       {"+wish vil#3: fish x1 coins20"}},
      {"festival and trader",
       [](core::JournalSnap& s) {
         // The festival is set first, yet the trader's line comes out first, because -2 sorts
         // before -1.
         s.wish[-1] = "marks5 unlocked0 done1 tasks";
         s.wish[-2] = "seen7 buys sells";
       },
       {"wish vil#-2: seen-1 buys sells  ->  seen7 buys sells",
        "wish vil#-1: marks0 unlocked0 done0 tasks  ->  marks5 unlocked0 done1 tasks"}},
      // Within a map: changes and additions by ascending key, then removals;
      // the maps in the order buildings, villagers, tasks, boats, orders, wishes.
      {"order of lines",
       [](core::JournalSnap& s) {
         // Again set in reverse of the expected order. Building 5 is listed before the removal of
         // building 2, although 2 is the smaller key, because removals wait until the additions of
         // their map are done.
         s.wish[3] = "fish x1 coins20";
         s.order[0] = "1 wheat, 5 coins";
         s.task.erase(3);
         s.vil[1] = "Ann none lvl1 home#0 work#0";
         s.bld.erase(2);
         s.bld[5] = "field @0,0 rot0 lvl1 empty";
         s.bld[1] = "well @9,9 rot0 lvl1";
       },
       {"+bld #1: well @9,9 rot0 lvl1", "+bld #5: field @0,0 rot0 lvl1 empty",
        "-bld #2: cottage @1,1 rot0 lvl1", "+vil #1: Ann none lvl1 home#0 work#0",
        "-task Cora#3: nature:berry to-target", "order slot0: empty  ->  1 wheat, 5 coins",
        "+wish vil#3: fish x1 coins20"}},
  };
  // Orders and wishes keep what the snapshot gave them, so slot 4 and the keys -1 and -2 already
  // exist and show as changes. The three maps below are filled by hand: the diff only compares
  // texts and needs no matching buildings in the game.
  core::JournalSnap before = core::journalSnap(game);
  before.bld = {{2, "cottage @1,1 rot0 lvl1"}};
  before.vil = {{3, "Cora forager lvl1 home#2 work#0"}};
  before.task = {{3, "nature:berry to-target"}};
  for (const Case& entry : cases) {
    core::JournalSnap after = before;
    entry.change(after);
    EXPECT_EQ(diff(game, before, after), entry.lines) << entry.name;
  }
}

TEST(JournalDiff, CoinsComeBeforeTheNewBuilding) {
  core::Game game;
  game.coins = 100;
  const core::JournalSnap before = core::journalSnap(game);
  game.coins = 150;
  // addBuilding takes the new id from this counter, hence the #12 in the expected line.
  game.nextBuildingId = 12;
  core::addBuilding(game, Kind::bakery, 3, 4);
  EXPECT_EQ(diff(game, before, core::journalSnap(game)),
            (Lines{"coins 100 -> 150", "+bld #12: bakery @3,4 rot0 lvl1"}));
}

TEST(JournalDiff, NewEventsOldestFirst) {
  core::Game game;
  game.lastTick = kNow;
  // Logged before the first snapshot and therefore already counted in it, so it must not show up
  // among the new events.
  core::logEvent(game, "ev.old", "");
  const core::JournalSnap before = core::journalSnap(game);
  core::logEvent(game, "ev.built", core::kindField(Kind::bakery));
  core::logEvent(game, "ev.quiet", "");
  // The literals are split on purpose: a hex escape takes in all hex digits that follow, so \x1D
  // directly before "cottage" would swallow the c. In the journal \x1D becomes "/", \x1E becomes
  // ";" and the arguments are joined by "|". Empty parts are kept, as in "Bo//".
  core::logEvent(game, "ev.meal_who",
                 core::joinArgs({"P:Ada\x1D" "cottage\x1D" "bread\x1E" "Bo\x1D\x1D", "i:bread"}));
  EXPECT_EQ(diff(game, before, core::journalSnap(game)),
            (Lines{"event ev.built k:bakery", "event ev.quiet",
                   "event ev.meal_who P:Ada/cottage/bread;Bo//|i:bread"}));
}

TEST(JournalDiff, EventsAfterATrimmedLogOrAReplacedGame) {
  core::Game game;
  const core::JournalSnap before = core::journalSnap(game);
  // Five logged, but the log kept only the last two.
  game.events = {{kNow, "ev.four", ""}, {kNow, "ev.five", "t:x"}};
  // The counters differ by 5 but the log holds 2 entries. The diff has to stop at what is there
  // instead of reaching back before the start of the log.
  game.eventCount = 5;
  const core::JournalSnap after = core::journalSnap(game);
  EXPECT_EQ(diff(game, before, after), (Lines{"event ev.four", "event ev.five t:x"}));
  // A loaded game starts counting anew: nothing is new to the journal.
  game.eventCount = 1;
  // The count falls from 5 to 1, a difference of -4. The two entries still in the log must not be
  // reported again.
  EXPECT_TRUE(diff(game, after, core::journalSnap(game)).empty());
}

// ---- Dump ----

TEST(JournalDump, SmallFixture) {
  core::Game game;
  game.level = 3;
  game.xp = 120;
  game.coins = 640;
  game.isleId = 0;
  game.lastTick = kNow;
  game.nextArrival = kNow + 179.6;  // rounds to 180
  core::addBuilding(game, Kind::cottage, 10, 12);
  // The cottage got id 1, so this field is building 2, which the task below refers to. The head
  // line then shows 3 as the next building id.
  core::Building* field = core::addBuilding(game, Kind::field, 14, 12);
  field->planted = 1;
  field->crop = Item::carrot;
  game.villagers.push_back(person(1, "Ada", core::Job::farmer));
  game.villagers.back().home = 1;
  // Pushing a villager straight into the list does not move the id counter, so it is set by hand.
  game.nextVillagerId = 2;
  core::Gather job;
  job.villagerId = 1;
  job.fieldId = 2;
  job.crop = Item::carrot;
  game.gathers.push_back(job);
  // Its task must still be dumped, just without a name: "task #9".
  core::Gather orphan;  // its villager has left
  orphan.villagerId = 9;
  game.gathers.push_back(orphan);
  game.inventory[static_cast<int>(Item::wheat)] = 6;
  game.inventory[static_cast<int>(Item::bread)] = 12;
  // Locking does not hide the stock: bread appears both in the storage line and in the locked
  // line.
  game.locked[static_cast<int>(Item::bread)] = 1;
  game.orders[1].lines = {{Item::wheat, 3}};
  game.orders[1].coins = 25;
  game.wishes.push_back({1, Item::bread, 1, kNow + 3600, 15, 3});

  Lines lines;
  core::journalDump(game, &lines);
  // Wishes stand before orders here, while a diff lists orders first. There are no boat lines
  // because the game has no vessels. The three leading spaces set the records apart from the head
  // and end lines.
  EXPECT_EQ(lines, (Lines{
      "== state: level 3 xp 120 coins 640 isle 0 buildings 2 villagers 1 next-id bld3 vil2 arrival-in 180s",
      "   storage: wheat=6 bread=12",
      "   locked: bread",
      "   bld #1: cottage @10,12 rot0 lvl1",
      "   bld #2: field @14,12 rot0 lvl1 planted:carrot",
      "   vil #1: Ada farmer lvl1 home#1 work#0",
      "   task Ada#1: field#2:carrot to-target",
      "   task #9: nature:berry to-target",
      "   wish vil#-2: seen-1 buys sells",
      "   wish vil#-1: marks0 unlocked0 done0 tasks",
      "   wish vil#1: bread x1 coins15",
      "   order slot0: empty",
      "   order slot1: 3 wheat, 25 coins",
      "   order slot2: empty",
      "   order slot3: empty",
      "   order slot4: empty",
      "   order slot5: empty",
      "== end state",
  }));
}

TEST(JournalDump, EmptyStorageAndOverdueArrival) {
  core::Game game;
  game.lastTick = kNow;
  game.nextArrival = kNow - 30.4;  // the newcomer is late: a negative wait
  Lines lines;
  core::journalDump(game, &lines);
  // Stops the test before the lines are read by index, should the dump come out too short.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "== state: level 1 xp 0 coins 0 isle 0 buildings 0 villagers 0 next-id bld1 vil1 arrival-in -30s");
  EXPECT_EQ(lines[1], "   storage:");  // written even when every count is 0
  EXPECT_EQ(lines[2], "   wish vil#-2: seen-1 buys sells");  // no locked line
  EXPECT_EQ(lines.back(), "== end state");
  EXPECT_EQ(lines.size(), 11u);  // head, storage, two wishes, six slots, end
}

// ---- One line per line ----

TEST(JournalEscape, OrdinaryTextIsUnchanged) {
  // Covers multi-byte letters as well as "|", ";" and "/", which event lines use as separators.
  // Escaping leaves those alone, so it does not tell a separator from the same character typed in
  // a name.
  for (const char* text : {"", "Ada farmer lvl1", "Zoë Ørsted – 北", "a|b;c/d 100%"})
    EXPECT_EQ(core::journalEscape(text), text);
}

TEST(JournalEscape, LineBreaksAndControlsAreWrittenVisibly) {
  struct Case {
    std::string text;
    const char* escaped;
  } cases[] = {
      {"a\nb", "a\\nb"},
      {"a\r\nb", "a\\r\\nb"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x0B\x0C\x1B\x7F", "\\x0B\\x0C\\x1B\\x7F"},
      {"next\xC2\x85line", "next\\u0085line"},
      {"ls\xE2\x80\xA8ps\xE2\x80\xA9", "ls\\u2028ps\\u2029"},
      {"\xE2\x80\xA6 ellipsis stays", "\xE2\x80\xA6 ellipsis stays"},  // U+2026 is no break
      {"cut\xE2\x80", "cut\xE2\x80"},  // a truncated sequence passes as it is
      // The backslash itself: an escaped break and a name holding "\n" differ.
      {"C:\\path\\x41", "C:\\\\path\\\\x41"},
      {"Eve\\ncoins", "Eve\\\\ncoins"},
      // Direction overrides and isolates, U+202A..U+202E and U+2066..U+2069.
      {"a\xE2\x80\xAA" "b\xE2\x80\xAE" "c", "a\\u202Ab\\u202Ec"},
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
      {"\xE2\x80\xAF\xE2\x81\xA5", "\xE2\x80\xAF\xE2\x81\xA5"},  // the neighbours pass
  };
  for (const Case& entry : cases) EXPECT_EQ(core::journalEscape(entry.text), entry.escaped);
}

TEST(JournalEscape, NamesAndEventArgumentsCannotSplitALine) {
  core::Game game;
  const core::JournalSnap before = core::journalSnap(game);
  // A name that would forge a coins line if it reached the file raw.
  game.villagers.push_back(person(4, "Eve\ncoins 0 -> 99999", core::Job::none));
  // Gives the same villager a task, because the name then also reaches the journal through the
  // front of a task line, apart from the villager's own description.
  core::Gather job;
  job.villagerId = 4;
  game.gathers.push_back(job);
  core::logEvent(game, "ev.note", core::joinArgs({"t:a\nb", "plain\r"}));
  EXPECT_EQ(diff(game, before, core::journalSnap(game)),
            (Lines{"+vil #4: Eve\\ncoins 0 -> 99999 none lvl1 home#0 work#0",
                   "+task Eve\\ncoins 0 -> 99999#4: nature:berry to-target",
                   "event ev.note t:a\\nb|plain\\r"}));
  // The dump builds its lines separately from the diff, so the same names are checked there too.
  Lines dump;
  core::journalDump(game, &dump);
  for (const std::string& line : dump) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  ASSERT_GE(dump.size(), 4u);
  EXPECT_EQ(dump[2], "   vil #4: Eve\\ncoins 0 -> 99999 none lvl1 home#0 work#0");
  EXPECT_EQ(dump[3], "   task Eve\\ncoins 0 -> 99999#4: nature:berry to-target");
}

}  // namespace
