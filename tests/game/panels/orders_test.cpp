// The market's orders and the export ship through the panel harness: the
// order board's columns, countdowns, stock counts, delivery and drop against
// core (refusals too), the market's tabs, and the ship's three views with
// filling crates and setting sail. A tap acts only on the order or crate it
// was drawn for, and the floating pay is the pay the panel showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/trade/supply.h"
#include "core/work/tick.h"
#include "game/panels/market/orders.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 190, kY = 150, kW = 900, kH = 470;

using core::Item;
std::string tr(const char* key) { return i18n::tr(key); }
std::size_t at(Item good) { return std::size_t(good); }

struct Market {
  harness::Panel h;
  float width = kW;
  Market() {
    h.game().level = 10;
    h.game().chestSeen = 10;
    h.app().panel = 4;
    h.app().ordersTab = 0;
    // Every slot waits a minute, unless a test fills it.
    for (core::Order& order : h.game().orders) {
      order.lines.clear();
      order.time = h.app().now() + 60;
    }
  }
  core::Game& g() { return h.game(); }
  game::App& app() { return h.app(); }
  void order(int slot, std::vector<core::OrderLine> lines, int coins = 90, int xp = 12) {
    core::Order& o = g().orders[std::size_t(slot)];
    o.lines = std::move(lines);
    o.coins = coins;
    o.xp = xp;
    o.time = app().now();
    o.look = 4;
  }
  void draw() {
    const float w = width;
    h.draw([w](game::App& app) { app.drawOrders(kX, kY, w, kH); });
  }
  // The x of every enabled "Deliver" button, in drawing order.
  std::vector<float> deliverXs() {
    std::vector<float> xs;
    for (const auto& hit : app().lastHits)
      if (hit.tap >= 0 && app().tapLabel(hit) == tr("orders.deliver")) xs.push_back(hit.x);
    return xs;
  }
  harness::Tap drop(int slot) {
    const int columns = game::orderColumns(width, 1);
    const int rows = (6 + columns - 1) / columns;
    const float cw = (width - 14 * float(columns - 1)) / float(columns), ch = (kH - 52 - 14 * float(rows - 1)) / float(rows);
    const float cx = kX + float(slot % columns) * (cw + 14), cy = kY + 52 + float(slot / columns) * (ch + 14);
    return h.tap(cx + cw - 56 + 23, cy + ch - 54 + 22);
  }
};

TEST(Orders, BoardColumnsByWidth) {
  EXPECT_EQ(game::orderColumns(701, 1), 3);
  EXPECT_EQ(game::orderColumns(700, 1), 2);
  EXPECT_EQ(game::orderColumns(1000, 1.5f), 2);
  EXPECT_EQ(game::customerCell(0), 113);
  EXPECT_EQ(game::customerCell(14), 127);
  EXPECT_EQ(game::customerCell(15), 180);
  EXPECT_EQ(game::customerCell(23), 113);
  for (const float width : {900.0f, 640.0f}) {
    SCOPED_TRACE(width);
    Market m;
    m.width = width;
    m.g().inventory.fill(100);
    for (int k = 0; k < 6; ++k) m.order(k, {{Item::wheat, 2}});
    m.draw();
    const std::vector<float> xs = m.deliverXs();
    ASSERT_EQ(xs.size(), 6u);
    const int columns = width > 700 ? 3 : 2;
    const float cw = (width - 14 * float(columns - 1)) / float(columns);
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(xs[std::size_t(k)], kX + float(k % columns) * (cw + 14) + 10);
  }
}

