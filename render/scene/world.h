// Helpers shared by the sections of the world pass: the placement of a
// building kind on its tiles and the pass's integer hashes.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "core/model/state.h"
#include "render/scene/particles.h"  // the renderer's hashes
#include "render/scene/vecmath.h"

namespace render {

// ---- Queries ----
// The model matrix of a kind on tile (x, z) with quarter turns rot (0..3):
// the unrotated footprint centred, turned, and centred on the occupied cells.
M4 placeMatrix(const core::KindDef& kind, int x, int z, int rot);
int buildingLook(const core::KindDef& kind, int id);  // 0..7 for houses, else 0
// The key of a kind mesh and what it records (its chimneys, its lot) in the
// scene's caches: kind × 128 + level × 16 + look.
int32_t kindMeshKey(core::Kind kind, int level, int look);
// How far damage or fire has brought a building down as the world pass draws
// it: the damage where there is any, else the fire's stage at `now` (0 none, 3 a ruin).
int buildingStage(const core::Building& building, double now);
// Whether a building's kind mesh stands on its tiles at `now` as built:
// finished, not a ruin, not tilted by a fire's last stage, and not lifted
// by the player moving it (`hidden`, 0 for none). Its lot then hides the
// ground under it.
bool standsUpright(const core::Building& building, double now, int hidden);
// A fingerprint of which buildings stand so, with their kinds and levels.
uint32_t lotsHash(const core::Game& game, double now, int hidden);

}  // namespace render
