// The villagers of the world pass through the recording GL table: every
// drawn mesh is kept with the model matrix and tint it was drawn with, and
// read back in the figure's own frame, so arm angles, tools, goods, marks
// and shots are checked against the game's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/routes.h"
#include "render/scene/gl.h"
#include "render/scene/poses.h"
#include "render/scene/scene.h"
#include "tests/render/draw_log.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::M4;
using render::Scene;

// Second 6660: three whole cycles of 1920 and 900 seconds into the fourth. Tests set legs and work
// starts a few seconds before it, so the value must stay well above zero.
constexpr double kNoon = 3 * 1920.0 + 900;
// Enough for float matrices multiplied back through an inverse. Checks that need more slack, such
// as the blow cycle and the bullet's end point, pass a wider tolerance of their own.
constexpr float kTol = 2e-4f;

using Drawn = testgl::Drawn;

// The inverse of a rigid transform with uniform scale k: S(1/k) · Rᵀ · T(−t).
M4 inverseRigid(const M4& m, float k) {
  // Entries 3, 7, 11 and 15 are not written below, so they keep what M4 starts with. The result is
  // a proper inverse only if that is 0, 0, 0, 1.
  M4 r;
  // Matrices are stored by column. The upper 3×3 of m is k·R, so its transpose is k·Rᵀ and
  // dividing by k² leaves Rᵀ/k. For a child with k = 0.62 the factor is 0.62 / 0.3844 = 1.613,
  // which is 1/0.62.
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = m.m[row * 4 + c] / (k * k);
  // The translation needs the finished 3×3 part of r, so this loop has to follow the first one. It
  // undoes m's translation after turning and scaling it into the local frame.
  for (int row = 0; row < 3; ++row) {
    float t = 0;
    for (int c = 0; c < 3; ++c) t += r.m[c * 4 + row] * m.m[12 + c];
    r.m[12 + row] = -t;
  }
  return r;
}
// Entry 5 holds cos a and entry 6 sin a, each times the same scale, so a uniform scale cancels in
// atan2. Results lie within ±π, which covers the raised arms at -2.6.
float angleX(const M4& local) { return std::atan2(local.m[6], local.m[5]); }  // the turn of Rx(a) in a local matrix

// Fixture for a cleared island whose villagers and jobs are filled in by hand. A test adds them,
// calls pass() for one moment, then looks draws up by mesh name and reads them in world
// coordinates or, through local(), in the figure's frame.
class RecordedVillagers : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it is asked for here
    // before the scene is touched.
    if (HasFatalFailure()) return;
    scene.depth.uTint = -1;  // as the real depth program: no tint uniform
    clearIsland();
    // Tests hold references to what they add.
    game.buildings.reserve(8), game.villagers.reserve(8), game.gathers.reserve(8);
  }

  // The reference points into game.villagers and stays good while the list holds no more than the
  // eight reserved. Clearing the list keeps the capacity but ends earlier references.
  core::Villager& addVillager(int id, core::Job job, uint32_t look = 1234) {
    core::Villager v;
    v.id = id, v.job = job, v.look = look, v.sex = 1;
    game.villagers.push_back(v);
    return game.villagers.back();
  }
  // A job standing at (10.5, 10.5) facing +z toward (10.5, 12).
  core::Gather& addGather(int id, core::NatureKind kind, core::GatherPhase phase) {
    // From and to are the same point, so the leg has no length and the look point gives the
    // facing. Tests that need a walker overwrite legFromX and the leg times afterwards.
    core::Gather g;
    g.villagerId = id, g.natureKind = kind, g.targetKind = kind, g.phase = phase;
    g.legFromX = g.legToX = 10.5f, g.legFromZ = g.legToZ = 10.5f;
    g.lookX = 10.5f, g.lookZ = 12;
    game.gathers.push_back(g);
    return game.gathers.back();
  }
  // Rebuilds the seed used in the mesh names: the low 30 bits of look, with sex from bit 30 up.
  // Look 1234 and sex 1 give 1234 + 1073741824 = 1073743058.
  uint32_t seedOf(const core::Villager& v) const { return (v.look & 0x3FFFFFFFu) | (uint32_t{v.sex} << 30); }

  // One world pass; returns its draws, and keeps the tint writes and the tint left at the end.
  const std::vector<Drawn>& pass(double now, float anim, bool depth = false) {
    // The returned reference is the member `drawn`, which the next pass replaces. Draw pointers
    // taken from an earlier pass are then stale and must be looked up again.
    const Scene::Shader& shader = depth ? scene.depth : scene.lit;
    // Clearing first keeps the log, the tint count and any later count of GL calls limited to this
    // one pass.
    testgl::recorder().calls.clear();
    scene.drawWorld(game, shader, now, anim, 0, ghost, depth);
    drawn = testgl::drawLog(scene, shader);
    // Argument 0 of glUniform4f is the location and argument 4 the alpha. A pass that writes no
    // tint leaves lastTint at 0, and the depth shader with uTint -1 is not searched at all.
    tintWrites = 0, lastTint = 0;
    for (const testgl::Call& call : testgl::recorder().calls)
      if (call.name == "glUniform4f" && shader.uTint >= 0 && call.args[0] == shader.uTint)
        ++tintWrites, lastTint = static_cast<float>(call.args[4]);
    return drawn;
  }
  // Matches the whole name and keeps draw order, which the drop and grain checks use to pair a
  // draw with its index. The pointers go into `draws`, which must outlive them.
  static std::vector<const Drawn*> named(const std::vector<Drawn>& draws, const std::string& name) {
    std::vector<const Drawn*> found;
    for (const Drawn& d : draws)
      if (d.mesh == name) found.push_back(&d);
    return found;
  }
  // Null stands both for a mesh that is missing and for one drawn more than once, so asserting the
  // result proves exactly one draw.
  static const Drawn* one(const std::vector<Drawn>& draws, const std::string& name) {
    auto found = named(draws, name);
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The key is made of job, seed and part index. Index 0 is the torso, 1 and 2 are the legs, 3 and
  // 4 the arms. A changed job therefore names a different set of meshes.
  std::string part(const core::Villager& v, int index) const {
    return "villager:" + std::to_string(static_cast<int>(v.job)) + ":" + std::to_string(seedOf(v)) + ":" +
           std::to_string(index);
  }
  // The figure's base matrix F from its pose, for reading draws in its frame.
  M4 frameOf(const core::Villager& v, double now, float* size = nullptr) {
    // Position and facing come from Scene::villagerPose itself, so a reading in this frame cannot
    // show that the pose is wrong. Where the place matters, tests check world coordinates as well.
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    EXPECT_TRUE(Scene::villagerPose(game, v, now, 0, &x, &z, &facing, &walking));
    float k = (v.child & 1) ? 0.62f : 1.0f;
    if (size) *size = k;
    return render::translate(x, 0, z) * render::rotateY(facing) * render::scale(k);
  }
  // Takes the base matrix off the front of the model matrix: with model = F · L this returns L,
  // the part's own offset and turn, wherever the villager stands and whichever way he faces.
  M4 local(const core::Villager& v, double now, const Drawn& d) {
    float k = 1;
    M4 f = frameOf(v, now, &k);
    return inverseRigid(f, k) * d.model;
  }
  // Works for legs too, as they also turn about x. ADD_FAILURE is used because an ASSERT cannot
  // stand in a function that returns a value, and 99 is an angle atan2 cannot give, so the
  // caller's comparison fails as well.
  float arm(const std::vector<Drawn>& draws, const core::Villager& v, double now, int index) {
    const Drawn* d = one(draws, part(v, index));
    if (!d) {
      ADD_FAILURE() << "part " << index << " not drawn once";
      return 99;
    }
    return angleX(local(v, now, *d));
  }

  std::vector<Drawn> drawn;  // of the last pass
  int tintWrites = 0;
  float lastTint = 0;        // alpha of the last tint written
};

