// A filled circle drawn as a box with its corners rounded all the way, the
// kit's one way of drawing dots, discs and round badges.
#pragma once
#include "render/text/ui.h"

namespace game {

inline void disc(render::UI& ui, float cx, float cy, float radius, render::RGBA colour) {
  ui.rect(cx - radius, cy - radius, 2 * radius, 2 * radius, colour, radius);
}

}  // namespace game
