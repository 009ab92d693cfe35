// The ground of the island as one static mesh (shore slopes, coloured tiles,
// decorations, cobbles, tarmac and zone fences), the shore image the water
// reads and the water grid fitted to the ground, and every idle nature
// object batched into a second mesh.
#include "render/scene/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/island/queries.h"
#include "core/model/content.h"
#include "render/models/nature.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

// Turns the game's tile codes into the ground mesh, the shore texture and the water grid, and its
// nature objects into one or two batches. Scene::buildTerrain runs the chain: distances to land
// first, since corner heights, sea floor colours and the shore image read them, then the tiles,
// the uploads and the nature batch. Looks are drawn from hashes of the coordinates, so a rebuild
// repeats them. The nature keys at the end condense what the batches depend on, and natureKeyNow
// keeps the last key until its inputs or a growth step change.
constexpr int kN = core::kGridSize;
// Corners are one more per side than tiles: heights are indexed with kC and tile arrays with kN,
// and mixing the two shears the rows.
constexpr int kC = kN + 1;

bool inGrid(int x, int z) { return x >= 0 && z >= 0 && x < kN && z < kN; }

uint32_t greyed(uint32_t colour) { return mix(shade(colour, 0.82f), 0x8A9A86, 0.35f); }

// Per-tile xorshift of the decorations; the order of draws is part of the look.
struct TileRandom {
  // Zero is a fixed point of the shifts: from it every draw is 0. Draws reach 1.0 itself, when the
  // low 16 bits are all set.
  uint32_t state;
  float draw() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFF) / 65535.0f;
  }
};

uint32_t tileHash(int x, int z) {
  uint32_t f = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
  f ^= f >> 13;
  f *= 0x5BD1E995u;
  f ^= f >> 15;
  return f;
}

// Grass blades and dune grass: a thin triangle from a base across the tuft
// centre, both faces, swaying.
void blade(MeshBuilder& b, float px, float y, float pz, float a, float t, float half, float lean, uint32_t front,
           uint32_t back) {
  // The base runs across the direction of angle a and the tip leans along it, by lean times the
  // height, so taller blades reach further over.
  float s = std::sin(a), c = std::cos(a);
  V3 p{px - half * s, y, pz + half * c};
  V3 q{px + half * s, y, pz - half * c};
  V3 tip{px + lean * t * c, y + t, pz + lean * t * s};
  b.tri(p, q, tip, front);
  b.tri(q, p, tip, back);
}

