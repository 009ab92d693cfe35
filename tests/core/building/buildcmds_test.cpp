/*
 * Checks the commands that place, staff, move, sell and clear things on an island, together with
 * the small price, time and unlock queries they rest on. Tests that need an island start from
 * grassIsland, put buildings, people, goods and nature down directly, run a command and compare
 * its result code and the changed state with literal numbers. For most refusals a fingerprint
 * taken after the setup must be the same after the call, so a command that changes something
 * before it refuses is caught. Coins, bookings, events and experience are checked apart from each
 * other, because a command may touch one without the others.
 */
#include "core/building/buildcmds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "core/island/queries.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using buildtest::addNature;
using buildtest::addPerson;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::grassIsland;
using buildtest::kNow;
using buildtest::stock;
using core::Item;
using core::Job;
using core::Kind;
using core::Result;

// Reads what was booked under the category, not what left the purse: a fee taken from the coins
// without a booking does not show here. The sum is taken at kNow, the same moment the tests hand
// to place.
int spent(const core::Game& game, core::EcoCat category) {
  return static_cast<int>(core::ecoSum(game, kNow, 1).spending[static_cast<int>(category)]);
}

// Bypasses core::place, so a building can stand without its price or goods: MoveBuilding puts up a
// cowbarn with no planks in stock, which place refuses. The result is dereferenced unchecked. Keep
// the id rather than the reference once other buildings are added or removed, as the tests below
// do.
core::Building& addAt(core::Game& game, Kind kind, int x, int y) { return *core::addBuilding(game, kind, x, y); }

// ---- Queries ----

TEST(BuildSeconds, ByGroupAndPrice) {
  struct Case {
    Kind kind;
    double seconds;
  };
  // Animals, workshops and services: price x 0.6 + 90 within 120 .. 1200;
  // houses by size; everything else stands at once.
  const Case cases[] = {
      {Kind::chickencoop, 162},  {Kind::lumberjack, 150}, {Kind::beehive, 450},  {Kind::well, 162},
      {Kind::hospital, 1200},    {Kind::weaver, 930},     {Kind::cottage, 180},  {Kind::townhouse, 480},
      {Kind::villa, 1200},       {Kind::field, 0},        {Kind::orchard, 0},    {Kind::warehouse, 0},
      {Kind::lighthouse, 0},     {Kind::path, 0},         {Kind::bench, 0},
  };
  // Read backwards, 162 s is a price of 120 (120 x 0.6 + 90) and 930 s a price of 1400; the
  // hospital sits on the upper limit. The kind is printed as a number to name the failing row.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(core::buildSeconds(c.kind), c.seconds) << int(c.kind);
  // A number that is no kind gives 0, the same answer as a kind that stands at once, so 0 does not
  // prove that the kind exists.
  EXPECT_EQ(core::buildSeconds(static_cast<Kind>(200)), 0);
}

TEST(CostList, GoodsOnly) {
  core::Cost both{100, Item::plank, 3, Item::brick, 2};
  // The coins are left out; this is the same "L:" text that place puts into its event as the last
  // argument.
  EXPECT_EQ(core::costList(both), "L:plank=3,brick=2");
  EXPECT_EQ(core::costList(core::Cost{150}), "L:");
  // A good with count 0 is skipped along with its comma, so the list does not start with
  // ",brick=2".
  EXPECT_EQ(core::costList(core::Cost{5, Item::wheat, 0, Item::brick, 2}), "L:brick=2");
}

