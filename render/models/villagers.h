// Villagers and the small things in their hands and on their heads. A
// villager is built from its job (clothes colour, apron, headgear) and a
// 32-bit look value: bit 31 marks a construction-site worker, bit 30 the sex
// flag, the low 30 bits the look seed (skin and hair read the whole value,
// the face digits only the seed). Feet on y = 0, facing +z, head top near
// y 0.46, hats up to 0.57; the five parts share this space so the renderer's
// pose matrices turn each about its own joint.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "render/scene/mesh.h"

namespace render {

// ---- Types ----

inline constexpr uint32_t kSiteWorker = 1u << 31;  // look bit of a builder at a construction site
inline constexpr uint32_t kSexFlag = 1u << 30;

// The face digits of a look seed (bits 30 and 31 ignored).
struct FaceDigits {
  int iris, brow, nose, mouth, beard, hairStyle;
  bool glasses;
};

// ---- Queries ----

FaceDigits faceDigits(uint32_t look);

// ---- Builders ----

// Sets smooth normals and detail 2, then appends part −1 (the whole figure:
// left leg, left arm, right leg, right arm, torso), 0 torso and head, 1 left
// leg, 2 right leg, 3 left arm or 4 right arm; any other part appends
// nothing. A job above 24 is drawn as job 0, with a log line.
void buildVillager(MeshBuilder& builder, core::Job job, uint32_t look, int part);

// Gatherers' tools: axe, basket, any other value the pickaxe.
void buildTool(MeshBuilder& builder, core::Tool tool);
void buildHammer(MeshBuilder& builder);
void buildCarryPlank(MeshBuilder& builder);
void buildHardHat(MeshBuilder& builder);
void buildBow(MeshBuilder& builder);

}  // namespace render
