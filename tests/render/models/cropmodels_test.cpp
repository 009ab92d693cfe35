// Crops and orchard trees: stage-0 sprouts, plant counts, the jitter shared
// by the stages, fruit counts and places, vines.
#include "render/models/crops.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/models/conventions.h"
#include "tests/render/models/figure_catalogue.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::MeshBuilder;

MeshBuilder crop(core::Item item, int stage) {
  MeshBuilder builder;
  render::buildCrop(builder, item, stage);
  return builder;
}

MeshBuilder tree(core::Item item, int stage) {
  MeshBuilder builder;
  render::buildOrchardTree(builder, item, stage);
  return builder;
}

TEST(Crops, StageZeroIsThirtySproutsOfTwoBoxesForEveryItem) {
  MeshBuilder wheat = crop(core::Item::wheat, 0);
  ASSERT_EQ(wheat.verts.size(), 30u * 2u * 30u);
  for (int item = 0; item < core::kItemCount; ++item) {
    MeshBuilder other = crop(static_cast<core::Item>(item), 0);
    ASSERT_EQ(other.verts.size(), wheat.verts.size()) << item;
    ASSERT_EQ(std::memcmp(other.verts.data(), wheat.verts.data(), wheat.verts.size() * sizeof(render::Vertex)), 0);
  }
  for (const render::Vertex& v : wheat.verts) ASSERT_EQ(v.col[3], 150);
  EXPECT_EQ(wheat.sway, 0);
}

TEST(Crops, NonCropsAndStagesOutsideTheTableGrowNothing) {
  for (int stage : {1, 2}) EXPECT_TRUE(crop(core::Item::egg, stage).verts.empty());
  for (int stage : {-1, 3, 9}) EXPECT_TRUE(crop(core::Item::wheat, stage).verts.empty());
  for (core::Item item : testmodels::fieldCrops())
    for (int stage : {1, 2}) EXPECT_FALSE(crop(item, stage).verts.empty()) << static_cast<int>(item);
}

TEST(Crops, PumpkinsGrowInEvenColumnsOnly) {
  // One leaf ball (60 vertices) per plant while growing.
  EXPECT_EQ(crop(core::Item::pumpkin, 1).verts.size(), 15u * 60u);
  EXPECT_EQ(crop(core::Item::carrot, 1).verts.size(), 30u * 60u);
}

TEST(Crops, AGrowingWheatStalkIsSevenTenthsOfTheRipeOne) {
  // Three stalk boxes per plant; growing plants have only those, ripe ones add three ears.
  MeshBuilder growing = crop(core::Item::wheat, 1), ripe = crop(core::Item::wheat, 2);
  ASSERT_EQ(growing.verts.size(), 30u * 90u);
  ASSERT_EQ(ripe.verts.size(), 30u * (90u + 180u));
  for (int plant = 0; plant < 30; ++plant) {
    float g = testmodels::boundsOf(growing.verts, plant * 90u, plant * 90u + 30).max.y - 0.07f;
    float r = testmodels::boundsOf(ripe.verts, plant * 270u, plant * 270u + 30).max.y - 0.07f;
    ASSERT_NEAR(g, 0.7f * r, 1e-5f) << plant;
  }
}

TEST(Orchard, CherriesCarrySixteenFruitOtherTreesElevenAndOnlyAtStageThree) {
  // Trunk (54 vertices) and three crown balls (60 each), then one ball per fruit.
  for (core::Item fruit : testmodels::orchardFruits()) {
    if (fruit == core::Item::grape || fruit == core::Item::kiwi) continue;
    size_t crown = 54 + 180;
    for (int stage = 0; stage < 3; ++stage) EXPECT_EQ(tree(fruit, stage).verts.size(), crown);
    size_t n = fruit == core::Item::cherry ? 16 : 11;
    EXPECT_EQ(tree(fruit, 3).verts.size(), crown + 60 * n) << static_cast<int>(fruit);
  }
}

TEST(Orchard, KindsOfOneRadiusHangTheirFruitElsewhereAtTheSameDistances) {
  MeshBuilder apple = tree(core::Item::apple, 3), peach = tree(core::Item::peach, 3);
  ASSERT_EQ(apple.verts.size(), peach.verts.size());
  EXPECT_NE(std::memcmp(apple.verts.data(), peach.verts.data(), apple.verts.size() * sizeof(render::Vertex)), 0);
  size_t first = 54 + 180;
  for (size_t k = 0; k < 11; ++k) {
    auto distance = [&](const MeshBuilder& b) {
      testmodels::Bounds ball = testmodels::boundsOf(b.verts, first + 60 * k, first + 60 * (k + 1));
      float x = (ball.min.x + ball.max.x) / 2 - 1, z = (ball.min.z + ball.max.z) / 2 - 1;
      return std::sqrt(x * x + z * z);
    };
    EXPECT_NEAR(distance(apple), distance(peach), 2e-3f) << k;
    EXPECT_NEAR(distance(apple), 0.42f + 0.06f * render::modelHash(5, static_cast<uint32_t>(k)), 5e-3f);
  }
}

TEST(Orchard, GrapeVinesCarryFifteenLeafBallsAndSixtyGrapesWhenFruiting) {
  // Per row two posts and a wire (three boxes, 90 vertices), five leaf balls of 60.
  const size_t rows = 3 * (90 + 5 * 60);
  EXPECT_EQ(tree(core::Item::grape, 2).verts.size(), rows);
  EXPECT_EQ(tree(core::Item::grape, 3).verts.size(), rows + 60 * 60);
  EXPECT_EQ(tree(core::Item::kiwi, 3).verts.size(), rows + 45 * 60);
  MeshBuilder vines = tree(core::Item::grape, 3);
  EXPECT_EQ(vines.sway, 0);
  // Posts and wires are rigid, leaves and grapes sway.
  EXPECT_EQ(vines.verts.front().col[3], 0);
  EXPECT_EQ(vines.verts[90].col[3], 120);
  // Stages outside 0..3 are clamped.
  EXPECT_EQ(tree(core::Item::apple, 7).verts.size(), tree(core::Item::apple, 3).verts.size());
}

}  // namespace
