// Boats at sea.
//
//   Voyages   sail, chart cells of islands
//   Commands  startFishing, recallVessel, sendExpedition, setCrew
//   Step      storm warning and loss, hauls, working hours, arrivals, unloading

#include "core/sea/sea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/economy/clothes.h"
#include "core/economy/economy.h"
#include "core/economy/hiring.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/rewards/album.h"
#include "core/sea/isles.h"
#include "core/work/gatherjobs.h"

namespace core {

namespace {

// Storms are decided per period of 360 seconds, by the weather at the moment the period begins;
// weather later in the period does not count.
constexpr double kStormPeriod = 360;
constexpr int kStormLevel = 3;

// Rounds down, so period 2 runs from 720 up to 1080 and t = 725 belongs to it.
int64_t periodOf(double t) { return static_cast<int64_t>(std::floor(t / kStormPeriod)); }
bool stormPeriod(int64_t k) { return weatherAt(static_cast<double>(k) * kStormPeriod) == kStormLevel; }

// The types that fish with a crew; startFishing and setCrew refuse the others.
bool fishingType(VesselType type) { return type == VesselType::Rowboat || type == VesselType::Cutter; }

// A crew that can fish: an adult fisher without a workplace.
bool validCrew(const Villager* crew) {
  // Null gives false, so the result of a villager lookup can be passed straight in. The lowest bit
  // of `child` marks a child.
  return crew && (crew->child & 1) == 0 && crew->job == Job::fisher && crew->work == 0;
}

// The way back from fishing takes a fixed 60 seconds. departAt may lie before the current tick,
// and fish already caught stays aboard.
void turnHomeFromFishing(Vessel& boat, double departAt) {
  boat.state = VesselState::Sailing;
  boat.voyage = Voyage::ReturnHome;
  boat.departAt = departAt;
  boat.arriveAt = departAt + 60;
}

void stormWarning(Game& game, double now) {
  // Any boat not docked counts, including those whose home is another island.
  const bool atSea = std::any_of(game.vessels.begin(), game.vessels.end(),
                                 [](const Vessel& boat) { return boat.state != VesselState::Docked; });
  // Warns one period ahead: at 725 the period tested is 3, which begins at 1080.
  const int64_t next = periodOf(now) + 1;
  // seaRound holds the last period warned about, so each is announced once. It stays unset while
  // no boat is out, so a boat leaving later in the same period still brings the warning.
  if (!atSea || !stormPeriod(next) || game.seaRound == next) return;
  game.seaRound = next;
  pushNews(game, Game::News{"sea.storm_warning", ""});
}

// One loss roll per storm period begun since the last checked one; true when the boat sank.
bool stormLoss(Game& game, Vessel& boat, double now) {
  // A fishing boat has no arrival to wait for, so it is at risk until now. A sailing one is at
  // risk only until it arrives, however late the tick comes.
  const double last = boat.state == VesselState::Fishing ? now : std::min(boat.arriveAt, now);
  // The period of departure is not rolled, as sail and startFishing store it as already checked. A
  // trip from 700 to 1500 starts in period 1 and can meet storms in 2, 3 and 4.
  const int64_t first = std::max(periodOf(boat.departAt), boat.stormPeriod + 1);
  const int64_t end = periodOf(last);
  for (int64_t k = first; k <= end && static_cast<double>(k) * kStormPeriod <= now; ++k) {
    // Noted before the weather is tested, so a later tick does not roll for this period again.
    boat.stormPeriod = k;
    if (!stormPeriod(k)) continue;
    // The roll is 0..99, so a lossPercent of 5 sinks the boat on 0 to 4. Random numbers are drawn
    // only for periods with a storm.
    if (static_cast<int>(rnd(game) % 100) < vesselDef(boat.type).lossPercent) return true;
  }
  return false;
}

void sink(Game& game, size_t index) {
  Vessel& boat = game.vessels[index];
  if (!boat.aboard.empty()) {
    // Passengers are put back on the boat's home island; fish and cargo go down with the boat.
    landPeople(game, boat, boat.home);
    boat.aboard.clear();
  }
  pushNews(game, Game::News{"sea.sunk", vesselDef(boat.type).key});
  // Erasing shifts the later boats down by one and ends the use of `boat`, so the news above has
  // to read its type first.
  game.vessels.erase(game.vessels.begin() + static_cast<std::ptrdiff_t>(index));
}

void hauls(Vessel& boat, double now) {
  const VesselDef& def = vesselDef(boat.type);
  // Without this, a type with no haul time would never move nextCatch forward, and the loop would
  // run on with no catch to end it.
  if (def.haulSeconds <= 0) return;
  // Makes up for all hauls since the last tick. With nextCatch 100, 30 seconds per haul and now
  // 165, it hauls at 100, 130 and 160 and leaves nextCatch at 190.
  while (now >= boat.nextCatch && boat.fish < def.capacity) {
    boat.fish = std::min(boat.fish + def.haulCatch, def.capacity);
    boat.nextCatch += def.haulSeconds;
  }
}

void workingHours(Game& game, Vessel& boat, double now) {
  const Villager* crew = game.villager(boat.crew);
  if (!validCrew(crew)) {
    // A crew no longer fit for the job is dismissed only in port. At sea tickSea first sends the
    // boat home.
    if (boat.state == VesselState::Docked) boat.crew = 0;
    return;
  }
  const float hour = gameHour(now);
  // Work runs from 7:00 up to, but not including, 19:00.
  const bool working = hour >= 7.0f && hour < 19.0f;
  // The last catch must be fully unloaded before the boat leaves again, so a full storage keeps it
  // in port. Sickness and a strike do so too.
  if (boat.state == VesselState::Docked && working && boat.fish == 0 && crew->sickUntil <= 0 && game.strike == 0) {
    startFishing(game, boat.id, now);
  } else if (boat.state == VesselState::Fishing && !working) {
    turnHomeFromFishing(boat, now);
  }
}

void homeCell(const Game& game, const Vessel& boat, int* x, int* y) {
  // Leaves x and y alone when the home is not on the chart, so callers fill in a fallback
  // beforehand.
  if (const Isle* home = isle(game, boat.home)) {
    *x = home->x;
    *y = home->y;
  }
}

void arriveExplore(Game& game, Vessel& boat, double t) {
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      // Makes the uncovered area round: offset (3, 1) gives 10 and is seen, (3, 2) gives 13 and is
      // not.
      if (dx * dx + dy * dy > 12) continue;
      const int x = boat.toX + dx, y = boat.toY + dy;
      if (x < 0 || y < 0 || x >= kChartWidth || y >= kChartHeight) continue;
      game.fog[static_cast<size_t>(y * kChartWidth + x)] = 1;
    }
  // Tests all undiscovered islands against the whole fog, not just the cells uncovered now. The
  // bounds test keeps an island off the chart from indexing outside it.
  for (Isle& island : game.isles) {
    if (island.status != IsleStatus::Undiscovered) continue;
    if (island.x < 0 || island.y < 0 || island.x >= kChartWidth || island.y >= kChartHeight) continue;
    if (game.fog[static_cast<size_t>(island.y * kChartWidth + island.x)] == 0) continue;
    island.status = IsleStatus::Discovered;
    pushNews(game, Game::News{"sea.found", isleName(island.seed)});
  }

