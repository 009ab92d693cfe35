// Boats, the marker and the construction sites.
#include "render/models/boats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/models/construction.h"
#include "render/scene/gl.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::MeshBuilder;
using testmodels::boxesOf;

bool same(const MeshBuilder& a, const MeshBuilder& b) {
  return a.verts.size() == b.verts.size() &&
         std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(render::Vertex)) == 0;
}

MeshBuilder vessel(int type) {
  MeshBuilder builder;
  render::buildVessel(builder, type);
  return builder;
}

TEST(Boats, AnyOtherTypeIsThePassengerShip) {
  for (int type : {5, -1, 99}) EXPECT_TRUE(same(vessel(type), vessel(4))) << type;
  for (int type = 0; type < 4; ++type) EXPECT_FALSE(same(vessel(type), vessel(4))) << type;
}

TEST(Boats, TheRowboatsOarsMirrorEachOtherInZ) {
  MeshBuilder boat = vessel(0);
  // Hull: two side quads, bow, bow and keel triangles, the transom, the stripe box, the deck
  // and its point (66 vertices); then the thwart box, then the oars.
  size_t oars = 66 + 30;
  ASSERT_EQ(boat.verts.size(), oars + 4 * 30);
  std::vector<testmodels::BoxSeen> boxes = boxesOf(boat, oars);
  ASSERT_EQ(boxes.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    const testmodels::Bounds& port = boxes[static_cast<size_t>(i)].bounds;
    const testmodels::Bounds& starboard = boxes[static_cast<size_t>(i) + 2].bounds;
    EXPECT_NEAR(port.min.z, -starboard.max.z, 1e-5f);
    EXPECT_NEAR(port.max.z, -starboard.min.z, 1e-5f);
    EXPECT_NEAR(port.min.y, starboard.min.y, 1e-5f);
    EXPECT_NEAR(port.max.x, starboard.max.x, 1e-5f);
    EXPECT_LT(port.max.z, -0.15f);
  }
}

TEST(Boats, TheBowRisesAboveTheDeckPoint) {
  MeshBuilder builder;
  render::hull(builder, 1.5f, 0.28f, 0.2f, 0x2F5E8C, 0xF2EEE4);
  float bow = -1, deck = -1;
  for (const render::Vertex& v : builder.verts) {
    if (std::fabs(v.pos.x - 0.75f) < 1e-5f) bow = v.pos.y;
    if (std::fabs(v.pos.x - 0.71f) < 1e-5f) deck = v.pos.y;
  }
  EXPECT_NEAR(bow, 1.15f * 0.2f, 1e-6f);
  EXPECT_NEAR(deck, 1.08f * 0.2f, 1e-6f);
}

