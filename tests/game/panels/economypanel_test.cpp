// The economy panel through the harness: the tab row and the tab a name
// opens, the overview's figures and 24 bars against the economy book over a
// scripted day, category columns with ties and a short panel, the market's
// repeated sales and purchases against its prices, the goods outlook, the
// workshops list and its way to the building panel and back, big orders taken
// and delivered in parts, shares bought and sold, and the layout checker's
// self-test lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/economy/economy.h"
#include "core/economy/market.h"
#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/trade/firms.h"
#include "game/panels/economy/economy.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 180, kY = 130, kW = 900, kH = 480;
constexpr float kBodyTop = kY + 52, kCardW = kW - 14;
constexpr double kNow = 1.7e9 + 1800;  // half past a full hour

std::string tr(const char* key) { return i18n::tr(key); }

struct Economy {
  harness::Panel h;

  explicit Economy(int tab = 0, int level = 10) {
    core::Game& g = h.game();
    g.level = level;
    g.chestSeen = level;
    g.coins = 1000;
    game::App& app = h.app();
    app.timeScale = 0;  // now() stands at the origin
    app.clockOrigin = kNow;
    app.panel = game::kEconomyPanel;
    app.economyTab = tab;
  }
  core::Game& g() { return h.game(); }
  game::App& app() { return h.app(); }
  void draw(float w = kW, float height = kH) {
    h.draw([w, height](game::App& a) { a.drawEconomy(kX, kY, w, height); });
  }
  // Texts drawn in this colour, in drawing order.
  std::vector<std::string> textsIn(std::uint32_t colour) const {
    std::vector<std::string> found;
    for (const render::DrawOp* op : h.ops(render::DrawOp::Text))
      if (op->colour == render::rgba(colour)) found.emplace_back(h.log.text(*op));
    return found;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& each : h.texts()) n += each == text;
    return n;
  }
};

// ---- Frame and tabs ------------------------------------------------------------

TEST(EconomyFrame, TabsSwitchAndResetTheScroll) {
  Economy e(1);
  e.draw();
  for (int i = 0; i < 6; ++i) EXPECT_NE(e.h.text(tr(("eco.tab" + std::to_string(i)).c_str())), nullptr) << i;
  EXPECT_NE(e.h.text(tr("eco.tab1"), render::rgba(0x3A2A10)), nullptr);  // the active tab
  EXPECT_NE(e.h.text(tr("eco.tab0"), render::rgba(0x7A6450)), nullptr);
  e.app().panelScroll = 300;
  e.draw();
  EXPECT_FLOAT_EQ(e.app().panelScroll, 300);  // 86 cards reach far below
  e.h.journal();
  const float tw = (kW - 40) / 6;
  EXPECT_EQ(e.h.tap(kX + 3 * (tw + 8) + tw / 2, kY + 20), harness::Tap::Ran);
  EXPECT_EQ(e.app().economyTab, 3);
  EXPECT_FLOAT_EQ(e.app().panelScroll, 0);
  EXPECT_TRUE(e.h.journal().empty());  // a tab is no button: no journal line
}

TEST(EconomyFrame, OpenedByNameWithItsTabClamped) {
  struct Case {
    const char* name;
    int tab;
  };
  for (const Case& c : {Case{"economy", 2}, Case{"economy:4", 4}, Case{"economy:9", 5}, Case{"economy:-3", 0}}) {
    Economy e(2);
    e.app().panel = 0;
    e.app().openPanel(c.name);
    EXPECT_EQ(e.app().panel, game::kEconomyPanel) << c.name;
    EXPECT_EQ(e.app().economyTab, c.tab) << c.name;
  }
  Economy e;
  e.app().economyTab = 7;  // a settings file from elsewhere
  e.draw();
  EXPECT_EQ(e.app().economyTab, 5);
}

TEST(EconomyFrame, SelfTestLinesOnlyInLayoutCheckWithTheVariable) {
  struct Case {
    bool mode, variable, drawn;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                        Case{true, true, true}}) {
    Economy e;
    e.app().layoutCheck = c.mode;
    if (c.variable)
      setenv("ZTOSTREL_LC_SELFTEST", "1", 1);
    else
      unsetenv("ZTOSTREL_LC_SELFTEST");
    e.draw();
    const render::DrawOp* one = e.h.text("SELFTEST OVERLAP ONE");
    const render::DrawOp* two = e.h.text("SELFTEST OVERLAP TWO");
    EXPECT_EQ(one != nullptr, c.drawn);
    EXPECT_EQ(two != nullptr, c.drawn);
    if (one && two) {
      EXPECT_FLOAT_EQ(one->x, kX + 40);
      EXPECT_FLOAT_EQ(one->y, kY + kH / 2);
      EXPECT_FLOAT_EQ(two->x, kX + 50);
      EXPECT_FLOAT_EQ(two->y, kY + kH / 2 + 4);
      EXPECT_GT(one->x + one->w, two->x);  // they overlap by construction
    }
  }
  unsetenv("ZTOSTREL_LC_SELFTEST");
}

TEST(EconomyFrame, ListSchemeAndAmountSteps) {
  EXPECT_FLOAT_EQ(game::listScrollMax(0, 60, 6, 300), 0);
  EXPECT_FLOAT_EQ(game::listScrollMax(4, 60, 6, 300), 0);      // 258 fit
  EXPECT_FLOAT_EQ(game::listScrollMax(86, 60, 6, 376), 5294);  // 86 x 66 - 6 - 376
  for (int i : {-5, 0}) EXPECT_EQ(game::amountStep(i), 1);
  EXPECT_EQ(game::amountStep(2), 50);
  for (int i : {4, 9}) EXPECT_EQ(game::amountStep(i), 1000);
  game::CardList list;
  list.top = 100, list.height = 200, list.cardH = 60, list.gap = 6;
  EXPECT_TRUE(game::cardShown(list, 40));   // bottom on the list top
  EXPECT_FALSE(game::cardShown(list, 39));
  EXPECT_TRUE(game::cardShown(list, 300));  // top on the list bottom
  EXPECT_FALSE(game::cardShown(list, 301));
  EXPECT_TRUE(game::cardWhole(list, 240));
  EXPECT_FALSE(game::cardWhole(list, 241));
  EXPECT_FALSE(game::cardWhole(list, 99));
}

