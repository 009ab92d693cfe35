// The tick is an orchestration: it computes the elapsed time, then calls every
// step of the simulation in a fixed order. The order is part of the game's
// rules: the steps draw from the one random generator, so the same state
// ticked with the same times must run them in the same order to give the
// same island.
#include "core/work/tick.h"

#include "core/model/calendar.h"
#include "core/trade/contracts.h"
#include "core/economy/economy.h"
#include "core/trade/festival.h"
#include "core/trade/firms.h"
#include "core/life/health.h"
#include "core/work/idlework.h"
#include "core/economy/market.h"
#include "core/nature/nature.h"
#include "core/life/needs.h"
#include "core/work/phases.h"
#include "core/sea/sea.h"
#include "core/trade/supply.h"
#include "core/life/timers.h"
#include "core/trade/trader.h"
#include "core/nature/wild.h"
#include "core/life/wishes.h"
#include "core/building/workshop.h"

namespace core {

namespace {

inline constexpr int kShipLevel = 3;  // the supply ship calls from this player level on

}  // namespace

std::string vname(const Game& game, int villagerId) {
  for (const Villager& villager : game.villagers)
    if (villager.id == villagerId) return villager.name;
  return "?";
}

double advanceClock(Game& game, double now) {
  const double last = game.lastTick;
  double dt = 0;
  if (last > 0) {
    const double gap = now - last;
    dt = gap < 0 ? 0 : (gap > kMaxTickDt ? kMaxTickDt : gap);
    // A fire's burning time must not count the time the game was closed:
    // shift by the whole gap, not the clamped dt.
    if (gap > kPauseSeconds)
      for (Building& building : game.buildings)
        if (building.fireStart > 0) building.fireStart += gap;
  }
  game.lastTick = now;
  return dt;
}

void tick(Game& game, double now) {
  // A clock gone wrong (NaN, infinite, thousands of years off) moves nothing:
  // every time stored from it would be one the book, the seasons or the save
  // cannot handle.
  if (!validTime(now)) return;
  const double dt = advanceClock(game, now);

  // The book looks first, so that what the previous tick's work changed is
  // booked in the hour of this tick, before anything here moves coins.
  ecoTick(game, now);
  tickMarket(game, now);
  tickContracts(game, now);
  tickFirms(game, now);

  tickNeeds(game, now, dt);
  tickHealth(game, now, dt);

  // Auto mode fills the queues that the production step below looks at.
  tickAutoMode(game, now);
  seasonNotice(game, now);
  storageFullNotice(game);

  tickSea(game, now);
  tickWishes(game, now);
  tickFest(game, now);
  tickTrader(game, now);
  restockShop(game, now);

  // A building finished now is staffed before production and idle work look for workers.
  finishConstruction(game, now);
  finishProduction(game, now);
  fieldWeather(game, now);

  spawnNature(game, now);
  spawnWild(game, now);
  spawnDrifts(game, now);
  resetDailyTasks(game, now);
  tickGull(game, now);
  refillGoals(game);

  // Nobody is sent out at night; jobs already under way still run below.
  if (!sleepTime(game, now)) sendIdleWorkers(game, now);
  wolvesHunt(game, now);
  carryFinishedGoods(game, now);
  // Jobs started above may already walk their first leg; those home by now go.
  stepGathers(game, now);
  removeArrivedGathers(game, now);

  tickNewcomers(game, now);
  refillOrders(game, now);
  if (game.level >= kShipLevel) tickShip(game, now);

  game.savedAt = now;
}

}  // namespace core
