// Building kind dispatch: every kind at every level and look builds a sound
// model in its footprint, the same one every time; the smoke points, the
// inline field and depot, and the Parts' own edge cases as tables.
#include "render/models/buildings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/model/content.h"
#include "render/models/conventions.h"
#include "render/scene/gl.h"
#include "tests/render/models/model_helpers.h"

namespace {

using core::Kind;
using render::MeshBuilder;
using render::V3;
using testmodels::boundsOf;
using testmodels::colourOf;
using testmodels::countColour;

// A model together with the chimney tops recorded while it was being built.
struct Built {
  MeshBuilder builder;
  std::vector<V3> chimneys;
};

// The chimney record is shared between builds. It is cleared first so that points from an earlier
// build cannot leak in, copied before the second clear, and left empty for whoever builds next.
Built build(Kind kind, int level, int look) {
  Built built;
  render::chimneyRecord().clear();
  render::buildKind(built.builder, kind, level, look);
  built.chimneys = render::chimneyRecord();
  render::chimneyRecord().clear();
  return built;
}

// Lets loops pass plain numbers, and lets tests pass numbers outside the catalogue such as 255.
Built build(int kind, int level, int look) { return build(static_cast<Kind>(kind), level, look); }

// The size test comes first and short-circuits, so memcmp never reads past the shorter model. The
// bytes cover position, normal, colour and sway, and two empty models are equal.
bool same(const MeshBuilder& a, const MeshBuilder& b) {
  return a.verts.size() == b.verts.size() &&
         std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(render::Vertex)) == 0;
}

// Dereferences the catalogue entry, so it is for kinds inside the catalogue; the test of outside
// kinds prints the bare number instead.
std::string name(int kind) { return std::string(core::kind(static_cast<Kind>(kind))->key); }

// Every level the renderer passes (and one either side of it) and every look.
constexpr int kLevels[] = {0, 1, 2, 3, 4};

// Each kind is built at five levels and eight looks, 40 models, and each of those twice for the
// repeat check. The ASSERTs end the whole test, so the first broken model hides later ones; the
// trace tells which it was.
TEST(BuildKind, EveryKindLevelAndLookIsSoundAndInsideItsFootprint) {
  for (int kind = 0; kind < core::kKindCount; ++kind) {
    const core::KindDef* def = core::kind(static_cast<Kind>(kind));
    float w = static_cast<float>(def->w), h = static_cast<float>(def->h);
    // The harbour's pier and piles reach out over the water.
    bool harbour = static_cast<Kind>(kind) == Kind::harbor;
    // The footprint runs from 0 to w in x and 0 to h in z. For the harbour the front limit moves
    // out to 4.65 and the lowest point down to -0.7.
    float maxZ = harbour ? 4.65f : h, minY = harbour ? -0.7f : 0.0f;
    for (int level : kLevels) {
      for (int look = 0; look < 8; ++look) {
        Built built = build(kind, level, look);
        const MeshBuilder& b = built.builder;
        SCOPED_TRACE(name(kind) + " level " + std::to_string(level) + " look " + std::to_string(look));
        ASSERT_FALSE(b.verts.empty());
        ASSERT_EQ(b.verts.size() % 3, 0u);
        EXPECT_EQ(b.sway, 0);
        EXPECT_TRUE(b.stack.empty());
        for (const render::Vertex& v : b.verts) {
          ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
          float n = std::sqrt(v.nor.x * v.nor.x + v.nor.y * v.nor.y + v.nor.z * v.nor.z);
          ASSERT_NEAR(n, 1.0f, 1e-4f);
        }
        auto bounds = boundsOf(b.verts);
        const float tolerance = 1e-4f;
        EXPECT_GE(bounds.min.x, -tolerance);
        EXPECT_LE(bounds.max.x, w + tolerance);
        EXPECT_GE(bounds.min.z, -tolerance);
        EXPECT_LE(bounds.max.z, maxZ + tolerance);
        EXPECT_GE(bounds.min.y, minY - 0.025f) << "heaps and soil patches may sink a little into the ground";
        EXPECT_LE(bounds.max.y, 3.5f) << "no building stands higher than three and a half tiles";
        if (harbour) {
          // The harbour must reach its wider limits exactly, so the exception cannot turn into
          // unused slack.
          EXPECT_NEAR(bounds.max.z, 4.65f, 1e-5f);
          EXPECT_NEAR(bounds.min.y, -0.7f, 1e-5f);
        }
        // The same arguments build the same model, byte for byte.
        Built again = build(kind, level, look);
        EXPECT_TRUE(same(b, again.builder));
      }
    }
  }
}

