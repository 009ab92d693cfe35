// The happiness panel: what the village's mood is made of.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawJoy(float, float, float, float) {}

}  // namespace game
