/*
 * Checks how a game logs events and how the argument text of an event is written and read. A key
 * decides its category (0, 1 or 2), and core::logEvent trims against a separate cap for each
 * category, so the log tests rest on the mapping tested first. Those tests set lastTick before
 * logging, because it becomes the event time, and then read game.events, which runs from oldest to
 * newest. The argument tests join fields with the byte 0x1F and take them apart again; goods and
 * meal lists use further separators inside one field.
 */
#include "core/model/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/random.h"
#include "core/model/state.h"

namespace {

// A fresh game has lastTick 0, so a non-zero time shows that a logged event really took the clock
// of the game.
constexpr double kNow = 1700000000.0;

// ---- Categories ----

TEST(EventCategory, KeysFallIntoTheirCategories) {
  // The wolf keys match by their beginning, unlike the whole keys mentioned below: "wolfish" is 2,
  // while "wol" is too short, "Wolf.killed" differs in case and "ev.wolf" has the word in the
  // wrong place.
  struct Case {
    const char* key;
    int category;
  } cases[] = {
      {"ev.storage_full", 2}, {"wolf.killed", 2},     {"wolf", 2},           {"wolfish", 2},
      {"sea.storm_warning", 2}, {"sea.sunk", 2},      {"sea.settled", 2},    {"sea.found", 2},
      {"needs.hungry", 2},    {"needs.strike", 2},    {"needs.strike_end", 2},
      {"ev.used", 1},         {"ev.used_by", 1},      {"ev.meal", 1},        {"ev.meal_who", 1},
      {"ev.drink", 1},        {"ev.pay_build", 1},    {"ev.pay_up", 1},      {"ev.pay_zone", 1},
      {"ev.order", 1},        {"ev.order_goods", 1},  {"ev.wish", 1},        {"ev.fest_task", 1},
      {"ev.crate", 1},        {"ev.settle", 1},       {"ev.cargo", 1},       {"ev.discard", 1},
      {"ev.sold", 1},         {"ev.seed", 1},         {"ev.gear_bought", 1}, {"ev.lock", 1},
      {"ev.unlock", 1},       {"ev.field_cleared", 1}, {"ev.swap", 1},       {"ev.con_goods", 1},
      {"ev.auto_paid", 1},
      // Whole-key comparison: neighbours and prefixes of listed keys are ordinary.
      {"ev.wolf", 0},         {"wol", 0},             {"Wolf.killed", 0},    {"ev.use", 0},
      {"ev.used_byx", 0},     {"ev.seed_free", 0},    {"ev.bought", 0},      {"sea.sunk2", 0},
      {"needs.strike_", 0},   {"ev.storage_ful", 0},  {"fire.start", 0},     {"", 0},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(core::eventCat(entry.key), entry.category) << entry.key;
    // Both yes/no helpers have to agree with the category number; for a key of category 0 both
    // must be false.
    EXPECT_EQ(core::eventImportant(entry.key), entry.category == 2) << entry.key;
    EXPECT_EQ(core::eventTakes(entry.key), entry.category == 1) << entry.key;
  }
}

// ---- The log ----

void logMany(core::Game& game, const char* key, int count) {
  // The running number goes into args so that a test can tell which events survived: a count of 3
  // logs "0", "1" and "2".
  for (int index = 0; index < count; ++index) core::logEvent(game, key, std::to_string(index));
}

TEST(EventLog, EventTakesTheGameClockAndIsCounted) {
  core::Game game;
  game.lastTick = kNow;
  // The literal is split after \x1F because a hex escape swallows all hex digits that follow;
  // written as "\x1F48" it would be one oversized character instead of the separator and the text
  // 48.
  core::logEvent(game, "ev.bought", "L:wheat=3\x1F" "48");
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].time, kNow);
  EXPECT_EQ(game.events[0].key, "ev.bought");
  EXPECT_EQ(game.events[0].args, "L:wheat=3\x1F" "48");
  EXPECT_EQ(game.eventCount, 1u);
  // Logging alone queues no toast; that is the extra step of core::pushNews, tested further down.
  EXPECT_TRUE(game.news.empty());
}

