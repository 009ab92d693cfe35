// A farm by day and a storm at night with a burning house and the fire
// brigade, on a real context: read back, checked where the camera puts the
// crops and the fire, and written to build/pictures/ to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "render/scene/camera.h"
#include "render/scene/scene.h"
#include "tests/render/scene_picture.h"

namespace {

using render::Camera;
using render::Scene;

// The middle of a night in a storm that has been blowing for a while.
double stormyNight() {
  for (int day = 3;; ++day) {
    double time = day * 1920.0 + 1860;
    if (core::weatherAt(time) == 3 && core::weatherAt(time - 360) == 3) return time;
  }
}

class FarmyardFiresPicture : public testgl::SceneTest {
 protected:
  FarmyardFiresPicture() {
    width = 640;
    height = 400;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    core::newGame(game, 1000, 7, core::kHomeIslandSeed);
    game.zoneOpen.fill(1);
  }
  // The first free spot for the kind in a scan from (x0, z0): the index of
  // the new building (pointers into the list do not survive the next one), or -1.
  int place(core::Kind kind, int x0, int z0) {
    for (int z = z0; z < 44; ++z)
      for (int x = x0; x < 44; ++x)
        if (game.canPlace(kind, x, z, 0, 0) == core::Result::ok) {
          core::addBuilding(game, kind, x, z);
          return static_cast<int>(game.buildings.size()) - 1;
        }
    return -1;
  }
  core::Building& at(int index) { return game.buildings[static_cast<size_t>(index)]; }
  void look(const core::Building& b, float zoom) {
    int w = 0, h = 0;
    core::footprint(b.kind, b.rot, &w, &h);
    camera.tx = static_cast<float>(b.x) + w / 2.0f;
    camera.tz = static_cast<float>(b.y) + h / 2.0f;
    camera.zoom = camera.zoomGoal = zoom;
  }
  testgl::Picture frame(const std::string& name, double time, float anim) {
    return SceneTest::frame(game, name, time, anim);
  }
  core::Game game;
};

// A farm laid out on cleared land in the middle of the island: fields at
// three stages, orchards growing and bearing, the three animal houses, a
// beehive, a fountain, two houses and a bakery at work.
TEST_P(FarmyardFiresPicture, AFarmByDay) {
  const double day = testgl::clearTimeAt(8);  // morning: the hearths are lit
  game.buildings.clear();
  game.villagers.clear();
  game.gathers.clear();
  std::erase_if(game.nature, [](const core::Nature& n) { return n.x >= 14 && n.x < 32 && n.y >= 14 && n.y < 28; });
  scene.terrainDirty = true;
  struct Lot {
    core::Kind kind;
    int x, z;
  } lots[] = {
      {core::Kind::field, 16, 16},       {core::Kind::field, 18, 16},    {core::Kind::field, 20, 16},
      {core::Kind::orchard, 23, 16},     {core::Kind::orchard, 25, 16},  {core::Kind::chickencoop, 16, 19},
      {core::Kind::cowbarn, 19, 19},     {core::Kind::sheeppen, 23, 19}, {core::Kind::beehive, 27, 19},
      {core::Kind::beehive, 27, 21},     {core::Kind::fountain, 16, 23}, {core::Kind::cottage, 19, 23},
      {core::Kind::townhouse, 22, 23},   {core::Kind::bakery, 25, 23},
  };
  for (const Lot& lot : lots) core::addBuilding(game, lot.kind, lot.x, lot.z);
  const core::Item crops[3] = {core::Item::wheat, core::Item::pumpkin, core::Item::sunflower};
  for (int i = 0; i < 3; ++i) {
    core::Building& field = at(i);
    field.planted = 1;
    field.crop = crops[i];
    field.plantedAt = day - 100 * (i + 1);
    field.ripeAt = day - 100 * (i + 1) + 250;  // growth 0.4, 0.8 and ripe
  }
  at(3).planted = 1, at(3).crop = core::Item::apple, at(3).plantedAt = day - 500, at(3).ripeAt = day + 500;
  at(4).planted = 1, at(4).crop = core::Item::pear, at(4).plantedAt = day - 500, at(4).ripeAt = day - 1;
  at(13).queue.push_back({0, day - 20, day + 200});  // the bakery at work
  camera.tx = 22, camera.tz = 21;
  camera.zoom = camera.zoomGoal = 5;

  testgl::Picture farm = frame("farmyard_day", day, 2.5f);
  testgl::Picture again = frame("", day, 2.5f);
  EXPECT_TRUE(farm.rgba == again.rgba) << "same inputs, same picture";

  // Close up on the bakery's smoke, the bees and the sheep.
  camera.tx = 26, camera.tz = 22;
  camera.zoom = camera.zoomGoal = 2.2f;
  frame("farmyard_day_close", day, 2.5f);
  camera.tx = 22, camera.tz = 21;
  camera.zoom = camera.zoomGoal = 5;

  for (int i = 0; i < 5; ++i) at(i).planted = 0;
  testgl::Picture bare = frame("", day, 2.5f);
  for (int i = 0; i < 5; ++i) {
    const core::Building& lot = at(i);
    EXPECT_GT(changedAround(farm, bare, {lot.x + 1.0f, 0.2f, lot.y + 1.0f}, 5), 10)
        << "the crop shows on the plot at " << lot.x << "," << lot.y;
  }
}

TEST_P(FarmyardFiresPicture, AStormAtNightWithAFireAndTheBrigadeOnItsWay) {
  const double night = stormyNight();
  int stationIndex = place(core::Kind::firestation, 14, 16);
  ASSERT_GE(stationIndex, 0);
  int houseIndex = place(core::Kind::cottage, at(stationIndex).x + 5, at(stationIndex).y + 2);
  ASSERT_GE(houseIndex, 0);
  at(houseIndex).fireStart = night - 30;
  int barnIndex = place(core::Kind::bakery, at(houseIndex).x + 3, at(houseIndex).y + 2);
  ASSERT_GE(barnIndex, 0);
  at(barnIndex).fireStart = night - 200;
  const core::Building station = at(stationIndex), house = at(houseIndex);
  look(house, 6);

  core::Game::FireRun run;
  run.station = station.id;
  run.target = house.id;
  run.departAt = night - 4, run.arriveAt = night + 4, run.fightEnd = night + 200, run.backAt = night + 220;
  run.x = static_cast<float>(house.x) + 1, run.z = static_cast<float>(house.y) + 1;
  game.fireRuns.push_back(run);

  testgl::Picture storm = frame("fires_storm_night", night, 4.25f);
  EXPECT_EQ(scene.env.weather, 3);
  EXPECT_GT(scene.env.night, 0.5f);
  testgl::Picture again = frame("", night, 4.25f);
  EXPECT_TRUE(storm.rgba == again.rgba) << "same inputs, same picture";

  // The flames light up the dark around the burning house.
  float sx = 0, sy = 0;
  ASSERT_TRUE(camera.worldToScreen({house.x + 1.0f, 0.6f, house.y + 1.0f}, &sx, &sy));
  int bright = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -12; dx <= 12; ++dx) {
      int px = static_cast<int>(sx) + dx, py = static_cast<int>(sy) + dy;
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const uint8_t* p = storm.at(px, py);
      bright += p[0] > 150 && p[0] > p[2] + 60;
    }
  EXPECT_GT(bright, 20) << "fire colours at the burning house";

  // The engine on its way shows where it stands.
  float ax = 0, az = 0;
  core::doorSpot(station, 0.38f, 0.45f, &ax, &az);
  game.fireRuns.clear();
  testgl::Picture parked = frame("", night, 4.25f);
  game.fireRuns.push_back(run);
  float dx = run.x - ax, dz = run.z - az, len = std::hypot(dx, dz);
  float px = run.x - dx / len * 1.9f, pz = run.z - dz / len * 1.9f;
  EXPECT_GT(changedAround(storm, parked, {ax + 0.5f * (px - ax), 0.3f, az + 0.5f * (pz - az)}, 5), 8)
      << "the engine half way to the fire";

  // The same night a little later: the crew sprays the house, seen close up.
  frame("fires_storm_night_crew", night + 30, 4.25f);
  camera.tx = 0.5f * (px + run.x), camera.tz = 0.5f * (pz + run.z);
  camera.zoom = camera.zoomGoal = 2.2f;
  frame("fires_storm_night_crew_close", night + 30, 4.25f);
}

INSTANTIATE_TEST_SUITE_P(Both, FarmyardFiresPicture, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
