// The swap shop's counter inside the building panel: the shopkeeper's word
// of the day, his share and rate, the goods to give (a scrolled grid) and
// the goods wanted (paged), the amount, his quote and the swap, and Move.
// The building panel has drawn the kind's icon in the top left corner, so
// the header runs to its right and the grids start below it.
#include "game/panels/shops/swapshop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "core/trade/swapshop.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Draws the swap counter and works out which goods, page and amount can be chosen. Each draw first
// drops choices that no longer hold, then lays out the goods to give on the left and the goods
// wanted on the right. Tapping a cell changes swapGive or swapWant, and the next draw rebuilds the
// lists from them. Once both are set, the amount is clamped and priced by core::swapQuote, and the
// swap button hands the same goods and amount to core::swapGoods.
constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kRight = 2;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kBrown = 0x8A5A35, kRed = 0xD2533F, kGreen = 0x5FA544,
                        kBlue = 0x3F7FBF, kGold = 0xF2B33D, kIdle = 0x9A8A78;
// His share at levels 1 to 5, in percent; the panel names the next one.
constexpr int kShares[5] = {40, 34, 28, 23, 18};
// The entry of "All N": no amount, since N is the stock of the moment.
constexpr std::int64_t kAllOfIt = -1;

}  // namespace

bool SwapGoods::has(int item) const {
  // Only the first count entries are filled, so the search stops there. The check for a negative
  // number comes first because -1 stands for no choice and must not be turned into an item.
  return item >= 0 && std::find(items.begin(), items.begin() + count, core::Item(item)) != items.begin() + count;
}

SwapGoods swapGiveList(const core::Game& game) {
  SwapGoods list;
  for (int i = 0; i < core::kItemCount; ++i)
    if (game.inventory[std::size_t(i)] > 0 && game.locked[std::size_t(i)] == 0) list.items[list.count++] = core::Item(i);
  return list;
}

SwapGoods swapWantList(int give) {
  SwapGoods list;
  // With nothing chosen to give, give is -1 and matches no item, so only goods without a price are
  // left out.
  for (int i = 0; i < core::kItemCount; ++i)
    if (i != give && core::itemPrice(core::Item(i)) > 0) list.items[list.count++] = core::Item(i);
  return list;
}

// The answer is never below 1, even for an empty stock, so the caller must see to it that there is
// something to give. An amount of 25 with 12 in stock becomes 12.
int clampSwapAmount(int amount, int stock) { return amount < 1 || stock < 2 ? 1 : std::min(amount, stock); }

int swapPageStep(int page, int step, int pages) {
  if (pages < 1) return 0;
  // Pages wrap round at both ends. The remainder of a negative number is negative in C++, so pages
  // is added before the second one: from page 0 of 3, a step of -1 gives -1, then 2.
  return ((page + step) % pages + pages) % pages;
}

// The table counts from 0 and levels from 1, so the level itself is the index of the next share:
// level 1 gives 34. Level 5 is held at the last entry, 18.
int swapNextShare(int level) { return kShares[std::clamp(level, 0, 4)]; }

