// The licences of what the game is built with.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawLicenses(float, float, float, float) {}

}  // namespace game
