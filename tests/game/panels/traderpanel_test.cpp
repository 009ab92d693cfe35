// The trader panel through the panel harness: the away and locked texts, his
// buy list with its one and all buttons, his three offers with their price
// buttons and "Sold", and every handler's success and refusal; a button acts
// only on the good or offer it was drawn for, in the visit it was drawn in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "core/trade/trader.h"
#include "core/work/tick.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 194, kY = 107, kW = 892, kH = 499;

std::string tr(const char* key) { return i18n::tr(key); }

core::TraderBuy want(core::Item item, int quantity, int price) {
  core::TraderBuy row;
  row.item = item;
  row.quantity = quantity;
  row.price = price;
  return row;
}
core::TraderSell offer(std::uint8_t kind, int quantity, int price) {
  core::TraderSell row;
  row.kind = kind;
  row.quantity = quantity;
  row.price = price;
  if (kind == core::kOfferGear) {
    row.gear.slot = 0;
    row.gear.rarity = core::Rarity::Epic;
    row.gear.metal = 1;
    row.gear.loot = 3;
  }
  return row;
}

struct Trader {
  harness::Panel h;
  explicit Trader(bool docked = true) {
    core::Game& g = h.game();
    g.level = 5;
    g.chestSeen = 1000;
    core::addBuilding(g, core::Kind::harbor, 5, 5);
    core::forceTrader(h.app().now());
    if (!docked) core::g_traderShift += core::kTraderStay + 600;  // he left ten minutes ago
    g.traderBuys = {want(core::Item::honey, 7, 40), want(core::Item::cheese, 0, 90), want(core::Item::goldore, 3, 120)};
    g.traderSells = {offer(core::kOfferGear, 1, 3000), offer(core::kOfferBricks, 15, 400), offer(core::kOfferTokens, 5, 650)};
    h.app().panel = 28;
  }
  ~Trader() { core::resetTraderShift(); }
  void draw() {
    h.draw([](game::App& app) { app.drawTrader(kX, kY, kW, kH); });
  }
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
  harness::Tap tapNth(const std::string& label, int n) {
    int seen = 0;
    for (const auto& hit : h.app().lastHits)
      if (hit.tap >= 0 && h.app().tapLabel(hit) == label && seen++ == n) return h.tap(hit.x + hit.w / 2, hit.y + hit.h / 2);
    return harness::Tap::Missed;
  }
};

std::string itemText(core::Item item) { return i18n::tr(("item." + std::string(core::itemKey(item))).c_str()); }

TEST(TraderPanel, AwayOrLockedText) {
  const std::string away = i18n::fmt("trader.away", {"5:04:00"}), locked = i18n::fmt("trader.locked", {"5"});
  const struct {
    int level;
    bool harbour, window;
    std::string text;
  } rows[] = {
      {5, true, false, away},     // he left ten minutes ago and comes back in 21600 - 3360 s
      {4, true, true, locked},    // his time, but the player is too young
      {5, false, true, locked},   // his time, but no harbour
      {12, false, false, locked},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level * 100 + row.harbour * 10 + row.window);
    Trader t(row.window);
    t.h.game().level = row.level;
    if (!row.harbour) t.h.game().buildings.clear();
    t.draw();
    // The wrapped lines, joined again, are the one text; all centred, none tappable.
    std::string joined;
    for (const std::string& text : t.h.texts()) joined += (joined.empty() ? "" : " ") + text;
    EXPECT_EQ(joined, row.text);
    for (const render::DrawOp* op : t.h.ops(render::DrawOp::Text)) EXPECT_EQ(op->x, kX + kW / 2);
    EXPECT_TRUE(t.h.app().lastHits.empty());
  }
}

TEST(TraderPanel, BuyListRowsAndTheirButtons) {
  Trader t;
  core::Game& g = t.h.game();
  g.inventory[std::size_t(core::Item::honey)] = 3;
  g.inventory[std::size_t(core::Item::cheese)] = 10;
  t.draw();
  EXPECT_TRUE(t.shows(itemText(core::Item::honey) + "  \xC2\xB7  " + i18n::fmt("trader.each", {"40"})));
  EXPECT_TRUE(t.shows(i18n::fmt("trader.want", {"7"}) + "  \xC2\xB7  " + i18n::fmt("wish.have", {"3", "7"})));
  EXPECT_TRUE(t.shows(tr("trader.enough")));
  // Honey: 3 of 7 wanted in stock, so "All (3)"; cheese: he has enough; gold ore: none in stock.
  EXPECT_NE(t.h.labelled(i18n::fmt("trader.sell_all", {"3"})), nullptr);
  int ones = 0;
  for (const auto& hit : t.h.app().lastHits) ones += hit.tap >= 0 && t.h.app().tapLabel(hit) == "1\xC3\x97";
  EXPECT_EQ(ones, 1);
  EXPECT_EQ(t.h.labelled(i18n::fmt("trader.sell_all", {"0"})), nullptr);

  const int coins = g.coins;
  EXPECT_EQ(t.tapNth("1\xC3\x97", 0), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::honey)], 2);
  EXPECT_EQ(g.traderBuys[0].quantity, 6);
  EXPECT_EQ(g.coins, coins + 40);
  EXPECT_EQ(t.h.sounds.back(), int(sound::Sfx::Coins));
  EXPECT_TRUE(t.h.toasts().empty());
  EXPECT_TRUE(t.h.app().saveSoon);
  t.draw();
  EXPECT_EQ(t.h.tapLabel(i18n::fmt("trader.sell_all", {"2"})), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::honey)], 0);
  EXPECT_EQ(g.traderBuys[0].quantity, 4);
  EXPECT_EQ(g.coins, coins + 120);

  // Sold elsewhere between drawing and tapping: "no material".
  g.inventory[std::size_t(core::Item::honey)] = 2;
  t.draw();
  g.inventory[std::size_t(core::Item::honey)] = 0;
  EXPECT_EQ(t.h.tapLabel(i18n::fmt("trader.sell_all", {"2"})), harness::Tap::Ran);
  EXPECT_EQ(t.h.toasts(), (std::vector<std::string>{tr("msg.no_material")}));
  EXPECT_EQ(t.h.sounds.back(), int(sound::Sfx::Fail));
}

