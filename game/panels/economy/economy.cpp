// The economy panel: overview, market, goods, workshops, big orders, shares.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawEconomy(float, float, float, float) {}

}  // namespace game
