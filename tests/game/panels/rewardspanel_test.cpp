// The rewards panel and the reward icons through the panel harness: tiers,
// cells and flights of every kind of reward, the daily gift's marked day,
// the tasks and their chests, the wheel button, goals, achievements and the
// album, every claim with its success and its refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/rewards/achievements.h"
#include "core/rewards/daily.h"
#include "core/rewards/goals.h"
#include "core/rewards/tasks.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/iconatlas.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 170, kY = 130, kW = 940, kH = 500;
constexpr double kNow = 1.7e9 + 5000;

std::string tr(const char* key) { return i18n::tr(key); }

core::Reward reward(int coins, int count = 0, core::Item item = core::Item::plank, int card = -1) {
  core::Reward r;
  r.coins = coins;
  r.count = count;
  r.item = item;
  r.card = card;
  return r;
}

TEST(RewardIcons, TiersAndCells) {
  harness::Panel h;
  const game::App& app = h.app();
  const struct {
    core::Reward reward;
    int tier, cell;
  } rows[] = {
      {reward(50), 0, 128},
      {reward(120), 1, 128},
      {reward(299), 1, 128},
      {reward(300), 2, 128},
      {reward(0, 3), 1, game::itemCell(int(core::Item::plank))},
      {reward(0, 2), 0, game::itemCell(int(core::Item::plank))},
      {reward(0, 1, core::Item::goldore), 2, game::itemCell(int(core::Item::goldore))},
      {reward(10, 1, core::Item::cake), 0, game::itemCell(int(core::Item::cake))},
      {reward(0, 0, core::Item::plank, 4), 2, 228},
      {reward(0, 0, core::Item::plank, 9), 2, 233},
      {reward(0, 0, core::Item::plank, 14), 2, 238},
      {reward(0, 0, core::Item::plank, 0), 1, 224},
      {reward(0, 0, core::Item::plank, 13), 1, 237},
      {reward(0), 0, 129},  // experience only: the star
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cell);
    EXPECT_EQ(app.rewardTier(row.reward), row.tier);
    EXPECT_EQ(game::rewardCell(row.reward), row.cell);
  }
}

// The icon beside a found reward's floating text knows goods and coins only:
// a card, or a reward whose coins the purse could not take, shows the coin.
TEST(RewardIcons, FloatingTextShowsTheGoodsElseTheCoin) {
  const struct {
    const char* what;
    core::Reward reward;
    int cell;
  } rows[] = {
      {"coins", reward(50), 128},
      {"nothing", reward(0), 128},  // rewardCell gives the star here
      {"one cake", reward(0, 1, core::Item::cake), game::itemCell(int(core::Item::cake))},
      {"goods and coins", reward(40, 2, core::Item::fish), game::itemCell(int(core::Item::fish))},
      {"a late item", reward(0, 3, core::Item(70)), 70 + 96},
      {"a card", reward(0, 0, core::Item::plank, 6), 128},  // rewardCell gives the album cell here
      {"a card and coins", reward(20, 0, core::Item::plank, 2), 128},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(game::floatCell(row.reward), row.cell);
  }
}

