// Panels opened by name: the name list, the tab forms, the names that set up
// an island for their panel, and the one close that forgets every choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/island/newgame.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "tests/game/harness/panel_harness.h"

namespace {

// Feeds openPanel its names as strings and reads back the panel id and the fields each name
// prepares, then checks what closePanel and enterTitle put back. The OpenPanel tests run on a bare
// harness. Those on OnIsland start from a new game, since their names need houses, fields and
// villagers to choose from. Each test has its own harness, so nothing carries over between tests.
// Within a test the calls often build on the state the one before left, so their order matters.
TEST(OpenPanel, EveryNameOpensItsPanel) {
  harness::Panel h;
  const struct {
    const char* name;
    int id;
  } table[] = {{"build", 1},      {"building", 2},    {"field", 3},      {"orders", 4},    {"ship", 5},
               {"storage", 6},    {"villagers", 7},   {"settings", 9},   {"language", 10}, {"about", 13},
               {"licenses", 14},  {"levelup", 15},    {"zone", 11},      {"rewards", 17},  {"wheel", 18},
               {"person", 19},    {"wardrobe", 19},   {"outfitter", 2},  {"firestation", 2}, {"hospital", 2},
               {"swapshop", 2},   {"swapsel", 2},     {"economy", 29},   {"fleet", 20},    {"chart", 20},
               {"joy", 23},       {"log", 24},        {"slots", 25},     {"slotsnew", 25}, {"trader", 28},
               {"festival", 27},  {"crew", 26},       {"load", 21},      {"board", 22},    {"hirelist", 7},
               {"hire", 2},       {"weaver", 2},      {"smithy", 2},     {"shipyard", 2},  {"orchard", 3}};
  for (const auto& row : table) {
    // Several neighbouring rows share an id, such as the run that opens 2. Going back to 0 first
    // means an ignored name fails instead of passing on the last row's panel.
    h.app().closePanel();
    h.app().openPanel(std::string(row.name));
    EXPECT_EQ(h.app().panel, row.id) << row.name;
  }
  // Not names: the open panel stays as it was. Names are compared whole and case-sensitively.
  for (const char* other : {"sea", "crash", "Build", "buil", "builds", ""}) {
    // Starting from an open panel, not from 0, catches a wrong name that closes the panel as well
    // as one that opens another.
    h.app().panel = 4;
    h.app().openPanel(std::string(other));
    EXPECT_EQ(h.app().panel, 4) << other;
  }
}

// A name, a colon and a number set the remembered tab of that panel alone,
// clamped to its range; every other remembered tab keeps its value.
TEST(OpenPanel, ATabAfterTheColonSetsThatPanelsTabClamped) {
  struct Tabs {
    int build, orders, rewards, villagers, economy;
    bool operator==(const Tabs&) const = default;
  };
  // Every tab starts at 1 because 0 is a result to be seen: "rewards:x" must move its tab to 0,
  // which could not be told from an untouched tab if they began there. Likewise "build:-3" goes
  // from 1 to 0 and "build:12" from 1 to 6.
  constexpr Tabs kBefore{1, 1, 1, 1, 1};
  const struct {
    const char* name;
    int panel;
    Tabs after;
  } table[] = {
      {"economy:5", 29, {1, 1, 1, 1, 5}},
      {"economy:9", 29, {1, 1, 1, 1, 5}},   // clamped to 0..5
      {"villagers:2", 7, {1, 1, 1, 2, 1}},
      {"villagers:7", 7, {1, 1, 1, 3, 1}},  // 0..3
      {"build:4", 1, {4, 1, 1, 1, 1}},
      {"build:-3", 1, {0, 1, 1, 1, 1}},     // 0..6
      {"build:12", 1, {6, 1, 1, 1, 1}},
      {"orders:2", 4, {1, 2, 1, 1, 1}},
      {"orders:5", 4, {1, 2, 1, 1, 1}},     // 0..2
      {"rewards:3", 17, {1, 1, 3, 1, 1}},
      {"rewards:x", 17, {1, 1, 0, 1, 1}},   // no digits read as 0
      {"log:2", 24, kBefore},               // panels without a tab of these five move none
      {"storage:1", 6, kBefore},
      {"wheel:3", 18, kBefore},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // A new harness for each row keeps a tab set by one name from showing up in the next row's
    // five values.
    harness::Panel h;
    game::App& app = h.app();
    app.buildTab = app.ordersTab = app.rewardsTab = app.villagersTab = app.economyTab = 1;
    app.openPanel(std::string(row.name));
    EXPECT_EQ(app.panel, row.panel);
    // The values go in by position and are all int, so this order must follow the members of Tabs;
    // a swapped pair would still compile.
    const Tabs after{app.buildTab, app.ordersTab, app.rewardsTab, app.villagersTab, app.economyTab};
    EXPECT_EQ(after, row.after) << "build " << after.build << " orders " << after.orders << " rewards "
                                << after.rewards << " villagers " << after.villagers << " economy "
                                << after.economy;
  }
}

TEST(OpenPanel, StorageForms) {
  harness::Panel h;
  game::App& app = h.app();
  // The storage forms: the bag with the wear picker only when there are clothes.
  app.openPanel(std::string("storage:2"));
  EXPECT_EQ(app.panel, 6);
  EXPECT_TRUE(app.storagePreselect);
  EXPECT_FALSE(app.wearPicker);
  // One default entry is enough for the picker: the same name that left wearPicker false above now
  // gives tab 7 with piece 0 chosen.
  h.game().wardrobe.emplace_back();
  app.openPanel(std::string("storage:2"));
  EXPECT_EQ(app.storageTab, 7);
  EXPECT_EQ(app.bagPiece, 0);
  EXPECT_TRUE(app.wearPicker);
  // Ends on the same tab as "storage:2" does with clothes, but with storagePreselect down.
  app.openPanel(std::string("storage:3"));
  EXPECT_EQ(app.storageTab, 7);
  EXPECT_FALSE(app.storagePreselect);
}

TEST(OpenPanel, LevelUpShowsADemonstrationChest) {
  harness::Panel h;
  game::App& app = h.app();
  // Set before opening, because the times checked below are counted from appTime.
  app.appTime = 100;
  app.openPanel(std::string("levelup"));
  EXPECT_EQ(app.panel, 15);
  EXPECT_EQ(app.levelTo, 2);
  EXPECT_DOUBLE_EQ(app.levelShownAt, 100);
  EXPECT_FALSE(app.chestOpened);
  ASSERT_EQ(app.levelChest.size(), 5u);
  EXPECT_EQ(app.levelChest[0].coins, 80);
  EXPECT_EQ(app.levelChest[1].item, core::Item(30));
  EXPECT_EQ(app.levelChest[1].count, 2);
  EXPECT_EQ(app.levelChest[2].item, core::Item(31));
  EXPECT_EQ(app.levelChest[2].count, 1);
  EXPECT_EQ(app.levelChest[3].card, 6);
  EXPECT_EQ(app.levelChest[4].coins, -1);
  // At level 12: 480 coins, 6 planks, 4 bricks.
  h.game().level = 12;
  // Here the number is no tab but how long ago the chest was opened: 100 - 2.5 = 97.5, with the
  // level shown one second earlier still, at 96.5. The bare name above left the chest shut and the
  // level shown at 100.
  app.openPanel(std::string("levelup:2.5"));
  EXPECT_EQ(app.levelTo, 12);
  EXPECT_EQ(app.levelChest[0].coins, 480);
  EXPECT_EQ(app.levelChest[1].count, 6);
  EXPECT_EQ(app.levelChest[2].count, 4);
  EXPECT_TRUE(app.chestOpened);
  EXPECT_DOUBLE_EQ(app.chestOpenedAt, 97.5);
  EXPECT_DOUBLE_EQ(app.levelShownAt, 96.5);
}

// On a real new island: the names that prepare their panel's state.
class OnIsland : public ::testing::Test {
 protected:
  void SetUp() override { core::newGame(h.game(), 1000, 7, 0x5EA51DE); }
  // Counts through store::game() while the tests work on h.game(), so the comparisons hold only as
  // long as both are the same game. A house nobody lives in gives 0.
  int residents(int house) const {
    const auto& vs = store::game().villagers;
    return int(std::count_if(vs.begin(), vs.end(), [&](const core::Villager& v) { return v.home == house; }));
  }
  harness::Panel h;
};

TEST_F(OnIsland, HouseRepairAndRuinPickHousesByTheirResidents) {
  game::App& app = h.app();
  core::Game& g = h.game();
  // The starting values lie outside any real count: one finished house, even an empty one, lifts
  // most to 0 or more, so the assertion after the loop fails only when there is none. Houses still
  // being built are left out.
  int most = -1, fewest = 1 << 20;
  for (const core::Building& b : g.buildings)
    if (core::isHouse(b.kind) && b.buildEnd <= 0) most = std::max(most, residents(b.id)), fewest = std::min(fewest, residents(b.id));
  ASSERT_GE(most, 0) << "the new island has a house";
  // Far below 5000, so the coins checked below must come from opening "house".
  g.coins = 10;
  app.openPanel(std::string("house"));
  EXPECT_EQ(app.panel, 2);
  const core::Building* house = g.building(app.selectedBuilding);
  ASSERT_NE(house, nullptr);
  // Compares the number of residents and not the id, as several houses may tie for the most.
  EXPECT_EQ(residents(house->id), most);
  EXPECT_EQ(house->damage, 0);
  EXPECT_EQ(house->fireGuard, 1);
  EXPECT_GE(g.coins, 5000);

  // Closing drops selectedBuilding to 0, so the house found next was picked by "repair" and is not
  // left over from "house".
  app.closePanel();
  app.openPanel(std::string("repair"));
  EXPECT_EQ(app.panel, 2);
  ASSERT_NE(g.building(app.selectedBuilding), nullptr);
  EXPECT_EQ(g.building(app.selectedBuilding)->damage, 2);
  EXPECT_EQ(residents(app.selectedBuilding), fewest);

  app.closePanel();
  app.openPanel(std::string("ruin"));
  // "ruin" selects a building and brings its damage to 3, but opens no panel.
  EXPECT_EQ(app.panel, 0);
  ASSERT_NE(g.building(app.selectedBuilding), nullptr);
  EXPECT_EQ(g.building(app.selectedBuilding)->damage, 3);
}

TEST_F(OnIsland, PeopleAndBuildingNamesChooseTheirSubject) {
  game::App& app = h.app();
  core::Game& g = h.game();
  ASSERT_FALSE(g.villagers.empty());
  app.openPanel(std::string("wardrobe"));
  EXPECT_EQ(app.personVillager, g.villagers.front().id);
  EXPECT_EQ(app.wearSlot, 0);
  // Same panel as "wardrobe"; only wearSlot tells them apart, 0 there and -1 here.
  app.openPanel(std::string("person"));
  EXPECT_EQ(app.wearSlot, -1);

  app.openPanel(std::string("chart"));
  EXPECT_EQ(app.seaTab, 1);
  app.openPanel(std::string("fleet"));
  EXPECT_EQ(app.seaTab, 0);

  app.closePanel();
  core::Building mill;  // the new island has only town buildings, houses and fields
  mill.id = 901;
  mill.kind = core::Kind::sawmill;
  // The list may move its elements when it grows, so a Building pointer taken before this line
  // must not be used after it.
  g.buildings.push_back(mill);
  app.openPanel(std::string("building"));
  const core::Building* chosen = g.building(app.selectedBuilding);
  ASSERT_NE(chosen, nullptr);
  const core::KindDef* k = core::kind(chosen->kind);
  EXPECT_TRUE(k->group != 3 && k->group != 4 && k->group != 5);
  EXPECT_NE(chosen->kind, core::Kind::field);
  EXPECT_EQ(chosen->id, 901);

  // The sawmill is still selected here, so finding a field proves that the name made a choice of
  // its own.
  app.openPanel(std::string("field"));
  ASSERT_NE(g.building(app.selectedBuilding), nullptr);
  EXPECT_EQ(g.building(app.selectedBuilding)->kind, core::Kind::field);

  app.openPanel(std::string("zone"));
  EXPECT_EQ(app.tileCell, (std::array<int, 2>{0, 1}));

  app.openPanel(std::string("nature"));
  EXPECT_EQ(app.panel, 12);
  // The cell depends on the island, so the test looks up what stands there instead of expecting
  // fixed coordinates.
  const core::Nature* rock = g.natureAt(app.tileCell[0], app.tileCell[1]);
  ASSERT_NE(rock, nullptr);
  EXPECT_TRUE(rock->kind == core::NatureKind::stone || rock->kind == core::NatureKind::boulder);

  app.openPanel(std::string("swapsel"));
  EXPECT_EQ(app.swapGive, 14);
  EXPECT_EQ(app.swapWant, 30);
  EXPECT_EQ(app.swapAmount, 25);

  app.openPanel(std::string("load"));
  EXPECT_EQ(app.loadDest, -1);
  EXPECT_EQ(app.loadGoods, (std::map<int, int>{{30, 20}}));
  // No close in between: "board" itself has to empty the goods that "load" put in.
  app.openPanel(std::string("board"));
  EXPECT_TRUE(app.loadGoods.empty());
  EXPECT_EQ(app.loadPassengers, (std::set<int>{g.villagers.front().id}));
}

TEST_F(OnIsland, HireTakesTheSmithAwayFromTheLastSmithy) {
  game::App& app = h.app();
  core::Game& g = h.game();
  core::Building smithy;
  smithy.id = 900;
  smithy.kind = core::Kind::smithy;
  smithy.x = 1, smithy.y = 1;
  core::Villager& smith = g.villagers.front();
  smith.job = core::Job::smith;
  // The job is linked from both sides, the villager's work and the building's worker. Both are set
  // before the push_back, which stores a copy; later changes to the local smithy would not reach
  // the game.
  smith.work = 900;
  smithy.worker = smith.id;
  g.buildings.push_back(smithy);
  app.openPanel(std::string("hirelist"));
  EXPECT_EQ(app.panel, 7);
  EXPECT_EQ(app.hireFor, 900);
  // Looked up again by id, since the local smithy is not the one in the game. Both ends of the
  // link must be cleared.
  EXPECT_EQ(g.building(900)->worker, 0);
  EXPECT_EQ(g.villagers.front().job, core::Job::none);
  EXPECT_EQ(g.villagers.front().work, 0);
  app.closePanel();
  EXPECT_EQ(app.hireFor, 0);
  app.openPanel(std::string("hire"));
  EXPECT_EQ(app.panel, 2);
  EXPECT_EQ(app.selectedBuilding, 900);
}

TEST(ClosePanel, OneCloseForgetsEveryPanelsChoices) {
  harness::Panel h;
  game::App& app = h.app();
  // Gives each field a value other than its resting one, so that clean can tell a reset from a
  // field never touched.
  auto dirty = [&] {
    app.panel = 6;
    app.logOpen = {3, 4};
    app.logSeen = 12;
    app.hireFor = 5;
    app.slotsNewGame = true;
    app.wearSlot = 2;
    app.backLink = true;
    app.backPanel = 29;
    app.backChild = 2;
    app.sellItem = 3;
    app.bagPiece = 1;
    app.wearPicker = true;
    app.confirmKey = "sell";
    app.selectedBuilding = 8;
  };
  // Leaves out selectedBuilding, whose outcome depends on placing; the cases check it themselves.
  auto clean = [&](const char* how) {
    EXPECT_EQ(app.panel, 0) << how;
    EXPECT_EQ(app.logOpen, (std::array<int, 2>{-1, -1})) << how;
    EXPECT_EQ(app.logSeen, -1) << how;
    EXPECT_EQ(app.hireFor, 0) << how;
    EXPECT_FALSE(app.slotsNewGame) << how;
    EXPECT_EQ(app.wearSlot, -1) << how;
    EXPECT_FALSE(app.backLink) << how;
    EXPECT_EQ(app.backPanel, 0) << how;
    EXPECT_EQ(app.sellItem, -1) << how;
    EXPECT_EQ(app.bagPiece, -1) << how;
    EXPECT_FALSE(app.wearPicker) << how;
    EXPECT_TRUE(app.confirmKey.empty()) << how;
  };
  dirty();
  app.closePanel();
  clean("closePanel");
  EXPECT_EQ(app.selectedBuilding, 0);

  // The close button of a panel with no way back goes the same way.
  dirty();
  app.backPanel = 0;
  app.backLink = false;
  // Drawing comes first because it registers the controls a tap can hit. The box must be worked
  // out for the same window and scale, or the tap misses the button.
  h.draw([](game::App& a) { a.drawPanel(); });
  const game::PanelBox box = game::panelBox(6, 1280, 720, 1, 0);
  EXPECT_EQ(h.tap(box.x + box.w - 8, box.y + 8), harness::Tap::Ran);
  clean("close button");

  // While placing, the building being moved stays selected.
  dirty();
  app.placing = true;
  app.closePanel();
  EXPECT_EQ(app.selectedBuilding, 8);
  // dirty does not touch placing, so it is lowered by hand before the next case.
  app.placing = false;

  // Leaving for the title closes the same way and keeps the island's view.
  dirty();
  // A marker value, found again in islandView after leaving.
  app.camera.tx = 31;
  app.enterTitle();
  clean("enterTitle");
  EXPECT_EQ(app.screen, game::kTitle);
  EXPECT_FLOAT_EQ(app.islandView.tx, 31);
  EXPECT_DOUBLE_EQ(app.slotInfosAt, -100);
  EXPECT_TRUE(app.saveSoon);
}

TEST(EnterTitle, EndsPlacing) {
  harness::Panel h;
  h.app().placing = true;
  h.app().enterTitle();
  EXPECT_FALSE(h.app().placing);
  EXPECT_EQ(h.app().screen, game::kTitle);
}

}  // namespace