TEST(Orders, EmptySlotCountsDownAndFilledShowsStock) {
  Market m;
  core::Game& g = m.g();
  g.orders[0].time = m.app().now() - 5;  // due, not yet refilled
  m.order(1, {{Item::wheat, 5}, {Item::egg, 3}}, 1200, 30);
  g.inventory[at(Item::wheat)] = 7;
  g.inventory[at(Item::egg)] = 2;
  m.draw();
  EXPECT_NE(m.h.text(i18n::fmt("orders.next_in", {"0:00"})), nullptr);
  EXPECT_NE(m.h.text(i18n::fmt("orders.next_in", {"1:00"})), nullptr);
  EXPECT_NE(m.h.text("7/5", render::rgba(0x2E6E1E)), nullptr);
  EXPECT_NE(m.h.text("2/3", render::rgba(0xB03A2A)), nullptr);
  EXPECT_NE(m.h.text("1,200"), nullptr);
  EXPECT_NE(m.h.text("30"), nullptr);
  // Short of eggs: Deliver is off, the drop button is on.
  EXPECT_TRUE(m.deliverXs().empty());
  EXPECT_NE(m.h.labelled("\u00D7"), nullptr);
  // An empty slot has nothing to tap.
  int drops = 0;
  for (const auto& hit : m.app().lastHits) drops += hit.tap >= 0 && m.app().tapLabel(hit) == "\u00D7" ? 1 : 0;
  EXPECT_EQ(drops, 1);
}

TEST(Orders, DeliverPaysAndFloatsOverEveryMarket) {
  for (int markets : {0, 2}) {
    SCOPED_TRACE(markets);
    Market m;
    core::Game& g = m.g();
    for (int i = 0; i < markets; ++i) core::addBuilding(g, core::Kind::market, 10 + 5 * i, 10);
    m.order(2, {{Item::bread, 4}}, 150, 9);
    g.inventory[at(Item::bread)] = 4;
    m.draw();
    const int coins = g.coins;
    m.h.journal();
    ASSERT_EQ(m.h.tapLabel(tr("orders.deliver")), harness::Tap::Ran);
    EXPECT_EQ(m.h.journal(), (std::vector<std::string>{"tap \"" + tr("orders.deliver") + "\" in orders-0", "result msg.ok"}));
    EXPECT_EQ(g.coins, coins + 150);
    EXPECT_EQ(g.inventory[at(Item::bread)], 0);
    EXPECT_TRUE(g.orders[2].lines.empty());
    EXPECT_EQ(m.h.sounds.back(), int(sound::Sfx::Trumpet));
    ASSERT_EQ(int(m.app().floaters.size()), markets);
    for (const auto& floater : m.app().floaters) EXPECT_EQ(floater.text, "+150");
    EXPECT_TRUE(m.app().saveSoon);
  }
}

TEST(Orders, LockedGoodFailsAndStockGoneFails) {
  Market m;
  core::Game& g = m.g();
  m.order(0, {{Item::milk, 2}});
  g.inventory[at(Item::milk)] = 2;
  g.locked[at(Item::milk)] = 1;
  m.draw();
  m.h.journal();
  ASSERT_EQ(m.h.tapLabel(tr("orders.deliver")), harness::Tap::Ran);  // a lock does not disable it
  EXPECT_EQ(m.h.journal()[1], "result msg.item_locked");
  EXPECT_EQ(m.h.toasts().back(), tr("msg.item_locked"));
  EXPECT_EQ(m.h.sounds.back(), int(sound::Sfx::Fail));
  g.locked[at(Item::milk)] = 0;
  m.draw();
  g.inventory[at(Item::milk)] = 1;  // used up since the frame
  m.h.journal();
  m.h.tapLabel(tr("orders.deliver"));
  EXPECT_EQ(m.h.journal()[1], "result msg.no_material");
  EXPECT_EQ(g.orders[0].lines.size(), 1u);
}

TEST(Orders, DropEmptiesTheSlotAndOnlyASuccessSaves) {
  Market m;
  core::Game& g = m.g();
  m.order(4, {{Item::stone, 30}});
  m.draw();
  m.app().saveSoon = false;
  ASSERT_EQ(m.drop(4), harness::Tap::Ran);
  EXPECT_TRUE(g.orders[4].lines.empty());
  EXPECT_TRUE(m.app().saveSoon);
  m.draw();
  EXPECT_NE(m.h.text(i18n::fmt("orders.next_in", {"2:00"})), nullptr);
  // Dropped elsewhere between the frame and the tap: the order drawn is gone,
  // the tap does nothing, and there is nothing to save.
  m.order(5, {{Item::stone, 30}});
  m.draw();
  g.orders[5].lines.clear();
  m.app().saveSoon = false;
  m.h.journal();
  ASSERT_EQ(m.drop(5), harness::Tap::Ran);
  EXPECT_EQ(m.h.journal().size(), 1u);  // the tap's own line only
  EXPECT_TRUE(m.h.toasts().empty());
  EXPECT_FALSE(m.app().saveSoon);
}

