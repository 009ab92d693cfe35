// The sea chart through the panel harness: which island a tap selects, the
// expedition ship's pick of a target (sent, refused, cancelled), the info
// card of every kind of island, settling with a rowing boat that can go and
// the button held back when none can, and boats under way of other islands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sea/isles.h"
#include "game/panels/sea/sea.h"
#include "game/shell/iconatlas.h"
#include "sound/sound.h"
#include "tests/game/panels/sea/harbour.h"

namespace {

using core::IsleStatus;
using core::VesselState;
using core::VesselType;
using namespace seatest;

// The chart as the sea panel lays it out below its tabs.
struct Chart : Harbour {
  float top = kY + 52, c = game::chartCell(kW, kH - 52, 1), x0 = kX + (kW - 30 * c) / 2;
  Chart() {
    app().seaTab = 1;
    // Islands 1 and 2 side by side, 3 far off and still unknown.
    game().isles.resize(4);
    place(1, 5, 5, IsleStatus::Undiscovered);
    place(2, 7, 5, IsleStatus::Undiscovered);
    place(3, 20, 12, IsleStatus::Undiscovered);
  }
  void place(int id, int cx, int cy, IsleStatus status) {
    core::Isle& island = game().isles[std::size_t(id)];
    island.id = id;
    island.x = cx;
    island.y = cy;
    island.seed = 1000u + unsigned(id);
    island.status = status;
  }
  harness::Tap tapCell(int column, int row) {
    return h.tap(x0 + (float(column) + 0.5f) * c, top + (float(row) + 0.5f) * c);
  }
  float cardMiddle() const { return top + 18 * c + 10 + 32; }
};

TEST(SeaChart, ATapSelectsTheIslandWithinOneCellTheLaterWinning) {
  Chart sea;
  sea.discover(1);
  sea.settle(2);
  struct Case {
    int column, row, selected;
    const char* why;
  };
  const Case cases[] = {
      {5, 5, 1, "on the island"},
      {4, 4, 1, "diagonally next to it"},
      {6, 6, 2, "next to both: the later in the list"},
      {8, 4, 2, "next to the settled one"},
      {3, 5, -1, "two cells off"},
      {20, 12, -1, "an island not yet discovered"},
      {29, 17, -1, "open sea in a corner"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::chartPick(sea.game(), c.column, c.row), c.selected) << c.why;

  sea.drawSea();
  EXPECT_EQ(sea.tapCell(4, 6), harness::Tap::Ran);
  EXPECT_EQ(sea.app().chartIsle, 1);
  sea.drawSea();
  EXPECT_TRUE(sea.shows(sea.app().isleTitle(1)));
  EXPECT_EQ(sea.tapCell(15, 16), harness::Tap::Ran) << "a hidden cell far away";
  EXPECT_EQ(sea.app().chartIsle, -1);
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("sea.chart_hint")));
  sea.app().chartIsle = 42;  // no such island: the hint as with none
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("sea.chart_hint")));
}

TEST(SeaChart, TheWaitingExpeditionShipSailsToTheTappedCell) {
  Chart sea;
  sea.discover(1);
  const int ship = sea.boat(VesselType::Expedition).id;
  sea.app().chartShip = ship;
  sea.app().chartIsle = 1;
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("sea.pick_target")));
  EXPECT_TRUE(sea.labelled(tr("person.cancel")));
  sea.h.sounds.clear();
  EXPECT_EQ(sea.tapCell(5, 4), harness::Tap::Ran) << "next to an island: a target all the same";
  const core::Vessel& sent = sea.vessel(ship);
  EXPECT_EQ(sent.state, VesselState::Sailing);
  EXPECT_EQ(sent.voyage, core::Voyage::Explore);
  EXPECT_EQ(sent.toX, 5);
  EXPECT_EQ(sent.toY, 4);
  EXPECT_EQ(sea.app().chartShip, 0);
  EXPECT_EQ(sea.app().chartIsle, 1) << "the pick leaves the selection alone";
  EXPECT_EQ(sea.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Bustle)}));
  EXPECT_EQ(sea.h.toasts().back(), tr("sea.sent"));
  EXPECT_TRUE(sea.app().saveSoon);

  // Under way the ship is refused another target, and the pick ends.
  sea.app().chartShip = ship;
  sea.drawSea();
  sea.h.journal();
  sea.tapCell(25, 2);
  EXPECT_EQ(sea.h.journal(), (std::vector<std::string>{"result msg.busy", "toast! " + tr("msg.busy")}));
  EXPECT_EQ(sea.vessel(ship).toX, 5);
  EXPECT_EQ(sea.app().chartShip, 0);

  sea.app().chartShip = ship;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("person.cancel")), harness::Tap::Ran);
  EXPECT_EQ(sea.app().chartShip, 0);
}

