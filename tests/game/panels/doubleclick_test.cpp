// A double click on the real panels, through the App's own input dispatch:
// the first click, a frame drawn a fifth of a second later, the second click
// with the platform's click count 2. It acts only on what the first click
// acted on: a row that slid up, a price the first click raised and a
// confirmation the first click armed are left alone. Each case is also
// clicked twice as two clicks of their own, which act as two taps always did.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "core/building/production.h"
#include "core/building/upgrades.h"
#include "core/economy/clothes.h"
#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "core/trade/festival.h"
#include "game/panels/economy/economy.h"
#include "game/panels/people/people.h"
#include "game/panels/storage/storage.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 170, kY = 130, kW = 940, kH = 480;

std::string tr(const char* key) { return i18n::tr(key); }

// The first hour from 1.7e9 on at which a festival runs.
double festivalHour() {
  double t = 1.7e9;
  while (!core::festivalActive(t) || !core::festivalActive(t + 600)) t += 3600;
  return t + 60;
}

int jobless(const core::Game& g) {
  int n = 0;
  for (const core::Villager& v : g.villagers) n += v.job == core::Job::none;
  return n;
}

// A bakery with its baker and goods for every recipe, its panel open.
core::Building* openStaffedBakery(harness::Panel& h) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 30;
  g.inventory.fill(500);
  core::Building* b = core::addBuilding(g, core::Kind::bakery, 10, 10);
  core::Villager* v = core::addVillager(g, core::Job::baker);
  v->work = b->id;
  b->worker = v->id;
  h.app().panel = 2;
  h.app().selectedBuilding = b->id;
  return b;
}

// Thirty clay in the storage, its bar of amounts open.
void openClayInStorage(harness::Panel& h) {
  core::Game& g = h.game();
  g.level = g.chestSeen = 10;
  g.inventory[std::size_t(core::Item::clay)] = 30;
  h.app().panel = 6;
  h.app().sellItem = int(core::Item::clay);
}

struct Case {
  const char* what;
  std::function<void(harness::Panel&)> setUp;
  std::function<void(game::App&)> draw;
  std::function<const game::App::Hit*(harness::Panel&)> target;  // under the first click
  std::function<int(harness::Panel&)> measure;
  int perAct;     // what one action changes the measure by
  int double_;    // actions after a double click
  int separate;   // actions after two clicks of their own
};

