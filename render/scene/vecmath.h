// Points, directions and 4 × 4 matrices of the renderer. One unit is one tile,
// y is up. Matrices are column-major (element (row r, column c) is m[c*4 + r],
// the translation in m[12..14]) and go to GL as they are, untransposed.
#pragma once

namespace render {

// ---- Types ----

struct V3 {
  float x = 0, y = 0, z = 0;
};

struct M4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  M4 operator*(const M4& other) const;  // this × other: `other` applies first
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 operator*(float k, V3 a) { return {a.x * k, a.y * k, a.z * k}; }

// ---- Queries ----

float dot(V3 a, V3 b);
V3 cross(V3 a, V3 b);
float length(V3 a);
V3 normalize(V3 a);                 // a / |a| when |a| > 1e-8, else (0, 1, 0)
V3 transformPoint(const M4& m, V3 p);  // w taken as 1, the fourth row unused

// Builders of the transform notation T, S, Rx, Ry, Rz (angles in radians).
M4 translate(float x, float y, float z);
M4 scale(float x, float y, float z);
M4 scale(float k);
M4 rotateX(float angle);            // turns +y toward +z
M4 rotateY(float angle);            // turns +z toward +x
M4 rotateZ(float angle);            // turns +x toward +y
// A limb's joint: Rx(angle) about the point at height `pivot` on the y axis,
// T(0, pivot, 0) · Rx(angle) · T(0, −pivot, 0) written out.
M4 turnAtJoint(float pivot, float angle);

}  // namespace render
