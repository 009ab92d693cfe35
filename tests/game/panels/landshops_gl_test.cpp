// The field, land zone, nature, outfitter, swap shop and trader panels drawn
// for real in English, Arabic, Japanese and Hindi with the layout checker
// watching ("<build>/pictures/field_*.png", "zone_*.png", "nature_*.png",
// "outfitter_*.png", "swap_*.png", "trader_*.png").
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "core/trade/trader.h"
#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

using core::Item;

// Fixture for pictures of one panel in one prepared game state. The tests change the game behind
// store::game() directly, then call shootAll; their colour checks follow the whole set of shots,
// not each single one.
class LandShopPictures : public harness::PanelPicture {
 protected:
  // Places a building and selects it, since the panels read selectedBuilding. The id is returned,
  // not the pointer, so that a test can select the building again before each shot and look it up
  // later.
  int open(core::Kind kind, int x, int y) {
    core::Game& g = store::game();
    const int id = core::addBuilding(g, kind, x, y)->id;
    app->selectedBuilding = id;
    return id;
  }
  // Takes one shot for each script, all into the same picture object. The before step runs ahead
  // of every shot, not once, so it must set the state outright and bear repeating.
  void shootAll(int panel, const std::string& name, testgl::Picture* picture, const std::function<void()>& before = {}) {
    for (const char* language : harness::kFourScripts) {
      if (before) before();
      shoot(language, panel, name + "_" + language, picture);
    }
  }
};

TEST_P(LandShopPictures, FieldsAndOrchards) {
  core::Game& g = store::game();
  g.level = 6;
  g.chestSeen = 6;
  g.coins = 300;
  core::addVillager(g, core::Job::farmer);
  const double now = app->now();
  testgl::Picture picture;
  const int field = open(core::Kind::field, 22, 22);
  shootAll(3, "field_empty", &picture, [&] { app->selectedBuilding = field; });
  // The crop cards' parchment and the plant-all button's green.
  EXPECT_GT(harness::near(picture, 200, 160, 1080, 520, 0xFFFFFC), 20000);
  EXPECT_GT(harness::near(picture, 190, 540, 700, 600, 0x5FA544), 2000);
  core::Building* plot = g.building(field);
  plot->planted = 1;
  plot->crop = Item::potato;
  // 300 s gone and 600 s to go make 900 s of growth, so the bar stands at 300 / 900, one third.
  plot->plantedAt = now - 300;
  plot->ripeAt = now + 600;
  shootAll(3, "field_planted", &picture, [&] { app->selectedBuilding = field; });
  EXPECT_GT(harness::near(picture, 340, 175, 600, 200, 0x5FA544), 1000);  // a third of the bar
  const int orchard = open(core::Kind::orchard, 26, 22);
  shootAll(3, "orchard_empty", &picture, [&] { app->selectedBuilding = orchard; });
  EXPECT_GT(harness::near(picture, 200, 160, 1080, 600, 0xD2533F), 100);  // level locks
}

TEST_P(LandShopPictures, ZoneAndNature) {
  core::Game& g = store::game();
  g.zoneOpen.fill(0);
  // Zones are numbered column + 4 x row, so 5 is column 1, row 1. Zone (2, 1), number 6, lies
  // beside it and can be bought, but 200 coins do not reach its price of 850. Zone (3, 3) touches
  // only 11 and 14, both closed.
  g.zoneOpen[5] = 1;
  g.coins = 200;
  testgl::Picture picture;
  shootAll(11, "zone_open", &picture, [&] { app->tileCell = {2, 1}; });
  EXPECT_GT(harness::near(picture, 380, 400, 900, 520, 0xB8A890), 1500);  // the grey button: too few coins
  shootAll(11, "zone_far", &picture, [&] { app->tileCell = {3, 3}; });
  g.zoneOpen.fill(1);
  ASSERT_FALSE(g.nature.empty());
  // A reference into the nature list, used again by the step before each shot: nothing may add or
  // remove tiles until the shots are done.
  core::Nature& tree = g.nature.front();
  tree.bornAt = app->now() - 100;
  // 100 of 900 s have passed, which leaves about 13:20 of regrowing to show.
  tree.growSeconds = 900;
  // Here tileCell is a map cell, while for panel 11 above it was a zone's column and row.
  shootAll(12, "nature_growing", &picture, [&] { app->tileCell = {tree.x, tree.y}; });
  EXPECT_GT(harness::near(picture, 320, 120, 960, 580, 0x3F7FBF), 2000);  // the way to the villagers
}

