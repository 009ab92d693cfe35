// Island names and switching islands through the App: the titles of the chart,
// a refused switch that leaves everything as it was, and a switch to a colony
// and back from the chart's "Go there" with nothing lost and nothing of the
// other island left selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/island/queries.h"
#include "core/sea/isles.h"
#include "platform/log.h"
#include "tests/game/panels/sea/harbour.h"

namespace {

using seatest::Harbour;
using seatest::tr;

// The log file for the test's time; its lines after the call.
struct LogFile {
  std::string path = (std::filesystem::temp_directory_path() / "islands-test.log").string();
  LogFile() { loginit(path); }
  ~LogFile() { loginit(""); }
  std::string text() const {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST(Islands, Titles) {
  Harbour sea;
  core::Game& g = sea.game();
  EXPECT_EQ(sea.app().isleTitle(0), tr("isle.home"));
  EXPECT_EQ(sea.app().isleTitle(3), core::isleName(core::isle(g, 3)->seed));
  EXPECT_EQ(sea.app().isleTitle(77), "?");
  EXPECT_EQ(sea.app().isleTitle(-1), "?");
  sea.h.setLanguage("de");
  EXPECT_EQ(sea.app().isleTitle(0), i18n::tr("isle.home"));
  EXPECT_NE(sea.app().isleTitle(0), "Home island");
  sea.h.setLanguage("en");
}

TEST(Islands, ARefusedSwitchLeavesTheAppAsItWas) {
  Harbour sea;
  LogFile log;
  game::App& app = sea.app();
  app.selectedVillager = 5;
  app.camera.tx = 12;
  sea.h.journal();
  app.switchTo(0);
  EXPECT_NE(log.text().find("action: switch to isle 0 -> msg.nothing"), std::string::npos);
  EXPECT_EQ(sea.h.journal(), (std::vector<std::string>{"result msg.nothing", "toast! " + tr("msg.nothing")}));
  EXPECT_EQ(app.panel, 20);
  EXPECT_EQ(app.selectedVillager, 5);
  EXPECT_EQ(app.camera.tx, 12);

  app.switchTo(4);  // discovered by nobody: not settled
  EXPECT_NE(log.text().find("action: switch to isle 4 -> msg.invalid"), std::string::npos);
  EXPECT_EQ(sea.game().isleId, 0);
  EXPECT_EQ(sea.h.sounds.back(), int(sound::Sfx::Fail));
}

TEST(Islands, ToTheColonyAndBackWithNothingLost) {
  Harbour sea;
  core::Game& g = sea.game();
  game::App& app = sea.app();
  LogFile log;
  // Home: a town hall, a harbour after it (the camera's choice), two villagers.
  core::addBuilding(g, core::Kind::townhall, 10, 10);
  core::addBuilding(g, core::Kind::harbor, 30, 4);
  core::addVillager(g, core::Job::none);
  core::addVillager(g, core::Job::fisher);
  g.inventory[std::size_t(core::Item::plank)] = 33;
  const std::size_t homeBuildings = g.buildings.size();
  const std::string homeNames = g.villagers[0].name + g.villagers[1].name;
  sea.settle(2);  // its town hall stands at (20, 18)

  app.seaTab = 1;
  app.chartIsle = 2;
  app.selectedBuilding = 1;
  app.selectedVillager = app.scene.selectedVillager = app.personVillager = g.villagers[0].id;
  app.jobEffects[g.villagers[0].id] = {};
  app.knownSites = {1, 2};
  app.scene.terrainDirty = false;
  app.saveSoon = false;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.go")), harness::Tap::Ran);

  EXPECT_EQ(g.isleId, 2);
  EXPECT_NE(log.text().find("action: switch to isle 2 -> msg.ok"), std::string::npos);
  EXPECT_EQ(app.panel, 0);
  EXPECT_FLOAT_EQ(app.camera.tx, 21.5f);
  EXPECT_FLOAT_EQ(app.camera.tz, 21.0f);
  EXPECT_EQ(app.selectedBuilding, 0);
  EXPECT_EQ(app.selectedVillager, 0);
  EXPECT_EQ(app.scene.selectedVillager, 0);
  EXPECT_EQ(app.personVillager, 0);
  EXPECT_TRUE(app.jobEffects.empty());
  EXPECT_TRUE(app.knownSites.empty());
  EXPECT_TRUE(app.scene.terrainDirty);
  EXPECT_TRUE(app.saveSoon);
  EXPECT_EQ(sea.h.toasts().back(), i18n::fmt("sea.welcome", {app.isleTitle(2)}));
  EXPECT_FALSE(app.toasts.back().important);
  EXPECT_EQ(g.villagers.size(), 4u);
  EXPECT_EQ(g.buildings.size(), 1u);

  // Back home from the chart again.
  app.panel = 20;
  app.seaTab = 1;
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("sea.you_are_here"))) << "the colony is where we are now";
  EXPECT_FALSE(sea.labelled(tr("sea.go")));
  app.chartIsle = 0;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.go")), harness::Tap::Ran);
  EXPECT_EQ(g.isleId, 0);
  EXPECT_EQ(g.buildings.size(), homeBuildings);
  EXPECT_EQ(g.villagers.size(), 2u);
  EXPECT_EQ(g.villagers[0].name + g.villagers[1].name, homeNames);
  EXPECT_EQ(g.inventory[std::size_t(core::Item::plank)], 33);
  EXPECT_FLOAT_EQ(app.camera.tx, 31.5f) << "the harbour, the last of the two";
  EXPECT_FLOAT_EQ(app.camera.tz, 7.0f);
  EXPECT_EQ(sea.h.toasts().back(), i18n::fmt("sea.welcome", {tr("isle.home")}));
}

TEST(Islands, AnIslandWithoutTownHallOrHarbourKeepsTheCamera) {
  Harbour sea;
  core::Isle& colony = sea.settle(3);
  core::Game bare;
  bare.isleId = 3;
  bare.lastTick = seatest::kCalm;
  core::addVillager(bare, core::Job::none);
  core::addBuilding(bare, core::Kind::cottage, 12, 12);  // a snapshot holds at least one building
  colony.snapshot = core::encode(bare, false);
  sea.app().camera.tx = 9;
  sea.app().camera.tz = 13;
  sea.app().switchTo(3);
  EXPECT_EQ(sea.game().isleId, 3);
  EXPECT_FLOAT_EQ(sea.app().camera.tx, 9);
  EXPECT_FLOAT_EQ(sea.app().camera.tz, 13);
}

}  // namespace