TEST(EconomyFrame, AmountSelectorChoosesTheStep) {
  Economy e(1);
  e.draw();
  EXPECT_NE(e.h.labelled("1\xC3\x97"), nullptr);
  e.h.journal();
  EXPECT_EQ(e.h.tapLabel("100\xC3\x97"), harness::Tap::Ran);
  EXPECT_EQ(e.app().economyStep, 3);
  EXPECT_EQ(e.h.journal(), (std::vector<std::string>{"tap \"100\xC3\x97\" in economy"}));
  // A tiny panel keeps the steps at no width rather than a negative one.
  e.draw(150, 300);
  for (const render::DrawOp* box : e.h.ops(render::DrawOp::Box)) EXPECT_GE(box->w, 0);
}

// ---- Overview ------------------------------------------------------------------

// Books a day: each entry an hour back, a category and an amount.
struct Booking {
  int hoursBack;
  core::EcoCat category;
  int amount;
};
void book(core::Game& g, const std::vector<Booking>& bookings) {
  for (const Booking& b : bookings) core::ecoBook(g, b.category, b.amount, kNow - 3600.0 * b.hoursBack);
}

TEST(EconomyOverview, FiguresAndBarsFollowTheBook) {
  Economy e;
  core::Game& g = e.g();
  // Oldest first: the bucket of 24 hours back is the current hour's and is overwritten by it.
  book(g, {{24, core::EcoCat::Trader, 999},
           {23, core::EcoCat::Ship, 40},
           {5, core::EcoCat::Building, -1000},
           {3, core::EcoCat::Wishes, 70},
           {3, core::EcoCat::Seeds, -70},
           {1, core::EcoCat::Orders, 750},
           {1, core::EcoCat::Sales, 250},
           {0, core::EcoCat::Sales, 500},
           {0, core::EcoCat::Purchases, -200}});
  const core::EcoTotals hour = core::ecoSum(g, kNow, 1), day = core::ecoSum(g, kNow, 24);
  ASSERT_EQ(day.totalIncome, 40 + 70 + 750 + 250 + 500);  // the Trader's 999 counts nowhere
  ASSERT_EQ(day.income[5], 0);
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("eco.coins_now", {"1,000"})), nullptr);
  EXPECT_NE(e.h.text(i18n::fmt("eco.hour", {"500", "200"})), nullptr);
  EXPECT_EQ(hour.totalIncome, 500);
  EXPECT_NE(e.h.text(i18n::fmt("eco.day", {"1,610", "1,270"})), nullptr);

  // The bars: one per hour with a net flow, the current hour rightmost.
  const render::DrawOp* title = e.h.text(tr("eco.chart"));
  ASSERT_NE(title, nullptr);
  const float small = title->h, body = kH - 52;
  const float cardTop = title->y + small + 6, cardH = std::min(150.0f, 0.36f * body) - small - 6;
  const float mid = cardTop + cardH / 2, slot = (kW - 20) / 24, reach = cardH / 2 - 8;
  int bars = 0;
  for (const render::DrawOp* box : e.h.ops(render::DrawOp::Box)) {
    if (box->radius != 3) continue;
    ++bars;
    const int i = int(std::lround((box->x - kX - 10 - 2) / slot));
    const int net = core::ecoHourNet(g, kNow, 23 - i);
    ASSERT_NE(net, 0) << "a bar for a quiet hour " << i;
    EXPECT_NEAR(box->x, kX + 10 + i * slot + 2, 0.01);
    EXPECT_NEAR(box->w, slot - 4, 0.01);
    EXPECT_NEAR(box->h, std::abs(net) * reach / 1000.0f, 0.01) << i;  // the largest flow is -1000
    EXPECT_EQ(box->colour, render::rgba(net > 0 ? 0x5FA544 : 0xD2533F));
    EXPECT_NEAR(net > 0 ? box->y + box->h : box->y, mid, 0.01);
  }
  EXPECT_EQ(bars, 4);  // hours 23, 5, 1 and 0; hour 3 moved coins but nets nothing

  // Income: Sales and Orders tie at 750 and keep category order.
  EXPECT_EQ(e.textsIn(0x5FA544), (std::vector<std::string>{"+750", "+750", "+70", "+40"}));
  const render::DrawOp* sales = e.h.text(tr("eco.cat0"));
  const render::DrawOp* orders = e.h.text(tr("eco.cat1"));
  ASSERT_NE(sales, nullptr);
  ASSERT_NE(orders, nullptr);
  EXPECT_LT(sales->y, orders->y);
  EXPECT_EQ(e.textsIn(0xD2533F), (std::vector<std::string>{"\xE2\x80\x93" "1,000", "\xE2\x80\x93" "200",
                                                           "\xE2\x80\x93" "70"}));
}

TEST(EconomyOverview, NewGameShowsZerosAndNothingBooked) {
  Economy e;
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("eco.hour", {"0", "0"})), nullptr);
  EXPECT_NE(e.h.text(i18n::fmt("eco.day", {"0", "0"})), nullptr);
  EXPECT_EQ(e.count(tr("eco.none")), 2);
  int bars = 0, zeroLines = 0;
  for (const render::DrawOp* box : e.h.ops(render::DrawOp::Box)) {
    bars += box->radius == 3;
    zeroLines += box->h == 1 && box->radius == 0 && box->w == kW - 20;
  }
  EXPECT_EQ(bars, 0);
  EXPECT_EQ(zeroLines, 1);
}

