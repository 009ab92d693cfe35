// Taps on the island: the order of the targets (boats, villagers, nature,
// crates, animals, then orders for the selected villager and the building,
// nature object or zone under the tap) and their radii, whether a tap changed
// anything, the number that names the thing under a point whatever is
// selected, the one-line hint of a selected villager, and the camera moving
// to a villager.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "core/island/builders.h"
#include "core/economy/hiring.h"
#include "core/island/queries.h"
#include "core/nature/wild.h"
#include "game/shell/iconatlas.h"
#include "render/scene/scene.h"
#include "tests/game/input/input_fixture.h"

namespace {

using inputtest::InputTest;

// Fixture for taps on the island. A test puts things straight into the game state `g`, turns a
// ground point into screen pixels with `screenOf`, `tileCentre` or `villagerScreen`, taps there,
// and then reads the state of `app`, the last toast, the journal or the trace log.
struct TapTest : InputTest {
  void SetUp() override {
    InputTest::SetUp();
    // Several tests search `log()` for lines starting with "trace:", so the variable is set for
    // the whole fixture; the last argument replaces a value already in the environment.
    setenv("ZTOSTREL_TRACE", "1", 1);
  }
  // The environment belongs to the process, so the variable is removed lest tests of other
  // fixtures run later with it set.
  void TearDown() override { unsetenv("ZTOSTREL_TRACE"); }

  // A villager living in a cottage at (x, z), standing in front of it by day.
  int villagerAt(int x, int z, core::Job job = core::Job::none) {
    // The id is read before anything more is added and is what callers get, so nobody depends on
    // the pointer staying good while the island grows.
    core::Building* home = core::addBuilding(g, core::Kind::cottage, x, z);
    const int homeId = home->id;
    core::Villager* v = core::addVillager(g, job);
    v->home = homeId;
    return v->id;
  }
  // Where the villager shows now, or (-1, -1).
  SDL_FPoint villagerScreen(int id) {
    // The pose is worked out for `app.now()`, so the point holds for the present clock and camera;
    // after changing either, ask again. Callers assert that x is not negative to catch the (-1,
    // -1) of a villager with no pose.
    const core::Villager* v = g.villager(id);
    float x = 0, z = 0, facing = 0;
    bool walking = false;
    // The null test has to come first, since the pose call dereferences `v`.
    if (!v || !render::Scene::villagerPose(g, *v, app.now(), 0, &x, &z, &facing, &walking)) return {-1, -1};
    return screenOf(x, 0.22f, z);
  }
  // A nature object keeps its second ground coordinate in `y`, which is the `z` of buildings,
  // villagers and the other helpers here.
  void addNature(int x, int z, core::NatureKind kind) {
    core::Nature n;
    n.x = x;
    n.y = z;
    n.kind = kind;
    g.nature.push_back(n);
  }
  // Another resident of the house of `neighbour`; by day the two stand a few pixels apart.
  int housemate(int neighbour) {
    // The neighbour is looked up by id after the new villager is added, so no pointer is held
    // across the add. The neighbour must exist, because the result is dereferenced unchecked.
    core::Villager* v = core::addVillager(g, core::Job::none);
    v->home = g.villager(neighbour)->home;
    return v->id;
  }
  // Ripe means planted, with a `ripeAt` that has passed: one second before now is enough. A
  // `ripeAt` still ahead makes the field open its panel instead of being harvested.
  void ripeField(int x, int z) {
    core::Building* field = core::addBuilding(g, core::Kind::field, x, z);
    field->planted = 1;
    field->crop = core::Item::wheat;
    field->ripeAt = app.now() - 1;
  }
  // The ground is stored row by row, so the index is z * width + x. Nothing checks the range: both
  // coordinates must lie inside the grid.
  void water(int x, int z) { g.ground[size_t(z * core::kGridSize + x)] = std::uint8_t(core::Ground::Water); }
  // A new island of the fixture's own, nobody selected, nothing being placed.
  void clearIsland() {
    // The table tests run many cases in one fixture, so whatever a case left in `app` has to go
    // along with its island: ids kept there would point at things of the old one. The camera is
    // not reset here; the loops do that themselves.
    harness::flatIsland(g, inputtest::kNoon);
    g.inventory.fill(0);  // room for what the island yields
    // A ghost left over from the case before would take the next tap ahead of every other target.
    app.cancelPlace();
    app.selectedVillager = app.scene.selectedVillager = 0;
    app.selectedBuilding = 0;
    app.panel = 0;
  }
};

// The two villagers stand ten tiles apart, so neither tap can mean the other one. They have no
// job, which is why the toast on selecting is the "nojob" hint.
TEST_F(TapTest, TapSelectsAVillagerAndASecondTapDeselects) {
  const int first = villagerAt(10, 10), second = villagerAt(20, 10);
  const SDL_FPoint a = villagerScreen(first), b = villagerScreen(second);
  ASSERT_GE(a.x, 0);
  tapAt(a);
  EXPECT_EQ(app.selectedVillager, first);
  // The app and the scene each keep the selected id, and a tap has to change both.
  EXPECT_EQ(app.scene.selectedVillager, first);
  EXPECT_EQ(lastToast(), g.villager(first)->name + ": " + i18n::tr("hint.nojob"));
  // The count is compared because the text would prove nothing: with no new toast, the last one is
  // still that of the selection.
  const size_t toasts = app.toasts.size();
  tapAt(a);
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_EQ(app.toasts.size(), toasts);  // no toast for deselecting
  tapAt(b);
  EXPECT_EQ(app.selectedVillager, second);
  // The trace prints whole pixels, so the expected text cuts the fractions off in the same way. It
  // stops at "tile ", leaving the tile itself open.
  EXPECT_NE(log().find("trace: click " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) + " -> tile "),
            std::string::npos);
}

