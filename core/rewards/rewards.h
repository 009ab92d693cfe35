// The rewards area as a whole: lucky finds on the villagers' rounds, and the
// count of everything waiting to be claimed for the HUD's badge. The claims
// themselves are in daily.h (daily reward), drifts.h (crates and the gull),
// goals.h, tasks.h, achievements.h, album.h and wheel.h.
#pragma once

#include "core/model/state.h"

namespace core {

// ---- Queries ----

// Rewards ready to claim at now: the daily reward, a wheel spin, today's
// finished tasks, opened-up task chests, achievement stages, complete album
// sets and reached goals. Asked every frame: a few hundred plain steps.
int rewardsWaiting(const Game& game, double now);

// ---- Commands ----

// After a field harvest or a gathering delivery: 5 in 100 some coins (not
// counted as earned), 8 in 1000 a piece of gold ore, 17 in 1000 an album card,
// each announced as news.
void luckyFind(Game& game);

}  // namespace core
