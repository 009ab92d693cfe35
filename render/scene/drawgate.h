// What a frame's passes hand to the GL, and what they may leave out. Every
// mesh draw passes the gate of the GL thread: it counts the draw and, while
// a pass has set a view, leaves out a mesh (or a run of a big one) that
// cannot put a pixel into that view. The lit pass keeps what reaches the
// camera's view; the shadow pass what lies in the light's box and whose
// shadow, cast along the sun, can reach the camera's view. Nothing that can
// change a pixel is left out, so the picture stays the same.
#pragma once

#include <cstdint>

#include "render/scene/mesh.h"
#include "render/scene/vecmath.h"

namespace render {

// ---- Types ----

struct PassCount {
  int32_t draws = 0;     // GL draw calls
  int64_t vertices = 0;  // vertices drawn (indices of indexed meshes)
  int64_t shaded = 0;    // distinct vertices among them
  int32_t left = 0;      // mesh draws left out whole
};

struct FrameCount {
  PassCount shadow, lit;  // the lit pass with the water after it
};

// A view volume as inward planes: a point p is inside when
// n·p + d >= 0 for every plane (x, y, z) = n, w = d, n of unit length.
struct Volume {
  float planes[6][4] = {};
};

struct DrawGate {
  PassCount* count = nullptr;  // where draws are counted; null: not counted
  bool cull = false;           // leave out what the view cannot show
  Volume view;                 // what the camera sees
  bool shadow = false;         // shadow pass: also `light`, and the sweep along the sun
  Volume light;                // the light's box
  V3 fall;                     // unit direction light travels (minus the sun)
  float floorY = -1.7f;        // nothing lit lies lower: a shadow's sweep ends here
  float margin = 0;            // added to every radius (shadow filter, wave height)
  float sway = 0;              // world reach of wind sway per unit of a part's `swayTop`
  M4 model;                    // the model matrix in force (Scene::setModel keeps it)
  // Back faces of closed pieces are left undrawn while `backs` is set: the
  // pass's rays are parallel, travelling along `rays` (unit), and no solid
  // reaches its near plane. Pieces open below are culled where `rays` meet
  // their bottom from above.
  bool backs = false;
  V3 rays;
};

// ---- Queries ----

DrawGate& drawGate();  // the one of the GL thread
// The inward planes of clip space −w..w of a view-projection matrix.
Volume volumeOf(const M4& viewProjection);
// Whether the box of centre c and half extents `half`, grown by `grow` and
// swept from c to `to`, reaches the volume (conservative: true when unsure).
bool reaches(const Volume& volume, V3 c, V3 half, float grow, V3 to);
// Whether the gate in its present state lets the part through; the second
// form also tells `wholeInside` from the same box.
bool letThrough(const DrawGate& gate, const MeshPart& part);
bool letThrough(const DrawGate& gate, const MeshPart& part, bool* wholeInside);
// Whether the part lies wholly inside the clip volume the pass draws it
// through (the light's box in the shadow pass, else the camera's view), sway
// included (conservative: false when unsure). A software rasteriser takes
// a slow path for a whole call once any of its vertices needs clipping.
bool wholeInside(const DrawGate& gate, const MeshPart& part);
// How far wind sway can move a vertex per unit of sway × height at wind `wind`.
float swayReach(float wind);

}  // namespace render
