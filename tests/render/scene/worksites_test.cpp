// Gathering sites and workplaces of the world pass through the recording GL
// table: how a worked tree sways, falls and shrinks, how a rock shakes and
// crumbles, a bush shrinks, where the log and rubble piles lie, where the job
// stations stand with the goods growing on them, and the chips, sparks and
// steam of the workers, in the lit and the depth pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/work/routes.h"
#include "render/scene/scene.h"
#include "tests/render/alloc_counter.h"  // this program counts every allocation
#include "tests/render/gl_recorder.h"
#include "tests/render/pass_log.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::M4;
using render::Scene;
using render::V3;
using render::transformPoint;

constexpr float kEps = 2e-4f;

void expectNear(V3 got, V3 want, const std::string& what, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

V3 origin(const testgl::Drawn& d) { return transformPoint(d.model, {0, 0, 0}); }
V3 axis(const testgl::Drawn& d, V3 v) { return transformPoint(d.model, v) - origin(d); }

// A hour of daylight on a clear island: no sleep, no strike.
constexpr double kDay = 3 * 1920.0 + 700;

class WorkSites : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    if (HasFatalFailure()) return;
    scene.depth.uTint = -1;  // as the real depth program: no tint uniform
    clearIsland();
  }

  std::vector<testgl::Drawn> pass(double now, float anim = 1, bool depth = false) {
    log->reset(depth ? scene.depth : scene.lit);
    scene.drawWorld(game, depth ? scene.depth : scene.lit, now, anim, 0, ghost, depth);
    return log->draws();
  }
  std::vector<testgl::Drawn> drawn(const std::string& prefix, double now, float anim = 1, bool depth = false) {
    pass(now, anim, depth);
    return log->draws(prefix);
  }

  // A worked object on (x, z) with the worker standing at (wx, wz).
  core::Gather& work(core::NatureKind kind, int x, int z, float wx, float wz, double start, double perHit, int hits) {
    core::Nature object;
    object.x = x, object.y = z, object.kind = kind, object.seed = 4242;
    game.nature.push_back(object);
    core::Gather g;
    g.villagerId = 900 + static_cast<int>(game.gathers.size());
    g.phase = core::GatherPhase::Working;
    g.targetX = x, g.targetZ = z, g.targetKind = kind, g.natureKind = kind;
    g.legToX = wx, g.legToZ = wz;
    g.workStart = start, g.hitSeconds = perHit, g.hits = hits;
    game.gathers.push_back(g);
    return game.gathers.back();
  }

  testgl::PassLog pass_{scene};
  testgl::PassLog* log = &pass_;
};

// ---- Gathering sites ----

TEST_F(WorkSites, ATreeSwaysAfterEachBlowThenFallsAwayFromTheWorkerAndShrinks) {
  // The worker stands 1.2 tiles from the centre along −(0.6, 0.8).
  const float dx = 0.6f, dz = 0.8f;
  work(core::NatureKind::pine, 10, 10, 10.5f - 1.2f * dx, 10.5f - 1.2f * dz, 100, 0.9, 4);
  const double final = 100 + 3 * 0.9;
  struct Case {
    double now;
    float angle, size;
  };
  const Case cases[] = {
      {99.0, 0, 1},  // before the first blow it stands still
      {100.05, 0.16f * std::exp(-0.25f) * std::sin(1.3f), 1},
      {101.0, 0.16f * std::exp(-0.5f) * std::sin(2.6f), 1},  // the second blow landed at 100.9
      {final + 0.5, 0.375f, 1},
      {final + 1.0, 1.5f, 1},
      {final + 1.3, 1.5f, 0.5f},
      {final + 1.6, 1.5f, 0},  // still drawn, at scale 0
  };
  for (const Case& c : cases) {
    auto trees = drawn("nat:", c.now);
    ASSERT_EQ(trees.size(), 1u) << c.now;
    // A point one above the tile centre turns about the ground line through it.
    V3 top = transformPoint(trees[0].model, {0.5f, 1, 0.5f});
    V3 want{10.5f + c.size * std::sin(c.angle) * dx, c.size * std::cos(c.angle), 10.5f + c.size * std::sin(c.angle) * dz};
    expectNear(top, want, "tree top at " + std::to_string(c.now));
    EXPECT_EQ(trees[0].mesh, "nat:0:4242");
  }
}

