// A fishing boat's crew through the panel harness: who may take the boat and
// in which order, the header with and without a fisher, taking him off only
// in port, training the jobless when the coins allow, and a boat that is no
// longer there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/panels/sea/sea.h"
#include "game/ui/names.h"
#include "sound/sound.h"
#include "tests/game/panels/sea/harbour.h"

namespace {

using core::Job;
using core::VesselState;
using core::VesselType;
using namespace seatest;

// Opens the harness on panel 26 with one docked rowing boat, the one whose crew is being chosen.
// The boat is kept by id and looked up again through vessel(), since a test may clear the list of
// boats and a kept reference would then dangle.
struct Crew : Harbour {
  int boatId = 0;
  Crew() : Harbour(26) {
    boatId = boat(VesselType::Rowboat).id;
    app().crewVessel = boatId;
  }
  int person(Job job) { return core::addVillager(game(), job)->id; }
  void draw() { drawBody(&game::App::drawCrew); }
  int trainCost() const { return core::job(Job::fisher)->trainCost; }
};

TEST(SeaCrew, FishersFirstThenTheJoblessAndNobodyElse) {
  Crew crew;
  core::Game& g = crew.game();
  // The jobs alternate as the villagers are added, so plain list order would give a, b, c, d. The
  // expected b, d, a, c puts both fishers ahead, while each group keeps the order in which it was
  // added.
  const int a = crew.person(Job::none), b = crew.person(Job::fisher), c = crew.person(Job::none),
            d = crew.person(Job::fisher);
  EXPECT_EQ(game::crewCandidates(g, crew.boatId), (std::vector<int>{b, d, a, c}));

  // Never: a fisher with a workplace, a child, a sick villager, another job,
  // the crew of another boat (of this island or another), this boat's crew.
  const int working = crew.person(Job::fisher);
  g.villager(working)->work = 77;
  g.villager(crew.person(Job::none))->child = 1;
  g.villager(crew.person(Job::none))->sickUntil = seatest::kCalm + 60;
  crew.person(Job::baker);
  crew.boat(VesselType::Cutter).crew = crew.person(Job::fisher);
  crew.boat(VesselType::Rowboat, 1).crew = crew.person(Job::none);
  crew.vessel(crew.boatId).crew = crew.person(Job::fisher);
  // Seven more villagers have been added, each ruled out for a different reason, so the result
  // must be the same four in the same order.
  EXPECT_EQ(game::crewCandidates(g, crew.boatId), (std::vector<int>{b, d, a, c}));

  crew.draw();
  // Names are collected in drawing order, so the comparison checks the order of the rows as well.
  // It relies on the four names being distinct: a shared name would be added once for each id that
  // has it.
  std::vector<std::string> names;
  for (const std::string& text : crew.h.texts())
    for (int id : {a, b, c, d})
      if (text == g.villager(id)->name) names.push_back(text);
  EXPECT_EQ(names, (std::vector<std::string>{g.villager(b)->name, g.villager(d)->name, g.villager(a)->name,
                                             g.villager(c)->name}));
  EXPECT_TRUE(crew.shows(i18n::fmt("person.level", {game::jobName(Job::fisher), "1"})));
  EXPECT_TRUE(crew.shows(i18n::fmt("crew.train", {crew.app().num(crew.trainCost())})));
}

TEST(SeaCrew, HeaderAndTakingTheFisherOff) {
  Crew crew;
  core::Game& g = crew.game();
  crew.draw();
  EXPECT_TRUE(crew.shows(tr("crew.none")));
  EXPECT_FALSE(crew.labelled(tr("crew.remove")));
  EXPECT_TRUE(crew.shows(crew.app().ui.wrap(0, tr("crew.empty"), seatest::kW).front()));

  crew.vessel(crew.boatId).crew = 4242;  // a villager no longer there
  crew.draw();
  EXPECT_TRUE(crew.shows(tr("crew.none")));
  EXPECT_FALSE(crew.labelled(tr("crew.remove")));

  const int fisher = crew.person(Job::fisher);
  crew.vessel(crew.boatId).crew = fisher;
  crew.vessel(crew.boatId).state = VesselState::Fishing;
  crew.draw();
  EXPECT_TRUE(crew.shows(i18n::fmt("crew.current", {g.villager(fisher)->name})));
  // The label is still drawn, so shows() finds it, while labelled() finds no button that answers a
  // tap.
  EXPECT_FALSE(crew.labelled(tr("crew.remove"))) << "out fishing: disabled";
  EXPECT_TRUE(crew.shows(tr("crew.remove")));

  crew.vessel(crew.boatId).state = VesselState::Docked;
  crew.draw();
  EXPECT_EQ(crew.h.tapLabel(tr("crew.remove")), harness::Tap::Ran);
  EXPECT_EQ(crew.vessel(crew.boatId).crew, 0);
  EXPECT_TRUE(crew.app().saveSoon);
}

TEST(SeaCrew, TakeAboardTrainsTheJoblessWhileTheCoinsAllow) {
  Crew crew;
  core::Game& g = crew.game();
  const int jobless = crew.person(Job::none), fisher = crew.person(Job::fisher);
  // One coin short of the training cost. Both rows use the same label, so the live buttons are
  // counted below rather than looked up by label.
  g.coins = crew.trainCost() - 1;
  crew.draw();
  int enabled = 0;
  for (const game::App::Hit& hit : crew.app().lastHits)
    enabled += hit.tap >= 0 && crew.app().tapLabel(hit) == tr("crew.assign");
  EXPECT_EQ(enabled, 1) << "only the fisher's";

  // The limit is inclusive: coins equal to the cost pay for the training and leave 0.
  g.coins = crew.trainCost();
  crew.draw();
  crew.h.sounds.clear();
  // The rows: the fisher first, then the jobless one.
  const game::App::Hit* last = crew.h.labelled(tr("crew.assign"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(crew.h.tap(last->x + 10, last->y + 10), harness::Tap::Ran);
  EXPECT_EQ(crew.vessel(crew.boatId).crew, jobless);
  EXPECT_EQ(g.villager(jobless)->job, Job::fisher);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(crew.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Tap)}));