// ---- The figure ----

TEST_F(RecordedVillagers, AWalkerSwingsLegsAndArmsInOppositionInBothPasses) {
  core::Villager& v = addVillager(3, core::Job::feller);
  core::Gather& g = addGather(3, core::NatureKind::pine, core::GatherPhase::ToTarget);
  // kNoon is halfway through the ten-second leg from x 5 to x 15, so the walker is at x 10, the
  // value checked on the torso below.
  g.legFromX = 5, g.legToX = 15, g.legStart = kNoon - 5, g.legEnd = kNoon + 5;
  // The villager's id shifts the swing so that people do not step in time. Here sin(3 + 6.3) is
  // about 0.124 and s about 0.068, which puts arm 4 near 0.055 and the axe near 0.305.
  float anim = 0.7f, s = 0.55f * std::sin(3 + 9 * anim);
  for (bool depth : {false, true}) {
    const auto& draws = pass(kNoon, anim, depth);
    ASSERT_TRUE(one(draws, part(v, 0))) << "depth " << depth;
    if (!depth) {
      EXPECT_EQ(one(draws, part(v, 0))->mover, 1) << "figures are drawn as movers";
    }
    EXPECT_NEAR(arm(draws, v, kNoon, 1), s, kTol);
    EXPECT_NEAR(arm(draws, v, kNoon, 2), -s, kTol);
    EXPECT_NEAR(arm(draws, v, kNoon, 3), -0.8f * s, kTol);
    EXPECT_NEAR(arm(draws, v, kNoon, 4), 0.8f * s, kTol);
    const Drawn* axe = one(draws, "tool:axe");
    ASSERT_TRUE(axe) << "the feller walks with his axe";
    M4 l = local(v, kNoon, *axe);
    EXPECT_NEAR(angleX(l), 0.8f * s + 0.25f, kTol) << "turned with arm 4, then 0.25";
    // Turning about x leaves the x offset alone, so this holds at every point of the swing.
    EXPECT_NEAR(l.m[12], 0.088f, kTol);
  }
  // The torso stands on the route: F = T(x, 0, z) · Ry(facing), facing +x.
  const Drawn* torso = one(pass(kNoon, anim), part(v, 0));
  ASSERT_TRUE(torso);
  EXPECT_NEAR(torso->model.m[12], 10, kTol);
  EXPECT_NEAR(torso->model.m[14], 10.5f, kTol);
  EXPECT_NEAR(torso->model.m[8], 1, kTol) << "figure +z turned to world +x";
}

TEST_F(RecordedVillagers, StandingLegsAreStillAndTheFirstPersonVillagerIsMissingFromBothPasses) {
  core::Villager& v = addVillager(4, core::Job::forager);
  addGather(4, core::NatureKind::berryBush, core::GatherPhase::Waiting);
  // This pass also shows that the figure is drawn at this moment; without that, the empty lists
  // further down would prove nothing.
  const auto& draws = pass(kNoon, 1.3f);
  EXPECT_NEAR(arm(draws, v, kNoon, 1), 0, kTol);
  EXPECT_NEAR(arm(draws, v, kNoon, 2), 0, kTol);
  scene.firstPersonVillager = 4;
  for (bool depth : {false, true}) {
    const auto& hidden = pass(kNoon, 1.3f, depth);
    for (int p = 0; p < 5; ++p) EXPECT_TRUE(named(hidden, part(v, p)).empty());
    EXPECT_TRUE(named(hidden, "tool:basket").empty());
  }
}

TEST_F(RecordedVillagers, AChildIsSmallerButItsRingIsNot) {
  core::Villager& v = addVillager(5, core::Job::none);
  // Bit 0 of child selects the 0.62 scale, the same bit frameOf() reads.
  v.child = 1;
  addGather(5, core::NatureKind::berryBush, core::GatherPhase::Waiting);
  scene.selectedVillager = 5;
  float anim = 0.4f;
  const auto& draws = pass(kNoon, anim);
  const Drawn* torso = one(draws, part(v, 0));
  const Drawn* ring = one(draws, "selring");
  ASSERT_TRUE(torso && ring);
  EXPECT_NEAR(torso->model.m[5], 0.62f, kTol);
  // The ring pulses in x and z only. At anim 0.4, sin(2.4) is about 0.675 and rho about 1.054. Had
  // the ring been drawn in the child's frame, its y entry would read 0.62 instead of 1.
  float rho = 1 + 0.08f * std::sin(6 * anim);
  EXPECT_NEAR(ring->model.m[0], rho, kTol);
  EXPECT_NEAR(ring->model.m[5], 1, kTol);
  EXPECT_NEAR(ring->model.m[10], rho, kTol);
  EXPECT_NEAR(ring->model.m[12], 10.5f, kTol);
}

