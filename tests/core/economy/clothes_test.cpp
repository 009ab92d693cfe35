/*
 * Checks the value of clothes, the rolling of new pieces, wearing them, and buying and selling
 * them. Each test builds a game in memory, calls one command and compares pieces field by field.
 * Rolled pieces are checked against results worked out from a fixed generator state, and the
 * number of draws is checked by stepping the same seed separately. Refused commands are compared
 * with a copy of the game taken just before, which shows that they left the checked state alone.
 * The outfitter tests also depend on time: stock is renewed at multiples of 14400 s, and a
 * purchase triggers a due restock before it looks at the offer.
 */
#include "core/economy/clothes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/economy/economy.h"
#include "core/model/random.h"
#include "core/model/state.h"
#include "tests/core/economy/gear_piece.h"

namespace {

using core::Rarity;

constexpr double kNow = 1.7e9;
constexpr double kMark = 1700006400;  // the first multiple of 14400 s after kNow

using geartest::piece;

// All six fields count, so two pieces with equal totals but a different spread of points are
// different pieces.
bool same(const core::Gear& left, const core::Gear& right) {
  return left.slot == right.slot && left.rarity == right.rarity && left.loot == right.loot &&
         left.pace == right.pace && left.carry == right.carry && left.metal == right.metal;
}

// Order matters as well as content, since commands address wardrobe pieces by index.
bool sameList(const std::vector<core::Gear>& left, const std::vector<core::Gear>& right) {
  if (left.size() != right.size()) return false;
  for (size_t index = 0; index < left.size(); ++index)
    if (!same(left[index], right[index])) return false;
  return true;
}

// The seed is taken by value, so the caller's copy stays as it was. Comparing the result with
// `game.rng` pins down how many draws a function made, not just what it returned.
uint64_t stateAfter(uint64_t seed, int draws) {
  for (int draw = 0; draw < draws; ++draw) core::rndStep(seed);
  return seed;
}

// The tests rely on the ids starting at 1: `villagers[0]` is `villager(1)`, and its name "V1"
// turns up in event arguments.
core::Game gameWithVillagers(int count) {
  core::Game game;
  game.lastTick = kNow;
  for (int index = 0; index < count; ++index) {
    core::Villager villager;
    villager.id = game.nextVillagerId++;
    villager.name = "V" + std::to_string(villager.id);
    game.villagers.push_back(villager);
  }
  return game;
}

// Everything the clothes commands may touch.
void expectUnchanged(const core::Game& before, const core::Game& after) {
  EXPECT_TRUE(sameList(before.wardrobe, after.wardrobe));
  // The sizes must match before the loop indexes both lists. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(before.villagers.size(), after.villagers.size());
  for (size_t index = 0; index < before.villagers.size(); ++index)
    for (int slot = 0; slot < core::kGearSlots; ++slot)
      EXPECT_TRUE(same(before.villagers[index].gear[slot], after.villagers[index].gear[slot]));
  for (int offer = 0; offer < core::kShopOffers; ++offer)
    EXPECT_TRUE(same(before.shopOffers[offer], after.shopOffers[offer]));
  EXPECT_EQ(before.shopNext, after.shopNext);
  EXPECT_EQ(before.coins, after.coins);
  EXPECT_EQ(before.earned, after.earned);
  EXPECT_EQ(before.events.size(), after.events.size());
  // An unchanged generator shows that a refused command did not roll anything, a restock included.
  EXPECT_EQ(before.rng, after.rng);
}

// ---- Values ----

TEST(GearValues, BonusPoints) {
  const struct {
    // Rarities 0 to 5 give 0, 1, 2, 3, 5 and 7 points. Metal adds one, except on a plain piece,
    // which stays at 0. Values outside the range are clamped: 9 reads as 5, and -2 as 0.
    int rarity, material, points;
  } cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 2}, {2, 0, 2}, {3, 0, 3},
               {4, 0, 5}, {4, 1, 6}, {5, 0, 7}, {5, 1, 8}, {9, 0, 7}, {-2, 1, 0}};
  for (const auto& row : cases)
    EXPECT_EQ(core::gearPoints(row.rarity, row.material), row.points) << row.rarity << "/" << row.material;
}

