// The nature objects of the island grid and the small piles beside the ones
// villagers work on. Every object of a kind differs by its 32-bit variant
// seed (place in the cell, size, turn, colours, part counts) and the same
// seed always gives the same model. Faceted; plants set their sway bytes.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "render/scene/mesh.h"

namespace render {

// Rock body colours of stones and boulders (a boulder never takes the last).
inline constexpr uint32_t kRockCols[4] = {0xA9A59C, 0xB8A27E, 0x7E7A72, 0x8C939A};

// One nature object in its unit cell (x, z 0..1, ground y 0), turned about
// the cell centre by its seed. Kinds above 13 append nothing. The transform
// stack is left as found and the sway byte at 0.
void buildNature(MeshBuilder& builder, core::NatureKind kind, uint32_t seed);

// A pile of three logs along x about the origin, in the wood colour shaded 0.95, 1, 1.05.
void buildLogs(MeshBuilder& builder, uint32_t colour);
// A heap of six flat stones about the origin, shaded 0.9, 0.94 and 0.98 in turn.
void buildRubble(MeshBuilder& builder, uint32_t colour);

}  // namespace render
