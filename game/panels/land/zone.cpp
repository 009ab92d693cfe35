// The land zone panel: the price of the next piece of the island, and the
// button that opens it once a neighbouring piece is open.
#include <algorithm>

#include "core/building/upgrades.h"
#include "core/island/queries.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0;
constexpr render::Align kCentre = 1;
constexpr std::uint32_t kGrey = 0x7A6450;

}  // namespace

void App::drawZone(float x, float y, float w, float h) {
  const float s = uiScale, cx = x + w / 2;
  const core::Game& game = store::game();
  const int column = tileCell[0], row = tileCell[1];
  if (!core::zoneAdjacent(game, column, row)) {
    ui.fitText(kBody, cx, y + 30 * s, i18n::tr("zone.not_adjacent"), render::rgba(kGrey), w, kCentre);
    return;
  }
  ui.fitText(kBody, cx, y + 10 * s, i18n::tr("zone.text"), render::rgba(kGrey), w, kCentre);
  const core::Cost price = core::zoneCost(game, column, row);
  costLine(cx, y + 60 * s, price, true, 0);
  const HitEntry priced(*this, costKey(price));  // the price is part of the button
  button(cx - 130 * s, y + h - 54 * s, 260 * s, 54 * s, i18n::tr("zone.buy"), [this, column, row] {
    const core::Result r = core::openZone(store::game(), column, row);
    result(r, true);
    if (r != core::Result::ok) return;
    sound::play(sound::Sfx::Reward, 1.0f);
    scene.terrainDirty = true;  // the next scene draw lays the new land's ground
    closePanel();
    afterAction();
  }, core::canAfford(game, price));
}

}  // namespace game
