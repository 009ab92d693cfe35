// The scene's programs and GL resources.
//
//   Shader record ..... names and slots of the 22 uniform locations
//   Programs .......... compile, link, buildShaders
//   Resources ......... water grid (whole, less what the land hides), init, lost
//   Uniform helpers ... setModel, setTint
//   Open water ........ waterSurface
#include "render/scene/scene.h"

#include <algorithm>
#include <cmath>

#include "render/scene/cloudmap.h"
#include "render/scene/drawgate.h"
#include "render/scene/lampgrid.h"
#include "render/scene/gl.h"
#include "render/scene/program.h"
#include "render/scene/shaders.h"

namespace render {

// ---- Shader record ----

const char* const Scene::Shader::kNames[Scene::Shader::kSlots] = {
    "uVP",     "uModel", "uLightVP", "uTime", "uTint",  "uSun",      "uSunCol", "uView",
    "uSeason", "uMover", "uCam",     "uLights", "uLightN", "uSky",    "uGround", "uShadow",
    "uShadowOn", "uTexel", "uShore", "uWorld", "uEnv",   "uLight",  "uLampGrid", "uCloudMap", "uCloudBox"};

namespace {

using Slot = int32_t Scene::Shader::*;
constexpr Slot kSlotMembers[Scene::Shader::kSlots] = {
    &Scene::Shader::uVP,     &Scene::Shader::uModel,   &Scene::Shader::uLightVP, &Scene::Shader::uTime,
    &Scene::Shader::uTint,   &Scene::Shader::uSun,     &Scene::Shader::uSunCol,  &Scene::Shader::uView,
    &Scene::Shader::uSeason, &Scene::Shader::uMover,   &Scene::Shader::uCam,     &Scene::Shader::uLights,
    &Scene::Shader::uLightN, &Scene::Shader::uSky,     &Scene::Shader::uGround,  &Scene::Shader::uShadow,
    &Scene::Shader::uShadowOn, &Scene::Shader::uTexel, &Scene::Shader::uShore,   &Scene::Shader::uWorld,
    &Scene::Shader::uEnv,    &Scene::Shader::uLight,   &Scene::Shader::uLampGrid, &Scene::Shader::uCloudMap,
    &Scene::Shader::uCloudBox};

}  // namespace

int32_t& Scene::Shader::location(int slot) { return this->*kSlotMembers[slot]; }
int32_t Scene::Shader::location(int slot) const { return this->*kSlotMembers[slot]; }

// ---- Programs ----

namespace {

constexpr int kLogBytes = 2048;

unsigned compile(unsigned type, const char* source, std::string* error) {
  std::string log;
  unsigned shader = compileStage(type, source, &log, kLogBytes);
  if (!shader && error) *error += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
  return shader;
}

unsigned link(const char* vertexSource, const char* fragmentSource, std::string* error) {
  // Both stages always, so both report their errors.
  unsigned vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
  unsigned fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!vertex || !fragment) {
    if (vertex) ztogl::glDeleteShader(vertex);
    if (fragment) ztogl::glDeleteShader(fragment);
    return 0;
  }
  std::string log;
  unsigned program = linkStages(vertex, fragment, &log, kLogBytes);
  if (!program && error) *error += "link: " + log;
  return program;
}

void lookUpLocations(Scene::Shader& shader) {
  for (int slot = 0; slot < Scene::Shader::kSlots; ++slot)
    shader.location(slot) = ztogl::glGetUniformLocation(shader.prog, Scene::Shader::kNames[slot]);
}

void forget(Scene::Shader& shader) {
  shader.prog = 0;
  for (int slot = 0; slot < Scene::Shader::kSlots; ++slot) shader.location(slot) = -1;
}

// The lit program in use and every version of it, and which did not link.
void forgetLit(Scene& scene) {
  forget(scene.lit);
  for (Scene::Shader& version : scene.litVersions) forget(version);
  scene.litFailed.reset();
}

}  // namespace