TEST(FestKinds, ShopBitsUnlockTheirKinds) {
  core::Game game = grassIsland();
  EXPECT_TRUE(core::isFestKind(Kind::pavilion));
  EXPECT_TRUE(core::isFestKind(Kind::lanternarch));
  EXPECT_TRUE(core::isFestKind(Kind::statue));
  EXPECT_FALSE(core::isFestKind(Kind::lighthouse));
  EXPECT_FALSE(core::festUnlocked(game, Kind::lanternarch));
  // A kind that is not sold at the festival counts as unlocked with no bit set, so the question
  // may be asked of ordinary kinds too.
  EXPECT_TRUE(core::festUnlocked(game, Kind::bench));
  // Offer 0 is the lantern arch, offer 1 the pavilion, offer 2 the statue.
  game.festUnlocks = 1u << 1;
  EXPECT_TRUE(core::festUnlocked(game, Kind::pavilion));
  EXPECT_FALSE(core::festUnlocked(game, Kind::lanternarch));
  EXPECT_FALSE(core::festUnlocked(game, Kind::statue));
  // Bits 0 and 2 together: the bits are independent, and the arch and the statue open without the
  // pavilion's bit 1.
  game.festUnlocks = 0b101;
  EXPECT_TRUE(core::festUnlocked(game, Kind::lanternarch));
  EXPECT_TRUE(core::festUnlocked(game, Kind::statue));
}

// ---- Place: refusals ----

struct RefusalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything; whatever a
  // row needs has to be reached through the game.
  void (*prepare)(core::Game&);
  Kind kind;
  int x, y;
  Result expected;
};

// The island starts at level 50 with 100000 coins and no goods, and each row spoils it for one
// refusal. Some rows break two rules and so fix the order of the checks: the cowbarn at level 4
// also lacks planks but must answer need_level, and the second swap shop also overlaps the first
// but must answer max_reached.
const RefusalCase kRefusals[] = {
    {"below the unlock level", [](core::Game& g) { g.level = 4; }, Kind::cowbarn, 5, 5, Result::need_level},
    {"festival kind not bought", [](core::Game&) {}, Kind::pavilion, 5, 5, Result::locked},
    {"one swap shop already stands, even burnt",
     [](core::Game& g) { addAt(g, Kind::swapshop, 30, 30).damage = 3; }, Kind::swapshop, 31, 31,
     Result::max_reached},
    {"on water", [](core::Game& g) { g.ground[5 * 48 + 5] = 0; }, Kind::bench, 5, 5, Result::blocked},
    {"in a closed zone", [](core::Game& g) { g.zoneOpen[0] = 0; }, Kind::bench, 5, 5, Result::locked},
    {"over another building", [](core::Game& g) { addAt(g, Kind::cottage, 4, 4); }, Kind::bench, 5, 5,
     Result::blocked},
    {"coast kind inland", [](core::Game&) {}, Kind::fishinghut, 20, 20, Result::need_coast},
    {"short of coins", [](core::Game& g) { g.coins = 39; }, Kind::bench, 5, 5, Result::no_coins},
    {"the sixth field costs 35", [](core::Game& g) {
       // A field costs 10 plus 5 for each one standing, so five of them make the next cost 10 + 5
       // x 5 = 35, and 34 coins are one short. They stand far from cell 5, 5, so the place itself
       // is free.
       for (int i = 0; i < 5; ++i) addAt(g, Kind::field, 30 + 2 * i, 40);
       g.coins = 34;
     }, Kind::field, 5, 5, Result::no_coins},
    {"no planks", [](core::Game&) {}, Kind::cowbarn, 5, 5, Result::no_material},
    {"second good short", [](core::Game& g) { give(g, Item::plank, 4); give(g, Item::brick, 1); },
     Kind::sheeppen, 5, 5, Result::no_material},
    {"planks locked", [](core::Game& g) { give(g, Item::plank, 2); g.locked[int(Item::plank)] = 1; },
     Kind::cowbarn, 5, 5, Result::item_locked},
    {"bricks locked", [](core::Game& g) {
       // The lock sits on the second good of the cost here and on the first in the row before, so
       // a check that looked at the first good alone would fail.
       give(g, Item::plank, 4); give(g, Item::brick, 2); g.locked[int(Item::brick)] = 1;
     }, Kind::sheeppen, 5, 5, Result::item_locked},
    {"path remover on grass", [](core::Game&) {}, Kind::unpath, 5, 5, Result::blocked},
    {"unknown kind", [](core::Game&) {}, static_cast<Kind>(77), 5, 5, Result::invalid},
};

