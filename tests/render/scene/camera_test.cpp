// The camera: both projections, the look-at, picking the ground and placing
// world points on screen, quarter turns and easing.
#include "render/scene/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using render::Camera;
using render::V3;

// The expected eye stands 34.64 off the target (22.5, 0, 25) on each axis, and 34.64 × √3 = 60.
// That equal split ties the default yaw of 45° and the pitch of about 0.6155 to an eye distance of
// 60.
TEST(Camera, DefaultMapEyeLooksAlongTheDiagonal) {
  Camera camera;
  V3 eye = camera.mapEye();
  EXPECT_NEAR(eye.x, 57.14f, 0.01f);
  EXPECT_NEAR(eye.y, 34.64f, 0.01f);
  EXPECT_NEAR(eye.z, 59.64f, 0.01f);
  V3 f = camera.forward();
  V3 toTarget = render::normalize(V3{22.5f, 0, 25} - eye);
  EXPECT_NEAR(f.x, toTarget.x, 1e-5f);
  EXPECT_NEAR(f.y, toTarget.y, 1e-5f);
  EXPECT_NEAR(f.z, toTarget.z, 1e-5f);
}

// The centre ray must run through the target whatever the aspect, so only the target enters the
// expected result.
TEST(Camera, ScreenCentreMapsBackToTheTargetForAnyViewport) {
  struct Viewport {
    int w, h;
  };
  // The sizes 1 and 0 are the edge cases: a side below 2 counts as 1, so {300, 0} has its centre
  // at (150, 0.5).
  const Viewport viewports[] = {{1, 1}, {1280, 720}, {720, 1280}, {300, 0}, {2, 1}};
  for (const Viewport& viewport : viewports) {
    Camera camera;
    camera.w = viewport.w;
    camera.h = viewport.h;
    float x = 0, z = 0;
    float cx = static_cast<float>(viewport.w >= 2 ? viewport.w : 1) / 2;
    float cy = static_cast<float>(viewport.h >= 2 ? viewport.h : 1) / 2;
    ASSERT_TRUE(camera.screenToGround(cx, cy, &x, &z));
    EXPECT_NEAR(x, 22.5f, 1e-3f) << viewport.w << "×" << viewport.h;
    EXPECT_NEAR(z, 25.0f, 1e-3f) << viewport.w << "×" << viewport.h;
  }
}

// Target, zoom and yaw are all moved off their defaults, so a swapped axis or a term left out of
// one direction shows up as a mismatch.
TEST(Camera, GroundPickAndScreenPointAreInverseInTheMapView) {
  Camera camera;
  camera.w = 1280;
  camera.h = 720;
  camera.tx = 30;
  camera.tz = 12;
  camera.zoom = 14;
  camera.yaw = 2.3f;
  // Nine columns by seven rows, screen borders included: 1280 and 720 are the far borders, one
  // past the last pixel.
  for (float px = 0; px <= 1280; px += 160) {
    for (float py = 0; py <= 720; py += 120) {
      float x = 0, z = 0, sx = 0, sy = 0;
      ASSERT_TRUE(camera.screenToGround(px, py, &x, &z));
      // The picked point goes back in at y = 0, the plane screenToGround meets; another height
      // would land elsewhere on the screen.
      ASSERT_TRUE(camera.worldToScreen({x, 0, z}, &sx, &sy));
      EXPECT_NEAR(sx, px, 0.05f);
      EXPECT_NEAR(sy, py, 0.05f);
    }
  }
  float sx = 0, sy = 0;
  ASSERT_TRUE(camera.worldToScreen({30, 0, 12}, &sx, &sy));
  EXPECT_NEAR(sx, 640, 0.01f);
  EXPECT_NEAR(sy, 360, 0.01f);
  // The top of the screen lies farther from the eye than the bottom.
  float topX, topZ, bottomX, bottomZ;
  camera.screenToGround(640, 0, &topX, &topZ);
  camera.screenToGround(640, 720, &bottomX, &bottomZ);
  V3 eye = camera.mapEye();
  // Both points lie on y = 0, equally far below the eye, so comparing the horizontal distances
  // also orders the full ones.
  EXPECT_GT(std::hypot(topX - eye.x, topZ - eye.z), std::hypot(bottomX - eye.x, bottomZ - eye.z));
}