int Scene::litSectionsFor(const Env& env) {
  // The same tests the program makes of its uniforms: the season mixes add
  // exactly nothing at weight 0, snow needs a snow weight, the night's
  // block runs above 0.03 of night and the fog's above 0.01 of fog, and
  // daylight's parts are weighed by 1 − night.
  int sections = 0;
  if (env.spring != 0 || env.autumn != 0 || env.snow != 0) sections |= kLitSeasons;
  if (env.spring != 0) sections |= kLitSpring;
  if (env.autumn != 0) sections |= kLitAutumn;
  if (env.snow != 0) sections |= kLitSnow;
  if (env.night > 0.03f) sections |= kLitNight;
  if (env.fog > 0.01f) sections |= kLitFog;
  if (env.night < 1) sections |= kLitDaylight;  // at full night it weighs 0
  return sections;
}

int Scene::litFirstFor(const Env& env) {
  const int sections = litSectionsFor(env);
  return (sections & kLitDaylight) && !isGLES() ? sections | kLitCloudMap : sections;
}

bool Scene::useLit(int sections, std::string* error) {
  sections &= kLitAll | kLitCloudMap;
  if (linkLit(sections, error)) {
    lit = litVersions[static_cast<size_t>(sections)];
    litInUse = sections;
    return true;
  }
  // The whole program shades every light the way a version without some of
  // its sections does, so it stands in (the version in use might lack what
  // this light needs).
  if (sections != kLitAll && linkLit(kLitAll, nullptr)) {
    lit = litVersions[kLitAll];
    litInUse = kLitAll;
  }
  return false;
}

void Scene::lightIcons() {
  useLit(litInUse | kLitDaylight, nullptr);
  if (!(litInUse & kLitCloudMap)) return;
  ztogl::glActiveTexture(GL_TEXTURE2);
  ztogl::glBindTexture(GL_TEXTURE_2D, cloudlessTex);
  ztogl::glActiveTexture(GL_TEXTURE0);
}

bool Scene::linkLit(int sections, std::string* error) {
  Shader& version = litVersions[static_cast<size_t>(sections)];
  if (version.prog != 0) return true;
  if (litFailed.test(static_cast<size_t>(sections))) {  // tried once in this context: a frame does not pay for it again
    if (error) *error = "the lit program's version did not link";
    return false;
  }
  // Desktop GL gathers the shadow map's comparisons where the driver can;
  // the extension must be named before the source's first statement.
  std::string source = isGLES() ? "" : "#extension GL_ARB_gpu_shader5 : enable\n";
  if (plainShading) source += "#define PLAIN_SHADING\n";
  if (!(sections & kLitSeasons)) source += "#define NO_SEASONS\n";
  if (!(sections & kLitSnow)) source += "#define NO_SNOW\n";
  if (!(sections & kLitSpring)) source += "#define NO_SPRING\n";
  if (!(sections & kLitAutumn)) source += "#define NO_AUTUMN\n";
  if (!(sections & kLitNight)) source += "#define NO_NIGHT\n";
  if (!(sections & kLitFog)) source += "#define NO_FOG\n";
  if (!(sections & kLitDaylight)) source += "#define NO_DAYLIGHT\n";
  if (sections & kLitCloudMap) source += "#define CLOUD_MAP\n";
  source += kNoiseSource;
  source += kLitFragmentSource;
  version.prog = link(kLitVertexSource, source.c_str(), error);
  if (version.prog == 0) {
    litFailed.set(static_cast<size_t>(sections));
    return false;
  }
  lookUpLocations(version);
  // Its samplers must never share a unit: the shadow map is on 0, the
  // lamps' reach on 1, the cloud map on 2.
  ztogl::glUseProgram(version.prog);
  ztogl::glUniform1i(version.uLampGrid, 1);
  ztogl::glUniform1i(version.uCloudMap, 2);
  ztogl::glUseProgram(0);
  return true;
}