// The reach grows with the interface scale: 26 pixels at scale 1, so 25 hits and 26.5 misses; 52
// at scale 2, so 51 hits and 53 misses.
TEST_F(TapTest, VillagerRadiusIsTwentySixScaledPixels) {
  struct Case {
    float scale, offset;
    bool hits;
  };
  for (const Case c : {Case{1, 25, true}, Case{1, 26.5f, false}, Case{2, 51, true}, Case{2, 53, false}}) {
    // A fresh house and villager for each case, with the selection cleared below: a selected
    // villager afterwards can then come from this tap alone.
    g.buildings.clear();
    g.villagers.clear();
    const int id = villagerAt(10, 10);
    app.selectedVillager = 0;
    app.uiScale = c.scale;
    const SDL_FPoint p = villagerScreen(id);
    // Straight up the screen: away from the house's tile, over open ground.
    app.clickWorld(p.x, p.y - c.offset);
    EXPECT_EQ(app.selectedVillager != 0, c.hits) << c.scale << " " << c.offset;
  }
}

// The boat's spot is put on the villager's own ground position, so one tap reaches both and the
// order of the targets alone decides.
TEST_F(TapTest, BoatsComeBeforeVillagers) {
  const int id = villagerAt(10, 10);
  const core::Villager* v = g.villager(id);
  float x = 0, z = 0, facing = 0;
  bool walking = false;
  ASSERT_TRUE(render::Scene::villagerPose(g, *v, app.now(), 0, &x, &z, &facing, &walking));
  // An id of -1 stands for the trader's ship. The other spots carry the id of a vessel in
  // `g.vessels`, whose type decides the panel: 20 for the cargo ship, 26 for the rowing boat.
  app.scene.vesselSpots.push_back({-1, x, z});  // the trader's ship right there
  tapAt(villagerScreen(id));
  EXPECT_EQ(app.panel, 28);
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_NE(journal().find("tap trader ship"), std::string::npos);
  // A cargo boat opens the fleet view; the home rowing boat its crew.
  app.panel = 0;
  core::Vessel cargo;
  cargo.id = 5;
  cargo.type = core::VesselType::CargoShip;
  core::Vessel rowboat;
  rowboat.id = 6;
  rowboat.type = core::VesselType::Rowboat;
  g.vessels = {cargo, rowboat};
  app.scene.vesselSpots = {{5, x, z}};
  // Starts on another tab, so that the 0 checked below shows the tap resetting it.
  app.seaTab = 1;
  tapAt(villagerScreen(id));
  EXPECT_EQ(app.panel, 20);
  EXPECT_EQ(app.seaTab, 0);
  EXPECT_NE(journal().find("tap vessel #5"), std::string::npos);
  app.panel = 0;
  app.scene.vesselSpots = {{6, x, z}};
  tapAt(villagerScreen(id));
  EXPECT_EQ(app.panel, 26);
  EXPECT_EQ(app.crewVessel, 6);
}

