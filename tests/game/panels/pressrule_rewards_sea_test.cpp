// What a click acts on in the rewards, the wheel, the sea panels, the swap
// shop and the build menu, through the App's own input dispatch with the
// platform's click count. Each row is clicked four ways: as a double click
// whose clicks fall into two frames, as one whose clicks fall into one slow
// frame, as two clicks of their own 0.9 s apart, and as two clicks of their
// own read in one frame (the second one met by the frame the first one's
// change drew). Steppers, arrows and tabs act at every click; a switch, a
// card, a Swap, an Exchange once under a double click; a click moved onto the
// next chest, cell, chip or card is a press of its own. A second table holds
// a press down while a frame shows something else under it: a count in a
// label lets it act, a state or a quote that changed does not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/seachart.h"
#include "core/model/state.h"
#include "core/rewards/daily.h"
#include "core/sea/isles.h"
#include "core/trade/swapshop.h"
#include "game/panels/sea/sea.h"
#include "i18n/i18n.h"
#include "store/store.h"
#include "tests/game/harness/clickways.h"
#include "tests/game/harness/panel_harness.h"

namespace {

using game::App;

constexpr float kX = 170, kY = 130, kW = 940, kH = 500;
constexpr double kNow = 1.7e9 + 5000;  // no festival, no storm, the clock standing
constexpr int kHoney = int(core::Item::honey), kPlank = int(core::Item::plank);

std::string tr(const char* key) { return i18n::tr(key); }

using clickways::Aim;
using clickways::label;
using clickways::middle;
using clickways::Point;
using clickways::Way;

// The nth (0 the first drawn) of the hits that act and have this size.
Aim sized(float w, float h, int nth) {
  return [w, h, nth](harness::Panel& panel) {
    int left = nth;
    for (const App::Hit& hit : panel.app().lastHits)
      if (hit.handler && hit.w == w && hit.h == h && left-- == 0) return middle(&hit);
    return Point{};
  };
}

// Tab i of a row of n at the panel's top, `gap` apart.
Aim tab(int i, int n, float gap) {
  return [i, n, gap](harness::Panel&) {
    const float w = (kW - gap * float(n - 1)) / float(n);
    return Point{kX + float(i) * (w + gap) + w / 2, kY + 10};
  };
}

// The chip of an island among the destinations, where its name is drawn.
Aim chip(int isle) {
  return [isle](harness::Panel& h) {
    const render::DrawOp* name = h.text(h.app().isleTitle(isle));
    return name ? Point{name->x, name->y + 4} : Point{};
  };
}

// ---- Set-ups ----

void rewards(harness::Panel& h, int tab) {
  h.app().clockOrigin = kNow;
  h.app().panel = 17;
  h.app().rewardsTab = tab;
  core::Game& g = h.game();
  g.level = g.chestSeen = 20;
  for (auto& goal : g.goals) goal.type = -1;
  for (auto& task : g.tasks) task.type = -1;
}

// The wheel with three spins and today's free one used, auto spin as given.
void wheel(harness::Panel& h, bool autoSpin) {
  h.app().clockOrigin = 1.7e9;
  h.app().panel = 18;
  core::Game& g = h.game();
  g.level = g.chestSeen = 5;
  g.wheelDay = core::dayNumber(h.app().now());
  g.wheelSpins = 3;
  h.app().wheelAuto = autoSpin;
}
// The auto spin box, where the wheel's right column draws it.
Point autoBox(harness::Panel&) { return {kX + 0.7f * kW + 10, kY + 0.52f * kH + 44 + 15}; }

// A ship of this kind docked here, its trip panel open.
int trip(harness::Panel& h, core::VesselType type) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 30;
  g.lastTick = kNow;
  h.app().clockOrigin = kNow;
  core::ensureChart(g);
  core::Vessel v;
  v.id = g.nextVesselId++;
  v.type = type;
  v.home = g.isleId;
  v.stormPeriod = -1;
  g.vessels.push_back(v);
  g.inventory.fill(0);
  h.app().panel = type == core::VesselType::CargoShip ? 21 : 22;
  h.app().loadVessel = v.id;
  h.app().loadDest = -1;
  return v.id;
}
// Islands 1 and 2 of the chart, settled (they are destinations) or discovered.
void isles(harness::Panel& h, core::IsleStatus status) {
  core::Game& g = h.game();
  g.isles.resize(3);
  for (int id = 1; id <= 2; ++id) {
    core::Isle& island = g.isles[std::size_t(id)];
    island.id = id;
    island.x = 3 + 2 * id;  // two cells apart: the cell between them picks the later one
    island.y = 5;
    island.seed = 1000u + unsigned(id);
    island.status = status;
  }
}
void passengers(harness::Panel& h) {
  trip(h, core::VesselType::PassengerShip);
  for (int i = 0; i < 4; ++i) core::addVillager(h.game(), core::Job::none);
}
void cargo(harness::Panel& h) {
  trip(h, core::VesselType::CargoShip);
  h.game().inventory[std::size_t(kPlank)] = 50;
}

