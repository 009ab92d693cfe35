// The sea-side end of the world pass through the recording GL table: the
// flotsam, the export ship, the fleet at its berths, fishing and under way,
// the trader's ship, the list of tappable boats, what the shadow pass leaves
// out, the searches kept between frames, and a warm pass that allocates
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "core/sea/harbour.h"
#include "core/trade/trader.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"
#include "tests/render/alloc_counter.h"  // this program counts every allocation
#include "tests/render/draw_log.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/recorded_scene.h"


namespace {

using core::Game;
using core::Kind;
using core::Vessel;
using core::VesselState;
using core::VesselType;
using core::Voyage;
using render::M4;
using render::Scene;

constexpr double kNow = 1.7e9 + 5000;  // outside the trader's window
// The animation clock in seconds, separate from the game time in kNow. Bobbing, swaying and
// circling are all worked out from it, so a fixed value lets a test repeat the same sines.
constexpr float kAnim = 7.3f;
constexpr float kPi = 3.14159265f;

// ---- What the pass drew ----

using testgl::Drawn;
using testgl::startingWith;

// rfind with position 0 tests for a prefix, so this accepts vessel0 to vessel4, where the digit is
// the VesselType number.
bool seaMesh(const std::string& name) {
  return name == "drift" || name == "ship" || name == "fisher" || name.rfind("vessel", 0) == 0;
}

// The sea-side meshes of the recorded calls, in drawing order.
std::vector<Drawn> seaDraws(const Scene& scene, const Scene::Shader& shader) {
  // drawLog reads whatever the recorder holds, so the calls must have been cleared before the pass
  // of interest, or draws of an earlier pass are listed too.
  std::vector<Drawn> list;
  for (const Drawn& d : testgl::drawLog(scene, shader))
    if (seaMesh(d.mesh)) list.push_back(d);
  return list;
}

// Matrices are stored by columns with four floats each, so column c is where the model's axis c
// ends up and its length is the scale along that axis. Rotation and translation leave it
// unchanged, so a ship scaled by 0.85 gives 0.85 however it is turned.
float columnLength(const M4& m, int c) { return std::hypot(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]); }

// Uses EXPECT rather than ASSERT, so one failure prints every element that is off. The tolerance
// leaves room for float rounding in the long products of rotations.
void expectMatrix(const M4& got, const M4& want, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 2e-4f) << what << " element " << i;
}

// ---- Islands ----

void setWater(Game& game, int x0, int z0, int x1, int z1) {
  // Both corners are included and cells are stored row by row along x. There is no range check, so
  // callers must keep within 0 to 47.
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) game.ground[z * core::kGridSize + x] = static_cast<uint8_t>(core::Ground::Water);
}

// Grass to z 23, open sea from z 24 to the edge, a finished harbour on the
// shore at (20, 20) facing the water, and a player of level 50.
Game harbourIsland() {
  Game game;
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  game.zoneOpen.fill(1);
  game.level = 50;
  setWater(game, 0, 24, 47, 47);
  core::addBuilding(game, Kind::harbor, 20, 20);
  return game;
}

// Gives the boat the next free id, counting from 1 in a fresh game, and this isle as its home. A
// berth of (-1, -1) means no fixed berth, and heading counts quarter turns from +x towards +z. The
// returned reference points into game.vessels, so it must not be used after another boat is added
// or one is erased.
Vessel& addBoat(Game& game, VesselType type, float berthX, float berthZ, int heading = 0) {
  Vessel boat;
  boat.id = game.nextVesselId++;
  boat.type = type;
  boat.home = game.isleId;
  boat.berthX = berthX;
  boat.berthZ = berthZ;
  boat.berthHeading = heading;
  game.vessels.push_back(boat);
  return game.vessels.back();
}

// Holds an island with one finished harbour and no export ship or trader in sight, so a test sees
// only what it adds. Tests change the game directly and call pass() to draw it and get the
// sea-side draws back.
class VesselPass : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // set-up would go on with a scene that failed to initialise.
    if (HasFatalFailure()) return;
    // The trader's shift lives outside the Game, so a visit forced by one test would last into the
    // next. It is cleared both before and after each test.
    core::resetTraderShift();
    game = harbourIsland();
    game.shipBack = kNow + 1000;  // the export ship away
  }
  void TearDown() override { core::resetTraderShift(); }
  // Draws the world once and returns its sea-side calls. The recorder is cleared first, so the
  // result covers this pass alone, and afterwards the recorder still holds its raw calls for
  // closer checks. The shader and the depth flag are chosen together because they have to agree.
  std::vector<Drawn> pass(bool depth = false, double now = kNow, float anim = kAnim) {
    testgl::recorder().calls.clear();
    const Scene::Shader& shader = depth ? scene.depth : scene.lit;
    scene.drawWorld(game, shader, now, anim, 0, ghost, depth);
    return seaDraws(scene, shader);
  }
  // Where the pass lays a boat at (x, z) heading (dx, dz), by the numbers of the riding rule.
  M4 riding(float x, float z, float dx, float dz, float size, float anim = kAnim) const {
    // The direction is scaled to unit length. The floor of 0.01 avoids dividing by zero: a
    // direction of (0, 0) stays zero, and the bow and stern samples then fall on the centre.
    float n = std::max(std::hypot(dx, dz), 0.01f), ux = dx / n, uz = dz / n;
    float h0 = scene.waterSurface(x, z, anim);
    // Bow and stern are sampled 0.35 units either side of the centre, so they lie 0.7 apart, which
    // is the run used for the pitch below.
    float hb = scene.waterSurface(x + 0.35f * ux, z + 0.35f * uz, anim);
    float hs = scene.waterSurface(x - 0.35f * ux, z - 0.35f * uz, anim);
    float hl = scene.waterSurface(x - 0.2f * uz, z + 0.2f * ux, anim);
    float hr = scene.waterSurface(x + 0.2f * uz, z - 0.2f * ux, anim);
    // The boat rests on the higher of the water at its centre and the mean of bow and stern, so it
    // sits on a crest and bridges a trough, then sinks in by 0.03. The product applies from the
    // right: scale, roll, pitch, heading, place. The z part is negated because a positive turn
    // about y swings +x towards -z; heading (0, 1) gives -90 degrees.
    return render::translate(x, std::max(h0, (hb + hs) / 2) - 0.03f, z) * render::rotateY(std::atan2(-dz, dx)) *
           render::rotateZ(std::atan2(hb - hs, 0.7f)) * render::rotateX(std::atan2(hl - hr, 0.4f)) *
           render::scale(size);
  }
};

