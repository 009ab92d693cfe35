// The market: the customers' six order slots, the villagers' wishes and
// selling from stock, in three tabs. An order is delivered when the stock
// covers every line, or dropped for a new one later.
#include "game/panels/market/orders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/island/orders.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F;
constexpr const char* kTabKeys[3] = {"market.orders", "market.sell", "market.wishes"};  // by tab index

// Floats what arrived over every market building.
void floatOverMarkets(App& app, const core::Game& game, const std::string& text) {
  for (const core::Building& b : game.buildings)
    if (b.kind == core::Kind::market) app.floatAt(float(b.x) + 1, float(b.y) + 1, text, kCoinCell, 0xFFE08A);
}

// The order a card's buttons were drawn for. A slot refills with a new order
// soon after one leaves it, so the slot alone could name an order nobody saw;
// an open order keeps the moment it was made, and with its pay and customer
// that tells it from the next one in its slot.
struct ShownOrder {
  int slot;
  double made;
  int coins, xp, look;
};

ShownOrder shownOrder(int slot, const core::Order& order) { return {slot, order.time, order.coins, order.xp, order.look}; }

bool stillShown(const core::Game& game, const ShownOrder& shown) {
  if (shown.slot < 0 || shown.slot >= core::kOrderSlots) return false;
  const core::Order& order = game.orders[std::size_t(shown.slot)];
  return !order.lines.empty() && order.time == shown.made && order.coins == shown.coins && order.xp == shown.xp &&
         order.look == shown.look;
}

void deliverTap(App& app, const ShownOrder& shown) {
  core::Game& game = store::game();
  if (!stillShown(game, shown)) return;
  const core::Result r = core::deliverOrder(game, shown.slot, app.now());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Trumpet);
  // The pay the card showed: a level reached with the order's experience pays
  // its chest inside the command, and that is the chest's to show.
  floatOverMarkets(app, game, "+" + app.num(shown.coins));
  app.afterAction();
}

void dropTap(App& app, const ShownOrder& shown) {
  if (!stillShown(store::game(), shown)) return;
  const core::Result r = core::dropOrder(store::game(), shown.slot, app.now());
  app.result(r, true);
  if (r == core::Result::ok) app.afterAction();  // a refused drop changed nothing to save
}

}  // namespace

int orderColumns(float width, float uiScale) { return width > 700 * uiScale ? 3 : 2; }

int customerCell(int look) {
  const int p = ((look % 23) + 23) % 23 + 1;
  return p <= 15 ? 112 + p : 164 + p;
}

bool orderDeliverable(const core::Game& game, const core::Order& order) {
  if (order.lines.empty()) return false;
  for (const core::OrderLine& line : order.lines) {
    const int id = int(line.item);
    if (id < 0 || id >= core::kItemCount || game.inventory[std::size_t(id)] < line.quantity) return false;
  }
  return true;
}

void App::drawOrders(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();

  const float tw = std::min(240 * s, (w - 24 * s) / 3), th = 40 * s;
  for (int place = 0; place < 3; ++place) {
    const int tab = kMarketTabAt[place];
    const float tx = x + float(place) * (tw + 12 * s);
    const bool active = tab == ordersTab;
    tabBg(tx, y, tw, th, active, hover(tx, y, tw, th));
    if (ztlayout::enabled()) ui.lcBox(tx, y, tw, th, "tab", true);
    std::string& label = frameText();
    label += i18n::tr(kTabKeys[tab]);
    if (tab == 2 && !game.wishes.empty()) label.append(" (").append(std::to_string(game.wishes.size())).append(")");
    ui.fitText(kBold, tx + tw / 2, y + (th - ui.lineHeight(kBold)) / 2, label,
               render::rgba(active ? 0x3A2A10 : kGrey), std::max(tw - 12 * s, 0.0f), kCentre);
    // A tab is its index, whatever count the wishes tab shows. Tabs act at
    // every click of a double click.
    const HitEntry entry(*this, entryKey({tab}));
    const std::size_t before = hits.size();
    addHit(tx, y, tw, th, [this, tab] {
      ordersTab = tab;
      panelScroll = 0;
      sellItem = -1;
    });
    againLast(before);
  }

  const float y2 = y + 52 * s, h2 = h - 52 * s;
  if (ordersTab == 1) return drawSellGrid(x, y2, w, h2, -1, false);
  if (ordersTab == 2) return drawWishList(x, y2, w, h2);

  const double t = now();
  const float gap = 14 * s, lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold);
  const int columns = orderColumns(w, s), rows = (core::kOrderSlots + columns - 1) / columns;
  const float cw = (w - gap * float(columns - 1)) / float(columns);
  const float ch = (h2 - gap * float(rows - 1)) / float(rows);
  for (int k = 0; k < core::kOrderSlots; ++k) {
    const core::Order& order = game.orders[std::size_t(k)];
    const HitEntry entry(*this, entryKey({k, std::int64_t(order.time), order.coins, order.look}));
    const float cx = x + float(k % columns) * (cw + gap), cy = y2 + float(k / columns) * (ch + gap);
    card(cx, cy, cw, ch, false);
    if (order.lines.empty()) {
      ui.fitText(kBody, cx + cw / 2, cy + ch / 2 - lh0 / 2, tf("orders.next_in", {timeText(order.time - t)}),
                 render::rgba(kGrey), std::max(cw - 20 * s, 0.0f), kCentre);
      continue;
    }
    ui.icon(customerCell(order.look), cx + 4 * s, cy + 4 * s, 52 * s, 1);
    const float top = cy + 10 * s, rewardTop = cy + ch - 92 * s;
    const float q = std::max(24 * s, std::min({rewardTop - top + 2 * s - lh1 - 4 * s, (cw - 70 * s) / 3.1f, 72 * s}));
    float ix = cx + 60 * s;
    for (const core::OrderLine& line : order.lines) {
      const int id = int(line.item);
      if (id < 0 || id >= core::kItemCount) continue;
      const int stock = game.inventory[std::size_t(id)];
      ui.icon(itemCell(id), ix, top, q, 1);
      itemTip(line.item, ix, top, q);
      ui.textOutlined(kBold, ix + q / 2, top + q - 2 * s, std::to_string(stock) + "/" + std::to_string(line.quantity),
                      render::rgba(stock < line.quantity ? 0xB03A2A : 0x2E6E1E), render::rgba(0xFFFFFF), kCentre);
      ix += q + 6 * s;
    }
    ui.icon(kCoinCell, cx + 12 * s, rewardTop, 26 * s, 1);
    const float coinsW = ui.text(kBold, cx + 40 * s, rewardTop + 2 * s, num(order.coins), render::rgba(kDark), kLeft);
    ui.icon(kStarCell, cx + 52 * s + coinsW, rewardTop, 26 * s, 1);
    ui.text(kBold, cx + 80 * s + coinsW, rewardTop + 2 * s, num(order.xp), render::rgba(kDark), kLeft);
    const ShownOrder shown = shownOrder(k, order);
    button(cx + 10 * s, cy + ch - 54 * s, std::max(cw - 74 * s, 0.0f), 44 * s, i18n::tr("orders.deliver"),
           [this, shown] { deliverTap(*this, shown); }, orderDeliverable(game, order));
    button(cx + cw - 56 * s, cy + ch - 54 * s, 46 * s, 44 * s, "\u00D7", [this, shown] { dropTap(*this, shown); },
           true, kRed);
  }
}

}  // namespace game