TEST(EconomyOverview, SingleCoinFillsHalfTheCardLessEight) {
  Economy e;
  book(e.g(), {{0, core::EcoCat::Sales, 1}});
  e.draw();
  const render::DrawOp* title = e.h.text(tr("eco.chart"));
  ASSERT_NE(title, nullptr);
  const float cardTop = title->y + title->h + 6;
  const render::DrawOp* bar = nullptr;
  for (const render::DrawOp* box : e.h.ops(render::DrawOp::Box))
    if (box->radius == 3) bar = box;
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->y, cardTop + 8, 0.01);
  EXPECT_NEAR(bar->x, kX + 10 + 23 * (kW - 20) / 24 + 2, 0.01);
}

TEST(EconomyOverview, ColumnRowsSortStablyAndStopAtTheBodyBottom) {
  std::array<std::int64_t, core::kEcoCatCount> amounts{};
  amounts = {5, 9, 0, 5, -3, 9, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5};
  std::array<game::CatAmount, core::kEcoCatCount> rows{};
  const int n = game::columnRows(amounts, &rows);
  std::vector<int> order;
  for (int i = 0; i < n; ++i) order.push_back(rows[std::size_t(i)].category);
  EXPECT_EQ(order, (std::vector<int>{1, 5, 0, 3, 15, 8}));

  std::array<int, 24> nets{};
  EXPECT_EQ(game::chartScale(nets), 1);
  nets[3] = -40;
  nets[9] = 25;
  EXPECT_EQ(game::chartScale(nets), 40);

  // Sixteen categories on a short panel: the rows end where the body ends.
  Economy e;
  for (int c = 0; c < core::kEcoCatCount; ++c) book(e.g(), {{2, core::EcoCat(c), 100 + c}});
  e.draw(kW, 360);
  const std::vector<std::string> shown = e.textsIn(0x5FA544);
  ASSERT_GE(shown.size(), 1u);
  EXPECT_LT(shown.size(), 16u);
  EXPECT_EQ(shown.front(), "+115");  // Auto mode took the most
  float last = 0;
  for (const render::DrawOp* op : e.h.ops(render::DrawOp::Text))
    if (op->colour == render::rgba(0x5FA544)) last = std::max(last, op->y);
  EXPECT_LE(last + e.h.text("+115")->h, kY + 360);
  EXPECT_FLOAT_EQ(e.app().panelScrollMax, 0);
}

// ---- Market and goods ------------------------------------------------------------

// Where card i's buttons lie on the market tab (list from 52 below the selector).
float marketCardTop(int i) { return kBodyTop + 52 + 66 * float(i); }

TEST(EconomyMarket, StoredGoodsFirstAndAllEightySix) {
  Economy e(1);
  core::Game& g = e.g();
  std::array<core::Item, core::kItemCount> items{};
  ASSERT_EQ(game::marketItems(g, &items), 86);
  for (int i = 0; i < 86; ++i) EXPECT_EQ(int(items[std::size_t(i)]), i);
  g.inventory[85] = 1;
  g.inventory[40] = 3;
  game::marketItems(g, &items);
  EXPECT_EQ(int(items[0]), 40);
  EXPECT_EQ(int(items[1]), 85);
  EXPECT_EQ(int(items[2]), 0);
  EXPECT_EQ(game::goodsItems(core::Game(), core::EcoTotals(), &items), 0);
  core::EcoTotals day;
  day.sold[7] = 2;
  EXPECT_EQ(game::goodsItems(g, day, &items), 3);
  EXPECT_EQ(int(items[2]), 7);
  e.draw();
  EXPECT_FLOAT_EQ(e.app().panelScrollMax, game::listScrollMax(86, 60, 6, kH - 52 - 52));
  EXPECT_NE(e.h.text(game::itemName(core::Item(40))), nullptr);
}

TEST(EconomyMarket, ButtonsFollowStockLockAndCoins) {
  Economy e(1);
  core::Game& g = e.g();
  g.inventory[0] = 9;
  g.inventory[1] = 9;
  g.locked[1] = 1;
  const int price = core::marketBuyPrice(g, core::Item(0));
  g.coins = price * 10;
  e.app().economyStep = 1;  // 10
  e.draw();
  auto enabledAt = [&](float x, float y) {
    const game::App::Hit* hit = e.app().hitAt(x, y);
    return hit && hit->handler && hit->repeat;
  };
  const float sellX = kX + kCardW - 318 + 75, buyX = kX + kCardW - 158 + 75;
  EXPECT_FALSE(enabledAt(sellX, marketCardTop(0) + 30));  // 9 in store, 10 asked
  EXPECT_TRUE(enabledAt(buyX, marketCardTop(0) + 30));    // exactly the coins for ten
  EXPECT_FALSE(enabledAt(sellX, marketCardTop(1) + 30));  // locked
  e.app().economyStep = 0;
  e.draw();
  EXPECT_TRUE(enabledAt(sellX, marketCardTop(0) + 30));
  EXPECT_FALSE(enabledAt(sellX, marketCardTop(1) + 30));  // locked whatever the stock
  g.coins = price * 10 - 1;
  e.app().economyStep = 1;
  e.draw();
  EXPECT_FALSE(enabledAt(buyX, marketCardTop(0) + 30));
}

TEST(EconomyMarket, SellAndBuyAtTheMarketsPrices) {
  Economy e(1);
  core::Game& g = e.g();
  g.inventory[0] = 20;
  e.app().economyStep = 1;
  const int sellPrice = core::marketPrice(g, core::Item(0));
  e.draw();
  e.h.journal();
  EXPECT_EQ(e.h.tap(kX + kCardW - 318 + 75, marketCardTop(0) + 30), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[0], 10);
  EXPECT_EQ(g.coins, 1000 + 10 * sellPrice);
  EXPECT_EQ(e.h.sounds, (std::vector<int>{0, 22}));
  EXPECT_TRUE(e.app().saveSoon);
  EXPECT_EQ(e.h.journal(), (std::vector<std::string>{"tap \"" + tr("eco.sell") + "\" in economy"}));

  // Buying past the warehouse refuses with its text and the failure sound.
  e.h.sounds.clear();
  g.coins = 1000000;
  g.inventory[2] = g.storageCap() - g.storageUsed() - 5;
  e.draw();
  const int before = g.inventory[2];
  // The tab stayed on screen: the cards keep the order they came in, item 2 in its own row.
  e.h.tap(kX + kCardW - 158 + 75, marketCardTop(2) + 30);
  EXPECT_EQ(g.inventory[2], before);
  EXPECT_EQ(g.inventory[1], 0);
  EXPECT_EQ(e.h.sounds, (std::vector<int>{0, 5}));
  EXPECT_EQ(e.h.toasts().back(), tr("msg.storage_full"));
  EXPECT_EQ(g.coins, 1000000);
}

