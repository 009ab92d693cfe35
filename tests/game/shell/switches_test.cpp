// The test switches: the table itself (55 rows, the intro list, the help
// lines) and what every switch does, each applied by its own start-up stage
// on a new island without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/building/buildcmds.h"
#include "core/island/newgame.h"
#include "core/island/queries.h"
#include "core/model/calendar.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "core/trade/festival.h"
#include "core/trade/trader.h"
#include "game/shell/startup.h"
#include "game/shell/switches.h"
#include "tests/game/harness/panel_harness.h"

namespace {

using game::SwitchWhen;

// Checks the switch table row by row, then sets environment variables, runs one start-up stage
// over them and compares what changed in the game, the app or the run settings. The fixture builds
// a rich new island whose app clock stands at kNow, and its apply() hands a stage just the parts
// it works on. The environment belongs to the whole process, and so do the festival, trader and
// clock shifts, so tests put them back themselves. Within a test the order is set, apply, check,
// clear: a variable left set would be applied again by the next run of its stage.
constexpr double kNow = 1.8e9;

// Walks the table rather than a list of its own, so a new row is cleared here without further
// work. It also drops values exported by the shell that started the tests.
void clearSwitches() {
  for (const game::Switch& row : game::switchTable()) unsetenv(row.name);
}

TEST(SwitchTable, FiftyFiveSwitchesEachAppliedOnceOrNamedWhereTheyAreRead) {
  const auto table = game::switchTable();
  EXPECT_EQ(table.size(), 55u);
  std::set<std::string> names, intro;
  for (const game::Switch& row : table) {
    // insert() reports false in second when the name is already in the set, which is how a
    // repeated row shows up.
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    // rfind with position 0 can match at the very start only, so a result of 0 means the name
    // begins with the prefix.
    EXPECT_EQ(std::string(row.name).rfind("ZTOSTREL_", 0), 0u) << row.name;
    if (row.when == SwitchWhen::Elsewhere)
      EXPECT_TRUE(row.where && *row.where) << row.name << " says who reads it";
    else
      EXPECT_TRUE(row.apply) << row.name << " has an apply step";
    if (row.intro) intro.insert(row.name);
  }
  // The sets are compared whole, so giving a row the intro flag or taking it away fails here until
  // this list is changed too.
  const std::set<std::string> expected = {
      "ZTOSTREL_PANEL", "ZTOSTREL_LC_PANELS", "ZTOSTREL_PLACE",   "ZTOSTREL_NOHUD",  "ZTOSTREL_ICON",
      "ZTOSTREL_DEMO",  "ZTOSTREL_LEVEL",     "ZTOSTREL_LOOK",    "ZTOSTREL_FOCUS",  "ZTOSTREL_ZOOM",
      "ZTOSTREL_ROT",   "ZTOSTREL_GATHER",    "ZTOSTREL_FARM",    "ZTOSTREL_SHIP",   "ZTOSTREL_WOLF",
      "ZTOSTREL_SHOT",  "ZTOSTREL_STOW",      "ZTOSTREL_LAUNCH",  "ZTOSTREL_FEST",   "ZTOSTREL_TRADER",
      "ZTOSTREL_SITES", "ZTOSTREL_FP",        "ZTOSTREL_SELECT",  "ZTOSTREL_ICONS",  "ZTOSTREL_LOGOPEN",
      "ZTOSTREL_LOCKALL"};
  EXPECT_EQ(intro, expected);
  // The help lists the 48 rows with an example, in table order; the 23 that
  // nothing read before are among them and now have an apply step or a reader.
  const std::string help = game::helpText();
  // Position of the row found last. It starts at 0 and the test below is strict, so the help needs
  // some text before its first switch.
  std::size_t at = 0;
  int listed = 0;
  for (const game::Switch& row : table) {
    // The equals sign ends the name, so ZTOSTREL_ICON does not match the line of ZTOSTREL_ICONS,
    // nor ZTOSTREL_SHOT that of ZTOSTREL_SHOT_AT.
    const std::size_t found = help.find(std::string("  ") + row.name + "=");
    if (!row.example) {
      EXPECT_EQ(found, std::string::npos) << row.name;
      continue;
    }
    // Stops the test on a missing row; otherwise npos would be stored in at and each later row
    // would seem out of order.
    ASSERT_NE(found, std::string::npos) << row.name;
    EXPECT_GT(found, at) << row.name << " out of order";
    at = found;
    ++listed;
  }
  EXPECT_EQ(listed, 48);
}

TEST(SwitchTable, IntroSwitchesCountOnlyWhenNotEmpty) {
  clearSwitches();
  EXPECT_FALSE(game::introSwitchSet());
  setenv("ZTOSTREL_LOCKALL", "", 1);
  EXPECT_FALSE(game::introSwitchSet());
  setenv("ZTOSTREL_LOCKALL", "1", 1);
  EXPECT_TRUE(game::introSwitchSet());
  clearSwitches();
  setenv("ZTOSTREL_ICONS", "", 1);  // counts when present for the frame, not for the intro
  EXPECT_FALSE(game::introSwitchSet());
  EXPECT_NE(game::switchValue("ZTOSTREL_ICONS"), nullptr);
  clearSwitches();
}

// A new island with a docked rowboat pair, a field, a finished cottage and
// stock, so that every switch has something to act on.
struct Switches : ::testing::Test {
  harness::Panel h;
  // The variables go first, so nothing from outside reaches the island. The game is made 100
  // seconds before kNow from fixed numbers, which leaves room for placeKind to build at kNow - 50,
  // after the start and before the moment the switches are applied.
  void SetUp() override {
    clearSwitches();
    core::newGame(h.game(), kNow - 100, 7, 0x5EA51DE);
    core::Game& g = h.game();
    g.coins = 100000;
    g.zoneOpen.fill(1);
    h.app().clockOrigin = kNow;
    h.app().timeScale = 0;  // the clock stands at kNow: what a switch stamps with now() is known
    // Two boats are needed to tell the values of ZTOSTREL_STOW apart: "1" puts away the first,
    // "all" puts away both.
    for (int i = 0; i < 2; ++i) {
      core::Vessel boat;
      boat.id = g.nextVesselId++;
      boat.home = g.isleId;
      g.vessels.push_back(boat);
    }
  }
  // The two shifts are kept outside the Game, so dropping the fixture's island would not undo them
  // and a later test would see a moved festival or trader.
  void TearDown() override {
    clearSwitches();
    core::resetFestivalShift();
    core::resetTraderShift();
  }
  // Applies one stage with the switches given, then the check.
  void apply(SwitchWhen when, const std::vector<std::pair<const char*, const char*>>& env,
             game::RunSwitches* run = nullptr) {
    // Overwrites a value already set, but leaves other switches from an earlier call in place;
    // callers run clearSwitches() between two calls.
    for (const auto& [name, value] : env) setenv(name, value, 1);
    game::SwitchTarget target;
    target.now = kNow;
    target.run = run;
    // The Run and Clock stages get no game, the Game stage gets no app, and the View stage gets
    // both.
    if (when == SwitchWhen::Game || when == SwitchWhen::View) target.game = &h.game();
    if (when == SwitchWhen::View) target.app = &h.app();
    game::applySwitches(when, target);
  }
  // Returns the new building's id, or 0 when core::place refuses, so a caller can assert on the id
  // before relying on the building.
  int placeKind(int kind, int x, int z) {
    int id = 0;
    const core::Result r = core::place(h.game(), core::Kind(kind), x, z, kNow - 50, &id, 0);
    return r == core::Result::ok ? id : 0;
  }
};

TEST_F(Switches, GameSwitchesSetUpTheIsland) {
  core::Game& g = h.game();
  // A new island may already have wilds, so the two added by the switch are found by counting on
  // from here.
  const std::size_t wilds = g.wilds.size();
  apply(SwitchWhen::Game, {{"ZTOSTREL_LEVEL", "1000000"}, {"ZTOSTREL_WOLF", "20,14"}, {"ZTOSTREL_SHIP", "1"}});
  // The level asked for, 1000000, is held to the upper limit of 100000, and chestSeen is set to
  // the same value.
  EXPECT_EQ(g.level, 100000);
  EXPECT_EQ(g.chestSeen, 100000);
  EXPECT_GE(g.inventory[30], 20);
  ASSERT_EQ(g.wilds.size(), wilds + 2);
  EXPECT_EQ(int(g.wilds[wilds].kind), 3);
  EXPECT_EQ(g.wilds[wilds].x, 20);
  EXPECT_EQ(g.wilds[wilds].seed, 11u);
  // The second animal stands 1.5 to the side of the first, 20 + 1.5 = 21.5, and takes the next
  // seed.
  EXPECT_EQ(int(g.wilds[wilds + 1].kind), 0);
  EXPECT_EQ(g.wilds[wilds + 1].x, 21.5f);
  EXPECT_EQ(g.wilds[wilds + 1].seed, 12u);
  if (g.shipState != 1) { EXPECT_EQ(g.shipBack, 0); }
  clearSwitches();
  // The lower limit: level 0 is raised to 1.
  apply(SwitchWhen::Game, {{"ZTOSTREL_LEVEL", "0"}});
  EXPECT_EQ(g.level, 1);
}

TEST_F(Switches, GatherersFarmerAndHunterGoToWork) {
  core::Game& g = h.game();
  ASSERT_GE(g.villagers.size(), 3u);
  for (core::Villager& v : g.villagers) v.job = core::Job::none;  // farmers tend fields, not trees
  apply(SwitchWhen::Game, {{"ZTOSTREL_GATHER", "3"}});
  EXPECT_EQ(g.gathers.size(), 3u);
  // Emptied between the steps so that the next count belongs to one switch alone.
  g.gathers.clear();
  const int field = placeKind(0, 30, 30);
  ASSERT_NE(field, 0);
  // With ZTOSTREL_GATHER still set, the stage would apply it again beside the farm switch and the
  // count of one could not be relied on.
  clearSwitches();
  apply(SwitchWhen::Game, {{"ZTOSTREL_FARM", "1"}});
  ASSERT_EQ(g.gathers.size(), 1u);
  EXPECT_EQ(g.gathers[0].villagerId, g.villagers[0].id);
  g.gathers.clear();
  clearSwitches();
  // Both switches go through the same stage run, so there are animals on the island for the first
  // villager, who becomes the hunter.
  apply(SwitchWhen::Game, {{"ZTOSTREL_WOLF", "20,14"}, {"ZTOSTREL_HUNT", "1"}});
  EXPECT_EQ(g.villagers[0].job, core::Job::hunter);
  EXPECT_EQ(g.gathers.size(), 1u);
}

TEST_F(Switches, DemoVillageHasOneOfEveryKindAndThreeSitesWithSites) {
  core::Game& g = h.game();
  apply(SwitchWhen::Game, {{"ZTOSTREL_DEMO", "1"}, {"ZTOSTREL_SITES", "1"}});
  EXPECT_GE(g.level, 15);
  EXPECT_GE(g.coins, 100000);
  EXPECT_GE(g.warehouseLevel, 20);
  // A set, so several buildings of one kind count once.
  std::set<int> kinds;
  int sites = 0;
  for (const core::Building& b : g.buildings) {
    kinds.insert(int(b.kind));
    // A buildEnd above 0 marks a building still under construction; finished ones have 0 or less.
    if (b.buildEnd > 0) ++sites;
  }
  EXPECT_GE(kinds.size(), 40u) << "most kinds stand";
  EXPECT_EQ(sites, 3);
  for (const core::Building& b : g.buildings)
    if (b.kind == core::Kind(36)) { EXPECT_TRUE(b.planted); }
  EXPECT_GE(g.vessels.size(), 7u);
  // Asserted, not just expected, because the lines below read the second isle.
  ASSERT_GE(g.isles.size(), 2u);
  EXPECT_EQ(g.isles[1].status, core::IsleStatus::Settled);
  EXPECT_FALSE(g.isles[1].snapshot.empty());
  int demo = 0;
  for (const core::Villager& v : g.villagers)
    if (v.name.rfind("Demo", 0) == 0) ++demo;
  EXPECT_GT(demo, 10);
  EXPECT_TRUE(g.news.empty());
}

// A new island's clock has not run yet; what the demo village logs while it is
// made is stamped with the moment it is made, not with the clock's zero.
TEST_F(Switches, DemoVillageEventsAreStampedWhenItIsMade) {
  core::Game& g = h.game();
  // With lastTick at 0, an event stamped from the game's clock would carry 0 and stand out from
  // kNow.
  ASSERT_EQ(g.lastTick, 0) << "a new island, not ticked yet";
  ASSERT_TRUE(g.events.empty());
  apply(SwitchWhen::Game, {{"ZTOSTREL_DEMO", "1"}, {"ZTOSTREL_LEVEL", "20"}});
  // Makes sure that the loop below has events to look at; with none it would pass without checking
  // anything.
  ASSERT_GT(g.events.size(), 20u) << "the buildings' payments at least";
  for (const core::Game::Event& event : g.events) EXPECT_EQ(event.time, kNow) << event.key;
  EXPECT_EQ(g.lastTick, kNow);
}

TEST_F(Switches, ViewSwitchesEachShowTheirEffect) {
  core::Game& g = h.game();
  game::App& app = h.app();
  // Id of the first finished cottage, kind 19. The focus and fire cases measure the camera against
  // it; 0 means none was found.
  int cottage = 0;
  for (const core::Building& b : g.buildings)
    if (b.kind == core::Kind(19) && b.buildEnd <= 0 && !cottage) cottage = b.id;
  ASSERT_NE(cottage, 0) << "a new island has a cottage";
  // The variables to set, and the check to run once the View stage has applied them.
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;
    std::function<void()> check;
  };
  const core::Building& home = *g.building(cottage);
  const Case cases[] = {
      {{{"ZTOSTREL_ZOOM", "8"}}, [&] { EXPECT_EQ(app.camera.zoom, 8); EXPECT_EQ(app.camera.zoomGoal, 8); }},
      {{{"ZTOSTREL_LOOK", "12.5,30"}}, [&] { EXPECT_EQ(app.camera.tx, 12.5f); EXPECT_EQ(app.camera.tz, 30); }},
      {{{"ZTOSTREL_FOCUS", "cottage"}},
       [&] { EXPECT_EQ(app.camera.tx, float(home.x) + 1); EXPECT_EQ(app.camera.tz, float(home.y) + 1); }},
      {{{"ZTOSTREL_PANEL", "storage"}}, [&] { EXPECT_EQ(app.panel, 6); }},
      {{{"ZTOSTREL_LC_PANELS", "build,,storage"}},
       [&] {
         // The empty entry between the two commas is dropped, and the panel opened is the first of
         // the list: 1 for build, where storage would give 6.
         EXPECT_EQ(app.lcPanelList, (std::vector<std::string>{"build", "storage"}));
         EXPECT_EQ(app.panel, 1);
       }},
      {{{"ZTOSTREL_LC_FRAMES", "24"}}, [&] { EXPECT_EQ(app.lcFrameLimit, 0) << "only with the checker on"; }},
      {{{"ZTOSTREL_SCROLLEND", "1"}}, [&] { EXPECT_EQ(app.panelScroll, 1e9f); }},
      {{{"ZTOSTREL_LOGOPEN", "1"}},
       [&] {
         EXPECT_GT(g.mealNext, kNow) << "the meal ran";
         EXPECT_EQ(g.chestSeen, g.level);
       }},
      {{{"ZTOSTREL_PLACE", "cottage"}}, [&] { EXPECT_TRUE(app.placing); EXPECT_TRUE(app.ghostPinned); }},
      {{{"ZTOSTREL_TRADER", "1"}}, [&] { EXPECT_TRUE(core::traderWindow(kNow)); }},
      {{{"ZTOSTREL_FEST", "6"}},
       [&] {
         EXPECT_TRUE(core::festivalActive(kNow));
         // The value 6 comes out as festival kind 2, so the number is not taken as the kind
         // itself.
         EXPECT_EQ(core::festivalKindAt(kNow), 2);
       }},
      {{{"ZTOSTREL_STOW", "1"}}, [&] { EXPECT_EQ(g.vessels[0].stowed, 1); EXPECT_EQ(g.vessels[1].stowed, 0); }},
      {{{"ZTOSTREL_STOW", "all"}}, [&] { EXPECT_EQ(g.vessels[0].stowed, 1); EXPECT_EQ(g.vessels[1].stowed, 1); }},
      {{{"ZTOSTREL_LAUNCH", "1"}},
       [&] {
         // The first boat is put away and then named as the one to launch, while the second stays
         // as it was.
         EXPECT_EQ(g.vessels[0].stowed, 1);
         EXPECT_EQ(g.vessels[1].stowed, 0);
         EXPECT_EQ(app.launchVessel, g.vessels[0].id);
       }},
      {{{"ZTOSTREL_LOCKALL", "1"}},
       [&] {
         // Locks follow the stock: an item with none in the inventory must stay unlocked.
         for (int i = 0; i < core::kItemCount; ++i)
           EXPECT_EQ(g.locked[std::size_t(i)], g.inventory[std::size_t(i)] > 0 ? 1 : 0) << i;
       }},
      {{{"ZTOSTREL_WHEELAUTO", "1"}},
       [&] {
         EXPECT_GE(g.wheelSpins, 5);
         EXPECT_TRUE(app.wheelAuto);
         EXPECT_EQ(app.wheelCountdown, -1);
       }},
      {{{"ZTOSTREL_SELECT", "2"}}, [&] { EXPECT_EQ(app.selectedVillager, g.villagers[1].id); }},
      {{{"ZTOSTREL_NOHUD", "1"}}, [&] { EXPECT_TRUE(app.hideUi); }},
      {{{"ZTOSTREL_LINEUP", "1"}}, [&] { EXPECT_TRUE(app.lineup); }},
      {{{"ZTOSTREL_FIRE", "2"}},
       [&] {
         // The fire started a second before the switch was read.
         EXPECT_EQ(g.building(cottage)->fireStart, kNow - 1);
         EXPECT_EQ(app.camera.tx, float(home.x + 1));
       }},
      {{{"ZTOSTREL_SICK", "2"}},
       [&] {
         int sick = 0;
         // The comparison adds 1 for a villager with a sickness end set and 0 for the others.
         for (const core::Villager& v : g.villagers) sick += v.sickUntil > 0;
         EXPECT_EQ(sick, 2);
       }},
      {{{"ZTOSTREL_ICON", "windmill"}, {"ZTOSTREL_ICON_SCALE", "0.8"}},
       [&] {
         bool known = false;
         // Compared through kindByKey instead of a fixed number, so the case survives a new order
         // of the kinds.
         EXPECT_EQ(app.pictureKind, int(core::kindByKey("windmill", &known)));
         EXPECT_EQ(app.pictureScale, 0.8f);
       }},
      {{{"ZTOSTREL_ICON", "nosuchkind"}, {"ZTOSTREL_FOCUS", "nosuchkind"}},
       [&] {
         // Still -1, the value the loop below sets before the stage runs.
         EXPECT_EQ(app.pictureKind, -1);
         EXPECT_EQ(app.camera.tx, render::Camera().tx) << "an unknown kind leaves the camera";
       }},
  };
  // Taken once before the first case and copied back ahead of each. Without it the boat put away
  // by "all" would still be stowed in the launch case, which expects the second one at 0.
  const core::Game fresh = g;
  for (const Case& c : cases) {
    g = fresh;
    // The copy covers the Game but not the App, so view fields are reset one by one. A new case
    // that relies on another App field at its starting value needs a reset here.
    app.camera = render::Camera();
    app.closePanel();
    app.placing = false;
    app.launchVessel = 0;
    app.hideUi = app.lineup = app.wheelAuto = false;
    app.pictureKind = -1;
    app.panelScroll = 0;
    app.lcPanelList.clear();
    apply(SwitchWhen::View, c.env);
    // The cases share one loop, so a failure names the case by its first switch.
    SCOPED_TRACE(c.env.front().first);
    c.check();
    clearSwitches();
  }
}

