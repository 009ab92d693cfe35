// A working building's production through the panel harness: the worker or
// the hire offer, queueing until the queue is full, the two-tap cancel with
// its time-out, the waiting goods, and queue slots that fit at any level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/building/production.h"
#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/life/fire.h"
#include "core/life/health.h"
#include "core/model/state.h"
#include "core/work/tick.h"
#include "game/panels/building/production.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 180, kY = 130, kW = 900, kH = 480;

struct Workshop {
  harness::Panel h;
  float s = 1;  // the UI scale of the window, which scales the content rectangle too
  int id = 0;

  explicit Workshop(core::Kind kind = core::Kind::bakery, bool staffed = true, float scale = 1)
      : h(int(1280 * scale), int(720 * scale)), s(scale) {
    core::Game& g = h.game();
    g.level = 30;
    g.chestSeen = g.level;
    g.coins = 100000;
    g.inventory.fill(500);
    core::Building* b = core::addBuilding(g, kind, 10, 10);
    id = b->id;
    if (staffed) {
      core::Villager* v = core::addVillager(g, core::kind(kind)->job);
      v->work = id;
      g.building(id)->worker = v->id;
    }
    h.app().panel = 2;
    h.app().selectedBuilding = id;
  }
  core::Building& b() { return *h.game().building(id); }
  void draw() {
    h.draw([this](game::App& app) { app.drawBuilding(kX * s, kY * s, kW * s, kH * s); });
  }
  // The middle of the first recipe card.
  harness::Tap tapFirstRecipe() { return h.tap(kX + 100, kY + 164 + 60); }
  // The X badge of queue slot i (all slots shown).
  harness::Tap tapCancel(int i) {
    const int n = core::buildingSlots(b());
    return h.tap(kX + kW - 72 * n + 72 * i + 64 - 7.2f, kY + 22 + 7.2f);
  }
};

std::string tr(const char* key) { return i18n::tr(key); }

TEST(Production, WorkerRowOrHireOffer) {
  {
    Workshop w;
    w.draw();
    const core::Villager& v = w.h.game().villagers.back();
    EXPECT_NE(w.h.text(v.name + " · " + game::jobName(v.job)), nullptr);
    EXPECT_NE(w.h.text(i18n::fmt("worker.level", {"1", "0"})), nullptr);
    EXPECT_NE(w.h.text(tr("building.queue")), nullptr);
  }
  {
    Workshop w(core::Kind::bakery, false);
    core::addVillager(w.h.game(), core::Job::none);
    w.draw();
    EXPECT_NE(w.h.text(i18n::fmt("worker.none", {game::jobName(core::kind(core::Kind::bakery)->job)}),
                       render::rgba(0xD2533F)),
              nullptr);
    ASSERT_NE(w.h.labelled(tr("hire.other")), nullptr);
    EXPECT_EQ(w.h.tapLabel(tr("hire.other")), harness::Tap::Ran);
    EXPECT_EQ(w.h.app().panel, 7);
    EXPECT_EQ(w.h.app().hireFor, w.id);
  }
}

// The hire offer hires through one command: the worker starts, the confirm
// sound plays and the tap is journalled; a workshop gone between the frame and
// the tap is refused aloud and nobody is hired or pays.
TEST(Production, HireOfferTapHiresOrIsRefusedAloud) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "workshop gone before the tap" : "workshop there");
    Workshop w(core::Kind::bakery, false);
    core::Game& g = w.h.game();
    const int candidate = core::addVillager(g, core::Job::none)->id;
    ASSERT_EQ(core::hireCandidate(g, w.id), candidate);
    const int cost = core::hireCost(g, candidate, w.id);
    const std::string name = g.villager(candidate)->name;
    const std::string label = cost < 1 ? i18n::fmt("hire.offer", {name})
                                       : i18n::fmt("hire.offer_train", {name, w.h.app().num(cost)});
    w.draw();
    w.h.journal();
    w.h.sounds.clear();
    const std::int64_t coins = g.coins;
    if (gone) std::erase_if(g.buildings, [&](const core::Building& b) { return b.id == w.id; });
    EXPECT_EQ(w.h.tapLabel(label), harness::Tap::Ran);
    const std::vector<std::string> journal = w.h.journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().rfind("tap \"" + label + "\"", 0), 0u) << journal.front();
    if (!gone) {
      EXPECT_EQ(w.b().worker, candidate);
      EXPECT_EQ(g.villager(candidate)->work, w.id);
      EXPECT_EQ(g.coins, coins - cost);
      EXPECT_EQ(w.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Confirm)}));
    } else {
      EXPECT_EQ(g.villager(candidate)->work, 0);
      EXPECT_EQ(g.coins, coins);
      EXPECT_NE(std::find(w.h.sounds.begin(), w.h.sounds.end(), int(sound::Sfx::Fail)), w.h.sounds.end());
      EXPECT_FALSE(w.h.toasts().empty());
      EXPECT_GE(journal.size(), 2u);  // the refusal's result line follows the tap
    }
  }
}

