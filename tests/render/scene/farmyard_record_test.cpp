// Fields, orchards, pen animals, bees, fountain water and chimney smoke
// through the recording GL table: which meshes each building draws, with
// which matrix and tint, in which pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/island/builders.h"
#include "core/island/newgame.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "render/models/animals.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"
#include "tests/render/draw_log.h"
#include "tests/render/recorded_scene.h"

namespace {

using render::M4;
using render::Scene;
using render::V3;
using testgl::Drawn;

using testgl::relative;

// Matrices are stored by columns, so a turn about x has its cosine in m[5] and its sine in m[6].
// The translation sits in m[12] to m[14] and does not disturb the result, so a turn about a hip or
// neck can be read too.
float angleX(const M4& m) { return std::atan2(m.m[6], m.m[5]); }  // the turn of a pure Rx
float angleZ(const M4& m) { return std::atan2(m.m[1], m.m[0]); }  // the turn of a pure Rz

// Starts each test on a cleared island, so that the draws picked out by mesh name come from the
// buildings the test puts there.
class Farmyard : public testgl::RecordedScene {
 protected:
  void SetUp() override {
    testgl::RecordedScene::SetUp();
    if (HasFatalFailure()) return;
    // GL gives location -1 for a uniform a program does not have and ignores writes to it.
    scene.depth.uTint = -1;  // as the real depth program
    clearIsland();
  }
  // The reference points into the game's building list, so use it only until the next building is
  // added or the list is cleared.
  core::Building& put(core::Kind kind, int x = 10, int z = 20) { return *core::addBuilding(game, kind, x, z); }
  // The matrix the scene should use for the building, computed apart from the draw. The building's
  // y is its second ground coordinate, and the mask keeps the rotation to quarter turns 0 to 3.
  M4 placed(const core::Building& b) const {
    return render::placeMatrix(*core::kind(b.kind), b.x, b.y, b.rot & 3);
  }
};

TEST_F(Farmyard, AFieldShowsItsCropStageByGrowth) {
  core::Building& field = put(core::Kind::field);
  field.planted = 1;
  field.crop = core::Item::corn;
  field.plantedAt = 10000;
  field.ripeAt = 11000;
  // A turned field, so that a crop drawn without the building's rotation fails the matrix check.
  field.rot = 1;
  const std::string crop = "crop:" + std::to_string(static_cast<int>(core::Item::corn)) + ":";
  struct Case {
    double share;
    // Growth is the time since planting over the time from planting to ripe. The pairs around 0.35
    // and 1 show that a stage begins exactly at its border: 10350 is growth 0.35 and already stage
    // 1. Growth 4, long past ripe, stays at stage 2.
    int stage;
  } cases[] = {{0, 0}, {0.3499, 0}, {0.35, 1}, {0.999, 1}, {1, 2}, {4, 2}};
  for (const Case& c : cases) {
    std::vector<Drawn> crops = testgl::startingWith(pass(10000 + c.share * 1000, 1), "crop:");
    ASSERT_EQ(crops.size(), 1u) << "growth " << c.share;
    EXPECT_EQ(crops[0].mesh, crop + std::to_string(c.stage)) << "growth " << c.share;
    EXPECT_TRUE(testgl::sameMatrix(crops[0].model, placed(field))) << "drawn at the placement";
  }
  // A ripe time at the plant time divides by one second.
  field.ripeAt = field.plantedAt;
  // Planting and ripe time are equal, so 0.35 s after planting is growth 0.35 / 1, again the start
  // of stage 1.
  EXPECT_EQ(testgl::startingWith(pass(10000.35, 1), "crop:")[0].mesh, crop + "1");
  EXPECT_EQ(testgl::startingWith(pass(10001, 1), "crop:")[0].mesh, crop + "2");
  field.planted = 0;
  EXPECT_TRUE(testgl::startingWith(pass(10001, 1), "crop:").empty()) << "an unplanted field is a bare plot";
  EXPECT_EQ(testgl::startingWith(pass(10001, 1), "kind:").size(), 1u);
}

TEST_F(Farmyard, AnOrchardGrowsItsTreesThenBearsFruit) {
  core::Building& orchard = put(core::Kind::orchard);
  orchard.planted = 1;
  orchard.crop = core::Item::apple;
  orchard.plantedAt = 10000;
  orchard.ripeAt = 11000;
  const std::string trees = "orch:" + std::to_string(static_cast<int>(core::Item::apple)) + ":";
  struct Case {
    int xp;
    double share;
    // Without experience the trees pass through stages 0, 1 and 2 with borders at 0.3 and 0.75.
    // With experience they stand at stage 2 from the start. In both cases stage 3 needs growth 1,
    // and later times stay there.
    int stage;
  } cases[] = {{0, 0, 0}, {0, 0.2999, 0}, {0, 0.3, 1}, {0, 0.7499, 1}, {0, 0.75, 2}, {0, 1, 3},
               {5, 0, 2},  {5, 0.5, 2},    {5, 1, 3},   {5, 3, 3}};
  for (const Case& c : cases) {
    orchard.xp = c.xp;
    std::vector<Drawn> drawn = testgl::startingWith(pass(10000 + c.share * 1000, 1), "orch:");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mesh, trees + std::to_string(c.stage)) << "experience " << c.xp << ", growth " << c.share;
    EXPECT_TRUE(testgl::sameMatrix(drawn[0].model, placed(orchard)));
  }
  orchard.planted = 0;
  EXPECT_TRUE(testgl::startingWith(pass(12000, 1), "orch:").empty());
}

