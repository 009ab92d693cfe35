// The islands of the archipelago as the panels name them, and the switch to
// another settled island: the title the fleet, the sea chart and the event
// texts share, and what the App lets go of when the island being played changes.
#include <string>

#include "core/island/seachart.h"
#include "core/model/state.h"
#include "core/sea/isles.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "platform/log.h"
#include "store/store.h"

namespace game {

// The home island is always "Home island", whatever its seed names it;
// another island's name follows from its seed.
std::string App::isleTitle(int isle) const {
  std::string title;
  isleTitleInto(isle, &title);
  return title;
}

void App::isleTitleInto(int isle, std::string* title) const {
  const core::Isle* island = core::isle(store::game(), isle);
  if (!island) title->append("?");
  else if (isle == 0) title->append(i18n::tr("isle.home"));
  else title->append(core::isleName(island->seed));  // a few letters: no heap of its own
}

std::string_view App::isleTitleView(int isle) {
  std::string& title = frameText();
  isleTitleInto(isle, &title);
  return title;
}

// Work effects and site announcements name villagers and buildings by ids
// that mean others, or nobody, on another island.
void App::forgetIsland() {
  jobEffects.clear();
  knownSites.clear();
  selectedBuilding = 0;
  selectedVillager = 0;
  personVillager = 0;
  scene.selectedVillager = 0;
  scene.terrainDirty = true;
}

void App::switchTo(int isle) {
  core::Game& game = store::game();
  const core::Result r = core::switchIsle(game, isle, now());
  logline("INFO", "action: switch to isle " + std::to_string(isle) + " -> " + core::resultKey(r));
  result(r, true);
  if (r != core::Result::ok) return;
  closePanel();
  // The camera goes to the new island's town hall or harbour, the last in the list.
  for (const core::Building& building : game.buildings)
    if (building.kind == core::Kind::townhall || building.kind == core::Kind::harbor) {
      camera.tx = float(building.x) + 1.5f;
      camera.tz = float(building.y) + 3.0f;
    }
  forgetIsland();
  toast(i18n::fmt("sea.welcome", {isleTitle(isle)}), false);
  afterAction();
}

}  // namespace game
