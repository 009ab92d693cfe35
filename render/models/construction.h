// The three site models drawn over a footprint of w × h tiles (x 0..w,
// z 0..h, back edge at z = h) while a building goes up: a dug pit, a stone
// foundation with material, a scaffold. Faceted, no sway. A size below 1
// appends nothing (with a log line).
#pragma once

#include "render/scene/mesh.h"

namespace render {

void buildPit(MeshBuilder& builder, int w, int h);         // stage 1
void buildFoundation(MeshBuilder& builder, int w, int h);  // stage 2
void buildScaffold(MeshBuilder& builder, int w, int h);    // stage 3; its hoist reaches 0.2 past the back edge

}  // namespace render
