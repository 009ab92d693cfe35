// The catalogue's tables and look-ups.
//
// Sections:
//   GOODS        86 rows, one per Item
//   JOBS         25 rows, one per Job
//   KINDS        62 building kinds, one per Kind
//   RECIPES      71 production recipes (a recipe's id is its place here)
//   CROPS        22 field and orchard crops
//   NATURE       14 nature kinds, one per NatureKind
//   CHECKS       compile-time checks that every table is complete and in id order
//   LOOK-UPS     by id and by key
//   EXPERIENCE   the level curve and its running sum
#include "core/model/content.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace core {
namespace {

// ---- GOODS --------------------------------------------------------------------
// id, key, group, price, xp, colour
namespace itemtable {
using enum Item;
// A row's position must equal the numeric value of its Item, because rowAt() uses the id directly
// as an index and never compares it with the row's own id. A new good therefore goes at the place
// its enum value dictates, not at the end of its group. Each table sits in its own namespace, so
// all of them can be called kRows and can import enums whose names would collide elsewhere.
constexpr ItemDef kRows[] = {
    {wheat,        "wheat",        0,   2,  1, 0xE8C45A},  //  0 Wheat
    {corn,         "corn",         0,   4,  1, 0xF2D33B},  //  1 Corn
    {carrot,       "carrot",       0,   6,  2, 0xEE7A2A},  //  2 Carrot
    {potato,       "potato",       0,   8,  2, 0xB98A55},  //  3 Potato
    {sugarcane,    "sugarcane",    0,   9,  3, 0x8CC63F},  //  4 Sugarcane
    {cotton,       "cotton",       0,  12,  3, 0xF4F1EA},  //  5 Cotton
    {pumpkin,      "pumpkin",      0,  16,  4, 0xF08A24},  //  6 Pumpkin
    {strawberry,   "strawberry",   0,  18,  4, 0xE0303A},  //  7 Strawberry
    {egg,          "egg",          1,   8,  2, 0xF5E6CC},  //  8 Egg
    {milk,         "milk",         1,  14,  3, 0xF7F7F2},  //  9 Milk
    {wool,         "wool",         1,  20,  4, 0xEDE6DA},  // 10 Wool
    {honey,        "honey",        1,  26,  5, 0xF0A818},  // 11 Honey
    {fish,         "fish",         2,  12,  3, 0x6E9FC2},  // 12 Fish
    {wood,         "wood",         2,   6,  2, 0x9A6A3C},  // 13 Pine wood
    {stone,        "stone",        2,   7,  2, 0x9AA0A6},  // 14 Stone
    {clay,         "clay",         2,   7,  2, 0xC26A3E},  // 15 Clay
    {chickenfeed,  "chickenfeed",  3,   5,  1, 0xD9B35C},  // 16 Chicken feed
    {cowfeed,      "cowfeed",      3,   9,  1, 0xA8B848},  // 17 Cow feed
    {sheepfeed,    "sheepfeed",    3,  12,  1, 0xC9A86A},  // 18 Sheep feed
    {flour,        "flour",        4,  10,  2, 0xF3EBD9},  // 19 Flour
    {sugar,        "sugar",        4,  16,  3, 0xFFFFFF},  // 20 Sugar
    {bread,        "bread",        4,  30,  5, 0xC98B4A},  // 21 Bread
    {cake,         "cake",         4,  90, 12, 0xF2B8C6},  // 22 Cake
    {pumpkinpie,   "pumpkinpie",   4,  80, 10, 0xE28A3A},  // 23 Pumpkin pie
    {cream,        "cream",        4,  32,  5, 0xFFF6E0},  // 24 Cream
    {butter,       "butter",       4,  50,  7, 0xF6DC6A},  // 25 Butter
    {cheese,       "cheese",       4,  60,  8, 0xF3C33C},  // 26 Cheese
    {yarn,         "yarn",         4,  44,  6, 0xD7C2E8},  // 27 Yarn
    {cloth,        "cloth",        4,  40,  6, 0x7FB2E5},  // 28 Cloth
    {sweater,      "sweater",      4, 120, 15, 0xC0504D},  // 29 Sweater
    {plank,        "plank",        5,  22,  3, 0xC89457},  // 30 Planks
    {brick,        "brick",        5,  24,  3, 0xB5523B},  // 31 Bricks
    {smokedfish,   "smokedfish",   4,  40,  6, 0xB0703A},  // 32 Smoked fish
    {fishsoup,     "fishsoup",     4,  70,  9, 0xE0B070},  // 33 Fish soup
    {jam,          "jam",          4,  75, 10, 0xB0203A},  // 34 Jam
    {fries,        "fries",        4,  46,  6, 0xF2C94C},  // 35 Fries
    {popcorn,      "popcorn",      4,  38,  5, 0xFFF3C4},  // 36 Popcorn
    {candle,       "candle",       4,  64,  8, 0xF8E7B0},  // 37 Candle
    {oaklog,       "oaklog",       2,  14,  3, 0x6B4A2E},  // 38 Oak wood
    {birchlog,     "birchlog",     2,   9,  2, 0xE8E2D2},  // 39 Birch wood
    {palmlog,      "palmlog",      2,  11,  2, 0xB89466},  // 40 Palm wood
    {ironore,      "ironore",      2,  18,  3, 0x8C5A44},  // 41 Iron ore
    {berry,        "berry",        2,   5,  1, 0x7A3FA8},  // 42 Berries
    {mushroom,     "mushroom",     2,   8,  1, 0xC8553D},  // 43 Mushrooms
    {herb,         "herb",         2,   7,  1, 0x6FA44A},  // 44 Wild herbs
    {copperore,    "copperore",    2,  16,  3, 0xC87533},  // 45 Copper ore
    {tinore,       "tinore",       2,  16,  3, 0xA9B4BC},  // 46 Tin ore
    {silverore,    "silverore",    2,  40,  5, 0xD8DDE3},  // 47 Silver ore
    {goldore,      "goldore",      2,  90,  8, 0xE9B949},  // 48 Gold ore
    {apple,        "apple",        0,   6,  2, 0xD8473B},  // 49 Apples
    {pear,         "pear",         0,   7,  2, 0xC9C24A},  // 50 Pears
    {cherry,       "cherry",       0,   9,  3, 0xA8202E},  // 51 Cherries
    {plum,         "plum",         0,   9,  3, 0x5E3A6E},  // 52 Plums
    {apricot,      "apricot",      0,  10,  3, 0xF0A048},  // 53 Apricots
    {peach,        "peach",        0,  11,  3, 0xF2A07A},  // 54 Peaches
    {orange,       "orange",       0,  12,  3, 0xF08A1C},  // 55 Oranges
    {lemon,        "lemon",        0,  12,  3, 0xF2DC3A},  // 56 Lemons
    {grape,        "grape",        0,  13,  3, 0x5A3D6A},  // 57 Grapes
    {kiwi,         "kiwi",         0,  14,  4, 0x8A6A3A},  // 58 Kiwis
    {bellpepper,   "bellpepper",   0,   8,  2, 0xD8302A},  // 59 Bell peppers
    {cauliflower,  "cauliflower",  0,   9,  2, 0xF1EBD6},  // 60 Cauliflower
    {cucumber,     "cucumber",     0,   7,  2, 0x4F8A3A},  // 61 Cucumbers
    {sunflower,    "sunflower",    0,  10,  3, 0xF2C232},  // 62 Sunflowers
    {venison,      "venison",      1,  18,  4, 0x9C3A2E},  // 63 Venison
    {hide,         "hide",         1,  14,  3, 0x9C7448},  // 64 Hide
    {applejuice,   "applejuice",   4,  30,  5, 0xE8C060},  // 65 Apple juice
    {orangejuice,  "orangejuice",  4,  40,  6, 0xF39A2A},  // 66 Orange juice
    {grapejuice,   "grapejuice",   4,  48,  6, 0x6A2E4A},  // 67 Grape juice
    {lemonade,     "lemonade",     4,  42,  6, 0xF4E68A},  // 68 Lemonade
    {fruitpunch,   "fruitpunch",   4,  75,  9, 0xE2603A},  // 69 Fruit punch
    {applepie,     "applepie",     4,  70,  8, 0xD9A55A},  // 70 Apple pie
    {cherrycake,   "cherrycake",   4,  90, 10, 0xB8303A},  // 71 Cherry cake
    {plumcake,     "plumcake",     4,  95, 10, 0x7A4A5A},  // 72 Plum cake
    {compote,      "compote",      4,  45,  6, 0xE2C26A},  // 73 Pear compote
    {apricotjam,   "apricotjam",   4,  60,  7, 0xF0A048},  // 74 Apricot jam
    {smokedmeat,   "smokedmeat",   4,  60,  8, 0x7A3A28},  // 75 Smoked meat
    {leather,      "leather",      5,  55,  7, 0x8A5A32},  // 76 Leather
    {sunfloweroil, "sunfloweroil", 4,  50,  6, 0xE8C84A},  // 77 Sunflower oil
    {salad,        "salad",        4,  40,  5, 0x6AAA48},  // 78 Salad
    {game,         "game",         1,  20,  4, 0x8C6038},  // 79 Game
    {sausage,      "sausage",      4,  34,  5, 0xB0503A},  // 80 Sausages
    {beer,         "beer",         4,  26,  4, 0xE0A030},  // 81 Beer
    {brooch,       "brooch",       4,  95,  6, 0xC07A3A},  // 82 Brooch
    {ring,         "ring",         4, 140,  8, 0xC8CCD4},  // 83 Ring
    {belt,         "belt",         4, 110,  7, 0x7A4A2A},  // 84 Leather belt
    {goldchain,    "goldchain",    4, 260, 12, 0xE8C24A},  // 85 Gold chain
};
}  // namespace itemtable

// ---- JOBS ---------------------------------------------------------------------
// id, key, colour, training cost
namespace jobtable {
using enum Job;
// Rows follow the order of the Job enum, as rowAt() requires. Row 0 must stay "none": an unknown
// key makes jobByKey() return the zero value of Job, which is this row. The colour comes before
// the cost here, whereas the goods table ends with the colour, so take care when copying rows
// between the two.
constexpr JobDef kRows[] = {
    {none,        "none",        0x8A8A8A,   0},  //  0 No job
    {farmer,      "farmer",      0x4F7A2E,  40},  //  1 Farmer
    {herder,      "herder",      0x8B5A2B,  60},  //  2 Herder
    {miller,      "miller",      0xD8D0C0,  80},  //  3 Miller
    {baker,       "baker",       0xF2F2F2, 120},  //  4 Baker
    {dairy,       "dairy",       0x5B8FC9, 140},  //  5 Dairy worker
    {weaver,      "weaver",      0x9C5FB5, 180},  //  6 Weaver
    {woodcutter,  "woodcutter",  0xB0413E,  60},  //  7 Sawyer
    {mason,       "mason",       0x7E8790, 100},  //  8 Mason
    {fisher,      "fisher",      0xE6B23A,  80},  //  9 Fisher
    {cook,        "cook",        0xE8E8E8, 160},  // 10 Cook
    {beekeeper,   "beekeeper",   0xF0D060, 120},  // 11 Beekeeper
    {hunter,      "hunter",      0x5E6B3A,  90},  // 12 Hunter
    {butcher,     "butcher",     0xC8483E, 110},  // 13 Butcher
    {smith,       "smith",       0x5A5F66, 120},  // 14 Smith
    {shipwright,  "shipwright",  0x3F6FA8, 120},  // 15 Shipwright
    {brewer,      "brewer",      0x9A6A2A, 100},  // 16 Brewer
    {teacher,     "teacher",     0x6A4E9A, 120},  // 17 Teacher
    {firefighter, "firefighter", 0xC83A2A,  80},  // 18 Firefighter
    {doctor,      "doctor",      0xEDEDED, 140},  // 19 Doctor
    {goldsmith,   "goldsmith",   0xE8C24A, 160},  // 20 Goldsmith
    {feller,      "feller",      0x9A4A2E,  50},  // 21 Woodcutter
    {quarrier,    "quarrier",    0x8C8676,  60},  // 22 Quarry worker
    {forager,     "forager",     0x6F9A3A,  40},  // 23 Forager
    {harbor,      "harbor",      0x2E4A7A,   0},  // 24 Harbour master
};
}  // namespace jobtable

// ---- KINDS --------------------------------------------------------------------
// id, key, group, w, h, {coins, good, qty, good, qty}, level, job, slots, beds, joy, max, coast
namespace kindtable {
using enum Job;
using enum Item;
// The inner braces hold the cost: {900, plank, 4, brick, 2} on the sheep pasture means 900 coins,
// 4 planks and 2 bricks, and goods left out fall back to the defaults of the cost type. Kind ids
// are written with Kind:: because dairy, weaver, mason, butcher, harbor and goldsmith are also Job
// names, and importing both enums would clash. The group column carries meaning in code: isHouse()
// tests for group 3, which here is exactly the three rows that have beds.
constexpr KindDef kRows[] = {
    {Kind::field,        "field",        0, 2, 2, {  10},                      1, none,        0, 0, 0, 0, false},  //  0 Field
    {Kind::chickencoop,  "chickencoop",  1, 2, 2, { 120},                      2, herder,      3, 0, 0, 0, false},  //  1 Chicken coop
    {Kind::cowbarn,      "cowbarn",      1, 3, 2, { 400, plank, 2},            5, herder,      3, 0, 0, 0, false},  //  2 Cow barn
    {Kind::sheeppen,     "sheeppen",     1, 3, 3, { 900, plank, 4, brick, 2},  9, herder,      3, 0, 0, 0, false},  //  3 Sheep pasture
    {Kind::beehive,      "beehive",      1, 1, 1, { 600},                     11, beekeeper,   2, 0, 1, 0, false},  //  4 Beehive
    {Kind::feedmill,     "feedmill",     2, 2, 2, {  80},                      2, miller,      4, 0, 0, 0, false},  //  5 Feed mill
    {Kind::windmill,     "windmill",     2, 2, 2, { 300, plank, 1},            4, miller,      3, 0, 1, 0, false},  //  6 Windmill
    {Kind::bakery,       "bakery",       2, 2, 2, { 500, brick, 2},            5, baker,       3, 0, 0, 0, false},  //  7 Bakery
    {Kind::dairy,        "dairy",        2, 2, 2, { 800, plank, 2, brick, 2},  7, dairy,       3, 0, 0, 0, false},  //  8 Dairy
    {Kind::weaver,       "weaver",       2, 2, 2, {1400, plank, 4, brick, 3}, 10, weaver,      3, 0, 0, 0, false},  //  9 Weaving mill
    {Kind::sawmill,      "sawmill",      2, 2, 2, { 150},                      3, woodcutter,  3, 0, 0, 0, false},  // 10 Sawmill
    {Kind::mason,        "mason",        2, 2, 2, { 250},                      4, mason,       3, 0, 0, 0, false},  // 11 Stonemason
    {Kind::claypit,      "claypit",      2, 2, 2, { 200},                      4, mason,       2, 0, 0, 0, false},  // 12 Clay pit
    {Kind::lumberjack,   "lumberjack",   2, 2, 2, { 100},                      3, feller,      2, 0, 0, 0, false},  // 13 Woodcutter's hut
    {Kind::fishinghut,   "fishinghut",   2, 2, 2, { 350},                      6, fisher,      2, 0, 0, 0, true},   // 14 Fishing hut
    {Kind::smokehouse,   "smokehouse",   2, 2, 2, { 900, brick, 3},            8, fisher,      3, 0, 0, 0, false},  // 15 Smokehouse
    {Kind::jamkitchen,   "jamkitchen",   2, 2, 2, {1600, plank, 3, brick, 3}, 12, cook,        3, 0, 0, 0, false},  // 16 Jam kitchen
    {Kind::snackbar,     "snackbar",     2, 2, 2, {1100, plank, 3},            8, cook,        3, 0, 1, 0, false},  // 17 Snack bar
    {Kind::chandler,     "chandler",     2, 2, 2, {1800, brick, 4},           13, beekeeper,   3, 0, 0, 0, false},  // 18 Candle workshop
    {Kind::cottage,      "cottage",      3, 2, 2, { 120},                      1, none,        0, 2, 1, 0, false},  // 19 Cottage
    {Kind::townhouse,    "townhouse",    3, 2, 2, { 600, plank, 3, brick, 2},  6, none,        0, 4, 2, 0, false},  // 20 Town house
    {Kind::villa,        "villa",        3, 3, 3, {2400, plank, 6, brick, 6}, 12, none,        0, 7, 4, 0, false},  // 21 Villa
    {Kind::warehouse,    "warehouse",    4, 3, 2, {   0},                     99, none,        0, 0, 0, 1, false},  // 22 Warehouse
    {Kind::harbor,       "harbor",       4, 3, 3, {   0},                     99, harbor,      0, 0, 0, 1, true},   // 23 Harbour
    {Kind::townhall,     "townhall",     4, 3, 3, {   0},                     99, none,        0, 0, 2, 1, false},  // 24 Town hall
    {Kind::market,       "market",       4, 2, 2, {   0},                     99, none,        0, 0, 1, 1, false},  // 25 Market
    {Kind::tree,         "tree",         5, 1, 1, {  15},                      1, none,        0, 0, 1, 0, false},  // 26 Tree
    {Kind::flowerbed,    "flowerbed",    5, 1, 1, {  25},                      2, none,        0, 0, 1, 0, false},  // 27 Flower bed
    {Kind::bench,        "bench",        5, 1, 1, {  40},                      3, none,        0, 0, 1, 0, false},  // 28 Bench
    {Kind::fountain,     "fountain",     5, 2, 2, { 500, brick, 2},            7, none,        0, 0, 5, 0, false},  // 29 Fountain
    {Kind::lantern,      "lantern",      5, 1, 1, {  60},                      4, none,        0, 0, 1, 0, false},  // 30 Lantern
    {Kind::hedge,        "hedge",        5, 1, 1, {  20},                      2, none,        0, 0, 1, 0, false},  // 31 Hedge
    {Kind::path,         "path",         6, 1, 1, {   5},                      1, none,        0, 0, 0, 0, false},  // 32 Path
    {Kind::depot,        "depot",        2, 2, 2, { 250, plank, 3},            3, none,        0, 0, 0, 0, false},  // 33 Storage shed
    {Kind::road,         "road",         6, 1, 1, {  12, stone, 1},            3, none,        0, 0, 0, 0, false},  // 34 Road
    {Kind::unpath,       "unpath",       6, 1, 1, {   0},                      1, none,        0, 0, 0, 0, false},  // 35 Remove path
    {Kind::orchard,      "orchard",      0, 2, 2, { 120},                      6, none,        0, 0, 1, 0, false},  // 36 Orchard
    {Kind::juicepress,   "juicepress",   2, 2, 2, { 600, plank, 4},            6, cook,        3, 0, 0, 0, false},  // 37 Juice press
    {Kind::oilmill,      "oilmill",      2, 2, 2, { 900, brick, 4},            9, miller,      3, 0, 0, 0, false},  // 38 Oil mill
    {Kind::tannery,      "tannery",      2, 2, 2, { 800, plank, 3},            8, weaver,      3, 0, 0, 0, false},  // 39 Tannery
    {Kind::huntlodge,    "huntlodge",    2, 2, 2, { 450, plank, 3},            4, hunter,      0, 0, 0, 0, false},  // 40 Hunting lodge
    {Kind::butcher,      "butcher",      2, 2, 2, { 700, plank, 3},            5, butcher,     3, 0, 0, 0, false},  // 41 Butcher's shop
    {Kind::outfitter,    "outfitter",    2, 2, 2, { 900, plank, 3},            5, none,        0, 0, 1, 0, false},  // 42 Outfitter
    {Kind::smithy,       "smithy",       2, 2, 2, {1200, brick, 4},            9, smith,       3, 0, 0, 0, false},  // 43 Smithy
    {Kind::shipyard,     "shipyard",     2, 3, 2, {1500, plank, 8},            6, shipwright,  2, 0, 0, 0, true},   // 44 Shipyard
    {Kind::well,         "well",         7, 1, 1, { 120, stone, 2},            2, none,        0, 0, 1, 0, false},  // 45 Village well
    {Kind::brewery,      "brewery",      2, 2, 2, { 900, brick, 3},            7, brewer,      3, 0, 0, 0, false},  // 46 Brewery
    {Kind::kindergarten, "kindergarten", 7, 2, 2, { 700, plank, 4},            5, teacher,     0, 0, 2, 0, false},  // 47 Kindergarten
    {Kind::school,       "school",       7, 3, 2, {1600, brick, 6},            8, teacher,     0, 0, 2, 0, false},  // 48 School
    {Kind::firestation,  "firestation",  7, 2, 2, {1200, brick, 4},            6, firefighter, 0, 0, 1, 0, false},  // 49 Fire station
    {Kind::hospital,     "hospital",     7, 3, 2, {2000, brick, 8},            8, doctor,      0, 0, 1, 0, false},  // 50 Hospital
    {Kind::lighthouse,   "lighthouse",   5, 1, 1, { 900, stone, 6},            5, none,        0, 0, 4, 0, true},   // 51 Lighthouse
    {Kind::tarroad,      "tarroad",      6, 1, 1, {  30, stone, 2},            8, none,        0, 0, 0, 0, false},  // 52 Tarmac road
    {Kind::pavilion,     "pavilion",     5, 2, 2, { 400, plank, 4},            4, none,        0, 0, 8, 0, false},  // 53 Pavilion
    {Kind::lanternarch,  "lanternarch",  5, 1, 1, { 150},                      4, none,        0, 0, 4, 0, false},  // 54 Lantern arch
    {Kind::statue,       "statue",       5, 1, 1, { 300, stone, 4},            4, none,        0, 0, 6, 0, false},  // 55 Statue
    {Kind::goldsmith,    "goldsmith",    2, 2, 2, {1400, brick, 6},           10, goldsmith,   3, 0, 0, 0, false},  // 56 Goldsmith
    {Kind::watertower,   "watertower",   7, 2, 2, {1500, brick, 6, plank, 4},  8, none,        0, 0, 1, 0, false},  // 57 Water tank
    {Kind::swapshop,     "swapshop",     7, 2, 2, {1800, plank, 6, brick, 4},  6, none,        0, 0, 1, 1, false},  // 58 Swap shop
    {Kind::xmastree,     "xmastree",     5, 1, 1, { 350, plank, 2},            3, none,        0, 0, 6, 0, false},  // 59 Christmas tree
    {Kind::snowman,      "snowman",      5, 1, 1, { 180},                      2, none,        0, 0, 3, 0, false},  // 60 Snowman
    {Kind::lightfence,   "lightfence",   5, 1, 1, {  90, plank, 1},            2, none,        0, 0, 2, 0, false},  // 61 Light fence
};
}  // namespace kindtable

// ---- RECIPES ------------------------------------------------------------------
// kind, output, qty, seconds, level, {inputs}, nIn, gear slot, tier, metal, boat
// Clothing (gear slot 0..3) and boats (boat 0..4) name only their material as output.
namespace recipetable {
using enum Kind;
using enum Item;
// A recipe has no id column, so its place in this list is its identity. Inserting, removing or
// moving a row changes what recipe() returns for every later index, and no compile-time check
// notices a swap; appending leaves existing ids alone. Reading row 4: the feed mill turns 2 wheat
// and 1 corn into 3 chicken feed in 120 seconds from level 2. Several rows may share an output, as
// rows 44 and 45 both make jam, so an output does not identify a recipe.
constexpr Recipe kRows[] = {
    {chickencoop, egg,          1,  300,  2, {{chickenfeed, 1}},                                 1, -1, 1, 0, -1},  // 0
    {cowbarn,     milk,         1,  720,  5, {{cowfeed, 1}},                                     1, -1, 1, 0, -1},  // 1
    {sheeppen,    wool,         1, 1500,  9, {{sheepfeed, 1}},                                   1, -1, 1, 0, -1},  // 2
    {beehive,     honey,        1, 2400, 11, {},                                                 0, -1, 1, 0, -1},  // 3
    {feedmill,    chickenfeed,  3,  120,  2, {{wheat, 2}, {corn, 1}},                            2, -1, 1, 0, -1},  // 4
    {feedmill,    cowfeed,      3,  240,  5, {{corn, 2}, {carrot, 1}},                           2, -1, 1, 0, -1},  // 5
    {feedmill,    sheepfeed,    3,  360,  9, {{wheat, 2}, {carrot, 2}},                          2, -1, 1, 0, -1},  // 6
    {windmill,    flour,        1,  180,  4, {{wheat, 3}},                                       1, -1, 1, 0, -1},  // 7
    {windmill,    sugar,        1,  360,  6, {{sugarcane, 2}},                                   1, -1, 1, 0, -1},  // 8
    {bakery,      bread,        1,  480,  5, {{flour, 2}, {egg, 1}},                             2, -1, 1, 0, -1},  // 9
    {bakery,      pumpkinpie,   1, 1800, 10, {{flour, 1}, {pumpkin, 1}, {egg, 2}},               3, -1, 1, 0, -1},  // 10
    {bakery,      cake,         1, 2700, 13, {{flour, 2}, {sugar, 1}, {cream, 1}},               3, -1, 1, 0, -1},  // 11
    {dairy,       cream,        1,  600,  7, {{milk, 1}},                                        1, -1, 1, 0, -1},  // 12
    {dairy,       butter,       1, 1200,  8, {{milk, 2}},                                        1, -1, 1, 0, -1},  // 13
    {dairy,       cheese,       1, 1800,  9, {{milk, 2}, {cream, 1}},                            2, -1, 1, 0, -1},  // 14
    {weaver,      cloth,        1, 1200, 10, {{cotton, 3}},                                      1, -1, 1, 0, -1},  // 15
    {weaver,      yarn,         1, 1500, 10, {{wool, 2}},                                        1, -1, 1, 0, -1},  // 16
    {weaver,      sweater,      1, 3600, 12, {{yarn, 2}, {cloth, 1}},                            2, -1, 1, 0, -1},  // 17
    {weaver,      cloth,        1, 1800, 10, {{cloth, 2}, {yarn, 1}},                            2,  0, 1, 0, -1},  // 18
    {weaver,      cloth,        1, 2700, 10, {{cloth, 3}, {yarn, 2}},                            2,  1, 2, 0, -1},  // 19
    {weaver,      cloth,        1, 2700, 10, {{leather, 2}, {yarn, 1}},                          2,  2, 3, 0, -1},  // 20
    {weaver,      cloth,        1, 1500, 12, {{sweater, 1}, {cloth, 1}},                         2,  1, 2, 0, -1},  // 21
    {shipyard,    plank,        1, 1200,  6, {{plank, 8}, {wood, 4}},                            2, -1, 1, 0,  0},  // 22
    {shipyard,    plank,        1, 2400, 10, {{plank, 16}, {cloth, 4}, {ironore, 2}},            3, -1, 2, 0,  1},  // 23
    {shipyard,    plank,        1, 3600, 10, {{plank, 24}, {cloth, 8}, {ironore, 4}},            3, -1, 3, 0,  2},  // 24
    {shipyard,    plank,        1, 3600, 10, {{plank, 30}, {brick, 6}, {cloth, 6}},              3, -1, 3, 0,  3},  // 25
    {shipyard,    plank,        1, 3600, 10, {{plank, 30}, {cloth, 10}, {brick, 8}},             3, -1, 4, 0,  4},  // 26
    {smithy,      ironore,      1, 1800,  9, {{ironore, 2}, {plank, 1}},                         2,  3, 1, 1, -1},  // 27
    {smithy,      ironore,      1, 2400,  9, {{ironore, 3}, {copperore, 1}},                     2,  0, 2, 1, -1},  // 28
    {smithy,      ironore,      1, 2400,  9, {{ironore, 2}, {leather, 2}},                       2,  2, 3, 1, -1},  // 29
    {smithy,      ironore,      1, 3600,  9, {{ironore, 5}, {tinore, 2}, {leather, 1}},          3,  1, 4, 1, -1},  // 30
    {smithy,      ironore,      1, 3000, 11, {{ironore, 2}, {silverore, 2}, {plank, 1}},         3,  3, 4, 1, -1},  // 31
    {smithy,      ironore,      1, 4200, 13, {{ironore, 3}, {goldore, 2}},                       2,  0, 5, 1, -1},  // 32
    {lumberjack,  wood,         2,  240,  3, {},                                                 0, -1, 1, 0, -1},  // 33
    {sawmill,     plank,        1,  360,  3, {{wood, 3}},                                        1, -1, 1, 0, -1},  // 34
    {sawmill,     plank,        2,  540,  3, {{oaklog, 2}},                                      1, -1, 1, 0, -1},  // 35
    {sawmill,     plank,        1,  300,  3, {{birchlog, 2}},                                    1, -1, 1, 0, -1},  // 36
    {sawmill,     plank,        1,  360,  6, {{palmlog, 3}},                                     1, -1, 1, 0, -1},  // 37
    {claypit,     clay,         2,  300,  4, {},                                                 0, -1, 1, 0, -1},  // 38
    {mason,       brick,        1,  480,  4, {{clay, 2}, {stone, 1}},                            2, -1, 1, 0, -1},  // 39
    {mason,       stone,        2,  300,  4, {},                                                 0, -1, 1, 0, -1},  // 40
    {fishinghut,  fish,         2,  360,  6, {},                                                 0, -1, 1, 0, -1},  // 41
    {smokehouse,  smokedfish,   1,  900,  8, {{fish, 2}, {wood, 1}},                             2, -1, 1, 0, -1},  // 42
    {smokehouse,  fishsoup,     1, 1800,  9, {{fish, 2}, {potato, 2}, {carrot, 1}},              3, -1, 1, 0, -1},  // 43
    {jamkitchen,  jam,          1, 2400, 12, {{strawberry, 3}, {sugar, 1}},                      2, -1, 1, 0, -1},  // 44
    {jamkitchen,  jam,          1, 1800, 12, {{berry, 4}, {sugar, 1}},                           2, -1, 1, 0, -1},  // 45
    {snackbar,    fries,        1,  720,  8, {{potato, 3}},                                      1, -1, 1, 0, -1},  // 46
    {snackbar,    fries,        2,  600,  9, {{potato, 2}, {sunfloweroil, 1}},                   2, -1, 1, 0, -1},  // 47
    {snackbar,    popcorn,      1,  600,  8, {{corn, 3}, {butter, 1}},                           2, -1, 1, 0, -1},  // 48
    {chandler,    candle,       1, 2100, 13, {{honey, 2}},                                       1, -1, 1, 0, -1},  // 49
    {juicepress,  applejuice,   1,  600,  6, {{apple, 3}},                                       1, -1, 1, 0, -1},  // 50
    {juicepress,  orangejuice,  1,  720, 12, {{orange, 3}},                                      1, -1, 1, 0, -1},  // 51
    {juicepress,  lemonade,     1,  720, 12, {{lemon, 2}, {sugar, 1}},                           2, -1, 1, 0, -1},  // 52
    {juicepress,  grapejuice,   1,  840, 13, {{grape, 3}},                                       1, -1, 1, 0, -1},  // 53
    {juicepress,  fruitpunch,   1, 1200, 14, {{apple, 1}, {orange, 1}, {cherry, 2}},             3, -1, 1, 0, -1},  // 54
    {bakery,      applepie,     1, 1500,  7, {{flour, 1}, {apple, 2}, {sugar, 1}},               3, -1, 1, 0, -1},  // 55
    {bakery,      cherrycake,   1, 2400,  8, {{flour, 2}, {cherry, 3}, {egg, 1}},                3, -1, 1, 0, -1},  // 56
    {bakery,      plumcake,     1, 2400,  9, {{flour, 2}, {plum, 3}, {butter, 1}},               3, -1, 1, 0, -1},  // 57
    {jamkitchen,  compote,      1, 1200,  7, {{pear, 3}, {sugar, 1}},                            2, -1, 1, 0, -1},  // 58
    {jamkitchen,  apricotjam,   1, 1800, 10, {{apricot, 3}, {sugar, 1}},                         2, -1, 1, 0, -1},  // 59
    {smokehouse,  smokedmeat,   1, 1200,  5, {{venison, 2}, {wood, 1}},                          2, -1, 1, 0, -1},  // 60
    {butcher,     venison,      2,  480,  5, {{game, 1}},                                        1, -1, 1, 0, -1},  // 61
    {butcher,     sausage,      2,  900,  6, {{venison, 2}, {herb, 1}},                          2, -1, 1, 0, -1},  // 62
    {brewery,     beer,         3, 1200,  7, {{wheat, 3}, {herb, 1}},                            2, -1, 1, 0, -1},  // 63
    {goldsmith,   brooch,       1, 1500, 10, {{copperore, 2}, {tinore, 1}},                      2, -1, 1, 0, -1},  // 64
    {goldsmith,   belt,         1, 1800, 10, {{leather, 1}, {copperore, 1}},                     2, -1, 1, 0, -1},  // 65
    {goldsmith,   ring,         1, 2100, 10, {{silverore, 2}, {copperore, 1}},                   2, -1, 1, 0, -1},  // 66
    {goldsmith,   goldchain,    1, 3000, 11, {{goldore, 2}, {silverore, 1}},                     2, -1, 1, 0, -1},  // 67
    {tannery,     leather,      1, 1500,  8, {{hide, 2}},                                        1, -1, 1, 0, -1},  // 68
    {oilmill,     sunfloweroil, 1,  900,  9, {{sunflower, 3}},                                   1, -1, 1, 0, -1},  // 69
    {snackbar,    salad,        1,  600,  8, {{cucumber, 1}, {bellpepper, 1}, {cauliflower, 1}}, 3, -1, 1, 0, -1},  // 70
};
}  // namespace recipetable

// ---- CROPS --------------------------------------------------------------------
// item, grow seconds, level, seed cost, yield, tree
namespace croptable {
using enum Item;
// The order here is independent of the Item enum: cucumber is row 8 but item 61. That is why
// cropFor() searches by item instead of indexing. Each good of group 0 has exactly one row, and it
// must stay that way, since the search stops at the first match and a second row for the same item
// would never be reached through it. The first 12 rows are field crops, the last 10 have the tree
// flag set.
constexpr CropDef kRows[] = {
    {wheat,         60,  1,   0, 2, false},  // 0
    {corn,         240,  2,   1, 2, false},  // 1
    {carrot,       480,  4,   2, 2, false},  // 2
    {potato,       900,  6,   3, 2, false},  // 3
    {sugarcane,   1200,  6,   3, 2, false},  // 4
    {cotton,      2100,  9,   4, 2, false},  // 5
    {pumpkin,     3000, 10,   5, 2, false},  // 6
    {strawberry,  4200, 12,   6, 2, false},  // 7
    {cucumber,    1080,  5,   2, 2, false},  // 8
    {bellpepper,  1500,  7,   3, 2, false},  // 9
    {cauliflower, 1800,  8,   4, 2, false},  // 10
    {sunflower,   2400,  9,   4, 3, false},  // 11
    {apple,       1200,  6,  40, 4, true},   // 12
    {pear,        1500,  7,  50, 4, true},   // 13
    {cherry,      1800,  8,  60, 4, true},   // 14
    {plum,        1800,  9,  60, 4, true},   // 15
    {apricot,     2100, 10,  70, 4, true},   // 16
    {peach,       2100, 11,  80, 4, true},   // 17
    {orange,      2400, 12,  90, 4, true},   // 18
    {lemon,       2400, 12,  90, 4, true},   // 19
    {grape,       2700, 13, 100, 5, true},   // 20
    {kiwi,        3000, 14, 120, 4, true},   // 21
};
}  // namespace croptable

}  // namespace