TEST(GearValues, SaleAndShopPrices) {
  // Sale values 0, 15, 40, 90, 200, 500; metal half as much again; the outfitter asks 4 times.
  const struct {
    // Halves are dropped before the shop price is formed: a Good metal piece is 15 x 3 / 2 = 22,
    // and the outfitter asks 4 x 22 = 88, not 90.
    int rarity, metal, sale, shop;
  } cases[] = {{0, 0, 0, 0},     {1, 0, 15, 60},   {1, 1, 22, 88},     {2, 1, 60, 240},
               {3, 0, 90, 360},  {4, 0, 200, 800}, {5, 0, 500, 2000},  {5, 1, 750, 3000}};
  for (const auto& row : cases) {
    const core::Gear gear = piece(0, row.rarity, 0, 0, 0, row.metal);
    EXPECT_EQ(core::gearPrice(gear), row.sale) << row.rarity;
    EXPECT_EQ(core::gearBuyPrice(gear), row.shop) << row.rarity;
  }
  EXPECT_EQ(core::gearPrice(piece(0, 200, 0, 0, 0)), 500);  // a broken rarity byte reads as the top
}

TEST(GearValues, CraftRangeByWorkshopLevel) {
  const struct {
    // Levels are clamped to 1..5, so -1 behaves like 1 and 12 like 5. The upper bound climbs
    // first, and the lower one rises from Good to Fine at level 4.
    int level;
    Rarity lowest, highest;
  } cases[] = {{-1, Rarity::Good, Rarity::Fine}, {1, Rarity::Good, Rarity::Fine},
               {2, Rarity::Good, Rarity::Rare},  {3, Rarity::Good, Rarity::Epic},
               {4, Rarity::Fine, Rarity::Epic},  {5, Rarity::Fine, Rarity::Legendary},
               {12, Rarity::Fine, Rarity::Legendary}};
  for (const auto& row : cases) {
    // Both start as Plain, which no row expects, so a bound that the function left unwritten would
    // show up.
    Rarity lowest = Rarity::Plain, highest = Rarity::Plain;
    core::gearCraftRange(row.level, lowest, highest);
    EXPECT_EQ(lowest, row.lowest) << row.level;
    EXPECT_EQ(highest, row.highest) << row.level;
  }
}

// ---- Rolling ----

TEST(RollGear, FixedGeneratorGivesFixedPieces) {
  // Worked out from the generator's draws: rarity, slot, material (not for a
  // tool), then one draw per bonus point.
  const struct {
    uint64_t seed;
    core::Gear expected;
    // The first piece takes rarity, slot and material plus three points (2 for Fine, 1 for metal),
    // which makes 6 draws. The tool is metal without asking, so it has the same three points but
    // only 5 draws.
    int draws;
  } cases[] = {
      {core::kFreshRng, piece(1, 2, 2, 0, 1, 1), 6},
      {12345, piece(3, 2, 0, 2, 1, 1), 5},  // a tool: no material draw
  };
  for (const auto& row : cases) {
    core::Game game;
    game.rng = row.seed;
    // -1 leaves the choice of slot or material to the generator. A value from 0 up fixes it and
    // costs no draw, which matters for the draw counts in the tests below.
    const core::Gear gear = core::rollGear(game, Rarity::Good, Rarity::Legendary, -1, -1);
    EXPECT_TRUE(same(gear, row.expected)) << row.seed;
    EXPECT_EQ(game.rng, stateAfter(row.seed, row.draws)) << row.seed;
  }
}

