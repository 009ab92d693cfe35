// Construction sites through the recording GL table: the stage models by
// progress, the number and places of the builders, the crane, saw and mixer
// at rest while the villagers sleep, the stack, the selection tint and what
// the depth pass leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"
#include "tests/render/draw_log.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::Scene;
using testgl::Drawn;

// Each test places one building site on a cleared island, draws it through pass() and picks the
// recorded draws out by mesh name. Positions, angles and tints are compared with formulas written
// out again here, so changing a constant in the renderer means changing it here too. The
// building's id feeds the expected builder count, machine and crane angles, which is why the tests
// set it by hand. The time passed to pass() decides whether the villagers are awake, and the
// animation clock is a separate argument.
constexpr double kNoon = 3 * 1920.0 + 900;
constexpr double kNight = 3 * 1920.0 + 1860;  // the villagers sleep

class SiteRecord : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    // A fatal assertion in the base SetUp() only returns from that function, so without this check
    // the lines below would run on a half-prepared scene.
    if (HasFatalFailure()) return;
    game.zoneOpen.fill(1);
    clearTown();
  }
  // A site of `kind` on tile (10, 20), rotation 0 (so its model matrix is
  // T(10, 0, 20)), at progress p of a 1000 s build at time `now`.
  core::Building& site(core::Kind kind, int id, double now, double p) {
    core::Building* b = core::addBuilding(game, kind, 10, 20);
    b->id = id;
    // The start is set back from now: p = 0.22 starts the build 220 s ago and leaves 780 s, and p
    // = 1 puts the end exactly at now.
    b->buildStart = now - p * 1000;
    b->buildEnd = b->buildStart + 1000;
    return *b;
  }
  std::vector<Drawn> pass(double now, float anim, int selected = 0, bool depth = false) {
    // The base takes depth before selected, the reverse of this wrapper, and int and bool convert
    // silently, so a swap would compile. The qualifier is needed too: an unqualified call would
    // find this function and recurse without end.
    return RecordedScene::pass(now, anim, depth, selected);
  }
};

void expectAt(const Drawn& d, float x, float y, float z, const char* what) {
  EXPECT_NEAR(d.at().x, x, 1e-4f) << what;
  EXPECT_NEAR(d.at().y, y, 1e-4f) << what;
  EXPECT_NEAR(d.at().z, z, 1e-4f) << what;
}

TEST_F(SiteRecord, StageModelsFollowTheProgress) {
  struct Case {
    double p;
    const char* stage;
    float height;  // y scale of the rising building, 0 without one
  };
  // The cases sit on the edges of the stages. The height is (p - 0.22) / 0.63 kept within 0.04 and
  // 1: p = 0.22 would give 0 but shows 0.04, p = 0.5 gives 0.444, and p = 0.85 just reaches 1 and
  // stays there.
  for (Case c : {Case{0.1, "pit:2x2", 0}, Case{0.22, "found:2x2", 0.04f}, Case{0.5, "found:2x2", (0.5f - 0.22f) / 0.63f},
                 Case{0.85, "found:2x2", 1}, Case{1.0, "found:2x2", 1}}) {
    game.buildings.clear();
    site(core::Kind::bakery, 5, kNoon, c.p);
    std::vector<Drawn> draws = pass(kNoon, 1);
    EXPECT_EQ(testgl::only(draws, c.stage).size(), 1u) << c.p;
    std::vector<Drawn> rising = testgl::startingWith(draws, "kind:");
    EXPECT_EQ(testgl::only(draws, "scaf:2x2").size(), c.height > 0 ? 1u : 0u) << c.p;
    // This has to be fatal, since the next line reads rising[0].
    ASSERT_EQ(rising.size(), c.height > 0 ? 1u : 0u) << c.p;
    if (c.height > 0) { EXPECT_NEAR(rising[0].model.m[5], c.height, 1e-5f) << c.p; }
  }
  // A start later than now is still the pit; an end not after the start divides by one second.
  game.buildings.clear();
  core::Building& early = site(core::Kind::bakery, 5, kNoon, 0);
  early.buildStart = kNoon + 50;
  EXPECT_EQ(testgl::only(pass(kNoon, 1), "pit:2x2").size(), 1u);
  // The span is -1.5 s and is replaced by 1 s, so half a second since the start is progress 0.5
  // and the height is 0.444 again.
  early.buildStart = kNoon - 0.5, early.buildEnd = kNoon - 2;
  std::vector<Drawn> rising = testgl::startingWith(pass(kNoon, 1), "kind:");
  ASSERT_EQ(rising.size(), 1u);
  EXPECT_NEAR(rising[0].model.m[5], (0.5f - 0.22f) / 0.63f, 1e-5f);
}