TEST_F(WorkSites, TheLogPileLiesBeyondTheFelledTreeFromOneAndATenthSeconds) {
  const float dx = 0.6f, dz = 0.8f;
  work(core::NatureKind::pine, 10, 10, 10.5f - dx, 10.5f - dz, 100, 0.9, 4);
  const double final = 102.7;
  EXPECT_TRUE(drawn("logs:", final + 1.05).empty());
  auto piles = drawn("logs:", final + 1.2);
  ASSERT_EQ(piles.size(), 1u);
  EXPECT_EQ(piles[0].mesh, "logs:10119740") << "pine wood is 0x9A6A3C";
  expectNear(origin(piles[0]), {10.5f + 0.2f * dx, 0, 10.5f + 0.2f * dz}, "pile spot");
  expectNear(axis(piles[0], {0, 0, 1}), {dx, 0, dz}, "pile turned along the blow");
  EXPECT_TRUE(drawn("rubble:", final + 1.2).empty());
}

TEST_F(WorkSites, AWorkerOnTheTileCentreTipsTheTreeTowardPlusZ) {
  work(core::NatureKind::pine, 10, 10, 10.5f, 10.5f, 100, 0.9, 4);
  auto trees = drawn("nat:", 102.7 + 1.0);
  ASSERT_EQ(trees.size(), 1u);
  expectNear(transformPoint(trees[0].model, {0.5f, 1, 0.5f}), {10.5f, std::cos(1.5f), 10.5f + std::sin(1.5f)}, "top");
  auto piles = drawn("logs:", 102.7 + 1.2);
  ASSERT_EQ(piles.size(), 1u);
  expectNear(origin(piles[0]), {10.5f, 0, 10.5f}, "pile on the centre");
}

TEST_F(WorkSites, ARockShakesSidewaysShrinksWithTheBlowsAndCrumblesFlat) {
  // Worker to the −x side: the blow runs along +x, the shake along z.
  work(core::NatureKind::stone, 20, 12, 19.0f, 12.5f, 200, 3.0, 4);
  const double final = 209;
  auto shake = [](float t) { return 0.05f * std::exp(-7 * t) * std::sin(40 * t); };
  const V3 c{20.5f, 0, 12.5f};
  struct Case {
    double now;
    float t, sx, sy;  // time since the latest blow, width and height factors
  };
  const Case cases[] = {
      {199.0, 99, 1, 1},                         // no blow yet
      {206.03, 0.03f, 0.94f, 0.94f},            // three of four blows: 8 % × 3/4 smaller
      {206.5, 0.5f, 0.94f, 0.94f},
      {209.3, 0.3f, 0.5f, 0.55f},               // halfway to flat
      {209.7, 0.7f, 0, 0.1f},                   // flat: width 0, a tenth of the height
  };
  for (const Case& k : cases) {
    auto rocks = drawn("nat:", k.now);
    ASSERT_EQ(rocks.size(), 1u) << k.now;
    V3 p = transformPoint(rocks[0].model, {0.7f, 0.6f, 0.2f});
    // N puts the model corner on the tile corner; the shake moves it by (0, 0, −s).
    V3 placed{20.7f, 0.6f, 12.2f - shake(k.t)};
    V3 want{c.x + k.sx * (placed.x - c.x), k.sy * placed.y, c.z + k.sx * (placed.z - c.z)};
    expectNear(p, want, "rock point at " + std::to_string(k.now));
  }
  EXPECT_GT(shake(0.03f), 0.03f) << "the fixture's shake is visible";
  EXPECT_TRUE(drawn("rubble:", final + 0.25).empty());
  auto rubble = drawn("rubble:", final + 0.35);
  ASSERT_EQ(rubble.size(), 1u);
  EXPECT_EQ(rubble[0].mesh, "rubble:" + std::to_string(core::item(core::Item::stone)->colour));
  expectNear(origin(rubble[0]), {20.7f, 0, 12.5f}, "rubble beyond the rock");
}