TEST(Orders, TabsInTheirPlacesWithTheWishCount) {
  Market m;
  core::Game& g = m.g();
  m.draw();
  EXPECT_NE(m.h.text(tr("market.wishes")), nullptr);
  for (int i = 0; i < 3; ++i) {
    core::Villager* v = core::addVillager(g, core::Job::none);
    core::Wish w;
    w.villager = v->id;
    w.item = Item::bread;
    w.quantity = 1;
    w.expires = m.app().now() + 600;
    g.wishes.push_back(w);
  }
  m.draw();
  const render::DrawOp* orders = m.h.text(tr("market.orders"));
  const render::DrawOp* wishes = m.h.text(tr("market.wishes") + " (3)");
  const render::DrawOp* sell = m.h.text(tr("market.sell"));
  ASSERT_TRUE(orders && wishes && sell);
  EXPECT_LT(orders->x, wishes->x);
  EXPECT_LT(wishes->x, sell->x);

  // The sell tab: every good, no boats and no throw-away row.
  g.inventory[at(Item::wood)] = 20;
  m.app().sellItem = int(Item::wood);
  m.app().panelScroll = 30;
  const float tw = std::min(240.0f, (kW - 24) / 3);
  ASSERT_EQ(m.h.tap(kX + 2 * (tw + 12) + tw / 2, kY + 20), harness::Tap::Ran);
  EXPECT_EQ(m.app().ordersTab, 1);
  EXPECT_EQ(m.app().sellItem, -1);
  EXPECT_EQ(m.app().panelScroll, 0);
  m.draw();
  EXPECT_EQ(m.app().sellCells, std::vector<int>{int(Item::wood)});
  m.h.tap(kX + 46, kY + 52 + 46);
  m.draw();
  EXPECT_NE(m.h.text(i18n::fmt("storage.sellall", {"20"})), nullptr);
  EXPECT_EQ(m.h.text(tr("inv.discard")), nullptr);
  m.h.journal();
  m.h.tap(kX + kW - 540 + 70 + 32, kY + kH - 54 + 25);  // 10×
  EXPECT_EQ(g.inventory[at(Item::wood)], 10);
  EXPECT_EQ(m.h.journal()[0], "tap \"10\u00D7\" in orders-1");

  // The wishes tab draws the wish list.
  m.h.tap(kX + 1 * (tw + 12) + tw / 2, kY + 20);
  EXPECT_EQ(m.app().ordersTab, 2);
  g.inventory[at(Item::bread)] = 1;
  m.draw();
  EXPECT_NE(m.h.labelled(tr("wish.fulfill")), nullptr);
}

// The journal's result lines since the last look: one per command a tap ran.
// At level 3, one experience point short of level 4: any pay with
// experience opens the level-4 chest (160 coins) inside the command.
void oneXpShortOfLevel4(core::Game& g) {
  g.level = 3;
  g.chestSeen = 3;
  g.xp = core::xpToReachLevel(4) - 1;
}

std::vector<std::string> resultLines(harness::Panel& h) {
  std::vector<std::string> results;
  for (const std::string& line : h.journal())
    if (line.rfind("result ", 0) == 0) results.push_back(line);
  return results;
}

// The taps of one drawn frame, in order; a "tick" between them is a pass
// nobody saw: the clock moves on and the island with it, the hits stay.
enum class Step { Deliver0, Drop0, Deliver1, Tick30, Tick130 };

