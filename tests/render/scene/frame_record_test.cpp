// The frame's marks through the recording GL table: the pulse of the
// selection tint and what it gives way to, and which of many lamps light the
// night, in what order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/draw_log.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::Scene;
using testgl::Drawn;

constexpr float kPi = 3.14159265f;

class FrameRecord : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    if (HasFatalFailure()) return;
    game.zoneOpen.fill(1);
    clearTown();
    camera.w = 320, camera.h = 200;
    camera.tx = 24, camera.tz = 24;
  }
  std::vector<Drawn> litPass(float anim, int selected) { return pass(2000, anim, false, selected); }
  render::Camera camera;
};

TEST_F(FrameRecord, TheSelectionTintPulsesAndOutranksSoot) {
  core::Building* bakery = core::addBuilding(game, core::Kind::bakery, 10, 10);
  int id = bakery->id;
  core::Building* scorched = core::addBuilding(game, core::Kind::bakery, 20, 10);
  scorched->damage = 1;
  int other = scorched->id;
  std::string mesh = "kind:" + std::to_string(static_cast<int>(core::Kind::bakery) * 128 + 16);
  struct Case {
    float anim, alpha;
  };
  // 0.12 + 0.08 sin(6 anim): the top of the pulse, its bottom, and on the way.
  for (Case c : {Case{kPi / 12, 0.20f}, Case{kPi / 4, 0.04f}, Case{0, 0.12f}, Case{1, 0.12f + 0.08f * std::sin(6.0f)}}) {
    std::vector<Drawn> draws = testgl::only(litPass(c.anim, id), mesh);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].tint[0], 1);
    EXPECT_FLOAT_EQ(draws[0].tint[1], 0.95f);
    EXPECT_FLOAT_EQ(draws[0].tint[2], 0.7f);
    EXPECT_NEAR(draws[0].tint[3], c.alpha, 1e-5f) << c.anim;
    EXPECT_NEAR(draws[1].tint[3], 0.28f, 1e-6f) << "the other one is sooty";
    EXPECT_FLOAT_EQ(draws[1].tint[0], 0.16f);
  }
  // Selected, the scorched one shows the pulse instead of its soot; nothing after it stays tinted.
  core::addBuilding(game, core::Kind::lantern, 30, 30);
  std::vector<Drawn> all = litPass(kPi / 12, other);
  std::vector<Drawn> bakeries = testgl::only(all, mesh);
  EXPECT_FALSE(bakeries[0].tinted());
  EXPECT_NEAR(bakeries[1].tint[3], 0.20f, 1e-5f);
  EXPECT_FLOAT_EQ(bakeries[1].tint[0], 1);
  for (const Drawn& d : testgl::startingWith(all, "kind:" + std::to_string(static_cast<int>(core::Kind::lantern) * 128)))
    EXPECT_FALSE(d.tinted());
  // The shadow pass marks nothing, whatever it is given.
  testgl::recorder().calls.clear();
  scene.drawWorld(game, scene.depth, 2000, kPi / 12, id, ghost, true);
  std::vector<Drawn> shadow = testgl::only(testgl::drawLog(scene, scene.depth), mesh);
  ASSERT_EQ(shadow.size(), 2u);
  EXPECT_FALSE(shadow[0].tinted()) << "no selection in the depth pass";
}

