// The visiting trader: while he is docked, the goods he buys (one or as many
// as he still wants) and his three offers; while he is away, when he comes
// back, or from which level on he calls at all.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/trade/trader.h"
#include "game/panels/gearcards.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Draws the trader's visit as rows of goods he buys above a line of offer cards, or a short
// centred text while he is not here. The draw only reads the game; changes happen in sellTap and
// buyTap, which the buttons call later with values captured when they were drawn. Each tap
// therefore first checks, through wantStill or offerStill, that the visit and the entry are still
// the ones shown, and drops the tap silently if not.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kBrown = 0x8A5A35, kGreen = 0x5FA544, kGold = 0xF2B33D;
constexpr int kTokenCell = 155;
constexpr core::Item kBricks = core::Item::brick;

// A row's buttons act on the good they were drawn beside, in the visit they
// were drawn in: a pass nobody saw can bring his next visit with other goods
// (and other offers) at the same places.
bool wantStill(const core::Game& game, std::int64_t visit, int index, core::Item item) {
  // The bounds are tested before the list is indexed. The wanted quantity is left out on purpose
  // of the match: it may have changed since the draw, and the tap still means the same good.
  return game.traderVisit == visit && index >= 0 && index < int(game.traderBuys.size()) &&
         game.traderBuys[std::size_t(index)].item == item;
}

// The gear is compared byte by byte, so a difference in any of its fields makes it another offer.
// The bought mark is not compared, which leaves an offer already sold to the answer of
// buyFromTrader.
bool offerStill(const core::Game& game, std::int64_t visit, int index, const core::TraderSell& drawn) {
  if (game.traderVisit != visit || index < 0 || index >= int(game.traderSells.size())) return false;
  const core::TraderSell& offer = game.traderSells[std::size_t(index)];
  return offer.kind == drawn.kind && offer.quantity == drawn.quantity && offer.price == drawn.price &&
         std::memcmp(&offer.gear, &drawn.gear, sizeof offer.gear) == 0;
}

// The result is passed on before the early return, so a refusal is reported too; the sound and
// afterAction follow only a sale that went through.
void sellTap(App& app, std::int64_t visit, int index, core::Item item, int amount) {
  core::Game& game = store::game();
  if (!wantStill(game, visit, index, item)) return;
  const core::Result r = core::sellToTrader(game, index, amount, app.now());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Coins, 1.0f);
  app.afterAction();
}

void buyTap(App& app, std::int64_t visit, int index, const core::TraderSell& drawn) {
  core::Game& game = store::game();
  if (!offerStill(game, visit, index, drawn)) return;
  const core::Result r = core::buyFromTrader(game, index, app.now());
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Collect, 1.0f);
  app.afterAction();
}

}  // namespace