TEST(Orders, ATapActsOnlyOnTheOrderItWasDrawnFor) {
  const struct {
    const char* what;
    std::vector<Step> steps;
    int delivered;                    // orders paid for
    bool slot0Open;                   // slot 0 holds an order afterwards
    std::vector<std::string> results; // the result lines of the journal
  } rows[] = {
      {"two taps on Deliver in one frame", {Step::Deliver0, Step::Deliver0}, 1, false, {"result msg.ok"}},
      {"Drop, then Deliver of the same card", {Step::Drop0, Step::Deliver0}, 0, false, {"result msg.ok"}},
      {"Deliver, a pass refills the slot, Deliver", {Step::Deliver0, Step::Tick30, Step::Deliver0}, 1, true,
       {"result msg.ok"}},
      {"Drop, a pass refills the slot, Drop", {Step::Drop0, Step::Tick130, Step::Drop0}, 0, true, {"result msg.ok"}},
      {"Drop, a pass refills the slot, Deliver", {Step::Drop0, Step::Tick130, Step::Deliver0}, 0, true,
       {"result msg.ok"}},
      // Still there: the next card's Deliver after the first one's, and after a pass.
      {"Deliver, then the next card's Deliver", {Step::Deliver0, Step::Deliver1}, 2, false,
       {"result msg.ok", "result msg.ok"}},
      {"a pass, then Deliver", {Step::Tick30, Step::Deliver0}, 1, false, {"result msg.ok"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Market m;
    core::Game& g = m.g();
    g.inventory.fill(500);  // whatever a refilled slot asks for is in stock
    m.order(0, {{Item::bread, 2}}, 77, 5);
    m.order(1, {{Item::wheat, 3}}, 50, 5);
    m.draw();
    m.h.journal();
    const core::Order shown = g.orders[0];
    const int coins = g.coins;
    for (const Step step : row.steps) {
      if (step == Step::Deliver0 || step == Step::Deliver1) {
        const game::App::Hit* deliver = nullptr;
        int seen = 0;
        for (const auto& hit : m.app().lastHits)
          if (hit.tap >= 0 && m.app().tapLabel(hit) == tr("orders.deliver") && seen++ == (step == Step::Deliver1))
            deliver = &hit;
        ASSERT_NE(deliver, nullptr);
        EXPECT_EQ(m.h.tap(deliver->x + deliver->w / 2, deliver->y + deliver->h / 2), harness::Tap::Ran);
      } else if (step == Step::Drop0) {
        EXPECT_EQ(m.drop(0), harness::Tap::Ran);
      } else {
        m.app().clockOrigin += step == Step::Tick30 ? 30 : 130;
        core::tick(g, m.app().now());
      }
    }
    EXPECT_EQ(resultLines(m.h), row.results);
    EXPECT_EQ(g.stats[std::size_t(core::Stat::Orders)], row.delivered);
    EXPECT_EQ(g.coins, coins + (row.delivered > 0 ? 77 : 0) + (row.delivered > 1 ? 50 : 0));
    EXPECT_EQ(!g.orders[0].lines.empty(), row.slot0Open);
    if (row.slot0Open) { EXPECT_NE(g.orders[0].time, shown.time) << "a new order, untouched"; }
    EXPECT_TRUE(m.h.toasts().empty());
  }
}

TEST(Orders, DeliverFloatsTheOrdersPayNotTheLevelChestsToo) {
  Market m;
  core::Game& g = m.g();
  oneXpShortOfLevel4(g);
  core::addBuilding(g, core::Kind::market, 10, 10);
  m.order(0, {{Item::bread, 1}}, 77, 4);
  g.inventory[at(Item::bread)] = 1;
  m.draw();
  const int coins = g.coins;
  ASSERT_EQ(m.h.tapLabel(tr("orders.deliver")), harness::Tap::Ran);
  EXPECT_EQ(g.level, 4);
  EXPECT_EQ(g.coins, coins + 77 + 160);  // the level-4 chest paid inside the delivery
  ASSERT_EQ(m.app().floaters.size(), 1u);
  EXPECT_EQ(m.app().floaters[0].text, "+77");
}

// ---- The export ship ----

struct Ship {
  harness::Panel h;
  Ship() {
    h.game().level = 5;
    h.game().chestSeen = 5;
    h.app().panel = 5;
  }
  core::Game& g() { return h.game(); }
  void dock(std::vector<core::Crate> crates) {
    g().shipState = 1;
    g().shipTime2 = h.app().now() + 3600;
    g().shipCrates = std::move(crates);
    g().shipCoins = 480;
    g().shipXp = 25;
  }
  void draw() {
    h.draw([](game::App& app) { app.drawShip(kX, kY, kW, kH); });
  }
  harness::Tap tapCrate(int k) {
    const float cw = (kW - 24) / 3, ch = game::crateHeight(kH, h.app().ui.lineHeight(0), 1);
    const float gy = kY + h.app().ui.lineHeight(0) + 10;
    return h.tap(kX + float(k % 3) * (cw + 12) + cw - 20, gy + float(k / 3) * (ch + 12) + ch / 2);
  }
};

TEST(ShipPanel, LockedAndAwayViews) {
  Ship s;
  s.g().level = 2;
  s.g().shipState = 1;  // even docked, below level 3 it waits
  s.draw();
  EXPECT_EQ(game::shipView(s.g()), game::ShipView::Locked);
  EXPECT_EQ(s.h.texts(), std::vector<std::string>{i18n::fmt("ship.from_level", {"3"})});
  EXPECT_TRUE(s.h.app().lastHits.empty());
  s.g().level = 3;
  s.g().shipState = 0;
  s.g().shipBack = s.h.app().now() + 900;
  s.g().stats[std::size_t(core::Stat::Ships)] = 7;
  s.draw();
  EXPECT_EQ(s.h.texts(),
            (std::vector<std::string>{i18n::fmt("ship.arrives_in", {"15:00"}), i18n::fmt("ship.done", {"7"})}));
}

TEST(ShipPanel, FillCratesThenSetSail) {
  Ship s;
  core::Game& g = s.g();
  s.dock({{Item::wheat, 10, 0}, {Item::egg, 6, 0}, {Item::wood, 20, 1}});
  g.inventory[at(Item::wheat)] = 12;
  g.inventory[at(Item::egg)] = 4;
  core::addBuilding(g, core::Kind::harbor, 30, 5);
  core::addBuilding(g, core::Kind::harbor, 30, 15);
  s.draw();
  EXPECT_NE(s.h.text(i18n::fmt("ship.leaves_in", {"1:00:00"})), nullptr);
  EXPECT_NE(s.h.text(i18n::fmt("ship.have", {"12"}), render::rgba(0x7A6450)), nullptr);
  EXPECT_NE(s.h.text(i18n::fmt("ship.have", {"4"}), render::rgba(0xD2533F)), nullptr);
  EXPECT_NE(s.h.text("480"), nullptr);
  int checks = 0;
  for (const render::DrawOp* op : s.h.ops(render::DrawOp::Icon)) checks += op->id == 135 ? 1 : 0;
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(s.h.tapLabel(tr("ship.send")), harness::Tap::Missed);  // two crates still empty
  EXPECT_EQ(s.tapCrate(2), harness::Tap::Missed);                  // a filled crate takes no tap

  // Short of eggs: refused, nothing changes.
  s.h.journal();
  EXPECT_EQ(s.tapCrate(1), harness::Tap::Ran);
  EXPECT_EQ(s.h.journal(), (std::vector<std::string>{"result msg.no_material", "toast! " + tr("msg.no_material")}));
  EXPECT_EQ(g.shipCrates[1].filled, 0);
  EXPECT_EQ(g.inventory[at(Item::egg)], 4);
  // Wheat goes in, without a sound of its own.
  s.h.sounds.clear();
  EXPECT_EQ(s.tapCrate(0), harness::Tap::Ran);
  EXPECT_EQ(g.shipCrates[0].filled, 1);
  EXPECT_EQ(g.inventory[at(Item::wheat)], 2);
  EXPECT_EQ(s.h.sounds, std::vector<int>{0});
  g.inventory[at(Item::egg)] = 6;
  s.draw();
  s.tapCrate(1);
  s.draw();
  const int coins = g.coins;
  ASSERT_EQ(s.h.tapLabel(tr("ship.send")), harness::Tap::Ran);
  EXPECT_EQ(g.coins, coins + 480);
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::ShipSent));
  ASSERT_EQ(s.h.app().floaters.size(), 2u);
  EXPECT_EQ(s.h.app().floaters[0].text, "+480");
  EXPECT_TRUE(s.h.app().saveSoon);
  s.draw();
  EXPECT_NE(s.h.text(i18n::fmt("ship.arrives_in", {"15:00"})), nullptr);
  EXPECT_NE(s.h.text(i18n::fmt("ship.done", {"1"})), nullptr);
}

