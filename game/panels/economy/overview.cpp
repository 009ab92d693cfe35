// The economy overview: coins now, the last hour and the last day at a
// glance, the net coins of each of the last 24 hours as bars, and where the
// day's coins came from and went to, by category.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/economy/economy.h"
#include "game/panels/economy/economy.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

using namespace eco;

namespace {

// Indexed by CatAmount::category, so the order must follow the category numbers in core.
constexpr const char* kCatKeys[core::kEcoCatCount] = {
    "eco.cat0", "eco.cat1", "eco.cat2",  "eco.cat3",  "eco.cat4",  "eco.cat5",  "eco.cat6",  "eco.cat7",
    "eco.cat8", "eco.cat9", "eco.cat10", "eco.cat11", "eco.cat12", "eco.cat13", "eco.cat14", "eco.cat15"};

// Draws the hours from the oldest at the left to the current one at the right, gains above a
// middle line and losses below it, all to one scale.
void drawChart(App& app, const core::Game& game, double now, float x, float cardTop, float w, float cardH) {
  const float s = app.uiScale;
  app.card(x, cardTop, w, cardH, false);
  const float mid = cardTop + cardH / 2;
  app.ui.rect(x + 10 * s, mid - 0.5f * s, std::max(w - 20 * s, 0.0f), 1 * s, render::rgba(kGrey, 0x7F), 0);
  std::array<int, 24> nets{};
  // Slot 0 asks for the hour 23 back and slot 23 for hour 0, the current one.
  for (int i = 0; i < 24; ++i) nets[std::size_t(i)] = core::ecoHourNet(game, now, 23 - i);
  // chartScale returns at least 1, so the division below holds even when all the nets are 0.
  const float scale = float(chartScale(nets));
  const float slot = std::max((w - 20 * s) / 24, 0.0f), reach = std::max(cardH / 2 - 8 * s, 0.0f);
  for (int i = 0; i < 24; ++i) {
    const int net = nets[std::size_t(i)];
    if (net == 0) continue;
    // The largest net fills the reach: with a reach of 52 and a scale of 400, a net of -100
    // becomes a bar 13 high. Widening to double before abs matters because the lowest int has no
    // positive counterpart.
    const float height = float(std::abs(double(net))) * reach / scale;
    // A rectangle starts at its top edge, so a gain begins its own height above the middle line
    // and a loss begins on it.
    app.ui.rect(x + 10 * s + float(i) * slot + 2 * s, net > 0 ? mid - height : mid, std::max(slot - 4 * s, 0.0f),
                height, render::rgba(net > 0 ? kGreen : kRed), 3 * s);
  }
}

// One column of categories; rows that would reach past the body are left out.
void drawColumn(App& app, const std::array<std::int64_t, core::kEcoCatCount>& amounts, bool income, float x,
                float titleTop, float colW, float bottom) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const float rowStep = ui.lineHeight(kBody) + 6 * s;
  ui.fitText(kBold, x, titleTop, i18n::tr(income ? "eco.in" : "eco.out"), render::rgba(kHeading), colW, kLeft);
  std::array<CatAmount, core::kEcoCatCount> rows{};
  const int n = columnRows(amounts, &rows);
  float top = titleTop + rowStep;
  // The "none" text obeys the same limit as a row and is dropped when it would pass the bottom.
  if (n == 0 && top + rowStep <= bottom)
    ui.fitText(kBody, x, top, i18n::tr("eco.none"), render::rgba(kGrey), colW, kLeft);
  // Rows come largest first, so a short body loses the smallest amounts. The test covers a full
  // row step, spacing included.
  for (int i = 0; i < n && top + rowStep <= bottom; ++i, top += rowStep) {
    const CatAmount& row = rows[std::size_t(i)];
    ui.fitText(kBody, x, top, i18n::tr(kCatKeys[row.category]), render::rgba(kDark), 0.6f * colW, kLeft);
    std::string& amount = app.frameText();
    // Spending amounts arrive as positive numbers, so the sign comes from the column; the escaped
    // bytes are a UTF-8 en dash.
    amount = income ? "+" : "\xE2\x80\x93";
    app.appendNum(&amount, row.amount);
    ui.fitText(kBold, x + colW, top, amount, render::rgba(income ? kGreen : kRed), 0.38f * colW, kRight);
  }
}

}  // namespace

