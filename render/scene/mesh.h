// The geometry every model is built from. A `MeshBuilder` collects flat-shaded
// triangles in memory through a transform stack; a `Mesh` is the uploaded
// vertex buffer the scene draws. Colours are 0xRRGGBB words; faces of one
// primitive are told apart by fixed shading factors (lighter tops, darker
// undersides), which gives the low-poly look.
#pragma once

#include <cstdint>
#include <vector>

#include "render/scene/vecmath.h"

namespace render {

// ---- Types ----

// 28 bytes, the layout of every mesh buffer. `col` holds R, G, B and, in
// place of opacity, the builder's sway value (0 = rigid) that the lit
// program reads as wind weight and material hint.
struct Vertex {
  V3 pos;
  V3 nor;
  uint8_t col[4] = {0, 0, 0, 0};
};
static_assert(sizeof(Vertex) == 28, "mesh buffers are tightly packed");

// How a triangle's back may be left undrawn. A closed piece (a ball, a box
// with its bottom) shows only its outside, wound counter-clockwise; a piece
// open only underneath (a box without its bottom, a capped post, a pointed
// cone) shows its inside only to rays that come up through its bottom.
enum class Face : uint8_t { Open, Closed, OpenBelow };

struct MeshBuilder {
  std::vector<Vertex> verts;  // three per triangle, in emission order
  std::vector<Face> faces;    // one per triangle
  Face closing = Face::Open;  // what the primitive being emitted makes of its triangles
  bool inPiece = false;       // within a primitive (the outermost one decides)
  uint8_t sway = 0;           // alpha byte of every vertex emitted while set
  bool smooth = false;        // cone and ball emit per-vertex normals
  int32_t detail = 0;         // least subdivisions of a smooth ball
  int32_t finest = 8;         // most subdivisions of a smooth ball (a model drawn small)
  std::vector<M4> stack;      // transform stack; `base` while empty
  M4 base;                    // identity
  // The largest box standing on the ground plane, at most 0.05 high and
  // only moved by the transform (a building's lot), in model units: the
  // ground under it is hidden from every view. Empty (x1 <= x0) if none.
  struct Lot {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  } lot;

  const M4& current() const { return stack.empty() ? base : stack.back(); }

  // Transform stack.
  void push(const M4& matrix);  // pushes current × matrix: the innermost push applies first
  void pop();                   // nothing on an empty stack

  // Primitives; segment counts of 0 or less emit nothing.
  void tri(V3 a, V3 b, V3 c, uint32_t colour);  // normal from the transformed corners
  void triN(V3 a, V3 na, V3 b, V3 nb, V3 c, V3 nc, uint32_t colour);
  void quad(V3 a, V3 b, V3 c, V3 d, uint32_t colour);  // tri(a,b,c), tri(a,c,d)
  void box(V3 min, V3 max, uint32_t colour, bool bottom);  // top ×1.06, bottom ×0.8
  // A box without bottom under a roof that covers its top from above: the
  // top faces down, so that it shows only from within the walls, as `box`'s
  // top seen from there, and passes whose rays come down leave it out.
  void roofedBox(V3 min, V3 max, uint32_t colour);
  void gable(V3 min, V3 max, uint32_t roof, uint32_t gableColour, bool ridgeAlongX, float overhang);
  void pyramid(V3 min, V3 max, uint32_t colour);
  void cylinder(float x, float z, float y0, float y1, float radius, int segments, uint32_t colour, bool cap);
  void cone(float x, float z, float y0, float y1, float bottomRadius, float topRadius, int segments,
            uint32_t colour);  // the side only, no caps
  void ball(V3 centre, float radiusX, float radiusY, float radiusZ, uint32_t colour, int subdivisions);
  void logX(float x0, float x1, float y, float z, float radius, int segments, uint32_t colour);   // closed ends
  void archX(float x0, float x1, float y, float z, float radius, int segments, uint32_t colour);  // upper half
};

// A run of a mesh's triangles in drawing order with its bounds, so that a
// pass can leave out what it cannot see and keep the order of the rest.
struct MeshPart {
  int32_t first = 0, count = 0;  // range of the drawn list (of indices when indexed)
  int32_t shaded = 0;            // distinct vertices the range runs the vertex program on
  V3 centre;                     // bounding box in model units: centre and half extents
  V3 half;
  float swayTop = 0;             // largest sway weight × height over the model's foot
};

// A run of a mesh's drawn list whose triangles are all of one face kind.
struct FaceRun {
  int32_t first = 0, count = 0;
  Face face = Face::Open;
};

// A plain value: copying copies the GL names, destruction does no GL work.
// The owner calls `release`, or after a lost context just zeroes it. A list
// that repeats vertices (shared corners of smooth and flat faces alike)
// keeps each distinct vertex once and draws through an index buffer; the
// vertex values, and so every pixel, stay those of the plain list.
struct Mesh {
  uint32_t vao = 0;
  uint32_t vbo = 0;
  int32_t count = 0;  // vertices to draw (indices when indexed)
  int32_t cap = 0;    // vertices the GL buffer holds room for (it never shrinks)
  uint32_t ibo = 0;   // index buffer, 0 while the mesh is a plain list
  int32_t icap = 0;   // indices the index buffer holds room for
  bool wide = false;  // 32-bit indices, else 16-bit
  MeshPart whole;     // bounds of everything drawn
  std::vector<MeshPart> parts;  // runs of a big mesh, empty for a small one
  std::vector<FaceRun> faces;   // in drawing order; empty when every triangle is open

  void upload(const MeshBuilder& builder);
  void upload(const std::vector<Vertex>& vertices);
  // The same with a run of a big mesh never reaching past one of `breaks`
  // (vertex offsets of triangles, ascending), where the list jumps: a run
  // across would have bounds over all that lies between.
  void upload(const std::vector<Vertex>& vertices, const std::vector<int32_t>& breaks);
  // GL_TRIANGLES; no call at all when empty or out of the pass's view;
  // leaves the array bound and face culling off.
  void draw() const;
  void release();     // deletes what exists, then all fields 0
};

// Whether uploads keep repeated vertices once behind an index buffer (the
// default) or send the plain list, as the tests that compare the two ask.
void setIndexing(bool on);

// Whether uploads order a mesh's triangles by face kind and passes that may
// leave the backs of closed pieces undrawn do so (the default), or neither,
// as the tests that compare the two ask.
void setBackCulling(bool on);

// Whether `roofedBox` draws its top as `box` does and the terrain keeps the
// ground under lots, for the tests that compare the frames with and without
// the faces no view reaches (from above, or at all).
void setHiddenTops(bool drawn);
bool hiddenTopsDrawn();

// Each distinct vertex of the list once, in the order of first use, and the
// list as indices into them (byte-equal vertices count as one).
void shareVertices(const std::vector<Vertex>& list, std::vector<Vertex>* distinct, std::vector<uint32_t>* order);

// The segment angle θi = (i × 6.2831855) / n, in float, shared by every
// circular primitive and its tests.
float segmentAngle(int i, int n);

}  // namespace render
