// The building panel: a building's work, workers, upgrades and repairs.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawBuilding(float, float, float, float) {}

}  // namespace game
