// The villagers panel: everyone on the island as cards under four tabs (all,
// idle, without a job, wishes), or, when a building panel asked for a worker,
// every adult ranked for that building. A card's left part is drawn here; its
// right part, with the actions, is villagercard.cpp.
//   list rules   hireTarget, idleVillager, hireRank, listedVillagers, tabCount
//   drawing      header, tabs, the card list and one card's left part
#include <algorithm>
#include <cmath>
#include <string>

#include "core/economy/hiring.h"
#include "core/economy/villagers.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "game/panels/people/people.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/disc.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kGreen = 0x5FA544,
                        kGold = 0xF2B33D;
// The pitch is the card plus a gap of 8 units; the scroll range takes that gap off again after the
// last card.
constexpr float kCardH = 76, kCardPitch = 84;
constexpr double kGrowUpSeconds = 2400;  // a child is grown up this long after its birth

}  // namespace

// ---- List rules ----------------------------------------------------------------

const core::Building* hireTarget(const core::Game& game, int buildingId) {
  // Id 0 means that no building asked. A building that has gained a worker also gives null, and
  // drawVillagers then clears hireFor, so the panel falls back to its tabs by itself after a hire.
  if (buildingId == 0) return nullptr;
  const core::Building* b = game.building(buildingId);
  return b && b->worker == 0 ? b : nullptr;
}

bool idleVillager(const core::Game& game, const core::Villager& v) {
  // Someone without a job is not idle here: they belong to the third tab, so the two lists share
  // no villager.
  if (core::isChild(v) || v.job == core::Job::none || v.work != 0) return false;
  if (core::gatherOf(game, v.id) || core::villagerAtSea(game, v.id)) return false;
  // Bit 0 of autoWork alone decides: with an automatic job, 1 or 3 means busy, 0 or 2 means idle.
  // For other jobs the flag is ignored.
  return !(core::autoJob(v.job) && (v.autoWork & 1));
}

int hireRank(const core::Villager& v, core::Job needed) {
  // Lower ranks come first. Work is tested before the job, so a villager of the right job who
  // already works gets 3, not 0; a free one gets 0, a jobless one 1 and one of another job 2. When
  // needed is none, the free jobless get 0.
  if (v.work != 0) return 3;
  if (v.job == needed) return 0;
  return v.job == core::Job::none ? 1 : 2;
}

namespace {

bool listed(const core::Game& game, int tab, const core::Building* hire, const core::Villager& v) {
  const bool adult = !core::isChild(v);
  // A hire list overrides the tab and keeps adults who are already working; hireRank moves them to
  // the end instead.
  if (hire) return adult;
  if (tab == 0) return true;
  if (tab == 1) return idleVillager(game, v);
  return tab == 2 && adult && v.job == core::Job::none;
}

}  // namespace

// Fills list with indexes into game.villagers, not ids, so it holds only until that vector
// changes; drawVillagers rebuilds it on each call that shows cards.
void listedVillagers(const core::Game& game, int tab, const core::Building* hire, std::vector<int>* list) {
  list->clear();
  const int n = int(game.villagers.size());
  for (int i = 0; i < n; ++i)
    if (listed(game, tab, hire, game.villagers[i])) list->push_back(i);
  if (hire) {
    const core::KindDef* def = core::kind(hire->kind);
    const core::Job needed = def ? def->job : core::Job::none;
    // The game's order breaks ties: a stable sort would take a heap buffer every frame.
    std::sort(list->begin(), list->end(), [&](int a, int b) {
      // Equal ranks fall back on the index, so no two entries compare as equal and the cards do
      // not swap places between frames: ranks 1, 0, 1 for the indexes 0, 1, 2 give the order 1, 0,
      // 2.
      const int rankA = hireRank(game.villagers[a], needed), rankB = hireRank(game.villagers[b], needed);
      return rankA != rankB ? rankA < rankB : a < b;
    });
  }
}

int tabCount(const core::Game& game, int tab, double now) {
  int count = 0;
  if (tab == 3) {
    for (const core::Wish& wish : game.wishes) count += wish.expires > now;
    return count;
  }
  for (const core::Villager& v : game.villagers) count += listed(game, tab, nullptr, v);
  return count;
}

// ---- The panel ------------------------------------------------------------------