// ---- Flotsam and the export ship ----

TEST_F(VesselPass, CratesBobOnTheirTilesWithAShimmerInTheLitPassOnly) {
  // The differing ids, 4 and 9, matter because the id is added to the phase of both the bob and
  // the shimmer, which keeps crates out of step with each other.
  game.drifts.push_back({4, 10, 12, 0});
  game.drifts.push_back({9, 30, 5, 0});
  std::vector<Drawn> lit = startingWith(pass(), "drift");
  ASSERT_EQ(lit.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const core::Game::Drift& d = game.drifts[static_cast<size_t>(k)];
    float id = static_cast<float>(d.id);
    EXPECT_NEAR(lit[k].model.m[12], d.x + 0.5f, 1e-5f);
    // The bob stays between 0 and 0.04, so a crate never dips below height 0. In the same way the
    // shimmer strength below runs from 0.02 to 0.22 and never reaches zero or turns negative.
    EXPECT_NEAR(lit[k].model.m[13], 0.02f + 0.02f * std::sin(2 * kAnim + id), 1e-5f);
    EXPECT_NEAR(lit[k].model.m[14], d.y + 0.5f, 1e-5f);
    EXPECT_NEAR(lit[k].tint[0], 1, 1e-6f);
    EXPECT_NEAR(lit[k].tint[1], 0.95f, 1e-6f);
    EXPECT_NEAR(lit[k].tint[2], 0.7f, 1e-6f);
    EXPECT_NEAR(lit[k].tint[3], 0.12f + 0.1f * std::sin(3 * kAnim + id), 1e-5f);
  }
  std::vector<Drawn> depth = startingWith(pass(true), "drift");
  ASSERT_EQ(depth.size(), 2u) << "crates cast shadows";
  for (const Drawn& d : depth) EXPECT_EQ(d.tint[3], 0.0f) << "no shimmer in the depth pass";
}

TEST_F(VesselPass, TheExportShipDocksAtEveryHarbourAndComesInOverItsLast25Seconds) {
  // The quarter turn shows that the ship's offset is taken in the harbour's own frame; at an
  // unturned harbour a plain world offset would give the same place.
  core::Building* second = core::addBuilding(game, Kind::harbor, 30, 20);
  second->rot = 1;
  second->buildEnd = kNow + 500;  // still being built: the ship calls all the same
  struct Case {
    int shipState, level;
    double rem;
    bool shown;
    // Distance still to go along the harbour's z, at 1.2 units per second left: 10 s gives 12
    // units and 2 s gives 2.4.
    float d;
  } cases[] = {
      {1, 1, 400, true, 0},   // docked, whatever the level
      {0, 3, 10, true, 12},   // coming in, 12 units out, not yet turning
      {0, 3, 2, true, 2.4f},  // turning over the last 3 units
      {0, 3, 0, true, 0},     // at the quay, not yet docked
      {0, 2, 10, false, 0},   // below level 3 the arrival is not shown
      {0, 50, 25, false, 0},  // more than 25 s out
      {0, 50, -1, false, 0},  // overdue: nothing until it docks
  };
  // The limit of 25 s is itself outside the window: a ship with exactly 25 s left is not drawn.
  // Both harbours are checked in each case, as the arrival depends on the game's state and not on
  // the harbour.
  for (const Case& c : cases) {
    game.shipState = static_cast<uint8_t>(c.shipState);
    game.level = c.level;
    game.shipBack = kNow + c.rem;
    std::vector<Drawn> ships = startingWith(pass(), "ship");
    SCOPED_TRACE("state " + std::to_string(c.shipState) + " level " + std::to_string(c.level) + " rem " +
                 std::to_string(c.rem));
    if (!c.shown) {
      EXPECT_TRUE(ships.empty());
      continue;
    }
    ASSERT_EQ(ships.size(), 2u) << "one at each harbour";
    // A quarter turn is held until 3 units out and then eased off in proportion: 12 units gives 90
    // degrees, 2.4 units gives 0.8 of that or 72 degrees, and 0 gives none.
    float yaw = std::min(c.d / 3, 1.0f) * kPi / 2;
    // Unturned harbour at (20, 20): its model frame is the world shifted to the tile.
    EXPECT_NEAR(ships[0].model.m[12], 20 + 3.45f, 1e-4f);
    EXPECT_NEAR(ships[0].model.m[13], -0.35f + 0.04f * std::sin(1.3f * kAnim), 1e-5f);
    EXPECT_NEAR(ships[0].model.m[14], 20 + 3.8f + c.d, 1e-3f);
    EXPECT_NEAR(ships[0].model.m[0], 0.85f * std::cos(yaw), 1e-4f) << "the bow turns from +z to the quay";
    EXPECT_NEAR(ships[0].model.m[2], -0.85f * std::sin(yaw), 1e-4f);
    EXPECT_NEAR(columnLength(ships[0].model, 1), 0.85f, 1e-4f);
    const core::KindDef* kd = core::kind(Kind::harbor);
    // placeMatrix comes first in the product, so the approach path, the turn and the sway all
    // happen in the turned harbour's frame and the whole arrival swings round with the building.
    expectMatrix(ships[1].model,
                 render::placeMatrix(*kd, 30, 20, 1) *
                     render::translate(3.45f, -0.35f + 0.04f * std::sin(1.3f * kAnim), 3.8f + c.d) *
                     render::rotateY(yaw) * render::rotateX(0.03f * std::sin(0.9f * kAnim)) * render::scale(0.85f),
                 "the turned harbour's ship");
  }
}

