// The nature tile panel: a tree, bush or rock and what clearing it gives.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawNature(float, float, float, float) {}

}  // namespace game