TEST_F(RecordedVillagers, FocusWinsOverSelectionAndTheDepthPassMarksNothing) {
  core::Villager& v = addVillager(6, core::Job::feller);
  addGather(6, core::NatureKind::pine, core::GatherPhase::Waiting);
  float anim = 0.3f;
  // At anim 0.3 a selected villager has a ring of about 1.078 and a tint alpha of about 0.347, a
  // focused one about 1.250 and 0.181. The third row sets both ids and expects the focused
  // numbers.
  struct Case {
    int selected, focused;
    float ring, r, g, b, a;
  } cases[] = {
      {6, 0, 1 + 0.08f * std::sin(6 * anim), 1, 0.92f, 0.55f, 0.25f + 0.1f * std::sin(6 * anim)},
      {0, 6, 1 + 0.35f * (0.5f + 0.5f * std::sin(9 * anim)), 1, 1, 0.7f, 0.65f * (0.5f + 0.5f * std::sin(12 * anim))},
      {6, 6, 1 + 0.35f * (0.5f + 0.5f * std::sin(9 * anim)), 1, 1, 0.7f, 0.65f * (0.5f + 0.5f * std::sin(12 * anim))},
  };
  for (const Case& c : cases) {
    scene.selectedVillager = c.selected, scene.focusedVillager = c.focused;
    const auto& draws = pass(kNoon, anim);
    const Drawn* ring = one(draws, "selring");
    ASSERT_TRUE(ring) << c.selected << "/" << c.focused;
    EXPECT_NEAR(ring->model.m[0], c.ring, kTol);
    EXPECT_EQ(ring->tint[3], 0) << "the ring itself is drawn before the tint";
    for (int p = 0; p < 5; ++p) {
      const Drawn* d = one(draws, part(v, p));
      ASSERT_TRUE(d);
      EXPECT_NEAR(d->tint[0], c.r, kTol);
      EXPECT_NEAR(d->tint[1], c.g, kTol);
      EXPECT_NEAR(d->tint[2], c.b, kTol);
      EXPECT_NEAR(d->tint[3], c.a, kTol);
    }
    const Drawn* axe = one(draws, "tool:axe");
    ASSERT_TRUE(axe);
    EXPECT_EQ(axe->tint[3], 0) << "a worker's tool is untinted";
    EXPECT_EQ(lastTint, 0) << "the tint ends with the villager";
  }
  scene.selectedVillager = scene.focusedVillager = 6;
  const auto& depth = pass(kNoon, anim, true);
  EXPECT_TRUE(named(depth, "selring").empty());
  EXPECT_EQ(tintWrites, 0);
  EXPECT_EQ(named(depth, part(v, 0)).size(), 1u);
}

TEST_F(RecordedVillagers, FiguresAreBuiltBeforeTheyAreFirstSeen) {
  core::Villager& v = addVillager(19, core::Job::smith);
  // Hides the villager while his meshes should still be made, so that no upload falls into the
  // frame in which he first appears.
  v.sickUntil = kNoon + 100;  // not shown
  addGather(19, core::NatureKind::berryBush, core::GatherPhase::Waiting);
  pass(kNoon, 1);
  EXPECT_TRUE(named(drawn, part(v, 0)).empty());
  size_t figures = scene.villagerMeshes.size(), props = scene.namedMeshes.size();
  // Detail levels run from 0 to kFigureFinest, hence the plus one. One villager in one set of
  // clothes fills this many cache entries.
  const size_t parts = 5 * (render::Scene::kFigureFinest + 1);  // five parts at every detail
  EXPECT_EQ(figures, parts) << "the sick villager's five parts are ready";
  EXPECT_GT(props, 15u);
  v.sickUntil = 0;  // well again: drawn from the caches alone
  pass(kNoon, 1);
  EXPECT_EQ(named(drawn, part(v, 0)).size(), 1u);
  // pass() cleared the log, so a count of zero means that this very pass uploaded no vertex data.
  EXPECT_EQ(testgl::recorder().count("glBufferData"), 0);
  EXPECT_EQ(scene.villagerMeshes.size(), figures);
  // Spoils the quick per-villager entry so that its seed no longer matches. The figure has to be
  // found through the full mesh cache and still be drawn once.
  scene.figureParts[0].seed ^= 1;  // as after a fingerprint collision: the cache is asked instead
  pass(kNoon, 1);
  EXPECT_EQ(named(drawn, part(v, 0)).size(), 1u);
  // The job is part of the mesh key, so a second full set is added while the feller-style lookup
  // by old key keeps its own entries: the total becomes twice `parts`.
  v.job = core::Job::baker;  // new clothes: warmed again at once
  v.sickUntil = kNoon + 100;
  pass(kNoon, 1);
  EXPECT_EQ(scene.villagerMeshes.size(), figures + parts);
  // Afterwards the count is one set and not two: only the baker's clothes are in use, and they are
  // rebuilt although the villager is still sick and not drawn.
  scene.lost();
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  pass(kNoon, 1);
  EXPECT_EQ(scene.villagerMeshes.size(), parts) << "a lost context empties the caches; they are filled again";
  EXPECT_EQ(scene.namedMeshes.count("rifle"), 1u);
}

// ---- Gathering and farming ----

TEST_F(RecordedVillagers, TheBlowCycleOfAWoodcutter) {
  core::Villager& v = addVillager(7, core::Job::feller);
  core::Gather& g = addGather(7, core::NatureKind::pine, core::GatherPhase::Working);
  double start = kNoon;
  // Three blows one second apart fall at start, start + 1 and start + 2, and the last of them is
  // yieldAt.
  g.workStart = start, g.hitSeconds = 1, g.hits = 3, g.yieldAt = start + 2, g.workEnd = start + 3.6;
  // (time after the work start, arm 4): wind-up from 0.6 intervals before the
  // first blow, strike in the last 16 %, recovery in the first 40 % after it.
  struct Case {
    // Arm 4 rests at 0.3, winds up to -0.75 and strikes to 1.05. The wind-up slows toward its end:
    // at -0.38 it is half through its 0.44 and has covered 0.75 of the way. The strike gains
    // speed: at -0.08, half through, it has covered a quarter, -0.75 + 1.8 / 4 = -0.3. Recovery is
    // even, so 0.2 gives 0.675. From yieldAt on, the table expects rest.
    double t;
    float w;
  } cases[] = {
      {-1.5, 0.3f},    {-0.6, 0.3f},    {-0.38, 0.3f - 1.05f * 0.75f},
      {-0.16, -0.75f}, {-0.08, -0.3f},  {0, 1.05f},
      {0.2, 0.675f},   {0.38, 0.3375f}, {0.84, -0.75f},
      {1.0, 1.05f},    {1.3, 0.4875f},  {1.92, -0.3f},
      {2.0, 0.3f},     {3.0, 0.3f},
  };
  for (const Case& c : cases) {
    double now = start + c.t;
    const auto& draws = pass(now, 1);
    EXPECT_NEAR(arm(draws, v, now, 4), c.w, 1e-3f) << "at " << c.t;
    EXPECT_NEAR(arm(draws, v, now, 3), 0, kTol) << "the other arm hangs";
    const Drawn* axe = one(draws, "tool:axe");
    ASSERT_TRUE(axe);
    EXPECT_NEAR(angleX(local(v, now, *axe)), c.w + 0.25f, 1e-3f);
  }
  // A final blow earlier than the count says: 0.3 s after it the arm rests.
  g.yieldAt = start + 0.5;
  // By the count alone, 0.9 would be a tenth of a second before the second blow, in the middle of
  // the strike. The earlier yieldAt has to win and leave the arm at rest.
  const auto& late = pass(start + 0.9, 1);
  EXPECT_NEAR(arm(late, v, start + 0.9, 4), 0.3f, kTol);
}

