/*
 * Checks sowing, clearing and harvesting of fields and orchards by calling the rules directly with
 * an explicit time, without running the tick. The tests start from a small grass island, add plots
 * and, where needed, people, then read the result code, the plot's own fields, coins, stock and
 * events. Sowing sets the ripe time that harvesting later compares with the given time, so several
 * tests plant first and harvest at a computed moment. Others write the plot's fields by hand to
 * reach a state at once. Refusal tests compare a fingerprint taken before and after the call,
 * because a refused command must leave the game unchanged.
 */
#include "core/building/fields.h"

#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/model/calendar.h"
#include "core/economy/economy.h"
#include "tests/core/building/buildcmds_island.h"

namespace {

using buildtest::addPerson;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::grassIsland;
using buildtest::stock;
using core::Item;
using core::Job;
using core::Kind;
using core::Result;

// A summer time (grow factor 1.0) outside the harvest festival, near 1.7e9.
double summerNow() {
  // The season and festival lookups take nothing but a time, so calendar offsets left by another
  // test would shift their answers.
  core::resetCalendarOffsets();
  double now = 1.7e9;
  // Steps of 300 s until it is summer and no festival runs now or 7200 s later. The instants
  // between those two are not probed.
  while (core::seasonAt(now) != core::kSummer || core::festActive(now) || core::festActive(now + 7200))
    now += 300;
  return now;
}

// Returns the id, so tests look the building up again after a command. A second plot on the same
// island needs its own coordinates.
int addPlot(core::Game& game, Kind kind, int x = 0, int y = 0) { return core::addBuilding(game, kind, x, y)->id; }

// ---- Plant ----

TEST(Plant, PaysTheSeedAndSetsTheRipeTime) {
  const double now = summerNow();
  core::Game game = grassIsland();
  addPerson(game, Job::farmer);
  const int field = addPlot(game, Kind::field);
  // Read after the farmer and the plot are in place, so the difference below is the seed price
  // alone.
  const int coins = game.coins;
  ASSERT_EQ(core::plant(game, field, Item::carrot, now, false), Result::ok);
  const core::Building& plot = *game.building(field);
  EXPECT_EQ(plot.planted, 1);
  EXPECT_EQ(plot.crop, Item::carrot);
  EXPECT_EQ(plot.seedPaid, 1);
  EXPECT_DOUBLE_EQ(plot.plantedAt, now);
  EXPECT_DOUBLE_EQ(plot.ripeAt, now + 480);  // carrots grow 480 s, summer factor 1
  EXPECT_EQ(game.coins, coins - 2);
  // The two coins must also show up in the economy's books under seeds, not just leave the purse.
  EXPECT_EQ(core::ecoSum(game, now, 1).spending[int(core::EcoCat::Seeds)], 2);
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(game.xp, 0);
}

TEST(Plant, WinterSlowsGrowth) {
  core::resetCalendarOffsets();
  double now = 1.7e9;
  while (core::seasonAt(now) != core::kWinter) now += 300;
  core::Game game = grassIsland();
  const int orchard = addPlot(game, Kind::orchard);
  ASSERT_EQ(core::plant(game, orchard, Item::apple, now, false), Result::ok);
  // The season factor stretches the doubled first growth: 2400 * 1.3 = 3120 s. No farmer was
  // added, as orchards can be sown without one.
  EXPECT_DOUBLE_EQ(game.building(orchard)->ripeAt, now + 2400 * 1.3);  // a young tree: twice 1200 s
}

// A farm job on the plot that holds the seed it bought on its way.
void holdSeed(core::Game& game, int villagerId, int plot, Item crop) {
  // Plot, crop and the paid flag must all fit before a free sowing is accepted as paid; the tests
  // below vary them one at a time.
  core::Gather job;
  job.villagerId = villagerId;
  job.fieldId = plot;
  job.crop = crop;
  job.seedPaid = 1;
  game.gathers.push_back(job);
}

TEST(Plant, FreeSowingKeepsTheSeedFlagAndNeedsNoCoins) {
  const double now = summerNow();
  core::Game game = grassIsland();
  game.coins = 0;
  const int farmer = addPerson(game, Job::farmer).id;
  const int field = addPlot(game, Kind::field);
  holdSeed(game, farmer, field, Item::potato);
  ASSERT_EQ(core::plant(game, field, Item::potato, now, true), Result::ok);
  EXPECT_EQ(game.building(field)->seedPaid, 0);
  EXPECT_EQ(game.coins, 0);
  const int other = addPlot(game, Kind::field, 4, 0);
  // Starts from 1 this time: a free sowing leaves the flag as it was, so the first plot stays at 0
  // and this one at 1.
  game.building(other)->seedPaid = 1;
  game.gathers.clear();
  holdSeed(game, farmer, other, Item::wheat);
  ASSERT_EQ(core::plant(game, other, Item::wheat, now, true), Result::ok);
  EXPECT_EQ(game.building(other)->seedPaid, 1);
}

// The free flag is the farmer's word that he paid; a caller without such a
// farmer (the player's own sowing) pays like everyone else.
TEST(Plant, FreeWithoutAPaidSeedOfAFarmerStillPays) {
  const double now = summerNow();
  core::Game game = grassIsland();
  const int farmer = addPerson(game, Job::farmer).id;
  const int orchard = addPlot(game, Kind::orchard);
  const int seed = core::cropFor(Item::kiwi)->seedCost;
  // High enough that the level check cannot refuse kiwi before the coins are looked at.
  game.level = 20;
  game.coins = seed - 1;
  // One coin short and no job holding a seed: the free flag alone does not waive the price.
  EXPECT_EQ(core::plant(game, orchard, Item::kiwi, now, true), Result::no_coins);
  game.coins = seed;
  holdSeed(game, farmer, orchard, Item::apple);  // another crop's seed
  const int field = addPlot(game, Kind::field, 6, 0);
  holdSeed(game, farmer, field, Item::kiwi);     // another plot's seed
  ASSERT_EQ(core::plant(game, orchard, Item::kiwi, now, true), Result::ok);
  // Neither job matches both plot and crop, so the full price was taken and the purse is exactly
  // empty.
  EXPECT_EQ(game.coins, 0);
  EXPECT_EQ(game.building(orchard)->seedPaid, 1);
}

TEST(Plant, Refusals) {
  struct Case {
    const char* name;
    Kind kind;
    Item crop;
    // A plain function pointer, so the lambdas in the table cannot capture and get the game and
    // plot id as arguments.
    void (*prepare)(core::Game&, int plot);
    Result expected;
  };
  const Case cases[] = {
      {"not a plot", Kind::bakery, Item::wheat, [](core::Game&, int) {}, Result::invalid},
      {"already sown", Kind::field, Item::wheat, [](core::Game& g, int p) { g.building(p)->planted = 1; },
       Result::busy},
      {"no crop row", Kind::field, Item::egg, [](core::Game&, int) {}, Result::invalid},
      {"fruit on a field", Kind::field, Item::apple, [](core::Game&, int) {}, Result::invalid},
      {"field crop in an orchard", Kind::orchard, Item::wheat, [](core::Game&, int) {}, Result::invalid},
      {"crop above the level", Kind::field, Item::strawberry, [](core::Game& g, int) { g.level = 11; },
       Result::need_level},
      {"no farmer", Kind::field, Item::wheat, [](core::Game& g, int) { g.villagers.clear(); }, Result::need_farmer},
      {"short of the seed", Kind::orchard, Item::kiwi, [](core::Game& g, int) { g.coins = 119; }, Result::no_coins},
  };
  for (const Case& c : cases) {
    // A new island for each row keeps one row's preparation from affecting the next.
    core::Game game = grassIsland();
    addPerson(game, Job::farmer);
    const int plot = addPlot(game, c.kind);
    c.prepare(game, plot);
    // Taken after the preparation, so only changes made by the refused call would show.
    const std::string before = fingerprint(game);
    EXPECT_EQ(core::plant(game, plot, c.crop, summerNow(), false), c.expected) << c.name;
    EXPECT_EQ(fingerprint(game), before) << c.name;
  }
  core::Game game = grassIsland();
  EXPECT_EQ(core::plant(game, 999, Item::wheat, summerNow(), true), Result::invalid);
}

TEST(Plant, SixFieldsPerAdultFarmerOrchardsUnlimited) {
  const double now = summerNow();
  core::Game game = grassIsland();
  addPerson(game, Job::farmer);
  addPerson(game, Job::farmer);
  addPerson(game, Job::farmer, 0, true);  // children do not farm
  // Two adults allow 2 * 6 = 12 fields. The child adds nothing, so the thirteenth is refused while
  // an orchard is still accepted.
  for (int i = 0; i < 12; ++i) {
    const int field = addPlot(game, Kind::field, 2 * (i % 20), 2 * (i / 20));
    ASSERT_EQ(core::plant(game, field, Item::wheat, now, true), Result::ok) << "field " << i + 1;
  }
  const int thirteenth = addPlot(game, Kind::field, 0, 10);
  EXPECT_EQ(core::plant(game, thirteenth, Item::wheat, now, true), Result::need_farmer);
  const int orchard = addPlot(game, Kind::orchard, 10, 10);
  EXPECT_EQ(core::plant(game, orchard, Item::apple, now, true), Result::ok);
}

// ---- Clear ----

TEST(ClearField, EmptiesAndKeepsTheCropName) {
  const double now = summerNow();
  core::Game game = grassIsland();
  const int orchard = addPlot(game, Kind::orchard);
  // An empty plot gives "nothing", while an unknown id gives "invalid".
  EXPECT_EQ(core::clearField(game, orchard), Result::nothing);
  EXPECT_EQ(core::clearField(game, 999), Result::invalid);
  ASSERT_EQ(core::plant(game, orchard, Item::pear, now, false), Result::ok);
  const int coins = game.coins;
  ASSERT_EQ(core::clearField(game, orchard), Result::ok);
  const core::Building& plot = *game.building(orchard);
  EXPECT_EQ(plot.planted, 0);
  EXPECT_EQ(plot.seedPaid, 0);
  EXPECT_EQ(plot.plantedAt, 0);
  EXPECT_EQ(plot.ripeAt, 0);
  EXPECT_EQ(plot.crop, Item::pear);
  EXPECT_EQ(game.coins, coins);  // no refund
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "ev.field_cleared");
  // The arguments are joined by the control character 0x1F. The hex escape ends at "k" because
  // that is no hex digit; a following a-f or digit would be swallowed into it.
  EXPECT_EQ(game.events[0].args, "i:pear\x1Fk:orchard");
}

