// The land zone panel: buying the next piece of the island.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawZone(float, float, float, float) {}

}  // namespace game
