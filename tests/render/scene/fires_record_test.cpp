// Burning buildings and the fire brigade through the recording GL table:
// flames, cores, embers and smoke by footprint and wind; the engine parked,
// on its way straight or along a route, at the fire and home again; the
// beacons; the crew walking out, spraying and walking back, with hose and jet.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "tests/render/draw_log.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::M4;
using render::Scene;
using render::V3;
using testgl::Drawn;

constexpr float kPi = 3.14159265f;

// Matrices are stored by column, so m[c * 4] to m[c * 4 + 2] is where the model's axis c ends up.
// A rotation keeps lengths, so this gives the scale along that axis whatever way the mesh is
// turned.
float columnLength(const M4& m, int c) { return std::hypot(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]); }

// Every fire test starts from a cleared island, so the draws it looks for come from the buildings
// it puts there itself. Brigade builds on this fixture and adds a station.
class Fires : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this check the code
    // below would go on with a scene that was never set up.
    if (HasFatalFailure()) return;
    scene.depth.uTint = -1;  // as the real depth program
    clearIsland();
  }
  core::Building& put(core::Kind kind, int x, int z) { return *core::addBuilding(game, kind, x, z); }
  // Keeps the draw order, which the tests rely on: they index the tongues by k and expect the six
  // cores, which also use tongue2, behind them.
  std::vector<Drawn> flames(const std::vector<Drawn>& draws) {
    std::vector<Drawn> out;
    for (const Drawn& d : draws)
      if (d.mesh == "tongue0" || d.mesh == "tongue1" || d.mesh == "tongue2") out.push_back(d);
    return out;
  }
};

