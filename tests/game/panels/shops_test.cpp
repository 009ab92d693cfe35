// The outfitter's and the swap shop's counters inside the building panel,
// through the panel harness: the offers and their buy buttons, sold cards and
// the restock line; the swap shop's lists, selections, amounts, quotes (as
// the game's own rule gives them), paging, the swap and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/economy/clothes.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "core/trade/swapshop.h"
#include "core/work/tick.h"
#include "game/panels/shops/swapshop.h"
#include "game/shell/iconatlas.h"
#include "render/scene/gl.h"
#include "i18n/i18n.h"
#include "tests/core/economy/gear_piece.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 194, kY = 107, kW = 892, kH = 499;

std::string tr(const char* key) { return i18n::tr(key); }
std::string itemText(core::Item item) { return i18n::tr(("item." + std::string(core::itemKey(item))).c_str()); }

struct Shop {
  harness::Panel h;
  int id = 0;
  explicit Shop(core::Kind kind) {
    id = core::addBuilding(h.game(), kind, 10, 10)->id;
    h.game().chestSeen = 1000;
    h.app().panel = 2;
    h.app().selectedBuilding = id;
  }
  void draw(float height = kH) {
    h.draw([&](game::App& app) { app.drawBuilding(kX, kY, kW, height); });
  }
  bool shows(const std::string& text, std::uint32_t colour = 0) const {
    return h.text(text, colour ? render::rgba(colour) : 0) != nullptr;
  }
  std::vector<std::string> buttons() {
    std::vector<std::string> labels;
    for (const auto& hit : h.app().lastHits)
      if (hit.tap >= 0) labels.emplace_back(h.app().tapLabel(hit));
    return labels;
  }
  // Item icons of a column: the give column left of the middle, the want column right of it.
  std::vector<const render::DrawOp*> cells(bool wantColumn) const {
    std::vector<const render::DrawOp*> found;
    for (const render::DrawOp* op : h.ops(render::DrawOp::Icon))
      if (op->w == 58 && (op->x > kX + kW / 2) == wantColumn) found.push_back(op);
    return found;
  }
  harness::Tap tapCell(core::Item item, bool wantColumn) {
    for (const render::DrawOp* op : cells(wantColumn))
      if (op->id == game::itemCell(int(item))) return h.tap(op->x + 20, op->y + 20);
    return harness::Tap::Missed;
  }
  const render::DrawOp* buttonFace(const std::string& label) {
    const game::App::Hit* hit = h.labelled(label);
    if (!hit) return nullptr;
    for (const render::DrawOp* op : h.ops(render::DrawOp::Ring))
      if (op->x == hit->x && op->y == hit->y && op->w == hit->w) return op;
    return nullptr;
  }
};

using geartest::piece;

// ---- Outfitter ----

struct Outfitter : Shop {
  Outfitter() : Shop(core::Kind::outfitter) {
    core::Game& g = h.game();
    g.shopOffers = {piece(0, 1, 1, 0, 0), piece(1, 3, 1, 1, 1), piece(3, 4, 2, 0, 3)};
    g.shopNext = h.app().now() + 3725;
  }
  std::string buy(int offer) {
    return i18n::fmt("outfitter.buy", {h.app().num(core::gearBuyPrice(h.game().shopOffers[std::size_t(offer)]))});
  }
};

TEST(Outfitter, ThreeOffersWithPricesAndTheRestockLine) {
  Outfitter o;
  core::Game& g = o.h.game();
  g.wardrobe.resize(4);
  g.coins = core::gearBuyPrice(g.shopOffers[1]);
  o.draw();
  EXPECT_TRUE(o.shows(i18n::fmt("outfitter.next", {"1:02:05", "4"})));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const core::Gear& offer = g.shopOffers[std::size_t(i)];
    EXPECT_TRUE(o.shows(o.h.app().gearName(offer)));
    const bool affordable = g.coins >= core::gearBuyPrice(offer);
    EXPECT_EQ(o.h.labelled(o.buy(i)) != nullptr, affordable);  // grey when the coins do not reach
  }
  EXPECT_TRUE(o.shows("+1 Loot", 0x5FA544));
  // The text keeps the building's icon corner free; the cards start below it.
  for (const render::DrawOp* op : o.h.ops(render::DrawOp::Text))
    if (op->y < kY + 116) { EXPECT_GE(op->x, kX + 126); }
  EXPECT_EQ(o.buttons().back(), tr("btn.move"));
}

