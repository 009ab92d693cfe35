#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/model/state.h"
#include "core/rewards/daily.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::Item;
using core::Result;

constexpr double kDay = 86400;

double noonOf(int day) { return day * kDay + 43200; }

TEST(DayNumber, CountsUtcDaysOfTheEpoch) {
  EXPECT_EQ(core::dayNumber(0), 0);
  EXPECT_EQ(core::dayNumber(86399.9), 0);
  EXPECT_EQ(core::dayNumber(86400), 1);
  EXPECT_EQ(core::dayNumber(-0.5), -1);
  EXPECT_EQ(core::dayNumber(1.7e9), 19675);  // a day of 2023
  EXPECT_EQ(core::dayNumber(1e300), INT_MAX);
  EXPECT_EQ(core::dayNumber(-1e300), INT_MIN);
  EXPECT_EQ(core::dayNumber(std::nan("")), INT_MIN);
}

// The streak table: coins, experience and goods of days 1 to 7; days outside
// are clamped.
TEST(DailyReward, TableOfTheSevenDays) {
  struct Row {
    int day, coins, xp;
    Item item;
    int count;
  };
  const Row rows[] = {
      {1, 50, 0, Item::wheat, 0},    {2, 0, 0, Item::plank, 3},   {3, 100, 5, Item::wheat, 0},
      {4, 0, 0, Item::brick, 3},     {5, 150, 10, Item::wheat, 0}, {6, 0, 0, Item::cake, 2},
      {7, 300, 20, Item::goldore, 2}, {0, 50, 0, Item::wheat, 0},  {9, 300, 20, Item::goldore, 2},
  };
  for (const Row& row : rows) {
    const core::Reward reward = core::dailyReward(row.day);
    EXPECT_EQ(reward.coins, row.coins) << "day " << row.day;
    EXPECT_EQ(reward.xp, row.xp) << "day " << row.day;
    EXPECT_EQ(reward.item, row.item) << "day " << row.day;
    EXPECT_EQ(reward.count, row.count) << "day " << row.day;
    EXPECT_EQ(reward.card, -1);
  }
}

TEST(ClaimDaily, StreakRunsSevenDaysAndRestartsAfterAGap) {
  Game game;
  const int days[] = {100, 101, 102, 104, 105};
  const int streaks[] = {1, 2, 3, 1, 2};
  for (int i = 0; i < 5; ++i) {
    core::Reward reward;
    ASSERT_EQ(core::claimDaily(game, noonOf(days[i]), &reward), Result::ok);
    EXPECT_EQ(game.dailyStreak, streaks[i]) << "day " << days[i];
    EXPECT_EQ(game.dailyDay, days[i]);
    EXPECT_EQ(reward.coins, core::dailyReward(streaks[i]).coins);
  }
}

TEST(ClaimDaily, EighthDayInARowPaysDayOneAgainAndGrantsEverything) {
  Game game;
  // Far enough into level 2 that the week's 35 experience raise no level.
  game.xp = 31;
  game.level = 2;
  int coins = 0;
  for (int day = 200; day < 207; ++day) ASSERT_EQ(core::claimDaily(game, noonOf(day), nullptr), Result::ok);
  // Seven days: 50 + 100 + 150 + 300 coins, 3 planks, 3 bricks, 2 cakes, 2 gold ore.
  EXPECT_EQ(game.coins, 600);
  EXPECT_EQ(game.earned, 600);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::plank)], 3);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::brick)], 3);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::cake)], 2);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::goldore)], 2);
  EXPECT_EQ(game.xp, 66);
  EXPECT_EQ(game.level, 2);
  coins = game.coins;
  core::Reward reward;
  ASSERT_EQ(core::claimDaily(game, noonOf(207), &reward), Result::ok);
  EXPECT_EQ(game.dailyStreak, 1);
  EXPECT_EQ(reward.coins, 50);
  EXPECT_EQ(game.coins, coins + 50);
}

// A second claim the same day, and any claim while the clock stands before the
// last claim, pays nothing and changes nothing: setting the clock back and
// forth again must not pay a day twice.
TEST(ClaimDaily, SameDayAndClockSetBackPayNothing) {
  Game game;
  ASSERT_EQ(core::claimDaily(game, noonOf(100), nullptr), Result::ok);
  ASSERT_EQ(core::claimDaily(game, noonOf(101), nullptr), Result::ok);
  const std::string before = core::encode(game, true);

  const double times[] = {noonOf(101) + 3600, noonOf(100), noonOf(99), noonOf(101)};
  for (const double now : times) {
    EXPECT_FALSE(core::dailyAvailable(game, now)) << now;
    core::Reward reward;
    reward.coins = 77;
    EXPECT_EQ(core::claimDaily(game, now, &reward), Result::nothing) << now;
    EXPECT_EQ(reward.coins, 77) << "the reward is left alone on failure";
    EXPECT_EQ(core::encode(game, true), before);
  }

  // Back on the right clock the streak goes on where it stood.
  EXPECT_TRUE(core::dailyAvailable(game, noonOf(102)));
  ASSERT_EQ(core::claimDaily(game, noonOf(102), nullptr), Result::ok);
  EXPECT_EQ(game.dailyStreak, 3);
}

// The day turns at midnight UTC, not 24 hours after the last claim.
TEST(ClaimDaily, DayTurnsAtMidnight) {
  Game game;
  ASSERT_EQ(core::claimDaily(game, 300 * kDay - 1, nullptr), Result::ok);  // 23:59:59
  EXPECT_TRUE(core::dailyAvailable(game, 300 * kDay));
  ASSERT_EQ(core::claimDaily(game, 300 * kDay, nullptr), Result::ok);
  EXPECT_EQ(game.dailyStreak, 2);
}

TEST(ClaimDaily, OddStreakFromASaveRestartsCleanly) {
  Game game;
  game.dailyDay = 50;
  game.dailyStreak = -3;
  ASSERT_EQ(core::claimDaily(game, noonOf(51), nullptr), Result::ok);
  EXPECT_EQ(game.dailyStreak, 1);
  game.dailyDay = INT_MAX - 1;
  game.dailyStreak = 7;
  // A time the game cannot use is refused before any day is worked out; the
  // day number itself still saturates instead of overflowing.
  EXPECT_EQ(core::claimDaily(game, 1e300, nullptr), Result::invalid);
  EXPECT_EQ(game.dailyStreak, 7);
  EXPECT_EQ(core::dayNumber(1e300), INT_MAX);
}

}  // namespace
