// The placement preview: the building being placed or moved, or the boat
// being launched, at the tile under the pointer, and whether it may stand
// there. The shell owns one and fills it from the pointer; the renderer only
// reads it (it hides the moved building and its idle people, and draws the
// preview).
#pragma once

#include <cstdint>

#include "core/model/content.h"

namespace render {

struct Ghost {
  uint8_t active = 0;                      // 1 while the preview is shown
  core::Kind kind = core::Kind{};          // shipyard while a boat is launched
  int32_t x = 0;                           // footprint corner (building) or water cell (boat)
  int32_t z = 0;
  uint8_t placeable = 0;                   // 1 when the last check of the spot allowed it
  int32_t movedId = 0;                     // building being moved; 0 for a new one
  int32_t rotation = 0;                    // quarter turns 0..3
  int32_t vesselType = -1;                 // -1 for a building, else the boat's type

  bool launching() const { return active && vesselType >= 0; }
  // The building the world pass leaves out: only while a move is shown.
  int32_t hiddenBuilding() const { return active ? movedId : 0; }
};

}  // namespace render
