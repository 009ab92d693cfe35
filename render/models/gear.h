// The icon models of clothing and equipment: kind = 2 × slot + material for
// head (0 cloth cap, 1 metal helmet), body (2 shirt, 3 armour) and feet
// (4 cloth boots, 5 metal boots), 6 the tool (and any other kind). Centred
// on the origin within about ±0.5, seen from the front; faceted.
#pragma once

#include <cstdint>

#include "render/scene/mesh.h"

namespace render {

inline constexpr uint32_t kGearTint = 0xF4F0E8;  // the parts that take the piece's rarity tint

// The kind's model; with `mask` every tinted part is white and every other
// part black, with identical geometry.
void buildGearIcon(MeshBuilder& builder, int kind, bool mask);

}  // namespace render