// ---- NATURE -------------------------------------------------------------------
// group (0 tree, 1 rock, 2 plant), hits, item, qty, job, grow seconds
const GatherDef kGather[kNatureKindCount] = {
    {0, 4, Item::wood,      3, Job::feller,   2400},  //  0 Pine
    {0, 6, Item::oaklog,    3, Job::feller,   3600},  //  1 Oak
    {2, 3, Item::berry,     3, Job::forager,   900},  //  2 Berry bush
    {1, 4, Item::stone,     3, Job::quarrier,   20},  //  3 Stone
    {1, 7, Item::stone,     6, Job::quarrier,   20},  //  4 Boulder
    {0, 3, Item::birchlog,  2, Job::feller,   1800},  //  5 Birch
    {0, 4, Item::palmlog,   2, Job::feller,   2400},  //  6 Palm tree
    {1, 6, Item::ironore,   2, Job::quarrier,   20},  //  7 Iron ore rock
    {2, 2, Item::mushroom,  2, Job::forager,   360},  //  8 Mushrooms
    {2, 2, Item::herb,      2, Job::forager,   480},  //  9 Wild herbs
    {1, 5, Item::copperore, 2, Job::quarrier,   20},  // 10 Copper rock
    {1, 5, Item::tinore,    2, Job::quarrier,   20},  // 11 Tin rock
    {1, 7, Item::silverore, 2, Job::quarrier,   20},  // 12 Silver rock
    {1, 9, Item::goldore,   1, Job::quarrier,   20},  // 13 Gold rock
};

