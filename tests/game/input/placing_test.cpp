// Placing mode through the App's events: the ghost centred under the pointer
// in every rotation, set down by the first tap and built by a second, refused
// spots, moving a building, painting paths while dragging, the keep-placing
// rule, launching a stowed boat and the two-tap boat sale.
#include <string>

#include "core/building/buildcmds.h"
#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/sea/harbour.h"
#include "tests/game/input/input_fixture.h"

namespace {

using inputtest::InputTest;

// Counts occurrences rather than lines: two matches on one line count twice. The search resumes
// one character after the last hit, so overlapping matches count too.
int countLines(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Worked for the pointer at (20.3, 25.7): unrotated, the 3 by 2 barn gets x = floor(20.3 - 1.5 +
// 0.5) = 19 and z = floor(25.7 - 1 + 0.5) = 25. A quarter turn makes it 2 by 3, which gives x =
// floor(19.8) = 19 and z = floor(24.7) = 24.
TEST_F(InputTest, GhostIsCentredUnderThePointerInEveryRotation) {
  // A cow barn stands on 3 by 2 before rotation.
  const core::KindDef* def = core::kind(core::Kind::cowbarn);
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->w, 3);
  ASSERT_EQ(def->h, 2);
  for (int rotation = 0; rotation < 4; ++rotation) {
    // startPlacing takes its first rotation from lastRotation, so setting it beforehand brings the
    // ghost up already turned.
    app.lastRotation = rotation;
    app.startPlacing(core::Kind::cowbarn);
    const SDL_FPoint p = screenOf(20.3f, 0, 25.7f);
    app.updateGhost(p.x, p.y);
    int w = 0, d = 0;
    core::footprint(core::Kind::cowbarn, rotation, &w, &d);
    EXPECT_EQ(app.ghost.rotation, rotation);
    EXPECT_EQ(app.ghost.x, int(std::floor(20.3f - 0.5f * float(w) + 0.5f))) << rotation;
    EXPECT_EQ(app.ghost.z, int(std::floor(25.7f - 0.5f * float(d) + 0.5f))) << rotation;
    EXPECT_EQ(app.ghost.placeable, 1);
    // Two taps: the first sets it down there, the second (on it) builds.
    tapAt(p);
    EXPECT_TRUE(app.ghostPinned);
    // Copied while the ghost still stands there, because the next tap ends placing and the
    // building is then looked up by these coordinates.
    const int x = app.ghost.x, z = app.ghost.z;
    tapAt(tileCentre(x, z));
    EXPECT_FALSE(app.placing) << "a workshop ends placing";
    const core::Building* built = g.buildingAt(x, z);
    ASSERT_NE(built, nullptr) << rotation;
    EXPECT_EQ(built->kind, core::Kind::cowbarn);
    EXPECT_EQ(built->rot, rotation);
    EXPECT_EQ(app.lastRotation, rotation);
    // Frees the ground for the next rotation. The pointer stays at the same spot, so a barn left
    // standing would make the next ghost unplaceable.
    g.buildings.clear();
  }
}

TEST_F(InputTest, RotatingKeepsTheFirstCellOfAThreeByTwo) {
  // Find a kind of 3 by 2 in the catalogue.
  core::Kind kind{};
  bool found = false;
  for (const core::KindDef& def : core::allKinds())
    if (def.w == 3 && def.h == 2 && def.level < 99) {
      kind = def.id;
      found = true;
      break;
    }
  ASSERT_TRUE(found);
  app.startPlacing(kind);
  app.ghost.x = 10;
  app.ghost.z = 12;
  // The turn swaps 3 by 2 into 2 by 3 and shifts the corner by half the difference in size.
  // Integer division drops that half tile in both directions, so the corner stays on (10, 12)
  // instead of creeping with repeated turns.
  key(SDLK_r);
  EXPECT_EQ(app.ghost.rotation, 1);
  EXPECT_EQ(app.ghost.x, 10);  // (3 - 2) / 2 truncates to 0
  EXPECT_EQ(app.ghost.z, 12);
  // Three more turns make four in all, which checks that the rotation wraps from 3 back to 0.
  key(SDLK_r);
  key(SDLK_r);
  key(SDLK_r);
  EXPECT_EQ(app.ghost.rotation, 0);
}

// With a 4 by 2 footprint the corner moves from (10, 10) to (10 + (4 - 2) / 2, 10 + (2 - 4) / 2) =
// (11, 9). The centre is (12, 11) before and after, since 10 + 2 = 11 + 1 and 10 + 1 = 9 + 2.
TEST_F(InputTest, RotatingAFourByTwoKeepsItsCentre) {
  app.startPlacing(core::Kind::windmill);
  app.ghost.rotation = 0;
  app.ghost.x = 10;
  app.ghost.z = 10;
  int w0 = 0, d0 = 0, w1 = 0, d1 = 0;
  core::footprint(core::Kind::windmill, 0, &w0, &d0);
  core::footprint(core::Kind::windmill, 1, &w1, &d1);
  app.rotateGhost();
  EXPECT_EQ(app.ghost.x, 10 + (w0 - w1) / 2);
  EXPECT_EQ(app.ghost.z, 10 + (d0 - d1) / 2);
}

TEST_F(InputTest, BlockedSpotExplainsAndKeepsPlacing) {
  core::addBuilding(g, core::Kind::cottage, 20, 20);
  app.startPlacing(core::Kind::cottage);
  tapAt(tileCentre(20, 20));  // sets it down over the house
  ASSERT_TRUE(app.ghostPinned);
  EXPECT_EQ(app.ghost.placeable, 0);
  const size_t buildings = g.buildings.size();
  // The ghost is set down, so a tap on its own cell is a build attempt. On an unplaceable spot it
  // must leave placing on and the building list unchanged.
  tapAt(tileCentre(app.ghost.x, app.ghost.z));
  EXPECT_TRUE(app.placing);
  EXPECT_EQ(g.buildings.size(), buildings);
  // Compared with the key for the ghost's own result, so the toast has to give the same reason as
  // the placement check, whichever refusal that is.
  EXPECT_EQ(lastToast(), i18n::tr(core::resultKey(app.ghostResult())));
  EXPECT_NE(journal().find("result msg."), std::string::npos);
  // A tap outside the footprint moves it again.
  tapAt(tileCentre(30, 30));
  EXPECT_TRUE(app.ghostPinned);
  EXPECT_EQ(app.ghost.placeable, 1);
}

// Lack of coins is refused at the second tap. The log line then carries id 0 and the same coin
// count on both sides of the arrow, which shows that nothing was charged or added.
TEST_F(InputTest, RefusedBuildLogsEqualCoins) {
  g.coins = 0;
  app.startPlacing(core::Kind::cottage);
  tapAt(tileCentre(30, 30));
  tapAt(tileCentre(app.ghost.x, app.ghost.z));
  const std::string line = "action: build cottage at " + std::to_string(app.ghost.x) + "," +
                           std::to_string(app.ghost.z) + " rot 0 -> msg.no_coins, id 0, coins 0 -> 0, buildings 0";
  EXPECT_NE(log().find(line), std::string::npos) << log();
  EXPECT_TRUE(app.placing);
}

TEST_F(InputTest, FieldsKeepPlacingWhileCoinsLast) {
  // After a new field the count includes it: the next costs 5 x 2 + 10 = 20.
  core::addBuilding(g, core::Kind::field, 2, 2);
  struct Case {
    int coinsAfter;
    bool keeps;
  };
  // With one field standing the new one costs 5 x 1 + 10 = 15, so the purse starts at 35 or 34.
  // Paying leaves 20, just enough for the next field, or 19, one short, and then placing ends.
  for (const Case c : {Case{20, true}, Case{19, false}}) {
    while (g.count(core::Kind::field) > 1) g.buildings.pop_back();
    // The case before leaves its new field at the end of the list, and popping it brings the count
    // back to one. Both cases therefore pay the same price.
    app.startPlacing(core::Kind::field);
    app.ghost.x = 30;
    app.ghost.z = 30;
    // confirmPlace is called directly, with no pointer event before it to check the spot, so the
    // test marks the ghost placeable itself.
    app.ghost.placeable = 1;
    g.coins = core::placePrice(g, core::Kind::field) + c.coinsAfter;
    app.confirmPlace();
    ASSERT_EQ(g.count(core::Kind::field), 2);
    EXPECT_EQ(g.coins, c.coinsAfter);
    EXPECT_EQ(app.placing, c.keeps) << c.coinsAfter;
    if (c.keeps) {
      // The next field starts loose, not set down, at the place of the last one. It needs a new
      // spot before it can be built.
      EXPECT_FALSE(app.ghostPinned);
      EXPECT_EQ(app.ghost.x, 30);
      EXPECT_EQ(app.ghost.placeable, 0);  // the new field stands there
    }
  }
}

TEST_F(InputTest, MovingABuilding) {
  core::Building* house = core::addBuilding(g, core::Kind::cottage, 10, 10);
  // The id is kept because the building is looked up again after the move, instead of trusting a
  // pointer into the game's list.
  const int id = house->id;
  app.startMoving(id);
  EXPECT_TRUE(app.placing);
  EXPECT_TRUE(app.ghostPinned);
  EXPECT_EQ(app.ghost.movedId, id);
  EXPECT_EQ(app.ghost.placeable, 1);
  tapAt(tileCentre(25, 14));  // outside: sets it down there
  key(SDLK_r);
  // Read after the turn, since turning can shift the corner. The tap that confirms has to land
  // inside the footprint as it now lies.
  const int x = app.ghost.x, z = app.ghost.z;
  ASSERT_EQ(app.ghost.placeable, 1);
  tapAt(tileCentre(x, z));
  EXPECT_FALSE(app.placing);
  EXPECT_EQ(app.ghost.movedId, 0);
  const core::Building* moved = g.building(id);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->x, x);
  // A building's y is its tile row and matches the ghost's z.
  EXPECT_EQ(moved->y, z);
  EXPECT_EQ(moved->rot, 1);
  EXPECT_NE(log().find("action: move building " + std::to_string(id) + " to " + std::to_string(x) + "," +
                       std::to_string(z) + " rot 1 -> msg.ok"),
            std::string::npos);
  EXPECT_TRUE(app.saveSoon);
  // An unknown id must leave placing off instead of raising a ghost with no building behind it.
  app.startMoving(9999);  // no such building
  EXPECT_FALSE(app.placing);
}

TEST_F(InputTest, PathDragPaintsEveryCellOnce) {
  app.startPlacing(core::Kind::path);
  const SDL_FPoint from = tileCentre(10, 20);
  moveTo(from.x, from.y);
  press(from.x, from.y);
  ASSERT_TRUE(app.paintingWay);
  // Starts on the cell already pressed, so that cell gets the press and two moves yet must still
  // give just one build line. Five cells give five lines in the log.
  for (int x = 10; x <= 14; ++x) {
    const SDL_FPoint p = tileCentre(x, 20);
    moveTo(p.x, p.y);
    moveTo(p.x + 2, p.y + 1);  // twice in a cell: painted once
  }
  const SDL_FPoint to = tileCentre(14, 20);
  release(to.x, to.y);
  // The ground is stored row by row, 48 tiles to a row, so tile (x, 20) is at index 20 * 48 + x.
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(g.ground[size_t(20 * 48 + x)], std::uint8_t(core::Ground::Path)) << x;
  EXPECT_EQ(countLines(log(), "action: build path at "), 5);
  EXPECT_TRUE(app.placing);  // paths keep placing
}

// The refused cell must neither end the stroke nor lose its grass: the drag crosses the house at
// 12 and still paints 14 on its far side.
TEST_F(InputTest, PathDragGoesOnPastARefusedCell) {
  core::addBuilding(g, core::Kind::cottage, 12, 20);  // a house in the way
  app.startPlacing(core::Kind::path);
  const SDL_FPoint from = tileCentre(10, 20);
  moveTo(from.x, from.y);
  press(from.x, from.y);
  for (int x = 10; x <= 14; ++x) moveTo(tileCentre(x, 20).x, tileCentre(x, 20).y);
  release(tileCentre(14, 20).x, tileCentre(14, 20).y);
  EXPECT_EQ(g.ground[size_t(20 * 48 + 14)], std::uint8_t(core::Ground::Path));
  EXPECT_EQ(g.ground[size_t(20 * 48 + 12)], std::uint8_t(core::Ground::Grass));
}

TEST_F(InputTest, PathTapBuildsAtOnceAndAPressOnAHitDoesNotPaint) {
  app.startPlacing(core::Kind::path);
  tapAt(tileCentre(5, 5));
  EXPECT_EQ(g.ground[size_t(5 * 48 + 5)], std::uint8_t(core::Ground::Path));
  // The hit covers the left 200 pixels, and the press at (100, 300) falls inside it. Paths are
  // still being placed at that point, so only the hit keeps the stroke from starting.
  addHit(0, 0, 200, 720, [] {});
  press(100, 300);
  EXPECT_FALSE(app.paintingWay);
}

TEST_F(InputTest, EscapeCancelsPlacingAndKeysWait) {
  app.startPlacing(core::Kind::cottage);
  key(SDLK_b);
  key(SDLK_o);
  EXPECT_EQ(app.panel, 0);
  key(SDLK_ESCAPE);
  EXPECT_FALSE(app.placing);
  EXPECT_EQ(app.ghost.active, 0);
  // A vesselType of -1 means the ghost carries no boat. Cancelling resets it so that a later ghost
  // is not taken for a launch.
  EXPECT_EQ(app.ghost.vesselType, -1);
}

TEST_F(InputTest, TestPlaceSetsTheGhostDown) {
  app.testPlace("nosuchkind");
  EXPECT_FALSE(app.placing);
  app.testPlace("cottage");
  EXPECT_TRUE(app.placing);
  EXPECT_TRUE(app.ghostPinned);
  // Cancelled first, so that the next call has to start placing by itself and the unpinned state
  // cannot be left over from the cottage.
  app.cancelPlace();
  app.testPlace("road");
  EXPECT_TRUE(app.placing);
  EXPECT_FALSE(app.ghostPinned);
}

// A boat out of the water, in a harbour on the island's coast.
struct BoatTest : InputTest {
  int boat = 0;
  // Runs the base set-up first, then floods columns 30 to 47 in all 48 rows. The launch test
  // relies on this split: (20, 20) stays land and (33, 20) is open water.
  void SetUp() override {
    InputTest::SetUp();
    for (int z = 0; z < 48; ++z)
      for (int x = 30; x < 48; ++x) g.ground[size_t(z * 48 + x)] = std::uint8_t(core::Ground::Water);
    core::Vessel v;
    v.id = g.nextVesselId++;
    v.type = core::VesselType::Rowboat;
    v.stowed = 1;
    g.vessels.push_back(v);
    boat = v.id;
  }
};

TEST_F(BoatTest, SaleTakesTwoTapsWithinFourSeconds) {
  app.appTime = 10;
  app.sellBoat(boat);
  EXPECT_TRUE(app.boatArmed(boat));
  EXPECT_EQ(g.vessels.size(), 1u);
  // Armed at 10, so 4.5 seconds have passed and the four-second window is over. This tap arms the
  // sale anew at 14.5, and the one at 16 comes 1.5 seconds later and sells.
  app.appTime = 14.5;  // too late: arms again
  EXPECT_FALSE(app.boatArmed(boat));
  app.sellBoat(boat);
  EXPECT_EQ(g.vessels.size(), 1u);
  const int coins = g.coins;
  // Set to this boat so the test can see that selling it also clears the selection.
  app.sellGridVessel = boat;
  app.appTime = 16;
  app.sellBoat(boat);
  EXPECT_EQ(g.vessels.size(), 0u);
  EXPECT_EQ(g.coins, coins + core::vesselValue(core::VesselType::Rowboat));
  EXPECT_EQ(lastToast(), "+" + app.num(core::vesselValue(core::VesselType::Rowboat)));
  EXPECT_EQ(app.sellGridVessel, 0);
  EXPECT_FALSE(app.boatArmed(boat));
}

TEST_F(BoatTest, LaunchShowsTheBoatOnTheWater) {
  app.startLaunch(boat);
  ASSERT_TRUE(app.placing);
  // A launch borrows the shipyard kind for its ghost. What marks it as a boat is vesselType, which
  // holds the vessel's type instead of -1.
  EXPECT_EQ(app.ghost.kind, core::Kind::shipyard);
  EXPECT_EQ(app.ghost.vesselType, int(core::VesselType::Rowboat));
  // On land it may not go: the build tap explains.
  tapAt(tileCentre(20, 20));
  EXPECT_EQ(app.ghost.placeable, 0);
  tapAt(tileCentre(20, 20));
  EXPECT_TRUE(app.placing);
  EXPECT_EQ(lastToast(), i18n::tr("msg.no_space"));
  // On open water: set down, turned, then launched.
  tapAt(tileCentre(33, 20));
  EXPECT_TRUE(app.ghostPinned);
  EXPECT_EQ(app.ghost.x, 33);
  EXPECT_EQ(app.ghost.z, 20);
  EXPECT_EQ(app.ghost.placeable, 1);
  key(SDLK_r);
  EXPECT_EQ(app.ghost.x, 33);  // a boat turns on its cell
  tapAt(tileCentre(33, 20));
  EXPECT_NE(log().find("action: launch vessel " + std::to_string(boat) + " at 33,20 -> msg.ok"), std::string::npos);
  EXPECT_FALSE(app.placing);
  EXPECT_EQ(app.ghost.vesselType, -1);
  ASSERT_EQ(g.vessels.size(), 1u);
  EXPECT_EQ(g.vessels[0].stowed, 0);
  // One press of R before the launch, so the ghost's rotation of 1 must arrive as the berth
  // heading.
  EXPECT_EQ(g.vessels[0].berthHeading, 1);
  // A boat that is not stowed cannot be launched again.
  app.startLaunch(boat);
  EXPECT_FALSE(app.placing);
}

}  // namespace