TEST(Camera, ProjectionsCarryTheirFixedElements) {
  Camera camera;
  camera.w = 200;
  camera.h = 100;
  render::M4 ortho = camera.proj();
  // The zoom is half the view's height: 9 tiles up and down, and at the 2:1 aspect 18 to each
  // side.
  EXPECT_FLOAT_EQ(ortho.m[0], 1.0f / 18);
  EXPECT_FLOAT_EQ(ortho.m[5], 1.0f / 9);
  // The depth terms fix the clip planes at near 1 and far 140: -2 / 139 here and -141 / 139 in
  // m[14].
  EXPECT_FLOAT_EQ(ortho.m[10], -0.01438849f);
  EXPECT_FLOAT_EQ(ortho.m[14], -1.0143884f);
  EXPECT_EQ(ortho.m[15], 1.0f);
  EXPECT_EQ(ortho.m[11], 0.0f);
  camera.fp = true;
  render::M4 perspective = camera.proj();
  // Half of a 70° vertical field of view, in radians. The depth terms below belong to near 0.03
  // and far 90: -90.03 / 89.97 and -2 × 90 × 0.03 / 89.97.
  float c = 1.0f / std::tan(0.6108653f);
  EXPECT_FLOAT_EQ(perspective.m[0], c / 2);
  EXPECT_FLOAT_EQ(perspective.m[5], c);
  EXPECT_FLOAT_EQ(perspective.m[10], -1.0006669f);
  EXPECT_EQ(perspective.m[11], -1.0f);
  EXPECT_FLOAT_EQ(perspective.m[14], -0.060020007f);
  EXPECT_EQ(perspective.m[15], 0.0f);
  // The aspect becomes 200 / 1. The height of 0 must give the same value instead of dividing by
  // zero.
  camera.h = 1;
  EXPECT_FLOAT_EQ(camera.proj().m[0], c / 200) << "a height of 1 counts as 1";
  camera.h = 0;
  EXPECT_FLOAT_EQ(camera.proj().m[0], c / 200) << "a height of 0 counts as 1";
}

TEST(Camera, ViewPutsTheEyeAtTheOriginLookingDownMinusZ) {
  Camera camera;
  render::M4 view = camera.view();
  V3 eye = render::transformPoint(view, camera.mapEye());
  EXPECT_NEAR(render::length(eye), 0.0f, 1e-3f);
  V3 target = render::transformPoint(view, {22.5f, 0, 25});
  EXPECT_NEAR(target.x, 0.0f, 1e-3f);
  EXPECT_NEAR(target.y, 0.0f, 1e-3f);
  // The eye's distance of 60 reappears on the negative z axis, as the view matrix only turns and
  // shifts.
  EXPECT_NEAR(target.z, -60.0f, 1e-3f);
  V3 above = render::transformPoint(view, {22.5f, 1, 25});
  EXPECT_GT(above.y, 0.0f) << "up stays up";
}

TEST(Camera, FirstPersonSeesAheadNotBehindAndCannotPickALevelView) {
  Camera camera;
  camera.fp = true;
  camera.w = 640;
  camera.h = 480;
  camera.eye = {10, 0.5f, 10};
  camera.fpYaw = 0;  // looking along +z
  float sx = -1, sy = -1;
  // The point is 2 tiles behind the eye. The -1 put in beforehand shows whether a refused point
  // still writes its outputs.
  EXPECT_FALSE(camera.worldToScreen({10, 0.5f, 8}, &sx, &sy));
  EXPECT_EQ(sx, -1.0f) << "outputs untouched";
  ASSERT_TRUE(camera.worldToScreen({10, 0.5f, 15}, &sx, &sy));
  EXPECT_NEAR(sx, 320, 0.01f);
  // Screen y grows downward. With the pitch of -0.12 the point sits tan(0.12) × 1.428 × 240, about
  // 41 pixels, above the centre, near y = 199.
  EXPECT_LT(sy, 240) << "the eye looks slightly down, so a point at eye height sits above the centre";
  V3 f = camera.forward();
  EXPECT_NEAR(f.y, std::sin(-0.12f), 1e-6f);
  // A level centre ray runs parallel to the ground and never meets it, so the pick must refuse and
  // leave x and z as they were.
  camera.fpPitch = 0;
  float x = -5, z = -5;
  EXPECT_FALSE(camera.screenToGround(320, 240, &x, &z));
  EXPECT_EQ(x, -5.0f);
}

