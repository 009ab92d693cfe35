// The fleet tab: every boat of the player with its state, and the buttons of
// the boats of the island being played. Handlers capture the boat's id and
// look it up again; the commands do the checks.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/building/production.h"
#include "core/island/seachart.h"
#include "core/model/calendar.h"
#include "core/sea/harbour.h"
#include "core/sea/sea.h"
#include "game/panels/sea/sea.h"
#include "game/shell/app.h"
#include "game/shell/iconatlas.h"
#include "game/ui/hitentry.h"
#include "game/ui/names.h"
#include "i18n/i18n.h"
#include "sound/sound.h"
#include "store/store.h"

namespace game {

namespace {

// Draws the fleet list and turns taps on a boat's buttons into commands. For each row drawFleet
// gets the vessel from fleetIndex, its text from fleetStatus and its main button from fleetAction
// by way of primaryButton. Fishing, recalling and stowing run at once through boatCommand.
// Exploring, loading and boarding only store the boat in the App and open the chart tab or a trip
// panel, where the voyage is completed. A stowed boat is treated as stowed before its state is
// looked at.
constexpr render::Font kBody = 0, kBold = 1;
constexpr render::Align kLeft = 0;
constexpr std::uint32_t kDark = 0x3E2E22, kGrey = 0x7A6450, kRed = 0xD2533F, kBlue = 0x3F7FBF, kStowGrey = 0x9A8A78;
constexpr const char* kSeparator = "  \u00B7  ";
constexpr double kWeatherPeriod = 360;
constexpr int kStorm = 3;
// Sizes before uiScale. Both steps include a gap of 8: 66 + 8 = 74 from card to card, 150 + 8 =
// 158 from button to button.
constexpr float kCardH = 66, kPitch = 74, kPrimaryW = 170, kSecondaryW = 150, kSecondaryStep = 158;

bool ownBoat(const core::Game& game, const core::Vessel& boat) { return boat.home == game.isleId; }
bool stowed(const core::Vessel& boat) { return (boat.stowed & 1) != 0; }

// One tap on a boat's button: the command, its report, and on success the
// sound the Part of that button names (-1 none).
template <typename Command>
void boatCommand(App& app, Command command, int sfx) {
  const core::Result r = command(store::game());
  app.result(r, true);
  if (r != core::Result::ok) return;
  // Tested against 0 and not for truth, so a sound numbered 0 would still play.
  if (sfx >= 0) sound::play(sfx, 1.0f);
  app.afterAction();
}

// The primary button of a boat of this island, by what it does.
void primaryButton(App& app, FleetAction action, int id, float bx, float by) {
  const float s = app.uiScale;
  // None returns before the button call, and the other cases each set a key and a handler, so
  // neither is empty when the button is made.
  const char* key = nullptr;
  std::uint32_t colour = kBlue;
  Handler handler;
  switch (action) {
    case FleetAction::None:
      return;
    case FleetAction::Launch:
      key = "fleet.launch";
      handler = [&app, id] { app.startLaunch(id); };
      break;
    case FleetAction::Fish:
      key = "sea.fish";
      colour = 0;
      handler = [&app, id] {
        // The clock is read when the tap is handled, so the command gets that time and not the
        // time the card was drawn.
        const double now = app.now();
        boatCommand(app, [id, now](core::Game& g) { return core::startFishing(g, id, now); }, -1);
      };
      break;
    case FleetAction::Recall:
      key = "sea.recall";
      handler = [&app, id] {
        const double now = app.now();
        boatCommand(app, [id, now](core::Game& g) { return core::recallVessel(g, id, now); }, -1);
      };
      break;
    case FleetAction::Explore:
      key = "sea.explore";
      handler = [&app, id] {
        // Nothing sails yet. A non-zero chartShip makes the next tap on a chart cell send this
        // ship there, and cancelling on the chart sets it back to 0.
        app.chartShip = id;
        app.seaTab = 1;
        app.keyToast("sea.pick_target", false);
      };
      break;
    case FleetAction::Load:
    case FleetAction::Board: {
      const bool cargo = action == FleetAction::Load;
      key = cargo ? "sea.load" : "sea.board";
      handler = [&app, id, cargo] {
        // Every opening from a card starts the trip afresh.
        app.loadVessel = id;
        // -1 means no destination chosen. Goods or passengers left over from another boat's
        // unfinished trip would otherwise be carried into this one.
        app.loadDest = -1;
        app.loadGoods.clear();
        app.loadPassengers.clear();
        app.panelScroll = 0;
        app.panel = cargo ? 21 : 22;
      };
      break;
    }
  }
  app.button(bx, by, kPrimaryW * s, 44 * s, i18n::tr(key), std::move(handler), true, colour);
}

}  // namespace

// ==== Rules ====

bool fishingBoat(core::VesselType type) { return core::vesselDef(type).haulSeconds >= 1; }

// Maps a row on screen to an index in game.vessels: boats of the island being played first, then
// the rest, each group in stored order. The && lets position count down only on boats of the
// current pass. With homes own, other, own, position 2 drops to 1 and 0 in the first pass and
// returns index 1 in the second. A position outside the list gives -1.
int fleetIndex(const core::Game& game, int position) {
  const int n = int(game.vessels.size());
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i)
      if (ownBoat(game, game.vessels[std::size_t(i)]) == (pass == 0) && position-- == 0) return i;
  return -1;
}

