// The export ship: from level 3 on it calls at the harbour and asks for a
// few crates; each is filled from stock with a tap, and once all are full the
// ship sails off with its pay. Between visits the panel counts down.
#include <algorithm>
#include <string>

#include "core/trade/supply.h"
#include "game/panels/market/orders.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2, kHeading = 3;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F;
constexpr int kShipCell = 136, kCrateCell = 131, kCheckCell = 135;
constexpr int kShipLevel = 3;

// The crate a card was drawn for. A pass nobody saw can send this ship away
// and dock the next with other crates at the same places; a docked ship is
// told from the next by the moment it leaves, set when it arrives.
struct ShownCrate {
  double leaves;
  int index;
  core::Item item;
  int quantity;
};

bool stillShown(const core::Game& game, const ShownCrate& shown) {
  if (game.shipState != 1 || game.shipTime2 != shown.leaves) return false;
  if (shown.index < 0 || shown.index >= int(game.shipCrates.size())) return false;
  const core::Crate& crate = game.shipCrates[std::size_t(shown.index)];
  return crate.item == shown.item && crate.quantity == shown.quantity;
}

void crateTap(App& app, const ShownCrate& shown) {
  if (!stillShown(store::game(), shown)) return;
  const core::Result r = core::fillCrate(store::game(), shown.index);
  app.result(r, true);
  if (r == core::Result::ok) app.afterAction();
}

void sailTap(App& app) {
  core::Game& game = store::game();
  const int reward = game.shipCoins;  // the pay on the panel; a level chest reached on the way shows its own
  const core::Result r = core::sendShip(game, app.now());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::ShipSent);
  const std::string text = "+" + app.num(reward);
  for (const core::Building& b : game.buildings)
    if (b.kind == core::Kind::harbor) app.floatAt(float(b.x) + 1.5f, float(b.y) + 2, text, kCoinCell, 0xFFE08A);
  app.afterAction();
}

}  // namespace

ShipView shipView(const core::Game& game) {
  if (game.level < kShipLevel) return ShipView::Locked;
  return game.shipState == 1 ? ShipView::Docked : ShipView::Away;
}

bool cratesFilled(const core::Game& game) {
  return std::all_of(game.shipCrates.begin(), game.shipCrates.end(), [](const core::Crate& c) { return c.filled != 0; });
}

float crateHeight(float height, float lineHeight, float uiScale) {
  return std::min(150 * uiScale, (height - (lineHeight + 10 * uiScale) - 70 * uiScale - 12 * uiScale) / 2);
}

void App::drawShip(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double t = now();
  const ShipView view = shipView(game);
  if (view != ShipView::Docked) {
    ui.icon(kShipCell, x + w / 2 - 80 * s, y + 10 * s, 160 * s, 1);
    if (view == ShipView::Locked) {
      ui.fitText(kHeading, x + w / 2, y + 190 * s, tf("ship.from_level", {std::to_string(kShipLevel)}),
                 render::rgba(kGrey), w, kCentre);
      return;
    }
    ui.fitText(kHeading, x + w / 2, y + 190 * s, tf("ship.arrives_in", {timeText(game.shipBack - t)}),
               render::rgba(kDark), w, kCentre);
    ui.fitText(kBody, x + w / 2, y + 240 * s,
               tf("ship.done", {std::to_string(game.stats[std::size_t(core::Stat::Ships)])}),
               render::rgba(kGrey), w, kCentre);
    return;
  }

  const float lh0 = ui.lineHeight(kBody);
  ui.fitText(kBody, x, y, tf("ship.leaves_in", {timeText(game.shipTime2 - t)}), render::rgba(kGrey), w, kLeft);
  const float gy = y + lh0 + 10 * s, cw = (w - 24 * s) / 3, ch = std::max(crateHeight(h, lh0, s), 0.0f);
  for (std::size_t k = 0; k < game.shipCrates.size(); ++k) {
    const core::Crate& crate = game.shipCrates[k];
    const HitEntry entry(*this, entryKey({std::int64_t(k), int(crate.item), crate.quantity, crate.filled,
                                          std::int64_t(game.shipTime2)}));
    const float cx = x + float(k % 3) * (cw + 12 * s), cy = gy + float(k / 3) * (ch + 12 * s);
    const bool filled = crate.filled != 0;
    card(cx, cy, cw, ch, !filled && hover(cx, cy, cw, ch));
    ui.icon(kCrateCell, cx + 8 * s, cy + (ch - 90 * s) / 2, 90 * s, filled ? 1.0f : 0.35f);
    const int id = int(crate.item);
    if (id < 0 || id >= core::kItemCount) continue;
    ui.icon(itemCell(id), cx + 100 * s, cy + 10 * s, 64 * s, 1);
    itemTip(crate.item, cx + 100 * s, cy + 10 * s, 64 * s);
    ui.fitText(kBold, cx + 172 * s, cy + 20 * s, std::to_string(crate.quantity) + "\u00D7", render::rgba(kDark),
               std::max(cw - 180 * s, 0.0f), kLeft);
    if (filled) {
      ui.icon(kCheckCell, cx + cw - 54 * s, cy + ch - 54 * s, 46 * s, 1);
      continue;
    }
    const int stock = game.inventory[std::size_t(id)];
    ui.fitText(kSmall, cx + 100 * s, cy + ch - 34 * s, tf("ship.have", {std::to_string(stock)}),
               render::rgba(stock < crate.quantity ? kRed : kGrey), std::max(cw - 110 * s, 0.0f), kLeft);
    const ShownCrate shown{game.shipTime2, int(k), crate.item, crate.quantity};
    addHit(cx, cy, cw, ch, [this, shown] { crateTap(*this, shown); });
  }

  const float ry = y + h - 54 * s;
  ui.icon(kCoinCell, x, ry + 8 * s, 30 * s, 1);
  const float coinsW = ui.text(kBold, x + 34 * s, ry + 12 * s, num(game.shipCoins), render::rgba(kDark), kLeft);
  ui.icon(kStarCell, x + 50 * s + coinsW, ry + 8 * s, 30 * s, 1);
  ui.text(kBold, x + 84 * s + coinsW, ry + 12 * s, num(game.shipXp), render::rgba(kDark), kLeft);
  const HitEntry ship(*this, entryKey({std::int64_t(game.shipTime2)}));  // this ship, not the next one docked
  button(x + w - 300 * s, ry, 300 * s, 54 * s, i18n::tr("ship.send"), [this] { sailTap(*this); },
         cratesFilled(game) && !game.shipCrates.empty());  // a ship asking for nothing earns nothing
}

}  // namespace game
