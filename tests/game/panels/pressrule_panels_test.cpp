// The press rule on the workshop, storage, market, economy and festival
// panels, through the App's own input dispatch with the platform's click
// counts. Each row is clicked as a double click whose clicks fall into two
// frames (one drawn a fifth of a second after the first), as one whose clicks
// fall into one slow frame (the second waits for the frame after), and as two
// clicks of their own 0.9 s apart. It says what the measure changes by and how
// many presses the journal turns away: a switch, a share and a tip act once
// in a double click; a recipe card, an amount, a Buy of the market, a 1x and a
// tab act at every click; a press on a button whose count moved before it was
// handled ("Sell all 30" that reads 34, "Throw away all 29", "Wishes (2)")
// still acts; a press on the control beside the first one is a press of its
// own, however near (neighbours pressed 1 px inside their edges, 8 px apart:
// the storage bar's amounts and its Sell all, the storage's Upgrade and the
// panel's close, a cargo load's "-" and "+").
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/building/production.h"
#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/state.h"
#include "core/trade/festival.h"
#include "core/trade/firms.h"
#include "core/trade/trader.h"
#include "game/panels/economy/economy.h"
#include "game/panels/storage/storage.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"
#include "tests/game/harness/clickways.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/game/panels/panel_setups.h"

namespace {

using game::App;
using panelsetups::festivalHour;
using panelsetups::openClayInStorage;
using panelsetups::openWorkshop;

constexpr float kX = 170, kY = 130, kW = 940, kH = 480;

std::string tr(const char* key) { return i18n::tr(key); }

int recipeIndex(core::Kind kind, int nth) {
  return int(core::recipesFor(kind)[std::size_t(nth)] - core::allRecipes().data());
}

core::Building* selected(harness::Panel& h) { return h.game().building(h.app().selectedBuilding); }

int clay(harness::Panel& h) { return h.game().inventory[std::size_t(core::Item::clay)]; }

void openEconomy(harness::Panel& h, int tab) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 10;
  g.coins = 100000;
  h.app().panel = game::kEconomyPanel;
  h.app().economyTab = tab;
  h.app().economyStep = 0;
}

// The one firm of the shares tab, at 100 a share, with `shares` of it held
// for `invested` coins.
void oneFirm(harness::Panel& h, int shares, int invested) {
  core::Game::Firm firm;
  firm.id = 4;
  firm.seed = 81;
  firm.price = firm.refPrice = 100;
  firm.shares = shares;
  firm.invested = invested;
  h.game().firms = {firm};
}

// Every order slot empty, the next orders a minute away.
void noOrders(harness::Panel& h) {
  for (core::Order& order : h.game().orders) {
    order.lines.clear();
    order.time = h.app().now() + 60;
  }
}

// The trader docked and wanting a hundred clay, thirty in store.
void openTraderForClay(harness::Panel& h) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 5;
  core::addBuilding(g, core::Kind::harbor, 5, 5);
  core::forceTrader(h.app().now());
  g.traderVisit = core::traderVisitAt(h.app().now());
  g.traderBuys = {core::TraderBuy{core::Item::clay, 100, 5}};
  g.traderSells.clear();
  g.inventory[std::size_t(core::Item::clay)] = 30;
  h.app().panel = 28;
}

using clickways::Aim;
using clickways::label;
using clickways::middle;
using clickways::Point;

// The button whose label begins so ("Sell all " of "Sell all 29"): the aim
// of a press on a count the clicks before it changed.
Aim labelFrom(std::string start) {
  return [start](harness::Panel& h) {
    for (const App::Hit& hit : h.app().lastHits)
      if (hit.tap >= 0 && h.app().tapLabel(hit).substr(0, start.size()) == start) return middle(&hit);
    return Point{};
  };
}

// The text of a format with its argument left out, up to where it stood.
std::string formatStart(const char* key) {
  const std::string text = i18n::fmt(key, {"\x01"});
  return text.substr(0, text.find('\x01'));
}