// What one kind of pen must show. `animal` is the number in the mesh names and in the
// render::Animal enum; x0, z0 to x1, z1 is the pen's ground in the building's own coordinates;
// walkShare is the part of the time an animal spends walking.
struct PenCase {
  core::Kind kind;
  int animal, count, legs;
  float x0, z0, x1, z1, walkShare;
};
const PenCase kPenCases[] = {
    {core::Kind::chickencoop, 0, 4, 2, 0.3f, 1, 1.7f, 1.75f, 0.55f},
    {core::Kind::cowbarn, 1, 2, 4, 1.45f, 0.45f, 2.6f, 1.6f, 0.45f},
    {core::Kind::sheeppen, 2, 4, 4, 0.4f, 1.2f, 2.6f, 2.6f, 0.45f},
};

TEST_F(Farmyard, PenAnimalsDrawTheirRiggedPartsAsMoversInBothPasses) {
  for (const PenCase& pen : kPenCases) {
    game.buildings.clear();
    put(pen.kind);
    const std::string prefix = "animal:" + std::to_string(pen.animal) + ":";
    // Both passes get the same clock and animation time, so their matrices can be compared one by
    // one. A difference would part an animal from its shadow.
    std::vector<Drawn> lit = testgl::startingWith(pass(5000, 3.7f), prefix);
    std::vector<Drawn> depth = testgl::startingWith(pass(5000, 3.7f, true), prefix);
    // Counts draws by part number: 0 is the body, 1 to 4 the legs, 5 the head, 6 and 7 the ears, 8
    // the part that shifts with a glance and 9 the eyelids. The eyelids get no check here since
    // they are drawn only during a blink.
    int parts[10] = {};
    for (const Drawn& d : lit) {
      ++parts[std::stoi(d.mesh.substr(prefix.size()))];
      EXPECT_EQ(d.mover, 1) << d.mesh << ": animals are movers in the lit pass";
    }
    EXPECT_EQ(parts[0], pen.count);
    // A chicken uses only legs 1 and 2, so parts 3 and 4 must stay at zero for it.
    for (int leg = 1; leg <= 4; ++leg) EXPECT_EQ(parts[leg], leg <= pen.legs ? pen.count : 0) << "leg " << leg;
    EXPECT_EQ(parts[5], pen.count);
    EXPECT_EQ(parts[6], pen.animal == 0 ? 0 : pen.count) << "a chicken has no ears";
    EXPECT_EQ(parts[7], parts[6]);
    EXPECT_EQ(parts[8], pen.count);
    ASSERT_EQ(depth.size(), lit.size()) << "the animals cast shadows";
    for (size_t i = 0; i < lit.size(); ++i) {
      EXPECT_EQ(depth[i].mesh, lit[i].mesh);
      EXPECT_TRUE(testgl::sameMatrix(depth[i].model, lit[i].model));
      EXPECT_EQ(depth[i].mover, 0) << "the mover flag is only written in the lit pass";
    }
    // The flag is set back once the pen is done (later sections of the pass
    // set it again for the figures they draw).
    testgl::recorder().calls.clear();
    scene.drawWorld(game, scene.lit, 5000, 3.7f, 0, ghost, false);
    // The values written to the mover uniform, in order. The raw calls are needed because the
    // write that sets the flag back need not be followed by a draw that would show it.
    std::vector<double> writes;
    for (const testgl::Call& call : testgl::recorder().calls)
      if (call.name == "glUniform1f" && call.args[0] == scene.lit.uMover) writes.push_back(call.args[1]);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], 1) << "the pen sets it first";
    EXPECT_EQ(writes[1], 0);
  }
}