// The swap shop with 500 honey to give for bread, 25 at a time: two swaps
// give 1,300 of volume, short of the second level at 2,000, so the share and
// the quote stay as they were.
void swapShop(harness::Panel& h) {
  core::Game& g = h.game();
  g.chestSeen = 1000;
  g.warehouseLevel = 3;
  h.app().clockOrigin = kNow;
  h.app().panel = 2;
  h.app().selectedBuilding = core::addBuilding(g, core::Kind::swapshop, 10, 10)->id;
  g.inventory[std::size_t(kHoney)] = 500;
  g.inventory[std::size_t(core::Item::wheat)] = 10;
  h.app().swapGive = kHoney;
  h.app().swapWant = int(core::Item::bread);
  h.app().swapAmount = 25;
  h.app().swapPage = 0;
}

void drawRewards(App& a) { a.drawRewards(kX, kY, kW, kH); }
void drawWheel(App& a) { a.drawWheel(kX, kY, kW, kH); }
void drawSea(App& a) { a.drawSea(kX, kY, kW, kH); }
void drawBoard(App& a) { a.drawBoard(kX, kY, kW, kH); }
void drawLoad(App& a) { a.drawLoad(kX, kY, kW, kH); }
void drawShop(App& a) { a.drawBuilding(kX, kY, kW, kH); }
void drawBuild(App& a) { a.drawBuild(kX, kY, kW, kH); }
void drawCrew(App& a) { a.drawCrew(kX, kY, kW, kH); }

// ---- Four ways to click twice ----

constexpr std::array<Way, 4> kWays = {clickways::kTwoFrames, clickways::kOneFrame, clickways::kApart,
                                       clickways::kOwnInOneFrame};

struct Case {
  const char* what;
  std::function<void(harness::Panel&)> setUp;
  void (*draw)(App&);
  Aim first;
  std::function<int(harness::Panel&)> measure;
  std::array<int, 4> change;   // what the measure changed by, in the order of kWays
  std::array<int, 4> ignored;  // "tap ... ignored" lines of the journal, in that order
  Aim second = nullptr;        // where the second click lands, when not where the first did
};

int opened(const core::Game& g) { return g.chestOpened[0] + g.chestOpened[1] + g.chestOpened[2]; }