// With several crates in reach the order of the list wins. The tap lies 0.7 of the way from the
// first to the second: were they 30 pixels apart, it would be 21 from the first and 9 from the
// second, yet the first opens and crate 2 stays.
TEST_F(TapTest, TheFirstCrateInReachOpensNotTheNearest) {
  core::Game::Drift near{1, 20, 20, 5}, nearer{2, 21, 20, 6};
  g.drifts = {near, nearer};
  // Between the two crates, closer to the second.
  const SDL_FPoint a = screenOf(20.5f, 0.12f, 20.5f), b = screenOf(21.5f, 0.12f, 20.5f);
  const float px = a.x + 0.7f * (b.x - a.x), py = a.y + 0.7f * (b.y - a.y);
  // Guards the premise: if the first crate were out of reach, the second would open rightly and
  // the test would prove nothing about order.
  ASSERT_LE(std::hypot(px - a.x, py - a.y), 28);
  tapAt(px, py);
  ASSERT_EQ(g.drifts.size(), 1u);
  EXPECT_EQ(g.drifts[0].id, 2);
  EXPECT_EQ(lastToast(), i18n::tr("drift.got"));
  EXPECT_TRUE(app.saveSoon);
}

// The last field of a crate is the roll that fixes its contents, so the table picks rolls with a
// known result: 6 gives 20 coins, 1055 gives three wood.
TEST_F(TapTest, AnOpenedCrateFloatsTheIconOfWhatWasInIt) {
  g.inventory.fill(0);  // room for the goods
  const struct {
    const char* what;
    std::uint32_t roll;
    int coins;
    std::string text;
    int icon;
  } cases[] = {
      {"20 coins", 6, 0, "+20", game::kCoinCell},
      {"three wood", 1055, 0, "+3\u00D7", game::itemCell(int(core::Item::wood))},
      // The purse takes nothing more: still the coin, not the star of an empty reward.
      {"coins into a full purse", 6, std::numeric_limits<int>::max(), "+", game::kCoinCell},
  };
  for (const auto& c : cases) {
    g.coins = c.coins;
    g.drifts = {{7, 20, 20, c.roll}};
    // Emptied so that the count of one below covers this tap's floater alone.
    app.floaters.clear();
    tapAt(screenOf(20.5f, 0.12f, 20.5f));
    ASSERT_TRUE(g.drifts.empty()) << c.what;
    ASSERT_EQ(app.floaters.size(), 1u) << c.what;
    EXPECT_EQ(app.floaters[0].icon, c.icon) << c.what;
    // `rfind` with position 0 can match at the start only, so this is a prefix test. For the full
    // purse the prefix is just "+", which leaves the amount open.
    EXPECT_EQ(app.floaters[0].text.rfind(c.text, 0), 0u) << c.what << ": " << app.floaters[0].text;
  }
}