// Each kind is compared with itself at level 1, look 0, changing one argument at a time. The
// results are matched for equality, so a kind that starts to vary fails just as one that stops
// varying does.
TEST(BuildKind, OnlyHousesVaryWithLevelAndLookAndTheWarehouseWithLevel) {
  for (int kind = 0; kind < core::kKindCount; ++kind) {
    Kind k = static_cast<Kind>(kind);
    bool house = k == Kind::cottage || k == Kind::townhouse || k == Kind::villa;
    Built base = build(kind, 1, 0);
    SCOPED_TRACE(name(kind));
    bool levelChanges = !same(base.builder, build(kind, 3, 0).builder);
    // Look 5 is a telling choice for the houses: look 7, for example, has the same cottage wall
    // colour as look 0.
    bool lookChanges = !same(base.builder, build(kind, 1, 5).builder);
    EXPECT_EQ(levelChanges, house || k == Kind::warehouse);
    EXPECT_EQ(lookChanges, house);
  }
}

TEST(BuildKind, KindsOutsideTheCatalogueAppendNothing) {
  for (int kind : {62, 63, 100, 255}) {
    Built built = build(kind, 1, 0);
    EXPECT_TRUE(built.builder.verts.empty()) << kind;
    EXPECT_TRUE(built.chimneys.empty()) << kind;
    EXPECT_EQ(built.builder.sway, 0);
  }
  MeshBuilder deco;
  // A catalogued kind that is no decoration must also fall through the decoration builder without
  // leaving vertices or sway.
  render::buildDeco(deco, Kind::bakery);
  EXPECT_TRUE(deco.verts.empty());
  EXPECT_EQ(deco.sway, 0);
}

TEST(BuildKind, HousesTakeAnyLevelAndLookWithoutReadingPastTheirTables) {
  // Levels outside 1..3 build the nearest level; any look wraps into the tables.
  for (Kind k : {Kind::cottage, Kind::townhouse, Kind::villa, Kind::warehouse}) {
    SCOPED_TRACE(name(static_cast<int>(k)));
    EXPECT_TRUE(same(build(k, INT_MIN, 0).builder, build(k, 1, 0).builder));
    EXPECT_TRUE(same(build(k, -5, 0).builder, build(k, 1, 0).builder));
    EXPECT_TRUE(same(build(k, INT_MAX, 0).builder, build(k, 3, 0).builder));
    // In C++ the remainder of a negative number is negative, so a plain modulo would index before
    // a table for look -1. The check asks just for a model, not for a particular look.
    for (int look : {INT_MIN, -1, 8, 1000, INT_MAX}) EXPECT_FALSE(build(k, 3, look).builder.verts.empty()) << look;
  }
}

// Each kind goes through buildKind with level 2 and look 3, which must make no difference to the
// direct call. Each model is then compared with those before it, 45 pairs for the ten kinds, so
// two kinds sharing one model would show.
TEST(BuildKind, DecorationsAndWaysReachTheDecorationBuilderWithTheirOwnKind) {
  std::vector<MeshBuilder> seen;
  for (Kind k : {Kind::tree, Kind::flowerbed, Kind::bench, Kind::fountain, Kind::lantern, Kind::hedge, Kind::path,
                 Kind::road, Kind::unpath, Kind::tarroad}) {
    MeshBuilder direct;
    render::buildDeco(direct, k);
    EXPECT_FALSE(direct.verts.empty()) << name(static_cast<int>(k));
    EXPECT_TRUE(same(direct, build(k, 2, 3).builder)) << name(static_cast<int>(k));
    for (const MeshBuilder& other : seen) EXPECT_FALSE(same(direct, other)) << name(static_cast<int>(k));
    seen.push_back(direct);
  }
}

// ---- Smoke points ----

struct Smoke {
  // One row of the table: the arguments of a build and the chimney tops expected from it, in the
  // order they are recorded. An empty list means no smoke.
  Kind kind;
  int level, look;
  std::vector<V3> points;
};

