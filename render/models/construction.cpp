// Construction sites: pit, foundation, scaffold.
#include "render/models/construction.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "render/models/conventions.h"
#include "render/scene/gl.h"

namespace render {

namespace {

// Builds each site from boxes measured off the two ends of the footprint, so borders, stakes and
// poles follow a larger site while their thickness stays fixed. The three builders do not depend
// on each other; each one passes its size through the same check before it appends anything. Only
// the shovel in the pit uses the transform stack, and it pops what it pushed.
void box(MeshBuilder& b, V3 min, V3 max, uint32_t colour) { b.box(min, max, colour, false); }

// Both sides must be at least 1. A size of 0x3 logs "no pit of 0x3" and returns false, and the
// builder then leaves before it computes any coordinates.
bool sized(const char* what, int w, int h) {
  if (w >= 1 && h >= 1) return true;
  logline("WARN", std::string("model: no ") + what + " of " + std::to_string(w) + "x" + std::to_string(h));
  return false;
}

}  // namespace

void buildPit(MeshBuilder& b, int wi, int hi) {
  if (!sized("pit", wi, hi)) return;
  float w = static_cast<float>(wi), h = static_cast<float>(hi);
  // The bare earth frames the pit instead of covering it, so the dug pit
  // shows sunk below the earth around it.
  const uint32_t earth = 0x8C6A48;
  // The two strips along x own the corners and the side strips run only between them, so no ground
  // is covered twice. On a 1 × 1 site the side strips span z 0.25..0.75.
  box(b, {0.05f, 0, 0.05f}, {w - 0.05f, 0.012f, 0.25f}, earth);
  box(b, {0.05f, 0, h - 0.25f}, {w - 0.05f, 0.012f, h - 0.05f}, earth);
  box(b, {0.05f, 0, 0.25f}, {0.25f, 0.012f, h - 0.25f}, earth);
  box(b, {w - 0.25f, 0, 0.25f}, {w - 0.05f, 0.012f, h - 0.25f}, earth);
  // The floor's top at 0.005 lies 0.007 below the strips' top at 0.012; this small step makes the
  // pit look dug.
  box(b, {0.25f, -0.01f, 0.25f}, {w - 0.25f, 0.005f, h - 0.25f}, 0x5E4430);
  b.ball({0.2f, 0.05f, h - 0.12f}, 0.18f, 0.12f, 0.14f, shade(0x7A5A3A, 0.9f), 0);
  b.ball({w / 2, 0.05f, h - 0.06f}, 0.18f, 0.12f, 0.14f, shade(0x7A5A3A, 0.96f), 0);
  b.ball({w - 0.2f, 0.05f, h - 0.12f}, 0.18f, 0.12f, 0.14f, shade(0x7A5A3A, 1.02f), 0);
  for (float cx : {0.065f, w - 0.095f})
    for (float cz : {0.065f, h - 0.095f}) box(b, {cx, 0, cz}, {cx + 0.03f, 0.16f, cz + 0.03f}, kWood);
  box(b, {0.08f, 0.13f, 0.075f}, {w - 0.08f, 0.14f, 0.085f}, kCream);
  box(b, {0.075f, 0.13f, 0.08f}, {0.085f, 0.14f, h - 0.08f}, kCream);
  // The shovel is modelled upright about its own foot, then tilted 0.4 rad and moved, so its blade
  // stays half below ground.
  b.push(translate(w - 0.3f, 0, 0.3f) * rotateZ(-0.4f));
  box(b, {-0.012f, 0, -0.012f}, {0.012f, 0.32f, 0.012f}, kWood);
  box(b, {-0.04f, -0.04f, -0.006f}, {0.04f, 0.04f, 0.006f}, kIron);
  b.pop();
}

void buildFoundation(MeshBuilder& b, int wi, int hi) {
  if (!sized("foundation", wi, hi)) return;
  float w = static_cast<float>(wi), h = static_cast<float>(hi);
  box(b, {0.05f, 0, 0.05f}, {w - 0.05f, 0.012f, h - 0.05f}, 0x9C8058);
  box(b, {0.2f, 0, 0.2f}, {w - 0.2f, 0.07f, h - 0.2f}, kStone);
  // Boards 0.03 thick on a pitch of 0.035 leave slits of 0.005; the pile ends at y 0.135.
  for (int k = 0; k < 4; ++k) {
    float y = 0.035f * static_cast<float>(k);
    box(b, {0.1f, y, h - 0.18f}, {0.6f, y + 0.03f, h - 0.06f}, k % 2 ? 0x94653B : 0x8C6038);
  }
  box(b, {w - 0.45f, 0, h - 0.2f}, {w - 0.1f, 0.03f, h - 0.06f}, kWood);
  box(b, {w - 0.42f, 0.03f, h - 0.18f}, {w - 0.13f, 0.13f, h - 0.08f}, kBrick);
}

void buildScaffold(MeshBuilder& b, int wi, int hi) {
  if (!sized("scaffold", wi, hi)) return;
  const uint32_t wood = 0xB08355, planks = 0xC9A06A;
  float w = static_cast<float>(wi), h = static_cast<float>(hi);
  // The shorter side sets the height: 0.8 for 1 × 1, 1.05 for both 2 × 2 and 2 × 3.
  float E = 0.55f + 0.25f * static_cast<float>(std::min(wi, hi));
  // The loops step by index so float sums cannot gain or lose a pole.
  float stepX = (w - 0.24f) / static_cast<float>(std::max(wi, 1));
  if (wi == 1) stepX = w - 0.24f;
  for (int i = 0;; ++i) {
    float x = 0.12f + stepX * static_cast<float>(i);
    // The last pole lands at w - 0.12, 0.02 inside this limit. For w = 2 the poles stand at 0.12,
    // 1 and 1.88.
    if (x > w - 0.1f + 1e-4f) break;
    box(b, {x - 0.02f, 0, 0.08f}, {x + 0.02f, E, 0.12f}, wood);
    box(b, {x - 0.02f, 0, h - 0.12f}, {x + 0.02f, E, h - 0.08f}, wood);
  }
  float stepZ = (h - 0.2f) / static_cast<float>(std::max(hi, 1));
  for (int i = 0;; ++i) {
    float z = 0.1f + stepZ * static_cast<float>(i);
    if (z > h - 0.08f + 1e-4f) break;
    box(b, {0.08f, 0, z - 0.02f}, {0.12f, E, z + 0.02f}, wood);
    box(b, {w - 0.12f, 0, z - 0.02f}, {w - 0.08f, E, z + 0.02f}, wood);
  }
  for (int level = 1;; ++level) {
    float y = 0.35f * static_cast<float>(level);
    if (y >= E - 1e-4f) break;  // exact ties (0.35 × 3 against 1.05) stay out, as in exact arithmetic
    box(b, {0.06f, y, h - 0.16f}, {w - 0.06f, y + 0.02f, h - 0.04f}, planks);
    box(b, {0.06f, y, 0.04f}, {w - 0.06f, y + 0.02f, 0.16f}, planks);
    box(b, {w - 0.16f, y, 0.06f}, {w - 0.04f, y + 0.02f, h - 0.06f}, planks);
  }
  box(b, {0.308f, 0, h - 0.04f}, {0.332f, E - 0.1f, h - 0.02f}, wood);
  box(b, {0.428f, 0, h - 0.04f}, {0.452f, E - 0.1f, h - 0.02f}, wood);
  // Rungs stop below the stiles' top at E - 0.1. With E = 0.8 the seventh, at 0.62, is the last,
  // as 0.71 is past 0.7.
  for (int r = 0;; ++r) {
    float m = 0.08f + 0.09f * static_cast<float>(r);
    if (m >= E - 0.1f - 1e-4f) break;
    box(b, {0.32f, m, h - 0.04f}, {0.44f, m + 0.012f, h - 0.02f}, wood);
  }
  box(b, {w - 0.3f, E, h - 0.12f}, {w - 0.26f, E + 0.04f, h + 0.2f}, wood);
  box(b, {w - 0.285f, 0.25f, h + 0.18f}, {w - 0.275f, E, h + 0.19f}, kRope);
  b.cylinder(w - 0.28f, h + 0.185f, 0.15f, 0.25f, 0.05f, 8, kIron, true);
}

}  // namespace render
