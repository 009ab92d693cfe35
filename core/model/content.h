// The catalogue: the game's fixed goods, jobs, building kinds, recipes, crops
// and nature kinds. Constant data compiled into the program; nothing changes it
// at run time. A row's key is its stable name in saves and the suffix of its
// text keys ("item.wheat", "bld.field", "job.farmer"; nature uses "nature.<id>").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace core {

// ---- Enumerations: each is the row index of its table, stored as one byte ----

enum class Item : uint8_t {
  wheat, corn, carrot, potato, sugarcane, cotton, pumpkin, strawberry,            //  0..7
  egg, milk, wool, honey, fish, wood, stone, clay,                                //  8..15
  chickenfeed, cowfeed, sheepfeed, flour, sugar, bread, cake, pumpkinpie,         // 16..23
  cream, butter, cheese, yarn, cloth, sweater, plank, brick,                      // 24..31
  smokedfish, fishsoup, jam, fries, popcorn, candle, oaklog, birchlog,            // 32..39
  palmlog, ironore, berry, mushroom, herb, copperore, tinore, silverore,          // 40..47
  goldore, apple, pear, cherry, plum, apricot, peach, orange,                     // 48..55
  lemon, grape, kiwi, bellpepper, cauliflower, cucumber, sunflower, venison,      // 56..63
  hide, applejuice, orangejuice, grapejuice, lemonade, fruitpunch, applepie,      // 64..70
  cherrycake, plumcake, compote, apricotjam, smokedmeat, leather, sunfloweroil,   // 71..77
  salad, game, sausage, beer, brooch, ring, belt, goldchain,                      // 78..85
};
inline constexpr int kItemCount = 86;

enum class Kind : uint8_t {
  field, chickencoop, cowbarn, sheeppen, beehive, feedmill, windmill, bakery,     //  0..7
  dairy, weaver, sawmill, mason, claypit, lumberjack, fishinghut, smokehouse,     //  8..15
  jamkitchen, snackbar, chandler, cottage, townhouse, villa, warehouse, harbor,   // 16..23
  townhall, market, tree, flowerbed, bench, fountain, lantern, hedge,             // 24..31
  path, depot, road, unpath, orchard, juicepress, oilmill, tannery,               // 32..39
  huntlodge, butcher, outfitter, smithy, shipyard, well, brewery, kindergarten,   // 40..47
  school, firestation, hospital, lighthouse, tarroad, pavilion, lanternarch,      // 48..54
  statue, goldsmith, watertower, swapshop, xmastree, snowman, lightfence,         // 55..61
};
inline constexpr int kKindCount = 62;

// Job 0 is "no job"; job 24 (harbour master) is given by the harbour, never trained.
enum class Job : uint8_t {
  none, farmer, herder, miller, baker, dairy, weaver, woodcutter,                 //  0..7
  mason, fisher, cook, beekeeper, hunter, butcher, smith, shipwright,             //  8..15
  brewer, teacher, firefighter, doctor, goldsmith, feller, quarrier, forager,     // 16..23
  harbor,                                                                         // 24
};
inline constexpr int kJobCount = 25;

enum class NatureKind : uint8_t {
  pine, oak, berryBush, stone, boulder, birch, palm, ironRock,                    //  0..7
  mushrooms, herbs, copperRock, tinRock, silverRock, goldRock,                    //  8..13
};
inline constexpr int kNatureKindCount = 14;

// The hand tools drawn on gathering villagers.
enum class Tool : uint8_t { axe, pick, basket };

inline constexpr int kRecipeCount = 71;
inline constexpr int kCropCount = 22;

// ---- Rows ----

// A price: coins and up to two goods. A quantity below 1 means that good is not
// asked for; its item is then meaningless.
struct Cost {
  int coins = 0;
  Item item1 = Item::wheat;
  int qty1 = 0;
  Item item2 = Item::wheat;
  int qty2 = 0;
};

// Groups: 0 crops, 1 animal products, 2 raw materials, 3 feed, 4 goods, 5 building materials.
struct ItemDef {
  Item id;
  std::string_view key;
  int group;
  int price;        // base market price in coins
  int xp;           // experience per unit
  uint32_t colour;  // 0xRRGGBB of the icon and chart line
};

struct JobDef {
  Job id;
  std::string_view key;
  uint32_t colour;  // 0xRRGGBB badge colour
  int trainCost;    // coins to train a villager for the job
};