TEST(RollGear, InvertedRangeStillDrawsOnce) {
  // 3..2 is taken as 3..3: always Rare, but the rarity draw still happens.
  for (uint64_t seed = 1; seed < 200; ++seed) {
    core::Game game;
    game.rng = seed;
    const core::Gear gear = core::rollGear(game, Rarity::Rare, Rarity::Fine, 0, 0);
    EXPECT_EQ(gear.rarity, Rarity::Rare);
    EXPECT_EQ(gear.slot, 0);
    EXPECT_EQ(gear.metal, 0);
    EXPECT_EQ(gear.loot + gear.pace + gear.carry, 3);
    EXPECT_EQ(game.rng, stateAfter(seed, 4));  // rarity and three points
  }
}

TEST(RollGear, ToolIsAlwaysMetalAndGivenValuesAreKept) {
  for (uint64_t seed = 1; seed < 200; ++seed) {
    core::Game game;
    game.rng = seed;
    // Material 0 is asked for, but slot 3 overrides it. A Legendary metal piece has 7 + 1 = 8
    // points, so with the rarity draw there are 9 draws; the given slot needs none.
    const core::Gear tool = core::rollGear(game, Rarity::Legendary, Rarity::Legendary, 3, 0);
    EXPECT_EQ(tool.metal, 1);
    EXPECT_EQ(tool.loot + tool.pace + tool.carry, 8);
    EXPECT_EQ(game.rng, stateAfter(seed, 9));
    // Plain is not rolled: both ends are lifted to Good. One point for the rarity and one for
    // metal make the 2 expected below.
    const core::Gear hat = core::rollGear(game, Rarity::Plain, Rarity::Plain, 0, 1);  // lowest becomes 1
    EXPECT_EQ(hat.rarity, Rarity::Good);
    EXPECT_EQ(hat.metal, 1);
    EXPECT_EQ(hat.loot + hat.pace + hat.carry, 2);
  }
}

TEST(RollGear, RaritiesFollowTheWeights) {
  // Over 1..4 the weights 50, 25, 14, 8 share 97.
  core::Game game;
  int counts[6] = {};
  // 97 x 1000 rolls make each expected count its weight times 1000. The margins are five standard
  // deviations or more; for 50000 the deviation is about 156 and the margin 800.
  const int rolls = 97000;
  for (int roll = 0; roll < rolls; ++roll)
    counts[static_cast<int>(core::rollGear(game, Rarity::Good, Rarity::Epic, 0, 0).rarity)] += 1;
  EXPECT_EQ(counts[0] + counts[5], 0);
  EXPECT_NEAR(counts[1], 50000, 800);
  EXPECT_NEAR(counts[2], 25000, 700);
  EXPECT_NEAR(counts[3], 14000, 600);
  EXPECT_NEAR(counts[4], 8000, 500);
}

TEST(RollGear, RangeAboveTheTableIsClamped) {
  core::Game game;
  for (int roll = 0; roll < 100; ++roll) {
    // Both bounds lie above Legendary, the last entry of the table, so only that one can come out,
    // whatever slot and material are drawn.
    const core::Gear gear = core::rollGear(game, static_cast<Rarity>(7), static_cast<Rarity>(9), -1, -1);
    EXPECT_EQ(gear.rarity, Rarity::Legendary);
  }
}

TEST(DropGear, AppendsAndAnnounces) {
  core::Game game;
  game.lastTick = kNow;
  // With the same state and rarity range as in the fixed generator test, the found piece has to be
  // the one worked out there.
  game.rng = core::kFreshRng;
  game.wardrobe.push_back(piece(0, 1, 1, 0, 0));
  EXPECT_EQ(core::dropGear(game, Rarity::Good, Rarity::Legendary), 1);
  ASSERT_EQ(game.wardrobe.size(), 2u);
  EXPECT_TRUE(same(game.wardrobe[1], piece(1, 2, 2, 0, 1, 1)));  // as rolled from the fresh generator
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "gear.found");
  EXPECT_EQ(game.news[0].args, "2\x1F" "1\x1F" "1");  // rarity, slot, material
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "gear.found");
}

// ---- Wearing ----

