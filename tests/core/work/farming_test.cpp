#include "core/work/farmphases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/work/gatherjobs.h"
#include "core/work/phases.h"
#include "core/island/queries.h"
#include "core/work/tick.h"
#include "tests/core/work/frost.h"
#include "tests/core/work/work_morning.h"

namespace core {
namespace {

using worktest::kMorning;
using worktest::only;
using worktest::stepToNext;

// The first time from `from` on (in 10-s steps, in daylight) that lies in the
// season and is inside or outside the harvest festival as asked.
double findTime(double from, int season, bool festival) {
  for (double t = from;; t += 10)
    if (seasonAt(t) == season && festActive(t) == festival && !isNightAt(t) && !isNightAt(t + 400)) return t;
}

struct Farm {
  Game game;
  int home = 0;
  int store = 0;
  int field = 0;
  int farmer = 0;
};

int addPerson(Game& game, Job job, int home) {
  Villager villager;
  villager.id = game.nextVillagerId++;
  villager.name = "Ada" + std::to_string(villager.id);
  villager.job = job;
  villager.home = home;
  game.villagers.push_back(villager);
  return villager.id;
}

// A grass island with a store, a house, a 2 x 2 field and a farmer; a market
// and a well only when asked.
Farm openFarm(bool market, bool well) {
  Farm farm;
  Game& game = farm.game;
  game.lastTick = kMorning;
  game.ground.fill(static_cast<uint8_t>(Ground::Grass));
  game.zoneOpen.fill(1);
  game.level = 2;
  game.coins = 100;
  farm.store = addBuilding(game, Kind::warehouse, 30, 30)->id;
  farm.home = addBuilding(game, Kind::cottage, 10, 10)->id;
  Building* field = addBuilding(game, Kind::field, 14, 14);
  field->crop = Item::corn;
  farm.field = field->id;
  if (market) addBuilding(game, Kind::market, 20, 10);
  if (well) addBuilding(game, Kind::well, 14, 20);
  farm.farmer = addPerson(game, Job::farmer, farm.home);
  return farm;
}

// ---- A farmer through every phase ----

TEST(FarmingPhases, FarmerBuysSowsWatersHarvestsAndStores) {
  Farm farm = openFarm(true, true);
  Game& game = farm.game;
  game.dayNight = 0;
  ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
  ASSERT_EQ(only(game).phase, GatherPhase::ToStore) << "the empty field sends him to the market";
  ASSERT_EQ(only(game).buyingSeed, 1);

  // At the market: corn seed costs 1 coin.
  const double atMarket = stepToNext(game);
  {
    const Gather& job = only(game);
    EXPECT_EQ(game.coins, 99);
    EXPECT_EQ(job.seedPaid, 1);
    EXPECT_EQ(job.buyingSeed, 0);
    EXPECT_EQ(job.phase, GatherPhase::ToTarget);
    EXPECT_DOUBLE_EQ(job.legStart, atMarket) << "the walk starts when the purchase ended";
    ASSERT_FALSE(game.events.empty());
    EXPECT_EQ(game.events.back().key, "ev.seed");
    EXPECT_EQ(game.events.back().args, "Ada1\x1Fi:corn\x1F" "1");
  }

  // At the field: sown with the seed already paid, 2 strokes 0.8 s apart.
  const double atField = stepToNext(game);
  {
    const Gather& job = only(game);
    const Building* field = game.building(farm.field);
    EXPECT_EQ(field->planted, 1);
    EXPECT_EQ(field->crop, Item::corn);
    EXPECT_EQ(field->seedPaid, 0) << "sown free: the job paid";
    EXPECT_EQ(game.coins, 99) << "the seed is not paid twice";
    EXPECT_DOUBLE_EQ(field->ripeAt, atField + 240 * seasonGrowFactor(atField));
    EXPECT_EQ(job.seedPaid, 0);
    EXPECT_EQ(job.phase, GatherPhase::Working);
    EXPECT_EQ(job.harvesting, 0);
    EXPECT_EQ(job.hits, 2);
    EXPECT_DOUBLE_EQ(job.workStart, atField + 0.3);
    EXPECT_DOUBLE_EQ(job.yieldAt, atField + 1.1);
    EXPECT_DOUBLE_EQ(job.workEnd, atField + 1.7);
  }

  const double sown = stepToNext(game);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_DOUBLE_EQ(only(game).waitUntil, sown + 0.5);

  // The unwatered field sends him to the well.
  const double rested = stepToNext(game);
  {
    const Gather& job = only(game);
    EXPECT_EQ(job.watering, 1);
    EXPECT_EQ(job.phase, GatherPhase::ToTarget);
    EXPECT_DOUBLE_EQ(job.legStart, rested);
    float waterX = 0, waterZ = 0;
    ASSERT_TRUE(waterSource(game, job.legFromX, job.legFromZ, &waterX, &waterZ));
    EXPECT_FLOAT_EQ(job.legToX, waterX);
    EXPECT_FLOAT_EQ(job.legToZ, waterZ);
  }
  const double atWell = stepToNext(game);
  EXPECT_EQ(only(game).watering, 2);
  EXPECT_EQ(only(game).phase, GatherPhase::Working);
  EXPECT_DOUBLE_EQ(only(game).workEnd, atWell + 2.0) << "drawing water takes 2 s";
  stepToNext(game);
  EXPECT_EQ(only(game).watering, 3);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget);
  const double back = stepToNext(game);
  {
    const Gather& job = only(game);
    EXPECT_EQ(job.watering, 4);
    EXPECT_EQ(job.route.size(), 9u) << "2 x 2 field: 4 rows, 8 points after the start";
    EXPECT_DOUBLE_EQ(job.legStart, back);
  }
  const double ripeBefore = game.building(farm.field)->ripeAt;
  const double watered = stepToNext(game);
  {
    const Building* field = game.building(farm.field);
    EXPECT_DOUBLE_EQ(field->wateredAt, watered);
    EXPECT_DOUBLE_EQ(field->ripeAt, ripeBefore - 0.2 * (ripeBefore - watered)) << "a fifth of the rest is saved";
    EXPECT_EQ(game.events.back().key, "ev.watered");
    EXPECT_EQ(game.events.back().args, "Ada1");
    EXPECT_EQ(only(game).watering, 0);
    EXPECT_DOUBLE_EQ(only(game).waitUntil, watered + 0.3);
  }

