/*
 * Builds small villages and checks how their needs add up to a score from 0 to 100, which then
 * picks a mood band and, from level 4 on, a factor on work. The full terms are 35 for food, 20 for
 * water, 15 each for drinks, care and decoration, and 5 for light. A need that is not yet switched
 * on at the village's level counts as full for water, drinks and care, but adds nothing for light.
 * The last test covers the item classes, food groups and drinks.
 */
#include "core/life/mood.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/island/builders.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addPerson;
using buildtest::kNow;
using buildtest::workIsland;

// A state whose needs are those of a fresh game: meals full with three groups,
// drinks served, no candles, needs on, no buildings; `people` adult villagers.
Game village(int level, int people) {
  Game game = workIsland();
  game.level = level;
  game.needsOn = 1;
  for (int person = 0; person < people; ++person) addPerson(game, Job::farmer);
  return game;
}

// Lays buildings out by their running number, 20 to a row, two cells apart, with rows three cells
// apart: number 21 stands at x 2, y 33. Tests write through the returned reference before they add
// the next building.
Building& finishedBuilding(Game& game, Kind kind) {
  const int slot = static_cast<int>(game.buildings.size());
  return *addBuilding(game, kind, (slot % 20) * 2, 30 + (slot / 20) * 3);
}

// The age counts back from the game's last tick, not from a time passed in, because needs() and
// careCoverage() take no time of their own.
Villager& child(Game& game, double age) {
  Villager& young = addPerson(game, Job::none, 0, true);
  young.bornAt = game.lastTick - age;
  return young;
}

// ---- The score ----

TEST(MoodNeeds, AFreshLevelOneVillageIsDelighted) {
  const Game game = village(1, 4);
  const Needs result = needs(game);
  EXPECT_FLOAT_EQ(result.food, 1.0f);
  EXPECT_FLOAT_EQ(result.variety, 1.0f);
  EXPECT_FLOAT_EQ(result.water, 1.0f);
  EXPECT_FLOAT_EQ(result.drinks, 1.0f);
  EXPECT_FLOAT_EQ(result.care, 1.0f);
  EXPECT_FLOAT_EQ(result.decoration, 0.0f);
  EXPECT_FLOAT_EQ(result.light, 0.0f);
  EXPECT_FALSE(result.waterOn);
  EXPECT_FALSE(result.drinksOn);
  EXPECT_FALSE(result.careOn);
  EXPECT_FALSE(result.lightOn);
  // Water, drinks and care add their full points although their needs are still off; decoration
  // and light add none.
  EXPECT_EQ(result.score, 85) << "35 + 20 + 15 + 15";
  EXPECT_EQ(joyMood(game), 3);
  EXPECT_FLOAT_EQ(moodWorkFactor(game), 1.0f) << "the mood bears on work from level 4 only";
}

TEST(MoodNeeds, WaterPlacesAgainstVillagers) {
  Game game = village(2, 13);
  Building& well = finishedBuilding(game, Kind::well);
  Needs result = needs(game);
  EXPECT_TRUE(result.waterOn);
  // A well serves 12 people, so the thirteenth is left out and the water term is 20 x 12/13 =
  // 18.46. The sum of 83.46 rounds to 83.
  EXPECT_FLOAT_EQ(result.water, 12.0f / 13.0f);
  EXPECT_EQ(result.score, 83) << "35 + 18.46 + 15 + 15";
  EXPECT_EQ(waterCapacity(game), 12);

  well.buildEnd = kNow + 100;
  result = needs(game);
  EXPECT_FLOAT_EQ(result.water, 0.0f) << "a well under construction gives no water";
  // The whole water term is gone: 35 + 15 + 15.
  EXPECT_EQ(result.score, 65);
  EXPECT_EQ(waterCapacity(game), 0);

  // The unfinished well still adds nothing, so the 60 places are the tower's alone.
  finishedBuilding(game, Kind::watertower);
  EXPECT_EQ(waterCapacity(game), 60);
  EXPECT_FLOAT_EQ(needs(game).water, 1.0f) << "capped at one place per villager";
}

