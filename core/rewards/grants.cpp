/*
 * Adds amounts to the game's counters in 64 bits, holds them at the int range and reports the
 * change that really took place. grantReward chains the single grants and puts their results into
 * the reward it returns.
 */
#include "core/rewards/grants.h"

#include "core/economy/economy.h"
#include "core/economy/progress.h"

namespace core {

int raiseCounter(int& counter, int64_t amount) {
  const int before = counter;
  counter = clampToInt(int64_t{counter} + amount);
  // With room for just 3 more, adding 10 returns 3.
  return clampToInt(int64_t{counter} - before);
}

int grantCoins(Game& game, int64_t coins) { return earnCoins(game, coins); }

int grantGoods(Game& game, Item item, int count) {
  return raiseCounter(game.inventory[static_cast<std::size_t>(item)], count);
}

int grantSpins(Game& game, int spins) { return raiseCounter(game.wheelSpins, spins); }

void grantCard(Game& game, int card) {
  if (card < 0 || card >= kAlbumCards) return;
  raiseCounter(game.album[static_cast<std::size_t>(card)], 1);
}

Reward grantReward(Game& game, const Reward& reward) {
  // Fields not paid here, such as spins and card, pass through unchanged; the wheel grants those
  // itself.
  Reward arrived = reward;
  if (reward.coins != 0) arrived.coins = grantCoins(game, reward.coins);
  if (reward.xp > 0) addXp(game, reward.xp);
  if (reward.count > 0) arrived.count = grantGoods(game, reward.item, reward.count);
  return arrived;
}

}  // namespace core
