// The storage panel and its sell grid through the panel harness: the cells
// and the selection for a table of stocks and boats, selling what the market
// really pays, selling while held, lock and unlock, throwing away with two
// taps, failures reported like every command's, stowed boats sold and put to
// sea, the fill bar, the tabs and the warehouse upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/market.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "core/sea/harbour.h"
#include "game/panels/storage/storage.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 190, kY = 150, kW = 900, kH = 480;
constexpr float kBodyTop = kY + 98;       // below the fill bar and the tabs
constexpr float kRow0 = kY + kH - 112;    // the detail bar's sell row in storage
constexpr float kRow1 = kRow0 + 58;       // and its throw-away row

using core::Item;
std::string tr(const char* key) { return i18n::tr(key); }
std::size_t at(Item good) { return std::size_t(good); }

int addBoat(core::Game& g, core::VesselType type, bool stowed = true, int home = 0) {
  core::Vessel v;
  v.id = g.nextVesselId++;
  v.type = type;
  v.stowed = stowed ? 1 : 0;
  v.home = home;
  g.vessels.push_back(v);
  return v.id;
}

struct Storage {
  harness::Panel h;
  Storage() {
    h.game().level = 10;
    h.game().chestSeen = 10;
    h.app().panel = 6;
  }
  core::Game& g() { return h.game(); }
  game::App& app() { return h.app(); }
  void draw() {
    h.draw([](game::App& app) { app.drawStorage(kX, kY, kW, kH); });
  }
  // The middle of cell k of the grid (eight columns at this width).
  harness::Tap tapCell(int k) { return h.tap(kX + float(k % 8) * 102 + 46, kBodyTop + float(k / 8) * 102 + 46); }
  harness::Tap sell(int i) { return h.tap(kX + kW - 540 + 70 * float(i) + 32, kRow0 + 25); }
  harness::Tap discard(int i) { return h.tap(kX + kW - 540 + 70 * float(i) + 32, kRow1 + 25); }
  harness::Tap lock() { return h.tap(kX + kW - 598 + 25, kRow0 + 25); }
  bool shows(const std::string& text) { return h.text(text) != nullptr; }
};

TEST(SellGrid, CellsForATableOfStocksAndBoats) {
  harness::Panel h;
  core::Game& g = h.game();
  g.inventory[at(Item::bread)] = 3;   // goods group
  g.inventory[at(Item::wheat)] = 5;   // crops
  g.inventory[at(Item::wood)] = 10;   // raw materials
  g.inventory[at(Item::egg)] = 0;
  const int row1 = addBoat(g, core::VesselType::Rowboat);
  const int cutter = addBoat(g, core::VesselType::Cutter);
  addBoat(g, core::VesselType::Rowboat);                      // second of its type: no cell of its own
  addBoat(g, core::VesselType::CargoShip, false);             // on the water
  addBoat(g, core::VesselType::PassengerShip, true, 3);       // stowed on another island
  const int wheat = int(Item::wheat), wood = int(Item::wood), bread = int(Item::bread);
  const struct {
    int group;
    bool inStorage;
    std::vector<int> cells;
  } rows[] = {
      {-1, true, {-row1, -cutter, wheat, wood, bread}},
      {-1, false, {wheat, wood, bread}},
      {0, true, {wheat}},
      {2, true, {wood}},
      {4, false, {bread}},
      {1, true, {}},
  };
  std::vector<int> cells;
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.group << " " << row.inStorage);
    game::sellGridCells(g, row.group, row.inStorage, &cells);
    EXPECT_EQ(cells, row.cells);
  }
  EXPECT_EQ(game::stowedBoats(g, core::VesselType::Rowboat), 2);
  EXPECT_EQ(game::stowedBoats(g, core::VesselType::PassengerShip), 0);
}

