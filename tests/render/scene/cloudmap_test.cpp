// Where the cloud map lies: every point the map view shows, from the near
// plane down to the lowest lit height, falls inside its rectangle, and the
// rectangle is no larger than those points need.
#include "render/scene/cloudmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using render::Camera;

// Clip coordinates of a world point under `vp` (column-major, as uploaded).
bool shows(const render::M4& vp, float x, float y, float z) {
  const float* m = vp.m;
  float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
  float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
  float cz = m[2] * x + m[6] * y + m[10] * z + m[14];
  float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
  return cw > 0 && std::abs(cx) <= cw && std::abs(cy) <= cw && std::abs(cz) <= cw;
}

TEST(CloudBox, HoldsEveryPointTheMapViewShowsAndLittleMore) {
  struct View {
    float zoom, yaw, tx, tz;
    int w, h;
  };
  const View views[] = {
      {9, 0.785398f, 22.5f, 25, 1280, 720},       // the default view
      {2, 0.785398f, 22.5f, 25, 1280, 720},       // nearest
      {24, 0.785398f + 1.5707963f, 6, 40, 1280, 720},  // farthest, turned, by a corner
      {9, 0.3f, 46, 2, 720, 1280},                // mid-turn, tall window
      {5, 3.9f, 30, 30, 400, 240},
  };
  const float lowest = -1.7f;
  for (const View& v : views) {
    Camera camera;
    camera.zoom = camera.zoomGoal = v.zoom;
    camera.yaw = camera.yawGoal = v.yaw;
    camera.tx = v.tx, camera.tz = v.tz;
    camera.w = v.w, camera.h = v.h;
    float box[4] = {};
    ASSERT_TRUE(render::cloudBoxOf(camera, lowest, box)) << v.zoom;
    const render::M4 vp = camera.vp();
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    int seen = 0, outside = 0;
    for (float y = lowest; y <= 40; y += 2.5f)
      for (float x = -140; x <= 190; x += 0.5f)
        for (float z = -140; z <= 190; z += 0.5f) {
          if (!shows(vp, x, y, z)) continue;
          ++seen;
          x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
          const float e = 1e-3f;
          outside += x < box[0] - e || x > box[0] + box[2] + e || z < box[1] - e || z > box[1] + box[3] + e;
        }
    EXPECT_GT(seen, 1000) << v.zoom;
    EXPECT_EQ(outside, 0) << "zoom " << v.zoom << ", yaw " << v.yaw;
    // The sampled points reach within a step and a half of every side.
    EXPECT_LE(x0 - box[0], 1.5f) << v.zoom;
    EXPECT_LE(box[0] + box[2] - x1, 1.5f) << v.zoom;
    EXPECT_LE(z0 - box[1], 1.5f) << v.zoom;
    EXPECT_LE(box[1] + box[3] - z1, 1.5f) << v.zoom;
  }
}

TEST(CloudBox, FirstPersonAndALevelViewHaveNone) {
  float box[4] = {1, 2, 3, 4};
  Camera person;
  person.fp = true;
  EXPECT_FALSE(render::cloudBoxOf(person, -1.7f, box));
  Camera level;
  level.pitch = 0;
  EXPECT_FALSE(render::cloudBoxOf(level, -1.7f, box));
}

}  // namespace