TEST(Place, RefusalsLeaveTheGameAsItWas) {
  for (const RefusalCase& c : kRefusals) {
    // A fresh island for each row, so that one row's setup cannot cause the refusal of the next.
    core::Game game = grassIsland();
    c.prepare(game);
    // Taken after prepare, since the setup itself changes the game; only what place does may
    // count.
    const std::string before = fingerprint(game);
    // No building has the id -7, so finding it unchanged shows that a refused call does not write
    // to the caller's id, not even a 0.
    int id = -7;
    EXPECT_EQ(core::place(game, c.kind, c.x, c.y, kNow, &id, 0), c.expected) << c.name;
    EXPECT_EQ(fingerprint(game), before) << c.name;
    EXPECT_EQ(id, -7) << c.name;
  }
}

TEST(Place, MaxCountComesBeforeThePlacementCheck) {
  core::Game game = grassIsland();
  addAt(game, Kind::swapshop, 30, 30);
  game.ground[0] = 0;  // water: would be blocked
  // Both refusals apply to this call, the second swap shop and the water under it; the count must
  // win, so the player is not sent looking for a better spot in vain.
  EXPECT_EQ(core::place(game, Kind::swapshop, 0, 0, kNow, nullptr, 0), Result::max_reached);
}

// ---- Place: success ----

TEST(Place, PaysBooksLogsAndStartsConstruction) {
  core::Game game = grassIsland();
  // Without nights the end of construction is the start plus the build time; otherwise a night
  // could fall into the 330 s.
  game.dayNight = 0;
  give(game, Item::plank, 5);
  const int coins = game.coins;
  int id = 0;
  ASSERT_EQ(core::place(game, Kind::cowbarn, 10, 10, kNow, &id, 5), Result::ok);
  const core::Building* barn = game.building(id);
  ASSERT_NE(barn, nullptr);
  EXPECT_EQ(barn->kind, Kind::cowbarn);
  EXPECT_EQ(barn->rot, 1);  // 5 & 3
  EXPECT_EQ(barn->level, 1);
  EXPECT_EQ(game.coins, coins - 400);
  // The barn takes 2 of the 5 planks.
  EXPECT_EQ(stock(game, Item::plank), 3);
  EXPECT_EQ(spent(game, core::EcoCat::Building), 400);
  ASSERT_FALSE(game.events.empty());
  EXPECT_EQ(game.events.back().key, "ev.pay_build");
  // The arguments are kind, coins and goods, split by the byte 0x1F. The literal is broken after
  // \x1F because a hex escape takes in all hex digits that follow: "\x1F400" would be read as one
  // oversized character. Before the L no break is needed, as L is not a hex digit.
  EXPECT_EQ(game.events.back().args, "k:cowbarn\x1F" "400\x1FL:plank=2");
  EXPECT_EQ(game.xp, 10);  // 400 / 40
  EXPECT_EQ(game.stats[int(core::Stat::Built)], 1);
  EXPECT_DOUBLE_EQ(barn->buildStart, kNow);
  EXPECT_DOUBLE_EQ(barn->buildEnd, kNow + 330);  // 400 x 0.6 + 90
}

TEST(Place, CoinsOnlyBuildLogsNothingAndGivesAtLeastOneXp) {
  core::Game game = grassIsland();
  int id = 0;
  ASSERT_EQ(core::place(game, Kind::bench, 3, 3, kNow, &id, 0), Result::ok);
  // The event belongs to builds that use up goods, such as the barn with its planks; a build paid
  // in coins alone leaves the log empty.
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(game.xp, 1);  // 40 / 40
  EXPECT_EQ(game.building(id)->buildEnd, 0);  // decorations stand at once
  ASSERT_EQ(core::place(game, Kind::tree, 5, 3, kNow, nullptr, 0), Result::ok);
  // The tree's 15 / 40 is 0 in whole numbers and is raised to 1, which makes 2 with the bench's
  // point. The call also shows that the id pointer may be null on success.
  EXPECT_EQ(game.xp, 2);  // max(1, 15 / 40)
}