TEST(EconomyMarket, HeldBuyRepeatsUntilTheCoinsRunOut) {
  Economy e(1);
  core::Game& g = e.g();
  game::App& app = e.app();
  const core::Item item = core::Item(0);
  const int first = core::marketBuyPrice(g, item);
  g.coins = first * 5;  // prices rise with every purchase: fewer than five follow
  const float x = kX + kCardW - 158 + 75, y = marketCardTop(0) + 30;
  e.draw();
  // Press, then frames: the shell's repeat runs the held hit between draws.
  app.pointerX = x, app.pointerY = y, app.pressX = x, app.pressY = y;
  app.pressed = true;
  app.armHold();
  std::int64_t paid = 0;
  int bought = 0;
  for (int frame = 0; frame < 600; ++frame) {
    const int price = core::marketBuyPrice(g, item), coins = g.coins;
    app.appTime += 1.0 / 60;
    app.repeatHeld();
    if (g.coins != coins) {
      EXPECT_EQ(coins - g.coins, price) << "a purchase at the price shown";
      paid += coins - g.coins;
      ++bought;
    }
    e.draw();
  }
  app.pressed = false;
  EXPECT_GE(bought, 3);
  EXPECT_EQ(g.inventory[0], bought);
  EXPECT_EQ(paid, first * 5 - g.coins);
  EXPECT_LT(g.coins, core::marketBuyPrice(g, item));
  const game::App::Hit* hit = app.hitAt(x, y);
  ASSERT_NE(hit, nullptr);
  EXPECT_FALSE(hit->handler);  // drawn disabled: nothing repeats
  EXPECT_EQ(std::count(e.h.sounds.begin(), e.h.sounds.end(), 5), 0) << "the repeat stopped, no refusals";
}

// The fault seen in play: buying the first units of a good, or selling its
// last, moved its card, and the held button or the next tap at the same place
// went on with the good that slid in. A table of stocks; the finger stays on
// the potato's button while every frame is drawn anew.
struct MarketCase {
  const char* what;
  std::vector<std::pair<core::Item, int>> stock;
  bool sell;  // else buy
  int wantPotato;
};

// The market tab with a case's stock drawn once; the potato's button where
// the player sees it then, and the stock of every good at that moment.
struct PotatoMarket : Economy {
  float x = 0, y = 0;
  std::vector<int> before;
  explicit PotatoMarket(const MarketCase& c) : Economy(1) {
    g().coins = 100000;
    for (const auto& [item, n] : c.stock) g().inventory[std::size_t(item)] = n;
    draw();
    std::array<core::Item, core::kItemCount> items{};
    game::marketItems(g(), &items);
    const int row = int(std::find(items.begin(), items.end(), core::Item::potato) - items.begin());
    x = kX + kCardW - (c.sell ? 318 : 158) + 75;
    y = marketCardTop(row) + 30;
    before = stocks();
  }
  int potatoes() { return g().inventory[std::size_t(core::Item::potato)]; }
  std::vector<int> stocks() { return std::vector<int>(g().inventory.begin(), g().inventory.end()); }
  // Every other good's stock as the case began: nothing else was bought or sold.
  std::vector<int> othersBefore() {
    std::vector<int> want = before;
    want[std::size_t(core::Item::potato)] = potatoes();
    return want;
  }
};

TEST(EconomyMarket, AHeldButtonStaysWithItsGood) {
  using core::Item;
  const MarketCase cases[] = {
      // In play: 4 s on Buy bought 1 potato and 5 gold ore.
      {"held Buy on a good with no stock", {{Item::wheat, 5}, {Item::goldore, 5}}, false, -1},
      // In play: 7 s on Sell sold 5 potatoes and 3 sugarcane.
      {"held Sell on the last units", {{Item::potato, 5}, {Item::sugarcane, 3}}, true, 0},
  };
  for (const MarketCase& c : cases) {
    SCOPED_TRACE(c.what);
    PotatoMarket e(c);
    e.h.holdDrawing(e.x, e.y, c.sell ? 7.0 : 4.0, [](game::App& app) { app.drawEconomy(kX, kY, kW, kH); });
    if (c.wantPotato >= 0) {
      EXPECT_EQ(e.potatoes(), c.wantPotato);
    } else {
      EXPECT_GE(e.potatoes(), 10) << "4 s of repeats buy potatoes all along";
    }
    EXPECT_EQ(e.stocks(), e.othersBefore()) << "no other good was bought or sold";
  }
}

TEST(EconomyMarket, TwoTapsAtOnePlaceActOnTheSameGood) {
  using core::Item;
  const MarketCase cases[] = {
      {"buying the first potatoes", {{Item::wheat, 5}, {Item::goldore, 5}}, false, 2},
      {"selling the last two potatoes", {{Item::potato, 2}, {Item::sugarcane, 3}}, true, 0},
      {"selling the last potato: the second tap meets its disabled button", {{Item::potato, 1}, {Item::sugarcane, 3}},
       true, 0},
  };
  for (const MarketCase& c : cases) {
    SCOPED_TRACE(c.what);
    PotatoMarket e(c);
    EXPECT_EQ(e.h.tap(e.x, e.y), harness::Tap::Ran);
    e.draw();  // the frame between the taps
    const bool lastOne = c.sell && e.potatoes() == 0;
    EXPECT_EQ(e.h.tap(e.x, e.y), lastOne ? harness::Tap::Blocked : harness::Tap::Ran);
    EXPECT_EQ(e.potatoes(), c.wantPotato);
    EXPECT_EQ(e.stocks(), e.othersBefore()) << "no other good was bought or sold";
  }
}

