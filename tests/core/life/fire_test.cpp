// Fire and the fire service: prices, chances, the engine's road search, the
// roll and its draws, dispatch, outcomes, burning down and the two commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/life/fire.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/save/savetext.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using core::Building;
using core::Game;
using core::Kind;
using core::Result;
using buildtest::kNow;

// A grass island at player level 10: a fire station at (10, 10) staffed by a
// level-1 firefighter, a cottage at (30, 10), and a road along row 12 from
// x 9 to x 40 that touches both rings.
struct FireIsland {
  Game game = buildtest::grassIsland();
  int station = 0;
  int house = 0;
  int firefighter = 0;

  // Keeps ids instead of pointers, so a test looks a building up again after it has changed the
  // game. The fixed random state makes the draws repeat from run to run.
  FireIsland() {
    game.level = 10;
    game.rng = 0x1234567;
    station = core::addBuilding(game, Kind::firestation, 10, 10)->id;
    house = core::addBuilding(game, Kind::cottage, 30, 10)->id;
    firefighter = buildtest::addPerson(game, core::Job::firefighter).id;
    game.building(station)->worker = firefighter;
    // Both buildings cover 2 x 2 cells, so their rings reach one cell further, to row 12: x 9 to
    // 12 for the station and x 29 to 32 for the cottage.
    for (int x = 9; x <= 40; ++x) game.ground[12 * core::kGridSize + x] = static_cast<uint8_t>(core::Ground::Road);
  }
  Building& home() { return *game.building(house); }
};

bool hasNews(const Game& game, const std::string& key) {
  for (const Game::News& news : game.news)
    if (news.key == key) return true;
  return false;
}

// Counts repeats, which hasNews cannot tell apart; the once-per-fire rule for alerts depends on
// it.
int countNews(const Game& game, const std::string& key) {
  int count = 0;
  for (const Game::News& news : game.news) count += news.key == key;
  return count;
}

TEST(FirePrices, RepairAndProtectionFollowLevelAndDamage) {
  Building cottage;
  cottage.kind = Kind::cottage;  // price 120
  struct Case { int level, damage, cost; };
  // At level 1 the price of 120 gives a third for damage 1 (40), two thirds for damage 2 (80) and
  // double for a ruin (240). Level 3 lifts the 80 to 110.
  for (const Case& c : {Case{1, 1, 40}, Case{1, 3, 240}, Case{3, 2, 110}, Case{1, 2, 80}}) {
    cottage.level = c.level;
    cottage.damage = c.damage;
    EXPECT_EQ(core::repairCost(cottage), c.cost) << "level " << c.level << " damage " << c.damage;
  }
  Building bench;
  bench.kind = Kind::flowerbed;  // price 25, priced as 40
  bench.damage = 1;
  EXPECT_EQ(core::repairCost(bench), 20);  // 40 / 3 = 13, never below 20
  bench.damage = 3;
  EXPECT_EQ(core::repairCost(bench), 80);

  // Rows are house levels, columns the protection already bought. Each level adds a fifth of the
  // level-1 price: 150, 180, 210.
  const int prices[3][3] = {{150, 600, 2000}, {180, 720, 2400}, {210, 840, 2800}};
  for (int level = 1; level <= 3; ++level)
    for (int guard = 0; guard <= 3; ++guard) {
      cottage.level = level;
      cottage.fireGuard = guard;
      // Protection 3 is the top step and costs 0. The condition also keeps the index inside the
      // row of three prices.
      EXPECT_EQ(core::fireGuardCost(cottage), guard == 3 ? 0 : prices[level - 1][guard]);
      const int weights[4] = {20, 6, 2, 1};
      EXPECT_EQ(core::fireWeight(cottage), weights[guard]);
    }
}