TEST(Place, FieldsGetDearerAndOrchardsGrowApples) {
  core::Game game = grassIsland();
  // Entry i is the price with i fields already standing, 10 + 5 x i, so the first costs 10 and the
  // sixth 35.
  const int prices[] = {10, 15, 20, 25, 30, 35};
  for (int i = 0; i < 6; ++i) {
    const int coins = game.coins;
    ASSERT_EQ(core::place(game, Kind::field, 2 * i, 0, kNow, nullptr, 0), Result::ok);
    EXPECT_EQ(coins - game.coins, prices[i]) << "field " << i + 1;
  }
  int id = 0;
  ASSERT_EQ(core::place(game, Kind::orchard, 20, 20, kNow, &id, 0), Result::ok);
  // An orchard has its crop from the moment it is placed, with no planting step in between.
  EXPECT_EQ(game.building(id)->crop, Item::apple);
}

TEST(Place, PathKindsSetTheGround) {
  core::Game game = grassIsland();
  give(game, Item::stone, 10);
  int id = -7;
  // The ground is stored row by row, 48 cells to a row: cell 4, 6 is entry 6 x 48 + 4 = 292.
  const auto groundAt = [&game](int x, int y) { return int(game.ground[y * 48 + x]); };
  ASSERT_EQ(core::place(game, Kind::path, 4, 6, kNow, &id, 0), Result::ok);
  EXPECT_EQ(groundAt(4, 6), 3);
  // A path is only a ground value and not a building, so there is no id to hand out and the
  // caller's variable stays as it was.
  EXPECT_EQ(id, -7);
  EXPECT_TRUE(game.buildings.empty());
  EXPECT_EQ(game.stats[int(core::Stat::Built)], 1);
  // The minimum of one experience point for a build does not reach the path kinds, although they
  // do count as built.
  EXPECT_EQ(game.xp, 0);
  ASSERT_EQ(core::place(game, Kind::road, 4, 6, kNow, &id, 0), Result::ok);  // a road over a path
  EXPECT_EQ(groundAt(4, 6), 4);
  EXPECT_EQ(game.events.back().args, "k:road\x1F" "12\x1FL:stone=1");
  ASSERT_EQ(core::place(game, Kind::tarroad, 4, 6, kNow, &id, 0), Result::ok);  // tarmac over a road
  EXPECT_EQ(groundAt(4, 6), 5);
  EXPECT_EQ(game.stats[int(core::Stat::Built)], 3);
  ASSERT_EQ(core::place(game, Kind::unpath, 4, 6, kNow, &id, 0), Result::ok);
  // The remover does not peel off one layer: after path, road and tarmac the cell becomes 2, not
  // the road's 4.
  EXPECT_EQ(groundAt(4, 6), 2);
  EXPECT_EQ(game.stats[int(core::Stat::Built)], 3);  // removing a path is not building
  EXPECT_EQ(id, -7);
}

TEST(Place, ConstructionPausesAtNight) {
  // The offsets are kept outside the game, so a new island does not clear them; any left over from
  // another test would move nightfall and with it the sums below.
  core::resetCalendarOffsets();
  // 100 s before nightfall: 100 s of work, the 120 s night, then 80 s more.
  const double now = kNow - core::dayTime(kNow) + 1700;
  core::Game game = grassIsland();
  int id = 0;
  ASSERT_EQ(core::place(game, Kind::cottage, 2, 2, now, &id, 0), Result::ok);
  // Subtracting the day time gives the start of the day, so now is second 1700 and night falls at
  // 1800. The cottage's 180 s become 100 + 120 + 80 = 300, and the pause is already worked into
  // buildEnd when the building is placed.
  EXPECT_DOUBLE_EQ(game.building(id)->buildEnd, now + 300);
  game.dayNight = 0;
  ASSERT_EQ(core::place(game, Kind::cottage, 6, 2, now, &id, 0), Result::ok);
  EXPECT_DOUBLE_EQ(game.building(id)->buildEnd, now + 180);
}

