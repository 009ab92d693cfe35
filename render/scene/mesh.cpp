// Mesh builder primitives and the uploaded mesh.
//
//   Transform stack .... push, pop
//   Flat pieces ........ tri, triN, quad, box, roofedBox, gable, pyramid
//   Round pieces ....... cone, cylinder, logX, archX
//   Ball ............... the subdivided icosahedron, cached per level
//   Mesh ............... upload, draw, release
#include "render/scene/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "render/scene/drawgate.h"
#include "render/scene/gl.h"

namespace render {

namespace {

void append(std::vector<Vertex>& out, V3 pos, V3 nor, uint32_t colour, uint8_t sway) {
  Vertex vertex;
  vertex.pos = pos;
  vertex.nor = nor;
  vertex.col[0] = static_cast<uint8_t>(colour >> 16);
  vertex.col[1] = static_cast<uint8_t>(colour >> 8);
  vertex.col[2] = static_cast<uint8_t>(colour);
  vertex.col[3] = sway;
  out.push_back(vertex);
}

V3 ring(float x, float y, float z, float radius, float angle) {
  return {x + radius * std::cos(angle), y, z + radius * std::sin(angle)};
}

// How a transform places faces: whether it keeps windings (no mirror, no
// flattening) and where the outside of its model's bottom plane faces.
struct Placing {
  bool keepsWinding = false;
  V3 bottom;  // unit
};

Placing placing(const M4& m) {
  const V3 x{m.m[0], m.m[1], m.m[2]}, y{m.m[4], m.m[5], m.m[6]}, z{m.m[8], m.m[9], m.m[10]};
  return {dot(x, cross(y, z)) > 0, normalize(cross(x, z))};
}

// What the transform leaves of a piece's face kind: a mirror turns the
// winding inside out; a piece open below stays so only while its bottom
// still faces straight down.
Face placed(const M4& m, Face face) {
  if (face == Face::Open) return face;
  const Placing p = placing(m);
  if (!p.keepsWinding) return Face::Open;
  if (face == Face::OpenBelow && p.bottom.y > -0.9999f) return Face::Open;
  return face;
}

// The face kind of the triangles a primitive emits; within another
// primitive (a cylinder's cone) the outer one's kind holds.
struct Piece {
  MeshBuilder& builder;
  bool outer;
  Piece(MeshBuilder& b, Face face) : builder(b), outer(!b.inPiece) {
    if (!outer) return;
    builder.inPiece = true;
    builder.closing = placed(builder.current(), face);
  }
  ~Piece() {
    if (!outer) return;
    builder.inPiece = false;
    builder.closing = Face::Open;
  }
};

}  // namespace

float segmentAngle(int i, int n) { return (static_cast<float>(i) * 6.2831855f) / static_cast<float>(n); }

// ---- Transform stack ----

void MeshBuilder::push(const M4& matrix) { stack.push_back(current() * matrix); }

void MeshBuilder::pop() {
  if (!stack.empty()) stack.pop_back();
}

// ---- Flat pieces ----

void MeshBuilder::tri(V3 a, V3 b, V3 c, uint32_t colour) {
  const M4& m = current();
  V3 ta = transformPoint(m, a), tb = transformPoint(m, b), tc = transformPoint(m, c);
  V3 normal = normalize(cross(tb - ta, tc - ta));
  append(verts, ta, normal, colour, sway);
  append(verts, tb, normal, colour, sway);
  append(verts, tc, normal, colour, sway);
  faces.push_back(closing);
}

void MeshBuilder::triN(V3 a, V3 na, V3 b, V3 nb, V3 c, V3 nc, uint32_t colour) {
  const M4& m = current();
  // The normal follows rotations and scalings of the transform: move the
  // point a hundredth along it and see where that lands.
  auto corner = [&](V3 p, V3 n) {
    V3 moved = transformPoint(m, p + 0.01f * n);
    V3 at = transformPoint(m, p);
    append(verts, at, normalize(moved - at), colour, sway);
  };
  corner(a, na);
  corner(b, nb);
  corner(c, nc);
  faces.push_back(closing);
}

void MeshBuilder::quad(V3 a, V3 b, V3 c, V3 d, uint32_t colour) {
  tri(a, b, c, colour);
  tri(a, c, d, colour);
}

namespace {

bool g_hiddenTops = false;

// The four sides of a box, front, back, right, left.
void boxSides(MeshBuilder& b, V3 min, V3 max, uint32_t colour) {
  float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
  b.quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, colour);
  b.quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, colour);
  b.quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, colour);
  b.quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, colour);
}

}  // namespace

