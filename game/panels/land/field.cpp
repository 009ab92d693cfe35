// The field and orchard panel: a planted plot shows its crop growing, with a
// two-tap clear and Move; an empty one the grid of crops to sow, and on a
// field the button that sows every empty field at once.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/building/fields.h"
#include "game/panels/land/land.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Draws the selected plot afresh from the game state and turns taps on it into calls to the core
// rules. drawField branches on whether the plot is planted: growthShare fills the progress bar of
// a growing crop, while plotCrops and cropGrid supply and lay out the cards of an empty one. A tap
// on a crop card sows this plot and, on a field, stores the crop in plantCrop, which fieldCrop
// later turns into the crop that plantAllFields sows. Tap handlers carry the building's id rather
// than the pointer used for drawing.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2, kHeading = 3;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544, kBlue = 0x3F7FBF;

}  // namespace

// Splits the crop table once, on the first call, into field crops at index 0 and trees at index 1.
// The span views static vectors, so it stays valid after the return, but the vectors hold pointers
// into core::crops(), whose entries must therefore stay where they are.
std::span<const core::CropDef* const> plotCrops(bool orchard) {
  static const auto lists = [] {
    std::array<std::vector<const core::CropDef*>, 2> made;
    for (const core::CropDef& crop : core::crops()) made[crop.tree ? 1 : 0].push_back(&crop);
    return made;
  }();
  return lists[orchard ? 1 : 0];
}

// Works out the grid without drawing, so the caller can set the scroll limit before placing a
// card. All lengths are scaled by s except the incoming sizes, and zero crops still give one
// column and no division by zero.
CropGrid cropGrid(float y, float w, float h, int crops, float headerLine, bool field, float s) {
  CropGrid grid;
  grid.top = y + headerLine + 10 * s;
  // A field gives up 64 units at the foot for its 50-unit buttons and a gap. With s 1, h 500 and a
  // 20-unit header line, a field's grid is 500 - 30 - 64 = 406 high, an orchard's 470.
  grid.height = std::max(h - (grid.top - y) - (field ? 64 * s : 0.0f), 0.0f);
  const int n = std::max(crops, 1);
  // A column needs 190 units plus a 12-unit gap; adding one gap to w makes up for the last column
  // having none. At s 1 and w 820, 832 / 202 gives 4 columns, and the cards then widen to (820 -
  // 36) / 4 = 196.
  grid.columns = std::clamp(int((w + 12 * s) / (202 * s)), 1, n);
  // Rounds up, so a part-filled last row counts: 10 crops in 4 columns make 3 rows.
  grid.rows = (crops + grid.columns - 1) / grid.columns;
  grid.cardW = std::max((w - 12 * s * float(grid.columns - 1)) / float(grid.columns), 0.0f);
  const int rows = std::max(grid.rows, 1);
  grid.cardH = std::clamp((grid.height - 12 * s * float(rows - 1)) / float(rows), 0.0f, 200 * s);
  grid.scrollMax = std::max(0.0f, float(grid.rows) * (grid.cardH + 12 * s) - 12 * s - grid.height);
  return grid;
}

// Planted at 100 and ripe at 400, a plot at 250 is at 0.5. The span is at least 1, so equal times
// cannot divide by zero, and the clamp holds a ripe plot at 1.
float growthShare(const core::Building& plot, double now) {
  const double span = std::max(plot.ripeAt - plot.plantedAt, 1.0);
  return float(std::clamp((now - plot.plantedAt) / span, 0.0, 1.0));
}

// Wheat stands in when the remembered number matches no crop or names a tree, so the result is fit
// for a field.
core::Item fieldCrop(int remembered) {
  const core::CropDef* crop = core::cropFor(core::Item(remembered));
  return crop && !crop->tree ? crop->item : core::Item::wheat;
}

// Sows in building order and stops at the first refusal, keeping it in stop. Fields sown before it
// stay sown and are counted in planted, so both can be set at once.
PlantAll plantAllFields(core::Game& game, core::Item crop, double now) {
  PlantAll outcome;
  // Ids first: planting changes nothing in the list, but the walk should not
  // lean on that.
  std::vector<int> empty;
  for (const core::Building& plot : game.buildings)
    if (plot.kind == core::Kind::field && plot.planted == 0) empty.push_back(plot.id);
  for (const int id : empty) {
    const core::Result r = core::plant(game, id, crop, now, false);
    if (r != core::Result::ok) {
      outcome.stop = r;
      break;
    }
    ++outcome.planted;
  }
  return outcome;
}

