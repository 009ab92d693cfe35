// Flotsam, the export ship, the island's boats and the trader's ship: the
// sea-side end of the world pass, and the last section of the shadow pass.
//
// Boats of the "vessel" family point their bow along +x, so a boat heading
// (dx, dz) is turned by Ry(atan2(-dz, dx)). Every lit pass lists the boats it
// drew (and the trader, id -1) in `vesselSpots` for the shell's tap.
#include <algorithm>
#include <cmath>

#include "core/island/queries.h"
#include "core/trade/trader.h"
#include "render/scene/gl.h"
#include "render/scene/keytext.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;
float vesselScale(core::VesselType type) {
  if (type == core::VesselType::Rowboat) return 0.9f;
  if (type == core::VesselType::Cutter) return 0.8f;
  return 0.7f;
}

// The port the fleet sails from: the first finished shipyard, else the first finished harbour.
const core::Building* portOf(const core::Game& game) {
  for (core::Kind kind : {core::Kind::shipyard, core::Kind::harbor})
    for (const core::Building& b : game.buildings)
      if (b.kind == kind && b.buildEnd <= 0) return &b;
  return nullptr;
}

// What the harbour's searches read, copied so the next pass can tell whether they must run again.
void readSeaInputs(const core::Game& game, Scene::SeaInputs* in) {
  in->ground = game.ground;
  in->ports.clear();
  for (const core::Building& b : game.buildings)
    if (b.kind == core::Kind::shipyard || b.kind == core::Kind::harbor)
      in->ports.push_back({static_cast<int32_t>(b.kind), b.x, b.y, b.rot, b.buildEnd <= 0});
  in->boats.clear();
  for (const core::Vessel& v : game.vessels)
    in->boats.push_back({v.id, v.home, v.target, v.berthHeading, static_cast<uint8_t>(v.state), v.stowed, v.berthX,
                         v.berthZ});
  in->isle = game.isleId;
}

// Berths, fishing grounds and open-sea points of the whole fleet.
void planSea(Scene& scene, const core::Game& game) {
  scene.seaPlans.clear();
  scene.seaTraderAsked = false;
  scene.seaTraderFound = false;
  const std::vector<core::Mooring> berths = core::fleetBerths(game);
  const core::Building* port = portOf(game);
  float fallbackX = 0, fallbackZ = 0;
  if (port) {
    const core::KindDef* kd = core::kind(port->kind);
    V3 far = transformPoint(placeMatrix(*kd, port->x, port->y, port->rot & 3),
                            {static_cast<float>(kd->w) / 2, 0, static_cast<float>(kd->h) + 26});
    fallbackX = far.x, fallbackZ = far.z;
  }
  for (size_t k = 0; k < game.vessels.size(); ++k) {
    Scene::SeaPlan plan;
    plan.berth = k < berths.size() ? berths[k] : core::Mooring{-1, -1, 1, 0};
    if (plan.berth.x >= 0) {
      if (!core::openSeaPoint(game, plan.berth.x, plan.berth.z, &plan.seaX, &plan.seaZ))
        plan.seaX = fallbackX, plan.seaZ = fallbackZ;
      if (!core::fishingGround(game, plan.berth.x, plan.berth.z, game.vessels[k].id, &plan.fishX, &plan.fishZ,
                               &plan.fishR))
        plan.fishX = plan.seaX, plan.fishZ = plan.seaZ, plan.fishR = 0.8f;
    }
    scene.seaPlans.push_back(plan);
  }
}

}  // namespace

