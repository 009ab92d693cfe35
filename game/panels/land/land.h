// What the field and nature tile panels decide before they draw:
// the crops a plot offers, the crop grid, growth, sowing every empty field,
// and what a nature tile is doing.
#pragma once

#include <span>

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace game {

// ---- Fields and orchards ----
// The crops a field (the twelve without the tree flag) or an orchard (the ten
// with it) offers, in catalogue order.
std::span<const core::CropDef* const> plotCrops(bool orchard);
// The crop cards of an empty plot, in pixels: they always fit, at most 200 s high.
struct CropGrid {
  int columns = 1, rows = 0;
  float cardW = 0, cardH = 0;
  float top = 0, height = 0;  // the grid area below the header
  float scrollMax = 0;
};
CropGrid cropGrid(float y, float w, float h, int crops, float headerLine, bool field, float uiScale);
float growthShare(const core::Building& plot, double now);  // planted to ripe, 0..1
// The crop "all empty fields" sows: the one remembered when it grows on
// fields, else wheat, so a fruit tapped in an orchard never reaches the fields.
core::Item fieldCrop(int remembered);
// Sows the crop on every empty field in list order until one refuses.
struct PlantAll {
  int planted = 0;
  core::Result stop = core::Result::nothing;  // the refusal that ended the walk; nothing when none
};
PlantAll plantAllFields(core::Game& game, core::Item crop, double now);

// ---- Nature tiles ----
bool natureRegrowing(const core::Nature& nature, double now);
int adultsWithJob(const core::Game& game, core::Job job);  // children with it do not count

}  // namespace game
