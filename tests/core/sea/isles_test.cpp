// Other islands: settling, cargo and passengers, arrivals, switching and the
// rules that keep anything travelling from being lost.
#include <gtest/gtest.h>

#include <string>

#include "core/island/newgame.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/save/savetext.h"
#include "core/sea/isles.h"
#include "core/sea/sea.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"

namespace {

using core::Game;
using core::IsleStatus;
using core::Item;
using core::Result;
using core::Vessel;
using core::VesselState;
using core::VesselType;
using core::Voyage;

// The product is 1700000640, a whole multiple of the 1920 s game day, so the tests start right at
// the beginning of a day.
constexpr double kStart = 1920.0 * 885417;

// Key and args must both match in the same entry; a key found with other args does not count.
bool hasNews(const Game& game, const std::string& key, const std::string& args) {
  for (const Game::News& news : game.news)
    if (news.key == key && news.args == args) return true;
  return false;
}

// Returns a reference into the inventory, so the tests use it both to set a stock and to read it
// back.
int& stock(Game& game, Item good) { return game.inventory[static_cast<int>(good)]; }

// The default home island of a new game, rich enough to settle, with every
// boat type docked and the islands 1 and 2 of the chart discovered.
struct Archipelago {
  Game game;
  // Vessel ids indexed by the enum value of the type. Rowboat is 0, which is why the tests pass
  // boats[0] wherever a rowboat is wanted.
  int boats[core::kVesselTypeCount] = {};

  Archipelago() {
    // The call takes no game, so what it resets lives outside the game and would carry over from a
    // test run earlier in the same process. It comes before newGame so that the island is built on
    // the reset calendar.
    core::resetCalendarOffsets();
    core::newGame(game, kStart, 11, 0x5EA51DE);
    game.coins = 100000;
    game.level = 20;
    // Settling takes 20 planks and 6 bricks, so one settlement leaves 180 and 94. Several tests
    // below count from these numbers.
    stock(game, Item::plank) = 200;
    stock(game, Item::brick) = 100;
    for (int type = 0; type < core::kVesselTypeCount; ++type) {
      Vessel boat;
      boat.id = game.nextVesselId++;
      boat.type = static_cast<VesselType>(type);
      boat.toX = boat.fromX = core::kHomeCellX;
      boat.toY = boat.fromY = core::kHomeCellY;
      boat.stormPeriod = -1;
      boat.berthX = -1;
      game.vessels.push_back(boat);
      // Ids are kept instead of pointers because a later push_back may move the vessels in memory.
      boats[type] = boat.id;
    }
    core::isle(game, 1)->status = IsleStatus::Discovered;
    core::isle(game, 2)->status = IsleStatus::Discovered;
    // Each settlement takes two people, so 8 become 6 after settleFirst and 4 after a second one.
    // The passenger test depends on exactly 6 being left.
    while (game.villagers.size() < 8) {  // enough people for two colonies
      core::Villager person;
      person.id = game.nextVillagerId++;
      person.name = "Extra" + std::to_string(person.id);
      game.villagers.push_back(person);
    }
  }
  // Looks the boat up by id on each call and dereferences the result unchecked, so the boat must
  // still exist.
  Vessel& boat(VesselType type) { return *core::vessel(game, boats[static_cast<int>(type)]); }

  // Sails the boat's voyage to its end through the sea step alone.
  void arrive(VesselType type) {
    // One call ends one leg. A boat that is turned round at its target sets off again at that
    // moment, so a test has to call this a second time to bring it home.
    const int id = boats[static_cast<int>(type)];
    core::Vessel* sailing = core::vessel(game, id);
    // A fatal assertion inside a helper leaves just the helper; the calling test runs on.
    ASSERT_NE(sailing, nullptr);
    // Periods are 360 s long, so kStart lies near period 4.7 million. A last counted period of
    // 1e12 is far ahead of any that the voyage can reach.
    sailing->stormPeriod = static_cast<int64_t>(1e12);  // no storm rolls in these tests
    core::tickSea(game, sailing->arriveAt);
  }

