// Which of tonight's lamps can light each square of the ground. The lit
// program adds every lamp's light to every fragment; a lamp farther than
// 3.4 from a fragment adds exactly 0, so a fragment need only look at the
// lamps its square's mask names, in their order, for the same sum.
#pragma once

#include <cstdint>

namespace render {

// The grid's squares are the world's unit squares from (kLampGridOrigin,
// kLampGridOrigin) on, kLampGridSize along x and z; beyond it the program
// looks at every lamp.
inline constexpr int kLampGridSize = 56;
inline constexpr int kLampGridOrigin = -4;
inline constexpr int kLampGridLamps = 16;

struct LampSpot {
  float x = 0, z = 0;
};

// Bit i of masks[z * kLampGridSize + x] is set when lamp i (of the first
// kLampGridLamps) may be within 3.45 of a point above or below that square.
void lampReach(const LampSpot* lamps, int count, uint16_t* masks);

}  // namespace render
