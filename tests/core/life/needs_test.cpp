/*
 * Drives tickNeeds on small hand-built villages and checks the state, news and events it leaves
 * behind. A test sets the next-due times that decide whether meals, drinks and candles or births
 * can act, then ticks with a clock time and, as a separate argument, the seconds that passed. Due
 * times not under test are pushed into the future, because an unwanted meal from an empty storage
 * would change the meal share, the hunger count and the strike. Birth tests also choose the
 * generator state beforehand, so that the outcome and the number of draws can be predicted.
 */
#include "core/life/needs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/seachart.h"
#include "core/model/events.h"
#include "core/model/random.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addPerson;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::kNow;
using buildtest::lastEvent;
using buildtest::newsCount;
using buildtest::stock;
using buildtest::workIsland;

// Needs on, a meal due now, drinks and births not due for a while.
Game village(int level, int people) {
  Game game = workIsland();
  game.level = level;
  game.needsOn = 1;
  // The due times must not be zero: zero means "not scheduled yet", and the first tick would then
  // set the time 480 s ahead without serving a meal.
  game.mealNext = kNow;
  game.drinkNext = kNow + 600;
  game.birthNext = kNow + 300;
  for (int person = 0; person < people; ++person) addPerson(game, Job::farmer);
  return game;
}

// What each villager ate at the last meal, from the event's "P:" field.
std::vector<std::string> eatenAtLastMeal(const Game& game) {
  std::vector<std::string> eaten;
  const Game::Event* meal = lastEvent(game, "ev.meal_who");
  // A missing event gives an empty list, which differs from a meal where nobody got food: that one
  // has an empty string per villager.
  if (meal == nullptr) return eaten;
  // The event also carries a head count and a goods list, so fields that are not in meal form are
  // skipped. The keys are stored as strings of their own and outlast the event.
  for (std::string_view field : splitArgs(meal->args))
    if (argForm(field) == ArgForm::meal)
      for (const MealRecord& record : parseMeal(field)) eaten.push_back(record.itemKey);
  return eaten;
}

// Places houses on a grid of ten columns, 4 tiles apart, starting at row 30. The slot is the
// building count before the addition, so the 13th building (slot 12) lands at x = 8, y = 34 and
// covers no earlier house. Callers use the returned reference at once, before another building is
// added.
Building& house(Game& game, Kind kind, int level) {
  const int slot = static_cast<int>(game.buildings.size());
  Building& building = *addBuilding(game, kind, (slot % 10) * 4, 30 + (slot / 10) * 4);
  building.level = level;
  return building;
}

// Sex 1 is a woman and 0 a man, which matters for the couples in the birth tests. A child is 100 s
// old unless the caller sets another bornAt; an adult is born at 0.
Villager& resident(Game& game, int home, int sex, bool child = false) {
  Villager& person = addPerson(game, Job::none, 0, child);
  person.home = home;
  person.sex = static_cast<uint8_t>(sex);
  person.bornAt = child ? kNow - 100 : 0;
  return person;
}

// ---- Meals ----

TEST(NeedsMeals, EveryVillagerEatsFromTheNextGroupThatHasFood) {
  struct Case {
    const char* why;
    int people;
    std::vector<std::pair<Item, int>> storage;
    Item lockedItem;  // wheat: nothing locked that matters
    std::vector<std::string> eaten;
    float share;
    int groups;
  };
  // The share is the number of villagers fed divided by all villagers, and groups counts the
  // different food groups eaten from. Two cheeses among seven people give 2 / 7, and one group
  // although two portions were served.
  const Case cases[] = {
      {"bread, then fish, then fruit: the rotation moves past the group used", 3,
       {{Item::bread, 5}, {Item::fish, 2}, {Item::apple, 9}}, Item::wheat, {"bread", "fish", "apple"}, 1.0f, 3},
      {"equal counts in a group: the lower item id", 1, {{Item::potato, 4}, {Item::carrot, 4}}, Item::wheat,
       {"carrot"}, 1.0f, 1},
      {"the largest count in a group wins", 1, {{Item::carrot, 2}, {Item::potato, 5}}, Item::wheat, {"potato"}, 1.0f,
       1},
      {"two cheeses for seven: the others go without", 7, {{Item::cheese, 2}}, Item::wheat,
       {"cheese", "cheese", "", "", "", "", ""}, 2.0f / 7.0f, 1},
      {"a locked good is never eaten", 2, {{Item::bread, 5}, {Item::fish, 1}}, Item::bread, {"fish", ""}, 0.5f, 1},
  };
  for (const Case& c : cases) {
    Game game = village(3, c.people);
    // Starts above zero so that the reset by a meal with food can be seen.
    game.hungryMeals = 1;
    for (const auto& [good, count] : c.storage) give(game, good, count);
    if (c.lockedItem != Item::wheat) game.locked[static_cast<int>(c.lockedItem)] = 1;
    tickNeeds(game, kNow, 0);
    EXPECT_EQ(eatenAtLastMeal(game), c.eaten) << c.why;
    EXPECT_FLOAT_EQ(game.mealShare, c.share) << c.why;
    EXPECT_EQ(game.mealGroups, c.groups) << c.why;
    EXPECT_EQ(game.hungryMeals, 0) << c.why << ": somebody ate";
    EXPECT_EQ(game.strike, 0) << c.why;
    EXPECT_EQ(game.mealNext, kNow + 480) << c.why;
  }
}