TEST(EquipGear, SwapsWithTheWardrobe) {
  core::Game game = gameWithVillagers(1);
  const core::Gear worn = piece(0, 1, 1, 0, 0);
  const core::Gear shirt = piece(1, 2, 0, 2, 0);
  const core::Gear helmet = piece(0, 3, 1, 1, 2, 1);
  game.villagers[0].gear[0] = worn;
  game.wardrobe = {shirt, helmet};

  // The arguments are a villager id and a wardrobe index; the slot comes from the piece itself.
  // Taking out index 1 leaves the shirt at index 0, where the next call finds it.
  EXPECT_EQ(core::equipGear(game, 1, 1), core::Result::ok);
  EXPECT_TRUE(same(game.villager(1)->gear[0], helmet));
  EXPECT_TRUE(sameList(game.wardrobe, {shirt, worn}));  // the old hat goes to the end

  EXPECT_EQ(core::equipGear(game, 1, 0), core::Result::ok);  // an empty slot sends nothing back
  EXPECT_TRUE(same(game.villager(1)->gear[1], shirt));
  EXPECT_TRUE(sameList(game.wardrobe, {worn}));
}

TEST(EquipGear, FailuresChangeNothing) {
  core::Game game = gameWithVillagers(1);
  game.wardrobe = {piece(0, 1, 1, 0, 0), piece(4, 1, 1, 0, 0)};  // the second has no slot to go to
  // The rows cover unknown villagers (2 and 0), indexes outside the two stored pieces, and last a
  // valid index whose piece names slot 4, one past the last slot.
  const struct {
    int villager, index;
  } cases[] = {{2, 0}, {0, 0}, {1, -1}, {1, 2}, {1, INT_MAX}, {1, INT_MIN}, {1, 1}};
  for (const auto& row : cases) {
    const core::Game before = game;
    EXPECT_EQ(core::equipGear(game, row.villager, row.index), core::Result::invalid) << row.index;
    expectUnchanged(before, game);
  }
}

TEST(EquipGear, ChildCanBeDressedPieceByPiece) {
  core::Game game = gameWithVillagers(1);
  game.villagers[0].child = 1;
  game.wardrobe = {piece(2, 1, 0, 1, 0)};
  // Automatic dressing passes over children and leaves the wardrobe alone, while the same boots
  // can still be put on by an explicit command.
  EXPECT_EQ(core::equipBest(game, 1), 0);
  EXPECT_EQ(game.wardrobe.size(), 1u);
  EXPECT_EQ(core::equipGear(game, 1, 0), core::Result::ok);
  EXPECT_EQ(game.villager(1)->gear[2].rarity, Rarity::Good);
}

TEST(UnequipGear, ToTheWardrobeOrRefused) {
  core::Game game = gameWithVillagers(1);
  const core::Gear boots = piece(2, 4, 1, 3, 1, 1);
  game.villagers[0].gear[2] = boots;
  game.wardrobe = {piece(0, 1, 1, 0, 0)};

  for (int slot : {4, -1, 100}) {
    const core::Game before = game;
    EXPECT_EQ(core::unequipGear(game, 1, slot), core::Result::invalid) << slot;
    expectUnchanged(before, game);
  }
  {
    const core::Game before = game;
    // An unknown villager is an invalid request, but an empty slot on a known one only means there
    // is nothing to take off. The two results must stay distinct.
    EXPECT_EQ(core::unequipGear(game, 7, 2), core::Result::invalid);
    EXPECT_EQ(core::unequipGear(game, 1, 0), core::Result::nothing);
    expectUnchanged(before, game);
  }
  EXPECT_EQ(core::unequipGear(game, 1, 2), core::Result::ok);
  // The emptied slot keeps its own number 2 and has everything else at zero, so it is not the same
  // as a default piece.
  EXPECT_TRUE(same(game.villager(1)->gear[2], piece(2, 0, 0, 0, 0, 0)));
  ASSERT_EQ(game.wardrobe.size(), 2u);
  EXPECT_TRUE(same(game.wardrobe[1], boots));
}

// ---- Dressing with the best ----

