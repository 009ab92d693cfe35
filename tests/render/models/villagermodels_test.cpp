// Villager figures: parts and their mirrors, the whole figure as the union of
// its parts, look bits, site workers, face digits, and the tools.
#include "render/models/villagers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "render/scene/gl.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::MeshBuilder;
using testmodels::colourOf;
using testmodels::countColour;

// Part -1 is the whole figure, 0 the torso with the head, 1 and 2 the left and right leg, 3 and 4
// the left and right arm.
MeshBuilder villager(core::Job job, uint32_t look, int part) {
  MeshBuilder builder;
  render::buildVillager(builder, job, look, part);
  return builder;
}

TEST(Villager, WholeFigureIsLeftLegLeftArmRightLegRightArmThenTorso) {
  // One plain look, one with bit 30 set and one with bit 31 set, so the flag variants are joined
  // from parts as well.
  for (uint32_t look : {5u, 0x40000123u, 0x80000009u}) {
    MeshBuilder whole = villager(core::Job::smith, look, -1);
    MeshBuilder joined;
    // The order matters because the buffers are compared byte for byte; the same parts in another
    // order would give the same figure but fail.
    for (int part : {1, 3, 2, 4, 0}) render::buildVillager(joined, core::Job::smith, look, part);
    ASSERT_EQ(whole.verts.size(), joined.verts.size());
    EXPECT_EQ(std::memcmp(whole.verts.data(), joined.verts.data(), whole.verts.size() * sizeof(render::Vertex)), 0);
  }
}

TEST(Villager, RightLimbsMirrorTheLeftInX) {
  // Compared as sets of (x, y, z, colour): a mirrored ball lists its vertices in its own order.
  auto points = [](const MeshBuilder& b, float sign) {
    // A multiset keeps repeated points, so a vertex shared by several faces must occur equally
    // often on both sides. Coordinates are rounded to steps of 0.00001 to absorb float noise.
    std::multiset<std::tuple<long, long, long, uint32_t>> out;
    for (const render::Vertex& v : b.verts)
      out.insert({std::lround(sign * v.pos.x * 1e5f), std::lround(v.pos.y * 1e5f), std::lround(v.pos.z * 1e5f), colourOf(v)});
    return out;
  };
  for (auto [left, right] : {std::pair{1, 2}, std::pair{3, 4}}) {
    MeshBuilder a = villager(core::Job::farmer, 77, left), b = villager(core::Job::farmer, 77, right);
    // Two empty limbs would compare equal, so the left one must hold something first.
    ASSERT_FALSE(a.verts.empty());
    EXPECT_EQ(points(a, -1), points(b, 1));
    EXPECT_LT(testmodels::boundsOf(a.verts).max.x, 0.0f);  // the left side is at negative x
  }
}

TEST(Villager, OtherPartsAreEmptyButTheFlagsAreStillSet) {
  // Values on either side of the valid range, -1 to 4.
  for (int part : {5, -2, 99}) {
    MeshBuilder builder = villager(core::Job::baker, 3, part);
    EXPECT_TRUE(builder.verts.empty()) << part;
    // The smooth flag and the detail level are set on the builder even when the part adds no
    // geometry, so a caller finds them the same whichever part it asked for.
    EXPECT_TRUE(builder.smooth);
    EXPECT_EQ(builder.detail, 2);
  }
}

TEST(Villager, SkinAndHairReadTheWholeLookWhileTheFaceIgnoresTheFlagBits) {
  // Below 2^30, so it carries no flag bits of its own. Its remainder by 6 is 1, the second skin;
  // with bit 30 it becomes (1 + 4) mod 6 = 5, the last.
  const uint32_t seed = 1234567;
  // Skin = look mod 6: setting bit 30 adds 2^30 ≡ 4 (mod 6).
  MeshBuilder plain = villager(core::Job::none, seed, 3), flagged = villager(core::Job::none, seed | render::kSexFlag, 3);
  const uint32_t skins[6] = {0xF2D0B0, 0xE0B48E, 0xC68E62, 0x9C6A44, 0x7A4E30, 0xF5DCC6};
  EXPECT_GT(countColour(plain, skins[seed % 6]), 0);
  EXPECT_EQ(countColour(flagged, skins[seed % 6]), 0);
  EXPECT_GT(countColour(flagged, skins[(seed | render::kSexFlag) % 6]), 0);
  // Each flag alone and both together: the face digits must mask the two bits that the skin colour
  // above takes in.
  for (uint32_t bits : {render::kSexFlag, render::kSiteWorker, render::kSexFlag | render::kSiteWorker}) {
    render::FaceDigits a = render::faceDigits(seed), b = render::faceDigits(seed | bits);
    EXPECT_EQ(a.iris, b.iris);
    EXPECT_EQ(a.beard, b.beard);
    EXPECT_EQ(a.hairStyle, b.hairStyle);
    EXPECT_EQ(a.glasses, b.glasses);
  }
}