std::vector<Case> cases() {
  std::vector<Case> all;
  // Once under a double click; a second click of its own meets what the first drew.
  all.push_back({"Wheel: auto spin ticked, the box turns it off", [](harness::Panel& h) { wheel(h, true); }, drawWheel,
                 autoBox, [](harness::Panel& h) { return int(h.app().wheelAuto); }, {-1, -1, 0, -1}, {1, 1, 0, 1}});
  all.push_back({"Wheel: auto spin ticked, a double click on the box takes no spin",
                 [](harness::Panel& h) { wheel(h, true); }, drawWheel, autoBox,
                 [](harness::Panel& h) { return -h.game().wheelSpins; }, {0, 0, 1, 0}, {1, 1, 0, 1}});
  all.push_back({"Wheel: auto spin off, the box turns it on and spins once",
                 [](harness::Panel& h) { wheel(h, false); }, drawWheel, autoBox,
                 [](harness::Panel& h) { return int(h.app().wheelAuto) * 10 - h.game().wheelSpins; },
                 {11, 11, 1, 11}, {1, 1, 0, 1}});
  all.push_back({"Boarding: a passenger card is chosen once", passengers, drawBoard, sized(466, 56, 1),
                 [](harness::Panel& h) { return int(h.app().loadPassengers.size()); }, {1, 1, 0, 1}, {1, 1, 0, 1}});
  all.push_back({"Swap shop: Swap gives 25 of 500 honey once", swapShop, drawShop, label(tr("swap.do")),
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(kHoney)]; }, {25, 25, 50, 50},
                 {1, 1, 0, 0}});
  all.push_back({"Album: Exchange with the cards of two full sets trades one set in",
                 [](harness::Panel& h) {
                   rewards(h, 3);
                   h.game().album = {2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                 },
                 drawRewards, label(tr("rew.exchange")), [](harness::Panel& h) { return 2 - h.game().album[0]; },
                 {1, 1, 2, 2}, {1, 1, 0, 0}});
  all.push_back({"Crew: Remove takes the fisher off once",
                 [](harness::Panel& h) {
                   const int boat = trip(h, core::VesselType::Rowboat);
                   h.game().vessels.back().crew = core::addVillager(h.game(), core::Job::fisher)->id;
                   h.app().panel = 26;
                   h.app().crewVessel = boat;
                 },
                 drawCrew, label(tr("crew.remove")),
                 [](harness::Panel& h) { return int(h.game().vessels.back().crew == 0); }, {1, 1, 1, 1},
                 {1, 1, 0, 1}});
  // Two rowing boats in port: a second Settle of its own sends the other
  // boat, a double click sends one.
  all.push_back({"Sea chart: Settle sends one crew of settlers",
                 [](harness::Panel& h) {
                   trip(h, core::VesselType::Rowboat);
                   trip(h, core::VesselType::Rowboat);
                   isles(h, core::IsleStatus::Discovered);
                   core::Game& g = h.game();
                   for (int i = 0; i < 8; ++i) core::addVillager(g, core::Job::none);
                   g.coins = 2 * core::kSettleCoins;
                   g.inventory[std::size_t(kPlank)] = 2 * core::kSettlePlanks;
                   g.inventory[std::size_t(core::Item::brick)] = 2 * core::kSettleBricks;
                   h.app().panel = 20;
                   h.app().seaTab = 1;
                   h.app().chartIsle = 1;
                 },
                 drawSea, label(tr("sea.settle")),
                 [](harness::Panel& h) {
                   int away = 0;
                   for (const core::Vessel& v : h.game().vessels) away += v.state != core::VesselState::Docked;
                   return away;
                 },
                 {1, 1, 2, 2}, {1, 1, 0, 0}});

  // At every click.
  all.push_back({"Rewards: a double click on the third tab stays on it", [](harness::Panel& h) { rewards(h, 0); },
                 drawRewards, tab(2, 4, 8), [](harness::Panel& h) { return h.app().rewardsTab; }, {2, 2, 2, 2},
                 {0, 0, 0, 0}});
  all.push_back({"Rewards: the second tab, then the third with a count of 2", [](harness::Panel& h) { rewards(h, 0); },
                 drawRewards, tab(1, 4, 8), [](harness::Panel& h) { return h.app().rewardsTab; }, {2, 2, 2, 2},
                 {0, 0, 0, 0}, tab(2, 4, 8)});
  all.push_back({"Sea: a double click on the chart's tab stays on it",
                 [](harness::Panel& h) {
                   trip(h, core::VesselType::Rowboat);
                   h.app().panel = 20;
                 },
                 drawSea,
                 tab(1, 2, 8), [](harness::Panel& h) { return h.app().seaTab; }, {1, 1, 1, 1}, {0, 0, 0, 0}});
  all.push_back({"Sea: the fleet's tab, then the chart's with a count of 2",
                 [](harness::Panel& h) {
                   trip(h, core::VesselType::Rowboat);
                   h.app().panel = 20;
                   h.app().seaTab = 1;
                 },
                 drawSea, tab(0, 2, 8), [](harness::Panel& h) { return h.app().seaTab; }, {0, 0, 0, 0}, {0, 0, 0, 0},
                 tab(1, 2, 8)});
  all.push_back({"Build menu: a double click on the fourth tab stays on it",
                 [](harness::Panel& h) { h.app().panel = 1; }, drawBuild, tab(3, 7, 8),
                 [](harness::Panel& h) { return h.app().buildTab; }, {3, 3, 3, 3}, {0, 0, 0, 0}});
  all.push_back({"Build menu: the third tab, then the fourth with a count of 2",
                 [](harness::Panel& h) { h.app().panel = 1; }, drawBuild, tab(2, 7, 8),
                 [](harness::Panel& h) { return h.app().buildTab; }, {3, 3, 3, 3}, {0, 0, 0, 0}, tab(3, 7, 8)});
  all.push_back({"Swap shop: the forward arrow turns two pages", swapShop, drawShop,
                 [](harness::Panel& h) {  // the second of the two buttons without a label
                   int left = 1;
                   for (const App::Hit& hit : h.app().lastHits)
                     if (hit.tap >= 0 && h.app().tapLabel(hit).empty() && left-- == 0) return middle(&hit);
                   return Point{};
                 },
                 [](harness::Panel& h) { return h.app().swapPage; }, {2, 2, 2, 2}, {0, 0, 0, 0}});
  all.push_back({"Swap shop: a double click on 5\xC3\x97 keeps 5", swapShop, drawShop, label("5\xC3\x97"),
                 [](harness::Panel& h) { return h.app().swapAmount; }, {-20, -20, -20, -20}, {0, 0, 0, 0}});
  all.push_back({"Swap shop: 1\xC3\x97, then 5\xC3\x97 with a count of 2", swapShop, drawShop, label("1\xC3\x97"),
                 [](harness::Panel& h) { return h.app().swapAmount; }, {-20, -20, -20, -20}, {0, 0, 0, 0},
                 label("5\xC3\x97")});
  all.push_back({"Cargo: \"+\" loads five at each click", cargo, drawLoad, label("+"),
                 [](harness::Panel& h) { return h.app().loadGoods[kPlank]; }, {10, 10, 10, 10}, {0, 0, 0, 0}});
  all.push_back({"Cargo: \"\u2013\" unloads five at each click",
                 [](harness::Panel& h) {
                   cargo(h);
                   h.app().loadGoods = {{kPlank, 20}};
                 },
                 drawLoad, label("\u2013"), [](harness::Panel& h) { return h.app().loadGoods[kPlank]; },
                 {-10, -10, -10, -10}, {0, 0, 0, 0}});

  // A click moved onto the next one of a row drawn by one loop is a press of its own.
  all.push_back({"Today: chest 1, then chest 2 with a count of 2",
                 [](harness::Panel& h) {
                   rewards(h, 0);
                   h.game().taskPoints = 80;
                 },
                 drawRewards, sized(40, 40, 0), [](harness::Panel& h) { return opened(h.game()); }, {2, 2, 2, 2},
                 {0, 0, 0, 0}, sized(40, 40, 1)});
  all.push_back({"Album: set 1's Exchange, then set 2's with a count of 2",
                 [](harness::Panel& h) {
                   rewards(h, 3);
                   h.game().album = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
                 },
                 drawRewards, label(tr("rew.exchange"), 0),
                 [](harness::Panel& h) { return 2 - h.game().album[0] - h.game().album[5]; }, {2, 2, 2, 2},
                 {0, 0, 0, 0}, label(tr("rew.exchange"), 1)});
  all.push_back({"Boarding: one passenger card, then the next with a count of 2", passengers, drawBoard,
                 sized(466, 56, 0), [](harness::Panel& h) { return int(h.app().loadPassengers.size()); },
                 {2, 2, 2, 2}, {0, 0, 0, 0}, sized(466, 56, 1)});
  all.push_back({"Cargo: island 1's chip, then island 2's with a count of 2",
                 [](harness::Panel& h) {
                   cargo(h);
                   isles(h, core::IsleStatus::Settled);
                   h.app().loadDest = 1;
                 },
                 drawLoad, chip(1), [](harness::Panel& h) { return h.app().loadDest; }, {1, 1, 1, 1}, {0, 0, 0, 0},
                 chip(2)});
  all.push_back({"Sea chart: island 1's cell, then the next cell (island 2's) with a count of 2",
                 [](harness::Panel& h) {
                   trip(h, core::VesselType::Rowboat);
                   isles(h, core::IsleStatus::Discovered);
                   h.app().panel = 20;
                   h.app().seaTab = 1;
                   h.app().chartIsle = -1;
                 },
                 drawSea,
                 [](harness::Panel&) {
                   const float c = game::chartCell(kW, kH - 52, 1), x0 = kX + (kW - 30 * c) / 2;
                   return Point{x0 + 5.5f * c, kY + 52 + 5.5f * c};
                 },
                 [](harness::Panel& h) { return h.app().chartIsle; }, {3, 3, 3, 3}, {0, 0, 0, 0},
                 [](harness::Panel&) {
                   const float c = game::chartCell(kW, kH - 52, 1), x0 = kX + (kW - 30 * c) / 2;
                   return Point{x0 + 6.5f * c, kY + 52 + 5.5f * c};
                 }});
  all.push_back({"Swap shop: the wheat cell, then the honey cell with a count of 2",
                 [](harness::Panel& h) {
                   swapShop(h);
                   h.app().swapGive = -1;
                 },
                 // Each cell lies over its good's tip area: the cells are the second and the fourth.
                 drawShop, sized(70, 70, 1), [](harness::Panel& h) { return int(h.app().swapGive == kHoney); },
                 {1, 1, 1, 1}, {0, 0, 0, 0}, sized(70, 70, 3)});
  return all;
}

