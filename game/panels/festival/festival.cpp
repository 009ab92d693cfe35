// The festival: its tasks and its shop.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawFestival(float, float, float, float) {}

}  // namespace game
