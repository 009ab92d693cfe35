// The build menu: seven tabs of building kinds, one card each with its price
// and its locks; a tap on a card takes the kind into the placing mode.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/building/buildcmds.h"
#include "core/island/queries.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kCentre = 1, kRight = 2;
constexpr int kTabs = 7;
constexpr std::array<const char*, kTabs> kTabKeys = {"build.tab_farm",    "build.tab_animal", "build.tab_factory",
                                                     "build.tab_house",   "build.tab_service", "build.tab_deco",
                                                     "build.tab_way"};
// The catalogue group each tab lists; the town's own buildings (group 4) have none.
constexpr std::array<int, kTabs> kTabGroups = {0, 1, 2, 3, 7, 5, 6};

// The feed mill is a workshop but belongs with the animals it feeds too.
bool onTab(const core::KindDef& def, int tab) {
  return def.group == kTabGroups[std::size_t(tab)] || (tab == 1 && def.id == core::Kind::feedmill);
}

// What a card of this kind costs now: fields grow dearer with every field there is.
core::Cost shownPrice(const core::Game& game, const core::KindDef& def) {
  core::Cost price = def.cost;
  price.coins = core::placePrice(game, def.id);
  return price;
}

// The kinds of a tab by unlock level; kinds of one level keep their id order
// so that the cards never trade places from one frame to the next.
int tabKinds(int tab, std::array<const core::KindDef*, 64>* list) {
  int n = 0;
  for (const core::KindDef& def : core::allKinds())
    if (n < int(list->size()) && onTab(def, tab)) (*list)[std::size_t(n++)] = &def;
  // The table order breaks ties: a stable sort without the buffer a stable sort takes.
  std::sort(list->begin(), list->begin() + n, [](const core::KindDef* a, const core::KindDef* b) {
    return a->level != b->level ? a->level < b->level : a < b;
  });
  return n;
}

}  // namespace

void App::drawBuild(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  buildTab = std::clamp(buildTab, 0, kTabs - 1);

  const float tw = (w - 48 * s) / kTabs, tabH = 40 * s;
  for (int i = 0; i < kTabs; ++i) {
    const float tx = x + float(i) * (tw + 8 * s);
    const bool active = i == buildTab;
    tabBg(tx, y, tw, tabH, active, hover(tx, y, tw, tabH));
    if (ztlayout::enabled()) ui.lcBox(tx, y, tw, tabH, "tab", true);
    ui.fitText(kBold, tx + tw / 2, y + (tabH - ui.lineHeight(kBold)) / 2, i18n::tr(kTabKeys[std::size_t(i)]),
               render::rgba(active ? 0x3A2A10 : 0x7A6450), std::max(tw - 12 * s, 0.0f), kCentre);
    const std::size_t before = hits.size();
    addHit(tx, y, tw, tabH, [this, i] {
      buildTab = i;
      panelScroll = 0;
    });
    nameHit(before, i18n::tr(kTabKeys[std::size_t(i)]));  // its name tells the tabs apart
    againLast(before);  // a tab acts at every click
  }

  const float top = y + 54 * s, H = h - 54 * s;
  block(x, top, w, H);
  std::array<const core::KindDef*, 64> kinds{};
  const int n = tabKinds(buildTab, &kinds);
  const int columns = std::max(1, int((w + 12 * s) / (182 * s)));
  const float gap = 12 * s;
  const float cw = (w - gap * float(columns - 1)) / float(columns);
  const float ch = std::clamp(H, 150 * s, 230 * s);
  const int rows = std::max(1, (n + columns - 1) / columns);
  panelScrollMax = std::max(0.0f, float(rows) * (ch + gap) - gap - H);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);

  clipPush(x - 6 * s, top - 2 * s, w + 12 * s, H + 4 * s);
  for (int i = 0; i < n; ++i) {
    const core::KindDef& def = *kinds[std::size_t(i)];
    const float cx = x + float(i % columns) * (cw + gap);
    const float cy = top + float(i / columns) * (ch + gap) - panelScroll;
    if (cy + ch < top || cy > top + H) continue;
    const bool inside = cy >= top - 1 && cy + ch <= top + H + 1;

    const core::Cost price = shownPrice(game, def);
    const bool byLevel = game.level < def.level;
    const bool locked = byLevel || !core::festUnlocked(game, def.id);
    const int count = def.maxCount >= 1 ? game.count(def.id) : 0;
    const bool maxed = def.maxCount >= 1 && count >= def.maxCount;
    const bool available = !locked && !maxed;
    const bool affordable = core::canAfford(game, price);

    card(cx, cy, cw, ch, available && affordable && hover(cx, cy, cw, ch));
    const std::string_view missing = available ? missingView(price) : std::string_view();
    const float e = missing.empty() ? 0 : 20 * s;
    const float side = std::max(0.0f, std::min(cw - 20 * s, ch - 80 * s - e));
    ui.icon(kindCell(int(def.id)), cx + (cw - side) / 2, cy + 4 * s, side, !locked && affordable ? 1.0f : 0.45f);
    const char* name = kindText(def.id);
    ui.fitText(kBold, cx + cw / 2, cy + ch - 66 * s - e, name, render::rgba(0x3E2E22),
               std::max(cw - 12 * s, 0.0f), kCentre);
    if (!missing.empty())
      ui.fitText(kSmall, cx + cw / 2, cy + ch - 6 * s - ui.lineHeight(kSmall) - 4 * s, missing,
                 render::rgba(0xD2533F), std::max(cw - 14 * s, 0.0f), kCentre);

    const float bottom = cy + ch - 36 * s, lineW = std::max(cw - 12 * s, 0.0f);
    if (byLevel)
      ui.fitText(kBody, cx + cw / 2, bottom, tf("build.need_level", {numView(def.level)}), render::rgba(0xD2533F),
                 lineW, kCentre);
    else if (locked)
      ui.fitText(kBody, cx + cw / 2, bottom, i18n::tr("fest.locked_card"), render::rgba(0x9A6A10), lineW, kCentre);
    else if (maxed)
      ui.fitText(kBody, cx + cw / 2, bottom, i18n::tr("build.maxed"), render::rgba(0x7A6450), lineW, kCentre);
    else
      costLine(cx + cw / 2, cy + ch - 34 * s - e, price, true, std::max(cw - 10 * s, 0.0f));

    if (available && def.maxCount >= 1) {
      char badge[24];
      std::snprintf(badge, sizeof badge, "%d/%d", count, def.maxCount);
      ui.fitText(kSmall, cx + cw - 10 * s, cy + 8 * s, badge, render::rgba(0x7A6450), cw, kRight);
    }
    if (!available || !inside) continue;
    const core::Kind kind = def.id;
    const HitEntry priced(*this, costKey(price));  // the price is part of the card
    const std::size_t before = hits.size();
    addHit(cx, cy, cw, ch, [this, kind, price] {
      const core::Game& now = store::game();
      journalline("tap card " + std::string(core::kindKey(kind)) + " in build-" + std::to_string(buildTab) +
                  " (costs " + std::to_string(price.coins) + " coins, have " + std::to_string(now.coins) + ")");
      if (now.coins < price.coins) return result(core::Result::no_coins, true);
      if (!core::canAfford(now, price)) return result(core::Result::no_material, true);
      startPlacing(kind);
    });
    nameHit(before, name);
  }
  clipPop();
}

}  // namespace game