TEST_F(WorkSites, ARockOfOneBlowDoesNotShrinkBeforeItCrumbles) {
  work(core::NatureKind::stone, 20, 12, 19.0f, 12.5f, 200, 3.0, 1);
  auto rocks = drawn("nat:", 199.9);
  ASSERT_EQ(rocks.size(), 1u);
  expectNear(transformPoint(rocks[0].model, {0.5f, 1, 0.5f}), {20.5f, 1, 12.5f}, "whole before its blow");
}

TEST_F(WorkSites, ABushSwaysAndShrinksAwayAndLeavesNoPile) {
  work(core::NatureKind::berryBush, 14, 14, 14.5f, 13.5f, 300, 0.9, 3);
  const double final = 301.8;
  auto bush = drawn("nat:", final + 0.3);
  ASSERT_EQ(bush.size(), 1u);
  float t = 0.3f, angle = 0.09f * std::exp(-6 * t) * std::sin(30 * t);
  expectNear(transformPoint(bush[0].model, {0.5f, 1, 0.5f}), {14.5f, 0.5f * std::cos(angle), 14.5f + 0.5f * std::sin(angle)},
             "half-shrunk bush");
  for (double late : {final + 0.6, final + 1.5, final + 5.0}) {
    auto draws = pass(late);
    int piles = 0;
    for (const auto& d : draws) piles += d.mesh.rfind("logs:", 0) == 0 || d.mesh.rfind("rubble:", 0) == 0;
    EXPECT_EQ(piles, 0) << late;
  }
}

TEST_F(WorkSites, OnlyWorkingJobsOnANatureObjectDrawAnything) {
  core::Gather& walking = work(core::NatureKind::oak, 8, 8, 7.5f, 8.5f, 100, 0.9, 6);
  walking.phase = core::GatherPhase::ToTarget;
  core::Gather& bare = work(core::NatureKind::oak, 9, 9, 8.5f, 9.5f, 100, 0.9, 6);
  game.nature.pop_back();  // the tile is empty
  (void)bare;
  EXPECT_TRUE(drawn("nat:", 103).empty());
  EXPECT_TRUE(log->draws("logs:").empty());
}

TEST_F(WorkSites, WorkedObjectsAndPilesAlsoCastShadows) {
  work(core::NatureKind::pine, 10, 10, 9.5f, 10.5f, 100, 0.9, 4);
  auto lit = pass(102.7 + 1.2, 1, false);
  auto depth = pass(102.7 + 1.2, 1, true);
  EXPECT_EQ(log->moverWrites(), 0) << "the depth pass never writes uMover";
  int litSites = 0, depthSites = 0;
  for (const auto& d : lit) litSites += d.mesh.rfind("nat:", 0) == 0 || d.mesh.rfind("logs:", 0) == 0;
  for (const auto& d : depth) depthSites += d.mesh.rfind("nat:", 0) == 0 || d.mesh.rfind("logs:", 0) == 0;
  EXPECT_EQ(litSites, 2);
  EXPECT_EQ(depthSites, 2);
}

// ---- Workplaces ----

