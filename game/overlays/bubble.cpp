// The shared bubble geometry of the overlays over the island.
#include "game/overlays/bubble.h"

#include <cmath>

#include "platform/ztlayoutcheck.h"

namespace game {

bool placeBubble(const App& app, float x, float y, float z, const BubbleSize& size, Bubble* out) {
  float sx = 0, sy = 0;
  if (!app.camera.worldToScreen({x, y, z}, &sx, &sy)) return false;
  const float s = app.uiScale, t = float(app.appTime);
  const float r = app.bubbleR(size.k, size.lo, size.hi);
  const float bob = size.bob * s * std::sin(size.freq * t + size.phase);
  // At rest the disc stands on the anchor point.
  *out = {sx, sy - r + bob, r};
  return true;
}

void drawBubble(App& app, const Bubble& b, const BubbleLook& look) {
  ztlayout::layer();  // each bubble stands over its own building, whatever lies behind it
  const float s = app.uiScale, d = 2 * b.r;
  app.ui.shadow(b.cx - b.r, b.cy - b.r + 2 * s, d, d, b.r, look.blur * s, look.shadow);
  app.ui.rect(b.cx - b.r, b.cy - b.r, d, d, look.fill, b.r);
  app.ui.ring(b.cx - b.r, b.cy - b.r, d, d, look.ring, b.r, look.thickness * s);
}

void centredOutlined(App& app, render::Font font, float cx, float y, std::string_view text, std::uint32_t fill,
                     std::uint32_t outline) {
  app.ui.textOutlined(font, cx, y, text, render::rgba(fill), render::rgba(outline), 1);
}

}  // namespace game
