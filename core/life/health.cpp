/*
 * Advances the health of the island by one step: fires, sickness rolls, healing and admission,
 * then the pause of work. A villager's sickUntil holds the end of the illness, and hospital holds
 * the id of the building caring for them, or 0. Bed use is not stored but counted from these ids,
 * so an admission or a recovery changes the free beds at once.
 */
#include "core/life/health.h"

#include <algorithm>

#include "core/life/fire.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/island/queries.h"
#include "core/work/gatherjobs.h"

namespace core {

namespace {

constexpr double kRollPeriod = 240;
constexpr double kSickSeconds = 480;
constexpr int kMaxRolls = 4;


// 150 s at level 1 and 20 s less per level, down to 60 s from level 6 on.
double longestStay(const Building& hospital) {
  const int level = std::clamp(hospital.level, 1, 1000);
  return std::max(150.0 - 20.0 * (level - 1), 60.0);
}

// One sickness roll dated `rollTime`: each healthy adult in list order may fall
// ill until a fifth of the adults (at least one) is sick.
void rollSickness(Game& game, double rollTime) {
  int adults = 0, sick = 0;
  for (const Villager& villager : game.villagers) {
    if (!isChild(villager)) ++adults;
    if (isSick(villager)) ++sick;
  }
  // Twelve adults allow two sick at a time, and fewer than ten allow one.
  const int limit = std::max(adults / 5, 1);
  if (sick >= limit) return;
  const uint32_t chance = (game.mealShare < 0.5f || game.strike != 0) ? 4 : 2;
  for (size_t i = 0; i < game.villagers.size() && sick < limit; ++i) {
    Villager& villager = game.villagers[i];
    if (isChild(villager) || isSick(villager)) continue;
    if (rnd(game) % 100 >= chance) continue;
    villager.sickUntil = rollTime + kSickSeconds;
    villager.hospital = 0;
    // Copied so that the call and the notice below do not depend on the villager reference staying
    // valid through stopGather.
    const int id = villager.id;
    const std::string name = villager.name;
    stopGather(game, id, rollTime);
    pushNews(game, Game::News{"sick.start", name});
    ++sick;
  }
}

// The first finished, staffed hospital with a free bed, or nullptr.
const Building* freeHospital(const Game& game) {
  for (const Building& building : game.buildings) {
    if (building.kind != Kind::hospital || building.buildEnd > 0 || building.worker == 0) continue;
    if (hospitalPatients(game, building.id) < hospitalBeds(building)) return &building;
  }
  return nullptr;
}

void careForSick(Game& game, double now) {
  for (Villager& villager : game.villagers) {
    if (!isSick(villager)) continue;
    if (now >= villager.sickUntil) {
      villager.sickUntil = 0;
      villager.hospital = 0;
      pushNews(game, Game::News{"sick.healed", villager.name});
      continue;
    }
    if (villager.hospital != 0) {
      // A patient whose hospital no longer exists loses the place and looks for another in the
      // same pass.
      if (game.building(villager.hospital)) continue;
      villager.hospital = 0;
    }
    const Building* hospital = freeHospital(game);
    if (!hospital) continue;
    villager.hospital = hospital->id;
    // Admission can only shorten an illness: with 300 s left a level 1 hospital cuts it to 150 s,
    // while 40 s left stay 40 s.
    villager.sickUntil = std::min(villager.sickUntil, now + longestStay(*hospital));
    pushNews(game, Game::News{"sick.hospital", villager.name});
  }
}

}  // namespace

int hospitalBeds(const Building& building) {
  if (building.kind != Kind::hospital) return 0;
  return 2 * std::clamp(building.level, 1, 1000000) + 2;
}

int hospitalPatients(const Game& game, int hospitalId) {
  // Sick villagers without a bed carry hospital 0 and would be counted as patients of id 0.
  if (hospitalId == 0) return 0;
  int patients = 0;
  for (const Villager& villager : game.villagers)
    if (isSick(villager) && villager.hospital == hospitalId) ++patients;
  return patients;
}

void tickHealth(Game& game, double now, double dt) {
  tickFire(game, now);

  if (game.sickNext <= 0) game.sickNext = now + kRollPeriod;
  if (now >= game.sickNext) {
    if (game.level < 6) {
      // Below level 6 due rolls are used up without effect, so they do not pile up for the day the
      // level is reached.
      for (int step = 0; step < kMaxRolls && game.sickNext <= now; ++step) game.sickNext += kRollPeriod;
    } else {
      for (int roll = 0; roll < kMaxRolls && game.sickNext <= now; ++roll) {
        // Each roll is dated to when it was due. 700 s late means three rolls, and an illness that
        // has already run out by now is healed by careForSick in this same call.
        const double rollTime = game.sickNext;
        game.sickNext = rollTime + kRollPeriod;
        rollSickness(game, rollTime);
      }
    }
  }

  careForSick(game, now);

  if (dt > 0) {
    for (Building& building : game.buildings) {
      if (building.queue.empty() || building.worker == 0) continue;
      const Villager* worker = game.villager(building.worker);
      if (!worker || !isSick(*worker)) continue;
      for (Task& task : building.queue) {
        // Moving both ends by dt keeps the length of the task and its remaining time.
        task.start += dt;
        task.end += dt;
      }
    }
  }
}

}  // namespace core
