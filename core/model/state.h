// The whole state of one game: the island being played (ground, buildings,
// villagers, nature, animals, jobs under way, timers) and everything that
// belongs to the player (coins, experience, storage, market and economy, big
// orders and shares, clothes, rewards, the sea chart, the fleet and the other
// islands). One plain value type, copied whole and deeply by the default copy.
//
// Conventions: times are wall-clock Unix seconds as double; a timer of 0 or
// less is "not scheduled yet". Ids come from the next...Id counters, start at
// 1 and are never reused; 0 in a link means none. Per-tile arrays are
// row-major, index y * 48 + x. Members marked "not saved" are left out of the
// save text and come back with their fresh values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/content.h"
#include "core/model/records.h"
#include "core/model/result.h"

namespace core {

inline constexpr int kGridSize = 48;                    // tiles per side
inline constexpr int kTileCount = kGridSize * kGridSize;
inline constexpr int kZoneSize = 12;                    // tiles per zone side
inline constexpr int kZoneCount = 16;                   // 4 x 4 land zones
inline constexpr int kEcoHours = 24;                    // hourly buckets of the book
inline constexpr int kOrderSlots = 6;
inline constexpr int kShopOffers = 3;
inline constexpr int kStatCount = 7;
inline constexpr int kGoalSlots = 3;
inline constexpr int kTaskSlots = 5;
inline constexpr int kTaskChests = 3;
inline constexpr int kAchievementCount = 12;
inline constexpr int kAlbumCards = 15;
inline constexpr uint64_t kFreshRng = 0x9E3779B97F4A7C15ull;
inline constexpr uint32_t kHomeIslandSeed = 0x5EA51DE;
inline constexpr int kStateVersion = 3;

// Ground codes of Game::ground, one byte per tile.
enum class Ground : uint8_t { Water, Sand, Grass, Path, Road, Tarmac };

// Indices of Game::stats, the lifetime counters.
enum class Stat : int { Orders, Ships, Harvests, Built, Deliveries, Made, Hunted };

// ---- Records owned by the state ----

// One placed building. A new one has rot 0, level 1 and all else 0 or empty.
struct Building {
  int id = 0;
  Kind kind = Kind::field;
  int x = 0;    // footprint corner with the lowest x and y
  int y = 0;
  int rot = 0;  // 0..3; odd swaps the kind's width and depth
  int level = 1;
  int xp = 0;      // towards the next level
  int worker = 0;  // villager id, 0 none
  std::vector<Task> queue;     // production queue, front first
  int tasksGone = 0;           // tasks that have left the queue, done or cancelled; not saved
  std::vector<uint8_t> ready;  // finished units waiting, one Item id per unit
  uint8_t planted = 0;         // field or orchard carries a crop
  Item crop = Item::wheat;     // an orchard keeps its fruit here
  uint8_t seedPaid = 0;
  double plantedAt = 0;
  double ripeAt = 0;
  double buildStart = 0;
  double buildEnd = 0;   // > 0 while under construction
  double fireStart = 0;  // 0 = not burning
  int damage = 0;        // fire damage 0..3, 3 = ruin
  int fireGuard = 0;     // fire protection level bought
  double repairEnd = 0;
  std::vector<int> autoRecipes;  // recipe indices of the automatic mode
  int autoNext = 0;              // where the next automatic pass starts in autoRecipes
  uint8_t autoOn = 0;
  uint8_t autoNote = 0;  // Result code of why the automatic mode last stopped short
  double wateredAt = 0;  // 0 never

