// Fire and the fire service.
//
//   Queries   fireChance, fireStage, fireWeight, prices
//   Road      fireRoadPath: breadth-first over paved ground between two rings
//   Commands  buyFireGuard, repairBuilding
//   Step      tickFire: roll, burning buildings, restored routes, outcomes

#include "core/life/fire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/economy/economy.h"
#include "core/economy/villagers.h"
#include "core/island/queries.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/model/calendar.h"

namespace core {

namespace {

// Also the limit for a late roll: a roll overdue by more than this is dropped in rollFire, not
// made up.
constexpr double kRollPeriod = 300;
constexpr double kSprinklerSeconds = 27;
constexpr double kBurnDownSeconds = 90;
constexpr double kDepartDelay = 3;
constexpr double kTilesPerSecond = 3;
constexpr double kFightSeconds = 24;
// Indexed by the protection level a house has now, so entry 0 is the price base of level 1.
constexpr int kGuardBase[3] = {150, 600, 2000};
constexpr int kGuardWeight[4] = {20, 6, 2, 1};

bool burning(const Building& building) { return building.fireStart > 0; }

// "k:<kind>" 0x1F "@x,z" of the footprint centre: the argument of every fire notice.
std::string fireArgs(const Building& building) {
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  // Dividing by 2.0f keeps half tiles: a 3 x 2 footprint at (4, 6) has its centre at (5.5, 7).
  return joinArgs({kindField(building.kind),
                   eventPos(building.x + width / 2.0f, building.y + depth / 2.0f)});
}

void fireNews(Game& game, const Building& building, const char* key) {
  pushNews(game, Game::News{key, fireArgs(building)});
}

// Ends a fire that nobody put out. Below protection level 3 the house becomes a ruin (damage 3);
// at level 3 it keeps damage 1, or its earlier damage if that was worse. Clearing fireStart is
// what stops the fire, since burning() reads nothing else.
void burnDown(Game& game, Building& building) {
  building.fireStart = 0;
  if (building.fireGuard < 3) {
    building.damage = 3;
    fireNews(game, building, "fire.ruin");
  } else {
    building.damage = std::max(building.damage, 1);
    fireNews(game, building, "fire.sprinkler");
  }
}

// A run stays listed until backAt, so a station also counts as out on the way home, when the run's
// target is already 0.
bool isRunStation(const Game& game, int stationId) {
  for (const Game::FireRun& run : game.fireRuns)
    if (run.station == stationId) return true;
  return false;
}

// A station that can send its engine: finished, its firefighter there and well.
bool stationPresent(const Game& game, const Building& station) {
  if (station.kind != Kind::firestation || !finished(station)) return false;
  const Villager* worker = game.villager(station.worker);
  return worker && worker->sickUntil <= 0;
}

// Cells of the rectangle around the footprint, corners included, that lie on the grid.
template <typename Visit>
void forRing(const Building& building, Visit visit) {
  // A 2 x 2 building at (5, 5) visits x and y from 4 to 7 without its own four cells: 12 cells,
  // fewer at the edge of the grid.
  int width = 0, depth = 0;
  footprint(building.kind, building.rot, &width, &depth);
  for (int y = building.y - 1; y <= building.y + depth; ++y)
    for (int x = building.x - 1; x <= building.x + width; ++x) {
      if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize) continue;
      const bool inside = x >= building.x && x < building.x + width && y >= building.y &&
                          y < building.y + depth;
      if (!inside) visit(x, y);
    }
}

// The range test relies on the order of Ground: whatever value stands between Path and Tarmac
// counts as road.
bool paved(const Game& game, int cell) {
  const uint8_t ground = game.ground[cell];
  return ground >= static_cast<uint8_t>(Ground::Path) && ground <= static_cast<uint8_t>(Ground::Tarmac);
}

// Starts every fire that the roll lets start (at most one: none while any burns).
void rollFire(Game& game, double now) {
  // An unset roll, or one missed by more than a period, is only rescheduled, so a long gap starts
  // no fire. With fireNext 1000, a call at 1300 still rolls, while one at 1301 moves the roll to
  // 1601.
  if (game.fireNext <= 0 || now - game.fireNext > kRollPeriod) {
    game.fireNext = now + kRollPeriod;
    return;
  }
  if (now < game.fireNext) return;
  game.fireNext = now + kRollPeriod;
  for (const Building& building : game.buildings)
    if (burning(building)) return;
  if (game.level < 5) return;
  // The values 0 to 7 pass, so 8 rolls in 100 go on to the houses.
  if (rnd(game) % 100 > 7) return;
  std::vector<int> candidates;
  uint64_t weights = 0;
  for (int i = 0; i < static_cast<int>(game.buildings.size()); ++i) {
    const Building& building = game.buildings[i];
    if (!isHouse(building.kind) || !finished(building) || burning(building) || building.damage != 0) continue;
    candidates.push_back(i);
    weights += static_cast<uint64_t>(fireWeight(building));
  }
  if (candidates.empty()) return;
  // Protection lowers the chance of a fire on the whole island, not just the share of one house.
  // 20 per candidate is the weight with no protection at all, where this test lets each roll
  // through. Two houses at levels 0 and 2 weigh 20 + 2 = 22 of 40, so 55 percent go on. Each
  // candidate weighs at least 1, so the modulo below never divides by zero.
  if (rnd(game) % (20 * static_cast<uint64_t>(candidates.size())) >= weights) return;
  int64_t pick = static_cast<int64_t>(rnd(game) % weights);
  int chosen = candidates.back();
  // Walks the weights until the pick is used up. With weights 20 and 2, picks 0 to 19 take the
  // first house and 20 to 21 the second.
  for (int index : candidates) {
    pick -= fireWeight(game.buildings[index]);
    if (pick < 0) {
      chosen = index;
      break;
    }
  }
  Building& house = game.buildings[chosen];
  house.fireStart = now;
  fireNews(game, house, "fire.start");
}

// Sends the nearest free engine to the burning building at `index`, or raises
// the missing-road notice; burns it down when it burned 90 s without a run.
void handleBurning(Game& game, int index, double now) {
  Building& building = game.buildings[index];
  const double started = building.fireStart;
  // Comes before the run check, so the sprinkler acts even with an engine on its way. That run
  // then finds no fire and settles without an outcome.
  if (building.fireGuard >= 3 && now - started >= kSprinklerSeconds) {
    burnDown(game, building);
    return;
  }
  // A house with a run skips everything below, the 90 s limit included: an engine sent at second
  // 80 still gets to fight, and settleRuns decides the result.
  if (fireRunFor(game, building.id)) return;

  bool present = false;
  int winner = -1;
  std::vector<RoutePt> best;
  for (int i = 0; i < static_cast<int>(game.buildings.size()); ++i) {
    const Building& station = game.buildings[i];
    if (!stationPresent(game, station)) continue;
    present = true;
    if (isRunStation(game, station.id)) continue;
    std::vector<RoutePt> route;
    if (!fireRoadPath(game, station, building, &route)) continue;
    // The strict comparison leaves a tie with the station that comes first in the list.
    if (winner < 0 || route.back().t < best.back().t) {
      winner = i;
      best = std::move(route);
    }
  }

  if (winner >= 0) {
    const Building& station = game.buildings[winner];
    Game::FireRun run;
    run.departAt = std::max(now, started) + kDepartDelay;
    // Has to be read before best is moved into the run. For a route of 12 tiles travel is 12 / 3 +
    // 1 = 5 s, so the engine leaves at now + 3, arrives at + 8, ends the fight at + 32 and is back
    // at + 37.
    const double travel = best.back().t / kTilesPerSecond + 1;
    run.arriveAt = run.departAt + travel;
    run.fightEnd = run.arriveAt + kFightSeconds;
    run.backAt = run.fightEnd + travel;
    // The outcome is drawn at dispatch and stored, so a later change of the firefighter or the
    // station no longer affects it.
    run.success = rnd(game) % 100 < static_cast<uint64_t>(fireChance(game, station)) ? 1 : 0;
    int width = 0, depth = 0;
    footprint(building.kind, building.rot, &width, &depth);
    run.x = building.x + width / 2.0f;
    run.z = building.y + depth / 2.0f;
    run.route = std::move(best);
    run.target = building.id;
    run.station = station.id;
    game.fireRuns.push_back(std::move(run));
    fireNews(game, building, "fire.dispatch");
    return;
  }

  // A burning house comes through here on every tick, so fireAlerted holds the notice to one per
  // fire. tickFire drops the id once the fire is out, and a later fire can raise it again.
  if (present &&
      std::find(game.fireAlerted.begin(), game.fireAlerted.end(), building.id) == game.fireAlerted.end()) {
    bool idleStation = false;
    for (const Building& station : game.buildings)
      if (station.kind == Kind::firestation && finished(station) && station.worker != 0 &&
          !isRunStation(game, station.id))
        idleStation = true;
    if (idleStation) {
      game.fireAlerted.push_back(building.id);
      fireNews(game, building, "fire.no_road");
    }
  }
  if (now - started >= kBurnDownSeconds) burnDown(game, building);
}

// Decides each run once its fight is over, then keeps it until the engine is home. Target 0 marks
// a decided run: it is skipped here and no longer found by fireRunFor, but it still keeps its
// station busy. If the building is gone or no longer burns, the run is settled without effect.
void settleRuns(Game& game, double now) {
  for (Game::FireRun& run : game.fireRuns) {
    if (now < run.fightEnd || run.target == 0) continue;
    Building* building = game.building(run.target);
    if (building && burning(*building)) {
      if (run.success) {
        // Measured at the end of the fight, not at now, so a late tick does not worsen the damage.
        // A fight that ends 32 s after the start gives 32 / 90 = 0.36, stage 2 and damage 2.
        const int stage = fireStage(*building, run.fightEnd);
        building->damage = std::max(building->damage, std::max(stage, 1));
        building->fireStart = 0;
        fireNews(game, *building, "fire.damaged");
        const Building* station = game.building(run.station);
        if (station && station->worker != 0) villagerGainXpPublic(game, station->worker, 3);
      } else {
        burnDown(game, *building);
      }
    }
    run.target = 0;
  }
  std::erase_if(game.fireRuns,
                [now](const Game::FireRun& run) { return run.target == 0 && now >= run.backAt; });
}

}  // namespace

