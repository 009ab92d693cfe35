/*
 * Keeps the link between villagers and workplaces in step from both ends: a building's worker
 * field holds a villager id, the villager's work field holds the building id, and 0 means free on
 * either side. The queries list vacancies, prices and candidates without changing the game. Among
 * the commands, takeOffer leads to hire or train, and hire trains first when the job differs and
 * then calls assign. A training pays, frees the old workplace, changes the job and then fills
 * vacancies across the whole island, so it can move other idle villagers too.
 */
#include "core/economy/hiring.h"

#include <algorithm>

#include "core/economy/economy.h"
#include "core/island/queries.h"
#include "core/work/gatherjobs.h"
#include "core/model/calendar.h"

namespace core {

namespace {


// A job the player can train for or be offered: a catalogue row other than
// "no job" and the harbour master, who only the harbour appoints.
bool trainable(Job job) { return job != Job::none && job != Job::harbor && core::job(job) != nullptr; }

// A kind without a catalogue row counts as Job::none, which the callers treat as "not a
// workplace".
Job jobOfKind(Kind kind) {
  const KindDef* row = core::kind(kind);
  return row ? row->job : Job::none;
}

// A job without a row costs 0, so train checks trainable before it asks for the price.
int trainCost(Job job) {
  const JobDef* row = core::job(job);
  return row ? row->trainCost : 0;
}

// Clears both ends of the link. The villager's side is reset even when his id leads to no
// building.
void releaseWorkplace(Game& game, Villager& villager) {
  if (Building* workplace = game.building(villager.work)) workplace->worker = 0;
  villager.work = 0;
}

// After a retraining every empty workplace, finished or not, takes the first
// idle adult of its job, so the newly trained villager starts right away.
void fillVacancies(Game& game) {
  // List order decides on both sides: the first building meets the first matching villager, and
  // levels are not compared.
  for (Building& building : game.buildings) {
    const Job job = jobOfKind(building.kind);
    if (job == Job::none || job == Job::harbor || building.worker != 0) continue;
    for (Villager& villager : game.villagers) {
      if (villager.job != job || villager.work != 0 || isChild(villager)) continue;
      // Writing work at once also keeps him from being picked again for the next empty building.
      building.worker = villager.id;
      villager.work = building.id;
      break;
    }
  }
}

bool listed(const std::vector<JobOffer>& offers, Job job) {
  for (const JobOffer& offer : offers)
    if (offer.job == job) return true;
  return false;
}

}  // namespace

// ---- Queries ----

bool autoJob(Job job) {
  return job == Job::farmer || job == Job::hunter || job == Job::feller || job == Job::quarrier ||
         job == Job::forager;
}

// Lower rank wins, then higher level; on a full tie the villager earlier in the list stays. A
// level-2 villager of the wanted job therefore beats a level-9 one without a trade.
int hireCandidate(const Game& game, int buildingId) {
  const Building* building = game.building(buildingId);
  if (building == nullptr) return 0;
  const Job wanted = jobOfKind(building->kind);
  if (wanted == Job::none) return 0;
  const Villager* best = nullptr;
  int bestRank = 0;
  for (const Villager& villager : game.villagers) {
    if (isChild(villager) || villager.work != 0) continue;
    // Farmers come last: taking one away leaves the fields untended.
    int rank = 2;
    // Tested before the farmer case, so a farmer ranks 0 rather than 3 when the building wants a
    // farmer.
    if (villager.job == wanted) rank = 0;
    else if (villager.job == Job::none) rank = 1;
    else if (villager.job == Job::farmer) rank = 3;
    // The null test must come first: bestRank starts at 0, which no rank could beat.
    if (best == nullptr || rank < bestRank || (rank == bestRank && villager.level > best->level)) {
      best = &villager;
      bestRank = rank;
    }
  }
  return best ? best->id : 0;
}

int jobHolders(const Game& game, Job job) {
  int holders = 0;
  for (const Villager& villager : game.villagers)
    if (!isChild(villager) && villager.job == job) ++holders;
  return holders;
}

bool vacantWorkplace(const Building& building) {
  return trainable(jobOfKind(building.kind)) && building.worker == 0 && building.buildEnd <= 0;
}

int freeWorkplaces(const Game& game, Job job) {
  int places = 0;
  // The whole && expression is added as 0 or 1.
  for (const Building& building : game.buildings) places += vacantWorkplace(building) && jobOfKind(building.kind) == job;
  return places;
}

std::vector<JobOffer> jobOffers(const Game& game, int villagerId, int maxCount, bool full) {
  std::vector<JobOffer> offers;
  jobOffers(game, villagerId, maxCount, full, &offers);
  return offers;
}

// Builds the list in order of importance: real vacancies, outdoor jobs, then the closed entries.
// Each job keeps its first entry only, and the cut at the end drops the least important ones.
void jobOffers(const Game& game, int villagerId, int maxCount, bool full, std::vector<JobOffer>* list) {
  std::vector<JobOffer>& offers = *list;
  // Cleared before the early return, so an unknown villager or a child leaves an empty list and
  // not the previous one.
  offers.clear();
  const Villager* villager = game.villager(villagerId);
  if (villager == nullptr || isChild(*villager)) return;
  const Job own = villager->job;

  for (const Building& building : game.buildings) {
    const Job job = jobOfKind(building.kind);
    if (!vacantWorkplace(building) || listed(offers, job)) continue;
    // His own job can appear here, free of charge, when a building for it is vacant; the two later
    // passes skip it.
    offers.push_back({job, building.id, job == own ? 0 : trainCost(job), 1});
  }

  const bool hasField = game.count(Kind::field) > 0;
  for (Job job : {Job::farmer, Job::feller, Job::quarrier, Job::forager, Job::hunter}) {
    if (job == own || listed(offers, job)) continue;
    if (job == Job::farmer && !hasField) continue;
    offers.push_back({job, 0, trainCost(job), 1});
  }

  if (full) {
    // Walks the enum by number, so a job numbered above Job::forager would not be listed.
    for (int value = 1; value <= static_cast<int>(Job::forager); ++value) {
      const Job job = static_cast<Job>(value);
      if (job == own || listed(offers, job)) continue;
      offers.push_back({job, 0, trainCost(job), 0});
    }
  }

  // A negative maxCount becomes 0 first; cast directly, -1 would turn into a huge limit.
  const size_t limit = static_cast<size_t>(std::max(maxCount, 0));
  if (offers.size() > limit) offers.resize(limit);
}

// 0 stands for an unknown id as well as for his own job, so it does not promise that hire will
// succeed.
int hireCost(const Game& game, int villagerId, int buildingId) {
  const Villager* villager = game.villager(villagerId);
  const Building* building = game.building(buildingId);
  if (villager == nullptr || building == nullptr) return 0;
  const Job job = jobOfKind(building->kind);
  return job != villager->job ? trainCost(job) : 0;
}

// ---- Commands ----

Result setAutoWork(Game& game, int villagerId, bool on, double now) {
  if (!validTime(now)) return Result::invalid;

  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || isChild(*villager)) return Result::invalid;
  villager->autoWork = on ? 1 : 0;
  // A villager without a running job has nothing to stop; that refusal is no failure here.
  if (!on) stopGather(game, villagerId, now);
  return Result::ok;
}

