// Boarding the passenger ship: who goes where.
#include <algorithm>
#include <string>
#include <vector>

#include "core/island/seachart.h"
#include "core/sea/isles.h"
#include "game/panels/sea/sea.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kHeading = 0x8A5A35;

void castOffPassengers(App& app) {
  const std::vector<int> ids(app.loadPassengers.begin(), app.loadPassengers.end());
  const core::Result r = core::sendPassengers(store::game(), app.loadVessel, app.loadDest, ids, app.now());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Bustle, 1.0f);
  app.toast(i18n::tr("sea.sent"), false);
  app.panel = 20;
  app.afterAction();
}

}  // namespace

// ==== Rules ====

void togglePassenger(std::set<int>* choice, int villagerId, int seats) {
  if (choice->erase(villagerId) > 0) return;
  if (int(choice->size()) < seats) choice->insert(villagerId);
}

void fitPassengers(std::set<int>* choice, const core::Game& game) {
  std::erase_if(*choice, [&game](int id) { return game.villager(id) == nullptr; });
}

// ==== Drawing ====

void App::drawBoard(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Vessel* boat = core::vessel(game, loadVessel);
  if (!boat) {
    panel = 20;
    return;
  }
  const float lineBold = ui.lineHeight(kBold);
  ui.fitText(kBold, x, y, i18n::tr("sea.dest"), render::rgba(kHeading), w, kLeft);
  destChips(x, y + lineBold + 6 * s, w, &loadDest);

  // A chosen villager who is no longer here (gone aboard another ship, or
  // died) could not be tapped off again and would hold the ship in port.
  fitPassengers(&loadPassengers, game);
  const int seats = core::vesselDef(boat->type).seats;
  const int n = int(game.villagers.size());
  const float top = y + 2 * lineBold + 30 * s, footerTop = y + h - 54 * s;
  const float areaH = std::max(footerTop - 8 * s - top, 0.0f);
  const int columns = w > 700 * s ? 2 : 1;
  const float cw = (w - 8 * s * float(columns - 1)) / float(columns), ch = 56 * s, pitch = 64 * s;
  const int rows = (n + columns - 1) / columns;
  panelScrollMax = std::max(float(rows) * pitch - 8 * s - areaH, 0.0f);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, top, w, areaH);
  clipPush(x - 4 * s, top, w + 8 * s, areaH);
  for (int i = 0; i < n; ++i) {
    const float cx = x + float(i % columns) * (cw + 8 * s), cy = top + float(i / columns) * pitch - panelScroll;
    if (cy + ch < top || cy > top + areaH) continue;
    const core::Villager& person = game.villagers[std::size_t(i)];
    const bool chosen = loadPassengers.count(person.id) > 0;
    card(cx, cy, cw, ch, chosen);
    if (chosen) ui.ring(cx, cy, cw, ch, render::rgba(0xF2B33D), 12 * s, 3 * s);
    ui.icon(portraitCell(int(person.job)), cx + 4 * s, cy + 3 * s, 50 * s, 1);
    ui.fitText(kBold, cx + 60 * s, cy + (ch - lineBold) / 2, villagerTitle(person), render::rgba(kDark),
               std::max(cw - 76 * s, 0.0f), kLeft);
    if (cy < top - 1 || cy + ch > top + areaH + 1) continue;
    const int id = person.id;
    addHit(cx, cy, cw, ch, [this, id, seats] { togglePassenger(&loadPassengers, id, seats); });
  }
  clipPop();

  ui.fitText(kBold, x, footerTop + (54 * s - lineBold) / 2,
             i18n::fmt("sea.seats", {num(std::int64_t(loadPassengers.size())), num(seats)}), render::rgba(kDark),
             std::max(w - 260 * s, 0.0f), kLeft);
  button(x + w - 240 * s, footerTop + 4 * s, 240 * s, 46 * s, i18n::tr("sea.cast_off"),
         [this] { castOffPassengers(*this); }, !loadPassengers.empty() && loadDest >= 0);
}

}  // namespace game