// ---- CHECKS -------------------------------------------------------------------
namespace {

// Proves at compile time what rowAt() takes for granted, that rows[n].id is n. It applies to the
// goods, jobs and kinds, whose rows carry an id. The array length is deduced from the argument, so
// the same function serves tables of different sizes.
template <typename Row, std::size_t count>
constexpr bool idsInOrder(const Row (&rows)[count]) {
  for (std::size_t index = 0; index < count; ++index) {
    // Swapping the wheat and corn rows, for instance, would put id 1 at index 0; the mismatch
    // returns false here and the static_assert below stops the build, before item(Item::wheat)
    // could hand out corn's price.
    if (static_cast<std::size_t>(rows[index].id) != index) return false;
  }
  return true;
}

// Inputs past nIn must be empty, and the used ones must ask for something.
constexpr bool inputsConsistent(const Recipe (&rows)[kRecipeCount]) {
  for (const Recipe& row : rows) {
    // The range is checked first because the slot loop alone would miss a bad count: with nIn at 4
    // all three slots would count as used and could still pass.
    if (row.nIn < 0 || row.nIn > 3) return false;
    for (int slot = 0; slot < 3; ++slot) {
      // Inputs are packed from the front, so nIn alone decides which slots count: with nIn at 2,
      // slots 0 and 1 are used and slot 2 must be empty. A recipe with nIn at 0, such as honey,
      // has to leave all three empty.
      const bool used = slot < row.nIn;
      const RecipeInput& input = row.inputs[slot];
      // Catches an nIn that is too high. A row listing two inputs but claiming three leaves slot 2
      // with quantity 0 and fails here.
      if (used && input.qty < 1) return false;
      // Catches an nIn that is too low. Wheat with quantity 0 is what an omitted input looks like,
      // wheat being item 0, so the item alone cannot show that a slot is empty. Listing {wheat,
      // 2}, {corn, 1} with nIn at 1 fails, because slot 1 still holds corn.
      if (!used && (input.qty != 0 || input.item != Item::wheat)) return false;
    }
  }
  return true;
}

// The tables are declared without a size, so the compiler counts the rows that are really there
// and this compares them with the declared count. A good added to the count but not to the table,
// or the other way round, stops the build.
static_assert(std::size(itemtable::kRows) == kItemCount);
static_assert(std::size(jobtable::kRows) == kJobCount);
static_assert(std::size(kindtable::kRows) == kKindCount);
// Only the number of recipes is checked, not their order, as there is no id to compare. The same
// holds for the crops in the next line.
static_assert(std::size(recipetable::kRows) == kRecipeCount);
static_assert(std::size(croptable::kRows) == kCropCount);
// Together with the size check above, this guarantees that every id from 0 to kItemCount - 1 has
// its own row, with no gaps and no duplicates. Both are needed: a table cut short at the end would
// still be in order.
static_assert(idsInOrder(itemtable::kRows));
static_assert(idsInOrder(jobtable::kRows));
static_assert(idsInOrder(kindtable::kRows));
// The parameter type fixes the array length at kRecipeCount, so a table of another size would not
// even match the call.
static_assert(inputsConsistent(recipetable::kRows));

// ---- LOOK-UPS -----------------------------------------------------------------

template <typename Row, std::size_t count, typename Id>
const Row* rowAt(const Row (&rows)[count], Id id) {
  // The conversion to an unsigned index lets one comparison cover both ends: a negative value
  // would become a huge number and fail the test against count just as an id past the end does.
  const auto index = static_cast<std::size_t>(id);
  // The pointer refers to the table itself, not to a copy, so it stays valid for the whole run and
  // must not be freed. Callers have to handle null, which is the answer for an id outside the
  // table, for example one cast from an unchecked number.
  return index < count ? &rows[index] : nullptr;
}

// Rows are scanned in id order and the first exact match wins; keys are
// case-sensitive and never trimmed, so "Wheat" and " wheat" are unknown.
template <typename Row, std::size_t count, typename Id>
Id rowByKey(const Row (&rows)[count], std::string_view key, bool* found) {
  for (const Row& row : rows) {
    // The comparison covers the full length, so a prefix such as "cow" matches neither "cowbarn"
    // nor "cowfeed".
    if (row.key == key) {
      // The flag is optional; a caller that passes null gets just the id and gives up the means to
      // tell a miss from a hit on row 0.
      if (found) *found = true;
      return row.id;
    }
  }
  if (found) *found = false;
  // A miss returns the zero value of the enum, which is a real entry: wheat for goods, field for
  // kinds, none for jobs. The result alone therefore does not show failure; callers that take keys
  // from outside need to look at found.
  return Id{};
}

}  // namespace

