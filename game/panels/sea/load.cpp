// Loading the cargo ship: goods and destination.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawLoad(float, float, float, float) {}

}  // namespace game
