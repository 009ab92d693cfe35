// The icon atlas: one 2048 x 2048 texture of 16 x 16 cells of 128 pixels,
// every interface picture a 3D model rendered once into its cell. These are
// the cell numbers every piece of the interface draws icons by.
#pragma once
#include <string>
#include <vector>

namespace game {

// Types -----------------------------------------------------------------------
inline constexpr int kAtlasSize = 2048, kAtlasCell = 128, kAtlasPicture = 116, kAtlasInset = 6;

enum class IconSource { Item, Kind, Villager, Misc, Gear, GearMask, Plank };

// One picture of the atlas: which cell, how it is rendered and of what
// (item, kind, job, gear kind, or a misc model name).
struct AtlasIcon {
  int cell = 0;
  IconSource source = IconSource::Misc;
  int value = 0;
  std::string name;  // misc model name
};

// Queries ---------------------------------------------------------------------
inline constexpr int kCoinCell = 128, kStarCell = 129;
int itemCell(int item);       // 0..63 -> i, 64..83 -> i + 96, 84.. -> i + 162
int kindCell(int kind);       // k + 64 below 48, else k + 145
int portraitCell(int job);    // j + 112 below 16, j + 164 for 16..23, 156 for 24
int gearCell(int gearKind);   // its tint mask is the next cell
int plankCell(int wood);      // planks of wood, oak, birch, palm logs: 216..219; any other wood the plank item's cell
int boatCell(int type);
int albumCell(int card);
int portraitLook(int job);    // the look seed of a job's portrait: 5 + 37 j
// Every picture in the order the atlas renders them.
const std::vector<AtlasIcon>& atlasPlan();
// Top left of the picture square of a cell, in atlas pixels.
void atlasPicture(int cell, int* x, int* y);

}  // namespace game
