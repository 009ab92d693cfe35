// The export ship: its crates, and what filling them earns.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawShip(float, float, float, float) {}

}  // namespace game