TEST(NeedsMeals, TheMealEventListsCountGoodsAndEveryVillager) {
  Game game = village(3, 2);
  const int home = house(game, Kind::cottage, 1).id;
  // The second villager gets neither a home nor, with a single bread in storage, a portion, so the
  // event has to show both parts of that record as empty.
  game.villagers[0].home = home;
  give(game, Item::bread, 1);
  tickNeeds(game, kNow, 0);
  const Game::Event* meal = lastEvent(game, "ev.meal_who");
  ASSERT_NE(meal, nullptr);
  // \x1F separates the fields, \x1E the villagers and \x1D the name, house and food of one
  // villager. The leading 2 counts the villagers, not the portions. The literal is cut after \x1D
  // because a hex escape takes in all hex digits that follow: the c of cottage or the b of bread
  // would become part of it.
  EXPECT_EQ(meal->args, "2\x1FL:bread=1\x1FP:V1\x1D" "cottage\x1D" "bread\x1EV2\x1D\x1D");
  EXPECT_EQ(stock(game, Item::bread), 0);
}

TEST(NeedsMeals, NoVillagersMeansAFullShareAndNoEvent) {
  Game game = village(5, 0);
  // Fed divided by villagers would be 0 / 0 here, so an empty village has a fixed share of 1, and
  // it clears the hunger count just as a meal with food does.
  game.hungryMeals = 3;
  tickNeeds(game, kNow, 0);
  EXPECT_FLOAT_EQ(game.mealShare, 1.0f);
  EXPECT_EQ(game.mealGroups, 0);
  EXPECT_EQ(game.hungryMeals, 0);
  EXPECT_EQ(lastEvent(game, "ev.meal_who"), nullptr);
}

TEST(NeedsMeals, ALongAbsenceRunsThreeMealsAndDropsTheRest) {
  Game game = village(3, 1);
  // Five meals are overdue: at 2000, 1520, 1040, 560 and 80 s before now. Three are served, and
  // the clock then restarts from now; going on from the old schedule would give kNow - 560
  // instead.
  game.mealNext = kNow - 2000;
  give(game, Item::bread, 10);
  tickNeeds(game, kNow, 0);
  EXPECT_EQ(stock(game, Item::bread), 7) << "three meals of one portion";
  EXPECT_EQ(game.mealNext, kNow + 480);
}

TEST(NeedsMeals, TheFirstCallSchedulesMealsAndDrinks) {
  Game game = village(3, 1);
  game.mealNext = 0;
  game.drinkNext = 0;
  give(game, Item::bread, 1);
  tickNeeds(game, kNow, 0);
  EXPECT_EQ(game.mealNext, kNow + 480);
  EXPECT_EQ(game.drinkNext, kNow + 600);
  EXPECT_EQ(stock(game, Item::bread), 1) << "nobody eats at the first call";
}

TEST(NeedsMeals, NothingHappensWhileNeedsAreOff) {
  Game game = village(5, 3);
  game.needsOn = 0;
  // The meal is long overdue and 60 s have passed, so a tick that ignored the switch would eat
  // bread and alter the fingerprint.
  game.mealNext = kNow - 5000;
  give(game, Item::bread, 5);
  const std::string before = fingerprint(game);
  tickNeeds(game, kNow, 60);
  EXPECT_EQ(fingerprint(game), before);
}

// ---- The strike ----

