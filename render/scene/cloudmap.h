// Where the cloud map lies: the lit program reads the cloud noise of a
// fragment from a texture over the ground the map view shows, worked out
// once a frame at its texels' centres, instead of from three octaves of
// value noise per fragment. The noise is smooth over several tiles, so
// filtering it between texels a fraction of a tile apart moves a cloud
// shadow's edge by a small part of a level.
#pragma once

#include "render/scene/camera.h"

namespace render {

// ---- Types ----

constexpr int kCloudMapSize = 512;  // texels a side

// ---- Queries ----

// The rectangle on x and z holding every point the map view can show that
// lies no lower than `lowest`: its corner (x, z) and extents (width, depth)
// into `box`. The view's rays run from its near plane down to that height.
// False in first person and for a level view, whose rays do not end.
bool cloudBoxOf(const Camera& camera, float lowest, float box[4]);

}  // namespace render