// ---- Harvest ----

TEST(Harvest, OrchardRegrowsAtTheSingleTime) {
  const double now = summerNow();
  core::Game game = grassIsland();
  const int orchard = addPlot(game, Kind::orchard);
  ASSERT_EQ(core::plant(game, orchard, Item::apple, now, false), Result::ok);
  // One second early is refused, and the exact ripe time is accepted below.
  EXPECT_EQ(core::harvest(game, orchard, now + 2399), Result::not_ready);
  const double later = now + 2400;
  ASSERT_EQ(core::harvest(game, orchard, later), Result::ok);
  EXPECT_EQ(stock(game, Item::apple), 4);
  EXPECT_EQ(game.xp, core::item(Item::apple)->xp);  // once, not per unit
  const core::Building& plot = *game.building(orchard);
  EXPECT_EQ(plot.planted, 1);
  EXPECT_DOUBLE_EQ(plot.plantedAt, later);
  // A standing tree needs 1200 s instead of the first 2400, scaled by the season at the moment of
  // harvest.
  EXPECT_DOUBLE_EQ(plot.ripeAt, later + 1200 * core::seasonGrowFactor(later));
  EXPECT_EQ(game.stats[int(core::Stat::Harvests)], 1);
}

TEST(Harvest, FieldLiesEmptyAfterwards) {
  const double now = summerNow();
  core::Game game = grassIsland();
  addPerson(game, Job::farmer);
  const int field = addPlot(game, Kind::field);
  ASSERT_EQ(core::plant(game, field, Item::sunflower, now, false), Result::ok);
  ASSERT_EQ(core::harvest(game, field, now + 2400), Result::ok);
  const core::Building& plot = *game.building(field);
  EXPECT_EQ(stock(game, Item::sunflower), 3);
  EXPECT_EQ(plot.planted, 0);
  // Unlike clearing, harvesting a field resets only the planted mark here: crop, seed flag and
  // ripe time keep their old values.
  EXPECT_EQ(plot.crop, Item::sunflower);
  EXPECT_EQ(plot.seedPaid, 1);
  EXPECT_DOUBLE_EQ(plot.ripeAt, now + 2400);
  EXPECT_EQ(core::harvest(game, field, now + 3000), Result::invalid);  // nothing planted
}

