// The 3D world renderer: one object that owns every GL resource of the
// island view (the four programs, the shadow map, the shore texture, the
// terrain, nature, water and sea-floor meshes, the mesh caches and the
// particles) and the little state carried from one frame to the next.
//
// The shell constructs it, calls `init` once the context and the GL table
// exist (and again after a restored context), `lost` when the context went
// away, and draws with it every frame. Destruction frees CPU memory only:
// the GL objects die with their context.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "render/scene/environment.h"
#include "render/scene/mesh.h"
#include "render/scene/particles.h"
#include "render/scene/vecmath.h"

namespace render {

struct Scene {
  // ---- Types ----

  // A linked program and its uniform locations, -1 where the program has no
  // active uniform of that name (writing to -1 is a harmless no-op).
  struct Shader {
    uint32_t prog = 0;
    int32_t uVP = -1, uModel = -1, uLightVP = -1, uTime = -1, uTint = -1, uSun = -1, uSunCol = -1, uView = -1,
            uSeason = -1, uMover = -1, uCam = -1, uLights = -1, uLightN = -1, uSky = -1, uGround = -1,
            uShadow = -1, uShadowOn = -1, uTexel = -1, uShore = -1, uWorld = -1, uEnv = -1, uLight = -1;

    static constexpr int kSlots = 22;
    static const char* const kNames[kSlots];  // uniform names in slot order
    int32_t& location(int slot);              // slot 0..21 in the order of kNames
    int32_t location(int slot) const;
  };

  // One tappable boat of the last lit pass; id -1 is the trader's ship.
  struct VesselSpot {
    int32_t id = 0;
    float x = 0, z = 0;
  };

  // ---- Members ----
  std::map<int, int> swapSparkles;       // swap-shop id → last sparkle period
  std::vector<VesselSpot> vesselSpots;   // refilled by every lit world pass
  Shader lit, depth, water;
  uint32_t shadowFbo = 0;
  uint32_t shadowTex = 0;
  uint32_t shoreTex = 0;
  int shadowSize = 2048;
  bool shadowOk = false;                 // the shadow framebuffer is complete
  Mesh terrainMesh, natureBatch, waterMesh, floorMesh;
  std::map<int32_t, std::vector<V3>> kindChimneys;  // chimney tops per kind-mesh key; survives `lost`
  uint32_t skyProg = 0;
  uint32_t skyVao = 0;                   // empty vertex array bound for the sky triangle
  uint32_t terrainHash = 0;
  std::map<int32_t, Mesh> kindMeshes;    // kind × 128 + level × 16 + look
  std::map<int32_t, Mesh> cropMeshes;    // item × 4 + stage
  std::map<uint64_t, Mesh> villagerMeshes;
  std::map<std::string, Mesh> namedMeshes;
  std::map<int32_t, Mesh> iconMeshes;
  bool terrainDirty = true;
  uint64_t builtNatureKey = 0;
  double frameTime = 0;
  float lastAnim = 0;
  Env env;
  bool dayNight = true;
  Particles particles;
  int selectedVillager = 0, firstPersonVillager = 0, focusedVillager = 0;
  uint8_t groundSeen[48 * 48] = {};
  uint8_t zonesSeen[16] = {};
  M4 lightVP;

  // ---- Queries ----
  // Height of the open sea at (x, z) and animation time t from the current
  // `env`: the water program's displacement with no shore.
  float waterSurface(float x, float z, float t) const;

  // ---- Commands ----
  bool init(std::string* error);          // programs, then every resource; reasons appended to `error`
  void lost();                            // forgets every GL name, no GL call
  bool buildShaders(std::string* error);  // the four programs, their locations, the particle program
  static void setModel(const Shader& shader, const M4& matrix);
  static void setTint(const Shader& shader, float r, float g, float b, float a);  // nothing without uTint
};

// The water grid: 160 × 160 cells of 0.8 tiles over −40..88 and four 24 × 24
// skirts out to ±600, all at height −0.1 (167,424 vertices). Rewrites `out`.
void buildWaterGrid(std::vector<Vertex>& out);

}  // namespace render
