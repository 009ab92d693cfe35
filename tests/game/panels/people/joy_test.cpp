// The happiness panel through the harness: which need cards show at a level
// and with children, the effect line before and from level 4, the hunger
// strike's box pushing the cards down, bar fills and colours, the water line
// dividing by at least one, and the button to the build menu's services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/life/mood.h"
#include "core/model/state.h"
#include "game/panels/people/people.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 230, kY = 150, kW = 820, kH = 420;

std::string tr(const char* key) { return i18n::tr(key); }

std::vector<std::string> keys(const std::vector<game::NeedCard>& cards) {
  std::vector<std::string> out;
  for (const game::NeedCard& card : cards) out.push_back(card.key);
  return out;
}

TEST(Joy, CardsByLevelAndChildren) {
  harness::Panel h;
  core::Game& g = h.game();
  g.level = 1;
  g.chestSeen = 1;
  const core::Needs needs = core::needs(g);
  ASSERT_FALSE(needs.waterOn);
  EXPECT_EQ(keys(game::needCards(h.app(), g)), (std::vector<std::string>{"needs.food", "needs.deco"}));
  h.draw([](game::App& app) { app.drawJoy(kX, kY, kW, kH); });
  EXPECT_NE(h.text(i18n::fmt("needs.effect_later", {"4"})), nullptr);

  // Level 30 with children: water and care join, water counts finished wells for at least one villager.
  g.level = 30;
  g.chestSeen = 30;
  core::addBuilding(g, core::Kind::well, 4, 4);
  core::Building* site = core::addBuilding(g, core::Kind::well, 6, 4);
  site->buildEnd = h.app().now() + 100;
  const std::vector<game::NeedCard> empty = game::needCards(h.app(), g);
  ASSERT_GE(empty.size(), 3u);
  EXPECT_EQ(empty[1].key, std::string("needs.water"));
  EXPECT_EQ(empty[1].figure, i18n::fmt("needs.water_text", {"1", h.app().num(core::waterCapacity(g)), "1"}));
  core::Villager* child = core::addVillager(g, core::Job::none);
  child->child = 1;
  child->bornAt = h.app().now();
  const std::vector<std::string> withChild = keys(game::needCards(h.app(), g));
  EXPECT_NE(std::find(withChild.begin(), withChild.end(), "needs.care"), withChild.end());
  for (const game::NeedCard& card : game::needCards(h.app(), g)) {
    EXPECT_GE(card.value, 0);
    EXPECT_LE(card.value, 1);
  }
  h.draw([](game::App& app) { app.drawJoy(kX, kY, kW, kH); });
  EXPECT_NE(h.text(i18n::fmt("needs.effect", {std::to_string(std::lround(core::moodWorkFactor(g) * 100))})), nullptr);
}

TEST(Joy, StrikeBoxBarsAndTheBuildButton) {
  harness::Panel h;
  core::Game& g = h.game();
  g.level = 2;
  g.chestSeen = 2;
  g.mealShare = 0;  // nobody fed: a red stub of 14
  auto foodTitleTop = [&] {
    const render::DrawOp* title = h.text(tr("needs.food"));
    return title ? title->y : -1.0f;
  };
  h.draw([](game::App& app) { app.drawJoy(kX, kY, kW, kH); });
  const float calm = foodTitleTop();
  EXPECT_EQ(h.text(tr("needs.strike_now")), nullptr);
  bool stub = false;
  for (const render::DrawOp* op : h.ops(render::DrawOp::Box)) stub |= op->colour == render::rgba(0xD2533F) && op->w == 14;
  EXPECT_TRUE(stub);

  g.strike = 1;
  h.draw([](game::App& app) { app.drawJoy(kX, kY, kW, kH); });
  EXPECT_NE(h.text(tr("needs.strike_now"), render::rgba(0xD2533F)), nullptr);
  EXPECT_FLOAT_EQ(foodTitleTop() - calm, h.app().ui.lineHeight(1) + 20);

  EXPECT_EQ(game::barColour(0.34f), 0xD2533Fu);
  EXPECT_EQ(game::barColour(0.35f), 0xE0A030u);
  EXPECT_EQ(game::barColour(0.7f), 0x5FA544u);

  // The button opens the build menu on its services tab.
  h.app().panel = 23;
  h.app().panelScroll = 40;
  EXPECT_EQ(h.tapLabel(tr("needs.build")), harness::Tap::Ran);
  EXPECT_EQ(h.app().panel, 1);
  EXPECT_EQ(h.app().buildTab, 4);
  EXPECT_EQ(h.app().panelScroll, 0);
  // Never over the paragraph: its top lies below the last line of text.
  const game::App::Hit* button = h.labelled(tr("needs.build"));
  ASSERT_NE(button, nullptr);
  float lastText = 0;
  for (const render::DrawOp* op : h.ops(render::DrawOp::Text))
    if (op->id == 2 && op->colour == render::rgba(0x7A6450)) lastText = std::max(lastText, op->y + op->h);
  EXPECT_GE(button->y, lastText);
}

}  // namespace