// A pass nobody saw between the taps: the clock moves on and the island with it.
enum class ShipStep { Crate0, Crate1, Leave, Dock, Tick30 };

TEST(ShipPanel, ATapFillsOnlyTheCrateItWasDrawnFor) {
  const struct {
    const char* what;
    std::vector<ShipStep> steps;
    bool sameShip;                    // the ship drawn is still in
    std::vector<int> filled;          // crates of the ship in the harbour filled afterwards
    std::vector<std::string> results; // the result lines of the journal
  } rows[] = {
      {"the ship leaves and the next docks", {ShipStep::Leave, ShipStep::Dock, ShipStep::Crate0}, false, {}, {}},
      {"a crate, then the next ship docks", {ShipStep::Crate0, ShipStep::Leave, ShipStep::Dock, ShipStep::Crate1},
       false, {}, {"result msg.ok"}},
      {"the ship leaves, none docked yet", {ShipStep::Leave, ShipStep::Crate0}, false, {}, {}},
      // Still there: the command decides.
      {"two taps on one crate", {ShipStep::Crate0, ShipStep::Crate0}, true, {0}, {"result msg.ok", "result msg.invalid"}},
      {"a crate, then the next crate", {ShipStep::Crate0, ShipStep::Crate1}, true, {0, 1},
       {"result msg.ok", "result msg.ok"}},
      {"a pass with the ship still in", {ShipStep::Tick30, ShipStep::Crate1}, true, {1}, {"result msg.ok"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Ship s;
    core::Game& g = s.g();
    g.inventory.fill(500);  // whatever the next ship asks for is in stock
    s.dock({{Item::wheat, 3, 0}, {Item::egg, 2, 0}, {Item::wood, 4, 0}});
    const double leaves = g.shipTime2;
    s.draw();
    s.h.journal();
    for (const ShipStep step : row.steps) {
      if (step == ShipStep::Crate0 || step == ShipStep::Crate1) {
        EXPECT_EQ(s.tapCrate(step == ShipStep::Crate0 ? 0 : 1), harness::Tap::Ran);
        continue;
      }
      s.h.app().clockOrigin += step == ShipStep::Leave ? 3601 : step == ShipStep::Dock ? core::kShipBackUnfilled + 1 : 30;
      core::tick(g, s.h.app().now());
    }
    EXPECT_EQ(resultLines(s.h), row.results);
    EXPECT_EQ(g.shipState == 1 && g.shipTime2 == leaves, row.sameShip);
    std::vector<int> filled;
    for (std::size_t k = 0; k < g.shipCrates.size(); ++k)
      if (g.shipCrates[k].filled) filled.push_back(int(k));
    EXPECT_EQ(filled, row.filled);
  }
}

TEST(ShipPanel, SetSailFloatsTheShipsPayNotTheLevelChestsToo) {
  Ship s;
  core::Game& g = s.g();
  oneXpShortOfLevel4(g);
  core::addBuilding(g, core::Kind::harbor, 30, 5);
  s.dock({{Item::wheat, 3, 1}});
  g.shipCoins = 150;
  g.shipXp = 10;
  s.draw();
  const int coins = g.coins;
  ASSERT_EQ(s.h.tapLabel(tr("ship.send")), harness::Tap::Ran);
  EXPECT_EQ(g.level, 4);
  EXPECT_EQ(g.coins, coins + 150 + 160);  // the level-4 chest paid on the way
  ASSERT_EQ(s.h.app().floaters.size(), 1u);
  EXPECT_EQ(s.h.app().floaters[0].text, "+150");
}

TEST(ShipPanel, DepartureDueReadsZero) {
  Ship s;
  s.dock({{Item::wheat, 10, 1}});
  s.g().shipTime2 = s.h.app().now() - 20;
  s.draw();
  EXPECT_NE(s.h.text(i18n::fmt("ship.leaves_in", {"0:00"})), nullptr);
  EXPECT_NE(s.h.labelled(tr("ship.send")), nullptr);
}

}  // namespace