TEST(Production, QueueUntilFullThenCancelWithTwoTaps) {
  Workshop w;
  core::Game& g = w.h.game();
  const int places = core::buildingSlots(w.b());
  ASSERT_GT(places, 0);
  for (int i = 0; i < places; ++i) {
    w.draw();
    EXPECT_EQ(w.tapFirstRecipe(), harness::Tap::Ran);
  }
  EXPECT_EQ(int(w.b().queue.size()), places);
  EXPECT_TRUE(w.h.toasts().empty());
  w.draw();
  w.h.journal();
  w.tapFirstRecipe();
  EXPECT_EQ(w.h.journal(), (std::vector<std::string>{"result msg.queue_full", "toast! " + tr("msg.queue_full")}));
  EXPECT_EQ(int(w.b().queue.size()), places);

  // One tap warns, a second one on the same X cancels.
  w.h.app().saveSoon = false;
  w.draw();
  EXPECT_EQ(w.tapCancel(1), harness::Tap::Ran);
  EXPECT_EQ(int(w.b().queue.size()), places);
  EXPECT_EQ(w.h.toasts().back(), tr("queue.cancel_confirm"));
  w.draw();
  w.tapCancel(1);
  EXPECT_EQ(int(w.b().queue.size()), places - 1);
  EXPECT_TRUE(w.h.app().saveSoon);
  // After four seconds the second tap only warns again; another slot moves the warning.
  w.draw();
  w.tapCancel(0);
  w.h.advance(4.1);
  w.draw();
  w.tapCancel(0);
  EXPECT_EQ(int(w.b().queue.size()), places - 1);
  w.draw();
  w.tapCancel(1);
  w.draw();
  w.tapCancel(0);
  EXPECT_EQ(int(w.b().queue.size()), places - 1);
  EXPECT_EQ(w.h.app().cancelSlot, 0);

  // The armed task gone before the tap (the queue emptied): the X has nothing
  // left to cancel, so the tap does nothing at all, and the save-soon flag stays.
  w.draw();
  w.h.app().saveSoon = false;
  g.building(w.id)->queue.clear();
  w.h.journal();
  w.h.sounds.clear();
  const std::size_t toasts = w.h.toasts().size();
  w.tapCancel(0);
  EXPECT_FALSE(w.h.app().saveSoon);
  EXPECT_EQ(w.h.sounds, (std::vector<int>{int(sound::Sfx::Tap)})) << "the tap's click, no refusal";
  EXPECT_EQ(w.h.toasts().size(), toasts);
  EXPECT_TRUE(w.h.journal().empty());
}