  // Whether the recipe index is in autoRecipes.
  bool hasAuto(int recipe) const;
};

// One inhabitant.
struct Villager {
  int id = 0;
  std::string name;
  Job job = Job::none;
  int level = 1;
  int xp = 0;    // progress inside the current level
  int home = 0;  // building ids, 0 none
  int work = 0;
  uint32_t look = 0;  // shapes the villager in the renderer
  std::array<uint8_t, kSkillCount> skills{};  // points in Loot, Pace, Carrying
  uint8_t sex = 0;
  uint8_t child = 0;    // bit 0 set for a child
  double bornAt = 0;    // 0 for villagers who came from outside
  float education = 0;  // a child's education 0..1
  // Worn head, body, feet, tool; each slot byte is its index, rarity 0 = empty.
  std::array<Gear, kGearSlots> gear{{{0}, {1}, {2}, {3}}};
  uint8_t autoWork = 0;  // bit 0: takes up work by himself when idle
  double sickUntil = 0;  // 0 = healthy
  int hospital = 0;      // building id of the hospital he lies in
};

// One tree, bush, rock or ore on a tile.
struct Nature {
  int x = 0;
  int y = 0;
  NatureKind kind = NatureKind::pine;
  uint32_t seed = 0;      // 0..999999, shapes it in the renderer
  double bornAt = 0;      // 0 for one there from the start
  float growSeconds = 0;  // 0 = grown
};

// core::Cost (a price in coins and up to two goods) is defined in core/content.h.

enum class VesselType : uint8_t { Rowboat, Cutter, Expedition, CargoShip, PassengerShip };
inline constexpr int kVesselTypeCount = 5;

enum class VesselState : uint8_t { Docked, Fishing, Sailing };

// What happens when a voyage arrives.
enum class Voyage : uint8_t { ReturnHome, Explore, ReturnFromExplore, Settle, Freight, Passengers };

// One of the player's boats, in order of creation.
struct Vessel {
  int32_t id = 0;  // from Game::nextVesselId
  VesselType type = VesselType::Rowboat;
  VesselState state = VesselState::Docked;
  Voyage voyage = Voyage::ReturnHome;  // meaningful while Sailing
  int32_t home = 0;     // island the boat belongs to
  int32_t target = -1;  // island a voyage goes to, -1 none
  int32_t fromX = 0;    // chart cell the voyage started from
  int32_t fromY = 0;
  int32_t toX = 0;      // chart cell the voyage goes to; docked: the home cell
  int32_t toY = 0;
  double departAt = 0;  // start of fishing while Fishing
  double arriveAt = 0;
  int32_t fish = 0;     // fish in the hold
  double nextCatch = 0;
  std::vector<Cargo> cargo;
  std::vector<Villager> aboard;  // whole copies of settlers or passengers
  int64_t stormPeriod = 0;       // last 360-s weather period checked for storm loss
  uint8_t stowed = 0;            // bit 0: out of the water
  float berthX = -1;             // berth on the island grid, -1 none
  float berthZ = 0;
  int32_t berthHeading = 0;      // quarter turns 0..3
  int32_t crew = 0;              // villager crewing a rowboat or cutter, 0 none
};

enum class IsleStatus : uint8_t { Undiscovered, Discovered, Settled };

// One island of the sea chart; the home island is 0, the others 1..9.
struct Isle {
  int32_t id = 0;
  int32_t x = 0;  // chart cell
  int32_t y = 0;
  uint32_t seed = 0;  // its name, and its terrain once settled
  IsleStatus status = IsleStatus::Undiscovered;
  std::string snapshot;  // save text of a settled island not being played
};

// ---- The game ----

struct Game {
  // A big order of a trading house.
  struct Contract {
    int32_t id = 0;
    uint32_t seed = 0;                // the house's name is isleName(seed)
    std::vector<Cargo> lines;         // 1..3 lines of distinct items
    std::vector<int32_t> delivered;   // units so far, one per line
    int32_t reward = 0;               // paid on completion besides the deposit
    int32_t deposit = 0;              // paid on acceptance, returned on completion
    int32_t xp = 0;
    double deadline = 0;  // open: end of the offer; taken: end of the delivery time
    bool taken = false;
  };

  // A firm of the share market.
  struct Firm {
    int32_t id = 0;
    uint32_t seed = 0;     // the firm's name is isleName(seed)
    int32_t sector = 0;    // 0..5
    float price = 0;       // kept in [0.5, 5000]
    float trend = 0;       // drift of log(price) per step
    float refPrice = 0;    // price at the last dividend check
    int32_t shares = 0;    // held by the player
    int64_t invested = 0;  // coins paid for the shares held
  };

