/*
 * Picks a segment by weight, reads its prize from a table and pays it. spinWheel first uses up the
 * free spin or a saved one, then draws the segment, and lets grantReward pay coins, experience and
 * goods; extra spins, the card and clothes are handled after that. wheelDay and wheelSpins hold
 * what is left to spin.
 */
#include "core/rewards/wheel.h"

#include <numeric>

#include "core/economy/clothes.h"
#include "core/model/random.h"
#include "core/rewards/album.h"
#include "core/rewards/daily.h"
#include "core/rewards/grants.h"
#include "core/model/calendar.h"

namespace core {

namespace {

// wheelSegment relies on this: if the sum were larger than the weights together, its loop could
// run past the last segment.
static_assert(std::accumulate(kWheelWeight.begin(), kWheelWeight.end(), 0) == kWheelWeightSum);

struct Segment {
  int coins;
  int xp;
  Item item;
  int count;
  int spins;
  uint8_t blank;
};

constexpr Segment kSegments[kWheelSegments] = {
    {50, 0, Item::wheat, 0, 0, 0},
    {0, 0, Item::wheat, 0, 0, 1},
    {0, 0, Item::plank, 4, 0, 0},
    {150, 0, Item::wheat, 0, 0, 0},
    {0, 0, Item::brick, 4, 0, 0},
    {0, 0, Item::wheat, 0, 0, 1},
    {0, 0, Item::goldore, 1, 0, 0},
    {0, 0, Item::cake, 2, 0, 0},
    {0, 0, Item::wheat, 0, 1, 0},   // spin again
    {600, 20, Item::wheat, 0, 0, 0},
    {0, 0, Item::wheat, 0, 0, 1},
    {0, 0, Item::wheat, 0, 0, 0},   // an album card, drawn at the spin
};
// Must stay the index of the album card row in kSegments, which itself carries no sign of the
// card.
constexpr int kCardSegment = 11;
constexpr uint32_t kGearBelow = 12;  // in 100 spins that are not blank

}  // namespace

// ---- Queries ----

bool freeSpin(const Game& game, double now) { return dayNumber(now) > game.wheelDay; }

Reward wheelReward(int segment) {
  Reward reward;
  if (segment < 0 || segment >= kWheelSegments) return reward;
  const Segment& row = kSegments[segment];
  reward.coins = row.coins;
  reward.xp = row.xp;
  reward.item = row.item;
  reward.count = row.count;
  reward.spins = row.spins;
  reward.blank = row.blank;
  return reward;
}

int wheelSegment(uint32_t draw) {
  // Draw 30 loses 18, then 10, leaving 2, which is below the third weight of 12: segment 2. The
  // remainder is below the sum of the weights, so the loop stops within the table.
  int x = static_cast<int>(draw % kWheelWeightSum);
  int segment = 0;
  while (x >= kWheelWeight[static_cast<std::size_t>(segment)]) x -= kWheelWeight[static_cast<std::size_t>(segment++)];
  return segment;
}

// ---- Commands ----

Result spinWheel(Game& game, double now, int* segment, Reward* out) {
  if (!validTime(now)) return Result::invalid;

  if (freeSpin(game, now)) {
    // Storing the day makes freeSpin false for the rest of it, so later spins use saved ones.
    game.wheelDay = dayNumber(now);
  } else {
    if (game.wheelSpins < 1) return Result::not_ready;
    game.wheelSpins -= 1;
  }

  const int landed = wheelSegment(rnd(game));
  const Reward reward = wheelReward(landed);
  Reward arrived = grantReward(game, reward);
  // grantReward does not pay spins, so they are added here, and arrived reports how many fitted.
  if (reward.spins > 0) arrived.spins = grantSpins(game, reward.spins);
  if (landed == kCardSegment) arrived.card = findCollectible(game, -1);
  // A blank segment skips the draw altogether. Spin-again and the card segment are not blank, so
  // they can drop clothes too.
  if (reward.blank == 0 && rnd(game) % 100 < kGearBelow) dropGear(game, Rarity::Good, Rarity::Epic);

  if (segment != nullptr) *segment = landed;
  if (out != nullptr) *out = arrived;
  return Result::ok;
}

}  // namespace core