// ---- The fleet ----

TEST_F(VesselPass, DockedBoatsLieAtTheirBerthsRidingTheWaterAtTheirTypesSize) {
  // Indexed by the VesselType number, the same number that ends the mesh name.
  const float sizes[] = {0.9f, 0.8f, 0.7f, 0.7f, 0.7f};
  // Each boat is berthed a quarter turn further round than the one before, so every heading is
  // covered; the fifth has made a full turn and faces +x again. The berths are 4 units apart in
  // open water.
  for (int t = 0; t < 5; ++t) addBoat(game, static_cast<VesselType>(t), 4.5f + 4 * t, 30.5f, t);
  game.vessels[0].crew = 7;  // a crew ashore at the berth shows no fisher
  std::vector<Drawn> drawn = pass();
  std::vector<Drawn> boats = startingWith(drawn, "vessel");
  ASSERT_EQ(boats.size(), 5u);
  EXPECT_TRUE(startingWith(drawn, "fisher").empty());
  for (int t = 0; t < 5; ++t) {
    float angle = t * kPi / 2;
    EXPECT_EQ(boats[t].mesh, "vessel" + std::to_string(t));
    expectMatrix(boats[t].model, riding(4.5f + 4 * t, 30.5f, std::cos(angle), std::sin(angle), sizes[t]),
                 "boat " + std::to_string(t));
    EXPECT_NEAR(columnLength(boats[t].model, 0), sizes[t], 1e-4f);
  }
  // The tappable list follows the order of game.vessels and, for a docked boat, gives the berth
  // itself.
  ASSERT_EQ(scene.vesselSpots.size(), 5u);
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(scene.vesselSpots[t].id, game.vessels[t].id);
    EXPECT_FLOAT_EQ(scene.vesselSpots[t].x, 4.5f + 4 * t);
    EXPECT_FLOAT_EQ(scene.vesselSpots[t].z, 30.5f);
  }
}

TEST_F(VesselPass, OnAWaveABoatPitchesOverItsLengthAndRollsOverItsWidth) {
  addBoat(game, VesselType::Rowboat, 12.5f, 33.5f);
  scene.env.wind = 2.5f;
  scene.env.rain = 1;
  // Pick a moment where bow and stern differ clearly.
  float anim = 0;
  // Steps through the first 20 seconds for a bow to stern difference above 0.02, which over 0.7
  // units is a pitch of about 0.029 radians, far more than the tolerance of 1e-4. On flatter water
  // a boat that never pitched could pass. If no moment is found, anim stays 0 and the assertion
  // after the loop fails.
  for (float a = 0.37f; a < 20; a += 0.37f)
    if (std::abs(scene.waterSurface(12.85f, 33.5f, a) - scene.waterSurface(12.15f, 33.5f, a)) > 0.02f) {
      anim = a;
      break;
    }
  ASSERT_GT(anim, 0);
  std::vector<Drawn> boats = startingWith(pass(false, kNow, anim), "vessel");
  ASSERT_EQ(boats.size(), 1u);
  float hb = scene.waterSurface(12.85f, 33.5f, anim), hs = scene.waterSurface(12.15f, 33.5f, anim);
  float hl = scene.waterSurface(12.5f, 33.7f, anim), hr = scene.waterSurface(12.5f, 33.3f, anim);
  // Roll turns about the boat's own x axis and heading about y, so neither changes the height of
  // the bow axis. Its y element is therefore size times the sine of the pitch, which the asin
  // below undoes after dividing by 0.9.
  float pitch = std::atan2(hb - hs, 0.7f), roll = std::atan2(hl - hr, 0.4f);
  // Heading +x: the bow axis rises by the pitch, the beam axis (+z) by the roll.
  EXPECT_NEAR(std::asin(boats[0].model.m[1] / 0.9f), pitch, 1e-4f);
  expectMatrix(boats[0].model, riding(12.5f, 33.5f, 1, 0, 0.9f, anim), "on the wave");
  EXPECT_GT(std::abs(roll), 0.0f);
  EXPECT_NEAR(boats[0].model.m[13],
              std::max(scene.waterSurface(12.5f, 33.5f, anim), (hb + hs) / 2) - 0.03f, 1e-5f);
}

