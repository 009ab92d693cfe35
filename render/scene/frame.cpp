// One frame of the island: walkers, rebuilds on change, the light of the
// hour, the shadow map, the lit world, water, night lights and glows, and
// the particles last.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/island/queries.h"
#include "core/model/content.h"
#include "render/scene/drawgate.h"
#include "render/scene/lampgrid.h"
#include "render/scene/gl.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

namespace {

using Light = Scene::PointLight;

// Starts from the number of nature entries and folds in each building's id, position and quarter
// turn. The multiply after each step makes the order of the buildings count too. Kind, building
// progress and fire are not mixed in, so a change in those alone leaves the value as it was.
uint32_t layoutHash(const core::Game& game) {
  uint32_t h = static_cast<uint32_t>(game.nature.size()) * 0x9E3779B1u;
  for (const core::Building& b : game.buildings)
    h = (h ^ (static_cast<uint32_t>(b.id) * 73856093u + static_cast<uint32_t>(b.x) * 19349663u +
              static_cast<uint32_t>(b.y) * 83492791u + static_cast<uint32_t>(b.rot & 3))) *
        16777619u;
  return h;
}

// Asked by lampsOf and addGlows for kinds without a case of their own in their switches, so a kind
// added here gains both a lamp and a glow at its door.
bool doorLit(const core::KindDef& kd) {
  return kd.group == 2 || kd.group == 3 || kd.id == core::Kind::harbor || kd.id == core::Kind::townhall ||
         kd.id == core::Kind::market;
}

// Every lamp that can light the night, in building order, with the tiles it
// counts nearer than it is (its bias) in `key`.
void lampsOf(const core::Game& game, std::vector<Light>* out) {
  out->clear();
  for (const core::Building& b : game.buildings) {
    if (b.buildEnd > 0) continue;
    const core::KindDef* kd = core::kind(b.kind);
    if (!kd) continue;
    float x = static_cast<float>(b.x), z = static_cast<float>(b.y);
    Light l{};
    switch (b.kind) {
      case core::Kind::fountain: l = {x + 1, 0.6f, z + 1, 2.4f, 2}; break;
      case core::Kind::lantern: l = {x + 0.5f, 0.95f, z + 0.5f, 2.6f, 4}; break;
      case core::Kind::xmastree: l = {x + 0.5f, 0.8f, z + 0.5f, 2.2f, 4}; break;
      case core::Kind::snowman: l = {x + 0.5f, 0.95f, z + 0.5f, 1.4f, 4}; break;
      case core::Kind::swapshop: l = {x + 1, 1.6f, z + 1, 2.6f, 2}; break;
      default: {
        // Inside the switch this continues the loop over the buildings, so a kind without a lamp
        // skips the push below.
        if (!doorLit(*kd)) continue;
        float px = 0, pz = 0;
        core::doorSpot(b, 0.5f, 0.3f, &px, &pz);
        l = {px, 0.35f, pz, kd->group == 3 ? 1.1f : 0.8f, 0};
      }
    }
    out->push_back(l);
  }
}

// The lamps seen from (vx, vz), nearest by key first, at most 16.
void chooseLights(const std::vector<Light>& lamps, float vx, float vz, std::vector<Light>* out) {
  out->assign(lamps.begin(), lamps.end());
  // Turns the bias in key into the rank, distance minus bias: a lantern 9 tiles away with bias 4
  // ranks as 5, ahead of a door lamp 6 tiles away with bias 0. This may run just once per lamp,
  // which is why it works on a fresh copy and leaves the biases in `lamps` alone.
  for (Light& l : *out) l.key = std::hypot(l.x - vx, l.z - vz) - l.key;
  auto nearer = [](const Light& a, const Light& b) { return a.key < b.key; };
  // The limit matches the 16 light slots that draw fills. A partial sort is enough here, since
  // whatever ranks behind the first 16 is cut off.
  if (out->size() > 16) {
    std::partial_sort(out->begin(), out->begin() + 16, out->end(), nearer);
    out->resize(16);
  } else {
    std::sort(out->begin(), out->end(), nearer);
  }
}

// Compares position by position, so the same buildings in another order count as changed.
// shelterIndex relies on that, because its lists hold positions in game.buildings. Building
// progress matters only at the moment it is finished.
bool sameLampInputs(const std::vector<Scene::LampSeen>& seen, const core::Game& game) {
  if (seen.size() != game.buildings.size()) return false;
  for (size_t i = 0; i < seen.size(); ++i) {
    const core::Building& b = game.buildings[i];
    const Scene::LampSeen& s = seen[i];
    if (s.x != b.x || s.y != b.y || s.rot != b.rot || s.kind != b.kind || s.finished != (b.buildEnd <= 0)) return false;
  }
  return true;
}

float fract(float v) { return v - std::trunc(v); }  // keeps the sign

// Refills `glows` from nothing on each call, while `sparkles` must live on between calls because
// it remembers the last period in which each swap shop burst. Fires, the lighthouse and the
// sparkles come before the night test, as they have conditions of their own.
void addGlows(const core::Game& game, float anim, float night, Particles& particles, std::map<int, int>& sparkles,
              std::vector<Glow>* glows) {
  glows->clear();
  auto rotated = [](const core::Building& b, int* w, int* h) { core::footprint(b.kind, b.rot, w, h); };
  for (const core::Building& b : game.buildings) {
    float x = static_cast<float>(b.x), z = static_cast<float>(b.y);
    if (b.fireStart > 0) {
      int w = 1, h = 1;
      rotated(b, &w, &h);
      glows->push_back({{x + w / 2.0f, 1.0f, z + h / 2.0f}, 2.2f, 0.9f + 0.2f * std::sin(11 * anim)});
    }
    if (b.kind == core::Kind::lighthouse && b.buildEnd <= 0 && night > 0.15f)
      glows->push_back({{x + 0.5f, 1.94f, z + 0.5f}, 1.4f, 1});
  }
  for (const core::Building& b : game.buildings) {
    if (b.kind != core::Kind::swapshop || b.buildEnd > 0) continue;
    // The period steps up once per 1.4 of the animation clock, and the id shifts the moment so
    // that shops do not all burst together. Shop 3 at anim 2.8 gives 1.11 + 2, so period 3, and
    // reaches period 4 at about anim 4.05.
    int period = static_cast<int>(std::floor(static_cast<float>(b.id) * 0.37f + anim / 1.4f));
    // A shop seen for the first time starts at 0, so it bursts at once unless its period is 0 as
    // well.
    auto [entry, fresh] = sparkles.try_emplace(b.id, 0);
    (void)fresh;
    if (entry->second != period) {
      entry->second = period;
      int w = 1, h = 1;
      rotated(b, &w, &h);
      particles.burst(Burst::sparkles, {static_cast<float>(b.x) + w / 2.0f, 1.62f, static_cast<float>(b.y) + h / 2.0f},
                      static_cast<uint32_t>(period) * 7919u + static_cast<uint32_t>(b.id));
    }
  }
  // Everything below glows by night only. The sparkles above run by day too, so this return has to
  // stay behind them.
  if (night <= 0.05f) return;
  for (const core::Building& b : game.buildings) {
    float x = static_cast<float>(b.x), z = static_cast<float>(b.y);
    float id = static_cast<float>(b.id);
    bool finished = b.buildEnd <= 0;
    const core::KindDef* kd = core::kind(b.kind);
    if (!kd) continue;
    switch (b.kind) {
      case core::Kind::fountain:
        if (!finished) break;
        // Eight glows stand an eighth of a turn apart on a ring of radius 0.62, and the ring goes
        // round once in about 42 of the animation clock.
        for (int k = 0; k < 8; ++k) {
          float th = 0.15f * anim + static_cast<float>(k) * 3.14159265f / 4;
          glows->push_back({{x + 1 + 0.62f * std::cos(th), 0.22f, z + 1 + 0.62f * std::sin(th)}, 0.42f,
                            0.7f + 0.3f * std::sin(1.8f * anim + 0.9f * static_cast<float>(k) + id)});
        }
        glows->push_back({{x + 1, 0.75f, z + 1}, 0.9f, 0.75f + 0.15f * std::sin(2.4f * anim + id)});
        break;
      case core::Kind::lantern: glows->push_back({{x + 0.5f, 1.05f, z + 0.5f}, 1.1f, 1}); break;
      case core::Kind::lanternarch: glows->push_back({{x + 0.5f, 1.0f, z + 0.5f}, 1.3f, 0.9f}); break;
      case core::Kind::swapshop: {
        if (!finished) break;
        int w = 1, h = 1;
        rotated(b, &w, &h);
        // For the first 12 percent of each cycle the sign flashes at full strength; otherwise it
        // swings between 0.5 and 0.9. The id shifts the cycle from shop to shop.
        float s = fract(id * 0.13f + 0.9f * anim) < 0.12f ? 1.0f : 0.7f + 0.2f * std::sin(3 * anim + id);
        glows->push_back({{x + w / 2.0f, 1.62f, z + h / 2.0f}, 1.4f, s});
        break;
      }
      case core::Kind::xmastree:
        // k runs over 0, 2, 4, 6, 8 and 10, and k % 6 makes that three heights used twice: 0.3,
        // 0.56 and 0.82. The radius shrinks with the height, from about 0.33 to 0.16, to follow
        // the cone, and the golden angle in `a` keeps the lights from lining up.
        for (int k = 0; k <= 10; k += 2) {
          float y = 0.3f + 0.13f * static_cast<float>(k % 6);
          float r = 0.36f - 0.33f * (y - 0.2f);
          float a = static_cast<float>(k) * 2.39996f;
          glows->push_back({{x + 0.5f + r * std::cos(a), y, z + 0.5f + r * std::sin(a)}, 0.28f,
                            0.55f + 0.45f * std::sin(3.1f * anim + 1.7f * static_cast<float>(k) + id)});
        }
        glows->push_back({{x + 0.5f, 1.24f, z + 0.5f}, 0.7f, 0.85f + 0.15f * std::sin(2 * anim + id)});
        break;
      case core::Kind::snowman:
        glows->push_back({{x + 0.67f, 0.26f, z + 0.5f}, 0.55f, 0.9f + 0.1f * std::sin(7 * anim + id)});
        break;
      case core::Kind::lightfence:
        // Nine bulbs from 0.1 to 0.9 along the tile on a sagging string: 0.41 high at both ends
        // and 0.35 at the middle one.
        for (int i = 0; i < 9; ++i) {
          float y = 0.41f - 0.06f * std::sin(static_cast<float>(i) * 3.14159265f / 8);
          float along = 0.1f * static_cast<float>(i + 1);
          V3 p = (b.rot & 1) ? V3{x + 0.5f, y, z + along} : V3{x + along, y, z + 0.5f};
          // A bulb is bright for 60 percent of its cycle and dim for the rest. The step of 0.33
          // puts each third bulb nearly in phase, so the light seems to run along the fence.
          float s = fract(id * 0.1f + 2 * anim + 0.33f * static_cast<float>(i)) < 0.6f ? 1.0f : 0.25f;
          glows->push_back({p, 0.18f, s});
        }
        break;
      default:
        if (doorLit(*kd)) {
          float px = 0, pz = 0;
          core::doorSpot(b, 0, 0.12f, &px, &pz);
          bool house = kd->group == 3;
          glows->push_back({{px, 0.55f, pz}, house ? 0.75f : 0.6f, house ? 0.9f : 0.6f});
        }
    }
  }
}

// Whether a building keeps fireflies off the point: one closer than 4 tiles
// that is neither a field nor an orchard.
bool sheltered(const core::Building& b, float x, float z) {
  if (b.kind == core::Kind::field || b.kind == core::Kind::orchard) return false;
  int w = 1, h = 1;
  core::footprint(b.kind, b.rot, &w, &h);
  // Distance from the point to the footprint along one axis, 0 when the point lies within it. With
  // b.x 10 and w 2, x = 7 gives 3, x = 11 gives 0 and x = 15 gives 3. The squares are compared
  // with 16, so exactly 4 tiles away no longer counts.
  float dx = std::max({static_cast<float>(b.x) - x, 0.0f, x - static_cast<float>(b.x + w)});
  float dz = std::max({static_cast<float>(b.y) - z, 0.0f, z - static_cast<float>(b.y + h)});
  return dx * dx + dz * dz < 16;
}

// True for a point on the grid whose ground is not 0. `tile` is written only for a point on the
// grid, so callers may index with it after a true result.
bool openGround(const core::Game& game, float x, float z, int* tile) {
  // Floor rather than a plain cast: -0.5 has to become -1 and be turned away, where a cast would
  // make it tile 0.
  int tx = static_cast<int>(std::floor(x)), tz = static_cast<int>(std::floor(z));
  if (tx < 0 || tz < 0 || tx >= core::kGridSize || tz >= core::kGridSize) return false;
  *tile = tz * core::kGridSize + tx;
  return game.ground[*tile] != 0;
}

// The matrix is stored by columns, so m[0], m[4] and m[8] form the first row. It relies on M4
// starting as the identity, as the bottom row is not written here. `up` must not be parallel to
// the line of sight, or the cross product has no length to normalize.
M4 lookAt(V3 eye, V3 centre, V3 up) {
  V3 f = normalize(centre - eye);
  V3 s = normalize(cross(f, up));
  V3 u = cross(s, f);
  M4 m;
  m.m[0] = s.x, m.m[4] = s.y, m.m[8] = s.z;
  m.m[1] = u.x, m.m[5] = u.y, m.m[9] = u.z;
  m.m[2] = -f.x, m.m[6] = -f.y, m.m[10] = -f.z;
  m.m[12] = -dot(s, eye), m.m[13] = -dot(u, eye), m.m[14] = dot(f, eye);
  return m;
}

// Maps the box to -1..1 on each axis, with n and f as distances in front of the eye. With the
// shadow pass's 1 and 90, a point 40 ahead lands at (80 - 91) / 89, about -0.12, near the middle
// of the depth range.
M4 ortho(float l, float r, float b, float t, float n, float f) {
  M4 m;
  m.m[0] = 2 / (r - l);
  m.m[5] = 2 / (t - b);
  m.m[10] = -2 / (f - n);
  m.m[12] = -(r + l) / (r - l);
  m.m[13] = -(t + b) / (t - b);
  m.m[14] = -(f + n) / (f - n);
  return m;
}

}  // namespace

