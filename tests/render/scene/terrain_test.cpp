// The island's ground arrays, the water grid fitted to the ground, the
// regrowth matrix and the nature fingerprint against their golden values;
// pure CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/island/newgame.h"
#include "core/model/state.h"
#include "render/scene/scene.h"
#include "render/scene/terrain.h"

namespace {

using Ground = std::array<uint8_t, core::kTileCount>;

Ground allLand() {
  Ground g;
  g.fill(2);
  return g;
}

float corner(const render::CornerHeights& h, int cx, int cz) { return h[cz * 49 + cx]; }

TEST(Terrain, AnIslandWithoutWaterSlopesOnlyAtItsRim) {
  Ground g = allLand();
  render::LandDistance d;
  render::landDistance(g, &d);
  render::CornerHeights h;
  render::cornerHeights(g, d, &h);
  EXPECT_FLOAT_EQ(corner(h, 10, 10), 0);
  EXPECT_FLOAT_EQ(corner(h, 0, 10), -0.12f - 0.14f * 2);   // an edge: two outside tiles
  EXPECT_FLOAT_EQ(corner(h, 0, 0), -0.12f - 0.14f * 3);    // a grid corner: three
  EXPECT_FLOAT_EQ(corner(h, 48, 48), -0.12f - 0.14f * 3);
}

TEST(Terrain, ALoneWaterTileAndTheOpenSea) {
  Ground g = allLand();
  g[20 * 48 + 20] = 0;
  render::LandDistance d;
  render::landDistance(g, &d);
  EXPECT_EQ(d[20 * 48 + 20], 1);
  render::CornerHeights h;
  render::cornerHeights(g, d, &h);
  for (auto [cx, cz] : {std::pair{20, 20}, {21, 20}, {20, 21}, {21, 21}}) EXPECT_FLOAT_EQ(corner(h, cx, cz), -0.26f);

  Ground sea{};  // all water: no land anywhere, every distance stays 99
  render::landDistance(sea, &d);
  EXPECT_EQ(d[0], 99);
  Ground half{};
  for (int z = 0; z < 48; ++z)
    for (int x = 0; x < 10; ++x) half[z * 48 + x] = 1;
  render::landDistance(half, &d);
  EXPECT_EQ(d[5 * 48 + 10], 1);
  EXPECT_EQ(d[5 * 48 + 30], 21);
  render::cornerHeights(half, d, &h);
  EXPECT_FLOAT_EQ(corner(h, 30, 5), -0.55f - 0.14f * 6);  // far out: −1.39
  EXPECT_NEAR(corner(h, 30, 5), -1.39f, 1e-6);
  EXPECT_FLOAT_EQ(corner(h, 11, 5), -0.55f - 0.14f * 1);
  render::ShoreImage shore;
  render::shoreImage(half, d, &shore);
  EXPECT_EQ(shore[5 * 48 + 9], 255);
  EXPECT_EQ(shore[5 * 48 + 10], 226);
  EXPECT_EQ(shore[5 * 48 + 11], 169);  // distance 2: 169, not 170
  EXPECT_EQ(shore[5 * 48 + 12], 113);
  EXPECT_EQ(shore[5 * 48 + 13], 56);
  EXPECT_EQ(shore[5 * 48 + 14], 0);
}

// A water cell of the grid by its corners.
struct Cell {
  float x0, z0, x1, z1;
};

bool sameCell(const render::Vertex* a, const render::Vertex* b) {
  for (int i = 0; i < 6; ++i)
    if (a[i].pos.x != b[i].pos.x || a[i].pos.y != b[i].pos.y || a[i].pos.z != b[i].pos.z) return false;
  return true;
}

// The cells of the whole grid that `fitted` leaves out; it must keep the
// others whole and in the whole grid's order. `jumps` gets where the fitted
// list jumps: the start of every row (160 cells of the grid, then 24 of
// each skirt) and every cell kept after cells left out.
std::vector<Cell> leftOut(const std::vector<render::Vertex>& whole, const std::vector<render::Vertex>& fitted,
                          std::vector<int32_t>* jumps) {
  std::vector<Cell> cells;
  jumps->clear();
  size_t kept = 0;
  bool gap = false;
  for (size_t i = 0; i < whole.size(); i += 6) {
    const size_t cell = i / 6;
    const bool rowStart = cell < 160 * 160 ? cell % 160 == 0 : (cell - 160 * 160) % 24 == 0;
    if (kept + 6 <= fitted.size() && sameCell(&whole[i], &fitted[kept])) {
      if (rowStart || gap) jumps->push_back(static_cast<int32_t>(kept));
      kept += 6;
      gap = false;
      continue;
    }
    gap = true;
    cells.push_back({whole[i].pos.x, whole[i].pos.z, whole[i + 2].pos.x, whole[i + 2].pos.z});
  }
  EXPECT_EQ(kept, fitted.size()) << "every kept cell is one of the whole grid's, in its order";
  return cells;
}

// Land over tiles x0..x1 − 1 × z0..z1 − 1, sea elsewhere. The grid's lines
// lie at 0.8 k − 40, so a cell fits in a tile only where a line falls in its
// first fifth (tile 20: the line at 20.0; tile 21: none, 20.8 and 21.6).
// A block's tiles flat at 0 are those a tile inside its rim, and a cell is
// left out when every tile it reaches into is one of them: in the block
// 10..29 the flat square 11..29 holds the cells from 11.2 to 28.8, 22 a
// side, those straddling a tile's edge among them.
// A tile less a lot's part of it, for holes inside it, against one side,
// across its diagonal, at a corner, over two sides and over all of it:
// every piece faces up at height 0, lies outside the hole and takes the
// colour of the tile's triangle it lies in; each colour covers its
// triangle's area less the hole's part of it; and the tile's edges carry
// no corner but the tile's and the hole's.
TEST(Terrain, ATileAroundALotKeepsItsColoursAndEdgesAndLeavesTheHoleOut) {
  const struct {
    float x0, z0, x1, z1;  // the hole, in the tile's own units
  } holes[] = {{0.3f, 0.2f, 0.7f, 0.6f},  {0.05f, 0.05f, 1, 1}, {0, 0.05f, 0.95f, 1},    {0.2f, 0.6f, 0.5f, 0.9f},
               {0.6f, 0.1f, 0.9f, 0.4f},  {0, 0, 0.4f, 0.4f},    {0.05f, 0, 0.95f, 1}, {0, 0, 1, 1},
               {0.001f, 0.3f, 0.999f, 0.35f}};
  const float fx = 17, fz = 29;
  constexpr uint32_t kFirst = 0x336699, kSecond = 0x996633;
  for (const auto& h : holes) {
    SCOPED_TRACE(::testing::Message() << h.x0 << " " << h.z0 << " " << h.x1 << " " << h.z1);
    const render::MeshBuilder::Lot hole{fx + h.x0, fz + h.z0, fx + h.x1, fz + h.z1};
    const float hx0 = hole.x0 - fx, hz0 = hole.z0 - fz, hx1 = hole.x1 - fx, hz1 = hole.z1 - fz;
    render::MeshBuilder b;
    render::tileAroundLot(b, fx, fz, hole, kFirst, kSecond);
    ASSERT_EQ(b.verts.size() % 3, 0u);
    double area[2] = {0, 0};
    for (size_t v = 0; v < b.verts.size(); v += 3) {
      const render::Vertex* t3 = &b.verts[v];
      double cx = 0, cz = 0;
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t3[k].pos.y, 0);
        EXPECT_EQ(t3[k].nor.x, 0);
        EXPECT_EQ(t3[k].nor.y, 1);
        EXPECT_EQ(t3[k].nor.z, 0);
        cx += (t3[k].pos.x - fx) / 3, cz += (t3[k].pos.z - fz) / 3;
        // A corner on the tile's edge is the tile's or the hole's.
        const float lx = t3[k].pos.x - fx, lz = t3[k].pos.z - fz;
        if (lx == 0 || lx == 1 || lz == 0 || lz == 1) {
          const bool tileCorner = (lx == 0 || lx == 1) && (lz == 0 || lz == 1);
          const bool holeCorner = (lx == hx0 || lx == hx1) && (lz == hz0 || lz == hz1);
          EXPECT_TRUE(tileCorner || holeCorner) << lx << " " << lz;
        }
      }
      EXPECT_FALSE(cx > hx0 && cx < hx1 && cz > hz0 && cz < hz1) << "a piece within the hole";
      const bool first = cz - cx > 0;
      const uint32_t colour = (uint32_t{t3[0].col[0]} << 16) | (uint32_t{t3[0].col[1]} << 8) | t3[0].col[2];
      EXPECT_EQ(colour, first ? kFirst : kSecond) << cx << " " << cz;
      const double ax = t3[1].pos.x - t3[0].pos.x, az = t3[1].pos.z - t3[0].pos.z;
      const double bx = t3[2].pos.x - t3[0].pos.x, bz = t3[2].pos.z - t3[0].pos.z;
      area[first ? 0 : 1] += std::fabs(ax * bz - az * bx) / 2;
    }
    // The hole's part on each side of the diagonal z = x, by integration
    // over its columns: within a column of width dx the diagonal's side is
    // the area above (first) or below (second) the line.
    double holeFirst = 0, holeSecond = 0;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
      const double x = h.x0 + (h.x1 - h.x0) * (i + 0.5) / steps, dx = (h.x1 - h.x0) / steps;
      const double below = std::clamp(x, static_cast<double>(h.z0), static_cast<double>(h.z1)) - h.z0;
      holeSecond += below * dx;
      holeFirst += (h.z1 - h.z0 - below) * dx;
    }
    EXPECT_NEAR(area[0], 0.5 - holeFirst, 1e-4);
    EXPECT_NEAR(area[1], 0.5 - holeSecond, 1e-4);
  }
}