TEST(RewardIcons, FlightsOfEachKind) {
  const struct {
    core::Reward reward;
    int flies;
  } rows[] = {{reward(1), 1}, {reward(59), 1}, {reward(60), 2}, {reward(119), 2}, {reward(299), 5},
              {reward(300), 6}, {reward(5000), 6}, {reward(0, 7), 4}, {reward(0, 1, core::Item::cake), 1},
              {reward(50, 2), 1 + 2}, {reward(0, 0, core::Item::plank, 6), 1}, {reward(0), 0}};
  for (const auto& row : rows) {
    harness::Panel h;
    game::App& app = h.app();
    app.coinTarget = {300, 20};
    app.goodsTarget = {1000, 680};
    app.rewardsTarget = {40, 100};
    app.flyReward(row.reward, 500, 400);
    ASSERT_EQ(int(app.flies.size()), row.flies) << row.reward.coins << " " << row.reward.count;
    for (const game::App::Fly& fly : app.flies) {
      EXPECT_GE(fly.start, app.appTime);
      const bool coin = fly.cell == 128, card = fly.cell >= 224 && fly.cell < 239;
      EXPECT_FLOAT_EQ(fly.toX, coin ? 300 : card ? 40 : 1000);
    }
  }
  // Six coins in two rows of three, 0.07 s apart; twice the same adds twice.
  harness::Panel h;
  game::App& app = h.app();
  app.flyReward(reward(400), 500, 400);
  ASSERT_EQ(app.flies.size(), 6u);
  EXPECT_FLOAT_EQ(app.flies[0].x, 486);
  EXPECT_FLOAT_EQ(app.flies[5].y, 410);
  EXPECT_NEAR(app.flies[5].start - app.flies[0].start, 0.35, 1e-9);
  app.flyReward(reward(400), 500, 400);
  EXPECT_EQ(app.flies.size(), 12u);
}

TEST(RewardIcons, FancyIconClampsItsTier) {
  harness::Panel h;
  const struct {
    int tier;
    std::uint32_t glow;
  } rows[] = {{-3, 0xFFD86A}, {0, 0xFFD86A}, {1, 0x7FB2E5}, {2, 0xF07A8A}, {7, 0xF07A8A}};
  for (const auto& row : rows) {
    h.draw([&](game::App& app) { app.fancyIcon(128, 100, 100, 50, row.tier, false, 1); });
    int glows = 0;  // the three discs; no rays when not shiny, only white twinkles beside them
    for (const render::DrawOp* box : h.ops(render::DrawOp::Box))
      glows += (box->colour & 0xFFFFFFu) == (render::rgba(row.glow) & 0xFFFFFFu);
    EXPECT_EQ(glows, 3) << row.tier;
    ASSERT_EQ(h.ops(render::DrawOp::Icon).size(), 1u);
  }
  h.draw([](game::App& app) { app.fancyIcon(128, 100, 100, 50, 1, true, 0.5f); });
  EXPECT_GE(h.ops(render::DrawOp::Box).size(), 53u);  // fifty ray dots and the three discs
  EXPECT_FLOAT_EQ(h.ops(render::DrawOp::Icon)[0]->line, 0.5f);
}

TEST(RewardsRules, MarkedDayOfTheDailyGift) {
  const int today = core::dayNumber(kNow);
  const struct {
    int lastDay, streak, marked;
  } rows[] = {
      {today - 1, 3, 4},   // yesterday's claim: the next day
      {today - 1, 7, 1},   // after day 7, day 1
      {today - 2, 5, 1},   // a missed day starts again
      {today, 5, 5},       // claimed today: today's card
      {-1, 0, 1},          // never claimed
  };
  for (const auto& row : rows) {
    core::Game g;
    g.dailyDay = row.lastDay;
    g.dailyStreak = row.streak;
    EXPECT_EQ(game::markedDay(g, kNow), row.marked) << row.lastDay - today << " " << row.streak;
  }
}

struct Rewards {
  harness::Panel h;
  explicit Rewards(int tab = 0) {
    game::App& app = h.app();
    app.clockOrigin = kNow;
    app.timeScale = 0;
    app.panel = 17;
    app.rewardsTab = tab;
    core::Game& g = h.game();
    g.level = 20;
    g.chestSeen = 20;
    for (auto& goal : g.goals) goal.type = -1;
    for (auto& task : g.tasks) task.type = -1;
  }
  void draw() {
    h.draw([](game::App& app) { app.drawRewards(kX, kY, kW, kH); });
  }
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
  int today() const { return core::dayNumber(kNow); }
  // A claim's refusal as the handler reports it: the answer's line, the fail sound, a red toast.
  void expectRefused(const char* key) {
    const std::vector<std::string> lines = h.journal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], std::string("result ") + key);
    EXPECT_EQ(lines.back(), "toast! " + tr(key));
    EXPECT_EQ(h.sounds.back(), int(sound::Sfx::Fail));
    ASSERT_FALSE(h.app().toasts.empty());
    EXPECT_TRUE(h.app().toasts.back().important);
    EXPECT_TRUE(h.app().flies.empty());
  }
};

