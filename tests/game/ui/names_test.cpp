// Names, shortages, cost lines and game-clock durations against the live
// game of the store, in English unless a case says otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/model/state.h"
#include "game/shell/app.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "store/store.h"
#include "tests/game/ui/price.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/text/fontdir.h"

namespace {

using core::Item;

// An App with the UI's fonts (GL calls recorded, not made) over a fresh game.
class Names : public testing::Test {
 protected:
  void SetUp() override {
    i18n::setLanguage("en");
    store::game() = core::Game{};
    testgl::installRecorder();
    std::string error;
    ASSERT_TRUE(app.ui.init(fonttest::fontDir(), &error)) << error;
    testgl::recorder().keepCalls = false;
  }
  void TearDown() override {
    testgl::clearTable();
    i18n::setLanguage("en");
  }
  static core::Game& game() { return store::game(); }
  game::App app;
};

using uitest::price;

TEST_F(Names, KindsGoodsJobsAndTitles) {
  EXPECT_EQ(game::kindName(core::Kind::chickencoop), "Chicken coop");
  EXPECT_EQ(game::itemName(Item::wood), "Pine wood");
  EXPECT_EQ(game::jobName(core::Job::farmer), "Farmer");
  EXPECT_EQ(game::itemName(static_cast<Item>(200)), "item.?");  // a damaged id still reads, never crashes

  core::Villager ada;
  ada.name = "Ada";
  ada.job = core::Job::farmer;
  EXPECT_EQ(app.villagerTitle(ada), "Ada  \xC2\xB7  Farmer");
  ada.child = 1;
  EXPECT_EQ(app.villagerTitle(ada), "Ada  \xC2\xB7  Child");

  i18n::setLanguage("ja");
  EXPECT_EQ(game::itemName(Item::wood), i18n::tr("item.wood"));
  EXPECT_NE(game::itemName(Item::wood), "Pine wood");
  EXPECT_EQ(game::kindName(core::Kind::bakery), i18n::tr("bld.bakery"));
}

TEST_F(Names, ShortagesOfPricesAndRecipes) {
  struct Case {
    core::Cost cost;
    int coins, wood, brick;  // what the game holds
    const char* missing;
  };
  const Case cases[] = {
      {price(200, Item::wood, 5), 80, 2, 0, "Missing: 120 coins, 3 Pine wood"},
      {price(200, Item::wood, 5), 200, 5, 0, ""},  // fully in stock: empty, not "Missing: "
      {price(0, Item::wood, 5, Item::brick, 2), 0, 9, 0, "Missing: 2 Bricks"},
      {price(5000, Item::brick, 1500), 0, 0, 0, "Missing: 5,000 coins, 1,500 Bricks"},
      {price(0, Item::wood, 0, Item::brick, -3), 0, 0, 0, ""},  // empty slots ask for nothing
      {price(10), 25, 0, 0, ""},
  };
  for (const Case& c : cases) {
    game().coins = c.coins;
    game().inventory[int(Item::wood)] = c.wood;
    game().inventory[int(Item::brick)] = c.brick;
    EXPECT_EQ(app.missingText(c.cost), c.missing) << c.missing;
  }

  // Coins are no part of a recipe; each input short of its quantity is named in order.
  core::Recipe bread = {};
  bread.nIn = 2;
  bread.inputs[0] = {Item::flour, 3};
  bread.inputs[1] = {Item::egg, 2};
  bread.inputs[2] = {Item::wood, 50};  // beyond the count of inputs: ignored
  game().coins = 0;
  game().inventory[int(Item::flour)] = 1;
  game().inventory[int(Item::egg)] = 0;
  EXPECT_EQ(app.missingText(bread), "Missing: 2 Flour, 2 Egg");
  game().inventory[int(Item::flour)] = 3;
  game().inventory[int(Item::egg)] = 2;
  EXPECT_EQ(app.missingText(bread), "");

  EXPECT_EQ(app.joinMissing({}), "");
  EXPECT_EQ(app.joinMissing({"a", "b"}), "Missing: a, b");
  i18n::setLanguage("ar");
  EXPECT_EQ(app.joinMissing({"x"}), i18n::fmt("miss.list", {"x"}));
  EXPECT_NE(app.joinMissing({"x"}), "Missing: x");
}

TEST_F(Names, CostLinePartsShowStockAgainstNeed) {
  struct Case {
    core::Cost cost;
    float maxWidth;
    std::vector<std::string> texts;
    std::vector<bool> met;
  };
  game().coins = 50;
  game().inventory[int(Item::wood)] = 2500;
  game().inventory[int(Item::brick)] = 3;
  const Case cases[] = {
      {price(0), 0, {"free"}, {true}},
      {price(40), 0, {"40"}, {true}},
      {price(120), 0, {"120"}, {false}},
      {price(0, Item::wood, 40), 0, {"999+/40"}, {true}},
      {price(0, Item::brick, 40), 0, {"3/40"}, {false}},
      {price(120, Item::wood, 40, Item::brick, 40), 0, {"120", "999+/40", "3/40"}, {false, true, false}},
      // Too wide for its room: a met part shows only its need; a short one keeps its stock.
      {price(120, Item::wood, 40, Item::brick, 40), 20, {"120", "40", "3/40"}, {false, true, false}},
      {price(0, Item::wood, 40), 1, {"40"}, {true}},
      {price(0, Item::wood, 1200), 0, {"999+/1,200"}, {true}},
  };
  for (const Case& c : cases) {
    const game::CostLine line = game::costLineParts(app, c.cost, c.maxWidth);
    ASSERT_EQ(line.count, int(c.texts.size()));
    for (int i = 0; i < line.count; ++i) {
      EXPECT_EQ(line.parts[i].text, c.texts[i]) << c.texts[0];
      EXPECT_EQ(line.parts[i].satisfied, c.met[i]) << line.parts[i].text;
    }
  }
  // Icons: the coin, then the goods' atlas cells (wood 13, bricks 31).
  const game::CostLine line = game::costLineParts(app, price(1, Item::wood, 1, Item::brick, 1), 0);
  EXPECT_EQ(line.parts[0].icon, 128);
  EXPECT_EQ(line.parts[1].icon, 13);
  EXPECT_EQ(line.parts[2].icon, 31);

  // Each part is 22 + 4 + its text + 8 wide at scale 1.
  const game::CostLine one = game::costLineParts(app, price(120), 0);
  EXPECT_FLOAT_EQ(one.width, 34 + app.ui.measure(1, "120"));
  const game::CostLine wide = game::costLineParts(app, price(120, Item::wood, 40), 0);
  const game::CostLine narrow = game::costLineParts(app, price(120, Item::wood, 40), wide.width - 1);
  EXPECT_FLOAT_EQ(narrow.width, 68 + app.ui.measure(1, "120") + app.ui.measure(1, "40"));
}

TEST_F(Names, GameTimeReadsASecondAsAMinute) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "1 min"},       {0.2, "1 min"},         {59, "59 min"},    {60, "1 h"},
      {61, "1 h 1 min"},  {1439, "23 h 59 min"},  {1440, "1 day"},   {1500, "1 day 1 h"},
      {2880, "2 days"},   {3000, "2 days 2 h"},   {-50, "1 min"},    {59.01, "1 h"},
      {14400000, "10000 days"},  // plain digits, no separators
      {std::nan(""), "1 min"},   {1e300, "6250000000000 days"},
  };
  for (const Case& c : cases) EXPECT_EQ(app.gameTimeText(c.seconds), c.text) << c.seconds;
  i18n::setLanguage("ja");
  EXPECT_EQ(app.gameTimeText(3000), i18n::fmt("gt.dn", {"2"}) + " " + i18n::fmt("gt.h", {"2"}));
}

}  // namespace