TEST(EconomyMarket, TheOrderIsTakenAgainWhenTheTabComesBack) {
  Economy e(1);
  core::Game& g = e.g();
  const struct {
    const char* what;
    std::uint32_t drawnUpTo;  // as the last drawing left it; the frame now is 10
    bool fresh;
  } cases[] = {
      {"drawn in the frame before", 10, false},
      {"drawn already in this frame", 11, false},
      {"never drawn", 0, true},
      {"not drawn in the frame before: the tab was left", 9, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::MarketOrder kept;
    g.inventory[std::size_t(core::Item::potato)] = 0;
    game::marketOrder(g, &kept, 0);  // taken with nothing in store: id order
    kept.drawnUpTo = c.drawnUpTo;
    g.inventory[std::size_t(core::Item::potato)] = 1;
    const auto& items = game::marketOrder(g, &kept, 10);
    EXPECT_EQ(items[0], c.fresh ? core::Item::potato : core::Item::wheat);
    EXPECT_EQ(kept.drawnUpTo, 11u);
  }
  // Through the panel: a potato bought, the overview shown, the market again: it leads.
  g.inventory[std::size_t(core::Item::potato)] = 0;
  g.inventory[std::size_t(core::Item::wheat)] = 4;
  e.draw();
  EXPECT_EQ(e.h.tap(kX + kCardW - 158 + 75, marketCardTop(3) + 30), harness::Tap::Ran);  // wheat, corn, carrot, potato
  e.draw();
  EXPECT_EQ(g.inventory[std::size_t(core::Item::potato)], 1);
  e.app().economyTab = 0;
  e.draw();
  e.app().economyTab = 1;
  e.draw();
  EXPECT_EQ(e.h.tap(kX + kCardW - 318 + 75, marketCardTop(1) + 30), harness::Tap::Ran);  // wheat, potato, corn
  EXPECT_EQ(g.inventory[std::size_t(core::Item::potato)], 0);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::wheat)], 4);
}

// Seen in play: the potato sold out at 1x (its row stays, Sell grey), then
// 10x and back to 1x, and the next tap on that row sold sugarcane; Buy at 10x
// on it bought another good. A new amount step is work in the tab: the rows
// stay where they are until the tab comes on screen again.
TEST(EconomyMarket, TheOrderStaysWhenTheAmountChanges) {
  using core::Item;
  const struct {
    const char* what;
    std::vector<const char*> steps;  // tapped after the last potato was sold
    bool sell;                        // the next tap: Sell, else Buy, on the potato's row
    harness::Tap tap;
    int wantPotato;
  } cases[] = {
      {"10x and back to 1x, then Sell: grey, nothing sold", {"10\xC3\x97", "1\xC3\x97"}, true, harness::Tap::Blocked, 0},
      {"10x, then Buy: ten potatoes", {"10\xC3\x97"}, false, harness::Tap::Ran, 10},
      {"50x, 100x and back to 1x, then Buy: one potato", {"50\xC3\x97", "100\xC3\x97", "1\xC3\x97"}, false,
       harness::Tap::Ran, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MarketCase start{"the last potato sold", {{Item::potato, 1}, {Item::sugarcane, 3}}, true, 0};
    PotatoMarket e(start);
    const float buyX = e.x + 160;  // the Buy button beside the Sell one
    EXPECT_EQ(e.h.tap(e.x, e.y), harness::Tap::Ran);
    ASSERT_EQ(e.potatoes(), 0);
    for (const char* step : c.steps) {
      e.draw();
      EXPECT_EQ(e.h.tapLabel(step), harness::Tap::Ran) << step;
    }
    e.draw();
    EXPECT_EQ(e.h.tap(c.sell ? e.x : buyX, e.y), c.tap);
    EXPECT_EQ(e.potatoes(), c.wantPotato);
    EXPECT_EQ(e.stocks(), e.othersBefore()) << "no other good was bought or sold";
  }
}

TEST(EconomyGoods, OutlookTable) {
  Economy e(2);
  struct Case {
    std::int64_t in, out;
    int stock;
    std::string text;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {0, 48, 5, i18n::fmt("eco.lasts", {"2:30:00"}), 0xD2533F},  // 2 an hour
      {0, 48, 0, tr("eco.steady"), 0x7A6450},
      {10, 10, 3, tr("eco.steady"), 0x7A6450},
      {0, 0, 3, tr("eco.steady"), 0x7A6450},
      {11, 10, 0, tr("eco.grows"), 0x5FA544},
      {0, 1, 100, i18n::fmt("eco.lasts", {"2400:00:00"}), 0xD2533F},  // 1/24 an hour
  };
  for (const Case& c : cases) {
    std::uint32_t colour = 0;
    EXPECT_EQ(game::goodsOutlook(e.app(), c.in, c.out, c.stock, &colour), c.text);
    EXPECT_EQ(colour, c.colour) << c.text;
  }
}

TEST(EconomyGoods, CardsShowFlowsWithoutButtons) {
  Economy e(2);
  core::Game& g = e.g();
  e.draw();
  EXPECT_EQ(e.h.ops(render::DrawOp::Icon).size(), 0u);  // an empty store and book: no cards
  g.inventory[5] = 5;
  core::ecoSold(g, core::Item(5), 48, kNow);
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("eco.flow", {"0", "48"})), nullptr);
  EXPECT_NE(e.h.text(i18n::fmt("eco.lasts", {"2:30:00"}), render::rgba(0xD2533F)), nullptr);
  EXPECT_EQ(e.h.labelled(tr("eco.sell")), nullptr);
}

// ---- Workshops ---------------------------------------------------------------------

