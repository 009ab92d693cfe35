// Cargo and passenger trips through the panel harness: the destination chips,
// goods loaded and unloaded in fives within stock and hold, a good that ran
// out leaving the hold, casting off (sent and refused), the seats of the
// passenger ship, and a boat gone while its panel was open.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/panels/sea/sea.h"
#include "sound/sound.h"
#include "tests/game/panels/sea/harbour.h"

namespace {

using core::VesselState;
using core::VesselType;
using namespace seatest;

// Plain ints because loadGoods and the cargo helpers key their maps by item number, while Cargo
// lines carry the Item itself.
constexpr int kPlank = int(core::Item::plank), kBrick = int(core::Item::brick);

// A harbour with one docked boat and its trip panel open. Tests stock the island, call draw(),
// then tap: the draw itself settles the destination and trims the choice, so state is read after
// it.
struct Trip : Harbour {
  int ship = 0;
  // Panel 21 loads cargo, 22 boards passengers. Stock starts at zero so that the goods a test adds
  // are the only ones in the grid, which the tap positions rely on.
  explicit Trip(VesselType type) : Harbour(type == VesselType::CargoShip ? 21 : 22) {
    // The id is kept, not the reference: another boat() call may reallocate the vessels and leave
    // a reference dangling.
    ship = boat(type).id;
    app().loadVessel = ship;
    app().loadDest = -1;
    game().inventory.fill(0);
  }
  // Picks the body by the panel open now, not by the ship. Casting off sets the panel to 20, so
  // draw() belongs before that.
  void draw() { drawBody(app().panel == 21 ? &game::App::drawLoad : &game::App::drawBoard); }
  // Top of the card grid: two text lines and 30 below the panel's top. Taps are computed from it,
  // so it has to follow the panel's layout.
  float gridTop() { return kY + 2 * h.app().ui.lineHeight(1) + 30; }
};

TEST(SeaCargo, FivesWithinStockAndHold) {
  struct Case {
    std::map<int, int> before;
    int item, stock, capacity;
    bool more;
    std::map<int, int> after;
    const char* why;
  };
  // Adding takes the least of five, the stock not yet loaded and the free hold: with 78 bricks in
  // a hold of 80, min(5, 40, 2) gives 2 planks. Taking off ignores stock and capacity, and a good
  // that reaches zero loses its entry, since {plank, 0} would not equal the empty map.
  const Case cases[] = {
      {{}, kPlank, 40, 80, true, {{kPlank, 5}}, "five at a time"},
      {{{kPlank, 5}}, kPlank, 7, 80, true, {{kPlank, 7}}, "never beyond the stock"},
      {{{kBrick, 78}}, kPlank, 40, 80, true, {{kBrick, 78}, {kPlank, 2}}, "never beyond the free hold"},
      {{{kPlank, 80}}, kPlank, 90, 80, true, {{kPlank, 80}}, "a full hold takes nothing"},
      {{{kPlank, 12}}, kPlank, 40, 80, false, {{kPlank, 7}}, "five fewer"},
      {{{kPlank, 5}}, kPlank, 40, 80, false, {}, "five or less: none"},
      {{{kPlank, 3}}, kPlank, 40, 80, false, {}, "three: none"},
      {{}, kPlank, 40, 80, false, {}, "nothing loaded: nothing"},
  };
  for (const Case& c : cases) {
    std::map<int, int> amounts = c.before;
    if (c.more)
      game::cargoMore(&amounts, c.item, c.stock, c.capacity);
    else
      game::cargoLess(&amounts, c.item);
    EXPECT_EQ(amounts, c.after) << c.why;
  }
  EXPECT_EQ(game::cargoLoaded({{kPlank, 12}, {kBrick, 8}}), 20);
  // Lines come out in item order, planks first, whatever order the goods were listed in.
  const std::vector<core::Cargo> lines = game::cargoLines({{kBrick, 8}, {kPlank, 12}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].item, core::Item::plank);
  EXPECT_EQ(lines[1].quantity, 8);
}

TEST(SeaCargo, AGoodThatRanOutLeavesTheHoldSoTheShipCanStillSail) {
  Trip trip(VesselType::CargoShip);
  core::Game& g = trip.game();
  trip.settle(2);
  g.inventory[std::size_t(kPlank)] = 20;
  g.inventory[std::size_t(kBrick)] = 12;
  trip.app().loadGoods = {{kPlank, 20}, {kBrick, 10}};
  // The planks went into a building, some bricks were sold.
  g.inventory[std::size_t(kPlank)] = 0;
  g.inventory[std::size_t(kBrick)] = 6;
  // Drawing trims the choice to the stock: planks 20 to 0, so the entry goes, and bricks 10 to 6.
  // It also picks island 2, without which casting off would stay disabled.
  trip.draw();
  EXPECT_EQ(trip.app().loadGoods, (std::map<int, int>{{kBrick, 6}}));
  EXPECT_TRUE(trip.shows(i18n::fmt("sea.hold", {"6", "80"})));
  EXPECT_TRUE(trip.shows("6/6"));
  EXPECT_EQ(trip.h.tapLabel(tr("sea.cast_off")), harness::Tap::Ran);
  EXPECT_EQ(trip.vessel(trip.ship).state, VesselState::Sailing);
  EXPECT_EQ(g.inventory[std::size_t(kBrick)], 0);
}

TEST(SeaCargo, DestinationChips) {
  Trip trip(VesselType::CargoShip);
  core::Game& g = trip.game();
  g.inventory[std::size_t(kPlank)] = 30;
  trip.app().loadGoods = {{kPlank, 10}};
  trip.draw();
  EXPECT_NE(trip.h.text(tr("sea.no_other_isle"), render::rgba(0xD2533F)), nullptr);
  EXPECT_EQ(trip.app().loadDest, -1);
  EXPECT_FALSE(trip.labelled(tr("sea.cast_off"))) << "no destination: disabled";

  // Settled in the order 3, 1 so that choosing 1 proves list order counts, not the order of
  // settling.
  trip.settle(3);
  trip.settle(1);
  trip.draw();
  EXPECT_EQ(trip.app().loadDest, 1) << "the first in list order, chosen at once";
  EXPECT_FALSE(trip.shows(tr("sea.no_other_isle")));
  const render::DrawOp* chip = trip.h.text(trip.app().isleTitle(3));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->colour, render::rgba(0x3E2E22));
  EXPECT_EQ(trip.h.tap(chip->x, chip->y + 4), harness::Tap::Ran);
  EXPECT_EQ(trip.app().loadDest, 3);
  EXPECT_TRUE(trip.h.journal().empty()) << "a chip is a plain tap area";
  trip.draw();
  // Looked up afresh, as the earlier chip belongs to the pass before the tap; the chosen chip's
  // text has another colour.
  EXPECT_EQ(trip.h.text(trip.app().isleTitle(3))->colour, render::rgba(0x3A2A10));