TEST_F(RecordedVillagers, ToolsByGroupAndPickingArms) {
  struct Case {
    core::NatureKind kind;
    const char* tool;
  } cases[] = {{core::NatureKind::oak, "tool:axe"},
               {core::NatureKind::boulder, "tool:pick"},
               {core::NatureKind::herbs, "tool:basket"}};
  for (const Case& c : cases) {
    game.villagers.clear(), game.gathers.clear();
    // The villager is a forager in each case, yet he must hold an axe or a pick: the tool follows
    // targetKind and not the job.
    core::Villager& v = addVillager(8, core::Job::forager);
    core::Gather& g = addGather(8, core::NatureKind::pine, core::GatherPhase::Working);
    g.targetKind = c.kind;  // the kind worked now decides, not the job's
    // The first blow is five seconds away and the wind-up begins 0.6 before it, so axe and pick
    // arms are at rest. Picking has no blows and follows anim: at 0.9 the arm is at about 0.88.
    g.workStart = kNoon + 5, g.hitSeconds = 1, g.hits = 2, g.yieldAt = kNoon + 6, g.workEnd = kNoon + 8;
    float anim = 0.9f;
    const auto& draws = pass(kNoon, anim);
    EXPECT_TRUE(one(draws, c.tool)) << c.tool;
    if (std::string(c.tool) == "tool:basket")
      EXPECT_NEAR(arm(draws, v, kNoon, 4), 0.6f + 0.35f * std::sin(8 * anim), kTol);
    else
      EXPECT_NEAR(arm(draws, v, kNoon, 4), 0.3f, kTol) << "resting before the wind-up";
    // g refers to the entry in the game's list, so the next pass sees the new phase without adding
    // the job again.
    g.phase = core::GatherPhase::ToHome;
    EXPECT_TRUE(named(pass(kNoon, anim), c.tool).empty()) << "nothing in hand on the way home";
  }
}

TEST_F(RecordedVillagers, CarriedGoodsOverTheHead) {
  const core::ItemDef* wood = core::item(core::Item::wood);
  ASSERT_TRUE(wood);
  // Goods meshes carry their colour in the name as a decimal number: 0x9A6A3C is 10119740, the
  // number in the "logs" key below. A changed item colour would break that key, and this line
  // tells why.
  EXPECT_EQ(wood->colour, 0x9A6A3Cu);
  const core::ItemDef* stone = core::item(core::Item::stone);
  ASSERT_TRUE(stone);
  struct Case {
    core::NatureKind kind;
    core::Item item;
    uint8_t hunt;
    // In the last row a nonzero carryJob leaves the goods undrawn while both arms still go up to
    // -2.6.
    int32_t carryJob;
    core::GatherPhase phase;
    std::string goods;  // empty: nothing but the figure
    float size;
  } cases[] = {
      {core::NatureKind::pine, core::Item::wood, 0, 0, core::GatherPhase::ToStore, "logs:10119740", 0.55f},
      {core::NatureKind::stone, core::Item::stone, 0, 0, core::GatherPhase::Waiting,
       "rubble:" + std::to_string(stone->colour), 0.55f},
      {core::NatureKind::mushrooms, core::Item::mushroom, 0, 0, core::GatherPhase::ToStore, "tool:basket", 0.55f},
      {core::NatureKind::berryBush, core::Item::game, 1, 0, core::GatherPhase::ToStore, "item:79", 0.28f},
      {core::NatureKind::berryBush, core::Item::bread, 0, 12, core::GatherPhase::ToStore, "", 0},
  };
  for (const Case& c : cases) {
    game.villagers.clear(), game.gathers.clear();
    core::Villager& v = addVillager(9, core::Job::quarrier);
    core::Gather& g = addGather(9, c.kind, c.phase);
    g.legFromX = 5, g.legStart = kNoon - 5, g.legEnd = kNoon + 5;
    g.carryItem = c.item, g.carryCount = 4, g.hunt = c.hunt, g.carryJob = c.carryJob;
    const auto& draws = pass(kNoon, 2.2f);
    EXPECT_NEAR(arm(draws, v, kNoon, 3), -2.6f, kTol) << c.goods;
    EXPECT_NEAR(arm(draws, v, kNoon, 4), -2.6f, kTol) << c.goods;
    int figure = 0, other = 0;
    // Sorts draws by the start of their name. Those starting with "vao:" count for neither side,
    // so `other` is what is drawn in addition to the five figure parts.
    for (const Drawn& d : draws) {
      if (d.mesh.rfind("villager:", 0) == 0)
        ++figure;
      else if (d.mesh.rfind("vao:", 0) != 0)
        ++other;
    }
    EXPECT_EQ(figure, 5);
    EXPECT_EQ(other, c.goods.empty() ? 0 : 1) << "nothing else is drawn for a carrying villager";
    if (c.goods.empty()) continue;
    const Drawn* goods = one(draws, c.goods);
    ASSERT_TRUE(goods) << c.goods;
    // In the figure's frame the load sits 0.47 up. A quarter turn about y moves the scale into
    // entry 8, so that one number checks both the turn and the size.
    M4 l = local(v, kNoon, *goods);
    EXPECT_NEAR(l.m[13], 0.47f, kTol);
    EXPECT_NEAR(l.m[8], c.size, kTol) << "turned a quarter and scaled";
  }
}

