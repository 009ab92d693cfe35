// What the tick benchmarks share: the clock they start at and the frame step,
// a home island opened up for building, playing an island for some frames,
// and the two ways a tick is timed: one frame after another on the live
// island, and the first tick after time away on a fresh copy each round.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/island/newgame.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/tick.h"

namespace benchisland {

inline constexpr double kNow = 1'700'000'000.0;
inline constexpr double kFrame = 1.0 / 60;

// A new game's home island at player level `level` (its experience and chest
// reached too), every zone open and all water turned to grass.
inline core::Game openHome(uint64_t seed, int level) {
  core::Game game;
  core::newGame(game, kNow, seed, core::kHomeIslandSeed);
  game.level = level;
  game.xp = core::xpToReachLevel(level);
  game.chestSeen = level;
  game.zoneOpen.fill(1);
  for (uint8_t& tile : game.ground)
    if (tile == static_cast<uint8_t>(core::Ground::Water)) tile = static_cast<uint8_t>(core::Ground::Grass);
  return game;
}

// Ticks frames 1 .. frames after kNow.
inline void playFrames(core::Game& game, int frames) {
  for (int frame = 1; frame <= frames; ++frame) core::tick(game, kNow + frame * kFrame);
}

// One frame's tick per round, the island going on from round to round.
inline void timeFrameTicks(benchmark::State& state, core::Game& game) {
  double now = game.lastTick;
  for (auto _ : state) {
    now += kFrame;
    core::tick(game, now);
    benchmark::ClobberMemory();
  }
}

// The first tick `away` seconds after the island was left, on a fresh copy each round.
inline void timeTickAfter(benchmark::State& state, const core::Game& played, double away) {
  for (auto _ : state) {
    state.PauseTiming();
    core::Game game = played;
    state.ResumeTiming();
    core::tick(game, played.lastTick + away);
    benchmark::DoNotOptimize(game.lastTick);
    benchmark::ClobberMemory();
  }
}

}  // namespace benchisland