void setHiddenTops(bool drawn) { g_hiddenTops = drawn; }
bool hiddenTopsDrawn() { return g_hiddenTops; }

void MeshBuilder::box(V3 min, V3 max, uint32_t colour, bool bottom) {
  const bool solid = max.x > min.x && max.y > min.y && max.z > min.z;
  const M4& m = current();
  const bool moved = m.m[0] == 1 && m.m[5] == 1 && m.m[10] == 1 && m.m[15] == 1 && m.m[1] == 0 && m.m[2] == 0 &&
                     m.m[3] == 0 && m.m[4] == 0 && m.m[6] == 0 && m.m[7] == 0 && m.m[8] == 0 && m.m[9] == 0 &&
                     m.m[11] == 0 && m.m[13] == 0;
  if (solid && moved && min.y == 0 && max.y <= 0.05f &&
      (max.x - min.x) * (max.z - min.z) > (lot.x1 - lot.x0) * (lot.z1 - lot.z0))
    lot = {min.x + m.m[12], min.z + m.m[14], max.x + m.m[12], max.z + m.m[14]};
  Piece piece(*this, !solid ? Face::Open : bottom ? Face::Closed : Face::OpenBelow);
  float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
  quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, shade(colour, 1.06f));
  boxSides(*this, min, max, colour);
  if (bottom) quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, shade(colour, 0.8f));
}

void MeshBuilder::roofedBox(V3 min, V3 max, uint32_t colour) {
  if (g_hiddenTops) {
    box(min, max, colour, false);
    return;
  }
  const bool solid = max.x > min.x && max.y > min.y && max.z > min.z;
  float x0 = min.x, y1 = max.y, z0 = min.z, x1 = max.x, z1 = max.z;
  {
    // `box`'s top turned over: the same corners and diagonal, facing down.
    Piece piece(*this, solid ? Face::Closed : Face::Open);
    quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, shade(colour, 1.06f));
  }
  Piece piece(*this, solid ? Face::OpenBelow : Face::Open);
  boxSides(*this, min, max, colour);
}

void MeshBuilder::gable(V3 min, V3 max, uint32_t roof, uint32_t gableColour, bool ridgeAlongX, float overhang) {
  float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
  float X0 = x0 - overhang, X1 = x1 + overhang, Z0 = z0 - overhang, Z1 = z1 + overhang;
  uint32_t farSlope = shade(roof, 0.92f);
  uint32_t under = shade(roof, 0.6f);
  if (ridgeAlongX) {
    float rz = (z0 + z1) / 2;
    quad({X0, y0, Z1}, {X1, y0, Z1}, {X1, y1, rz}, {X0, y1, rz}, roof);
    quad({X1, y0, Z0}, {X0, y0, Z0}, {X0, y1, rz}, {X1, y1, rz}, farSlope);
    tri({x0, y0, z1}, {x0, y1, rz}, {x0, y0, z0}, gableColour);
    tri({x1, y0, z0}, {x1, y1, rz}, {x1, y0, z1}, gableColour);
  } else {
    float rx = (x0 + x1) / 2;
    quad({X1, y0, Z1}, {X1, y0, Z0}, {rx, y1, Z0}, {rx, y1, Z1}, roof);
    quad({X0, y0, Z0}, {X0, y0, Z1}, {rx, y1, Z1}, {rx, y1, Z0}, farSlope);
    tri({x0, y0, z0}, {rx, y1, z0}, {x1, y0, z0}, gableColour);
    tri({x1, y0, z1}, {rx, y1, z1}, {x0, y0, z1}, gableColour);
  }
  quad({X0, y0, Z0}, {X1, y0, Z0}, {X1, y0, Z1}, {X0, y0, Z1}, under);
}