TEST_F(RecordedVillagers, WateringCarriesTheCanAndPoursDrops) {
  core::Villager& v = addVillager(10, core::Job::farmer);
  core::Gather& g = addGather(10, core::NatureKind::berryBush, core::GatherPhase::ToTarget);
  g.fieldId = 3;
  g.legFromX = 5, g.legStart = kNoon - 5, g.legEnd = kNoon + 5;
  float anim = 1.1f, s = 0.55f * std::sin(10 + 9 * anim);
  // In these three states the farmer is still walking. The can replaces the basket that a berry
  // bush would call for, and swings with 0.3 of arm 4's angle, about 0.115 here.
  for (uint8_t state : {1, 2, 3}) {
    g.watering = state;
    const auto& draws = pass(kNoon, anim);
    const Drawn* can = one(draws, "wateringcan");
    ASSERT_TRUE(can);
    EXPECT_NEAR(angleX(local(v, kNoon, *can)), 0.3f * 0.8f * s, kTol);
    EXPECT_TRUE(named(draws, "drop").empty());
    EXPECT_TRUE(named(draws, "tool:basket").empty());
  }
  // State 4 together with the Working phase is what pours: the can tips to a fixed 0.7 and the
  // drops appear, in the depth pass too.
  g.watering = 4;
  g.phase = core::GatherPhase::Working;
  g.workStart = kNoon - 1, g.workEnd = kNoon + 3;
  for (bool depth : {false, true}) {
    const auto& draws = pass(kNoon, anim, depth);
    const Drawn* can = one(draws, "wateringcan");
    ASSERT_TRUE(can);
    EXPECT_NEAR(angleX(local(v, kNoon, *can)), 0.7f, kTol);
    auto drops = named(draws, "drop");
    ASSERT_EQ(drops.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      // Five drops run through the same fall a fifth apart. At anim 1.1 the base is 2.42, so drop
      // 0 is at t = 0.42 and height 0.061, while drop 3 has wrapped from 3.02 to 0.02 and is back
      // near the spout at 0.117.
      double phase = 2.2 * static_cast<double>(anim) + 0.2 * i;
      float t = static_cast<float>(phase - std::floor(phase));
      M4 l = local(v, kNoon, *drops[i]);
      EXPECT_NEAR(l.m[13], 0.12f - 0.14f * t, kTol);
      EXPECT_NEAR(l.m[14], 0.26f + 0.015f * i, kTol);
      if (!depth) {
        EXPECT_NEAR(drops[i]->tint[2], 0.95f, kTol);
      }
    }
    // The drops are tinted blue, so the tint must be set back to zero or whatever is drawn next
    // would take their colour.
    EXPECT_EQ(lastTint, 0);
  }
}

// ---- Hunting ----

TEST_F(RecordedVillagers, AHunterShootsWithRecoilFlashBulletAndSmoke) {
  core::Villager& v = addVillager(11, core::Job::hunter);
  core::Gather& g = addGather(11, core::NatureKind::berryBush, core::GatherPhase::Working);
  g.hunt = 1;
  g.lookX = 10.5f, g.lookZ = 13;  // the animal, 2.5 ahead
  g.workStart = kNoon, g.hitSeconds = 0.9, g.hits = 2, g.yieldAt = kNoon + 0.9, g.workEnd = kNoon + 1.8;
  // 0.03 seconds after the first shot, early enough for recoil, flash, bullet and smoke to be seen
  // together.
  double now = kNoon + 0.03;
  const auto& draws = pass(now, 1);
  EXPECT_NEAR(arm(draws, v, now, 4), 1.45f, kTol);
  const Drawn* rifle = one(draws, "rifle");
  ASSERT_TRUE(rifle);
  M4 l = local(v, now, *rifle);
  EXPECT_NEAR(l.m[12], 0.055f, kTol);
  EXPECT_NEAR(l.m[13], 0.305f, kTol);
  // The kick of 0.035 fades evenly to nothing in a quarter second. At 0.03 it is 0.035 · 0.88 =
  // 0.031, so the rifle lies at about 0.029 instead of 0.06.
  EXPECT_NEAR(l.m[14], 0.06f - 0.035f * (1 - 4 * 0.03f), kTol) << "kicked back";
  EXPECT_NEAR(angleX(l), 0, kTol) << "held level";
  auto steam = named(draws, "steam");
  ASSERT_EQ(steam.size(), 1u) << "the flash; the powder smoke is a see-through puff";
  ASSERT_EQ(scene.particles.puffs.size(), 1u);
  // A copy, because later passes change the puff list.
  const render::Puff smoke = scene.particles.puffs[0];
  // The muzzle (0.055, 0.32, 0.42) of the hunter's frame, facing +z.
  EXPECT_NEAR(steam[0]->model.m[12], 10.555f, kTol);
  EXPECT_NEAR(steam[0]->model.m[14], 10.92f, kTol);
  EXPECT_NEAR(steam[0]->model.m[0], 1.2f + 6 * 0.03f, kTol);
  EXPECT_NEAR(steam[0]->tint[1], 0.85f, kTol);
  const Drawn* bullet = one(draws, "bullet");
  ASSERT_TRUE(bullet);
  // The bullet flies for 0.14 seconds, from the muzzle at height 0.32 to the animal at 0.16. At
  // 0.03 it has done 0.214 of the way: z about 11.37 and height about 0.286.
  float f = 0.03f / 0.14f;
  EXPECT_NEAR(bullet->model.m[14], 10.92f + f * (13 - 10.92f), kTol);
  EXPECT_NEAR(bullet->model.m[13], 0.32f + f * (0.16f - 0.32f), kTol);
  // The smoke lives 0.9 seconds. It reaches full strength in the first tenth of its life and then
  // thins with the square of its age; here w is 0.033 and the alpha about 0.27.
  const float w = 0.03f / 0.9f;
  EXPECT_NEAR(smoke.pos.x, 10.555f + 0.05f * w, kTol);
  EXPECT_NEAR(smoke.pos.y, 0.32f + 0.22f * w, kTol);
  EXPECT_NEAR(smoke.size, 0.25f * (0.3f + 0.6f * w), kTol);
  EXPECT_NEAR(smoke.a, 0.8f * std::min(w / 0.1f, 1.0f) * (1 - w * w), kTol);
  EXPECT_EQ(lastTint, 0);

  // Between the shots: the hit puff of the first on the animal, no bullet;
  // 0.5 s after it the rifle no longer kicks.
  now = kNoon + 0.2;
  const auto& puff = pass(now, 1);
  EXPECT_TRUE(named(puff, "bullet").empty());
  steam = named(puff, "steam");
  ASSERT_EQ(steam.size(), 1u);
  EXPECT_EQ(scene.particles.puffs.size(), 1u) << "the first shot's powder smoke";
  // The puff on the animal starts when the bullet lands at 0.14 and lasts 0.26 seconds. At 0.2 it
  // is 0.23 through, which gives a size of about 0.25.
  float pv = (0.2f - 0.14f) / 0.26f;
  EXPECT_NEAR(steam[0]->model.m[12], 10.5f, kTol);
  EXPECT_NEAR(steam[0]->model.m[13], 0.16f + 0.1f * pv, kTol);
  EXPECT_NEAR(steam[0]->model.m[14], 13, kTol);
  EXPECT_NEAR(steam[0]->model.m[0], (0.6f + pv) * 0.3f, kTol);
  EXPECT_NEAR(steam[0]->tint[0], 1, kTol);
  now = kNoon + 0.5;
  rifle = one(pass(now, 1), "rifle");
  ASSERT_TRUE(rifle);
  EXPECT_NEAR(local(v, now, *rifle).m[14], 0.06f, kTol);

  // The depth pass has the rifle but no shot effects.
  scene.particles.puffs.clear();
  const auto& depth = pass(kNoon + 0.03, 1, true);
  EXPECT_TRUE(one(depth, "rifle"));
  EXPECT_TRUE(named(depth, "steam").empty());
  EXPECT_TRUE(scene.particles.puffs.empty());
  EXPECT_TRUE(named(depth, "bullet").empty());

  // Walking to the stand the rifle rides on the arm.
  g.phase = core::GatherPhase::ToTarget;
  g.legFromX = 5, g.legStart = kNoon - 5, g.legEnd = kNoon + 5;
  // On the way the rifle turns with arm 4 plus 1.25, unlike the level hold while shooting. With id
  // 11 and anim 0.6, s is about -0.35 and the rifle at about 0.97.
  float anim = 0.6f, s = 0.55f * std::sin(11 + 9 * anim);
  const auto& walking = pass(kNoon, anim);
  rifle = one(walking, "rifle");
  ASSERT_TRUE(rifle);
  EXPECT_NEAR(angleX(local(v, kNoon, *rifle)), 0.8f * s + 1.25f, kTol);
  EXPECT_TRUE(named(walking, "steam").empty());
  EXPECT_TRUE(scene.particles.puffs.empty());
}

