// Boarding the passenger ship: who goes where.
#include <algorithm>
#include <string>
#include <vector>

#include "core/island/seachart.h"
#include "core/sea/isles.h"
#include "game/panels/sea/sea.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBold = 1;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22;

core::Result sendChosen(App& app) {
  const std::vector<int> ids(app.loadPassengers.begin(), app.loadPassengers.end());
  return core::sendPassengers(store::game(), app.loadVessel, app.loadDest, ids, app.now());
}

}  // namespace

// ==== Rules ====

void choosePassenger(std::set<int>* choice, int villagerId, bool aboard, int seats) {
  if (!aboard)
    choice->erase(villagerId);
  else if (int(choice->size()) < seats)
    choice->insert(villagerId);
}

void fitPassengers(std::set<int>* choice, const core::Game& game) {
  std::erase_if(*choice, [&game](int id) { return game.villager(id) == nullptr; });
}

// ==== Drawing ====

void App::drawBoard(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Vessel* boat = tripBoat(*this);
  if (!boat) return;
  // A chosen villager who is no longer here (gone aboard another ship, or
  // died) could not be tapped off again and would hold the ship in port.
  fitPassengers(&loadPassengers, game);
  const int seats = core::vesselDef(boat->type).seats;
  const int n = int(game.villagers.size());
  const TripGrid grid = tripGrid(*this, x, y, w, h, n, w > 700 * s ? 2 : 1);
  const float cw = grid.cardW, ch = grid.cardH, lineBold = ui.lineHeight(kBold);
  for (int i = 0; i < n; ++i) {
    float cx = 0, cy = 0;
    if (!grid.place(i, x, panelScroll, &cx, &cy)) continue;
    const core::Villager& person = game.villagers[std::size_t(i)];
    const bool chosen = loadPassengers.count(person.id) > 0;
    // Who, and whether he was chosen: a card the first click of a double
    // click chose is another card to the second.
    const HitEntry entry(*this, entryKey({person.id, chosen ? 1 : 0}));
    card(cx, cy, cw, ch, chosen);
    if (chosen) ui.ring(cx, cy, cw, ch, render::rgba(0xF2B33D), 12 * s, 3 * s);
    ui.icon(portraitCell(int(person.job)), cx + 4 * s, cy + 3 * s, 50 * s, 1);
    std::string& title = frameText();
    villagerTitleInto(person, &title);
    ui.fitText(kBold, cx + 60 * s, cy + (ch - lineBold) / 2, title, render::rgba(kDark),
               std::max(cw - 76 * s, 0.0f), kLeft);
    if (!grid.whole(cy)) continue;
    const int id = person.id;
    addHit(cx, cy, cw, ch, [this, id, seats, chosen] { choosePassenger(&loadPassengers, id, !chosen, seats); });
  }
  tripFooter(*this, grid, x, w, tf("sea.seats", {numView(std::int64_t(loadPassengers.size())), numView(seats)}),
             sendChosen, !loadPassengers.empty() && loadDest >= 0);
}

}  // namespace game
