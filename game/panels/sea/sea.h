// The sea panels: the fleet and the sea chart (sea.cpp, fleet.cpp, chart.cpp),
// the cargo and passenger trips (load.cpp, board.cpp) and a fishing boat's
// crew (crew.cpp). What they decide, apart from the drawing, is here so that
// it can be checked case by case.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.h"
#include "core/model/result.h"
#include "core/model/state.h"

namespace game {

struct App;

// ---- Fleet ----

bool fishingBoat(core::VesselType type);  // a boat that hauls: at least one second per haul
// The vessel index at a place of the fleet list: this island's boats first, then the others.
int fleetIndex(const core::Game& game, int position);
// The big button of a boat of this island.
enum class FleetAction { None, Fish, Recall, Explore, Board, Load, Launch };
FleetAction fleetAction(const core::Vessel& boat);
bool canStow(const core::Game& game, const core::Vessel& boat);  // docked here, afloat and empty
// The storm banner: 0 none, 1 a storm now, 2 one in the next period, *startsIn seconds away.
int stormBanner(double now, double* startsIn);
// The status line of a boat's card, appended to `line`, or as a new text.
void fleetStatus(App& app, const core::Game& game, const core::Vessel& boat, double now, std::string* line);
inline std::string fleetStatus(App& app, const core::Game& game, const core::Vessel& boat, double now) {
  std::string line;
  fleetStatus(app, game, boat, now, &line);
  return line;
}

// ---- Sea chart ----

float chartCell(float w, float h, float uiScale);  // one cell's side in pixels
// The discovered or settled island within one cell of the tapped one (the
// last in list order wins), or -1.
int chartPick(const core::Game& game, int column, int row);
// The rowing boat that can take settlers now: of this island, docked and afloat.
const core::Vessel* settleBoat(const core::Game& game);

// ---- Cargo and passenger trips ----

// The frame both trips draw: the destination heading and chips over a grid
// of cards, and a footer with the trip's line and the cast-off button.
struct TripGrid {
  float top = 0, areaH = 0, footerTop = 0;  // the grid's strip and the footer's top (pixels)
  float cardW = 0, cardH = 0, gap = 0, pitch = 0;
  int columns = 1;
  // Card i's top left; false when it lies wholly outside the strip.
  bool place(int i, float x, float scroll, float* cx, float* cy) const;
  bool whole(float cy) const;  // a card at cy lies wholly in the strip: only then can it be tapped
};
// The open trip's boat; when it is gone, null, and the fleet shows again.
const core::Vessel* tripBoat(App& app);
// The heading and chips, then the grid laid out for `cards` and scrolled,
// its clip pushed; tripFooter pops it and draws the footer, whose button
// sends the boat and reports the answer (back to the fleet when it sailed).
TripGrid tripGrid(App& app, float x, float y, float w, float h, int cards, int columns);
void tripFooter(App& app, const TripGrid& grid, float x, float w, std::string_view line, core::Result (*send)(App&),
                bool ready);

int firstDestination(const core::Game& game);  // the first other settled island, -1 none
// Amounts beyond what storage holds are lowered to the stock; emptied ones go.
void fitCargo(std::map<int, int>* amounts, const core::Game& game);
int cargoLoaded(const std::map<int, int>& amounts);
void cargoMore(std::map<int, int>* amounts, int item, int stock, int capacity);  // up to 5 more
void cargoLess(std::map<int, int>* amounts, int item);                           // 5 fewer, none from 5
std::vector<core::Cargo> cargoLines(const std::map<int, int>& amounts);          // in item order
// A passenger set aboard or off, whatever he is now; aboard only while seats are left.
void choosePassenger(std::set<int>* choice, int villagerId, bool aboard, int seats);
void fitPassengers(std::set<int>* choice, const core::Game& game);  // those who left the island go

// ---- Crew ----

// Who may take the boat: grown, healthy, jobless or a fisher without a
// workplace, crewing no boat; the fishers first, each group in list order.
void crewCandidates(const core::Game& game, int vesselId, std::vector<int>* ids);  // refilled
inline std::vector<int> crewCandidates(const core::Game& game, int vesselId) {
  std::vector<int> ids;
  crewCandidates(game, vesselId, &ids);
  return ids;
}

}  // namespace game
