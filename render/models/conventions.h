// What every model of the island shares: model space, the colours that recur,
// the sway bytes of plant parts, the night-lit glass, the model hash and the
// chimney list.
//
// Model space: one unit is one tile, y up, the ground at y = 0. A building
// fills its footprint x 0..w, z 0..h (the kind's catalogue width and depth)
// with its front (door, shop window) towards +z; the renderer turns and
// places it, no builder ever sees a rotation. Builders are free functions
// named build plus the model, take the `MeshBuilder` first, leave its
// transform stack as they found it and its sway byte at 0. Building models
// never touch the smooth flag or the detail level and use balls of 0 or 1
// subdivisions: all building geometry is flat shaded.
#pragma once

#include <cstdint>
#include <vector>

#include "render/scene/vecmath.h"

namespace render {

// ---- Colours (0xRRGGBB; variants are made with render::shade) ----

inline constexpr uint32_t kCream = 0xF4F0E6;       // window and door frames, pickets, awning stripes
inline constexpr uint32_t kGlass = 0xA8CDE0;       // window glass and door panes: lit at night
inline constexpr uint32_t kGlint = 0xD4ECF6;       // upper pane glint: lit at night
inline constexpr uint32_t kWood = 0x9C6B3F;
inline constexpr uint32_t kDarkWood = 0x6E4A2C;    // posts, tree trunks
inline constexpr uint32_t kIron = 0x8E959C;        // hoops, tool metal
inline constexpr uint32_t kStone = 0xA9A59C;
inline constexpr uint32_t kPlinth = 0x86827A;
inline constexpr uint32_t kRoofRed = 0xC4553B;
inline constexpr uint32_t kBrick = 0xB5603F;       // brick chimneys
inline constexpr uint32_t kBrass = 0xE9B949;       // door knobs, bells
inline constexpr uint32_t kRope = 0xD8C39A;
inline constexpr uint32_t kLeaf = 0x5E9A3A;
inline constexpr uint32_t kDarkGreen = 0x3F7A34;   // pine needles, hedges, bushes
inline constexpr uint32_t kFenceWhite = 0xE8DCC4;

// ---- Sway bytes (the lit shader's wind weight and foliage hint) ----
// Set just before a plant part, back to 0 right after: walls never sway.

inline constexpr uint8_t kSwayNone = 0;
inline constexpr uint8_t kSwayXmasTree = 25;   // the Christmas tree's branches
inline constexpr uint8_t kSwayHedge = 40;
inline constexpr uint8_t kSwayPine = 90;       // whole tree, trunk included; keeps its green
inline constexpr uint8_t kSwayBush = 100;      // garden bushes of the houses
inline constexpr uint8_t kSwayTree = 110;      // deciduous trees
inline constexpr uint8_t kSwayFlowerBox = 120;
inline constexpr uint8_t kSwayFlowers = 160;   // flower beds

// ---- Queries ----

// The model hash h(seed, k) in 0..1 that drives every seeded variation, in
// unsigned 32-bit arithmetic. An item needing three values uses keys 3i,
// 3i + 1 and 3i + 2.
float modelHash(uint32_t seed, uint32_t k);

// True for exactly the two glass colours the lit shader lights up at night.
inline bool isGlass(uint32_t colour) { return colour == kGlass || colour == kGlint; }

// ---- Commands ----

// The process-wide list of chimney tops (model space, through the builder's
// transform at the time), appended to by `chimney` and the smithy's forge.
// The renderer clears it before it builds a building model and keeps a copy
// as that model's smoke sources. Main thread only; it is not guarded.
std::vector<V3>& chimneyRecord();

}  // namespace render
