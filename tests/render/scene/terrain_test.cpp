// The island's ground arrays, the regrowth matrix and the nature
// fingerprint against their golden values; pure CPU.
#include <gtest/gtest.h>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "render/scene/terrain.h"

namespace {

using Ground = std::array<uint8_t, core::kTileCount>;

Ground allLand() {
  Ground g;
  g.fill(2);
  return g;
}

float corner(const render::CornerHeights& h, int cx, int cz) { return h[cz * 49 + cx]; }

TEST(Terrain, AnIslandWithoutWaterSlopesOnlyAtItsRim) {
  Ground g = allLand();
  render::LandDistance d;
  render::landDistance(g, &d);
  render::CornerHeights h;
  render::cornerHeights(g, d, &h);
  EXPECT_FLOAT_EQ(corner(h, 10, 10), 0);
  EXPECT_FLOAT_EQ(corner(h, 0, 10), -0.12f - 0.14f * 2);   // an edge: two outside tiles
  EXPECT_FLOAT_EQ(corner(h, 0, 0), -0.12f - 0.14f * 3);    // a grid corner: three
  EXPECT_FLOAT_EQ(corner(h, 48, 48), -0.12f - 0.14f * 3);
}

TEST(Terrain, ALoneWaterTileAndTheOpenSea) {
  Ground g = allLand();
  g[20 * 48 + 20] = 0;
  render::LandDistance d;
  render::landDistance(g, &d);
  EXPECT_EQ(d[20 * 48 + 20], 1);
  render::CornerHeights h;
  render::cornerHeights(g, d, &h);
  for (auto [cx, cz] : {std::pair{20, 20}, {21, 20}, {20, 21}, {21, 21}}) EXPECT_FLOAT_EQ(corner(h, cx, cz), -0.26f);

  Ground sea{};  // all water: no land anywhere, every distance stays 99
  render::landDistance(sea, &d);
  EXPECT_EQ(d[0], 99);
  Ground half{};
  for (int z = 0; z < 48; ++z)
    for (int x = 0; x < 10; ++x) half[z * 48 + x] = 1;
  render::landDistance(half, &d);
  EXPECT_EQ(d[5 * 48 + 10], 1);
  EXPECT_EQ(d[5 * 48 + 30], 21);
  render::cornerHeights(half, d, &h);
  EXPECT_FLOAT_EQ(corner(h, 30, 5), -0.55f - 0.14f * 6);  // far out: −1.39
  EXPECT_NEAR(corner(h, 30, 5), -1.39f, 1e-6);
  EXPECT_FLOAT_EQ(corner(h, 11, 5), -0.55f - 0.14f * 1);
  render::ShoreImage shore;
  render::shoreImage(half, d, &shore);
  EXPECT_EQ(shore[5 * 48 + 9], 255);
  EXPECT_EQ(shore[5 * 48 + 10], 226);
  EXPECT_EQ(shore[5 * 48 + 11], 169);  // distance 2: 169, not 170
  EXPECT_EQ(shore[5 * 48 + 12], 113);
  EXPECT_EQ(shore[5 * 48 + 13], 56);
  EXPECT_EQ(shore[5 * 48 + 14], 0);
}

TEST(Terrain, RegrowthSinksRocksAndShrinksPlants) {
  core::Nature rock;
  rock.kind = core::NatureKind::stone;
  rock.x = 5, rock.y = 7;
  rock.bornAt = 100;
  rock.growSeconds = 50;
  render::M4 m = render::Scene::natureMatrix(rock, 100);
  EXPECT_FLOAT_EQ(m.m[13], -0.45f);
  EXPECT_FLOAT_EQ(m.m[12], 5);
  EXPECT_FLOAT_EQ(m.m[0], 1);
  m = render::Scene::natureMatrix(rock, 125);
  EXPECT_FLOAT_EQ(m.m[13], -0.225f);
  core::Nature tree = rock;
  tree.kind = core::NatureKind::oak;
  m = render::Scene::natureMatrix(tree, 100);
  EXPECT_FLOAT_EQ(m.m[0], 0.2f);
  EXPECT_FLOAT_EQ(m.m[5], 0.2f);
  EXPECT_FLOAT_EQ(m.m[12], 5 + 0.5f - 0.1f);  // centred on the tile
  EXPECT_FLOAT_EQ(m.m[14], 7 + 0.5f - 0.1f);
  m = render::Scene::natureMatrix(tree, 200);
  EXPECT_FLOAT_EQ(m.m[0], 1);
  EXPECT_FLOAT_EQ(m.m[12], 5);
  tree.bornAt = 0;  // there from the start: grown whatever the duration
  m = render::Scene::natureMatrix(tree, 100);
  EXPECT_FLOAT_EQ(m.m[0], 1);
}

TEST(Terrain, TheNatureFingerprintFollowsGrowthWorkAndZones) {
  core::Game game;
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  ASSERT_FALSE(game.nature.empty());
  render::Scene scene;
  uint64_t base = scene.natureKey(game, 2000);
  EXPECT_EQ(base, scene.natureKey(game, 2000));
  core::Nature& n = game.nature.front();
  n.bornAt = 1000;
  n.growSeconds = 160;
  uint64_t k0 = scene.natureKey(game, 1000 + 10);  // 1/16
  EXPECT_NE(k0, base);
  EXPECT_EQ(scene.natureKey(game, 1000 + 19), k0);  // still the first sixteenth
  EXPECT_NE(scene.natureKey(game, 1000 + 21), k0);
  EXPECT_EQ(scene.natureKey(game, 5000), base);    // grown again: as before
  n.bornAt = 0;
  core::Gather g;
  g.phase = core::GatherPhase::Working;
  g.targetX = n.x, g.targetZ = n.y;
  game.gathers.push_back(g);
  EXPECT_NE(scene.natureKey(game, 2000), base);
  game.gathers.back().phase = core::GatherPhase::ToStore;
  EXPECT_EQ(scene.natureKey(game, 2000), base);
}

}  // namespace
