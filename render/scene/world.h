// Helpers shared by the sections of the world pass: the placement of a
// building kind on its tiles and the pass's integer hashes.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "render/scene/particles.h"  // the renderer's hashes
#include "render/scene/vecmath.h"

namespace render {

// ---- Queries ----
// The model matrix of a kind on tile (x, z) with quarter turns rot (0..3):
// the unrotated footprint centred, turned, and centred on the occupied cells.
M4 placeMatrix(const core::KindDef& kind, int x, int z, int rot);
int buildingLook(const core::KindDef& kind, int id);  // 0..7 for houses, else 0

}  // namespace render