TEST_F(VesselPass, FishingBoatsCircleTheirGroundsEachAtItsOwnRadiusAndStart) {
  for (int k = 0; k < 3; ++k) {
    Vessel& boat = addBoat(game, VesselType::Cutter, 10.5f + 6 * k, 26.5f);
    boat.state = VesselState::Fishing;
    // The crew only has to be above zero for a fisher to be drawn; the number does not choose
    // anything checked here.
    boat.crew = 20 + k;
  }
  std::vector<Drawn> drawn = pass();
  std::vector<Drawn> boats = startingWith(drawn, "vessel"), fishers = startingWith(drawn, "fisher");
  ASSERT_EQ(boats.size(), 3u);
  ASSERT_EQ(fishers.size(), 3u);
  // The share of the ground's radius is 0.75 + 0.25 * (id % 3), so id 1 gives 1.0, id 2 gives 1.25
  // and id 3 gives 0.75. Boats on the same ground thus keep to different circles.
  const float share[] = {1.0f, 1.25f, 0.75f};  // ids 1, 2, 3
  for (int k = 0; k < 3; ++k) {
    const Vessel& v = game.vessels[k];
    ASSERT_EQ(v.id, k + 1);
    float fx = 0, fz = 0, fr = 0;
    ASSERT_TRUE(core::fishingGround(game, v.berthX, v.berthZ, v.id, &fx, &fz, &fr));
    float rad = fr * share[k];
    // Dividing by the radius gives every boat the same speed of 0.12 units per second along its
    // circle. The floor of 0.8 stops a small circle from spinning fast, and 1.7 radians per id
    // spreads the starting points.
    float ang = kAnim * 0.12f / std::max(rad, 0.8f) + 1.7f * v.id;
    // The heading is the tangent of the circle, pointing the way the angle grows: at angle 0 the
    // boat lies on the +x side and heads for +z.
    M4 boat = riding(fx + rad * std::cos(ang), fz + rad * std::sin(ang), -std::sin(ang), std::cos(ang), 0.8f);
    expectMatrix(boats[k].model, boat, "fishing boat " + std::to_string(v.id));
    // The fisher takes the boat's whole matrix and then rocks about the boat's long axis, with the
    // id in the phase so that crews do not move in step.
    expectMatrix(fishers[k].model, boat * render::rotateX(0.06f * std::sin(v.id + 1.7f * kAnim)), "its fisher");
    EXPECT_NEAR(scene.vesselSpots[k].x, fx + rad * std::cos(ang), 1e-4f);
  }
}

// A one-cell channel along z 10 from x 10 to the east edge, so every way
// over it is the straight line of its cells and the open sea is its end.
class ChannelPass : public VesselPass {
 protected:
  void SetUp() override {
    VesselPass::SetUp();
    // Repaints only the ground. The harbour at (20, 20) stays although no water reaches it now,
    // because the fleet is drawn only while there is a finished port.
    game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
    setWater(game, 10, 10, 47, 10);
  }
};

TEST_F(ChannelPass, BoatsUnderWayKeepToTheirLaneAndMeetOnOppositeSides) {
  addBoat(game, VesselType::Rowboat, 24.5f, 10.5f, 2);
  addBoat(game, VesselType::Rowboat, 24.5f, 10.5f, 2);
  // Both boats are added before any reference is taken, since adding the second could move the
  // first in memory.
  Vessel& out = game.vessels[0];
  Vessel& back = game.vessels[1];
  out.state = VesselState::Sailing;
  out.voyage = Voyage::Explore;
  // A leg in sight lasts 60 seconds, so 30 seconds after leaving is half of the 23 units: 24.5 +
  // 11.5 = 36. The returning boat is timed the same way from its arrival, which puts both at x 36,
  // passing each other.
  out.departAt = kNow - 30;  // half way out
  out.arriveAt = kNow + 3000;
  out.crew = 5;
  back.state = VesselState::Sailing;
  back.voyage = Voyage::ReturnFromExplore;
  back.departAt = kNow - 3000;
  back.arriveAt = kNow + 30;  // half way home
  std::vector<Drawn> drawn = pass();
  std::vector<Drawn> boats = startingWith(drawn, "vessel");
  ASSERT_EQ(boats.size(), 2u);
  // The way is 23 units from the berth to the sea point (47.5, 10.5); half of it is x 36.
  expectMatrix(boats[0].model, riding(36, 10.5f + 0.32f, 1, 0, 0.9f), "going out, right of the line");
  expectMatrix(boats[1].model, riding(36, 10.5f - 0.32f, -1, 0, 0.9f), "coming back on the other side");
  std::vector<Drawn> fishers = startingWith(drawn, "fisher");
  ASSERT_EQ(fishers.size(), 1u) << "the crewed boat under way shows its fisher";
  expectMatrix(fishers[0].model, riding(36, 10.82f, 1, 0, 0.9f), "upright while sailing");

  // Lanes narrow at both ends of the way: 0.5 units from the berth the offset is a third.
  out.departAt = kNow - 60 * 0.5 / 23;
  back.arriveAt = kNow + 3000;  // out at sea: not drawn
  boats = startingWith(pass(), "vessel");
  ASSERT_EQ(boats.size(), 1u);
  EXPECT_NEAR(boats[0].model.m[12], 25.0f, 1e-3f);
  EXPECT_NEAR(boats[0].model.m[14], 10.5f + 0.32f / 3, 1e-3f);
  ASSERT_EQ(scene.vesselSpots.size(), 1u) << "a boat out at sea is not listed";
  EXPECT_EQ(scene.vesselSpots[0].id, out.id);
}