// Works backwards from the recorded matrices and tints to the numbers behind them. Positions
// random to the test are held within ranges, while sizes, colours and heights that follow from one
// another are checked against the formula.
TEST_F(Fires, FlamesGrowWithTheFootprint) {
  // The counts fit 10 + 4 per cell, held at 32: 14 for one cell, 26 for four, then 34 and 46 both
  // cut to 32. heat is the height from which embers and smoke are measured, 0.675 for the beehive
  // and 0.8 for the others.
  struct Case {
    core::Kind kind;
    int w, h, tongues;
    float heat;
  } cases[] = {
      {core::Kind::beehive, 1, 1, 14, 0.55f + 0.25f * 0.5f},
      {core::Kind::bakery, 2, 2, 26, 0.8f},
      {core::Kind::cowbarn, 3, 2, 32, 0.8f},
      {core::Kind::sheeppen, 3, 3, 32, 0.8f},
  };
  // The bounds on x below leave no room for lean, so the air must be still.
  scene.env.wind = 0;
  for (const Case& c : cases) {
    // One building at a time, otherwise the flames of the previous case would be counted too.
    game.buildings.clear();
    core::Building& b = put(c.kind, 14, 18);
    b.fireStart = 4000;
    // x and z name the low corner of the footprint, so the bakery at 14, 18 with 2 by 2 cells has
    // its centre at 15, 19.
    const float cx = 14 + c.w / 2.0f, cz = 18 + c.h / 2.0f;
    std::vector<Drawn> drawn = pass(4100, 7.3f);
    std::vector<Drawn> fire = flames(drawn);
    ASSERT_EQ(fire.size(), static_cast<size_t>(c.tongues + 6)) << "tongues and six bright cores";
    for (int k = 0; k < c.tongues; ++k) {
      const Drawn& t = fire[static_cast<size_t>(k)];
      EXPECT_EQ(t.mesh, "tongue" + std::to_string(k % 3));
      EXPECT_FLOAT_EQ(t.tint[0], 1);
      EXPECT_GE(t.tint[1], 0.12f - 1e-6f);
      EXPECT_LE(t.tint[1], 0.9f + 1e-6f);
      EXPECT_GE(t.tint[2], 0.03f - 1e-6f);
      EXPECT_LE(t.tint[2], 0.35f + 1e-6f);
      EXPECT_FLOAT_EQ(t.tint[3], 0.72f);
      // Upright: the turn is about y alone; the height over the width tells inner tongues from the rim.
      float tall = columnLength(t.model, 1) / columnLength(t.model, 0);
      // Each fifth tongue, starting with k = 0, belongs to the rim and is squatter. Its ratio lies
      // between about 0.72 and 0.97, an inner one's between about 1.48 and 2.0. The ranges don't
      // overlap, so a tongue of the wrong sort fails.
      float v = k % 5 == 0 ? 1.6f : 3.3f;
      EXPECT_GE(tall, v * 0.85f / 1.9f - 1e-4f) << "tongue " << k;
      EXPECT_LE(tall, v * 1.15f / 1.9f + 1e-4f) << "tongue " << k;
      // The absolute distance from the centre folds opposite sides together, so one bound serves
      // for left and right, front and back.
      float dx = std::fabs(t.at().x - cx), dz = std::fabs(t.at().z - cz);
      if (k % 5 == 0) {
        // A rim tongue stands on one of the four edges. Along x it may be off by 0.03, the same
        // allowance the inner tongues get, while z has to match exactly.
        bool onSide = std::fabs(dx - 0.5f * c.w) <= 0.03f + 1e-4f, onEnd = std::fabs(dz - 0.5f * c.h) < 1e-4f;
        EXPECT_TRUE(onSide || onEnd) << "rim tongue " << k << " at " << dx << ", " << dz;
        EXPECT_GE(t.at().y, 0.25f - 1e-6f);
        EXPECT_LE(t.at().y, 0.4f + 1e-6f);
      } else {
        // Inner tongues keep to the middle of the footprint: for the bakery at most 0.7 from the
        // centre, plus 0.03 in x.
        EXPECT_LE(dx, 0.35f * c.w + 0.03f + 1e-4f);
        EXPECT_LE(dz, 0.35f * c.h + 1e-4f);
        EXPECT_FLOAT_EQ(t.at().y, 0.3f);
      }
    }
    // The cores follow the tongues in the list, so the index starts at the tongue count. They are
    // slimmer than the rim tongues, 2.6 / 1.6 = 1.625 times as tall as wide.
    for (size_t i = static_cast<size_t>(c.tongues); i < fire.size(); ++i) {
      EXPECT_EQ(fire[i].mesh, "tongue2");
      EXPECT_FLOAT_EQ(fire[i].tint[1], 0.95f);
      EXPECT_FLOAT_EQ(fire[i].tint[3], 0.85f);
      EXPECT_FLOAT_EQ(fire[i].at().y, 0.4f);
      EXPECT_NEAR(columnLength(fire[i].model, 1) / columnLength(fire[i].model, 0), 2.6f / 1.6f, 1e-4f);
    }
    // Embers fly up from the heat and shrink; smoke rises from above them and spreads.
    std::vector<Drawn> embers = testgl::only(drawn, "ember");
    ASSERT_EQ(embers.size(), 14u);
    for (const Drawn& e : embers) {
      // The age of an ember isn't recorded, so it is recovered from the height: 0 at heat + 0.3
      // and 1 after a climb of 2.4. For the bakery that is 1.1 up to 3.5. Size and colour must
      // then agree with this same t.
      float t = (e.at().y - c.heat - 0.3f) / 2.4f;
      ASSERT_GE(t, -1e-5f);
      ASSERT_LE(t, 1 + 1e-5f);
      EXPECT_NEAR(columnLength(e.model, 0), 1.4f * (1 - t), 1e-4f);
      EXPECT_NEAR(e.tint[1], 0.75f - 0.4f * t, 1e-4f);
      EXPECT_FLOAT_EQ(e.tint[3], 1);
    }
    // The smoke is no solid mesh: dark, soft, see-through puffs for the
    // particles, thinning as they rise.
    EXPECT_TRUE(testgl::only(drawn, "steam").empty());
    // Copied, because the scene's own list belongs to the latest pass and more passes follow.
    std::vector<render::Puff> smoke = scene.particles.puffs;
    ASSERT_EQ(smoke.size(), 9u);
    for (size_t i = 0; i < smoke.size(); ++i) {
      // Smoke climbs the same 2.4 as the embers but starts 0.6 higher, for the bakery at 1.7.
      float t = (smoke[i].pos.y - c.heat - 0.9f) / 2.4f;
      ASSERT_GE(t, -1e-5f);
      ASSERT_LE(t, 1 + 1e-5f);
      EXPECT_NEAR(smoke[i].size, 0.25f * (1 + 2.6f * t), 1e-4f);
      // Opacity grows over the first tenth of the climb and then falls off with t squared: about
      // 0.89 at t = 0.1, 0.675 half way, 0 at the top. It therefore stays below 0.9, as the next
      // check asks.
      EXPECT_NEAR(smoke[i].a, 0.9f * std::min(t / 0.1f, 1.0f) * (1 - t * t), 1e-4f);
      EXPECT_LT(smoke[i].a, 0.9f);
      EXPECT_FLOAT_EQ(smoke[i].r, 0.22f);
      // The offset in z depends on the puff's index alone, not on time, so puff 0 is 0.15 off the
      // centre.
      EXPECT_NEAR(smoke[i].pos.z, cz + 0.15f * std::cos(2.0f * static_cast<float>(i)), 1e-4f);
      EXPECT_LE(std::fabs(smoke[i].pos.x - cx), 0.2f + 1e-4f) << "no wind, straight up";
    }
    pass(4100, 7.3f, true);
    EXPECT_EQ(scene.particles.puffs.size(), 9u) << "the depth pass adds none";
  }
}

