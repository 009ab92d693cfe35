// A steady frame with any panel of a family open allocates nothing: every
// panel and tab of the family on a lived-in island (goods in store, houses
// and workshops with their villagers, orders waiting), in four scripts. The
// people, sea, rewards and festival panels and the clothes bag look at a
// peopled island with a stopped clock: villagers at every kind of work, a
// wardrobe, a fleet with a colony to sail to, and a log with meals and an
// animal to hunt.
// Set ZTOSTREL_ALLOC_TRACE=1 to print the stack of each allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/seachart.h"
#include "core/model/events.h"
#include "core/model/state.h"
#include "core/save/savetext.h"
#include "core/trade/festival.h"
#include "core/trade/trader.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/render/alloc_counter.h"

namespace {

// What to open: a name the App opens panels by, then a tab of it, then a
// state of the panel that has no name of its own.
struct Open {
  const char* name;
  int game::App::*tab = nullptr;
  int tabs = 1;
  void (*then)(game::App&) = nullptr;
};

void livedIn(core::Game& game, double now) {
  core::newGame(game, 1000, 7, 0x5EA51DE);
  game.level = 30;
  game.chestSeen = 30;
  game.coins = 50000;
  game.inventory.fill(30);
  const int houseId = core::addBuilding(game, core::Kind::townhouse, 33, 30)->id;
  for (int i = 0; i < 3; ++i) core::addVillager(game, core::Job::none)->home = houseId;
  // A villager's wish for bread, and one for more than is in store.
  for (const int quantity : {4, 400}) {
    core::Wish wish;
    wish.villager = game.villagers.back().id;
    wish.item = core::Item::bread;
    wish.quantity = quantity;
    wish.expires = now + 900;
    wish.coins = 40;
    wish.xp = 7;
    game.wishes.push_back(wish);
  }
  for (const core::Kind kind : {core::Kind::outfitter, core::Kind::swapshop, core::Kind::smithy})
    core::addBuilding(game, kind, 36 + 4 * int(kind == core::Kind::smithy), 36);
  core::addBuilding(game, core::Kind::orchard, 30, 40);
  // The outfitter's offers: two pieces with bonuses, the last one sold.
  for (std::size_t i = 0; i + 1 < game.shopOffers.size(); ++i) {
    core::Gear& piece = game.shopOffers[i];
    piece.slot = std::uint8_t(i);
    piece.rarity = core::Rarity(2 + i);
    piece.loot = 2;
    piece.carry = std::uint8_t(i);
  }
  game.shopOffers.back().rarity = core::Rarity::Plain;
  // Big orders, one taken and part delivered; firms, one with shares held.
  for (const bool taken : {true, false}) {
    core::Game::Contract order;
    order.id = int(game.contracts.size()) + 1;
    order.seed = 1234u + unsigned(order.id);
    order.lines = {{core::Item(0), 10}, {core::Item(1), 4}};
    order.delivered = {taken ? 3 : 0, 0};
    order.reward = 5000;
    order.deposit = 300;
    order.deadline = now + 3000;
    order.taken = taken;
    game.contracts.push_back(order);
  }
  for (const int shares : {0, 12}) {
    core::Game::Firm firm;
    firm.id = int(game.firms.size()) + 1;
    firm.seed = 77u + unsigned(firm.id);
    firm.sector = firm.id % 6;
    firm.price = firm.refPrice = 100;
    firm.trend = 0.01f;
    firm.shares = shares;
    firm.invested = 900 * shares / 10;
    game.firms.push_back(firm);
  }
  // The trader in harbour, wanting goods and selling a piece of gear, bricks and marks.
  core::forceTrader(now);
  core::TraderBuy want;
  want.item = core::Item(1);
  want.quantity = 7;
  want.price = 40;
  game.traderBuys = {want, want};
  game.traderBuys[1].quantity = 0;
  game.traderSells.assign(3, core::TraderSell());
  for (std::size_t i = 0; i < 3; ++i) {
    core::TraderSell& offer = game.traderSells[i];
    offer.kind = std::uint8_t(i == 0 ? core::kOfferGear : i == 1 ? core::kOfferBricks : core::kOfferTokens);
    offer.quantity = 15;
    offer.price = 400;
  }
  game.traderSells[0].gear.rarity = core::Rarity::Epic;
  game.traderSells[0].gear.loot = 3;
}

// An hour from 1.7e9 on in which a festival runs (or none runs) for ten minutes.
double festivalHour(bool running) {
  double t = 1.7e9;
  while (core::festivalActive(t) != running || core::festivalActive(t + 600) != running) t += 3600;
  return t + 60;
}

core::Vessel& addBoat(core::Game& game, core::VesselType type, int home) {
  core::Vessel boat;
  boat.id = game.nextVesselId++;
  boat.type = type;
  boat.home = home;
  if (const core::Isle* island = core::isle(game, home)) {
    boat.fromX = boat.toX = island->x;
    boat.fromY = boat.toY = island->y;
  }
  boat.stormPeriod = -1;
  game.vessels.push_back(boat);
  return game.vessels.back();
}

// The lived-in island at a stopped clock, with people at every kind of work,
// a wardrobe, a fleet, a colony and a log.
void peopled(game::App& app, core::Game& game) {
  const double now = festivalHour(true);
  app.clockOrigin = now;
  app.timeScale = 0;
  game.lastTick = now;
  livedIn(game, now);
  const int bakeryId = core::addBuilding(game, core::Kind::bakery, 44, 30)->id;
  core::Villager* baker = core::addVillager(game, core::Job::baker);
  baker->work = bakeryId;
  game.building(bakeryId)->worker = baker->id;
  baker->level = 4;
  baker->xp = 3;
  core::addVillager(game, core::Job::fisher);
  core::Villager* child = core::addVillager(game, core::Job::none);
  child->child = 1;
  child->bornAt = now - 600;
  core::Villager* sick = core::addVillager(game, core::Job::hunter);
  sick->sickUntil = now + 300;
  const int hunterId = core::addVillager(game, core::Job::hunter)->id;
  core::Villager* gatherer = core::addVillager(game, core::Job::woodcutter);
  core::Gather walk;
  walk.villagerId = gatherer->id;
  walk.phase = core::GatherPhase::ToStore;
  game.gathers.push_back(walk);
  (void)hunterId;

  // Clothes: two equal pieces that stack, and one of each other slot.
  for (int i = 0; i < 5; ++i) {
    core::Gear piece;
    piece.slot = std::uint8_t(i % 4);
    piece.rarity = core::Rarity(1 + i % 3);
    piece.loot = std::uint8_t(i % 2);
    game.wardrobe.push_back(piece);
  }
  game.wardrobe.push_back(game.wardrobe.front());

  // The sea: a colony to sail to, boats of every kind, one with its crew, one out.
  core::ensureChart(game);
  core::Isle& colony = game.isles[1];
  colony.status = core::IsleStatus::Settled;
  core::Game colonyGame;
  colonyGame.islandSeed = colony.seed;
  colonyGame.isleId = colony.id;
  core::addBuilding(colonyGame, core::Kind::townhall, 20, 18);
  colony.snapshot = core::encode(colonyGame, false);
  game.isles[2].status = core::IsleStatus::Discovered;
  for (const core::VesselType type : {core::VesselType::Rowboat, core::VesselType::Cutter, core::VesselType::Expedition,
                                      core::VesselType::CargoShip, core::VesselType::PassengerShip})
    addBoat(game, type, game.isleId);
  game.vessels[1].crew = game.villagers.front().id;
  core::Vessel& away = addBoat(game, core::VesselType::CargoShip, game.isleId);
  away.state = core::VesselState::Sailing;
  away.voyage = core::Voyage::Freight;
  away.target = colony.id;
  away.toX = colony.x;
  away.toY = colony.y;
  away.departAt = now - 30;
  away.arriveAt = now + 90;
  addBoat(game, core::VesselType::Rowboat, game.isleId).stowed = 1;

  // The log: a meal that folds out, an animal with a hunter to send, a plain row.
  core::Wild deer;
  deer.id = game.nextWildId++;
  deer.x = 20;
  deer.z = 20;
  game.wilds.push_back(deer);
  std::string meal;
  for (const core::Villager& v : game.villagers) core::addMealRecord(meal, v.name, "townhouse", "bread");
  core::logEvent(game, "ev.meal_who", core::joinArgs({"3", "L:bread=3", meal}));
  core::logEvent(game, "ev.level", core::joinArgs({"Ann", core::eventPos(20, 20), core::wildField(deer.id)}));
  core::logEvent(game, "ev.storage_full", "");
  core::logEvent(game, "needs.strike", "");

  // The festival's tasks and tokens.
  game.festPoints = 9;
  for (const int quantity : {3, 300}) {
    core::FestTask task;
    task.item = core::Item::bread;
    task.quantity = quantity;
    task.tokens = 4;
    task.coins = 120;
    game.festTasks.push_back(task);
  }
  game.wheelSpins = 2;
}

// Each panel and tab of `family`, warmed up three frames, then one frame
// counted; the island lived-in, or `island` set up.
void expectSteady(const std::vector<Open>& family, void (*island)(game::App&, core::Game&) = nullptr) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    harness::Panel h(1280, 720, language);
    game::App& app = h.app();
    if (island)
      island(app, h.game());
    else
      livedIn(h.game(), app.now());
    auto frame = [&] { h.draw([](game::App& a) { a.drawPanel(); }); };
    for (const Open& open : family)
      for (int tab = 0; tab < open.tabs; ++tab) {
        app.closePanel();
        app.openPanel(open.name);
        if (open.tab) app.*open.tab = tab;
        if (open.then) open.then(app);
        for (int i = 0; i < 3; ++i) frame();
        testalloc::traceStacks = std::getenv("ZTOSTREL_ALLOC_TRACE") != nullptr;
        const long count = testalloc::during(frame);
        testalloc::traceStacks = false;
        EXPECT_NE(app.panel, 0) << language << ": " << open.name;
        EXPECT_EQ(count, 0) << language << ": " << open.name << " tab " << tab;
      }
    core::resetTraderShift();
  }
}

