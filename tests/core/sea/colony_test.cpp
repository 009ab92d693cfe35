/*
 * Founds colonies from a fixed time and seed and checks the state they start in. Each test hands
 * an empty Game to newColony and then reads the buildings, stocks, ground, orders and ship it left
 * there. Building times form a chain: the harbour starts at once and the other three wait for its
 * end. The last test founds two colonies from one seed and expects the same layout and generator
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/sea/colony.h"
#include "core/model/content.h"
#include "core/model/state.h"

namespace {

constexpr double kNow = 1700000000.0;

TEST(NewColony, KeepsOnlyTheTownCoreWithTheHarbourBuiltFirst) {
  core::Game game;
  core::newColony(game, kNow, 12345u);

  EXPECT_EQ(game.islandSeed, 12345u);
  ASSERT_EQ(game.buildings.size(), 4u);  // one each of warehouse, harbour, town hall, market
  const core::Building* harbour = nullptr;
  for (const core::Building& building : game.buildings) {
    // Relies on the enumerators from warehouse to market standing together in Kind.
    EXPECT_GE(building.kind, core::Kind::warehouse);
    EXPECT_LE(building.kind, core::Kind::market);
    if (building.kind == core::Kind::harbor) harbour = &building;
  }
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->buildStart, kNow);
  EXPECT_GE(harbour->buildEnd, kNow + 600);
  for (const core::Building& building : game.buildings) {
    if (building.kind == core::Kind::harbor) continue;
    EXPECT_EQ(building.buildStart, harbour->buildEnd);
    // With at least 600 seconds for the harbour and 900 more here, nothing else is ready before
    // kNow + 1500.
    EXPECT_GE(building.buildEnd, harbour->buildEnd + 900);
  }
}

TEST(NewColony, StartsWithoutPeopleGoodsOrPaths) {
  core::Game game;
  core::newColony(game, kNow, 777u);

  EXPECT_TRUE(game.villagers.empty());
  EXPECT_TRUE(std::all_of(game.inventory.begin(), game.inventory.end(), [](int n) { return n == 0; }));
  EXPECT_TRUE(std::none_of(game.ground.begin(), game.ground.end(),
                           [](uint8_t tile) { return tile == static_cast<uint8_t>(core::Ground::Path); }));
  for (const core::Order& order : game.orders) EXPECT_TRUE(order.lines.empty());
  EXPECT_EQ(game.shipState, 0);
  EXPECT_TRUE(game.shipCrates.empty());
  EXPECT_EQ(game.nextArrival, kNow + 600);
}

TEST(NewColony, SameSeedSameColony) {
  core::Game first, second;
  core::newColony(first, kNow, 4242u);
  core::newColony(second, kNow, 4242u);
  ASSERT_EQ(first.buildings.size(), second.buildings.size());
  for (size_t i = 0; i < first.buildings.size(); ++i) {
    EXPECT_EQ(first.buildings[i].x, second.buildings[i].x);
    EXPECT_EQ(first.buildings[i].y, second.buildings[i].y);
  }
  EXPECT_EQ(first.ground, second.ground);
  // Equal generator states mean that later random draws start out alike too.
  EXPECT_EQ(first.rng, second.rng);
}

}  // namespace