// The same pixel means two things. It lies at x = 21.15, on the house's tile but 0.15 past the
// edge of the tree's tile: with nobody selected the building opens, with a feller selected the tap
// is an order to fell the tree.
TEST_F(TapTest, TreeBesideABuildingDependsOnTheSelection) {
  g.inventory.fill(0);
  core::addBuilding(g, core::Kind::cottage, 21, 20);  // covers 21..22 x 20..21
  addNature(20, 20, core::NatureKind::pine);
  const int feller = villagerAt(5, 5, core::Job::feller);
  // On the house's tile, close to the tree.
  const SDL_FPoint p = screenOf(21.15f, 0, 20.5f);
  tapAt(p);
  EXPECT_EQ(app.panel, 2);  // the building's panel
  // Besides checking the first tap, this proves that the "nature hit" found later in the same log
  // comes from the second.
  EXPECT_EQ(log().find("trace: nature hit"), std::string::npos);
  app.panel = 0;
  app.selectedVillager = feller;
  tapAt(p);
  EXPECT_NE(log().find("trace: nature hit 20,20"), std::string::npos);
  EXPECT_NE(log().find("trace: gather msg.ok"), std::string::npos) << log();
  // An accepted order uses up the selection; a refused one, as for the regrowing bush in the next
  // test, leaves the villager selected.
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_EQ(app.panel, 0);
  EXPECT_TRUE(app.saveSoon);
}

TEST_F(TapTest, RegrowingBushKeepsTheVillagerSelected) {
  g.inventory.fill(0);
  addNature(30, 30, core::NatureKind::berryBush);
  // Born 10 seconds ago and needing 130, the bush has 120 seconds left, which the toast shows as
  // "2:00".
  g.nature.back().bornAt = app.now() - 10;
  g.nature.back().growSeconds = 130;
  const int forager = villagerAt(5, 5, core::Job::forager);
  app.selectedVillager = forager;
  tapAt(screenOf(30.5f, 0.05f, 30.5f));
  EXPECT_EQ(app.selectedVillager, forager);
  ASSERT_FALSE(app.toasts.empty());
  EXPECT_TRUE(app.toasts.back().important);
  EXPECT_EQ(lastToast(), i18n::fmt("gather.growing", {"2:00"}));
}

// One tap does two things here: it drops the selected villager and opens the zone's panel.
TEST_F(TapTest, BareGroundInAClosedZoneDeselectsAndOpensTheZone) {
  const int id = villagerAt(5, 5);
  g.zoneOpen[size_t(3 * 4 + 2)] = 0;  // zone column 2, row 3: tiles 24..35 x 36..47
  app.selectedVillager = id;
  tapAt(tileCentre(30, 40));
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_EQ(app.panel, 11);
  // `tileCell` depends on the panel: for panel 11 it holds the zone's column and row, here 30 / 12
  // = 2 and 40 / 12 = 3; for the nature panel further down it holds the tile itself.
  EXPECT_EQ(app.tileCell[0], 2);
  EXPECT_EQ(app.tileCell[1], 3);
  // Open ground clears the building selection and opens nothing.
  app.panel = 0;
  // Any id other than 0 will do, since the test is about clearing it and never looks the building
  // up.
  app.selectedBuilding = 4;
  tapAt(tileCentre(15, 15));
  EXPECT_EQ(app.selectedBuilding, 0);
  EXPECT_EQ(app.panel, 0);
  // A rock in an open zone opens the nature panel on its cell.
  addNature(16, 30, core::NatureKind::stone);
  tapAt(tileCentre(16, 30));
  EXPECT_EQ(app.panel, 12);
  EXPECT_EQ(app.tileCell[0], 16);
  EXPECT_EQ(app.tileCell[1], 30);
}

