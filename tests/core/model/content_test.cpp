/*
 * Pins down the fixed catalogue of goods, jobs, building kinds, recipes, crops and natural growth,
 * along with the experience curve. An id is the index of its row, so the look-ups turn an id or a
 * key into a table row, and ids outside a table give null or a fallback value. The tests check
 * table sizes and id order first, then the keys, then selected rows written out in full. The
 * experience tests compare the cost of single levels and the running total with worked numbers and
 * a plain sum. The tables are only read here, so the tests share no changing state.
 */
#include "core/model/content.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::Item;
using core::Job;
using core::Kind;
using core::NatureKind;

// Accepts only letters from a to z, so digits, capitals, spaces and an empty key are refused.
bool isPlainKey(std::string_view key) {
  if (key.empty()) return false;
  for (char letter : key) {
    if (letter < 'a' || letter > 'z') return false;
  }
  return true;
}

// ---- Sizes and ids ----

TEST(Catalogue, TablesHaveTheirCounts) {
  // Each size is checked on the table and on its constant. Adding a row means changing both
  // numbers here, and the boundary ids used in the tests below as well.
  EXPECT_EQ(core::allItems().size(), 86u);
  EXPECT_EQ(core::allJobs().size(), 25u);
  EXPECT_EQ(core::allKinds().size(), 62u);
  EXPECT_EQ(core::allRecipes().size(), 71u);
  EXPECT_EQ(core::crops().size(), 22u);
  EXPECT_EQ(std::size(core::kGather), 14u);
  EXPECT_EQ(core::kItemCount, 86);
  EXPECT_EQ(core::kJobCount, 25);
  EXPECT_EQ(core::kKindCount, 62);
  EXPECT_EQ(core::kNatureKindCount, 14);
  EXPECT_EQ(core::kRecipeCount, 71);
  EXPECT_EQ(core::kCropCount, 22);
}

// The look-ups index the table directly, so a row in the wrong place would hand out the data of
// another id. Recipes have no id of their own and gather rows are compared by address, which shows
// that the look-up returns the table's row and not a copy.
TEST(Catalogue, RowIdEqualsItsIndex) {
  for (int index = 0; index < core::kItemCount; ++index) {
    const core::ItemDef* row = core::item(static_cast<Item>(index));
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(static_cast<int>(row->id), index);
  }
  for (int index = 0; index < core::kJobCount; ++index) {
    const core::JobDef* row = core::job(static_cast<Job>(index));
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(static_cast<int>(row->id), index);
  }
  for (int index = 0; index < core::kKindCount; ++index) {
    const core::KindDef* row = core::kind(static_cast<Kind>(index));
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(static_cast<int>(row->id), index);
  }
  for (int index = 0; index < core::kNatureKindCount; ++index) {
    const core::GatherDef* row = core::gatherDef(static_cast<NatureKind>(index));
    ASSERT_EQ(row, &core::kGather[index]);
    EXPECT_GT(row->hits, 0) << index;  // an empty row would mean a missing line
  }
  for (int index = 0; index < core::kRecipeCount; ++index) {
    EXPECT_EQ(core::recipe(index), &core::allRecipes()[static_cast<size_t>(index)]);
  }
}

// Ids read from a damaged save can be anything a byte holds.
TEST(Catalogue, IdsOutsideTheTablesGiveNothing) {
  // Each table is tried with the first id past its end and with 255, the largest value of a byte.
  EXPECT_EQ(core::item(static_cast<Item>(86)), nullptr);
  EXPECT_EQ(core::item(static_cast<Item>(255)), nullptr);
  EXPECT_EQ(core::job(static_cast<Job>(25)), nullptr);
  EXPECT_EQ(core::job(static_cast<Job>(255)), nullptr);
  EXPECT_EQ(core::kind(static_cast<Kind>(62)), nullptr);
  EXPECT_EQ(core::kind(static_cast<Kind>(255)), nullptr);
  EXPECT_EQ(core::gatherDef(static_cast<NatureKind>(14)), nullptr);
  EXPECT_EQ(core::gatherDef(static_cast<NatureKind>(255)), nullptr);
  // Recipe indices are plain ints, so negative values need their own check besides the upper
  // bound.
  EXPECT_EQ(core::recipe(-1), nullptr);
  EXPECT_EQ(core::recipe(71), nullptr);
  EXPECT_EQ(core::recipe(INT_MIN), nullptr);
  EXPECT_EQ(core::cropFor(static_cast<Item>(200)), nullptr);
  EXPECT_TRUE(core::recipesFor(static_cast<Kind>(200)).empty());
}

