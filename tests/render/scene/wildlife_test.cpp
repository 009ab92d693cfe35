// Wild animals and the gull of the world pass through the recording GL table:
// standing, walking, hopping and galloping bodies with their four legs, the
// flinch at a hit and the roll of a felled animal, and the gull's flight with
// two mirrored wings, the same in the depth pass as in the lit one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "core/nature/wild.h"
#include "core/rewards/drifts.h"
#include "render/models/wild.h"
#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/pass_log.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::M4;
using render::Scene;
using render::V3;
using render::rotateX;
using render::rotateY;
using render::rotateZ;
using render::scale;
using render::transformPoint;
using render::translate;

// The tests put wild animals and the gull into the world, run one pass through the recording table
// and compare the recorded matrices with ones built here from the pose formulas. The fixture's
// pass() fills the log and the checks read it, so each check describes the latest pass and needs
// the same time and anim values. Animals are recorded as a body and four legs, the gull as a body
// and two wings. Expected positions and headings come from the core functions, while lift, roll,
// swing and flap are written out by hand.
constexpr float kEps = 2e-4f;

void expectSame(const M4& got, const M4& want, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], kEps) << what << " element " << i;
}

void expectNear3(V3 got, V3 want) {
  EXPECT_NEAR(got.x, want.x, kEps);
  EXPECT_NEAR(got.y, want.y, kEps);
  EXPECT_NEAR(got.z, want.z, kEps);
}

// The model's origin lands on the matrix's translation. Subtracting it from another transformed
// point leaves a pure direction, still carrying the scale.
V3 origin(const testgl::Drawn& d) { return transformPoint(d.model, {0, 0, 0}); }

class Wildlife : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so this one has to stop by
    // itself.
    if (HasFatalFailure()) return;
    scene.depth.uTint = -1;
    clearTown();
  }

  void pass(double now, float anim, bool depth = false) {
    // The log is bound to the program about to draw, and whatever the previous pass recorded must
    // be read before this.
    log->reset(depth ? scene.depth : scene.lit);
    scene.drawWorld(game, depth ? scene.depth : scene.lit, now, anim, 0, ghost, depth);
  }
  // The reference points into game.wilds, so adding another animal or clearing the list can leave
  // it dangling.
  core::Wild& animal(core::WildKind kind, uint32_t seed) {
    core::Wild w;
    w.id = 50 + static_cast<int>(game.wilds.size());
    w.kind = kind;
    w.x = 20.5f, w.z = 22.5f;
    w.seed = seed;
    game.wilds.push_back(w);
    return game.wilds.back();
  }
  // A time after `from` at which the animal walks (or stands).
  double timeWhen(const core::Wild& w, bool walking, double from = 5000) {
    // Returns the first match among samples 0.05 s apart over 200 s. If none is found the test is
    // marked failed but goes on with `from`.
    for (double t = from; t < from + 200; t += 0.05) {
      bool moving = false;
      core::wildPos(game, w, t, nullptr, nullptr, nullptr, &moving);
      if (moving == walking) return t;
    }
    ADD_FAILURE() << "no such time";
    return from;
  }
  // The body matrix the pose values give, and the leg matrices hanging from it.
  M4 body(const core::Wild& w, double now, float lift, float fall) {
    float x = 0, z = 0, h = 0;
    core::wildPos(game, w, now, &x, &z, &h, nullptr);
    // Read from the right: scale, roll about the animal's own z axis, turn to the heading, then
    // move. The lift comes last and is therefore in world units, not scaled with the kind.
    return translate(x, lift, z) * rotateY(h) * rotateZ(fall) * scale(render::wildRig(w.kind).scale);
  }
  // Call it after pass() with the same `now`. The size assertion comes first because the legs are
  // indexed without further checks.
  void expectAnimal(const core::Wild& w, double now, float lift, float fall, float swing, const std::string& what) {
    auto draws = log->draws("wild:");
    ASSERT_EQ(draws.size(), 5u) << what;
    const int kind = static_cast<int>(w.kind);
    M4 b = body(w, now, lift, fall);
    EXPECT_EQ(draws[0].mesh, "wild:" + std::to_string(kind) + ":0");
    expectSame(draws[0].model, b, what + " body");
    render::WildRig rig = render::wildRig(w.kind);
    // Each row is hip x, hip z and the sign of the swing. Rows one and four share a sign, as do
    // two and three, so diagonal legs move together.
    const float hips[4][3] = {{-rig.legSpread, 0.3f * rig.length, 1},
                              {rig.legSpread, 0.3f * rig.length, -1},
                              {-rig.legSpread, -0.3f * rig.length, -1},
                              {rig.legSpread, -0.3f * rig.length, 1}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(draws[static_cast<size_t>(i + 1)].mesh, "wild:" + std::to_string(kind) + ":" + std::to_string(i + 1));
      // The hip offset is multiplied inside the body matrix, so legs inherit its scale, heading,
      // lift and roll, and each swings about its hip at leg height.
      expectSame(draws[static_cast<size_t>(i + 1)].model,
                 b * translate(hips[i][0], rig.legLength, hips[i][1]) * rotateX(hips[i][2] * swing),
                 what + " leg " + std::to_string(i + 1));
    }
    for (const auto& d : draws) EXPECT_EQ(d.tint[3], 0) << "animals are never tinted";
  }

  testgl::PassLog pass_{scene};
  testgl::PassLog* log = &pass_;
};