// Taps run on the hits of the frame drawn before them: two taps of one frame,
// or a tap after the chart changed without a draw, act only on what their
// cell or button showed; what is still there keeps answering.
TEST(SeaChart, ATapActsOnlyOnWhatItWasDrawnFor) {
  using Step = void (*)(Chart&);
  struct Case {
    const char* why;
    Step drawn, meanwhile, taps;
    int chartIsle;       // the selection afterwards
    int sailed;          // boats under way afterwards
    int isleId;          // the island being played afterwards
    int oks, refusals;   // result lines
  };
  static auto ready = [](Chart& sea) {  // settlers, goods, a rowing boat and an expedition ship in port
    for (int i = 0; i < 5; ++i) core::addVillager(sea.game(), core::Job::none);
    sea.game().inventory[std::size_t(core::Item::plank)] = 40;
    sea.game().inventory[std::size_t(core::Item::brick)] = 12;
    sea.boat(VesselType::Rowboat);
    sea.boat(VesselType::Rowboat);
    sea.app().chartShip = sea.boat(VesselType::Expedition).id;
  };
  const Case cases[] = {
      {"the ship's target, then a cell by an island in the same frame: sent once, nothing selected",
       ready, nullptr, [](Chart& sea) { sea.tapCell(25, 2); sea.tapCell(5, 5); }, -1, 1, 0, 1, 0},
      {"Cancel, then a cell by an island in the same frame: nothing selected",
       ready, nullptr,
       [](Chart& sea) {
         sea.h.tapLabel(tr("person.cancel"));
         sea.tapCell(5, 5);
       },
       -1, 0, 0, 0, 0},
      {"an island charted since the draw is not selected by a tap beside it",
       [](Chart&) {}, [](Chart& sea) { sea.discover(3); }, [](Chart& sea) { sea.tapCell(20, 12); }, -1, 0, 0, 0, 0},
      {"two cells by islands still there: the second tap's island",
       [](Chart&) {}, nullptr, [](Chart& sea) { sea.tapCell(5, 5); sea.tapCell(8, 5); }, 2, 0, 0, 0, 0},
      {"Settle twice in one frame: one crew of settlers, the second tap silent",
       [](Chart& sea) {
         ready(sea);
         sea.app().chartShip = 0;
         sea.app().chartIsle = 1;
       },
       nullptr,
       [](Chart& sea) {
         sea.h.tapLabel(tr("sea.settle"));
         sea.h.tapLabel(tr("sea.settle"));
       },
       1, 1, 0, 1, 0},
      {"Go twice in one frame: one switch, the second tap silent",
       [](Chart& sea) {
         sea.settle(2);
         sea.app().chartIsle = 2;
       },
       nullptr,
       [](Chart& sea) {
         sea.h.tapLabel(tr("sea.go"));
         sea.h.tapLabel(tr("sea.go"));
       },
       -1, 0, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Chart sea;
    sea.discover(1);
    sea.discover(2);
    c.drawn(sea);
    sea.drawSea();
    if (c.meanwhile) c.meanwhile(sea);
    sea.h.journal();
    sea.h.sounds.clear();
    c.taps(sea);
    int oks = 0, refusals = 0;
    for (const std::string& line : sea.h.journal())
      if (line.rfind("result msg.", 0) == 0) ++(line == "result msg.ok" ? oks : refusals);
    EXPECT_EQ(oks, c.oks);
    EXPECT_EQ(refusals, c.refusals);
    for (const int effect : sea.h.sounds) EXPECT_NE(effect, int(sound::Sfx::Fail));
    const core::Game& g = sea.game();
    EXPECT_EQ(g.isleId, c.isleId);
    if (g.isleId != 0) continue;  // the chart selection and the boats stayed with the other island
    EXPECT_EQ(sea.app().chartIsle, c.chartIsle);
    int sailed = 0;
    for (const core::Vessel& boat : g.vessels) sailed += boat.state == VesselState::Sailing;
    EXPECT_EQ(sailed, c.sailed);
  }
}

TEST(SeaChart, TheInfoCardOfEachIsland) {
  Chart sea;
  sea.settle(2);
  sea.discover(1);
  game::App& app = sea.app();
  app.chartIsle = 0;
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("isle.home")));
  EXPECT_TRUE(sea.shows(tr("sea.you_are_here")));
  EXPECT_FALSE(sea.labelled(tr("sea.go")));

  app.chartIsle = 2;
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("sea.own_isle")));
  EXPECT_TRUE(sea.labelled(tr("sea.go")));

  app.chartIsle = 1;
  sea.drawSea();
  EXPECT_TRUE(sea.shows(i18n::fmt("sea.settle_cost", {"2", "20", "6", "800"})));
  EXPECT_TRUE(sea.shows(tr("sea.need_rowboat"))) << "no rowing boat at all";
  EXPECT_FALSE(sea.labelled(tr("sea.settle")));
}

