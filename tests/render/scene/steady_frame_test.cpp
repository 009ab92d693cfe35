// A steady frame of a developed island: no heap allocation (this executable
// counts every operator new), and the fingerprint and light list kept from
// frame to frame agree with the plain ones they stand in for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/alloc_counter.h"
#include "tests/render/developed_island.h"
#include "tests/render/gl_recorder.h"

namespace {

using render::Scene;

class SteadyFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::installRecorder();
    std::string error;
    ASSERT_TRUE(scene.init(&error)) << error;
    camera.w = 1280, camera.h = 720;
    camera.zoom = camera.zoomGoal = 9;
  }
  void TearDown() override { testgl::recorder().keepCalls = true; }
  // Allocations of `frames` frames at 60 a second from two seconds after
  // `time` on, drawn a second time: the first four seconds fill the mesh
  // caches with everything the window shows (a villager who starts walking
  // asks for his limbs then) and put every walker on his way once, so what
  // is counted is the frame's own work, not a first use.
  long allocationsOf(const core::Game& game, double time, int frames) {
    testgl::recorder().keepCalls = false;
    auto frame = [&](int i) {
      scene.draw(game, camera, time + i / 60.0, 1 + static_cast<float>(i) / 60, 0, ghost, true);
    };
    for (int i = 0; i < 120 + frames; ++i) frame(i);
    size_t meshes = scene.namedMeshes.size() + scene.villagerMeshes.size() + scene.kindMeshes.size();
    long total = testalloc::during([&] {
      for (int i = 120; i < 120 + frames; ++i) frame(i);
    });
    EXPECT_EQ(scene.namedMeshes.size() + scene.villagerMeshes.size() + scene.kindMeshes.size(), meshes)
        << "no mesh built in the window drawn again";
    testgl::recorder().keepCalls = true;
    return total;
  }
  Scene scene;
  render::Camera camera;
  render::Ghost ghost;
};

TEST_F(SteadyFrame, AllocatesNothingByDayOrNight) {
  core::Game game;
  testisland::developed(game);
  EXPECT_EQ(allocationsOf(game, 3 * 1920.0 + 900, 120), 0) << "noon";
  EXPECT_EQ(allocationsOf(game, 3 * 1920.0 + 1860, 120), 0) << "night";
}

TEST_F(SteadyFrame, AllocatesNothingWithEverythingAtWork) {
  core::Game game;
  double noon = 3 * 1920.0 + 900;
  testisland::atWork(game, noon);
  EXPECT_EQ(allocationsOf(game, noon, 120), 0);
}

// The fingerprint kept from frame to frame is the plain one at every step,
// and is computed again only when an input changed or a growth bucket may turn.
TEST_F(SteadyFrame, NatureFingerprintFollowsEveryChangeAndNothingElse) {
  core::Game game;
  testisland::developed(game);
  double t = 5000;
  auto agrees = [&](const char* what) {
    int before = scene.recomputed.natureKeys;
    EXPECT_EQ(scene.natureKeyNow(game, t), scene.natureKey(game, t)) << what;
    return scene.recomputed.natureKeys - before;
  };
  agrees("first");
  EXPECT_EQ(agrees("again"), 0) << "nothing changed";
  t += 30;
  EXPECT_EQ(agrees("later, nothing regrowing"), 0);

  struct Change {
    const char* what;
    std::function<void(core::Game&)> apply;
  };
  std::vector<Change> changes = {
      {"moved", [](core::Game& g) { g.nature[3].x += 1; }},
      {"other kind", [](core::Game& g) { g.nature[5].kind = core::NatureKind::oak; }},
      {"removed", [](core::Game& g) { g.nature.erase(g.nature.begin() + 7); }},
      {"added", [](core::Game& g) { g.nature.push_back(g.nature.front()); }},
      {"zone closed", [](core::Game& g) { g.zoneOpen[5] = 0; }},
      {"regrowth started", [t](core::Game& g) { g.nature[9].bornAt = t - 1, g.nature[9].growSeconds = 160; }},
      {"work started", [](core::Game& g) {
         core::Gather job;
         job.phase = core::GatherPhase::Working;
         job.targetX = g.nature[11].x, job.targetZ = g.nature[11].y;
         g.gathers.push_back(job);
       }},
      {"worked elsewhere", [](core::Game& g) { g.gathers.back().targetX += 1; }},
      {"work ended", [](core::Game& g) { g.gathers.back().phase = core::GatherPhase::ToTarget; }},
  };
  for (const Change& change : changes) {
    uint64_t old = scene.natureKey(game, t);
    change.apply(game);
    EXPECT_EQ(agrees(change.what), 1) << change.what;
    EXPECT_NE(scene.natureKey(game, t), old) << change.what << " changes the batch";
    EXPECT_EQ(agrees(change.what), 0) << change.what << ", then steady";
  }
  // A seed alone is no input of the fingerprint, but it is looked at: one
  // recomputation, the same key.
  uint64_t key = scene.natureKey(game, t);
  game.nature[2].seed += 1;
  agrees("seed");
  EXPECT_EQ(scene.natureKeyNow(game, t), key);

  // One object regrowing over 160 s: 16 buckets, each turn seen exactly when
  // the plain fingerprint turns, with a handful of recomputations.
  game.nature[9].bornAt = t, game.nature[9].growSeconds = 160;
  int recomputations = 0, turns = 0;
  uint64_t last = scene.natureKeyNow(game, t);
  for (double step = t; step < t + 200; step += 1.0 / 60) {
    int before = scene.recomputed.natureKeys;
    uint64_t now = scene.natureKeyNow(game, step);
    ASSERT_EQ(now, scene.natureKey(game, step)) << "at " << step - t << " s";
    recomputations += scene.recomputed.natureKeys - before;
    turns += now != last;
    last = now;
  }
  EXPECT_EQ(turns, 16);
  EXPECT_LE(recomputations, 2 * 16 + 2);
  // Time running back is no trouble either.
  EXPECT_EQ(scene.natureKeyNow(game, t + 5), scene.natureKey(game, t + 5));
}