// Item values index the table directly, so this costs the same for every good. The helpers below,
// such as itemPrice() and itemKey(), go through it and replace a null with a neutral value, which
// suits callers that cannot handle a missing row.
const ItemDef* item(Item id) { return rowAt(itemtable::kRows, id); }
const JobDef* job(Job id) { return rowAt(jobtable::kRows, id); }
const KindDef* kind(Kind id) { return rowAt(kindtable::kRows, id); }
// Unlike the other tables, kGather has no id column and lies outside the unnamed namespace. Its
// order against NatureKind rests on the row comments alone, so a new nature kind must be placed by
// hand at its enum value.
const GatherDef* gatherDef(NatureKind id) { return rowAt(kGather, id); }

// With 86 goods the last valid value is 85, the gold chain; 86 is already rejected. The limit is
// the same one rowAt() applies through the table's length.
bool validItem(Item id) { return static_cast<int>(id) < kItemCount; }

// The answer for an unknown kind is -1, which no row uses, as the groups run from 0 to 7.
// Comparisons with a real group are then simply false, and callers such as isHouse() need no null
// check of their own.
int kindGroup(Kind id) {
  const KindDef* def = kind(id);
  return def ? def->group : -1;
}

// True for the cottage, the town house and the villa. The test looks at the group and not at the
// beds, so a new house needs group 3 in its row to be recognised, whatever its bed count.
bool isHouse(Kind id) { return kindGroup(id) == 3; }

