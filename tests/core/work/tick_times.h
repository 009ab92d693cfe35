// Tick times for the long runs of the whole tick: steps of 5 to 30 s from a
// fixed sequence of the test's own (not the game's generator), and three long
// pauses (ten minutes, an hour, seven hours) that the catch-up must bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace worktest {

// From `start` until `end`; the pauses come after the ticks numbered in `pauses`.
inline std::vector<double> tickTimes(uint32_t seed, double start, double end, const std::size_t (&pauses)[3]) {
  std::vector<double> times;
  uint32_t state = seed;
  double t = start;
  while (t < end) {
    state = state * 1664525u + 1013904223u;
    t += 5 + (state >> 16) % 26;
    times.push_back(t);
    if (times.size() == pauses[0]) t += 600;
    if (times.size() == pauses[1]) t += 3600;
    if (times.size() == pauses[2]) t += 7 * 3600;
  }
  return times;
}

}  // namespace worktest
