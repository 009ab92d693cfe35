/*
 * Checks how experience becomes levels, what each level-up chest grants, and how task chests are
 * opened and start new rounds. addXp adds to a running total, raises the level as far as that
 * total allows and grants one chest per level gained. openChest can feed experience into the same
 * path, so a task chest may set off a level-up with its own coins, card and spin. Draws come from
 * the generator in the game state, so several tests predict a card or a drop on a copy taken
 * beforehand.
 */
#include "core/economy/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <vector>

#include "core/economy/clothes.h"
#include "core/island/newgame.h"
#include "core/save/savetext.h"
#include "core/model/content.h"
#include "core/model/random.h"

namespace {

using core::Item;
using core::Result;
using core::Reward;

std::size_t slot(Item item) { return static_cast<std::size_t>(item); }

int albumTotal(const core::Game& game) { return std::accumulate(game.album.begin(), game.album.end(), 0); }

// The plain rule: walk up from level 1, summing the curve step by step.
int plainLevelOf(int64_t xp) {
  // Kept in 64 bits because the sum passes INT_MAX within the tested range. For 89 experience the
  // sum is 31 after level 1 and 90 after level 2, and 89 < 90 gives level 2.
  int64_t sum = 0;
  for (int level = 1; level <= 99999; ++level) {
    sum += core::xpForLevel(level);
    if (xp < sum) return level;
  }
  // The loop stops at 99999, so whatever lies beyond its sum is level 100000, the highest this
  // rule returns.
  return 100000;
}

void expectEntry(const Reward& entry, int coins, Item item, int count, int card) {
  EXPECT_EQ(entry.coins, coins);
  EXPECT_EQ(entry.xp, 0);
  // With a count of 0 the item means nothing and is not compared; callers pass wheat as a filler.
  if (count > 0) {
    EXPECT_EQ(entry.item, item);
  }
  EXPECT_EQ(entry.count, count);
  EXPECT_EQ(entry.card, card);
  EXPECT_EQ(entry.spins, 0);
  EXPECT_EQ(entry.blank, 0);
}

// ---- Levels ----

TEST(LevelOf, FollowsTheCurve) {
  // Thresholds of the level curve: 31 to level 2, 90 to 3, 340 to 5, 2295 to 10.
  const std::pair<int, int> cases[] = {
      {-50, 1}, {0, 1}, {30, 1}, {31, 2}, {89, 2}, {90, 3}, {339, 4}, {340, 5}, {2294, 9}, {2295, 10},
  };
  const core::Game game;
  for (const auto& [xp, level] : cases) EXPECT_EQ(core::levelOf(game, xp), level) << xp;
}

TEST(LevelOf, MatchesThePlainWalkAtEveryThreshold) {
  const core::Game game;
  for (int level = 2; level < 400; ++level) {
    const int64_t threshold = core::xpToReachLevel(level);
    if (threshold > INT_MAX) break;
    // The points just below, at and just above a threshold are where an off-by-one in levelOf
    // would show.
    for (int64_t xp : {threshold - 1, threshold, threshold + 1}) {
      // The threshold may still fit an int when the value after it does not, and the cast below
      // would then change it.
      if (xp > INT_MAX) continue;
      ASSERT_EQ(core::levelOf(game, static_cast<int>(xp)), plainLevelOf(xp)) << xp;
    }
  }
  EXPECT_EQ(core::levelOf(game, INT_MAX), plainLevelOf(INT_MAX));
  EXPECT_GT(core::levelOf(game, INT_MAX), 100);
}

// ---- Level-ups ----

TEST(AddXp, TwoLevelsAtOnceGrantBothChests) {
  core::Game game;
  core::Game replay = game;
  // The draw is made on the copy, so the real game still has it ahead and must produce the same
  // card.
  const int card = core::drawAlbumCard(replay);  // level 2's card, the only draw
  core::addXp(game, 100);
  EXPECT_EQ(game.xp, 100);
  EXPECT_EQ(game.level, 3);
  // Each level pays 40 coins times its number, hence 80 for level 2 and 120 for level 3.
  EXPECT_EQ(game.coins, 80 + 120);
  EXPECT_EQ(game.earned, 200);
  EXPECT_EQ(game.inventory[slot(Item::plank)], 2 + 3);
  EXPECT_EQ(game.inventory[slot(Item::brick)], 1 + 1);
  EXPECT_EQ(game.inventory[slot(Item::goldore)], 1);
  EXPECT_EQ(game.album[card], 1);
  EXPECT_EQ(albumTotal(game), 1);
  EXPECT_EQ(game.wheelSpins, 2);
  // Equal states show that level 3, being odd, made no draw.
  EXPECT_EQ(game.rng, replay.rng);
  // Only the last level's chest is kept for display.
  ASSERT_EQ(game.levelChest.size(), 5u);
  expectEntry(game.levelChest[0], 120, Item::wheat, 0, -1);
  expectEntry(game.levelChest[1], 0, Item::plank, 3, -1);
  expectEntry(game.levelChest[2], 0, Item::brick, 1, -1);
  expectEntry(game.levelChest[3], 0, Item::goldore, 1, -1);
  expectEntry(game.levelChest[4], -1, Item::wheat, 0, -1);  // the wheel-spin marker
}

TEST(AddXp, ChestsOfLevelsSixAndNine) {
  core::Game game;
  game.level = 5;
  // One point short of level 6, so adding a single point crosses exactly one threshold.
  game.xp = static_cast<int>(core::xpToReachLevel(6)) - 1;
  core::addXp(game, 1);
  ASSERT_EQ(game.level, 6);
  ASSERT_EQ(game.levelChest.size(), 6u);
  expectEntry(game.levelChest[0], 240, Item::wheat, 0, -1);
  expectEntry(game.levelChest[1], 0, Item::plank, 4, -1);
  expectEntry(game.levelChest[2], 0, Item::brick, 2, -1);
  expectEntry(game.levelChest[3], 0, Item::goldore, 1, -1);
  EXPECT_GE(game.levelChest[4].card, 0);  // even level: an album card
  EXPECT_LT(game.levelChest[4].card, 15);
  EXPECT_EQ(game.levelChest[4].coins, 0);
  expectEntry(game.levelChest[5], -1, Item::wheat, 0, -1);

  // The total already stands at level 9's threshold while the level still says 8. Adding 0 must
  // grant the chest, because the level follows from the total and not from the amount added.
  game.level = 8;
  game.xp = static_cast<int>(core::xpToReachLevel(9));
  const uint64_t rngBefore = game.rng;
  core::addXp(game, 0);
  ASSERT_EQ(game.level, 9);
  EXPECT_EQ(game.rng, rngBefore);  // odd level: no card, no draw
  ASSERT_EQ(game.levelChest.size(), 5u);
  expectEntry(game.levelChest[0], 360, Item::wheat, 0, -1);
  expectEntry(game.levelChest[1], 0, Item::plank, 5, -1);
  expectEntry(game.levelChest[2], 0, Item::brick, 3, -1);
  expectEntry(game.levelChest[3], 0, Item::goldore, 2, -1);
  expectEntry(game.levelChest[4], -1, Item::wheat, 0, -1);
}

TEST(AddXp, SeveralLevelsGrantEveryChestAndCardsOnEvenLevels) {
  core::Game game;
  core::addXp(game, static_cast<int>(core::xpToReachLevel(10)));
  ASSERT_EQ(game.level, 10);
  int coins = 0;
  int planks = 0;
  for (int level = 2; level <= 10; ++level) {
    coins += 40 * level;
    // Whole-number division: level 2 gives 2 planks, levels 3 to 5 give 3, levels 6 to 8 give 4,
    // and levels 9 and 10 give 5, which makes 33.
    planks += level / 3 + 2;
  }
  EXPECT_EQ(game.coins, coins);
  EXPECT_EQ(game.earned, coins);
  EXPECT_EQ(game.inventory[slot(Item::plank)], planks);
  EXPECT_EQ(game.inventory[slot(Item::goldore)], 1 + 1 + 2);  // levels 3, 6, 9
  EXPECT_EQ(albumTotal(game), 5);                              // levels 2, 4, 6, 8, 10
  EXPECT_EQ(game.wheelSpins, 9);
  // Beneath the next threshold nothing more happens.
  const core::Game before = game;
  // Exactly one point below level 11, so coins and generator must stay as they are.
  core::addXp(game, static_cast<int>(core::xpForLevel(10)) - 1);
  EXPECT_EQ(game.level, 10);
  EXPECT_EQ(game.coins, before.coins);
  EXPECT_EQ(game.rng, before.rng);
}

TEST(AddXp, TotalsPastThirtyTwoBitsKeepCounting) {
  core::Game game;
  core::addXp(game, INT_MAX);
  const int level = game.level;
  EXPECT_EQ(game.xp, INT_MAX);
  EXPECT_EQ(level, core::levelOf(game, INT_MAX));
  // Every level from 2 upwards grants one spin, so even a jump over many levels at once may not
  // skip a chest.
  EXPECT_EQ(game.wheelSpins, level - 1);
  core::addXp(game, INT_MAX);  // 2^32 - 2 no longer fits an int and still counts
  EXPECT_EQ(game.xp, int64_t{INT_MAX} * 2);
  EXPECT_GT(game.level, level);
  EXPECT_EQ(game.level, core::levelOf(game, game.xp));

  // At the very top the total is held instead of wrapping.
  core::Game top;
  // Only 5 points fit before the 64-bit limit, so adding 100 has to stop there; signed overflow
  // would be undefined behaviour.
  top.xp = INT64_MAX - 5;
  top.level = core::kMaxPlayerLevel;
  core::addXp(top, 100);
  EXPECT_EQ(top.xp, INT64_MAX);
  EXPECT_EQ(top.level, core::kMaxPlayerLevel);

  // Coins from a chest saturate at the top of int as well.
  core::Game rich;
  rich.coins = INT_MAX - 10;
  core::addXp(rich, 31);
  EXPECT_EQ(rich.level, 2);
  EXPECT_EQ(rich.coins, INT_MAX);
  // The level 2 chest holds 80 coins but only 10 fit. The earned total counts what was really
  // credited, not the chest's nominal value.
  EXPECT_EQ(rich.earned, 10);
}

TEST(AddXp, HighLevelChestsStayInRange) {
  const std::vector<Reward> top = core::chestBase(100000);
  // Level 100000 is even, yet there is no card entry and no spin marker: chestBase lists only
  // coins and goods, and the level-up adds the rest.
  ASSERT_EQ(top.size(), 3u);  // 100000 is no multiple of 3
  EXPECT_EQ(top[0].coins, 4000000);
  // 100000 / 3 + 2 = 33335 planks, and the bricks below are 100000 / 4 + 1 = 25001.
  EXPECT_EQ(top[1].count, 33335);
  EXPECT_EQ(top[2].count, 25001);
  const std::vector<Reward> third = core::chestBase(99999);
  ASSERT_EQ(third.size(), 4u);
  EXPECT_EQ(third[3].item, Item::goldore);
  // 99999 / 9 + 1 = 11112, the same rule that gives 1 at level 6 and 2 at level 9.
  EXPECT_EQ(third[3].count, 11112);
}

TEST(MarkChestSeen, OnlyRises) {
  core::Game game;
  game.level = 5;
  core::markChestSeen(game, 4);
  EXPECT_EQ(game.chestSeen, 4);
  // A lower value is ignored, so reporting an older chest cannot make a seen one count as new.
  core::markChestSeen(game, 2);
  EXPECT_EQ(game.chestSeen, 4);
}

// The reader holds chestSeen to the player's level; a level above it must not
// be stored, or a save and a load would give back another game.
TEST(MarkChestSeen, NeverAboveThePlayersLevel) {
  core::Game game;
  core::newGame(game, 1.7e9, 7, 11);
  game.level = 3;
  core::markChestSeen(game, 9);
  EXPECT_EQ(game.chestSeen, 3);
  core::Game loaded;
  // Encoding and decoding the game shows that the stored value survives a load unchanged.
  ASSERT_TRUE(core::decode(core::encode(game, true), &loaded));
  EXPECT_EQ(loaded.chestSeen, game.chestSeen);
}

// ---- Task chests ----

TEST(ChestReward, GrowsWithRoundsUpToEight) {
  struct Case {
    int chest, round, coins, xp;
    Item item;
    int count;
  };
  const Case cases[] = {
      {0, 0, 120, 0, Item::plank, 3},   {0, 3, 210, 0, Item::plank, 4},
      {1, 0, 250, 15, Item::brick, 3},  {1, 8, 750, 45, Item::brick, 7},
      {1, 12, 750, 45, Item::brick, 7}, {2, 0, 500, 30, Item::goldore, 2},
      {2, 5, 1125, 67, Item::goldore, 4}, {7, 0, 500, 30, Item::goldore, 2},  // any other k is chest 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chest << " round " << c.round);
    const Reward reward = core::chestReward(c.chest, c.round);
    EXPECT_EQ(reward.coins, c.coins);
    EXPECT_EQ(reward.xp, c.xp);
    EXPECT_EQ(reward.item, c.item);
    EXPECT_EQ(reward.count, c.count);
    EXPECT_EQ(reward.card, -1);
    EXPECT_EQ(reward.spins, 0);
    EXPECT_EQ(reward.blank, 0);
  }
}

void expectChestsUnchanged(const core::Game& before, const core::Game& after) {
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.earned, before.earned);
  EXPECT_EQ(after.xp, before.xp);
  EXPECT_EQ(after.inventory, before.inventory);
  EXPECT_EQ(after.wheelSpins, before.wheelSpins);
  EXPECT_EQ(after.album, before.album);
  EXPECT_EQ(after.chestOpened, before.chestOpened);
  EXPECT_EQ(after.taskPoints, before.taskPoints);
  EXPECT_EQ(after.chestRound, before.chestRound);
  EXPECT_EQ(after.rng, before.rng);
}