// Over a long stretch of animation time each animal walks for its share of
// the cycle and stands for the rest, never leaving the pen; standing legs are
// straight, a walking chicken nods its head a little, a standing one pecks,
// cows and sheep graze with the head low or look aside, and their ears rest
// at their angle give or take a flick.
TEST_F(Farmyard, PenAnimalsWalkTheirShareOfTheCycleInsideThePen) {
  for (const PenCase& pen : kPenCases) {
    game.buildings.clear();
    core::Building& b = put(pen.kind, 12, 18);
    const M4 m = placed(b);
    const render::AnimalRig& rig = render::animalRig(static_cast<render::Animal>(pen.animal));
    const std::string prefix = "animal:" + std::to_string(pen.animal) + ":";
    // Animals keep 8 % of the pen's size away from each edge. For the chickens, x runs from 0.3 to
    // 1.7, the margin is 0.08 * 1.4 = 0.112, and so x stays within 0.412 and 1.588.
    const float mx = 0.08f * (pen.x1 - pen.x0), mz = 0.08f * (pen.z1 - pen.z0);
    std::vector<V3> before(static_cast<size_t>(pen.count));
    std::vector<int> walked(static_cast<size_t>(pen.count)), frames(static_cast<size_t>(pen.count));
    std::vector<bool> moving(static_cast<size_t>(pen.count));
    int grazing = 0, blinks = 0, straight = 0;
    // 3000 frames at steps of 0.1 cover 300 s of animation, enough cycles for the walking share to
    // settle and for rare things such as blinks to turn up.
    for (int f = 0; f < 3000; ++f) {
      float anim = 0.1f * static_cast<float>(f);
      std::vector<Drawn> drawn = testgl::startingWith(pass(5000, anim), prefix);
      // The loop leans on the draw order: a body opens each animal, and its head comes before the
      // ears, eyes and eyelids that are measured against it.
      int animal = -1;
      M4 body, head;
      for (const Drawn& d : drawn) {
        int part = std::stoi(d.mesh.substr(prefix.size()));
        if (part == 0) {
          ++animal;
          body = d.model;
          // Relative to the identity gives the inverse of the placement, which takes the body's
          // world position back into the pen's coordinates.
          V3 local = render::transformPoint(relative(m, M4{}), d.at());
          ASSERT_GE(local.x, pen.x0 + mx - 1e-4f) << prefix << animal;
          ASSERT_LE(local.x, pen.x1 - mx + 1e-4f) << prefix << animal;
          ASSERT_GE(local.z, pen.z0 + mz - 1e-4f) << prefix << animal;
          ASSERT_LE(local.z, pen.z1 - mz + 1e-4f) << prefix << animal;
          size_t i = static_cast<size_t>(animal);
          // An animal counts as walking when its body moved since the frame before. Frame 0 has
          // nothing to compare with, so it is left out here and in the frame count.
          bool moved = f > 0 && (std::fabs(local.x - before[i].x) + std::fabs(local.z - before[i].z)) > 1e-6f;
          walked[i] += moved;
          moving[i] = moved;
          frames[i] += f > 0;
          before[i] = local;
          continue;
        }
        size_t i = static_cast<size_t>(animal);
        // Taking out the body's matrix leaves only the part's own motion, whatever way the animal
        // faces.
        M4 local = relative(body, d.model);
        if (part >= 1 && part <= 4) {
          float swing = angleX(local);
          EXPECT_LE(std::fabs(swing), rig.swing + 1e-4f);
          // A leg turns about its hip: the hip point stays put.
          V3 hip = rig.hip[part - 1];
          V3 moved = render::transformPoint(local, hip);
          EXPECT_NEAR(moved.x, hip.x, 1e-4f);
          EXPECT_NEAR(moved.y, hip.y, 1e-4f);
          EXPECT_NEAR(moved.z, hip.z, 1e-4f);
          // `moving` was set by this animal's body earlier in the same frame, so legs and body are
          // judged at the same moment.
          if (f > 0 && !moving[i]) {
            EXPECT_NEAR(swing, 0, 1e-6f) << "a standing animal's legs are straight";
            ++straight;
          }
        } else if (part == 5) {
          head = d.model;
          float nod = angleX(relative(body, head) * M4{});
          V3 neck = render::transformPoint(relative(body, head), rig.head);
          EXPECT_NEAR(neck.x, rig.head.x, 1e-4f) << "the head turns about the neck";
          EXPECT_NEAR(neck.y, rig.head.y, 1e-4f);
          EXPECT_NEAR(neck.z, rig.head.z, 1e-4f);
          // One range covers both chicken motions: the small nod of 0.08 either way while walking
          // and the peck that goes down to 0.9.
          if (pen.animal == 0) {
            EXPECT_GE(nod, -0.081f);
            EXPECT_LE(nod, 0.901f);
          } else if (nod > 0.5f) {
            // Grazing heads stay between 0.69 and 0.81 and all other nods within 0.08, so the
            // split at 0.5 lies in an empty gap and cannot mistake one for the other.
            EXPECT_GE(nod, 0.69f - 1e-4f);
            EXPECT_LE(nod, 0.81f + 1e-4f);
            ++grazing;
          } else {
            EXPECT_LE(std::fabs(nod), 0.081f);
          }
        } else if (part == 6 || part == 7) {
          // Cows rest their ears at 0.25 and sheep at 0.75; a flick may add or take 0.35.
          float rest = pen.animal == 1 ? 0.25f : 0.75f;
          float angle = angleZ(relative(head, d.model));
          if (part == 7) angle = -angle;  // the other ear is mirrored
          EXPECT_GE(angle, rest - 0.35f - 1e-4f);
          EXPECT_LE(angle, rest + 0.35f + 1e-4f);
        } else if (part == 8) {
          M4 glance = relative(head, d.model);
          // A glance slides the part sideways by at most 0.004 and never up or down.
          EXPECT_LE(std::fabs(glance.m[12]), 0.004f + 1e-5f);
          EXPECT_NEAR(glance.m[13], 0, 1e-5f);
        } else if (part == 9) {
          // The eyelids have no motion of their own: they carry the head's matrix, so they follow
          // it through nods and grazing.
          EXPECT_TRUE(testgl::sameMatrix(d.model, head, 1e-4f)) << "eyelids shut over the eyes";
          ++blinks;
        }
      }
      // `animal` is the index of the last body seen, so this catches a missing or extra animal in
      // any frame.
      ASSERT_EQ(animal + 1, pen.count);
    }
    for (int i = 0; i < pen.count; ++i) {
      float share = static_cast<float>(walked[static_cast<size_t>(i)]) / static_cast<float>(frames[static_cast<size_t>(i)]);
      // The tolerance leaves room for the cycle cut off at the end of the run. For chickens, 0.55
      // of 2999 frames is about 1649 walking frames, give or take 120.
      EXPECT_NEAR(share, pen.walkShare, 0.04f) << prefix << i << " walks its share of the cycle";
    }
    EXPECT_GT(blinks, 0) << prefix << " blinks now and then";
    EXPECT_GT(straight, 100) << prefix << " stands still at times";
    // Chickens peck instead, and their branch above does not count towards grazing.
    if (pen.animal != 0) {
      EXPECT_GT(grazing, 0) << prefix << " grazes";
    }
  }
}

