/*
 * Works out what a crate or the gull holds from a number stored in the game, so asking again gives
 * the same answer, and pays it through grantReward. A claimed crate is erased and a caught gull
 * has its start time cleared, which stops a second claim. Crates also take fresh random draws for
 * a beach card and for clothes; the gull takes none.
 */
#include "core/rewards/drifts.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/economy/clothes.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/rewards/album.h"
#include "core/rewards/grants.h"
#include "core/model/calendar.h"

namespace core {

namespace {

// Goods of a crate, picked by (roll / 100) mod 7.
constexpr Item kDriftGoods[7] = {Item::plank, Item::brick, Item::fish,  Item::wood,
                                 Item::stone, Item::cloth, Item::honey};
constexpr uint32_t kDriftGoodsFrom = 55;   // roll mod 100 from here on holds goods
constexpr uint32_t kBeachCardBelow = 30;   // in 100 crates
constexpr uint32_t kDriftGearBelow = 8;    // in 100 crates
constexpr int kGullFishCount = 3;

// The seed is 0..999 from the tick; an odd value in a save must not turn into
// negative coins or lanes.
int seedMod(int seed, int modulus) { return (seed % modulus + modulus) % modulus; }

}  // namespace

// ---- Queries ----

Reward driftReward(const Game::Drift& crate) {
  // Different digits of the roll decide different things. Roll 2358: 58 is at least 55, so goods;
  // 23 % 7 = 2 picks fish; 2 % 3 + 2 = 4 units. Roll 1230: 30 is below 55, so 12 % 41 + 20 = 32
  // coins.
  const uint32_t roll = crate.roll;
  Reward reward;
  if (roll % 100 >= kDriftGoodsFrom) {
    reward.item = kDriftGoods[(roll / 100) % 7];
    reward.count = static_cast<int>((roll / 1000) % 3) + 2;
  } else {
    reward.coins = static_cast<int>((roll / 100) % 41) + 20;
  }
  return reward;
}

bool gullFlying(const Game& game, double now) {
  // A gullAt of 0 means no flight, which is how claimGull ends one early.
  return game.gullAt > 0 && game.gullAt <= now && now < game.gullAt + kGullFlightSeconds;
}

void gullPos(const Game& game, double now, float* x, float* z) {
  const float p = static_cast<float>(now - game.gullAt) / static_cast<float>(kGullFlightSeconds);
  const float along = 52.0f * p;
  // Seed 9 flies lane 8 + 4 * 2 = 16 and, being odd, starts at x = 50; halfway, after 11 seconds,
  // it is at x = 24, z = 21.
  const float lane = 8.0f + 4.0f * static_cast<float>(seedMod(game.gullSeed, 7));
  if (x != nullptr) *x = seedMod(game.gullSeed, 2) == 1 ? 50.0f - along : -2.0f + along;
  if (z != nullptr) *z = lane + 10.0f * p;
}

// ---- Commands ----

Result claimDrift(Game& game, int crateId, Reward* out) {
  std::size_t index = 0;
  while (index < game.drifts.size() && game.drifts[index].id != crateId) ++index;
  if (index == game.drifts.size()) return Result::invalid;

  const Reward reward = driftReward(game.drifts[index]);
  // Tested before anything changes, because grantReward itself adds goods without looking at the
  // capacity.
  if (reward.count > 0 && int64_t{game.storageUsed()} + reward.count > game.storageCap())
    return Result::storage_full;

  const Reward arrived = grantReward(game, reward);
  game.drifts.erase(game.drifts.begin() + static_cast<std::ptrdiff_t>(index));
  raiseCounter(game.collected, 1);

  if (rnd(game) % 100 < kBeachCardBelow) {
    const int card = findCollectible(game, 0);
    pushNews(game, {"luck.collect", std::to_string(card)});
  }
  // This draw is taken whether or not a card was found, so the two finds are independent and one
  // crate can give both.
  if (rnd(game) % 100 < kDriftGearBelow) dropGear(game, Rarity::Good, Rarity::Rare);
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

Result claimGull(Game& game, double now, Reward* out) {
  if (!validTime(now)) return Result::invalid;

  if (!gullFlying(game, now)) return Result::invalid;
  // Only the start time is cleared; gullSeed must survive, since the parcel is worked out from it
  // below.
  game.gullAt = 0;
  Reward reward;
  // Seed 6 gives 40 + 20 * 1 = 60 coins, and as 6 % 3 = 0 also the fish, which go in even when
  // storage is full.
  reward.coins = 40 + 20 * seedMod(game.gullSeed, 5);
  if (seedMod(game.gullSeed, 3) == 0) {
    reward.item = Item::fish;
    reward.count = kGullFishCount;
  }
  const Reward arrived = grantReward(game, reward);
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

}  // namespace core