TEST(SmokePoints, EachKindLeavesItsChimneyTopsInBuildingOrder) {
  // The chimney changes ends with the look in groups of three. For the cottage, looks 3 to 5 give
  // 0.65 and the others 1.35. The townhouse adds 3 before dividing, so look 0 gives 3 / 3 = 1, an
  // odd number, and the chimney stands at 0.6.
  auto cottageX = [](int look) { return (look / 3) % 2 == 1 ? 0.65f : 1.35f; };
  auto townX = [](int look) { return ((look + 3) / 3) % 2 == 1 ? 0.6f : 1.4f; };
  std::vector<Smoke> table = {
      {Kind::bakery, 1, 0, {{1.45f, 1.36f, 0.6f}}},
      {Kind::lumberjack, 1, 0, {{0.5f, 1.11f, 0.6f}}},
      {Kind::smokehouse, 1, 0, {{1.25f, 1.51f, 0.6f}}},
      {Kind::jamkitchen, 1, 0, {{0.55f, 1.31f, 0.6f}}},
      {Kind::villa, 1, 0, {{0.8f, 1.96f, 0.9f}, {2.2f, 1.96f, 0.9f}}},
      {Kind::villa, 3, 7, {{0.8f, 1.96f, 0.9f}, {2.2f, 1.96f, 0.9f}}},
      {Kind::huntlodge, 1, 0, {{1.35f, 1.21f, 0.65f}}},
      {Kind::butcher, 1, 0, {{1.4f, 1.36f, 0.6f}}},
      {Kind::smithy, 1, 0, {{1.05f, 1.3f, 0.5f}}},
  };
  for (int look = 0; look < 8; ++look) {
    for (int level = 1; level <= 3; ++level) {
      // The cottage's chimney top stays at 1.11 for levels 1 and 2 and jumps to 1.51 at level 3.
      table.push_back({Kind::cottage, level, look, {{cottageX(look), level < 3 ? 1.11f : 1.51f, 0.7f}}});
      // The townhouse rises by 0.2 a level: 1.81, 2.01 and 2.21.
      table.push_back({Kind::townhouse, level, look, {{townX(look), 1.81f + 0.2f * (level - 1), 0.7f}}});
    }
  }
  // Every other kind smokes nowhere.
  std::set<Kind> smoking;
  // The set is filled from the rows so far, before the smokeless rows are added; filling it later
  // would count those kinds as smoking.
  for (const Smoke& s : table) smoking.insert(s.kind);
  for (int kind = 0; kind < core::kKindCount; ++kind)
    if (!smoking.count(static_cast<Kind>(kind))) table.push_back({static_cast<Kind>(kind), 2, 1, {}});
  for (const Smoke& s : table) {
    Built built = build(s.kind, s.level, s.look);
    SCOPED_TRACE(name(static_cast<int>(s.kind)) + " level " + std::to_string(s.level) + " look " +
                 std::to_string(s.look));
    // The counts must agree before the loop, which indexes the recorded points by the expected
    // ones. Points are matched by position in the list, so the villa's chimney at x 0.8 has to be
    // recorded before the one at 2.2.
    ASSERT_EQ(built.chimneys.size(), s.points.size());
    for (size_t i = 0; i < s.points.size(); ++i) {
      EXPECT_NEAR(built.chimneys[i].x, s.points[i].x, 1e-5f);
      EXPECT_NEAR(built.chimneys[i].y, s.points[i].y, 1e-5f);
      EXPECT_NEAR(built.chimneys[i].z, s.points[i].z, 1e-5f);
    }
  }
}

// ---- Field plot and depot ----

TEST(FieldPlot, IsSixBoxesOfSoilAndFurrows) {
  // Box 0 is the soil and boxes 1 to 5 are the furrows in a slightly lighter shade. At 30 vertices
  // a box, the model is 180 vertices with nothing else in it.
  Built field = build(Kind::field, 1, 0);
  ASSERT_EQ(field.builder.verts.size(), 6u * 30);
  auto boxes = testmodels::boxesOf(field.builder);
  EXPECT_EQ(boxes[0].side, 0x86593Au);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(boxes[i].side, render::shade(0x86593A, 1.08f));
  EXPECT_NEAR(boxes[5].bounds.max.z, 1.88f, 1e-6f);
  EXPECT_TRUE(build(Kind::depot, 1, 0).chimneys.empty());
}

// ---- Farm ----

