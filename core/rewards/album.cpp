/*
 * Draws cards into the album and trades full sets for rewards. Cards lie in one flat array at tier
 * + kCardsPerSet * set, and each entry counts copies, so a claim takes one of each and leaves
 * duplicates towards the next.
 */
#include "core/rewards/album.h"

#include "core/economy/clothes.h"
#include "core/model/random.h"
#include "core/rewards/grants.h"

namespace core {

namespace {

constexpr Item kSetGoods[kAlbumSets] = {Item::cloth, Item::honey, Item::goldore};
constexpr int kSetSpins = 2;

}  // namespace

// ---- Queries ----

int cardTier(uint32_t draw) {
  // The tiers take 26, 24, 22, 18 and 10 of 100 rolls: a draw of 1271 rolls 71 and gives tier 2.
  const uint32_t roll = draw % 100;
  if (roll < 26) return 0;
  if (roll < 50) return 1;
  if (roll < 72) return 2;
  if (roll < 90) return 3;
  return 4;
}

bool setComplete(const Game& game, int set) {
  if (set < 0 || set >= kAlbumSets) return false;
  for (int tier = 0; tier < kCardsPerSet; ++tier)
    if (game.album[static_cast<std::size_t>(tier + kCardsPerSet * set)] < 1) return false;
  return true;
}

Reward setReward(int set) {
  Reward reward;
  if (set < 0 || set >= kAlbumSets) return reward;
  reward.coins = 800 + 200 * set;
  reward.xp = 50;
  reward.item = kSetGoods[set];
  reward.count = 3;
  return reward;
}

// ---- Commands ----

int findCollectible(Game& game, int series) {
  // An out-of-range series costs one extra random draw, which comes before the tier's.
  if (series < 0 || series >= kAlbumSets) series = static_cast<int>(rnd(game) % kAlbumSets);
  const int card = cardTier(rnd(game)) + kCardsPerSet * series;
  grantCard(game, card);
  return card;
}

Result claimSet(Game& game, int set, Reward* out) {
  if (set < 0 || set >= kAlbumSets) return Result::invalid;
  if (!setComplete(game, set)) return Result::not_ready;

  // setComplete has just found every count at least 1, so none drops below 0.
  for (int tier = 0; tier < kCardsPerSet; ++tier) game.album[static_cast<std::size_t>(tier + kCardsPerSet * set)] -= 1;
  const Reward reward = setReward(set);
  const Reward arrived = grantReward(game, reward);
  raiseCounter(game.albumDone, 1);
  grantSpins(game, kSetSpins);
  dropGear(game, Rarity::Rare, Rarity::Legendary);
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

}  // namespace core