TEST(OpenChest, RefusalsChangeNothing) {
  struct Case {
    int chest;
    int points;
    bool opened;
    Result expected;
  };
  const Case cases[] = {
      {-1, 100, false, Result::invalid}, {3, 100, false, Result::invalid},
      {0, 39, false, Result::not_ready}, {1, 69, false, Result::not_ready},
      {2, 99, false, Result::not_ready}, {0, 100, true, Result::not_ready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chest " << c.chest << " points " << c.points);
    core::Game game;
    game.taskPoints = c.points;
    if (c.opened) game.chestOpened[0] = 1;
    const core::Game before = game;
    Reward out;
    // A marker value: if a refused call wrote to the reward, the 77 would be gone.
    out.coins = 77;
    EXPECT_EQ(core::openChest(game, c.chest, &out), c.expected);
    expectChestsUnchanged(before, game);
    EXPECT_EQ(out.coins, 77);
  }
}

TEST(OpenChest, SmallestChestGrantsCoinsPlanksAndASpin) {
  core::Game game;
  game.taskPoints = 40;
  Reward out;
  ASSERT_EQ(core::openChest(game, 0, &out), Result::ok);
  EXPECT_EQ(game.coins, 120);
  EXPECT_EQ(game.earned, 120);
  EXPECT_EQ(game.inventory[slot(Item::plank)], 3);
  EXPECT_EQ(game.wheelSpins, 1);
  EXPECT_EQ(game.chestOpened[0], 1);
  EXPECT_EQ(albumTotal(game), 0);
  EXPECT_EQ(out.coins, 120);
  EXPECT_EQ(out.item, Item::plank);
  EXPECT_EQ(out.count, 3);
  EXPECT_EQ(out.card, -1);
  EXPECT_EQ(core::openChest(game, 0, nullptr), Result::not_ready);  // once per round
}

TEST(OpenChest, BiggerChestsGrantExperienceAndACard) {
  core::Game game;
  game.taskPoints = 100;
  ASSERT_EQ(core::openChest(game, 2, nullptr), Result::ok);  // a null reward is allowed
  // 30 experience is one short of level 2, which sets up the level-up that the next chest causes.
  EXPECT_EQ(game.xp, 30);
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.coins, 500);
  EXPECT_EQ(game.inventory[slot(Item::goldore)], 2);
  EXPECT_EQ(game.wheelSpins, 2);
  EXPECT_EQ(albumTotal(game), 1);

  // Chest 1's 15 experience pass level 2: the level-up grants its own chest
  // and card before the chest draws its card.
  core::Game replay = game;
  core::drawAlbumCard(replay);  // the level-up's card
  const int chestCard = core::drawAlbumCard(replay);
  Reward out;
  ASSERT_EQ(core::openChest(game, 1, &out), Result::ok);
  EXPECT_EQ(game.xp, 45);
  EXPECT_EQ(game.level, 2);
  EXPECT_EQ(game.coins, 500 + 250 + 80);
  EXPECT_EQ(game.earned, 830);
  EXPECT_EQ(game.wheelSpins, 2 + 1 + 1);
  EXPECT_EQ(albumTotal(game), 3);
  // At least 1 rather than exactly 1, because one of the earlier cards may have been the same.
  EXPECT_GE(game.album[chestCard], 1);
  EXPECT_EQ(out.coins, 250);  // the level-up is not reported in the chest's reward
  EXPECT_EQ(out.xp, 15);
  EXPECT_EQ(out.item, Item::brick);
  EXPECT_EQ(out.count, 3);
}