TEST(EquipBest, EqualScoreKeepsTheWornPiece) {
  core::Game game = gameWithVillagers(1);
  // The score is the rarity plus 16 times the sum of the bonus points. As rarity ends at 5, one
  // more point outweighs any rarity, and rarity decides only between equal sums.
  game.villagers[0].gear[1] = piece(1, 1, 1, 1, 0);  // score 1 + 16 x 2 = 33
  game.wardrobe = {piece(1, 1, 0, 0, 2)};             // also 33
  EXPECT_EQ(core::equipBest(game, 1), 0);
  EXPECT_EQ(game.wardrobe.size(), 1u);
  EXPECT_TRUE(game.events.empty());
}

TEST(EquipBest, BetterPieceGoesOnAndOldOneToTheEnd) {
  core::Game game = gameWithVillagers(1);
  const core::Gear worn = piece(1, 1, 1, 1, 0);  // 33
  // Both shirts have two points, so only the rarity separates them: 2 + 32 = 34 against 1 + 32 =
  // 33. One more is enough for a swap.
  const core::Gear better = piece(1, 2, 0, 2, 0);  // 34
  const core::Gear hat = piece(0, 1, 0, 0, 1);
  game.villagers[0].gear[1] = worn;
  game.wardrobe = {better, hat};
  // The result counts pieces put on, not pieces removed; the event repeats that count after the
  // villager's name.
  EXPECT_EQ(core::equipBest(game, 1), 2);  // the hat fills an empty slot
  EXPECT_TRUE(same(game.villager(1)->gear[0], hat));
  EXPECT_TRUE(same(game.villager(1)->gear[1], better));
  EXPECT_TRUE(sameList(game.wardrobe, {worn}));
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "ev.dressed");
  EXPECT_EQ(game.events[0].args, "V1\x1F" "2");
}

TEST(EquipBest, HighestScoreAndFirstOnTies) {
  core::Game game = gameWithVillagers(1);
  const core::Gear low = piece(3, 1, 1, 0, 1, 1);    // 33
  const core::Gear first = piece(3, 3, 1, 2, 1, 1);  // 67
  const core::Gear twin = piece(3, 3, 2, 1, 1, 1);   // 67, later
  game.wardrobe = {low, first, twin};
  EXPECT_EQ(core::equipBest(game, 1), 1);
  EXPECT_TRUE(same(game.villager(1)->gear[3], first));
  EXPECT_TRUE(sameList(game.wardrobe, {low, twin}));
  // The twin left in the wardrobe scores 67 too. Only a higher score replaces a worn piece, so
  // repeated calls settle instead of swapping equal pieces back and forth.
  EXPECT_EQ(core::equipBest(game, 1), 0);
  EXPECT_EQ(core::equipBest(game, 5), 0);  // unknown villager
}

TEST(EquipBestAll, HigherLevelsChooseFirstAndChildrenWait) {
  core::Game game = gameWithVillagers(4);
  game.villagers[0].level = 2;
  game.villagers[1].level = 5;
  game.villagers[2].level = 5;
  game.villagers[3].level = 9;
  game.villagers[3].child = 1;
  // Scores are 4 + 16 x 5 = 84 for this piece and 2 + 16 x 2 = 34 for the other, so whoever
  // chooses first takes this one. Two pieces for three adults leave the level 2 villager with
  // nothing, and the child is skipped in spite of the highest level.
  const core::Gear best = piece(0, 4, 2, 2, 1);
  const core::Gear second = piece(0, 2, 1, 1, 0);
  game.wardrobe = {second, best};
  EXPECT_EQ(core::equipBestAll(game), 2);
  EXPECT_TRUE(same(game.villager(2)->gear[0], best));  // level 5, stored first
  EXPECT_TRUE(same(game.villager(3)->gear[0], second));
  EXPECT_EQ(game.villager(1)->gear[0].rarity, Rarity::Plain);
  EXPECT_EQ(game.villager(4)->gear[0].rarity, Rarity::Plain);
  EXPECT_TRUE(game.wardrobe.empty());
  EXPECT_EQ(core::equipBestAll(game), 0);
}

