// The events log through the harness: the three tabs' filters, newest
// first, their empty texts and the important count; the age of a row; meal
// rows and their detail lines, folding; rows that look at a place; the hunter
// chosen for an animal and sending it (the toast names that animal); and the
// rows in view staying put when new events arrive while scrolled.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/events.h"
#include "core/model/state.h"
#include "game/panels/people/log.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/panels/people/village.h"

namespace {

using namespace peopletest;

struct Log : Village {
  Log() : Village(24, 10) {}
  void add(const std::string& key, const std::string& args, double age = 0) {
    core::Game& g = h.game();
    g.events.push_back({h.app().now() - age, key, args});
    ++g.eventCount;
  }
  void draw(float width = kW) {
    h.draw([width](game::App& app) { app.drawLog(kX, kY, width, kH); });
  }
  // The middle of the first line of row n when all rows are one line high.
  float rowMiddle(int n) {
    const float lh0 = h.app().ui.lineHeight(0);
    return kY + 52 + float(n) * (lh0 + 18) + (lh0 + 14) / 2;
  }
};

std::string meal(std::initializer_list<std::string> records) {
  std::string field = "P:";
  bool first = true;
  for (const std::string& record : records) {
    if (!first) field += core::kMealRecordSeparator;
    field += record;
    first = false;
  }
  return core::joinArgs({"3", "", field});
}

std::string record(const std::string& name, const std::string& kind, const std::string& item) {
  return name + core::kMealPartSeparator + kind + core::kMealPartSeparator + item;
}

TEST(EventLog, TabsFilterNewestFirstWithEmptyTexts) {
  Log l;
  const char* const kEmpty[] = {"log.empty", "log.empty_important", "log.empty_takes"};
  for (int tab = 0; tab < 3; ++tab) {
    l.h.app().logTab = tab;
    l.draw();
    EXPECT_NE(l.h.text(tr(kEmpty[tab])), nullptr) << tab;
    EXPECT_NE(l.h.text(tr("log.tab_important")), nullptr);  // no count without an important event
  }
  l.add("ev.level", core::joinArgs({"Ann", "2"}), 30);
  l.add("needs.strike", "", 20);
  l.add("ev.sold", core::joinArgs({"L:wheat=3", "12"}), 10);
  l.add("ev.storage_full", "", 5);
  core::Game& g = l.h.game();
  EXPECT_EQ(game::logRows(g, 0), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(game::logRows(g, 1), (std::vector<int>{3, 1}));
  EXPECT_EQ(game::logRows(g, 2), (std::vector<int>{2}));
  l.h.app().logTab = 2;
  l.draw();
  EXPECT_NE(l.h.text(i18n::fmt("log.tab_important_n", {"2"})), nullptr);  // counted from the whole list
  EXPECT_NE(l.h.text(l.h.app().eventText("ev.sold", g.events[2].args)), nullptr);
  EXPECT_EQ(l.h.text(l.h.app().eventText("ev.level", g.events[0].args)), nullptr);
  l.h.app().logTab = 1;
  l.draw();
  EXPECT_NE(l.h.text(l.h.app().eventText("ev.storage_full", ""), render::rgba(0xD2533F)), nullptr);
  // A tab tap: the tab, the top, the seen count unset.
  l.h.app().panelScroll = 5;
  const float tw = (kW - 16) / 3;
  EXPECT_EQ(l.h.tap(kX + tw / 2, kY + 20), harness::Tap::Ran);
  EXPECT_EQ(l.h.app().logTab, 0);
  EXPECT_EQ(l.h.app().panelScroll, 0);
  EXPECT_EQ(l.h.app().logSeen, -1);
  // A row without details or place swallows the tap.
  l.draw();
  EXPECT_EQ(l.h.tap(kX + 300, l.rowMiddle(0)), harness::Tap::Blocked);
}

TEST(EventLog, AgeOfARow) {
  Log l;
  EXPECT_EQ(game::logAge(59), tr("log.now"));
  EXPECT_EQ(game::logAge(60), i18n::fmt("log.ago", {"1:00"}));
  EXPECT_EQ(game::logAge(3725), i18n::fmt("log.ago", {"1:02:05"}));
}

TEST(EventLog, MealRowsUnfoldAndFold) {
  Log l;
  const std::string args = meal({record("Ann", "cottage", "bread"), record("Bo", "", "fish"),
                                 record("Cy", "cottage", ""), "broken" + std::string(1, core::kMealPartSeparator)});
  EXPECT_EQ(game::mealLines("ev.meal_who", args),
            (std::vector<std::string>{"Ann  ·  " + game::kindName(core::Kind::cottage) + ": " +
                                          game::itemName(core::Item::bread),
                                      "Bo: " + game::itemName(core::Item::fish),
                                      "Cy  ·  " + game::kindName(core::Kind::cottage) + ": " + tr("ev.meal_none")}));
  EXPECT_TRUE(game::mealLines("ev.meal", args).empty());
  EXPECT_TRUE(game::mealLines("ev.meal_who", core::joinArgs({"3", "bread"})).empty());

  // Drawn open at first, in columns; a tap folds it, another opens it again.
  l.add("ev.meal_who", core::joinArgs({"3", "", core::eventPos(5, 5), "P:" + record("Ann", "cottage", "bread")}));
  const core::Game::Event& event = l.h.game().events.back();
  l.draw();
  EXPECT_NE(l.h.text("Ann  ·  " + game::kindName(core::Kind::cottage) + ": " + game::itemName(core::Item::bread)),
            nullptr);
  EXPECT_TRUE(l.h.ops(render::DrawOp::Tri).size() == 1);  // the fold mark, no pin
  l.h.journal();
  EXPECT_EQ(l.h.tap(kX + 300, l.rowMiddle(0)), harness::Tap::Ran);
  EXPECT_EQ(l.h.app().logFolded.count(game::mealRowKey(event)), 1u);
  EXPECT_EQ(l.h.journal(), std::vector<std::string>{"tap meal details close"});
  l.draw();
  EXPECT_EQ(l.h.text("Ann  ·  " + game::kindName(core::Kind::cottage) + ": " + game::itemName(core::Item::bread)),
            nullptr);
  l.h.tap(kX + 300, l.rowMiddle(0));
  EXPECT_TRUE(l.h.app().logFolded.empty());
  EXPECT_EQ(l.h.journal(), std::vector<std::string>{"tap meal details open"});
  char time[64];
  std::snprintf(time, sizeof time, "%f", event.time);
  EXPECT_EQ(game::mealRowKey(event), std::string(time) + "ev.meal_who");
}

TEST(EventLog, PlacesAndTheHunterSent) {
  Log l;
  core::Game& g = l.h.game();
  // The last matching field counts; a broken "@" field is ignored.
  const game::RowTarget target = game::rowTarget(core::joinArgs({"@1,2", "W:4", "@x,y", "@30.5,12", "W:9"}));
  EXPECT_TRUE(target.place);
  EXPECT_FLOAT_EQ(target.x, 30.5f);
  EXPECT_FLOAT_EQ(target.z, 12);
  EXPECT_EQ(target.wild, 9);
  EXPECT_FALSE(game::rowTarget(core::joinArgs({"@nope", "Ann"})).place);

  // Hunters: the nearest by where its walk ends, 50 away without a job; children, the sick and those at sea never.
  core::Wild deer;
  deer.id = g.nextWildId++;
  deer.kind = core::WildKind::Deer;
  deer.x = 20;
  deer.z = 20;
  g.wilds.push_back(deer);
  EXPECT_EQ(game::huntFor(g, deer), 0);
  const int idle = core::addVillager(g, core::Job::hunter)->id;
  EXPECT_EQ(game::huntFor(g, deer), idle);
  const int walking = core::addVillager(g, core::Job::hunter)->id;
  core::Gather walk;
  walk.villagerId = walking;
  walk.legToX = 25;
  walk.legToZ = 20;
  g.gathers.push_back(walk);
  EXPECT_EQ(game::huntFor(g, deer), walking);
  core::Villager* young = core::addVillager(g, core::Job::hunter);
  young->child = 1;
  const int youngId = young->id;
  core::Villager* sick = core::addVillager(g, core::Job::hunter);
  sick->sickUntil = l.h.app().now() + 100;
  const int sickId = sick->id;
  for (int id : {youngId, sickId}) {
    core::Gather close;
    close.villagerId = id;
    close.legToX = 20;
    close.legToZ = 20;
    g.gathers.push_back(close);
  }
  EXPECT_EQ(game::huntFor(g, deer), walking);
  g.gathers.erase(g.gathers.begin());  // the walker home again: a tie at 50, the earlier one wins
  EXPECT_EQ(game::huntFor(g, deer), idle);

  // A row of the deer: the pin and the button; a tap on the row looks at its place.
  l.add("ev.level", core::joinArgs({"Ann", core::eventPos(20, 20), core::wildField(deer.id)}));
  l.h.app().camera.zoomGoal = 12;
  l.draw();
  EXPECT_NE(l.h.labelled(tr("log.send_hunter")), nullptr);
  l.h.journal();
  EXPECT_EQ(l.h.tap(kX + 300, l.rowMiddle(0)), harness::Tap::Ran);
  EXPECT_EQ(l.h.journal(), std::vector<std::string>{"tap log entry: show place 20,20"});
  EXPECT_EQ(l.h.app().panel, 0);
  EXPECT_FLOAT_EQ(l.h.app().camera.tx, 20);
  EXPECT_FLOAT_EQ(l.h.app().camera.zoomGoal, 7);

  // Send the hunter: the toast names the deer, not a wolf.
  l.h.app().panel = 24;
  l.draw();
  l.h.journal();
  EXPECT_EQ(l.h.tapLabel(tr("log.send_hunter")), harness::Tap::Ran);
  const std::vector<std::string> lines = l.h.journal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "tap \"send hunter\" vil#" + std::to_string(idle) + " wild#" + std::to_string(deer.id));
  ASSERT_NE(core::gatherOf(g, idle), nullptr);
  EXPECT_TRUE(core::gatherOf(g, idle)->hunt);
  ASSERT_FALSE(l.h.toasts().empty());
  const std::string name = g.villager(idle)->name;
  EXPECT_EQ(l.h.toasts().back(), name + "  ·  " + i18n::fmt("people.hunting", {tr("wild.deer")}));
  EXPECT_EQ(l.h.app().panel, 0);

  // The animal gone between the frame and the tap: refused, the panel stays.
  g.gathers.clear();
  l.h.app().panel = 24;
  l.draw();
  g.wilds.clear();
  l.h.tapLabel(tr("log.send_hunter"));
  EXPECT_EQ(l.h.toasts().back(), tr("msg.invalid"));
  EXPECT_EQ(l.h.app().panel, 24);
  // With every hunter away at sea or sick the button is gone while the pin stays.
  g.wilds.push_back(deer);
  for (core::Villager& v : g.villagers) v.sickUntil = l.h.app().now() + 100;
  l.draw();
  EXPECT_EQ(l.h.labelled(tr("log.send_hunter")), nullptr);
  EXPECT_EQ(l.h.tap(kX + 300, l.rowMiddle(0)), harness::Tap::Ran);
}

TEST(EventLog, RowsInViewStayWhenNewOnesArrive) {
  Log l;
  for (int i = 0; i < 40; ++i) l.add("ev.level", core::joinArgs({"Ann", std::to_string(i)}), 100 - i);
  l.draw();
  l.h.app().panelScroll = 200;
  l.draw();
  const float before = l.h.app().panelScroll;
  const std::string topText = l.h.app().eventText("ev.level", core::joinArgs({"Ann", "33"}));
  ASSERT_NE(l.h.text(topText), nullptr);
  const float y0 = l.h.text(topText)->y;
  l.add("ev.level", core::joinArgs({"Bo", "1"}));
  l.add("ev.sold", core::joinArgs({"L:wheat=3", "12"}));
  l.draw();
  EXPECT_FLOAT_EQ(l.h.app().panelScroll, before + 2 * (l.h.app().ui.lineHeight(0) + 18));
  EXPECT_FLOAT_EQ(l.h.text(topText)->y, y0);
  // On another tab only its own new rows count; at the top new rows just appear.
  l.h.app().panelScroll = 0;
  l.draw();
  l.add("ev.level", core::joinArgs({"Cy", "1"}));
  l.draw();
  EXPECT_EQ(l.h.app().panelScroll, 0);
  // A narrow log still lays meal details in one column.
  l.add("ev.meal_who", meal({record("Ann", "cottage", "bread"), record("Bo", "", "fish")}));
  l.draw(420);
  const render::DrawOp* ann = l.h.text("Ann  ·  " + game::kindName(core::Kind::cottage) + ": " + game::itemName(core::Item::bread));
  const render::DrawOp* bo = l.h.text("Bo: " + game::itemName(core::Item::fish));
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(bo, nullptr);
  EXPECT_FLOAT_EQ(ann->x, bo->x);
  EXPECT_GT(bo->y, ann->y);
}

}  // namespace