void decorate(MeshBuilder& b, uint32_t f, bool grass, bool locked, float x, float z, float h00, float h10, float h01,
              float h11) {
  static constexpr uint32_t fc[6] = {0xFFFFFF, 0xF6D24A, 0xE8789A, 0xB58AE0, 0xF29A4A, 0x7AB8F0};
  auto grey = [locked](uint32_t colour) { return locked ? greyed(colour) : colour; };
  TileRandom rnd{f * 0x9E3779B1u};
  float r = rnd.draw();
  // Grass gets three items on about 35 % of tiles, two on 30 %, one on 20 % and none on the rest;
  // other ground gets a single item on about 14 %.
  int count = grass ? (r < 0.35f ? 3 : r < 0.65f ? 2 : r < 0.85f ? 1 : 0) : (r < 0.14f ? 1 : 0);
  for (int item = 0; item < count; ++item) {
    float u = 0.12f + 0.76f * rnd.draw();
    float w = 0.12f + 0.76f * rnd.draw();
    float px = x + u, pz = z + w;
    // Height at (u, w) blended from the four corners, so items on a shore tile follow its slope.
    float y = h00 * (1 - u) * (1 - w) + h10 * u * (1 - w) + h01 * (1 - u) * w + h11 * u * w;
    float k = rnd.draw();
    if (grass && k < 0.62f) {
      uint32_t colour = grey(mix(0x579A34, 0x7AB848, rnd.draw()));
      int n = 4 + static_cast<int>(3 * rnd.draw());
      b.sway = 230;
      for (int i = 0; i < n; ++i) {
        float a = 2.1f * static_cast<float>(i) + 1.5f * rnd.draw();
        float t = 0.1f + 0.1f * rnd.draw();
        blade(b, px, y, pz, a, t, 0.024f, 0.45f, (i & 1) ? colour : shade(colour, 0.88f), shade(colour, 0.8f));
      }
      // The sway setting stays on the builder, so it is put back to 0 or the shapes added next
      // would take it too.
      b.sway = 0;
    } else if (grass && k < 0.86f) {
      // The factor is 5.99 and not 6 because a draw can be exactly 1: the index then stops at 5,
      // the last colour, instead of passing the end of fc.
      uint32_t petal = grey(fc[static_cast<int>(5.99f * rnd.draw())]);
      int flowers = 2 + static_cast<int>(2 * rnd.draw());
      for (int i = 0; i < flowers; ++i) {
        float dx = (rnd.draw() - 0.5f) * 0.22f;
        float dz = (rnd.draw() - 0.5f) * 0.22f;
        float top = y + 0.06f + 0.05f * rnd.draw();
        b.sway = 200;
        b.box({px + dx - 0.005f, y, pz + dz - 0.005f}, {px + dx + 0.005f, top, pz + dz + 0.005f}, grey(0x4E8A32), false);
        b.ball({px + dx, top + 0.012f, pz + dz}, 0.026f, 0.016f, 0.026f, petal, 0);
        b.ball({px + dx, top + 0.022f, pz + dz}, 0.01f, 0.01f, 0.01f, grey(0xF2B33D), 0);
        b.sway = 0;
      }
    } else if (grass) {
      float s = 0.03f + 0.03f * rnd.draw();
      b.ball({px, y + 0.3f * s, pz}, s, 0.55f * s, 0.8f * s, grey(mix(0x9A968E, 0xB8B4AA, rnd.draw())), 0);
    } else if (k < 0.45f) {
      b.ball({px, y + 0.012f, pz}, 0.035f, 0.016f, 0.03f, grey(mix(0xF6E6D4, 0xF2B8A8, rnd.draw())), 0);
    } else if (k < 0.75f) {
      uint32_t colour = grey(0xA8B86A);
      b.sway = 230;
      for (int j = 0; j < 4; ++j) {
        float a = rnd.draw() + 1.7f * static_cast<float>(j);
        float t = 0.1f + 0.08f * rnd.draw();
        blade(b, px, y, pz, a, t, 0.014f, 0.5f, colour, shade(colour, 0.85f));
      }
      b.sway = 0;
    } else {
      float s = 0.035f + 0.03f * rnd.draw();
      b.ball({px, y + 0.3f * s, pz}, s, 0.5f * s, 0.8f * s, grey(0xB0A898), 0);
    }
  }
}

void cobbles(MeshBuilder& b, int x, int z, float avg, bool locked) {
  float fx = static_cast<float>(x), fz = static_cast<float>(z);
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 3; ++k) {
      // The middle row is shifted by 0.08 to break the joints, except for its last stone, which
      // would otherwise start at 0.76 and be cut short at the tile's edge.
      float x0 = fx + 0.04f + 0.32f * static_cast<float>(k) + ((j & 1) && k < 2 ? 0.08f : 0.0f);
      float x1 = std::min(x0 + 0.28f, fx + 0.97f);
      float z0 = fz + 0.04f + 0.32f * static_cast<float>(j);
      uint32_t c = (static_cast<uint32_t>(x) * 221568279u + static_cast<uint32_t>(k) * 73856093u) ^
                   (static_cast<uint32_t>(z) * 58048989u + static_cast<uint32_t>(j) * 19349663u);
      c ^= c >> 13;
      c *= 0x5BD1E995u;
      c ^= c >> 15;
      uint32_t colour = shade(mix(0xB6B1A6, 0xA39E93, static_cast<float>(c & 0xFF) / 255.0f),
                              0.97f + 0.06f * static_cast<float>((c >> 8) & 0xFF) / 255.0f);
      b.box({x0, avg, z0}, {x1, avg + 0.022f, z0 + 0.28f}, locked ? greyed(colour) : colour, false);
    }
  }
}