  // The fisher replaces him; a refusal (sick meanwhile) is told.
  crew.draw();
  // He falls ill after the draw, so his button is still there and the command itself has to
  // refuse. A fresh draw would have left him off the list, and there would be nothing to tap.
  g.villager(fisher)->sickUntil = seatest::kCalm + 100;
  crew.h.journal();
  crew.h.tapLabel(tr("crew.assign"));
  EXPECT_EQ(crew.h.journal().back(), "toast! " + tr("msg.sick"));
  g.villager(fisher)->sickUntil = 0;
  crew.draw();
  crew.h.tapLabel(tr("crew.assign"));
  // The new man takes the place of the one aboard; nobody has to be taken off first.
  EXPECT_EQ(crew.vessel(crew.boatId).crew, fisher);
}

TEST(SeaCrew, ABoatGonePackedAwayOrElsewhereFallsBackToTheFleet) {
  struct Case {
    const char* what;
    void (*change)(Crew&);
  };
  const Case cases[] = {
      {"sold or sunk", [](Crew& c) { c.game().vessels.clear(); }},
      {"packed away", [](Crew& c) { c.vessel(c.boatId).stowed = 1; }},
      {"of another island", [](Crew& c) { c.vessel(c.boatId).home = 1; }},
  };
  // Drawing the crew panel is itself what falls back: it switches to panel 20 and puts out no text
  // in that pass. The tab starts at 1 so that finding 0 afterwards proves a reset.
  for (const Case& c : cases) {
    Crew crew;
    crew.app().seaTab = 1;
    c.change(crew);
    crew.draw();
    EXPECT_EQ(crew.app().panel, 20) << c.what;
    EXPECT_EQ(crew.app().seaTab, 0) << c.what;
    EXPECT_TRUE(crew.h.texts().empty()) << c.what;
  }
}

}  // namespace
