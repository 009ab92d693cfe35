#include "core/model/random.h"

#include "core/model/state.h"

namespace core {

uint32_t rnd(Game& game) { return rndStep(game.rng); }

int rndRange(Game& game, int lo, int hi) {
  // The span is judged as a wrapped 32-bit difference, so a range wider than
  // int can hold counts as empty instead of overflowing.
  const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  if (static_cast<int32_t>(span) <= 0) return lo;
  const uint32_t count = span + 1;
  const uint32_t offset = rnd(game) % count;
  return static_cast<int>(static_cast<int64_t>(lo) + offset);
}

}  // namespace core
