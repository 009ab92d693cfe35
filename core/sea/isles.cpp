// Other islands.
//
//   Snapshots  copyIsland, withIsle, landPeople, deliverCargo
//   Commands   settleIsle, sendCargo, sendPassengers, switchIsle
//   Arrivals   arriveAtIsle, turnHome
//
// Nothing travelling is ever dropped: a voyage whose island cannot take what
// it brings (gone from the chart, a snapshot that does not decode) turns home
// with everything aboard, and goods that find no room stay in the hold.

#include "core/sea/isles.h"

#include <algorithm>
#include <string>

#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/model/events.h"
#include "core/save/savetext.h"
#include "core/sea/colony.h"
#include "core/sea/sea.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"
#include "core/model/calendar.h"

namespace core {

namespace {

// Units of wheat that settleIsle puts aboard beside the planks and bricks.
constexpr int kProvisions = 6;


// Units of one good on the played island; it expects a real item, as the index is not checked.
int stock(const Game& game, Item good) { return game.inventory[static_cast<int>(good)]; }

// Takes the villager off the island: his job ends, his workplace is free, a
// copy goes aboard.
void embark(Game& game, Vessel& boat, int villagerId, double now) {
  // The gathering job is ended while the villager is still on the island, before he is erased
  // below.
  stopGather(game, villagerId, now);
  for (Building& building : game.buildings)
    if (building.worker == villagerId) building.worker = 0;
  // The copy has to be made before the erase. Its home and work ids belong to the old island;
  // landPeople and foundColony set them to 0 on landing.
  if (const Villager* person = game.villager(villagerId)) boat.aboard.push_back(*person);
  std::erase_if(game.villagers, [villagerId](const Villager& v) { return v.id == villagerId; });
  // Leaves no gathering job that names a villager who is gone.
  std::erase_if(game.gathers, [villagerId](const Gather& job) { return job.villagerId == villagerId; });
}

// Makes isleId the boat's home, not merely a stop: a ship that delivers to another island belongs
// to that island from then on.
void dockAt(Game& game, Vessel& boat, int isleId, double t) {
  // The crew is a villager of the island the boat leaves, and stays there:
  // his id means someone else, or nobody, on the new island.
  if (boat.home != isleId) boat.crew = 0;
  // ReturnHome and target -1 are the resting values of a docked boat, the same ones arriveHome
  // sets.
  boat.state = VesselState::Docked;
  boat.voyage = Voyage::ReturnHome;
  boat.home = isleId;
  boat.target = -1;
  if (const Isle* island = isle(game, isleId)) {
    // Start and destination are both set to the island's cell, so the boat has a definite place on
    // the chart. An island not in the list leaves the old cells standing.
    boat.fromX = boat.toX = island->x;
    boat.fromY = boat.toY = island->y;
  }
  boat.departAt = boat.arriveAt = t;
}

// A boat of the current island, docked and in the water.
Result readyToSail(const Game& game, const Vessel* boat, VesselType type) {
  // The null test has to come first. `invalid` means the wrong boat for this order, `busy` the
  // right one at the wrong moment.
  if (!boat || boat->type != type || boat->home != game.isleId) return Result::invalid;
  if (boat->state != VesselState::Docked || (boat->stowed & 1)) return Result::busy;
  return Result::ok;
}

// A settled island other than the boat's own home.
const Isle* settledTarget(const Game& game, const Vessel& boat, int isleId) {
  // Null covers three cases alike: an unknown island, the boat's own home and an island not
  // settled yet.
  const Isle* island = isle(game, isleId);
  if (!island || island->id == boat.home || island->status != IsleStatus::Settled) return nullptr;
  return island;
}

// Builds the colony in a Game of its own and stores it as the island's snapshot. The game being
// played changes only in the island's entry, the news and the boat's load.
void foundColony(Game& game, Vessel& boat, Isle& island, double t) {
  Game colony;
  // Has to run before settlers and goods are added, because newColony empties both villagers and
  // inventory.
  newColony(colony, t, island.seed);
  for (Villager person : boat.aboard) {
    // Ids are counted per island, so each settler takes the next one from the colony's own
    // counter.
    person.id = colony.nextVillagerId++;
    person.home = 0;
    person.work = 0;
    colony.villagers.push_back(std::move(person));
  }
  for (const Cargo& line : boat.cargo) {
    const int index = static_cast<int>(line.item);
    if (index < 0 || index >= kItemCount || line.quantity <= 0) continue;
    // Added in 64 bits and capped at the largest int, so a huge cargo line cannot wrap to a
    // negative stock. Storage room is not tested here.
    colony.inventory[index] = static_cast<int>(std::min<int64_t>(int64_t{colony.inventory[index]} + line.quantity, INT32_MAX));
  }
  island.status = IsleStatus::Settled;
  // Encoded only once people and goods are in; later changes to `colony` would be lost.
  island.snapshot = encode(colony, false);
  pushNews(game, Game::News{"sea.settled", isleName(island.seed)});
  boat.aboard.clear();
  boat.cargo.clear();
}

}  // namespace

// ---- Snapshots ----

void copyIsland(const Game& from, Game& to) {
  // Copies the members that belong to one island. Those not listed, such as coins, vessels and
  // isles, keep their value in `to` when the player switches. A new per-island member has to be
  // added here, or it carries over from the island left behind.
  if (&from == &to) return;
  to.inventory = from.inventory;
  to.warehouseLevel = from.warehouseLevel;
  to.ground = from.ground;
  to.zoneOpen = from.zoneOpen;
  to.nature = from.nature;
  to.buildings = from.buildings;
  to.nextBuildingId = from.nextBuildingId;
  to.villagers = from.villagers;
  to.islandSeed = from.islandSeed;
  to.nextVillagerId = from.nextVillagerId;
  to.nextArrival = from.nextArrival;
  to.gathers = from.gathers;
  to.wilds = from.wilds;
  to.mealNext = from.mealNext;
  to.drinkNext = from.drinkNext;
  to.mealShare = from.mealShare;
  to.mealGroups = from.mealGroups;
  to.drinkShare = from.drinkShare;
  to.hungryMeals = from.hungryMeals;
  to.strike = from.strike;
  to.birthNext = from.birthNext;
  to.wolfNext = from.wolfNext;
  to.nextWildId = from.nextWildId;
  to.wildNext = from.wildNext;
  to.natureNext = from.natureNext;
  to.orders = from.orders;
  to.shipState = from.shipState;
  to.shipBack = from.shipBack;
  to.shipTime2 = from.shipTime2;
  to.shipCrates = from.shipCrates;
  to.shipCoins = from.shipCoins;
  to.shipXp = from.shipXp;
  to.drifts = from.drifts;
  to.nextDriftId = from.nextDriftId;
  to.driftNext = from.driftNext;
}

bool withIsle(Game& game, int isleId, const std::function<void(Game&)>& work) {
  // The current island has to be caught first: its state is the live game, and switchIsle leaves
  // its snapshot empty.
  if (isleId == game.isleId) {
    work(game);
    return true;
  }
  Isle* island = isle(game, isleId);
  if (!island || island->status != IsleStatus::Settled || island->snapshot.empty()) return false;
  Game other;
  // Returning here leaves the stored snapshot as it was, and `work` has not run.
  if (!decode(island->snapshot, &other)) return false;
  work(other);
  // The island is looked up again rather than through `island`, so the write holds even if `work`
  // has changed the list of islands.
  isle(game, isleId)->snapshot = encode(other, false);
  return true;
}

// Lands copies and leaves boat.aboard untouched. The caller clears it after true; a second call
// without that would land the same people twice.
bool landPeople(Game& game, Vessel& boat, int isleId) {
  const std::vector<Villager>& people = boat.aboard;
  return withIsle(game, isleId, [&people](Game& island) {
    for (Villager person : people) {
      // Ids aboard come from another island and could clash with villagers here, so new ones are
      // given. Nobody arrives with a house or a workplace.
      person.id = island.nextVillagerId++;
      person.home = 0;
      person.work = 0;
      island.villagers.push_back(std::move(person));
    }
  });
}

bool deliverCargo(Game& game, Vessel& boat, int isleId) {
  std::vector<Cargo>& lines = boat.cargo;
  const bool reached = withIsle(game, isleId, [&lines](Game& island) {
    for (Cargo& line : lines) {
      const int index = static_cast<int>(line.item);
      if (index < 0 || index >= kItemCount || line.quantity <= 0) continue;
      // Measured again for each line, as the line before may have used up room. An overfull
      // storage counts as 0, not as negative room.
      const int room = std::max(island.storageCap() - island.storageUsed(), 0);
      // With 8 aboard and room for 5, 5 are landed and 3 stay in the line.
      const int n = std::min(line.quantity, room);
      island.inventory[index] += n;
      line.quantity -= n;
    }
  });
  // Removes emptied lines. When the island was not reached, lines with goods in them are all still
  // there.
  std::erase_if(lines, [](const Cargo& line) { return line.quantity <= 0; });
  return reached;
}

// ---- Commands ----

Result settleIsle(Game& game, int isleId, int vesselId, double now) {
  // All checks come before the first change, so a refused order costs nothing and moves nobody.
  if (!validTime(now)) return Result::invalid;

  Isle* island = isle(game, isleId);
  Vessel* boat = vessel(game, vesselId);
  if (!island || !boat || island->status != IsleStatus::Discovered || boat->type != VesselType::Rowboat ||
      boat->home != game.isleId)
    return Result::invalid;
  if (boat->state != VesselState::Docked || (boat->stowed & 1)) return Result::busy;
  if (game.coins < kSettleCoins) return Result::no_coins;
  if (stock(game, Item::plank) < kSettlePlanks || stock(game, Item::brick) < kSettleBricks)
    return Result::no_material;
  if (game.locked[static_cast<int>(Item::plank)] || game.locked[static_cast<int>(Item::brick)])
    return Result::item_locked;

  // Seats are filled in two passes. The first takes adults with neither a workplace nor a
  // gathering job, the second any other adults. With 2 seats and one idle adult, he goes together
  // with the first busy one.
  const int seats = vesselDef(VesselType::Rowboat).seats;
  std::vector<int> settlers;
  for (const Villager& person : game.villagers)
    if (static_cast<int>(settlers.size()) < seats && !isChild(person) && person.work == 0 && !gatherOf(game, person.id))
      settlers.push_back(person.id);
  for (const Villager& person : game.villagers)
    if (static_cast<int>(settlers.size()) < seats && !isChild(person) &&
        std::find(settlers.begin(), settlers.end(), person.id) == settlers.end())
      settlers.push_back(person.id);
  // Founding needs at least four villagers on the island and enough adults for every seat; a boat
  // does not leave half full.
  if (game.villagers.size() < 4 || static_cast<int>(settlers.size()) < seats) return Result::need_worker;

  game.coins -= kSettleCoins;
  game.inventory[static_cast<int>(Item::plank)] -= kSettlePlanks;
  game.inventory[static_cast<int>(Item::brick)] -= kSettleBricks;
  std::string goods;
  addGood(goods, Item::plank, kSettlePlanks);
  addGood(goods, Item::brick, kSettleBricks);
  logEvent(game, "ev.settle", joinArgs({goods, std::to_string(kSettleCoins)}));

  // Set after the stock has been charged. foundColony later moves these lines into the new
  // colony's inventory.
  boat->cargo = {{Item::plank, kSettlePlanks}, {Item::brick, kSettleBricks}, {Item::wheat, kProvisions}};
  // The settlers were collected as ids, not pointers, because embark erases from game.villagers
  // and moves the others.
  for (int id : settlers) embark(game, *vessel(game, vesselId), id, now);
  const Isle* target = isle(game, isleId);
  sail(game, *vessel(game, vesselId), Voyage::Settle, target->x, target->y, target->id, now);
  return Result::ok;
}

Result sendCargo(Game& game, int vesselId, int isleId, const std::vector<Cargo>& lines, double now) {
  if (!validTime(now)) return Result::invalid;

  Vessel* boat = vessel(game, vesselId);
  const Result ready = readyToSail(game, boat, VesselType::CargoShip);
  if (ready != Result::ok) return ready;
  const Isle* target = settledTarget(game, *boat, isleId);
  if (!target) return Result::invalid;
  if (lines.empty()) return Result::nothing;
  // Each line is checked against the full stock on its own, so the same good may not come twice:
  // with 10 in stock, two lines of 6 would both pass and take 12.
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = i + 1; j < lines.size(); ++j)
      if (lines[i].item == lines[j].item) return Result::invalid;
  int64_t total = 0;
  for (const Cargo& line : lines) {
    const int index = static_cast<int>(line.item);
    // The index is tested before it is used, here and for `locked` below. A line of zero passes
    // and is skipped when loading.
    if (index < 0 || index >= kItemCount || line.quantity < 0 || line.quantity > game.inventory[index])
      return Result::no_material;
    if (line.quantity > 0 && game.locked[index]) return Result::item_locked;
    // Summed in 64 bits, so many large lines cannot overflow and slip under the capacity.
    total += line.quantity;
  }
  if (total < 1) return Result::nothing;
  if (total > vesselDef(VesselType::CargoShip).capacity) return Result::storage_full;
  // Goods left aboard by an earlier delivery that found no room are unloaded
  // while the ship lies here; it sails again once the hold is free of them.
  if (!boat->cargo.empty()) return Result::busy;