TEST(PressRule, EachControlActsOnceOrAtEveryClickAsItShould) {
  for (const Case& c : cases()) {
    for (std::size_t w = 0; w < kWays.size(); ++w) {
      const Way way = kWays[w];
      SCOPED_TRACE(std::string(c.what) + ", " + clickways::wayName(way));
      harness::Panel h;
      const Point first = clickways::setUpAndAim(h, c.setUp, c.draw, c.first);
      ASSERT_GE(first.x, 0);
      // Read before the first click: the second may land where the first
      // click's frame has since drawn something else.
      const Point second = c.second ? c.second(h) : first;
      ASSERT_GE(second.x, 0);
      const int before = c.measure(h);
      h.journal();
      h.click(first.x, first.y, 1);
      clickways::between(h, way, c.draw);
      h.click(second.x, second.y, clickways::secondCount(way));
      h.draw(c.draw);  // a click that waited for this frame is read now
      EXPECT_EQ(c.measure(h) - before, c.change[w]);
      EXPECT_EQ(clickways::ignoredLines(h), c.ignored[w]);
    }
  }
}

// ---- A press held while a frame shows something else under it ----

struct Held {
  const char* what;
  std::function<void(harness::Panel&)> setUp;
  void (*draw)(App&);
  Aim at;
  std::function<void(harness::Panel&)> meanwhile;  // what changes between the press and its release
  std::function<int(harness::Panel&)> measure;
  int change;   // what the measure changed by, the change meanwhile included
  bool acts;    // the release acts, else the journal says it was ignored
};

