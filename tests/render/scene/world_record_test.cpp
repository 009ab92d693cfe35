// The world pass and the frame through the recording GL table: depth-pass
// skips, the water fitted to the ground, the light slots after a lost
// context, what a ruin keeps, the named-mesh dispatch and caches, and the
// walkers of a new island.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/poses.h"
#include "render/scene/scene.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::Scene;

class RecordedWorld : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    if (HasFatalFailure()) return;
    camera.w = 320, camera.h = 200;
  }
  int drawsOf(const std::function<void()>& step) {
    testgl::recorder().calls.clear();
    step();
    return testgl::recorder().draws();
  }
  render::Camera camera;
};

TEST_F(RecordedWorld, TheDepthPassSkipsTheTerrainAndNeverTints) {
  scene.depth.uTint = -1;  // as the real depth program: no tint uniform
  game.zoneOpen.fill(1);   // no zone signs, which are lit-only
  scene.buildTerrain(game);
  int lit = drawsOf([&] { scene.drawWorld(game, scene.lit, 2000, 1, 0, ghost, false); });
  testgl::recorder().calls.clear();
  scene.drawWorld(game, scene.depth, 2000, 1, 0, ghost, true);
  int depth = testgl::recorder().draws();
  EXPECT_EQ(testgl::recorder().count("glUniform4f"), 0) << "the depth program has no tint";
  EXPECT_EQ(lit, depth + 1) << "only the terrain is left out (no signs, preview or lit-only effects here)";
}

// Each pass hands its work to the rasteriser three times: after the
// nature, after the buildings and after the villagers, so that the first
// steps are shaded while the rest is being binned.
TEST_F(RecordedWorld, EachPassHandsItsWorkOverAfterTheNatureTheBuildingsAndTheVillagers) {
  ASSERT_FALSE(game.buildings.empty());
  ASSERT_FALSE(game.villagers.empty());
  scene.buildTerrain(game);
  for (bool depth : {true, false}) {
    SCOPED_TRACE(depth ? "shadow pass" : "lit pass");
    const render::Scene::Shader& shader = depth ? scene.depth : scene.lit;
    scene.drawWorld(game, shader, 2000, 1, 0, ghost, depth);  // every mesh built
    testgl::recorder().calls.clear();
    scene.drawWorld(game, shader, 2000, 1, 0, ghost, depth);
    std::map<uint32_t, std::string> names = testgl::meshNames(scene);
    names[scene.natureBatch.vao] = "nature", names[scene.natureGrowing.vao] = "nature";
    // What each call binds, and where the flushes fall among them.
    std::vector<std::string> steps;
    for (const testgl::Call& call : testgl::recorder().calls) {
      if (call.name == "glFlush") steps.push_back("flush");
      if (call.name != "glBindVertexArray") continue;
      const std::string& name = names[static_cast<uint32_t>(call.args[0])];
      steps.push_back(name.rfind("kind:", 0) == 0 ? "kind" : name.rfind("villager:", 0) == 0 ? "villager" : name);
    }
    std::vector<size_t> flushes;
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i] == "flush") flushes.push_back(i);
    ASSERT_EQ(flushes.size(), 3u);
    auto last = [&](const std::string& what) {
      for (size_t i = steps.size(); i-- > 0;)
        if (steps[i] == what) return i;
      return steps.size();
    };
    auto first = [&](const std::string& what) {
      return static_cast<size_t>(std::find(steps.begin(), steps.end(), what) - steps.begin());
    };
    EXPECT_LT(last("nature"), flushes[0]);
    EXPECT_LT(flushes[0], first("kind"));
    EXPECT_LT(last("kind"), flushes[1]);
    EXPECT_LT(flushes[1], first("villager"));
    EXPECT_LT(last("villager"), flushes[2]);
  }
}

TEST_F(RecordedWorld, SteadyFramesBuildNothingNew) {
  scene.draw(game, camera, 2000, 1, 0, ghost, true);
  size_t named = scene.namedMeshes.size(), kinds = scene.kindMeshes.size();
  testgl::recorder().calls.clear();
  scene.draw(game, camera, 2000.5, 1.5f, 0, ghost, true);
  EXPECT_EQ(testgl::recorder().count("glBufferData"), 0) << "no mesh upload in a steady frame";
  EXPECT_EQ(scene.namedMeshes.size(), named);
  EXPECT_EQ(scene.kindMeshes.size(), kinds);
}