  // One roll decides the find: 0 to 44 coins, 45 to 64 gear, 65 to 84 a collectible, and 85 to 99,
  // or 15 in 100, nothing.
  const uint32_t roll = rnd(game) % 100;
  if (roll <= 44) {
    // At level 3 this is 30 + 60 plus 0 to 119, so 90 to 209 coins. The news names the amount
    // earnCoins returns.
    const int64_t coins = 10 * int64_t{game.level} + rnd(game) % 120 + 60;
    const int found = earnCoins(game, coins);
    pushNews(game, Game::News{"sea.loot_coins", std::to_string(found)});
  } else if (roll <= 64) {
    dropGear(game, Rarity::Good, Rarity::Epic);
  } else if (roll <= 84) {
    const int card = findCollectible(game, -1);
    pushNews(game, Game::News{"luck.collect", std::to_string(card)});
  }

  // Start and destination change places first, as the fallback; homeCell then puts in the home's
  // real cell if it is on the chart.
  const int startX = boat.fromX, startY = boat.fromY;
  boat.fromX = boat.toX;
  boat.fromY = boat.toY;
  boat.toX = startX;
  boat.toY = startY;
  homeCell(game, boat, &boat.toX, &boat.toY);
  // The state stays Sailing, so tickSea brings the boat in through arriveHome once this second leg
  // is over.
  boat.voyage = Voyage::ReturnFromExplore;
  boat.departAt = t;
  boat.arriveAt = t + voyageSeconds(boat.type, boat.fromX, boat.fromY, boat.toX, boat.toY);
}

void arriveHome(Game& game, Vessel& boat, double t) {
  boat.state = VesselState::Docked;
  boat.voyage = Voyage::ReturnHome;
  boat.target = -1;
  // Both ends become the home cell, as dockAt does for other islands.
  homeCell(game, boat, &boat.fromX, &boat.fromY);
  homeCell(game, boat, &boat.toX, &boat.toY);
  boat.departAt = boat.arriveAt = t;
  // A boat that turned back brings its passengers and goods home.
  if (!boat.aboard.empty() && landPeople(game, boat, boat.home)) boat.aboard.clear();
  if (!boat.cargo.empty()) deliverCargo(game, boat, boat.home);
  pushNews(game, Game::News{"sea.back", vesselDef(boat.type).key});
}

// Fish and goods still aboard go into storage as far as it has room.
void unload(Game& game, Vessel& boat) {
  if (boat.fish > 0) {
    const int room = std::max(game.storageCap() - game.storageUsed(), 0);
    const int n = std::min(boat.fish, room);
    // No news when nothing fits; the fish stays aboard and is tried again on the next tick.
    if (n >= 1) {
      game.inventory[static_cast<int>(Item::fish)] += n;
      boat.fish -= n;
      pushNews(game, Game::News{"sea.catch", std::to_string(n)});
    }
  }
  // Storage is tested again after the fish, which may have taken the last room. tickSea calls this
  // only for boats docked at the played island.
  if (!boat.cargo.empty() && game.storageUsed() < game.storageCap()) deliverCargo(game, boat, game.isleId);
}

}  // namespace