// The order of the tests matters. Stowed comes first whatever the state says, Fishing has to be
// caught before the test for Docked, and only a docked boat gets as far as its type. A sailing
// boat therefore has no main button.
FleetAction fleetAction(const core::Vessel& boat) {
  if (stowed(boat)) return FleetAction::Launch;
  if (boat.state == core::VesselState::Fishing) return FleetAction::Recall;
  if (boat.state != core::VesselState::Docked) return FleetAction::None;
  // Decided by the haul time in the vessel's definition, so a type that can fish never reaches the
  // switch below.
  if (fishingBoat(boat.type)) return FleetAction::Fish;
  switch (boat.type) {
    case core::VesselType::Expedition:
      return FleetAction::Explore;
    case core::VesselType::PassengerShip:
      return FleetAction::Board;
    case core::VesselType::CargoShip:
      return FleetAction::Load;
    default:
      return FleetAction::None;
  }
}

// The boat must be empty as well as in port: a docked boat with 3 fish still in its hold does not
// qualify. drawFleet uses the answer both for the button and for the width left to the text.
bool canStow(const core::Game& game, const core::Vessel& boat) {
  return !stowed(boat) && ownBoat(game, boat) && boat.state == core::VesselState::Docked && boat.fish == 0 &&
         boat.cargo.empty() && boat.aboard.empty();
}

// Returns 1 for a storm now, 2 for one in the next period and 0 otherwise. At now = 800 the next
// period begins at (2 + 1) * 360 = 1080, so startsIn is 280; exactly on a boundary it is a full
// 360. startsIn may be null, and is filled in whatever the return value.
int stormBanner(double now, double* startsIn) {
  const double next = (std::floor(now / kWeatherPeriod) + 1) * kWeatherPeriod;
  if (startsIn) *startsIn = next - now;
  if (core::weatherAt(now) == kStorm) return 1;
  return core::weatherAt(next) == kStorm ? 2 : 0;
}

// Appends to the line without clearing it, so the caller has to pass an empty string.
void fleetStatus(App& app, const core::Game& game, const core::Vessel& boat, double now, std::string* line) {
  if (stowed(boat)) {
    line->append(i18n::tr("fleet.stowed"));
    return;
  }
  // Numbers and times are a few letters, held in place; the sentences go
  // straight into the line.
  auto say = [line](const char* key, std::initializer_list<std::string_view> args) {
    i18n::fmtInto(line, key, args.begin(), args.size());
  };
  const core::VesselDef& def = core::vesselDef(boat.type);
  // Kept in a named string because the argument lists below hold only views of it. Only the
  // sailing sentences use it.
  const std::string left = app.timeText(boat.arriveAt - now);
  switch (boat.state) {
    case core::VesselState::Fishing:
      say("sea.st_fishing", {app.num(boat.fish), app.num(def.capacity)});
      break;
    case core::VesselState::Docked:
      say("sea.st_docked", {app.isleTitleView(boat.home)});
      if (boat.fish > 0) {
        line->append(kSeparator);
        say("sea.st_catch", {app.num(boat.fish)});
      }
      break;
    case core::VesselState::Sailing:
      // Both kinds of return name the home island; a voyage that is neither exploring nor
      // returning names its target.
      if (boat.voyage == core::Voyage::Explore)
        say("sea.st_explore", {left});
      else if (boat.voyage == core::Voyage::ReturnHome || boat.voyage == core::Voyage::ReturnFromExplore)
        say("sea.st_home", {app.isleTitleView(boat.home), left});
      else
        say("sea.st_to", {app.isleTitleView(boat.target), left});
      break;
  }
  // Added in any state but stowed, and only for boats of this island, since only their cards open
  // the crew panel. A crew id that no longer finds a villager reads as an empty post.
  if (fishingBoat(boat.type) && ownBoat(game, boat)) {
    const core::Villager* crew = boat.crew != 0 ? game.villager(boat.crew) : nullptr;
    line->append(kSeparator);
    if (crew)
      say("crew.current", {crew->name});
    else
      line->append(i18n::tr("crew.tap"));
  }
}

// ==== Drawing ====

