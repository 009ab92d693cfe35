#include "render/scene/camera.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kDistance = 60;
constexpr V3 kUp{0, 1, 0};

M4 lookAt(V3 eye, V3 centre) {
  V3 f = normalize(centre - eye);
  V3 s = normalize(cross(f, kUp));
  V3 u = cross(s, f);
  M4 out;
  out.m[0] = s.x;
  out.m[4] = s.y;
  out.m[8] = s.z;
  out.m[1] = u.x;
  out.m[5] = u.y;
  out.m[9] = u.z;
  out.m[2] = -f.x;
  out.m[6] = -f.y;
  out.m[10] = -f.z;
  out.m[3] = out.m[7] = out.m[11] = 0;
  out.m[12] = -dot(s, eye);
  out.m[13] = -dot(u, eye);
  out.m[14] = dot(f, eye);
  out.m[15] = 1;
  return out;
}

V3 firstPersonForward(float yaw, float pitch) {
  return normalize({std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)});
}

}  // namespace

float Camera::aspect() const {
  return static_cast<float>(w) / static_cast<float>(h >= 2 ? h : 1);
}

V3 Camera::mapEye() const {
  return {tx + kDistance * std::sin(yaw) * std::cos(pitch), kDistance * std::sin(pitch),
          tz + kDistance * std::cos(yaw) * std::cos(pitch)};
}

V3 Camera::forward() const {
  if (fp) return firstPersonForward(fpYaw, fpPitch);
  return {-std::cos(pitch) * std::sin(yaw), -std::sin(pitch), -std::cos(pitch) * std::cos(yaw)};
}

M4 Camera::view() const {
  if (fp) return lookAt(eye, eye + firstPersonForward(fpYaw, fpPitch));
  return lookAt(mapEye(), {tx, 0, tz});
}

M4 Camera::proj() const {
  M4 out;
  for (float& value : out.m) value = 0;
  if (fp) {
    float c = 1.0f / std::tan(0.6108653f);
    out.m[0] = c / aspect();
    out.m[5] = c;
    out.m[10] = -1.0006669f;   // −(90 + 0.03) / (90 − 0.03)
    out.m[11] = -1;
    out.m[14] = -0.060020007f;  // −2 × 90 × 0.03 / (90 − 0.03)
  } else {
    out.m[0] = 1.0f / (zoom * aspect());
    out.m[5] = 1.0f / zoom;
    out.m[10] = -0.01438849f;  // −2 / 139
    out.m[14] = -1.0143884f;   // −141 / 139
    out.m[15] = 1;
  }
  return out;
}

M4 Camera::vp() const { return proj() * view(); }

namespace {

// A ray that meets the plane inside the span is under the surface there;
// walking back it either rises through the surface or leaves the span under
// its edge, which it can do only within (edgeTop − floorY) × run of the
// edge, `run` the ray's way across for each unit down: so the plane cannot
// show anywhere inside the span by more than that (and a little more).
float hiddenInset(V3 forward, float floorY, float edgeTop) {
  float run = std::sqrt(forward.x * forward.x + forward.z * forward.z) / -forward.y;
  return (std::max(edgeTop, floorY) - floorY) * run + 0.05f;
}

}  // namespace

// The map view's rays are parallel: where its four corner rays meet the
// plane deeper inside than the inset, every ray between them does too.
bool seesUnder(const Camera& camera, float floorY, float edgeTop, float span) {
  if (camera.fp) return true;
  V3 f = camera.forward();
  if (f.y > -0.01f) return true;
  float inset = hiddenInset(f, floorY, edgeTop);
  float lo = inset, hi = span - inset;
  const float t = floorY / f.y;  // on along the ray from the ground down to the plane
  for (float px : {0.0f, static_cast<float>(camera.w)})
    for (float py : {0.0f, static_cast<float>(camera.h)}) {
      float x = 0, z = 0;
      if (!camera.screenToGround(px, py, &x, &z)) return true;
      x += f.x * t, z += f.z * t;
      if (!(x >= lo && x <= hi && z >= lo && z <= hi)) return true;
    }
  return false;
}