TEST_F(Farmyard, BeesCircleTheHiveInTheLitPassOnly) {
  core::Building& hive = put(core::Kind::beehive);
  const M4 m = placed(hive);
  for (float anim : {0.0f, 1.3f, 40.0f}) {
    std::vector<Drawn> bees = testgl::only(pass(5000, anim), "bee");
    ASSERT_EQ(bees.size(), 3u);
    for (const Drawn& bee : bees) {
      V3 local = render::transformPoint(relative(m, M4{}), bee.at());
      // The bees keep to a circle of radius 0.3 around the middle of the hive's tile, while their
      // height swings by 0.1 around 0.5.
      EXPECT_NEAR(std::hypot(local.x - 0.5f, local.z - 0.5f), 0.3f, 1e-4f);
      EXPECT_GE(local.y, 0.4f - 1e-5f);
      EXPECT_LE(local.y, 0.6f + 1e-5f);
    }
    // j = 0 at anim 0 starts on the +x side of the hive at mid height.
    if (anim == 0) {
      V3 first = render::transformPoint(relative(m, M4{}), bees[0].at());
      // The middle of the tile plus the radius: 0.5 + 0.3 = 0.8.
      EXPECT_NEAR(first.x, 0.8f, 1e-5f);
      EXPECT_NEAR(first.y, 0.5f, 1e-5f);
      EXPECT_NEAR(first.z, 0.5f, 1e-5f);
    }
  }
  EXPECT_TRUE(testgl::only(pass(5000, 1, true), "bee").empty());
}

