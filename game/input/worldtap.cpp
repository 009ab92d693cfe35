// What a tap on the 3D island means. Targets are tried in a fixed order and
// the first one hit wins: the placing ghost, boats, villagers, the parcel
// gull, drift crates, wild animals, then orders for the selected villager and
// finally the building, nature object or land zone under the tap. Each target
// is projected to the screen and hit within a radius that grows with the UI.
// A tap and the number that names what it lands on (worldPick, which tells a
// double click's second click on the same thing from one on its neighbour)
// share the hit tests, so the two never disagree on what lies there.
//   Hit tests      projected points, nearest within a radius
//   worldPick      the thing under a point, whatever is selected
//   clickWorld     the target order; false when the tap changed nothing
//   selectHint     what a villager does, one line
//   focusVillager  the camera to a villager
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/building/fields.h"
#include "core/building/production.h"
#include "core/economy/hiring.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "core/nature/wild.h"
#include "core/nature/wildkinds.h"
#include "core/rewards/drifts.h"
#include "core/work/gatherjobs.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr std::uint32_t kRewardColour = 0xFFE08A, kYieldColour = 0xFFFFFF;

bool tracing() { return std::getenv("ZTOSTREL_TRACE") != nullptr; }

bool insideGrid(int x, int z) { return x >= 0 && z >= 0 && x < core::kGridSize && z < core::kGridSize; }

// Keeps the nearest of the points tried, strictly inside the radius; the
// earlier one stays on a tie.
struct Nearest {
  float sx, sy, radius;
  float best = 0;
  int index = -1;
  const render::Camera& camera;
  void consider(int candidate, render::V3 point) {
    float px = 0, py = 0;
    if (!camera.worldToScreen(point, &px, &py)) return;  // behind the eye
    float d = std::hypot(px - sx, py - sy);
    if (d < radius && (index < 0 || d < best)) {
      best = d;
      index = candidate;
    }
  }
};

bool tallTree(core::NatureKind kind) {
  return kind == core::NatureKind::pine || kind == core::NatureKind::oak || kind == core::NatureKind::birch ||
         kind == core::NatureKind::palm;
}

// What worldPick tells apart, mixed into its number.
enum Pick : std::int64_t { kTile = 1, kBoat, kVillager, kGull, kDrift, kWild, kBuilding, kPlant };

// ---- Hit tests ---------------------------------------------------------------

// The tile under a screen point; false off the ground (the sky).
bool groundTile(const render::Camera& camera, float sx, float sy, int* tx, int* tz) {
  float gx = 0, gz = 0;
  if (!camera.screenToGround(sx, sy, &gx, &gz)) return false;
  *tx = int(std::floor(gx));
  *tz = int(std::floor(gz));
  return true;
}

// A boat of the last frame: its index in the scene's spots, or -1.
int boatUnder(const App& app, float sx, float sy) {
  const std::vector<render::Scene::VesselSpot>& spots = app.scene.vesselSpots;
  Nearest near{sx, sy, 34 * app.uiScale, 0, -1, app.camera};
  for (size_t i = 0; i < spots.size(); ++i) near.consider(int(i), {spots[i].x, 0.1f, spots[i].z});
  return near.index;
}

// A villager out in the world, where it stands at t: its index, or -1.
int villagerUnder(const App& app, const core::Game& g, double t, float sx, float sy) {
  Nearest near{sx, sy, 26 * app.uiScale, 0, -1, app.camera};
  for (size_t i = 0; i < g.villagers.size(); ++i) {
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    if (render::Scene::villagerPose(g, g.villagers[i], t, float(app.appTime), &x, &z, &facing, &walking))
      near.consider(int(i), {x, 0.22f, z});
  }
  return near.index;
}