  // Watered once: now he waits for the crop.
  stepToNext(game);
  const double ripe = game.building(farm.field)->ripeAt;
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_DOUBLE_EQ(only(game).waitUntil, ripe);

  const double harvestStart = stepToNext(game);
  {
    const Gather& job = only(game);
    EXPECT_DOUBLE_EQ(harvestStart, ripe);
    EXPECT_EQ(job.harvesting, 1);
    EXPECT_EQ(job.hits, 3);
    // A level-1 villager: strokes at +0.3, +1.0, +1.7, done at +2.3.
    EXPECT_EQ(job.hitsDone(ripe + 0.3), 1);
    EXPECT_EQ(job.hitsDone(ripe + 1.0), 2);
    EXPECT_EQ(job.hitsDone(ripe + 1.7), 3);
    EXPECT_DOUBLE_EQ(job.workEnd, ripe + 2.3);
  }
  const double harvested = stepToNext(game);
  const int expected = std::max(1, static_cast<int>(std::round(kSeasonYield[seasonAt(harvested)] * 3.0))) *
                       (festActive(harvested) ? 2 : 1);  // corn yields 2, +1 for a farmer
  {
    const Gather& job = only(game);
    EXPECT_EQ(job.phase, GatherPhase::ToStore);
    EXPECT_EQ(job.carryItem, Item::corn);
    EXPECT_EQ(job.carryCount, expected) << "no Loot skill, no bonus";
    EXPECT_EQ(game.building(farm.field)->planted, 0) << "a field crop is taken up whole";
    EXPECT_EQ(game.stats[static_cast<int>(Stat::Harvests)], 1);
    EXPECT_EQ(game.villager(farm.farmer)->xp, 2) << "a farmer learns twice as fast";
  }
  const int cornBefore = game.inventory[static_cast<int>(Item::corn)];
  stepToNext(game);
  const Gather& job = only(game);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::corn)], cornBefore + expected);
  EXPECT_EQ(job.trips, 1);
  EXPECT_EQ(job.lastTrip, expected);
  EXPECT_EQ(game.events.back().key, "ev.stored");
  EXPECT_EQ(game.stats[static_cast<int>(Stat::Deliveries)], 0) << "harvests are not gathering deliveries";
  EXPECT_EQ(job.phase, GatherPhase::ToStore) << "back to the market for new seed";
  EXPECT_EQ(job.buyingSeed, 1);
}

