// The build menu through the panel harness: the kinds of every tab, the
// rising field price, the level, festival and count locks, the taps that
// refuse and the tap that starts placing, scrolling and the narrow window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/state.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// The content rectangle: five columns of 170.4 x 230 cards, 426 high below the tabs.
constexpr float kX = 20, kY = 100, kW = 900, kH = 480;

void drawMenu(harness::Panel& h, float height = kH, float width = kW) {
  h.draw([&](game::App& app) { app.drawBuild(kX, kY, width, height); });
}

// The kind names drawn, in drawing order.
std::vector<std::string> cardNames(const harness::Panel& h) {
  std::vector<std::string> names;
  for (const render::DrawOp* op : h.ops(render::DrawOp::Text)) {
    if (op->id != 1 || op->colour != render::rgba(0x3E2E22)) continue;
    for (const core::KindDef& def : core::allKinds())
      if (h.log.text(*op) == game::kindName(def.id)) names.emplace_back(h.log.text(*op));
  }
  return names;
}

std::string name(const char* key) { return game::kindName(core::kindByKey(key)); }

// The middle of the card that shows this kind's name, found by its name text.
bool cardCentre(const harness::Panel& h, const char* key, float* x, float* y) {
  const render::DrawOp* label = h.text(name(key), render::rgba(0x3E2E22));
  if (!label) return false;
  *x = label->x, *y = label->y - 40;
  return true;
}

TEST(BuildMenu, EveryTabListsItsKindsByLevel) {
  harness::Panel h(1280, 2000);
  h.game().level = 20;
  const std::vector<std::vector<const char*>> tabs = {
      {"field", "orchard"},
      {"chickencoop", "feedmill", "cowbarn", "sheeppen", "beehive"},
      {"feedmill", "sawmill", "lumberjack", "depot", "windmill", "mason", "claypit", "huntlodge", "bakery",
       "butcher", "outfitter", "fishinghut", "juicepress", "shipyard", "dairy", "brewery", "smokehouse",
       "snackbar", "tannery", "oilmill", "smithy", "weaver", "goldsmith", "jamkitchen", "chandler"},
      {"cottage", "townhouse", "villa"},
      {"well", "kindergarten", "firestation", "swapshop", "school", "hospital", "watertower"},
      {"tree", "flowerbed", "hedge", "snowman", "lightfence", "bench", "xmastree", "lantern", "pavilion",
       "lanternarch", "statue", "lighthouse", "fountain"},
      {"path", "unpath", "road", "tarroad"},
  };
  for (int tab = 0; tab < 7; ++tab) {
    SCOPED_TRACE(tab);
    h.app().buildTab = tab;
    drawMenu(h, 1600);
    const std::vector<std::string> drawn = cardNames(h);
    ASSERT_EQ(drawn.size(), tabs[std::size_t(tab)].size());
    // Same kinds, and never a lower level after a higher one.
    int lastLevel = 0;
    for (const std::string& shown : drawn) {
      const core::KindDef* def = nullptr;
      for (const char* key : tabs[std::size_t(tab)])
        if (name(key) == shown) def = core::kind(core::kindByKey(key));
      ASSERT_NE(def, nullptr) << shown;
      EXPECT_GE(def->level, lastLevel) << shown;
      lastLevel = def->level;
    }
    // The order of one frame is the order of the next.
    drawMenu(h, 1600);
    EXPECT_EQ(cardNames(h), drawn);
  }
  // The tab labels, active one dark.
  EXPECT_NE(h.text(i18n::tr("build.tab_way"), render::rgba(0x3A2A10)), nullptr);
  EXPECT_NE(h.text(i18n::tr("build.tab_farm"), render::rgba(0x7A6450)), nullptr);
}

TEST(BuildMenu, FieldPriceRisesWithEveryField) {
  harness::Panel h;
  core::Game& g = h.game();
  g.coins = 1000;
  h.app().buildTab = 0;
  const int expected[] = {10, 15, 20, 25, 30, 35};
  for (int fields = 0; fields < 6; ++fields) {
    SCOPED_TRACE(fields);
    drawMenu(h);
    float cx = 0, cy = 0;
    ASSERT_TRUE(cardCentre(h, "field", &cx, &cy));
    h.journal();
    EXPECT_EQ(h.tap(cx, cy), harness::Tap::Ran);
    EXPECT_EQ(h.journal(), (std::vector<std::string>{"tap card field in build-0 (costs " +
                                                     std::to_string(expected[fields]) + " coins, have 1000)"}));
    EXPECT_TRUE(h.app().placing);
    h.app().placing = false;
    core::addBuilding(g, core::Kind::field, 2 + 3 * fields, 10);
  }
}

