// The land zone and nature tile panels through the panel harness: which
// zones can be opened and what opening one does, and what a tree, rock or
// bush tells about its yield, its gatherers, its regrowth and who fetches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/island/queries.h"
#include "core/model/state.h"
#include "game/panels/land/land.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// The content of the fixed-size panels at 1280 x 720.
constexpr float kZoneX = 404, kZoneY = 227, kZoneW = 472, kZoneH = 239;
constexpr float kNatureX = 344, kNatureY = 157, kNatureW = 592, kNatureH = 379;

std::string tr(const char* key) { return i18n::tr(key); }

struct Zone {
  harness::Panel h;
  explicit Zone(int column, int row, std::vector<int> open) {
    h.game().zoneOpen.fill(0);
    for (const int z : open) h.game().zoneOpen[std::size_t(z)] = 1;
    h.game().chestSeen = 1000;
    h.app().panel = 11;
    h.app().tileCell = {column, row};
  }
  void draw() {
    h.draw([](game::App& app) { app.drawZone(kZoneX, kZoneY, kZoneW, kZoneH); });
  }
};

TEST(ZonePanel, OnlyZonesBesideOpenLandCanBeOpened) {
  const struct {
    int column, row;
    std::vector<int> open;  // column + 4 x row
    bool adjacent;
  } rows[] = {
      {1, 1, {0}, false},         // only the diagonal neighbour
      {1, 1, {1}, true},          // the one above
      {1, 1, {9}, true},          // the one below
      {1, 1, {4}, true},          // left
      {1, 1, {6}, true},          // right
      {0, 0, {1}, true},          // a corner has two neighbours
      {0, 0, {15, 5}, false},
      {3, 0, {0, 3 + 4 * 3}, false},  // the grid does not wrap round
      {3, 3, {11}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.column) + "," + std::to_string(row.row));
    Zone z(row.column, row.row, row.open);
    EXPECT_EQ(core::zoneAdjacent(z.h.game(), row.column, row.row), row.adjacent);
    z.h.game().coins = 1000000;
    z.h.game().inventory.fill(100);
    z.draw();
    EXPECT_EQ(z.h.text(tr("zone.not_adjacent")) != nullptr, !row.adjacent);
    EXPECT_EQ(z.h.text(tr("zone.text")) != nullptr, row.adjacent);
    EXPECT_EQ(z.h.labelled(tr("zone.buy")) != nullptr, row.adjacent);
    // The command agrees with the panel.
    EXPECT_EQ(z.h.tapLabel(tr("zone.buy")), row.adjacent ? harness::Tap::Ran : harness::Tap::Missed);
  }
}

TEST(ZonePanel, OpeningPaysTheNextPriceAndRebuildsTheGround) {
  Zone z(2, 1, {0, 1, 4, 5});
  core::Game& g = z.h.game();
  const core::Cost price = core::zoneCost(g, 2, 1);
  EXPECT_EQ(price.coins, 850);  // up to six zones open, the next one costs the first price
  EXPECT_EQ(price.qty1, 4);   // planks
  EXPECT_EQ(price.qty2, 3);   // bricks
  g.coins = 850;
  g.inventory[std::size_t(core::Item::plank)] = 4;
  g.inventory[std::size_t(core::Item::brick)] = 2;
  z.draw();
  EXPECT_EQ(z.h.tapLabel(tr("zone.buy")), harness::Tap::Missed);  // short of bricks: grey
  EXPECT_NE(z.h.text("2/3", render::rgba(0xD2533F)), nullptr);
  g.inventory[std::size_t(core::Item::brick)] = 3;
  z.draw();
  z.h.app().scene.terrainDirty = false;
  EXPECT_EQ(z.h.tapLabel(tr("zone.buy")), harness::Tap::Ran);
  EXPECT_EQ(g.zoneOpen[6], 1);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::brick)], 0);
  EXPECT_EQ(g.coins, 0);
  EXPECT_EQ(z.h.sounds.back(), int(sound::Sfx::Reward));
  EXPECT_TRUE(z.h.app().scene.terrainDirty);
  EXPECT_EQ(z.h.app().panel, 0);
  EXPECT_TRUE(z.h.app().saveSoon);
  // The price grows with the zones open.
  EXPECT_GT(core::zoneCost(g, 3, 1).coins, 0);
}