void App::drawFleet(float x, float y, float w, float h) {
  const float s = uiScale;
  const core::Game& game = store::game();
  const double now = this->now();
  float top = y;

  double startsIn = 0;
  if (const int storm = stormBanner(now, &startsIn)) {
    const float bannerH = ui.lineHeight(kBold) + 10 * s;
    ui.rect(x, top, w, bannerH, render::rgba(kRed, 45), 8 * s);
    const std::string_view warning =
        storm == 1 ? std::string_view(i18n::tr("sea.storm_now")) : tf("sea.storm_soon", {timeText(startsIn)});
    ui.fitText(kBold, x + 10 * s, top + 5 * s, warning, render::rgba(kRed), std::max(w - 20 * s, 0.0f), kLeft);
    // The banner is 10 taller than its line, so 16 leaves a gap of 6 below it.
    top += ui.lineHeight(kBold) + 16 * s;
  }

  ui.fitText(kBody, x, top,
             tf("sea.fleet_head",
                {isleTitleView(game.isleId), numView(std::int64_t(game.vessels.size())), numView(core::kMaxBoats)}),
             render::rgba(kGrey), w, kLeft);
  top += ui.lineHeight(kBody) + 8 * s;

  const int n = int(game.vessels.size());
  if (n == 0) {
    float line = top;
    for (const std::string& text : wrapped(kBody, i18n::tr("sea.no_fleet"), w)) {
      ui.text(kBody, x, line, text, render::rgba(kDark), kLeft);
      line += ui.lineHeight(kBody);
    }
    return;
  }

  const float areaH = std::max(y + h - top, 0.0f);
  // At scale 1, six boats need 6 * 74 - 8 = 436, so an area of 300 scrolls by at most 136.
  // Clamping each frame matters because the storm banner and the number of boats both change the
  // range.
  panelScrollMax = std::max(float(n) * kPitch * s - 8 * s - areaH, 0.0f);
  panelScroll = std::clamp(panelScroll, 0.0f, panelScrollMax);
  block(x, top, w, areaH);
  clipPush(x - 4 * s, top, w + 8 * s, areaH);
  const float lineBold = ui.lineHeight(kBold), lineBody = ui.lineHeight(kBody);
  for (int i = 0; i < n; ++i) {
    const float cardTop = top + float(i) * kPitch * s - panelScroll, cardH = kCardH * s;
    if (cardTop + cardH < top || cardTop > top + areaH) continue;
    // i stays below the number of vessels, so -1 cannot come back here.
    const int index = fleetIndex(game, i);
    const core::Vessel& boat = game.vessels[std::size_t(index)];
    const HitEntry entry(*this, entryKey({boat.id}));
    const bool own = ownBoat(game, boat);
    const bool stowable = canStow(game, boat);
    card(x, cardTop, w, cardH, false);
    ui.icon(boatCell(int(boat.type)), x + 4 * s, cardTop + 3 * s, 60 * s, 1);
    // 72 for the icon, 170 for the main button and 16 for margins, whether or not that button
    // appears. At scale 1 and w = 800 this leaves 542, or 384 beside a Sell or Stow button.
    const float room = std::max(w - (72 + 170 + 16) * s - (stowed(boat) || stowable ? kSecondaryStep * s : 0), 0.0f);
    const float nameY = cardTop + (cardH - (lineBold + 2 * s + lineBody)) / 2;
    std::string& status = frameText();
    fleetStatus(*this, game, boat, now, &status);
    ui.fitText(kBold, x + 72 * s, nameY, boatText(boat.type), render::rgba(kDark), room, kLeft);
    ui.fitText(kBody, x + 72 * s, nameY + lineBold + 2 * s, status, render::rgba(kGrey), room, kLeft);

    const bool whole = cardTop >= top - 1 && cardTop + cardH <= top + areaH + 1;
    // Boats of other islands show their status but get no controls, and neither does a card cut by
    // the edge of the list.
    if (!own || !whole) continue;
    const int id = boat.id;
    // Stowed boats are left out because drawCrew would turn straight back for them.
    if (fishingBoat(boat.type) && !stowed(boat))
      addHit(x, cardTop, w, cardH, [this, id] {
        crewVessel = id;
        // The crew list uses the same scroll position, so it is reset to open at the top.
        panelScroll = 0;
        panel = 26;
      });
    const float px = x + w - 8 * s - kPrimaryW * s, by = cardTop + 11 * s, sx = px - kSecondaryStep * s;
    // Sell and Stow can share one place because canStow is false for a stowed boat.
    if (stowed(boat))
      button(sx, by, kSecondaryW * s, 44 * s, i18n::tr(boatArmed(id) ? "inv.sure" : "fleet.sell"),
             [this, id] { sellBoat(id); }, true, kRed);
    else if (stowable)
      button(sx, by, kSecondaryW * s, 44 * s, i18n::tr("fleet.stow"), [this, id] {
        boatCommand(*this, [id](core::Game& g) { return core::stowVessel(g, id); }, int(sound::Sfx::Splash));
      }, true, kStowGrey);
    primaryButton(*this, fleetAction(boat), id, px, by);
  }
  clipPop();
}

}  // namespace game
