// Boarding the passenger ship: who goes where.
// The body comes with its panel; until then the host shows the title alone.
#include "game/shell/app.h"

namespace game {

void App::drawBoard(float, float, float, float) {}

}  // namespace game
