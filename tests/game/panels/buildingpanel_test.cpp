// The building panel through the panel harness: which section each state and
// kind family draws, houses' rooms, protection, upgrade and repair, the
// storage shed, decorations, the level row of working buildings, and buttons
// enabled exactly when their command would go through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/building/upgrades.h"
#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/life/fire.h"
#include "core/model/state.h"
#include "game/panels/building/building.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// The rectangle handed to drawBuilding in each test. Its height matters to the residents test,
// which expects 43 resident cards not to fit.
constexpr float kX = 180, kY = 130, kW = 900, kH = 480;

// A panel harness with one building already placed at (10, 10), selected, and shown by panel 2.
// The building is kept by id and not by pointer, because several tests remove it or clear the list
// while the panel is open.
struct Open {
  harness::Panel h;
  int id = 0;

  explicit Open(core::Kind kind, int level = 1) {
    core::Building* b = core::addBuilding(h.game(), kind, 10, 10);
    b->level = level;
    id = b->id;
    h.game().chestSeen = h.game().level;  // no level chest in between
    h.app().panel = 2;
    h.app().selectedBuilding = id;
  }
  // Looks the building up anew on each call and dereferences the result unchecked, so it must not
  // be used once the building is gone. Tests that sell it compare building(id) with nullptr
  // instead.
  core::Building& b() { return *h.game().building(id); }
  // Draws one frame. The tests call it again after changing coins, damage or level, before they
  // tap or look for texts.
  void draw() {
    h.draw([](game::App& app) { app.drawBuilding(kX, kY, kW, kH); });
  }
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
};

// Expected texts are looked up by key, so a change of wording does not break the tests.
std::string tr(const char* key) { return i18n::tr(key); }

TEST(BuildingPanel, ClosesWhenTheBuildingIsGone) {
  Open o(core::Kind::bench);
  o.draw();
  EXPECT_EQ(o.h.tapLabel(tr("btn.sell")), harness::Tap::Ran);
  EXPECT_EQ(o.h.game().building(o.id), nullptr);
  EXPECT_EQ(o.h.app().panel, 0);
  EXPECT_EQ(o.h.sounds.back(), int(sound::Sfx::Clear));
  EXPECT_TRUE(o.h.app().saveSoon);
}

TEST(BuildingPanel, GoneWhileOpenCloses) {
  Open o(core::Kind::bench);
  // The building vanishes without a tap, so the draw itself has to notice, close the panel and
  // leave no text behind.
  o.h.game().buildings.clear();
  o.draw();
  EXPECT_EQ(o.h.app().panel, 0);
  EXPECT_TRUE(o.h.texts().empty());
}

TEST(BuildingPanel, EachStateAndFamilyDrawsItsSection) {
  // The bakery stands here twice: as a site it shows the site title, finished it shows its level
  // row. A null marker means that only the two buttons and the missing site title are checked.
  const struct {
    core::Kind kind;
    bool site;
    const char* marker;  // a text only that section draws
    bool move, remove;
  } rows[] = {
      {core::Kind::bakery, true, "site.title", true, false},
      {core::Kind::cottage, false, "house.upgrade", true, true},
      {core::Kind::depot, false, "depot.info2", true, true},
      {core::Kind::bench, false, nullptr, true, true},
      {core::Kind::bakery, false, "blevel.learning", true, false},
      {core::Kind::huntlodge, false, nullptr, false, false},
      {core::Kind::firestation, false, nullptr, false, false},
      {core::Kind::hospital, false, nullptr, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(core::kindKey(row.kind)) + (row.site ? " site" : ""));
    Open o(row.kind);
    if (row.site) {
      // Now lies inside the building time, 10 s after its start and 30 s before its end, which
      // makes the building a site.
      o.b().buildStart = o.h.app().now() - 10;
      o.b().buildEnd = o.h.app().now() + 30;
    }
    o.draw();
    if (row.marker) { EXPECT_TRUE(o.shows(tr(row.marker))); }
    EXPECT_EQ(o.h.labelled(tr("btn.move")) != nullptr, row.move);
    EXPECT_EQ(o.h.labelled(tr("btn.sell")) != nullptr, row.remove);
    // Checked in both directions: a finished building must not show the site title either.
    EXPECT_EQ(o.shows(tr("site.title")), row.site);
  }
}

