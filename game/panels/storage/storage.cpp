// The storage panel: how full the warehouse is, its upgrade, and the stock in
// eight tabs: all goods with the stowed boats, six inventory groups, and the
// clothes bag. While a piece of the bag waits for a wearer the panel is the
// wear picker alone.
#include <algorithm>
#include <string>

#include "core/building/upgrades.h"
#include "core/island/queries.h"
#include "game/panels/storage/storage.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr render::Align kCentre = 1;
constexpr const char* kTabs[8] = {"inv.tab_all",   "inv.tab_crop",  "inv.tab_animal",   "inv.tab_raw",
                                  "inv.tab_feed",  "inv.tab_goods", "inv.tab_material", "inv.tab_gear"};

void upgradeTap(App& app) {
  const core::Result r = core::upgradeWarehouse(store::game());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Bustle);
  app.afterAction();
}

void tabTap(App& app, int tab) {
  app.storageTab = tab;
  app.panelScroll = 0;
  app.sellItem = -1;
  app.bagPiece = -1;
  app.confirmKey.clear();
}

}  // namespace

float storageFill(int used, int capacity) {
  return std::min(float(used) / float(std::max(capacity, 1)), 1.0f);
}

void App::drawStorage(float x, float y, float w, float h) {
  if (wearPicker) return drawWearPick(x, y, w, h);
  const float s = uiScale;
  const core::Game& game = store::game();

  // How full: red from the last unit on, never narrower than its round ends.
  const int used = game.storageUsed(), capacity = game.storageCap();
  const float fill = storageFill(used, capacity), barW = w / 2, barH = 26 * s;
  ui.rect(x, y, barW, barH, render::rgba(0x5A4636, 0x66), 13 * s);
  ui.rect(x, y, std::max(barH, barW * fill), barH, render::rgba(fill >= 1 ? 0xD2533F : 0x5FA544), 13 * s);
  ui.textOutlined(kBold, x + w / 4, y + (barH - ui.lineHeight(kBold)) / 2, num(used) + " / " + num(capacity),
                  render::rgba(0xFFFFFF), render::rgba(0x2A2018, 0x99), kCentre);
  const core::Cost cost = core::warehouseUpgradeCost(game);
  costLine(x + w / 2 + 16 * s, y + 2 * s, cost, false, 0);
  const HitEntry price(*this, costKey(cost));
  button(x + w - 200 * s, y - 6 * s, 200 * s, 40 * s, i18n::tr("storage.upgrade"), [this] { upgradeTap(*this); },
         core::canAfford(game, cost));

  const float ty = y + 44 * s, gap = 6 * s, tw = (w - 7 * gap) / 8, th = 40 * s;
  for (int i = 0; i < 8; ++i) {
    const float tx = x + float(i) * (tw + gap);
    const bool active = i == storageTab;
    tabBg(tx, ty, tw, th, active, hover(tx, ty, tw, th));
    if (ztlayout::enabled()) ui.lcBox(tx, ty, tw, th, "tab", true);
    ui.fitText(kBold, tx + tw / 2, ty + (th - ui.lineHeight(kBold)) / 2, i18n::tr(kTabs[i]),
               render::rgba(active ? 0x3A2A10 : 0x7A6450), std::max(tw - 8 * s, 0.0f), kCentre);
    // A tab is its index, and acts at every click of a double click.
    const HitEntry tab(*this, entryKey({i}));
    const std::size_t before = hits.size();
    addHit(tx, ty, tw, th, [this, i] { tabTap(*this, i); });
    againLast(before);
  }

  const float by = ty + th + 14 * s, bh = y + h - by;
  if (storageTab == 7) return drawGearBag(x, by, w, bh);
  drawSellGrid(x, by, w, bh, std::clamp(storageTab, 0, 6) - 1, true);
}

}  // namespace game