TEST_F(Switches, RunAndClockSwitchesAreReadForStartUp) {
  game::RunSwitches run;
  apply(SwitchWhen::Run,
        {{"ZTOSTREL_SIZE", "800x600"}, {"ZTOSTREL_LANG", "de"}, {"ZTOSTREL_MUTE", "1"},
         {"ZTOSTREL_TIMESCALE", "-5"}, {"ZTOSTREL_INSETS", "35,36"}, {"ZTOSTREL_SHOT", "f.bmp"},
         {"ZTOSTREL_SHOT_AT", "1.5"}, {"ZTOSTREL_MOVE", "1,2,3"}, {"ZTOSTREL_INTRO", "title"},
         {"ZTOSTREL_LAYOUTCHECK", ""}},
        &run);
  EXPECT_EQ(run.size, "800x600");
  EXPECT_EQ(run.language, "de");
  EXPECT_TRUE(run.mute);
  // The flag records that a value was given, and the negative scale -5 is raised to 0.
  EXPECT_TRUE(run.timeScaleSet);
  EXPECT_EQ(run.timeScale, 0);
  EXPECT_EQ(run.insets[0], 35);
  EXPECT_EQ(run.insets[1], 36);
  EXPECT_EQ(run.shotPath, "f.bmp");
  EXPECT_EQ(run.shotAt, 1.5);
  EXPECT_FALSE(run.moveSet) << "fewer than four values move nothing";
  EXPECT_EQ(run.intro, "title");
  EXPECT_FALSE(run.layoutCheck) << "empty is not set";
  clearSwitches();
  // The clock switches count even when empty: hour 0.
  setenv("ZTOSTREL_HOUR", "", 1);
  // Set directly, since the Clock stage works from the target's time alone, with no game, app or
  // run settings.
  setenv("ZTOSTREL_SEASON", "3", 1);
  game::SwitchTarget target;
  target.now = kNow;
  game::applySwitches(SwitchWhen::Clock, target);
  EXPECT_NEAR(core::gameHour(kNow), 0, 0.01);
  EXPECT_EQ(core::seasonAt(kNow), 3);
  // Hour and season are set without a Game and the teardown does not touch them, so they are moved
  // to hour 12 and season 0 for the tests that follow.
  core::setClockHour(kNow, 12);
  core::setSeason(kNow, 0);
}

}  // namespace
