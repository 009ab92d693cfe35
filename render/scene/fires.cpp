// Burning buildings and the fire brigade. Both draw in the shadow pass too,
// so flames and the engine cast shadows; their tints fall away there
// because the depth program has no tint. The smoke is see-through and goes
// to the particles from the lit pass alone.
//
//   Fires ........ tongues, cores, embers and smoke over each burning building
//   Brigade ...... the engine on its run, beacons, the crew with hose and jet
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/island/queries.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

// Phases of the flames run on the animation clock in double precision, so a
// long session does not make them stutter.
float fract(double v) { return static_cast<float>(v - std::trunc(v)); }

float unit(uint32_t v) { return unitHash(v); }

// Where the engine stands and which way it faces at `now`, with the stop
// point P before the fire and the progress of the run.
struct EngineSpot {
  float x = 0, z = 0, heading = 0;
  float stopX = 0, stopZ = 0;
  bool atFire = false;  // the run has a target point
};

EngineSpot engineSpot(const core::Game::FireRun* run, float ax, float az, float parked, double now) {
  EngineSpot spot;
  spot.x = ax, spot.z = az, spot.heading = parked;
  if (!run || (run->x == 0 && run->z == 0)) return spot;
  spot.atFire = true;
  const float tx = run->x, tz = run->z;
  double progress = 0;
  if (now < run->departAt) {
    progress = 0;
  } else if (now < run->arriveAt) {
    progress = (now - run->departAt) / std::max(run->arriveAt - run->departAt, 0.1);
  } else if (now < run->fightEnd) {
    progress = 1;
  } else {
    double q = (now - run->fightEnd) / std::max(run->backAt - run->fightEnd, 0.1);
    progress = 1 - std::min(q, 1.0);
  }
  float p = static_cast<float>(progress);
  float dirX = 0, dirZ = 0;
  const std::vector<core::RoutePt>& route = run->route;
  if (route.size() < 2) {
    // Straight out of the door, stopping 1.9 short of the fire on the station's side.
    float dx = ax - tx, dz = az - tz;
    float len = std::max(std::hypot(dx, dz), 0.01f);
    spot.stopX = tx + dx / len * 1.9f, spot.stopZ = tz + dz / len * 1.9f;
    spot.x = ax + p * (spot.stopX - ax), spot.z = az + p * (spot.stopZ - az);
    dirX = spot.stopX - ax, dirZ = spot.stopZ - az;
  } else {
    size_t n = route.size();
    spot.stopX = route[n - 1].x, spot.stopZ = route[n - 1].z;
    double s = progress * route[n - 1].t;
    size_t k = n - 1;
    for (size_t i = 1; i + 1 < n; ++i)
      if (route[i].t >= s) {
        k = i;
        break;
      }
    const core::RoutePt& from = route[k - 1];
    const core::RoutePt& to = route[k];
    float f = static_cast<float>(std::clamp((s - from.t) / std::max(to.t - from.t, 0.0001), 0.0, 1.0));
    spot.x = from.x + f * (to.x - from.x), spot.z = from.z + f * (to.z - from.z);
    dirX = to.x - from.x, dirZ = to.z - from.z;
  }
  if (p > 0 && p < 1) {
    spot.heading = std::atan2(dirX, dirZ) + (now >= run->fightEnd ? kPi : 0.0f);  // home faces the station
  } else if (p >= 1) {
    spot.heading = std::atan2(tx - spot.stopX, tz - spot.stopZ) + kPi / 2;  // broadside to the fire
  }
  return spot;
}

// The engine of a fire station, parked at its door or out on `run`.
EngineSpot stationEngine(const core::Building& station, const core::Game::FireRun* run, double now) {
  float ax = 0, az = 0, bx = 0, bz = 0;
  core::doorSpot(station, 0.38f, 0.45f, &ax, &az);
  core::doorSpot(station, 0.38f, 1.2f, &bx, &bz);
  return engineSpot(run, ax, az, std::atan2(bx - ax, bz - az), now);
}

}  // namespace

