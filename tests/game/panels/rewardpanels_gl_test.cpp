// The rewards family drawn for real in English, Arabic, Japanese and Hindi:
// the level chest closed, bursting open, with its entries in flight and
// complete; the rewards panel's four tabs; the wheel at rest and mid-spin;
// the festival running and between festivals
// ("<build>/pictures/{levelchest,rewards,wheel,festival}_*.png").
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/model/state.h"
#include "core/rewards/daily.h"
#include "core/rewards/goals.h"
#include "core/rewards/tasks.h"
#include "core/trade/festival.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

// Pixels of a box whose green stands well above red and blue.
int greenish(const testgl::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += c[1] > c[0] + 40 && c[1] > c[2] + 40 && c[1] > 120;
    }
  return count;
}
// Pixels of a box light in all three channels.
int bright(const testgl::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* c = p.at(x, y);
      count += c[0] > 100 && c[1] > 100 && c[2] > 100;
    }
  return count;
}

class RewardPictures : public harness::PanelPicture {
 protected:
  // A level-up to 11 with coins, planks, an album card and a wheel spin in the
  // chest, opened u seconds before the last of two frames (u < 0: closed).
  void chestAt(double u) {
    core::Game& g = store::game();
    g.level = 11;
    app->levelFrom = app->levelTo = 11;
    app->levelChest.clear();
    core::Reward coins, planks, card, spin;
    coins.coins = 220;
    planks.item = core::Item::plank;
    planks.count = 5;
    card.card = 9;
    spin.coins = -1;
    app->levelChest = {coins, planks, card, spin};
    const double last = app->appTime + 2.0 / 60;
    app->levelShownAt = last - (u < 0 ? 1.3 : u + 2);
    app->chestOpened = u >= 0;
    app->chestOpenedAt = last - u;
    app->chestFlash = false;
    app->chestLanded = 0;
  }
};

TEST_P(RewardPictures, LevelChest) {
  const struct {
    const char* name;
    double u;
  } moments[] = {{"closed", -1}, {"burst", 0.9}, {"flying", 1.75}, {"complete", 4}};
  for (const auto& moment : moments)
    for (const char* language : harness::kFourScripts) {
      chestAt(moment.u);
      testgl::Picture picture;
      ASSERT_TRUE(shoot(language, 15, std::string("levelchest_") + moment.name + "_" + language, &picture));
      // Closed and complete show their green button under the chest; the
      // flash of the burst lights the whole screen, the dim darkens it otherwise.
      const bool button = moment.u < 0 || moment.u > 3;
      EXPECT_EQ(greenish(picture, 540, 380, 740, 600) > 2000, button) << moment.name << " " << language;
      EXPECT_EQ(bright(picture, 0, 460, 400, 600) > 20000, moment.u > 0 && moment.u < 1) << moment.name << " " << language;
    }
}

TEST_P(RewardPictures, RewardsTabs) {
  core::Game& g = store::game();
  const int today = core::dayNumber(app->now());
  g.dailyDay = today - 1;
  g.dailyStreak = 3;
  g.taskDay = today;  // the day's tasks already drawn: these
  g.wheelDay = today - 1;
  g.taskPoints = 75;
  g.chestOpened = {1, 0, 0};
  g.tasks[0] = {0, 10, core::taskCounter(g, 0) - 12, 20};
  g.tasks[1] = {7, 795, core::taskCounter(g, 7) - 312, 20};  // coins on both sides: 3,120/7,950
  g.tasks[2] = {-1, 0, 0, 0};
  g.tasks[3] = {4, 8, core::taskCounter(g, 4) - 3, 20};
  g.tasks[4] = {6, 2, core::taskCounter(g, 6), 20};
  g.taskClaimed = {1, 0, 0, 0, 0};
  g.goals[0] = {0, 25, core::goalCounter(g, core::GoalType::harvest) - 25, 150, 30};
  g.goals[1] = {1, 40, core::goalCounter(g, core::GoalType::gather) - 12, 220, 45};
  g.goals[2] = {5, 6, core::goalCounter(g, core::GoalType::hunt), 90, 12};
  g.ach = {1, 0, 3, 0, 5, 0, 0, 0, 2, 0, 0, 0};
  g.album = {1, 3, 1, 1, 1, 0, 2, 0, 1, 0, 0, 0, 0, 0, 1};
  for (int tab = 0; tab < 4; ++tab)
    for (const char* language : harness::kFourScripts) {
      app->rewardsTab = tab;
      testgl::Picture picture;
      ASSERT_TRUE(shoot(language, 17, "rewards_" + std::to_string(tab) + "_" + language, &picture));
      EXPECT_GT(greenish(picture, 170, 140, 1110, 640), 1000) << tab << " " << language;  // claim buttons, bars
    }
}

TEST_P(RewardPictures, WheelAtRestAndSpinning) {
  store::game().wheelSpins = 2;
  for (const bool spinning : {false, true})
    for (const char* language : harness::kFourScripts) {
      app->wheelSpinStart = -1;
      app->wheelAngle = 0.4;
      if (spinning) {
        app->wheelFrom = 0.4;
        app->wheelTo = 0.4 + 12 * 3.14159265358979 + 1.0;
        app->wheelSpinStart = app->appTime + 2.0 / 60 - 1.5;
        app->wheelAuto = true;
      }
      testgl::Picture picture;
      ASSERT_TRUE(shoot(language, 18, std::string("wheel_") + (spinning ? "spinning_" : "rest_") + language, &picture));
      EXPECT_GT(harness::near(picture, 300, 150, 700, 600, 0xD8473B), 300) << language;  // the red segment
    }
}

TEST_P(RewardPictures, FestivalRunningAndBetween) {
  for (const bool running : {true, false}) {
    // A fresh island at an hour inside (or outside) a festival: moving the
    // clock of the old one by a day would let it work and level up meanwhile.
    double t = kStart;
    while (core::festivalActive(t) != running || core::festivalActive(t + 7200) != running) t += 3600;
    store::resetRun();
    store::setDataDir(dir.string());
    store::init(t);
    core::Game& g = store::game();
    g.level = 10;
    g.chestSeen = 10;
    g.festRound = core::festivalPeriod(t + 600);  // its tasks already posted: these
    g.festPoints = 24;
    g.festUnlocks = 1;
    app->clockOrigin = t + 600;
    g.festTasks = {{core::Item::wheat, 6, 4, 30}, {core::Item::plank, 8, 5, 40}, {core::Item::bread, 3, 6, 55}};
    g.inventory[std::size_t(core::Item::wheat)] = 9;
    g.inventory[std::size_t(core::Item::plank)] = 2;
    for (const char* language : harness::kFourScripts) {
      testgl::Picture picture;
      ASSERT_TRUE(shoot(language, 27, std::string("festival_") + (running ? "running_" : "between_") + language, &picture));
      // The hand-in button of the wheat while one runs; the owned arch's green word otherwise.
      EXPECT_GT(greenish(picture, 170, 140, 1110, 640), running ? 3000 : 50) << language;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardPictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
