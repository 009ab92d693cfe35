#include "render/scene/vecmath.h"

#include <cmath>

namespace render {

// Every element is the sum 0 + a0·b0 + a1·b1 + a2·b2 + a3·b3 in that order,
// written out by columns so the four rows go through in step (the compiler
// runs them side by side): the same bits as the plain triple loop, a few
// times faster, and the world pass multiplies matrices for every mesh.
M4 M4::operator*(const M4& other) const {
  M4 out;
  for (int c = 0; c < 4; ++c) {
    const float b0 = other.m[c * 4], b1 = other.m[c * 4 + 1], b2 = other.m[c * 4 + 2], b3 = other.m[c * 4 + 3];
    for (int r = 0; r < 4; ++r)
      out.m[c * 4 + r] = (((0.0f + m[r] * b0) + m[4 + r] * b1) + m[8 + r] * b2) + m[12 + r] * b3;
  }
  return out;
}

float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float length(V3 a) { return std::sqrt(dot(a, a)); }

V3 normalize(V3 a) {
  float size = length(a);
  if (size > 1e-8f) return {a.x / size, a.y / size, a.z / size};
  return {0, 1, 0};
}

V3 transformPoint(const M4& t, V3 p) {
  const float* m = t.m;
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

M4 translate(float x, float y, float z) {
  M4 out;
  out.m[12] = x;
  out.m[13] = y;
  out.m[14] = z;
  return out;
}

M4 scale(float x, float y, float z) {
  M4 out;
  out.m[0] = x;
  out.m[5] = y;
  out.m[10] = z;
  return out;
}

M4 scale(float k) { return scale(k, k, k); }

M4 rotateX(float angle) {
  M4 out;
  float c = std::cos(angle), s = std::sin(angle);
  out.m[5] = c;
  out.m[6] = s;
  out.m[9] = -s;
  out.m[10] = c;
  return out;
}

M4 rotateY(float angle) {
  M4 out;
  float c = std::cos(angle), s = std::sin(angle);
  out.m[0] = c;
  out.m[2] = -s;
  out.m[8] = s;
  out.m[10] = c;
  return out;
}

M4 rotateZ(float angle) {
  M4 out;
  float c = std::cos(angle), s = std::sin(angle);
  out.m[0] = c;
  out.m[1] = s;
  out.m[4] = -s;
  out.m[5] = c;
  return out;
}

M4 turnAtJoint(float pivot, float angle) {
  M4 joint = rotateX(angle);
  joint.m[13] = pivot * (1 - joint.m[5]);
  joint.m[14] = -pivot * joint.m[6];
  return joint;
}

}  // namespace render