TEST_F(ChannelPass, TheCycleOfAVoyageAsDrawn) {
  Vessel& boat = addBoat(game, VesselType::Cutter, 24.5f, 10.5f, 1);
  boat.state = VesselState::Sailing;
  boat.voyage = Voyage::ReturnFromExplore;
  boat.departAt = kNow;
  boat.arriveAt = kNow + 600;
  // The return is drawn in its first and last 60 seconds and hidden between. At 59 s the boat is
  // almost at the sea point, at 61 s it is gone, at 539 s it still has 61 s to go, and at 570 s it
  // is half way in.
  struct Step {
    double at;
    bool shown;
    float x;
  } steps[] = {{0, true, 24.5f},   {59, true, 24.5f + 23 * 59 / 60.0f}, {61, false, 0},
               {539, false, 0},    {570, true, 47.5f - 23 * 0.5f},      {600, true, 24.5f}};
  for (const Step& s : steps) {
    std::vector<Drawn> boats = startingWith(pass(false, kNow + s.at), "vessel");
    SCOPED_TRACE(s.at);
    ASSERT_EQ(boats.size(), s.shown ? 1u : 0u);
    if (s.shown) {
      EXPECT_NEAR(boats[0].model.m[12], s.x, 1e-3f);
    }
  }
  // Another voyage beyond the first minute stays out until it is over.
  boat.voyage = Voyage::Freight;
  // Ten seconds before arrival a return from exploring would be in sight, so it is the kind of
  // voyage alone that hides the boat here.
  EXPECT_TRUE(startingWith(pass(false, kNow + 590), "vessel").empty());
}

TEST_F(ChannelPass, WithoutAFishingGroundABoatCirclesTheSeaPointAndSailsHomeFromIt) {
  Vessel& boat = addBoat(game, VesselType::Rowboat, 24.5f, 10.5f);
  boat.state = VesselState::Fishing;
  // The boat has id 1, whose share of the radius is 1, so the circle keeps the full 0.8.
  float rad = 0.8f * (0.75f + 0.25f * 1);  // the channel has no room to fish: ground radius 0.8
  float ang = kAnim * 0.12f / std::max(rad, 0.8f) + 1.7f;
  std::vector<Drawn> boats = startingWith(pass(), "vessel");
  ASSERT_EQ(boats.size(), 1u);
  EXPECT_NEAR(boats[0].model.m[12], 47.5f + rad * std::cos(ang), 1e-4f);
  EXPECT_NEAR(boats[0].model.m[14], 10.5f + rad * std::sin(ang), 1e-4f);

  // Home from fishing: the whole return time along the way from the circle to the berth.
  boat.state = VesselState::Sailing;
  boat.voyage = Voyage::ReturnHome;
  // With 100 s gone and 100 s left, the boat is outside both the first and the last minute, and
  // would be hidden on a longer voyage. Home from fishing it is in sight all the way.
  boat.departAt = kNow - 100;
  boat.arriveAt = kNow + 100;
  boats = startingWith(pass(), "vessel");
  ASSERT_EQ(boats.size(), 1u);
  // The way starts at a point on the circle and not at the sea point, so x is only bounded, while
  // z half way along must lie on the full lane offset.
  EXPECT_NEAR(boats[0].model.m[14], 10.5f - 0.32f, 1e-3f) << "westward, on its lane";
  EXPECT_GT(boats[0].model.m[12], 24.5f);
  EXPECT_LT(boats[0].model.m[12], 47.5f);
}

TEST_F(VesselPass, WithoutAWayBoatsWaitAtTheStartOfTheirPath) {
  // No water at all: no way, no fishing ground, no open sea; the sea point
  // falls back to 26 units beyond the port's far edge, (20 + 1.5, 20 + 3 + 26) of the 3 x 3 harbour.
  game.ground.fill(static_cast<uint8_t>(core::Ground::Grass));
  // All three berths have heading 1, which is +z. With no way to follow there is no direction of
  // travel, so each boat is expected to keep that heading wherever it waits.
  Vessel& out = addBoat(game, VesselType::Rowboat, 5.5f, 5.5f, 1);
  out.state = VesselState::Sailing, out.voyage = Voyage::Explore, out.departAt = kNow - 30, out.arriveAt = kNow + 900;
  Vessel& back = addBoat(game, VesselType::Rowboat, 8.5f, 5.5f, 1);
  back.state = VesselState::Sailing, back.voyage = Voyage::ReturnFromExplore, back.departAt = kNow - 900,
  back.arriveAt = kNow + 30;
  Vessel& home = addBoat(game, VesselType::Rowboat, 11.5f, 5.5f, 1);
  home.state = VesselState::Sailing, home.voyage = Voyage::ReturnHome, home.departAt = kNow - 10,
  home.arriveAt = kNow + 10;
  std::vector<Drawn> boats = startingWith(pass(), "vessel");
  ASSERT_EQ(boats.size(), 3u);
  expectMatrix(boats[0].model, riding(5.5f, 5.5f, 0, 1, 0.9f), "setting out: at the berth, facing as berthed");
  expectMatrix(boats[1].model, riding(21.5f, 49, 0, 1, 0.9f), "coming back: at the open-sea point");
  // Id 3 has the share 0.75, so the circle is 0.6 wide in radius, below the floor of 0.8 that sets
  // the turning speed. That is why the angle divides by 0.8 and not by rad.
  float rad = 0.8f * (0.75f + 0.25f * (3 % 3)), ang = kAnim * 0.12f / 0.8f + 1.7f * 3;
  expectMatrix(boats[2].model, riding(21.5f + rad * std::cos(ang), 49 + rad * std::sin(ang), 0, 1, 0.9f),
               "home from fishing: at its circle point");
}