  std::string goods;
  for (const Cargo& line : lines) {
    if (line.quantity <= 0) continue;
    // Nothing can fail from here on: each line was checked against the stock, and no good comes
    // twice.
    game.inventory[static_cast<int>(line.item)] -= line.quantity;
    boat->cargo.push_back(line);
    addGood(goods, line.item, line.quantity);
  }
  logEvent(game, "ev.cargo", joinArgs({goods, std::to_string(target->id)}));
  sail(game, *boat, Voyage::Freight, target->x, target->y, target->id, now);
  return Result::ok;
}

Result sendPassengers(Game& game, int vesselId, int isleId, const std::vector<int>& villagerIds, double now) {
  if (!validTime(now)) return Result::invalid;

  Vessel* boat = vessel(game, vesselId);
  const Result ready = readyToSail(game, boat, VesselType::PassengerShip);
  if (ready != Result::ok) return ready;
  const Isle* target = settledTarget(game, *boat, isleId);
  if (!target) return Result::invalid;
  if (villagerIds.empty()) return Result::nothing;
  if (static_cast<int>(villagerIds.size()) > vesselDef(VesselType::PassengerShip).seats) return Result::no_space;
  // Someone has to stay behind: of 5 villagers at most 4 can sail.
  if (villagerIds.size() >= game.villagers.size()) return Result::need_worker;
  // The whole list is checked before anyone embarks, so an unknown or repeated id cannot leave
  // half the group aboard.
  for (size_t i = 0; i < villagerIds.size(); ++i) {
    if (!game.villager(villagerIds[i])) return Result::invalid;
    for (size_t j = i + 1; j < villagerIds.size(); ++j)
      if (villagerIds[i] == villagerIds[j]) return Result::invalid;
  }
  for (int id : villagerIds) embark(game, *vessel(game, vesselId), id, now);
  const Isle* destination = isle(game, isleId);
  sail(game, *vessel(game, vesselId), Voyage::Passengers, destination->x, destination->y, destination->id, now);
  return Result::ok;
}