  // A drift crate on the beach; roll fixes its content.
  struct Drift {
    int id = 0;
    int x = 0;
    int y = 0;
    uint32_t roll = 0;
  };

  struct Goal {
    int type = -1;  // GoalType, -1 = empty slot
    int target = 0;
    int start = 0;  // the type's counter when the goal was drawn
    int coins = 0;
    int xp = 0;
  };

  struct DailyTask {
    int type = -1;  // 0..7, -1 = empty slot
    int target = 0;
    int start = 0;
    int points = 0;  // 20 for every drawn task
  };

  // One run of a fire engine.
  struct FireRun {
    int32_t station = 0;  // fire station building id
    int32_t target = 0;   // burning building id; 0 once the fight is decided
    double departAt = 0;
    double arriveAt = 0;
    double fightEnd = 0;  // the outcome is decided now
    double backAt = 0;    // the run is removed after this
    uint8_t success = 0;  // drawn at dispatch
    float x = 0;          // centre of the burning building
    float z = 0;
    std::vector<RoutePt> route;  // road route; here t is the distance in tiles
  };

  // A notice for the shell to show once.
  struct News {
    std::string key;
    std::string args;
  };

  // One line of the event log.
  struct Event {
    double time = 0;  // lastTick when logged
    std::string key;
    std::string args;
    int8_t category = -1;  // eventCat(key) once the log has looked it up; -1 not yet (not saved)
  };

