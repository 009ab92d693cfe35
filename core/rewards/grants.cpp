#include "core/rewards/grants.h"

#include "core/economy/economy.h"
#include "core/economy/progress.h"

namespace core {

void raiseCounter(int& counter, int64_t amount) { counter = clampToInt(int64_t{counter} + amount); }

void grantCoins(Game& game, int64_t coins) { earnCoins(game, coins); }

void grantGoods(Game& game, Item item, int count) {
  raiseCounter(game.inventory[static_cast<std::size_t>(item)], count);
}

void grantSpins(Game& game, int spins) { raiseCounter(game.wheelSpins, spins); }

void grantCard(Game& game, int card) {
  if (card < 0 || card >= kAlbumCards) return;
  raiseCounter(game.album[static_cast<std::size_t>(card)], 1);
}

void grantReward(Game& game, const Reward& reward) {
  if (reward.coins != 0) grantCoins(game, reward.coins);
  if (reward.xp > 0) addXp(game, reward.xp);
  if (reward.count > 0) grantGoods(game, reward.item, reward.count);
}

}  // namespace core
