// A developed corner of the island at work by day on a real context: trees
// being felled with their log piles, a rock crumbling, stations in front of a
// bakery, a smithy and a sawmill with the goods on them, wild animals walking,
// galloping and felled, and the gull overhead. Written to build/pictures/,
// checked where the camera puts the work, and the same twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/nature/wild.h"
#include "core/rewards/drifts.h"
#include "core/island/queries.h"
#include "core/work/routes.h"
#include "render/scene/camera.h"
#include "render/scene/scene.h"
#include "tests/render/scene_picture.h"

namespace {

using render::Camera;
using render::Scene;

// Early afternoon of the first clear day from the fourth on.
double clearAfternoon() {
  for (int day = 3;; ++day) {
    double time = day * 1920.0 + 800;
    if (core::weatherAt(time) == 0 && core::weatherAt(time - 360) == 0) return time;
  }
}

class WorkAtDay : public testgl::SceneTest {
 protected:
  WorkAtDay() {
    width = 640;
    height = 400;
  }
  void SetUp() override {
    testgl::SceneTest::SetUp();
    if (HasFatalFailure()) return;
    core::newGame(game, 1000, 7, core::kHomeIslandSeed);
    game.zoneOpen.fill(1);
    now = clearAfternoon();
    ASSERT_FALSE(core::sleepTime(game, now));
    develop();
    camera.zoom = camera.zoomGoal = 4.5f;
    camera.tx = centreX;
    camera.tz = centreZ;
  }

  // Nothing stands on the two rows in front of a workshop at (x, z) nor beside it,
  // so its station can be seen from the camera's side.
  bool yardClear(int x, int z) const {
    for (int dz = -1; dz <= 4; ++dz)
      for (int dx = -2; dx <= 3; ++dx)
        if (game.buildingAt(x + dx, z + dz)) return false;
    return true;
  }

  // Three workshops with their workers on the first free spots near the middle.
  void develop() {
    const core::Kind kinds[] = {core::Kind::bakery, core::Kind::smithy, core::Kind::sawmill};
    const core::Job jobs[] = {core::Job::baker, core::Job::smith, core::Job::woodcutter};
    int placed = 0;
    for (int ring = 0; ring < 14 && placed < 3; ++ring)
      for (int z = 24 - ring; z <= 24 + ring && placed < 3; ++z)
        for (int x = 24 - ring; x <= 24 + ring && placed < 3; ++x)
          if (game.canPlace(kinds[placed], x, z, 0, 0) == core::Result::ok && yardClear(x, z)) {
            int id = core::addBuilding(game, kinds[placed], x, z)->id;
            core::Villager* v = core::addVillager(game, jobs[placed]);
            v->work = id;
            workers.push_back(v->id);
            shops.push_back(id);
            const auto& recipes = core::allRecipes();
            for (size_t r = 0; r < recipes.size(); ++r)
              if (recipes[r].kind == kinds[placed] && (recipes[r].gearSlot < 0 || jobs[placed] == core::Job::smith)) {
                game.building(id)->queue = {core::Task{static_cast<int>(r), now - 200, now + 400}};
                break;
              }
            ++placed;
          }
    ASSERT_EQ(placed, 3);
    centreX = centreZ = 0;
    for (int id : shops) {
      const core::Building* b = game.building(id);
      centreX += (static_cast<float>(b->x) + 1) / 3, centreZ += (static_cast<float>(b->y) + 1) / 3;
    }

    // Trees, a rock and a bush on free grass about the workshops, worked at
    // different moments.
    const core::NatureKind planted[] = {core::NatureKind::pine, core::NatureKind::oak, core::NatureKind::birch,
                                        core::NatureKind::boulder, core::NatureKind::berryBush};
    std::vector<const core::Nature*> near;
    for (int ring = 2, n = 0; ring < 8 && n < 5; ++ring)
      for (int z = static_cast<int>(centreZ) - ring; z <= static_cast<int>(centreZ) + ring && n < 5; z += 2)
        for (int x = static_cast<int>(centreX) - ring; x <= static_cast<int>(centreX) + ring && n < 5; x += 3) {
          if (x < 1 || z < 1 || x > 46 || z > 46 || game.ground[z * 48 + x] != 2) continue;
          bool clear = true;
          for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) clear = clear && !game.buildingAt(x + dx, z + dz) && !game.natureAt(x + dx, z + dz);
          if (!clear) continue;
          core::Nature object;
          object.x = x, object.y = z, object.kind = planted[n], object.seed = 5000u + 17u * static_cast<uint32_t>(n);
          game.nature.push_back(object);
          ++n;
        }
    for (const core::Nature& n : game.nature)
      for (core::NatureKind k : planted)
        if (n.kind == k && n.seed >= 5000 && n.seed < 5100) near.push_back(&n);
    const double sinceFinal[] = {-1.0, 0.5, 1.2, 0.35, 0.2};  // swaying, falling, felled; rock, bush crumbling
    int trees = 0, rocks = 0, bushes = 0;
    std::sort(near.begin(), near.end(), [](const core::Nature* a, const core::Nature* b) { return a->seed < b->seed; });
    for (const core::Nature* n : near) {
      int group = core::gatherDef(n->kind)->group;
      int slot = group == 0 ? (trees < 3 ? trees++ : -1) : group == 1 ? (rocks < 1 ? 3 + rocks++ : -1)
                                                                      : (bushes < 1 ? 4 + bushes++ : -1);
      if (slot < 0) continue;
      core::Gather g;
      g.villagerId = 800 + slot;
      g.phase = core::GatherPhase::Working;
      g.targetX = n->x, g.targetZ = n->y;
      g.legToX = n->x - 0.3f, g.legToZ = n->y + 0.5f;
      g.hits = 4, g.hitSeconds = 0.9;
      g.workStart = now - sinceFinal[slot] - 3 * 0.9;
      workedTiles.push_back({n->x, n->y});
      game.gathers.push_back(g);
      if (trees == 3 && rocks == 1 && bushes == 1) break;
    }
    ASSERT_EQ(game.gathers.size(), 5u);

