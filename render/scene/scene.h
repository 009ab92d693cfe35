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

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/state.h"
#include "core/sea/harbour.h"
#include "render/scene/camera.h"
#include "render/scene/drawgate.h"
#include "render/scene/environment.h"
#include "render/scene/ghost.h"
#include "render/scene/keytext.h"
#include "render/scene/mesh.h"
#include "render/scene/particles.h"
#include "render/scene/terrain.h"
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
            uShadow = -1, uShadowOn = -1, uTexel = -1, uShore = -1, uWorld = -1, uEnv = -1, uLight = -1,
            uLampGrid = -1, uCloudMap = -1, uCloudBox = -1;

    static constexpr int kSlots = 25;
    static const char* const kNames[kSlots];  // uniform names in slot order
    int32_t& location(int slot);              // slot 0..24 in the order of kNames
    int32_t location(int slot) const;
  };

  // What every section of one world pass reads.
  struct Pass {
    const core::Game& game;
    const Shader& shader;
    double now;
    float anim;
    bool depth;
  };

  // A lamp of the night: position, strength, and the key it is chosen by (smaller nearer).
  struct PointLight {
    float x = 0, y = 0, z = 0, strength = 0, key = 0;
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
  // The lit program comes in versions by the sections it keeps: a frame's
  // light may skip the seasons, the snow, the night lights, the fog or (at
  // full night) the daylight in every fragment, and a version without them shades those fragments the
  // same for less (the defines in render/scene/shaders.cpp). `lit` is the
  // version in use; each is linked when first needed, and one that fails to
  // link is not tried again in the same context. The plain way keeps every
  // section. A version with kLitCloudMap reads the cloud noise from the
  // frame's cloud map (below) instead of working it out per fragment.
  enum LitSection : int {
    kLitSeasons = 1, kLitSnow = 2, kLitNight = 4, kLitFog = 8, kLitDaylight = 16, kLitCloudMap = 32,
    kLitSpring = 64, kLitAutumn = 128, kLitAll = 223  // every section, the cloud map not
  };
  std::array<Shader, 256> litVersions{};  // by the sections kept, and the cloud map
  int litInUse = 0;                      // the index of `lit` among them
  int litAtStart = 0;                    // before `init`: the version it links (the first frame's light)
  // The sections a frame in `env` cannot skip.
  static int litSectionsFor(const Env& env);
  // The version a map view's first frame in `env` shades with: its sections,
  // and the cloud map where daylight shows clouds and the driver can draw it.
  static int litFirstFor(const Env& env);
  // Makes the version keeping `sections` the one in use, linking it first if
  // need be; false when it does not link, the whole program then in use
  // where it links (else the version in use is kept).
  bool useLit(int sections, std::string* error);
  bool linkLit(int sections, std::string* error);  // links the version unless linked or failed
  std::bitset<256> litFailed;                       // versions that did not link
  // Icons and the level chest shade in daylight whatever the hour (their
  // light leaves every other optional section out): the version in use
  // gains the daylight section. One reading the cloud map reads a cloudless
  // one, so that an icon is the same in every version.
  void lightIcons();
  uint32_t shadowFbo = 0;
  uint32_t shadowTex = 0;
  uint32_t shoreTex = 0;
  uint32_t lampGridTex = 0;  // which of tonight's lights reach each square (render/scene/lampgrid.h)
  // The cloud map: the lit program's cloud noise over every ground point the
  // map view shows, drawn once a frame into a float texture and filtered
  // between its texels (render/scene/cloudmap.h). Desktop GL only: OpenGL
  // ES 3.0 neither renders nor filters 32-bit floats.
  uint32_t cloudProg = 0, cloudTex = 0, cloudFbo = 0;
  uint32_t cloudlessTex = 0;                 // one texel of no cloud, for icons
  int32_t cloudSlots[4] = {-1, -1, -1, -1};  // uBox, uTime, uWind, uSize
  bool cloudOk = false;                      // the program linked and the target is complete
  float cloudBox[4] = {};                    // the last map's corner on x, z and its extents
  bool cloudsByMap = true;                   // false: clouds worked out per fragment (tests)
  int shadowSize = 2048;
  int shadowBits = 16;  // the shadow map's depth: 16 (8 MiB) or 24 (16 MiB), read at init
  bool shadowOk = false;                 // the shadow framebuffer is complete
  Mesh terrainMesh, natureBatch, waterMesh, floorMesh;
  // What still grows changes its look every sixteenth of its growth, what has
  // grown (most of an island) only when it is cut, worked or locked away: the
  // two are batched apart, `natureBatch` the grown, so that a growing sapling
  // rebuilds the few that grow.
  Mesh natureGrowing;
  uint64_t builtGrownKey = 0;            // `grownNatureKey` of what `natureBatch` holds
  bool waterFitted = false;              // waterMesh is the terrain build's for `groundSeen`, not init's whole grid
  bool waterCulled = false;              // and was built with `cullToView` so
  static constexpr float kSeaFloorY = -1.6f;  // the sea floor's plane, below all the terrain
  float terrainEdgeTop = 0;              // the highest corner on the terrain's outer edge
  std::map<int32_t, std::vector<V3>> kindChimneys;  // chimney tops per kind-mesh key; survives `lost`
  std::map<int32_t, MeshBuilder::Lot> kindLots;     // the lot of each kind mesh, by the same key
  uint32_t skyProg = 0;
  uint32_t skyVao = 0;                   // empty vertex array bound for the sky triangle
  uint32_t terrainHash = 0;
  uint32_t terrainLots = 0;              // `lotsHash` the terrain was built for
  double lotsAt = 0;                     // the frame's time and moved building, for the lots a build leaves out
  int32_t lotsHidden = 0;
  std::map<int32_t, Mesh> kindMeshes;    // kind × 128 + level × 16 + look
  std::map<int32_t, Mesh> cropMeshes;    // item × 4 + stage
  std::map<uint64_t, Mesh> villagerMeshes;
  std::map<std::string, Mesh, std::less<>> namedMeshes;  // named meshes and nature meshes ("nat:")
  std::map<int32_t, Mesh> iconMeshes;
  // The icon atlas's own meshes: nothing draws them once it is drawn, unless
  // the world asks for one of them while it fills.
  bool drawingAtlas = false;             // set by the shell around its atlas steps
  std::set<const Mesh*> atlasOnly;       // cache entries first built for the atlas and asked for by nothing else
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
  std::vector<PointLight> lightList;            // tonight's lights, reused frame to frame
  std::vector<uint16_t> lampMasks;              // their reach a square, as uploaded to lampGridTex
  std::vector<Glow> glowList;                   // reused frame to frame
  int32_t lightSlots[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  uint32_t lightSlotsProg = 0;           // the lit program the slots were looked up in; 0 not yet

  // ---- villagers ----
  // Every figure of the island and every prop of the villagers is put in the
  // caches at once, so that someone stepping out of a door later builds
  // nothing; redone when a villager's job or look changes, one arrives, or
  // the caches were emptied (they are smaller than after the last warming).
  bool figuresWarm = false;
  uint32_t figuresWarmKey = 0;      // fingerprint of the villagers' jobs and looks then
  size_t figuresWarmFigures = 0;    // villagerMeshes.size() right after warming
  size_t figuresWarmNamed = 0;      // namedMeshes.size() right after warming
  struct FigureParts {              // one per villager in list order, from the warming
    core::Job job = core::Job::none;
    uint32_t seed = 0;
    Mesh* parts[3][5] = {};         // by the finest subdivisions of its balls, 0..kFigureFinest
  };
  std::vector<FigureParts> figureParts;
  // A figure or animal a few pixels tall needs no finely rounded balls: how
  // many pixels a world unit covers at the map view's scale, or in first
  // person at one unit's depth from `eye` along `forward`. Set by every
  // frame; until then (icons) every model is drawn in full.
  static constexpr int kFigureFinest = 2;
  struct FigureScale {
    float pixels = 1e9f;
    bool perspective = false;
    V3 eye, forward;
  } figureScale;

  // ---- vessels ----
  // The fleet's berths, fishing grounds and open-sea points read nothing but
  // the ground, the shipyards and harbours, the fleet and the current isle,
  // so they are searched again only when one of those differs from what the
  // last search saw (`seaSeen`); every frame in between reuses `seaPlans`.
  struct SeaPort {
    int32_t kind = 0, x = 0, y = 0, rot = 0;
    bool finished = false;
    bool operator==(const SeaPort&) const = default;
  };
  struct SeaBoat {
    int32_t id = 0, home = 0, target = 0, heading = 0;
    uint8_t state = 0, stowed = 0;
    float berthX = 0, berthZ = 0;
    bool operator==(const SeaBoat&) const = default;
  };
  struct SeaInputs {
    std::array<uint8_t, core::kTileCount> ground{};
    std::vector<SeaPort> ports;  // shipyards and harbours in list order
    std::vector<SeaBoat> boats;  // the fleet in list order
    int32_t isle = 0;
    bool operator==(const SeaInputs&) const = default;
  };
  struct SeaPlan {                  // one per vessel, in list order
    core::Mooring berth;            // x below 0: no place on this island
    float fishX = 0, fishZ = 0, fishR = 0;  // fishing ground, else the sea point and 0.8
    float seaX = 0, seaZ = 0;       // way out to open sea, else the port's fallback
  };
  SeaInputs seaSeen, seaNow;        // the inputs of the plans, and this pass's (compared, then swapped)
  bool seaPlanned = false;
  std::vector<SeaPlan> seaPlans;
  bool seaTraderAsked = false;      // the trader's mooring is searched on first need
  bool seaTraderFound = false;
  core::Mooring seaTrader;
  std::vector<std::pair<float, float>> seaPath;  // scratch of the path follower

  // ---- frame: what the nature fingerprint and the night lights were last made from ----
  struct NatureSeen {                    // the inputs of `natureKey` and the span its growth buckets hold
    std::vector<core::Nature> nature;
    std::vector<int32_t> worked;         // target x, z of each working gathering job, in order
    uint8_t zones[16] = {};
    double from = 0, until = -1;         // the key holds for game times in [from, until)
    uint64_t key = 0;
  } natureSeen;
  struct LampSeen {                      // what a building's lamp depends on
    int x, y, rot;
    core::Kind kind;
    bool finished;
  };
  std::vector<LampSeen> lampsSeen;
  std::vector<PointLight> lampList;      // every lamp in building order, its bias in `key`
  float lightsFromX = 0, lightsFromZ = 0;
  bool lightsChosen = false;
  int32_t skySlots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // the sky program's uniforms, in drawSky's order
  uint32_t skySlotsProg = 0;             // the sky program they were looked up in; 0 not yet
  std::vector<LampSeen> sheltersSeen;   // the buildings `shelterStart` and `shelterList` were made from
  std::vector<int32_t> shelterStart;     // per tile (and one past the last) into `shelterList`
  std::vector<int32_t> shelterList;      // indices of the buildings that may keep fireflies off the tile
  struct {
    int natureKeys = 0, lamps = 0, lightChoices = 0, shelters = 0, grownBatches = 0;
  } recomputed;                          // how often each was redone (for tests and the benchmark)
  FrameCount counts;                     // draws and vertices of the last frame's passes
  bool cullToView = true;                // false: every pass draws everything (the plain way, for tests)
  bool natureApart = true;               // false: all nature in one batch (the plain way, for tests)
  bool plainShading = false;             // before `init`: the lit program shades every fragment the long way
  bool detailBySize = true;              // false: every figure in full detail however small it shows

  // ---- Queries ----
  // Height of the open sea at (x, z) and animation time t from the current
  // `env`: the water program's displacement with no shore.
  float waterSurface(float x, float z, float t) const;

  // ---- Commands ----
  bool init(std::string* error);          // programs, then every resource; reasons appended to `error`
  void lost();                            // forgets every GL name, no GL call
  bool buildShaders(std::string* error);  // the four programs, their locations, the particle program
  static void setModel(const Shader& shader, const M4& matrix);

  // Frame: walkers, rebuilds, light, shadow pass, lit pass, water, glows, particles.
  void draw(const core::Game& game, const Camera& camera, double time, float anim, int selected, const Ghost& ghost,
            bool shadows);
  void drawSky(const Camera& camera, float anim);  // first person only
  // This frame's cloud map over the map view; false (nothing drawn) in first
  // person or without a cloud map.
  bool drawCloudMap(const Camera& camera, float anim);
  // One pass over everything on the island with the bound program.
  void drawWorld(const core::Game& game, const Shader& shader, double now, float anim, int selected, const Ghost& ghost,
                 bool depth);

  // Walkers (process-wide) and where a villager stands; false when not shown.
  static void updateWalkers(const core::Game& game, double now);
  static bool villagerPose(const core::Game& game, const core::Villager& villager, double now, float unused, float* x,
                           float* z, float* facing, bool* walking);
  // Where the engine of a fire-brigade run is at `now`; false when its station is gone.
  static bool enginePos(const core::Game& game, const core::Game::FireRun& run, double now, float* x, float* z);

  // Ground and nature (rebuilt by the frame on change).
  void buildTerrain(const core::Game& game);
  // The part of each tile (z × 48 + x) the lot of a building standing
  // upright at `lotsAt` hides, in world units, a little within it; empty
  // (x1 <= x0) where none, and everywhere while the hidden faces are drawn.
  void lotHoles(const core::Game& game, std::vector<MeshBuilder::Lot>* holes);
  void buildNatureBatch(const core::Game& game, double time);
  uint64_t natureKey(const core::Game& game, double time) const;       // fingerprint of the nature batch
  uint64_t grownNatureKey(const core::Game& game, double time) const;  // of the grown part alone
  static M4 natureMatrix(const core::Nature& nature, double time);     // on its tile, shrunk or sunk while regrowing
  uint64_t natureKeyNow(const core::Game& game, double time);          // `natureKey`, redone only on change

  // Night lights: the plain choice of up to 16 lamps seen from (vx, vz), and
  // the same choice into `lightList`, redone only when its inputs changed.
  static void gatherLights(const core::Game& game, float vx, float vz, std::vector<PointLight>* out);
  void nightLights(const core::Game& game, float vx, float vz);
  // The fireflies' ground: false on water, off the grid and within 4 tiles of
  // a building other than a field or orchard. Plain, and through the tile
  // index that `shelterIndex` keeps (redone only when the buildings changed).
  static bool fireflyGround(const core::Game& game, float x, float z);
  bool fireflyGroundNow(const core::Game& game, float x, float z) const;
  void shelterIndex(const core::Game& game);

  // Mesh caches: built on first request, kept until `lost` (the atlas's own
  // until it is drawn).
  Mesh& kindMesh(core::Kind kind, int level, int look);
  const MeshBuilder::Lot& kindLot(core::Kind kind, int level, int look);  // built with the mesh
  Mesh& natureMesh(core::NatureKind kind, uint32_t seed);
  Mesh& cropMesh(core::Item item, int stage);
  Mesh& villagerMesh(core::Job job, uint32_t seed, int part, int finest = kFigureFinest);  // finest: ball subdivisions
  // The most subdivisions balls of about `radius` at `at` need this frame:
  // kFigureFinest (the model's own) when they show large enough.
  int finestFor(V3 at, float radius) const;
  // A drop of water (fountains, watering cans, hoses) of `radius` at `at`:
  // a few pixels across it keeps its outline with the plain icosahedron.
  Mesh& dropMesh(V3 at, float radius);
  Mesh& misc(std::string_view key);  // the named mesh library; never a "nat:" key; no allocation on a hit
  // Hands back the meshes only the icon atlas drew (the shell calls it once
  // the atlas is drawn); a later request builds one again.
  void releaseAtlasMeshes();

  // Icons into square viewports of a render target (x, y from the top-left; only the height is used).
  void drawIconMesh(Mesh& mesh, const M4& model, int x, int y, int size, int targetWidth, int targetHeight, float yaw,
                    float pitch, float halfHeight);
  void drawItemIcon(core::Item item, int x, int y, int size, int targetWidth, int targetHeight);
  void drawPlankIcon(core::Item logItem, int x, int y, int size, int targetWidth, int targetHeight);
  void drawKindIcon(core::Kind kind, int x, int y, int size, int targetWidth, int targetHeight);
  void drawMiscIcon(const std::string& name, int x, int y, int size, int targetWidth, int targetHeight);
  void drawGearIcon(int gearKind, bool mask, int x, int y, int size, int targetWidth, int targetHeight);
  void drawVillagerIcon(core::Job job, uint32_t seed, int x, int y, int size, int targetWidth, int targetHeight);
  void drawLineup(int x, int y, int size, int targetWidth, int targetHeight);
  // The live level-up chest in a box 1.6 times `size`, and where a chest point shows on screen.
  void drawLevelChest(int x, int y, int size, int screenWidth, int screenHeight, float lidAngle, float shake,
                      bool locked);
  void levelChestPoint(int x, int y, int size, V3 point, float* outX, float* outY) const;

 private:
  // Sections of the world pass, in the order drawn.
  void drawSite(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m, int look, bool marked);
  void drawKindSteps(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m, int look,
                     bool marked);
  void drawCrops(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m);
  void drawPenAnimals(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m);
  void drawBees(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m);
  void drawFountainWater(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m);
  void drawChimneySmoke(const Pass& pass, const core::Building& b, const core::KindDef& kd, const M4& m, int look);
  void drawGatherSites(const Pass& pass);
  void drawWorkplaces(const Pass& pass);
  void drawVillagers(const Pass& pass, const Ghost& ghost);
  void drawWildAnimals(const Pass& pass);
  void drawFires(const Pass& pass);
  void drawGull(const Pass& pass);
  void drawVessels(const Pass& pass);
  void drawZoneSigns(const Pass& pass);
  void drawPreview(const Pass& pass, const Ghost& ghost);
  // Every cache request passes here: what the atlas builds is marked as its
  // own, and anything else asking for it takes the mark away.
  Mesh& noteUse(Mesh& mesh, bool built);

 public:
  static void setTint(const Shader& shader, float r, float g, float b, float a);  // nothing without uTint
};

// The water grid: 160 × 160 cells of 0.8 tiles over −40..88 and four 24 × 24
// skirts out to ±600, all at height −0.1 (167,424 vertices). Rewrites `out`.
void buildWaterGrid(std::vector<Vertex>& out);
// The same grid, in the same order, less the cells the ground of `heights`
// hides from every view above it: those lying wholly over tiles flat at 0.
// `breaks` (if given) gets where the list jumps, for `Mesh::upload`: every
// row's start and the first cell after cells left out.
void buildWaterGrid(std::vector<Vertex>& out, const CornerHeights& heights, std::vector<int32_t>* breaks = nullptr);

}  // namespace render