TEST(FireChance, GrowsWithStationAndFirefighterLevelsWithinBounds) {
  FireIsland island;
  Building& station = *island.game.building(island.station);
  EXPECT_EQ(core::fireChance(island.game, station), 55);
  island.game.villager(island.firefighter)->level = 4;
  station.level = 2;
  // The sum is 42, plus 3 for each firefighter level, plus 10 for each station level: 42 + 12 + 20
  // = 74 here, and 42 + 3 + 10 = 55 at the start.
  EXPECT_EQ(core::fireChance(island.game, station), 42 + 12 + 20);
  island.game.villager(island.firefighter)->level = 500;
  // Unbounded, level 500 would give 42 + 1500 + 20; the chance stops at 95, so a fight can still
  // be lost.
  EXPECT_EQ(core::fireChance(island.game, station), 95);
  station.worker = 0;
  station.level = 1;
  EXPECT_EQ(core::fireChance(island.game, station), 55);  // no firefighter counts as level 1
  island.game.villagers.clear();
  EXPECT_EQ(core::fireChance(island.game, station), 55);  // 45 + 10
  station.level = -7;
  // A station level below 1 counts as 1, which again gives 45 + 10.
  EXPECT_EQ(core::fireChance(island.game, station), 55);
}

TEST(FireStage, ThirdsOfNinetySeconds) {
  Building house;
  // A fireStart of 0 means the house is not burning, so the stage is 0 whatever the time.
  EXPECT_EQ(core::fireStage(house, kNow), 0);
  house.fireStart = kNow;
  EXPECT_EQ(core::fireStage(house, kNow - 1), 0);
  EXPECT_EQ(core::fireStage(house, kNow), 1);
  // The steps come slightly after the exact thirds: stage 2 begins between 30.5 and 30.7 s, stage
  // 3 between 60.2 and 60.4 s. Code that tests for exactly 30 or 60 would disagree with these
  // lines.
  EXPECT_EQ(core::fireStage(house, kNow + 30.5), 1);
  EXPECT_EQ(core::fireStage(house, kNow + 30.7), 2);
  EXPECT_EQ(core::fireStage(house, kNow + 60.2), 2);
  EXPECT_EQ(core::fireStage(house, kNow + 60.4), 3);
  EXPECT_EQ(core::fireStage(house, kNow + 500), 3);
}

TEST(FireRoadPath, RunsFromTheDoorAlongTheRoadToTheTargetsRing) {
  FireIsland island;
  const Building& station = *island.game.building(island.station);
  std::vector<core::RoutePt> route;
  ASSERT_TRUE(core::fireRoadPath(island.game, station, island.home(), &route));
  float doorX = 0, doorZ = 0;
  core::doorSpot(station, 0.38f, 0.45f, &doorX, &doorZ);
  ASSERT_EQ(route.size(), 19u);  // the door, then cells x 12..29 of row 12
  EXPECT_EQ(route[0].x, doorX);
  EXPECT_EQ(route[0].z, doorZ);
  EXPECT_EQ(route[0].t, 0.0);
  // The t of a route point is the distance driven so far in cells, not a time. The first leg runs
  // from the door to the centre of cell (12, 12).
  const double first = std::hypot(12.5 - doorX, 12.5 - doorZ);
  for (int i = 1; i < 19; ++i) {
    // Index 1 is x 12.5 and index 18 is x 29.5, the first road cell that touches the cottage's
    // ring. The route stops there though the road goes on to x 40.
    EXPECT_EQ(route[i].x, 11.5f + i);
    EXPECT_EQ(route[i].z, 12.5f);
    EXPECT_NEAR(route[i].t, first + (i - 1), 1e-9);
  }

  // No road between the rings: false, and the route is left as it was.
  island.game.ground[12 * core::kGridSize + 20] = static_cast<uint8_t>(core::Ground::Grass);
  EXPECT_FALSE(core::fireRoadPath(island.game, station, island.home(), &route));
  EXPECT_EQ(route.size(), 19u);
}

TEST(FireRoadPath, ACellInBothRingsGivesTheDoorAndThatCell) {
  FireIsland island;
  Game& game = island.game;
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  Building& home = island.home();
  home.x = 13;
  home.y = 13;  // the cottage's ring corner (12, 12) is the station's ring corner too
  // The single cell is a Path, not a Road, so this also shows that the engine may drive on paths.
  game.ground[12 * core::kGridSize + 12] = static_cast<uint8_t>(core::Ground::Path);
  std::vector<core::RoutePt> route;
  ASSERT_TRUE(core::fireRoadPath(game, *game.building(island.station), home, &route));
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(route[1].x, 12.5f);
  EXPECT_EQ(route[1].z, 12.5f);
}