TEST_F(Farmyard, TheFountainThrowsFiftyFourTintedDrops) {
  core::Building& fountain = put(core::Kind::fountain);
  const M4 m = placed(fountain);
  std::vector<Drawn> drops = testgl::only(pass(5000, 0), "drop");
  // Six drops for the central jet, then six for each of eight side jets. The order matters below:
  // index 6 is the first drop of side jet 0 and 6 + 5 = 11 its last, the splash.
  ASSERT_EQ(drops.size(), 6u + 8u * 6u);
  for (const Drawn& d : drops) {
    EXPECT_FLOAT_EQ(d.tint[0], 0.75f);
    EXPECT_FLOAT_EQ(d.tint[1], 0.9f);
    EXPECT_FLOAT_EQ(d.tint[2], 1);
    // The fourth value is the strength of the tint; 0 turns it off.
    EXPECT_FLOAT_EQ(d.tint[3], 0.35f);
  }
  auto local = [&](const Drawn& d) { return relative(m, d.model); };
  // At anim 0: the central jet's first drop at the nozzle, full size.
  M4 central = local(drops[0]);
  EXPECT_NEAR(central.m[12], 1, 1e-5f);
  EXPECT_NEAR(central.m[13], 0.86f, 1e-5f);
  EXPECT_NEAR(central.m[14], 1, 1e-5f);
  EXPECT_NEAR(central.m[0], 1, 1e-5f);
  // Side jet 0: its first drop 0.08 out at angle 0.2, then its flat splash 0.58 out.
  M4 side = local(drops[6]);
  // The jets spread from the fountain's middle at (1, 1). At angle 0.2 the drop lies at x = 1 +
  // 0.08 * 0.980 = 1.078 and z = 1 + 0.08 * 0.199 = 1.016.
  EXPECT_NEAR(side.m[12], 1 + 0.08f * std::cos(0.2f), 1e-5f);
  EXPECT_NEAR(side.m[13], 0.98f, 1e-5f);
  EXPECT_NEAR(side.m[14], 1 + 0.08f * std::sin(0.2f), 1e-5f);
  EXPECT_NEAR(side.m[0], 0.8f, 1e-5f);
  M4 splash = local(drops[11]);
  EXPECT_NEAR(splash.m[12], 1 + 0.58f * std::cos(0.2f), 1e-5f);
  EXPECT_NEAR(splash.m[13], 0.195f, 1e-5f);
  EXPECT_NEAR(splash.m[0], 0.6f, 1e-5f);
  // The splash is 0.6 wide but only 0.25 high, which makes the ball a flat disc on the water.
  EXPECT_NEAR(splash.m[5], 0.25f, 1e-5f);
  // The tint is off again after the water.
  const testgl::Call* last = nullptr;
  for (const testgl::Call& call : testgl::recorder().calls)
    if (call.name == "glUniform4f" && call.args[0] == scene.lit.uTint) last = &call;
  ASSERT_NE(last, nullptr);
  // Only the last write counts. A tint left on would colour whatever is drawn next with the same
  // program.
  EXPECT_EQ(last->args[4], 0);
  EXPECT_TRUE(testgl::only(pass(5000, 1, true), "drop").empty()) << "no water in the depth pass";
}

