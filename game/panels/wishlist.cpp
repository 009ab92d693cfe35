// The villagers' wishes as a scrolling list of cards: the wished goods, the
// time left, the stock, the reward and "Fulfil". The market's wishes tab and
// the villager list's draw it below their tabs; the tap goes to the same
// command as the wish bubble over the island.
#include <algorithm>
#include <string>
#include <vector>

#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544;
constexpr float kCard = 72, kPitch = 80;  // design units: card height, and with the gap below it

float scrollMax(int wishes, float height, float uiScale) {
  if (wishes < 1) return 0;
  return std::max(kPitch * uiScale * float(wishes) - 8 * uiScale - height, 0.0f);
}

}  // namespace

void App::drawWishList(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  panelScrollMax = scrollMax(int(game.wishes.size()), h, s);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  if (game.wishes.empty()) {
    const std::string_view text = game.level > 2 ? std::string_view(i18n::tr("wish.empty")) : tf("wish.locked", {"3"});
    const float line = ui.lineHeight(kBody);
    float top = y + 20 * s;
    for (const std::string& each : wrapped(kBody, text, w)) {
      ui.text(kBody, x + w / 2, top, each, render::rgba(kGrey), kCentre);
      top += line;
    }
    return;
  }

  const double t = now();
  const float lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  const float cardH = kCard * s, tw = std::max(w - 438 * s, 0.0f);
  block(x, y, w, h);
  clipPush(x - 4 * s, y, w + 8 * s, h);
  for (std::size_t i = 0; i < game.wishes.size(); ++i) {
    const core::Wish& wish = game.wishes[i];
    const core::Villager* v = game.villager(wish.villager);
    const float c = y + kPitch * s * float(i) - panelScroll;
    if (!v || c + cardH < y || c > y + h) continue;  // one who left keeps the slot empty
    const int have = game.inventory[std::size_t(wish.item)], need = wish.quantity;
    const HitEntry entry(*this, entryKey({wish.villager, int(wish.item), need, std::int64_t(wish.expires)}));
    const bool enough = have >= need;
    card(x, c, w, cardH, false);
    if (enough) ui.ring(x, c, w, cardH, render::rgba(kGreen), 12 * s, 2.5f * s);
    ui.icon(itemCell(int(wish.item)), x + 6 * s, c + 4 * s, 64 * s, 1);

    const float tx = x + 78 * s, t1 = c + (cardH - lh1 - 2 * lh2) / 2;
    ui.fitText(kBold, tx, t1, tf("wish.wants", {v->name, num(need), itemText(wish.item)}), render::rgba(kDark),
               tw, kLeft);
    std::string& where = frameText();
    if (const core::Building* home = game.building(v->home)) where.append(kindText(home->kind)).append(" · ");
    where += tf("wish.left", {timeText(wish.expires - t)});
    ui.fitText(kSmall, tx, t1 + lh1 + 2 * s, where, render::rgba(kGrey), tw, kLeft);
    ui.fitText(kSmall, tx, t1 + lh1 + lh2 + 2 * s, tf("wish.have", {num(have), num(need)}),
               render::rgba(enough ? kGreen : kRed), tw, kLeft);

    const float rx = x + w - 352 * s, m = c + 36 * s;
    ui.icon(kCoinCell, rx, m - 22 * s, 20 * s, 1);
    ui.fitText(kBold, rx + 24 * s, m - 22 * s, num(wish.coins), render::rgba(kDark), 150 * s, kLeft);
    ui.icon(kStarCell, rx, m + 2 * s, 20 * s, 1);
    ui.fitText(kBold, rx + 24 * s, m + 2 * s, num(wish.xp), render::rgba(kDark), 150 * s, kLeft);

    // A card cut by the strip's edge shows, but only a whole one can be tapped.
    if (c >= y - 1 && c + cardH <= y + h + 1) {
      const int id = v->id;
      button(x + w - 178 * s, c + 13 * s, 170 * s, 46 * s, i18n::tr("wish.fulfill"),
             [this, id] { fulfillWishTap(id); }, enough, kGreen);
    }
  }
  clipPop();
}

}  // namespace game