TEST(BuildingPanel, DecorationShowsItsHappiness) {
  Open deco(core::Kind::fountain);
  deco.draw();
  // The number comes from the kind table, so retuning the fountain leaves the test valid.
  EXPECT_TRUE(deco.shows(i18n::fmt("deco.joy", {std::to_string(core::kind(core::Kind::fountain)->joy)})));
}

TEST(BuildingPanel, HouseRoomsAndResidents) {
  {
    Open cottage(core::Kind::cottage, 3);
    cottage.draw();
    EXPECT_TRUE(cottage.shows(i18n::fmt("house.residents", {"0", "4"})));
  }
  Open villa(core::Kind::villa, 2);
  // The home is written directly, past any check for room. That is how the loop further down can
  // put 40 more into a villa for 10, making 43 residents.
  for (int i = 0; i < 3; ++i) core::addVillager(villa.h.game(), core::Job::none)->home = villa.id;
  villa.draw();
  EXPECT_TRUE(villa.shows(i18n::fmt("house.residents", {"3", "10"})));
  for (const core::Villager& v : villa.h.game().villagers) EXPECT_TRUE(villa.shows(v.name)) << v.name;
  // Too many for a short panel: no cards at all.
  for (int i = 0; i < 40; ++i) core::addVillager(villa.h.game(), core::Job::none)->home = villa.id;
  villa.draw();
  EXPECT_FALSE(villa.shows(villa.h.game().villagers[0].name));
}

TEST(BuildingPanel, FireProtectionAndRepair) {
  Open o(core::Kind::cottage);
  core::Game& g = o.h.game();
  // The price is read while the house has no protection, so it belongs to the first step. One coin
  // less must disable the button, the exact price must enable it and leave 0 coins.
  const int price = core::fireGuardCost(o.b());
  const std::string buy = i18n::fmt("fireguard.buy", {tr("fireguard.1"), o.h.app().num(price)});
  g.coins = price - 1;
  o.draw();
  EXPECT_EQ(o.h.tapLabel(buy), harness::Tap::Missed);  // short of coins: disabled
  g.coins = price;
  o.b().fireStart = o.h.app().now();  // burning: disabled, and the upgrade row stays
  o.b().damage = 1;
  o.draw();
  EXPECT_EQ(o.h.tapLabel(buy), harness::Tap::Missed);
  EXPECT_TRUE(o.shows(tr("house.upgrade")));
  o.b().fireStart = 0;
  o.b().damage = 0;
  o.draw();
  o.h.journal();
  EXPECT_EQ(o.h.tapLabel(buy), harness::Tap::Ran);
  EXPECT_EQ(o.b().fireGuard, 1);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(o.h.sounds.back(), int(sound::Sfx::Repair));
  EXPECT_EQ(o.h.toasts(), (std::vector<std::string>{i18n::fmt("fireguard.done", {tr("fireguard.1")})}));
  // With step 3 reached and plenty of coins and goods, a missing buy button can only mean that
  // there is nothing more to buy. The exact list of labels below also fails on any extra button.
  o.b().fireGuard = 3;
  g.coins = 100000;
  g.inventory.fill(1000);
  o.draw();
  std::vector<std::string> labels;
  for (const auto& hit : o.h.app().lastHits)
    if (hit.tap >= 0) labels.emplace_back(o.h.app().tapLabel(hit));
  EXPECT_EQ(labels, (std::vector<std::string>{tr("house.upgrade_btn"), tr("btn.move"), tr("btn.sell")}));

  // Damaged and cold: the repair row, enabled exactly when the coins reach the price.
  for (int damage : {1, 3}) {
    // Damage 1 offers a repair and damage 3 a rebuild. The cost is read after the damage is set,
    // and the first pass ends with damage 0, so the second starts from a repaired house.
    SCOPED_TRACE(damage);
    o.b().damage = damage;
    const int cost = core::repairCost(o.b());
    const std::string label = tr(damage >= 3 ? "repair.rebuild" : "repair.button");
    g.coins = cost - 1;
    o.draw();
    EXPECT_TRUE(o.shows(i18n::fmt("repair.damage", {std::to_string(damage)})));
    EXPECT_FALSE(o.shows(tr("house.upgrade")));
    EXPECT_EQ(o.h.tapLabel(label), harness::Tap::Missed);
    g.coins = cost;
    o.draw();
    EXPECT_EQ(o.h.tapLabel(label), harness::Tap::Ran);
    EXPECT_EQ(o.b().damage, 0);
    EXPECT_EQ(o.h.sounds.back(), int(sound::Sfx::Repair));
  }
  // A ruin's Remove clears it for free.
  o.b().buildEnd = 0;  // a rebuilt ruin turns into a site again
  o.b().repairEnd = 0;
  o.b().damage = 3;
  // With no coins at all, the tap can only go through if clearing a ruin needs none.
  g.coins = 0;
  o.draw();
  EXPECT_EQ(o.h.tapLabel(tr("btn.sell")), harness::Tap::Ran);
  EXPECT_EQ(g.building(o.id), nullptr);
}