TEST(OpenChest, ClothesDropByChest) {
  // Chest 0 drops a piece of rarity 1..3 when its draw mod 100 is 34 or less.
  int dropped = 0;
  core::Rarity best = core::Rarity::Plain;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    core::Game game;
    game.rng = seed;
    game.taskPoints = 40;
    core::Game replay = game;
    // Chest 0 gives neither card nor experience, so the drop roll is the first draw after the
    // seed. Values 0 to 34 are 35 of 100, about 70 drops in 200 seeds; the bounds of 40 and 120
    // below leave room for chance.
    const bool drops = core::rnd(replay) % 100 <= 34;
    ASSERT_EQ(core::openChest(game, 0, nullptr), Result::ok);
    ASSERT_EQ(game.wardrobe.size(), drops ? 1u : 0u) << seed;
    if (drops) {
      ++dropped;
      EXPECT_GE(game.wardrobe[0].rarity, core::Rarity::Good);
      EXPECT_LE(game.wardrobe[0].rarity, core::Rarity::Rare);
      best = std::max(best, game.wardrobe[0].rarity);
    }
  }
  EXPECT_GT(dropped, 40);
  EXPECT_LT(dropped, 120);
  EXPECT_EQ(best, core::Rarity::Rare);  // the whole range is reached

  // Chests 1 and 2 always drop: 1..4 and 3..5.
  struct Range {
    int chest;
    core::Rarity lowest, highest;
  };
  for (const Range& range : {Range{1, core::Rarity::Good, core::Rarity::Epic},
                             Range{2, core::Rarity::Rare, core::Rarity::Legendary}}) {
    // Lowest and highest start at the opposite ends of the scale, so the first piece seen replaces
    // both or equals them.
    core::Rarity lowestSeen = core::Rarity::Legendary;
    core::Rarity highestSeen = core::Rarity::Plain;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      core::Game game;
      game.rng = seed;
      game.taskPoints = 100;
      ASSERT_EQ(core::openChest(game, range.chest, nullptr), Result::ok);
      ASSERT_EQ(game.wardrobe.size(), 1u);
      lowestSeen = std::min(lowestSeen, game.wardrobe[0].rarity);
      highestSeen = std::max(highestSeen, game.wardrobe[0].rarity);
    }
    EXPECT_EQ(lowestSeen, range.lowest) << range.chest;
    EXPECT_EQ(highestSeen, range.highest) << range.chest;
  }
}