// ---- The outfitter ----

TEST(UpdateShop, RestocksOnFourHourMarks) {
  core::Game game;
  game.rng = core::kFreshRng;
  core::updateShop(game, kNow + 123);  // a new island: shopNext 0 restocks at once
  EXPECT_EQ(game.shopNext, kMark);
  // Worked out from the fresh generator: three rolls over Good..Epic, 21 draws.
  EXPECT_TRUE(same(game.shopOffers[0], piece(1, 4, 3, 1, 2, 1)));
  EXPECT_TRUE(same(game.shopOffers[1], piece(0, 4, 0, 2, 3, 0)));
  EXPECT_TRUE(same(game.shopOffers[2], piece(2, 1, 0, 1, 0, 0)));
  // The draws add up piece by piece: rarity, slot and material each time, plus 6, 5 and 1 points,
  // so 9 + 8 + 4 = 21.
  EXPECT_EQ(game.rng, stateAfter(core::kFreshRng, 21));

  const core::Game before = game;
  // One second before the mark is still too early, and the call has to be a complete no-op.
  core::updateShop(game, kMark - 1);
  expectUnchanged(before, game);

  core::updateShop(game, kMark);  // the mark itself restocks, unsold offers too
  EXPECT_EQ(game.shopNext, kMark + 14400);
  EXPECT_NE(game.rng, before.rng);
  // Legendary pieces are not sold, so the stock stays within Good to Epic.
  for (const core::Gear& offer : game.shopOffers) {
    EXPECT_GE(offer.rarity, Rarity::Good);
    EXPECT_LE(offer.rarity, Rarity::Epic);
  }
  core::updateShop(game, kMark + 3 * 14400 + 0.5);  // a long absence: one restock to the next mark
  // The next restock is the first multiple of 14400 after the current time, not the old mark plus
  // one step, so missed marks are not made up one by one.
  EXPECT_EQ(game.shopNext, kMark + 4 * 14400);
}

// `shopNext` is left at 0, so the first purchase restocks from the fresh generator. That gives the
// three known offers from the restock test, and the buying tests rely on their prices.
core::Game shopGame() {
  core::Game game = gameWithVillagers(0);
  core::addBuilding(game, core::Kind::outfitter, 10, 10);
  game.coins = 10000;
  game.rng = core::kFreshRng;
  return game;
}

TEST(BuyGear, RefusalsBeforeTheShopIsLookedAt) {
  core::Game game = gameWithVillagers(0);
  game.coins = 10000;
  // The offer number is checked first, then the presence of an outfitter, and both before any
  // restock. The unchanged generator and `shopNext` confirm that order.
  for (int offer : {3, -1, INT_MAX}) {
    const core::Game before = game;
    EXPECT_EQ(core::buyGear(game, offer, kNow), core::Result::invalid) << offer;
    expectUnchanged(before, game);
  }
  const core::Game before = game;
  EXPECT_EQ(core::buyGear(game, 0, kNow), core::Result::locked);  // no outfitter
  expectUnchanged(before, game);
}

TEST(BuyGear, PaysBooksAndFillsTheWardrobe) {
  core::Game game = shopGame();
  EXPECT_EQ(core::buyGear(game, 0, kNow), core::Result::ok);
  const core::Gear bought = piece(1, 4, 3, 1, 2, 1);  // the first offer of the fresh generator
  const int price = 4 * 300;                          // Epic metal: 200 + 100, times four
  EXPECT_EQ(game.coins, 10000 - price);
  ASSERT_EQ(game.wardrobe.size(), 1u);
  EXPECT_TRUE(same(game.wardrobe[0], bought));
  // A sold offer turns into a default piece and keeps its place, so the numbers of the other
  // offers do not shift.
  EXPECT_TRUE(same(game.shopOffers[0], core::Gear{}));
  EXPECT_EQ(game.shopOffers[1].rarity, Rarity::Epic);  // the others stay on sale
  // Spending is booked in the bucket of the hour of purchase, under the category for clothes.
  const core::EcoBucket& hour = game.eco[core::ecoSlot(core::ecoHour(kNow))];
  EXPECT_EQ(hour.spending[static_cast<int>(core::EcoCat::Clothes)], price);
  ASSERT_FALSE(game.events.empty());
  EXPECT_EQ(game.events.back().key, "ev.gear_bought");
  // Rarity, slot, material and price, in that order.
  EXPECT_EQ(game.events.back().args, "4\x1F" "1\x1F" "1\x1F" "1200");
}