// Covers the switch that lights a fire, the tint left behind for later draws, and the wind. For
// the wind the same moment is drawn calm and stormy, so any difference in position is the lean.
TEST_F(Fires, FlamesBurnExactlyWhileTheFireStartIsSetAndLeanWithTheWind) {
  core::Building& b = put(core::Kind::bakery, 14, 18);
  EXPECT_TRUE(flames(pass(4100, 2)).empty());
  b.fireStart = 9000;  // in the future: still drawn, whatever the stage
  EXPECT_EQ(flames(pass(4100, 2)).size(), 26u + 6u);
  b.fireStart = 4000;
  EXPECT_EQ(testgl::only(pass(4100, 2), "ember").size(), 14u);
  // The tint is off again after the fire.
  const testgl::Call* last = nullptr;
  // args[0] is the uniform's location and args[1] to args[4] its four values, so args[4] is the
  // tint's weight. A last weight other than zero would colour whatever is drawn next with the lit
  // program.
  for (const testgl::Call& call : testgl::recorder().calls)
    if (call.name == "glUniform4f" && call.args[0] == scene.lit.uTint) last = &call;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->args[4], 0);

  scene.env.wind = 0;
  // Both passes use the same time and animation clock. That keeps each puff, ember and tongue at
  // the same index and phase, which makes the pairwise subtraction below meaningful.
  std::vector<Drawn> calm = pass(4100, 5.5f);
  std::vector<render::Puff> calmSmoke = scene.particles.puffs;
  scene.env.wind = 2.4f;
  std::vector<Drawn> storm = pass(4100, 5.5f);
  std::vector<render::Puff> stormSmoke = scene.particles.puffs;
  // Wind 2.4 gives a lean of 0.144. A puff at the top has drifted 0.864, an ember 0.576, and a
  // tongue at most 0.288.
  const float lean = 2.4f * 0.06f;
  ASSERT_EQ(calmSmoke.size(), 9u);
  ASSERT_EQ(stormSmoke.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    // The height at which t is read must not change with the wind, or calm and storm could not
    // share it; the check on y below makes sure. 0.8 is the bakery's heat.
    float t = (calmSmoke[i].pos.y - 0.8f - 0.9f) / 2.4f;
    EXPECT_NEAR(stormSmoke[i].pos.x - calmSmoke[i].pos.x, 6 * lean * t, 1e-4f) << "smoke leans 6 lean at the top";
    EXPECT_FLOAT_EQ(stormSmoke[i].pos.y, calmSmoke[i].pos.y);
  }
  std::vector<Drawn> calmEmbers = testgl::only(calm, "ember"), stormEmbers = testgl::only(storm, "ember");
  for (size_t j = 0; j < 14; ++j) {
    float t = (calmEmbers[j].at().y - 0.8f - 0.3f) / 2.4f;
    EXPECT_NEAR(stormEmbers[j].at().x - calmEmbers[j].at().x, 4 * lean * t, 1e-4f);
  }
  std::vector<Drawn> calmFlames = flames(calm), stormFlames = flames(storm);
  // Stops at 26 because the six cores behind the tongues are not part of this check.
  for (size_t k = 0; k < 26; ++k) {
    float shift = stormFlames[k].at().x - calmFlames[k].at().x;
    EXPECT_GE(shift, -1e-4f);
    EXPECT_LE(shift, 2 * lean + 1e-4f) << "tongues lean up to 2 lean";
  }
}