std::vector<Case> cases() {
  using game::App;
  const auto label = [](std::string text, int nth = 0) {
    return [text, nth](harness::Panel& h) { return h.labelled(text, nth); };
  };
  std::vector<Case> all;
  all.push_back({"No job: row 1's Assign; the next jobless villager slides up",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 30;
                   g.coins = 100000;
                   core::addBuilding(g, core::Kind::bakery, 4, 4);
                   core::addBuilding(g, core::Kind::bakery, 10, 4);
                   core::addVillager(g, core::Job::none);
                   core::addVillager(g, core::Job::none);
                   h.app().panel = 7;
                   h.app().villagersTab = 2;
                 },
                 [](App& a) { a.drawVillagers(kX, kY, kW, kH); }, label(tr("people.take_job")),
                 [](harness::Panel& h) { return -jobless(h.game()); }, 1, 1, 2});
  all.push_back({"Wishes: row 1's Fulfil; the next wish slides up",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 5;
                   for (int i = 0; i < 2; ++i) {
                     core::Building* home = core::addBuilding(g, core::Kind::cottage, 4 + 3 * i, 4);
                     core::Villager* v = core::addVillager(g, core::Job::none);
                     v->home = home->id;
                     core::Wish w;
                     w.villager = v->id;
                     w.item = core::Item::bread;
                     w.quantity = 1;
                     w.expires = h.app().now() + 600 + i;
                     w.coins = 40;
                     w.xp = 7;
                     g.wishes.push_back(w);
                   }
                   g.inventory[std::size_t(core::Item::bread)] = 10;
                   h.app().panel = 4;
                   h.app().ordersTab = 2;
                 },
                 [](App& a) { a.drawWishList(kX, kY, kW, kH); }, label(tr("wish.fulfill")),
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(core::Item::bread)]; }, 1, 1, 2});
  all.push_back({"Festival: row 2's Hand in; row 3 moves up",
                 [](harness::Panel& h) {
                   h.app().clockOrigin = festivalHour();
                   h.app().panel = 27;
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 20;
                   g.festTasks.clear();
                   for (core::Item item : {core::Item::wheat, core::Item::corn, core::Item::clay}) {
                     core::FestTask task;
                     task.item = item;
                     task.quantity = 2;
                     task.tokens = 3;
                     g.festTasks.push_back(task);
                     g.inventory[std::size_t(item)] = 10;
                   }
                 },
                 [](App& a) { a.drawFestival(kX, kY, kW, kH); }, label(tr("fest.deliver"), 1),
                 [](harness::Panel& h) { return h.game().festPoints; }, 3, 1, 2});
  all.push_back({"Storage: Upgrade; the button comes back with a new price",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 10;
                   g.coins = 1000000;
                   g.inventory.fill(500);
                   h.app().panel = 6;
                 },
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(tr("storage.upgrade")),
                 [](harness::Panel& h) { return h.game().warehouseLevel; }, 1, 1, 2});
  all.push_back({"A cottage's Upgrade; the button comes back with a new price",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.coins = 1000000;
                   g.inventory.fill(500);
                   g.chestSeen = g.level;
                   h.app().panel = 2;
                   h.app().selectedBuilding = core::addBuilding(g, core::Kind::cottage, 10, 10)->id;
                 },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); }, label(tr("house.upgrade_btn")),
                 [](harness::Panel& h) { return h.game().building(h.app().selectedBuilding)->level; }, 1, 1, 2});
  all.push_back({"Throw away all 30: the first click only warns",
                 openClayInStorage,
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(i18n::fmt("inv.discard_all", {"30"})),
                 [](harness::Panel& h) { return h.game().inventory[std::size_t(core::Item::clay)]; }, -30, 0, 1});
  all.push_back({"A stowed boat's Sell: the first click only warns",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 10;
                   core::Vessel v;
                   v.id = g.nextVesselId++;
                   v.type = core::VesselType::Rowboat;
                   v.stowed = 1;
                   g.vessels.push_back(v);
                   h.app().panel = 6;
                   h.app().sellGridVessel = v.id;
                 },
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(tr("fleet.sell")),
                 [](harness::Panel& h) { return int(h.game().vessels.size()); }, -1, 0, 1});
  all.push_back({"The workshop queue's X: the first click only warns",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   core::Building* b = openStaffedBakery(h);
                   const core::Recipe* bread = core::recipesFor(core::Kind::bakery)[0];
                   for (int i = 0; i < 3; ++i)
                     core::enqueue(g, b->id, int(bread - core::allRecipes().data()), h.app().now());
                 },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); },
                 [](harness::Panel& h) {
                   const int n = core::buildingSlots(*h.game().building(h.app().selectedBuilding));
                   return h.app().hitAt(kX + kW - 72 * float(n) + 72 * 2 + 64 - 7.2f, kY + 22 + 7.2f);
                 },
                 [](harness::Panel& h) { return int(h.game().building(h.app().selectedBuilding)->queue.size()); },
                 -1, 0, 1});
  all.push_back({"The storage's 1x Sell stepper acts twice",
                 openClayInStorage,
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(game::amountLabel(1)),
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(core::Item::clay)]; }, 1, 2, 2});
  all.push_back({"A workshop's bread card queues twice",
                 [](harness::Panel& h) { openStaffedBakery(h); },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); },
                 [](harness::Panel& h) -> const App::Hit* {  // the card the trace names "bread"
                   const App& a = h.app();
                   for (const App::Hit& hit : a.lastHits)
                     if (hit.nameSize && std::string_view(a.lastButtonTaps.labels).substr(hit.nameAt, hit.nameSize) ==
                                             core::itemKey(core::Item::bread))
                       return &hit;
                   return nullptr;
                 },
                 [](harness::Panel& h) { return int(h.game().building(h.app().selectedBuilding)->queue.size()); },
                 1, 2, 2});
  all.push_back({"A stack of three equal hats: Sell acts twice",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 10;
                   h.app().panel = 19;
                   h.app().personVillager = core::addVillager(g, core::Job::baker)->id;
                   const core::Gear hat{0, core::Rarity::Good, 1, 0, 0, 0};
                   g.wardrobe = {hat, hat, hat};
                   h.app().wearSlot = 0;
                 },
                 [](App& a) { a.drawPerson(kX, kY, kW, kH); },
                 [](harness::Panel& h) {
                   const core::Gear hat{0, core::Rarity::Good, 1, 0, 0, 0};
                   return h.labelled(i18n::fmt("gear.sell", {std::to_string(core::gearPrice(hat))}));
                 },
                 [](harness::Panel& h) { return -int(h.game().wardrobe.size()); }, 1, 2, 2});
  all.push_back({"The market's Buy acts twice",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 10;
                   g.coins = 100000;
                   h.app().panel = game::kEconomyPanel;
                   h.app().economyTab = 1;
                   h.app().economyStep = 0;
                 },
                 [](App& a) { a.drawEconomy(kX, kY, kW, kH); }, label(tr("eco.buy")),
                 [](harness::Panel& h) {
                   return std::accumulate(h.game().inventory.begin(), h.game().inventory.end(), 0);
                 },
                 1, 2, 2});
  return all;
}