// The order matters throughout. The terrain and the light of the hour must be settled before the
// first pass, the shadow map has to be drawn before the lit pass reads it, and the water blends
// over the finished solid world. With shadows off, lightVP keeps its last value and uShadowOn
// tells the lit program to do without.
void Scene::draw(const core::Game& game, const Camera& camera, double time, float anim, int selected,
                 const Ghost& ghost, bool shadows) {
  frameTime = time;
  updateWalkers(game, time);

  uint32_t h = layoutHash(game);
  lotsAt = time;
  lotsHidden = ghost.hiddenBuilding();
  const uint32_t lots = lotsHash(game, time, lotsHidden);
  // At most one branch runs per frame, and the nature batch is looked at by itself only when the
  // terrain stays as it is. Only terrainHash is stored here: the other values compared have to be
  // brought up to date by the rebuild, or it would run again next frame.
  if (h != terrainHash || lots != terrainLots) {
    terrainHash = h;
    terrainDirty = true;
    buildTerrain(game);
  } else if (terrainDirty) {
    buildTerrain(game);
  } else if (std::memcmp(game.ground.data(), groundSeen, sizeof groundSeen) != 0 ||
             std::memcmp(game.zoneOpen.data(), zonesSeen, sizeof zonesSeen) != 0) {
    buildTerrain(game);
  } else if (natureKeyNow(game, time) != builtNatureKey) {
    buildNatureBatch(game, time);
  }

  env = environment(time, dayNight);
  const int sections = plainShading ? kLitAll : litSectionsFor(env);
  // The particles advance by the step of the animation clock since the last frame, so lastAnim may
  // be overwritten only after this call.
  particles.update(anim - lastAnim);
  lastAnim = anim;
  M4 vp = camera.vp();
  figureScale.perspective = camera.fp;
  // Screen pixels per world unit: at distance 1 in first person, anywhere in the map view. At a
  // height of 720 and a zoom of 10 the map view gives 360 / 10 = 36. The angle is half the
  // vertical field of view, 35 degrees, and drawSky uses the same one, so the two must change
  // together. The lower limit on zoom prevents a division by zero.
  figureScale.pixels = camera.fp ? 0.5f * static_cast<float>(camera.h) / std::tan(0.6108653f)
                                 : 0.5f * static_cast<float>(camera.h) / std::max(camera.zoom, 0.01f);
  figureScale.eye = camera.eye;
  figureScale.forward = camera.forward();

  // Every draw of the passes below is counted, and, unless the plain way is
  // asked for, left out where it cannot reach the screen.
  counts = FrameCount{};
  // A reference to state that outlives this call. It is reset after the water, so an early return
  // in between would leave this frame's culling and counting in force for whatever is drawn next.
  DrawGate& gate = drawGate();
  gate.cull = cullToView;
  gate.view = volumeOf(vp);
  gate.sway = swayReach(env.wind);

  bool shadowOn = shadows && shadowOk;
  if (shadowOn) {
    // Wider than the view, so that pieces just off the screen can still throw their shadows into
    // it: a zoom of 10 gives 23 to each side.
    float half = camera.zoom * 1.9f + 4;
    float texel = 2 * half / static_cast<float>(shadowSize);
    // The centre moves in whole texels. While the camera pans within one texel the map stays put,
    // which keeps shadow edges from shimmering.
    V3 c{texel * std::floor(camera.tx / texel), 0, texel * std::floor(camera.tz / texel)};
    V3 eye = c + env.sun * 40.0f;
    lightVP = ortho(-half, half, -half, half, 1, 90) * lookAt(eye, c, {0, 1, 0});
    // The result is bound again at the end of the pass; without that the lit world would be drawn
    // into the shadow map.
    const unsigned bound = bindTarget(shadowFbo, shadowSize, shadowSize);
    ztogl::glClear(GL_DEPTH_BUFFER_BIT);
    ztogl::glEnable(GL_DEPTH_TEST);
    ztogl::glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the sun so that lit surfaces do not shade
    // themselves. It is switched off after the pass, as it would shift the lit world as well.
    ztogl::glEnable(GL_POLYGON_OFFSET_FILL);
    // Units count steps of the map's own depth: 3 of 24 bits, whichever it keeps.
    ztogl::glPolygonOffset(1.6f, shadowBits == 24 ? 3.0f : 3.0f / 256);
    ztogl::glUseProgram(depth.prog);
    // In this pass the sun is the camera, so both matrices are the light's.
    ztogl::glUniformMatrix4fv(depth.uVP, 1, GL_FALSE, lightVP.m);
    ztogl::glUniformMatrix4fv(depth.uLightVP, 1, GL_FALSE, lightVP.m);
    ztogl::glUniform1f(depth.uTime, anim);
    ztogl::glUniform4f(depth.uEnv, env.cloud, env.rain, env.wind, env.night);
    gate.count = &counts.shadow;
    gate.shadow = true;
    gate.light = volumeOf(lightVP);
    gate.fall = normalize(env.sun) * -1.0f;
    gate.margin = 3 * texel;  // the lit program's filtered taps reach a texel and a half around
    gate.backs = gate.cull;     // the sun's rays are parallel and start far above everything
    gate.rays = gate.fall;
    drawWorld(game, depth, time, anim, 0, ghost, true);
    gate.shadow = false;
    gate.backs = false;
    ztogl::glDisable(GL_POLYGON_OFFSET_FILL);
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, bound);
  }

  // The lit program without what this light skips (the whole program
  // should that version not link), reading the clouds from their map where
  // daylight shows them and the map could be drawn.
  const bool clouds = (sections & kLitDaylight) && drawCloudMap(camera, anim);
  useLit(clouds ? sections | kLitCloudMap : sections, nullptr);

  // Set again here because the shadow pass draws at the size of its map rather than of the screen.
  ztogl::glViewport(0, 0, camera.w, camera.h);
  ztogl::glClearColor(env.horizon.x, env.horizon.y, env.horizon.z, 1);
  ztogl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // In first person the sky is painted over the cleared colour before anything else and leaves the
  // depth buffer alone, so the world covers it. The map view keeps the plain horizon colour as its
  // background.
  if (camera.fp) drawSky(camera, anim);
  ztogl::glEnable(GL_DEPTH_TEST);
  ztogl::glDepthFunc(GL_LEQUAL);
  ztogl::glDisable(GL_CULL_FACE);
  ztogl::glDisable(GL_BLEND);

  ztogl::glUseProgram(lit.prog);
  ztogl::glUniformMatrix4fv(lit.uVP, 1, GL_FALSE, vp.m);
  ztogl::glUniformMatrix4fv(lit.uLightVP, 1, GL_FALSE, lightVP.m);
  ztogl::glUniform1f(lit.uTime, anim);
  ztogl::glUniform3f(lit.uSun, env.sun.x, env.sun.y, env.sun.z);
  V3 toEye = camera.forward() * -1.0f;
  ztogl::glUniform3f(lit.uView, toEye.x, toEye.y, toEye.z);
  ztogl::glUniform4f(lit.uSeason, env.spring, env.autumn, env.snow, env.fog);
  ztogl::glUniform1f(lit.uMover, 0);
  ztogl::glUniform4f(lit.uCam, camera.eye.x, camera.eye.y, camera.eye.z, camera.fp ? 1.0f : 0.0f);

  // Uniform locations belong to one linked program, and useLit may pick another as the light
  // changes, so they are looked up again whenever the program differs from the one they came from.
  if (lightSlotsProg != lit.prog || lit.prog == 0) {
    for (int i = 0; i < 16; ++i)
      lightSlots[i] = ztogl::glGetUniformLocation(lit.prog, ("uLights[" + std::to_string(i) + "]").c_str());
    lightSlotsProg = lit.prog;
  }
  int kept = 0;
  if (env.night > 0.03f) {
    // Lamps are ranked from the eye in first person, but from the point looked at in the map view,
    // where the eye stands far off.
    float vx = camera.fp ? camera.eye.x : camera.tx, vz = camera.fp ? camera.eye.z : camera.tz;
    nightLights(game, vx, vz);
    kept = static_cast<int>(lightList.size());
  }
  // Uniforms keep their values between frames, so the unused slots are cleared, or lamps of an
  // earlier frame would linger there.
  for (int i = 0; i < 16; ++i) {
    if (i < kept)
      ztogl::glUniform4f(lightSlots[i], lightList[i].x, lightList[i].y, lightList[i].z, lightList[i].strength);
    else
      ztogl::glUniform4f(lightSlots[i], 0, 0, 0, 0);
  }
  ztogl::glUniform1i(lit.uLightN, kept);

  ztogl::glUniform3f(lit.uSunCol, env.sunCol.x, env.sunCol.y, env.sunCol.z);
  ztogl::glUniform3f(lit.uSky, env.sky.x, env.sky.y, env.sky.z);
  ztogl::glUniform3f(lit.uGround, env.ground.x, env.ground.y, env.ground.z);
  ztogl::glUniform4f(lit.uEnv, env.cloud, env.rain, env.wind, env.night);
  ztogl::glUniform1f(lit.uShadowOn, shadowOn ? 1.0f : 0.0f);
  float inv = 1.0f / static_cast<float>(shadowSize);
  ztogl::glUniform2f(lit.uTexel, inv, inv);
  // Tests what is in use and not what was asked for, since useLit may have fallen back to another
  // program.
  if (litInUse & kLitCloudMap) {
    ztogl::glUniform4f(lit.uCloudBox, cloudBox[0], cloudBox[1], 1 / cloudBox[2], 1 / cloudBox[3]);
    ztogl::glActiveTexture(GL_TEXTURE2);
    ztogl::glBindTexture(GL_TEXTURE_2D, cloudTex);
  }
  // These bindings come after nightLights, which binds the lamp grid to whichever unit is active
  // when it uploads. Unit 1 holds the grid and unit 0 the shadow map.
  ztogl::glActiveTexture(GL_TEXTURE1);
  ztogl::glBindTexture(GL_TEXTURE_2D, lampGridTex);
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, shadowTex);
  ztogl::glUniform1i(lit.uShadow, 0);
  gate.count = &counts.lit;
  gate.margin = 0;
  // The map view looks down along parallel rays from well above the island;
  // first person looks from among the pieces and keeps every face.
  gate.backs = gate.cull && !camera.fp;
  gate.rays = camera.forward();
  drawWorld(game, lit, time, anim, selected, ghost, false);
  gate.backs = false;
  // The sea floor lies below everything else: drawn only where the view can
  // reach it past the terrain, and last, so the depth test keeps it under
  // the land.
  setModel(lit, M4{});
  setTint(lit, 0, 0, 0, 0);
  const float span = static_cast<float>(core::kGridSize);
  if (!gate.cull) {
    floorMesh.draw();
  } else if (!seesUnder(camera, kSeaFloorY, terrainEdgeTop, span)) {
    // Counted by hand, because the floor is skipped here without its draw being called.
    if (gate.count) ++gate.count->left;
  } else {
    // Only the bands of the screen where it can show: the same triangles,
    // their other pixels left out by the scissor.
    ScreenBand bands[2 * kFloorStrips];
    int n = floorBands(camera, kSeaFloorY, terrainEdgeTop, span, bands, 2 * kFloorStrips);
    // The scissor must be off again afterwards: it would clip the water, and the next frame's
    // glClear too.
    ztogl::glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < n; ++i) {
      ztogl::glScissor(bands[i].x, bands[i].y, bands[i].w, bands[i].h);
      floorMesh.draw();
    }
    ztogl::glDisable(GL_SCISSOR_TEST);
  }

  ztogl::glEnable(GL_BLEND);
  // Alpha has factors of its own so that the picture stays opaque: water of alpha 0.6 over 1 gives
  // 0.6 + 0.4 * 1 = 1, where the colour factors would give 0.76.
  ztogl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The water is tested against the land but writes no depth, so it does not hide what is blended
  // later. The mask has to be restored below, since glClear obeys it as well.
  ztogl::glDepthMask(GL_FALSE);
  ztogl::glUseProgram(water.prog);
  ztogl::glUniformMatrix4fv(water.uVP, 1, GL_FALSE, vp.m);
  ztogl::glUniform1f(water.uTime, anim);
  ztogl::glUniform3f(water.uSun, env.sun.x, env.sun.y, env.sun.z);
  ztogl::glUniform4f(water.uWorld, 48, 48, 0, 0);
  ztogl::glUniform4f(water.uEnv, env.cloud, env.rain, env.wind, env.night);
  // Runs from 1 by day down to 0.35 at full night. Clouds take more from red than from blue, and
  // night adds a little blue: a clear full night gives 0.35, 0.35, 0.41.
  float light = 0.35f + 0.65f * (1 - env.night);
  ztogl::glUniform3f(water.uLight, light * (1 - 0.25f * env.cloud), light * (1 - 0.2f * env.cloud),
                     light * (1 - 0.12f * env.cloud) + 0.06f * env.night);
  ztogl::glActiveTexture(GL_TEXTURE0);
  ztogl::glBindTexture(GL_TEXTURE_2D, shoreTex);
  ztogl::glUniform1i(water.uShore, 0);
  // The water is drawn without setModel, so the matrix the gate goes by is set directly.
  gate.model = M4{};
  gate.margin = 1;  // the waves lift and lower the grid by up to 0.7
  waterMesh.draw();
  gate = DrawGate{};  // icons and the interface draw everything, uncounted
  ztogl::glDepthMask(GL_TRUE);
  ztogl::glDisable(GL_BLEND);
  ztogl::glBindVertexArray(0);

  // Has to follow environment, for the night value, and come before the particles are drawn, as
  // they take glowList.
  addGlows(game, anim, env.night, particles, swapSparkles, &glowList);
  if (env.night > 0.3f) shelterIndex(game);  // fireflies fly only then
  particles.draw(camera, vp, env, anim, glowList, [this, &game](float x, float z) { return fireflyGroundNow(game, x, z); });
}