struct Island : Economy {
  Island() : Economy(3) {}
  int workshop(core::Kind kind, bool staffed) {
    core::Building* b = core::addBuilding(g(), kind, 4 + 6 * int(g().buildings.size()), 10);
    const int id = b->id;
    if (staffed) {
      core::Villager* v = core::addVillager(g(), core::kind(kind)->job);
      v->work = id;
      g().building(id)->worker = v->id;
    }
    return id;
  }
};

TEST(EconomyWorkshops, FinishedWorkshopsLeastBusyFirst) {
  Island e;
  core::Game& g = e.g();
  std::vector<const core::Building*> list;
  game::workshopList(g, &list);
  EXPECT_TRUE(list.empty());
  const int busy = e.workshop(core::Kind::bakery, true);
  const int idle1 = e.workshop(core::Kind::sawmill, true);
  const int site = e.workshop(core::Kind::bakery, true);
  const int idle2 = e.workshop(core::Kind::bakery, true);
  core::addBuilding(g, core::Kind::cottage, 40, 40);
  g.building(site)->buildEnd = kNow + 100;
  core::Task task;
  task.recipe = 0;
  while (core::recipe(task.recipe)->kind != core::Kind::bakery) ++task.recipe;
  task.end = kNow + 60;
  g.building(busy)->queue.push_back(task);
  std::vector<int> ids;
  game::workshopList(g, &list);
  for (const core::Building* b : list) ids.push_back(b->id);
  EXPECT_EQ(ids, (std::vector<int>{idle1, idle2, busy}));
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("eco.busy", {"0", std::to_string(core::buildingSlots(*g.building(idle1)))}),
                     render::rgba(0xD2533F)),
            nullptr);
  EXPECT_NE(e.h.text(i18n::fmt("eco.busy", {"1", std::to_string(core::buildingSlots(*g.building(busy)))}),
                     render::rgba(0x5FA544)),
            nullptr);
}

TEST(EconomyWorkshops, StatusLines) {
  Island e;
  core::Game& g = e.g();
  g.inventory.fill(0);
  const int bakery = e.workshop(core::Kind::bakery, true);
  const core::Recipe* first = nullptr;
  for (const core::Recipe& r : core::allRecipes())
    if (!first && r.kind == core::Kind::bakery && r.level <= g.level && r.tier <= 1) first = &r;
  ASSERT_NE(first, nullptr);
  ASSERT_GE(first->nIn, 1);
  const core::Item needed = first->inputs[0].item;
  const std::string idle = tr("eco.idle");
  const std::string missing = idle + "  \xC2\xB7  " + i18n::fmt("eco.missing", {game::itemName(needed)});
  EXPECT_EQ(game::workshopStatus(e.app(), g, *g.building(bakery)), missing);
  g.inventory.fill(500);
  EXPECT_EQ(game::workshopStatus(e.app(), g, *g.building(bakery)), idle);
  g.locked[std::size_t(needed)] = 1;  // locked counts as missing however much is stored
  EXPECT_EQ(game::workshopStatus(e.app(), g, *g.building(bakery)), missing);
  g.locked[std::size_t(needed)] = 0;

  // The worker gone: "no worker" whatever the queue, red only while it is empty.
  g.building(bakery)->worker = 999;
  EXPECT_EQ(game::workshopStatus(e.app(), g, *g.building(bakery)), tr("eco.noworker"));
  e.draw();
  EXPECT_NE(e.h.text(tr("eco.noworker"), render::rgba(0xD2533F)), nullptr);
  EXPECT_NE(e.h.text(game::kindName(core::Kind::bakery)), nullptr);  // no name behind it
  core::Task task;
  task.recipe = int(first - core::allRecipes().data());
  task.end = kNow + 60;
  g.building(bakery)->queue.push_back(task);
  EXPECT_EQ(game::workshopStatus(e.app(), g, *g.building(bakery)), tr("eco.noworker"));
  e.draw();
  EXPECT_NE(e.h.text(tr("eco.noworker"), render::rgba(0x7A6450)), nullptr);
  g.building(bakery)->worker = 0;
  core::Villager* v = core::addVillager(g, core::Job::none);
  g.building(bakery)->worker = v->id;
  EXPECT_EQ(game::workshopStatus(e.app(), g, *g.building(bakery)), "");  // working
}

TEST(EconomyWorkshops, CardOpensTheBuildingAndTheCloseComesBack) {
  Island e;
  core::Game& g = e.g();
  std::vector<int> ids;
  for (int i = 0; i < 9; ++i) ids.push_back(e.workshop(core::Kind::bakery, true));
  e.app().panelScroll = 70;  // card 1 at the list top, card 0 half hidden
  e.draw();
  EXPECT_FLOAT_EQ(e.app().panelScrollMax, game::listScrollMax(9, 64, 6, kH - 52));
  e.h.journal();
  const float top1 = kBodyTop + 70 - 70;
  EXPECT_EQ(e.h.tap(kX + 30, top1 + 32), harness::Tap::Ran);
  EXPECT_TRUE(e.h.journal().empty());
  EXPECT_EQ(e.app().panel, 2);
  EXPECT_EQ(e.app().selectedBuilding, ids[1]);
  EXPECT_FLOAT_EQ(e.app().panelScroll, 0);
  e.app().closeTapped();
  EXPECT_EQ(e.app().panel, game::kEconomyPanel);
  EXPECT_EQ(e.app().economyTab, 3);
  EXPECT_FLOAT_EQ(e.app().panelScroll, 70);
  (void)g;
}