void App::drawSwap(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const core::Building* shop = game.building(selectedBuilding);
  if (!shop) return;
  const int id = shop->id;
  // One reading of the clock serves the greeting, the rate in the status line and the quote, so
  // what is shown in one draw agrees.
  const double t = now();
  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);
  const float tx = x + 126 * s, tw = std::max(w - 126 * s, 0.0f);

  // The header beside the building's icon.
  float e = y;
  // The day number modulo 4 picks one of four greetings, with keys ending in 0 to 3: day 10 takes
  // 2.
  const char greet[2] = {char('0' + int(std::fmod(std::floor(t / 86400), 4.0))), '\0'};
  for (const std::string& row : wrapped(kBody, trKey({"swap.greet", greet}), tw)) {
    ui.text(kBody, tx, e, row, render::rgba(kDark), kLeft);
    e += lh0 + 5 * s;
  }
  const int level = core::swapLevel(game);
  ui.fitText(kSmall, tx, e,
             tf("swap.status", {numView(level), "5", numView(core::swapFeePct(game)), numView(core::swapRatePct(t))}),
             render::rgba(kGrey), tw, kLeft);
  const std::int64_t missing = core::swapNextAt(game);
  std::string& progress = frameText();
  progress.append(missing <= 0 ? std::string_view(i18n::tr("swap.max"))
                               : tf("swap.next", {numView(missing), numView(swapNextShare(level))}));
  const bool best = core::swapBestOfWeek(t);
  if (best) progress.append("  \xC2\xB7  ").append(i18n::tr("swap.best"));
  ui.fitText(kSmall, tx, e + lh2 + 4 * s, progress, render::rgba(best ? kGreen : kGrey), tw, kLeft);
  const float lower = std::max(e + lh2 + 4 * s + lh2 + 10 * s, y + 116 * s);

  // The two grids.
  const SwapGoods give = swapGiveList(game);
  // The order matters. A good sold out or locked since the last draw is dropped first, because the
  // list of wanted goods depends on what is given; only then can the wanted good be checked
  // against that list.
  if (!give.has(swapGive)) swapGive = -1;
  const SwapGoods want = swapWantList(swapGive);
  if (!want.has(swapWant)) swapWant = -1;
  const bool both = swapGive >= 0 && swapWant >= 0;
  const float bottom = y + h - (both ? 116 : 60) * s;
  const float cw = std::max((w - 20 * s) / 2, 0.0f), x2 = x + cw + 20 * s, cell = 70 * s, step = 78 * s;
  // The last cell needs no gap after it, so 8 is added before dividing: at scale 1 a width of 382
  // holds 5 cells of 70, and 381 only 4.
  const int columns = std::max(1, int((cw + 8 * s) / step));
  const float gridTop = lower + lh1 + 8 * s;
  // Cuts the height to whole rows, less the gap after the last: at scale 1, 250 pixels hold 3
  // rows, 226 high. With no room for a row the sum is negative and becomes 0.
  const float gh = std::max(0.0f, std::floor((bottom - gridTop) / step) * step - 8 * s);
  auto drawCell = [&](float cx, float cy, core::Item item, bool selected, bool inside, int stock) {
    card(cx, cy, cell, cell, selected || hover(cx, cy, cell, cell));
    if (selected) ui.ring(cx, cy, cell, cell, render::rgba(kGold), 12 * s, 3 * s);
    ui.icon(itemCell(int(item)), cx + 6 * s, cy + 2 * s, 58 * s, 1);
    // A stock of -1 means no number, as for the wanted goods. A cell cut by the edge of the strip
    // goes without its number too.
    if (inside && stock >= 0)
      ui.textOutlined(kSmall, cx + cell - 6 * s, cy + cell - lh2 - 2 * s, numView(stock), render::rgba(kDark),
                      render::rgba(0xFFFFFF), kRight);
    itemTip(item, cx, cy, cell);
  };

  ui.fitText(kBold, x, lower, i18n::tr("swap.give"), render::rgba(kBrown), cw, kLeft);
  const int giveRows = (give.count + columns - 1) / columns;
  panelScrollMax = std::max(0.0f, float(giveRows) * step - 8 * s - gh);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, gridTop, cw, gh);
  clipPush(x - 4 * s, gridTop, cw + 8 * s, gh);
  for (int i = 0; i < give.count; ++i) {
    const float cx = x + float(i % columns) * step, cy = gridTop + float(i / columns) * step - panelScroll;
    if (cy + cell < gridTop || cy > gridTop + gh) continue;
    const core::Item item = give.items[std::size_t(i)];
    const bool inside = cy >= gridTop && cy + cell <= gridTop + gh;
    drawCell(cx, cy, item, int(item) == swapGive, inside, game.inventory[std::size_t(item)]);
    // The good alone, not its stock: a cell is the same cell while its count changes.
    const HitEntry entry(*this, entryKey({int(item)}));
    addHit(cx, cy, cell, cell, [this, item] {
      // Another good has another stock, so the amount starts again at 1. The wanted good is
      // cleared if it is now the one given, as nothing is swapped for itself.
      swapGive = int(item);
      swapAmount = 1;
      if (swapWant == swapGive) swapWant = -1;
    });
  }
  clipPop();

  ui.fitText(kBold, x2, lower, i18n::tr("swap.want"), render::rgba(kBrown), std::max(cw - 108 * s, 0.0f), kLeft);
  const int rows = int((gh + 8 * s) / step), perPage = std::max(1, rows * columns);
  // perPage is at least 1 even when no row fits, which keeps this division valid. Rounding up
  // gives the last few goods a page: 25 goods at 12 a page make 3. The page is then clamped, since
  // a resized panel can leave fewer.
  const int pages = rows < 1 ? 1 : std::max(1, (want.count + perPage - 1) / perPage);
  swapPage = std::clamp(swapPage, 0, pages - 1);
  const float pageH = lh1 + 4 * s;
  for (const int direction : {-1, 1}) {
    const float bx = x2 + cw - (direction < 0 ? 96 : 44) * s, by = lower - 4 * s;
    // Both arrows have no label: their direction tells them apart, and they
    // turn a page at every click.
    const HitEntry entry(*this, entryKey({direction}));
    const std::size_t before = hits.size();
    button(bx, by, 44 * s, pageH, "", [this, direction, pages] { swapPage = swapPageStep(swapPage, direction, pages); },
           pages > 1, kBlue);
    againLast(before);
    const float mx = bx + 22 * s, my = by + pageH / 2, half = 7 * s;
    const render::RGBA white = render::rgba(0xFFFFFF);
    if (direction < 0)
      ui.tri(mx - half, my, white, mx + half * 0.8f, my - half, white, mx + half * 0.8f, my + half, white);
    else
      ui.tri(mx + half, my, white, mx - half * 0.8f, my + half, white, mx - half * 0.8f, my - half, white);
  }
  if (rows >= 1) {
    for (int k = 0; k < perPage; ++k) {
      const int index = swapPage * perPage + k;
      if (index >= want.count) break;
      const core::Item item = want.items[std::size_t(index)];
      const float cx = x2 + float(k % columns) * step, cy = gridTop + float(k / columns) * step;
      drawCell(cx, cy, item, int(item) == swapWant, true, -1);
      const HitEntry entry(*this, entryKey({int(item)}));
      addHit(cx, cy, cell, cell, [this, item] { swapWant = int(item); });
    }
  }

  // The amount, his quote and the swap.
  if (both) {
    const core::Item gift = core::Item(swapGive), wish = core::Item(swapWant);
    const int stock = game.inventory[std::size_t(gift)];
    // Clamped before the buttons and the quote are made, so the highlight, the price and the swap
    // all use an amount the stock can cover.
    swapAmount = clampSwapAmount(swapAmount, stock);
    const struct {
      int amount;
      float left, width;
      bool enabled, all;
    } amounts[] = {{1, 0, 74, stock > 0, false},
                   {5, 82, 74, stock > 4, false},
                   {25, 164, 74, stock > 24, false},
                   {stock, 246, 148, true, true}};
    for (const auto& choice : amounts) {
      std::string_view label;
      if (choice.all) {
        label = tf("swap.all", {numView(stock)});
      } else {
        std::string& times = frameText();
        char digits[12];
        // to_chars writes no closing zero, so the length comes from the pointer it returns. Twelve
        // characters hold any 32-bit number with its sign.
        times.append(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, choice.amount).ptr - digits));
        label = times.append("\xC3\x97");
      }
      const int amount = choice.amount;
      // Compared by amount, so two buttons can light up together: with a stock of 5, both the 5
      // and the "All" button are gold.
      const std::uint32_t colour = swapAmount == amount ? kGold : kIdle;
      const std::size_t before = hits.size();
      if (choice.all) {
        // "All" counts the stock, which falls as it is sold elsewhere: told
        // apart by the good alone, and it takes all there is when it acts.
        const HitEntry entry(*this, entryKey({int(gift), kAllOfIt}));
        const ByEntry byEntry(*this);
        button(x + choice.left * s, bottom, choice.width * s, 46 * s, label,
               [this, gift] { swapAmount = store::game().inventory[std::size_t(gift)]; }, choice.enabled,
               colour);
      } else {
        const HitEntry entry(*this, entryKey({amount}));
        button(x + choice.left * s, bottom, choice.width * s, 46 * s, label, [this, amount] { swapAmount = amount; },
               choice.enabled, colour);
      }
      againLast(before);
    }
    const int quote = core::swapQuote(game, gift, swapAmount, wish, t);
    const float rowTop = y + h - 50 * s, quoteW = std::max(w - 340 * s, 0.0f);
    if (quote < 1)
      ui.fitText(kBold, x, rowTop + (50 * s - lh1) / 2, i18n::tr("swap.too_little"), render::rgba(kRed), quoteW, kLeft);
    else
      ui.fitText(kBold, x, rowTop + (50 * s - lh1) / 2,
                 tf("swap.quote", {frameText().append(numView(swapAmount)).append(" ").append(itemText(gift)),
                                   frameText().append(numView(quote)).append(" ").append(itemText(wish))}),
                 render::rgba(kDark), quoteW, kLeft);
    // The swap as its line quoted it: another amount, another good or a new
    // rate or share is another button, and it gives the amount it showed.
    const HitEntry entry(*this, entryKey({int(gift), int(wish), swapAmount, quote}));
    // The amount is copied at the draw, so a later change of swapAmount cannot alter what this
    // button gives. The time is read at the click.
    button(x + w - 320 * s, rowTop, 180 * s, 50 * s, i18n::tr("swap.do"), [this, gift, wish, amount = swapAmount] {
      journalline("tap \"swap\" " + std::string(core::itemKey(gift)) + " x" + std::to_string(amount) + " -> " +
                  std::string(core::itemKey(wish)));
      int got = 0;
      const core::Result r = core::swapGoods(store::game(), gift, amount, wish, now(), &got);
      // A refused swap ends here with its message, before the sound and the toast. The toast names
      // the count in got, not the quote.
      if (r != core::Result::ok) return result(r, true);
      sound::play(sound::Sfx::Coins, 1.0f);
      toast(i18n::fmt("swap.done", {num(got) + " " + itemName(wish)}), false);
      afterAction();
    }, quote >= 1);
  } else {
    ui.fitText(kBody, x, bottom + (50 * s - lh0) / 2 + 10 * s, i18n::tr("swap.pick"), render::rgba(kGrey),
               std::max(w - 140 * s, 0.0f), kLeft);
  }
  // Drawn whether or not goods are chosen. It keeps the building's id, not the pointer, because it
  // acts after this draw has ended.
  button(x + w - 130 * s, y + h - 50 * s, 120 * s, 50 * s, i18n::tr("btn.move"), [this, id] { startMoving(id); }, true,
         kBlue);
}

}  // namespace game
