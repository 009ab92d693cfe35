// A frame costs what it shows: the renderer leaves out what the camera and
// the sun's shadows cannot reach, keeps repeated vertices once behind index
// buffers, draws the sea floor after the land, and its lit program gathers
// the shadow map's comparisons once for its nine taps and skips
// what cannot change a fragment (shadow taps, noise, lamps). None of it may
// change a pixel: every frame here is drawn twice, the plain way (every mesh
// a plain list, every draw made, every fragment shaded the long way) by one
// scene and the quick way by another, and the two pictures must be the same
// byte for byte. Scenes: a new island and the developed island at work, noon
// and night, clear and in a storm, the zoom steps from nearest to farthest, a
// turned view, and first person. The quick frames are written under
// build/pictures/ as frame_cost_*.png.
//
// The water grid leaves out the cells the flat land hides from every view;
// the quick way's frames drawn again with the whole grid are the same, and
// both are written as water_{fitted,whole}_*.png.
//
// The backs of closed pieces (balls, boxes, capped posts, pointed roofs) are
// left undrawn in the map view and the shadow pass: their own fronts hide
// them, but where a back face's rounded depth tied a front's at an edge it
// showed through, so those frames differ from the plain ones in a few edge
// pixels (a tiny fraction of a level on average). The sameness tests draw
// without it; one test bounds it and counts the fragments it spares.
//
// The shadow map's 16 bits of depth (half the memory of 24) tip a few
// shadow taps the other way: those frames are bounded against a scene with
// 24 bits and written as shadow_bits{24,16}_*.png.
//
// Figures drawn small are rounded more coarsely: those frames may differ
// from the plain ones, by at most half a level in 255 per colour on average,
// and not at all up close. The player's own view (1280 × 720, the default
// zoom) is written as frame_detail_{plain,quick}_*.png, with a close-up of a
// villager three times enlarged beside it, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "render/scene/environment.h"
#include "render/scene/mesh.h"
#include "render/scene/scene.h"
#include "tests/render/developed_island.h"
#include "tests/render/scene_picture.h"

namespace {

using testgl::clearTimeAt;
using testgl::differingPixels;
using testgl::fragmentsOf;
using testgl::meanDifference;
using testgl::Picture;

class FrameCost : public testgl::SceneTest {
 protected:
  FrameCost() {
    width = 400;
    height = 240;
    samples = 4;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    render::setIndexing(false);
    render::setBackCulling(false);
    std::string error;
    plain.plainShading = true;
    ASSERT_TRUE(plain.init(&error)) << error;
    plain.cullToView = false;
    plain.detailBySize = false;
    plain.natureApart = false;
    scene.detailBySize = false;  // kept exactly; the detail tests switch it on
    scene.cloudsByMap = false;   // likewise; the cloud tests and the player's view switch it on
    render::setIndexing(true);
  }
  void TearDown() override {
    render::setIndexing(true);
    render::setBackCulling(true);
    testgl::SceneTest::TearDown();
  }

  // The frame drawn the plain way and the quick way, each written under its
  // name unless that is empty. The plain scene uploads its meshes as plain lists.
  // The quick way leaves the backs of closed pieces undrawn when `backs`.
  void both(const core::Game& game, double time, const std::string& plainName, const std::string& quickName,
            Picture* old, Picture* quick, bool backs = false) {
    render::setIndexing(false);
    render::setBackCulling(false);
    for (int i = 0; i < 2; ++i) plain.draw(game, camera, time, 2.5f, 0, ghost, true);
    *old = shot(plainName);
    render::setIndexing(true);
    render::setBackCulling(backs);
    for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
    *quick = shot(quickName);
    render::setBackCulling(false);
  }

  // The count of bytes that differ between the two ways (0 expected).
  int differing(const core::Game& game, double time, const std::string& name) {
    Picture old, quick;
    both(game, time, "", name.empty() ? "" : "frame_cost_" + name, &old, &quick);
    int bytes = 0;
    for (size_t i = 0; i < old.rgba.size(); ++i) bytes += old.rgba[i] != quick.rgba[i];
    return bytes;
  }

