// The view onto the island. The map view looks down on a ground target from
// 60 tiles away at a fixed pitch through an orthographic projection whose
// half height is the zoom, and turns in eased quarter turns; the first-person
// view looks from an eye along a yaw and pitch through a 70° perspective.
// The application sets the fields and calls rotate, update and clamp.
#pragma once

#include "render/scene/vecmath.h"

namespace render {

// ---- Types ----

struct Camera {
  float tx = 22.5f;            // map view: ground target, kept within 2..46
  float tz = 25;
  float yaw = 0.785398f;       // map view: 0 puts the eye on the +z side, grows toward +x
  float yawGoal = 0.785398f;   // what update eases the yaw toward (never wrapped)
  int quarter = 0;             // quarter turn 0..3
  float zoom = 9;              // map view: half height of the view in tiles
  float zoomGoal = 9;          // kept within 2..24
  float pitch = 0.6155f;       // map view: elevation of the eye, radians
  int w = 1;                   // viewport in pixels
  int h = 1;
  bool fp = false;             // first-person view
  V3 eye;                      // first person: eye position
  float fpYaw = 0;
  float fpPitch = -0.12f;

  // ---- Queries ----
  float aspect() const;        // w / h, a height below 2 counting as 1
  V3 mapEye() const;           // 60 tiles from the target
  V3 forward() const;          // unit viewing direction of the current mode
  M4 view() const;             // right-handed look-at, up (0, 1, 0)
  M4 proj() const;             // first person: perspective 70°, 0.03..90; map: orthographic, 1..140
  M4 vp() const;               // proj × view
  // The ground point (y = 0) under a pixel (from the top-left). Always the
  // map view's orthographic model with the current zoom; in first person with
  // the first-person forward. False for a level view (outputs untouched).
  bool screenToGround(float px, float py, float* x, float* z) const;
  // The pixel of a world point; false at or behind the eye plane. Points
  // outside the viewport are not refused.
  bool worldToScreen(V3 point, float* sx, float* sy) const;

  // ---- Commands ----
  void rotate(int direction);  // a quarter turn: positive one way, zero or negative the other
  void update(float dt);       // eases yaw (snapping within 1e-4) and zoom, then clamps
  void clamp();                // zoom goal to 2..24, target to 2..46
};

// Whether a ray of the view can meet the plane at `floorY` that lies below a
// surface spanning 0..span on x and z without a gap, whose outer edge is
// nowhere higher than `edgeTop`. Always true in first person.
bool seesUnder(const Camera& camera, float floorY, float edgeTop, float span);

// Rectangles of the screen in the GL's pixels (x, y from the bottom left),
// which together hold every pixel where that plane can show: the map view
// leaves out what lies well inside the surface, first person keeps it all.
// At most `most`; returns how many.
struct ScreenBand {
  int x = 0, y = 0, w = 0, h = 0;
};
constexpr int kFloorStrips = 16;  // rows of bands: a map view needs at most twice as many
int floorBands(const Camera& camera, float floorY, float edgeTop, float span, ScreenBand* out, int most);

}  // namespace render