std::vector<Held> held() {
  std::vector<Held> all;
  all.push_back({"Today: \"Wheel (1)\" turns \"Wheel (2)\" under the press",
                 [](harness::Panel& h) {
                   rewards(h, 0);
                   h.game().wheelDay = core::dayNumber(kNow);
                   h.game().wheelSpins = 1;
                 },
                 drawRewards, label(i18n::fmt("rew.wheel", {"1"})),
                 [](harness::Panel& h) { h.game().wheelSpins = 2; },
                 [](harness::Panel& h) { return int(h.app().panel == 18); }, 1, true});
  all.push_back({"Swap shop: \"All 500\" turns \"All 480\" under the press, and takes all 480", swapShop, drawShop,
                 label(i18n::fmt("swap.all", {"500"})),
                 [](harness::Panel& h) { h.game().inventory[std::size_t(kHoney)] = 480; },
                 [](harness::Panel& h) { return h.app().swapAmount; }, 480 - 25, true});
  all.push_back({"Swap shop: the share falls to the next level's under the press of Swap", swapShop, drawShop,
                 label(tr("swap.do")), [](harness::Panel& h) { h.game().swapVolume = core::kSwapLevelFrom[1]; },
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(kHoney)]; }, 0, false});
  all.push_back({"Swap shop: nothing of the quote changes under the press of Swap", swapShop, drawShop,
                 label(tr("swap.do")), [](harness::Panel& h) { h.game().inventory[std::size_t(core::Item::wheat)] = 3; },
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(kHoney)]; }, 25, true});
  // The frame switches auto spin off for want of spins after it drew the box
  // ticked: the press turns it off as the box showed, and tries no spin.
  all.push_back({"Wheel: the spins run out under the press of the ticked box",
                 [](harness::Panel& h) { wheel(h, true); }, drawWheel, autoBox,
                 [](harness::Panel& h) { h.game().wheelSpins = 0; },
                 [](harness::Panel& h) { return int(h.app().wheelAuto) + 10 * int(h.toasts().size()); }, -1, true});
  all.push_back({"Boarding: the card turns chosen under the press", passengers, drawBoard, sized(466, 56, 0),
                 [](harness::Panel& h) { h.app().loadPassengers.insert(h.game().villagers[0].id); },
                 [](harness::Panel& h) { return int(h.app().loadPassengers.size()); }, 1, false});
  return all;
}

TEST(PressRule, APressHeldActsOnlyOnWhatItWasDrawnFor) {
  for (const Held& c : held()) {
    SCOPED_TRACE(c.what);
    harness::Panel h;
    const Point at = clickways::setUpAndAim(h, c.setUp, c.draw, c.at);
    ASSERT_GE(at.x, 0);
    const int before = c.measure(h);
    h.journal();
    h.button(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    c.meanwhile(h);
    h.advance(0.1);
    h.draw(c.draw);
    h.button(SDL_MOUSEBUTTONUP, at.x, at.y);
    h.draw(c.draw);
    EXPECT_EQ(c.measure(h) - before, c.change);
    EXPECT_EQ(clickways::ignoredLines(h), c.acts ? 0 : 1);
  }
}

}  // namespace
