// The market and goods tabs: one card per good, the goods in store first.
// The market sells and buys in steps of the amount selector, repeating while
// a button is held; it keeps its cards in the order they came on screen, so
// that a purchase or a sale never slides another good under the finger. The
// goods tab shows the day's flows and how long the stock lasts at them.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/economy/market.h"
#include "core/trade/supply.h"
#include "game/panels/economy/economy.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

using namespace eco;

namespace {

constexpr float kCardH = 60, kGap = 6;

// Items in store first; each group keeps the id order it was collected in.
// Two passes in place of a stable partition, which would take a buffer from the heap.
void storedFirst(const core::Game& game, std::array<core::Item, core::kItemCount>* items, int n) {
  std::array<core::Item, core::kItemCount> rest{};
  int stored = 0, others = 0;
  for (int i = 0; i < n; ++i) {
    const core::Item item = (*items)[std::size_t(i)];
    if (game.inventory[std::size_t(item)] >= 1)
      (*items)[std::size_t(stored++)] = item;
    else
      rest[std::size_t(others++)] = item;
  }
  std::copy(rest.begin(), rest.begin() + others, items->begin() + stored);
}

// The market's walk moves prices between the frame drawn and the tap.
bool priceAsDrawn(core::Item item, int drawn, bool buying) {
  const core::Game& game = store::game();
  const int now = buying ? core::marketBuyPrice(game, item) : core::marketPrice(game, item);
  return now == drawn ||
         tradeRefused(std::string("tap \"") + (buying ? "buy" : "sell") + "\" " + std::string(core::itemKey(item)),
                      drawn, now);
}

void sellTap(App& app, core::Item item, int amount, int price) {
  if (!priceAsDrawn(item, price, false)) return;
  const core::Result r = core::sellItem(store::game(), item, amount);
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Coins, 1.0f);
  app.afterAction();
}

void buyTap(App& app, core::Item item, int amount, int price) {
  if (!priceAsDrawn(item, price, true)) return;
  const core::Result r = core::buyItem(store::game(), item, amount, app.now());
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Confirm, 1.0f);
  app.afterAction();
}

// The market's two buttons of a good, for the hold: a held Sell repeats
// only on the good it was pressed on.
enum MarketButton { kSellButton, kBuyButton };

// A button whose hit runs again while held; a disabled or clipped-away one marks nothing.
void repeatingButton(App& app, float x, float y, float w, float h, std::string_view label, Handler handler,
                     bool enabled, std::uint32_t colour, std::uint32_t holdId) {
  const std::size_t before = app.hits.size();
  app.button(x, y, w, h, label, std::move(handler), enabled, colour);
  app.repeatLast(before, holdId);
}

// What both tabs show of a good: its icon with the tip, its name and its stock.
void cardHead(App& app, const CardList& list, core::Item item, float top) {
  const float s = app.uiScale, x = list.x, cw = list.cardW;
  render::UI& ui = app.ui;
  app.card(x, top, cw, list.cardH, false);
  ui.icon(itemCell(int(item)), x + 6 * s, top + 4 * s, 52 * s, 1);
  app.itemTip(item, x + 6 * s, top + 4 * s, 52 * s);
  ui.fitText(kBold, x + 66 * s, top + 6 * s, itemText(item), render::rgba(kDark), 0.24f * cw, kLeft);
  ui.fitText(kSmall, x + 66 * s, top + 6 * s + ui.lineHeight(kBold) + 2 * s,
             app.tf("eco.stock", {app.numView(store::game().inventory[std::size_t(item)])}), render::rgba(kGrey),
             0.24f * cw, kLeft);
}

}  // namespace

int marketItems(const core::Game& game, std::array<core::Item, core::kItemCount>* items) {
  for (int i = 0; i < core::kItemCount; ++i) (*items)[std::size_t(i)] = core::Item(i);
  storedFirst(game, items, core::kItemCount);
  return core::kItemCount;
}

const std::array<core::Item, core::kItemCount>& marketOrder(const core::Game& game, MarketOrder* kept,
                                                            std::uint32_t hitFrame) {
  // Drawn by the last frame (or already by this one, as a layout sweep draws
  // twice): the player is working in the tab, keep the order. A new amount
  // step is work in the tab too: the card the player just sold out stays
  // where it was, under the finger that goes back to it.
  const bool onScreen = kept->drawnUpTo != 0 && (kept->drawnUpTo == hitFrame || kept->drawnUpTo == hitFrame + 1);
  if (!onScreen) marketItems(game, &kept->items);
  kept->drawnUpTo = hitFrame + 1;
  return kept->items;
}