  // Settles island 1 with the rowboat and lands the settlers.
  void settleFirst() {
    // The rowboat ends up belonging to island 1, so a test that wants to settle again from home
    // needs another boat.
    ASSERT_EQ(core::settleIsle(game, 1, boats[0], kStart), Result::ok);
    arrive(VesselType::Rowboat);
    ASSERT_EQ(core::isle(game, 1)->status, IsleStatus::Settled);
  }
};

Game decoded(const std::string& snapshot) {
  Game island;
  // EXPECT rather than ASSERT, because the fatal form needs a function that returns void. After a
  // failed decode the caller still gets a Game, so the checks that follow may fail too.
  EXPECT_TRUE(core::decode(snapshot, &island));
  return island;
}

TEST(Settle, ChecksInOrder) {
  Archipelago sea;
  Game& game = sea.game;
  // Each refusal below is set up so that the conditions tested before it are already met. Swapping
  // two checks in settleIsle would therefore show up as a different result.
  EXPECT_EQ(core::settleIsle(game, 5, sea.boats[0], kStart), Result::invalid) << "not discovered";
  EXPECT_EQ(core::settleIsle(game, 1, sea.boats[1], kStart), Result::invalid) << "not a rowboat";
  sea.boat(VesselType::Rowboat).stowed = 1;
  EXPECT_EQ(core::settleIsle(game, 1, sea.boats[0], kStart), Result::busy);
  sea.boat(VesselType::Rowboat).stowed = 0;
  // The price is 800: 799 is one coin short, and exactly 800 below passes on to the material
  // check.
  game.coins = 799;
  EXPECT_EQ(core::settleIsle(game, 1, sea.boats[0], kStart), Result::no_coins);
  game.coins = 800;
  // One brick short of the 6 needed. The 200 planks are plenty, so the refusal comes from the
  // bricks alone.
  stock(game, Item::brick) = 5;
  EXPECT_EQ(core::settleIsle(game, 1, sea.boats[0], kStart), Result::no_material);
  stock(game, Item::brick) = 6;
  // Enough planks are in store but the good is locked, which gives a result of its own and not
  // no_material.
  game.locked[static_cast<int>(Item::plank)] = 1;
  EXPECT_EQ(core::settleIsle(game, 1, sea.boats[0], kStart), Result::item_locked);
  game.locked[static_cast<int>(Item::plank)] = 0;

  // Taken once the lock is lifted and the coins and bricks are just enough. The trials below work
  // on copies, and none of them may reach back into this game.
  const std::string before = core::encode(game, true);
  struct Case { int adults, children; Result result; };
  // Two adults have to go. With 2 + 2 they can, and two children remain; 1 + 3 lacks a second
  // adult; 3 + 0 has the adults but would leave a single person behind.
  for (const Case& c : {Case{2, 2, Result::ok}, Case{1, 3, Result::need_worker}, Case{3, 0, Result::need_worker}}) {
    Game trial = game;
    trial.villagers.resize(static_cast<size_t>(c.adults + c.children));
    for (int i = 0; i < c.adults + c.children; ++i) {
      // Fresh ids from 1000 up cut the links that buildings, gathering jobs or boats may hold to
      // the old ids. Together with the cleared work, gathers and workers below, this leaves
      // everyone free to go.
      trial.villagers[i].id = 1000 + i;
      trial.villagers[i].child = i >= c.adults ? 1 : 0;
      trial.villagers[i].work = 0;
    }
    trial.gathers.clear();
    for (core::Building& building : trial.buildings) building.worker = 0;
    EXPECT_EQ(core::settleIsle(trial, 1, sea.boats[0], kStart), c.result) << c.adults << " + " << c.children;
    if (c.result == Result::ok) {
      EXPECT_EQ(trial.villagers.size(), 2u);
      // The adults stood at the front of the list, so a child in first place shows that it was the
      // adults who left.
      EXPECT_EQ(trial.villagers[0].child, 1);
    }
  }
  EXPECT_EQ(core::encode(game, true), before);
}

TEST(Settle, TheColonyStartsWithTheSettlersAndTheProvisions) {
  Archipelago sea;
  Game& game = sea.game;
  const size_t people = game.villagers.size();
  const int coins = game.coins;
  // The last villager crews the boat. The crew must not travel with the settlers, and the docked
  // boat is checked for that below.
  sea.boat(VesselType::Rowboat).crew = game.villagers.back().id;  // a fisher who stays at home
  ASSERT_EQ(core::settleIsle(game, 1, sea.boats[0], kStart), Result::ok);
  EXPECT_EQ(game.coins, coins - 800);
  EXPECT_EQ(stock(game, Item::plank), 180);
  EXPECT_EQ(stock(game, Item::brick), 94);
  EXPECT_EQ(game.villagers.size(), people - 2);
  // The goods and the coins are joined by the separator 0x1F. The literal is split in two because
  // a hex escape takes in every hex digit that follows, so 800 written directly after it would
  // become part of the escape.
  EXPECT_EQ(game.events.back().args, "L:plank=20,brick=6\x1F" "800");
  const Vessel& out = sea.boat(VesselType::Rowboat);
  ASSERT_EQ(out.aboard.size(), 2u);
  // The three lines are 20 planks, 6 bricks and 6 wheat, 32 units in all. The cargo tests use that
  // sum again.
  ASSERT_EQ(out.cargo.size(), 3u);
  EXPECT_EQ(out.cargo[2].item, Item::wheat);
  // Copied now, because the landing empties the aboard list that these values come from.
  const std::string firstName = out.aboard[0].name;
  const core::Job firstJob = out.aboard[0].job;

  // Saved before the landing. The colony's first arrival and its harbour are both timed from this
  // moment and not from kStart.
  const double t = out.arriveAt;
  sea.arrive(VesselType::Rowboat);
  const core::Isle& island = *core::isle(game, 1);
  EXPECT_EQ(island.status, IsleStatus::Settled);
  EXPECT_TRUE(hasNews(game, "sea.settled", core::isleName(island.seed)));
  const Vessel& docked = sea.boat(VesselType::Rowboat);
  EXPECT_EQ(docked.state, VesselState::Docked);
  EXPECT_EQ(docked.home, 1) << "the rowboat now belongs to the colony";
  EXPECT_EQ(docked.crew, 0) << "its crew stayed on the home island";
  EXPECT_TRUE(docked.aboard.empty());
  EXPECT_TRUE(docked.cargo.empty());

  // A colony that is not being played exists just as text in its Isle entry, so it has to be
  // decoded before it can be examined.
  const Game colony = decoded(island.snapshot);
  ASSERT_EQ(colony.villagers.size(), 2u);
  // Villager ids are numbered per island. Keeping the ids from home could clash with people who
  // later get the same numbers from the colony's counter.
  EXPECT_EQ(colony.villagers[1].id, colony.villagers[0].id + 1) << "ids from the colony's own counter";
  EXPECT_EQ(colony.nextVillagerId, colony.villagers[1].id + 1);
  EXPECT_EQ(colony.villagers[0].name, firstName);
  EXPECT_EQ(colony.villagers[0].job, firstJob);
  EXPECT_EQ(colony.villagers[0].home, 0);
  EXPECT_EQ(colony.inventory[static_cast<int>(Item::plank)], 20);
  EXPECT_EQ(colony.inventory[static_cast<int>(Item::brick)], 6);
  EXPECT_EQ(colony.inventory[static_cast<int>(Item::wheat)], 6);
  EXPECT_EQ(colony.nextArrival, t + 600);
  for (const core::Building& building : colony.buildings) {
    // The comparison relies on the order of the Kind enum: the starting buildings must lie between
    // warehouse and market. A kind inserted into that range would pass unnoticed.
    EXPECT_GE(building.kind, core::Kind::warehouse);
    EXPECT_LE(building.kind, core::Kind::market);
    if (building.kind == core::Kind::harbor) {
      // The 600 s are work time counted by the colony's own calendar from the landing, so the end
      // can be later than t + 600.
      EXPECT_EQ(building.buildEnd, core::addWorkTime(colony, t, 600));
    }
  }
}

TEST(Cargo, ChecksTheLinesAndTheHold) {
  Archipelago sea;
  Game& game = sea.game;
  sea.settleFirst();
  const int ship = sea.boats[static_cast<int>(VesselType::CargoShip)];
  // Plenty of wood, so that the overfull load further down is refused for the hold and not for the
  // stock.
  stock(game, Item::wood) = 100;
  EXPECT_EQ(core::sendCargo(game, ship, 2, {{Item::plank, 5}}, kStart), Result::invalid) << "not settled";
  EXPECT_EQ(core::sendCargo(game, ship, 0, {{Item::plank, 5}}, kStart), Result::invalid) << "its own island";
  EXPECT_EQ(core::sendCargo(game, ship, 1, {}, kStart), Result::nothing);
  // The 15 planks are in store, yet naming a good on two lines is refused outright instead of
  // being added up.
  EXPECT_EQ(core::sendCargo(game, ship, 1, {{Item::plank, 10}, {Item::plank, 5}}, kStart), Result::invalid);
  // A line of zero is dropped, and with no line left there is nothing to send. A negative amount
  // counts as missing material.
  EXPECT_EQ(core::sendCargo(game, ship, 1, {{Item::plank, 0}}, kStart), Result::nothing);
  EXPECT_EQ(core::sendCargo(game, ship, 1, {{Item::plank, -1}}, kStart), Result::no_material);
  EXPECT_EQ(core::sendCargo(game, ship, 1, {{Item::plank, 500}}, kStart), Result::no_material);
  // The hold takes 80 units: 41 + 40 = 81 is one too many, while 40 + 40 below fills it exactly.
  EXPECT_EQ(core::sendCargo(game, ship, 1, {{Item::plank, 41}, {Item::wood, 40}}, kStart), Result::storage_full);
  // The brick line of zero does not spoil the order. It is left out of both the hold and the event
  // text, which is why two lines are expected.
  ASSERT_EQ(core::sendCargo(game, ship, 1, {{Item::plank, 40}, {Item::wood, 40}, {Item::brick, 0}}, kStart),
            Result::ok);
  EXPECT_EQ(stock(game, Item::plank), 180 - 40);
  EXPECT_EQ(game.events.back().args, "L:plank=40,wood=40\x1F" "1");
  EXPECT_EQ(sea.boat(VesselType::CargoShip).cargo.size(), 2u);

  sea.arrive(VesselType::CargoShip);
  EXPECT_TRUE(hasNews(game, "sea.delivered", "1"));
  const Vessel& docked = sea.boat(VesselType::CargoShip);
  EXPECT_EQ(docked.home, 1);
  const Game colony = decoded(core::isle(game, 1)->snapshot);
  const int room = colony.storageCap() - 32;  // the settlers' 32 units were there first
  // The settlers had brought 20 planks and no wood, so taking 20 off leaves what this ship
  // delivered.
  const int delivered = colony.inventory[static_cast<int>(Item::plank)] - 20 +
                        colony.inventory[static_cast<int>(Item::wood)];
  EXPECT_EQ(delivered, std::min(80, room));
  int aboard = 0;
  for (const core::Cargo& line : docked.cargo) aboard += line.quantity;
  // Hold and store must add up to the 80 sent. With room for 50, for example, 50 would be in store
  // and 30 still aboard.
  EXPECT_EQ(aboard + delivered, 80) << "what found no room stays in the hold";
}

TEST(Passengers, SeatsAndOneStaysBehind) {
  Archipelago sea;
  Game& game = sea.game;
  sea.settleFirst();
  const int ship = sea.boats[static_cast<int>(VesselType::PassengerShip)];
  // The ids are noted while everyone is at home, since those who board leave the villager list.
  std::vector<int> ids;
  for (const core::Villager& person : game.villagers) ids.push_back(person.id);
  EXPECT_EQ(core::sendPassengers(game, ship, 1, {}, kStart), Result::nothing);
  std::vector<int> seven(ids.begin(), ids.end());
  seven.push_back(9999);
  ASSERT_EQ(seven.size(), 7u);
  // Six real people and one unknown id. The answer no_space shows that the seats are counted
  // before the ids are looked up; otherwise 9999 would give invalid.
  EXPECT_EQ(core::sendPassengers(game, ship, 1, seven, kStart), Result::no_space);
  // All six would fit the seats, so this refusal is about leaving the island empty.
  EXPECT_EQ(core::sendPassengers(game, ship, 1, ids, kStart), Result::need_worker) << "one must stay";
  EXPECT_EQ(core::sendPassengers(game, ship, 1, {ids[0], ids[0]}, kStart), Result::invalid);
  EXPECT_EQ(core::sendPassengers(game, ship, 1, {ids[0], 9999}, kStart), Result::invalid);
  Game few = game;
  // resize keeps the front of the list, so the first three ids still exist in the copy.
  few.villagers.resize(3);
  EXPECT_EQ(core::sendPassengers(few, ship, 1, {ids[0], ids[1], ids[2]}, kStart), Result::need_worker);

  const std::string name = game.villagers[0].name;
  ASSERT_EQ(core::sendPassengers(game, ship, 1, {ids.begin(), ids.begin() + 5}, kStart), Result::ok);
  EXPECT_EQ(game.villagers.size(), 1u);
  sea.arrive(VesselType::PassengerShip);
  EXPECT_TRUE(hasNews(game, "sea.landed", "1"));
  const Game colony = decoded(core::isle(game, 1)->snapshot);
  // Two settlers and five passengers. Newcomers are added at the end in the order given, so index
  // 2 is the first passenger.
  ASSERT_EQ(colony.villagers.size(), 7u);
  EXPECT_EQ(colony.villagers[2].name, name);
  EXPECT_EQ(colony.villagers[2].id, colony.villagers[1].id + 1) << "new ids from the receiving island";
  EXPECT_TRUE(sea.boat(VesselType::PassengerShip).aboard.empty());
}

// Settlers who find no island, and passengers and goods whose island cannot
// be read, come home with everything.
TEST(NothingLost, UnreachableIslandsSendTheBoatHomeWithAllAboard) {
  {
    Archipelago sea;
    Game& game = sea.game;
    const size_t people = game.villagers.size();
    ASSERT_EQ(core::settleIsle(game, 1, sea.boats[0], kStart), Result::ok);
    // Changed under way, because settleIsle would refuse an island that is not on the chart.
    sea.boat(VesselType::Rowboat).target = 42;  // the island is gone from the chart
    sea.arrive(VesselType::Rowboat);
    // The first arrival finds no island and just turns the boat round; people and goods come
    // ashore at the second one.
    EXPECT_EQ(sea.boat(VesselType::Rowboat).voyage, Voyage::ReturnHome);
    EXPECT_EQ(sea.boat(VesselType::Rowboat).aboard.size(), 2u);
    sea.arrive(VesselType::Rowboat);
    EXPECT_EQ(sea.boat(VesselType::Rowboat).state, VesselState::Docked);
    EXPECT_EQ(sea.boat(VesselType::Rowboat).home, 0);
    EXPECT_EQ(game.villagers.size(), people) << "the settlers are back";
    EXPECT_TRUE(hasNews(game, "sea.back", "rowboat"));
    // 200 less the 20 for the settlement is 180, and the unused 20 come back. For wheat a lower
    // bound is enough, as the test does not set the starting stock.
    EXPECT_EQ(stock(game, Item::plank), 180 + 20);
    EXPECT_EQ(stock(game, Item::wheat) >= 6, true);
  }
  {
    Archipelago sea;
    Game& game = sea.game;
    sea.settleFirst();
    const int passengers = sea.boats[static_cast<int>(VesselType::PassengerShip)];
    const int cargo = sea.boats[static_cast<int>(VesselType::CargoShip)];
    ASSERT_EQ(core::sendPassengers(game, passengers, 1, {game.villagers[0].id}, kStart), Result::ok);
    ASSERT_EQ(core::sendCargo(game, cargo, 1, {{Item::plank, 10}}, kStart), Result::ok);
    // Damaged after both ships have left, so the sending checks passed and the trouble shows at
    // the arrival.
    core::isle(game, 1)->snapshot = "ztostrel 3\ngarbage";  // a snapshot that does not decode
    // Counted while the passenger is at sea, hence the + 1 after the return.
    const size_t people = game.villagers.size();
    sea.arrive(VesselType::PassengerShip);
    sea.arrive(VesselType::CargoShip);
    EXPECT_EQ(sea.boat(VesselType::PassengerShip).voyage, Voyage::ReturnHome);
    sea.arrive(VesselType::PassengerShip);
    sea.arrive(VesselType::CargoShip);
    EXPECT_EQ(game.villagers.size(), people + 1);
    EXPECT_EQ(stock(game, Item::plank), 170 + 10);
    EXPECT_EQ(sea.boat(VesselType::CargoShip).home, 0);
    EXPECT_TRUE(sea.boat(VesselType::CargoShip).cargo.empty());
  }
}

TEST(NothingLost, SettlersReachingASettledIslandKeepWhatFindsNoRoom) {
  Archipelago sea;
  Game& game = sea.game;
  sea.settleFirst();
  // Fill the colony's storage to the brim.
  ASSERT_TRUE(core::withIsle(game, 1, [](Game& colony) {
    // Adds exactly the free space, so the store is full whatever the settlers had already brought.
    colony.inventory[static_cast<int>(Item::stone)] += colony.storageCap() - colony.storageUsed();
  }));
  Vessel& second = sea.boat(VesselType::Cutter);
  // The first rowboat belongs to the colony by now. The cutter is turned into a rowboat, and
  // boats[0] is pointed at it so that arrive(Rowboat) sails this one.
  second.type = VesselType::Rowboat;  // a second rowboat from home
  sea.boats[0] = second.id;
  ASSERT_EQ(core::settleIsle(game, 2, second.id, kStart), Result::ok);
  // Redirected after setting out to island 2, to bring about settlers who reach an island settled
  // in the meantime.
  second.target = 1;  // turned towards the settled colony
  sea.arrive(VesselType::Rowboat);
  const Vessel& docked = *core::vessel(game, sea.boats[0]);
  EXPECT_EQ(docked.home, 1);
  EXPECT_TRUE(docked.aboard.empty());
  int aboard = 0;
  for (const core::Cargo& line : docked.cargo) aboard += line.quantity;
  EXPECT_EQ(aboard, 32) << "no room: the goods stay aboard";
  // A full store holds back goods but not people: the two settlers land next to the two already
  // there.
  EXPECT_EQ(decoded(core::isle(game, 1)->snapshot).villagers.size(), 4u);
}

TEST(Switch, RefusalsAndAFailedDecodeChangeNothing) {
  Archipelago sea;
  Game& game = sea.game;
  EXPECT_EQ(core::switchIsle(game, 0, kStart), Result::nothing);
  EXPECT_EQ(core::switchIsle(game, 1, kStart), Result::invalid) << "discovered, not settled";
  sea.settleFirst();
  // The good text is kept so that the last switch can succeed after the broken ones.
  const std::string snapshot = core::isle(game, 1)->snapshot;
  core::isle(game, 1)->snapshot = "ztostrel 3\nbroken";
  const std::string before = core::encode(game, true);
  EXPECT_EQ(core::switchIsle(game, 1, kStart + 100), Result::invalid);
  // Comparing the whole encoded game also catches a switch that gives up halfway, after it has
  // already put something away.
  EXPECT_EQ(core::encode(game, true), before);
  core::isle(game, 1)->snapshot = "";
  EXPECT_EQ(core::switchIsle(game, 1, kStart + 100), Result::invalid);
  core::isle(game, 1)->snapshot = snapshot;
  EXPECT_EQ(core::switchIsle(game, 1, kStart + 100), Result::ok);
  EXPECT_EQ(game.isleId, 1);
  // The island being played lives in the game itself and has no snapshot; the one just left has
  // one. Holding both for the same island would leave two versions of it.
  EXPECT_TRUE(core::isle(game, 1)->snapshot.empty());
  EXPECT_FALSE(core::isle(game, 0)->snapshot.empty());
}

// Three islands visited in turn: each comes back exactly as it was left,
// while what the player earned in between stays with the player.
TEST(Switch, ThreeIslandsRoundTripThroughTheirSnapshots) {
  Archipelago sea;
  Game& game = sea.game;
  sea.settleFirst();
  Vessel& second = sea.boat(VesselType::Cutter);
  second.type = VesselType::Rowboat;
  ASSERT_EQ(core::settleIsle(game, 2, second.id, kStart), Result::ok);
  // Done by hand, since arrive(Rowboat) would look up boats[0], and that is the rowboat which
  // stayed at the first colony.
  second.stormPeriod = static_cast<int64_t>(1e12);
  core::tickSea(game, second.arriveAt);
  ASSERT_EQ(core::isle(game, 2)->status, IsleStatus::Settled);

  double now = kStart + 1000;
  // Brings the home island up to now first. The switches all happen at this same time, so there is
  // no elapsed time to catch up and the states can be compared exactly.
  core::tick(game, now);
  const std::string homeIsland = core::encode(game, false);
  ASSERT_EQ(core::switchIsle(game, 1, now), Result::ok);
  // Despite the variable's name this is the home island, id 0, as put away by the switch. Island 1
  // is in colonyOne further down.
  const std::string firstIsland = core::isle(game, 0)->snapshot;
  EXPECT_EQ(firstIsland.substr(0, 200), homeIsland.substr(0, 200));
  game.coins += 12345;  // earned on island 1
  ASSERT_EQ(core::switchIsle(game, 2, now), Result::ok);
  const std::string colonyOne = core::isle(game, 1)->snapshot;
  ASSERT_EQ(core::switchIsle(game, 0, now), Result::ok);
  // Two settlements cost 1600, so the purse should hold about 110745; the bound allows 100 less.
  EXPECT_EQ(game.coins >= 100000 - 1600 + 12345 - 100, true) << "coins stay with the player";

  // Back home at the same time: ground, buildings, villagers and storage as left.
  Game home = decoded(firstIsland);
  EXPECT_EQ(game.ground, home.ground);
  EXPECT_EQ(game.buildings.size(), home.buildings.size());
  EXPECT_EQ(game.villagers.size(), home.villagers.size());
  EXPECT_EQ(game.inventory, home.inventory);
  EXPECT_EQ(game.nextArrival, home.nextArrival);
  const Game one = decoded(colonyOne);
  EXPECT_EQ(one.islandSeed, core::isle(game, 1)->seed);
  // The two grounds differ, so finding island 1's ground again after the next switch proves a real
  // change of island.
  EXPECT_NE(one.ground, game.ground);
  ASSERT_EQ(core::switchIsle(game, 1, now), Result::ok);
  EXPECT_EQ(game.ground, one.ground);
  EXPECT_EQ(game.villagers.size(), one.villagers.size());
}

TEST(Switch, WishesAndFireRunsStayWithTheirIslandAndFiresWaitForThePlayer) {
  Archipelago sea;
  Game& game = sea.game;
  sea.settleFirst();
  core::Wish wish;
  wish.villager = game.villagers[0].id;
  wish.quantity = 1;
  // Far beyond the 5000 s spent away, so the wish cannot vanish simply by running out.
  wish.expires = kStart + 1e6;
  game.wishes.push_back(wish);
  core::Building* house = nullptr;
  for (core::Building& building : game.buildings)
    if (building.kind == core::Kind::cottage) house = &building;
  ASSERT_NE(house, nullptr);
  // Switching replaces the buildings, which makes the pointer useless; the id finds the house
  // again afterwards.
  const int houseId = house->id;
  house->fireStart = kStart + 10;
  Game::FireRun run;
  run.target = houseId;
  run.station = 999;
  // The fight ends long after the return, so the run cannot put the fire out during the test.
  run.fightEnd = kStart + 1e5;
  run.backAt = kStart + 1e5;
  game.fireRuns.push_back(run);
  // Sets the clock by hand without running a tick, so the fire is still untouched when the island
  // is put away.
  game.lastTick = kStart + 20;

  ASSERT_EQ(core::switchIsle(game, 1, kStart + 20), Result::ok);
  EXPECT_TRUE(game.wishes.empty()) << "the colony's villagers wished nothing";
  EXPECT_TRUE(game.fireRuns.empty());
  const double away = 5000;
  for (double t = kStart + 20; t <= kStart + 20 + away; t += 50) core::tick(game, t);  // played on island 1
  ASSERT_EQ(core::switchIsle(game, 0, kStart + 20 + away), Result::ok);
  ASSERT_EQ(game.wishes.size(), 1u);
  EXPECT_EQ(game.wishes[0].villager, wish.villager);
  const core::Building* back = game.building(houseId);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->damage, 3) << "not ruined by the time away";
  EXPECT_GT(back->fireStart, 0.0);
  // The house had burned for 10 s at the switch. Moving its start on by the 5000 s away keeps it
  // at 10 s, instead of letting it burn for 5010.
  EXPECT_NEAR(back->fireStart, kStart + 10 + away, 1.0);
}

TEST(Switch, TheOtherIslandsStoreIsNotBookedAsProduction) {
  Archipelago sea;
  Game& game = sea.game;
  sea.settleFirst();
  core::tick(game, kStart + 100);
  // Planks drop from 180 at home to 20 in the colony. Comparing stocks across the switch would
  // book 160 planks as used up, so nothing may be consumed and at most one unit produced.
  ASSERT_EQ(core::switchIsle(game, 1, kStart + 101), Result::ok);
  core::tick(game, kStart + 102);
  for (const core::EcoBucket& bucket : game.eco)
    for (int item = 0; item < core::kItemCount; ++item) {
      EXPECT_EQ(bucket.consumed[item], 0) << item;
      EXPECT_LE(bucket.produced[item], 1) << item;
    }
}

}  // namespace