TEST(RewardsPanel, TabsSwitchAndResetTheScroll) {
  Rewards r;
  r.draw();
  for (const char* key : {"rew.tab_today", "rew.tab_goals", "rew.tab_ach", "rew.tab_album"}) EXPECT_TRUE(r.shows(tr(key)));
  r.h.app().panelScroll = 30;
  const float tabW = (kW - 24) / 4;
  EXPECT_EQ(r.h.tap(kX + 2 * (tabW + 8) + 10, kY + 10), harness::Tap::Ran);
  EXPECT_EQ(r.h.app().rewardsTab, 2);
  EXPECT_FLOAT_EQ(r.h.app().panelScroll, 0);
  r.draw();
  EXPECT_TRUE(r.shows(tr("ach.harvest")));
}

TEST(RewardsPanel, DailyGiftClaimAndBackTomorrow) {
  Rewards r;
  core::Game& g = r.h.game();
  g.dailyDay = r.today() - 1;
  g.dailyStreak = 2;
  r.draw();
  EXPECT_TRUE(r.h.labelled(tr("rew.claim")));
  const int coins = g.coins;
  r.h.journal();
  r.h.point(800, 250);
  ASSERT_EQ(r.h.tapLabel(tr("rew.claim")), harness::Tap::Ran);
  EXPECT_EQ(g.dailyStreak, 3);
  EXPECT_EQ(g.dailyDay, r.today());
  EXPECT_EQ(r.h.journal(), (std::vector<std::string>{"tap \"" + tr("rew.claim") + "\" in rewards-0", "result msg.ok",
                                                    "toast " + i18n::fmt("rew.got", {r.h.app().rewardText(core::dailyReward(3))})}));
  EXPECT_EQ(r.h.sounds.back(), int(sound::Sfx::Confirm));
  EXPECT_GT(g.coins + int(r.h.app().flies.size()), coins);
  EXPECT_TRUE(r.h.app().saveSoon);
  // Claimed: "Back tomorrow", disabled, and day 3 carries the check.
  r.draw();
  EXPECT_TRUE(r.shows(tr("rew.tomorrow")));
  EXPECT_EQ(r.h.tapLabel(tr("rew.tomorrow")), harness::Tap::Missed);
  int checks = 0;
  for (const render::DrawOp* icon : r.h.ops(render::DrawOp::Icon)) checks += icon->id == 135;
  EXPECT_EQ(checks, 3);
}

TEST(RewardsPanel, DailyGiftRefusedWhenClaimedMeanwhile) {
  Rewards r;
  r.draw();
  r.h.game().dailyDay = r.today();  // claimed between the frame and the tap
  r.h.journal();
  ASSERT_EQ(r.h.tapLabel(tr("rew.claim")), harness::Tap::Ran);
  r.expectRefused("msg.nothing");
}

