// The rewards panel: four tabs over what the player can claim. Today holds
// the daily gift, the daily tasks with their three chests and the way to the
// wheel; Goals three goals; the achievements and the album are drawn in
// album.cpp. Every claim is one command, reported like any other.
//   rewTabs, drawRewards  the tabs and the tab switch
//   today, goals          the first two tabs
//   taskFigure            a task's counts in the unit of its title
//   reportClaim           what every successful claim shows
#include <algorithm>
#include <cmath>
#include <string>

#include "core/economy/progress.h"
#include "core/rewards/daily.h"
#include "core/rewards/goals.h"
#include "core/rewards/tasks.h"
#include "core/rewards/wheel.h"
#include "game/panels/rewards/rewards.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

constexpr render::Font kBody = 0, kBold = 1, kSmall = 2;
constexpr render::Align kLeft = 0, kCentre = 1, kRight = 2;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kGreen = 0x5FA544, kGold = 0xF2B33D;
constexpr int kWheelPanel = 18, kCheckCell = 135, kChestCell = 240;
constexpr int kChestPoints[3] = {40, 70, 100};
constexpr int kCoinsTask = 7;  // its target counts tens of coins

// A rounded bar: its track, and its fill at least `minimum` wide.
void bar(render::UI& ui, float x, float y, float w, float h, float share, float minimum, std::uint32_t fill,
         std::uint32_t trackAlpha = 0x59) {
  ui.rect(x, y, w, h, render::rgba(0x5A4636, trackAlpha), h / 2);
  ui.rect(x, y, std::max(w * std::clamp(share, 0.0f, 1.0f), minimum), h, render::rgba(fill), h / 2);
}

// A task or goal slot holds the row that was drawn: after a claim, or on a
// new day, the slot holds another, and a tap meant for the old one does nothing.
bool sameTask(const core::Game::DailyTask& a, const core::Game::DailyTask& b) {
  return a.type == b.type && a.target == b.target && a.start == b.start && a.points == b.points;
}
bool sameGoal(const core::Game::Goal& a, const core::Game::Goal& b) {
  return a.type == b.type && a.target == b.target && a.start == b.start && a.coins == b.coins && a.xp == b.xp;
}