// Fills the first n entries and returns n, leaving the rest of rows untouched. Amounts 5, 0, 9, 5
// for categories 0 to 3 give the categories 2, 0, 3. There is room for one row per category, so
// the array cannot overflow.
int columnRows(const std::array<std::int64_t, core::kEcoCatCount>& amounts,
               std::array<CatAmount, core::kEcoCatCount>* rows) {
  int n = 0;
  for (int category = 0; category < core::kEcoCatCount; ++category)
    if (amounts[std::size_t(category)] >= 1) (*rows)[std::size_t(n++)] = {amounts[std::size_t(category)], category};
  // Categories with equal amounts keep their order, frame after frame.
  std::sort(rows->begin(), rows->begin() + n, [](const CatAmount& a, const CatAmount& b) {
    // std::sort is not stable; the category as second key is what fixes the order of equal
    // amounts.
    return a.amount != b.amount ? a.amount > b.amount : a.category < b.category;
  });
  return n;
}

int chartScale(const std::array<int, 24>& nets) {
  std::int64_t largest = 1;
  // Worked in 64 bits because the absolute value of -2147483648 does not fit an int; the return
  // below caps it at 2147483647.
  for (int net : nets) largest = std::max(largest, std::abs(std::int64_t(net)));
  return int(std::min<std::int64_t>(largest, 2147483647));
}

void drawEcoOverview(App& app, const EcoBody& body) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  const core::Game& game = store::game();
  const float x = body.x, top = body.top, w = body.w;
  const float rowStep = ui.lineHeight(kBody) + 6 * s, small = ui.lineHeight(kSmall);
  app.panelScrollMax = 0;  // nothing here scrolls; the offset itself is left as it is

  // The three texts take 0.3, 0.33 and 0.33 of the width, starting at 0, 0.32 and 0.67, so a gap
  // of 0.02 stays between neighbours.
  ui.fitText(kBold, x, top, app.tf("eco.coins_now", {app.numView(game.coins)}), render::rgba(kDark), 0.3f * w, kLeft);
  ui.fitText(kBody, x + 0.32f * w, top,
             app.tf("eco.hour", {app.numView(body.hour->totalIncome), app.numView(body.hour->totalSpending)}),
             render::rgba(kGrey), 0.33f * w, kLeft);
  ui.fitText(kBody, x + 0.67f * w, top,
             app.tf("eco.day", {app.numView(body.day->totalIncome), app.numView(body.day->totalSpending)}),
             render::rgba(kGrey), 0.33f * w, kLeft);

  const float titleTop = top + rowStep + 6 * s;
  ui.fitText(kSmall, x, titleTop, i18n::tr("eco.chart"), render::rgba(kGrey), w, kLeft);
  // This height includes the caption. A body 400 high gives 144, and from about 417 at scale 1 the
  // cap of 150 holds. The card below gets what the caption leaves, so a caption line of 14 turns
  // 144 into 124.
  const float chartH = std::min(150 * s, 0.36f * body.h);
  const float cardTop = titleTop + small + 6 * s, cardH = std::max(chartH - small - 6 * s, 0.0f);
  drawChart(app, game, body.now, x, cardTop, w, cardH);

  const float colW = std::max((w - 20 * s) / 2, 0.0f), columnsTop = cardTop + cardH + 14 * s;
  // The last argument is a screen position, not a height: the lower edge of the body, where both
  // columns stop adding rows.
  drawColumn(app, body.day->income, true, x, columnsTop, colW, top + body.h);
  drawColumn(app, body.day->spending, false, x + colW + 20 * s, columnsTop, colW, top + body.h);
}

}  // namespace game