// ---- Keys ----

TEST(CatalogueKeys, EveryKeyRoundTripsAndIsUnique) {
  // One set per table, because a key has to be unique only within its own table; harbor, for
  // example, is both a kind and a job.
  std::set<std::string_view> itemKeys, jobKeys, kindKeys;
  for (const core::ItemDef& row : core::allItems()) {
    EXPECT_TRUE(isPlainKey(row.key)) << row.key;
    // insert reports false in second when the key is already present, which is how a duplicate is
    // noticed.
    EXPECT_TRUE(itemKeys.insert(row.key).second) << "duplicate item key " << row.key;
    bool found = false;
    // Goes from key to id, and two lines further on from id back to key. The second call omits the
    // flag, which is optional.
    EXPECT_EQ(core::itemByKey(row.key, &found), row.id) << row.key;
    EXPECT_TRUE(found) << row.key;
    EXPECT_EQ(core::item(core::itemByKey(row.key))->key, row.key);
  }
  for (const core::JobDef& row : core::allJobs()) {
    EXPECT_TRUE(isPlainKey(row.key)) << row.key;
    EXPECT_TRUE(jobKeys.insert(row.key).second) << "duplicate job key " << row.key;
    bool found = false;
    EXPECT_EQ(core::jobByKey(row.key, &found), row.id) << row.key;
    EXPECT_TRUE(found) << row.key;
    EXPECT_EQ(core::job(core::jobByKey(row.key))->key, row.key);
  }
  for (const core::KindDef& row : core::allKinds()) {
    EXPECT_TRUE(isPlainKey(row.key)) << row.key;
    EXPECT_TRUE(kindKeys.insert(row.key).second) << "duplicate kind key " << row.key;
    bool found = false;
    EXPECT_EQ(core::kindByKey(row.key, &found), row.id) << row.key;
    EXPECT_TRUE(found) << row.key;
    EXPECT_EQ(core::kind(core::kindByKey(row.key))->key, row.key);
  }
}

TEST(CatalogueKeys, LookUpsByKey) {
  struct Case {
    std::string_view key;
    // One key is looked up in three tables at once, and the number is the expected row index in
    // each.
    int item;  // expected result, -1 when the key is unknown
    int kind;
    int job;
  };
  const Case cases[] = {
      {"goldchain", 85, -1, -1},
      {"wheat", 0, -1, -1},
      {"tarroad", -1, 52, -1},
      {"field", -1, 0, -1},
      {"harbor", -1, 23, 24},  // the harbour kind and the harbour master share a key
      {"dairy", -1, 8, 5},
      {"none", -1, -1, 0},
      {"feller", -1, -1, 21},
      {"harbour", -1, -1, -1},  // keys keep the old spelling "harbor"
      {"Wheat", -1, -1, -1},    // case-sensitive
      {" wheat", -1, -1, -1},   // never trimmed
      {"wheat ", -1, -1, -1},
      {"whea", -1, -1, -1},     // same prefix, other length
      {"", -1, -1, -1},
  };
  for (const Case& test : cases) {
    // The flag starts as true so that a look-up which failed to clear it would be caught. It is
    // set again before each of the three calls.
    bool found = true;
    const Item item = core::itemByKey(test.key, &found);
    EXPECT_EQ(found, test.item >= 0) << test.key;
    // An unknown key returns row 0, the same answer as for the real key wheat. Only the flag tells
    // the two apart.
    EXPECT_EQ(static_cast<int>(item), test.item >= 0 ? test.item : 0) << test.key;

    found = true;
    const Kind kind = core::kindByKey(test.key, &found);
    EXPECT_EQ(found, test.kind >= 0) << test.key;
    EXPECT_EQ(static_cast<int>(kind), test.kind >= 0 ? test.kind : 0) << test.key;

    found = true;
    const Job job = core::jobByKey(test.key, &found);
    EXPECT_EQ(found, test.job >= 0) << test.key;
    EXPECT_EQ(static_cast<int>(job), test.job >= 0 ? test.job : 0) << test.key;
  }
  // Without a flag an unknown key is indistinguishable from row 0.
  EXPECT_EQ(core::itemByKey("nothing"), Item::wheat);
  EXPECT_EQ(core::kindByKey("nothing"), Kind::field);
}

