// What the gathering, farming, hunting and idle-work tests share: a working
// morning on the game clock, and the one job under way stepped phase by phase.
#pragma once

#include <gtest/gtest.h>

#include "core/model/state.h"
#include "core/work/phases.h"

namespace worktest {

// 1.7e9 lies 1280 s into a game day; the day began at 06:00 at kDay.
inline constexpr double kDay = 1'700'000'000.0 - 1280.0;
inline constexpr double kMorning = kDay + 200;  // about 07:47

// The job of the island's one worker; any other number of jobs fails the test.
inline core::Gather& only(core::Game& game) {
  EXPECT_EQ(game.gathers.size(), 1u);
  return game.gathers.front();
}

// Steps the jobs to the end of the current step and returns that time.
inline double stepToNext(core::Game& game) {
  const core::Gather& job = only(game);
  double t = job.legEnd;
  if (job.phase == core::GatherPhase::Working) t = job.workEnd;
  if (job.phase == core::GatherPhase::Waiting) t = job.waitUntil;
  core::stepGathers(game, t);
  return t;
}

}  // namespace worktest