  // A row too narrow for the second chip leaves it out.
  trip.app().loadDest = -1;
  trip.h.draw([](game::App& app) { app.destChips(kX, kY, app.ui.measure(1, app.isleTitle(1)) + 40, &app.loadDest); });
  EXPECT_TRUE(trip.shows(trip.app().isleTitle(1)));
  EXPECT_FALSE(trip.shows(trip.app().isleTitle(3)));
  EXPECT_EQ(trip.app().loadDest, 1);
}

TEST(SeaCargo, LoadingThroughTheButtonsAndCastingOff) {
  Trip trip(VesselType::CargoShip);
  core::Game& g = trip.game();
  trip.settle(2);
  g.inventory[std::size_t(kPlank)] = 7;
  g.inventory[std::size_t(kBrick)] = 90;
  trip.draw();
  // Planks come first (item order); their "+" is the first, the bricks' the second.
  const float top = trip.gridTop(), cw = (kW - 8 * 3) / 4;
  ASSERT_EQ(trip.h.tap(kX + cw - 40 + 18, top + 28), harness::Tap::Ran);
  // Each tap is followed by a new draw before the next, so that the buttons reflect the new
  // amount. The two taps give 5, then 7, the whole stock.
  trip.draw();
  trip.h.tap(kX + cw - 40 + 18, top + 28);
  EXPECT_EQ(trip.app().loadGoods[kPlank], 7);
  trip.draw();
  EXPECT_EQ(trip.h.tap(kX + cw - 40 + 18, top + 28), harness::Tap::Blocked) << "stock reached: disabled";
  EXPECT_EQ(trip.h.tap(kX + cw - 82 + 18, top + 28), harness::Tap::Ran);
  EXPECT_EQ(trip.app().loadGoods[kPlank], 2);
  // With 2 planks aboard 78 places are free: fifteen taps load 75, the sixteenth the last 3, and
  // the other four change nothing. The stock of 90 keeps the hold the limit.
  for (int i = 0; i < 20; ++i) {
    trip.draw();
    trip.h.tap(kX + cw + 8 + cw - 40 + 18, top + 28);
  }
  EXPECT_EQ(trip.app().loadGoods[kBrick], 78) << "the hold of 80 is full";
  trip.draw();
  EXPECT_TRUE(trip.shows(i18n::fmt("sea.hold", {"80", "80"})));

  // Refused: a good locked in storage. The panel stays, the choice too.
  g.locked[std::size_t(kBrick)] = 1;
  trip.h.journal();
  EXPECT_EQ(trip.h.tapLabel(tr("sea.cast_off")), harness::Tap::Ran);
  EXPECT_EQ(trip.h.journal().back(), "toast! " + tr("msg.item_locked"));
  EXPECT_EQ(trip.app().panel, 21);
  EXPECT_EQ(trip.app().loadGoods[kBrick], 78);

  g.locked[std::size_t(kBrick)] = 0;
  trip.draw();
  trip.h.sounds.clear();
  // Cleared so that the flag checked below can only come from casting off.
  trip.app().saveSoon = false;
  EXPECT_EQ(trip.h.tapLabel(tr("sea.cast_off")), harness::Tap::Ran);
  EXPECT_EQ(trip.app().panel, 20);
  EXPECT_EQ(trip.h.toasts().back(), tr("sea.sent"));
  EXPECT_EQ(trip.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Bustle)}));
  EXPECT_TRUE(trip.app().saveSoon);
  const core::Vessel& sent = trip.vessel(trip.ship);
  ASSERT_EQ(sent.cargo.size(), 2u);
  EXPECT_EQ(sent.cargo[0].item, core::Item::plank);
  EXPECT_EQ(sent.cargo[0].quantity, 2);
  EXPECT_EQ(sent.cargo[1].quantity, 78);
  EXPECT_EQ(sent.target, 2);
}