// ---- Chimney smoke ----

class ChimneySmoke : public Farmyard {
 protected:
  // A day time whose 75-s period gives the house's hearth value on the
  // wanted side of 0.45.
  double dayWithHearth(int id, bool below) {
    // Steps by one whole period, so each try has a new hearth value. Night times are passed over
    // because villagers asleep would put out the smoke for another reason.
    for (double now = 3 * 1920.0 + 300;; now += 75) {
      if (core::isNightAt(now)) continue;
      uint32_t period = static_cast<uint32_t>(std::floor(now / 75));
      // The same sum as the scene's: the low 16 bits of the hash over 65536 give a value from 0 up
      // to but not including 1. The unsigned products may wrap around, which is well defined.
      float hv = static_cast<float>(render::mixHash(static_cast<uint32_t>(id) * 0x9E3779B1u + period * 40503u) &
                                    0xFFFF) /
                 65536;
      if ((hv < 0.45f) == below) {
        // Kept for the caller, who must copy it before the next search overwrites it.
        hearth = hv;
        return now;
      }
    }
  }
  std::vector<V3> chimneysOf(const core::Building& b) {
    pass(5000, 1);  // builds the kind mesh and records its chimneys
    // This must match the key the scene stores the chimneys under, or the lookup finds nothing.
    // The level counts as 1 to 3 in steps of 16, which leaves the numbers below 16 for the look.
    int key = static_cast<int>(b.kind) * 128 + std::clamp(b.level, 1, 3) * 16 +
              render::buildingLook(*core::kind(b.kind), b.id);
    return scene.kindChimneys.at(key);
  }
  // The chimney smoke of a lit pass: see-through puffs for the particles,
  // never a solid mesh.
  std::vector<render::Puff> smoke(const std::vector<Drawn>& draws) {
    EXPECT_TRUE(testgl::only(draws, "steam").empty()) << "smoke drawn as a solid ball";
    // The puffs belong to the pass that made `draws`, since that argument is worked out before the
    // call. Each lit pass fills the list afresh.
    return scene.particles.puffs;
  }
  float hearth = 0;
};