TEST(SeaChart, SettleOnlyWithARowingBoatThatCanGo) {
  Chart sea;
  core::Game& g = sea.game();
  sea.discover(1);
  sea.app().chartIsle = 1;
  struct Case {
    const char* what;
    void (*state)(core::Vessel&);
    bool enabled;
  };
  const Case cases[] = {
      {"docked and afloat", [](core::Vessel&) {}, true},
      {"packed away", [](core::Vessel& v) { v.stowed = 1; }, false},
      {"out fishing", [](core::Vessel& v) { v.state = VesselState::Fishing; }, false},
      {"of another island", [](core::Vessel& v) { v.home = 2; }, false},
  };
  for (const Case& c : cases) {
    g.vessels.clear();
    core::Vessel& boat = sea.boat(VesselType::Rowboat);
    c.state(boat);
    sea.drawSea();
    EXPECT_EQ(sea.labelled(tr("sea.settle")), c.enabled) << c.what;
    EXPECT_EQ(sea.shows(tr("sea.need_rowboat")), !c.enabled) << c.what;
    EXPECT_EQ(game::settleBoat(g) != nullptr, c.enabled) << c.what;
  }

  // A packed-away boat before a docked one: the docked one goes.
  g.vessels.clear();
  sea.boat(VesselType::Rowboat).stowed = 1;
  const int afloat = sea.boat(VesselType::Rowboat).id;
  for (int i = 0; i < 5; ++i) core::addVillager(g, core::Job::none);
  g.inventory[std::size_t(core::Item::plank)] = 20;
  g.inventory[std::size_t(core::Item::brick)] = 6;
  sea.drawSea();
  sea.h.sounds.clear();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.settle")), harness::Tap::Ran);
  EXPECT_EQ(sea.vessel(afloat).state, VesselState::Sailing);
  EXPECT_EQ(sea.vessel(afloat).voyage, core::Voyage::Settle);
  EXPECT_EQ(g.coins, 100000 - 800);
  EXPECT_EQ(sea.h.toasts().back(), tr("sea.settlers_off"));
  EXPECT_EQ(sea.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Bustle)}));

  // Short of planks now: the command says so.
  sea.vessel(afloat).state = VesselState::Docked;
  sea.discover(2);
  sea.app().chartIsle = 2;
  sea.drawSea();
  sea.h.journal();
  sea.h.tapLabel(tr("sea.settle"));
  EXPECT_EQ(sea.h.journal(), (std::vector<std::string>{"tap \"" + tr("sea.settle") + "\" in sea",
                                                       "result msg.no_material", "toast! " + tr("msg.no_material")}));
}

TEST(SeaChart, BoatsUnderWayOfEveryIslandAreDrawn) {
  Chart sea;
  sea.settle(2);
  core::Vessel& ship = sea.boat(VesselType::CargoShip, 2);
  ship.state = VesselState::Sailing;
  ship.voyage = core::Voyage::Freight;
  ship.fromX = 7;
  ship.fromY = 5;
  ship.toX = 15;
  ship.toY = 9;
  ship.departAt = seatest::kCalm - 10;
  ship.arriveAt = seatest::kCalm + 10;
  sea.boat(VesselType::Rowboat);  // docked: not on the chart
  sea.drawSea();
  int boats = 0;
  for (const render::DrawOp* op : sea.h.ops(render::DrawOp::Icon))
    if (op->id == game::boatCell(int(VesselType::CargoShip))) {
      ++boats;
      EXPECT_FLOAT_EQ(op->w, 1.6f * sea.c);
      // Half way along its course.
      EXPECT_NEAR(op->x + op->w / 2, sea.x0 + 11.5f * sea.c, 1);
      EXPECT_NEAR(op->y + op->w / 2, sea.top + 7.5f * sea.c, 1);
    }
  EXPECT_EQ(boats, 1);
  for (const render::DrawOp* op : sea.h.ops(render::DrawOp::Icon))
    EXPECT_NE(op->id, game::boatCell(int(VesselType::Rowboat)));
}

}  // namespace
