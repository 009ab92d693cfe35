// The part builders the building models are assembled from. Each takes the
// builder first, lengths in tiles, colours 0xRRGGBB, and returns with the
// sway byte at 0. Boxes of building parts never have a bottom face.
#pragma once

#include <cstdint>

#include "render/models/conventions.h"
#include "render/scene/mesh.h"

namespace render {

// A box of a building part: no bottom face.
inline void box(MeshBuilder& builder, V3 min, V3 max, uint32_t colour) { builder.box(min, max, colour, false); }
// The ground slab of a plot `w` × `h` tiles, 0.05 in from its edges.
inline void plot(MeshBuilder& builder, float w, float h, uint32_t colour) {
  box(builder, {0.05f, 0, 0.05f}, {w - 0.05f, 0.015f, h - 0.05f}, colour);
}

// Walls x0..x1 × z0..z1 of height `wallHeight` on a plinth, eave band, corner
// posts, a gable roof `roofHeight` high (overhang 0.08) and a ridge cap.
void house(MeshBuilder& builder, float x0, float z0, float x1, float z1, float wallHeight, uint32_t wall,
           uint32_t roof, float roofHeight, bool ridgeAlongX);

// A framed window, `y` the bottom of the glass. Facing 'z': on a wall facing
// +z, u = centre x, v = wall z. Any other facing ('x'): on a wall facing +x,
// u = wall x, v = centre z. A zero-size window leaves a small frame and sill.
void window(MeshBuilder& builder, float u, float y, float v, float width, float height, char facing);

// A panelled front door on a wall facing +z at z, centred on x.
void door(MeshBuilder& builder, float x, float z, float width, float height, uint32_t colour);
// A barn door with a cross brace on a wall facing +z at z, centred on x.
void bigDoor(MeshBuilder& builder, float x, float z, float width, float height, uint32_t colour);
// A picket fence round the rectangle with a gate gap in the middle of the front (z1) side.
void fence(MeshBuilder& builder, float x0, float z0, float x1, float z1);
// `count` flowers scattered by `seed` over the rectangle (sway 160).
void flowers(MeshBuilder& builder, float x0, float z0, float x1, float z1, uint32_t seed, int count);
// A window box of four blossoms under a window (sway 120); k turns the colours.
void flowerBox(MeshBuilder& builder, float x, float y, float z, int k);
// Six stripes, cream and `colour`, sloping out `depth` from a wall facing +z at z, from y down 0.12.
void awning(MeshBuilder& builder, float x0, float x1, float z, float y, float depth, uint32_t colour);
// A brick stack from y0 to y1; records (x, y1 + 0.06, z) through the transform in the chimney list.
void chimney(MeshBuilder& builder, float x, float z, float y0, float y1, uint32_t colour);
// A small pine of size s (sway 90, trunk included).
void pine(MeshBuilder& builder, float x, float z, float size, uint32_t seed);
// A barrel of radius r standing on the ground, with two iron hoops.
void barrel(MeshBuilder& builder, float x, float z, float radius, float height, uint32_t colour);
// A cube crate of half size s with its bottom at y0 and a darker band round it.
void crate(MeshBuilder& builder, float x, float z, float halfSize, uint32_t colour, float y0);

}  // namespace render