void tarmac(MeshBuilder& b, const std::array<uint8_t, core::kTileCount>& ground, int x, int z, float avg, float bright,
            bool locked) {
  auto grey = [locked](uint32_t colour) { return locked ? greyed(colour) : colour; };
  float fx = static_cast<float>(x), fz = static_cast<float>(z);
  b.box({fx, avg, fz}, {fx + 1, avg + 0.016f, fz + 1}, grey(shade(0x484A50, bright)), false);
  auto isTarmac = [&ground](int tx, int tz) { return inGrid(tx, tz) && ground[tz * kN + tx] == 5; };
  // The centre dash needs tarmac neighbours along one axis only. Corners, junctions and lone tiles
  // have both or none and stay plain.
  bool alongX = isTarmac(x - 1, z) || isTarmac(x + 1, z);
  bool alongZ = isTarmac(x, z - 1) || isTarmac(x, z + 1);
  if (alongX && !alongZ)
    b.box({fx + 0.15f, avg + 0.016f, fz + 0.47f}, {fx + 0.6f, avg + 0.02f, fz + 0.53f}, grey(0xEDE6D2), false);
  else if (alongZ && !alongX)
    b.box({fx + 0.47f, avg + 0.016f, fz + 0.15f}, {fx + 0.53f, avg + 0.02f, fz + 0.6f}, grey(0xEDE6D2), false);
}

// Works on the 4 by 4 zones of 12 tiles. Posts are set from the closed side of a border only, so a
// border between a closed and an open zone gets one row, and one between two closed zones gets
// none.
void zoneFences(MeshBuilder& b, const core::Game& game) {
  static constexpr int kSide[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int zz = 0; zz < 4; ++zz) {
    for (int zx = 0; zx < 4; ++zx) {
      if (game.zoneOpen[zz * 4 + zx] & 1) continue;
      for (const auto& side : kSide) {
        int nx = zx + side[0], nz = zz + side[1];
        if (nx < 0 || nz < 0 || nx > 3 || nz > 3 || game.zoneOpen[nz * 4 + nx] != 1) continue;
        for (int i = 0; i < 12; ++i) {
          int tx, tz;
          float px, pz;
          if (side[0] != 0) {
            // The tile is the last one inside the closed zone while the post stands on the border
            // itself: for zx = 1 facing +x, tx is 23 and px is 24.
            tx = side[0] > 0 ? zx * 12 + 11 : zx * 12;
            tz = zz * 12 + i;
            px = static_cast<float>(side[0] > 0 ? zx * 12 + 12 : zx * 12);
            pz = static_cast<float>(zz * 12 + i) + 0.5f;
          } else {
            tx = zx * 12 + i;
            tz = side[1] > 0 ? zz * 12 + 11 : zz * 12;
            px = static_cast<float>(zx * 12 + i) + 0.5f;
            pz = static_cast<float>(side[1] > 0 ? zz * 12 + 12 : zz * 12);
          }
          tx = std::clamp(tx, 0, kN - 1);
          tz = std::clamp(tz, 0, kN - 1);
          if (game.ground[tz * kN + tx] == 0) continue;
          b.box({px - 0.04f, 0, pz - 0.04f}, {px + 0.04f, 0.28f, pz + 0.04f}, 0xF2E6C8, false);
        }
      }
    }
  }
}

}  // namespace


// Breadth-first search from all land tiles at once. The first distance written to a tile is its
// shortest, so no tile is queued twice and the fixed queue cannot overflow. Without any land every
// tile keeps 99.
void landDistance(const std::array<uint8_t, core::kTileCount>& ground, LandDistance* out) {
  LandDistance& d = *out;
  std::array<int, core::kTileCount> queue;
  int head = 0, tail = 0;
  for (int i = 0; i < core::kTileCount; ++i) {
    d[i] = 99;
    if (ground[i] != 0) {
      d[i] = 0;
      queue[tail++] = i;
    }
  }
  static constexpr int kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (head < tail) {
    int i = queue[head++];
    int x = i % kN, z = i / kN;
    for (const auto& s : kStep) {
      int nx = x + s[0], nz = z + s[1];
      if (!inGrid(nx, nz)) continue;
      int n = nz * kN + nx;
      if (d[n] > d[i] + 1) {
        d[n] = d[i] + 1;
        queue[tail++] = n;
      }
    }
  }
}