// The recipe card the trace names after this good.
const App::Hit* namedCard(harness::Panel& h, core::Item item) {
  const App& a = h.app();
  for (const App::Hit& hit : a.lastHits)
    if (hit.nameSize && std::string_view(a.lastButtonTaps.labels).substr(hit.nameAt, hit.nameSize) == core::itemKey(item))
      return &hit;
  return nullptr;
}

// The tasks of two of the selected workshop's recipes in its queue: the
// first one's counted in tens.
std::function<int(harness::Panel&)> queuedOf(core::Kind kind, int first, int second) {
  return [kind, first, second](harness::Panel& h) {
    int tens = 0, ones = 0;
    for (const core::Task& task : selected(h)->queue) {
      tens += task.recipe == recipeIndex(kind, first);
      ones += task.recipe == recipeIndex(kind, second);
    }
    return tens * 10 + ones;
  };
}

// The nth recipe card with no name (a boat's or a piece of clothing's), in drawing order.
const App::Hit* unnamedCard(harness::Panel& h, int nth) {
  for (const App::Hit& hit : h.app().lastHits)
    if (hit.handler && hit.tap < 0 && hit.nameSize == 0 && hit.h == 120 && nth-- == 0) return &hit;
  return nullptr;
}

// The nth item icon that shows a tip when tapped: a square tap area of its own.
const App::Hit* tipIcon(harness::Panel& h, int nth) {
  for (const App::Hit& hit : h.app().lastHits)
    if (hit.handler && hit.tap < 0 && hit.nameSize == 0 && hit.w == hit.h && hit.w >= 24 && nth-- == 0) return &hit;
  return nullptr;
}

// A cargo ship docked at home, its load panel open, twenty planks in store
// and five of them in the hold.
void openCargoLoad(harness::Panel& h) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 30;
  g.lastTick = 1.7e9;
  core::ensureChart(g);
  h.app().clockOrigin = 1.7e9;
  core::Vessel boat;
  boat.id = g.nextVesselId++;
  boat.type = core::VesselType::CargoShip;
  boat.home = g.isleId;
  if (const core::Isle* island = core::isle(g, boat.home)) {
    boat.fromX = boat.toX = island->x;
    boat.fromY = boat.toY = island->y;
  }
  boat.stormPeriod = -1;
  g.vessels.push_back(boat);
  g.inventory.fill(0);
  g.inventory[std::size_t(core::Item::plank)] = 20;
  h.app().panel = 21;
  h.app().loadVessel = boat.id;
  h.app().loadDest = -1;
  h.app().loadGoods = {{int(core::Item::plank), 5}};
}

// A bakery with no worker yet and a jobless villager to hire for it.
void openUnstaffedBakery(harness::Panel& h) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 30;
  g.coins = 100000;
  g.inventory.fill(500);
  core::Building* b = core::addBuilding(g, core::Kind::bakery, 10, 10);
  core::addVillager(g, core::Job::none);
  h.app().panel = 2;
  h.app().selectedBuilding = b->id;
}

// The Hire button: the one whose label names the candidate.
const App::Hit* hireButton(harness::Panel& h) {
  const int id = h.app().selectedBuilding, candidate = core::hireCandidate(h.game(), id);
  const core::Villager* v = h.game().villager(candidate);
  if (!v) return nullptr;
  for (const App::Hit& hit : h.app().lastHits)
    if (hit.tap >= 0 && h.app().tapLabel(hit).find(v->name) != std::string_view::npos) return &hit;
  return nullptr;
}

int played(harness::Panel& h, sound::Sfx effect) {
  int n = 0;
  for (int each : h.sounds) n += each == int(effect);
  return n;
}

