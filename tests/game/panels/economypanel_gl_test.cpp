// The economy panel drawn for real with the layout checker watching: every
// tab over a busy island in English, Arabic, Japanese and Hindi, the locked
// trade tab of a young island, and the checker's self-test, which must find
// the overlap it plants ("<build>/pictures/economy_*.png").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/economy/economy.h"
#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/economy/economy.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

// Each test first changes the shared store::game() and the fields of app, then shoot draws the
// panel in one language. State set for one shot stays for the next unless the test sets it again.
class EconomyPictures : public harness::PanelPicture {
 protected:
  // The one instant all times in busyIsland are counted from, so ages and deadlines keep their
  // distances.
  double now() const { return kStart + 600; }

  // A day of trade, a few workshops, two big orders and six firms.
  void busyIsland() {
    core::Game& g = store::game();
    g.level = 12;
    g.chestSeen = g.level;
    g.coins = 123456;
    for (int i = 0; i < core::kItemCount; i += 3) g.inventory[std::size_t(i)] = 5 + i;
    // Item 3 was just given 8 units, so the island has a good that is both in stock and locked.
    g.locked[3] = 1;
    const double t = now();
    // Each row is hours back, category, amount. No row goes beyond 23 hours: an entry 24 hours
    // back would share the current hour's bucket and be lost.
    const int amounts[][3] = {{23, 0, 400},  {20, 1, 1200}, {18, 6, -2500}, {12, 2, 300},  {9, 11, -800},
                              {6, 4, 2200},  {4, 13, 5000}, {3, 14, -3000}, {2, 8, -150},  {1, 5, 650},
                              {0, 0, 900},   {0, 9, -420},  {0, 15, -60},   {7, 3, 180},   {5, 7, -1100}};
    for (const auto& a : amounts) core::ecoBook(g, core::EcoCat(a[1]), a[2], t - 3600.0 * a[0]);
    core::ecoSold(g, core::Item(0), 40, t);
    core::ecoBought(g, core::Item(6), 12, t);

    // Even passes build bakeries, odd ones sawmills. Workshop 3 gets no worker and workshop 1 a
    // running task, so the list shows different states.
    for (int i = 0; i < 5; ++i) {
      const core::Kind kind = i % 2 ? core::Kind::sawmill : core::Kind::bakery;
      core::Building* b = core::addBuilding(g, kind, 6 + 6 * i, 30);
      // The id is kept because the building is looked up again after addVillager, without relying
      // on b still being valid.
      const int id = b->id;
      if (i != 3) {
        core::Villager* v = core::addVillager(g, core::kind(kind)->job);
        v->work = id;
        g.building(id)->worker = v->id;
      }
      if (i == 1) {
        // The search has no end check: it needs at least one recipe of this kind.
        core::Task task;
        while (core::recipe(task.recipe)->kind != kind) ++task.recipe;
        // 10 of the task's 60 seconds have passed.
        task.start = t - 10;
        task.end = t + 50;
        g.building(id)->queue.push_back(task);
      }
    }

    core::Game::Contract offer;
    offer.id = 1;
    offer.seed = 4242;
    offer.lines = {{core::Item(0), 120}, {core::Item(9), 40}, {core::Item(12), 15}};
    // One counter for each entry of lines, in the same order; keep both the same length.
    offer.delivered = {0, 0, 0};
    offer.reward = 9800;
    offer.deposit = 1200;
    offer.deadline = t + 2400;
    g.contracts.push_back(offer);
    // The copy keeps the reward and deposit; whatever should differ is set below.
    core::Game::Contract taken = offer;
    taken.id = 2;
    taken.seed = 777;
    taken.lines = {{core::Item(3), 60}, {core::Item(15), 25}};
    // The first line is complete at 60 of 60, the second stands at 4 of 25.
    taken.delivered = {60, 4};
    taken.taken = true;
    // 1500 seconds are left, under the 1800 from which a taken order's deadline is no longer red.
    taken.deadline = t + 1500;
    g.contracts.push_back(taken);

    const float prices[] = {48.5f, 130.0f, 9.2f, 310.0f, 22.0f, 1450.0f};
    // Only 0 and 0.001 lie within 0.004, a trend that still draws no triangle.
    const float trends[] = {0.01f, -0.02f, 0.0f, 0.006f, -0.005f, 0.001f};
    for (int i = 0; i < 6; ++i) {
      core::Game::Firm f;
      f.id = 10 + i;
      f.seed = 900u + unsigned(i) * 31u;
      f.sector = i;
      f.price = prices[i];
      f.refPrice = prices[i];
      f.trend = trends[i];
      // Firm 1 is held at a gain, 40 x 130 = 5200 against 4000 invested, and firm 3 at a loss, 7 x
      // 310 = 2170 against 2500.
      f.shares = i == 1 ? 40 : i == 3 ? 7 : 0;
      f.invested = i == 1 ? 4000 : i == 3 ? 2500 : 0;
      g.firms.push_back(f);
    }
    g.dividendNext = t + 5000;
  }
};