TEST_F(ChimneySmoke, AWorkshopSmokesFromEveryChimneyWhileItWorks) {
  core::Building& bakery = put(core::Kind::bakery);
  std::vector<V3> chimneys = chimneysOf(bakery);
  ASSERT_FALSE(chimneys.empty()) << "the bakery's model has a chimney";
  // Half of the 1800 s of daytime, which is 14 o'clock.
  double day = 3 * 1920.0 + 900;
  ASSERT_FALSE(core::isNightAt(day));
  EXPECT_TRUE(smoke(pass(day, 1)).empty()) << "an idle workshop does not smoke";
  // The job begins ten seconds from now: a queue that is not empty is not enough, its first job
  // must be under way.
  bakery.queue.push_back({0, day + 10, day + 100});
  EXPECT_TRUE(smoke(pass(day, 1)).empty()) << "work not yet begun";
  bakery.queue[0].start = day - 10;
  std::vector<render::Puff> puffs = smoke(pass(day, 1.25f));
  ASSERT_EQ(puffs.size(), 6 * chimneys.size());
  const M4 m = placed(bakery);
  // Each building has its own fixed grey between 0.42 and 0.64, drawn from its id.
  float grey = 0.42f + 0.22f * static_cast<float>(render::mixHash(static_cast<uint32_t>(bakery.id) * 97u) & 0xFFFF) /
                           65536;
  for (size_t k = 0; k < puffs.size(); ++k) {
    const render::Puff& puff = puffs[k];
    V3 top = render::transformPoint(m, chimneys[k / 6]);
    // Works back from the height to the puff's age, 0 at the chimney and 1 at the end. A puff 0.45
    // above the mouth has t = 0.5, and the other values are checked against that t.
    float t = (puff.pos.y - top.y) / 0.9f;  // a puff rises 0.9 over its life
    ASSERT_GE(t, -1e-5f);
    ASSERT_LE(t, 1 + 1e-5f);
    EXPECT_FLOAT_EQ(puff.r, grey);
    EXPECT_FLOAT_EQ(puff.b, grey) << "workshop smoke has no blue";
    // Fades in over the first tenth of its life and is gone at t = 1. At t = 0.5 the opacity is
    // 0.85 * 1 * 0.75 = 0.6375.
    EXPECT_NEAR(puff.a, 0.85f * std::min(t / 0.1f, 1.0f) * (1 - t * t), 1e-4f) << "soft, thinning as it rises";
    M4 local = relative(m, render::translate(puff.pos.x, puff.pos.y, puff.pos.z));
    V3 mouth = chimneys[k / 6];
    EXPECT_NEAR(local.m[14], mouth.z + 0.1f * t * t, 1e-4f);
    // A small sway, shifted for each of the chimney's six puffs, plus a drift that grows with the
    // square of the age and with the wind. At t = 0.5 and wind 1 the drift is 0.0875.
    EXPECT_NEAR(local.m[12], mouth.x + 0.04f * std::sin(5 * t + static_cast<float>(k % 6)) + 0.35f * t * t * scene.env.wind,
                1e-4f);
    // Grows from 0.125 at the mouth to 0.425 at the end.
    EXPECT_NEAR(puff.size, 0.25f * (1.2f * t + 0.5f), 1e-4f);
  }
  game.strike = 1;
  EXPECT_TRUE(smoke(pass(day, 1)).empty()) << "no smoke while the villagers strike";
  game.strike = 0;
  double night = 3 * 1920.0 + 1850;
  ASSERT_TRUE(core::sleepTime(game, night));
  bakery.queue[0].start = night - 10;
  EXPECT_TRUE(smoke(pass(night, 1)).empty()) << "no smoke while the villagers sleep";
  // Emptied by hand, so that a puff found afterwards can only come from the depth pass.
  scene.particles.puffs.clear();
  pass(day, 1, true);
  EXPECT_TRUE(scene.particles.puffs.empty()) << "no smoke from the depth pass";
}

