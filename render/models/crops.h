// The plants of fields and orchards. A field (2 × 2 tiles, soil top at
// y 0.07) holds 5 rows of 6 plants of one crop at one stage (0 sprout,
// 1 growing, 2 ripe); an orchard holds one tree, or for grapes and kiwis a
// row of vines, at the centre (1, 0, 1) at one stage (0 sapling, 1 young,
// 2 grown, 3 grown with fruit).
#pragma once

#include "core/model/content.h"
#include "render/scene/mesh.h"

namespace render {

// True for the twelve field crops: wheat .. strawberry, bell pepper .. sunflower.
bool isFieldCrop(core::Item item);

// All plants of one field, sway byte 150 (0 again on return). Stage 0 is the
// same sprouts for every item; an item that is no field crop gets nothing at
// the other stages, nor does a stage outside 0..2.
void buildCrop(MeshBuilder& builder, core::Item crop, int stage);

// One orchard plant: stage 0 at scale 0.35, 1 at 0.7, 2 and 3 full size
// (stages outside 0..3 are clamped to it); fruit hang only at stage 3.
void buildOrchardTree(MeshBuilder& builder, core::Item fruit, int stage);

}  // namespace render