TEST(Outfitter, BuyingSendsThePieceToTheWardrobe) {
  Outfitter o;
  core::Game& g = o.h.game();
  const core::Gear bought = g.shopOffers[1];
  const int price = core::gearBuyPrice(bought);
  g.coins = price + 5;
  o.draw();
  o.h.journal();
  EXPECT_EQ(o.h.tapLabel(o.buy(1)), harness::Tap::Ran);
  EXPECT_EQ(g.coins, 5);
  ASSERT_EQ(g.wardrobe.size(), 1u);
  EXPECT_EQ(g.wardrobe[0].slot, bought.slot);
  EXPECT_EQ(g.shopOffers[1].rarity, core::Rarity::Plain);
  EXPECT_EQ(o.h.sounds.back(), int(sound::Sfx::Confirm));
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{tr("outfitter.bought")}));
  const std::vector<std::string> journal = o.h.journal();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "result msg.ok"), journal.end());
  EXPECT_TRUE(o.h.app().saveSoon);
  o.draw();
  EXPECT_TRUE(o.shows(tr("outfitter.sold")));

  // Coins spent elsewhere between the frame and the tap.
  g.coins = core::gearBuyPrice(g.shopOffers[0]);
  o.draw();
  g.coins = 0;
  EXPECT_EQ(o.h.tapLabel(o.buy(0)), harness::Tap::Ran);
  EXPECT_EQ(o.h.toasts().back(), tr("msg.no_coins"));
  EXPECT_EQ(o.h.sounds.back(), int(sound::Sfx::Fail));
}

TEST(Outfitter, AllSoldAndRestockDueAndShortPanels) {
  Outfitter o;
  core::Game& g = o.h.game();
  g.shopOffers = {};
  g.shopNext = o.h.app().now() - 50;  // due: the tick restocks, the panel shows zero
  g.coins = 100000;
  o.draw();
  EXPECT_EQ(o.buttons(), (std::vector<std::string>{tr("btn.move")}));
  int sold = 0;
  for (const std::string& text : o.h.texts()) sold += text == tr("outfitter.sold");
  EXPECT_EQ(sold, 3);
  EXPECT_TRUE(o.shows(i18n::fmt("outfitter.next", {"0:00", "0"})));
  EXPECT_EQ(o.h.tapLabel(tr("btn.move")), harness::Tap::Ran);
  EXPECT_TRUE(o.h.app().movingBuilding);

  // A short panel: swatch and button shrink with the card.
  Outfitter small;
  small.h.game().coins = 100000;
  small.draw(300);
  const game::App::Hit* button = small.h.labelled(small.buy(0));
  ASSERT_NE(button, nullptr);
  EXPECT_LT(button->h, 46);
  EXPECT_GT(button->h, 10);
  for (const render::DrawOp* op : small.h.ops(render::DrawOp::IconTint)) EXPECT_LT(op->w, 0.88f * 64);
}