TEST_P(EconomyPictures, EveryTabInFourScripts) {
  busyIsland();
  testgl::Picture picture;
  // Indexed by tab, so it needs a name for each of the kEconomyTabs tabs.
  const char* names[] = {"overview", "market", "goods", "workshops", "trade", "shares"};
  for (int tab = 0; tab < game::kEconomyTabs; ++tab)
    for (const char* language : harness::kFourScripts) {
      app->economyTab = tab;
      // Step 2 is the amount 50.
      app->economyStep = 2;
      // Otherwise a scroll position left by an earlier shot could carry over.
      app->panelScroll = 0;
      ASSERT_TRUE(shoot(language, game::kEconomyPanel, std::string("economy_") + names[tab] + "_" + language, &picture));
      // Cards are drawn: the panel is no empty frame.
      EXPECT_GT(harness::near(picture, 200, 220, 1080, 600, 0xFFFFFC) + harness::near(picture, 200, 220, 1080, 600, 0xF8EEDA),
                5000)
          << names[tab] << " " << language;
    }
}

TEST_P(EconomyPictures, LockedTradeAndEmptyGoods) {
  // One level below the 6 that opens big orders, so the tab shows its locked text.
  store::game().level = 5;
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->economyTab = 4;
    ASSERT_TRUE(shoot(language, game::kEconomyPanel, std::string("economy_locked_") + language, &picture));
  }
  store::game().level = 6;
  store::game().chestSeen = 6;
  for (const char* language : harness::kFourScripts) {
    app->economyTab = 4;
    // Cleared before each shot, so that the tab has no order to show.
    store::game().contracts.clear();
    ASSERT_TRUE(shoot(language, game::kEconomyPanel, std::string("economy_noorders_") + language, &picture));
  }
}

TEST_P(EconomyPictures, SelfTestPlantsAnOverlapTheCheckerFinds) {
  // The overlap is planted only when both this variable and layoutCheck are set.
  setenv("ZTOSTREL_LC_SELFTEST", "1", 1);
  app->layoutCheck = true;
  testgl::Picture picture;
  ASSERT_TRUE(shoot("en", game::kEconomyPanel, "economy_selftest", &picture));
  unsetenv("ZTOSTREL_LC_SELFTEST");
  const auto planted = [](const std::string& line) { return line.find("SELFTEST OVERLAP") != std::string::npos; };
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), planted)) << "the checker missed the planted overlap";
  // Drops just the planted lines; other findings stay in the list.
  findings.erase(std::remove_if(findings.begin(), findings.end(), planted), findings.end());  // on purpose
  // Without the variable the same panel is clean.
  ASSERT_TRUE(shoot("en", game::kEconomyPanel, "economy_selftest_off", &picture));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EconomyPictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