TEST_F(Wildlife, AStandingAnimalKeepsToTheGroundWithStraightLegs) {
  core::Wild& deer = animal(core::WildKind::Deer, 12345);
  double now = timeWhen(deer, false);
  // At anim 3.3 the walking formula would give sin(7 * 3.3 + 3) * 0.55, about 0.45, so a swing
  // leaking into the standing pose would be noticed.
  pass(now, 3.3f);
  expectAnimal(deer, now, 0, 0, 0, "standing deer");
}

TEST_F(Wildlife, WalkingGaitsByKind) {
  struct Case {
    core::WildKind kind;
    float pace;  // rad/s of anim; 0 for the rabbit, which hops instead
  };
  const Case cases[] = {{core::WildKind::Deer, 7}, {core::WildKind::Boar, 9}, {core::WildKind::Wolf, 9},
                        {core::WildKind::Rabbit, 0}};
  for (const Case& c : cases) {
    // expectAnimal wants exactly five draws, so the previous kind has to go first.
    game.wilds.clear();
    core::Wild& w = animal(c.kind, 777);
    double now = timeWhen(w, true);
    for (float anim : {0.4f, 1.7f, 2.9f}) {
      pass(now, anim);
      const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + " at " + std::to_string(anim);
      if (c.pace == 0) {
        // The absolute value keeps the hop above ground. Seed 777 gives phase 0 here, so anim 0.4
        // lifts by |sin 3.6| * 0.06, about 0.027.
        float hop = std::fabs(std::sin(9 * anim + static_cast<float>(777 % 7))) * 0.06f;
        expectAnimal(w, now, hop, 0, 0, what);
      } else {
        // The seed shifts the phase: 777 % 11 is 7, so a deer at anim 0.4 swings by sin(9.8) *
        // 0.55, about -0.20.
        expectAnimal(w, now, 0, 0, std::sin(c.pace * anim + static_cast<float>(777 % 11)) * 0.55f, what);
      }
    }
  }
}

TEST_F(Wildlife, EveryKindGallopsForAMomentAfterAMove) {
  for (core::WildKind kind : {core::WildKind::Deer, core::WildKind::Rabbit}) {
    game.wilds.clear();
    core::Wild& w = animal(kind, 4321);
    w.moveFromX = 16.5f, w.moveFromZ = 22.5f;
    w.moveAt = 6000;
    const float anim = 1.1f;
    const float swing = std::sin(18 * anim + static_cast<float>(4321 % 11)) * 0.9f;
    float lift = std::fabs(std::sin(13 * anim)) * 0.07f;
    // The rabbit's hop adds to the gallop's bounce: about 0.069 for the deer here, 0.106 for the
    // rabbit.
    if (kind == core::WildKind::Rabbit) lift += std::fabs(std::sin(9 * anim + static_cast<float>(4321 % 7))) * 0.06f;
    pass(6001, anim);
    expectAnimal(w, 6001, lift, 0, swing, "galloping");
    // 1.8 s after the move the gallop is over.
    double calm = timeWhen(w, false, 6001.8);
    pass(calm, anim);
    expectAnimal(w, calm, 0, 0, 0, "after the gallop");
  }
}