// A corner takes its height from the four tiles that meet there, and those tiles share it, so the
// mesh has no cracks. No water gives 0; one to three wet tiles give -0.26, -0.40 and -0.54; open
// water starts at -0.69 for distance 1 and levels out at -1.39 from distance 6.
void cornerHeights(const std::array<uint8_t, core::kTileCount>& ground, const LandDistance& distance, CornerHeights* out) {
  for (int cz = 0; cz < kC; ++cz) {
    for (int cx = 0; cx < kC; ++cx) {
      int wet = 0, d = 1 << 30;
      for (int k = 0; k < 4; ++k) {
        int tx = cx - 1 + (k & 1), tz = cz - 1 + (k >> 1);
        // Beyond the grid counts as deep water, so the island's outermost corners are below 0 even
        // where land reaches the edge.
        if (!inGrid(tx, tz)) {
          ++wet;
          d = std::min(d, 8);
        } else if (ground[tz * kN + tx] == 0) {
          ++wet;
          d = std::min(d, distance[tz * kN + tx]);
        } else {
          d = 0;
        }
      }
      float h = 0;
      if (wet >= 1 && wet <= 3) h = -0.12f - 0.14f * static_cast<float>(wet);
      if (wet == 4) h = -0.55f - 0.14f * static_cast<float>(std::min(d, 6));
      (*out)[cz * kC + cx] = h;
    }
  }
}

void shoreImage(const std::array<uint8_t, core::kTileCount>& ground, const LandDistance& distance, ShoreImage* out) {
  for (int i = 0; i < core::kTileCount; ++i) {
    if (ground[i] != 0) {
      (*out)[i] = 255;
      continue;
    }
    // Distance 1 gives 226, distance 4 gives 56, and from 5 on the clamp holds it at 0; without it
    // the cast would receive negative values.
    float v = 1.0f - (static_cast<float>(distance[i]) - 0.5f) / 4.5f;
    (*out)[i] = static_cast<uint8_t>(255.0f * std::clamp(v, 0.0f, 1.0f));
  }
}