TEST(RewardsPanel, TaskPointsChestsAndRounds) {
  Rewards r;
  core::Game& g = r.h.game();
  g.taskPoints = 150;
  g.chestOpened = {1, 0, 0};
  r.draw();
  EXPECT_TRUE(r.shows(i18n::fmt("rew.tasks", {"100"})));
  // Chest 0 is opened: faded, no hit; chests 1 and 2 can be opened.
  const float bw = kW - 190 - 30, yb = kY + 50 + r.h.app().ui.lineHeight(1) + 4 + 84 + 12 + r.h.app().ui.lineHeight(1) + 22;
  const float chestTop = yb + 6 - 20;
  const float x0 = kX + bw * 0.4f - 20, x1 = kX + bw * 0.7f - 20;
  EXPECT_NE(r.h.tap(x0 + 20, chestTop + 20), harness::Tap::Ran);
  r.h.journal();
  r.h.sounds.clear();
  r.h.point(x1 + 20, chestTop + 20);
  ASSERT_EQ(r.h.tap(x1 + 20, chestTop + 20), harness::Tap::Ran);
  EXPECT_EQ(g.chestOpened[1], 1);
  EXPECT_EQ(r.h.sounds.back(), int(sound::Sfx::Reward));
  const std::vector<std::string> lines = r.h.journal();
  ASSERT_EQ(lines.size(), 2u);  // a chest journals no tap of its own
  EXPECT_EQ(lines[0], "result msg.ok");
  // Three flights of the same reward.
  const std::size_t flies = r.h.app().flies.size();
  EXPECT_EQ(flies % 3, 0u);
  // The third: opened meanwhile, refused through the result.
  r.draw();
  g.chestOpened[2] = 1;
  r.h.app().flies.clear();
  const float x2 = kX + bw - 40;
  ASSERT_EQ(r.h.tap(x2 + 20, chestTop + 20), harness::Tap::Ran);
  r.expectRefused("msg.not_ready");
  // After a full round the header names the next one.
  g.chestRound = 1;
  r.draw();
  EXPECT_TRUE(r.shows(i18n::fmt("rew.tasks", {"100"}) + "  \u00B7  " + i18n::fmt("rew.round", {"2"})));
}

TEST(RewardsPanel, WheelButton) {
  Rewards r;
  core::Game& g = r.h.game();
  g.wheelDay = r.today();  // the free spin used
  g.wheelSpins = 0;
  r.draw();
  EXPECT_TRUE(r.shows(i18n::fmt("rew.wheel", {"0"})));
  EXPECT_EQ(r.h.tapLabel(i18n::fmt("rew.wheel", {"0"})), harness::Tap::Missed);
  g.wheelDay = r.today() - 1;
  r.draw();
  ASSERT_EQ(r.h.tapLabel(i18n::fmt("rew.wheel", {"1"})), harness::Tap::Ran);
  EXPECT_EQ(r.h.app().panel, 18);
}

TEST(RewardsPanel, TaskRowsClaimAndGaps) {
  Rewards r;
  core::Game& g = r.h.game();
  g.taskDay = r.today();
  g.tasks[1] = {7, 50, 0, 20};  // earn 500 coins, counted in tens
  g.tasks[3] = {0, 5, core::taskCounter(g, 0) - 5, 20};  // harvested five times: ready
  r.draw();
  EXPECT_TRUE(r.shows(i18n::fmt("task.7", {r.h.app().num(500)})));
  EXPECT_TRUE(r.shows(i18n::fmt("task.0", {"5"})));
  EXPECT_TRUE(r.shows("5/5"));
  const render::DrawOp* coins = r.h.text(i18n::fmt("task.7", {r.h.app().num(500)}));
  const render::DrawOp* harvest = r.h.text(i18n::fmt("task.0", {"5"}));
  const float pitch = (harvest->y - coins->y) / 2;  // slot 2 stays empty between them
  EXPECT_GT(pitch, 30);
  r.h.journal();
  const int points = g.taskPoints;
  ASSERT_EQ(r.h.tapLabel("+20"), harness::Tap::Ran);
  EXPECT_EQ(g.taskPoints, points + 20);  // and the slot draws its next task
  EXPECT_EQ(r.h.sounds.back(), int(sound::Sfx::Confirm));
  EXPECT_EQ(r.h.journal().back(), "result msg.ok");  // no toast for a task
  // A claimed row reads "Done" and cannot be tapped.
  g.tasks[3] = {0, 5, core::taskCounter(g, 0) - 5, 20};
  g.taskClaimed[3] = 1;
  r.draw();
  EXPECT_TRUE(r.shows(tr("rew.done")));
  EXPECT_EQ(r.h.labelled(tr("rew.done")), nullptr);
  EXPECT_EQ(r.h.labelled("+20"), nullptr);
}

