/*
 * Measures each daily task as the rise of a lifetime counter since the task was drawn.
 * refreshTasks resets the whole day's state and fills the slots through newTask; claimTask banks a
 * finished task's points and draws a successor into the same slot. Both compare against taskDay,
 * so a claim works only after the refresh for that day has run.
 */
#include "core/rewards/tasks.h"

#include <algorithm>
#include <cstdint>

#include "core/economy/economy.h"
#include "core/model/random.h"
#include "core/rewards/daily.h"
#include "core/model/calendar.h"

namespace core {

namespace {

constexpr int kTaskTypes = 8;
constexpr int kTaskBase[kTaskTypes] = {6, 5, 1, 1, 5, 1, 1, 15};
constexpr int kHuntType = 5;
constexpr int kTaskDraws = 40;
// The first draws also avoid repeating the slot's previous type, so a fresh
// day rarely shows yesterday's task in the same place.
constexpr int kDrawsAvoidingPrevious = 30;
constexpr int kHuntLevel = 4;
constexpr int kTaskPointsCap = 200;

}  // namespace

int taskCounter(const Game& game, int type) {
  switch (type) {
    case 0: return game.stats[static_cast<int>(Stat::Harvests)];
    case 1: return game.stats[static_cast<int>(Stat::Deliveries)];
    case 2: return game.stats[static_cast<int>(Stat::Orders)];
    case 3: return game.stats[static_cast<int>(Stat::Built)];
    case 4: return game.stats[static_cast<int>(Stat::Made)];
    case 5: return game.stats[static_cast<int>(Stat::Hunted)];
    case 6: return game.collected;
    // Counted in tens, rounding down: 1234 earned reads as 123.
    case 7: return clampToInt(game.earned / 10);
    default: return 0;
  }
}

void newTask(Game& game, int slot) {
  if (slot < 0 || slot >= kTaskSlots) return;
  Game::DailyTask& task = game.tasks[slot];
  const int previous = task.type;

  int type = -1;
  for (int draw = 0; draw < kTaskDraws && type < 0; ++draw) {
    const int candidate = static_cast<int>(rnd(game) % kTaskTypes);
    // After a claim, previous is the type just finished. When refreshTasks calls, it is -1, which
    // no candidate equals, so nothing is refused here.
    if (draw < kDrawsAvoidingPrevious && candidate == previous) continue;
    bool taken = false;
    for (int other = 0; other < kTaskSlots; ++other)
      if (other != slot && game.tasks[other].type == candidate) taken = true;
    if (taken) continue;
    if (game.level < kHuntLevel && candidate == kHuntType) continue;
    type = candidate;
  }
  // Reached when all draws were refused: the slot repeats its type, or takes type 0 if it was
  // empty, so it is filled either way.
  if (type < 0) type = previous >= 0 ? previous : 0;

  const int64_t level = std::max(game.level, 1);
  // The cap limits the extra to 25 * 8 = 200 percent, three times the plain target.
  const int64_t rounds = std::min(game.chestRound, 8);
  const int64_t base = kTaskBase[type];
  task.type = type;
  // Type 0 at level 6 in round 2: 6 + 36 / 6 = 12, times 150 / 100 gives 18. With a base of 1, the
  // level adds nothing until level 6, because the division rounds down.
  task.target = clampToInt((100 + 25 * rounds) * (base + level * base / 6) / 100);
  task.start = taskCounter(game, type);
  task.points = 20;
  // Clears the mark together with the old task, or the new one could not be claimed.
  game.taskClaimed[slot] = 0;
}

int taskProgress(const Game& game, int slot) {
  if (slot < 0 || slot >= kTaskSlots) return 0;
  const Game::DailyTask& task = game.tasks[slot];
  if (task.type < 0 || task.type >= kTaskTypes) return 0;
  return clampToInt(std::max<int64_t>(0, int64_t{taskCounter(game, task.type)} - task.start));
}

bool taskDone(const Game& game, int slot) {
  if (slot < 0 || slot >= kTaskSlots) return false;
  const Game::DailyTask& task = game.tasks[slot];
  if (task.type < 0) return task.target <= 0;
  return taskProgress(game, slot) >= task.target;
}

void refreshTasks(Game& game, double now) {
  const int today = dayNumber(now);
  // Tests for a different day, not a later one, so setting the clock back also draws a fresh set.
  if (game.taskDay == today) return;
  game.taskDay = today;
  game.taskClaimed.fill(0);
  game.chestOpened.fill(0);
  game.taskPoints = 0;
  game.chestRound = 0;
  // All slots are emptied before the first draw; otherwise the old types in later slots would
  // count as taken.
  for (Game::DailyTask& task : game.tasks) task.type = -1;
  // In slot order, so that each task avoids the types drawn before it.
  for (int slot = 0; slot < kTaskSlots; ++slot) newTask(game, slot);
}

Result claimTask(Game& game, int slot, double now) {
  if (!validTime(now)) return Result::invalid;

  if (slot < 0 || slot >= kTaskSlots || game.taskDay != dayNumber(now)) return Result::invalid;
  if (game.taskClaimed[slot] != 0 || !taskDone(game, slot)) return Result::not_ready;
  const int64_t points = int64_t{game.taskPoints} + game.tasks[slot].points;
  // At 190 points, a task worth 20 brings the total to 200, not 210.
  game.taskPoints = static_cast<int>(std::min<int64_t>(points, kTaskPointsCap));
  // Comes after the points are read, since newTask overwrites the slot. The successor starts from
  // the current counter, so a surplus is not carried over.
  newTask(game, slot);
  return Result::ok;
}

}  // namespace core
