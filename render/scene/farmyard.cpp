// What grows and lives on a building's plot: crops, orchard trees, pen
// animals and bees, and the building effects (fountain water, chimney smoke).
// Every step draws relative to the building's placement matrix.
//
//   Crops ......... drawCrops (fields and orchards by growth)
//   Pen animals ... drawPenAnimals (rigged chickens, cows and sheep)
//   Effects ....... drawBees, drawFountainWater, drawChimneySmoke
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/model/calendar.h"
#include "render/models/animals.h"
#include "render/scene/gl.h"
#include "render/scene/keytext.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

float fract(float v) { return v - std::trunc(v); }

// Share of the way from planting to ripeness; a ripe time at or before the
// plant time divides by one second, so such a crop is ripe at once.
double growth(const core::Building& b, double now) {
  return (now - b.plantedAt) / std::max(b.ripeAt - b.plantedAt, 1.0);
}

// Animals of the three animal houses: where they wander (building units of
// the unrotated model) and how fast.
struct PenRow {
  core::Kind kind;
  Animal animal;
  int count;
  float x0, z0, x1, z1, pace;
};
constexpr PenRow kPens[] = {
    {core::Kind::chickencoop, Animal::chicken, 4, 0.3f, 1.0f, 1.7f, 1.75f, 1.2f},
    {core::Kind::cowbarn, Animal::cow, 2, 1.45f, 0.45f, 2.6f, 1.6f, 0.4f},
    {core::Kind::sheeppen, Animal::sheep, 4, 0.4f, 1.2f, 2.6f, 2.6f, 0.5f},
};

// The rhythm of one kind of animal: a cycle of P units of its own clock,
// walking for the first W = P · share, then standing.
struct Gait {
  float cycle, share, walk, legFrequency, earRest;
};
constexpr Gait kChickenGait = {5, 0.55f, 2.75f, 40, 0};
constexpr Gait kCowGait = {11, 0.45f, 4.95f, 22, 0.25f};
constexpr Gait kSheepGait = {11, 0.45f, 4.95f, 22, 0.75f};

// About the radius of the body's balls of a chicken, a cow and a sheep.
constexpr float kBodyRadius[3] = {0.07f, 0.15f, 0.13f};

const Gait& gaitOf(Animal animal) {
  return animal == Animal::chicken ? kChickenGait : animal == Animal::cow ? kCowGait : kSheepGait;
}

// Part p of an animal: the key "animal:A:P" of the named mesh library, or
// with balls of at most `finest` subdivisions "~F:animal:A:P".
KeyText animalKey(Animal animal, int part, int finest = Scene::kFigureFinest) {
  if (finest >= Scene::kFigureFinest) return KeyText("animal:%d:%d", static_cast<int>(animal), part);
  return KeyText("~%d:animal:%d:%d", finest, static_cast<int>(animal), part);
}

M4 about(V3 pivot, const M4& turn) {
  return translate(pivot.x, pivot.y, pivot.z) * turn * translate(-pivot.x, -pivot.y, -pivot.z);
}

float earFlick(float u) { return u < 0.35f ? 0.35f * std::sin(u / 0.35f * 6.2831f) : 0.0f; }

}  // namespace

// ---- Crops ----

void Scene::drawCrops(const Pass& pass, const core::Building& b, const core::KindDef&, const M4& m) {
  if (b.planted != 1) return;
  setModel(pass.shader, m);
  if (b.kind == core::Kind::field) {
    double g = growth(b, pass.now);
    int stage = g >= 1 ? 2 : g >= 0.35 ? 1 : 0;
    cropMesh(b.crop, stage).draw();
    return;
  }
  // An orchard that has borne fruit before keeps its grown trees between harvests.
  int stage = 0;
  if (pass.now >= b.ripeAt) {
    stage = 3;
  } else if (b.xp > 0) {
    stage = 2;
  } else {
    double g = growth(b, pass.now);
    stage = g >= 0.75 ? 2 : g >= 0.3 ? 1 : 0;
  }
  misc(KeyText("orch:%d:%d", static_cast<int>(b.crop), stage)).draw();
}

// ---- Pen animals ----