TEST(EventLog, The201stOrdinaryEventDropsOnlyTheOldestOrdinary) {
  core::Game game;
  game.lastTick = kNow;
  core::logEvent(game, "fire.start", "first");
  core::logEvent(game, "ev.used", "taking");
  core::logEvent(game, "sea.sunk", "important");
  logMany(game, "fire.start", 200);
  // 201 ordinary events were logged, one over the cap of 200, so "first" goes. The 200 left plus
  // one of category 1 and one of category 2 make 202.
  EXPECT_EQ(game.events.size(), 202u);
  EXPECT_EQ(game.eventCount, 203u);  // the dropped one still counts
  EXPECT_EQ(game.events[0].key, "ev.used");
  EXPECT_EQ(game.events[1].key, "sea.sunk");
  EXPECT_EQ(game.events[2].args, "0");
  EXPECT_EQ(game.events.back().args, "199");
}

TEST(EventLog, The61stImportantEventDropsTheOldestImportantNotOlderOrdinary) {
  core::Game game;
  game.lastTick = kNow;
  logMany(game, "ev.made", 5);
  logMany(game, "wolf.killed", 61);
  // 61 important events are one over their cap of 60, so 5 + 60 = 65 remain. The older ev.made
  // events stay because their own category is far below its cap.
  ASSERT_EQ(game.events.size(), 65u);
  for (int index = 0; index < 5; ++index) EXPECT_EQ(game.events[index].key, "ev.made");
  EXPECT_EQ(game.events[5].args, "1");  // "0" was the oldest important one
  EXPECT_EQ(game.events.back().args, "60");
}

TEST(EventLog, EachCategoryKeepsItsCap) {
  core::Game game;
  game.lastTick = kNow;
  // The three categories alternate, so the events to drop never lie side by side: 900 are logged
  // and 460 remain.
  for (int round = 0; round < 300; ++round) {
    core::logEvent(game, "ev.made", "");
    core::logEvent(game, "ev.sold", "");
    core::logEvent(game, "needs.hungry", "");
  }
  int count[3] = {0, 0, 0};
  for (const auto& event : game.events) ++count[core::eventCat(event.key)];
  EXPECT_EQ(count[0], 200);
  EXPECT_EQ(count[1], 200);
  EXPECT_EQ(count[2], 60);
}

// The literal rule: walk from the oldest event and remove each one whose
// category is over its cap, until every count fits.
void trimPlain(std::vector<core::Game::Event>& events) {
  int count[3] = {0, 0, 0};
  for (const auto& event : events) ++count[core::eventCat(event.key)];
  // The lambda captures count by reference, so it sees each decrement made in the loop. The limits
  // written here and core::kEventCaps used below have to be changed together.
  auto over = [&] { return count[0] > 200 || count[1] > 200 || count[2] > 60; };
  size_t index = 0;
  while (over() && index < events.size()) {
    const int category = core::eventCat(events[index].key);
    if (count[category] > core::kEventCaps[category]) {
      // The index stays put after an erase because the next event slides into this place;
      // advancing as well would skip it.
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
      --count[category];
    } else {
      ++index;
    }
  }
}