// Every good in the table costs at least 2, so 0 can only come from an unknown id. Sums over a
// list of goods can add the result without checking it: an unknown entry contributes nothing.
int itemPrice(Item id) {
  const ItemDef* def = item(id);
  return def ? def->price : 0;
}

// As with the price, 0 marks an unknown id, since the smallest experience value in the table is 1.
int itemXp(Item id) {
  const ItemDef* def = item(id);
  return def ? def->xp : 0;
}

// The "?" for an unknown id is a string literal, so the returned view never dangles. It is not the
// key of any good, which means that feeding it back to itemByKey() reports not found instead of
// landing on some other item.
std::string_view itemKey(Item id) {
  const ItemDef* def = item(id);
  return def ? def->key : std::string_view("?");
}

// Follows the same convention as itemKey(): "?" is no building key either, so kindByKey() rejects
// it. For a known id the two functions are inverse to each other as long as keys stay unique,
// because the search returns the first match.
std::string_view kindKey(Kind id) {
  const KindDef* def = kind(id);
  return def ? def->key : std::string_view("?");
}

// The span looks straight at the static table and copies nothing, so it may be kept for the whole
// run. Position and id agree: allItems()[21].id is Item::bread. The spans of jobs and kinds below
// have the same property.
std::span<const ItemDef> allItems() { return itemtable::kRows; }
std::span<const JobDef> allJobs() { return jobtable::kRows; }
std::span<const KindDef> allKinds() { return kindtable::kRows; }