// ---- Voyages ----

double voyageSeconds(VesselType type, int fromX, int fromY, int toX, int toY) {
  // Cells from a damaged save can lie anywhere in int: the difference is taken
  // in 64 bits, which for every real cell gives the same float as before.
  const float dx = static_cast<float>(static_cast<int64_t>(toX) - fromX);
  const float dy = static_cast<float>(static_cast<int64_t>(toY) - fromY);
  // Distance is a straight line rounded up to whole cells: 3 across and 4 down make 5. At speed 2
  // that is 2.5 minutes, or 150 seconds.
  const float cells = std::ceil(std::hypot(dx, dy));
  const float minutes = cells / vesselDef(type).speed;
  // No voyage is shorter than a minute, not even one to the boat's own cell.
  return std::max(static_cast<double>(minutes) * 60.0, 60.0);
}

void sail(Game& game, Vessel& boat, Voyage voyage, int x, int y, int target, double now) {
  // Departs from the home's cell; the last destination stands in when the home is not on the
  // chart.
  int startX = boat.toX, startY = boat.toY;
  homeCell(game, boat, &startX, &startY);
  boat.fromX = startX;
  boat.fromY = startY;
  boat.toX = x;
  boat.toY = y;
  boat.target = target;
  boat.voyage = voyage;
  boat.state = VesselState::Sailing;
  boat.departAt = now;
  boat.arriveAt = now + voyageSeconds(boat.type, startX, startY, x, y);
  // Marks the current period as checked, so the first loss roll comes with the next one.
  boat.stormPeriod = periodOf(now);
}

// ---- Commands ----

Result startFishing(Game& game, int vesselId, double now) {
  if (!validTime(now)) return Result::invalid;

  Vessel* boat = vessel(game, vesselId);
  if (!boat || boat->home != game.isleId) return Result::invalid;
  if (boat->state != VesselState::Docked || (boat->stowed & 1)) return Result::busy;
  if (!fishingType(boat->type)) return Result::invalid;
  if (!validCrew(game.villager(boat->crew))) return Result::need_worker;
  boat->state = VesselState::Fishing;
  // The first catch takes a full haul time, and `hauls` counts on from here.
  boat->nextCatch = now + vesselDef(boat->type).haulSeconds;
  // stormLoss and the return of a full boat both read the departure time, so it is set for fishing
  // as well as for voyages.
  boat->departAt = now;
  boat->stormPeriod = periodOf(now);
  return Result::ok;
}

Result recallVessel(Game& game, int vesselId, double now) {
  if (!validTime(now)) return Result::invalid;

  Vessel* boat = vessel(game, vesselId);
  if (!boat) return Result::invalid;
  // Only fishing can be broken off; a boat on a voyage sails it to the end.
  if (boat->state != VesselState::Fishing) return Result::nothing;
  turnHomeFromFishing(*boat, now);
  return Result::ok;
}