// The hidden square seen on screen is a convex quad. Each strip of rows
// keeps out the columns that lie inside the quad on both of its edge rows
// (between them the quad's left side bends only outward, its right side
// only inward), less a pixel each side for the rounding of the two ways of
// projecting; the rest of the strip is a band.
int floorBands(const Camera& camera, float floorY, float edgeTop, float span, ScreenBand* out, int most) {
  const int w = camera.w, h = camera.h;
  int n = 0;
  auto whole = [&]() {
    if (most < 1) return 0;
    out[0] = {0, 0, w, h};
    return 1;
  };
  if (camera.fp || w < 1 || h < 1) return whole();
  V3 f = camera.forward();
  if (f.y > -0.01f) return whole();
  float inset = hiddenInset(f, floorY, edgeTop), lo = inset, hi = span - inset;
  if (hi <= lo) return whole();
  float qx[4], qy[4];
  const float corners[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  for (int k = 0; k < 4; ++k)
    if (!camera.worldToScreen({corners[k][0], floorY, corners[k][1]}, &qx[k], &qy[k])) return whole();
  // Where the row at height y (from the top) crosses the quad, if it does.
  auto across = [&](float y, float* left, float* right) {
    float l = 1e30f, r = -1e30f;
    for (int k = 0; k < 4; ++k) {
      int j = (k + 1) % 4;
      float y0 = qy[k], y1 = qy[j];
      if ((y < std::min(y0, y1)) || (y > std::max(y0, y1)) || y0 == y1) continue;
      float x = qx[k] + (qx[j] - qx[k]) * (y - y0) / (y1 - y0);
      l = std::min(l, x), r = std::max(r, x);
    }
    *left = l, *right = r;
    return l <= r;
  };
  const int strips = std::min(kFloorStrips, h);
  for (int i = 0; i < strips; ++i) {
    int top = i * h / strips, bottom = (i + 1) * h / strips;
    float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
    int from = w, to = w;  // columns kept out: from .. to − 1
    if (across(static_cast<float>(top), &l0, &r0) && across(static_cast<float>(bottom), &l1, &r1)) {
      float a = std::max(l0, l1) + 1, b = std::min(r0, r1) - 1;
      if (b - a >= 1) {
        from = std::clamp(static_cast<int>(std::ceil(a)), 0, w);
        to = std::clamp(static_cast<int>(std::floor(b)), from, w);
      }
    }
    int y = h - bottom, rows = bottom - top;  // the GL's rows count from the bottom
    if (rows <= 0) continue;
    if (from >= to) {
      if (n < most) out[n++] = {0, y, w, rows};
      continue;
    }
    if (from > 0 && n < most) out[n++] = {0, y, from, rows};
    if (to < w && n < most) out[n++] = {to, y, w - to, rows};
  }
  return n;
}

bool Camera::screenToGround(float px, float py, float* x, float* z) const {
  V3 f = forward();
  V3 s = normalize(cross(f, kUp));
  V3 u = cross(s, f);
  if (std::fabs(f.y) < 1e-4f) return false;
  float width = static_cast<float>(w >= 2 ? w : 1);
  float height = static_cast<float>(h >= 2 ? h : 1);
  float a = (2 * px / width - 1) * zoom * aspect();
  float b = (1 - 2 * py / height) * zoom;
  V3 origin = V3{tx, 0, tz} - kDistance * f + a * s + b * u;
  float t = -origin.y / f.y;
  *x = origin.x + t * f.x;
  *z = origin.z + t * f.z;
  return true;
}

bool Camera::worldToScreen(V3 point, float* sx, float* sy) const {
  M4 matrix = vp();
  const float* m = matrix.m;
  float cx = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
  float cy = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
  float cw = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
  if (cw <= 0) return false;
  *sx = (cx / cw * 0.5f + 0.5f) * static_cast<float>(w);
  *sy = (1 - (cy / cw * 0.5f + 0.5f)) * static_cast<float>(h);
  return true;
}

void Camera::rotate(int direction) {
  if (direction > 0) {
    quarter = (quarter + 1) % 4;
    yawGoal += 1.5707964f;
  } else {
    quarter = (quarter + 3) % 4;
    yawGoal -= 1.5707964f;
  }
}

void Camera::update(float dt) {
  float k = 1 - std::exp(-10 * dt);
  yaw += (yawGoal - yaw) * k;
  if (std::fabs(yawGoal - yaw) < 1e-4f) yaw = yawGoal;
  zoom += (zoomGoal - zoom) * k;
  clamp();
}

void Camera::clamp() {
  zoomGoal = std::clamp(zoomGoal, 2.0f, 24.0f);
  tx = std::clamp(tx, 2.0f, 46.0f);
  tz = std::clamp(tz, 2.0f, 46.0f);
}

}  // namespace render