// Works the lamps out from scratch and leaves the kept lists alone. It gives the same choice as
// nightLights because both go through lampsOf and chooseLights.
void Scene::gatherLights(const core::Game& game, float vx, float vz, std::vector<PointLight>* out) {
  std::vector<Light> lamps;
  lampsOf(game, &lamps);
  chooseLights(lamps, vx, vz, out);
}

// The lamps change only when a building is added, moved, turned or finished,
// and their order only when the view point moves as well: both are redone
// only then, from the same steps as `gatherLights`.
void Scene::nightLights(const core::Game& game, float vx, float vz) {
  bool lampsChanged = !sameLampInputs(lampsSeen, game);
  if (lampsChanged) {
    lampsOf(game, &lampList);
    lampsSeen.clear();
    for (const core::Building& b : game.buildings) lampsSeen.push_back({b.x, b.y, b.rot, b.kind, b.buildEnd <= 0});
    ++recomputed.lamps;
  }
  // lightsChosen covers the first call on an island without buildings: the empty lists compare as
  // equal, yet the grid texture still needs its first upload. Exact comparison suits the view
  // point, as a camera at rest hands in the same values again.
  if (lampsChanged || !lightsChosen || vx != lightsFromX || vz != lightsFromZ) {
    chooseLights(lampList, vx, vz, &lightList);
    lightsFromX = vx, lightsFromZ = vz;
    lightsChosen = true;
    LampSpot spots[kLampGridLamps];
    int n = std::min(static_cast<int>(lightList.size()), kLampGridLamps);
    // The spots keep the order of lightList, which is also the order in which draw fills the light
    // slots.
    for (int i = 0; i < n; ++i) spots[i] = {lightList[i].x, lightList[i].z};
    lampMasks.resize(kLampGridSize * kLampGridSize);
    lampReach(spots, n, lampMasks.data());
    ztogl::glBindTexture(GL_TEXTURE_2D, lampGridTex);
    // Rows of 16-bit values are packed without padding. With the usual alignment of 4, an odd row
    // length would be read askew; the default is put back for other uploads.
    ztogl::glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    ztogl::glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLampGridSize, kLampGridSize, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                           lampMasks.data());
    ztogl::glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ++recomputed.lightChoices;
  }
}