TEST_P(LandShopPictures, OutfitterAndSwapShop) {
  core::Game& g = store::game();
  g.level = 12;
  g.chestSeen = 12;
  g.coins = 2500;
  g.shopNext = app->now() + 5000;
  g.shopOffers[0] = {0, core::Rarity::Good, 1, 0, 0, 0};
  g.shopOffers[1] = {1, core::Rarity::Epic, 2, 2, 1, 1};
  g.shopOffers[2] = {};  // sold
  g.wardrobe.resize(3);
  testgl::Picture picture;
  const int outfitter = open(core::Kind::outfitter, 22, 22);
  shootAll(2, "outfitter", &picture, [&] { app->selectedBuilding = outfitter; });
  EXPECT_GT(harness::near(picture, 190, 250, 1090, 560, 0x6A4290), 100);  // the epic ring

  // Gives each of the first 40 items its own count, from 2 through 13 and 101 up to 431, so one to
  // three digits have to fit.
  for (int id = 0; id < 40; ++id) g.inventory[std::size_t(id)] = 2 + 11 * id;
  const int swap = open(core::Kind::swapshop, 26, 26);
  // With -1 on both sides nothing is chosen yet; the second set of shots picks both items and an
  // amount.
  app->swapGive = app->swapWant = -1;
  shootAll(2, "swap_pick", &picture, [&] {
    app->selectedBuilding = swap;
    app->panelScroll = 0;
  });
  shootAll(2, "swap_quote", &picture, [&] {
    app->selectedBuilding = swap;
    app->swapGive = int(Item::potato);
    app->swapWant = int(Item::egg);
    app->swapAmount = 25;
  });
  EXPECT_GT(harness::near(picture, 190, 480, 1090, 600, 0xF2B33D), 800);  // the chosen amount
}

TEST_P(LandShopPictures, Trader) {
  core::Game& g = store::game();
  g.level = 9;
  g.chestSeen = 9;
  g.coins = 900;
  core::addBuilding(g, core::Kind::harbor, 30, 40);
  // Fewer than the 6 in the honey row below.
  g.inventory[std::size_t(Item::honey)] = 4;
  core::forceTrader(app->now());
  testgl::Picture picture;
  auto lists = [&] {
    g.traderBuys = {{Item::honey, 6, 44}, {Item::cheese, 0, 90}, {Item::goldore, 3, 140}};
    core::TraderSell gear;
    gear.kind = core::kOfferGear;
    gear.gear = {2, core::Rarity::Legendary, 3, 2, 2, 1};
    gear.quantity = 1;
    // Dearer than the 900 coins in hand.
    gear.price = 4200;
    core::TraderSell bricks{core::kOfferBricks, {}, 15, 400, 1};
    core::TraderSell tokens{core::kOfferTokens, {}, 5, 650, 0};
    g.traderSells = {gear, bricks, tokens};
  };
  shootAll(28, "trader_here", &picture, lists);
  EXPECT_GT(harness::near(picture, 190, 120, 1090, 600, 0xF2B33D), 2000);
  // Moves the trader's time 600 s past the end of the stay, on top of any shift already there.
  core::g_traderShift += core::kTraderStay + 600;
  shootAll(28, "trader_away", &picture);
  // The shift is a global and would carry over into later tests. An ASSERT in this test's body
  // above would return early and skip the reset.
  core::resetTraderShift();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LandShopPictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
