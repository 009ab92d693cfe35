// The economy panel's frame: the layout checker's self-test lines, the row of
// six tabs and the body below it; and what the list tabs share, the scrolled
// card list and the amount selector.
#include "game/panels/economy/economy.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/economy/economy.h"
#include "game/shell/app.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

using namespace eco;

namespace {

// The position in this array is the tab number that economyTab holds and the switch in drawEconomy
// dispatches on, so a label and its case have to move together.
constexpr const char* kTabKeys[kEconomyTabs] = {"eco.tab0", "eco.tab1", "eco.tab2",
                                                "eco.tab3", "eco.tab4", "eco.tab5"};
// Same order as kAmountSteps, whose size also bounds this array. The two escaped bytes are the
// UTF-8 multiplication sign.
constexpr const char* kStepLabels[kAmountSteps.size()] = {"1\xC3\x97", "10\xC3\x97", "50\xC3\x97", "100\xC3\x97",
                                                          "1000\xC3\x97"};

}  // namespace

// Tabs pass app.economyStep as it stands, so the clamp keeps the read in range: -2 gives 1 and 9
// gives 1000. drawAmountSelector clamps the same way, which keeps the gold button and the traded
// amount in step.
int amountStep(int index) { return kAmountSteps[std::size_t(std::clamp(index, 0, int(kAmountSteps.size()) - 1))]; }

// Each card counts with its gap, then the gap after the last one comes off. Ten cards of 60 with
// gap 6 in a list 300 high give 660 - 6 - 300 = 354; three cards give a negative number and so 0.
float listScrollMax(int count, float cardH, float gap, float listH) {
  if (count < 1) return 0;
  return std::max(0.0f, float(count) * (cardH + gap) - gap - listH);
}

float cardTop(const CardList& list, int index) { return list.top + float(index) * (list.cardH + list.gap) - list.scroll; }

// Touching an edge counts as shown: in a list from 100 to 400, a card 60 high passes from top 40
// to top 400. Drawers skip the cards that fail.
bool cardShown(const CardList& list, float top) {
  return top + list.cardH >= list.top && top <= list.top + list.height;
}

bool cardWhole(const CardList& list, float top) {
  return top >= list.top && top + list.cardH <= list.top + list.height;
}

// The constant false lets a caller write "now == drawn || tradeRefused(...)", which journals on a
// mismatch and yields the refusal in one expression.
bool tradeRefused(const std::string& tap, int drawn, int now) {
  journalline(tap + " ignored: the price moved from " + std::to_string(drawn) + " to " + std::to_string(now));
  return false;
}

// Call this before cardTop, which needs the clamped scroll and the card size stored here, and
// close the list with endCards.
CardList beginCards(App& app, float x, float top, float w, float height, int count, float cardH, float gap) {
  const float s = app.uiScale;
  CardList list;
  list.x = x;
  list.top = top;
  list.height = std::max(height, 0.0f);
  list.cardW = std::max(w - 14 * s, 0.0f);
  list.cardH = cardH;
  list.gap = gap;
  app.panelScrollMax = listScrollMax(count, cardH, gap, list.height);
  // The count can shrink between frames. Losing one card of 60 with gap 6 lowers a maximum of 354
  // to 288, and an offset left at 354 would scroll past the last card.
  app.panelScroll = std::clamp(app.panelScroll, 0.0f, app.panelScrollMax);
  list.scroll = app.panelScroll;
  app.block(x, top, list.cardW, list.height);
  // The clip is 4 scaled pixels wider than the cards on both sides, but ends exactly at the list's
  // top and bottom, where half-scrolled cards are cut.
  app.clipPush(x - 4 * s, top, list.cardW + 8 * s, list.height);
  return list;
}

void endCards(App& app) { app.clipPop(); }