// Never changes a job: a building of another trade is refused, which is why hire trains first.
Result assign(Game& game, int villagerId, int buildingId) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || isChild(*villager)) return Result::invalid;
  if (buildingId == 0) {
    releaseWorkplace(game, *villager);
    return Result::ok;
  }
  Building* building = game.building(buildingId);
  if (building == nullptr) return Result::invalid;
  const Job job = jobOfKind(building->kind);
  if (job == Job::none || job != villager->job) return Result::invalid;

  // Whoever held the place becomes idle. The test skips this when the villager already works here.
  if (building->worker != villagerId)
    if (Villager* previous = game.villager(building->worker)) previous->work = 0;
  // The old place is emptied before the new link is written. When both are the same building, the
  // reverse order would erase the worker just set. Moving villager 7 from building 3 to 5 clears
  // 3, then links 5 and 7.
  if (Building* old = game.building(villager->work)) old->worker = 0;
  building->worker = villagerId;
  villager->work = buildingId;
  return Result::ok;
}

// Uses only the offer's building and job. The price is worked out again by train, so an offer
// listed earlier does not fix the cost.
Result takeOffer(Game& game, int villagerId, const JobOffer& offer) {
  if (offer.building != 0) return hire(game, offer.building, villagerId);
  return train(game, villagerId, offer.job);
}

Result hire(Game& game, int buildingId, int villagerId) {
  const Villager* villager = game.villager(villagerId);
  if (villager == nullptr) return Result::invalid;
  const Building* building = game.building(buildingId);
  if (building == nullptr || isChild(*villager)) return Result::invalid;
  const Job job = jobOfKind(building->kind);
  if (!trainable(job)) return Result::invalid;
  if (job != villager->job) {
    const Result trained = train(game, villagerId, job);
    if (trained != Result::ok) return trained;
  }
  // Training may already have placed him in another vacancy, or someone else in this one; assign
  // undoes either and gives him the chosen building.
  return assign(game, villagerId, buildingId);
}

Result train(Game& game, int villagerId, Job job) {
  Villager* villager = game.villager(villagerId);
  if (villager == nullptr || isChild(*villager) || !trainable(job) || job == villager->job)
    return Result::invalid;
  const int cost = trainCost(job);
  // Checked before anything changes, so a refusal leaves coins, job and workplace as they were.
  if (game.coins < cost) return Result::no_coins;

  const int paid = addCoins(game, -static_cast<int64_t>(cost));
  ecoBook(game, EcoCat::Villagers, paid, game.lastTick);
  // Must come before fillVacancies, which passes over villagers who have work. It also opens the
  // old place to another idle adult of the old trade.
  releaseWorkplace(game, *villager);
  // Read before the job is overwritten, because it decides whether the levels restart.
  const Job previous = villager->job;
  villager->job = job;
  villager->autoWork = 1;
  for (Gather& running : game.gathers)
    if (running.villagerId == villagerId) running.stopping = 1;
  // Someone who had no trade starts his first one with what he has learnt.
  // The skill points came with the old levels and go with them: a level-1
  // villager has none to spend, and the save reader takes back any above that.
  if (previous != Job::none) {
    villager->level = 1;
    villager->xp = 0;
    villager->skills = {};
  }
  fillVacancies(game);
  return Result::ok;
}

}  // namespace core
