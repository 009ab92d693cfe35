// The building panel: what the selected building is doing, chosen by its
// state and kind (a site, a house, the storage shed, a decoration or a
// working building), with Move, Remove, upgrades, repairs and the level row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/panels/building/building.h"

#include "core/building/buildcmds.h"
#include "core/building/upgrades.h"
#include "core/island/queries.h"
#include "core/life/fire.h"
#include "game/panels/building/production.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2, kHeading = 3;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kBlue = 0x3F7FBF;
// drawBuilding compares these with int(b->kind), so they must equal the values of core::Kind;
// nothing in this file makes the compiler check that.
constexpr int kDepot = 33, kOutfitter = 42, kSwapShop = 58, kLodge = 40, kFireStation = 49, kHospital = 50;
constexpr int kTopLevel = 100000;  // from here on a building has nothing more to learn

// Beds of a house at its level: the kind's beds and half of them again (at least one) per level.
int houseCapacity(const core::KindDef& def, int level) {
  // Level 1 has just the kind's beds. With 5 beds, level 3 gives 5 + 2 * 2 = 9; with 1 bed the
  // half rounds down to 0, so the max still adds one bed per level.
  return def.beds + std::max(1, def.beds / 2) * (level - 1);
}

// Where floating texts of the building rise: the middle of its footprint, in tiles.
void footprintCentre(const core::Building& b, float* tx, float* tz) {
  // A 3 wide kind at x = 10 has its middle at 11.5. Without a definition the building counts as
  // one tile, hence the half.
  const core::KindDef* def = core::kind(b.kind);
  *tx = float(b.x) + (def ? float(def->w) / 2 : 0.5f);
  *tz = float(b.y) + (def ? float(def->h) / 2 : 0.5f);
}

// What a level of a working building brings next.
std::string_view nextPerk(App& app, int level) {
  // Indexed by level - 1, so a building of level 1 is told what level 2 brings. The clamp below
  // also keeps a level under 1 inside the table.
  static const char* const kPerks[] = {"blevel.2", "blevel.3", "blevel.4", "blevel.5"};
  if (level >= kTopLevel) return i18n::tr("blevel.max");
  std::string& perk = app.frameText();
  if (level < 5) {
    perk = i18n::tr(kPerks[std::clamp(level, 1, 4) - 1]);
  } else {
    perk = i18n::tr("blevel.more");
    // The level passed in is the present one, the perk belongs to the next. The slot is announced
    // at 9, 14, 19 and so on, the other extra at 7, 11, 15, 19; level 19 shows both.
    if ((level - 4) % 5 == 0) perk.append(", ").append(i18n::tr("blevel.more_slot"));
    if (level % 4 == 3) perk.append(", ").append(i18n::tr("blevel.more_out"));
  }
  return app.tf("blevel.next", {perk});
}

// The fire guard's name and effect at a level, 0..3.
const char* guardName(int guard) {
  static const char* const kNames[] = {"fireguard.0", "fireguard.1", "fireguard.2", "fireguard.3"};
  // The clamp keeps the index inside the four names whatever is stored; the buy button also asks
  // for guard + 1, which stays at 3 or below because it is drawn only under 3.
  return i18n::tr(kNames[std::clamp(guard, 0, 3)]);
}
const char* guardEffect(int guard) {
  static const char* const kEffects[] = {"fireguard.effect.0", "fireguard.effect.1", "fireguard.effect.2",
                                         "fireguard.effect.3"};
  return i18n::tr(kEffects[std::clamp(guard, 0, 3)]);
}

}  // namespace

// Any damage blocks the upgrade, however much the player owns. The button in drawBuilding takes
// its enabled state from here, beside the line that asks for the repair first.
bool houseUpgradeEnabled(const core::Game& game, const core::Building& house) {
  return house.damage <= 0 && core::canAfford(game, core::houseUpgradeCost(house));
}

