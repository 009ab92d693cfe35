/*
 * Checks the two finds a player can claim: drifting crates and the parcel of a passing gull. A
 * crate's main reward follows from its stored roll alone, while the extra card and clothes are
 * drawn from the game's generator at the moment of claiming. The gull's lane, direction and pay
 * all follow from gullSeed, and gullAt is the start of its flight. A successful claim uses up its
 * source, by removing the crate or setting gullAt to 0. Refused claims are checked by comparing
 * the encoded game before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/random.h"
#include "core/model/state.h"
#include "core/rewards/album.h"
#include "core/rewards/drifts.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::Item;
using core::Result;

// Builds a crate at a fixed position, as these tests vary only the id it is claimed by and the
// roll that sets its reward.
Game::Drift crate(int id, uint32_t roll) {
  Game::Drift drift;
  drift.id = id;
  drift.x = 3;
  drift.y = 4;
  drift.roll = roll;
  return drift;
}

// The last two digits of the roll choose coins or goods, and the roll divided by 100 gives the
// coin amount or the item. The goods count uses the roll divided by 1000: 2699 gives 2, so 2 + 2 =
// 4 pieces.
TEST(DriftReward, RollDecidesCoinsOrGoods) {
  struct Case {
    uint32_t roll;
    int coins;
    Item item;
    int count;
  };
  const Case cases[] = {
      {1234, 32, Item::wheat, 0},  // 34 < 55: (12 mod 41) + 20
      {765, 0, Item::plank, 2},    // 65: items[7 mod 7], (0 mod 3) + 2
      {54, 20, Item::wheat, 0},    // the last coin roll, fewest coins
      {55, 0, Item::plank, 2},     // the first goods roll
      {4054, 60, Item::wheat, 0},  // (40 mod 41) + 20: the most coins
      {2699, 0, Item::cloth, 4},   // items[26 mod 7 = 5], (2 mod 3) + 2
      {699, 0, Item::honey, 2},    // items[6]
  };
  for (const Case& c : cases) {
    const core::Reward reward = core::driftReward(crate(1, c.roll));
    EXPECT_EQ(reward.coins, c.coins) << c.roll;
    EXPECT_EQ(reward.item, c.item) << c.roll;
    EXPECT_EQ(reward.count, c.count) << c.roll;
  }
}

TEST(ClaimDrift, OpensTheCrateKeepsTheOthersInOrderAndCounts) {
  Game game;
  game.drifts = {crate(4, 1234), crate(7, 765), crate(9, 1200)};
  // Copied before the claim, so that the same draws can be repeated from the same generator state.
  Game replay = game;
  core::Reward reward;
  ASSERT_EQ(core::claimDrift(game, 7, &reward), Result::ok);
  EXPECT_EQ(reward.item, Item::plank);
  EXPECT_EQ(reward.count, 2);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::plank)], 2);
  ASSERT_EQ(game.drifts.size(), 2u);
  EXPECT_EQ(game.drifts[0].id, 4);
  EXPECT_EQ(game.drifts[1].id, 9);
  EXPECT_EQ(game.collected, 1);

  // Then the two draws: a beach card below 30, clothes below 8.
  const uint32_t cardDraw = core::rnd(replay);
  int card = -1;
  // The tier is drawn only when a card is found, so the clothes draw is the third in that case and
  // otherwise the second. An unconditional tier draw would put the replay out of step.
  if (cardDraw % 100 <= 29) card = core::cardTier(core::rnd(replay));
  const bool gear = core::rnd(replay) % 100 <= 7;
  int cards = 0;
  for (int held : game.album) cards += held;
  EXPECT_EQ(cards, card >= 0 ? 1 : 0);
  if (card >= 0) {
    EXPECT_EQ(game.album[card], 1);
    EXPECT_EQ(game.news.front().key, "luck.collect");
    EXPECT_EQ(game.news.front().args, std::to_string(card));
  }
  EXPECT_EQ(game.wardrobe.size(), gear ? 1u : 0u);
  // The replay does not repeat the making of a piece of clothing, so generator states are compared
  // only when none dropped.
  if (!gear) {
    EXPECT_EQ(game.rng, replay.rng);
  }
}

// Over many crates both draws happen: about 30 in 100 crates hold a beach card
// (always a card of series 0) and about 8 in 100 drop clothes of rarity 1..3.
TEST(ClaimDrift, BeachCardsAndClothesComeAtTheirRates) {
  Game game;
  game.warehouseLevel = 1000;
  constexpr int kCrates = 4000;
  for (int id = 1; id <= kCrates; ++id) {
    game.drifts = {crate(id, 1234)};
    ASSERT_EQ(core::claimDrift(game, id, nullptr), Result::ok);
  }
  int cards = 0;
  for (int card = 0; card < core::kAlbumCards; ++card) {
    if (card >= 5) {
      EXPECT_EQ(game.album[card], 0) << "only beach cards from crates";
    }
    cards += game.album[card];
  }
  // The margins allow for chance: with independent draws the spread is about 29 around 1200 cards
  // and about 17 around 320 pieces of clothing, so each margin is over three times its spread.
  EXPECT_NEAR(cards, kCrates * 30 / 100, 120);
  EXPECT_NEAR(static_cast<int>(game.wardrobe.size()), kCrates * 8 / 100, 60);
  for (const core::Gear& piece : game.wardrobe) {
    EXPECT_GE(static_cast<int>(piece.rarity), 1);
    EXPECT_LE(static_cast<int>(piece.rarity), 3);
  }
  EXPECT_EQ(game.collected, kCrates);
  EXPECT_EQ(game.coins, 32 * kCrates);
  EXPECT_EQ(game.earned, 32 * kCrates);
}

TEST(ClaimDrift, FullStorageKeepsAGoodsCrateButOpensACoinCrate) {
  Game game;
  // One free place is left while crate 1 holds two planks, so it is refused whole instead of being
  // paid in part.
  game.inventory[static_cast<int>(Item::wood)] = game.storageCap() - 1;
  game.drifts = {crate(1, 765), crate(2, 1234)};
  const std::string before = core::encode(game, true);
  EXPECT_EQ(core::claimDrift(game, 1, nullptr), Result::storage_full);
  EXPECT_EQ(core::encode(game, true), before);
  EXPECT_EQ(core::claimDrift(game, 3, nullptr), Result::invalid);
  EXPECT_EQ(core::encode(game, true), before);
  EXPECT_TRUE(game.news.empty());

  ASSERT_EQ(core::claimDrift(game, 2, nullptr), Result::ok);
  EXPECT_EQ(game.coins, 32);
  EXPECT_EQ(core::claimDrift(game, 2, nullptr), Result::invalid) << "a crate opens once";

  // Exactly filling the storage is allowed.
  game.inventory[static_cast<int>(Item::wood)] = game.storageCap() - 2;
  // Crate 1 is still there after its earlier refusal, and its two planks now take exactly the two
  // free places.
  ASSERT_EQ(core::claimDrift(game, 1, nullptr), Result::ok);
  EXPECT_EQ(game.storageUsed(), game.storageCap());
}

TEST(Gull, FlightLastsTwentyTwoSeconds) {
  Game game;
  // At time 0 a plain range check starting from gullAt 0 would report a flight, so zero has to be
  // ruled out separately.
  EXPECT_FALSE(core::gullFlying(game, 0));
  EXPECT_FALSE(core::gullFlying(game, 100)) << "gullAt 0: no flight";
  game.gullAt = 1000;
  // The start second belongs to the flight and the end second does not: from 1000 up to, but not
  // including, 1022.
  EXPECT_FALSE(core::gullFlying(game, 999.9));
  EXPECT_TRUE(core::gullFlying(game, 1000));
  EXPECT_TRUE(core::gullFlying(game, 1021.9));
  EXPECT_FALSE(core::gullFlying(game, 1022));
}

// Over 22 seconds x covers the 52 units between -2 and 50 while z climbs 10 from the lane.
// Halfway, at 11 seconds, that gives 50 - 26 = 24 and 12 + 5 = 17.
TEST(Gull, CrossesTheIslandOnItsLane) {
  Game game;
  game.gullAt = 1000;
  game.gullSeed = 15;  // odd: east to west; lane 8 + 4 x (15 mod 7) = 12
  float x = 0, z = 0;
  core::gullPos(game, 1000, &x, &z);
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(z, 12);
  core::gullPos(game, 1011, &x, &z);
  EXPECT_FLOAT_EQ(x, 24);
  EXPECT_FLOAT_EQ(z, 17);
  core::gullPos(game, 1022, &x, &z);
  EXPECT_FLOAT_EQ(x, -2);
  EXPECT_FLOAT_EQ(z, 22);

  game.gullSeed = 14;  // even: west to east; lane 8 + 4 x 0 = 8
  core::gullPos(game, 1000, &x, &z);
  EXPECT_FLOAT_EQ(x, -2);
  EXPECT_FLOAT_EQ(z, 8);
  core::gullPos(game, 1022, &x, &z);
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(z, 18);
}

// Coins are 40 + 20 x (seed mod 5), and three fish come along when the seed divides by 3. For -7
// the remainder has to count as 3, giving 100; the plain C++ remainder of -2 would give 0 coins.
TEST(Gull, ParcelPaysBySeed) {
  struct Case {
    int seed, coins, fish;
  };
  const Case cases[] = {
      {15, 40, 3},   // 15 mod 5 = 0, 15 mod 3 = 0
      {4, 120, 0},   // 4 mod 5 = 4
      {999, 120, 3}, // 999 mod 5 = 4, 999 mod 3 = 0
      {7, 80, 0},    // 7 mod 5 = 2
      {-7, 100, 0},  // a seed from an odd save still pays 40..120
  };
  for (const Case& c : cases) {
    Game game;
    game.gullAt = 500;
    game.gullSeed = c.seed;
    core::Reward reward;
    ASSERT_EQ(core::claimGull(game, 510, &reward), Result::ok) << c.seed;
    EXPECT_EQ(reward.coins, c.coins) << c.seed;
    EXPECT_EQ(game.coins, c.coins);
    EXPECT_EQ(game.earned, c.coins);
    EXPECT_EQ(reward.count, c.fish) << c.seed;
    EXPECT_EQ(game.inventory[static_cast<int>(Item::fish)], c.fish);
    EXPECT_EQ(game.gullAt, 0);
    EXPECT_EQ(core::claimGull(game, 510, nullptr), Result::invalid) << "caught once";
  }
}

TEST(Gull, ClaimOutsideTheFlightChangesNothing) {
  Game game;
  game.gullAt = 500;
  game.gullSeed = 15;
  const std::string before = core::encode(game, true);
  // 522 is the first moment after the flight and 499 lies just before it, so both ends are
  // covered.
  EXPECT_EQ(core::claimGull(game, 522, nullptr), Result::invalid);
  EXPECT_EQ(core::claimGull(game, 499, nullptr), Result::invalid);
  EXPECT_EQ(core::encode(game, true), before);
}

}  // namespace