// ---- Golden rows, as the catalogue tabulates them ----

TEST(CatalogueRows, Goods) {
  // The rows are written out as literal values and not derived from the table, so an accidental
  // edit of a price or colour fails here.
  struct Case {
    Item id;
    std::string_view key;
    int group, price, xp;
    uint32_t colour;
  };
  const Case cases[] = {
      {Item::wheat, "wheat", 0, 2, 1, 0xE8C45A},
      {Item::wood, "wood", 2, 6, 2, 0x9A6A3C},  // pine wood keeps the short key
      {Item::sugar, "sugar", 4, 16, 3, 0xFFFFFF},
      {Item::plank, "plank", 5, 22, 3, 0xC89457},
      {Item::goldore, "goldore", 2, 90, 8, 0xE9B949},
      {Item::leather, "leather", 5, 55, 7, 0x8A5A32},
      {Item::game, "game", 1, 20, 4, 0x8C6038},
      {Item::goldchain, "goldchain", 4, 260, 12, 0xE8C24A},
  };
  for (const Case& test : cases) {
    const core::ItemDef* row = core::item(test.id);
    // Stops the test on a missing row, since the lines below read through the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, test.key);
    EXPECT_EQ(row->group, test.group) << test.key;
    EXPECT_EQ(row->price, test.price) << test.key;
    EXPECT_EQ(row->xp, test.xp) << test.key;
    EXPECT_EQ(row->colour, test.colour) << test.key;
  }
  // These three indices lie well inside the table. Inserting or removing a good before one of them
  // would shift it, even if the first and last rows still looked right.
  EXPECT_EQ(static_cast<int>(Item::brick), 31);
  EXPECT_EQ(static_cast<int>(Item::apple), 49);
  EXPECT_EQ(static_cast<int>(Item::venison), 63);
}

TEST(CatalogueRows, Jobs) {
  // Keys and enumerators can differ from the everyday trade name, so each row ties the id to its
  // colour and training cost. The sawyer at 60 and the woodcutter at 50 would otherwise be easy to
  // swap.
  struct Case {
    Job id;
    std::string_view key;
    uint32_t colour;
    int trainCost;
  };
  const Case cases[] = {
      {Job::none, "none", 0x8A8A8A, 0},
      {Job::weaver, "weaver", 0x9C5FB5, 180},
      {Job::woodcutter, "woodcutter", 0xB0413E, 60},  // the sawyer
      {Job::goldsmith, "goldsmith", 0xE8C24A, 160},
      {Job::feller, "feller", 0x9A4A2E, 50},          // the woodcutter
      {Job::harbor, "harbor", 0x2E4A7A, 0},           // given by the harbour, never trained
  };
  for (const Case& test : cases) {
    const core::JobDef* row = core::job(test.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, test.key);
    EXPECT_EQ(row->colour, test.colour) << test.key;
    EXPECT_EQ(row->trainCost, test.trainCost) << test.key;
  }
}

