// Drawn shapes of the kit: the mood face, the camera-turn arrow, thick lines,
// and the radius of a bubble over the island in pixels.
#include <algorithm>
#include <cmath>

#include "game/shell/app.h"
#include "game/ui/disc.h"

namespace game {

namespace {

// By mood 0..3: the face's colour and how far the mouth bends (negative frowns).
constexpr std::uint32_t kFaceColour[4] = {0xF0C45A, 0xF5CB48, 0xF7CB3A, 0xF9C930};
constexpr float kMouthBend[4] = {-0.55f, 0, 0.75f, 1.0f};
const render::RGBA kFeature = render::rgba(0x5A3B24);

}  // namespace

void App::moodFace(float cx, float cy, float r, int mood) {
  // The mood indexes the four-entry tables, so a value outside 0..3 must be pulled in before any
  // lookup.
  const int m = std::clamp(mood, 0, 3);
  disc(ui, cx, cy + 0.06f * r, r, render::rgba(0x000000, 0x2D));
  // Later discs cover earlier ones: the face at 0.9 r leaves this darker one showing as a rim 0.1
  // r wide.
  disc(ui, cx, cy, r, render::rgba(0xB07A1E));
  disc(ui, cx, cy, 0.9f * r, render::rgba(kFaceColour[m]));
  disc(ui, cx - 0.2f * r, cy - 0.32f * r, 0.28f * r, render::rgba(0xFFFFFF, 0x59));
  const float eyeY = cy - 0.18f * r, eyeX[2] = {cx - 0.32f * r, cx + 0.32f * r};
  if (m == 3) {
    // Delighted: laughing eyes shut in arches, the mouth wide open.
    for (float ex : eyeX)
      for (int k = 0; k < 5; ++k) {
        const float u = -1 + 0.5f * float(k);
        // With y growing downwards, the u * u term lowers both ends of the row by 0.08 r, which
        // makes an arch.
        disc(ui, ex + 0.14f * r * u, eyeY - 0.02f * r + 0.08f * r * u * u, 0.055f * r, kFeature);
      }
    for (int i = 0; i <= 12; ++i) {
      const float u = float(i) / 6 - 1, barW = 0.09f * r;
      // The bars share a top edge and hang down 0.05 r at the corners and 0.35 r in the middle.
      // They stand 0.083 r apart and are 0.09 r wide, so no gaps show.
      const float barH = std::max(0.05f * r, 0.05f * r + 0.3f * r * (1 - u * u));
      ui.rect(cx + 0.5f * r * u - barW / 2, cy + 0.25f * r, barW, barH, render::rgba(0x7A3020), 0.03f * r);
    }
    return;
  }
  for (float ex : eyeX) disc(ui, ex, eyeY, 0.1f * r, kFeature);
  if (m == 0) {
    // Cross: brows slanting down towards the nose.
    for (int k = 0; k < 4; ++k) {
      const float dx = 0.0867f * r * float(k), dy = -0.0267f * r * float(k);
      disc(ui, cx - 0.18f * r - dx, cy - 0.38f * r + dy, 0.04f * r, kFeature);
      disc(ui, cx + 0.18f * r + dx, cy - 0.38f * r + dy, 0.04f * r, kFeature);
    }
  }
  const float mouth = cy + (m == 0 ? 0.4f : 0.3f) * r;
  for (int k = 0; k <= 10; ++k) {
    const float u = -1 + 0.2f * float(k);
    // The ends stay at the mouth's height while the middle shifts by the bend: mood 0 lifts it
    // 0.121 r into a frown, mood 1 leaves a straight line.
    disc(ui, cx + 0.42f * r * u, mouth + 0.22f * r * kMouthBend[m] * (1 - u * u), 0.065f * r, kFeature);
  }
}

void App::turnArrow(float cx, float cy, float size, int direction, std::uint32_t colour) {
  const float f = direction < 0 ? -1.0f : 1.0f;
  const float radius = 0.42f * size, line = std::max(0.16f * size, 2.0f);
  // Minus half pi is the top of the circle. A direction of 0 or more starts left of it and sweeps
  // counterclockwise by about 261 degrees; a negative one mirrors that.
  const float start = -float(M_PI) / 2 - 0.35f * f;
  const render::RGBA rgba = render::rgba(colour);
  float px = 0, py = 0, angle = start;
  for (int i = 0; i <= 22; ++i) {
    angle = start - f * 4.55531f * float(i) / 22;
    const float x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
    if (i > 0) thickLine(px, py, x, y, line, rgba);
    px = x, py = y;
  }
  // The head points on along the arc.
  const float sn = std::sin(angle), cs = std::cos(angle);
  const float tipX = px + 2.1f * line * f * sn, tipY = py - 2.1f * line * f * cs;
  ui.tri(tipX, tipY, rgba, px + 1.6f * line * cs, py + 1.6f * line * sn, rgba, px - 1.6f * line * cs,
         py - 1.6f * line * sn, rgba);
}

void App::thickLine(float x1, float y1, float x2, float y2, float width, render::RGBA colour) {
  // The floor avoids dividing by zero when both ends coincide; the discs then still draw a dot.
  const float length = std::max(std::hypot(x2 - x1, y2 - y1), 0.0001f);
  const float nx = -(y2 - y1) / length * width / 2, ny = (x2 - x1) / length * width / 2;
  ui.tri(x1 + nx, y1 + ny, colour, x2 + nx, y2 + ny, colour, x2 - nx, y2 - ny, colour);
  ui.tri(x1 + nx, y1 + ny, colour, x2 - nx, y2 - ny, colour, x1 - nx, y1 - ny, colour);
  // Round ends also fill the wedges between the segments of turnArrow's arc.
  disc(ui, x1, y1, width / 2, colour);
  disc(ui, x2, y2, width / 2, colour);
}

float App::bubbleR(float tiles, float minimum, float maximum) const {
  // A screen 1080 high at zoom 10 gives 54 pixels per tile.
  const float v = tiles * float(screenH) / (2 * std::max(camera.zoom, 1.0f));
  const float s = uiScale;
  // The minimum is tested first, so it wins should the limits cross.
  return v < minimum * s ? minimum * s : std::min(maximum * s, v);
}

}  // namespace game