// The roll's draws in order: 8 % first, then the weighted pick of two.
TEST(FireRoll, DrawsInTheirOrderAndOnlyAtLevelFiveWithNothingBurning) {
  FireIsland island;
  Game& game = island.game;
  game.building(island.station)->worker = 0;  // no engine: the roll's draws are the only ones
  game.level = 4;
  game.fireNext = kNow;
  const uint64_t before = game.rng;
  core::tickFire(game, kNow);
  EXPECT_EQ(game.rng, before) << "no draw below level 5";
  // The next roll is set even when the level is too low, so no backlog of rolls builds up before
  // level 5.
  EXPECT_EQ(game.fireNext, kNow + 300);

  // A roll more than one period late only reschedules.
  game.level = 5;
  // One period is 300 s, so 301 s late is just over the limit.
  game.fireNext = kNow - 301;
  core::tickFire(game, kNow);
  EXPECT_EQ(game.rng, before);
  EXPECT_EQ(game.fireNext, kNow + 300);

  // Find a state whose first draw passes the 8 % roll, then check the two
  // draws that follow it decide the fire exactly as the rule says.
  double now = kNow + 300;
  for (int attempt = 0; attempt < 400 && island.home().fireStart <= 0; ++attempt) {
    // Works on a copy, because rndStep advances the state it is given; the game's own state must
    // stay untouched until tickFire draws from it.
    uint64_t state = game.rng;
    const uint32_t roll = core::rndStep(state) % 100;
    const uint32_t certain = core::rndStep(state) % 20;  // 20 x 1 candidate against weight 20
    game.fireNext = now;
    const uint64_t start = game.rng;
    core::tickFire(game, now);
    // Replays the expected number of draws: one for a roll that fails, three for one that passes.
    // Comparing whole states catches a missing or an extra draw, which would shift all later
    // random results.
    uint64_t expected = start;
    core::rndStep(expected);
    if (roll <= 7) {
      core::rndStep(expected);
      core::rndStep(expected);
      EXPECT_LT(certain, 20u);
      EXPECT_EQ(island.home().fireStart, now);
      EXPECT_TRUE(hasNews(game, "fire.start"));
    } else {
      EXPECT_EQ(island.home().fireStart, 0.0);
    }
    EXPECT_EQ(game.rng, expected) << "draws of one roll";
    now += 300;
  }
  ASSERT_GT(island.home().fireStart, 0.0);

  // While a house burns no roll draws.
  game.fireNext = now;
  const uint64_t burning = game.rng;
  core::tickFire(game, now);
  EXPECT_EQ(game.rng, burning);
  EXPECT_EQ(game.fireNext, now + 300);
}

TEST(FireRoll, AllHousesAtProtectionThreeBurnOneRollInTwenty) {
  FireIsland island;
  Game& game = island.game;
  game.level = 5;
  island.home().fireGuard = 3;
  int fires = 0, passed = 0;
  double now = kNow;
  for (int i = 0; i < 4000; ++i) {
    // Peeks at the game's state anew in each round, because the station is staffed here and
    // sending an engine may draw as well.
    uint64_t state = game.rng;
    if (core::rndStep(state) % 100 <= 7) ++passed;
    game.fireNext = now;
    core::tickFire(game, now);
    if (island.home().fireStart > 0) {
      ++fires;
      // Puts the fire out by hand, since a burning house would keep the following rolls from
      // drawing at all.
      island.home().fireStart = 0;
    }
    now += 300;
  }
  // About 8 % of 4000 rolls pass, some 320. The lower limit makes sure the ratio below rests on
  // enough of them.
  ASSERT_GT(passed, 200);
  // Weight 1 against 20 gives 0.05, so around 16 fires are expected. The margin is wide because
  // that is a small count.
  EXPECT_NEAR(static_cast<double>(fires) / passed, 0.05, 0.03);
}

