// Jobs, hiring and training: putting villagers to work in buildings,
// retraining them for coins, the auto-work switch, the job list the villager
// panel shows and the choice of a villager for a vacant building. Job none
// and the harbour master are never offered, trained or hired for here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/content.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace core {

// ---- Types ----

// One entry of a villager's job list.
struct JobOffer {
  Job job = Job::none;
  int building = 0;  // vacant building offered; 0 for a job without one
  int cost = 0;      // training cost, 0 for the villager's own job
  uint8_t open = 0;  // 1: can start now; 0: an entry of the full list only
};

// ---- Queries ----

// Farmer, hunter, feller, quarrier and forager find work by themselves.
bool autoJob(Job job);
// The idle adult best suited for the building: same job, then no job, then
// another job, farmers last; higher level first. 0 when nobody qualifies.
int hireCandidate(const Game& game, int buildingId);
int jobHolders(const Game& game, Job job);  // adults with that job
// A finished building without a worker, of a job that can be trained for: the
// places the job offers list and the job picker counts; a site is no place yet.
bool vacantWorkplace(const Building& building);
int freeWorkplaces(const Game& game, Job job);
// The first vacant finished building of each job, the outdoor jobs, and with
// `full` every other job as a closed entry; at most maxCount entries.
std::vector<JobOffer> jobOffers(const Game& game, int villagerId, int maxCount, bool full);
void jobOffers(const Game& game, int villagerId, int maxCount, bool full, std::vector<JobOffer>* offers);  // refilled
// Coins the building panel's hire costs: the training when the job differs.
int hireCost(const Game& game, int villagerId, int buildingId);

// ---- Commands ----

// Switching off also stops the villager's running job at `now`.
Result setAutoWork(Game& game, int villagerId, bool on, double now);
// Makes him the building's worker (building 0: releases his workplace).
Result assign(Game& game, int villagerId, int buildingId);
Result takeOffer(Game& game, int villagerId, const JobOffer& offer);
// Trains him for the building's job when it differs, then assigns him.
Result hire(Game& game, int buildingId, int villagerId);
// Pays the training, changes the job, restarts levels, fills vacancies.
Result train(Game& game, int villagerId, Job job);

}  // namespace core
