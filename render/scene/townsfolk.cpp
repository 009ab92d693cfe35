// The villagers of the island, walking, working and marked.
//
//   Figure ....... the five parts, limbs and props in the figure's frame
//   Jobs ......... the blow cycle, gatherers' arms, tools and goods, the hunter's shots
//   Rounds ....... arms and props of the actions at the rest point
//   Warming ...... every figure and prop in the caches before it is needed
//   Detail ....... how finely a figure's balls are rounded for its size on screen
//   Section ...... Scene::drawVillagers: who is shown, pose, marks (ring and warm tint)
//
// Every figure is five cached meshes (torso with head, two legs, two arms),
// each limb turned about its joint; what the arms do comes from the running
// job, else from the round at the rest point. Nothing here allocates: keys
// with numbers are formatted on the stack.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/routes.h"
#include "render/scene/keytext.h"
#include "render/scene/poses.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

constexpr float kHip = 0.14f;       // joint height of the legs
constexpr float kShoulder = 0.28f;  // joint height of the arms
constexpr float kRaised = -2.6f;    // an arm held up over the head
constexpr float kQuarterTurn = 1.5707964f;

// One posed figure of the pass: its base matrix and the meshes of its parts.
struct Figure {
  Scene& scene;
  const Scene::Shader& shader;
  M4 base;
  Mesh* const* parts;  // the five part meshes

  void part(int index) { parts[index]->draw(); }
  // The limb turned by `angle` about the joint at height `pivot`.
  void limb(int index, float pivot, float angle) {
    Scene::setModel(shader, base * turnAtJoint(pivot, angle));
    part(index);
  }
  void arms(float left, float right) {
    limb(3, kShoulder, left);
    limb(4, kShoulder, right);
  }
  // A prop placed in the figure's frame.
  void prop(std::string_view key, const M4& local) {
    Scene::setModel(shader, base * local);
    scene.misc(key).draw();
  }
  // Something turned with arm 4 about its shoulder (axe, pick, basket, hammer, carried rifle).
  M4 inHand(float arm) const { return translate(0.088f, kShoulder, 0) * rotateX(arm); }
};

// ---- Jobs ----

// The tool arm of a worker chopping a tree or breaking a rock: wind-up,
// strike at the blow, recovery, resting at 0.3 before the first wind-up and
// after the last blow.
float blowAngle(const core::Gather& g, double now) {
  double start = g.workStart, interval = g.hitSeconds, final = g.yieldAt;
  int blows = g.hits, landed = g.hitsDone(now);
  if (!(interval > 0) || now < start - interval || now > final + 0.3 || landed >= blows) return 0.3f;
  double next = start + landed * interval, prev = next - interval;
  if (now < next - 0.6 * interval) {
    double u = std::clamp((now - prev) / (0.4 * interval), 0.0, 1.0);
    return static_cast<float>(1.05 - 0.75 * u);
  }
  if (now < next - 0.16 * interval) {
    double u = (now - (next - 0.6 * interval)) / (0.44 * interval);
    return static_cast<float>(0.3 - 1.05 * (2 * u - u * u));
  }
  double u = (now - (next - 0.16 * interval)) / (0.16 * interval);
  return static_cast<float>(-0.75 + 1.8 * u * u);
}

// The rifle's kick back along the figure's z in the quarter second after a shot.
float recoil(const core::Gather& g, double now) {
  if (g.hitsDone(now) <= 0) return 0;
  double u = now - g.lastHit(now);
  return u >= 0 && u < 0.25 ? static_cast<float>(0.035 * (1 - 4 * u)) : 0.0f;
}

