// The tick's own clocked steps, in the order the tick runs them:
//   season notice, storage-full notice, clothes shop, weather on fields,
//   drift crates, daily tasks, gull, goal slots, newcomers, order slots.
// Each keeps an absolute wall time in the game and bounds its catch-up, so a
// call after a long absence returns quickly and later ticks finish the rest.
#include "core/life/timers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/economy/clothes.h"
#include "core/island/builders.h"
#include "core/island/orders.h"
#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/rewards/goals.h"
#include "core/rewards/tasks.h"
#include "core/work/farmphases.h"

namespace core {

namespace {

constexpr double kFieldWeatherPeriod = 120;
constexpr int kFieldWeatherCatchUp = 6;
constexpr int kDroughtPerMille = 10;  // an unwatered growing field in summer
constexpr int kFrostPerMille = 30;    // any growing field in winter

constexpr double kDriftFirst = 120;
constexpr double kDriftPeriod = 900;
constexpr int kDriftCatchUp = 8;
constexpr int kDriftMaxOnBeach = 2;  // a third crate is the most the beach holds
constexpr int kDriftAttempts = 200;

constexpr double kGullFirst = 240;
constexpr double kGullFlight = 22;
constexpr double kGullGap = 480;
constexpr uint32_t kGullGapSpread = 420;

constexpr double kShopRestock = 14400;  // on the four-hour marks of the wall clock
constexpr double kFullVillageWait = 30;

bool isWater(const Game& game, int x, int y) {
  return game.ground[y * kGridSize + x] == static_cast<uint8_t>(Ground::Water);
}

// A tile a drift crate may wash onto. The cheap tests on the ground come first
// and the list scans last; the tests have no side effects, so their order does
// not change the outcome, only what an attempt on open water costs.
bool driftSpot(const Game& game, int x, int y) {
  if (game.ground[y * kGridSize + x] != static_cast<uint8_t>(Ground::Sand)) return false;
  bool coast = false;
  for (int dy = -1; dy <= 1 && !coast; ++dy)
    for (int dx = -1; dx <= 1 && !coast; ++dx)
      if ((dx != 0 || dy != 0) && isWater(game, x + dx, y + dy)) coast = true;
  if (!coast || !game.zoneOpenAt(x, y)) return false;
  for (const Game::Drift& crate : game.drifts)
    if (crate.x == x && crate.y == y) return false;
  return game.natureAt(x, y) == nullptr && game.buildingAt(x, y) == nullptr;
}

}  // namespace

// ==== Season notice ====

void seasonNotice(Game& game, double now) {
  if (!g_seasonEffects) return;
  const int season = seasonAt(now);
  if (game.lastSeason >= 0 && season != game.lastSeason)
    pushNews(game, {"season." + std::to_string(season), ""});
  game.lastSeason = season;
}

// ==== Storage-full notice ====

void storageFullNotice(Game& game) {
  bool waiting = false;
  for (const Gather& job : game.gathers)
    if (job.waitReason == static_cast<uint8_t>(Result::storage_full)) waiting = true;
  const int capacity = game.storageCap();
  const int64_t cap = std::max(1, capacity);
  const int64_t used = game.storageUsed();
  const bool full = waiting || used * 100 >= cap * 97;
  const bool clear = !waiting && used * 100 < cap * 90;
  if (full && game.storageFullLatch == 0) {
    pushNews(game, {"ev.storage_full", std::to_string(capacity)});
    game.storageFullLatch = 1;
  } else if (clear) {
    game.storageFullLatch = 0;
  } else if (game.storageFullLatch < 0) {
    game.storageFullLatch = 1;
  }
}

// ==== Clothes shop ====

void restockShop(Game& game, double now) {
  if (game.count(Kind::outfitter) == 0 || now < game.shopNext) return;
  for (Gear& offer : game.shopOffers) offer = rollGear(game, Rarity::Good, Rarity::Epic, -1, -1);
  game.shopNext = (std::floor(now / kShopRestock) + 1) * kShopRestock;
}

// ==== Weather on fields ====

void fieldWeather(Game& game, double now) {
  if (!g_seasonEffects) return;
  double period = game.fieldWeatherNext;
  if (period <= 0) {
    period = now + kFieldWeatherPeriod;
    game.fieldWeatherNext = period;
  }
  for (int step = 0; step < kFieldWeatherCatchUp && now >= period; ++step) {
    game.fieldWeatherNext = period + kFieldWeatherPeriod;
    const int season = static_cast<int>(yearPhase(period));
    if (season % 2 == 1) {
      const bool summer = season == kSummer;
      for (Building& field : game.buildings) {
        if (field.kind != Kind::field || field.planted == 0 || field.ripeAt <= period) continue;
        if (summer && field.wateredAt > 0 && field.wateredAt >= field.plantedAt) continue;
        const uint32_t roll = rnd(game) % 1000;
        if (roll >= static_cast<uint32_t>(summer ? kDroughtPerMille : kFrostPerMille)) continue;
        field.planted = 0;
        pushNews(game, {summer ? "field.dried" : "field.frozen", itemField(field.crop)});
        farmCropLost(game, field.id, period);
      }
    }
    period += kFieldWeatherPeriod;
  }
}

// ==== Drift crates ====

void spawnDrifts(Game& game, double now) {
  double period = game.driftNext;
  if (period <= 0) {
    period = now + kDriftFirst;
    game.driftNext = period;
  }
  for (int step = 0; step < kDriftCatchUp && now >= period; ++step) {
    game.driftNext = period + kDriftPeriod;
    if (static_cast<int>(game.drifts.size()) <= kDriftMaxOnBeach) {
      for (int attempt = 0; attempt < kDriftAttempts; ++attempt) {
        const int x = static_cast<int>(rnd(game) % 46) + 1;
        const int y = static_cast<int>(rnd(game) % 46) + 1;
        if (!driftSpot(game, x, y)) continue;
        Game::Drift crate;
        crate.id = game.nextDriftId++;
        crate.x = x;
        crate.y = y;
        crate.roll = rnd(game);
        game.drifts.push_back(crate);
        break;
      }
    }
    period = game.driftNext;
  }
}

// ==== Daily tasks ====

// The reset itself is the rewards' own rule: a new UTC day empties and redraws
// all five slots, whatever their progress.
void resetDailyTasks(Game& game, double now) { refreshTasks(game, now); }

// ==== Gull ====

void tickGull(Game& game, double now) {
  if (game.gullNext <= 0) game.gullNext = now + kGullFirst;
  if (game.gullAt > 0 && now >= game.gullAt + kGullFlight) game.gullAt = 0;
  if (now >= game.gullNext && game.gullAt == 0 && !sleepTime(game, now)) {
    game.gullSeed = static_cast<int>(rnd(game) % 1000);
    game.gullAt = now;
    game.gullNext = now + kGullGap + static_cast<double>(rnd(game) % kGullGapSpread);
  }
}

// ==== Goal slots ====

void refillGoals(Game& game) {
  for (int slot = 0; slot < kGoalSlots; ++slot)
    if (game.goals[slot].type < 0) newGoal(game, slot);
}

// ==== Newcomers ====

void tickNewcomers(Game& game, double now) {
  const int beds = game.beds();
  const int people = static_cast<int>(game.villagers.size());
  if (beds > people && now >= game.nextArrival) {
    // The first check of a state only starts the clock.
    if (game.nextArrival > 0) {
      const std::string name = addVillager(game, Job::none)->name;
      logEvent(game, "ev.arrived", name);
      game.news.push_back({"arrived.nojob", name});
    }
    game.nextArrival = now + joyArrivalSeconds(game);
  } else if (beds <= people) {
    game.nextArrival = std::max(game.nextArrival, now + kFullVillageWait);
  }
}

// ==== Order slots ====

void refillOrders(Game& game, double now) {
  for (Order& order : game.orders)
    if (order.lines.empty() && now >= order.time) newOrder(game, order, now);
}

}  // namespace core