// No eye position is set: the pick takes only its direction from the first-person angles and still
// starts from the map target. Half a turn is added because the map yaw points from target to eye,
// while fpYaw points where the person looks.
TEST(Camera, FirstPersonPickStillUsesTheMapTargetAndZoom) {
  Camera camera;
  camera.fp = true;
  camera.fpYaw = 0.785398f + 3.1415927f;  // the map view's forward heading
  camera.fpPitch = -0.6155f;
  float x = 0, z = 0;
  ASSERT_TRUE(camera.screenToGround(0.5f, 0.5f, &x, &z));
  EXPECT_NEAR(x, 22.5f, 1e-3f);
  EXPECT_NEAR(z, 25.0f, 1e-3f);
}

TEST(Camera, RotateTurnsQuartersAndUpdateSnapsOntoTheGoal) {
  Camera camera;
  // Zero turns a quarter back just as -1 does; only the quarter index wraps, here from 0 to 3.
  camera.rotate(0);
  EXPECT_EQ(camera.quarter, 3);
  EXPECT_FLOAT_EQ(camera.yawGoal, 0.785398f - 1.5707964f);
  camera.rotate(-1);
  EXPECT_EQ(camera.quarter, 2);
  camera.rotate(1);
  camera.rotate(1);
  camera.rotate(1);
  camera.rotate(1);
  EXPECT_EQ(camera.quarter, 2);
  // Two quarters back and four forward leave the goal two quarters past the start, while the index
  // has gone 2, 3, 0, 1, 2. An unwrapped goal lets the yaw ease on in the direction of the turn.
  EXPECT_FLOAT_EQ(camera.yawGoal, 0.785398f + 2 * 1.5707964f) << "the goal is never wrapped";
  float before = camera.yaw;
  camera.update(0.1f);
  // The share of the remaining way covered in 0.1 s, about 63%.
  float k = 1 - std::exp(-1.0f);
  EXPECT_NEAR(camera.yaw, before + (camera.yawGoal - before) * k, 1e-5f);
  // The exact comparison asks for the snap, not mere nearness; the cap of 200 frames ends the loop
  // if the yaw never gets there.
  for (int frame = 0; frame < 200 && camera.yaw != camera.yawGoal; ++frame) camera.update(1.0f / 60);
  EXPECT_EQ(camera.yaw, camera.yawGoal);
}

TEST(Camera, ZoomEasesTowardTheOldGoalBeforeTheClamp) {
  Camera camera;
  camera.zoomGoal = 30;
  camera.update(0.1f);
  float k = 1 - std::exp(-1.0f);
  // Easing toward 30 gives about 22.27. Clamping the goal to 24 first would give only about 18.48,
  // so this value pins the order inside update.
  EXPECT_NEAR(camera.zoom, 9 + 21 * k, 1e-4f);
  EXPECT_EQ(camera.zoomGoal, 24.0f);
  float peak = camera.zoom;
  for (int frame = 0; frame < 100; ++frame) camera.update(0.1f);
  EXPECT_GT(camera.zoom, peak);
  EXPECT_NEAR(camera.zoom, 24.0f, 1e-3f);
  camera.zoomGoal = 30;
  // The long step covers over 99% of the way to 30 before the goal is cut back to 24, which leaves
  // the zoom near 29.96.
  camera.update(0.5f);
  EXPECT_GT(camera.zoom, 24.0f) << "the zoom itself is never clamped";
}

