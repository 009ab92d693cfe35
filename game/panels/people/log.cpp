// The events log: what happened on the island, newest first.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawLog(float, float, float, float) {}

}  // namespace game