TEST(BuildingPanel, UpgradesEnabledExactlyWhenTheyWouldSucceed) {
  for (core::Kind kind : {core::Kind::cottage, core::Kind::depot}) {
    SCOPED_TRACE(std::string(core::kindKey(kind)));
    Open o(kind);
    core::Game& g = o.h.game();
    const core::Cost cost = kind == core::Kind::depot ? core::depotUpgradeCost(o.b()) : core::houseUpgradeCost(o.b());
    // Goods are plentiful, so the coins alone decide: one short misses, the exact cost raises
    // level 1 to 2.
    g.inventory.fill(1000);
    g.coins = cost.coins - 1;
    o.draw();
    EXPECT_EQ(o.h.tapLabel(tr("house.upgrade_btn")), harness::Tap::Missed);
    EXPECT_EQ(o.b().level, 1);
    g.coins = cost.coins;
    o.draw();
    EXPECT_EQ(o.h.tapLabel(tr("house.upgrade_btn")), harness::Tap::Ran);
    EXPECT_EQ(o.b().level, 2);
    EXPECT_EQ(o.h.sounds.back(), int(sound::Sfx::Bustle));
    EXPECT_TRUE(o.h.toasts().empty());  // success shows no "Done"
  }
  {
    // A depot stored with level 0 is shown as level 1 with room for 200.
    Open depot(core::Kind::depot, 0);
    depot.draw();
    EXPECT_TRUE(depot.shows(i18n::fmt("depot.level", {"1", "200"})));
  }

  // The level row: learning until the experience is there, then the price decides.
  Open shop(core::Kind::bakery);
  core::Game& g = shop.h.game();
  g.inventory.fill(1000);
  const core::Cost cost = core::buildingUpgradeCost(shop.b());
  g.coins = cost.coins;
  // The coins already suffice here, so the single missing point of experience is what blocks the
  // tap. The next step turns this round: enough experience, one coin short.
  shop.b().xp = core::buildingXpNeeded(1) - 1;
  shop.draw();
  EXPECT_TRUE(shop.shows(tr("blevel.learning")));
  EXPECT_EQ(shop.h.tapLabel(tr("blevel.learning")), harness::Tap::Missed);
  shop.b().xp = core::buildingXpNeeded(1);
  g.coins = cost.coins - 1;
  shop.draw();
  EXPECT_EQ(shop.h.tapLabel(tr("blevel.upgrade")), harness::Tap::Missed);
  g.coins = cost.coins;
  shop.draw();
  EXPECT_EQ(shop.h.tapLabel(tr("blevel.upgrade")), harness::Tap::Ran);
  EXPECT_EQ(shop.b().level, 2);
  EXPECT_EQ(shop.h.sounds.back(), int(sound::Sfx::Reward));
}