void MeshBuilder::pyramid(V3 min, V3 max, uint32_t colour) {
  Piece piece(*this, max.x > min.x && max.y > min.y && max.z > min.z ? Face::Closed : Face::Open);
  V3 a{min.x, min.y, min.z}, b{max.x, min.y, min.z}, c{max.x, min.y, max.z}, d{min.x, min.y, max.z};
  V3 apex{(min.x + max.x) / 2, max.y, (min.z + max.z) / 2};
  tri(d, c, apex, colour);
  tri(c, b, apex, shade(colour, 0.95f));
  tri(b, a, apex, shade(colour, 0.9f));
  tri(a, d, apex, shade(colour, 0.95f));
  quad(a, b, c, d, shade(colour, 0.6f));
}

// ---- Round pieces ----

void MeshBuilder::cone(float x, float z, float y0, float y1, float bottomRadius, float topRadius, int segments,
                       uint32_t colour) {
  if (segments <= 0) return;
  float slope = (bottomRadius - topRadius) / std::max(y1 - y0, 1e-4f);
  bool pointed = topRadius <= 1e-4f;
  // Only a pointed cone standing up is a solid without its bottom.
  Piece piece(*this, pointed && y1 > y0 && bottomRadius > 0 ? Face::OpenBelow : Face::Open);
  for (int i = 0; i < segments; ++i) {
    float a0 = segmentAngle(i, segments), a1 = segmentAngle(i + 1, segments);
    V3 b0 = ring(x, y0, z, bottomRadius, a0), b1 = ring(x, y0, z, bottomRadius, a1);
    V3 t0 = ring(x, y1, z, topRadius, a0), t1 = ring(x, y1, z, topRadius, a1);
    if (!smooth) {
      tri(b1, b0, t0, colour);
      if (!pointed) tri(b1, t0, t1, colour);
      continue;
    }
    V3 n0 = normalize({std::cos(a0), slope, std::sin(a0)});
    V3 n1 = normalize({std::cos(a1), slope, std::sin(a1)});
    if (pointed) {
      triN(b1, n1, b0, n0, t0, normalize(n0 + n1), colour);
    } else {
      triN(b1, n1, b0, n0, t0, n0, colour);
      triN(b1, n1, t0, n0, t1, n1, colour);
    }
  }
}

void MeshBuilder::cylinder(float x, float z, float y0, float y1, float radius, int segments, uint32_t colour,
                           bool cap) {
  if (segments <= 0) return;
  Piece piece(*this, cap && y1 > y0 && radius > 0 ? Face::OpenBelow : Face::Open);
  cone(x, z, y0, y1, radius, radius, segments, colour);
  if (!cap) return;
  uint32_t top = shade(colour, 1.06f);
  for (int i = 0; i < segments; ++i)
    tri({x, y1, z}, ring(x, y1, z, radius, segmentAngle(i + 1, segments)),
        ring(x, y1, z, radius, segmentAngle(i, segments)), top);
}

namespace {

// A ring point of a horizontal cylinder along x.
V3 around(float x, float y, float z, float radius, float angle) {
  return {x, y + radius * std::cos(angle), z + radius * std::sin(angle)};
}

}  // namespace

void MeshBuilder::logX(float x0, float x1, float y, float z, float radius, int segments, uint32_t colour) {
  if (segments <= 0) return;
  Piece piece(*this, x1 > x0 && radius > 0 ? Face::Closed : Face::Open);
  uint32_t end = shade(colour, 1.25f);
  for (int i = 0; i < segments; ++i) {
    float a0 = segmentAngle(i, segments), a1 = segmentAngle(i + 1, segments);
    tri(around(x0, y, z, radius, a0), around(x0, y, z, radius, a1), around(x1, y, z, radius, a1), colour);
    tri(around(x0, y, z, radius, a0), around(x1, y, z, radius, a1), around(x1, y, z, radius, a0), colour);
    tri({x0, y, z}, around(x0, y, z, radius, a1), around(x0, y, z, radius, a0), end);
    tri({x1, y, z}, around(x1, y, z, radius, a0), around(x1, y, z, radius, a1), end);
  }
}