TEST(EventLog, SinglePassTrimMatchesTheWalkingRule) {
  const char* keys[] = {"ev.made", "ev.used", "wolf.killed", "season.1", "ev.pay_up", "sea.found"};
  // This game serves purely as a random source, so drawing does not touch the log under test. It
  // lives outside the trial loop, which lets trials differ while each run of the test repeats the
  // same draws.
  core::Game random;
  for (int trial = 0; trial < 20; ++trial) {
    core::Game game;
    game.lastTick = kNow;
    // Some trials start from an oversized log, as a hand-edited save could hold.
    const int preload = trial % 2 ? core::rndRange(random, 0, 700) : 0;
    // These events go straight into the vector, past the trimming in logEvent. With up to 700 of
    // them, the first logged step may have to remove many events at once, not just one.
    for (int index = 0; index < preload; ++index) {
      core::Game::Event event;
      event.key = keys[core::rndRange(random, 0, 5)];
      // The "pre" prefix keeps these args distinct from the plain step numbers, so a wrongly kept
      // or dropped event shows up in the comparison.
      event.args = "pre" + std::to_string(index);
      game.events.push_back(event);
    }
    // The copy must be taken before the first step, so that both logs start from the same
    // untrimmed events.
    std::vector<core::Game::Event> plain = game.events;
    for (int step = 0; step < 600; ++step) {
      const char* key = keys[core::rndRange(random, 0, 5)];
      const std::string args = std::to_string(step);
      core::logEvent(game, key, args);
      core::Game::Event event;
      event.time = kNow;
      event.key = key;
      event.args = args;
      plain.push_back(event);
      trimPlain(plain);
      // A size mismatch has to end the test here, since the loop below uses the size of plain to
      // index game.events.
      ASSERT_EQ(game.events.size(), plain.size()) << "trial " << trial << " step " << step;
      for (size_t index = 0; index < plain.size(); ++index) {
        ASSERT_EQ(game.events[index].key, plain[index].key);
        ASSERT_EQ(game.events[index].args, plain[index].args);
      }
    }
  }
}

TEST(News, PushNewsLogsOneEventAndQueuesTheToast) {
  core::Game game;
  game.lastTick = kNow;
  core::Game::News news;
  news.key = "sea.sunk";
  news.args = "v:fishing";
  // One call must fill both lists with the same key and args; callers that also called logEvent
  // would log the event twice.
  core::pushNews(game, news);
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "sea.sunk");
  EXPECT_EQ(game.events[0].args, "v:fishing");
  EXPECT_EQ(core::eventCat(game.events[0].key), 2);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "sea.sunk");
  EXPECT_EQ(game.news[0].args, "v:fishing");
}

// ---- Argument strings ----

TEST(EventArgs, PositionFieldHasOneDecimal) {
  EXPECT_EQ(core::eventPos(12.5f, 30.0f), "@12.5,30.0");
  EXPECT_EQ(core::eventPos(0.0f, 47.96f), "@0.0,48.0");
  // -1.25 is exact in binary, so it is a true tie and goes to the even digit, -1.2. 3.05f is
  // stored as roughly 3.04999995, just below the tie, and gives 3.0.
  EXPECT_EQ(core::eventPos(-1.25f, 3.05f), "@-1.2,3.0");  // printf rounding of the float values
  float x = 0, y = 0;
  // argPosition finds the position among several fields, here the second, whereas parsePosition
  // takes a single field and fails on a missing comma or on text that is no number.
  ASSERT_TRUE(core::argPosition("k:field\x1F@12.5,30.0", x, y));
  EXPECT_FLOAT_EQ(x, 12.5f);
  EXPECT_FLOAT_EQ(y, 30.0f);
  EXPECT_FALSE(core::parsePosition("@12.5", x, y));
  EXPECT_FALSE(core::parsePosition("@a,b", x, y));
  EXPECT_FALSE(core::argPosition("k:field", x, y));
}

TEST(EventArgs, SplittingKeepsEmptyFieldsButAnEmptyTextHasNone) {
  EXPECT_TRUE(core::splitArgs("").empty());
  const auto one = core::splitArgs("Ada");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], "Ada");
  // Two separators in a row enclose an empty field, so two separators give three fields. Dropping
  // the empty one would shift the fields behind it.
  const auto three = core::splitArgs("a\x1F\x1F" "b");
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1], "");
  EXPECT_EQ(three[2], "b");
  EXPECT_EQ(core::joinArgs({"a", "", "b"}), "a\x1F\x1F" "b");
  EXPECT_EQ(core::joinArgs({}), "");
}