TEST(Place, StaffsTheNewWorkplace) {
  core::Game game = grassIsland();
  // The order matters: the child and the busy miller come before the free one, so a search that
  // took the first villager with the right job would pick the wrong person.
  const int child = addPerson(game, Job::miller, 0, true).id;
  const int busy = addPerson(game, Job::miller).id;
  const int free = addPerson(game, Job::miller).id;
  // No building here has the id 999; a work value other than 0 is enough to count as employed.
  game.villager(busy)->work = 999;
  int id = 0;
  ASSERT_EQ(core::place(game, Kind::feedmill, 8, 8, kNow, &id, 0), Result::ok);
  EXPECT_EQ(game.building(id)->worker, free);
  // The link is kept on both sides, the building's worker and the villager's work, and the two
  // must agree.
  EXPECT_EQ(game.villager(free)->work, id);
  EXPECT_EQ(game.villager(child)->work, 0);
}

TEST(AutoAssign, SkipsHarbourAndJoblessKinds) {
  core::Game game = grassIsland();
  const int harbour = addAt(game, Kind::harbor, 0, 0).id;
  const int house = addAt(game, Kind::cottage, 5, 5).id;
  const int coop = addAt(game, Kind::chickencoop, 10, 10).id;
  // These two are bait: a harbour worker for the harbour, and a jobless villager whose Job::none
  // would equal the cottage's missing job if the jobs were merely compared.
  addPerson(game, Job::harbor);
  addPerson(game, Job::none);
  const int herder = addPerson(game, Job::herder).id;
  core::autoAssign(game);
  EXPECT_EQ(game.building(harbour)->worker, 0);
  EXPECT_EQ(game.building(house)->worker, 0);
  EXPECT_EQ(game.building(coop)->worker, herder);
}

// ---- Move ----

TEST(MoveBuilding, OntoItsOwnCellsAndRotations) {
  core::Game game = grassIsland();
  core::Building& barn = addAt(game, Kind::cowbarn, 10, 10);
  barn.rot = 1;
  const int id = barn.id;
  // The new footprint overlaps the old one, so the check for free ground must leave out the
  // building being moved.
  ASSERT_EQ(core::moveBuilding(game, id, 11, 10, -1), Result::ok);
  EXPECT_EQ(game.building(id)->x, 11);
  EXPECT_EQ(game.building(id)->rot, 1);  // negative keeps
  // The rotation is kept within 0..3 by its two lowest bits: 6 & 3 = 2.
  ASSERT_EQ(core::moveBuilding(game, id, 11, 11, 6), Result::ok);
  EXPECT_EQ(game.building(id)->rot, 2);
}

TEST(MoveBuilding, Refusals) {
  core::Game game = grassIsland();
  const int harbour = addAt(game, Kind::harbor, 0, 0).id;
  const int bench = addAt(game, Kind::bench, 20, 20).id;
  addAt(game, Kind::cottage, 30, 30);
  game.ground[25 * 48 + 25] = 0;
  const std::string before = fingerprint(game);
  // The harbour exists and the target is free, yet it answers like an unknown id: it cannot be
  // moved at all.
  EXPECT_EQ(core::moveBuilding(game, harbour, 5, 5, 0), Result::invalid);
  EXPECT_EQ(core::moveBuilding(game, 999, 5, 5, 0), Result::invalid);
  EXPECT_EQ(core::moveBuilding(game, bench, 25, 25, 0), Result::blocked);
  EXPECT_EQ(core::moveBuilding(game, bench, 31, 31, 0), Result::blocked);
  // Columns run from 0 to 47, so 48 is the first one outside the grid.
  EXPECT_EQ(core::moveBuilding(game, bench, 48, 3, 0), Result::blocked);
  EXPECT_EQ(fingerprint(game), before);
}

