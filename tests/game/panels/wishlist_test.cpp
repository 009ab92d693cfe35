// The wish list through the panel harness: the texts of an empty list by
// level, one card's lines, ring and button for a stock short or enough, the
// fulfilment against core, cards cut by the strip's edge, a wish whose
// villager left, and an expired deadline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "tests/game/harness/panel_harness.h"

namespace {

constexpr float kX = 180, kY = 182, kW = 900, kH = 400;

std::string tr(const char* key) { return i18n::tr(key); }

struct Wishes {
  harness::Panel h;
  Wishes() {
    h.game().level = 5;
    h.game().chestSeen = 5;
    h.app().panel = 4;
    h.app().ordersTab = 2;
  }
  // A villager in a cottage who wishes for `quantity` bread, paying 40 coins and 7 experience.
  int wish(int quantity, double left = 600) {
    core::Game& g = h.game();
    core::Building* home = core::addBuilding(g, core::Kind::cottage, 4 + 3 * int(g.buildings.size()), 4);
    core::Villager* v = core::addVillager(g, core::Job::none);
    v->home = home->id;
    core::Wish w;
    w.villager = v->id;
    w.item = core::Item::bread;
    w.quantity = quantity;
    w.expires = h.app().now() + left;
    w.coins = 40;
    w.xp = 7;
    g.wishes.push_back(w);
    return v->id;
  }
  void draw() {
    h.draw([](game::App& app) { app.drawWishList(kX, kY, kW, kH); });
  }
  int buttons() {
    int n = 0;
    for (const render::DrawOp* op : h.ops(render::DrawOp::Text)) n += h.log.text(*op) == tr("wish.fulfill") ? 1 : 0;
    return n / 2;  // a button's label is drawn twice: its shade, then the white face
  }
};

TEST(WishList, EmptyListExplainsByLevel) {
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    Wishes w;
    w.h.game().level = level;
    w.h.app().panelScroll = 50;
    w.draw();
    const std::string text = level > 2 ? tr("wish.empty") : i18n::fmt("wish.locked", {"3"});
    const std::vector<std::string> lines = w.h.app().ui.wrap(0, text, kW);
    ASSERT_FALSE(lines.empty());
    const render::DrawOp* first = w.h.text(lines[0], render::rgba(0x7A6450));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->x, kX + kW / 2);
    EXPECT_FLOAT_EQ(first->y, kY + 20);
    EXPECT_EQ(first->align, 1);
    EXPECT_EQ(w.h.texts().size(), lines.size());
    EXPECT_EQ(w.h.app().panelScroll, 0);
    EXPECT_TRUE(w.h.app().lastHits.empty());  // no blocker either
  }
}

TEST(WishList, CardShowsWantStockAndRewardAndFulfils) {
  Wishes w;
  core::Game& g = w.h.game();
  const int id = w.wish(3);
  const core::Villager& v = *g.villager(id);
  const std::string bread = game::itemName(core::Item::bread);
  g.inventory[std::size_t(core::Item::bread)] = 2;
  w.h.app().panelScroll = 30;
  w.draw();
  EXPECT_EQ(w.h.app().panelScroll, 0);  // one card never scrolls
  EXPECT_EQ(w.h.app().panelScrollMax, 0);
  EXPECT_NE(w.h.text(i18n::fmt("wish.wants", {v.name, "3", bread}), render::rgba(0x3E2E22)), nullptr);
  EXPECT_NE(w.h.text(game::kindName(core::Kind::cottage) + " · " + i18n::fmt("wish.left", {"10:00"})), nullptr);
  EXPECT_NE(w.h.text(i18n::fmt("wish.have", {"2", "3"}), render::rgba(0xD2533F)), nullptr);
  EXPECT_NE(w.h.text("40"), nullptr);
  EXPECT_NE(w.h.text("7"), nullptr);
  bool ring = false;
  for (const render::DrawOp* op : w.h.ops(render::DrawOp::Ring)) ring |= op->colour == render::rgba(0x5FA544);
  EXPECT_FALSE(ring);
  EXPECT_EQ(w.h.tapLabel(tr("wish.fulfill")), harness::Tap::Missed);  // short: disabled

  // Exactly enough: the green ring, a green stock line, and the tap fulfils.
  g.inventory[std::size_t(core::Item::bread)] = 3;
  w.draw();
  for (const render::DrawOp* op : w.h.ops(render::DrawOp::Ring)) ring |= op->colour == render::rgba(0x5FA544);
  EXPECT_TRUE(ring);
  EXPECT_NE(w.h.text(i18n::fmt("wish.have", {"3", "3"}), render::rgba(0x5FA544)), nullptr);
  const int coins = g.coins;
  w.h.journal();
  w.h.app().saveSoon = false;
  EXPECT_EQ(w.h.tapLabel(tr("wish.fulfill")), harness::Tap::Ran);
  EXPECT_EQ(w.h.journal().front(), "tap \"" + tr("wish.fulfill") + "\" in orders-2");
  EXPECT_TRUE(g.wishes.empty());
  EXPECT_EQ(g.inventory[std::size_t(core::Item::bread)], 0);
  EXPECT_EQ(g.coins, coins + 40);
  EXPECT_EQ(w.h.sounds.back(), int(sound::Sfx::Sparkle));
  EXPECT_TRUE(w.h.app().saveSoon);
}