struct Case {
  const char* what;
  std::function<void(harness::Panel&)> setUp;
  std::function<void(App&)> draw;
  Aim first;                                   // the first click, and the second unless `second` is set
  std::function<int(harness::Panel&)> measure;
  int double_;   // what the measure changed by after a double click, in one frame or in two
  int separate;  // after two clicks of their own
  int refused;   // presses the journal turns away in a double click (none of two clicks of their own)
  Aim second = nullptr;  // where the second click lands, read after the frame between (if any)
  // What the game does between the frame the second click is read on and
  // the click: a double click in one frame waits with it for the next frame,
  // which draws it; the others meet it at once.
  std::function<void(harness::Panel&)> meanwhile = nullptr;
  std::function<void(harness::Panel&)> then = nullptr;  // more clicks after the second one
  bool touch = false;  // the clicks come from a finger: nothing is hovered
};

std::vector<Case> cases() {
  const auto drawBuilding = [](App& a) { a.drawBuilding(kX, kY, kW, kH); };
  const auto drawStorage = [](App& a) { a.drawStorage(kX, kY, kW, kH); };
  const auto drawEconomy = [](App& a) { a.drawEconomy(kX, kY, kW, kH); };
  const auto drawOrders = [](App& a) { a.drawOrders(kX, kY, kW, kH); };
  const auto drawTrader = [](App& a) { a.drawTrader(kX, kY, kW, kH); };
  const auto lessClay = [](harness::Panel& h) { return -clay(h); };
  const int bread = recipeIndex(core::Kind::bakery, 0);
  std::vector<Case> all;

  // Switches and a trade of shares act once.
  all.push_back({"A bread card's auto gear",
                 [](harness::Panel& h) { openWorkshop(h, core::Kind::bakery, core::Job::baker); }, drawBuilding,
                 [](harness::Panel& h) {  // where the card draws its gear: 22 px in from its top right
                   const App::Hit* card = namedCard(h, core::Item::bread);
                   return card ? Point{card->x + card->w - 22, card->y + 22} : Point{};
                 },
                 [bread](harness::Panel& h) { return int(selected(h)->hasAuto(bread)); }, 1, 0, 1});
  all.push_back({"The workshops tab's auto badge",
                 [bread](harness::Panel& h) {
                   openEconomy(h, 3);
                   core::Building* b = openWorkshop(h, core::Kind::bakery, core::Job::baker);
                   b->autoRecipes = {std::uint8_t(bread)};
                   b->autoOn = 1;
                   h.app().panel = game::kEconomyPanel;
                 },
                 drawEconomy,
                 [](harness::Panel&) {  // the badge of the first card, 0.7 of the card's width in
                   return Point{kX + 0.7f * (kW - 14) - 26, kY + 52 + 32};
                 },
                 [](harness::Panel& h) { return int(h.game().buildings.back().autoOn); }, -1, 0, 1});
  all.push_back({"Shares: Buy at 1x",
                 [](harness::Panel& h) {
                   openEconomy(h, 5);
                   oneFirm(h, 0, 0);
                 },
                 drawEconomy, label(tr("eco.buy")), [](harness::Panel& h) { return h.game().firms[0].shares; }, 1,
                 2, 1});

  // What acts at every click.
  all.push_back({"A bakery's bread card", [](harness::Panel& h) { openWorkshop(h, core::Kind::bakery, core::Job::baker); },
                 drawBuilding, [](harness::Panel& h) { return middle(namedCard(h, core::Item::bread)); },
                 [](harness::Panel& h) { return int(selected(h)->queue.size()); }, 2, 2, 0});
  all.push_back({"A weaver's first clothing card, then the second beside it",
                 [](harness::Panel& h) { openWorkshop(h, core::Kind::weaver, core::Job::weaver, 3); }, drawBuilding,
                 [](harness::Panel& h) { return middle(unnamedCard(h, 0)); },
                 queuedOf(core::Kind::weaver, 3, 4),
                 11, 11, 0, [](harness::Panel& h) { return middle(unnamedCard(h, 1)); }});
  const auto boatsQueued = queuedOf(core::Kind::shipyard, 0, 1);
  const auto openShipyard = [](harness::Panel& h) { openWorkshop(h, core::Kind::shipyard, core::Job::shipwright, 3); };
  all.push_back({"A shipyard's first boat card", openShipyard, drawBuilding,
                 [](harness::Panel& h) { return middle(unnamedCard(h, 0)); }, boatsQueued, 20, 20, 0});
  all.push_back({"A shipyard's first boat card, then the second beside it", openShipyard, drawBuilding,
                 [](harness::Panel& h) { return middle(unnamedCard(h, 0)); }, boatsQueued, 11, 11, 0,
                 [](harness::Panel& h) { return middle(unnamedCard(h, 1)); }});
  all.push_back({"The storage's 1x Sell", openClayInStorage, drawStorage, label(game::amountLabel(1), 0), lessClay, 2,
                 2, 0});
  all.push_back({"The market's Buy", [](harness::Panel& h) { openEconomy(h, 1); }, drawEconomy, label(tr("eco.buy")),
                 [](harness::Panel& h) {
                   int goods = 0;
                   for (int stock : h.game().inventory) goods += stock;
                   return goods;
                 },
                 2, 2, 0});
  all.push_back({"The trader's 1x", openTraderForClay, drawTrader, label("1\xC3\x97"), lessClay, 2, 2, 0});
  all.push_back({"The storage's animal tab",
                 [](harness::Panel& h) {
                   openClayInStorage(h);
                   h.app().storageTab = 0;
                 },
                 drawStorage,
                 [](harness::Panel&) {  // tab 2 of eight, 6 px apart, 44 px under the fill bar
                   const float tw = (kW - 7 * 6) / 8;
                   return Point{kX + 2 * (tw + 6) + tw / 2, kY + 44 + 20};
                 },
                 [](harness::Panel& h) { return h.app().storageTab; }, 2, 2, 0});
  all.push_back({"The economy's goods tab", [](harness::Panel& h) { openEconomy(h, 0); }, drawEconomy,
                 [](harness::Panel&) {  // tab 2 of six, 8 px apart
                   const float tw = (kW - 5 * 8) / 6;
                   return Point{kX + 2 * (tw + 8) + tw / 2, kY + 20};
                 },
                 [](harness::Panel& h) { return h.app().economyTab; }, 2, 2, 0});
  all.push_back({"The market tab's 10x step", [](harness::Panel& h) { openEconomy(h, 1); }, drawEconomy,
                 label("10\xC3\x97"), [](harness::Panel& h) { return h.app().economyStep; }, 1, 1, 0});
  all.push_back({"The market's Wishes (1), a wish coming in meanwhile",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 5;
                   noOrders(h);
                   core::Wish wish;
                   wish.villager = core::addVillager(g, core::Job::none)->id;
                   wish.item = core::Item::bread;
                   wish.quantity = 1;
                   wish.expires = h.app().now() + 600;
                   g.wishes = {wish};
                   h.app().panel = 4;
                   h.app().ordersTab = 0;
                 },
                 drawOrders,
                 [](harness::Panel&) {  // the tab at place 1 of three, 12 px apart
                   const float tw = std::min(240.0f, (kW - 24) / 3);
                   return Point{kX + tw + 12 + tw / 2, kY + 20};
                 },
                 [](harness::Panel& h) { return h.app().ordersTab; }, 2, 2, 0, nullptr,
                 [](harness::Panel& h) { h.game().wishes.push_back(h.game().wishes.back()); }});

  // A press beside the first one is a press of its own, however near.
  all.push_back({"Storage: 1 px inside 1x's right edge, then 1 px inside 10x's left edge", openClayInStorage,
                 drawStorage,
                 [](harness::Panel& h) {
                   const App::Hit* one = h.labelled(game::amountLabel(1), 0);
                   return one ? Point{one->x + one->w - 1, one->y + one->h / 2} : Point{};
                 },
                 lessClay, 11, 11, 0,
                 [](harness::Panel& h) {
                   const App::Hit* ten = h.labelled(game::amountLabel(10), 0);
                   return ten ? Point{ten->x + 1, ten->y + ten->h / 2} : Point{};
                 }});

  // Neighbours a few pixels apart, each pressed 1 px inside its edge.
  const auto edgeOf = [](std::string text, bool right) -> Aim {
    return [text, right](harness::Panel& h) {
      const App::Hit* hit = h.labelled(text, 0);
      return hit ? Point{right ? hit->x + hit->w - 1 : hit->x + 1, hit->y + hit->h / 2} : Point{};
    };
  };
  all.push_back({"Storage, 300 clay: 1 px inside 10x's right edge, then 1 px inside 50x's left edge",
                 [](harness::Panel& h) {
                   openClayInStorage(h);
                   h.game().inventory[std::size_t(core::Item::clay)] = 300;
                 },
                 drawStorage, edgeOf(game::amountLabel(10), true), lessClay, 60, 60, 0,
                 edgeOf(game::amountLabel(50), false)});
  all.push_back({"Storage, 1500 clay: 1 px inside 1000x's right edge, then 1 px inside Sell all's left edge",
                 [](harness::Panel& h) {
                   openClayInStorage(h);
                   h.game().inventory[std::size_t(core::Item::clay)] = 1500;
                 },
                 drawStorage, edgeOf(game::amountLabel(1000), true), lessClay, 1500, 1500, 0,
                 [](harness::Panel& h) {  // "Sell all 1500", or "Sell all 500" a frame after the 1000x
                   const Point at = labelFrom(formatStart("storage.sellall"))(h);
                   const App::Hit* all = h.app().hitAt(at.x, at.y);
                   return all ? Point{all->x + 1, at.y} : Point{};
                 }});
  all.push_back({"The storage's Upgrade 1 px inside its top right corner, then the close 7 px above",
                 [](harness::Panel& h) {
                   openClayInStorage(h);
                   h.game().coins = 10000000;
                   h.game().inventory.fill(900);
                 },
                 [](App& a) { a.drawPanel(); },
                 [](harness::Panel& h) {
                   const App::Hit* up = h.labelled(tr("storage.upgrade"));
                   return up ? Point{up->x + up->w - 1, up->y + 1} : Point{};
                 },
                 [](harness::Panel& h) { return h.game().warehouseLevel * 10 + (h.app().panel == 0 ? 1 : 0); }, 11,
                 11, 0,
                 [](harness::Panel& h) {  // the close's bottom edge, straight above
                   const App::Hit* up = h.labelled(tr("storage.upgrade"));
                   if (!up) return Point{};
                   const App::Hit* close = h.app().hitAt(up->x + up->w - 1, up->y - 6);
                   return close && close->handler ? Point{up->x + up->w - 1, close->y + close->h - 1} : Point{};
                 }});
  all.push_back({"A cargo ship's load: 1 px inside the planks' \"\u2013\" right edge, then inside \"+\"'s left edge",
                 openCargoLoad, [](App& a) { a.drawLoad(kX, kY, kW, kH); }, edgeOf("\u2013", true),
                 [](harness::Panel& h) {  // each acting tap clicks; the hold goes 5, 0, 5
                   return 1000 * played(h, sound::Sfx::Tap) + h.app().loadGoods[int(core::Item::plank)];
                 },
                 2000, 2000, 0, edgeOf("+", false)});

  // Two stowed boats of two kinds, side by side in the grid: each cell is its boat.
  const auto boatCell = [](int nth) -> Aim {
    return [nth](harness::Panel& h) {
      int left = nth;
      for (const App::Hit& hit : h.app().lastHits)
        if (hit.handler && hit.tap < 0 && hit.nameSize == 0 && hit.w == hit.h && hit.w >= 90 && left-- == 0)
          return middle(&hit);
      return Point{};
    };
  };
  all.push_back({"The storage grid's rowboat, then the cutter beside it",
                 [](harness::Panel& h) {
                   openClayInStorage(h);
                   h.app().storageTab = 0;
                   h.app().sellItem = -1;
                   for (const core::VesselType type : {core::VesselType::Rowboat, core::VesselType::Cutter}) {
                     core::Vessel v;
                     v.id = h.game().nextVesselId++;
                     v.type = type;
                     v.stowed = 1;
                     v.home = h.game().isleId;
                     h.game().vessels.push_back(v);
                   }
                 },
                 drawStorage, boatCell(0),
                 [](harness::Panel& h) { return h.app().sellGridVessel == h.game().vessels.back().id ? 1 : 0; }, 1,
                 1, 0, boatCell(1)});

  // Each press once more: a fixed Buy, a trade of shares, a delivery.
  all.push_back({"Shares: Sell at 1x, five held",
                 [](harness::Panel& h) {
                   openEconomy(h, 5);
                   oneFirm(h, 5, 500);
                 },
                 drawEconomy, label(tr("eco.sell")), [](harness::Panel& h) { return -h.game().firms[0].shares; }, 1,
                 2, 1});
  all.push_back({"The festival's one-spin offer",
                 [](harness::Panel& h) {
                   h.app().clockOrigin = festivalHour();
                   h.app().panel = 27;
                   h.game().level = h.game().chestSeen = 20;
                   h.game().festPoints = 100;
                 },
                 [](App& a) { a.drawFestival(kX, kY, kW, kH); }, label(i18n::fmt("fest.marks", {"6"})),
                 [](harness::Panel& h) { return h.game().wheelSpins; }, 1, 2, 1});
  all.push_back({"A contract's Deliver, four more of its good coming in meanwhile",
                 [](harness::Panel& h) {
                   openEconomy(h, 4);
                   h.game().level = h.game().chestSeen = 6;
                   core::Game::Contract c;
                   c.id = 7;
                   c.seed = 1241u;
                   c.lines = {{core::Item(0), 10}};
                   c.delivered = {0};
                   c.reward = 5000;
                   c.deposit = 100;
                   c.xp = 10;
                   c.deadline = h.app().now() + 3000;
                   c.taken = true;
                   h.game().contracts = {c};
                   h.game().inventory.fill(0);
                   h.game().inventory[0] = 4;
                 },
                 drawEconomy, label(tr("con.deliver")),
                 [](harness::Panel& h) { return h.game().contracts.empty() ? -1 : h.game().contracts[0].delivered[0]; },
                 4, 8, 1, nullptr, [](harness::Panel& h) { h.game().inventory[0] += 4; }});
  // The card turns the tap away aloud (no worker yet): a tap that ran, so the
  // Hire pressed in the same frame waits for the next one, drawn after the
  // candidate took another name.
  all.push_back({"A bread card, then Hire while the candidate is renamed",
                 openUnstaffedBakery, drawBuilding, [](harness::Panel& h) { return middle(namedCard(h, core::Item::bread)); },
                 [](harness::Panel& h) {
                   const core::Building& b = *selected(h);
                   return int(b.queue.size()) + 10 * (b.worker != 0);
                 },
                 10, 10, 0, [](harness::Panel& h) { return middle(hireButton(h)); },
                 [](harness::Panel& h) {
                   core::Villager* v = h.game().villager(core::hireCandidate(h.game(), h.app().selectedBuilding));
                   if (v) v->name = "Renamed";
                 }});

  // A count in a label that moves before the press is handled.
  all.push_back({"Storage: Throw away 1x, then Throw away all 30 (29 when handled), then Sure?", openClayInStorage,
                 drawStorage, label(game::amountLabel(1), 1), lessClay, 30, 30, 0,
                 labelFrom(formatStart("inv.discard_all")), nullptr, [drawStorage](harness::Panel& h) {
                   EXPECT_TRUE(h.app().confirmArmed(game::discardAllKey(core::Item::clay))) << "it arms";
                   EXPECT_EQ(clay(h), 29) << "and throws nothing away yet";
                   h.advance(1);
                   h.draw(drawStorage);
                   const Point sure = middle(h.labelled(tr("inv.sure")));
                   ASSERT_GE(sure.x, 0);
                   h.click(sure.x, sure.y, 1);
                   h.draw(drawStorage);
                 }});
  all.push_back({"Storage: 1x, then Sell all 30 while five more clay come in", openClayInStorage, drawStorage,
                 label(game::amountLabel(1), 0), lessClay, 30, 30, 0, labelFrom(formatStart("storage.sellall")),
                 [](harness::Panel& h) { h.game().inventory[std::size_t(core::Item::clay)] += 5; }});
  all.push_back({"The trader: 1x, then All (29) while five more clay come in", openTraderForClay, drawTrader,
                 label("1\xC3\x97"), [](harness::Panel& h) { return played(h, sound::Sfx::Coins); }, 2, 2, 0,
                 labelFrom(formatStart("trader.sell_all")),
                 [](harness::Panel& h) { h.game().inventory[std::size_t(core::Item::clay)] += 5; }});

  // Item tips, tapped with a finger.
  all.push_back({"A market card's item icon",
                 [](harness::Panel& h) { openEconomy(h, 1); }, drawEconomy,
                 [](harness::Panel& h) { return middle(tipIcon(h, 0)); },
                 [](harness::Panel& h) { return h.app().tip.item >= 0 ? 1 : 0; }, 1, 0, 1, nullptr, nullptr, nullptr,
                 true});
  all.push_back({"An order's wheat icon, then its corn icon",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 10;
                   noOrders(h);
                   core::Order& order = g.orders[0];
                   order.lines = {{core::Item::wheat, 2}, {core::Item::corn, 2}};
                   order.coins = 90;
                   order.xp = 12;
                   order.time = h.app().now();
                   order.look = 4;
                   h.app().panel = 4;
                   h.app().ordersTab = 0;
                 },
                 drawOrders, [](harness::Panel& h) { return middle(tipIcon(h, 0)); },
                 [](harness::Panel& h) { return h.app().tip.item == int(core::Item::corn) ? 1 : 0; }, 1, 1, 0,
                 [](harness::Panel& h) { return middle(tipIcon(h, 1)); }, nullptr, nullptr, true});
  return all;
}