TEST_F(RecordedVillagers, AMissedShotFliesPastTheAnimalAndRaisesDust) {
  addVillager(12, core::Job::hunter);
  core::Gather& g = addGather(12, core::NatureKind::berryBush, core::GatherPhase::Working);
  // Hunting with fleeing set is what marks the miss. yieldAt is put far beyond the test, so no
  // final shot is reached.
  g.hunt = 1, g.fleeing = 1;
  g.lookX = 10.5f, g.lookZ = 13;
  g.workStart = kNoon, g.hitSeconds = 0.9, g.hits = 1, g.yieldAt = kNoon + 1e9, g.workEnd = kNoon + 0.45;
  // From the muzzle (10.555, 10.92) toward the animal; the end lies 1.4
  // beyond it and 0.35 to the side, at height 0.02.
  float dx = 10.5f - 10.555f, dz = 13 - 10.92f, d = std::sqrt(dx * dx + dz * dz);
  dx /= d, dz /= d;
  // (-dz, dx) is the flight direction turned a quarter, which gives the sideways step. The
  // direction is about (-0.026, 1.0), so the bullet ends near (10.11, 14.39), past the animal at
  // (10.5, 13).
  float ex = 10.5f + 1.4f * dx - 0.35f * dz, ez = 13 + 1.4f * dz + 0.35f * dx;
  // Just before landing, while the bullet is still drawn. It is a thousandth of the flight short
  // of its end, about 0.0035 in z, hence the wider tolerance.
  const auto& flying = pass(kNoon + 0.14 * 0.999, 1);
  const Drawn* bullet = one(flying, "bullet");
  ASSERT_TRUE(bullet);
  EXPECT_NEAR(bullet->model.m[12], ex, 0.01f);
  EXPECT_NEAR(bullet->model.m[13], 0.02f, 0.01f);
  EXPECT_NEAR(bullet->model.m[14], ez, 0.01f);
  const auto& dust = pass(kNoon + 0.27, 1);
  auto steam = named(dust, "steam");
  ASSERT_EQ(steam.size(), 1u) << "the dust; the powder smoke is a puff";
  EXPECT_EQ(scene.particles.puffs.size(), 1u);
  // At 0.27 the dust is exactly half through its 0.26 seconds: size 1.1 · 0.45 = 0.495, height
  // 0.07 and alpha 0.65. It is greyer and larger than the puff of a hit.
  float v = (0.27f - 0.14f) / 0.26f;
  EXPECT_NEAR(steam[0]->model.m[12], ex, kTol);
  EXPECT_NEAR(steam[0]->model.m[13], 0.02f + 0.1f * v, kTol);
  EXPECT_NEAR(steam[0]->model.m[0], (0.6f + v) * 0.45f, kTol);
  EXPECT_NEAR(steam[0]->tint[0], 0.75f, kTol);
  EXPECT_NEAR(steam[0]->tint[3], 0.9f - 0.5f * v, kTol);
}

// ---- Rounds ----

struct RoundCase {
  core::Kind workplace;  // field for the home round when `home`
  core::Job job;
  // The action code and whether the villager walks during it. Both must match, since the search in
  // the test takes the first moment that has the two together.
  int code;
  bool walking;
  // Expected angles of arms 3 and 4 from the action's progress p, the villager's id, the animation
  // time and the walking swing s.
  std::function<float(float p, float id, float anim, float s)> left, right;
  const char* prop;  // "" none
};