bool Scene::enginePos(const core::Game& game, const core::Game::FireRun& run, double now, float* x, float* z) {
  const core::Building* station = game.building(run.station);
  if (!station) return false;
  const EngineSpot spot = stationEngine(*station, &run, now);
  *x = spot.x, *z = spot.z;
  return true;
}

void Scene::drawFires(const Pass& pass) {
  const core::Game& game = pass.game;
  const Shader& shader = pass.shader;
  const float anim = pass.anim;
  const double animD = anim;
  const float lean = env.wind * 0.06f;

  // ---- Fires ----
  bool burned = false;
  for (const core::Building& b : game.buildings) {
    if (b.fireStart <= 0) continue;
    burned = true;
    int fw = 0, fh = 0;
    core::footprint(b.kind, b.rot, &fw, &fh);
    const float w = static_cast<float>(fw), h = static_cast<float>(fh);
    const float cx = static_cast<float>(b.x) + w / 2, cz = static_cast<float>(b.y) + h / 2;
    const int area = fw * fh;
    const uint32_t id = static_cast<uint32_t>(b.id);

    const int tongues = 14 + 6 * std::min(area / 2, 3);
    for (int k = 0; k < tongues; ++k) {
      const float fk = static_cast<float>(k);
      uint32_t hk = id * 977u + 131u * static_cast<uint32_t>(k);
      float r0 = unit(hk), r1 = unit(hk + 7), r2 = unit(hk + 29), r3 = unit(hk + 13);
      float t = fract(animD * (1.1 + 0.8 * static_cast<double>(r0)) + r1);
      float p = std::pow(std::sin(t * 3.14159f), 0.7f);
      float ox, oz, size, y0, v;
      if (k % 5 != 0) {
        ox = (r3 - 0.5f) * w * 0.7f, oz = (r2 - 0.5f) * h * 0.7f;
        size = 0.75f + 0.55f * r0, y0 = 0.3f, v = 3.3f;
      } else {
        // Every fifth tongue licks at the rim, on a side edge or the front or back.
        float sign = r2 < 0.5f ? -1.0f : 1.0f;
        if (r3 < 0.5f) ox = sign * 0.5f * w, oz = (r0 - 0.5f) * h * 0.8f;
        else oz = sign * 0.5f * h, ox = (r2 - 0.5f) * w * 0.8f;
        size = 0.45f + 0.3f * r0, y0 = 0.25f + 0.15f * r1, v = 1.6f;
      }
      float sc = (0.35f + 0.65f * p) * size;
      float flicker = 1 + 0.15f * std::sin(anim * (17 + 5 * r1) + fk);
      float drift = 2 * lean * t + 0.03f * std::sin(4 * anim + fk);
      float g = std::max(t < 0.5f ? 0.9f - 0.8f * t : 0.5f - 0.7f * (t - 0.5f), 0.12f);
      float c = std::max(0.35f * (1 - t), 0.03f);
      setTint(shader, 1, g, c, 0.72f);
      setModel(shader, translate(cx + ox + drift, y0, cz + oz) * rotateY(0.4f * anim + 6.283f * r1) *
                           scale(1.9f * sc, v * sc * flicker, 1.9f * sc));
      static const char* const kTongues[3] = {"tongue0", "tongue1", "tongue2"};
      misc(kTongues[k % 3]).draw();
    }

    const float heat = 0.55f + 0.25f * std::min(std::sqrt(static_cast<float>(area)) * 0.5f, 1.0f);
    Mesh& bright = misc("tongue2");
    for (int i = 0; i < 6; ++i) {
      const float fi = static_cast<float>(i);
      uint32_t hi = id * 389u + 61u * static_cast<uint32_t>(i);
      float dx = (unit(hi) - 0.5f) * w * 0.5f, dz = (unit(hi + 3) - 0.5f) * h * 0.5f;
      float f = 0.8f + 0.3f * std::sin(anim * (fi + 13) + 2.1f * fi);
      setTint(shader, 1, 0.95f, 0.65f, 0.85f);
      setModel(shader, translate(cx + dx, 0.4f, cz + dz) * scale(1.6f * f, 2.6f * f, 1.6f * f));
      bright.draw();
    }

    Mesh& ember = misc("ember");
    for (int j = 0; j < 14; ++j) {
      const float fj = static_cast<float>(j);
      uint32_t hj = id * 613u + 47u * static_cast<uint32_t>(j);
      float t = fract(animD * (0.5 + 0.4 * static_cast<double>(unit(hj))) + unit(hj + 1));
      float x = cx + (unit(hj + 2) - 0.5f) * w * 0.7f + 4 * lean * t + 0.12f * std::sin(6 * anim + 1.3f * fj);
      float z = cz + (unit(hj + 3) - 0.5f) * h * 0.7f + 0.1f * std::cos(5 * anim + fj);
      float y = heat + 0.3f + 2.4f * t;
      setTint(shader, 1, 0.75f - 0.4f * t, 0.25f, 1);
      setModel(shader, translate(x, y, z) * scale(1.4f * (1 - t)));
      ember.draw();
    }

    for (int i = 0; i < 9 && !pass.depth; ++i) {
      const float fi = static_cast<float>(i);
      float t = fract(0.35 * animD + i / 9.0);
      V3 at{cx + 0.2f * std::sin(0.5f * anim + fi) + 6 * lean * t, heat + 0.9f + 2.4f * t, cz + 0.15f * std::cos(2 * fi)};
      particles.puff(smokePuff(at, 1 + 2.6f * t, 0.22f, -0.01f, 0.9f, t));
    }
  }
  if (burned) setTint(shader, 0, 0, 0, 0);

  // ---- Brigade ----
  for (const core::Building& b : game.buildings) {
    if (b.kind != core::Kind::firestation || b.buildEnd > 0) continue;
    const core::Game::FireRun* run = nullptr;
    for (const core::Game::FireRun& r : game.fireRuns)
      if (r.station == b.id) run = &r;
    EngineSpot spot = stationEngine(b, run, pass.now);

    M4 engine = translate(spot.x, 0, spot.z) * rotateY(spot.heading) * scale(1.7f);
    setModel(shader, engine);
    misc("firetruck").draw();

    bool siren = run && run->departAt <= pass.now && pass.now < run->backAt;
    float dim = siren ? 0.9f : 0.75f;
    bool blink = fract(3.2 * animD) < 0.5f;
    for (int j = 0; j < 2; ++j) {
      float ox = j == 0 ? -0.055f : 0.055f;
      bool on = siren && (j == 0 ? blink : !blink);  // the two alternate
      if (on) setTint(shader, 0.45f, 0.65f, 1, 1);
      else setTint(shader, 0.12f, 0.2f, 0.55f, dim);
      setModel(shader, engine * translate(ox, 0.315f, 0.21f));
      misc("beacon").draw();
      if (on) {
        setTint(shader, 0.35f, 0.55f, 1, 0.85f);
        setModel(shader, engine * translate(ox, 0.34f, 0.21f) * scale(0.9f, 0.6f, 0.9f));
        misc("steam").draw();
      }
    }
    setTint(shader, 0, 0, 0, 0);

    // The crew is out only between the arrival and the end of the fight, and
    // only when the run knows where the fire is.
    if (!spot.atFire || pass.now < run->arriveAt || pass.now >= run->fightEnd) continue;
    enum { out, back, working } state = working;
    float e = 0;
    if (pass.now - run->arriveAt < 2.5) {
      state = out, e = static_cast<float>((pass.now - run->arriveAt) / 2.5);
    } else if (run->fightEnd - pass.now < 2.5) {
      state = back, e = static_cast<float>(1 - (run->fightEnd - pass.now) / 2.5);
    }
    const float tx = run->x, tz = run->z, px = spot.stopX, pz = spot.stopZ;
    const float fan = std::atan2(px - tx, pz - tz);
    for (int i = 0; i < 3; ++i) {
      const float fi = static_cast<float>(i);
      float sx = tx + 1.95f * std::sin(fan + (fi - 1) * 0.7f), sz = tz + 1.95f * std::cos(fan + (fi - 1) * 0.7f);
      float x = sx, z = sz;
      bool walking = false;
      float heading = 0;
      if (state == out) {
        float f = std::clamp(1.3f * e - 0.1f * fi, 0.0f, 1.0f);
        x = px + f * (sx - px), z = pz + f * (sz - pz);
        walking = f < 1;
        if (walking) heading = std::atan2(sx - x, sz - z);
      } else if (state == back) {
        // Back in the order 2, 1, 0; each one climbs in on reaching the engine.
        float f = std::clamp(1.3f * e - 0.1f * (2 - fi), 0.0f, 1.0f);
        if (f >= 1) continue;
        x = sx + f * (px - sx), z = sz + f * (pz - sz);
        walking = true;
        heading = std::atan2(px - x, pz - z);
      }
      if (!walking) heading = std::atan2(tx - x, tz - z);
      float y = walking ? std::fabs(std::sin(10 * anim + fi)) * 0.03f : 0.0f;
      float w = walking ? 0.6f * std::sin(10 * anim + 1.3f * fi) : 0.0f;
      M4 figure = translate(x, y, z) * rotateY(heading);
      uint32_t seed = static_cast<uint32_t>(i) * 977u + static_cast<uint32_t>(b.id) * 131u;
      auto limb = [&](int part, float pivot, float angle) {
        setModel(shader, figure * turnAtJoint(pivot, angle));
        villagerMesh(core::Job::firefighter, seed, part).draw();
      };
      setModel(shader, figure);
      villagerMesh(core::Job::firefighter, seed, 0).draw();
      limb(1, 0.14f, w);
      limb(2, 0.14f, -w);
      limb(3, 0.28f, walking ? 0.8f * w : -1.3f);  // arms held forward at the hose
      limb(4, 0.28f, walking ? -0.8f * w : -1.3f);

      float dx = x - spot.x, dz = z - spot.z;
      float stretch = std::hypot(dx, dz) / 8 / 0.1f;
      M4 turn = rotateY(std::atan2(dx, dz)) * scale(1, 1, stretch);
      Mesh& hose = misc("hoseseg");
      for (int k = 0; k < 8; ++k) {
        float u = (static_cast<float>(k) + 0.5f) / 8;
        setModel(shader, translate(spot.x + u * dx, 0.02f, spot.z + u * dz) * turn);
        hose.draw();
      }

      if (state != working) continue;
      setModel(shader, figure * translate(0, 0.27f, 0.13f));
      misc("nozzle").draw();
      setTint(shader, 0.75f, 0.9f, 1, 0.95f);
      float s0x = x + 0.16f * std::sin(heading), s0z = z + 0.16f * std::cos(heading);
      Mesh& drop = dropMesh({x, 0.6f, z}, 0.048f);
      for (int j = 0; j < 16; ++j) {
        float u = fract(1.8 * animD + j / 16.0 + 0.29 * i);
        // An arc that peaks about half a tile over its chord.
        setModel(shader, translate(s0x + u * (tx - s0x), 0.3f + 0.4f * u + 2.2f * (0.9f * u) * (1 - u),
                                   s0z + u * (tz - s0z)) *
                             scale(0.85f + 0.35f * u));
        drop.draw();
      }
      setTint(shader, 0, 0, 0, 0);
    }
  }
}

}  // namespace render