TEST(SellGrid, SelectionFollowsTheCells) {
  harness::Panel h;
  core::Game& g = h.game();
  const int first = addBoat(g, core::VesselType::Rowboat);
  const int second = addBoat(g, core::VesselType::Rowboat);
  const int afloat = addBoat(g, core::VesselType::Cutter, false);
  const int wheat = int(Item::wheat), milk = int(Item::milk);
  const std::vector<int> cells = {-first, wheat};
  const struct {
    const char* what;
    bool preselect;
    int good, boat;
    int wantGood, wantBoat;
    float detail;  // in storage
  } rows[] = {
      {"a listed good stays", false, wheat, 0, wheat, 0, 128},
      {"a good gone from the list is dropped", false, milk, 0, -1, 0, 0},
      {"the second boat of a type moves to its cell", false, -1, second, -1, first, 70},
      {"a boat selection drops the good", false, wheat, first, -1, first, 70},
      {"a boat on the water is dropped", false, wheat, afloat, wheat, 0, 128},
      {"a boat that is gone is dropped", false, -1, 999, -1, 0, 0},
      {"preselect takes the first cell", true, -1, 0, -1, first, 70},
      {"preselect keeps a selection", true, wheat, 0, wheat, 0, 128},
      // Sold out under the player's finger: the bar goes, no other good takes its buttons.
      {"preselect does not replace a good that ran out", true, milk, 0, -1, 0, 0},
      {"preselect does not replace a boat that is gone", true, -1, 999, -1, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    int good = row.good, boat = row.boat;
    game::reviseSellSelection(g, cells, row.preselect, &good, &boat);
    EXPECT_EQ(good, row.wantGood);
    EXPECT_EQ(boat, row.wantBoat);
    EXPECT_EQ(game::sellDetailHeight(good, boat, true), row.detail);
  }
  int good = -1, boat = 0;
  game::reviseSellSelection(g, {wheat, milk}, true, &good, &boat);
  EXPECT_EQ(good, wheat);
  EXPECT_EQ(game::sellDetailHeight(wheat, 0, false), 70);  // the market's bar has no throw-away row
  EXPECT_EQ(game::sellGridColumns(900, 1), 8);
  EXPECT_EQ(game::sellGridColumns(50, 1), 1);
  EXPECT_EQ(game::sellGridColumns(1800, 2), 8);
}

TEST(Storage, EmptyTextsAndNoDetailBar) {
  Storage s;
  s.draw();
  EXPECT_TRUE(s.shows(tr("storage.empty")));
  EXPECT_EQ(s.h.labelled(tr("fleet.sell")), nullptr);
  s.g().inventory[at(Item::wheat)] = 4;
  s.app().storageTab = 4;  // feed
  s.draw();
  EXPECT_TRUE(s.shows(tr("inv.empty_tab")));
  EXPECT_FALSE(s.shows(tr("storage.empty")));
  // The market's sell tab says the warehouse is empty too.
  s.g().inventory[at(Item::wheat)] = 0;
  s.h.draw([](game::App& app) { app.drawSellGrid(kX, kY, kW, kH, -1, false); });
  EXPECT_TRUE(s.shows(tr("storage.empty")));
}

TEST(Storage, SaleShowsAndToastsWhatTheMarketPays) {
  Storage s;
  core::Game& g = s.g();
  g.inventory[at(Item::bread)] = 300;
  g.mktFactor[at(Item::bread)] = 0.5f;  // far below the base price
  s.draw();
  EXPECT_EQ(s.tapCell(0), harness::Tap::Ran);
  EXPECT_EQ(s.app().sellItem, int(Item::bread));
  s.draw();
  const int price = core::marketPrice(g, Item::bread);
  ASSERT_NE(price, core::item(Item::bread)->price);
  EXPECT_TRUE(s.shows(game::itemName(Item::bread)));
  EXPECT_TRUE(s.shows(i18n::fmt("storage.price", {std::to_string(price)})));
  EXPECT_TRUE(s.shows(i18n::fmt("storage.sellall", {"300"})));
  const int coins = g.coins;
  s.h.journal();
  EXPECT_EQ(s.sell(1), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[at(Item::bread)], 290);
  EXPECT_EQ(s.h.journal().front(), "tap \"10\u00D7\" in storage");
  EXPECT_EQ(s.h.toasts().back(), "+" + std::to_string(g.coins - coins));
  EXPECT_EQ(g.coins - coins, 10 * price);  // the price before the sale lowered it
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Coins));
  EXPECT_TRUE(s.app().saveSoon);

  // Sell all sells the stock as it stands at the tap.
  s.draw();
  g.inventory[at(Item::bread)] = 120;
  EXPECT_EQ(s.h.tapLabel(i18n::fmt("storage.sellall", {"290"})), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[at(Item::bread)], 0);
  // Sold out: the cell and the detail bar go in the same frame.
  s.draw();
  EXPECT_EQ(s.app().sellItem, -1);
  EXPECT_FALSE(s.shows(game::itemName(Item::bread)));
}