void drawToday(App& app, float x, float y, float w, float h) {
  render::UI& ui = app.ui;
  const float s = app.uiScale, g = 8 * s, line = ui.lineHeight(kBold);
  const core::Game& game = store::game();
  const double now = app.now(), t = app.appTime;

  // The daily gift: seven day cards and the claim.
  const bool avail = core::dailyAvailable(game, now);
  const int marked = markedDay(game, now);
  const float gw = std::min(190 * s, 0.24f * w);
  ui.text(kBold, x, y, i18n::tr("rew.daily"), render::rgba(kDark), kLeft);
  const float y1 = y + line + 4 * s, dw = (w - gw - 7 * g) / 7, dh = std::min(84 * s, 0.2f * h);
  for (int d = 1; d <= core::kStreakDays; ++d) {
    const float cx = x + float(d - 1) * (dw + g);
    const bool highlighted = d == marked && avail, done = d < marked || (d == marked && !avail);
    app.card(cx, y1, dw, dh, highlighted);
    if (highlighted) ui.ring(cx, y1, dw, dh, render::rgba(kGold), 12 * s, 3 * s);
    ui.fitText(kSmall, cx + dw / 2, y1 + 2 * s, app.tf("rew.day", {std::to_string(d)}), render::rgba(kGrey),
               dw - 6 * s, kCentre);
    const core::Reward gift = core::dailyReward(d);
    const float size = std::min(dw - 14 * s, dh - 38 * s);
    app.fancyIcon(rewardCell(gift), cx + (dw - size) / 2, y1 + 17 * s, size, d == 7 ? 2 : app.rewardTier(gift),
                  highlighted, done ? 0.45f : 1);
    ui.fitText(kSmall, cx + dw / 2, y1 + dh - 18 * s, app.rewardTextView(gift), render::rgba(kDark), dw - 6 * s,
               kCentre);
    if (done) ui.icon(kCheckCell, cx + dw - 20 * s, y1 + 2 * s, 18 * s, 1);
  }
  app.button(x + w - gw, y1 + (dh - 44 * s) / 2, gw, 44 * s, i18n::tr(avail ? "rew.claim" : "rew.tomorrow"),
             [ap = &app] {
               core::Reward reward;
               const core::Result r = core::claimDaily(store::game(), ap->now(), &reward);
               reportClaim(*ap, r, reward, int(sound::Sfx::Confirm), 1);
             },
             avail, kGreen);

  // The day's tasks: points, the three chests on the bar, the wheel.
  const float y2 = y1 + dh + 12 * s, bw = w - gw - 30 * s;
  std::string& header = app.frameText();
  const std::string_view points = app.numView(std::min(game.taskPoints, 100));
  i18n::fmtInto(&header, "rew.tasks", &points, 1);
  if (game.chestRound > 0) {
    const std::string round = std::to_string(game.chestRound + 1);
    const std::string_view roundView = round;
    header += "  \u00B7  ";
    i18n::fmtInto(&header, "rew.round", &roundView, 1);
  }
  ui.fitText(kBold, x, y2, header, render::rgba(kDark), bw, kLeft);
  const float yb = y2 + line + 22 * s;
  bar(ui, x, yb, bw, 12 * s, float(std::min(game.taskPoints, 100)) / 100, 12 * s, kGold);
  for (int k = 0; k < 3; ++k) {
    const float bx = std::min(x + bw * float(kChestPoints[k]) / 100 - 20 * s, x + bw - 40 * s), top = yb + 6 * s - 20 * s;
    const bool opened = game.chestOpened[std::size_t(k)] != 0;
    if (!opened && game.taskPoints >= kChestPoints[k]) {
      app.fancyIcon(kChestCell + k, bx, top - 3 * s * float(std::abs(std::sin(4 * t))), 40 * s, k, true, 1);
      app.attentionBadge(bx + 36 * s, top + 4 * s, 16 * s);
      // The chest of this round and day: a tap after the round was completed
      // (a second tap of one frame) or the day turned opens nothing. Its index
      // tells the three apart, so a click moved onto the next chest opens it.
      const HitEntry entry(app, entryKey({k}));
      app.addHit(bx, top, 40 * s, 40 * s, [ap = &app, k, day = game.taskDay, round = game.chestRound] {
        const core::Game& live = store::game();
        if (live.taskDay != day || live.chestRound != round) return;
        core::Reward reward;
        const core::Result r = core::openChest(store::game(), k, &reward);
        reportClaim(*ap, r, reward, int(sound::Sfx::Reward), 3);
      });
    } else {
      app.fancyIcon(kChestCell + k, bx, top, 40 * s, k, false, opened ? 0.4f : 1);
    }
  }
  const int spins = game.wheelSpins + (core::freeSpin(game, now) ? 1 : 0);
  {
    // Its count is news, not another button: a spin won while it is pressed
    // still opens the wheel.
    const ByEntry byEntry(app);
    app.button(x + w - gw, yb - 22 * s, gw, 44 * s, app.tf("rew.wheel", {app.numView(spins)}),
               [ap = &app] { ap->panel = kWheelPanel; }, spins > 0, 0x3F7FBF);
  }

  // The task rows; an empty slot keeps its place.
  const float y3 = yb + 38 * s, th = std::min(44 * s, (y + h - y3 - 4 * g) / 5);
  for (int slot = 0; slot < core::kTaskSlots; ++slot) {
    const core::Game::DailyTask& task = game.tasks[std::size_t(slot)];
    if (task.type < 0) continue;
    const HitEntry entry(app, entryKey({slot, task.type, task.target}));
    const float top = y3 + float(slot) * (th + g), mid = top + th / 2;
    const int progress = core::taskProgress(game, slot), shown = std::min(progress, task.target);
    const bool claimed = game.taskClaimed[std::size_t(slot)] != 0, ready = progress >= task.target && !claimed;
    app.card(x, top, w, th, ready);
    const std::string target = taskFigure(app, task, task.target);
    ui.fitText(kBody, x + 12 * s, mid - ui.lineHeight(kBody) / 2,
               app.tf(("task." + std::to_string(task.type)).c_str(), {target}), render::rgba(kDark), 0.5f * w, kLeft);
    const float barX = x + 0.5f * w + 24 * s, barW = w - 0.5f * w - 230 * s;
    bar(ui, barX, mid - 4 * s, barW, 8 * s, float(shown) / float(std::max(task.target, 1)), 8 * s,
        claimed ? 0xB8A890 : kGreen);
    // Coins run to five digits and more on each side: kept clear of the button.
    const float figuresX = barX + barW + 8 * s;
    ui.fitText(kSmall, figuresX, mid - ui.lineHeight(kSmall) / 2,
               app.frameText().append(taskFigure(app, task, shown)).append("/").append(target), render::rgba(kGrey),
               x + w - 126 * s - 6 * s - figuresX, kLeft);
    const std::string_view claim = claimed ? std::string_view(i18n::tr("rew.done"))
                                           : app.frameText().append("+").append(std::to_string(task.points));
    app.button(x + w - 126 * s, mid - 17 * s, 120 * s, 34 * s, claim,
               [ap = &app, slot, task, day = game.taskDay] {
                 const core::Game& live = store::game();
                 if (live.taskDay != day || !sameTask(live.tasks[std::size_t(slot)], task)) return;
                 const core::Result r = core::claimTask(store::game(), slot, ap->now());
                 reportClaim(*ap, r, core::Reward{}, int(sound::Sfx::Confirm), 0);
               },
               ready, kGreen);
  }
}