void App::drawVillagers(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double t = now();
  const float lh0 = ui.lineHeight(kBody), lh1 = ui.lineHeight(kBold), lh2 = ui.lineHeight(kSmall);

  const core::Building* hire = hireTarget(game, hireFor);
  // hireFor outlives the call, while its building may be gone or staffed by now, so it is checked
  // anew before the list is built from it.
  if (!hire) hireFor = 0;
  const core::KindDef* hireDef = hire ? core::kind(hire->kind) : nullptr;
  const core::Job needed = hireDef ? hireDef->job : core::Job::none;
  const int tab = std::clamp(villagersTab, 0, 3);

  float L = 0;
  if (hire) {
    ui.fitText(kBold, x, y, tf("hire.head", {kindText(hire->kind), jobText(needed)}), render::rgba(kDark), w, kLeft);
    const core::JobDef* job = core::job(needed);
    ui.fitText(kBody, x, y + lh0 + 2 * s, tf("hire.cost", {numView(job ? job->trainCost : 0)}),
               render::rgba(kGrey), w, kLeft);
    L = y + 2 * lh0 + 14 * s;
  } else {
    const int people = int(game.villagers.size()), beds = game.beds();
    std::string& line = frameText();
    const std::string_view summary[2] = {numView(people), numView(beds)};
    i18n::fmtInto(&line, "people.summary", summary, 2);
    line += "   ·   ";
    if (people < beds) {
      const std::string wait = timeText(game.nextArrival - t);  // a few digits: held in place
      const std::string_view next = wait;
      i18n::fmtInto(&line, "people.next", &next, 1);
    } else {
      line += i18n::tr("people.need_house");
    }
    ui.fitText(kBody, x, y, line, render::rgba(kGrey), w, kLeft);
    ui.fitText(kBody, x, y + lh0 + 2 * s,
               tf("field.capacity", {numView(game.plantedFields()), numView(6 * game.farmers())}), render::rgba(kGrey),
               w, kLeft);

    const float T = y + 2 * lh0 + 14 * s, tw = std::min((w - 36 * s) / 4, 280 * s);
    static const char* const kTabKeys[] = {"people.tab_all", "people.tab_idle", "people.tab_nojob", "people.tab_wish"};
    for (int i = 0; i < 4; ++i) {
      const float tx = x + float(i) * (tw + 12 * s);
      const bool active = i == tab;
      tabBg(tx, T, tw, 40 * s, active, hover(tx, T, tw, 40 * s));
      const int count = tabCount(game, i, t);
      // Later lines override earlier ones: red for a filled tab, grey for the full list whatever
      // its count, green for waiting wishes, and the dark colour last, so that the active tab
      // wins.
      std::uint32_t colour = count < 1 ? kGrey : kRed;
      if (i == 0) colour = kGrey;
      if (i == 3 && count > 0) colour = kGreen;
      if (active) colour = 0x3A2A10;
      ui.fitText(kBold, tx + tw / 2, T + (40 * s - lh1) / 2, tf(kTabKeys[i], {numView(count)}), render::rgba(colour),
                 tw - 12 * s, kCentre);
      const HitEntry which(*this, entryKey({i}));
      const std::size_t before = hits.size();
      // The action runs after the loop has moved on, so i is captured by value. The new tab has a
      // list of its own, hence the scroll back to the top.
      addHit(tx, T, tw, 40 * s, [this, i] {
        villagersTab = i;
        panelScroll = 0;
      });
      againLast(before);
    }
    L = T + 52 * s;
    if (tab == 3) {
      drawWishList(x, L, w, h - (L - y));
      return;
    }
  }

  std::vector<int>& list = lists.order;
  listedVillagers(game, tab, hire, &list);
  if (list.empty()) {
    if (hire) {
      villagerOrder.clear();
    } else {
      ui.text(kBody, x + w / 2, L + 30 * s, i18n::tr(tab == 1 ? "people.none_idle" : "people.none_nojob"),
              render::rgba(kGrey), kCentre);
    }
    panelScrollMax = 0;
    panelScroll = 0;
    return;
  }
  villagerOrder.clear();
  for (int index : list) villagerOrder.push_back(game.villagers[index].id);

  const float V = h - (L - y);
  // At scale 1, ten cards take 840 - 8 = 832; in a view of 500 that leaves 332 to scroll. A list
  // that fits gives 0. Clamping afterwards pulls an old offset back when the list has shrunk.
  panelScrollMax = std::max(kCardPitch * s * float(list.size()) - 8 * s - V, 0.0f);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, L, w, V);
  // Paired with the clipPop after the loop: cards may be skipped with continue, but a return in
  // between would leave the clip in force.
  clipPush(x - 4 * s, L, w + 8 * s, V);
  CardPlace place;
  place.x = x;
  place.w = w;
  place.listTop = L;
  place.listH = V;
  place.hireBuilding = hire ? hire->id : 0;
  place.needed = needed;
  for (std::size_t n = 0; n < list.size(); ++n) {
    const float c = L + kCardPitch * s * float(n) - panelScroll;
    // Cards wholly above or below the view are skipped together with their hit areas; one that is
    // partly in view is drawn and clipped.
    if (c + kCardH * s < L || c > L + V) continue;
    const core::Villager& v = game.villagers[list[n]];
    // The actions run later than this call, so they capture the id; an index or reference into
    // villagers could by then mean someone else.
    const int id = v.id;
    const HitEntry entry(*this, entryKey({id}));  // the card's buttons, for a double click
    const float m = c + 38 * s, K = x + 0.34f * w;
    card(x, c, w, kCardH * s, false);
    // Starts at 104, past the eye and locate buttons that end at 96, and stops at half the card's
    // width, leaving the other half to drawCardRight.
    const float ax = x + 104 * s, aw = w / 2 - 104 * s;
    if (hover(ax, c, aw, kCardH * s)) ui.ring(x, c, w, kCardH * s, render::rgba(kGold), 14 * s, 2 * s);
    addHit(ax, c, aw, kCardH * s, [this, id] {
      // Saved before panelScroll is zeroed below, or the position in this list would be lost.
      backLinkScroll = panelScroll;
      backLink = true;
      personVillager = id;
      wearSlot = -1;
      panelScroll = 0;
      panel = 19;
    });

    // Eye and locate.
    for (int b = 0; b < 2; ++b) {
      const float bx = x + (b == 0 ? 4 : 52) * s, by = m - 22 * s, bs = 44 * s;
      ui.rect(bx, by, bs, bs, render::rgba(hover(bx, by, bs, bs) ? 0xF6E6C4 : 0xEFE0C2), 12 * s);
      ui.lcBox(bx, by, bs, bs, b == 0 ? "eye" : "locate", true);
      if (b == 0) {
        eyeIcon(x + 26 * s, m, 14 * s);
        addHit(bx, by, bs, bs, [this, id] { enterFirstPerson(id); });
      } else {
        const float cx = x + 74 * s;
        const render::RGBA red = render::rgba(kRed);
        ui.ring(cx - 13 * s, m - 13 * s, 26 * s, 26 * s, red, 13 * s, 2.5f * s);
        ui.ring(cx - 7 * s, m - 7 * s, 14 * s, 14 * s, red, 7 * s, 2.5f * s);
        disc(ui, cx, m, 2.5f * s, red);
        addHit(bx, by, bs, bs, [this, id] { focusVillager(id); });
      }
    }

    ui.icon(portraitCell(int(v.job)), x + 98 * s, c + 4 * s, 68 * s, 1);
    const float nameW = std::max(K - x - 184 * s, 0.0f);
    ui.fitText(kBold, x + 174 * s, c + 10 * s, v.name, render::rgba(kDark), nameW, kLeft);
    const std::string_view second =
        core::isChild(v) ? tf("fam.child_grows", {timeView(std::max(v.bornAt + kGrowUpSeconds - t, 0.0))})
                         : std::string_view(jobText(v.job));
    ui.fitText(kBody, x + 174 * s, c + 40 * s, second, render::rgba(kGrey), nameW, kLeft);

    ui.icon(kStarCell, K, c + 14 * s, 30 * s, 1);
    const float levelEnd =
        K + 34 * s + ui.text(kBold, K + 34 * s, c + 18 * s, numView(v.level), render::rgba(kDark), kLeft);
    const int points = core::villagerPointsFree(v);
    if (points >= 1) {
      std::string& pill = frameText();
      pill += '+';
      appendNum(&pill, points);
      const float pw = ui.measure(kSmall, pill) + 14 * s, ph = lh2 + 4 * s;
      const float px = std::max(K + 60 * s, levelEnd + 6 * s);  // clear of a long level
      ui.rect(px, c + 16 * s, pw, ph, render::rgba(kGold), ph / 2);
      ui.lcBox(px, c + 16 * s, pw, ph, "badge", true);
      ui.text(kSmall, px + pw / 2, c + 18 * s, pill, render::rgba(0x3A2A10), kCentre);
    } else if (v.level > 1) {
      // Rounded, not cut: a factor of 1.15 comes out a hair under 15 in doubles, which a plain
      // cast would show as 14.
      const long bonus = std::lround((core::villagerWorkFactor(v.level) - 1) * 100);
      ui.fitText(kSmall, K, std::min(c + kCardH * s - lh2 - 2 * s, c + 61 * s),
                 tf("people.bonus", {std::to_string(bonus)}), render::rgba(kGreen), 104 * s, kLeft);
    }
    // The divisor is at least 1, so a needed amount of 0 does no harm. 30 of 120 xp gives 0.25.
    // Past level 99999 the bar is simply full and villagerXpNeeded is not called.
    const float f = v.level > 99999 ? 1.0f
                                    : std::clamp(float(v.xp) / float(std::max(core::villagerXpNeeded(v.level), 1)),
                                                 0.0f, 1.0f);
    ui.rect(K, c + 50 * s, 90 * s, 8 * s, render::rgba(0x5A4636, 0x66), 4 * s);
    // Kept at least as wide as it is high, so the rounded ends hold their shape; 0 xp still shows
    // a green dot.
    ui.rect(K, c + 50 * s, std::max(8 * s, 90 * s * f), 8 * s, render::rgba(kGreen), 4 * s);

    place.top = c;
    drawCardRight(*this, v, place);
  }
  clipPop();
}

}  // namespace game
