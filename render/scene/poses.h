// Where a villager is when the simulation does not move it: wandering
// walkers (process-wide, advanced once per frame by Scene::updateWalkers)
// and the looping rounds at a workplace or home.
#pragma once

#include <cstdint>

#include "core/model/state.h"

namespace render {

// ---- Types ----
// The action of a round pose: code 0..11 and its progress.
struct PenAct {
  int32_t code = 0;
  float phase = 0;
};

// ---- Queries ----
// The round at the rest point. The caller presets x, z to the rest point,
// facing to its default and walking false; `act` may be null. False when
// the villager is inside and not shown.
bool roundPose(const core::Game& game, const core::Villager& villager, double now, float restX, float restZ, float* x,
               float* z, float* facing, bool* walking, PenAct* act, bool* onRound);
// The pen round of an animal building (part of roundPose).
bool penPose(const core::Building& pen, const core::Villager& villager, double now, float restX, float restZ, float* x,
             float* z, float* facing, bool* walking, PenAct* act);
int walkerCount();  // wandering walkers alive now
// The current leg target of a walker, false without one (for tests and overlays).
bool walkerTarget(int villagerId, float* x, float* z);

}  // namespace render
