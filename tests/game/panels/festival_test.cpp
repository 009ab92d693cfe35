// The festival panel through the panel harness: the running festival with
// its tasks, the explanation between festivals, handing in, the shop's
// building and spin offers, a purchase short of tokens, owned buildings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trade/festival.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 170, kY = 130, kW = 940, kH = 500;

std::string tr(const char* key) { return i18n::tr(key); }

// The first hour from 1.7e9 on at which a festival runs (or none runs).
double festivalHour(bool running) {
  double t = 1.7e9;
  while (core::festivalActive(t) != running || core::festivalActive(t + 600) != running) t += 3600;
  return t + 60;
}

struct Festival {
  harness::Panel h;
  explicit Festival(bool running) {
    game::App& app = h.app();
    app.clockOrigin = festivalHour(running);
    app.timeScale = 0;
    app.panel = 27;
    core::Game& g = h.game();
    g.level = 20;
    g.chestSeen = 20;
    g.festTasks.clear();
  }
  void draw(float height = kH) {
    h.draw([height](game::App& app) { app.drawFestival(kX, kY, kW, height); });
  }
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
};

TEST(FestivalPanel, BetweenFestivalsExplainsAndSellsAnyway) {
  Festival f(false);
  core::Game& g = f.h.game();
  g.festPoints = 10;
  f.draw();
  EXPECT_TRUE(f.shows(i18n::fmt("fest.next", {f.h.app().timeText(core::festivalStartsAt(f.h.app().now()) - f.h.app().now())})));
  EXPECT_TRUE(f.shows(i18n::fmt("fest.marks", {"10"})));
  EXPECT_TRUE(f.shows(tr("fest.shop")));
  EXPECT_EQ(f.h.tapLabel(tr("fest.deliver")), harness::Tap::Missed);
  // One spin for six tokens, bought twice.
  const int spins = g.wheelSpins;
  f.h.journal();
  ASSERT_EQ(f.h.tapLabel(i18n::fmt("fest.marks", {"6"})), harness::Tap::Ran);
  EXPECT_EQ(g.festPoints, 4);
  EXPECT_EQ(g.wheelSpins, spins + 1);
  EXPECT_EQ(f.h.sounds.back(), int(sound::Sfx::Confirm));
  EXPECT_EQ(f.h.journal(), (std::vector<std::string>{"tap \"" + i18n::fmt("fest.marks", {"6"}) + "\" in festival",
                                                    "result msg.ok"}));
  // Four tokens left: every offer disabled.
  f.draw();
  for (const char* price : {"6", "15", "20", "35", "50"})
    EXPECT_EQ(f.h.tapLabel(i18n::fmt("fest.marks", {price})), harness::Tap::Missed) << price;
}

TEST(FestivalPanel, TokensShortAtTheTapAndOwnedBuildings) {
  Festival f(false);
  core::Game& g = f.h.game();
  g.festPoints = 20;
  f.draw();
  g.festPoints = 19;  // spent between the frame and the tap
  f.h.journal();
  f.h.sounds.clear();
  ASSERT_EQ(f.h.tapLabel(i18n::fmt("fest.marks", {"20"})), harness::Tap::Ran);
  // The tokens' own words and the failure sound; no result line, which would
  // speak of coins.
  EXPECT_EQ(f.h.journal(), (std::vector<std::string>{"tap \"" + i18n::fmt("fest.marks", {"20"}) + "\" in festival",
                                                    "toast! " + tr("fest.no_marks")}));
  EXPECT_EQ(f.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Fail)}));
  EXPECT_EQ(f.h.app().toasts.back().text, tr("fest.no_marks"));
  EXPECT_TRUE(f.h.app().toasts.back().important);
  EXPECT_EQ(g.festUnlocks, 0u);
  // Bought: the building card reads "Unlocked" and offers no button.
  g.festPoints = 20;
  f.draw();
  ASSERT_EQ(f.h.tapLabel(i18n::fmt("fest.marks", {"20"})), harness::Tap::Ran);
  EXPECT_EQ(g.festUnlocks, 1u);
  f.draw();
  EXPECT_TRUE(f.shows(tr("fest.owned")));
  EXPECT_EQ(f.h.labelled(i18n::fmt("fest.marks", {"20"})), nullptr);
}

