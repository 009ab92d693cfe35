// The HUD through the panel harness: where its pieces sit, what each button
// opens, the badges' counts, the experience bar at any level, the clock and
// the sound button.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/model/content.h"
#include "core/model/state.h"
#include "game/hud/hud.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

void hud(harness::Panel& h) {
  h.draw([](game::App& a) { a.drawHud(); });
}

core::Villager person(int id, core::Job job, bool child, int work) {
  core::Villager v;
  v.id = id;
  v.job = job;
  v.child = child ? 1 : 0;
  v.work = work;
  return v;
}

float iconCentreY(const harness::Panel& h, int cell) {
  for (const render::DrawOp* op : h.ops(render::DrawOp::Icon))
    if (op->id == cell) return op->y + op->w / 2;
  return -1;
}

TEST(Hud, EveryButtonOpensItsPanel) {
  harness::Panel h;
  game::App& app = h.app();
  h.game().villagers.push_back(person(1, core::Job::none, false, 0));  // a jobless adult shows the third slot
  h.game().level = 5;                                                   // the festival button from level 4
  core::Building yard;
  yard.id = 3;
  yard.kind = core::Kind::shipyard;
  h.game().buildings.push_back(yard);                                   // the sea button
  const struct {
    float x, y;
    int panel;
    bool scrollReset;
  } table[] = {
      {44, 112, 17, true},   {44, 174, 24, true},  {44, 236, 7, true},    {44, 298, 27, true},
      {44, 360, 29, true},   {1240, 44, 9, false}, {1228, 660, 1, true},  {1136, 660, 4, false},
      {1044, 660, 5, false}, {952, 660, 6, true},  {860, 660, 20, true},  {768, 660, 7, true},
  };
  for (const auto& row : table) {
    app.panel = 0;
    app.villagersTab = 0;
    app.panelScroll = 33;
    app.hireFor = 9;
    app.appTime = 1.7;  // between hops: every button at rest
    hud(h);
    EXPECT_EQ(h.tap(row.x, row.y), harness::Tap::Ran) << row.x << "," << row.y;
    EXPECT_EQ(app.panel, row.panel) << row.x << "," << row.y;
    EXPECT_FLOAT_EQ(app.panelScroll, row.scrollReset ? 0.0f : 33.0f) << row.panel;
    if (row.panel == 7) { EXPECT_EQ(app.hireFor, 0); }
    EXPECT_EQ(app.villagersTab, row.y == 236 ? 2 : 0) << row.panel;
  }
  // The pills: storage, people and happiness open their panels; coins nothing.
  app.panel = 0;
  hud(h);
  EXPECT_FLOAT_EQ(app.coinTarget[0], 302);
  EXPECT_FLOAT_EQ(app.coinTarget[1], 44);
  EXPECT_EQ(h.tap(app.coinTarget[0], app.coinTarget[1]), harness::Tap::Missed);
  EXPECT_EQ(h.tap(app.goodsTarget[0], app.goodsTarget[1]), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 6);
  const render::DrawOp* people = h.text("1/0");
  ASSERT_NE(people, nullptr);
  EXPECT_EQ(h.tap(people->x + 2, people->y + 4), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 7);
  app.panelScroll = 12;
  const render::DrawOp* joy = nullptr;
  for (const std::string& text : h.texts())
    if (!text.empty() && text.back() == '%') joy = h.text(text);
  ASSERT_NE(joy, nullptr);
  EXPECT_EQ(h.tap(joy->x + 2, joy->y + 4), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 23);
  EXPECT_FLOAT_EQ(app.panelScroll, 12);  // the happiness pill keeps the scroll
  // The turn buttons turn the camera a quarter each way.
  const float yaw = app.camera.yawGoal;
  EXPECT_EQ(h.tap(96, 682), harness::Tap::Ran);
  EXPECT_NE(app.camera.yawGoal, yaw);
  EXPECT_EQ(h.tap(38, 682), harness::Tap::Ran);
  EXPECT_FLOAT_EQ(app.camera.yawGoal, yaw);
  // No round button or pill journals its tap.
  EXPECT_TRUE(h.journal().empty());
}

TEST(Hud, PillsStartAt284AndStopBeforeTheRightEdge) {
  harness::Panel h;
  game::App& app = h.app();
  hud(h);
  const render::DrawOp* coins = h.text("0", render::rgba(0xFFFFFF));
  ASSERT_NE(coins, nullptr);
  EXPECT_FLOAT_EQ(coins->x, 284 + 42);
  // A pill that would end past 1186 is left out, and the pills after it move up into its place.
  h.game().coins = 2000000000;
  h.resize(700, 720);
  hud(h);
  const float s = app.uiScale;
  for (const render::DrawOp* op : h.ops(render::DrawOp::Text))
    if (op->id == 1 && op->y < 60 * s) { EXPECT_LT(op->x + op->w, 700 - 14 * s - 80 * s + 1) << h.log.text(*op); }
  // The clock is drawn only right of where the pills end.
  h.draw([](game::App& a) { EXPECT_FALSE(a.drawClockPill(float(a.screenW))); });
  EXPECT_TRUE(h.ops(render::DrawOp::Text).empty());
  h.draw([](game::App& a) { EXPECT_TRUE(a.drawClockPill(0)); });
  EXPECT_EQ(h.ops(render::DrawOp::Text).size(), 1u);
}