TEST(Camera, ClampKeepsTheTargetOnTheIslandAndTheGoalInRange) {
  Camera camera;
  camera.tx = -3;
  camera.tz = 50;
  camera.zoomGoal = 1;
  camera.zoom = 1;
  camera.clamp();
  EXPECT_EQ(camera.tx, 2.0f);
  EXPECT_EQ(camera.tz, 46.0f);
  EXPECT_EQ(camera.zoomGoal, 2.0f);
  EXPECT_EQ(camera.zoom, 1.0f);
}

// Where the view's corners meet the floor, worked out from the ground pick
// (y = 0) and the rays' slope: how deep inside the 0..48 square the nearest
// of them lies.
float floorDepthInside(const Camera& camera, float floorY) {
  // The map view is orthographic, so one direction serves all four corner rays. Their floor points
  // span a convex patch, whose corners are its outermost points. A corner past the grid makes the
  // result negative.
  V3 f = camera.forward();
  float deepest = 1e9f;
  for (float px : {0.0f, static_cast<float>(camera.w)})
    for (float py : {0.0f, static_cast<float>(camera.h)}) {
      float x = 0, z = 0;
      EXPECT_TRUE(camera.screenToGround(px, py, &x, &z));
      // Both values are negative, so t is positive: for the default view 1.6 / 0.577 = 2.77, which
      // moves x and z by -1.6 each.
      float t = floorY / f.y;  // on down from the ground to the floor
      x += f.x * t, z += f.z * t;
      deepest = std::min({deepest, x, z, 48 - x, 48 - z});
    }
  return deepest;
}

// The sea floor is drawn only where a ray can reach it past the terrain:
// beyond the grid, or under its edge, the deeper the edge the less so.
TEST(Camera, SeesUnderTheTerrainOnlyPastItsEdge) {
  const float floorY = -1.6f;
  struct Case {
    const char* name;
    float tx, tz, zoom, yaw;
  };
  const Case cases[] = {{"default", 22.5f, 25, 9, 0.785398f},   {"nearest", 24, 24, 2, 0.785398f},
                        {"farthest", 24, 24, 24, 0.785398f},   {"turned by the edge", 6, 40, 9, 2.356194f},
                        {"near the west edge", 4, 24, 2, 0.785398f}, {"near the far edge", 44, 44, 3, 3.926991f}};
  for (const Case& c : cases) {
    Camera camera;
    camera.w = 1280, camera.h = 720;
    camera.tx = c.tx, camera.tz = c.tz, camera.zoom = c.zoom, camera.yaw = c.yaw;
    V3 f = camera.forward();
    // Tiles travelled sideways for each unit a ray drops, about 1.41 at the default pitch. The
    // answer should flip where the edge's height above the floor times this equals the depth, so
    // the two edges below sit 0.1 tile either side of that.
    const float run = std::sqrt(f.x * f.x + f.z * f.z) / -f.y;
    const float depth = floorDepthInside(camera, floorY);
    // An edge low enough that no ray passes under it within that depth, and
    // one high enough that one does.
    const float hidden = floorY + (depth - 0.1f) / run, open = floorY + (depth + 0.1f) / run;
    if (depth > 0.2f) {
      EXPECT_FALSE(render::seesUnder(camera, floorY, std::max(hidden, floorY), 48)) << c.name;
    } else {
      // With the edge level with the floor there is no gap to look under, so only a view reaching
      // past the grid can give true.
      EXPECT_TRUE(render::seesUnder(camera, floorY, floorY, 48)) << c.name << " sees past the grid";
    }
    EXPECT_TRUE(render::seesUnder(camera, floorY, open, 48)) << c.name;
  }
  // The default view reaches past the grid at its left corner; a closer one
  // does not.
  Camera camera;
  camera.w = 1280, camera.h = 720;
  // The top left corner meets the floor at x of about -1.4. At zoom 6 the nearest corner is about
  // 6 tiles inside, far more than the 0.57 a ray can run under this edge.
  EXPECT_TRUE(render::seesUnder(camera, floorY, -1.2f, 48));
  camera.zoom = 6;
  EXPECT_FALSE(render::seesUnder(camera, floorY, -1.2f, 48));
  camera.fp = true;
  EXPECT_TRUE(render::seesUnder(camera, floorY, -1.2f, 48)) << "first person";
}