// ---- Sell ----

TEST(Sell, RefundsHalfFreesTheWorkerAndRestaffs) {
  core::Game game = grassIsland();
  const int first = addAt(game, Kind::feedmill, 10, 10).id;
  const int second = addAt(game, Kind::feedmill, 14, 10).id;
  const int miller = addPerson(game, Job::miller).id;
  // There is one miller for two mills, and the mill added first gets him; the second stays empty
  // until the sale.
  core::autoAssign(game);
  ASSERT_EQ(game.building(first)->worker, miller);
  const int coins = game.coins;
  ASSERT_EQ(core::sell(game, first), Result::ok);
  EXPECT_EQ(game.coins, coins + 40);  // half of 80
  EXPECT_EQ(game.building(first), nullptr);
  // The sale has to clear the miller's work before it refills the workplaces, or he would still
  // count as busy and be passed over.
  EXPECT_EQ(game.building(second)->worker, miller);  // the refill found him again
  EXPECT_EQ(game.villager(miller)->work, second);
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(core::ecoSum(game, kNow, 1).totalIncome, 0);  // the refund is not booked
}

TEST(Sell, AFieldRefundsFive) {
  core::Game game = grassIsland();
  for (int i = 0; i < 5; ++i) addAt(game, Kind::field, 2 * i, 0);
  const int coins = game.coins;
  // The refund is half of the first field's price of 10, not of the 30 that a fifth field costs;
  // otherwise placing and selling would pay back by the rising price.
  ASSERT_EQ(core::sell(game, game.buildings[4].id), Result::ok);
  EXPECT_EQ(game.coins, coins + 5);
}

TEST(Sell, ResidentsMoveIntoTheFirstFreeBedEvenUnbuilt) {
  core::Game game = grassIsland();
  const int full = addAt(game, Kind::cottage, 0, 0).id;  // 2 beds, both taken
  core::Building& unbuilt = addAt(game, Kind::townhouse, 5, 0);
  // An end later than kNow means the townhouse is still under construction.
  unbuilt.buildEnd = kNow + 100;
  const int newHouse = unbuilt.id;
  const int sold = addAt(game, Kind::cottage, 10, 0).id;
  addAt(game, Kind::villa, 20, 0);
  addPerson(game, Job::none, full);
  addPerson(game, Job::none, full);
  const int a = addPerson(game, Job::none, sold).id;
  const int b = addPerson(game, Job::none, sold).id;
  ASSERT_EQ(core::sell(game, sold), Result::ok);
  // The search goes in building order: the full cottage is passed over, then the unbuilt townhouse
  // takes both, although the finished villa further on also has room.
  EXPECT_EQ(game.villager(a)->home, newHouse);
  EXPECT_EQ(game.villager(b)->home, newHouse);
}

TEST(Sell, Refusals) {
  core::Game game = grassIsland();
  const int house = addAt(game, Kind::cottage, 0, 0).id;
  const int shop = addAt(game, Kind::bakery, 5, 5).id;
  // The next setups cover three ways to be busy: a queued task, a finished good not yet collected
  // and a planted field. Selling would lose what is in them.
  game.building(shop)->queue.push_back(core::Task{});
  const int waiting = addAt(game, Kind::dairy, 10, 5).id;
  game.building(waiting)->ready.push_back(uint8_t(Item::milk));
  const int field = addAt(game, Kind::field, 15, 5).id;
  game.building(field)->planted = 1;
  const int market = addAt(game, Kind::market, 20, 20).id;
  addPerson(game, Job::none, house);
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::sell(game, 999), Result::invalid);
  EXPECT_EQ(core::sell(game, market), Result::invalid);
  // The cottage is the only house on this island, so its resident would have no bed to move to.
  EXPECT_EQ(core::sell(game, house), Result::no_home);
  EXPECT_EQ(core::sell(game, shop), Result::busy);
  EXPECT_EQ(core::sell(game, waiting), Result::busy);
  EXPECT_EQ(core::sell(game, field), Result::busy);
  EXPECT_EQ(fingerprint(game), before);
}