void App::drawTrader(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double t = now();
  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);

  if (!core::traderHere(game, t)) {
    // The countdown needs both the level and a harbour. With the level reached but no harbour
    // built, the locked text is shown.
    const bool calls = game.level >= core::kTraderLevel && game.count(core::Kind::harbor) > 0;
    const std::string_view text = calls ? tf("trader.away", {timeText(core::traderComesAt(t) - t)})
                                        : tf("trader.locked", {numView(core::kTraderLevel)});
    float line = y + 20 * s;
    for (const std::string& row : wrapped(kBody, text, w)) {
      ui.text(kBody, x + w / 2, line, row, render::rgba(kGrey), kCentre);
      line += lh0;
    }
    return;
  }

  ui.fitText(kBold, x, y, tf("trader.here", {timeText(core::traderLeavesAt(t) - t)}), render::rgba(kDark), w,
             kLeft);
  const float buysTop = y + lh1 + 10 * s;
  ui.fitText(kBold, x, buysTop, i18n::tr("trader.buys"), render::rgba(kBrown), w, kLeft);
  float v = buysTop + lh1 + 6 * s;
  // A row grows with its two text lines: at scale 1, line heights of 26 and 20 give 62 rather than
  // 56. The icon is sized from the row, so the text start moves along with it.
  const float r = std::max(56 * s, lh1 + lh2 + 16 * s), tx = x + r + 6 * s;
  // The 290 kept free on the right holds both buttons: they start 276 and 178 from the edge, 90
  // and 170 wide, which leaves 14 before the first, 8 between them and 8 at the edge.
  const float textW = std::max(w - (r + 6 * s) - 290 * s, 0.0f);
  for (std::size_t i = 0; i < game.traderBuys.size(); ++i) {
    const core::TraderBuy& want = game.traderBuys[i];
    const HitEntry entry(*this, entryKey({game.traderVisit, std::int64_t(i), int(want.item)}));
    // An invalid item must not index the inventory; it counts as none in stock, which disables
    // both buttons.
    const int stock = core::validItem(want.item) ? game.inventory[std::size_t(want.item)] : 0;
    // The most he can be sold now: 5 wanted with 3 in stock gives 3, and a negative count gives 0.
    const int wanted = want.quantity, most = std::max(std::min(wanted, stock), 0), index = int(i);
    card(x, v, w, r, false);
    ui.icon(itemCell(int(want.item)), x + 4 * s, v + 3 * s, r - 6 * s, 1);
    const float first = v + (r - lh1 - lh2) / 2;
    std::string& head = frameText();
    head.append(itemText(want.item)).append("  \xC2\xB7  ").append(tf("trader.each", {numView(want.price)}));
    ui.fitText(kBold, tx, first, head, render::rgba(kDark), textW, kLeft);
    std::string& second = frameText();
    if (wanted < 1)
      second += i18n::tr("trader.enough");
    else
      second.append(tf("trader.want", {numView(wanted)}))
          .append("  \xC2\xB7  ")
          .append(tf("wish.have", {numView(stock), numView(wanted)}));
    ui.fitText(kSmall, tx, first + lh1 + 4 * s, second, render::rgba(kGrey), textW, kLeft);
    const std::int64_t visit = game.traderVisit;
    const core::Item item = want.item;
    const float by = v + (r - 42 * s) / 2;
    // 1x sells one more at every click; "All (N)" counts a stock that moves
    // by itself, so the row tells it apart: a press that waited for the frame
    // after sells the count that frame shows.
    enum Button { kOne, kAll };
    {
      const HitEntry button1(*this, entryKey({kOne}));
      // Taken before the button can add its hit, because againLast needs the earlier count.
      const std::size_t before = hits.size();
      button(x + w - 276 * s, by, 90 * s, 42 * s, "1\xC3\x97",
             [this, visit, index, item] { sellTap(*this, visit, index, item, 1); }, wanted > 0 && stock > 0, kGold);
      againLast(before);
    }
    {
      const HitEntry all(*this, entryKey({kAll}));
      const ByEntry byEntry(*this);
      button(x + w - 178 * s, by, 170 * s, 42 * s, tf("trader.sell_all", {numView(most)}),
             [this, visit, index, item, most] { sellTap(*this, visit, index, item, most); }, most > 0, kGreen);
    }
    v += r + 8 * s;
  }

  ui.fitText(kBold, x, v + 6 * s, i18n::tr("trader.sells"), render::rgba(kBrown), w, kLeft);
  const int offers = int(game.traderSells.size());
  // Leaves before the card width is divided by the number of offers.
  if (offers == 0) return;
  const float top = v + 12 * s + lh1;
  const float c = std::max((w - 12 * s * float(offers - 1)) / float(offers), 0.0f);
  // Cards take the height that is left, between 110 and 170 at scale 1. With 140 left and cards
  // 200 wide, the picture is the smaller of 56 and 90, so 84 stays for the name and the button.
  const float ch = std::max(110 * s, std::min(170 * s, y + h - top));
  const float picture = std::max(std::min(ch - 84 * s, 0.45f * c), 0.0f), nameW = std::max(c - 12 * s, 0.0f);
  for (int i = 0; i < offers; ++i) {
    const core::TraderSell& offer = game.traderSells[std::size_t(i)];
    const HitEntry entry(*this, entryKey({i, offer.kind, std::int64_t(gearKey(offer.gear)), offer.quantity,
                                          offer.price, offer.bought}));
    const float cx = x + float(i) * (c + 12 * s), mid = cx + c / 2, px = mid - picture / 2, py = top + 6 * s;
    card(cx, top, c, ch, false);
    // Only a view: the text it points to must stay unchanged until the name is drawn below the
    // picture.
    std::string_view name;
    if (offer.kind == core::kOfferBricks) {
      ui.icon(itemCell(int(kBricks)), px, py, picture, 1);
      std::string& bricks = frameText();
      appendNum(&bricks, offer.quantity);
      bricks.append(" \xC3\x97 ").append(itemText(kBricks));
      name = bricks;
    } else if (offer.kind == core::kOfferTokens) {
      ui.icon(kTokenCell, px, py, picture, 1);
      name = tf("fest.marks", {numView(offer.quantity)});
    } else {
      gearIcon(offer.gear, px, py, picture);
      std::string& piece = frameText();
      gearNameInto(offer.gear, &piece);
      name = piece;
    }
    ui.fitText(kBold, mid, top + picture + 10 * s, name, render::rgba(kDark), nameW, kCentre);
    const float buttonTop = top + ch - 50 * s;
    if (offer.bought != 0) {
      ui.fitText(kSmall, mid, buttonTop + (42 * s - lh2) / 2, i18n::tr("trader.sold"), render::rgba(kGreen), nameW,
                 kCentre);
      continue;
    }
    const std::int64_t visit = game.traderVisit;
    // The offer is captured by value, so buyTap compares what this card showed with what the list
    // holds at the time of the tap.
    button(cx + 8 * s, buttonTop, std::max(c - 16 * s, 0.0f), 42 * s, numView(offer.price),
           [this, visit, i, offer] { buyTap(*this, visit, i, offer); }, game.coins >= offer.price, kGold);
  }
}

}  // namespace game
