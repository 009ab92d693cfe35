// Gathering sites being worked and the job stations of workplaces.
//
// A worked tree, rock or plant is left out of the nature batch and drawn here
// moved by the blows: every motion is a decaying wobble of the time since the
// latest blow, so the same game and times give the same picture. The stations
// stand in front of their workshops with the product growing on them.
#include <algorithm>
#include <cmath>

#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/work/routes.h"
#include "render/scene/gl.h"
#include "render/scene/keytext.h"
#include "render/scene/poses.h"
#include "render/scene/scene.h"

namespace render {

namespace {

float fract(float v) { return v - std::trunc(v); }

// Movers skip snow and plant sway; only the lit program has the uniform.
void setMover(const Scene::Pass& pass, float value) {
  if (!pass.depth) ztogl::glUniform1f(pass.shader.uMover, value);
}

bool flashingJob(core::Job job) {
  return job == core::Job::smith || job == core::Job::woodcutter || job == core::Job::mason ||
         job == core::Job::shipwright || job == core::Job::feller;
}

bool steamingJob(core::Job job) {
  return job == core::Job::baker || job == core::Job::cook || job == core::Job::brewer;
}

// Workshop-like buildings: fields and orchards, animal buildings and services
// have no station in front of them.
bool hasStation(const core::KindDef& kd) { return kd.group != 0 && kd.group != 1 && kd.group != 7; }

// The action code of the villager's round at the rest point, 0 when a
// gathering job or a wandering walk moves him instead.
int roundAct(const core::Game& game, const core::Villager& v, double now, float rx, float rz) {
  float wx = 0, wz = 0;
  if (core::gatherOf(game, v.id) || walkerTarget(v.id, &wx, &wz)) return 0;
  float x = rx, z = rz, facing = 0;
  bool walking = false, onRound = false;
  PenAct act;
  roundPose(game, v, now, rx, rz, &x, &z, &facing, &walking, &act, &onRound);
  return act.code;
}

}  // namespace

void Scene::drawGatherSites(const Pass& pass) {
  const core::Game& game = pass.game;
  const double now = pass.now;
  for (const core::Gather& g : game.gathers) {
    if (g.phase != core::GatherPhase::Working) continue;
    const core::Nature* object = game.natureAt(g.targetX, g.targetZ);
    if (!object) continue;
    const core::GatherDef* def = core::gatherDef(object->kind);
    if (!def) continue;

    // The blow's direction: from where the worker stands toward the tile centre.
    const float cx = static_cast<float>(g.targetX) + 0.5f, cz = static_cast<float>(g.targetZ) + 0.5f;
    const float ex = cx - g.legToX, ez = cz - g.legToZ;
    const float len = std::max(std::sqrt(ex * ex + ez * ez), 0.001f);
    const float dx = ex / len, dz = ez / len;
    const float alpha = std::atan2(dx, dz);
    const M4 toCentre = translate(cx, 0, cz), fromCentre = translate(-cx, 0, -cz);
    auto tilt = [&](float angle) {
      return toCentre * rotateY(alpha) * rotateX(angle) * rotateY(-alpha) * fromCentre;
    };
    auto aboutCentre = [&](float a, float b, float e) { return toCentre * scale(a, b, e) * fromCentre; };

    const M4 n = natureMatrix(*object, now);
    const double latest = g.lastHit(now);
    const float t = latest > 0 ? static_cast<float>(now - latest) : 99.0f;
    const double final = g.workStart + (g.hits - 1) * g.hitSeconds;
    M4 m;
    if (def->group == 0) {
      if (now < final) {
        m = tilt(0.16f * std::exp(-5 * t) * std::sin(26 * t)) * n;
      } else {
        const float u = static_cast<float>(std::min(now - final, 1.0));
        m = tilt(1.5f * u * u) * n;
        const float f = static_cast<float>(now - final - 1.05);
        if (f > 0) {
          const float k = std::max(1 - 2 * f, 0.0f);
          m = aboutCentre(k, k, k) * m;
        }
      }
    } else if (def->group == 1) {
      const float s = 0.05f * std::exp(-7 * t) * std::sin(40 * t);
      const M4 shake = translate(s * dz, 0, -s * dx);
      if (now < final) {
        const float k = 1 - 0.08f * static_cast<float>(g.hitsDone(now)) / static_cast<float>(std::max(g.hits, 1));
        m = aboutCentre(k, k, k) * shake * n;
      } else {
        const float u = static_cast<float>(std::min((now - final) / 0.6, 1.0));
        m = aboutCentre(1 - u, 1 - 0.9f * u, 1 - u) * shake * n;
      }
    } else {
      const M4 sway = tilt(0.09f * std::exp(-6 * t) * std::sin(30 * t));
      if (now < final) {
        m = sway * n;
      } else {
        const float u = static_cast<float>(std::min((now - final) / 0.6, 1.0));
        m = aboutCentre(1 - u, 1 - u, 1 - u) * sway * n;
      }
    }
    setModel(pass.shader, m);
    natureMesh(object->kind, object->seed).draw();

    // What the felled tree or the broken rock leaves, in the colour of its good.
    if (def->group == 2) continue;
    if (now < final + (def->group == 0 ? 1.1 : 0.3)) continue;
    const core::ItemDef* item = core::item(def->item);
    const unsigned colour = item ? item->colour : 0;
    setModel(pass.shader, translate(cx + 0.2f * dx, 0, cz + 0.2f * dz) * rotateY(alpha));
    misc(def->group == 0 ? KeyText("logs:%u", colour) : KeyText("rubble:%u", colour)).draw();
  }
  setMover(pass, 1);
}

void Scene::drawWorkplaces(const Pass& pass) {
  const core::Game& game = pass.game;
  const double now = pass.now;
  const Shader& sh = pass.shader;
  const bool resting = core::sleepTime(game, now) || game.strike;
  const std::vector<core::Recipe>& recipes = core::allRecipes();
  for (const core::Villager& v : game.villagers) {
    float rx = 0, rz = 0;
    if (v.work == 0 || (v.child & 1) || !core::villagerRest(game, v, &rx, &rz)) continue;
    const core::Building* work = game.building(v.work);
    if (!work || work->buildEnd > 0) continue;
    const core::KindDef* kd = core::kind(work->kind);
    if (!kd || !hasStation(*kd)) continue;

    float doorX = 0, doorZ = 0;
    core::doorSpot(*work, 0.5f, -0.5f, &doorX, &doorZ);
    const float a = std::atan2(doorX - rx, doorZ - rz);
    const M4 station = translate(rx + 0.27f * std::sin(a), 0, rz + 0.27f * std::cos(a)) * rotateY(a);
    setMover(pass, 0);  // the station is scenery and takes snow
    setModel(sh, station);
    misc(KeyText("station:%d", static_cast<int>(v.job))).draw();
    setMover(pass, 1);

    // The product on the station, growing with the task.
    if (work->queue.empty() || resting) continue;
    const core::Task& task = work->queue.front();
    if (task.start > now) continue;
    const double p = std::clamp((now - task.start) / std::max(task.end - task.start, 1.0), 0.0, 1.0);
    const float pf = static_cast<float>(p);
    const bool smith = v.job == core::Job::smith;
    const float k = 0.1f + 0.14f * pf;
    const float base = smith ? 0.245f : 0.235f;
    setModel(sh, station * translate(0, base + 0.45f * k, 0) * rotateY(0.5f) * scale(k));
    if (smith) {
      setTint(sh, 1, 0.45f, 0.1f, (1 - 0.6f * pf) * (0.6f + 0.4f * std::sin(3 * pass.anim)) * 0.55f);
      misc("ingot").draw();
      setTint(sh, 0, 0, 0, 0);
    } else if (task.recipe >= 0 && static_cast<size_t>(task.recipe) < recipes.size()) {
      const core::Recipe& recipe = recipes[static_cast<size_t>(task.recipe)];
      // Clothes and boats are asked for as a crate, which the library has no
      // model for yet: nothing shows on the station for such work.
      if (recipe.gearSlot >= 0 || recipe.boat >= 0) {
        misc("crate").draw();
      } else {
        misc(KeyText("item:%d", static_cast<int>(recipe.out))).draw();
      }
    }

    // Chips, sparks and steam only while he works at the station on his round.
    if (pass.depth || !(flashingJob(v.job) || steamingJob(v.job)) || roundAct(game, v, now, rx, rz) != 3) continue;
    const float anim = pass.anim;
    if (flashingJob(v.job)) {
      const float id = static_cast<float>(v.id);
      const float f = std::sin(id + anim * (5 + 0.4f * static_cast<float>(v.id % 5)));
      if (f <= 0.75f) continue;
      if (smith) setTint(sh, 1, 0.7f, 0.2f, 1);  // hot sparks
      else setTint(sh, 0.85f, 0.75f, 0.55f, 1);  // wood and stone chips
      const float q = (f - 0.75f) * 4;
      const float y = base + 0.05f + 0.18f * q - 0.2f * q * q;
      Mesh& grain = misc("grain");
      for (int i = 0; i < 6; ++i) {
        const float phi = id + 1.05f * static_cast<float>(i);
        setModel(sh, station * translate(0.16f * q * std::cos(phi), y, 0.12f * q * std::sin(phi) - 0.02f) * scale(0.45f));
        grain.draw();
      }
      setTint(sh, 0, 0, 0, 0);
    } else if (steamingJob(v.job)) {
      for (int i = 0; i < 3; ++i) {
        const float u = fract(0.7f * anim + static_cast<float>(i) / 3);
        V3 at = transformPoint(station, {0.1f + 0.03f * std::sin(5 * u + static_cast<float>(i)), 0.355f + 0.3f * u, 0});
        particles.puff(smokePuff(at, 0.3f + 0.5f * u, 1, 0, 0.75f, u));
      }
    }
  }
  setMover(pass, 1);
}

}  // namespace render
