// The lamps' reach a square must name every lamp that can light a point of
// it (the lit program would otherwise lose light), and should leave out the
// lamps that cannot (or the program gains nothing).
#include "render/scene/lampgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using render::kLampGridOrigin;
using render::kLampGridSize;
using render::LampSpot;

std::vector<uint16_t> reachOf(const std::vector<LampSpot>& lamps) {
  std::vector<uint16_t> masks(kLampGridSize * kLampGridSize, 0xABCD);
  render::lampReach(lamps.data(), static_cast<int>(lamps.size()), masks.data());
  return masks;
}

uint16_t maskAt(const std::vector<uint16_t>& masks, float x, float z) {
  int sx = static_cast<int>(std::floor(x)) - kLampGridOrigin, sz = static_cast<int>(std::floor(z)) - kLampGridOrigin;
  return masks[sz * kLampGridSize + sx];
}

TEST(LampReach, NamesEveryLampWithinReachOfAPointOfItsSquare) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> onIsland(-2.0f, 50.0f), inGrid(-4.0f, 51.999f);
  std::vector<LampSpot> lamps;
  for (int i = 0; i < 20; ++i) lamps.push_back({onIsland(random), onIsland(random)});  // only 16 count
  std::vector<uint16_t> masks = reachOf(lamps);
  int named = 0, left = 0;
  for (int k = 0; k < 200000; ++k) {
    float x = inGrid(random), z = inGrid(random);
    uint16_t mask = maskAt(masks, x, z);
    for (int i = 0; i < 16; ++i) {
      float d2 = (lamps[i].x - x) * (lamps[i].x - x) + (lamps[i].z - z) * (lamps[i].z - z);
      bool bit = (mask >> i) & 1;
      if (d2 < 11.6f) {
        ++named;
        EXPECT_TRUE(bit) << "lamp " << i << " at " << x << ", " << z;
      }
      if (!bit) ++left;
    }
    EXPECT_EQ(mask >> 16, 0) << "a seventeenth lamp is never named";
  }
  EXPECT_GT(named, 1000);
  EXPECT_GT(left, 200000 * 12) << "most lamps are out of reach of most points";
}

TEST(LampReach, EdgesOfTheReach) {
  const struct {
    LampSpot lamp;
    float x, z;
    bool named;
  } cases[] = {
      {{10.5f, 10.5f}, 10.5f, 10.5f, true},     // its own square
      {{10.5f, 10.5f}, 13.9f, 10.5f, true},     // 3.4 along x
      {{10.0f, 10.0f}, 14.5f, 10.5f, false},    // the square [14, 15] starts 4 away
      {{10.0f, 10.0f}, 12.5f, 12.5f, true},     // the square's corner (12, 12) is 2.83 away
      {{10.0f, 10.0f}, 13.5f, 13.5f, false},    // its corner (13, 13) is 4.24 away
      {{-6.0f, 20.0f}, -3.5f, 20.5f, true},     // a lamp beyond the grid still reaches into it
      {{-9.0f, 20.0f}, -3.5f, 20.5f, false},    // one farther does not
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> masks = reachOf({c.lamp});
    EXPECT_EQ(maskAt(masks, c.x, c.z), c.named ? 1 : 0) << c.lamp.x << ", " << c.lamp.z << " at " << c.x << ", " << c.z;
  }
}

TEST(LampReach, LampsFarOffOrNotANumberReachNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<uint16_t> masks = reachOf({{nan, 10}, {10, inf}, {1e30f, -1e30f}, {-500, 20}});
  for (uint16_t mask : masks) ASSERT_EQ(mask, 0);
  masks = reachOf({});
  for (uint16_t mask : masks) ASSERT_EQ(mask, 0) << "every square is cleared";
}

}  // namespace