TEST(Harvest, TheFestivalDoublesTheYield) {
  core::resetCalendarOffsets();
  core::Game game = grassIsland();
  const int orchard = addPlot(game, Kind::orchard);
  core::Building& plot = *game.building(orchard);
  plot.planted = 1;
  plot.crop = Item::apple;
  // A time far in the past, so the crop counts as ripe at whatever moment the test picks.
  plot.ripeAt = 1.0;
  // The festival runs in the first 600 s of every 7200.
  const double cycle = 236111.0 * 7200;
  // Second 599 is still inside the festival, so the usual 4 apples become 8.
  ASSERT_EQ(core::harvest(game, orchard, cycle + 599), Result::ok);
  EXPECT_EQ(stock(game, Item::apple), 8);
  // The first harvest started a new growth, so the tree must be made ripe again by hand.
  game.building(orchard)->ripeAt = 1.0;
  ASSERT_EQ(core::harvest(game, orchard, cycle + 600), Result::ok);
  // Second 600 is already outside: 8 + 4 = 12.
  EXPECT_EQ(stock(game, Item::apple), 12);
}

TEST(Harvest, RefusedWhenStorageIsShort) {
  core::Game game = grassIsland();
  const int orchard = addPlot(game, Kind::orchard);
  core::Building& plot = *game.building(orchard);
  plot.planted = 1;
  plot.crop = Item::grape;  // yields 5
  plot.ripeAt = 1.0;
  // Leaves room for at most 4 units, one fewer than the grapes need. The harvest is refused as a
  // whole rather than stored in part.
  give(game, Item::stone, game.storageCap() - 4);
  const std::string before = fingerprint(game);
  EXPECT_EQ(core::harvest(game, orchard, summerNow()), Result::storage_full);
  EXPECT_EQ(fingerprint(game), before);
  EXPECT_EQ(core::harvest(game, 999, summerNow()), Result::invalid);
}

TEST(Harvest, ACropWithoutARowYieldsOneAndEmptiesAnOrchard) {
  core::Game game = grassIsland();
  const int orchard = addPlot(game, Kind::orchard);
  core::Building& plot = *game.building(orchard);
  plot.planted = 1;
  // Egg has no crop row, so there is no yield or regrowth time to look up: one unit is stored and
  // the orchard ends up empty instead of regrowing.
  plot.crop = Item::egg;
  plot.ripeAt = 1.0;
  ASSERT_EQ(core::harvest(game, orchard, summerNow()), Result::ok);
  EXPECT_EQ(stock(game, Item::egg), 1);
  EXPECT_EQ(game.building(orchard)->planted, 0);
}

}  // namespace
