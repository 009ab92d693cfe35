// The world pass's construction sites: the stage models by progress, the
// builders walking the site and hammering, one site machine and the stack of
// materials, all in the footprint's own units so the site turns with it.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/calendar.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

// Draws one building under construction from the building, the pass time and the animation clock,
// keeping nothing between frames. Progress picks the models, then seeds hashed from the building's
// id place the builders and choose the machine. sitePoint turns a seed into a spot, and each
// builder walks from the spot of the previous leg's seed to that of the current one. During
// core::sleepTime the builders are left out and the machine stands still.
constexpr float kPi = 3.14159265f;

// Truncates towards zero, so the result lies in 0 to 1 only for inputs that are not negative.
float fract(float v) { return v - std::trunc(v); }

// A builder's target: inside the pit while digging, on a ring along the edge after.
void sitePoint(uint32_t s, bool digging, float w, float h, float* x, float* z) {
  if (digging) {
    *x = 0.3f + unitHash(s) * (w - 0.6f);
    *z = 0.3f + unitHash(s ^ 0x9E3779B9u) * (h - 0.6f);
    return;
  }
  // d runs once round the perimeter and o shifts the point off the edge, 0.3 outside or 0.25
  // inside. With w = 2, h = 1 and d = 2.5 the second side is chosen and the point is (2 + o, 0.5).
  float d = unitHash(s) * 2 * (w + h);
  float o = unitHash(3 * s + 11) < 0.5f ? -0.25f : 0.3f;
  float px, pz;
  if (d < w) px = d, pz = -o;
  else if (d < w + h) px = w + o, pz = d - w;
  else if (d < 2 * w + h) px = 2 * w + h - d, pz = h + o;
  else px = -o, pz = 2 * (w + h) - d;
  *x = std::clamp(px, -0.35f, w + 0.35f);
  *z = std::clamp(pz, -0.35f, h + 0.35f);
}

}  // namespace

