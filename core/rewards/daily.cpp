/*
 * Turns wall-clock time into a day number and compares it with the day of the last claim to decide
 * whether a reward is due. A claim first moves the streak, then looks up the table row of the new
 * streak day and pays it through grantReward. dailyDay and dailyStreak are both written before the
 * payment.
 */
#include "core/rewards/daily.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/model/calendar.h"
#include "core/rewards/grants.h"
#include "core/model/calendar.h"

namespace core {

namespace {

struct DailyRow {
  int coins;
  int xp;
  Item item;
  int count;
};

// By streak day 1..7: the big days are the odd ones, the goods come between.
constexpr DailyRow kDailyRows[kStreakDays] = {
    {50, 0, Item::wheat, 0},
    {0, 0, Item::plank, 3},
    {100, 5, Item::wheat, 0},
    {0, 0, Item::brick, 3},
    {150, 10, Item::wheat, 0},
    {0, 0, Item::cake, 2},
    {300, 20, Item::goldore, 2},
};

}  // namespace

int dayNumber(double now) {
  const double day = std::floor(now / kRealDay);
  // Converting a double outside the int range is undefined, so both ends are caught before the
  // cast.
  if (day >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (!(day > static_cast<double>(INT_MIN))) return INT_MIN;  // NaN too
  return static_cast<int>(day);
}

bool dailyAvailable(const Game& game, double now) { return dayNumber(now) > game.dailyDay; }

Reward dailyReward(int streakDay) {
  const DailyRow& row = kDailyRows[std::clamp(streakDay, 1, kStreakDays) - 1];
  Reward reward;
  reward.coins = row.coins;
  reward.xp = row.xp;
  // Rows with a count of 0 name wheat merely to fill the column, so their item is not copied.
  if (row.count > 0) {
    reward.item = row.item;
    reward.count = row.count;
  }
  return reward;
}

Result claimDaily(Game& game, double now, Reward* out) {
  if (!validTime(now)) return Result::invalid;

  const int today = dayNumber(now);
  if (today <= game.dailyDay) return Result::nothing;

  // A streak read from an odd save counts as not started.
  const int streak = game.dailyStreak >= 0 && game.dailyStreak <= kStreakDays ? game.dailyStreak : 0;
  // Widened so that adding 1 cannot overflow when dailyDay is INT_MAX.
  const bool nextDay = int64_t{today} == int64_t{game.dailyDay} + 1;
  // Streak 3 becomes 4, and 7 becomes 7 % 7 + 1 = 1; a longer gap gives 1 whatever the streak was.
  game.dailyStreak = nextDay ? streak % kStreakDays + 1 : 1;
  game.dailyDay = today;

  const Reward reward = dailyReward(game.dailyStreak);
  const Reward arrived = grantReward(game, reward);
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

}  // namespace core