// A shadow must match what casts it, so both passes have to give the same meshes with the same
// matrices in the same order.
TEST_F(Fires, BothPassesDrawTheSameFireAndBrigade) {
  core::Building& b = put(core::Kind::bakery, 14, 18);
  b.fireStart = 4000;
  core::Building& station = put(core::Kind::firestation, 24, 18);
  core::Game::FireRun run;
  run.station = station.id;
  run.target = b.id;
  // The passes are taken at 4050, between arrival and the end of the fight, when engine, crew,
  // hoses, nozzles and jets are all drawn at once.
  run.departAt = 4000, run.arriveAt = 4010, run.fightEnd = 4100, run.backAt = 4120;
  // The centre of the burning bakery's footprint.
  run.x = 15, run.z = 19;
  game.fireRuns.push_back(run);
  // The depth pass has to come second: the count below reads the recorder, which by then holds
  // that pass and not the tints of the lit one.
  std::vector<Drawn> lit = pass(4050, 3.3f), depth = pass(4050, 3.3f, true);
  EXPECT_EQ(testgl::recorder().count("glUniform4f"), 0) << "the depth program has no tint";
  // Filters by mesh name, by prefix for tongues and figures, so buildings and ground play no part
  // in the comparison.
  auto ours = [](const std::vector<Drawn>& draws) {
    std::vector<Drawn> out;
    for (const Drawn& d : draws)
      if (d.mesh.rfind("tongue", 0) == 0 || d.mesh.rfind("villager:18:", 0) == 0 ||
          std::set<std::string>{"ember", "steam", "firetruck", "beacon", "hoseseg", "nozzle", "drop"}.count(d.mesh))
        out.push_back(d);
    return out;
  };
  std::vector<Drawn> a = ours(lit), d = ours(depth);
  ASSERT_EQ(a.size(), d.size());
  // Guards against two empty or nearly empty lists passing as equal. Flames, embers, crew, hoses
  // and drops add up to well over 100.
  ASSERT_GT(a.size(), 100u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].mesh, d[i].mesh);
    EXPECT_TRUE(testgl::sameMatrix(a[i].model, d[i].model)) << a[i].mesh;
  }
}

// ---- The brigade ----