TEST(BuildMenu, LocksByLevelFestivalAndCount) {
  harness::Panel h;
  core::Game& g = h.game();
  g.coins = 5000;
  g.level = 4;
  g.festUnlocks = 0;
  h.app().buildTab = 5;
  drawMenu(h, 1600);
  // Level 4 reaches the pavilion, but it waits in the festival shop; the lighthouse waits for level 5.
  EXPECT_NE(h.text(i18n::tr("fest.locked_card"), render::rgba(0x9A6A10)), nullptr);
  EXPECT_NE(h.text(i18n::fmt("build.need_level", {"5"}), render::rgba(0xD2533F)), nullptr);
  float cx = 0, cy = 0;
  ASSERT_TRUE(cardCentre(h, "pavilion", &cx, &cy));
  EXPECT_EQ(h.tap(cx, cy), harness::Tap::Blocked);
  ASSERT_TRUE(cardCentre(h, "lighthouse", &cx, &cy));
  EXPECT_EQ(h.tap(cx, cy), harness::Tap::Blocked);
  // Below its level the festival kind shows the level, not the shop.
  g.level = 2;
  drawMenu(h, 1600);
  EXPECT_EQ(h.text(i18n::tr("fest.locked_card")), nullptr);
  EXPECT_NE(h.text(i18n::fmt("build.need_level", {"4"}), render::rgba(0xD2533F)), nullptr);

  // The swap shop: "0/1" until one exists, even as a site; then "Already built" and no tap.
  g.level = 6;
  h.app().buildTab = 4;
  drawMenu(h, 1600);
  EXPECT_NE(h.text("0/1", render::rgba(0x7A6450)), nullptr);
  EXPECT_EQ(h.text(i18n::tr("build.maxed")), nullptr);
  core::Building* shop = core::addBuilding(g, core::Kind::swapshop, 20, 20);
  shop->buildEnd = 2e9;
  drawMenu(h, 1600);
  EXPECT_NE(h.text(i18n::tr("build.maxed"), render::rgba(0x7A6450)), nullptr);
  EXPECT_EQ(h.text("1/1"), nullptr);
  ASSERT_TRUE(cardCentre(h, "swapshop", &cx, &cy));
  EXPECT_EQ(h.tap(cx, cy), harness::Tap::Blocked);
  EXPECT_FALSE(h.app().placing);
}

TEST(BuildMenu, TapsThatCannotPayReportAndStay) {
  harness::Panel h;
  core::Game& g = h.game();
  g.level = 20;
  g.inventory.fill(0);
  h.app().panel = 1;
  h.app().buildTab = 3;
  const core::KindDef& house = *core::kind(core::Kind::townhouse);
  ASSERT_GT(house.cost.coins, 0);
  ASSERT_GT(house.cost.qty1, 0);

  g.coins = house.cost.coins - 1;
  drawMenu(h);
  float cx = 0, cy = 0;
  ASSERT_TRUE(cardCentre(h, "townhouse", &cx, &cy));
  // Not affordable: no highlight, faded icon, still a tap.
  h.point(cx, cy);
  drawMenu(h);
  bool faded = false;
  for (const render::DrawOp* op : h.ops(render::DrawOp::Icon))
    faded |= op->id == 64 + int(core::Kind::townhouse) && op->line < 0.5f;
  EXPECT_TRUE(faded);
  h.journal();
  EXPECT_EQ(h.tap(cx, cy), harness::Tap::Ran);
  std::vector<std::string> lines = h.journal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "result msg.no_coins");
  EXPECT_EQ(h.toasts(), (std::vector<std::string>{i18n::tr("msg.no_coins")}));
  EXPECT_EQ(h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_EQ(h.app().panel, 1);

  // Coins enough, one good short: no_material.
  g.coins = house.cost.coins;
  drawMenu(h);
  EXPECT_NE(h.text(h.app().missingText(house.cost), render::rgba(0xD2533F)), nullptr);
  h.tap(cx, cy);
  lines = h.journal();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "result msg.no_material");
  EXPECT_FALSE(h.app().placing);

  // Paid in full: placing starts with that kind and the menu closes; nothing is paid yet.
  g.inventory[int(house.cost.item1)] = house.cost.qty1;
  if (house.cost.qty2 > 0) g.inventory[int(house.cost.item2)] = house.cost.qty2;
  drawMenu(h);
  h.tap(cx, cy);
  EXPECT_TRUE(h.app().placing);
  EXPECT_EQ(h.app().ghost.kind, core::Kind::townhouse);
  EXPECT_EQ(h.app().panel, 0);
  EXPECT_EQ(g.coins, house.cost.coins);
}

TEST(BuildMenu, ScrollingTabsAndNarrowWindows) {
  harness::Panel h;
  core::Game& g = h.game();
  g.level = 20;
  g.coins = 100000;
  game::App& app = h.app();
  app.buildTab = 2;
  // 25 workshops in 5 columns: 5 rows of 242, less the last gap, less the 426 shown.
  drawMenu(h);
  EXPECT_FLOAT_EQ(app.panelScrollMax, 5 * 242 - 12 - 426);
  app.panelScroll = 5000;
  drawMenu(h);
  EXPECT_FLOAT_EQ(app.panelScroll, app.panelScrollMax);
  // The second row is cut at the bottom at scroll 0: drawn, but not tappable.
  app.panelScroll = 0;
  drawMenu(h);
  EXPECT_EQ(h.tap(kX + 85, kY + 54 + 242 + 100), harness::Tap::Blocked);
  EXPECT_EQ(h.tap(kX + 85, kY + 54 + 100), harness::Tap::Ran);
  app.placing = false;
  app.panel = 1;
  // A tab tap switches and scrolls to the top.
  app.panelScroll = 100;
  drawMenu(h);
  h.journal();
  const float tw = (kW - 48) / 7;
  EXPECT_EQ(h.tap(kX + 3 * (tw + 8) + tw / 2, kY + 20), harness::Tap::Ran);
  EXPECT_EQ(app.buildTab, 3);
  EXPECT_FLOAT_EQ(app.panelScroll, 0);
  EXPECT_TRUE(h.journal().empty());
  // Too narrow for even one full column: still one card across.
  drawMenu(h, kH, 120);
  EXPECT_EQ(cardNames(h), (std::vector<std::string>{name("cottage"), name("townhouse")}));
  EXPECT_EQ(h.tap(kX + 60, kY + 54 + 100), harness::Tap::Ran);
}

}  // namespace
