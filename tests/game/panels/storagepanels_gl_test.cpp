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

INSTANTIATE_TEST_SUITE_P(Kinds, StoragePictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
