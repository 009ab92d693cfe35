// Everything small and short-lived in the 3D scene, drawn as camera-facing
// quads: bursts that game events spawn (chips, dust, sparkles, leaves,
// straw), rain, snow and fireflies that follow the weather and the night
// around the camera, and soft halos around lamps and fires. Weather and
// fireflies are pure functions of the animation time, not stored; only the
// burst particles live from frame to frame. One program, one stream buffer,
// two draw calls a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/scene/camera.h"
#include "render/scene/environment.h"
#include "render/scene/vecmath.h"

namespace render {

// ---- Types ----

enum class Burst : int32_t {
  woodChips = 0,
  stoneChips = 1,
  dust = 2,
  sparkles = 3,
  plantBits = 4,
  straw = 5,
};

struct Glow {
  V3 pos;
  float radius = 0;    // half size of the halo
  float strength = 0;  // brightness factor
};

// A puff of smoke or steam that the world pass hands over for this frame:
// drawn as a soft, see-through disc after the opaque world.
struct Puff {
  V3 pos;
  float size = 0;  // half the edge of its quad
  float r = 1, g = 1, b = 1, a = 1;
};

// A ground test for the fireflies: true where one may live. May be empty.
using GroundTest = std::function<bool(float x, float z)>;

struct Particles {
  struct P {
    V3 pos;
    V3 vel;
    float age = 0, life = 1;
    float size = 0.05f, grow = 0;  // half edge of the quad, and its growth per second
    float grav = 0, drag = 0;      // downward acceleration, damping per second
    float r = 1, g = 1, b = 1, a = 1;
    int32_t shape = 0;             // 0 hard disc, 1 soft disc, 2 streak, 3 square
    bool add = false;              // drawn additively
  };
  struct PV {
    V3 pos;
    float col[4];
    float uv[3];  // corner u, v in −1..1 and the shape
  };

  static constexpr size_t kMaxParticles = 1500;
  static constexpr size_t kMaxPuffs = 512;

  std::vector<P> parts;                 // oldest first
  std::vector<Puff> puffs;              // this frame's smoke and steam, from the world pass
  std::vector<PV> alphaVerts, addVerts;  // rebuilt every frame
  uint32_t prog = 0, vao = 0, vbo = 0;
  int32_t locVP = -1;
  int64_t cap = 0;                      // vertices the buffer holds room for

  // ---- Commands ----
  bool init(std::string* error);        // the program and the buffer; false with "particles: ..." words
  void lost();                          // forgets the GL names without deleting anything
  void burst(Burst kind, const V3& point, uint32_t seed);  // kinds above 5 add nothing; keeps the newest 1500
  void update(float dt);                // dt capped at 0.1; removes the expired, keeping the order
  void puff(const Puff& puff);          // for this frame's picture; past kMaxPuffs a puff is dropped
  // Fills the two vertex lists for this frame without drawing (what `draw` draws).
  void build(const Camera& camera, const Env& env, float t, const std::vector<Glow>& glows, const GroundTest& ground);
  void draw(const Camera& camera, const M4& viewProjection, const Env& env, float t, const std::vector<Glow>& glows,
            const GroundTest& ground);
  static void quad(std::vector<PV>& out, const V3& centre, const V3& right, const V3& up, float size, float r,
                   float g, float b, float a, int shape);
  void upload(const std::vector<PV>& vertices);
};

// A puff of smoke or steam `t` (0..1) of the way up its rise: `scale` times
// the size of a small cloud, in a grey (its blue raised by `blue`), as thick
// as `opacity` just after it leaves and thinning to nothing at the top.
Puff smokePuff(V3 at, float scale, float grey, float blue, float opacity, float t);

// The renderer's hashes on 32-bit words (wrapping arithmetic).
uint32_t mixHash(uint32_t v);  // lowbias32
float unitHash(uint32_t v);    // first three steps, then (v & 0xFFFF) / 65535
float hash01(uint32_t v);      // (mixHash(v) & 0xFFFFFF) / 16777216, in [0, 1)

}  // namespace render