TEST_F(VesselPass, OnlyAFinishedPortLetsTheFleetShow) {
  game.buildings.clear();
  addBoat(game, VesselType::Rowboat, 10.5f, 30.5f);
  Vessel& away = addBoat(game, VesselType::Rowboat, -1, -1);
  away.stowed = 1;  // out of the water: no berth here
  core::Building* yard = core::addBuilding(game, Kind::shipyard, 6, 20);
  yard->buildEnd = kNow + 100;
  // A leftover entry is planted so that the check below can tell an emptied list from one that was
  // never touched.
  scene.vesselSpots.push_back({99, 0, 0});
  EXPECT_TRUE(startingWith(pass(), "vessel").empty()) << "a shipyard being built is no port";
  EXPECT_TRUE(scene.vesselSpots.empty()) << "emptied by the lit pass all the same";
  yard->buildEnd = 0;
  EXPECT_EQ(startingWith(pass(), "vessel").size(), 1u) << "the boat without a berth stays unseen";
  ASSERT_EQ(scene.vesselSpots.size(), 1u);
  EXPECT_EQ(scene.vesselSpots[0].id, game.vessels[0].id);
  // The shipyard goes back to being built, so that the harbour added next is the only finished
  // port.
  yard->buildEnd = kNow + 100;
  core::addBuilding(game, Kind::harbor, 20, 20);
  EXPECT_EQ(startingWith(pass(), "vessel").size(), 1u) << "a finished harbour serves as well";
}

TEST_F(VesselPass, ABoatSailingHereFromAnotherIsleShowsInItsLastMinute) {
  Vessel& visitor = addBoat(game, VesselType::PassengerShip, -1, -1);
  // The home is another isle, so only the target ties this boat to the island being shown.
  visitor.home = 3;
  visitor.target = game.isleId;
  visitor.state = VesselState::Sailing;
  visitor.voyage = Voyage::Passengers;
  // 90 seconds is outside the last minute and the 20 seconds set later is inside it, so the same
  // boat goes from unseen to drawn with only its arrival changed.
  visitor.arriveAt = kNow + 90;
  EXPECT_TRUE(startingWith(pass(), "vessel").empty());
  visitor.arriveAt = kNow + 20;
  std::vector<Drawn> boats = startingWith(pass(), "vessel");
  ASSERT_EQ(boats.size(), 1u);
  EXPECT_EQ(boats[0].mesh, "vessel4");
  EXPECT_NEAR(columnLength(boats[0].model, 0), 0.7f, 1e-4f);
  ASSERT_EQ(scene.vesselSpots.size(), 1u);
  EXPECT_EQ(scene.vesselSpots[0].id, visitor.id);
}

// ---- The trader ----

TEST_F(VesselPass, TheTraderLiesOrangeAtTheLastFinishedHarbour) {
  // This boat is drawn as vessel0, so a search for vessel2 finds the trader alone, and it also
  // gives the list an entry that must come before his.
  addBoat(game, VesselType::Rowboat, 10.5f, 30.5f);
  core::addBuilding(game, Kind::harbor, 30, 20)->rot = 2;
  core::addBuilding(game, Kind::harbor, 2, 20)->buildEnd = kNow + 100;  // last, but not finished
  EXPECT_TRUE(startingWith(pass(), "vessel2").empty()) << "not in his window";
  core::forceTrader(kNow);
  std::vector<Drawn> drawn = startingWith(pass(), "vessel2");
  ASSERT_EQ(drawn.size(), 1u);
  const core::KindDef* kd = core::kind(Kind::harbor);
  M4 place = render::placeMatrix(*kd, 30, 20, 2);
  expectMatrix(drawn[0].model,
               place * render::translate(1.5f, -0.3f + 0.04f * std::sin(1.1f * kAnim + 1), 5.45f) *
                   render::rotateX(0.03f * std::sin(0.8f * kAnim)) * render::scale(0.8f),
               "the trader");
  EXPECT_NEAR(drawn[0].tint[0], 0.95f, 1e-6f);
  EXPECT_NEAR(drawn[0].tint[1], 0.55f, 1e-6f);
  EXPECT_NEAR(drawn[0].tint[2], 0.25f, 1e-6f);
  EXPECT_NEAR(drawn[0].tint[3], 0.28f, 1e-6f);
  ASSERT_EQ(scene.vesselSpots.size(), 2u);
  // The list holds world positions, so the mooring point in the harbour's frame is carried through
  // the same placement as the ship. The bob and sway are left out, which keeps the point steady.
  render::V3 at = render::transformPoint(place, {1.5f, 0, 5.45f});
  EXPECT_EQ(scene.vesselSpots[1].id, -1) << "after the fleet";
  EXPECT_FLOAT_EQ(scene.vesselSpots[1].x, at.x);
  EXPECT_FLOAT_EQ(scene.vesselSpots[1].z, at.z);
  // The tint is off again for whatever comes next.
  testgl::recorder().calls.clear();
  // Draws again without the filter of pass(), as the check needs the raw uniform calls. In
  // glUniform4f args[0] is the location and args[4] the fourth value, the tint's strength, so the
  // last call for uTint must carry 0.
  scene.drawWorld(game, scene.lit, kNow, kAnim, 0, ghost, false);
  const testgl::Call* last = nullptr;
  for (const testgl::Call& call : testgl::recorder().calls)
    if (call.name == "glUniform4f" && call.args[0] == scene.lit.uTint) last = &call;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->args[4], 0.0);

  // Leaving: once his window closes he is gone.
  EXPECT_TRUE(startingWith(pass(false, core::traderLeavesAt(kNow) + 1), "vessel2").empty());
}