void Scene::drawPenAnimals(const Pass& pass, const core::Building& b, const core::KindDef&, const M4& m) {
  const PenRow* row = nullptr;
  for (const PenRow& r : kPens)
    if (r.kind == b.kind) row = &r;
  if (!row) return;
  const Gait& gait = gaitOf(row->animal);
  const AnimalRig& rig = animalRig(row->animal);
  const float anim = pass.anim;
  const Shader& shader = pass.shader;
  if (!pass.depth) ztogl::glUniform1f(lit.uMover, 1);
  for (int i = 0; i < row->count; ++i) {
    float fi = static_cast<float>(i);
    float hv = unitHash(static_cast<uint32_t>(b.id) * 131u + 17u * static_cast<uint32_t>(i));
    float clock = anim * (0.8f + 0.4f * hv) + 50 * hv;
    float n = std::floor(clock / gait.cycle);
    float phase = clock - n * gait.cycle;
    bool walking = phase < gait.walk;
    float d = row->pace * (gait.share * n * gait.cycle + std::min(gait.walk, phase));
    // A closed figure that keeps 8 % inside each edge of the pen.
    auto at = [&](float dist, float* x, float* z) {
      *x = row->x0 + (row->x1 - row->x0) * (0.5f + 0.42f * std::sin(0.5f * dist + fi));
      *z = row->z0 + (row->z1 - row->z0) * (0.5f + 0.42f * std::cos(0.37f * dist + 2 * fi));
    };
    float x, z, ax, az;
    at(d, &x, &z);
    at(d + 0.05f, &ax, &az);
    M4 body = m * translate(x, 0, z) * rotateY(std::atan2(ax - x, az - z));
    int finest = finestFor(transformPoint(body, {0, 0.2f, 0}), kBodyRadius[static_cast<int>(row->animal) % 3]);
    setModel(shader, body);
    misc(animalKey(row->animal, 0, finest)).draw();

    // Diagonal pairs swing together; the chicken's two legs swing in opposition.
    float swing = walking ? std::sin(gait.legFrequency * d) * rig.swing : 0.0f;
    for (int j = 1; j <= rig.legs; ++j) {
      float e = (j == 1 || j == 4) ? swing : -swing;
      setModel(shader, body * about(rig.hip[j - 1], rotateX(e)));
      misc(animalKey(row->animal, j, finest)).draw();
    }

    float nod = 0, turn = 0;
    if (walking) {
      nod = 0.08f * std::sin(22 * d);
    } else {
      float gone = (phase - gait.walk) / (gait.cycle - gait.walk);
      if (row->animal == Animal::chicken) {
        nod = 0.9f * std::max(std::sin(18 * gone), 0.0f);
      } else if (gone < 0.7f) {
        nod = 0.75f + 0.06f * std::sin(9 * anim + fi);  // grazing
      } else {
        float look = 0.5f * std::sin((gone - 0.7f) / 0.3f * 3.14159f);
        turn = hv < 0.5f ? look : -look;
      }
    }
    M4 head = body * about(rig.head, rotateY(turn) * rotateX(nod));
    setModel(shader, head);
    misc(animalKey(row->animal, 5, finest)).draw();

    if (row->animal != Animal::chicken) {
      float period = 4 + 3 * hv;
      float left = gait.earRest + earFlick(std::fmod(7 * hv + anim, period));
      float right = gait.earRest + earFlick(std::fmod(7 * hv + anim + 1.3f, period));
      setModel(shader, head * about(rig.earL, rotateZ(left)));
      misc(animalKey(row->animal, 6, finest)).draw();
      setModel(shader, head * about(rig.earR, rotateZ(-right)));
      misc(animalKey(row->animal, 7, finest)).draw();
    }

    setModel(shader, head * translate(0.004f * std::sin(0.7f * anim + 9 * hv), 0, 0));
    misc(animalKey(row->animal, 8, finest)).draw();
    if (std::fmod(11 * hv + anim, 3.5f + 2 * hv) < 0.14f) {
      setModel(shader, head);
      misc(animalKey(row->animal, 9, finest)).draw();
    }
  }
  if (!pass.depth) ztogl::glUniform1f(lit.uMover, 0);
}

// ---- Effects ----

void Scene::drawBees(const Pass& pass, const core::Building&, const core::KindDef&, const M4& m) {
  for (int j = 0; j < 3; ++j) {
    float fj = static_cast<float>(j);
    float a = (2 + fj) * pass.anim + 2.1f * fj;
    setModel(pass.shader, m * translate(0.5f + 0.3f * std::cos(a), 0.5f + 0.1f * std::sin(1.7f * a),
                                        0.5f + 0.3f * std::sin(a)));
    misc("bee").draw();
  }
}