TEST(MoodNeeds, AMissedMealCostsTheFoodTermOnly) {
  // Level 13, every other need full: water, drinks, care, a 20 % order bonus, light.
  Game game = village(13, 1);
  finishedBuilding(game, Kind::well);
  for (int fountain = 0; fountain < 2; ++fountain) finishedBuilding(game, Kind::fountain);
  game.lightShare = 1.0f;
  // Takes the 35 food points out of a sum of 105. The 70 left shows that the clamp to 100 comes
  // after the adding: clamping first would leave 65.
  game.mealShare = 0.0f;
  const Needs result = needs(game);
  EXPECT_TRUE(result.drinksOn);
  EXPECT_TRUE(result.lightOn);
  EXPECT_FLOAT_EQ(result.decoration, 1.0f);
  EXPECT_EQ(result.score, 70) << "20 + 15 + 15 + 15 + 5";
  EXPECT_EQ(joyMood(game), 2);

  game.mealShare = 1.0f;
  EXPECT_EQ(needs(game).score, 100) << "105 before the clamp";
}

TEST(MoodNeeds, FewFoodGroupsHalveTheFoodTermAtWorst) {
  // Variety is groups / 3, at most 1, and scales only half of the food term: 35 x (0.5 + variety /
  // 2). No group gives 17.5 and one group 23.33; the other 50 points are water, drinks and care.
  Game game = village(1, 4);
  game.mealGroups = 0;
  EXPECT_EQ(needs(game).score, 68) << "17.5 + 50, rounded half away from zero";
  game.mealGroups = 1;
  EXPECT_FLOAT_EQ(needs(game).variety, 1.0f / 3.0f);
  EXPECT_EQ(needs(game).score, 73) << "23.33 + 50";
  game.mealGroups = 5;
  EXPECT_FLOAT_EQ(needs(game).variety, 1.0f) << "three groups and more count fully";
}

TEST(MoodNeeds, DrinksCountFromTheBreweryLevel) {
  Game game = village(6, 5);  // five people: the well's joy rounds to no order bonus
  finishedBuilding(game, Kind::well);
  // An empty drink share costs nothing at level 6, where the need is off. At level 7 the same
  // share takes away the full 15 points, from 85 to 70.
  game.drinkShare = 0.0f;
  EXPECT_FALSE(needs(game).drinksOn);
  EXPECT_EQ(needs(game).score, 85);
  game.level = 7;
  EXPECT_TRUE(needs(game).drinksOn);
  EXPECT_EQ(needs(game).score, 70);
}

// ---- Children ----

TEST(MoodCare, StaffedKindergartensAndSchoolsGivePlaces) {
  Game game = village(5, 2);
  Building& staffed = finishedBuilding(game, Kind::kindergarten);
  // Places count only with a worker. The second kindergarten stays empty, so 8 of the 10 children
  // are covered and care is 0.8.
  staffed.worker = game.villagers[0].id;
  finishedBuilding(game, Kind::kindergarten);  // nobody works there
  for (int kid = 0; kid < 10; ++kid) child(game, 100);
  int young = 0, youngCovered = 0, older = 0, olderCovered = 0;
  careCoverage(game, &young, &youngCovered, &older, &olderCovered);
  EXPECT_EQ(young, 10);
  EXPECT_EQ(youngCovered, 8);
  EXPECT_EQ(older, 0);
  EXPECT_EQ(olderCovered, 0);
  const Needs result = needs(game);
  EXPECT_TRUE(result.careOn);
  EXPECT_FLOAT_EQ(result.care, 0.8f);
  EXPECT_EQ(adults(game), 2);
  EXPECT_EQ(children(game), 10);
}

TEST(MoodCare, AChildIsYoungUnderTwentyMinutes) {
  Game game = village(5, 1);
  Building& school = finishedBuilding(game, Kind::school);
  school.worker = game.villagers[0].id;
  // The two ages lie on either side of the limit of 1200 s. The school takes only the older child,
  // and with no kindergarten the younger stays uncovered, which makes care 1 of 2.
  child(game, 1199);
  child(game, 1200);
  int young = 0, youngCovered = 0, older = 0, olderCovered = 0;
  careCoverage(game, &young, &youngCovered, &older, &olderCovered);
  EXPECT_EQ(young, 1);
  EXPECT_EQ(youngCovered, 0);
  EXPECT_EQ(older, 1);
  EXPECT_EQ(olderCovered, 1);
  EXPECT_FLOAT_EQ(needs(game).care, 0.5f);
}

