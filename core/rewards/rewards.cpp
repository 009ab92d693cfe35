/*
 * Counts what can be claimed by putting the question to each reward area, without changing the
 * game, and separately hands out small random finds. A find is decided by one roll against rising
 * thresholds, then paid and announced as news.
 */
#include "core/rewards/rewards.h"

#include <cstdint>
#include <string>

#include "core/economy/economy.h"
#include "core/economy/progress.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/rewards/achievements.h"
#include "core/rewards/album.h"
#include "core/rewards/daily.h"
#include "core/rewards/goals.h"
#include "core/rewards/grants.h"
#include "core/rewards/tasks.h"
#include "core/rewards/wheel.h"

namespace core {

namespace {

// Thresholds of a lucky-find draw, in 1000.
constexpr uint32_t kLuckyCoinsBelow = 50;
// The thresholds are cumulative and must stay in rising order: rolls 50..57 give gold and 58..74 a
// card, while 75 and above give nothing.
constexpr uint32_t kLuckyGoldBelow = 58;
constexpr uint32_t kLuckyCardBelow = 75;

}  // namespace

// ---- Queries ----

int rewardsWaiting(const Game& game, double now) {
  int waiting = 0;
  if (dailyAvailable(game, now)) ++waiting;
  // Counts once, however many spins are saved up.
  if (freeSpin(game, now) || game.wheelSpins > 0) ++waiting;
  // claimTask refuses tasks of another day, so they must not light the badge either.
  if (game.taskDay == dayNumber(now)) {
    for (int slot = 0; slot < kTaskSlots; ++slot)
      if (game.taskClaimed[slot] == 0 && game.tasks[slot].type >= 0 && taskDone(game, slot)) ++waiting;
  }
  for (int chest = 0; chest < kTaskChests; ++chest)
    if (game.chestOpened[chest] == 0 && game.taskPoints >= kTaskChestAt[chest]) ++waiting;
  for (int index = 0; index < kAchievementCount; ++index)
    if (achClaimable(game, index)) ++waiting;
  for (int set = 0; set < kAlbumSets; ++set)
    if (setComplete(game, set)) ++waiting;
  // The type test keeps out empty slots, whose progress of 0 would meet a target of 0.
  for (int slot = 0; slot < kGoalSlots; ++slot)
    if (game.goals[slot].type >= 0 && goalProgress(game, slot) >= game.goals[slot].target) ++waiting;
  return waiting;
}

// ---- Commands ----

void luckyFind(Game& game) {
  const uint32_t roll = rnd(game) % 1000;
  if (roll < kLuckyCoinsBelow) {
    // At level 10 this is 0..20 + 20 + 10, so 30 to 50 coins.
    const int64_t coins = int64_t{rnd(game) % 21} + 2 * int64_t{game.level} + 10;
    // Found, not earned: the merchant achievement and the coin tasks skip it.
    const int found = addCoins(game, coins);
    pushNews(game, {"luck.coins", std::to_string(found)});
  } else if (roll < kLuckyGoldBelow) {
    grantGoods(game, Item::goldore, 1);
    pushNews(game, {"luck.gold", ""});
  } else if (roll < kLuckyCardBelow) {
    const int card = findCollectible(game, -1);
    pushNews(game, {"luck.collect", std::to_string(card)});
  }
}

}  // namespace core
