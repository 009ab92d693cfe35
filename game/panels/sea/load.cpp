// Loading the cargo ship: the goods in storage in fives and the hold, in
// the frame of destination chips, grid and cast-off the passenger ship shares.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/island/seachart.h"
#include "core/sea/isles.h"
#include "game/panels/sea/sea.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/ztlayoutcheck.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Fills a boat's hold from storage and sends it to another settled island. The cargo is a map from
// item number to quantity, which the steppers change and drawLoad trims to the stock before it
// counts anything. A draw runs from tripBoat through tripGrid and the cards to tripFooter, and the
// order matters: tripGrid settles the destination and the scroll and pushes the clip that
// tripFooter pops. A click on cast-off calls sendLoaded, which turns the map into lines for
// core::sendCargo.
constexpr render::Font kBody = 0, kBold = 1;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kHeading = 0x8A5A35, kRed = 0xD2533F;
constexpr int kStep = 5;  // goods go aboard and ashore five at a time

bool otherSettled(const core::Game& game, const core::Isle& island) {
  return island.status == core::IsleStatus::Settled && island.id != game.isleId;
}

core::Result sendLoaded(App& app) {
  return core::sendCargo(store::game(), app.loadVessel, app.loadDest, cargoLines(app.loadGoods), app.now());
}

}  // namespace

// ==== Rules ====

int firstDestination(const core::Game& game) {
  for (const core::Isle& island : game.isles)
    if (otherSettled(game, island)) return island.id;
  return -1;
}

void fitCargo(std::map<int, int>* amounts, const core::Game& game) {
  // erase hands back the next iterator, so the loop never steps from a removed entry. An item
  // number outside the inventory counts as a stock of 0. With 12 loaded and 7 in stock the entry
  // falls to 7; with none in stock it goes.
  for (auto it = amounts->begin(); it != amounts->end();) {
    const int stock = it->first >= 0 && it->first < int(game.inventory.size()) ? game.inventory[std::size_t(it->first)] : 0;
    it->second = std::min(it->second, stock);
    it = it->second > 0 ? std::next(it) : amounts->erase(it);
  }
}

int cargoLoaded(const std::map<int, int>& amounts) {
  int loaded = 0;
  for (const auto& [item, quantity] : amounts) loaded += quantity;
  return loaded;
}

void cargoMore(std::map<int, int>* amounts, int item, int stock, int capacity) {
  int& quantity = (*amounts)[item];
  // The tightest of three limits wins: stock left, room left in the hold, and the step. With 10 of
  // 12 loaded and 15 places free, only 2 are added. The max keeps a hold already over capacity
  // from taking goods off here. The lookup above creates an entry of 0 for a new item, so one that
  // gains nothing is erased again.
  const int add = std::max(std::min(stock - quantity, capacity - cargoLoaded(*amounts)), 0);
  quantity += std::min(add, kStep);
  if (quantity <= 0) amounts->erase(item);
}

void cargoLess(std::map<int, int>* amounts, int item) {
  const auto it = amounts->find(item);
  if (it == amounts->end()) return;
  // Dropping the entry instead of keeping a 0 leaves only goods really aboard in the map: 7
  // becomes 2, and the next click removes it.
  if (it->second <= kStep)
    amounts->erase(it);
  else
    it->second -= kStep;
}

std::vector<core::Cargo> cargoLines(const std::map<int, int>& amounts) {
  std::vector<core::Cargo> lines;
  for (const auto& [item, quantity] : amounts)
    if (quantity > 0) lines.push_back({core::Item(item), quantity});
  return lines;
}

// ==== Drawing ====

void App::destChips(float x, float y, float w, int* destination) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const float chipH = ui.lineHeight(kBold) + 14 * s;
  float cx = x;
  bool full = false;
  for (const core::Isle& island : game.isles) {
    if (!otherSettled(game, island) || full) continue;
    const std::string_view label = isleTitleView(island.id);
    const float chipW = ui.measure(kBold, label) + 28 * s;
    if (cx + chipW > x + w) {
      full = true;  // one row: this island and the later ones stay out
      continue;
    }
    const bool chosen = island.id == *destination;
    ui.rect(cx, y, chipW, chipH, render::rgba(chosen ? 0xF2B33D : 0xEFE0C2), chipH / 2);
    if (ztlayout::enabled()) ui.lcBox(cx, y, chipW, chipH, "chip", true);
    ui.text(kBold, cx + chipW / 2, y + 7 * s, label, render::rgba(chosen ? 0x3A2A10 : kDark), kCentre);
    const int id = island.id;
    const HitEntry entry(*this, entryKey({id}));
    // The hit keeps the pointer and writes through it at a later tap, so the destination must
    // outlive this draw; a caller's local variable would not do.
    addHit(cx, y, chipW, chipH, [destination, id] { *destination = id; });
    cx += chipW + 8 * s;
  }
  const int first = firstDestination(game);
  if (first < 0) {
    ui.fitText(kBody, x, y + 6 * s, i18n::tr("sea.no_other_isle"), render::rgba(kRed), w, kLeft);
    return;
  }
  // Only an unset destination takes the default, so a tapped chip keeps its choice. This runs
  // after the chips are drawn, and the highlight follows at the next draw.
  if (*destination < 0) *destination = first;
}

const core::Vessel* tripBoat(App& app) {
  const core::Vessel* boat = core::vessel(store::game(), app.loadVessel);
  if (!boat) app.panel = 20;
  return boat;
}

// The slack of one pixel at both edges keeps float rounding from ruling out a card that fits
// exactly.
bool TripGrid::whole(float cy) const { return cy >= top - 1 && cy + cardH <= top + areaH + 1; }