// The house upgrade refuses any fire damage, so Upgrade is enabled only on a
// house without damage that the player can pay for. A burning house shows the
// upgrade row: its damage is named there instead of a tap that fails.
TEST(BuildingPanel, HouseUpgradeWaitsForTheRepair) {
  // Each damaged case also burns, because a damaged house that is not burning shows the repair row
  // and would fail the check for the upgrade row. Fire without damage does not block the upgrade,
  // as the third case shows.
  const struct {
    int damage;
    bool burning, coins, enabled;
  } cases[] = {
      {0, false, true, true},  {0, false, false, false}, {0, true, true, true},
      {1, true, true, false},  {2, true, true, false},   {1, true, false, false},
      {3, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "damage " << c.damage << (c.burning ? ", burning" : "")
                                      << (c.coins ? ", coins enough" : ", coins short"));
    Open o(core::Kind::cottage);
    core::Game& g = o.h.game();
    g.inventory.fill(1000);
    o.b().damage = c.damage;
    o.b().fireStart = c.burning ? o.h.app().now() - 10 : 0;
    const core::Cost cost = core::houseUpgradeCost(o.b());
    g.coins = c.coins ? cost.coins : cost.coins - 1;
    // The rule is asked directly as well as through the button, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(game::houseUpgradeEnabled(g, o.b()), c.enabled);
    o.draw();
    ASSERT_TRUE(o.shows(tr("house.upgrade")));
    // The red hint depends on damage alone: it also appears when the coins are short, and a
    // burning house without damage does not get it.
    EXPECT_EQ(o.h.text(tr("house.repair_first"), render::rgba(0xD2533F)) != nullptr, c.damage > 0);
    o.h.journal();
    // Cleared after the draw, so the count of failure sounds below covers only the tap.
    o.h.sounds.clear();
    // An enabled Upgrade goes through; a disabled one takes no tap, with no
    // failure sound and no "no room" toast.
    EXPECT_EQ(o.h.tapLabel(tr("house.upgrade_btn")), c.enabled ? harness::Tap::Ran : harness::Tap::Missed);
    EXPECT_EQ(o.b().level, c.enabled ? 2 : 1);
    EXPECT_TRUE(o.h.toasts().empty());
    EXPECT_EQ(std::count(o.h.sounds.begin(), o.h.sounds.end(), int(sound::Sfx::Fail)), 0);
  }
}

TEST(BuildingPanel, NextLevelTexts) {
  const std::string more = tr("blevel.more"), slot = tr("blevel.more_slot"), out = tr("blevel.more_out");
  // The level is the current one and the perk belongs to the next: 4 announces level 5 with its
  // own text, while 5 gets the general one. Level 9 leads to 10 and adds a slot, 11 leads to 12
  // and adds output, and 19 leads to 20 and adds both, slot first.
  const struct {
    int level;
    std::string perk;
  } rows[] = {
      {1, tr("blevel.2")}, {4, tr("blevel.5")}, {5, more}, {9, more + ", " + slot}, {11, more + ", " + out},
      {19, more + ", " + slot + ", " + out},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    Open o(core::Kind::bakery, row.level);
    o.draw();
    EXPECT_TRUE(o.shows(i18n::fmt("blevel.next", {row.perk})));
  }
  // A level far beyond the last one: both the learning and the upgrade button must be absent, not
  // merely disabled.
  Open top(core::Kind::bakery, 100000);
  top.draw();
  EXPECT_TRUE(top.shows(tr("blevel.max")));
  EXPECT_EQ(top.h.labelled(tr("blevel.learning")), nullptr);
  EXPECT_EQ(top.h.labelled(tr("blevel.upgrade")), nullptr);
  bool gold = false;
  // One box in this colour anywhere in the panel is enough; its place and size are not checked.
  for (const render::DrawOp* op : top.h.ops(render::DrawOp::Box)) gold |= op->colour == render::rgba(0xF2B33D);
  EXPECT_TRUE(gold);
}

}  // namespace