TEST(ZonePanel, RefusalBetweenDrawingAndTapping) {
  Zone z(1, 0, {0});
  core::Game& g = z.h.game();
  g.coins = 850;
  g.inventory.fill(50);
  z.draw();
  g.inventory.fill(0);
  EXPECT_EQ(z.h.tapLabel(tr("zone.buy")), harness::Tap::Ran);
  EXPECT_EQ(g.zoneOpen[1], 0);
  EXPECT_EQ(z.h.toasts(), (std::vector<std::string>{tr("msg.no_material")}));
  EXPECT_EQ(z.h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_EQ(z.h.app().panel, 11);
}

struct Tile {
  harness::Panel h;
  explicit Tile(core::NatureKind kind) {
    core::Nature n;
    n.x = 20;
    n.y = 21;
    n.kind = kind;
    h.game().nature.push_back(n);
    h.app().panel = 12;
    h.app().tileCell = {20, 21};
  }
  core::Nature& nature() { return h.game().nature.back(); }
  void draw() {
    h.draw([](game::App& app) { app.drawNature(kNatureX, kNatureY, kNatureW, kNatureH); });
  }
  bool shows(const std::string& text, std::uint32_t colour = 0) const {
    return h.text(text, colour ? render::rgba(colour) : 0) != nullptr;
  }
};

std::string jobText(core::Job job) { return i18n::tr(("job." + std::string(core::job(job)->key)).c_str()); }

TEST(NaturePanel, YieldAndGatherersOfEachKind) {
  const struct {
    core::NatureKind kind;
    const char* title;
    const char* yield;
    core::Job job;
  } rows[] = {
      {core::NatureKind::stone, "Stone", "Gives 3 \xC3\x97 ", core::Job::quarrier},
      {core::NatureKind::oak, "Oak", "Gives 3 \xC3\x97 ", core::Job::feller},
      {core::NatureKind::goldRock, "Gold rock", "Gives 1 \xC3\x97 ", core::Job::quarrier},
      {core::NatureKind::mushrooms, "Mushrooms", "Gives 2 \xC3\x97 ", core::Job::forager},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    Tile t(row.kind);
    const core::GatherDef* def = core::gatherDef(row.kind);
    const std::string job = jobText(row.job);
    // A child with the job does not count.
    core::addVillager(t.h.game(), row.job)->child = 1;
    t.draw();
    EXPECT_TRUE(t.shows(row.title));
    EXPECT_TRUE(t.shows(std::string(row.yield) + i18n::tr(("item." + std::string(core::itemKey(def->item))).c_str())));
    EXPECT_TRUE(t.shows(i18n::fmt("nature.job", {job})));
    EXPECT_TRUE(t.shows(i18n::fmt("nature.job_none", {job}), 0xD2533F));
    core::addVillager(t.h.game(), row.job);
    core::addVillager(t.h.game(), row.job);
    t.draw();
    EXPECT_TRUE(t.shows(i18n::fmt("nature.job_count", {job, "2"}), 0x7A6450));
    EXPECT_EQ(game::adultsWithJob(t.h.game(), row.job), 2);
  }
}

TEST(NaturePanel, GrowingBeforeFetching) {
  Tile t(core::NatureKind::pine);
  core::Villager* feller = core::addVillager(t.h.game(), core::Job::feller);
  feller->name = "Ardo";
  core::Gather job;
  job.villagerId = feller->id;
  job.targetX = 20;
  job.targetZ = 21;
  t.h.game().gathers.push_back(job);
  const double now = t.h.app().now();
  t.nature().bornAt = now - 100;
  t.nature().growSeconds = 400;
  t.draw();
  // Regrowing wins over the villager on his way.
  EXPECT_TRUE(t.shows(i18n::fmt("gather.growing", {"5:00"}), 0x7A6450));
  EXPECT_FALSE(t.shows(i18n::fmt("nature.busy", {"Ardo"})));
  EXPECT_TRUE(game::natureRegrowing(t.nature(), now));
  t.nature().growSeconds = 50;
  EXPECT_FALSE(game::natureRegrowing(t.nature(), now));
  t.draw();
  EXPECT_TRUE(t.shows(i18n::fmt("nature.busy", {"Ardo"}), 0x5FA544));
  const render::DrawOp* busy = t.h.text(i18n::fmt("nature.busy", {"Ardo"}));
  // The advice starts one line further down when a status line is shown.
  const std::string first = t.h.app().ui.wrap(2, tr("nature.manual"), kNatureW).front();
  const float withStatus = t.h.text(first)->y;
  EXPECT_GT(withStatus, busy->y);
  // Carrying home no longer holds the tile, and a villager gone shows nothing either.
  t.h.game().gathers.back().phase = core::GatherPhase::ToStore;
  t.draw();
  EXPECT_FALSE(t.shows(i18n::fmt("nature.busy", {"Ardo"})));
  EXPECT_LT(t.h.text(first)->y, withStatus);
  t.h.game().gathers.back().phase = core::GatherPhase::ToTarget;
  t.h.game().villagers.clear();
  t.draw();
  EXPECT_FALSE(t.shows(i18n::fmt("nature.busy", {"Ardo"})));
}

TEST(NaturePanel, ToTheVillagersAndGoneTiles) {
  Tile t(core::NatureKind::berryBush);
  game::App& app = t.h.app();
  app.villagersTab = 2;
  app.hireFor = 7;
  app.backPanel = 2;
  app.panelScroll = 40;
  t.draw();
  t.h.journal();
  EXPECT_EQ(t.h.tapLabel(tr("nature.to_people")), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 7);
  EXPECT_EQ(app.villagersTab, 0);
  EXPECT_EQ(app.hireFor, 0);
  EXPECT_EQ(app.backPanel, 0);
  EXPECT_EQ(app.panelScroll, 0);
  EXPECT_EQ(t.h.journal(), (std::vector<std::string>{"tap \"" + tr("nature.to_people") + "\" in nature"}));
  // Gathered away while open: the panel closes itself.
  app.panel = 12;
  t.h.game().nature.clear();
  t.draw();
  EXPECT_EQ(app.panel, 0);
  EXPECT_TRUE(t.h.texts().empty());
}

}  // namespace
