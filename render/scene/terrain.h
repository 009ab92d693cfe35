// The pure arrays behind the island's ground mesh, so they can be checked
// without a context: land distance, corner heights and the shore image.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/state.h"
#include "render/scene/mesh.h"

namespace render {

// ---- Types ----
using LandDistance = std::array<int, core::kTileCount>;            // steps to the nearest land, ≤ 99
using CornerHeights = std::array<float, (core::kGridSize + 1) * (core::kGridSize + 1)>;  // (cx, cz) at cz × 49 + cx
using ShoreImage = std::array<uint8_t, core::kTileCount>;

// ---- Queries ----
void landDistance(const std::array<uint8_t, core::kTileCount>& ground, LandDistance* out);
void cornerHeights(const std::array<uint8_t, core::kTileCount>& ground, const LandDistance& distance, CornerHeights* out);
// 255 on land, fading over four tiles out to sea.
void shoreImage(const std::array<uint8_t, core::kTileCount>& ground, const LandDistance& distance, ShoreImage* out);

// ---- Building ----
// The flat tile from corner (fx, fz) at height 0, coloured as its two
// triangles are (`first` on the side of the diagonal to (fx + 1, fz + 1)
// that holds (fx, fz + 1), `second` on the other), less the part a lot
// hides: `hole`, in world units, within the tile.
void tileAroundLot(MeshBuilder& b, float fx, float fz, const MeshBuilder::Lot& hole, uint32_t first, uint32_t second);

}  // namespace render