TEST(Villager, FaceDigitsFollowTheMixAndTheLinearSteps) {
  auto plain = [](uint32_t look) {
    // Clears the top two bits before mixing, which is why the flags cannot change a face. All the
    // products wrap modulo 2^32.
    uint32_t v = (look & 0x3FFFFFFFu) * 0x9E3779B1u;
    v ^= v >> 13;
    v *= 0x5BD1E995u;
    v ^= v >> 15;
    // Each step feeds the next, so a change to an early one alters all the later digits. The step
    // r4 supplies two of them: 27 would give beard 27 % 6 = 3 and hair style (27 / 6) & 3 = 0.
    uint32_t r1 = v * 3968u + v / 3u, r2 = r1 * 3968u + r1 / 3u, r3 = r2 * 3968u + r2 / 3u, r4 = r3 * 3968u + r3 / 3u;
    uint32_t f = r4 * 3968u + r4 / 6u, g = f * 3968u + f / 4u;
    return render::FaceDigits{int(v % 3), int(r1 % 3), int(r2 % 3), int(r3 % 3), int(r4 % 6), int((r4 / 6) & 3), g % 7 == 0};
  };
  int glasses = 0;
  for (uint32_t look = 0; look < 3000; look += 7) {
    render::FaceDigits a = render::faceDigits(look), b = plain(look);
    ASSERT_EQ(a.iris, b.iris);
    ASSERT_EQ(a.brow, b.brow);
    ASSERT_EQ(a.nose, b.nose);
    ASSERT_EQ(a.mouth, b.mouth);
    ASSERT_EQ(a.beard, b.beard);
    ASSERT_EQ(a.hairStyle, b.hairStyle);
    ASSERT_EQ(a.glasses, b.glasses);
    glasses += a.glasses;
  }
  // Without at least one wearer the comparison above would only have matched false with false.
  EXPECT_GT(glasses, 0);
}

TEST(Villager, SiteWorkerWearsOrangeAndBlueGreyWithNoCollarButtonsOrApron) {
  // No job, an aproned job and one with its own hat, so the work clothes are seen to replace
  // different outfits.
  for (core::Job job : {core::Job::none, core::Job::baker, core::Job::farmer}) {
    MeshBuilder worker = villager(job, render::kSiteWorker | 12, -1);
    EXPECT_GT(countColour(worker, 0xF07A1A), 0);
    EXPECT_GT(countColour(worker, 0x2E3A52), 0);
    EXPECT_GT(countColour(worker, 0xE8E8E0), 0);                        // the reflective band and braces
    EXPECT_EQ(countColour(worker, render::shade(0xF07A1A, 1.25f)), 0);  // no collar
    EXPECT_EQ(countColour(worker, render::shade(0xF07A1A, 0.6f)), 0);   // no buttons
    EXPECT_EQ(countColour(worker, 0xF2EEE4), 0);                        // no white apron
  }
  // Still the job's headgear: the farmer's straw hat.
  EXPECT_GT(countColour(villager(core::Job::farmer, render::kSiteWorker | 12, 0), 0xD2AE5E), 0);
  // The same figure without the job shows none of the straw colour, so the match above comes from
  // the farmer's hat and not from the work clothes.
  EXPECT_EQ(countColour(villager(core::Job::none, render::kSiteWorker | 12, 0), 0xD2AE5E), 0);
}

TEST(Villager, BeardOnlyWithoutTheSexFlagWhichGivesCheeksAndABun) {
  // Zero marks that no look was found, which is why the search starts at 1.
  uint32_t look = 0;
  for (uint32_t v = 1; v < 100000; ++v) {
    render::FaceDigits d = render::faceDigits(v);
    if (d.beard == 1 && d.hairStyle == 3) {
      look = v;
      break;
    }
  }
  ASSERT_NE(look, 0u);
  // The flag leaves the face digits alone, so both figures have beard 1 and hair style 3, and only
  // the flag decides what is drawn from them.
  MeshBuilder man = villager(core::Job::none, look, 0), woman = villager(core::Job::none, look | render::kSexFlag, 0);
  const uint32_t hair[6] = {0x3A2A1E, 0x7A4E2C, 0xD8B060, 0xB0503A, 0x222222, 0xCFCFCF};
  // The hair colour is taken from the look divided by 7, and the beard is its 0.95 shade; that
  // shade keeps it apart from hair in the plain colour.
  EXPECT_GT(countColour(man, render::shade(hair[(look / 7) % 6], 0.95f)), 0);  // the beard
  // This pink is used for the cheeks, so the man must show none of it.
  EXPECT_EQ(countColour(man, 0xE89A90), 0);
  EXPECT_GT(countColour(woman, 0xE89A90), 0);  // cheeks
}