TEST(NeedsStrike, TwoEmptyMealsFromLevelFourStopTheVillage) {
  Game game = village(4, 2);
  // A job in the middle of its work. Just tickNeeds runs in this test, so nothing else advances or
  // removes the job before its stopping flag is checked.
  Gather job;
  job.villagerId = game.villagers[0].id;
  job.phase = GatherPhase::Working;
  job.workStart = kNow - 10;
  job.yieldAt = kNow + 100;
  job.legToX = 5;
  job.legToZ = 5;
  game.gathers.push_back(job);

  // No food was given, so this meal is empty: it raises the count to 1 and, from level 4, makes
  // news.
  tickNeeds(game, kNow, 0);
  EXPECT_EQ(game.hungryMeals, 1);
  EXPECT_EQ(newsCount(game, "needs.hungry"), 1);
  EXPECT_EQ(game.strike, 0) << "one empty meal is not yet a strike";

  tickNeeds(game, kNow + 480, 480);
  EXPECT_EQ(game.hungryMeals, 2);
  EXPECT_EQ(newsCount(game, "needs.hungry"), 2);
  EXPECT_EQ(newsCount(game, "needs.strike"), 1);
  EXPECT_EQ(game.strike, 1);
  ASSERT_EQ(game.gathers.size(), 1u);
  EXPECT_EQ(game.gathers[0].stopping, 1) << "every job is stopped when the strike begins";

  // The third empty meal finds the strike already on, so it must not announce it a second time.
  tickNeeds(game, kNow + 960, 480);
  EXPECT_EQ(newsCount(game, "needs.strike"), 1) << "a strike is announced once";

  // One fish for two villagers is enough. The strike ends as soon as somebody eats, not when the
  // whole village is fed.
  give(game, Item::fish, 1);
  tickNeeds(game, kNow + 1440, 480);
  EXPECT_EQ(game.strike, 0) << "the first meal with food ends it";
  EXPECT_EQ(game.hungryMeals, 0);
  EXPECT_EQ(newsCount(game, "needs.strike_end"), 1);
}

TEST(NeedsStrike, BelowLevelFourHungerIsCountedQuietly) {
  Game game = village(3, 2);
  // The same two empty meals that start a strike at level 4. The counter still rises here, but no
  // news and no strike follow from it.
  tickNeeds(game, kNow, 0);
  tickNeeds(game, kNow + 480, 480);
  EXPECT_EQ(game.hungryMeals, 2);
  EXPECT_EQ(game.strike, 0);
  EXPECT_EQ(newsCount(game, "needs.hungry"), 0);
  EXPECT_EQ(newsCount(game, "needs.strike"), 0);
}

TEST(NeedsStrike, ProductionTimesMoveWithEveryTickOfTheStrike) {
  Game game = village(4, 1);
  // The strike is set by hand together with the hunger count of 2 that belongs to it. The meal at
  // kNow + 100 then falls into the third tick.
  game.strike = 1;
  game.hungryMeals = 2;
  game.mealNext = kNow + 100;
  const int bakery = buildtest::addWorkshop(game, Kind::bakery);
  // The task runs from kNow - 380 to kNow + 100, so it is 480 s long with 100 s left.
  game.building(bakery)->queue.push_back({9, kNow - 380, kNow + 100});
  // Two ticks of the strike, then the meal with food that ends it.
  tickNeeds(game, kNow + 40, 40);
  tickNeeds(game, kNow + 80, 40);
  give(game, Item::bread, 5);
  // The three ticks move the task by 40 s each, so its end goes from kNow + 100 to kNow + 220. The
  // last 40 s count as well, although the meal inside that tick ends the strike. Unmoved, the task
  // would be 20 s overdue here.
  tickNeeds(game, kNow + 120, 40);
  EXPECT_EQ(game.strike, 0);
  const Task& task = game.building(bakery)->queue[0];
  EXPECT_EQ(task.end - (kNow + 120), 100) << "the task still has its 100 s left";
  EXPECT_EQ(task.start, kNow - 380 + 120);
}

// ---- Children ----