// The template arguments have to be written out because Id appears only in the return type, where
// the compiler cannot deduce it, and it comes last in the list. The search is linear, up to 86
// comparisons for an unknown key, so hold on to the id rather than looking up the same key
// repeatedly.
Item itemByKey(std::string_view key, bool* found) {
  return rowByKey<ItemDef, kItemCount, Item>(itemtable::kRows, key, found);
}
// Kinds and jobs share some keys, "dairy" and "mason" among them, so a key means nothing without
// its table. An unknown key yields Kind::field, a building that really exists, with found set to
// false.
Kind kindByKey(std::string_view key, bool* found) {
  return rowByKey<KindDef, kKindCount, Kind>(kindtable::kRows, key, found);
}
// An unknown key yields Job::none, the same value the valid key "none" gives; found is what
// separates the two cases.
Job jobByKey(std::string_view key, bool* found) {
  return rowByKey<JobDef, kJobCount, Job>(jobtable::kRows, key, found);
}

// A function-local vector rather than a global one: other start-up code may ask
// for recipes before this file's globals would have been built.
const std::vector<Recipe>& allRecipes() {
  // The copy is made on the first call and initialised once, even if several threads arrive
  // together. Since the vector is const it never reallocates, and that is what lets recipesFor(),
  // kindRecipes() and recipe() hand out pointers to its elements.
  static const std::vector<Recipe> table(std::begin(recipetable::kRows),
                                         std::end(recipetable::kRows));
  return table;
}