TEST(BuyGear, TooFewCoinsStillRestocks) {
  core::Game game = shopGame();
  // One coin below the price of 1200, the tightest case that must still be refused.
  game.coins = 1199;
  EXPECT_EQ(core::buyGear(game, 0, kNow), core::Result::no_coins);
  EXPECT_EQ(game.coins, 1199);
  EXPECT_TRUE(game.wardrobe.empty());
  EXPECT_EQ(game.shopNext, kMark);  // the restock that was due has happened
  EXPECT_EQ(game.shopOffers[0].rarity, Rarity::Epic);

  // The copy is taken after the first attempt because that one did change the shop. With no
  // restock due a minute later, the second refusal has to leave everything alone.
  const core::Game before = game;
  EXPECT_EQ(core::buyGear(game, 0, kNow + 60), core::Result::no_coins);
  expectUnchanged(before, game);
}

TEST(BuyGear, SoldOfferComesBackAtTheMark) {
  core::Game game = shopGame();
  ASSERT_EQ(core::buyGear(game, 2, kNow), core::Result::ok);
  const core::Game before = game;
  // A sold offer gives `nothing` until the mark. At the mark the restock runs inside the purchase,
  // before the offer is read, so the same number sells again.
  EXPECT_EQ(core::buyGear(game, 2, kMark - 1), core::Result::nothing);
  expectUnchanged(before, game);
  EXPECT_EQ(core::buyGear(game, 2, kMark), core::Result::ok);
  EXPECT_EQ(game.wardrobe.size(), 2u);
  EXPECT_EQ(game.shopNext, kMark + 14400);
}

