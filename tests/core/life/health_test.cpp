// Sickness and the hospital: rolls and their limit, catch-up dating, healing,
// admission and beds, torn-down hospitals and the production pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/island/builders.h"
#include "core/life/health.h"
#include "core/model/random.h"
#include "core/work/gatherjobs.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using core::Building;
using core::Game;
using core::Kind;
using buildtest::kNow;

// Level 10 is past level 6, below which nobody falls ill, and the fixed generator state makes each
// run draw the same numbers. Tests that need a certain draw overwrite rng afterwards.
Game village(int adults, int children = 0) {
  Game game = buildtest::grassIsland();
  game.level = 10;
  game.rng = 0xC0FFEE;
  for (int i = 0; i < adults; ++i) buildtest::addPerson(game, core::Job::none);
  for (int i = 0; i < children; ++i) buildtest::addPerson(game, core::Job::none, 0, true);
  return game;
}

int sickCount(const Game& game) {
  return static_cast<int>(std::count_if(game.villagers.begin(), game.villagers.end(),
                                        [](const core::Villager& v) { return v.sickUntil > 0; }));
}

// Gives a hospital that can admit at once: the doctor is a new villager on top of those from
// village(). The caller picks x so that two hospitals can stand apart, and gets the id rather than
// a pointer, to look the building up afresh after later changes.
int hospitalWithDoctor(Game& game, int x, int level = 1) {
  Building* hospital = core::addBuilding(game, Kind::hospital, x, 30);
  hospital->level = level;
  const int id = hospital->id;
  game.building(id)->worker = buildtest::addPerson(game, core::Job::doctor).id;
  return id;
}

TEST(HealthRoll, BelowLevelSixNobodyFallsIllAndTheTimerMovesOn) {
  Game game = village(10);
  game.level = 5;
  game.mealShare = 0;
  // Ten intervals of 240 s are overdue. One tick may work off four, so the timer moves from now -
  // 2400 to now - 1440, which is the six intervals expected below.
  game.sickNext = kNow - 10 * 240;
  const uint64_t before = game.rng;
  core::tickHealth(game, kNow, 0);
  EXPECT_EQ(sickCount(game), 0);
  // An unchanged state proves that no draw was made at all, not just that the draws happened to
  // spare everybody.
  EXPECT_EQ(game.rng, before);
  EXPECT_EQ(game.sickNext, kNow - 6 * 240) << "four steps at most";
  // Zero stands for a timer that was never set: the tick schedules the first roll one interval
  // ahead instead of catching up from time zero.
  game.sickNext = 0;
  core::tickHealth(game, kNow, 0);
  EXPECT_EQ(game.sickNext, kNow + 240);
}

// Sickness never reaches more than a fifth of the adults (at least one);
// children neither fall ill nor count.
TEST(HealthRoll, AtMostAFifthOfTheAdultsAreSick) {
  // The limit is adults / 5 rounded down, but at least 1: 24 adults give 4, and 3 adults give 1.
  // Counting children would show up here, since 9 + 6 people would allow 3 and 24 + 4 would allow
  // 5.
  struct Case { int adults, children, limit; };
  for (const Case& c : {Case{9, 6, 1}, Case{10, 0, 2}, Case{3, 0, 1}, Case{24, 4, 4}}) {
    Game game = village(c.adults, c.children);
    game.strike = 1;  // 4 % a roll
    int most = 0;
    double now = kNow;
    for (int i = 0; i < 600; ++i, now += 240) {
      core::tickHealth(game, now, 240);
      most = std::max(most, sickCount(game));
      for (const core::Villager& villager : game.villagers)
        ASSERT_FALSE(villager.child && villager.sickUntil > 0) << "a child fell ill";
    }
    // Equality checks both sides: the limit is never passed, and it is really reached within the
    // 600 rolls.
    EXPECT_EQ(most, c.limit) << c.adults << " adults";
  }
}