TEST_F(RecordedVillagers, EveryRoundActionHasItsArmsAndProps) {
  auto constant = [](float k) { return [k](float, float, float, float) { return k; }; };
  // Gives neighbours slightly different working speeds, from 5 to 6.6 by id. The villager here has
  // id 13, so 5 + 0.4 · 3 = 6.2.
  auto rhythm = [](float id) { return 5 + 0.4f * static_cast<float>(static_cast<int>(id) % 5); };
  const RoundCase cases[] = {
      {core::Kind::field, core::Job::farmer, 11, false,
       [](float, float id, float a, float) { return 1.4f + 0.3f * std::sin(id + 5 * a); },
       [](float, float id, float a, float) { return 1.4f - 0.3f * std::sin(id + 5 * a); }, ""},
      {core::Kind::cottage, core::Job::none, 10, false, constant(0.1f),
       [](float, float id, float a, float) { return 0.9f + 0.5f * std::sin(id + 4 * a); }, ""},
      {core::Kind::bakery, core::Job::baker, 9, false,
       [](float p, float, float, float) { return 1.3f - 0.5f * std::min(1.6f * p, 1.0f); },
       [](float p, float, float, float) { return 1.3f - 0.5f * std::min(1.6f * p, 1.0f); }, ""},
      {core::Kind::bakery, core::Job::smith, 8, true, constant(-2.6f), constant(-2.6f), ""},
      {core::Kind::bakery, core::Job::smith, 3, false, constant(0.7f),
       [rhythm](float, float id, float a, float) {
         // The arm lifts from 0.2 to -1.3 during the positive half of the sine and waits at 0.2
         // for the other half.
         return -(std::max(std::sin(id + rhythm(id) * a), 0.0f) * 1.5f - 0.2f);
       },
       "hammer"},
      {core::Kind::bakery, core::Job::baker, 3, false,
       [rhythm](float, float id, float a, float) { return 1 + 0.35f * std::sin(id + 0.8f * rhythm(id) * a); },
       [rhythm](float, float id, float a, float) { return 1 + 0.35f * std::sin(id + 0.8f * rhythm(id) * a + 1.6f); },
       ""},
      {core::Kind::bakery, core::Job::weaver, 3, false,
       [rhythm](float, float id, float a, float) { return 0.9f + 0.3f * std::sin(id + 1.1f * rhythm(id) * a); },
       [rhythm](float, float id, float a, float) { return 0.9f - 0.3f * std::sin(id + 1.1f * rhythm(id) * a); }, ""},
      {core::Kind::bakery, core::Job::baker, 4, false, constant(0.7f), constant(0.9f), "broom"},
      {core::Kind::cowbarn, core::Job::herder, 2, false, constant(0.95f),
       [](float p, float, float, float) { return 0.5f + 0.8f * std::max(std::sin(30 * p), 0.0f); }, "bowl"},
      {core::Kind::cowbarn, core::Job::herder, 1, false, constant(0.75f), constant(0.75f), "bucket"},
      {core::Kind::cowbarn, core::Job::herder, 7, true, [](float, float, float, float s) { return -0.8f * s; },
       [](float, float, float, float s) { return 0.8f * s; }, ""},
      {core::Kind::cowbarn, core::Job::herder, 6, true, [](float, float, float, float s) { return -0.8f * s; },
       constant(0.2f), "broom"},
      {core::Kind::cowbarn, core::Job::herder, 5, true, [](float, float, float, float s) { return -0.8f * s; },
       constant(0.2f), "bucket"},
      {core::Kind::cowbarn, core::Job::herder, 0, false, constant(0), constant(0), ""},
  };
  float anim = 0.85f;
  for (const RoundCase& c : cases) {
    game.villagers.clear(), game.buildings.clear();
    // Code 3 is tried with a smith, a baker and a weaver in the same bakery, so their different
    // arms can only come from the job.
    core::Building* b = core::addBuilding(game, c.workplace, 20, 20);
    bool home = c.workplace == core::Kind::cottage;
    core::Villager& v = addVillager(13, c.job);
    (home ? v.home : v.work) = b->id;
    float rx = 0, rz = 0;
    ASSERT_TRUE(core::villagerRest(game, v, &rx, &rz));
    // The first moment of the round with the action, seen as walking or standing.
    double when = -1;
    render::PenAct act;
    // Searches forty seconds of the round in small steps. Phases close to 0 or 1 are passed over
    // so that the moment does not sit on the edge between two actions.
    for (double t = kNoon; t < kNoon + 40 && when < 0; t += 0.05) {
      float x = rx, z = rz, facing = 0;
      bool walking = false, onRound = false;
      render::PenAct a;
      if (!render::roundPose(game, v, t, rx, rz, &x, &z, &facing, &walking, &a, &onRound) || !onRound) continue;
      if (a.code == c.code && walking == c.walking && a.phase > 0.05f && a.phase < 0.95f) when = t, act = a;
    }
    ASSERT_GE(when, 0) << "code " << c.code;
    // The moment was found with roundPose directly. Asking villagerPose as well shows that the
    // villager is visible then and gives the walking flag from which the swing is worked out.
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    ASSERT_TRUE(Scene::villagerPose(game, v, when, 0, &x, &z, &facing, &walking));
    float s = walking ? 0.55f * std::sin(13 + 9 * anim) : 0.0f;
    const auto& draws = pass(when, anim);
    std::string what = "code " + std::to_string(c.code) + " job " + std::to_string(static_cast<int>(c.job));
    EXPECT_NEAR(arm(draws, v, when, 3), c.left(act.phase, 13, anim, s), kTol) << what;
    EXPECT_NEAR(arm(draws, v, when, 4), c.right(act.phase, 13, anim, s), kTol) << what;
    // Each known prop is checked, also those that must be absent. Grain has no row of its own: it
    // comes with the bowl, five pieces at a time.
    for (const char* key : {"hammer", "broom", "bowl", "bucket", "grain"}) {
      bool expected = std::string(key) == c.prop || (std::string(key) == "grain" && std::string(c.prop) == "bowl");
      EXPECT_EQ(named(draws, key).size(), expected ? (std::string(key) == "grain" ? 5u : 1u) : 0u)
          << what << " " << key;
    }
    if (c.code == 1) {
      const Drawn* bucket = one(draws, "bucket");
      ASSERT_TRUE(bucket);
      // The bucket tips from 0.3 to 0.9 and back. The peak is at phase 0.385, and from 0.77 on the
      // clamp keeps it at 0.3 for the rest of the action.
      EXPECT_NEAR(angleX(local(v, when, *bucket)), 0.3f + 0.6f * std::sin(3.14159f * std::min(1.3f * act.phase, 1.0f)),
                  kTol);
    }
    if (c.code == 2) {
      auto grain = named(draws, "grain");
      ASSERT_EQ(grain.size(), 5u);
      // Grain 3 runs 0.6 ahead of grain 0, and the whole part is dropped so each throw repeats. At
      // phase 0.1 the sum is 1.25 and u is 0.25: height about 0.244 and 0.255 ahead of the figure.
      float u = 6.5f * act.phase + 0.2f * 3;
      u -= std::floor(u);
      M4 l = local(v, when, *grain[3]);
      EXPECT_NEAR(l.m[13], 0.01f + 0.25f * (1 - u * u), 1e-3f);
      EXPECT_NEAR(l.m[14], 0.18f + 0.3f * u, 1e-3f);
    }
    if (std::string(c.prop) == "hammer") {
      const Drawn* hammer = one(draws, "hammer");
      ASSERT_TRUE(hammer);
      EXPECT_NEAR(angleX(local(v, when, *hammer)), c.right(act.phase, 13, anim, s) + 1.2f, kTol);
    }
  }
}