void App::drawField(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Building* plot = game.building(selectedBuilding);
  if (!plot) {
    closePanel();
    return;
  }
  const int id = plot->id;
  const bool orchard = plot->kind == core::Kind::orchard;
  auto moveButton = [&] {
    button(x + w - 130 * s, y + h - 50 * s, 130 * s, 50 * s, i18n::tr("btn.move"), [this, id] { startMoving(id); },
           true, kBlue);
  };

  if (plot->planted != 0) {
    const double t = now();
    ui.icon(itemCell(int(plot->crop)), x, y, 130 * s, 1);
    // Fitted beside the icon: a long crop name in a narrow window stays inside the panel.
    const float textW = std::max(w - 150 * s, 0.0f), barW = std::max(w - 170 * s, 0.0f);
    ui.fitText(kHeading, x + 150 * s, y + 10 * s, itemText(plot->crop), render::rgba(kDark), textW, kLeft);
    ui.rect(x + 150 * s, y + 70 * s, barW, 22 * s, render::rgba(0x5A4636, 0x7F), 11 * s);
    // The fill is at least 22 units wide, twice its corner radius, so a fresh crop shows as a
    // round dot.
    ui.rect(x + 150 * s, y + 70 * s, std::max(22 * s, barW * growthShare(*plot, t)), 22 * s, render::rgba(kGreen),
            11 * s);
    const std::string_view line = plot->ripeAt > t ? tf("field.ready_in", {timeText(plot->ripeAt - t)})
                                                   : std::string_view(i18n::tr("field.ripe"));
    ui.fitText(kBold, x + 150 * s, y + 100 * s, line, render::rgba(kGrey), textW, kLeft);

    // The key holds the plot's id, so arming one plot does not confirm the clearing of another. It
    // is read by confirmArmed before being moved into the handler.
    std::string key = "f" + std::to_string(id);
    const bool armed = confirmArmed(key);
    // The width leaves the 130-unit Move button and a 20-unit gap free: at s 1 and w 400 this
    // button ends at 250 and Move starts at 270.
    button(x, y + h - 50 * s, std::max(std::min(300 * s, w - 150 * s), 0.0f), 50 * s,
           i18n::tr(armed ? "inv.sure" : "field.clear"),
           [this, id, key = std::move(key)] {
             if (!confirmTap(key)) {  // the first tap only arms it
               journalline("tap \"clear field\" (arm) #" + std::to_string(id));
               return;
             }
             journalline("tap \"clear field\" (do) #" + std::to_string(id));
             const core::Result r = core::clearField(store::game(), id);
             if (r != core::Result::ok) return result(r, true);
             sound::play(sound::Sfx::Clear, 1.0f);
             keyToast("field.cleared", false);
             afterAction();
           },
           true, kRed);
    moveButton();
    return;
  }

  // An empty plot: what can grow here.
  const std::span<const core::CropDef* const> crops = plotCrops(orchard);
  const int n = int(crops.size());
  if (orchard)
    ui.text(kBody, x, y, i18n::tr("orchard.pick"), render::rgba(kGrey), kLeft);
  else
    ui.text(kBody, x, y, tf("field.capacity", {numView(game.plantedFields()), numView(6 * game.farmers())}),
            render::rgba(kGrey), kLeft);
  const CropGrid grid = cropGrid(y, w, h, n, ui.lineHeight(kBody), !orchard, s);
  panelScrollMax = grid.scrollMax;
  // Clamped before any card is placed, since a resized window can lower the limit beneath the
  // current scroll.
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  const float gridBottom = grid.top + grid.height;
  block(x, grid.top, w, grid.height);
  // Needs the clipPop after the loop; the loop body may skip a card with continue but must not
  // return.
  clipPush(x - 6 * s, grid.top - 2 * s, w + 12 * s, grid.height + 4 * s);
  const float cw = grid.cardW, ch = grid.cardH, textW = std::max(cw - 10 * s, 0.0f);
  for (int i = 0; i < n; ++i) {
    const core::CropDef& crop = *crops[std::size_t(i)];
    // Cards fill row by row: in 4 columns, card 5 stands in column 1 of row 1, both counted from
    // 0.
    const float cx = x + float(i % grid.columns) * (cw + 12 * s);
    const float cy = grid.top + float(i / grid.columns) * (ch + 12 * s) - panelScroll;
    if (cy + ch < grid.top || cy > gridBottom) continue;
    const bool locked = game.level < crop.level;
    card(cx, cy, cw, ch, !locked && hover(cx, cy, cw, ch));
    const float side = std::max(std::min(ch - 76 * s, cw - 16 * s), 0.0f);
    ui.icon(itemCell(int(crop.item)), cx + (cw - side) / 2, cy + 4 * s, side, locked ? 0.4f : 1.0f);
    const float mid = cx + cw / 2, bottom = cy + ch;
    const char* name = itemText(crop.item);
    ui.fitText(kBold, mid, bottom - 66 * s, name, render::rgba(kDark), textW, kCentre);
    // A locked card leaves the loop body here, before addHit, so it shows its level but takes no
    // tap.
    if (locked) {
      ui.fitText(kSmall, mid, bottom - 36 * s, tf("build.need_level", {numView(crop.level)}), render::rgba(kRed),
                 textW, kCentre);
      continue;
    }
    std::string& grow = frameText();
    grow.append(timeText(crop.growSeconds)).append("  \xC2\xB7  ");
    if (crop.seedCost == 0) {
      std::string& free = frameText();
      free.append(grow).append(i18n::tr("build.free"));
      ui.fitText(kSmall, mid, bottom - 34 * s, free, render::rgba(kGrey), textW, kCentre);
    } else {
      const std::string_view price = numView(crop.seedCost);
      const float growW = ui.measure(kSmall, grow);
      // Time, coin and price are centred as one group, with 22 units for the 20-unit coin and its
      // gap. Widths of 60 and 20 make 102, so the group starts 51 left of the middle.
      const float group = growW + ui.measure(kSmall, price) + 22 * s, left = mid - group / 2;
      ui.text(kSmall, left, bottom - 34 * s, grow, render::rgba(kGrey), kLeft);
      ui.icon(kCoinCell, left + growW, bottom - 36 * s, 20 * s, 1);
      ui.text(kSmall, left + growW + 22 * s, bottom - 34 * s, price, render::rgba(kGrey), kLeft);
    }
    // A card cut by the grid's edge is drawn but not tappable, as its hit area would reach past
    // the clip. The 1-unit slack absorbs rounding.
    if (cy < grid.top - 1 || bottom > gridBottom + 1) continue;
    const core::Item item = crop.item;
    const std::size_t before = hits.size();
    addHit(cx, cy, cw, ch, [this, id, item, orchard] {
      const core::Result r = core::plant(store::game(), id, item, now(), false);
      result(r, true);
      // Only a field crop is remembered for "all empty fields": fields refuse fruit trees.
      if (!orchard) plantCrop = int(item);
      if (r != core::Result::ok) return;
      sound::play(sound::Sfx::Sow, 1.0f);
      afterAction();
      closePanel();
    });
    nameHit(before, name);
  }
  clipPop();
  if (orchard) return;

  const core::Item all = fieldCrop(plantCrop);
  // At s 1 and w 400 this is 240 wide, clear of Move at 270.
  button(x, y + h - 50 * s, std::min(460 * s, 0.6f * w), 50 * s, tf("field.plant_all", {itemText(all)}),
         [this, crop = all] {
           // The crop the label named: a crop card tapped in the same frame changes
           // the remembered one, but that is not what this button said it sows.
           const PlantAll sown = plantAllFields(store::game(), crop, now());
           // With nothing sown, only the reason is shown and the panel stays open.
           if (sown.planted < 1) return result(sown.stop, true);
           sound::play(sound::Sfx::Sow, 1.0f);
           // Some were sown before one refused: say how many, and why the rest were not.
           if (sown.stop != core::Result::nothing) {
             toast(i18n::fmt("field.sown", {num(sown.planted), itemName(crop)}), false);
             result(sown.stop, true);
           }
           afterAction();
           closePanel();
         });
  moveButton();
}

}  // namespace game
