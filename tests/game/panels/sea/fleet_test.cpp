// The sea panel's fleet through the panel harness: the buttons of every boat
// state, what each one does (refusals too), the two-tap sale, the order of
// the list with the boats of other islands, the status lines, the storm
// banner, the header's count out of 16 and cards scrolled half out of view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/calendar.h"
#include "core/sea/harbour.h"
#include "game/panels/sea/sea.h"
#include "game/ui/names.h"
#include "sound/sound.h"
#include "tests/game/panels/sea/harbour.h"

namespace {

using core::VesselState;
using core::VesselType;
using namespace seatest;

// The labels of the text buttons of the last pass, in drawing order.
std::vector<std::string> buttons(Harbour& sea) {
  // Hits with a negative tap are skipped, and the fleet tab's own label is dropped, so what
  // remains can be compared directly with the buttons expected on the cards.
  std::vector<std::string> labels;
  for (const game::App::Hit& hit : sea.app().lastHits)
    if (hit.tap >= 0) labels.emplace_back(sea.app().tapLabel(hit));
  std::erase_if(labels, [](const std::string& label) { return label == tr("sea.tab_fleet"); });
  return labels;
}

// Top of the first card with the list unscrolled: the tabs take 52, then come one header line and
// a gap of 8. This holds in calm weather only, because a storm banner pushes the header down.
float listTop(Harbour& sea) { return kY + 52 + sea.app().ui.lineHeight(0) + 8; }

TEST(SeaFleet, EachStateHasItsButtons) {
  struct Case {
    const char* what;
    VesselType type;
    std::function<void(core::Vessel&)> state;
    std::vector<std::string> labels;  // secondary first, as drawn
  };
  const std::string fish = tr("sea.fish"), stow = tr("fleet.stow");
  // A catch, passengers or goods aboard take away the stow button that an empty docked boat has.
  // Boats under way with freight and boats of another island offer nothing, whether packed away or
  // not.
  const Case cases[] = {
      {"an empty docked rowing boat", VesselType::Rowboat, [](core::Vessel&) {}, {stow, fish}},
      {"a docked cutter with its catch", VesselType::Cutter, [](core::Vessel& v) { v.fish = 3; }, {fish}},
      {"a rowing boat out fishing", VesselType::Rowboat, [](core::Vessel& v) { v.state = VesselState::Fishing; },
       {tr("sea.recall")}},
      {"a packed-away boat", VesselType::Cutter, [](core::Vessel& v) { v.stowed = 1; },
       {tr("fleet.sell"), tr("fleet.launch")}},
      {"a docked expedition ship", VesselType::Expedition, [](core::Vessel&) {}, {stow, tr("sea.explore")}},
      {"a passenger ship with people aboard", VesselType::PassengerShip,
       [](core::Vessel& v) { v.aboard.emplace_back(); }, {tr("sea.board")}},
      {"a cargo ship with goods aboard", VesselType::CargoShip,
       [](core::Vessel& v) { v.cargo.push_back({core::Item::plank, 4}); }, {tr("sea.load")}},
      {"a cargo ship under way", VesselType::CargoShip,
       [](core::Vessel& v) {
         v.state = VesselState::Sailing;
         v.voyage = core::Voyage::Freight;
         v.target = 1;
         v.arriveAt = seatest::kCalm + 90;
       },
       {}},
      {"a boat of another island", VesselType::Rowboat, [](core::Vessel& v) { v.home = 1; }, {}},
      {"a packed-away boat of another island", VesselType::Cutter,
       [](core::Vessel& v) {
         v.home = 1;
         v.stowed = 1;
       },
       {}},
  };
  // Each case gets a fresh harbour with a single boat, so the labels found can only come from its
  // card. Comparing whole vectors checks the order too.
  for (const Case& c : cases) {
    Harbour sea;
    c.state(sea.boat(c.type));
    sea.drawSea();
    EXPECT_EQ(buttons(sea), c.labels) << c.what;
  }
}

TEST(SeaFleet, FishRecallAndStowGoThroughTheirCommands) {
  Harbour sea;
  core::Game& g = sea.game();
  const int id = sea.boat(VesselType::Rowboat).id;
  sea.drawSea();
  // Reading the journal also empties it, so the next read holds just the lines of the tap in
  // between: the tap, the command's result and the toast.
  sea.h.journal();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.fish")), harness::Tap::Ran);
  EXPECT_EQ(sea.h.journal(), (std::vector<std::string>{"tap \"" + tr("sea.fish") + "\" in sea", "result msg.need_worker",
                                                       "toast! " + tr("msg.need_worker")}));
  EXPECT_EQ(sea.h.sounds.back(), int(sound::Sfx::Fail));
  EXPECT_EQ(sea.vessel(id).state, VesselState::Docked);

  core::Villager* fisher = core::addVillager(g, core::Job::fisher);
  sea.vessel(id).crew = fisher->id;
  // Cleared so that the flag found set below must come from this successful departure.
  sea.app().saveSoon = false;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.fish")), harness::Tap::Ran);
  EXPECT_EQ(sea.vessel(id).state, VesselState::Fishing);
  EXPECT_TRUE(sea.app().saveSoon);

  // The buttons follow the boat's state, and taps run on the last frame drawn, so every change of
  // state needs a new draw before the next label can be tapped.
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.recall")), harness::Tap::Ran);
  EXPECT_EQ(sea.vessel(id).state, VesselState::Sailing);
  // Recalling does not put the boat in port at once; it starts a voyage home.
  EXPECT_EQ(sea.vessel(id).voyage, core::Voyage::ReturnHome);

  // Docked by hand instead of waiting out the voyage. The boat has no catch, so stow is offered,
  // and the fisher still aboard does not prevent it.
  sea.vessel(id).state = VesselState::Docked;
  sea.drawSea();
  sea.h.sounds.clear();
  EXPECT_EQ(sea.h.tapLabel(tr("fleet.stow")), harness::Tap::Ran);
  // Just the lowest bit is checked, so other bits of stowed could be set without failing here.
  EXPECT_EQ(sea.vessel(id).stowed & 1, 1);
  EXPECT_EQ(sea.h.sounds, (std::vector<int>{int(sound::Sfx::Tap), int(sound::Sfx::Splash)}));
  sea.drawSea();
  EXPECT_EQ(buttons(sea), (std::vector<std::string>{tr("fleet.sell"), tr("fleet.launch")}));
}

TEST(SeaFleet, ExploreLoadAndBoardSetUpTheirPanels) {
  Harbour sea;
  // Each of the three ships has a button the others lack, so a label alone is enough to pick out
  // its card.
  const int ship = sea.boat(VesselType::Expedition).id;
  const int cargo = sea.boat(VesselType::CargoShip).id;
  const int ferry = sea.boat(VesselType::PassengerShip).id;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.explore")), harness::Tap::Ran);
  EXPECT_EQ(sea.app().chartShip, ship);
  EXPECT_EQ(sea.app().seaTab, 1);
  EXPECT_EQ(sea.h.toasts().back(), tr("sea.pick_target"));
  EXPECT_FALSE(sea.app().toasts.back().important);

  // An earlier unfinished trip is dropped whenever a card opens a trip panel.
  game::App& app = sea.app();
  // Explore has just moved to the chart tab, so the fleet tab is restored before its cards are
  // drawn again. The values below stand for leftovers that opening the load panel must clear.
  app.seaTab = 0;
  app.loadGoods[30] = 15;
  app.loadPassengers.insert(7);
  app.loadDest = 4;
  app.panelScroll = 30;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.load")), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 21);
  EXPECT_EQ(app.loadVessel, cargo);
  EXPECT_EQ(app.loadDest, -1);
  EXPECT_TRUE(app.loadGoods.empty());
  EXPECT_EQ(app.panelScroll, 0);

  // Back to the sea panel by hand, with a leftover passenger, to check that boarding clears the
  // old trip in the same way as loading.
  app.panel = 20;
  app.loadPassengers.insert(7);
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("sea.board")), harness::Tap::Ran);
  EXPECT_EQ(app.panel, 22);
  EXPECT_EQ(app.loadVessel, ferry);
  EXPECT_TRUE(app.loadPassengers.empty());
}