void Scene::drawVessels(const Pass& pass) {
  const core::Game& game = pass.game;
  const Shader& shader = pass.shader;
  const float anim = pass.anim;
  const double now = pass.now;
  if (!pass.depth) ztogl::glUniform1f(lit.uMover, 0);

  // Flotsam: crates bobbing on their tiles with a golden shimmer.
  for (const core::Game::Drift& d : game.drifts) {
    const float id = static_cast<float>(d.id);
    if (!pass.depth) setTint(shader, 1, 0.95f, 0.7f, 0.12f + 0.1f * std::sin(3 * anim + id));
    setModel(shader, translate(d.x + 0.5f, 0.02f + 0.02f * std::sin(2 * anim + id), d.y + 0.5f));
    misc("drift").draw();
    if (!pass.depth) setTint(shader, 0, 0, 0, 0);
  }

  // The export ship at every harbour, built or not: docked, or in its last
  // 25 s coming in along the harbour's +z and turning over the last 3 units.
  const core::KindDef* harbourKind = core::kind(core::Kind::harbor);
  for (const core::Building& b : game.buildings) {
    if (b.kind != core::Kind::harbor || !harbourKind) continue;
    float d = 0;
    if (game.shipState != 1) {
      const double rem = game.shipBack - now;
      if (game.level < 3 || !(rem < 25)) continue;
      d = static_cast<float>(1.2 * rem);
      if (!(d >= 0)) continue;
    }
    const float yaw = std::min(d / 3, 1.0f) * kPi / 2;
    setModel(shader, placeMatrix(*harbourKind, b.x, b.y, b.rot & 3) *
                         translate(3.45f, -0.35f + 0.04f * std::sin(1.3f * anim), 3.8f + d) * rotateY(yaw) *
                         rotateX(0.03f * std::sin(0.9f * anim)) * scale(0.85f));
    misc("ship").draw();
  }

  // The fleet.
  if (!pass.depth) {
    vesselSpots.clear();
    vesselSpots.reserve(game.vessels.size() + 1);
  }
  readSeaInputs(game, &seaNow);
  if (!seaPlanned || !(seaNow == seaSeen)) {
    std::swap(seaSeen, seaNow);
    planSea(*this, game);
    seaPlanned = true;
  }

  // Places a boat on the way over water from (x0, z0) to (x1, z1) at fraction
  // t, a lane's width to the right of the centre line away from either end.
  float px = 0, pz = 0, dx = 1, dz = 0;
  auto follow = [&](float x0, float z0, float x1, float z1, float t) {
    core::waterPath(game, x0, z0, x1, z1, &seaPath);
    t = std::clamp(t, 0.0f, 1.0f);
    if (seaPath.size() < 2) {
      px = x0, pz = z0;
      return;
    }
    float total = 0;
    for (size_t i = 0; i + 1 < seaPath.size(); ++i)
      total += std::hypot(seaPath[i + 1].first - seaPath[i].first, seaPath[i + 1].second - seaPath[i].second);
    float g = t * total;
    for (size_t i = 0; i + 1 < seaPath.size(); ++i) {
      const float ax = seaPath[i].first, az = seaPath[i].second;
      const float ex = seaPath[i + 1].first - ax, ez = seaPath[i + 1].second - az;
      const float m = std::hypot(ex, ez);
      if (g <= m || i + 2 == seaPath.size()) {
        const float o = m > 0.0001f ? std::clamp(g / m, 0.0f, 1.0f) : 1.0f;
        px = ax + o * ex, pz = az + o * ez;
        if (m > 0.0001f) dx = ex, dz = ez;
        break;
      }
      g -= m;
    }
    const float n = std::hypot(dx, dz);
    if (n > 0.0001f) {
      const float off = std::clamp(std::min((1 - t) * total, t * total) / 1.5f, 0.0f, 1.0f) * 0.32f;
      px += off * -dz / n;
      pz += off * dx / n;
    }
  };

  const core::Building* port = portOf(game);
  bool anyBerth = false;
  for (const SeaPlan& plan : seaPlans) anyBerth = anyBerth || plan.berth.x >= 0;
  if (port && anyBerth) {
    for (size_t k = 0; k < game.vessels.size() && k < seaPlans.size(); ++k) {
      const core::Vessel& v = game.vessels[k];
      const SeaPlan& plan = seaPlans[k];
      const core::Mooring& bk = plan.berth;
      if (!(bk.x >= 0)) continue;
      const float id = static_cast<float>(v.id);
      const float rad = plan.fishR * (0.75f + 0.25f * static_cast<float>(((v.id % 3) + 3) % 3));
      const float ang = anim * 0.12f / std::max(rad, 0.8f) + 1.7f * id;
      const float cx = plan.fishX + rad * std::cos(ang), cz = plan.fishZ + rad * std::sin(ang);
      px = bk.x, pz = bk.z, dx = bk.dirX, dz = bk.dirZ;
      if (v.state == core::VesselState::Fishing) {
        px = cx, pz = cz, dx = -std::sin(ang), dz = std::cos(ang);
      } else if (v.state == core::VesselState::Sailing) {
        const bool ours = v.home == game.isleId;
        const double gone = now - v.departAt, left = v.arriveAt - now;
        if (ours && v.voyage == core::Voyage::ReturnHome) {
          follow(cx, cz, bk.x, bk.z, static_cast<float>(gone / std::max(v.arriveAt - v.departAt, 1.0)));
        } else if (ours && gone < 60) {
          follow(bk.x, bk.z, plan.seaX, plan.seaZ, static_cast<float>(gone / 60));
        } else if (ours ? v.voyage == core::Voyage::ReturnFromExplore && left < 60 : left < 60) {
          follow(plan.seaX, plan.seaZ, bk.x, bk.z, static_cast<float>(1 - left / 60));
        } else {
          continue;  // out at sea
        }
      }

      // Riding the water: pitched by bow against stern, rolled side against side.
      const float len = std::max(std::hypot(dx, dz), 0.01f);
      const float ux = dx / len, uz = dz / len;
      const float heading = std::atan2(-dz, dx);
      const float h0 = waterSurface(px, pz, anim);
      const float hb = waterSurface(px + 0.35f * ux, pz + 0.35f * uz, anim);
      const float hs = waterSurface(px - 0.35f * ux, pz - 0.35f * uz, anim);
      const float hl = waterSurface(px - 0.2f * uz, pz + 0.2f * ux, anim);
      const float hr = waterSurface(px + 0.2f * uz, pz - 0.2f * ux, anim);
      const float pitch = std::atan2(hb - hs, 0.7f), roll = std::atan2(hl - hr, 0.4f);
      const float y = std::max(h0, (hb + hs) / 2) - 0.03f;
      const M4 boat = translate(px, y, pz) * rotateY(heading) * rotateZ(pitch) * rotateX(roll) * scale(vesselScale(v.type));
      setModel(shader, boat);
      misc(KeyText("vessel%d", static_cast<int>(v.type))).draw();
      if (!pass.depth) vesselSpots.push_back({v.id, px, pz});
      if (v.crew != 0 && v.state != core::VesselState::Docked) {
        const float sway = v.state == core::VesselState::Fishing ? 0.06f * std::sin(id + 1.7f * anim) : 0.0f;
        setModel(shader, boat * rotateX(sway));
        misc("fisher").draw();
      }
    }
  }

  // The trader's ship, orange-tinted: at the last finished harbour, else at a
  // free mooring while his harbour is still being built.
  if (!core::traderHere(game, now)) return;
  const core::Building* harbour = nullptr;
  for (const core::Building& b : game.buildings)
    if (b.kind == core::Kind::harbor && b.buildEnd <= 0) harbour = &b;
  M4 trader;
  float tx = 0, tz = 0;
  if (harbour && harbourKind) {
    const M4 place = placeMatrix(*harbourKind, harbour->x, harbour->y, harbour->rot & 3);
    trader = place * translate(1.5f, -0.3f + 0.04f * std::sin(1.1f * anim + 1), 5.45f) *
             rotateX(0.03f * std::sin(0.8f * anim)) * scale(0.8f);
    const V3 at = transformPoint(place, {1.5f, 0, 5.45f});
    tx = at.x, tz = at.z;
  } else {
    if (!seaTraderAsked) {
      seaTraderAsked = true;
      std::vector<core::Mooring> taken;
      for (const SeaPlan& plan : seaPlans)
        if (plan.berth.x >= 0) taken.push_back(plan.berth);
      const std::vector<core::Mooring> found = core::moorings(game, 1, taken);
      seaTraderFound = !found.empty();
      if (seaTraderFound) seaTrader = found.front();
    }
    if (!seaTraderFound) return;
    const core::Mooring& m = seaTrader;
    trader = translate(m.x, waterSurface(m.x, m.z, anim) - 0.03f, m.z) * rotateY(std::atan2(-m.dirZ, m.dirX)) *
             rotateX(0.03f * std::sin(0.8f * anim)) * scale(0.8f);
    tx = m.x, tz = m.z;
  }
  if (!pass.depth) setTint(shader, 0.95f, 0.55f, 0.25f, 0.28f);
  setModel(shader, trader);
  misc("vessel2").draw();
  if (!pass.depth) {
    setTint(shader, 0, 0, 0, 0);
    vesselSpots.push_back({-1, tx, tz});
  }
}

}  // namespace render