// A slot's X acts only on the task it was drawn on. Two taps can meet one
// frame's hits (a fast double click) and a tick can run between the drawing
// and the tap (a hidden window): a task that finished or was cancelled moves
// the next one into its slot, and the X drawn there must not take that one,
// whose inputs would be lost. Queue [A running, B, C] of three recipes.
TEST(Production, CancelActsOnlyOnTheTaskDrawnUnderIt) {
  enum { A, B, C };
  const struct {
    const char* what;
    void (*play)(Workshop&);
    std::vector<int> left;  // the tasks still queued, of A, B, C
  } cases[] = {
      {"a double click on an armed X cancels its task, not the next",
       [](Workshop& w) {
         w.draw();
         w.tapCancel(1);  // armed on B
         w.draw();
         w.tapCancel(1);  // B cancelled
         w.tapCancel(1);  // the same frame's X: C sits there now
         w.draw();
         w.tapCancel(1);  // C drawn under it: a first tap only warns
       },
       {A, C}},
      {"a tap after an earlier tap of the same frame changed the list",
       [](Workshop& w) {
         w.draw();
         w.tapCancel(0);
         w.draw();
         w.tapCancel(0);  // A cancelled, B and C move up
         w.tapCancel(1);  // drawn on B
         w.tapCancel(1);
       },
       {B, C}},
      {"a tap after the game moved on without a draw",
       [](Workshop& w) {
         w.draw();
         w.tapCancel(1);  // armed on B
         core::tick(w.h.game(), w.b().queue[0].end);  // A finishes unseen
         w.tapCancel(1);  // the X drawn on B; C sits there now
       },
       {B, C}},
      {"the list moved on between two drawn frames",
       [](Workshop& w) {
         w.draw();
         w.tapCancel(1);
         core::tick(w.h.game(), w.b().queue[0].end);
         w.draw();
         w.tapCancel(1);  // C drawn there, not the task armed: a warning
       },
       {B, C}},
      {"two taps in one frame on a task still there cancel it",
       [](Workshop& w) {
         w.draw();
         w.tapCancel(1);
         w.tapCancel(1);
       },
       {A, C}},
      {"two taps a frame apart on a task still there cancel it",
       [](Workshop& w) {
         w.draw();
         w.tapCancel(2);
         w.draw();
         w.tapCancel(2);
       },
       {A, B}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workshop w;
    core::Game& g = w.h.game();
    ASSERT_GE(core::buildingSlots(w.b()), 3);
    std::vector<int> recipes;
    for (const core::Recipe* r : core::recipesFor(core::Kind::bakery))
      if (recipes.size() < 3 && g.level >= r->level && w.b().level >= r->tier)
        recipes.push_back(int(r - core::allRecipes().data()));
    ASSERT_EQ(recipes.size(), 3u);
    for (const int r : recipes) ASSERT_EQ(core::enqueue(g, w.id, r, w.h.app().now()), core::Result::ok);
    c.play(w);
    std::vector<int> want, left;
    for (const int task : c.left) want.push_back(recipes[std::size_t(task)]);
    for (const core::Task& task : w.b().queue) left.push_back(task.recipe);
    EXPECT_EQ(left, want);
  }
}

// An armed X outlasts a pause of production. While the worker is sick or the
// village strikes, every tick moves the queued tasks' times on, and the second
// tap a frame later must still find its task armed; a task that slid into the
// slot meanwhile must still not be taken. Queue of one recipe three times, so
// that only the queue's history tells the tasks apart.
TEST(Production, ArmedCancelOutlastsAPause) {
  const struct {
    const char* what;
    void (*pause)(core::Game&, int worker);
    bool headFinishes;  // the running task finishes between the two taps, before the pause
    int left;           // tasks still queued
    bool ringAfterTick;
  } cases[] = {
      {"worker sick", [](core::Game& g, int worker) { g.villager(worker)->sickUntil = g.lastTick + 600; }, false,
       2, true},
      {"village on strike",
       [](core::Game& g, int) {
         g.needsOn = 1;
         g.strike = 1;
         g.hungryMeals = 2;
       },
       false, 2, true},
      {"production running", [](core::Game&, int) {}, false, 2, true},
      {"worker sick after the running task finished: the next one slid into the slot",
       [](core::Game& g, int worker) { g.villager(worker)->sickUntil = g.lastTick + 600; }, true, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workshop w;
    core::Game& g = w.h.game();
    ASSERT_GE(core::buildingSlots(w.b()), 3);
    const core::Recipe* bread = core::recipesFor(core::Kind::bakery)[0];
    const int recipe = int(bread - core::allRecipes().data());
    const double now = w.h.app().now();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(core::enqueue(g, w.id, recipe, now), core::Result::ok);
    const int slot = c.headFinishes ? 1 : 2;
    w.draw();
    w.tapCancel(slot);  // armed
    ASSERT_EQ(w.b().queue.size(), 3u);
    g.lastTick = c.headFinishes ? w.b().queue[0].end : now;
    if (c.headFinishes) core::tick(g, g.lastTick);  // the first task done, the rest move up
    c.pause(g, w.b().worker);
    core::tick(g, g.lastTick + 1.0 / 60);
    w.h.advance(1.0 / 60);
    w.draw();
    const float slotX = kX + kW - 72 * float(core::buildingSlots(w.b())) + 72 * float(slot);
    bool ring = false;
    for (const render::DrawOp* op : w.h.ops(render::DrawOp::Ring))
      ring = ring || (op->colour == render::rgba(0xD2533F) && op->w == 64 && std::abs(op->x - slotX) < 0.5f);
    EXPECT_EQ(ring, c.ringAfterTick);
    w.tapCancel(slot);
    EXPECT_EQ(int(w.b().queue.size()), c.left);
  }
}

// A boat recipe with sixteen boats owned and queued: the fleet-full notice,
// important, with neither the refusal sound nor a result line; one boat fewer
// and the same tap queues the boat.
TEST(Production, BoatRecipeWithTheFleetFullSaysSoQuietly) {
  for (const int boats : {core::kMaxBoats, core::kMaxBoats - 1}) {
    SCOPED_TRACE(boats);
    Workshop w(core::Kind::shipyard);
    core::Game& g = w.h.game();
    ASSERT_GE(core::recipesFor(core::Kind::shipyard)[0]->boat, 0) << "the shipyard's first card is a boat";
    for (int i = 0; i < boats; ++i) {
      core::Vessel boat;
      boat.id = g.nextVesselId++;
      boat.home = g.isleId;
      g.vessels.push_back(boat);
    }
    w.draw();
    w.h.journal();
    w.h.sounds.clear();
    EXPECT_EQ(w.tapFirstRecipe(), harness::Tap::Ran);
    EXPECT_EQ(w.h.sounds, (std::vector<int>{int(sound::Sfx::Tap)})) << "the tap's click and nothing more";
    if (boats == core::kMaxBoats) {
      EXPECT_TRUE(w.b().queue.empty());
      EXPECT_EQ(w.h.journal(), (std::vector<std::string>{"toast! " + tr("sea.fleet_full")}));
      ASSERT_EQ(w.h.app().toasts.size(), 1u);
      EXPECT_EQ(w.h.app().toasts[0].text, tr("sea.fleet_full"));
      EXPECT_TRUE(w.h.app().toasts[0].important);
    } else {
      EXPECT_EQ(w.b().queue.size(), 1u);
      EXPECT_TRUE(w.h.app().toasts.empty());
    }
  }
}

TEST(Production, WaitingGoodsShowAtMostEight) {
  Workshop w;
  w.b().ready.assign(12, std::uint8_t(core::recipesFor(core::Kind::bakery)[0]->out));
  w.draw();
  EXPECT_NE(w.h.text(tr("building.ready")), nullptr);
  int icons = 0;
  for (const render::DrawOp* op : w.h.ops(render::DrawOp::Icon))
    icons += op->w == 34;
  EXPECT_EQ(icons, 8);
}

TEST(Production, SlotsFitAtAnyLevel) {
  // Far more places than room: they never reach past the panel's left half.
  EXPECT_EQ(game::shownSlots(3, 900, 1), 3);
  EXPECT_EQ(game::shownSlots(20000, 900, 1), 6);
  EXPECT_EQ(game::shownSlots(5, 60, 1), 1);
  EXPECT_EQ(game::shownSlots(0, 900, 1), 0);
  Workshop w(core::Kind::bakery, false);
  core::addVillager(w.h.game(), core::Job::none);
  w.b().level = 90000;
  w.draw();
  int slots = 0;
  for (const render::DrawOp* op : w.h.ops(render::DrawOp::Box))
    slots += op->w == 64 && op->h == 64;
  EXPECT_LE(slots, 6);
  EXPECT_NE(w.h.text("+" + std::to_string(core::buildingSlots(w.b()) - 5)), nullptr);
  // The hire offer keeps a width a finger can hit.
  const game::App::Hit* hire = nullptr;
  for (const auto& hit : w.h.app().lastHits)
    if (hit.tap >= 0 && w.h.app().tapLabel(hit) != tr("hire.other") && w.h.app().tapLabel(hit) != tr("btn.move"))
      hire = &hit;
  ASSERT_NE(hire, nullptr);
  EXPECT_GE(hire->w, 60);
}

TEST(Production, FireStationStatus) {
  {
    // No firefighter: nobody turns out, even with a run on the list.
    Workshop w(core::Kind::firestation, false);
    core::Game::FireRun run;
    run.station = w.id;
    run.target = w.id;
    w.h.game().fireRuns.push_back(run);
    w.draw();
    EXPECT_NE(w.h.text(tr("fire.station_need"), render::rgba(0xD2533F)), nullptr);
    EXPECT_EQ(w.h.labelled(tr("btn.move")), nullptr);
  }
  {
    Workshop w(core::Kind::firestation);
    w.draw();
    const int chance = core::fireChance(w.h.game(), w.b());
    EXPECT_NE(w.h.text(i18n::fmt("fire.station_ready", {std::to_string(chance)}), render::rgba(0x3E2E22)), nullptr);
    // Out to a building that has since gone: "?".
    core::Game::FireRun run;
    run.station = w.id;
    run.target = 999;
    w.h.game().fireRuns.push_back(run);
    w.draw();
    EXPECT_NE(w.h.text(i18n::fmt("fire.station_out", {"?"}), render::rgba(0xD2533F)), nullptr);
  }
}

TEST(Production, HospitalAndLodge) {
  {
    Workshop w(core::Kind::hospital, false);
    core::Game& g = w.h.game();
    core::Villager* sick = core::addVillager(g, core::Job::none);
    sick->sickUntil = w.h.app().now() - 5;  // overdue, still lying there
    sick->hospital = w.id;
    const std::string name = sick->name;
    w.draw();
    EXPECT_NE(w.h.text(tr("hospital.need_doctor"), render::rgba(0xD2533F)), nullptr);
    EXPECT_NE(w.h.text(i18n::fmt("hospital.beds", {std::to_string(core::hospitalPatients(g, w.id)),
                                                   std::to_string(core::hospitalBeds(w.b()))})),
              nullptr);
    EXPECT_NE(w.h.text(name), nullptr);
    EXPECT_NE(w.h.text(i18n::fmt("hospital.patient", {w.h.app().timeText(0)})), nullptr);
    EXPECT_EQ(w.h.text(tr("hospital.empty")), nullptr);
  }
  {
    Workshop w(core::Kind::hospital);
    w.draw();
    EXPECT_NE(w.h.text(tr("hospital.empty")), nullptr);
  }
  {
    Workshop w(core::Kind::huntlodge);
    w.draw();
    const std::vector<std::string> rows = w.h.app().ui.wrap(0, tr("lodge.info"), kW);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(w.h.text(rows[0], render::rgba(0x7A6450)), nullptr);
    EXPECT_EQ(w.h.labelled(tr("btn.move")), nullptr);
  }
}

TEST(AutoMode, GearBadgeAndBar) {
  Workshop w;
  core::Game& g = w.h.game();
  game::App& app = w.h.app();
  std::vector<int> allowed;
  for (const core::Recipe* r : core::recipesFor(core::Kind::bakery))
    if (core::autoAllowed(*r) && g.level >= r->level && w.b().level >= r->tier)
      allowed.push_back(int(r - core::allRecipes().data()));
  ASSERT_GE(allowed.size(), 2u);
  w.draw();
  EXPECT_NE(w.h.text(tr("wauto.pick"), render::rgba(0x7A6450)), nullptr);
  // An empty list: a pale badge without a tap area (the bar's blocker-free spot at the badge misses).
  EXPECT_EQ(w.h.tap(kX + 24, kY + 164 + 20), harness::Tap::Missed);

  // The first recipe card's gear lists it and switches auto mode on.
  const float gearX = kX + (kW - 12) / 3 - 22, gearY = kY + 214 + 22;
  w.h.journal();
  EXPECT_EQ(w.h.tap(gearX, gearY), harness::Tap::Ran);
  EXPECT_TRUE(w.b().hasAuto(allowed[0]));
  EXPECT_EQ(w.b().autoOn, 1);
  EXPECT_EQ(w.h.toasts().back(), i18n::fmt("wauto.on", {game::kindName(core::Kind::bakery)}));
  EXPECT_EQ(w.h.journal()[0], "tap \"auto recipe\" on building#" + std::to_string(w.id) + " recipe#" +
                                 std::to_string(allowed[0]));
  EXPECT_TRUE(app.saveSoon);
  const core::Recipe& first = *core::recipe(allowed[0]);
  const std::string fee = app.num(core::autoCycleCost(g, first));
  w.draw();
  EXPECT_NE(w.h.text(i18n::fmt("wauto.line_on", {game::itemName(first.out), fee}), render::rgba(0x3E2E22)), nullptr);
  // Waiting for ingredients: the line turns red with its reason.
  w.b().autoNote = std::uint8_t(core::Result::no_material);
  w.draw();
  EXPECT_NE(w.h.text(i18n::fmt("wauto.line_on", {game::itemName(first.out), fee}) + " · " + tr("wauto.wait_mat"),
                     render::rgba(0xD2533F)),
            nullptr);
  w.b().autoNote = 0;
  // The badge switches the building off and keeps the list.
  w.h.journal();
  EXPECT_EQ(w.h.tap(kX + 24, kY + 164 + 20), harness::Tap::Ran);
  EXPECT_EQ(w.b().autoOn, 0);
  EXPECT_TRUE(w.b().hasAuto(allowed[0]));
  EXPECT_EQ(w.h.journal()[0], "tap \"auto workshop\" off building#" + std::to_string(w.id));
  w.draw();
  EXPECT_NE(w.h.text(i18n::fmt("wauto.line_off", {game::itemName(first.out), fee}), render::rgba(0x7A6450)), nullptr);
  // The last listed recipe's gear unlists it, and auto mode is off with a pale badge.
  w.draw();
  w.h.tap(gearX, gearY);
  EXPECT_FALSE(w.b().hasAuto(allowed[0]));
  EXPECT_EQ(w.b().autoOn, 0);
  w.draw();
  EXPECT_NE(w.h.text(tr("wauto.pick")), nullptr);
}

// The badge's tap area is the disc's square grown by 4 design units on every
// side: at every UI scale a tap 3 units beside the disc reaches it and one 5
// units beside it does not. The bar's badge sits at (x + 24, top + 20), radius 15.
TEST(AutoMode, BadgeMarginGrowsWithTheScale) {
  const struct {
    float dx, dy;  // design units from the disc's centre
    harness::Tap tap;
  } taps[] = {
      {15 + 3, 0, harness::Tap::Ran},   {-15 - 3, 0, harness::Tap::Ran},  {0, 15 + 3, harness::Tap::Ran},
      {0, -15 - 3, harness::Tap::Ran},  {15 + 5, 0, harness::Tap::Missed}, {0, -15 - 5, harness::Tap::Missed},
  };
  for (const float scale : {0.55f, 1.0f, 1.5f, 2.0f, 3.0f}) {
    Workshop w(core::Kind::bakery, true, scale);
    ASSERT_FLOAT_EQ(w.h.app().uiScale, scale);
    int listed = -1;
    for (const core::Recipe* r : core::recipesFor(core::Kind::bakery))
      if (listed < 0 && core::autoAllowed(*r) && r->level <= w.h.game().level && r->tier <= w.b().level)
        listed = int(r - core::allRecipes().data());
    ASSERT_EQ(core::toggleAutoRecipe(w.h.game(), w.id, listed), core::Result::ok);
    for (const auto& t : taps) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << ", tap at " << t.dx << ", " << t.dy);
      const int before = w.b().autoOn;
      w.draw();
      EXPECT_EQ(w.h.tap((kX + 24 + t.dx) * scale, (kY + 164 + 20 + t.dy) * scale), t.tap);
      EXPECT_EQ(w.b().autoOn != before, t.tap == harness::Tap::Ran) << "a tap that reached the badge switched it";
    }
  }
}

}  // namespace
