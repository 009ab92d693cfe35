// The sell grid: one cell per good in stock (and in storage one per type of
// stowed boat), the selected cell's detail bar with its sell, lock and
// throw-away rows. The storage panel and the market's sell tab draw it.
//   Cells and selection   sellGridCells, reviseSellSelection, sellDetailHeight
//   Handlers              lockTap, sellTap, discardTap, discardAllTap
//   Drawing               drawSellGrid, the boat's and the good's detail bars
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/economy/market.h"
#include "core/island/seachart.h"
#include "core/sea/harbour.h"
#include "core/trade/supply.h"
#include "game/panels/storage/storage.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1, kRight = 2;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGold = 0xF2B33D, kBlue = 0x3F7FBF;
constexpr float kCell = 92, kPitch = 102;  // design units: a cell and a cell with its gap

bool stowedHere(const core::Game& game, const core::Vessel& boat) {
  return (boat.stowed & 1) != 0 && boat.home == game.isleId;
}

// ---- Handlers: each looks the good up again; failures are reported like every command's ----

void lockTap(App& app, core::Item good, bool wasLocked) {
  const core::ItemDef* def = core::item(good);
  journalline("tap \"lock\" in " + screenName(app.panel, app.buildTab, app.ordersTab, app.rewardsTab) + " " +
              std::string(def ? def->key : "?") + (wasLocked ? " off" : " on"));
  const core::Result r = core::setItemLocked(store::game(), good, !wasLocked);
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Tap);
  app.toast(i18n::fmt(wasLocked ? "inv.unlocked_t" : "inv.locked_t", {itemName(good)}), false);
  app.afterAction();
}

// amount < 1 sells the whole stock as it stands at the tap.
void sellTap(App& app, core::Item good, int amount) {
  core::Game& game = store::game();
  const int id = int(good);
  if (id < 0 || id >= core::kItemCount) return app.result(core::Result::invalid, true);
  const int quantity = amount < 1 ? game.inventory[std::size_t(id)] : amount;
  const int before = game.coins;
  const core::Result r = core::sellItem(game, good, quantity);
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Coins);
  // What arrived, not what a price list says: the market price falls with
  // every sale and a full purse takes only what fits.
  app.toast("+" + app.num(std::int64_t(game.coins) - before), false);
  app.afterAction();
}

void discardTap(App& app, core::Item good, int amount) {
  core::Game& game = store::game();
  const int id = int(good);
  if (id < 0 || id >= core::kItemCount) return app.result(core::Result::invalid, true);
  const int quantity = amount < 1 ? game.inventory[std::size_t(id)] : amount;
  const core::Result r = core::discardItem(game, good, quantity);
  app.result(r, true);
  if (r != core::Result::ok) return;
  app.keyToast("inv.discarded", false);
  app.afterAction();
}

void discardAllTap(App& app, core::Item good) {
  if (!app.confirmTap(discardAllKey(good))) return;  // the first tap only arms it
  discardTap(app, good, 0);
}

}  // namespace

// ---- Cells and selection ----

int stowedBoats(const core::Game& game, core::VesselType type) {
  int n = 0;
  for (const core::Vessel& boat : game.vessels) n += stowedHere(game, boat) && boat.type == type ? 1 : 0;
  return n;
}

void sellGridCells(const core::Game& game, int group, bool inStorage, std::vector<int>* cells) {
  cells->clear();
  if (inStorage && group < 0) {
    bool seen[core::kVesselTypeCount] = {};
    for (const core::Vessel& boat : game.vessels) {
      const int type = int(boat.type);
      if (!stowedHere(game, boat) || type < 0 || type >= core::kVesselTypeCount || seen[type]) continue;
      seen[type] = true;
      cells->push_back(-boat.id);
    }
  }
  for (int id = 0; id < core::kItemCount; ++id) {
    if (game.inventory[std::size_t(id)] <= 0) continue;
    const core::ItemDef* def = core::item(core::Item(id));
    if (group >= 0 && (!def || def->group != group)) continue;
    cells->push_back(id);
  }
}

