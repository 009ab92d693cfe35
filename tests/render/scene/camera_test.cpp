// The camera: both projections, the look-at, picking the ground and placing
// world points on screen, quarter turns and easing.
#include "render/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using render::Camera;
using render::V3;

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

TEST(Camera, ScreenCentreMapsBackToTheTargetForAnyViewport) {
  struct Viewport {
    int w, h;
  };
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

TEST(Camera, GroundPickAndScreenPointAreInverseInTheMapView) {
  Camera camera;
  camera.w = 1280;
  camera.h = 720;
  camera.tx = 30;
  camera.tz = 12;
  camera.zoom = 14;
  camera.yaw = 2.3f;
  for (float px = 0; px <= 1280; px += 160) {
    for (float py = 0; py <= 720; py += 120) {
      float x = 0, z = 0, sx = 0, sy = 0;
      ASSERT_TRUE(camera.screenToGround(px, py, &x, &z));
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
  EXPECT_GT(std::hypot(topX - eye.x, topZ - eye.z), std::hypot(bottomX - eye.x, bottomZ - eye.z));
}

TEST(Camera, ProjectionsCarryTheirFixedElements) {
  Camera camera;
  camera.w = 200;
  camera.h = 100;
  render::M4 ortho = camera.proj();
  EXPECT_FLOAT_EQ(ortho.m[0], 1.0f / 18);
  EXPECT_FLOAT_EQ(ortho.m[5], 1.0f / 9);
  EXPECT_FLOAT_EQ(ortho.m[10], -0.01438849f);
  EXPECT_FLOAT_EQ(ortho.m[14], -1.0143884f);
  EXPECT_EQ(ortho.m[15], 1.0f);
  EXPECT_EQ(ortho.m[11], 0.0f);
  camera.fp = true;
  render::M4 perspective = camera.proj();
  float c = 1.0f / std::tan(0.6108653f);
  EXPECT_FLOAT_EQ(perspective.m[0], c / 2);
  EXPECT_FLOAT_EQ(perspective.m[5], c);
  EXPECT_FLOAT_EQ(perspective.m[10], -1.0006669f);
  EXPECT_EQ(perspective.m[11], -1.0f);
  EXPECT_FLOAT_EQ(perspective.m[14], -0.060020007f);
  EXPECT_EQ(perspective.m[15], 0.0f);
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
  EXPECT_FALSE(camera.worldToScreen({10, 0.5f, 8}, &sx, &sy));
  EXPECT_EQ(sx, -1.0f) << "outputs untouched";
  ASSERT_TRUE(camera.worldToScreen({10, 0.5f, 15}, &sx, &sy));
  EXPECT_NEAR(sx, 320, 0.01f);
  EXPECT_LT(sy, 240) << "the eye looks slightly down, so a point at eye height sits above the centre";
  V3 f = camera.forward();
  EXPECT_NEAR(f.y, std::sin(-0.12f), 1e-6f);
  camera.fpPitch = 0;
  float x = -5, z = -5;
  EXPECT_FALSE(camera.screenToGround(320, 240, &x, &z));
  EXPECT_EQ(x, -5.0f);
}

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
  EXPECT_FLOAT_EQ(camera.yawGoal, 0.785398f + 2 * 1.5707964f) << "the goal is never wrapped";
  float before = camera.yaw;
  camera.update(0.1f);
  float k = 1 - std::exp(-1.0f);
  EXPECT_NEAR(camera.yaw, before + (camera.yawGoal - before) * k, 1e-5f);
  for (int frame = 0; frame < 200 && camera.yaw != camera.yawGoal; ++frame) camera.update(1.0f / 60);
  EXPECT_EQ(camera.yaw, camera.yawGoal);
}

TEST(Camera, ZoomEasesTowardTheOldGoalBeforeTheClamp) {
  Camera camera;
  camera.zoomGoal = 30;
  camera.update(0.1f);
  float k = 1 - std::exp(-1.0f);
  EXPECT_NEAR(camera.zoom, 9 + 21 * k, 1e-4f);
  EXPECT_EQ(camera.zoomGoal, 24.0f);
  float peak = camera.zoom;
  for (int frame = 0; frame < 100; ++frame) camera.update(0.1f);
  EXPECT_GT(camera.zoom, peak);
  EXPECT_NEAR(camera.zoom, 24.0f, 1e-3f);
  camera.zoomGoal = 30;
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

}  // namespace