TEST(SeaPassengers, SeatsChoiceAndCastOff) {
  std::set<int> choice;
  // The last arguments are whether to take him aboard and the number of seats. Once 3 leaves, 7
  // gets the free seat.
  for (int id = 1; id <= 7; ++id) game::choosePassenger(&choice, id, true, 6);
  EXPECT_EQ(choice, (std::set<int>{1, 2, 3, 4, 5, 6})) << "a seventh finds no seat";
  game::choosePassenger(&choice, 3, false, 6);
  game::choosePassenger(&choice, 7, true, 6);
  EXPECT_EQ(choice, (std::set<int>{1, 2, 4, 5, 6, 7}));
  // Set as the card showed it: aboard again keeps him, off again leaves him off.
  game::choosePassenger(&choice, 7, true, 6);
  game::choosePassenger(&choice, 3, false, 6);
  EXPECT_EQ(choice, (std::set<int>{1, 2, 4, 5, 6, 7}));

  Trip trip(VesselType::PassengerShip);
  core::Game& g = trip.game();
  trip.settle(2);
  for (int i = 0; i < 4; ++i) core::addVillager(g, core::Job::none);
  // Ids are taken now because the choice stores ids, and positions shift when a villager is
  // erased.
  const int second = g.villagers[1].id, fourth = g.villagers[3].id;
  trip.draw();
  EXPECT_FALSE(trip.labelled(tr("sea.cast_off"))) << "nobody chosen";
  // Each column is (900 - 8) / 2 = 446 wide and rows are 64 apart, so the fourth villager sits in
  // the right column, one row below the second.
  const float top = trip.gridTop(), cw = (kW - 8) / 2;  // two columns above 700
  EXPECT_EQ(trip.h.tap(kX + cw + 8 + 100, top + 28), harness::Tap::Ran);  // the second villager
  trip.draw();
  trip.h.tap(kX + cw + 8 + 100, top + 64 + 28);  // the fourth
  trip.draw();
  EXPECT_EQ(trip.app().loadPassengers, (std::set<int>{second, fourth}));
  EXPECT_TRUE(trip.shows(i18n::fmt("sea.seats", {"2", "6"})));
  EXPECT_TRUE(trip.shows(trip.app().villagerTitle(g.villagers[1])));
  int rings = 0;
  for (const render::DrawOp* op : trip.h.ops(render::DrawOp::Ring)) rings += op->colour == render::rgba(0xF2B33D);
  // At least two, one per chosen card, as other rings may share the gold.
  EXPECT_GE(rings, 2);

  // One of them left the island meanwhile: he drops out of the choice.
  g.villagers.erase(g.villagers.begin() + 3);
  trip.draw();
  EXPECT_EQ(trip.app().loadPassengers, (std::set<int>{second}));
  EXPECT_EQ(trip.h.tapLabel(tr("sea.cast_off")), harness::Tap::Ran);
  EXPECT_EQ(trip.app().panel, 20);
  const core::Vessel& sent = trip.vessel(trip.ship);
  ASSERT_EQ(sent.aboard.size(), 1u);
  EXPECT_EQ(sent.aboard[0].id, second);
  // Four villagers, less the one erased and the one who sailed: passengers leave the island's list
  // for the boat's.
  EXPECT_EQ(g.villagers.size(), 2u);
}

TEST(SeaTrips, AVanishedBoatSendsThePlayerBackToTheSea) {
  for (VesselType type : {VesselType::CargoShip, VesselType::PassengerShip}) {
    Trip trip(type);
    trip.game().vessels.clear();
    // The draw itself notices that loadVessel matches no boat, switches to panel 20 and draws no
    // text in that pass.
    trip.draw();
    EXPECT_EQ(trip.app().panel, 20);
    EXPECT_TRUE(trip.h.texts().empty());
  }
}

}  // namespace