TEST_F(SteadyFrame, AChangedNatureObjectRebuildsItsBatchASteadyFrameDoesNot) {
  core::Game game;
  testisland::developed(game);
  double t = 3 * 1920.0 + 900;
  scene.draw(game, camera, t, 1, 0, ghost, true);
  scene.draw(game, camera, t + 0.1, 1.1f, 0, ghost, true);
  int keys = scene.recomputed.natureKeys;
  auto uploads = [] { return testgl::recorder().count("glBufferData") + testgl::recorder().count("glBufferSubData"); };
  testgl::recorder().calls.clear();
  scene.draw(game, camera, t + 0.2, 1.2f, 0, ghost, true);
  EXPECT_EQ(scene.recomputed.natureKeys, keys) << "a steady frame computes no fingerprint";
  int steady = uploads();  // the particles' stream alone
  uint64_t built = scene.builtNatureKey;
  // A tree cut and planted again leaves the grown batch for the growing one.
  game.nature[4].bornAt = t, game.nature[4].growSeconds = 300;
  int grown = scene.recomputed.grownBatches;
  testgl::recorder().calls.clear();
  scene.draw(game, camera, t + 0.3, 1.3f, 0, ghost, true);
  EXPECT_EQ(uploads(), steady + 2) << "and both nature batches";
  EXPECT_EQ(scene.recomputed.grownBatches, grown + 1);
  EXPECT_NE(scene.builtNatureKey, built);
  EXPECT_EQ(scene.builtNatureKey, scene.natureKey(game, t + 0.3));
  ASSERT_GT(scene.natureGrowing.count, 0);
  // Each sixteenth of its growth rebuilds the growing batch alone, until it
  // has grown and goes back.
  const render::MeshPart sapling = scene.natureGrowing.whole;
  for (double at : {t + 300.0 / 16 + 0.5, t + 300.0 * 15 / 16 + 0.5}) {
    testgl::recorder().calls.clear();
    scene.draw(game, camera, at, 1.4f, 0, ghost, true);
    EXPECT_EQ(uploads(), steady + 1) << at - t << " s in: the growing batch alone";
    EXPECT_EQ(scene.recomputed.grownBatches, grown + 1);
    EXPECT_EQ(scene.builtNatureKey, scene.natureKey(game, at));
  }
  const render::MeshPart grownUp = scene.natureGrowing.whole;
  EXPECT_TRUE(grownUp.half.y > sapling.half.y * 1.5f || grownUp.centre.y > sapling.centre.y + 0.2f)
      << "it grew (or rose from the ground)";
  scene.draw(game, camera, t + 301, 1.5f, 0, ghost, true);
  EXPECT_EQ(scene.recomputed.grownBatches, grown + 2) << "grown, it is batched with the rest again";
  EXPECT_EQ(scene.natureGrowing.count, 0);
}

