// Wild animals roaming the island and the gull over the shore.
//
// An animal is a body and four legs hung from their hips, so one body matrix
// carries the hop, the gallop's bounce, the flinch of a hit and the roll of
// a felled animal to the legs as well. Both sections draw in the depth pass
// too: animals and the gull cast shadows.
#include <cmath>

#include "core/nature/wild.h"
#include "core/rewards/drifts.h"
#include "render/models/wild.h"
#include "render/scene/keytext.h"
#include "render/scene/scene.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

// Legs 1 and 4 swing together against 2 and 3: x side, z side (front +1) and sign.
constexpr float kLegs[4][3] = {{-1, 1, 1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, 1}};

}  // namespace

void Scene::drawWildAnimals(const Pass& pass) {
  const core::Game& game = pass.game;
  const double now = pass.now;
  const float anim = pass.anim;
  for (const core::Wild& w : game.wilds) {
    float x = w.x, z = w.z, h = 0;
    bool walking = false;
    core::wildPos(game, w, now, &x, &z, &h, &walking);
    const WildRig rig = wildRig(w.kind);
    const int kind = static_cast<int>(w.kind);
    const bool rabbit = w.kind == core::WildKind::Rabbit;

    float bob = 0, flinch = 0, fall = 0, swing = 0;
    if (rabbit && walking) bob = std::fabs(std::sin(9 * anim + static_cast<float>(w.seed % 7))) * 0.06f;

    // The hunter's shots: a hop at every arrow, the roll once felled.
    for (const core::Gather& g : game.gathers) {
      if (g.hunt != 1 || g.wildId != w.id || g.phase != core::GatherPhase::Working || g.fleeing) continue;
      if (now >= g.yieldAt) fall = std::min(static_cast<float>((now - g.yieldAt) / 0.35), 1.0f) * 1.45f;
      for (int k = 0; k < g.hits; ++k) {
        const double d = now - (g.workStart + k * g.hitSeconds) - 0.14;
        if (d >= 0 && d < 0.25) flinch = std::sin(static_cast<float>(d) * 4 * kPi) * 0.05f;
      }
    }

    if (w.moveAt > 0 && now < w.moveAt + 1.8) {
      bob += std::fabs(std::sin(13 * anim)) * 0.07f;
      swing = std::sin(18 * anim + static_cast<float>(w.seed % 11)) * 0.9f;
    } else if (walking && !rabbit) {
      const float pace = w.kind == core::WildKind::Deer ? 7.0f : 9.0f;
      swing = std::sin(pace * anim + static_cast<float>(w.seed % 11)) * 0.55f;
    }

    const M4 body = translate(x, flinch + bob, z) * rotateY(h) * rotateZ(fall) * scale(rig.scale);
    setModel(pass.shader, body);
    // The body's balls are about 0.15 across the model; drawn small, coarser.
    int finest = finestFor({x, 0.3f * rig.scale, z}, 0.15f * rig.scale);
    auto part = [kind, finest](int index) {
      return finest >= kFigureFinest ? KeyText("wild:%d:%d", kind, index)
                                     : KeyText("~%d:wild:%d:%d", finest, kind, index);
    };
    misc(part(0)).draw();
    for (int i = 0; i < 4; ++i) {
      const float* leg = kLegs[i];
      setModel(pass.shader, body * translate(leg[0] * rig.legSpread, rig.legLength, leg[1] * 0.3f * rig.length) *
                                rotateX(leg[2] * swing));
      misc(part(i + 1)).draw();
    }
  }
}

void Scene::drawGull(const Pass& pass) {
  const core::Game& game = pass.game;
  if (!core::gullFlying(game, pass.now)) return;
  float x = 0, z = 0;
  core::gullPos(game, pass.now, &x, &z);
  // Even flights cross toward +x, odd ones toward −x, drifting 10 tiles in z.
  const float heading = std::atan2((game.gullSeed & 1) ? -52.0f : 52.0f, 10.0f);
  const float anim = pass.anim;
  const float y = 2.4f + 0.15f * std::sin(1.7f * anim);
  const M4 gull = translate(x, y, z) * rotateY(heading) * scale(1.6f);
  setModel(pass.shader, gull);
  misc("gull").draw();
  const float flap = 0.6f * std::sin(7 * anim);
  Mesh& wing = misc("gullwing");
  setModel(pass.shader, gull * translate(0.06f, 0.03f, 0) * rotateZ(flap));
  wing.draw();
  setModel(pass.shader, gull * translate(-0.06f, 0.03f, 0) * scale(-1, 1, 1) * rotateZ(flap));
  wing.draw();
}

}  // namespace render
