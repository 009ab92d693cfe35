// A harbour for the sea panels' tests: the panel harness over an island with
// its sea chart, a stopped clock, and boats, islands and villagers made to
// order.
#pragma once

#include <string>

#include "core/island/builders.h"
#include "core/island/seachart.h"
#include "core/model/state.h"
#include "core/save/savetext.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "tests/game/harness/panel_harness.h"

namespace seatest {

inline constexpr float kX = 180, kY = 130, kW = 900, kH = 480;
// A clear hour: neither this 360-second period nor the next is a storm.
inline constexpr double kCalm = 1.7e9;

inline std::string tr(const char* key) { return i18n::tr(key); }

struct Harbour {
  harness::Panel h;

  explicit Harbour(int panel = 20) {
    core::Game& g = h.game();
    g.level = 30;
    g.chestSeen = g.level;
    g.coins = 100000;
    g.lastTick = kCalm;
    core::ensureChart(g);
    h.app().panel = panel;
    setNow(kCalm);
  }
  core::Game& game() { return h.game(); }
  game::App& app() { return h.app(); }
  // The App clock stands at t.
  void setNow(double t) {
    app().clockOrigin = t;
    app().timeScale = 0;
  }

  // A boat docked at `home` (this island when -1), afloat.
  core::Vessel& boat(core::VesselType type, int home = -1) {
    core::Game& g = game();
    core::Vessel v;
    v.id = g.nextVesselId++;
    v.type = type;
    v.home = home < 0 ? g.isleId : home;
    if (const core::Isle* island = core::isle(g, v.home)) {
      v.fromX = v.toX = island->x;
      v.fromY = v.toY = island->y;
    }
    v.stormPeriod = -1;
    g.vessels.push_back(v);
    return g.vessels.back();
  }
  core::Vessel& vessel(int id) { return *core::vessel(game(), id); }

  // Island `id` of the chart marked discovered or settled (with a snapshot of
  // a small island of its own so that it can be played).
  core::Isle& discover(int id) {
    core::Isle& island = *core::isle(game(), id);
    island.status = core::IsleStatus::Discovered;
    return island;
  }
  core::Isle& settle(int id) {
    core::Isle& island = discover(id);
    core::Game colony;
    colony.islandSeed = island.seed;
    colony.isleId = id;
    colony.lastTick = kCalm;
    core::addBuilding(colony, core::Kind::townhall, 20, 18);
    for (int i = 0; i < 4; ++i) core::addVillager(colony, core::Job::none);
    island.status = core::IsleStatus::Settled;
    island.snapshot = core::encode(colony, false);
    return island;
  }

  void drawSea() {
    h.draw([](game::App& app) { app.drawSea(kX, kY, kW, kH); });
  }
  void drawBody(void (game::App::*body)(float, float, float, float)) {
    h.draw([body](game::App& app) { (app.*body)(kX, kY, kW, kH); });
  }
  bool labelled(const std::string& label) const { return h.labelled(label) != nullptr; }
  // Whether any text drawn in the last pass has these bytes.
  bool shows(const std::string& text) const { return h.text(text) != nullptr; }
};

}  // namespace seatest