// ---- Yields ----

TEST(FarmingPhases, HarvestYieldFollowsSeasonFestivalAndFarmer) {
  const CropDef* sunflower = cropFor(Item::sunflower);  // yield 3
  ASSERT_NE(sunflower, nullptr);
  const CropDef tiny{Item::wheat, 60, 1, 0, 1, false};
  const double summer = findTime(1.7e9, 1, false);
  const double summerFest = findTime(1.7e9, 1, true);
  const double winter = findTime(1.7e9, 3, false);
  struct Case {
    const char* name;
    const CropDef* row;
    bool farmer;
    int carry;
    double t;
    int yield;
  };
  const Case cases[] = {
      {"farmer in summer: round(1.3 x 4)", sunflower, true, 0, summer, 5},
      {"same in the harvest festival", sunflower, true, 0, summerFest, 10},
      {"non-farmer in winter: round(0.6 x 3), 1.8 up", sunflower, false, 0, winter, 2},
      {"tiny yield in winter never 0", &tiny, false, 0, winter, 1},
      {"carry bonus counts before the season", sunflower, true, 2, summer, 8},
      {"no crop row yields 2", nullptr, false, 0, summer, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(farmHarvestYield(c.row, c.farmer, c.carry, c.t), c.yield) << c.name;
}

TEST(FarmingPhases, OrchardBearsAgainAfterHarvest) {
  Farm farm = openFarm(false, false);
  Game& game = farm.game;
  game.dayNight = 0;
  const double t = findTime(1.7e9, 3, false);  // winter: growing takes 1.3 times
  game.lastTick = t;
  Building* orchard = addBuilding(game, Kind::orchard, 20, 20);
  orchard->crop = Item::apple;  // grows 1200 s
  orchard->planted = 1;
  orchard->seedPaid = 1;
  orchard->ripeAt = t - 5;
  const int orchardId = orchard->id;
  ASSERT_EQ(startFarm(game, farm.farmer, orchardId, t, nullptr), Result::ok);
  stepToNext(game);
  const double harvested = stepToNext(game);
  const Building* tree = game.building(orchardId);
  EXPECT_EQ(tree->planted, 1);
  EXPECT_DOUBLE_EQ(tree->plantedAt, harvested);
  EXPECT_DOUBLE_EQ(tree->ripeAt, harvested + 1560) << "1200 s x 1.3 in winter";
  EXPECT_EQ(only(game).carryItem, Item::apple);
  stepToNext(game);  // stored; the trees still bear, so back to them
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget);
  EXPECT_EQ(only(game).buyingSeed, 0);
}

// ---- Seed, refusals and lost fields ----

TEST(FarmingPhases, NoCoinsAtTheMarketWaitsInTenSecondSteps) {
  Farm farm = openFarm(true, false);
  Game& game = farm.game;
  game.coins = 0;
  ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
  const double atMarket = stepToNext(game);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_EQ(only(game).waitReason, static_cast<uint8_t>(Result::no_coins));
  EXPECT_DOUBLE_EQ(only(game).waitUntil, atMarket + 10);
  stepToNext(game);
  EXPECT_DOUBLE_EQ(only(game).waitUntil, atMarket + 20) << "still poor: tries again";
  game.coins = 5;
  stepToNext(game);
  EXPECT_EQ(game.coins, 4);
  EXPECT_EQ(only(game).seedPaid, 1);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget);
}