TEST_F(RecordedVillagers, OnStrikeOrAtASiteTheArmsHangAndPropsAreTintedWithTheFigure) {
  core::Building* bakery = core::addBuilding(game, core::Kind::bakery, 20, 20);
  core::Villager& v = addVillager(14, core::Job::smith);
  v.work = bakery->id;
  game.strike = 1;
  // A strike takes away both the working arms and the tool, though the smith still has his
  // workplace and remains visible.
  const auto& struck = pass(kNoon, 0.5f);
  EXPECT_NEAR(arm(struck, v, kNoon, 3), 0, kTol);
  EXPECT_NEAR(arm(struck, v, kNoon, 4), 0, kTol);
  EXPECT_TRUE(named(struck, "hammer").empty());
  game.strike = 0;
  // Find the smith hammering at the rest point, selected: the hammer shares the tint.
  scene.selectedVillager = 14;
  float rx = 0, rz = 0;
  ASSERT_TRUE(core::villagerRest(game, v, &rx, &rz));
  for (double t = kNoon; t < kNoon + 40; t += 0.25) {
    float x = rx, z = rz, facing = 0;
    bool walking = false, onRound = false;
    render::PenAct a;
    render::roundPose(game, v, t, rx, rz, &x, &z, &facing, &walking, &a, &onRound);
    if (a.code != 3 || walking) continue;
    // Props of a round share the figure's tint, whereas a gatherer's axe is drawn without it. At
    // anim 0.5 the selection alpha is about 0.264.
    const Drawn* hammer = one(pass(t, 0.5f), "hammer");
    ASSERT_TRUE(hammer);
    EXPECT_NEAR(hammer->tint[3], 0.25f + 0.1f * std::sin(6 * 0.5f), kTol);
    EXPECT_EQ(lastTint, 0);
    // The first standing work moment is enough. Running out of the loop means that none was found,
    // and the test fails below.
    return;
  }
  FAIL() << "the smith never works at the rest point";
}

TEST_F(RecordedVillagers, AWandererSwingsItsArmsOutsideTheRound) {
  core::Building* house = core::addBuilding(game, core::Kind::cottage, 20, 20);
  core::Villager& v = addVillager(15, core::Job::none);
  v.home = house->id;
  // At the doorstep of the home round, where it would wave (code 10).
  float rx = 0, rz = 0;
  ASSERT_TRUE(core::villagerRest(game, v, &rx, &rz));
  double when = -1;
  for (double t = kNoon; t < kNoon + 30 && when < 0; t += 0.1) {
    float x = rx, z = rz, facing = 0;
    bool walking = false, onRound = false;
    render::PenAct a;
    render::roundPose(game, v, t, rx, rz, &x, &z, &facing, &walking, &a, &onRound);
    if (a.code == 10) when = t;
  }
  ASSERT_GE(when, 0);
  // Taken before any walker exists: the left arm at 0.1 shows the wave of the home round, which
  // wandering then has to replace at the same moment.
  EXPECT_NEAR(arm(pass(when, 0.5f), v, when, 3), 0.1f, kTol);
  Scene::updateWalkers(game, when);
  float wx = 0, wz = 0;
  ASSERT_TRUE(render::walkerTarget(15, &wx, &wz)) << "the island has paths to wander";
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  ASSERT_TRUE(Scene::villagerPose(game, v, when, 0, &x, &z, &facing, &walking));
  // The wanderer may be walking or standing at this moment, so the expected swing follows the flag
  // from the pose, and standing arms hang at 0.
  float s = walking ? 0.55f * std::sin(15 + 9 * 0.5f) : 0.0f;
  const auto& draws = pass(when, 0.5f);
  EXPECT_NEAR(arm(draws, v, when, 3), -0.8f * s, kTol);
  EXPECT_NEAR(arm(draws, v, when, 4), 0.8f * s, kTol);
  game.villagers.clear();
  // Walkers are kept outside the scene and the game, so they are dropped by an update with no
  // villagers in it.
  Scene::updateWalkers(game, when);  // no walker outlives the test
  EXPECT_EQ(render::walkerCount(), 0);
}

TEST_F(RecordedVillagers, PeopleOfAMovedBuildingVanishUnlessOutGathering) {
  core::Building* bakery = core::addBuilding(game, core::Kind::bakery, 20, 20);
  core::Building* house = core::addBuilding(game, core::Kind::cottage, 26, 20);
  // Different looks give the three people different mesh names, so each can be found in the draws
  // on its own.
  core::Villager& worker = addVillager(16, core::Job::baker, 100);
  worker.work = bakery->id, worker.home = house->id;
  core::Villager& gatherer = addVillager(17, core::Job::forager, 200);
  gatherer.work = bakery->id;
  addGather(17, core::NatureKind::berryBush, core::GatherPhase::Waiting);
  core::Villager& idle = addVillager(18, core::Job::none, 300);
  idle.home = house->id;
  // The bakery worker stands at its rest point at some moment of its round.
  double when = kNoon;
  for (double t = kNoon; t < kNoon + 40; t += 0.5) {
    float x, z, f;
    bool w;
    // Worker and idle villager are each away at some moments of their rounds. The test needs one
    // at which both are seen, or a missing figure would say nothing about the move.
    if (Scene::villagerPose(game, worker, t, 0, &x, &z, &f, &w) &&
        Scene::villagerPose(game, idle, t, 0, &x, &z, &f, &w)) {
      when = t;
      break;
    }
  }
  // Reads the member `drawn`, so it answers for the latest pass and must be called after it.
  auto shown = [&](const core::Villager& v) { return !named(drawn, part(v, 0)).empty(); };
  pass(when, 1);
  EXPECT_TRUE(shown(worker) && shown(gatherer) && shown(idle));
  ghost.active = 1, ghost.movedId = bakery->id;
  for (bool depth : {false, true}) {
    pass(when, 1, depth);
    EXPECT_FALSE(shown(worker));
    EXPECT_TRUE(shown(gatherer));
    EXPECT_TRUE(shown(idle));
  }
  // Now the home moves instead. The worker lives there too but stays, because a villager with work
  // is tied to the workplace.
  ghost.movedId = house->id;
  pass(when, 1);
  EXPECT_TRUE(shown(worker)) << "employed: goes with the workplace, not the home";
  EXPECT_FALSE(shown(idle));
  // movedId still names the house here, so only the active flag can bring the idle villager back.
  ghost.active = 0;
  pass(when, 1);
  EXPECT_TRUE(shown(idle)) << "an inactive preview hides nobody";
}

}  // namespace