TEST(FireRun, DispatchTimesOutcomeAndReturn) {
  FireIsland island;
  Game& game = island.game;
  island.home().fireStart = kNow;
  core::tickFire(game, kNow + 1);
  ASSERT_EQ(game.fireRuns.size(), 1u);
  // A copy on purpose: the test moves fightEnd below, and later ticks clear the target and drop
  // the entry, while the planned times are still needed.
  const Game::FireRun run = game.fireRuns[0];
  EXPECT_TRUE(hasNews(game, "fire.dispatch"));
  EXPECT_EQ(run.station, island.station);
  EXPECT_EQ(run.target, island.house);
  // The engine covers 3 cells a second and each drive takes 1 s more. It leaves 3 s after dispatch
  // and fights for 24 s.
  const double travel = run.route.back().t / 3 + 1;
  EXPECT_EQ(run.departAt, kNow + 1 + 3);
  EXPECT_EQ(run.arriveAt, run.departAt + travel);
  EXPECT_EQ(run.fightEnd, run.arriveAt + 24);
  EXPECT_EQ(run.backAt, run.fightEnd + travel);
  // The run aims at the middle of the cottage, one cell in from its corner at (30, 10).
  EXPECT_EQ(run.x, 31.0f);
  EXPECT_EQ(run.z, 11.0f);
  EXPECT_EQ(core::fireRunFor(game, island.house), &game.fireRuns[0]);

  // Past 90 s the house does not burn down while its engine is on the way.
  game.fireRuns[0].fightEnd = kNow + 200;
  // By now backAt has passed too, yet the entry stays, because a run is only dropped once its
  // fight has been decided.
  core::tickFire(game, kNow + 120);
  EXPECT_GT(island.home().fireStart, 0.0);
  game.fireRuns[0].fightEnd = run.fightEnd;

  core::tickFire(game, run.fightEnd);
  Building started;
  started.fireStart = kNow;
  // The stage is worked out on a separate building, because the tick above has already cleared
  // fireStart on the real one.
  const int stage = core::fireStage(started, run.fightEnd);
  EXPECT_EQ(island.home().fireStart, 0.0);
  EXPECT_EQ(island.home().damage, run.success ? std::max(stage, 1) : 3);
  EXPECT_TRUE(hasNews(game, run.success ? "fire.damaged" : "fire.ruin"));
  ASSERT_EQ(game.fireRuns.size(), 1u);
  // Target 0 marks a fight that is over. The entry itself stays until backAt and keeps the station
  // busy.
  EXPECT_EQ(game.fireRuns[0].target, 0);
  core::tickFire(game, run.backAt - 0.01);
  EXPECT_EQ(game.fireRuns.size(), 1u) << "the engine is still driving back";
  core::tickFire(game, run.backAt);
  EXPECT_TRUE(game.fireRuns.empty());
}

// A successful fight leaves damage by the stage at its end.
TEST(FireRun, SuccessfulFightDamageByStage) {
  struct Case { double end; int damage; int xp; };
  for (const Case& c : {Case{30.5, 1, 3}, Case{38, 2, 3}, Case{60.2, 2, 3}, Case{61, 3, 3}}) {
    FireIsland island;
    Game& game = island.game;
    island.home().fireStart = kNow;
    Game::FireRun run;
    run.station = island.station;
    run.target = island.house;
    run.fightEnd = kNow + c.end;
    run.backAt = kNow + c.end + 11;
    run.success = 1;
    // One point is enough to keep the route from being empty; tickFire searches again for the
    // route of a run that has none.
    run.route = {core::RoutePt{}};
    game.fireRuns.push_back(run);
    // Measured as a difference, so the case does not depend on the experience a new villager
    // starts with.
    const int xpBefore = game.villager(island.firefighter)->xp;
    core::tickFire(game, kNow + c.end);
    EXPECT_EQ(island.home().damage, c.damage) << "fight ends after " << c.end << " s";
    EXPECT_EQ(island.home().fireStart, 0.0);
    EXPECT_EQ(game.villager(island.firefighter)->xp - xpBefore, c.xp);
  }
}

TEST(FireRun, SprinklerPutsOutAProtectedHouseEvenWithAnEngineOnTheWay) {
  FireIsland island;
  Game& game = island.game;
  island.home().fireGuard = 3;
  island.home().fireStart = kNow;
  core::tickFire(game, kNow);
  ASSERT_EQ(game.fireRuns.size(), 1u);
  game.fireRuns[0].fightEnd = kNow + 40;
  game.fireRuns[0].success = 0;  // a failed fight would ruin it
  // At 27 s the fire is still in stage 1 and the engine's fight has 13 s to go, so only the
  // sprinkler can have ended it.
  core::tickFire(game, kNow + 27);
  EXPECT_EQ(island.home().fireStart, 0.0);
  EXPECT_EQ(island.home().damage, 1);
  EXPECT_TRUE(hasNews(game, "fire.sprinkler"));
  // The failed fight ends now, but a house that no longer burns keeps its damage of 1 instead of
  // becoming a ruin.
  core::tickFire(game, kNow + 40);
  EXPECT_EQ(island.home().damage, 1) << "the run's outcome changes nothing";
  EXPECT_EQ(game.fireRuns[0].target, 0);
}

