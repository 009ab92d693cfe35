// The crash report: send it or let it go.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawCrash(float, float, float, float) {}

}  // namespace game