TEST_F(TapTest, RipeFieldHarvestsUnripeOpensItsPanel) {
  g.inventory.fill(0);
  core::Building* field = core::addBuilding(g, core::Kind::field, 10, 30);
  const int id = field->id;
  field->planted = 1;
  field->crop = core::Item::wheat;
  field->ripeAt = app.now() + 100;
  tapAt(tileCentre(10, 30));
  EXPECT_EQ(app.panel, 3);
  EXPECT_EQ(app.selectedBuilding, id);
  // Closed by hand, so that a 0 after the next tap shows that harvesting opens no panel.
  app.panel = 0;
  g.building(id)->ripeAt = app.now() - 1;
  // The stock is compared before and after, so the test does not depend on how much a field
  // yields.
  const int wheat = g.inventory[0];
  tapAt(tileCentre(10, 30));
  EXPECT_EQ(app.panel, 0);
  EXPECT_GT(g.inventory[0], wheat);
  EXPECT_EQ(g.building(id)->planted, 0);
}

// The warehouse, town hall and market have panels of their own; the bakery gets the general
// building panel 2, the same one the cottage opened in the tree test.
TEST_F(TapTest, BuildingsOpenTheirPanels) {
  struct Case {
    core::Kind kind;
    int panel;
  };
  for (const Case c : {Case{core::Kind::warehouse, 6}, Case{core::Kind::townhall, 7}, Case{core::Kind::market, 4},
                       Case{core::Kind::bakery, 2}}) {
    g.buildings.clear();
    core::addBuilding(g, c.kind, 20, 20);
    app.panel = 0;
    // A leftover value that opening the town hall has to clear; for the other kinds it is not
    // checked.
    app.hireFor = 9;
    tapAt(tileCentre(20, 20));
    EXPECT_EQ(app.panel, c.panel) << core::kindKey(c.kind);
    if (c.panel == 7) {
      EXPECT_EQ(app.hireFor, 0);
    }
  }
}

TEST_F(TapTest, AWildAnimalWithoutAHunterGivesTheTip) {
  core::Wild deer;
  deer.id = 1;
  deer.kind = core::WildKind::Deer;
  deer.x = 30.5f;
  deer.z = 20.5f;
  g.wilds.push_back(deer);
  float x = 0, z = 0;
  // The tap goes where the animal is at this moment, asked from the game, not where its fields
  // placed it. The two null arguments are results this test has no use for.
  core::wildPos(g, g.wilds[0], app.now(), &x, &z, nullptr, nullptr);
  tapAt(screenOf(x, 0.25f, z));
  EXPECT_EQ(lastToast(), i18n::fmt("hunt.tip", {i18n::tr("wild.deer")}));
}

// The field has nothing planted, so the tap is an order to the farmer and no harvest. The order is
// taken although it is night: the toast names the farmer and the selection ends, as with an order
// carried out at once.
TEST_F(TapTest, AtNightAnOrderWaitsForTheMorning) {
  core::addBuilding(g, core::Kind::field, 30, 30);
  const int farmer = villagerAt(5, 5, core::Job::farmer);
  setClock(inputtest::kNight);
  app.selectedVillager = farmer;
  tapAt(tileCentre(30, 30));
  EXPECT_EQ(lastToast(), i18n::fmt("night.later", {g.villager(farmer)->name}));
  EXPECT_EQ(app.selectedVillager, 0);
}