TEST(Storage, AmountsAboveTheStockAreDisabledAndHoldingRepeats) {
  Storage s;
  core::Game& g = s.g();
  g.inventory[at(Item::stone)] = 60;
  s.app().sellItem = int(Item::stone);
  s.draw();
  EXPECT_EQ(s.sell(3), harness::Tap::Blocked);   // 100 of 60
  EXPECT_EQ(s.discard(4), harness::Tap::Blocked);
  EXPECT_EQ(g.inventory[at(Item::stone)], 60);
  // Held, 10× sells again and again, every frame drawn anew, until fewer than 10 are left.
  s.h.point(kX + kW - 540 + 70 + 32, kRow0 + 25);
  s.app().pressX = s.app().pointerX;
  s.app().pressY = s.app().pointerY;
  s.app().pressed = true;
  s.app().armHold();
  for (int frame = 0; frame < 600; ++frame) {
    s.h.advance(1.0 / 60);
    s.app().repeatHeld();
    s.draw();
  }
  s.app().pressed = false;
  EXPECT_EQ(g.inventory[at(Item::stone)], 0);  // 60 is six tens
  // The throw-away row repeats too.
  g.inventory[at(Item::stone)] = 25;
  s.app().sellItem = int(Item::stone);
  s.draw();
  s.h.hold(kX + kW - 540 + 70 + 32, kRow1 + 25, 0.9);
  EXPECT_EQ(g.inventory[at(Item::stone)], 5);  // at 0.45 s and 0.77 s
  EXPECT_EQ(s.h.toasts().back(), tr("inv.discarded"));
}