TEST(SeaFleet, SellTakesTwoTapsWithinFourSecondsAndLaunchLeavesThePanel) {
  Harbour sea;
  core::Game& g = sea.game();
  core::Vessel& packed = sea.boat(VesselType::Cutter);
  packed.stowed = 1;
  // The id is saved because the sale removes the boat, after which the reference must not be used.
  const int id = packed.id;
  const int coins = g.coins;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("fleet.sell")), harness::Tap::Ran);
  // The first tap only arms the sale: the boat is still owned, and the next draw shows the button
  // asking for confirmation.
  EXPECT_NE(core::vessel(g, id), nullptr);
  sea.drawSea();
  ASSERT_TRUE(sea.labelled(tr("inv.sure")));
  // Just past the four seconds, so the button returns to its first label. The sale then needs both
  // taps again, with a draw between them to bring up the new label.
  sea.h.advance(4.1);
  sea.drawSea();
  EXPECT_TRUE(sea.labelled(tr("fleet.sell"))) << "the first tap's arm ran out";
  sea.h.tapLabel(tr("fleet.sell"));
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("inv.sure")), harness::Tap::Ran);
  EXPECT_EQ(core::vessel(g, id), nullptr);
  EXPECT_EQ(g.coins, coins + core::vesselValue(VesselType::Cutter));
  EXPECT_EQ(sea.h.toasts().back(), "+" + sea.app().num(core::vesselValue(VesselType::Cutter)));
  EXPECT_EQ(sea.h.sounds.back(), int(sound::Sfx::Coins));

  core::Vessel& other = sea.boat(VesselType::Rowboat);
  other.stowed = 1;
  const int launching = other.id;
  sea.drawSea();
  EXPECT_EQ(sea.h.tapLabel(tr("fleet.launch")), harness::Tap::Ran);
  EXPECT_EQ(sea.app().panel, 0);
  EXPECT_EQ(sea.app().launchVessel, launching);
}