// ---- Queries ----

int fireChance(const Game& game, const Building& station) {
  int chance = 45;
  if (!game.villagers.empty()) {
    const Villager* worker = game.villager(station.worker);
    const int64_t level = worker ? worker->level : 1;
    chance = static_cast<int>(std::clamp<int64_t>(42 + 3 * level, -1000, 1000));
  }
  chance += 10 * std::clamp(std::max(station.level, 1), 1, 1000);
  return std::clamp(chance, 5, 95);
}

// With 90 s to burn down, stage 1 lasts until about 30.6 s and stage 2 until about 60.3 s. A time
// before the start counts as not burning.
int fireStage(const Building& building, double now) {
  if (building.fireStart <= 0 || now < building.fireStart) return 0;
  const double share = (now - building.fireStart) / kBurnDownSeconds;
  if (share < 0.34) return 1;
  if (share < 0.67) return 2;
  return 3;
}

int fireWeight(const Building& building) {
  // The clamp keeps a protection level outside 0 to 3 from reading past the table.
  return kGuardWeight[std::clamp(building.fireGuard, 0, 3)];
}

int fireGuardCost(const Building& building) {
  if (building.fireGuard > 2) return 0;
  const int64_t level = std::max(building.level, 1);
  // Each building level adds a fifth of the base. A level 6 house going from protection 1 to 2
  // pays 600 x 10 / 5 = 1200. Multiplying first keeps the fraction, and 64 bits hold the product.
  const int64_t cost = kGuardBase[std::max(building.fireGuard, 0)] * (level + 4) / 5;
  return static_cast<int>(std::min<int64_t>(cost, INT32_MAX));
}