TEST_F(SiteRecord, BuildersByFootprintDiggingInsideThePit) {
  struct Case {
    core::Kind kind;
    int low, high;  // the number of builders the footprint allows
  };
  size_t carried = 0, hammered = 0;
  for (Case c : {Case{core::Kind::beehive, 2, 2}, Case{core::Kind::bakery, 2, 3}, Case{core::Kind::cowbarn, 3, 4},
                 Case{core::Kind::villa, 4, 4}}) {
    for (int id = 1; id <= 12; ++id) {
      game.buildings.clear();
      double now = kNoon + 17.3 * id;  // other legs, other phases
      core::Building& b = site(c.kind, id, now, 0.1);
      const core::KindDef* kd = core::kind(b.kind);
      std::vector<Drawn> draws = pass(now, 1.7f * static_cast<float>(id));
      std::vector<Drawn> hats = testgl::only(draws, "hardhat");
      // The hash term is cut to 0 or 1 before half the tile count is added. A 2 × 2 bakery gets 2
      // + 0 or 1, a 3 × 2 cowbarn 3 + 0 or 1, and a one-tile beehive 0 + 0 or 1, which the clamp
      // lifts to 2.
      int expected = std::clamp(static_cast<int>(2 * render::unitHash(static_cast<uint32_t>(id) * 977u)) +
                                    kd->w * kd->h / 2, 2, 4);
      EXPECT_EQ(static_cast<int>(hats.size()), expected) << kd->key << " id " << id;
      EXPECT_GE(static_cast<int>(hats.size()), c.low);
      EXPECT_LE(static_cast<int>(hats.size()), c.high);
      for (const Drawn& hat : hats) {  // digging: inside the footprint, 0.3 from its edges
        EXPECT_NEAR(hat.at().y, 0.43f, 1e-4f);
        EXPECT_GE(hat.at().x, 10.3f - 1e-4f) << kd->key;
        EXPECT_LE(hat.at().x, 10 + kd->w - 0.3f + 1e-4f) << kd->key;
        EXPECT_GE(hat.at().z, 20.3f - 1e-4f) << kd->key;
        EXPECT_LE(hat.at().z, 20 + kd->h - 0.3f + 1e-4f) << kd->key;
      }
      // A carried plank sits over the head; a hammer is in a working hand, none while walking.
      for (const Drawn& plank : testgl::only(draws, "carryplank")) EXPECT_NEAR(plank.at().y, 0.53f, 1e-4f);
      size_t planks = testgl::only(draws, "carryplank").size(), hammers = testgl::only(draws, "hammer").size();
      // A builder holds a plank or a hammer, not both, so the two together cannot outnumber the
      // hats.
      EXPECT_LE(planks + hammers, hats.size());
      carried += planks, hammered += hammers;
    }
  }
  // Summed over all 48 scenes, because a single pose may show neither; without these two checks
  // the plank test above could pass by never running.
  EXPECT_GT(carried, 0u);
  EXPECT_GT(hammered, 0u);
}

TEST_F(SiteRecord, TheCraneRestsAtItsBaseAngleWhileTheVillagersSleep) {
  const int id = 7;
  site(core::Kind::cowbarn, id, kNight, 0.5);  // 3 × 2: always the crane
  std::vector<Drawn> draws = pass(kNight, 123.4f);
  EXPECT_TRUE(testgl::startingWith(draws, "villager:").empty()) << "no builders at night";
  EXPECT_TRUE(testgl::only(draws, "hardhat").empty());
  ASSERT_EQ(testgl::only(draws, "crane:tower").size(), 1u);
  expectAt(testgl::only(draws, "crane:tower")[0], 10.3f, 0, 20.3f, "tower");
  const Drawn jib = testgl::only(draws, "crane:jib").at(0);
  expectAt(jib, 10.3f, 1.75f, 20.3f, "jib");
  // The base angle points from the tower at (0.3, 0.3) to the middle of the 3 × 2 footprint at
  // (1.5, 1.0). Its z part is negated because Ry turns +x towards -z. The id alone drives the sine
  // at rest: -0.5281 + 0.35 * 0.657 = -0.2981, with no trace of the 123.4 on the clock.
  float j = std::atan2(0.3f - 1.0f, 1.5f - 0.3f) + 0.35f * std::sin(7.0f);  // -0.2981 radians
  EXPECT_NEAR(j, -0.29812f, 1e-4f);
  EXPECT_NEAR(std::atan2(-jib.model.m[2], jib.model.m[0]), j, 1e-4f) << "Ry(j)";
  // Here c is about 0.303, so the cable's y column measures 0.606 while the load hangs 0.303 below
  // 1.71.
  float c = 0.55f + 0.4f * std::sin(1.7f * 7);
  const Drawn cable = testgl::only(draws, "crane:cable").at(0);
  EXPECT_NEAR(std::hypot(cable.model.m[4], cable.model.m[5]), 2 * c, 1e-4f) << "the hoist's length";
  expectAt(cable, 10.3f + 0.95f * std::cos(j), 1.71f, 20.3f - 0.95f * std::sin(j), "cable under the tip");
  const Drawn load = testgl::only(draws, "crane:load").at(0);
  expectAt(load, 10.3f + 0.95f * std::cos(j), 1.71f - c, 20.3f - 0.95f * std::sin(j), "load");
  EXPECT_NEAR(load.model.m[0], 1, 1e-5f) << "the load does not turn with the jib";
  expectAt(testgl::only(draws, "site:stack").at(0), 10 + 3 - 0.1f, 0, 20 - 0.32f, "stack");
  // Awake, the jib swings with the animation clock.
  std::vector<Drawn> awake = pass(kNoon, 10);
  // The clock enters at a quarter of its rate: sin(2.5 + 7) is -0.075, which gives about -0.554
  // radians.
  float swung = std::atan2(0.3f - 1.0f, 1.2f) + 0.35f * std::sin(0.25f * 10 + 7);
  const Drawn jib2 = testgl::only(awake, "crane:jib").at(0);
  EXPECT_NEAR(std::atan2(-jib2.model.m[2], jib2.model.m[0]), swung, 1e-4f);
}