// Fireflies keep off water, the rim and the neighbourhood of buildings other than fields and orchards.
bool Scene::fireflyGround(const core::Game& game, float x, float z) {
  int tile = 0;
  if (!openGround(game, x, z, &tile)) return false;
  for (const core::Building& b : game.buildings)
    if (sheltered(b, x, z)) return false;
  return true;
}

bool Scene::fireflyGroundNow(const core::Game& game, float x, float z) const {
  // Until shelterIndex has run, the size does not match and the full search over the buildings
  // answers instead. Once built, the index holds positions in game.buildings, so it must be
  // brought up to date after a change there before this is asked.
  if (shelterStart.size() != core::kTileCount + 1) return fireflyGround(game, x, z);
  int tile = 0;
  if (!openGround(game, x, z, &tile)) return false;
  for (int32_t i = shelterStart[tile]; i < shelterStart[tile + 1]; ++i)
    if (sheltered(game.buildings[shelterList[i]], x, z)) return false;
  return true;
}

// Every building is listed on each tile its footprint grown by 4 tiles (and
// one more for rounding) reaches: a point can only be within 4 tiles of the
// buildings listed on its own tile. Redone when a building is added,
// removed, moved, turned or changes kind.
void Scene::shelterIndex(const core::Game& game) {
  if (shelterStart.size() == core::kTileCount + 1 && sameLampInputs(sheltersSeen, game)) return;
  sheltersSeen.clear();
  for (const core::Building& b : game.buildings) sheltersSeen.push_back({b.x, b.y, b.rot, b.kind, b.buildEnd <= 0});
  // With b.x 10 and w 2 the tiles run from 5 to 17, cut off at the edge of the grid. Both passes
  // below must use this same range, or the second would write outside the room counted by the
  // first.
  auto reach = [](const core::Building& b, int* x0, int* x1, int* z0, int* z1) {
    int w = 1, h = 1;
    core::footprint(b.kind, b.rot, &w, &h);
    *x0 = std::max(b.x - 5, 0), *x1 = std::min(b.x + w + 5, core::kGridSize - 1);
    *z0 = std::max(b.y - 5, 0), *z1 = std::min(b.y + h + 5, core::kGridSize - 1);
  };
  shelterStart.assign(core::kTileCount + 1, 0);
  for (const core::Building& b : game.buildings) {
    int x0, x1, z0, z1;
    reach(b, &x0, &x1, &z0, &z1);
    // Counts are kept one place further on, at tile + 1, so that the running sum below turns them
    // into starts.
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++shelterStart[z * core::kGridSize + x + 1];
  }
  // Three tiles with 2, 0 and 3 buildings stand as 0, 2, 0, 3 and become 0, 2, 2, 5: tile t owns
  // the entries from start[t] up to start[t + 1], and the last value is the length of the list.
  for (int t = 0; t < core::kTileCount; ++t) shelterStart[t + 1] += shelterStart[t];
  shelterList.assign(static_cast<size_t>(shelterStart[core::kTileCount]), 0);
  // A copy of the starts serves as the write position per tile, so that shelterStart itself stays
  // intact for the lookups.
  std::vector<int32_t> fill(shelterStart.begin(), shelterStart.end() - 1);
  for (size_t i = 0; i < game.buildings.size(); ++i) {
    int x0, x1, z0, z1;
    reach(game.buildings[i], &x0, &x1, &z0, &z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) shelterList[fill[z * core::kGridSize + x]++] = static_cast<int32_t>(i);
  }
  ++recomputed.shelters;
}