TEST(SeaFleet, ThisIslandsBoatsComeFirstAndOnlyTheyAnswerTaps) {
  Harbour sea;
  core::Game& g = sea.game();
  // The other island's boat is added first and has index 0 in the list. The fleet must turn that
  // round: row 0 gives index 1, row 1 gives index 0, and a row past the end gives -1.
  const int away = sea.boat(VesselType::Rowboat, 1).id;
  const int here = sea.boat(VesselType::Rowboat).id;
  core::Villager* fisher = core::addVillager(g, core::Job::fisher);
  sea.vessel(here).crew = fisher->id;
  sea.vessel(away).crew = fisher->id;
  EXPECT_EQ(game::fleetIndex(g, 0), 1);
  EXPECT_EQ(game::fleetIndex(g, 1), 0);
  EXPECT_EQ(game::fleetIndex(g, 2), -1);

  sea.drawSea();
  const std::string name = game::boatName(VesselType::Rowboat);
  const render::DrawOp* first = nullptr;
  const render::DrawOp* second = nullptr;
  // Both boats are of one type and share a name. The conditional picks the variable to assign: the
  // first match fills first, and later ones go to second.
  for (const render::DrawOp* op : sea.h.ops(render::DrawOp::Text))
    if (sea.h.log.text(*op) == name) (first ? second : first) = op;
  // Checking second is enough, since it is filled only once first has been.
  ASSERT_NE(second, nullptr);
  EXPECT_LT(first->y, second->y);
  // The first card is this island's, with the fisher; the other island's
  // names no fisher, it has no crew here.
  EXPECT_TRUE(sea.shows(i18n::fmt("sea.st_docked", {sea.app().isleTitle(0)}) + "  \u00B7  " +
                        i18n::fmt("crew.current", {fisher->name})));
  EXPECT_TRUE(sea.shows(i18n::fmt("sea.st_docked", {sea.app().isleTitle(1)})));

  const float top = listTop(sea);
  // Cards are 74 apart, so 74 + 33 lands in the second one. This tap comes first because the
  // successful one below leaves the panel.
  EXPECT_EQ(sea.h.tap(kX + 30, top + 74 + 33), harness::Tap::Blocked) << "the other island's card";
  EXPECT_EQ(sea.app().panel, 20);
  EXPECT_EQ(sea.h.tap(kX + 30, top + 33), harness::Tap::Ran);
  EXPECT_EQ(sea.app().panel, 26);
  EXPECT_EQ(sea.app().crewVessel, here);
}

