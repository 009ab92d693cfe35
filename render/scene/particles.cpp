// Particles.
//
//   Hashes ........ mixHash, unitHash, hash01
//   Program ....... init, lost
//   Simulation .... burst, update, puff
//   Vertices ...... quad, build (weather, fireflies, glows, particles, puffs)
//   Drawing ....... upload, draw
#include "render/scene/particles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/scene/gl.h"
#include "render/scene/program.h"

namespace render {

// ---- Hashes ----

uint32_t mixHash(uint32_t v) {
  // Both multipliers are odd and each xor-shift can be undone, so two different inputs never share
  // an output. Zero maps to zero.
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// Dividing by 65535 makes both ends reachable: low bits of 0xFFFF give exactly 1, unlike hash01,
// which stays below 1.
float unitHash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  return static_cast<float>(v & 0xFFFF) / 65535.0f;
}

// 24 bits are what a float holds exactly, so the largest value, 16777215, does not round up and
// the result cannot reach 1.
float hash01(uint32_t v) { return static_cast<float>(mixHash(v) & 0xFFFFFF) / 16777216.0f; }

// ---- Program ----

namespace {

// Locations 0, 1 and 2 must match the attribute pointers set in init. The third component of aUv
// carries the shape number through to the fragment stage.
const char* const kVertexSource = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aCol;
layout(location = 2) in vec3 aUv;
uniform mat4 uVP;
out vec4 vCol;
out vec3 vUv;
void main() {
  vCol = aCol;
  vUv = aUv;
  gl_Position = uVP * vec4(aPos, 1.0);
}
)GLSL";

// The shape arrives as a float, so the tests sit halfway between the whole numbers. A hard disc is
// cut at radius 1; a soft disc falls off with the square, leaving a quarter of the opacity at half
// radius; a streak fades towards its sides; shape 3 passes through as a full square.
const char* const kFragmentSource = R"GLSL(
in vec4 vCol;
in vec3 vUv;
out vec4 frag;
void main() {
  float d = length(vUv.xy);
  float opacity = vCol.a;
  if (vUv.z < 0.5) {
    if (d > 1.0) discard;
  } else if (vUv.z < 1.5) {
    float soft = max(0.0, 1.0 - d);
    opacity *= soft * soft;
  } else if (vUv.z < 2.5) {
    opacity *= 1.0 - abs(vUv.x);
  }
  if (opacity < 0.004) discard;
  frag = vec4(vCol.rgb, opacity);
}
)GLSL";

constexpr int kLogBytes = 1024;

// Appends to the error text instead of replacing it, so messages from both stages survive. Returns
// 0 on failure, and error may be null.
unsigned compileParticleStage(unsigned type, const char* source, std::string* error) {
  std::string log;
  unsigned shader = compileStage(type, source, &log, kLogBytes);
  if (!shader && error) *error += "particles: " + log;
  return shader;
}

// trunc rounds towards zero, so a negative x gives a negative result: -1.25 gives -0.25. The
// callers need 0 to 1 and therefore a time that is not negative.
float fract(float x) { return x - std::trunc(x); }

}  // namespace