class Workplaces : public WorkSites {
 protected:
  // A finished building of the kind at (x, z) and one worker of the job in it.
  core::Villager& staff(core::Kind kind, int x, int z, core::Job job) {
    int id = core::addBuilding(game, kind, x, z)->id;
    core::Villager* v = core::addVillager(game, job);
    v->work = id;
    return *v;
  }
  core::Building& workplace(const core::Villager& v) { return *game.building(v.work); }
  static int recipeOf(core::Kind kind, bool gear) {
    const auto& all = core::allRecipes();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].kind == kind && (all[i].gearSlot >= 0) == gear && all[i].boat < 0) return static_cast<int>(i);
    return -1;
  }
  void produce(core::Building& b, int recipe, double start, double end) { b.queue = {core::Task{recipe, start, end}}; }
  // The station's spot and heading from the rest point toward the door.
  void stationOf(const core::Villager& v, V3* at, float* heading) {
    float rx = 0, rz = 0, doorX = 0, doorZ = 0;
    ASSERT_TRUE(core::villagerRest(game, v, &rx, &rz));
    core::doorSpot(workplace(v), 0.5f, -0.5f, &doorX, &doorZ);
    *heading = std::atan2(doorX - rx, doorZ - rz);
    *at = {rx + 0.27f * std::sin(*heading), 0, rz + 0.27f * std::cos(*heading)};
  }
  // A daytime moment at which the villager stands at his station on his round
  // (the 10 s of the workshop round's 40 s loop spent working there).
  double workingTime(const core::Villager& v) {
    double phase = std::fmod(kDay + v.id * 4.3, 40.0);
    double now = kDay + std::fmod(15 - phase + 40, 40.0);
    EXPECT_FALSE(core::sleepTime(game, now));
    return now;
  }
  // Draws of a key near a point (other sections may use the same props elsewhere).
  std::vector<testgl::Drawn> near(const std::string& prefix, V3 at) {
    std::vector<testgl::Drawn> out;
    for (const auto& d : log->draws(prefix)) {
      V3 o = origin(d);
      if (std::hypot(o.x - at.x, o.z - at.z) < 0.6f && o.y < 0.9f) out.push_back(d);
    }
    return out;
  }
};

TEST_F(Workplaces, TheStationFacesTheDoorAndTheBreadGrowsOnItAsTheTaskRuns) {
  core::Villager& baker = staff(core::Kind::bakery, 10, 10, core::Job::baker);
  double now = kDay;
  int bread = recipeOf(core::Kind::bakery, false);
  ASSERT_GE(bread, 0);
  produce(workplace(baker), bread, now - 240, now + 240);
  V3 at;
  float heading = 0;
  stationOf(baker, &at, &heading);
  pass(now);
  auto stations = log->draws("station:");
  ASSERT_EQ(stations.size(), 1u);
  EXPECT_EQ(stations[0].mesh, "station:4");
  expectNear(origin(stations[0]), at, "station spot");
  expectNear(axis(stations[0], {0, 0, 1}), {std::sin(heading), 0, std::cos(heading)}, "station front");
  EXPECT_EQ(stations[0].mover, 0) << "the station is scenery";
  auto items = log->draws("item:");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].mesh, "item:" + std::to_string(static_cast<int>(core::allRecipes()[bread].out)));
  const float k = 0.1f + 0.14f * 0.5f;
  expectNear(origin(items[0]), {at.x, 0.235f + 0.45f * k, at.z}, "item on the top");
  expectNear(axis(items[0], {0, 0, 1}), {k * std::sin(heading + 0.5f), 0, k * std::cos(heading + 0.5f)},
             "item turned by half a radian and scaled");
  EXPECT_EQ(items[0].mover, 1);
  // At its end the item is 0.24 of its model size; before the start there is none.
  produce(workplace(baker), bread, now - 480, now - 10);
  pass(now);
  ASSERT_EQ(log->draws("item:").size(), 1u);
  EXPECT_NEAR(std::hypot(axis(log->draws("item:")[0], {1, 0, 0}).x, axis(log->draws("item:")[0], {1, 0, 0}).z), 0.24f,
              kEps);
}