// ---- Mood and work ----

TEST(MoodWorkFactor, TheBandsOfTheScore) {
  // Level 4 without water or decoration: score = 35 x meal share + 30, with a
  // well + 20; the well's joy adds a 2 % order bonus, 1.5 points.
  struct Case {
    float mealShare;
    bool well;
    int score;
    int mood;
    float factor;
  };
  // The first four rows stand on either side of the band edges at 45 and 65. The last one adds up
  // to 33.5 + 30 + 20 + 1.5 = 85 and lands in the top band.
  const Case cases[] = {
      {14.0f / 35.0f, false, 44, 0, 0.7f},
      {15.0f / 35.0f, false, 45, 1, 0.9f},
      {34.0f / 35.0f, false, 64, 1, 0.9f},
      {1.0f, false, 65, 2, 1.0f},
      {33.5f / 35.0f, true, 85, 3, 1.15f},
  };
  for (const Case& c : cases) {
    Game game = village(4, 1);
    game.mealShare = c.mealShare;
    if (c.well) finishedBuilding(game, Kind::well);
    EXPECT_EQ(needs(game).score, c.score);
    EXPECT_EQ(joyMood(game), c.mood) << c.score;
    EXPECT_FLOAT_EQ(moodWorkFactor(game), c.factor) << c.score;
  }
}

TEST(MoodWorkFactor, NoEffectBelowLevelFourOrWithNeedsOff) {
  Game game = village(3, 1);
  // Without meals and without a well only drinks and care count, 30 points, which is the lowest
  // band. The mood is the same at levels 3 and 4; only its effect on work changes.
  game.mealShare = 0.0f;
  EXPECT_EQ(joyMood(game), 0);
  EXPECT_FLOAT_EQ(moodWorkFactor(game), 1.0f);
  game.level = 4;
  EXPECT_FLOAT_EQ(moodWorkFactor(game), 0.7f);
  // With needs off the factor is 1 even at level 4 and in the lowest band.
  game.needsOn = 0;
  EXPECT_FLOAT_EQ(moodWorkFactor(game), 1.0f);
}

TEST(MoodNeeds, ABrokenShareReadsAsNothing) {
  Game game = village(1, 1);
  game.mealShare = std::numeric_limits<float>::quiet_NaN();
  game.drinkShare = 1.0f;
  // The other terms would still give 50, so the 0 shows that the whole sum is dropped and not just
  // the food. Converting a NaN to an integer is undefined in C++, so it must be caught before the
  // score is rounded.
  EXPECT_EQ(needs(game).score, 0) << "not a number anywhere in the sum makes the score 0";
}

// ---- Item classes ----

TEST(MoodItems, FoodGroupsAndDrinks) {
  // Groups run from 0 to 4, and -1 means that the item does not count as a meal group. Drinks are
  // a separate class: those in the table have no food group.
  struct Case {
    Item item;
    int group;
    bool drink;
  };
  const Case cases[] = {
      {Item::wheat, -1, false},  {Item::corn, -1, false},      {Item::milk, -1, true},
      {Item::egg, 4, false},     {Item::sausage, 1, false},    {Item::bread, 0, false},
      {Item::plumcake, 0, false}, {Item::kiwi, 2, false},      {Item::apricotjam, 2, false},
      {Item::salad, 3, false},   {Item::cheese, 4, false},     {Item::venison, -1, false},
      {Item::game, -1, false},   {Item::applejuice, -1, true}, {Item::fruitpunch, -1, true},
      {Item::beer, -1, true},    {Item::goldchain, -1, false}, {Item::honey, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foodGroup(c.item), c.group) << item(c.item)->key;
    EXPECT_EQ(isDrink(c.item), c.drink) << item(c.item)->key;
  }
  int drinks = 0;
  for (int id = 0; id < kItemCount; ++id) drinks += isDrink(static_cast<Item>(id)) ? 1 : 0;
  // The table names four drinks; the total over all items also catches one that is added or lost
  // outside the table.
  EXPECT_EQ(drinks, 7);
  // No item from id 81 up has a food group, so an item added at the end that gets one fails here.
  for (int id = 81; id < kItemCount; ++id) EXPECT_EQ(foodGroup(static_cast<Item>(id)), -1) << id;
}

}  // namespace
}  // namespace core