void Scene::drawSky(const Camera& camera, float anim) {
  V3 f;
  if (camera.fp)
    f = normalize({std::sin(camera.fpYaw) * std::cos(camera.fpPitch), std::sin(camera.fpPitch),
                   std::cos(camera.fpYaw) * std::cos(camera.fpPitch)});
  else
    f = {-std::cos(camera.pitch) * std::sin(camera.yaw), -std::sin(camera.pitch),
         -std::cos(camera.pitch) * std::cos(camera.yaw)};
  // Level and at right angles to the view: looking along +z gives (-1, 0, 0), and `up` then comes
  // out as (0, 1, 0). A view straight up or down would leave a zero vector to normalize.
  V3 right = normalize({-f.z, 0, f.x});
  V3 up = cross(right, f);
  float t = std::tan(0.6108653f);
  float aspect = static_cast<float>(camera.w) / static_cast<float>(std::max(camera.h, 1));
  ztogl::glDisable(GL_DEPTH_TEST);
  ztogl::glDepthMask(GL_FALSE);
  ztogl::glDisable(GL_BLEND);
  ztogl::glUseProgram(skyProg);
  // Looked up by name once per linked sky program, not every frame.
  static constexpr const char* kSkyNames[8] = {"uFwd", "uRight", "uUp", "uSun", "uHor", "uZen", "uEnv", "uMisc"};
  if (skySlotsProg != skyProg || skyProg == 0) {
    for (int i = 0; i < 8; ++i) skySlots[i] = ztogl::glGetUniformLocation(skyProg, kSkyNames[i]);
    skySlotsProg = skyProg;
  }
  auto set3 = [this](int slot, V3 v) { ztogl::glUniform3f(skySlots[slot], v.x, v.y, v.z); };
  // Slot numbers follow the order of kSkyNames, so the two have to be changed together.
  set3(0, f);
  // Scaled to half the width of the view at distance 1, as `up` is to half its height, so that f
  // plus or minus both points at the corners. At 16:9 that is about 1.24 by 0.70.
  set3(1, right * (t * aspect));
  set3(2, up * t);
  set3(3, env.sun);
  set3(4, env.horizon);
  // The zenith is derived from the horizon by taking out red and some green: (0.8, 0.9, 1) becomes
  // (0.4, 0.63, 1), with blue held at 1.
  set3(5, {0.5f * env.horizon.x, 0.7f * env.horizon.y, std::min(1.02f * env.horizon.z, 1.0f)});
  ztogl::glUniform4f(skySlots[6], env.cloud, env.rain, env.wind, env.night);
  ztogl::glUniform4f(skySlots[7], env.glow, env.fog, anim, env.night > 0.5f ? 1.0f : 0.0f);
  ztogl::glBindVertexArray(skyVao);
  ztogl::glDrawArrays(GL_TRIANGLES, 0, 3);
  ztogl::glBindVertexArray(0);
  ztogl::glDepthMask(GL_TRUE);
  ztogl::glEnable(GL_DEPTH_TEST);
}

}  // namespace render