// The hint is asked for a villager that is never added to the island, so its fields can be changed
// from step to step. Childhood and the strike are tried one at a time, before the jobs.
TEST_F(TapTest, SelectHintFollowsTheFirstRule) {
  core::Building* bakery = core::addBuilding(g, core::Kind::bakery, 30, 30);
  const int bakeryId = bakery->id;
  core::Villager v;
  v.child = 1;
  EXPECT_EQ(app.selectHint(v), i18n::tr("hint.child"));
  v.child = 0;
  g.strike = 1;
  EXPECT_EQ(app.selectHint(v), i18n::tr("hint.strike"));
  g.strike = 0;
  struct Case {
    core::Job job;
    int work;
    const char* key;
  };
  const Case cases[] = {
      {core::Job::farmer, 0, "hint.farmer"},     {core::Job::fisher, 0, "hint.fisher"},
      {core::Job::hunter, 0, "hint.hunter"},     {core::Job::feller, 0, "hint.feller"},
      {core::Job::quarrier, 0, "hint.quarrier"}, {core::Job::forager, 0, "hint.forager"},
      {core::Job::none, 0, "hint.nojob"},        {core::Job::baker, 0, "gather.hint"},
  };
  for (const Case& c : cases) {
    v.job = c.job;
    // A `work` of 0 means no workplace. The baker shows the difference: without one the hint is
    // the general "gather.hint", with the bakery's id it names the bakery.
    v.work = c.work;
    // On, so that the jobs give their own hints: the feller, once it is switched off below, gets
    // "hint.auto_off" instead of "hint.feller".
    v.autoWork = 1;
    EXPECT_EQ(app.selectHint(v), i18n::tr(c.key)) << c.key;
  }
  v.job = core::Job::baker;
  v.work = bakeryId;
  EXPECT_EQ(app.selectHint(v), i18n::fmt("hint.work", {i18n::tr("bld.bakery")}));
  v.job = core::Job::feller;
  v.work = 0;
  v.autoWork = 0;
  // The premise of the last check: the "off" hint makes sense for a job that can run by itself.
  ASSERT_TRUE(core::autoJob(core::Job::feller));  // fellers work by themselves when on
  EXPECT_EQ(app.selectHint(v), i18n::tr("hint.auto_off"));
}

// By night the villager is indoors, so the camera goes to the middle of the house: (10, 12) plus
// half of its 2 by 2 tiles gives (11, 13).
TEST_F(TapTest, FocusOnASleepingVillagerCentresOnItsHouse) {
  const int id = villagerAt(10, 12);
  setClock(inputtest::kNight);
  // Starts away from 6, the zoom that focusing asks for, so that the change can be seen.
  app.camera.zoomGoal = 12;
  app.panel = 7;
  app.appTime = 3;
  app.focusVillager(id);
  EXPECT_EQ(app.panel, 0);
  EXPECT_FLOAT_EQ(app.followX, 11);  // a cottage is 2 by 2
  EXPECT_FLOAT_EQ(app.followZ, 13);
  EXPECT_FLOAT_EQ(app.camera.zoomGoal, 6);
  EXPECT_EQ(app.followVillager, id);
  // Following lasts four seconds from `appTime`: 3 + 4 = 7.
  EXPECT_DOUBLE_EQ(app.followUntil, 7);
  EXPECT_EQ(app.scene.focusedVillager, id);
  EXPECT_EQ(lastToast(), i18n::fmt("people.sleeping", {g.villager(id)->name}));
  app.focusVillager(999);  // nobody: nothing changes
  EXPECT_EQ(app.followVillager, id);
}

TEST_F(TapTest, PlacingGhostTapsComeFirst) {
  const int id = villagerAt(10, 10);
  app.startPlacing(core::Kind::cottage);
  tapAt(villagerScreen(id));  // over a villager: only the ghost moves
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_TRUE(app.ghostPinned);
}

