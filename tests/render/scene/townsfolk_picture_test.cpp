// Villagers on a real context: a developed island whose 80 villagers were
// sent to work and left to the simulation for a while, by day and at night,
// and a close-up of a few of them at work. Pictures go to build/pictures/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "core/work/gatherjobs.h"
#include "core/work/routes.h"
#include "core/work/tick.h"
#include "render/scene/camera.h"
#include "render/scene/gl.h"
#include "render/scene/poses.h"
#include "render/scene/scene.h"
#include "tests/render/gl_context.h"

namespace {

using render::Scene;

// A clear morning: 09:00 of the first game day whose weather stays clear.
double clearMorning() {
  for (int day = 3;; ++day) {
    double time = day * 1920.0 + 3 / 16.0 * 1800;
    if (core::weatherAt(time) == 0 && core::weatherAt(time + 360) == 0 && core::weatherAt(time - 360) == 0) return time;
  }
}

// The home island with houses, workshops, pens and fields around the town,
// 80 villagers: fellers, quarriers, foragers and hunters sent out, farmers at
// the fields, workers and keepers at their workplaces, and idle wanderers.
// The simulation then runs for `seconds` from `start`.
void workingIsland(core::Game& game, double start, double seconds) {
  core::newGame(game, start - 10, 7, core::kHomeIslandSeed);
  game.zoneOpen.fill(1);
  game.coins = 100000;
  static constexpr core::Kind kKinds[] = {core::Kind::cottage,     core::Kind::townhouse, core::Kind::bakery,
                                          core::Kind::cottage,     core::Kind::field,     core::Kind::cowbarn,
                                          core::Kind::chickencoop, core::Kind::smithy,    core::Kind::cottage,
                                          core::Kind::sheeppen,    core::Kind::field,     core::Kind::townhouse,
                                          core::Kind::warehouse,   core::Kind::fountain};
  int n = 0;
  for (int z = 14; z < 36 && n < 28; ++z)
    for (int x = 12; x < 36 && n < 28; ++x) {
      core::Kind kind = kKinds[n % 14];
      if ((x + z) % 3 == 0 && game.canPlace(kind, x, z, 0, 0) == core::Result::ok) {
        core::addBuilding(game, kind, x, z);
        ++n;
      }
    }
  // Wild animals for the hunters on open grass.
  for (int i = 0; i < 6; ++i) {
    core::Wild w;
    w.id = ++game.nextWildId;
    w.kind = static_cast<core::WildKind>(i % 3);
    w.x = 6.5f + 6 * i, w.z = 8.5f + (i % 2) * 28;
    w.seed = 17u * static_cast<uint32_t>(i + 1);
    game.wilds.push_back(w);
  }
  while (game.villagers.size() < 80) core::addVillager(game, core::Job::none);
  std::vector<int> workshops, pens, fields;
  for (const core::Building& b : game.buildings) {
    if (b.kind == core::Kind::bakery || b.kind == core::Kind::smithy) workshops.push_back(b.id);
    if (b.kind == core::Kind::cowbarn || b.kind == core::Kind::chickencoop || b.kind == core::Kind::sheeppen)
      pens.push_back(b.id);
    if (b.kind == core::Kind::field) fields.push_back(b.id);
  }
  size_t nature = 0;
  int wild = 0;
  for (size_t i = 0; i < game.villagers.size(); ++i) {
    core::Villager& v = game.villagers[i];
    if (v.child & 1) continue;
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {  // out to the nearest free tree, rock or plant of the kind the job gathers
        static constexpr core::Job kJobs[] = {core::Job::feller, core::Job::quarrier, core::Job::forager,
                                              core::Job::feller};
        v.job = kJobs[i % 10];
        for (; nature < game.nature.size(); ++nature) {
          const core::Nature& object = game.nature[nature];
          if (core::startGather(game, v.id, object.x, object.y, start, nullptr) == core::Result::ok) break;
        }
        ++nature;
        break;
      }
      case 4:
        v.job = core::Job::hunter;
        if (wild < static_cast<int>(game.wilds.size())) core::startHunt(game, v.id, game.wilds[wild++].id, start, nullptr);
        break;
      case 5:
        v.job = core::Job::farmer;
        if (!fields.empty()) v.work = fields[i % fields.size()];
        break;
      case 6:
      case 7: {
        size_t k = i / 10;
        bool smith = !workshops.empty() && game.building(workshops[k % workshops.size()])->kind == core::Kind::smithy;
        v.job = smith ? core::Job::smith : core::Job::baker;
        if (!workshops.empty()) v.work = workshops[k % workshops.size()];
        break;
      }
      case 8:
        v.job = core::Job::herder;
        if (!pens.empty()) v.work = pens[i % pens.size()];
        break;
      default: break;  // wanders
    }
  }
  for (double t = start; t <= start + seconds; t += 1) core::tick(game, t);
}

class VillagerPicture : public testgl::ContextTest {
 protected:
  VillagerPicture() {
    width = 640;
    height = 400;
  }
  void SetUp() override {
    testgl::ContextTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(scene.init(&error)) << error;
    camera.w = width, camera.h = height;
    // The walkers are process-wide: start without those of an earlier test.
    core::Game none;
    Scene::updateWalkers(none, 0);
  }
  testgl::Picture frame(const std::string& name, double time, float anim) {
    scene.draw(game, camera, time, anim, 0, ghost, true);
    testgl::Picture picture;
    std::string error;
    EXPECT_TRUE(testgl::readScreen(context, &picture, &error)) << error;
    if (!name.empty()) {
      std::string path = testgl::picturePath(name + "_" + testgl::kindName(GetParam()));
      EXPECT_TRUE(testgl::writePng(picture, path)) << path;
    }
    return picture;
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
  Scene scene;
  render::Camera camera;
  core::Game game;
  render::Ghost ghost;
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
  // The same frame without anyone: the villagers make a visible difference.
  core::Game empty = game;
  std::swap(game, empty);
  game.villagers.clear();
  game.gathers.clear();
  testgl::Picture nobody = frame("", day, 30);
  std::swap(game, empty);
  EXPECT_GT(differing(lit, nobody), 300);
  // Same inputs, same picture.
  testgl::Picture again = frame("", day, 30);
  EXPECT_TRUE(lit.rgba == again.rgba);
  // Night: the island keeps running into the dark; most go indoors.
  double night = day - std::fmod(day, 1920.0) + 1800 + 40;
  for (double t = day + 5; t <= night; t += 5) core::tick(game, t);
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

INSTANTIATE_TEST_SUITE_P(Both, VillagerPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