TEST_F(VesselPass, WhileHisHarbourIsBuiltTheTraderMoorsByTheShipyard) {
  game.buildings.clear();
  core::addBuilding(game, Kind::harbor, 20, 20)->buildEnd = kNow + 1000;
  core::forceTrader(kNow);
  EXPECT_TRUE(startingWith(pass(), "vessel2").empty()) << "no finished port: nowhere to moor";
  core::addBuilding(game, Kind::shipyard, 10, 21);
  Vessel& boat = addBoat(game, VesselType::Rowboat, -1, -1);  // takes the best mooring
  // The boat has no fixed berth, so fleetBerths finds it one. Asking for one more mooring with
  // that berth passed as taken gives the place left for the trader.
  std::vector<core::Mooring> berths = core::fleetBerths(game);
  std::vector<core::Mooring> mooring = core::moorings(game, 1, {berths[0]});
  ASSERT_EQ(mooring.size(), 1u);
  const core::Mooring& m = mooring[0];
  std::vector<Drawn> drawn = pass();
  std::vector<Drawn> ships = startingWith(drawn, "vessel2");
  ASSERT_EQ(ships.size(), 1u);
  // At a mooring he floats on the water height at his centre, less 0.03, instead of the fixed
  // height used at a harbour. Unlike the fleet he does not pitch with the waves; he only keeps his
  // own small sway.
  expectMatrix(ships[0].model,
               render::translate(m.x, scene.waterSurface(m.x, m.z, kAnim) - 0.03f, m.z) *
                   render::rotateY(std::atan2(-m.dirZ, m.dirX)) * render::rotateX(0.03f * std::sin(0.8f * kAnim)) *
                   render::scale(0.8f),
               "moored trader");
  ASSERT_EQ(scene.vesselSpots.size(), 2u);
  EXPECT_EQ(scene.vesselSpots[0].id, boat.id);
  EXPECT_EQ(scene.vesselSpots[1].id, -1);
  EXPECT_FLOAT_EQ(scene.vesselSpots[1].x, m.x);
  EXPECT_FLOAT_EQ(scene.vesselSpots[1].z, m.z);
}

// ---- The shadow pass and what is kept between frames ----

TEST_F(VesselPass, TheDepthPassDrawsTheSameBoatsUntintedAndKeepsTheLastLitList) {
  Vessel& fishing = addBoat(game, VesselType::Cutter, 10.5f, 30.5f);
  fishing.state = VesselState::Fishing;
  fishing.crew = 3;
  addBoat(game, VesselType::CargoShip, 16.5f, 30.5f);
  game.shipState = 1;
  game.drifts.push_back({1, 3, 3, 0});
  core::forceTrader(kNow);
  std::vector<Drawn> lit = pass();
  // A copy, because the next lit pass rewrites the scene's list.
  const std::vector<Scene::VesselSpot> spots = scene.vesselSpots;
  ASSERT_EQ(spots.size(), 3u);
  EXPECT_EQ(spots[0].id, 1);
  EXPECT_EQ(spots[1].id, 2);
  EXPECT_EQ(spots[2].id, -1);

  for (const Drawn& d : lit) EXPECT_EQ(d.mover, 0.0f) << d.mesh << ": boats and crates are no movers";
  std::vector<Drawn> depth = pass(true);
  ASSERT_EQ(depth.size(), lit.size());
  ASSERT_EQ(lit.size(), 6u) << "crate, ship, two boats, a fisher, the trader";
  for (size_t k = 0; k < lit.size(); ++k) {
    EXPECT_EQ(depth[k].mesh, lit[k].mesh);
    // Compared exactly and not within a tolerance: both passes get the same game and clocks, and a
    // shadow computed from even slightly different matrices would not match its boat.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(depth[k].model.m[i], lit[k].model.m[i]) << lit[k].mesh;
    EXPECT_EQ(depth[k].tint[3], 0.0f) << lit[k].mesh << " untinted in the depth pass";
  }
  for (const testgl::Call& call : testgl::recorder().calls)
    EXPECT_FALSE(call.name == "glUniform1f" && call.args[0] == scene.lit.uMover) << "movers are set in the lit pass";

  // The list now names a boat that no longer exists. The depth pass must leave it so, and the
  // following lit pass brings it down to boat 2 and the trader.
  game.vessels.erase(game.vessels.begin());  // sold before the next frame's shadow pass
  pass(true);
  ASSERT_EQ(scene.vesselSpots.size(), spots.size()) << "the depth pass leaves the list alone";
  for (size_t k = 0; k < spots.size(); ++k) EXPECT_EQ(scene.vesselSpots[k].id, spots[k].id);
  pass();
  ASSERT_EQ(scene.vesselSpots.size(), 2u) << "the lit pass lists what it drew";
  EXPECT_EQ(scene.vesselSpots[0].id, 2);
}

