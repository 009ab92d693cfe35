// Command answers, level-ups and reward texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/model/result.h"
#include "core/model/state.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// Passes codes 0 to kResultCount to App::result(), once quiet and once not, and compares journal,
// sounds and toasts with the key expected for that code. Toasts, sounds and journal are emptied
// before each call so that the counts belong to one answer. The discarded journal() call drops the
// older lines; without it front() could be an earlier result.
TEST(Result, EveryCodeIsJournalledAndEveryRefusalHeardAndShown) {
  harness::Panel h;
  for (int code = 0; code <= core::kResultCount; ++code) {  // kResultCount itself is out of range
    for (const bool quiet : {true, false}) {
      h.app().toasts.clear();
      h.sounds.clear();
      h.journal();
      const core::Result r = core::Result(code);
      h.app().result(r, quiet);
      // The key for the code past the end is spelled out here, so the fallback is not merely
      // compared with itself.
      const std::string key = code < core::kResultCount ? core::resultKey(r) : "msg.invalid";
      std::vector<std::string> lines = h.journal();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "result " + key) << code;
      if (code == 0) {
        EXPECT_TRUE(h.sounds.empty());
        if (quiet) {
          EXPECT_TRUE(h.app().toasts.empty());
        } else {
          // Success is announced only to a caller that did not ask for quiet, and as an ordinary
          // toast, unlike a refusal's important one.
          ASSERT_EQ(h.app().toasts.size(), 1u);
          EXPECT_EQ(h.app().toasts[0].text, i18n::tr("msg.ok"));
          EXPECT_FALSE(h.app().toasts[0].important);
        }
      } else {
        // Quiet or not, a refusal sounds and shows its text.
        EXPECT_EQ(h.sounds, (std::vector<int>{int(sound::Sfx::Fail)})) << code;
        ASSERT_EQ(h.app().toasts.size(), 1u) << code;
        EXPECT_EQ(h.app().toasts[0].text, i18n::tr(key.c_str())) << code;
        EXPECT_TRUE(h.app().toasts[0].important) << code;
      }
    }
  }
  EXPECT_STREQ(core::resultKey(core::Result(99)), "msg.invalid");
  EXPECT_STREQ(core::resultKey(core::Result::no_coins), "msg.no_coins");
  EXPECT_STREQ(core::resultKey(core::Result::ok), "msg.ok");
}

// The same refusal three times in a row leaves one toast but three sounds: the text is not
// stacked, while each attempt is still heard.
TEST(Result, RepeatedRefusalsShowOnce) {
  harness::Panel h;
  for (int i = 0; i < 3; ++i) h.app().result(core::Result::no_coins, true);
  EXPECT_EQ(h.app().toasts.size(), 1u);
  EXPECT_EQ(h.sounds.size(), 3u);
}

// A chest is pending while chestSeen is below level, here 2 against 3. afterAction() must both
// mark the game for saving and run the level-up check, which opens panel 15, copies the chest into
// the app and stamps the display with appTime.
TEST(LevelUp, AfterActionSavesAndOpensTheChest) {
  harness::Panel h;
  game::App& app = h.app();
  core::Game& g = h.game();
  g.level = 3;
  g.chestSeen = 2;
  core::Reward coins;
  coins.coins = 120;
  g.levelChest = {coins};
  app.appTime = 50;
  app.afterAction();
  EXPECT_TRUE(app.saveSoon);
  EXPECT_EQ(app.panel, 15);
  EXPECT_EQ(app.levelFrom, 3);
  EXPECT_EQ(app.levelTo, 3);
  EXPECT_DOUBLE_EQ(app.levelShownAt, 50);
  EXPECT_FALSE(app.chestOpened);
  ASSERT_EQ(app.levelChest.size(), 1u);
  EXPECT_EQ(app.levelChest[0].coins, 120);
  // Open already: a further level does not start the display again.
  g.level = 4;
  // With panel 15 still open, the check at time 60 must change neither the level shown (3) nor the
  // start time (50), although level is now 4.
  app.appTime = 60;
  app.checkLevelUp();
  EXPECT_EQ(app.levelTo, 3);
  EXPECT_DOUBLE_EQ(app.levelShownAt, 50);
}

// Takes one pending level-up (level 5, chest seen up to 4) through the title, placing and normal
// play. On the title not even levelTo changes from 1. While placing, the level is recorded but the
// panel stays shut, and levelShownAt moves from 10 to 12 with the clock, so the display's time
// starts when the chest really opens.
TEST(LevelUp, WaitsWhilePlacingAndNeverOnTheTitle) {
  harness::Panel h;
  game::App& app = h.app();
  core::Game& g = h.game();
  g.level = 5;
  g.chestSeen = 4;
  app.screen = game::kTitle;
  app.checkLevelUp();
  EXPECT_EQ(app.panel, 0);
  EXPECT_EQ(app.levelTo, 1);
  app.screen = game::kGame;
  app.placing = true;
  app.appTime = 10;
  app.checkLevelUp();
  EXPECT_EQ(app.panel, 0);
  EXPECT_EQ(app.levelTo, 5);  // recorded; the start is renewed until the chest opens
  app.appTime = 12;
  app.checkLevelUp();
  EXPECT_DOUBLE_EQ(app.levelShownAt, 12);
  app.placing = false;
  app.checkLevelUp();
  EXPECT_EQ(app.panel, 15);
  // Nothing pending: nothing happens.
  app.panel = 0;
  // chestSeen has caught up with level, so a closed panel stays closed.
  g.chestSeen = 5;
  app.checkLevelUp();
  EXPECT_EQ(app.panel, 0);
}

// The rows fix the precedence: blank beats spins, spins beat a card, and a card beats coins and
// count. So coins 50, count 2, card 6 and one spin give the "again" text, and the same reward with
// blank set gives "nothing". Card -1 means none, while 0 is a real card.
TEST(RewardText, TheFirstRuleThatApplies) {
  harness::Panel h;
  auto reward = [](int coins, int count, int card, int spins, int blank) {
    core::Reward r;
    r.coins = coins, r.count = count, r.card = card, r.spins = spins, r.blank = std::uint8_t(blank);
    r.xp = 40;  // never shown
    return r;
  };
  const struct {
    core::Reward reward;
    std::string text;
  } table[] = {
      {reward(50, 3, -1, 0, 0), "50 + 3"},
      {reward(12500, 3, -1, 0, 0), "12,500 + 3"},
      {reward(0, 3, -1, 0, 0), "3\u00D7"},
      {reward(75, 0, -1, 0, 0), "75"},
      {reward(1234567, 0, -1, 0, 0), "1,234,567"},
      {reward(50, 0, 6, 0, 0), i18n::tr("col.6")},
      {reward(0, 2, 0, 0, 0), i18n::tr("col.0")},
      {reward(50, 2, 6, 1, 0), i18n::tr("wheel.again")},
      {reward(50, 2, 6, 1, 1), i18n::tr("wheel.nothing")},
      {reward(0, 0, -1, 0, 0), "0"},
  };
  for (const auto& row : table) EXPECT_EQ(h.app().rewardText(row.reward), row.text);
  EXPECT_FALSE(h.app().phone());
}

}  // namespace