TEST(Hud, ButtonsComeAndGoWithTheIsland) {
  harness::Panel h;
  game::App& app = h.app();
  hud(h);
  // No shipyard, boat or settled island: the people button sits beside storage; no jobless, festival or trader slot.
  EXPECT_EQ(h.tap(860, 660), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 7);
  EXPECT_EQ(h.tap(44, 236), harness::Tap::Missed);
  EXPECT_EQ(h.tap(44, 298), harness::Tap::Missed);
  EXPECT_EQ(h.tap(44, 422), harness::Tap::Missed);
  EXPECT_EQ(h.tap(44, 360), harness::Tap::Ran);  // economy always
  // A child without a job does not make the jobless button, but counts in the people badge; a farmer does not.
  h.game().villagers = {person(1, core::Job::none, true, 0), person(2, core::Job::farmer, false, 0),
                        person(3, core::Job::baker, false, 0)};
  game::HudCounts counts = game::hudCounts(h.game(), app.now());
  EXPECT_EQ(counts.jobless, 0);
  EXPECT_EQ(counts.people, 2);
  h.game().villagers.push_back(person(4, core::Job::none, false, 0));
  counts = game::hudCounts(h.game(), app.now());
  EXPECT_EQ(counts.jobless, 1);
  EXPECT_EQ(counts.people, 3);
  // A settled island other than home brings the sea button; home does not.
  core::Isle isle;
  isle.id = 2;
  isle.status = core::IsleStatus::Settled;
  h.game().isles.push_back(isle);
  EXPECT_TRUE(game::hudCounts(h.game(), app.now()).seaButton);
  h.game().isles[0].id = 0;
  EXPECT_FALSE(game::hudCounts(h.game(), app.now()).seaButton);
  // Orders the store can fill, and wishes.
  h.game().inventory[std::size_t(core::Item::wheat)] = 5;
  h.game().orders[0].lines = {{core::Item::wheat, 5}};
  h.game().orders[1].lines = {{core::Item::wheat, 6}};
  core::Wish wish;
  wish.item = core::Item::wheat;
  wish.quantity = 1;
  h.game().wishes = {wish};
  EXPECT_EQ(game::hudCounts(h.game(), app.now()).orders, 2);
  // On a short window the column's lower buttons go first.
  h.game().level = 5;
  h.resize(1280, 260);
  hud(h);
  const float s = app.uiScale;
  int shown = 0;
  for (int k = 3; k <= 4; ++k) {
    const float y = 14 * s + 98 * s + 62 * s * float(k);
    const bool fits = y + 24 * s < 260 - 14 * s - 100 * s;
    EXPECT_EQ(h.tap(44 * s, y) == harness::Tap::Ran, fits) << k;
    shown += fits;
  }
  EXPECT_EQ(shown, 1);  // the festival stays, the economy has gone
}

TEST(Hud, ExperienceBarAtAnyLevel) {
  harness::Panel h;
  game::App& app = h.app();
  core::Game& g = h.game();
  g.level = 3;
  g.xp = core::xpToReachLevel(3) + core::xpForLevel(3) / 2;
  hud(h);
  const std::string half = app.num(core::xpForLevel(3) / 2) + " / " + app.num(core::xpForLevel(3));
  EXPECT_NE(h.text(half), nullptr);
  // The fill is 166 wide at most and 18 at least.
  auto fill = [&]() -> float {
    for (const render::DrawOp* op : h.ops(render::DrawOp::Box))
      if (op->colour == render::rgba(0x8FD06A)) return op->w;
    return -1;
  };
  EXPECT_NEAR(fill(), 83, 1);
  // A level set without its experience (tests, the level switch) or experience
  // far past the level: the fill stays within its track, never backwards.
  const struct {
    int level;
    std::int64_t xp;
    float fill;
  } outside[] = {
      {3, 0, 18},
      {12, 0, 18},
      {12, core::xpToReachLevel(12) - 1, 18},
      {3, core::xpToReachLevel(3) + 5 * core::xpForLevel(3), 166},
  };
  for (const auto& c : outside) {
    g.level = c.level;
    g.xp = c.xp;
    hud(h);
    EXPECT_FLOAT_EQ(fill(), c.fill) << "level " << c.level << ", xp " << c.xp;
  }
  // Level 100,000: a full bar, experience past 32 bits shown whole, and the frame stays quick.
  g.level = 100000;
  g.xp = core::xpToReachLevel(100000) + 5;
  hud(h);
  EXPECT_FLOAT_EQ(fill(), 166);
  EXPECT_EQ(app.hudXpSum, core::xpToReachLevel(100000));
  EXPECT_GT(app.hudXpSum, std::int64_t(1) << 32);
  EXPECT_NE(h.text("5 / " + app.num(core::xpForLevel(100000))), nullptr);
  EXPECT_NE(h.text("100000"), nullptr);
  // The frame stays quick because it never sums the levels again while the
  // level stands: a sum planted between frames is still there after fifty.
  // (Their time is only reported: on a loaded machine it says nothing.)
  const std::int64_t kept = app.hudXpSum;
  app.hudXpSum = 12345;
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) hud(h);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() / 50;
  RecordProperty("hudFrameMsAtLevel100000", std::to_string(ms));
  EXPECT_EQ(app.hudXpSum, 12345) << "a HUD frame at level 100,000 summed every level again";
  app.hudXpSum = kept;
  // The kept sum follows the level down again.
  g.level = 2;
  g.xp = core::xpToReachLevel(2);
  hud(h);
  EXPECT_EQ(app.hudXpSum, core::xpToReachLevel(2));
  EXPECT_FLOAT_EQ(fill(), 18);
}