// Muzzle flash, bullet or impact puff, and powder smoke of every shot of the
// last 0.9 s, in world space from the hunter's own pose (lit pass only).
void drawShots(Scene& scene, const Scene::Shader& shader, const core::Gather& g, double now) {
  float px = 0, pz = 0, heading = 0;
  bool walking = false;
  g.pose(now, &px, &pz, &heading, &walking);
  float sinH = std::sin(heading), cosH = std::cos(heading);
  float mx = px + 0.42f * sinH + 0.055f * cosH, mz = pz + 0.42f * cosH - 0.055f * sinH;
  bool missed = g.fleeing != 0;
  float ex = g.lookX, ez = g.lookZ, ey = 0.16f;
  if (missed) {
    float dx = g.lookX - mx, dz = g.lookZ - mz;
    float d = std::max(std::sqrt(dx * dx + dz * dz), 0.01f);
    dx /= d, dz /= d;
    ex = g.lookX + 1.4f * dx - 0.35f * dz;
    ez = g.lookZ + 1.4f * dz + 0.35f * dx;
    ey = 0.02f;
  }
  double interval = g.hitSeconds;
  // Only the shots of the last 0.9 s can show; a bad interval leaves just the first.
  int first = 0, last = std::min(g.hits, 1) - 1;
  if (interval > 0) {
    double hits = static_cast<double>(g.hits);
    first = static_cast<int>(std::clamp(std::floor((now - 0.9 - g.workStart) / interval), 0.0, hits));
    last = static_cast<int>(std::clamp(std::floor((now - g.workStart) / interval) + 1, -1.0, hits - 1));
  }
  Mesh& steam = scene.misc("steam");
  for (int k = first; k <= last; ++k) {
    double since = now - (g.workStart + k * interval);
    if (since < 0 || since > 0.9) continue;
    float t = static_cast<float>(since);
    if (t < 0.07f) {
      Scene::setTint(shader, 1, 0.85f, 0.3f, 1);
      Scene::setModel(shader, translate(mx, 0.32f, mz) * scale(1.2f + 6 * t));
      steam.draw();
    }
    if (t < 0.14f) {
      Scene::setTint(shader, 1, 0.9f, 0.4f, 1);
      float f = t / 0.14f;
      Scene::setModel(shader,
                      translate(mx + f * (ex - mx), 0.32f + f * (ey - 0.32f), mz + f * (ez - mz)) * rotateY(heading));
      scene.misc("bullet").draw();
    } else if (t < 0.4f) {
      float v = (t - 0.14f) / 0.26f;
      if (missed)
        Scene::setTint(shader, 0.75f, 0.65f, 0.45f, 0.9f - 0.5f * v);  // dust where it struck
      else
        Scene::setTint(shader, 1, 0.95f, 0.8f, 0.9f - 0.5f * v);
      Scene::setModel(shader, translate(ex, ey + 0.1f * v, ez) * scale((0.6f + v) * (missed ? 0.45f : 0.3f)));
      steam.draw();
    }
    // The powder smoke drifts up from the muzzle, see-through.
    float w = t / 0.9f;
    scene.particles.puff(smokePuff({mx + 0.05f * w, 0.32f + 0.22f * w, mz}, 0.3f + 0.6f * w, 0.9f, 0, 0.8f, w));
    Scene::setTint(shader, 0, 0, 0, 0);
  }
}

