// The islands of the archipelago as the panels name them. For now the
// island's title, which the fleet, the sea chart and the event texts share;
// switching the island being played joins it here.
#include <string>

#include "core/island/seachart.h"
#include "core/model/state.h"
#include "game/shell/app.h"
#include "i18n/i18n.h"
#include "store/store.h"

namespace game {

// The home island is always "Home island", whatever its seed names it;
// another island's name follows from its seed.
std::string App::isleTitle(int isle) const {
  const core::Isle* island = core::isle(store::game(), isle);
  if (!island) return "?";
  if (isle == 0) return i18n::tr("isle.home");
  return core::isleName(island->seed);
}

}  // namespace game