// Draws one section and returns, so the order of the tests matters: a site comes first whatever
// its kind, then houses, the depot, the two shops with their own counters, decorations, and last
// the working buildings. Sizes are design units times uiScale.
void App::drawBuilding(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Building* b = game.building(selectedBuilding);
  // The selected building can be gone by the time a frame is drawn; the panel then closes instead
  // of reading a null pointer.
  if (!b) {
    closePanel();
    return;
  }
  const double t = now();
  // The tap handlers capture this id and not the pointer b, because they run after the frame, when
  // the building may have been removed. Each passes the id to a core call or looks the building up
  // again.
  const int id = b->id, kind = int(b->kind);
  const core::KindDef* def = core::kind(b->kind);
  if (!def) return;
  const float bottom = y + h, line1 = ui.lineHeight(kBold);
  ui.icon(kindCell(kind), x, y, 110 * s, 1);

  // Move, as every section places it.
  auto moveButton = [&](float bx, float by, float bw, float bh) {
    // The key is the id alone, since Move has neither a price nor a state to show. The entry stays
    // in scope until the button has been placed.
    const HitEntry entry(*this, entryKey({id}));
    button(bx, by, bw, bh, i18n::tr("btn.move"), [this, id] {
      if (store::game().building(id)) startMoving(id);
    }, true, kBlue);
  };
  // Remove: a ruin is cleared, anything else sold.
  auto removeButton = [&](float bx) {
    const HitEntry entry(*this, entryKey({id}));
    button(bx, bottom - 50 * s, 120 * s, 50 * s, i18n::tr("btn.sell"), [this, id] {
      core::Game& g = store::game();
      const core::Building* gone = g.building(id);
      // Worked out before the removal, because the pointer must not be read afterwards, while the
      // terrain flag below still needs the answer. A missing building gives false and goes on to
      // sell, whose result is reported.
      const bool house = gone && core::isHouse(gone->kind);
      const core::Result r = house && gone->damage >= 3 ? core::clearRuin(g, id) : core::sell(g, id);
      result(r, true);
      // A refused removal leaves the panel open on the same building, with the reason already
      // reported.
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Clear, 1.0f);
      if (house) scene.terrainDirty = true;
      closePanel();
      afterAction();
    }, true, kRed);
  };

  // A building site: how far the builders are.
  if (b->buildEnd > 0) {
    ui.text(kHeading, x + 130 * s, y + 6 * s, i18n::tr("site.title"), render::rgba(kDark), kLeft);
    const float barW = w - 150 * s;
    // The divisor is at least 1, so a site with equal start and end times does not divide by zero.
    // Start 100, end 160 and time 130 give 0.5; a clock outside the span is clamped to an empty or
    // full bar.
    const double f = std::clamp((t - b->buildStart) / std::max(b->buildEnd - b->buildStart, 1.0), 0.0, 1.0);
    ui.rect(x + 130 * s, y + 62 * s, barW, 22 * s, render::rgba(0x5A4636, 0x7F), 11 * s);
    // The fill is never narrower than its height of 22, which keeps its rounded ends whole at the
    // very start.
    ui.rect(x + 130 * s, y + 62 * s, std::max(barW * float(f), 22 * s), 22 * s, render::rgba(0xF2B33D), 11 * s);
    ui.text(kBold, x + 130 * s, y + 92 * s, tf("site.left", {timeView(b->buildEnd - t)}),
            render::rgba(kGrey), kLeft);
    float ly = y + 140 * s;
    for (const std::string& row : wrapped(kBody, i18n::tr("site.info"), w)) {
      ui.text(kBody, x, ly, row, render::rgba(kGrey), kLeft);
      ly += ui.lineHeight(kBody);
    }
    moveButton(x + w - 130 * s, bottom - 50 * s, 130 * s, 50 * s);
    return;
  }

  if (def->group == 3) {
    // A house: its people, its fire protection, its upgrade or its repair.
    int residents = 0;
    // The comparison adds 0 or 1 per villager. The card loop further down uses the same test, and
    // the number of rows is computed from this count, so the two must stay alike.
    for (const core::Villager& v : game.villagers) residents += v.home == id;
    const float tx = x + 126 * s;
    ui.text(kBold, tx, y + 6 * s, tf("house.level", {numView(b->level)}), render::rgba(kDark), kLeft);
    const float r1 = y + 6 * s + line1 + 4 * s;
    ui.text(kBody, tx, r1, tf("house.residents", {numView(residents), numView(houseCapacity(*def, b->level))}),
            render::rgba(kGrey), kLeft);
    ui.text(kBody, tx, r1 + ui.lineHeight(kBody) + 4 * s, tf("house.joy", {numView(def->joy * b->level)}),
            render::rgba(kGrey), kLeft);

    const float row = y + 126 * s;
    const int guard = std::clamp(b->fireGuard, 0, 3);
    ui.fitText(kBold, x, row + 2 * s, tf("fireguard.line", {guardName(guard)}), render::rgba(kDark),
               std::max(w - 280 * s, 0.0f), kLeft);
    ui.text(kSmall, x, row + 2 * s + line1 + 4 * s, guardEffect(guard),
            render::rgba(kGrey), kLeft);
    if (guard < 3) {
      const int price = core::fireGuardCost(*b);
      float fx = 0, fz = 0;
      footprintCentre(*b, &fx, &fz);
      const HitEntry priced(*this, entryKey({id, guard, price}));  // the guard it buys at its price
      button(x + w - 260 * s, row, 260 * s, 50 * s, tf("fireguard.buy", {guardName(guard + 1), numView(price)}),
             [this, id, price, fx, fz] {
               // The price captured is the one on the button and serves only the floating text;
               // buyFireGuard is given no price and settles the purchase itself.
               core::Game& g = store::game();
               const core::Result r = core::buyFireGuard(g, id, now());
               if (r != core::Result::ok) return result(r, true);
               sound::play(sound::Sfx::Repair, 1.0f);
               floatAt(fx, fz, "-" + num(price), 128, 0xF2B33D);
               // Looked up again after the purchase so that the toast names the guard now in
               // place; 1 is the fallback if the building is not found.
               const core::Building* after = g.building(id);
               toast(i18n::fmt("fireguard.done", {guardName(after ? after->fireGuard : 1)}), false);
               afterAction();
               result(core::Result::ok, true);
             },
             game.coins >= price && b->fireStart <= 0 && b->damage == 0);
    }

    // The residents' cards, shrunk to fit the room left above the bottom row.
    const float cardsTop = row + 64 * s;
    // A card is 200 wide with a gap of 12, and the last in a row needs no gap, hence w + 12. At
    // scale 1 a width of 412 gives 424 / 212 = 2 columns.
    const int columns = std::max(1, int(std::floor((w + 12 * s) / (212 * s))));
    // Rounds up: 5 residents in 2 columns take (5 + 1) / 2 = 3 rows.
    const int rows = (residents + columns - 1) / std::max(columns, 1);
    // Shares the room above the text line among the rows, less a gap of 8 each, up to 64. With 180
    // units and 3 rows a card gets 60 - 8 = 52, which is under 56 and so shows the name without
    // the job.
    const float cardH =
        rows > 0 ? std::min(64 * s, std::max(0.0f, (bottom - 50 * s - line1 - 40 * s - cardsTop) / float(rows) - 8 * s))
                 : 0;
    // When not even one bold line fits, no cards are drawn at all; the count of residents above
    // still tells how many live here.
    if (residents > 0 && cardH >= line1 + 6 * s) {
      float cx = x, cy = cardsTop;
      for (const core::Villager& v : game.villagers) {
        if (v.home != id) continue;
        // Wraps when the next card would cross the right edge. The cx > x test keeps one card in
        // each row even in a panel narrower than a card, matching the minimum of one column.
        if (cx + 200 * s > x + w && cx > x) cx = x, cy += cardH + 8 * s;
        card(cx, cy, 200 * s, cardH, false);
        ui.icon(portraitCell(int(v.job)), cx + 4 * s, cy + 2 * s, cardH - 4 * s, 1);
        const float nx = cx + cardH + 4 * s, nw = std::max(200 * s - cardH - 8 * s, 0.0f);
        if (cardH >= 56 * s) {
          ui.fitText(kBold, nx, cy + 8 * s, v.name, render::rgba(kDark), nw, kLeft);
          ui.fitText(kSmall, nx, cy + 42 * s, jobText(v.job), render::rgba(kGrey), nw, kLeft);
        } else {
          ui.fitText(kBold, nx, cy + (cardH - line1) / 2, v.name, render::rgba(kDark), nw, kLeft);
        }
        cx += 212 * s;
      }
    }

    const float textTop = bottom - 50 * s - line1 - 30 * s;
    // Repair is offered only once the fire is out; a house that still burns stays in this branch
    // even when damaged, with the upgrade button disabled.
    if (b->damage < 1 || b->fireStart > 0) {
      ui.text(kBold, x, textTop, i18n::tr("house.upgrade"), render::rgba(kDark), kLeft);
      const core::Cost cost = core::houseUpgradeCost(*b);
      costLine(x, bottom - 76 * s, cost, false, 0);
      const HitEntry priced(*this, costKey(cost));  // the price is part of the button
      // Damaged while still burning: the upgrade waits for the repair, and the
      // row says so left of Move, where the repair row has its damage line.
      if (b->damage > 0)
        ui.fitText(kBold, x, bottom - 50 * s + (50 * s - line1) / 2, i18n::tr("house.repair_first"),
                   render::rgba(kRed), std::max(w - 520 * s, 0.0f), kLeft);
      button(x + w - 240 * s, bottom - 50 * s, 240 * s, 50 * s, i18n::tr("house.upgrade_btn"), [this, id] {
        const core::Result r = core::upgradeHouse(store::game(), id);
        result(r, true);
        if (r != core::Result::ok) return;
        sound::play(sound::Sfx::Bustle, 1.0f);
        afterAction();
      }, houseUpgradeEnabled(game, *b));
    } else {
      ui.fitText(kBold, x, textTop, tf("repair.damage", {numView(b->damage)}), render::rgba(kRed),
                 std::max(w - 520 * s, 0.0f), kLeft);
      core::Cost cost;
      // A repair takes coins only; they are wrapped in a Cost because costLine and costKey work on
      // one.
      cost.coins = core::repairCost(*b);
      costLine(x, bottom - 76 * s, cost, false, 0);
      const HitEntry priced(*this, costKey(cost));  // the price is part of the button
      const int price = cost.coins;
      float fx = 0, fz = 0;
      footprintCentre(*b, &fx, &fz);
      button(x + w - 240 * s, bottom - 50 * s, 240 * s, 50 * s,
             i18n::tr(b->damage >= 3 ? "repair.rebuild" : "repair.button"),
             [this, id, price, fx, fz] {
               const core::Result r = core::repairBuilding(store::game(), id, now());
               if (r != core::Result::ok) return result(r, true);
               sound::play(sound::Sfx::Repair, 1.0f);
               floatAt(fx, fz, "-" + num(price), 128, 0xF2B33D);
               keyToast("repair.done", false);
               afterAction();
               result(core::Result::ok, true);
             },
             game.coins >= price);
    }
    // The bottom row from the right edge: the action takes 240, Remove 120 and Move 120, with gaps
    // of 10. Texts on the left stop at w - 520, which is 20 short of Move.
    moveButton(x + w - 500 * s, bottom - 50 * s, 120 * s, 50 * s);
    removeButton(x + w - 370 * s);
    return;
  }

  if (kind == kDepot) {
    const int level = std::max(b->level, 1);
    ui.text(kBody, x + 126 * s, y + 6 * s, i18n::tr("depot.info2"), render::rgba(kGrey), kLeft);
    // Level 1 shows 200 and level 2 shows 350, a step of 150 that the fixed "+150" below repeats;
    // change the two together.
    ui.fitText(kBold, x + 126 * s, y + 6 * s + ui.lineHeight(kBody) + 8 * s,
               tf("depot.level", {numView(level), numView(level * 150 + 50)}), render::rgba(kDark),
               std::max(w - 126 * s, 0.0f), kLeft);
    ui.fitText(kBold, x, bottom - 50 * s - line1 - 30 * s, tf("depot.next", {"+150"}), render::rgba(kDark),
               std::max(w - 520 * s, 0.0f), kLeft);
    const core::Cost cost = core::depotUpgradeCost(*b);
    costLine(x, bottom - 76 * s, cost, false, 0);
    const HitEntry priced(*this, costKey(cost));  // the price is part of the button
    button(x + w - 500 * s, bottom - 50 * s, 230 * s, 50 * s, i18n::tr("house.upgrade_btn"), [this, id] {
      const core::Result r = core::upgradeDepot(store::game(), id);
      result(r, true);
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Bustle, 1.0f);
      afterAction();
    }, core::canAfford(game, cost));
    moveButton(x + w - 260 * s, bottom - 50 * s, 120 * s, 50 * s);
    removeButton(x + w - 130 * s);
    return;
  }

  // The swap shop and the outfitter draw their own counters beside the icon.
  if (kind == kSwapShop) return drawSwap(x, y, w, h);
  if (kind == kOutfitter) return drawOutfitter(x, y, w, h);

  if (def->group == 5) {
    ui.text(kBody, x + 126 * s, y + 6 * s, tf("deco.joy", {numView(def->joy)}), render::rgba(kGrey), kLeft);
    moveButton(x + w - 260 * s, bottom - 50 * s, 120 * s, 50 * s);
    removeButton(x + w - 130 * s);
    return;
  }

  // A working building. The hunting lodge, fire station and hospital stay where they are.
  drawStaffAndQueue(*this, *b, x, y, w, h);
  if (kind == kLodge || kind == kFireStation || kind == kHospital)
    return drawServiceSection(*this, *b, x, y + 164 * s, w, bottom);
  // The bar is 40 high, so recipes start 50 lower when it is there, leaving a gap of 10. Without
  // it they take its place at 164.
  const bool autoBar = hasAutoBar(*b);
  if (autoBar) drawAutoBar(*this, *b, x, y + 164 * s, w);
  drawRecipes(*this, *b, x, y + (autoBar ? 214 : 164) * s, w, bottom);
  const float rowTop = y + 116 * s;
  moveButton(x, rowTop, 130 * s, 36 * s);
  if (!core::levelsUp(b->kind)) return;
  ui.icon(129, x + 146 * s, rowTop, 36 * s, 1);
  ui.text(kBold, x + 164 * s, rowTop + (36 * s - line1) / 2, numView(b->level), render::rgba(0x3A2A10), kCentre);
  const bool top = b->level >= kTopLevel;
  // At the top level there is no next threshold: need stays 0, the bar is drawn full, and the max
  // below guards the division. Otherwise 30 of 120 points gives 0.25, and points beyond the need
  // are capped at a full bar.
  const int need = top ? 0 : core::buildingXpNeeded(b->level);
  const float f = top ? 1.0f : std::min(float(b->xp) / float(std::max(need, 1)), 1.0f);
  const float barX = x + 188 * s, barY = rowTop + 12 * s;
  ui.rect(barX, barY, 120 * s, 12 * s, render::rgba(0x5A4636, 0x66), 6 * s);
  ui.rect(barX, barY, std::max(120 * s * f, 12 * s), 12 * s, render::rgba(f >= 1 ? 0xF2B33D : 0x5FA544), 6 * s);
  if (!top) {
    std::string& xp = frameText();
    appendNum(&xp, b->xp);
    xp.push_back('/');
    appendNum(&xp, need);
    ui.text(kSmall, barX + 60 * s, barY + 6 * s + 7 * s, xp, render::rgba(kGrey), kCentre);
  }
  // The perk text gets what is left between the bar and the button: at scale 1 and w = 700 it runs
  // from 320 to 514, and the width falls to 0 in a narrow panel.
  const float perkX = barX + 132 * s, buttonX = x + w - 170 * s;
  ui.fitText(kSmall, perkX, rowTop + 2 * s, nextPerk(*this, b->level), render::rgba(kDark),
             std::max(buttonX - 16 * s - perkX, 0.0f), kLeft);
  if (top) return;
  const core::Cost cost = core::buildingUpgradeCost(*b);
  // Takes the lower of two positions, so a taller small font pushes the cost down and does not run
  // into the perk text above it.
  costLine(perkX, std::max(rowTop + 14 * s, rowTop + 2 * s + ui.lineHeight(kSmall) + 3 * s), cost, false, 0);
  const HitEntry priced(*this, costKey(cost));  // the price is part of the button
  // The label depends on experience alone, while the button also needs the cost. A disabled button
  // that reads as an upgrade therefore means that coins or materials are short.
  const bool learned = b->xp >= need;
  button(buttonX, rowTop, 170 * s, 36 * s, i18n::tr(learned ? "blevel.upgrade" : "blevel.learning"), [this, id] {
    const core::Result r = core::upgradeBuilding(store::game(), id);
    result(r, true);
    if (r != core::Result::ok) return;
    sound::play(sound::Sfx::Reward, 1.0f);
    afterAction();
  }, learned && core::canAfford(game, cost));
}

}  // namespace game