Result switchIsle(Game& game, int isleId, double now) {
  if (!validTime(now)) return Result::invalid;

  if (isleId == game.isleId) return Result::nothing;
  if (game.isles.empty() || !isle(game, game.isleId)) return Result::invalid;
  const Isle* target = isle(game, isleId);
  // A settled island without a snapshot has no state to play, so it is refused like an unsettled
  // one.
  if (!target || target->status != IsleStatus::Settled || target->snapshot.empty()) return Result::invalid;
  // Decoded into a separate Game before anything changes; a snapshot that fails leaves the player
  // where he is.
  Game arriving;
  if (!decode(target->snapshot, &arriving)) return Result::invalid;

  // The island being left must be stored before copyIsland overwrites its state in `game`.
  isle(game, game.isleId)->snapshot = encode(game, false);
  copyIsland(arriving, game);
  // The played island lives in `game` alone. An old snapshot kept beside it would go stale.
  isle(game, isleId)->snapshot.clear();
  game.isleId = isleId;

  // Wishes name villagers and fire runs name buildings, whose ids are counted
  // per island: each island keeps its own, in its snapshot.
  game.wishes = arriving.wishes;
  game.fireRuns.clear();
  game.fireAlerted.clear();
  // A fire burning when the player left takes up where it was. The time the
  // player spent on other islands is skipped here; a pause of the whole game
  // since the last tick is skipped by the tick itself.
  const double away = game.lastTick - arriving.lastTick;
  // If the island was last ticked at 1000 and the game at 1600, a fire started at 950 moves to
  // 1550: it has still burned for 50, not 650.
  if (arriving.lastTick > 0 && away > 0)
    for (Building& building : game.buildings)
      if (building.fireStart > 0) building.fireStart += away;
  // The other island's storage is not production of this one.
  game.ecoInvSeen = game.inventory;

  // Runs last, when island, id and shifted times agree, and brings the new island up to `now`.
  tick(game, now);
  return Result::ok;
}