// Arms, tools and goods of a villager with a gathering, farming or hunting
// job. The mark tint ends right after the arms: what it holds is untinted.
void drawAtWork(Figure& fig, const Scene::Pass& pass, const core::Gather& g, float swing, bool marked) {
  double now = pass.now;
  float anim = pass.anim;
  bool working = g.phase == core::GatherPhase::Working && now < g.workEnd;
  core::NatureKind kind = g.phase == core::GatherPhase::Working ? g.targetKind : g.natureKind;
  const core::GatherDef* def = core::gatherDef(kind);
  int group = def ? def->group : 2;
  bool carrying = g.carryCount > 0 && (g.phase == core::GatherPhase::ToStore || g.phase == core::GatherPhase::Waiting);
  bool hunting = g.hunt != 0;
  bool delivering = g.carryJob != 0;

  float tool = 0;
  if (working) tool = hunting ? 1.45f : group == 2 ? 0.6f + 0.35f * std::sin(8 * anim) : blowAngle(g, now);
  fig.arms(carrying ? kRaised : -0.8f * swing, working ? tool : carrying ? kRaised : 0.8f * swing);
  if (marked) Scene::setTint(fig.shader, 0, 0, 0, 0);

  if (carrying) {
    // A workshop's goods would go in a box; the library has no box model, so
    // only the raised arms show them.
    if (delivering) return;
    M4 overHead = translate(0, 0.47f, 0) * rotateY(kQuarterTurn) * scale(hunting ? 0.28f : 0.55f);
    if (hunting) return fig.prop("item:79", overHead);  // the carcass (item game)
    if (group == 2) return fig.prop("tool:basket", overHead);
    const core::ItemDef* item = core::item(g.carryItem);
    return fig.prop(KeyText("%s:%u", group == 0 ? "logs" : "rubble", item ? item->colour : 0u), overHead);
  }
  if (g.phase == core::GatherPhase::ToHome || delivering) return;

  float arm = working ? tool : 0.8f * swing;
  if (hunting && working) {
    fig.prop("rifle", translate(0.055f, 0.305f, 0.06f - recoil(g, now)));
    if (!pass.depth) drawShots(fig.scene, fig.shader, g, now);
  } else if (hunting) {
    fig.prop("rifle", fig.inHand(arm) * translate(0, -0.13f, 0.02f) * rotateX(1.25f));
  } else if (g.watering != 0) {
    bool pouring = g.watering == 4;
    fig.prop("wateringcan", translate(0.11f, 0.2f, 0.06f) * rotateX(pouring ? 0.7f : 0.3f * arm));
    if (!pouring) return;
    if (!pass.depth) Scene::setTint(fig.shader, 0.55f, 0.75f, 0.95f, 0.85f);
    Mesh& drop = fig.scene.dropMesh(transformPoint(fig.base, {0.11f, 0.1f, 0.3f}), 0.02f);
    for (int i = 0; i < 5; ++i) {
      double phase = 2.2 * static_cast<double>(anim) + 0.2 * i;
      float t = static_cast<float>(phase - std::floor(phase));
      Scene::setModel(fig.shader, fig.base *
                                      translate(0.11f + 0.02f * std::sin(2.1f * static_cast<float>(i)),
                                                0.12f - 0.14f * t, 0.26f + 0.015f * static_cast<float>(i)) *
                                      scale(0.35f, 0.5f, 0.35f));
      drop.draw();
    }
    if (!pass.depth) Scene::setTint(fig.shader, 0, 0, 0, 0);
  } else {
    const char* key = group == 0 ? "tool:axe" : group == 1 ? "tool:pick" : "tool:basket";
    fig.prop(key, fig.inHand(arm) * translate(0, -0.12f, 0.01f) * rotateX(0.25f));
  }
}

// ---- Rounds ----

bool hammers(core::Job job) {  // woodcutter, mason, butcher, smith, shipwright, feller
  using J = core::Job;
  return job == J::woodcutter || job == J::mason || job == J::butcher || job == J::smith || job == J::shipwright ||
         job == J::feller;
}
bool stirs(core::Job job) {  // baker, dairy, cook, beekeeper, brewer
  using J = core::Job;
  return job == J::baker || job == J::dairy || job == J::cook || job == J::beekeeper || job == J::brewer;
}