TEST_F(SiteRecord, SawAndMixerOnOneTileSites) {
  auto machine = [](uint32_t id) {
    // The product wraps at 32 bits by design of unsigned arithmetic. Remainder 0 becomes the saw
    // as well, so two of the three remainders lead to it and only 2 to the mixer.
    int m = static_cast<int>(((id * 0x9E3779B1u) >> 8) % 3u);
    return m == 0 ? 1 : m;  // a one-tile site never gets the crane
  };
  int saw = 0, mixer = 0;
  // Ids start at 1, so 0 can mean not found yet. Id 1 leaves remainder 1 and id 2 leaves 2, so the
  // search ends with saw = 1 and mixer = 2.
  for (uint32_t id = 1; !saw || !mixer; ++id) (machine(id) == 1 ? saw : mixer) = static_cast<int>(id);

  site(core::Kind::beehive, saw, kNight, 0.5);
  std::vector<Drawn> asleep = pass(kNight, 50);
  EXPECT_TRUE(testgl::only(asleep, "crane:tower").empty());
  expectAt(testgl::only(asleep, "saw:table").at(0), 11.05f, 0, 20.85f, "saw table beyond the +x edge");
  EXPECT_NEAR(testgl::only(asleep, "saw:blade").at(0).model.m[5], 1, 1e-5f) << "the blade stands still";
  expectAt(testgl::only(asleep, "saw:plank").at(0), 11.25f, 0.245f, 20.85f - 0.12f + 0.15f, "plank at 0.3");
  EXPECT_TRUE(testgl::only(asleep, "grain").empty()) << "no sawdust at night";
  std::vector<Drawn> awake = pass(kNoon, 50);
  EXPECT_EQ(testgl::only(awake, "grain").size(), 5u);
  EXPECT_TRUE(testgl::only(pass(kNoon, 50, 0, true), "grain").empty()) << "nor in the depth pass";

  game.buildings.clear();
  site(core::Kind::beehive, mixer, kNight, 0.5);
  asleep = pass(kNight, 50);
  EXPECT_TRUE(testgl::only(asleep, "saw:table").empty());
  expectAt(testgl::only(asleep, "mixer:base").at(0), 9.7f, 0, 20.9f, "mixer beyond the x = 0 edge");
  const Drawn drum = testgl::only(asleep, "mixer:drum").at(0);
  expectAt(drum, 9.7f, 0.3f, 20.9f, "drum");
  EXPECT_NEAR(drum.model.m[5], std::cos(0.6f), 1e-5f) << "tilted by 0.6, not turning";
  // The x axis is untouched, so the tilt is about x alone; a drum caught turning would change this
  // entry.
  EXPECT_NEAR(drum.model.m[0], 1, 1e-5f);
}

TEST_F(SiteRecord, SelectionTintCoversTheStageModelsOnlyAndTheDepthPassCastsTheRest) {
  core::Building& b = site(core::Kind::bakery, 9, kNoon, 0.5);
  std::vector<Drawn> draws = pass(kNoon, 2, b.id);
  for (const Drawn& d : draws) {
    bool stage = d.mesh == "found:2x2" || d.mesh == "scaf:2x2" || d.mesh.rfind("kind:", 0) == 0;
    // These batches are skipped before the check, so nothing is claimed about their tint.
    if (d.mesh.rfind("vao:", 0) == 0) continue;  // terrain and nature batch
    EXPECT_EQ(d.tinted(), stage) << d.mesh;
    // The pulse runs at six times the clock: at 2 it is 0.12 + 0.08 * sin(12), about 0.077.
    if (stage) { EXPECT_NEAR(d.tint[3], 0.12f + 0.08f * std::sin(12.0f), 1e-5f); }
  }
  std::vector<Drawn> shadow = pass(kNoon, 2, b.id, true);
  // The counts are compared with the colour pass rather than with fixed numbers, so machines this
  // id does not get match as 0 and 0.
  for (const char* mesh : {"found:2x2", "scaf:2x2", "hardhat", "saw:table", "site:stack", "mixer:base", "crane:tower"})
    EXPECT_EQ(testgl::only(shadow, mesh).size(), testgl::only(draws, mesh).size()) << mesh;
  EXPECT_EQ(testgl::startingWith(shadow, "villager:").size(), testgl::startingWith(draws, "villager:").size());
  // The same id is still passed as selected, so this shows that the depth pass itself drops the
  // tint.
  for (const Drawn& d : shadow) EXPECT_FALSE(d.tinted()) << d.mesh;
}

}  // namespace
