// The needs step, in the order it runs:
//   scheduling, the strike's pause of production, meals, the strike itself,
//   education, growing up, births, drinks and candles.
// Meals and births draw from the game's generator (births only), so the order
// of villagers and buildings walked here is part of the rules.
#include "core/life/needs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/economy/villagers.h"
#include "core/island/queries.h"
#include "core/island/seachart.h"
#include "core/life/foodgroups.h"
#include "core/life/mood.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "core/work/gatherjobs.h"

namespace core {

namespace {

constexpr int kFoodGroups = 5;
constexpr double kMealInterval = 480;
// A call long overdue serves at most three meals, 1440 s worth; tickNeeds drops whatever is still
// missed after that.
constexpr int kMealsPerCall = 3;
constexpr int kStrikeLevel = 4;  // hunger news and the strike come from this level on
constexpr int kStrikeMeals = 2;  // empty meals in a row that start a strike
constexpr int kKindergartenPlaces = 8;
constexpr int kSchoolPlaces = 12;
// With small steps, 1200 s of kindergarten give 0.5 and 1200 s of school the other 0.5, so full
// education takes a place through the whole childhood.
constexpr double kEducationSeconds = 2400;  // of care for a full education
constexpr double kGrownUpSeconds = 2400;
constexpr double kBirthInterval = 300;
constexpr uint32_t kBirthPercent = 40;
// The score at which joyMood leaves its unhappy band, so unhappy villages have no births.
constexpr int kBirthScore = 45;
constexpr double kDrinkInterval = 600;
constexpr const char* kNewbornName = "Kind";


std::string_view keyOf(Item id) {
  const ItemDef* def = item(id);
  return def != nullptr ? def->key : std::string_view();
}

// The foods of every group in item id order, built once from the catalogue.
struct FoodTable {
  std::array<std::vector<Item>, kFoodGroups> items;
  FoodTable() {
    for (int id = 0; id < kItemCount; ++id) {
      const int group = foodGroup(static_cast<Item>(id));
      // Items outside the five groups are left out; the range test also keeps the array index
      // valid.
      if (group >= 0 && group < kFoodGroups) items[group].push_back(static_cast<Item>(id));
    }
  }
};

const FoodTable& foodTable() {
  static const FoodTable table;
  return table;
}

// The group's food with the most units in storage, the lowest id on a tie;
// locked goods are never eaten. Returns -1 when the group has nothing.
int bestFood(const Game& game, int group) {
  int best = -1;
  int bestCount = 0;
  for (Item food : foodTable().items[group]) {
    const int id = static_cast<int>(food);
    const int count = game.inventory[id];
    if (count < 1 || game.locked[id] != 0) continue;
    // The list is in id order, so a strict comparison keeps the lower id on a tie: stocks of 4, 7
    // and 7 give the second food.
    if (count > bestCount) {
      best = id;
      bestCount = count;
    }
  }
  return best;
}

// Moving both ends by the same dt keeps each task's length and remaining time, as if the clock had
// stood still for it.
void pauseProduction(Game& game, double dt) {
  for (Building& building : game.buildings)
    for (Task& task : building.queue) {
      task.start += dt;
      task.end += dt;
    }
}

// Villagers eat one unit each in list order, so when food runs short those at the end go hungry.
// The rotation moves past the group just served: with food only in groups 0 and 2, the first
// villager eats from 0, the second finds 1 empty and eats from 2, and the third starts looking at
// 3.
void serveMeal(Game& game) {
  const size_t people = game.villagers.size();
  int portions = 0;
  int rotation = 0;
  std::array<bool, kFoodGroups> served{};
  std::array<int, kItemCount> eaten{};
  std::string list;
  for (const Villager& villager : game.villagers) {
    int food = -1;
    for (int offset = 0; offset < kFoodGroups && food < 0; ++offset) {
      const int group = (rotation + offset) % kFoodGroups;
      food = bestFood(game, group);
      if (food < 0) continue;
      // Taken at once, so the next villager's bestFood compares the reduced stocks.
      --game.inventory[food];
      ++eaten[food];
      served[group] = true;
      rotation = (group + 1) % kFoodGroups;
      ++portions;
    }
    // A villager without a home, or with one of unknown kind, is still recorded, with an empty
    // house key; a hungry one gets an empty food key.
    const Building* home = game.building(villager.home);
    const KindDef* homeKind = home != nullptr ? kind(home->kind) : nullptr;
    addMealRecord(list, villager.name, homeKind != nullptr ? homeKind->key : std::string_view(),
                  food >= 0 ? keyOf(static_cast<Item>(food)) : std::string_view());
  }
  // An empty village counts as fed. This avoids the division by zero below and clears the hungry
  // count, which ends a running strike.
  if (people == 0) {
    game.mealShare = 1.0f;
    game.mealGroups = 0;
    game.hungryMeals = 0;
    return;
  }
  std::string goods;
  for (int id = 0; id < kItemCount; ++id)
    if (eaten[id] > 0) addGood(goods, keyOf(static_cast<Item>(id)), eaten[id]);
  if (goods.empty()) goods = "L:";
  logEvent(game, "ev.meal_who", joinArgs({std::to_string(people), goods, list}));
  game.mealShare = static_cast<float>(portions) / static_cast<float>(people);
  game.mealGroups = static_cast<int>(std::count(served.begin(), served.end(), true));
  // Only a meal at which nobody ate counts as hungry; a single portion resets the count. It also
  // grows below level 4, where just the news is held back, so a village can reach level 4 with
  // enough empty meals for a strike.
  if (portions == 0) {
    ++game.hungryMeals;
    if (game.level >= kStrikeLevel) pushNews(game, {"needs.hungry", ""});
  } else {
    game.hungryMeals = 0;
  }
}

void updateStrike(Game& game, double now) {
  const bool want = game.level >= kStrikeLevel && game.hungryMeals >= kStrikeMeals;
  const bool striking = (game.strike & 1) != 0;
  // Jobs are stopped and news is given only when the state flips, not on each tick of a strike.
  if (want && !striking) {
    // Ids first: stopping a job may change the lists walked.
    std::vector<int> ids;
    ids.reserve(game.villagers.size());
    for (const Villager& villager : game.villagers) ids.push_back(villager.id);
    for (int id : ids) stopGather(game, id, now);
    pushNews(game, {"needs.strike", ""});
  } else if (!want && striking) {
    pushNews(game, {"needs.strike_end", ""});
  }
  game.strike = want ? 1 : 0;
}

// Places go to children in villager order, and a child without one gains nothing. With one staffed
// kindergarten and ten young children, the first eight gain; at dt 240 that is 0.1 each.
void educate(Game& game, double now, double dt) {
  int kindergarten = 0;
  int school = 0;
  for (const Building& building : game.buildings) {
    if (!finished(building) || building.worker == 0) continue;
    if (building.kind == Kind::kindergarten) kindergarten += kKindergartenPlaces;
    else if (building.kind == Kind::school) school += kSchoolPlaces;
  }
  int young = 0;
  int older = 0;
  for (const Villager& villager : game.villagers) {
    if (!isChild(villager)) continue;
    if (now - villager.bornAt < kYoungChildSeconds) ++young;
    else ++older;
  }
  int youngPlaces = std::min(kindergarten, young);
  int olderPlaces = std::min(school, older);
  const float gain = static_cast<float>(dt / kEducationSeconds);
  for (Villager& villager : game.villagers) {
    if (!isChild(villager)) continue;
    // A reference, so the decrement below uses up the pool of the child's own age group.
    int& places = now - villager.bornAt < kYoungChildSeconds ? youngPlaces : olderPlaces;
    if (places <= 0) continue;
    --places;
    villager.education = std::min(1.0f, villager.education + gain);
  }
}

// Education from 0 to 1 becomes a starting level from 1 to 4; 0.2 gives 0.6, rounded to 1, hence
// level 2. Clearing the child bit makes this happen once per villager.
void growUp(Game& game, double now) {
  for (Villager& villager : game.villagers) {
    if (!isChild(villager) || now - villager.bornAt < kGrownUpSeconds) continue;
    villager.child &= static_cast<uint8_t>(~1u);
    // std::lround rounds halves away from zero: education 0.5 gives level 3.
    villager.level = static_cast<int>(std::lround(3.0 * static_cast<double>(villager.education))) + 1;
    pushNews(game, {"fam.grown", joinArgs({villager.name, std::to_string(villager.level)})});
  }
}

// The first house where a couple has room for a child and the draw allows it,
// or 0. A house that fails before the draw takes none.
int birthHouse(Game& game) {
  for (size_t index = 0; index < game.buildings.size(); ++index) {
    const Building& house = game.buildings[index];
    if (!finished(house) || !isHouse(house.kind)) continue;
    int residents = 0;
    bool mother = false;
    bool father = false;
    for (const Villager& villager : game.villagers) {
      if (villager.home != house.id) continue;
      ++residents;
      if (isChild(villager)) continue;
      if ((villager.sex & 1) != 0) mother = true;
      else father = true;
    }
    // Children count as residents too, so a house filled by its own children has no more births.
    if (!mother || !father || residents >= buildingBeds(house)) continue;
    const int houseId = house.id;
    // Each suitable house draws in turn until one succeeds, so more suitable houses raise the
    // chance of a birth: with even draws, two give 0.4 + 0.6 * 0.4 = 0.64.
    if (rnd(game) % 100 < kBirthPercent) return houseId;
  }
  return 0;
}

void births(Game& game, double now) {
  if (game.birthNext <= 0) game.birthNext = now + kBirthInterval;
  if (now < game.birthNext) return;
  // Set before the checks, so a refused round also waits the full 300 s. Counting from now means a
  // long absence brings at most one birth.
  game.birthNext = now + kBirthInterval;
  // The strike flag and meal values are from this tick, but the drinks and candle shares are from
  // an earlier handout, since that step runs after births.
  if ((game.strike & 1) != 0 || needs(game).score < kBirthScore) return;
  const int houseId = birthHouse(game);
  if (houseId == 0) return;

  Villager child;
  child.id = game.nextVillagerId++;
  // Three draws in this order: name, look, sex.
  child.name = cleanVillagerName(isleName(rnd(game)).substr(0, 6));
  if (child.name.empty()) child.name = kNewbornName;
  child.look = rnd(game);
  child.sex = static_cast<uint8_t>((rnd(game) & 1u) ^ 1u);
  child.job = Job::none;
  child.level = 1;
  child.home = houseId;
  child.child = 1;
  child.bornAt = now;
  child.autoWork = 1;
  // Copied before the move below, which may leave child.name empty.
  const std::string name = child.name;
  game.villagers.push_back(std::move(child));
  pushNews(game, {"fam.born", name});
}

void drinksAndCandles(Game& game, double now) {
  if (now < game.drinkNext) return;
  // Snapshot from which the log at the end works out what drinks and candles used.
  const std::array<int, kItemCount> before = game.inventory;

  const int grown = adults(game);
  if (grown == 0) {
    game.drinkShare = 1.0f;
  } else {
    // One drink for three adults, rounded up: 7 adults need 3.
    const int needed = (grown + 2) / 3;
    int taken = 0;
    for (int id = 0; id < kItemCount && taken < needed; ++id) {
      if (!isDrink(static_cast<Item>(id)) || game.locked[id] != 0) continue;
      // Drinks are used up in item id order. The clamp to 0 keeps a negative stock from adding
      // units back.
      const int units = std::min(std::max(game.inventory[id], 0), needed - taken);
      game.inventory[id] -= units;
      taken += units;
    }
    game.drinkShare = static_cast<float>(taken) / static_cast<float>(needed);
  }
  // Counted from now, so unlike meals, missed handouts are not caught up.
  game.drinkNext = now + kDrinkInterval;

  const KindDef* chandler = kind(Kind::chandler);
  if (chandler != nullptr && game.level >= chandler->level) {
    int houses = 0;
    for (const Building& building : game.buildings)
      if (finished(building) && isHouse(building.kind)) ++houses;
    // One candle for two houses, rounded up: 5 houses need 3. Zero houses need none, which is why
    // the share below tests for that before dividing.
    const int needed = (houses + 1) / 2;
    const int candle = static_cast<int>(Item::candle);
    const int taken = game.locked[candle] != 0 ? 0 : std::min(needed, std::max(game.inventory[candle], 0));
    game.inventory[candle] -= taken;
    game.lightShare = houses == 0 ? 0.0f : static_cast<float>(taken) / static_cast<float>(needed);
  }

  std::string used;
  for (int id = 0; id < kItemCount; ++id)
    if (game.inventory[id] < before[id]) addGood(used, keyOf(static_cast<Item>(id)), before[id] - game.inventory[id]);
  if (!used.empty()) logEvent(game, "ev.drink", used);
}

}  // namespace

void tickNeeds(Game& game, double now, double dt) {
  if (game.needsOn != 1) return;
  if (game.mealNext <= 0) game.mealNext = now + kMealInterval;
  if (game.drinkNext <= 0) game.drinkNext = now + kDrinkInterval;

  // Uses the flag the previous call left, because dt is the time that has just passed. The call
  // that starts a strike therefore shifts nothing, and the one that ends it still does.
  if (dt > 0 && (game.strike & 1) != 0) pauseProduction(game, dt);

  // The meal clock advances from its own value to keep its rhythm. With mealNext 1000 and now
  // 3000, three meals are served and it stands at 2440; as that is still past, it restarts at
  // 3480.
  for (int meal = 0; meal < kMealsPerCall && now >= game.mealNext; ++meal) {
    serveMeal(game);
    game.mealNext += kMealInterval;
  }
  // A longer absence drops the meals missed beyond the catch-up.
  if (game.mealNext <= now) game.mealNext = now + kMealInterval;

  // Needs the meals done first: several empty meals caught up in one call can start the strike
  // here.
  updateStrike(game, now);
  if (dt > 0) educate(game, now, dt);
  // After educate, so the last stretch of care counts towards the level, and before births, so a
  // villager just grown up can already count as a parent.
  growUp(game, now);
  births(game, now);
  drinksAndCandles(game, now);
}

}  // namespace core