// Arms and props of the action of a round; plain swinging arms off a round.
// Props are drawn under the figure's tint.
void drawOnRound(Figure& fig, const Scene::Pass& pass, const core::Villager& v, bool walking, float swing) {
  float rest[2] = {0, 0};
  bool onRound = false;
  PenAct act;
  float wx = 0, wz = 0;
  if (!walkerTarget(v.id, &wx, &wz) && core::villagerRest(pass.game, v, &rest[0], &rest[1])) {
    float x = rest[0], z = rest[1], facing = 0;
    bool moving = false;
    roundPose(pass.game, v, pass.now, rest[0], rest[1], &x, &z, &facing, &moving, &act, &onRound);
  }
  if (!onRound) return fig.arms(-0.8f * swing, 0.8f * swing);

  float anim = pass.anim, id = static_cast<float>(v.id), p = act.phase;
  float rhythm = 5 + 0.4f * static_cast<float>(v.id % 5);
  switch (act.code) {
    case 11: {  // a corner of the field
      float sway = 0.3f * std::sin(id + 5 * anim);
      return fig.arms(1.4f + sway, 1.4f - sway);
    }
    case 10:
      return fig.arms(0.1f, 0.9f + 0.5f * std::sin(id + 4 * anim));
    case 9: {  // the side spot: lowering a box, which has no model
      float q = std::min(1.6f * p, 1.0f);
      return fig.arms(1.3f - 0.5f * q, 1.3f - 0.5f * q);
    }
    case 3:
    case 8:
      if (walking) return fig.arms(kRaised, kRaised);  // a box over the head, which has no model
      if (hammers(v.job)) {
        float h = std::max(std::sin(id + rhythm * anim), 0.0f) * 1.5f - 0.2f;
        fig.arms(0.7f, -h);
        return fig.prop("hammer", fig.inHand(-h) * translate(0, -0.13f, 0.02f) * rotateX(1.2f));
      }
      if (stirs(v.job)) {
        float a = id + 0.8f * rhythm * anim;
        return fig.arms(1 + 0.35f * std::sin(a), 1 + 0.35f * std::sin(a + 1.6f));
      }
      {
        float a = 0.3f * std::sin(id + 1.1f * rhythm * anim);
        return fig.arms(0.9f + a, 0.9f - a);
      }
    case 4:  // sweeping along the pen or the front
      fig.arms(0.7f, 0.9f);
      return fig.prop("broom",
                      translate(0.02f, 0.2f, 0.1f) * rotateY(0.45f * std::sin(id + 6 * anim)) * rotateX(0.55f));
    case 2: {  // throwing feed
      fig.arms(0.95f, 0.5f + 0.8f * std::max(std::sin(30 * p), 0.0f));
      fig.prop("bowl", translate(-0.06f, 0.2f, 0.13f));
      Mesh& grain = fig.scene.misc("grain");
      for (int i = 0; i < 5; ++i) {
        float u = 6.5f * p + 0.2f * static_cast<float>(i);
        u -= std::floor(u);
        Scene::setModel(fig.shader, fig.base * translate(0.03f * static_cast<float>(i) - 0.01f,
                                                         0.01f + 0.25f * (1 - u * u), 0.18f + 0.3f * u));
        grain.draw();
      }
      return;
    }
    case 1:  // tipping the bucket
      fig.arms(0.75f, 0.75f);
      return fig.prop(
          "bucket", translate(0, 0.12f, 0.16f) * rotateX(0.3f + 0.6f * std::sin(3.14159f * std::min(1.3f * p, 1.0f))));
    case 7:
      return fig.arms(-0.8f * swing, 0.8f * swing);
    default:
      break;
  }
  if (!walking) return fig.arms(0, 0);
  fig.arms(-0.8f * swing, 0.2f);
  if (act.code == 6) fig.prop("broom", translate(0.09f, 0.3f, 0) * rotateX(-0.5f));
  if (act.code == 5) fig.prop("bucket", translate(0.11f, 0.12f, 0.02f));
}

// ---- Warming ----

uint32_t figureSeed(const core::Villager& v) { return (v.look & 0x3FFFFFFFu) | (static_cast<uint32_t>(v.sex) << 30); }

// The five parts of everyone's figure and every prop the section may draw,
// built ahead of need: the caches build on a miss, and a villager first seen
// mid-game (out of a door, back from sea, well again) would otherwise build
// in a steady frame. The fingerprint costs a few operations per villager.
void warmFigures(Scene& scene, const core::Game& game) {
  uint32_t key = static_cast<uint32_t>(game.villagers.size());
  for (const core::Villager& v : game.villagers) key = mixHash(key ^ figureSeed(v)) + static_cast<uint32_t>(v.job);
  if (scene.figuresWarm && key == scene.figuresWarmKey && scene.villagerMeshes.size() >= scene.figuresWarmFigures &&
      scene.namedMeshes.size() >= scene.figuresWarmNamed)
    return;
  scene.figureParts.resize(game.villagers.size());
  for (size_t i = 0; i < game.villagers.size(); ++i) {
    const core::Villager& v = game.villagers[i];
    Scene::FigureParts& figure = scene.figureParts[i];
    figure.job = v.job, figure.seed = figureSeed(v);
    for (int finest = 0; finest <= Scene::kFigureFinest; ++finest)
      for (int part = 0; part < 5; ++part)
        figure.parts[finest][part] = &scene.villagerMesh(v.job, figure.seed, part, finest);
  }
  for (const char* key : {"selring", "tool:axe", "tool:pick", "tool:basket", "rifle", "bullet", "steam", "drop",
                          "~0:drop", "wateringcan", "broom", "bowl", "grain", "bucket", "hammer", "item:79"})
    scene.misc(key);
  for (const core::GatherDef& def : core::kGather) {
    const core::ItemDef* item = core::item(def.item);
    if (def.group < 2 && item) scene.misc(KeyText("%s:%u", def.group == 0 ? "logs" : "rubble", item->colour));
  }
  scene.figuresWarm = true;
  scene.figuresWarmKey = key;
  scene.figuresWarmFigures = scene.villagerMeshes.size();
  scene.figuresWarmNamed = scene.namedMeshes.size();
}

}  // namespace