// A plant by its foot or, for a tall tree, its crown: its index, or -1,
// whatever building stands beside it. The reach grows as the camera closes in.
int natureUnder(const App& app, const core::Game& g, float sx, float sy) {
  Nearest near{sx, sy, 40 * 9 / std::max(app.camera.zoom, 3.0f) * app.uiScale, 0, -1, app.camera};
  for (size_t i = 0; i < g.nature.size(); ++i) {
    const core::Nature& n = g.nature[i];
    const float cx = float(n.x) + 0.5f, cz = float(n.y) + 0.5f;
    near.consider(int(i), {cx, 0.05f, cz});
    near.consider(int(i), {cx, tallTree(n.kind) ? 0.45f : 0.12f, cz});
  }
  return near.index;
}

// The parcel gull while it flies; *x, *z where it is.
bool gullUnder(const App& app, const core::Game& g, double t, float sx, float sy, float* x, float* z) {
  if (!core::gullFlying(g, t)) return false;
  core::gullPos(g, t, x, z);
  Nearest near{sx, sy, 46 * app.uiScale, 0, -1, app.camera};
  near.consider(0, {*x, 2.2f, *z});
  return near.index == 0;
}

// The first drift crate of the list within reach, not the nearest: its index, or -1.
int driftUnder(const App& app, const core::Game& g, float sx, float sy) {
  for (size_t i = 0; i < g.drifts.size(); ++i) {
    float px = 0, py = 0;
    const core::Game::Drift& crate = g.drifts[i];
    if (!app.camera.worldToScreen({float(crate.x) + 0.5f, 0.12f, float(crate.y) + 0.5f}, &px, &py)) continue;
    if (std::hypot(px - sx, py - sy) <= 28 * app.uiScale) return int(i);
  }
  return -1;
}

// A wild animal where it roams at t: its index, or -1.
int wildUnder(const App& app, const core::Game& g, double t, float sx, float sy) {
  Nearest near{sx, sy, 30 * app.uiScale, 0, -1, app.camera};
  for (size_t i = 0; i < g.wilds.size(); ++i) {
    float x = 0, z = 0;
    core::wildPos(g, g.wilds[i], t, &x, &z, nullptr, nullptr);
    near.consider(int(i), {x, 0.25f, z});
  }
  return near.index;
}

}  // namespace

// ---- worldPick ---------------------------------------------------------------

std::uint64_t App::worldPick(float sx, float sy) const {
  const core::Game& g = store::game();
  const double t = now();
  int tx = 0, tz = 0;
  if (!groundTile(camera, sx, sy, &tx, &tz)) return 0;
  // The preview follows the tile until set down and stays there after: the
  // tile is the thing, whether it holds the preview yet or not.
  if (placing) return entryKey({kTile, tx, tz});
  if (const int spot = boatUnder(*this, sx, sy); spot >= 0)
    return entryKey({kBoat, scene.vesselSpots[size_t(spot)].id});
  if (const int index = villagerUnder(*this, g, t, sx, sy); index >= 0)
    return entryKey({kVillager, g.villagers[size_t(index)].id});
  float x = 0, z = 0;
  if (gullUnder(*this, g, t, sx, sy, &x, &z)) return entryKey({kGull});
  if (const int index = driftUnder(*this, g, sx, sy); index >= 0) return entryKey({kDrift, g.drifts[size_t(index)].id});
  if (const int index = wildUnder(*this, g, t, sx, sy); index >= 0) return entryKey({kWild, g.wilds[size_t(index)].id});
  // A building wins over a plant beside it, as it does for a tap with nobody
  // selected; selecting someone must not make it another thing.
  const bool inside = insideGrid(tx, tz);
  if (const core::Building* under = inside ? g.buildingAt(tx, tz) : nullptr) return entryKey({kBuilding, under->id});
  if (const int index = natureUnder(*this, g, sx, sy); index >= 0)
    return entryKey({kPlant, g.nature[size_t(index)].x, g.nature[size_t(index)].y});
  if (!inside || g.ground[size_t(tz * core::kGridSize + tx)] == std::uint8_t(core::Ground::Water)) return 0;
  return entryKey({kTile, tx, tz});
}

// ---- clickWorld --------------------------------------------------------------

