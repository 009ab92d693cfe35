// The job picker through the harness: the grid's places and card height, the
// free workplaces counted as the job offers count them (a site is none),
// the current job's card, training with success and refusal, and a villager
// that left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/hiring.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/people/people.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/panels/people/village.h"

namespace {

using namespace peopletest;

struct Picker : Village {
  int id = 0;
  Picker() : Village(8, 30) {
    h.game().coins = 100000;
    id = core::addVillager(h.game(), core::Job::baker)->id;
    h.app().jobPickVillager = id;
  }
  void draw() {
    h.draw([](game::App& app) { app.drawJobPick(kX, kY, kW, kH); });
  }
  game::Box box(int job) {
    const float top = kY + h.app().ui.lineHeight(0) + 10;
    return game::jobCardBox(job, kX, top, kW, game::jobCardHeight(kH, top - kY, 1), 1);
  }
  harness::Tap tapJob(int job) {
    const game::Box b = box(job);
    return h.tap(b.x + b.w / 2, b.y + b.h / 2);
  }
};

TEST(JobPick, GridPlacesAndHeights) {
  // Column and row by job number, four a row; the 23rd job closes a row of three.
  const game::Box first = game::jobCardBox(1, 0, 100, 430, 60, 1);
  const game::Box fifth = game::jobCardBox(5, 0, 100, 430, 60, 1);
  const game::Box last = game::jobCardBox(23, 0, 100, 430, 60, 1);
  EXPECT_FLOAT_EQ(first.w, 100);
  EXPECT_FLOAT_EQ(first.x, 0);
  EXPECT_FLOAT_EQ(fifth.y, 170);
  EXPECT_FLOAT_EQ(last.x, 220);
  EXPECT_FLOAT_EQ(last.y, 100 + 5 * 70);
  // Six rows and five gaps fit a short panel; a tall one stops at 130.
  EXPECT_FLOAT_EQ(game::jobCardHeight(500, 30, 1), 70);
  EXPECT_FLOAT_EQ(game::jobCardHeight(2000, 30, 1), 130);
}

TEST(JobPick, FreePlacesAgreeWithTheOffers) {
  Picker p;
  core::Game& g = p.h.game();
  core::addBuilding(g, core::Kind::windmill, 4, 4);
  const int site = core::addBuilding(g, core::Kind::dairy, 10, 4)->id;
  g.building(site)->buildEnd = p.h.app().now() + 600;  // still being built: no place for a worker yet
  core::Building* staffed = core::addBuilding(g, core::Kind::bakery, 16, 4);
  staffed->worker = p.id;
  g.villagers[0].work = staffed->id;
  EXPECT_EQ(core::freeWorkplaces(g, core::Job::miller), 1);
  EXPECT_EQ(core::freeWorkplaces(g, core::Job::dairy), 0);
  EXPECT_EQ(core::freeWorkplaces(g, core::Job::baker), 0);
  for (const core::JobOffer& offer : core::jobOffers(g, p.id, 32, true))
    EXPECT_EQ(offer.building != 0, core::freeWorkplaces(g, offer.job) > 0) << game::jobName(offer.job);
  p.draw();
  EXPECT_NE(p.h.text(i18n::fmt("jobpick.open", {"1"})), nullptr);
  int shown = 0;
  for (const std::string& text : p.h.texts()) shown += text == i18n::fmt("jobpick.open", {"1"});
  EXPECT_EQ(shown, 1);
  g.building(site)->buildEnd = 0;
  p.draw();
  shown = 0;
  for (const std::string& text : p.h.texts()) shown += text == i18n::fmt("jobpick.open", {"1"});
  EXPECT_EQ(shown, 2);
}

TEST(JobPick, TrainsAndReturnsOrRefuses) {
  Picker p;
  core::Game& g = p.h.game();
  p.draw();
  EXPECT_NE(p.h.text(i18n::fmt("jobpick.for", {g.villagers[0].name, game::jobName(core::Job::baker)})), nullptr);
  // The current job: no tap area beyond the list's own, no cost.
  EXPECT_EQ(p.tapJob(int(core::Job::baker)), harness::Tap::Missed);
  EXPECT_EQ(p.h.app().panel, 8);

  // Short of coins: the cost in red, the tap refused, the picker stays.
  const int cost = core::job(core::Job::smith)->trainCost;
  g.coins = cost - 1;
  p.draw();
  EXPECT_NE(p.h.text(p.h.app().num(cost), render::rgba(0xD2533F)), nullptr);
  p.h.journal();
  EXPECT_EQ(p.tapJob(int(core::Job::smith)), harness::Tap::Ran);
  EXPECT_EQ(g.villagers[0].job, core::Job::baker);
  EXPECT_EQ(p.h.app().panel, 8);
  EXPECT_EQ(p.h.journal(), (std::vector<std::string>{"result msg.no_coins", "toast! " + tr("msg.no_coins")}));

  // Enough: trained, paid, back on the villager list even over a level-up.
  g.coins = cost;
  g.chestSeen = 1;
  p.draw();
  EXPECT_EQ(p.tapJob(int(core::Job::smith)), harness::Tap::Ran);
  EXPECT_EQ(g.villagers[0].job, core::Job::smith);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(p.h.sounds.back(), int(sound::Sfx::Confirm));
  EXPECT_EQ(p.h.app().panel, 7);
  EXPECT_TRUE(p.h.app().saveSoon);

  // A villager that left: back to the list, nothing drawn.
  p.h.app().panel = 8;
  g.villagers.clear();
  p.draw();
  EXPECT_EQ(p.h.app().panel, 7);
  EXPECT_TRUE(p.h.texts().empty());
}

}  // namespace
