// What a tap on the 3D island means. Targets are tried in a fixed order and
// the first one hit wins: the placing ghost, boats, villagers, the parcel
// gull, drift crates, wild animals, then orders for the selected villager and
// finally the building, nature object or land zone under the tap. Each target
// is projected to the screen and hit within a radius that grows with the UI.
//   Hit tests      projected points, nearest within a radius
//   clickWorld     the target order
//   selectHint     what a villager does, one line
//   focusVillager  the camera to a villager
#include <cmath>
#include <cstdlib>
#include <string>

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

}  // namespace

// ---- worldPick ---------------------------------------------------------------

std::uint64_t App::worldPick(float sx, float sy) const {
  float gx = 0, gz = 0;
  if (!camera.screenToGround(sx, sy, &gx, &gz)) return 0;
  const int tx = int(std::floor(gx)), tz = int(std::floor(gz));
  const core::Building* under = store::game().buildingAt(tx, tz);
  return entryKey({1, placing, tx, tz, under ? under->id : 0});
}

// ---- clickWorld --------------------------------------------------------------

void App::clickWorld(float sx, float sy) {
  core::Game& g = store::game();
  const double t = now();
  float gx = 0, gz = 0;
  if (!camera.screenToGround(sx, sy, &gx, &gz)) return;
  const int tx = int(std::floor(gx)), tz = int(std::floor(gz));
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
      return;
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
    return;
  }

  const float s = uiScale;
  // 2. Boats of the last frame.
  {
    Nearest near{sx, sy, 34 * s, 0, -1, camera};
    for (size_t i = 0; i < scene.vesselSpots.size(); ++i)
      near.consider(int(i), {scene.vesselSpots[i].x, 0.1f, scene.vesselSpots[i].z});
    if (near.index >= 0) {
      const int id = scene.vesselSpots[size_t(near.index)].id;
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
      return;
    }
  }

  // 3. Villagers out in the world.
  {
    Nearest near{sx, sy, 26 * s, 0, -1, camera};
    for (size_t i = 0; i < g.villagers.size(); ++i) {
      float x = 0, z = 0, facing = 0;
      bool walking = false;
      if (render::Scene::villagerPose(g, g.villagers[i], t, float(appTime), &x, &z, &facing, &walking))
        near.consider(int(i), {x, 0.22f, z});
    }
    if (near.index >= 0) {
      const core::Villager& v = g.villagers[size_t(near.index)];
      if (v.id == selectedVillager) {
        selectedVillager = scene.selectedVillager = 0;
        return;
      }
      selectedVillager = scene.selectedVillager = v.id;
      toast(v.name + ": " + selectHint(v), false);
      return;
    }
  }

  // 4. Nature: the building on the tile wins unless a villager is sent.
  int natureHit = -1;
  {
    Nearest near{sx, sy, 40 * 9 / std::max(camera.zoom, 3.0f) * s, 0, -1, camera};
    for (size_t i = 0; i < g.nature.size(); ++i) {
      const core::Nature& n = g.nature[i];
      const float cx = float(n.x) + 0.5f, cz = float(n.y) + 0.5f;
      near.consider(int(i), {cx, 0.05f, cz});
      near.consider(int(i), {cx, tallTree(n.kind) ? 0.45f : 0.12f, cz});
    }
    natureHit = near.index;
    if (natureHit >= 0 && insideGrid(tx, tz) && under && !selectedVillager) natureHit = -1;
    if (natureHit >= 0 && tracing())
      logline("INFO", "trace: nature hit " + std::to_string(g.nature[size_t(natureHit)].x) + "," +
                          std::to_string(g.nature[size_t(natureHit)].y));
  }
  const int natureX = natureHit >= 0 ? g.nature[size_t(natureHit)].x : 0;
  const int natureZ = natureHit >= 0 ? g.nature[size_t(natureHit)].y : 0;

  // 5. The parcel gull.
  if (core::gullFlying(g, t)) {
    float x = 0, z = 0;
    core::gullPos(g, t, &x, &z);
    Nearest near{sx, sy, 46 * s, 0, -1, camera};
    near.consider(0, {x, 2.2f, z});
    if (near.index == 0) {
      core::Reward reward;
      if (core::claimGull(g, t, &reward) != core::Result::ok) return;
      sound::play(sound::Sfx::Confirm, 1.0f);
      floatAt(x, z, "+" + rewardText(reward), floatCell(reward), kRewardColour);
      keyToast("gull.got", false);
      afterAction();
      return;
    }
  }

  // 6. Drift crates: the first in the list within reach, not the nearest.
  for (const core::Game::Drift& crate : g.drifts) {
    float px = 0, py = 0;
    if (!camera.worldToScreen({float(crate.x) + 0.5f, 0.12f, float(crate.y) + 0.5f}, &px, &py)) continue;
    if (std::hypot(px - sx, py - sy) > 28 * s) continue;
    const float cx = float(crate.x) + 0.5f, cz = float(crate.y) + 0.5f;
    core::Reward reward;
    core::Result r = core::claimDrift(g, crate.id, &reward);
    if (r != core::Result::ok) {
      result(r, true);
      return;
    }
    sound::play(sound::Sfx::Confirm, 1.0f);
    floatAt(cx, cz, "+" + rewardText(reward), floatCell(reward), kRewardColour);
    keyToast("drift.got", false);
    afterAction();
    return;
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
  {
    Nearest near{sx, sy, 30 * s, 0, -1, camera};
    for (size_t i = 0; i < g.wilds.size(); ++i) {
      float x = 0, z = 0;
      core::wildPos(g, g.wilds[i], t, &x, &z, nullptr, nullptr);
      near.consider(int(i), {x, 0.25f, z});
    }
    if (near.index >= 0) {
      const core::Wild& animal = g.wilds[size_t(near.index)];
      const std::string name = i18n::tr(("wild." + std::string(core::wildDef(animal.kind).key)).c_str());
      if (chosen) {
        core::Result r = core::startHunt(g, selectedVillager, animal.id, t, from);
        result(r, true);
        if (r == core::Result::ok) sent("hunt.started");
      } else {
        toast(i18n::fmt("hunt.tip", {name}), false);
      }
      return;
    }
  }

  // 8. Orders for the selected villager.
  if (chosen) {
    const core::Building* field = insideGrid(tx, tz) ? under : nullptr;
    if (field && (field->kind == core::Kind::field || field->kind == core::Kind::orchard)) {
      core::Result r = core::startFarm(g, selectedVillager, field->id, t, from);
      result(r, true);
      if (r == core::Result::ok) sent("farm.started");
      return;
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
        return;
      }
      result(r, true);
      if (r == core::Result::ok) sent(nullptr);
      return;
    }
    selectedVillager = scene.selectedVillager = 0;
  }

  // 9. The building, nature object or zone under the tap.
  if (!insideGrid(tx, tz)) return;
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
          return;
        }
        sound::play(sound::Sfx::Pop, 1.0f);
        floatAt(fx, fz, "+" + std::to_string(n), cell, kYieldColour);
        afterAction();
      } else {
        openPanel(3);
      }
      return;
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
        return;
      }
      sound::play(sound::Sfx::Collect, 1.0f);
      floatAt(fx, fz, "+" + std::to_string(count), cell, kYieldColour);
      afterAction();
      return;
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
    return;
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
    return;
  }
  const bool water = g.ground[size_t(cellZ * core::kGridSize + cellX)] == std::uint8_t(core::Ground::Water);
  if (open || water)
    selectedBuilding = 0;
  else
    zonePanel();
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