TEST(Sell, AnUnbuiltHouseStillCountsItsBedsAgainstTheVillage) {
  core::Game game = grassIsland();
  addAt(game, Kind::cottage, 0, 0);  // 2 finished beds
  core::Building& unbuilt = addAt(game, Kind::cottage, 5, 0);
  unbuilt.buildEnd = kNow + 100;
  const int id = unbuilt.id;
  addPerson(game, Job::none, 1);
  addPerson(game, Job::none, 1);
  // 2 beds counted, minus the unbuilt house's own 2, is fewer than 2 villagers.
  EXPECT_EQ(core::sell(game, id), Result::no_home);
}

// ---- Ruins ----

TEST(ClearRuin, OnlyAColdRuinGoes) {
  core::Game game = grassIsland();
  const int charred = addAt(game, Kind::bakery, 0, 0).id;
  game.building(charred)->damage = 2;
  const int burning = addAt(game, Kind::bakery, 5, 0).id;
  game.building(burning)->damage = 3;
  // The damage is that of a ruin, but a fire start that is set means it still burns; the charred
  // bakery has no fire but only damage 2. Clearing needs damage 3 and no fire.
  game.building(burning)->fireStart = kNow - 10;
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::clearRuin(game, charred), Result::invalid);
  EXPECT_EQ(core::clearRuin(game, burning), Result::invalid);
  EXPECT_EQ(core::clearRuin(game, 999), Result::invalid);
  EXPECT_EQ(fingerprint(game), before);
}

TEST(ClearRuin, RemovesRehousesAndLogs) {
  core::Game game = grassIsland();
  core::Building& ruin = addAt(game, Kind::cottage, 0, 0);
  ruin.damage = 3;
  const int ruinId = ruin.id;
  const int spare = addAt(game, Kind::townhouse, 10, 10).id;
  const int person = addPerson(game, Job::none, ruinId).id;
  const int coins = game.coins;
  ASSERT_EQ(core::clearRuin(game, ruinId), Result::ok);
  EXPECT_EQ(game.building(ruinId), nullptr);
  // Residents are rehoused as in a sale.
  EXPECT_EQ(game.villager(person)->home, spare);
  // Clearing a ruin neither costs nor refunds anything, but unlike a sale it is logged.
  EXPECT_EQ(game.coins, coins);
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "ev.ruin_cleared");
  EXPECT_EQ(game.events[0].args, "k:cottage");
}

// ---- Nature ----

TEST(ClearNature, PaysStoresAndRemoves) {
  core::Game game = grassIsland();
  // The object to be cleared stands in the middle of the list, so the checks below also show that
  // the others stay and keep their order.
  addNature(game, 3, 3, core::NatureKind::oak);
  addNature(game, 4, 4, core::NatureKind::pine);
  addNature(game, 5, 5, core::NatureKind::stone);
  const int coins = game.coins;
  ASSERT_EQ(core::clearNature(game, 4, 4), Result::ok);
  EXPECT_EQ(game.coins, coins - 5);
  EXPECT_EQ(stock(game, Item::wood), 2);  // a pine gathers 3, clearing gives one less
  EXPECT_EQ(game.xp, 1);
  ASSERT_EQ(game.nature.size(), 2u);
  EXPECT_EQ(game.nature[0].kind, core::NatureKind::oak);
  EXPECT_EQ(game.nature[1].kind, core::NatureKind::stone);
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(core::ecoSum(game, kNow, 1).totalSpending, 0);  // the fee is not booked
}