void Scene::drawSite(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m, int look,
                     bool marked) {
  const Shader& sh = pass.shader;
  int wi = kd.w, hi = kd.h;
  float w = static_cast<float>(wi), h = static_cast<float>(hi);
  uint32_t id = static_cast<uint32_t>(b.id);
  float fid = static_cast<float>(b.id);
  float p = static_cast<float>(std::clamp((pass.now - b.buildStart) / std::max(b.buildEnd - b.buildStart, 1.0), 0.0, 1.0));
    bool sleeping = core::sleepTime(pass.game, pass.now);
  float t = sleeping ? 0.0f : pass.anim;
  float anim = pass.anim;

  if (p < 0.22f) {
    misc(KeyText("pit:%dx%d", wi, hi)).draw();
  } else {
    misc(KeyText("found:%dx%d", wi, hi)).draw();
    // Only the height grows, between 0.22 and 0.85 of progress: p = 0.535 gives k = 0.5. The floor
    // of 0.04 keeps the model from being flat at the start.
    float k = p >= 0.85f ? 1.0f : std::max((p - 0.22f) / 0.63f, 0.04f);
    setModel(sh, m * scale(1, k, 1));
    kindMesh(b.kind, 1, look).draw();
    setModel(sh, m);
    misc(KeyText("scaf:%dx%d", wi, hi)).draw();
  }
  if (marked) setTint(sh, 0, 0, 0, 0);

  if (!sleeping) {
    int n = std::clamp(static_cast<int>(2 * unitHash(id * 977u)) + (wi * hi) / 2, 2, 4);
    for (int i = 0; i < n; ++i) {
      uint32_t ui = static_cast<uint32_t>(i);
      float L = 6 + 6 * unitHash(id * 13u + 71u * ui);
      double u = (0.25 * pass.now + 3.7 * i + b.id) / L;
      // The whole part of u numbers the leg and the fraction is the way through it. With the
      // factor 0.25 above, a leg lasts 4 L of pass.now.
      double kk = std::floor(u);
      float f = static_cast<float>(u - kk);
      uint32_t k = static_cast<uint32_t>(static_cast<int64_t>(kk));
      uint32_t s1 = k * 1299709u + id * 7919u + ui * 104729u;
      // Equals the s1 of leg k - 1, even when the arithmetic wraps, so a leg starts where the last
      // one ended. With another constant here builders would jump.
      uint32_t s0 = s1 - 1299709u;
      float ax, az, bx, bz;
      sitePoint(s0, p < 0.22f, w, h, &ax, &az);
      sitePoint(s1, p < 0.22f, w, h, &bx, &bz);
      uint32_t v = (7u * ui + 31u * id) | 0x80000000u;
      // Share of the leg spent walking. Between the limits L cancels out, so the pace is even: 2
      // tiles at L = 9 give 0.2 of a leg of 36, or 7.2.
      float wt = std::clamp(0.9f * std::hypot(bx - ax, bz - az) / L, 0.05f, 0.45f);
      bool walking = f < wt;
      float share = walking ? f / wt : 1;
      float qx = ax + (bx - ax) * share, qz = az + (bz - az) * share;
      float heading, swing = 0;
      bool carrying = false;
      if (walking) {
        heading = std::atan2(bx - ax, bz - az);
        carrying = unitHash(5 * v + k) < 0.5f;
        swing = 0.5f * std::sin(9 * anim + static_cast<float>(i));
      } else {
        heading = std::atan2(w / 2 - qx, h / 2 - qz) + (unitHash(v + k) - 0.5f) * 0.8f;
      }
      M4 F = m * translate(qx, 0, qz) * rotateY(heading);
      auto limb = [&](int part, float pivot, float angle) {
        setModel(sh, F * turnAtJoint(pivot, angle));
        villagerMesh(core::Job::none, v, part).draw();
      };
      setModel(sh, F);
      villagerMesh(core::Job::none, v, 0).draw();
      limb(1, 0.14f, swing);
      limb(2, 0.14f, -swing);
      limb(3, 0.28f, carrying ? -2.6f : -0.8f * swing);
      if (walking) {
        limb(4, 0.28f, carrying ? -2.6f : 0.8f * swing);
        if (carrying) {
          setModel(sh, F * translate(0, 0.53f, 0.02f) * rotateY(kPi / 2));
          misc("carryplank").draw();
        }
      } else {
        // The negative half of the sine is cut off, so the arm rests at -0.2 for half of each
        // cycle and rises to 1.3 in the other.
        float a = std::max(std::sin(anim * (4.5f + 2.5f * unitHash(3 * v)) + 2.1f * static_cast<float>(i) + fid), 0.0f) *
                      1.5f -
                  0.2f;
        limb(4, 0.28f, -a);
        // Repeats the joint and angle of arm 4, so the hammer stays in the hand; change them
        // together.
        setModel(sh, F * translate(0.088f, 0.28f, 0) * rotateX(-a) * translate(0, -0.13f, 0.02f) * rotateX(1.2f));
        misc("hammer").draw();
      }
      setModel(sh, F * translate(0, 0.43f, 0));
      misc("hardhat").draw();
    }
  }

  int machine = 0;
  // 0 is the crane, 1 the saw and 2 the mixer. Footprints above 5 tiles keep the crane, and a
  // single tile trades it for the saw.
  if (wi * hi <= 5) {
    machine = static_cast<int>(((id * 0x9E3779B1u) >> 8) % 3u);
    if (machine == 0 && wi * hi < 2) machine = 1;
  }
  if (machine == 0) {
    M4 C = m * translate(0.3f, 0, 0.3f);
    setModel(sh, C);
    misc("crane:tower").draw();
    float j = std::atan2(0.3f - h / 2, w / 2 - 0.3f) + 0.35f * std::sin(0.25f * t + fid);
    M4 J = C * translate(0, 1.75f, 0) * rotateY(j);
    setModel(sh, J);
    misc("crane:jib").draw();
    float c = 0.55f + 0.4f * std::sin(0.4f * t + 1.7f * fid);
    // The cable is stretched by 2c and the load hangs c below the jib, from 0.15 to 0.95, so both
    // must use the same c.
    setModel(sh, J * translate(0.95f, -0.04f, 0) * scale(1, 2 * c, 1));
    misc("crane:cable").draw();
    setModel(sh, J * translate(0.95f, -0.04f - c, 0) * rotateY(-j));
    misc("crane:load").draw();
  } else if (machine == 1) {
    M4 S0 = m * translate(w + 0.05f, 0, h - 0.15f);
    setModel(sh, S0);
    misc("saw:table").draw();
    setModel(sh, S0 * translate(0.25f, 0.27f, 0.18f) * rotateX(14 * t));
    misc("saw:blade").draw();
    float u = sleeping ? 0.3f : fract(0.25f * anim + 0.3f * fid);
    setModel(sh, S0 * translate(0.2f, 0.245f, -0.12f + 0.5f * u));
    misc("saw:plank").draw();
    if (!sleeping && !pass.depth) {
      for (int k = 0; k < 5; ++k) {
        float g = fract(1.6f * anim + 0.2f * static_cast<float>(k));
        setModel(sh, S0 * translate(0.2f + 0.05f * static_cast<float>(k), 0.3f + 0.25f * g - 0.5f * g * g, 0.18f - 0.3f * g));
        misc("grain").draw();
      }
    }
  } else {
    M4 X = m * translate(-0.3f, 0, h - 0.1f);
    setModel(sh, X);
    misc("mixer:base").draw();
    setModel(sh, X * translate(0, 0.3f, 0) * rotateX(-0.6f) * rotateY(2.2f * t));
    misc("mixer:drum").draw();
  }
  setModel(sh, m * translate(w - 0.1f, 0, -0.32f));
  misc("site:stack").draw();
}

}  // namespace render