// A kind's lot is its largest box on the ground no higher than 0.05, and
// only where the builder's transform moves it without turning.
TEST(Terrain, ABuilderKeepsItsLargestLowBoxOnTheGroundAsItsLot) {
  render::MeshBuilder b;
  b.box({0.1f, 0, 0.1f}, {0.5f, 0.02f, 0.5f}, 0xFFFFFF, false);
  b.box({0.05f, 0, 0.05f}, {1.95f, 0.015f, 1.95f}, 0xFFFFFF, false);  // the lot
  b.box({0, 0, 0}, {2, 0.2f, 2}, 0xFFFFFF, false);                    // too high
  b.box({0, 0.01f, 0}, {2, 0.03f, 2}, 0xFFFFFF, false);               // off the ground
  b.push(render::rotateY(0.3f));
  b.box({0, 0, 0}, {2, 0.01f, 2}, 0xFFFFFF, false);  // turned
  b.pop();
  EXPECT_FLOAT_EQ(b.lot.x0, 0.05f);
  EXPECT_FLOAT_EQ(b.lot.z0, 0.05f);
  EXPECT_FLOAT_EQ(b.lot.x1, 1.95f);
  EXPECT_FLOAT_EQ(b.lot.z1, 1.95f);
  b.push(render::translate(3, 0, 4));
  b.box({0, 0, 0}, {2, 0.01f, 2.5f}, 0xFFFFFF, false);  // moved: larger still
  b.pop();
  EXPECT_FLOAT_EQ(b.lot.x0, 3);
  EXPECT_FLOAT_EQ(b.lot.z1, 6.5f);
}