// On failure the program, vertex array and buffer names are all 0, which draw takes as nothing to
// draw. After a lost context, lost must run first, or the deletes below would act on old names in
// the new context.
bool Particles::init(std::string* error) {
  // A second start on the same context replaces what the first made.
  if (prog != 0) ztogl::glDeleteProgram(prog);
  if (vao != 0) ztogl::glDeleteVertexArrays(1, &vao);
  if (vbo != 0) ztogl::glDeleteBuffers(1, &vbo);
  prog = vao = vbo = 0;
  cap = 0;
  // Both stages first, so both report their errors.
  unsigned vertex = compileParticleStage(GL_VERTEX_SHADER, kVertexSource, error);
  unsigned fragment = compileParticleStage(GL_FRAGMENT_SHADER, kFragmentSource, error);
  // One stage can compile while the other fails; the one that did is deleted here, since no
  // program will take it over.
  if (!vertex || !fragment) {
    if (vertex) ztogl::glDeleteShader(vertex);
    if (fragment) ztogl::glDeleteShader(fragment);
    return false;
  }
  std::string log;
  prog = linkStages(vertex, fragment, &log, kLogBytes);
  if (!prog) {
    if (error) *error += "particles: link failed";
    return false;
  }
  locVP = ztogl::glGetUniformLocation(prog, "uVP");
  ztogl::glGenVertexArrays(1, &vao);
  ztogl::glGenBuffers(1, &vbo);
  ztogl::glBindVertexArray(vao);
  // Each attribute pointer records the buffer bound at the time of the call, so this bind has to
  // come before them. Later glBufferData calls keep the same name, so the pointers stay valid.
  ztogl::glBindBuffer(GL_ARRAY_BUFFER, vbo);
  constexpr GLsizei stride = sizeof(PV);
  ztogl::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PV, pos)));
  ztogl::glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PV, col)));
  ztogl::glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PV, uv)));
  ztogl::glEnableVertexAttribArray(0);
  ztogl::glEnableVertexAttribArray(1);
  ztogl::glEnableVertexAttribArray(2);
  ztogl::glBindVertexArray(0);
  // The new buffer has no storage yet; a capacity of 0 makes the first upload allocate it.
  cap = 0;
  return true;
}

// The names died with their context, and deleting them in a new one could hit unrelated objects.
// Burst particles stay in the list and show again once init has succeeded.
void Particles::lost() {
  prog = vao = vbo = 0;
  cap = 0;
}

// ---- Simulation ----

void Particles::burst(Burst kind, const V3& point, uint32_t seed) {
  // Indexed by the Burst value. A new kind needs a count here, a wider bound below and its own
  // case in the switch.
  static constexpr int kCounts[6] = {9, 9, 12, 12, 7, 8};
  int kindIndex = static_cast<int>(kind);
  if (kindIndex >= 0 && kindIndex <= 5) {
    for (int i = 0; i < kCounts[kindIndex]; ++i) {
      // Particles are 131 apart and use six hash inputs each, so their inputs do not overlap. The
      // longest burst spans 11 × 131 + 6 = 1447, less than the 7919 between neighbouring seeds.
      // The same seed repeats the same burst.
      uint32_t s = seed * 7919u + 131u * static_cast<uint32_t>(i);
      float r[7];
      for (uint32_t k = 1; k <= 6; ++k) r[k] = hash01(s + k);
      P p;
      p.pos = point;
      // A heading anywhere on the full circle and a speed from 0.5 to 1.5; the cases below scale
      // or replace the velocity built from them.
      float heading = r[1] * 6.2831855f, speed = r[2] + 0.5f;
      float cx = std::cos(heading), sz = std::sin(heading);
      p.vel = {speed * cx, 1.2f + 1.6f * r[3], speed * sz};
      switch (kind) {
        case Burst::woodChips:
          p.life = 0.7f + 0.4f * r[5];
          p.size = 0.035f + 0.025f * r[4];
          p.grav = 7;
          p.shape = 3;
          // Of the nine pieces, numbers 0, 3 and 6 become leaves.
          if (i % 3 == 0) p.r = 0.36f, p.g = 0.6f, p.b = 0.22f;  // a leaf
          else p.r = 0.74f, p.g = 0.54f, p.b = 0.3f;
          break;
        case Burst::stoneChips: {
          p.life = 0.6f + 0.3f * r[5];
          p.size = 0.03f + 0.03f * r[4];
          p.grav = 9;
          p.shape = 3;
          float grey = 0.55f + 0.2f * r[6];
          p.r = p.g = p.b = grey;
          break;
        }
        case Burst::dust:
          p.pos.y += 0.1f;
          p.vel = {1.2f * speed * cx, 0.25f + 0.4f * r[3], 1.2f * speed * sz};
          p.life = 1.1f + 0.5f * r[5];
          p.size = 0.14f;
          // Over a life of 1.1 to 1.6 seconds the half size grows from 0.14 to about 0.53 to 0.70.
          p.grow = 0.35f;
          p.drag = 2.2f;
          p.r = 0.86f, p.g = 0.8f, p.b = 0.68f, p.a = 0.55f;
          p.shape = 1;
          break;
        case Burst::sparkles:
          p.vel = {0.5f * speed * cx, 0.8f + r[3], 0.5f * speed * sz};
          p.life = 0.8f + 0.5f * r[5];
          p.size = 0.06f + 0.05f * r[4];
          p.drag = 1.5f;
          p.r = 1, p.g = 0.85f, p.b = 0.35f;
          p.shape = 1;
          // Goes to the additive list, which build does not dim with the light of the hour.
          // Gravity stays at its default 0, so sparkles rise until drag slows them.
          p.add = true;
          break;
        case Burst::plantBits:
          p.pos.y += 0.6f;
          p.vel = {0.6f * speed * cx, 0.3f + 0.5f * r[3], 0.6f * speed * sz};
          p.life = 1.6f + 0.6f * r[5];
          p.size = 0.04f;
          // Weak gravity against drag settles the fall near 0.8 / 1.2, about 0.67 units a second,
          // so the bits float down.
          p.grav = 0.8f;
          p.drag = 1.2f;
          p.r = 0.4f + 0.2f * r[6], p.g = 0.62f, p.b = 0.22f;
          p.shape = 3;
          break;
        case Burst::straw:
          p.vel = {0.8f * speed * cx, 0.6f + 0.6f * r[3], 0.8f * speed * sz};
          p.life = 0.6f;
          p.size = 0.025f;
          p.grav = 6;
          p.r = 0.86f, p.g = 0.74f, p.b = 0.4f;
          p.shape = 0;
          break;
      }
      parts.push_back(p);
    }
  }
  // New particles join at the back, so the oldest are cut from the front: 1495 plus a burst of 12
  // makes 1507, and the first 7 go.
  if (parts.size() > kMaxParticles) parts.erase(parts.begin(), parts.end() - static_cast<long>(kMaxParticles));
}