// Cards fill row by row: with 3 columns, card 7 stands in column 1 of row 2, both counted from 0.
// The position is written even when the answer is false.
bool TripGrid::place(int i, float x, float scroll, float* cx, float* cy) const {
  *cx = x + float(i % columns) * (cardW + gap);
  *cy = top + float(i / columns) * pitch - scroll;
  return *cy + cardH >= top && *cy <= top + areaH;
}

TripGrid tripGrid(App& app, float x, float y, float w, float h, int cards, int columns) {
  const float s = app.uiScale, lineBold = app.ui.lineHeight(kBold);
  app.ui.fitText(kBold, x, y, i18n::tr("sea.dest"), render::rgba(kHeading), w, kLeft);
  app.destChips(x, y + lineBold + 6 * s, w, &app.loadDest);
  TripGrid grid;
  grid.top = y + 2 * lineBold + 30 * s;
  grid.footerTop = y + h - 54 * s;
  grid.areaH = std::max(grid.footerTop - 8 * s - grid.top, 0.0f);
  // A panel narrower than one card asks for 0 columns; at least 1 keeps the divisions below valid.
  grid.columns = std::max(columns, 1);
  grid.gap = 8 * s;
  grid.cardW = (w - grid.gap * float(grid.columns - 1)) / float(grid.columns);
  grid.cardH = 56 * s;
  grid.pitch = 64 * s;
  const int rows = (cards + grid.columns - 1) / grid.columns;
  // The last row needs no gap after it, hence the 8 taken off. At scale 1, 7 cards in 3 columns
  // make 3 rows, 184 pixels high; a strip of 150 scrolls by 34. The old scroll is then clamped, as
  // the list may have shrunk.
  app.panelScrollMax = std::max(float(rows) * grid.pitch - 8 * s - grid.areaH, 0.0f);
  app.panelScroll = std::clamp(app.panelScroll, 0.0f, app.panelScrollMax);
  app.block(x, grid.top, w, grid.areaH);
  app.clipPush(x - 4 * s, grid.top, w + 8 * s, grid.areaH);
  return grid;
}

void tripFooter(App& app, const TripGrid& grid, float x, float w, std::string_view line, core::Result (*send)(App&),
                bool ready) {
  const float s = app.uiScale;
  app.clipPop();
  app.ui.fitText(kBold, x, grid.footerTop + (54 * s - app.ui.lineHeight(kBold)) / 2, line, render::rgba(kDark),
                 std::max(w - 260 * s, 0.0f), kLeft);
  app.button(x + w - 240 * s, grid.footerTop + 4 * s, 240 * s, 46 * s, i18n::tr("sea.cast_off"), [&app, send] {
    // The send function runs at the click, so it reads the choices of that moment. Its answer is
    // reported either way, but only a boat that sailed plays the sound and leaves the panel.
    const core::Result r = send(app);
    app.result(r, true);
    if (r != core::Result::ok) return;
    sound::play(sound::Sfx::Bustle, 1.0f);
    app.keyToast("sea.sent", false);
    app.panel = 20;
    app.afterAction();
  }, ready);
}

void App::drawLoad(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Vessel* boat = tripBoat(*this);
  if (!boat) return;
  // Goods sold or used since they were loaded leave the hold as they leave storage.
  fitCargo(&loadGoods, game);
  const int loaded = cargoLoaded(loadGoods);
  const int capacity = core::vesselDef(boat->type).capacity;
  int n = 0;
  // Counts the goods by the same test as the loop below; if the two differed, the scroll range
  // would not match the cards drawn.
  for (int stock : game.inventory) n += stock > 0;

  const TripGrid grid = tripGrid(*this, x, y, w, h, n, int(std::floor(w / (220 * s))));
  const float cw = grid.cardW, ch = grid.cardH, lineBold = ui.lineHeight(kBold);
  int at = 0;
  for (int item = 0; item < int(game.inventory.size()); ++item) {
    const int stock = game.inventory[std::size_t(item)];
    if (stock <= 0) continue;
    float cx = 0, cy = 0;
    // The place number advances for hidden cards too, or the cards after them would slide up into
    // their places.
    if (!grid.place(at++, x, panelScroll, &cx, &cy)) continue;
    const HitEntry entry(*this, entryKey({item}));
    const auto found = loadGoods.find(item);
    const int quantity = found == loadGoods.end() ? 0 : found->second;
    card(cx, cy, cw, ch, false);
    ui.icon(itemCell(item), cx + 4 * s, cy + 4 * s, 48 * s, 1);
    std::string& amounts = frameText();
    appendNum(&amounts, quantity);
    amounts += '/';
    appendNum(&amounts, stock);
    ui.fitText(kBold, cx + 58 * s, cy + (ch - lineBold) / 2, amounts,
               render::rgba(quantity > 0 ? kDark : kGrey), std::max(cw - 148 * s, 0.0f), kLeft);
    if (!grid.whole(cy)) continue;
    // Steppers: five more or fewer at every click of a double click.
    const std::size_t before = hits.size();
    button(cx + cw - 82 * s, cy + 10 * s, 36 * s, 36 * s, "\u2013", [this, item] { cargoLess(&loadGoods, item); },
           quantity > 0, kRed);
    button(cx + cw - 40 * s, cy + 10 * s, 36 * s, 36 * s, "+",
           [this, item, capacity] {
             // Stock is read again at the click, since it may have changed after the draw that
             // captured the item and capacity.
             cargoMore(&loadGoods, item, store::game().inventory[std::size_t(item)], capacity);
           },
           quantity < stock && loaded < capacity);
    againLast(before);
  }
  tripFooter(*this, grid, x, w, tf("sea.hold", {numView(loaded), numView(capacity)}), sendLoaded,
             loaded >= 1 && loadDest >= 0);
}

}  // namespace game