// Buy acts on the piece its card showed, at the price on the button: when the
// offers changed since the frame (the restock mark passed, with or without a
// tick), it is refused and no coin is taken.
TEST(Outfitter, BuyTakesOnlyThePieceAndPriceItShowed) {
  enum Step { Buy0, Buy1, Mark, Restock };
  const struct {
    const char* what;
    std::vector<Step> steps;
    int spent;                        // coins the taps took
    std::size_t bought;               // pieces in the wardrobe afterwards
    std::vector<std::string> results; // the result lines of the journal
  } rows[] = {
      {"the mark passed, not yet ticked", {Mark, Buy0}, 0, 0, {"result msg.nothing"}},
      {"a pass restocked the shop", {Restock, Buy0}, 0, 0, {"result msg.nothing"}},
      // Still there: each tap acts, and the command decides.
      {"two taps on one Buy", {Buy0, Buy0}, 60, 1, {"result msg.ok", "result msg.nothing"}},
      {"one Buy, then the next card's", {Buy0, Buy1}, 60 + 360, 2, {"result msg.ok", "result msg.ok"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Outfitter o;
    core::Game& g = o.h.game();
    g.coins = 100000;
    const std::string buy0 = o.buy(0), buy1 = o.buy(1);
    ASSERT_EQ(buy0, i18n::fmt("outfitter.buy", {"60"}));  // a rarity-1 piece
    o.draw();
    o.h.journal();
    for (const Step step : row.steps) {
      if (step == Buy0 || step == Buy1) {
        EXPECT_EQ(o.h.tapLabel(step == Buy0 ? buy0 : buy1), harness::Tap::Ran);
        continue;
      }
      o.h.app().clockOrigin = g.shopNext + 1;
      if (step == Restock) core::tick(g, o.h.app().now());
    }
    std::vector<std::string> results;
    for (const std::string& line : o.h.journal())
      if (line.rfind("result ", 0) == 0) results.push_back(line);
    EXPECT_EQ(results, row.results);
    EXPECT_EQ(100000 - g.coins, row.spent);
    EXPECT_EQ(g.wardrobe.size(), row.bought);
  }
}

// ---- Swap shop ----

struct Swap : Shop {
  Swap() : Shop(core::Kind::swapshop) {}
  void stock(core::Item item, int n) { h.game().inventory[std::size_t(item)] = n; }
};

TEST(SwapShop, ListsAmountsPagesAndShares) {
  harness::Panel h;
  core::Game& g = h.game();
  g.inventory[std::size_t(core::Item::wheat)] = 3;
  g.inventory[std::size_t(core::Item::stone)] = 9;
  g.locked[std::size_t(core::Item::stone)] = 1;
  g.inventory[std::size_t(core::Item::goldchain)] = 1;
  const game::SwapGoods give = game::swapGiveList(g);
  ASSERT_EQ(give.count, 2);
  EXPECT_EQ(give.items[0], core::Item::wheat);
  EXPECT_EQ(give.items[1], core::Item::goldchain);
  EXPECT_FALSE(give.has(int(core::Item::stone)));
  EXPECT_FALSE(give.has(-1));
  const game::SwapGoods want = game::swapWantList(int(core::Item::wheat));
  EXPECT_FALSE(want.has(int(core::Item::wheat)));
  EXPECT_TRUE(want.has(int(core::Item::goldchain)));
  int priced = 0;
  for (const core::ItemDef& def : core::allItems()) priced += def.price > 0;
  EXPECT_EQ(want.count, priced - 1);

  const struct {
    int amount, stock, clamped;
  } amounts[] = {{0, 10, 1}, {-4, 10, 1}, {5, 1, 1}, {5, 0, 1}, {30, 10, 10}, {25, 30, 25}};
  for (const auto& row : amounts) EXPECT_EQ(game::clampSwapAmount(row.amount, row.stock), row.clamped);
  const struct {
    int page, step, pages, next;
  } pages[] = {{0, -1, 3, 2}, {2, 1, 3, 0}, {1, 1, 3, 2}, {0, 1, 1, 0}, {0, -1, 1, 0}};
  for (const auto& row : pages) EXPECT_EQ(game::swapPageStep(row.page, row.step, row.pages), row.next);
  // The share named for the next level, by the level reached.
  const int next[] = {40, 34, 28, 23, 18, 18};
  for (int level = 0; level <= 5; ++level) EXPECT_EQ(game::swapNextShare(level), next[level]);
}

TEST(SwapShop, HeaderGreetsByTheDayAndNamesTheNextShare) {
  Swap s;
  core::Game& g = s.h.game();
  const double now = s.h.app().now();
  s.draw();
  const std::string greet = "swap.greet" + std::to_string(int(std::int64_t(now / 86400) % 4));
  EXPECT_TRUE(s.shows(s.h.app().ui.wrap(0, tr(greet.c_str()), kW - 126).front(), 0x3E2E22));
  EXPECT_TRUE(s.shows(i18n::fmt("swap.status", {"1", "5", "40", std::to_string(core::swapRatePct(now))})));
  const bool best = core::swapBestOfWeek(now);
  const std::string suffix = best ? "  \xC2\xB7  " + tr("swap.best") : "";
  EXPECT_TRUE(s.shows(i18n::fmt("swap.next", {"2,000", "34"}) + suffix, best ? 0x5FA544 : 0x7A6450));
  g.swapVolume = 40000;
  s.draw();
  EXPECT_TRUE(s.shows(tr("swap.max") + suffix));
  // Nothing in stock: no give cells, and the bottom asks to pick.
  EXPECT_TRUE(s.cells(false).empty());
  EXPECT_FALSE(s.cells(true).empty());
  EXPECT_TRUE(s.shows(tr("swap.pick")));
  EXPECT_EQ(s.buttons().back(), tr("btn.move"));
}

TEST(SwapShop, PickingAmountsQuotesAndSwapping) {
  Swap s;
  core::Game& g = s.h.game();
  game::App& app = s.h.app();
  s.stock(core::Item::honey, 40);
  s.stock(core::Item::wheat, 2);
  s.draw();
  EXPECT_EQ(s.tapCell(core::Item::honey, false), harness::Tap::Ran);
  EXPECT_EQ(app.swapGive, int(core::Item::honey));
  EXPECT_EQ(app.swapAmount, 1);
  s.draw();
  EXPECT_TRUE(s.shows(tr("swap.pick")));
  EXPECT_EQ(s.tapCell(core::Item::wheat, true), harness::Tap::Ran);
  EXPECT_EQ(app.swapWant, int(core::Item::wheat));
  s.draw();
  EXPECT_FALSE(s.shows(tr("swap.pick")));

  // Every amount button against the game's own quote.
  const std::string all = i18n::fmt("swap.all", {"40"});
  for (const std::string& label : {std::string("5\xC3\x97"), std::string("25\xC3\x97"), all, std::string("1\xC3\x97")}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(s.h.tapLabel(label), harness::Tap::Ran);
    s.draw();
    const int amount = app.swapAmount;
    EXPECT_EQ(amount, label == all ? 40 : std::stoi(label));
    EXPECT_EQ(s.buttonFace(label)->colour, render::rgba(render::shade(0xF2B33D, 0.55f)));
    const int quote = core::swapQuote(g, core::Item::honey, amount, core::Item::wheat, app.now());
    ASSERT_GE(quote, 1);
    EXPECT_TRUE(s.shows(i18n::fmt("swap.quote", {app.num(amount) + " " + itemText(core::Item::honey),
                                                 app.num(quote) + " " + itemText(core::Item::wheat)})));
    EXPECT_NE(s.h.labelled(tr("swap.do")), nullptr);
  }

  // Swapping 25 honey.
  EXPECT_EQ(s.h.tapLabel("25\xC3\x97"), harness::Tap::Ran);
  s.draw();
  const int quote = core::swapQuote(g, core::Item::honey, 25, core::Item::wheat, app.now());
  s.h.journal();
  EXPECT_EQ(s.h.tapLabel(tr("swap.do")), harness::Tap::Ran);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::honey)], 15);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::wheat)], 2 + quote);
  const std::vector<std::string> journal = s.h.journal();
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[1], "tap \"swap\" honey x25 -> wheat");
  EXPECT_EQ(s.h.toasts(), (std::vector<std::string>{i18n::fmt("swap.done", {app.num(quote) + " " + itemText(core::Item::wheat)})}));
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Coins));
  EXPECT_TRUE(app.saveSoon);
  // The next frame clamps the amount to the stock left.
  s.draw();
  EXPECT_EQ(app.swapAmount, 15);

  // Sold elsewhere between the frame and the tap.
  s.stock(core::Item::honey, 3);
  EXPECT_EQ(s.h.tapLabel(tr("swap.do")), harness::Tap::Ran);
  EXPECT_EQ(s.h.toasts().back(), tr("msg.no_material"));
  EXPECT_EQ(s.h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_EQ(g.inventory[std::size_t(core::Item::honey)], 3);

  // Choosing the wanted good as the one to give clears the wish; giving it all away drops the choice.
  s.draw();
  EXPECT_EQ(s.tapCell(core::Item::wheat, false), harness::Tap::Ran);
  EXPECT_EQ(app.swapGive, int(core::Item::wheat));
  EXPECT_EQ(app.swapWant, -1);
  s.draw();
  for (const render::DrawOp* op : s.cells(true)) EXPECT_NE(op->id, game::itemCell(int(core::Item::wheat)));
  s.stock(core::Item::wheat, 0);
  s.draw();
  EXPECT_EQ(app.swapGive, -1);
  EXPECT_EQ(s.h.labelled(tr("swap.do")), nullptr);
}