void Particles::update(float dt) {
  dt = std::min(dt, 0.1f);
  for (P& p : parts) {
    p.age += dt;
    // The strongest drag set in burst is 2.2, which at the capped step of 0.1 leaves a factor of
    // 0.78. The floor at 0 keeps a larger drag from reversing the motion.
    float k = std::max(1 - p.drag * dt, 0.0f);
    p.vel.x *= k;
    p.vel.y = (p.vel.y - p.grav * dt) * k;
    p.vel.z *= k;
    p.pos = p.pos + dt * p.vel;
    if (p.pos.y < 0.02f) {
      // The ground plane is the only floor: no bounce, the slide slows.
      p.pos.y = 0.02f;
      // Applied on each update that finds the particle below the floor, not per second; three in a
      // row leave under 3 % of the slide.
      p.vel.x *= 0.3f;
      p.vel.y = 0;
      p.vel.z *= 0.3f;
    }
    p.size += p.grow * dt;
  }
  // remove_if keeps the survivors in order, which burst relies on when it drops the oldest from
  // the front.
  parts.erase(std::remove_if(parts.begin(), parts.end(), [](const P& p) { return p.age >= p.life; }), parts.end());
}

// With t = 0.05 the opacity factor is about 0.5, at 0.1 it is 0.99, at 0.5 it is 0.75 and at 1 it
// is 0. Past 1 the product turns negative, hence the clamp in the return.
Puff smokePuff(V3 at, float scale, float grey, float blue, float opacity, float t) {
  // A soft disc fades fast towards its rim, so it is drawn three times as
  // wide as the round cloud it stands for (0.08 across the middle at scale
  // 1). It fades in over the first tenth of its rise, so a new puff
  // never pops up, and thins away towards the top.
  float thick = opacity * std::min(t / 0.1f, 1.0f) * (1 - t * t);
  return {at, 0.25f * scale, grey, grey, grey + blue, std::max(thick, 0.0f)};
}