bool reviseSellSelection(const core::Game& game, const std::vector<int>& cells, bool preselect, int* good, int* boat) {
  const auto listed = [&](int cell) { return std::find(cells.begin(), cells.end(), cell) != cells.end(); };
  const bool hadOne = *good >= 0 || *boat != 0;
  if (*boat != 0) {
    const core::Vessel* selected = core::vessel(game, *boat);
    if (!selected || !stowedHere(game, *selected)) {
      *boat = 0;
    } else {
      // The cell of a type shows its first boat; the selection follows it there.
      for (int cell : cells) {
        const core::Vessel* shown = cell < 0 ? core::vessel(game, -cell) : nullptr;
        if (shown && shown->type == selected->type) *boat = shown->id;
      }
    }
  }
  if (*boat != 0) {
    if (!listed(-*boat))
      *boat = 0;
    else
      *good = -1;
  }
  if (*good >= 0 && !listed(*good)) *good = -1;
  // A selection that ran out (sold, thrown away) is not replaced: the bar
  // would put another good's buttons where the player is tapping.
  const bool ended = hadOne && *good < 0 && *boat == 0;
  if (preselect && !ended && *good < 0 && *boat == 0 && !cells.empty()) {
    if (cells.front() < 0)
      *boat = -cells.front();
    else
      *good = cells.front();
  }
  return ended;
}

float sellDetailHeight(int good, int boat, bool inStorage) {
  if (boat != 0) return 70;
  if (good >= 0) return inStorage ? 128 : 70;
  return 0;
}

int sellGridColumns(float width, float uiScale) {
  return std::max(1, int(std::floor((width + 10 * uiScale) / (kPitch * uiScale))));
}

std::string amountLabel(int amount) { return std::to_string(amount) + "\u00D7"; }

std::string discardAllKey(core::Item good) { return "i" + std::to_string(int(good)); }

// ---- Drawing ----