// Opened by name the grid preselects its first good. Selling out the selected
// good must not hand the held 10x or the next tap to the good that comes first
// then: a table of the two ways of pressing, frame by frame.
TEST(Storage, ASoldOutGoodHandsItsButtonsToNoOther) {
  const struct {
    const char* what;
    bool hold;  // else two taps with a frame between
  } cases[] = {{"held 10x", true}, {"two taps on 10x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Storage s;
    core::Game& g = s.g();
    g.inventory[at(Item::wheat)] = 20;  // the first cell, preselected
    g.inventory[at(Item::wood)] = 50;
    s.app().storagePreselect = true;
    s.draw();
    ASSERT_EQ(s.app().sellItem, int(Item::wheat));
    const float x = kX + kW - 540 + 70 + 32, y = kRow0 + 25;
    const int coins = g.coins;
    if (c.hold) {
      s.h.holdDrawing(x, y, 3.0, [](game::App& app) { app.drawStorage(kX, kY, kW, kH); });
    } else {
      EXPECT_EQ(s.h.tap(x, y), harness::Tap::Ran);
      s.draw();
      EXPECT_EQ(s.h.tap(x, y), harness::Tap::Ran);  // the last ten
      s.draw();
      EXPECT_NE(s.h.tap(x, y), harness::Tap::Ran) << "no sell button left there";
    }
    s.draw();
    EXPECT_EQ(g.inventory[at(Item::wheat)], 0);
    EXPECT_EQ(g.inventory[at(Item::wood)], 50) << "the wood was never sold";
    EXPECT_GT(g.coins, coins);
    EXPECT_EQ(s.app().sellItem, -1);
    EXPECT_FALSE(s.app().storagePreselect) << "the preselect ends with the selection the player used up";
  }
}

TEST(Storage, LockAndUnlock) {
  Storage s;
  core::Game& g = s.g();
  g.inventory[at(Item::flour)] = 40;
  s.app().sellItem = int(Item::flour);
  s.draw();
  s.h.journal();
  EXPECT_EQ(s.lock(), harness::Tap::Ran);
  EXPECT_EQ(g.locked[at(Item::flour)], 1);
  const std::vector<std::string> lines = s.h.journal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "tap \"lock\" in storage flour on");
  EXPECT_EQ(lines[1], "result msg.ok");
  EXPECT_EQ(s.h.toasts().back(), i18n::fmt("inv.locked_t", {game::itemName(Item::flour)}));
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Tap));

  // Locked: the badge on the cell, the text, every sell and throw-away button off.
  s.draw();
  EXPECT_TRUE(s.shows(tr("inv.locked")));
  EXPECT_FALSE(s.shows(i18n::fmt("storage.price", {std::to_string(core::marketPrice(g, Item::flour))})));
  int whiteDiscs = 0;
  for (const render::DrawOp* op : s.h.ops(render::DrawOp::Box))
    whiteDiscs += op->colour == render::rgba(0xFFFFFF, 0xEA) && op->w == 30 ? 1 : 0;
  EXPECT_EQ(whiteDiscs, 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.sell(i), harness::Tap::Blocked);
    EXPECT_EQ(s.discard(i), harness::Tap::Blocked);
  }
  EXPECT_EQ(s.h.tapLabel(i18n::fmt("storage.sellall", {"40"})), harness::Tap::Missed);
  EXPECT_EQ(s.h.tapLabel(i18n::fmt("inv.discard_all", {"40"})), harness::Tap::Missed);
  EXPECT_EQ(g.inventory[at(Item::flour)], 40);

  s.h.journal();
  EXPECT_EQ(s.lock(), harness::Tap::Ran);
  EXPECT_EQ(g.locked[at(Item::flour)], 0);
  EXPECT_EQ(s.h.journal()[0], "tap \"lock\" in storage flour off");
  EXPECT_EQ(s.h.toasts().back(), i18n::fmt("inv.unlocked_t", {game::itemName(Item::flour)}));
  // The state changed between drawing and the tap: the refusal is reported.
  s.draw();
  g.locked[at(Item::flour)] = 1;
  s.h.journal();
  s.lock();  // drawn unlocked: asks to lock what is already locked
  EXPECT_EQ(s.h.journal()[1], "result msg.nothing");
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Fail));
}

TEST(Storage, ThrowingAllAwayTakesTwoTaps) {
  Storage s;
  core::Game& g = s.g();
  g.inventory[at(Item::clay)] = 30;
  s.app().sellItem = int(Item::clay);
  s.draw();
  const std::string all = i18n::fmt("inv.discard_all", {"30"}), sure = tr("inv.sure");
  EXPECT_EQ(s.h.tapLabel(all), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[at(Item::clay)], 30);
  EXPECT_TRUE(s.h.toasts().empty());
  s.draw();
  EXPECT_NE(s.h.labelled(sure), nullptr);
  // Four seconds later the label is back and the next tap arms again.
  s.h.advance(4.1);
  s.draw();
  EXPECT_EQ(s.h.labelled(sure), nullptr);
  EXPECT_EQ(s.h.tapLabel(all), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[at(Item::clay)], 30);
  s.h.advance(1);
  s.draw();
  EXPECT_EQ(s.h.tapLabel(sure), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[at(Item::clay)], 0);
  EXPECT_EQ(s.h.toasts().back(), tr("inv.discarded"));
  EXPECT_TRUE(s.app().confirmKey.empty());
  // Selecting another cell disarms it.
  g.inventory[at(Item::clay)] = 5;
  g.inventory[at(Item::stone)] = 5;
  s.draw();
  s.h.tapLabel(i18n::fmt("inv.discard_all", {"5"}));
  s.draw();
  s.tapCell(1);
  s.tapCell(0);
  s.draw();
  EXPECT_EQ(s.h.labelled(sure), nullptr);
}

