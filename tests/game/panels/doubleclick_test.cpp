// A double click on the real panels, through the App's own input dispatch
// with the platform's click count on the events. Each row is clicked as a
// double click whose clicks fall into two frames (a frame drawn a fifth of a
// second after the first), as one whose clicks fall into one slow frame (no
// frame between them), and as two clicks of their own 0.9 s apart. A double
// click acts only on what its first click acted on, the same in one frame as
// in two: a row that slid up, a price the first click raised, a switch that
// flipped, a confirmation the first click armed and the parent behind a
// child's close are left alone. A press moved onto another button, or one
// after a press that acted on nothing (a card's own area, a drag), acts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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
#include "store/store.h"
#include "tests/game/harness/clickways.h"
#include "tests/game/harness/panel_harness.h"
#include "tests/game/panels/panel_setups.h"

namespace {

constexpr float kX = 170, kY = 130, kW = 940, kH = 480;

using panelsetups::festivalHour;
using panelsetups::openClayInStorage;

// A bakery with its baker and goods for every recipe, its panel open.
core::Building* openStaffedBakery(harness::Panel& h) {
  return panelsetups::openWorkshop(h, core::Kind::bakery, core::Job::baker);
}

std::string tr(const char* key) { return i18n::tr(key); }

int jobless(const core::Game& g) {
  int n = 0;
  for (const core::Villager& v : g.villagers) n += v.job == core::Job::none;
  return n;
}


// The festival panel while a festival runs, with a task of two of each good
// for three tokens, and ten of each in store.
void openFestival(harness::Panel& h, std::initializer_list<core::Item> goods) {
  h.app().clockOrigin = festivalHour();
  h.app().panel = 27;
  core::Game& g = h.game();
  g.level = g.chestSeen = 20;
  g.festTasks.clear();
  for (core::Item item : goods) {
    core::FestTask task;
    task.item = item;
    task.quantity = 2;
    task.tokens = 3;
    g.festTasks.push_back(task);
    g.inventory[std::size_t(item)] = 10;
  }
}

// A player of this level with coins and goods for any price.
core::Game& rich(harness::Panel& h, int level) {
  core::Game& g = h.game();
  g.level = g.chestSeen = level;
  g.coins = 1000000;
  g.inventory.fill(500);
  return g;
}


using clickways::Aim;
using clickways::middle;
using clickways::Point;

struct Case {
  const char* what;
  std::function<void(harness::Panel&)> setUp;
  std::function<void(game::App&)> draw;
  Aim first;                                   // the first click, and the second unless `second` is set
  std::function<int(harness::Panel&)> measure;
  int double_;     // what the measure changed by after a double click, in one frame or in two
  int separate;    // after two clicks of their own
  Aim second = nullptr;  // where the second click lands, read after the frame between (if any)
  bool dragFirst = false;  // the first press moves 20 px before its release: a drag
};
std::vector<Case> cases() {
  using game::App;
  const auto label = [](std::string text, int nth = 0) -> Aim {
    return [text, nth](harness::Panel& h) { return middle(h.labelled(text, nth)); };
  };
  const auto hitOf = [](std::function<const App::Hit*(harness::Panel&)> find) -> Aim {
    return [find](harness::Panel& h) { return middle(find(h)); };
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
                 [](harness::Panel& h) { return -jobless(h.game()); }, 1, 2});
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
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(core::Item::bread)]; }, 1, 2});
  all.push_back({"Festival: row 2's Hand in; row 3 moves up",
                 [](harness::Panel& h) { openFestival(h, {core::Item::wheat, core::Item::corn, core::Item::clay}); },
                 [](App& a) { a.drawFestival(kX, kY, kW, kH); }, label(tr("fest.deliver"), 1),
                 [](harness::Panel& h) { return h.game().festPoints; }, 3, 6});
  all.push_back({"Storage: Upgrade; the button comes back with a new price",
                 [](harness::Panel& h) {
                   rich(h, 10);
                   h.app().panel = 6;
                 },
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(tr("storage.upgrade")),
                 [](harness::Panel& h) { return h.game().warehouseLevel; }, 1, 2});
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
                 [](harness::Panel& h) { return h.game().building(h.app().selectedBuilding)->level; }, 1, 2});
  all.push_back({"Throw away all 30: the first click only warns",
                 openClayInStorage,
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(i18n::fmt("inv.discard_all", {"30"})),
                 [](harness::Panel& h) { return h.game().inventory[std::size_t(core::Item::clay)]; }, 0, -30});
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
                 [](harness::Panel& h) { return int(h.game().vessels.size()); }, 0, -1});
  all.push_back({"The workshop queue's X: the first click only warns",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   core::Building* b = openStaffedBakery(h);
                   const core::Recipe* bread = core::recipesFor(core::Kind::bakery)[0];
                   for (int i = 0; i < 3; ++i)
                     core::enqueue(g, b->id, int(bread - core::allRecipes().data()), h.app().now());
                 },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); },
                 [](harness::Panel& h) {  // the X of slot 3, where the queue draws it
                   const int n = core::buildingSlots(*h.game().building(h.app().selectedBuilding));
                   return Point{kX + kW - 72 * float(n) + 72 * 2 + 64 - 7.2f, kY + 22 + 7.2f};
                 },
                 [](harness::Panel& h) { return int(h.game().building(h.app().selectedBuilding)->queue.size()); },
                 0, -1});
  all.push_back({"The storage's 1x Sell stepper acts twice",
                 openClayInStorage,
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(game::amountLabel(1)),
                 [](harness::Panel& h) { return -h.game().inventory[std::size_t(core::Item::clay)]; }, 2, 2});
  all.push_back({"A workshop's bread card queues twice",
                 [](harness::Panel& h) { openStaffedBakery(h); },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); },
                 hitOf([](harness::Panel& h) -> const App::Hit* {  // the card the trace names "bread"
                   const App& a = h.app();
                   for (const App::Hit& hit : a.lastHits)
                     if (hit.nameSize && std::string_view(a.lastButtonTaps.labels).substr(hit.nameAt, hit.nameSize) ==
                                             core::itemKey(core::Item::bread))
                       return &hit;
                   return nullptr;
                 }),
                 [](harness::Panel& h) { return int(h.game().building(h.app().selectedBuilding)->queue.size()); },
                 2, 2});
  // A villager's page open on his hats, three equal ones in the wardrobe.
  const auto threeHatsOnThePage = [](harness::Panel& h) {
    core::Game& g = h.game();
    g.level = g.chestSeen = 10;
    h.app().panel = 19;
    h.app().personVillager = core::addVillager(g, core::Job::baker)->id;
    const core::Gear hat{0, core::Rarity::Good, 1, 0, 0, 0};
    g.wardrobe = {hat, hat, hat};
    h.app().wearSlot = 0;
  };
  all.push_back({"A stack of three equal hats: Sell acts twice",
                 threeHatsOnThePage,
                 [](App& a) { a.drawPerson(kX, kY, kW, kH); },
                 hitOf([](harness::Panel& h) {
                   const core::Gear hat{0, core::Rarity::Good, 1, 0, 0, 0};
                   return h.labelled(i18n::fmt("gear.sell", {std::to_string(core::gearPrice(hat))}));
                 }),
                 [](harness::Panel& h) { return -int(h.game().wardrobe.size()); }, 2, 2});
  // Put on dresses once under a double click. The stacks close onto the
  // page, where the hat's Take off now lies under the pointer: a second click
  // of its own takes it off again. The wear picker closes onto the bag.
  const auto hatsWorn = [](harness::Panel& h) { return 3 - int(h.game().wardrobe.size()); };
  all.push_back({"A stack of three equal hats: Put on dresses once",
                 threeHatsOnThePage,
                 [](App& a) { a.drawPerson(kX, kY, kW, kH); }, label(tr("gear.put_on")), hatsWorn, 1, 0});
  all.push_back({"The clothes bag's wear picker: the first villager's Put on dresses once",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 10;
                   for (int i = 0; i < 3; ++i) core::addVillager(g, core::Job::baker);
                   const core::Gear hat{0, core::Rarity::Good, 1, 0, 0, 0};
                   g.wardrobe = {hat, hat, hat};
                   h.app().panel = 6;
                   h.app().storageTab = 7;
                   h.app().bagPiece = 0;
                   h.app().wearPicker = true;
                 },
                 [](App& a) { a.drawStorage(kX, kY, kW, kH); }, label(tr("gear.put_on")), hatsWorn, 1, 1});
  const auto goods = [](harness::Panel& h) {
    return std::accumulate(h.game().inventory.begin(), h.game().inventory.end(), 0);
  };
  const auto market = [](harness::Panel& h) {
    core::Game& g = h.game();
    g.level = g.chestSeen = 10;
    g.coins = 100000;
    h.app().panel = game::kEconomyPanel;
    h.app().economyTab = 1;
    h.app().economyStep = 0;
  };
  all.push_back({"The market's Buy acts twice", market, [](App& a) { a.drawEconomy(kX, kY, kW, kH); },
                 label(tr("eco.buy")), goods, 2, 2});

  // A press the player moved onto the next button, or one after a press that
  // acted on nothing, acts: it is a press of its own.
  const auto clay = [](harness::Panel& h) { return -h.game().inventory[std::size_t(core::Item::clay)]; };
  const auto drawMarket = [](App& a) { a.drawEconomy(kX, kY, kW, kH); };
  const auto drawStorage = [](App& a) { a.drawStorage(kX, kY, kW, kH); };
  all.push_back({"Storage: 8 px inside 1x's right edge, then 8 px inside 10x's left edge", openClayInStorage,
                 drawStorage,
                 [](harness::Panel& h) {
                   const App::Hit* one = h.labelled(game::amountLabel(1));
                   return one ? Point{one->x + one->w - 8, one->y + one->h / 2} : Point{};
                 },
                 clay, 11, 11,
                 [](harness::Panel& h) {
                   const App::Hit* ten = h.labelled(game::amountLabel(10));
                   return ten ? Point{ten->x + 8, ten->y + ten->h / 2} : Point{};
                 }});
  all.push_back({"Market: the card's own area just left of Buy, then Buy", market, drawMarket,
                 [](harness::Panel& h) {
                   const App::Hit* buy = h.labelled(tr("eco.buy"));
                   if (!buy) return Point{};
                   const App::Hit* beside = h.app().hitAt(buy->x - 3, buy->y + buy->h / 2);
                   EXPECT_TRUE(beside && !beside->handler) << "left of Buy lies the card's own area";
                   return Point{buy->x - 3, buy->y + buy->h / 2};
                 },
                 goods, 1, 1, label(tr("eco.buy"))});
  all.push_back({"Storage 1x: a press dragged 20 px, then a tap where it began", openClayInStorage, drawStorage,
                 label(game::amountLabel(1)), clay, 1, 1, nullptr, true});
  all.push_back({"Market Buy: a press dragged 20 px, then a tap where it began", market, drawMarket, label(tr("eco.buy")),
                 goods, 1, 1, nullptr, true});
  all.push_back({"Villager list: row 2's Job dragged 20 px, then a click on that Job",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 30;
                   for (int i = 0; i < 8; ++i) core::addVillager(g, core::Job::baker);
                   h.app().panel = 7;
                   h.app().villagersTab = 0;
                 },
                 [](App& a) {
                   if (a.panel == 8) a.drawJobPick(kX, kY, kW, kH);
                   else a.drawVillagers(kX, kY, kW, kH);
                 },
                 label(tr("people.job"), 1), [](harness::Panel& h) { return h.app().panel == 8 ? 1 : 0; }, 1, 1,
                 label(tr("people.job"), 1), true});

  // Every priced button: the second click meets the next level's price.
  all.push_back({"A workshop's Upgrade; the button comes back with a new price",
                 [](harness::Panel& h) {
                   core::Building* b = openStaffedBakery(h);
                   h.game().coins = 1000000;
                   b->xp = 1000000;
                 },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); }, label(tr("blevel.upgrade")),
                 [](harness::Panel& h) { return h.game().building(h.app().selectedBuilding)->level; }, 1, 2});
  all.push_back({"The depot's Upgrade; the button comes back with a new price",
                 [](harness::Panel& h) {
                   h.app().panel = 2;
                   h.app().selectedBuilding = core::addBuilding(rich(h, 30), core::Kind::depot, 10, 10)->id;
                 },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); }, label(tr("house.upgrade_btn")),
                 [](harness::Panel& h) { return h.game().building(h.app().selectedBuilding)->level; }, 1, 2});

  // Switches: the second click meets the other state.
  all.push_back({"Settings: Music On, then Off", [](harness::Panel& h) {
                   store::settings().music = store::settings().shadows = 1;
                   store::settings().dayNight = store::settings().fullscreen = 1;
                   h.app().panel = 9;
                 },
                 [](App& a) { a.drawSettings(kX, kY, kW, kH); }, label(tr("settings.on")),
                 [](harness::Panel&) { return int(store::settings().music); }, -1, 0});
  all.push_back({"The HUD's speaker", [](harness::Panel&) { store::settings().muted = 0; },
                 [](App& a) { a.drawHud(); },
                 [](harness::Panel& h) {  // where the HUD draws it: 88 px in from the right margin
                   return Point{float(h.app().screenW) - 14 - 88, 14 + 30};
                 },
                 [](harness::Panel&) { return int(store::settings().muted); }, 1, 0});
  all.push_back({"The sell grid's lock", openClayInStorage,
                 [](App& a) { a.drawSellGrid(kX, kY, kW, kH, -1, true); },
                 [](harness::Panel&) {  // where the good's bar draws it: 598 px in from the right, 112 up
                   return Point{kX + kW - 598 + 25, kY + kH - 112 + 25};
                 },
                 [](harness::Panel& h) { return int(h.game().locked[std::size_t(core::Item::clay)]); }, 1, 0});
  all.push_back({"A feller's Auto work",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 30;
                   core::addVillager(g, core::Job::feller)->autoWork = 1;
                   h.app().panel = 7;
                   h.app().villagersTab = 0;
                 },
                 [](App& a) { a.drawVillagers(kX, kY, kW, kH); },
                 [](harness::Panel& h) {
                   const render::DrawOp* text = h.text(tr("people.auto"));
                   return text ? Point{text->x + 4, text->y + text->h / 2} : Point{};
                 },
                 [](harness::Panel& h) { return h.game().villagers.back().autoWork & 1; }, -1, 0});
  all.push_back({"A workshop's auto production",
                 [](harness::Panel& h) {
                   core::Building* b = openStaffedBakery(h);
                   b->autoRecipes = {std::uint8_t(core::recipesFor(core::Kind::bakery)[0] - core::allRecipes().data())};
                   b->autoOn = 1;
                 },
                 [](App& a) { a.drawBuilding(kX, kY, kW, kH); },
                 [](harness::Panel&) { return Point{kX + 24, kY + 164 + 20}; },  // the badge at the bar's left
                 [](harness::Panel& h) { return int(h.game().building(h.app().selectedBuilding)->autoOn); }, -1, 0});

  // A planted field's Throw away seed is a two-tap confirmation.
  all.push_back({"A planted field's Throw away seed: the first click only warns",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   core::Building* field = core::addBuilding(g, core::Kind::field, 10, 10);
                   field->planted = 1;
                   field->crop = core::Item::wheat;
                   field->ripeAt = h.app().now() + 600;
                   h.app().panel = 3;
                   h.app().selectedBuilding = field->id;
                 },
                 [](App& a) { a.drawField(kX, kY, kW, kH); }, label(tr("field.clear")),
                 [](harness::Panel& h) { return -int(h.game().building(h.app().selectedBuilding)->planted); }, 0, 1});

  // A child panel's close: the parent behind it draws its own close there.
  const auto closings = [](int child, int parent) {
    return [child, parent](harness::Panel& h) { return h.app().panel == child ? 0 : h.app().panel == parent ? 1 : 2; };
  };
  const auto closeOf = [](int id) {
    return [id](harness::Panel&) {
      const game::PanelBox box = game::panelBox(id, 1280, 720, 1, 0);
      return Point{box.x + box.w - 8, box.y + 8};
    };
  };
  all.push_back({"The wheel's close, opened from the rewards",
                 [](harness::Panel& h) {
                   h.app().clockOrigin = 1.7e9;
                   h.game().level = h.game().chestSeen = 20;
                   h.app().panel = 18;
                 },
                 [](App& a) { a.drawPanel(); }, closeOf(18), closings(18, 17), 1, 2});
  all.push_back({"A villager's page's close, opened from the villager list",
                 [](harness::Panel& h) {
                   h.app().personVillager = core::addVillager(h.game(), core::Job::baker)->id;
                   h.app().panel = 19;
                   h.app().backLink = true;
                 },
                 [](App& a) { a.drawPanel(); }, closeOf(19), closings(19, 7), 1, 2});

  // Claims and hand-ins that look alike.
  all.push_back({"An achievement's Claim: the next stage comes up under it",
                 [](harness::Panel& h) {
                   core::Game& g = h.game();
                   g.level = g.chestSeen = 20;
                   for (auto& goal : g.goals) goal.type = -1;
                   for (auto& task : g.tasks) task.type = -1;
                   h.app().panel = 17;
                   h.app().rewardsTab = 2;
                   g.ach[9] = 0;  // the level achievement: every stage up to level 20 reached, none claimed
                 },
                 [](App& a) { a.drawRewards(kX, kY, kW, kH); }, label(tr("rew.claim")),
                 [](harness::Panel& h) { return h.game().ach[9]; }, 1, 2});
  all.push_back({"Festival: three equal tasks; row 1's Hand in",
                 [](harness::Panel& h) { openFestival(h, {core::Item::wheat, core::Item::wheat, core::Item::wheat}); },
                 [](App& a) { a.drawFestival(kX, kY, kW, kH); }, label(tr("fest.deliver"), 0),
                 [](harness::Panel& h) { return h.game().festDone; }, 1, 2});
  return all;
}