bool Scene::buildShaders(std::string* error) {
  // Every version is linked anew when needed. Icons shade the same in any
  // version with daylight (their light leaves every other optional section
  // out, and reads no cloud from the map). Programs of an
  // earlier build on this context are handed back first.
  for (Shader& version : litVersions)
    if (version.prog != 0) ztogl::glDeleteProgram(version.prog);
  for (unsigned program : {depth.prog, water.prog, skyProg, cloudProg})
    if (program != 0) ztogl::glDeleteProgram(program);
  forgetLit(*this);
  // The whole program stands in for a first version that does not link.
  bool litOk = useLit(plainShading ? kLitAll : litAtStart, error) || lit.prog != 0;
  depth.prog = link(kLitVertexSource, kDepthFragmentSource, error);
  water.prog = link(kWaterVertexSource, kWaterFragmentSource, error);
  skyProg = link(kSkyVertexSource, kSkyFragmentSource, error);
  cloudProg = 0;
  if (!litOk || !depth.prog || !water.prog || !skyProg) return false;
  // The cloud map is a saving, not a need: without it clouds are worked out per fragment.
  if (!isGLES())
    cloudProg = link(kCloudMapVertexSource, (std::string(kNoiseSource) + kCloudMapFragmentSource).c_str(), nullptr);
  static constexpr const char* kCloudNames[4] = {"uBox", "uTime", "uWind", "uSize"};
  for (int i = 0; i < 4; ++i) cloudSlots[i] = cloudProg ? ztogl::glGetUniformLocation(cloudProg, kCloudNames[i]) : -1;
  if (skyVao == 0) ztogl::glGenVertexArrays(1, &skyVao);
  lightSlotsProg = 0;  // a relinked program has new light locations
  skySlotsProg = 0;
  lookUpLocations(depth);
  lookUpLocations(water);
  return particles.init(error);
}

// ---- Resources ----

namespace {

constexpr float kWaterLevel = -0.1f;

// Where the list of cells jumps: a row's first cell and the first after
// cells left out, as vertex offsets (once each).
struct Jumps {
  std::vector<int32_t>* at = nullptr;  // null: not asked for
  const Vertex* start = nullptr;       // the list's first vertex
  void mark(const Vertex* cell) {
    const int32_t offset = static_cast<int32_t>(cell - start);
    if (at && (at->empty() || at->back() != offset)) at->push_back(offset);
  }
};

// Cells of one rectangle, rows over z outside, columns over x inside, less
// those `hidden` names by their corners (x0, z0, x1, z1).
template <typename Hidden>
Vertex* gridCells(Vertex* out, float xa, float xb, float za, float zb, int cells, const Hidden& hidden, Jumps& jumps) {
  auto line = [cells](float a, float b, int k) {
    return a + static_cast<float>(k) * (b - a) / static_cast<float>(cells);
  };
  auto put = [](Vertex*& at, float x, float z) {
    at->pos = {x, kWaterLevel, z};
    at->nor = {0, 1, 0};
    ++at;
  };
  for (int row = 0; row < cells; ++row) {
    float z0 = line(za, zb, row), z1 = line(za, zb, row + 1);
    jumps.mark(out);
    for (int column = 0; column < cells; ++column) {
      float x0 = line(xa, xb, column), x1 = line(xa, xb, column + 1);
      if (hidden(x0, z0, x1, z1)) {
        jumps.mark(out);
        continue;
      }
      put(out, x0, z0);
      put(out, x0, z1);
      put(out, x1, z1);
      put(out, x0, z0);
      put(out, x1, z1);
      put(out, x1, z0);
    }
  }
  return out;
}

// The grid less the cells `hidden` names, and where its list jumps into
// `breaks` when asked.
template <typename Hidden>
void waterGrid(std::vector<Vertex>& out, const Hidden& hidden, std::vector<int32_t>* breaks) {
  constexpr int kGrid = 160, kSkirt = 24;
  out.resize(static_cast<size_t>(kGrid * kGrid * 6 + 4 * kSkirt * kSkirt * 6));
  if (breaks) breaks->clear();
  Jumps jumps{breaks, out.data()};
  Vertex* at = out.data();
  // The grid lines k × 128 / 160 − 40 fall exactly on the island's edges (k = 50, 110).
  at = gridCells(at, -40, 88, -40, 88, kGrid, hidden, jumps);
  // The skirts lie wholly off the island.
  auto kept = [](float, float, float, float) { return false; };
  at = gridCells(at, -600, 648, -600, -40, kSkirt, kept, jumps);
  at = gridCells(at, -600, 648, 88, 648, kSkirt, kept, jumps);
  at = gridCells(at, -600, -40, -40, 88, kSkirt, kept, jumps);
  at = gridCells(at, 88, 648, -40, 88, kSkirt, kept, jumps);
  out.resize(static_cast<size_t>(at - out.data()));
  // A mark after the last cell starts nothing.
  if (breaks && !breaks->empty() && breaks->back() == static_cast<int32_t>(out.size())) breaks->pop_back();
}

// Whether the ground hides the water of the cell x0..x1 × z0..z1 from every
// view above it: every tile the cell reaches into has all four corners at 0,
// so land on all eight sides. Then every texel the shore lookup blends at a
// point of such a tile (the tile's and its neighbours') is land, the shore
// reads exactly 1, and the waves there stay below −0.1 + 0.4 × 0.102 × 2.2
// ≈ −0.01 whatever the wind; the water is linear between its vertices, so
// all of the cell lies under the flat ground. A ray from above the ground
// that meets it has passed through the ground first: over the island's
// tiles the ground is one unbroken surface, and a ray coming in over its
// edge is still above the water it goes down to, so above the edge (at −0.4
// or lower). Off the grid there is no ground.
bool landHides(const CornerHeights& heights, float x0, float z0, float x1, float z1) {
  constexpr int kN = core::kGridSize, kC = kN + 1;
  // A cell ending exactly on a tile's edge does not reach into the next tile.
  const int tx0 = static_cast<int>(std::floor(x0)), tx1 = static_cast<int>(std::ceil(x1)) - 1;
  const int tz0 = static_cast<int>(std::floor(z0)), tz1 = static_cast<int>(std::ceil(z1)) - 1;
  if (tx0 < 0 || tz0 < 0 || tx1 >= kN || tz1 >= kN) return false;
  for (int cz = tz0; cz <= tz1 + 1; ++cz)
    for (int cx = tx0; cx <= tx1 + 1; ++cx)
      if (heights[static_cast<size_t>(cz * kC + cx)] != 0) return false;
  return true;
}

}  // namespace