TEST(FireRun, ASickFirefighterSendsNoEngineAndRaisesNoAlert) {
  FireIsland island;
  Game& game = island.game;
  game.villager(island.firefighter)->sickUntil = kNow + 1000;
  island.home().fireStart = kNow;
  // One second before the limit the house still burns. The road is intact, so the missing engine
  // must not be reported as a missing road.
  core::tickFire(game, kNow + 89);
  EXPECT_TRUE(game.fireRuns.empty());
  EXPECT_FALSE(hasNews(game, "fire.no_road"));
  EXPECT_GT(island.home().fireStart, 0.0);
  core::tickFire(game, kNow + 90);
  EXPECT_EQ(island.home().damage, 3);
  EXPECT_TRUE(hasNews(game, "fire.ruin"));
}

TEST(FireRun, TheNearestFreeStationGoesAndTiesGoToTheFirst) {
  struct Case { int firstX; int expected; };  // expected: 0 the first station, 1 the second
  for (const Case& c : {Case{10, 0}, Case{2, 1}}) {
    FireIsland island;
    Game& game = island.game;
    // The second station stands where the first stood: an equal route when
    // the first stays there, a shorter one when the first moved away.
    Building* second = core::addBuilding(game, Kind::firestation, 10, 10);
    const int secondId = second->id;
    second->worker = buildtest::addPerson(game, core::Job::firefighter).id;
    // Moves the first station directly. At x 10 both stations share one spot and the tie goes to
    // the first; at x 2 its route is 8 cells longer and the second one wins.
    game.building(island.station)->x = c.firstX;
    // Extends the road to the ring of a station at x 2. Without it the first station would lose
    // for lack of a road, not for distance.
    for (int x = 1; x <= 9; ++x) game.ground[12 * core::kGridSize + x] = static_cast<uint8_t>(core::Ground::Road);
    island.home().fireStart = kNow;
    core::tickFire(game, kNow);
    ASSERT_EQ(game.fireRuns.size(), 1u);
    EXPECT_EQ(game.fireRuns[0].station, c.expected == 0 ? island.station : secondId) << c.firstX;
  }
}

TEST(FireRun, ABusyStationIsSkipped) {
  FireIsland island;
  Game& game = island.game;
  Game::FireRun back;  // an engine still driving back from an earlier fire
  back.station = island.station;
  back.backAt = kNow + 50;
  game.fireRuns.push_back(back);
  island.home().fireStart = kNow;
  core::tickFire(game, kNow);
  EXPECT_EQ(game.fireRuns.size(), 1u);
  EXPECT_FALSE(hasNews(game, "fire.no_road")) << "every station is busy";
  // The engine is cleared away only after this tick has looked for a free station, so the fire has
  // to wait for the next tick.
  core::tickFire(game, kNow + 50);
  EXPECT_TRUE(game.fireRuns.empty()) << "the engine is back at the end of this tick";
  core::tickFire(game, kNow + 51);
  ASSERT_EQ(game.fireRuns.size(), 1u);
  EXPECT_EQ(game.fireRuns[0].target, island.house);
}

TEST(FireRun, MissingRoadIsReportedOncePerFire) {
  FireIsland island;
  Game& game = island.game;
  game.ground[12 * core::kGridSize + 20] = static_cast<uint8_t>(core::Ground::Grass);
  island.home().fireStart = kNow;
  // Sixteen ticks, from 0 to 75 s, all find no route, but fireAlerted remembers the house and only
  // the first one reports it.
  for (double t = 0; t < 80; t += 5) core::tickFire(game, kNow + t);
  EXPECT_EQ(countNews(game, "fire.no_road"), 1);
  core::tickFire(game, kNow + 90);
  EXPECT_EQ(island.home().damage, 3);
  EXPECT_TRUE(game.fireAlerted.empty()) << "a house that no longer burns leaves the alert list";
  // Resets the ruin by hand and lights a second fire, which must be reported again because the
  // house has left the alert list.
  island.home().damage = 0;
  island.home().fireStart = kNow + 100;
  core::tickFire(game, kNow + 100);
  EXPECT_EQ(countNews(game, "fire.no_road"), 2);
}