  void sweepZooms(const core::Game& game, double time, const std::string& name) {
    for (float zoom : {2.0f, 5.0f, 9.0f, 14.0f, 24.0f}) {
      camera.zoom = camera.zoomGoal = zoom;
      std::string shotName = name + "_zoom" + std::to_string(static_cast<int>(zoom));
      EXPECT_EQ(differing(game, time, zoom == 9.0f ? shotName : ""), 0) << shotName;
    }
    camera.zoom = camera.zoomGoal = 9;
  }

  // The map view as the fixture starts it.
  void resetCamera() {
    camera = render::Camera{};
    camera.w = width, camera.h = height;
  }
  // First person in the developed island's yard, looking along `yaw`.
  void firstPerson(float yaw = 0) {
    camera.fp = true;
    camera.eye = {20, 0.55f, 30};
    camera.fpYaw = yaw;
  }

  // The views the detail tests compare: both islands by day and by night at
  // the nearest, the default and the farthest zoom and turned, then first
  // person in the developed island's yard; `zoom` is 0 for the last two.
  void eachView(const std::function<void(const core::Game&, double, const std::string&, float)>& look) {
    for (bool developed : {false, true})
      for (float hour : {12.0f, 23.0f}) {
        core::Game game;
        double time = clearTimeAt(hour);
        if (developed) testisland::atWork(game, time);
        else core::newGame(game, time, 7, core::kHomeIslandSeed);
        const std::string name = std::string(developed ? "developed" : "new") + (hour < 20 ? "_noon" : "_night");
        for (float zoom : {2.0f, 9.0f, 24.0f}) {
          camera.zoom = camera.zoomGoal = zoom;
          look(game, time, name + "_zoom" + std::to_string(static_cast<int>(zoom)), zoom);
        }
        camera.yaw = camera.yawGoal = 0.785398f + 1.5707963f;
        camera.tx = 6, camera.tz = 40;
        look(game, time, name + "_turned", 0);
        resetCamera();
      }
    core::Game game;
    double time = clearTimeAt(16);
    testisland::atWork(game, time);
    firstPerson();
    look(game, time, "first_person", 0);
    resetCamera();
  }

  // The frame drawn with a shadow map of 24 bits, then by the fixture's
  // scene with its own 16; each written under its name unless that is empty.
  void bothDepths(const core::Game& game, double time, const std::string& name, Picture* deep, Picture* shallow) {
    if (!deepShadows) {
      deepShadows = std::make_unique<render::Scene>();
      deepShadows->shadowBits = 24;
      ASSERT_TRUE(deepShadows->init(nullptr));
    }
    deepShadows->detailBySize = scene.detailBySize;
    deepShadows->cloudsByMap = scene.cloudsByMap;
    for (int i = 0; i < 2; ++i) deepShadows->draw(game, camera, time, 2.5f, 0, ghost, true);
    *deep = shot(name.empty() ? "" : "shadow_bits24_" + name);
    for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
    *shallow = shot(name.empty() ? "" : "shadow_bits16_" + name);
  }