void MeshBuilder::archX(float x0, float x1, float y, float z, float radius, int segments, uint32_t colour) {
  if (segments <= 0) return;
  Piece piece(*this, x1 > x0 && radius > 0 ? Face::Closed : Face::Open);
  uint32_t end = shade(colour, 1.1f);
  auto angle = [segments](int i) {
    return (static_cast<float>(i) / static_cast<float>(segments) - 0.5f) * 3.1415927f;
  };
  for (int i = 0; i < segments; ++i) {
    float a0 = angle(i), a1 = angle(i + 1);
    tri(around(x0, y, z, radius, a0), around(x0, y, z, radius, a1), around(x1, y, z, radius, a1), colour);
    tri(around(x0, y, z, radius, a0), around(x1, y, z, radius, a1), around(x1, y, z, radius, a0), colour);
    tri({x0, y, z}, around(x0, y, z, radius, a1), around(x0, y, z, radius, a0), end);
    tri({x1, y, z}, around(x1, y, z, radius, a0), around(x1, y, z, radius, a1), end);
  }
  quad({x0, y, z - radius}, {x1, y, z - radius}, {x1, y, z + radius}, {x0, y, z + radius}, shade(colour, 0.7f));
}

// ---- Ball ----

namespace {

constexpr float kA = 0.525731f, kB = 0.850651f;
constexpr V3 kIcoVerts[12] = {{-kA, kB, 0}, {kA, kB, 0},  {-kA, -kB, 0}, {kA, -kB, 0}, {0, -kA, kB}, {0, kA, kB},
                              {0, -kA, -kB}, {0, kA, -kB}, {kB, 0, -kA},  {kB, 0, kA},  {-kB, 0, -kA}, {-kB, 0, kA}};
constexpr int kIcoFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                  {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                  {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                  {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};

// The unit sphere after `levels` subdivisions: three corners per face, in
// final face order. Each face makes its own midpoints (none are shared).
std::vector<V3> subdivide(int levels) {
  std::vector<V3> points(std::begin(kIcoVerts), std::end(kIcoVerts));
  std::vector<std::array<int, 3>> faces;
  for (const auto& face : kIcoFaces) faces.push_back({face[0], face[1], face[2]});
  std::vector<std::array<int, 3>> next;
  for (int level = 0; level < levels; ++level) {
    next.clear();
    next.reserve(faces.size() * 4);
    for (const auto& face : faces) {
      int p = face[0], q = face[1], r = face[2];
      int pq = static_cast<int>(points.size());
      points.push_back(normalize((points[p] + points[q]) * 0.5f));
      points.push_back(normalize((points[q] + points[r]) * 0.5f));
      points.push_back(normalize((points[r] + points[p]) * 0.5f));
      int qr = pq + 1, rp = pq + 2;
      next.push_back({p, pq, rp});
      next.push_back({q, qr, pq});
      next.push_back({r, rp, qr});
      next.push_back({pq, qr, rp});
    }
    faces.swap(next);
  }
  std::vector<V3> corners;
  corners.reserve(faces.size() * 3);
  for (const auto& face : faces)
    for (int corner : face) corners.push_back(points[corner]);
  return corners;
}

// Models ask for the same few levels over and over; those are made once.
constexpr int kCachedLevels = 5;

const std::vector<V3>& unitSphere(int levels, std::vector<V3>& scratch) {
  static const std::array<std::vector<V3>, kCachedLevels + 1> cache = [] {
    std::array<std::vector<V3>, kCachedLevels + 1> built;
    for (int level = 0; level <= kCachedLevels; ++level) built[level] = subdivide(level);
    return built;
  }();
  if (levels <= kCachedLevels) return cache[std::max(levels, 0)];
  scratch = subdivide(levels);
  return scratch;
}

}  // namespace

void MeshBuilder::ball(V3 centre, float radiusX, float radiusY, float radiusZ, uint32_t colour, int subdivisions) {
  Piece piece(*this, radiusX > 0 && radiusY > 0 && radiusZ > 0 ? Face::Closed : Face::Open);
  int levels = smooth ? std::min(std::max(subdivisions, detail), finest) : subdivisions;
  std::vector<V3> scratch;
  const std::vector<V3>& corners = unitSphere(levels, scratch);
  size_t faceCount = corners.size() / 3;
  auto place = [&](V3 v) { return V3{centre.x + v.x * radiusX, centre.y + v.y * radiusY, centre.z + v.z * radiusZ}; };
  float nx = std::max(radiusX, 1e-4f), ny = std::max(radiusY, 1e-4f), nz = std::max(radiusZ, 1e-4f);
  auto normal = [&](V3 v) { return normalize({v.x / nx, v.y / ny, v.z / nz}); };
  for (size_t k = 0; k < faceCount; ++k) {
    V3 a = corners[k * 3], b = corners[k * 3 + 1], c = corners[k * 3 + 2];
    if (smooth) {
      triN(place(a), normal(a), place(b), normal(b), place(c), normal(c), colour);
    } else {
      float factor = static_cast<float>((7 * k) % 5) * 0.08f * 0.25f + 0.94f;
      tri(place(a), place(b), place(c), shade(colour, factor));
    }
  }
}

// ---- Mesh ----

namespace {

bool g_indexing = true;
bool g_backs = true;

// A run of this many triangles of a big mesh gets bounds of its own: short
// runs stay compact however the mesh was laid out (a row of the water grid
// is 128 tiles long), so the view test can leave out most of them.
constexpr int32_t kPartTriangles = 32;

// Bounds of the triangles `first` .. `first + count` of the drawn list.
MeshPart partOf(const std::vector<Vertex>& vertices, int32_t first, int32_t count) {
  V3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  MeshPart part;
  part.first = first, part.count = count;
  for (int32_t i = first; i < first + count; ++i) {
    const Vertex& v = vertices[static_cast<size_t>(i)];
    lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y), std::min(lo.z, v.pos.z)};
    hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y), std::max(hi.z, v.pos.z)};
    part.swayTop = std::max(part.swayTop, static_cast<float>(v.col[3]) / 255.0f * std::max(v.pos.y, 0.0f));
  }
  if (count == 0) return part;
  part.centre = (lo + hi) * 0.5f;
  part.half = (hi - lo) * 0.5f;
  return part;
}

}  // namespace