TEST(HealthRoll, CatchUpRollsDateTheSicknessFromTheirRollTime) {
  // One adult: every roll while he is well is one draw; find a generator
  // state whose first draw makes him ill.
  for (uint64_t seed = 1;; ++seed) {
    // The trial draw advances a copy, so the untouched seed can go into game.rng and the first
    // draw inside tickHealth repeats it. A remainder of 0 or 1 means ill, a 2 % chance.
    uint64_t state = seed;
    if (core::rndStep(state) % 100 >= 2) continue;
    Game game = village(1);
    game.rng = seed;
    game.sickNext = kNow - 400;
    core::tickHealth(game, kNow, 0);
    ASSERT_EQ(sickCount(game), 1);
    // A sickness lasts 480 s from its roll: the roll at now - 400 gives now + 80. Dating it from
    // the tick instead would give now + 480.
    EXPECT_EQ(game.villagers[0].sickUntil, kNow + 80);
    // Two steps of 240 s from now - 400 also end at now + 80. The second roll finds him ill
    // already and leaves his end time alone.
    EXPECT_EQ(game.sickNext, kNow + 80) << "two rolls: now - 400 and now - 160";
    EXPECT_EQ(game.news.front().key, "sick.start");
    EXPECT_EQ(game.news.front().args, game.villagers[0].name);
    break;
  }
}

TEST(HealthRoll, FallingIllStopsTheVillagersGathering) {
  Game game = village(1);
  core::Nature tree;
  tree.x = 20;
  tree.y = 20;
  tree.kind = core::NatureKind::pine;
  game.nature.push_back(tree);
  core::addBuilding(game, Kind::warehouse, 5, 5);
  game.villagers[0].job = core::Job::feller;
  const int id = game.villagers[0].id;
  ASSERT_EQ(core::startGather(game, id, 20, 20, kNow, nullptr), core::Result::ok);
  for (uint64_t seed = 1;; ++seed) {
    uint64_t state = seed;
    if (core::rndStep(state) % 100 < 2) {
      game.rng = seed;
      break;
    }
  }
  // The roll is due exactly at this tick, so the seed found above decides it with its first draw.
  game.sickNext = kNow;
  core::tickHealth(game, kNow, 0);
  ASSERT_GT(game.villagers[0].sickUntil, 0);
  const core::Gather* job = core::gatherOf(game, id);
  // The job may be gone already or still be listed with its stopping flag set; both count as
  // ended.
  EXPECT_TRUE(!job || job->stopping) << "the job is ended";
  EXPECT_EQ(core::startGather(game, id, 20, 20, kNow, nullptr), core::Result::sick);
}

TEST(Hospital, BedsAndStayByLevel) {
  Building hospital;
  hospital.kind = Kind::hospital;
  const int beds[] = {4, 6, 8, 10, 12, 14};
  for (int level = 1; level <= 6; ++level) {
    hospital.level = level;
    EXPECT_EQ(core::hospitalBeds(hospital), beds[level - 1]);
  }
  // The level is still 6 from the loop, so the zero comes from the kind alone.
  hospital.kind = Kind::cottage;
  EXPECT_EQ(core::hospitalBeds(hospital), 0);

  // A stay shortens a long sickness and never lengthens a short one.
  struct Case { int level; double left, healedAfter; };
  // The end is the earlier of his own time and the stay. The stay is 150 s at level 1 and 110 s at
  // level 3, 20 s less per level; going on like that would pass below zero by level 9, where it is
  // 60 s instead.
  for (const Case& c : {Case{1, 300, 150}, Case{1, 100, 100}, Case{3, 300, 110}, Case{9, 300, 60}}) {
    Game game = village(1);
    hospitalWithDoctor(game, 10, c.level);
    // Puts the next roll beyond the times ticked here, so that no new sickness disturbs the one
    // set by hand.
    game.sickNext = kNow + 1000;
    game.villagers[0].sickUntil = kNow + c.left;
    core::tickHealth(game, kNow, 0);
    EXPECT_NE(game.villagers[0].hospital, 0);
    EXPECT_EQ(game.villagers[0].sickUntil, kNow + c.healedAfter) << "level " << c.level;
    // Healing happens on the tick that reaches sickUntil exactly, and it also gives up the bed.
    core::tickHealth(game, kNow + c.healedAfter, 0);
    EXPECT_EQ(game.villagers[0].sickUntil, 0);
    EXPECT_EQ(game.villagers[0].hospital, 0);
    EXPECT_EQ(game.news.back().key, "sick.healed");
  }
}