TEST(CatalogueRows, Kinds) {
  // A building costs coins and up to two goods. A quantity of 0 marks a cost slot as unused.
  struct Case {
    Kind id;
    std::string_view key;
    int group, w, h;
    int coins;
    Item item1;
    int qty1;
    Item item2;
    int qty2;
    int level;
    Job job;
    int slots, beds, joy, maxCount;
    bool coast;
  };
  const Item none = Item::wheat;  // meaningless item of an unused cost slot
  const Case cases[] = {
      {Kind::field, "field", 0, 2, 2, 10, none, 0, none, 0, 1, Job::none, 0, 0, 0, 0, false},
      {Kind::sheeppen, "sheeppen", 1, 3, 3, 900, Item::plank, 4, Item::brick, 2, 9, Job::herder, 3, 0, 0, 0, false},
      {Kind::fishinghut, "fishinghut", 2, 2, 2, 350, none, 0, none, 0, 6, Job::fisher, 2, 0, 0, 0, true},
      {Kind::villa, "villa", 3, 3, 3, 2400, Item::plank, 6, Item::brick, 6, 12, Job::none, 0, 7, 4, 0, false},
      {Kind::harbor, "harbor", 4, 3, 3, 0, none, 0, none, 0, 99, Job::harbor, 0, 0, 0, 1, true},
      {Kind::road, "road", 6, 1, 1, 12, Item::stone, 1, none, 0, 3, Job::none, 0, 0, 0, 0, false},
      {Kind::huntlodge, "huntlodge", 2, 2, 2, 450, Item::plank, 3, none, 0, 4, Job::hunter, 0, 0, 0, 0, false},
      {Kind::shipyard, "shipyard", 2, 3, 2, 1500, Item::plank, 8, none, 0, 6, Job::shipwright, 2, 0, 0, 0, true},
      {Kind::pavilion, "pavilion", 5, 2, 2, 400, Item::plank, 4, none, 0, 4, Job::none, 0, 0, 8, 0, false},
      {Kind::watertower, "watertower", 7, 2, 2, 1500, Item::brick, 6, Item::plank, 4, 8, Job::none, 0, 0, 1, 0, false},
      {Kind::swapshop, "swapshop", 7, 2, 2, 1800, Item::plank, 6, Item::brick, 4, 6, Job::none, 0, 0, 1, 1, false},
      {Kind::lightfence, "lightfence", 5, 1, 1, 90, Item::plank, 1, none, 0, 2, Job::none, 0, 0, 2, 0, false},
  };
  for (const Case& test : cases) {
    const core::KindDef* row = core::kind(test.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, test.key);
    EXPECT_EQ(row->group, test.group) << test.key;
    EXPECT_EQ(row->w, test.w) << test.key;
    EXPECT_EQ(row->h, test.h) << test.key;
    EXPECT_EQ(row->cost.coins, test.coins) << test.key;
    EXPECT_EQ(row->cost.qty1, test.qty1) << test.key;
    // The good of an unused slot is not compared, because the placeholder is wheat, a real good
    // with id 0. For the field, only the quantity 0 is checked.
    if (test.qty1 > 0) {
      EXPECT_EQ(row->cost.item1, test.item1) << test.key;
    }
    EXPECT_EQ(row->cost.qty2, test.qty2) << test.key;
    if (test.qty2 > 0) {
      EXPECT_EQ(row->cost.item2, test.item2) << test.key;
    }
    EXPECT_EQ(row->level, test.level) << test.key;
    EXPECT_EQ(row->job, test.job) << test.key;
    EXPECT_EQ(row->slots, test.slots) << test.key;
    EXPECT_EQ(row->beds, test.beds) << test.key;
    EXPECT_EQ(row->joy, test.joy) << test.key;
    EXPECT_EQ(row->maxCount, test.maxCount) << test.key;
    EXPECT_EQ(row->coast, test.coast) << test.key;
  }
}

// The group look-up every rule asks (selling, upgrading houses, fires,
// births): the row's group, nothing for an unknown id, and exactly the three
// dwellings as houses.
TEST(CatalogueRows, KindGroupsAndHouses) {
  // Collects the houses in table order, so the comparison below fails both for a missing dwelling
  // and for another building that counts as one.
  std::vector<Kind> houses;
  for (const core::KindDef& row : core::allKinds()) {
    EXPECT_EQ(core::kindGroup(row.id), row.group) << row.key;
    if (core::isHouse(row.id)) houses.push_back(row.id);
  }
  EXPECT_EQ(houses, (std::vector<Kind>{Kind::cottage, Kind::townhouse, Kind::villa}));
  // Group 0 is a real group, the one the field belongs to, so an unknown id needs -1 to stay
  // distinct.
  EXPECT_EQ(core::kindGroup(static_cast<Kind>(62)), -1);
  EXPECT_EQ(core::kindGroup(static_cast<Kind>(255)), -1);
  EXPECT_FALSE(core::isHouse(static_cast<Kind>(255)));
}

// The one-field look-ups of the rules, the journal and the save writer: the
// row's value, and a harmless one for an id outside the table.
TEST(CatalogueRows, FieldLookUpsAndTheirFallbacks) {
  // Compares each look-up with the row itself for the whole table, so the values need not be
  // repeated here.
  for (const core::ItemDef& row : core::allItems()) {
    EXPECT_EQ(core::itemPrice(row.id), row.price) << row.key;
    EXPECT_EQ(core::itemXp(row.id), row.xp) << row.key;
    EXPECT_EQ(core::itemKey(row.id), row.key);
  }
  for (const core::KindDef& row : core::allKinds()) EXPECT_EQ(core::kindKey(row.id), row.key);
  EXPECT_EQ(core::itemPrice(static_cast<Item>(86)), 0);
  EXPECT_EQ(core::itemXp(static_cast<Item>(255)), 0);
  // A question mark cannot be mistaken for a real key, since keys consist of the letters a to z
  // only.
  EXPECT_EQ(core::itemKey(static_cast<Item>(86)), "?");
  EXPECT_EQ(core::kindKey(static_cast<Kind>(62)), "?");
  // The last valid id is 85, one less than the number of goods.
  EXPECT_TRUE(core::validItem(static_cast<Item>(85)));
  EXPECT_FALSE(core::validItem(static_cast<Item>(86)));
  EXPECT_FALSE(core::validItem(static_cast<Item>(255)));
}

