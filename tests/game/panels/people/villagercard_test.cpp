// A villager card's right part through the harness: the activity line, its
// colour and the status icon for every row of the rule table; the job-offer
// carousel and taking an offer; the Job button; hiring with training, and a
// hire for a building that vanished, which must cost nothing; the auto switch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/building/workshop.h"
#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/island/seachart.h"
#include "core/model/state.h"
#include "game/panels/people/people.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/panels/people/village.h"

namespace {

using namespace peopletest;
constexpr double kNow = 1.0e6;

int recipeOf(core::Kind kind, bool boat) {
  const auto& all = core::allRecipes();
  for (int i = 0; i < int(all.size()); ++i)
    if (all[i].kind == kind && (all[i].boat >= 0) == boat && (boat || all[i].gearSlot < 0)) return i;
  return -1;
}

struct Card : Village {
  Card() : Village(7, 30) {
    h.game().coins = 100000;
  }
  int add(core::Job job) { return core::addVillager(h.game(), job)->id; }
  core::Villager& v(int id) { return *h.game().villager(id); }
  void draw() {
    h.draw([](game::App& app) { app.drawVillagers(kX, kY, kW, kH); });
  }
  // The middle line of the first card, and where the right part starts.
  float middle(bool hire = false) {
    const float lh0 = h.app().ui.lineHeight(0);
    return kY + 2 * lh0 + 14 + (hire ? 0 : 52) + 38;
  }
  static float right() { return kX + 0.34f * kW + 108; }
};

TEST(VillagerCard, ActivityForEveryRuleRow) {
  Card c;
  core::Game& g = c.h.game();
  const int bakery = core::addBuilding(g, core::Kind::bakery, 4, 4)->id;
  const int yard = core::addBuilding(g, core::Kind::shipyard, 10, 4)->id;
  const int bread = recipeOf(core::Kind::bakery, false), boat = recipeOf(core::Kind::shipyard, true);
  ASSERT_GE(bread, 0);
  ASSERT_GE(boat, 0);
  const core::Recipe& boatRecipe = core::allRecipes()[boat];
  const std::string vessel = tr((std::string("vessel.") + core::vesselDef(core::VesselType(boatRecipe.boat)).key).c_str());

  struct Row {
    const char* what;
    std::function<void(core::Villager&, core::Gather&)> setUp;  // the gather is kept only when hasGather
    bool hasGather;
    std::string text;
    bool busy;
    int item;
  };
  const std::vector<Row> rows = {
      {"sick at home", [](core::Villager& v, core::Gather&) { v.sickUntil = kNow + 65; }, false,
       i18n::fmt("people.sick_home", {"1:05"}), false, -1},
      {"sick in hospital", [](core::Villager& v, core::Gather&) { v.sickUntil = kNow - 5, v.hospital = 9; }, false,
       i18n::fmt("people.sick_hospital", {"0:00"}), false, -1},
      {"heading home", [](core::Villager&, core::Gather& j) { j.stopping = 1; }, true, tr("people.going_home"), true, -1},
      {"delivering", [](core::Villager&, core::Gather& j) { j.phase = core::GatherPhase::ToStore, j.carryItem = core::Item::stone; },
       true, i18n::fmt("people.delivering", {game::itemName(core::Item::stone)}), true, int(core::Item::stone)},
      {"hunting", [](core::Villager&, core::Gather& j) { j.hunt = 1, j.wildKind = core::WildKind::Boar; }, true,
       i18n::fmt("people.hunting", {tr("wild.boar")}), true, 79},
      {"gathering", [](core::Villager&, core::Gather& j) { j.targetKind = core::NatureKind::oak; }, true,
       i18n::fmt("people.gathering", {tr("nature.1")}), true, int(core::gatherDef(core::NatureKind::oak)->item)},
      {"buying seed", [](core::Villager&, core::Gather& j) { j.fieldId = 3, j.crop = core::Item::carrot, j.buyingSeed = 1; },
       true, i18n::fmt("people.buying_seed", {game::itemName(core::Item::carrot)}), true, int(core::Item::carrot)},
      {"farming", [](core::Villager&, core::Gather& j) { j.fieldId = 3, j.crop = core::Item::carrot; }, true,
       i18n::fmt("people.farming", {game::itemName(core::Item::carrot)}), true, int(core::Item::carrot)},
      {"watering", [](core::Villager&, core::Gather& j) { j.fieldId = 3, j.crop = core::Item::carrot, j.watering = 2; },
       true, i18n::fmt("people.watering", {game::itemName(core::Item::carrot)}), true, int(core::Item::carrot)},
      {"farmer, auto on", [](core::Villager& v, core::Gather&) { v.job = core::Job::farmer, v.autoWork = 1; }, false,
       tr("people.at_fields"), true, -1},
      {"hunter waiting", [](core::Villager& v, core::Gather&) { v.job = core::Job::hunter, v.autoWork = 1; }, false,
       tr("people.auto_wait"), true, -1},
      {"hunter, auto off", [](core::Villager& v, core::Gather&) { v.job = core::Job::hunter, v.autoWork = 0; }, false,
       tr("hint.auto_off"), false, -1},
      {"baking", [&](core::Villager& v, core::Gather&) {
         v.job = core::Job::baker, v.work = bakery;
         g.building(bakery)->queue = {{bread, kNow - 10, kNow + 50}};
       }, false, i18n::fmt("people.making", {game::kindName(core::Kind::bakery),
                                             game::itemName(core::allRecipes()[bread].out)}), true,
       int(core::allRecipes()[bread].out)},
      {"queue not started", [&](core::Villager& v, core::Gather&) {
         v.job = core::Job::baker, v.work = bakery;
         g.building(bakery)->queue = {{bread, kNow + 10, kNow + 50}};
       }, false, game::kindName(core::Kind::bakery), true, -1},
      {"building a boat", [&](core::Villager& v, core::Gather&) {
         v.job = core::Job::shipwright, v.work = yard;
         g.building(yard)->queue = {{boat, kNow - 10, kNow + 50}};
       }, false, i18n::fmt("people.making", {game::kindName(core::Kind::shipyard), vessel}), true, -1},
      {"no work", [](core::Villager& v, core::Gather&) { v.job = core::Job::none; }, false, tr("people.idle"), false, -1},
      {"a child", [](core::Villager& v, core::Gather&) { v.child = 1, v.job = core::Job::none; }, false, tr("people.idle"),
       false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g.gathers.clear();
    g.villagers.clear();
    const int id = c.add(core::Job::baker);
    core::Gather job;
    job.villagerId = id;
    row.setUp(c.v(id), job);
    if (row.hasGather) g.gathers.push_back(job);
    EXPECT_EQ(game::activityText(g, c.v(id), kNow), row.text);
    EXPECT_EQ(game::activityBusy(g, c.v(id)), row.busy);
    EXPECT_EQ(game::statusItem(g, c.v(id), kNow), row.item);
  }

  // At sea: fishing from the boat, with the fish.
  g.villagers.clear();
  const int sailor = c.add(core::Job::fisher);
  core::Vessel rowboat;
  rowboat.id = 1;
  rowboat.state = core::VesselState::Fishing;
  rowboat.home = g.isleId;
  rowboat.crew = sailor;
  g.vessels.push_back(rowboat);
  EXPECT_EQ(game::activityText(g, c.v(sailor), kNow), tr("people.fishing_boat"));
  EXPECT_TRUE(game::activityBusy(g, c.v(sailor)));
  EXPECT_EQ(game::statusItem(g, c.v(sailor), kNow), 12);
}

TEST(VillagerCard, DrawnLineColourAndControlsByState) {
  Card c;
  core::Game& g = c.h.game();
  const int child = c.add(core::Job::none);
  c.v(child).child = 1;
  c.draw();
  EXPECT_NE(c.h.text(tr("people.idle"), render::rgba(0xD2533F)), nullptr);
  EXPECT_EQ(c.h.tapLabel(tr("people.job")), harness::Tap::Missed);  // disabled for a child
  EXPECT_EQ(c.h.text(tr("people.auto")), nullptr);

  g.villagers.clear();
  const int baker = c.add(core::Job::baker);
  c.draw();
  EXPECT_EQ(c.h.text(tr("people.auto")), nullptr);  // no finder of its own work: no switch
  EXPECT_EQ(c.h.tapLabel(tr("people.job")), harness::Tap::Ran);
  EXPECT_EQ(c.h.app().panel, 8);
  EXPECT_EQ(c.h.app().jobPickVillager, baker);
}

TEST(VillagerCard, CarouselWrapsAndTakesAnOffer) {
  Card c;
  core::Game& g = c.h.game();
  core::addBuilding(g, core::Kind::bakery, 4, 4);
  core::Building* site = core::addBuilding(g, core::Kind::dairy, 10, 4);
  site->buildEnd = c.h.app().now() + 100;  // a site is no workplace yet
  const int id = c.add(core::Job::none);
  const std::vector<core::JobOffer> offers = core::jobOffers(g, id, 32, true);
  const int n = int(offers.size());
  ASSERT_GT(n, 2);
  EXPECT_EQ(offers[0].job, core::Job::baker);
  EXPECT_EQ(offers[0].building, g.buildings[0].id);
  // A card seen for the first time remembers the first offer.
  c.draw();
  EXPECT_EQ(c.h.app().jobOffer[id].job, offers[0].job);
  EXPECT_EQ(c.h.app().jobOffer[id].building, offers[0].building);
  c.h.app().jobOffer[id] = {offers[1].job, offers[1].building};
  c.draw();
  EXPECT_NE(c.h.text(game::jobName(offers[1].job)), nullptr);
  EXPECT_EQ(game::wrapIndex(-1, n), n - 1);
  EXPECT_EQ(game::wrapIndex(2 * n + 1, n), 1);

  // Back from the second to the first, back again wraps to the last; forward returns to the first.
  const float m = c.middle(), back = Card::right() + 22;
  EXPECT_EQ(c.h.tap(back, m), harness::Tap::Ran);
  EXPECT_EQ(c.h.app().jobOffer[id].job, offers[0].job);
  EXPECT_EQ(c.h.app().jobOffer[id].building, offers[0].building);
  c.draw();
  EXPECT_NE(c.h.text(i18n::fmt("people.holders", {"0"}) + "  ·  " +
                     i18n::fmt("people.cost", {c.h.app().num(core::job(core::Job::baker)->trainCost)})),
            nullptr);
  c.h.tap(back, m);
  EXPECT_EQ(c.h.app().jobOffer[id].job, offers[std::size_t(n - 1)].job);
  c.draw();
  EXPECT_NE(c.h.text(game::jobName(offers[std::size_t(n - 1)].job)), nullptr);
  EXPECT_EQ(c.h.tapLabel(""), harness::Tap::Ran);  // the last empty label is the forward arrow
  EXPECT_EQ(c.h.app().jobOffer[id].job, offers[0].job);
  c.draw();

  // Short of coins the Assign button is disabled; with them it hires into the bakery.
  g.coins = offers[0].cost - 1;
  c.draw();
  EXPECT_EQ(c.h.tapLabel(tr("people.take_job")), harness::Tap::Missed);
  g.coins = offers[0].cost;
  c.draw();
  c.h.journal();
  EXPECT_EQ(c.h.tapLabel(tr("people.take_job")), harness::Tap::Ran);
  EXPECT_EQ(c.v(id).job, core::Job::baker);
  EXPECT_EQ(c.v(id).work, g.buildings[0].id);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(c.h.app().jobOffer.count(id), 0u);
  EXPECT_EQ(c.h.sounds.back(), int(sound::Sfx::Bustle));
  EXPECT_TRUE(c.h.app().saveSoon);
  EXPECT_EQ(c.h.journal(), (std::vector<std::string>{"tap \"" + tr("people.take_job") + "\" in villagers", "result msg.ok"}));
}

// The offer a card shows for the choice remembered: the choice wherever the
// list holds it now, for a workplace taken the same job at another workplace,
// else the first offer.
TEST(VillagerCard, ShownOfferFollowsTheChoiceNotItsPlace) {
  using core::Job;
  // A list as a jobless villager's: vacant workplaces in front, outdoor jobs, closed entries.
  const std::vector<core::JobOffer> offers = {
      {Job::miller, 7, 80, 1}, {Job::baker, 9, 120, 1}, {Job::dairy, 11, 150, 1},
      {Job::feller, 0, 50, 1}, {Job::hunter, 0, 90, 1}, {Job::herder, 0, 60, 0},
  };
  struct Row {
    const char* what;
    game::OfferChoice choice;
    int shown;
  };
  const std::vector<Row> rows = {
      {"nothing chosen yet", {}, 0},
      {"an outdoor job, behind the vacancies", {Job::feller, 0}, 3},
      {"a closed job", {Job::herder, 0}, 5},
      {"a workplace, still vacant", {Job::dairy, 11}, 2},
      {"a job chosen closed whose workplace opened", {Job::baker, 0}, 1},
      {"a workplace taken: the same job where another of its workplaces waits", {Job::baker, 4}, 1},
      {"a workplace taken: its job closed now", {Job::herder, 3}, 0},
      {"a job no longer offered", {Job::teacher, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(game::shownOffer(offers, row.choice), row.shown);
  }
  EXPECT_EQ(game::shownOffer({}, {Job::hunter, 0}), -1);
}

// The "No job" tab with jobless villagers, one card each, and a reader of
// what a card's offer box shows: the job name and the line below it.
struct Carousel : Card {
  Carousel() { h.app().villagersTab = 2; }
  float cardMiddle(int card) { return middle() + 84 * card; }
  static float boxCentre() {
    const float R = right(), B = kX + kW - R - 252;
    return R + 52 + B / 2;
  }
  // The text of font `font` centred in the offer box of card `card`; "" for none.
  std::string boxText(int card, int font) {
    const float m = cardMiddle(card);
    for (const render::DrawOp* op : h.ops(render::DrawOp::Text))
      if (op->id == font && std::abs(op->x - boxCentre()) < 0.5f && op->y > m - 26 && op->y < m + 26)
        return std::string(h.log.text(*op));
    return "";
  }
  std::string shownJob(int card = 0) { return boxText(card, 1); }
  std::string shownLine(int card = 0) { return boxText(card, 2); }
  void forward(int card = 0) {
    ASSERT_EQ(h.tap(right() + 60 + (kX + kW - right() - 252) + 22, cardMiddle(card)), harness::Tap::Ran);
    draw();
  }
  void back(int card = 0) {
    ASSERT_EQ(h.tap(right() + 22, cardMiddle(card)), harness::Tap::Ran);
    draw();
  }
  // Turns the card with the forward arrow until it shows the job.
  void turnTo(core::Job job, int card = 0) {
    draw();
    for (int turns = 0; turns < 32 && shownJob(card) != game::jobName(job); ++turns) forward(card);
    ASSERT_EQ(shownJob(card), game::jobName(job));
  }
  // The line an offer of the job shows on villager id's card as the list holds it now.
  std::string lineOf(int id, core::Job job) {
    for (const core::JobOffer& offer : core::jobOffers(h.game(), id, 32, true)) {
      if (offer.job != job) continue;
      std::string line = i18n::fmt("people.holders", {std::to_string(core::jobHolders(h.game(), job))});
      if (offer.cost > 0) line += "  ·  " + i18n::fmt("people.cost", {h.app().num(offer.cost)});
      if (!offer.open) line += "  ·  " + tr("people.no_workshop");
      return line;
    }
    return "";
  }
  int placeOf(int id, core::Job job) {
    const std::vector<core::JobOffer> offers = core::jobOffers(h.game(), id, 32, true);
    for (int i = 0; i < int(offers.size()); ++i)
      if (offers[i].job == job) return i;
    return -1;
  }
};

// A workplace that becomes vacant joins the offers in front of the one the
// player turned to; the card keeps showing that job, the arrows turn from its
// new place, and Assign trains it for the price shown. A second card, never
// turned, keeps the offer it first showed.
TEST(VillagerCard, CarouselKeepsTheChosenJobWhenAWorkplaceFallsVacant) {
  struct Row {
    const char* what;
    core::Job chosen;
    // Frees a workplace (given the staffed bakery and coop and the feed mill site); returns it.
    std::function<int(Carousel&, int bakery, int coop, int mill)> vacate;
    bool intoTheVacancy;  // the chosen job is the one whose workplace fell vacant
  };
  const std::vector<Row> rows = {
      {"the coop's herder retrained", core::Job::herder,
       [](Carousel& c, int, int coop, int) {
         EXPECT_EQ(core::train(c.h.game(), c.h.game().building(coop)->worker, core::Job::farmer), core::Result::ok);
         return coop;
       }, true},
      {"the bakery's baker released", core::Job::feller,
       [](Carousel& c, int bakery, int, int) {
         EXPECT_EQ(core::assign(c.h.game(), c.h.game().building(bakery)->worker, 0), core::Result::ok);
         return bakery;
       }, false},
      {"the feed mill finished", core::Job::miller,
       [](Carousel& c, int, int, int mill) {
         c.h.game().building(mill)->buildEnd = c.h.app().now() - 1;
         core::finishConstruction(c.h.game(), c.h.app().now());
         EXPECT_EQ(c.h.game().building(mill)->buildEnd, 0);
         return mill;
       }, true},
  };
  // Each row on an island of its own; an assertion ends only its row.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    [&] {
      Carousel c;
      core::Game& g = c.h.game();
      core::addBuilding(g, core::Kind::dairy, 22, 4);  // a vacancy ahead of all the others
      const int bakery = core::addBuilding(g, core::Kind::bakery, 4, 4)->id;
      const int coop = core::addBuilding(g, core::Kind::chickencoop, 10, 4)->id;
      const int mill = core::addBuilding(g, core::Kind::feedmill, 16, 4)->id;
      g.building(mill)->buildEnd = c.h.app().now() + 100;  // still a site
      const int baker = c.add(core::Job::baker), herder = c.add(core::Job::herder);
      ASSERT_EQ(core::assign(g, baker, bakery), core::Result::ok);
      ASSERT_EQ(core::assign(g, herder, coop), core::Result::ok);
      const int neu = c.add(core::Job::none), other = c.add(core::Job::none);

      c.turnTo(row.chosen, 0);
      const std::string untouched = c.shownJob(1);
      ASSERT_FALSE(untouched.empty());
      const int before = c.placeOf(neu, row.chosen);
      ASSERT_EQ(c.shownLine(0), c.lineOf(neu, row.chosen));

      const int vacated = row.vacate(c, bakery, coop, mill);
      const std::vector<core::JobOffer> offers = core::jobOffers(g, neu, 32, true);
      const int now = c.placeOf(neu, row.chosen);
      ASSERT_EQ(offers[1].building, vacated);  // it joined the list behind the dairy
      ASSERT_EQ(now, row.intoTheVacancy ? 1 : before + 1);
      c.draw();
      EXPECT_EQ(c.shownJob(0), game::jobName(row.chosen));
      EXPECT_EQ(c.shownLine(0), c.lineOf(neu, row.chosen));
      EXPECT_EQ(c.shownJob(1), untouched);

      // The arrows step from where the chosen offer is now.
      c.forward(0);
      EXPECT_EQ(c.shownJob(0), game::jobName(offers[std::size_t(now + 1) % offers.size()].job));
      c.back(0);
      EXPECT_EQ(c.shownJob(0), game::jobName(row.chosen));

      // Assign trains the job shown, into its workplace when it has one, for the price shown.
      const int coins = g.coins, price = core::job(row.chosen)->trainCost;
      ASSERT_NE(c.shownLine(0).find(c.h.app().num(price)), std::string::npos);
      ASSERT_EQ(c.h.tapLabel(tr("people.take_job"), 0), harness::Tap::Ran);
      EXPECT_EQ(c.v(neu).job, row.chosen);
      EXPECT_EQ(c.v(neu).work, row.intoTheVacancy ? vacated : 0);
      EXPECT_EQ(coins - g.coins, price);
      EXPECT_EQ(c.v(other).job, core::Job::none);
    }();
  }
}

// The chosen workplace taken while another workplace of the same job waits
// (one falling vacant, or one just built): the card stays on that job, now at
// the other workplace, rather than turning to the first offer; Assign takes
// it there.
TEST(VillagerCard, CarouselKeepsTheJobAtAnotherWorkplaceWhenItsOwnIsTaken) {
  struct Row {
    const char* what;
    // Opens the second bakery, given its baker (working there) and its id.
    std::function<void(Carousel&, int baker, int bakery)> open;
    bool built;  // the second bakery is a site until open
  };
  const std::vector<Row> rows = {
      {"the other bakery's baker released",
       [](Carousel& c, int baker, int) { EXPECT_EQ(core::assign(c.h.game(), baker, 0), core::Result::ok); }, false},
      {"the other bakery finished",
       [](Carousel& c, int, int bakery) {
         c.h.game().building(bakery)->buildEnd = c.h.app().now() - 1;
         core::finishConstruction(c.h.game(), c.h.app().now());
         EXPECT_EQ(c.h.game().building(bakery)->buildEnd, 0);
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    [&] {
      Carousel c;
      core::Game& g = c.h.game();
      core::addBuilding(g, core::Kind::dairy, 22, 4);  // the first offer, which the card must not turn to
      const int chosen = core::addBuilding(g, core::Kind::bakery, 4, 4)->id;
      const int other = core::addBuilding(g, core::Kind::bakery, 10, 4)->id;
      // A baker without a workplace would take the finished bakery himself.
      const int baker = row.built ? 0 : c.add(core::Job::baker), taker = c.add(core::Job::baker);
      if (row.built)
        g.building(other)->buildEnd = c.h.app().now() + 100;  // still a site
      else
        ASSERT_EQ(core::assign(g, baker, other), core::Result::ok);
      const int neu = c.add(core::Job::none);

      c.turnTo(core::Job::baker);
      ASSERT_EQ(c.h.app().jobOffer[neu].building, chosen);
      ASSERT_EQ(core::assign(g, taker, chosen), core::Result::ok);
      row.open(c, baker, other);
      const std::vector<core::JobOffer> offers = core::jobOffers(g, neu, 32, true);
      const int place = c.placeOf(neu, core::Job::baker);
      ASSERT_GT(place, 0) << "the baker's offer is not the first one";
      ASSERT_EQ(offers[std::size_t(place)].building, other);
      c.draw();
      EXPECT_EQ(c.shownJob(), game::jobName(core::Job::baker));
      EXPECT_EQ(c.shownLine(), c.lineOf(neu, core::Job::baker));
      EXPECT_EQ(c.h.app().jobOffer[neu].building, other);

      const int coins = g.coins;
      ASSERT_EQ(c.h.tapLabel(tr("people.take_job")), harness::Tap::Ran);
      EXPECT_EQ(c.v(neu).job, core::Job::baker);
      EXPECT_EQ(c.v(neu).work, other);
      EXPECT_EQ(coins - g.coins, core::job(core::Job::baker)->trainCost);
      EXPECT_EQ(g.building(chosen)->worker, taker);
    }();
  }
}

// A chosen workplace offer whose building another villager takes is gone: the
// card shows the first offer, and Assign takes that one.
TEST(VillagerCard, CarouselShowsTheFirstOfferWhenTheChosenOneIsGone) {
  Carousel c;
  core::Game& g = c.h.game();
  const int windmill = core::addBuilding(g, core::Kind::windmill, 4, 4)->id;
  const int bakery = core::addBuilding(g, core::Kind::bakery, 10, 4)->id;
  const int neu = c.add(core::Job::none), baker = c.add(core::Job::baker);
  c.turnTo(core::Job::baker);
  ASSERT_EQ(c.placeOf(neu, core::Job::baker), 1);
  ASSERT_EQ(core::assign(g, baker, bakery), core::Result::ok);
  c.draw();
  EXPECT_EQ(c.shownJob(), game::jobName(core::Job::miller));
  EXPECT_EQ(c.shownLine(), c.lineOf(neu, core::Job::miller));
  const int coins = g.coins;
  ASSERT_EQ(c.h.tapLabel(tr("people.take_job")), harness::Tap::Ran);
  EXPECT_EQ(c.v(neu).job, core::Job::miller);
  EXPECT_EQ(c.v(neu).work, windmill);
  EXPECT_EQ(coins - g.coins, core::job(core::Job::miller)->trainCost);
  EXPECT_EQ(g.building(bakery)->worker, baker);
}

// Assign acts on the offer its card was drawn with: when that workplace is
// taken before the tap, it refuses and charges nothing.
TEST(VillagerCard, AssignRefusesAnOfferTakenSinceTheCardWasDrawn) {
  Carousel c;
  core::Game& g = c.h.game();
  core::addBuilding(g, core::Kind::windmill, 4, 4);
  const int bakery = core::addBuilding(g, core::Kind::bakery, 10, 4)->id;
  const int neu = c.add(core::Job::none), baker = c.add(core::Job::baker);
  c.turnTo(core::Job::baker);
  ASSERT_EQ(core::assign(g, baker, bakery), core::Result::ok);  // between the frame and the tap
  const int coins = g.coins;
  ASSERT_EQ(c.h.tapLabel(tr("people.take_job")), harness::Tap::Ran);
  EXPECT_EQ(c.v(neu).job, core::Job::none);
  EXPECT_EQ(g.coins, coins);
  EXPECT_EQ(g.building(bakery)->worker, baker);
  EXPECT_EQ(c.v(baker).work, bakery);
  EXPECT_EQ(c.h.toasts(), std::vector<std::string>{tr("msg.invalid")});
}

TEST(VillagerCard, HireTrainsAndAssignsAndAGoneBuildingCostsNothing) {
  Card c;
  core::Game& g = c.h.game();
  const int bakery = core::addBuilding(g, core::Kind::bakery, 4, 4)->id;
  const int id = c.add(core::Job::none);
  const int cost = core::job(core::Job::baker)->trainCost;
  g.coins = cost;
  c.h.app().hireFor = bakery;
  c.draw();
  EXPECT_EQ(c.h.tapLabel(tr("hire.take")), harness::Tap::Ran);
  EXPECT_EQ(c.v(id).job, core::Job::baker);
  EXPECT_EQ(g.building(bakery)->worker, id);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(c.h.app().panel, 2);
  EXPECT_EQ(c.h.app().selectedBuilding, bakery);
  EXPECT_EQ(c.h.app().hireFor, 0);
  EXPECT_EQ(c.h.sounds.back(), int(sound::Sfx::Confirm));

  // The building burns down between the frame and the tap: refused, and the training is not paid.
  const int mill = core::addBuilding(g, core::Kind::windmill, 10, 10)->id;
  const int other = c.add(core::Job::none);
  g.coins = 100000;
  c.h.app().panel = 7;
  c.h.app().hireFor = mill;
  c.draw();
  g.buildings.pop_back();
  c.h.journal();
  EXPECT_EQ(c.h.tapLabel(tr("hire.take")), harness::Tap::Ran);
  EXPECT_EQ(g.coins, 100000);
  EXPECT_EQ(c.v(other).job, core::Job::none);
  EXPECT_EQ(c.h.app().panel, 7);
  EXPECT_EQ(c.h.toasts().back(), tr("msg.invalid"));
  EXPECT_EQ(c.h.sounds.back(), int(sound::Sfx::Fail));

  // Short of coins for the training: its refusal, nothing else.
  const int barn = core::addBuilding(g, core::Kind::windmill, 16, 16)->id;
  g.coins = 0;
  c.h.app().hireFor = barn;
  c.draw();
  c.h.tapLabel(tr("hire.take"));
  EXPECT_EQ(g.building(barn)->worker, 0);
  EXPECT_EQ(c.h.toasts().back(), tr("msg.no_coins"));
}

TEST(VillagerCard, AutoSwitchJournalsTurnsAndTells) {
  Card c;
  core::Game& g = c.h.game();
  const int id = c.add(core::Job::hunter);
  c.v(id).autoWork = 1;
  c.draw();
  ASSERT_NE(c.h.text(tr("people.auto"), render::rgba(0x3E2E22)), nullptr);  // on: dark label
  c.h.journal();
  c.h.sounds.clear();
  EXPECT_EQ(c.h.tap(kX + kW - 330 + 95, c.middle()), harness::Tap::Ran);
  EXPECT_EQ(c.v(id).autoWork, 0);
  EXPECT_TRUE(c.h.app().saveSoon);
  const std::string toast = i18n::fmt("auto.off", {c.v(id).name});
  EXPECT_EQ(c.h.journal(), (std::vector<std::string>{"tap \"" + tr("people.auto") + "\" off vil#" + std::to_string(id),
                                                     "toast " + toast}));
  EXPECT_EQ(c.h.sounds, (std::vector<int>{0, 0}));

  // A jobless adult sent out by hand shows the switch on; switching it off stops the job.
  g.villagers.clear();
  const int picker = c.add(core::Job::none);
  core::Gather job;
  job.villagerId = picker;
  g.gathers.push_back(job);
  c.draw();
  EXPECT_NE(c.h.text(tr("people.auto"), render::rgba(0x3E2E22)), nullptr);  // on while the job runs
  EXPECT_EQ(c.h.text(tr("people.take_job")), nullptr);
  c.h.tap(kX + kW - 330 + 95, c.middle());
  const core::Gather* after = core::gatherOf(g, picker);
  EXPECT_TRUE(after == nullptr || after->stopping);
}

TEST(VillagerCard, LongActivityShrinksToSmallLinesThenOneLine) {
  // Font 0 up to two lines; three or more switch to font 2; more than three there make one fitted line
  // (the four widths give one and two lines of font 0, three of font 2, and the one line).
  Card c;
  core::Game& g = c.h.game();
  const int id = c.add(core::Job::baker);
  c.v(id).sickUntil = kNow + 65;
  const std::string text = game::activityText(g, c.v(id), kNow);
  for (float width : {940.0f, 560.0f, 470.0f, 440.0f}) {
    SCOPED_TRACE(width);
    c.h.draw([width](game::App& app) { app.drawVillagers(kX, kY, width, kH); });
    render::UI& ui = c.h.app().ui;
    const float W = (kX + width - 140) - (kX + 0.34f * width + 108) - 12;
    const std::size_t body = ui.wrap(0, text, W).size(), small = ui.wrap(2, text, W).size();
    std::string drawn;
    int font = -1, lines = 0;
    for (const render::DrawOp* op : c.h.ops(render::DrawOp::Text))
      if (op->x == kX + 0.34f * width + 108 && op->colour == render::rgba(0xD2533F)) {
        drawn += c.h.log.text(*op);
        font = op->id;
        ++lines;
      }
    ASSERT_GT(lines, 0);
    if (body < 3) {
      EXPECT_EQ(font, 0);
      EXPECT_EQ(std::size_t(lines), body);
    } else {
      EXPECT_EQ(font, 2);
      EXPECT_EQ(std::size_t(lines), small > 3 || float(small) * ui.lineHeight(2) > 72 ? 1u : small);
    }
  }
}

}  // namespace