TEST_F(Wildlife, AnArrowMakesTheAnimalJumpAndTheKillRollsItOver) {
  core::Wild& deer = animal(core::WildKind::Deer, 12345);
  core::Gather hunt;
  hunt.villagerId = 7;
  hunt.hunt = 1;
  hunt.wildId = deer.id;
  hunt.phase = core::GatherPhase::Working;
  // Hits land at 300 and 301. The cases expect each flinch to begin 0.14 s after its hit and last
  // a quarter second, the half wave of sin(4 * pi * t).
  hunt.workStart = 300, hunt.hitSeconds = 1.0, hunt.hits = 2;
  hunt.yieldAt = 301;  // felled with the second hit
  hunt.legToX = 17.5f, hunt.legToZ = 22.5f;
  game.gathers.push_back(hunt);
  const float pi = 3.14159265f;
  struct Case {
    double now;
    float lift, fall;
  };
  const Case cases[] = {
      {300.1, 0, 0},                                           // the arrow is still flying
      {300.14 + 0.125, 0.05f, 0},                              // top of the jump
      {300.14 + 0.2, std::sin(0.2f * 4 * pi) * 0.05f, 0},
      {300.4, 0, 0},                                           // landed again
      {301.0 + 0.175, 0.05f * std::sin(0.035f * 4 * pi), 0.725f},  // half rolled, flinching at the second arrow
      {301.5, 0, 1.45f},
      {310, 0, 1.45f},  // lies on its side while the job works on
  };
  for (const Case& c : cases) {
    pass(c.now, 2);
    auto draws = log->draws("wild:");
    ASSERT_EQ(draws.size(), 5u);
    // Taking the origin away removes the lift, and dividing by the scale leaves the cosine of the
    // roll, which the heading does not affect.
    V3 up = transformPoint(draws[0].model, {0, 1, 0}) - origin(draws[0]);
    const float s = render::wildRig(deer.kind).scale;
    EXPECT_NEAR(origin(draws[0]).y, c.lift, 1e-4f) << c.now;
    EXPECT_NEAR(up.y / s, std::cos(c.fall), 1e-4f) << c.now;
  }
  // A hunt rolled to miss moves nothing.
  game.gathers[0].fleeing = 1;
  // The same moment gave the full 0.05 jump above, so a height of 0 shows that `fleeing`
  // suppresses it.
  pass(300.14 + 0.125, 2);
  EXPECT_NEAR(origin(log->draws("wild:")[0]).y, 0, 1e-6f);
  pass(310, 2);
  EXPECT_NEAR(transformPoint(log->draws("wild:")[0].model, {0, 1, 0}).y, render::wildRig(deer.kind).scale, 1e-4f);
}

TEST_F(Wildlife, AKindBeyondTheFourTakesTheRabbitsProportions) {
  core::Wild& odd = animal(static_cast<core::WildKind>(9), 5);
  double now = timeWhen(odd, false);
  pass(now, 1);
  auto draws = log->draws("wild:");
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0].mesh, "wild:9:0");
  const float rabbit = render::wildRig(core::WildKind::Rabbit).scale;
  V3 x = transformPoint(draws[0].model, {1, 0, 0}) - origin(draws[0]);
  // An upright body's heading turns its x axis within the ground plane, so this length is the
  // scale whatever the heading.
  EXPECT_NEAR(std::hypot(x.x, x.z), rabbit, 1e-5f);
  EXPECT_EQ(scene.misc("wild:9:0").count, scene.misc("wild:2:0").count);
}

