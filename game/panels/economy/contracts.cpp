// The big orders tab: the trading houses' offers and the orders taken, each
// with its goods, what came in so far, the time left, the reward and the one
// button that accepts it or delivers from storage toward it.
#include <algorithm>
#include <string>

#include "core/island/seachart.h"
#include "core/trade/contracts.h"
#include "game/panels/economy/economy.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

using namespace eco;

namespace {

// Unscaled units; they are multiplied by the UI scale where the list is laid out.
constexpr float kCardH = 132, kGap = 10;
constexpr double kHurrySeconds = 1800;  // a taken order this close to its deadline reads red

// Takes the id and leaves the decision to takeContract, so an order or purse that changed since
// drawing is judged afresh. The journal line comes first and therefore records refused taps too. A
// refusal shows its result and skips afterAction.
void acceptTap(App& app, int id) {
  journalline("tap \"take contract\" #" + std::to_string(id));
  const core::Result r = core::takeContract(store::game(), id, app.now());
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(sound::Sfx::Confirm, 1.0f);
  app.afterAction();
}

// Follows the same path as acceptTap. done starts false and is handed to deliverContract, and its
// value afterwards picks between the two sounds.
void deliverTap(App& app, int id) {
  journalline("tap \"deliver contract\" #" + std::to_string(id));
  bool done = false;
  const core::Result r = core::deliverContract(store::game(), id, app.now(), &done);
  if (r != core::Result::ok) return app.result(r, true);
  sound::play(done ? sound::Sfx::Trumpet : sound::Sfx::Collect, 1.0f);
  app.afterAction();
}

// The goods of one order left to right; long numbers may run past the card
// and are cut by the list's clip.
void goodsLines(App& app, const core::Game& game, const core::Game::Contract& order, float x, float iconTop) {
  const float s = app.uiScale, size = 44 * s;
  render::UI& ui = app.ui;
  float left = x;
  for (std::size_t i = 0; i < order.lines.size(); ++i) {
    const core::Item item = order.lines[i].item;
    const int quantity = order.lines[i].quantity;
    // The delivered list may be shorter than the lines; a good without an entry counts as 0.
    const int delivered = i < order.delivered.size() ? order.delivered[i] : 0;
    ui.icon(itemCell(int(item)), left, iconTop, size, 1);
    app.itemTip(item, left, iconTop, size);
    std::string& counter = app.frameText();
    app.appendNum(&counter, delivered);
    counter += "/";
    app.appendNum(&counter, quantity);
    const float textX = left + size + 4 * s;
    const float counted = ui.text(kBold, textX, iconTop + 2 * s, counter,
                                  render::rgba(delivered < quantity ? kDark : kGreen), kLeft);
    const float stored = ui.text(kSmall, textX, iconTop + 4 * s + ui.lineHeight(kBold),
                                 app.tf("eco.stock", {app.numView(game.inventory[std::size_t(item)])}),
                                 render::rgba(kGrey), kLeft);
    // The column is as wide as the wider of its two texts, so neither runs into the next icon. At
    // scale 1, texts of 50 and 70 advance by 44 + 14 + 70 + 18 = 146, which leaves 28 clear after
    // the longer one.
    left += size + 14 * s + std::max(counted, stored) + 18 * s;
  }
}

}  // namespace

void drawEcoContracts(App& app, const EcoBody& body) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  if (game.level < core::kContractLevel) return drawLockedTab(app, body);
  const float rowStep = ui.lineHeight(kBody) + 6 * s;
  if (game.contracts.empty()) {
    // This path returns before beginCards, so it sets the scroll range to zero itself.
    app.panelScrollMax = 0;
    float top = body.top;
    for (const std::string& line : app.wrapped(kBody, i18n::tr("con.none"), body.w)) {
      ui.text(kBody, body.x, top, line, render::rgba(kGrey), kLeft);
      top += rowStep;
    }
    return;
  }
  const int n = int(game.contracts.size());
  // From here the loop must run through to endCards: skip a card with continue, not with a return.
  const CardList list = beginCards(app, body.x, body.top, body.w, body.h, n, kCardH * s, kGap * s);
  const float x = list.x, cw = list.cardW;
  for (int i = 0; i < n; ++i) {
    const float top = cardTop(list, i);
    // A card out of view is skipped before its entry and button, so it leaves nothing to tap.
    if (!cardShown(list, top)) continue;
    const core::Game::Contract& order = game.contracts[std::size_t(i)];
    // Keyed by the order's id and not by its row, since another order can move into the row when
    // the list changes.
    const HitEntry entry(app, entryKey({order.id}));
    const float bottom = top + list.cardH;
    app.card(x, top, cw, list.cardH, false);
    if (order.taken) ui.ring(x, top, cw, list.cardH, render::rgba(kGold), 12 * s, 2.5f * s);
    ui.fitText(kBold, x + 12 * s, top + 8 * s, app.tf("con.house", {core::isleName(order.seed)}),
               render::rgba(kDark), 0.4f * cw, kLeft);
    // A deadline already passed reads as zero, not as a negative time.
    const double left = std::max(0.0, order.deadline - body.now);
    // The time starts at 0.42 of the card, just past the house name, and its room ends 234 units
    // before the right edge. With a card of 800 at scale 1 it runs from 336 to 566, clear of the
    // button at 580.
    ui.fitText(kSmall, x + 0.42f * cw, top + 10 * s,
               app.tf(order.taken ? "con.due" : "con.offer", {app.timeText(left)}),
               render::rgba(order.taken && left < kHurrySeconds ? kRed : kGrey),
               std::max(0.58f * cw - 234 * s, 0.0f), kLeft);
    goodsLines(app, game, order, x + 12 * s, top + 14 * s + ui.lineHeight(kBold));
    ui.fitText(kBody, x + 12 * s, bottom - rowStep - 4 * s,
               app.tf("con.reward", {app.numView(order.reward), app.numView(order.deposit)}), render::rgba(kDark),
               std::max(cw - 250 * s, 0.0f), kLeft);
    // The handlers run after this frame's drawing, so they capture the id by value; order refers
    // into the contracts vector, which may have changed by then.
    const int id = order.id;
    // What came in so far is part of Deliver: a delivery that landed since the
    // press was read makes it another one.
    std::uint64_t delivered = entryKey({id});
    // Each amount is folded into the key so far, in line order: for 0 and 5 the id's key is
    // combined with 0, and that result with 5.
    for (int amount : order.delivered) delivered = entryKey({std::int64_t(delivered), amount});
    // Stays in scope until the end of this pass of the loop, so it is in force while the button
    // below is added.
    const HitEntry progress(app, delivered);
    // Deliver is always enabled, and a refusal is told after the tap. Take needs coins for the
    // deposit, and the exact sum is enough: with a deposit of 50, 50 coins enable it and 49 do
    // not.
    if (order.taken)
      app.button(x + cw - 220 * s, bottom - 56 * s, 210 * s, 46 * s, i18n::tr("con.deliver"),
                 [&app, id] { deliverTap(app, id); }, true, kGreen);
    else
      app.button(x + cw - 220 * s, bottom - 56 * s, 210 * s, 46 * s, i18n::tr("con.take"),
                 [&app, id] { acceptTap(app, id); }, game.coins >= order.deposit, kBlue);
  }
  endCards(app);
}

}  // namespace game
