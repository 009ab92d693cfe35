// The sea panels drawn for real in English, Arabic, Japanese and Hindi with
// the layout checker watching: the fleet with a boat in every state (and
// under a storm warning), the chart with its fog, islands, courses and the
// info card, the cargo and passenger trips and a fishing boat's crew
// ("<build>/pictures/sea_*.png").
#include <gtest/gtest.h>

#include <string>

#include "core/island/builders.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/model/state.h"
#include "core/save/savetext.h"
#include "game/shell/app.h"
#include "store/store.h"
#include "tests/game/harness/panel_picture.h"

namespace {

using core::VesselState;
using core::VesselType;

class SeaPictures : public harness::PanelPicture {
 protected:
  core::Vessel& boat(VesselType type, int home = 0) {
    core::Game& g = store::game();
    core::Vessel v;
    v.id = g.nextVesselId++;
    v.type = type;
    v.home = home;
    const core::Isle* island = core::isle(g, home);
    v.fromX = v.toX = island->x;
    v.fromY = v.toY = island->y;
    // Storms of the past are not this boat's: it set out a moment ago.
    v.departAt = app->now() - 30;
    v.stormPeriod = core::weatherPeriod(app->now());
    g.vessels.push_back(v);
    return g.vessels.back();
  }
  // Two colonies, a discovered island, fog lifted around home and a fleet of
  // every kind of boat.
  void archipelago() {
    core::Game& g = store::game();
    g.coins = 5000;
    core::ensureChart(g);
    const double now = app->now();
    for (int y = 3; y < 15; ++y)
      for (int x = 6; x < 26; ++x) g.fog[std::size_t(y * core::kChartWidth + x)] = 1;
    for (int id : {1, 2}) {
      core::Isle& island = g.isles[std::size_t(id)];
      core::Game colony;
      colony.isleId = id;
      colony.islandSeed = island.seed;
      colony.lastTick = now;
      core::addBuilding(colony, core::Kind::townhall, 20, 18);
      island.status = core::IsleStatus::Settled;
      island.snapshot = core::encode(colony, false);
    }
    g.isles[3].status = core::IsleStatus::Discovered;
    for (int i = 0; i < 3; ++i) core::addVillager(g, core::Job::none);
    core::addVillager(g, core::Job::fisher);

    core::Vessel& rowing = boat(VesselType::Rowboat);
    rowing.crew = g.villagers.back().id;
    rowboat = rowing.id;
    core::Vessel& fishing = boat(VesselType::Cutter);
    fishing.state = VesselState::Fishing;
    fishing.fish = 14;
    expedition = boat(VesselType::Expedition).id;
    core::Vessel& cargo = boat(VesselType::CargoShip);
    cargoShip = cargo.id;
    cargo.state = VesselState::Sailing;
    cargo.voyage = core::Voyage::Freight;
    cargo.target = 1;
    cargo.toX = g.isles[1].x;
    cargo.toY = g.isles[1].y;
    cargo.departAt = now - 100;
    cargo.arriveAt = now + 200;
    ferry = boat(VesselType::PassengerShip).id;
    core::Vessel& stowed = boat(VesselType::Cutter);
    stowed.stowed = 1;
    packed = stowed.id;
    core::Vessel& away = boat(VesselType::Rowboat, 2);
    away.state = VesselState::Sailing;
    away.voyage = core::Voyage::ReturnHome;
    away.fromX = g.isles[2].x + 3;
    away.fromY = g.isles[2].y;
    away.departAt = now - 30;
    away.arriveAt = now + 90;
    boat(VesselType::CargoShip, 1);
  }
  core::Vessel& vessel(int id) { return *core::vessel(store::game(), id); }

  int rowboat = 0, expedition = 0, cargoShip = 0, ferry = 0, packed = 0;
};

TEST_P(SeaPictures, Fleet) {
  archipelago();
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->seaTab = 0;
    app->panelScroll = 0;
    shoot(language, 20, std::string("sea_fleet_") + language, &picture);
    // The blue "Call back", "Explore" and "Move people" buttons on the right.
    EXPECT_GT(harness::near(picture, 880, 200, 1100, 600, 0x3F7FBF), 4000) << language;
    app->panelScroll = 1e6f;  // the end of the list, the other islands' boats
    shoot(language, 20, std::string("sea_fleet_end_") + language, &picture);
  }
}

TEST_P(SeaPictures, StormWarning) {
  archipelago();
  // The period before the first storm after the fixture's hour.
  std::int64_t k = std::int64_t(app->now() / 360) + 1;
  while (core::weatherOfPeriod(k) != 3 || core::weatherOfPeriod(k - 1) == 3) ++k;
  app->clockOrigin = double(k) * 360 - 200;
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->seaTab = 0;
    app->panelScroll = 0;
    shoot(language, 20, std::string("sea_storm_") + language, &picture);
  }
}

TEST_P(SeaPictures, Chart) {
  archipelago();
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->seaTab = 1;
    app->chartShip = 0;
    app->chartIsle = 3;
    shoot(language, 20, std::string("sea_chart_settle_") + language, &picture);
    // The chart's open water and its fog.
    EXPECT_GT(harness::near(picture, 300, 200, 980, 500, 0x2E6A96), 20000) << language;
    app->chartIsle = 2;
    shoot(language, 20, std::string("sea_chart_colony_") + language, &picture);
    app->chartShip = expedition;
    shoot(language, 20, std::string("sea_chart_pick_") + language, &picture);
  }
}

TEST_P(SeaPictures, Trips) {
  archipelago();
  core::Game& g = store::game();
  for (int item = 0; item < 40; item += 3) g.inventory[std::size_t(item)] = 7 + 11 * item;
  vessel(cargoShip).state = VesselState::Docked;
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->loadVessel = cargoShip;
    app->loadDest = -1;
    app->loadGoods = {{3, 10}, {30, 25}};
    app->panelScroll = 0;
    shoot(language, 21, std::string("sea_load_") + language, &picture);
    // The gold chip of the chosen island.
    EXPECT_GT(harness::near(picture, 150, 100, 1130, 260, 0xF2B33D), 800) << language;
    app->loadVessel = ferry;
    app->loadDest = -1;
    app->loadPassengers = {g.villagers[0].id, g.villagers[2].id};
    shoot(language, 22, std::string("sea_board_") + language, &picture);
  }
}

TEST_P(SeaPictures, Crew) {
  archipelago();
  testgl::Picture picture;
  for (const char* language : harness::kFourScripts) {
    app->crewVessel = rowboat;
    app->panelScroll = 0;
    shoot(language, 26, std::string("sea_crew_") + language, &picture);
    app->crewVessel = packed;  // the cutter, put back afloat without a fisher
    vessel(packed).stowed = 0;
    shoot(language, 26, std::string("sea_crew_none_") + language, &picture);
    vessel(packed).stowed = 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SeaPictures, testing::Values(testgl::Kind::Core33), testgl::kindParamName);

}  // namespace