TEST(WishList, RefusalsBetweenDrawingAndTapping) {
  Wishes w;
  core::Game& g = w.h.game();
  w.wish(1);
  g.inventory[std::size_t(core::Item::bread)] = 1;
  w.draw();
  g.inventory[std::size_t(core::Item::bread)] = 0;  // used up before the tap
  w.h.journal();
  EXPECT_EQ(w.h.tapLabel(tr("wish.fulfill")), harness::Tap::Ran);
  EXPECT_EQ(w.h.toasts().back(), i18n::fmt("miss.list", {"1 " + game::itemName(core::Item::bread)}));
  EXPECT_EQ(w.h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_EQ(g.wishes.size(), 1u);
  // Gone by the tap: core answers invalid, reported like any refusal.
  g.inventory[std::size_t(core::Item::bread)] = 1;
  w.draw();
  g.wishes[0].expires = w.h.app().now() - 1;
  w.h.journal();
  w.h.tapLabel(tr("wish.fulfill"));
  EXPECT_EQ(w.h.journal()[1], "result msg.invalid");
}

TEST(WishList, OnlyWholeCardsGetButtonsAndTheListScrolls) {
  Wishes w;
  core::Game& g = w.h.game();
  for (int i = 0; i < 7; ++i) w.wish(1);
  g.inventory[std::size_t(core::Item::bread)] = 10;
  w.draw();
  // 7 cards of 80 in a strip of 400: the maximum is 7 x 80 - 8 - 400.
  EXPECT_FLOAT_EQ(w.h.app().panelScrollMax, 7 * 80 - 8 - kH);
  EXPECT_EQ(w.buttons(), 5);  // cards 0..4 end at 392; card 5 is cut at 400
  w.h.app().panelScroll = 40;  // card 0 cut at the top, card 5 (top 360) ends at 432, cut
  w.draw();
  EXPECT_EQ(w.buttons(), 4);
  w.h.app().panelScroll = 1000;
  w.draw();
  EXPECT_FLOAT_EQ(w.h.app().panelScroll, w.h.app().panelScrollMax);
  EXPECT_EQ(w.buttons(), 5);
  // The list swallows taps between its cards.
  EXPECT_EQ(w.h.tap(kX + 200, kY + 76), harness::Tap::Blocked);
}

TEST(WishList, LeftVillagerKeepsAnEmptySlotAndPastDeadlineReadsZero) {
  Wishes w;
  core::Game& g = w.h.game();
  const int gone = w.wish(1);
  w.wish(1, -30);
  std::erase_if(g.villagers, [gone](const core::Villager& v) { return v.id == gone; });
  w.draw();
  EXPECT_EQ(w.buttons(), 1);
  const std::string left = game::kindName(core::Kind::cottage) + " · " + i18n::fmt("wish.left", {"0:00"});
  const render::DrawOp* line = w.h.text(left);
  ASSERT_NE(line, nullptr);
  EXPECT_GT(line->y, kY + 80);  // the second slot's card: the first stays empty
}

}  // namespace
