/*
 * Tests the prize wheel from the raw draw to the granted prize: wheelSegment maps a random number
 * to one of twelve weighted segments, wheelReward tells what a segment shows, and spinWheel pays
 * with the free spin or a saved one, draws and grants. The free spin depends on wheelDay and the
 * day of the clock, the saved ones on wheelSpins. Tests that need a certain segment set the
 * generator with stateLandingOn just before the spin, since the segment is the first draw. Clothes
 * and landing rates are checked over many spins.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/model/random.h"
#include "core/model/state.h"
#include "core/rewards/wheel.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::Item;
using core::Result;

constexpr double kDay = 86400;

// A generator state whose next draw lands on the segment.
uint64_t stateLandingOn(int segment) {
  // Seeds are tried without a limit, so the segment must be one from 0 to 11; any other number
  // would loop forever.
  for (uint64_t seed = 1;; ++seed) {
    Game probe;
    probe.rng = seed;
    if (core::wheelSegment(core::rnd(probe)) == segment) return seed;
  }
}

TEST(WheelSegment, WeightsWalkedFromSegmentZero) {
  const std::array<int, 12> weights{18, 10, 12, 10, 10, 10, 5, 7, 6, 2, 10, 9};
  EXPECT_EQ(core::kWheelWeight, weights);
  // The weights add up to 109 and the pairs sit on the borders: segment 0 holds 0..17, segment 1
  // holds 18..27, and segment 11 ends at 108. Larger draws wrap around, so 126 counts as 17 and
  // lands on 0 again.
  const int draws[][2] = {{0, 0}, {17, 0}, {18, 1}, {27, 1}, {28, 2}, {99, 10}, {100, 11}, {108, 11}, {109, 0}, {126, 0}};
  for (const auto& draw : draws) EXPECT_EQ(core::wheelSegment(static_cast<uint32_t>(draw[0])), draw[1]) << draw[0];
  // Every value mod 109 falls on the segment whose share of the weights holds it.
  std::array<int, 12> hits{};
  for (uint32_t x = 0; x < 109; ++x) hits[static_cast<std::size_t>(core::wheelSegment(x))] += 1;
  EXPECT_EQ(hits, weights);
}

TEST(WheelReward, WhatEachSegmentShows) {
  struct Row {
    int coins, xp;
    Item item;
    int count, spins, blank;
  };
  // Wheat with a count of 0 stands for no item. Segments 1, 5 and 10 are the blanks. Segment 11
  // shows nothing here, yet is not blank, because its card is drawn only during the spin.
  const Row rows[12] = {
      {50, 0, Item::wheat, 0, 0, 0},  {0, 0, Item::wheat, 0, 0, 1}, {0, 0, Item::plank, 4, 0, 0},
      {150, 0, Item::wheat, 0, 0, 0}, {0, 0, Item::brick, 4, 0, 0}, {0, 0, Item::wheat, 0, 0, 1},
      {0, 0, Item::goldore, 1, 0, 0}, {0, 0, Item::cake, 2, 0, 0},  {0, 0, Item::wheat, 0, 1, 0},
      {600, 20, Item::wheat, 0, 0, 0}, {0, 0, Item::wheat, 0, 0, 1}, {0, 0, Item::wheat, 0, 0, 0},
  };
  for (int segment = 0; segment < 12; ++segment) {
    const core::Reward reward = core::wheelReward(segment);
    const Row& row = rows[segment];
    EXPECT_EQ(reward.coins, row.coins) << segment;
    EXPECT_EQ(reward.xp, row.xp) << segment;
    EXPECT_EQ(reward.item, row.item) << segment;
    EXPECT_EQ(reward.count, row.count) << segment;
    EXPECT_EQ(reward.spins, row.spins) << segment;
    EXPECT_EQ(reward.blank, row.blank) << segment;
    EXPECT_EQ(reward.card, -1) << segment;
  }
  // Numbers outside the wheel give an empty reward that is not marked as blank either.
  for (const int outside : {-1, 12, 1000}) {
    const core::Reward reward = core::wheelReward(outside);
    EXPECT_EQ(reward.coins + reward.xp + reward.count + reward.spins + reward.blank, 0);
    EXPECT_EQ(reward.card, -1);
  }
}

TEST(SpinWheel, FreeSpinFirstThenSavedOnes) {
  Game game;
  game.wheelDay = 99;
  game.wheelSpins = 3;
  const double now = 100 * kDay + 60;
  EXPECT_TRUE(core::freeSpin(game, now));
  int segment = -1;
  ASSERT_EQ(core::spinWheel(game, now, &segment, nullptr), Result::ok);
  EXPECT_GE(segment, 0);
  EXPECT_EQ(game.wheelDay, 100);
  // The free spin leaves the three saved ones alone, so the count changes only if segment 8 adds
  // one. The second spin takes one away and may win it back in the same manner.
  const int afterFree = segment == 8 ? 4 : 3;
  EXPECT_EQ(game.wheelSpins, afterFree);
  EXPECT_FALSE(core::freeSpin(game, now));
  ASSERT_EQ(core::spinWheel(game, now, &segment, nullptr), Result::ok);
  EXPECT_EQ(game.wheelSpins, afterFree - 1 + (segment == 8 ? 1 : 0));
}

TEST(SpinWheel, NoSpinLeftDrawsNothing) {
  Game game;
  game.wheelDay = 100;
  const std::string before = core::encode(game, true);
  // Values that no spin would leave behind show that a refusal writes to neither output.
  int segment = -7;
  core::Reward reward;
  reward.coins = 5;
  EXPECT_EQ(core::spinWheel(game, 100 * kDay + 5, &segment, &reward), Result::not_ready);
  EXPECT_EQ(segment, -7);
  EXPECT_EQ(reward.coins, 5);
  EXPECT_EQ(core::encode(game, true), before);
  // A clock set back a day finds no free spin either: the day after would give another.
  EXPECT_FALSE(core::freeSpin(game, 99 * kDay));
  EXPECT_EQ(core::spinWheel(game, 99 * kDay, nullptr, nullptr), Result::not_ready);
  EXPECT_EQ(core::encode(game, true), before);
}

TEST(SpinWheel, SpinAgainGivesTheSpinBack) {
  for (const bool free : {false, true}) {
    Game game;
    game.rng = stateLandingOn(8);
    game.wheelDay = free ? 99 : 100;
    game.wheelSpins = 2;
    core::Reward reward;
    int segment = -1;
    ASSERT_EQ(core::spinWheel(game, 100 * kDay, &segment, &reward), Result::ok);
    EXPECT_EQ(segment, 8);
    EXPECT_EQ(reward.spins, 1);
    // The won spin is added after the payment: 2 + 1 = 3 with the free spin, 2 - 1 + 1 = 2 with a
    // saved one.
    EXPECT_EQ(game.wheelSpins, free ? 3 : 2);
  }
}

TEST(SpinWheel, GrantsTheSegment) {
  Game game;
  game.rng = stateLandingOn(9);
  game.wheelSpins = 1;
  // The free spin of day 100 is marked as used, so each spin in this test needs its own saved
  // spin, set again before every call.
  game.wheelDay = 100;
  game.level = 2;
  game.xp = 31;
  core::Reward reward;
  ASSERT_EQ(core::spinWheel(game, 100 * kDay, nullptr, &reward), Result::ok);
  EXPECT_EQ(game.coins, 600);
  EXPECT_EQ(game.earned, 600);
  // Segment 9 pays 600 coins and 20 experience, 31 + 20 = 51. Unlike the coins of a lucky find,
  // these count as earned.
  EXPECT_EQ(game.xp, 51);

  game.rng = stateLandingOn(11);
  // The copy is made after the generator is set and before the spin, so it repeats the draws that
  // the spin is about to make.
  Game replay = game;
  core::rnd(replay);  // the segment
  const int series = static_cast<int>(core::rnd(replay) % 3);
  game.wheelSpins = 1;
  ASSERT_EQ(core::spinWheel(game, 100 * kDay, nullptr, &reward), Result::ok);
  ASSERT_GE(reward.card, 0);
  EXPECT_EQ(reward.card / 5, series) << "series first, then tier";
  EXPECT_EQ(game.album[reward.card], 1);
  EXPECT_EQ(reward.blank, 0);

  game.rng = stateLandingOn(6);
  game.wheelSpins = 1;
  ASSERT_EQ(core::spinWheel(game, 100 * kDay, nullptr, &reward), Result::ok);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::goldore)], 1);
  // The same reward object held a card from the spin before, so -1 shows that the spin overwrites
  // old contents.
  EXPECT_EQ(reward.card, -1);
  // Clothes may drop along with any prize that is not blank and log their own event, so that key
  // is allowed here.
  EXPECT_TRUE(game.events.empty() || game.events.back().key == "gear.found") << "a spin logs nothing itself";
}

// Blanks never drop clothes; every other segment does 12 times in 100.
TEST(SpinWheel, ClothesFromTwelveInAHundredSpinsThatAreNotBlank) {
  Game game;
  game.wheelDay = 100;
  constexpr int kSpins = 20000;
  // Each spin costs at most one, so 20000 saved spins last for the whole loop even without the
  // ones won back.
  game.wheelSpins = kSpins;
  int notBlank = 0;
  std::array<int, 12> landed{};
  std::size_t pieces = 0;
  for (int spin = 0; spin < kSpins; ++spin) {
    int segment = -1;
    core::Reward reward;
    ASSERT_EQ(core::spinWheel(game, 100 * kDay, &segment, &reward), Result::ok);
    landed[static_cast<std::size_t>(segment)] += 1;
    // The wardrobe's growth since the last spin is the sign of a drop.
    const bool dropped = game.wardrobe.size() > pieces;
    pieces = game.wardrobe.size();
    if (reward.blank) {
      EXPECT_FALSE(dropped) << "a blank dropped clothes";
    } else {
      notBlank += 1;
    }
    if (dropped) {
      EXPECT_GE(static_cast<int>(game.wardrobe.back().rarity), 1);
      EXPECT_LE(static_cast<int>(game.wardrobe.back().rarity), 4);
    }
  }
  // The blanks weigh 30 of 109, so about 14500 spins are not blank and some 1740 of them should
  // bring clothes. The rate is taken over these spins alone; over all spins it would be near 0.087
  // and fail.
  EXPECT_NEAR(static_cast<double>(pieces) / notBlank, 0.12, 0.012);
  EXPECT_NEAR(landed[0] / static_cast<double>(kSpins), 18.0 / 109, 0.01);
  // Segment 9 has the smallest weight and comes up about 367 times in 20000, so its tolerance is
  // tighter than that of segment 0.
  EXPECT_NEAR(landed[9] / static_cast<double>(kSpins), 2.0 / 109, 0.004);
}

}  // namespace