class Brigade : public Fires {
 protected:
  void SetUp() override {
    Fires::SetUp();
    if (HasFatalFailure()) return;
    core::Building& s = put(core::Kind::firestation, 10, 20);
    station = s.id;
    // Two points at the station's door: the engine stands at the first and faces the second, which
    // gives the parked heading.
    core::doorSpot(s, 0.38f, 0.45f, &ax, &az);
    core::doorSpot(s, 0.38f, 1.2f, &bx, &bz);
    // Headings here are atan2(x, z): 0 looks along +z and a quarter turn along +x. Swapping the
    // arguments would mirror the headings.
    parked = std::atan2(bx - ax, bz - az);
  }
  // Each run has the same timetable: 10 s out, 90 s at the fire, 20 s home. The target building
  // stays unset, so the engine's goal is x, z alone.
  core::Game::FireRun& addRun(float x, float z) {
    core::Game::FireRun run;
    run.station = station;
    run.departAt = 1000, run.arriveAt = 1010, run.fightEnd = 1100, run.backAt = 1120;
    run.x = x, run.z = z;
    game.fireRuns.push_back(run);
    return game.fireRuns.back();
  }
  // Reads from right to left: scale, then turn, then move. Parts multiplied on after it, such as
  // the beacons, are scaled as well, so an offset of 0.055 becomes 0.0935 in the world.
  static M4 engineAt(float x, float z, float heading) {
    return render::translate(x, 0, z) * render::rotateY(heading) * render::scale(1.7f);
  }
  // A failing ASSERT ends this helper but not the test that called it, so when tells which of
  // several calls went wrong.
  void expectEngine(const std::vector<Drawn>& draws, float x, float z, float heading, const char* when) {
    std::vector<Drawn> trucks = testgl::only(draws, "firetruck");
    ASSERT_EQ(trucks.size(), 1u) << when;
    EXPECT_TRUE(testgl::sameMatrix(trucks[0].model, engineAt(x, z, heading), 1e-4f))
        << when << ": at " << trucks[0].at().x << ", " << trucks[0].at().z << " not " << x << ", " << z;
  }
  // Counts body parts, not people. A fire fighter is drawn in five, so a full crew of three gives
  // 15.
  int figures(const std::vector<Drawn>& draws) {
    return static_cast<int>(testgl::startingWith(draws, "villager:18:").size());
  }
  // The station's id, the parking place, the point the engine faces there, and the heading that
  // follows from them. SetUp fills them in for each test.
  int station = 0;
  float ax = 0, az = 0, bx = 0, bz = 0, parked = 0;
};

TEST_F(Brigade, AStationShowsItsEngineOnceBuiltWithDimBeacons) {
  // SetUp put the station on a cleared island, so it is the last building in the list.
  core::Building& s = game.buildings.back();
  // A buildEnd after the drawn time of 4000 means still under construction; 0 below means
  // finished.
  s.buildEnd = 5000;
  s.buildStart = 1;
  EXPECT_TRUE(testgl::only(pass(4000, 1), "firetruck").empty()) << "a station under construction has no engine";
  s.buildEnd = 0;
  std::vector<Drawn> drawn = pass(4000, 1);
  expectEngine(drawn, ax, az, parked, "no run");
  std::vector<Drawn> beacons = testgl::only(drawn, "beacon");
  ASSERT_EQ(beacons.size(), 2u);
  M4 engine = engineAt(ax, az, parked);
  for (int j = 0; j < 2; ++j) {
    EXPECT_TRUE(testgl::sameMatrix(beacons[static_cast<size_t>(j)].model,
                                   engine * render::translate(j == 0 ? -0.055f : 0.055f, 0.315f, 0.21f), 1e-4f));
    EXPECT_FLOAT_EQ(beacons[static_cast<size_t>(j)].tint[2], 0.55f);
    EXPECT_FLOAT_EQ(beacons[static_cast<size_t>(j)].tint[3], 0.75f) << "dim at weight 0.75 without a run";
  }
  EXPECT_TRUE(testgl::only(drawn, "steam").empty()) << "no glow";
  EXPECT_EQ(figures(drawn), 0);
}