void App::drawSellGrid(float x, float y, float w, float h, int group, bool inStorage) {
  const float s = uiScale;
  const core::Game& game = store::game();
  sellGridCells(game, group, inStorage, &sellCells);
  if (reviseSellSelection(game, sellCells, storagePreselect, &sellItem, &sellGridVessel)) storagePreselect = false;
  const float detail = sellDetailHeight(sellItem, sellGridVessel, inStorage) * s;

  const float pitch = kPitch * s, cell = kCell * s;
  const int columns = sellGridColumns(w, s);
  const float gh = std::max(cell, std::floor((h - detail + 10 * s) / pitch) * pitch - 10 * s);
  const int rows = (int(sellCells.size()) + columns - 1) / columns;
  panelScrollMax = std::max(0.0f, float(rows) * pitch - gh);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, y, w, gh);
  clipPush(x - 4 * s, y, w + 8 * s, gh);
  if (sellCells.empty())
    ui.text(kBody, x + w / 2, y + 30 * s, i18n::tr(group < 0 ? "storage.empty" : "inv.empty_tab"), render::rgba(kGrey),
            kCentre);
  const float lh1 = ui.lineHeight(kBold);
  for (std::size_t k = 0; k < sellCells.size(); ++k) {
    const float cx = x + float(k % std::size_t(columns)) * pitch;
    const float cy = y + float(k / std::size_t(columns)) * pitch - panelScroll;
    if (cy + cell < y || cy > y + gh) continue;
    const int entry = sellCells[k];
    const bool over = hover(cx, cy, cell, cell);
    if (entry < 0) {
      const core::Vessel* boat = core::vessel(game, -entry);
      if (!boat) continue;
      const bool selected = sellGridVessel == boat->id;
      card(cx, cy, cell, cell, selected || over);
      if (selected) ui.ring(cx, cy, cell, cell, render::rgba(kGold), 12 * s, 3 * s);
      ui.icon(boatCell(int(boat->type)), cx + 8 * s, cy + 2 * s, 76 * s, 1);
      if (cy >= y && cy + cell <= y + gh) stackBadge(cx + 84 * s, cy + 90 * s, stowedBoats(game, boat->type));
      const int id = boat->id;
      // The cell of a type shows its first boat: the one it selects.
      const HitEntry boatEntry(*this, entryKey({id}));
      addHit(cx, cy, cell, cell, [this, id] {
        sellGridVessel = id;
        sellItem = -1;
        confirmKey.clear();
      });
      continue;
    }
    const bool selected = sellItem == entry;
    card(cx, cy, cell, cell, selected || over);
    if (selected) ui.ring(cx, cy, cell, cell, render::rgba(kGold), 12 * s, 3 * s);
    ui.icon(itemCell(entry), cx + 8 * s, cy + 2 * s, 76 * s, 1);
    ui.textOutlined(kBold, cx + 84 * s, cy + 90 * s - lh1, num(game.inventory[std::size_t(entry)]),
                    render::rgba(kDark), render::rgba(0xFFFFFF), kRight);
    if (game.locked[std::size_t(entry)]) {
      disc(ui, cx + 20 * s, cy + 20 * s, 15 * s, render::rgba(0xFFFFFF, 0xEA));
      lockIcon(cx + 9 * s, cy + 8 * s, 22 * s, render::rgba(kGold), render::rgba(0x5A4636));
    }
    const std::size_t before = hits.size();
    addHit(cx, cy, cell, cell, [this, entry] {
      sellItem = entry;
      sellGridVessel = 0;
      confirmKey.clear();
    });
    nameHit(before, core::itemKey(core::Item(entry)));  // the key: a name would be a new string every frame
  }
  clipPop();

  if (sellGridVessel != 0) {
    const core::Vessel* boat = core::vessel(game, sellGridVessel);
    if (!boat) return;
    const float y0 = y + h - 54 * s, tw = std::max(w - 506 * s, 0.0f);
    const int id = boat->id;
    const HitEntry boatEntry(*this, entryKey({id}));
    ui.icon(boatCell(int(boat->type)), x, y0 - 4 * s, 56 * s, 1);
    ui.fitText(kBold, x + 62 * s, y0 + 4 * s, i18n::tr(("vessel." + std::string(core::vesselDef(boat->type).key)).c_str()),
               render::rgba(kDark), tw, kLeft);
    ui.fitText(kBody, x + 62 * s, y0 + 30 * s, i18n::fmt("fleet.value", {num(core::vesselValue(boat->type))}),
               render::rgba(kGrey), tw, kLeft);
    button(x + w - 430 * s, y0, 210 * s, 50 * s, i18n::tr(boatArmed(id) ? "inv.sure" : "fleet.sell"),
           [this, id] { sellBoat(id); }, true, kRed);
    button(x + w - 210 * s, y0, 210 * s, 50 * s, i18n::tr("fleet.launch"), [this, id] { startLaunch(id); }, true,
           kBlue);
    return;
  }
  if (sellItem < 0 || sellItem >= core::kItemCount) return;

  const core::Item good = core::Item(sellItem);
  const int stock = game.inventory[std::size_t(sellItem)];
  const bool locked = game.locked[std::size_t(sellItem)] != 0;
  const float y0 = y + h - (inStorage ? 112 : 54) * s, tw = std::max(w - 670 * s, 0.0f);
  ui.icon(itemCell(sellItem), x, y0 - 4 * s, 56 * s, 1);
  ui.fitText(kBold, x + 62 * s, y0 + 4 * s, itemName(good), render::rgba(kDark), tw, kLeft);
  if (locked) {
    const std::string text = i18n::tr("inv.locked");
    if (ui.measure(kBody, text) <= tw) {
      ui.fitText(kBody, x + 62 * s, y0 + 30 * s, text, render::rgba(kDark), tw, kLeft);
    } else {
      float top = y0 + 28 * s;
      for (const std::string& line : ui.wrap(kSmall, text, tw)) {
        ui.fitText(kSmall, x + 62 * s, top, line, render::rgba(kDark), tw, kLeft);
        top += ui.lineHeight(kSmall) + 1 * s;
      }
    }
  } else {
    // The price a sale of one unit gets now, which is what selling pays.
    ui.fitText(kBody, x + 62 * s, y0 + 30 * s, i18n::fmt("storage.price", {num(core::marketPrice(game, good))}),
               render::rgba(kGrey), tw, kLeft);
  }

  const float bx = x + w - 598 * s, lockSize = 50 * s;
  const bool overLock = hover(bx, y0, lockSize, lockSize);
  ui.rect(bx, y0, lockSize, lockSize, render::rgba(locked ? kGold : 0xE8DCC4, overLock ? 0xFF : 0xEA), 10 * s);
  if (ztlayout::enabled()) ui.lcBox(bx, y0, lockSize, lockSize, "button", true);
  if (locked)
    lockIcon(bx + 11 * s, y0 + 10 * s, 28 * s, render::rgba(0x5A4636), render::rgba(0x3A2A10));
  else
    lockIcon(bx + 11 * s, y0 + 10 * s, 28 * s, render::rgba(0xFFFFFF), render::rgba(kGrey));
  {
    const HitEntry state(*this, entryKey({int(good), locked}));  // a switch is the state it shows
    addHit(bx, y0, lockSize, lockSize, [this, good, locked] { lockTap(*this, good, locked); });
  }

  // The bar's buttons are the good's: after a sell-out the bar that comes up
  // for the next good holds other buttons, and a press meant for this good's
  // 10x leaves that one alone.
  const HitEntry goodEntry(*this, entryKey({int(good)}));
  // One row of amount buttons and its "all" button; held, an amount repeats.
  const auto amountRow = [&](float top, std::uint32_t colour, bool selling) {
    for (int i = 0; i < 5; ++i) {
      const int amount = kSellAmounts[i];
      const bool enabled = !locked && stock >= amount;
      const std::size_t before = hits.size();
      const float ax = x + w - 540 * s + float(i) * 70 * s;
      if (selling)
        button(ax, top, 64 * s, 50 * s, amountLabel(amount), [this, good, amount] { sellTap(*this, good, amount); },
               enabled, colour);
      else
        button(ax, top, 64 * s, 50 * s, amountLabel(amount), [this, good, amount] { discardTap(*this, good, amount); },
               enabled, colour);
      // The good is part of the button: a held 10x that sells out the good
      // stops there, whatever the bar shows next.
      repeatLast(before, holdId(selling ? i : 5 + i, int(good)));
    }
  };
  // The "all" buttons count the stock, which moves by itself (a workshop
  // takes, a harvest brings): they are told apart by the good and the row.
  enum AllRow { kSellAll, kDiscardAll };
  amountRow(y0, kGold, true);
  {
    const HitEntry row(*this, entryKey({kSellAll}));
    const ByEntry byEntry(*this);
    button(x + w - 190 * s, y0, 190 * s, 50 * s, i18n::fmt("storage.sellall", {num(stock)}),
           [this, good] { sellTap(*this, good, 0); }, !locked, kRed);
  }
  if (!inStorage) return;

  const float y1 = y0 + 58 * s;
  ui.fitText(kBold, x + 62 * s, y1 + (50 * s - lh1) / 2, i18n::tr("inv.discard"), render::rgba(kGrey),
             std::max(w - 600 * s, 0.0f), kLeft);
  amountRow(y1, 0x9A8A78, false);
  const bool armed = confirmArmed(discardAllKey(good));
  const HitEntry row(*this, entryKey({kDiscardAll}));
  const ByEntry byEntry(*this);
  button(x + w - 190 * s, y1, 190 * s, 50 * s,
         armed ? i18n::tr("inv.sure") : i18n::fmt("inv.discard_all", {num(stock)}),
         [this, good] { discardAllTap(*this, good); }, !locked, kRed);
}

}  // namespace game