TEST(FarmingPhases, CropAboveThePlayersLevelIsSownAsWheat) {
  Farm farm = openFarm(true, false);
  Game& game = farm.game;
  game.level = 1;  // corn needs level 2
  ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
  stepToNext(game);
  EXPECT_EQ(only(game).crop, Item::wheat);
  EXPECT_EQ(game.coins, 100) << "wheat seed is free";
  EXPECT_EQ(game.events.back().key, "ev.seed_free");
  EXPECT_EQ(game.events.back().args, "Ada1\x1Fi:wheat");
  stepToNext(game);
  EXPECT_EQ(game.building(farm.field)->crop, Item::wheat);
  EXPECT_EQ(game.building(farm.field)->planted, 1);
}

TEST(FarmingPhases, RefusedSowingWaitsWithTheRefusal) {
  // No market: the seed would be paid at the field, but a villager who is
  // no farmer, on an island without farmers, may not sow a field at all.
  Farm farm = openFarm(false, false);
  Game& game = farm.game;
  const int helper = addPerson(game, Job::none, farm.home);
  game.villager(farm.farmer)->job = Job::herder;
  ASSERT_EQ(startFarm(game, helper, farm.field, kMorning, nullptr), Result::ok);
  EXPECT_EQ(only(game).phase, GatherPhase::ToTarget) << "no market: straight to the field";
  const double atField = stepToNext(game);
  EXPECT_EQ(only(game).phase, GatherPhase::Waiting);
  EXPECT_EQ(only(game).waitReason, static_cast<uint8_t>(Result::need_farmer));
  EXPECT_DOUBLE_EQ(only(game).waitUntil, atField + 10);
  EXPECT_EQ(game.coins, 100);
  // A farmer moves in: the next try pays for the seed at the field.
  game.villager(farm.farmer)->job = Job::farmer;
  stepToNext(game);
  EXPECT_EQ(game.building(farm.field)->planted, 1);
  EXPECT_EQ(game.coins, 99);
  EXPECT_EQ(only(game).phase, GatherPhase::Working);
}

TEST(FarmingPhases, FieldGoneSendsTheFarmerHome) {
  Farm farm = openFarm(false, false);
  Game& game = farm.game;
  ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
  std::erase_if(game.buildings, [&farm](const Building& b) { return b.id == farm.field; });
  const double arrived = stepToNext(game);
  EXPECT_EQ(only(game).phase, GatherPhase::ToHome);
  EXPECT_DOUBLE_EQ(only(game).legStart, arrived);
  removeArrivedGathers(game, only(game).legEnd);
  EXPECT_TRUE(game.gathers.empty());
}

class FarmingInWinter : public ::testing::Test {
 protected:
  void TearDown() override { resetCalendarOffsets(); }
};

