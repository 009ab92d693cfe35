/*
 * Tests the random finds, the count of rewards waiting and the claims of every reward kind against
 * one shared Game state. Random outcomes are made repeatable by choosing a generator state with
 * stateFirstDrawIn and repeating the same draws on a copy, so both the result and the number of
 * draws are checked. The claim tests prepare a state, call one claim and compare the result code
 * and, for refusals, the encoded game. All times are measured around kNow, which lies in day 100.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/economy/progress.h"
#include "core/model/random.h"
#include "core/model/state.h"
#include "core/rewards/achievements.h"
#include "core/rewards/album.h"
#include "core/rewards/daily.h"
#include "core/rewards/drifts.h"
#include "core/rewards/goals.h"
#include "core/rewards/rewards.h"
#include "core/rewards/tasks.h"
#include "core/rewards/wheel.h"
#include "core/save/savetext.h"

namespace {

using core::Game;
using core::Item;
using core::Result;

constexpr double kDay = 86400;
// One hour into day 100: a day field of 100 means already used today, 99 means yesterday, and 101
// or more means the clock was set back.
constexpr double kNow = 100 * kDay + 3600;

// A generator state whose next draw mod 1000 lies in [low, high].
uint64_t stateFirstDrawIn(uint32_t low, uint32_t high) {
  // The search has no upper limit, so the range must overlap 0..999 and low must not exceed high,
  // or it never returns. A throwaway game is used for each seed, so the caller's generator is
  // untouched.
  for (uint64_t seed = 1;; ++seed) {
    Game probe;
    probe.rng = seed;
    const uint32_t roll = core::rnd(probe) % 1000;
    if (roll >= low && roll <= high) return seed;
  }
}

TEST(LuckyFind, CoinsByLevelNotCountedAsEarned) {
  Game game;
  game.level = 7;
  game.rng = stateFirstDrawIn(0, 49);
  // The copy is taken before the find and repeats its draws in the same order: first the roll,
  // then the amount. At level 7 the amount lies between 24 and 44 coins.
  Game replay = game;
  core::rnd(replay);
  const int coins = static_cast<int>(core::rnd(replay) % 21) + 2 * 7 + 10;
  core::luckyFind(game);
  EXPECT_EQ(game.coins, coins);
  EXPECT_EQ(game.earned, 0);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "luck.coins");
  EXPECT_EQ(game.news[0].args, std::to_string(coins));
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events[0].key, "luck.coins");
  // Equal generator states mean that the find used exactly the two draws repeated above; an extra
  // or missing draw would shift all later random results of a game.
  EXPECT_EQ(game.rng, replay.rng);
}

TEST(LuckyFind, GoldOreWithOneDraw) {
  Game game;
  game.rng = stateFirstDrawIn(50, 57);
  Game replay = game;
  core::rnd(replay);
  core::luckyFind(game);
  EXPECT_EQ(game.inventory[static_cast<int>(Item::goldore)], 1);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "luck.gold");
  EXPECT_EQ(game.news[0].args, "");
  EXPECT_EQ(game.rng, replay.rng) << "no second draw";
}

TEST(LuckyFind, CardOfARandomSeries) {
  Game game;
  game.rng = stateFirstDrawIn(58, 74);
  Game replay = game;
  core::rnd(replay);
  // The series must be drawn before the tier, as swapping the two draws would give another card.
  // Five cards make a series, so tier 3 of series 2 is card 13.
  const int series = static_cast<int>(core::rnd(replay) % 3);
  const int card = core::cardTier(core::rnd(replay)) + 5 * series;
  core::luckyFind(game);
  EXPECT_EQ(game.album[card], 1);
  ASSERT_EQ(game.news.size(), 1u);
  EXPECT_EQ(game.news[0].key, "luck.collect");
  EXPECT_EQ(game.news[0].args, std::to_string(card));
  EXPECT_EQ(game.rng, replay.rng);
}

TEST(LuckyFind, MostDeliveriesFindNothingWithOneDraw) {
  Game game;
  game.rng = stateFirstDrawIn(75, 999);
  Game replay = game;
  core::rnd(replay);
  Game untouched = game;
  core::luckyFind(game);
  EXPECT_TRUE(game.news.empty());
  EXPECT_EQ(game.rng, replay.rng);
  // The generator is the one field allowed to differ, so it is copied over before the whole states
  // are compared.
  untouched.rng = game.rng;
  EXPECT_EQ(core::encode(game, true), core::encode(untouched, true)) << "only the draw";
}

TEST(LuckyFind, RatesFiveEightAndSeventeenInAThousand) {
  Game game;
  constexpr int kFinds = 100000;
  int coins = 0, gold = 0, cards = 0;
  for (int find = 0; find < kFinds; ++find) {
    // Old news is cleared so that news[0] can only come from this find.
    game.news.clear();
    core::luckyFind(game);
    if (game.news.empty()) continue;
    const std::string& key = game.news[0].key;
    coins += key == "luck.coins";
    gold += key == "luck.gold";
    cards += key == "luck.collect";
  }
  // The expected counts are 5000, 800 and 1700. Each tolerance is more than three standard
  // deviations wide, about 69, 28 and 41, so a correct table passes while a clearly shifted range
  // does not.
  EXPECT_NEAR(coins, kFinds * 50 / 1000, 300);
  EXPECT_NEAR(gold, kFinds * 8 / 1000, 100);
  EXPECT_NEAR(cards, kFinds * 17 / 1000, 150);
}

// A fresh island on which nothing but the daily reward and the free spin is
// open: the HUD shows 2.
TEST(RewardsWaiting, DailyAndFreeSpinOnAFreshIsland) {
  Game game;
  EXPECT_EQ(core::rewardsWaiting(game, kNow), 2);
  core::claimDaily(game, kNow, nullptr);
  EXPECT_EQ(core::rewardsWaiting(game, kNow), 1);
  core::spinWheel(game, kNow, nullptr, nullptr);
  // The wheel may land on the segment that gives a spin back; that saved spin then counts as a
  // waiting reward of its own.
  EXPECT_EQ(core::rewardsWaiting(game, kNow), game.wheelSpins > 0 ? 1 : 0);
}

// Each kind of reward adds to the count on its own.
TEST(RewardsWaiting, CountsEveryKindOfReward) {
  Game game;
  // Everything is closed first: daily reward and free spin are marked as taken today, the task
  // targets are out of reach and the goal slots are empty. The count therefore starts at 0.
  game.dailyDay = 100;
  game.wheelDay = 100;
  core::refreshTasks(game, kNow);
  for (Game::DailyTask& task : game.tasks) task.target = 1000000;
  for (Game::Goal& goal : game.goals) goal.type = -1;
  ASSERT_EQ(core::rewardsWaiting(game, kNow), 0);

  struct Step {
    const char* what;
    std::function<void(Game&)> change;
    int waiting;
  };
  // The steps build on one another in the same game, so each number is a running total and the
  // order matters. After 100 points it is one spin plus three chests, 4. The last total of 6 is
  // one spin, two chests, the villager stage, the beach set and the goal.
  const Step steps[] = {
      {"a saved spin", [](Game& g) { g.wheelSpins = 1; }, 1},
      {"a finished task", [](Game& g) { g.tasks[2].target = 0; }, 2},
      {"the same task claimed", [](Game& g) { g.taskClaimed[2] = 1; }, 1},
      {"40 task points", [](Game& g) { g.taskPoints = 40; }, 2},
      {"100 task points", [](Game& g) { g.taskPoints = 100; }, 4},
      {"the first chest opened", [](Game& g) { g.chestOpened[0] = 1; }, 3},
      {"50 harvests and 8 villagers", [](Game& g) {
         g.stats[static_cast<int>(core::Stat::Harvests)] = 50;
         g.villagers.resize(8);
       }, 5},
      {"the harvest stage claimed", [](Game& g) { g.ach[0] = 1; }, 4},
      {"the beach set", [](Game& g) { for (int card = 0; card < 5; ++card) g.album[card] = 1; }, 5},
      {"a reached goal", [](Game& g) {
         // The harvest counter stands at 50 from an earlier step, so with a start of 40 the
         // progress is 10 and just meets the target.
         g.goals[1].type = 0;
         g.goals[1].start = 40;
         g.goals[1].target = 10;
       }, 6},
      {"tasks of another day do not count", [](Game& g) { g.taskClaimed[2] = 0; g.taskDay = 99; }, 6},
  };
  for (const Step& step : steps) {
    step.change(game);
    EXPECT_EQ(core::rewardsWaiting(game, kNow), step.waiting) << step.what;
  }
}

// Every claim that is not due: an honest failure and no change at all.
TEST(Claims, RefusalsLeaveTheGameAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Game&)> prepare;
    std::function<Result(Game&)> claim;
    Result result;
  };
  // Each row puts the game one condition away from a valid claim. The gull row marks the end of
  // the flight: 22 seconds after gullAt is already too late. An index outside the range gives
  // invalid, while a reward that exists but is not due mostly gives not_ready.
  const Case cases[] = {
      {"daily twice a day", [](Game& g) { g.dailyDay = 100; },
       [](Game& g) { return core::claimDaily(g, kNow, nullptr); }, Result::nothing},
      {"daily on a clock set back", [](Game& g) { g.dailyDay = 101; },
       [](Game& g) { return core::claimDaily(g, kNow, nullptr); }, Result::nothing},
      {"crate that is not there", [](Game& g) { g.drifts.push_back({4, 1, 1, 1234}); },
       [](Game& g) { return core::claimDrift(g, 5, nullptr); }, Result::invalid},
      {"goods crate into full storage",
       [](Game& g) {
         g.drifts.push_back({4, 1, 1, 765});
         // Stone alone fills the storage to its cap, so there is no room for the goods and the
         // crate has to stay where it is.
         g.inventory[static_cast<int>(Item::stone)] = g.storageCap();
       },
       [](Game& g) { return core::claimDrift(g, 4, nullptr); }, Result::storage_full},
      {"gull not flying", [](Game&) {}, [](Game& g) { return core::claimGull(g, kNow, nullptr); }, Result::invalid},
      {"gull at the end of its flight", [](Game& g) { g.gullAt = kNow - 22; },
       [](Game& g) { return core::claimGull(g, kNow, nullptr); }, Result::invalid},
      {"goal slot 3", [](Game&) {}, [](Game& g) { return core::claimGoal(g, 3, nullptr); }, Result::invalid},
      {"empty goal", [](Game&) {}, [](Game& g) { return core::claimGoal(g, 0, nullptr); }, Result::not_ready},
      {"unfinished goal", [](Game& g) { g.goals[2] = {0, 15, 0, 105, 11}; },
       [](Game& g) { return core::claimGoal(g, 2, nullptr); }, Result::not_ready},
      {"task slot 5", [](Game& g) { core::refreshTasks(g, kNow); },
       [](Game& g) { return core::claimTask(g, 5, kNow); }, Result::invalid},
      {"task of yesterday", [](Game& g) { core::refreshTasks(g, kNow - kDay); g.tasks[0].target = 0; },
       [](Game& g) { return core::claimTask(g, 0, kNow); }, Result::invalid},
      {"task claimed before",
       [](Game& g) {
         // Today's set has to be drawn first, because a set of another day is refused as invalid
         // before the claimed flag could matter.
         core::refreshTasks(g, kNow);
         g.tasks[1].target = 0;
         g.taskClaimed[1] = 1;
       },
       [](Game& g) { return core::claimTask(g, 1, kNow); }, Result::not_ready},
      {"achievement 12", [](Game&) {}, [](Game& g) { return core::claimAch(g, 12, nullptr); }, Result::invalid},
      {"achievement not reached", [](Game& g) { g.stats[2] = 49; },
       [](Game& g) { return core::claimAch(g, 0, nullptr); }, Result::not_ready},
      {"achievement stage claimed twice",
       [](Game& g) {
         // 50 harvests reach the first stage and ach[0] = 1 records it as claimed, so the next
         // claim asks for the second stage, which 50 does not reach.
         g.stats[2] = 50;
         g.ach[0] = 1;
       },
       [](Game& g) { return core::claimAch(g, 0, nullptr); }, Result::not_ready},
      {"album set 3", [](Game&) {}, [](Game& g) { return core::claimSet(g, 3, nullptr); }, Result::invalid},
      {"album set with a card missing", [](Game& g) { g.album = {1, 1, 1, 1, 0}; },
       [](Game& g) { return core::claimSet(g, 0, nullptr); }, Result::not_ready},
      {"task chest opened twice",
       [](Game& g) {
         g.taskPoints = 100;
         g.chestOpened[1] = 1;
       },
       [](Game& g) { return core::openChest(g, 1, nullptr); }, Result::not_ready},
      {"wheel without a spin", [](Game& g) { g.wheelDay = 100; },
       [](Game& g) { return core::spinWheel(g, kNow, nullptr, nullptr); }, Result::not_ready},
      {"wheel on a clock set back", [](Game& g) { g.wheelDay = 102; },
       [](Game& g) { return core::spinWheel(g, kNow, nullptr, nullptr); }, Result::not_ready},
  };
  for (const Case& c : cases) {
    Game game;
    c.prepare(game);
    // The snapshot is taken after prepare, so only changes made by the claim itself can show up.
    // The news list is compared by its size as well.
    const std::string before = core::encode(game, true);
    const std::size_t news = game.news.size();
    EXPECT_EQ(c.claim(game), c.result) << c.what;
    EXPECT_EQ(core::encode(game, true), before) << c.what;
    EXPECT_EQ(game.news.size(), news) << c.what;
  }
}

// Claims that are due succeed once; the second claim of the same reward fails.
TEST(Claims, SecondClaimOfTheSameRewardFails) {
  Game game;
  game.drifts.push_back({4, 1, 1, 1234});
  game.gullAt = kNow - 5;
  // 60 harvests serve two claims: they pass the first achievement stage at 50 but not the second,
  // and they complete the goal in slot 0, which needs 10 from a start of 0.
  game.stats[2] = 60;
  game.album = {1, 1, 1, 1, 1};
  core::refreshTasks(game, kNow);
  game.tasks[0].target = 0;
  game.goals[0] = {0, 10, 0, 80, 9};

  EXPECT_EQ(core::claimDaily(game, kNow, nullptr), Result::ok);
  // The second refusal depends on what the first claim left behind: a used day gives nothing, a
  // crate or gull that is gone gives invalid, and a stage, set or goal that is still there but not
  // due gives not_ready.
  EXPECT_EQ(core::claimDaily(game, kNow, nullptr), Result::nothing);
  EXPECT_EQ(core::claimDrift(game, 4, nullptr), Result::ok);
  EXPECT_EQ(core::claimDrift(game, 4, nullptr), Result::invalid);
  EXPECT_EQ(core::claimGull(game, kNow, nullptr), Result::ok);
  EXPECT_EQ(core::claimGull(game, kNow, nullptr), Result::invalid);
  EXPECT_EQ(core::claimAch(game, 0, nullptr), Result::ok);
  EXPECT_EQ(core::claimAch(game, 0, nullptr), Result::not_ready);
  EXPECT_EQ(core::claimSet(game, 0, nullptr), Result::ok);
  EXPECT_EQ(core::claimSet(game, 0, nullptr), Result::not_ready);
  EXPECT_EQ(core::claimGoal(game, 0, nullptr), Result::ok);
  EXPECT_EQ(core::claimGoal(game, 0, nullptr), Result::not_ready) << "the new goal starts from today's counter";
}

}  // namespace
