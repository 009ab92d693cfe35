#include "core/model/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/model/state.h"

namespace {

// The first five draws of a fresh game and the state after them, worked out
// with a separate implementation of xorshift64* (shifts 12, 25, 27, multiplier
// 0x2545F4914F6CDD1D) from the fresh state 0x9E3779B97F4A7C15.
TEST(Random, FreshStateGivesTheGoldenSequence) {
  core::Game game;
  ASSERT_EQ(game.rng, 0x9E3779B97F4A7C15ull);
  const uint32_t expected[] = {226735074u, 1422150777u, 2823156546u, 2104363911u, 2430129893u};
  for (uint32_t value : expected) EXPECT_EQ(core::rnd(game), value);
  EXPECT_EQ(game.rng, 0x8B97815F8AA18089ull);
}

TEST(Random, AGameCopiedMidwayContinuesTheSameSequence) {
  core::Game game;
  core::rnd(game);
  core::rnd(game);
  core::Game reloaded;
  reloaded.rng = game.rng;  // all that a save keeps of the generator
  for (int draw = 0; draw < 100; ++draw) EXPECT_EQ(core::rnd(reloaded), core::rnd(game));
}

TEST(Random, StateOneGivesItsGoldenDraws) {
  core::Game game;
  game.rng = 1;
  EXPECT_EQ(core::rnd(game), 1206177355u);
  EXPECT_EQ(core::rnd(game), 2882512552u);
  EXPECT_EQ(core::rnd(game), 3117485455u);
}

TEST(Random, ZeroStateStaysZero) {
  core::Game game;
  game.rng = 0;
  for (int draw = 0; draw < 3; ++draw) EXPECT_EQ(core::rnd(game), 0u);
  EXPECT_EQ(game.rng, 0u);
}

// Hot loops step a local copy of the state; they must see exactly the draws
// of core::rnd.
TEST(Random, InlineStepMatchesRnd) {
  core::Game game;
  uint64_t local = game.rng;
  for (int draw = 0; draw < 1000; ++draw) ASSERT_EQ(core::rndStep(local), core::rnd(game));
  EXPECT_EQ(local, game.rng);
}

TEST(RandomRange, EmptyRangesReturnLoWithoutDrawing) {
  struct Case {
    int lo, hi;
  } cases[] = {{5, 5}, {7, 3}, {-8, -9}, {INT_MIN, INT_MAX} /* wraps to a negative span */};
  for (const Case& range : cases) {
    core::Game game;
    EXPECT_EQ(core::rndRange(game, range.lo, range.hi), range.lo) << range.lo << ".." << range.hi;
    EXPECT_EQ(game.rng, 0x9E3779B97F4A7C15ull) << range.lo << ".." << range.hi;
  }
}

// First draw of a fresh game is 226735074: mod 2 is 0, mod 21 is 6, mod 6 is 0.
TEST(RandomRange, FirstDrawOfAFreshGame) {
  struct Case {
    int lo, hi, expected;
  } cases[] = {{0, 1, 0}, {-8, 12, -2}, {1, 6, 1}, {0, INT_MAX, 226735074}};
  for (const Case& range : cases) {
    core::Game game;
    EXPECT_EQ(core::rndRange(game, range.lo, range.hi), range.expected) << range.lo << ".." << range.hi;
    EXPECT_NE(game.rng, 0x9E3779B97F4A7C15ull);
  }
}

TEST(RandomRange, BothBoundsAreReachableAndNothingOutside) {
  core::Game game;
  bool sawLo = false, sawHi = false;
  for (int draw = 0; draw < 2000; ++draw) {
    const int value = core::rndRange(game, -8, 12);
    ASSERT_GE(value, -8);
    ASSERT_LE(value, 12);
    sawLo = sawLo || value == -8;
    sawHi = sawHi || value == 12;
  }
  EXPECT_TRUE(sawLo);
  EXPECT_TRUE(sawHi);
}

TEST(RandomRange, WideRangesStayInsideTheirBounds) {
  core::Game game;
  for (int draw = 0; draw < 1000; ++draw) {
    const int wide = core::rndRange(game, -1000000000, 1000000000);
    ASSERT_GE(wide, -1000000000);
    ASSERT_LE(wide, 1000000000);
    const int top = core::rndRange(game, INT_MAX - 3, INT_MAX);
    ASSERT_GE(top, INT_MAX - 3);
    const int bottom = core::rndRange(game, INT_MIN, INT_MIN + 3);
    ASSERT_LE(bottom, INT_MIN + 3);
  }
}

}  // namespace
