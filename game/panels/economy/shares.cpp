// The shares tab: what the player's shares are worth and when they next pay
// out, the warning that firms go bust, the amount selector, and one card per
// firm with its price, trend, the player's holding and buy and sell buttons.
#include <algorithm>
#include <string>

#include "core/island/seachart.h"
#include "core/trade/firms.h"
#include "game/panels/economy/economy.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "render/text/textengine.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

using namespace eco;

namespace {

// Unscaled, so each use multiplies by uiScale.
constexpr float kCardH = 64, kGap = 6;
constexpr float kTrendDeadband = 0.004f;  // smaller drifts show no triangle
constexpr const char* kSectorKeys[core::kFirmSectors] = {"firm.sec0", "firm.sec1", "firm.sec2",
                                                         "firm.sec3", "firm.sec4", "firm.sec5"};

// Looks the firm up afresh by id, since the tap comes after the frame that drew the card. A firm
// that is gone reads as -1, which matches no ordinary price, so the tap is refused and journaled
// as a move to -1.
bool priceAsDrawn(int id, int drawn, bool buying) {
  const core::Game::Firm* firm = core::firmById(store::game(), id);
  const int now = !firm ? -1 : buying ? core::firmBuyPrice(*firm) : core::firmSellPrice(*firm);
  return now == drawn ||
         tradeRefused(std::string("tap \"") + (buying ? "buy" : "sell") + " shares\" #" + std::to_string(id), drawn, now);
}

// The price check must come first, because sellShares is not given the price the player saw. If
// the card showed 120 and the firm now pays 118, nothing is sold.
void sellTap(App& app, int id, int amount, int price) {
  if (!priceAsDrawn(id, price, false)) return;
  // Written after the price check, so a refused tap leaves just the line from tradeRefused, and
  // before the trade, so a sale that core turns down is journaled too.
  journalline("tap \"sell shares\" #" + std::to_string(id));
  const core::Result r = core::sellShares(store::game(), id, amount, app.now());
  // A failure goes to app.result and ends here, without the sound or afterAction.
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Coins, 1.0f);
  app.afterAction();
}

// Same order of steps as sellTap, but checked against the buy price, since the two buttons of a
// card capture different prices.
void buyTap(App& app, int id, int amount, int price) {
  if (!priceAsDrawn(id, price, true)) return;
  journalline("tap \"buy shares\" #" + std::to_string(id));
  const core::Result r = core::buyShares(store::game(), id, amount, app.now());
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Confirm, 1.0f);
  app.afterAction();
}

// "Your shares: 3 · worth 300  ·  Gain 12", the gain or loss in its colour.
// Two texts side by side: in a language read from the right the holding
// stands on the right and the gain left of it, so the line reads in order.
void holdingLine(App& app, const core::Game::Firm& firm, float x, float y, float maxW) {
  render::UI& ui = app.ui;
  // Valued at the sell price, what the shares would bring now, and widened to 64 bits before
  // multiplying. Three shares at 100 are worth 300; with 288 invested that is a gain of 12.
  const std::int64_t value = std::int64_t(firm.shares) * core::firmSellPrice(firm);
  std::string& own = app.frameText();
  own.append(app.tf("firm.own", {app.numView(firm.shares), app.numView(value)})).append("  \xC2\xB7  ");
  // Breaking even is not a loss: it shows as a gain of 0 in green.
  const bool loss = value < firm.invested;
  const std::string_view change = loss ? app.tf("firm.loss", {app.numView(firm.invested - value)})
                                       : app.tf("firm.gain", {app.numView(value - firm.invested)});
  const render::RGBA ownColour = render::rgba(kGrey), changeColour = render::rgba(loss ? kRed : kGreen);
  if (!render::rightToLeftLanguage(i18n::effectiveLanguage())) {
    // fitText returns the width it used, so the gain starts right after the holding and gets what
    // is left of maxW; with nothing left it is not drawn.
    const float used = ui.fitText(kSmall, x, y, own, ownColour, maxW, kLeft);
    if (maxW - used > 0) ui.fitText(kSmall, x + used, y, change, changeColour, maxW - used, kLeft);
    return;
  }
  // The gain now stands first from the left, so its width must be known before the holding can be
  // placed. The holding still has first claim on the room: with maxW 150, a holding of 120 and a
  // gain of 60, the gain is squeezed into 30 and the holding starts at x + 30.
  const float ownW = std::min(ui.measure(kSmall, own), maxW);
  const float changeW = std::min(ui.measure(kSmall, change), std::max(maxW - ownW, 0.0f));
  if (changeW > 0) ui.fitText(kSmall, x, y, change, changeColour, changeW, kLeft);
  ui.fitText(kSmall, x + changeW, y, own, ownColour, std::max(maxW - changeW, 0.0f), kLeft);
}

}  // namespace

std::int64_t portfolioValue(const core::Game& game) {
  std::int64_t value = 0;
  // A firm without shares adds 0. The cast comes before the product so that it is computed in 64
  // bits.
  for (const core::Game::Firm& firm : game.firms) value += std::int64_t(firm.shares) * core::firmSellPrice(firm);
  return value;
}