TEST_F(Workplaces, NoStationForChildrenSitesFieldsAnimalBuildingsAndServices) {
  core::Villager& child = staff(core::Kind::bakery, 4, 4, core::Job::baker);
  child.child = 1;
  core::Villager& early = staff(core::Kind::sawmill, 8, 4, core::Job::woodcutter);
  workplace(early).buildStart = kDay - 10, workplace(early).buildEnd = kDay + 100;
  staff(core::Kind::field, 12, 4, core::Job::farmer);
  staff(core::Kind::cowbarn, 16, 4, core::Job::herder);
  staff(core::Kind::school, 20, 4, core::Job::teacher);
  staff(core::Kind::firestation, 24, 4, core::Job::firefighter);
  EXPECT_TRUE(drawn("station:", kDay).empty());
  core::Villager& smith = staff(core::Kind::smithy, 28, 4, core::Job::smith);
  (void)smith;
  EXPECT_EQ(drawn("station:", kDay).size(), 1u);
  // The station stays through the night and a strike.
  double night = 3 * 1920.0 + 1850;
  ASSERT_TRUE(core::sleepTime(game, night));
  EXPECT_EQ(drawn("station:", night).size(), 1u);
}

TEST_F(Workplaces, NoWorkItemWithoutARunningTaskByDayWithoutAStrike) {
  core::Villager& baker = staff(core::Kind::bakery, 10, 10, core::Job::baker);
  int bread = recipeOf(core::Kind::bakery, false);
  core::Building& b = workplace(baker);
  struct Case {
    const char* what;
    double now;
    bool queue, strike;
    double start;
  };
  double night = 3 * 1920.0 + 1850;
  const Case cases[] = {
      {"producing", kDay, true, false, kDay - 10},
      {"empty queue", kDay, false, false, kDay - 10},
      {"starts later", kDay, true, false, kDay + 5},
      {"night", night, true, false, night - 10},
      {"strike", kDay, true, true, kDay - 10},
  };
  for (const Case& c : cases) {
    b.queue.clear();
    if (c.queue) produce(b, bread, c.start, c.start + 480);
    game.strike = c.strike ? 1 : 0;
    EXPECT_EQ(drawn("item:", c.now).size(), std::string(c.what) == "producing" ? 1u : 0u) << c.what;
    EXPECT_EQ(log->draws("station:").size(), 1u) << c.what;
  }
}

TEST_F(Workplaces, ClothesAndBoatsShowNothingOnTheStation) {
  core::Villager& weaver = staff(core::Kind::weaver, 10, 10, core::Job::weaver);
  int gear = recipeOf(core::Kind::weaver, true);
  ASSERT_GE(gear, 0);
  produce(workplace(weaver), gear, kDay - 10, kDay + 600);
  auto draws = pass(kDay);
  EXPECT_TRUE(log->draws("item:").empty());
  EXPECT_EQ(log->draws("station:").size(), 1u);
  EXPECT_EQ(scene.namedMeshes.count("crate"), 1u) << "asked for";
  EXPECT_EQ(scene.namedMeshes.at("crate").count, 0) << "and the library has no such model";
}

TEST_F(Workplaces, TheSmithsIngotGlowsPulsesAndCools) {
  core::Villager& smith = staff(core::Kind::smithy, 10, 10, core::Job::smith);
  int bar = recipeOf(core::Kind::smithy, true);  // the smithy makes metal clothes; the ingot stands for them
  ASSERT_GE(bar, 0);
  struct Case {
    float anim, progress, alpha;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {pi / 6, 0, 0.55f}, {pi / 2, 0, 0.11f}, {pi / 6, 1, 0.22f}, {pi / 2, 1, 0.044f}};
  for (const Case& c : cases) {
    produce(workplace(smith), bar, kDay - c.progress * 600, kDay - c.progress * 600 + 600);
    pass(kDay, c.anim);
    auto ingots = log->draws("ingot");
    ASSERT_EQ(ingots.size(), 1u);
    EXPECT_FLOAT_EQ(ingots[0].tint[0], 1);
    EXPECT_FLOAT_EQ(ingots[0].tint[1], 0.45f);
    EXPECT_FLOAT_EQ(ingots[0].tint[2], 0.1f);
    EXPECT_NEAR(ingots[0].tint[3], c.alpha, 1e-4f) << c.anim << " " << c.progress;
    const float k = 0.1f + 0.14f * c.progress;
    EXPECT_NEAR(origin(ingots[0]).y, 0.245f + 0.45f * k, kEps);
  }
}

