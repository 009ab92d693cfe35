// Placing mode: the ghost of a building kind, a path or a boat that follows
// the pointer, its rotation and check, and the confirmation that calls the
// game's command with its feedback (log line, sound, floating name, dust, a
// save, and for fields, decorations and ways the next piece at once). The
// same mode moves a building and puts a stowed boat back on the water. Paths
// are painted cell by cell while dragging. Also the two-tap sale of a boat.
//   Starting and ending   startPlacing, testPlace, startMoving, startLaunch, cancelPlace
//   The ghost             updateGhost, rotateGhost, ghostResult
//   Confirming            confirmPlace and its three branches
//   Painting ways         paintWay, paintWayAt
//   Boat sale             boatArmed, sellBoat
#include <cmath>
#include <string>

#include "core/building/buildcmds.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "core/sea/harbour.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

bool wayKind(core::Kind kind) {
  return kind == core::Kind::path || kind == core::Kind::road || kind == core::Kind::unpath ||
         kind == core::Kind::tarroad;
}

// Catalogue groups whose kinds are placed one after another.
bool keepPlacingGroup(int group) { return group == 0 || group == 5 || group == 6; }

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

// ---- Starting and ending -----------------------------------------------------

bool App::placingWay() const { return placing && launchVessel == 0 && wayKind(ghost.kind); }

void App::startPlacing(core::Kind kind) {
  panel = 0;
  placing = true;
  ghostPinned = false;
  movingBuilding = false;
  launchVessel = 0;
  ghost.active = 1;
  ghost.kind = kind;
  ghost.movedId = 0;
  ghost.vesselType = -1;
  ghost.rotation = lastRotation;
  updateGhost(float(screenW) / 2, float(screenH) / 2);
}

void App::testPlace(const std::string& key) {
  bool known = false;
  core::Kind kind = core::kindByKey(key, &known);
  if (!known) return;
  startPlacing(kind);
  updateGhost(float(screenW) / 2, float(screenH) / 2);
  updateGhost(float(screenW) / 2, 0.45f * float(screenH));
  if (!wayKind(kind)) ghostPinned = true;
}

void App::startMoving(int buildingId) {
  const core::Building* building = store::game().building(buildingId);
  if (!building) return;
  panel = 0;
  placing = true;
  ghostPinned = true;
  movingBuilding = true;
  launchVessel = 0;
  ghost.active = 1;
  ghost.kind = building->kind;
  ghost.movedId = buildingId;
  ghost.x = building->x;
  ghost.z = building->y;
  ghost.rotation = building->rot & 3;
  ghost.vesselType = -1;
  ghost.placeable = 1;  // it may stay where it stands
}

void App::startLaunch(int vesselId) {
  const core::Game& g = store::game();
  const core::Vessel* boat = nullptr;
  for (const core::Vessel& v : g.vessels)
    if (v.id == vesselId) boat = &v;
  if (!boat || !(boat->stowed & 1)) return;
  panel = 0;
  placing = true;
  ghostPinned = false;
  movingBuilding = false;
  launchVessel = vesselId;
  ghost.active = 1;
  ghost.kind = core::Kind::shipyard;
  ghost.vesselType = int(boat->type);
  ghost.movedId = 0;
  ghost.rotation = 0;
  updateGhost(float(screenW) / 2, float(screenH) / 2);
}

void App::cancelPlace() {
  launchVessel = 0;
  ghost.vesselType = -1;
  placing = ghostPinned = movingBuilding = false;
  ghost.active = 0;
  ghost.movedId = 0;
}

// ---- The ghost ---------------------------------------------------------------

core::Result App::ghostResult() const {
  const core::Game& g = store::game();
  if (launchVessel) return core::canLaunch(g, launchVessel, ghost.x, ghost.z);
  return g.canPlace(ghost.kind, ghost.x, ghost.z, ghost.movedId, ghost.rotation);
}

void App::updateGhost(float x, float y) {
  float gx = 0, gz = 0;
  if (!camera.screenToGround(x, y, &gx, &gz)) return;
  if (launchVessel) {
    ghost.x = int(std::floor(gx));
    ghost.z = int(std::floor(gz));
  } else {
    int w = 1, d = 1;
    core::footprint(ghost.kind, ghost.rotation, &w, &d);
    // The footprint is centred on the ground point.
    ghost.x = int(std::floor(gx - 0.5f * float(w) + 0.5f));
    ghost.z = int(std::floor(gz - 0.5f * float(d) + 0.5f));
  }
  ghost.placeable = ghostResult() == core::Result::ok;
}

void App::rotateGhost() {
  if (launchVessel) {
    ghost.rotation = (ghost.rotation + 1) % 4;
  } else {
    int w0 = 1, d0 = 1, w1 = 1, d1 = 1;
    core::footprint(ghost.kind, ghost.rotation, &w0, &d0);
    ghost.rotation = (ghost.rotation + 1) % 4;
    core::footprint(ghost.kind, ghost.rotation, &w1, &d1);
    // Truncating halves keep an odd difference's centre within half a cell.
    ghost.x += (w0 - w1) / 2;
    ghost.z += (d0 - d1) / 2;
    ghost.placeable = ghostResult() == core::Result::ok;
  }
  sound::play(sound::Sfx::Tap, 1.0f);
}