void setIndexing(bool on) { g_indexing = on; }
void setBackCulling(bool on) { g_backs = on; }

namespace {

// Vertices are told apart by their bytes: a repeated corner is the same
// position, normal, colour and sway, so it shades to the same value. The
// hash: the 28 bytes as seven words, mixed to 64 bits.
uint64_t vertexHash(const Vertex& v) {
  uint32_t words[7];
  std::memcpy(words, &v, sizeof words);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint32_t w : words) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace

// One open-addressed table of indices into `distinct`, sized to twice the
// list: no allocation per vertex, and the same answer as a map from vertex
// bytes to first use (the order of first use decides every index).
void shareVertices(const std::vector<Vertex>& list, std::vector<Vertex>* distinct, std::vector<uint32_t>* order) {
  distinct->clear();
  order->clear();
  order->reserve(list.size());
  size_t capacity = 16;
  while (capacity < list.size() * 2) capacity *= 2;
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  std::vector<uint32_t> slots(capacity, kEmpty);
  const size_t mask = capacity - 1;
  for (const Vertex& v : list) {
    size_t at = static_cast<size_t>(vertexHash(v)) & mask;
    while (slots[at] != kEmpty && std::memcmp(&(*distinct)[slots[at]], &v, sizeof(Vertex)) != 0) at = (at + 1) & mask;
    if (slots[at] == kEmpty) {
      slots[at] = static_cast<uint32_t>(distinct->size());
      distinct->push_back(v);
    }
    order->push_back(slots[at]);
  }
}

void Mesh::upload(const MeshBuilder& builder) {
  const size_t triangles = builder.faces.size();
  if (triangles * 3 != builder.verts.size()) {  // written to by hand: every triangle open
    upload(builder.verts);
    return;
  }
  // The quick way draws the closed pieces first, then those open below, then
  // the open ones, each in the order they were made: a pass culls a mesh in
  // at most three calls. (Only triangles of equal depth could tell the order
  // apart.) Plain lists keep the order they were made in.
  constexpr Face kOrder[] = {Face::Closed, Face::OpenBelow, Face::Open};
  std::vector<FaceRun> runs;
  if (g_indexing && g_backs) {
    std::vector<Vertex> sorted;
    sorted.reserve(builder.verts.size());
    for (Face face : kOrder) {
      const int32_t first = static_cast<int32_t>(sorted.size());
      for (size_t t = 0; t < triangles; ++t)
        if (builder.faces[t] == face) sorted.insert(sorted.end(), builder.verts.begin() + static_cast<long>(t * 3),
                                                    builder.verts.begin() + static_cast<long>(t * 3 + 3));
      const int32_t count = static_cast<int32_t>(sorted.size()) - first;
      if (count > 0) runs.push_back({first, count, face});
    }
    upload(sorted);
  } else {
    for (size_t t = 0; t < triangles; ++t) {
      if (!runs.empty() && runs.back().face == builder.faces[t]) runs.back().count += 3;
      else runs.push_back({static_cast<int32_t>(t * 3), 3, builder.faces[t]});
    }
    upload(builder.verts);
  }
  if (runs.size() == 1 && runs[0].face == Face::Open) runs.clear();
  faces = std::move(runs);
}

void Mesh::upload(const std::vector<Vertex>& vertices) { upload(vertices, {}); }

void Mesh::upload(const std::vector<Vertex>& vertices, const std::vector<int32_t>& breaks) {
  constexpr GLsizei stride = sizeof(Vertex);
  if (vao == 0) {
    ztogl::glGenVertexArrays(1, &vao);
    ztogl::glGenBuffers(1, &vbo);
    ztogl::glBindVertexArray(vao);
    ztogl::glBindBuffer(GL_ARRAY_BUFFER, vbo);
    ztogl::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    ztogl::glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, nor)));
    ztogl::glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                 reinterpret_cast<const void*>(offsetof(Vertex, col)));
    ztogl::glEnableVertexAttribArray(0);
    ztogl::glEnableVertexAttribArray(1);
    ztogl::glEnableVertexAttribArray(2);
  }
  ztogl::glBindVertexArray(vao);
  ztogl::glBindBuffer(GL_ARRAY_BUFFER, vbo);
  int32_t n = static_cast<int32_t>(vertices.size());

  // Each distinct vertex once, in the order of first use, and the list as
  // indices into them; kept only where it spares a quarter of the vertices.
  std::vector<Vertex> distinct;
  std::vector<uint32_t> order;
  if (n >= 6 && g_indexing) shareVertices(vertices, &distinct, &order);
  bool indexed = !order.empty() && distinct.size() * 4 <= static_cast<size_t>(n) * 3;
  const std::vector<Vertex>& stored = indexed ? distinct : vertices;
  int32_t kept = static_cast<int32_t>(stored.size());
  GLsizeiptr bytes = static_cast<GLsizeiptr>(stored.size() * sizeof(Vertex));
  if (cap < kept) {
    ztogl::glBufferData(GL_ARRAY_BUFFER, bytes, stored.data(), GL_STATIC_DRAW);
    cap = kept;
  } else if (kept > 0) {
    ztogl::glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, stored.data());
  }
  if (indexed) {
    if (ibo == 0) ztogl::glGenBuffers(1, &ibo);
    ztogl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);  // recorded in the vertex array
    bool wider = distinct.size() > 65535;
    std::vector<uint16_t> narrow;
    if (!wider) narrow.assign(order.begin(), order.end());
    const void* data = wider ? static_cast<const void*>(order.data()) : static_cast<const void*>(narrow.data());
    GLsizeiptr indexBytes = static_cast<GLsizeiptr>(order.size() * (wider ? 4 : 2));
    // The index buffer is remade when it is too small or of the other width.
    if (icap < n || wider != wide) {
      ztogl::glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, data, GL_STATIC_DRAW);
      icap = n;
      wide = wider;
    } else {
      ztogl::glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, data);
    }
  } else if (ibo != 0) {
    ztogl::glDeleteBuffers(1, &ibo);
    ibo = 0, icap = 0;
  }
  count = n;
  faces.clear();

  // Bounds of the whole and, for a big mesh, of each run in drawing order.
  whole = partOf(vertices, 0, n);
  whole.shaded = kept;
  parts.clear();
  if (n > 4096) {
    std::vector<uint8_t> used(indexed ? distinct.size() : 0, 0);
    size_t next = 0;  // the first break after `first`
    for (int32_t first = 0; first < n;) {
      while (next < breaks.size() && breaks[next] <= first) ++next;
      const int32_t end = std::min({first + kPartTriangles * 3, n, next < breaks.size() ? breaks[next] : n});
      MeshPart part = partOf(vertices, first, end - first);
      first = end;
      part.shaded = part.count;
      if (indexed) {
        part.shaded = 0;
        std::fill(used.begin(), used.end(), 0);
        for (int32_t i = part.first; i < part.first + part.count; ++i)
          part.shaded += used[order[static_cast<size_t>(i)]]++ == 0;
      }
      parts.push_back(part);
    }
  }
  ztogl::glBindVertexArray(0);
}