// Rebuilds everything that hangs on the ground, zones or lots. The arrays are filled before the
// tile loop reads them, and the copies of ground and zones at the end record what this build was
// made from.
void Scene::buildTerrain(const core::Game& game) {
  const auto& ground = game.ground;
  LandDistance distance;
  landDistance(ground, &distance);
  CornerHeights heights;
  cornerHeights(ground, distance, &heights);

  std::array<uint8_t, core::kTileCount> occupied{};
  for (const core::Building& b : game.buildings) {
    int w = 1, h = 1;
    core::footprint(b.kind, b.rot, &w, &h);
    for (int z = b.y; z < b.y + h; ++z)
      for (int x = b.x; x < b.x + w; ++x)
        if (inGrid(x, z)) occupied[z * kN + x] = 1;
  }
  // Same answer as asking natureAt per tile, without a scan per tile.
  std::array<uint8_t, core::kTileCount> natured{};
  for (const core::Nature& n : game.nature)
    if (inGrid(n.x, n.y)) natured[n.y * kN + n.x] = 1;

  std::vector<MeshBuilder::Lot> holes;
  lotHoles(game, &holes);

  MeshBuilder b;
  for (int z = 0; z < kN; ++z) {
    for (int x = 0; x < kN; ++x) {
      int i = z * kN + x;
      uint8_t code = ground[i];
      uint32_t f = tileHash(x, z);
      float v = static_cast<float>((f >> 8) & 0xFF) / 255.0f;
      uint32_t base;
      switch (code) {
        case 1: base = 0xE6D39E; break;
        case 2: base = mix(0x7DB04E, 0x8FBD55, v); break;
        case 3: base = 0xD6C399; break;
        case 4: base = 0x8E8A82; break;
        case 5: base = mix(0x45474D, 0x4C4E54, v); break;
        // The sea floor shifts from sand to blue over four tiles: distance 1 mixes a quarter,
        // distance 4 and beyond all of it.
        default: base = mix(0xC9B98A, 0x3C7690, std::min(static_cast<float>(distance[i]) * 0.25f, 1.0f)); break;
      }
      float bright = 0.95f + 0.08f * static_cast<float>(f & 0xFF) / 255.0f;
      bool locked = !game.zoneOpenAt(x, z);
      uint32_t colour = shade(base, bright);
      if (locked) colour = greyed(colour);
      bool way = code == 3 || code == 4 || code == 5;
      // Set before the tile and cleared after its cobbles or tarmac, so the whole surface of a way
      // carries the value 1.
      b.sway = way ? 1 : 0;
      float fx = static_cast<float>(x), fz = static_cast<float>(z);
      float h00 = heights[z * kC + x], h10 = heights[z * kC + x + 1];
      float h01 = heights[(z + 1) * kC + x], h11 = heights[(z + 1) * kC + x + 1];
      const MeshBuilder::Lot& hole = holes[i];
      // tileAroundLot lays its pieces at height 0, so only a tile with all four corners there may
      // be cut; a sloping one stays whole. An empty lot has x1 no greater than x0.
      if (code != 0 && hole.x1 > hole.x0 && h00 == 0 && h10 == 0 && h01 == 0 && h11 == 0) {
        tileAroundLot(b, fx, fz, hole, colour, shade(colour, 0.985f));
      } else {
        b.tri({fx, h00, fz}, {fx, h01, fz + 1}, {fx + 1, h11, fz + 1}, colour);
        b.tri({fx, h00, fz}, {fx + 1, h11, fz + 1}, {fx + 1, h10, fz}, shade(colour, 0.985f));
      }
      if ((code == 1 || code == 2) && !occupied[i] && !natured[i])
        decorate(b, f, code == 2, locked, fx, fz, h00, h10, h01, h11);
      float avg = (h00 + h10 + h01 + h11) / 4;
      if (code == 4) cobbles(b, x, z, avg, locked);
      if (code == 5) tarmac(b, ground, x, z, avg, bright, locked);
      b.sway = 0;
    }
  }
  zoneFences(b, game);
  terrainMesh.upload(b);
  terrainLots = lotsHash(game, lotsAt, lotsHidden);
  terrainEdgeTop = heights[0];
  for (int k = 0; k < kC; ++k)
    terrainEdgeTop = std::max({terrainEdgeTop, heights[k], heights[kN * kC + k], heights[k * kC], heights[k * kC + kN]});

  ShoreImage shore;
  shoreImage(ground, distance, &shore);
  ztogl::glBindTexture(GL_TEXTURE_2D, shoreTex);
  // The image has one byte per texel and no padding between rows. GL's default alignment of 4
  // would misread any width that is not a multiple of 4.
  ztogl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ztogl::glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kN, kN, 0, GL_RED, GL_UNSIGNED_BYTE, shore.data());

  // The water under the flat land is hidden by it from every view, and
  // shading it would cost the rasteriser all the same; the plain way keeps
  // the whole grid. It follows the ground alone: a building placed leaves
  // it as it is (a fit costs a fifth of this build).
  // Its list (4.7 MB for the whole grid) lives only as long as the build.
  if (!waterFitted || waterCulled != cullToView || !std::equal(ground.begin(), ground.end(), groundSeen)) {
    std::vector<Vertex> cells;
    std::vector<int32_t> breaks;
    if (cullToView) {
      buildWaterGrid(cells, heights, &breaks);
      waterMesh.upload(cells, breaks);
    } else {
      buildWaterGrid(cells);
      waterMesh.upload(cells);
    }
    waterFitted = true;
    waterCulled = cullToView;
  }

  buildNatureBatch(game, frameTime);
  // Must follow the water check above, which compares the new ground with groundSeen; copied
  // earlier, the two would always match and the water would not be refitted.
  std::copy(ground.begin(), ground.end(), groundSeen);
  std::copy(game.zoneOpen.begin(), game.zoneOpen.end(), zonesSeen);
  terrainDirty = false;
}

M4 Scene::natureMatrix(const core::Nature& n, double time) {
  // Growth from 0 to 1. An object without a positive growSeconds and bornAt counts as full grown,
  // which also keeps a zero out of the divisor.
  float g = 1;
  if (n.growSeconds > 0 && n.bornAt > 0)
    g = static_cast<float>(std::clamp((time - n.bornAt) / static_cast<double>(n.growSeconds), 0.0, 1.0));
  float x = static_cast<float>(n.x), z = static_cast<float>(n.y);
  if (g >= 1) return translate(x, 0, z);
  bool tree = n.kind == core::NatureKind::pine || n.kind == core::NatureKind::oak || n.kind == core::NatureKind::birch ||
              n.kind == core::NatureKind::palm;
  const core::GatherDef* def = tree ? nullptr : core::gatherDef(n.kind);
  // Group 1 rises out of the ground at full size, from 0.45 below. Trees skip the lookup and are
  // scaled instead.
  if (def && def->group == 1) return translate(x, -0.45f * (1 - g), z);
  float s = 0.2f + 0.8f * g;
  // Scales about the middle of the tile, not its corner, so the object grows in place; g = 0.5
  // gives a scale of 0.6.
  return translate(x + 0.5f, 0, z + 0.5f) * scale(s) * translate(-0.5f, 0, -0.5f);
}