    // Four animals about the workshops: walking, galloping and a felled boar.
    game.wilds.clear();
    const core::WildKind kinds4[] = {core::WildKind::Deer, core::WildKind::Boar, core::WildKind::Rabbit,
                                     core::WildKind::Wolf};
    for (int i = 0; i < 4; ++i) {
      core::Wild w;
      w.id = 1 + i;
      w.kind = kinds4[i];
      w.x = centreX - 3.5f + 2.2f * static_cast<float>(i);
      w.z = centreZ + 3.2f;
      w.seed = 1000u + 37u * static_cast<uint32_t>(i);
      game.wilds.push_back(w);
    }
    game.wilds[0].moveAt = now - 0.6, game.wilds[0].moveFromX = game.wilds[0].x - 2, game.wilds[0].moveFromZ = game.wilds[0].z;
    core::Gather hunt;
    hunt.villagerId = 899;
    hunt.hunt = 1;
    hunt.wildId = game.wilds[1].id;
    hunt.phase = core::GatherPhase::Working;
    hunt.workStart = now - 2, hunt.hitSeconds = 1, hunt.hits = 2, hunt.yieldAt = now - 1;
    hunt.legToX = game.wilds[1].x - 3, hunt.legToZ = game.wilds[1].z;
    game.gathers.push_back(hunt);

    // The gull right over the workshops: an even flight (toward +x) reaching
    // the middle now, on the lane that passes nearest to it.
    const double p = (centreX + 2) / 52.0;
    int lane = std::clamp(static_cast<int>(std::lround((centreZ - 10 * p - 8) / 4)), 0, 6);
    game.gullSeed = lane % 2 == 0 ? lane : lane + 7;
    game.gullAt = now - p * core::kGullFlightSeconds;
    ASSERT_TRUE(core::gullFlying(game, now));
    core::gullPos(game, now, &gullX, &gullZ);
  }

  testgl::Picture frame(const std::string& name, double at = 0) {
    return SceneTest::frame(game, name, at > 0 ? at : now, 2.5f);
  }
  core::Game game;
  double now = 0;
  float centreX = 24, centreZ = 24, gullX = 0, gullZ = 0;
  std::vector<std::pair<int, int>> workedTiles;
  std::vector<int> workers, shops;
};

TEST_P(WorkAtDay, TheWorkShowsWhereItHappensAndTheSameFrameComesTwice) {
  testgl::Picture busy = frame("worksites_day");
  testgl::Picture again = frame("");
  EXPECT_TRUE(busy.rgba == again.rgba) << "same inputs, same picture";

  // The same island with nobody at work, no animals and no gull.
  core::Game quiet = game;
  game.gathers.clear();
  game.wilds.clear();
  game.gullAt = 0;
  for (core::Villager& v : game.villagers)
    if (std::find(workers.begin(), workers.end(), v.id) != workers.end()) v.work = 0;
  testgl::Picture still = frame("worksites_day_quiet");
  game = quiet;

  // A felled tree has tipped away, a station stands before each workshop, the gull flies.
  int felled = changedAround(busy, still, {workedTiles[2].first + 0.5f, 0.6f, workedTiles[2].second + 0.5f}, 4);
  EXPECT_GT(felled, 5) << "the felled tree lies down";
  int stations = 0;
  for (const core::Villager& v : game.villagers) {
    if (std::find(workers.begin(), workers.end(), v.id) == workers.end()) continue;
    float rx = 0, rz = 0, doorX = 0, doorZ = 0;
    ASSERT_TRUE(core::villagerRest(game, v, &rx, &rz));
    core::doorSpot(*game.building(v.work), 0.5f, -0.5f, &doorX, &doorZ);
    const float a = std::atan2(doorX - rx, doorZ - rz);
    stations += changedAround(busy, still, {rx + 0.27f * std::sin(a), 0.15f, rz + 0.27f * std::cos(a)}, 4) > 3;
  }
  EXPECT_EQ(stations, 3);
  EXPECT_GT(changedAround(busy, still, {gullX, 2.4f, gullZ}, 3), 3) << "the gull";
  int animals = 0;
  for (const core::Wild& w : quiet.wilds) {
    float x = 0, z = 0;
    core::wildPos(quiet, w, now, &x, &z, nullptr, nullptr);
    animals += changedAround(busy, still, {x, 0.1f, z}, 6) > 3;
  }
  EXPECT_GE(animals, 3) << "the rabbit may hide in the grass";

  // A close look at the bakery's station with the bread and the steam, at a
  // moment the baker works at it (ten seconds of the workshop round's forty).
  const core::Villager& baker = *game.villager(workers[0]);
  float rx = 0, rz = 0;
  ASSERT_TRUE(core::villagerRest(game, baker, &rx, &rz));
  camera.zoom = camera.zoomGoal = 1.2f;
  camera.tx = rx, camera.tz = rz;
  const double working = now + std::fmod(15 - std::fmod(now + baker.id * 4.3, 40.0) + 40, 40.0);
  frame("worksites_day_close", working);
}

INSTANTIATE_TEST_SUITE_P(Both, WorkAtDay, ::testing::ValuesIn(testgl::kBothKinds), testgl::kindParamName);

}  // namespace
