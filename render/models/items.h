// The small model of every one of the 86 goods, centred on the origin within
// about −0.5..0.5 and seen by the icon camera from the front (+z), and the
// plank stacks in the colour of the wood they were sawn from.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "render/scene/mesh.h"

namespace render {

// ---- Queries ----

// True for the goods drawn faceted: wheat, cotton, wool, stone, sugar, popcorn and the five ores.
bool isFacetedItem(core::Item item);

// The planks of a log: oak 0x9A6534, birch 0xEADBB8, palm 0xC27B4E, anything else 0xD8A866.
uint32_t plankColor(core::Item log);

// ---- Builders ----

// Sets detail 2 and smooth normals (off for the faceted goods) and appends
// the item's model; a number above 85 gets one plain ball, with a log line.
void buildItem(MeshBuilder& builder, core::Item item);

// Three planks in plankColor(log) with two grain lines on the top one.
void buildPlankOf(MeshBuilder& builder, core::Item log);

}  // namespace render