bool App::clickWorld(float sx, float sy) {
  core::Game& g = store::game();
  const double t = now();
  int tx = 0, tz = 0;
  if (!groundTile(camera, sx, sy, &tx, &tz)) return false;
  const core::Building* under = g.buildingAt(tx, tz);
  if (tracing())
    logline("INFO", "trace: click " + std::to_string(int(sx)) + "," + std::to_string(int(sy)) + " -> tile " +
                        std::to_string(tx) + "," + std::to_string(tz) +
                        (under ? " " + std::string(core::kindKey(under->kind)) : std::string(" ground")));

  // 1. Placing: the first tap sets the ghost down, a tap on it confirms.
  if (placing) {
    if (placingWay()) {
      updateGhost(sx, sy);
      if (ghost.placeable)
        confirmPlace();
      else
        result(g.canPlace(ghost.kind, ghost.x, ghost.z, 0, ghost.rotation), true);
      return true;
    }
    int w = 1, d = 1;
    if (!launchVessel) core::footprint(ghost.kind, ghost.rotation, &w, &d);
    if (ghostPinned && tx >= ghost.x && tx < ghost.x + w && tz >= ghost.z && tz < ghost.z + d) {
      if (ghost.placeable)
        confirmPlace();
      else
        result(ghostResult(), true);
    } else {
      updateGhost(sx, sy);
      ghostPinned = true;
    }
    return true;
  }

  // 2. Boats of the last frame.
  if (const int spot = boatUnder(*this, sx, sy); spot >= 0) {
    const int id = scene.vesselSpots[size_t(spot)].id;
    if (id == -1) {
      journalline("tap trader ship");
      openPanel(28);
    } else {
      journalline("tap vessel #" + std::to_string(id));
      const core::Vessel* boat = nullptr;
      for (const core::Vessel& v : g.vessels)
        if (v.id == id) boat = &v;
      if (boat && core::vesselDef(boat->type).haulSeconds >= 1 && boat->home == g.isleId) {
        crewVessel = id;
        openPanel(26);
      } else {
        seaTab = 0;
        openPanel(20);
      }
    }
    panelScroll = 0;
    sound::play(sound::Sfx::Tap, 1.0f);
    return true;
  }

  // 3. Villagers out in the world.
  if (const int index = villagerUnder(*this, g, t, sx, sy); index >= 0) {
    const core::Villager& v = g.villagers[size_t(index)];
    if (v.id == selectedVillager) {
      selectedVillager = scene.selectedVillager = 0;
      return true;
    }
    selectedVillager = scene.selectedVillager = v.id;
    toast(v.name + ": " + selectHint(v), false);
    return true;
  }

  // 4. Nature: the building on the tile wins unless a villager is sent.
  int natureHit = natureUnder(*this, g, sx, sy);
  if (natureHit >= 0 && insideGrid(tx, tz) && under && !selectedVillager) natureHit = -1;
  if (natureHit >= 0 && tracing())
    logline("INFO", "trace: nature hit " + std::to_string(g.nature[size_t(natureHit)].x) + "," +
                        std::to_string(g.nature[size_t(natureHit)].y));
  const int natureX = natureHit >= 0 ? g.nature[size_t(natureHit)].x : 0;
  const int natureZ = natureHit >= 0 ? g.nature[size_t(natureHit)].y : 0;

  // 5. The parcel gull.
  if (float x = 0, z = 0; gullUnder(*this, g, t, sx, sy, &x, &z)) {
    core::Reward reward;
    if (core::claimGull(g, t, &reward) != core::Result::ok) return false;
    sound::play(sound::Sfx::Confirm, 1.0f);
    floatAt(x, z, "+" + rewardText(reward), floatCell(reward), kRewardColour);
    keyToast("gull.got", false);
    afterAction();
    return true;
  }

  // 6. Drift crates.
  if (const int index = driftUnder(*this, g, sx, sy); index >= 0) {
    const core::Game::Drift& crate = g.drifts[size_t(index)];
    const float cx = float(crate.x) + 0.5f, cz = float(crate.y) + 0.5f;
    core::Reward reward;
    core::Result r = core::claimDrift(g, crate.id, &reward);
    if (r != core::Result::ok) {
      result(r, true);
      return true;
    }
    sound::play(sound::Sfx::Confirm, 1.0f);
    floatAt(cx, cz, "+" + rewardText(reward), floatCell(reward), kRewardColour);
    keyToast("drift.got", false);
    afterAction();
    return true;
  }

  // The selected villager's position, when it is out in the world.
  float start[2] = {0, 0};
  const float* from = nullptr;
  const core::Villager* chosen = g.villager(selectedVillager);
  if (chosen) {
    float facing = 0;
    bool walking = false;
    if (render::Scene::villagerPose(g, *chosen, t, float(appTime), &start[0], &start[1], &facing, &walking))
      from = start;
  }
  const std::string chosenName = chosen ? chosen->name : std::string();
  auto sent = [&](const char* dayKey) {
    if (core::sleepTime(g, t))
      toast(i18n::fmt("night.later", {chosenName}), false);
    else if (dayKey)
      toast(i18n::fmt(dayKey, {chosenName}), false);
    selectedVillager = scene.selectedVillager = 0;
    saveSoon = true;
  };

  // 7. Wild animals.
  if (const int index = wildUnder(*this, g, t, sx, sy); index >= 0) {
    const core::Wild& animal = g.wilds[size_t(index)];
    const std::string name = i18n::tr(("wild." + std::string(core::wildDef(animal.kind).key)).c_str());
    if (chosen) {
      core::Result r = core::startHunt(g, selectedVillager, animal.id, t, from);
      result(r, true);
      if (r == core::Result::ok) sent("hunt.started");
    } else {
      toast(i18n::fmt("hunt.tip", {name}), false);
    }
    return true;
  }

  // 8. Orders for the selected villager.
  if (chosen) {
    const core::Building* field = insideGrid(tx, tz) ? under : nullptr;
    if (field && (field->kind == core::Kind::field || field->kind == core::Kind::orchard)) {
      core::Result r = core::startFarm(g, selectedVillager, field->id, t, from);
      result(r, true);
      if (r == core::Result::ok) sent("farm.started");
      return true;
    }
    if (natureHit >= 0) {
      const core::Nature natureNow = g.nature[size_t(natureHit)];
      core::Result r = core::startGather(g, selectedVillager, natureX, natureZ, t, from);
      if (tracing()) logline("INFO", std::string("trace: gather ") + core::resultKey(r));
      if (r == core::Result::not_ready) {
        const core::Nature* still = g.natureAt(natureX, natureZ);
        double left = still ? natureNow.bornAt + double(natureNow.growSeconds) - t : 0;
        toast(i18n::fmt("gather.growing", {timeText(left)}), true);
        sound::play(sound::Sfx::Fail, 1.0f);
        return true;
      }
      result(r, true);
      if (r == core::Result::ok) sent(nullptr);
      return true;
    }
    selectedVillager = scene.selectedVillager = 0;
  }
  const bool deselected = chosen != nullptr;

  // 9. The building, nature object or zone under the tap.
  if (!insideGrid(tx, tz)) return deselected;
  if (under) {
    const int id = under->id;
    selectedBuilding = id;
    const core::Kind kind = under->kind;
    if (kind == core::Kind::field || kind == core::Kind::orchard) {
      if (under->planted && t >= under->ripeAt) {
        const core::CropDef* crop = core::cropFor(under->crop);
        const int n = crop ? crop->yield : 1;
        const float fx = float(under->x) + 1, fz = float(under->y) + 1;
        const int cell = itemCell(int(under->crop));
        core::Result r = core::harvest(g, id, t);
        if (r != core::Result::ok) {
          result(r, true);
          return true;
        }
        sound::play(sound::Sfx::Pop, 1.0f);
        floatAt(fx, fz, "+" + std::to_string(n), cell, kYieldColour);
        afterAction();
      } else {
        openPanel(3);
      }
      return true;
    }
    if (!under->ready.empty()) {
      const int cell = itemCell(under->ready.front());
      int w = 1, d = 1;
      core::footprint(kind, under->rot, &w, &d);
      const float fx = float(under->x) + float(w) / 2, fz = float(under->y) + float(d) / 2;
      int count = 0;
      core::Result r = core::collect(g, id, &count);
      if (r != core::Result::ok) {
        result(r, true);
        return true;
      }
      sound::play(sound::Sfx::Collect, 1.0f);
      floatAt(fx, fz, "+" + std::to_string(count), cell, kYieldColour);
      afterAction();
      return true;
    }
    switch (kind) {
      case core::Kind::warehouse:
        openPanel(6);
        panelScroll = 0;
        break;
      case core::Kind::harbor:
        openPanel(5);
        break;
      case core::Kind::townhall:
        openPanel(7);
        panelScroll = 0;
        hireFor = 0;
        break;
      case core::Kind::market:
        openPanel(4);
        break;
      default:
        openPanel(2);
        break;
    }
    return true;
  }
  const int cellX = natureHit >= 0 ? natureX : tx, cellZ = natureHit >= 0 ? natureZ : tz;
  const bool open = g.zoneOpenAt(cellX, cellZ);
  auto zonePanel = [&] {
    tileCell[0] = cellX / core::kZoneSize;
    tileCell[1] = cellZ / core::kZoneSize;
    openPanel(11);
  };
  if (g.natureAt(cellX, cellZ)) {
    if (open) {
      tileCell[0] = cellX;
      tileCell[1] = cellZ;
      openPanel(12);
    } else {
      zonePanel();
    }
    return true;
  }
  const bool water = g.ground[size_t(cellZ * core::kGridSize + cellX)] == std::uint8_t(core::Ground::Water);
  if (!open && !water) {
    zonePanel();
    return true;
  }
  // Open ground only lets go of what was selected, if anything was.
  const bool cleared = selectedBuilding != 0;
  selectedBuilding = 0;
  return deselected || cleared;
}