namespace {

bool worked(const core::Game& game, int x, int z) {
  for (const core::Gather& g : game.gathers)
    if (g.phase == core::GatherPhase::Working && g.targetX == x && g.targetZ == z) return true;
  return false;
}

// Whether a nature object has stopped growing at `time` (natureMatrix's g is 1).
bool grownAt(const core::Nature& n, double time) {
  if (!(n.growSeconds > 0 && n.bornAt > 0)) return true;
  return (time - n.bornAt) / static_cast<double>(n.growSeconds) >= 1;
}

}  // namespace

// With natureApart on, growing objects go to a batch of their own, rebuilt on every call, and the
// grown batch is rebuilt only if its key has changed or it has no mesh yet. With it off,
// everything goes into the grown batch. Objects being worked on are in neither.
void Scene::buildNatureBatch(const core::Game& game, double time) {
  const uint64_t grownKey = natureApart ? grownNatureKey(game, time) : 0;
  const bool grownToo = !natureApart || natureBatch.vao == 0 || grownKey != builtGrownKey;
  MeshBuilder grown, growing;
  for (const core::Nature& n : game.nature) {
    if (worked(game, n.x, n.y)) continue;
    const bool apart = natureApart && !grownAt(n, time);
    if (!apart && !grownToo) continue;
    MeshBuilder& b = apart ? growing : grown;
    b.push(natureMatrix(n, time));
    // Marks where this object's vertices begin, so that the darkening for a closed zone leaves the
    // earlier objects alone.
    size_t first = b.verts.size();
    buildNature(b, n.kind, n.seed);
    if (!game.zoneOpenAt(n.x, n.y)) {
      for (size_t i = first; i < b.verts.size(); ++i) {
        uint8_t* c = b.verts[i].col;
        c[0] = static_cast<uint8_t>(static_cast<float>(c[0]) * 0.8f);
        c[1] = static_cast<uint8_t>(static_cast<float>(c[1]) * 0.82f);
        c[2] = static_cast<uint8_t>(static_cast<float>(c[2]) * 0.8f);
      }
    }
    b.pop();
  }
  if (grownToo) {
    natureBatch.upload(grown);
    builtGrownKey = grownKey;
    ++recomputed.grownBatches;
  }
  // Uploaded even when empty, so that an object that has finished growing, or is now being worked
  // on, does not linger in the old mesh.
  natureGrowing.upload(growing);
  builtNatureKey = natureKey(game, time);
}

// Hashes what the grown batch is made of: place, kind, seed and open zone of each idle, grown
// object. An object that finishes growing or starts being worked on joins or leaves the hash and
// so changes the key. The order of the list counts too.
uint64_t Scene::grownNatureKey(const core::Game& game, double time) const {
  constexpr uint64_t P = 0x100000001B3ull;
  uint64_t h = 0x2E4A7C1D95B3F601ull;
  for (const core::Nature& n : game.nature) {
    if (!grownAt(n, time) || worked(game, n.x, n.y)) continue;
    uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(n.x)) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(n.y)) << 8) |
                   (static_cast<uint64_t>(n.kind) << 16) | (static_cast<uint64_t>(n.seed) << 32);
    uint64_t open = game.zoneOpenAt(n.x, n.y) ? 1 : 0;
    h = ((h ^ key) * P ^ open) * P;
  }
  return h;
}