TEST(Villager, AHatHidesTheTuftAndTheBunUnderIt) {
  // A look with the tuft (and, with the sex flag, the bun) and blond hair,
  // a colour no hat uses.
  auto blondWithStyle3 = [](uint32_t flags) {
    // The flags go in before the division because hair colour reads the whole look: 14 / 7 gives
    // index 2, blond, but with bit 30 set the index becomes 5. The style needs no flags, as the
    // face digits ignore them.
    for (uint32_t v = 1; v < 100000; ++v)
      if (render::faceDigits(v).hairStyle == 3 && ((v | flags) / 7) % 6 == 2) return v | flags;
    return 0u;
  };
  const uint32_t man = blondWithStyle3(0), woman = blondWithStyle3(render::kSexFlag);
  const uint32_t worker = blondWithStyle3(render::kSiteWorker);
  // A search that fails returns 0, which would otherwise be drawn as an ordinary look and make the
  // hat checks meaningless.
  ASSERT_TRUE(man && woman && worker);
  const uint32_t blond = 0xD8B060;
  // The hair cap ends at 0.46; the tuft and the bun reach 0.48.
  auto hairAbove = [&](const MeshBuilder& b, float y) {
    int n = 0;
    for (const render::Vertex& v : b.verts) n += colourOf(v) == blond && v.pos.y > y;
    return n;
  };
  for (int j = 0; j < core::kJobCount; ++j) {
    core::Job job = static_cast<core::Job>(j);
    // The jobs without a hat. A new job that leaves the head bare has to be added here, or the
    // loop will expect its tuft to be hidden.
    bool bare = job == core::Job::none || job == core::Job::firefighter || job == core::Job::doctor ||
                job == core::Job::goldsmith;
    for (uint32_t look : {man, woman}) {
      SCOPED_TRACE(std::to_string(j) + (look == woman ? " with the bun" : " with the tuft"));
      MeshBuilder head = villager(job, look, 0);
      // 0.47 lies between the cap's 0.46 and the tuft's 0.48, so only a tuft or bun passes it. The
      // hat case uses 0.461, just over the cap, to catch any hair that rises above it.
      if (bare) EXPECT_GT(hairAbove(head, 0.47f), 0) << "no hat: the tuft or bun shows";
      else EXPECT_EQ(hairAbove(head, 0.461f), 0) << "hair pokes out of the hat";
    }
  }
  // A site worker always wears the hard hat, whatever the job passed.
  EXPECT_EQ(hairAbove(villager(core::Job::none, worker, 0), 0.461f), 0);
}

TEST(Villager, JobsPastTheCatalogueAreDrawnWithoutAJob) {
  MeshBuilder odd = villager(static_cast<core::Job>(25), 40, -1), none = villager(core::Job::none, 40, -1);
  // Equal sizes are required first, since memcmp reads the length of the first buffer from both.
  ASSERT_EQ(odd.verts.size(), none.verts.size());
  EXPECT_EQ(std::memcmp(odd.verts.data(), none.verts.data(), odd.verts.size() * sizeof(render::Vertex)), 0);
}

TEST(Tools, AxePickBasketAndTheFixedModels) {
  MeshBuilder axe, pick, basket, odd;
  render::buildTool(axe, core::Tool::axe);
  render::buildTool(pick, core::Tool::pick);
  render::buildTool(basket, core::Tool::basket);
  // A value outside the named tools is expected to match the pick in size.
  render::buildTool(odd, static_cast<core::Tool>(7));
  EXPECT_EQ(pick.verts.size(), odd.verts.size());
  EXPECT_EQ(axe.verts.size(), 30u * 3 + 12);  // handle, head, edge boxes and two blade quads
  EXPECT_EQ(basket.verts.size(), 60u);
  // Two boxes of 30, then the spike: four triangles of 3 vertices, with no base.
  EXPECT_EQ(pick.verts.size(), 60u + 12);     // the spike is a four-sided cone
  EXPECT_TRUE(pick.stack.empty());
  // The spike points along +z.
  EXPECT_GT(testmodels::boundsOf(pick.verts, 60).max.z, 0.15f);  // past the head's 0.1
  MeshBuilder bow;
  render::buildBow(bow);
  EXPECT_EQ(bow.verts.size(), 9u * 30u);
  // Only the first eight boxes are measured; the ninth is left out of the bounds.
  testmodels::Bounds b = testmodels::boundsOf(bow.verts, 0, 8 * 30);
  // The ends lie on an arc of radius 0.22 at 0.9 radians either side of level, so y runs from
  // about -0.172 to 0.172.
  EXPECT_NEAR(b.min.y, 0.22f * std::sin(-0.9f), 1e-5f);
  EXPECT_NEAR(b.max.y, 0.22f * std::sin(0.9f), 1e-5f);
  MeshBuilder hat;
  render::buildHardHat(hat);
  // Skips the first 60 vertices, so that only the brim is measured.
  testmodels::Bounds brim = testmodels::boundsOf(hat.verts, 60);
  EXPECT_NEAR((brim.min.z + brim.max.z) / 2, 0.012f, 0.01f);  // the brim sits forward
}

}  // namespace
