/*
 * Checks how villagers come to wish for goods: which goods can be rolled and at what pay, how the
 * tick clears old wishes and rolls new ones, and how a delivered good is paid. The tests build a
 * small island with the shared building helpers, set level, clock and random state by hand, then
 * call wishPick, tickWishes or fulfillWish. These work on the same Game: wishes holds the open
 * ones, wishNext the time of the next roll, and rng the generator that a roll advances. Several
 * tests replay rndStep from the same starting state to predict a result, so the number and order
 * of draws is part of what they pin down.
 */
#include "core/life/wishes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/economy/economy.h"
#include "core/island/builders.h"
#include "core/model/random.h"
#include "tests/core/building/buildcmds_island.h"

namespace core {
namespace {

using buildtest::addPerson;
using buildtest::addWorkshop;
using buildtest::fingerprint;
using buildtest::give;
using buildtest::kNow;
using buildtest::lastEvent;
using buildtest::newsCount;
using buildtest::stock;
using buildtest::workIsland;

// Places the new house on a free grid cell computed from the number of buildings, so repeated
// calls do not overlap. With 12 buildings present the slot is 12, which gives x = 2 x 4 = 8 and y
// = 30 + 1 x 4 = 34. It returns the id, which stays valid in a copy of the game.
int houseOf(Game& game, Kind kind) {
  const int slot = static_cast<int>(game.buildings.size());
  return addBuilding(game, kind, (slot % 10) * 4, 30 + (slot / 10) * 4)->id;
}

// Nothing checks that home is a real building, so tests can pass 0 or 999 on purpose. Callers use
// the reference before they add another villager.
Villager& dweller(Game& game, int home) {
  Villager& person = addPerson(game, Job::none);
  person.home = home;
  return person;
}

// The goods a villager of that house may be rolled over many generator states.
std::set<Item> rolledGoods(Game game, int villagerId) {
  std::set<Item> goods;
  // The game was passed by value, so reseeding it here leaves the caller's generator alone. Three
  // hundred states are a sample of the pool, large enough for pools of a few goods to show up in
  // full.
  for (uint64_t state = 1; state <= 300; ++state) {
    game.rng = state;
    Wish wish;
    // A failed pick adds nothing, so an empty set means that no good suited this villager.
    if (wishPick(game, *game.villager(villagerId), &wish)) goods.insert(wish.item);
  }
  return goods;
}

// ---- Queries ----

TEST(Wishes, TheCapGrowsWithThePlayersLevel) {
  // The steps lie at levels 3, 10 and 20, and each is tested on both sides. Level 500 shows that
  // the cap stays at 3 afterwards.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {3, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {30, 3}, {500, 3}};
  for (const auto& [level, cap] : cases) {
    Game game;
    game.level = level;
    EXPECT_EQ(wishCap(game), cap) << "level " << level;
  }
}

// wishGood looks at the good alone, without level, house or workshops. Raw materials and
// half-finished goods such as flour and cloth are refused, while finished food and small luxuries
// pass.
TEST(Wishes, FoodsDrinksAndSmallLuxuriesMayBeWished) {
  for (Item good : {Item::bread, Item::fish, Item::apple, Item::carrot, Item::cheese, Item::milk, Item::beer,
                    Item::sweater, Item::candle, Item::brooch, Item::ring, Item::belt, Item::goldchain})
    EXPECT_TRUE(wishGood(good)) << static_cast<int>(good);
  for (Item good : {Item::wheat, Item::wood, Item::plank, Item::flour, Item::cowfeed, Item::cloth, Item::leather})
    EXPECT_FALSE(wishGood(good)) << static_cast<int>(good);
}

// ---- The roll ----

TEST(Wishes, EveryHouseWishesInItsOwnPriceBand) {
  // Both bounds are inclusive prices. The bands overlap: bread at 30 suits a cottage and a
  // townhouse, cheese at 60 a townhouse and a villa.
  struct Case {
    Kind home;
    int low;
    int high;
  };
  const Case cases[] = {{Kind::cottage, 0, 45}, {Kind::townhouse, 15, 90}, {Kind::villa, 40, 999}};
  for (const Case& c : cases) {
    Game game = workIsland();
    // Goods enter the pool through the workshops that make them. Without these the pool would hold
    // too little to test the upper bands.
    for (Kind workshop : {Kind::bakery, Kind::dairy, Kind::brewery, Kind::jamkitchen, Kind::weaver})
      addWorkshop(game, workshop);
    const int id = dweller(game, houseOf(game, c.home)).id;
    const std::set<Item> goods = rolledGoods(game, id);
    // An empty set would let the loop below pass without checking a single price.
    ASSERT_FALSE(goods.empty());
    for (Item good : goods) {
      EXPECT_GE(item(good)->price, c.low) << "home " << static_cast<int>(c.home);
      EXPECT_LE(item(good)->price, c.high) << "home " << static_cast<int>(c.home);
      EXPECT_TRUE(wishGood(good));
    }
    if (c.home == Kind::villa) {
      EXPECT_EQ(goods.count(Item::bread), 0u) << "bread (30) is below a villa";
    }
    if (c.home == Kind::cottage) {
      EXPECT_EQ(goods.count(Item::cheese), 0u) << "cheese (60) is above a cottage";
      EXPECT_EQ(goods.count(Item::bread), 1u);
    }
  }
}

// House id 999 matches no building, so the band cannot be read from a house and falls back to the
// cottage's 0 to 45. The dairy offers goods on both sides of that limit.
TEST(Wishes, AHomelessVillagerOrOneWithoutAHouseWishesLikeACottager) {
  Game game = workIsland();
  addWorkshop(game, Kind::dairy);
  Villager& lost = dweller(game, 999);  // the home is gone
  const std::set<Item> goods = rolledGoods(game, lost.id);
  EXPECT_EQ(goods.count(Item::cheese), 0u);
  EXPECT_EQ(goods.count(Item::cream), 1u) << "cream (32) suits a cottage";
}

TEST(Wishes, ACottagersBreadIsPricedFromLevelAndValue) {
  Game game = workIsland();
  game.level = 5;  // bread is made from level 5
  addWorkshop(game, Kind::bakery);
  const int id = dweller(game, houseOf(game, Kind::cottage)).id;
  // The pool is bread, berries, mushrooms; find a state that rolls bread.
  for (uint64_t state = 1;; ++state) {
    game.rng = state;
    Wish wish;
    ASSERT_TRUE(wishPick(game, *game.villager(id), &wish));
    if (wish.item != Item::bread) continue;
    EXPECT_EQ(wish.quantity, 1);
    // Here that is 69 coins. The experience is price / 15 + 3, so bread gives 2 + 3 = 5.
    EXPECT_EQ(wish.coins, 5 + 54 + 10) << "level + round(1.8 x 30) + 10";
    EXPECT_EQ(wish.xp, 30 / 15 + 3);
    // rndStep advances the state it is given, so one step from the seed must land exactly where
    // the pick left the generator. An extra draw in wishPick would shift the rolls that follow it.
    EXPECT_EQ(game.rng, [&] { uint64_t s = state; rndStep(s); return s; }()) << "one draw";
    break;
  }
  Wish berries;
  for (uint64_t state = 1; berries.item != Item::berry; ++state) {
    game.rng = state;
    wishPick(game, *game.villager(id), &berries);
  }
  // The middle term 9 is 1.8 x 5. At that price the integer division by 15 gives 0, so only the
  // fixed 3 experience remain.
  EXPECT_EQ(berries.coins, 5 + 9 + 10);
  EXPECT_EQ(berries.xp, 3);
}

TEST(Wishes, FishIsWishedOnlyWhereThereIsFishing) {
  Game game = workIsland();
  game.level = 3;
  const int id = dweller(game, houseOf(game, Kind::cottage)).id;
  // At level 3 without workshops the pool is exactly these two goods, which makes the later
  // appearance of fish easy to attribute.
  EXPECT_EQ(rolledGoods(game, id), (std::set<Item>{Item::berry, Item::mushroom}));
  // The boat and the hut are tried on separate copies of the same island, so each has to bring
  // fish into the pool by itself.
  Game crewed = game;
  crewed.vessels.push_back({});
  EXPECT_EQ(rolledGoods(crewed, id).count(Item::fish), 0u) << "a boat without a crew does not fish";
  crewed.vessels.back().crew = id;
  EXPECT_EQ(rolledGoods(crewed, id).count(Item::fish), 1u);
  Game hut = game;
  addBuilding(hut, Kind::fishinghut, 0, 0);
  EXPECT_EQ(rolledGoods(hut, id).count(Item::fish), 1u);
}

TEST(Wishes, NoGoodInTheBandLeavesTheWishAndTheGeneratorAlone) {
  Game game = workIsland();
  game.level = 3;
  const int id = dweller(game, houseOf(game, Kind::villa)).id;
  // The wish is filled with recognisable values first, so that any write by a failed pick would
  // show. A caller may therefore reuse its Wish after a false result, and the generator has not
  // moved either.
  Wish wish;
  wish.item = Item::honey;
  wish.coins = 7;
  const uint64_t rng = game.rng;
  EXPECT_FALSE(wishPick(game, *game.villager(id), &wish)) << "berries and mushrooms are below a villa";
  EXPECT_EQ(wish.item, Item::honey);
  EXPECT_EQ(wish.coins, 7);
  EXPECT_EQ(game.rng, rng);
}

// ---- The tick step ----

Wish openWish(int villager, double expires, Item good = Item::berry) {
  // The fixed pay of 20 coins and 3 experience is what the fulfilling tests count on. The expiry
  // is an absolute time, not a duration.
  Wish wish;
  wish.villager = villager;
  wish.item = good;
  wish.quantity = 1;
  wish.expires = expires;
  wish.coins = 20;
  wish.xp = 3;
  return wish;
}

TEST(WishesTick, LapsedOrphanedAndSurplusWishesGo) {
  Game game = workIsland();
  game.level = 9;  // one wish at most
  // A next roll in the future keeps the tick from adding a wish, so only the clearing is seen.
  game.wishNext = kNow + 500;
  const int home = houseOf(game, Kind::cottage);
  const int first = dweller(game, home).id;
  const int second = dweller(game, home).id;
  // Traced in order: the first wish expires exactly now and goes, the second belongs to no
  // villager and goes, and two valid ones remain. The cap at level 9 is one, so the last of them
  // is cut and the one ending at kNow + 1 stays.
  game.wishes = {openWish(first, kNow), openWish(999, kNow + 100), openWish(first, kNow + 1),
                 openWish(second, kNow + 50)};
  tickWishes(game, kNow);
  ASSERT_EQ(game.wishes.size(), 1u) << "lapsed at its expiry, villager gone, then the cap from the back";
  EXPECT_EQ(game.wishes[0].villager, first);
  EXPECT_EQ(game.wishes[0].expires, kNow + 1);

  // Level 2 has a cap of 0, so the same trimming empties the list although the wish has not
  // lapsed.
  game.level = 2;
  tickWishes(game, kNow);
  EXPECT_TRUE(game.wishes.empty()) << "below level 3 all wishes go";
}

TEST(WishesTick, OldWishesOfSeveralUnitsBecomeOneUnit) {
  Game game = workIsland();
  game.wishNext = kNow + 500;
  const int id = dweller(game, houseOf(game, Kind::cottage)).id;
  // The stored pay covers the whole quantity, so it is divided when the quantity becomes one: 90 /
  // 3 = 30 coins, and 10 / 3 gives 3 experience.
  Wish old = openWish(id, kNow + 100);
  old.quantity = 3;
  old.coins = 90;
  old.xp = 10;
  // This wish is made before its villager exists and relies on ids being handed out one after
  // another. If the next dweller did not get id + 1, the tick would drop the wish as orphaned and
  // the size check would fail.
  Wish tiny = openWish(id + 1, kNow + 100);
  dweller(game, 1);
  tiny.quantity = 4;
  // Two coins and 1 experience over 4 units come to less than one each, so this row reaches the
  // lower limit of 1 for both.
  tiny.coins = 2;
  tiny.xp = 1;
  game.wishes = {old, tiny};
  tickWishes(game, kNow);
  ASSERT_EQ(game.wishes.size(), 2u);
  EXPECT_EQ(game.wishes[0].quantity, 1);
  EXPECT_EQ(game.wishes[0].coins, 30);
  EXPECT_EQ(game.wishes[0].xp, 3);
  EXPECT_EQ(game.wishes[1].coins, 1) << "never below one coin";
  EXPECT_EQ(game.wishes[1].xp, 1);
}

// An unset wishNext of 0 lies in the past, yet it must not count as a roll that is due. The first
// tick only sets the clock 60 seconds ahead and draws nothing.
TEST(WishesTick, TheFirstRollComesAMinuteAfterTheFirstTick) {
  Game game = workIsland();
  dweller(game, houseOf(game, Kind::cottage));
  const uint64_t rng = game.rng;
  tickWishes(game, kNow);
  EXPECT_EQ(game.wishNext, kNow + 60);
  EXPECT_EQ(game.rng, rng);
  EXPECT_TRUE(game.wishes.empty());

  Game young = workIsland();
  young.level = 2;
  tickWishes(young, kNow);
  EXPECT_EQ(young.wishNext, 0) << "below level 3 the clock does not start";
}

TEST(WishesTick, ARollDrawsItsGapThenItsChanceThenTheVillagerAndTheGood) {
  Game game = workIsland();
  game.level = 10;  // two wishes may be open
  const int home = houseOf(game, Kind::cottage);
  dweller(game, home);
  dweller(game, home);
  // One second in the past makes the roll due on this tick.
  game.wishNext = kNow - 1;
  // A state whose second draw lets a wish appear.
  uint64_t state = 1;
  for (;; ++state) {
    uint64_t probe = state;
    rndStep(probe);
    // The chance is 35 in 100, and the first draw is skipped because it belongs to the gap.
    // Reordering the draws in tickWishes would break this search.
    if (rndStep(probe) % 100 < 35) break;
  }
  // Replays the draws from the chosen state: the gap, the chance that is already known to succeed,
  // then the villager.
  uint64_t probe = state;
  const uint32_t gap = rndStep(probe);
  rndStep(probe);
  const uint32_t who = rndStep(probe);
  game.rng = state;
  tickWishes(game, kNow);
  // The remainder of 1201 runs from 0 to 1200, so the next roll comes 1200 to 2400 seconds from
  // now.
  EXPECT_EQ(game.wishNext, kNow + 1200 + gap % 1201);
  ASSERT_EQ(game.wishes.size(), 1u);
  const Wish& wish = game.wishes[0];
  // Both villagers are eligible, so the third draw is taken modulo 2.
  EXPECT_EQ(wish.villager, game.villagers[who % 2].id);
  EXPECT_EQ(wish.expires, kNow + 3600);
  EXPECT_EQ(wish.quantity, 1);
  ASSERT_EQ(newsCount(game, "wish.new"), 1);
  EXPECT_EQ(game.news.back().args, game.villagers[who % 2].name);
  // The comma expression first advances probe by the fourth draw, the one for the good, and then
  // compares the resulting state.
  EXPECT_EQ(game.rng, (rndStep(probe), probe)) << "four draws in all";
}

TEST(WishesTick, AFailedChanceOrAFullListDrawsLess) {
  Game game = workIsland();
  const int home = houseOf(game, Kind::cottage);
  dweller(game, home);
  game.wishNext = kNow - 1;
  uint64_t state = 1;
  for (;; ++state) {
    uint64_t probe = state;
    rndStep(probe);
    if (rndStep(probe) % 100 >= 35) break;
  }
  game.rng = state;
  tickWishes(game, kNow);
  EXPECT_TRUE(game.wishes.empty());
  // Two draws: the gap and the failed chance. No villager or good is drawn after that.
  EXPECT_EQ(game.rng, [&] { uint64_t s = state; rndStep(s); rndStep(s); return s; }());

  Game full = workIsland();
  full.level = 9;
  const int fullHome = houseOf(full, Kind::cottage);
  const int id = dweller(full, fullHome).id;
  full.wishes = {openWish(id, kNow + 100)};
  full.wishNext = kNow - 1;
  // Any seed would do, because the chance is not drawn once the cap is reached.
  full.rng = 3;
  tickWishes(full, kNow);
  EXPECT_EQ(full.rng, [] { uint64_t s = 3; rndStep(s); return s; }()) << "the cap is reached: only the gap";
  // The clock moves on even when the list is full; otherwise the roll would be due again on the
  // next tick.
  EXPECT_GT(full.wishNext, kNow);
}

TEST(WishesTick, ChildrenTheSickTheHomelessAndThoseWithAWishAreSkipped) {
  Game base = workIsland();
  // Level 20 allows three wishes, so the one already open does not stop a new one. Only the last
  // of the five villagers added here qualifies.
  base.level = 20;
  const int home = houseOf(base, Kind::cottage);
  dweller(base, home).child = 1;
  dweller(base, 0);
  dweller(base, home).sickUntil = kNow + 500;
  const int wishing = dweller(base, home).id;
  const int eligible = dweller(base, home).id;
  base.wishes = {openWish(wishing, kNow + 900)};
  int made = 0;
  for (uint64_t state = 1; state <= 200; ++state) {
    Game game = base;
    game.wishNext = kNow - 1;
    game.rng = state;
    tickWishes(game, kNow);
    // States whose chance fails leave only the old wish and prove nothing. A new wish is appended,
    // so it is found at index 1.
    if (game.wishes.size() < 2) continue;
    ++made;
    EXPECT_EQ(game.wishes[1].villager, eligible);
  }
  // Guards against a run in which no wish appeared and the check in the loop was never reached.
  EXPECT_GT(made, 0);
}

// ---- Fulfilling ----

// A cottager with an open wish for one berry, worth 20 coins and 3 xp, after a
// neighbour's wish for a mushroom; three berries in storage.
Game wishingIsland(int* villagerId) {
  Game game = workIsland();
  const int home = houseOf(game, Kind::cottage);
  *villagerId = dweller(game, home).id;
  const int other = dweller(game, home).id;
  // The neighbour's wish comes first, so code that took the front wish instead of the villager's
  // own would be caught. The damaged case below relies on the villager's wish being at index 1.
  game.wishes = {openWish(other, kNow + 900, Item::mushroom), openWish(*villagerId, kNow + 600)};
  game.wishNext = kNow + 1000;
  give(game, Item::berry, 3);
  return game;
}

TEST(WishesFulfil, EveryRefusalLeavesTheGameAsItWas) {
  int id = 0;
  const Game base = wishingIsland(&id);
  struct Case {
    const char* why;
    int villager;
    double now;
    // The lambdas capture nothing and so convert to plain function pointers.
    void (*spoil)(Game& game);
    Result result;
  };
  const Case cases[] = {
      {"no such villager", 999, kNow, [](Game&) {}, Result::invalid},
      {"exactly at its expiry", id, kNow + 600, [](Game&) {}, Result::invalid},
      {"short of the good", id, kNow, [](Game& game) { game.inventory[static_cast<int>(Item::berry)] = 0; },
       Result::no_material},
      {"the good is locked", id, kNow, [](Game& game) { game.locked[static_cast<int>(Item::berry)] = 1; },
       Result::item_locked},
      {"a damaged wish for nothing", id, kNow, [](Game& game) { game.wishes[1].quantity = 0; }, Result::invalid},
  };
  for (const Case& c : cases) {
    Game game = base;
    c.spoil(game);
    // Taken after the case has spoiled the game, so only changes made by fulfillWish can make the
    // two prints differ.
    const std::string before = fingerprint(game);
    EXPECT_EQ(fulfillWish(game, c.villager, c.now), c.result) << c.why;
    EXPECT_EQ(fingerprint(game), before) << c.why;
  }
}

TEST(WishesFulfil, TheGoodIsHandedOverAndPaid) {
  int id = 0;
  Game game = wishingIsland(&id);
  const int coins = game.coins;
  const int64_t xp = game.xp;
  // One second before the expiry is still in time; the refusal cases show that the expiry itself
  // is too late.
  ASSERT_EQ(fulfillWish(game, id, kNow + 599), Result::ok);
  EXPECT_EQ(stock(game, Item::berry), 2);
  EXPECT_EQ(game.coins, coins + 20);
  EXPECT_EQ(game.earned, 20);
  EXPECT_EQ(game.xp, xp + 3);
  // The villager gains 2 experience of its own, apart from the 3 the wish gives the player.
  EXPECT_EQ(game.villager(id)->xp, 2);
  EXPECT_EQ(game.wishesDone, 1);
  EXPECT_EQ(ecoSum(game, kNow + 599, 1).income[static_cast<int>(EcoCat::Wishes)], 20);
  ASSERT_EQ(game.wishes.size(), 1u) << "only the fulfilled wish goes";
  EXPECT_EQ(game.wishes[0].item, Item::mushroom);
  const Game::Event* handed = lastEvent(game, "ev.wish");
  ASSERT_NE(handed, nullptr);
  // The literal is split before 20 because a hex escape takes in as many hex digits as follow it,
  // so joined text would not be read as the separator and then the number.
  EXPECT_EQ(handed->args, game.villager(id)->name + "\x1FL:berry=1\x1F" "20");
  const Game::Event* done = lastEvent(game, "wish.done");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->args, game.villager(id)->name + "\x1F" "20");
  EXPECT_EQ(newsCount(game, "wish.bonus"), 0);
}

TEST(WishesFulfil, EveryFifthWishPaysTwice) {
  // The count includes the wish being fulfilled: 4 done before makes this the fifth and 9 the
  // tenth, both doubled, while 3 and 5 lead to ordinary pay.
  for (int before : {3, 4, 5, 9}) {
    int id = 0;
    Game game = wishingIsland(&id);
    game.wishesDone = before;
    const int coins = game.coins;
    ASSERT_EQ(fulfillWish(game, id, kNow), Result::ok);
    const bool bonus = (before + 1) % 5 == 0;
    EXPECT_EQ(game.coins, coins + (bonus ? 40 : 20)) << "wish " << before + 1;
    EXPECT_EQ(game.earned, bonus ? 40 : 20);
    EXPECT_EQ(newsCount(game, "wish.bonus"), bonus ? 1 : 0);
    if (bonus) {
      // The bonus entry names only the extra 20 coins, not the 40 in total, and it is the last
      // news added.
      EXPECT_EQ(game.news.back().args, "20");
    }
  }
}

TEST(WishesFulfil, ThePayNeverWrapsTheCoins) {
  int id = 0;
  Game game = wishingIsland(&id);
  // Only 7 coins fit below the largest 32-bit value, so the pay of 20 is cut to 7 and the earnings
  // count the same 7.
  game.coins = 2147483640;
  ASSERT_EQ(fulfillWish(game, id, kNow), Result::ok);
  EXPECT_EQ(game.coins, 2147483647);
  EXPECT_EQ(game.earned, 7) << "what was paid, not what was promised";
}

}  // namespace
}  // namespace core