// Groups: 0 farm land, 1 animals, 2 workshops and stores, 3 houses, 4 the town's
// fixed buildings, 5 decoration, 6 ways, 7 services.
struct KindDef {
  Kind id;
  std::string_view key;
  int group;
  int w, h;       // footprint in tiles before rotation
  Cost cost;
  int level;      // player level that unlocks it; 99 = never buildable
  Job job;        // job of its worker, Job::none for none
  int slots;      // production queue slots at level 1
  int beds;       // beds at level 1
  int joy;
  int maxCount;   // at most this many on an island; 0 = no limit
  bool coast;     // must be placed next to water
};

struct RecipeInput {
  Item item;
  int qty;
};

// For a clothing recipe (gearSlot >= 0) or a boat (boat >= 0) the output item
// only names the material (cloth, iron ore, planks); the product is the piece
// of clothing or the boat. Inputs beyond nIn hold {wheat, 0}.
struct Recipe {
  Kind kind;      // the building kind that makes it
  Item out;
  int outQty;
  int seconds;    // working time of one run before worker and level factors
  int level;      // player level that unlocks it
  RecipeInput inputs[3];
  int nIn;
  int gearSlot;   // -1 for goods, else the clothing slot 0..3
  int tier;       // building level the recipe needs
  int metal;      // 1 = the clothing piece is of metal
  int boat;       // -1 for goods, else the VesselType built
};

struct CropDef {
  Item item;        // the good harvested; also the crop's name
  int growSeconds;  // before the season factor
  int level;        // player level that unlocks it
  int seedCost;     // coins to plant it
  int yield;        // units per harvest
  bool tree;        // orchard fruit (orchards only), else field crop (fields only)
};

// Groups: 0 tree, 1 rock, 2 plant.
struct GatherDef {
  int group;
  int hits;         // work strokes to gather it
  Item item;        // the good gathered
  int qty;          // units per gathering
  Job job;          // feller, quarrier or forager
  int growSeconds;  // time a new or regrowing object takes to grow
};

// One row per NatureKind, in id order.
extern const GatherDef kGather[kNatureKindCount];

// ---- Queries ----
// Look-ups by id give nullptr for an id outside the table.

const ItemDef* item(Item id);
const JobDef* job(Job id);
const KindDef* kind(Kind id);
const GatherDef* gatherDef(NatureKind id);
bool validItem(Item id);  // an id inside the item table
int kindGroup(Kind id);  // KindDef::group; -1 for an id outside the table
int itemPrice(Item id);  // ItemDef::price; 0 for an id outside the table
int itemXp(Item id);     // ItemDef::xp; 0 for an id outside the table
// The row's key; "?" for an id outside the table, so that a damaged value
// still gives a readable line and never a crash.
std::string_view itemKey(Item id);
std::string_view kindKey(Kind id);
bool isHouse(Kind id);   // of group 3: cottage, town house, villa

std::span<const ItemDef> allItems();    // all 86 rows in id order
std::span<const JobDef> allJobs();      // all 25 rows in id order
std::span<const KindDef> allKinds();    // all 62 rows in id order

// Exact, case-sensitive key match. No match: item 0 / kind 0 / job 0 and *found false.
Item itemByKey(std::string_view key, bool* found = nullptr);
Kind kindByKey(std::string_view key, bool* found = nullptr);
Job jobByKey(std::string_view key, bool* found = nullptr);

const std::vector<Recipe>& allRecipes();               // the 71 recipes; a recipe's id is its index
std::vector<const Recipe*> recipesFor(Kind kindId);    // that kind's recipes in table order
const std::vector<const Recipe*>& kindRecipes(Kind kindId);  // the same, kept: asking allocates nothing
const Recipe* recipe(int index);                       // nullptr outside 0..70

const std::vector<CropDef>& crops();                   // the 22 crops
const CropDef* cropFor(Item itemId);                   // the crop yielding the item, or nullptr

// Experience of player level n: the step from level n to n + 1, capped at 1e9.
int64_t xpForLevel(int level);
// Experience total at which a level is reached: the sum of xpForLevel(1 .. level - 1).
// Exceeds 32 bits from about level 150; 0 for levels of 1 and below.
int64_t xpToReachLevel(int level);

}  // namespace core