// A target point of 0, 0 counts as none. The engine then stays parked and no crew appears, yet the
// beacons still follow the timetable.
TEST_F(Brigade, BeaconsAlternateFromDepartureToReturnEvenWithoutATarget) {
  addRun(0, 0);
  // The siren runs from departAt up to but not including backAt: on at 1000 and 1119, off at 999
  // and 1120. The animation clock picks the side, the first beacon at 0.1 and the second at 0.2.
  struct Case {
    double now;
    float anim;
    int lit;  // -1 none
  } cases[] = {{999, 0.1f, -1}, {1000, 0.1f, 0}, {1050, 0.2f, 1}, {1119, 0.1f, 0}, {1120, 0.1f, -1}};
  for (const Case& c : cases) {
    std::vector<Drawn> drawn = pass(c.now, c.anim);
    expectEngine(drawn, ax, az, parked, "a run without a target point");
    std::vector<Drawn> beacons = testgl::only(drawn, "beacon");
    ASSERT_EQ(beacons.size(), 2u);
    bool siren = c.lit >= 0;
    for (int j = 0; j < 2; ++j) {
      const Drawn& beacon = beacons[static_cast<size_t>(j)];
      if (j == c.lit) {
        EXPECT_FLOAT_EQ(beacon.tint[0], 0.45f) << "beacon " << j << " lit at " << c.now;
        EXPECT_FLOAT_EQ(beacon.tint[3], 1);
      } else {
        EXPECT_FLOAT_EQ(beacon.tint[0], 0.12f) << "beacon " << j << " dim at " << c.now;
        EXPECT_FLOAT_EQ(beacon.tint[3], siren ? 0.9f : 0.75f);
      }
    }
    // The glow borrows the steam mesh, one flattened piece above the beacon that is lit.
    std::vector<Drawn> glow = testgl::only(drawn, "steam");
    ASSERT_EQ(glow.size(), siren ? 1u : 0u) << c.now;
    if (siren) {
      EXPECT_FLOAT_EQ(glow[0].tint[3], 0.85f);
      M4 engine = engineAt(ax, az, parked);
      EXPECT_TRUE(testgl::sameMatrix(glow[0].model,
                                     engine * render::translate(c.lit == 0 ? -0.055f : 0.055f, 0.34f, 0.21f) *
                                         render::scale(0.9f, 0.6f, 0.9f),
                                     1e-4f));
    }
    EXPECT_EQ(figures(drawn), 0) << "no crew without a fire to fight";
  }
}

TEST_F(Brigade, AStraightRunOutToTheFireAndHome) {
  const float tx = 20, tz = 26;
  addRun(tx, tz);
  // From the fire back towards the parking place. Going 1.9 along it gives the spot where the
  // engine stops short of the flames.
  float dx = ax - tx, dz = az - tz, len = std::hypot(dx, dz);
  const float px = tx + dx / len * 1.9f, pz = tz + dz / len * 1.9f;
  const float out = std::atan2(px - ax, pz - az);
  // The heading towards the fire plus a quarter turn, so the engine shows the fire its side.
  const float broadside = std::atan2(tx - px, tz - pz) + kPi / 2;
  expectEngine(pass(999, 1), ax, az, parked, "before the departure");
  expectEngine(pass(1005, 1), ax + 0.5f * (px - ax), az + 0.5f * (pz - az), out, "half way out");
  expectEngine(pass(1050, 1), px, pz, broadside, "at the fire");
  // 1110 is half of the 20 s home. The engine is back at the midpoint, turned round by half a
  // turn.
  expectEngine(pass(1110, 1), ax + 0.5f * (px - ax), az + 0.5f * (pz - az), out + kPi, "half way home");
  expectEngine(pass(1130, 1), ax, az, parked, "home again");
  // A drive that takes no time arrives at once.
  game.fireRuns.back().arriveAt = 1000;
  // With arrival equal to departure there is no driving time to divide by, and the engine must
  // stand at the fire straight away.
  expectEngine(pass(1000, 1), px, pz, broadside, "arrival at the departure");
}