TEST(NeedsChildren, CarePlacesGoToTheFirstChildrenOfEachAge) {
  Game base = village(5, 0);
  base.mealNext = kNow + 480;
  const int school = buildtest::addWorkshop(base, Kind::school);
  const int kindergarten = buildtest::addWorkshop(base, Kind::kindergarten);
  // Age decides which building cares for a child: at 1500 s it is the school, at 100 s the
  // kindergarten.
  for (int older = 0; older < 2; ++older) resident(base, 0, 0, true).bornAt = kNow - 1500;
  for (int young = 0; young < 9; ++young) resident(base, 0, 0, true).bornAt = kNow - 100;

  // The runs work on copies of the same village. Ids stay the same in a copy, so school and
  // kindergarten also find the buildings of the unstaffed one.
  Game staffed = base;
  tickNeeds(staffed, kNow, 240);
  Game unstaffed = base;
  unstaffed.building(school)->worker = 0;
  unstaffed.building(kindergarten)->worker = 0;
  tickNeeds(unstaffed, kNow, 240);

  int educated = 0;
  for (const Villager& person : staffed.villagers)
    if (person.child) educated += person.education > 0 ? 1 : 0;
  EXPECT_EQ(educated, 2 + 8) << "12 school places for 2, 8 kindergarten places for 9";
  // Places are given out in list order, so the child added last is the one left over when nine ask
  // for eight places.
  const Villager& lastYoung = staffed.villagers.back();
  EXPECT_FLOAT_EQ(lastYoung.education, 0.0f) << "the ninth young child has no place";
  for (const Villager& person : staffed.villagers)
    if (person.child && person.id != lastYoung.id) {
      EXPECT_FLOAT_EQ(person.education, 0.1f) << "240 / 2400";
    }
  for (const Villager& person : unstaffed.villagers)
    if (person.child) {
      EXPECT_FLOAT_EQ(person.education, 0.0f) << "a care building needs its worker";
    }

  // The care places are staffed and taken, but education grows with the seconds passed, which are
  // zero here.
  Game noTime = base;
  tickNeeds(noTime, kNow, 0);
  for (const Villager& person : noTime.villagers)
    if (person.child) {
      EXPECT_FLOAT_EQ(person.education, 0.0f) << "no time, no education";
    }
}

TEST(NeedsChildren, EducationIsCappedAtOne) {
  Game game = village(5, 0);
  game.mealNext = kNow + 480;
  buildtest::addWorkshop(game, Kind::school);
  Villager& pupil = resident(game, 0, 0, true);
  // At 1300 s the pupil is of school age and still well short of growing up at 2400 s. The tick
  // would add 600 / 2400 = 0.25 to 0.95, which makes 1.2 without the cap.
  pupil.bornAt = kNow - 1300;
  pupil.education = 0.95f;
  tickNeeds(game, kNow, 600);
  EXPECT_FLOAT_EQ(game.villagers.back().education, 1.0f);
}

TEST(NeedsChildren, AChildGrowsUpAtTheLevelItsEducationEarned) {
  struct Case {
    float education;
    int level;
  };
  // The levels agree with 1 plus three times the education, rounded: 0.49 gives 1.47 and level 2,
  // while 0.5 gives 1.5 and level 3. The two middle cases stand on either side of that step.
  const Case cases[] = {{0.0f, 1}, {0.49f, 2}, {0.5f, 3}, {1.0f, 4}};
  for (const Case& c : cases) {
    Game game = village(5, 0);
    game.mealNext = kNow + 480;
    Villager& young = resident(game, 0, 0, true);
    young.bornAt = kNow - 2400;
    young.education = c.education;
    // The first child's fields are filled in before this one is added, since a growing list may
    // move its elements and leave the older reference dangling.
    Villager& baby = resident(game, 0, 0, true);
    baby.bornAt = kNow - 2399;
    tickNeeds(game, kNow, 0);
    EXPECT_EQ(game.villagers[0].child, 0) << "2400 s old: grown up";
    EXPECT_EQ(game.villagers[0].level, c.level) << "education " << c.education;
    EXPECT_EQ(game.villagers[1].child, 1) << "2399 s old: still a child";
    // One notice for two children: the one who is a second too young must not be announced. It
    // also guards the read of the last news entry below.
    ASSERT_EQ(newsCount(game, "fam.grown"), 1);
    EXPECT_EQ(game.news.back().args, "V1\x1F" + std::to_string(c.level));
  }
}

// ---- Births ----

// A content village (needs score well above 45) with its birth check due now.
Game birthVillage() {
  Game game = village(5, 0);
  // A meal due now would find no food and set the share to 0, which alone takes the needs score
  // below 45 and stops births.
  game.mealNext = kNow + 480;
  game.birthNext = kNow;
  return game;
}

