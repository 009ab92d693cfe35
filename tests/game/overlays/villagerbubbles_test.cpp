// Bubbles over villagers: why a worker waits, who stands idle, wishes and
// their fulfilment, and the sleep letters over inhabited houses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/work/gatherjobs.h"
#include "core/work/tick.h"
#include "game/shell/iconatlas.h"
#include "tests/core/work/frost.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;

void waits(game::App& app) { app.drawGatherBubbles(); }

// A villager with a home, waiting in a job set up by `job`.
core::Villager* waiting(Overlay& o, core::Job work, const core::Gather& job) {
  o.build(core::Kind::cottage, 20, 20);
  core::Villager* v = o.villager(work);
  core::Gather g = job;
  g.villagerId = v->id;
  g.phase = core::GatherPhase::Waiting;
  g.legFromX = g.legToX = 24;
  g.legFromZ = g.legToZ = 24;
  g.legStart = g.legEnd = overlaytest::kNoon - 10;
  o.g.gathers.push_back(g);
  return v;
}

TEST(WaitBubbles, EachReasonItsLook) {
  struct Case {
    const char* why;
    int reason;        // the job's own code
    int carried;
    int field;         // a farm field id (none there: no crop is planted)
    bool hunt;
    int cell;
    const char* label;
    bool amber;
    const char* toastKey;
    int panel;         // what a tap opens, -1 not tappable
  };
  const int wheat = game::itemCell(int(core::Item::wheat));
  const int berries = game::itemCell(int(core::gatherDef(core::NatureKind::berryBush)->item));
  const std::vector<Case> cases = {
      {"store full", 10, 0, 0, false, 131, "Store full", false, "%s waits: the warehouse is full", 6},
      {"carrying goods", 0, 3, 0, false, 131, "Store full", false, "%s waits: the warehouse is full", 6},
      {"too few farmers", 8, 0, 9, false, 134, "Too few farmers", false, "%s waits: too many fields", 7},
      {"level too low", 6, 0, 9, false, 129, "Level too low", false, "%s waits: this crop needs a higher level", -1},
      {"no coins for seed", 1, 0, 9, false, 128, "No coins for seed", false, "%s waits: not enough coins for seed", 4},
      {"no reason, a field, coins to spare", 0, 0, 9, false, wheat, "Nothing ripe", true, "%s waits: nothing is ripe right now", -1},
      {"other reason, a field", 11, 0, 9, false, wheat, "Nothing ripe", false, "%s waits: nothing is ripe right now", -1},
      {"other reason, hunting", 11, 0, 0, true, 175, "No game around", false, "%s waits: nothing is ripe right now", -1},
      {"other reason, gathering", 11, 0, 0, false, berries, "Growing back", false, "%s waits: nothing is ripe", -1},
      {"nothing to do: amber", 0, 0, 0, false, berries, "Growing back", true, "%s waits: nothing is ripe", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Overlay o;
    core::Gather job;
    job.waitReason = std::uint8_t(c.reason);
    job.carryCount = c.carried;
    job.fieldId = c.field;
    job.crop = core::Item::wheat;
    job.hunt = c.hunt;
    job.natureKind = core::NatureKind::berryBush;
    core::Villager* v = waiting(o, core::Job::forager, job);
    v->autoWork = 0;
    o.frame(waits);
    const std::uint32_t colour = c.amber ? 0xF2B33D : 0xD2533F;
    EXPECT_TRUE(o.ring(colour, 2));
    EXPECT_TRUE(o.icon(c.cell));
    EXPECT_TRUE(o.text(c.label));
    EXPECT_TRUE(o.text(c.amber ? "?" : "!"));
    EXPECT_TRUE(o.box(c.amber ? 0x5A4636 : 0x8E2F22, 0xE5));
    // The toast names the villager, once.
    ASSERT_EQ(o.app.toasts.size(), 1u);
    const std::string expected = std::string(c.toastKey).replace(0, 2, v->name);
    EXPECT_EQ(o.app.toasts[0].text.substr(0, expected.size()), expected);
    EXPECT_EQ(o.app.toasts[0].important, !c.amber);
    o.frame(waits);
    EXPECT_EQ(o.app.toasts.size(), 1u);
    if (c.panel < 0) {
      EXPECT_TRUE(o.app.lastHits.empty());
    } else {
      o.app.ordersTab = 0;
      ASSERT_EQ(o.tapLast(), harness::Tap::Ran);
      EXPECT_EQ(o.app.panel, c.panel);
      if (c.panel == 4) { EXPECT_EQ(o.app.ordersTab, 1); }
    }
  }
}

// A farm job waiting by its empty field with no reason of its own (a loaded
// game forgets the reasons) is short of coins only when they do not cover the
// seed the market sells him: pumpkin seed costs 5 from level 10 on; below it
// the market sells free wheat seed instead.
TEST(WaitBubbles, NoReasonByAnEmptyFieldIsNoCoinsOnlyWhenTheSeedCostsMore) {
  struct Case {
    const char* why;
    int level;
    std::int64_t coins;
    bool noCoins;
  };
  const std::vector<Case> cases = {
      {"4 coins for a seed of 5", 10, 4, true},
      {"exactly the price", 10, 5, false},
      {"below pumpkin's level: free wheat", 9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Overlay o;
    o.g.level = c.level;
    o.g.coins = c.coins;
    core::Gather job;
    job.fieldId = o.build(core::Kind::field, 30, 30)->id;
    job.crop = core::Item::pumpkin;
    core::Villager* v = waiting(o, core::Job::farmer, job);
    v->autoWork = 0;
    o.frame(waits);
    EXPECT_EQ(o.text("No coins for seed"), c.noCoins);
    EXPECT_EQ(o.text("Nothing ripe"), !c.noCoins);
    ASSERT_EQ(o.app.toasts.size(), 1u);
    EXPECT_EQ(o.app.toasts[0].text.find("not enough coins for seed") != std::string::npos, c.noCoins);
    EXPECT_EQ(o.app.toasts[0].important, c.noCoins) << "an empty field soon sown again is no alarm";
  }
}

TEST(WaitBubbles, ToastAgainOnlyAfterTheWaitEnded) {
  Overlay o;
  core::Gather job;
  job.carryCount = 2;
  core::Villager* v = waiting(o, core::Job::forager, job);
  const int id = v->id;
  o.frame(waits);
  o.frame(waits);
  EXPECT_EQ(o.app.toasts.size(), 1u);
  o.app.toasts.clear();
  o.g.gathers[0].phase = core::GatherPhase::ToStore;
  o.frame(waits);
  EXPECT_EQ(o.app.jobEffects[id].waitShown, 0);
  o.g.gathers[0].phase = core::GatherPhase::Waiting;
  o.frame(waits);
  EXPECT_EQ(o.app.toasts.size(), 1u);
}

TEST(WaitBubbles, SelfStartersWaitingForNothingAreNotToasted) {
  Overlay o;
  core::Villager* v = waiting(o, core::Job::forager, core::Gather{});
  v->autoWork = 1;
  o.frame(waits);
  EXPECT_TRUE(o.app.toasts.empty());
  EXPECT_EQ(o.app.jobEffects[v->id].waitShown, 13);
  EXPECT_TRUE(o.ring(0xF2B33D, 2));
}

TEST(WaitBubbles, SkippedWhenStoppingOrAFieldIsSown) {
  Overlay o;
  core::Building* field = o.build(core::Kind::field, 30, 30);
  field->planted = 1;
  core::Gather sown;
  sown.fieldId = field->id;
  waiting(o, core::Job::farmer, sown);
  core::Gather stopping;
  stopping.stopping = 1;
  waiting(o, core::Job::forager, stopping);
  o.frame(waits);
  EXPECT_EQ(o.count(render::DrawOp::Ring), 0);
  EXPECT_TRUE(o.app.toasts.empty());
}

class WinterBubbles : public ::testing::Test {
 protected:
  void TearDown() override { core::resetCalendarOffsets(); }
};

// Frost on the field of a farmer who waits beside it for the harvest, through
// the tick and the bubbles, a second a frame: with coins to spare nothing
// speaks of coins and he is soon sowing again; with fewer coins than corn
// seed costs (1) the warning shows, once.
TEST_F(WinterBubbles, FrostOnAFarmersFieldWarnsOfCoinsOnlyWhenTheyAreShort) {
  struct Case {
    const char* why;
    std::int64_t coins;
    bool warns;
  };
  const Case cases[] = {
      {"99 coins", 99, false},
      {"no coins", 0, true},
  };
  const std::string noSeed = "waits: not enough coins for seed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Overlay o;
    o.g.dayNight = 0;
    o.g.coins = c.coins;
    core::setSeason(overlaytest::kNoon, 3);  // winter
    const int home = o.build(core::Kind::cottage, 20, 20)->id;
    o.build(core::Kind::market, 18, 26);
    o.build(core::Kind::warehouse, 28, 28);
    core::Building* field = o.build(core::Kind::field, 24, 22);
    field->crop = core::Item::corn;
    field->planted = 1;
    field->plantedAt = overlaytest::kNoon - 10;
    field->wateredAt = overlaytest::kNoon - 5;
    field->ripeAt = overlaytest::kNoon + 1500;
    const int fieldId = field->id;
    core::Villager* v = o.villager(core::Job::farmer);
    v->home = home;
    const int id = v->id;
    ASSERT_EQ(core::startFarm(o.g, id, fieldId, overlaytest::kNoon, nullptr), core::Result::ok);
    o.g.fieldWeatherNext = overlaytest::kNoon + 60;

    int warnings = 0, coinBubbles = 0;
    double sown = 0;
    auto frameAt = [&](double t) {
      o.setClock(t);
      o.frame(waits);
      if (o.text("No coins for seed")) ++coinBubbles;
    };
    for (double t = overlaytest::kNoon + 1; t < overlaytest::kNoon + 60; t += 1) {
      core::tick(o.g, t);
      frameAt(t);
    }
    ASSERT_EQ(o.g.gathers.size(), 1u);
    ASSERT_DOUBLE_EQ(o.g.gathers[0].waitUntil, overlaytest::kNoon + 1500) << "waiting for the crop";
    ASSERT_TRUE(worktest::tickWithFrost(o.g, overlaytest::kNoon + 60));
    frameAt(overlaytest::kNoon + 60);
    for (double t = overlaytest::kNoon + 61; t <= overlaytest::kNoon + 180; t += 1) {
      core::tick(o.g, t);
      frameAt(t);
      if (sown == 0 && o.g.building(fieldId)->planted != 0) sown = t;
    }
    for (const auto& toast : o.app.toasts)
      if (toast.text.find(noSeed) != std::string::npos) ++warnings;
    for (const core::Game::News& news : o.g.news) EXPECT_EQ(news.key.find("no_"), std::string::npos) << news.key;
    if (c.warns) {
      EXPECT_EQ(warnings, 1);
      EXPECT_GT(coinBubbles, 0);
      EXPECT_EQ(sown, 0);
    } else {
      EXPECT_EQ(warnings, 0);
      EXPECT_EQ(coinBubbles, 0);
      EXPECT_GT(sown, 0) << "back at work on the field within two minutes of the frost";
    }
  }
}

// A farmer without a coin for seed waits (at the market, or at his field when
// there is none) under the coin warning; the coins come, and the tick sends
// him to sow. Frost on the field while he sows, through the tick and the
// bubbles, ten frames a second: he had the coins, so nothing speaks of them.
TEST_F(WinterBubbles, FrostWhileSowingAfterAWaitForCoinsSpeaksOfNoCoins) {
  struct Case {
    const char* why;
    bool market;
  };
  const Case cases[] = {
      {"waited at the market", true},
      {"no market: waited at the field", false},
  };
  const std::string noSeed = "waits: not enough coins for seed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Overlay o;
    o.g.dayNight = 0;
    o.g.coins = 0;
    core::setSeason(overlaytest::kNoon, 3);  // winter
    o.g.fieldWeatherNext = overlaytest::kNoon + 1000;  // the frost comes when asked below
    const int home = o.build(core::Kind::cottage, 20, 20)->id;
    if (c.market) o.build(core::Kind::market, 18, 26);
    o.build(core::Kind::warehouse, 28, 28);
    core::Building* field = o.build(core::Kind::field, 24, 22);
    field->crop = core::Item::corn;
    const int fieldId = field->id;
    core::Villager* v = o.villager(core::Job::farmer);
    v->home = home;
    ASSERT_EQ(core::startFarm(o.g, v->id, fieldId, overlaytest::kNoon, nullptr), core::Result::ok);

    double t = overlaytest::kNoon;
    int coinBubbles = 0;
    auto tickUntil = [&](double limit, auto done) {
      while (!done() && t < limit) {
        t += 0.1;
        core::tick(o.g, t);
        o.setClock(t);
        o.frame(waits);
        if (o.text("No coins for seed")) ++coinBubbles;
      }
      return done();
    };
    auto warnings = [&] {
      int count = 0;
      for (const auto& toast : o.app.toasts)
        if (toast.text.find(noSeed) != std::string::npos) ++count;
      return count;
    };
    ASSERT_EQ(o.g.gathers.size(), 1u);
    auto job = [&]() -> const core::Gather& { return o.g.gathers.at(0); };
    ASSERT_TRUE(tickUntil(overlaytest::kNoon + 120, [&] { return coinBubbles > 0; })) << "the coin warning";
    EXPECT_EQ(job().waitReason, std::uint8_t(core::Result::no_coins));
    EXPECT_EQ(warnings(), 1);

    // The bubble stays until he looks at his purse again, at the end of that wait.
    o.g.coins = 50;
    ASSERT_TRUE(tickUntil(t + 120, [&] { return job().phase == core::GatherPhase::Working && job().harvesting == 0; }))
        << "sows once the coins are there";
    EXPECT_EQ(job().waitReason, 0) << "the wait for coins is over";
    o.app.toasts.clear();
    coinBubbles = 0;
    const double frost = (t + job().workEnd) / 2;
    ASSERT_LT(t, frost);
    o.g.fieldWeatherNext = frost;
    ASSERT_TRUE(worktest::tickWithFrost(o.g, frost));
    t = frost;
    ASSERT_EQ(o.g.building(fieldId)->planted, 0);
    ASSERT_EQ(job().phase, core::GatherPhase::Working) << "the frost came while he sowed";
    int waitFrames = 0;
    ASSERT_TRUE(tickUntil(t + 60, [&] {
      if (job().phase == core::GatherPhase::Waiting) ++waitFrames;
      return o.g.building(fieldId)->planted != 0;
    })) << "sown again";
    EXPECT_GT(waitFrames, 0) << "a bubble over him by the frozen field";
    EXPECT_EQ(coinBubbles, 0);
    EXPECT_EQ(warnings(), 0);
  }
}

