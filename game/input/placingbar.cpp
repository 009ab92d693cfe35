// The controls of placing mode and the item tooltip. While a building, a
// path or a boat is placed, a bar at the bottom shows what it is, a hint, the
// price and a cancel button; once the ghost is set down, three round buttons
// under it cancel, turn and build (the turn at every click of a double
// click, the others once). The tooltip over a goods icon names the
// item, its stock and where it comes from.
//   drawPlacing   the bar, then the round buttons under a pinned ghost
//   drawItemTip   the tooltip a panel asked for with itemTip
#include <algorithm>
#include <cmath>
#include <string>

#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

constexpr std::uint32_t kInk = 0x3E2E22, kSoftInk = 0x7A6450, kRed = 0xD2533F, kBlue = 0x3F7FBF;
constexpr int kBuildCell = 135;

// Where an item comes from: a field or an orchard, the first workshop that
// makes it as plain goods, else nature.
std::string itemSource(core::Item item) {
  for (const core::CropDef& crop : core::crops())
    if (crop.item == item) return crop.tree ? kindName(core::Kind::orchard) : i18n::tr("tip.field");
  for (const core::Recipe& recipe : core::allRecipes())
    if (recipe.out == item && recipe.gearSlot < 0 && recipe.boat < 0) return kindName(recipe.kind);
  return i18n::tr("tip.nature");
}

}  // namespace

// ---- drawPlacing ---------------------------------------------------------------

void App::drawPlacing() {
  const core::Game& g = store::game();
  const float s = uiScale, W = float(screenW), H = float(screenH);
  const bool boat = launchVessel != 0;
  const core::Kind kind = ghost.kind;

  // The bar: taps on it never reach the island.
  const float b = std::max(std::min(520 * s, W - 360 * s), 0.0f), d = 52 * s;
  const float x = (W - b) / 2 - 60 * s, y = H - d - 110 * s;
  card(x, y, b, d, false);
  block(x, y, b, d);
  ui.icon(boat ? boatCell(ghost.vesselType) : kindCell(int(kind)), x + 6 * s, y + 2 * s, d - 4 * s, 1);

  // What the title names: moving, a boat type or a kind.
  const int titleFor = movingBuilding ? 1000 : boat ? 2000 + ghost.vesselType : int(kind);
  const std::string& language = i18n::effectiveLanguage();
  if (titleFor != barTitleFor || language != barLanguage) {
    barTitleFor = titleFor;
    barLanguage = language;
    if (movingBuilding)
      barTitle = i18n::tr("build.moving");
    else if (boat)
      barTitle = boatName(core::VesselType(ghost.vesselType));
    else
      barTitle = kindName(kind);
  }
  const std::string& title = barTitle;
  const char* hint = boat               ? "fleet.launch_hint"
                     : placingWay()     ? "build.hint_way"
                     : ghostPinned      ? "build.hint_pinned"
                                        : "build.hint_place";
  const bool priced = !boat && !movingBuilding;
  const float reserve = priced ? 170 * s : 0;
  const float textX = x + d + 10 * s, textW = std::max(b - d - reserve - 20 * s, 0.0f);
  const float line1 = ui.lineHeight(1), line2 = ui.lineHeight(2);
  const float top = y + (d - line1 - line2) / 2;
  ui.fitText(1, textX, top, title, render::rgba(kInk), textW, 0);
  ui.fitText(2, textX, top + line1, i18n::tr(hint), render::rgba(kSoftInk), textW, 0);

  core::Cost cost{};
  if (priced) {
    const core::KindDef* def = core::kind(kind);
    if (def) cost = def->cost;
    // Every field standing makes the next one dearer.
    if (kind == core::Kind::field) cost.coins = 10 + 5 * g.count(core::Kind::field);
    costLine(x + b - 160 * s, y + (d - 22 * s) / 2, cost, false, 0);
  }
  button(x - 58 * s, y + 2 * s, 48 * s, d - 4 * s, "\u00D7", [this] { cancelPlace(); }, true, kRed);

  if (!ghostPinned) return;
  // The round buttons sit under the ghost's footprint, inside the window and above the bar.
  int w = 1, depth = 1;
  if (!boat) core::footprint(kind, ghost.rotation, &w, &depth);
  const float corners[4][2] = {{float(ghost.x), float(ghost.z)},
                               {float(ghost.x + w), float(ghost.z)},
                               {float(ghost.x), float(ghost.z + depth)},
                               {float(ghost.x + w), float(ghost.z + depth)}};
  bool any = false;
  float minX = 0, maxX = 0, maxY = 0;
  for (const auto& corner : corners) {
    float sx = 0, sy = 0;
    if (!camera.worldToScreen({corner[0], 0, corner[1]}, &sx, &sy)) continue;
    minX = any ? std::min(minX, sx) : sx;
    maxX = any ? std::max(maxX, sx) : sx;
    maxY = any ? std::max(maxY, sy) : sy;
    any = true;
  }
  if (!any) return;
  const float R = 26 * s, G = 14 * s;
  // Where the limits cross on a small window, the lower one wins.
  const float cx = std::max(3 * R + 2 * G, std::min((minX + maxX) / 2, W - 3 * R - 2 * G));
  const float cy = std::max(R + 80 * s, std::min(maxY + R + 10 * s, y - R - 10 * s));
  const float stroke = std::max(0.16f * R, 2.0f);

  const float cancelX = cx - 2 * R - G;
  roundButton(cancelX, cy, R, -1, "", [this] { cancelPlace(); });
  const float k = 0.36f * R;
  thickLine(cancelX - k, cy - k, cancelX + k, cy + k, stroke, render::rgba(kRed));
  thickLine(cancelX - k, cy + k, cancelX + k, cy - k, stroke, render::rgba(kRed));

  // Every click of a double click turns the ghost a quarter more.
  const std::size_t beforeRotate = hits.size();
  roundButton(cx, cy, R, -1, "", [this] { rotateGhost(); });
  againLast(beforeRotate);
  // A circular arrow: an arc of 22 strokes ending in a solid head.
  const float arc = 0.42f * R, start = -1.9207964f, turn = -4.55531f;
  float angle = start, px = cx + arc * std::cos(start), py = cy + arc * std::sin(start);
  for (int i = 1; i <= 22; ++i) {
    angle = start + turn * float(i) / 22;
    const float nx = cx + arc * std::cos(angle), ny = cy + arc * std::sin(angle);
    thickLine(px, py, nx, ny, stroke, render::rgba(kBlue));
    px = nx;
    py = ny;
  }
  const float sa = std::sin(angle), ca = std::cos(angle);
  ui.tri(px + 2.1f * stroke * sa, py - 2.1f * stroke * ca, render::rgba(kBlue), px + 1.6f * stroke * ca,
         py + 1.6f * stroke * sa, render::rgba(kBlue), px - 1.6f * stroke * ca, py - 1.6f * stroke * sa,
         render::rgba(kBlue));

  const float buildX = cx + 2 * R + G;
  {
    // What it builds, where, turned how, at what price and whether greyed:
    // a press that waited for a frame in which the ghost moved, turned or
    // the next field grew dearer builds nothing it did not see.
    const HitEntry entry(*this, entryKey({int(kind), launchVessel, ghost.movedId, ghost.x, ghost.z, ghost.rotation,
                                          ghost.placeable, std::int64_t(costKey(cost))}));
    roundButton(buildX, cy, R, kBuildCell, "", [this] {
      if (ghost.placeable)
        confirmPlace();
      else
        result(ghostResult(), true);  // says why not
    });
  }
  if (!ghost.placeable) ui.rect(buildX - R, cy - R, 2 * R, 2 * R, render::rgba(0xFFFFFF, 0x7F), R);
}

