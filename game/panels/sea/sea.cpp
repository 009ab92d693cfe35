// The sea panel: the fleet and the sea chart.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawSea(float, float, float, float) {}

}  // namespace game