namespace {

void drawCall(const Mesh& mesh, int32_t first, int32_t count, int32_t shaded, PassCount* tally) {
  if (mesh.ibo != 0) {
    size_t size = mesh.wide ? 4 : 2;
    ztogl::glDrawElements(GL_TRIANGLES, count, mesh.wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                          reinterpret_cast<const void*>(static_cast<size_t>(first) * size));
  } else {
    ztogl::glDrawArrays(GL_TRIANGLES, first, count);
  }
  if (tally) ++tally->draws, tally->vertices += count, tally->shaded += shaded;
}

// Which face kinds of the mesh may go without their backs in this draw.
struct Backs {
  bool closed = false, openBelow = false;
  bool any() const { return closed || openBelow; }
  bool of(Face face) const { return face == Face::Closed ? closed : face == Face::OpenBelow && openBelow; }
};

Backs backsFor(const DrawGate& gate, const Mesh& mesh) {
  Backs backs;
  if (mesh.faces.empty() || !gate.backs || !g_backs) return backs;
  const Placing p = placing(gate.model);
  if (!p.keepsWinding) return backs;  // mirrored: the winding is turned
  backs.closed = true;
  // The model's bottom plane: its outside must face along every ray of the
  // pass (the rays never come up through an opening there).
  backs.openBelow = dot(p.bottom, gate.rays) > 0.05f;
  return backs;
}

// The range, split where the face kinds it may cull change, with culling on
// for the splits that may go without backs.
void drawRange(const Mesh& mesh, int32_t first, int32_t count, int32_t shaded, PassCount* tally, Backs backs,
               bool* culling) {
  if (!backs.any()) {
    drawCall(mesh, first, count, shaded, tally);
    return;
  }
  // The runs cover the drawn list end to end, in order.
  const int32_t end = first + count;
  auto run = std::upper_bound(mesh.faces.begin(), mesh.faces.end(), first,
                              [](int32_t at, const FaceRun& r) { return at < r.first; });
  if (run != mesh.faces.begin()) --run;
  for (int32_t from = first; from < end && run != mesh.faces.end();) {
    const bool cull = backs.of(run->face);
    int32_t to = std::min(run->first + run->count, end);
    for (++run; to < end && run != mesh.faces.end() && backs.of(run->face) == cull; ++run)
      to = std::min(run->first + run->count, end);
    if (cull != *culling) {
      if (cull) ztogl::glEnable(GL_CULL_FACE);
      else ztogl::glDisable(GL_CULL_FACE);
      *culling = cull;
    }
    drawCall(mesh, from, to - from, shaded, tally);
    shaded = 0;  // the range's vertices are counted once
    from = to;
  }
}

}  // namespace