// ---- Confirming --------------------------------------------------------------

void App::confirmPlace() {
  core::Game& g = store::game();
  const int x = ghost.x, y = ghost.z, rotation = ghost.rotation;

  if (launchVessel) {
    const int id = launchVessel;
    core::Result r = core::launchVessel(g, id, x, y, rotation);
    logline("INFO", "action: launch vessel " + std::to_string(id) + " at " + at(x, y) + " -> " + core::resultKey(r));
    result(r, true);
    if (r != core::Result::ok) return;
    sound::play(sound::Sfx::Splash, 1.0f);
    scene.particles.burst(render::Burst(3), {float(x) + 0.5f, 0.2f, float(y) + 0.5f}, 7);
    cancelPlace();
    afterAction();
    return;
  }

  if (movingBuilding) {
    const int id = ghost.movedId;
    core::Result r = core::moveBuilding(g, id, x, y, rotation);
    logline("INFO", "action: move building " + std::to_string(id) + " to " + at(x, y) + " rot " +
                        std::to_string(rotation) + " -> " + core::resultKey(r));
    result(r, true);
    if (r != core::Result::ok) return;
    sound::play(sound::Sfx::Build, 1.0f);
    cancelPlace();
    afterAction();
    return;
  }

  const core::Kind kind = ghost.kind;
  const int coinsBefore = g.coins;
  int newId = 0;
  core::Result r = core::place(g, kind, x, y, now(), &newId, rotation);
  logline("INFO", "action: build " + std::string(core::kindKey(kind)) + " at " + at(x, y) + " rot " +
                      std::to_string(rotation) + " -> " + core::resultKey(r) + ", id " + std::to_string(newId) +
                      ", coins " + std::to_string(coinsBefore) + " -> " + std::to_string(g.coins) + ", buildings " +
                      std::to_string(g.buildings.size()));
  if (r != core::Result::ok) {
    result(r, true);
    return;
  }
  lastRotation = rotation;
  const bool way = wayKind(kind);
  sound::play(way ? sound::Sfx::Pave : sound::Sfx::Build, 1.0f);
  int w = 1, d = 1;
  core::footprint(kind, rotation, &w, &d);
  if (!way) floatAt(float(x) + 0.5f * float(w), float(y) + 0.5f * float(d), kindName(kind), -1, 0xFFF3C4);
  const float fx = float(x), fy = float(y);
  scene.particles.burst(render::Burst::dust, {fx, 0, fy}, std::uint32_t(x));
  if (!way) {
    // The other three corners of the footprint.
    scene.particles.burst(render::Burst::dust, {fx + float(w), 0, fy}, std::uint32_t(x + 131));
    scene.particles.burst(render::Burst::dust, {fx, 0, fy + float(d)}, std::uint32_t(x + 262));
    scene.particles.burst(render::Burst::dust, {fx + float(w), 0, fy + float(d)}, std::uint32_t(x + 393));
  }
  scene.terrainDirty = true;
  saveSoon = true;
  checkLevelUp();  // still placing: recorded, opened once placing ends

  const core::KindDef* def = core::kind(kind);
  bool more = def && keepPlacingGroup(def->group) && (def->maxCount == 0 || def->maxCount > g.count(kind));
  if (more) {
    // The count already includes the new piece.
    const int price = kind == core::Kind::field ? 5 * g.count(core::Kind::field) + 10 : def->cost.coins;
    more = g.coins >= price;
  }
  if (more) {
    ghost.placeable = g.canPlace(kind, x, y, 0, rotation) == core::Result::ok;
    ghostPinned = false;
  } else {
    cancelPlace();
  }
}

// ---- Painting ways -----------------------------------------------------------

void App::paintWayAt(float x, float y) {
  updateGhost(x, y);
  if (ghost.x == lastPaintCell[0] && ghost.z == lastPaintCell[1]) return;
  lastPaintCell[0] = ghost.x;
  lastPaintCell[1] = ghost.z;
  if (ghost.placeable) confirmPlace();
}

void App::paintWay(float x, float y) {
  if (!placingWay()) return;  // the money ran out and placing ended
  if (lastPaintCell[0] < 0) paintWayAt(pressX, pressY);
  if (!placingWay()) return;
  paintWayAt(x, y);
}

// ---- Boat sale ---------------------------------------------------------------

bool App::boatArmed(int vesselId) const { return confirmArmed("v" + std::to_string(vesselId)); }

void App::sellBoat(int vesselId) {
  if (!confirmTap("v" + std::to_string(vesselId))) return;  // the first tap arms it
  core::Game& g = store::game();
  const int before = g.coins;
  core::Result r = core::sellVessel(g, vesselId);
  result(r, true);
  if (r != core::Result::ok) return;
  sound::play(sound::Sfx::Coins, 1.0f);
  toast("+" + num(std::int64_t(g.coins) - before), false);  // what arrived: a full purse takes only what fits
  sellGridVessel = 0;
  afterAction();
}

}  // namespace game