// A panel's Buy names the piece it showed: only that piece, at that price.
TEST(BuyGear, TheShownPieceOnly) {
  const core::Gear hat = piece(0, 1, 1, 0, 0);  // rarity 1: sells for 15, costs 60
  const struct {
    const char* what;
    double now;            // kMark is the restock due
    bool sold;             // the offer was sold before the tap
    bool another;          // the button showed another piece
    int coins;
    core::Result result;
    int paid;
  } rows[] = {
      {"the piece shown, before the mark", kMark - 1, false, false, 1000, core::Result::ok, 60},
      {"the piece shown, at the mark: restocked under the button", kMark, false, false, 100000,
       core::Result::nothing, 0},
      {"the piece shown, long after the mark", kMark + 3 * 14400, false, false, 100000, core::Result::nothing, 0},
      {"another piece than the one shown", kMark - 1, false, true, 1000, core::Result::nothing, 0},
      {"the piece shown, sold since", kMark - 1, true, false, 1000, core::Result::nothing, 0},
      {"the piece shown, coins short", kMark - 1, false, false, 59, core::Result::no_coins, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    core::Game game = shopGame();
    // The offers and `shopNext` are overwritten so that a purchase before the mark finds exactly
    // these pieces. With `shopNext` at 0 the call would restock and replace them.
    game.shopOffers = {piece(1, 2, 1, 1), hat, piece(2, 3, 1, 1, 1)};
    game.shopNext = kMark;
    game.coins = row.coins;
    if (row.sold) game.shopOffers[1] = core::Gear{};
    // The other piece has the same slot, rarity and price of 60 as the hat and differs only in
    // where its point lies. Comparing prices would not tell them apart; the whole piece must
    // match.
    const core::Gear shown = row.another ? piece(0, 1, 0, 1, 0) : hat;
    EXPECT_EQ(core::buyGear(game, 1, row.now, &shown), row.result);
    EXPECT_EQ(game.coins, row.coins - row.paid);
    EXPECT_EQ(game.wardrobe.size(), row.paid > 0 ? 1u : 0u);
    if (row.paid > 0) { EXPECT_TRUE(same(game.wardrobe[0], hat)); }
    // A due restock stays in force even when the purchase is refused. For a time of `kMark` + 3 x
    // 14400 the formula gives `kMark` + 4 x 14400; exactly on a mark it gives the following one.
    EXPECT_EQ(game.shopNext, row.now >= kMark ? std::floor(row.now / 14400 + 1) * 14400 : kMark);
  }
  // Without a piece named, the other callers buy what is on offer after the restock.
  core::Game game = shopGame();
  game.shopOffers = {piece(1, 2, 1, 1), hat, piece(2, 3, 1, 1, 1)};
  game.shopNext = kMark;
  game.coins = 100000;
  // With no piece named there is nothing to compare, so the restock at the mark goes through and
  // the new second offer is bought in place of the hat.
  EXPECT_EQ(core::buyGear(game, 1, kMark), core::Result::ok);
  ASSERT_EQ(game.wardrobe.size(), 1u);
  EXPECT_FALSE(same(game.wardrobe[0], hat));
}

TEST(SellGear, PaysTheSaleValueAndKeepsTheOrder) {
  core::Game game = gameWithVillagers(0);
  game.coins = 5;
  game.earned = 100;
  const core::Gear first = piece(0, 1, 1, 0, 0);
  const core::Gear metal = piece(1, 2, 1, 1, 1, 1);
  const core::Gear last = piece(2, 5, 3, 2, 2);
  game.wardrobe = {first, metal, last};
  EXPECT_EQ(core::sellGear(game, 1), core::Result::ok);
  // Fine sells for 40, and metal makes it 40 x 3 / 2 = 60, so the coins go from 5 to 65 and the
  // earnings from 100 to 160.
  EXPECT_EQ(game.coins, 65);  // a metal Fine piece sells for 60
  EXPECT_EQ(game.earned, 160);
  EXPECT_TRUE(sameList(game.wardrobe, {first, last}));
  EXPECT_TRUE(game.events.empty());  // the book finds the coins by itself

  // After the sale two pieces are left, so index 2 is now one past the end. Selling and discarding
  // share the same limits.
  for (int index : {-1, 2, INT_MAX}) {
    const core::Game before = game;
    EXPECT_EQ(core::sellGear(game, index), core::Result::invalid) << index;
    EXPECT_EQ(core::discardGear(game, index), core::Result::invalid) << index;
    expectUnchanged(before, game);
  }
}

TEST(SellGear, CoinsSaturate) {
  core::Game game = gameWithVillagers(0);
  // Only 10 more coins fit below `INT_MAX`, while the piece is worth 500. The payment is cut to
  // 10, since a plain addition would overflow a signed int.
  game.coins = INT_MAX - 10;
  game.earned = 0;
  game.wardrobe = {piece(0, 5, 3, 2, 2)};
  EXPECT_EQ(core::sellGear(game, 0), core::Result::ok);
  EXPECT_EQ(game.coins, INT_MAX);
  EXPECT_EQ(game.earned, 10);  // what was really paid
}

TEST(DiscardGear, RemovesWithoutPayment) {
  core::Game game = gameWithVillagers(0);
  game.coins = 5;
  const core::Gear first = piece(0, 1, 1, 0, 0);
  const core::Gear second = piece(3, 4, 3, 2, 1, 1);
  game.wardrobe = {first, second};
  // The piece is removed as in a sale and the later ones move up, but the coins stay at 5.
  EXPECT_EQ(core::discardGear(game, 0), core::Result::ok);
  EXPECT_EQ(game.coins, 5);
  EXPECT_TRUE(sameList(game.wardrobe, {second}));
}

}  // namespace