void buildWaterGrid(std::vector<Vertex>& out) {
  waterGrid(out, [](float, float, float, float) { return false; }, nullptr);
}

void buildWaterGrid(std::vector<Vertex>& out, const CornerHeights& heights, std::vector<int32_t>* breaks) {
  auto hidden = [&heights](float x0, float z0, float x1, float z1) { return landHides(heights, x0, z0, x1, z1); };
  waterGrid(out, hidden, breaks);
}

namespace {

// The bound 2D texture: one filter both ways, clamped at its edges.
void sampleClamped(GLint filter) {
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

bool Scene::init(std::string* error) {
  if (!buildShaders(error)) return false;

  // Shadow map: a depth texture compared in hardware (filtered shadow lookups).
  // Sixteen bits resolve the light's depth range far finer than the bias
  // that keeps faces from shadowing themselves, and take half the memory.
  ztogl::glGenTextures(1, &shadowTex);
  ztogl::glBindTexture(GL_TEXTURE_2D, shadowTex);
  const bool bits24 = shadowBits == 24;
  ztogl::glTexImage2D(GL_TEXTURE_2D, 0, bits24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, shadowSize, shadowSize,
                      0, GL_DEPTH_COMPONENT, bits24 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
  sampleClamped(GL_LINEAR);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  ztogl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  ztogl::glGenFramebuffers(1, &shadowFbo);
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  ztogl::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  GLenum none = GL_NONE;
  ztogl::glDrawBuffers(1, &none);
  ztogl::glReadBuffer(GL_NONE);
  shadowOk = ztogl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());

  // Shore texture; the terrain build uploads its image.
  ztogl::glGenTextures(1, &shoreTex);
  ztogl::glBindTexture(GL_TEXTURE_2D, shoreTex);
  sampleClamped(GL_LINEAR);

  // The lamps' reach, an unsigned mask a square, filled at night.
  ztogl::glGenTextures(1, &lampGridTex);
  ztogl::glBindTexture(GL_TEXTURE_2D, lampGridTex);
  sampleClamped(GL_NEAREST);
  ztogl::glTexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, kLampGridSize, kLampGridSize, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                      nullptr);
  lightsChosen = false;  // the next night fills it before the program reads it

  // The cloud map's float target (a program that did not link leaves it out).
  cloudOk = false;
  if (cloudProg != 0) {
    ztogl::glGenTextures(1, &cloudTex);
    ztogl::glBindTexture(GL_TEXTURE_2D, cloudTex);
    sampleClamped(GL_LINEAR);
    ztogl::glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, kCloudMapSize, kCloudMapSize, 0, GL_RED, GL_FLOAT, nullptr);
    ztogl::glGenFramebuffers(1, &cloudFbo);
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, cloudFbo);
    ztogl::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cloudTex, 0);
    cloudOk = ztogl::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    ztogl::glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    // Icons drawn with the map's version read it from here: no cloud at all.
    const float clear = 0;
    ztogl::glGenTextures(1, &cloudlessTex);
    ztogl::glBindTexture(GL_TEXTURE_2D, cloudlessTex);
    sampleClamped(GL_NEAREST);
    ztogl::glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, 1, 1, 0, GL_RED, GL_FLOAT, &clear);
  }

  // The open sea until the terrain build fits it to the ground.
  {
    std::vector<Vertex> cells;
    buildWaterGrid(cells);
    waterMesh.upload(cells);
  }
  waterFitted = false;

  // The sea floor lies below the deepest terrain.
  MeshBuilder floor;
  constexpr float y = kSeaFloorY;
  floor.quad({-600, y, -600}, {-600, y, 648}, {648, y, 648}, {648, y, -600}, 0x2C5A70);
  floorMesh.upload(floor);

  terrainDirty = true;
  return true;
}

