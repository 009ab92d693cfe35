/*
 * Checks how album cards are drawn and how a complete series is exchanged for its reward. A card's
 * index is its tier plus five times its series, and game.album counts the copies held at each
 * index. Random results are predicted by drawing from a copy of the game with the same generator
 * state, so the number and order of draws are checked too.
 */
#include <gtest/gtest.h>

#include "core/model/random.h"
#include "core/model/state.h"
#include "core/rewards/album.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::Item;
using core::Result;

// Tier of a card by draw mod 100: 0-25, 26-49, 50-71, 72-89, 90-99.
TEST(CardTier, ChancesTwentySixToTen) {
  // Both ends of each band are listed, so a bound moved by one fails; 1126 leaves 26 and must land
  // in tier 1.
  const int edges[][2] = {{0, 0}, {25, 0}, {26, 1}, {49, 1}, {50, 2}, {71, 2}, {72, 3}, {89, 3}, {90, 4}, {99, 4}, {1126, 1}};
  for (const auto& edge : edges) EXPECT_EQ(core::cardTier(static_cast<uint32_t>(edge[0])), edge[1]) << edge[0];
}

TEST(FindCollectible, SeriesFirstThenTier) {
  Game game;
  Game replay = game;
  const int card = core::findCollectible(game, -1);
  // The series draw must come before the tier draw, since both take from one sequence and swapping
  // them would predict another card.
  const int series = static_cast<int>(core::rnd(replay) % 3);
  EXPECT_EQ(card, core::cardTier(core::rnd(replay)) + 5 * series);
  EXPECT_EQ(game.rng, replay.rng) << "two draws";
  EXPECT_EQ(game.album[card], 1);
  EXPECT_TRUE(game.events.empty()) << "no event";

  const int forest = core::findCollectible(game, 1);
  EXPECT_EQ(forest, core::cardTier(core::rnd(replay)) + 5);
  EXPECT_EQ(game.rng, replay.rng) << "one draw with the series given";

  // A series out of range is drawn like a random one, never off the album.
  for (int i = 0; i < 200; ++i) {
    const int any = core::findCollectible(game, 3 + i);
    EXPECT_GE(any, 0);
    EXPECT_LT(any, core::kAlbumCards);
  }
}

TEST(ClaimSet, ForestSetForHoney) {
  Game game;
  game.level = 2;
  game.xp = 31;
  const int held[] = {2, 1, 1, 3, 1};
  for (int tier = 0; tier < 5; ++tier) game.album[5 + tier] = held[tier];
  ASSERT_TRUE(core::setComplete(game, 1));
  EXPECT_FALSE(core::setComplete(game, 0));
  core::Reward reward;
  ASSERT_EQ(core::claimSet(game, 1, &reward), Result::ok);
  // A claim takes one copy of each tier and leaves duplicates: 2 becomes 1 and 3 becomes 2. The
  // tiers now at 0 make the series incomplete again.
  const int left[] = {1, 0, 0, 2, 0};
  for (int tier = 0; tier < 5; ++tier) EXPECT_EQ(game.album[5 + tier], left[tier]);
  EXPECT_EQ(reward.coins, 1000);
  EXPECT_EQ(reward.xp, 50);
  EXPECT_EQ(reward.item, Item::honey);
  EXPECT_EQ(reward.count, 3);
  EXPECT_EQ(game.coins, 1000);
  EXPECT_EQ(game.earned, 1000);
  EXPECT_EQ(game.xp, 81);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::honey)], 3);
  EXPECT_EQ(game.albumDone, 1);
  EXPECT_EQ(game.wheelSpins, 2);
  ASSERT_EQ(game.wardrobe.size(), 1u);
  EXPECT_GE(static_cast<int>(game.wardrobe[0].rarity), 3);
  EXPECT_FALSE(core::setComplete(game, 1));
}

TEST(ClaimSet, SetRewardsByIndex) {
  EXPECT_EQ(core::setReward(0).coins, 800);
  EXPECT_EQ(core::setReward(0).item, Item::cloth);
  EXPECT_EQ(core::setReward(2).coins, 1200);
  EXPECT_EQ(core::setReward(2).item, Item::goldore);
}

TEST(ClaimSet, IncompleteOrUnknownSetChangesNothing) {
  Game game;
  // Series 2 fills indices 10 to 14. Spare copies of four tiers cannot stand in for the empty slot
  // 14.
  for (int tier = 0; tier < 4; ++tier) game.album[10 + tier] = 5;  // the spyglass is missing
  const std::string before = core::encode(game, true);
  EXPECT_EQ(core::claimSet(game, 2, nullptr), Result::not_ready);
  EXPECT_EQ(core::claimSet(game, 3, nullptr), Result::invalid);
  EXPECT_EQ(core::claimSet(game, -1, nullptr), Result::invalid);
  EXPECT_EQ(core::encode(game, true), before);
  EXPECT_FALSE(core::setComplete(game, 3));
}

}  // namespace