TEST_F(Brigade, TheEngineFollowsItsRoute) {
  core::Game::FireRun& run = addRun(22, 27);
  // The third number is the distance covered so far, 15 in all. Progress is measured along it, so
  // speed is even over the legs.
  run.route = {{10, 20, 0}, {15, 20, 5}, {15, 25, 10}, {20, 25, 15}};
  const float broadside = std::atan2(22.0f - 20, 27.0f - 25) + kPi / 2;
  // Half of 15 is 7.5, which lies midway between 5 and 10 on the second leg, hence 15, 22.5.
  expectEngine(pass(1005, 1), 15, 22.5f, 0, "half way: the middle of the second leg, heading +z");
  // 14 of 15 covered is 4 beyond the point at distance 10, so x = 15 + 4 = 19.
  expectEngine(pass(1000 + 10 * 14.0 / 15, 1), 19, 25, kPi / 2, "on the last leg, heading +x");
  expectEngine(pass(1050, 1), 20, 25, broadside, "at the last point");
  // Five sixths of the way home leaves 15 / 6 = 2.5 from the start, on the first leg at x = 12.5.
  expectEngine(pass(1100 + 20 * (1 - 1.0 / 6), 1), 12.5f, 20, kPi / 2 + kPi, "on the way home, facing back");
}