TEST(TraderPanel, OffersBoughtOnceAndRefusedAfterHeLeft) {
  Trader t;
  core::Game& g = t.h.game();
  g.coins = 3500;
  t.draw();
  const std::string gear = t.h.app().gearName(g.traderSells[0].gear);
  EXPECT_TRUE(t.shows(gear));
  EXPECT_TRUE(t.shows("15 \xC3\x97 " + itemText(core::Item::brick)));
  EXPECT_TRUE(t.shows(i18n::fmt("fest.marks", {"5"})));
  EXPECT_TRUE(t.shows(tr("trader.sells")));
  EXPECT_EQ(t.h.tapLabel("3,000"), harness::Tap::Ran);
  EXPECT_EQ(g.coins, 500);
  EXPECT_EQ(g.wardrobe.size(), 1u);
  EXPECT_EQ(t.h.sounds.back(), int(sound::Sfx::Collect));
  t.draw();
  EXPECT_TRUE(t.shows(tr("trader.sold")));
  EXPECT_EQ(t.h.labelled("3,000"), nullptr);
  EXPECT_EQ(t.h.tapLabel("650"), harness::Tap::Missed);  // 500 coins: grey
  EXPECT_EQ(t.h.tapLabel("400"), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::brick)], 15);

  // He casts off between the frame and the tap.
  g.coins = 1000;
  t.draw();
  core::g_traderShift += core::kTraderStay;
  EXPECT_EQ(t.h.tapLabel("650"), harness::Tap::Ran);
  EXPECT_EQ(t.h.toasts().back(), tr("msg.invalid"));
  EXPECT_EQ(g.festPoints, 0);
  t.draw();
  EXPECT_NE(t.h.texts().front().find(tr("trader.away").substr(0, 12)), std::string::npos);

  // An empty sell list keeps its heading and shows no cards.
  Trader empty;
  empty.h.game().traderSells.clear();
  empty.h.game().traderBuys.clear();
  empty.draw();
  EXPECT_TRUE(empty.shows(tr("trader.sells")));
  EXPECT_TRUE(empty.h.app().lastHits.empty());
}

// The taps of one drawn frame, in order; a pass between them is one nobody
// saw: the clock moves on and the island with it, the hits stay.
enum class Step { One0, All0, Price0, NextVisit, Leave, Tick30 };

TEST(TraderPanel, AButtonActsOnlyOnTheRowItWasDrawnFor) {
  const struct {
    const char* what;
    std::vector<Step> steps;
    int coins;                        // gained (or spent) by the taps after the last pass
    std::vector<std::string> results; // the result lines of the journal
  } rows[] = {
      {"a pass into his next visit, 1\u00D7", {Step::NextVisit, Step::One0}, 0, {}},
      {"a pass into his next visit, a price", {Step::NextVisit, Step::Price0}, 0, {}},
      {"a pass in which he left, 1\u00D7", {Step::Leave, Step::One0}, 0, {}},
      {"a pass in which he left, a price", {Step::Leave, Step::Price0}, 0, {}},
      // Still there: each tap acts, and the command decides.
      {"two taps on 1\u00D7", {Step::One0, Step::One0}, 20, {"result msg.ok", "result msg.ok"}},
      {"All, then 1\u00D7 of the same row", {Step::All0, Step::One0}, 50, {"result msg.ok", "result msg.invalid"}},
      {"a pass with him still here, 1\u00D7", {Step::Tick30, Step::One0}, 10, {"result msg.ok"}},
      {"two taps on a price", {Step::Price0, Step::Price0}, -3000, {"result msg.ok", "result msg.invalid"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Trader t;
    core::Game& g = t.h.game();
    g.traderVisit = core::traderVisitAt(t.h.app().now());  // his lists are this visit's
    g.traderBuys[0] = want(core::Item::plank, 5, 10);
    g.inventory.fill(500);  // whatever his next visit wants is in stock
    g.coins = 100000;
    t.draw();
    t.h.journal();
    int coins = g.coins;
    for (const Step step : row.steps) {
      if (step == Step::One0) {
        EXPECT_EQ(t.tapNth("1\xC3\x97", 0), harness::Tap::Ran);
      } else if (step == Step::All0) {
        EXPECT_EQ(t.h.tapLabel(i18n::fmt("trader.sell_all", {"5"})), harness::Tap::Ran);
      } else if (step == Step::Price0) {
        EXPECT_EQ(t.h.tapLabel("3,000"), harness::Tap::Ran);
      } else {
        t.h.app().clockOrigin += step == Step::NextVisit ? core::kTraderPeriod
                                 : step == Step::Leave   ? core::kTraderStay
                                                         : 30;
        core::tick(g, t.h.app().now());
        coins = g.coins;
      }
    }
    std::vector<std::string> results;
    for (const std::string& line : t.h.journal())
      if (line.rfind("result ", 0) == 0) results.push_back(line);
    EXPECT_EQ(results, row.results);
    EXPECT_EQ(g.coins - coins, row.coins);
  }
}

}  // namespace