TEST(OpenChest, AllThreeOpenedStartANewRound) {
  const std::pair<int, int> cases[] = {{100, 0}, {140, 40}};
  for (const auto& [points, left] : cases) {
    SCOPED_TRACE(points);
    core::Game game;
    game.taskPoints = 100;
    ASSERT_EQ(core::openChest(game, 0, nullptr), Result::ok);
    ASSERT_EQ(core::openChest(game, 1, nullptr), Result::ok);
    // Set just before the last chest, since completing the set takes 100 points and carries the
    // rest over: 140 leaves 40, 100 leaves 0.
    game.taskPoints = points;
    ASSERT_EQ(core::openChest(game, 2, nullptr), Result::ok);
    EXPECT_EQ(game.chestRound, 1);
    EXPECT_EQ(game.taskPoints, left);
    EXPECT_EQ(game.chestOpened, (std::array<uint8_t, 3>{0, 0, 0}));
    // The new round pays more, and 40 points open chest 0 again at once.
    Reward out;
    EXPECT_EQ(core::openChest(game, 0, &out), left >= 40 ? Result::ok : Result::not_ready);
    if (left >= 40) {
      // Round 1 pays a quarter more than round 0: 120 x 1.25 = 150.
      EXPECT_EQ(out.coins, 150);
    }
  }
}

}  // namespace
