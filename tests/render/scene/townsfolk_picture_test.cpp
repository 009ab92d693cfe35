// Villagers on a real context: a developed island whose 80 villagers were
// sent to work and left to the simulation for a while, by day and at night,
// and a close-up of a few of them at work. Pictures go to build/pictures/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/state.h"
#include "core/work/routes.h"
#include "core/work/tick.h"
#include "render/scene/camera.h"
#include "render/scene/gl.h"
#include "render/scene/poses.h"
#include "render/scene/scene.h"
#include "tests/render/scene_picture.h"
#include "tests/render/working_island.h"

namespace {

using render::Scene;
using testgl::clearMorning;
using testgl::workingIsland;

class VillagerPicture : public testgl::SceneTest {
 protected:
  VillagerPicture() {
    width = 640;
    height = 400;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The walkers are process-wide: start without those of an earlier test.
    core::Game none;
    Scene::updateWalkers(none, 0);
  }
  testgl::Picture frame(const std::string& name, double time, float anim) {
    return SceneTest::frame(game, name, time, anim);
  }
  int visibleVillagers(double time) const {
    int shown = 0;
    for (const core::Villager& v : game.villagers) {
      float x, z, f;
      bool w;
      shown += Scene::villagerPose(game, v, time, 0, &x, &z, &f, &w);
    }
    return shown;
  }
  static int differing(const testgl::Picture& a, const testgl::Picture& b) {
    int changed = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
      changed += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                     std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                 24;
    return changed;
  }
  core::Game game;
};

TEST_P(VillagerPicture, AWorkingIslandByDayAndByNight) {
  double start = clearMorning();
  workingIsland(game, start, 60);
  double day = start + 60;
  int working = 0, carrying = 0;
  for (const core::Gather& g : game.gathers) {
    working += g.phase == core::GatherPhase::Working;
    carrying += g.carryCount > 0 && (g.phase == core::GatherPhase::ToStore || g.phase == core::GatherPhase::Waiting);
  }
  EXPECT_GE(game.gathers.size(), 30u) << "the gatherers, hunters and farmers are out";
  EXPECT_GT(working + carrying, 5);
  EXPECT_GE(visibleVillagers(day), 50);
  camera.zoom = camera.zoomGoal = 11;
  camera.tx = 24, camera.tz = 25;
  testgl::Picture lit = frame("villagers_island_day", day, 30);
  // Same inputs, same picture.
  testgl::Picture again = frame("", day, 30);
  EXPECT_TRUE(lit.rgba == again.rgba);
  // Night: the island keeps running into the dark; most go indoors.
  double night = day - std::fmod(day, 1920.0) + 1800 + 40;
  for (double t = day + 15; t <= night; t += 15) core::tick(game, t);
  EXPECT_LT(visibleVillagers(night), visibleVillagers(day));
  frame("villagers_island_night", night, 31);
}

TEST_P(VillagerPicture, CloseUpOfAFewAtWork) {
  double start = clearMorning();
  workingIsland(game, start, 40);
  double now = start + 40;
  // Frame the spot with the most villagers within two tiles.
  float bestX = 24, bestZ = 24;
  int best = -1;
  for (const core::Villager& a : game.villagers) {
    float ax, az, f;
    bool w;
    if (!Scene::villagerPose(game, a, now, 0, &ax, &az, &f, &w)) continue;
    int near = 0;
    for (const core::Villager& b : game.villagers) {
      float bx, bz;
      if (Scene::villagerPose(game, b, now, 0, &bx, &bz, &f, &w)) near += std::hypot(bx - ax, bz - az) < 2;
    }
    if (near > best) best = near, bestX = ax, bestZ = az, scene.selectedVillager = a.id;
  }
  EXPECT_GE(best, 3) << "a few villagers together";
  camera.zoom = camera.zoomGoal = 1.6f;
  camera.tx = bestX, camera.tz = bestZ;
  testgl::Picture near = frame("villagers_closeup", now, 12.3f);
  // A figure fills the middle of the view: more than the ground alone.
  core::Game empty = game;
  std::swap(game, empty);
  game.villagers.clear();
  game.gathers.clear();
  testgl::Picture nobody = frame("", now, 12.3f);
  std::swap(game, empty);
  EXPECT_GT(differing(near, nobody), 1500);
  // A keeper on its pen round, at the moment it tips the bucket (action 1).
  const core::Villager* keeper = nullptr;
  for (const core::Villager& v : game.villagers)
    if (v.job == core::Job::herder && v.work && !core::gatherOf(game, v.id)) keeper = &v;
  ASSERT_TRUE(keeper);
  double when = now;
  float rx = 0, rz = 0;
  ASSERT_TRUE(core::villagerRest(game, *keeper, &rx, &rz));
  for (double t = now; t < now + 36; t += 0.25) {
    float kx = rx, kz = rz, facing = 0;
    bool walking = false, onRound = false;
    render::PenAct act;
    if (render::roundPose(game, *keeper, t, rx, rz, &kx, &kz, &facing, &walking, &act, &onRound) && act.code == 1) {
      when = t, camera.tx = kx, camera.tz = kz;
      break;
    }
  }
  camera.zoom = camera.zoomGoal = 1.3f;
  scene.selectedVillager = 0;
  frame("villagers_closeup_pen", when, 14);
}

// One context kind: the pictures are about the figures, which both kinds draw alike
// (the frame tests compare the kinds), and the shadowed frames are slow under the sanitizers.
INSTANTIATE_TEST_SUITE_P(Core, VillagerPicture, ::testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