// The night lights kept from frame to frame are the plain choice after every
// change; a steady night builds no list, a panning view only sorts again.
TEST_F(SteadyFrame, NightLightsFollowEveryChangeAndNothingElse) {
  core::Game game;
  testisland::developed(game);
  float vx = 20, vz = 22;
  auto agrees = [&](const char* what) {
    std::vector<Scene::PointLight> plain;
    Scene::gatherLights(game, vx, vz, &plain);
    scene.nightLights(game, vx, vz);
    ASSERT_EQ(scene.lightList.size(), plain.size()) << what;
    for (size_t i = 0; i < plain.size(); ++i) {
      const Scene::PointLight &a = scene.lightList[i], &b = plain[i];
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.strength == b.strength && a.key == b.key)
          << what << ", light " << i;
    }
  };
  agrees("first");
  ASSERT_EQ(scene.lightList.size(), 16u);
  int lamps = scene.recomputed.lamps, choices = scene.recomputed.lightChoices;
  agrees("again");
  EXPECT_EQ(scene.recomputed.lamps, lamps);
  EXPECT_EQ(scene.recomputed.lightChoices, choices);
  vx += 3;
  agrees("panned");
  EXPECT_EQ(scene.recomputed.lamps, lamps) << "the lamps stay";
  EXPECT_EQ(scene.recomputed.lightChoices, choices + 1);

  core::Building* lantern = nullptr;
  for (core::Building& b : game.buildings)
    if (b.kind == core::Kind::lantern && !lantern) lantern = &b;
  ASSERT_NE(lantern, nullptr);
  int id = lantern->id;
  auto find = [&game, id] { return game.building(id); };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::vector<Change> changes = {
      {"lantern moved next to the view", [&] { find()->x = 23, find()->y = 22; }},
      {"under construction", [&] { find()->buildEnd = 9000; }},
      {"finished", [&] { find()->buildEnd = 0; }},
      {"turned", [&] { game.buildings[1].rot = 1; }},
      {"other kind", [&] { find()->kind = core::Kind::snowman; }},
      {"added", [&] { core::addBuilding(game, core::Kind::fountain, 22, 21); }},
      {"removed", [&] { game.buildings.erase(game.buildings.begin()); }},
  };
  for (const Change& change : changes) {
    int before = scene.recomputed.lamps;
    change.apply();
    agrees(change.what);
    EXPECT_EQ(scene.recomputed.lamps, before + 1) << change.what;
  }
}

// The fireflies' ground through the tile index answers as the plain scan
// over every building, at points all over the island and past its rim,
// after the buildings change; the index is redone only then.
TEST_F(SteadyFrame, FireflyGroundByTileIndexAgreesWithThePlainScan) {
  core::Game game;
  testisland::developed(game);
  auto agrees = [&](const char* what) {
    scene.shelterIndex(game);
    int open = 0;
    for (float z = -1.3f; z < 49.5f; z += 0.37f)
      for (float x = -1.1f; x < 49.5f; x += 0.41f) {
        bool plain = Scene::fireflyGround(game, x, z);
        ASSERT_EQ(scene.fireflyGroundNow(game, x, z), plain) << what << " at " << x << ", " << z;
        open += plain;
      }
    EXPECT_GT(open, 0) << what;
  };
  agrees("first");
  int builds = scene.recomputed.shelters;
  agrees("again");
  EXPECT_EQ(scene.recomputed.shelters, builds);
  game.buildings[0].x += 3;
  agrees("moved");
  game.buildings[1].rot = 1;
  agrees("turned");
  game.buildings[2].kind = core::Kind::field;
  agrees("now a field");
  game.buildings.erase(game.buildings.begin() + 10, game.buildings.begin() + 60);
  agrees("fifty gone");
  EXPECT_EQ(scene.recomputed.shelters, builds + 4);
  // Exactly 4 tiles from a lone building is open ground; a little less is not.
  game.buildings.clear();
  core::addBuilding(game, core::Kind::lantern, 20, 20);  // 1 × 1
  game.ground[20 * 48 + 25] = 2;
  scene.shelterIndex(game);
  EXPECT_TRUE(scene.fireflyGroundNow(game, 25.0f, 20.5f));
  EXPECT_FALSE(scene.fireflyGroundNow(game, 24.99f, 20.5f));
}

}  // namespace