// Damage 1 and 2 cost that many thirds of the building price, and a ruin costs double the full
// price. At price 300 and level 1 that is 100, 200 and 600. Each level above the first adds 15.
// Prices below 40 count as 40, and the result is never under 20.
int repairCost(const Building& building) {
  const KindDef* def = kind(building.kind);
  const int64_t price = std::max(def ? def->cost.coins : 0, 40);
  int64_t cost = price * std::clamp(building.damage, 0, 3);
  if (building.damage == 3) cost *= 2;
  cost = cost / 3 + 15 * static_cast<int64_t>(std::max(building.level, 1)) - 15;
  return static_cast<int>(std::clamp<int64_t>(cost, 20, INT32_MAX));
}

// The search starts from all paved cells around the station at once, so the first cell it takes
// out of the queue that touches the target is the fewest steps away. Rings include corners, so a
// road that meets a building only diagonally counts as connected.
bool fireRoadPath(const Game& game, const Building& station, const Building& target,
                  std::vector<RoutePt>* route) {
  std::array<uint8_t, kTileCount> targetRing{};
  forRing(target, [&](int x, int y) { targetRing[y * kGridSize + x] = 1; });

  // Predecessor of every visited cell; a start cell is its own.
  std::array<int16_t, kTileCount> from;
  // -1 means not visited. Cell numbers are stored in 16 bits, so the grid must stay within 32767
  // cells.
  from.fill(-1);
  std::array<int16_t, kTileCount> queue;
  int head = 0, tail = 0;
  forRing(station, [&](int x, int y) {
    const int cell = y * kGridSize + x;
    if (!paved(game, cell) || from[cell] >= 0) return;
    from[cell] = static_cast<int16_t>(cell);
    queue[tail++] = static_cast<int16_t>(cell);
  });

  int found = -1;
  while (head < tail) {
    const int cell = queue[head++];
    if (targetRing[cell]) {
      found = cell;
      break;
    }
    const int x = cell % kGridSize, y = cell / kGridSize;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      const int nx = x + step[0], ny = y + step[1];
      if (nx < 0 || ny < 0 || nx >= kGridSize || ny >= kGridSize) continue;
      const int next = ny * kGridSize + nx;
      if (from[next] >= 0 || !paved(game, next)) continue;
      from[next] = static_cast<int16_t>(cell);
      // A cell is marked in from as it is queued and so enters only once, which is why a queue of
      // kTileCount entries is enough.
      queue[tail++] = static_cast<int16_t>(next);
    }
  }
  if (found < 0) return false;

  std::vector<int> cells;
  // Follows the predecessors back from the target; the start cell, being its own, ends the walk.
  for (int cell = found;; cell = from[cell]) {
    cells.push_back(cell);
    if (from[cell] == cell) break;
  }
  std::reverse(cells.begin(), cells.end());
  // The caller's route is first touched here, after success is certain, which keeps the promise
  // that a failed search leaves it unchanged.
  route->clear();
  RoutePt door;
  doorSpot(station, 0.38f, 0.45f, &door.x, &door.z);
  door.t = 0;
  route->push_back(door);
  for (int cell : cells) {
    RoutePt point;
    point.x = cell % kGridSize + 0.5f;
    point.z = cell / kGridSize + 0.5f;
    const RoutePt& last = route->back();
    // t is a running total that includes the leg from the door to the first cell; after that,
    // neighbouring cells are 1 tile apart.
    point.t = last.t + std::hypot(static_cast<double>(point.x - last.x), static_cast<double>(point.z - last.z));
    route->push_back(point);
  }
  return true;
}