TEST(Storage, FailedSaleIsReported) {
  Storage s;
  core::Game& g = s.g();
  g.inventory[at(Item::honey)] = 12;
  s.app().sellItem = int(Item::honey);
  s.draw();
  g.inventory[at(Item::honey)] = 5;  // used up between the frame and the tap
  s.h.journal();
  EXPECT_EQ(s.sell(1), harness::Tap::Ran);
  EXPECT_EQ(s.h.journal(), (std::vector<std::string>{"tap \"10\u00D7\" in storage", "result msg.invalid",
                                                     "toast! " + tr("msg.invalid")}));
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Fail));
  g.inventory[at(Item::honey)] = 12;
  s.draw();
  g.inventory[at(Item::honey)] = 5;
  s.h.journal();
  s.discard(1);
  EXPECT_EQ(s.h.journal()[1], "result msg.invalid");
  EXPECT_EQ(g.inventory[at(Item::honey)], 5);
}

TEST(Storage, StowedBoatsSoldAndPutToSea) {
  Storage s;
  core::Game& g = s.g();
  for (int z = 0; z < 48; ++z)
    for (int x = 30; x < 48; ++x) g.ground[std::size_t(z * 48 + x)] = std::uint8_t(core::Ground::Water);
  const int first = addBoat(g, core::VesselType::Rowboat);
  const int second = addBoat(g, core::VesselType::Rowboat);
  const int cutter = addBoat(g, core::VesselType::Cutter);
  g.inventory[at(Item::wheat)] = 3;
  s.draw();
  // Boats first, one cell per type with its count.
  EXPECT_NE(s.h.text("\u00D7" "2"), nullptr);
  EXPECT_EQ(s.tapCell(0), harness::Tap::Ran);
  EXPECT_EQ(s.app().sellGridVessel, first);
  s.draw();
  EXPECT_TRUE(s.shows(tr("vessel.rowboat")));
  EXPECT_TRUE(s.shows(i18n::fmt("fleet.value", {std::to_string(core::vesselValue(core::VesselType::Rowboat))})));
  // A good selected instead clears the boat, and back.
  s.tapCell(2);
  EXPECT_EQ(s.app().sellGridVessel, 0);
  EXPECT_EQ(s.app().sellItem, int(Item::wheat));
  s.draw();
  s.tapCell(0);
  EXPECT_EQ(s.app().sellItem, -1);
  s.draw();
  const int coins = g.coins;
  EXPECT_EQ(s.h.tapLabel(tr("fleet.sell")), harness::Tap::Ran);
  EXPECT_EQ(g.vessels.size(), 3u);
  s.draw();
  EXPECT_EQ(s.h.tapLabel(tr("inv.sure")), harness::Tap::Ran);
  EXPECT_EQ(g.vessels.size(), 2u);
  EXPECT_EQ(g.coins, coins + core::vesselValue(core::VesselType::Rowboat));
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Coins));
  EXPECT_EQ(s.app().sellGridVessel, 0);
  // The other rowing boat now stands for its type, without a badge.
  s.draw();
  EXPECT_EQ(s.h.text("\u00D7" "2"), nullptr);
  s.tapCell(0);
  EXPECT_EQ(s.app().sellGridVessel, second);
  s.draw();
  EXPECT_EQ(s.h.tapLabel(tr("fleet.launch")), harness::Tap::Ran);
  EXPECT_TRUE(s.app().placing);
  EXPECT_EQ(s.app().launchVessel, second);
  EXPECT_EQ(s.app().panel, 0);
  (void)cutter;
}