// A press, moved 20 px with the button held (a drag), and its release.
void drag(harness::Panel& h, Point from) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = int(from.x);
  e.button.y = int(from.y);
  h.app().event(e);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = int(from.x);
  move.motion.y = int(from.y) + 20;
  move.motion.yrel = 20;
  move.motion.state = SDL_BUTTON_LMASK;
  h.app().event(move);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.y = move.motion.y;
  h.app().event(e);
}

TEST(DoubleClick, OnThePanelsActsOnlyOnWhatTheFirstClickActedOn) {
  for (const Case& c : cases()) {
    for (const clickways::Way way : clickways::kDoubleOrApart) {
      SCOPED_TRACE(std::string(c.what) + ", " + clickways::wayName(way));
      harness::Panel h;
      const Point first = clickways::setUpAndAim(h, c.setUp, c.draw, c.first);
      ASSERT_GE(first.x, 0);
      const int before = c.measure(h);
      if (c.dragFirst) {
        drag(h, first);
      } else {
        h.click(first.x, first.y, 1);
      }
      clickways::between(h, way, c.draw);
      const Point second = c.second ? c.second(h) : first;
      ASSERT_GE(second.x, 0);
      h.sounds.clear();
      h.click(second.x, second.y, clickways::secondCount(way));
      h.draw(c.draw);  // a click that waited for this frame is read now
      EXPECT_EQ(c.measure(h) - before, clickways::isDouble(way) ? c.double_ : c.separate);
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