// ---- Detail ----

int Scene::finestFor(V3 at, float radius) const {
  // A ball's facets stray from its outline by about 1 % of its radius at two
  // subdivisions, 4 % at one and 15 % at none. Balls keep the outline of the
  // finest within half a pixel: one subdivision below 9 pixels of radius,
  // none below 3 (a villager's head at the default zoom).
  if (!detailBySize) return kFigureFinest;
  float pixels = figureScale.pixels * radius;
  if (figureScale.perspective) pixels /= std::max(dot(at - figureScale.eye, figureScale.forward), 0.05f);
  if (pixels >= 9) return kFigureFinest;
  return pixels >= 3 ? 1 : 0;
}

Mesh& Scene::dropMesh(V3 at, float radius) { return misc(finestFor(at, radius) == 0 ? "~0:drop" : "drop"); }

// ---- Section ----

void Scene::drawVillagers(const Pass& pass, const Ghost& ghost) {
  const core::Game& game = pass.game;
  const Shader& shader = pass.shader;
  warmFigures(*this, game);
  int moved = ghost.hiddenBuilding();
  for (size_t index = 0; index < game.villagers.size(); ++index) {
    const core::Villager& v = game.villagers[index];
    if (firstPersonVillager != 0 && v.id == firstPersonVillager) continue;
    const core::Gather* g = core::gatherOf(game, v.id);
    // The people of a building being moved go with it, except those out gathering.
    int owner = v.work != 0 ? v.work : v.home;
    if (!g && moved != 0 && owner == moved && game.building(owner)) continue;
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    if (!villagerPose(game, v, pass.now, 0, &x, &z, &facing, &walking)) continue;

    // The warmed part meshes, checked against the villager (a fingerprint
    // can collide); looked up in the cache when they do not match.
    uint32_t seed = figureSeed(v);
    float size = (v.child & 1) ? 0.62f : 1.0f;
    int finest = finestFor({x, 0.3f * size, z}, 0.07f * size);  // the head's radius
    Mesh* looked[5];
    Mesh* const* parts = looked;
    if (index < figureParts.size() && figureParts[index].job == v.job && figureParts[index].seed == seed &&
        figureParts[index].parts[finest][0]) {
      parts = figureParts[index].parts[finest];
    } else {
      for (int part = 0; part < 5; ++part) looked[part] = &villagerMesh(v.job, seed, part, finest);
    }
    Figure fig{*this, shader, translate(x, 0, z) * rotateY(facing) * scale(size), parts};
    float swing = walking ? 0.55f * std::sin(static_cast<float>(v.id) + 9 * pass.anim) : 0.0f;

    // Marks: a ring on the ground (not turned or scaled with the figure) and a
    // warm tint; the focus wins over the selection.
    bool focused = v.id == focusedVillager;
    bool marked = !pass.depth && v.id != 0 && (focused || v.id == selectedVillager);
    if (marked) {
      float anim = pass.anim;
      float ring = focused ? 1 + 0.35f * (0.5f + 0.5f * std::sin(9 * anim)) : 1 + 0.08f * std::sin(6 * anim);
      setModel(shader, translate(x, 0, z) * scale(ring, 1, ring));
      misc("selring").draw();
      if (focused) setTint(shader, 1, 1, 0.7f, 0.65f * (0.5f + 0.5f * std::sin(12 * anim)));
      else setTint(shader, 1, 0.92f, 0.55f, 0.25f + 0.1f * std::sin(6 * anim));
    }

    setModel(shader, fig.base);
    fig.part(0);
    fig.limb(1, kHip, swing);
    fig.limb(2, kHip, -swing);
    if (g) {
      drawAtWork(fig, pass, *g, swing, marked);
    } else {
      drawOnRound(fig, pass, v, walking, swing);
      if (marked) setTint(shader, 0, 0, 0, 0);
    }
  }
}

}  // namespace render