int goodsItems(const core::Game& game, const core::EcoTotals& day, std::array<core::Item, core::kItemCount>* items) {
  int n = 0;
  for (std::size_t i = 0; i < std::size_t(core::kItemCount); ++i)
    if (game.inventory[i] >= 1 || day.produced[i] != 0 || day.consumed[i] != 0 || day.sold[i] != 0 ||
        day.bought[i] != 0)
      (*items)[std::size_t(n++)] = core::Item(i);
  storedFirst(game, items, n);
  return n;
}

std::string_view goodsOutlook(App& app, std::int64_t inflow, std::int64_t outflow, int stock, std::uint32_t* colour) {
  if (inflow < outflow && stock >= 1) {
    const double loss = std::max(double(outflow - inflow) / 24, 0.01);
    *colour = kRed;
    return app.tf("eco.lasts", {app.timeText(double(stock) / loss * 3600)});
  }
  if (outflow >= inflow) {
    *colour = kGrey;
    return i18n::tr("eco.steady");
  }
  *colour = kGreen;
  return i18n::tr("eco.grows");
}

void drawEcoMarket(App& app, const EcoBody& body) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  drawAmountSelector(app, body.x, body.top, body.w);
  const std::array<core::Item, core::kItemCount>& items =
      marketOrder(game, &app.lists.market, app.hitFrame);
  const int n = core::kItemCount;
  const int amount = amountStep(app.economyStep);
  const CardList list = beginCards(app, body.x, body.top + 52 * s, body.w, body.h - 52 * s, n, kCardH * s, kGap * s);
  const float x = list.x, cw = list.cardW;
  for (int i = 0; i < n; ++i) {
    const float top = cardTop(list, i);
    if (!cardShown(list, top)) continue;
    const core::Item item = items[std::size_t(i)];
    cardHead(app, list, item, top);
    trendTriangle(app, x + 0.3f * cw + 8 * s, top + 30 * s, core::marketTrend(game, item));
    const int sellPrice = core::marketPrice(game, item), buyPrice = core::marketBuyPrice(game, item);
    ui.fitText(kBody, x + 0.3f * cw + 22 * s, top + (kCardH * s - ui.lineHeight(kBody)) / 2,
               app.tf("eco.prices", {app.numView(sellPrice), app.numView(buyPrice)}),
               render::rgba(kDark), 0.3f * cw, kLeft);
    const int stock = game.inventory[std::size_t(item)];
    // The good, not its price: a Buy raises the price, and each click of a
    // double click buys one more step, at the price the frame it met showed.
    const HitEntry entry(app, entryKey({int(item)}));
    repeatingButton(app, x + cw - 318 * s, top + 9 * s, 150 * s, 42 * s, i18n::tr("eco.sell"),
                    [&app, item, amount, sellPrice] { sellTap(app, item, amount, sellPrice); },
                    !game.locked[std::size_t(item)] && stock >= amount, kGold, holdId(kSellButton, int(item)));
    repeatingButton(app, x + cw - 158 * s, top + 9 * s, 150 * s, 42 * s, i18n::tr("eco.buy"),
                    [&app, item, amount, buyPrice] { buyTap(app, item, amount, buyPrice); },
                    std::int64_t(game.coins) >= std::int64_t(buyPrice) * amount, kGreen, holdId(kBuyButton, int(item)));
  }
  endCards(app);
}

void drawEcoGoods(App& app, const EcoBody& body) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  const core::EcoTotals& day = *body.day;
  std::array<core::Item, core::kItemCount> items{};
  const int n = goodsItems(game, day, &items);
  const CardList list = beginCards(app, body.x, body.top, body.w, body.h, n, kCardH * s, kGap * s);
  const float x = list.x, cw = list.cardW;
  for (int i = 0; i < n; ++i) {
    const float top = cardTop(list, i);
    if (!cardShown(list, top)) continue;
    const core::Item item = items[std::size_t(i)];
    const std::size_t id = std::size_t(item);
    cardHead(app, list, item, top);
    const std::int64_t inflow = day.produced[id] + day.bought[id], outflow = day.consumed[id] + day.sold[id];
    ui.fitText(kBody, x + 0.34f * cw, top + (kCardH * s - ui.lineHeight(kBody)) / 2,
               app.tf("eco.flow", {app.numView(inflow), app.numView(outflow)}), render::rgba(kDark), 0.4f * cw, kLeft);
    std::uint32_t colour = kGrey;
    const std::string_view outlook = goodsOutlook(app, inflow, outflow, game.inventory[id], &colour);
    ui.fitText(kBold, x + cw - 12 * s, top + (kCardH * s - ui.lineHeight(kBold)) / 2, outlook, render::rgba(colour),
               0.24f * cw, kRight);
  }
  endCards(app);
}

}  // namespace game
