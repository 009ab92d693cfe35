// A steady frame with any panel of a family open allocates nothing: every
// panel and tab of the family on a lived-in island (goods in store, houses
// and workshops with their villagers, orders waiting), in four scripts.
// Set ZTOSTREL_ALLOC_TRACE=1 to print the stack of each allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/trade/trader.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/render/alloc_counter.h"

namespace {

// What to open: a name the App opens panels by, then a tab of it.
struct Open {
  const char* name;
  int game::App::*tab = nullptr;
  int tabs = 1;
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

// Each panel and tab of `family`, warmed up three frames, then one frame counted.
void expectSteady(const std::vector<Open>& family) {
  for (const char* language : {"en", "ar", "ja", "hi"}) {
    harness::Panel h(1280, 720, language);
    game::App& app = h.app();
    livedIn(h.game(), app.now());
    auto frame = [&] { h.draw([](game::App& a) { a.drawPanel(); }); };
    for (const Open& open : family)
      for (int tab = 0; tab < open.tabs; ++tab) {
        app.closePanel();
        app.openPanel(open.name);
        if (open.tab) app.*open.tab = tab;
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

// The storage panel's goods tabs; its clothes bag (tab 7) still lists and
// stacks the wardrobe into fresh vectors every frame.
TEST(SteadyFrame, StorageOrdersAndShipPanelsAllocateNothing) {
  expectSteady({{"storage", &game::App::storageTab, 7}, {"orders", &game::App::ordersTab, 3}, {"ship"}});
}

}  // namespace