const Game::FireRun* fireRunFor(const Game& game, int buildingId) {
  // Settled runs carry target 0, so a search for id 0 would otherwise return one of them.
  if (buildingId == 0) return nullptr;
  for (const Game::FireRun& run : game.fireRuns)
    if (run.target == buildingId) return &run;
  return nullptr;
}

// ---- Commands ----

Result buyFireGuard(Game& game, int buildingId, double now) {
  if (!validTime(now)) return Result::invalid;

  Building* building = game.building(buildingId);
  if (!building || !isHouse(building->kind) || building->fireGuard >= 3) return Result::invalid;
  if (burning(*building) || !finished(*building) || building->damage > 0) return Result::blocked;
  // Priced before fireGuard goes up, because the cost depends on the present level. All checks
  // come before the first change, so a refused purchase leaves the game as it was.
  const int price = fireGuardCost(*building);
  if (game.coins < price) return Result::no_coins;
  game.coins -= price;
  ecoBook(game, EcoCat::Upgrades, -price, now);
  building->fireGuard += 1;
  logEvent(game, "ev.fireguard",
           kindField(building->kind) + "|t:fireguard." + std::to_string(building->fireGuard) + "|" +
               std::to_string(price));
  return Result::ok;
}

Result repairBuilding(Game& game, int buildingId, double now) {
  if (!validTime(now)) return Result::invalid;

  Building* building = game.building(buildingId);
  if (!building || building->damage <= 0) return Result::invalid;
  if (burning(*building) || !finished(*building)) return Result::blocked;
  const int cost = repairCost(*building);
  if (game.coins < cost) return Result::no_coins;
  game.coins -= cost;
  ecoBook(game, EcoCat::Upgrades, -cost, now);
  // Kept because the repair time depends on it: damage 1 takes 20 s and damage 2 takes 40 s. A
  // ruin goes through the build times instead and is rebuilt in 60 s.
  const int oldDamage = building->damage;
  building->damage = 0;
  if (oldDamage < 3) {
    building->repairEnd = now + 20.0 * oldDamage;
  } else {
    building->buildStart = now;
    building->buildEnd = now + 60;
  }
  logEvent(game, "ev.repaired", kindField(building->kind) + "|" + std::to_string(cost));
  return Result::ok;
}

// ---- Step ----

void tickFire(Game& game, double now) {
  // Rolling first lets a new fire get its engine in the same call.
  rollFire(game, now);

  // By index: burning down and dispatching add news and runs, never buildings.
  for (int i = 0; i < static_cast<int>(game.buildings.size()); ++i)
    if (burning(game.buildings[i])) handleBurning(game, i, now);

  for (Game::FireRun& run : game.fireRuns) {
    // Fills in the route of a run that has none while its target is still open. The run's times
    // stay as they were, and a failed search is tried again on the next call.
    if (!run.route.empty() || run.target == 0) continue;
    const Building* station = game.building(run.station);
    const Building* target = game.building(run.target);
    if (station && target) fireRoadPath(game, *station, *target, &run.route);
  }

  std::erase_if(game.fireAlerted, [&game](int id) {
    const Building* building = game.building(id);
    return !building || !burning(*building);
  });

  settleRuns(game, now);
}

}  // namespace core
