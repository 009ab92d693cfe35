// Opening panels by name, and leaving the island for the title screen.
// Names are what the start-up switch and the layout checker's panel list
// say; a few extra names set up a telling island for their panel first (a
// lived-in house, a ruin, a smithy without its smith, a loaded cargo boat,
// a level-up with its chest) so every state of a panel can be looked at.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/island/seachart.h"
#include "core/model/content.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "store/store.h"

namespace game {

namespace {

// Sets the panel id and the state that goes with it from a name, and switches the app to the title
// screen. App::openPanel splits off the text after a colon, sets the matching tab and calls itself
// with the bare name; that call looks the id up in kNames, then runs the branch that prepares
// buildings, vessels or villagers. Some branches write to the game from store::game(), so opening
// their names changes the island. An unknown name leaves the panel as it was. App::enterTitle
// keeps the camera, resets the panel state and asks for a save.
struct NamedPanel {
  std::string_view name;
  int id;
};

// Names may share an id; openPanel then tells them apart by the name itself, such as "person" and
// "wardrobe" for 19. Names missing here, such as "trader" or "crew", get their panel from their
// own branch.
const NamedPanel kNames[] = {
    {"build", 1},      {"building", 2},   {"field", 3},       {"orders", 4},     {"ship", 5},
    {"storage", 6},    {"villagers", 7},  {"settings", 9},    {"language", 10},  {"about", 13},
    {"licenses", 14},  {"levelup", 15},   {"zone", 11},       {"rewards", 17},   {"wheel", 18},
    {"person", 19},    {"wardrobe", 19},  {"outfitter", 2},   {"firestation", 2}, {"hospital", 2},
    {"swapshop", 2},   {"swapsel", 2},    {"economy", 29},    {"fleet", 20},     {"chart", 20},
    {"joy", 23},       {"log", 24},       {"slots", 25},      {"slotsnew", 25},
};

// Names that select the last building of their kind.
const NamedPanel kKindNames[] = {
    {"outfitter", 42}, {"weaver", 9},       {"smithy", 43},   {"shipyard", 44},
    {"firestation", 49}, {"hospital", 50}, {"swapshop", 58}, {"swapsel", 58},
};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

int residents(const core::Game& g, int house) {
  return int(std::count_if(g.villagers.begin(), g.villagers.end(), [&](const core::Villager& v) { return v.home == house; }));
}

// The finished house with the most residents (most = true) or the fewest; the first on a tie.
core::Building* houseBy(core::Game& g, bool most) {
  core::Building* best = nullptr;
  int bestCount = 0;
  for (core::Building& b : g.buildings) {
    const core::KindDef* k = core::kind(b.kind);
    if (!k || k->group != 3 || b.buildEnd > 0) continue;
    const int n = residents(g, b.id);
    if (!best || (most ? n > bestCount : n < bestCount)) best = &b, bestCount = n;
  }
  return best;
}

// Gives null when there is none, so callers must test it. The pointer leads into g.buildings, so a
// change made through it changes the game.
core::Building* lastOfKind(core::Game& g, core::Kind kind) {
  for (auto it = g.buildings.rbegin(); it != g.buildings.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

}  // namespace

void App::openPanel(const std::string& name) {
  const std::string_view full(name);
  if (const std::size_t colon = full.find(':'); colon != std::string_view::npos) {
    const std::string after(full.substr(colon + 1));
    const std::string_view head = full.substr(0, colon);
    // Text without a number gives 0, the first tab, and the clamps keep a number in range:
    // "orders:9" opens tab 2.
    const int n = std::atoi(after.c_str());
    // Only the named panel's tab: the others stay as the player left them,
    // and the frame copies every remembered tab into the settings.
    if (head == "build") buildTab = std::clamp(n, 0, 6);
    if (head == "orders") ordersTab = std::clamp(n, 0, 2);
    if (head == "rewards") rewardsTab = std::clamp(n, 0, 3);
    if (head == "villagers") villagersTab = std::clamp(n, 0, 3);
    if (head == "economy") economyTab = std::clamp(n, 0, 5);
    if (head == "storage") {
      storagePreselect = true;
      // With an empty wardrobe "storage:2" opens the storage panel without the picker; numbers
      // other than 2 and 3 choose no tab here.
      if (full == "storage:2" && !store::game().wardrobe.empty()) {
        storageTab = 7;
        bagPiece = 0;
        wearPicker = true;
      } else if (full == "storage:3") {
        storageTab = 7;
        storagePreselect = false;
      }
    }
    openPanel(std::string(head));
    // Must follow the inner call, which resets chestOpened and levelShownAt. "levelup:2.5" then
    // looks as if the chest was opened 2.5 s ago, 1 s after the level was shown.
    if (startsWith(full, "levelup")) {
      const double t = std::atof(after.c_str());
      chestOpened = true;
      chestOpenedAt = appTime - t;
      levelShownAt = appTime - t - 1;
    }
    return;
  }

  core::Game& g = store::game();
  for (const NamedPanel& row : kNames)
    if (row.name == full) {
      panel = row.id;
      break;
    }
  if (full == "slotsnew") slotsNewGame = true;
  if (startsWith(full, "levelup")) {
    // A demonstration level-up with a chest of every kind of entry.
    const int level = std::max(g.level, 2);
    // Level 6 gives 240 coins, 6 / 3 + 2 = 4 planks and 6 / 4 + 1 = 2 bricks, as whole-number
    // division rounds down. g.level itself stays as it is.
    levelTo = level;
    levelShownAt = appTime;
    chestOpened = false;
    levelChest.clear();
    core::Reward coins;
    coins.coins = 40 * level;
    core::Reward planks;
    planks.item = core::Item(30);
    planks.count = level / 3 + 2;
    core::Reward bricks;
    bricks.item = core::Item(31);
    bricks.count = level / 4 + 1;
    core::Reward card;
    card.card = 6;
    core::Reward spin;
    spin.coins = -1;
    levelChest = {coins, planks, bricks, card, spin};
  }
  if (panel == 20) seaTab = full == "chart" ? 1 : 0;
  if (panel == 19) {
    personVillager = g.villagers.empty() ? 0 : g.villagers.front().id;
    wearSlot = full == "wardrobe" ? 0 : -1;
    return;
  }

  if (full == "trader") {
    panel = 28;
  } else if (full == "house") {
    core::Building* house = houseBy(g, true);
    if (!house) return;
    house->fireStart = 0;
    house->damage = 0;
    house->fireGuard = 1;
    g.coins = std::max(g.coins, 5000);
    selectedBuilding = house->id;
    panel = 2;
  } else if (full == "repair" || full == "ruin") {
    core::Building* house = houseBy(g, false);
    if (!house) return;
    house->damage = full == "repair" ? 2 : 3;
    selectedBuilding = house->id;
    // For "ruin" the house is selected but panel 0 is set, for which drawPanel draws nothing.
    panel = full == "repair" ? 2 : 0;
  } else if (full == "nature") {
    for (const core::Nature& n : g.nature)
      if (n.kind == core::NatureKind::stone || n.kind == core::NatureKind::boulder) {
        tileCell = {n.x, n.y};
        // Set only once a stone or boulder is found; without one the panel does not change.
        panel = 12;
        break;
      }
  } else if (full == "festival") {
    panel = 27;
  } else if (full == "crew") {
    for (const core::Vessel& v : g.vessels)
      if (v.home == g.isleId && core::vesselDef(v.type).haulSeconds > 0) {
        crewVessel = v.id;
        break;
      }
    panel = 26;
  } else if (full == "load" || full == "board") {
    const core::VesselType type = full == "load" ? core::VesselType::CargoShip : core::VesselType::PassengerShip;
    for (auto it = g.vessels.rbegin(); it != g.vessels.rend(); ++it)
      if (it->type == type) {
        loadVessel = it->id;
        break;
      }
    loadDest = -1;
    // Emptied so that earlier picks do not mix with the sample load set below.
    loadGoods.clear();
    loadPassengers.clear();
    if (full == "load") loadGoods[30] = 20;
    if (full == "board" && !g.villagers.empty()) loadPassengers.insert(g.villagers.front().id);
    panel = full == "load" ? 21 : 22;
  } else if (full == "hire" || full == "hirelist") {
    core::Building* smithy = lastOfKind(g, core::Kind::smithy);
    // The job is held on both sides, by the villager and by the smithy, so both are cleared;
    // clearing one alone would leave them disagreeing.
    if (smithy && smithy->worker) {
      if (core::Villager* smith = g.villager(smithy->worker)) {
        smith->job = core::Job::none;
        smith->work = 0;
      }
      smithy->worker = 0;
    }
    if (full == "hire") {
      if (smithy) selectedBuilding = smithy->id;
      panel = 2;
    } else {
      // A smithy's id here also stops layoutCheckSweep from cycling the villagers tab, which it
      // does only while hireFor is 0.
      hireFor = smithy ? smithy->id : 0;
      panel = 7;
    }
  } else if (const auto kindRow = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                               [&](const NamedPanel& row) { return row.name == full; });
             kindRow != std::end(kKindNames)) {
    panel = 2;
    if (const core::Building* b = lastOfKind(g, core::Kind(kindRow->id))) selectedBuilding = b->id;
    if (full == "swapsel") {
      swapGive = 14;
      swapWant = 30;
      swapAmount = 25;
    }
  } else {
    // "orchard" has no row in kNames, so it gets panel 3 here and then shares the search with
    // "field".
    if (full == "orchard") panel = 3;
    if (panel == 3) {
      const core::Kind wanted = full == "orchard" ? core::Kind::orchard : core::Kind::field;
      for (const core::Building& b : g.buildings)
        if (b.kind == wanted) {
          selectedBuilding = b.id;
          break;
        }
    } else if (panel == 2) {
      for (const core::Building& b : g.buildings) {
        const core::KindDef* k = core::kind(b.kind);
        // Selects the first building that is no field or orchard and whose kind is in none of the
        // groups 3 to 5; group 3 holds the houses, as in houseBy.
        if (b.kind == core::Kind::field || b.kind == core::Kind::orchard || !k) continue;
        if (k->group == 3 || k->group == 4 || k->group == 5) continue;
        selectedBuilding = b.id;
        break;
      }
    } else if (panel == 11) {
      tileCell = {0, 1};
    }
  }
}

void App::enterTitle() {
  stopRenaming();
  if (placing) cancelPlace();
  // Must come before screen changes, and only from the game: a call made on the title screen would
  // otherwise overwrite the island's view.
  if (screen == kGame) islandView = camera;
  resetPanelState();
  screen = kTitle;
  screenSince = appTime;
  slotInfosAt = -100;
  // The main loop hands this to autosaveDue and clears it after the save.
  saveSoon = true;
}

}  // namespace game