TEST_F(Brigade, TheCrewWalksOutSpraysAndWalksBack) {
  const float tx = 20, tz = 26;
  addRun(tx, tz);
  float dx = ax - tx, dz = az - tz, len = std::hypot(dx, dz);
  const float px = tx + dx / len * 1.9f, pz = tz + dz / len * 1.9f;
  // The direction from the fire to the engine. The crew fans out around it, so they stand on the
  // engine's side.
  const float fan = std::atan2(px - tx, pz - tz);
  // Stands lie 1.95 from the fire and 0.7 rad apart, with fire fighter 1 in the middle, directly
  // in line with the engine.
  auto spotOf = [&](int i) {
    float a = fan + static_cast<float>(i - 1) * 0.7f;
    return V3{tx + 1.95f * std::sin(a), 0, tz + 1.95f * std::cos(a)};
  };
  EXPECT_EQ(figures(pass(1009.9, 1)), 0) << "nobody out before the arrival";
  EXPECT_EQ(figures(pass(1100, 1)), 0) << "everybody in once the fight is over";

  // Spraying: three fire fighters on their stands facing the fire, each with
  // hose, nozzle and a jet of 16 drops.
  std::vector<Drawn> work = pass(1050, 2.2f);
  ASSERT_EQ(figures(work), 15);
  std::vector<Drawn> hose = testgl::only(work, "hoseseg");
  ASSERT_EQ(hose.size(), 24u);
  EXPECT_EQ(testgl::only(work, "nozzle").size(), 3u);
  std::vector<Drawn> jet = testgl::only(work, "drop");
  ASSERT_EQ(jet.size(), 48u);
  for (int i = 0; i < 3; ++i) {
    // The seed is part of the mesh name, and it differs between the three, so each figure's parts
    // can be picked out. The last number in the name is the part: 0 the torso, 3 an arm.
    uint32_t seed = static_cast<uint32_t>(i) * 977u + static_cast<uint32_t>(station) * 131u;
    std::vector<Drawn> torso = testgl::only(work, "villager:18:" + std::to_string(seed) + ":0");
    ASSERT_EQ(torso.size(), 1u) << "fire fighter " << i;
    V3 spot = spotOf(i);
    float heading = std::atan2(tx - spot.x, tz - spot.z);
    EXPECT_TRUE(testgl::sameMatrix(torso[0].model, render::translate(spot.x, 0, spot.z) * render::rotateY(heading),
                                   1e-4f))
        << "fire fighter " << i << " stands facing the fire";
    std::vector<Drawn> arm = testgl::only(work, "villager:18:" + std::to_string(seed) + ":3");
    ASSERT_EQ(arm.size(), 1u);
    // Taking the arm relative to the torso removes the figure's place and heading. For a turn
    // about x, elements 5 and 6 are its cosine and sine, so atan2 gives back the swing.
    EXPECT_NEAR(std::atan2(testgl::relative(torso[0].model, arm[0].model).m[6],
                           testgl::relative(torso[0].model, arm[0].model).m[5]),
                -1.3f, 1e-4f)
        << "arms held forward at the hose";
    // The hose runs from the engine to the fire fighter in eight pieces.
    float hx = spot.x - px, hz = spot.z - pz, reach = std::hypot(hx, hz);
    for (int k = 0; k < 8; ++k) {
      const Drawn& piece = hose[static_cast<size_t>(8 * i + k)];
      // Each piece is placed by its middle, so u runs from 0.0625 to 0.9375 rather than from 0 to
      // 1.
      float u = (static_cast<float>(k) + 0.5f) / 8;
      EXPECT_NEAR(piece.at().x, px + u * hx, 1e-4f);
      EXPECT_NEAR(piece.at().y, 0.02f, 1e-6f);
      EXPECT_NEAR(piece.at().z, pz + u * hz, 1e-4f);
      // A piece is stretched to an eighth of the distance, so the eight together span it however
      // far the fire fighter is.
      EXPECT_NEAR(columnLength(piece.model, 2), reach / 8 / 0.1f, 1e-3f);
    }
    // The jet arcs from in front of the fire fighter to the fire.
    float s0x = spot.x + 0.16f * std::sin(heading), s0z = spot.z + 0.16f * std::cos(heading);
    for (int j = 0; j < 16; ++j) {
      const Drawn& drop = jet[static_cast<size_t>(16 * i + j)];
      EXPECT_FLOAT_EQ(drop.tint[3], 0.95f);
      // How far along the jet a drop is, taken from its distance over the ground. Height and size
      // are then tested against it.
      float u = std::hypot(drop.at().x - s0x, drop.at().z - s0z) / std::hypot(tx - s0x, tz - s0z);
      // Rises from 0.3 at the nozzle to 0.7 at the fire, with an arc on top that is zero at both
      // ends. Half way that is 0.5 + 0.495 = 0.995.
      EXPECT_NEAR(drop.at().y, 0.3f + 0.4f * u + 2.2f * 0.9f * u * (1 - u), 2e-4f);
      EXPECT_NEAR(columnLength(drop.model, 0), 0.85f + 0.35f * u, 2e-4f);
    }
  }

  // Walking out, 1 s after the arrival (e = 0.4): all three on the way, no jets yet.
  std::vector<Drawn> walking = pass(1011, 2.2f);
  EXPECT_EQ(figures(walking), 15);
  EXPECT_EQ(testgl::only(walking, "hoseseg").size(), 24u) << "the hose follows each walking figure";
  EXPECT_TRUE(testgl::only(walking, "nozzle").empty());
  EXPECT_TRUE(testgl::only(walking, "drop").empty());
  for (int i = 0; i < 3; ++i) {
    uint32_t seed = static_cast<uint32_t>(i) * 977u + static_cast<uint32_t>(station) * 131u;
    Drawn torso = testgl::only(walking, "villager:18:" + std::to_string(seed) + ":0")[0];
    // They leave one behind the other: at e = 0.4 the three have covered 0.52, 0.42 and 0.32 of
    // the way.
    float f = 1.3f * 0.4f - 0.1f * static_cast<float>(i);
    V3 spot = spotOf(i);
    EXPECT_NEAR(torso.at().x, px + f * (spot.x - px), 1e-3f);
    EXPECT_NEAR(torso.at().z, pz + f * (spot.z - pz), 1e-3f);
    EXPECT_LE(torso.at().y, 0.03f + 1e-5f);
  }

  // Walking back, half a second before the end (e = 0.8): the last one out is
  // already in; the others are on their way back.
  std::vector<Drawn> back = pass(1099.5, 2.2f);
  // Two figures of five parts, and below eight hose pieces for each. The hose goes away together
  // with its fire fighter.
  EXPECT_EQ(figures(back), 10);
  EXPECT_EQ(testgl::only(back, "hoseseg").size(), 16u);
  uint32_t last = 2u * 977u + static_cast<uint32_t>(station) * 131u;
  EXPECT_TRUE(testgl::only(back, "villager:18:" + std::to_string(last) + ":0").empty());
}

}  // namespace