TEST(IdleBubbles, OnlyGrownUpsWithoutWorkNotSelected) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  // Ids only: every new villager may move the list.
  const int joblessId = o.villager(core::Job::none)->id;
  const int bakerId = o.villager(core::Job::baker)->id;
  o.villager(core::Job::none)->child = 1;
  o.app.selectedVillager = o.villager(core::Job::none)->id;
  o.villager(core::Job::baker)->work = 999;
  o.frame([](game::App& app) { app.drawIdle(); });
  EXPECT_EQ(o.count(render::DrawOp::Ring), 2);
  EXPECT_TRUE(o.ring(0xE07A1F, 2));
  EXPECT_TRUE(o.icon(game::portraitCell(0)));
  EXPECT_TRUE(o.icon(game::portraitCell(int(core::Job::baker))));
  // Tapping the jobless one opens the job picker for it; the baker gets its title and hint.
  // The two may stand on one spot: each bubble's own handler, not a tap on the spot.
  for (const game::App::Hit& hit : std::vector<game::App::Hit>(o.app.lastHits)) {
    o.app.panel = 0;
    hit.handler();
    if (o.app.selectedVillager == joblessId) {
      EXPECT_EQ(o.app.panel, 8);
      EXPECT_EQ(o.app.jobPickVillager, joblessId);
    } else {
      EXPECT_EQ(o.app.selectedVillager, bakerId);
      EXPECT_EQ(o.app.panel, 0);
      ASSERT_FALSE(o.app.toasts.empty());
      const core::Villager* v = o.g.villager(bakerId);
      EXPECT_EQ(o.app.toasts.back().text, o.app.villagerTitle(*v) + ": " + o.app.selectHint(*v));
    }
    EXPECT_EQ(o.app.scene.selectedVillager, o.app.selectedVillager);
  }
}