// `clickWorld` returns whether the tap had an effect. The same bare tile gives both answers: false
// with nothing selected, true when the tap drops a selection or sets a ghost down.
TEST_F(TapTest, ATapSaysWhetherItChangedAnything) {
  struct Case {
    const char* what;
    std::function<SDL_FPoint()> setUp;  // where the tap lands
    bool acted;
    // Left null in the cases where nothing should happen; the loop then checks the returned value
    // alone.
    std::function<bool()> done;  // what it did, when it acted
  };
  const Case cases[] = {
      {"bare ground, nothing selected", [this] { return tileCentre(15, 15); }, false, nullptr},
      {"open water, nothing selected",
       [this] {
         water(15, 15);
         return tileCentre(15, 15);
       },
       false, nullptr},
      {"beyond the island, nothing selected",
       [this] {
         app.camera.tx = -30;  // the middle of the screen 54 tiles west of the island's middle
         return SDL_FPoint{640, 360};
       },
       false, nullptr},
      {"bare ground, a villager selected",
       [this] {
         app.selectedVillager = villagerAt(5, 5);
         return tileCentre(15, 15);
       },
       true, [this] { return app.selectedVillager == 0; }},
      {"bare ground, a building selected",
       [this] {
         app.selectedBuilding = core::addBuilding(g, core::Kind::bakery, 5, 5)->id;
         return tileCentre(15, 15);
       },
       true, [this] { return app.selectedBuilding == 0; }},
      {"a villager", [this] { return villagerScreen(villagerAt(20, 22)); }, true,
       [this] { return app.selectedVillager == g.villagers.front().id; }},
      {"a ripe field",
       [this] {
         ripeField(10, 30);
         return tileCentre(10, 30);
       },
       true, [this] { return g.buildings.front().planted == 0 && app.panel == 0; }},
      {"a rock",
       [this] {
         addNature(16, 30, core::NatureKind::stone);
         return tileCentre(16, 30);
       },
       true, [this] { return app.panel == 12; }},
      {"bare ground in a closed zone",
       [this] {
         g.zoneOpen[size_t(3 * 4 + 2)] = 0;  // tiles 24..35 x 36..47
         return tileCentre(30, 40);
       },
       true, [this] { return app.panel == 11; }},
      {"bare ground while placing a well",
       [this] {
         app.startPlacing(core::Kind::well);
         return tileCentre(15, 15);
       },
       true, [this] { return app.ghostPinned; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearIsland();
    // Set before `setUp`, which projects its point through the camera and may move it. Without
    // this, the case beyond the island would leave its -30 to the cases after it.
    app.camera.tx = 24;
    const SDL_FPoint p = c.setUp();
    ASSERT_GE(p.x, 0);
    ASSERT_GE(p.y, 0);
    EXPECT_EQ(app.clickWorld(p.x, p.y), c.acted);
    if (c.done) {
      EXPECT_TRUE(c.done());
    }
  }
  app.camera.tx = 24;
}

// `worldPick` gives a number for what lies under a point, 0 for nothing. It has to stay the same
// while a tap changes the selection, the ghost or the field, and differ between neighbouring
// things.
TEST_F(TapTest, APickNamesTheThingUnderAPointWhateverIsSelected) {
  enum class Expect { Same, Different, None };
  struct Case {
    const char* what;
    // Sets the island up and says where the two picks are taken.
    std::function<void(SDL_FPoint*, SDL_FPoint*)> setUp;
    // Runs after the first pick and before the second. A failed ASSERT inside it leaves this
    // function only, so the second pick is still taken and compared.
    std::function<void()> between;  // what changes between the two picks
    Expect expect;
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"the preview's tile, before and after a tap sets it down there",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         app.startPlacing(core::Kind::cottage);
         *a = *b = tileCentre(20, 20);
       },
       [this] {
         const SDL_FPoint p = tileCentre(20, 20);
         ASSERT_TRUE(app.clickWorld(p.x, p.y));
         ASSERT_TRUE(app.ghostPinned);
       },
       Expect::Same},
      {"a villager under the preview, before and after a tap sets it down there: the tile",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         const int id = villagerAt(20, 22);
         // While a ghost is being placed the villager under the point does not count, so both
         // picks name the tile.
         app.startPlacing(core::Kind::well);
         *a = *b = villagerScreen(id);
       },
       [this] {
         const SDL_FPoint p = villagerScreen(g.villagers.front().id);
         ASSERT_TRUE(app.clickWorld(p.x, p.y));
         ASSERT_EQ(app.selectedVillager, 0);
       },
       Expect::Same},
      {"two villagers of one house a few pixels apart",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         const int first = villagerAt(20, 22), second = housemate(first);
         *a = villagerScreen(first);
         *b = villagerScreen(second);
         // The bounds keep the case meaningful: the two points are further apart than the drag
         // threshold and still less than 32 pixels from each other, and the picks must tell them
         // apart.
         ASSERT_GT(std::hypot(a->x - b->x, a->y - b->y), game::kDragThreshold);
         ASSERT_LT(std::hypot(a->x - b->x, a->y - b->y), 32);
       },
       nothing, Expect::Different},
      {"a villager, before and after a tap selects it",
       [this](SDL_FPoint* a, SDL_FPoint* b) { *a = *b = villagerScreen(villagerAt(20, 22)); },
       [this] {
         const SDL_FPoint p = villagerScreen(g.villagers.front().id);
         ASSERT_TRUE(app.clickWorld(p.x, p.y));
         ASSERT_NE(app.selectedVillager, 0);
       },
       Expect::Same},
      {"a house's tile beside a tree, before and after a feller is selected",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         // The layout of the tree test above, where selecting a feller changes what a tap does.
         // The pick must not follow that change.
         core::addBuilding(g, core::Kind::cottage, 21, 20);
         addNature(20, 20, core::NatureKind::pine);
         *a = *b = screenOf(21.15f, 0, 20.5f);  // where a selected feller is sent to the tree
       },
       [this] { app.selectedVillager = villagerAt(5, 5, core::Job::feller); }, Expect::Same},
      {"a ripe field, before and after a tap harvests it",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         ripeField(10, 30);
         *a = *b = tileCentre(10, 30);
       },
       [this] {
         const SDL_FPoint p = tileCentre(10, 30);
         ASSERT_TRUE(app.clickWorld(p.x, p.y));
         ASSERT_EQ(g.buildings.front().planted, 0);
       },
       Expect::Same},
      {"two fields side by side",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         // The fields start two tiles apart, and the points lie 0.4 of a tile to either side of
         // the border at x = 12.
         ripeField(10, 30);
         ripeField(12, 30);
         *a = screenOf(11.6f, 0, 30.5f);
         *b = screenOf(12.4f, 0, 30.5f);
       },
       nothing, Expect::Different},
      {"a rock and the bare tile beside it",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         addNature(16, 30, core::NatureKind::stone);
         *a = tileCentre(16, 30);
         *b = tileCentre(19, 30);
       },
       nothing, Expect::Different},
      {"two bare tiles", [this](SDL_FPoint* a, SDL_FPoint* b) {
         *a = tileCentre(15, 15);
         *b = tileCentre(16, 15);
       },
       nothing, Expect::Different},
      {"open water",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         water(15, 15);
         *a = *b = tileCentre(15, 15);
       },
       nothing, Expect::None},
      {"beyond the island",
       [this](SDL_FPoint* a, SDL_FPoint* b) {
         app.camera.tx = -30;
         *a = *b = SDL_FPoint{640, 360};
       },
       nothing, Expect::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearIsland();
    app.camera.tx = 24;
    // Off the screen until `setUp` fills them in, so a case that forgets a point fails the asserts
    // below.
    SDL_FPoint a{-1, -1}, b{-1, -1};
    c.setUp(&a, &b);
    ASSERT_GE(std::min(a.x, a.y), 0);  // on the screen
    ASSERT_GE(std::min(b.x, b.y), 0);
    const std::uint64_t first = app.worldPick(a.x, a.y);
    c.between();
    const std::uint64_t second = app.worldPick(b.x, b.y);
    switch (c.expect) {
      case Expect::Same:
        // Without this, two picks of nothing would count as the same thing, 0 being equal to 0.
        EXPECT_NE(first, 0u);
        EXPECT_EQ(first, second);
        break;
      case Expect::Different:
        // Both must name something: a 0 on one side would differ from the other without telling
        // two things apart.
        EXPECT_NE(first, 0u);
        EXPECT_NE(second, 0u);
        EXPECT_NE(first, second);
        break;
      case Expect::None:
        EXPECT_EQ(first, 0u);
        EXPECT_EQ(second, 0u);
        break;
    }
  }
  app.camera.tx = 24;
}

}  // namespace