// Neither build nor draw empties this list, so whoever adds the puffs must clear it before the
// next frame or the old ones are drawn again.
void Particles::puff(const Puff& one) {
  // The room is made once, so a steady frame allocates nothing.
  if (puffs.capacity() < kMaxPuffs) puffs.reserve(kMaxPuffs);
  if (puffs.size() < kMaxPuffs) puffs.push_back(one);
}

// ---- Vertices ----

void Particles::quad(std::vector<PV>& out, const V3& centre, const V3& right, const V3& up, float size, float r,
                     float g, float b, float a, int shape) {
  // right and up must have unit length for size to be half the edge. The corners carry u and v of
  // ±1, so a disc of radius 1 just touches the edges; two triangles share the diagonal from c0 to
  // c2.
  V3 sr = size * right, su = size * up;
  float s = static_cast<float>(shape);
  auto corner = [&](V3 pos, float u, float v) { out.push_back(PV{pos, {r, g, b, a}, {u, v, s}}); };
  V3 c0 = centre - sr - su, c1 = centre + sr - su, c2 = centre + sr + su, c3 = centre - sr + su;
  corner(c0, -1, -1);
  corner(c1, 1, -1);
  corner(c2, 1, 1);
  corner(c0, -1, -1);
  corner(c2, 1, 1);
  corner(c3, -1, 1);
}