TEST(CatalogueRows, Recipes) {
  struct Case {
    int index;
    Kind kind;
    Item out;
    int outQty, seconds, level;
    // Listed in slot order. The length of the list is also the expected number of inputs, so the
    // beehive with its empty list expects 0.
    std::vector<core::RecipeInput> inputs;
    // In these rows at most one of gearSlot and boat differs from -1. The boat recipe at index 26
    // has boat 4 and gearSlot -1, while the cloth recipe at index 20 has gearSlot 2 and boat -1.
    int gearSlot, tier, metal, boat;
  };
  const Case cases[] = {
      {0, Kind::chickencoop, Item::egg, 1, 300, 2, {{Item::chickenfeed, 1}}, -1, 1, 0, -1},
      {3, Kind::beehive, Item::honey, 1, 2400, 11, {}, -1, 1, 0, -1},
      {11, Kind::bakery, Item::cake, 1, 2700, 13, {{Item::flour, 2}, {Item::sugar, 1}, {Item::cream, 1}}, -1, 1, 0, -1},
      {20, Kind::weaver, Item::cloth, 1, 2700, 10, {{Item::leather, 2}, {Item::yarn, 1}}, 2, 3, 0, -1},
      {26, Kind::shipyard, Item::plank, 1, 3600, 10, {{Item::plank, 30}, {Item::cloth, 10}, {Item::brick, 8}}, -1, 4, 0, 4},
      {32, Kind::smithy, Item::ironore, 1, 4200, 13, {{Item::ironore, 3}, {Item::goldore, 2}}, 0, 5, 1, -1},
      {35, Kind::sawmill, Item::plank, 2, 540, 3, {{Item::oaklog, 2}}, -1, 1, 0, -1},
      {63, Kind::brewery, Item::beer, 3, 1200, 7, {{Item::wheat, 3}, {Item::herb, 1}}, -1, 1, 0, -1},
      {70, Kind::snackbar, Item::salad, 1, 600, 8,
       {{Item::cucumber, 1}, {Item::bellpepper, 1}, {Item::cauliflower, 1}}, -1, 1, 0, -1},
  };
  for (const Case& test : cases) {
    const core::Recipe* row = core::recipe(test.index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, test.kind) << test.index;
    EXPECT_EQ(row->out, test.out) << test.index;
    EXPECT_EQ(row->outQty, test.outQty) << test.index;
    EXPECT_EQ(row->seconds, test.seconds) << test.index;
    EXPECT_EQ(row->level, test.level) << test.index;
    // This has to stop the test on a mismatch, because the loop below uses nIn as the limit for
    // reading the expected list. A larger nIn would read past its end.
    ASSERT_EQ(row->nIn, static_cast<int>(test.inputs.size())) << test.index;
    // Runs over the three slots of the row and not just the used ones. For the sawmill's oak log
    // recipe, slot 0 is compared with the list and slots 1 and 2 must be empty.
    for (int slot = 0; slot < 3; ++slot) {
      const core::RecipeInput& input = row->inputs[slot];
      if (slot < row->nIn) {
        EXPECT_EQ(input.item, test.inputs[static_cast<size_t>(slot)].item) << test.index;
        EXPECT_EQ(input.qty, test.inputs[static_cast<size_t>(slot)].qty) << test.index;
      } else {  // unused pairs hold item 0 with quantity 0
        EXPECT_EQ(input.item, Item::wheat) << test.index;
        EXPECT_EQ(input.qty, 0) << test.index;
      }
    }
    EXPECT_EQ(row->gearSlot, test.gearSlot) << test.index;
    EXPECT_EQ(row->tier, test.tier) << test.index;
    EXPECT_EQ(row->metal, test.metal) << test.index;
    EXPECT_EQ(row->boat, test.boat) << test.index;
  }
}

