// The game's random generator: xorshift64* on the state `rng` saved with the
// game, so a reloaded game continues the same sequence. Every random choice of
// the rules is one draw from here, in call order.
#pragma once

#include <cstdint>

namespace core {

struct Game;

// One xorshift64* step on a bare state. Hot loops keep the state in a local and
// call this; the draws are exactly those of the same number of `rnd` calls.
constexpr uint32_t rndStep(uint64_t& state) {
  uint64_t s = state;
  s ^= s >> 12;
  s ^= s << 25;
  s ^= s >> 27;
  state = s;
  return static_cast<uint32_t>((s * 0x2545F4914F6CDD1Dull) >> 32);
}

// ---- Commands (each advances the game's generator) ----

uint32_t rnd(Game& game);                  // one draw; a state of 0 stays 0 and draws 0
int rndRange(Game& game, int lo, int hi);  // lo..hi inclusive; hi <= lo gives lo without a draw

}  // namespace core