// Frost takes the crop of a field whose farmer waits beside it for the
// harvest. Through the whole tick: he goes back to work on the empty field at
// once, not at the time the lost crop would have ripened; only when the
// coins are short of the seed's price does he stand at the market for them.
TEST_F(FarmingInWinter, FrostUnderAWaitingFarmerSendsHimBackToWork) {
  struct Case {
    const char* why;
    int64_t coins;
    bool sows;
  };
  const Case cases[] = {
      {"coins to spare: seed bought, the field sown again", 500, true},
      {"no coin for corn seed (1 coin): waits at the market", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Farm farm = openFarm(true, false);
    Game& game = farm.game;
    game.dayNight = 0;
    game.coins = c.coins;
    setSeason(kMorning, kWinter);
    Building* field = game.building(farm.field);
    field->planted = 1;
    field->plantedAt = kMorning - 10;
    field->wateredAt = kMorning - 5;  // no errand to the water
    field->ripeAt = kMorning + 1500;
    game.fieldWeatherNext = kMorning + 60;
    ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
    for (double t = kMorning + 1; t < kMorning + 60; t += 1) tick(game, t);
    ASSERT_EQ(only(game).phase, GatherPhase::Waiting);
    ASSERT_DOUBLE_EQ(only(game).waitUntil, kMorning + 1500) << "waiting for the crop";

    ASSERT_TRUE(worktest::tickWithFrost(game, kMorning + 60));
    ASSERT_EQ(game.building(farm.field)->planted, 0);
    double sown = 0;
    for (double t = kMorning + 61; t <= kMorning + 180 && sown == 0; t += 1) {
      tick(game, t);
      if (game.building(farm.field)->planted != 0) sown = t;
    }
    const Gather& job = only(game);
    if (c.sows) {
      EXPECT_GT(sown, 0) << "sown again within two minutes of the frost";
      EXPECT_EQ(game.coins, c.coins - 1);
      EXPECT_NE(job.waitReason, static_cast<uint8_t>(Result::no_coins));
    } else {
      EXPECT_EQ(sown, 0);
      EXPECT_EQ(job.phase, GatherPhase::Waiting);
      EXPECT_EQ(job.buyingSeed, 1) << "at the market, not at the field";
      EXPECT_EQ(job.waitReason, static_cast<uint8_t>(Result::no_coins));
    }
  }
}

// A farmer who stood without coins for seed, at the market or (with none)
// at his field, goes to work once the coins come, or in the morning when the
// night cut his wait short: that wait is over, and so is its reason. Frost on
// the field while he sows it then leaves him waiting a moment by the empty
// field, for nothing, not for coins he has.
TEST_F(FarmingInWinter, FrostWhileSowingAfterAWaitForCoinsIsNoWaitForCoins) {
  struct Case {
    const char* why;
    bool market;
    bool overnight;  // the coins come while he sleeps
  };
  const Case cases[] = {
      {"waited at the market, bought his seed there", true, false},
      {"no market: waited at the field, paid as he sowed", false, false},
      {"waited at the market till nightfall, bought his seed in the morning", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Farm farm = openFarm(c.market, false);
    Game& game = farm.game;
    const double start = c.overnight ? nightStart(kMorning) - 60 : kMorning;
    game.lastTick = start;
    game.dayNight = c.overnight ? 1 : 0;
    game.coins = 0;
    setSeason(start, kWinter);
    game.fieldWeatherNext = start + 5000;  // the frost comes when asked below
    ASSERT_EQ(startFarm(game, farm.farmer, farm.field, start, nullptr), Result::ok);
    double t = start;
    auto tickUntil = [&](double limit, auto done) {
      while (!done() && t < limit) {
        t += 0.1;
        tick(game, t);
      }
      return done();
    };
    ASSERT_TRUE(tickUntil(start + 50, [&] {
      const Gather& job = only(game);
      return job.phase == GatherPhase::Waiting && job.waitReason == static_cast<uint8_t>(Result::no_coins);
    })) << "waits for coins";
    EXPECT_EQ(only(game).buyingSeed, c.market ? 1 : 0);
    if (c.overnight) {
      ASSERT_TRUE(tickUntil(start + 120, [&] { return only(game).phase == GatherPhase::Sleeping; }))
          << "asleep while he waits";
    }

    game.coins = 50;
    ASSERT_TRUE(tickUntil(wakeTime(t) + 120, [&] {
      return only(game).phase == GatherPhase::Working && only(game).harvesting == 0;
    })) << "sows once the coins are there";
    ASSERT_NE(game.building(farm.field)->planted, 0);
    EXPECT_EQ(only(game).waitReason, 0) << "the wait for coins is over";

    // Frost halfway through the sowing.
    const double frost = (t + only(game).workEnd) / 2;
    ASSERT_LT(t, frost);
    game.fieldWeatherNext = frost;
    ASSERT_TRUE(worktest::tickWithFrost(game, frost));
    t = frost;
    ASSERT_EQ(game.building(farm.field)->planted, 0);
    ASSERT_EQ(only(game).phase, GatherPhase::Working) << "the frost came while he sowed";
    int waitTicks = 0, coinWaits = 0;
    ASSERT_TRUE(tickUntil(t + 60, [&] {
      const Gather& job = only(game);
      if (job.phase == GatherPhase::Waiting) {
        ++waitTicks;
        if (job.waitReason == static_cast<uint8_t>(Result::no_coins)) ++coinWaits;
      }
      return game.building(farm.field)->planted != 0;
    })) << "sown again";
    EXPECT_GT(waitTicks, 0) << "he stood by the frozen field a moment";
    EXPECT_EQ(coinWaits, 0) << "ticks of those " << waitTicks << " waiting for coins";
    EXPECT_EQ(game.coins, 50 - 2) << "corn seed, 1 coin, paid twice";
  }
}

// A store filled to its capacity, or with a stock near the top of the count
// range (a damaged save), keeps the harvest waiting until there is room.
TEST(FarmingPhases, FullStorageKeepsTheHarvestWaiting) {
  for (const int stones : {-1, INT_MAX - 1, INT_MAX}) {
    Farm farm = openFarm(false, false);
    Game& game = farm.game;
    Building* field = game.building(farm.field);
    field->planted = 1;
    field->ripeAt = kMorning - 1;
    game.inventory[static_cast<int>(Item::stone)] = stones < 0 ? game.storageCap() : stones;
    ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
    stepToNext(game);
    stepToNext(game);
    ASSERT_EQ(only(game).phase, GatherPhase::ToStore);
    const double atStore = stepToNext(game);
    EXPECT_EQ(only(game).phase, GatherPhase::Waiting) << stones;
    EXPECT_EQ(only(game).waitReason, static_cast<uint8_t>(Result::storage_full)) << stones;
    EXPECT_DOUBLE_EQ(only(game).waitUntil, atStore + 5);
    EXPECT_EQ(game.inventory[static_cast<int>(Item::corn)], 0) << stones;
    const int carried = only(game).carryCount;
    game.inventory[static_cast<int>(Item::stone)] = 0;
    stepToNext(game);
    EXPECT_EQ(game.inventory[static_cast<int>(Item::corn)], carried);
  }
}

TEST(FarmingPhases, GrowingFieldSendsTheFarmerToARipeOne) {
  Farm farm = openFarm(false, false);
  Game& game = farm.game;
  Building* growing = game.building(farm.field);
  growing->planted = 1;
  growing->plantedAt = kMorning - 10;
  growing->wateredAt = kMorning - 5;  // watered already: no errand
  growing->ripeAt = kMorning + 900;
  Building* ripe = addBuilding(game, Kind::field, 24, 14);
  ripe->planted = 1;
  ripe->crop = Item::carrot;
  ripe->ripeAt = kMorning - 100;
  const int ripeId = ripe->id;
  ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
  const double arrived = stepToNext(game);
  const Gather& job = only(game);
  EXPECT_EQ(job.fieldId, ripeId);
  EXPECT_EQ(job.crop, Item::carrot);
  EXPECT_EQ(job.phase, GatherPhase::ToTarget);
  EXPECT_DOUBLE_EQ(job.legStart, arrived);
}

TEST(FarmingPhases, WakingFarmerGoesBackToHisField) {
  struct Case {
    const char* name;
    bool fieldStands;
    bool planted;
    GatherPhase phase;
    uint8_t buyingSeed;
  };
  const Case cases[] = {
      {"planted: to the field", true, true, GatherPhase::ToTarget, 0},
      {"empty: to the market for seed", true, false, GatherPhase::ToStore, 1},
      {"field gone: home", false, false, GatherPhase::ToHome, 0},
  };
  for (const Case& c : cases) {
    Farm farm = openFarm(true, false);
    Game& game = farm.game;
    ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
    Gather& job = only(game);
    job.buyingSeed = 0;
    game.building(farm.field)->planted = c.planted ? 1 : 0;
    if (!c.fieldStands) job.fieldId = 999;  // no such building
    farmWake(game, job, kMorning + 50);
    EXPECT_EQ(job.phase, c.phase) << c.name;
    EXPECT_EQ(job.buyingSeed, c.buyingSeed) << c.name;
    EXPECT_DOUBLE_EQ(job.legStart, kMorning + 50) << c.name;
  }
}

// ---- Watering walk and catching up ----

TEST(FarmingPhases, WateringWalkCrossesFourRowsAtWateringPace) {
  Building field;
  field.kind = Kind::field;
  field.x = 14;
  field.y = 14;
  const std::vector<RoutePt> walk = wateringWalk(field, 13.78f, 15.0f, 1.7e9);
  ASSERT_EQ(walk.size(), 9u);
  // Rows at depths 14.25, 14.75, 15.25, 15.75, walked left-right, then back.
  const float expectedX[] = {13.78f, 14.2f, 15.8f, 15.8f, 14.2f, 14.2f, 15.8f, 15.8f, 14.2f};
  const float expectedZ[] = {15.0f, 14.25f, 14.25f, 14.75f, 14.75f, 15.25f, 15.25f, 15.75f, 15.75f};
  for (size_t index = 0; index < walk.size(); ++index) {
    EXPECT_NEAR(walk[index].x, expectedX[index], 1e-5) << index;
    EXPECT_NEAR(walk[index].z, expectedZ[index], 1e-5) << index;
  }
  // The row lengths 1.6 and the steps of 0.5 between rows at 0.55 tiles/s.
  EXPECT_NEAR(walk[2].t - walk[1].t, 1.6 / 0.55, 1e-4);
  EXPECT_NEAR(walk[3].t - walk[2].t, 0.5 / 0.55, 1e-4);
}

TEST(FarmingPhases, LongPauseCatchesUpInBoundedSteps) {
  Farm farm = openFarm(true, true);
  Game& game = farm.game;
  game.dayNight = 0;
  ASSERT_EQ(startFarm(game, farm.farmer, farm.field, kMorning, nullptr), Result::ok);
  // Two hours away: wheat-like crops grow in minutes, so there is far more
  // than 64 moves of work in the gap.
  const double later = kMorning + 7200;
  game.building(farm.field)->crop = Item::wheat;
  only(game).crop = Item::wheat;
  int calls = 0;
  double lastStart = 0;
  while (calls < 100) {
    stepGathers(game, later);
    ++calls;
    const Gather& job = only(game);
    EXPECT_GE(job.legStart, lastStart) << "steps chain forward";
    lastStart = job.legStart;
    const double next = job.phase == GatherPhase::Working   ? job.workEnd
                        : job.phase == GatherPhase::Waiting ? job.waitUntil
                                                            : job.legEnd;
    if (next > later) break;
  }
  EXPECT_GT(calls, 1) << "one call makes at most 64 moves";
  EXPECT_LT(calls, 100);
  EXPECT_GT(game.stats[static_cast<int>(Stat::Harvests)], 5) << "the harvests of the gap were made";
}


// ---- Night on an errand ----

// A farmer who reaches the well after nightfall goes to bed; the errand ends
// there, so in the morning he does not water the field from its edge.
TEST(FarmingPhases, NightfallAtTheWellEndsTheWateringErrand) {
  // Where the way to the well ends, counted from the start of the job.
  auto setUp = [](double start) {
    Farm farm = openFarm(false, true);
    Building* field = farm.game.building(farm.field);
    field->planted = 1;
    field->plantedAt = start - 10;
    field->ripeAt = start + 5000;
    farm.game.lastTick = start;
    EXPECT_EQ(startFarm(farm.game, farm.farmer, farm.field, start, nullptr), Result::ok);
    stepGathers(farm.game, only(farm.game).legEnd);  // at the field: off to the well
    EXPECT_EQ(only(farm.game).watering, 1);
    return farm;
  };
  Farm probe = setUp(kMorning);
  const double toWell = only(probe.game).legEnd - kMorning;
  const double night = nightStart(kMorning);
  const double start = night - toWell + 0.5;
  ASSERT_FALSE(isNightAt(start));
  Farm farm = setUp(start);
  Game& game = farm.game;
  ASSERT_TRUE(isNightAt(only(game).legEnd));
  stepGathers(game, only(game).legEnd);
  ASSERT_EQ(only(game).phase, GatherPhase::Sleeping);
  EXPECT_EQ(only(game).watering, 0);

  stepGathers(game, only(game).waitUntil);  // up and off to the field
  ASSERT_EQ(only(game).phase, GatherPhase::ToTarget);
  stepGathers(game, only(game).legEnd);
  const Gather& job = only(game);
  EXPECT_NE(job.watering, 2) << "no water is drawn at the field";
  EXPECT_EQ(job.watering, 1) << "the growing field sends him to the well again";
  float waterX = 0, waterZ = 0;
  ASSERT_TRUE(waterSource(game, job.legFromX, job.legFromZ, &waterX, &waterZ));
  EXPECT_FLOAT_EQ(job.legToX, waterX);
  EXPECT_FLOAT_EQ(job.legToZ, waterZ);
}

}  // namespace
}  // namespace core