TEST_F(VesselPass, KeptSearchesFollowEveryChangeOfGroundPortsAndFleet) {
  for (int k = 0; k < 4; ++k) {
    // None of the boats has a fixed berth, so berths, ways and fishing grounds must all be
    // searched for. Even ones are 20 seconds into a voyage and odd ones are fishing, which brings
    // each kind of search into the picture.
    Vessel& boat = addBoat(game, static_cast<VesselType>(k), -1, -1);
    boat.state = k % 2 ? VesselState::Fishing : VesselState::Sailing;
    boat.voyage = Voyage::Explore;
    boat.departAt = kNow - 20;
    boat.arriveAt = kNow + 900;
  }
  // A new Scene has nothing kept from earlier frames, so what it draws is the reference. The
  // recorder is cleared after init, leaving only this drawing.
  auto fresh = [&] {
    Scene other;
    std::string error;
    EXPECT_TRUE(other.init(&error)) << error;
    testgl::recorder().calls.clear();
    other.drawWorld(game, other.lit, kNow, kAnim, 0, ghost, false);
    return seaDraws(other, other.lit);
  };
  // Draws with the long-lived scene first and then with a new one, and asks for equal meshes in
  // equal order with exactly equal matrices. Any search kept past a change that affects it shows
  // up as a difference. Call it after each change and before the next, so that a failure names the
  // change that caused it.
  auto same = [&](const std::string& what) {
    std::vector<Drawn> kept = pass();
    std::vector<Drawn> plain = fresh();
    ASSERT_EQ(kept.size(), plain.size()) << what;
    for (size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(kept[k].mesh, plain[k].mesh) << what;
      for (int i = 0; i < 16; ++i) EXPECT_EQ(kept[k].model.m[i], plain[k].model.m[i]) << what << " " << kept[k].mesh;
    }
  };
  same("first");
  // Nothing has changed since the last call, so this covers a frame that can use the kept results.
  same("again");
  setWater(game, 0, 22, 47, 23);
  same("the shore flooded");
  // The building is moved in place, so the number of buildings stays the same and a check of the
  // count alone would miss it. The ground, berth and stowed changes in this test are likewise
  // written straight into the game with no call to tell the scene.
  game.buildings[0].x = 14;
  same("the harbour moved");
  core::addBuilding(game, Kind::shipyard, 30, 21);
  same("a shipyard opened");
  game.vessels[1].berthX = 40.5f, game.vessels[1].berthZ = 40.5f;
  same("a boat given a fixed berth");
  game.vessels[2].stowed = 1;
  same("a boat stowed");
  game.vessels.erase(game.vessels.begin());
  same("a boat sold");
  core::forceTrader(kNow);
  game.buildings[0].buildEnd = kNow + 100;  // his harbour rebuilt: he moors by the shipyard
  same("the trader at a mooring");
  ASSERT_FALSE(scene.vesselSpots.empty());
  const Scene::VesselSpot moored = scene.vesselSpots.back();
  EXPECT_EQ(moored.id, -1);
  // Turns the mooring's world position into its cell by cutting off the fraction, so x 12.5 falls
  // in column 12.
  game.ground[static_cast<int>(moored.z) * core::kGridSize + static_cast<int>(moored.x)] =
      static_cast<uint8_t>(core::Ground::Sand);
  same("the ground changed under his mooring");
  EXPECT_EQ(scene.vesselSpots.back().id, -1);
  EXPECT_TRUE(scene.vesselSpots.back().x != moored.x || scene.vesselSpots.back().z != moored.z) << "moved off the new sandbank";
  // The boats keep the old isle as their home, so the change alters which of them belong in the
  // picture although no boat was touched.
  game.isleId = 4;
  same("another isle shown");
}

TEST_F(VesselPass, AWarmPassAllocatesNothing) {
  // Sixteen boats in every state, a crate, the docked ship and the trader.
  for (int k = 0; k < 16; ++k) {
    // The first eight get fixed berths at x 2.5, 7.5 and so on to 37.5; the other eight have none,
    // so both ways of placing a boat are run.
    Vessel& boat = addBoat(game, static_cast<VesselType>(k % 5), k < 8 ? 2.5f + 5 * k : -1, k < 8 ? 27.5f : -1);
    boat.state = static_cast<VesselState>(k % 3);
    boat.voyage = k % 2 ? Voyage::ReturnHome : Voyage::ReturnFromExplore;
    // Departure and arrival are each at most 35 seconds from now, inside the minute in which a
    // boat is in sight, so every boat that is sailing is drawn.
    boat.departAt = kNow - 20 - k;
    boat.arriveAt = kNow + 20 + k;
    boat.crew = k;
  }
  game.drifts.push_back({1, 3, 3, 0});
  game.shipState = 1;
  core::forceTrader(kNow);
  // A quiet GL table: the recorder itself allocates for every call.
  ztogl::glUniformMatrix4fv = [](GLint, GLsizei, GLboolean, const GLfloat*) {};
  // From here on no calls are recorded, so draws can no longer be inspected in this test; the last
  // check reads scene.vesselSpots instead.
  ztogl::glUniform4f = [](GLint, GLfloat, GLfloat, GLfloat, GLfloat) {};
  ztogl::glUniform1f = [](GLint, GLfloat) {};
  ztogl::glBindVertexArray = [](GLuint) {};
  ztogl::glDrawArrays = [](GLenum, GLint, GLsizei) {};
  ztogl::glDrawElements = [](GLenum, GLsizei, GLenum, const void*) {};
  auto frame = [&](float anim) {
    scene.drawWorld(game, scene.depth, kNow, anim, 0, ghost, true);
    scene.drawWorld(game, scene.lit, kNow, anim, 0, ghost, false);
  };
  // Two frames first, so that buffers reach their size and the searches are done and kept before
  // counting starts.
  frame(1);
  frame(2);
  // Only the frames run inside the counted lambda. The animation clock moves on by 0.1 each time,
  // so boats and water change while the game stays the same.
  long allocations = testalloc::during([&] {
    for (int k = 0; k < 10; ++k) frame(3 + 0.1f * k);
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(scene.vesselSpots.size(), 17u) << "every boat near home, moored or fixed, and the trader";
}

}  // namespace