  render::Scene plain;
  std::unique_ptr<render::Scene> deepShadows;
};

TEST_P(FrameCost, NewIslandIsTheSameAtEveryZoomDayAndNight) {
  core::Game game;
  core::newGame(game, clearTimeAt(12), 7, core::kHomeIslandSeed);
  sweepZooms(game, clearTimeAt(12), "new_noon");
  sweepZooms(game, clearTimeAt(23), "new_night");
}

TEST_P(FrameCost, DevelopedIslandIsTheSameAtEveryZoomDayAndNight) {
  for (float hour : {12.0f, 23.0f}) {
    core::Game game;
    double time = clearTimeAt(hour);
    testisland::atWork(game, time);
    std::string name = hour < 20 ? "developed_noon" : "developed_night";
    sweepZooms(game, time, name);
    // Turned a quarter and panned to a corner, where the view runs off the island.
    camera.yaw = camera.yawGoal = 0.785398f + 1.5707963f;
    camera.tx = 6, camera.tz = 40;
    EXPECT_EQ(differing(game, time, name + "_turned"), 0);
    resetCamera();
  }
}

// Saplings and regrowing bushes in every stage of their growth, batched
// apart from the grown nature, draw the same as one batch of everything.
TEST_P(FrameCost, GrowingNatureIsTheSame) {
  core::Game game;
  const double time = clearTimeAt(12);
  testisland::atWork(game, time);
  int growing = 0;
  for (size_t i = 0; i < game.nature.size(); i += 3, ++growing) {
    game.nature[i].growSeconds = 320;
    game.nature[i].bornAt = time - 20.0 * static_cast<double>(growing % 17);
  }
  ASSERT_GT(growing, 20);
  sweepZooms(game, time, "growing_noon");
  for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
  EXPECT_GT(scene.natureGrowing.count, 0) << "the growing batch was drawn";
  firstPerson();
  EXPECT_EQ(differing(game, time, "growing_first_person"), 0);
  resetCamera();
}

TEST_P(FrameCost, FirstPersonIsTheSame) {
  core::Game game;
  double time = clearTimeAt(16);
  testisland::atWork(game, time);
  firstPerson();
  for (float yaw : {0.0f, 2.2f, 4.0f}) {
    camera.fpYaw = yaw;
    EXPECT_EQ(differing(game, time, yaw == 0 ? "first_person" : ""), 0) << "yaw " << yaw;
  }
}

// The first game time at `hour` on a day from the fourth on whose light
// keeps exactly the lit program's `sections`.
double timeKeeping(float hour, int sections) {
  for (int day = 3; day < 2000; ++day) {
    double into = hour >= 6 && hour < 22 ? (hour - 6) / 16.0 * 1800 : 1800 + ((hour >= 22 ? hour - 22 : hour + 2) / 8.0) * 120;
    double time = day * 1920.0 + into;
    if (render::Scene::litSectionsFor(render::environmentWith(time, true, render::EnvOverrides{})) == sections)
      return time;
  }
  return -1;
}

// A frame's lit program leaves out the seasons (or spring's or autumn's
// own parts of them), the snow, the night lights, the fog and daylight's
// parts where its light skips them in every fragment; the plain way keeps
// them all. Spring and autumn days and foggy mornings, winter by day and
// by night, a summer night, a foggy summer morning and a summer day, each
// on the developed island, are the same.
TEST_P(FrameCost, EveryVersionOfTheLitProgramIsTheSame) {
  using S = render::Scene;
  const struct {
    float hour;
    int sections;
    const char* name;
  } kScenes[] = {{12, S::kLitSeasons | S::kLitAutumn | S::kLitDaylight, "autumn"},
                 {12, S::kLitSeasons | S::kLitSpring | S::kLitDaylight, "spring"},
                 {7, S::kLitSeasons | S::kLitAutumn | S::kLitFog | S::kLitDaylight, "autumn_fog"},
                 {7, S::kLitSeasons | S::kLitSpring | S::kLitFog | S::kLitDaylight, "spring_fog"},
                 {12, S::kLitSeasons | S::kLitSnow | S::kLitDaylight, "snow"},
                 {23, S::kLitSeasons | S::kLitSnow | S::kLitNight, "snow_night"},
                 {23, S::kLitNight, "summer_night"},
                 {7, S::kLitFog | S::kLitDaylight, "fog"},
                 {12, S::kLitDaylight, "summer"}};
  for (const auto& shot : kScenes) {
    double time = timeKeeping(shot.hour, shot.sections);
    ASSERT_GE(time, 0) << "no day keeps " << shot.name;
    core::Game game;
    testisland::atWork(game, time);
    EXPECT_EQ(differing(game, time, ""), 0) << shot.name;
    EXPECT_EQ(scene.lit.prog, scene.litVersions[static_cast<size_t>(shot.sections)].prog) << shot.name;
    EXPECT_EQ(plain.lit.prog, plain.litVersions[S::kLitAll].prog) << shot.name;
  }
}

// A game time at `hour` of the first day from the fourth on with a storm
// blowing then and the period before, and no snow: the highest waves and
// the most rain.
double stormTimeAt(float hour) {
  for (int day = 3;; ++day) {
    double into = hour >= 6 && hour < 22 ? (hour - 6) / 16.0 * 1800 : 1800 + ((hour >= 22 ? hour - 22 : hour + 2) / 8.0) * 120;
    double time = day * 1920.0 + into;
    if (core::weatherAt(time) == core::kStorm && core::weatherAt(time - 360) == core::kStorm &&
        render::environmentWith(time, true, render::EnvOverrides{}).snow == 0)
      return time;
  }
}

// A storm's waves, rain and grey light: both islands by day and by night,
// up close and at the default zoom, and first person, are the same.
TEST_P(FrameCost, AStormIsTheSame) {
  for (bool developed : {false, true})
    for (float hour : {12.0f, 23.0f}) {
      core::Game game;
      const double time = stormTimeAt(hour);
      if (developed) testisland::atWork(game, time);
      else core::newGame(game, time, 7, core::kHomeIslandSeed);
      const std::string name = std::string(developed ? "developed" : "new") + (hour < 20 ? "_storm_noon" : "_storm_night");
      for (float zoom : {2.0f, 9.0f}) {
        camera.zoom = camera.zoomGoal = zoom;
        EXPECT_EQ(differing(game, time, zoom == 9 ? name : ""), 0) << name << ", zoom " << zoom;
      }
      resetCamera();
    }
  core::Game game;
  const double time = stormTimeAt(16);
  testisland::atWork(game, time);
  firstPerson();
  EXPECT_EQ(differing(game, time, "storm_first_person"), 0);
}

// The water under the flat land is left out, and no pixel shows it: the
// quick way's frames drawn again with the whole grid are the same byte for
// byte, both islands in clear weather and in a storm's highest waves, by day
// and by night, from up close (mostly land) to the farthest zoom, turned, and
// in first person. The default view draws fewer lit vertices for it; the
// plain way keeps the whole grid.
TEST_P(FrameCost, TheWaterTheLandHidesIsLeftOutUnseen) {
  std::vector<render::Vertex> whole;
  render::buildWaterGrid(whole);
  // The frame with the water fitted to the ground, then with the whole grid;
  // the lit pass's vertices of each.
  auto compare = [&](const core::Game& game, double time, const std::string& name, int64_t* fitted, int64_t* all) {
    for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
    EXPECT_LT(scene.waterMesh.count, 167424) << name << ": the water is fitted to the ground";
    const Picture left = shot(name.empty() ? "" : "water_fitted_" + name);
    *fitted = scene.counts.lit.vertices;
    scene.waterMesh.upload(whole);  // the ground is unchanged: the frame keeps it
    for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
    const Picture kept = shot(name.empty() ? "" : "water_whole_" + name);
    *all = scene.counts.lit.vertices;
    scene.waterFitted = false;  // as after init: the next terrain build fits it again
    scene.terrainDirty = true;
    EXPECT_TRUE(left.rgba == kept.rgba) << name << ": " << differingPixels(left, kept) << " pixels differ";
  };
  for (bool developed : {false, true}) {
    const std::string island = developed ? "developed" : "new";
    const struct {
      double time;
      bool storm;
      const char* name;
    } kTimes[] = {{clearTimeAt(12), false, "_noon"}, {stormTimeAt(12), true, "_storm_noon"},
                  {stormTimeAt(23), true, "_storm_night"}};
    for (const auto& at : kTimes) {
      const double time = at.time;
      core::Game game;
      if (developed) testisland::atWork(game, time);
      else core::newGame(game, time, 7, core::kHomeIslandSeed);
      const std::string name = island + at.name;
      int64_t fitted = 0, all = 0;
      compare(game, time, name, &fitted, &all);
      EXPECT_LT(fitted, all) << name << ": the default view draws fewer vertices";
      if (!at.storm) {
        RecordProperty("litVertices_" + island, std::to_string(all) + " -> " + std::to_string(fitted));
        if (GetParam() != testgl::Kind::Core33) continue;  // no pipeline statistics on GLES
        auto fragments = [&] { return fragmentsOf([&] { scene.draw(game, camera, time, 2.5f, 0, ghost, true); }); };
        scene.draw(game, camera, time, 2.5f, 0, ghost, true);  // fits the water again
        const long long fewer = fragments();
        scene.waterMesh.upload(whole);
        const long long every = fragments();
        scene.waterFitted = false;
        scene.terrainDirty = true;
        ASSERT_GT(every, 0) << "no fragment count from the driver";
        RecordProperty("fragments_" + island, std::to_string(every) + " -> " + std::to_string(fewer));
        EXPECT_LT(fewer, every) << name << ": the water under the land is not shaded";
        continue;
      }
      for (float zoom : {2.0f, 24.0f}) {
        camera.zoom = camera.zoomGoal = zoom;
        compare(game, time, zoom == 2 ? name + "_zoom2" : "", &fitted, &all);
      }
      camera.yaw = camera.yawGoal = 0.785398f + 1.5707963f;
      camera.tx = 6, camera.tz = 40;
      compare(game, time, "", &fitted, &all);
      resetCamera();
    }
  }
  core::Game game;
  const double time = stormTimeAt(16);
  testisland::atWork(game, time);
  firstPerson();
  int64_t fitted = 0, all = 0;
  for (float yaw : {0.0f, 2.2f, 4.0f}) {
    camera.fpYaw = yaw;
    compare(game, time, yaw == 4 ? "storm_first_person" : "", &fitted, &all);
  }
  // At eye height in the middle of the new island, over the land out to sea
  // on every side: the rays meet the hidden water at a graze.
  core::Game island;
  core::newGame(island, time, 7, core::kHomeIslandSeed);
  camera.eye = {24, 0.55f, 24};
  for (float yaw : {0.0f, 1.6f, 3.1f, 4.7f}) {
    camera.fpYaw = yaw;
    compare(island, time, yaw == 0 ? "storm_first_person_new" : "", &fitted, &all);
  }
  resetCamera();

  render::setIndexing(false);
  plain.draw(game, camera, time, 2.5f, 0, ghost, true);
  render::setIndexing(true);
  EXPECT_EQ(plain.waterMesh.count, 167424) << "the plain way keeps the whole grid";
  shot("");
}

// The backs of closed pieces left undrawn: both islands by day and night at
// the nearest, the default and the farthest zoom and turned, and first
// person (whose shadow pass leaves them out), differ from the plain way in
// under half a percent of their pixels and by under a twentieth of a level
// on average; the developed island's frame shades a fifth fewer fragments.
TEST_P(FrameCost, BackFacesOfClosedPiecesAreLeftUndrawn) {
  auto expectClose = [&](const core::Game& game, double time, const std::string& name) {
    Picture old, quick;
    both(game, time, "", "frame_backs_" + name, &old, &quick, true);
    const int pixels = differingPixels(old, quick);
    EXPECT_LE(pixels * 200, width * height) << name << ": " << pixels << " pixels differ";
    EXPECT_LE(meanDifference(old, quick), 0.05) << name;
  };
  eachView([&](const core::Game& game, double time, const std::string& name, float) {
    expectClose(game, time, name);
  });

  if (GetParam() != testgl::Kind::Core33) return;  // no pipeline statistics on GLES
  render::Scene with, without;
  ASSERT_TRUE(with.init(nullptr));
  ASSERT_TRUE(without.init(nullptr));
  const double time = clearTimeAt(12);
  core::Game developed;
  testisland::atWork(developed, time);
  auto frame = [&](render::Scene& s, bool backs) {
    render::setBackCulling(backs);
    s.draw(developed, camera, time, 2.5f, 0, ghost, true);  // makes the meshes
    long long n = fragmentsOf([&] { s.draw(developed, camera, time, 2.5f, 0, ghost, true); });
    render::setBackCulling(false);
    return n;
  };
  const long long all = frame(without, false), fewer = frame(with, true);
  ASSERT_GT(all, 0) << "no fragment count from the driver";
  RecordProperty("fragments", std::to_string(all) + " -> " + std::to_string(fewer));
  EXPECT_LT(fewer * 5, all * 4) << fewer << " of " << all << " fragments";
  shot("");
}

// The shadow map keeps 16 bits of depth, half the memory of 24, with the
// same polygon offset in depth: only where a face lies within a step of the
// biased depth can a filtered tap come out the other way. The new and the
// developed island by day and by night at the nearest, the default and the
// farthest zoom and turned, and first person, stay within a fiftieth of a
// level on average and differ in under 0.5 % of their pixels; up close, in
// under 0.1 %.
TEST_P(FrameCost, SixteenBitShadowsKeepThePicture) {
  auto expectClose = [&](const core::Game& game, double time, const std::string& name, double share) {
    Picture deep, shallow;
    bothDepths(game, time, name, &deep, &shallow);
    if (HasFatalFailure()) return;
    const int pixels = differingPixels(deep, shallow);
    EXPECT_LE(pixels, share * width * height) << name << ": " << pixels << " pixels differ";
    EXPECT_LE(meanDifference(deep, shallow), 0.02) << name;
  };
  eachView([&](const core::Game& game, double time, const std::string& name, float zoom) {
    const bool shown = (zoom == 9 && name.rfind("developed", 0) == 0) || name == "first_person";
    expectClose(game, time, shown ? name : "", zoom == 2 ? 0.001 : 0.005);
  });
}

// The sections kept follow the program's own tests of its uniforms.
TEST(LitSections, FollowTheLight) {
  using S = render::Scene;
  const struct {
    float spring, autumn, snow, night, fog;
    int sections;
  } kCases[] = {
      {0, 0, 0, 0, 0, S::kLitDaylight},
      {1e-7f, 0, 0, 0, 0, S::kLitSeasons | S::kLitSpring | S::kLitDaylight},
      {0, 0.5f, 0, 0, 0, S::kLitSeasons | S::kLitAutumn | S::kLitDaylight},
      {0, 0, 0.2f, 0, 0, S::kLitSeasons | S::kLitSnow | S::kLitDaylight},
      {0, 0, 0, 0.03f, 0, S::kLitDaylight},
      {0, 0, 0, 0.0301f, 0, S::kLitNight | S::kLitDaylight},
      {0, 0, 0, 0.9999f, 0, S::kLitNight | S::kLitDaylight},
      {0, 0, 0, 1, 0, S::kLitNight},
      {0, 0, 0, 0, 0.01f, S::kLitDaylight},
      {0, 0, 0, 0, 0.0101f, S::kLitFog | S::kLitDaylight},
      {1, 0, 1, 0.5f, 1, S::kLitAll & ~S::kLitAutumn},
      {1, 1, 1, 0.5f, 1, S::kLitAll},
  };
  for (const auto& c : kCases) {
    render::Env env;
    env.spring = c.spring, env.autumn = c.autumn, env.snow = c.snow, env.night = c.night, env.fog = c.fog;
    EXPECT_EQ(S::litSectionsFor(env), c.sections)
        << c.spring << " " << c.autumn << " " << c.snow << " " << c.night << " " << c.fog;
  }
}

// The quick way really is quicker: fewer vertices shaded and draws made
// than the plain way on the developed island at the default view.
TEST_P(FrameCost, LeavesOutWhatTheViewCannotShow) {
  core::Game game;
  double time = clearTimeAt(12);
  testisland::atWork(game, time);
  render::setIndexing(false);
  plain.draw(game, camera, time, 2.5f, 0, ghost, true);
  render::setIndexing(true);
  scene.draw(game, camera, time, 2.5f, 0, ghost, true);
  const render::FrameCount &was = plain.counts, &now = scene.counts;
  EXPECT_GT(was.lit.draws, 0);
  EXPECT_GT(was.shadow.draws, 0);
  EXPECT_EQ(was.lit.left + was.shadow.left, 0) << "the plain way leaves nothing out";
  EXPECT_EQ(was.lit.shaded, was.lit.vertices) << "the plain way shades every vertex it draws";
  EXPECT_LT(now.lit.draws, was.lit.draws);
  EXPECT_LT(now.shadow.draws, was.shadow.draws);
  EXPECT_LT(now.lit.shaded * 2, was.lit.shaded) << "under half the lit vertices";
  EXPECT_LT(now.shadow.shaded * 2, was.shadow.shaded) << "under half the shadow vertices";
  // Read back so the software rasteriser has finished both frames before the
  // context goes: a frame still queued then is lost with its memory.
  shot("");
}

// Figures a few pixels tall get coarser balls: every zoom of the developed
// island by day and night, and first person, stays within half a level on
// average, and the far view draws fewer vertices than with every figure whole.
TEST_P(FrameCost, SmallFiguresStayWithinHalfALevel) {
  for (float hour : {12.0f, 23.0f}) {
    core::Game game;
    double time = clearTimeAt(hour);
    testisland::atWork(game, time);
    for (float zoom : {2.0f, 5.0f, 9.0f, 14.0f, 24.0f}) {
      camera.zoom = camera.zoomGoal = zoom;
      scene.detailBySize = true;
      Picture old, quick;
      both(game, time, "", "", &old, &quick);
      EXPECT_LE(meanDifference(old, quick), 0.5) << "hour " << hour << ", zoom " << zoom;
      if (zoom != 14) continue;
      int64_t coarse = scene.counts.lit.vertices + scene.counts.shadow.vertices;
      scene.detailBySize = false;
      scene.draw(game, camera, time, 2.5f, 0, ghost, true);
      EXPECT_LT(coarse * 10, (scene.counts.lit.vertices + scene.counts.shadow.vertices) * 9)
          << "a tenth fewer vertices with the figures drawn by their size";
    }
  }
  resetCamera();
  core::Game game;
  double time = clearTimeAt(16);
  testisland::atWork(game, time);
  firstPerson();
  scene.detailBySize = true;
  for (float yaw : {0.0f, 2.2f, 4.0f}) {
    camera.fpYaw = yaw;
    Picture old, quick;
    both(game, time, "", "", &old, &quick);
    EXPECT_LE(meanDifference(old, quick), 0.5) << "first person, yaw " << yaw;
  }
}

// The largest difference of one colour byte, in levels of 255.
int largestDifference(const Picture& a, const Picture& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
  return most;
}

// Clouds read from the frame's map of their noise, filtered between its
// texels, instead of worked out per fragment: under every weather (a clear
// day has its drifting cloud shadows too), on both islands, at the nearest, the default and the
// farthest zoom and turned, within half a level on average and a few at
// any pixel. First person works them out per fragment and stays the same.
TEST_P(FrameCost, CloudsFromTheirMapStayWithinHalfALevel) {
  using S = render::Scene;
  scene.cloudsByMap = true;
  for (int weather : {0, 1, 2, 3})
    for (bool developed : {false, true}) {
      core::Game game;
      const double time = testgl::weatherTimeAt(12, weather);
      if (developed) testisland::atWork(game, time);
      else core::newGame(game, time, 7, core::kHomeIslandSeed);
      const std::string island = developed ? "developed" : "new";
      for (float zoom : {2.0f, 9.0f, 24.0f, 0.0f}) {
        if (zoom == 0) {
          camera.yaw = camera.yawGoal = 0.785398f + 1.5707963f;
          camera.tx = 6, camera.tz = 40;
        } else {
          camera.zoom = camera.zoomGoal = zoom;
        }
        const std::string name = island + "_weather" + std::to_string(weather) +
                                 (zoom == 0 ? "_turned" : "_zoom" + std::to_string(static_cast<int>(zoom)));
        const bool written = zoom == 9 && weather == 1;
        Picture old, quick;
        both(game, time, written ? "cloud_map_plain_" + name : "", written ? "cloud_map_quick_" + name : "", &old,
             &quick);
        // OpenGL ES 3.0 has no filtered float target: its clouds stay per fragment.
        EXPECT_EQ((scene.litInUse & S::kLitCloudMap) != 0, GetParam() == testgl::Kind::Core33) << name;
        EXPECT_LE(meanDifference(old, quick), 0.5) << name;
        EXPECT_LE(largestDifference(old, quick), 4) << name;
      }
      resetCamera();
    }
  core::Game game;
  const double time = testgl::weatherTimeAt(12, 1);
  testisland::atWork(game, time);
  firstPerson();
  EXPECT_EQ(differing(game, time, ""), 0) << "first person";
  EXPECT_FALSE(scene.litInUse & S::kLitCloudMap);
}

// The player's own view: 1280 × 720 at the default zoom, where the figures
// are drawn with one subdivision less, and at the nearest zoom, where they
// are whole and nothing changes.
class FrameDetail : public FrameCost {
 protected:
  FrameDetail() {
    width = 1280;
    height = 720;
  }

