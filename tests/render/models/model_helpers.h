// Small readers of built meshes for the model tests: vertex colours, the
// boxes of a mesh made of boxes only, bounds, and what a ray meets first.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/scene/mesh.h"

namespace testmodels {

inline uint32_t colourOf(const render::Vertex& vertex) {
  return (uint32_t{vertex.col[0]} << 16) | (uint32_t{vertex.col[1]} << 8) | vertex.col[2];
}

inline int countColour(const render::MeshBuilder& builder, uint32_t colour) {
  int n = 0;
  for (const render::Vertex& v : builder.verts) n += colourOf(v) == colour;
  return n;
}

struct Bounds {
  render::V3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void add(render::V3 p) {
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
  }
};

inline Bounds boundsOf(const std::vector<render::Vertex>& verts, size_t from = 0, size_t to = SIZE_MAX) {
  Bounds b;
  for (size_t i = from; i < verts.size() && i < to; ++i) b.add(verts[i].pos);
  return b;
}

// A box without its bottom face is 30 vertices, its top face first; this
// splits a mesh of such boxes (and only those) into their bounds and colours.
struct BoxSeen {
  Bounds bounds;
  uint32_t side = 0;  // the colour of the sides, the box's own colour
};

inline std::vector<BoxSeen> boxesOf(const render::MeshBuilder& builder, size_t from = 0) {
  std::vector<BoxSeen> boxes;
  for (size_t i = from; i + 30 <= builder.verts.size(); i += 30)
    boxes.push_back({boundsOf(builder.verts, i, i + 30), colourOf(builder.verts[i + 6])});
  return boxes;
}

// The face a ray from `origin` along `dir` meets first, seen from either
// side as the renderer draws them: what a viewer there sees of the model.
struct Hit {
  float distance = -1;  // along `dir` in its own units; -1 when nothing is met
  uint32_t colour = 0;  // the face's colour
};

inline Hit firstHit(const std::vector<render::Vertex>& verts, render::V3 origin, render::V3 dir) {
  Hit best;
  for (size_t i = 0; i + 3 <= verts.size(); i += 3) {
    render::V3 a = verts[i].pos, e1 = verts[i + 1].pos - a, e2 = verts[i + 2].pos - a;
    render::V3 p = render::cross(dir, e2);
    float det = render::dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;
    render::V3 s = origin - a;
    float u = render::dot(s, p) / det;
    if (u < 0 || u > 1) continue;
    render::V3 q = render::cross(s, e1);
    float v = render::dot(dir, q) / det;
    if (v < 0 || u + v > 1) continue;
    float t = render::dot(e2, q) / det;
    if (t > 1e-6f && (best.distance < 0 || t < best.distance)) best = {t, colourOf(verts[i])};
  }
  return best;
}

// The face seen looking straight down on (x, z) from high above.
inline Hit topHit(const std::vector<render::Vertex>& verts, float x, float z) {
  return firstHit(verts, {x, 100, z}, {0, -1, 0});
}

}  // namespace testmodels
