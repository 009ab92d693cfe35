// Records the game state holds by value beside its own island records:
// goods lines, the economy book's hours, clothes and rewards, production
// tasks, orders, wishes, festival tasks, the trader's lists, the supply ship's
// crates, villagers' jobs under way with their routes, and wild animals.
// Every record is a plain value: no pointers, collections held by value, so a
// copy is always deep. Records nested in core::Game live in core/state.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/content.h"

namespace core {

// ---- Goods lines ----

// One goods line: a boat's cargo, a freight list, a line of a big order.
struct Cargo {
  Item item = Item::wheat;
  int32_t quantity = 0;
};

struct OrderLine {
  Item item = Item::wheat;
  int32_t quantity = 0;  // 1 or more in a real order
};

// One slot of the order board.
struct Order {
  std::vector<OrderLine> lines;  // empty while the slot waits for a new order
  int32_t coins = 0;
  int32_t xp = 0;
  double time = 0;   // open: when the order was made; empty: when it may be refilled
  int32_t look = 0;  // customer portrait 0..15
};

// ---- Economy ----

// The categories coins are booked under; the panel names them "eco.cat<n>".
enum class EcoCat : uint8_t {
  Sales, Orders, Wishes, Festivals, Ship, Trader, Building, Upgrades,      //  0..7
  Seeds, Clothes, Villagers, Purchases, Other, BigOrders, Shares, AutoMode, //  8..15
};
inline constexpr int kEcoCatCount = 16;

// One hour of the economy book. Counters never go negative in use.
struct EcoBucket {
  int64_t hour = -1;  // floor(t / 3600) of the hour held; -1 = empty
  std::array<int32_t, kItemCount> produced{};  // came into storage without being bought
  std::array<int32_t, kItemCount> consumed{};  // left storage without being sold
  std::array<int32_t, kItemCount> sold{};
  std::array<int32_t, kItemCount> bought{};
  std::array<int32_t, kEcoCatCount> income{};    // coins received, by EcoCat
  std::array<int32_t, kEcoCatCount> spending{};  // coins paid (positive), by EcoCat
};

// ---- Clothes and rewards ----

enum class Rarity : uint8_t { Plain, Good, Fine, Rare, Epic, Legendary };
inline constexpr int kRarityCount = 6;

// The villager skills, in the order of Villager::skills; keys "skill.<n>".
enum class Skill : uint8_t { Loot, Pace, Carrying };
inline constexpr int kSkillCount = 3;

// Clothing slots: 0 head, 1 body, 2 feet, 3 tool.
inline constexpr int kGearSlots = 4;

// One piece of clothing, or a worn slot (rarity 0 = the slot is empty).
struct Gear {
  uint8_t slot = 0;
  Rarity rarity = Rarity::Plain;  // 1..5 for a piece
  uint8_t loot = 0;               // bonus to Skill::Loot
  uint8_t pace = 0;               // bonus to Skill::Pace
  uint8_t carry = 0;              // bonus to Skill::Carrying
  uint8_t metal = 0;              // 1 for a metal piece
};
static_assert(sizeof(Gear) == 6, "a clothing piece is six bytes");

// What a chest, a task, the wheel or a level-up grants. The defaults are the
// empty reward {0, 0, 0, 0, -1, 0, 0}.
struct Reward {
  int coins = 0;  // -1 in a level-chest entry marks the wheel spin of a level-up
  int xp = 0;
  Item item = Item::wheat;  // the good granted when count > 0
  int count = 0;
  int card = -1;  // album card 0..14, -1 none
  int spins = 0;  // extra spins shown (the wheel's spin-again segment)
  uint8_t blank = 0;  // the wheel stopped on a blank
};

// Goal types; daily tasks share 0..5 and add 6 (drift crates opened) and
// 7 (coins earned, in tens).
enum class GoalType : uint8_t { harvest, gather, orders, build, produce, hunt };
inline constexpr int kGoalTypeCount = 6;
inline constexpr int kTaskTypeCount = 8;

// ---- Production and trade ----

// One entry of a building's production queue.
struct Task {
  int32_t recipe = 0;  // index into allRecipes()
  double start = 0;    // work begins
  double end = 0;      // work done
};

struct Wish {
  int32_t villager = 0;  // id of the wishing villager
  Item item = Item::wheat;
  int32_t quantity = 0;  // 1 for new wishes
  double expires = 0;    // made + 3600
  int32_t coins = 0;
  int32_t xp = 0;
};

struct FestTask {
  Item item = Item::wheat;
  int32_t quantity = 0;  // 2..12
  int32_t tokens = 0;    // 2..8 festival tokens paid
  int32_t coins = 0;
};

// A good the trader wants.
struct TraderBuy {
  Item item = Item::wheat;
  int32_t quantity = 0;  // units he still takes
  int32_t price = 0;     // coins per unit
};

// An offer of the trader: kind 0 a clothing piece, 1 bricks, 2 festival tokens.
struct TraderSell {
  uint8_t kind = 0;
  Gear gear;             // the piece of a kind 0 offer; empty otherwise
  int32_t quantity = 0;  // 1 piece, 15 bricks, 5 tokens
  int32_t price = 0;
  uint8_t bought = 0;  // each offer sells once
};

// A crate the supply ship asks for.
struct Crate {
  Item item = Item::wheat;
  int32_t quantity = 0;
  uint8_t filled = 0;  // 1 once loaded
};

// ---- Work and animals ----

// One point of a timed route; x and z in grid units (cell x covers x..x+1).
struct RoutePt {
  float x = 0;
  float z = 0;
  double t = 0;  // when the walker reaches it; non-decreasing along a route
};

// Phases 0, 2, 4 and 5 walk along the leg; in 1 and 3 the villager stands at its end.
enum class GatherPhase : uint8_t { ToTarget, Working, ToStore, Waiting, ToHome, Sleeping };
inline constexpr int kGatherPhaseCount = 6;

enum class WildKind : uint8_t { Deer, Boar, Rabbit, Wolf };
inline constexpr int kWildKindCount = 4;

// One villager's gathering, farming, hunting or carrying job. A farm job has
// fieldId set, a hunt has hunt 1, a carry job carryJob set, a gathering none.
// Fields marked "not saved" are working state the save text leaves out.
struct Gather {
  int32_t villagerId = 0;
  NatureKind natureKind = NatureKind::berryBush;  // kind the gathering started for; 2 for other jobs
  GatherPhase phase = GatherPhase::ToTarget;
  int32_t targetX = -1;  // cell being worked, -1 none
  int32_t targetZ = -1;
  NatureKind targetKind = NatureKind::berryBush;  // kind worked now (same group as natureKind)
  float legFromX = 0;
  float legFromZ = 0;
  float legToX = 0;
  float legToZ = 0;
  double legStart = 0;
  double legEnd = 0;
  std::vector<RoutePt> route;  // under two points: straight from leg start to end
  double workStart = 0;        // first work hit
  double hitSeconds = 0.9;
  int32_t hits = 1;            // hits of the current work step
  double yieldAt = 0;          // last hit, when the step's yield is taken
  double workEnd = 0;
  int32_t yieldCount = 0;      // units of a gathering step before the Loot bonus
  Item carryItem = Item::wood;
  int32_t carryCount = 0;
  uint8_t stopping = 0;        // 1: ends after the current step
  int32_t trips = 0;
  int32_t lastTrip = 0;        // units delivered by the last trip
  double waitUntil = 0;
  int32_t fieldId = 0;         // farm job: the field or orchard
  Item crop = Item::wheat;
  uint8_t harvesting = 0;      // 1 harvest, 0 sowing
  uint8_t buyingSeed = 0;
  uint8_t seedPaid = 0;
  uint8_t watering = 0;        // watering errand step 1..4, 0 none (not saved)
  int32_t carryJob = 0;        // carry job: the workplace emptied
  uint8_t waitReason = 0;      // Result code of why the job waits (not saved)
  uint8_t hunt = 0;
  uint8_t fleeing = 0;         // the animal flees after this step
  int32_t flights = 0;         // times the animal fled in this job
  int32_t wildId = 0;
  WildKind wildKind = WildKind::Deer;
  Item carryItem2 = Item::hide;  // the hide of a kill
  int32_t carryCount2 = 0;
  float lookX = 0;             // point faced while working
  float lookZ = 0;

  // Hits done by time t: one at workStart, then one every hitSeconds, at most
  // hits; 0 outside Working or before workStart.
  int hitsDone(double t) const;
  // Time of the latest hit by t: workStart + (hits done - 1) x hitSeconds; 0 when none.
  double lastHit(double t) const;
  // Where the villager stands at t (on the route or leg while walking, at the
  // leg's end otherwise), the heading (the way walked, or towards the work or
  // the watched field) and whether walking; null outputs are skipped.
  void pose(double t, float* x, float* z, float* heading, bool* walking) const;
};

// One wild animal, in order of spawning.
struct Wild {
  int32_t id = 0;  // from Game::nextWildId
  WildKind kind = WildKind::Deer;
  float x = 0;     // home spot, a cell centre at spawning
  float z = 0;
  uint32_t seed = 0;  // drives its wandering
  double moveAt = 0;  // start of the last move of the home spot, 0 none
  float moveFromX = 0;
  float moveFromZ = 0;
};

}  // namespace core