// ---- Arrivals ----

void turnHome(Game& game, Vessel& boat, double t) {
  // The way back begins at the cell the boat was bound for. If its home is not on the chart, start
  // and destination are the same and the trip takes the minimum of 60 seconds.
  boat.fromX = boat.toX;
  boat.fromY = boat.toY;
  if (const Isle* home = isle(game, boat.home)) {
    boat.toX = home->x;
    boat.toY = home->y;
  }
  boat.state = VesselState::Sailing;
  boat.voyage = Voyage::ReturnHome;
  // With ReturnHome and no target, tickSea hands the next arrival to arriveHome, which unloads
  // people and goods.
  boat.target = -1;
  boat.departAt = t;
  // Counted from the arrival time t, not from the current tick, so a late tick does not lengthen
  // the trip.
  boat.arriveAt = t + voyageSeconds(boat.type, boat.fromX, boat.fromY, boat.toX, boat.toY);
}

void arriveAtIsle(Game& game, Vessel& boat, double t) {
  // Kept in a local because dockAt and turnHome reset boat.target, and the news still needs the
  // id.
  const int targetId = boat.target;
  Isle* island = isle(game, targetId);
  if (!island) {
    turnHome(game, boat, t);
    return;
  }
  switch (boat.voyage) {
    case Voyage::Settle:
      // The island may have been settled while the boat was under way. A second boat then adds its
      // people and goods to the town instead of founding it anew.
      if (island->status != IsleStatus::Settled) {
        foundColony(game, boat, *island, t);
      } else {
        // People go first: if the island cannot be reached, the boat turns round before anything
        // has left it.
        if (!landPeople(game, boat, targetId)) {
          turnHome(game, boat, t);
          return;
        }
        // landPeople only copies, so the list is emptied here, once it has succeeded.
        boat.aboard.clear();
        deliverCargo(game, boat, targetId);  // what finds no room stays in the hold
      }
      dockAt(game, boat, targetId, t);
      return;
    case Voyage::Freight:
      // False means the island was not reached. A full storage still counts as delivered, and the
      // ship docks with the rest in its hold.
      if (!deliverCargo(game, boat, targetId)) {
        turnHome(game, boat, t);
        return;
      }
      dockAt(game, boat, targetId, t);
      pushNews(game, Game::News{"sea.delivered", std::to_string(targetId)});
      return;
    case Voyage::Passengers:
      if (!landPeople(game, boat, targetId)) {
        turnHome(game, boat, t);
        return;
      }
      boat.aboard.clear();
      dockAt(game, boat, targetId, t);
      pushNews(game, Game::News{"sea.landed", std::to_string(targetId)});
      return;
    // Exploring and homeward voyages are handled by tickSea and do not come here.
    default:
      return;
  }
}

}  // namespace core