void drawEcoShares(App& app, const EcoBody& body) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  // Leaves before the selector and the cards, so a locked tab offers no trade buttons.
  if (game.level < core::kFirmLevel) return drawLockedTab(app, body);
  const float x = body.x, w = body.w, rowStep = ui.lineHeight(kBody) + 6 * s;
  ui.fitText(kBold, x, body.top,
             app.tf("firm.depot", {app.numView(portfolioValue(game)),
                                   app.timeText(std::max(0.0, game.dividendNext - body.now))}),
             render::rgba(kDark), w, kLeft);
  ui.fitText(kSmall, x, body.top + rowStep, i18n::tr("firm.risk"), render::rgba(kGrey), w, kLeft);
  const float selectorTop = body.top + rowStep + ui.lineHeight(kSmall) + 10 * s;
  drawAmountSelector(app, x, selectorTop, w);

  const int amount = amountStep(app.economyStep);
  const int n = int(game.firms.size());
  // The selector row is 40 high, which leaves 12 before the list.
  const float listTop = selectorTop + 52 * s;
  // The list gets whatever height remains; in a very low body this is negative, and beginCards
  // turns it into 0.
  const CardList list = beginCards(app, x, listTop, w, body.top + body.h - listTop, n, kCardH * s, kGap * s);
  const float cw = list.cardW, line1 = ui.lineHeight(kBold);
  for (int i = 0; i < n; ++i) {
    const float top = cardTop(list, i);
    // Skipping here comes before the entry and the buttons, so a card scrolled out of view adds no
    // hits.
    if (!cardShown(list, top)) continue;
    const core::Game::Firm& firm = game.firms[std::size_t(i)];
    // Keyed by the firm's id rather than its place in the list, which can shift when firms come or
    // go.
    const HitEntry entry(app, entryKey({firm.id}));
    app.card(x, top, cw, list.cardH, false);
    if (firm.shares >= 1) ui.ring(x, top, cw, list.cardH, render::rgba(kGold), 12 * s, 2 * s);
    ui.icon(itemCell(int(core::firmItem(firm.sector))), x + 6 * s, top + 4 * s, 56 * s, 1);
    const int sector = std::clamp(firm.sector, 0, core::kFirmSectors - 1);
    ui.fitText(kBold, x + 70 * s, top + 6 * s,
               app.tf("firm.name", {core::isleName(firm.seed), i18n::tr(kSectorKeys[sector])}),
               render::rgba(kDark), 0.34f * cw, kLeft);
    if (firm.shares >= 1) holdingLine(app, firm, x + 70 * s, top + 8 * s + line1, 0.34f * cw);
    // A trend of 0.01 points up, while 0.002 and exactly 0.004 give 0 and draw nothing.
    const int direction = firm.trend > kTrendDeadband ? 1 : firm.trend < -kTrendDeadband ? -1 : 0;
    trendTriangle(app, x + 0.42f * cw, top + 32 * s, direction);
    // Read once per card, so that the text, the entry key and the handler hold the same number;
    // priceAsDrawn later compares the handler's copy with the live price.
    const int buyPrice = core::firmBuyPrice(firm), sellPrice = core::firmSellPrice(firm);
    ui.fitText(kBody, x + 0.42f * cw + 14 * s, top + (kCardH * s - ui.lineHeight(kBody)) / 2,
               app.tf("firm.price", {app.numView(buyPrice), app.numView(sellPrice)}),
               render::rgba(kDark), 0.22f * cw, kLeft);
    // The handlers run later, when the firm reference may no longer be valid, so they capture this
    // copy of the id.
    const int id = firm.id;
    // A trade of this many at this price: a price that moved since the
    // press was read is another trade, and a double click trades once.
    {
      // The inner block ends this entry before the one for Buy is made, so the Buy key does not
      // nest inside the Sell key.
      const HitEntry priced(app, entryKey({id, amount, sellPrice}));
      app.button(x + cw - 278 * s, top + 11 * s, 130 * s, 42 * s, i18n::tr("eco.sell"),
                 [&app, id, amount, sellPrice] { sellTap(app, id, amount, sellPrice); }, firm.shares >= amount, kGold);
    }
    // The amount is part of the key as well, so changing the step makes this a different trade
    // even at the same price.
    const HitEntry priced(app, entryKey({id, amount, buyPrice}));
    // Enabled when the coins cover the whole step: 50 shares at 120 need 6000, and 5999 leaves the
    // button disabled. The product is taken in 64 bits, as 1000 times a high price could pass the
    // range of int.
    app.button(x + cw - 138 * s, top + 11 * s, 130 * s, 42 * s, i18n::tr("eco.buy"),
               [&app, id, amount, buyPrice] { buyTap(app, id, amount, buyPrice); },
               std::int64_t(game.coins) >= std::int64_t(amount) * buyPrice, kGreen);
  }
  endCards(app);
}

}  // namespace game
