// The festival: the running festival or the next one, the player's tokens,
// the festival tasks that earn them, and the shop where tokens buy the three
// festival buildings and bundles of wheel spins.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/result.h"
#include "core/trade/festival.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1, kRight = 2;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kGreen = 0x5FA544, kRed = 0xD2533F,
                        kToken = 0x9A6A10;
constexpr int kSpinCell = 243;

std::string_view tokens(App& app, int amount) { return app.tf("fest.marks", {std::to_string(amount)}); }

bool sameTask(const core::FestTask& a, const core::FestTask& b) {
  return a.item == b.item && a.quantity == b.quantity && a.tokens == b.tokens && a.coins == b.coins;
}

// The task drawn, handed in where it stands at the tap: a task handed in
// earlier in the frame moves the ones behind it up, and a festival that has
// ended since has tasks of its own. Nothing happens once it is gone.
void deliverTap(App& app, int drawnAt, core::FestTask task, std::int64_t festival) {
  core::Game& game = store::game();
  const double clock = app.now();
  if (core::festivalPeriod(clock) != festival) return;
  const std::vector<core::FestTask>& tasks = game.festTasks;
  int index = drawnAt;
  if (index < 0 || index >= int(tasks.size()) || !sameTask(tasks[std::size_t(index)], task)) {
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const core::FestTask& t) { return sameTask(t, task); });
    if (found == tasks.end()) return;
    index = int(found - tasks.begin());
  }
  const core::Result r = core::deliverFestTask(game, index, clock);
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Notice);
  app.afterAction();
}

}  // namespace