void Scene::drawFountainWater(const Pass& pass, const core::Building&, const core::KindDef&, const M4& m) {
  const Shader& shader = pass.shader;
  const float anim = pass.anim;
  // The jets' drops are 0.04 across at most, the splashes 0.066.
  const V3 centre = transformPoint(m, {1, 0.9f, 1});
  Mesh& drop = dropMesh(centre, 0.04f);
  Mesh& splash = dropMesh(centre, 0.066f);
  setTint(shader, 0.75f, 0.9f, 1, 0.35f);
  for (int i = 0; i < 6; ++i) {
    float t = fract(0.9f * anim + static_cast<float>(i) / 6);
    setModel(shader, m * translate(1, 0.86f + 0.5f * t - 0.42f * t * t, 1) * scale(1 - 0.5f * t));
    drop.draw();
  }
  for (int j = 0; j < 8; ++j) {
    float fj = static_cast<float>(j);
    float angle = 0.7854f * fj + 0.2f;
    float ca = std::cos(angle), sa = std::sin(angle);
    for (int k = 0; k < 5; ++k) {
      float t = fract(0.8f * anim + static_cast<float>(k) / 5 + 0.13f * fj);
      float r = 0.08f + 0.5f * t;
      setModel(shader, m * translate(1 + r * ca, 0.98f + 0.5f * t - 1.28f * t * t, 1 + r * sa) * scale(0.8f));
      drop.draw();
    }
    // Where the arc lands the water splashes out flat.
    float t = fract(0.8f * anim + 0.13f * fj);
    float s = 0.6f + 1.6f * t;
    setModel(shader, m * translate(1 + 0.58f * ca, 0.195f, 1 + 0.58f * sa) * scale(s, 0.25f, s));
    splash.draw();
  }
  setTint(shader, 0, 0, 0, 0);
}

void Scene::drawChimneySmoke(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m,
                             int look) {
  bool working = kd.group == 2 && !b.queue.empty() && b.queue.front().start <= pass.now &&
                 !core::sleepTime(pass.game, pass.now) && pass.game.strike == 0;
  bool house = kd.group == 3 && b.damage <= 1 && b.fireStart <= 0;
  if (!working && !house) return;
  int32_t key = kindMeshKey(b.kind, std::clamp(b.level, 1, 3), look);
  auto found = kindChimneys.find(key);
  if (found == kindChimneys.end() || found->second.empty()) return;

  const uint32_t id = static_cast<uint32_t>(b.id);
  // A new chance of a fire in the hearth every 75 s.
  const uint32_t period = static_cast<uint32_t>(static_cast<int64_t>(std::floor(pass.now / 75)));
  const float hv = static_cast<float>(mixHash(id * 0x9E3779B1u + period * 40503u) & 0xFFFF) / 65536;
  if (!working) {
    float hour = env.hour;
    bool hearth = env.snow > 0.3f || (hour >= 6 && hour < 8.5f) || hour >= 17.5f || hv < 0.45f;
    if (!hearth) return;
  }

  int chimneys = 0, puffs = 0;
  float rise = 0, base = 0, size = 0, grey = 0, blue = 0;
  if (working) {
    chimneys = static_cast<int>(found->second.size());
    puffs = 6;
    rise = 0.5f, base = 0.5f, size = 1;
    grey = 0.42f + 0.22f * static_cast<float>(mixHash(id * 97u) & 0xFFFF) / 65536;
  } else {
    chimneys = 1;
    puffs = static_cast<int>(3 * hv) + 3;
    rise = 0.3f, base = 0.35f;
    size = 0.7f + 0.6f * static_cast<float>(mixHash(id * 131u + period) & 0xFFFF) / 65536;
    grey = 0.62f + 0.3f * hv;
    blue = 0.03f;
  }

  for (int c = 0; c < chimneys; ++c) {
    V3 top = found->second[static_cast<size_t>(c)];
    for (int k = 0; k < puffs; ++k) {
      float fk = static_cast<float>(k);
      float t = fract(rise * pass.anim + fk / static_cast<float>(puffs) + 0.37f * static_cast<float>(b.id) +
                      0.2f * static_cast<float>(c));
      float x = top.x + 0.04f * std::sin(5 * t + fk) + 0.35f * t * t * env.wind;
      float y = top.y + 0.9f * t;
      float z = top.z + 0.1f * t * t;
      particles.puff(smokePuff(transformPoint(m, {x, y, z}), size * (1.2f * t + base), grey, blue, 0.85f, t));
    }
  }
}

}  // namespace render