TEST(Storage, FillBarTabsAndUpgrade) {
  const struct {
    int used, capacity;
    float fill;
  } rows[] = {{0, 500, 0}, {250, 500, 0.5f}, {500, 500, 1}, {700, 500, 1}, {3, 0, 1}, {0, 0, 0}};
  for (const auto& row : rows) EXPECT_FLOAT_EQ(game::storageFill(row.used, row.capacity), row.fill);

  Storage s;
  core::Game& g = s.g();
  const int capacity = g.storageCap();
  g.inventory[at(Item::wood)] = capacity;
  s.draw();
  EXPECT_TRUE(s.shows(s.app().num(capacity) + " / " + s.app().num(capacity)));
  bool red = false;
  for (const render::DrawOp* op : s.h.ops(render::DrawOp::Box))
    red |= op->colour == render::rgba(0xD2533F) && op->w == kW / 2 && op->h == 26;
  EXPECT_TRUE(red);
  g.inventory[at(Item::wood)] = 1;  // a sliver never narrower than its round ends
  s.draw();
  bool sliver = false;
  for (const render::DrawOp* op : s.h.ops(render::DrawOp::Box))
    sliver |= op->colour == render::rgba(0x5FA544) && op->w == 26 && op->h == 26;
  EXPECT_TRUE(sliver);

  // A tab: the group's goods, the selection and the scroll cleared.
  g.inventory[at(Item::wheat)] = 2;
  s.app().sellItem = int(Item::wood);
  s.app().panelScroll = 20;
  s.h.app().confirmKey = "i13";
  s.draw();
  const float tw = (kW - 7 * 6) / 8;
  EXPECT_EQ(s.h.tap(kX + 1 * (tw + 6) + tw / 2, kY + 64), harness::Tap::Ran);
  EXPECT_EQ(s.app().storageTab, 1);
  EXPECT_EQ(s.app().sellItem, -1);
  EXPECT_EQ(s.app().panelScroll, 0);
  EXPECT_TRUE(s.app().confirmKey.empty());
  s.draw();
  EXPECT_EQ(s.app().sellCells, std::vector<int>{int(Item::wheat)});

  // The upgrade, enabled exactly when it can be paid.
  const core::Cost cost = core::warehouseUpgradeCost(g);
  g.inventory.fill(0);
  g.coins = cost.coins - 1;
  s.draw();
  EXPECT_EQ(s.h.tapLabel(tr("storage.upgrade")), harness::Tap::Missed);
  g.coins = cost.coins;
  g.inventory.fill(500);
  s.draw();
  const int level = g.warehouseLevel;
  EXPECT_EQ(s.h.tapLabel(tr("storage.upgrade")), harness::Tap::Ran);
  EXPECT_EQ(g.warehouseLevel, level + 1);
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Bustle));
  EXPECT_TRUE(s.h.toasts().empty());
}

TEST(Storage, FullRowsStillScrollByTheGap) {
  Storage s;
  core::Game& g = s.g();
  // 16 goods in eight columns: two rows, exactly what the 194-high band holds.
  for (int id = 0; id < 16; ++id) g.inventory[std::size_t(id)] = 1;
  s.app().sellItem = 0;
  s.draw();
  EXPECT_FLOAT_EQ(s.app().panelScrollMax, 10);
  s.app().sellItem = -1;
  s.draw();  // no detail bar: the band grows to three rows
  EXPECT_FLOAT_EQ(s.app().panelScrollMax, 0);
}

}  // namespace
