// Building kind dispatch, and the two kinds simple enough to build here: the
// bare field plot and the depot.
#include "render/models/buildings.h"

#include "render/models/parts.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// The soil the crop models stand on.
void buildFieldPlot(MeshBuilder& builder) {
  // The slab leaves 0.06 free on each side of a 2 by 2 footprint. Its top at 0.04 is also the
  // height the ridges start from, so the two values have to change together.
  builder.box({0.06f, 0, 0.06f}, {1.94f, 0.04f, 1.94f}, 0x86593A, false);
  // Start and end in z of five ridges, 0.16 wide and 0.4 from one start to the next. The first
  // begins at 0.12 and the last ends at 1.88, which keeps the row centred on z = 1.
  const float furrows[5][2] = {{0.12f, 0.28f}, {0.52f, 0.68f}, {0.92f, 1.08f}, {1.32f, 1.48f}, {1.72f, 1.88f}};
  for (const auto& f : furrows) builder.box({0.12f, 0.04f, f[0]}, {1.88f, 0.075f, f[1]}, shade(0x86593A, 1.08f), false);
}

// An open lean-to store with goods under its roof.
void buildDepot(MeshBuilder& builder) {
  builder.box({0.05f, 0, 0.05f}, {1.95f, 0.015f, 1.95f}, 0xC4A77C, false);
  // Post centres as x and z. With 0.04 added on each side, the outer faces lie at x 0.26 to 1.74
  // and z 0.31 to 1.34, just inside the roof's 0.22 to 1.78 and 0.28 to 1.38.
  const float posts[4][2] = {{0.3f, 0.35f}, {0.3f, 1.3f}, {1.7f, 0.35f}, {1.7f, 1.3f}};
  for (const auto& p : posts) builder.box({p[0] - 0.04f, 0, p[1] - 0.04f}, {p[0] + 0.04f, 0.6f, p[1] + 0.04f}, kDarkWood, false);
  builder.box({0.25f, 0, 0.3f}, {1.75f, 0.45f, 0.38f}, kWood, false);
  // The roof starts at 0.6, exactly where the posts end; changing one height without the other
  // opens a gap or lets the posts poke through.
  builder.gable({0.22f, 0.6f, 0.28f}, {1.78f, 0.88f, 1.38f}, kRoofRed, kWood, true, 0.08f);
  crate(builder, 0.55f, 0.75f, 0.12f, kWood, 0);
  crate(builder, 0.85f, 0.7f, 0.1f, 0xB78A55, 0);
  crate(builder, 0.6f, 0.75f, 0.09f, kWood, 0.24f);
  barrel(builder, 1.35f, 0.75f, 0.1f, 0.27f, kWood);
  barrel(builder, 1.55f, 1.0f, 0.09f, 0.24f, kWood);
  // The height of the log's axis equals its radius, 0.07, so it touches y = 0. The second log lies
  // 0.15 further along z, leaving 0.01 between two logs 0.14 thick.
  builder.logX(0.4f, 1.2f, 0.07f, 1.1f, 0.07f, 7, kWood);
  builder.logX(0.45f, 1.15f, 0.07f, 1.25f, 0.07f, 7, shade(kWood, 1.08f));
}

}  // namespace

// Appends one building by handing the builder to the function for its kind. The numbers a and b
// reach the cottage, townhouse and villa, the warehouse takes a alone, and the other kinds ignore
// both. A new kind without a case here falls through to the decoration builder, and because of the
// default branch the compiler is unlikely to point that out.
void buildKind(MeshBuilder& builder, core::Kind kind, int a, int b) {
  using enum core::Kind;
  switch (kind) {
    case field: buildFieldPlot(builder); break;
    case chickencoop: buildCoop(builder); break;
    case cowbarn: buildCowBarn(builder); break;
    case sheeppen: buildSheepPen(builder); break;
    case beehive: buildBeehive(builder); break;
    case feedmill: buildFeedMill(builder); break;
    case windmill: buildWindmill(builder); break;
    case bakery: buildBakery(builder); break;
    case dairy: buildDairy(builder); break;
    case weaver: buildWeaver(builder); break;
    case sawmill: buildSawmill(builder); break;
    case mason: buildMason(builder); break;
    case claypit: buildClayPit(builder); break;
    case lumberjack: buildLumberjack(builder); break;
    case fishinghut: buildFishingHut(builder); break;
    case smokehouse: buildSmokehouse(builder); break;
    case jamkitchen: buildJamKitchen(builder); break;
    case snackbar: buildSnackbar(builder); break;
    case chandler: buildChandler(builder); break;
    // The render:: prefix is needed here and in the next two cases: the using enum above brings in
    // enumerators of the same names, which would hide the functions.
    case cottage: render::cottage(builder, a, b); break;
    case townhouse: render::townhouse(builder, a, b); break;
    case villa: render::villa(builder, a, b); break;
    case warehouse: buildWarehouse(builder, a); break;
    case harbor: buildHarbor(builder); break;
    case townhall: buildTownHall(builder); break;
    case market: buildMarket(builder); break;
    case depot: buildDepot(builder); break;
    case orchard: buildOrchardBase(builder); break;
    case juicepress: buildJuicePress(builder); break;
    case oilmill: buildOilMill(builder); break;
    case tannery: buildTannery(builder); break;
    case huntlodge: buildHuntLodge(builder); break;
    case butcher: buildButcher(builder); break;
    case outfitter: buildOutfitter(builder); break;
    case smithy: buildSmithy(builder); break;
    case shipyard: buildShipyard(builder); break;
    case well: buildWell(builder); break;
    case brewery: buildBrewery(builder); break;
    case kindergarten: buildKindergarten(builder); break;
    case school: buildSchool(builder); break;
    case firestation: buildFireStation(builder); break;
    case hospital: buildHospital(builder); break;
    case lighthouse: buildLighthouse(builder); break;
    case pavilion: buildPavilion(builder); break;
    case lanternarch: buildLanternArch(builder); break;
    case statue: buildStatue(builder); break;
    case goldsmith: buildGoldsmith(builder); break;
    case watertower: buildWaterTower(builder); break;
    case swapshop: buildSwapShop(builder); break;
    case xmastree: buildXmasTree(builder); break;
    case snowman: buildSnowman(builder); break;
    case lightfence: buildLightFence(builder); break;
    // Decorations and ways, and any value outside the catalogue, which the
    // decoration builder answers with nothing.
    default: buildDeco(builder, kind); break;
  }
}

}  // namespace render