// The bands hold every pixel with a corner whose ray can reach the floor
// (past the grid, or under its edge), and leave out most of a view that
// looks at the island; first person keeps the whole screen.
TEST(Camera, FloorBandsHoldEveryPixelWhereTheFloorCanShow) {
  const float floorY = -1.6f, edgeTop = -1.2f;
  struct Case {
    const char* name;
    float tx, tz, zoom, yaw;
    float mostShare;  // of the screen the bands may take
  };
  const Case cases[] = {{"default", 22.5f, 25, 9, 0.785398f, 0.45f},
                        {"turned", 24, 24, 9, 2.356194f, 0.45f},
                        {"by the edge", 6, 40, 9, 0.785398f, 0.8f},
                        {"farthest", 24, 24, 24, 0.785398f, 1.0f},
                        {"square on", 24, 24, 8, 0.0f, 0.45f}};
  for (const Case& c : cases) {
    Camera camera;
    camera.w = 320, camera.h = 180;
    camera.tx = c.tx, camera.tz = c.tz, camera.zoom = c.zoom, camera.yaw = c.yaw;
    // The array's length is passed along as the limit, and the returned count says how many
    // entries may be read.
    render::ScreenBand bands[2 * render::kFloorStrips];
    const int n = render::floorBands(camera, floorY, edgeTop, 48, bands, 2 * render::kFloorStrips);
    V3 f = camera.forward();
    // How far in from the grid's edge a ray may pass under it and still meet the floor: 0.4 ×
    // 1.41, about 0.57 tiles, so the floor is taken as hidden between 0.57 and 47.43.
    const float reach = (edgeTop - floorY) * std::sqrt(f.x * f.x + f.z * f.z) / -f.y;
    auto shows = [&](float px, float py) {
      float x = 0, z = 0;
      EXPECT_TRUE(camera.screenToGround(px, py, &x, &z));
      const float t = floorY / f.y;
      x += f.x * t, z += f.z * t;
      return !(x > reach && x < 48 - reach && z > reach && z < 48 - reach);
    };
    auto inBand = [&](int px, int py) {
      // Pixel row 0, at the top, is GL row 179 in this 180-high view.
      const int row = camera.h - 1 - py;  // the GL counts rows from the bottom
      for (int i = 0; i < n; ++i)
        if (px >= bands[i].x && px < bands[i].x + bands[i].w && row >= bands[i].y && row < bands[i].y + bands[i].h)
          return true;
      return false;
    };
    long covered = 0;
    for (int py = 0; py < camera.h; ++py)
      for (int px = 0; px < camera.w; ++px) {
        const bool banded = inBand(px, py);
        // A pixel counts once even where bands overlap, so the share below is of the screen really
        // covered.
        covered += banded;
        if (!banded) {
          const float x = static_cast<float>(px), y = static_cast<float>(py);
          // Testing the four corners covers the whole pixel: the hidden area is a convex square,
          // so a pixel with its corners inside lies inside.
          ASSERT_FALSE(shows(x, y) || shows(x + 1, y) || shows(x, y + 1) || shows(x + 1, y + 1))
              << c.name << ": pixel " << px << "," << py << " left out";
        }
      }
    // Without this bound, bands that simply took the whole screen would pass. The farthest view
    // may take it all, as it reaches well past the island.
    EXPECT_LE(static_cast<float>(covered), c.mostShare * static_cast<float>(camera.w * camera.h)) << c.name;
  }
  Camera camera;
  camera.w = 320, camera.h = 180;
  camera.fp = true;
  render::ScreenBand band;
  // Room for a single band is enough here, since first person needs just one for the whole screen.
  ASSERT_EQ(render::floorBands(camera, floorY, edgeTop, 48, &band, 1), 1);
  EXPECT_EQ(band.w * band.h, 320 * 180) << "first person";
}

}  // namespace