TEST(WaterGrid, LeavesOutTheCellsOverFlatLandOnly) {
  const struct {
    const char* name;
    int x0, z0, x1, z1;
    int lakeX, lakeZ;  // one sea tile in the land, or −1
    int cells;         // left out
    float firstX, firstZ;
  } kCases[] = {
      {"a single land tile", 20, 20, 21, 21, -1, -1, 0, 0, 0},
      {"a 3 x 3 block off the lines", 20, 20, 23, 23, -1, -1, 0, 0, 0},
      {"a 3 x 3 block on a line", 19, 19, 22, 22, -1, -1, 1, 20, 20},
      {"a block of 20 x 20", 10, 10, 30, 30, -1, -1, 22 * 22, 11.2f, 11.2f},
      {"the block with a lake", 10, 10, 30, 30, 20, 20, 22 * 22 - 5 * 5, 11.2f, 11.2f},  // cells from 18.4 to 22.4 touch 19..21
      {"land up to the grid's corner", 0, 0, 10, 10, -1, -1, 9 * 9, 1.6f, 1.6f},      // flat 1..8: cells 1.6 to 8.8
      {"land everywhere", 0, 0, 48, 48, -1, -1, 56 * 56, 1.6f, 1.6f},                 // flat 1..46: 1.6 to 46.4
  };
  std::vector<render::Vertex> whole, fitted;
  render::buildWaterGrid(whole);
  for (const auto& c : kCases) {
    Ground g{};
    for (int z = c.z0; z < c.z1; ++z)
      for (int x = c.x0; x < c.x1; ++x) g[z * 48 + x] = 2;
    if (c.lakeX >= 0) g[c.lakeZ * 48 + c.lakeX] = 0;
    render::LandDistance d;
    render::landDistance(g, &d);
    render::CornerHeights h;
    render::cornerHeights(g, d, &h);
    render::ShoreImage shore;
    render::shoreImage(g, d, &shore);
    std::vector<int32_t> breaks, jumps;
    render::buildWaterGrid(fitted, h, &breaks);
    EXPECT_EQ(fitted.size(), 167424u - 6u * static_cast<size_t>(c.cells)) << c.name;
    std::vector<Cell> cells = leftOut(whole, fitted, &jumps);
    EXPECT_EQ(breaks, jumps) << c.name << ": the list breaks where it jumps";
    ASSERT_EQ(cells.size(), static_cast<size_t>(c.cells)) << c.name;
    if (cells.empty()) continue;
    // The grid's lines are computed in float: 1.6 is 1.5999985.
    EXPECT_NEAR(cells[0].x0, c.firstX, 1e-4f) << c.name;
    EXPECT_NEAR(cells[0].z0, c.firstZ, 1e-4f) << c.name;
    // No cell left out lies over the shore or next to it: the tiles it
    // reaches into and their neighbours are land, and all their shore texels
    // read 255.
    for (const Cell& cell : cells) {
      const int tx0 = static_cast<int>(std::floor(cell.x0)) - 1, tx1 = static_cast<int>(std::ceil(cell.x1));
      const int tz0 = static_cast<int>(std::floor(cell.z0)) - 1, tz1 = static_cast<int>(std::ceil(cell.z1));
      ASSERT_TRUE(tx0 >= 0 && tz0 >= 0 && tx1 < 48 && tz1 < 48) << c.name << ": a cell at " << cell.x0 << ", " << cell.z0;
      for (int z = tz0; z <= tz1; ++z)
        for (int x = tx0; x <= tx1; ++x) {
          EXPECT_NE(g[z * 48 + x], 0) << c.name << ": tile " << x << ", " << z << " by " << cell.x0 << ", " << cell.z0;
          EXPECT_EQ(shore[z * 48 + x], 255) << c.name << ": tile " << x << ", " << z;
        }
    }
  }
}