  // `half` pixels around the screen point of the first villager standing
  // well inside the picture, each pixel three times over.
  void writeCloseUp(const core::Game& game, double time, const Picture& picture, const std::string& name) {
    const int half = 40, times = 3;
    for (const core::Villager& v : game.villagers) {
      float x = 0, z = 0, facing = 0, sx = 0, sy = 0;
      bool walking = false;
      if (!render::Scene::villagerPose(game, v, time, 0, &x, &z, &facing, &walking)) continue;
      if (!camera.worldToScreen({x, 0.25f, z}, &sx, &sy)) continue;
      int cx = static_cast<int>(sx), cy = static_cast<int>(sy);
      if (cx < half || cy < half || cx >= width - half || cy >= height - half) continue;
      Picture close;
      close.width = close.height = 2 * half * times;
      close.rgba.resize(static_cast<size_t>(close.width) * static_cast<size_t>(close.height) * 4);
      for (int y = 0; y < close.height; ++y)
        for (int x2 = 0; x2 < close.width; ++x2) {
          const uint8_t* from = picture.at(cx - half + x2 / times, cy - half + y / times);
          std::copy(from, from + 4, &close.rgba[(static_cast<size_t>(y) * static_cast<size_t>(close.width) +
                                                 static_cast<size_t>(x2)) * 4]);
        }
      std::string path = testgl::picturePath(name + "_" + testgl::kindName(GetParam()));
      EXPECT_TRUE(testgl::writePng(close, path)) << path;
      return;
    }
    ADD_FAILURE() << "no villager inside the picture";
  }
};

TEST_P(FrameDetail, ThePlayersViewKeepsItsLook) {
  scene.detailBySize = true;
  scene.cloudsByMap = true;
  for (float hour : {12.0f, 23.0f}) {
    core::Game game;
    double time = clearTimeAt(hour);
    testisland::atWork(game, time);
    std::string name = hour < 20 ? "noon" : "night";
    Picture old, quick;
    both(game, time, "frame_detail_plain_" + name, "frame_detail_quick_" + name, &old, &quick, true);
    double mean = meanDifference(old, quick);
    RecordProperty("meanDifference_" + name, std::to_string(mean));
    EXPECT_LE(mean, 0.5) << name;
    writeCloseUp(game, time, old, "frame_detail_plain_close_" + name);
    writeCloseUp(game, time, quick, "frame_detail_quick_close_" + name);
  }
  core::Game game;
  double time = clearTimeAt(12);
  testisland::atWork(game, time);
  camera.zoom = camera.zoomGoal = 2;
  scene.cloudsByMap = false;  // bounded on its own below
  EXPECT_EQ(differing(game, time, ""), 0) << "up close every figure is whole";
}

// The player's own view in clear weather, clouds, rain and storm, clouds
// from their map, written as cloud_view_{plain,quick}_weather{0,1,2,3}.png
// to be looked at.
TEST_P(FrameDetail, CloudsFromTheirMapKeepThePlayersView) {
  scene.cloudsByMap = true;
  for (int weather : {0, 1, 2, 3}) {
    core::Game game;
    const double time = testgl::weatherTimeAt(12, weather);
    testisland::atWork(game, time);
    const std::string name = "weather" + std::to_string(weather);
    Picture old, quick;
    both(game, time, "cloud_view_plain_" + name, "cloud_view_quick_" + name, &old, &quick);
    const double mean = meanDifference(old, quick);
    RecordProperty("meanDifference_" + name, std::to_string(mean));
    RecordProperty("largestDifference_" + name, std::to_string(largestDifference(old, quick)));
    EXPECT_LE(mean, 0.5) << name;
    EXPECT_LE(largestDifference(old, quick), 4) << name;
  }
}

// The player's own view with the shadow map's 16 bits against 24, written
// as shadow_bits{24,16}_view_{noon,night}.png to be looked at.
TEST_P(FrameDetail, SixteenBitShadowsKeepThePlayersView) {
  for (float hour : {12.0f, 23.0f}) {
    core::Game game;
    double time = clearTimeAt(hour);
    testisland::atWork(game, time);
    Picture deep, shallow;
    bothDepths(game, time, std::string("view_") + (hour < 20 ? "noon" : "night"), &deep, &shallow);
    ASSERT_FALSE(HasFatalFailure());
    const double mean = meanDifference(deep, shallow);
    RecordProperty(std::string("meanDifference_") + (hour < 20 ? "noon" : "night"), std::to_string(mean));
    EXPECT_LE(mean, 0.02) << hour;
    EXPECT_LE(differingPixels(deep, shallow) * 200, width * height) << hour;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameCost, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);
INSTANTIATE_TEST_SUITE_P(Kinds, FrameDetail, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
