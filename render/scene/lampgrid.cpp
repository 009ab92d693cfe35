#include "render/scene/lampgrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

namespace {

// A little more than the 3.406 past which the program's test leaves a lamp out.
constexpr float kReach = 3.45f;

}  // namespace

void lampReach(const LampSpot* lamps, int count, uint16_t* masks) {
  std::memset(masks, 0, sizeof(uint16_t) * kLampGridSize * kLampGridSize);
  count = std::min(count, kLampGridLamps);
  for (int i = 0; i < count; ++i) {
    const float lx = lamps[i].x - kLampGridOrigin, lz = lamps[i].z - kLampGridOrigin;
    const float far = kLampGridSize + kReach;  // no square within reach: also NaN and the infinities
    if (!(lx > -kReach && lx < far && lz > -kReach && lz < far)) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(lx - kReach)));
    const int x1 = std::min(kLampGridSize - 1, static_cast<int>(std::floor(lx + kReach)));
    const int z0 = std::max(0, static_cast<int>(std::floor(lz - kReach)));
    const int z1 = std::min(kLampGridSize - 1, static_cast<int>(std::floor(lz + kReach)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        // The nearest point of the square [x, x + 1] × [z, z + 1].
        const float dx = std::max({0.0f, x - lx, lx - (x + 1)});
        const float dz = std::max({0.0f, z - lz, lz - (z + 1)});
        if (dx * dx + dz * dz < kReach * kReach) masks[z * kLampGridSize + x] |= static_cast<uint16_t>(1u << i);
      }
  }
}

}  // namespace render