// The water follows the ground alone: init's whole grid is fitted by the
// first terrain build, kept by the builds that find the ground as it was
// (a building placed), fitted again when a tile changes, and whole for
// the plain way and after a lost context.
TEST_F(RecordedWorld, TheWaterIsFittedAgainOnlyWhenTheGroundChanges) {
  constexpr int kWhole = 167424;
  auto refitted = [&](const std::function<void()>& step) {
    testgl::recorder().calls.clear();
    step();
    for (const testgl::Call& call : testgl::recorder().calls)
      if (call.name == "glBindVertexArray" && call.args[0] == scene.waterMesh.vao) return true;
    return false;
  };
  auto build = [&] { scene.buildTerrain(game); };
  EXPECT_EQ(scene.waterMesh.count, kWhole) << "init's open sea";
  EXPECT_TRUE(refitted(build));
  const int fitted = scene.waterMesh.count;
  EXPECT_LT(fitted, kWhole) << "the new island's land hides some of it";
  EXPECT_FALSE(refitted(build)) << "the same ground";
  // A land tile in the middle of flat land turns to sea: the cells over its
  // neighbours come back.
  int lake = -1;
  for (int z = 2; z < 46 && lake < 0; ++z)
    for (int x = 2; x < 46 && lake < 0; ++x) {
      bool flat = true;
      for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) flat = flat && game.ground[(z + dz) * 48 + x + dx] != 0;
      if (flat) lake = z * 48 + x;
    }
  ASSERT_GE(lake, 0) << "no flat land on the new island";
  game.ground[lake] = 0;
  EXPECT_TRUE(refitted(build));
  EXPECT_GT(scene.waterMesh.count, fitted);
  scene.cullToView = false;
  EXPECT_TRUE(refitted(build));
  EXPECT_EQ(scene.waterMesh.count, kWhole) << "the plain way keeps the whole grid";
  scene.cullToView = true;
  scene.lost();
  ASSERT_TRUE(scene.init(nullptr));
  EXPECT_EQ(scene.waterMesh.count, kWhole);
  EXPECT_TRUE(refitted(build)) << "a new context's first build fits it again";
  EXPECT_GT(scene.waterMesh.count, fitted);
  EXPECT_LT(scene.waterMesh.count, kWhole);
}

TEST_F(RecordedWorld, LightSlotsAreLookedUpAgainAfterALostContext) {
  auto lookups = [&] {
    testgl::recorder().calls.clear();
    // Less the slots of the lit program's version for this light, linked by the first frame that needs it.
    int linking = scene.litVersions[static_cast<size_t>(
                                        render::Scene::litSectionsFor(render::environment(2000, scene.dayNight)))]
                              .prog == 0
                      ? render::Scene::Shader::kSlots
                      : 0;
    scene.draw(game, camera, 2000, 1, 0, ghost, false);
    return testgl::recorder().count("glGetUniformLocation") - linking;
  };
  int first = lookups();
  int steady = lookups();
  EXPECT_EQ(first - steady, 16);
  scene.lost();
  std::string error;
  ASSERT_TRUE(scene.init(&error)) << error;
  int again = lookups();
  EXPECT_EQ(again - steady, 16);
  int alive = 4;  // depth, water, sky and particles, and every lit version linked so far
  for (const render::Scene::Shader& version : scene.litVersions) alive += version.prog != 0;
  testgl::recorder().calls.clear();
  ASSERT_TRUE(scene.buildShaders(&error)) << error;  // a relink without a loss
  EXPECT_EQ(testgl::recorder().count("glDeleteProgram"), alive) << "the first build's programs are handed back";
  EXPECT_EQ(testgl::recorder().count("glDeleteVertexArrays"), 1) << "the particles' array";
  EXPECT_EQ(lookups() - steady, 16);
}

TEST_F(RecordedWorld, ARuinKeepsNothingOfTheWorkingBuilding) {
  game.buildings.clear();
  for (core::Kind kind : {core::Kind::windmill, core::Kind::swapshop, core::Kind::chickencoop}) {
    core::Building* b = core::addBuilding(game, kind, 10 + 4 * static_cast<int>(game.buildings.size()), 20);
    b->level = 3;
    b->damage = 3;
  }
  scene.drawWorld(game, scene.lit, 2000, 1, 0, ghost, false);
  EXPECT_EQ(scene.namedMeshes.count("blades"), 0u);
  EXPECT_EQ(scene.namedMeshes.count("dollar"), 0u);
  EXPECT_EQ(scene.namedMeshes.count("pennant3"), 0u);
  EXPECT_EQ(scene.namedMeshes.count("firerubble:3"), 1u);
  EXPECT_TRUE(scene.kindMeshes.empty()) << "a ruin has no kind mesh";
  for (core::Building& b : game.buildings) b.damage = 0;
  scene.drawWorld(game, scene.lit, 2000, 1, 0, ghost, false);
  EXPECT_EQ(scene.namedMeshes.count("blades"), 1u);
  EXPECT_EQ(scene.namedMeshes.count("dollar"), 1u);
  EXPECT_EQ(scene.namedMeshes.count("pennant3"), 1u);
}