TEST(SwapShop, OnePieceTooLittleAndPaging) {
  Swap s;
  game::App& app = s.h.app();
  s.stock(core::Item::wheat, 1);
  app.swapGive = int(core::Item::wheat);
  app.swapWant = int(core::Item::goldchain);
  app.swapAmount = 7;
  s.draw();
  // A stock of one: the amount is one, and both "1×" and "All 1" shine; 5 and 25 are grey.
  EXPECT_EQ(app.swapAmount, 1);
  const std::string one = "1\xC3\x97", all = i18n::fmt("swap.all", {"1"});
  const render::RGBA gold = render::rgba(render::shade(0xF2B33D, 0.55f));
  EXPECT_EQ(s.buttonFace(one)->colour, gold);
  EXPECT_EQ(s.buttonFace(all)->colour, gold);
  EXPECT_EQ(s.h.labelled("5\xC3\x97"), nullptr);
  EXPECT_EQ(s.h.labelled("25\xC3\x97"), nullptr);
  // One wheat buys no gold chain: the red line and no swap.
  EXPECT_EQ(core::swapQuote(s.h.game(), core::Item::wheat, 1, core::Item::goldchain, app.now()), 0);
  EXPECT_TRUE(s.shows(tr("swap.too_little"), 0xD2533F));
  EXPECT_EQ(s.h.labelled(tr("swap.do")), nullptr);

  // Pages of the want grid: back from the first goes to the last.
  const int perPage = int(s.cells(true).size());
  const int pages = (game::swapWantList(app.swapGive).count + perPage - 1) / perPage;
  ASSERT_GT(pages, 1);
  std::vector<const game::App::Hit*> arrows;
  for (const auto& hit : app.lastHits)
    if (hit.tap >= 0 && app.tapLabel(hit).empty()) arrows.push_back(&hit);
  ASSERT_EQ(arrows.size(), 2u);
  // Each arrow button carries a white triangle, back pointing left and forward right.
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "back" : "forward");
    const game::App::Hit& button = *arrows[i];
    const render::DrawOp* arrow = nullptr;
    for (const render::DrawOp* op : s.h.ops(render::DrawOp::Tri))
      if (op->x > button.x && op->x < button.x + button.w && op->y > button.y && op->y < button.y + button.h) arrow = op;
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->colour, render::rgba(0xFFFFFF));
    EXPECT_EQ(arrow->colour2, render::rgba(0xFFFFFF));
    EXPECT_EQ(arrow->x < arrow->w, i == 0);  // the tip against the other corners
    EXPECT_FLOAT_EQ(arrow->w, arrow->x3);
  }
  const float backX = arrows[0]->x + 5, backY = arrows[0]->y + 5;
  EXPECT_EQ(s.h.tap(backX, backY), harness::Tap::Ran);
  EXPECT_EQ(app.swapPage, pages - 1);
  s.draw();
  EXPECT_EQ(s.h.tap(backX + 52, backY), harness::Tap::Ran);
  EXPECT_EQ(app.swapPage, 0);
  // A page left over from a taller panel is clamped.
  app.swapPage = 99;
  s.draw();
  EXPECT_EQ(app.swapPage, pages - 1);

  // A panel too low for one row of cells: no want cells and the arrows grey.
  s.draw(250);
  EXPECT_TRUE(s.cells(true).empty());
  int enabledArrows = 0;
  for (const auto& hit : app.lastHits) enabledArrows += hit.tap >= 0 && app.tapLabel(hit).empty();
  EXPECT_EQ(enabledArrows, 0);
}

}  // namespace