// A goal's "p/target", put together in a text of the pass.
std::string_view goalFigure(App& app, const core::Game& game, int slot) {
  const core::Game::Goal& goal = game.goals[std::size_t(slot)];
  return app.frameText()
      .append(std::to_string(std::min(core::goalProgress(game, slot), goal.target)))
      .append("/")
      .append(std::to_string(goal.target));
}

void drawGoals(App& app, float x, float y, float w, float h) {
  render::UI& ui = app.ui;
  const float s = app.uiScale, g = 8 * s;
  const core::Game& game = store::game();
  const float gh = std::min((h - 2 * g) / 3, 64 * s), tw = std::max(w - 360 * s, 0.0f);
  // The figures end where the title's column ends and the bars take the rest,
  // all of one length, so the reward column's coin to their right stays clear
  // at any width.
  float figureW = 0;
  for (int slot = 0; slot < core::kGoalSlots; ++slot)
    if (game.goals[std::size_t(slot)].type >= 0)
      figureW = std::max(figureW, std::min(ui.measure(kSmall, goalFigure(app, game, slot)), tw));
  const float barW = std::max(tw - figureW - 8 * s, 0.0f);
  for (int slot = 0; slot < core::kGoalSlots; ++slot) {
    const core::Game::Goal& goal = game.goals[std::size_t(slot)];
    if (goal.type < 0) continue;
    const HitEntry entry(app, entryKey({slot, goal.type, goal.target}));
    const float top = y + float(slot) * (gh + g), mid = top + gh / 2;
    const int progress = core::goalProgress(game, slot);
    const bool reached = progress >= goal.target;
    app.card(x, top, w, gh, reached);
    ui.fitText(kBold, x + 14 * s, top + 8 * s,
               app.tf(("goal." + std::to_string(goal.type)).c_str(), {std::to_string(goal.target)}),
               render::rgba(kDark), tw, kLeft);
    const float barY = top + gh - 22 * s;
    bar(ui, x + 14 * s, barY, barW, 10 * s, float(std::min(progress, goal.target)) / float(std::max(goal.target, 1)),
        10 * s, reached ? kGold : kGreen);
    ui.fitText(kSmall, x + 14 * s + tw, barY - 4 * s, goalFigure(app, game, slot), render::rgba(kGrey), tw, kRight);
    const float rx = x + w - 326 * s, lineTop = mid - ui.lineHeight(kBold) / 2;
    ui.icon(kCoinCell, rx, mid - 13 * s, 26 * s, 1);
    const std::string coins = app.num(goal.coins);
    const float coinsW = ui.text(kBold, rx + 30 * s, lineTop, coins, render::rgba(kDark), kLeft);
    ui.icon(kStarCell, rx + 40 * s + coinsW, mid - 12 * s, 24 * s, 1);
    ui.text(kBold, rx + 68 * s + coinsW, lineTop, app.num(goal.xp), render::rgba(kDark), kLeft);
    app.button(x + w - 158 * s, mid - 20 * s, 150 * s, 40 * s, i18n::tr("rew.claim"),
               [ap = &app, slot, goal] {
                 if (!sameGoal(store::game().goals[std::size_t(slot)], goal)) return;
                 core::Reward reward;
                 const core::Result r = core::claimGoal(store::game(), slot, &reward);
                 reportClaim(*ap, r, reward, int(sound::Sfx::Reward), 1);
               },
               reached, kGreen);
  }
}

}  // namespace

