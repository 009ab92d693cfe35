// The daily reward: one claim per UTC day of the wall clock, on a streak of
// seven days that starts again at day 1 after day 7 or after a missed day.
#pragma once

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

inline constexpr int kStreakDays = 7;

// ---- Queries ----

// floor(now / kRealDay): the UTC day since the Unix epoch (wall-clock days, not
// game days), held inside the int range.
int dayNumber(double now);
// Today's reward is still to be claimed. A day before the last claim (the clock
// was set back) is not free: the same day would otherwise pay twice.
bool dailyAvailable(const Game& game, double now);
Reward dailyReward(int streakDay);  // the reward of streak day 1..7 (clamped)

// ---- Commands ----

// Claims today's reward: nothing when claimed today or the clock is before the
// last claim. Fills *out (may be null) with what was granted.
Result claimDaily(Game& game, double now, Reward* out);

}  // namespace core
