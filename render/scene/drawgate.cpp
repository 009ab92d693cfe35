// The draw gate: view volumes, sphere and capsule tests, and the decision
// for one run of a mesh under the model matrix in force.
#include "render/scene/drawgate.h"

#include <algorithm>
#include <cmath>

namespace render {

DrawGate& drawGate() {
  static DrawGate gate;
  return gate;
}

Volume volumeOf(const M4& vp) {
  // Row r of the matrix is (m[r], m[4 + r], m[8 + r], m[12 + r]); the clip
  // planes are the fourth row plus and minus each of the first three.
  auto row = [&vp](int r, float* out) {
    for (int c = 0; c < 4; ++c) out[c] = vp.m[c * 4 + r];
  };
  float w[4], axis[4];
  row(3, w);
  Volume volume;
  for (int i = 0; i < 6; ++i) {
    row(i / 2, axis);
    float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    float* plane = volume.planes[i];
    for (int c = 0; c < 4; ++c) plane[c] = w[c] + sign * axis[c];
    float len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (len > 1e-12f)
      for (int c = 0; c < 4; ++c) plane[c] /= len;
  }
  return volume;
}

namespace {

float distance(const float* plane, V3 p) { return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3]; }

// How far the box of half extents `half`, grown by `grow`, reaches across the plane's normal.
float reachOf(const float* plane, V3 half, float grow) {
  return std::fabs(plane[0]) * half.x + std::fabs(plane[1]) * half.y + std::fabs(plane[2]) * half.z + grow;
}

}  // namespace

bool reaches(const Volume& volume, V3 c, V3 half, float grow, V3 to) {
  for (const auto& plane : volume.planes) {
    float reach = reachOf(plane, half, grow);
    if (distance(plane, c) < -reach && distance(plane, to) < -reach) return false;
  }
  return true;
}

float swayReach(float wind) {
  // The lit program moves a vertex by at most 0.05 along x and 0.03 along z
  // per unit of sway × height × max(wind, 0.3) × gust, the gust at most
  // 1 + 0.6 × (wind − 1); a hundredth more for rounding.
  float gust = 1 + 0.6f * std::max(wind - 1, 0.0f);
  return 1.01f * std::sqrt(0.05f * 0.05f + 0.03f * 0.03f) * std::max(wind, 0.3f) * gust;
}

namespace {

// The part's box in the world: its centre moved, its half extents through
// the absolute values of the model matrix (a hair more for rounding).
struct WorldBox {
  V3 c, half;
  float grow;
};

WorldBox worldBox(const DrawGate& gate, const MeshPart& part) {
  const float* m = gate.model.m;
  V3 c = transformPoint(gate.model, part.centre);
  V3 h = part.half;
  V3 half{std::fabs(m[0]) * h.x + std::fabs(m[4]) * h.y + std::fabs(m[8]) * h.z,
          std::fabs(m[1]) * h.x + std::fabs(m[5]) * h.y + std::fabs(m[9]) * h.z,
          std::fabs(m[2]) * h.x + std::fabs(m[6]) * h.y + std::fabs(m[10]) * h.z};
  return {c, half * 1.0001f, part.swayTop * gate.sway + gate.margin + 1e-4f};
}

// Whether the box lies wholly inside the volume the pass draws through.
bool inside(const DrawGate& gate, const WorldBox& box) {
  for (const auto& plane : (gate.shadow ? gate.light : gate.view).planes)
    if (distance(plane, box.c) < reachOf(plane, box.half, box.grow) + 1e-3f) return false;
  return true;
}

bool letThroughBox(const DrawGate& gate, const WorldBox& box) {
  const auto [c, half, grow] = box;
  if (!gate.shadow) return reaches(gate.view, c, half, grow, c);
  if (!reaches(gate.light, c, half, grow, c)) return false;
  // The shadow falls along the light from the caster down to the lowest lit
  // ground; only a caster whose sweep meets the camera's view can darken a
  // pixel on screen. A sun at the horizon sweeps as far as the light's box.
  float drop = c.y + half.y + grow - gate.floorY;
  float along = gate.fall.y < -0.02f ? drop / -gate.fall.y : 200.0f;
  return reaches(gate.view, c, half, grow, c + gate.fall * std::max(along, 0.0f));
}

}  // namespace

bool letThrough(const DrawGate& gate, const MeshPart& part) {
  return !gate.cull || letThroughBox(gate, worldBox(gate, part));
}

bool letThrough(const DrawGate& gate, const MeshPart& part, bool* wholeInside) {
  const WorldBox box = worldBox(gate, part);
  const bool through = !gate.cull || letThroughBox(gate, box);
  *wholeInside = through && inside(gate, box);
  return through;
}

bool wholeInside(const DrawGate& gate, const MeshPart& part) { return inside(gate, worldBox(gate, part)); }

}  // namespace render
