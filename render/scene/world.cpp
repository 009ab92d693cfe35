// The world pass: everything on the island for one render pass (shadow depth
// or lit), section by section in a fixed order. Its set-up and the building
// loop live here; the later sections each have a file of their own.
#include "render/scene/world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/island/queries.h"
#include "core/life/fire.h"
#include "render/models/buildings.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"

namespace render {

namespace {
constexpr float kPi = 3.14159265f;

// Hands what the pass has drawn so far to the rasteriser. A software GL bins
// a pass's triangles on this thread and starts its own threads on them only
// at a flush; handed over at the pass's big steps, they shade the first
// while the rest is still being binned.
void handOver() { ztogl::glFlush(); }
}  // namespace

int buildingLook(const core::KindDef& kind, int id) {
  return kind.group == 3 ? static_cast<int>(mixHash(static_cast<uint32_t>(id)) & 7) : 0;
}

int32_t kindMeshKey(core::Kind kind, int level, int look) {
  return static_cast<int32_t>(kind) * 128 + level * 16 + look;
}

int buildingStage(const core::Building& b, double now) { return b.damage >= 1 ? b.damage : core::fireStage(b, now); }

bool standsUpright(const core::Building& b, double now, int hidden) {
  if (hidden != 0 && b.id == hidden) return false;
  if (!core::kind(b.kind) || b.buildEnd > 0) return false;
  // Stage 3 tilts the model or leaves a ruin.
  return buildingStage(b, now) < 3;
}

uint32_t lotsHash(const core::Game& game, double now, int hidden) {
  uint32_t h = 0x811C9DC5u;
  for (const core::Building& b : game.buildings) {
    const uint32_t upright = standsUpright(b, now, hidden) ? 1u : 0u;
    h = (h ^ (static_cast<uint32_t>(b.id) * 2654435761u + static_cast<uint32_t>(b.kind) * 2246822519u +
              static_cast<uint32_t>(b.level) * 40503u + upright)) *
        16777619u;
  }
  return h;
}

M4 placeMatrix(const core::KindDef& kind, int x, int z, int rot) {
  int fw = kind.w, fh = kind.h;
  core::footprint(kind.id, rot, &fw, &fh);
  return translate(static_cast<float>(x) + fw / 2.0f, 0, static_cast<float>(z) + fh / 2.0f) *
         rotateY(static_cast<float>(rot) * kPi / 2) * translate(-kind.w / 2.0f, 0, -kind.h / 2.0f);
}

void Scene::drawWorld(const core::Game& game, const Shader& shader, double now, float anim, int selected,
                      const Ghost& ghost, bool depthPass) {
  setTint(shader, 0, 0, 0, 0);
  setModel(shader, M4{});
  // The lit pass hands this frame's smoke and steam to the particles, which
  // draw them see-through after the opaque world.
  if (!depthPass) particles.puffs.clear();
  if (!depthPass) terrainMesh.draw();
  natureBatch.draw();
  natureGrowing.draw();
  handOver();

  Pass pass{game, shader, now, anim, depthPass};
  float pulse = 0.12f + 0.08f * std::sin(6 * anim);
  int hidden = ghost.hiddenBuilding();
  for (const core::Building& b : game.buildings) {
    if (hidden != 0 && b.id == hidden) continue;
    const core::KindDef* kd = core::kind(b.kind);
    if (!kd) continue;
    M4 m = placeMatrix(*kd, b.x, b.y, b.rot & 3);
    float w = static_cast<float>(kd->w), h = static_cast<float>(kd->h);
    bool marked = !depthPass && selected != 0 && b.id == selected;
    int look = buildingLook(*kd, b.id);
    if (marked) setTint(shader, 1, 0.95f, 0.7f, pulse);
    setModel(shader, m);
    if (b.buildEnd > 0) {
      drawSite(pass, b, *kd, m, look, marked);
      continue;
    }
    int stage = buildingStage(b, now);
    if (stage >= 1) {
      if (!marked) setTint(shader, 0.16f, 0.13f, 0.11f, stage == 1 ? 0.28f : stage == 2 ? 0.52f : 0.74f);
      float k = stage == 1 ? 1.0f : stage == 2 ? 0.88f : 0.52f;
      float tilt = stage >= 3 ? (unitHash(static_cast<uint32_t>(b.id) * 31u) - 0.5f) * 0.06f : 0.0f;
      setModel(shader, m * translate(w / 2, 0, h / 2) * rotateZ(tilt) * scale(1, k, 1) * translate(-w / 2, 0, -h / 2));
    }
    bool standing = b.damage < 3;
    if (standing) {
      kindMesh(b.kind, std::clamp(b.level, 1, 3), look).draw();
      if (b.fireGuard >= 1) {
        setModel(shader, m * translate(w - 0.12f, 0, h + 0.06f));
        misc(KeyText("fireguard:%d", std::min(b.fireGuard, 3))).draw();
        setModel(shader, m);
      }
      if (b.repairEnd > now) {
        setModel(shader, m);
        misc(KeyText("scaf:%dx%d", kd->w, kd->h)).draw();
      }
    }
    if (stage >= 1) {
      setModel(shader, m);
      if (stage != 1) {
        float q = b.damage >= 3 ? 0.6f * w : 1, r = b.damage >= 3 ? 0.6f * h : 1;
        setModel(shader, m * translate(w / 2, 0, h / 2) * scale(q, 1, r));
        misc(KeyText("firerubble:%d", std::min(stage, 3))).draw();
      }
      setModel(shader, m);
      if (!marked) setTint(shader, 0, 0, 0, 0);
    }
    // A ruin keeps nothing that belonged to the working building: no pennant,
    // sails, sign, animals, bees, fountain water or smoke.
    if (standing) {
      if (b.level >= 2 && core::levelsUp(b.kind)) {
        setModel(shader, m * translate(0.12f, 0, h - 0.12f));
        misc(KeyText("pennant%d", std::min(b.level, 5))).draw();
      }
      drawKindSteps(pass, b, *kd, m, look, marked);
    } else if (b.kind == core::Kind::field || b.kind == core::Kind::orchard) {
      drawKindSteps(pass, b, *kd, m, look, marked);
    }
    if (marked) setTint(shader, 0, 0, 0, 0);
  }

  handOver();
  drawGatherSites(pass);
  drawWorkplaces(pass);
  drawVillagers(pass, ghost);
  handOver();
  drawWildAnimals(pass);
  drawFires(pass);
  drawGull(pass);
  drawVessels(pass);
  if (!depthPass) {
    drawZoneSigns(pass);
    drawPreview(pass, ghost);
  }
}

void Scene::drawKindSteps(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m, int look,
                          bool marked) {
  (void)look;
  (void)marked;
  switch (b.kind) {
    case core::Kind::field:
    case core::Kind::orchard: drawCrops(pass, b, kd, m); break;
    case core::Kind::windmill: {
      V3 hub = bladeHub();
      float speed = b.queue.empty() ? 0.25f : 1.6f;
      setModel(pass.shader, m * translate(hub.x, hub.y, hub.z + 0.02f) * rotateZ(speed * pass.anim));
      misc("blades").draw();
      break;
    }
    case core::Kind::swapshop: {
      float y = 1.62f + 0.06f * std::sin(2 * pass.anim + static_cast<float>(b.id));
      setModel(pass.shader, m * translate(1, y, 0.9f) * rotateY(1.3f * pass.anim) * scale(1.4f));
      misc("dollar").draw();
      break;
    }
    case core::Kind::chickencoop:
    case core::Kind::cowbarn:
    case core::Kind::sheeppen: drawPenAnimals(pass, b, kd, m); break;
    case core::Kind::beehive:
      if (!pass.depth) drawBees(pass, b, kd, m);
      break;
    case core::Kind::fountain:
      if (!pass.depth) drawFountainWater(pass, b, kd, m);
      break;
    default: break;
  }
  if (!pass.depth) drawChimneySmoke(pass, b, kd, m, look);
}

}  // namespace render