void drawAmountSelector(App& app, float x, float top, float w) {
  const float s = app.uiScale;
  render::UI& ui = app.ui;
  ui.fitText(kBody, x, top + (40 * s - ui.lineHeight(kBody)) / 2, i18n::tr("eco.amount"), render::rgba(kGrey),
             160 * s, kLeft);
  const int current = std::clamp(app.economyStep, 0, int(kAmountSteps.size()) - 1);
  // The label takes 170, and each button gives up 8 for its gap: at scale 1 a width of 600 gives
  // 430 / 5 - 8 = 78, and wider rows stop at 80. The 5 stands for the number of steps.
  const float bw = std::max(std::min((w - 170 * s) / 5 - 8 * s, 80 * s), 0.0f);
  // A step is its index, and acts at every click of a double click.
  for (int i = 0; i < int(kAmountSteps.size()); ++i) {
    const HitEntry step(app, entryKey({i}));
    // Taken before the button is added, so that againLast can tell newer hits from older ones.
    const std::size_t before = app.hits.size();
    app.button(x + 170 * s + float(i) * (bw + 8 * s), top, bw, 40 * s, kStepLabels[i],
               [&app, i] { app.economyStep = i; }, true, i == current ? kGold : 0x9A8A78);
    app.againLast(before);
  }
}

void trendTriangle(App& app, float cx, float cy, int direction) {
  const float s = app.uiScale;
  if (direction > 0) {
    const render::RGBA c = render::rgba(kGreen);
    // Screen y grows downwards, so the rising triangle has its base below cy and its tip above.
    app.ui.tri(cx - 6 * s, cy + 3.6f * s, c, cx + 6 * s, cy + 3.6f * s, c, cx, cy - 4.8f * s, c);
  } else if (direction < 0) {
    const render::RGBA c = render::rgba(kRed);
    app.ui.tri(cx - 6 * s, cy - 3.6f * s, c, cx + 6 * s, cy - 3.6f * s, c, cx, cy + 4.8f * s, c);
  }
}

void drawLockedTab(App& app, const EcoBody& body) {
  // No beginCards runs on a locked tab, so the maximum of a list drawn earlier would otherwise
  // stay in force.
  app.panelScrollMax = 0;
  app.ui.fitText(kBody, body.x, body.top, app.tf("con.locked", {"6"}), render::rgba(kGrey), body.w, kLeft);
}

void App::drawEconomy(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double t = now();
  // Both totals live on this stack frame and the body merely points at them, so a tab drawer must
  // not keep those pointers, for instance in a tap handler.
  const core::EcoTotals hour = core::ecoSum(game, t, 1), day = core::ecoSum(game, t, 24);

  // Two texts that overlap on purpose, so a run can prove the checker sees overlaps.
  if (layoutCheck && std::getenv("ZTOSTREL_LC_SELFTEST")) {
    ui.text(kBody, x + 40 * s, y + h / 2, "SELFTEST OVERLAP ONE", render::rgba(kDark), kLeft);
    ui.text(kBody, x + 50 * s, y + h / 2 + 4 * s, "SELFTEST OVERLAP TWO", render::rgba(kDark), kLeft);
  }

  economyTab = std::clamp(economyTab, 0, kEconomyTabs - 1);
  // Six tabs share the width left by five gaps of 8: at scale 1, 640 gives 100 each.
  const float tabH = 40 * s, tw = std::max((w - 5 * 8 * s) / kEconomyTabs, 0.0f);
  for (int i = 0; i < kEconomyTabs; ++i) {
    const float left = x + float(i) * (tw + 8 * s);
    const bool active = i == economyTab;
    tabBg(left, y, tw, tabH, active, hover(left, y, tw, tabH));
    ui.fitText(kBold, left + tw / 2, y + (tabH - ui.lineHeight(kBold)) / 2, i18n::tr(kTabKeys[i]),
               render::rgba(active ? 0x3A2A10 : kGrey), std::max(tw - 12 * s, 0.0f), kCentre);
    const HitEntry tab(*this, entryKey({i}));  // a tab is its index, and acts at every click
    const std::size_t before = hits.size();
    addHit(left, y, tw, tabH, [this, i] {
      economyTab = i;
      // The offset is shared by the list tabs, so a new tab starts at its top; tapping the active
      // tab also returns to the top.
      panelScroll = 0;
    });
    againLast(before);
  }

  EcoBody body;
  body.x = x;
  body.top = y + 52 * s;
  body.w = w;
  body.h = std::max(h - 52 * s, 0.0f);
  body.now = t;
  body.hour = &hour;
  body.day = &day;
  // economyTab was clamped above, so default stands for tab 5 alone.
  switch (economyTab) {
    case 0: return drawEcoOverview(*this, body);
    case 1: return drawEcoMarket(*this, body);
    case 2: return drawEcoGoods(*this, body);
    case 3: return drawEcoWorkshops(*this, body);
    case 4: return drawEcoContracts(*this, body);
    default: return drawEcoShares(*this, body);
  }
}

}  // namespace game