// ---- selectHint --------------------------------------------------------------

std::string App::selectHint(const core::Villager& v) const {
  const core::Game& g = store::game();
  if (v.child & 1) return i18n::tr("hint.child");
  if (g.strike) return i18n::tr("hint.strike");
  if (core::autoJob(v.job) && !(v.autoWork & 1) && v.work == 0) return i18n::tr("hint.auto_off");
  switch (v.job) {
    case core::Job::farmer: return i18n::tr("hint.farmer");
    case core::Job::fisher: return i18n::tr("hint.fisher");
    case core::Job::hunter:
      if (v.work == 0) return i18n::tr("hint.hunter");
      break;
    case core::Job::feller:
      if (v.work == 0) return i18n::tr("hint.feller");
      break;
    case core::Job::quarrier: return i18n::tr("hint.quarrier");
    case core::Job::forager: return i18n::tr("hint.forager");
    default: break;
  }
  if (const core::Building* work = g.building(v.work)) return i18n::fmt("hint.work", {kindName(work->kind)});
  return i18n::tr(v.job != core::Job::none ? "gather.hint" : "hint.nojob");
}

// ---- focusVillager -----------------------------------------------------------

void App::focusVillager(int villagerId) {
  const core::Game& g = store::game();
  const core::Villager* v = g.villager(villagerId);
  if (!v) return;
  closePanel();
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  if (!render::Scene::villagerPose(g, *v, now(), float(appTime), &x, &z, &facing, &walking)) {
    const core::Building* home = g.building(v->home);
    if (!home) return;
    toast(i18n::fmt("people.sleeping", {v->name}), false);
    int w = 1, d = 1;
    core::footprint(home->kind, home->rot, &w, &d);
    x = float(home->x) + float(w) / 2;
    z = float(home->y) + float(d) / 2;
  }
  followX = x;
  followZ = z;
  followSeen = true;
  camera.zoomGoal = std::min(camera.zoomGoal, 6.0f);
  followVillager = villagerId;
  followUntil = appTime + 4;
  scene.focusedVillager = villagerId;
}

}  // namespace game
