// The villagers panel through the harness: who each tab lists and the rank
// order of hire mode for a table of villagers, the header's texts, hire mode
// falling back to normal mode, empty lists, and the taps of the tabs, the
// cards, the eye and the locate button.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/economy/villagers.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/people/people.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/panels/people/village.h"

namespace {

using namespace peopletest;

struct List : Village {
  List() : Village(7, 10) {}
  core::Villager& add(core::Job job, bool child = false, int work = 0, bool autoOn = false) {
    core::Villager* v = core::addVillager(h.game(), job);
    v->child = child ? 1 : 0;
    v->autoWork = autoOn ? 1 : 0;
    v->work = work;
    if (core::Building* b = h.game().building(work)) b->worker = v->id;
    return *v;
  }
  void draw() {
    h.draw([](game::App& app) { app.drawVillagers(kX, kY, kW, kH); });
  }
  std::vector<std::string> names(const std::vector<int>& indices) {
    std::vector<std::string> out;
    for (int i : indices) out.push_back(h.game().villagers[i].name);
    return out;
  }
  // The top of card n in normal mode at scroll 0 (two header lines, the tabs).
  float cardTop(int n, bool hire = false) {
    const float lh0 = h.app().ui.lineHeight(0);
    const float tabs = kY + 2 * lh0 + 14;
    return (hire ? tabs : tabs + 52) + 84 * float(n);
  }
};

TEST(VillagerList, TabsAndHireRanksForATableOfVillagers) {
  List l;
  core::Game& g = l.h.game();
  core::Building* bakery = core::addBuilding(g, core::Kind::bakery, 4, 4);
  const int bakeryId = bakery->id;
  core::Building* mill = core::addBuilding(g, core::Kind::windmill, 8, 4);
  const int millId = mill->id;
  l.add(core::Job::farmer, false, 0, true).name = "FarmerAuto";       // finds its own work: not idle
  l.add(core::Job::baker).name = "BakerFree";                         // idle, needed job
  l.add(core::Job::none).name = "Jobless";                            // no job
  l.add(core::Job::none, true).name = "Child";                        // a child: only on tab 0
  l.add(core::Job::miller, false, millId).name = "MillerWorking";     // employed
  l.add(core::Job::hunter, false, 0, false).name = "HunterAutoOff";   // idle: its auto work is off
  core::Villager& gatherer = l.add(core::Job::baker);                 // out gathering: not idle
  gatherer.name = "BakerGathering";
  core::Gather job;
  job.villagerId = gatherer.id;
  g.gathers.push_back(job);

  const double now = l.h.app().now();
  EXPECT_EQ(l.names(game::listedVillagers(g, 0, nullptr)),
            (std::vector<std::string>{"FarmerAuto", "BakerFree", "Jobless", "Child", "MillerWorking", "HunterAutoOff",
                                      "BakerGathering"}));
  EXPECT_EQ(l.names(game::listedVillagers(g, 1, nullptr)), (std::vector<std::string>{"BakerFree", "HunterAutoOff"}));
  EXPECT_EQ(l.names(game::listedVillagers(g, 2, nullptr)), (std::vector<std::string>{"Jobless"}));
  EXPECT_TRUE(game::listedVillagers(g, 3, nullptr).empty());
  EXPECT_EQ(game::tabCount(g, 0, now), 7);
  EXPECT_EQ(game::tabCount(g, 1, now), 2);
  EXPECT_EQ(game::tabCount(g, 2, now), 1);
  // Ranks: the needed job and free, then jobless, then another job and free, then employed; game order within.
  EXPECT_EQ(l.names(game::listedVillagers(g, 0, g.building(bakeryId))),
            (std::vector<std::string>{"BakerFree", "BakerGathering", "Jobless", "FarmerAuto", "HunterAutoOff",
                                      "MillerWorking"}));

  // Drawn: the tab labels with their counts in their colours, and the order kept for the person page.
  l.h.app().villagersTab = 0;
  l.draw();
  EXPECT_NE(l.h.text(i18n::fmt("people.tab_all", {"7"}), render::rgba(0x3A2A10)), nullptr);
  EXPECT_NE(l.h.text(i18n::fmt("people.tab_idle", {"2"}), render::rgba(0xD2533F)), nullptr);
  EXPECT_NE(l.h.text(i18n::fmt("people.tab_wish", {"0"}), render::rgba(0x7A6450)), nullptr);
  EXPECT_EQ(l.h.app().villagerOrder.size(), 7u);
  EXPECT_NE(l.h.text("FarmerAuto"), nullptr);
  EXPECT_NE(l.h.text(i18n::fmt("fam.child_grows", {l.h.app().gameTimeText(0)})), nullptr);  // born at 0: grown, never negative

  l.h.app().hireFor = bakeryId;
  l.draw();
  EXPECT_EQ(l.h.app().hireFor, bakeryId);
  EXPECT_NE(l.h.text(i18n::fmt("hire.head", {game::kindName(core::Kind::bakery), game::jobName(core::Job::baker)})),
            nullptr);
  EXPECT_EQ(l.h.text(i18n::fmt("people.tab_all", {"7"})), nullptr);  // no tabs in hire mode
  std::vector<int> order;
  for (int i : game::listedVillagers(g, 0, g.building(bakeryId))) order.push_back(g.villagers[i].id);
  EXPECT_EQ(l.h.app().villagerOrder, order);
  EXPECT_EQ(l.h.app().villagerOrder.size(), 6u);
}

TEST(VillagerList, HireModeFallsBackWhenItsBuildingIsGoneOrStaffed) {
  List l;
  core::Game& g = l.h.game();
  const int bakery = core::addBuilding(g, core::Kind::bakery, 4, 4)->id;
  l.add(core::Job::none);
  l.h.app().hireFor = bakery;
  l.add(core::Job::baker, false, bakery);  // staffed meanwhile
  l.draw();
  EXPECT_EQ(l.h.app().hireFor, 0);
  EXPECT_NE(l.h.text(i18n::fmt("people.tab_all", {"2"})), nullptr);

  l.h.app().hireFor = 999;  // removed
  l.draw();
  EXPECT_EQ(l.h.app().hireFor, 0);

  // Hire mode with nobody grown up: the header only, no cards, no empty text, the kept order emptied.
  List k;
  const int mill = core::addBuilding(k.h.game(), core::Kind::windmill, 4, 4)->id;
  k.add(core::Job::none, true);
  k.h.app().villagerOrder = {42};
  k.h.app().hireFor = mill;
  k.draw();
  EXPECT_EQ(k.h.app().hireFor, mill);
  EXPECT_TRUE(k.h.app().villagerOrder.empty());
  EXPECT_EQ(k.h.text(tr("people.none_nojob")), nullptr);
  EXPECT_TRUE(k.h.ops(render::DrawOp::Icon).empty());
}

TEST(VillagerList, EmptyTabsAndTheHeader) {
  List l;
  core::Game& g = l.h.game();
  for (int tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    l.h.app().villagersTab = tab;
    l.h.app().villagerOrder = {7};
    l.draw();
    const char* empty = tab == 1 ? "people.none_idle" : "people.none_nojob";
    EXPECT_EQ(l.h.text(tr(empty)) != nullptr, tab != 3);
    EXPECT_EQ(l.h.app().villagerOrder, std::vector<int>{7});  // an empty list leaves the order alone
  }
  l.h.app().villagersTab = 0;
  // As many villagers as beds: build houses; fewer: the newcomer's time.
  ASSERT_EQ(g.beds(), 0);
  l.draw();
  const std::string summary = i18n::fmt("people.summary", {"0", "0"}) + "   ·   ";
  EXPECT_NE(l.h.text(summary + tr("people.need_house")), nullptr);
  core::addBuilding(g, core::Kind::cottage, 20, 20);
  g.nextArrival = l.h.app().now() + 75.5;
  l.draw();
  EXPECT_NE(l.h.text(i18n::fmt("people.summary", {"0", l.h.app().num(g.beds())}) + "   ·   " +
                     i18n::fmt("people.next", {"1:16"})),
            nullptr);
  EXPECT_NE(l.h.text(i18n::fmt("field.capacity", {"0", "0"})), nullptr);
}

TEST(VillagerList, CardPartsLevelsAndPoints) {
  List l;
  core::Game& g = l.h.game();
  auto make = [&](const char* name, int level, std::array<std::uint8_t, 3> skills) {
    core::Villager& v = l.add(core::Job::baker);
    v.name = name;
    v.level = level;
    v.skills = skills;
    return v.id;
  };
  make("Fresh", 1, {0, 0, 0});
  const int skilled = make("Skilled", 5, {1, 0, 0});  // points to spend: a pill
  const int spent = make("Spent", 4, {2, 1, 0});      // every point spent: the speed bonus instead
  make("Top", 200000, {0, 0, 0});                     // beyond the experience table: a full bar
  l.draw();
  EXPECT_NE(l.h.text("+" + std::to_string(core::villagerPointsFree(*g.villager(skilled)))), nullptr);
  EXPECT_EQ(core::villagerPointsFree(*g.villager(skilled)), 3);
  ASSERT_EQ(core::villagerPointsFree(*g.villager(spent)), 0);
  EXPECT_NE(l.h.text(i18n::fmt("people.bonus", {std::to_string(std::lround((core::villagerWorkFactor(4) - 1) * 100))}),
                     render::rgba(0x5FA544)),
            nullptr);
  // Experience bars: fresh villagers get the 8-wide stub, the one past the table a full 90.
  int stubs = 0, full = 0;
  for (const render::DrawOp* op : l.h.ops(render::DrawOp::Box))
    if (op->colour == render::rgba(0x5FA544) && op->h == 8) (op->w == 8 ? stubs : op->w == 90 ? full : stubs) += 1;
  EXPECT_EQ(stubs, 3);
  EXPECT_EQ(full, 1);
}

TEST(VillagerList, TabsCardsEyeAndLocate) {
  List l;
  core::Game& g = l.h.game();
  core::addBuilding(g, core::Kind::cottage, 20, 20);  // a home to look at while it is indoors (at night)
  const int first = l.add(core::Job::baker).id;
  l.add(core::Job::none);
  l.h.app().panelScroll = 30;
  l.draw();
  // The second tab.
  const float lh0 = l.h.app().ui.lineHeight(0);
  const float tw = std::min((kW - 36) / 4, 280.0f), tabY = kY + 2 * lh0 + 14 + 20;
  EXPECT_EQ(l.h.tap(kX + 2 * (tw + 12) + tw / 2, tabY), harness::Tap::Ran);
  EXPECT_EQ(l.h.app().villagersTab, 2);
  EXPECT_EQ(l.h.app().panelScroll, 0);
  l.h.app().villagersTab = 0;

  // A card opens the page, remembering the list's scroll for the way back.
  l.draw();
  l.h.app().panelScroll = 0;
  const float m = l.cardTop(0) + 38;
  EXPECT_EQ(l.h.tap(kX + 120, m), harness::Tap::Ran);
  EXPECT_EQ(l.h.app().panel, 19);
  EXPECT_EQ(l.h.app().personVillager, first);
  EXPECT_TRUE(l.h.app().backLink);
  EXPECT_EQ(l.h.app().wearSlot, -1);
  l.h.app().panelScroll = 55;  // the page's own scroll
  l.h.app().closeTapped();     // the shell's one way back
  EXPECT_EQ(l.h.app().panel, 7);
  EXPECT_EQ(l.h.app().panelScroll, 0);  // the list's, as it was
  EXPECT_FALSE(l.h.app().backLink);

  // Locate closes the panel and follows the villager.
  l.h.app().panel = 7;
  l.draw();
  EXPECT_EQ(l.h.tap(kX + 74, m), harness::Tap::Ran);
  EXPECT_EQ(l.h.app().panel, 0);
  EXPECT_EQ(l.h.app().followVillager, first);
  // The card's free middle swallows a tap rather than reaching the island.
  l.h.app().panel = 7;
  l.draw();
  EXPECT_EQ(l.h.tap(kX + kW * 0.5f + 20, m - 30), harness::Tap::Blocked);
  ASSERT_NE(g.villager(first), nullptr);
}

}  // namespace
