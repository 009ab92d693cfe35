/*
 * Computes the villagers' needs and turns them into a score from 0 to 100, a mood from 0 to 3 and
 * a work speed factor. The path runs from needs through joyMood to moodWorkFactor. Nothing is
 * cached or changed: each call reads the game state afresh and walks the villagers and buildings.
 * countCare serves both the score and careCoverage, so the two agree.
 */
#include "core/life/mood.h"

#include <algorithm>
#include <cmath>

#include "core/island/queries.h"

namespace core {

namespace {

inline constexpr int kWellPlaces = 12;
inline constexpr int kTowerPlaces = 60;
inline constexpr int kKindergartenPlaces = 8;
inline constexpr int kSchoolPlaces = 12;
inline constexpr float kWorkFactors[4] = {0.7f, 0.9f, 1.0f, 1.15f};


int unlockLevel(Kind kindId) {
  const KindDef* def = kind(kindId);
  // An unknown kind gets level 99, which keeps its need switched off below that level.
  return def != nullptr ? def->level : 99;
}

struct Care {
  int young = 0;
  int older = 0;
  int kindergarten = 0;  // places
  int school = 0;
};

Care countCare(const Game& game) {
  Care care;
  for (const Villager& villager : game.villagers) {
    if (!isChild(villager)) continue;
    if (game.lastTick - villager.bornAt < kYoungChildSeconds) ++care.young;
    else ++care.older;
  }
  for (const Building& building : game.buildings) {
    // A kindergarten or school without a worker offers no places.
    if (!finished(building) || building.worker == 0) continue;
    if (building.kind == Kind::kindergarten) care.kindergarten += kKindergartenPlaces;
    else if (building.kind == Kind::school) care.school += kSchoolPlaces;
  }
  return care;
}

// The lower bounds belong to the better mood: 45 gives 1, 65 gives 2 and 85 gives 3. The result
// indexes kWorkFactors.
int moodOfScore(int score) { return score < 45 ? 0 : score < 65 ? 1 : score < 85 ? 2 : 3; }

}  // namespace

Needs needs(const Game& game) {
  Needs result;
  result.food = game.mealShare;
  // Three food groups already give full variety.
  result.variety = std::min(static_cast<float>(game.mealGroups) / 3.0f, 1.0f);

  result.waterOn = game.level > 1;
  // At level 1 water is not yet a need and its 20 points are granted in full. Later, two wells for
  // 30 people give 24 / 30 = 0.8, so 16 points.
  float waterTerm = 20.0f;
  if (game.level >= 2) {
    const float people = static_cast<float>(std::max<std::size_t>(1, game.villagers.size()));
    result.water = std::min(1.0f, static_cast<float>(waterCapacity(game)) / people);
    waterTerm = 20.0f * result.water;
  }

  result.drinksOn = game.level >= unlockLevel(Kind::brewery);
  if (result.drinksOn) result.drinks = game.drinkShare;

  result.decoration = static_cast<float>(joyOrderBonus(game)) / 20.0f;

  const Care care = countCare(game);
  result.careOn = care.young + care.older > 0;
  // Each age group is capped by its own places, so spare school places do not help young children.
  // Three young and one older child with a kindergarten but no school give 3 / 4.
  if (result.careOn)
    result.care = static_cast<float>(std::min(care.school, care.older) + std::min(care.kindergarten, care.young)) /
                  static_cast<float>(care.young + care.older);

  result.lightOn = game.level >= unlockLevel(Kind::chandler);
  float lightTerm = 0.0f;
  if (result.lightOn) {
    result.light = game.lightShare;
    lightTerm = 5.0f * result.light;
  }

  // Variety scales only the food part: full meals from one group give 35 x 0.67, about 23 points,
  // and without food variety adds nothing. The weights add up to 105, so the cap at 100 leaves a
  // little slack.
  float sum = 35.0f * result.food * (0.5f + 0.5f * result.variety);
  sum += waterTerm;
  sum += 15.0f * result.drinks;
  sum += 15.0f * result.care;
  sum += 15.0f * result.decoration;
  sum += lightTerm;
  // Written so that a broken share (not a number) reads as 0 instead of
  // reaching the integer conversion.
  const float clamped = sum > 100.0f ? 100.0f : (sum > 0.0f ? sum : 0.0f);
  result.score = static_cast<int>(std::round(clamped));
  return result;
}

int joyMood(const Game& game) { return moodOfScore(needs(game).score); }

float moodWorkFactor(const Game& game) {
  // 1.0 is neutral: mood affects work only from kMoodFromLevel on and with needsOn at 1.
  if (game.level < kMoodFromLevel || game.needsOn != 1) return 1.0f;
  return kWorkFactors[joyMood(game)];
}

int waterCapacity(const Game& game) {
  int places = 0;
  for (const Building& building : game.buildings) {
    if (!finished(building)) continue;
    if (building.kind == Kind::well) places += kWellPlaces;
    else if (building.kind == Kind::watertower) places += kTowerPlaces;
  }
  return places;
}

void careCoverage(const Game& game, int* young, int* youngCovered, int* older, int* olderCovered) {
  const Care care = countCare(game);
  if (young != nullptr) *young = care.young;
  if (youngCovered != nullptr) *youngCovered = std::min(care.kindergarten, care.young);
  if (older != nullptr) *older = care.older;
  if (olderCovered != nullptr) *olderCovered = std::min(care.school, care.older);
}

int adults(const Game& game) {
  return static_cast<int>(std::count_if(game.villagers.begin(), game.villagers.end(),
                                        [](const Villager& villager) { return !isChild(villager); }));
}

int children(const Game& game) { return static_cast<int>(game.villagers.size()) - adults(game); }

bool isDrink(Item item) {
  const int id = static_cast<int>(item);
  // Relies on the order of Item: whatever stands between applejuice and fruitpunch counts as a
  // drink.
  return item == Item::milk || (id >= static_cast<int>(Item::applejuice) && id <= static_cast<int>(Item::fruitpunch)) ||
         item == Item::beer;
}

}  // namespace core