TEST(Hospital, TakesPatientsOnlyWhenFinishedStaffedAndWithRoom) {
  Game game = village(6);
  game.sickNext = kNow + 1000;
  const int hospital = hospitalWithDoctor(game, 10);
  // The end times differ by a second each, so the untouched 404 of the fifth patient can be told
  // from the others.
  for (int i = 0; i < 5; ++i) game.villagers[i].sickUntil = kNow + 400 + i;

  // An end of construction that lies ahead closes the hospital; zero marks it as finished.
  game.building(hospital)->buildEnd = kNow + 50;
  core::tickHealth(game, kNow, 0);
  EXPECT_EQ(core::hospitalPatients(game, hospital), 0) << "under construction";
  game.building(hospital)->buildEnd = 0;
  const int doctor = game.building(hospital)->worker;
  game.building(hospital)->worker = 0;
  core::tickHealth(game, kNow, 0);
  EXPECT_EQ(core::hospitalPatients(game, hospital), 0) << "no doctor";
  game.building(hospital)->worker = doctor;

  core::tickHealth(game, kNow, 0);
  EXPECT_EQ(core::hospitalPatients(game, hospital), 4);
  EXPECT_EQ(game.villagers[4].hospital, 0) << "the fifth waits at home";
  EXPECT_EQ(game.villagers[4].sickUntil, kNow + 404);
  core::tickHealth(game, kNow + 150, 0);  // the first four are healed in list order
  EXPECT_EQ(game.villagers[4].hospital, hospital) << "a freed bed takes him on the same tick";
  // His stay starts when the bed is freed: 150 + 150 = 300, which is earlier than his own 404.
  EXPECT_EQ(game.villagers[4].sickUntil, kNow + 300);
}

TEST(Hospital, ATornDownHospitalSendsItsPatientsLookingForABed) {
  Game game = village(2);
  game.sickNext = kNow + 1000;
  const int first = hospitalWithDoctor(game, 10);
  game.villagers[0].sickUntil = kNow + 400;
  core::tickHealth(game, kNow, 0);
  ASSERT_EQ(game.villagers[0].hospital, first);
  std::erase_if(game.buildings, [first](const Building& b) { return b.id == first; });
  core::tickHealth(game, kNow + 10, 0);
  EXPECT_EQ(game.villagers[0].hospital, 0);
  // The time shortened on admission stays in force: 400 became 150, and losing the bed does not
  // bring the 400 back.
  EXPECT_EQ(game.villagers[0].sickUntil, kNow + 150) << "still sick until his own time";
  const int second = hospitalWithDoctor(game, 20);
  core::tickHealth(game, kNow + 20, 0);
  EXPECT_EQ(game.villagers[0].hospital, second);
  // A new stay from now + 20 would end at 170, so the earlier 150 holds.
  EXPECT_EQ(game.villagers[0].sickUntil, kNow + 150);
}

TEST(HealthPause, ASickWorkersQueueWaitsForHim) {
  Game game = village(1);
  game.sickNext = kNow + 10000;
  Building* bakery = core::addBuilding(game, Kind::bakery, 10, 10);
  bakery->worker = game.villagers[0].id;
  // The two orders follow each other without a gap, so a pause has to move both by the same amount
  // to keep them in line.
  bakery->queue.push_back({0, kNow, kNow + 100});
  bakery->queue.push_back({0, kNow + 100, kNow + 200});
  const int id = bakery->id;
  game.villagers[0].sickUntil = kNow + 60;
  // The last argument is the length of the tick in seconds, and each tick that finds the worker
  // sick pushes the queue back by it. Sixty such ticks move the first end from 100 to 160; the
  // tick at 60 heals him and adds nothing.
  for (int t = 0; t <= 60; ++t) core::tickHealth(game, kNow + t, 1);  // sick on the ticks 0..59
  EXPECT_EQ(game.villagers[0].sickUntil, 0);
  const Building& after = *game.building(id);
  EXPECT_EQ(after.queue[0].end, kNow + 160);
  EXPECT_EQ(after.queue[1].start, kNow + 160);
  EXPECT_EQ(after.queue[1].end, kNow + 260);
}

}  // namespace