TEST(CatalogueRows, RecipesForAKindInTableOrder) {
  // Turns the returned rows back into table indices by subtracting the table's start. This needs
  // recipesFor to return pointers into allRecipes; pointers to copies would make the subtraction
  // meaningless.
  auto indices = [](Kind kind) {
    std::vector<int> found;
    for (const core::Recipe* row : core::recipesFor(kind)) {
      found.push_back(static_cast<int>(row - core::allRecipes().data()));
    }
    return found;
  };
  // The bakery's rows lie in two separate runs, 9 to 11 and 55 to 57. A look-up that stopped at
  // the first row of another kind would lose the second run.
  EXPECT_EQ(indices(Kind::bakery), (std::vector<int>{9, 10, 11, 55, 56, 57}));
  EXPECT_EQ(indices(Kind::shipyard), (std::vector<int>{22, 23, 24, 25, 26}));
  EXPECT_EQ(indices(Kind::smithy), (std::vector<int>{27, 28, 29, 30, 31, 32}));
  // A valid kind without recipes gives an empty list, the same as an id outside the table.
  EXPECT_TRUE(indices(Kind::field).empty());
  EXPECT_TRUE(indices(Kind::huntlodge).empty());
}

TEST(CatalogueRows, Crops) {
  // The index is the position in the crop table, which differs from the id of the good: the apple
  // is crop 12 but good 49.
  struct Case {
    int index;
    Item item;
    int growSeconds, level, seedCost, yield;
    bool tree;
  };
  const Case cases[] = {
      {0, Item::wheat, 60, 1, 0, 2, false},
      {7, Item::strawberry, 4200, 12, 6, 2, false},
      {11, Item::sunflower, 2400, 9, 4, 3, false},
      {12, Item::apple, 1200, 6, 40, 4, true},
      {20, Item::grape, 2700, 13, 100, 5, true},
      {21, Item::kiwi, 3000, 14, 120, 4, true},
  };
  for (const Case& test : cases) {
    // A reference and not a copy, so that its address can be compared with the pointer cropFor
    // returns.
    const core::CropDef& row = core::crops()[static_cast<size_t>(test.index)];
    EXPECT_EQ(row.item, test.item) << test.index;
    EXPECT_EQ(row.growSeconds, test.growSeconds) << test.index;
    EXPECT_EQ(row.level, test.level) << test.index;
    EXPECT_EQ(row.seedCost, test.seedCost) << test.index;
    EXPECT_EQ(row.yield, test.yield) << test.index;
    EXPECT_EQ(row.tree, test.tree) << test.index;
    EXPECT_EQ(core::cropFor(test.item), &row) << test.index;
  }
  const core::CropDef* apple = core::cropFor(Item::apple);
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->growSeconds, 1200);
  EXPECT_TRUE(apple->tree);
  // Bread is a valid good but does not grow, so null here means that the good is not a crop, not
  // that the id is wrong.
  EXPECT_EQ(core::cropFor(Item::bread), nullptr);
  // A crop names its good: every crop is a good of the crops group, and none twice.
  std::set<Item> seen;
  for (const core::CropDef& row : core::crops()) {
    EXPECT_TRUE(seen.insert(row.item).second) << core::item(row.item)->key;
    EXPECT_EQ(core::item(row.item)->group, 0) << core::item(row.item)->key;
  }
}

TEST(CatalogueRows, NatureKinds) {
  // In the rows below the group goes with the job: group 0 is worked by the feller, 1 by the
  // quarrier and 2 by the forager.
  struct Case {
    NatureKind id;
    int group, hits;
    Item item;
    int qty;
    Job job;
    int growSeconds;
  };
  const Case cases[] = {
      {NatureKind::pine, 0, 4, Item::wood, 3, Job::feller, 2400},
      {NatureKind::oak, 0, 6, Item::oaklog, 3, Job::feller, 3600},
      {NatureKind::berryBush, 2, 3, Item::berry, 3, Job::forager, 900},
      {NatureKind::boulder, 1, 7, Item::stone, 6, Job::quarrier, 20},
      {NatureKind::mushrooms, 2, 2, Item::mushroom, 2, Job::forager, 360},
      {NatureKind::goldRock, 1, 9, Item::goldore, 1, Job::quarrier, 20},
  };
  for (const Case& test : cases) {
    // Natural growth has no text key in this table, so failures are reported by the number of the
    // id.
    const core::GatherDef* row = core::gatherDef(test.id);
    ASSERT_NE(row, nullptr);
    const int id = static_cast<int>(test.id);
    EXPECT_EQ(row->group, test.group) << id;
    EXPECT_EQ(row->hits, test.hits) << id;
    EXPECT_EQ(row->item, test.item) << id;
    EXPECT_EQ(row->qty, test.qty) << id;
    EXPECT_EQ(row->job, test.job) << id;
    EXPECT_EQ(row->growSeconds, test.growSeconds) << id;
  }
}