Result sendExpedition(Game& game, int vesselId, int x, int y, double now) {
  if (!validTime(now)) return Result::invalid;

  Vessel* boat = vessel(game, vesselId);
  if (!boat || boat->type != VesselType::Expedition || boat->home != game.isleId) return Result::invalid;
  if (boat->state != VesselState::Docked || (boat->stowed & 1)) return Result::busy;
  if (x < 0 || x >= kChartWidth || y < 0 || y >= kChartHeight) return Result::invalid;
  // The goal is a bare chart cell, not an island, hence the target -1. It may still lie under fog.
  sail(game, *boat, Voyage::Explore, x, y, -1, now);
  return Result::ok;
}

Result setCrew(Game& game, int vesselId, int villagerId) {
  Vessel* boat = vessel(game, vesselId);
  if (!boat || boat->home != game.isleId || (boat->stowed & 1) || !fishingType(boat->type)) return Result::invalid;
  // Id 0 takes the crew off, which is possible only in port.
  if (villagerId == 0) {
    if (boat->state != VesselState::Docked) return Result::busy;
    boat->crew = 0;
    return Result::ok;
  }
  const Villager* person = game.villager(villagerId);
  if (!person || (person->child & 1)) return Result::invalid;
  if (person->sickUntil > 0) return Result::sick;
  // One villager can crew only one boat.
  for (const Vessel& other : game.vessels)
    if (other.id != vesselId && other.crew == villagerId) return Result::busy;
  if (person->job != Job::fisher) {
    // Only someone without a trade is trained here; other trades are refused. If training fails,
    // its result is passed on and the crew stays as it was.
    if (person->job != Job::none) return Result::wrong_job;
    const Result trained = train(game, villagerId, Job::fisher);
    if (trained != Result::ok) return trained;
  }
  Villager* crew = game.villager(villagerId);
  // Both ends of the link are cleared, the building's worker and the villager's work. validCrew
  // demands work == 0, so the boat could not leave otherwise.
  if (crew->work != 0) {
    if (Building* workplace = game.building(crew->work)) workplace->worker = 0;
    crew->work = 0;
  }
  std::erase_if(game.gathers, [villagerId](const Gather& job) { return job.villagerId == villagerId; });
  vessel(game, vesselId)->crew = villagerId;
  return Result::ok;
}

// ---- Step ----

void tickSea(Game& game, double now) {
  ensureChart(game);
  stormWarning(game, now);

  // The index moves on only at the end of the body, because a sunk boat is erased and its place
  // taken by the next.
  for (size_t i = 0; i < game.vessels.size();) {
    Vessel& boat = game.vessels[i];
    const bool ownIsland = boat.home == game.isleId;
    // Checked before catches and arrivals, so a boat whose arrival is already due still faces the
    // storms it met on the way.
    if (boat.state != VesselState::Docked && stormLoss(game, boat, now)) {
      sink(game, i);
      continue;  // the next boat took this index
    }
    if (boat.state == VesselState::Fishing) {
      hauls(boat, now);
      const VesselDef& def = vesselDef(boat.type);
      if (boat.fish >= def.capacity) {
        // nextCatch less one haul is the moment the hold became full. If that was 160 and the tick
        // comes at 500, the boat was due back at 220 and docks in this same tick.
        turnHomeFromFishing(boat, std::max(boat.departAt, boat.nextCatch - def.haulSeconds));
      } else if (ownIsland && !validCrew(game.villager(boat.crew))) {
        // Only for boats of the played island: crew ids are counted per island, and elsewhere the
        // lookup would find a stranger or nobody.
        turnHomeFromFishing(boat, now);
      }
    }
    if (ownIsland && !(boat.stowed & 1) && boat.crew != 0) workingHours(game, boat, now);
    Vessel& current = game.vessels[i];
    if (current.state == VesselState::Sailing && now >= current.arriveAt) {
      // The planned arrival time is passed on rather than `now`, so a following leg starts on time
      // even after a long gap between ticks.
      const double t = current.arriveAt;
      switch (current.voyage) {
        case Voyage::Explore: arriveExplore(game, current, t); break;
        case Voyage::ReturnHome:
        case Voyage::ReturnFromExplore: arriveHome(game, current, t); break;
        // Settling, freight and passenger voyages end at another island and are handled there.
        default: arriveAtIsle(game, current, t); break;
      }
    }
    Vessel& docked = game.vessels[i];
    // The home is read again instead of using ownIsland, because an arrival may just have made the
    // played island the boat's home.
    if (docked.state == VesselState::Docked && docked.home == game.isleId) unload(game, docked);
    ++i;
  }
}

}  // namespace core
