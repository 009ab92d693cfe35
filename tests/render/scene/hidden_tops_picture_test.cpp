// A house's walls and eave band have their tops turned to face down: the
// roof covers them from above, so the map view and the shadow pass, whose
// rays come down, leave them out with the backs of closed pieces, while
// first person, which keeps every face, sees them from within the walls as
// before. The frames are drawn by a scene whose models keep the tops as
// `box` has them and by the fixture's, both islands, noon and night, from
// the nearest to the farthest zoom, turned, and in first person from within
// a townhouse and at house doors, and compared; the fragments of the
// developed island's default view are counted both ways. The ground under
// a building's lot is left out by the same scene and kept by the other
// (flat land under a standing building only), so the same frames show that
// nothing there was seen either.
//
// The walls' top, the eave band's and the roof's underside lie at one
// height. Where a ray reached that plane through the slit between a gable
// and its roof's overhang, the depth's rounding picked one of the three, and
// the slit showed light flecks of the walls' top: now the underside shows
// alone there. Those are the only pixels that may differ, a few along some
// gables, far under a level on average; the frames at the nearest zoom are
// written as tops_{kept,left}_*.png to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "render/scene/mesh.h"
#include "render/scene/scene.h"
#include "tests/render/developed_island.h"
#include "tests/render/scene_picture.h"

namespace {

using testgl::clearTimeAt;
using testgl::Picture;

struct Difference {
  int pixels = 0;
  double mean = 0;  // over every colour byte, in levels of 255
};

class HiddenTops : public testgl::SceneTest {
 protected:
  HiddenTops() {
    width = 640;
    height = 360;
    samples = 4;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(kept.init(&error)) << error;
  }
  void TearDown() override {
    render::setHiddenTops(false);
    testgl::SceneTest::TearDown();
  }

  // Draws with the tops as `box` has them: the kind meshes are built as a
  // frame first asks for them, so the kept scene builds its own that way.
  void drawKept(const core::Game& game, double time) {
    render::setHiddenTops(true);
    kept.draw(game, camera, time, 2.5f, 0, ghost, true);
    render::setHiddenTops(false);
  }

  // The frame with the tops kept, then turned; each written under its name
  // unless that is empty.
  Difference compare(const core::Game& game, double time, const std::string& name) {
    for (int i = 0; i < 2; ++i) drawKept(game, time);
    const Picture before = shot(name.empty() ? "" : "tops_kept_" + name);
    for (int i = 0; i < 2; ++i) scene.draw(game, camera, time, 2.5f, 0, ghost, true);
    const Picture after = shot(name.empty() ? "" : "tops_left_" + name);
    return {testgl::differingPixels(before, after), testgl::meanDifference(before, after)};
  }

  void resetCamera() {
    camera = render::Camera{};
    camera.w = width, camera.h = height;
  }