TEST_F(ChimneySmoke, AHouseSmokesMorningsEveningsInWinterAndByChance) {
  core::Building& house = put(core::Kind::cottage);
  std::vector<V3> chimneys = chimneysOf(house);
  ASSERT_FALSE(chimneys.empty()) << "the cottage's model has a chimney";
  // `quiet` has a hearth value of 0.45 or more, so chance gives no smoke and the hour and the snow
  // decide alone. `chance` lies below 0.45 and must smoke even at 13 without snow.
  const double quiet = dayWithHearth(house.id, false);
  const float quietHearth = hearth;
  const double chance = dayWithHearth(house.id, true);
  const float chanceHearth = hearth;
  struct Case {
    double now;
    float hearth, hour, snow;
    // Smoke is expected before 8.5, from 17.5 on and with snow above 0.3. The cases at 8.49 and
    // 8.5, and at 0.3 and 0.31, fix on which side each border falls.
    bool smoke;
  } cases[] = {
      {quiet, quietHearth, 13, 0, false},    {quiet, quietHearth, 6, 0, true},    {quiet, quietHearth, 8.49f, 0, true},
      {quiet, quietHearth, 8.5f, 0, false},  {quiet, quietHearth, 17.5f, 0, true}, {quiet, quietHearth, 23, 0, true},
      {quiet, quietHearth, 13, 0.31f, true}, {quiet, quietHearth, 13, 0.3f, false}, {chance, chanceHearth, 13, 0, true},
  };
  const M4 m = placed(house);
  const V3 top = render::transformPoint(m, chimneys[0]);
  for (const Case& c : cases) {
    // Set straight on the scene: the pass draws with the environment it finds there, so hour and
    // snow need not agree with the clock time.
    scene.env.hour = c.hour;
    scene.env.snow = c.snow;
    std::vector<render::Puff> puffs = smoke(pass(c.now, 2.5f));
    if (!c.smoke) {
      EXPECT_TRUE(puffs.empty()) << "hour " << c.hour << ", snow " << c.snow;
      continue;
    }
    // The hearth value also sets how thick the smoke is: 0.2 gives int(0.6) + 3 = 3 puffs and 0.7
    // gives int(2.1) + 3 = 5, the most there can be.
    ASSERT_EQ(puffs.size(), static_cast<size_t>(static_cast<int>(3 * c.hearth) + 3)) << "only the first chimney";
    for (const render::Puff& puff : puffs) {
      EXPECT_NEAR(puff.r, 0.62f + 0.3f * c.hearth, 1e-6f);
      EXPECT_NEAR(puff.b - puff.r, 0.03f, 1e-6f) << "house smoke is a little blue";
      float t = (puff.pos.y - top.y) / 0.9f;
      ASSERT_GE(t, -1e-4f);
      ASSERT_LE(t, 1 + 1e-4f);
      // Divides out the base size and the growth with age. What is left is the puff's own factor,
      // which may vary by 30 % either way.
      float size = puff.size / 0.25f / (1.2f * t + 0.35f);
      EXPECT_GE(size, 0.7f - 1e-4f);
      EXPECT_LE(size, 1.3f + 1e-4f);
    }
  }
  // Fire and heavy damage put the hearth out.
  scene.env.hour = 7;
  house.damage = 1;
  EXPECT_FALSE(smoke(pass(quiet, 1)).empty()) << "a scorched house still smokes";
  house.damage = 2;
  EXPECT_TRUE(smoke(pass(quiet, 1)).empty());
  // Repaired again, so that only the fire can be what stops the hearth smoke.
  house.damage = 0;
  house.fireStart = quiet - 5;
  std::vector<render::Puff> fire = smoke(pass(quiet, 1));
  EXPECT_EQ(fire.size(), 9u) << "only the fire's own smoke";
  // House smoke is never darker than 0.62, so a red value of 0.22 on all nine puffs proves that
  // none of them comes from the hearth.
  for (const render::Puff& puff : fire) EXPECT_FLOAT_EQ(puff.r, 0.22f);
}

}  // namespace
