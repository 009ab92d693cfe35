// The boats of the harbour and the sea, the sailing ship of the ship icon and
// the footprint frame of the placing preview. Boats point their bow along
// +x, are centred on x = 0 and z = 0 with the waterline at y 0 (the keel
// reaches below). Faceted.
#pragma once

#include <cstdint>

#include "render/scene/mesh.h"

namespace render {

// Hull and fittings of a boat type: 0 rowboat, 1 cutter, 2 expedition ship,
// 3 cargo ship, any other value the passenger ship.
void buildVessel(MeshBuilder& builder, int type);

// A pointed hull `length` long, `halfBeam` wide each side and `height` to the
// sheer, with its stripe and deck.
void hull(MeshBuilder& builder, float length, float halfBeam, float height, uint32_t colour, uint32_t stripe);

// The large sailing ship of the ship icon.
void buildShip(MeshBuilder& builder);

// Four bars 0.06 wide, y 0.02..0.05, round a w × h tile footprint from the origin.
void buildMarker(MeshBuilder& builder, int w, int h, uint32_t colour);

}  // namespace render
