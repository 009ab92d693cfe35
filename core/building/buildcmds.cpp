// Building commands.
//
// Sections:
//   Helpers      removing a building, rehousing
//   Queries      build time, cost lists, festival kinds, prices
//   Place        building a kind, laying and removing paths
//   Move / sell  moving, selling, clearing ruins
//   Nature       clearing trees, rocks and plants
//   Staffing     filling vacant workplaces
#include "core/building/buildcmds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "core/model/events.h"
#include "core/economy/progress.h"
#include "core/island/queries.h"
#include "core/rewards/goals.h"
#include "core/trade/festival.h"

namespace core {

namespace {

// ---- Helpers ----

bool isPathKind(Kind kind) {
  // The remover counts as a path kind too: place() handles all four by writing one ground tile and
  // never adds a building for them.
  return kind == Kind::path || kind == Kind::road || kind == Kind::tarroad || kind == Kind::unpath;
}

// Frees the worker and the residents and takes the building out of the list;
// the other buildings keep their order.
void removeBuilding(Game& game, int id) {
  const Building* building = game.building(id);
  if (!building) return;
  // Worker and building point at each other by id, so the worker's side has to be cleared here or
  // autoAssign() would go on treating this villager as employed.
  if (Villager* worker = game.villager(building->worker)) worker->work = 0;
  for (Villager& person : game.villagers)
    if (person.home == id) person.home = 0;
  // Erasing shifts the later buildings down, so Building pointers held by a caller no longer point
  // at the same building. Callers read what they need (kind, refund) before calling this.
  game.buildings.erase(std::find_if(game.buildings.begin(), game.buildings.end(),
                                    [id](const Building& each) { return each.id == id; }));
}

// Every homeless villager moves into the first building with a free bed,
// counting houses still under construction.
void rehouse(Game& game) {
  for (Villager& person : game.villagers) {
    if (person.home != 0) continue;
    for (const Building& building : game.buildings) {
      const int capacity = buildingBeds(building);
      if (capacity <= 0) continue;
      int residents = 0;
      // Residents are counted afresh for each homeless villager, so those housed earlier in this
      // pass already take up beds. With two beds and one resident, the first homeless villager
      // moves in and the second looks further.
      for (const Villager& other : game.villagers)
        if (other.home == building.id) ++residents;
      if (capacity > residents) {
        person.home = building.id;
        break;
      }
    }
  }
}

bool lockedGood(const Game& game, Item good) {
  const int index = static_cast<int>(good);
  // A good beyond the table reports as not locked; place() still refuses it, because stockOf()
  // gives 0 for it and the stock checks run first.
  return index < kItemCount && game.locked[index] != 0;
}

// Units of the good in storage; a good the game does not know has none.
int stockOf(const Game& game, Item good) {
  const int index = static_cast<int>(good);
  return index < kItemCount ? game.inventory[index] : 0;
}

}  // namespace

// ---- Queries ----

double buildSeconds(Kind kind) {
  const KindDef* def = core::kind(kind);
  if (!def) return 0;
  switch (def->group) {
    case 1:
    case 2:
    case 7:
      // For example, 100 coins give 150 seconds. Anything up to 50 coins takes the minimum of 120,
      // and from 1850 coins on the maximum of 1200 applies.
      return std::clamp(def->cost.coins * 0.6 + 90.0, 120.0, 1200.0);
    case 3:
      if (kind == Kind::cottage) return 180;
      if (kind == Kind::townhouse) return 480;
      return 1200;
    default:
      return 0;  // fields, centre buildings, decorations and paths stand at once
  }
}

std::string costList(const Cost& cost) {
  std::string list;
  if (cost.qty1 > 0) addGood(list, cost.item1, cost.qty1);
  if (cost.qty2 > 0) addGood(list, cost.item2, cost.qty2);
  return list.empty() ? std::string("L:") : list;
}

bool isFestKind(Kind kind) {
  return kind == Kind::pavilion || kind == Kind::lanternarch || kind == Kind::statue;
}

bool festUnlocked(const Game& game, Kind kind) {
  // Bit i of festUnlocks is offer i of the festival shop.
  const std::vector<FestOffer>& offers = festOffers();
  // The order of the offers is tied to the saved bits: the offer at index 2 is read as festUnlocks
  // >> 2 & 1. A kind that is not on offer falls through to true.
  for (std::size_t index = 0; index < offers.size(); ++index)
    if (offers[index].kind == static_cast<int32_t>(kind)) return ((game.festUnlocks >> index) & 1u) != 0;
  return true;
}

int placePrice(const Game& game, Kind kind) {
  // The first field costs 10, and with three standing the next costs 25. The count is taken before
  // the new field is added, so place() must fix the price before it builds.
  if (kind == Kind::field) return 10 + 5 * game.count(Kind::field);
  const KindDef* def = core::kind(kind);
  return def ? def->cost.coins : 0;
}

// ---- Place ----

Result place(Game& game, Kind kind, int x, int y, double now, int* outId, int rotation) {
  if (!validTime(now)) return Result::invalid;

  const KindDef* def = core::kind(kind);
  if (!def) return Result::invalid;
  if (game.level < def->level) return Result::need_level;
  if (!festUnlocked(game, kind)) return Result::locked;
  if (def->maxCount > 0 && game.count(kind) >= def->maxCount) return Result::max_reached;
  // Masking keeps the rotation in 0 to 3. Unlike in moveBuilding(), a negative value has no
  // special meaning here: -1 becomes 3.
  const int rot = rotation & 3;
  const Result placement = game.canPlace(kind, x, y, 0, rot);
  if (placement != Result::ok) return placement;
  const int price = placePrice(game, kind);
  if (game.coins < price) return Result::no_coins;
  const Cost& cost = def->cost;
  if (cost.qty1 >= 1 && stockOf(game, cost.item1) < cost.qty1) return Result::no_material;
  if (cost.qty2 >= 1 && stockOf(game, cost.item2) < cost.qty2) return Result::no_material;
  if ((cost.qty1 >= 1 && lockedGood(game, cost.item1)) || (cost.qty2 > 0 && lockedGood(game, cost.item2)))
    return Result::item_locked;

  // Every refusal lies above this point. A new check belongs there too, or a refused command would
  // already have taken coins or goods.
  game.coins -= price;
  if (cost.qty1 >= 1) game.inventory[static_cast<int>(cost.item1)] -= cost.qty1;
  if (cost.qty2 >= 1) game.inventory[static_cast<int>(cost.item2)] -= cost.qty2;
  ecoBook(game, EcoCat::Building, -price, now);
  if (cost.qty1 >= 1 || cost.qty2 >= 1)
    logEvent(game, "ev.pay_build", joinArgs({kindField(kind), std::to_string(price), costList(cost)}));

  // Path kinds return from inside this block, so they earn no experience, have no construction
  // time and trigger no staffing.
  if (isPathKind(kind)) {
    static constexpr uint8_t kGroundOf[] = {3, 4, 5, 2};  // path, road, tarmac, remover
    const int which = kind == Kind::path ? 0 : kind == Kind::road ? 1 : kind == Kind::tarroad ? 2 : 3;
    // The ground is stored row by row: tile (3, 2) is at 2 * kGridSize + 3.
    game.ground[y * kGridSize + x] = kGroundOf[which];
    if (kind != Kind::unpath) countStat(game, Stat::Built);
    return Result::ok;
  }

  Building* building = addBuilding(game, kind, x, y);
  building->rot = rot;
  if (kind == Kind::orchard) building->crop = Item::apple;
  const double seconds = buildSeconds(kind);
  if (seconds > 0) {
    // Building pauses while the villagers sleep, like any other work.
    building->buildStart = now;
    building->buildEnd = addWorkTime(game, now, seconds);
  }
  if (outId) *outId = building->id;
  countStat(game, Stat::Built);
  // Integer division: a price of 100 gives 2, and anything below 80 gives 1, free kinds included.
  addXp(game, std::max(1, price / 40));
  // autoAssign() does not look at buildEnd, so the new workplace can get its worker while it is
  // still under construction.
  autoAssign(game);
  return Result::ok;
}

// ---- Move / sell ----

Result moveBuilding(Game& game, int id, int x, int y, int rotation) {
  Building* building = game.building(id);
  if (!building || building->kind == Kind::harbor) return Result::invalid;
  const int rot = rotation < 0 ? building->rot : (rotation & 3);
  // The building's own id is passed, where place() passes 0, because this building already stands
  // on the grid.
  const Result placement = game.canPlace(building->kind, x, y, id, rot);
  if (placement != Result::ok) return placement;
  building->x = x;
  building->y = y;
  building->rot = rot;
  return Result::ok;
}

Result sell(Game& game, int id) {
  const Building* building = game.building(id);
  if (!building) return Result::invalid;
  const int group = kindGroup(building->kind);
  if (group == 4) return Result::invalid;
  // The beds left must cover all villagers, not just this house's residents. With 10 beds, 7
  // villagers and a house of 4, the 6 remaining are too few.
  if (group == 3 && game.beds() - buildingBeds(*building) < static_cast<int>(game.villagers.size()))
    return Result::no_home;
  // An orchard stays planted after each harvest, so it has to be cleared with clearField() before
  // it can be sold.
  if (!building->queue.empty() || !building->ready.empty() || building->planted != 0) return Result::busy;

  const KindDef* def = core::kind(building->kind);
  // Worked out before removeBuilding(), which invalidates the building pointer. Odd prices round
  // down: 25 coins give back 12.
  const int refund = building->kind == Kind::field ? 5 : (def ? def->cost.coins / 2 : 0);
  addCoins(game, refund);
  removeBuilding(game, id);
  rehouse(game);
  // Runs after the removal, which has freed the worker, so that villager can take another vacant
  // post at once.
  autoAssign(game);
  return Result::ok;
}

Result clearRuin(Game& game, int id) {
  const Building* building = game.building(id);
  if (!building || building->damage < 3 || building->fireStart > 0) return Result::invalid;
  // Copied because the log entry below needs the kind after the building has been erased. Unlike
  // sell(), there is no bed check, so residents may end up homeless.
  const Kind kind = building->kind;
  removeBuilding(game, id);
  rehouse(game);
  autoAssign(game);
  logEvent(game, "ev.ruin_cleared", kindField(kind));
  return Result::ok;
}

// ---- Nature ----

Result clearNature(Game& game, int x, int y) {
  const Nature* object = game.natureAt(x, y);
  if (!object) return Result::invalid;
  if (!game.zoneOpenAt(x, y)) return Result::locked;
  if (gatherAt(game, x, y)) return Result::taken;
  const int fee = clearCost(object->kind);
  if (game.coins < fee) return Result::no_coins;
  const GatherDef* row = gatherDef(object->kind);
  const Item good = row ? row->item : Item::wood;
  // One less than the gather quantity, but at least 1: a quantity of 4 yields 3, while 2, 1 or no
  // row yields 1.
  const int yield = std::max(row ? row->qty : 0, 2) - 1;
  if (static_cast<long long>(game.storageUsed()) + yield > game.storageCap()) return Result::storage_full;

  // Kept as an index because the erase needs an iterator; it is computed while the object pointer
  // is still fresh.
  const auto position = object - game.nature.data();
  game.coins -= fee;
  game.inventory[static_cast<int>(good)] += yield;
  addXp(game, 1);
  game.nature.erase(game.nature.begin() + position);
  return Result::ok;
}

// ---- Staffing ----

void autoAssign(Game& game) {
  for (Building& building : game.buildings) {
    if (building.worker != 0) continue;
    const KindDef* def = core::kind(building.kind);
    if (!def || def->job == Job::none || def->job == Job::harbor) continue;
    for (Villager& person : game.villagers) {
      // Setting work below takes a villager out of the running for later buildings, so when
      // workers are scarce the earlier buildings in the list are staffed first.
      if (person.job != def->job || person.work != 0 || (person.child & 1) != 0) continue;
      person.work = building.id;
      building.worker = person.id;
      break;
    }
  }
}

}  // namespace core