TEST(SeaFleet, StatusLines) {
  Harbour sea;
  game::App& app = sea.app();
  core::Game& g = sea.game();
  const double now = seatest::kCalm;
  const std::string sep = "  \u00B7  ", noFisher = sep + tr("crew.tap");
  core::Vessel& rowboat = sea.boat(VesselType::Rowboat);
  rowboat.state = VesselState::Fishing;
  rowboat.fish = 3;
  EXPECT_EQ(game::fleetStatus(app, g, rowboat, now), i18n::fmt("sea.st_fishing", {"3", "10"}) + noFisher);
  rowboat.state = VesselState::Docked;
  rowboat.crew = 999;  // nobody of that id: no fisher
  EXPECT_EQ(game::fleetStatus(app, g, rowboat, now),
            i18n::fmt("sea.st_docked", {tr("isle.home")}) + sep + i18n::fmt("sea.st_catch", {"3"}) + noFisher);

  // A copy, not a reference: the changes below stay out of the fleet, and fleetStatus() reads the
  // vessel it is handed.
  core::Vessel ship = sea.boat(VesselType::Expedition);
  ship.state = VesselState::Sailing;
  // 125 seconds ahead reads as 2:05, two minutes and five seconds.
  ship.arriveAt = now + 125;
  ship.voyage = core::Voyage::Explore;
  EXPECT_EQ(game::fleetStatus(app, g, ship, now), i18n::fmt("sea.st_explore", {"2:05"}));
  ship.voyage = core::Voyage::ReturnFromExplore;
  EXPECT_EQ(game::fleetStatus(app, g, ship, now), i18n::fmt("sea.st_home", {tr("isle.home"), "2:05"}));
  ship.voyage = core::Voyage::Settle;
  ship.target = 2;
  EXPECT_EQ(game::fleetStatus(app, g, ship, now), i18n::fmt("sea.st_to", {app.isleTitle(2), "2:05"}));
  // The ship is still marked as sailing, so this also checks that being packed away outranks the
  // voyage in the status line.
  ship.stowed = 1;
  EXPECT_EQ(game::fleetStatus(app, g, ship, now), tr("fleet.stowed"));
  EXPECT_EQ(app.isleTitle(2), core::isleName(core::isle(g, 2)->seed));
}

TEST(SeaFleet, HeaderCountsEveryBoatOutOfSixteen) {
  Harbour sea;
  sea.drawSea();
  EXPECT_TRUE(sea.shows(i18n::fmt("sea.fleet_head", {tr("isle.home"), "0", "16"})));
  // The hint is drawn wrapped to the panel's width, so its first line is what can be looked for.
  EXPECT_TRUE(sea.shows(sea.app().ui.wrap(0, tr("sea.no_fleet"), kW).front()));
  EXPECT_TRUE(buttons(sea).empty());

  sea.boat(VesselType::Rowboat);
  // This cutter belongs to island 1, yet it counts: the limit of 16 covers the boats of every
  // island, although the header names the one being played.
  sea.boat(VesselType::Cutter, 1);
  sea.drawSea();
  EXPECT_TRUE(sea.shows(i18n::fmt("sea.fleet_head", {tr("isle.home"), "2", "16"})));
  EXPECT_FALSE(sea.shows(sea.app().ui.wrap(0, tr("sea.no_fleet"), kW).front()));
}

