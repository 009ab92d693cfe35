// The player's main road on a new island, through the real commands and the
// tick: place a sawmill, let it be built, hire a worker for it, queue planks,
// and tick until the worker has carried the planks into storage.
#include <gtest/gtest.h>

#include <string>

#include "core/building/buildcmds.h"
#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/economy/hiring.h"
#include "core/island/newgame.h"
#include "core/building/production.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace core {
namespace {

constexpr double kStart = 1.7e9;
constexpr int kSawnPlanks = 34;  // sawmill: wood 3 -> 1 plank

int stock(const Game& game, Item item) { return game.inventory[static_cast<int>(item)]; }

int eventsWith(const Game& game, const std::string& key, const std::string& field) {
  int found = 0;
  for (const Game::Event& event : game.events)
    if (event.key == key && event.args.find(field) != std::string::npos) ++found;
  return found;
}

TEST(MainRoad, PlaceBuildHireProduceAndCarryHome) {
  Game game;
  newGame(game, kStart, 42, kHomeIslandSeed);
  game.level = 5;
  game.coins = 5000;
  game.inventory[static_cast<int>(Item::wood)] += 9;
  double now = kStart;
  tick(game, now);

  // Place: the price leaves the purse (a sawmill costs coins only, so no
  // payment of goods is logged).
  const int coinsBefore = game.coins;
  const int price = placePrice(game, Kind::sawmill);
  ASSERT_GT(price, 0);
  int id = 0;
  for (int y = 0; y < kGridSize && id == 0; ++y)
    for (int x = 0; x < kGridSize && id == 0; ++x)
      if (game.canPlace(Kind::sawmill, x, y, 0, 0) == Result::ok) {
        ASSERT_EQ(place(game, Kind::sawmill, x, y, now, &id, 0), Result::ok);
      }
  ASSERT_NE(id, 0);
  EXPECT_EQ(game.coins, coinsBefore - price);
  EXPECT_EQ(eventsWith(game, "ev.pay_build", "k:sawmill"), 0);
  ASSERT_GT(game.building(id)->buildEnd, now);

  // Construction runs on the clock and ends with "ev.built".
  while (game.building(id)->buildEnd > 0 && now < kStart + 86400) {
    now += 20;
    tick(game, now);
  }
  ASSERT_EQ(game.building(id)->buildEnd, 0);
  EXPECT_EQ(eventsWith(game, "ev.built", "k:sawmill"), 1);

  // Hire: whoever the finish staffed is let go, and a newcomer without the
  // woodcutter's trade is hired and pays for the training.
  if (const int staffed = game.building(id)->worker; staffed != 0) {
    ASSERT_EQ(assign(game, staffed, 0), Result::ok);
  }
  Villager* recruit = addVillager(game, Job::none);
  ASSERT_NE(recruit, nullptr);
  const int recruitId = recruit->id;
  const int cost = hireCost(game, recruitId, id);
  EXPECT_GT(cost, 0) << "training for a new trade costs coins";
  const int coinsBeforeHire = game.coins;
  ASSERT_EQ(hire(game, id, recruitId), Result::ok);
  EXPECT_EQ(game.coins, coinsBeforeHire - cost);
  EXPECT_EQ(game.building(id)->worker, recruitId);
  EXPECT_EQ(game.villager(recruitId)->job, Job::woodcutter);

  // Queue: the inputs leave storage at once.
  const int wood = stock(game, Item::wood);
  const int planks = stock(game, Item::plank);
  ASSERT_EQ(enqueue(game, id, kSawnPlanks, now), Result::ok);
  EXPECT_EQ(stock(game, Item::wood), wood - 3);
  EXPECT_EQ(eventsWith(game, "ev.used_by", "k:sawmill"), 1);

  // Produce and carry: the worker takes the planks home on the clock.
  const double limit = now + 4 * 1920;
  while (stock(game, Item::plank) == planks && now < limit) {
    now += 10;
    tick(game, now);
  }
  EXPECT_GT(stock(game, Item::plank), planks) << "the planks reached storage";
  EXPECT_TRUE(game.building(id)->queue.empty());
  EXPECT_EQ(eventsWith(game, "ev.made", "i:plank"), 1);
  EXPECT_GE(game.coins, 0);
}

}  // namespace
}  // namespace core