// Refills both lists from the camera, the time and the stored particles. Clearing keeps their
// capacity, so later frames reuse the memory. Nothing is sorted by depth: alpha quads are drawn in
// the order added, weather first and puffs last.
void Particles::build(const Camera& camera, const Env& env, float t, const std::vector<Glow>& glows,
                      const GroundTest& ground) {
  alphaVerts.clear();
  addVerts.clear();
  V3 f = camera.forward();
  // Level and at right angles to the view. A camera looking straight down has neither x nor z in
  // its forward vector, which would leave this with no length to normalize.
  V3 right = normalize({-f.z, 0, f.x});
  V3 up = normalize(cross(right, f));
  float tx = camera.tx, tz = camera.tz;
  float half = camera.zoom * 1.7f + 2;

  // Weather around the map target: rain is the amount, snow only picks flakes.
  if (env.rain > 0.01f && env.snow > 0.5f) {
    int count = static_cast<int>(env.rain * (env.weather == 3 ? 1400.0f : 800.0f));
    for (int k = 0; k < count; ++k) {
      // Flake k owns hash inputs 3k + 1 to 3k + 3 for x, z and starting phase, so no two flakes
      // share them. Nothing is stored: the same k and t give the same flake around the target.
      uint32_t key = static_cast<uint32_t>(k), n = 3 + 3 * key;
      float fk = static_cast<float>(k);
      // The share of the fall done so far, wrapping back to the top. At 0.16 to 0.24 falls a
      // second, the 6 units take roughly 4 to 6 seconds.
      float q = fract(hash01(n) + (0.16f + 0.08f * hash01(key + 99)) * t);
      V3 pos{tx + half * (2 * hash01(n - 2) - 1) + 0.25f * std::sin(fk + (hash01(key + 7) + 0.8f) * t) +
                 0.9f * env.wind * q,
             (1 - q) * 6, tz + half * (2 * hash01(n - 1) - 1) + 0.18f * std::cos(fk + 0.6f * t)};
      quad(alphaVerts, pos, right, up, 0.035f + 0.03f * hash01(key + 31), 1, 1, 1, 0.55f + 0.35f * env.particleLight,
           1);
    }
  } else if (env.rain > 0.01f) {
    int count = static_cast<int>(env.rain * (env.weather == 3 ? 1500.0f : 900.0f));
    V3 fall = normalize({0.16f * env.wind, -1, 0.05f});
    // At right angles to both the fall and the view, so the thin streak turns its flat side to the
    // camera.
    V3 width = 0.012f * normalize(cross(fall, f));
    V3 streak = 0.38f * fall;
    float opacity = 0.1f + 0.32f * env.particleLight;
    for (int k = 0; k < count; ++k) {
      uint32_t key = static_cast<uint32_t>(k), n = 3 + 3 * key;
      float q = fract(hash01(n) + (1.6f + 0.4f * hash01(key + 99)) * t);
      float h = (1 - q) * 7;
      float bx = tx + half * (2 * hash01(n - 2) - 1), bz = tz + half * (2 * hash01(n - 1) - 1);
      // Leans the path back by the same slope as fall, so the drop arrives at bx when h reaches 0,
      // where the splash is drawn. With wind 1 and h = 7 it starts 1.12 units back.
      V3 top{bx - 0.16f * env.wind * h, h, bz};
      auto corner = [&](V3 pos, float u) {
        alphaVerts.push_back(PV{pos, {0.82f, 0.88f, 0.96f, opacity}, {u, 0, 2}});
      };
      corner(top - width, -1);
      corner(top + width, 1);
      corner(top + streak + width, 1);
      corner(top - width, -1);
      corner(top + streak + width, 1);
      corner(top + streak - width, -1);
      // The last 6 % of the fall draws the splash: its half size grows from 0.03 to about 0.10
      // while its opacity drops from 0.4 to 0.
      if (q > 0.94f)
        quad(alphaVerts, {bx, 0.03f, bz}, right, up, 0.03f + 1.2f * (q - 0.94f), 0.88f, 0.92f, 1,
             0.4f * (1 - (q - 0.94f) / 0.06f), 1);
    }
  }

  // Fireflies on a 3 × 3-tile grid around the target, on dry nights.
  if (env.night > 0.3f && env.rain < 0.3f) {
    float reach = camera.zoom * 1.9f + 3;
    int gz0 = static_cast<int>(std::trunc((tz - reach) / 3)), gz1 = static_cast<int>(std::trunc((tz + reach) / 3));
    int gx0 = static_cast<int>(std::trunc((tx - reach) / 3)), gx1 = static_cast<int>(std::trunc((tx + reach) / 3));
    float strength = (env.night - 0.3f) / 0.7f;
    for (int gz = gz0; gz <= gz1; ++gz) {
      for (int gx = gx0; gx <= gx1; ++gx) {
        // Cells are fixed to the world, not to the target, so a firefly stays put when the camera
        // moves. The casts wrap negative cells in a defined way, and about 22 % of cells pass the
        // next test.
        uint32_t c = (static_cast<uint32_t>(gx) * 0x466F45Du) ^ (static_cast<uint32_t>(gz) * 0x127409Fu);
        if (hash01(7 * c + 3) > 0.22f) continue;
        float hx = 3 * static_cast<float>(gx) + 3 * hash01(5 * c + 1);
        float hz = 3 * static_cast<float>(gz) + 3 * hash01(5 * c + 2);
        // An empty test accepts every spot. The home spot is what gets tested; the drift below can
        // carry the light up to 0.7 away from it along each axis.
        if (ground && !ground(hx, hz)) continue;
        float m = static_cast<float>(c % 997);
        V3 pos{hx + 0.7f * std::sin(m + 0.37f * t), 0.35f + 0.3f * std::sin(2.1f * m + 0.9f * t),
               hz + 0.7f * std::cos(1.7f * m + 0.29f * t)};
        // The negative half of the sine is clamped, so the light is dark for half of each cycle.
        float blink = std::max(std::sin(3 * m + (1.1f + 1.4f * hash01(c)) * t), 0.0f);
        float alpha = strength * blink;
        quad(addVerts, pos, right, up, 0.13f, 0.8f, 1, 0.35f, 0.9f * alpha, 1);
        quad(addVerts, pos, right, up, 0.035f, 1, 1, 0.7f, alpha, 0);
      }
    }
  }

  // Halos around lamps and fires.
  if (env.night > 0.05f) {
    for (const Glow& glow : glows) {
      // Swings between 0.8 and 1. The phase comes from the position, so lamps in different places
      // need not pulse together; the smaller core below stays steady.
      float flicker = 0.9f + 0.1f * std::sin(glow.pos.z + 3.1f * glow.pos.x + 7 * t);
      quad(addVerts, glow.pos, right, up, glow.radius, 1, 0.72f, 0.32f,
           env.night * 0.55f * glow.strength * flicker, 1);
      quad(addVerts, glow.pos, right, up, 0.25f * glow.radius, 1, 0.9f, 0.6f, env.night * 0.8f * glow.strength, 1);
    }
  }

  for (const P& p : parts) {
    float left = 1 - p.age / p.life;
    if (p.add) {
      quad(addVerts, p.pos, right, up, p.size, p.r, p.g, p.b, p.a * left, p.shape);
    } else {
      // Alpha particles keep full opacity for the first 60 % of their life.
      float light = env.particleLight;
      // Past that point the fade is linear: with 0.2 of the life left the factor is 0.5.
      quad(alphaVerts, p.pos, right, up, p.size, p.r * light, p.g * light, p.b * light,
           p.a * std::min(2.5f * left, 1.0f), p.shape);
    }
  }

  // Smoke and steam: soft discs in the light of the hour.
  for (const Puff& puff : puffs) {
    float light = env.particleLight;
    quad(alphaVerts, puff.pos, right, up, puff.size, puff.r * light, puff.g * light, puff.b * light, puff.a, 1);
  }
}