TEST_F(Workplaces, SparksFlyInARingOverTheSmithsStationWhileHeWorks) {
  core::Villager& smith = staff(core::Kind::smithy, 10, 10, core::Job::smith);
  produce(workplace(smith), recipeOf(core::Kind::smithy, true), kDay - 100, kDay + 3000);
  double now = workingTime(smith);
  const float id = static_cast<float>(smith.id), rate = 5 + 0.4f * static_cast<float>(smith.id % 5);
  const float pi = 3.14159265f;
  const float peak = (pi / 2 - id + 2 * pi * std::ceil((id - pi / 2) / (2 * pi))) / rate;  // f = 1, q = 1
  V3 at;
  float heading = 0;
  stationOf(smith, &at, &heading);
  pass(now, peak);
  auto grains = near("grain", at);
  ASSERT_EQ(grains.size(), 6u);
  const float y = 0.245f + 0.05f + 0.18f - 0.2f;
  for (int i = 0; i < 6; ++i) {
    const float phi = id + 1.05f * static_cast<float>(i);
    const float lx = 0.16f * std::cos(phi), lz = 0.12f * std::sin(phi) - 0.02f;
    V3 want{at.x + lx * std::cos(heading) + lz * std::sin(heading), y, at.z - lx * std::sin(heading) + lz * std::cos(heading)};
    expectNear(origin(grains[static_cast<size_t>(i)]), want, "speck " + std::to_string(i));
    EXPECT_FLOAT_EQ(grains[static_cast<size_t>(i)].tint[1], 0.7f) << "hot sparks";
    EXPECT_FLOAT_EQ(grains[static_cast<size_t>(i)].tint[3], 1);
  }
  // Off the beat (f at 0) nothing flies; on his walk (not at the station) neither.
  pass(now, (pi - id + 2 * pi * std::ceil((id - pi) / (2 * pi))) / rate);
  EXPECT_TRUE(near("grain", at).empty());
  pass(now + 15, peak);  // 30 s into the loop he walks
  EXPECT_TRUE(near("grain", at).empty());
  // The depth pass draws the station and the ingot, no sparks and no mover.
  pass(now, peak, true);
  EXPECT_EQ(log->draws("station:").size(), 1u);
  EXPECT_EQ(log->draws("ingot").size(), 1u);
  EXPECT_TRUE(near("grain", at).empty());
  EXPECT_EQ(log->moverWrites(), 0);
}

TEST_F(Workplaces, WoodAndStoneChipsAreDullerThanSparks) {
  core::Villager& mason = staff(core::Kind::mason, 10, 10, core::Job::mason);
  int stone = recipeOf(core::Kind::mason, false);
  ASSERT_GE(stone, 0);
  produce(workplace(mason), stone, kDay - 100, kDay + 3000);
  double now = workingTime(mason);
  const float id = static_cast<float>(mason.id), rate = 5 + 0.4f * static_cast<float>(mason.id % 5);
  const float pi = 3.14159265f;
  pass(now, (pi / 2 - id + 2 * pi * std::ceil((id - pi / 2) / (2 * pi))) / rate);
  V3 at;
  float heading = 0;
  stationOf(mason, &at, &heading);
  auto chips = near("grain", at);
  ASSERT_EQ(chips.size(), 6u);
  EXPECT_FLOAT_EQ(chips[0].tint[0], 0.85f);
  EXPECT_FLOAT_EQ(chips[0].tint[1], 0.75f);
  EXPECT_FLOAT_EQ(chips[0].tint[2], 0.55f);
  EXPECT_NEAR(origin(chips[0]).y, 0.235f + 0.03f, kEps);
}

