// The storage panel, the market and the export ship drawn for real in
// English, Arabic, Japanese and Hindi with the layout checker watching:
// the sell grid with boats and a selected good, a locked good, the clothes
// bag and the wear picker, the market's three tabs and the ship's three
// states ("<build>/pictures/storage_*.png", "orders_*.png", "ship_*.png").
#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

using core::Item;

class StoragePictures : public harness::PanelPicture {
 protected:
  // A warehouse with a little of many goods, two rowing boats and a cutter packed away.
  void stock() {
    core::Game& g = store::game();
    g.level = 12;
    g.chestSeen = 12;
    g.coins = 4000;
    for (int id = 0; id < 30; ++id) g.inventory[std::size_t(id)] = 3 + 37 * id;
    g.inventory[std::size_t(Item::bread)] = 1250;
    g.locked[std::size_t(Item::flour)] = 1;
    for (core::VesselType type : {core::VesselType::Rowboat, core::VesselType::Rowboat, core::VesselType::Cutter}) {
      core::Vessel v;
      v.id = g.nextVesselId++;
      v.type = type;
      v.stowed = 1;
      g.vessels.push_back(v);
    }
  }
};

TEST_P(StoragePictures, SellGrid) {
  stock();
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->storageTab = 0;
    app->sellItem = int(Item::bread);
    app->sellGridVessel = 0;
    app->panelScroll = 0;
    shoot(language, 6, std::string("storage_all_") + language, &picture);
    // The sell buttons' gold and the throw-away-all red below the grid.
    EXPECT_GT(harness::near(picture, 550, 500, 890, 535, 0xF2B33D), 3000) << language;
    app->sellItem = int(Item::flour);
    shoot(language, 6, std::string("storage_locked_") + language, &picture);
    app->sellItem = -1;
    app->sellGridVessel = store::game().vessels.front().id;
    shoot(language, 6, std::string("storage_boat_") + language, &picture);
    app->sellGridVessel = 0;
    app->storageTab = 3;  // raw materials, nothing selected
    shoot(language, 6, std::string("storage_raw_") + language, &picture);
  }
}

TEST_P(StoragePictures, ClothesBagAndWearPicker) {
  stock();
  core::Game& g = store::game();
  g.wardrobe.clear();
  for (int k = 0; k < 11; ++k) {
    core::Gear piece;
    piece.slot = std::uint8_t(k % 4);
    piece.rarity = core::Rarity(1 + k % 5);
    piece.loot = std::uint8_t(k % 3);
    piece.pace = std::uint8_t(k % 2);
    piece.carry = std::uint8_t(k % 4 == 1 ? 2 : 0);
    piece.metal = std::uint8_t(k % 2);
    g.wardrobe.push_back(piece);
    if (k == 3) g.wardrobe.push_back(piece);  // a stack of two
  }
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->storageTab = 7;
    app->wearPicker = false;
    app->bagPiece = 3;
    app->panelScroll = 0;
    shoot(language, 6, std::string("storage_clothes_") + language, &picture);
    app->wearPicker = true;
    shoot(language, 6, std::string("storage_wear_") + language, &picture);
  }
  g.wardrobe.clear();
  app->wearPicker = false;
  app->bagPiece = -1;
  shoot("en", 6, "storage_clothes_empty_en", &picture);
}

TEST_P(StoragePictures, Market) {
  stock();
  core::Game& g = store::game();
  const double now = app->now();
  for (int k = 0; k < core::kOrderSlots; ++k) {
    core::Order& order = g.orders[std::size_t(k)];
    order.lines.clear();
    order.time = now + 75;
    if (k == 4) continue;  // one slot waits for its next customer
    for (int line = 0; line <= k % 3; ++line)
      order.lines.push_back({core::Item(3 * k + 5 * line), 4 + 20 * line + k});
    order.coins = 120 + 950 * k;
    order.xp = 8 + 5 * k;
    order.look = 3 * k;
  }
  g.inventory[std::size_t(core::Item::pumpkinpie)] = 3;
  int wishes = 0;
  for (const core::Villager& v : g.villagers) {
    if (wishes == 4) break;
    core::Wish w;
    w.villager = v.id;
    w.item = core::Item(2 * wishes + 7);
    w.quantity = 1 + 40 * wishes;
    w.expires = now + 1800 - 400 * wishes;
    w.coins = 60 + 25 * wishes;
    w.xp = 5 + wishes;
    g.wishes.push_back(w);
    ++wishes;
  }
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->sellItem = -1;
    app->panelScroll = 0;
    app->ordersTab = 0;
    shoot(language, 4, std::string("orders_board_") + language, &picture);
    EXPECT_GT(harness::near(picture, 200, 200, 1100, 600, 0x5FA544), 2000) << language;  // Deliver buttons
    app->ordersTab = 2;
    shoot(language, 4, std::string("orders_wishes_") + language, &picture);
    app->ordersTab = 1;
    app->sellItem = int(core::Item::bread);
    shoot(language, 4, std::string("orders_sell_") + language, &picture);
  }
}

TEST_P(StoragePictures, Ship) {
  stock();
  core::Game& g = store::game();
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    g.level = 2;
    g.shipState = 0;
    shoot(language, 5, std::string("ship_locked_") + language, &picture);
    g.level = 12;
    g.shipBack = app->now() + 754;
    g.stats[std::size_t(core::Stat::Ships)] = 14;
    shoot(language, 5, std::string("ship_away_") + language, &picture);
    g.shipState = 1;
    g.shipTime2 = app->now() + 4321;
    g.shipCrates = {{core::Item::wheat, 20, 1}, {core::Item::bread, 12, 0}, {core::Item::pumpkinpie, 8, 0},
                    {core::Item::plank, 30, 0}, {core::Item::egg, 15, 1}, {core::Item::cheese, 6, 0}};
    g.shipCoins = 2400;
    g.shipXp = 85;
    shoot(language, 5, std::string("ship_docked_") + language, &picture);
    EXPECT_GT(harness::near(picture, 800, 560, 1070, 595, 0xB8A890), 3000) << language;  // Set sail waits for the crates
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoragePictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
