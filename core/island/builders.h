// Builders that put new things on an island: a building, a villager with a
// generated name, and the palms (and, for old saves, birches and iron ore)
// scattered after the island is shaped. None of them checks placement or
// takes payment: the callers do.
#pragma once

#include <cstdint>

#include "core/model/content.h"
#include "core/model/state.h"

namespace core {

// ---- Queries ----

float hash01(uint32_t n);  // integer hash to a fraction in 0..1, both ends included

// ---- Commands ----

// Appends a finished-looking building (rot 0, level 1) with the next id.
// The pointer is valid until `buildings` changes again.
Building* addBuilding(Game& game, Kind kind, int x, int y);
// Appends a villager with a drawn name, look and sex, housed in the first
// house with a free bed (home 0 when there is none). Draws exactly five numbers.
Villager* addVillager(Game& game, Job job);
// Palms on free beach tiles; with `ore`, birches and iron ore on the grass of
// zones not yet opened.
void addCoastAndOre(Game& game, bool ore);

}  // namespace core