TEST(Hud, ClockPillTellsTheHourAndTheSeason) {
  char text[16];
  const struct {
    float hour;
    const char* text;
  } table[] = {{7.75f, "07:40"}, {13.0f, "13:00"}, {23.99f, "23:50"}, {0.16f, "00:00"}, {24.5f, "00:30"}};
  for (const auto& row : table) {
    game::clockText(row.hour, text, sizeof text);
    EXPECT_STREQ(text, row.text) << row.hour;
  }
  harness::Panel h;
  game::App& app = h.app();
  app.scene.env.hour = 9.5f;
  app.scene.env.season = 3;
  hud(h);
  const render::DrawOp* clock = h.text("09:30", render::rgba(0xFFF6E2));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(h.tap(clock->x + 2, clock->y + 4), harness::Tap::Ran);
  EXPECT_EQ(h.toasts(), (std::vector<std::string>{i18n::tr("season.3")}));
  hud(h);
  EXPECT_EQ(h.tap(clock->x + 2, clock->y + 4), harness::Tap::Ran);
  EXPECT_EQ(h.toasts().size(), 1u);  // the same text is not queued twice
}

TEST(Hud, SoundButtonMutesAndRestores) {
  harness::Panel h;
  store::settings().muted = 0;
  hud(h);
  h.journal();
  h.sounds.clear();
  EXPECT_EQ(h.tap(1178, 44), harness::Tap::Ran);
  EXPECT_EQ(store::settings().muted, 1);
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"speaker\" mute"}));
  EXPECT_EQ(h.sounds, (std::vector<int>{0}));  // the harness's click only
  hud(h);
  EXPECT_GT(iconCentreY(h, 221), 0);
  EXPECT_LT(iconCentreY(h, 220), 0);
  h.sounds.clear();
  EXPECT_EQ(h.tap(1178, 44), harness::Tap::Ran);
  EXPECT_EQ(store::settings().muted, 0);
  EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap \"speaker\" sound on"}));
  EXPECT_EQ(h.sounds, (std::vector<int>{0, 0}));  // the click, then the sound button's own tap
}

TEST(Hud, RewardsButtonHopsWhileRewardsWait) {
  harness::Panel h;
  game::App& app = h.app();
  h.game().wheelSpins = 1;  // a spin waits
  app.appTime = 0.15;       // a quarter into the hop: 10 x (1 - 0.1) = 9 higher
  hud(h);
  EXPECT_NEAR(iconCentreY(h, 138), 112 - 9, 0.01);
  EXPECT_FLOAT_EQ(app.rewardsTarget[1], 112);  // the fly-to point does not hop
  app.appTime = 1.0;
  hud(h);
  EXPECT_FLOAT_EQ(iconCentreY(h, 138), 112);
  // The rewards panel open: shown active and still.
  app.panel = 17;
  app.appTime = 0.15;
  hud(h);
  EXPECT_FLOAT_EQ(iconCentreY(h, 138), 112);
  // Layout checking keeps it still too.
  app.panel = 0;
  app.layoutCheck = true;
  hud(h);
  EXPECT_FLOAT_EQ(iconCentreY(h, 138), 112);
}

TEST(Hud, ButtonLabelsFollowTheLanguage) {
  harness::Panel h;
  hud(h);
  EXPECT_NE(h.text(i18n::tr("hud.build")), nullptr);
  for (const char* language : {"de", "ja", "en"}) {
    h.setLanguage(language);
    hud(h);
    for (const char* key : {"hud.build", "hud.orders", "hud.ship", "hud.storage", "hud.people"})
      EXPECT_NE(h.text(i18n::tr(key)), nullptr) << language << " " << key;
  }
}

}  // namespace