// The figures beside a task's bar count what its title counts: the coins task,
// kept in tens of coins, shows coins on both sides of the slash; the stored
// task keeps its tens.
TEST(RewardsPanel, TaskProgressInTheUnitOfItsTitle) {
  const struct {
    int type, target, progress;
    const char* title;
    const char* figures;
  } rows[] = {
      {7, 17, 3, "Earn 170 coins", "30/170"},
      {7, 17, 25, "Earn 170 coins", "170/170"},  // shown no further than the target
      {7, 200, 150, "Earn 2,000 coins", "1,500/2,000"},
      {7, 5, 0, "Earn 50 coins", "0/50"},
      {0, 5, 2, "Harvest 5 times", "2/5"},
      {6, 3, 0, "Open 3 flotsam crates", "0/3"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.figures);
    Rewards r;
    core::Game& g = r.h.game();
    g.taskDay = r.today();
    g.earned = 10000;  // a thousand tens of coins so far
    g.tasks[0] = {row.type, row.target, core::taskCounter(g, row.type) - row.progress, 20};
    r.draw();
    EXPECT_TRUE(r.shows(row.title));
    EXPECT_TRUE(r.shows(row.figures));
    EXPECT_EQ(g.tasks[0].target, row.target);
    EXPECT_EQ(core::taskProgress(g, 0), row.progress);
  }
}

TEST(RewardsPanel, GoalsClaimAndRefusal) {
  Rewards r(1);
  core::Game& g = r.h.game();
  g.goals[0] = {0, 10, core::goalCounter(g, core::GoalType::harvest) - 10, 150, 30};
  g.goals[2] = {2, 4, core::goalCounter(g, core::GoalType::orders), 90, 12};
  r.draw();
  EXPECT_TRUE(r.shows(i18n::fmt("goal.0", {"10"})));
  EXPECT_TRUE(r.shows(i18n::fmt("goal.2", {"4"})));
  EXPECT_TRUE(r.shows("0/4"));
  EXPECT_TRUE(r.shows(r.h.app().num(150)));
  const int coins = g.coins;
  r.h.journal();
  ASSERT_EQ(r.h.tapLabel(tr("rew.claim")), harness::Tap::Ran);
  EXPECT_GE(g.coins, coins + 150);
  EXPECT_EQ(r.h.sounds.back(), int(sound::Sfx::Reward));
  // A goal reached in one frame and gone in the next is refused.
  Rewards again(1);
  core::Game& g2 = again.h.game();
  g2.goals[0] = {0, 10, core::goalCounter(g2, core::GoalType::harvest) - 10, 150, 30};
  again.draw();
  g2.stats[std::size_t(core::Stat::Harvests)] -= 10;  // the same goal, no longer reached
  again.h.journal();
  ASSERT_EQ(again.h.tapLabel(tr("rew.claim")), harness::Tap::Ran);
  again.expectRefused("msg.not_ready");
}