TEST(Ship, EachSailShowsOneCleanColourOnEachSide) {
  MeshBuilder ship;
  render::buildShip(ship);
  const uint32_t cloth = 0xF1E8D2, light = render::shade(cloth, 0.96f);
  const std::set<uint32_t> fronts{cloth, light};
  const std::set<uint32_t> backs{render::shade(cloth, 0.9f), render::shade(light, 0.9f)};
  // Points inside the main sail's cells (away from the seams, above the
  // cabin) and inside the jib's three panels, looked at from +z and from −z.
  std::vector<render::V3> points;
  auto sail = [](float u, float v) {
    float x0 = 0.2f - 1.05f * u, x1 = 0.2f - 0.95f * u, y0 = 0.78f + 0.02f * u, y1 = 1.75f + 0.25f * u;
    return render::V3{x0 + v * (x1 - x0), y0 + v * (y1 - y0), 0};
  };
  for (int j = 0; j < 5; ++j)
    for (int i = 1; i < 5; ++i) points.push_back(sail(0.1f + 0.2f * static_cast<float>(j), 0.1f + 0.2f * static_cast<float>(i)));
  const render::V3 head{0.3f, 1.95f, 0}, tack{1.95f, 0.62f, 0}, clew{0.42f, 0.64f, 0}, belly{0.89f, 1.07f, 0.12f};
  for (auto [p, q] : {std::pair{head, tack}, std::pair{tack, clew}, std::pair{clew, head}})
    points.push_back((p + q + belly) * (1.0f / 3));
  for (const render::V3& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    testmodels::Hit plus = testmodels::firstHit(ship.verts, {p.x, p.y, 3}, {0, 0, -1});
    testmodels::Hit minus = testmodels::firstHit(ship.verts, {p.x, p.y, -3}, {0, 0, 1});
    bool jib = p.x > 0.25f;
    // The jib's back is 0xD8D0BD and its front the plain cloth; the main
    // sail's back is its front a tenth darker. One side shows the back only.
    uint32_t shownFromMinus = minus.colour, shownFromPlus = plus.colour;
    EXPECT_NE(shownFromPlus, shownFromMinus) << "both sides show the same face";
    if (jib) {
      EXPECT_TRUE((shownFromPlus == cloth && shownFromMinus == 0xD8D0BDu) ||
                  (shownFromPlus == 0xD8D0BDu && shownFromMinus == cloth));
    } else {
      EXPECT_TRUE(backs.count(shownFromPlus) + backs.count(shownFromMinus) == 1 &&
                  fronts.count(shownFromPlus) + fronts.count(shownFromMinus) == 1)
          << std::hex << shownFromPlus << " " << shownFromMinus;
    }
  }
}

TEST(Marker, AOneByOneFrameIsFourOverlappingBars) {
  MeshBuilder builder;
  render::buildMarker(builder, 1, 1, 0x44AA44);
  std::vector<testmodels::BoxSeen> bars = boxesOf(builder);
  ASSERT_EQ(bars.size(), 4u);
  ASSERT_EQ(builder.verts.size(), 120u);
  EXPECT_NEAR(bars[0].bounds.max.z, 0.06f, 1e-6f);
  EXPECT_NEAR(bars[1].bounds.min.z, 0.94f, 1e-6f);
  EXPECT_NEAR(bars[2].bounds.max.x, 0.06f, 1e-6f);
  EXPECT_NEAR(bars[3].bounds.min.x, 0.94f, 1e-6f);
  for (const auto& bar : bars) {
    EXPECT_EQ(bar.side, 0x44AA44u);
    EXPECT_FLOAT_EQ(bar.bounds.min.y, 0.02f);
    EXPECT_FLOAT_EQ(bar.bounds.max.y, 0.05f);
  }
  MeshBuilder none;
  render::buildMarker(none, 0, 3, 0x44AA44);
  EXPECT_TRUE(none.verts.empty());
}

struct ScaffoldCount {
  int poles;       // boxes of pole height
  int rungs;
  int walkways;    // plank boxes / 3
  float height;
};

ScaffoldCount countScaffold(int w, int h) {
  MeshBuilder builder;
  render::buildScaffold(builder, w, h);
  ScaffoldCount count{0, 0, 0, 0};
  // All but the bucket are boxes; the bucket (a capped eight-sided cylinder) comes last.
  std::vector<testmodels::BoxSeen> boxes = boxesOf(builder);
  boxes.resize(boxes.size() - 3);  // whatever the bucket's vertices made of the last ones
  for (const auto& b : boxes) {
    float height = b.bounds.max.y - b.bounds.min.y;
    if (b.side == 0xB08355u && b.bounds.min.y == 0 && height > 0.5f &&
        std::fabs(b.bounds.max.x - b.bounds.min.x - 0.04f) < 1e-4f)  // not the ladder's 0.024 rails
      count.poles++, count.height = b.bounds.max.y;
    if (b.side == 0xB08355u && std::fabs(height - 0.012f) < 1e-5f) count.rungs++;
    if (b.side == 0xC9A06Au) count.walkways++;
  }
  count.walkways /= 3;
  return count;
}