TEST(FestivalPanel, TasksHandedInWhenStockSuffices) {
  Festival f(true);
  core::Game& g = f.h.game();
  g.festTasks.push_back({core::Item::wheat, 6, 4, 30});
  g.festTasks.push_back({core::Item::plank, 8, 5, 40});
  g.inventory[std::size_t(core::Item::wheat)] = 6;  // exactly enough
  g.inventory[std::size_t(core::Item::plank)] = 7;
  f.draw();
  const std::string kind = tr(("fest." + std::to_string(core::festivalKindAt(f.h.app().now()))).c_str());
  EXPECT_TRUE(f.h.texts()[0].rfind(kind, 0) == 0 || f.shows(i18n::fmt("fest.running", {kind, f.h.app().timeText(core::festivalEndsAt(f.h.app().now()) - f.h.app().now())})));
  const render::DrawOp* enough = f.h.text(i18n::fmt("wish.have", {"6", "6"}));
  const render::DrawOp* short_ = f.h.text(i18n::fmt("wish.have", {"7", "8"}));
  ASSERT_TRUE(enough && short_);
  EXPECT_EQ(enough->colour, render::rgba(0x5FA544));
  EXPECT_EQ(short_->colour, render::rgba(0xD2533F));
  EXPECT_TRUE(f.shows(i18n::fmt("fest.marks", {"4"})));
  // Only the first can be handed in: the last registered "Hand in" is the second's, disabled.
  int ready = 0;
  for (const render::DrawOp* ring : f.h.ops(render::DrawOp::Ring)) ready += ring->colour == render::rgba(0x5FA544);
  EXPECT_EQ(ready, 1);
  const int tokens = g.festPoints;
  f.h.journal();
  ASSERT_EQ(f.h.tap(kX + kW - 178 + 80, kY + f.h.app().ui.lineHeight(1) + 12 + 8 + 20), harness::Tap::Ran);
  EXPECT_EQ(g.festPoints, tokens + 4);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::wheat)], 0);
  EXPECT_EQ(f.h.sounds.back(), int(sound::Sfx::Notice));
  EXPECT_EQ(f.h.journal()[1], "result msg.ok");
  // The second card's button is disabled.
  EXPECT_EQ(f.h.tap(kX + kW - 178 + 80, kY + f.h.app().ui.lineHeight(1) + 12 + 68 + 8 + 20), harness::Tap::Blocked);
}

TEST(FestivalPanel, HandInRefusedWhenTheGoodsWentMeanwhile) {
  Festival f(true);
  core::Game& g = f.h.game();
  g.festTasks.push_back({core::Item::wheat, 6, 4, 30});
  g.inventory[std::size_t(core::Item::wheat)] = 6;
  f.draw();
  g.inventory[std::size_t(core::Item::wheat)] = 2;
  f.h.journal();
  ASSERT_EQ(f.h.tapLabel(tr("fest.deliver")), harness::Tap::Ran);
  EXPECT_EQ(f.h.journal()[1], "result msg.no_material");
  EXPECT_EQ(f.h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_TRUE(f.h.app().toasts.back().important);
}

TEST(FestivalPanel, AllDoneAndShortPanels) {
  Festival f(true);
  f.draw(200);
  EXPECT_TRUE(f.h.text(f.h.app().ui.wrap(0, tr("fest.all_done"), kW)[0]));
  // The offer cards keep 120 of height even below the content.
  int cards = 0;
  for (const render::DrawOp* box : f.h.ops(render::DrawOp::Box)) cards += box->h == 120 && box->y + box->h > kY + 200;
  EXPECT_EQ(cards, 5);
}

}  // namespace