  render::Scene kept;
};

TEST_P(HiddenTops, NoViewShowsTheTopsLeftOut) {
  const int frame = width * height;
  int worst = 0;
  double worstMean = 0;
  for (bool developed : {false, true})
    for (float hour : {12.0f, 23.0f}) {
      core::Game game;
      const double time = clearTimeAt(hour);
      if (developed) testisland::atWork(game, time);
      else core::newGame(game, time, 7, core::kHomeIslandSeed);
      const std::string island = std::string(developed ? "developed" : "new") + (hour < 20 ? "_noon" : "_night");
      auto look = [&](const std::string& name, bool written) {
        const Difference d = compare(game, time, written ? name : "");
        worst = std::max(worst, d.pixels);
        worstMean = std::max(worstMean, d.mean);
        EXPECT_LE(d.pixels, frame / 1000) << name << ": only flecks in the gables' slits differ";
        EXPECT_LT(d.mean, 0.03) << name;
      };
      for (float zoom : {2.0f, 5.0f, 9.0f, 14.0f, 24.0f}) {
        camera.zoom = camera.zoomGoal = zoom;
        look(island + "_zoom" + std::to_string(static_cast<int>(zoom)), zoom == 2.0f && hour < 20);
      }
      camera.yaw = camera.yawGoal = 0.785398f + 1.5707963f;
      camera.tx = 6, camera.tz = 40;
      look(island + "_turned", false);
      resetCamera();
    }
  RecordProperty("mostPixels", worst);
  RecordProperty("mostMean", std::to_string(worstMean));

  // First person keeps every face, the turned tops included: within the
  // townhouse at (20, 30) they are its ceiling, exactly as before. At the
  // door of each of the first houses, looking at it and past it, only the
  // rounding at the eaves' corners may move a fleck by a pixel.
  core::Game game;
  const double time = clearTimeAt(16);
  testisland::atWork(game, time);
  std::vector<render::V3> eyes = {{20, 0.55f, 30}};
  for (const core::Building& b : game.buildings) {
    if (eyes.size() > 3) break;
    if (b.kind != core::Kind::cottage && b.kind != core::Kind::townhouse && b.kind != core::Kind::villa) continue;
    float x = 0, z = 0;
    core::doorSpot(b, 0.5f, 0.7f, &x, &z);
    eyes.push_back({x, 0.385f, z});
  }
  camera.fp = true;
  for (size_t e = 0; e < eyes.size(); ++e)
    for (float yaw : {0.0f, 1.6f, 3.1f, 4.7f}) {
      camera.eye = eyes[e];
      camera.fpYaw = yaw;
      const std::string name = "first_person_" + std::to_string(e) + "_" + std::to_string(static_cast<int>(yaw * 10));
      const Difference d = compare(game, time, e < 2 && yaw == 4.7f ? name : "");
      EXPECT_LE(d.pixels, e == 0 ? 0 : frame / 1000) << name;
      EXPECT_LT(d.mean, 0.03) << name;
    }
  resetCamera();

  // The developed island's default view shades fewer fragments for it.
  if (GetParam() != testgl::Kind::Core33) return;  // no pipeline statistics on GLES
  core::Game developed;
  const double noon = clearTimeAt(12);
  testisland::atWork(developed, noon);
  drawKept(developed, noon);
  scene.draw(developed, camera, noon, 2.5f, 0, ghost, true);
  const long long before = testgl::fragmentsOf([&] { drawKept(developed, noon); });
  const long long after = testgl::fragmentsOf([&] { scene.draw(developed, camera, noon, 2.5f, 0, ghost, true); });
  ASSERT_GT(before, 0) << "no fragment count from the driver";
  RecordProperty("fragments", std::to_string(before) + " -> " + std::to_string(after));
  EXPECT_LT(static_cast<double>(after), 0.97 * static_cast<double>(before));
}

// Every kind with a box under its roof, alone on a new island up close from
// four sides: the same but for the flecks in the gables' slits.
TEST_P(HiddenTops, EveryRoofedKindLooksTheSameUpClose) {
  const double time = clearTimeAt(10);
  const struct {
    core::Kind kind;
    int level;
  } kinds[] = {{core::Kind::cottage, 3},     {core::Kind::villa, 2},      {core::Kind::sheeppen, 1},
               {core::Kind::fishinghut, 1},  {core::Kind::warehouse, 3},  {core::Kind::townhall, 1},
               {core::Kind::market, 1},      {core::Kind::huntlodge, 1},  {core::Kind::lumberjack, 1}};
  const int frame = width * height;
  for (const auto& k : kinds) {
    core::Game game;
    core::newGame(game, time, 7, core::kHomeIslandSeed);
    game.zoneOpen.fill(1);
    bool placed = false;
    for (int z = 14; z < 40 && !placed; ++z)
      for (int x = 14; x < 40 && !placed; ++x)
        if (game.canPlace(k.kind, x, z, 0, 0) == core::Result::ok) {
          core::addBuilding(game, k.kind, x, z);
          game.buildings.back().level = k.level;
          placed = true;
        }
    ASSERT_TRUE(placed) << static_cast<int>(k.kind);
    const core::Building& b = game.buildings.back();
    int w = 0, d = 0;
    core::footprint(b.kind, b.rot, &w, &d);
    for (float yaw : {0.785398f, 2.356194f, 3.926991f, 5.497787f}) {
      resetCamera();
      camera.zoom = camera.zoomGoal = 2;
      camera.yaw = camera.yawGoal = yaw;
      camera.tx = static_cast<float>(b.x) + static_cast<float>(w) / 2;
      camera.tz = static_cast<float>(b.y) + static_cast<float>(d) / 2;
      const std::string name = "kind_" + std::to_string(static_cast<int>(k.kind)) + "_" + std::to_string(static_cast<int>(yaw * 10));
      const Difference diff = compare(game, time, yaw < 1 ? name : "");
      EXPECT_LE(diff.pixels, frame / 1000) << name;
      EXPECT_LT(diff.mean, 0.03) << name;
    }
  }
  resetCamera();
}

// The ground under a lot is left out only while the lot stands on it: when
// the player lifts the building to move it, when it burns to its last stage
// and when it lies in ruins, the ground shows there again, as it does in the
// frames of the scene that keeps all of it; and the lot hides it again
// after.
TEST_P(HiddenTops, TheGroundReturnsWhereALotIsLiftedOrFalls) {
  const double time = clearTimeAt(12);
  core::Game game;
  testisland::atWork(game, time);
  const core::Building* house = nullptr;
  for (const core::Building& b : game.buildings)
    if (!house && b.kind == core::Kind::townhouse && b.buildEnd <= 0) house = &b;
  ASSERT_NE(house, nullptr);
  const size_t at = static_cast<size_t>(house - game.buildings.data());
  resetCamera();
  camera.zoom = camera.zoomGoal = 2;
  camera.tx = static_cast<float>(house->x) + 1, camera.tz = static_cast<float>(house->y) + 1;
  const int frame = width * height;
  auto same = [&](const std::string& name) {
    const Difference d = compare(game, time, name);
    EXPECT_LE(d.pixels, frame / 1000) << name;
    EXPECT_LT(d.mean, 0.03) << name;
  };
  same("");
  ghost.active = 1;
  ghost.movedId = house->id;
  ghost.kind = house->kind;
  ghost.x = house->x + 8, ghost.z = house->y;
  same("lot_lifted");
  ghost = render::Ghost{};
  same("");
  game.buildings[at].damage = 3;
  same("lot_ruined");
  game.buildings[at].damage = 0;
  game.buildings[at].fireStart = time - 1e6;
  same("lot_burnt");
  game.buildings[at].fireStart = 0;
  same("");
  resetCamera();
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiddenTops, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