TEST_F(Workplaces, ThreePuffsOfSteamRiseOverTheBakersStation) {
  core::Villager& baker = staff(core::Kind::bakery, 10, 10, core::Job::baker);
  produce(workplace(baker), recipeOf(core::Kind::bakery, false), kDay - 100, kDay + 3000);
  double now = workingTime(baker);
  V3 at;
  float heading = 0;
  stationOf(baker, &at, &heading);
  const float anim = 2.2f;
  pass(now, anim);
  // Steam is no solid mesh but soft white puffs for the particles, drawn
  // see-through after the opaque world and thinning as they rise.
  EXPECT_TRUE(near("steam", at).empty());
  std::vector<render::Puff> puffs;
  for (const render::Puff& p : scene.particles.puffs)
    if (std::hypot(p.pos.x - at.x, p.pos.z - at.z) < 0.6f && p.pos.y < 0.9f) puffs.push_back(p);
  ASSERT_EQ(puffs.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    float u = 0.7f * anim + static_cast<float>(k) / 3;
    u -= std::trunc(u);
    const render::Puff& puff = puffs[static_cast<size_t>(k)];
    EXPECT_NEAR(puff.a, 0.75f * std::min(u / 0.1f, 1.0f) * (1 - u * u), 1e-5f) << k;
    EXPECT_FLOAT_EQ(puff.r, 1);
    EXPECT_NEAR(puff.pos.y, 0.355f + 0.3f * u, kEps) << k;
    EXPECT_NEAR(puff.size, 0.25f * (0.3f + 0.5f * u), kEps) << k;
  }
  // None from the depth pass.
  scene.particles.puffs.clear();
  pass(now, anim, true);
  EXPECT_TRUE(scene.particles.puffs.empty());
}

TEST_F(Workplaces, ASteadyPassOfTheWorkAllocatesNothing) {
  work(core::NatureKind::pine, 10, 10, 9.5f, 10.5f, kDay - 4, 0.9, 4);   // felled, with its pile
  work(core::NatureKind::stone, 14, 10, 13.5f, 10.5f, kDay - 1, 0.9, 4);  // shaking
  core::Villager& baker = staff(core::Kind::bakery, 20, 20, core::Job::baker);
  produce(workplace(baker), recipeOf(core::Kind::bakery, false), kDay - 100, kDay + 3000);
  double now = workingTime(baker);
  for (auto& g : game.gathers) g.workStart += now - kDay;
  core::Wild deer;
  deer.id = 3, deer.x = 30.5f, deer.z = 30.5f, deer.seed = 99, deer.moveAt = now - 0.5;
  game.wilds.push_back(deer);
  game.gullAt = now - 5;
  pass(now, 1.2f);
  ASSERT_FALSE(log->draws("logs:").empty());
  ASSERT_EQ(log->draws("station:").size(), 1u);
  ASSERT_GE(scene.particles.puffs.size(), 3u);
  ASSERT_FALSE(log->draws("wild:").empty());
  ASSERT_FALSE(log->draws("gull").empty());
  // While allocations are counted the recorder only tallies its calls, and
  // matrix uploads go back to its plain hook (the captured ones keep values).
  scene.drawWorld(game, scene.lit, now + 0.02, 1.22f, 0, ghost, false);
  ztogl::glUniformMatrix4fv =
      &testgl::detail::Hook<testgl::detail::e_glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC>::call;
  testgl::recorder().keepCalls = false;
  testgl::recorder().clearTally();
  long during = testalloc::during([&] { scene.drawWorld(game, scene.lit, now + 0.03, 1.23f, 0, ghost, false); });
  testgl::recorder().keepCalls = true;
  // The steam no longer draws meshes of its own: it leaves its puffs.
  EXPECT_GT(testgl::recorder().tallied("glDrawArrays") + testgl::recorder().tallied("glDrawElements"), 16)
      << "the pass drew";
  EXPECT_GE(scene.particles.puffs.size(), 3u) << "the pass left its steam";
  EXPECT_EQ(during, 0) << "heap allocations in a steady lit pass";
}

}  // namespace