  // ---- Members, in save order ----
  std::array<float, kItemCount> mktFactor{};
  std::array<float, kItemCount> mktTrend{};
  double mktNext = 0;
  std::array<EcoBucket, kEcoHours> eco{};
  std::array<int, kItemCount> ecoInvSeen{};  // not saved
  int ecoCoinsSeen = 0;                      // not saved
  uint8_t ecoPrimed = 0;                     // not saved
  std::vector<Contract> contracts;
  int nextContractId = 1;
  double contractNext = 0;
  std::vector<Firm> firms;
  int nextFirmId = 1;
  double firmNext = 0;      // every 600 s
  double dividendNext = 0;  // every 21600 s
  uint8_t dayNight = 1;     // the shell's day/night setting, copied before every tick (not saved)
  int version = kStateVersion;
  uint64_t rng = kFreshRng;
  double createdAt = 0;
  double savedAt = 0;  // the last tick; the creation time on a new island
  int coins = 0;
  int64_t xp = 0;  // lifetime total; 64-bit because levels go to 100000
  int level = 1;
  std::array<int, kItemCount> inventory{};
  std::array<uint8_t, kItemCount> locked{};
  int warehouseLevel = 1;
  std::array<uint8_t, kTileCount> ground{};  // Ground codes; all water fresh
  std::array<uint8_t, kZoneCount> zoneOpen{};
  std::vector<Nature> nature;
  std::vector<Building> buildings;  // in the order built
  int nextBuildingId = 1;
  std::vector<Villager> villagers;
  uint32_t islandSeed = kHomeIslandSeed;
  std::vector<Gear> wardrobe;  // owned, not worn
  std::array<Gear, kShopOffers> shopOffers{};
  double shopNext = 0;
  int nextVillagerId = 1;
  double nextArrival = 0;
  std::vector<Gather> gathers;
  std::vector<Wild> wilds;
  std::vector<News> news;  // not saved
  std::vector<Event> events;
  double lastTick = 0;          // the game clock
  uint64_t eventCount = 0;      // events ever logged (not saved)
  int lastSeason = -1;          // not saved
  int storageFullLatch = -1;    // -1 fresh, 0 armed, 1 notice given (not saved)
  double fieldWeatherNext = 0;  // not saved
  std::vector<int> fireAlerted;  // burning buildings already handled (not saved)
  std::vector<FireRun> fireRuns;
  double fireNext = 0;
  double sickNext = 0;
  double mealNext = 0;   // every 480 s
  double drinkNext = 0;  // every 600 s
  float mealShare = 1.0f;
  int mealGroups = 3;
  float drinkShare = 1.0f;
  float lightShare = 0;
  int hungryMeals = 0;
  uint8_t strike = 0;
  uint8_t needsOn = 1;  // not saved
  double birthNext = 0;  // every 300 s
  double wolfNext = 0;
  int nextWildId = 1;  // not saved
  double wildNext = 0;
  double natureNext = 0;
  std::array<Order, kOrderSlots> orders{};
  std::vector<Wish> wishes;
  int festPoints = 0;
  uint32_t festUnlocks = 0;  // bits of the festival kinds unlocked
  int64_t festRound = -1;
  int64_t swapVolume = 0;
  int festDone = 0;
  std::vector<FestTask> festTasks;
  int64_t traderVisit = -1;
  std::vector<TraderBuy> traderBuys;
  std::vector<TraderSell> traderSells;
  double wishNext = 0;
  int wishesDone = 0;
  int master = 0;  // masterpieces made
  uint8_t shipState = 0;  // 1 docked and loading
  double shipBack = 0;
  double shipTime2 = 0;  // the docked ship leaves unfilled
  std::vector<Crate> shipCrates;
  int shipCoins = 0;
  int shipXp = 0;
  std::array<int, kStatCount> stats{};  // indexed by int(Stat)
  int dailyDay = -1;
  int dailyStreak = 0;
  std::vector<Drift> drifts;
  int nextDriftId = 1;  // not saved
  double driftNext = 0;
  std::array<Goal, kGoalSlots> goals{};
  int taskDay = -1;
  std::array<DailyTask, kTaskSlots> tasks{};
  std::array<uint8_t, kTaskSlots> taskClaimed{};
  int taskPoints = 0;
  int chestRound = 0;
  std::array<uint8_t, kTaskChests> chestOpened{};
  int wheelDay = -1;
  int wheelSpins = 0;
  std::array<int, kAchievementCount> ach{};
  std::array<int, kAlbumCards> album{};
  int albumDone = 0;
  int collected = 0;  // drift crates opened
  int64_t earned = 0;  // coins earned in total
  double gullAt = 0;
  double gullNext = 0;
  int gullSeed = 0;
  std::vector<Reward> levelChest;
  int chestSeen = 0;
  int isleId = 0;
  std::vector<Isle> isles;
  std::vector<uint8_t> fog;
  std::vector<Vessel> vessels;
  int nextVesselId = 1;
  int64_t seaRound = -1;

  // ---- Look-ups by id (nullptr for an unknown id, 0 included) ----
  // Pointers point into the member vectors: re-look up after any insertion
  // or removal, and keep ids across calls.
  Building* building(int id);
  const Building* building(int id) const;
  Villager* villager(int id);
  const Villager* villager(int id) const;
  const Wild* wildById(int id) const;

  // ---- Island queries, defined in core/queries.cpp ----
  int count(Kind kind) const;            // buildings of that kind, finished or not
  int storageUsed() const;               // units stored over all goods
  int storageCap() const;
  int beds() const;
  int joy() const;
  int farmers() const;                   // adult farmers
  int plantedFields() const;             // fields (not orchards) carrying a crop
  const Building* buildingAt(int x, int y) const;  // first whose rotated footprint covers it
  const Nature* natureAt(int x, int y) const;
  bool zoneOpenAt(int x, int y) const;   // inside the grid and its zone open
  Result canPlace(Kind kind, int x, int y, int ignoreId, int rot) const;
  bool hasCoastAccess(Kind kind, int x, int y) const;
  bool walkable(int x, int y, int targetX, int targetY) const;
};

// The villager's running job (the first in gathers), or nullptr.
Gather* gatherOf(Game& game, int villagerId);
const Gather* gatherOf(const Game& game, int villagerId);

}  // namespace core