void Mesh::draw() const {
  if (count == 0) return;
  const DrawGate& gate = drawGate();
  if (!letThrough(gate, whole)) {
    if (gate.count) ++gate.count->left;
    return;
  }
  ztogl::glBindVertexArray(vao);
  const Backs backs = backsFor(gate, *this);
  bool culling = false;
  struct Off {
    bool& on;
    ~Off() {
      if (on) ztogl::glDisable(GL_CULL_FACE);
    }
  } off{culling};
  if (!gate.cull || parts.empty()) {
    drawRange(*this, 0, count, whole.shaded, gate.count, backs, &culling);
    return;
  }
  // The runs the view reaches, neighbours joined into one call, in order;
  // those wholly inside the clip volume apart from those that cross it, so
  // that only the latter take the rasteriser's clipping path.
  int32_t first = 0, length = 0, shaded = 0;
  bool inside = false;
  for (const MeshPart& part : parts) {
    bool within = false;
    if (!letThrough(gate, part, &within)) continue;
    if (length > 0 && first + length == part.first && within == inside) {
      length += part.count, shaded += part.shaded;
      continue;
    }
    if (length > 0) drawRange(*this, first, length, shaded, gate.count, backs, &culling);
    first = part.first, length = part.count, shaded = part.shaded, inside = within;
  }
  if (length > 0) drawRange(*this, first, length, shaded, gate.count, backs, &culling);
}

void Mesh::release() {
  if (vbo != 0) ztogl::glDeleteBuffers(1, &vbo);
  if (ibo != 0) ztogl::glDeleteBuffers(1, &ibo);
  if (vao != 0) ztogl::glDeleteVertexArrays(1, &vao);
  *this = Mesh{};
}

}  // namespace render