// More than 16 lamps: the 16 with the smallest keys (distance to the view
// point, big decorative lights counted 2 or 4 tiles nearer) in key order.
TEST_F(FrameRecord, SixteenLampsNearestByKeyInOrder) {
  // Twenty-two cottages on two rows, their doors 2 to 17 tiles from the view point (24, 24).
  for (int i = 0; i < 11; ++i) {
    core::addBuilding(game, core::Kind::cottage, 25 + 2 * i, 26);
    core::addBuilding(game, core::Kind::cottage, 21 - 2 * i, 19);
  }
  core::Building* fountain = core::addBuilding(game, core::Kind::fountain, 28, 23);  // light (29, 24): 5 away, key 3
  int fountainId = fountain->id;
  core::Building* lantern = core::addBuilding(game, core::Kind::lantern, 40, 40);  // far, key about 18.1
  lantern->buildEnd = 99999;  // and under construction: no light at all
  struct Lamp {
    float x, z, strength, key;
  };
  std::vector<Lamp> lamps;
  for (const core::Building& b : game.buildings) {
    if (b.buildEnd > 0) continue;
    float x = 0, z = 0, strength = 1.1f, bias = 0;
    if (b.id == fountainId) x = b.x + 1.0f, z = b.y + 1.0f, strength = 2.4f, bias = 2;
    else core::doorSpot(b, 0.5f, 0.3f, &x, &z);
    lamps.push_back({x, z, strength, std::hypot(x - 24, z - 24) - bias});
  }
  ASSERT_EQ(lamps.size(), 23u);
  // The Part's own example: a fountain 5 tiles away outranks a house door 4 tiles away.
  bool doorAtFour = std::any_of(lamps.begin(), lamps.end(),
                                [](const Lamp& l) { return l.strength == 1.1f && l.key > 3 && l.key <= 4.5f; });
  ASSERT_TRUE(doorAtFour);

  testgl::recorder().calls.clear();
  scene.draw(game, camera, 3 * 1920.0 + 1860, 1, 0, ghost, false);  // night
  std::vector<Lamp> lit;
  int count = -1;
  for (const testgl::Call& call : testgl::recorder().calls) {
    if (call.name == "glUniform1i" && call.args[0] == scene.lit.uLightN) count = static_cast<int>(call.args[1]);
    if (call.name != "glUniform4f") continue;
    for (int slot = 0; slot < 16; ++slot)
      if (call.args[0] == scene.lightSlots[slot] && call.args[4] > 0) {
        EXPECT_EQ(static_cast<int>(lit.size()), slot) << "slots filled from the first";
        float x = static_cast<float>(call.args[1]), z = static_cast<float>(call.args[3]);
        float strength = static_cast<float>(call.args[4]);
        lit.push_back({x, z, strength, std::hypot(x - 24, z - 24) - (strength == 2.4f ? 2.0f : 0.0f)});
      }
  }
  EXPECT_EQ(count, 16);
  ASSERT_EQ(lit.size(), 16u);
  EXPECT_FLOAT_EQ(lit[0].strength, 2.4f) << "the fountain (key 3) before the nearest door (key 4.3)";
  for (size_t i = 1; i < lit.size(); ++i) EXPECT_LE(lit[i - 1].key, lit[i].key + 1e-5f) << i;
  auto fountainAt = std::find_if(lit.begin(), lit.end(), [](const Lamp& l) { return l.strength == 2.4f; });
  ASSERT_NE(fountainAt, lit.end());
  for (auto it = fountainAt + 1; it != lit.end(); ++it) EXPECT_GE(it->key, 3.0f - 1e-4f);
  std::sort(lamps.begin(), lamps.end(), [](const Lamp& a, const Lamp& b) { return a.key < b.key; });
  for (size_t i = 16; i < lamps.size(); ++i) EXPECT_GE(lamps[i].key, lit.back().key - 1e-5f) << "left out";

  // By day every slot is empty.
  testgl::recorder().calls.clear();
  scene.draw(game, camera, 3 * 1920.0 + 900, 1, 0, ghost, false);
  for (const testgl::Call& call : testgl::recorder().calls) {
    if (call.name == "glUniform1i" && call.args[0] == scene.lit.uLightN) { EXPECT_EQ(call.args[1], 0); }
    if (call.name == "glUniform4f" && call.args[0] == scene.lightSlots[0]) { EXPECT_EQ(call.args[4], 0); }
  }
}

// In first person the sky's eight uniforms are looked up once per linked
// program and then written to the same places every frame.
TEST_F(FrameRecord, SkyUniformsAreLookedUpOncePerProgram) {
  camera.fp = true;
  camera.eye = {24, 0.6f, 24};
  const double time = 3 * 1920.0 + 900;
  auto frame = [&](std::vector<double>* skyWrites) {
    testgl::recorder().calls.clear();
    // The lit program's version for this light is linked (and its slots
    // looked up) by the first frame that needs it.
    int linking = scene.litVersions[static_cast<size_t>(
                                        render::Scene::litSectionsFor(render::environment(time, scene.dayNight)))]
                              .prog == 0
                      ? render::Scene::Shader::kSlots
                      : 0;
    scene.draw(game, camera, time, 1, 0, ghost, false);
    bool inSky = false;
    int lookups = 0;
    skyWrites->clear();
    for (const testgl::Call& call : testgl::recorder().calls) {
      if (call.name == "glUseProgram") inSky = call.args[0] == scene.skyProg;
      lookups += call.name == "glGetUniformLocation";
      if (inSky && call.name.rfind("glUniform", 0) == 0) skyWrites->push_back(call.args[0]);
    }
    return lookups - linking;
  };
  std::vector<double> first, second, relinked;
  EXPECT_EQ(frame(&first), 8 + 16) << "the sky's and the lights' slots";
  EXPECT_EQ(frame(&second), 0);
  EXPECT_EQ(first.size(), 8u);
  EXPECT_EQ(first, second);
  std::string error;
  ASSERT_TRUE(scene.buildShaders(&error)) << error;
  EXPECT_EQ(frame(&relinked), 8 + 16) << "a relinked program is asked again";
  scene.lost();
  ASSERT_TRUE(scene.init(&error)) << error;
  EXPECT_EQ(frame(&relinked), 8 + 16) << "and after a lost context";
}

}  // namespace