TEST(DoubleClick, OnThePanelsActsOnlyOnWhatTheFirstClickActedOn) {
  for (const Case& c : cases()) {
    for (const bool together : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (together ? ", a double click" : ", two clicks of their own"));
      harness::Panel h;
      h.app().screen = game::kGame;
      c.setUp(h);
      h.draw(c.draw);
      const game::App::Hit* hit = c.target(h);
      ASSERT_NE(hit, nullptr);
      const float x = hit->x + hit->w / 2, y = hit->y + hit->h / 2;
      const int before = c.measure(h);
      h.click(x, y, 1);
      h.advance(together ? 0.2 : 0.7);
      h.draw(c.draw);
      h.click(x, y, together ? 2 : 1);
      EXPECT_EQ(c.measure(h) - before, c.perAct * (together ? c.double_ : c.separate));
    }
  }
}

// The job picker closes under the first click onto the villager list, where
// another villager's Job button lies under the pointer: the second click of a
// double click leaves it alone, a click of its own opens that villager's picker.
TEST(DoubleClick, OnAJobCardRetrainsOneVillagerAndOpensNoOtherPicker) {
  const auto draw = [](game::App& a) {
    if (a.panel == 8) a.drawJobPick(kX, kY, kW, kH);
    else a.drawVillagers(kX, kY, kW, kH);
  };
  for (const bool together : {true, false}) {
    SCOPED_TRACE(together ? "a double click" : "two clicks of their own");
    harness::Panel h;
    h.app().screen = game::kGame;
    core::Game& g = h.game();
    g.level = g.chestSeen = 30;
    g.coins = 100000;
    for (int i = 0; i < 8; ++i) core::addVillager(g, core::Job::baker);
    h.app().panel = 7;
    h.app().villagersTab = 0;
    h.draw(draw);
    ASSERT_TRUE(h.click(h.labelled(tr("people.job"), 0), 1));
    ASSERT_EQ(h.app().panel, 8);
    const int first = h.app().jobPickVillager;
    h.advance(0.7);
    h.draw(draw);
    // The Brewer card, where the picker draws it.
    const float s = h.app().uiScale, top = kY + h.app().ui.lineHeight(0) + 10 * s;
    const game::Box card = game::jobCardBox(int(core::Job::brewer), kX, top, kW,
                                            game::jobCardHeight(kH, top - kY, s), s);
    const float x = card.x + card.w / 2, y = card.y + card.h / 2;
    const int coins = g.coins;
    h.click(x, y, 1);
    ASSERT_EQ(g.villager(first)->job, core::Job::brewer);
    ASSERT_EQ(h.app().panel, 7);
    h.advance(together ? 0.2 : 0.7);
    h.draw(draw);
    h.click(x, y, together ? 2 : 1);
    int brewers = 0;
    for (const core::Villager& v : g.villagers) brewers += v.job == core::Job::brewer;
    EXPECT_EQ(brewers, 1);
    EXPECT_EQ(g.coins, coins - core::job(core::Job::brewer)->trainCost);
    if (together) {
      EXPECT_EQ(h.app().panel, 7);
    } else {  // the pointer lies on another villager's Job button
      EXPECT_EQ(h.app().panel, 8);
      EXPECT_NE(h.app().jobPickVillager, first);
    }
  }
}

}  // namespace