TEST(WishBubbles, ShortOrReadyAndHiddenUnderPanels) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  const int a = o.villager(core::Job::none)->id;
  const int b = o.villager(core::Job::none)->id;
  o.g.inventory[int(core::Item::bread)] = 1;
  o.g.wishes = {{a, core::Item::bread, 3, overlaytest::kNoon + 600, 40, 5},
                {b, core::Item::bread, 1, overlaytest::kNoon + 600, 25, 5}};
  auto wishes = [](game::App& app) { app.drawWishes(); };
  o.frame(wishes);
  EXPECT_TRUE(o.ring(0xE58ACB, 2));    // three wanted, one in stock
  EXPECT_TRUE(o.ring(0x5FA544, 2.5f));  // one wanted, one in stock
  EXPECT_TRUE(o.text("\u00D73", 0x3E2E22));
  o.app.panel = 3;
  o.frame(wishes);
  EXPECT_EQ(o.count(render::DrawOp::Ring), 0);
  EXPECT_TRUE(o.app.lastHits.empty());
  o.app.panel = 0;
  o.app.placing = true;
  o.frame(wishes);
  EXPECT_EQ(o.count(render::DrawOp::Ring), 0);
}

TEST(WishBubbles, FulfillingNamesWhatIsMissingOrPays) {
  Overlay o;
  o.build(core::Kind::villa, 20, 20);
  core::Villager* v = o.villager(core::Job::none);
  const int id = v->id;
  o.g.inventory[int(core::Item::bread)] = 1;
  o.g.wishes = {{id, core::Item::bread, 3, overlaytest::kNoon + 600, 40, 5}};
  o.app.fulfillWishTap(id);
  EXPECT_EQ(o.h.sounds, (std::vector<int>{5}));
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{"Missing: 2 Bread"}));
  EXPECT_TRUE(o.app.toasts[0].important);
  o.app.toasts.clear();
  o.h.sounds.clear();
  o.g.inventory[int(core::Item::bread)] = 3;
  const int coins = o.g.coins;
  o.g.villager(id)->sickUntil = overlaytest::kNoon + 100;  // in bed: not on the island
  o.app.fulfillWishTap(id);
  EXPECT_EQ(o.h.sounds, (std::vector<int>{23}));
  EXPECT_GT(o.g.coins, coins);
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{"+40"}));
  EXPECT_TRUE(o.app.saveSoon);
  o.h.sounds.clear();
  o.app.fulfillWishTap(id);  // no wish left: nothing
  EXPECT_TRUE(o.h.sounds.empty());
}

TEST(SleepMarks, ThreeLettersOverInhabitedHousesAtNight) {
  for (double clock : {overlaytest::kNoon, overlaytest::kNight}) {
    Overlay o;
    o.setClock(clock);
    const int home = o.build(core::Kind::cottage, 20, 20)->id;
    o.build(core::Kind::cottage, 30, 30);  // nobody lives here
    o.villager(core::Job::none)->home = home;
    o.frame([](game::App& app) { app.drawSleep(); });
    const bool night = clock == overlaytest::kNight;
    // Six copies of each letter make its outline and fill.
    EXPECT_EQ(o.count(render::DrawOp::Text), night ? 18 : 0);
    if (!night) continue;
    std::vector<std::string> letters;
    for (const render::DrawOp* op : o.h.ops(render::DrawOp::Text))
      if (overlaytest::rgbOf(op->colour) == 0xFFFFFF) letters.emplace_back(o.h.log.text(*op));
    EXPECT_EQ(letters, (std::vector<std::string>{"z", "Z", "z"}));
    EXPECT_TRUE(o.app.lastHits.empty());
  }
}

}  // namespace