TEST(SteadyFrame, EconomyPanelsAllocateNothing) {
  expectSteady({{"economy", &game::App::economyTab, 6}});
}

TEST(SteadyFrame, LandShopsAndTraderPanelsAllocateNothing) {
  expectSteady({{"field"}, {"orchard"}, {"zone"}, {"nature"}, {"outfitter"}, {"swapshop"}, {"swapsel"}, {"trader"}});
}

TEST(SteadyFrame, StorageOrdersAndShipPanelsAllocateNothing) {
  expectSteady({{"storage", &game::App::storageTab, 7}, {"orders", &game::App::ordersTab, 3}, {"ship"}});
}

// The clothes bag with a piece chosen, with none, and the wear picker.
TEST(SteadyFrame, ClothesBagAllocatesNothing) {
  expectSteady({{"storage:3"}, {"storage:3", nullptr, 1, [](game::App& app) { app.bagPiece = 2; }}, {"storage:2"}},
               peopled);
}

// The villager list's tabs, hiring for a workshop, the job picker, the mood,
// a villager's page with its clothes and with a slot's wardrobe, and the log's tabs.
TEST(SteadyFrame, PeoplePanelsAllocateNothing) {
  expectSteady({{"villagers", &game::App::villagersTab, 4},
                {"hirelist"},
                {"villagers", nullptr, 1,
                 [](game::App& app) {
                   app.jobPickVillager = store::game().villagers.back().id;
                   app.panel = 8;
                 }},
                {"joy"},
                {"person"},
                {"wardrobe"},
                {"person", nullptr, 1,
                 [](game::App& app) {
                   for (const core::Villager& v : store::game().villagers)
                     if (v.child & 1) app.personVillager = v.id;
                 }},
                {"log", &game::App::logTab, 3}},
               peopled);
}

// The fleet, the chart with nothing, the colony, a discovered island and the
// expedition's pick, a boat's crew, and both trips.
TEST(SteadyFrame, SeaPanelsAllocateNothing) {
  expectSteady({{"fleet"},
                {"chart"},
                {"chart", nullptr, 1, [](game::App& app) { app.chartIsle = 1; }},
                {"chart", nullptr, 1, [](game::App& app) { app.chartIsle = 2; }},
                {"chart", nullptr, 1, [](game::App& app) { app.chartShip = store::game().vessels[2].id; }},
                {"crew"},
                {"load"},
                {"board"}},
               peopled);
}

// The rewards tabs, the wheel, the level chest closed, opening and emptied,
// and the festival running and between festivals.
TEST(SteadyFrame, RewardsAndFestivalPanelsAllocateNothing) {
  expectSteady({{"rewards", &game::App::rewardsTab, 4},
                {"wheel"},
                {"levelup"},
                {"levelup:0.9"},
                {"levelup:9"},
                {"festival"},
                {"festival", nullptr, 1,
                 [](game::App& app) { app.clockOrigin = festivalHour(false); }}},
               peopled);
}

}  // namespace