// A goal's "p/target" sits at the end of its bar, left of the reward column:
// its text box never meets the coin's box nor the coins beside it, at every
// window the panel is drawn in and in languages of long texts and wide digits.
TEST(RewardsPanel, GoalFigureStaysClearOfTheRewardColumn) {
  struct Case {
    int width, height;
    const char* language;
  };
  const Case cases[] = {{1280, 720, "en"}, {640, 400, "en"},  {1920, 1080, "de"}, {2560, 1440, "fi"},
                        {1280, 720, "ar"}, {1280, 720, "ja"}, {1280, 720, "hi"},  {3840, 2160, "ta"},
                        {1024, 768, "my"}};
  auto meets = [](float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    harness::Panel h(c.width, c.height, c.language);
    game::App& app = h.app();
    core::Game& g = h.game();
    app.rewardsTab = 1;
    for (auto& goal : g.goals) goal.type = -1;
    g.goals[0] = {0, 25, core::goalCounter(g, core::GoalType::harvest) - 25, 150, 30};      // "25/25"
    g.goals[1] = {1, 1000, core::goalCounter(g, core::GoalType::gather) - 999, 12500, 1250};  // "999/1000"
    g.goals[2] = {2, 4, core::goalCounter(g, core::GoalType::orders), 90, 12};               // "0/4"
    const game::PanelBox box = game::panelBox(17, c.width, c.height, app.uiScale, 0);
    const float s = app.uiScale, x = box.x + 24 * s, w = box.w - 48 * s;
    h.draw([&](game::App& a) { a.drawRewards(x, box.y + 37 * s, w, box.h - 61 * s); });
    std::vector<const render::DrawOp*> coins;
    for (const render::DrawOp* icon : h.ops(render::DrawOp::Icon))
      if (icon->id == game::kCoinCell) coins.push_back(icon);
    ASSERT_EQ(coins.size(), 3u);
    const char* figures[3] = {"25/25", "999/1000", "0/4"};
    const std::string amounts[3] = {app.num(150), app.num(12500), app.num(90)};
    for (int row = 0; row < 3; ++row) {
      const render::DrawOp* figure = h.text(figures[row]);
      const render::DrawOp* amount = h.text(amounts[row]);
      ASSERT_TRUE(figure && amount) << figures[row];
      const float fx = render::alignStart(figure->x, figure->w, figure->align);
      const float ax = render::alignStart(amount->x, amount->w, amount->align);
      for (const render::DrawOp* coin : coins)
        EXPECT_FALSE(meets(fx, figure->y, figure->w, figure->h, coin->x, coin->y, coin->w, coin->h))
            << figures[row] << " meets a coin at " << coin->x << "," << coin->y;
      EXPECT_FALSE(meets(fx, figure->y, figure->w, figure->h, ax, amount->y, amount->w, amount->h)) << figures[row];
      EXPECT_GE(fx, x) << figures[row];  // and still inside the row
    }
  }
}