TEST(Terrain, RegrowthSinksRocksAndShrinksPlants) {
  core::Nature rock;
  rock.kind = core::NatureKind::stone;
  rock.x = 5, rock.y = 7;
  rock.bornAt = 100;
  rock.growSeconds = 50;
  render::M4 m = render::Scene::natureMatrix(rock, 100);
  EXPECT_FLOAT_EQ(m.m[13], -0.45f);
  EXPECT_FLOAT_EQ(m.m[12], 5);
  EXPECT_FLOAT_EQ(m.m[0], 1);
  m = render::Scene::natureMatrix(rock, 125);
  EXPECT_FLOAT_EQ(m.m[13], -0.225f);
  core::Nature tree = rock;
  tree.kind = core::NatureKind::oak;
  m = render::Scene::natureMatrix(tree, 100);
  EXPECT_FLOAT_EQ(m.m[0], 0.2f);
  EXPECT_FLOAT_EQ(m.m[5], 0.2f);
  EXPECT_FLOAT_EQ(m.m[12], 5 + 0.5f - 0.1f);  // centred on the tile
  EXPECT_FLOAT_EQ(m.m[14], 7 + 0.5f - 0.1f);
  m = render::Scene::natureMatrix(tree, 200);
  EXPECT_FLOAT_EQ(m.m[0], 1);
  EXPECT_FLOAT_EQ(m.m[12], 5);
  tree.bornAt = 0;  // there from the start: grown whatever the duration
  m = render::Scene::natureMatrix(tree, 100);
  EXPECT_FLOAT_EQ(m.m[0], 1);
}

TEST(Terrain, TheNatureFingerprintFollowsGrowthWorkAndZones) {
  core::Game game;
  core::newGame(game, 1000, 7, core::kHomeIslandSeed);
  ASSERT_FALSE(game.nature.empty());
  render::Scene scene;
  uint64_t base = scene.natureKey(game, 2000);
  EXPECT_EQ(base, scene.natureKey(game, 2000));
  core::Nature& n = game.nature.front();
  n.bornAt = 1000;
  n.growSeconds = 160;
  uint64_t k0 = scene.natureKey(game, 1000 + 10);  // 1/16
  EXPECT_NE(k0, base);
  EXPECT_EQ(scene.natureKey(game, 1000 + 19), k0);  // still the first sixteenth
  EXPECT_NE(scene.natureKey(game, 1000 + 21), k0);
  EXPECT_EQ(scene.natureKey(game, 5000), base);    // grown again: as before
  n.bornAt = 0;
  core::Gather g;
  g.phase = core::GatherPhase::Working;
  g.targetX = n.x, g.targetZ = n.y;
  game.gathers.push_back(g);
  EXPECT_NE(scene.natureKey(game, 2000), base);
  game.gathers.back().phase = core::GatherPhase::ToStore;
  EXPECT_EQ(scene.natureKey(game, 2000), base);
}

}  // namespace