void App::drawFestival(float x, float y, float w, float h) {
  const float s = uiScale, line = ui.lineHeight(kBold);
  const core::Game& game = store::game();
  const double clock = now();
  const bool running = core::festivalActive(clock);

  // The top line: what runs or when the next begins, and the tokens.
  const std::string_view when =
      running ? tf("fest.running", {i18n::tr(("fest." + std::to_string(core::festivalKindAt(clock))).c_str()),
                                    timeText(core::festivalEndsAt(clock) - clock)})
              : tf("fest.next", {timeText(core::festivalStartsAt(clock) - clock)});
  ui.fitText(kBold, x, y, when, render::rgba(kDark), w - 200 * s, kLeft);
  ui.fitText(kBold, x + w, y, tokens(*this, game.festPoints), render::rgba(kToken), 190 * s, kRight);
  float D = y + line + 12 * s;

  if (running && !game.festTasks.empty()) {
    const std::int64_t festival = core::festivalPeriod(clock);
    for (int i = 0; i < int(game.festTasks.size()); ++i) {
      const core::FestTask& task = game.festTasks[std::size_t(i)];
      // The task and how many were handed in before it was drawn: an equal
      // task sliding up (or drawn anew behind) is another entry.
      const HitEntry entry(*this, entryKey({int(task.item), task.quantity, task.tokens, task.coins, game.festDone}));
      const int stock = game.inventory[std::size_t(task.item)];
      const bool ready = stock >= task.quantity;
      card(x, D, w, 60 * s, false);
      if (ready) ui.ring(x, D, w, 60 * s, render::rgba(kGreen), 12 * s, 2.5f * s);
      ui.icon(itemCell(int(task.item)), x + 4 * s, D + 3 * s, 54 * s, 1);
      const float pair = line + ui.lineHeight(kSmall), top = D + (60 * s - pair) / 2;
      std::string& goods = frameText();
      goods.append(std::to_string(task.quantity)).append(" \u00D7 ").append(itemText(task.item));
      ui.fitText(kBold, x + 66 * s, top - 2 * s, goods,
                 render::rgba(kDark), w - 486 * s, kLeft);
      ui.fitText(kSmall, x + 66 * s, top + line + 4 * s,
                 tf("wish.have", {numView(stock), numView(task.quantity)}), render::rgba(ready ? kGreen : kRed),
                 w - 486 * s, kLeft);
      const float rx = x + w - 410 * s, m = D + 30 * s;
      ui.fitText(kBold, rx, m - line, tokens(*this, task.tokens), render::rgba(kToken), 220 * s, kLeft);
      ui.icon(kCoinCell, rx, m + 2 * s, 18 * s, 1);
      ui.fitText(kSmall, rx + 22 * s, m + 2 * s + (18 * s - ui.lineHeight(kSmall)) / 2, numView(task.coins),
                 render::rgba(kDark), 190 * s, kLeft);
      button(x + w - 178 * s, D + 8 * s, 170 * s, 44 * s, i18n::tr("fest.deliver"),
             [this, i, drawn = task, festival] { deliverTap(*this, i, drawn, festival); }, ready, kGreen);
      D += 68 * s;
    }
  } else {
    const char* text = running ? "fest.all_done" : "fest.explain";
    // Lines 4 units apart, as paragraphs are elsewhere: the tall stacks of
    // some scripts would touch the line below.
    const float body = ui.lineHeight(kBody) + 4 * s;
    for (const std::string& row : wrapped(kBody, i18n::tr(text), w)) {
      ui.text(kBody, x, D, row, render::rgba(kGrey), kLeft);
      D += body;
    }
    D += 8 * s;
  }

  // The shop: one row of offer cards.
  ui.fitText(kBold, x, D + 6 * s, i18n::tr("fest.shop"), render::rgba(0x8A5A35), w, kLeft);
  const std::vector<core::FestOffer>& offers = core::festOffers();
  const int n = int(offers.size());
  const float G = (w - 10 * s * float(n - 1)) / float(std::max(n, 1)), E = D + 6 * s + line + 8 * s;
  const float H = std::clamp(y + h - E, 120 * s, 170 * s);
  for (int i = 0; i < n; ++i) {
    const core::FestOffer& offer = offers[std::size_t(i)];
    const float cx = x + float(i) * (G + 10 * s);
    const bool spins = offer.kind == core::kFestNoKind;
    card(cx, E, G, H, false);
    const float size = std::min(H - 90 * s, G - 20 * s);
    ui.icon(spins ? kSpinCell : kindCell(offer.kind), cx + (G - size) / 2, E + 4 * s, size, 1);
    ui.fitText(kBold, cx + G / 2, E + size + 8 * s,
               spins ? tf("fest.spins", {std::to_string(offer.spins)})
                     : std::string_view(kindText(core::Kind(offer.kind))),
               render::rgba(kDark), G - 12 * s, kCentre);
    const float slot = E + H - 8 * s - 44 * s;
    if (!spins && (game.festUnlocks & (1u << i)) != 0) {
      ui.fitText(kSmall, cx + G / 2, slot + (44 * s - ui.lineHeight(kSmall)) / 2, i18n::tr("fest.owned"),
                 render::rgba(kGreen), G - 12 * s, kCentre);
      continue;
    }
    // Where the language's words for the tokens outgrow the button, the price alone
    // (the tokens' name stands in the top line).
    const std::string priceDigits = std::to_string(offer.price);
    std::string_view price = tokens(*this, offer.price);
    if (ui.measure(kSmall, price) > G - 32 * s) price = priceDigits;
    const HitEntry priced(*this, entryKey({i, offer.kind, offer.spins, offer.price}));  // the offer at its price
    button(cx + 8 * s, slot, G - 16 * s, 44 * s, price,
           [this, i] {
             const core::Result r = core::buyFestOffer(store::game(), i);
             if (r == core::Result::no_coins) {
               // Short of tokens, not of coins: the tokens' own words, and no
               // result line, as the coins' answer is not what happened.
               sound::play(sound::Sfx::Fail);
               keyToast("fest.no_marks", true);
               return;
             }
             result(r, true);
             if (r != core::Result::ok) return;
             sound::play(sound::Sfx::Confirm);
             afterAction();
           },
           game.festPoints >= offer.price, 0xF2B33D);
  }
}

}  // namespace game