// The generator value after `draws` draws from `rng`, and the draws.
std::vector<uint32_t> draws(uint64_t rng, int count) {
  // The state is passed by value, so drawing ahead does not advance the game's own generator.
  std::vector<uint32_t> values;
  for (int index = 0; index < count; ++index) values.push_back(rndStep(rng));
  return values;
}

// A generator state whose first draw lets a house have a child (below 40 of 100).
uint64_t luckyRng() {
  for (uint64_t state = 1;; ++state) {
    // rndStep advances the state it is given, so the test draw runs on a copy and the untouched
    // state is returned.
    uint64_t probe = state;
    if (rndStep(probe) % 100 < 40) return state;
  }
}

TEST(NeedsBirths, AChildIsBornIntoTheFirstHouseWithRoom) {
  Game game = birthVillage();
  // The first cottage is full with its couple: 2 beds at level 1, no draw.
  const int full = house(game, Kind::cottage, 1).id;
  resident(game, full, 1);
  resident(game, full, 0);
  // The second has room at level 2 (3 beds).
  const int roomy = house(game, Kind::cottage, 2).id;
  resident(game, roomy, 1);
  resident(game, roomy, 0);
  game.rng = luckyRng();
  // The full house takes no draw, so the first value already belongs to the second house. The
  // order matters: name, look and sex are checked against the values at index 1, 2 and 3.
  const std::vector<uint32_t> expected = draws(game.rng, 4);  // house, name, look, sex
  const int newId = game.nextVillagerId;

  tickNeeds(game, kNow, 0);
  ASSERT_EQ(game.villagers.size(), 5u);
  const Villager& baby = game.villagers.back();
  EXPECT_EQ(baby.id, newId);
  EXPECT_EQ(game.nextVillagerId, newId + 1);
  EXPECT_EQ(baby.home, roomy);
  EXPECT_EQ(baby.child, 1);
  EXPECT_EQ(baby.bornAt, kNow);
  EXPECT_EQ(baby.level, 1);
  EXPECT_EQ(baby.job, Job::none);
  EXPECT_FLOAT_EQ(baby.education, 0.0f);
  EXPECT_EQ(baby.autoWork, 1);
  EXPECT_EQ(baby.name, isleName(expected[1]).substr(0, 6));
  EXPECT_EQ(baby.look, expected[2]);
  // The lowest bit is flipped: an even draw gives 1, a girl, and an odd draw gives 0, a boy.
  EXPECT_EQ(baby.sex, (expected[3] & 1u) ^ 1u);
  EXPECT_EQ(newsCount(game, "fam.born"), 1);
  EXPECT_EQ(game.news.back().args, baby.name);
  EXPECT_EQ(game.birthNext, kNow + 300);

  // The house of three is full now: the next check finds no room anywhere.
  const uint64_t rngBefore = game.rng;
  // Only the birth check is due at this time; the meal follows at kNow + 480 and the drinks at
  // kNow + 600.
  tickNeeds(game, kNow + 300, 300);
  EXPECT_EQ(game.villagers.size(), 5u);
  EXPECT_EQ(game.rng, rngBefore) << "houses without room take no draw";
}

