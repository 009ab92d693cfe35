// A harbour on a real context by day: sixteen boats at their moorings,
// fishing and under way, the export ship at the quay and the trader's ship,
// written to build/pictures/ to be looked at, checked where the boats lie
// and for the same picture from the same inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/state.h"
#include "core/trade/trader.h"
#include "render/scene/camera.h"
#include "render/scene/scene.h"
#include "tests/render/scene_picture.h"
#include "tests/render/harbour_island.h"

namespace {

using render::Scene;

class HarbourPicture : public testgl::SceneTest {
 protected:
  HarbourPicture() {
    width = 480;
    height = 300;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    camera.zoom = camera.zoomGoal = 6;
    camera.tx = 17;
    camera.tz = 27;
    noon = testgl::clearTimeAt(13);  // a clear noon
    core::resetTraderShift();
    core::forceTrader(noon);
    game = testgl::harbourGame(noon);
  }
  void TearDown() override {
    core::resetTraderShift();
    testgl::SceneTest::TearDown();
  }
  testgl::Picture frame(const std::string& name) { return SceneTest::frame(game, name, noon, 2.5f); }
  core::Game game;
  double noon = 0;
};

TEST_P(HarbourPicture, BoatsShowWhereTheyAreListedAndTheSameInputsGiveTheSamePicture) {
  testgl::Picture harbour = frame("harbour_boats_noon");
  ASSERT_EQ(scene.vesselSpots.size(), 17u) << "sixteen boats and the trader";
  EXPECT_EQ(scene.vesselSpots.back().id, -1);
  const std::vector<Scene::VesselSpot> spots = scene.vesselSpots;

  // The same harbour without its fleet and below the trader's level.
  core::Game full = game;
  game.vessels.clear();
  game.level = core::kTraderLevel - 1;
  testgl::Picture bare = frame("");
  EXPECT_TRUE(scene.vesselSpots.empty());
  game = full;

  // Every listed boat changed the water around the point it was listed at.
  int seen = 0;
  for (const Scene::VesselSpot& spot : spots) {
    float sx = 0, sy = 0;
    if (!camera.worldToScreen({spot.x, 0.1f, spot.z}, &sx, &sy)) continue;
    int px = static_cast<int>(sx), py = static_cast<int>(sy);
    if (px < 3 || py < 3 || px >= width - 3 || py >= height - 3) continue;
    int changed = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const uint8_t* a = harbour.at(px + dx, py + dy);
        const uint8_t* b = bare.at(px + dx, py + dy);
        changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
      }
    EXPECT_GT(changed, 3) << "boat " << spot.id << " at " << spot.x << "," << spot.z;
    ++seen;
  }
  EXPECT_GE(seen, 12) << "most of the harbour is in view";

  testgl::Picture again = frame("");
  ASSERT_EQ(again.rgba.size(), harbour.rgba.size());
  EXPECT_TRUE(again.rgba == harbour.rgba) << "same inputs, same picture";
}

INSTANTIATE_TEST_SUITE_P(Both, HarbourPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