TEST(EconomyWorkshops, BadgeTapsOnlyOnWholeCards) {
  Island e;
  core::Game& g = e.g();
  int recipe = 0;
  while (core::recipe(recipe)->kind != core::Kind::bakery) ++recipe;
  std::vector<int> ids;
  g.inventory.fill(500);  // auto mode starts only with the inputs at hand
  for (int i = 0; i < 8; ++i) {  // enough to scroll
    ids.push_back(e.workshop(core::Kind::bakery, true));
    g.building(ids.back())->autoRecipes = {recipe};
  }
  e.app().panelScroll = 20;  // card 0 starts 20 above the list
  e.draw();
  const float badgeX = kX + 0.7f * kCardW - 26;
  // Card 0's badge shows, but a tap there is the card's: the building opens.
  EXPECT_EQ(e.h.tap(badgeX, kBodyTop + 12), harness::Tap::Ran);
  EXPECT_EQ(e.app().panel, 2);
  EXPECT_EQ(e.app().selectedBuilding, ids[0]);
  EXPECT_EQ(g.building(ids[0])->autoOn, 0);
  // Card 1 lies whole: its badge switches auto mode and the panel stays.
  e.app().panel = game::kEconomyPanel;
  e.app().panelScroll = 20;
  e.draw();
  e.h.journal();
  EXPECT_EQ(e.h.tap(badgeX, kBodyTop - 20 + 70 + 32), harness::Tap::Ran);
  EXPECT_EQ(e.app().panel, game::kEconomyPanel);
  EXPECT_EQ(g.building(ids[1])->autoOn, 1);
  EXPECT_EQ(e.h.journal().front(), "tap \"auto workshop\" on building#" + std::to_string(ids[1]));
}

// ---- Big orders --------------------------------------------------------------------

core::Game::Contract order(int id, bool taken, double end, int deposit) {
  core::Game::Contract c;
  c.id = id;
  c.seed = 1234u + unsigned(id);
  c.lines = {{core::Item(0), 10}, {core::Item(1), 4}};
  c.delivered = {0, 0};
  c.reward = 5000;
  c.deposit = deposit;
  c.xp = 10;
  c.deadline = end;
  c.taken = taken;
  return c;
}

TEST(EconomyContracts, LockedBelowLevelSixAndEmptyAtSix) {
  {
    Economy e(4, 5);
    e.g().contracts.push_back(order(1, false, kNow + 3000, 100));
    e.draw();
    EXPECT_NE(e.h.text(i18n::fmt("con.locked", {"6"})), nullptr);
    EXPECT_EQ(e.h.labelled(tr("con.take")), nullptr);
    EXPECT_EQ(e.h.text(i18n::fmt("con.house", {core::isleName(1235)})), nullptr);
  }
  Economy e(4, 6);
  e.draw();
  std::string joined;
  for (const std::string& t : e.textsIn(0x7A6450)) joined += t;
  EXPECT_NE(joined.find(e.app().ui.wrap(0, tr("con.none"), kW).front()), std::string::npos);
  EXPECT_EQ(e.h.labelled(tr("con.take")), nullptr);  // no cards
  EXPECT_FLOAT_EQ(e.app().panelScrollMax, 0);
}

TEST(EconomyContracts, AcceptPaysTheDepositAndDeliverGoesInParts) {
  Economy e(4, 6);
  core::Game& g = e.g();
  g.contracts.push_back(order(7, false, kNow + 3000, 1000));
  g.coins = 999;
  e.draw();
  ASSERT_EQ(e.h.labelled(tr("con.take")), nullptr);  // one coin short: disabled
  EXPECT_NE(e.h.text(i18n::fmt("con.offer", {"50:00"}), render::rgba(0x7A6450)), nullptr);
  g.coins = 1000;
  e.draw();
  e.h.journal();
  ASSERT_EQ(e.h.tapLabel(tr("con.take")), harness::Tap::Ran);
  EXPECT_EQ(e.h.journal(), (std::vector<std::string>{"tap \"" + tr("con.take") + "\" in economy",
                                                     "tap \"take contract\" #7"}));
  EXPECT_EQ(g.coins, 0);
  EXPECT_TRUE(g.contracts[0].taken);
  EXPECT_EQ(e.h.sounds.back(), 1);
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("con.due", {"3:00:00"}), render::rgba(0x7A6450)), nullptr);
  bool golden = false;
  for (const render::DrawOp* ring : e.h.ops(render::DrawOp::Ring))
    golden |= ring->colour == render::rgba(0xF2B33D) && ring->line == 2.5f;
  EXPECT_TRUE(golden);

  // Nothing in store: refused with the failure sound.
  e.h.sounds.clear();
  ASSERT_EQ(e.h.tapLabel(tr("con.deliver")), harness::Tap::Ran);
  EXPECT_EQ(e.h.sounds, (std::vector<int>{0, 5}));
  EXPECT_EQ(e.h.toasts().back(), tr("msg.no_material"));
  // Part of the goods: sound 6, the counters rise; the first line shows green.
  g.inventory[0] = 10;
  g.inventory[1] = 1;
  e.h.sounds.clear();
  e.draw();
  e.h.tapLabel(tr("con.deliver"));
  EXPECT_EQ(e.h.sounds, (std::vector<int>{0, 6}));
  EXPECT_EQ(g.contracts[0].delivered, (std::vector<int>{10, 1}));
  e.draw();
  EXPECT_NE(e.h.text("10/10", render::rgba(0x5FA544)), nullptr);
  EXPECT_NE(e.h.text("1/4", render::rgba(0x3E2E22)), nullptr);
  // The rest completes it: sound 24, reward and deposit paid, the card gone.
  g.inventory[1] = 3;
  e.h.sounds.clear();
  e.h.tapLabel(tr("con.deliver"));
  EXPECT_EQ(e.h.sounds, (std::vector<int>{0, 24}));
  EXPECT_TRUE(g.contracts.empty());
  EXPECT_EQ(g.coins, 6000);
}

TEST(EconomyContracts, DeadlineTurnsRedUnderHalfAnHour) {
  struct Case {
    bool taken;
    double left;
    std::uint32_t colour;
  };
  for (const Case& c : {Case{true, 1799, 0xD2533F}, Case{true, 1800, 0x7A6450}, Case{false, 600, 0x7A6450},
                        Case{true, -50, 0xD2533F}}) {
    Economy e(4, 6);
    e.g().contracts.push_back(order(3, c.taken, kNow + c.left, 10));
    e.draw();
    const std::string text = i18n::fmt(c.taken ? "con.due" : "con.offer", {e.app().timeText(std::max(0.0, c.left))});
    EXPECT_NE(e.h.text(text, render::rgba(c.colour)), nullptr) << text;
  }
}