TEST_F(RecordedWorld, NamedKeysAndCaches) {
  render::Mesh& none = scene.misc("nat:3:40271");
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(scene.namedMeshes.count("nat:3:40271"), 0u) << "a nature key never lands through the library";
  render::Mesh& rock = scene.natureMesh(core::NatureKind::stone, 40271);
  EXPECT_GT(rock.count, 0);
  EXPECT_EQ(&scene.misc("unknown-key"), &scene.misc("unknown-key"));
  EXPECT_EQ(scene.misc("unknown-key").count, 0);
  EXPECT_EQ(scene.misc("station:259").count, scene.misc("station:3").count);
  EXPECT_EQ(scene.misc("station:7").count, scene.misc("station:21").count);
  EXPECT_EQ(scene.misc("pennant").count, scene.misc("pennant1").count);
  EXPECT_EQ(scene.misc("pennant2").count, scene.misc("pennant1").count + 6);
  EXPECT_EQ(scene.misc("saw:blade").count, 32 * 3 + 36 - 6);  // 32 triangles and a box without its bottom
  EXPECT_GT(scene.misc("marker").count, 0);
  EXPECT_EQ(scene.misc("tongue").count, scene.misc("tongue0").count);
  EXPECT_EQ(scene.misc("tongue3").count, scene.misc("tongue1").count);
  EXPECT_GT(scene.misc("firerubble:3").count, scene.misc("firerubble:2").count);
  EXPECT_LT(scene.misc("fireguard:1").count, scene.misc("fireguard:2").count);
  EXPECT_LT(scene.misc("fireguard:2").count, scene.misc("fireguard:3").count);
  EXPECT_EQ(scene.misc("fireguard:3").count, scene.misc("fireguard:9").count);
  EXPECT_EQ(scene.misc("selring").count, 24 * 6);
  EXPECT_EQ(scene.misc("icon:star").count, 20 * 3);
  EXPECT_EQ(scene.misc("icon:chest").count, scene.misc("icon:chest0").count);
  EXPECT_EQ(scene.misc("icon:chest2").count, scene.misc("icon:chest7").count);
  EXPECT_NE(scene.misc("icon:chestopen").count, scene.misc("icon:chest0").count);
  EXPECT_EQ(scene.misc("icon:col").count, scene.misc("icon:col0").count);
  EXPECT_EQ(scene.misc("icon:col14").count, scene.misc("icon:col-1").count);
  EXPECT_EQ(scene.misc("icon:col99").count, scene.misc("icon:col14").count);
  EXPECT_GT(scene.misc("lvc:body").count, 0);
  EXPECT_EQ(scene.misc("lvc:lock").count, scene.misc("lvc:anything").count);
  EXPECT_EQ(scene.misc("lvc:lock").count, 3 * 30);
  EXPECT_EQ(scene.misc("icon:speakeroff").count, 5 * 30 + 18 * 30);
  EXPECT_GT(scene.misc("scaf:3x2").count, 0);
  // A key formatted on the stack finds the same entry as the text itself; an
  // overlong one is cut to the buffer, never written past it.
  EXPECT_EQ(&scene.misc(render::KeyText("scaf:%dx%d", 3, 2)), &scene.misc("scaf:3x2"));
  EXPECT_EQ(&scene.misc(render::KeyText("nat:%d:%u", 3, 40271u)), &none);
  render::KeyText longKey("%0100d", 7);
  EXPECT_EQ(longKey.view().size(), sizeof longKey.text - 1);
  EXPECT_EQ(longKey.view().back(), '0');
  EXPECT_GT(scene.misc("lineup").count, 0);
  render::Mesh& house = scene.kindMesh(core::Kind::townhouse, 2, 5);
  EXPECT_EQ(&house, &scene.kindMesh(core::Kind::townhouse, 2, 5));
  EXPECT_EQ(scene.kindMeshes.count(20 * 128 + 2 * 16 + 5), 1u);
  EXPECT_EQ(scene.kindChimneys.count(20 * 128 + 2 * 16 + 5), 1u);
  EXPECT_NE(&scene.villagerMesh(core::Job::farmer, 9, -1), &scene.villagerMesh(core::Job::farmer, 9, 0));
}

TEST_F(RecordedWorld, ANewIslandStartsWithoutTheOldWalkers) {
  for (core::Villager& v : game.villagers) v.work = 0;
  bool paths = false;
  for (uint8_t g : game.ground) paths = paths || g == 3 || g == 4 || g == 5;
  ASSERT_TRUE(paths);
  Scene::updateWalkers(game, 2000);
  EXPECT_GT(render::walkerCount(), 0);
  core::Game other = game;
  other.createdAt += 1;  // a new game: same ids, other people
  for (uint8_t& g : other.ground)
    if (g >= 3) g = 2;
  for (core::Building& b : other.buildings)
    if (b.kind == core::Kind::field) b.kind = core::Kind::lantern;
  Scene::updateWalkers(other, 2000);
  EXPECT_EQ(render::walkerCount(), 0);
}

}  // namespace
