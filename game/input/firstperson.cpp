// Seeing the island through one villager's eyes: entering (not at night),
// leaving with the ordinary camera back, stepping to the next or previous
// villager, the two test entry points and the eye glyph of the buttons that
// start it. The frame places the eye at the villager's pose every frame.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/building/production.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/hud/hud.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

void App::enterFirstPerson(int villagerId) {
  const core::Game& g = store::game();
  if (!g.villager(villagerId)) return;
  if (core::sleepTime(g, now())) {
    keyToast("fp.night", false);
    leaveFirstPerson();
    return;
  }
  fpLostSince = -1;
  // Switching from one villager to another keeps the camera of the start.
  if (fpVillager == 0 && !camera.fp) savedCamera = camera;
  camera.fp = false;  // the frame sets it again once it has the pose
  fpVillager = villagerId;
  fpYaw = 0;
  fpYawSet = false;
  closePanel();
  scene.firstPersonVillager = villagerId;
  logline("INFO", "action: first person view of villager " + std::to_string(villagerId));
}

void App::leaveFirstPerson() {
  if (!fpVillager) return;
  const int w = camera.w, h = camera.h;
  camera = savedCamera;
  camera.w = w;
  camera.h = h;
  camera.fp = false;
  fpVillager = 0;
  fpYawSet = false;
  scene.firstPersonVillager = 0;
}

// The keys and the bar's arrows both step here. First person stays on while
// entering the next villager, so a step at night leaves it as Escape does:
// the ordinary camera back and the villager drawn again.
void App::stepFirstPerson(int step) {
  const int next = firstPersonNeighbour(store::game(), fpVillager, step);
  if (next == 0) return;
  enterFirstPerson(next);
  if (faceCloseUp) scene.firstPersonVillager = 0;
}

void App::testFirstPerson(int index) {
  core::Game& g = store::game();
  if (index >= 0 && index < int(g.villagers.size())) enterFirstPerson(g.villagers[size_t(index)].id);
  if (const char* face = std::getenv("ZTOSTREL_FACE"); face && face[0] == '1') {
    faceCloseUp = true;
    scene.firstPersonVillager = 0;
  }
  if (!std::getenv("ZTOSTREL_BENCH") || !fpVillager) return;
  const core::Villager* v = g.villager(fpVillager);
  core::Building* work = v ? g.building(v->work) : nullptr;
  if (!work) return;
  // The worker stays at the bench with an order running.
  for (int& stock : g.inventory) stock = std::max(stock, 40);
  g.level = std::max(g.level, 20);
  work->queue.clear();
  const int workId = work->id;
  const core::Kind kind = work->kind;
  const double t = now();
  const auto& recipes = core::allRecipes();
  for (size_t i = 0; i < recipes.size(); ++i)
    if (recipes[i].kind == kind && core::enqueue(g, workId, int(i), t - 120) == core::Result::ok) break;
}

void App::testSelect(int index) {
  const core::Game& g = store::game();
  if (index < 0 || index >= int(g.villagers.size())) return;
  closePanel();
  selectedVillager = scene.selectedVillager = g.villagers[size_t(index)].id;
}

void App::eyeIcon(float cx, float cy, float r) {
  ui.rect(cx - r, cy - 0.58f * r, 2 * r, 1.16f * r, render::rgba(0xFFFFFF), 0.58f * r);
  ui.ring(cx - r, cy - 0.58f * r, 2 * r, 1.16f * r, render::rgba(0x3E2E22), 0.58f * r, std::max(0.12f * r, 1.5f));
  auto disc = [&](float x, float y, float radius, std::uint32_t colour) {
    ui.rect(x - radius, y - radius, 2 * radius, 2 * radius, render::rgba(colour), radius);
  };
  disc(cx, cy, 0.46f * r, 0x3F7FBF);                        // iris
  disc(cx, cy, 0.22f * r, 0x14202A);                        // pupil
  disc(cx - 0.14f * r, cy - 0.14f * r, 0.08f * r, 0xFFFFFF);  // highlight
}

}  // namespace game