// ---- Experience curve ----

int64_t plainSumBelow(int level) {
  int64_t sum = 0;
  // Adds the cost of the levels below the given one, so level 1 costs nothing and level 3 costs 31
  // + 59 = 90. It is the slow reference for the faster total in the code under test.
  for (int step = 1; step < level; ++step) sum += core::xpForLevel(step);
  return sum;
}

TEST(Experience, LevelCurveGoldenValues) {
  // Up to level 20 the values follow 6 x level x level + 10 x level + 15. For level 10 that is 600
  // + 100 + 15 = 715. At level 21 the result is also multiplied by 1.1, and the largest levels
  // stop at one billion.
  struct Case {
    int level;
    int64_t xp;
  };
  const Case cases[] = {
      {1, 31},     // 6 + 10 + 15
      {2, 59},
      {10, 715},
      {20, 2615},  // the last purely quadratic level
      {21, 3158},  // 2871 x 1.1 = 3158.1, cut
      {65536, 1'000'000'000},  // a 32-bit square of this level would wrap to 0
      {100000, 1'000'000'000},
      {INT_MAX, 1'000'000'000},
  };
  for (const Case& test : cases) EXPECT_EQ(core::xpForLevel(test.level), test.xp) << test.level;
}

// Equal neighbours are allowed, because the curve is flat once it has reached the cap. The
// assertions end the sweep at the first bad level instead of reporting up to 100000 of them.
TEST(Experience, CurveNeverFallsAndStaysCapped) {
  int64_t previous = 0;
  for (int level = 1; level <= 100000; ++level) {
    const int64_t xp = core::xpForLevel(level);
    ASSERT_GE(xp, previous) << level;
    ASSERT_LE(xp, 1'000'000'000) << level;
    previous = xp;
  }
}

TEST(Experience, TotalToReachALevel) {
  // Reaching level 2 takes 31 experience, level 3 90, level 5 340, level 10 2295.
  EXPECT_EQ(core::xpToReachLevel(1), 0);
  // The total counts the levels already completed: level 2 needs only the 31 of level 1, and level
  // 3 adds the 59 of level 2.
  EXPECT_EQ(core::xpToReachLevel(2), 31);
  EXPECT_EQ(core::xpToReachLevel(3), 90);
  EXPECT_EQ(core::xpToReachLevel(5), 340);
  EXPECT_EQ(core::xpToReachLevel(10), 2295);
  // Levels below 1 cost nothing, down to the smallest int, where computing level - 1 would
  // overflow.
  EXPECT_EQ(core::xpToReachLevel(0), 0);
  EXPECT_EQ(core::xpToReachLevel(INT_MIN), 0);
}

// The running sum takes a shortcut past the cap; it must match the plain sum.
TEST(Experience, FastTotalMatchesPlainSum) {
  int64_t sum = 0;
  for (int level = 1; level <= 3000; ++level) {
    // The sum is compared before the cost of the current level is added, so at this point it
    // covers only the levels below.
    ASSERT_EQ(core::xpToReachLevel(level), sum) << level;
    sum += core::xpForLevel(level);
  }
  const int64_t top = core::xpToReachLevel(100000);
  EXPECT_EQ(top, plainSumBelow(100000));
  EXPECT_GT(top, int64_t{INT32_MAX} * 1000);  // far beyond 32 bits
  // Beyond the cap one more level adds exactly one billion, which is what makes a shortcut by
  // multiplication possible.
  EXPECT_EQ(core::xpToReachLevel(100001) - top, 1'000'000'000);
  // About 2.1 billion levels at one billion each come to roughly 2.1 x 10^18, below the 64-bit
  // limit of about 9.2 x 10^18. Adding them one by one would take far too long, so this call also
  // depends on the shortcut.
  EXPECT_GT(core::xpToReachLevel(INT_MAX), top);  // no wrap even at the top
}

}  // namespace
