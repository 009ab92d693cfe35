// The placement preview record as the renderer reads it.
#include "render/scene/ghost.h"

#include <gtest/gtest.h>

namespace {

TEST(Ghost, StartsInactiveAsABuildingPreview) {
  render::Ghost ghost;
  EXPECT_EQ(ghost.active, 0);
  EXPECT_EQ(ghost.movedId, 0);
  EXPECT_EQ(ghost.vesselType, -1);
  EXPECT_FALSE(ghost.launching());
  EXPECT_EQ(ghost.hiddenBuilding(), 0);
}

TEST(Ghost, HidesTheMovedBuildingOnlyWhileActive) {
  render::Ghost ghost;
  ghost.active = 1;
  ghost.kind = core::Kind::bakery;
  ghost.movedId = 17;
  EXPECT_EQ(ghost.hiddenBuilding(), 17);
  ghost.active = 0;  // a move that ended but left its id behind
  EXPECT_EQ(ghost.hiddenBuilding(), 0);
}

TEST(Ghost, ALaunchCarriesTheShipyardAndABoatType) {
  render::Ghost ghost;
  ghost.active = 1;
  ghost.kind = core::Kind::shipyard;
  ghost.vesselType = 0;
  EXPECT_EQ(static_cast<int>(ghost.kind), 44);
  EXPECT_TRUE(ghost.launching());
  ghost.active = 0;
  EXPECT_FALSE(ghost.launching());
}

}  // namespace
