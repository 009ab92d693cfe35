// What the tick and the commands do with times and start points they cannot
// use, and coins credited near the top of the purse.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/building/buildcmds.h"
#include "core/building/fields.h"
#include "core/building/production.h"
#include "core/economy/clothes.h"
#include "core/economy/hiring.h"
#include "core/economy/market.h"
#include "core/island/newgame.h"
#include "core/island/orders.h"
#include "core/life/fire.h"
#include "core/life/wishes.h"
#include "core/model/calendar.h"
#include "core/rewards/daily.h"
#include "core/rewards/drifts.h"
#include "core/rewards/tasks.h"
#include "core/rewards/wheel.h"
#include "core/sea/isles.h"
#include "core/sea/sea.h"
#include "core/trade/supply.h"
#include "core/save/savetext.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"

namespace core {
namespace {

// Base time for every island here. The tests act at small offsets after it, such as + 2 or + 30,
// so a valid call never asks the game to go back in time.
constexpr double kNow = 1.7e9;
// The last value, 2e11, is finite and positive yet still too late for validTime, so a check for
// finiteness alone would not pass these tests.
const double kBadTimes[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2e11};

// Ticks the new game once before handing it out, so snapshots start from a state the tick has
// already worked on. Valid calls in the tests use times after kNow + 1.
Game island() {
  Game game;
  newGame(game, kNow, 99, 1234);
  tick(game, kNow + 1);
  return game;
}

// Skips villagers with the lowest bit of child set, and farmers. Returns 0 when nobody is left, so
// 0 serves as "none found".
int firstAdult(const Game& game) {
  for (const Villager& villager : game.villagers)
    if ((villager.child & 1) == 0 && villager.job != Job::farmer) return villager.id;
  return 0;
}

TEST(EntryTimes, OnlyFiniteTimesNearTheEpochAreValid) {
  EXPECT_TRUE(validTime(kNow));
  EXPECT_TRUE(validTime(0));
  // Times before the epoch count as valid, and the upper limit itself is still inside the range.
  EXPECT_TRUE(validTime(-5e9));
  EXPECT_TRUE(validTime(kMaxGameTime));
  for (const double bad : kBadTimes) EXPECT_FALSE(validTime(bad)) << bad;
}

// A tick at a time the game cannot use changes nothing at all, and the game
// still saves and loads afterwards.
TEST(EntryTimes, ATickAtABadTimeDoesNothing) {
  Game game = island();
  // The encoded text stands for the whole state: comparing two texts catches a change in anything
  // that encode writes.
  const std::string before = encode(game, true);
  for (const double bad : kBadTimes) {
    // The same game takes all the bad times in turn without a reset, so a trace left by one would
    // also show up in the checks after it.
    tick(game, bad);
    EXPECT_EQ(encode(game, true), before) << bad;
  }
  Game loaded;
  ASSERT_TRUE(decode(before, &loaded));
  // A good time must still work after the bad ones. Had a NaN or an infinity stayed in lastTick,
  // the equality below would fail.
  tick(game, kNow + 30);
  EXPECT_DOUBLE_EQ(game.lastTick, kNow + 30);
}

// Every command that takes a time answers invalid to a bad one and leaves the
// game as it was.
TEST(EntryTimes, CommandsAnswerInvalidToABadTime) {
  Game base = island();
  const int villager = firstAdult(base);
  ASSERT_NE(villager, 0);
  // An id stays 0 if the island has no such building; the commands are then called with 0.
  int fieldId = 0, workshopId = 0;
  for (const Building& building : base.buildings) {
    if (building.kind == Kind::field && fieldId == 0) fieldId = building.id;
    if (building.kind != Kind::field && workshopId == 0) workshopId = building.id;
  }
  int natureX = 0, natureZ = 0;
  if (!base.nature.empty()) {
    natureX = base.nature.front().x;
    natureZ = base.nature.front().y;
  }
  // One signature for all commands lets them share a table. The lambdas capture nothing, so they
  // convert to plain function pointers, and each picks only the arguments it needs.
  struct Command {
    const char* name;
    Result (*run)(Game&, double, int villager, int field, int workshop, int x, int z);
  };
  const Command commands[] = {
      {"buyItem", [](Game& g, double t, int, int, int, int, int) { return buyItem(g, Item::wheat, 1, t); }},
      {"setAutoWork", [](Game& g, double t, int v, int, int, int, int) { return setAutoWork(g, v, false, t); }},
      {"buyGear", [](Game& g, double t, int, int, int, int, int) { return buyGear(g, 0, t); }},
      {"place", [](Game& g, double t, int, int, int, int, int) {
         int id = 0;
         return place(g, Kind::well, 20, 20, t, &id, 0);
       }},
      {"enqueue", [](Game& g, double t, int, int, int w, int, int) { return enqueue(g, w, 0, t); }},
      {"cancelTask", [](Game& g, double t, int, int, int w, int, int) { return cancelTask(g, w, 0, t); }},
      {"plant", [](Game& g, double t, int, int f, int, int, int) { return plant(g, f, Item::wheat, t, false); }},
      {"harvest", [](Game& g, double t, int, int f, int, int, int) { return harvest(g, f, t); }},
      {"startGather", [](Game& g, double t, int v, int, int, int x, int z) { return startGather(g, v, x, z, t, nullptr); }},
      {"startFarm", [](Game& g, double t, int v, int f, int, int, int) { return startFarm(g, v, f, t, nullptr); }},
      {"startHunt", [](Game& g, double t, int v, int, int, int, int) {
         // Calling front() on an empty list is undefined, so an island without wild animals passes
         // id 0 instead.
         return startHunt(g, v, g.wilds.empty() ? 0 : g.wilds.front().id, t, nullptr);
       }},
      {"stopGather", [](Game& g, double t, int v, int, int, int, int) { return stopGather(g, v, t); }},
      {"deliverOrder", [](Game& g, double t, int, int, int, int, int) { return deliverOrder(g, 0, t); }},
      {"dropOrder", [](Game& g, double t, int, int, int, int, int) { return dropOrder(g, 0, t); }},
      {"claimTask", [](Game& g, double t, int, int, int, int, int) { return claimTask(g, 0, t); }},
      {"claimDaily", [](Game& g, double t, int, int, int, int, int) { return claimDaily(g, t, nullptr); }},
      {"spinWheel", [](Game& g, double t, int, int, int, int, int) { return spinWheel(g, t, nullptr, nullptr); }},
      {"claimGull", [](Game& g, double t, int, int, int, int, int) { return claimGull(g, t, nullptr); }},
      {"sendShip", [](Game& g, double t, int, int, int, int, int) { return sendShip(g, t); }},
      {"startFishing", [](Game& g, double t, int, int, int, int, int) {
         return startFishing(g, g.vessels.empty() ? 1 : g.vessels.front().id, t);
       }},
      {"switchIsle", [](Game& g, double t, int, int, int, int, int) { return switchIsle(g, 1, t); }},
      {"buyFireGuard", [](Game& g, double t, int, int, int w, int, int) { return buyFireGuard(g, w, t); }},
      {"repairBuilding", [](Game& g, double t, int, int, int w, int, int) { return repairBuilding(g, w, t); }},
      {"fulfillWish", [](Game& g, double t, int v, int, int, int, int) { return fulfillWish(g, v, t); }},
  };
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300};
  for (const Command& command : commands) {
    for (const double t : bad) {
      Game game = base;
      // Plenty of coins, so that an empty purse cannot be the reason for a refusal. Set before the
      // snapshot, or the comparison would count it as a change.
      game.coins = 1000000;
      const std::string before = encode(game, true);
      // Only invalid passes: a refusal for some other reason, such as no_coins, fails the test
      // too.
      EXPECT_EQ(command.run(game, t, villager, fieldId, workshopId, natureX, natureZ), Result::invalid)
          << command.name << " at " << t;
      EXPECT_EQ(encode(game, true), before) << command.name << " at " << t;
    }
  }
}

// ---- Start points ----

TEST(EntryStarts, AStartPointOffTheGridOrNotFiniteIsRefused) {
  Game base = island();
  const int villager = firstAdult(base);
  ASSERT_FALSE(base.nature.empty());
  const Nature object = base.nature.front();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Pairs of x and z. NaN is tried in each coordinate by turns, so testing just one of them is not
  // enough; -0.5 and 48.5 lie just outside the two ends of the grid.
  const float bad[][2] = {{nan, 5}, {5, nan}, {inf, 5}, {-0.5f, 5}, {5, 48.5f}, {1e30f, 1e30f}};
  for (const auto& start : bad) {
    Game game = base;
    const std::string before = encode(game, true);
    // The time is valid here, which leaves the start point as the bad argument.
    EXPECT_EQ(startGather(game, villager, object.x, object.y, kNow + 2, start), Result::invalid)
        << start[0] << " " << start[1];
    EXPECT_EQ(encode(game, true), before);
    if (!game.wilds.empty()) {
      EXPECT_EQ(startHunt(game, villager, game.wilds.front().id, kNow + 2, start), Result::invalid);
    }
  }
  Game game = base;
  // Both ends, 0 and 48, belong to the grid.
  const float edge[2] = {0, 48};
  const Result started = startGather(game, villager, object.x, object.y, kNow + 2, edge);
  // Any answer but invalid will do, as the job may still be refused for reasons that have nothing
  // to do with the start point.
  EXPECT_NE(started, Result::invalid) << "the grid's edge is on the grid";
}

// ---- Coins ----

// The refund of an unsown seed is a credit like any other: near the top of the
// purse it saturates instead of wrapping.
TEST(EntryCoins, ASeedRefundNearTheTopSaturates) {
  Game game = island();
  const int villager = firstAdult(game);
  // The job is put together by hand and pushed straight into the list, so no walk or purchase has
  // to run first. A set seedPaid marks a seed that is paid for but not yet sown.
  Gather job;
  job.villagerId = villager;
  job.fieldId = 0;
  job.crop = Item::kiwi;
  job.seedPaid = 1;
  game.gathers.push_back(job);
  // Leaves room for 3 coins. A refund of 3 or more must end exactly at INT_MAX; a smaller one
  // would stop short and fail the check.
  game.coins = INT_MAX - 3;
  ASSERT_EQ(stopGather(game, villager, kNow + 2), Result::ok);
  EXPECT_EQ(game.coins, INT_MAX);
  // The mark is cleared with the refund, so the same seed cannot be refunded twice. The job itself
  // is still in the list after stopGather.
  EXPECT_EQ(game.gathers.front().seedPaid, 0);
}

}  // namespace
}  // namespace core