TEST(EventArgs, FieldFormsAndPlaceholders) {
  struct Case {
    const char* field;
    core::ArgForm form;
    const char* value;
    bool placeholder;
  } cases[] = {
      {"L:wheat=3", core::ArgForm::goods, "wheat=3", true},
      {"i:wheat", core::ArgForm::item, "wheat", true},
      {"k:field", core::ArgForm::kind, "field", true},
      {"v:fishing", core::ArgForm::boat, "fishing", true},
      {"t:gear.1.0", core::ArgForm::text, "gear.1.0", true},
      {"P:Ada\x1D\x1D", core::ArgForm::meal, "Ada\x1D\x1D", true},
      {"W:12", core::ArgForm::wild, "12", false},
      {"@1.0,2.0", core::ArgForm::position, "1.0,2.0", false},
      {"Ada", core::ArgForm::plain, "Ada", true},
      {"48", core::ArgForm::plain, "48", true},
      {"x:y", core::ArgForm::plain, "x:y", true},
      {"", core::ArgForm::plain, "", true},
  };
  for (const Case& entry : cases) {
    // An unknown prefix such as "x:" is no error: the field counts as plain and keeps its whole
    // text as the value, while known prefixes are cut off.
    EXPECT_EQ(core::argForm(entry.field), entry.form) << entry.field;
    EXPECT_EQ(core::argValue(entry.field), entry.value) << entry.field;
    EXPECT_EQ(core::argPlaceholder(entry.field), entry.placeholder) << entry.field;
  }
}

// The market's purchase event: three units of wheat for 48 coins.
TEST(EventArgs, GoodsListsAreWrittenAndRead) {
  EXPECT_EQ(core::joinArgs({core::goodsField(core::Item::wheat, 3), "48"}), "L:wheat=3\x1F" "48");
  std::string list;
  // The first call on an empty string writes the "L:" prefix, and later calls put a comma before
  // their entry.
  core::addGood(list, core::Item::wheat, 3);
  core::addGood(list, "plank", 2);
  EXPECT_EQ(list, "L:wheat=3,plank=2");
  const auto goods = core::parseGoods(list);
  ASSERT_EQ(goods.size(), 2u);
  EXPECT_EQ(goods[0].key, "wheat");
  EXPECT_EQ(goods[0].quantity, 3);
  EXPECT_EQ(goods[1].key, "plank");
  EXPECT_EQ(goods[1].quantity, 2);
  EXPECT_TRUE(core::parseGoods("L:").empty());
  EXPECT_TRUE(core::parseGoods("i:wheat").empty());
  // An unreadable quantity keeps its entry with quantity 0, so the list still has an element to
  // index here.
  EXPECT_EQ(core::parseGoods("L:wheat=x")[0].quantity, 0);
}

TEST(EventArgs, PrefixedFields) {
  EXPECT_EQ(core::itemField(core::Item::plank), "i:plank");
  EXPECT_EQ(core::kindField(core::Kind::sawmill), "k:sawmill");
  EXPECT_EQ(core::kindField("field"), "k:field");
  EXPECT_EQ(core::boatField("fishing"), "v:fishing");
  EXPECT_EQ(core::textField("gear.2.1"), "t:gear.2.1");
  EXPECT_EQ(core::wildField(7), "W:7");
  // The animal id is found although it is the second field. Without such a field the result is 0,
  // which no animal gets because nextWildId starts at 1.
  EXPECT_EQ(core::argWildId(core::joinArgs({"Ada", core::wildField(7)})), 7);
  EXPECT_EQ(core::argWildId("Ada"), 0);
}

TEST(EventArgs, MealListsAreWrittenAndRead) {
  std::string meal;
  core::addMealRecord(meal, "Ada", "cottage", "bread");
  // Empty parts keep their 0x1D separators, so a record still splits into name, home and item.
  // 0x1E stands between records.
  core::addMealRecord(meal, "Bo", "", "");
  EXPECT_EQ(meal, "P:Ada\x1D" "cottage\x1D" "bread\x1E" "Bo\x1D\x1D");
  const auto records = core::parseMeal(meal);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "Ada");
  EXPECT_EQ(records[0].homeKind, "cottage");
  EXPECT_EQ(records[0].itemKey, "bread");
  EXPECT_EQ(records[1].name, "Bo");
  EXPECT_EQ(records[1].homeKind, "");
  EXPECT_EQ(records[1].itemKey, "");
}

}  // namespace
