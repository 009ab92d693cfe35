/*
 * Checks the rules for a villager's experience, skill points, lucky finds and name against small
 * games built in memory. A test builds a game with one villager, sets the fields that matter,
 * calls a command and then reads the game back. Refused commands are checked by copying the game
 * first and comparing the two afterwards. Luck is made repeatable by putting a chosen seed into
 * the game's generator, and the number of draws is checked by stepping a second generator from the
 * same seed. Expected values are written out as literals, so a change to a formula, or to the
 * order of draws, shows up here.
 */
#include "core/economy/villagers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/random.h"
#include "core/model/state.h"
#include "tests/core/economy/gear_piece.h"

namespace {

using core::Skill;

// Goes into lastTick, so that the time stamped on an event can be compared exactly with a known
// value.
constexpr double kNow = 1.7e9;

// The id comes from the game's own counter, which starts at 1 in a new game, so the tests address
// this villager as 1. Level, experience and skills keep their defaults: level 1 with nothing
// earned or spent.
core::Game gameWithVillager(const std::string& name = "Mira") {
  core::Game game;
  game.lastTick = kNow;
  core::Villager villager;
  villager.id = game.nextVillagerId++;
  villager.name = name;
  game.villagers.push_back(villager);
  return game;
}

using geartest::piece;

// The seed is taken by value, so stepping it here leaves the caller's generator alone. If a game's
// rng equals the result, the call made exactly that many draws; one more or one fewer gives
// another state.
uint64_t stateAfter(uint64_t seed, int draws) {
  for (int draw = 0; draw < draws; ++draw) core::rndStep(seed);
  return seed;
}

// What the commands may touch; equal means a failed command left the game alone.
void expectSameVillagers(const core::Game& before, const core::Game& after) {
  // Stops before the loop indexes both lists with one index. ASSERT leaves this helper but not the
  // test that called it.
  ASSERT_EQ(before.villagers.size(), after.villagers.size());
  for (size_t index = 0; index < before.villagers.size(); ++index) {
    const core::Villager& left = before.villagers[index];
    const core::Villager& right = after.villagers[index];
    EXPECT_EQ(left.name, right.name);
    EXPECT_EQ(left.level, right.level);
    EXPECT_EQ(left.xp, right.xp);
    EXPECT_EQ(left.skills, right.skills);
  }
  // These three lists are compared by length, while the generator is compared by value, so a
  // refused command must not use up a draw either.
  EXPECT_EQ(before.events.size(), after.events.size());
  EXPECT_EQ(before.news.size(), after.news.size());
  EXPECT_EQ(before.wardrobe.size(), after.wardrobe.size());
  EXPECT_EQ(before.coins, after.coins);
  EXPECT_EQ(before.rng, after.rng);
}

// ---- Experience and levels ----

TEST(VillagerXpNeeded, TellingValuesAndCap) {
  // (3n + 4) x 1.12^(n - 10) from level 10 on, capped at a billion.
  const struct {
    // Below level 10 there is no growth factor: level 2 needs 3 x 2 + 4 = 10. Fractions are cut
    // off, not rounded: level 20 gives 64 x 3.1058 = 198.77 and needs 198.
    int level;
    int needed;
  } cases[] = {{0, 4},   {1, 7},     {2, 10},          {10, 34},         {11, 41},       {12, 50},
               {20, 198}, {30, 906}, {139, 940604430}, {140, 1000000000}, {100000, 1000000000}};
  for (const auto& row : cases) EXPECT_EQ(core::villagerXpNeeded(row.level), row.needed) << row.level;
  EXPECT_LT(core::villagerXpNeeded(INT_MIN), 0);  // stays defined far outside the game's levels
}

// Reaching the bar exactly is enough to pass it: 17 - 7 - 10 leaves 0 at level 3. The event names
// the level reached, hence 2 and then 3.
TEST(VillagerGainXp, OneGainPassesTwoLevelsAndLogsEach) {
  core::Game game = gameWithVillager("Mira");
  core::villagerGainXp(game, 1, 17);  // 7 for level 1, then 10 for level 2
  const core::Villager& villager = *game.villager(1);
  EXPECT_EQ(villager.level, 3);
  EXPECT_EQ(villager.xp, 0);
  ASSERT_EQ(game.events.size(), 2u);
  EXPECT_EQ(game.events[0].key, "ev.level");
  // Name and level are joined by the byte 0x1F. The literal is split there because a hex escape
  // swallows every hex digit after it, so the 2 would become part of the escape.
  EXPECT_EQ(game.events[0].args, "Mira\x1F" "2");
  EXPECT_EQ(game.events[1].args, "Mira\x1F" "3");
  EXPECT_EQ(game.events[1].time, kNow);
  EXPECT_TRUE(game.news.empty());  // level-ups are no toast
}

TEST(VillagerGainXp, BelowTheBarKeepsProgress) {
  core::Game game = gameWithVillager();
  core::villagerGainXpPublic(game, 1, 6);
  // 6 is one short of the 7 that level 1 needs, so the points stay stored for the next gain.
  EXPECT_EQ(game.villager(1)->level, 1);
  EXPECT_EQ(game.villager(1)->xp, 6);
  EXPECT_TRUE(game.events.empty());
}

TEST(VillagerGainXp, UnknownIdChangesNothing) {
  core::Game game = gameWithVillager();
  const core::Game before = game;
  // Id 2 is the next one to be handed out, while 0 and -1 lie below the first. 500 points would
  // pass several levels if they reached anyone.
  core::villagerGainXp(game, 2, 500);
  core::villagerGainXp(game, 0, 500);
  core::villagerGainXp(game, -1, 500);
  expectSameVillagers(before, game);
}

TEST(VillagerGainXp, HugeGainsAreSummedWithoutWrapping) {
  // Two near-maximal amounts on top of each other: every level passed must be
  // paid for, and what is left is the exact remainder.
  core::Game game = gameWithVillager();
  // The stored amount is already far above the bar for level 1. Adding INT_MAX more makes
  // 4294967294, which fits in 64 bits but not in an int.
  game.villagers[0].xp = INT_MAX;
  core::villagerGainXp(game, 1, INT_MAX);
  const core::Villager& villager = *game.villager(1);
  // Adds up the price of each level passed, in 64 bits because the total goes beyond an int. Price
  // paid plus remainder must equal what went in, so no point is lost or counted twice.
  int64_t paid = 0;
  for (int level = 1; level < villager.level; ++level) paid += core::villagerXpNeeded(level);
  EXPECT_GT(villager.level, 100);  // a wrapped sum would be negative and pass no level
  EXPECT_GE(villager.xp, 0);
  EXPECT_LT(villager.xp, core::villagerXpNeeded(villager.level));
  EXPECT_EQ(paid + villager.xp, 2 * static_cast<int64_t>(INT_MAX));
}

TEST(VillagerGainXp, TopLevelSaturatesExperience) {
  core::Game game = gameWithVillager();
  game.villagers[0].level = core::kVillagerMaxLevel;
  // At the top level there is nothing left to buy, so experience only piles up. INT_MAX - 5 + 100
  // would overflow; it has to stop at INT_MAX, without a level event.
  game.villagers[0].xp = INT_MAX - 5;
  core::villagerGainXp(game, 1, 100);
  EXPECT_EQ(game.villager(1)->level, core::kVillagerMaxLevel);
  EXPECT_EQ(game.villager(1)->xp, INT_MAX);
  EXPECT_TRUE(game.events.empty());
}

TEST(VillagerWorkFactor, ByLevel) {
  // The rows fit 0.06 for each level after the first up to 10, then 0.02: level 5 is 1 + 4 x 0.06
  // = 1.24, and level 110 is 1.54 + 100 x 0.02 = 3.54. Levels below 1 count as 1.
  const struct {
    int level;
    float factor;
  } cases[] = {{-3, 1.0f}, {0, 1.0f}, {1, 1.0f}, {5, 1.24f}, {10, 1.54f}, {20, 1.74f}, {110, 3.54f}};
  for (const auto& row : cases) EXPECT_FLOAT_EQ(core::villagerWorkFactor(row.level), row.factor) << row.level;
  // No exact value is asked for here, just that the largest int does not wrap around and fall to
  // the lower limit.
  EXPECT_GT(core::villagerWorkFactor(INT_MAX), 1.0f);
  EXPECT_EQ(core::villagerWorkFactor(INT_MIN), 1.0f);
}

// ---- Skill points ----

TEST(VillagerSkills, FreePointsAcrossLevels) {
  // Each level after the first gives one point, less what is spent and never below zero. Level 300
  // with 250 + 40 spent has 299 - 290 = 9 free; level 5 with 12 spent would be -8 and gives 0.
  const struct {
    int level;
    int loot, pace, carry;
    int free;
  } cases[] = {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {-4, 0, 0, 0, 0}, {2, 0, 0, 0, 1},
               {5, 1, 1, 1, 1}, {5, 2, 1, 1, 0}, {5, 4, 4, 4, 0}, {300, 250, 40, 0, 9}};
  for (const auto& row : cases) {
    core::Villager villager;
    villager.level = row.level;
    villager.skills = {static_cast<uint8_t>(row.loot), static_cast<uint8_t>(row.pace),
                       static_cast<uint8_t>(row.carry)};
    villager.gear[0] = piece(0, 5, 3, 3, 2);  // clothes never use up points
    EXPECT_EQ(core::villagerPointsFree(villager), row.free) << row.level;
  }
}

TEST(VillagerSkills, TotalsAddAllFourSlots) {
  core::Villager villager;
  // Slot 2 keeps its default piece, which adds nothing. Carrying gets 0 + 2 + 1 = 3 from the
  // clothes and 3 of its own, 6 in total; the carry bonus is that same total.
  villager.skills = {2, 1, 3};
  villager.gear[0] = piece(0, 2, 1, 1, 0);
  villager.gear[1] = piece(1, 3, 0, 1, 2);
  villager.gear[3] = piece(3, 1, 1, 0, 1, 1);
  EXPECT_EQ(core::villagerGearSkill(villager, Skill::Loot), 2);
  EXPECT_EQ(core::villagerGearSkill(villager, Skill::Pace), 2);
  EXPECT_EQ(core::villagerGearSkill(villager, Skill::Carrying), 3);
  EXPECT_EQ(core::villagerSkill(villager, Skill::Loot), 4);
  EXPECT_EQ(core::villagerSkill(villager, Skill::Pace), 3);
  EXPECT_EQ(core::villagerSkill(villager, Skill::Carrying), 6);
  EXPECT_EQ(core::villagerCarryBonus(villager), 6);
  EXPECT_EQ(core::villagerSkill(villager, static_cast<Skill>(3)), 0);  // no fourth skill
  EXPECT_EQ(core::villagerGearSkill(villager, static_cast<Skill>(200)), 0);
}

TEST(VillagerSkills, WalkFactorByPace) {
  // 0.1 for each of the first five points, 0.03 after, never above 3.
  const struct {
    int pace;
    float factor;
  } cases[] = {{0, 1.0f}, {1, 1.1f}, {5, 1.5f}, {6, 1.53f}, {10, 1.65f}, {54, 2.97f}, {55, 3.0f}, {250, 3.0f}};
  for (const auto& row : cases) {
    core::Villager villager;
    villager.skills[1] = static_cast<uint8_t>(row.pace);
    EXPECT_FLOAT_EQ(core::villagerWalkFactor(villager), row.factor) << row.pace;
  }
  core::Villager dressed;
  // 50 points alone give 2.85. With 7 from the shoes the sum would be 3.06, so the cap must be
  // applied after the clothes are added.
  dressed.skills[1] = 50;
  dressed.gear[2] = piece(2, 5, 0, 7, 0);  // worn shoes carry it past the cap
  EXPECT_EQ(core::villagerWalkFactor(dressed), 3.0f);
}

TEST(VillagerSkills, LootChanceByTotal) {
  // Chances are in thousandths: 60 for each of the first five points, then 15. 48 points give 300
  // + 43 x 15 = 945; 49 would give 960 and is held at 950.
  const struct {
    int loot;
    int chance;
  } cases[] = {{0, 0}, {1, 60}, {5, 300}, {6, 315}, {10, 375}, {48, 945}, {49, 950}, {250, 950}};
  for (const auto& row : cases) {
    core::Villager villager;
    villager.skills[0] = static_cast<uint8_t>(row.loot);
    EXPECT_EQ(core::villagerLootChance(villager), row.chance) << row.loot;
  }
  core::Villager dressed;
  dressed.skills[0] = 4;
  dressed.gear[0] = piece(0, 4, 3, 0, 0);
  dressed.gear[3] = piece(3, 4, 3, 0, 0, 1);
  EXPECT_EQ(core::villagerLootChance(dressed), 375);  // 4 own + 6 from clothes
}

TEST(SpendSkill, ChecksInOrderAndChangesNothingOnFailure) {
  core::Game game = gameWithVillager();
  game.villagers[0].level = 5;
  // Level 5 has 4 points and 2 + 1 + 1 uses them all. An unknown skill still gives invalid, not
  // nothing, which shows that the arguments are checked before the points.
  game.villagers[0].skills = {2, 1, 1};
  const struct {
    int id;
    int skill;
    core::Result result;
  } failures[] = {
      {2, 0, core::Result::invalid},  {0, 0, core::Result::invalid}, {1, 3, core::Result::invalid},
      {1, 255, core::Result::invalid}, {1, 0, core::Result::nothing}, {1, 2, core::Result::nothing},
  };
  for (const auto& row : failures) {
    // Copied anew for each row, so a change is reported for the row that caused it.
    const core::Game before = game;
    EXPECT_EQ(core::spendSkill(game, row.id, static_cast<Skill>(row.skill)), row.result) << row.id << row.skill;
    expectSameVillagers(before, game);
  }
}

TEST(SpendSkill, SpendsOneFreePoint) {
  core::Game game = gameWithVillager();
  game.villagers[0].level = 5;
  // Three of the four points are spent. The first call uses the last one, and the second finds
  // none left.
  game.villagers[0].skills = {1, 1, 1};
  EXPECT_EQ(core::spendSkill(game, 1, Skill::Carrying), core::Result::ok);
  EXPECT_EQ(game.villager(1)->skills[2], 2);
  EXPECT_EQ(core::villagerPointsFree(*game.villager(1)), 0);
  EXPECT_EQ(core::spendSkill(game, 1, Skill::Carrying), core::Result::nothing);
}

TEST(SpendSkill, FullSkillIsMaxReachedEvenWithFreePoints) {
  core::Game game = gameWithVillager();
  // Level 1000 gives 999 points and 250 are spent, so 749 are free. The refusal therefore comes
  // from the limit of 250 on one skill, and Pace can still take a point.
  game.villagers[0].level = 1000;
  game.villagers[0].skills = {250, 0, 0};
  const core::Game before = game;
  EXPECT_EQ(core::spendSkill(game, 1, Skill::Loot), core::Result::max_reached);
  expectSameVillagers(before, game);
  EXPECT_EQ(core::spendSkill(game, 1, Skill::Pace), core::Result::ok);
}

// ---- Luck when goods come home ----

// Villager 1 with Loot 10 in total (own 4, clothes 6); the player is level 3.
core::Game lootGame(uint64_t seed) {
  core::Game game = gameWithVillager("Mira");
  // The player's level enters the coin find as 2 x 3, and a total Loot of 10 gives a find chance
  // of 375 in 1000.
  game.level = 3;
  game.coins = 100;
  game.earned = 1000;
  game.rng = seed;
  game.villagers[0].skills[0] = 4;
  game.villagers[0].gear[0] = piece(0, 4, 3, 0, 0);
  game.villagers[0].gear[3] = piece(3, 4, 3, 0, 0, 1);
  return game;
}

TEST(VillagerLoot, FixedGeneratorGivesFixedOutcomes) {
  // Outcomes worked out from the draws of the generator by hand: a clothing
  // piece when r1 mod 1000 < 23, a find when r2 mod 1000 < 375, then r3 odd
  // for two extra units, else r4 mod 11 + 2 x 3 + 5 coins.
  const struct {
    uint64_t seed;
    int extra;
    int coins;  // found
    int pieces;
    int draws;
  } cases[] = {
      {7, 0, 0, 0, 2},           // r2 misses the chance
      {24, 2, 0, 0, 3},          // two extra units
      {987654321, 0, 17, 0, 4},  // coins
      {47, 2, 0, 1, 7},          // a piece and extra units
      {373, 0, 17, 1, 9},        // a piece and coins
  };
  for (const auto& row : cases) {
    core::Game game = lootGame(row.seed);
    // The return value carries the extra units alone; coins and clothing go straight into the
    // game.
    EXPECT_EQ(core::villagerLoot(game, 1), row.extra) << row.seed;
    EXPECT_EQ(game.coins, 100 + row.coins) << row.seed;
    EXPECT_EQ(game.earned, 1000) << row.seed;  // luck is not counted as earnings
    EXPECT_EQ(static_cast<int>(game.wardrobe.size()), row.pieces) << row.seed;
    EXPECT_EQ(game.rng, stateAfter(row.seed, row.draws)) << row.seed;
  }
}

TEST(VillagerLoot, NewsOfTheFinds) {
  // The seeds come from the table above, so the outcome is known: 24 gives extra units, 987654321
  // gives 17 coins, and 373 gives a piece and coins.
  core::Game extra = lootGame(24);
  core::villagerLoot(extra, 1);
  // Unlike a level-up, a find goes into the news as well as the event log.
  ASSERT_EQ(extra.news.size(), 1u);
  EXPECT_EQ(extra.news[0].key, "luck.villager_extra");
  EXPECT_EQ(extra.news[0].args, "Mira");
  ASSERT_EQ(extra.events.size(), 1u);
  EXPECT_EQ(extra.events[0].key, "luck.villager_extra");

  core::Game coins = lootGame(987654321);
  core::villagerLoot(coins, 1);
  ASSERT_EQ(coins.news.size(), 1u);
  EXPECT_EQ(coins.news[0].key, "luck.villager_coins");
  EXPECT_EQ(coins.news[0].args, "Mira\x1F" "17");

  core::Game both = lootGame(373);
  core::villagerLoot(both, 1);
  ASSERT_EQ(both.wardrobe.size(), 1u);
  // Worked out from the draws: tool, Fine, 2 Loot and 1 Carrying, metal.
  const core::Gear& found = both.wardrobe[0];
  EXPECT_EQ(found.slot, 3);
  EXPECT_EQ(found.rarity, core::Rarity::Fine);
  EXPECT_EQ(found.loot, 2);
  EXPECT_EQ(found.pace, 0);
  EXPECT_EQ(found.carry, 1);
  EXPECT_EQ(found.metal, 1);
  // The clothing is decided first, so its news stands before that of the coins.
  ASSERT_EQ(both.news.size(), 2u);
  EXPECT_EQ(both.news[0].key, "gear.found");
  EXPECT_EQ(both.news[1].key, "luck.villager_coins");
}

TEST(VillagerLoot, NoLootStillDrawsForClothes) {
  // Loot 0: the 3-in-1000 clothing draw and nothing after it.
  core::Game plain = gameWithVillager();
  plain.rng = 12345;  // r1 mod 1000 = 770
  EXPECT_EQ(core::villagerLoot(plain, 1), 0);
  // One draw, not two: with a chance of 0 the roll for a find is skipped altogether.
  EXPECT_EQ(plain.rng, stateAfter(12345, 1));
  EXPECT_TRUE(plain.wardrobe.empty());

  core::Game lucky = gameWithVillager();
  lucky.rng = 512;  // r1 mod 1000 < 3
  EXPECT_EQ(core::villagerLoot(lucky, 1), 0);
  ASSERT_EQ(lucky.wardrobe.size(), 1u);
  EXPECT_EQ(lucky.rng, stateAfter(512, 6));  // 1 + rarity, slot, material, 2 points
}

TEST(VillagerLoot, HighLootCapsAt950) {
  core::Game game = gameWithVillager();
  game.villagers[0].skills[0] = 49;
  game.rng = 24;
  EXPECT_EQ(core::villagerLoot(game, 1), 2);
  // The generator is set again, so this call does not depend on how many draws the first one made.
  game.rng = 41;  // r2 mod 1000 is 950 or more: one of the 50 misses
  EXPECT_EQ(core::villagerLoot(game, 1), 0);
  EXPECT_EQ(game.rng, stateAfter(41, 2));
}

TEST(VillagerLoot, UnknownIdDrawsNothing) {
  core::Game game = lootGame(373);
  const core::Game before = game;
  EXPECT_EQ(core::villagerLoot(game, 9), 0);
  expectSameVillagers(before, game);
}

TEST(VillagerLoot, CoinsSaturate) {
  core::Game game = lootGame(987654321);
  // The 17 coins found would end 14 above INT_MAX, so the purse has to stop at the limit.
  game.coins = INT_MAX - 3;
  core::villagerLoot(game, 1);
  EXPECT_EQ(game.coins, INT_MAX);
}

// ---- Names ----

TEST(CleanVillagerName, TableOfCases) {
  const std::string e2 = "\xC3\xA9";  // é, two bytes
  std::string sixteenE;
  // 16 letters take 32 bytes here. The row that uses them shows that the limit counts characters,
  // not bytes.
  for (int index = 0; index < 16; ++index) sixteenE += e2;
  // Control bytes go, runs of blanks shrink to one, blanks at the ends are removed and the rest is
  // cut at 16 characters. A malformed sequence met on the way empties the whole name instead of
  // being skipped. Some literals are split, as in "\x80" "abc", because a, b and c are hex digits
  // and would join the escape. The NUL row passes a length, since a plain literal would end at the
  // NUL.
  const struct {
    std::string input;
    std::string cleaned;
  } cases[] = {
      {"", ""},
      {"Mira", "Mira"},
      {"  Anna   Berg  ", "Anna Berg"},
      {" \t\x01\x1F \x7F  ", ""},
      {"Ab\tcd", "Abcd"},                   // a tab is dropped, not a blank
      {std::string("A\0B", 3), "AB"},       // a NUL byte too
      {"A\t B", "A B"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNO P", "ABCDEFGHIJKLMNO"},  // the blank would be the 16th
      {"ABCDEFGHIJKLMN O", "ABCDEFGHIJKLMN O"},
      {"ABCDEFGHIJKLMNOP ", "ABCDEFGHIJKLMNOP"},
      {"Jos\xC3", ""},                      // sequence runs past the end
      {"\xC3\xA9mile", "\xC3\xA9mile"},
      {sixteenE + "x", sixteenE},           // a two-byte letter is one character
      {"ABCDEFGHIJKLMNOP\xC3", ""},         // broken right after the 16th: still rejected
      {"ABCDEFGHIJKLMNOPQ\xC3", "ABCDEFGHIJKLMNOP"},  // past the cut: never read
      {"\x80" "abc", ""},                   // stray continuation byte
      {"ab\xBF", ""},
      {"\xF8\x88\x80\x80\x80", ""},          // five-byte lead
      {"\xFF", ""},
      {"\xE2\x82", ""},
      {"\xE2\x28\xA1", ""},                 // follower is not 10xxxxxx
      {"\xF0\x9F\x98\x80 ok", "\xF0\x9F\x98\x80 ok"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"\xC0\x80", "\xC0\x80"},             // overlong forms are let through
      {"\xED\xA0\x80", "\xED\xA0\x80"},     // and so are surrogates
  };
  for (const auto& row : cases) EXPECT_EQ(core::cleanVillagerName(row.input), row.cleaned) << row.input;
}

TEST(CleanVillagerName, HugeInputs) {
  // Leading blanks must not count towards the 16 characters, or the name behind them would be cut
  // away.
  EXPECT_EQ(core::cleanVillagerName(std::string(10'000'000, ' ') + "Bo"), "Bo");
  EXPECT_EQ(core::cleanVillagerName(std::string(10'000'000, 'x')), std::string(16, 'x'));
  EXPECT_EQ(core::cleanVillagerName(std::string(10'000'000, '\x80')), "");
}

TEST(CleanVillagerName, ArbitraryBytesGiveAWellFormedName) {
  // A fixed start value makes the random texts the same on every run, so a failure can be
  // repeated.
  uint64_t state = 0xC0FFEEull;
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 39 bytes, so texts fall on both sides of the 16-character limit.
    std::string text(core::rndStep(state) % 40, '\0');
    for (char& byte : text) byte = static_cast<char>(core::rndStep(state) & 0xFF);
    const std::string name = core::cleanVillagerName(text);
    // A text with a malformed sequence comes back empty, which is a valid answer with nothing more
    // to check.
    if (name.empty()) continue;
    EXPECT_NE(name.front(), ' ');
    EXPECT_NE(name.back(), ' ');
    EXPECT_EQ(name.find("  "), std::string::npos);
    int characters = 0;
    for (unsigned char byte : name) {
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F);
      // Follower bytes have the form 10xxxxxx, so counting the others counts characters: C3 A9
      // adds one, for C3.
      if ((byte & 0xC0) != 0x80) ++characters;
    }
    EXPECT_LE(characters, 16);
    EXPECT_EQ(core::cleanVillagerName(name), name);  // cleaning twice changes nothing
  }
}

TEST(RenameVillager, CleansOrRefuses) {
  core::Game game = gameWithVillager("Mira");
  EXPECT_EQ(core::renameVillager(game, 1, "  Ole   Lund "), core::Result::ok);
  EXPECT_EQ(game.villager(1)->name, "Ole Lund");

  // Taken after the successful rename, so the refusals below must leave "Ole Lund" in place. A
  // text that cleans to nothing is refused, not stored as an empty name.
  const core::Game before = game;
  EXPECT_EQ(core::renameVillager(game, 1, " \t\x02 "), core::Result::invalid);
  EXPECT_EQ(core::renameVillager(game, 1, "Jos\xC3"), core::Result::invalid);
  EXPECT_EQ(core::renameVillager(game, 2, "Ole"), core::Result::invalid);
  EXPECT_EQ(core::renameVillager(game, 0, "Ole"), core::Result::invalid);
  expectSameVillagers(before, game);
}

}  // namespace
