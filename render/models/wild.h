// The wild animals that roam the island and are hunted, and the proportions
// the walking animation reads. Each is a body with its head (part 0) and four
// legs (parts 1 to 4) hanging from their hips at the origin; the body is
// built for a standing height equal to the leg length, facing +z, centred on
// x = 0, and the renderer scales the whole animal by `scale`.
#pragma once

#include "core/model/records.h"
#include "render/scene/mesh.h"

namespace render {

struct WildRig {
  float length;     // body length
  float girth;      // body girth
  float legLength;  // hip height
  float legSpread;  // half the distance between left and right legs
  float scale;      // scale of the model on the island
  float legRadius;  // half the leg's thickness
};

// The kind's proportions; a kind above 3 gets the rabbit's.
WildRig wildRig(core::WildKind kind);

// Sets smooth normals and detail 2; part 0 or below appends the body with the
// head, any part above 0 a leg (the rabbit's 3 and above are hind legs). A
// kind above 3 builds the rabbit.
void buildWild(MeshBuilder& builder, core::WildKind kind, int part);

}  // namespace render
