// A fishing boat's crew.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawCrew(float, float, float, float) {}

}  // namespace game