TEST(Windmill, SailsTurnAboutTheHubAtTheAxlesFrontEnd) {
  // The hub is compared exactly, without a tolerance. The blades themselves are modelled about the
  // origin, so this point is what places them on the mill.
  V3 hub = render::bladeHub();
  EXPECT_EQ(hub.x, 1.0f);
  EXPECT_EQ(hub.y, 1.46f);
  EXPECT_EQ(hub.z, 1.52f);
  MeshBuilder blades;
  render::buildBlades(blades);
  // Four sails of spar, cloth and four battens, then the hub.
  const size_t sail = 6 * 30;
  // A sail is six boxes, 180 vertices. Four of them and the hub's 48 + 24 make 792, and the loops
  // below rely on the sails coming first and in order.
  ASSERT_EQ(blades.verts.size(), 4 * sail + 8 * 6 + 8 * 3);
  for (int i = 1; i < 4; ++i) {
    float a = -i * 1.5707964f;  // turn sail i back onto sail 0
    for (size_t v = 0; v < sail; ++v) {
      V3 p = blades.verts[i * sail + v].pos, q = blades.verts[v].pos;
      // A rotation about z by minus i quarter turns. For sail 1 it maps (x, y) to (y, -x), so a
      // point at (-0.85, 0) comes back to (0, 0.85), the height of sail 0's tip.
      V3 back{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
      ASSERT_NEAR(back.x, q.x, 1e-5f);
      ASSERT_NEAR(back.y, q.y, 1e-5f);
      ASSERT_NEAR(back.z, q.z, 1e-5f);
      ASSERT_EQ(colourOf(blades.verts[i * sail + v]), colourOf(blades.verts[v]));
    }
  }
  auto first = boundsOf(blades.verts, 0, sail);
  EXPECT_NEAR(first.max.y, 0.85f, 1e-6f) << "sail 0 points up";
  EXPECT_TRUE(blades.stack.empty());
}

TEST(Farm, OrchardIsAFencedSoilPatchAndTheCowBarnsGablesCloseItsRoof) {
  Built orchard = build(Kind::orchard, 1, 0);
  // The fourth colour byte holds the sway, so zero throughout means that nothing on the plot moves
  // in the wind.
  for (const render::Vertex& v : orchard.builder.verts) EXPECT_EQ(v.col[3], 0) << "no tree on the orchard plot";
  EXPECT_GT(countColour(orchard.builder, render::kFenceWhite), 0);
  Built barn = build(Kind::cowbarn, 1, 0);
  int gableTris = 0;
  // Steps through whole triangles and counts those that lie in a plane of constant x, at 0.2 or
  // 1.2, with all three corners at or above 0.6. The colour is read from the first corner alone.
  for (size_t i = 0; i < barn.builder.verts.size(); i += 3) {
    const render::Vertex& v = barn.builder.verts[i];
    bool flat = std::fabs(v.pos.x - barn.builder.verts[i + 1].pos.x) < 1e-6f &&
                std::fabs(v.pos.x - barn.builder.verts[i + 2].pos.x) < 1e-6f;
    if (flat && colourOf(v) == 0xB0413E && (std::fabs(v.pos.x - 0.2f) < 1e-6f || std::fabs(v.pos.x - 1.2f) < 1e-6f) &&
        v.pos.y >= 0.6f - 1e-6f && barn.builder.verts[i + 1].pos.y >= 0.6f - 1e-6f &&
        barn.builder.verts[i + 2].pos.y >= 0.6f - 1e-6f)
      ++gableTris;
  }
  EXPECT_EQ(gableTris, 2 * 3) << "a quad and a triangle at each end";
  int beehiveSway = 0;
  for (const render::Vertex& v : build(Kind::beehive, 1, 0).builder.verts) beehiveSway += v.col[3] == render::kSwayFlowers;
  // A flower is 90 vertices, a 30-vertex stem box and a 60-vertex blossom, so ten flowers give
  // 900.
  EXPECT_EQ(beehiveSway, 10 * 90) << "two beds of five flowers, the farm's only plants";
}

// ---- Workshops and services ----

TEST(Workshops, OnlyTheLumberjacksPineAndTheBeddedFlowersSway) {
  // The expected count covers any non-zero sway byte, not one particular plant's.
  struct Case {
    Kind kind;
    int pineVertices;
  };
  // The lumberjack's sum is 36 + 18 + 63 = 117 vertices: six quads, six triangles and 21 more
  // triangles. The other rows must stay entirely still.
  const Case cases[] = {{Kind::lumberjack, 6 * 6 + 6 * 3 + 7 * 3 * 3}, {Kind::oilmill, 0}, {Kind::smithy, 0},
                        {Kind::bakery, 0}, {Kind::sawmill, 0}, {Kind::goldsmith, 0}};
  for (const Case& c : cases) {
    int swaying = 0;
    for (const render::Vertex& v : build(c.kind, 1, 0).builder.verts) swaying += v.col[3] != 0;
    EXPECT_EQ(swaying, c.pineVertices) << name(static_cast<int>(c.kind));
  }
}

TEST(Services, LighthouseBandsAlternateRedAndWhiteUpTo1_8) {
  Built lighthouse = build(Kind::lighthouse, 1, 0);
  // Base: 10 side quads and a 10-triangle cap, then six 12-segment bands.
  size_t at = 10 * 6 + 10 * 3;
  // A band is twelve quads, 72 vertices, without caps, so the offset starts at 90 and moves on by
  // 72 a band. The last band starts at 0.12 + 0.28 * 5 = 1.52 and ends at 1.8.
  for (int k = 0; k < 6; ++k) {
    auto band = boundsOf(lighthouse.builder.verts, at, at + 72);
    EXPECT_EQ(colourOf(lighthouse.builder.verts[at]), k % 2 == 0 ? 0xD23A2Eu : render::kCream) << k;
    EXPECT_NEAR(band.min.y, 0.12f + 0.28f * k, 1e-5f);
    EXPECT_NEAR(band.max.y - band.min.y, 0.28f, 1e-5f);
    at += 72;
  }
  // After the loop the offset stands just past the sixth band, so stepping back 72 reaches it
  // again.
  EXPECT_NEAR(boundsOf(lighthouse.builder.verts, at - 72, at).max.y, 1.8f, 1e-5f);
}

// ---- Houses ----

struct LookColours {
  // The table rows below are filled by position, so moving a field here would silently give its
  // colours to another part of the house.
  uint32_t cottageWall, tiles, thatch, cottageDoor, townWall, townRoof, townDoor, villaWall, villaRoof;
};

TEST(Houses, LooksTakeTheirColoursFromTheTables) {
  // Row i belongs to look i. The expected colours are written out in full, so a deliberate change
  // to a house colour must be made here too.
  const LookColours table[8] = {
      {0xF1E3C6, 0x8C5A3C, 0xB98A45, 0x5E8C4A, 0xDDE2E2, 0x4F6F96, 0x3E6E9A, 0xF4F0E6, 0x6B6E72},
      {0xF3D9A4, 0xC4553B, 0xD2AE5E, 0x7A4E2C, 0xF4F0E6, 0x6B6E72, 0x4A3A2A, 0xF1E3C6, 0xC4553B},
      {0xEBCDB6, 0xB8743A, 0x9C7B52, 0xA83A2E, 0xD3DDBA, 0x4F6F96, 0x5E8C4A, 0xF3D9A4, 0x8C5A3C},
      {0xDDE2E2, 0x5E8C4A, 0xE3C985, 0x3E6E9A, 0xE8C796, 0x4F6F96, 0x7A4E2C, 0xEBCDB6, 0x4F6F96},
      {0xF4F0E6, 0x6B6E72, 0xB98A45, 0x4A3A2A, 0xF1E3C6, 0xC4553B, 0xA83A2E, 0xDDE2E2, 0x6B6E72},
      {0xD3DDBA, 0x4F6F96, 0xD2AE5E, 0x5E8C4A, 0xF3D9A4, 0xB8743A, 0x3E6E9A, 0xF4F0E6, 0xC4553B},
      {0xE8C796, 0x8C5A3C, 0x9C7B52, 0x7A4E2C, 0xEBCDB6, 0x4F6F96, 0x4A3A2A, 0xF1E3C6, 0x8C5A3C},
      {0xF1E3C6, 0xC4553B, 0xE3C985, 0xA83A2E, 0xDDE2E2, 0x6B6E72, 0x5E8C4A, 0xF3D9A4, 0x4F6F96},
  };
  // The house body is built right after the plot (and path): its walls are the
  // first side colour after them, its roof's near slope the roof colour.
  auto wallOf = [](const MeshBuilder& b) { return testmodels::boxesOf(b, 60)[0].side; };
  // In the wall helper, 60 skips two boxes of 30 vertices, so adding or removing a box before the
  // body would make it read the wrong part.
  for (int look = 0; look < 8; ++look) {
    const LookColours& c = table[look];
    SCOPED_TRACE("look " + std::to_string(look));
    Built one = build(Kind::cottage, 1, look), two = build(Kind::cottage, 2, look), three = build(Kind::cottage, 3, look);
    EXPECT_EQ(wallOf(one.builder), c.cottageWall);
    // Walls are shaded by level: the cottage by 1.03 at level 3, the townhouse by 0.97 at level 2.
    // The plain table colour is therefore expected at level 1.
    EXPECT_EQ(wallOf(three.builder), render::shade(c.cottageWall, 1.03f));
    EXPECT_GT(countColour(one.builder, c.thatch), 0);
    // The cottage's roof changes from the thatch column at level 1 to the tiles column at level 2.
    EXPECT_GT(countColour(two.builder, c.tiles), 0);
    EXPECT_GT(countColour(one.builder, c.cottageDoor), 0);
    Built town = build(Kind::townhouse, 1, look), town2 = build(Kind::townhouse, 2, look);
    EXPECT_EQ(wallOf(town.builder), c.townWall);
    EXPECT_EQ(wallOf(town2.builder), render::shade(c.townWall, 0.97f));
    EXPECT_GT(countColour(town.builder, c.townRoof), 0);
    EXPECT_GT(countColour(town.builder, c.townDoor), 0);
    Built villa = build(Kind::villa, 1, look);
    EXPECT_EQ(wallOf(villa.builder), c.villaWall);
    EXPECT_GT(countColour(villa.builder, c.villaRoof), 0);
  }
}

// Counts flowers by their sway byte, so a plant with another sway value is left out. Sixteen
// flowers are 1440 vertices; the integer division would hide an incomplete flower.
int flowersIn(const MeshBuilder& b) {
  int n = 0;
  for (const render::Vertex& v : b.verts) n += v.col[3] == render::kSwayFlowers;
  return n / 90;  // a stem box and an unsubdivided blossom
}

// Follows one look of each house through its levels, using counts of flowers, colours and window
// rows as signs of the added parts.
TEST(Houses, GrowWithTheirLevel) {
  Built one = build(Kind::cottage, 1, 0), two = build(Kind::cottage, 2, 0), three = build(Kind::cottage, 3, 0);
  EXPECT_EQ(flowersIn(one.builder), 9 + 7);
  EXPECT_EQ(flowersIn(two.builder), 12 + 10);
  // The two colours are look 0's tiles and thatch from the table of looks, so a different look
  // here would need different colours.
  EXPECT_EQ(countColour(one.builder, 0x8C5A3C), 0) << "thatch at level 1";
  EXPECT_GT(countColour(one.builder, 0xB98A45), 0);
  // Look 0: flower boxes, no shutters (the door colour only on the door).
  EXPECT_GT(countColour(one.builder, render::shade(0xE8505B, 0.94f)), 0);
  // The two looks have different door colours, so each is counted in its own; look 1 must show its
  // colour on more vertices than look 0 does.
  EXPECT_LT(countColour(one.builder, 0x5E8C4A), countColour(build(Kind::cottage, 1, 1).builder, 0x7A4E2C));
  EXPECT_GT(two.builder.verts.size(), one.builder.verts.size()) << "the annex";
  // Box 0 after the two skipped ones is the house body, whose top is the height of the walls
  // without the roof.
  auto walls = testmodels::boxesOf(three.builder, 60)[0].bounds;
  EXPECT_NEAR(walls.max.y, 0.85f, 1e-6f);
  EXPECT_NEAR(three.chimneys[0].y, 1.51f, 1e-5f);
  // Townhouse: one row of front windows more per level; a balcony at level 3.
  auto frontGlass = [](const MeshBuilder& b) {
    // Heights are rounded to hundredths so that float noise cannot split one edge into two, and
    // the set drops repeats. Two rows of windows give four heights, and half of that is 2.
    std::set<int> rows;
    for (const render::Vertex& v : b.verts)
      if (colourOf(v) == render::kGlass && std::fabs(v.pos.z - 1.525f) < 0.011f) rows.insert(static_cast<int>(std::lround(v.pos.y * 100)));
    return rows.size() / 2;  // bottom and top of each row's glass
  };
  EXPECT_EQ(frontGlass(build(Kind::townhouse, 1, 0).builder), 2u);
  EXPECT_EQ(frontGlass(build(Kind::townhouse, 3, 0).builder), 4u);
  // Villa: the pond from level 2, two beds of fourteen from level 3.
  MeshBuilder v1 = build(Kind::villa, 1, 2).builder, v2 = build(Kind::villa, 2, 2).builder, v3 = build(Kind::villa, 3, 2).builder;
  EXPECT_EQ(countColour(v1, 0x5D9CC8), 0);
  EXPECT_GT(countColour(v2, 0x5D9CC8), 0);
  // Level 2 brings the pond but no beds yet, so flowers must be absent here and appear at level 3.
  EXPECT_EQ(flowersIn(v2), 0);
  EXPECT_EQ(flowersIn(v3), 28);
}

// Both looks have the wall 0xF1E3C6, and 0 / 3 = 0 and 7 / 3 = 2 are both even, so the chimney
// stays at 1.35. The models must still differ, as their roof and door colours do.
TEST(Houses, LooksZeroAndSevenShareTheWallButNotTheDetails) {
  Built zero = build(Kind::cottage, 1, 0), seven = build(Kind::cottage, 1, 7);
  auto wallOf = [](const MeshBuilder& b) { return testmodels::boxesOf(b, 60)[0].side; };
  EXPECT_EQ(wallOf(zero.builder), wallOf(seven.builder));
  EXPECT_FALSE(same(zero.builder, seven.builder));
  EXPECT_NEAR(zero.chimneys[0].x, 1.35f, 1e-6f);
  EXPECT_NEAR(seven.chimneys[0].x, 1.35f, 1e-6f);
}

TEST(Houses, EveryVillaShowsItsFrontDoor) {
  // Looking at the entrance from the path, the first thing met at the
  // door's middle is the door leaf (or a panel or the glass on it).
  const uint32_t leaf = 0x5A3B24, panel = render::shade(leaf, 0.82f);
  for (int level = 1; level <= 3; ++level)
    for (int look = 0; look < 8; ++look) {
      Built villa = build(Kind::villa, level, look);
      for (float y : {0.1f, 0.25f}) {
        // The ray starts in front of the house and runs towards negative z. Anything standing
        // before the door is hit first and shows its own colour, which fails the check.
        testmodels::Hit hit = testmodels::firstHit(villa.builder.verts, {1.5f, y, 2.95f}, {0, 0, -1});
        EXPECT_TRUE(hit.colour == leaf || hit.colour == panel)
            << "level " << level << " look " << look << " at " << y << std::hex << ": 0x" << hit.colour;
      }
    }
}

// ---- Market ----

TEST(Market, TheAwningCoversItsPosts) {
  // Two stalls, at x 0.2 and 1.1, with four posts each are probed from above at the posts' places.
  // A post that rises through the awning would show its side or its brightened top.
  Built market = build(Kind::market, 1, 0);
  const uint32_t post = 0x6E4A2C, postTop = render::shade(post, 1.06f);
  for (float x : {0.2f, 1.1f})
    for (float px : {x + 0.03f, x + 0.67f})
      for (float pz : {0.28f, 0.57f}) {
        testmodels::Hit hit = testmodels::topHit(market.builder.verts, px, pz);
        EXPECT_NE(hit.colour, post) << px << ", " << pz;
        EXPECT_NE(hit.colour, postTop) << px << ", " << pz << ": the post pierces the awning";
        // Under the awning the post still holds it up, ending just below it.
        float awning = 0.66f - 0.12f * (pz - 0.2f) / 0.5f;
        // The distance is taken from a start at y = 100, so the difference is the height of the
        // surface met. The awning falls from 0.66 at z 0.2, which gives about 0.641 at z 0.28 and
        // 0.571 at z 0.57.
        EXPECT_NEAR(100 - hit.distance, awning, 0.005f);
      }
}

// ---- Warehouse, harbour, shipyard ----

TEST(Warehouse, GrowsFromLevelTwoAndStaysLevelThreeAbove) {
  EXPECT_TRUE(same(build(Kind::warehouse, 0, 0).builder, build(Kind::warehouse, 1, 0).builder));
  EXPECT_TRUE(same(build(Kind::warehouse, 4, 0).builder, build(Kind::warehouse, 3, 0).builder));
  MeshBuilder one = build(Kind::warehouse, 1, 0).builder, two = build(Kind::warehouse, 2, 0).builder,
              three = build(Kind::warehouse, 3, 0).builder;
  // Each extension is recognised by a colour that the level below does not use, so reusing one of
  // these colours elsewhere on the warehouse would break the test.
  EXPECT_EQ(countColour(one, 0xB08355), 0);
  EXPECT_GT(countColour(two, 0xB08355), 0) << "the right shed";
  EXPECT_EQ(countColour(two, 0xF2CF4A), 0);
  EXPECT_GT(countColour(three, 0xF2CF4A), 0) << "the lamp";
  // Both models stand on the same ground, so comparing their highest points measures how much
  // level 3 adds.
  EXPECT_NEAR(boundsOf(three.verts).max.y - boundsOf(two.verts).max.y, 0.25f, 1e-5f);
}

TEST(Shipyard, Has412HullQuadsWithTheTopStrakeShortAtTheStern) {
  MeshBuilder yard = build(Kind::shipyard, 1, 0).builder;
  int planks = countColour(yard, 0xA67543) + countColour(yard, 0xB8854F);
  // The planks are painted in two colours and counted together: 148 quads of six vertices, 888 in
  // all.
  EXPECT_EQ(planks, 2 * 74 * 6);
  // The height limit of 0.47 singles out the top strake from other planks in the same colour. Its
  // furthest x must be seven steps of 0.194 from 0.53, which is 1.888.
  float topStrakeEnd = 0;
  for (const render::Vertex& v : yard.verts)
    if (colourOf(v) == 0xB8854F && v.pos.y > 0.47f) topStrakeEnd = std::fmax(topStrakeEnd, v.pos.x);
  EXPECT_NEAR(topStrakeEnd, 0.53f + 0.194f * 7, 1e-4f);
}

// ---- Decorations ----

TEST(Decorations, RoadCobblesXmasSwayAndLightFenceBulbs) {
  MeshBuilder road = build(Kind::road, 1, 0).builder;
  // The first 30 vertices are the box under the cobbles and are skipped, leaving nine cobbles in
  // rows of three.
  auto cobbles = testmodels::boxesOf(road, 30);
  ASSERT_EQ(cobbles.size(), 9u);
  const uint32_t firstRow[3] = {0xB2ADA1, 0xB6B1A4, 0xAEA99D};
  for (int j = 0; j < 3; ++j) EXPECT_EQ(cobbles[j].side, firstRow[j]) << j;
  // Boxes 3 to 5 are the middle row. The right edge of box 4 lies 0.02 beyond the left edge of box
  // 5, so a positive difference means overlap.
  EXPECT_NEAR(cobbles[4].bounds.max.x - cobbles[5].bounds.min.x, 0.02f, 1e-5f) << "the middle row overlaps";
  for (const auto& c : cobbles) EXPECT_LE(c.bounds.max.x, 0.96f + 1e-6f);

  int branches = 0;
  for (const render::Vertex& v : build(Kind::xmastree, 1, 0).builder.verts) {
    // A vertex either carries the tree's own sway value or none, so a part given another plant's
    // sway would fail here.
    if (v.col[3] == render::kSwayXmasTree) ++branches;
    else EXPECT_EQ(v.col[3], 0);
  }
  EXPECT_EQ(branches, 3 * 10 * 6);

  MeshBuilder fence = build(Kind::lightfence, 1, 0).builder;
  const uint32_t bulbs[4] = {0xE8505B, 0xF2B33D, 0x5FA544, 0x6F8FE0};
  // Skips the four 30-vertex boxes that come before the first wire. From there the model is read
  // strictly in build order, a wire and then its bulb.
  size_t at = 4 * 30;
  for (int k = 0; k < 9; ++k) {
    at += 30;  // the wire
    // The four colours repeat along the wire, so the ninth bulb, k = 8, has the first colour
    // again. The 0.94 is the shading of the ball's first face.
    EXPECT_EQ(colourOf(fence.verts[at]), render::shade(bulbs[k % 4], 0.94f)) << k;
    // Bulb centres are 0.1 apart and 0.022 is the radius, so the first bulb begins near 0.078. The
    // tolerance is wide because a faceted ball need not reach its full radius along x.
    EXPECT_NEAR(boundsOf(fence.verts, at, at + 60).min.x, 0.1f + 0.1f * k - 0.022f, 0.005f);
    at += 60;
  }
  // Nine wires and bulbs of 90 vertices after the first 120 make 930, and nothing may follow the
  // last bulb.
  EXPECT_EQ(at, fence.verts.size());
}

}  // namespace