TEST(Sites, ScaffoldPolesWalkwaysAndRungsFollowTheFootprint) {
  const struct {
    int w, h;
    int poles, walkways, rungs;
    float height;
  } cases[] = {
      {1, 1, 2 * 2 + 2 * 2, 2, 7, 0.8f},   // two poles on each edge
      {2, 2, 3 * 2 + 3 * 2, 2, 10, 1.05f}, // three on each edge
      {3, 2, 4 * 2 + 3 * 2, 2, 10, 1.05f}, // the smaller side sets the height
      {4, 4, 5 * 2 + 5 * 2, 4, 16, 1.55f},
      {5, 5, 6 * 2 + 6 * 2, 5, 18, 1.8f},  // a rung at exactly E − 0.1 (1.7) stays out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScaffoldCount n = countScaffold(c.w, c.h);
    EXPECT_EQ(n.poles, c.poles);
    EXPECT_EQ(n.walkways, c.walkways);
    EXPECT_EQ(n.rungs, c.rungs);
    EXPECT_NEAR(n.height, c.height, 1e-5f);
  }
}

TEST(Sites, ThePitsMiddleHeapSitsNearerTheBackAndBadSizesBuildNothing) {
  MeshBuilder pit;
  render::buildPit(pit, 2, 3);
  // The four earth boxes framing the pit and the pit box (150), then the
  // three heaps of 60 vertices.
  auto heapZ = [&](int i) {
    testmodels::Bounds b =
        testmodels::boundsOf(pit.verts, 150 + 60 * static_cast<size_t>(i), 210 + 60 * static_cast<size_t>(i));
    return (b.min.z + b.max.z) / 2;
  };
  EXPECT_NEAR(heapZ(0), 3 - 0.12f, 0.02f);
  EXPECT_NEAR(heapZ(1), 3 - 0.06f, 0.02f);
  EXPECT_NEAR(heapZ(2), 3 - 0.12f, 0.02f);
  EXPECT_TRUE(pit.stack.empty());
  for (auto build : {render::buildPit, render::buildFoundation, render::buildScaffold}) {
    MeshBuilder none;
    build(none, 0, 2);
    build(none, 2, -1);
    EXPECT_TRUE(none.verts.empty());
  }
}

TEST(Sites, TheDugPitShowsSunkBelowTheEarthAroundIt) {
  const uint32_t pitColour = 0x5E4430, pitTop = render::shade(pitColour, 1.06f);
  const uint32_t earth = 0x8C6A48, earthTop = render::shade(earth, 1.06f);
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 3}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    MeshBuilder pit;
    render::buildPit(pit, w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Seen from above: the pit over its whole area, the earth round it.
    for (float u : {0.3f, 0.5f, 0.7f})
      for (float v : {0.3f, 0.45f}) {
        testmodels::Hit hit = testmodels::topHit(pit.verts, 0.25f + u * (fw - 0.5f), 0.25f + v * (fh - 0.5f));
        EXPECT_EQ(hit.colour, pitTop) << u << ", " << v;
        EXPECT_NEAR(100 - hit.distance, 0.005f, 1e-4f);
      }
    for (auto [x, z] : {std::pair{0.15f, fh / 2}, std::pair{fw / 2, 0.15f}, std::pair{fw - 0.15f, fh / 2}}) {
      EXPECT_EQ(testmodels::topHit(pit.verts, x, z).colour, earthTop) << x << ", " << z;
    }
  }
}

TEST(Sites, TheFoundationHasFourPlanksAndAPalletOfBricks) {
  MeshBuilder builder;
  render::buildFoundation(builder, 2, 2);
  std::vector<testmodels::BoxSeen> boxes = boxesOf(builder);
  ASSERT_EQ(boxes.size(), 8u);
  EXPECT_EQ(boxes[1].side, 0xA9A59Cu);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(boxes[2 + static_cast<size_t>(k)].side, k % 2 ? 0x94653Bu : 0x8C6038u);
    EXPECT_NEAR(boxes[2 + static_cast<size_t>(k)].bounds.min.y, 0.035f * static_cast<float>(k), 1e-6f);
  }
  EXPECT_EQ(boxes[7].side, 0xB5603Fu);
}

}  // namespace