TEST(NeedsBirths, NoChildWithoutACoupleOrWhenTheVillageIsUnhappy) {
  struct Case {
    const char* why;
    int secondSex;
    bool secondChild;
    uint8_t strike;
    float mealShare;
  };
  // The draw would succeed in each case, and the first resident is a woman, so it is the named
  // condition that must prevent the birth.
  const Case cases[] = {
      {"two women are no couple", 1, false, 0, 1.0f},
      {"a child is no parent", 0, true, 0, 1.0f},
      {"no births during a strike", 0, false, 1, 1.0f},
      {"no births when the needs score is below 45", 0, false, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Game game = birthVillage();
    game.strike = c.strike;
    game.hungryMeals = c.strike ? 2 : 0;
    // No meal is due in this tick, so the share set here is the one that enters the needs score.
    game.mealShare = c.mealShare;
    const int home = house(game, Kind::cottage, 3).id;
    resident(game, home, 1);
    resident(game, home, c.secondSex, c.secondChild);
    game.rng = luckyRng();
    const size_t people = game.villagers.size();
    tickNeeds(game, kNow, 0);
    EXPECT_EQ(game.villagers.size(), people) << c.why;
    EXPECT_EQ(game.birthNext, kNow + 300) << c.why << ": the check is spent all the same";
  }
}

TEST(NeedsBirths, AFailedDrawMovesOnToTheNextHouse) {
  Game game = birthVillage();
  const int first = house(game, Kind::cottage, 2).id;
  resident(game, first, 1);
  resident(game, first, 0);
  const int second = house(game, Kind::cottage, 2).id;
  resident(game, second, 1);
  resident(game, second, 0);
  // A state whose first draw fails (40 or more) and whose second succeeds.
  uint64_t state = 1;
  for (;; ++state) {
    uint64_t probe = state;
    // The left side of && is evaluated first, so the two calls see the first and the second draw
    // in that order. Each house with room and a couple takes one draw.
    if (rndStep(probe) % 100 >= 40 && rndStep(probe) % 100 < 40) break;
  }
  game.rng = state;
  tickNeeds(game, kNow, 0);
  ASSERT_EQ(game.villagers.size(), 5u);
  EXPECT_EQ(game.villagers.back().home, second);
}

// ---- Drinks and candles ----

TEST(NeedsDrinks, DrinksAreTakenInItemOrderUpToOnePerThreeAdults) {
  // One drink per three adults, rounded up: 10 / 3 gives 4. Milk comes before beer, so the single
  // milk goes first and beer covers the other 3, which leaves 2 of the 5.
  Game game = village(5, 10);
  game.mealNext = kNow + 480;
  game.drinkNext = kNow;
  give(game, Item::milk, 1);
  give(game, Item::beer, 5);
  tickNeeds(game, kNow, 0);
  EXPECT_EQ(stock(game, Item::milk), 0);
  EXPECT_EQ(stock(game, Item::beer), 2) << "10 adults need 4 drinks: 1 milk and 3 beer";
  EXPECT_FLOAT_EQ(game.drinkShare, 1.0f);
  EXPECT_EQ(game.drinkNext, kNow + 600);
  const Game::Event* used = lastEvent(game, "ev.drink");
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->args, "L:milk=1,beer=3");
}

TEST(NeedsDrinks, CandlesLightHalfTheHousesFromTheChandlersLevel) {
  struct Case {
    const char* why;
    int level;
    int candles;
    bool locked;
    float light;
  };
  // Half the finished houses, rounded up, need a candle: 5 houses need 3, so 2 candles give a
  // share of 2 / 3 and 9 candles a full one.
  const Case cases[] = {
      {"5 houses need 3 candles, 2 in storage", 13, 2, false, 2.0f / 3.0f},
      {"enough candles", 13, 9, false, 1.0f},
      {"locked candles are not burned", 13, 9, true, 0.0f},
      {"below the chandler's level the share keeps its value", 12, 9, false, 0.25f},
  };
  for (const Case& c : cases) {
    Game game = village(c.level, 0);
    game.mealNext = kNow + 480;
    game.drinkNext = kNow;
    // A value that none of the computed shares equals, so an untouched share can be told from one
    // that was set again.
    game.lightShare = 0.25f;
    for (int index = 0; index < 5; ++index) house(game, Kind::cottage, 1);
    house(game, Kind::cottage, 1).buildEnd = kNow + 50;  // unfinished: needs no candle
    give(game, Item::candle, c.candles);
    if (c.locked) game.locked[static_cast<int>(Item::candle)] = 1;
    tickNeeds(game, kNow, 0);
    EXPECT_FLOAT_EQ(game.lightShare, c.light) << c.why;
    EXPECT_FLOAT_EQ(game.drinkShare, 1.0f) << c.why << ": no adults, nothing to drink";
  }
}

TEST(NeedsDrinks, AnEmptyStorageServesNothingAndLogsNothing) {
  Game game = village(5, 4);
  game.mealNext = kNow + 480;
  game.drinkNext = kNow;
  // Locked milk counts as no milk. The four adults would need 2 drinks and get none, so the share
  // is 0 and the milk stays in storage.
  game.locked[static_cast<int>(Item::milk)] = 1;
  give(game, Item::milk, 3);
  tickNeeds(game, kNow, 0);
  EXPECT_FLOAT_EQ(game.drinkShare, 0.0f);
  EXPECT_EQ(stock(game, Item::milk), 3);
  EXPECT_EQ(lastEvent(game, "ev.drink"), nullptr);
}

}  // namespace
}  // namespace core