TEST(PressRulePanels, EachControlActsOnceOrAtEveryClickAsItShould) {
  for (const Case& c : cases()) {
    for (const clickways::Way way : clickways::kDoubleOrApart) {
      SCOPED_TRACE(std::string(c.what) + ", " + clickways::wayName(way));
      harness::Panel h;
      const auto setUp = [&c](harness::Panel& panel) {
        c.setUp(panel);
        panel.point(0, 0, c.touch);
      };
      const Point first = clickways::setUpAndAim(h, setUp, c.draw, c.first);
      ASSERT_GE(first.x, 0);
      const int before = c.measure(h);
      h.journal();
      const bool double_ = clickways::isDouble(way);
      h.click(first.x, first.y, 1, c.touch);
      clickways::between(h, way, c.draw);
      const Point second = c.second ? c.second(h) : first;
      ASSERT_GE(second.x, 0);
      if (c.meanwhile) c.meanwhile(h);
      h.click(second.x, second.y, double_ ? 2 : 1, c.touch);
      h.draw(c.draw);  // a click that waited for this frame is handled now
      if (c.then) c.then(h);
      EXPECT_EQ(c.measure(h) - before, double_ ? c.double_ : c.separate);
      EXPECT_EQ(clickways::ignoredLines(h), double_ ? c.refused : 0);
      core::resetTraderShift();
    }
  }
}