void reportClaim(App& app, core::Result r, const core::Reward& reward, int effect, int flights) {
  app.result(r, true);
  if (r != core::Result::ok) return;
  sound::play(effect);
  if (flights > 0) app.toast(i18n::fmt("rew.got", {app.rewardText(reward)}), false);
  for (int i = 0; i < flights; ++i) app.flyReward(reward, app.pointerX, app.pointerY);
  app.afterAction();
}

void App::rewTabs(float x, float y, float w, float* height) {
  static constexpr const char* keys[4] = {"rew.tab_today", "rew.tab_goals", "rew.tab_ach", "rew.tab_album"};
  const float s = uiScale, g = 8 * s, tw = (w - 3 * g) / 4, th = 38 * s;
  for (int i = 0; i < 4; ++i) {
    const float tx = x + float(i) * (tw + g);
    const bool active = rewardsTab == i;
    tabBg(tx, y, tw, th, active, hover(tx, y, tw, th));
    ui.lcBox(tx, y, tw, th, "tab", false);
    ui.fitText(kBold, tx + tw / 2, y + (th - ui.lineHeight(kBold)) / 2, i18n::tr(keys[i]),
               render::rgba(active ? 0x3A2A10 : kGrey), tw - 12 * s, kCentre);
    // The index alone: the tab that lights up under the first click of a
    // double click is still the one the second click meets.
    const HitEntry entry(*this, entryKey({i}));
    const std::size_t before = hits.size();
    addHit(tx, y, tw, th, [this, i] {
      rewardsTab = i;
      panelScroll = 0;
    });
    againLast(before);
  }
  *height = 50 * s;
}

std::string taskFigure(const App& app, const core::Game::DailyTask& task, int value) {
  return task.type == kCoinsTask ? app.num(std::int64_t(value) * 10) : std::to_string(value);
}

void App::drawRewards(float x, float y, float w, float h) {
  rewardsTab = std::clamp(rewardsTab, 0, 3);
  float tabs = 0;
  rewTabs(x, y, w, &tabs);
  const float top = y + tabs, rest = h - tabs;
  switch (rewardsTab) {
    case 0: drawToday(*this, x, top, w, rest); break;
    case 1: drawGoals(*this, x, top, w, rest); break;
    case 2: drawAchievements(*this, x, top, w, rest); break;
    default: drawAlbum(*this, x, top, w, rest); break;
  }
}

}  // namespace game
