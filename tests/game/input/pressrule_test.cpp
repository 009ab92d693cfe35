// A press acts on what the player saw under it: the control the frame drawn
// before the press was read showed there, met where it is when the press is
// handled, a frame later when input waited. A row that slid up, a bubble that
// bobbed and a label that counted down are still the control the player aimed
// at; a control gone is not replaced by whatever took its place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/panels/storage/storage.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

using overlaytest::Overlay;

constexpr float kX = 170, kY = 130, kW = 940, kH = 480;

int stock(const core::Game& g, core::Item item) { return g.inventory[std::size_t(item)]; }

// Three villagers at home, wishing for bread, wheat and clay, in that order.
void threeWishes(Overlay& o) {
  const core::Item items[] = {core::Item::bread, core::Item::wheat, core::Item::clay};
  o.g.level = o.g.chestSeen = 5;
  for (int i = 0; i < 3; ++i) {
    core::Building* home = o.build(core::Kind::cottage, 4 + 3 * i, 4);
    core::Villager* v = o.villager(core::Job::none);
    v->home = home->id;
    o.g.wishes.push_back({v->id, items[i], 1, o.app.now() + 600 + i, 40, 7});
    o.g.inventory[std::size_t(items[i])] = 10;
  }
  o.app.screen = game::kGame;
  o.app.panel = 4;
  o.app.ordersTab = 2;
}

// Row 1's Fulfil, and in the same slow frame the second click of a double
// click on row 2's: it waits for the frame in which row 1 is gone and row 2's
// wish has slid up, and fulfils the wish it was aimed at.
TEST(PressRule, AFulfilThatWaitedForTheRowAboveToGoFulfilsTheWishItWasAimedAt) {
  Overlay o;
  threeWishes(o);
  const auto list = [](game::App& a) { a.drawWishList(kX, kY, kW, kH); };
  o.frame(list);
  const game::App::Hit* row1 = o.h.labelled(i18n::tr("wish.fulfill"), 0);
  const game::App::Hit* row2 = o.h.labelled(i18n::tr("wish.fulfill"), 1);
  ASSERT_TRUE(row1 && row2);
  ASSERT_GT(row2->y - row1->y, 8) << "the rows lie apart";
  const float x = row1->x + row1->w / 2, y1 = row1->y + row1->h / 2, y2 = row2->y + row2->h / 2;
  o.h.click(x, y1, 1);
  o.h.click(x, y2, 2);
  o.frame(list);
  EXPECT_EQ(stock(o.g, core::Item::bread), 9);
  EXPECT_EQ(stock(o.g, core::Item::wheat), 9) << "row 2's wish, as the player saw it";
  EXPECT_EQ(stock(o.g, core::Item::clay), 10) << "not the wish that slid under the pointer";
}

// A tap acts, and in the same frame a press lands just inside a wish
// bubble's edge. By the frame it is handled in, the bubble has bobbed off
// that point: the press still fulfils the wish.
TEST(PressRule, APressOnABubbleThatBobbedWhileItWaitedFulfilsItsWish) {
  Overlay o;
  o.app.screen = game::kGame;
  o.build(core::Kind::villa, 20, 20);
  core::Villager* v = o.villager(core::Job::none);
  o.g.inventory[std::size_t(core::Item::bread)] = 5;
  o.g.wishes = {{v->id, core::Item::bread, 1, overlaytest::kNoon + 600, 40, 5}};
  int tapped = 0;
  const auto island = [&](game::App& a) {
    a.button(20, 600, 120, 48, "Count", [&] { ++tapped; });
    a.drawWishes();
  };
  o.frame(island);
  const game::App::Hit* bubble = o.app.hitAt(0, 0);
  for (const game::App::Hit& hit : o.app.lastHits)
    if (hit.tap < 0) bubble = &hit;
  ASSERT_TRUE(bubble);
  // How far the bubble bobs by the next frame: 1.5 px x sin(2.2 t + its id).
  const float t0 = float(o.app.appTime);
  double dt = 0;
  float shift = 0;
  for (double step : {0.2, 0.35, 0.5, 0.7, 1.0}) {
    shift = 1.5f * (std::sin(2.2f * float(o.app.appTime + step) + float(v->id)) - std::sin(2.2f * t0 + float(v->id)));
    if (std::fabs(shift) > 1) {
      dt = step;
      break;
    }
  }
  ASSERT_GT(dt, 0);
  // Half a pixel inside the edge it moves away from.
  const float x = bubble->x + bubble->w / 2;
  const float y = shift > 0 ? bubble->y + 0.5f : bubble->y + bubble->h - 0.5f;
  const game::App::Hit* count = o.h.labelled("Count");
  ASSERT_TRUE(count);
  o.h.click(count->x + 10, count->y + 10, 1);
  ASSERT_EQ(tapped, 1);
  o.h.click(x, y, 1);
  o.h.advance(dt);
  o.frame(island);
  ASSERT_FALSE(o.app.hitAt(x, y)) << "the bubble bobbed off the point pressed";
  EXPECT_EQ(stock(o.g, core::Item::bread), 4);
  EXPECT_TRUE(o.g.wishes.empty());
}

// A label that counts is the same button: Throw away 1x, then in the same
// frame "Throw away all 30", handled when it reads 29; it warns, and its
// "Sure?" a second later throws the rest away.
TEST(PressRule, APressOnALabelThatCountedWhileItWaitedActs) {
  Overlay o;
  o.g.level = o.g.chestSeen = 10;
  o.g.inventory[std::size_t(core::Item::clay)] = 30;
  o.app.screen = game::kGame;
  o.app.panel = 6;
  o.app.sellItem = int(core::Item::clay);
  const auto storage = [](game::App& a) { a.drawStorage(kX, kY, kW, kH); };
  o.frame(storage);
  const game::App::Hit* one = o.h.labelled(game::amountLabel(1));
  const game::App::Hit* all = o.h.labelled(i18n::fmt("inv.discard_all", {"30"}));
  ASSERT_TRUE(one && all);
  const float ax = all->x + all->w / 2, ay = all->y + all->h / 2;
  o.h.click(one->x + one->w / 2, one->y + one->h / 2, 1);
  o.h.click(ax, ay, 2);
  o.frame(storage);  // the press that waited is handled
  o.frame(storage);  // and what it did is drawn
  EXPECT_EQ(stock(o.g, core::Item::clay), 29);
  EXPECT_TRUE(o.h.labelled(i18n::tr("inv.sure"))) << "the press that waited warned";
  o.h.advance(1);
  o.frame(storage);
  o.h.click(ax, ay, 1);
  EXPECT_EQ(stock(o.g, core::Item::clay), 0);
}

}  // namespace