// ---- drawItemTip ---------------------------------------------------------------

void App::drawItemTip() {
  const double kept = fromTouch ? 4 : 0.15;  // a tap on a touch screen shows it longer
  if (tip.item < 0 || tip.item > 85 || panel == 0 || (!tipHovered && appTime - tip.time > kept)) {
    tip.item = -1;
    return;
  }
  const core::Item item = core::Item(tip.item);
  const float s = uiScale, W = float(screenW);
  const int stock = store::game().inventory[size_t(tip.item)];
  const std::string& language = i18n::effectiveLanguage();
  if (tipTextsFor[0] != tip.item || tipTextsFor[1] != stock || language != tipLanguage) {
    tipTextsFor[0] = tip.item;
    tipTextsFor[1] = stock;
    tipLanguage = language;
    tipTexts[0] = itemName(item);
    tipTexts[1] = i18n::fmt("tip.have", {num(stock)});
    tipTexts[2] = i18n::fmt("tip.from", {itemSource(item)});
  }
  const std::string &name = tipTexts[0], &have = tipTexts[1], &from = tipTexts[2];
  const float p = 12 * s, e = 44 * s;
  const float line1 = ui.lineHeight(1), line2 = ui.lineHeight(2);
  const float widest = std::max({ui.measure(1, name), ui.measure(2, have), ui.measure(2, from)});
  const float w = widest + e + 3 * p, h = std::max(e, line1 + 2 * line2) + 2 * p;
  const float left = std::max(8 * s, std::min(tip.x + tip.size / 2 - w / 2, W - w - 8 * s));
  float top = tip.y - h - 10 * s;
  if (top < 8 * s) top = tip.y + tip.size + 10 * s;  // no room above: under the icon

  ui.shadow(left, top + 3 * s, w, h, 14 * s, 8 * s, 0.35f);
  ui.rect(left, top, w, h, render::rgba(0xFFF8E8), 14 * s);
  ui.ring(left, top, w, h, render::rgba(0xF2B33D), 14 * s, 2 * s);
  ui.icon(itemCell(tip.item), left + p, top + (h - e) / 2, e, 1);
  const float textX = left + e + 2 * p;
  ui.fitText(1, textX, top + p, name, render::rgba(kInk), widest + 1, 0);
  ui.fitText(2, textX, top + p + line1, have, render::rgba(kSoftInk), widest + 1, 0);
  ui.fitText(2, textX, top + p + line1 + line2, from, render::rgba(kSoftInk), widest + 1, 0);
}

}  // namespace game
