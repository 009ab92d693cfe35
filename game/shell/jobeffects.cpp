// What the frame makes of the island's running work: the hunters' shots,
// chips and dust at every work hit and at the end of a step, the goods
// floating up over the store door on delivery, and the camera following a
// villager. The game only keeps times; these turn them into particles and
// sounds exactly once each, through the per-job memory of the App.
#include <cmath>
#include <string>

#include "core/island/queries.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Sound effect numbers of the work.
constexpr int kSfxDeliver = 6, kSfxChop = 9, kSfxPick = 10, kSfxShot = 11, kSfxFell = 12, kSfxCrumble = 13,
              kSfxHuntShot = 15;

int groupOf(core::NatureKind kind) {
  const core::GatherDef* def = core::gatherDef(kind);
  return def ? def->group : 2;
}

}  // namespace

void App::followStep(double dt) {
  if (!followVillager) return;
  if (appTime >= followUntil) {
    followVillager = 0;
    scene.focusedVillager = 0;
    return;
  }
  const core::Game& g = store::game();
  if (const core::Villager* v = g.villager(followVillager)) {
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    if (render::Scene::villagerPose(g, *v, now(), float(appTime), &x, &z, &facing, &walking)) {
      followX = x;
      followZ = z;
      followSeen = true;
    }
  }
  if (!followSeen) return;
  const float k = float(1 - std::exp(-5 * dt));
  camera.tx += (followX - camera.tx) * k;
  camera.tz += (followZ - camera.tz) * k;
  camera.clamp();
}

int huntShotsBetween(const core::Game& game, double after, double upTo) {
  int shots = 0;
  for (const core::Gather& job : game.gathers) {
    if (!job.hunt || job.phase != core::GatherPhase::Working) continue;
    for (int i = 0; i < job.hits; ++i) {
      const double shot = job.workStart + i * job.hitSeconds;
      shots += shot > after && shot <= upTo;
    }
  }
  return shots;
}

void App::huntShots(double t) {
  // After a pause of more than a second the shots missed stay unheard.
  if (screen == kGame && lastShotCheck > 0 && lastShotCheck > t - 1)
    for (int n = huntShotsBetween(store::game(), lastShotCheck, t); n > 0; --n) sound::play(kSfxHuntShot, 1.0f);
  lastShotCheck = t;
}

void App::workEffects(double t) {
  core::Game& g = store::game();
  for (const core::Gather& job : g.gathers) {
    auto [entry, made] = jobEffects.try_emplace(job.villagerId);
    JobEffects& seen = entry->second;
    if (made) {
      // A job already running when it is first seen (a loaded game) shows
      // only what happens from now on, not its past hits and deliveries.
      seen.startSeen = job.workStart;
      seen.hitsShown = job.hitsDone(t);
      seen.finishShown = job.workEnd > 0 && t >= job.workEnd + 0.05;
      seen.deliveriesShown = job.trips;
    }
    if (seen.startSeen != job.workStart) {
      seen.startSeen = job.workStart;
      seen.hitsShown = 0;
      seen.finishShown = false;
    }
    const std::uint32_t id = std::uint32_t(job.villagerId);
    const int group = groupOf(job.natureKind);
    const bool farm = job.fieldId != 0;
    const float targetX = float(job.targetX) + 0.5f, targetZ = float(job.targetZ) + 0.5f;

    if (job.phase == core::GatherPhase::Working) {
      const int hits = job.hitsDone(t);
      if (hits > seen.hitsShown) {
        seen.hitsShown = hits;
        if (job.hunt) {
          scene.particles.burst(render::Burst::dust, {job.lookX, 0.25f, job.lookZ}, std::uint32_t(hits) + 31 * id);
          sound::play(kSfxShot);
          continue;
        }
        const std::uint32_t seed = 31 * std::uint32_t(hits) + std::uint32_t(std::int64_t(t)) + 977 * id;
        if (farm) {
          const core::CropDef* crop = core::cropFor(job.crop);
          const bool orchard = crop && crop->tree;
          scene.particles.burst(orchard ? render::Burst::plantBits : render::Burst::straw,
                                {job.lookX, 0.15f, job.lookZ}, seed);
        } else {
          const render::Burst kind = group == 0   ? render::Burst::woodChips
                                     : group == 1 ? render::Burst::stoneChips
                                                  : render::Burst::plantBits;
          scene.particles.burst(kind, {targetX, 0.45f, targetZ}, seed);
        }
        sound::play(group == 0 ? kSfxChop : group == 1 ? kSfxPick : kSfxShot);
      }
    }

    if (!seen.finishShown && job.workEnd > 0 && t >= job.workEnd + 0.05) {
      seen.finishShown = true;
      if (job.hunt) {
        scene.particles.burst(render::Burst::dust, {job.lookX, 0.25f, job.lookZ}, id);
        sound::play(kSfxCrumble);
        continue;
      }
      if (!farm && group != 2) scene.particles.burst(render::Burst::dust, {targetX, 0, targetZ}, id);
      if (group == 0) sound::play(kSfxFell);
      if (group == 1) sound::play(kSfxCrumble);
    }

    if (job.trips > seen.deliveriesShown) {
      seen.deliveriesShown = job.trips;
      float doorX = 0, doorZ = 0;
      if (core::storeDoor(g, &doorX, &doorZ))
        floatAt(doorX, doorZ - 0.6f, "+" + std::to_string(job.lastTrip), itemCell(int(job.carryItem)), 0xFFFFFF);
      sound::play(kSfxDeliver);
      saveSoon = true;
      checkLevelUp();
    }
  }
}

}  // namespace game
