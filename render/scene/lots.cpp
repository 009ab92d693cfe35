// The ground a building's lot hides: which part of each tile it covers,
// and a tile less that part, for the terrain mesh to leave out what no view
// can reach.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model/content.h"
#include "render/scene/scene.h"
#include "render/scene/terrain.h"
#include "render/scene/world.h"

namespace render {

namespace {

constexpr int kN = core::kGridSize;

// ---- A tile around a lot ----

// A point of a tile from its corner (fx, fz): the offsets from a whole
// number are exact, and so is the way back.
struct Spot {
  float x, z;
};

// Which side of the tile's diagonal a point lies on: above 0 in the tile's
// first triangle.
float across(Spot p) { return p.z - p.x; }

// Where a side crosses the diagonal, the same whichever way it is walked.
Spot crossing(Spot p, Spot q) {
  if (q.x < p.x || (q.x == p.x && q.z < p.z)) std::swap(p, q);
  const float dp = across(p), dq = across(q);
  const float t = dp / (dp - dq);
  return {p.x + t * (q.x - p.x), p.z + t * (q.z - p.z)};
}

// The part of a convex polygon on one side of the diagonal (sign +1 the
// first triangle's, -1 the second's) into `out`; its corner count.
int halfOf(const Spot* in, int n, float sign, Spot* out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Spot p = in[i], q = in[(i + 1) % n];
    const float dp = sign * across(p), dq = sign * across(q);
    if (dp >= 0) out[m++] = p;
    if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) out[m++] = crossing(p, q);
  }
  return m;
}

// A flat convex polygon of the tile at height 0 as a fan, wound as the
// tile's own triangles are (their normal up).
void flatFan(MeshBuilder& b, float fx, float fz, const Spot* p, int n, uint32_t colour) {
  float twice = 0;
  for (int i = 0; i < n; ++i) twice += p[i].x * p[(i + 1) % n].z - p[(i + 1) % n].x * p[i].z;
  if (twice == 0) return;
  const bool reversed = twice > 0;
  for (int k = 1; k + 1 < n; ++k) {
    const Spot a = p[0], c = p[reversed ? n - k : k], d = p[reversed ? n - k - 1 : k + 1];
    if ((c.x - a.x) * (d.z - a.z) - (d.x - a.x) * (c.z - a.z) == 0) continue;
    b.tri({fx + a.x, 0, fz + a.z}, {fx + c.x, 0, fz + c.z}, {fx + d.x, 0, fz + d.z}, colour);
  }
}

}  // namespace

// Each side of the hole joins the tile's side by a trapezoid, so that the
// tile's edges keep no corners but the tile's and the hole's, which the
// neighbouring tiles of the same lot share; each trapezoid takes the
// colours of the tile's two triangles on either side of its diagonal.
void tileAroundLot(MeshBuilder& b, float fx, float fz, const MeshBuilder::Lot& hole, uint32_t first,
                   uint32_t second) {
  const float x0 = hole.x0 - fx, z0 = hole.z0 - fz, x1 = hole.x1 - fx, z1 = hole.z1 - fz;
  const Spot sides[4][4] = {
      {{0, 0}, {1, 0}, {x1, z0}, {x0, z0}},
      {{1, 0}, {1, 1}, {x1, z1}, {x1, z0}},
      {{1, 1}, {0, 1}, {x0, z1}, {x1, z1}},
      {{0, 1}, {0, 0}, {x0, z0}, {x0, z1}},
  };
  for (const auto& side : sides) {
    Spot part[8];
    flatFan(b, fx, fz, part, halfOf(side, 4, 1, part), first);
    flatFan(b, fx, fz, part, halfOf(side, 4, -1, part), second);
  }
}

// Kept a little within the lot: the turned placement rounds its corners.
// Only flat land is left out, by the terrain.
void Scene::lotHoles(const core::Game& game, std::vector<MeshBuilder::Lot>* holes) {
  holes->assign(core::kTileCount, MeshBuilder::Lot{});
  if (hiddenTopsDrawn()) return;
  for (const core::Building& bd : game.buildings) {
    const core::KindDef* kd = core::kind(bd.kind);
    if (!kd || !standsUpright(bd, lotsAt, lotsHidden)) continue;
    const MeshBuilder::Lot& lot = kindLot(bd.kind, std::clamp(bd.level, 1, 3), buildingLook(*kd, bd.id));
    if (!(lot.x1 > lot.x0 && lot.z1 > lot.z0)) continue;
    const M4 m = placeMatrix(*kd, bd.x, bd.y, bd.rot & 3);
    const V3 a = transformPoint(m, {lot.x0, 0, lot.z0}), c = transformPoint(m, {lot.x1, 0, lot.z1});
    constexpr float kWithin = 1e-3f;
    const MeshBuilder::Lot world{std::min(a.x, c.x) + kWithin, std::min(a.z, c.z) + kWithin,
                                 std::max(a.x, c.x) - kWithin, std::max(a.z, c.z) - kWithin};
    for (int z = static_cast<int>(std::floor(world.z0)); z < static_cast<int>(std::ceil(world.z1)); ++z)
      for (int x = static_cast<int>(std::floor(world.x0)); x < static_cast<int>(std::ceil(world.x1)); ++x) {
        if (x < 0 || z < 0 || x >= kN || z >= kN) continue;
        const float fx = static_cast<float>(x), fz = static_cast<float>(z);
        const MeshBuilder::Lot part{std::max(world.x0, fx), std::max(world.z0, fz), std::min(world.x1, fx + 1),
                                    std::min(world.z1, fz + 1)};
        if (part.x1 > part.x0 && part.z1 > part.z0) (*holes)[z * kN + x] = part;
      }
  }
}

}  // namespace render