// ---- Drawing ----

void Particles::upload(const std::vector<PV>& vertices) {
  ztogl::glBindBuffer(GL_ARRAY_BUFFER, vbo);
  int64_t n = static_cast<int64_t>(vertices.size());
  // Grows with 1024 vertices to spare, so small rises in the count need no new storage: 5000
  // vertices make room for 6024. The null pointer just allocates; the call below fills in the
  // data.
  if (n > cap) {
    cap = n + 1024;
    ztogl::glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * static_cast<int64_t>(sizeof(PV))), nullptr,
                        GL_STREAM_DRAW);
  }
  ztogl::glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * static_cast<int64_t>(sizeof(PV))),
                         vertices.data());
}

void Particles::draw(const Camera& camera, const M4& viewProjection, const Env& env, float t,
                     const std::vector<Glow>& glows, const GroundTest& ground) {
  if (prog == 0) return;
  build(camera, env, t, glows, ground);
  if (alphaVerts.empty() && addVerts.empty()) return;
  ztogl::glUseProgram(prog);
  ztogl::glUniformMatrix4fv(locVP, 1, GL_FALSE, viewProjection.m);
  ztogl::glBindVertexArray(vao);
  ztogl::glEnable(GL_BLEND);
  // Hidden behind nearer geometry, but never hiding each other.
  ztogl::glDepthMask(GL_FALSE);
  ztogl::glEnable(GL_DEPTH_TEST);
  if (!alphaVerts.empty()) {
    // Colour mixes by opacity, while the target's alpha builds up as coverage. This list goes
    // first, so the additive lights are added over the smoke and rain.
    ztogl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    upload(alphaVerts);
    ztogl::glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(alphaVerts.size()));
  }
  if (!addVerts.empty()) {
    // Adds colour scaled by opacity and leaves the target's alpha as it was.
    ztogl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    // Reuses the same buffer. GL keeps commands in order, so the draw above still sees the alpha
    // vertices.
    upload(addVerts);
    ztogl::glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(addVerts.size()));
  }
  // The depth mask also governs depth clears, so leaving it off would stop the next clear from
  // working.
  ztogl::glDepthMask(GL_TRUE);
  ztogl::glDisable(GL_BLEND);
  ztogl::glBindVertexArray(0);
}

}  // namespace render