TEST(ClearNature, FeesAndYieldsByKind) {
  struct Case {
    core::NatureKind kind;
    int fee;
    Item item;
    int yield;
  };
  const Case cases[] = {
      {core::NatureKind::boulder, 20, Item::stone, 5},    {core::NatureKind::birch, 5, Item::birchlog, 1},
      {core::NatureKind::goldRock, 80, Item::goldore, 1}, {core::NatureKind::berryBush, 2, Item::berry, 2},
      {core::NatureKind::silverRock, 45, Item::silverore, 1},
  };
  for (const Case& c : cases) {
    core::Game game = grassIsland();
    addNature(game, 7, 7, c.kind);
    ASSERT_EQ(core::clearNature(game, 7, 7), Result::ok) << int(c.kind);
    // 100000 is the purse grassIsland starts with; if that changes, this line must change with it.
    EXPECT_EQ(100000 - game.coins, c.fee) << int(c.kind);
    EXPECT_EQ(stock(game, c.item), c.yield) << int(c.kind);
  }
}

TEST(ClearNature, Refusals) {
  struct Case {
    const char* name;
    void (*prepare)(core::Game&);
    int x, y;
    Result expected;
  };
  // The first row breaks two rules: with no object on the tile the answer is invalid, even though
  // the zone is closed as well. An object outside the grid does exist, so it gets as far as the
  // zone check and is refused as locked.
  const Case cases[] = {
      {"nothing there, zone closed", [](core::Game& g) { g.zoneOpen.fill(0); }, 7, 7, Result::invalid},
      {"zone closed", [](core::Game& g) { addNature(g, 7, 7, core::NatureKind::pine); g.zoneOpen[0] = 0; }, 7, 7,
       Result::locked},
      {"outside the grid", [](core::Game& g) { addNature(g, -1, 7, core::NatureKind::pine); }, -1, 7,
       Result::locked},
      {"a job walks to it", [](core::Game& g) {
         addNature(g, 7, 7, core::NatureKind::pine);
         core::Gather job;
         job.targetX = 7;
         // targetZ is the tile's y; a job holds the tile only when both coordinates match.
         job.targetZ = 7;
         job.phase = core::GatherPhase::ToTarget;
         g.gathers.push_back(job);
       }, 7, 7, Result::taken},
      {"a job works on it", [](core::Game& g) {
         addNature(g, 7, 7, core::NatureKind::pine);
         core::Gather job;
         job.targetX = 7;
         job.targetZ = 7;
         job.phase = core::GatherPhase::Working;
         g.gathers.push_back(job);
       }, 7, 7, Result::taken},
      {"short of the fee", [](core::Game& g) { addNature(g, 7, 7, core::NatureKind::ironRock); g.coins = 24; }, 7,
       7, Result::no_coins},
      {"a boulder with 3 free units", [](core::Game& g) {
         addNature(g, 7, 7, core::NatureKind::boulder);
         // The clay leaves 3 free units and a boulder yields 5, so the clearing is refused as a
         // whole rather than storing a part. Filling up with clay works because the cap is shared
         // by different goods.
         give(g, Item::clay, g.storageCap() - 3);
       }, 7, 7, Result::storage_full},
  };
  for (const Case& c : cases) {
    core::Game game = grassIsland();
    c.prepare(game);
    const std::string before = fingerprint(game);
    EXPECT_EQ(core::clearNature(game, c.x, c.y), c.expected) << c.name;
    EXPECT_EQ(fingerprint(game), before) << c.name;
  }
}

TEST(ClearNature, CarryingHomeDoesNotHoldTheTile) {
  core::Game game = grassIsland();
  addNature(game, 7, 7, core::NatureKind::pine);
  core::Gather job;
  job.targetX = 7;
  job.targetZ = 7;
  // Only the walk to the object and the work on it reserve the tile. A gatherer already on the way
  // to the store no longer needs the object, so the player may clear it.
  job.phase = core::GatherPhase::ToStore;
  game.gathers.push_back(job);
  EXPECT_EQ(core::clearNature(game, 7, 7), Result::ok);
}

}  // namespace
