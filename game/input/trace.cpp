// The "trace: " lines a run with ZTOSTREL_TRACE writes so that a test driving
// the real program with real pointer and key events can find what to click:
// the placing ghost with its cell, rotation and where it shows on screen
// (written whenever any of it changes), the screen shown (splash, title or
// game) when it changes, the hit areas of the last frame with
// the labels of the text buttons (whenever they change), and twice a second
// where the villagers out in the world stand on screen; on every screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/island/queries.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

void App::traceInput() {
  static const bool on = std::getenv("ZTOSTREL_TRACE") != nullptr;
  if (!on) return;
  if (screen != tracedScreen) {
    tracedScreen = screen;
    logline("INFO", screen == kSplash ? "trace: screen splash" : screen == kTitle ? "trace: screen title" : "trace: screen game");
  }
  const core::Game& g = store::game();
  std::string line = "trace: ghost none";
  if (placing) {
    int w = 1, d = 1;
    if (!launchVessel) core::footprint(ghost.kind, ghost.rotation, &w, &d);
    float sx = -1, sy = -1;
    camera.worldToScreen({float(ghost.x) + 0.5f * float(w), 0, float(ghost.z) + 0.5f * float(d)}, &sx, &sy);
    char text[160];
    std::snprintf(text, sizeof text, "trace: ghost %s at %d,%d rot %d size %dx%d allowed %d pinned %d screen %d,%d",
                  std::string(core::kindKey(ghost.kind)).c_str(), ghost.x, ghost.z, ghost.rotation, w, d,
                  int(ghost.placeable), int(ghostPinned), int(std::lround(sx)), int(std::lround(sy)));
    line = text;
  }
  if (line != tracedGhost) {
    tracedGhost = line;
    logline("INFO", line);
  }
  std::string areas = "trace: hits";
  for (const Hit& hit : lastHits) {
    char text[96];
    std::snprintf(text, sizeof text, " %d,%d,%d,%d", int(hit.x), int(hit.y), int(hit.w), int(hit.h));
    areas += text;
    std::string_view label = tapLabel(hit);
    if (label.empty() && hit.nameSize > 0)
      label = std::string_view(lastButtonTaps.labels).substr(hit.nameAt, hit.nameSize);
    if (!label.empty()) areas += ":\"" + std::string(label) + "\"";
  }
  if (areas != tracedHits) {
    tracedHits = areas;
    logline("INFO", areas);
  }
  // Real seconds, not App time: a slow frame still reports twice a second.
  if (lastFrameBegan < nextVillagerTrace) return;
  nextVillagerTrace = lastFrameBegan + 0.5;
  std::string people = "trace: villagers";
  const double t = now();
  for (const core::Villager& v : g.villagers) {
    float x = 0, z = 0, facing = 0, sx = 0, sy = 0;
    bool walking = false;
    if (!render::Scene::villagerPose(g, v, t, float(appTime), &x, &z, &facing, &walking)) continue;
    if (!camera.worldToScreen({x, 0.22f, z}, &sx, &sy)) continue;
    if (sx < 0 || sy < 0 || sx >= float(screenW) || sy >= float(screenH)) continue;
    people += " " + std::to_string(v.id) + (walking ? ":walking:" : ":still:") + std::to_string(int(sx)) + "," +
              std::to_string(int(sy));
  }
  logline("INFO", people);
}

}  // namespace game
