#include "core/economy/progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/economy/clothes.h"
#include "core/model/content.h"
#include "core/economy/economy.h"
#include "core/model/random.h"
#include "core/rewards/album.h"
#include "core/rewards/grants.h"

namespace core {

namespace {

// Wheel spins and clothing rarities of the three task chests.
constexpr int kTaskChestSpins[kTaskChests] = {1, 1, 2};
constexpr Rarity kChestGearLowest[kTaskChests] = {Rarity::Good, Rarity::Good, Rarity::Rare};
constexpr Rarity kChestGearHighest[kTaskChests] = {Rarity::Rare, Rarity::Epic, Rarity::Legendary};
constexpr uint32_t kChestZeroGearChance = 35;  // in 100: the smallest chest gives clothes now and then
constexpr int kChestRoundCap = 8;              // rewards stop growing after this many rounds

Reward goodsEntry(Item item, int count) {
  Reward entry;
  entry.item = item;
  entry.count = count;
  return entry;
}

// Stock never wraps, however many chests pour into it.
void addStock(Game& game, Item item, int count) {
  int& stock = game.inventory[static_cast<std::size_t>(item)];
  stock = clampToInt(int64_t{stock} + count);
}

}  // namespace

// ---- Queries ----

int levelOf(const Game& /*game*/, int64_t xp) {
  // The smallest level whose next step has not been reached yet. The step
  // sums only grow, so a binary search gives what a walk up from level 1 gives.
  if (xp >= xpToReachLevel(kMaxPlayerLevel)) return kMaxPlayerLevel;
  int low = 1;
  int high = kMaxPlayerLevel - 1;  // xp < xpToReachLevel(high + 1) holds here
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (xp < xpToReachLevel(middle + 1))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

std::vector<Reward> chestBase(int level) {
  std::vector<Reward> entries;
  Reward coins;
  coins.coins = 40 * level;
  entries.push_back(coins);
  entries.push_back(goodsEntry(Item::plank, level / 3 + 2));
  entries.push_back(goodsEntry(Item::brick, level / 4 + 1));
  if (level % 3 == 0) entries.push_back(goodsEntry(Item::goldore, level / 9 + 1));
  return entries;
}

Reward chestReward(int chest, int round) {
  const int m = std::min(round, kChestRoundCap);
  Reward reward;
  switch (chest) {
    case 0:
      reward.coins = 120 + 120 * m / 4;
      reward.item = Item::plank;
      reward.count = 3 + m / 2;
      break;
    case 1:
      reward.coins = 250 + 250 * m / 4;
      reward.xp = 15 + 15 * m / 4;
      reward.item = Item::brick;
      reward.count = 3 + m / 2;
      break;
    default:
      reward.coins = 500 + 500 * m / 4;
      reward.xp = 30 + 30 * m / 4;
      reward.item = Item::goldore;
      reward.count = 2 + m / 2;
      break;
  }
  return reward;
}

// ---- Commands ----

int drawAlbumCard(Game& game) {
  const int series = static_cast<int>(rnd(game) % 3);
  const int tier = cardTier(rnd(game));
  return tier + 5 * series;
}

void addXp(Game& game, int amount) {
  // The total is 64-bit: past about level 106 it no longer fits an int, and
  // the last level needs about 1e14. It is held at the top instead of wrapping.
  if (amount > 0 && game.xp > std::numeric_limits<int64_t>::max() - amount)
    game.xp = std::numeric_limits<int64_t>::max();
  else
    game.xp += amount;
  const int target = levelOf(game, game.xp);
  while (game.level < target) {
    game.level += 1;
    const int level = game.level;
    game.levelChest = chestBase(level);
    // Chest goods go in beyond the storage capacity: a reward is never lost.
    // The chest lists what arrived: a full purse takes what fits.
    for (Reward& entry : game.levelChest) {
      entry.coins = earnCoins(game, entry.coins);
      if (entry.count > 0) addStock(game, entry.item, entry.count);
    }
    if (level % 2 == 0) {
      const int card = drawAlbumCard(game);
      grantCard(game, card);
      Reward cardEntry;
      cardEntry.card = card;
      game.levelChest.push_back(cardEntry);
    }
    grantSpins(game, 1);
    Reward spinMarker;
    spinMarker.coins = -1;
    game.levelChest.push_back(spinMarker);
  }
}

// No chest of a level the player has not reached can have been seen; the save
// reader holds chestSeen to the level as well.
void markChestSeen(Game& game, int level) {
  game.chestSeen = std::max(game.chestSeen, std::min(level, game.level));
}

Result openChest(Game& game, int chest, Reward* out) {
  if (chest < 0 || chest >= kTaskChests) return Result::invalid;
  const auto slot = static_cast<std::size_t>(chest);
  if (game.chestOpened[slot] || game.taskPoints < kTaskChestAt[slot]) return Result::not_ready;

  game.chestOpened[slot] = 1;
  Reward reward = chestReward(chest, game.chestRound);
  reward.coins = earnCoins(game, reward.coins);  // what a full purse took
  if (reward.xp > 0) addXp(game, reward.xp);
  addStock(game, reward.item, reward.count);
  grantSpins(game, kTaskChestSpins[chest]);

  // The draws follow the grants: a level-up of the chest's experience draws
  // its album card first.
  const uint32_t first = rnd(game);
  if (chest == 0) {
    if (first % 100 < kChestZeroGearChance) dropGear(game, kChestGearLowest[chest], kChestGearHighest[chest]);
  } else {
    const int series = static_cast<int>(first % 3);
    const int tier = cardTier(rnd(game));
    grantCard(game, tier + 5 * series);
    dropGear(game, kChestGearLowest[chest], kChestGearHighest[chest]);
  }

  if (std::all_of(game.chestOpened.begin(), game.chestOpened.end(), [](uint8_t opened) { return opened != 0; })) {
    game.chestOpened.fill(0);
    game.taskPoints = game.taskPoints <= 100 ? 0 : game.taskPoints - 100;
    game.chestRound += 1;
  }
  if (out != nullptr) *out = reward;
  return Result::ok;
}

}  // namespace core