TEST(FireRun, RoutesLostBySavingAreFoundAgain) {
  FireIsland island;
  Game& game = island.game;
  island.home().fireStart = kNow;
  core::tickFire(game, kNow);
  ASSERT_EQ(game.fireRuns.size(), 1u);
  const std::vector<core::RoutePt> route = game.fireRuns[0].route;
  Game loaded;
  ASSERT_TRUE(core::decode(core::encode(game, true), &loaded));
  ASSERT_EQ(loaded.fireRuns.size(), 1u);
  // Empties the route whatever the save carried, so the next tick has to rebuild it from the
  // station and the target.
  loaded.fireRuns[0].route.clear();
  core::tickFire(loaded, kNow + 1);
  ASSERT_EQ(loaded.fireRuns[0].route.size(), route.size());
  EXPECT_EQ(loaded.fireRuns[0].route.back().t, route.back().t);
}

TEST(FireCommands, ProtectionChecksInOrderAndPays) {
  FireIsland island;
  Game& game = island.game;
  // One coin short of the first step's 150.
  game.coins = 149;
  const std::string before = buildtest::fingerprint(game);
  EXPECT_EQ(core::buyFireGuard(game, 999, kNow), Result::invalid);
  EXPECT_EQ(core::buyFireGuard(game, island.station, kNow), Result::invalid) << "not a house";
  EXPECT_EQ(core::buyFireGuard(game, island.house, kNow), Result::no_coins);
  island.home().damage = 1;
  // Coins are still short here, so blocked instead of no_coins shows that damage is checked before
  // the price. The damage is then undone, so the fingerprint covers the refused calls alone.
  EXPECT_EQ(core::buyFireGuard(game, island.house, kNow), Result::blocked);
  island.home().damage = 0;
  EXPECT_EQ(buildtest::fingerprint(game), before);

  game.coins = 5000;
  EXPECT_EQ(core::buyFireGuard(game, island.house, kNow), Result::ok);
  EXPECT_EQ(game.coins, 5000 - 150);
  EXPECT_EQ(island.home().fireGuard, 1);
  EXPECT_EQ(game.events.back().key, "ev.fireguard");
  EXPECT_EQ(game.events.back().args, "k:cottage|t:fireguard.1|150");
  EXPECT_EQ(core::buyFireGuard(game, island.house, kNow), Result::ok);
  EXPECT_EQ(core::buyFireGuard(game, island.house, kNow), Result::ok);
  EXPECT_EQ(game.coins, 5000 - 150 - 600 - 2000);
  // 2250 coins are left, so the refusal comes from the protection being at its top step and not
  // from the money.
  EXPECT_EQ(core::buyFireGuard(game, island.house, kNow), Result::invalid);
}

TEST(FireCommands, RepairChecksInOrderAndRebuildsARuin) {
  FireIsland island;
  Game& game = island.game;
  EXPECT_EQ(core::repairBuilding(game, island.house, kNow), Result::invalid) << "no damage";
  island.home().damage = 2;
  island.home().fireStart = kNow;
  EXPECT_EQ(core::repairBuilding(game, island.house, kNow), Result::blocked);
  island.home().fireStart = 0;
  // One coin short of the 80 that damage 2 costs at level 1.
  game.coins = 79;
  EXPECT_EQ(core::repairBuilding(game, island.house, kNow), Result::no_coins);

  game.coins = 1000;
  EXPECT_EQ(core::repairBuilding(game, island.house, kNow), Result::ok);
  EXPECT_EQ(game.coins, 920);
  // Damage is cleared at once when the repair is paid; repairEnd only records that the work lasts
  // another 40 s.
  EXPECT_EQ(island.home().damage, 0);
  EXPECT_EQ(island.home().repairEnd, kNow + 40);
  EXPECT_EQ(game.events.back().args, "k:cottage|80");

  island.home().damage = 3;
  EXPECT_EQ(core::repairBuilding(game, island.house, kNow), Result::ok);
  EXPECT_EQ(game.coins, 920 - 240);
  // A ruin goes through the build times instead: it costs 240, twice the price, and stands again
  // after 60 s.
  EXPECT_EQ(island.home().buildStart, kNow);
  EXPECT_EQ(island.home().buildEnd, kNow + 60);
}

}  // namespace