uint64_t Scene::natureKey(const core::Game& game, double time) const {
  constexpr uint64_t P = 0x100000001B3ull;
  uint64_t h = 0x14650FB0739D0383ull;
  for (const core::Nature& n : game.nature) {
    // Growth enters in sixteenths, so the key changes at most 16 times while an object grows, not
    // on every frame: 40 % grown gives 6, and 16 stands for full grown.
    uint64_t q = 16;
    if (n.growSeconds > 0 && n.bornAt > 0) {
      double r = (time - n.bornAt) / static_cast<double>(n.growSeconds);
      q = r <= 0 ? 0 : r >= 1 ? 16 : static_cast<uint64_t>(16 * r);
    }
    uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(n.x)) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(n.y)) << 8) |
                   (static_cast<uint64_t>(n.kind) << 16);
    uint64_t open = game.zoneOpenAt(n.x, n.y) ? 1 : 0;
    h = ((q ^ ((h ^ key) * P)) * P ^ open) * P;
  }
  for (const core::Gather& g : game.gathers) {
    if (g.phase != core::GatherPhase::Working) continue;
    // Adding 1 turns a target of -1 into 0; shifted as it is, its sign bits would flood the key.
    uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(g.targetX) + 1);
    uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(g.targetZ) + 1);
    h = (h ^ ((x << 20) | (z << 28))) * P;
  }
  return h;
}

namespace {

// Compares the fields that natureKey reads, apart from time. A field added to that hash has to be
// compared here and kept in NatureSeen as well, or a stale key would be returned.
bool sameNatureInputs(const Scene::NatureSeen& seen, const core::Game& game) {
  if (seen.nature.size() != game.nature.size()) return false;
  if (!std::equal(game.zoneOpen.begin(), game.zoneOpen.end(), seen.zones)) return false;
  for (size_t i = 0; i < seen.nature.size(); ++i) {
    const core::Nature& a = seen.nature[i];
    const core::Nature& b = game.nature[i];
    if (a.x != b.x || a.y != b.y || a.kind != b.kind || a.bornAt != b.bornAt || a.growSeconds != b.growSeconds)
      return false;
  }
  size_t k = 0;
  for (const core::Gather& g : game.gathers) {
    if (g.phase != core::GatherPhase::Working) continue;
    if (k + 2 > seen.worked.size() || seen.worked[k] != g.targetX || seen.worked[k + 1] != g.targetZ) return false;
    k += 2;
  }
  // The loop catches new or changed targets; this catches a snapshot with more of them than are
  // being worked on now.
  return k == seen.worked.size();
}

// The earliest time after `time` at which a growth bucket of `natureKey` may
// move on, a millisecond early to stay clear of rounding; buckets only grow
// with time, so until then the key holds.
double bucketsHoldUntil(const core::Game& game, double time) {
  // For bornAt 100, growSeconds 160 and time 125, growth is 2.5 sixteenths, so the next step falls
  // at 130, less the small margin. Grown objects are skipped, and with nothing growing the result
  // is infinity.
  double until = std::numeric_limits<double>::infinity();
  for (const core::Nature& n : game.nature) {
    if (!(n.growSeconds > 0 && n.bornAt > 0)) continue;
    double grow = static_cast<double>(n.growSeconds);
    double r = (time - n.bornAt) / grow;
    if (r >= 1) continue;
    double q = r <= 0 ? 0 : std::floor(16 * r);
    until = std::min(until, n.bornAt + (q + 1) / 16 * grow - (1e-3 + 1e-6 * grow));
  }
  return until;
}

}  // namespace

// Returns the stored key while time lies from `from` up to `until` and the inputs match. A clock
// set back before `from` also forces a new key, because the steps were only worked out forwards.
// Within the margin just before a step the key is recomputed on each call.
uint64_t Scene::natureKeyNow(const core::Game& game, double time) {
  NatureSeen& seen = natureSeen;
  if (time >= seen.from && time < seen.until && sameNatureInputs(seen, game)) return seen.key;
  seen.nature.assign(game.nature.begin(), game.nature.end());
  std::copy(game.zoneOpen.begin(), game.zoneOpen.end(), seen.zones);
  seen.worked.clear();
  for (const core::Gather& g : game.gathers)
    if (g.phase == core::GatherPhase::Working) seen.worked.push_back(g.targetX), seen.worked.push_back(g.targetZ);
  seen.key = natureKey(game, time);
  seen.from = time;
  seen.until = bucketsHoldUntil(game, time);
  ++recomputed.natureKeys;
  return seen.key;
}

}  // namespace render