// Builds a new list on every call, in table order, so the caller owns the vector but not the
// recipes it points to. The smithy gives the recipes 27 to 32; a kind without recipes, such as a
// field, gives an empty list. kindRecipes() has the same content without the allocation.
std::vector<const Recipe*> recipesFor(Kind kindId) {
  std::vector<const Recipe*> found;
  for (const Recipe& row : allRecipes()) {
    // The loop variable has to be a reference: the address of a by-value copy would dangle as soon
    // as the loop moved on.
    if (row.kind == kindId) found.push_back(&row);
  }
  return found;
}

// Gives the same recipes in the same order as recipesFor(), but from an index built once on the
// first call. The returned reference stays valid for the rest of the run, which makes this the
// better choice for code that asks often.
const std::vector<const Recipe*>& kindRecipes(Kind kindId) {
  static const std::vector<std::vector<const Recipe*>> byKind = [] {
    std::vector<std::vector<const Recipe*>> table;
    for (const Recipe& row : allRecipes()) {
      const std::size_t at = static_cast<std::size_t>(row.kind);
      // The index grows only as far as the recipes need. The first row, for the chicken coop with
      // value 1, creates two entries, and entry 0 for the field stays empty. The highest kind with
      // a recipe is the goldsmith at 56, so the finished index has 57 entries.
      if (table.size() <= at) table.resize(at + 1);
      table[at].push_back(&row);
    }
    return table;
  }();
  // The function returns a reference, so the empty answer needs an object that outlives the call;
  // a temporary would dangle.
  static const std::vector<const Recipe*> none;
  const std::size_t at = static_cast<std::size_t>(kindId);
  // Kinds 57 to 61 lie past the end of the index and get the shared empty list, as does a value
  // that is no kind at all. Both branches name existing vectors of the same type, so nothing is
  // copied.
  return at < byKind.size() ? byKind[at] : none;
}

