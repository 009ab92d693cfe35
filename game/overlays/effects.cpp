// Short-lived pictures of the 2D pass: texts that rise from the island and
// fade ("+3" over a field, a building's name when it is finished), icons
// that fly on a hump from where a reward was won to the HUD, and the
// lighthouse beams sweeping over the water at night.
#include <algorithm>
#include <cmath>

#include "core/model/state.h"
#include "game/shell/app.h"
#include "platform/ztlayoutcheck.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBig = 3;
constexpr float kPi = 3.14159265358979f;
constexpr double kFloatSeconds = 1.6, kFlySeconds = 0.85;

}  // namespace

// Starts a floater aged from the current `appTime`; a negative `icon` means text alone. The seed
// uses the list's size after the push, so two floaters added in the same frame still get seeds 7
// apart.
void App::floatAt(float x, float z, const std::string& text, int icon, std::uint32_t colour) {
  floaters.push_back({x, 0.9f, z, text, icon, appTime, colour});
  const double seed = appTime * 13 + 7.0 * double(floaters.size());
  scene.particles.burst(render::Burst::sparkles, {x, 0.6f, z}, std::uint32_t(seed));
}

void App::drawFloaters() {
  const double t = appTime;
  // Dropping expired floaters first keeps `k` at or below 1 in the loop, so the fade never goes
  // negative before it is cast to an unsigned alpha.
  floaters.erase(std::remove_if(floaters.begin(), floaters.end(),
                                [t](const Floater& f) { return t - f.start > kFloatSeconds; }),
                 floaters.end());
  const float s = uiScale, h = 34 * s;
  for (const Floater& f : floaters) {
    const float k = float((t - f.start) / kFloatSeconds);
    float sx = 0, sy = 0;
    // The rise is in world units, so its length on screen follows the camera. A point that doesn't
    // project skips this frame only; the floater keeps ageing.
    if (!camera.worldToScreen({f.x, f.y + 1.2f * k, f.z}, &sx, &sy)) continue;
    ztlayout::layer();  // each rises from its own spot
    // Opaque for the first 70% of its life, then linear to zero: at 1.36 s `k` is 0.85 and the
    // alpha one half.
    const float a = k < 0.7f ? 1.0f : 1 - (k - 0.7f) / 0.3f;
    const float total = ui.measure(kBig, f.text) + (f.icon >= 0 ? h : 0);
    float left = sx - total / 2;
    if (f.icon >= 0) {
      ui.icon(f.icon, left, sy - h / 2, h, a);
      left += h;
    }
    ui.textOutlined(kBig, left, sy - ui.lineHeight(kBig) / 2, f.text, render::rgba(f.colour, std::uint32_t(a * 255)),
                    render::rgba(0x3A2A10, std::uint32_t(a * 0.8f * 255)), 0);
  }
}

// Smoothstep along the straight line, minus a half sine that lifts the path. At `t` = 0.5 the
// point is midway and 70 * `scale` higher; at both ends the lift vanishes, so the icon lands on
// its target.
FlyPoint flyPoint(const App::Fly& fly, float t, float scale) {
  const float e = t * t * (3 - 2 * t);
  return {fly.x + (fly.toX - fly.x) * e, fly.y + (fly.toY - fly.y) * e - 70 * scale * std::sin(kPi * t)};
}

void App::drawFlies() {
  const double t = appTime;
  // A fly whose start lies ahead has a negative age and survives this, which allows delayed
  // starts.
  flies.erase(std::remove_if(flies.begin(), flies.end(), [t](const Fly& f) { return t - f.start > kFlySeconds; }),
              flies.end());
  const float s = uiScale;
  struct Trail {
    float behind, radius;
    std::uint32_t alpha;
  };
  static constexpr Trail kTrail[] = {{0.05f, 3.5f, 0x66}, {0.10f, 2.5f, 0x4C}, {0.15f, 1.5f, 0x32}, {0.20f, 0.5f, 0x19}};
  for (const Fly& fly : flies) {
    const float a = float((t - fly.start) / kFlySeconds);
    if (a < 0) continue;  // not started yet
    for (const Trail& dot : kTrail) {
      // Clamped to the start point: at `a` = 0.1 the last two dots still sit there.
      const FlyPoint at = flyPoint(fly, std::max(a - dot.behind, 0.0f), s);
      const float r = dot.radius * s;
      ui.rect(at.x - r, at.y - r, 2 * r, 2 * r, render::rgba(0xFFE38A, dot.alpha), r);
    }
    const FlyPoint at = flyPoint(fly, a, s);
    const float q = (34 - 12 * a) * s;
    ui.icon(fly.cell, at.x - q / 2, at.y - q / 2, q, 1);
  }
}

void App::drawLighthouseBeams() {
  const float n = scene.env.night;
  if (n < 0.15f) return;
  const core::Game& g = store::game();
  const float T = float(appTime);
  const render::RGBA far = render::rgba(0xFFF4C8, 0);
  for (const core::Building& b : g.buildings) {
    if (b.kind != core::Kind::lighthouse || b.buildEnd > 0) continue;
    const float cx = float(b.x) + 0.5f, cz = float(b.y) + 0.5f;
    // The id shifts the phase, so several lighthouses don't sweep in step.
    const float theta = 0.9f * T + float(b.id);
    const float dx = std::cos(theta), dz = std::sin(theta);
    int sea = 0;
    for (int i = 0; i < 9; ++i) {
      const float d = 1.5f + 0.8f * float(i);
      const int x = int(std::floor(cx + dx * d)), z = int(std::floor(cz + dz * d));
      const bool outside = x < 0 || z < 0 || x >= core::kGridSize || z >= core::kGridSize;
      // Beyond the grid counts as sea, and testing `outside` first keeps the index in range.
      if (outside || g.ground[std::size_t(z * core::kGridSize + x)] == 0) ++sea;
    }
    // Up to 3 sea samples of 9 give no beam, 8 give a full one, 5 give about 0.46 before
    // smoothing.
    const float j = std::clamp((float(sea) / 9 - 0.35f) / 0.45f, 0.0f, 1.0f);
    const float J = j * j * (3 - 2 * j) * n;
    if (J < 0.02f) continue;  // the beam shows over the sea, not over land
    float ax = 0, ay = 0;
    if (!camera.worldToScreen({cx, 1.94f, cz}, &ax, &ay)) continue;
    const float A = std::trunc(J * 150);
    for (int i = 0; i < 8; ++i) {
      // Eight slices of 0.04 rad form a 0.32 rad fan centred on `theta`.
      const float p1 = theta - 0.16f + 0.04f * float(i), p2 = p1 + 0.04f;
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (!camera.worldToScreen({cx + 9 * std::cos(p1), 0.3f, cz + 9 * std::sin(p1)}, &x1, &y1)) continue;
      if (!camera.worldToScreen({cx + 9 * std::cos(p2), 0.3f, cz + 9 * std::sin(p2)}, &x2, &y2)) continue;
      // Runs from 0.125 in the outer slices to 0.875 in the inner two, so with `A` = 150 the apex
      // alpha goes from 90 to 141.
      const float middle = 1 - std::fabs((float(i) + 0.5f) / 4 - 1);
      const render::RGBA apex = render::rgba(0xFFF4C8, std::uint32_t((0.55f + 0.45f * middle) * A));
      ui.tri(ax, ay, apex, x1, y1, far, x2, y2, far);
    }
  }
}

}  // namespace game