TEST_F(Wildlife, TheGullCrossesWithTwoMirroredFlappingWings) {
  const float anim = 0.8f;
  // The negative seed matters because -3 % 2 is -1 in C++: oddness must be tested as != 0, not ==
  // 1.
  for (int seed : {4, 5, -3}) {
    game.gullSeed = seed;
    game.gullAt = 500;
    const double now = 508;
    ASSERT_TRUE(core::gullFlying(game, now));
    pass(now, anim);
    auto body = log->draws("gull");
    ASSERT_EQ(body.size(), 3u) << "the body and two wings";
    EXPECT_EQ(body[0].mesh, "gull");
    float x = 0, z = 0;
    core::gullPos(game, now, &x, &z);
    expectNear3(origin(body[0]), {x, 2.4f + 0.15f * std::sin(1.7f * anim), z});
    const float dx = (seed % 2 != 0) ? -52.0f : 52.0f;
    const float heading = std::atan2(dx, 10.0f);
    V3 ahead = transformPoint(body[0].model, {0, 0, 1}) - origin(body[0]);
    EXPECT_NEAR(ahead.x, 1.6f * std::sin(heading), 1e-4f) << seed;
    EXPECT_NEAR(ahead.z, 1.6f * std::cos(heading), 1e-4f) << seed;
    EXPECT_EQ(ahead.x < 0, seed % 2 != 0) << "odd flights head toward -x";
    // The second wing mirrors the first across the gull's own x = 0 plane.
    ASSERT_EQ(body[1].mesh, "gullwing");
    ASSERT_EQ(body[2].mesh, "gullwing");
    const M4 g = translate(x, 2.4f + 0.15f * std::sin(1.7f * anim), z) * rotateY(heading) * scale(1.6f);
    // The inverse is built by undoing the three factors of g in reverse order.
    const M4 gInverse = scale(1 / 1.6f) * rotateY(-heading) * translate(-x, -(2.4f + 0.15f * std::sin(1.7f * anim)), -z);
    const float flap = 0.6f * std::sin(7 * anim);
    expectSame(body[1].model, g * translate(0.06f, 0.03f, 0) * rotateZ(flap), "wing");
    for (V3 p : {V3{0.3f, 0.02f, 0.1f}, V3{0.1f, -0.05f, -0.2f}}) {
      // A point of the first wing is taken into the gull's space, flipped in x and brought back.
      // Comparing points leaves open how the second wing's matrix is composed.
      V3 mirrored = transformPoint(g * scale(-1, 1, 1) * gInverse, transformPoint(body[1].model, p));
      expectNear3(transformPoint(body[2].model, p), mirrored);
    }
  }
  game.gullAt = 500;
  // The end is exclusive: exactly at the full flight time nothing is drawn.
  pass(500 + core::kGullFlightSeconds, anim);
  EXPECT_TRUE(log->draws("gull").empty()) << "the flight is over";
  // Zero means no flight rather than a start at time 0; ten seconds into a real flight the gull is
  // still drawn, as the next test shows.
  game.gullAt = 0;
  pass(10, anim);
  EXPECT_TRUE(log->draws("gull").empty()) << "no flight yet";
}

TEST_F(Wildlife, BothPassesDrawTheSameAnimalsAndGull) {
  animal(core::WildKind::Boar, 99);
  animal(core::WildKind::Wolf, 3);
  game.gullAt = 500, game.gullSeed = 2;
  pass(510, 1.3f, false);
  auto lit = log->draws();
  pass(510, 1.3f, true);
  auto depth = log->draws();
  // The pass draws other things too, so only keys starting with "wild:" or "gull" are kept, the
  // latter covering "gullwing" as well.
  auto mine = [](const std::vector<testgl::Drawn>& all) {
    std::vector<testgl::Drawn> out;
    for (const auto& d : all)
      if (d.mesh.rfind("wild:", 0) == 0 || d.mesh.rfind("gull", 0) == 0) out.push_back(d);
    return out;
  };
  auto a = mine(lit), b = mine(depth);
  // Two animals of five parts and a gull of three make 13. The comparison below goes index by
  // index, so both passes must also draw in the same order.
  ASSERT_EQ(a.size(), 13u);
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].mesh, b[i].mesh);
    expectSame(a[i].model, b[i].model, a[i].mesh);
  }
}

}  // namespace