// The index is the row number in the recipe table: recipe(9) is the bread of the bakery, and
// recipe(71) is null because the ids end at 70.
const Recipe* recipe(int index) {
  const std::vector<Recipe>& table = allRecipes();
  // The sign is tested before the conversion to an unsigned type, so a marker such as -1 for "no
  // recipe" gives null and is never used as an index.
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(index)];
}

// Built on first use like allRecipes(), so code running during start-up can ask for it too. The
// vector never changes afterwards, which keeps the pointers from cropFor() valid.
const std::vector<CropDef>& crops() {
  static const std::vector<CropDef> table(std::begin(croptable::kRows), std::end(croptable::kRows));
  return table;
}

// Searches the 22 rows one by one, since row numbers and item values differ. Null means the good
// does not grow on a field or tree, as with eggs or flour, so callers can also use the result to
// test whether something can be planted.
const CropDef* cropFor(Item itemId) {
  for (const CropDef& row : crops()) {
    if (row.item == itemId) return &row;
  }
  return nullptr;
}

// ---- EXPERIENCE ---------------------------------------------------------------

namespace {
// Kept as a double so that the limit is applied before the conversion to an integer; converting a
// double too large for int64_t would be undefined. The value is a whole number that a double holds
// exactly, so the cast in xpSums() compares against precisely the same figure.
constexpr double kXpCap = 1'000'000'000.0;
}

int64_t xpForLevel(int level) {
  // The square is taken in 64 bits: as a 32-bit product it would wrap from
  // level 65536 on (the cap hides that for positive levels, not for negative ones).
  const int64_t square = static_cast<int64_t>(level) * level;
  // Taking the maximum first keeps steps at 0 up to level 20, where the factor is then 1, and
  // avoids the integer overflow that subtracting 20 from a very negative level would cause.
  const int steps = std::max(level, 20) - 20;
  // For very high levels the power overflows to infinity. That does no harm, since the quadratic
  // part is positive for every level: the product is infinity too, and the cap in the minimum
  // below replaces it.
  const double growth = std::pow(1.1, static_cast<double>(steps));
  const double quadratic = 6.0 * static_cast<double>(square) + 10.0 * level + 15.0;
  const double value = std::min(kXpCap, quadratic * growth);
  // The fraction is cut off, not rounded: 3158.1 at level 21 becomes 3158. The running sums add
  // these whole numbers, so totals and single steps always agree.
  return static_cast<int64_t>(value);
}

namespace {

// Running sums up to the first capped level; past it every level costs the cap,
// so the sum for any higher level is one multiplication away.
struct XpSums {
  std::vector<int64_t> upTo;  // upTo[i] = xpForLevel(1) + ... + xpForLevel(i)
  // With the present curve this is 119: level 118 still costs about 965 million, level 119 would
  // exceed the cap. It also equals the length of upTo, whose indices run from 0 to 118, and
  // xpToReachLevel() relies on that for its bounds.
  int cappedFrom = 0;         // first level whose step is the cap
};

// Computes the sums once, on the first call, so that later queries need neither a loop nor a
// power. Any change to the curve or the cap is picked up by itself, as the end of the table is
// found and not written down.
const XpSums& xpSums() {
  static const XpSums sums = [] {
    XpSums built;
    // The leading 0 makes index and level coincide, so upTo[1] is the 31 of level 1, upTo[2] is 31
    // + 59 = 90 and upTo[3] is 189. It also gives back() a value to start from.
    built.upTo.push_back(0);
    // The loop has no end condition of its own and depends on the curve reaching the cap. The
    // growth factor guarantees that; a curve that levelled off below the cap would keep it running
    // for ever.
    for (int level = 1;; ++level) {
      const int64_t step = xpForLevel(level);
      if (step >= static_cast<int64_t>(kXpCap)) {
        // The capped step itself is not stored. Leaving before push_back keeps upTo.back() as the
        // sum of all uncapped levels, the base to which xpToReachLevel() adds whole caps.
        built.cappedFrom = level;
        break;
      }
      built.upTo.push_back(built.upTo.back() + step);
    }
    return built;
  }();
  return sums;
}

}  // namespace

// The total experience needed to stand at a level, counted from level 1: reaching level 2 takes
// 31, level 3 takes 90 and level 4 takes 189. The cost of the target level itself is not included,
// because that is what the step to the next one takes.
int64_t xpToReachLevel(int level) {
  // Level 1 is the starting point and costs nothing, and zero or negative levels are treated
  // alike. Returning here also keeps last at 1 or more, so it can serve as an index.
  if (level <= 1) return 0;
  const XpSums& sums = xpSums();
  const int last = level - 1;  // the sum runs over the levels 1 .. last
  // At level 119, last is 118, the final stored entry. From level 120 on the sum includes capped
  // levels and the lines below take over.
  if (last < sums.cappedFrom) return sums.upTo[static_cast<std::size_t>(last)];
  // Both ends count, hence the + 1: at level 120, last is 119 and 119 - 119 + 1 gives one capped
  // level. The widening to 64 bits comes first, so that the multiplication in the next line is not
  // done in 32 bits.
  const int64_t cappedLevels = static_cast<int64_t>(last) - sums.cappedFrom + 1;
  // Even the largest int level fits: about 2.1 billion levels times one billion is roughly 2.1e18,
  // well below the int64_t limit of about 9.2e18, and the stored sum adds little to that. A higher
  // cap would have to be checked against this margin.
  return sums.upTo.back() + cappedLevels * static_cast<int64_t>(kXpCap);
}

}  // namespace core