void Scene::lost() {
  forgetLit(*this);
  forget(depth);
  forget(water);
  skyProg = 0;
  skyVao = 0;
  particles.lost();
  lightSlotsProg = 0;
  skySlotsProg = 0;
  shadowTex = shoreTex = shadowFbo = lampGridTex = 0;
  cloudProg = cloudTex = cloudFbo = cloudlessTex = 0;
  cloudOk = false;
  lightsChosen = false;
  terrainMesh = Mesh{};
  natureBatch = Mesh{};
  natureGrowing = Mesh{};
  waterMesh = Mesh{};
  waterFitted = false;
  floorMesh = Mesh{};
  // The chimney lists stay: they are overwritten when the kind meshes come back.
  kindMeshes.clear();
  cropMeshes.clear();
  villagerMeshes.clear();
  namedMeshes.clear();
  iconMeshes.clear();
  atlasOnly.clear();
  figuresWarm = false;  // the kept figure parts pointed into the emptied cache
  terrainDirty = true;
}

// ---- Uniform helpers ----

void Scene::setModel(const Shader& shader, const M4& matrix) {
  ztogl::glUniformMatrix4fv(shader.uModel, 1, GL_FALSE, matrix.m);
  drawGate().model = matrix;  // what the next draws are placed by
}

void Scene::setTint(const Shader& shader, float r, float g, float b, float a) {
  if (shader.uTint >= 0) ztogl::glUniform4f(shader.uTint, r, g, b, a);
}

// ---- Open water ----

namespace {

float wave(float x, float z, V3 direction, float length, float speed, float t) {
  V3 unit = normalize(direction);
  float s = std::sin((x * unit.x + z * unit.z) * 6.2831853f / length + t * speed);
  return 1 - 0.35f * std::fabs(s) - 0.16f * (1 - s) * (1 - s);
}

}  // namespace

float Scene::waterSurface(float x, float z, float t) const {
  float wind = env.wind, rain = env.rain;
  float amp = 0.07f + 0.06f * std::clamp(wind, 0.0f, 1.0f) + 0.16f * std::clamp(wind - 1, 0.0f, 2.0f) + 0.06f * rain;
  // Directions are (x, z) pairs carried in V3's x and z.
  float h = 0.55f * wave(x, z, {0.85f, 0, 0.5f}, 9, 1.1f, t) + 0.3f * wave(x, z, {-0.35f, 0, 0.95f}, 5.5f, 1.6f, t) +
            0.15f * wave(x, z, {0.95f, 0, -0.3f}, 4.2f, 2.3f, t);
  return kWaterLevel + (h - 0.6f) * amp * 2.2f;
}

}  // namespace render
