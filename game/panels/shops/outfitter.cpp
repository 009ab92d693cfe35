// The outfitter's counter inside the building panel: why to buy here, when
// the stock changes, the three pieces on offer with their prices, and Move.
// The building panel has drawn the kind's icon in the top left corner, so
// the text runs to its right and the cards start below it.
#include <algorithm>
#include <string>

#include "core/economy/clothes.h"
#include "core/model/result.h"
#include "game/panels/gearcards.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kGreen = 0x5FA544, kBlue = 0x3F7FBF;

}  // namespace

void App::drawOutfitter(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Building* shop = game.building(selectedBuilding);
  if (!shop) return;
  const int id = shop->id;
  const float tx = x + 126 * s, tw = std::max(w - 126 * s, 0.0f);
  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);

  float e = y;
  for (const std::string& row : wrapped(kBody, i18n::tr("outfitter.info"), tw)) {
    ui.text(kBody, tx, e, row, render::rgba(kGrey), kLeft);
    e += lh0 + 5 * s;
  }
  ui.fitText(kSmall, tx, e + 4 * s,
             tf("outfitter.next", {timeText(std::max(0.0, game.shopNext - now())), numView(int(game.wardrobe.size()))}),
             render::rgba(kGrey), tw, kLeft);

  const float top = std::max(e + lh2 + 18 * s, y + 116 * s);
  const float ch = std::max(std::min(240 * s, y + h - 64 * s - top), 0.0f);
  const float cw = std::max((w - 28 * s) / 3, 0.0f);
  for (int i = 0; i < core::kShopOffers; ++i) {
    const core::Gear& piece = game.shopOffers[std::size_t(i)];
    const HitEntry entry(*this, entryKey({i, std::int64_t(gearKey(piece))}));
    const float cx = x + float(i) * (cw + 14 * s), mid = cx + cw / 2;
    card(cx, top, cw, ch, false);
    if (piece.rarity == core::Rarity::Plain) {
      ui.fitText(kBold, mid, top + ch / 2 - lh1 / 2, i18n::tr("outfitter.sold"), render::rgba(kGrey),
                 std::max(cw - 20 * s, 0.0f), kCentre);
      continue;
    }
    ui.ring(cx, top, cw, ch, render::rgba(gearRingColour(int(piece.rarity))), 12 * s, 2.5f * s);
    const float swatch = std::min(0.3f * ch, 64 * s);
    gearIcon(piece, mid - swatch / 2, top + 12 * s, swatch);
    const float nameTop = top + 12 * s + swatch + 8 * s;
    std::string& name = frameText();
    gearNameInto(piece, &name);
    ui.fitText(kBold, mid, nameTop, name, render::rgba(kDark), std::max(cw - 16 * s, 0.0f), kCentre);
    float line = nameTop + lh1 + 2 * s;
    std::string& stats = frameText();
    gearStatsInto(piece, &stats);
    for (const std::string& row : wrapped(kSmall, stats, std::max(cw - 20 * s, 0.0f))) {
      ui.text(kSmall, mid, line, row, render::rgba(kGreen), kCentre);
      line += lh2;
    }
    const int price = core::gearBuyPrice(piece);
    const float b = std::min(0.22f * ch, 46 * s);
    button(cx + 10 * s, top + ch - b - 10 * s, std::max(cw - 20 * s, 0.0f), b,
           tf("outfitter.buy", {numView(price)}), [this, i, piece = piece] {
             // Only the piece on this card, at its price: a restock due since the
             // frame (or done in a pass nobody saw) refuses it.
             const core::Result r = core::buyGear(store::game(), i, now(), &piece);
             logline("INFO", "action: buy gear " + std::to_string(i) + " -> " + core::resultKey(r));
             result(r, true);
             if (r != core::Result::ok) return;
             sound::play(sound::Sfx::Confirm, 1.0f);
             keyToast("outfitter.bought", false);
             afterAction();
           },
           game.coins >= price);
  }
  button(x + w - 130 * s, y + h - 50 * s, 120 * s, 50 * s, i18n::tr("btn.move"), [this, id] { startMoving(id); }, true,
         kBlue);
}

}  // namespace game
