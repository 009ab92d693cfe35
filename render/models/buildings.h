// The building models: one builder per kind, reached through `buildKind`.
// Every model is built in footprint space with its front towards +z (see
// conventions.h); only the houses vary with level and look, the warehouse
// with its level.
#pragma once

#include "core/model/content.h"
#include "render/scene/mesh.h"
#include "render/scene/vecmath.h"

namespace render {

// ---- Dispatch ----

// Appends the model of `kind`: a = level (houses, warehouse), b = look 0..7
// (houses); every other kind ignores them. Kinds outside the catalogue
// append nothing. The caller clears chimneyRecord() first and keeps what the
// model leaves there as its smoke sources.
void buildKind(MeshBuilder& builder, core::Kind kind, int a, int b);

// ---- Farm and animal buildings ----
void buildCoop(MeshBuilder& builder);
void buildCowBarn(MeshBuilder& builder);
void buildSheepPen(MeshBuilder& builder);
void buildBeehive(MeshBuilder& builder);
void buildFeedMill(MeshBuilder& builder);
void buildWindmill(MeshBuilder& builder);
void buildOrchardBase(MeshBuilder& builder);  // fenced soil; the trees are drawn on it
void buildBlades(MeshBuilder& builder);       // the windmill's four sails about their own origin
V3 bladeHub();                                // (1, 1.46, 1.52): where the sails turn about z

// ---- Food workshops ----
void buildBakery(MeshBuilder& builder);
void buildDairy(MeshBuilder& builder);
void buildFishingHut(MeshBuilder& builder);
void buildSmokehouse(MeshBuilder& builder);
void buildJamKitchen(MeshBuilder& builder);
void buildSnackbar(MeshBuilder& builder);
void buildJuicePress(MeshBuilder& builder);
void buildOilMill(MeshBuilder& builder);
void buildButcher(MeshBuilder& builder);
void buildBrewery(MeshBuilder& builder);

// ---- Craft workshops ----
void buildWeaver(MeshBuilder& builder);
void buildSawmill(MeshBuilder& builder);
void buildMason(MeshBuilder& builder);
void buildClayPit(MeshBuilder& builder);
void buildLumberjack(MeshBuilder& builder);
void buildChandler(MeshBuilder& builder);
void buildTannery(MeshBuilder& builder);
void buildHuntLodge(MeshBuilder& builder);
void buildSmithy(MeshBuilder& builder);  // records its forge stack's top as its chimney
void buildGoldsmith(MeshBuilder& builder);

// ---- Service buildings ----
void buildWell(MeshBuilder& builder);
void buildKindergarten(MeshBuilder& builder);
void buildSchool(MeshBuilder& builder);
void buildFireStation(MeshBuilder& builder);
void buildHospital(MeshBuilder& builder);
void buildLighthouse(MeshBuilder& builder);
void buildWaterTower(MeshBuilder& builder);

// ---- Houses (level 1..3, a level outside as the nearest; look 0..7, taken as unsigned) ----
void cottage(MeshBuilder& builder, int level, int look);
void townhouse(MeshBuilder& builder, int level, int look);
void villa(MeshBuilder& builder, int level, int look);

// ---- Warehouse, harbour and shipyard ----
void buildWarehouse(MeshBuilder& builder, int level);  // below 2 as 1, above 3 as 3
void buildHarbor(MeshBuilder& builder);                 // the pier reaches z 4.65, the piles y −0.7
void buildShipyard(MeshBuilder& builder);

// ---- Town hall, market and shops ----
void buildTownHall(MeshBuilder& builder);
void buildMarket(MeshBuilder& builder);
void buildOutfitter(MeshBuilder& builder);
void buildSwapShop(MeshBuilder& builder);

// ---- Decorations, paths and festival models ----
void buildDeco(MeshBuilder& builder, core::Kind kind);  // tree … path, road, unpath, tarroad; else nothing
void buildPavilion(MeshBuilder& builder);
void buildLanternArch(MeshBuilder& builder);
void buildStatue(MeshBuilder& builder);
void buildXmasTree(MeshBuilder& builder);
void buildSnowman(MeshBuilder& builder);
void buildLightFence(MeshBuilder& builder);

}  // namespace render