// ---- Shares --------------------------------------------------------------------------

core::Game::Firm firm(int id, float price, int shares, std::int64_t invested, float trend = 0) {
  core::Game::Firm f;
  f.id = id;
  f.seed = 77u + unsigned(id);
  f.sector = id % 6;
  f.price = price;
  f.refPrice = price;
  f.trend = trend;
  f.shares = shares;
  f.invested = invested;
  return f;
}

// The sell and buy buttons of card i.
float shareCardTop(game::App& app, int i) {
  const float rowStep = app.ui.lineHeight(0) + 6, small = app.ui.lineHeight(2);
  return kBodyTop + rowStep + small + 10 + 52 + 70 * float(i);
}

TEST(EconomyShares, LockedBelowLevelSix) {
  Economy e(5, 5);
  e.g().firms.push_back(firm(1, 100, 0, 0));
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("con.locked", {"6"})), nullptr);
  EXPECT_EQ(e.h.labelled(tr("eco.buy")), nullptr);
}

TEST(EconomyShares, BuyAndSellMoveCoinsAndHolding) {
  Economy e(5, 6);
  core::Game& g = e.g();
  g.firms.push_back(firm(4, 100, 0, 0));
  g.firms.push_back(firm(5, 20, 0, 0));
  const int buy = core::firmBuyPrice(g.firms[0]), sell = core::firmSellPrice(g.firms[0]);
  ASSERT_EQ(buy, 103);
  ASSERT_EQ(sell, 97);
  g.coins = 103;
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("firm.depot", {"0", "0:00"})), nullptr);  // no payout time yet
  EXPECT_EQ(e.h.labelled(tr("eco.sell")), nullptr);                      // nothing held
  for (const render::DrawOp* ring : e.h.ops(render::DrawOp::Ring)) EXPECT_NE(ring->colour, render::rgba(0xF2B33D));
  e.h.journal();
  const float top = shareCardTop(e.app(), 0);
  ASSERT_EQ(e.h.tap(kX + kCardW - 138 + 65, top + 32), harness::Tap::Ran);
  EXPECT_EQ(e.h.journal(), (std::vector<std::string>{"tap \"" + tr("eco.buy") + "\" in economy",
                                                     "tap \"buy shares\" #4"}));
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(g.firms[0].shares, 1);
  EXPECT_EQ(e.h.sounds.back(), 1);
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("firm.loss", {"6"}), render::rgba(0xD2533F)), nullptr);
  EXPECT_NE(e.h.text(i18n::fmt("firm.depot", {"97", "0:00"})), nullptr);
  e.h.sounds.clear();
  ASSERT_EQ(e.h.tap(kX + kCardW - 278 + 65, top + 32), harness::Tap::Ran);
  EXPECT_EQ(e.h.journal().back(), "tap \"sell shares\" #4");
  EXPECT_EQ(g.coins, 97);
  EXPECT_EQ(g.firms[0].shares, 0);
  EXPECT_EQ(g.firms[0].invested, 0);
  EXPECT_EQ(e.h.sounds, (std::vector<int>{0, 22}));
}

TEST(EconomyShares, GainAtCostAndAmountGatesSelling) {
  Economy e(5, 6);
  core::Game& g = e.g();
  g.firms.push_back(firm(1, 100, 999, 999 * 97, 0.004f));
  g.firms.push_back(firm(2, 100, 0, 0, 0.0041f));
  g.dividendNext = kNow + 90;
  g.coins = 0;
  e.app().economyStep = 4;  // 1000
  e.draw();
  EXPECT_NE(e.h.text(i18n::fmt("firm.gain", {"0"}), render::rgba(0x5FA544)), nullptr);
  EXPECT_NE(e.h.text(i18n::fmt("firm.depot", {"96,903", "1:30"})), nullptr);
  EXPECT_EQ(e.h.ops(render::DrawOp::Tri).size(), 1u);  // 0.004 exactly draws none
  const float top = shareCardTop(e.app(), 0);
  const game::App::Hit* sell = e.app().hitAt(kX + kCardW - 278 + 65, top + 32);
  ASSERT_NE(sell, nullptr);
  EXPECT_FALSE(sell->handler);
  e.app().economyStep = 3;  // 100
  e.draw();
  sell = e.app().hitAt(kX + kCardW - 278 + 65, top + 32);
  ASSERT_NE(sell, nullptr);
  EXPECT_TRUE(sell->handler);
  e.h.tap(kX + kCardW - 278 + 65, top + 32);
  EXPECT_EQ(g.firms[0].shares, 899);
  EXPECT_EQ(g.coins, 9700);
  EXPECT_EQ(game::portfolioValue(g), 899 * 97);
}

// ---- Small windows ---------------------------------------------------------------

TEST(EconomyFrame, TinyWindowDrawsNoNegativeSizes) {
  for (int tab = 0; tab < game::kEconomyTabs; ++tab) {
    Economy e(tab, 12);
    core::Game& g = e.g();
    g.inventory[0] = 50;
    book(g, {{0, core::EcoCat::Sales, 300}, {2, core::EcoCat::Building, -90}});
    g.contracts.push_back(order(1, true, kNow + 600, 10));
    core::Game::Firm f;
    f.id = 1, f.price = 50, f.shares = 3, f.invested = 100;
    g.firms.push_back(f);
    core::addBuilding(g, core::Kind::bakery, 10, 10);
    e.draw(120, 90);
    for (const render::DrawOp* box : e.h.ops(render::DrawOp::Box)) {
      EXPECT_GE(box->w, 0) << "tab " << tab;
      EXPECT_GE(box->h, 0) << "tab " << tab;
    }
    EXPECT_GE(e.app().panelScrollMax, 0);
    EXPECT_GE(e.app().panelScroll, 0);
  }
}

}  // namespace