TEST(SeaFleet, StormBannerNowAndInThePeriodBefore) {
  ASSERT_EQ(game::stormBanner(seatest::kCalm, nullptr), 0) << "the fixture's hour must be calm";
  // The first storm period after the calm hour with two calm periods before it.
  std::int64_t k = std::int64_t(seatest::kCalm / 360) + 1;
  while (core::weatherOfPeriod(k) != 3 || core::weatherOfPeriod(k - 1) == 3 || core::weatherOfPeriod(k - 2) == 3) ++k;
  // Periods last 360 seconds. If k were 10, the storm would start at 3600: 3300 and 3240 both fall
  // in period 9 and give the warning, while 3239 falls in period 8 and gives none. A storm in
  // either earlier period would spoil these checks, which is why the search rules them out.
  const double start = double(k) * 360;
  double in = 0;
  EXPECT_EQ(game::stormBanner(start + 100, &in), 1);
  EXPECT_EQ(game::stormBanner(start - 300, &in), 2);
  EXPECT_DOUBLE_EQ(in, 300);
  EXPECT_EQ(game::stormBanner(start - 360, &in), 2) << "the whole period before";
  EXPECT_EQ(game::stormBanner(start - 361, &in), 0) << "two periods ahead is not yet told";

  Harbour sea;
  sea.setNow(start - 300);
  sea.drawSea();
  EXPECT_TRUE(sea.shows(i18n::fmt("sea.storm_soon", {"5:00"}))) << "with no boat at all too";
  sea.setNow(start + 100);
  sea.drawSea();
  // Looked up by colour as well as by text, so a banner drawn in another colour fails.
  EXPECT_NE(sea.h.text(tr("sea.storm_now"), render::rgba(0xD2533F)), nullptr);
  // The header moves down under the banner.
  const render::DrawOp* head = sea.h.text(i18n::fmt("sea.fleet_head", {tr("isle.home"), "0", "16"}));
  ASSERT_NE(head, nullptr);
  EXPECT_FLOAT_EQ(head->y, kY + 52 + sea.app().ui.lineHeight(1) + 16);
}

TEST(SeaFleet, CardsHalfOutOfTheListHaveNoButtons) {
  Harbour sea;
  for (int i = 0; i < 12; ++i) sea.boat(VesselType::Expedition);
  sea.app().panelScroll = 30;
  sea.drawSea();
  const float top = listTop(sea), bottom = kY + kH;
  // Twelve cards at 74 each make 888, less the gap of 8 after the last one: 880 of content. What
  // exceeds the height of the list can be scrolled.
  EXPECT_FLOAT_EQ(sea.app().panelScrollMax, 12 * 74 - 8 - (bottom - top));
  int shown = 0;
  for (const game::App::Hit& hit : sea.app().lastHits)
    if (hit.tap >= 0 && sea.app().tapLabel(hit) == tr("sea.explore")) {
      ++shown;
      EXPECT_GE(hit.y, top + 11 - 1) << "a button on a card cut by the top";
      EXPECT_LE(hit.y + hit.h, bottom + 1);
    }
  // Scrolled by 30, the first card is cut, and the second starts 44 below the top of the list.
  // With 300 left below that point, 300 / 74 gives 4 cards. The small addition keeps a quotient
  // that should be whole from being rounded down by float error.
  const int whole = int((bottom - (top + 74 - 30)) / 74 + 0.001f);  // cards 1.. lying wholly inside
  // Without this the loop could find no button at all and the test would still pass.
  EXPECT_GT(shown, 0);
  EXPECT_LE(shown, whole);
  // Far past the end the scroll is clamped.
  sea.app().panelScroll = 1e6f;
  // Drawing does the clamping and writes the corrected value back to panelScroll.
  sea.drawSea();
  EXPECT_FLOAT_EQ(sea.app().panelScroll, sea.app().panelScrollMax);
}

TEST(SeaPanel, TabsSwitchAndResetTheScroll) {
  Harbour sea;
  sea.app().panelScroll = 40;
  sea.drawSea();
  // Three quarters across hits the right-hand tab, and 20 down lies within the 52 taken by the tab
  // row.
  EXPECT_EQ(sea.h.tap(kX + kW * 0.75f, kY + 20), harness::Tap::Ran);
  EXPECT_EQ(sea.app().seaTab, 1);
  EXPECT_EQ(sea.app().panelScroll, 0);
  sea.drawSea();
  EXPECT_TRUE(sea.shows(tr("sea.chart_hint")));
  EXPECT_EQ(sea.h.tap(kX + 20, kY + 20), harness::Tap::Ran);
  EXPECT_EQ(sea.app().seaTab, 0);
  // Buttons write a tap line to the journal, as in the fishing test above; switching tabs writes
  // nothing.
  EXPECT_TRUE(sea.h.journal().empty()) << "tabs are plain tap areas";
}

}  // namespace