// Every tap runs on the hits of the frame drawn before it: two taps of one
// frame, or a tap after the game moved on without a draw, meet a slot that
// may hold another task, goal or chest round by then. A tap acts only on the
// row it was drawn for; rows still there keep answering every tap.
TEST(RewardsPanel, ATapClaimsOnlyTheRowItWasDrawnFor) {
  using Setup = void (*)(core::Game&);
  using Taps = void (*)(Rewards&);
  struct Case {
    const char* why;
    int tab;
    Setup drawn;      // the rows as drawn
    Setup meanwhile;  // what the game does after the draw, before the taps
    Taps taps;
    int claims;       // "result msg.ok" lines
    bool (*after)(const core::Game&);
  };
  static auto buttons = [](Rewards& r, std::string_view label) {
    std::vector<const game::App::Hit*> found;
    for (const game::App::Hit& hit : r.h.app().lastHits)
      if (hit.tap >= 0 && r.h.app().tapLabel(hit) == label) found.push_back(&hit);
    return found;
  };
  static auto tapButton = [](Rewards& r, std::string_view label, std::size_t which) {
    const std::vector<const game::App::Hit*> found = buttons(r, label);
    ASSERT_GT(found.size(), which) << label;
    const game::App::Hit hit = *found[which];
    r.h.tap(hit.x + hit.w / 2, hit.y + hit.h / 2);
  };
  static auto tapChest = [](Rewards& r, int k) {
    const float line = r.h.app().ui.lineHeight(1), bw = kW - 190 - 30;
    const float yb = kY + 50 + line + 4 + 84 + 12 + line + 22, top = yb + 6 - 20;
    const float bx = std::min(kX + bw * float(k == 0 ? 40 : k == 1 ? 70 : 100) / 100 - 20, kX + bw - 40);
    r.h.tap(bx + 20, top + 20);
  };
  static auto harvestGoal = [](core::Game& g, int slot, int coins) {
    g.goals[std::size_t(slot)] = {0, 10, core::goalCounter(g, core::GoalType::harvest) - 10, coins, 30};
  };
  static auto harvestTask = [](core::Game& g, int slot) {
    g.taskDay = core::dayNumber(kNow);
    g.tasks[std::size_t(slot)] = {0, 5, core::taskCounter(g, 0) - 5, 20};
  };
  const Case cases[] = {
      {"goal: two taps of one frame claim it once", 1, [](core::Game& g) { harvestGoal(g, 0, 150); }, nullptr,
       [](Rewards& r) { tapButton(r, tr("rew.claim"), 0); tapButton(r, tr("rew.claim"), 0); }, 1,
       [](const core::Game& g) { return core::goalProgress(g, 0) < g.goals[0].target; }},  // a fresh goal
      {"goal: another goal drawn into the slot meanwhile is not claimed", 1,
       [](core::Game& g) { harvestGoal(g, 0, 150); },
       [](core::Game& g) { g.goals[0] = {4, 3, core::goalCounter(g, core::GoalType::produce) - 3, 777, 9}; },
       [](Rewards& r) { tapButton(r, tr("rew.claim"), 0); }, 0,
       [](const core::Game& g) { return g.goals[0].coins == 777; }},
      {"goal: two goals still there both claim", 1,
       [](core::Game& g) {
         harvestGoal(g, 0, 150);
         g.goals[2] = {2, 4, core::goalCounter(g, core::GoalType::orders) - 4, 90, 12};
       },
       nullptr, [](Rewards& r) { tapButton(r, tr("rew.claim"), 0); tapButton(r, tr("rew.claim"), 1); }, 2,
       [](const core::Game& g) {
         return core::goalProgress(g, 0) < g.goals[0].target && core::goalProgress(g, 2) < g.goals[2].target;
       }},
      {"task: two taps of one frame claim it once", 0, [](core::Game& g) { harvestTask(g, 1); }, nullptr,
       [](Rewards& r) { tapButton(r, "+20", 0); tapButton(r, "+20", 0); }, 1,
       [](const core::Game& g) { return g.taskPoints == 20; }},
      {"task: the slot's next task, done meanwhile, is not claimed", 0, [](core::Game& g) { harvestTask(g, 1); },
       [](core::Game& g) { g.tasks[1] = {4, 2, core::taskCounter(g, 4) - 2, 20}; },
       [](Rewards& r) { tapButton(r, "+20", 0); }, 0, [](const core::Game& g) { return g.taskPoints == 0; }},
      {"task: two tasks still there both claim", 0,
       [](core::Game& g) {
         harvestTask(g, 1);
         g.tasks[3] = {4, 2, core::taskCounter(g, 4) - 2, 20};
       },
       nullptr, [](Rewards& r) { tapButton(r, "+20", 0); tapButton(r, "+20", 1); }, 2,
       [](const core::Game& g) { return g.taskPoints == 40; }},
      {"chest: the tap that ends the round, then one more, opens nothing of the next round", 0,
       [](core::Game& g) {
         g.taskDay = core::dayNumber(kNow);
         g.taskPoints = 200;
         g.chestOpened = {1, 1, 0};
       },
       nullptr, [](Rewards& r) { tapChest(r, 2); tapChest(r, 2); }, 1,
       [](const core::Game& g) { return g.chestRound == 1 && g.chestOpened[2] == 0 && g.taskPoints == 100; }},
      {"chest: two chests of the round still there both open", 0,
       [](core::Game& g) {
         g.taskDay = core::dayNumber(kNow);
         g.taskPoints = 80;
         g.chestOpened = {0, 0, 0};
       },
       nullptr, [](Rewards& r) { tapChest(r, 0); tapChest(r, 1); }, 2,
       [](const core::Game& g) { return g.chestOpened[0] == 1 && g.chestOpened[1] == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Rewards r(c.tab);
    core::Game& g = r.h.game();
    c.drawn(g);
    r.draw();
    if (c.meanwhile) c.meanwhile(g);
    r.h.journal();
    r.h.sounds.clear();
    c.taps(r);
    int claims = 0;
    for (const std::string& line : r.h.journal()) {
      claims += line == "result msg.ok";
      EXPECT_EQ(line.rfind("result msg.", 0) == 0 && line != "result msg.ok", false) << line;
    }
    EXPECT_EQ(claims, c.claims);
    for (const int effect : r.h.sounds) EXPECT_NE(effect, int(sound::Sfx::Fail));
    EXPECT_TRUE(c.after(g));
  }
}

TEST(RewardsPanel, AchievementsGridStagesAndClaims) {
  const struct {
    float width;
    bool fourColumns;
  } rows[] = {{760, false}, {761, true}};
  for (const auto& row : rows) {
    Rewards r(2);
    r.h.draw([&](game::App& app) { app.drawRewards(kX, kY, row.width, kH); });
    const render::DrawOp* first = r.h.text(tr("ach.harvest"));
    const render::DrawOp* fourth = r.h.text(tr("ach.ships"));
    ASSERT_TRUE(first && fourth);
    EXPECT_EQ(fourth->y > first->y + 20, !row.fourColumns) << row.width;
  }
  Rewards r(2);
  core::Game& g = r.h.game();
  g.ach[9] = 5;  // the level achievement: five stages claimed
  g.level = 200;
  g.chestSeen = 200;
  r.draw();
  EXPECT_TRUE(r.shows(i18n::fmt("ach.stage", {"6"})));
  r.h.journal();
  ASSERT_EQ(r.h.tapLabel(tr("rew.claim")), harness::Tap::Ran);
  EXPECT_EQ(g.ach[9], 6);
  EXPECT_EQ(r.h.sounds.back(), int(sound::Sfx::Reward));
  EXPECT_EQ(r.h.app().toasts.back().text.rfind(i18n::fmt("rew.got", {""}), 0), 0u);
  // Claimed meanwhile: refused.
  r.draw();
  const int reached = core::achReached(g, 9);
  g.ach[9] = reached;
  r.h.app().flies.clear();
  ASSERT_EQ(r.h.tapLabel(tr("rew.claim")), harness::Tap::Ran);
  r.expectRefused("msg.not_ready");
}

TEST(RewardsPanel, AlbumBadgesShineAndExchange) {
  Rewards r(3);
  core::Game& g = r.h.game();
  g.album = {1, 3, 1, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  r.draw();
  EXPECT_TRUE(r.shows("3"));
  EXPECT_TRUE(r.shows("5/5"));
  EXPECT_TRUE(r.shows("1/5"));
  EXPECT_TRUE(r.shows("?"));
  ASSERT_NE(r.h.labelled(tr("rew.exchange")), nullptr);  // only the complete set
  r.h.journal();
  r.h.point(600, 200);
  ASSERT_EQ(r.h.tapLabel(tr("rew.exchange")), harness::Tap::Ran);
  EXPECT_EQ(g.album[1], 2);
  EXPECT_EQ(g.album[0], 0);
  EXPECT_EQ(r.h.sounds.back(), int(sound::Sfx::Reward));
  EXPECT_EQ(r.h.app().flies.size() % 2, 0u);  // two flights
  EXPECT_GT(r.h.app().flies.size(), 0u);
  r.draw();
  EXPECT_EQ(r.h.labelled(tr("rew.exchange")), nullptr);
}

TEST(RewardsPanel, AlbumExchangeRefusedWhenACardIsGone) {
  Rewards r(3);
  core::Game& g = r.h.game();
  g.album = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  r.draw();
  g.album[2] = 0;
  r.h.journal();
  ASSERT_EQ(r.h.tapLabel(tr("rew.exchange")), harness::Tap::Ran);
  r.expectRefused("msg.not_ready");
}

}  // namespace