// A switch's handler sets the state other than the one it showed: when the
// workshop got there by itself before the tap was handled, the tap leaves it
// there instead of switching it back. Run straight on the drawn hit, as a
// press whose frame the rule did not judge.
TEST(PressRulePanels, AnAutoSwitchSetsTheStateOtherThanTheOneItShowed) {
  const int bread = recipeIndex(core::Kind::bakery, 0);
  const struct {
    const char* what;
    bool gear;    // the bread card's gear, else the auto bar's badge
    bool before;  // listed (gear) or on (badge) when drawn
  } rows[] = {
      {"the gear drawn unlisted, listed meanwhile", true, false},
      {"the gear drawn listed, unlisted meanwhile", true, true},
      {"the badge drawn off, on meanwhile", false, false},
      {"the badge drawn on, off meanwhile", false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    harness::Panel h;
    h.app().screen = game::kGame;
    core::Building* b = openWorkshop(h, core::Kind::bakery, core::Job::baker);
    const int id = b->id;
    // The badge needs a recipe in the list to be drawn at all.
    if (!row.gear || row.before) b->autoRecipes = {std::uint8_t(bread)};
    b->autoOn = row.before ? 1 : 0;
    const auto state = [&] {
      const core::Building& now = *h.game().building(id);
      return row.gear ? now.hasAuto(bread) : now.autoOn != 0;
    };
    ASSERT_EQ(state(), row.before);
    h.draw([](App& a) { a.drawBuilding(kX, kY, kW, kH); });
    Point at{kX + 24, kY + 164 + 20};  // the badge at the bar's left
    if (row.gear) {
      const App::Hit* card = namedCard(h, core::Item::bread);
      ASSERT_NE(card, nullptr);
      at = {card->x + card->w - 22, card->y + 22};
    }
    // The workshop reaches the other state by itself.
    core::Game& g = h.game();
    if (row.gear)
      ASSERT_EQ(core::toggleAutoRecipe(g, id, bread), core::Result::ok);
    else
      ASSERT_EQ(core::setWorkshopAuto(g, id, -1, !row.before), core::Result::ok);
    ASSERT_EQ(state(), !row.before);
    EXPECT_EQ(h.tap(at.x, at.y), harness::Tap::Ran);
    EXPECT_EQ(state(), !row.before) << "the tap asked for that state";
  }
}

// A trade goes through at the price its card showed. When the price moved
// between the frame drawn and the tap (the market walked, a firm's price
// ticked), the tap buys or sells nothing and the journal says why; the next
// frame shows the new price, and a tap on it trades. Run straight on the
// drawn hit, as a press whose frame the rule did not judge.
TEST(PressRulePanels, ATradeGoesThroughOnlyAtThePriceTheCardShowed) {
  constexpr auto kClay = std::size_t(core::Item::clay);
  const struct {
    const char* what;
    int tab;          // the market's or the shares'
    const char* key;  // its button
    std::function<void(core::Game&)> movePrice;
    std::function<int(const core::Game&)> measure;
  } rows[] = {
      {"the market's Buy of clay", 1, "eco.buy", [](core::Game& g) { g.mktFactor[kClay] *= 1.5f; },
       [](const core::Game& g) { return g.inventory[kClay]; }},
      {"the market's Sell of clay", 1, "eco.sell", [](core::Game& g) { g.mktFactor[kClay] *= 0.5f; },
       [](const core::Game& g) { return g.inventory[kClay]; }},
      {"a firm's Buy", 5, "eco.buy", [](core::Game& g) { g.firms[0].price += 40; },
       [](const core::Game& g) { return g.firms[0].shares; }},
      {"a firm's Sell", 5, "eco.sell", [](core::Game& g) { g.firms[0].price -= 40; },
       [](const core::Game& g) { return g.firms[0].shares; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    harness::Panel h;
    h.app().screen = game::kGame;
    openEconomy(h, row.tab);
    core::Game& g = h.game();
    g.inventory.fill(0);
    g.inventory[kClay] = 50;  // the first card of the market, in store
    g.mktFactor[kClay] = 1;
    oneFirm(h, 5, 5);
    const auto draw = [](App& a) { a.drawEconomy(kX, kY, kW, kH); };
    h.draw(draw);
    const int before = row.measure(g);
    row.movePrice(g);
    h.journal();
    ASSERT_EQ(h.tapLabel(tr(row.key), 0), harness::Tap::Ran);
    EXPECT_EQ(row.measure(g), before) << "nothing traded at a price not shown";
    const std::vector<std::string> journal = h.journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(journal.back().find(" ignored: the price moved"), std::string::npos) << journal.back();
    h.draw(draw);
    ASSERT_EQ(h.tapLabel(tr(row.key), 0), harness::Tap::Ran);
    EXPECT_NE(row.measure(g), before) << "traded at the price now shown";
  }
}

}  // namespace
